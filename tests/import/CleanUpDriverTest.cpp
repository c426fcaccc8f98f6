// The clean-up drivers over staged rows: the rows they normalise, list and reject, the three
// counts, a corrected workbook imported again, rows without an SSN, a failure on the way, and the
// 1095-B employer and issuer columns by origin of the policy.
#include "CleanUpFixture.h"
#include "import/modCleanUp1095B.h"
#include "import/modCleanUp1095C.h"
#include "support/RunApart.h"
#include "support/ValueCases.h"

using namespace cleanup_test;
using import_staging::CleanUpResult;

namespace {

class CleanUpDriverTest : public CleanUpTest {
protected:
    static CleanUpResult RunC() { return CleanUpStaging1095C(QString::number(kCompany)); }
    static CleanUpResult RunB() { return CleanUpStaging1095B(QString::number(kCompany)); }

    static void ExpectCounts(const CleanUpResult& r, long long original, long long errors, long long total)
    {
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_EQ(r.original, original);
        EXPECT_EQ(r.errors, errors);
        EXPECT_EQ(r.total, total);
    }

    // A staged form that the screens would take but for what the case gives: the recipient's names
    // and address, and on a 1095-C a line 14 code unless the case codes line 14 itself.
    long long StageForm(const QString& table, Cells cells, long long company = kCompany)
    {
        for (const auto& [column, value] : Cells{{"R_FNAME", "Pat"}, {"R_LNAME", "Doe"}, {"R_ADDR", "1 Oak Rd"}, {"R_CITY", "Springfield"},
                                                 {"R_STATE", "IL"}, {"R_POSTALCODE", "62701"}})
            cells.emplace(column, value);
        const bool coded = std::any_of(cells.begin(), cells.end(), [](const auto& c) { return c.first.startsWith("CODE_14_"); });
        if (table == QLatin1String("y151095C") && !coded)
            cells.emplace("CODE_14_ALL", "1A");
        return Stage(table, cells, company);
    }

    void AddCompany(const QString& zip, const QString& name2 = QString())
    {
        Db().Execute(QStringLiteral("INSERT INTO COMPANY (COMPANYID, COMP_ID, E_SSN, NAME, NAME2, OFFICECODE, ADDRESS1, "
                                    "ADDRESS2, TELEPHONE, CITY, STATE, ZIP, PROVINCE, POSTALCODE, COUNTRYCODE, COUNTRYNAME, "
                                    "SELCOMP) VALUES (?, '12-3456789', '', 'Acme', ?, '', '1 Main St', 'Suite 2', "
                                    "'(518) 555-0100', 'Albany', 'NY', ?, '', 'K1A 0B1', 'CA', 'CANADA', 0)"),
                     {kCompany, name2, zip});
    }
};

TEST_F(CleanUpDriverTest, Form1095CNormalisesChecksRejectsAndCounts)
{
    const long long good = StageForm("y151095C", {{"R_SSN", "234567890"},
                                              {"R_LNAME", "Good"},
                                              {"MONTH_START", "1"},
                                              {"CODE_14_ALL", "1E"},
                                              {"AMT_15_ALL", "95"},
                                              {"AMT_15_MAR", "12"},
                                              {"PART3_COVERAGE", "T"},
                                              {"PART3_17A", "Kid"},
                                              {"PART3_17B", "345678901"},
                                              {"PART3_17C", "01/02/2000"},
                                              {"PART3_17D", "t"},
                                              {"PART3_18D", "T"},
                                              {"PART3_18_MAY", "T"}});
    const long long noSsn = StageForm("y151095C", {{"R_SSN", ""}, {"R_LNAME", "Blank"}});
    const long long twoDigits = StageForm("y151095C", {{"R_SSN", "12"}, {"R_LNAME", "Two"}});
    const long long eightDigits = StageForm("y151095C", {{"R_SSN", "12345678"}, {"R_LNAME", "Eight"}});
    StageForm("y151095C", {{"R_SSN", "123456789"}, {"R_LNAME", "Never issued"}});
    const long long twinA = StageForm("y151095C", {{"R_SSN", "456-78-9012"}, {"R_LNAME", "TwinA"}, {"CODE_14_JAN", "9Z"}});
    const long long twinB = StageForm("y151095C", {{"R_SSN", "456789012"}, {"R_LNAME", "TwinB"}});
    // A month marked on a line that names nobody loses its mark, on an "APPLIED FOR" row too.
    const long long appliedFor = StageForm("y151095C", {{"R_SSN", "APPLIED FOR"}, {"R_LNAME", "Applied"}, {"PART3_19_MAY", "T"}});
    const long long noDigits = StageForm("y151095C", {{"R_SSN", "N/A"}, {"R_LNAME", "NoDigits"}, {"MONTH_START", "13"}});

    const CleanUpResult r = RunC();

    // Every record staged is listed or left for the commit, whatever the number of its reasons.
    ExpectCounts(r, 9, 7, 2);
    EXPECT_TRUE(Staged("y151095C", good));
    EXPECT_EQ(Cell("y151095C", good, "R_SSN"), "234-56-7890");
    EXPECT_EQ(Cell("y151095C", good, "MONTH_START"), "01");
    EXPECT_EQ(Cell("y151095C", good, "AMT_15_ALL"), "95.00");
    EXPECT_EQ(Cell("y151095C", good, "AMT_15_MAR"), "");          // March has no code that takes one
    EXPECT_EQ(Cell("y151095C", good, "PART3_COVERAGE"), "X");
    EXPECT_EQ(Cell("y151095C", good, "PART3_17B"), "345-67-8901");
    EXPECT_EQ(Cell("y151095C", good, "PART3_17C"), "");           // an SSN is given
    EXPECT_EQ(Cell("y151095C", good, "PART3_17D"), "X");
    EXPECT_EQ(Cell("y151095C", good, "PART3_18D"), "");           // line 18 names nobody
    EXPECT_EQ(Cell("y151095C", good, "PART3_18_MAY"), "");
    // "APPLIED FOR" stays, for the commit to store as such; an SSN without any digit is no SSN and
    // is listed as it stands.
    EXPECT_TRUE(Staged("y151095C", appliedFor));
    EXPECT_EQ(Cell("y151095C", appliedFor, "PART3_19_MAY"), "");
    EXPECT_FALSE(Staged("y151095C", noDigits));
    for (long long gone : {noSsn, twoDigits, eightDigits, twinA, twinB})
        EXPECT_FALSE(Staged("y151095C", gone));

    const QString twice = QStringLiteral("The same employee is in more than one record of the file");
    const std::vector<ListRow> expected = {
        {"", "Blank", "1095-C", "Please enter SSN for this employee."},
        {"12", "Two", "1095-C", "The TIN is incorrect"},
        {"123-45-678", "Eight", "1095-C", "The TIN is incorrect"},
        {"123-45-6789", "Never issued", "1095-C", "The TIN is invalid"},
        {"456-78-9012", "TwinA", "1095-C", "The Code 14 January is invalid"},
        {"456-78-9012", "TwinA", "1095-C", twice},
        {"456-78-9012", "TwinB", "1095-C", "The Code 14 January is invalid"},
        {"456-78-9012", "TwinB", "1095-C", twice},
        {"N/A", "NoDigits", "1095-C", "The MONTH START is invalid"},
        {"N/A", "NoDigits", "1095-C", "The TIN is incorrect"},
    };
    EXPECT_EQ(List(), expected);
}

// An SSN with a letter among its digits is listed as the file holds it, never as the digits
// around the letter laid out into another number; on both forms.
TEST_F(CleanUpDriverTest, AnSsnWithALetterInsideIsListedAsTheFileHoldsIt)
{
    StageForm("y151095C", {{"R_SSN", "234-56-70O3"}, {"R_LNAME", "Letter"}});
    ExpectCounts(RunC(), 1, 1, 0);
    StageForm("y151095B", {{"R_SSN", "345-67-80O1"}, {"R_LNAME", "Letter"}, {"R_DOB", "03/04/1975"}, {"POLICY_ORIGIN", "B"}});
    ExpectCounts(RunB(), 1, 1, 0);
    QStringList ssns;
    for (const ListRow& row : List())
        ssns << row.ssn;
    ssns.removeDuplicates();
    EXPECT_EQ(ssns, QStringList({"234-56-70O3", "345-67-80O1"}));
}

TEST_F(CleanUpDriverTest, EmptyStagingCountsNothing)
{
    ListedBefore(8, "999-00-0001", "1095-C", "The TIN is invalid");
    ExpectCounts(RunC(), 0, 0, 0);
    ExpectCounts(RunB(), 0, 0, 0);
    EXPECT_EQ(List().size(), 1u);
}

// A corrected workbook imported again in the same sitting: the fixed row is kept, and neither the
// earlier findings nor other lists' rows reject it or count.
TEST_F(CleanUpDriverTest, ReimportAfterFixingKeepsTheFixedRow)
{
    ListedBefore(kCompany, "234-56-7890", "Employees List", "TIN not in proper format");
    ListedBefore(8, "234-56-7890", "1095-C", "The TIN is invalid");
    StageForm("y151095C", {{"R_SSN", "234-56-7890"}, {"R_LNAME", "Doe"}, {"CODE_14_ALL", "1Z"}});
    StageForm("y151095C", {{"R_SSN", "345-67-8901"}, {"R_LNAME", "Roe"}});
    ExpectCounts(RunC(), 2, 1, 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM y151095C WHERE R_SSN = '234-56-7890'"), 0);

    Db().Execute("DELETE FROM y151095C");
    StageForm("y151095C", {{"R_SSN", "234-56-7890"}, {"R_LNAME", "Doe"}, {"CODE_14_ALL", "1A"}});
    StageForm("y151095C", {{"R_SSN", "345-67-8901"}, {"R_LNAME", "Roe"}});
    ExpectCounts(RunC(), 2, 0, 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM y151095C WHERE R_SSN = '234-56-7890'"), 1);
    const std::vector<ListRow> others = {
        {"234-56-7890", "Old", "1095-C", "The TIN is invalid"},
        {"234-56-7890", "Old", "Employees List", "TIN not in proper format"},
    };
    EXPECT_EQ(List(), others);
}

TEST_F(CleanUpDriverTest, Form1095BNormalisesChecksAndRejectsRowsWithoutSsnByThemselves)
{
    AddCompany("12207");
    const long long good = StageForm("y151095B", {{"R_SSN", "234.56.7890"},
                                              {"R_DOB", "01/02/1980"},
                                              {"R_LNAME", "Good"},
                                              {"POLICY_ORIGIN", "b"},
                                              {"EMPLOYER_EIN", "123456789"},
                                              {"PART4_23A", "Kid"},
                                              {"PART4_23B", "345678901"},
                                              {"PART4_23C", "01/02/2000"},
                                              {"PART4_23D", "t"},
                                              {"PART4_24_MAY", "T"}});
    const long long noOrigin = StageForm("y151095B", {{"R_SSN", ""}, {"R_DOB", "03/04/1975"}, {"R_LNAME", "NoOrigin"}});
    const long long keeps = StageForm("y151095B", {{"R_SSN", ""}, {"R_DOB", "3/5/1976"}, {"R_LNAME", "Keeps"}, {"POLICY_ORIGIN", "G"},
                                               {"PART4_23A", "Self"}, {"PART4_23C", "03/05/1976"}, {"PART4_23D", "T"}});
    const long long twoDigits = StageForm("y151095B", {{"R_SSN", "12"}, {"R_LNAME", "Two"}, {"POLICY_ORIGIN", "A"}});
    const long long badLine = StageForm("y151095B", {{"R_SSN", "456789012"}, {"R_LNAME", "BadLine"}, {"POLICY_ORIGIN", "A"},
                                                 {"PART4_25A", "Ann"}, {"PART4_25D", "T"}, {"PART4_25_JAN", "T"}});
    const long long blank = StageForm("y151095B", {{"R_SSN", ""}, {"R_DOB", ""}, {"R_LNAME", "Blank"}, {"POLICY_ORIGIN", "B"}});
    // A row that holds nothing is the only one that goes unlisted.
    Stage("y151095B", {{"R_SSN", ""}, {"R_DOB", "  "}, {"PART4_23D", ""}});

    const CleanUpResult r = RunB();

    ExpectCounts(r, 6, 4, 2);
    EXPECT_EQ(Cell("y151095B", good, "R_SSN"), "234-56-7890");
    EXPECT_EQ(Cell("y151095B", good, "R_DOB"), "01/02/1980");   // kept beside the SSN, as the screen keeps it
    EXPECT_EQ(Cell("y151095B", good, "EMPLOYER_EIN"), "12-3456789");
    EXPECT_EQ(Cell("y151095B", good, "PART4_23B"), "345-67-8901");
    EXPECT_EQ(Cell("y151095B", good, "PART4_23C"), "");
    EXPECT_EQ(Cell("y151095B", good, "PART4_23D"), "X");
    EXPECT_EQ(Cell("y151095B", good, "PART4_24_MAY"), "X");
    EXPECT_EQ(Cell("y151095B", good, "P_NAME"), "Acme ");
    EXPECT_TRUE(Staged("y151095B", keeps));
    EXPECT_EQ(Cell("y151095B", keeps, "R_DOB"), "03/05/1976");
    EXPECT_FALSE(Staged("y151095B", noOrigin));
    EXPECT_FALSE(Staged("y151095B", twoDigits));
    EXPECT_FALSE(Staged("y151095B", badLine));
    EXPECT_FALSE(Staged("y151095B", blank));

    const std::vector<ListRow> expected = {
        {"", "Blank", "1095-B", "The policy holder has neither an SSN nor a date of birth"},
        {"", "NoOrigin", "1095-B", "Box 8 - Policy Origin - is required"},
        {"12", "Two", "1095-B", "Incorrect TIN"},
        {"456-78-9012", "BadLine", "1095-B", "Line 25 cannot have both all 12 months and individuals months selected"},
        {"456-78-9012", "BadLine", "1095-B", "Line 25 Covered SSN is invalid"},
    };
    EXPECT_EQ(List(), expected);
}

// A step refused by the database stops the clean-up: the driver says so, and neither staging nor
// the error list keeps anything of the run.
TEST_F(CleanUpDriverTest, RefusedStepReportsFailureAndKeepsNothing)
{
    struct Case {
        const char* table;
        const char* trigger;   // the injected refusal
        CleanUpResult (*run)();
    };
    const Case cases[] = {
        {"y151095C",
         "CREATE TRIGGER refuse BEFORE INSERT ON TempPayeeErr WHEN NEW.NOTES LIKE 'Line 19%' "
         "BEGIN SELECT RAISE(ABORT, 'refused for the test'); END",
         &RunC},
        {"y151095C",
         "CREATE TRIGGER refuse BEFORE UPDATE OF AMT_15_JAN ON y151095C "
         "BEGIN SELECT RAISE(ABORT, 'refused for the test'); END",
         &RunC},
        {"y151095B",
         "CREATE TRIGGER refuse BEFORE UPDATE OF POLICY_ORIGIN ON y151095B "
         "BEGIN SELECT RAISE(ABORT, 'refused for the test'); END",
         &RunB},
    };
    for (const Case& c : cases) {
        Db().Execute("DELETE FROM y151095C");
        Db().Execute("DELETE FROM y151095B");
        Db().Execute("DELETE FROM TempPayeeErr");
        ListedBefore(kCompany, "234-56-7890", c.table == QLatin1String("y151095C") ? "1095-C" : "1095-B", "Earlier");
        Stage(c.table, {{"R_SSN", "234567890"}, {"R_LNAME", "Doe"}, {c.table == QLatin1String("y151095C") ? "PART3_19A" : "R_DOB", "Kid"}});
        if (c.table == QLatin1String("y151095C"))
            Stage(c.table, {{"R_SSN", "345678901"}, {"R_LNAME", "Roe"}, {"CODE_14_JAN", "1A"}, {"AMT_15_JAN", "5"}});
        Db().Execute(c.trigger);

        const CleanUpResult r = c.run();
        Db().Execute("DROP TRIGGER refuse");

        EXPECT_FALSE(r.ok) << c.trigger;
        EXPECT_TRUE(r.message.startsWith(QStringLiteral("The 1095-%1 data were not imported.").arg(QLatin1Char(c.table[7]))))
            << r.message.toStdString();
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ") + c.table + " WHERE R_SSN = '234567890'"), 1) << c.trigger;
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ") + c.table + " WHERE R_SSN = '234-56-7890'"), 0) << c.trigger;
        EXPECT_EQ(Notes(), QStringList({"Earlier"})) << c.trigger;
    }
}

// An amount past what line 15 takes (which, with its two decimals, would not fit the staged
// column either) is listed with its reason; the import goes on without the record.
TEST_F(CleanUpDriverTest, AnAmountPastTheLimitIsListedAndTheImportGoesOn)
{
    StageForm("y151095C", {{"R_SSN", "234567890"}, {"CODE_14_ALL", "1B"}, {"AMT_15_ALL", "1234567"}});
    const CleanUpResult r = RunC();
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(Notes(), QStringList({"Amount in Part II, Box 15 for All 12 Month is more than 9,999.99"}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM y151095C"), 0) << "the record is not stored";
}

TEST_F(CleanUpDriverTest, CompanyIdThatIsNoNumberStopsBeforeAnyWork)
{
    StageForm("y151095C", {{"R_SSN", "234567890"}});
    const CleanUpResult r = CleanUpStaging1095C(QString());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Please choose the company whose forms you import.");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM y151095C WHERE R_SSN = '234567890'"), 1);
}

// A company whose stored country code is writing-direction marks alone (pasted, in earlier versions,
// from a page of mixed writing direction) is a company in the United States: the 1095-B import
// fills Part II and Part III from it. Each mark runs in a process of its own, so that a mark that
// ends the program fails alone.
TEST_F(CleanUpDriverTest, ACompanyWithACountryCodeOfDirectionMarksAloneFillsTheIssuer)
{
    for (const QChar mark : value_cases::DirectionMarks()) {
        testing_support::ExpectRowEndsNormally("U+" + QString::number(mark.unicode(), 16).toUpper().toStdString(), [&] {
            AddCompany("12207", "Care");
            Db().Execute(QStringLiteral("UPDATE COMPANY SET COUNTRYCODE = ?, COUNTRYNAME = '' WHERE COMPANYID = ?"),
                         {QString(mark), kCompany});
            const long long row = StageForm("y151095B", {{"POLICY_ORIGIN", "A"}});
            ASSERT_TRUE(FillIssuerFromCompany1095B(kCompany).ok);
            EXPECT_EQ(Cell("y151095B", row, "EMPLOYER_STATE"), "NY");
            EXPECT_EQ(Cell("y151095B", row, "EMPLOYER_POSTAL"), "12207");
            EXPECT_EQ(Cell("y151095B", row, "P_NAME"), "Acme Care");
        });
    }
}

TEST_F(CleanUpDriverTest, IssuerAndEmployerFromTheCompanyByOrigin)
{
    struct Case {
        const char* origin;
        const char* employerName;   // staged Part II name
        const char* issuerName;     // staged Part III name
        const char* employerAfter;
        const char* employerCityAfter;
        const char* issuerAfter;
        const char* issuerPhoneAfter;
    };
    const Case cases[] = {
        {"A", "", "", "Acme Care", "Albany", "Acme Care", "(518) 555-0100"},
        {"a", "Own Employer", "Own Issuer", "Own Employer", "", "Acme Care", "(518) 555-0100"},
        {"E", "Own Employer", "", "", "", "Acme Care", "(518) 555-0100"},
        {"E", "Own Employer", "Own Issuer", "", "", "Own Issuer", ""},
        {"B", "Own Employer", "Own Issuer", "Own Employer", "", "Acme Care", "(518) 555-0100"},
        {"C", "", "", "", "", "Acme Care", "(518) 555-0100"},
        {"D", "", "", "", "", "Acme Care", "(518) 555-0100"},
        {"F", "", "Own Issuer", "", "", "Acme Care", "(518) 555-0100"},
        {"G", "Own Employer", "Own Issuer", "Own Employer", "", "Own Issuer", ""},
        {"", "", "", "", "", "", ""},
    };
    AddCompany("12207", "Care");
    std::vector<long long> rows;
    for (const Case& c : cases)
        rows.push_back(StageForm("y151095B", {{"POLICY_ORIGIN", c.origin}, {"EMPLOYERNAME", c.employerName}, {"P_NAME", c.issuerName}}));

    ASSERT_TRUE(FillIssuerFromCompany1095B(kCompany).ok);

    for (size_t i = 0; i < rows.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(Cell("y151095B", rows[i], "EMPLOYERNAME"), QString::fromLatin1(c.employerAfter)) << c.origin;
        EXPECT_EQ(Cell("y151095B", rows[i], "EMPLOYER_CITY"), QString::fromLatin1(c.employerCityAfter)) << c.origin;
        EXPECT_EQ(Cell("y151095B", rows[i], "P_NAME"), QString::fromLatin1(c.issuerAfter)) << c.origin;
        EXPECT_EQ(Cell("y151095B", rows[i], "P_PHONE"), QString::fromLatin1(c.issuerPhoneAfter)) << c.origin;
    }
    EXPECT_EQ(Cell("y151095B", rows[0], "EMPLOYER_ADDR"), "1 Main St Suite 2");
    EXPECT_EQ(Cell("y151095B", rows[0], "EMPLOYER_STATE"), "NY");
    EXPECT_EQ(Cell("y151095B", rows[0], "EMPLOYER_POSTAL"), "12207");
    EXPECT_EQ(Cell("y151095B", rows[0], "FEDERALID"), "12-3456789");

    // Without a ZIP code the postal value is the postal code and the country.
    Db().Execute("UPDATE COMPANY SET ZIP = '  ', STATE = '', PROVINCE = 'ON'");
    ASSERT_TRUE(FillIssuerFromCompany1095B(kCompany).ok);
    EXPECT_EQ(Cell("y151095B", rows[0], "P_POSTALCODE"), "K1A 0B1, CANADA");
    EXPECT_EQ(Cell("y151095B", rows[0], "P_STATE"), "ON");

    // A company in a territory of the United States has a state (its code where it has none) and
    // a ZIP code (the postal code it was kept with as an address abroad), in Part II and Part III.
    Db().Execute("UPDATE COMPANY SET COUNTRYCODE = 'PR', COUNTRYNAME = 'PUERTO RICO', ZIP = '', STATE = '', "
                 "PROVINCE = 'San Juan', POSTALCODE = '00901'");
    Db().Execute("UPDATE y151095B SET EMPLOYERNAME = '' WHERE rowid = ?", {rows[0]});
    ASSERT_TRUE(FillIssuerFromCompany1095B(kCompany).ok);
    for (const char* column : {"EMPLOYER_STATE", "P_STATE"})
        EXPECT_EQ(Cell("y151095B", rows[0], column), "PR") << column;
    for (const char* column : {"EMPLOYER_POSTAL", "P_POSTALCODE"})
        EXPECT_EQ(Cell("y151095B", rows[0], column), "00901") << column;
}

} // namespace
