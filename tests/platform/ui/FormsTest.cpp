// Loading screens on first use, unloading, activation and the main window.
#include "platform/ui/Ui.h"
#include "support/Drivers.h"
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>
#include <QMainWindow>
#include <QMdiArea>

using namespace testing_support;

namespace {

// These tests drive small demo screens through the platform's screen registry, which loads a
// screen when it is first asked for and hands back the same instance until it unloads. The screens
// note what happens to them in counters and logs, and each test compares those notes with what the
// registry and the real Qt windows report. The two counters live outside the screens because a
// destroyed screen can no longer be read; the fixture zeroes them before each test. Modal and
// popup steps are scripted in advance, since the call that opens the window runs them before it
// returns.
int g_loads = 0;
int g_destroyed = 0;

class frmDataListDemo : public ui::Form {
public:
    frmDataListDemo() : ui::Form("frmDataListDemo")
    {
        txtCompID = new ui::TextBox(this, "txtCompID");
        cmdClose = new ui::CommandButton(this, "cmdClose", "Close");
        cmdClose->Move(120, 600);
        // Loading resets the text to 42, so a test that has typed 7 can tell a freshly loaded
        // screen from the old one by its text alone.
        OnLoad = [this] {
            ++g_loads;
            txtCompID->SetText("42");
        };
        // The handler reads two members after Unload, so destruction has to wait until the click
        // has returned; deleting the screen inside Unload would leave this lambda working on freed
        // memory.
        cmdClose->OnClick = [this] {
            Unload();
            closedText = txtCompID->Text(); // the screen's own code still runs after its Unload
        };
    }
    ~frmDataListDemo() override { ++g_destroyed; }
    ui::TextBox* txtCompID;
    ui::CommandButton* cmdClose;
    QString closedText;
};
// Asks the registry anew on each call, so it loads the screen again after an unload. A pointer
// kept from before the unload would dangle, which is why the tests repeat this call instead of
// saving its result.
frmDataListDemo* frmDataListDemoForm() { return ui::Forms::Get<frmDataListDemo>(); }

class frmAsk : public ui::Form {
public:
    frmAsk() : ui::Form("frmAsk")
    {
        // The mode is recorded before the answer is given, so refused attempts are listed too. A
        // nonzero cancel stops the unload before OnUnload runs, and unloads then stays at 0.
        OnQueryUnload = [this](int& cancel, int mode) {
            modes.push_back(mode);
            cancel = refuse ? 1 : 0;
        };
        OnUnload = [this](int&) { ++unloads; };
    }
    std::vector<int> modes;
    bool refuse = false;
    int unloads = 0;
};

class FormsTest : public ScreenTest {
protected:
    void SetUp() override { g_loads = g_destroyed = 0; }
};

TEST_F(FormsTest, TouchingAControlOfAnUnloadedScreenLoadsItOnce)
{
    EXPECT_FALSE(ui::Forms::IsLoaded<frmDataListDemo>());
    // The load handler has to finish before Get returns, otherwise the text read here would still
    // be empty instead of 42.
    EXPECT_EQ(frmDataListDemoForm()->txtCompID->Text(), "42");
    EXPECT_EQ(g_loads, 1);
    frmDataListDemoForm()->txtCompID->SetText("7");
    EXPECT_EQ(frmDataListDemoForm()->txtCompID->Text(), "7");
    EXPECT_EQ(g_loads, 1);
    EXPECT_FALSE(frmDataListDemoForm()->Visible()); // loaded, not shown
    EXPECT_EQ(ui::Forms::Find("frmDataListDemo"), frmDataListDemoForm());
}

TEST_F(FormsTest, UnloadDestroysTheScreenAndTheNextTouchLoadsItAfresh)
{
    frmDataListDemoForm()->txtCompID->SetText("7");
    EXPECT_TRUE(frmDataListDemoForm()->Unload());
    // No Settle is needed here: an Unload called outside the screen's own handlers destroys it at
    // once, unlike the one in the cmdClose handler.
    EXPECT_EQ(g_destroyed, 1);
    EXPECT_FALSE(ui::Forms::IsLoaded<frmDataListDemo>());
    EXPECT_EQ(frmDataListDemoForm()->txtCompID->Text(), "42");
    EXPECT_EQ(g_loads, 2);
}

TEST_F(FormsTest, UnloadFromTheScreensOwnHandlerLetsTheHandlerFinish)
{
    ShowForm(frmDataListDemoForm());
    // This pointer is good only up to the click. The checks after it use the counter and the
    // registry, because f then points to a destroyed screen.
    frmDataListDemo* f = frmDataListDemoForm();
    Click(f->cmdClose); // Settle afterwards destroys the screen
    EXPECT_EQ(g_destroyed, 1);
    EXPECT_FALSE(ui::Forms::IsLoaded<frmDataListDemo>());
}

TEST_F(FormsTest, QueryUnloadCanCancelAndSeesTheUnloadMode)
{
    auto* f = ui::Forms::Get<frmAsk>();
    f->refuse = true;
    EXPECT_FALSE(f->Unload());
    EXPECT_EQ(f->modes, std::vector<int>{ui::vbFormCode});
    EXPECT_TRUE(ui::Forms::IsLoaded<frmAsk>());
    EXPECT_EQ(f->unloads, 0);
    f->refuse = false;
    ShowForm(f);
    // With refuse cleared the close goes through and the screen is gone after Settle, so its modes
    // can't be read any more; only the registry is asked.
    testing_support::KitAccess::Window(*f)->close(); // the user closes the window
    Settle();
    EXPECT_FALSE(ui::Forms::IsLoaded<frmAsk>());
}

TEST_F(FormsTest, UnloadAllExceptKeepsTheNamedScreens)
{
    frmDataListDemoForm();
    ui::Forms::Get<frmAsk>();
    ui::Forms::UnloadAllExcept({"frmAsk"});
    EXPECT_FALSE(ui::Forms::IsLoaded<frmDataListDemo>());
    EXPECT_TRUE(ui::Forms::IsLoaded<frmAsk>());
    // Stops the test on a wrong count, because indexing an empty list on the next line would be
    // undefined.
    ASSERT_EQ(ui::Forms::All().size(), 1u);
    EXPECT_EQ(ui::Forms::All()[0]->Name(), "frmAsk");
}

TEST_F(FormsTest, ActivateAndDeactivateFollowTheActiveScreen)
{
    QStringList log;
    auto* a = frmDataListDemoForm();
    auto* b = ui::Forms::Get<frmAsk>();
    a->OnActivate = [&] { log << "activate a"; };
    a->OnDeactivate = [&] { log << "deactivate a"; };
    b->OnActivate = [&] { log << "activate b"; };
    a->Show();
    b->Show();
    a->Show();
    // The second Show logs two entries, since a loses its place before b takes it. The third logs
    // only "activate a", because b has no OnDeactivate handler.
    EXPECT_EQ(log, (QStringList{"activate a", "deactivate a", "activate b", "activate a"}));
    EXPECT_EQ(ui::ActiveForm(), a);
}

// A main window with two menus whose handlers write to its own log. It covers the special entries
// as well: a caption of "-" makes a separator, and mnuHidden is there to be refused.
class frmMainDemo : public ui::MdiForm {
public:
    frmMainDemo() : ui::MdiForm("frmMainDemo")
    {
        SetCaption("2015 Filarion by Quorvane");
        mnuFile = AddMenu("mnuFile", "File");
        mnuExit = mnuFile->AddItem("mnuExit", "E&xit");
        mnuForms = AddMenu("mnuForms", "Forms");
        mnu1095C = mnuForms->AddItem("mnu1095C", "1095-C");
        mnuSep = mnuForms->AddItem("mnuSep", "-");
        mnuHidden = mnuForms->AddItem("mnuHidden", "Hidden");
        mnuHidden->SetVisible(false);
        mnuExit->OnClick = [this] { log << "exit"; };
        mnu1095C->OnClick = [this] { log << "1095-C"; };
        OnQueryUnload = [this](int&, int mode) { log << QString("main query %1").arg(mode); };
        OnUnload = [this](int&) { log << "main unload"; };
    }
    ui::MenuItem* mnuFile;
    ui::MenuItem* mnuExit;
    ui::MenuItem* mnuForms;
    ui::MenuItem* mnu1095C;
    ui::MenuItem* mnuSep;
    ui::MenuItem* mnuHidden;
    QStringList log;
};

TEST_F(FormsTest, ModelessScreensBecomeMdiChildrenOfTheMainWindow)
{
    auto* main = ui::Forms::Get<frmMainDemo>();
    // The main window must be registered before the child is shown, because that is what makes a
    // modeless screen open as a sub-window instead of a window of its own.
    ui::Forms::SetMain(main);
    ShowForm(main);
    auto* child = frmDataListDemoForm();
    child->Move(0, 0, 4200, 3000);
    ShowForm(child);
    EXPECT_TRUE(child->IsMdiChild());
    EXPECT_EQ(child->Width(), 4200);
    EXPECT_EQ(child->Left(), 0);
    EXPECT_EQ(main->ActiveForm(), child);

    // Closing the main window asks every child, then unloads them, then the main window.
    auto* ask = ui::Forms::Get<frmAsk>();
    ShowForm(ask);
    testing_support::KitAccess::Window(*main)->close();
    Settle();
    EXPECT_FALSE(ui::Forms::IsLoaded<frmAsk>());
    EXPECT_FALSE(ui::Forms::IsLoaded<frmDataListDemo>());
    EXPECT_FALSE(ui::Forms::IsLoaded<frmMainDemo>());
    // The registry must drop its main window when that unloads, or Main would return a dangling
    // pointer.
    EXPECT_EQ(ui::Forms::Main(), nullptr);
}

// Width and Height are the outer size; the client area is what is left inside the frame, before
// and after the window first shows.
TEST_F(FormsTest, AWindowsClientAreaIsItsOuterSizeLessItsFrameBeforeAndAfterShowing)
{
    struct Case {
        const char* what;
        int borderStyle;
        QSize frame; // pixels the frame takes across and down
    };
    const std::vector<Case> cases = {
        {"sizable", ui::vbSizable, {8, 27}},
        {"fixed dialog", ui::vbFixedDialog, {6, 25}},
        {"no border", ui::vbBSNone, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* f = ui::Forms::Get<frmAsk>();
        f->SetBorderStyle(c.borderStyle);
        f->Move(600, 300, 5025, 2870);
        const int clientW = ui::PixelsToTwips(ui::TwipsToPixels(5025) - c.frame.width());
        // The frame is counted in whole pixels, so the sum is done in pixels and turned back into
        // twips. At 96 dpi a pixel is 15 twips: 5025 twips are 335 pixels, less 8 for a sizable
        // frame leaves 327, or 4905 twips.
        const int clientH = ui::PixelsToTwips(ui::TwipsToPixels(2870) - c.frame.height());
        EXPECT_EQ(f->ScaleWidth(), clientW) << "hidden";
        EXPECT_EQ(f->ScaleHeight(), clientH) << "hidden";
        EXPECT_EQ(f->Width(), 5025);
        // At 15 twips to a pixel 2870 is not a whole number of pixels, so Height must return the
        // value that was set and not one worked back from the window.
        EXPECT_EQ(f->Height(), 2870);
        ShowForm(f);
        EXPECT_EQ(f->ScaleWidth(), clientW) << "shown";
        EXPECT_EQ(f->ScaleHeight(), clientH) << "shown";
        EXPECT_EQ(f->Width(), 5025);
        EXPECT_EQ(f->Height(), 2870);
        // A height set while shown applies the same way.
        f->SetHeight(2500);
        EXPECT_EQ(f->ScaleHeight(), ui::PixelsToTwips(ui::TwipsToPixels(2500) - c.frame.height()));
        EXPECT_EQ(f->Height(), 2500);
        // A client size given as such stays the client size.
        f->SetClientSize(4900, 2000);
        EXPECT_EQ(f->ScaleHeight(), 2000);
        EXPECT_EQ(f->Height(), ui::PixelsToTwips(ui::TwipsToPixels(2000) + c.frame.height()));
        // Each case needs a new hidden screen. Without the unload Get would return the one already
        // shown, and the "hidden" checks would test nothing.
        f->Unload();
        Settle();
    }
}

TEST_F(FormsTest, AScreenInTheMainWindowGetsItsClientAreaInsideTheSubWindowFrameBeforeShowing)
{
    auto* main = ui::Forms::Get<frmMainDemo>();
    ui::Forms::SetMain(main);
    ShowForm(main);
    auto* child = frmDataListDemoForm();
    child->Move(0, 0, 4200, 9500);
    const int hiddenW = child->ScaleWidth(), hiddenH = child->ScaleHeight();
    // The sub-window's frame depends on the Qt style, so there is no exact figure to expect, only
    // that at least 150 twips are lost. The exact test is that the hidden and shown sizes agree
    // below.
    EXPECT_LT(hiddenH, 9500 - 150) << "the sub-window's title bar is not part of the client area";
    EXPECT_LT(hiddenW, 4200);
    EXPECT_EQ(child->Height(), 9500);
    ShowForm(child);
    ASSERT_TRUE(child->IsMdiChild());
    EXPECT_EQ(child->ScaleWidth(), hiddenW);
    EXPECT_EQ(child->ScaleHeight(), hiddenH);
    EXPECT_EQ(child->Width(), 4200);
    EXPECT_EQ(child->Height(), 9500);
}

TEST_F(FormsTest, MenuEntriesRunTheirClickAndRefuseWhenDisabledOrHidden)
{
    auto* main = ui::Forms::Get<frmMainDemo>();
    ChooseMenu(main->mnuExit);
    ChooseMenu(main->mnu1095C);
    EXPECT_EQ(main->log, (QStringList{"exit", "1095-C"}));
    EXPECT_TRUE(main->mnuSep->IsSeparator());
    main->mnuForms->SetEnabled(false);
    // ChooseMenu reports a refusal as a test failure, which this macro catches and matches by part
    // of its text. The entry itself is enabled; the message names the disabled menu above it.
    EXPECT_NONFATAL_FAILURE(ChooseMenu(main->mnu1095C), "mnuForms is disabled");
    EXPECT_NONFATAL_FAILURE(ChooseMenu(main->mnuHidden), "mnuHidden is hidden");
    // Still the two entries from the first choices, so neither refused one ran its handler.
    EXPECT_EQ(main->log.size(), 2);
    main->mnuExit->SetChecked(true);
    EXPECT_TRUE(main->mnuExit->Action()->isChecked());
    EXPECT_EQ(main->mnuExit->Caption(), "E&xit");
}

TEST_F(FormsTest, PopupMenuChoosesTheScriptedEntry)
{
    auto* main = ui::Forms::Get<frmMainDemo>();
    dialogs.ExpectPopup("mnuForms", "mnu1095C");
    main->PopupMenu(main->mnuForms);
    EXPECT_EQ(main->log, QStringList{"1095-C"});
}

// A dialog that hands back an answer: OK copies the text and hides the screen without unloading
// it, so the caller can still read answer once the modal Show has returned.
class frmModal : public ui::Form {
public:
    frmModal() : ui::Form("frmModal")
    {
        SetCaption("Choose");
        txtAnswer = new ui::TextBox(this, "txtAnswer");
        cmdOK = new ui::CommandButton(this, "cmdOK", "OK");
        cmdOK->Move(120, 600);
        cmdOK->SetDefault(true);
        cmdOK->OnClick = [this] {
            answer = txtAnswer->Text();
            Hide();
        };
    }
    ui::TextBox* txtAnswer;
    ui::CommandButton* cmdOK;
    QString answer;
};

TEST_F(FormsTest, ModalFormRunsTheTestStepsAndReturnsWhenHidden)
{
    auto* caller = frmDataListDemoForm();
    ShowForm(caller);
    QStringList log;
    caller->OnActivate = [&] { log << "caller activated"; };
    // Queued before Show, because Show does not return until the screen is hidden. The "\r"
    // presses cmdOK, whose Hide ends the modal run.
    dialogs.ExpectModal("frmModal", [](ui::Form& f) {
        auto& m = static_cast<frmModal&>(f);
        EXPECT_TRUE(m.IsModal());
        EXPECT_EQ(m.ActiveControl(), m.txtAnswer);
        Type(m.txtAnswer, "yes\r"); // Enter presses the default button
    });
    ui::Forms::Get<frmModal>()->Show(ui::vbModal);
    // Get returns the same instance only because the screen was hidden, not unloaded; a reloaded
    // one would have an empty answer.
    EXPECT_EQ(ui::Forms::Get<frmModal>()->answer, "yes");
    EXPECT_FALSE(ui::Forms::Get<frmModal>()->Visible());
    EXPECT_EQ(log, QStringList{"caller activated"}); // returning from a modal window activates the caller
}

TEST_F(FormsTest, ModalFormLeftOpenByTheTestIsClosedLikeTheUserClosingIt)
{
    dialogs.ExpectModal("frmModal");
    ui::Forms::Get<frmModal>()->Show(ui::vbModal);
    Settle();
    EXPECT_FALSE(ui::Forms::IsLoaded<frmModal>());
}

TEST_F(FormsTest, ADialogShownModallyBesideTheMainWindowHasAWindowsFrameNotASubWindows)
{
    auto* main = ui::Forms::Get<frmMainDemo>();
    ui::Forms::SetMain(main);
    ShowForm(main);
    auto* m = ui::Forms::Get<frmModal>();
    m->SetBorderStyle(ui::vbFixedDialog);
    m->Move(0, 0, 5025, 2870);
    const int clientH = ui::PixelsToTwips(ui::TwipsToPixels(2870) - 25); // the original's dialog frame
    int shownH = 0;
    dialogs.ExpectModal("frmModal", [&](ui::Form& f) {
        shownH = f.ScaleHeight();
        EXPECT_EQ(f.Height(), 2870);
        // Presses OK so that the screen is hidden and m stays valid for the checks after Show. A
        // dialog left open by its steps is closed and unloaded instead.
        static_cast<frmModal&>(f).cmdOK->SetValue(true);
    });
    m->Show(ui::vbModal);
    EXPECT_EQ(shownH, clientH);
    EXPECT_EQ(m->ScaleHeight(), clientH) << "hidden again";
    EXPECT_EQ(m->Height(), 2870);
}

} // namespace

namespace {

// The main window's area where screens show, on the screen.
QRect MainArea(frmMainDemo* main)
{
    // Mapped to screen coordinates because the dialog's frameGeometry, which is compared with this
    // area, is in them too.
    QWidget* viewport = main->MdiArea()->viewport();
    return QRect(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
}

// A dialog that no code places opens centred on the main window's area (sizing it places nothing);
// one placed by code keeps its place, and one placed past the area is moved back inside it.
TEST_F(FormsTest, ADialogOpensCentredOnTheMainWindowOrWherePlacedButInsideIt)
{
    auto* main = ui::Forms::Get<frmMainDemo>();
    ui::Forms::SetMain(main);
    // A fixed size makes the "past the area" case certain: a dialog starting at pixel 1200 and
    // over 300 pixels wide can't fit in a window 1280 wide.
    main->MainWindow()->setGeometry(0, 0, 1280, 701);
    ShowForm(main);
    const QRect area = MainArea(main);
    ASSERT_FALSE(area.isEmpty());
    ASSERT_GT(area.top(), 0) << "below the main window's menus";

    struct Case {
        const char* name;
        std::function<void(ui::Form&)> place;
        // Takes the frame actually shown, since its width and height, and so the centred and
        // pushed-back positions, depend on the window system. QRect::right() is one less than left
        // plus width, hence the + 1 in the last case.
        std::function<QPoint(const QRect& window)> expected;
    };
    const std::vector<Case> cases = {
        {"sized only", [](ui::Form& f) { f.SetHeight(2870); f.SetWidth(5025); },
         [&](const QRect& w) { return area.center() - QPoint(w.width() / 2, w.height() / 2); }},
        {"placed", [&](ui::Form& f) { f.Move(ui::PixelsToTwips(300), ui::PixelsToTwips(area.top() + 100), 5025, 2870); },
         [&](const QRect&) { return QPoint(300, area.top() + 100); }},
        {"placed past the area", [](ui::Form& f) { f.Move(ui::PixelsToTwips(1200), 0, 5025, 2870); },
         [&](const QRect& w) { return QPoint(area.right() + 1 - w.width(), area.top()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* m = ui::Forms::Get<frmModal>();
        m->SetBorderStyle(ui::vbFixedDialog);
        c.place(*m);
        QRect shown;
        dialogs.ExpectModal("frmModal", [&](ui::Form& f) { shown = KitAccess::Window(f)->frameGeometry(); });
        m->Show(ui::vbModal);
        m->Unload();
        Settle();
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_TRUE(area.contains(shown)) << "inside the main window's area";
        const QPoint at = c.expected(shown);
        // The frame the window system draws may differ from the original's by a few pixels.
        EXPECT_LE((shown.topLeft() - at).manhattanLength(), 12) << shown.x() << "," << shown.y() << " not " << at.x() << "," << at.y();
    }
}

} // namespace

namespace {

// A window of its own with a fixed border tells the window system that it cannot be resized (its
// minimum size is its maximum, so no resize handle is drawn below it), at every size the code gives
// it; a sizable window and a screen inside the main window stay free to be resized.
TEST_F(FormsTest, AFixedBorderWindowOfItsOwnIsPinnedToItsSize)
{
    auto* main = ui::Forms::Get<frmMainDemo>();
    ui::Forms::SetMain(main);
    main->MainWindow()->setGeometry(0, 0, 1280, 701);
    ShowForm(main);
    // Qt's size, minimum and maximum all leave out the window frame, so they can be compared
    // directly.
    auto pinned = [](ui::Form& f) {
        QWidget* w = KitAccess::Window(f);
        return w->minimumSize() == w->size() && w->maximumSize() == w->size();
    };
    struct Case {
        const char* what;
        int borderStyle;
        bool pinned;
    };
    for (const Case& c : {Case{"fixed dialog", ui::vbFixedDialog, true}, Case{"fixed single", ui::vbFixedSingle, true},
                          Case{"sizable", ui::vbSizable, false}}) {
        SCOPED_TRACE(c.what);
        auto* m = ui::Forms::Get<frmModal>();
        m->SetBorderStyle(c.borderStyle);
        m->SetClientSize(4800, 2400);
        std::vector<bool> seen;
        QSize resized;
        dialogs.ExpectModal("frmModal", [&](ui::Form& f) {
            seen.push_back(pinned(f));
            // Sized again by code while shown: the new size holds, and stays pinned.
            f.SetHeight(3000);
            resized = KitAccess::Window(f)->size();
            seen.push_back(pinned(f));
        });
        m->Show(ui::vbModal);
        // Two readings, before and after the resize; a step that never ran would leave the list
        // empty and fail here.
        EXPECT_EQ(seen, std::vector<bool>({c.pinned, c.pinned}));
        // At 15 twips to a pixel 3000 twips are 200 pixels, leaving 175 inside a fixed border's 25
        // and 173 inside the sizable one's 27.
        EXPECT_EQ(resized.height(), ui::TwipsToPixels(3000) - 25 - (c.borderStyle == ui::vbSizable ? 2 : 0));
        m->Unload();
        Settle();
    }

    // The same fixed-border screen shown inside the main window follows its sub-window's size.
    auto* child = frmDataListDemoForm();
    child->SetBorderStyle(ui::vbFixedDialog);
    child->Move(0, 0, 4200, 3000);
    ShowForm(child);
    // Without this the last check would mean little, as a fixed-border window of its own is
    // expected to be pinned.
    ASSERT_TRUE(child->IsMdiChild());
    child->SetHeight(4000);
    Settle();
    EXPECT_EQ(child->Height(), 4000);
    EXPECT_FALSE(pinned(*child));
}

} // namespace
