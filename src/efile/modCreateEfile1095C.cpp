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
        {"pphoneext", Literal("")}, {"rfin", "R_SSN"}, {"rname1", "coalesce(R_FNAME, '') || ' ' || coalesce(R_MNAME, '')"},
        {"rname2", "coalesce(R_LNAME, '') || ' ' || coalesce(R_SUFFIX, '')"}, {"remail", Literal("")},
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

} // namespace

bool CreateIRS1095CRecord(const IRSRecordInput& in, CopyStop& stop)
{
    ShowProgress(in, QStringLiteral("Collecting 1095-C data ..."));
    static const db::TableLayout transfer = data::IRS1095CLayout();
    static const std::vector<CopyColumn> columns = MapColumns(transfer, PageOneSource);
    if (!CopyForms(in, transfer, columns, QStringLiteral("1095C"), app::JudgeOf(app::JudgedForm::F1095C),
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
    return CopyForms(in, transfer, columns, QStringLiteral("1095C2"), app::JudgeOf(app::JudgedForm::F1095C2),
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
