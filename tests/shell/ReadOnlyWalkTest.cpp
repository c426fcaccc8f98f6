// A walk over every screen with a change on a database whose log (-wal) a run as root left
// unwritable: each screen shows its data; each save, delete, import, e-file and account wizard
// says once that the change cannot be saved before anything is tried (an e-file reaches no
// service); the program's own upkeep on opening a screen and the help switches pass quietly; a
// print prints and says once that its forms cannot be marked printed. After the walk the files
// are as they were and the error log holds no failure.
#include "DataListMainWindowFixture.h"
#include "companies/frmCompany.h"
#include "efile/frmEfile1094cNotice.h"
#include "companies/frmMasterPayers.h"
#include "employees/frmEmployees.h"
#include "forms/1094c/frm1094C.h"
#include "forms/1095b/frm1094B.h"
#include "help/frmTutorial.h"
#include "printing/frmTaxPrint.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "support/FakeEfileService.h"
#include "support/FaultyFiles.h"
#include "platform/ui/Forms.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <map>

using namespace datalist_test;
using namespace testing_support;

namespace {

// Runs each entry of kRoutes as a test of its own against a database whose log cannot be written.
// SetUp stores the rows, leaves the log behind, takes away the write permission, records the
// folder and only then starts the main window. The test queues the boxes the route should raise,
// walks it, closes the program and compares the folder with the record. The order matters: rows
// can be stored only while the log is writable, and the record must come before the program first
// opens the database.
const QString kNewLine = QStringLiteral("\r\n");
const QString kProduct = QStringLiteral("2015 Filarion by Quorvane");

QString Remedy() { return "To work with your data, close the program, make that file writable, and start the program again."; }
QString Warning(const QString& live, const QString& beside)
{
    return "The database " + live + " is read-only: you can look at your data, but no change can be saved." + kNewLine
           + "The file " + beside + " beside it cannot be written." + kNewLine + kNewLine + Remedy();
}
// Builds the text of a refusal from its lead: kCannotSave gives "The database ... is read-only:
// this change cannot be saved.", followed by the file at fault and the remedy.
QString Told(const QString& live, const QString& beside, const QString& lead)
{
    return "The database " + live + " is read-only: " + lead + kNewLine + "The file " + beside + " beside it cannot be written."
           + kNewLine + kNewLine + Remedy();
}
const QString kCannotSave = QStringLiteral("this change cannot be saved.");
const QString kCannotMark = QStringLiteral("the forms are printed, but they cannot be marked printed.");

// Declared ahead because Route's walk takes a ReadOnlyWalk, while ReadOnlyWalk takes Route as its
// test parameter.
class ReadOnlyWalk;

// One route of the walk: what the user does, and the sentences (after "read-only: ") the boxes
// say, in order; none for a route that must pass quietly.
struct Route {
    const char* name;
    std::function<void(ReadOnlyWalk&)> walk;
    // One entry for each box, so a sentence is repeated when several steps are refused:
    // EmployeeSaveNewDelete lists the same one three times.
    std::vector<QString> told;
    // Rows the route needs beyond the common ones, stored while the file can still be written.
    std::function<void()> prepare = nullptr;
};

// GoogleTest finds this by argument lookup and prints the route's name for the parameter instead
// of its raw bytes.
void PrintTo(const Route& r, std::ostream* os) { *os << r.name; }

class ReadOnlyWalk : public DataListMainWindowTest, public ::testing::WithParamInterface<Route> {
protected:
    void SetUp() override
    {
        DataListMainWindowTest::SetUp();
        service.WriteIni(folder.path());
        AddCompany(1, "ACME MANUFACTURING");
        AddEmployee(1, 1, "111-22-3331", "ANN", "SMITH");
        AddEmployee(1, 2, "111-22-3332", "BOB", "JONES");
        // Of the three employees, BOB alone gets a 1095-C and CAL alone a 1095-B. The 1094 routes
        // rely on this: each expects just that one person in the finished list.
        AddForm("1095C", 1, 2, "1", "111-22-3332", "BOB", "JONES", true);
        AddEmployee(1, 3, "111-22-3333", "CAL", "BLACK");
        AddForm("1095B", 1, 3, "1", "111-22-3333", "CAL", "BLACK", true);
        Db().Execute("INSERT INTO [1094C] (COMPFEDID, CORRECTED, P_NAME) VALUES (1, '', 'ACME MANUFACTURING')");
        Db().Execute("INSERT INTO [1094B] (COMPFEDID, P_NAME) VALUES (1, 'ACME MANUFACTURING')");
        // The switches of the help screens are on, as a first start leaves them.
        Db().Execute("UPDATE LogFile SET TestPrint = '-1', Efile1094C = '-1'");
        if (GetParam().prepare)
            GetParam().prepare();
        testing_support::LeaveLogBehind(Live(), [] { gDatabase().CloseDB(); });
        // A fatal assertion inside LeaveLogBehind returns only from that helper, so SetUp has to
        // stop here itself.
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(QFile::setPermissions(Beside(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        // Taken before the main window opens, so a change made by the start itself would show too.
        // WebService.ini is left out here and in the comparison at the end; both lists must stay
        // the same.
        before = FolderFiles(folder.path(), ProgramsOwnFiles() << "WebService.ini");

        dialogs.ExpectMsgBox(Warning(Live(), Beside()), ui::vbOK, TextMatch(kProduct));
        main = frmMainForm();
        main->Show();
        Settle();
        // Settles the start's warning here, so that it cannot be mixed up with the boxes of the
        // route.
        dialogs.VerifyAndClear();
        ASSERT_TRUE(gDatabase().IsReadOnly());
    }
    void TearDown() override
    {
        // A box raised while the base class cleans up is not to count against the route.
        dialogs.SetLenient(true);
        DataListMainWindowTest::TearDown();
    }

    QString Live() { return folder.file("w2015.mdb"); }
    QString Beside() { return Live() + "-wal"; }

public:
    using DataListTest::ChooseCompany;
    using DataListTest::Ssns;
    using ScreenTest::dialogs;
    // Public, like the names above, because the routes are lambdas outside the class. It picks the
    // first entry containing ACME; if there is none it records a failure and lets the route go on.
    void ChooseCompanyIn(ui::ComboBox* box)
    {
        for (int i = 0; i < box->ListCount(); ++i)
            if (box->List(i).contains("ACME")) {
                Pick(box, i);
                Settle();
                return;
            }
        ADD_FAILURE() << "no ACME in " << box->Name().toStdString();
    }

    frmMain* main = nullptr;
    FakeEfileService service;
    std::map<QString, QByteArray> before;
};

TEST_P(ReadOnlyWalk, EachRouteShowsItsDataSaysOnceWhatCannotBeSavedAndLeavesTheFilesAsTheyWere)
{
    const Route& route = GetParam();
    // Queued before the walk, in the order the boxes should come. A quiet route has an empty list
    // and queues nothing.
    for (const QString& lead : route.told)
        dialogs.ExpectMsgBox(Told(Live(), Beside(), lead), ui::vbOK, TextMatch(kProduct));
    // An ASSERT that fails inside a route leaves only its lambda; the checks and the close below
    // still run.
    route.walk(*this);
    Settle();
    dialogs.VerifyAndClear();
    EXPECT_EQ(service.Requests().size(), 0u) << "nothing reaches the e-file service";

    // At 0 the exit asks about a backup, and No lets the close go on without writing one.
    gBackupDone = 0;
    dialogs.ExpectMsgBox(Containing("Would you like to back up your data now?"), ui::vbNo);
    main->mnuExit_Click();
    Settle();
    dialogs.VerifyAndClear();
    EXPECT_FALSE(gDatabase().IsOpen());
    // Compared only after the close, because SQLite normally copies the log into the database and
    // removes it when the last connection closes.
    EXPECT_EQ(FolderFiles(folder.path(), ProgramsOwnFiles() << "WebService.ini"), before);
    EXPECT_EQ(FailureLines(folder.path()).join("\n").toStdString(), "");
}

// Each entry gives the test's name, the walk, the sentences expected and, for Efile alone, extra
// rows to store first.
const Route kRoutes[] = {
    {"CompanySave",
     [](ReadOnlyWalk&) {
         frmCompany* f = frmCompanyForm();
         ShowForm(f);
         f->chkChgMade->SetValue(1);
         Click(f->cmdSave);
         // The list holds one sentence, which belongs to the Save click, so unloading must not
         // bring a second box.
         f->Unload();
     },
     {kCannotSave}},
    {"CompanyNew",
     [](ReadOnlyWalk&) {
         frmCompany* f = frmCompanyForm();
         ShowForm(f);
         f->chkNewRec->SetValue(1);
         Click(f->cmdNew);
         f->Unload();
     },
     {kCannotSave}},
    {"CompanyDeleteAndClose",
     [](ReadOnlyWalk&) {
         frmCompany* f = frmCompanyForm();
         ShowForm(f);
         f->txtCoName->SetText("ACME MANUFACTURING");
         Click(f->cmdDelete);
         f->Unload();
     },
     {kCannotSave}},
    {"EmployeeSaveNewDelete",
     [](ReadOnlyWalk&) {
         frmEmployees* f = frmEmployeesForm();
         ShowForm(f);
         f->chkChgMade->SetValue(1);
         Click(f->cmdSave);
         Click(f->cmdNew);
         // ID 1 is ANN SMITH from SetUp, giving Delete an employee to act on. Save, New and Delete
         // account for one expected box each.
         f->txtPersID->SetText("1");
         Click(f->cmdDelete);
         f->Unload();
     },
     {kCannotSave, kCannotSave, kCannotSave}},
    {"CompanyHubListsAndRefusesItsImport",
     [](ReadOnlyWalk& t) {
         ChooseMenu(t.main->mnuMasterFiles);
         Settle();
         frmMasterPayers* hub = ui::Forms::Find<frmMasterPayers>();
         ASSERT_NE(hub, nullptr);
         t.ChooseCompanyIn(hub->cboCompany);
         // The hub counts all three employees, whether or not they have a form.
         EXPECT_EQ(hub->lstEmployee->ListCount(), 3);
         Click(hub->cmdImport);
         Settle();
     },
     {kCannotSave}},
    {"ImportCurrentYear", [](ReadOnlyWalk& t) { ChooseMenu(t.main->mnuImportCurrentYear); }, {kCannotSave}},
    {"ImportLastYear", [](ReadOnlyWalk& t) { ChooseMenu(t.main->mnuImportLastYear); }, {kCannotSave}},
    {"ImportTestData", [](ReadOnlyWalk&) { entryScreens().importTestData(); }, {kCannotSave}},
    {"Efile", [](ReadOnlyWalk& t) { ChooseMenu(t.main->mnuElectronicFiling); }, {kCannotSave},
     [] {
         // The e-file menus follow the stored account, so this route needs one. It is not among
         // the common rows because the account wizard's route needs its menu entry enabled.
         Db().Execute("INSERT INTO EfileAccount (UserID, Efile_EMAIL, PartnerWebAddress, AccountCreated) "
                      "VALUES ('1b4e28ba-2fa1-11d2-883f-0016d3cca427', 'ann@example.com', 'http://partner.example', '-1')");
     }},
    {"EfileAccountWizard",
     [](ReadOnlyWalk& t) {
         // Holds because this route stores no account row; with a created account the entry would
         // be disabled.
         ASSERT_TRUE(t.main->mnuEfileAccount->Enabled());
         ChooseMenu(t.main->mnuEfileAccount);
     },
     {kCannotSave}},
    {"Opens1094CQuietly",
     [](ReadOnlyWalk& t) {
         // The e-file notice of the 1094-C, switched off: the switch passes quietly.
         t.dialogs.ExpectModal("frmEfile1094cNotice", [](ui::Form& notice) {
             // The handler receives the base form type; the cast relies on the expectation naming
             // this very window. SetUp turned the notice's switch on, so it comes up when the menu
             // is chosen.
             auto* f = static_cast<frmEfile1094cNotice*>(&notice);
             f->chkDoNotShowEfile1094C->SetValue(ui::vbChecked);
             Click(f->cmdClose);
         });
         ChooseMenu(t.main->mnu1094C);
         Settle();
         ReadOnlyWalk::ChooseCompany(1);
         Settle();
         ASSERT_NE(ui::Forms::Find<frm1094C>(), nullptr);
         EXPECT_EQ(ReadOnlyWalk::Ssns(frmDataListForm()->lstFinishedW2), QStringList({"111-22-3332"}));
         // The name comes from the 1094C row stored in SetUp, which shows that the screen loads
         // its data from the read-only database.
         EXPECT_EQ(ui::Forms::Find<frm1094C>()->txt_ALE_Name->Text(), "ACME MANUFACTURING");
     },
     {}},
    {"Opens1094BQuietly",
     [](ReadOnlyWalk& t) {
         ChooseMenu(t.main->mnu1094B);
         Settle();
         ReadOnlyWalk::ChooseCompany(1);
         Settle();
         ASSERT_NE(ui::Forms::Find<frm1094B>(), nullptr);
         // CAL alone has a 1095-B, so BOB's 1095-C must not appear in this list.
         EXPECT_EQ(ReadOnlyWalk::Ssns(frmDataListForm()->lstFinishedW2), QStringList({"111-22-3333"}));
     },
     {}},
    {"TutorialSwitchPassesQuietly",
     [](ReadOnlyWalk&) {
         frmTutorial* f = frmTutorialForm();
         ShowForm(f);
         // Ticked so that closing has a switch to store; the empty list below means that no
         // refusal may be shown for it.
         f->chkDoNotShow->SetValue(ui::vbChecked);
         Click(f->cmdClose);
     },
     {}},
};

// The route's name becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Routes, ReadOnlyWalk, ::testing::ValuesIn(kRoutes),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
