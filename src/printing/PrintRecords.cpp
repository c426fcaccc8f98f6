#include "printing/PrintRecords.h"
#include "data/DBObj.h"
#include "data/Services.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "printing/PrintingTables.h"
#include "printing/modTaxPrint.h"
#include <QCryptographicHash>
#include <QDateTime>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace taxprint {

QString NewSendStamp()
{
    static int counter = 0;
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddTHHmmsszzz")) + QLatin1Char('-')
           + QString::number(++counter);
}

namespace {

// The longest text, in UTF-8 bytes, fitting `bytes`: cut between two characters as the reader
// sees them (never inside a code point, a surrogate pair, or a letter and its combining marks),
// blanks at the cut dropped.
QString CutToBytes(const QString& text, qsizetype bytes)
{
    if (text.toUtf8().size() <= bytes)
        return text;
    QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, text);
    qsizetype fits = 0, used = 0;
    for (qsizetype at = letters.toNextBoundary(), from = 0; at > 0; from = at, at = letters.toNextBoundary()) {
        used += QStringView(text).mid(from, at - from).toUtf8().size();
        if (used > bytes)
            break;
        fits = at;
    }
    QString cut = text.left(fits);
    while (!cut.isEmpty() && cut.back().isSpace())
        cut.chop(1);
    return cut;
}

} // namespace

QString PrintJobTitle(const QString& label, const QString& formCode, const FormKey& key, const QString& send, int part)
{
    QString tail = QStringLiteral(" [%1 %2-%3-%4 %5").arg(formCode, key.companyId.trimmed(), key.persId.trimmed(), key.idClient.trimmed(), send);
    if (part > 0)
        tail += QStringLiteral("/%1").arg(part);
    tail += QLatin1Char(']');
    // The title as the printing system hands it back: a lone surrogate (which no UTF-8 text can
    // carry) already as the replacement character it becomes there.
    const QString name = QString::fromUtf8(label.toUtf8());
    return CutToBytes(name, qMax<qsizetype>(0, kJobTitleBytes - tail.toUtf8().size())) + tail;
}

namespace {

// Adds every row the statement gives, column by column with its name, to the hash; a Null apart
// from an empty text.
void HashRows(QCryptographicHash& hash, const QString& table, const QString& where, const std::vector<db::Value>& params,
              const QStringList& aside)
{
    auto rs = gDatabase().GetDBHandle()->OpenRecordset(QStringLiteral("SELECT * FROM [%1] WHERE %2 ORDER BY rowid").arg(table, where),
                                                       params, db::dbOpenSnapshot);
    hash.addData(table.toUtf8() + '\x1d');
    for (; !rs->Eof(); rs->MoveNext()) {
        for (int i = 0; i < rs->FieldCount(); ++i) {
            db::Field f = rs->Fields(i);
            if (aside.contains(f.Name(), Qt::CaseInsensitive))
                continue;
            const db::Value v = f.value();
            hash.addData(f.Name().toUpper().toUtf8() + '\x1f' + (v.isNull() ? QByteArray("N") : 'V' + v.isoText().toUtf8()) + '\x1e');
        }
        hash.addData("\x1d");
    }
}

} // namespace

QString FormFingerprint(const QString& formCode, const FormKey& key)
{
    long long companyId = 0, persId = 0;
    if (!gDatabase().GetDBHandle() || !ParseId(key.companyId, &companyId))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    try {
        if (formCode.startsWith(QLatin1String("1094"))) {
            HashRows(hash, formCode, QStringLiteral("COMPFEDID = ?"), {companyId}, {});
        } else {
            if (!ParseId(key.persId, &persId))
                return QString();
            const std::vector<db::Value> p{companyId, persId, key.idClient.trimmed()};
            const QString where = QStringLiteral("COMPFEDID = ? AND PERSID = ? AND ID_CLIENT = ?");
            HashRows(hash, formCode, where, p, {QStringLiteral("PRINTED"), QStringLiteral("YEAR"), QStringLiteral("EFILE")});
            HashRows(hash, formCode + QLatin1Char('2'), where, p, {});
        }
    } catch (const std::exception& e) {
        LogSkippedFailure(QStringLiteral("The fingerprint of a printed form"), e);
        return QString();
    }
    return QString::fromLatin1(hash.result().toHex());
}

void MakePrintRecordsReady(db::Database& d)
{
    const db::TableLayout layout = data::PrintJobsLayout();
    if (!d.TableExists(layout.name)) {
        d.CreateTable(layout);
    } else {
        const db::TableDef def = d.GetTableDef(layout.name);
        for (const db::FieldDef& f : data::PrintJobsSendColumns()) {
            const bool present = std::any_of(def.fields.begin(), def.fields.end(),
                                             [&](const db::FieldDef& g) { return g.name.compare(f.name, Qt::CaseInsensitive) == 0; });
            if (!present)
                d.AddColumn(layout.name, f);
        }
    }
    for (const QString& sql : data::PrintJobsTriggers())
        d.Execute(sql);
}

} // namespace taxprint
