// What the 1095-C and 1095-B copies share.
#include "efile/TransferSql.h"
#include "data/DBObj.h"
#include "data/Services.h"
#include "data/TextRoutines.h"
#include "employees/EmployeeRules.h"
#include "platform/db/Recordset.h"
#include <QRegularExpression>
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
    // The white space of the one trimming the readers share, read off TrimWhiteSpace itself so
    // that the two never differ.
    static const QString blanks = [] {
        QStringList codes;
        for (char32_t c = 1; c <= 0xFFFF; ++c)
            if ((c < 0xD800 || c > 0xDFFF) && TrimWhiteSpace(QString(QChar(char16_t(c)))).isEmpty())
                codes << QString::number(uint(c));
        return QStringLiteral("char(") + codes.join(QStringLiteral(", ")) + QLatin1Char(')');
    }();
    return QStringLiteral("trim(%1, %2)").arg(expression, blanks);
}

namespace {

// The values the judge laid out for the forms of one call, by transfer table, form and column.
const QString kLaidOutTable = QStringLiteral("temp.EfileLaidOut");

// A laid-out value of the form row a where the judge left one, else the copy's own.
QString LaidOutOr(const QString& transfer, const QString& column, const QString& expression)
{
    return QStringLiteral("coalesce((SELECT l.Value FROM %1 AS l WHERE l.Transfer = '%2' AND l.COMPFEDID = a.COMPFEDID "
                          "AND l.PERSID = a.PERSID AND l.ID_CLIENT = a.ID_CLIENT AND l.Col = '%3'), %4)")
        .arg(kLaidOutTable, transfer, column, expression);
}

// Puts the judge's laid-out values of the call where LaidOutOr finds them, in place of the last
// call's.
bool StoreLaidOut(const QString& transfer, const LaidOut& laidOut, QString& error)
{
    if (!Step(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS EfileLaidOut (Transfer TEXT, COMPFEDID INTEGER, PERSID INTEGER, "
                             "ID_CLIENT TEXT, Col TEXT, Value TEXT)"),
              {}, QStringLiteral("Lay out ") + transfer, error)
        || !Step(QStringLiteral("CREATE INDEX IF NOT EXISTS temp.EfileLaidOut_Form ON EfileLaidOut (COMPFEDID, PERSID, ID_CLIENT)"),
                 {}, QStringLiteral("Lay out ") + transfer, error)
        || !Step(QStringLiteral("DELETE FROM %1 WHERE Transfer = ?").arg(kLaidOutTable), {transfer},
                 QStringLiteral("Lay out ") + transfer, error))
        return false;
    for (const LaidOutForm& f : laidOut)
        for (const auto& [column, value] : f.values)
            if (!Step(QStringLiteral("INSERT INTO %1 (Transfer, COMPFEDID, PERSID, ID_CLIENT, Col, Value) VALUES (?, ?, ?, ?, ?, ?)")
                          .arg(kLaidOutTable),
                      {transfer, f.form.companyId, f.form.persId, f.form.idClient, column, value},
                      QStringLiteral("Lay out ") + transfer, error))
                return false;
    return true;
}

} // namespace

std::vector<CopyColumn> MapColumns(const db::TableLayout& transfer, const SourceOf& sourceOf,
                                   const std::function<bool(const QString&)>& laidOut)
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
        QString trimmed = Trimmed(source);
        if (laidOut && laidOut(f.name))
            trimmed = LaidOutOr(transfer.name, f.name, trimmed);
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

bool FindRefused(const IRSRecordInput& in, const QString& formTable, const FormRules& rules,
                 const std::function<FormSelection(const RecipientKey*)>& select, CopyStop& stop, LaidOut& laidOut)
{
    for (const RecipientKey* one : CallKeys(in)) {
        const FormSelection s = select(one);
        const QString sql = QStringLiteral("SELECT a.COMPFEDID, a.PERSID, a.ID_CLIENT, %1 FROM [%2] AS a WHERE %3 ORDER BY a.rowid")
                                .arg(rules.expressions.join(QStringLiteral(", ")), formTable, s.where);
        try {
            db::Database* d = gDatabase().GetDBHandle();
            if (!d)
                throw db::Error(91, QStringLiteral("The database is not open."));
            auto snap = d->OpenRecordset(sql, s.params, db::dbOpenSnapshot);
            for (; !snap->Eof(); snap->MoveNext()) {
                // Each value as stored: the reader trims it as the copy does.
                QStringList values;
                for (int i = 0; i < rules.expressions.size(); ++i) {
                    const db::Value v = snap->Fields(i + 3).value();
                    values << (v.isNull() ? QString() : v.toString());
                }
                const FormKey form{snap->Fields(0).toLongLong(), snap->Fields(1).toLongLong(), snap->Fields(2).toString()};
                SentValues sent;
                if (const std::optional<Refusal> r = rules.judge(values, sent)) {
                    stop.refused = RefusedValue{form, r->column, r->value, r->reason, r->valueNamed};
                    return false;
                }
                if (!sent.empty())
                    laidOut.push_back({form, std::move(sent)});
            }
        } catch (const db::Error& e) {
            WriteErrorLog(false, QStringLiteral("Judge ") + formTable + QStringLiteral(": ") + e.text() + QStringLiteral(" | ") + sql);
            stop.error = e.text();
            return false;
        }
    }
    return true;
}

std::optional<Refusal> ReadStored(ValueKind kind, const QString& column, const QString& value, const QString& words,
                                  bool required, SentValues& sent, const QString& target, QString* stored)
{
    const ValueReading r = ReadValue(kind, value);
    if (r.none && required)
        return Refusal{column, value, words + QStringLiteral(" is empty")};
    if (!r.taken) {
        // The reader's reason quotes the value ("\"ZZ\" is not a state code ..."); one that does
        // not is followed by the value in the message.
        const bool quoted = r.reason.startsWith(QLatin1Char('"'));
        QString reason = r.reason;
        if (!quoted && !reason.isEmpty())
            reason[0] = reason[0].toLower();
        if (reason.endsWith(QLatin1Char('.')))
            reason.chop(1);
        return Refusal{column, value, words + QStringLiteral(" is refused: ") + reason, quoted};
    }
    if (stored)
        *stored = r.stored;
    if (!target.isEmpty()) {
        const QString out = kind == ValueKind::Phone ? SentPhone(r.stored) : r.stored;
        if (out != TrimWhiteSpace(value))
            sent.emplace_back(target, out);
    }
    return std::nullopt;
}

bool IsCoveredPersonColumn(const QString& column)
{
    static const QRegularExpression pattern(QStringLiteral("^c(Name|TIN|DOB)[0-9]+$"));
    return pattern.match(column).hasMatch();
}

bool IsAppliedFor(const QString& ssn)
{
    return TrimWhiteSpace(ssn).compare(QLatin1String("APPLIED FOR"), Qt::CaseInsensitive) == 0;
}

QString SentPhone(const QString& stored)
{
    // "(614) 555-0100": the upload takes the ten digits as "614-555-0100".
    if (stored.size() == 14 && stored.startsWith(QLatin1Char('(')))
        return stored.mid(1, 3) + QLatin1Char('-') + stored.mid(6);
    return stored;
}

namespace {

// The unit separator between the code and the name of a country expression: no stored name holds it.
const QChar kCountrySeparator(0x1F);

QString CountryPair(const QString& from, const QString& alias)
{
    return RowValue(from, QStringLiteral("coalesce(%1.COUNTRYCODE, '') || char(31) || coalesce(%1.COUNTRYNAME, '')").arg(alias),
                    Literal(QStringLiteral("US")));
}

} // namespace

CountryReading StoredCountry(const QString& pair, QString* storedCode)
{
    const qsizetype at = pair.indexOf(kCountrySeparator);
    const QString code = at < 0 ? pair : pair.left(at);
    const QString name = at < 0 ? QString() : pair.mid(at + 1);
    if (storedCode)
        *storedCode = code;
    return ReadCountry(code, QuoteToApostrophe(name));
}

std::optional<Refusal> CountryRefusal(const QString& who, const QString& pair, SentValues& sent, const QString& target,
                                      CountryReading& country)
{
    QString code;
    country = StoredCountry(pair, &code);
    if (!country.taken)
        return Refusal{QStringLiteral("COUNTRYCODE"), code.isEmpty() ? country.name : code,
                       QStringLiteral("the ") + who + QStringLiteral("'s country is refused: ") + country.reason, true};
    // The copy sends the stored code as it stands: "UK", "ca" or none with a name go as the list's.
    if (!target.isEmpty() && country.code != TrimWhiteSpace(code))
        sent.emplace_back(target, country.code);
    return std::nullopt;
}

std::optional<Refusal> ForeignAddressRefusal(const QString& who, const QString& stateColumn, const QString& state,
                                             const QString& zip, const CountryReading& country,
                                             SentValues& sent, const QString& stateTarget, const QString& zipTarget)
{
    // The province in its own field, as the e-file takes it; the form's postal column holds the
    // country's name before the postal code, as the paper prints it, and the postal code goes alone.
    if (auto r = ReadStored(ValueKind::Province, stateColumn, state, QStringLiteral("the ") + who + QStringLiteral("'s province"),
                            false, sent, stateTarget))
        return r;
    const QString postal = PostalCodeOfColumn(zip, country.name);
    if (postal != TrimWhiteSpace(zip))
        sent.emplace_back(zipTarget, postal);
    return std::nullopt;
}

std::optional<Refusal> AddressRefusal(const QString& who, const QString& street, const QString& city, const QString& state,
                                      const QString& zip, const QString& countryPair, SentValues& sent)
{
    const QString whose = QStringLiteral("the ") + who + QStringLiteral("'s ");
    // The street goes in the copy's two lines (the employee's own lines where they are the form's).
    if (auto r = ReadStored(ValueKind::Street, QStringLiteral("R_ADDR"), street, whose + QStringLiteral("street address"), true,
                            sent, QString()))
        return r;
    if (auto r = ReadStored(ValueKind::City, QStringLiteral("R_CITY"), city, whose + QStringLiteral("city"), true, sent,
                            QStringLiteral("rcity")))
        return r;
    CountryReading country;
    if (auto r = CountryRefusal(who, countryPair, sent, QStringLiteral("rcountry"), country))
        return r;
    if (country.abroad())
        return ForeignAddressRefusal(who, QStringLiteral("R_STATE"), state, zip, country, sent,
                                     QStringLiteral("rstate"), QStringLiteral("rzip"));
    if (auto r = ReadStored(ValueKind::State, QStringLiteral("R_STATE"), state, whose + QStringLiteral("state"), true, sent,
                            QStringLiteral("rstate")))
        return r;
    return ReadStored(ValueKind::Zip, QStringLiteral("R_POSTALCODE"), zip, whose + QStringLiteral("ZIP code"), true, sent,
                      QStringLiteral("rzip"));
}

std::optional<Refusal> GivenStateZipRefusal(const QString& who, const QString& stateColumn, const QString& state,
                                            const QString& zipColumn, const QString& zip, SentValues& sent,
                                            const QString& stateTarget, const QString& zipTarget)
{
    const QString whose = QStringLiteral("the ") + who + QStringLiteral("'s ");
    if (auto r = ReadStored(ValueKind::State, stateColumn, state, whose + QStringLiteral("state"), false, sent, stateTarget))
        return r;
    return ReadStored(ValueKind::Zip, zipColumn, zip, whose + QStringLiteral("ZIP code"), false, sent, zipTarget);
}

QStringList CoveredExpressions(const QString& prefix, int first, int last)
{
    QStringList out;
    for (int line = first; line <= last; ++line)
        for (const char* part : {"A", "B", "C"})
            out << QStringLiteral("a.") + prefix + QString::number(line) + QLatin1String(part);
    return out;
}

std::optional<Refusal> CoveredRefusal(const QStringList& values, int at, const QString& prefix, int first, int last,
                                      int lineOffset, SentValues& sent)
{
    const struct {
        ValueKind kind;
        const char* part;
        const char* transfer;
        const char* words;
    } parts[] = {{ValueKind::Name, "A", "cName", "name"},
                 {ValueKind::Ssn, "B", "cTIN", "SSN"},
                 {ValueKind::BirthDate, "C", "cDOB", "date of birth"}};
    for (int line = first; line <= last; ++line) {
        const int individual = line - lineOffset;
        for (const auto& p : parts) {
            const QString words = QStringLiteral("the %1 of covered individual %2 (line %3)")
                                      .arg(QLatin1String(p.words)).arg(individual).arg(line);
            if (auto r = ReadStored(p.kind, prefix + QString::number(line) + QLatin1String(p.part), values[at++], words,
                                    false, sent, QLatin1String(p.transfer) + QString::number(individual)))
                return r;
        }
    }
    return std::nullopt;
}

QString CompanyCountry() { return CountryPair(kCompanyRow, QStringLiteral("c")); }

QString RecipientCountry() { return CountryPair(kPersonRow, QStringLiteral("e")); }

namespace {

// Checks, then copies, the rows each call key selects.
bool CheckAndCopy(const IRSRecordInput& in, const db::TableLayout& transfer, const std::vector<CopyColumn>& columns,
                  const QString& formTable, const std::function<FormSelection(const RecipientKey*)>& select,
                  const LaidOut& laidOut, CopyStop& stop)
{
    const std::vector<const RecipientKey*> keys = CallKeys(in);
    if (!StoreLaidOut(transfer.name, laidOut, stop.error))
        return false;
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
                          const QString& formTable, const LaidOut& laidOut, CopyStop& stop)
{
    return CheckAndCopy(in, transfer, columns, formTable,
                        [&](const RecipientKey* one) { return PageOneSelection(in, one); }, laidOut, stop);
}

bool CopyEligibleContinuations(const IRSRecordInput& in, const db::TableLayout& transfer,
                               const std::vector<CopyColumn>& columns, const QString& pageOneTable,
                               const QString& continuationTable, const LaidOut& laidOut, CopyStop& stop)
{
    return CheckAndCopy(in, transfer, columns, continuationTable,
                        [&](const RecipientKey* one) { return ContinuationSelection(in, one, pageOneTable); }, laidOut,
                        stop);
}

} // namespace efile
