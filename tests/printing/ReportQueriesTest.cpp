// The saved queries and work tables the list reports read: texts shown with their apostrophes,
// missing name parts and states handled, the rows each report lists, their order, and the stored
// rows left as they were.
#include "ReportsFixture.h"
#include "support/SsnLayouts.h"
#include "printing/modApostropheSwap.h"

using namespace reports;

namespace {

class ReportQueries : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        AddStandardRows();
    }
    static ReportChoice AllOf(const QString& sort = QStringLiteral("TIN"))
    {
        ReportChoice c;
        c.kind = kSummaryReport;
        c.sort = sort;
        return c;
    }
    // Builds every view of the reports screen for a choice.
    static void BuildAll(const ReportChoice& c)
    {
        QString error;
        ASSERT_TRUE(FillTempPayer(&error)) << error.toStdString();
        ASSERT_TRUE(FillRecipientTempAll(&error)) << error.toStdString();
        ASSERT_TRUE(ReplaceQuery(QStringLiteral("MasterPayer"), MasterPayerSql(c.sort), &error)) << error.toStdString();
        ASSERT_TRUE(ReplaceQuery(QStringLiteral("MasterPayee"), MasterPayeeSql(c.sort), &error)) << error.toStdString();
        ASSERT_TRUE(ReplaceQuery(QStringLiteral("Sys_Info"), SysInfoSql(c), &error)) << error.toStdString();
        for (char f : {'B', 'C'}) {
            ASSERT_TRUE(ReplaceQuery(InfoQueryName(f), InfoSql(f, c), &error)) << error.toStdString();
            ASSERT_TRUE(ReplaceQuery(ContinuationInfoQueryName(f), ContinuationInfoSql(f, c), &error)) << error.toStdString();
        }
    }
    static QStringList Column(const QString& view, const QString& column)
    {
        QStringList out;
        auto rs = Db().OpenRecordset(QStringLiteral("SELECT [%1] FROM [%2]").arg(column, view), db::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            out << rs->Fields(0).value().toString();
        return out;
    }
};

TEST_F(ReportQueries, EachViewShowsApostrophesNullPartsAndEveryEmployee)
{
    BuildAll(AllOf());
    struct Case {
        const char* view;
        const char* where;     // picks one row
        const char* column;
        QString expected;
    };
    const Case cases[] = {
        // Company/Employee: company texts beyond the first columns too, whole names with parts missing.
        {"Sys_Info", "SSN = '234-56-7890'", "NAME", "O'Brien Tools"},
        {"Sys_Info", "SSN = '234-56-7890'", "ADDRESS2", "Smith's Yard"},
        {"Sys_Info", "SSN = '234-56-7890'", "CITY", "Coeur d'Alene"},
        {"Sys_Info", "SSN = '234-56-7890'", "FullName", "Ann D'Arcy"},
        {"Sys_Info", "SSN = '234-56-7890'", "EE_ADDRESS1", "1 King's Rd"},
        {"Sys_Info", "SSN = '345-67-8901'", "FullName", "Bob Q Smith"},
        {"Sys_Info", "SSN = '456-78-9012'", "FullName", "Young"},
        {"Sys_Info", "SSN = '456-78-9012'", "EE_FOREIGN_LINE", "06600 MEXICO"},
        {"Sys_Info", "SSN = '456-78-9012'", "TIN", "123-45-6789"},
        // Master Database: companies under their SSN when they have no EIN.
        {"MasterPayer", "E_SSN = '123-45-6789'", "Comp_ID", "123-45-6789"},
        {"MasterPayer", "Comp_ID = '20-1234567'", "Name", "O'Brien Tools"},
        {"MasterPayer", "Comp_ID = '20-1234567'", "Address2", "Smith's Yard"},
        // Employees with a Null or an empty state are listed with their foreign address line.
        {"MasterPayee", "SSN = '345-67-8901'", "Email", "ON K1A 0B1 CANADA"},
        {"MasterPayee", "SSN = '345-67-8901'", "State", ""},
        {"MasterPayee", "SSN = '456-78-9012'", "Email", "06600 MEXICO"},
        {"MasterPayee", "SSN = '234-56-7890'", "LastName", "D'Arcy"},
        {"MasterPayee", "SSN = '234-56-7890'", "ControlID", "555-0101"},
        {"MasterPayee", "SSN = '567-89-0123'", "LastName", "O'Hara"},
        {"MasterPayee", "SSN = '567-89-0123'", "PersID", "0"},
        {"MasterPayee", "SSN = '456-78-9012'", "FullName", "Young"},
        {"MasterPayee", "SSN = '345-67-8901'", "FullName", "Bob Q Smith"},
        // Summary: the form's texts, the company's and the continuation lines.
        {"1095C_Info", "PERSID = 10", "R_LNAME", "D'Arcy"},
        {"1095C_Info", "PERSID = 10", "R_ADDR", "1 King's Rd"},
        {"1095C_Info", "PERSID = 10", "NAME", "O'Brien Tools"},
        {"1095C_Info", "PERSID = 10", "AMT_15_ALL", "95.50"},
        {"1095C2_Info", "PERSID = 10", "PART3_23A", "Kid D'Arcy"},
        {"1095C2_Info", "PERSID = 10", "LNAME", "D'Arcy"},
        {"1095C2_Info", "PERSID = 10", "FullName", "Ann D'Arcy"},
        {"1095C_Info", "PERSID = 10", "FullName", "Ann D'Arcy"},
        {"1095B_Info", "PERSID = 10", "EMPLOYERNAME", "Smith's Mill"},
        {"1095B_Info", "PERSID = 10", "PART4_23A", "Ann D'Arcy"},
        {"1095B2_Info", "PERSID = 10", "PART4_29A", "Sam D'Arcy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1.%2 where %3").arg(c.view, c.column, c.where).toStdString());
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE %2").arg(c.view, c.where)), 1);
        EXPECT_EQ(Text(QStringLiteral("SELECT [%1] FROM [%2] WHERE %3").arg(c.column, c.view, c.where)), c.expected);
    }
    // Every employee of every company is in the Company/Employee and Master lists once; the payee
    // who is an employee is listed as the employee.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Sys_Info")), 3);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM MasterPayee")), 4);
    EXPECT_EQ(Text(QStringLiteral("SELECT PersID FROM MasterPayee WHERE SSN = '234-56-7890'")), QStringLiteral("10"));
    // Finished forms that are not void; continuation rows with a first line, finished or not.
    EXPECT_EQ(Column(QStringLiteral("1095C_Info"), QStringLiteral("PERSID")), QStringList{"10"});
    EXPECT_EQ(Column(QStringLiteral("1095C2_Info"), QStringLiteral("PERSID")), (QStringList{"10", "11"}));
}

TEST_F(ReportQueries, FullNameFollowsTheSortAndTheChoiceNarrowsTheRows)
{
    ReportChoice c = AllOf(QStringLiteral("Last Name"));
    ASSERT_TRUE(ReplaceQuery(QStringLiteral("Sys_Info"), SysInfoSql(c)));
    EXPECT_EQ(Column(QStringLiteral("Sys_Info"), QStringLiteral("FullName")),
              (QStringList{"Young", "D'Arcy, Ann", "Smith, Bob Q"}));   // Acme Farms, then O'Brien Tools

    c.allCompanies = false;
    c.companyId = 1;
    c.sort = QStringLiteral("First Name");
    ASSERT_TRUE(ReplaceQuery(QStringLiteral("Sys_Info"), SysInfoSql(c)));
    EXPECT_EQ(Column(QStringLiteral("Sys_Info"), QStringLiteral("FullName")), (QStringList{"Ann D'Arcy", "Bob Q Smith"}));

    c.allEmployees = false;
    c.persId = 11;
    ASSERT_TRUE(ReplaceQuery(InfoQueryName('C'), InfoSql('C', c)));
    ASSERT_TRUE(ReplaceQuery(ContinuationInfoQueryName('C'), ContinuationInfoSql('C', c)));
    EXPECT_FALSE(HasRows(InfoQueryName('C')));           // Bob's form is not finished
    EXPECT_EQ(Column(ContinuationInfoQueryName('C'), QStringLiteral("PART3_23A")), QStringList{"Tom Smith"});
}

TEST_F(ReportQueries, MasterListsAreOrderedByTheSortChoice)
{
    struct Case {
        QString sort;
        QStringList payers;    // Comp_ID
        QStringList payees;    // SSN
    };
    const Case cases[] = {
        {"TIN", {"123-45-6789", "20-1234567"}, {"234-56-7890", "345-67-8901", "456-78-9012", "567-89-0123"}},
        {"Last Name", {"123-45-6789", "20-1234567"}, {"234-56-7890", "567-89-0123", "345-67-8901", "456-78-9012"}},
        {"First Name", {"123-45-6789", "20-1234567"}, {"456-78-9012", "234-56-7890", "345-67-8901", "567-89-0123"}},
    };
    ASSERT_TRUE(FillTempPayer());
    ASSERT_TRUE(FillRecipientTempAll());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sort.toStdString());
        ASSERT_TRUE(ReplaceQuery(QStringLiteral("MasterPayer"), MasterPayerSql(c.sort)));
        ASSERT_TRUE(ReplaceQuery(QStringLiteral("MasterPayee"), MasterPayeeSql(c.sort)));
        EXPECT_EQ(Column(QStringLiteral("MasterPayer"), QStringLiteral("Comp_ID")), c.payers);
        EXPECT_EQ(Column(QStringLiteral("MasterPayee"), QStringLiteral("SSN")), c.payees);
    }
    // Without a sort choice the employee list has no order of its own.
    EXPECT_FALSE(MasterPayeeSql(kNoSortChosen).contains(QStringLiteral("ORDER BY")));
}

TEST_F(ReportQueries, TheEmployeeListTakesAPayeeForAnEmployeeOnlyBySameSsnDigits)
{
    // An employee without an SSN makes no master-list payee without one his; a payee whose SSN is
    // an employee's in another layout is listed once, as the employee.
    AddPerson(13, 1, QString(), QStringLiteral("Cy"), Null(), QStringLiteral("Blank"), QStringLiteral("NY"), QStringLiteral("2 Elm St"));
    Exec(QStringLiteral("INSERT INTO Recipient (TempID, SSN, FirstName, LastName, City, State, Zip) VALUES "
                        "(3, '', 'Eve', 'Nossn', 'Troy', 'NY', '12180'), (4, '345678901', 'Bob', 'Undashed', 'Troy', 'NY', '12180')"));
    ASSERT_TRUE(FillTempPayer());
    ASSERT_TRUE(FillRecipientTempAll());
    EXPECT_EQ(Text(QStringLiteral("SELECT count(*) FROM RecipientTemp WHERE LastName = 'Nossn'")), QStringLiteral("1"));
    EXPECT_EQ(Text(QStringLiteral("SELECT count(*) FROM RecipientTemp WHERE LastName = 'Undashed'")), QStringLiteral("0"));
    EXPECT_EQ(Text(QStringLiteral("SELECT count(*) FROM RecipientTemp WHERE LastName = 'Smith'")), QStringLiteral("1"));
}

// The reports' list of employees and payees over every layout an SSN is stored in: a payee is
// left out as an employee exactly where an employee is the same person by the one rule; payees
// and employees that name nobody are each listed once, as themselves.
TEST_F(ReportQueries, TheEmployeeListTakesAPayeeForAnEmployeeByTheOneRuleInEveryLayout)
{
    const auto& layouts = ssn_layouts::All();
    for (const auto& employee : layouts) {
        SCOPED_TRACE("employee " + employee.name);
        Exec(QStringLiteral("DELETE FROM PERSON"));
        Exec(QStringLiteral("DELETE FROM Recipient"));
        Exec(QStringLiteral("INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME, LNAME, ADDRESS1, CITY, STATE, ZIP) "
                            "VALUES (1, 1, ?, 'Kim', 'Ru', '2 Elm St', 'Troy', 'NY', '12180')"),
             {employee.Stored()});
        for (size_t i = 0; i < layouts.size(); ++i)
            Exec(QStringLiteral("INSERT INTO Recipient (TempID, SSN, FirstName, LastName, City, State, Zip) "
                                "VALUES (?, ?, 'Sue', ?, 'Troy', 'NY', '12180')"),
                 {static_cast<long long>(i + 1), layouts[i].Stored(), QStringLiteral("Payee%1").arg(i + 1)});
        ASSERT_TRUE(FillRecipientTempAll());
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM RecipientTemp WHERE LastName = 'Ru'")), 1);
        for (size_t i = 0; i < layouts.size(); ++i)
            EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM RecipientTemp WHERE LastName = ?"), {QStringLiteral("Payee%1").arg(i + 1)}),
                      ssn_layouts::OnePerson(employee, layouts[i]) ? 0 : 1)
                << "payee " << layouts[i].name;
    }
}

TEST_F(ReportQueries, ReplacingAQueryKeepsTheOldOneWhenTheNewOneIsRefused)
{
    ASSERT_TRUE(ReplaceQuery(QStringLiteral("Sys_Info"), QStringLiteral("SELECT 1 AS A")));
    ASSERT_TRUE(ReplaceQuery(QStringLiteral("sys_info"), QStringLiteral("SELECT 2 AS A")));
    EXPECT_EQ(Text(QStringLiteral("SELECT A FROM Sys_Info")), QStringLiteral("2"));
    QString error;
    EXPECT_FALSE(ReplaceQuery(QStringLiteral("Sys_Info"), QStringLiteral("SELECT FROM WHERE"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Text(QStringLiteral("SELECT A FROM Sys_Info")), QStringLiteral("2"));
    DropQuery(QStringLiteral("Sys_Info"));
    DropQuery(QStringLiteral("Sys_Info"));   // dropping a missing query is quiet
    EXPECT_FALSE(HasRows(QStringLiteral("Sys_Info")));
}

TEST_F(ReportQueries, BuildingTheReportsLeavesTheStoredRowsAsTheyWere)
{
    const QStringList before = DumpStored();
    BuildAll(AllOf(QStringLiteral("Last Name")));
    EXPECT_EQ(DumpStored(), before);
    EXPECT_TRUE(DumpStored().join(QString()).contains(QLatin1Char('"')));
}

TEST_F(ReportQueries, AFailedWorkTableFillChangesNothing)
{
    ASSERT_TRUE(FillTempPayer());
    const QString filled = Dump(QStringLiteral("TempPayer"));
    // A company whose location code no longer fits the work table's column refuses the refill.
    Db().Execute(QStringLiteral("PRAGMA ignore_check_constraints = ON"));
    Exec(QStringLiteral("UPDATE COMPANY SET OFFICECODE = '12345678901234' WHERE COMPANYID = 2"));
    Db().Execute(QStringLiteral("PRAGMA ignore_check_constraints = OFF"));
    QString error;
    EXPECT_FALSE(FillTempPayer(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Dump(QStringLiteral("TempPayer")), filled);
}

// The transmittal's print row around its report: apostrophes in every text column of the work
// table, and the stored transmittal rows untouched.
TEST_F(ReportQueries, TransmittalPrintRowsSwapApostrophesInEveryTextColumn)
{
    Exec(QStringLiteral("INSERT INTO TempPrint1094C (COMPFEDID, CORRECTED, P_NAME, P_NAME2, GOV_NAME, GOV_TIN, TITLE) "
                        "VALUES (1, '', 'O\"Brien Tools', 'd/b/a Kelly\"s', 'Gov\"t Office', '12\"', 'Owner\"s Agent'), "
                        "(1, 'X', 'O\"Brien Tools', NULL, 'Gov\"t Office', '', '')"));
    Exec(QStringLiteral("INSERT INTO TempPrint1094B (COMPFEDID, P_NAME, P_CONTACT, TITLE) VALUES (1, 'O\"Brien Tools', 'Pat O\"Neil', 'Chief\"s')"));
    const QStringList stored = DumpStored();
    const QString c = Dump(QStringLiteral("TempPrint1094C")), b = Dump(QStringLiteral("TempPrint1094B"));

    ASSERT_TRUE(RestoreApostrophes1094C());
    ASSERT_TRUE(RestoreApostrophes1094B());
    EXPECT_EQ(Column(QStringLiteral("TempPrint1094C"), QStringLiteral("GOV_NAME")), (QStringList{"Gov't Office", "Gov't Office"}));
    EXPECT_EQ(Column(QStringLiteral("TempPrint1094C"), QStringLiteral("P_NAME2")), (QStringList{"d/b/a Kelly's", ""}));
    EXPECT_EQ(Column(QStringLiteral("TempPrint1094C"), QStringLiteral("TITLE")), (QStringList{"Owner's Agent", ""}));
    EXPECT_EQ(Column(QStringLiteral("TempPrint1094C"), QStringLiteral("GOV_TIN")), (QStringList{"12'", ""}));   // a text column too
    EXPECT_EQ(Text(QStringLiteral("SELECT P_CONTACT FROM TempPrint1094B")), QStringLiteral("Pat O'Neil"));
    EXPECT_EQ(Text(QStringLiteral("SELECT TITLE FROM TempPrint1094B")), QStringLiteral("Chief's"));   // printed on the 1094-B too
    EXPECT_EQ(DumpStored(), stored);

    ASSERT_TRUE(EscapeApostrophes1094C());
    ASSERT_TRUE(EscapeApostrophes1094B());
    EXPECT_EQ(Dump(QStringLiteral("TempPrint1094C")), c);
    EXPECT_EQ(Dump(QStringLiteral("TempPrint1094B")), b);
    // Both again change nothing the second time round; the 1095 pairs touch their work tables only.
    ASSERT_TRUE(EscapeApostrophes1094C());
    EXPECT_EQ(Dump(QStringLiteral("TempPrint1094C")), c);
    EXPECT_TRUE(RestoreApostrophes1095C() && EscapeApostrophes1095B());
    EXPECT_EQ(DumpStored(), stored);
}

} // namespace
