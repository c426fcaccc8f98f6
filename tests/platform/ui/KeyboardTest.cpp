// Where the user's keys go: keys typed ahead of a leave step's message never answer it nor land in
// a box the user did not choose; Ctrl+A selects a box's text whatever its key filter takes, and a
// full box replaces a selection with the key typed; the control with the cursor carries a visible
// mark; a window shown beside a screen leaves the cursor in the screen; Ctrl+Tab and Ctrl+F6 reach
// every screen of the main window.
#include "platform/ui/Internal.h"
#include "platform/ui/InputWait.h"
#include "platform/ui/KeptInFront.h"
#include "platform/ui/Ui.h"
#include "support/Drivers.h"
#include "support/InSight.h"
#include "support/RunApart.h"
#include <QApplication>
#include <QTimer>
#include <QtTest/QTest>
#include <QImage>
#include <QMessageBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

class frmKeys : public ui::Form {
public:
    frmKeys() : ui::Form("frmKeys")
    {
        SetCaption("Keys");
        SetClientSize(7000, 3600);
        txtSsn = new ui::TextBox(this, "txtSsn");
        txtSsn->Move(120, 120, 2000, 315);
        txtLast = new ui::TextBox(this, "txtLast");
        txtLast->Move(120, 600, 2000, 315);
        txtStreet = new ui::TextBox(this, "txtStreet");
        txtStreet->Move(120, 1080, 2000, 315);
        txtMonth = new ui::TextBox(this, "txtMonth");
        txtMonth->Move(120, 1560, 600, 315);
        txtMonth->SetMaxLength(2);
        chkMark = new ui::CheckBox(this, "chkMark", "Mark");
        chkMark->Move(3000, 120, 1500, 315);
        optOne = new ui::OptionButton(this, "optOne", "One");
        optOne->Move(3000, 600, 1500, 315);
        cmdSave = new ui::CommandButton(this, "cmdSave", "&Save");
        cmdSave->Move(120, 2400, 1200, 375);
        cmdSave->SetDefault(true);
        cmdSave->OnClick = [this] { ++saves; };
        // A leave step that refuses an SSN starting 666 and puts the cursor back.
        txtSsn->OnLostFocus = [this] {
            if (!txtSsn->Text().startsWith("666"))
                return;
            ui::MsgBox("Please enter a valid SSN.", ui::vbCritical, "Invalid SSN");
            txtSsn->TrySetFocus();
        };
        // Digits only, as the screens' month boxes take them.
        txtMonth->OnKeyPress = [](int& k) {
            if (k != 8 && (k < '0' || k > '9'))
                k = 0;
        };
    }
    ui::TextBox* txtSsn;
    ui::TextBox* txtLast;
    ui::TextBox* txtStreet;
    ui::TextBox* txtMonth;
    ui::CheckBox* chkMark;
    ui::OptionButton* optOne;
    ui::CommandButton* cmdSave;
    int saves = 0;
};

class KeyboardTest : public ScreenTest {
protected:
    void SetUp() override
    {
        form = ui::Forms::Get<frmKeys>();
        ShowForm(form);
    }
    frmKeys* form = nullptr;
};

TEST_F(KeyboardTest, KeysTypedBeforeALeaveStepsMessageNeitherAnswerItNorLandElsewhere)
{
    Type(form->txtSsn, "666123456");
    // The user types on without looking: Tab to the next box, a name, Enter, Tab, a street.
    TypeAhead("Dayton\r\t45406 Main");
    dialogs.ExpectMsgBox("Please enter a valid SSN.", ui::vbOK, "Invalid SSN");
    Tab(form->txtSsn);
    Settle();
    dialogs.VerifyAndClear();
    EXPECT_EQ(KeysTypedAheadWaiting(), 0);
    EXPECT_EQ(dialogs.Shown().size(), 1u) << "one message, answered once";
    EXPECT_EQ(form->ActiveControl(), form->txtSsn) << "the cursor is back in the refused box";
    EXPECT_EQ(form->txtLast->Text(), "");
    EXPECT_EQ(form->txtStreet->Text(), "");
    EXPECT_EQ(form->saves, 0) << "the Enter typed before the message pressed nothing";
    EXPECT_EQ(form->txtSsn->Text(), "666123456");

    // Keys typed once the message is answered go to the box with the cursor.
    form->txtSsn->SetSelStart(0);
    form->txtSsn->SetSelLength(9);
    TypeAhead("234567890");
    Settle();
    EXPECT_EQ(form->txtSsn->Text(), "234567890");
    EXPECT_EQ(form->ActiveControl(), form->txtSsn);

    // Without a message, keys typed ahead of a Tab follow the cursor into the next box.
    TypeAhead("Dayton");
    Tab(form->txtSsn);
    Settle();
    EXPECT_EQ(form->txtLast->Text(), "Dayton");
    EXPECT_TRUE(dialogs.Shown().size() == 1u);
}

// A typist at 20 ms a key: the SSN is refused by its leave step while the burst is still arriving.
// The real message box comes up; the rest of the burst (a blank among it, which would press OK)
// neither answers it nor reaches the screen; the Enter typed once the burst is over and the box
// could be read answers it, and the refused SSN is still there with the cursor in it. Keys typed
// after that go where the cursor is.
TEST_F(KeyboardTest, AMessageBoxTakesNoKeyOfTheBurstItCameUpInAndTheRefusedEntryStays)
{
    ui::SetManualClock(true);
    ui::Dialogs* scripted = ui::SetDialogs(nullptr);
    // A box still up when every key is spent would wait for ever: closed, the test fails.
    QTimer guard;
    bool closedByGuard = false;
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (KeysTypedAheadWaiting() == 0)
            if (QWidget* box = QApplication::activeModalWidget()) {
                closedByGuard = true;
                box->close();
            }
    });
    guard.start(20);
    Focus(form->txtSsn);
    TypeAheadTimed("666331003\t3 Pier Ave\tDayton\r", 20);
    TypeAheadTimed("\r", 20, 1500); // read, then answered
    Settle();
    guard.stop();
    EXPECT_FALSE(closedByGuard) << "the box was never answered";
    EXPECT_EQ(form->txtSsn->Text(), "666331003") << "the refused entry is kept";
    EXPECT_EQ(form->ActiveControl(), form->txtSsn);
    EXPECT_EQ(form->txtLast->Text(), "");
    EXPECT_EQ(form->txtStreet->Text(), "");
    EXPECT_EQ(form->saves, 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    form->txtSsn->SetSelStart(0);
    form->txtSsn->SetSelLength(9);
    TypeAheadTimed("234567890", 20, 300);
    Settle();
    EXPECT_EQ(form->txtSsn->Text(), "234567890");
    ui::SetDialogs(scripted);
    ui::SetManualClock(false);
}

// A run of keys begun before a message or a dialog came up, each key less than a pause apart (40
// to 450 ms), however long it goes on: the run is dropped whole and the box stays up, and the first
// key after a pause of 0.6 s is the box's. Each case runs apart.
// - A message that comes up on the Tab of a run of Enters (a refused SSN): only the Enter after the
//   pause answers it (an Enter of the run taken would leave the later ones to press Save).
// - An input box that comes up on the Tab of a run of letters, blanks and Esc: its text is what was
//   typed after the pause (an Esc of the run taken would have cancelled it), Enter answering it.
TEST_F(KeyboardTest, ARunOfKeysBegunBeforeAMessageOrDialogCameUpIsDroppedWholeAndTheKeysAfterAPauseAreTaken)
{
    enum Kind { Message, InputBox };
    for (const Kind kind : {Message, InputBox})
        for (const int apart : {40, 100, 200, 300, 450})
            for (const int runMs : {1000, 4000}) {
                const std::string row = std::string(kind == Message ? "a message, Enter" : "an input box, keys") + " every "
                                        + std::to_string(apart) + " ms for " + std::to_string(runMs) + " ms";
                ExpectRowEndsNormally(row, [&] {
                    ui::SetManualClock(true);
                    ui::Dialogs* scripted = ui::SetDialogs(nullptr);
                    // A box still up when every key is spent would wait for ever: closed, the test fails.
                    QTimer guard;
                    bool closedByGuard = false;
                    QObject::connect(&guard, &QTimer::timeout, [&] {
                        if (KeysTypedAheadWaiting() == 0)
                            if (QWidget* box = QApplication::activeModalWidget()) {
                                closedByGuard = true;
                                box->close();
                            }
                    });
                    guard.start(20);
                    int opened = 0;
                    QString answer = QStringLiteral("(none)");
                    const int keys = std::max(2, runMs / apart);
                    Focus(form->txtSsn);
                    if (kind == Message) {
                        TypeAheadTimed("666331003\t", 20); // the message comes up on the Tab
                        TypeAheadTimed(QString(keys, QLatin1Char('\r')), apart, apart);
                        TypeAheadTimed("\r", 0, 600);
                    } else {
                        // The box comes up on the Tab, as the SSN's leave step asks for a name.
                        form->txtSsn->OnLostFocus = [&] {
                            ++opened;
                            answer = ui::InputBox("Name of the copy:", "Copy");
                        };
                        TypeAheadTimed("123456789\t", 20);
                        const QString run = QStringLiteral("Pia\x1b 42 Elm St Troy NY 12180 Pia\x1b 42 Elm St Troy NY 12180");
                        TypeAheadTimed(run.left(keys), apart, apart);
                        TypeAheadTimed("ok\r", 20, 600);
                    }
                    Settle();
                    guard.stop();
                    EXPECT_FALSE(closedByGuard) << "the box was never answered";
                    EXPECT_EQ(KeysTypedAheadWaiting(), 0);
                    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
                    if (kind == Message) {
                        EXPECT_EQ(form->saves, 0) << "an Enter of the run answered the box";
                        EXPECT_EQ(form->ActiveControl(), form->txtSsn);
                    } else {
                        EXPECT_EQ(opened, 1);
                        EXPECT_EQ(answer, "ok");
                    }
                    ui::SetDialogs(scripted);
                    ui::SetManualClock(false);
                });
            }
}

// A question that takes a while to come up (its box built and laid out on a busy machine): a Tab
// typed 0.3 s after it shows, before anyone could read it, leaves the mark on the default answer,
// and the Enter typed once it is read answers Yes. A Tab typed once it has been read moves the
// mark as usual.
TEST_F(KeyboardTest, AKeyTypedBeforeAQuestionCouldBeReadNeverMovesItsDefaultAnswer)
{
    const struct {
        int tabAfterShownMs;
        int answer;
    } cases[] = {{300, ui::vbYes}, {1200, ui::vbNo}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tabAfterShownMs);
        ui::SetManualClock(true);
        ui::Dialogs* scripted = ui::SetDialogs(nullptr);
        // The box shows 400 ms after the program began to put it up.
        struct SlowToShow : QObject {
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(watched))
                    ui::AdvanceClock(400);
                return false;
            }
        } slow;
        qApp->installEventFilter(&slow);
        // Once the box has the cursor: Tab, then Enter 1.5 s later; a box still up after that is
        // closed and the test fails.
        int step = 0;
        bool closedByDriver = false;
        QTimer driver;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            QWidget* box = QApplication::activeModalWidget();
            QWidget* at = QApplication::focusWidget();
            if (!box || !at || !box->isAncestorOf(at))
                return;
            if (step == 2) {
                closedByDriver = true;
                box->close();
                return;
            }
            ui::AdvanceClock(step == 0 ? c.tabAfterShownMs : 1500);
            SendCharKey(at, step == 0 ? QChar('\t') : QChar('\r'), ui::detail::InputClockNow());
            ++step;
        });
        driver.start(0);
        const int answer = ui::MsgBox("You have unsaved data.", ui::vbYesNo + ui::vbQuestion, "Keep?");
        driver.stop();
        qApp->removeEventFilter(&slow);
        EXPECT_FALSE(closedByDriver) << "the box was never answered";
        EXPECT_EQ(step, 2);
        EXPECT_EQ(answer, c.answer);
        ui::SetDialogs(scripted);
        ui::SetManualClock(false);
    }
}

// A question, then the file dialog it leads to, each closed by Esc: the window of the screen
// gets the activation back, with the cursor in the box it was in, though no window had the
// activation between the two.
TEST_F(KeyboardTest, AfterAQuestionAndTheFileDialogItLeadsToTheCursorIsBackInTheScreen)
{
    ui::Dialogs* scripted = ui::SetDialogs(nullptr);
    Focus(form->txtLast);
    QWidget* screen = KitAccess::Window(*form)->window();
    ASSERT_EQ(QApplication::activeWindow(), screen);
    QStringList closed;
    QTimer esc;
    QObject::connect(&esc, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || !box->isVisible())
            return;
        closed << box->windowTitle();
        box->close();
        // As without a window manager: nothing is active once the box has gone.
        QApplication::setActiveWindow(nullptr);
    });
    esc.start(0);
    ui::FileDialogOptions open;
    open.title = "Restore";
    if (ui::MsgBox("Restoring the database", ui::vbOKCancel, "Restoring") == ui::vbCancel) {
        EXPECT_TRUE(ui::dialogs().GetOpenFileName(open).isEmpty());
    }
    esc.stop();
    Settle();
    EXPECT_EQ(closed, (QStringList{"Restoring", "Restore"}));
    EXPECT_EQ(QApplication::activeWindow(), screen);
    EXPECT_EQ(ui::detail::ControlOf(QApplication::focusWidget()), form->txtLast);
    ui::SetDialogs(scripted);
}

// An access key whose button is greyed does nothing: no character lands in the box with the
// cursor. One whose button is enabled presses it, and a letter no button carries types nothing.
TEST_F(KeyboardTest, AnAccessKeyOfAGreyedButtonTypesNothing)
{
    const struct {
        const char* what;
        bool saveEnabled;
        Qt::Key key;
        int saves;
    } cases[] = {
        {"Alt+S, Save greyed", false, Qt::Key_S, 0},
        {"Alt+S, Save enabled", true, Qt::Key_S, 1},
        {"Alt+Q, no such button", true, Qt::Key_Q, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        form->saves = 0;
        form->cmdSave->SetEnabled(c.saveEnabled);
        form->txtLast->SetText("Dayton");
        Focus(form->txtLast);
        form->txtLast->SetSelStart(6);
        QTest::keyClick(form->txtLast->FocusWidget(), c.key, Qt::AltModifier);
        Settle();
        EXPECT_EQ(form->txtLast->Text(), "Dayton");
        EXPECT_EQ(form->saves, c.saves);
        // Plain keys still type.
        Type(form->txtLast, "s");
        EXPECT_EQ(form->txtLast->Text(), "Daytons");
    }
    form->cmdSave->SetEnabled(true);
}

// A save that moves on to the next record: the keys typed right after Enter (the next record's
// SSN) wait until the next record is shown with the cursor in its first box, then land there in
// order; the saved record gets none of them. Its access key clicks at once, so that no key typed
// after it reaches the screen before the save.
TEST_F(KeyboardTest, KeysTypedDuringASaveThatMovesOnLandInTheNextRecordsFirstBox)
{
    QStringList stored;
    form->cmdSave->OnClick = [&] {
        ui::InputWait busy;
        ui::Pause(200); // the rows settle, the lists refresh
        stored << form->txtSsn->Text();
        form->txtSsn->SetText("");
        ui::DoEvents();
        form->txtSsn->SetFocus();
        ui::Pause(100);
    };
    Type(form->txtSsn, "123456789");
    TypeAhead("\r234567890");
    Settle();
    EXPECT_EQ(stored, QStringList{"123456789"}) << "the saved record got no key typed for the next";
    EXPECT_EQ(form->txtSsn->Text(), "234567890");
    EXPECT_EQ(KeysTypedAheadWaiting(), 0);

    stored.clear();
    form->txtSsn->SetText("345678901");
    QTest::keyClick(form->txtSsn->FocusWidget(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(stored, QStringList{"345678901"}) << "Alt+S saved before anything else happened";
}

TEST_F(KeyboardTest, CtrlASelectsAllAndAFullBoxTakesTheDigitThatReplacesItsSelection)
{
    Type(form->txtMonth, "01");
    Type(form->txtMonth, "7");
    EXPECT_EQ(form->txtMonth->Text(), "01") << "a full box takes no further key";
    PressKey(form->txtMonth, ui::vbKeyA, ui::vbCtrlMask);
    EXPECT_EQ(form->txtMonth->SelLength(), 2) << "Ctrl+A selects all, though the box takes digits only";
    Type(form->txtMonth, "2");
    EXPECT_EQ(form->txtMonth->Text(), "2");
    Type(form->txtMonth, "3");
    EXPECT_EQ(form->txtMonth->Text(), "23");
    // A selection of part of a full box is replaced as well.
    form->txtMonth->SetSelStart(1);
    form->txtMonth->SetSelLength(1);
    Type(form->txtMonth, "9");
    EXPECT_EQ(form->txtMonth->Text(), "29");
}

TEST_F(KeyboardTest, ButtonsTickBoxesAndOptionButtonsShowTheCursor)
{
    for (ui::Control* c : std::initializer_list<ui::Control*>{form->cmdSave, form->chkMark, form->optOne}) {
        SCOPED_TRACE(c->Name().toStdString());
        Focus(form->txtLast);
        const QImage without = c->Widget()->grab().toImage();
        // The cursor put there by the program (its tab order, a leave step), not by the window
        // system's own Tab key.
        c->SetFocus();
        Settle();
        ASSERT_TRUE(c->HasFocus());
        const QImage with = c->Widget()->grab().toImage();
        EXPECT_TRUE(with != without) << "no mark of the cursor";
    }
}

// Screens side by side in the main window, as the data list and a form screen lie.
class frmLeft : public ui::Form {
public:
    frmLeft() : ui::Form("frmLeft")
    {
        SetClientSize(3000, 3000);
        lstPeople = new ui::ListBox(this, "lstPeople");
        lstPeople->Move(120, 120, 2000, 1500);
    }
    ui::ListBox* lstPeople;
};
class frmMiddle : public ui::Form {
public:
    frmMiddle() : ui::Form("frmMiddle")
    {
        SetClientSize(4000, 3000);
        txtFirst = new ui::TextBox(this, "txtFirst");
        txtFirst->Move(120, 120, 2000, 315);
        cboCode = new ui::ComboBox(this, "cboCode");
        cboCode->Move(120, 600, 2000, 315);
        for (const char* code : {"", "1A", "1B", "1C", "1D", "1E", "1F"})
            cboCode->AddItem(code);
        cboCode->OnClick = [this] {
            ++picks;
            if (onPick)
                onPick();
        };
    }
    ui::TextBox* txtFirst;
    ui::ComboBox* cboCode;
    std::function<void()> onPick;
    int picks = 0;
};
class frmBeside : public ui::Form {
public:
    frmBeside() : ui::Form("frmBeside")
    {
        SetCaption("Descriptions");
        SetClientSize(2500, 3000);
        SetShowsWithoutActivating(true);
        txtText = new ui::TextBox(this, "txtText", true);
        txtText->Move(60, 60, 2300, 2800);
    }
    ui::TextBox* txtText;
};

class MainWindowKeys : public ScreenTest {
protected:
    void SetUp() override
    {
        ShowMainWindowHost();
        left = ui::Forms::Get<frmLeft>();
        left->Move(0, 0);
        ShowForm(left);
        middle = ui::Forms::Get<frmMiddle>();
        middle->Move(3300, 0);
        ShowForm(middle);
    }
    frmLeft* left = nullptr;
    frmMiddle* middle = nullptr;
};

TEST_F(MainWindowKeys, AWindowShownBesideKeepsTheCursorAndTheKeysInTheScreen)
{
    middle->onPick = [] {
        frmBeside* beside = ui::Forms::Get<frmBeside>();
        beside->Move(7700, 0);
        beside->Show();
    };
    middle->cboCode->SetListIndex(0);
    middle->picks = 0;
    Focus(middle->cboCode);
    for (int i = 0; i < 5; ++i)
        PressKeyAtCursor(ui::vbKeyDown);
    EXPECT_EQ(middle->picks, 5);
    EXPECT_EQ(middle->cboCode->Text(), "1E") << "every Down press reached the code box";
    ASSERT_TRUE(ui::Forms::IsLoaded<frmBeside>());
    frmBeside* beside = ui::Forms::Find<frmBeside>();
    EXPECT_TRUE(beside->Visible());
    EXPECT_EQ(ui::ActiveForm(), middle) << ui::ActiveForm()->Name().toStdString();
    EXPECT_TRUE(middle->cboCode->HasFocus());
    EXPECT_EQ(ui::detail::ControlOf(QApplication::focusWidget()), middle->cboCode);
    EXPECT_EQ(beside->txtText->Text(), "");

    // A click on it (for its scroll bar) hands the activation back at once.
    QMdiSubWindow* sub = static_cast<QMdiSubWindow*>(KitAccess::Window(*beside));
    sub->mdiArea()->setActiveSubWindow(sub);
    Settle();
    EXPECT_EQ(ui::ActiveForm(), middle);
    EXPECT_EQ(ui::detail::ControlOf(QApplication::focusWidget()), middle->cboCode);
    PressKeyAtCursor(ui::vbKeyUp);
    EXPECT_EQ(middle->cboCode->Text(), "1D");
}

TEST_F(MainWindowKeys, CtrlTabAndCtrlF6ReachEveryScreenFromLeftToRight)
{
    frmBeside* beside = ui::Forms::Get<frmBeside>();
    beside->Move(7700, 0);
    beside->Show();
    Settle();
    Focus(middle->txtFirst);
    Type(middle->txtFirst, "Ann");

    PressKeyAtCursor(ui::vbKeyTab, ui::vbCtrlMask);
    EXPECT_EQ(ui::ActiveForm(), left) << "round again to the leftmost screen (the data list), the window beside passed by";
    EXPECT_TRUE(left->lstPeople->HasFocus());
    PressKeyAtCursor(ui::vbKeyTab, ui::vbCtrlMask);
    EXPECT_EQ(ui::ActiveForm(), middle);
    EXPECT_TRUE(middle->txtFirst->HasFocus()) << "the cursor where it was in the screen";
    EXPECT_EQ(middle->txtFirst->Text(), "Ann") << "the key typed nothing";

    PressKeyAtCursor(ui::vbKeyTab, ui::vbCtrlMask | ui::vbShiftMask);
    EXPECT_EQ(ui::ActiveForm(), left);
    PressKeyAtCursor(ui::vbKeyF1 + 5, ui::vbCtrlMask);
    EXPECT_EQ(ui::ActiveForm(), middle) << "Ctrl+F6 as Ctrl+Tab";
}


// Windows in the main window, by what closes them: Esc presses the Close button of a window
// without a Cancel button (its own closing steps run), closes a window with the dialog frame as
// its close box does, and leaves a working screen (sizable, no Close button) alone.
class frmEscWindow : public ui::Form {
public:
    frmEscWindow() : ui::Form("frmEscWindow")
    {
        SetClientSize(5000, 2000);
        txtValue = new ui::TextBox(this, "txtValue");
        txtValue->Move(120, 120, 2000, 315);
        cmdOther = new ui::CommandButton(this, "cmdOther", "&Help");
        cmdOther->Move(120, 1200, 1200, 375);
        cmdOther->OnClick = [this] { pressed << "cmdOther"; };
    }
    // Sets the window up as a case asks: its frame, and the Close or Cancel button it has.
    void Arrange(int border, const QString& closeCaption, bool closeIsCancel, bool closeEnabled)
    {
        SetBorderStyle(border);
        if (closeCaption.isEmpty())
            return;
        cmdClose = new ui::CommandButton(this, "cmdClose", closeCaption);
        cmdClose->Move(1500, 1200, 1200, 375);
        cmdClose->SetCancel(closeIsCancel);
        cmdClose->SetEnabled(closeEnabled);
        cmdClose->OnClick = [this] {
            pressed << "cmdClose";
            Unload();
        };
    }
    ui::TextBox* txtValue;
    ui::CommandButton* cmdOther;
    ui::CommandButton* cmdClose = nullptr;
    QStringList pressed;
};

// A window kept in front (notes beside a screen too wide to leave room for them) stays over the
// screen it overlaps whatever brings that screen, or another, forward: a click into it, the screen
// shown or brought forward by the program, Ctrl+Tab, a screen opened over the same place. One
// that is not kept in front goes under, as any window of the area does.
TEST_F(MainWindowKeys, AWindowKeptInFrontStaysOverTheScreensWhateverBringsThemForward)
{
    auto showBeside = [this](bool kept) {
        frmBeside* beside = ui::Forms::Get<frmBeside>();
        ui::SetKeptInFront(*beside, kept);
        beside->Move(middle->Left() + middle->Width() - 1500, 300);
        beside->Show();
        Settle();
        return beside;
    };
    auto clickInto = [](ui::Form* f) {
        QMdiSubWindow* sub = static_cast<QMdiSubWindow*>(KitAccess::Window(*f));
        sub->mdiArea()->setActiveSubWindow(sub);
    };
    const struct {
        const char* what;
        std::function<void()> act;
    } steps[] = {
        {"a click into the screen it overlaps, after one into another", [&] {
             clickInto(left);
             Settle();
             clickInto(middle);
         }},
        {"the screen shown again", [&] { middle->Show(); }},
        {"the screen brought forward", [&] { middle->ZOrder(0); }},
        {"Ctrl+Tab round the screens", [&] {
             Focus(middle->txtFirst);
             PressKeyAtCursor(ui::vbKeyTab, ui::vbCtrlMask);
             PressKeyAtCursor(ui::vbKeyTab, ui::vbCtrlMask);
         }},
        {"a screen opened where it stands", [&] {
             auto* other = ui::Forms::Get<frmEscWindow>();
             other->Move(middle->Left() + 600, 0);
             ShowForm(other);
         }},
    };
    frmBeside* beside = showBeside(true);
    ASSERT_TRUE(WhollySeenInMainWindow(*beside)) << "shown in front";
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        Settle();
        EXPECT_TRUE(WhollySeenInMainWindow(*beside));
        EXPECT_NE(ui::ActiveForm(), beside) << "it never takes the keys";
    }
    if (auto* other = ui::Forms::Find<frmEscWindow>())
        other->Unload();
    beside->Unload();
    Settle();

    beside = showBeside(false);
    ASSERT_TRUE(WhollySeenInMainWindow(*beside));
    middle->Show();
    Settle();
    EXPECT_FALSE(WhollySeenInMainWindow(*beside)) << "a window not kept in front goes under the screen";
}

TEST_F(MainWindowKeys, EscClosesAWindowWithACloseButtonOrTheDialogFrameAndLeavesAWorkingScreen)
{
    const struct {
        const char* what;
        int border;
        const char* close;  // the caption of its Close button ("": none)
        bool isCancel;
        bool enabled;
        const char* pressed; // what Esc pressed
        bool closes;
    } cases[] = {
        {"a Close button", ui::vbSizable, "&Close", false, true, "cmdClose", true},
        {"a Close button that is the Cancel button", ui::vbSizable, "Close", true, true, "cmdClose", true},
        {"the dialog frame, no Close button", ui::vbFixedDialog, "", false, true, "", true},
        {"the dialog frame, its Close button greyed", ui::vbFixedDialog, "Close", false, false, "", true},
        {"a working screen", ui::vbSizable, "", false, true, "", false},
        {"a working screen, its Close button greyed", ui::vbSizable, "Close", false, false, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* w = ui::Forms::Get<frmEscWindow>();
        w->Arrange(c.border, c.close, c.isCancel, c.enabled);
        ShowForm(w);
        ASSERT_TRUE(w->IsMdiChild());
        Focus(w->txtValue);
        QStringList* pressed = &w->pressed;
        QStringList seen;
        w->OnUnload = [&](int&) { seen = *pressed; };
        PressKeyAtCursor(ui::vbKeyEscape);
        Settle();
        const bool closed = !ui::Forms::IsLoaded<frmEscWindow>();
        EXPECT_EQ(closed, c.closes);
        EXPECT_EQ((closed ? seen : w->pressed).join(" ").toStdString(), c.pressed);
        if (!closed)
            w->Unload();
        Settle();
    }
}


// A screen larger than the main window's area (a small screen without a window manager): the box
// that gets the cursor by Tab past the area's edge scrolls into sight, and so does the first box
// again when Tab comes round to it.
class frmTall : public ui::Form {
public:
    frmTall() : ui::Form("frmTall")
    {
        SetClientSize(12000, 12000);
        txtTop = new ui::TextBox(this, "txtTop");
        txtTop->Move(120, 120, 2000, 315);
        txtBottom = new ui::TextBox(this, "txtBottom");
        txtBottom->Move(9000, 11400, 2000, 315);
    }
    ui::TextBox* txtTop;
    ui::TextBox* txtBottom;
};

TEST_F(MainWindowKeys, TheBoxWithTheCursorIsScrolledIntoSight)
{
    KitAccess::Window(*ui::Forms::Main())->resize(640, 400);
    auto* f = ui::Forms::Get<frmTall>();
    f->Move(0, 0);
    ShowForm(f);
    const auto inSight = [](ui::Control* c) {
        QWidget* w = c->Widget();
        auto* area = KitAccess::Window(*ui::Forms::Main())->findChild<QMdiArea*>();
        const QRect at(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
        return area->viewport()->rect().contains(at);
    };
    Focus(f->txtTop);
    ASSERT_TRUE(inSight(f->txtTop));
    ASSERT_FALSE(inSight(f->txtBottom)) << "the area is smaller than the screen";
    PressKeyAtCursor(ui::vbKeyTab);
    ASSERT_EQ(ui::detail::ControlOf(QApplication::focusWidget()), f->txtBottom);
    EXPECT_TRUE(inSight(f->txtBottom));
    PressKeyAtCursor(ui::vbKeyTab);
    ASSERT_EQ(ui::detail::ControlOf(QApplication::focusWidget()), f->txtTop);
    EXPECT_TRUE(inSight(f->txtTop));
}

} // namespace
