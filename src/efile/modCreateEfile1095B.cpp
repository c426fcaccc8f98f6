// The 1095-B side of the e-file copy.
#include "efile/modCreateEfile1095B.h"
#include "data/TextRoutines.h"
#include "data/TransferTables.h"
#include "efile/TransferSql.h"
#include "employees/EmployeeRules.h"

using namespace efile;

namespace {

QString Keys(const QString& column)
{
    // Qualified: the employee row joined beside the form has a PERSID too.
    if (column == QLatin1String("PersID"))
        return QStringLiteral("a.PERSID");
    if (column == QLatin1String("COMPFEDID"))
        return QStringLiteral("COMPFEDID");
    if (column == QLatin1String("IDClient"))
        return QStringLiteral("CAST(ID_CLIENT AS INTEGER)");
    return QString();
}

// Opening parentheses go and ") " becomes a dash: "(555) 123-4567" gives "555-123-4567", while
// "(555)123-4567" gives "555)123-4567"; a Null becomes empty text.
QString Phone(const QString& expression)
{
    return QStringLiteral("replace(replace(coalesce(%1, ''), '(', ''), ') ', '-')").arg(expression);
}

// The issuer's telephone as the copy takes it: the company's where the form names the issuer's EIN.
QString IssuerPhone()
{
    return QStringLiteral("CASE WHEN a.FEDERALID <> '' THEN %1 ELSE a.P_PHONE END").arg(CompanyValue("TELEPHONE", "a.P_PHONE"));
}

QString PageOneSource(const QString& column)
{
    // Part III of the form (the issuer) is the filing company; Part II the employer.
    static const QHash<QString, QString> fixed = {
        {"ifin", "coalesce(a.FEDERALID, '')"}, {"iname1", "P_NAME"},
        // The issuer's street and the employee's keep both street lines joined; the transfer has a
        // column for each line.
        {"iaddress1", CompanyStreetLine(1, "a.P_ADDRLN1", "a.P_ADDRLN2")},
        {"iaddress2", CompanyStreetLine(2, "a.P_ADDRLN1", "a.P_ADDRLN2")},
        {"icity", "P_CITY"}, {"istate", "P_STATE"}, {"izip", "P_POSTALCODE"}, // The company's telephone where the form names the issuer's EIN; a form without it keeps its own.
        {"iphone", Phone(IssuerPhone())},
        {"iphoneExt", Literal("")}, {"icountry", CompanyValue("COUNTRYCODE", Literal("US"))}, {"rfin", "R_SSN"},
        {"rname1", "R_FNAME || ' ' || R_MNAME"}, {"rname2", "R_LNAME || ' ' || R_SUFFIX"}, {"rdob", "R_DOB"},
        {"raddress1", PersonStreetLine(1, "a.R_ADDR", Literal(""))},
        {"raddress2", PersonStreetLine(2, "a.R_ADDR", Literal(""))}, {"rcity", "R_CITY"}, {"rstate", "R_STATE"},
        {"rzip", "R_POSTALCODE"}, {"rcountry", PersonValue("COUNTRYCODE", Literal("US"))}, {"PolicyOrigin", "POLICY_ORIGIN"},
        {"SHOPMarketplace", Literal("")}, {"pname", "EMPLOYERNAME"}, {"pfin", "EMPLOYER_EIN"},
        // Part II's street as one line, or the company's own two lines where it is them (an import
        // fills Part II from the company under code A).
        {"paddress1", CompanyStreetLine(1, "a.EMPLOYER_ADDRESS", Literal(""))},
        {"paddress2", CompanyStreetLine(2, "a.EMPLOYER_ADDRESS", Literal(""))}, {"pcity", "EMPLOYER_CITY"},
        {"pstate", "EMPLOYER_STATE"}, // No employer country without the employer's EIN.
        {"pcountry", "CASE WHEN a.EMPLOYER_EIN = '' THEN '' ELSE 'US' END"}, {"pzip", "EMPLOYER_POSTAL"}};
    if (column == QLatin1String("FormType"))
        return Literal("1095-B");
    if (fixed.contains(column))
        return fixed.value(column);
    const QString key = Keys(column);
    if (!key.isNull())
        return key;
    const QString covered = CoveredSource(column, QStringLiteral("PART4_"), 22);
    return covered.isNull() ? QStringLiteral("") : covered;
}

QString ContinuationSource(const QString& column)
{
    const QString key = Keys(column);
    if (!key.isNull())
        return key;
    const QString covered = CoveredSource(column, QStringLiteral("PART4_"), 22);
    return covered.isNull() ? QStringLiteral("") : covered;
}

// Where each value judged on page 1 stands in the row the judge reads.
enum PageOneValue {
    kStreet, kCity, kState, kZip, kCountry, kEmployerState, kEmployerZip, kIssuerState, kIssuerZip, kCompanyCountry,
    kEmployerEin, kPhone, kSsn, kBirthDate, kFirstName, kMiddleName, kLastName, kSuffix, kIssuerEin, kFormPhone, kFirstCovered
};

// Page 1 is held to the rules the 1095-B save stores it by, every value read by its kind's reader
// as the copy sends it (ValueRules): the policy holder's address, the employer's EIN (Box 11), the
// state and ZIP code of the employer (Part II) and of the issuer (Part III, a filer in the United
// States) where given, the issuer's EIN and telephone, the holder's SSN, date of birth and names, and
// covered individuals 1 to 6.
const FormRules& Rules()
{
    static const FormRules rules{
        QStringList{QStringLiteral("a.R_ADDR"), QStringLiteral("a.R_CITY"), QStringLiteral("a.R_STATE"),
                    QStringLiteral("a.R_POSTALCODE"), RecipientCountry(), QStringLiteral("a.EMPLOYER_STATE"),
                    QStringLiteral("a.EMPLOYER_POSTAL"), QStringLiteral("a.P_STATE"), QStringLiteral("a.P_POSTALCODE"),
                    CompanyCountry(), QStringLiteral("a.EMPLOYER_EIN"), IssuerPhone(), QStringLiteral("a.R_SSN"),
                    QStringLiteral("a.R_DOB"), QStringLiteral("a.R_FNAME"), QStringLiteral("a.R_MNAME"), QStringLiteral("a.R_LNAME"),
                    QStringLiteral("a.R_SUFFIX"), QStringLiteral("coalesce(a.FEDERALID, '')"), QStringLiteral("a.P_PHONE")}
            + CoveredExpressions(QStringLiteral("PART4_"), 23, 28),
        [](const QStringList& v, SentValues& sent) -> std::optional<Refusal> {
            const CountryReading holderCountry = StoredCountry(v[kCountry]);
            const UsStateAndZip holderAt = TerritoryStateAndZip(holderCountry, v[kState], v[kZip]);
            if (auto holder = AddressRefusal(QStringLiteral("policy holder"), v[kStreet], v[kCity], holderAt.state, holderAt.zip,
                                             v[kCountry], sent))
                return holder;
            SendTerritoryAsUnitedStates(holderCountry, holderAt, QStringLiteral("rstate"), QStringLiteral("rzip"),
                                        QStringLiteral("rcountry"), sent);
            if (auto ein = ReadStored(ValueKind::Ein, QStringLiteral("EMPLOYER_EIN"), v[kEmployerEin],
                                      QStringLiteral("the employer's EIN"), false, sent, QStringLiteral("pfin")))
                return ein;
            if (auto employer = GivenStateZipRefusal(QStringLiteral("employer"), QStringLiteral("EMPLOYER_STATE"), v[kEmployerState],
                                                     QStringLiteral("EMPLOYER_POSTAL"), v[kEmployerZip], sent,
                                                     QStringLiteral("pstate"), QStringLiteral("pzip")))
                return employer;
            CountryReading filerCountry;
            if (auto country = CountryRefusal(QStringLiteral("issuer"), v[kCompanyCountry], sent, QStringLiteral("icountry"), filerCountry))
                return country;
            const UsStateAndZip issuerAt = TerritoryStateAndZip(filerCountry, v[kIssuerState], v[kIssuerZip]);
            if (auto issuer = filerCountry.abroad()
                                  ? ForeignAddressRefusal(QStringLiteral("issuer"), QStringLiteral("P_STATE"), v[kIssuerState],
                                                          v[kIssuerZip], filerCountry, sent, QStringLiteral("istate"),
                                                          QStringLiteral("izip"))
                                  : GivenStateZipRefusal(QStringLiteral("issuer"), QStringLiteral("P_STATE"), issuerAt.state,
                                                         QStringLiteral("P_POSTALCODE"), issuerAt.zip, sent,
                                                         QStringLiteral("istate"), QStringLiteral("izip")))
                return issuer;
            SendTerritoryAsUnitedStates(filerCountry, issuerAt, QStringLiteral("istate"), QStringLiteral("izip"),
                                        QStringLiteral("icountry"), sent);
            // An issuer's EIN that holds nothing printed (marks of the writing direction alone, as an
            // older version stored what was pasted) is none, as an empty one: it goes empty, and the
            // form keeps its own telephone, as a form without the issuer's EIN does.
            if (!v[kIssuerEin].isEmpty() && ReadValue(ValueKind::Ein, v[kIssuerEin]).none) {
                QString own;
                if (auto phone = ReadStored(ValueKind::Phone, QStringLiteral("P_PHONE"), v[kFormPhone],
                                            QStringLiteral("the issuer's telephone number"), false, sent, QString(), &own))
                    return phone;
                sent.emplace_back(QStringLiteral("iphone"), SentPhone(own));
            } else if (auto phone = ReadStored(ValueKind::Phone, QStringLiteral("TELEPHONE"), v[kPhone],
                                               QStringLiteral("the issuer's telephone number"), false, sent, QStringLiteral("iphone"))) {
                return phone;
            }
            if (!IsAppliedFor(v[kSsn]))
                if (auto ssn = ReadStored(ValueKind::Ssn, QStringLiteral("R_SSN"), v[kSsn], QStringLiteral("the policy holder's SSN"),
                                      false, sent, QStringLiteral("rfin")))
                return ssn;
            if (auto dob = ReadStored(ValueKind::BirthDate, QStringLiteral("R_DOB"), v[kBirthDate],
                                      QStringLiteral("the policy holder's date of birth"), false, sent, QStringLiteral("rdob")))
                return dob;
            const struct {
                int at;
                const char* column;
                const char* words;
                ValueKind kind;
            } names[] = {{kFirstName, "R_FNAME", "the policy holder's first name", ValueKind::Name},
                         {kMiddleName, "R_MNAME", "the policy holder's middle initial", ValueKind::Name},
                         {kLastName, "R_LNAME", "the policy holder's last name", ValueKind::Name},
                         {kSuffix, "R_SUFFIX", "the policy holder's suffix", ValueKind::Suffix}};
            QString suffix;
            for (const auto& n : names)
                if (auto name = ReadStored(n.kind, QLatin1String(n.column), v[n.at], QLatin1String(n.words), false, sent,
                                           QString(), n.kind == ValueKind::Suffix ? &suffix : nullptr))
                    return name;
            // The suffix goes as its reader lays it out ("Jr." as "Jr"), after the last name.
            if (suffix != v[kSuffix])
                sent.emplace_back(QStringLiteral("rname2"), v[kLastName] + QLatin1Char(' ') + suffix);
            return CoveredRefusal(v, kFirstCovered, QStringLiteral("PART4_"), 23, 28, 22, sent);
        }};
    return rules;
}

// The continuation page: covered individuals 7 to 18, as page 1's.
const FormRules& ContinuationRules()
{
    static const FormRules rules{CoveredExpressions(QStringLiteral("PART4_"), 29, 40),
                                 [](const QStringList& v, SentValues& sent) {
                                     return CoveredRefusal(v, 0, QStringLiteral("PART4_"), 29, 40, 22, sent);
                                 }};
    return rules;
}

} // namespace

bool CreateIRS1095BRecord(const IRSRecordInput& in, CopyStop& stop)
{
    ShowProgress(in, QStringLiteral("Collecting 1095-B data ..."));
    static const db::TableLayout transfer = data::IRS1095BLayout();
    static const std::vector<CopyColumn> columns = MapColumns(transfer, PageOneSource);
    if (!CopyForms(in, transfer, columns, QStringLiteral("1095B"), Rules(),
                   [&](const RecipientKey* one) { return PageOneSelection(in, one); }, stop))
        return false;
    // The company's telephone and the countries came with the copy.
    ShowProgress(in, QStringLiteral("Updating company's info..."));
    return true;
}

bool CreateIRS1095B2Record(const IRSRecordInput& in, CopyStop& stop)
{
    ShowProgress(in, QStringLiteral("Collecting Part IV data ..."));
    static const db::TableLayout transfer = data::IRS1095B2Layout();
    static const std::vector<CopyColumn> columns = MapColumns(transfer, ContinuationSource);
    return CopyForms(in, transfer, columns, QStringLiteral("1095B2"), ContinuationRules(),
                     [&](const RecipientKey* one) { return ContinuationSelection(in, one, QStringLiteral("1095B")); }, stop);
}

bool ConvertIRS1095BChecks(QString& error)
{
    static const QString sql = ConvertChecksSql(data::IRS1095BLayout());
    return Step(sql, {}, QStringLiteral("Update TRUE/FALSE info"), error);
}

bool ConvertIRS1095B2Checks(QString& error)
{
    static const QString sql = ConvertChecksSql(data::IRS1095B2Layout());
    return Step(sql, {}, QStringLiteral("Update TRUE/FALSE info"), error);
}

bool PrepareIRS1095BData(QString& error, const std::function<void(const QString&)>& showMessage)
{
    if (showMessage)
        showMessage(QStringLiteral("Updating Company's info..."));
    // The copy gives finished rows; this pass finishes any row that is not, and passes over the rest.
    const QString phone = Phone(QStringLiteral("iphone"));
    if (!Step(QStringLiteral("UPDATE IRS_1095B SET FormType = '1095-B', iphone = %1 "
                             "WHERE FormType IS NOT '1095-B' OR iphone IS NULL OR iphone <> %1").arg(phone),
              {}, QStringLiteral("Update Company Info"), error)
        || !Step(QStringLiteral("UPDATE IRS_1095B SET ifin = '' WHERE ifin IS NULL"), {}, QStringLiteral("Update Record"), error)
        || !Step(QStringLiteral("UPDATE IRS_1095B SET pcountry = '' WHERE pfin = '' AND pcountry IS NOT ''"), {},
                 QStringLiteral("Update Record"), error))
        return false;
    if (showMessage)
        showMessage(QStringLiteral("Preparing tax data ..."));
    return ConvertIRS1095BChecks(error) && ConvertIRS1095B2Checks(error);
}
