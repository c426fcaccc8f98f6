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
        {"rname1", "coalesce(R_FNAME, '') || ' ' || coalesce(R_MNAME, '')"}, {"rname2", "coalesce(R_LNAME, '') || ' ' || coalesce(R_SUFFIX, '')"}, {"rdob", "R_DOB"},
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

} // namespace

bool CreateIRS1095BRecord(const IRSRecordInput& in, CopyStop& stop)
{
    ShowProgress(in, QStringLiteral("Collecting 1095-B data ..."));
    static const db::TableLayout transfer = data::IRS1095BLayout();
    static const std::vector<CopyColumn> columns = MapColumns(transfer, PageOneSource);
    if (!CopyForms(in, transfer, columns, QStringLiteral("1095B"), app::JudgeOf(app::JudgedForm::F1095B),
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
    return CopyForms(in, transfer, columns, QStringLiteral("1095B2"), app::JudgeOf(app::JudgedForm::F1095B2),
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
