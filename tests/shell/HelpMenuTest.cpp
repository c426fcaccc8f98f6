// The Help menu and the help and information windows as the main window opens them: the user
// guide, the help buttons, the tutorial's steps that the menus choose, and which windows a switch
// to a working screen keeps.
#include "ShellTest.h"
#include "app/RunState.h"
#include "help/HTMLHelp.h"
#include "help/frmACAdeadlines.h"
#include "help/frmACAmsg.h"
#include "help/frmAbout.h"
#include "help/frmFTE.h"
#include "help/frmQuickHelp.h"
#include "help/frmRollOverMsg.h"
#include "help/frmTutorial.h"
#include "platform/help/HelpWindow.h"
#include "shell/frmArchive.h"
#include "shell/frmMain.h"
#include "shell/modTransmittalNotice.h"
#include "shell/modUtilityEntries.h"
#include "employees/frmDataList.h"
#include "employees/modDataList.h"
#include "app/Screens.h"
#include "support/Drivers.h"
#include "support/Screenshots.h"
#include "support/ShellRecorder.h"
#include "platform/ui/Events.h"
#include "platform/ui/Forms.h"
#include <QMdiArea>

using namespace shell_test;

namespace {

class HelpMenu : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        gBackupDone = 0;
        gSelectedCompany.clear();   // the data list records its company when it closes
    }
    void TearDown() override
    {
        gBackupDone = -1; // closing the window in the tear-down asks nothing
        ShellTest::TearDown();
        gBackupDone = 0;
        gSelectedCompany.clear();
        ResetHtmlHelp();
    }
    frmMain* Start()
    {
        frmMain* m = frmMainForm();
        m->Show();
        ui::DoEvents();
        return m;
    }
    frmTutorial* Tutorial() { return ui::Forms::Find<frmTutorial>(); }

    testing_support::ShellRecorder shell;
};

TEST_F(HelpMenu, TheUserGuideAndTheHelpButtonsOpenTheirTopics)
{
    frmMain* m = Start();
    EXPECT_TRUE(ui::Forms::IsLoaded<frmQuickHelp>()) << "the quick-help button stands from the start";
    testing_support::ChooseMenu(m->mnuCont);
    help::HelpWindow* w = gHtmlHelp().Window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->CurrentTopic(), "TOC.htm");
    // It opens centred over the area where the main window shows its screens, not over its title
    // and menus, and no larger than that area.
    QWidget* area = m->MdiArea()->viewport();
    const QRect room(area->mapToGlobal(QPoint(0, 0)), area->size());
    EXPECT_TRUE(room.contains(w->frameGeometry())) << "help window at " << w->frameGeometry().x() << ","
                                                   << w->frameGeometry().y() << " " << w->frameGeometry().width() << "x"
                                                   << w->frameGeometry().height() << ", area at " << room.x() << ","
                                                   << room.y() << " " << room.width() << "x" << room.height();
    EXPECT_LE(std::abs(w->frameGeometry().center().x() - room.center().x()), 8);
    testing_support::Click(frmArchiveForm()->cmdHelp);
    EXPECT_EQ(w->CurrentTopic(), "Backup_Restore.htm");
    w->FollowLink(QUrl("mailto:support@quorvane.com"));
    EXPECT_EQ(shell.Opened(), QStringList{"mailto:support@quorvane.com"});
    testing_support::SaveScreenshot(m, "main_with_quick_help");
}

// On a desktop where no program shows a document, the program says so for whichever screen opened
// it: the quick-help button (a PDF sheet) and the how-to video entry (a web page).
TEST_F(HelpMenu, ADocumentThatNoProgramCanShowIsReportedNotPassedOverInSilence)
{
    frmMain* m = Start();
    shell.SetOpenResult(false);
    struct Case {
        const char* name;
        std::function<void()> open;
        QString document;
        QString says;
    };
    const std::vector<Case> cases = {
        {"quick help", [] { testing_support::Click(frmQuickHelpForm()->picHelp); }, folder->file("QuickHelp.pdf"),
         "no program on this computer opens PDF files"},
        {"how-to video", [m] { testing_support::ChooseMenu(m->mnuVideo); }, QString::fromLatin1(kHowToVideoUrl),
         "no web browser"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.ExpectMsgBox(testing_support::Containing(c.says), ui::vbOK, QString::fromLatin1(kProductTitle));
        c.open();
        dialogs.VerifyAndClear();
        ASSERT_FALSE(dialogs.Shown().empty());
        EXPECT_TRUE(dialogs.Shown().back().text.contains(c.document)) << dialogs.Shown().back().text.toStdString();
        EXPECT_EQ(dialogs.Shown().back().icon, ui::vbExclamation);
        EXPECT_EQ(shell.Opened().last(), c.document);
    }
}

TEST_F(HelpMenu, TheMenusMoveTheOpenTutorialToTheirStep)
{
    frmMain* m = Start();
    Sql("INSERT INTO COMPANY (COMPANYID) VALUES (1)");
    Sql("UPDATE LogFile SET Efile1094C = 0"); // the 1094-C e-file notice was switched off
    testing_support::ChooseMenu(m->mnuTutorial);
    ASSERT_NE(Tutorial(), nullptr);
    EXPECT_EQ(gTutorialClosed, 0);
    struct Case {
        ui::MenuItem* entry;
        int tab;
    } cases[] = {{m->mnuAboutACA, 0}, {m->mnu1095C, 3}, {m->mnuInstructions, 0}, {m->mnuReports, 0}, {m->mnu1094C, 3},
                 {m->mnuBakRes, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry->Caption().toStdString());
        Tutorial()->tabTutorial->SetTab(c.tab == 0 ? 2 : 1);
        testing_support::ChooseMenu(c.entry);
        ASSERT_NE(Tutorial(), nullptr) << "the tutorial stays open";
        EXPECT_EQ(Tutorial()->tabTutorial->Tab(), c.tab);
        EXPECT_TRUE(ui::Forms::IsLoaded<frmQuickHelp>());
    }
}

TEST_F(HelpMenu, TheFormsMenuOpensTheTutorialOnItsFormStepEvenWhenSwitchedOff)
{
    frmMain* m = Start();
    Sql("INSERT INTO COMPANY (COMPANYID) VALUES (1)");
    // The start offered the tutorial; the user closes it and switches it off.
    ASSERT_NE(Tutorial(), nullptr);
    testing_support::Click(Tutorial()->chkDoNotShow);
    testing_support::Click(Tutorial()->cmdClose);
    ASSERT_EQ(Text("SELECT Tutorials FROM LogFile"), "0");
    ASSERT_EQ(Tutorial(), nullptr);
    testing_support::ChooseMenu(m->mnuAboutACA);
    EXPECT_EQ(Tutorial(), nullptr) << "About moves it only while it is open";
    testing_support::ChooseMenu(m->mnu1095C);
    ASSERT_NE(Tutorial(), nullptr);
    EXPECT_EQ(Tutorial()->tabTutorial->Tab(), 3);
}

TEST_F(HelpMenu, AWorkingScreenClosesTheInformationWindowsButNotTheTutorialOrQuickHelp)
{
    frmMain* m = Start();
    Sql("INSERT INTO COMPANY (COMPANYID) VALUES (1)");
    testing_support::ChooseMenu(m->mnuTutorial);
    testing_support::ChooseMenu(m->mnuFTE);
    testing_support::ChooseMenu(m->mnuDeadlines);
    EXPECT_TRUE(ui::Forms::IsLoaded<frmFTE>());
    EXPECT_TRUE(ui::Forms::IsLoaded<frmACAdeadlines>());
    testing_support::SaveScreenshot(m, "main_with_help_windows");
    testing_support::ChooseMenu(m->mnu1095C);
    EXPECT_FALSE(ui::Forms::IsLoaded<frmFTE>());
    EXPECT_FALSE(ui::Forms::IsLoaded<frmACAdeadlines>());
    EXPECT_TRUE(ui::Forms::IsLoaded<frmTutorial>());
    EXPECT_TRUE(ui::Forms::IsLoaded<frmQuickHelp>());
}

TEST_F(HelpMenu, TheBenefitsOfEfileCloseTheTutorialAndItsOkOpensItOnTheGuide)
{
    frmMain* m = Start();
    testing_support::ChooseMenu(m->mnuTutorial);
    Tutorial()->tabTutorial->SetTab(2);
    testing_support::ChooseMenu(m->mnuBenefit);
    frmRollOverMsg* n = ui::Forms::Find<frmRollOverMsg>();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->Caption(), "Benefits of E-file");
    EXPECT_EQ(Tutorial(), nullptr);
    testing_support::Click(n->cmdOK);
    ASSERT_NE(Tutorial(), nullptr);
    EXPECT_EQ(Tutorial()->tabTutorial->Tab(), 0);
}

// The print routine as far as the notice concerns it: a 1094-C is printed after "Continue to
// Print" only.
int PrintTransmittalsAnswering(testing_support::ScriptedDialogs& dialogs, bool update)
{
    int printRuns = 0;
    dialogs.ExpectModal("frmACAmsg", [update](ui::Form& f) {
        auto& notice = static_cast<frmACAmsg&>(f);
        testing_support::Click(update ? notice.cmdUpdate : notice.cmdPrint);
    });
    if (entryScreens().confirmAuthoritativePrint())
        ++printRuns;
    return printRuns;
}

TEST_F(HelpMenu, UpdateFormOpensTheCompanysTransmittalAndPrintsNothing)
{
    frmMain* m = Start();
    const auto savedOpen = entryScreens().open1094C;
    int opened = 0;
    entryScreens().open1094C = [&opened] { ++opened; };
    const QString acme = CompanyEntry("01", "Acme Inc", "", 12);
    gSelectedCompany = acme;
    m->txtCompIndex->SetText("not a number");   // read as no company, instead of failing

    EXPECT_EQ(PrintTransmittalsAnswering(dialogs, true), 0);
    frmDataList* list = frmDataListForm();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(m->pnlDataList->Caption(), acme);
    EXPECT_EQ(list->txtCompany->Text(), acme);
    EXPECT_EQ(list->txtCompID->Text(), "12");
    EXPECT_EQ(m->txtCompIndex->Text(), "-1");
    EXPECT_EQ(list->lblForm->Caption(), "1094C");
    EXPECT_EQ(m->StatusBar1->PanelText(1), "1095C");
    ASSERT_NE(Tutorial(), nullptr);
    EXPECT_EQ(Tutorial()->tabTutorial->Tab(), 3);

    EXPECT_EQ(PrintTransmittalsAnswering(dialogs, false), 1) << "Continue to Print prints";
    entryScreens().open1094C = savedOpen;
    gSelectedCompany.clear();
}

TEST_F(HelpMenu, UpdateFormWithoutACompanyLeavesTheListsEmpty)
{
    frmMain* m = Start();
    const auto savedOpen = entryScreens().open1094C;
    int opened = 0;
    entryScreens().open1094C = [&opened] { ++opened; };
    m->pnlDataList->SetCaption("Select Company");
    frmDataListForm()->lstFinishedW2->AddItem("someone");

    EXPECT_EQ(PrintTransmittalsAnswering(dialogs, true), 0);
    frmDataList* list = frmDataListForm();
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(list->txtCompany->Text(), "Select Company");
    EXPECT_EQ(list->lstFinishedW2->ListCount(), 0);
    EXPECT_EQ(list->lblForm->Caption(), "1094C");
    entryScreens().open1094C = savedOpen;
}

TEST(CompanyIndex, AnIndexThatIsNotAWholeNumberMeansNone)
{
    EXPECT_EQ(CompanyIndexValue("3"), 3);
    EXPECT_EQ(CompanyIndexValue(" 7 "), 7);
    EXPECT_EQ(CompanyIndexValue("-1"), -1);
    EXPECT_EQ(CompanyIndexValue(""), -1);
    EXPECT_EQ(CompanyIndexValue("abc"), -1);
    EXPECT_EQ(CompanyIndexValue("2.5"), -1);
}

} // namespace
