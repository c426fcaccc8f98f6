// What the 1095-C and 1095-B copies share.
#include "efile/TransferSql.h"
#include "data/DBObj.h"
#include "data/Services.h"
#include "data/StreetLines.h"
#include "data/TextRoutines.h"
#include "efile/EfileSending.h"
#include "employees/EmployeeRules.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include <QHash>
#include <QRegularExpression>
#include <array>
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
        CopyColumn c{f.name, source};
        if (f.type == db::FieldType::Text) {
            // Every text goes out as SentText lays it out: "Smith " joined from a last name and an
            // empty suffix, a name stored with a trailing blank, a stored double quote. This is the
            // one place every value of the transfer rows, and so of the upload workbook, comes through.
            c.text = true;
            c.check = f.defaultValue == QLatin1String("'FALSE'");
            c.limit = f.size;
        }
        out.push_back(std::move(c));
    }
    return out;
}

QString SentText(const QString& stored)
{
    // The database keeps an apostrophe as a double quote; nothing outside it shows one. A text an
    // older version stored as it was pasted (a curly apostrophe, a no-break space, a zero-width
    // space) goes out as the entry step reads it, as the readers that judged it read it.
    return QuoteToApostrophe(EnteredText(stored));
}

QString TickedAsTrue(const QString& expression)
{
    return QStringLiteral("CASE WHEN %1 = 'X' THEN 'TRUE' ELSE %1 END").arg(expression);
}

namespace {

// The company's and the employee's street go by one rule: each stored line as it is, trimmed of
// the white space the readers trim (a tab or a no-break space an older version stored), so that a
// line of white space alone counts as none.
QString StreetLine(const QString& alias, int line, const QString& formStreet, const QString& formSecond)
{
    const QString first = TrimmedSql(QStringLiteral("coalesce(%1.ADDRESS1, '')").arg(alias));
    const QString second = TrimmedSql(QStringLiteral("coalesce(%1.ADDRESS2, '')").arg(alias));
    const QString own = line == 1 ? QStringLiteral("CASE WHEN %1 = '' THEN %2 ELSE %1 END").arg(first, second)
                                  : QStringLiteral("CASE WHEN %1 = '' THEN '' ELSE %2 END").arg(first, second);
    // The row's own lines where the form's street is them, by the one decision the screens share.
    const QString formJoined = QStringLiteral("coalesce(%1, '') || coalesce(%2, '')").arg(formStreet, formSecond);
    return QStringLiteral("CASE WHEN %1.rowid IS NOT NULL AND %2 THEN %3 ELSE %4 END")
        .arg(alias, OwnStreetSql(alias, formJoined), own, line == 1 ? formStreet : formSecond);
}

} // namespace

QString CompanyStreetLine(int line, const QString& formStreet, const QString& formSecond)
{
    return StreetLine(QStringLiteral("c"), line, formStreet, formSecond);
}

QString PersonStreetLine(int line, const QString& formStreet, const QString& formSecond)
{
    return StreetLine(QStringLiteral("e"), line, formStreet, formSecond);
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
    // Left out: the forms the question named (the same numbers, still about the same people).
    if (in.leaveOutUnknownOutcome) {
        if (db::Database* d = gDatabase().GetDBHandle(); d && d->TableExists(QStringLiteral("EfileSending")))
            if (const QString recorded = UnknownOutcomeSql(*d, in.formLink, alias); !recorded.isEmpty())
                where += QStringLiteral(" AND NOT ") + recorded;
    }
    return where;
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
        error = why;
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

FormSelection PageOneSelection(const IRSRecordInput& in, const RecipientKey* one)
{
    FormSelection s;
    s.where = EligibleForms(QStringLiteral("a"), in, one, s.params);
    return s;
}

FormSelection ContinuationSelection(const IRSRecordInput& in, const RecipientKey* one, const QString& pageOneTable)
{
    FormSelection s;
    s.params.emplace_back(in.companyId);
    s.where = QStringLiteral("a.COMPFEDID = ? AND EXISTS (SELECT 1 FROM [%1] AS p WHERE "
                             "p.COMPFEDID = a.COMPFEDID AND p.PERSID = a.PERSID AND "
                             "p.ID_CLIENT = a.ID_CLIENT AND %2)")
                  .arg(pageOneTable, EligibleForms(QStringLiteral("p"), in, one, s.params));
    return s;
}

bool CopyForms(const IRSRecordInput& in, const db::TableLayout& transfer, const std::vector<CopyColumn>& columns,
               const QString& formTable, const app::FormJudge& rules,
               const std::function<FormSelection(const RecipientKey*)>& select, CopyStop& stop)
{
    const app::JudgeReadingsScope readings;
    // The values the rules read, then the transfer columns' sources, in one row per form.
    // A source that is a column the rules read already ("R_SSN" beside "a.R_SSN": the joined rows
    // have no other column of the name, or the statement would not run) is read once, as theirs.
    const int judged = int(rules.expressions.size());
    QStringList sources = rules.expressions;
    QStringList targets, marks;
    QHash<QString, int> columnOf;
    std::vector<int> sourceAt;   // each column's place in the statement's row, after the three keys
    sourceAt.reserve(columns.size());
    for (const CopyColumn& c : columns) {
        columnOf.insert(c.target, int(targets.size()));
        qsizetype read = rules.expressions.indexOf(c.source);
        if (read < 0)
            read = rules.expressions.indexOf(QStringLiteral("a.") + c.source);
        if (read < 0) {
            read = sources.size();
            sources << c.source;
        }
        sourceAt.push_back(int(read));
        targets << c.target;
        marks << QStringLiteral("?");
    }
    // Each row is written once it has passed, inside the caller's unit of work, which a stop
    // rolls back: the rows are not held in memory. A failed write is told only once every row has
    // passed the rules and the lengths, as if the writing had waited for them.
    const QString insert = QStringLiteral("INSERT INTO %1 ( %2 ) VALUES ( %3 )")
                               .arg(transfer.name, targets.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    const QString label = QStringLiteral("Create ") + transfer.name + QStringLiteral(" Record");
    QString writeError;
    std::vector<db::Value> row;
    for (const RecipientKey* one : CallKeys(in)) {
        const FormSelection s = select(one);
        const QString sql = QStringLiteral("SELECT a.COMPFEDID, a.PERSID, a.ID_CLIENT, %1 FROM %2 WHERE %3 ORDER BY a.rowid")
                                .arg(sources.join(QStringLiteral(", ")), FormRows(formTable), s.where);
        try {
            db::Database* d = gDatabase().GetDBHandle();
            if (!d)
                throw db::Error(91, QStringLiteral("The database is not open."));
            auto snap = d->OpenRecordset(sql, s.params, db::dbOpenSnapshot);
            QStringList values;
            std::vector<db::Value> judgedValues(static_cast<size_t>(judged));
            for (; !snap->Eof(); snap->MoveNext()) {
                // Each value as stored: the reader trims it as the copy does.
                values.clear();
                for (int i = 0; i < judged; ++i) {
                    db::Value& v = judgedValues[size_t(i)];
                    v = snap->Fields(i + 3).value();
                    values << (v.isNull() ? QString() : v.toString());
                }
                const FormKey form{snap->Fields(0).toLongLong(), snap->Fields(1).toLongLong(), snap->Fields(2).toString()};
                LaidOut laidOut;
                if (const std::optional<Refusal> r = rules.judge(values, laidOut)) {
                    stop.refused = RefusedValue{form, r->column, r->value, r->reason, r->valueNamed};
                    return false;
                }
                row.clear();
                row.reserve(columns.size());
                for (size_t i = 0; i < columns.size(); ++i) {
                    const int at = sourceAt[i];
                    row.push_back(at < judged ? judgedValues[size_t(at)] : snap->Fields(at + 3).value());
                }
                // What the judge laid out goes in place of what is stored.
                for (auto& [target, value] : laidOut.sent) {
                    const auto found = columnOf.constFind(target);
                    if (found != columnOf.constEnd())
                        row[size_t(*found)] = db::Value(value);
                }
                for (size_t i = 0; i < columns.size(); ++i) {
                    const CopyColumn& c = columns[i];
                    if (!c.text || row[i].isNull())
                        continue;
                    QString text = SentText(row[i].isoText());
                    if (c.check && text == QLatin1String("X"))
                        text = QStringLiteral("TRUE");
                    // The first too long is kept; a form refused further on still comes first.
                    if (!stop.tooLong && text.size() > c.limit && text.toUcs4().size() > c.limit)
                        stop.tooLong = TooLongValue{form, c.target, text, int(text.size()), c.limit};
                    row[i] = db::Value(text);
                }
                if (!stop.tooLong && writeError.isEmpty())
                    Step(insert, row, label, writeError);
            }
        } catch (const db::Error& e) {
            WriteErrorLog(false, QStringLiteral("Copy ") + formTable + QStringLiteral(": ") + e.text() + QStringLiteral(" (")
                                   + e.detail() + QStringLiteral(") | ") + sql);
            stop.error = e.text();
            return false;
        }
    }
    if (stop.tooLong)
        return false;
    if (!writeError.isEmpty()) {
        if (stop.error.isEmpty())
            stop.error = writeError;
        return false;
    }
    return true;
}

} // namespace efile
