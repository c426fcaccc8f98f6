// The one judge of each form kind.
#include "app/FormJudge.h"
#include "data/DBObj.h"
#include "data/TextRoutines.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include <QRegularExpression>
#include <array>

namespace app {

// ---- The joined rows ----------------------------------------------------------------------------

QString RowValue(const QString& alias, const QString& expression, const QString& fallback)
{
    return QStringLiteral("CASE WHEN %1.rowid IS NOT NULL THEN %2 ELSE %3 END").arg(alias, expression, fallback);
}

QString CompanyValue(const QString& column, const QString& fallback)
{
    return RowValue(QStringLiteral("c"), QStringLiteral("c.") + column, fallback);
}

QString PersonValue(const QString& column, const QString& fallback)
{
    return RowValue(QStringLiteral("e"), QStringLiteral("e.") + column, fallback);
}

QString FormRows(const QString& formTable)
{
    const QString source = formTable.startsWith(QLatin1Char('(')) ? formTable : QLatin1Char('[') + formTable + QLatin1Char(']');
    return QStringLiteral("%1 AS a LEFT JOIN COMPANY AS c ON c.COMPANYID = a.COMPFEDID "
                          "LEFT JOIN PERSON AS e ON e.rowid = (SELECT pe.rowid FROM PERSON AS pe "
                          "WHERE pe.COMPANYID = a.COMPFEDID AND pe.PERSID = a.PERSID LIMIT 1)")
        .arg(source);
}

namespace {

inline QString Literal(const QString& text) { return QLatin1Char('\'') + text + QLatin1Char('\''); }

// The unit separator between the code and the name of a country expression: no stored name holds it.
const QChar kCountrySeparator(0x1F);

QString CountryPair(const QString& alias)
{
    return RowValue(alias, QStringLiteral("coalesce(%1.COUNTRYCODE, '') || char(31) || coalesce(%1.COUNTRYNAME, '')").arg(alias),
                    Literal(QStringLiteral("US")));
}

// The readings of a pass under way: a value the company's forms share (its EIN, telephone and
// codes, a date of birth that many covered individuals have) is read once per pass rather than on
// every form. A name or an SSN is a person's own and is read each time.
class Readings {
public:
    ValueReading Read(ValueKind kind, const QString& value)
    {
        if (kind == ValueKind::Name || kind == ValueKind::Ssn || size_t(kind) >= known_.size())
            return ReadValue(kind, value);
        QHash<QString, ValueReading>& known = known_[size_t(kind)];
        const auto found = known.constFind(value);
        if (found != known.constEnd())
            return *found;
        ValueReading r = ReadValue(kind, value);
        // Held within bounds on a pass whose values are all different.
        if (known.size() < kMostKept)
            known.insert(value, r);
        return r;
    }

    CountryReading Country(const QString& pair, QString& storedCode)
    {
        const auto found = countries_.constFind(pair);
        if (found != countries_.constEnd()) {
            storedCode = found->second;
            return found->first;
        }
        CountryReading r = ReadStoredCountry(pair, storedCode);
        if (countries_.size() < kMostKept)
            countries_.insert(pair, {r, storedCode});
        return r;
    }

    static CountryReading ReadStoredCountry(const QString& pair, QString& storedCode)
    {
        const qsizetype at = pair.indexOf(kCountrySeparator);
        storedCode = at < 0 ? pair : pair.left(at);
        const QString name = at < 0 ? QString() : pair.mid(at + 1);
        return ReadCountry(storedCode, QuoteToApostrophe(name));
    }

private:
    static constexpr qsizetype kMostKept = 4096;
    std::array<QHash<QString, ValueReading>, size_t(ValueKind::StreetLine) + 1> known_;
    QHash<QString, std::pair<CountryReading, QString>> countries_;
};

Readings* gReadings = nullptr;

ValueReading Read(ValueKind kind, const QString& value)
{
    ValueReading r = gReadings ? gReadings->Read(kind, value) : ReadValue(kind, value);
    // A name is read as stored, its apostrophes kept as the database's double quotes; the words of
    // a refusal quote it as it is printed and sent, with its apostrophes.
    if (kind == ValueKind::Name && !r.taken && value.contains(QLatin1Char('"')))
        r.reason = ReadValue(kind, QuoteToApostrophe(value)).reason;
    return r;
}

const QString kAppliedFor = QStringLiteral("APPLIED FOR");

} // namespace

JudgeReadingsScope::JudgeReadingsScope() : outer_(gReadings), readings_(new Readings)
{
    gReadings = static_cast<Readings*>(readings_);
}

JudgeReadingsScope::~JudgeReadingsScope()
{
    gReadings = static_cast<Readings*>(outer_);
    delete static_cast<Readings*>(readings_);
}

QString RecipientCountry() { return CountryPair(QStringLiteral("e")); }
QString CompanyCountry() { return CountryPair(QStringLiteral("c")); }

CountryReading StoredCountry(const QString& pair, QString* storedCode)
{
    QString code;
    const CountryReading r = gReadings ? gReadings->Country(pair, code) : Readings::ReadStoredCountry(pair, code);
    if (storedCode)
        *storedCode = code;
    return r;
}

QString SentPhone(const QString& stored)
{
    // "(614) 555-0100": the upload takes the ten digits as "614-555-0100".
    if (stored.size() == 14 && stored.startsWith(QLatin1Char('(')))
        return stored.mid(1, 3) + QLatin1Char('-') + stored.mid(6);
    return stored;
}

// ---- Reading one value ----------------------------------------------------------------------------

namespace {

std::optional<Refusal> RefusalOf(const ValueReading& r, const QString& column, const QString& value, const QString& words,
                                 bool required)
{
    // A value the entry step reads as none (blanks, direction marks alone) is not given: refused
    // as an empty one is, without quoting what would show as nothing.
    if (r.none && required)
        return Refusal{column, QString(), words + QStringLiteral(" is empty")};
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
    return std::nullopt;
}

// A value taken: the upload's field target (when not empty) and the paper's column get the
// reader's layout where it is not the stored text trimmed.
void LayOut(ValueKind kind, const QString& layout, const QString& value, const QString& column, const QString& target,
            LaidOut& out)
{
    const QString trimmed = TrimWhiteSpace(value);
    if (!target.isEmpty()) {
        const QString sent = kind == ValueKind::Phone ? SentPhone(layout) : layout;
        if (sent != trimmed)
            out.sent.emplace_back(target, sent);
    }
    if (!column.isEmpty() && layout != value)
        out.paper.emplace_back(column, layout);
}

// Reads a stored value by its kind's reader. A value the reader refuses is refused naming the
// form's column, the value and what it is (words: "the employee's state"); a required value that
// is none as "<words> is empty". stored (optional) gets the reader's layout.
std::optional<Refusal> ReadStored(ValueKind kind, const QString& column, const QString& value, const QString& words,
                                  bool required, LaidOut& out, const QString& target, QString* stored = nullptr)
{
    const ValueReading r = Read(kind, value);
    if (auto refused = RefusalOf(r, column, value, words, required))
        return refused;
    if (stored)
        *stored = r.stored;
    LayOut(kind, r.stored, value, column, target, out);
    return std::nullopt;
}

// A TIN in whose place "APPLIED FOR" may stand (an SSN: the IRS has not yet issued it), read by
// the one rule in any letter case and spacing the entry step reads, and laid out "APPLIED FOR".
std::optional<Refusal> ReadSsnOrApplied(const QString& column, const QString& value, const QString& words, bool required,
                                        LaidOut& out, const QString& target)
{
    if (IsAppliedFor(value)) {
        LayOut(ValueKind::Ssn, kAppliedFor, value, column, target, out);
        return std::nullopt;
    }
    return ReadStored(ValueKind::Ssn, column, value, words, required, out, target);
}

// An EIN, which a form cannot go without once it is required: "APPLIED FOR" holds no number the
// IRS or the recipient can use, and is refused by name on every route.
std::optional<Refusal> ReadEin(const QString& column, const QString& value, const QString& words, bool required, LaidOut& out,
                               const QString& target)
{
    if (IsAppliedFor(value))
        return Refusal{column, value,
                       words + QStringLiteral(" is refused: \"APPLIED FOR\" is no EIN, and the form cannot go without the EIN "
                                              "the IRS issues"),
                       true};
    return ReadStored(ValueKind::Ein, column, value, words, required, out, target);
}

std::optional<Refusal> CountryRefusal(const QString& who, Owner owner, const QString& pair, LaidOut& out,
                                      const QString& target, CountryReading& country)
{
    QString code;
    country = StoredCountry(pair, &code);
    if (!country.taken)
        return Refusal{QStringLiteral("COUNTRYCODE"), code.isEmpty() ? country.name : code,
                       QStringLiteral("the ") + who + QStringLiteral("'s country is refused: ") + country.reason, true,
                       owner};
    // The stored code as it stands: "UK", "ca" or none with a name go as the list's.
    if (!target.isEmpty() && country.code != TrimWhiteSpace(code))
        out.sent.emplace_back(target, country.code);
    return std::nullopt;
}

std::optional<Refusal> ForeignAddressRefusal(const QString& who, const QString& stateColumn, const QString& state,
                                             const QString& zip, const CountryReading& country, LaidOut& out,
                                             const QString& stateTarget, const QString& zipTarget)
{
    // The province in its own field, as the e-file takes it; the form's postal column holds the
    // country's name before the postal code, as the paper prints it, and the postal code goes alone.
    if (auto r = ReadStored(ValueKind::Province, stateColumn, state, QStringLiteral("the ") + who + QStringLiteral("'s province"),
                            false, out, stateTarget))
        return r;
    const QString postal = PostalCodeOfColumn(zip, country.name);
    if (postal != TrimWhiteSpace(zip))
        out.sent.emplace_back(zipTarget, postal);
    return std::nullopt;
}

std::optional<Refusal> AddressRefusal(const QString& who, const QString& street, const QString& city, const QString& state,
                                      const QString& zip, const QString& countryPair, LaidOut& out)
{
    const QString whose = QStringLiteral("the ") + who + QStringLiteral("'s ");
    // The street goes in the copy's two lines (the employee's own lines where they are the form's).
    if (auto r = ReadStored(ValueKind::Street, QStringLiteral("R_ADDR"), street, whose + QStringLiteral("street address"), true,
                            out, QString()))
        return r;
    if (auto r = ReadStored(ValueKind::City, QStringLiteral("R_CITY"), city, whose + QStringLiteral("city"), true, out,
                            QStringLiteral("rcity")))
        return r;
    CountryReading country;
    if (auto r = CountryRefusal(who, Owner::Employee, countryPair, out, QStringLiteral("rcountry"), country))
        return r;
    if (country.abroad())
        return ForeignAddressRefusal(who, QStringLiteral("R_STATE"), state, zip, country, out, QStringLiteral("rstate"),
                                     QStringLiteral("rzip"));
    if (auto r = ReadStored(ValueKind::State, QStringLiteral("R_STATE"), state, whose + QStringLiteral("state"), true, out,
                            QStringLiteral("rstate")))
        return r;
    return ReadStored(ValueKind::Zip, QStringLiteral("R_POSTALCODE"), zip, whose + QStringLiteral("ZIP code"), true, out,
                      QStringLiteral("rzip"));
}

std::optional<Refusal> GivenStateZipRefusal(const QString& who, const QString& stateColumn, const QString& state,
                                            const QString& zipColumn, const QString& zip, LaidOut& out,
                                            const QString& stateTarget, const QString& zipTarget, bool required = false)
{
    const QString whose = QStringLiteral("the ") + who + QStringLiteral("'s ");
    if (auto r = ReadStored(ValueKind::State, stateColumn, state, whose + QStringLiteral("state"), required, out, stateTarget))
        return r;
    return ReadStored(ValueKind::Zip, zipColumn, zip, whose + QStringLiteral("ZIP code"), required, out, zipTarget);
}

// An address in a territory of the United States, which the IRS takes as a state of a United
// States address: the form's state and ZIP code as read, the territory's code where the form holds
// no state and the ZIP code without the territory's name before it.
struct UsStateAndZip {
    QString state;
    QString zip;
};

UsStateAndZip TerritoryStateAndZip(const CountryReading& country, const QString& state, const QString& zip)
{
    if (!country.taken || country.territoryState.isEmpty())
        return {state, zip};
    return {country.StateOf(state), PostalCodeOfColumn(zip, country.name)};
}

void SendTerritoryAsUnitedStates(const CountryReading& country, const UsStateAndZip& read, const QString& stateTarget,
                                 const QString& zipTarget, const QString& countryTarget, LaidOut& out)
{
    if (!country.taken || country.territoryState.isEmpty())
        return;
    out.sent.emplace_back(stateTarget, ReadValue(ValueKind::State, read.state).stored);
    out.sent.emplace_back(zipTarget, ReadValue(ValueKind::Zip, read.zip).stored);
    if (!countryTarget.isEmpty())
        out.sent.emplace_back(countryTarget, QStringLiteral("US"));
}

QStringList CoveredExpressions(const QString& prefix, int first, int last)
{
    QStringList out;
    for (int line = first; line <= last; ++line)
        for (const char* part : {"A", "B", "C"})
            out << QStringLiteral("a.") + prefix + QString::number(line) + QLatin1String(part);
    return out;
}

// The covered individuals of one page, each line's name, SSN (ReadCoveredSsn) and date of birth read
// by their readers and laid out into cName, cTIN and cDOB (individual = line - lineOffset). With
// needsSsnOrBirthDate, a line with a name needs an SSN or a date of birth, as the 1095-B save requires.
std::optional<Refusal> CoveredRefusal(const QStringList& values, int at, const QString& prefix, int first, int last,
                                      int lineOffset, LaidOut& out, bool needsSsnOrBirthDate)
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
        bool none[3] = {};
        for (int p = 0; p < 3; ++p) {
            const auto& part = parts[p];
            const QString& value = values[at++];
            // Read first; the column's name and words are made for a value refused or laid out only.
            const auto column = [&] { return prefix + QString::number(line) + QLatin1String(part.part); };
            const auto target = [&] { return QLatin1String(part.transfer) + QString::number(individual); };
            // An SSN by the covered individual's rule, which the form screens read by too:
            // "APPLIED FOR" is none.
            const ValueReading r = part.kind == ValueKind::Ssn && IsAppliedFor(value) ? ReadCoveredSsn(value) : Read(part.kind, value);
            none[p] = r.none;
            if (!r.taken) {
                const QString words = QStringLiteral("the %1 of covered individual %2 (line %3)")
                                          .arg(QLatin1String(part.words)).arg(individual).arg(line);
                return RefusalOf(r, column(), value, words, false);
            }
            // A value stored as its reader lays it out (an empty line most often) lays out nothing.
            if (r.stored != value || TrimWhiteSpace(value) != value)
                LayOut(part.kind, r.stored, value, column(), target(), out);
        }
        if (needsSsnOrBirthDate && !none[0] && none[1] && none[2])
            return Refusal{prefix + QString::number(line) + QStringLiteral("B"), QString(),
                           QStringLiteral("covered individual %1 (line %2) has neither an SSN nor a date of birth; "
                                          "the form takes either")
                               .arg(individual).arg(line)};
    }
    return std::nullopt;
}

// ---- 1095-C ----------------------------------------------------------------------------------------

struct PartTwoColumn {
    const char* part;      // of the form's column ("CODE_14_JAN")
    const char* transfer;  // of the upload's ("offercodeJan")
    const char* words;
};
const PartTwoColumn kPartTwo[13] = {
    {"ALL", "All12", "All 12 Months"}, {"JAN", "Jan", "January"},   {"FEB", "Feb", "February"},
    {"MAR", "Mar", "March"},           {"APR", "Apr", "April"},     {"MAY", "May", "May"},
    {"JUNE", "Jun", "June"},           {"JULY", "Jul", "July"},     {"AUG", "Aug", "August"},
    {"SEPT", "Sep", "September"},      {"OCT", "Oct", "October"},   {"NOV", "Nov", "November"},
    {"DEC", "Dec", "December"}};

struct PartTwoValue {
    ValueKind kind;
    QString column;
    QString target;
    QString words;
};
const std::vector<PartTwoValue>& PartTwoValues()
{
    static const std::vector<PartTwoValue> values = [] {
        std::vector<PartTwoValue> out;
        const struct {
            ValueKind kind;
            const char* stem;
            const char* transfer;
            const char* words;
        } lines[] = {{ValueKind::Line14Code, "CODE_14_", "offercode", "the code of line 14 for "},
                     {ValueKind::Line16Code, "CODE_16_", "safeharbor", "the code of line 16 for "},
                     {ValueKind::Line15Amount, "AMT_15_", "empshare", "the amount of line 15 for "}};
        for (const PartTwoColumn& c : kPartTwo)
            for (const auto& l : lines)
                out.push_back({l.kind, QLatin1String(l.stem) + QLatin1String(c.part), QLatin1String(l.transfer) + QLatin1String(c.transfer),
                               QLatin1String(l.words) + QLatin1String(c.words)});
        return out;
    }();
    return values;
}

// Whose name part a refusal names: "the employee's suffix".
QString NameWords(const QString& who, const char* part)
{
    return QStringLiteral("the ") + who + QStringLiteral("'s ") + QLatin1String(part);
}

// The names of a recipient: first name, middle initial, last name and suffix, read by their
// readers; the suffix goes as its reader lays it out ("Jr." as "Jr"), after the last name.
std::optional<Refusal> NamesRefusal(const QString& who, const QString& first, const QString& middle, const QString& last,
                                    const QString& suffix, LaidOut& out)
{
    const struct {
        const QString* value;
        const char* column;
        const char* words;
        ValueKind kind;
    } names[] = {{&first, "R_FNAME", "first name", ValueKind::Name},
                 {&middle, "R_MNAME", "middle initial", ValueKind::Name},
                 {&last, "R_LNAME", "last name", ValueKind::Name},
                 {&suffix, "R_SUFFIX", "suffix", ValueKind::Suffix}};
    QString readSuffix;
    for (const auto& n : names) {
        const ValueReading r = Read(n.kind, *n.value);
        if (auto refused = RefusalOf(r, QLatin1String(n.column), *n.value, NameWords(who, n.words), false))
            return refused;
        if (n.kind == ValueKind::Suffix)
            readSuffix = r.stored;
    }
    if (readSuffix != suffix) {
        out.sent.emplace_back(QStringLiteral("rname2"), last + QLatin1Char(' ') + readSuffix);
        out.paper.emplace_back(QStringLiteral("R_SUFFIX"), readSuffix);
    }
    return std::nullopt;
}

enum C1 {
    kcStreet, kcCity, kcState, kcZip, kcCountry, kcEmployerState, kcEmployerZip, kcCompanyCountry, kcMonthStart, kcPhone,
    kcSsn, kcFirstName, kcMiddleName, kcLastName, kcSuffix, kcEin, kcFirstCode14
};
constexpr int kcFirstCode16 = kcFirstCode14 + 13;
constexpr int kcFirstAmount = kcFirstCode16 + 13;
constexpr int kcFirstCovered = kcFirstAmount + 13;

// Page 1 of a 1095-C: the employee's address, the employer's EIN and, for a company in the United
// States, its state and ZIP code (each required: the company screen requires them), the employer's
// telephone, the plan start month, the employee's SSN ("APPLIED FOR" in its place) and names, the
// codes of lines 14 and 16 (All 12 months or by month, never both), the line 15 amounts (one beside
// each code 1B to 1E), and covered individuals 1 to 6.
FormJudge Judge1095C()
{
    FormJudge r;
    r.expressions = QStringList{QStringLiteral("a.R_ADDR"),  QStringLiteral("a.R_CITY"),      QStringLiteral("a.R_STATE"),
                                QStringLiteral("a.R_POSTALCODE"), RecipientCountry(),     QStringLiteral("a.P_STATE"),
                                QStringLiteral("a.P_POSTALCODE"), CompanyCountry(),       QStringLiteral("a.MONTH_START"),
                                CompanyValue(QStringLiteral("TELEPHONE"), QStringLiteral("a.P_PHONE")),
                                QStringLiteral("a.R_SSN"), QStringLiteral("a.R_FNAME"), QStringLiteral("a.R_MNAME"),
                                QStringLiteral("a.R_LNAME"), QStringLiteral("a.R_SUFFIX"), QStringLiteral("a.FEDERALID")};
    for (const char* stem : {"CODE_14_", "CODE_16_", "AMT_15_"})
        for (const PartTwoColumn& c : kPartTwo)
            r.expressions << QStringLiteral("a.") + QLatin1String(stem) + QLatin1String(c.part);
    r.expressions << CoveredExpressions(QStringLiteral("PART3_"), 17, 22);
    r.judge = [](const QStringList& v, LaidOut& out) -> std::optional<Refusal> {
        const CountryReading employeeCountry = StoredCountry(v[kcCountry]);
        const UsStateAndZip employeeAt = TerritoryStateAndZip(employeeCountry, v[kcState], v[kcZip]);
        if (auto address = AddressRefusal(QStringLiteral("employee"), v[kcStreet], v[kcCity], employeeAt.state, employeeAt.zip,
                                          v[kcCountry], out))
            return address;
        SendTerritoryAsUnitedStates(employeeCountry, employeeAt, QStringLiteral("rstate"), QStringLiteral("rzip"),
                                    QStringLiteral("rcountry"), out);
        CountryReading companyCountry;
        if (auto country = CountryRefusal(QStringLiteral("employer"), Owner::Company, v[kcCompanyCountry], out, QString(),
                                          companyCountry))
            return country;
        const UsStateAndZip employerAt = TerritoryStateAndZip(companyCountry, v[kcEmployerState], v[kcEmployerZip]);
        if (auto employer = companyCountry.abroad()
                                ? ForeignAddressRefusal(QStringLiteral("employer"), QStringLiteral("P_STATE"), v[kcEmployerState],
                                                        v[kcEmployerZip], companyCountry, out, QStringLiteral("pstate"),
                                                        QStringLiteral("pzip"))
                                : GivenStateZipRefusal(QStringLiteral("employer"), QStringLiteral("P_STATE"), employerAt.state,
                                                       QStringLiteral("P_POSTALCODE"), employerAt.zip, out,
                                                       QStringLiteral("pstate"), QStringLiteral("pzip"), true))
            return employer;
        SendTerritoryAsUnitedStates(companyCountry, employerAt, QStringLiteral("pstate"), QStringLiteral("pzip"), QString(), out);
        if (auto ein = ReadEin(QStringLiteral("FEDERALID"), v[kcEin], QStringLiteral("the employer's EIN"), true, out,
                               QStringLiteral("pfin")))
            return ein;
        if (auto phone = ReadStored(ValueKind::Phone, QStringLiteral("TELEPHONE"), v[kcPhone],
                                    QStringLiteral("the employer's telephone number"), false, out, QStringLiteral("pphone")))
            return phone;
        if (auto month = ReadStored(ValueKind::PlanStartMonth, QStringLiteral("MONTH_START"), v[kcMonthStart],
                                    QStringLiteral("the plan start month"), false, out, QStringLiteral("planStartMonth")))
            return month;
        if (auto ssn = ReadSsnOrApplied(QStringLiteral("R_SSN"), v[kcSsn], QStringLiteral("the employee's SSN"), true, out,
                                        QStringLiteral("rfin")))
            return ssn;
        if (auto names = NamesRefusal(QStringLiteral("employee"), v[kcFirstName], v[kcMiddleName], v[kcLastName], v[kcSuffix], out))
            return names;
        // The codes and amounts as their readers take them, each laid out ("1a" goes as "1A").
        QString code14[13], code16[13], amount[13];
        const std::vector<PartTwoValue>& partTwo = PartTwoValues();
        for (int i = 0; i < 13; ++i) {
            QString* const read[] = {&code14[i], &code16[i], &amount[i]};
            const int at[] = {kcFirstCode14 + i, kcFirstCode16 + i, kcFirstAmount + i};
            for (int k = 0; k < 3; ++k) {
                const PartTwoValue& p = partTwo[size_t(i * 3 + k)];
                if (auto refused = ReadStored(p.kind, p.column, v[at[k]], p.words, false, out, p.target, read[k]))
                    return refused;
            }
        }
        // A line holds a code for All 12 Months or codes by month, never both, as the save keeps it.
        const struct {
            const QString* codes;
            int at;
            const char* stem;
            const char* line;
        } lines[] = {{code14, kcFirstCode14, "CODE_14_", "14"}, {code16, kcFirstCode16, "CODE_16_", "16"}};
        for (const auto& l : lines) {
            if (l.codes[0].isEmpty())
                continue;
            for (int i = 1; i < 13; ++i)
                if (!l.codes[i].isEmpty())
                    return Refusal{QLatin1String(l.stem) + QLatin1String(kPartTwo[i].part), v[l.at + i],
                                   QStringLiteral("line %1 holds a code for All 12 Months and one for %2; it takes either")
                                       .arg(QLatin1String(l.line), QLatin1String(kPartTwo[i].words))};
        }
        // Codes 1B to 1E need the employee's share of line 15 beside them.
        for (int i = 0; i < 13; ++i)
            if (IsOfferCode1Bto1E(code14[i]) && amount[i].isEmpty())
                return Refusal{QStringLiteral("AMT_15_") + QLatin1String(kPartTwo[i].part), QString(),
                               QStringLiteral("the amount of line 15 for %1 is empty beside code %2 of line 14")
                                   .arg(QLatin1String(kPartTwo[i].words), code14[i])};
        return CoveredRefusal(v, kcFirstCovered, QStringLiteral("PART3_"), 17, 22, 16, out, false);
    };
    return r;
}

// ---- 1095-B ----------------------------------------------------------------------------------------

enum B1 {
    kbStreet, kbCity, kbState, kbZip, kbCountry, kbEmployerState, kbEmployerZip, kbIssuerState, kbIssuerZip, kbCompanyCountry,
    kbEmployerEin, kbPhone, kbSsn, kbBirthDate, kbFirstName, kbMiddleName, kbLastName, kbSuffix, kbIssuerEin, kbFormPhone,
    kbOrigin, kbEmployerName, kbFirstCovered
};

// Whether a policy's origin letter (box 8, "B" or "B. Employer-sponsored coverage") requires the
// issuer of Part III: codes B to F, as the 1095-B save requires them.
bool IssuerRequiredBy(const QString& origin)
{
    const QString code = TrimWhiteSpace(origin).left(1).toUpper();
    return code.size() == 1 && QStringLiteral("BCDEF").contains(code);
}

// Whether the form needs the employer's EIN (Part II): SHOP coverage (A) requires Part II, as the
// save does, and an employer named in Part II of any form goes with its EIN.
bool EmployerEinRequired(const QString& origin, const QString& employerName)
{
    const QString code = TrimWhiteSpace(origin).left(1).toUpper();
    return code == QLatin1String("A") || !EnteredText(employerName).isEmpty();
}

// Page 1 of a 1095-B: the policy holder's address, the employer's EIN (Part II, required for SHOP
// coverage and wherever Part II names the employer), the state and ZIP code of the employer and of the issuer (Part III,
// a filer in the United States) where given, the issuer's EIN (required where the origin requires
// the issuer) and telephone, the holder's SSN, date of birth and names, and covered individuals 1 to 6.
FormJudge Judge1095B()
{
    FormJudge r;
    r.expressions = QStringList{QStringLiteral("a.R_ADDR"), QStringLiteral("a.R_CITY"), QStringLiteral("a.R_STATE"),
                                QStringLiteral("a.R_POSTALCODE"), RecipientCountry(), QStringLiteral("a.EMPLOYER_STATE"),
                                QStringLiteral("a.EMPLOYER_POSTAL"), QStringLiteral("a.P_STATE"), QStringLiteral("a.P_POSTALCODE"),
                                CompanyCountry(), QStringLiteral("a.EMPLOYER_EIN"),
                                QStringLiteral("CASE WHEN a.FEDERALID <> '' THEN %1 ELSE a.P_PHONE END")
                                    .arg(CompanyValue(QStringLiteral("TELEPHONE"), QStringLiteral("a.P_PHONE"))),
                                QStringLiteral("a.R_SSN"), QStringLiteral("a.R_DOB"), QStringLiteral("a.R_FNAME"),
                                QStringLiteral("a.R_MNAME"), QStringLiteral("a.R_LNAME"), QStringLiteral("a.R_SUFFIX"),
                                QStringLiteral("coalesce(a.FEDERALID, '')"), QStringLiteral("a.P_PHONE"),
                                QStringLiteral("a.POLICY_ORIGIN"), QStringLiteral("a.EMPLOYERNAME")}
                    + CoveredExpressions(QStringLiteral("PART4_"), 23, 28);
    r.judge = [](const QStringList& v, LaidOut& out) -> std::optional<Refusal> {
        const CountryReading holderCountry = StoredCountry(v[kbCountry]);
        const UsStateAndZip holderAt = TerritoryStateAndZip(holderCountry, v[kbState], v[kbZip]);
        if (auto holder = AddressRefusal(QStringLiteral("policy holder"), v[kbStreet], v[kbCity], holderAt.state, holderAt.zip,
                                         v[kbCountry], out))
            return holder;
        SendTerritoryAsUnitedStates(holderCountry, holderAt, QStringLiteral("rstate"), QStringLiteral("rzip"),
                                    QStringLiteral("rcountry"), out);
        if (auto ein = ReadEin(QStringLiteral("EMPLOYER_EIN"), v[kbEmployerEin], QStringLiteral("the employer's EIN"),
                               EmployerEinRequired(v[kbOrigin], v[kbEmployerName]), out, QStringLiteral("pfin")))
            return ein;
        if (auto employer = GivenStateZipRefusal(QStringLiteral("employer"), QStringLiteral("EMPLOYER_STATE"), v[kbEmployerState],
                                                 QStringLiteral("EMPLOYER_POSTAL"), v[kbEmployerZip], out,
                                                 QStringLiteral("pstate"), QStringLiteral("pzip")))
            return employer;
        CountryReading filerCountry;
        if (auto country = CountryRefusal(QStringLiteral("issuer"), Owner::Company, v[kbCompanyCountry], out,
                                          QStringLiteral("icountry"), filerCountry))
            return country;
        const UsStateAndZip issuerAt = TerritoryStateAndZip(filerCountry, v[kbIssuerState], v[kbIssuerZip]);
        if (auto issuer = filerCountry.abroad()
                              ? ForeignAddressRefusal(QStringLiteral("issuer"), QStringLiteral("P_STATE"), v[kbIssuerState],
                                                      v[kbIssuerZip], filerCountry, out, QStringLiteral("istate"),
                                                      QStringLiteral("izip"))
                              : GivenStateZipRefusal(QStringLiteral("issuer"), QStringLiteral("P_STATE"), issuerAt.state,
                                                     QStringLiteral("P_POSTALCODE"), issuerAt.zip, out,
                                                     QStringLiteral("istate"), QStringLiteral("izip"), IssuerRequiredBy(v[kbOrigin])))
            return issuer;
        SendTerritoryAsUnitedStates(filerCountry, issuerAt, QStringLiteral("istate"), QStringLiteral("izip"),
                                    QStringLiteral("icountry"), out);
        // The issuer's EIN, read by its reader and laid out; one the entry step reads as none
        // (empty, marks alone) goes empty where the origin does not require the issuer.
        if (auto ein = ReadEin(QStringLiteral("FEDERALID"), v[kbIssuerEin], QStringLiteral("the issuer's EIN"),
                               IssuerRequiredBy(v[kbOrigin]), out, QStringLiteral("ifin")))
            return ein;
        // A form without the issuer's EIN keeps its own telephone, and so does one whose EIN holds
        // nothing printed (marks alone).
        if (!v[kbIssuerEin].isEmpty() && ReadValue(ValueKind::Ein, v[kbIssuerEin]).none) {
            out.sent.emplace_back(QStringLiteral("ifin"), QString());
            QString own;
            if (auto phone = ReadStored(ValueKind::Phone, QStringLiteral("P_PHONE"), v[kbFormPhone],
                                        QStringLiteral("the issuer's telephone number"), false, out, QString(), &own))
                return phone;
            out.sent.emplace_back(QStringLiteral("iphone"), SentPhone(own));
        } else if (auto phone = ReadStored(ValueKind::Phone, QStringLiteral("TELEPHONE"), v[kbPhone],
                                           QStringLiteral("the issuer's telephone number"), false, out, QStringLiteral("iphone"))) {
            return phone;
        }
        if (auto ssn = ReadSsnOrApplied(QStringLiteral("R_SSN"), v[kbSsn], QStringLiteral("the policy holder's SSN"), false, out,
                                        QStringLiteral("rfin")))
            return ssn;
        if (auto dob = ReadStored(ValueKind::BirthDate, QStringLiteral("R_DOB"), v[kbBirthDate],
                                  QStringLiteral("the policy holder's date of birth"), false, out, QStringLiteral("rdob")))
            return dob;
        if (auto names = NamesRefusal(QStringLiteral("policy holder"), v[kbFirstName], v[kbMiddleName], v[kbLastName],
                                      v[kbSuffix], out))
            return names;
        return CoveredRefusal(v, kbFirstCovered, QStringLiteral("PART4_"), 23, 28, 22, out, true);
    };
    return r;
}

// ---- 1094-C and 1094-B: the filer's values -------------------------------------------------------

enum T { ktEin, ktState, ktZip, ktCountry };

FormJudge JudgeTransmittalOf()
{
    FormJudge r;
    r.expressions = QStringList{QStringLiteral("a.FEDERALID"), QStringLiteral("a.P_STATE"), QStringLiteral("a.P_POSTALCODE"),
                                CompanyCountry()};
    r.judge = [](const QStringList& v, LaidOut& out) -> std::optional<Refusal> {
        if (auto ein = ReadEin(QStringLiteral("FEDERALID"), v[ktEin], QStringLiteral("the filer's EIN"), true, out, QString()))
            return ein;
        CountryReading country;
        if (auto refused = CountryRefusal(QStringLiteral("filer"), Owner::Company, v[ktCountry], out, QString(), country))
            return refused;
        // Abroad the state box holds a province a country may not have, and the ZIP box the
        // country's name with its postal code: only the EIN is required there.
        if (country.abroad())
            return std::nullopt;
        const UsStateAndZip at = TerritoryStateAndZip(country, v[ktState], v[ktZip]);
        return GivenStateZipRefusal(QStringLiteral("filer"), QStringLiteral("P_STATE"), at.state, QStringLiteral("P_POSTALCODE"),
                                    at.zip, out, QString(), QString(), true);
    };
    return r;
}

FormJudge Continuation(const QString& prefix, int first, int last, int offset, bool needsSsnOrBirthDate)
{
    FormJudge r;
    r.expressions = CoveredExpressions(prefix, first, last);
    r.judge = [=](const QStringList& v, LaidOut& out) {
        return CoveredRefusal(v, 0, prefix, first, last, offset, out, needsSsnOrBirthDate);
    };
    return r;
}

} // namespace

const FormJudge& JudgeOf(JudgedForm form)
{
    static const FormJudge c = Judge1095C();
    static const FormJudge c2 = Continuation(QStringLiteral("PART3_"), 23, 34, 16, false);
    static const FormJudge b = Judge1095B();
    static const FormJudge b2 = Continuation(QStringLiteral("PART4_"), 29, 40, 22, true);
    static const FormJudge t = JudgeTransmittalOf();
    switch (form) {
    case JudgedForm::F1095C: return c;
    case JudgedForm::F1095C2: return c2;
    case JudgedForm::F1095B: return b;
    case JudgedForm::F1095B2: return b2;
    case JudgedForm::F1094C:
    case JudgedForm::F1094B: return t;
    }
    return c;
}

QString FormTableOf(JudgedForm form)
{
    switch (form) {
    case JudgedForm::F1095C: return QStringLiteral("1095C");
    case JudgedForm::F1095C2: return QStringLiteral("1095C2");
    case JudgedForm::F1095B: return QStringLiteral("1095B");
    case JudgedForm::F1095B2: return QStringLiteral("1095B2");
    case JudgedForm::F1094C: return QStringLiteral("1094C");
    case JudgedForm::F1094B: return QStringLiteral("1094B");
    }
    return QString();
}

namespace {

Verdict JudgeSelected(JudgedForm form, const QString& from, const QString& where, const std::vector<db::Value>& params)
{
    Verdict v;
    const FormJudge& j = JudgeOf(form);
    try {
        db::Database* d = gDatabase().GetDBHandle();
        if (!d)
            throw db::Error(91, QStringLiteral("The database is not open."));
        auto rs = d->OpenRecordset(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(j.expressions.join(QStringLiteral(", ")), from, where),
                                   params, db::dbOpenSnapshot);
        if (rs->Eof()) {
            v.found = false;
            return v;
        }
        QStringList values;
        for (int i = 0; i < j.expressions.size(); ++i) {
            const db::Value value = rs->Fields(i).value();
            values << (value.isNull() ? QString() : value.toString());
        }
        v.refused = j.judge(values, v.laidOut);
    } catch (const db::Error& e) {
        v.error = e.text();
    }
    return v;
}

// FormRows without the employee, for a transmittal's row.
QString FilerRows(const QString& table)
{
    const QString source = table.startsWith(QLatin1Char('(')) ? table : QLatin1Char('[') + table + QLatin1Char(']');
    return source + QStringLiteral(" AS a LEFT JOIN COMPANY AS c ON c.COMPANYID = a.COMPFEDID");
}

bool IsTransmittal(JudgedForm form) { return form == JudgedForm::F1094C || form == JudgedForm::F1094B; }

} // namespace

Verdict JudgeStored(JudgedForm form, long long companyId, long long persId, const QString& idClient, bool finishedOnly)
{
    if (IsTransmittal(form))
        return JudgeTransmittal(form, FormTableOf(form), companyId);
    return JudgeSelected(form, FormRows(FormTableOf(form)),
                         QStringLiteral("a.COMPFEDID = ? AND a.PERSID = ? AND a.ID_CLIENT = ?%1 ORDER BY a.rowid LIMIT 1")
                             .arg(finishedOnly && (form == JudgedForm::F1095C || form == JudgedForm::F1095B)
                                      ? QStringLiteral(" AND coalesce(a.FINISHED, 0) <> 0")
                                      : QString()),
                         {db::Value(companyId), db::Value(persId), db::Value(idClient.trimmed())});
}

Verdict JudgeTransmittal(JudgedForm form, const QString& table, long long companyId)
{
    return JudgeSelected(form, FilerRows(table), QStringLiteral("a.COMPFEDID = ? ORDER BY a.rowid LIMIT 1"), {db::Value(companyId)});
}

Verdict JudgeRow(JudgedForm form, const QHash<QString, QString>& row, long long companyId, long long persId)
{
    // The row as bound values under the columns the judge reads, joined as a stored row is.
    static const QRegularExpression column(QStringLiteral("\\ba\\.([A-Za-z_0-9]+)"));
    QStringList columns;
    for (const QString& e : JudgeOf(form).expressions)
        for (auto m = column.globalMatch(e); m.hasNext();) {
            const QString name = m.next().captured(1);
            if (!columns.contains(name) && name != QLatin1String("rowid") && name != QLatin1String("COMPFEDID")
                && name != QLatin1String("PERSID"))
                columns << name;
        }
    QStringList selected{QStringLiteral("? AS COMPFEDID"), QStringLiteral("? AS PERSID")};
    std::vector<db::Value> params{db::Value(companyId), db::Value(persId)};
    for (const QString& c : columns) {
        selected << QStringLiteral("? AS ") + c;
        params.emplace_back(row.value(c));
    }
    const QString source = QStringLiteral("(SELECT ") + selected.join(QStringLiteral(", ")) + QLatin1Char(')');
    return JudgeSelected(form, IsTransmittal(form) ? FilerRows(source) : FormRows(source), QStringLiteral("1"), {params});
}

Owner OwnerOf(JudgedForm form, const QString& column)
{
    static const QStringList company{"FEDERALID", "P_STATE", "P_POSTALCODE", "TELEPHONE", "COUNTRYCODE"};
    // The date of birth of a policy holder is the form's own: the employee screen holds none.
    static const QStringList employee{"R_ADDR", "R_CITY", "R_STATE", "R_POSTALCODE", "R_SSN", "R_FNAME", "R_MNAME",
                                      "R_LNAME", "R_SUFFIX"};
    // The employer's, the issuer's and the filer's values come from the company, and are mended there.
    (void)form;
    if (company.contains(column))
        return Owner::Company;
    if (employee.contains(column))
        return Owner::Employee;
    return Owner::Form;
}

ValueReading ReadCoveredSsn(const QString& text)
{
    if (IsAppliedFor(text)) {
        ValueReading r;
        r.reason = QStringLiteral("\"%1\" is no SSN: leave the SSN empty and give the covered individual's date of birth")
                       .arg(EnteredText(text));
        r.refusal = ValueRefusal::NotOfKind;
        return r;
    }
    return ReadValue(ValueKind::Ssn, text);
}

std::optional<Refusal> SuffixRefusal(const QString& who, const QString& suffix)
{
    return RefusalOf(Read(ValueKind::Suffix, suffix), QStringLiteral("R_SUFFIX"), suffix, NameWords(who, "suffix"), false);
}

Owner OwnerOf(JudgedForm form, const Refusal& r) { return r.owner ? *r.owner : OwnerOf(form, r.column); }

bool FormHolds(const Refusal& r)
{
    return r.column != QLatin1String("TELEPHONE") && r.column != QLatin1String("COUNTRYCODE");
}

QString RefusalWords(const Refusal& r)
{
    QString text = r.reason;
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    if (!r.value.isEmpty() && !r.valueNamed)
        text += QStringLiteral(": \"") + QuoteToApostrophe(r.value) + QLatin1Char('"');
    return text;
}

QString RefusalText(JudgedForm form, const Refusal& r, const QString& then, ShownOn shownOn)
{
    QString text = RefusalWords(r);
    const QString mend = r.value.isEmpty() && r.reason.endsWith(QLatin1String(" is empty")) ? QStringLiteral(". Please enter it")
                                                                                          : QStringLiteral(". Please correct it");
    const bool b = form == JudgedForm::F1095B || form == JudgedForm::F1095B2;
    // On the form screen, the key that opens the named screen from the boxes that show its values.
    const auto byKey = [&](const char* whose) {
        return shownOn == ShownOn::FormScreen ? QStringLiteral(", which Enter in the %1's boxes of this form opens").arg(QLatin1String(whose))
                                              : QString();
    };
    switch (OwnerOf(form, r)) {
    case Owner::Company:
        text += mend + QStringLiteral(" on the company screen (Edit Company)") + byKey(b ? "issuer" : "employer");
        break;
    case Owner::Employee:
        text += mend + QStringLiteral(" on the employee screen (Edit Employee)") + byKey(b ? "policy holder" : "employee");
        break;
    case Owner::Form:
        text += mend + QStringLiteral(" on the form");
        break;
    }
    if (!then.isEmpty())
        text += QStringLiteral(", then ") + then;
    return text + QLatin1Char('.');
}

QString PaperValue(const LaidOut& laidOut, const QString& column, const QString& stored)
{
    for (const auto& [c, value] : laidOut.paper)
        if (c == column)
            return value;
    return stored;
}

} // namespace app
