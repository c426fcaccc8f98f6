// The utility, e-file, import and help entries: what each closes, the flags it sets, the tables
// and messages, and what it opens.
#include "ShellTest.h"
#include "shell/Globals.h"
#include "shell/Printers.h"
#include "shell/frmArchive.h"
#include "shell/frmMain.h"
#include "shell/modUtilityEntries.h"
#include "support/Drivers.h"
#include "support/ShellRecorder.h"
#include "platform/os/Settings.h"
#include "platform/ui/Events.h"
#include "platform/ui/Forms.h"

using namespace shell_test;
using testing_support::Containing;

namespace {

// Fixture for the menu entries. The functions of entryScreens() are replaced by lambdas that
// append a line to calls, so a test compares which screens an entry opened, and in which order, as
// one list of strings.
class Entries : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // SetPrinters hands back the list it replaces. It is kept because printers is a member of
        // this fixture and must not stay installed after the test ends.
        previousPrinters = SetPrinters(&printers);
        gBackupDone = -1;
        frmMainForm()->Show();
        ui::DoEvents();
        dialogs.VerifyAndClear();
        EntryScreens& s = entryScreens();
        // The setup is copied into prior so that a test can check its path, hint and hideBrowse
        // after the entry has returned.
        s.showPriorYearImport = [this](const PriorYearImportSetup& p) {
            calls << "frmImport";
            prior = p;
        };
        s.showEfileGuide = [this](int tab) { calls << QStringLiteral("frmEfileGuide:%1").arg(tab); };
        s.showEfileAccount = [this] { calls << "frmEfileAccount"; };
        s.showEfileLogIn = [this] {
            // The four flags are written without separators, in the order efile, progress, status,
            // settings: 0, -1, -1, 0 becomes "0-1-10".
            calls << QStringLiteral("frmEfileLogIn:%1%2%3%4").arg(gLoginForEfile).arg(gLoginForProgress).arg(gLoginForStatus).arg(gLoginForSettings);
        };
        s.setTutorialTab = [this](int tab) { calls << QStringLiteral("tab:%1").arg(tab); };
        // Records the flag as it stands when the screen opens, which can differ from its value
        // once the entry has finished.
        s.showMasterPayers = [this] { calls << QStringLiteral("frmMasterPayers:%1").arg(gOutsideMasterPayers); };
        s.showPrintCriteria = [this] { calls << "frmPrintCriteria"; };
        s.showDataImportPrep = [this] { calls << "frmDataImportPrep"; };
        s.showHelpTopic = [this](const QString& topic) { calls << "help:" + topic; };
        // These are globals, so a value set by one test would otherwise show up in the strings of
        // the next.
        gLoginForEfile = gLoginForProgress = gLoginForStatus = gLoginForSettings = 0;
    }
    void TearDown() override
    {
        // The lambdas capture this fixture, so they are dropped before the rest of the teardown
        // and before the object goes away.
        entryScreens() = EntryScreens{};
        ShellTest::TearDown();
        // Stays -1 until the base teardown has run, and is reset only then.
        gBackupDone = 0;
        SetPrinters(previousPrinters);
    }
    // Opens a plain form under the given name, so that a test can see through Forms::Find whether
    // an entry closed it.
    void Screen(const QString& name) { ui::Forms::LoadInstance(std::make_unique<ui::Form>(name))->Show(); }
    // Leaves exactly one row, whatever the table held before.
    void SetPrior(const QString& software, const QString& directory, const QString& status)
    {
        Sql("DELETE FROM PriorVersionLocation");
        Sql("INSERT INTO PriorVersionLocation (SoftwareName, DirectoryName, Status) VALUES (?, ?, ?)",
            {db::Value(software), db::Value(directory), db::Value(status)});
    }

    NoPrinters printers;
    PrinterList* previousPrinters = nullptr;
    QStringList calls;
    PriorYearImportSetup prior;
};

// The steps build on each other: the setting saved half-way is still there when the recorded
// programs are tried.
TEST_F(Entries, ThePriorYearEntryFollowsTheRecordOfLastYearsProgram)
{
    // No prior software found: the message, then the screen with the browse hint.
    SetPrior("NoName", "", "");
    Screen("frmFTE");
    dialogs.ExpectMsgBox("No prior year tax software found.\r\n", ui::vbOK, "Import Prior Year Data");
    mnuImportLastYear_Click();
    dialogs.VerifyAndClear();
    EXPECT_EQ(dialogs.Shown().back().icon, ui::vbCritical);
    EXPECT_EQ(calls, QStringList{"frmImport"});
    EXPECT_EQ(prior.hint, "No prior year tax software found.\r\nClick Browse to locate the data file (W2014.mdb) you want to import.");
    EXPECT_FALSE(prior.hideBrowse);
    EXPECT_EQ(ui::Forms::Find("frmFTE"), nullptr);

    // No row and no setting of last year's program: the screen with its browse button.
    Sql("DELETE FROM PriorVersionLocation");
    calls.clear();
    mnuImportLastYear_Click();
    EXPECT_EQ(calls, QStringList{"frmImport"});
    EXPECT_TRUE(prior.path.isEmpty());
    EXPECT_FALSE(prior.hideBrowse);
    // With that setting the path is filled in and the browse button hidden.
    os::SaveSetting(kPriorYearApp, "Settings", "dataPath", "/home/user/2014/W2014.mdb");
    mnuImportLastYear_Click();
    EXPECT_EQ(prior.path, "/home/user/2014/W2014.mdb");
    EXPECT_TRUE(prior.hideBrowse);

    // A program recorded: by its status.
    struct Case {
        const char* status;
        bool opens;
    };
    // The saved dataPath is still set here, yet the path expected is the row's and the browse
    // button stays: a recorded program goes before the setting.
    for (const Case& c : {Case{"Imported", true}, Case{"Not Now", true}, Case{"Multiple", false}}) {
        SCOPED_TRACE(c.status);
        SetPrior("2014 Filarion", "/data/w2014.mdb", c.status);
        Screen("frmFTE");
        calls.clear();
        // Without this reset the path of the "Not Now" case would still be there for "Multiple",
        // which expects an empty one.
        prior = PriorYearImportSetup{};
        mnuImportLastYear_Click();
        EXPECT_EQ(calls, c.opens ? QStringList{"frmImport"} : QStringList{});
        EXPECT_EQ(prior.path, c.opens ? "/data/w2014.mdb" : "");
        EXPECT_FALSE(prior.hideBrowse);
        EXPECT_EQ(ui::Forms::Find("frmFTE"), nullptr);
    }
    // Shown() keeps its entries across VerifyAndClear, so this covers the whole test: after the
    // first message no case showed another, not even "Multiple", which opens nothing.
    EXPECT_EQ(dialogs.Shown().size(), 1u);
}

TEST_F(Entries, CreatingAnEfileAccountCreatesTheMissingTableFirst)
{
    Sql("DROP TABLE IF EXISTS EfileAccount");
    ASSERT_FALSE(gDatabase().TableExists("EfileAccount"));
    Screen("frmTutorial");
    // Notes whether the table exists at the moment the wizard opens, so ":1" proves it was created
    // beforehand and not just by the end of the entry.
    entryScreens().showEfileAccount = [this] {
        calls << QStringLiteral("frmEfileAccount:%1").arg(gDatabase().TableExists("EfileAccount"));
    };
    mnuEfileAccount_Click();
    EXPECT_EQ(calls, (QStringList{"frmEfileGuide:0", "frmEfileAccount:1"}));
    EXPECT_EQ(ui::Forms::Find("frmTutorial"), nullptr);
    // With the table present (and a row in it) the wizard opens directly and the row stays.
    Sql("INSERT INTO EfileAccount (UserID) VALUES ('12345678-X')");
    calls.clear();
    mnuEfileAccount_Click();
    EXPECT_EQ(calls, (QStringList{"frmEfileGuide:0", "frmEfileAccount:1"}));
    // An existing table is not created anew, which would have lost the account row.
    EXPECT_EQ(Count("EfileAccount"), 1);
}

TEST_F(Entries, TheLogInEntriesSetOnlyTheirOwnFlag)
{
    // Must survive the next two entries, hence the -1 in third place in both of their strings.
    gLoginForStatus = -1; // an unfinished check-status log-in
    mnuEfileProgress_Click();
    mnuEfileSettings_Click();
    gLoginForProgress = gLoginForSettings = gLoginForStatus = 0;
    mnuEfileSite_Click();
    mnuElectronicFiling_Click();
    // Flags add up because no entry clears another's. Progress gives 0,-1,-1,0 and settings then
    // 0,-1,-1,-1. After the reset, the site entry gives 0,0,-1,0 and electronic filing -1,0,-1,0.
    EXPECT_EQ(calls, (QStringList{"frmEfileGuide:-1", "frmEfileLogIn:0-1-10", "frmEfileGuide:-1", "frmEfileLogIn:0-1-1-1",
                                  "frmEfileGuide:0", "frmEfileLogIn:00-10", "frmEfileGuide:0", "frmEfileLogIn:-10-10"}));
}

TEST_F(Entries, TutorialTabsOnlyWhileTheTutorialIsOpen)
{
    // With -1 the two entries make no tab call; with 0 below, the same clicks do.
    gTutorialClosed = -1;
    mnuReports_Click();
    mnuMasterFiles_Click();
    EXPECT_EQ(calls, (QStringList{"frmPrintCriteria", "frmMasterPayers:0"}));
    calls.clear();
    gTutorialClosed = 0;
    mnuReports_Click();
    mnuMasterFiles_Click();
    mnuImportCurrentYear_Click();
    EXPECT_EQ(calls, (QStringList{"frmPrintCriteria", "tab:0", "frmMasterPayers:0", "tab:1", "tab:0", "frmDataImportPrep"}));
    // Both openings of frmMasterPayers recorded 0, so this flag turned -1 only after the screen
    // had been opened.
    EXPECT_EQ(gOutsideMasterPayers, -1);
    EXPECT_EQ(gOutsideDataList, -1);
}

TEST_F(Entries, ShellOpeningsAndTheUpdateClient)
{
    // Has to exist before the first click, since it collects the programs started and the
    // documents opened.
    testing_support::ShellRecorder shell;
    Screen("frmFTE");
    mnuUpdate_Click();
    // An ASSERT, because the next lines read element 0.
    ASSERT_EQ(shell.StartedPrograms().size(), 1u);
    EXPECT_EQ(shell.StartedPrograms()[0].program, folder->file("Filarion2015UpdateClient.exe"));
    EXPECT_EQ(shell.StartedPrograms()[0].arguments, QStringList{"/show"});
    EXPECT_EQ(ui::Forms::Find("frmFTE"), nullptr);
    mnuVideo_Click();
    mnuRequest_Click();
    EXPECT_EQ(shell.Opened(), (QStringList{kHowToVideoUrl, folder->file("Forms1/f8809.pdf")}));
    mnuCont_Click();
    EXPECT_EQ(calls, QStringList{"help:TOC.htm"});
}

TEST_F(Entries, TheBackupEntriesAskAndOpenTheDialog)
{
    // The question is answered with Cancel, after which the database must still be open.
    dialogs.ExpectMsgBox("Please close ALL forms before the database can be backed up.", ui::vbCancel, "Backup Database");
    mnuBak_Click();
    dialogs.VerifyAndClear();
    EXPECT_EQ(dialogs.Shown().back().icon, ui::vbCritical);
    EXPECT_TRUE(gDatabase().IsOpen());
    gTutorialClosed = 0;
    mnuBakRes_Click();
    // This dialog is the real form and not one of the replaced screens, so it is looked up among
    // the loaded forms instead of in calls.
    EXPECT_TRUE(ui::Forms::IsLoaded<frmArchive>());
    EXPECT_EQ(calls, QStringList{"tab:0"});
    testing_support::Click(frmArchiveForm()->cmdHelp);
    EXPECT_EQ(calls.back(), "help:Backup_Restore.htm");
}

} // namespace
