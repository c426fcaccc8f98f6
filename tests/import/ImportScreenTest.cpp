// "Import Data" used as a user would: a company and a template chosen, a record count typed, a
// workbook picked, Overwrite or Add answered; then the stored employees and forms, the counts and
// the status text. Failures store nothing; Reset Database and Get Template act on one company.
#include "ImportScreenFixture.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/WorkbookWriter.h"
#include "support/Drivers.h"
#include "support/ProgramFolder.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"
#include <QStringList>
#include <map>
#include <memory>
#include <gtest/gtest.h>

using testing_support::Click;
using testing_support::Pick;
using testing_support::Type;

using namespace import_screen_test;

namespace {

TEST_F(ImportScreen, AWorkbookOf1095CFormsIsStoredOverTheCompanysFormsAndRebuildsIts1094C)
{
    const QString path = Workbook1095C({
        WithAddress({{"R_FNAME", "Ann"}, {"R_LNAME", "O'Neil"}, {"R_SSN", "301-22-3333"}, {"CODE_14_ALL", "1E"}, {"AMT_15_ALL", "95.5"},
                     {"R_POSTALCODE", "2134"}}),
        WithAddress({{"R_FNAME", "Bob"}, {"R_LNAME", "Ray"}, {"R_SSN", "102-33-4444"}, {"CODE_14_ALL", "1A"}}),
        // Code 1E needs the employee's share: this row is listed and left out.
        WithAddress({{"R_FNAME", "Cy"}, {"R_LNAME", "Doe"}, {"R_SSN", "203-44-5555"}, {"CODE_14_ALL", "1E"}}),
    });
    // Listed as every company box lists them: the office code (none here), then the name.
    EXPECT_TRUE(CompanyEntry(0).startsWith("   Acme Tools "));
    EXPECT_TRUE(CompanyEntry(1).startsWith("   Zeta 's Shop "));
    Choose(CompanyEntry(0), "1095-C", "3");
    EXPECT_EQ(screen->txtCompID->Text(), "7");
    EXPECT_EQ(screen->txtFormList->Text(), "1095C");
    EXPECT_EQ(screen->txtPayerCity->Text(), "Springfield, IL 62701");
    ASSERT_TRUE(screen->cmdImport->Enabled());

    dialogs.ExpectMessageBoxEx(testing_support::Containing(kOverwrite), 1, "Import Data");
    dialogs.ExpectOpenFile(path);
    dialogs.ExpectMsgBox(testing_support::Containing("There were errors found during the import process."), ui::vbOK, "Errors Found");
    Click(screen->cmdImport);

    EXPECT_EQ(screen->txtOriginal->Text() + "/" + screen->txtErrors->Text() + "/" + screen->txtTotal->Text(), "3/1/2");
    EXPECT_EQ(Rows("SELECT SSN, FILETYPE FROM TempPayeeErr WHERE CompanyID = 7"), "203-44-5555|1095-C");
    EXPECT_EQ(Rows("SELECT PERSID, SSN, LNAME, ZIP FROM PERSON WHERE COMPANYID = 7 ORDER BY PERSID"),
              "1|999-00-0001|Timer|;2|102-33-4444|Ray|62701;3|301-22-3333|O\"Neil|02134");
    EXPECT_EQ(Rows("SELECT PERSID, ID_CLIENT, CODE_14_ALL FROM [1095C] WHERE COMPFEDID = 7 ORDER BY PERSID"), "2|1|1A;3|1|1E");
    EXPECT_EQ(Rows("SELECT PERSID, ID_CLIENT FROM [1095C2] WHERE COMPFEDID = 7 ORDER BY PERSID"), "2|1;3|1");
    // The other company is untouched; the staging table is empty again; the 1094-C was rebuilt.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C] WHERE COMPFEDID = 123456"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM y151095C"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1094C] WHERE COMPFEDID = 7"), 1);
    EXPECT_EQ(screen->SSPanel->Caption(), " 1095-C tax file is imported.");
    testing_support::SaveScreenshot(screen, "frmDataImportPrep");
}

// The same workbook added again: its employees have finished forms now, so the second import lists
// them and stores no second form (two finished forms of one employee would both print and e-file).
TEST_F(ImportScreen, AddingTheSameWorkbookAgainListsItsEmployeesAndStoresNoSecondForm)
{
    const QString path = Workbook1095C({
        WithAddress({{"R_FNAME", "Ann"}, {"R_LNAME", "Lee"}, {"R_SSN", "301-22-3333"}, {"CODE_14_ALL", "1A"}}),
        WithAddress({{"R_FNAME", "Bob"}, {"R_LNAME", "Ray"}, {"R_SSN", "102-33-4444"}, {"CODE_14_ALL", "1H"}}),
    });
    Choose(CompanyEntry(0), "1095-C", "2");
    struct Round {
        const char* status;
        const char* counts;
        const char* listed;
    };
    const Round rounds[] = {
        {" 1095-C tax file is imported.", "2/0/2", ""},
        {" 1095-C tax file is not imported.", "2/2/0",
         "102-33-4444|Already has a finished 1095-C; import with Overwrite to replace it;"
         "301-22-3333|Already has a finished 1095-C; import with Overwrite to replace it"},
    };
    for (const Round& round : rounds) {
        SCOPED_TRACE(round.counts);
        if (screen->txtExcelRecord->Text().isEmpty())
            Type(screen->txtExcelRecord, "2");
        dialogs.ExpectMessageBoxEx(testing_support::Containing(kOverwrite), 2, "Import Data");
        dialogs.ExpectOpenFile(path);
        if (*round.listed)
            ExpectErrorsFound();
        Click(screen->cmdImport);
        dialogs.VerifyAndClear();
        EXPECT_EQ(screen->SSPanel->Caption(), round.status);
        EXPECT_EQ(screen->txtOriginal->Text() + "/" + screen->txtErrors->Text() + "/" + screen->txtTotal->Text(), round.counts);
        EXPECT_EQ(Rows("SELECT SSN, NOTES FROM TempPayeeErr WHERE CompanyID = 7 ORDER BY SSN"), round.listed);
    }
    // The stored form stays; the new employees follow it in SSN order, each once, each with the one
    // form of the first import and its page; every switch tells whether a form is there.
    const struct {
        const char* query;
        const char* expected;
    } expectations[] = {
        {"SELECT PERSID, SSN, LNAME, [1095C] FROM PERSON WHERE COMPANYID = 7 ORDER BY PERSID",
         "1|999-00-0001|Timer|-1;2|102-33-4444|Ray|-1;3|301-22-3333|Lee|-1"},
        {"SELECT PERSID, ID_CLIENT, CODE_14_ALL FROM [1095C] WHERE COMPFEDID = 7 ORDER BY PERSID, ID_CLIENT", "1|1|;2|1|1H;3|1|1A"},
        {"SELECT PERSID, ID_CLIENT FROM [1095C2] WHERE COMPFEDID = 7 ORDER BY PERSID, ID_CLIENT", "1|1;2|1;3|1"},
        {"SELECT COUNT(*) FROM [1095C] WHERE COMPFEDID = 123456", "1"},
        {"SELECT COUNT(*) FROM [1094C] WHERE COMPFEDID = 7", "1"},
        {"SELECT COUNT(*) FROM y151095C", "0"},
    };
    for (const auto& e : expectations)
        EXPECT_EQ(Rows(QString::fromLatin1(e.query)), QString::fromLatin1(e.expected)) << e.query;
}

TEST_F(ImportScreen, A1095BWorkbookTakesItsEmployerAndIssuerByTheOriginOfThePolicy)
{
    const struct {
        const char* origin;
        const char* employerIn;
        const char* employerOut;
        const char* issuerOut;
        const char* originOut;
    } cases[] = {
        // The company's name and its (empty) second line, as the issuer fill joins them.
        {"A", "", "Acme Tools ", "Acme Tools ", "A"},
        {"a", "Their Employer", "Their Employer", "Acme Tools ", "A"},   // a named employer stays, whole
        {"E", "Their Employer", "", "Acme Tools ", "E"},
        {"B", "Their Employer", "Their Employer", "Acme Tools ", "B"},
        {"C", "", "", "Acme Tools ", "C"},
        {"D", "Their Employer", "Their Employer", "Acme Tools ", "D"},
        {"F", "", "", "Acme Tools ", "F"},
    };
    std::vector<std::map<QString, QString>> rows;
    int n = 0;
    for (const auto& c : cases) {
        std::map<QString, QString> row = WithAddress({{"R_FNAME", QStringLiteral("P%1").arg(++n)}, {"R_LNAME", "Lee"},
                                                      {"R_SSN", QStringLiteral("40%1-22-3333").arg(n)}, {"POLICY_ORIGIN", c.origin},
                                                      {"EMPLOYERNAME", c.employerIn}, {"PART4_23A", "Self"},
                                                      {"PART4_23B", QStringLiteral("40%1-22-3333").arg(n)}, {"PART4_23D", "T"}});
        // Code A asks for the whole of Part II, as the screen does.
        if (QByteArray(c.origin) == "a")
            row.insert({{"EMPLOYER_EIN", "20-7654321"}, {"EMPLOYER_ADDR", "2 Side St"}, {"EMPLOYER_CITY", "Troy"},
                        {"EMPLOYER_STATE", "ny"}, {"EMPLOYER_POSTAL", "2180"}});
        rows.push_back(row);
    }
    rows.push_back(WithAddress({{"R_FNAME", "Al"}, {"R_LNAME", "NoOrigin"}, {"R_SSN", "409-22-3333"}, {"PART4_23A", "Self"},
                                {"PART4_23B", "409-22-3333"}, {"PART4_23D", "T"}}));
    const QString path = Workbook1095C(rows, true);
    Choose(CompanyEntry(0), "1095-B", "8");
    dialogs.ExpectMessageBoxEx(testing_support::Containing("tax data of 1095-B"), 2);
    dialogs.ExpectOpenFile(path);
    dialogs.ExpectMsgBox(testing_support::Containing("There were errors found during the import process."), ui::vbOK, "Errors Found");
    Click(screen->cmdImport);
    ASSERT_EQ(screen->SSPanel->Caption(), " 1095-B tax file is imported.") << Rows("SELECT SSN, NOTES FROM TempPayeeErr").toStdString();
    n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.origin);
        EXPECT_EQ(Rows(QStringLiteral("SELECT EMPLOYERNAME, P_NAME, POLICY_ORIGIN FROM [1095B] WHERE R_FNAME = 'P%1'").arg(++n)),
                  QString::fromLatin1(c.employerOut) + "|" + QString::fromLatin1(c.issuerOut) + "|" + QString::fromLatin1(c.originOut))
            << Rows("SELECT SSN, NOTES FROM TempPayeeErr").toStdString();
    }
    // The named employer under code A, whole, with its state in capitals and its ZIP code's zero.
    EXPECT_EQ(Rows("SELECT EMPLOYER_STATE, EMPLOYER_POSTAL FROM [1095B] WHERE R_FNAME = 'P2'"), "NY|02180");
    // A row without an origin is listed with its message and not stored.
    EXPECT_EQ(Rows("SELECT LastName, NOTES FROM TempPayeeErr WHERE CompanyID = 7 AND FILETYPE = '1095-B'"),
              "NoOrigin|Box 8 - Policy Origin - is required");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095B] WHERE R_LNAME = 'NoOrigin'"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095B2] WHERE COMPFEDID = 7"), 7);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1094B]"), 0);   // a 1095-B import builds no transmittal
}

TEST_F(ImportScreen, CancellingTheFileChoiceDeletesNothing)
{
    Choose(CompanyEntry(0), "1095-C", "5");
    dialogs.ExpectMessageBoxEx(testing_support::Containing(kOverwrite), 1);
    dialogs.ExpectOpenFile(QString());
    Click(screen->cmdImport);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C] WHERE COMPFEDID = 7"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C2] WHERE COMPFEDID = 7"), 1);
    EXPECT_EQ(screen->SSPanel->Caption(), " Tax file import is canceled.");
    EXPECT_EQ(screen->txtExcelRecord->Text(), "");
    EXPECT_FALSE(screen->cmdImport->Enabled());
}

// What an import that stops must leave as it found it: the forms, their pages, the employees
// with their switches, the transmittals, the e-file status rows and the import error list.
QString StoredState()
{
    return Rows("SELECT COMPFEDID, PERSID, ID_CLIENT, P_NAME FROM [1095C] ORDER BY rowid") + "#" +
           Rows("SELECT COMPFEDID, PERSID, ID_CLIENT FROM [1095C2] ORDER BY rowid") + "#" +
           Rows("SELECT COMPANYID, PERSID, SSN, NAMELIST, [1095C] FROM PERSON ORDER BY rowid") + "#" +
           Rows("SELECT COMPFEDID, CORRECTED FROM [1094C] ORDER BY rowid") + "#" +
           Rows("SELECT CompanyID, PayerName, TaxForm FROM EFileLog ORDER BY rowid") + "#" +
           Rows("SELECT CompanyID, SSN, FILETYPE, NOTES FROM TempPayeeErr ORDER BY rowid");
}

TEST_F(ImportScreen, ACommitThatFailsSaysSoAndLeavesTheCompanysFormsAsTheyWere)
{
    const QString path = Workbook1095C({WithAddress({{"R_FNAME", "Ann"}, {"R_LNAME", "Lee"}, {"R_SSN", "301-22-3333"}, {"CODE_14_ALL", "1A"}})});
    Db().Execute("INSERT INTO EFileLog (CompanyID, PayerName, TaxForm) VALUES (7, 'Acme Tools', '1095C')");
    // The continuation pages are refused after Overwrite's deletes, the employees and the forms.
    Db().Execute("CREATE TRIGGER refuse BEFORE INSERT ON [1095C2] BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    const QString before = StoredState();
    ImportRefused(path, "Nothing of this import was stored");
    EXPECT_EQ(StoredState(), before);
}

TEST_F(ImportScreen, ACheckThatFailsSaysSoAndLeavesTheCompanysFormsUnchanged)
{
    // Code 1E without the employee's share is a finding of the amount check; the check cannot
    // record it. The list row of an earlier run must survive the failed run as well.
    const QString path = Workbook1095C({{{"R_FNAME", "Cy"}, {"R_LNAME", "Doe"}, {"R_SSN", "203-44-5555"}, {"CODE_14_ALL", "1E"}}});
    Db().Execute("INSERT INTO TempPayeeErr (CompanyID, SSN, FILETYPE, NOTES) VALUES (7, '111-22-3333', '1095-C', 'earlier')");
    Db().Execute("CREATE TRIGGER refuse BEFORE INSERT ON PayeeCntErr BEGIN SELECT RAISE(ABORT, 'list is locked'); END");
    const QString before = StoredState();
    ImportRefused(path, "The 1095-C data were not imported. The import stopped at the step \"Record Invalid Amount\"");
    EXPECT_EQ(StoredState(), before);
}

// Two companies of one name (offices A1 and A10) show apart in the list, each with its office code,
// and the code typed whole, or the entry chosen, takes that company and no other.
TEST_F(ImportScreen, TwoCompaniesOfOneNameAreToldApartByTheirOfficeCodes)
{
    Db().Execute("INSERT INTO COMPANY (COMPANYID, NAME, NAME2, COMP_ID, OFFICECODE) VALUES (8, 'Acme Tools', '', '11-1111111', 'A10')");
    Db().Execute("INSERT INTO COMPANY (COMPANYID, NAME, NAME2, COMP_ID, OFFICECODE) VALUES (9, 'Acme Tools', '', '22-2222222', 'A1')");
    screen->PayerList();
    QStringList seen;
    for (int i = 0; i < screen->cboCompany->ListCount(); ++i)
        if (screen->cboCompany->List(i).contains("Acme Tools"))
            seen << screen->cboCompany->List(i).left(16).trimmed();
    seen.sort();
    EXPECT_EQ(seen, QStringList({"A1   Acme Tools", "A10   Acme Tools", "Acme Tools"}));

    for (const auto& [typed, id] : {std::pair{"A1", "9"}, std::pair{"a10", "8"}, std::pair{"A1", "9"}}) {
        SCOPED_TRACE(typed);
        testing_support::Focus(screen->cboCompany);
        Type(screen->cboCompany, QString::fromLatin1(typed) + "\r");
        EXPECT_EQ(screen->txtCompID->Text(), id);
    }
    for (int i = 0; i < screen->cboCompany->ListCount(); ++i) {
        if (!screen->cboCompany->List(i).startsWith("A1   "))
            continue;
        Pick(screen->cboCompany, i);
        EXPECT_EQ(screen->txtCompID->Text(), "9");
    }
}

TEST_F(ImportScreen, ChecksBeforeTheQuestionComeInTheirOrder)
{
    dialogs.ExpectMsgBox("Please select a company first.", ui::vbOK, "Import Data");
    Type(screen->txtExcelRecord, "7");
    EXPECT_EQ(screen->txtExcelRecord->Text(), "");

    // Typed text that begins no listed company chooses nothing and reaches no statement.
    screen->cboCompany->SetText("0 OR 1=1");
    screen->cboCompany->OnClick();
    EXPECT_EQ(screen->cboCompany->Text(), "Select Company");
    EXPECT_FALSE(screen->cmdImport->Enabled());

    Pick(screen->cboCompany, CompanyEntry(1));
    EXPECT_EQ(screen->txtCompID->Text(), "123456");
    Type(screen->txtExcelRecord, "x7");
    EXPECT_EQ(screen->txtExcelRecord->Text(), "7");
    screen->txtExcelRecord->SetText(QString());
    dialogs.ExpectMsgBox("Please enter number of records to import.", ui::vbOK, "Import Data");
    Click(screen->cmdImport);
}

TEST_F(ImportScreen, ResetDatabaseDeletesOneCompanysFormsWithTheirPages)
{
    Choose(CompanyEntry(0), "1095-C", "1");
    Db().Execute("UPDATE PERSON SET [1095C] = -1, [1095B] = -1");
    // The company's 1095-B with its page, transmittal and ControlID row: another form, kept.
    Db().Execute("INSERT INTO [1095B] (COMPFEDID, PERSID, ID_CLIENT) VALUES (7, 1, '1')");
    Db().Execute("INSERT INTO [1095B2] (COMPFEDID, PERSID, ID_CLIENT) VALUES (7, 1, '1')");
    Db().Execute("INSERT INTO [1094B] (COMPFEDID) VALUES (7)");
    Db().Execute("INSERT INTO ControlID (COMPANYID, PERSID, TaxForm) VALUES (7, 1, '1095B')");
    // Every form recorded by the e-file as sent with the outcome not known.
    Db().Execute("INSERT INTO EfileSending (FormLink, COMPANYID, PERSID, ID_CLIENT, State) "
                 "SELECT '1095C', COMPFEDID, PERSID, ID_CLIENT, 'U' FROM [1095C] UNION ALL "
                 "SELECT '1095B', COMPFEDID, PERSID, ID_CLIENT, 'U' FROM [1095B]");
    // The question names the forms, their e-file records and the transmittal that go.
    dialogs.ExpectMsgBox(QStringLiteral("Are you sure you want to delete all 1095-Cs for this company?\r\nThis deletes the company's 1 Form "
                                        "1095-C (1 sent by e-file with the outcome not known) and 1 Form 1094-C, with all that was "
                                        "entered on the 1094-C screen.\r\nThis action cannot be undone."),
                         ui::vbNo, "Delete Data");
    Click(screen->cmdDBReset);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C]"), 2);

    dialogs.ExpectMsgBox(testing_support::Containing("delete all 1095-Cs"), ui::vbYes, "Delete Data");
    Click(screen->cmdDBReset);
    EXPECT_EQ(Rows("SELECT COMPFEDID FROM [1095C]") + "#" + Rows("SELECT COMPFEDID FROM [1095C2]") + "#" +
                  Rows("SELECT COMPFEDID FROM [1094C]") + "#" + Rows("SELECT COMPANYID, TaxForm FROM ControlID ORDER BY COMPANYID"),
              "123456#123456#123456#7|1095B;123456|1095C");
    EXPECT_EQ(Rows("SELECT COMPFEDID FROM [1095B]") + "#" + Rows("SELECT COMPFEDID FROM [1095B2]") + "#" + Rows("SELECT COMPFEDID FROM [1094B]"),
              "7#7#7");
    EXPECT_EQ(Rows("SELECT COMPANYID, [1095C], [1095B] FROM PERSON ORDER BY COMPANYID"), "7|0|-1;123456|-1|-1");
    EXPECT_EQ(Rows("SELECT FormLink, COMPANYID FROM EfileSending ORDER BY FormLink, COMPANYID"), "1095B|7;1095C|123456")
        << "the deleted forms' e-file records go with them";
}

TEST_F(ImportScreen, GetTemplateWritesAWorkbookOurReaderReadsBack)
{
    const struct {
        const char* form;
        const char* sheet;
        const std::vector<import_staging::StagingColumn>* columns;   // null: the employee list
    } cases[] = {
        {"1095-C", "y151095C", &import_staging::Columns1095C()},
        {"1095-B", "y151095B", &import_staging::Columns1095B()},
        {"Employees List", "RecipientList", nullptr},
    };
    Pick(screen->cboCompany, CompanyEntry(0));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        if (c.columns)
            dialogs.ExpectMsgBox(testing_support::Containing("a maximum of 6 covered individuals"), ui::vbOK);
        Pick(screen->cboTaxForm, QString::fromLatin1(c.form));
        const QString path = folder->file(QString::fromLatin1(c.form) + ".xlsx");
        dialogs.ExpectSaveFile(path);
        Click(screen->cmdTemplate);
        wb::Status status;
        auto book = wb::Workbook::Open(path, &status);
        ASSERT_TRUE(book) << status.message.toStdString();
        auto sheet = book->ReadSheet(QString::fromLatin1(c.sheet), &status);
        ASSERT_TRUE(sheet) << status.message.toStdString();
        if (!c.columns) {
            EXPECT_FALSE(sheet->Cell(1, 1).isEmpty());
            continue;
        }
        // Captions in row 1 where the reader takes each column; nothing in the rows it imports.
        for (const auto& column : *c.columns) {
            if (column.sheetColumn > 0) {
                EXPECT_EQ(sheet->Cell(1, column.sheetColumn), column.name);
            }
        }
        EXPECT_LT(sheet->LastRow(), 10);
    }
}

} // namespace
