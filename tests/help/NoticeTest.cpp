// The notice window (test-print how-to, e-file benefits, correction notice) and the
// authoritative-transmittal notice with the print routine's choice.
#include "HelpFixture.h"
#include "help/frmACAmsg.h"
#include "help/frmRollOverMsg.h"
#include "help/frmTutorial.h"
#include "data/Services.h"
#include "platform/help/RichTextBox.h"
#include "platform/ui/Internal.h"
#include "support/InSight.h"
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// Checks the notices that come up beside or in front of a working screen: where they stand, what
// they store and what they open on leaving. One form holds several panels, and its tick boxes are
// kept in columns of LogFile, which the tests set or read back through the fixture. The other form
// is modal and gives the user's choice back to the print routine, so its handling is scripted
// before the call that opens it.
class Notices : public HelpTest {};

// A window of a screen above the help screens, known here by its name.
class NamedScreen : public ui::Form {
public:
    explicit NamedScreen(const QString& name) : ui::Form(name) {}
};

// ui::Forms owns the form. The pointer returned holds good until the form is unloaded, and lets a
// test look at a screen that is hidden but still loaded.
ui::Form* LoadNamed(const QString& name)
{
    ui::Form* f = ui::Forms::LoadInstance(std::make_unique<NamedScreen>(name));
    f->Show();
    return f;
}

// The how-to only informs: shown beside a screen (as at each change of the print screen's form),
// it leaves the cursor in the screen's box.
TEST_F(Notices, TheTestPrintHowToLeavesTheCursorInTheScreen)
{
    testing_support::ShowMainWindowHost();
    auto screen = std::make_unique<NamedScreen>(QStringLiteral("frmTaxPrint"));
    auto* box = new ui::TextBox(screen.get(), QStringLiteral("txtBox"));
    box->Move(120, 120, 2000, 315);
    ui::Form* f = ui::Forms::LoadInstance(std::move(screen));
    f->Show();
    testing_support::Settle();
    testing_support::Focus(box);
    // The first pass loads the notice, the second asks for it while it is already open. Neither
    // may take the focus, which is checked once through the control and once through the widget
    // that Qt reports.
    for (int change = 0; change < 2; ++change) {
        entryScreens().showTestPrintHowTo(5000);
        testing_support::Settle();
        ASSERT_TRUE(ui::Forms::IsLoaded<frmRollOverMsg>());
        EXPECT_TRUE(box->HasFocus());
        EXPECT_EQ(ui::detail::ControlOf(QApplication::focusWidget()), box);
    }
}

// On a 1024x768 or 1366x768 screen the how-to finds no room beside the print screen and the
// On-Screen Instructions docked at the right: it stands inside the main window's area in front of
// both, as the print screen's load shows it and then brings the instructions to their tab, and
// stays so when the screen is clicked; the screen keeps the keys, and the how-to's Close is in reach.
TEST_F(Notices, TheTestPrintHowToStaysInSightOnASmallScreen)
{
    ui::Form* main = ui::Forms::Main();
    // This is global state and is taken back at the end of the test, so that later tests do not
    // meet a main window that is gone.
    SetBackgroundWindow(main);
    for (const QSize size : {QSize(1024, 768), QSize(1366, 768)}) {
        SCOPED_TRACE(size.width());
        testing_support::KitAccess::Window(*main)->resize(size);
        testing_support::Settle();
        auto screen = std::make_unique<NamedScreen>(QStringLiteral("frmTaxPrint"));
        screen->SetBorderStyle(ui::vbFixedDialog);
        // At 15 twips to the pixel this is 727 by 589 pixels. It leaves about 297 pixels of width
        // at 1024 and 639 at 1366, to be shared by the notice and the docked instructions.
        screen->SetClientSize(10905, 8835); // the print screen's size
        auto* box = new ui::TextBox(screen.get(), QStringLiteral("txtBox"));
        box->Move(120, 120, 2000, 315);
        ui::Form* printScreen = ui::Forms::LoadInstance(std::move(screen));
        printScreen->Move(0, 0);
        printScreen->Show();
        testing_support::Settle();
        testing_support::Focus(box);
        // The position passed is the print screen's right edge. The instructions come after the
        // notice, so they are the window that could cover it.
        entryScreens().showTestPrintHowTo(printScreen->Left() + printScreen->Width());
        frmTutorialForm()->tabTutorial->SetTab(4);
        testing_support::Settle();
        frmRollOverMsg* n = ui::Forms::Find<frmRollOverMsg>();
        ASSERT_NE(n, nullptr);
        EXPECT_TRUE(testing_support::WhollySeenInMainWindow(*n)) << "shown with the instructions";

        // Activating the subwindow through the MDI area stands in for the click: it brings the
        // print screen to the front, where it could cover the notice.
        auto* sub = static_cast<QMdiSubWindow*>(testing_support::KitAccess::Window(*printScreen));
        sub->mdiArea()->setActiveSubWindow(sub);
        testing_support::Settle();
        EXPECT_TRUE(testing_support::WhollySeenInMainWindow(*n)) << "after a click into the print screen";
        EXPECT_EQ(ui::detail::ControlOf(QApplication::focusWidget()), box);

        testing_support::Click(n->cmdClose);
        testing_support::Settle();
        EXPECT_FALSE(ui::Forms::IsLoaded<frmRollOverMsg>());
        for (const char* name : {"frmTutorial", "frmTaxPrint"})
            ui::Forms::UnloadNamed(QString::fromLatin1(name));
        testing_support::Settle();
    }
    SetBackgroundWindow(nullptr);
}

TEST_F(Notices, TheTestPrintChoiceMakesTheRoundTrip)
{
    // With Tutorials on, closing the notice would bring up the tutorial as well; switching it off
    // keeps this test to the TestPrint switch.
    SetSwitch(QStringLiteral("Tutorials"), QStringLiteral("0"));
    entryScreens().showTestPrintHowTo(9000);
    frmRollOverMsg* n = ui::Forms::Find<frmRollOverMsg>();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->Caption(), QStringLiteral("How-to Test Print Alignment"));
    EXPECT_EQ(n->cmdClose->Caption(), QStringLiteral("Close"));
    EXPECT_EQ(n->Left(), 9000);
    EXPECT_EQ(n->Top(), 0);
    EXPECT_EQ(n->picTestPrint->Left(), 30);
    EXPECT_FALSE(n->picEfileMsg->Visible());
    EXPECT_EQ(n->chkDoNotShow->Value(), ui::vbUnchecked);
    testing_support::SaveScreenshot(n, QStringLiteral("frmRollOverMsg_testprint"));

    testing_support::Click(n->chkDoNotShow);
    testing_support::Click(n->cmdClose);
    // The switch says whether to show the notice, the tick box whether to leave it out, so the
    // values run opposite: ticked stores '0', unticked '-1'. The Close button is what writes it.
    EXPECT_EQ(Switch(QStringLiteral("TestPrint")), QStringLiteral("0"));
    EXPECT_FALSE(ui::Forms::IsLoaded<frmRollOverMsg>());

    // The print screen's button shows it anyway: ticked, bold and red; unticking stores '-1'.
    entryScreens().showTestPrintHowTo(0);
    n = ui::Forms::Find<frmRollOverMsg>();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->chkDoNotShow->Value(), ui::vbChecked);
    EXPECT_TRUE(n->chkDoNotShow->Font().bold());
    EXPECT_EQ(n->chkDoNotShow->ForeColor(), QColor(255, 0, 0));
    testing_support::Click(n->chkDoNotShow);
    testing_support::Click(n->cmdClose);
    EXPECT_EQ(Switch(QStringLiteral("TestPrint")), QStringLiteral("-1"));
}

TEST_F(Notices, ClosedByAnotherScreenItStoresNothingAndOffersTheTutorial)
{
    entryScreens().showTestPrintHowTo(0);
    frmRollOverMsg* n = ui::Forms::Find<frmRollOverMsg>();
    ASSERT_NE(n, nullptr);
    testing_support::Click(n->chkDoNotShow);
    // Unloading by name passes by the Close button. The tick is therefore dropped and TestPrint
    // still reads -1, while the tutorial is offered all the same, because that does not depend on
    // the button.
    ui::Forms::UnloadNamed(QStringLiteral("frmRollOverMsg"));
    testing_support::Settle();
    EXPECT_EQ(Switch(QStringLiteral("TestPrint")), QStringLiteral("-1"));
    EXPECT_TRUE(ui::Forms::IsLoaded<frmTutorial>()) << "Tutorials is on in the delivered database";
}

TEST_F(Notices, WithoutItsSwitchTheHowToIsLeftOutQuietly)
{
    // With the row gone there is no switch to read at all. The notice then counts as not wanted,
    // and no message reports it.
    Db().Execute(QStringLiteral("DELETE FROM LogFile;"));
    entryScreens().showTestPrintHowTo(0);
    EXPECT_FALSE(ui::Forms::IsLoaded<frmRollOverMsg>());
    EXPECT_TRUE(dialogs.Shown().empty());
}

TEST_F(Notices, TheBenefitsOkOpensTheTutorialOnItsFirstTabEvenWhenSwitchedOff)
{
    // The switch is turned off to show that the OK button opens the tutorial regardless of it.
    SetSwitch(QStringLiteral("Tutorials"), QStringLiteral("0"));
    LoadNamed(QStringLiteral("frmEfileGuide"));
    entryScreens().showEfileBenefits();
    frmRollOverMsg* n = ui::Forms::Find<frmRollOverMsg>();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->Caption(), QStringLiteral("Benefits of E-file"));
    EXPECT_FALSE(n->picTestPrint->Visible());
    EXPECT_EQ(n->picEfileMsg->Left(), 30);
    // Neither 700 nor 5000 divides evenly by 15 twips (46.67 and 333.33 pixels), so the window
    // lands on a whole pixel nearby. The how-to's 9000 is exactly 600 pixels and can be compared
    // without a tolerance.
    EXPECT_NEAR(n->Top(), 700, 15);   // to the pixel
    EXPECT_NEAR(n->Left(), 5000, 15);
    testing_support::SaveScreenshot(n, QStringLiteral("frmRollOverMsg_benefits"));

    testing_support::Click(n->cmdOK);
    EXPECT_FALSE(ui::Forms::IsLoaded<frmRollOverMsg>());
    EXPECT_EQ(ui::Forms::Find(QStringLiteral("frmEfileGuide")), nullptr);
    frmTutorial* t = ui::Forms::Find<frmTutorial>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->tabTutorial->Tab(), 0);
    EXPECT_EQ(Switch(QStringLiteral("Tutorials")), QStringLiteral("0")) << "no switch written";
}

TEST_F(Notices, TheCorrectionPanelIsFilledButStaysOutOfView)
{
    // The switch is set before the form is loaded, as the tick box takes its state from it: -1
    // leaves the box unticked.
    SetSwitch(QStringLiteral("CorrectionMsg"), QStringLiteral("-1"));
    frmRollOverMsg* n = frmRollOverMsgForm();
    EXPECT_EQ(n->picCorrection->Left(), frmRollOverMsg::kOutOfView);
    EXPECT_EQ(n->chkCorrNotice->Value(), ui::vbUnchecked);
    EXPECT_EQ(n->msgCorr_1->BoldRuns(), QStringList{QStringLiteral("CANNOT")});
    EXPECT_EQ(n->msgCorr_2->BoldRuns(), QStringList{n->msgCorr_2->Text()});
    EXPECT_EQ(n->msgCorr_2->ColorAt(0), QColor(255, 0, 0));
    EXPECT_TRUE(n->msgCorr_1->Text().contains(QStringLiteral("software.  It must be paper filed")));

    testing_support::ShowForm(n);
    n->picCorrection->SetLeft(30);   // as a screen that wanted it shown would
    testing_support::Click(n->chkCorrNotice);
    testing_support::Click(n->lblWeblink);
    EXPECT_EQ(shell.Opened().size(), 1);
    testing_support::Click(n->cmdCorrection);
    EXPECT_EQ(Switch(QStringLiteral("CorrectionMsg")), QStringLiteral("0"));
}

// The print routine of the print screen as far as the notice concerns it: a 1094-C is printed
// only after "Continue to Print".
struct FakePrintRun {
    int printed = 0;
    void PrintTransmittals()
    {
        // False means the user chose to go to the 1094-C instead, and the run ends without
        // counting, so printed tells how many runs were let through.
        if (!entryScreens().confirmAuthoritativePrint())
            return;
        ++printed;
    }
};

TEST_F(Notices, TheInformationPresentationExplainsTheTransmittal)
{
    // The handler is registered before the window is opened, since the opening call does not
    // return while the modal form is up. The cast relies on the form name given here.
    dialogs.ExpectModal(QStringLiteral("frmACAmsg"), [](ui::Form& form) {
        auto& f = static_cast<frmACAmsg&>(form);
        EXPECT_EQ(f.Caption(), QStringLiteral("What is an Authoritative Transmittal?"));
        EXPECT_NEAR(f.Height(), 3330, 90) << "give or take the window system's frame";
        EXPECT_TRUE(f.picALE->Visible());
        EXPECT_TRUE(f.lblALE->Caption().startsWith(QStringLiteral("A single, consolidated transmittal return (Form 1094-C) must")));
        EXPECT_TRUE(f.lblNote->Caption().endsWith(QStringLiteral("line 19, Part II.\r\n")));
        testing_support::SaveScreenshot(&f, QStringLiteral("frmACAmsg_info"));
        testing_support::Click(f.cmdClose);
    });
    entryScreens().showAuthoritativeTransmittal();
    testing_support::Settle();
    EXPECT_FALSE(ui::Forms::IsLoaded<frmACAmsg>());
}

TEST_F(Notices, ContinueToPrintPrintsAndUpdateFormOpensTheTransmittalInstead)
{
    int opened = 0;
    // The hook that opens the 1094-C is replaced by a counter that refers to a local variable. The
    // fixture's TearDown restores the saved hooks, so the counter does not stay installed for the
    // next test.
    entryScreens().open1094CFromNotice = [&opened] { ++opened; };
    SetSwitch(QStringLiteral("Tutorials"), QStringLiteral("0"));
    FakePrintRun run;

    dialogs.ExpectModal(QStringLiteral("frmACAmsg"), [](ui::Form& form) {
        auto& f = static_cast<frmACAmsg&>(form);
        EXPECT_EQ(f.Caption(), QStringLiteral("Authoritative Transmittal Message"));
        EXPECT_NEAR(f.Height(), 3700, 90) << "give or take the window system's frame";
        EXPECT_FALSE(f.picALE->Visible());
        // The print presentation hides the explanation and moves this panel up to 400; in the
        // information presentation it stands at 3240.
        EXPECT_EQ(f.picALE1094C->Top(), 400);
        EXPECT_TRUE(f.lblAuthoritative->Caption().contains(
            QStringLiteral("mark this form as the \"Authoritative Transmittal\" on line 19 and complete lines 20 and 21")));
        EXPECT_TRUE(f.lblAuthoritative->Caption().endsWith(QStringLiteral("employer.\r\n\r\nIf you are submitting more than one 1094-C form for this employer, make sure at least one and only one of the 1094-C's submitted is marked as the \"Authoritative Transmittal.\"")));
        testing_support::SaveScreenshot(&f, QStringLiteral("frmACAmsg_print"));
        testing_support::Click(f.cmdPrint);
    });
    run.PrintTransmittals();
    EXPECT_EQ(run.printed, 1);
    EXPECT_EQ(opened, 0);

    ui::Form* printScreen = LoadNamed(QStringLiteral("frmTaxPrint"));
    entryScreens().showTestPrintHowTo(0);
    dialogs.ExpectModal(QStringLiteral("frmACAmsg"), [](ui::Form& form) {
        testing_support::Click(static_cast<frmACAmsg&>(form).cmdUpdate);
    });
    // Update Form makes the confirmation return false, so printed stays at 1. On the way the print
    // screen is hidden, the how-to unloaded, the hook called once and the tutorial opened on tab
    // 3.
    run.PrintTransmittals();
    EXPECT_EQ(run.printed, 1) << "no print run after Update Form";
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(printScreen->Visible()) << "the print screen is hidden";
    EXPECT_NE(ui::Forms::Find(QStringLiteral("frmTaxPrint")), nullptr) << "but stays loaded";
    EXPECT_FALSE(ui::Forms::IsLoaded<frmRollOverMsg>());
    frmTutorial* t = ui::Forms::Find<frmTutorial>();
    ASSERT_NE(t, nullptr) << "the tutorial follows even when switched off";
    EXPECT_EQ(t->tabTutorial->Tab(), 3);

    // The hidden notice keeps the print presentation; the information opening sets it back.
    dialogs.ExpectModal(QStringLiteral("frmACAmsg"), [](ui::Form& form) {
        auto& f = static_cast<frmACAmsg&>(form);
        EXPECT_EQ(f.Caption(), QStringLiteral("What is an Authoritative Transmittal?"));
        EXPECT_TRUE(f.picALE->Visible());
        EXPECT_EQ(f.picALE1094C->Top(), 3240);
    });
    entryScreens().showAuthoritativeTransmittal();
}

TEST_F(Notices, ClosingThePrintNoticeByItsCloseBoxGoesOnWithThePrintAsOkDoes)
{
    int opened = 0;
    entryScreens().open1094CFromNotice = [&opened] { ++opened; };
    FakePrintRun run;
    // No button is clicked here: the window is closed as a user would by its close box. That
    // counts as consent, so the confirmation returns true and printed becomes 1.
    dialogs.ExpectModal(QStringLiteral("frmACAmsg"), [](ui::Form& f) { testing_support::KitAccess::CloseByUser(f); });
    run.PrintTransmittals();
    EXPECT_EQ(run.printed, 1);
    EXPECT_EQ(opened, 0) << "the close box opens no 1094-C";
    EXPECT_FALSE(ui::Forms::IsLoaded<frmACAmsg>());
}

} // namespace
