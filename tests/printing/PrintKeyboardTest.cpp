// The print screen by keyboard alone: Tab goes through the controls the user sees, in reading
// order, each showing the cursor, and a refusal puts the cursor on the option it asks for.
#include "PrintScreenFixture.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Internal.h"
#include "platform/ui/KeptInFront.h"
#include "data/Services.h"
#include "printing/frmACAprintMsg.h"
#include "printing/frmPrintCriteria.h"
#include "printing/frmTaxPrinter.h"
#include "support/InSight.h"
#include "support/Screenshots.h"
#include "support/TabWalk.h"
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace testing_support;

namespace {

ui::Control* AtCursor() { return ui::detail::ControlOf(QApplication::focusWidget()); }

TEST_F(PrintScreen, TabGoesThroughTheControlsInSightInReadingOrderEachShowingTheCursor)
{
    // Without a company: the company box, then what is open to the user, never a box out of sight.
    frmTaxPrint* f = Open();
    auto steps = WalkByTab(f->cboPayer);
    EXPECT_EQ(Unseen(steps), "");
    EXPECT_EQ(Unmarked(steps), "");
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back().control, f->cboPayer) << Names(steps);
    EXPECT_GT(steps.size(), 1u) << "Tab leaves the company box";

}

// A company with forms to print, the 1095-C, blank paper and the employee's copy chosen.
TEST_F(PrintScreen, WithAFormChosenTabGoesThroughItsOptionsInReadingOrder)
{
    AddEmployee(5, 1, "Ann", "Lee", "234-56-7890");
    AddFinished("1095C", 1, 5, "1");
    ShowMainWindowHost(); // the screen and the notes beside it in the main window, as in the program
    KitAccess::Window(*ui::Forms::Main())->resize(1280, 720);
    frmTaxPrint* f = OpenWith("Acme", "1095-C");
    ChooseLaserEmployeeLandscape(f);
    // The layout notes shown beside leave the cursor in the screen.
    ASSERT_TRUE(ui::Forms::IsLoaded<frmACAprintMsg>());
    EXPECT_EQ(AtCursor(), f->optLandscape);
    const auto steps = WalkByTab(f->cboPayer);
    // The IRS copy is not printed on blank paper: its option is disabled and passed by.
    EXPECT_EQ(Names(steps), "cboSort lstPayees cmdSelectAllTop lstPrinted cboTaxForm chkCorrected optPreprinted optLaser optB optC "
                            "optLandscape optPortrait chkContinuation chkPrintInstructions optYes optNo cmdHelp cmdPreview cmdPrint "
                            "cboPayer");
    EXPECT_EQ(Unseen(steps), "");
    EXPECT_EQ(Unmarked(steps), "");

    // Shift+Tab goes the same way back.
    const auto back = WalkByTab(f->cboPayer, 60, false);
    EXPECT_EQ(Names(back), "cmdPrint cmdPreview cmdHelp optNo optYes chkPrintInstructions chkContinuation optPortrait optLandscape "
                           "optC optB optLaser optPreprinted chkCorrected cboTaxForm lstPrinted cmdSelectAllTop lstPayees cboSort cboPayer");
    SaveScreenshot(f, QStringLiteral("print-screen-by-keyboard"));
}

// Each refusal of Print puts the cursor, once the message is answered, on what it asks for.
TEST_F(PrintScreen, ARefusedPrintPutsTheCursorOnTheOptionItAsksFor)
{
    AddEmployee(5, 1, "Ann", "Lee", "234-56-7890");
    AddFinished("1095C", 1, 5, "1");
    frmTaxPrint* f = OpenWith("Acme", "1095-C");
    Pick(f->lstPayees, 0);

    dialogs.ExpectMsgBox(QStringLiteral("Please select Printing option (Pre-printed or Laser Generated) to print."), ui::vbOK,
                         QStringLiteral("Tax Form Printing"));
    Click(f->cmdPrint);
    EXPECT_EQ(AtCursor(), f->optPreprinted);
    Click(f->optLaser);

    dialogs.ExpectMsgBox(QStringLiteral("Please select Copy option to print."), ui::vbOK, QStringLiteral("Tax Form Printing"));
    Click(f->cmdPrint);
    EXPECT_EQ(AtCursor(), f->optB) << "the IRS copy is not printed on blank paper";
    Click(f->optB);

    dialogs.ExpectMsgBox(QStringLiteral("Please select Portrait or Landscape orientation to print."), ui::vbOK,
                         QStringLiteral("Tax Form Printing"));
    Click(f->cmdPrint);
    EXPECT_EQ(AtCursor(), f->optLandscape);
    EXPECT_FALSE(f->optLandscape->Value()) << "the cursor chooses nothing";
    EXPECT_TRUE(hooked.jobs.isEmpty());
}

template <class Window>
void CloseByEsc(Window* w)
{
    ShowForm(w);
    ASSERT_FALSE(w->IsUnloaded());
    ui::Control* c = w->ActiveControl();
    ASSERT_NE(c, nullptr);
    PressKey(c, ui::vbKeyEscape);
    Settle();
    EXPECT_FALSE(ui::Forms::IsLoaded<Window>());
}

// The print screen closes by Esc as by its close box, and both small windows as by their Close
// and Cancel buttons.
TEST_F(PrintScreen, EscClosesThePrintScreenTheReportCriteriaAndThePrinterChoice)
{
    dialogs.SetLenient(true); // their opening notices are not under test
    CloseByEsc(Open());
    CloseByEsc(frmPrintCriteriaForm());
    CloseByEsc(frmTaxPrinterForm());
}

// Windows beside the print screen of the test's own: the how-to shown beside it, which takes no
// activation and, as it closes, brings the user guide back, as the program's do.
class frmGuideStandIn : public ui::Form {
public:
    frmGuideStandIn() : ui::Form(QStringLiteral("frmGuideStandIn"))
    {
        SetCaption(QStringLiteral("On-Screen Instructions"));
        SetClientSize(3000, 2000);
        chkDoNotShow = new ui::CheckBox(this, QStringLiteral("chkDoNotShow"), QStringLiteral("Do not show this user guide again"));
        chkDoNotShow->Move(60, 60, 2800, 255);
        cmdClose = new ui::CommandButton(this, QStringLiteral("cmdClose"), QStringLiteral("Close"));
        cmdClose->Move(60, 600, 1000, 375);
        cmdClose->SetCancel(true);
        cmdClose->OnClick = [this] { Unload(); };
    }
    ui::CheckBox* chkDoNotShow;
    ui::CommandButton* cmdClose;
};
class frmHowToStandIn : public ui::Form {
public:
    frmHowToStandIn() : ui::Form(QStringLiteral("frmHowToStandIn"))
    {
        SetCaption(QStringLiteral("How-to Test Print Alignment"));
        SetClientSize(3000, 2000);
        SetShowsWithoutActivating(true);
        OnUnload = [](int&) { ui::Forms::Get<frmGuideStandIn>()->Show(); };
    }
};

// Laser chosen by keys closes the how-to beside the screen, whose closing brings the user guide
// back: the keyboard stays with the print screen, so the next Tab and Space work the screen and
// never tick the guide's "Do not show this user guide again".
TEST_F(PrintScreen, AWindowTheScreenClosesLeavesTheKeysInTheScreen)
{
    AddEmployee(5, 1, "Ann", "Lee", "234-56-7890");
    AddFinished("1095C", 1, 5, "1");
    ShowMainWindowHost();
    KitAccess::Window(*ui::Forms::Main())->resize(1024, 768);
    entryScreens().showTestPrintHowTo = [](int left) {
        frmHowToStandIn* h = ui::Forms::Get<frmHowToStandIn>();
        h->Move(left, 0);
        h->Show();
    };
    entryScreens().closeTestPrintHowTo = [] {
        if (frmHowToStandIn* h = ui::Forms::Find<frmHowToStandIn>())
            h->Unload();
    };
    frmTaxPrint* f = OpenWith("Acme", "1095-C");
    Click(f->optPreprinted);
    entryScreens().showTestPrintHowTo(f->Left() + f->Width());
    Settle();
    ASSERT_TRUE(ui::Forms::IsLoaded<frmHowToStandIn>());
    Focus(f->optLaser);
    ASSERT_EQ(ui::ActiveForm(), f);

    PressKeyAtCursor(ui::vbKeySpace);
    Settle();
    EXPECT_TRUE(f->optLaser->Value());
    EXPECT_FALSE(ui::Forms::IsLoaded<frmHowToStandIn>());
    ASSERT_TRUE(ui::Forms::IsLoaded<frmGuideStandIn>()) << "its closing brought the guide back";
    frmGuideStandIn* guide = ui::Forms::Find<frmGuideStandIn>();
    EXPECT_EQ(ui::ActiveForm(), f) << ui::ActiveForm()->Name().toStdString();
    EXPECT_EQ(AtCursor(), f->optLaser);

    PressKeyAtCursor(ui::vbKeyTab);
    PressKeyAtCursor(ui::vbKeySpace);
    Settle();
    EXPECT_EQ(guide->chkDoNotShow->Value(), ui::vbUnchecked) << "a key reached the guide";
    EXPECT_EQ(ui::ActiveForm(), f);
    ASSERT_NE(AtCursor(), nullptr);
    EXPECT_EQ(AtCursor()->ParentForm(), f) << "the cursor stayed in the screen";
    guide->Unload();
}

// The On-Screen Instructions as the program shows them: docked at the right of the main window's
// area, its full height.
class frmInstructionsStandIn : public ui::Form {
public:
    frmInstructionsStandIn() : ui::Form(QStringLiteral("frmInstructionsStandIn"))
    {
        SetCaption(QStringLiteral("On-Screen Instructions"));
        SetBorderStyle(ui::vbFixedDialog);
        SetClientSize(4410, 11100);
    }
    void Dock()
    {
        ui::Form* main = ui::Forms::Main();
        Move(main->ScaleWidth() - ScaleWidth() - 100, 10);
        SetHeight(main->ScaleHeight() - 10);
        Show();
    }
};

// On a 1024x768 or 1366x768 screen the layout notes find no room beside the print screen and the
// instructions docked at the right: they stand inside the main window's area, in front of both,
// from the landscape reminder that comes up with them through a click back into the screen, the
// instructions brought forward again and the other orientation chosen.
TEST_F(PrintScreen, TheLayoutNotesStayInSightOnASmallScreen)
{
    AddEmployee(5, 1, "Ann", "Lee", "234-56-7890");
    AddFinished("1095C", 1, 5, "1");
    ShowMainWindowHost();
    for (const QSize size : {QSize(1024, 768), QSize(1366, 768)}) {
        SCOPED_TRACE(size.width());
        KitAccess::Window(*ui::Forms::Main())->resize(size);
        Settle();
        auto* instructions = ui::Forms::Get<frmInstructionsStandIn>();
        instructions->Dock();
        frmTaxPrint* f = OpenWith("Acme", "1095-C");
        ChooseLaserEmployeeLandscape(f);
        Settle();
        frmACAprintMsg* note = ui::Forms::Find<frmACAprintMsg>();
        ASSERT_NE(note, nullptr);
        EXPECT_TRUE(WhollySeenInMainWindow(*note)) << "after the reminder";

        Focus(f->optLandscape); // a click back into the screen
        auto* sub = static_cast<QMdiSubWindow*>(KitAccess::Window(*f));
        sub->mdiArea()->setActiveSubWindow(sub);
        Settle();
        EXPECT_TRUE(WhollySeenInMainWindow(*note)) << "after a click into the screen";
        instructions->Dock();
        Settle();
        EXPECT_TRUE(WhollySeenInMainWindow(*note)) << "after the instructions came forward";
        Click(f->optPortrait);
        Settle();
        EXPECT_EQ(note->Caption(), "Employee Copy - Portrait Layout Notes");
        EXPECT_TRUE(WhollySeenInMainWindow(*note)) << "rearranged for the portrait layout";
        EXPECT_EQ(ui::ActiveForm(), f) << "the screen keeps the keys";
        EXPECT_EQ(AtCursor(), f->optPortrait);
        f->Unload();
        instructions->Unload();
        Settle();
    }
}

// The test-print how-to as the program shows it: its size, kept in front of the screens, shown
// at the left it is given and the top of the area, and moved where it is placed, back inside the
// main window's area where it would reach past it.
class frmHowToSized : public ui::Form {
public:
    frmHowToSized() : ui::Form(QStringLiteral("frmHowToSized"))
    {
        SetCaption(QStringLiteral("How-to Test Print Alignment"));
        SetBorderStyle(ui::vbFixedDialog);
        SetClientSize(6855, 3930);
        SetShowsWithoutActivating(true);
        ui::SetKeptInFront(*this, true);
    }
};

// Whether the user sees the control: each corner and the middle of it shows the print screen, no
// window in front of it.
bool SeenOnTheScreen(const frmTaxPrint& f, const ui::Control* c)
{
    auto* sub = static_cast<QMdiSubWindow*>(KitAccess::Window(f));
    QWidget* viewport = sub->parentWidget();
    const QRect r = c->Widget()->rect().adjusted(1, 1, -1, -1);
    for (const QPoint p : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight(), r.center()}) {
        QWidget* w = viewport->childAt(c->Widget()->mapTo(viewport, p));
        if (!w || (w != sub && !sub->isAncestorOf(w)))
            return false;
    }
    return true;
}

// On a 1024x768 or 1366x768 screen, with the instructions docked at the right, the how-to leaves
// in sight the controls it tells the user to use: the page offsets, Save Alignment and its own
// button; and it is wholly in sight itself, in front of the screen, which keeps the keys.
TEST_F(PrintScreen, TheTestPrintHowToLeavesTheAlignmentControlsInSight)
{
    AddEmployee(5, 1, "Ann", "Lee", "234-56-7890");
    AddFinished("1095C", 1, 5, "1");
    ShowMainWindowHost();
    entryScreens().showTestPrintHowTo = [](int left) {
        frmHowToSized* h = ui::Forms::Get<frmHowToSized>();
        h->Move(left, 0);
        h->Show();
        FitInMainWindow(*h);
    };
    entryScreens().placeTestPrintHowTo = [](int left, int top) {
        if (frmHowToSized* h = ui::Forms::Find<frmHowToSized>()) {
            h->Move(left, top);
            FitInMainWindow(*h);
        }
    };
    for (const QSize size : {QSize(1024, 768), QSize(1366, 768)}) {
        SCOPED_TRACE(size.width());
        KitAccess::Window(*ui::Forms::Main())->resize(size);
        Settle();
        auto* instructions = ui::Forms::Get<frmInstructionsStandIn>();
        instructions->Dock();
        frmTaxPrint* f = OpenWith("Acme", "1095-C");
        Click(f->optPreprinted);
        Click(f->cmdTestPrint);
        Settle();
        frmHowToSized* h = ui::Forms::Find<frmHowToSized>();
        ASSERT_NE(h, nullptr);
        EXPECT_TRUE(WhollySeenInMainWindow(*h));
        for (const ui::Control* c : std::initializer_list<const ui::Control*>{
                 f->lblUpDown, f->cboLineUpDown, f->lblLeftRight, f->cboLeftRight, f->cmdAlign, f->cmdTestPrint})
            EXPECT_TRUE(SeenOnTheScreen(*f, c)) << c->Name().toStdString();
        EXPECT_EQ(ui::ActiveForm(), f) << "the screen keeps the keys";
        h->Unload();
        f->Unload();
        instructions->Unload();
        Settle();
    }
}

} // namespace
