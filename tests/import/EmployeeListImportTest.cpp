// The employee list imported through "Import Data": a "RecipientList" workbook as a user keeps
// it (SSNs as numbers with a custom format, a ZIP stored as a number, apostrophes everywhere)
// becomes the company's employees; rows that fail the TIN rules, or hold a value that cannot be
// stored as it stands, go to the error list, and a list whose rows all fail changes nothing.
#include "ImportFixture.h"
#include "ImportScreenFixture.h"
#include "data/DBObj.h"
#include "data/TableCatalog.h"
#include "import/RecipientChecks.h"
#include "import/StagingCopy.h"
#include "import/frmDataImportPrep.h"
#include "import/modImportEmployees.h"
#include "platform/workbook/WorkbookWriter.h"
#include "support/Drivers.h"
#include "support/ProgramFolder.h"
#include "support/TestDatabase.h"
#include "support/ValueCases.h"
#include "data/TextRoutines.h"
#include <QDir>
#include <QFile>
#include <memory>
#include <tuple>
#include <ostream>
#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using testing_support::Click;
using testing_support::Pick;
using testing_support::Type;

namespace {

using import_fixture::Db;
using import_fixture::Rows;

class EmployeeListImport : public import_fixture::ProgramDatabaseTest {
protected:
    void SetUp() override
    {
        ProgramDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        Db().Execute("DELETE FROM COMPANY");
        Db().Execute("DELETE FROM PERSON");
        Db().Execute("INSERT INTO COMPANY (COMPANYID, NAME, COMP_ID, OFFICECODE) VALUES (7, 'Acme', '12-3456789', '0001'), (8, 'Other', '', '0001')");
        // The company's stored employee and form, and another company's employee with the same SSN.
        Db().Execute("INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME, LNAME, NAMELIST) VALUES "
                     "(41, 7, '412-34-5678', 'Ann', 'O\"Neil', '412-34-5678   O\"Neil, Ann'), (3, 8, '412-34-5678', 'Ann', 'Else', ''), "
                     "(4, 8, '12345', 'Short', 'Tin', '')");
        Db().Execute("INSERT INTO [1095C] (COMPFEDID, PERSID, ID_CLIENT) VALUES (7, 41, '1')");
        screen = frmDataImportPrepForm();
        testing_support::ShowForm(screen);
    }

    QString Workbook()
    {
        const QString path = folder->file(QStringLiteral("employees.xlsx"));
        wb::WorkbookWriter out(path);
        const int s = out.AddSheet(QStringLiteral("RecipientList"));
        out.WriteHeader(s, 1, {"TIN", "First", "MI", "Last", "Suffix", "Name2", "Address1", "Address2", "City", "State", "ZIP"});
        // Row 2: the stored employee again (a duplicate under Add); row 3: an SSN kept as a number.
        const QStringList ann{"412-34-5678", "Ann", "Q", "O'Neil", "", "", "1 O'Hara St", "", "D'Iberville", "MS", "39540"};
        for (int c = 0; c < ann.size(); ++c)
            out.WriteString(s, 2, c + 1, ann[c]);
        out.WriteNumber(s, 3, 1, 523456789, "000-00-0000");
        out.WriteString(s, 3, 2, "Bo");
        out.WriteString(s, 3, 4, "D'Arcy");
        out.WriteNumber(s, 3, 11, 2134);
        // Row 4: an EIN holder with a second name line; row 5: nine digits without dashes (rejected).
        out.WriteString(s, 4, 1, "10-2345678");
        out.WriteString(s, 4, 6, "Acme's Trust");
        out.WriteString(s, 5, 1, "623456789");
        out.WriteString(s, 5, 2, "Cy");
        // Row 6: no TIN at all.
        out.WriteString(s, 6, 2, "Di");
        out.WriteString(s, 6, 4, "Fox");
        // Every row with the address the employee screen requires; the ZIP codes of rows 4 to 6.
        for (int row = 3; row <= 6; ++row) {
            out.WriteString(s, row, 7, QStringLiteral("%1 Bay St").arg(row));
            out.WriteString(s, row, 9, "Biloxi");
            out.WriteString(s, row, 10, "MS");
            if (row > 3)
                out.WriteString(s, row, 11, QStringLiteral("3953%1").arg(row));
        }
        EXPECT_TRUE(out.Close());
        return path;
    }

    void Import(int answer, const QString& path)
    {
        Pick(screen->cboCompany, 0);
        Type(screen->txtExcelRecord, "5");
        dialogs.ExpectMessageBoxEx(testing_support::Containing("import a list of employees"), answer, "Import Data");
        dialogs.ExpectOpenFile(path);
    }

    frmDataImportPrep* screen = nullptr;
};

// The EIN prefixes come from the delivered list in the database.
TEST_F(EmployeeListImport, TheTinRulesTakeTheFirstThatMatches)
{
    const struct {
        const char* tin;
        const char* finding;
    } cases[] = {
        {"APPLIED FOR", ""},
        {"123456789", "TIN not in proper format"},
        {"1234-56789", "TIN not in proper format"},
        {"12-34567890", "Incorrect TIN"},
        {"123-45-67890", "Incorrect TIN"},
        {"123-45-678", "TIN not in proper format"},
        {"000-12-3456", "Invalid TIN"},
        {"123-45-6789", "Invalid TIN"},
        {"412-34-5678", ""},
        {"07-1234567", "Invalid TIN"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EmployeeTinFinding(QString::fromLatin1(c.tin)), QString::fromLatin1(c.finding)) << c.tin;
}

TEST_F(EmployeeListImport, OverwriteReplacesTheCompanysEmployeesAndListsTheRejectedRows)
{
    // Other lists that hold the rejected TIN keep their own error texts.
    Db().Execute("INSERT INTO TempPayeeErr (CompanyID, SSN, FILETYPE, NOTES) VALUES (7, '623456789', '1095-C', 'Code 1E needs an amount'), "
                 "(8, '623456789', 'Employees List', 'Invalid TIN')");
    Import(1, Workbook());
    ExpectErrorsFound();
    Click(screen->cmdImport);
    EXPECT_EQ(screen->SSPanel->Caption(), "Employee List Imported.  Original: 5   //   Errors: 1   //   Imported: 4");
    EXPECT_EQ(Rows("SELECT PERSID, SSN, CHKSSN, NAMELIST, ZIP FROM PERSON WHERE COMPANYID = 7 ORDER BY PERSID"),
              "1|10-2345678|0|10-2345678    Acme\"s Trust|39534"
              ";2|412-34-5678|-1|412-34-5678   O\"Neil, Ann Q|39540"
              ";3|523-45-6789|-1|523-45-6789   D\"Arcy, Bo|02134"
              ";4|APPLIED FOR|0|APPLIED FOR   Fox, Di|39536");
    EXPECT_EQ(Rows("SELECT ADDRESS1, CITY FROM PERSON WHERE COMPANYID = 7 AND PERSID = 2"), "1 O\"Hara St|D\"Iberville");
    EXPECT_EQ(Rows("SELECT CompanyID, SSN, NOTES, FILETYPE FROM TempPayeeErr ORDER BY CompanyID, FILETYPE"),
              "7|623456789|Code 1E needs an amount|1095-C;7|623456789|TIN not in proper format|Employees List;"
              "7|623456789|Please enter Full Name for this employee.|Employees List;8|623456789|Invalid TIN|Employees List");
    // The company's forms went; the other company's employees, even one with a short TIN, stay.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM [1095C] WHERE COMPFEDID = 7"), "0");
    EXPECT_EQ(Rows("SELECT PERSID FROM PERSON WHERE COMPANYID = 8 ORDER BY PERSID"), "3;4");
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM ImportPayees"), "0");
}

TEST_F(EmployeeListImport, AddNumbersAfterTheHighestAndKeepsEachEmployeeOnce)
{
    Import(2, Workbook());
    ExpectErrorsFound();
    Click(screen->cmdImport);
    // Ann came again with a middle initial: one SSN is one person, so she is listed and the stored
    // Ann kept, never a second employee with her SSN; the others follow 41.
    EXPECT_EQ(Rows("SELECT PERSID, SSN FROM PERSON WHERE COMPANYID = 7 ORDER BY PERSID"),
              "41|412-34-5678;42|10-2345678;43|523-45-6789;44|APPLIED FOR");
    EXPECT_EQ(Rows("SELECT SSN, NOTES FROM TempPayeeErr WHERE CompanyID = 7 AND SSN = '412-34-5678'"),
              "412-34-5678|Already an employee of the company; the stored employee is kept");
}

// Add keeps the company's employees as the user left them: one named without an SSN, or with a
// TIN of neither length, is no row of this import and stays.
TEST_F(EmployeeListImport, AddKeepsAStoredNamedEmployeeWithoutAnSsn)
{
    Db().Execute("INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME, LNAME) VALUES (50, 7, '', 'Lou', 'Fay'), "
                 "(51, 7, '12345', 'Short', 'Tin'), (52, 7, NULL, 'Nul', 'Tin')");
    Import(2, Workbook());
    ExpectErrorsFound();
    Click(screen->cmdImport);
    EXPECT_EQ(Rows("SELECT PERSID, IFNULL(SSN, 'Null'), FNAME FROM PERSON WHERE COMPANYID = 7 AND PERSID BETWEEN 50 AND 52 ORDER BY PERSID"),
              "50||Lou;51|12345|Short;52|Null|Nul");
    EXPECT_EQ(Rows("SELECT PERSID, SSN FROM PERSON WHERE COMPANYID = 7 AND PERSID > 52 ORDER BY PERSID"),
              "53|10-2345678;54|523-45-6789;55|APPLIED FOR");
}

TEST_F(EmployeeListImport, ARepeatedRowIsKeptOnceAndTheRepeatListed)
{
    const QString path = folder->file(QStringLiteral("twice.xlsx"));
    {
        wb::WorkbookWriter out(path);
        const int s = out.AddSheet(QStringLiteral("RecipientList"));
        for (int row : {2, 3}) {
            out.WriteString(s, row, 1, "523-45-6789");
            out.WriteString(s, row, 2, "Bo");
            out.WriteString(s, row, 4, "Doe");
            out.WriteString(s, row, 7, "1 Bay St");
            out.WriteString(s, row, 9, "Biloxi");
            out.WriteString(s, row, 10, "MS");
            out.WriteString(s, row, 11, "39530");
        }
        ASSERT_TRUE(out.Close());
    }
    Import(1, path);
    ExpectErrorsFound();
    Click(screen->cmdImport);
    EXPECT_EQ(Rows("SELECT PERSID, SSN FROM PERSON WHERE COMPANYID = 7"), "1|523-45-6789");
    EXPECT_EQ(Rows("SELECT SSN, FirstName, LastName, NOTES FROM TempPayeeErr WHERE CompanyID = 7"),
              "523-45-6789|Bo|Doe|The same record is in the file more than once; it is imported once");
    EXPECT_EQ(screen->SSPanel->Caption(), "Employee List Imported.  Original: 2   //   Errors: 1   //   Imported: 1");
}

TEST_F(EmployeeListImport, AFailureHalfwayLeavesTheEmployeesAsTheyWere)
{
    Db().Execute("CREATE TRIGGER refuse BEFORE UPDATE OF NAMELIST ON PERSON BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    const QString before = Rows("SELECT COMPANYID, PERSID, SSN FROM PERSON ORDER BY rowid") + "#" + Rows("SELECT COMPFEDID FROM [1095C]");
    Import(1, Workbook());
    dialogs.ExpectMsgBox(testing_support::Containing("The company's employees are as they were."), ui::vbOK, "Import Data");
    Click(screen->cmdImport);
    EXPECT_EQ(Rows("SELECT COMPANYID, PERSID, SSN FROM PERSON ORDER BY rowid") + "#" + Rows("SELECT COMPFEDID FROM [1095C]"), before);
    // The counts say that of the records read none was imported and none listed.
    EXPECT_EQ(screen->txtOriginal->Text(), "5");
    EXPECT_EQ(screen->txtErrors->Text(), "0");
    EXPECT_EQ(screen->txtTotal->Text(), "0");
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM TempPayeeErr WHERE CompanyID = 7"), "0");
}

TEST_F(EmployeeListImport, AWorkbookWithoutTheSheetIsRefused)
{
    const QString path = folder->file(QStringLiteral("wrong.xlsx"));
    {
        wb::WorkbookWriter out(path);
        out.WriteString(out.AddSheet(QStringLiteral("Sheet1")), 2, 1, "523-45-6789");
        ASSERT_TRUE(out.Close());
    }
    Import(1, path);
    dialogs.ExpectMsgBox("Wrong worksheet for Employees List is selected.\r\nAnd worksheet should be named: RecipientList", ui::vbOK,
                         "Import Data");
    Click(screen->cmdImport);
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM PERSON WHERE COMPANYID = 7"), "1");
}

// A count above what one import reads is refused before anything is read or deleted.
TEST_F(EmployeeListImport, ACountAboveTheMostOneImportReadsIsRefused)
{
    const QString path = Workbook();
    Pick(screen->cboCompany, 0);
    Type(screen->txtExcelRecord, "40000");
    dialogs.ExpectMessageBoxEx(testing_support::Containing("import a list of employees"), 1, "Import Data");
    dialogs.ExpectOpenFile(path);
    dialogs.ExpectMsgBox("An import reads at most 32,759 records. Please split the worksheet into smaller workbooks.", ui::vbOK, "Import Data");
    Click(screen->cmdImport);
    EXPECT_EQ(Rows("SELECT PERSID, SSN FROM PERSON WHERE COMPANYID = 7"), "41|412-34-5678");
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM [1095C] WHERE COMPFEDID = 7"), "1");
    EXPECT_EQ(screen->gridExcel->Rows(), 2);
}

// A cell far longer than any column shows cut in the preview grid; the staging reads it whole.
TEST_F(EmployeeListImport, ALongCellIsShownCutAndStagedFromItsWholeText)
{
    const QString path = folder->file(QStringLiteral("long.xlsx"));
    const QString street = QStringLiteral("  ") + QString(32000, QLatin1Char('s'));
    {
        wb::WorkbookWriter out(path);
        const int sheet = out.AddSheet(QStringLiteral("RecipientList"));
        out.WriteString(sheet, 2, 1, "412-34-5678");
        out.WriteString(sheet, 2, 7, street);
        ASSERT_TRUE(out.Close());
    }
    Pick(screen->cboCompany, 0);
    screen->txtExcelRecord->SetText("1");
    screen->lblDirectory->SetCaption(path);
    ASSERT_TRUE(ReadExcelSheet(*screen).ok);
    EXPECT_EQ(screen->gridExcel->TextMatrix(2, 7), street.left(import_staging::kShownCellChars) + "...");
    ASSERT_TRUE(LoadImportPayees(*screen).ok);
    // Trimmed whole, then judged too long and staged cut, as the error list will show it.
    EXPECT_EQ(Rows("SELECT ADDRESS1 FROM ImportPayees WHERE EE_SSN = '412-34-5678'"), QString(40, QLatin1Char('s')));
}

} // namespace

namespace {

using import_fixture::Count;
using import_fixture::StoredTables;
using import_screen_test::ImportScreen;
using Fields = std::map<QString, QString>;

// The worksheet's columns A to P.
const QStringList kSheetColumns = {"EE_SSN", "FIRSTNAME", "MIDDLENAME", "LASTNAME", "SUFFIX", "NAME2", "ADDRESS1", "ADDRESS2",
                                   "CITY", "STATE", "ZIP", "PROVINCE", "POSTALCODE", "COUNTRYCODE", "PHONE", "IDNUMBER"};

// A good row, changed by a case.
Fields Good(const Fields& change = {})
{
    Fields f = {{"EE_SSN", "301-22-3333"}, {"FIRSTNAME", "Ann"}, {"LASTNAME", "Lee"}, {"ADDRESS1", "1 Oak Rd"},
                {"CITY", "Springfield"}, {"STATE", "IL"}, {"ZIP", "62701"}};
    for (const auto& [k, v] : change)
        f[k] = v;
    return f;
}

// A row of the error list as kErrors shows it.
QString Listed(const Fields& f, const QString& notes)
{
    QStringList out;
    for (const char* c : {"EE_SSN", "FIRSTNAME", "MIDDLENAME", "LASTNAME", "NAME2", "ADDRESS1", "ADDRESS2", "CITY", "STATE", "ZIP",
                          "PHONE", "IDNUMBER"}) {
        const auto found = f.find(QLatin1String(c));
        out << (found == f.end() ? QString() : found->second);
    }
    return out.join(QLatin1Char('|')) + QStringLiteral("|Employees List|") + notes;
}

const QString kPerson = QStringLiteral("SELECT PERSID, SSN, FNAME, MNAME, LNAME, ADDRESS1, CITY, ZIP, CHKSSN, NAMELIST FROM PERSON "
                                       "WHERE COMPANYID = 7 ORDER BY PERSID");
const QString kForms = QStringLiteral("SELECT (SELECT COUNT(*) FROM [1095C] WHERE COMPFEDID = 7), (SELECT COUNT(*) FROM [1095B] WHERE COMPFEDID = 7), "
                                      "(SELECT COUNT(*) FROM [1094C] WHERE COMPFEDID = 7), (SELECT COUNT(*) FROM [1094B] WHERE COMPFEDID = 7)");
const QString kErrors = QStringLiteral("SELECT SSN, FirstName, MidName, LastName, EmpName2, Address1, Address2, City, State, Zip, Phone, "
                                       "IDNUMBER, FILETYPE, NOTES FROM TempPayeeErr WHERE CompanyID = 7 ORDER BY SSN, NOTES");
const QString kControlFirst = QStringLiteral("The FIRSTNAME holds a control character");
const QString kSameEmployee = QStringLiteral("The same employee is in more than one record of the file");

struct ListCase {
    std::string name;
    int answer;                 // 1 Overwrite, 2 Add
    std::vector<Fields> rows;   // worksheet rows 2 on
    QString person;             // the company's employees after; empty: every stored table as it was
    QString errors;
    QString counts;             // rows read / rows listed / employees imported
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class EmployeeListFaults : public ImportScreen, public testing::WithParamInterface<ListCase> {
protected:
    void SetUp() override
    {
        ImportScreen::SetUp();
        if (HasFatalFailure())
            return;
        // A 1095-B with its page and transmittal beside the fixture's 1095-C.
        Db().Execute("INSERT INTO [1095B] (COMPFEDID, PERSID, ID_CLIENT, R_SSN) VALUES (7, 1, '1', '999-00-0001')");
        Db().Execute("INSERT INTO [1095B2] (COMPFEDID, PERSID, ID_CLIENT) VALUES (7, 1, '1')");
        Db().Execute("INSERT INTO [1094B] (COMPFEDID) VALUES (7)");
        // The company's employees with their lines in the employee list.
        Db().Execute("INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME, LNAME, ADDRESS1, NAMELIST) VALUES "
                     "(2, 7, '412-34-5678', 'Kim', 'Park', '7 Elm St', '412-34-5678   Park, Kim')");
        Db().Execute("UPDATE PERSON SET NAMELIST = '999-00-0001   Timer, Old' WHERE COMPANYID = 7 AND PERSID = 1");
    }

    QString Workbook(const std::vector<Fields>& rows)
    {
        const QString path = folder->file(QStringLiteral("employees.xlsx"));
        wb::WorkbookWriter out(path);
        const int sheet = out.AddSheet(QStringLiteral("RecipientList"));
        out.WriteHeader(sheet, 1, kSheetColumns);
        int row = 2;
        for (const Fields& values : rows) {
            for (const auto& [column, text] : values)
                out.WriteString(sheet, row, int(kSheetColumns.indexOf(column)) + 1, text);
            ++row;
        }
        EXPECT_TRUE(out.Close());
        return path;
    }
};

TEST_P(EmployeeListFaults, StoresWhatItCanAndListsTheRestNeverReplacingWithNothing)
{
    const ListCase& c = GetParam();
    const QString path = Workbook(c.rows);
    const QStringList before = StoredTables();

    Choose(CompanyEntry(0), "Employees List", QString::number(c.rows.size()));
    dialogs.ExpectMessageBoxEx(testing_support::Containing("import a list of employees"), c.answer, "Import Data");
    dialogs.ExpectOpenFile(path);
    if (!c.errors.isEmpty())
        ExpectErrorsFound();
    Click(screen->cmdImport);

    const QStringList n = c.counts.split('/');
    const QString counts = "  Original: " + n.value(0) + "   //   Errors: " + n.value(1) + "   //   Imported: " + n.value(2);
    if (c.person.isEmpty()) {
        EXPECT_EQ(StoredTables(), before);
        EXPECT_EQ(screen->SSPanel->Caption(), "No employee was imported." + counts);
    } else {
        EXPECT_EQ(Rows(kPerson), c.person);
        // Overwrite took the company's forms with its employees; Add kept them.
        EXPECT_EQ(Rows(kForms), c.answer == 1 ? "0|0|0|0" : "1|1|1|1");
        EXPECT_EQ(screen->SSPanel->Caption(), "Employee List Imported." + counts);
    }
    EXPECT_EQ(Rows(kErrors), c.errors);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ImportPayees"), 0);
    // The other company is never touched.
    EXPECT_EQ(Rows("SELECT PERSID, SSN FROM PERSON WHERE COMPANYID = 123456"), "1|999-00-0001");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C] WHERE COMPFEDID = 123456"), 1);
}

std::vector<ListCase> ListCases()
{
    const QString n40(40, QLatin1Char('N'));
    const QString rlo = QString::fromUtf8("An\u202En");
    const QString nul = QStringLiteral("An") + QChar(0) + QStringLiteral("n");
    // Three rows, each failing for its own reason.
    const std::vector<Fields> allFail = {Good({{"EE_SSN", "623456789"}}), Good({{"EE_SSN", "102-33-4444"}, {"FIRSTNAME", QString(41, 'N')}}),
                                         Good({{"EE_SSN", "203-44-5555"}, {"CITY", "Spring\tfield"}})};
    const QString allFailListed = Listed(Good({{"EE_SSN", "102-33-4444"}, {"FIRSTNAME", n40}}), "The FIRSTNAME is longer than 40 characters") + ";" +
                                  Listed(Good({{"EE_SSN", "203-44-5555"}, {"CITY", "Spring\tfield"}}), "The CITY holds a control character") + ";" +
                                  Listed(Good({{"EE_SSN", "623456789"}}), "TIN not in proper format");
    return {
        // One row that cannot be stored as it stands: listed, and nothing else changes.
        {"LongFirstName", 1, {Good({{"FIRSTNAME", QString(41, 'N')}})}, {}, Listed(Good({{"FIRSTNAME", n40}}), "The FIRSTNAME is longer than 40 characters"), "1/1/0"},
        {"LongLastName", 1, {Good({{"LASTNAME", QString(300, 'L')}})}, {},
         Listed(Good({{"LASTNAME", QString(40, 'L')}}), "The LASTNAME is longer than 40 characters"), "1/1/0"},
        {"LongStreet", 1, {Good({{"ADDRESS1", QString(950, 'S')}})}, {},
         Listed(Good({{"ADDRESS1", QString(40, 'S')}}), "The ADDRESS1 is longer than 40 characters"), "1/1/0"},
        {"TabInName", 1, {Good({{"FIRSTNAME", "An\tn"}})}, {}, Listed(Good({{"FIRSTNAME", "An\tn"}}), kControlFirst), "1/1/0"},
        {"BellInName", 1, {Good({{"LASTNAME", "Le\ae"}})}, {}, Listed(Good({{"LASTNAME", "Le\ae"}}), "The LASTNAME holds a control character"), "1/1/0"},
        {"RightToLeftOverrideInName", 1, {Good({{"FIRSTNAME", rlo}})}, {}, Listed(Good({{"FIRSTNAME", rlo}}), "The FIRSTNAME holds a writing-direction mark (not printed or e-filed)"), "1/1/0"},
        {"EscapedNul", 1, {Good({{"FIRSTNAME", "An_x0000_n"}})}, {}, Listed(Good({{"FIRSTNAME", nul}}), kControlFirst), "1/1/0"},
        {"EscapedLoneSurrogate", 1, {Good({{"FIRSTNAME", "An_xD800_n"}})}, {},
         Listed(Good({{"FIRSTNAME", "An?n"}}), "The FIRSTNAME holds a broken character that cannot be stored"),
         "1/1/0"},
        // A street of writing-direction marks alone (copied from a page of mixed writing direction)
        // is no street: listed as missing, never stored as an address.
        {"StreetOfDirectionMarksAlone", 1, {Good({{"ADDRESS1", QStringLiteral("\u200F\u2066\u2069\u200E")}})}, {},
         Listed(Good({{"ADDRESS1", ""}}), "Please complete employee's address."), "1/1/0"},
        // Every row fails: Overwrite and Add both leave the employees and forms as they were.
        {"EveryRowFailsUnderOverwrite", 1, allFail, {}, allFailListed, "3/3/0"},
        {"EveryRowFailsUnderAdd", 2, allFail, {}, allFailListed, "3/3/0"},
        // One good row replaces the company's employees and its forms go; the bad row is listed.
        // A value of exactly its column's length is stored whole; the middle initial keeps one letter.
        {"OneGoodOneBadUnderOverwrite", 1,
         {Good({{"MIDDLENAME", "Quinn"}, {"ADDRESS1", QString(40, 'A')}}),
          Good({{"EE_SSN", "102-33-4444"}, {"FIRSTNAME", "Bob"}, {"LASTNAME", QString(41, 'L')}})},
         "1|301-22-3333|Ann|Q|Lee|" + QString(40, 'A') + "|Springfield|62701|-1|301-22-3333   Lee, Ann Q",
         Listed(Good({{"EE_SSN", "102-33-4444"}, {"FIRSTNAME", "Bob"}, {"LASTNAME", QString(40, 'L')}}), "The LASTNAME is longer than 40 characters"),
         "2/1/1"},
        // A spreadsheet's error value is no value, and a TIN that is a word is no TIN: listed, never
        // stored as "APPLIED FOR" or as a ZIP with a zero in front.
        {"TinNotAvailable", 1, {Good({{"EE_SSN", "#N/A"}})}, {},
         Listed(Good({{"EE_SSN", "#N-A"}}), "Incorrect TIN") + ";" + Listed(Good({{"EE_SSN", "#N/A"}}), "The EE_SSN holds the spreadsheet error #N/A"),
         "1/1/0"},
        {"ZipNotAvailable", 1, {Good({{"ZIP", "#N/A"}})}, {}, Listed(Good({{"ZIP", "#N/A"}}), "The ZIP holds the spreadsheet error #N/A"), "1/1/0"},
        {"TinAWord", 1, {Good({{"EE_SSN", "unknown"}})}, {}, Listed(Good({{"EE_SSN", "unknown"}}), "TIN not in proper format"), "1/1/0"},
        // An employee without a last name (nor a second name line) is refused as the employee
        // screen refuses one; a missing TIN is an SSN applied for.
        {"NoLastName", 1, {Good({{"LASTNAME", ""}})}, {}, Listed(Good({{"LASTNAME", ""}}), "Please enter Full Name for this employee."), "1/1/0"},
        {"NoTin", 1, {Good({{"EE_SSN", ""}})}, "1|APPLIED FOR|Ann||Lee|1 Oak Rd|Springfield|62701|0|APPLIED FOR   Lee, Ann", "", "1/0/1"},
        // Another person under the TIN of a faulty row is not stored in its stead: both rows are
        // listed as one employee given twice, the faulty one for its fault too.
        {"AFaultyRowAndAnotherOfItsTin", 1, {Good(), Good({{"FIRSTNAME", "Annie"}, {"CITY", "Spring\afield"}})}, {},
         Listed(Good({{"FIRSTNAME", "Annie"}, {"CITY", "Spring\afield"}}), "The CITY holds a control character") + ";" +
             Listed(Good(), kSameEmployee) + ";" + Listed(Good({{"FIRSTNAME", "Annie"}, {"CITY", "Spring\afield"}}), kSameEmployee),
         "2/2/0"},
        // Two rows alike that are listed for a fault are both listed, and neither stored.
        {"TwoRowsAlikeWithAFault", 1, {Good({{"CITY", "Spring\afield"}}), Good({{"CITY", "Spring\afield"}})}, {},
         Listed(Good({{"CITY", "Spring\afield"}}), "The CITY holds a control character") + ";" +
             Listed(Good({{"CITY", "Spring\afield"}}), "The CITY holds a control character"),
         "2/2/0"},
        // Without a TIN the name is the employee: two records of one name are one person given
        // twice, listed both; another name without a TIN is stored.
        {"OneNameWithoutTinTwice", 1,
         {Good({{"EE_SSN", ""}, {"FIRSTNAME", "Dee"}, {"LASTNAME", "Fox"}}), Good({{"EE_SSN", ""}, {"FIRSTNAME", "dee"}, {"LASTNAME", "FOX"}, {"ADDRESS1", "2 Elm St"}}),
          Good({{"EE_SSN", ""}, {"FIRSTNAME", "Eve"}, {"LASTNAME", "Hill"}})},
         "1|APPLIED FOR|Eve||Hill|1 Oak Rd|Springfield|62701|0|APPLIED FOR   Hill, Eve",
         Listed(Good({{"EE_SSN", "APPLIED FOR"}, {"FIRSTNAME", "Dee"}, {"LASTNAME", "Fox"}}), kSameEmployee) + ";" +
             Listed(Good({{"EE_SSN", "APPLIED FOR"}, {"FIRSTNAME", "dee"}, {"LASTNAME", "FOX"}, {"ADDRESS1", "2 Elm St"}}), kSameEmployee),
         "3/2/1"},
        // Companies without a TIN are told apart by their second name line.
        {"TwoCompaniesWithoutTin", 1,
         {Good({{"EE_SSN", ""}, {"FIRSTNAME", ""}, {"LASTNAME", ""}, {"NAME2", "Acme Trust"}}),
          Good({{"EE_SSN", ""}, {"FIRSTNAME", ""}, {"LASTNAME", ""}, {"NAME2", "Beta Fund"}})},
         "1|APPLIED FOR||||1 Oak Rd|Springfield|62701|0|APPLIED FOR   Acme Trust;2|APPLIED FOR||||1 Oak Rd|Springfield|62701|0|APPLIED FOR   Beta Fund",
         "", "2/0/2"},
        // Add: an employee the company has already, given again, is said and the stored one kept
        // (Kim, stored on Elm St, given on Oak Rd).
        {"AddGivesAStoredEmployeeAgain", 2, {Good({{"EE_SSN", "412-34-5678"}, {"FIRSTNAME", "Kim"}, {"LASTNAME", "Park"}}), Good()},
         "1|999-00-0001|Old||Timer||||-1|999-00-0001   Timer, Old;2|412-34-5678|Kim||Park|7 Elm St|||-1|412-34-5678   Park, Kim;"
         "3|301-22-3333|Ann||Lee|1 Oak Rd|Springfield|62701|-1|301-22-3333   Lee, Ann",
         Listed(Good({{"EE_SSN", "412-34-5678"}, {"FIRSTNAME", "Kim"}, {"LASTNAME", "Park"}}),
                "Already an employee of the company; the stored employee is kept"),
         "2/1/1"},
        // Add: one SSN is one person. Kim's SSN under another name is listed and stores nothing:
        // no second employee with the SSN, Kim's address untouched; Kim under another middle
        // initial at another address is Kim, kept whole as stored.
        {"AddGivesAStoredSsnUnderAnotherName", 2,
         {Good({{"EE_SSN", "412-34-5678"}, {"FIRSTNAME", "Rosa"}, {"LASTNAME", "Pérez"}, {"ADDRESS1", "77 Shore Rd #5"}, {"CITY", "San Juan"},
                {"STATE", "PR"}, {"ZIP", "00901"}}),
          Good()},
         "1|999-00-0001|Old||Timer||||-1|999-00-0001   Timer, Old;2|412-34-5678|Kim||Park|7 Elm St|||-1|412-34-5678   Park, Kim;"
         "3|301-22-3333|Ann||Lee|1 Oak Rd|Springfield|62701|-1|301-22-3333   Lee, Ann",
         Listed(Good({{"EE_SSN", "412-34-5678"}, {"FIRSTNAME", "Rosa"}, {"LASTNAME", "Pérez"}, {"ADDRESS1", "77 Shore Rd #5"},
                      {"CITY", "San Juan"}, {"STATE", "PR"}, {"ZIP", "00901"}}),
                import_checks::kOneSsnTwoNames),
         "2/1/1"},
        {"AddGivesAStoredEmployeeWithAnotherMiddleInitial", 2,
         {Good({{"EE_SSN", "412-34-5678"}, {"FIRSTNAME", "KIM"}, {"MIDDLENAME", "J"}, {"LASTNAME", "Park"}})},
         {}, Listed(Good({{"EE_SSN", "412-34-5678"}, {"FIRSTNAME", "KIM"}, {"MIDDLENAME", "J"}, {"LASTNAME", "Park"}}),
                    "Already an employee of the company; the stored employee is kept"),
         "1/1/0"},
        // A territory is the state of its address, on this route as on every other: a postal code
        // given without a ZIP code is the ZIP code; another state beside the territory is listed.
        {"ATerritorysPostalCodeIsItsZipCode", 1,
         {Good({{"COUNTRYCODE", "PR"}, {"STATE", ""}, {"ZIP", ""}, {"POSTALCODE", "00901"}}),
          Good({{"EE_SSN", "102-33-4444"}, {"COUNTRYCODE", "AS"}, {"STATE", "AS"}, {"ZIP", ""}, {"POSTALCODE", "96799"}}),
          Good({{"EE_SSN", "203-44-5555"}, {"STATE", "pr"}, {"ZIP", ""}, {"POSTALCODE", "00907"}})},
         "1|102-33-4444|Ann||Lee|1 Oak Rd|Springfield|96799|-1|102-33-4444   Lee, Ann;2|203-44-5555|Ann||Lee|1 Oak Rd|Springfield|00907|-1|"
         "203-44-5555   Lee, Ann;3|301-22-3333|Ann||Lee|1 Oak Rd|Springfield|00901|-1|301-22-3333   Lee, Ann",
         "", "3/0/3"},
        {"ATerritoryWithAnotherState", 1, {Good({{"COUNTRYCODE", "MP"}, {"STATE", "NY"}, {"ZIP", "10001"}})}, {},
         Listed(Good({{"COUNTRYCODE", "MP"}, {"STATE", "NY"}, {"ZIP", "10001"}}),
                "The state of an address in NORTHERN MARIANA ISLANDS is MP, not NY."),
         "1/1/0"},
    };
}

// Add finds a stored employee by the digits of the SSN, whatever layout it is stored in (the
// employee screen keeps Kim's without dashes as it is): Kim given again is said and kept once,
// another name under her SSN is one SSN with two names; never a second employee with her SSN.
TEST_F(EmployeeListFaults, AddFindsAStoredEmployeeByTheDigitsOfTheSsn)
{
    Db().Execute("UPDATE PERSON SET SSN = '412345678', NAMELIST = '412345678   Park, Kim' WHERE COMPANYID = 7 AND PERSID = 2");
    const Fields kim = Good({{"EE_SSN", "412-34-5678"}, {"FIRSTNAME", "Kim"}, {"LASTNAME", "Park"}});
    const Fields rosa = Good({{"EE_SSN", "412-34-5678"}, {"FIRSTNAME", "Rosa"}, {"LASTNAME", "Perez"}});
    const struct {
        Fields row;
        QString notes;
    } cases[] = {{kim, QStringLiteral("Already an employee of the company; the stored employee is kept")}, {rosa, import_checks::kOneSsnTwoNames}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row.at("FIRSTNAME").toStdString());
        const QString path = Workbook({c.row});
        Choose(CompanyEntry(0), "Employees List", "1");
        dialogs.ExpectMessageBoxEx(testing_support::Containing("import a list of employees"), 2, "Import Data");
        dialogs.ExpectOpenFile(path);
        ExpectErrorsFound();
        Click(screen->cmdImport);
        dialogs.VerifyAndClear();
        EXPECT_EQ(Rows("SELECT PERSID, SSN, FNAME, LNAME, ADDRESS1 FROM PERSON WHERE COMPANYID = 7 ORDER BY PERSID"),
                  "1|999-00-0001|Old|Timer|;2|412345678|Kim|Park|7 Elm St");
        EXPECT_EQ(Rows(kErrors), Listed(c.row, c.notes));
    }
}

INSTANTIATE_TEST_SUITE_P(ListsUsersBring, EmployeeListFaults, testing::ValuesIn(ListCases()),
                         [](const testing::TestParamInfo<ListCase>& info) { return info.param.name; });

// A list openpyxl wrote: a last name that is a formula saved without its value, error values
// saved as error cells, a TIN that is a word, a ZIP kept as a number, and a record after the count
// typed, which the closing status names.
TEST_F(ImportScreen, AnEmployeeListFromAnotherProgramIsStoredOnlyAsItStands)
{
    const QString path = QDir::cleanPath(QStringLiteral(FILARION_SOURCE_RESOURCES) + QStringLiteral("/../tests/import/fixtures/op_employees.xlsx"));
    Choose(CompanyEntry(0), "Employees List", "6");
    dialogs.ExpectMessageBoxEx(testing_support::Containing("import a list of employees"), 1, "Import Data");
    dialogs.ExpectOpenFile(path);
    ExpectErrorsFound();
    Click(screen->cmdImport);

    EXPECT_EQ(Rows(kPerson), "1|301-22-3333|Ann||Lee|1 Oak Rd|Springfield|62701|-1|301-22-3333   Lee, Ann;"
                             "2|306-77-8888|Fay||Hill|5 Elm St|Chicago|02134|-1|306-77-8888   Hill, Fay");
    EXPECT_EQ(Rows("SELECT SSN, FirstName, LastName, Zip, NOTES FROM TempPayeeErr WHERE CompanyID = 7 ORDER BY SSN, NOTES"),
              "#N-A|Cy|Doe|60601|Incorrect TIN;#N/A|Cy|Doe|60601|The EE_SSN holds the spreadsheet error #N/A;"
              "102-33-4444|Bob||60601|Please enter Full Name for this employee.;"
              "305-66-7777|Eve|Gray|#DIV/0!|The ZIP holds the spreadsheet error #DIV/0!;"
              "unknown|Dee|Fox|60601|TIN not in proper format");
    EXPECT_EQ(screen->SSPanel->Caption(), "Employee List Imported.  Original: 6   //   Errors: 4   //   Imported: 2"
                                          " The worksheet holds 7 records; the first 6 were read and 2 of them imported."
                                          " Row 8 was not read: type the number of records to read them.");
}

// A list openpyxl wrote as a user fills it the way the form workbooks are filled: the template's
// heading in row 1 and twelve employees in rows 10 to 21. Told 12, every one is read and stored
// (a ZIP kept as a number keeps its leading zero, a telephone with dots is laid out); told fewer,
// the result names the rows left unread.
TEST_F(ImportScreen, AnEmployeeListFilledFromRowTenIsReadFromItsFirstRecord)
{
    const QString path =
        QDir::cleanPath(QStringLiteral(FILARION_SOURCE_RESOURCES) + QStringLiteral("/../tests/import/fixtures/op_employees_row10.xlsx"));
    const struct {
        const char* count;
        int stored;
        QString caption;
    } cases[] = {
        {"12", 12, "Employee List Imported.  Original: 12   //   Errors: 0   //   Imported: 12"},
        {"8", 8,
         "Employee List Imported.  Original: 8   //   Errors: 0   //   Imported: 8 The worksheet holds 12 records; the first 8 "
         "were read and 8 of them imported. Rows 18 to 21 were not read: type the number of records to read them."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        Choose(CompanyEntry(0), "Employees List", c.count);
        dialogs.ExpectMessageBoxEx(testing_support::Containing("import a list of employees"), 1, "Import Data");
        dialogs.ExpectOpenFile(path);
        Click(screen->cmdImport);
        dialogs.VerifyAndClear();
        EXPECT_EQ(screen->SSPanel->Caption(), c.caption);
        EXPECT_EQ(Rows("SELECT COUNT(*) FROM PERSON WHERE COMPANYID = 7"), QString::number(c.stored));
        EXPECT_EQ(Rows("SELECT COUNT(*) FROM TempPayeeErr WHERE CompanyID = 7"), "0");
    }
    EXPECT_EQ(Rows("SELECT SSN, FNAME, ADDRESS1, ZIP, PHONE FROM PERSON WHERE COMPANYID = 7 AND FNAME IN ('Emp1', 'Emp6', 'Emp7', "
                   "'Emp8') ORDER BY SSN"),
              "401-11-2222|Emp1|1 Oak Rd|62701|(217) 555-0101;406-11-2222|Emp6|6 Oak Rd|02134|(217) 555-0106;"
              "407-11-2222|Emp7|7 Oak Rd|62701|(217) 555-0107;408-11-2222|Emp8|8 Oak Rd|62701|(217) 555-0108");
}

} // namespace

namespace {

// The worksheet's columns are the staging table's, at its widths, so that "too long" means what
// the table can hold; the middle initial is taken after the blanks in front of it.
TEST(EmployeeListColumns, FollowTheStagingTable)
{
    const auto& cols = EmployeeListColumns();
    data::Catalog catalog;
    data::AddImportTables(catalog);
    const db::TableLayout* layout = nullptr;
    for (const data::CatalogTable& t : catalog)
        if (t.layout.name == QLatin1String("ImportPayees"))
            layout = &t.layout;
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->fields.size(), cols.size() + 1);
    EXPECT_EQ(layout->fields[0].name, "COMPANYID");
    for (size_t i = 0; i < cols.size(); ++i) {
        EXPECT_EQ(layout->fields[i + 1].name, cols[i].name);
        EXPECT_EQ(layout->fields[i + 1].size, cols[i].width) << cols[i].name.toStdString();
        EXPECT_EQ(cols[i].sheetColumn, int(i) + 1);
    }
    const auto initial = std::find_if(cols.begin(), cols.end(), [](const auto& c) { return c.name == QLatin1String("MIDDLENAME"); });
    ASSERT_NE(initial, cols.end());
    const import_staging::StagedCell staged = import_staging::StageCell(*initial, "  quinn ");
    EXPECT_EQ(staged.value, "q");
    EXPECT_TRUE(staged.fault.isEmpty());
}

TEST_F(EmployeeListImport, AFileThatIsNoWorkbookIsRefusedForWhatItIs)
{
    const QString whole = Workbook();
    const QByteArray bytes = [&] {
        QFile f(whole);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    struct Case {
        const char* name;
        QByteArray content;
        QString message;
    };
    const QString path = folder->file(QStringLiteral("chosen.xlsx"));
    const Case cases[] = {
        {"random bytes", QByteArray(5000, '\x37'), "The file " + path + " is not an Excel workbook."},
        {"a workbook cut short", bytes.left(bytes.size() / 2), "The workbook " + path + " is damaged and cannot be read."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.content);
        }
        Import(1, path);
        dialogs.ExpectMsgBox(c.message, ui::vbOK, "Import Data");
        Click(screen->cmdImport);
        dialogs.VerifyAndClear();
        EXPECT_EQ(Rows("SELECT COUNT(*) FROM ImportPayees"), "0");
        EXPECT_EQ(Rows("SELECT COUNT(*) FROM PERSON WHERE COMPANYID = 7"), "1");
    }
}

} // namespace

namespace {

class EmployeeListCountries : public EmployeeListFaults {};

} // namespace

// Employees abroad: the country code is read by the one country reader ("UK" is stored GB, "ca"
// CA) and the country's name taken from the list; a code off the list, or a province the e-file
// cannot take, lists the row with its reason, and the rest are stored.
TEST_F(EmployeeListCountries, ACountryIsStoredAsTheListHasItAndOneTheEfileCannotSendIsListed)
{
    const auto abroad = [](const char* ssn, const char* code, const char* province, const char* postal) {
        return Good({{"EE_SSN", ssn}, {"STATE", ""}, {"ZIP", ""}, {"COUNTRYCODE", code}, {"PROVINCE", province},
                     {"POSTALCODE", postal}});
    };
    const std::vector<Fields> rows = {
        abroad("301-22-3331", "CA", "ON", "M5V 2T6"), abroad("301-22-3332", "UK", "", "SW1A 1AA"),
        abroad("301-22-3334", "ca", "ON", "M5V 2T6"), abroad("301-22-3335", "MX", "JA", "44100"),
        abroad("301-22-3336", "MX", "JAL", "44100"),  abroad("301-22-3337", "XX", "", "12345"),
        Good({{"EE_SSN", "301-22-3338"}}),
    };
    const QString path = Workbook(rows);
    Choose(CompanyEntry(0), "Employees List", QString::number(rows.size()));
    dialogs.ExpectMessageBoxEx(testing_support::Containing("import a list of employees"), 1, "Import Data");
    dialogs.ExpectOpenFile(path);
    ExpectErrorsFound();
    Click(screen->cmdImport);

    EXPECT_EQ(Rows("SELECT SSN, COUNTRYCODE, COUNTRYNAME, PROVINCE, POSTALCODE, STATE FROM PERSON WHERE COMPANYID = 7 ORDER BY SSN"),
              "301-22-3331|CA|CANADA|ON|M5V 2T6|;301-22-3332|GB|UNITED KINGDOM||SW1A 1AA|;"
              "301-22-3334|CA|CANADA|ON|M5V 2T6|;301-22-3335|MX|MEXICO|JA|44100|;301-22-3338|||||IL");
    EXPECT_EQ(Rows(kErrors), Listed(rows[4], "\"JAL\" is 3 characters long, and the e-file takes at most 2") + ";" +
                                 Listed(rows[5], "\"XX\" is not a country code of the program's list"));
}

// The country column read whole by the one country reader, as the employee screen's country box
// reads it: a code or a name of the list in any letter case ("ca", "Canada", "United Kingdom") is
// stored as the list's code and name; a territory of the United States with its state and ZIP code
// is a United States address, its code the state where the row gives none; any other text is
// listed with its reason, quoting the text whole (never cut to the column's two characters).
TEST_F(EmployeeListCountries, ACountryCodeOrNameIsReadWholeAndATerritoryIsAUnitedStatesAddress)
{
    std::vector<Fields> rows;
    QStringList stored, listed;
    int taken = 0;
    int serial = 4000;
    for (const value_cases::CountryTextCase& c : value_cases::CountryTextCases()) {
        const QString ssn = QStringLiteral("301-22-%1").arg(++serial);
        const bool refused = c.code == value_cases::kRefused;
        const bool us = !refused && (c.code == QLatin1String("US") || !c.state.isEmpty());
        const Fields row = Good({{"EE_SSN", ssn}, {"COUNTRYCODE", c.text}, {"STATE", us && c.state.isEmpty() ? "IL" : ""},
                                 {"ZIP", us ? "00901" : ""}, {"POSTALCODE", us ? "" : "12345"}});
        rows.push_back(row);
        if (refused) {
            listed << Listed(row, "\"" + c.text + "\" is not a country" + (c.text.size() == 2 ? " code" : "") + " of the program's list");
            continue;
        }
        ++taken;
        // No country at all is the United States, stored as the file gives it: no code, no name.
        const bool none = c.text.isEmpty();
        stored << QStringList{ssn, none ? "" : c.code, none ? "" : ApostropheToQuote(c.name), us ? (c.state.isEmpty() ? "IL" : c.state) : "",
                              us ? "00901" : "", us ? "" : "12345"}
                      .join('|');
    }
    // A territory with a complete state and ZIP code, as a user writes it.
    for (const auto& [code, name, state, zip] : {std::tuple{"PR", "PUERTO RICO", "PR", "00907"}, std::tuple{"GU", "GUAM", "GU", "96910"}}) {
        const QString ssn = QStringLiteral("301-22-%1").arg(++serial);
        rows.push_back(Good({{"EE_SSN", ssn}, {"COUNTRYCODE", code}, {"STATE", state}, {"ZIP", zip}}));
        stored << QStringList{ssn, code, name, state, zip, ""}.join('|');
        ++taken;
    }
    const QString path = Workbook(rows);
    Choose(CompanyEntry(0), "Employees List", QString::number(rows.size()));
    dialogs.ExpectMessageBoxEx(testing_support::Containing("import a list of employees"), 1, "Import Data");
    dialogs.ExpectOpenFile(path);
    ExpectErrorsFound();
    Click(screen->cmdImport);

    EXPECT_EQ(Rows("SELECT SSN, COUNTRYCODE, COUNTRYNAME, STATE, ZIP, POSTALCODE FROM PERSON WHERE COMPANYID = 7 ORDER BY SSN"),
              stored.join(';'));
    EXPECT_EQ(Rows(kErrors), listed.join(';'));
    EXPECT_EQ(screen->txtTotal->Text(), QString::number(taken));
}

// The suffix by the suffix reader, as the screens store it ("Jr." is stored Jr, the letter case
// kept); one it refuses is listed with its reason, the suffix quoted whole.
TEST_F(EmployeeListCountries, TheSuffixIsStoredByTheSuffixReader)
{
    const std::vector<Fields> rows = {Good({{"EE_SSN", "301-22-3331"}, {"SUFFIX", "Jr."}}),
                                      Good({{"EE_SSN", "301-22-3332"}, {"SUFFIX", "III"}}),
                                      Good({{"EE_SSN", "301-22-3334"}, {"SUFFIX", "sr."}}),
                                      Good({{"EE_SSN", "301-22-3335"}, {"SUFFIX", "J&r"}})};
    const QString path = Workbook(rows);
    Choose(CompanyEntry(0), "Employees List", QString::number(rows.size()));
    dialogs.ExpectMessageBoxEx(testing_support::Containing("import a list of employees"), 1, "Import Data");
    dialogs.ExpectOpenFile(path);
    ExpectErrorsFound();
    Click(screen->cmdImport);

    EXPECT_EQ(Rows("SELECT SSN, SUFFIX FROM PERSON WHERE COMPANYID = 7 ORDER BY SSN"),
              "301-22-3331|Jr;301-22-3332|III;301-22-3334|sr");
    EXPECT_EQ(Rows(kErrors), Listed(rows[3], "\"J&r\" is not a suffix of up to 3 letters or digits (Jr, Sr, III)"));
}
