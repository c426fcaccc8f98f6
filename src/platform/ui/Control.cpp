#include "platform/ui/Control.h"
#include <exception>
#include <utility>
#include "platform/ui/CommandButton.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Events.h"
#include "platform/ui/Form.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Internal.h"
#include "platform/ui/InputWait.h"
#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QProxyStyle>
#include <QStyleOption>
#include <QGuiApplication>
#include <QApplication>
#include <QHash>
#include <QAbstractItemView>
#include <QFocusEvent>
#include <QPainter>
#include <QPen>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace ui {

QString AppTitle() { return QStringLiteral("DAR eva 2015"); }

ControlError::ControlError(int number, const QString& description)
    : std::runtime_error(description.toStdString()), number_(number), description_(description)
{
}

namespace {
std::function<void(const QString&)>& ErrorLogger()
{
    static std::function<void(const QString&)> logger;
    return logger;
}
int g_depth = 0;
bool g_reporting = false;
QHash<const QObject*, Control*>& Registry()
{
    static QHash<const QObject*, Control*> map;
    return map;
}
std::vector<std::unique_ptr<Form>>& Graveyard()
{
    static std::vector<std::unique_ptr<Form>> dead;
    return dead;
}
void ScheduleFlush()
{
    if (QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(), [] { detail::FlushUnloaded(); });
}
} // namespace

void SetErrorLogger(std::function<void(const QString&)> logger) { ErrorLogger() = std::move(logger); }

namespace detail {

DispatchScope::DispatchScope() { ++g_depth; }
DispatchScope::~DispatchScope()
{
    if (--g_depth == 0 && !Graveyard().empty())
        ScheduleFlush();
}

int DispatchDepth() { return g_depth; }

void LogOnly(const QString& text)
{
    if (!ErrorLogger())
        return;
    try {
        ErrorLogger()(text);
    } catch (...) {
        // The log is best effort.
    }
}

void ReportError(const QString& text)
{
    LogOnly(text); // the message below still tells the user where the log could not
    if (g_reporting) // a failure while showing a failure: logged only
        return;
    g_reporting = true;
    try {
        dialogs().MsgBox(text, vbCritical, AppTitle());
    } catch (...) {
    }
    g_reporting = false;
}


namespace {
// The handler depth at which each open event-delivery stretch began, innermost last.
std::vector<int>& LoopBases()
{
    static std::vector<int> bases;
    return bases;
}
} // namespace

EventLoopScope::EventLoopScope() { LoopBases().push_back(g_depth); }
EventLoopScope::~EventLoopScope() { LoopBases().pop_back(); }

namespace {

unsigned& UserActions()
{
    static unsigned count = 0;
    return count;
}

std::exception_ptr& Pending()
{
    static std::exception_ptr pending;
    return pending;
}

void ReportException(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ControlError& e) {
        ReportError(QStringLiteral("Run-time error '%1':\n\n%2").arg(e.Number()).arg(e.Description()));
    } catch (const std::exception& e) {
        ReportError(QString::fromUtf8(e.what()));
    } catch (...) {
        ReportError(QStringLiteral("Unexpected error"));
    }
}

void RunHandler(const std::function<void()>& body, bool direct)
{
    if (!body)
        return;
    const int base = LoopBases().empty() ? 0 : LoopBases().back();
    const bool startedByCode = g_depth > base;
    DispatchScope scope;
    if (startedByCode) {
        if (direct) {
            body();
            return;
        }
        try {
            body();
        } catch (...) {
            if (!Pending())
                Pending() = std::current_exception();
        }
        return;
    }
    // Where the user action entered: its failure, or one a nested handler kept, is shown here.
    ++UserActions();
    std::exception_ptr failure;
    try {
        body();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        std::swap(failure, Pending());
    Pending() = nullptr;
    if (failure)
        ReportException(failure);
}

} // namespace

void Dispatch(const std::function<void()>& body) { RunHandler(body, false); }
void DispatchDirect(const std::function<void()>& body) { RunHandler(body, true); }

void RethrowPending()
{
    if (std::exception_ptr failure = std::exchange(Pending(), nullptr))
        std::rethrow_exception(failure);
}

Control* ControlOf(const QObject* object)
{
    const auto& map = Registry();
    for (const QObject* o = object; o; o = o->parent()) {
        auto it = map.constFind(o);
        if (it != map.constEnd())
            return it.value();
        if (o->isWidgetType() && static_cast<const QWidget*>(o)->isWindow())
            break;
    }
    return nullptr;
}

void RegisterWidget(const QObject* object, Control* control) { Registry().insert(object, control); }
void UnregisterWidget(const QObject* object) { Registry().remove(object); }

namespace {

int g_modalDepth = 0;      // boxes and modal windows open
std::vector<int> g_holds;  // the modal depth at which each open hold began
unsigned g_boxesShown = 0;
bool g_boxBeforePress = false;

// The move of the cursor that a mouse press began, until the press reaches its widget.
struct PressMove {
    bool pending = false;       // the press has not reached its widget yet
    unsigned boxesAtStart = 0;  // boxes shown before the move began
    int modalDepth = 0;
};
PressMove g_pressMove;
// The clock of the user's input, and what the window system's time stamps add to reach it.
QElapsedTimer& InputClock()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock;
}
bool g_manualClock = false;
quint64 g_manualNow = 1;
quint64 g_clockAhead = 0; // how far a clock run by hand went ahead of real time: never runs back
bool g_offsetKnown = false;
qint64 g_inputOffset = 0;
quint64 g_lastBoxAt = 0; // when the last message box came up (0: none yet)

// The keys a message box takes (see NoteMessageBoxShown).
struct BoxGate {
    bool gated = false;       // the last box shown is a message box
    quint64 readAt = 0;       // from then on keys act as usual (0: not yet)
    int decidedKey = 0;       // the last key decided, its time and the decision (a shortcut
    quint64 decidedAt = 0;    // override and the press of one key are decided once)
    bool decidedDrop = false;
    std::vector<int> droppedPresses; // keys whose release goes with a dropped press
};
BoxGate g_gate;

// The user's run of keys (kBurstGapMs): where it began and its last key so far (0: none yet).
struct KeyRun {
    quint64 from = 0;
    quint64 last = 0;
};
KeyRun g_run;

// The last key press or click the program took (0: none yet), on the input clock: what opened a
// window that comes up now.
quint64 g_lastTakenAt = 0;

// A file dialog whose name box takes the keys typed at once after what opened it
// (TakeNameTypedAtOnce). Until the box is up (the dialog the active window, its name box with the
// cursor) those keys are held, wherever they land; then they go into the box in the order typed.
struct HeldKey {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    QString text;
    quint64 stamp = 0; // the window system's time stamp
};
struct NameTaking {
    QPointer<QWidget> dialog;
    QPointer<QLineEdit> box;
    quint64 openedAfter = 0;    // keys typed later than this are the dialog's
    bool up = false;            // the box has had the keyboard; the keys held went in
    bool delivering = false;    // the keys held are going in now
    std::vector<HeldKey> held;
    std::vector<int> heldPresses; // keys whose release goes with a held press
};
NameTaking g_nameTaking;

// Notes a key pressed at this moment in the user's run of keys: every key the user typed counts,
// whatever becomes of it. A key the window system hands over again (at the window, then at its
// widget; a shortcut override, then the press) is the same key.
void NoteKeyOfRun(quint64 at)
{
    KeyRun& r = g_run;
    if (r.last == 0 || at >= r.last + quint64(kBurstGapMs)) {
        r.from = r.last = at; // a pause: a new run
        return;
    }
    if (at >= r.last) {
        r.last = at;
        return;
    }
    // Handed over after a later key: it goes on the run where it falls within it.
    if (at + quint64(kBurstGapMs) > r.from)
        r.from = std::min(r.from, at);
}

// The outermost InputWait delivers what was typed during it; clicks made then are dropped.
int g_waits = 0;
bool g_replaying = false;
// A click is aimed at what the screen showed when it was made: one made before the end of the
// last wait (a save that moved on to the next record) was aimed at the screen before it, and
// lands nowhere, whenever the window system hands it over.
quint64 g_waitEndedAt = 0;         // when the last outermost wait ended (0: none yet)
quint64 g_lastPressSeenAt = 0;     // when the last press that acted was delivered
Qt::MouseButtons g_droppedButtons; // buttons whose press was dropped: their release goes too
// The keys typed after such a dropped click were aimed where the click was (the box clicked), not
// at the next screen: they go too, through the wait and after it, until the user clicks again or
// stops typing for kQuietAfterDroppedClickMs once the wait has ended (a person types after a click,
// not before the screen moves on, and may go on typing after it has). Keys typed through a wait
// with no click go on to the next screen as usual.
quint64 g_clickDroppedAt = 0;   // when the last dropped click was made (0: none, or clicked again since)
quint64 g_keysDroppedUntil = 0; // the end of the wait it was aimed before
quint64 g_lastKeyDroppedAt = 0; // the last key dropped with it

bool OwnClockStamps()
{
    static const bool own = QGuiApplication::platformName() == QLatin1String("offscreen");
    return own;
}

// The window system stamps each input event with its own clock. An event handled at once shows
// the difference of the two clocks; an event that waited in the queue shows more. The smallest
// difference seen is the clocks' difference (a jump of a minute or more is taken for the window
// system's clock starting over).
void LearnInputClock(quint64 timestamp)
{
    if (timestamp == 0 || OwnClockStamps())
        return;
    const qint64 diff = qint64(InputClockNow()) - qint64(timestamp);
    if (!g_offsetKnown || diff < g_inputOffset || diff - g_inputOffset > 60000) {
        g_inputOffset = diff;
        g_offsetKnown = true;
    }
}

// The widget that last received the focus, and why (the focus events come before the application's
// focus-change notice).
const QWidget* g_focusInWidget = nullptr;
Qt::FocusReason g_focusInReason = Qt::OtherFocusReason;

// An input event's time stamp (a key's, a click's) on the input clock; 0 when it cannot be told.
quint64 OnInputClock(quint64 timestamp)
{
    if (timestamp == 0)
        return 0;
    if (OwnClockStamps())
        return timestamp;
    if (!g_offsetKnown)
        return 0;
    const qint64 at = qint64(timestamp) + g_inputOffset;
    return at > 0 ? quint64(at) : 0;
}

// Whether a press (or the second press of a double click) was aimed at what the screen showed
// before the last wait ended: made before that end, or the second half of a double click whose
// first press came before it (the double click on Save that saved).
bool AimedBeforeLastWait(const QMouseEvent* press)
{
    if (g_waitEndedAt == 0)
        return false;
    if (press->type() == QEvent::MouseButtonDblClick && g_lastPressSeenAt != 0 && g_lastPressSeenAt < g_waitEndedAt)
        return true;
    const quint64 at = OnInputClock(press->timestamp());
    return at != 0 && at < g_waitEndedAt;
}

// Whether a press decided now is dropped: typed before the last box came up, or, for a message
// box not yet read, part of a run that began before a person could have read it.
bool DecidePress(quint64 at)
{
    BoxGate& g = g_gate;
    if (g_lastBoxAt == 0)
        return false;
    if (at <= g_lastBoxAt)
        return true;
    if (!g.gated || (g.readAt != 0 && at >= g.readAt))
        return false;
    // A run begun before the box could be read goes whole, however long it goes on (Enter pressed
    // again and again from before the box came up): the first key after a pause is meant for it.
    if (g_run.from <= g_lastBoxAt + quint64(kBoxReadMs))
        return true;
    // Read: this key acts, and every key after it.
    if (g_modalDepth > 0 && g.readAt == 0)
        g.readAt = at;
    return false;
}

// Notes a click dropped because it was aimed at the screen before the last wait ended. The second
// half of a double click belongs to the click that began the wait (Save double-clicked), and
// keys after it are meant for the next screen.
void NoteDroppedClick(const QMouseEvent* press)
{
    if (press->type() == QEvent::MouseButtonDblClick)
        return;
    const quint64 at = OnInputClock(press->timestamp());
    if (at == 0 || at >= g_waitEndedAt)
        return;
    g_clickDroppedAt = at;
    g_keysDroppedUntil = g_waitEndedAt;
    g_lastKeyDroppedAt = 0;
}

// Whether a key typed at this moment goes with the last dropped click: typed after it, and before
// the user paused (from the end of the wait, and from the last key dropped with it).
bool TypedAfterDroppedClick(quint64 at)
{
    if (g_clickDroppedAt == 0 || at < g_clickDroppedAt)
        return false;
    const quint64 quietFrom = std::max(g_keysDroppedUntil, g_lastKeyDroppedAt);
    return at < quietFrom + quint64(kQuietAfterDroppedClickMs);
}

// When each window that takes keys can have been seen (kWindowSeenMs): from its coming up (shown,
// then first drawn on the screen) on. Kept on the window itself, so that it goes with it.
constexpr const char* kSeenFrom = "_ui_seenFrom";
std::vector<QPointer<QWidget>> g_awaitingExposure; // windows shown and not yet drawn on the screen

// A window of its own or a screen of the main window's area: where keys land. Lists that drop down,
// menus and tips are part of what opened them.
bool TakesKeysAsWindow(const QWidget* w)
{
    if (qobject_cast<const QMdiSubWindow*>(w))
        return true;
    if (!w->isWindow())
        return false;
    const Qt::WindowType type = w->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop;
}

void NoteWindowCameUp(QWidget* window)
{
    window->setProperty(kSeenFrom, QVariant::fromValue(InputClockNow() + quint64(kWindowSeenMs)));
}

void NoteWindowShown(QWidget* window)
{
    NoteWindowCameUp(window);
    if (window->isWindow()) {
        std::erase_if(g_awaitingExposure, [window](const QPointer<QWidget>& w) { return !w || w == window; });
        g_awaitingExposure.emplace_back(window);
    }
}

// The window system draws a window some time after it was shown: it can be seen from then on.
void NoteWindowExposed(const QWindow* handle)
{
    for (auto it = g_awaitingExposure.begin(); it != g_awaitingExposure.end(); ++it) {
        if (*it && (*it)->windowHandle() == handle) {
            NoteWindowCameUp(*it);
            g_awaitingExposure.erase(it);
            return;
        }
    }
}

// The widget a key handed to a receiver goes to. The window system hands a key to a window first
// (the decision made there holds for the same key at the widget), and the window passes it on as
// Qt does: to the widget holding the keyboard, a list that dropped down, else its own cursor.
const QWidget* KeyReceiverWidget(const QObject* receiver)
{
    if (receiver->isWidgetType())
        return static_cast<const QWidget*>(receiver);
    if (!receiver->isWindowType())
        return nullptr;
    if (const QWidget* grabber = QWidget::keyboardGrabber())
        return grabber;
    if (const QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    for (const QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() == receiver)
            return top->focusWidget() ? top->focusWidget() : top;
    return nullptr;
}

// The window a key that arrives at the receiver lands in: the screen of the main window's area that
// holds the widget it goes to, else that widget's window.
const QWidget* KeyWindow(const QObject* receiver)
{
    const QWidget* widget = KeyReceiverWidget(receiver);
    if (!widget)
        return nullptr;
    for (const QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (qobject_cast<const QMdiSubWindow*>(w))
            return w;
    return widget->window();
}

// Whether a key of a run begun at runFrom belongs to what the screen showed before the window it
// lands in could be seen: the run began before then (the key itself may come long after).
bool TypedBeforeWindowSeen(const QObject* receiver, quint64 runFrom)
{
    const QWidget* window = KeyWindow(receiver);
    if (!window)
        return false;
    const quint64 seen = window->property(kSeenFrom).toULongLong();
    return seen != 0 && runFrom < seen;
}

// A key that writes the name in a name box: a character, Backspace, Delete, or a move along the
// name (Left, Right, Home, End, with or without Shift). Enter, Esc, Tab, Up and Down and what
// Ctrl or Alt makes act on the dialog instead.
bool WritesName(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return !text.isEmpty() && text.at(0).isPrint();
    }
}

// Whether the file dialog's name box is up: the dialog is the active window and the box has the
// cursor, so that what is typed there is the name the dialog takes (a box that does not know it
// has the cursor has its text written over by the file the dialog selects).
bool NameBoxUp()
{
    const NameTaking& n = g_nameTaking;
    return n.dialog && n.box && n.dialog->isVisible() && QApplication::activeWindow() == n.dialog.data() && n.box->hasFocus();
}

// The name box is up: the keys held for it go in, in the order typed; the others of them (Enter,
// Esc, Tab typed before the dialog could be seen) are dropped, as in any window.
void DeliverHeldKeys()
{
    NameTaking& n = g_nameTaking;
    n.up = true;
    const std::vector<HeldKey> held = std::exchange(n.held, {});
    n.delivering = true;
    for (const HeldKey& k : held) {
        if (!n.box || !WritesName(k.key, k.modifiers, k.text))
            continue;
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent key(type, k.key, k.modifiers, k.text);
            key.setTimestamp(k.stamp);
            QCoreApplication::sendEvent(n.box.data(), &key);
            if (!n.box)
                break;
        }
    }
    n.delivering = false;
}

// Holds a key typed for a file dialog's name box that comes before the box is up (at the window
// behind, which a modal dialog would let drop, or at the dialog before it has the keyboard), and
// the release of a key held. True when the key was held (or its release goes with it).
bool HoldForNameBox(const QKeyEvent* key)
{
    NameTaking& n = g_nameTaking;
    if (!n.dialog)
        return false;
    if (key->type() == QEvent::KeyRelease) {
        const auto it = std::find(n.heldPresses.begin(), n.heldPresses.end(), key->key());
        if (it == n.heldPresses.end())
            return false;
        n.heldPresses.erase(it);
        return true;
    }
    if (n.up)
        return false;
    const quint64 at = OnInputClock(key->timestamp());
    if (at == 0 || at <= n.openedAfter || key->isAutoRepeat())
        return false;
    if (NameBoxUp()) {
        DeliverHeldKeys(); // then this key, as usual
        return false;
    }
    if (key->type() == QEvent::KeyPress) {
        n.held.push_back(HeldKey{key->key(), key->modifiers(), key->text(), key->timestamp()});
        n.heldPresses.push_back(key->key());
    }
    return true;
}

// Whether a key that lands in a file dialog's name box once it is up is the dialog's, typed after
// what opened it, writing the name: it goes in even where its run began before the dialog could be
// seen (the rest of the name typed at once).
bool TakenByNameBox(const QObject* receiver, const QKeyEvent* key, quint64 at)
{
    const NameTaking& n = g_nameTaking;
    return n.dialog && n.up && n.box && at > n.openedAfter && !key->isAutoRepeat() && KeyReceiverWidget(receiver) == n.box.data()
           && WritesName(key->key(), key->modifiers(), key->text());
}

bool DropKey(const QObject* receiver, const QKeyEvent* key)
{
    const quint64 at = OnInputClock(key->timestamp());
    if (at == 0)
        return false;
    BoxGate& g = g_gate;
    if (key->type() == QEvent::KeyRelease) {
        const auto it = std::find(g.droppedPresses.begin(), g.droppedPresses.end(), key->key());
        if (it != g.droppedPresses.end()) {
            g.droppedPresses.erase(it);
            return true;
        }
        return TypedBeforeLastBox(key->timestamp());
    }
    if (key->key() == g.decidedKey && at == g.decidedAt)
        return g.decidedDrop;
    if (key->isAutoRepeat() && key->type() == QEvent::KeyPress && key->key() == g.decidedKey)
        return g.decidedDrop;
    const bool afterClick = TypedAfterDroppedClick(at);
    if (afterClick)
        g_lastKeyDroppedAt = std::max(g_lastKeyDroppedAt, at);
    const quint64 readBefore = g.readAt;
    bool drop = DecidePress(at) || afterClick;
    if (TypedBeforeWindowSeen(receiver, g_run.from) && !TakenByNameBox(receiver, key, at)) {
        drop = true;
        g.readAt = readBefore; // a key dropped answers no box
    }
    g.decidedKey = key->key();
    g.decidedAt = at;
    g.decidedDrop = drop;
    if (drop && key->type() == QEvent::KeyPress
        && std::find(g.droppedPresses.begin(), g.droppedPresses.end(), key->key()) == g.droppedPresses.end())
        g.droppedPresses.push_back(key->key());
    return drop;
}

// A key of the window system reaches only the window in front: one that arrives at a screen of the
// main window's area behind the active one (the instructions beside the print screen, where the
// cursor was left) is handed to the control with the cursor in the active screen instead, and the
// cursor goes there. True when it was handed on.
bool ToWindowInFront(QObject* receiver, QKeyEvent* key)
{
    if (!receiver->isWidgetType())
        return false;
    QMdiSubWindow* sub = nullptr;
    for (QWidget* w = static_cast<QWidget*>(receiver); w && !sub; w = w->isWindow() ? nullptr : w->parentWidget())
        sub = qobject_cast<QMdiSubWindow*>(w);
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    QMdiSubWindow* front = area ? area->activeSubWindow() : nullptr;
    if (!front || front == sub || !front->widget())
        return false;
    QWidget* target = front->widget()->focusWidget();
    if (!target || !target->isVisible() || !target->isEnabled())
        target = front->widget();
    if (QApplication::focusWidget() != target)
        target->setFocus(Qt::OtherFocusReason);
    QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                   key->nativeModifiers(), key->text(), key->isAutoRepeat(), quint16(key->count()), key->device());
    copy.setTimestamp(key->timestamp());
    QCoreApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : target, &copy);
    return true;
}

// Whether a window stands in front of the widget where it shows: a screen of the main window's
// area above the widget's own, or a window that shows beside the screens without taking the
// activation (descriptions to read). Keys typed while the program was busy never go into a box the
// user cannot see: the box the cursor came to may lie under such a window (the next record's first
// box under the descriptions of a code picked before the save).
bool UnderWindowInFront(const QWidget* widget)
{
    if (!widget || !widget->isVisible())
        return false;
    const QRect rect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    auto covers = [&rect](const QWidget* w) {
        return w->isVisible() && !w->isMinimized() && QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).intersects(rect);
    };
    QMdiSubWindow* own = nullptr;
    for (const QWidget* w = widget; w && !own; w = w->isWindow() ? nullptr : w->parentWidget())
        own = qobject_cast<QMdiSubWindow*>(const_cast<QWidget*>(w));
    if (own && own->mdiArea()) {
        const QList<QMdiSubWindow*> order = own->mdiArea()->subWindowList(QMdiArea::StackingOrder);
        for (qsizetype i = order.indexOf(own) + 1; i > 0 && i < order.size(); ++i)
            if (covers(order[i]))
                return true;
    }
    for (const QWidget* top : QApplication::topLevelWidgets())
        if (top != widget->window() && top->testAttribute(Qt::WA_ShowWithoutActivating) && !(top->windowFlags() & Qt::ToolTip)
            && covers(top))
            return true;
    return false;
}

// Whether a key was typed while the program was busy with the last wait (InputWait), handed over as
// it ended or after.
bool TypedDuringLastWait(const QKeyEvent* key)
{
    if (g_waitEndedAt == 0)
        return false;
    const quint64 at = OnInputClock(key->timestamp());
    return at != 0 && at < g_waitEndedAt;
}

// Sees every event before its receiver does: which focus arrived by a mouse press, and when the
// press itself arrives at its widget (after Qt moved the focus for it).
class PressWatch : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (g_nameTaking.delivering) // the keys held for a name box, going in
                break;
            if (event->type() != QEvent::KeyRelease)
                if (const quint64 at = OnInputClock(key->timestamp()))
                    NoteKeyOfRun(at);
            if (HoldForNameBox(key)) {
                event->accept();
                return true;
            }
            const bool unseen = TypedDuringLastWait(key) && watched->isWidgetType() && UnderWindowInFront(static_cast<QWidget*>(watched));
            if (!unseen && !DropKey(watched, key)) {
                if (event->type() == QEvent::KeyPress)
                    g_lastTakenAt = std::max(g_lastTakenAt, OnInputClock(key->timestamp()));
                LearnInputClock(key->timestamp());
                if (event->spontaneous() && event->type() != QEvent::ShortcutOverride && ToWindowInFront(watched, key))
                    return true;
                break;
            }
            // A shortcut taken over does not fire, and the key that follows is dropped here too.
            event->accept();
            return true;
        }
        case QEvent::MouseButtonRelease: {
            const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
            if (g_droppedButtons & button) { // the release of a dropped press
                g_droppedButtons &= ~button;
                return true;
            }
            if (g_replaying) // a click made while the program was busy
                return true;
            break;
        }
        case QEvent::MouseMove:
            LearnInputClock(static_cast<QInputEvent*>(event)->timestamp());
            break;
        case QEvent::Show:
            if (watched->isWidgetType() && TakesKeysAsWindow(static_cast<QWidget*>(watched)))
                NoteWindowShown(static_cast<QWidget*>(watched));
            break;
        case QEvent::Expose:
            if (!g_awaitingExposure.empty())
                if (auto* handle = qobject_cast<QWindow*>(watched); handle && handle->isExposed())
                    NoteWindowExposed(handle);
            break;
        case QEvent::FocusIn:
            if (watched->isWidgetType()) {
                g_focusInWidget = static_cast<const QWidget*>(watched);
                g_focusInReason = static_cast<const QFocusEvent*>(event)->reason();
            }
            // A file dialog's name box getting the cursor: once it has it, the keys held for it go in.
            if (g_nameTaking.box && watched == g_nameTaking.box.data() && !g_nameTaking.up)
                QTimer::singleShot(0, g_nameTaking.box.data(), [] {
                    if (!g_nameTaking.up && NameBoxUp())
                        DeliverHeldKeys();
                });
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* press = static_cast<QMouseEvent*>(event);
            // Seen first where the window system hands it to the window, then at its widget: the
            // same decision both times.
            if (g_replaying || AimedBeforeLastWait(press)) {
                NoteDroppedClick(press);
                g_droppedButtons |= press->button();
                return true;
            }
            LearnInputClock(press->timestamp());
            g_lastTakenAt = std::max(g_lastTakenAt, OnInputClock(press->timestamp()));
            // Clicked again: the keys from now on are aimed where this click went.
            g_clickDroppedAt = 0;
            if (watched->isWidgetType()) {
                g_boxBeforePress = g_pressMove.pending && g_boxesShown != g_pressMove.boxesAtStart;
                g_pressMove = PressMove{};
                g_lastPressSeenAt = InputClockNow();
            }
            break;
        }
        default:
            break;
        }
        return false;
    }
};

// The style of every window, which marks the control with the cursor whatever moved it there: the
// style would draw the mark on buttons, option buttons and check boxes only after the window
// system's own Tab key, while the program moves the cursor itself (its tab order, a leave step,
// a click).
class FocusMarkStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        QProxyStyle::drawPrimitive(element, Marked(option), painter, widget);
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        QProxyStyle::drawControl(element, Marked(option), painter, widget);
        // A list marks the cursor on its current entry only: an empty list, or one without a
        // current entry, shows it by its frame.
        if (element == CE_ShapedFrame && option && (option->state & State_HasFocus) && qobject_cast<const QAbstractItemView*>(widget)) {
            painter->save();
            painter->setPen(QPen(option->palette.color(QPalette::Highlight), 2));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(QRectF(option->rect).adjusted(1, 1, -1, -1));
            painter->restore();
        }
    }
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        QProxyStyle::drawComplexControl(control, static_cast<const QStyleOptionComplex*>(Marked(option)), painter, widget);
    }

private:
    // The option a widget paints with is its own, made for this paint only.
    static const QStyleOption* Marked(const QStyleOption* option)
    {
        if (option && (option->state & State_HasFocus))
            const_cast<QStyleOption*>(option)->state |= State_KeyboardFocusChange;
        return option;
    }
};

} // namespace

quint64 InputClockNow() { return g_manualClock ? g_manualNow : quint64(InputClock().elapsed()) + 1 + g_clockAhead; }
bool ManualClock() { return g_manualClock; }

void NoteMessageBoxShown(bool gated)
{
    EnsureFocusTracking();
    g_lastBoxAt = InputClockNow();
    g_gate.gated = gated;
    g_gate.readAt = 0;
}

void NoteMessageBoxOnScreen() { g_lastBoxAt = InputClockNow(); }

void TakeNameTypedAtOnce(QWidget* dialog, QLineEdit* nameBox)
{
    EnsureFocusTracking();
    g_nameTaking = NameTaking{};
    if (!dialog || !nameBox)
        return;
    g_nameTaking.dialog = dialog;
    g_nameTaking.box = nameBox;
    // What opened the dialog: the last key or click taken (a clock of its own may run ahead in tests).
    g_nameTaking.openedAfter = std::min(g_lastTakenAt, InputClockNow());
}

void NoteMessageBoxClosed()
{
    if (g_gate.readAt == 0)
        g_gate.readAt = InputClockNow();
}

bool TypedBeforeLastBox(quint64 timestamp)
{
    if (timestamp == 0 || g_lastBoxAt == 0)
        return false;
    if (OwnClockStamps())
        return timestamp <= g_lastBoxAt;
    if (!g_offsetKnown)
        return false;
    return qint64(timestamp) + g_inputOffset <= qint64(g_lastBoxAt);
}

InputHold::InputHold() { g_holds.push_back(g_modalDepth); }
InputHold::~InputHold() { g_holds.pop_back(); }

void BeginInputWait()
{
    g_holds.push_back(g_modalDepth);
    ++g_waits;
}

void EndInputWait(bool replay)
{
    g_holds.pop_back();
    if (--g_waits > 0 || !replay)
        return;
    // Clicks the window system hands over from now on are judged by the moment they were made.
    g_waitEndedAt = InputClockNow();
    if (g_replaying || HoldsUserInput())
        return;
    // What the window system kept meanwhile, delivered now: keys where the cursor is, clicks dropped.
    g_replaying = true;
    {
        EventLoopScope loop;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    g_replaying = false;
    FlushUnloaded();
}

bool HoldsUserInput()
{
    if (!g_holds.empty() && g_holds.back() == g_modalDepth)
        return true;
    return g_pressMove.pending && g_pressMove.modalDepth == g_modalDepth;
}

BoxScope::BoxScope()
{
    ++g_boxesShown;
    ++g_modalDepth;
}
BoxScope::~BoxScope() { --g_modalDepth; }

bool BoxShownBeforePress() { return g_boxBeforePress; }

void EnsureFocusTracking()
{
    static bool connected = false;
    if (connected || !qApp)
        return;
    connected = true;
    qApp->installEventFilter(new PressWatch(qApp));
    KeepWindowsOnScreen();
    KeepKeyboardWithFrontWindow();
    if (qobject_cast<QApplication*>(qApp))
        QApplication::setStyle(new FocusMarkStyle(QApplication::style()->name()));
    // The program waits for the user where the move of the cursor began: the press has come, or
    // will not come (a move that Qt made for a press it then dropped). A box shown meanwhile waits
    // inside the move, and the press may still come after it.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(qApp->thread()))
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, qApp, [] {
            if (g_pressMove.modalDepth == g_modalDepth)
                g_pressMove = PressMove{};
        });
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget* old, QWidget* now) {
        if (!now)
            return;
        ScrollIntoMainWindowArea(old, now);
        if (now == g_focusInWidget && g_focusInReason == Qt::MouseFocusReason)
            g_pressMove = PressMove{true, g_boxesShown, g_modalDepth};
        Control* c = ControlOf(now);
        if (!c || !c->ParentForm())
            return;
        detail::KitAccess::FocusChangedTo(*c->ParentForm(), c);
    });
}

} // namespace detail

void SetManualClock(bool manual)
{
    if (manual == detail::g_manualClock)
        return;
    if (manual) {
        detail::g_manualNow = detail::InputClockNow();
    } else {
        // Real time goes on from where the hand-run clock stopped: a box noted then stays in the past.
        const quint64 real = quint64(detail::InputClock().elapsed()) + 1;
        detail::g_clockAhead = detail::g_manualNow > real ? detail::g_manualNow - real : 0;
    }
    detail::g_manualClock = manual;
}

void AdvanceClock(int milliseconds)
{
    if (detail::g_manualClock)
        detail::g_manualNow += quint64(std::max(0, milliseconds));
}

namespace detail {

void UserFocus(Control* control)
{
    if (control && control->ParentForm())
        detail::KitAccess::FocusChangedTo(*control->ParentForm(), control);
}

void Bury(std::unique_ptr<Form> form)
{
    Graveyard().push_back(std::move(form));
    if (g_depth == 0)
        ScheduleFlush();
}

void FlushUnloaded()
{
    if (g_depth != 0)
        return;
    auto dead = std::move(Graveyard());
    Graveyard().clear();
    dead.clear();
}

int ShiftState(const QKeyEvent* e)
{
    int s = 0;
    const auto m = e->modifiers();
    if (m & Qt::ShiftModifier) s |= vbShiftMask;
    if (m & Qt::ControlModifier) s |= vbCtrlMask;
    if (m & Qt::AltModifier) s |= vbAltMask;
    return s;
}

int VbKeyCode(const QKeyEvent* e)
{
    const int k = e->key();
    if (e->modifiers() & Qt::KeypadModifier) {
        if (k >= Qt::Key_0 && k <= Qt::Key_9) return vbKeyNumpad0 + (k - Qt::Key_0);
        switch (k) {
        case Qt::Key_Asterisk: return vbKeyMultiply;
        case Qt::Key_Plus: return vbKeyAdd;
        case Qt::Key_Minus: return vbKeySubtract;
        case Qt::Key_Period: return vbKeyDecimal;
        case Qt::Key_Slash: return vbKeyDivide;
        default: break;
        }
    }
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return k;
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return vbKeyF1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return vbKeyBack;
    case Qt::Key_Tab: case Qt::Key_Backtab: return vbKeyTab;
    case Qt::Key_Return: case Qt::Key_Enter: return vbKeyReturn;
    case Qt::Key_Shift: return vbKeyShift;
    case Qt::Key_Control: return vbKeyControl;
    case Qt::Key_Alt: return vbKeyMenu;
    case Qt::Key_Pause: return vbKeyPause;
    case Qt::Key_CapsLock: return vbKeyCapital;
    case Qt::Key_Escape: return vbKeyEscape;
    case Qt::Key_Space: return vbKeySpace;
    case Qt::Key_PageUp: return vbKeyPageUp;
    case Qt::Key_PageDown: return vbKeyPageDown;
    case Qt::Key_End: return vbKeyEnd;
    case Qt::Key_Home: return vbKeyHome;
    case Qt::Key_Left: return vbKeyLeft;
    case Qt::Key_Up: return vbKeyUp;
    case Qt::Key_Right: return vbKeyRight;
    case Qt::Key_Down: return vbKeyDown;
    case Qt::Key_Insert: return vbKeyInsert;
    case Qt::Key_Delete: return vbKeyDelete;
    case Qt::Key_ParenRight: return 48;
    case Qt::Key_Exclam: return 49;
    case Qt::Key_At: return 50;
    case Qt::Key_NumberSign: return 51;
    case Qt::Key_Dollar: return 52;
    case Qt::Key_Percent: return 53;
    case Qt::Key_AsciiCircum: return 54;
    case Qt::Key_Ampersand: return 55;
    case Qt::Key_Asterisk: return 56;
    case Qt::Key_ParenLeft: return 57;
    case Qt::Key_Semicolon: case Qt::Key_Colon: return 186;
    case Qt::Key_Equal: case Qt::Key_Plus: return 187;
    case Qt::Key_Comma: case Qt::Key_Less: return 188;
    case Qt::Key_Minus: case Qt::Key_Underscore: return 189;
    case Qt::Key_Period: case Qt::Key_Greater: return 190;
    case Qt::Key_Slash: case Qt::Key_Question: return 191;
    case Qt::Key_QuoteLeft: case Qt::Key_AsciiTilde: return 192;
    case Qt::Key_BracketLeft: case Qt::Key_BraceLeft: return 219;
    case Qt::Key_Backslash: case Qt::Key_Bar: return 220;
    case Qt::Key_BracketRight: case Qt::Key_BraceRight: return 221;
    case Qt::Key_Apostrophe: case Qt::Key_QuoteDbl: return 222;
    default: return 0;
    }
}

int QtKeyFor(int code)
{
    if ((code >= 48 && code <= 57) || (code >= 65 && code <= 90)) return code;
    if (code >= vbKeyF1 && code <= vbKeyF12) return Qt::Key_F1 + (code - vbKeyF1);
    if (code >= vbKeyNumpad0 && code <= vbKeyNumpad9) return Qt::Key_0 + (code - vbKeyNumpad0);
    switch (code) {
    case vbKeyBack: return Qt::Key_Backspace;
    case vbKeyTab: return Qt::Key_Tab;
    case vbKeyReturn: return Qt::Key_Return;
    case vbKeyShift: return Qt::Key_Shift;
    case vbKeyControl: return Qt::Key_Control;
    case vbKeyMenu: return Qt::Key_Alt;
    case vbKeyEscape: return Qt::Key_Escape;
    case vbKeySpace: return Qt::Key_Space;
    case vbKeyPageUp: return Qt::Key_PageUp;
    case vbKeyPageDown: return Qt::Key_PageDown;
    case vbKeyEnd: return Qt::Key_End;
    case vbKeyHome: return Qt::Key_Home;
    case vbKeyLeft: return Qt::Key_Left;
    case vbKeyUp: return Qt::Key_Up;
    case vbKeyRight: return Qt::Key_Right;
    case vbKeyDown: return Qt::Key_Down;
    case vbKeyInsert: return Qt::Key_Insert;
    case vbKeyDelete: return Qt::Key_Delete;
    case 186: return Qt::Key_Semicolon;
    case 187: return Qt::Key_Equal;
    case 188: return Qt::Key_Comma;
    case 189: return Qt::Key_Minus;
    case 190: return Qt::Key_Period;
    case 191: return Qt::Key_Slash;
    default: return 0;
    }
}

int CharCodeOf(const QKeyEvent* e)
{
    const int k = e->key();
    switch (k) {
    case Qt::Key_Backspace: return kCharBack;
    case Qt::Key_Return: case Qt::Key_Enter: return kCharEnter;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 0;
    default: break;
    }
    const auto m = e->modifiers();
    if ((m & Qt::ControlModifier) && !(m & Qt::AltModifier)) {
        if (k >= Qt::Key_A && k <= Qt::Key_Z)
            return k - Qt::Key_A + 1;
        return 0;
    }
    if (m & Qt::AltModifier)
        return 0;
    const QString t = e->text();
    if (t.isEmpty())
        return 0;
    const ushort c = t.at(0).unicode();
    if (c < 32 || c == 127)
        return 0;
    return c;
}

} // namespace detail

unsigned UserActionCount() { return detail::UserActions(); }

// Routes a control's widget events to the control.
class ControlFilter : public QObject {
public:
    explicit ControlFilter(Control* control) : control_(control) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            return control_->HandleKeyPress(static_cast<QKeyEvent*>(event));
        case QEvent::KeyRelease:
            return control_->HandleKeyRelease(static_cast<QKeyEvent*>(event));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            if (control_->HandleMouse(event))
                return true;
            break;
        default:
            break;
        }
        return control_->EventFilter(watched, event);
    }

private:
    Control* control_;
};

bool Control::EventFilter(QObject*, QEvent*) { return false; }

Control::Control(Container* parent, const QString& name, QWidget* widget)
    : name_(name), parent_(parent), form_(parent->ParentForm()), widget_(widget)
{
    detail::EnsureFocusTracking();
    filter_ = new ControlFilter(this);
    widget->setObjectName(name);
    form_->AdoptControl(this);
    tabIndex_ = form_->NextTabIndex();
    Watch(widget);
    const QSize hint = widget->sizeHint();
    width_ = PixelsToTwips(std::max(hint.width(), 1));
    height_ = PixelsToTwips(std::max(hint.height(), 1));
    ApplyGeometry();
    widget->setVisible(true);
}

Control::~Control()
{
    form_->ForgetControl(this);
    for (const QObject* o : watched_)
        detail::UnregisterWidget(o);
    if (widget_)
        delete widget_.data();
    delete filter_;
}

void Control::Watch(QWidget* widget)
{
    detail::RegisterWidget(widget, this);
    watched_.push_back(widget);
    widget->installEventFilter(filter_);
    widget->setMouseTracking(true);
}

void Control::Raise(const std::function<void()>& handler)
{
    if (handler)
        detail::Dispatch(handler);
}

void Control::RaiseDirect(const std::function<void()>& handler)
{
    if (handler)
        detail::DispatchDirect(handler);
}

static int Read(int stored, int pixels)
{
    return TwipsToPixels(stored) == pixels ? stored : PixelsToTwips(pixels);
}

int Control::Left() const { return widget_ ? Read(left_, widget_->x()) : left_; }
int Control::Top() const { return widget_ ? Read(top_, widget_->y()) : top_; }
int Control::Width() const { return widget_ ? Read(width_, widget_->width()) : width_; }
int Control::Height() const { return widget_ ? Read(height_, widget_->height()) : height_; }
void Control::SetLeft(int t) { Move(t, Top()); }
void Control::SetTop(int t) { Move(Left(), t); }
void Control::SetWidth(int t) { Move(Left(), Top(), t, Height()); }
void Control::SetHeight(int t) { Move(Left(), Top(), Width(), t); }

void Control::Move(int left, int top, int width, int height)
{
    if (width < 0) width = Width();
    if (height < 0) height = Height();
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    ApplyGeometry();
}

void Control::ApplyGeometry()
{
    if (!widget_)
        return;
    widget_->setGeometry(TwipsToPixels(left_), TwipsToPixels(top_), std::max(0, TwipsToPixels(width_)),
                         std::max(0, TwipsToPixels(height_)));
    if (align_ != vbAlignNone)
        form_->LayoutAligned();
    GeometryApplied();
}

bool Control::Visible() const { return widget_ && !widget_->isHidden(); }
void Control::SetVisible(bool visible)
{
    if (!widget_)
        return;
    widget_->setVisible(visible);
    if (align_ != vbAlignNone)
        form_->LayoutAligned();
}

bool Control::Enabled() const { return widget_ && !widget_->testAttribute(Qt::WA_ForceDisabled); }
void Control::SetEnabled(bool enabled)
{
    if (widget_)
        widget_->setEnabled(enabled);
}

// The colours a screen sets are those of the enabled control; a disabled control (and every
// control inside a disabled or coloured container) keeps the style's disabled colours, so that it
// looks disabled whatever colours its screen gave it.
QColor Control::BackColor() const
{
    return widget_ ? widget_->palette().color(QPalette::Active, widget_->backgroundRole()) : QColor();
}
void Control::SetBackColor(const QColor& color)
{
    if (!widget_)
        return;
    QPalette p = widget_->palette();
    p.setColor(QPalette::Window, color);
    p.setColor(QPalette::Base, color);
    p.setColor(QPalette::Button, color);
    widget_->setPalette(p);
    widget_->setAutoFillBackground(true);
}

QColor Control::ForeColor() const
{
    return widget_ ? widget_->palette().color(QPalette::Active, widget_->foregroundRole()) : QColor();
}
void Control::SetForeColor(const QColor& color)
{
    if (!widget_)
        return;
    QPalette p = widget_->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(group, role, color);
    widget_->setPalette(p);
}

QFont Control::Font() const { return widget_ ? widget_->font() : QFont(); }
void Control::SetFont(const QFont& font)
{
    if (widget_)
        widget_->setFont(font);
}
void Control::SetFontBold(bool bold)
{
    QFont f = Font();
    f.setBold(bold);
    SetFont(f);
}
void Control::SetFontSize(double points)
{
    QFont f = Font();
    f.setPointSizeF(points);
    SetFont(f);
}
void Control::SetFontName(const QString& family)
{
    QFont f = Font();
    f.setFamily(family);
    SetFont(f);
}

QString Control::ToolTipText() const { return widget_ ? widget_->toolTip() : QString(); }
void Control::SetToolTipText(const QString& text)
{
    if (widget_)
        widget_->setToolTip(text);
}

static Qt::CursorShape CursorFor(int pointer)
{
    switch (pointer) {
    case vbCrosshair: return Qt::CrossCursor;
    case vbIbeam: return Qt::IBeamCursor;
    case vbHourglass: return Qt::WaitCursor;
    case vbArrowHourglass: return Qt::BusyCursor;
    case vbArrowQuestion: return Qt::WhatsThisCursor;
    case vbHandPointer: return Qt::PointingHandCursor;
    default: return Qt::ArrowCursor;
    }
}

void Control::SetMousePointer(int pointer)
{
    mousePointer_ = pointer;
    if (!widget_)
        return;
    if (pointer == vbDefault)
        widget_->unsetCursor();
    else
        widget_->setCursor(CursorFor(pointer));
}

bool Control::CanFocusNow() const
{
    if (!widget_ || !CanTakeFocus() || form_->IsUnloaded() || !form_->IsShown())
        return false;
    return detail::VisibleBehindTabPages(widget_, form_->ClientWidget()) && widget_->isEnabled();
}

void Control::SetFocus()
{
    if (!TrySetFocus())
        throw ControlError(5, QStringLiteral("Invalid procedure call or argument"));
}

bool Control::TrySetFocus() noexcept
{
    if (!CanFocusNow())
        return false;
    try {
        form_->RequestFocus(this);
    } catch (...) {
        return false;
    }
    return true;
}

bool Control::HasFocus() const { return form_->ActiveControl() == this; }

void Control::Refresh()
{
    if (widget_)
        widget_->update();
}

void Control::ZOrder(int position)
{
    if (!widget_)
        return;
    if (position == 0)
        widget_->raise();
    else
        widget_->lower();
}

void Control::SetAlign(int align)
{
    align_ = align;
    form_->LayoutAligned();
}

// A key with Alt (Ctrl not held: Ctrl+Alt is AltGr on some keyboards) that carries a character.
static bool IsAltCharacter(const QKeyEvent* e)
{
    const Qt::KeyboardModifiers m = e->modifiers();
    if (!(m & Qt::AltModifier) || (m & Qt::ControlModifier))
        return false;
    const QString t = e->text();
    return !t.isEmpty() && t.at(0).isPrint();
}

bool Control::HandleKeyPress(QKeyEvent* e)
{
    if (bypassKeys_)
        return false;
    const int key = e->key();
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false; // navigation, handled by the form's tab order
    Form* f = form_;
    int code = detail::VbKeyCode(e);
    const int shift = detail::ShiftState(e);
    if (f->KeyPreview() && f->OnKeyDown && code != 0) {
        detail::Dispatch([&] { f->OnKeyDown(code, shift); });
        if (code == 0)
            return true;
    }
    if (OnKeyDown && code != 0) {
        detail::Dispatch([&] { OnKeyDown(code, shift); });
        if (code == 0)
            return true;
    }
    if (key == Qt::Key_A && (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) == Qt::ControlModifier
        && SelectAllByKey())
        return true;
    const bool isReturn = key == Qt::Key_Return || key == Qt::Key_Enter;
    if ((isReturn && !WantsReturn()) || key == Qt::Key_Escape) {
        if (!(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && f->PressDefaultOrCancel(isReturn, this))
            return true;
    }
    const int original = detail::CharCodeOf(e);
    // Alt with a letter or digit is an access key: where no enabled button or menu took it (its
    // button greyed), it does nothing, and above all types no character into the box.
    if (original == 0 && IsAltCharacter(e))
        return true;
    if (original == 0)
        return HandleChar(0, false, e);
    int ch = original;
    if (f->KeyPreview() && f->OnKeyPress) {
        detail::Dispatch([&] { f->OnKeyPress(ch); });
        if (ch == 0)
            return true;
    }
    if (OnKeyPress) {
        detail::Dispatch([&] { OnKeyPress(ch); });
        if (ch == 0)
            return true;
    }
    if (form_->IsUnloaded())
        return true;
    return HandleChar(ch, ch != original, e);
}

bool Control::HandleKeyRelease(QKeyEvent* e)
{
    if (bypassKeys_)
        return false;
    int code = detail::VbKeyCode(e);
    const int shift = detail::ShiftState(e);
    if (code == 0)
        return false;
    if (form_->KeyPreview() && form_->OnKeyUp) {
        detail::Dispatch([&] { form_->OnKeyUp(code, shift); });
        if (code == 0)
            return true;
    }
    if (OnKeyUp) {
        detail::Dispatch([&] { OnKeyUp(code, shift); });
        if (code == 0)
            return true;
    }
    return false;
}

bool Control::HandleChar(int keyAscii, bool replaced, QKeyEvent* event)
{
    if (!replaced)
        return false;
    // Deliver the replacement character to the widget as if typed.
    QWidget* target = FocusWidget();
    if (!target)
        return true;
    int qtKey = 0;
    QString text;
    if (keyAscii == kCharBack) {
        qtKey = Qt::Key_Backspace;
    } else if (keyAscii == kCharEnter) {
        qtKey = Qt::Key_Return;
    } else if (keyAscii >= 32) {
        text = QString(QChar(keyAscii));
        qtKey = text.toUpper().at(0).unicode();
    } else {
        return true;
    }
    QKeyEvent replacement(QEvent::KeyPress, qtKey, event->modifiers() & Qt::ShiftModifier, text);
    bypassKeys_ = true;
    QCoreApplication::sendEvent(target, &replacement);
    bypassKeys_ = false;
    return true;
}

bool Control::HandleMouse(QEvent* event)
{
    auto* me = static_cast<QMouseEvent*>(event);
    if (!widget_)
        return false;
    QPointF global = me->globalPosition();
    QPoint local = widget_->mapFromGlobal(global.toPoint());
    int button = 0;
    const Qt::MouseButtons buttons = event->type() == QEvent::MouseMove ? me->buttons() : Qt::MouseButtons(me->button());
    if (buttons & Qt::LeftButton) button |= 1;
    if (buttons & Qt::RightButton) button |= 2;
    if (buttons & Qt::MiddleButton) button |= 4;
    int shift = 0;
    if (me->modifiers() & Qt::ShiftModifier) shift |= vbShiftMask;
    if (me->modifiers() & Qt::ControlModifier) shift |= vbCtrlMask;
    if (me->modifiers() & Qt::AltModifier) shift |= vbAltMask;
    const int x = PixelsToTwips(local.x()), y = PixelsToTwips(local.y());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (OnMouseDown) detail::Dispatch([&] { OnMouseDown(button, shift, x, y); });
        // Labels, frames and pictures keep their clicks from the form beneath them.
        return PressFilter() || !CanTakeFocus();
    case QEvent::MouseButtonRelease:
        if (OnMouseUp) detail::Dispatch([&] { OnMouseUp(button, shift, x, y); });
        if (ClickFromMouse() && me->button() == Qt::LeftButton && widget_ && widget_->rect().contains(local))
            Raise(OnClick);
        return !CanTakeFocus();
    case QEvent::MouseButtonDblClick:
        Raise(OnDblClick);
        return !CanTakeFocus();
    case QEvent::MouseMove:
        if (OnMouseMove) detail::Dispatch([&] { OnMouseMove(button, shift, x, y); });
        return false;
    default:
        return false;
    }
}

} // namespace ui
