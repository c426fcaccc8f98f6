// What the 1095-C and 1095-B copies share.
#include "efile/TransferSql.h"
#include "data/DBObj.h"
#include <stdexcept>

namespace efile {

namespace {

const char* const kTransferMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kFormMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUNE",
                                   "JULY", "AUG", "SEPT", "OCT", "NOV", "DEC"};

} // namespace

QString FormMonth(const QString& transferMonth)
{
    for (int i = 0; i < 12; ++i)
        if (transferMonth == QLatin1String(kTransferMonths[i]))
            return QLatin1String(kFormMonths[i]);
    return QString();
}

QString CoveredSource(const QString& column, const QString& prefix, int lineOffset)
{
    if (!column.startsWith(QLatin1Char('c')))
        return QString();
    // The all-12-months stem first: "cAll1210" is individual 10, not "cAll1" of 210.
    struct Stem {
        QString stem;
        QString part;   // what follows the line number in the form table
    };
    std::vector<Stem> stems = {{"cAll12", "D"}, {"cName", "A"}, {"cTIN", "B"}, {"cDOB", "C"}};
    for (const char* m : kTransferMonths)
        stems.push_back({QLatin1String("c") + QLatin1String(m), QLatin1Char('_') + FormMonth(QLatin1String(m))});
    for (const Stem& s : stems) {
        if (!column.startsWith(s.stem))
            continue;
        bool ok = false;
        const int n = column.mid(s.stem.size()).toInt(&ok);
        if (!ok || n < 1 || n > 18)
            return QString();
        return prefix + QString::number(n + lineOffset) + s.part;
    }
    return QString();
}

std::vector<CopyColumn> MapColumns(const db::TableLayout& transfer, const SourceOf& sourceOf)
{
    std::vector<CopyColumn> out;
    for (const db::FieldDef& f : transfer.fields) {
        const QString source = sourceOf(f.name);
        if (source.isNull())
            continue;
        if (source.isEmpty())
            throw std::logic_error("no source for transfer column " + f.name.toStdString() + " of "
                                   + transfer.name.toStdString());
        const bool check = f.type == db::FieldType::Text && f.defaultValue == QLatin1String("'FALSE'");
        out.push_back({f.name, check ? TickedAsTrue(source) : source});
    }
    return out;
}

QString TickedAsTrue(const QString& expression)
{
    return QStringLiteral("CASE WHEN %1 = 'X' THEN 'TRUE' ELSE %1 END").arg(expression);
}

QString CompanyValue(const QString& column, const QString& fallback)
{
    const QString from = QStringLiteral("FROM COMPANY AS c WHERE c.COMPANYID = a.COMPFEDID");
    return QStringLiteral("CASE WHEN EXISTS (SELECT 1 %1) THEN (SELECT c.%2 %1) ELSE %3 END").arg(from, column, fallback);
}

QString PersonValue(const QString& column, const QString& fallback)
{
    const QString from = QStringLiteral("FROM PERSON AS e WHERE e.COMPANYID = a.COMPFEDID AND e.PERSID = a.PERSID");
    return QStringLiteral("CASE WHEN EXISTS (SELECT 1 %1) THEN (SELECT e.%2 %1) ELSE %3 END").arg(from, column, fallback);
}

namespace {

QStringList CheckColumns(const db::TableLayout& transfer)
{
    QStringList names;
    for (const db::FieldDef& f : transfer.fields)
        if (f.type == db::FieldType::Text && f.defaultValue == QLatin1String("'FALSE'"))
            names << f.name;
    return names;
}

} // namespace

QString AnyTicked(const db::TableLayout& transfer)
{
    QStringList tests;
    for (const QString& c : CheckColumns(transfer))
        tests << c + QStringLiteral(" = 'X'");
    return tests.join(QStringLiteral(" OR "));
}

QString EligibleForms(const QString& alias, const IRSRecordInput& in, const RecipientKey* one,
                      std::vector<db::Value>& params)
{
    const QString a = alias + QLatin1Char('.');
    QString where = a + QStringLiteral("COMPFEDID = ?");
    params.emplace_back(in.companyId);
    if (one) {
        where += QStringLiteral(" AND %1PERSID = ? AND %1ID_CLIENT = ?").arg(a);
        params.emplace_back(one->persId);
        params.emplace_back(one->idClient);
    }
    // A flag may have been stored as -1 or as 1: finished is anything but 0.
    where += QStringLiteral(" AND %1CORRECTED = '' AND %1EFILE = 'N' AND %1FINISHED <> 0").arg(a);
    return where;
}

QString InsertSelect(const QString& target, const std::vector<CopyColumn>& columns, const QString& formTable,
                     const QString& condition)
{
    QStringList targets, sources;
    for (const CopyColumn& c : columns) {
        targets << c.target;
        sources << c.source;
    }
    return QStringLiteral("INSERT INTO %1 ( %2 ) SELECT %3 FROM [%4] AS a WHERE %5")
        .arg(target, targets.join(QStringLiteral(", ")), sources.join(QStringLiteral(", ")), formTable, condition);
}

QString ConvertChecksSql(const db::TableLayout& transfer)
{
    QStringList sets;
    for (const QString& c : CheckColumns(transfer))
        sets << c + QStringLiteral(" = ") + TickedAsTrue(c);
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(transfer.name, sets.join(QStringLiteral(", ")), AnyTicked(transfer));
}

bool Step(const QString& sql, const std::vector<db::Value>& params, const QString& label, QString& error)
{
    QString why;
    if (gDatabase().Run(sql, params, label, &why))
        return true;
    if (error.isEmpty())
        error = label + QStringLiteral(": ") + why;
    return false;
}

std::vector<const RecipientKey*> CallKeys(const IRSRecordInput& in)
{
    std::vector<const RecipientKey*> keys;
    if (in.mode == EfileMode::MultipleCompanies) {
        keys.push_back(nullptr);
        return keys;
    }
    for (const RecipientKey& r : in.recipients) {
        bool seen = false;
        for (const RecipientKey* k : keys)
            seen = seen || *k == r;
        if (!seen)
            keys.push_back(&r);
    }
    return keys;
}

bool SelectFormKeys(const QString& formTable, const QString& condition, const std::vector<db::Value>& params,
                    std::vector<FormKey>& keys, QString& error)
{
    RecordsetPtr snap;
    const QString sql = QStringLiteral("SELECT a.COMPFEDID, a.PERSID, a.ID_CLIENT FROM [%1] AS a WHERE %2 ORDER BY a.rowid")
                            .arg(formTable, condition);
    if (!gDatabase().OpenSnap(snap, sql, params)) {
        error = QStringLiteral("The forms to copy could not be read from ") + formTable + QLatin1Char('.');
        return false;
    }
    for (; !snap->Eof(); snap->MoveNext())
        keys.push_back({snap->Fields(0).toLongLong(), snap->Fields(1).toLongLong(), snap->Fields(2).toString()});
    gDatabase().CloseSnap(snap);
    return true;
}

void ShowProgress(const IRSRecordInput& in, const QString& text)
{
    if (in.showMessage)
        in.showMessage(text);
}

bool CopyEligiblePageOnes(const IRSRecordInput& in, const QString& transferTable, const std::vector<CopyColumn>& columns,
                          const QString& formTable, QString& error)
{
    for (const RecipientKey* one : CallKeys(in)) {
        std::vector<db::Value> params;
        const QString where = EligibleForms(QStringLiteral("a"), in, one, params);
        if (!Step(InsertSelect(transferTable, columns, formTable, where), params,
                  QStringLiteral("Create ") + transferTable + QStringLiteral(" Record"), error))
            return false;
    }
    return true;
}

bool CopyEligibleContinuations(const IRSRecordInput& in, const QString& transferTable,
                               const std::vector<CopyColumn>& columns, const QString& pageOneTable,
                               const QString& continuationTable, QString& error)
{
    for (const RecipientKey* one : CallKeys(in)) {
        std::vector<db::Value> params{db::Value(in.companyId)};
        const QString where = QStringLiteral("a.COMPFEDID = ? AND EXISTS (SELECT 1 FROM [%1] AS p WHERE "
                                             "p.COMPFEDID = a.COMPFEDID AND p.PERSID = a.PERSID AND "
                                             "p.ID_CLIENT = a.ID_CLIENT AND %2)")
                                  .arg(pageOneTable, EligibleForms(QStringLiteral("p"), in, one, params));
        if (!Step(InsertSelect(transferTable, columns, continuationTable, where), params,
                  QStringLiteral("Create ") + transferTable + QStringLiteral(" Record"), error))
            return false;
    }
    return true;
}

} // namespace efile
