// The employee list imported through "Import Data": a "RecipientList" workbook as a user keeps
// it (SSNs as numbers with a custom format, a ZIP stored as a number, apostrophes everywhere)
// becomes the company's employees; rows that fail the TIN rules go to the error list.
#include "ImportFixture.h"
#include "data/DBObj.h"
#include "import/frmDataImportPrep.h"
#include "import/modImportEmployees.h"
#include "platform/workbook/WorkbookWriter.h"
#include "support/Drivers.h"
#include "support/ProgramFolder.h"
#include "support/TestDatabase.h"
#include <QFile>
#include <memory>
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
        const QStringList ann{"412-34-5678", "Ann", "Q", "O'Neil", "", "", "1 O'Hara St", "", "D'Iberville", "MS", ""};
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
    dialogs.ExpectMsgBox(testing_support::Containing("There were errors found"), ui::vbOK, "Errors Found");
    Click(screen->cmdImport);
    EXPECT_EQ(screen->SSPanel->Caption(), "Employee List Imported.");
    EXPECT_EQ(Rows("SELECT PERSID, SSN, CHKSSN, NAMELIST, ZIP FROM PERSON WHERE COMPANYID = 7 ORDER BY PERSID"),
              "1|10-2345678|0|10-2345678    Acme\"s Trust|"
              ";2|412-34-5678|-1|412-34-5678   O\"Neil, Ann Q|"
              ";3|523-45-6789|-1|523-45-6789   D\"Arcy, Bo|02134"
              ";4|APPLIED FOR|0|APPLIED FOR   Fox, Di|");
    EXPECT_EQ(Rows("SELECT ADDRESS1, CITY FROM PERSON WHERE COMPANYID = 7 AND PERSID = 2"), "1 O\"Hara St|D\"Iberville");
    EXPECT_EQ(Rows("SELECT CompanyID, SSN, NOTES, FILETYPE FROM TempPayeeErr ORDER BY CompanyID, FILETYPE"),
              "7|623456789|Code 1E needs an amount|1095-C;7|623456789|TIN not in proper format|Employees List;"
              "8|623456789|Invalid TIN|Employees List");
    // The company's forms went; the other company's employees, even one with a short TIN, stay.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM [1095C] WHERE COMPFEDID = 7"), "0");
    EXPECT_EQ(Rows("SELECT PERSID FROM PERSON WHERE COMPANYID = 8 ORDER BY PERSID"), "3;4");
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM ImportPayees"), "0");
}

TEST_F(EmployeeListImport, AddNumbersAfterTheHighestAndKeepsEachEmployeeOnce)
{
    Import(2, Workbook());
    dialogs.ExpectMsgBox(testing_support::Containing("There were errors found"), ui::vbOK, "Errors Found");
    Click(screen->cmdImport);
    // Ann came again with a middle initial: another name list, so both stay; the others follow 41.
    EXPECT_EQ(Rows("SELECT PERSID, SSN FROM PERSON WHERE COMPANYID = 7 ORDER BY PERSID"),
              "41|412-34-5678;42|10-2345678;43|412-34-5678;44|523-45-6789;45|APPLIED FOR");
}

TEST_F(EmployeeListImport, ARepeatedRowIsKeptOnce)
{
    const QString path = folder->file(QStringLiteral("twice.xlsx"));
    {
        wb::WorkbookWriter out(path);
        const int s = out.AddSheet(QStringLiteral("RecipientList"));
        for (int row : {2, 3}) {
            out.WriteString(s, row, 1, "523-45-6789");
            out.WriteString(s, row, 2, "Bo");
        }
        ASSERT_TRUE(out.Close());
    }
    Import(1, path);
    Click(screen->cmdImport);
    EXPECT_EQ(Rows("SELECT PERSID, SSN FROM PERSON WHERE COMPANYID = 7"), "1|523-45-6789");
}

TEST_F(EmployeeListImport, AFailureHalfwayLeavesTheEmployeesAsTheyWere)
{
    Db().Execute("CREATE TRIGGER refuse BEFORE UPDATE OF NAMELIST ON PERSON BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    const QString before = Rows("SELECT COMPANYID, PERSID, SSN FROM PERSON ORDER BY rowid") + "#" + Rows("SELECT COMPFEDID FROM [1095C]");
    Import(1, Workbook());
    dialogs.ExpectMsgBox(testing_support::Containing("The company's employees are as they were."), ui::vbOK, "Import Data");
    Click(screen->cmdImport);
    EXPECT_EQ(Rows("SELECT COMPANYID, PERSID, SSN FROM PERSON ORDER BY rowid") + "#" + Rows("SELECT COMPFEDID FROM [1095C]"), before);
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
