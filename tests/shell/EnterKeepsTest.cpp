// Every question whose Yes (OK) deletes or unmarks something, answered as Enter answers it: the
// default button keeps the whole database as it was, and where what would go was printed or
// e-filed, the question says so. One company holds forms in each state the questions name: Ann's
// 1095-C printed and e-filed, her 1095-B printed and sent with the outcome not known, Bob's 1095-C
// e-filed only.
#include "companies/frmCompany.h"
#include "companies/frmMasterPayers.h"
#include "efile/EfileSending.h"
#include "efile/OpenTaxEfile.h"
#include "efile/frmEfiledList.h"
#include "efile/frmTaxEfile.h"
#include "efile/modWebService.h"
#include "employees/DataListFixture.h"
#include "employees/frmEmployees.h"
#include "import/frmDataImportPrep.h"
#include "import/frmPayeesErr.h"
#include "import/prior_year/modRollOverData.h"
#include "app/MainWindowParts.h"
#include "shell/frmArchive.h"
#include "support/RowSnapshot.h"
#include "support/ScriptedDialogs.h"
#include <functional>

using namespace datalist_test;
using testing_support::Click;
using testing_support::Containing;
using testing_support::Pick;
using testing_support::ScriptedDialogs;
using testing_support::TextMatch;

namespace {

// Stands in for the main window the e-file screen reads its company index from.
class StandInMainWindow : public app::MainWindowParts {
public:
    // Runs after window_ is constructed, since members are made before the constructor's body, so
    // the text box gets a finished form.
    StandInMainWindow() { txtCompIndex = new ui::TextBox(&window_, QStringLiteral("txtCompIndex")); }
    ui::Form& Window() override { return window_; }
    void EnablePartnerSiteMenus() override {}

private:
    ui::Form window_{QStringLiteral("frmMain")};
};

// Public throughout, because the questions in kQuestions are plain lambdas outside the class that
// reach the fixture through a reference. SetUp lays the same rows for each question, so the counts
// in the expected sentences depend on the forms added there.
class EnterKeeps : public DataListTest {
public:
    void SetUp() override
    {
        DataListTest::SetUp();
        EnsureEfileSendingTable(Db());
        // The inserts below need these tables, and each is created only where the base fixture has
        // not already made it.
        if (!gDatabase().TableExists(QStringLiteral("EfileAccount")))
            gDatabase().CreateEfileAccount();
        if (!gDatabase().TableExists(QStringLiteral("EfileLog")))
            gDatabase().CreateEfileLog();
        Db().Execute("INSERT INTO EfileAccount (UserID, PartnerWebAddress, AccountCreated) VALUES ('U-42', '', '-1')");
        // A global, so TearDown clears it again; otherwise it would carry over into the next test
        // of the run.
        gPartnerToken = QStringLiteral("tok123");

        AddCompany(1, "ACME");
        // No WHERE here or in the PERSON update below, so both must come after the rows they
        // complete have been added.
        Db().Execute("UPDATE COMPANY SET CONTACTNAME = 'AL AMES', COUNTRYCODE = 'US'"); // complete: its screen loads without a word
        AddEmployee(1, 2, "111-22-3331", "ANN", "LEE");
        AddEmployee(1, 3, "111-22-3332", "BOB", "RAY");
        // Builds the list text from the row itself: Ann's becomes "111-22-3331   LEE, ANN".
        Db().Execute("UPDATE PERSON SET NAMELIST = SSN || '   ' || LNAME || ', ' || FNAME, COUNTRYCODE = 'US'");
        AddForm("1095C", 1, 2, "1", "111-22-3331", "ANN", "LEE", true);
        AddForm("1095B", 1, 2, "1", "111-22-3331", "ANN", "LEE", true);
        AddForm("1095C", 1, 3, "1", "111-22-3332", "BOB", "RAY", true);
        // Marks both 1095-C forms as e-filed; the next statement takes the printed mark from
        // Bob's. That leaves 1 printed and 2 e-filed, the numbers the company and test data
        // questions must name.
        Db().Execute("UPDATE [1095C] SET EFILE = 'Y'");
        Db().Execute("UPDATE [1095C] SET PRINTED = 0 WHERE PERSID = 3");
        // Ann's 1095-B is e-filed by the program's rule only: sent, the outcome not known.
        Db().Execute("INSERT INTO EfileSending (FormLink, COMPANYID, PERSID, ID_CLIENT, State) VALUES ('1095B', 1, 2, '1', 'U')");
        Db().Execute("INSERT INTO EfileLog (CompanyID, PayerName, TaxForm, FileIndicator, Agency, Pay_Year, Filed) "
                     "VALUES (1, 'ACME', '1095C', 'OO', 'IRS', '2015', -1)");
        // Emptied first, so that the error list holds exactly the one entry inserted next.
        Db().Execute("DELETE FROM TempPayeeErr");
        Db().Execute("INSERT INTO TempPayeeErr (CompanyID, SSN, FirstName, LastName, FILETYPE, NOTES) "
                     "VALUES (1, '555-01-0001', 'Al', 'Ames', 'Employees List', 'Invalid TIN')");
    }

    void TearDown() override
    {
        DataListTest::TearDown();
        gPartnerToken.clear();
    }

    // For the question lambdas, which are not members and have to script a modal screen
    // themselves.
    ScriptedDialogs& Dialogs() { return dialogs; }

    // The e-file screen as the log-in opens it, the mode and the 1095-C chosen.
    frmTaxEfile* OpenEfileScreen(bool multiple)
    {
        // The user must be the one SetUp put into EfileAccount.
        ShowTaxEfile(QStringLiteral("U-42"));
        testing_support::Settle();
        frmTaxEfile* f = ui::Forms::Find<frmTaxEfile>();
        // Each box is queued before the click or pick that raises it, because the box is answered
        // while that call is still running.
        if (multiple)
            dialogs.ExpectMsgBox(Containing("Multiple Companies option"), ui::vbOK);
        Click(multiple ? f->optMultiple : f->optSingle);
        dialogs.ExpectMsgBox(Containing("A 1094-C will be automatically created"), ui::vbOK);
        Pick(f->cboTaxForms, QStringLiteral("1095-C"));
        return f;
    }
    // Finds a row by the id stored with it (a COMPANYID or a PERSID), so the questions do not
    // depend on the order of the list. Gives the first match, or -1 when no row carries the id.
    static int Index(const ui::ListBox* list, long long data)
    {
        for (int i = 0; i < list->ListCount(); ++i)
            if (list->ItemData(i) == data)
                return i;
        return -1;
    }
    static int Index(const ui::ComboBox* combo, long long data)
    {
        for (int i = 0; i < combo->ListCount(); ++i)
            if (combo->ItemData(i) == data)
                return i;
        return -1;
    }

    // A member, so that it exists before SetUp runs and outlives TearDown.
    StandInMainWindow main;
};

// One question: how its screen is reached (ask queues the question, right before the step that
// asks it), the question (its text as the program has always asked it), its title, the answer of
// Enter, and the sentence that names the forms that went out.
struct Question {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    // Must call ask once, directly before the step that raises the question: ask also takes the
    // snapshot, and whatever the screen writes while it loads would otherwise count as a change.
    std::function<void(EnterKeeps&, const std::function<void()>& ask)> run;
    // The box must begin with this text; wentOut follows it with nothing in between, so line
    // breaks and trailing spaces count.
    QString text;
    QString title;
    int enter;
    // Empty where the question names no forms, and then the box must end with text.
    QString wentOut;
};

class EnterKeepsQuestion : public EnterKeeps, public ::testing::WithParamInterface<Question> {};

const Question kQuestions[] = {
    {"DataList1095CDelete",
     [](EnterKeeps&, const std::function<void()>& ask) {
         frmDataList* list = frmDataListForm();
         list->lblForm->SetCaption("1095C");
         ShowDataList();
         testing_support::Settle();
         testing_support::ShowForm(ui::Forms::Get<Test1095C>());
         ShowDataList();
         testing_support::Settle();
         for (int i = 0; i < list->cboCompany->ListCount(); ++i)
             if (CompanyIdOfEntry(list->cboCompany->List(i)) == 1)
                 Pick(list->cboCompany, i);
         // Picks by SSN, which tells Ann's form (ending 3331) from Bob's (3332). ListCount is read
         // again on each turn, so the loop stays within the list even if a pick refills it.
         for (int i = 0; i < list->lstFinishedW2->ListCount(); ++i)
             if (list->lstFinishedW2->List(i).contains("111-22-3331"))
                 Pick(list->lstFinishedW2, i);
         ask();
         Click(list->cmdDelete);
     },
     "Are you sure you want to delete this 1095-C transaction?", "1095-C", ui::vbNo,
     "\r\n\r\nThis 1095-C was printed and e-filed."},
    {"DataList1095BDelete",
     [](EnterKeeps&, const std::function<void()>& ask) {
         // The same path as for the 1095-C. Here EFILE was never set by SetUp: the sentence says
         // "e-filed" because of the EfileSending row with State 'U' alone.
         frmDataList* list = frmDataListForm();
         list->lblForm->SetCaption("1095B");
         ShowDataList();
         testing_support::Settle();
         testing_support::ShowForm(ui::Forms::Get<Test1095B>());
         ShowDataList();
         testing_support::Settle();
         for (int i = 0; i < list->cboCompany->ListCount(); ++i)
             if (CompanyIdOfEntry(list->cboCompany->List(i)) == 1)
                 Pick(list->cboCompany, i);
         for (int i = 0; i < list->lstFinishedW2->ListCount(); ++i)
             if (list->lstFinishedW2->List(i).contains("111-22-3331"))
                 Pick(list->lstFinishedW2, i);
         ask();
         Click(list->cmdDelete);
     },
     "Are you sure you want to delete this 1095-B transaction?", "1095-B", ui::vbNo,
     "\r\n\r\nThis 1095-B was printed and e-filed."},
    {"EmployeeDelete",
     [](EnterKeeps& t, const std::function<void()>& ask) {
         InstallEmployeeScreenOpeners();
         gOutsideMasterPayers = 0;
         frmMasterPayers* m = frmMasterPayersForm();
         testing_support::ShowForm(m);
         // The id stands in the last nine characters of the entry. Comparing it whole keeps
         // company 1 from matching 10 or 21.
         for (int i = 0; i < m->cboCompany->ListCount(); ++i)
             if (m->cboCompany->List(i).right(9).trimmed() == "1")
                 Pick(m->cboCompany, i);
         for (int i = 0; i < m->lstEmployee->ListCount(); ++i)
             if (m->lstEmployee->List(i).right(9).trimmed() == "2")
                 Pick(m->lstEmployee, i);
         // A failure here leaves only this lambda. The test goes on, but ask has not run, so it
         // then fails for want of the question's box.
         ASSERT_EQ(m->lblRecipientID->Caption(), "2");
         // The employee screen is modal: the click on cmdRecipientEdit below returns only after it
         // closes. Its steps are therefore queued first, and ask runs inside them, once the screen
         // is up.
         t.Dialogs().ExpectModal("frmEmployees", [&](ui::Form& form) {
             ask();
             Click(static_cast<frmEmployees*>(&form)->cmdDelete);
         });
         Click(m->cmdRecipientEdit);
     },
     "Are you sure to delete this employee?\rThis action will also delete ALL tax forms for this employee. ", "Employee Data",
     ui::vbCancel, "\rThis employee's 1095-C was printed and e-filed. This employee's 1095-B was printed and e-filed."},
    {"CompanyDelete",
     [](EnterKeeps&, const std::function<void()>& ask) {
         gOutsideMasterPayers = 0;
         frmMasterPayers* m = frmMasterPayersForm();
         testing_support::ShowForm(m);
         // The company is set by hand instead of being picked from the list, and the flags of the
         // company screen are laid before it is shown.
         m->lblPayerID->SetCaption("1");
         frmCompany* f = frmCompanyForm();
         f->chkChgMade->SetValue(1);
         f->chkNewRec->SetValue(0);
         testing_support::ShowForm(f);
         ask();
         Click(f->cmdDelete);
     },
     "Do you want to DELETE this company?\rThis action will delete ALL its employees' information \ras well as ALL tax forms.",
     "Company Data", ui::vbNo,
     "\r1 of this company's 1095-C forms was printed and 2 were e-filed. This company's 1095-B was printed and e-filed."},
    {"EfileResetOfEmployees",
     [](EnterKeeps& t, const std::function<void()>& ask) {
         frmTaxEfile* f = t.OpenEfileScreen(false);
         Pick(f->cboPayer, EnterKeeps::Index(f->cboPayer, 1));
         // PERSID 2 is Ann. Only her 1095-C is selected, so the question counts 1 form, against 2
         // for the whole company in the next entry.
         Pick(f->lstEfiled, EnterKeeps::Index(f->lstEfiled, 2));
         ask();
         Click(f->cmdReset);
     },
     "Are you sure you want to reset the SELECTED employee(s)?\r\n\r\nNote: Do not reset employees already e-filed or duplicate "
     "filings may occur.",
     "E-file My Forms", ui::vbNo, "\r\n\r\nYes marks 1 e-filed form as not e-filed."},
    {"EfileResetOfCompanies",
     [](EnterKeeps& t, const std::function<void()>& ask) {
         frmTaxEfile* f = t.OpenEfileScreen(true);
         Pick(f->lstPayersEfiled, EnterKeeps::Index(f->lstPayersEfiled, 1));
         // The list of e-filed forms may have come up with the pick. It is closed before ask, so
         // that the snapshot and the question concern the reset alone.
         if (ui::Forms::Find<frmEfiledList>())
             ui::Forms::Find<frmEfiledList>()->Unload();
         ask();
         Click(f->cmdReset);
     },
     "Are you sure you want to reset the SELECTED company(ies)?\r\n\r\nNote: Do not reset companies already e-filed or duplicate "
     "filings may occur.",
     "E-file My Forms", ui::vbNo, "\r\n\r\nYes marks 2 e-filed forms as not e-filed."},
    {"ErrorListDelete",
     [](EnterKeeps&, const std::function<void()>& ask) {
         InstallImportScreens();
         entryScreens().showPayeesErr();
         testing_support::Settle();
         frmPayeesErr* s = ui::Forms::Find<frmPayeesErr>();
         ASSERT_NE(s, nullptr);
         ask();
         Click(s->cmdDelete);
     },
     "Are you sure to delete this Employee's Error List?", "Import Data Error List", ui::vbNo, ""},
    {"TestDataImport",
     [](EnterKeeps&, const std::function<void()>& ask) {
         // No screen leads here: the import asks at once because SetUp has stored data.
         ask();
         ImportTestData();
     },
     "You have data already entered in this version.\r\nAll data will be deleted if you choose to import test data.",
     "Test Data Import", ui::vbCancel,
     "\r\n1 of the stored 1095-C forms was printed and 2 were e-filed. The stored 1095-B was printed and e-filed."},
    {"RestoreDatabase",
     [](EnterKeeps&, const std::function<void()>& ask) {
         frmArchive* a = frmArchiveForm();
         testing_support::ShowForm(a);
         // Only the question is scripted, with no file to choose, because Cancel must end the
         // restore before a file dialog comes up.
         ask();
         Click(a->cmdRestore);
     },
     "Restoring the database will reload the database you select from \r\npreviously saved backed up database files.",
     "Restoring ACA Database", ui::vbCancel, ""},
};

TEST_P(EnterKeepsQuestion, TheDefaultAnswerKeepsTheWholeDatabaseAndTheQuestionNamesWhatWentOut)
{
    const Question& q = GetParam();
    testing_support::RowSnapshot before;
    q.run(*this, [&] {
        before = testing_support::SnapshotTables(Db(), testing_support::StoredTables(Db()));
        // kEnter takes whatever button the box has as its default instead of naming one, so the
        // answer recorded shows which button that was.
        dialogs.ExpectMsgBox(Containing(q.text), ScriptedDialogs::kEnter, q.title);
    });
    testing_support::Settle();
    dialogs.VerifyAndClear();
    // Other boxes may have come before, such as the e-file screen's notes, so the question is
    // found by how it begins.
    const auto asked = std::find_if(dialogs.Shown().begin(), dialogs.Shown().end(),
                                    [&](const ScriptedDialogs::Box& b) { return b.text.startsWith(q.text); });
    ASSERT_NE(asked, dialogs.Shown().end());
    EXPECT_EQ(asked->answer, q.enter);
    // Compared whole, so a missing sentence fails, and so does an extra one where wentOut is
    // empty.
    EXPECT_EQ(asked->text, q.text + q.wentOut);
    // Two empty snapshots would compare as equal and prove nothing.
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(testing_support::ChangedColumns(before, testing_support::SnapshotTables(Db(), testing_support::StoredTables(Db()))), "");
}

INSTANTIATE_TEST_SUITE_P(EveryQuestionThatDeletesOrUnmarks, EnterKeepsQuestion, ::testing::ValuesIn(kQuestions),
                         [](const ::testing::TestParamInfo<Question>& info) { return std::string(info.param.name); });

} // namespace
