// A screen opened by a key or a click of the screen the user works in, while its load waits for
// events: the keys after the opening one never open it again inside its own load, never change a
// box of it before the user could have seen it, and a second modal opening of a screen on the
// screen is ignored.
#include "platform/ui/Ui.h"
#include "platform/ui/InputWait.h"
#include "platform/ui/Internal.h"
#include "support/BusyInput.h"
#include "support/Drivers.h"
#include "support/RunApart.h"
#include "support/ScriptedDialogs.h"
#include <QApplication>
#include <QPointer>
#include <gtest/gtest.h>
#include <utility>

using namespace testing_support;

namespace {

int g_loads = 0;
int g_loadsRunning = 0;
int g_deepestLoad = 0;

// A screen whose load waits for events several times, as the screens' loads do.
class frmOpened : public ui::Form {
public:
    frmOpened() : ui::Form("frmOpened")
    {
        SetCaption("Opened");
        SetClientSize(4000, 2000);
        txtFirst = new ui::TextBox(this, "txtFirst");
        txtFirst->Move(120, 120, 2000, 285);
        cboState = new ui::ComboBox(this, "cboState");
        cboState->Move(120, 600, 2000, 285);
        OnLoad = [this] {
            ++g_loads;
            g_deepestLoad = std::max(g_deepestLoad, ++g_loadsRunning);
            for (const char* s : {"NY", "OH", "OK"})
                cboState->AddItem(s);
            for (int i = 0; i < 6; ++i)
                ui::DoEvents();
            txtFirst->SetText("Ann");
            cboState->SetText("NY");
            --g_loadsRunning;
        };
    }
    ui::TextBox* txtFirst;
    ui::ComboBox* cboState;
};

// The screen the user types in: any key in its name box opens the other screen, modally or not.
class frmOpener : public ui::Form {
public:
    frmOpener() : ui::Form("frmOpener")
    {
        SetCaption("Opener");
        SetClientSize(4000, 2000);
        txtName = new ui::TextBox(this, "txtName");
        txtName->Move(120, 120, 2000, 285);
        txtName->OnKeyPress = [this](int& k) {
            k = 0;
            ++opens;
            frmOpened* f = ui::Forms::Get<frmOpened>();
            f->Show(modal ? ui::vbModal : ui::vbModeless);
            if (modal && ui::Forms::Find<frmOpened>())
                ui::Forms::Find<frmOpened>()->Unload();
        };
    }
    ui::TextBox* txtName;
    bool modal = true;
    int opens = 0;
};

class OpeningTest : public ScreenTest {
protected:
    void SetUp() override
    {
        g_loads = g_loadsRunning = g_deepestLoad = 0;
        ui::SetManualClock(true);
        ShowMainWindowHost(); // screens open in the main window's area, as in the program
        opener = ui::Forms::Get<frmOpener>();
        ShowForm(opener);
        Focus(opener->txtName);
        Settle();
    }
    void TearDown() override
    {
        ui::SetManualClock(false);
        ScreenTest::TearDown();
    }
    // The user clicks back into the name box: the main window is the active window again.
    void BackToOpener()
    {
        KitAccess::Window(*ui::Forms::Main())->activateWindow();
        Settle();
        Focus(opener->txtName);
        Settle();
    }
    frmOpener* opener = nullptr;
};

TEST_F(OpeningTest, KeysAfterTheOneThatOpensAModalScreenNeitherOpenItAgainNorChangeIt)
{
    for (const int apart : {20, 60, 100}) {
        SCOPED_TRACE(apart);
        g_loads = g_deepestLoad = 0;
        BackToOpener();
        Settle();
        ui::AdvanceClock(1000); // the user looks at the screen before typing again
        QString first, state;
        dialogs.ExpectModal("frmOpened", [&](ui::Form& form) {
            auto& f = static_cast<frmOpened&>(form);
            Settle(); // the screen is up: what was typed meanwhile arrives
            first = f.txtFirst->Text();
            state = f.cboState->Text();
        });
        {
            BusyUser user(1u, 60); // each wait takes 60 ms: every key comes before the load ends
            user.Chars("Pia", apart);
            user.Drain();
        }
        dialogs.VerifyAndClear();
        EXPECT_EQ(g_loads, 1);
        EXPECT_EQ(g_deepestLoad, 1) << "the load ran inside itself";
        EXPECT_EQ(opener->opens, 1);
        EXPECT_EQ(first, "Ann");
        EXPECT_EQ(state, "NY");
        opener->opens = 0;
        // Keys typed once the user is back go where the cursor is, as usual.
        BackToOpener();
        ASSERT_EQ(QApplication::focusWidget(), opener->txtName->FocusWidget());
        dialogs.ExpectModal("frmOpened");
        {
            BusyUser user(1u, 0);
            user.Chars("x", 1000);
            user.Drain();
        }
        dialogs.VerifyAndClear();
        EXPECT_EQ(opener->opens, 1);
        opener->opens = 0;
    }
}

// A run of keys typed into the opener's box, its first key opening the screen (a window of its own,
// or a screen of the main window's area), each key less than a pause apart at any pace of an
// ordinary typist, however long the run goes on: no key of the run reaches the screen (the typist
// began it before the screen could be seen, for the opener's box), nor the opener, and the first
// key after a pause of 0.6 s goes into the screen's first box, where the cursor is. Each case runs
// apart.
TEST_F(OpeningTest, ARunOfKeysBegunBeforeAScreenCouldBeSeenIsDroppedWholeAndTheKeyAfterAPauseGoesIn)
{
    for (const bool modal : {true, false})
        for (const int apart : {40, 100, 160, 220, 300})
            for (const int keys : {3, 16}) {
                const std::string row = std::string(modal ? "modal" : "modeless") + ", " + std::to_string(keys) + " keys "
                                        + std::to_string(apart) + " ms apart";
                ExpectRowEndsNormally(row, [&] {
                    opener->modal = modal;
                    const QString run = QStringLiteral("Pia 42 Elm St Troy").left(keys);
                    QString first, afterPause;
                    bool cursorInFirst = false;
                    BusyUser user(1u, 25);
                    auto typeAfterPause = [&](frmOpened& f) {
                        first = f.txtFirst->Text();
                        cursorInFirst = f.ActiveControl() == f.txtFirst;
                        user.Pause(600);
                        user.Chars("x", 0);
                        user.Drain();
                        afterPause = f.txtFirst->Text();
                    };
                    if (modal)
                        dialogs.ExpectModal("frmOpened", [&](ui::Form& form) {
                            user.Drain(); // the whole run arrives while the screen is up
                            typeAfterPause(static_cast<frmOpened&>(form));
                        });
                    user.Chars(run, apart);
                    user.Drain();
                    if (!modal) {
                        frmOpened* f = ui::Forms::Find<frmOpened>();
                        ASSERT_NE(f, nullptr);
                        typeAfterPause(*f);
                    }
                    dialogs.VerifyAndClear();
                    EXPECT_EQ(g_loads, 1);
                    EXPECT_EQ(opener->opens, 1);
                    EXPECT_TRUE(cursorInFirst);
                    EXPECT_EQ(first, "Ann") << "a key of the run reached the screen";
                    EXPECT_EQ(afterPause, "xAnn");
                });
            }
}

// A screen's Load and Activate run on a whole screen, once at a time: an Activate asked for while
// its Load runs (the screen shown by what the load's waits let run) comes when the load ends; one
// asked for while its Activate waits for events (a window coming forward and back meanwhile) does
// not start over the one running; and a screen unloaded as the screen before it is left gets no
// Activate.
class frmActivated : public ui::Form {
public:
    frmActivated() : ui::Form("frmActivated")
    {
        SetCaption("Activated");
        SetClientSize(3000, 1500);
        txtOne = new ui::TextBox(this, "txtOne");
        txtOne->Move(120, 120, 2000, 285);
        OnLoad = [this] {
            events << "load";
            if (showInLoad)
                Show();
            ui::DoEvents();
            events << "loaded";
        };
        OnActivate = [this] {
            events << (IsUnloaded() ? "activate unloaded" : "activate");
            ++running;
            deepest = std::max(deepest, running);
            if (onActivate)
                onActivate();
            for (int i = 0; i < 3; ++i)
                ui::DoEvents();
            --running;
        };
    }
    ui::TextBox* txtOne;
    bool showInLoad = false;
    std::function<void()> onActivate;
    QStringList events;
    int running = 0;
    int deepest = 0;
};

class frmOther : public ui::Form {
public:
    frmOther() : ui::Form("frmOther")
    {
        SetCaption("Other");
        SetClientSize(3000, 1500);
        txtOne = new ui::TextBox(this, "txtOne");
        txtOne->Move(120, 120, 2000, 285);
    }
    ui::TextBox* txtOne;
};

TEST_F(OpeningTest, AScreensActivateRunsOnceAtATimeOnTheLoadedScreenOnly)
{
    {
        SCOPED_TRACE("shown inside its own load");
        auto f = std::make_unique<frmActivated>();
        f->showInLoad = true;
        auto* raw = static_cast<frmActivated*>(ui::Forms::LoadInstance(std::move(f)));
        Settle();
        ASSERT_GE(raw->events.size(), 3);
        EXPECT_EQ(raw->events.mid(0, 3), (QStringList{"load", "loaded", "activate"}));
        raw->Unload();
        Settle();
    }
    {
        SCOPED_TRACE("activated again while its activate waits");
        frmOther* other = ui::Forms::Get<frmOther>();
        ShowForm(other);
        KitAccess::ShowTopLevel(*other, false);
        Settle();
        frmActivated* f = ui::Forms::Get<frmActivated>();
        bool once = false;
        f->onActivate = [&] {
            if (std::exchange(once, true))
                return;
            // The window system moves the activation to the other window and back meanwhile.
            KitAccess::Window(*other)->activateWindow();
            ui::DoEvents();
            KitAccess::Window(*f)->activateWindow();
        };
        KitAccess::ShowTopLevel(*f, false);
        Settle();
        EXPECT_EQ(f->deepest, 1) << f->events.join(", ").toStdString();
        EXPECT_FALSE(f->events.contains("activate unloaded"));
        f->Unload();
        other->Unload();
        Settle();
    }
    {
        SCOPED_TRACE("unloaded by the screen left");
        frmOther* before = ui::Forms::Get<frmOther>();
        KitAccess::ShowTopLevel(*before, false);
        Settle();
        frmActivated* f = ui::Forms::Get<frmActivated>();
        bool activated = false;
        f->onActivate = [&activated] { activated = true; };
        before->OnDeactivate = [] {
            if (ui::Form* next = ui::Forms::Find("frmActivated"))
                next->Unload();
        };
        KitAccess::ShowTopLevel(*f, false);
        Settle();
        EXPECT_FALSE(ui::Forms::IsLoaded<frmActivated>());
        EXPECT_FALSE(activated);
        before->OnDeactivate = nullptr;
        before->Unload();
        Settle();
    }
}

// A screen shown modally is shown once: asking again while it is up (a timer, a key that reached
// the screen behind) changes nothing and returns at once.
TEST_F(OpeningTest, ASecondModalShowOfAScreenOnTheScreenIsIgnored)
{
    int shownAgain = 0;
    dialogs.ExpectModal("frmOpened", [&](ui::Form& form) {
        form.Show(ui::vbModal);
        ++shownAgain;
        EXPECT_TRUE(form.Visible());
    });
    ui::Forms::Get<frmOpened>()->Show(ui::vbModal);
    dialogs.VerifyAndClear(); // a second box would be unexpected
    EXPECT_EQ(shownAgain, 1);
}

} // namespace
