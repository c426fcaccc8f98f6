// The kit's own plumbing, shared by its sources and the test drivers; screens do not use it.
#pragma once
#include <QLineEdit>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QEvent;
class QKeyEvent;
class QMessageBox;
class QAbstractButton;
class QObject;
class QWidget;

namespace ui {
class Control;
class Form;
}

namespace ui::detail {

// The kit's own code outside the classes (its event plumbing and dialogs) reaches a form's
// plumbing through here.
struct KitAccess {
    static QWidget* Window(const Form& f);
    static QWidget* ClientWidget(const Form& f);
    static void FocusChangedTo(Form& f, Control* control);
    static void NotifyActivated(Form& f);
    static void HandleCloseRequest(Form& f);
    static void ShowTopLevel(Form& f, bool modal);
    static bool IsDestroying(const Form& f);
    static std::function<void()>& OnHidden(Form& f);
};

// Whether the widget would show within ancestor but for tab pages covered by another page of
// their tab control (the page's tab itself shown): the cursor may go there, and brings the page
// forward when it does.
bool VisibleBehindTabPages(const QWidget* widget, const QWidget* ancestor);
// Brings forward every tab page between the widget and ancestor.
void BringTabPagesForward(const QWidget* widget, const QWidget* ancestor);

// Runs an event handler. A handler that the window system started (a click, a key, a timer) is
// where its user action entered: an exception escaping it is logged and shown there, once, and
// never passed on. A handler that another handler's code started (a button pressed from code, a
// Change raised by setting Text) is part of that action, and its failure ends the calling handler
// too, as a run-time error ended the whole chain of calls:
//  - DispatchDirect is for the kit's paths where only our own code lies between the calling
//    handler and this one: the exception passes straight on;
//  - Dispatch is for handlers reached through the window system (its signals and events), which
//    an exception must never cross: a nested failure is kept, and the kit's setter that called
//    into the window system passes it on when that call returns (RethrowPending); one it cannot
//    pass on is shown when the outermost handler ends.
void Dispatch(const std::function<void()>& body);
void DispatchDirect(const std::function<void()>& body);
// Passes on a failure kept by a nested handler (see Dispatch); nothing when there is none.
void RethrowPending();
// How many handlers are running (0 outside any event).
int DispatchDepth();
// Counts as a running handler for its lifetime (unloaded forms are destroyed only at depth 0).
class DispatchScope {
public:
    DispatchScope();
    ~DispatchScope();
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;
};
// Marks a stretch in which the window system delivers events inside a running handler (DoEvents,
// a pause, a modal window or message box): a handler started there is a new user action.
class EventLoopScope {
public:
    EventLoopScope();
    ~EventLoopScope();
    EventLoopScope(const EventLoopScope&) = delete;
    EventLoopScope& operator=(const EventLoopScope&) = delete;
};
// Logs a failure and shows it in a message box titled with the application title.
void ReportError(const QString& text);
// Writes to the error log only (SetErrorLogger), where nothing may be shown.
void LogOnly(const QString& text);

// The width a window of its own needs to show its whole title in the desktop's title bar: the
// title in the title bars' usual font (the desktop's sans serif, bold, 8 points, with room for a
// denser screen) and the room of the bar's icon and buttons.
int TitleBarWidth(const QString& title);
// Sets up a message box as MsgBox shows it: title, text (shown as written, never read as markup),
// icon, buttons, default and Escape buttons, wide enough for its whole title. Returns each button
// with its answer, in order.
std::vector<std::pair<QAbstractButton*, int>> PrepareMsgBox(QMessageBox& box, const QString& prompt, int style,
                                                            const QString& title);
// The same for MessageBoxEx: the buttons carry the captions given and answer 1, 2, ... in order.
std::vector<std::pair<QAbstractButton*, int>> PrepareMessageBoxEx(QMessageBox& box, const QString& prompt, const QString& title,
                                                                  const QStringList& captions, int icon, int defaultButton);

// Where a window of its own opens (OnScreen.cpp): its client rectangle, moved so that it lies with
// the frame the window system draws around it inside the screen's available area, and made
// smaller where it is larger and its minimum size allows; a window larger still keeps its top left
// corner (title bar, close box) in the area.
QRect FitOnScreen(const QRect& client, const QMargins& frame, const QRect& available, const QSize& minimum,
                  const QSize& maximum);
// The client rectangle of a maximised window where no window manager maximises it: the whole
// available area less its frame (none where there is no window manager to draw one).
QRect MaximisedArea(const QRect& available, const QMargins& frame);
// Gives a window the maximised area as its own size: a window manager maximises it all the same,
// and without one the window fills the screen instead of keeping the size it had.
void GiveMaximisedArea(QWidget* window, const QMargins& frame);
// The frame the window system drew around a window (none before it is on the screen, or without a
// window manager), and the available area of the screen it is on.
QMargins FrameOf(const QWidget* window);
QRect AvailableArea(const QWidget* window);
// Installs the rule that keeps every window of its own inside the screen as it shows (once).
void KeepWindowsOnScreen();
// Gives the keyboard back to the window (shown, of its own) where the window system left it
// nowhere (its root window) as a box or dialog went: without a window manager (KeyboardFocus.cpp).
void TakeBackKeyboard(QWidget* window);
// Makes the window (shown, of its own) the active window, with the keyboard: without a window
// manager the window system is told at once, wherever the keyboard was.
void GiveKeyboard(QWidget* window);
// Installs the rule (once) by which a window of its own that the program opens in front, other
// than its forms and dialogs (a report's preview, the help window), takes the keyboard once it is
// on the screen, and when it hides the keyboard goes to the window in front after it: the last
// other such window shown and still open (two previews opened at once), else the window that had
// it as it showed (the main window where that one has gone). A window manager does both; without
// one the keyboard would stay in the window behind, and go nowhere once the window in front has gone.
void KeepKeyboardWithFrontWindow();
// Gives the keyboard to a window about to show (a file dialog), with the cursor in its child named
// focus, once it is on the screen: keys typed into it before it is the active window would reach a
// box that does not know it has them (a file dialog then writes over the typed name).
void GiveKeyboardOnceShown(QWidget* window, const QString& focus);

// The control a widget belongs to (the widget itself or one of its parents), or null.
Control* ControlOf(const QObject* object);
void RegisterWidget(const QObject* object, Control* control);
void UnregisterWidget(const QObject* object);
// Starts listening to the application's focus changes (once).
void EnsureFocusTracking();

// Moves the cursor as the user would by clicking or tabbing (leave events of the control left).
void UserFocus(Control* control);
// Scrolls the main window's area so that the widget, in a screen there, is in sight when the
// cursor moves to it from another control of the same screen (Tab past the area's edge on a small
// screen without a window manager); a screen coming up is placed, not scrolled to.
void ScrollIntoMainWindowArea(QWidget* from, QWidget* to);

// User input waits while the kit runs the handlers of a move of the cursor (Validate, LostFocus,
// GotFocus) or of a window coming forward (Deactivate, Activate): a wait inside them (DoEvents, a
// pause) lets no key or click through, so that what the user does next reaches the screen as the
// handlers leave it. A mouse press moves the cursor before the pressed control gets the press: the
// hold lasts until the press arrives, so that the release of the same click cannot reach the
// control first (a click the control would never see). A box or modal window shown meanwhile takes
// the user's input as usual.
class InputHold {
public:
    InputHold();
    ~InputHold();
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;
};
bool HoldsUserInput();
// The two ends of an InputWait (Events.h). The end delivers what was typed meanwhile, when no
// other hold or wait still runs and replay is true.
void BeginInputWait();
void EndInputWait(bool replay);
// A message box, dialog, modal window or pop-up menu shown through the dialogs service.
class BoxScope {
public:
    BoxScope();
    ~BoxScope();
    BoxScope(const BoxScope&) = delete;
    BoxScope& operator=(const BoxScope&) = delete;
};
// The user types in runs: a key less than kBurstGapMs after the one before goes on the run, and a
// longer pause ends it. A person typing on does not see what his keys opened until he stops, so a
// run begun before a window could be seen belongs wholly to what the screen showed before, however
// long it goes on at that pace; Enter, Esc and Tab count alike. The gap is longer than the slowest
// ordinary typing (300 ms a key, with room for an uneven hand) and shorter than the pause of a user
// who stops, takes in the window that came up and types on.
inline constexpr int kBurstGapMs = 500;
// Keys typed before a message box came up never answer it, nor reach a box after it: the user
// typed them before reading it (a check of the box just left shows its message while the next
// keys are on their way). Each key carries the moment it was typed; the dialogs service notes the
// moment a box comes up and the moment it goes, and a key typed up to its coming up is dropped
// wherever it arrives (a box that is open, or the screen once the box has closed).
// A message box (gated) also takes no key before a person could have read it: a run begun before
// it came up or within kBoxReadMs after is dropped whole, until the box takes a key or closes (a
// key after a pause answers it). Enter, Esc, Space and the box's accelerators typed after a pause
// act as usual, and so does every key typed after the box is answered. A key whose typing time
// the window system does not give is never dropped.
inline constexpr int kBoxReadMs = 500;
// No window takes a key typed before the user could have seen it: a window that comes up (a screen
// of the main window's area, a window of its own, a message box, a dialog; shown, or shown again
// after it was hidden) takes keys typed from kWindowSeenMs after it was shown and drawn on the
// screen. Keys typed earlier are dropped where they land in it, and so is the rest of their run
// (kBurstGapMs), however long it goes on: they were typed for what the screen showed before (the
// box whose key opened the window). The window takes keys from the first one after a pause. A
// message box waits longer still (kBoxReadMs). A key whose typing time the window system does not
// give is never dropped.
inline constexpr int kWindowSeenMs = 300;
// Keys typed after a click that was dropped because it was aimed at the screen before a wait
// ended (InputWait) go with that click until the user clicks again or pauses this long, counted
// from the end of the wait and from the last key dropped with it.
inline constexpr int kQuietAfterDroppedClickMs = 1000;
// A file dialog's name box takes a name typed at once after the key or click that opened the
// dialog, whole: the keys typed after that one and before the box is up (the dialog the active
// window, the box with the cursor) are held wherever they land (the window behind, the dialog
// before it has the keyboard) and go into the box in the order typed once it is up; the rest of
// their run goes in after them, though it began before the dialog could be seen. Of such a run only
// the keys that write the name go in (characters, Backspace, Delete, Left, Right, Home, End):
// Enter, Esc and Tab in it neither accept nor close the dialog, nor leave the box, as in any window
// (a key after a pause does). Lasts while the dialog lives.
void TakeNameTypedAtOnce(QWidget* dialog, QLineEdit* nameBox);
void NoteMessageBoxShown(bool gated = false);
// The box shows now: building and laying it out took time in which nobody could read it, and its
// time to be read counts from here.
void NoteMessageBoxOnScreen();
void NoteMessageBoxClosed();
// The clock of the user's input in milliseconds (never 0), in which keys are stamped: the window
// system's time of each key is brought onto it (on the offscreen platform of the tests, the keys
// carry this clock's time themselves). Tests may run it by hand (Events.h).
quint64 InputClockNow();
bool ManualClock();
// Whether a key of this time stamp was typed before the last message box came up.
bool TypedBeforeLastBox(quint64 timestamp);
// Whether a box was shown between the move of the cursor that a mouse press began and the arrival
// of that press (valid while the press is delivered): the user answered the box, and the press
// that comes after it is no click.
bool BoxShownBeforePress();

// For tests: runs each time the program waits for events (DoEvents, each turn of a pause) before
// they are processed, where the tests make the program's time pass and hand over the input a user
// made meanwhile (as the window system would; held input is theirs to hold: HoldsUserInput).
void SetYieldHook(std::function<void()> hook);
std::function<void()>& YieldHook();

// Forms unloaded while handlers run are destroyed when no handler runs any more.
void Bury(std::unique_ptr<Form> form);
void FlushUnloaded();

// Keeps the selection that GotFocus makes while a mouse press gives an editor the cursor (select
// all on entry): the editor would put the caret where the press fell. The control passes on the
// focus and mouse events its filter sees and calls AfterMouse once the editor has handled a press
// or a release. A small tremor of the pressed mouse keeps the selection; a drag selects from where
// the press fell.
class EntrySelection {
public:
    struct Editor {
        std::function<bool()> hasFocus;                       // the control is its form's active control
        std::function<int()> selStart;
        std::function<int()> selLength;
        std::function<void(int start, int length)> select;
        std::function<void(const QPoint& global)> caretAt;    // caret under the screen point
    };
    explicit EntrySelection(Editor editor) : editor_(std::move(editor)) {}
    // Returns true when the event is to be swallowed.
    bool Filter(const QEvent* event);
    void AfterMouse(bool released);

private:
    enum class State { None, Armed, Holding };
    Editor editor_;
    State state_ = State::None;
    int start_ = 0;
    int length_ = 0;
    QPoint pressAt_;
};

// An editor (QLineEdit, QPlainTextEdit) that reports its handled presses and releases, for
// EntrySelection.
template <class Editor>
class MouseReportingEditor : public Editor {
public:
    using Editor::Editor;
    std::function<void(bool released)> afterMouse;

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        Editor::mousePressEvent(e);
        if (afterMouse)
            afterMouse(false);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        Editor::mouseReleaseEvent(e);
        if (afterMouse)
            afterMouse(true);
    }
};
using LineEditor = MouseReportingEditor<QLineEdit>;

// Key translation.
int VbKeyCode(const QKeyEvent* event);
int ShiftState(const QKeyEvent* event);
int CharCodeOf(const QKeyEvent* event);
int QtKeyFor(int vbKeyCode);

} // namespace ui::detail
