// One rule for each value on every import route: a line 15 amount past what its box takes or below
// zero, the plan start month, the line 16 codes, a state the program does not know, a ZIP code that
// is not 5 or 9 digits (the recipient's and the 1095-B employer's), a missing street, a date of
// birth with a time of day after it, a telephone number that is not ten digits. Each value runs
// through the 1095-C and 1095-B imports on the workbook route and the text route, and the address
// values through the employee list, and is either stored as the screens store it or listed with
// its reason, its record never stored changed.
#include "ImportScreenFixture.h"
#include "data/TextRoutines.h"
#include "employees/EmployeeRules.h"
#include "support/ValueCases.h"

using namespace import_screen_test;

namespace {

using Fields = std::map<QString, QString>;

enum class Route { Workbook1095C, Text1095C, Workbook1095B, Text1095B, EmployeeList };

const char* RouteName(Route r)
{
    switch (r) {
    case Route::Workbook1095C: return "Workbook1095C";
    case Route::Text1095C: return "Text1095C";
    case Route::Workbook1095B: return "Workbook1095B";
    case Route::Text1095B: return "Text1095B";
    case Route::EmployeeList: return "EmployeeList";
    }
    return "";
}

bool FormB(Route r) { return r == Route::Workbook1095B || r == Route::Text1095B; }
bool Text(Route r) { return r == Route::Text1095C || r == Route::Text1095B; }

const QString kNoStreet = QStringLiteral("Please complete employee's address.");
const QString kBadState = QStringLiteral("Please select a proper state.");
const QString kBadZip = QStringLiteral("Please complete employee's ZIP code.");

// A value and the routes it runs through: stored (the columns a query reads back) or listed with
// these reasons (the error list's NOTES).
struct ValueCase {
    std::string name;
    std::vector<Route> routes;
    Fields change;      // in the form template's columns (R_STATE ...); the employee list maps them
    QString stored;     // R_ADDR|R_STATE|R_POSTALCODE|value (see Stored); empty: listed
    QString listed;     // the reasons, ';' between them; kAnyReason: listed, whatever the route's words
    QString value = {}; // the form's column (or expression) whose stored value ends stored; by default
                        // the case's amount or date of birth
};

const QString kAnyReason = QStringLiteral("*");

const std::vector<Route> kForms = {Route::Workbook1095C, Route::Text1095C, Route::Workbook1095B, Route::Text1095B};
const std::vector<Route> kAddressRoutes = {Route::Workbook1095C, Route::Text1095C, Route::Workbook1095B, Route::Text1095B,
                                           Route::EmployeeList};
const std::vector<Route> k1095C = {Route::Workbook1095C, Route::Text1095C};
const std::vector<Route> k1095B = {Route::Workbook1095B, Route::Text1095B};

// A 1095-B whose Part II names the employer in full (code A), changed by the case.
const Fields kEmployer = {{"POLICY_ORIGIN", "A"},       {"EMPLOYERNAME", "Their Employer"}, {"EMPLOYER_EIN", "20-7654321"},
                          {"EMPLOYER_ADDR", "2 Side St"}, {"EMPLOYER_CITY", "Troy"},        {"EMPLOYER_STATE", "ny"},
                          {"EMPLOYER_POSTAL", "2180"}};
Fields Employer(const Fields& change)
{
    Fields f = kEmployer;
    for (const auto& [k, v] : change)
        f[k] = v;
    return f;
}

std::vector<ValueCase> Cases()
{
    return {
        // ---- names of a tax form's employee: what the employee screen takes ----
        {"NameWithSymbolsTheImportDrops", kForms, {{"R_LNAME", "O'Lee#"}}, "1 Oak Rd|IL|62701|", ""},
        {"NameWithAnAmpersand", kForms, {{"R_LNAME", "Lee & Co"}}, "", employee_rules::kNameCharactersRefused},
        {"NameWithASlash", kForms, {{"R_FNAME", "Ann/Bo"}}, "", employee_rules::kNameCharactersRefused},
        // ---- line 15 amounts: the box's limit, 9,999.99 ----
        {"AmountAtTheLimit", k1095C, {{"CODE_14_ALL", "1B"}, {"AMT_15_ALL", "$9,999.99"}}, "1 Oak Rd|IL|62701|9999.99", ""},
        {"AmountPastTheLimit", k1095C, {{"CODE_14_ALL", "1B"}, {"AMT_15_ALL", "123450"}}, "",
         "Amount in Part II, Box 15 for All 12 Month is more than 9,999.99"},
        {"MonthAmountPastTheLimit", k1095C, {{"CODE_14_ALL", ""}, {"CODE_14_MAR", "1C"}, {"AMT_15_MAR", "10,000"}}, "",
         "Amount in Part II, Box 15 for March is more than 9,999.99"},
        {"AmountWithADecimalComma", k1095C, {{"CODE_14_ALL", "1B"}, {"AMT_15_ALL", "1 234,50"}}, "",
         "Amount in Part II, Box 15 for All 12 Month is not a number"},
        // ---- state: a code of the States table ----
        {"StateInSmallLetters", kAddressRoutes, {{"R_STATE", "oh"}}, "1 Oak Rd|OH|62701|", ""},
        {"StateSpelledOut", kForms, {{"R_STATE", "Ohio"}}, "", kBadState},
        {"StateUnknown", kAddressRoutes, {{"R_STATE", "ZZ"}}, "", kBadState},
        {"CanadianAddress", kAddressRoutes, {{"R_STATE", "ON"}, {"R_POSTALCODE", "M5V 2T6"}}, "", kBadState + ";" + kBadZip},
        // ---- ZIP code: 5 or 9 digits; four digits lost their leading zero in a number cell ----
        {"ZipOfFourDigits", kAddressRoutes, {{"R_POSTALCODE", "2134"}}, "1 Oak Rd|IL|02134|", ""},
        {"ZipOfNineDigits", kAddressRoutes, {{"R_POSTALCODE", "62701-1234"}}, "1 Oak Rd|IL|62701-1234|", ""},
        {"ZipOfSixDigits", kAddressRoutes, {{"R_POSTALCODE", "627011"}}, "", kBadZip},
        {"ZipOfThreeDigits", kAddressRoutes, {{"R_POSTALCODE", "627"}}, "", kBadZip},
        // ---- street ----
        {"NoStreet", kAddressRoutes, {{"R_ADDR", ""}}, "", kNoStreet},
        {"StreetOfBlanks", kAddressRoutes, {{"R_ADDR", "   "}}, "", kNoStreet},
        {"TheTestersPolicyHolder", k1095B, {{"R_STATE", "ZZ"}, {"R_ADDR", ""}, {"R_POSTALCODE", "4321"}}, "", kNoStreet + ";" + kBadState},
        // ---- telephone (the employee list): ten digits, laid out as the phone box lays them out; one
        //      refused is listed with the reader's reason (as much as the list's note holds) ----
        {"PhoneOfTenDigits", {Route::EmployeeList}, {{"PHONE", "518.555.0100"}}, "1 Oak Rd|IL|62701|(518) 555-0100", ""},
        {"PhoneOfSevenDigits", {Route::EmployeeList}, {{"PHONE", "555-0100"}}, "",
         "\"555-0100\" has 7 digits: a telephone number has ten digits, the area code f"},
        {"PhoneWithTheCountryCode", {Route::EmployeeList}, {{"PHONE", "1-518-555-0100"}}, "1 Oak Rd|IL|62701|(518) 555-0100", ""},
        {"PhoneWithAnExtension", {Route::EmployeeList}, {{"PHONE", "6145550100 x123"}}, "",
         "\"6145550100 x123\" holds the extension \"x123\": ten digits alone are stored, "},
        // ---- a street is one line the e-file sends, at most 40 characters: the commit copies it
        //      into the employee's first line, so no form of it is stored longer ----
        {"StreetOfFortyCharacters", kAddressRoutes, {{"R_ADDR", "4100 North Meadowbrook Industrial Pkwy A"}},
         "4100 North Meadowbrook Industrial Pkwy A|IL|62701|", ""},
        {"StreetOfFortyFourCharacters", kForms, {{"R_ADDR", "1234 North Meadowbrook Industrial Park Way #"}}, "",
         "The street line is 44 characters long; the e-file takes at most 40"},
        {"EmployerStreetOfFortyFourCharacters", k1095B, Employer({{"EMPLOYER_ADDR", "1234 North Meadowbrook Industrial Park Way #"}}),
         "", "The street line is 44 characters long; the e-file takes at most 40"},
        {"EmployerStreetOfFortyCharacters", k1095B, Employer({{"EMPLOYER_ADDR", "4100 North Meadowbrook Industrial Pkwy A"}}),
         "1 Oak Rd|IL|62701|4100 North Meadowbrook Industrial Pkwy A", "", "EMPLOYER_ADDRESS"},
        // ---- a street keeps what is written, "#" included, on every route ----
        {"StreetWithANumberSign", kAddressRoutes, {{"R_ADDR", "12 Main St #4"}}, "12 Main St #4|IL|62701|", ""},
        {"PhoneOfElevenDigits", {Route::EmployeeList}, {{"PHONE", "2-518-555-0100"}}, "",
         "\"2-518-555-0100\" has 11 digits: a telephone number has ten digits, the area"},
        // ---- dates of birth: a date alone ----
        {"HolderBirthDate", k1095B, {{"R_SSN", ""}, {"R_DOB", "1/15/2004"}}, "1 Oak Rd|IL|62701|01/15/2004", ""},
        // kept beside the SSN, as the 1095-B screen stores both
        {"HolderBirthDateBesideAnSsn", k1095B, {{"R_DOB", "1/2/1980"}}, "1 Oak Rd|IL|62701|01/02/1980", ""},
        {"HolderBirthDateWithATime", k1095B, {{"R_SSN", ""}, {"R_DOB", "1/15/2004 18:00"}}, "",
         "The R_DOB holds the time 18:00 after its date"},
        {"CoveredBirthDateWithATime", k1095C,
         {{"PART3_COVERAGE", "T"}, {"PART3_17A", "Kid Lee"}, {"PART3_17C", "1/15/2004 6:00 PM"}, {"PART3_17D", "T"}}, "",
         "The PART3_17C holds the time 6:00 PM after its date"},
        // ---- a covered individual's SSN: one the IRS issues, as the screen's box takes it ----
        {"CoveredSsnNeverIssued", k1095C, {{"PART3_COVERAGE", "T"}, {"PART3_17A", "Kid Lee"}, {"PART3_17B", "666-12-3456"}, {"PART3_17D", "T"}},
         "", "Line 17 Covered SSN is invalid"},
        {"CoveredBirthDateWithATime1095B", k1095B,
         {{"PART4_23A", "Kid Lee"}, {"PART4_23C", "01/15/2004 00:00:00"}, {"PART4_23D", "T"}}, "",
         "The PART4_23C holds the time 00:00:00 after its date"},
        // ---- line 15: no share of a premium is below zero, as the amount box says ----
        {"NegativeAmount", k1095C, {{"CODE_14_ALL", "1B"}, {"AMT_15_ALL", "-5"}}, "",
         "Amount in Part II, Box 15 for All 12 Month is less than zero"},
        {"NegativeMonthAmount", k1095C, {{"CODE_14_ALL", ""}, {"CODE_14_MAY", "1D"}, {"AMT_15_MAY", "-$1,000.00"}}, "",
         "Amount in Part II, Box 15 for May is less than zero"},
        // ---- the plan start month: 00 (no plan offered) to 12, kept with two digits ----
        {"PlanStartMonthZero", k1095C, {{"MONTH_START", "0"}}, "1 Oak Rd|IL|62701|00", "", "MONTH_START"},
        {"PlanStartMonthOfOneDigit", k1095C, {{"MONTH_START", "7"}}, "1 Oak Rd|IL|62701|07", "", "MONTH_START"},
        {"PlanStartMonthThirteen", k1095C, {{"MONTH_START", "13"}}, "", "The MONTH START is invalid"},
        // ---- line 16: a code of its list, for All 12 months or by month, not both ----
        {"SafeHarborCodeOfLine14", k1095C, {{"CODE_16_ALL", "1A"}}, "", "The Code 16 is invalid"},
        {"SafeHarborForAllAndAMonth", k1095C, {{"CODE_16_ALL", "2A"}, {"CODE_16_MAR", "2B"}}, "",
         "Box 16 code is required in either All 12 months or in individual month"},
        {"SafeHarborInSmallLetters", k1095C, {{"CODE_16_ALL", "2c"}}, "1 Oak Rd|IL|62701|2C", "", "CODE_16_ALL"},
        // ---- the 1095-B employer (Part II): a state and ZIP code given are judged as every address ----
        {"EmployerWhole", k1095B, kEmployer, "1 Oak Rd|IL|62701|NY 02180", "", "EMPLOYER_STATE || ' ' || EMPLOYER_POSTAL"},
        {"EmployerStateUnknown", k1095B, Employer({{"EMPLOYER_STATE", "ZZ"}}), "", "Please enter a valid state in Part II, Box 14."},
        {"EmployerProvince", k1095B, Employer({{"POLICY_ORIGIN", "B"}, {"EMPLOYER_STATE", "Ontario"}, {"EMPLOYER_POSTAL", ""}}), "",
         "Please enter a valid state in Part II, Box 14."},
        {"EmployerZipOfSixDigits", k1095B, Employer({{"EMPLOYER_POSTAL", "627011"}}), "",
         "Please enter a valid ZIP code in Part II, Box 15."},
        {"EmployerEinOfAPrefixNotGiven", k1095B, Employer({{"EMPLOYER_EIN", "07-1234567"}}), "",
         "Please enter a valid EIN in Part II, Box 11."},
        {"EmployerEinOfEightDigits", k1095B, Employer({{"EMPLOYER_EIN", "20765432"}}), "", "Please enter a valid EIN in Part II, Box 11."},
        {"EmployerNamedAloneUnderCodeA", k1095B, {{"POLICY_ORIGIN", "A"}, {"EMPLOYERNAME", "Their Employer"}}, "",
         "Code A on line 8 requires Part II: Employer Sponsored Coverage"},
        // ---- telephone: digits and the marks a number is written with, nothing else ----
        {"PhoneWithWords", {Route::EmployeeList}, {{"PHONE", "Tel 5185550100"}}, "",
         "\"Tel 5185550100\" holds \"Tel\" beside the number: a telephone number is writt"},
    };
}

// The shared list of good and bad values (ValueCases.h), each on the routes that take its kind: a
// value read without doubt is stored laid out, one refused is listed (in the route's words).
std::vector<ValueCase> SharedCases()
{
    struct Place {
        ValueKind kind;
        const char* column;
        std::vector<Route> routes;
        QString value;          // the stored column read back ('' for the address kinds)
        Fields besides = {};
    };
    const std::vector<Place> places = {
        {ValueKind::State, "R_STATE", kForms, ""},
        {ValueKind::Zip, "R_POSTALCODE", kForms, ""},
        {ValueKind::Street, "R_ADDR", kForms, ""},
        {ValueKind::StreetLine, "R_ADDR", kForms, ""},
        {ValueKind::Phone, "PHONE", {Route::EmployeeList}, ""},
        {ValueKind::BirthDate, "R_DOB", k1095B, "R_DOB", {{"R_SSN", ""}}},
        {ValueKind::PlanStartMonth, "MONTH_START", k1095C, "MONTH_START"},
        {ValueKind::Line16Code, "CODE_16_ALL", k1095C, "CODE_16_ALL"},
        {ValueKind::Name, "R_LNAME", kForms, "R_LNAME"},
        {ValueKind::City, "R_CITY", kForms, "R_CITY"},
    };
    std::vector<ValueCase> out;
    int n = 0;
    for (const Place& p : places)
        for (const value_cases::ReadCase& rc : value_cases::CasesOf(p.kind)) {
            ++n;
            // A required value left out has its own cases above; a file's cell never holds a
            // control character (a tab is a separator of the text route), which is listed as such.
            if ((rc.stored.isEmpty() && p.value.isEmpty()) || rc.text.contains(QLatin1Char('\t')))
                continue;
            // A recipient's last name and city are required; their absence has cases of its own.
            if (rc.stored.isEmpty() && (p.kind == ValueKind::Name || p.kind == ValueKind::City))
                continue;
            ValueCase c;
            c.name = QStringLiteral("Shared%1%2").arg(QString::fromLatin1(p.column).remove(QLatin1Char('_'))).arg(n).toStdString();
            c.routes = p.routes;
            c.change = p.besides;
            c.change[QString::fromLatin1(p.column)] = rc.text;
            c.value = p.value;
            if (rc.stored == value_cases::kRefused) {
                c.listed = kAnyReason;
            } else {
                QStringList stored = {"1 Oak Rd", "IL", "62701", ""};
                const int at = p.kind == ValueKind::State ? 1
                               : p.kind == ValueKind::Zip ? 2
                               : p.kind == ValueKind::Street || p.kind == ValueKind::StreetLine ? 0
                                                                                                : 3;
                // (an address or a name is stored with the database's double quote for an apostrophe)
                const bool quoted = at == 0 || p.kind == ValueKind::Name || p.kind == ValueKind::City;
                stored[at] = quoted ? ApostropheToQuote(rc.stored) : rc.stored;
                c.stored = stored.join(QLatin1Char('|'));
            }
            out.push_back(c);
        }
    return out;
}

struct Param {
    ValueCase c;
    Route route;
};

void PrintTo(const Param& p, std::ostream* os) { *os << p.c.name << " (" << RouteName(p.route) << ")"; }

std::vector<Param> Params()
{
    std::vector<Param> out;
    std::vector<ValueCase> all = Cases();
    for (const ValueCase& c : SharedCases())
        all.push_back(c);
    for (const ValueCase& c : all)
        for (Route r : c.routes)
            out.push_back({c, r});
    return out;
}

// The employee list's worksheet columns A to P, and where a form template's column goes in it.
const QStringList kListColumns = {"EE_SSN", "FIRSTNAME", "MIDDLENAME", "LASTNAME", "SUFFIX", "NAME2", "ADDRESS1", "ADDRESS2",
                                  "CITY", "STATE", "ZIP", "PROVINCE", "POSTALCODE", "COUNTRYCODE", "PHONE", "IDNUMBER"};
const std::map<QString, QString> kListColumnOf = {{"R_SSN", "EE_SSN"},   {"R_FNAME", "FIRSTNAME"}, {"R_LNAME", "LASTNAME"},
                                                  {"R_ADDR", "ADDRESS1"}, {"R_CITY", "CITY"},      {"R_STATE", "STATE"},
                                                  {"R_POSTALCODE", "ZIP"},   {"PHONE", "PHONE"}};

class ValueRules : public ImportScreen, public testing::WithParamInterface<Param> {
protected:
    // The record: a recipient the screens take, changed by the case.
    static Fields Record(const ValueCase& c, Route route)
    {
        Fields f = {{"R_FNAME", "Ann"},      {"R_LNAME", "Lee"},          {"R_SSN", "301-22-3333"},
                    {"R_ADDR", "1 Oak Rd"},  {"R_CITY", "Springfield"},   {"R_STATE", "IL"},
                    {"R_POSTALCODE", "62701"}};
        if (FormB(route))
            f["POLICY_ORIGIN"] = "B";
        else if (route != Route::EmployeeList)
            f["CODE_14_ALL"] = "1A";
        for (const auto& [k, v] : c.change)
            f[k] = v;
        return f;
    }

    QString FormFile(const Fields& record, Route route)
    {
        if (!Text(route))
            return Workbook1095C({record}, FormB(route));
        return WriteText(QStringLiteral("forms.csv"),
                         QuotedLine(FormB(route) ? import_staging::Columns1095B() : import_staging::Columns1095C(), record).toUtf8() + "\r\n");
    }

    QString ListFile(const Fields& record)
    {
        const QString path = folder->file(QStringLiteral("employees.xlsx"));
        wb::WorkbookWriter out(path);
        const int sheet = out.AddSheet(QStringLiteral("RecipientList"));
        out.WriteHeader(sheet, 1, kListColumns);
        for (const auto& [column, text] : record)
            out.WriteString(sheet, 2, int(kListColumns.indexOf(kListColumnOf.at(column))) + 1, text);
        EXPECT_TRUE(out.Close());
        return path;
    }

    // What the route stored of the recipient: street, state, ZIP and the case's own value.
    QString Stored(const ValueCase& c, Route route)
    {
        if (route == Route::EmployeeList)
            return Rows("SELECT ADDRESS1, STATE, ZIP, PHONE FROM PERSON WHERE COMPANYID = 7 AND SSN = '301-22-3333'");
        const QString table = FormB(route) ? QStringLiteral("[1095B]") : QStringLiteral("[1095C]");
        QString value = QStringLiteral("''");
        if (!c.value.isEmpty())
            value = c.value;
        else if (c.change.count("AMT_15_ALL"))
            value = QStringLiteral("AMT_15_ALL");
        else if (c.change.count("R_DOB"))
            value = QStringLiteral("R_DOB");
        return Rows(QStringLiteral("SELECT R_ADDR, R_STATE, R_POSTALCODE, %1 FROM %2 WHERE COMPFEDID = 7 AND R_FNAME = 'Ann'")
                        .arg(value, table));
    }
};

TEST_P(ValueRules, EachValueIsStoredByTheScreensRuleOrListedWithItsReason)
{
    const ValueCase& c = GetParam().c;
    const Route route = GetParam().route;
    const Fields record = Record(c, route);
    const bool listed = !c.listed.isEmpty();
    const QStringList before = StoredTables();

    if (route == Route::EmployeeList) {
        Choose(CompanyEntry(0), "Employees List", "1");
        dialogs.ExpectMessageBoxEx(testing_support::Containing("import a list of employees"), 1, "Import Data");
        dialogs.ExpectOpenFile(ListFile(record));
        if (listed)
            ExpectErrorsFound();
        Click(screen->cmdImport);
    } else {
        const QString form = FormB(route) ? QStringLiteral("1095-B") : QStringLiteral("1095-C");
        const QString path = FormFile(record, route);
        Choose(CompanyEntry(0), form, "1");
        if (Text(route))
            Click(screen->optASCII);
        dialogs.ExpectMessageBoxEx(testing_support::Containing("You are about to import a list of tax data of " + form), 1,
                                   "Import Data");
        dialogs.ExpectOpenFile(path);
        if (Text(route)) {
            dialogs.ExpectModal("FrmImportTextFile", [this, listed](ui::Form& f) {
                auto* w = static_cast<FrmImportTextFile*>(&f);
                ToFieldPage(w);
                Click(w->optDelimiter[2]);
                testing_support::Pick(w->cboQualifier, "\"");
                if (listed)
                    ExpectErrorsFound();
                Click(w->cmdFinish);
            });
        } else if (listed) {
            ExpectErrorsFound();
        }
        Click(screen->cmdImport);
    }
    dialogs.VerifyAndClear();

    // The reasons in any order.
    const auto sorted = [](const QString& reasons) {
        QStringList list = reasons.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        list.sort();
        return list;
    };
    if (c.listed == kAnyReason)
        EXPECT_FALSE(Rows("SELECT NOTES FROM TempPayeeErr WHERE CompanyID = 7").isEmpty());
    else
        EXPECT_EQ(sorted(Rows("SELECT NOTES FROM TempPayeeErr WHERE CompanyID = 7")), sorted(c.listed));
    if (listed) {
        // The record is never stored, changed or not: every stored table is as it was.
        EXPECT_EQ(StoredTables(), before);
    } else {
        EXPECT_EQ(Stored(c, route), c.stored);
    }
}

INSTANTIATE_TEST_SUITE_P(ValuesAndRoutes, ValueRules, testing::ValuesIn(Params()), [](const testing::TestParamInfo<Param>& info) {
    return info.param.c.name + "_" + RouteName(info.param.route);
});

} // namespace
