// What the 1095-C and 1095-B copies share.
#include "efile/TransferSql.h"
#include "data/DBObj.h"
#include "data/Services.h"
#include "data/TextRoutines.h"
#include "employees/EmployeeRules.h"
#include "platform/db/Recordset.h"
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

QString Trimmed(const QString& expression)
{
    return QStringLiteral("trim(%1, char(32, 9, 10, 13))").arg(expression);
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
        if (f.type != db::FieldType::Text) {
            out.push_back({f.name, source});
            continue;
        }
        // Every text goes out without blanks (or line breaks) at either end: "Smith " joined from a
        // last name and an empty suffix, a name stored with a trailing blank. This is the one place
        // every value of the transfer rows, and so of the upload workbook, comes through.
        const QString trimmed = Trimmed(source);
        const bool check = f.defaultValue == QLatin1String("'FALSE'");
        out.push_back({f.name, check ? TickedAsTrue(trimmed) : trimmed});
    }
    return out;
}

QString TickedAsTrue(const QString& expression)
{
    return QStringLiteral("CASE WHEN %1 = 'X' THEN 'TRUE' ELSE %1 END").arg(expression);
}

namespace {

// The company row and the employee row of the form row a.
const QString kCompanyRow = QStringLiteral("FROM COMPANY AS c WHERE c.COMPANYID = a.COMPFEDID");
const QString kPersonRow = QStringLiteral("FROM PERSON AS e WHERE e.COMPANYID = a.COMPFEDID AND e.PERSID = a.PERSID");

// An expression over the row's alias where the row exists, fallback where it does not.
QString RowValue(const QString& from, const QString& expression, const QString& fallback)
{
    return QStringLiteral("CASE WHEN EXISTS (SELECT 1 %1) THEN (SELECT %2 %1) ELSE %3 END").arg(from, expression, fallback);
}

// A text expression without the symbols that the forms drop from a filer's name and street
// (StripNameSymbolsKeepDash), read off that routine so that the two never differ.
QString WithoutNameSymbols(const QString& expression)
{
    static const QString dropped = [] {
        QString chars;
        for (char16_t c = 0x20; c < 0x7f; ++c)
            if (StripNameSymbolsKeepDash(QString(QChar(c))).isEmpty())
                chars += QChar(c);
        return chars.replace(QLatin1Char('\''), QStringLiteral("''"));
    }();
    return QStringLiteral("DropChars(") + expression + QStringLiteral(", '") + dropped + QStringLiteral("')");
}

// A street for comparing: without symbols and blanks (letter case is left to the comparison).
QString Squeezed(const QString& expression)
{
    return QStringLiteral("replace(") + WithoutNameSymbols(QStringLiteral("coalesce(") + expression + QStringLiteral(", '')"))
           + QStringLiteral(", ' ', '')");
}

QString StreetLine(const QString& from, const QString& alias, bool dropSymbols, int line, const QString& formStreet,
                   const QString& formSecond)
{
    const auto clean = [&](const char* column) {
        const QString value = QStringLiteral("coalesce(%1.%2, '')").arg(alias, QLatin1String(column));
        return QStringLiteral("trim(") + (dropSymbols ? WithoutNameSymbols(value) : value) + QLatin1Char(')');
    };
    const QString first = clean("ADDRESS1");
    const QString second = clean("ADDRESS2");
    const QString own = line == 1 ? QStringLiteral("CASE WHEN %1 = '' THEN %2 ELSE %1 END").arg(first, second)
                                  : QStringLiteral("CASE WHEN %1 = '' THEN '' ELSE %2 END").arg(first, second);
    const QString joined = QStringLiteral("coalesce(%1.ADDRESS1, '') || coalesce(%1.ADDRESS2, '')").arg(alias);
    const QString formJoined = QStringLiteral("coalesce(%1, '') || coalesce(%2, '')").arg(formStreet, formSecond);
    const QString same = QStringLiteral("EXISTS (SELECT 1 %1 AND %2 = %3 COLLATE NOCASE)")
                             .arg(from, Squeezed(joined), Squeezed(formJoined));
    return QStringLiteral("CASE WHEN %1 THEN (SELECT %2 %3) ELSE %4 END")
        .arg(same, own, from, line == 1 ? formStreet : formSecond);
}

} // namespace

QString CompanyValue(const QString& column, const QString& fallback)
{
    return RowValue(kCompanyRow, QStringLiteral("c.") + column, fallback);
}

QString PersonValue(const QString& column, const QString& fallback)
{
    return RowValue(kPersonRow, QStringLiteral("e.") + column, fallback);
}

QString CompanyStreetLine(int line, const QString& formStreet, const QString& formSecond)
{
    return StreetLine(kCompanyRow, QStringLiteral("c"), true, line, formStreet, formSecond);
}

QString PersonStreetLine(int line, const QString& formStreet, const QString& formSecond)
{
    return StreetLine(kPersonRow, QStringLiteral("e"), false, line, formStreet, formSecond);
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

bool FindTooLong(const db::TableLayout& transfer, const std::vector<CopyColumn>& columns, const QString& formTable,
                 const FormSelection& selection, std::optional<TooLongValue>& found, QString& error)
{
    struct Sized {
        const CopyColumn* column;
        int limit;
    };
    std::vector<Sized> sized;
    QStringList values, tests;
    for (const CopyColumn& c : columns)
        for (const db::FieldDef& f : transfer.fields)
            if (f.name == c.target && f.type == db::FieldType::Text) {
                sized.push_back({&c, f.size});
                values << c.source;
                tests << QStringLiteral("length(%1) > %2").arg(c.source, QString::number(f.size));
            }
    if (sized.empty())
        return true;
    const QString sql = QStringLiteral("SELECT a.COMPFEDID, a.PERSID, a.ID_CLIENT, %1 FROM [%2] AS a WHERE (%3) AND (%4) "
                                       "ORDER BY a.rowid LIMIT 1")
                            .arg(values.join(QStringLiteral(", ")), formTable, selection.where,
                                 tests.join(QStringLiteral(" OR ")));
    try {
        db::Database* d = gDatabase().GetDBHandle();
        if (!d)
            throw db::Error(91, QStringLiteral("The database is not open."));
        auto snap = d->OpenRecordset(sql, selection.params, db::dbOpenSnapshot);
        for (size_t i = 0; !snap->Eof() && i < sized.size() && !found; ++i) {
            const db::Value v = snap->Fields(int(i) + 3).value();
            const QString text = v.isNull() ? QString() : v.toString();
            if (text.size() > sized[i].limit)
                found = TooLongValue{{snap->Fields(0).toLongLong(), snap->Fields(1).toLongLong(), snap->Fields(2).toString()},
                                     sized[i].column->target, text, int(text.size()), sized[i].limit};
        }
        return true;
    } catch (const db::Error& e) {
        WriteErrorLog(false, QStringLiteral("Measure ") + transfer.name + QStringLiteral(": ") + e.text() + QStringLiteral(" (") + e.detail()
                               + QStringLiteral(") | ") + sql);
        error = e.text();
        return false;
    }
}

bool FindRefused(const IRSRecordInput& in, const QString& formTable, const FormRules& rules, CopyStop& stop)
{
    for (const RecipientKey* one : CallKeys(in)) {
        const FormSelection s = PageOneSelection(in, one);
        const QString sql = QStringLiteral("SELECT a.COMPFEDID, a.PERSID, a.ID_CLIENT, %1 FROM [%2] AS a WHERE %3 ORDER BY a.rowid")
                                .arg(rules.expressions.join(QStringLiteral(", ")), formTable, s.where);
        try {
            db::Database* d = gDatabase().GetDBHandle();
            if (!d)
                throw db::Error(91, QStringLiteral("The database is not open."));
            auto snap = d->OpenRecordset(sql, s.params, db::dbOpenSnapshot);
            for (; !snap->Eof(); snap->MoveNext()) {
                QStringList values;
                for (int i = 0; i < rules.expressions.size(); ++i) {
                    const db::Value v = snap->Fields(i + 3).value();
                    values << (v.isNull() ? QString() : v.toString().trimmed());
                }
                if (const std::optional<Refusal> r = rules.judge(values)) {
                    stop.refused = RefusedValue{{snap->Fields(0).toLongLong(), snap->Fields(1).toLongLong(), snap->Fields(2).toString()},
                                                r->column, r->value, r->reason};
                    return false;
                }
            }
        } catch (const db::Error& e) {
            WriteErrorLog(false, QStringLiteral("Judge ") + formTable + QStringLiteral(": ") + e.text() + QStringLiteral(" | ") + sql);
            stop.error = e.text();
            return false;
        }
    }
    return true;
}

std::optional<Refusal> AddressRefusal(const QString& who, const QString& street, const QString& city, const QString& state,
                                      const QString& zip, const QString& countryCode)
{
    const QString whose = QStringLiteral("the ") + who + QStringLiteral("'s ");
    if (employee_rules::StreetMissing(street))
        return Refusal{QStringLiteral("R_ADDR"), street, whose + QStringLiteral("street address is empty")};
    if (employee_rules::CityMissing(city))
        return Refusal{QStringLiteral("R_CITY"), city, whose + QStringLiteral("city is empty")};
    if (!employee_rules::IsUnitedStates(countryCode))
        return std::nullopt;
    return StateZipRefusal(who, QStringLiteral("R_STATE"), state, QStringLiteral("R_POSTALCODE"), zip);
}

std::optional<Refusal> StateZipRefusal(const QString& who, const QString& stateColumn, const QString& state,
                                       const QString& zipColumn, const QString& zip)
{
    const QString whose = QStringLiteral("the ") + who + QStringLiteral("'s ");
    if (employee_rules::StateMissing(state))
        return Refusal{stateColumn, state, whose + QStringLiteral("state is empty")};
    if (!employee_rules::IsKnownState(state))
        return Refusal{stateColumn, state, whose + QStringLiteral("state is not a state the program knows")};
    if (employee_rules::ZipMissing(zip))
        return Refusal{zipColumn, zip, whose + QStringLiteral("ZIP code is not 5 or 9 digits")};
    return std::nullopt;
}

std::optional<Refusal> GivenStateZipRefusal(const QString& who, const QString& stateColumn, const QString& state,
                                            const QString& zipColumn, const QString& zip)
{
    const QString whose = QStringLiteral("the ") + who + QStringLiteral("'s ");
    if (!state.isEmpty() && !employee_rules::IsKnownState(state))
        return Refusal{stateColumn, state, whose + QStringLiteral("state is not a state the program knows")};
    if (!zip.isEmpty() && employee_rules::ZipMissing(zip))
        return Refusal{zipColumn, zip, whose + QStringLiteral("ZIP code is not 5 or 9 digits")};
    return std::nullopt;
}

QString CompanyCountry() { return CompanyValue(QStringLiteral("COUNTRYCODE"), Literal(QStringLiteral("US"))); }

QString RecipientCountry() { return PersonValue(QStringLiteral("COUNTRYCODE"), Literal(QStringLiteral("US"))); }

namespace {

// Checks, then copies, the rows each call key selects.
bool CheckAndCopy(const IRSRecordInput& in, const db::TableLayout& transfer, const std::vector<CopyColumn>& columns,
                  const QString& formTable, const std::function<FormSelection(const RecipientKey*)>& select,
                  CopyStop& stop)
{
    const std::vector<const RecipientKey*> keys = CallKeys(in);
    for (const RecipientKey* one : keys)
        if (!FindTooLong(transfer, columns, formTable, select(one), stop.tooLong, stop.error) || stop.tooLong)
            return false;
    for (const RecipientKey* one : keys) {
        const FormSelection s = select(one);
        if (!Step(InsertSelect(transfer.name, columns, formTable, s.where), s.params,
                  QStringLiteral("Create ") + transfer.name + QStringLiteral(" Record"), stop.error))
            return false;
    }
    return true;
}

} // namespace

bool CopyEligiblePageOnes(const IRSRecordInput& in, const db::TableLayout& transfer, const std::vector<CopyColumn>& columns,
                          const QString& formTable, CopyStop& stop)
{
    return CheckAndCopy(in, transfer, columns, formTable,
                        [&](const RecipientKey* one) { return PageOneSelection(in, one); }, stop);
}

bool CopyEligibleContinuations(const IRSRecordInput& in, const db::TableLayout& transfer,
                               const std::vector<CopyColumn>& columns, const QString& pageOneTable,
                               const QString& continuationTable, CopyStop& stop)
{
    return CheckAndCopy(in, transfer, columns, continuationTable,
                        [&](const RecipientKey* one) { return ContinuationSelection(in, one, pageOneTable); }, stop);
}

} // namespace efile
