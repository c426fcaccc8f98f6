// The 1095-C side of the e-file copy.
#include "efile/modCreateEfile1095C.h"
#include "data/Conversions.h"
#include "data/TransferTables.h"
#include "data/FormCodes.h"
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

// The plan start month with two digits, as its rule keeps it ("7" stored by an older save goes as
// "07"); the judge has refused any other text.
const QString kPlanStartMonthSent = QStringLiteral(
    "CASE WHEN trim(coalesce(a.MONTH_START, '')) = '' THEN '' ELSE printf('%02d', CAST(trim(a.MONTH_START) AS INTEGER)) END");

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
        {"rcountry", PersonValue("COUNTRYCODE", Literal("US"))}, {"planStartMonth", kPlanStartMonthSent},
        {"EmployerProvidedSelfInsured", "PART3_COVERAGE"}, {"PersID", "PERSID"}, {"COMPFEDID", "COMPFEDID"},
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
    if (column == QLatin1String("PersID"))
        return QStringLiteral("PERSID");
    if (column == QLatin1String("COMPFEDID"))
        return QStringLiteral("COMPFEDID");
    if (column == QLatin1String("IDClient"))
        return QStringLiteral("CAST(ID_CLIENT AS INTEGER)");
    const QString covered = CoveredSource(column, QStringLiteral("PART3_"), 16);
    return covered.isNull() ? QStringLiteral("") : covered;
}

// The employee's address, the employer's state and ZIP code where given (a company in the United
// States; the company screen requires them), the plan start month, then the codes of lines 14 and
// 16 and the line 15 amounts (All 12 months, then January to December), each by the rule its box
// and the save store it by.
const FormRules& Rules()
{
    struct Column {
        const char* part;
        const char* words;
    };
    static const Column columns[] = {{"ALL", "All 12 Months"}, {"JAN", "January"},   {"FEB", "February"}, {"MAR", "March"},
                                     {"APR", "April"},         {"MAY", "May"},       {"JUNE", "June"},    {"JULY", "July"},
                                     {"AUG", "August"},        {"SEPT", "September"}, {"OCT", "October"},  {"NOV", "November"},
                                     {"DEC", "December"}};
    constexpr int kFirstCode = 9;
    static const FormRules rules = [] {
        FormRules r;
        r.expressions = QStringList{QStringLiteral("a.R_ADDR"),  QStringLiteral("a.R_CITY"),      QStringLiteral("a.R_STATE"),
                                    QStringLiteral("a.R_POSTALCODE"), RecipientCountry(),     QStringLiteral("a.P_STATE"),
                                    QStringLiteral("a.P_POSTALCODE"), CompanyCountry(),       QStringLiteral("a.MONTH_START")};
        for (const char* stem : {"CODE_14_", "CODE_16_", "AMT_15_"})
            for (const Column& c : columns)
                r.expressions << QStringLiteral("a.") + QLatin1String(stem) + QLatin1String(c.part);
        r.judge = [](const QStringList& v) -> std::optional<Refusal> {
            if (auto address = AddressRefusal(QStringLiteral("employee"), v[0], v[1], v[2], v[3], v[4]))
                return address;
            if (employee_rules::IsUnitedStates(v[7]))
                if (auto employer = GivenStateZipRefusal(QStringLiteral("employer"), QStringLiteral("P_STATE"), v[5],
                                                         QStringLiteral("P_POSTALCODE"), v[6]))
                    return employer;
            if (!ReadPlanStartMonth(v[8]).valid)
                return Refusal{QStringLiteral("MONTH_START"), v[8],
                               QStringLiteral("the plan start month is not a month from 00 to 12")};
            const auto column = [](const char* stem, int i) { return QLatin1String(stem) + QLatin1String(columns[i].part); };
            for (int i = 0; i < 13; ++i) {
                const QString& code14 = v[kFirstCode + i];
                const QString& code16 = v[kFirstCode + 13 + i];
                const QString words = QLatin1String(columns[i].words);
                if (!IsOfferOfCoverageCode(code14))
                    return Refusal{column("CODE_14_", i), code14,
                                   QStringLiteral("the code of line 14 for %1 is not an offer of coverage code").arg(words)};
                if (!IsSafeHarborCode(code16))
                    return Refusal{column("CODE_16_", i), code16,
                                   QStringLiteral("the code of line 16 for %1 is not a safe harbor code").arg(words)};
            }
            for (int i = 0; i < 13; ++i) {
                const QString& amount = v[kFirstCode + 26 + i];
                if (amount.isEmpty())
                    continue;
                const QString line = QStringLiteral("the amount of line 15 for ") + QLatin1String(columns[i].words);
                const Line15Amount read = ReadLine15Amount(amount);
                if (read.negative)
                    return Refusal{column("AMT_15_", i), amount, line + QStringLiteral(" is less than zero")};
                if (read.tooLarge)
                    return Refusal{column("AMT_15_", i), amount, line + QStringLiteral(" is more than 9,999.99")};
                if (!IsNumeric(amount))
                    return Refusal{column("AMT_15_", i), amount, line + QStringLiteral(" is not an amount")};
            }
            return std::nullopt;
        };
        return r;
    }();
    return rules;
}

} // namespace

bool CreateIRS1095CRecord(const IRSRecordInput& in, CopyStop& stop)
{
    ShowProgress(in, QStringLiteral("Collecting 1095-C data ..."));
    static const db::TableLayout transfer = data::IRS1095CLayout();
    static const std::vector<CopyColumn> columns = MapColumns(transfer, PageOneSource);
    if (!FindRefused(in, QStringLiteral("1095C"), Rules(), stop))
        return false;
    if (!CopyEligiblePageOnes(in, transfer, columns, QStringLiteral("1095C"), stop))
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
    return CopyEligibleContinuations(in, transfer, columns, QStringLiteral("1095C"), QStringLiteral("1095C2"), stop);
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
