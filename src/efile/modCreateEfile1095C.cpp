// The 1095-C side of the e-file copy.
#include "efile/modCreateEfile1095C.h"
#include "data/Conversions.h"
#include "data/TransferTables.h"
#include "data/FormCodes.h"
#include "data/TextRoutines.h"
#include "efile/TransferSql.h"
#include "employees/EmployeeRules.h"

using namespace efile;

namespace {

// A Part II group of the transfer table ("offercodeJan") as its form column ("CODE_14_JAN").
QString PartTwoSource(const QString& column)
{
    const struct {
        const char* stem;
        const char* form;
    } groups[] = {{"offercode", "CODE_14_"}, {"empshare", "AMT_15_"}, {"safeharbor", "CODE_16_"}};
    for (const auto& g : groups) {
        const QString stem = QLatin1String(g.stem);
        if (!column.startsWith(stem))
            continue;
        const QString rest = column.mid(stem.size());
        if (rest == QLatin1String("All12"))
            return QLatin1String(g.form) + QStringLiteral("ALL");
        const QString month = FormMonth(rest);
        return month.isNull() ? QString() : QLatin1String(g.form) + month;
    }
    return QString();
}

// Blanks and opening parentheses go, a closing one becomes a dash: "(555) 123-4567" and
// "(555)123-4567" both give "555-123-4567"; a Null becomes empty text.
QString Phone(const QString& expression)
{
    return QStringLiteral("replace(replace(replace(coalesce(%1, ''), ' ', ''), '(', ''), ')', '-')").arg(expression);
}

QString PageOneSource(const QString& column)
{
    static const QHash<QString, QString> fixed = {
        // Box 9 keeps the employer's two street lines joined, and the employee's street the same;
        // the transfer has a column for each line.
        {"pfin", "FEDERALID"}, {"pname", "P_NAME"},
        {"paddress1", CompanyStreetLine(1, "a.P_ADDRLN1", Literal(""))},
        {"paddress2", CompanyStreetLine(2, "a.P_ADDRLN1", Literal(""))},
        {"pcity", "P_CITY"}, {"pstate", "P_STATE"}, {"pzip", "P_POSTALCODE"},
        // The company's stored telephone where the company row exists.
        {"pphone", Phone(CompanyValue("TELEPHONE", "a.P_PHONE"))},
        {"pphoneext", Literal("")}, {"rfin", "R_SSN"}, {"rname1", "R_FNAME || ' ' || R_MNAME"},
        {"rname2", "R_LNAME || ' ' || R_SUFFIX"}, {"remail", Literal("")},
        {"raddress1", PersonStreetLine(1, "a.R_ADDR", Literal(""))},
        {"raddress2", PersonStreetLine(2, "a.R_ADDR", Literal(""))},
        {"rcity", "R_CITY"}, {"rstate", "R_STATE"}, {"rzip", "R_POSTALCODE"},
        {"rcountry", PersonValue("COUNTRYCODE", Literal("US"))}, {"planStartMonth", "MONTH_START"},
        {"EmployerProvidedSelfInsured", "PART3_COVERAGE"}, {"PersID", "a.PERSID"}, {"COMPFEDID", "COMPFEDID"},
        {"IDClient", "CAST(ID_CLIENT AS INTEGER)"}};
    if (column == QLatin1String("FormType"))
        return Literal("1095-C");
    if (fixed.contains(column))
        return fixed.value(column);
    const QString partTwo = PartTwoSource(column);
    if (!partTwo.isNull())
        return partTwo;
    const QString covered = CoveredSource(column, QStringLiteral("PART3_"), 16);
    return covered.isNull() ? QStringLiteral("") : covered;
}

QString ContinuationSource(const QString& column)
{
    // Qualified: the employee row joined beside the form has a PERSID too.
    if (column == QLatin1String("PersID"))
        return QStringLiteral("a.PERSID");
    if (column == QLatin1String("COMPFEDID"))
        return QStringLiteral("COMPFEDID");
    if (column == QLatin1String("IDClient"))
        return QStringLiteral("CAST(ID_CLIENT AS INTEGER)");
    const QString covered = CoveredSource(column, QStringLiteral("PART3_"), 16);
    return covered.isNull() ? QStringLiteral("") : covered;
}

// Where each value judged on page 1 stands in the row the judge reads.
enum PageOneValue {
    kStreet, kCity, kState, kZip, kCountry, kEmployerState, kEmployerZip, kCompanyCountry, kMonthStart, kPhone,
    kSsn, kFirstName, kMiddleName, kLastName, kSuffix, kEin, kFirstCode14
};
constexpr int kFirstCode16 = kFirstCode14 + 13;
constexpr int kFirstAmount = kFirstCode16 + 13;
constexpr int kFirstCovered = kFirstAmount + 13;

struct PartTwoColumn {
    const char* part;      // of the form's column ("CODE_14_JAN")
    const char* transfer;  // of the transfer's ("offercodeJan")
    const char* words;
};
const PartTwoColumn kPartTwo[13] = {
    {"ALL", "All12", "All 12 Months"}, {"JAN", "Jan", "January"},   {"FEB", "Feb", "February"},
    {"MAR", "Mar", "March"},           {"APR", "Apr", "April"},     {"MAY", "May", "May"},
    {"JUNE", "Jun", "June"},           {"JULY", "Jul", "July"},     {"AUG", "Aug", "August"},
    {"SEPT", "Sep", "September"},      {"OCT", "Oct", "October"},   {"NOV", "Nov", "November"},
    {"DEC", "Dec", "December"}};

// Each Part II value's form column, transfer column and words, made once: the judge reads 39 of
// them on every form.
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

// Page 1 is held to the rules the 1095-C save stores it by, every value read by its kind's reader
// as the copy sends it (ValueRules): the employee's address, the employer's EIN and, for a company
// in the United States, its state and ZIP code (each required: the company screen requires them,
// and one the entry step reads as none is missing), the employer's telephone as the copy takes it, the plan start month, the employee's SSN and names, the codes
// of lines 14 and 16 (All 12 months or by month, never both), the line 15 amounts (one beside each
// code 1B to 1E), and covered individuals 1 to 6.
const FormRules& Rules()
{
    static const FormRules rules = [] {
        FormRules r;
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
        r.judge = [](const QStringList& v, SentValues& sent) -> std::optional<Refusal> {
            const CountryReading employeeCountry = StoredCountry(v[kCountry]);
            const UsStateAndZip employeeAt = TerritoryStateAndZip(employeeCountry, v[kState], v[kZip]);
            if (auto address = AddressRefusal(QStringLiteral("employee"), v[kStreet], v[kCity], employeeAt.state, employeeAt.zip,
                                              v[kCountry], sent))
                return address;
            SendTerritoryAsUnitedStates(employeeCountry, employeeAt, QStringLiteral("rstate"), QStringLiteral("rzip"),
                                        QStringLiteral("rcountry"), sent);
            CountryReading companyCountry;
            if (auto country = CountryRefusal(QStringLiteral("employer"), v[kCompanyCountry], sent, QString(), companyCountry))
                return country;
            const UsStateAndZip employerAt = TerritoryStateAndZip(companyCountry, v[kEmployerState], v[kEmployerZip]);
            if (auto employer = companyCountry.abroad()
                                    ? ForeignAddressRefusal(QStringLiteral("employer"), QStringLiteral("P_STATE"), v[kEmployerState],
                                                            v[kEmployerZip], companyCountry, sent, QStringLiteral("pstate"),
                                                            QStringLiteral("pzip"))
                                    : GivenStateZipRefusal(QStringLiteral("employer"), QStringLiteral("P_STATE"), employerAt.state,
                                                           QStringLiteral("P_POSTALCODE"), employerAt.zip, sent,
                                                           QStringLiteral("pstate"), QStringLiteral("pzip"), true))
                return employer;
            SendTerritoryAsUnitedStates(companyCountry, employerAt, QStringLiteral("pstate"), QStringLiteral("pzip"), QString(), sent);
            // The employer's EIN, read by its reader and sent in its layout; a 1095-C without one
            // is never sent.
            if (auto ein = ReadStored(ValueKind::Ein, QStringLiteral("FEDERALID"), v[kEin], QStringLiteral("the employer's EIN"),
                                      true, sent, QStringLiteral("pfin")))
                return ein;
            if (auto phone = ReadStored(ValueKind::Phone, QStringLiteral("TELEPHONE"), v[kPhone],
                                        QStringLiteral("the employer's telephone number"), false, sent, QStringLiteral("pphone")))
                return phone;
            if (auto month = ReadStored(ValueKind::PlanStartMonth, QStringLiteral("MONTH_START"), v[kMonthStart],
                                        QStringLiteral("the plan start month"), false, sent, QStringLiteral("planStartMonth")))
                return month;
            if (!IsAppliedFor(v[kSsn]))
                if (auto ssn = ReadStored(ValueKind::Ssn, QStringLiteral("R_SSN"), v[kSsn], QStringLiteral("the employee's SSN"), true,
                                      sent, QStringLiteral("rfin")))
                return ssn;
            const struct {
                int at;
                const char* column;
                const char* words;
                ValueKind kind;
            } names[] = {{kFirstName, "R_FNAME", "the employee's first name", ValueKind::Name},
                         {kMiddleName, "R_MNAME", "the employee's middle initial", ValueKind::Name},
                         {kLastName, "R_LNAME", "the employee's last name", ValueKind::Name},
                         {kSuffix, "R_SUFFIX", "the employee's suffix", ValueKind::Suffix}};
            QString suffix;
            for (const auto& n : names)
                if (auto name = ReadStored(n.kind, QLatin1String(n.column), v[n.at], QLatin1String(n.words), false, sent,
                                           QString(), n.kind == ValueKind::Suffix ? &suffix : nullptr))
                    return name;
            // The suffix goes as its reader lays it out ("Jr." as "Jr"), after the last name.
            if (suffix != v[kSuffix])
                sent.emplace_back(QStringLiteral("rname2"), v[kLastName] + QLatin1Char(' ') + suffix);
            // The codes and amounts as their readers take them, each laid out ("1a" goes as "1A").
            QString code14[13], code16[13], amount[13];
            const std::vector<PartTwoValue>& partTwo = PartTwoValues();
            for (int i = 0; i < 13; ++i) {
                QString* const read[] = {&code14[i], &code16[i], &amount[i]};
                const int at[] = {kFirstCode14 + i, kFirstCode16 + i, kFirstAmount + i};
                for (int k = 0; k < 3; ++k) {
                    const PartTwoValue& p = partTwo[size_t(i * 3 + k)];
                    if (auto r = ReadStored(p.kind, p.column, v[at[k]], p.words, false, sent, p.target, read[k]))
                        return r;
                }
            }
            // A line holds a code for All 12 Months or codes by month, never both, as the save keeps it.
            const struct {
                const QString* codes;
                int at;
                const char* stem;
                const char* line;
            } lines[] = {{code14, kFirstCode14, "CODE_14_", "14"}, {code16, kFirstCode16, "CODE_16_", "16"}};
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
            return CoveredRefusal(v, kFirstCovered, QStringLiteral("PART3_"), 17, 22, 16, sent);
        };
        return r;
    }();
    return rules;
}

// The continuation page: covered individuals 7 to 18, as page 1's.
const FormRules& ContinuationRules()
{
    static const FormRules rules{CoveredExpressions(QStringLiteral("PART3_"), 23, 34),
                                 [](const QStringList& v, SentValues& sent) {
                                     return CoveredRefusal(v, 0, QStringLiteral("PART3_"), 23, 34, 16, sent);
                                 }};
    return rules;
}

} // namespace

bool CreateIRS1095CRecord(const IRSRecordInput& in, CopyStop& stop)
{
    ShowProgress(in, QStringLiteral("Collecting 1095-C data ..."));
    static const db::TableLayout transfer = data::IRS1095CLayout();
    static const std::vector<CopyColumn> columns = MapColumns(transfer, PageOneSource);
    if (!CopyForms(in, transfer, columns, QStringLiteral("1095C"), Rules(),
                   [&](const RecipientKey* one) { return PageOneSelection(in, one); }, stop))
        return false;
    // The company's telephone and the countries came with the copy.
    ShowProgress(in, QStringLiteral("Updating company's info..."));
    return true;
}

bool CreateIRS1095C2Record(const IRSRecordInput& in, CopyStop& stop)
{
    ShowProgress(in, QStringLiteral("Collecting Part III data ..."));
    static const db::TableLayout transfer = data::IRS1095C2Layout();
    static const std::vector<CopyColumn> columns = MapColumns(transfer, ContinuationSource);
    return CopyForms(in, transfer, columns, QStringLiteral("1095C2"), ContinuationRules(),
                     [&](const RecipientKey* one) { return ContinuationSelection(in, one, QStringLiteral("1095C")); }, stop);
}

bool ConvertIRS1095CChecks(QString& error)
{
    static const QString sql = ConvertChecksSql(data::IRS1095CLayout());
    return Step(sql, {}, QStringLiteral("Update TRUE/FALSE info"), error);
}

bool ConvertIRS1095C2Checks(QString& error)
{
    static const QString sql = ConvertChecksSql(data::IRS1095C2Layout());
    return Step(sql, {}, QStringLiteral("Update TRUE/FALSE info"), error);
}

bool PrepareIRS1095CData(QString& error, const std::function<void(const QString&)>& showMessage)
{
    if (showMessage)
        showMessage(QStringLiteral("Updating Company's info..."));
    // The copy gives finished rows; this pass finishes any row that is not, and passes over the rest.
    const QString phone = Phone(QStringLiteral("pphone"));
    if (!Step(QStringLiteral("UPDATE IRS_1095C SET FormType = '1095-C', pphone = %1 "
                             "WHERE FormType IS NOT '1095-C' OR pphone IS NULL OR pphone <> %1").arg(phone),
              {}, QStringLiteral("Update Company Info"), error))
        return false;
    if (showMessage)
        showMessage(QStringLiteral("Preparing tax data ..."));
    return ConvertIRS1095CChecks(error) && ConvertIRS1095C2Checks(error);
}
