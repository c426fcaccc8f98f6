#include "support/Drivers.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Control.h"
#include "platform/ui/Events.h"
#include "platform/ui/Form.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Internal.h"
#include "platform/ui/InputWait.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Menu.h"
#include "platform/ui/TextBox.h"
#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <QtTest/QTest>
#include <deque>
#include <QThread>
#include <memory>
#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QTableView>
#include <QTableWidget>

namespace testing_support {

namespace {

bool Reachable(ui::Control* c, const char* what)
{
    if (!c || !c->Widget()) {
        ADD_FAILURE() << what << ": no control";
        return false;
    }
    if (!c->Widget()->isVisibleTo(KitAccess::ClientWidget(*c->ParentForm()))) {
        ADD_FAILURE() << what << ": " << c->Name().toStdString() << " is hidden";
        return false;
    }
    return true;
}

void SendKey(QWidget* target, int qtKey, Qt::KeyboardModifiers mods, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, mods, text);
    QCoreApplication::sendEvent(target, &release);
}

Qt::KeyboardModifiers ModsFor(int shift)
{
    Qt::KeyboardModifiers m;
    if (shift & ui::vbShiftMask) m |= Qt::ShiftModifier;
    if (shift & ui::vbCtrlMask) m |= Qt::ControlModifier;
    if (shift & ui::vbAltMask) m |= Qt::AltModifier;
    return m;
}

// Where a click lands: check boxes and option buttons react on their box and caption only.
QPoint ClickPoint(QWidget* w)
{
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
        return QPoint(std::min(6, w->width() / 2), w->height() / 2);
    return w->rect().center();
}

QWidget* MouseTarget(ui::Control* c)
{
    if (auto* view = qobject_cast<QAbstractScrollArea*>(c->Widget()))
        return view->viewport();
    return c->Widget();
}

} // namespace

void StampMouseNow()
{
    // QTest moves its clock on by each event's delay and a double-click interval after a click, so
    // that clicks in a row never make a double click; it never runs back.
    const quint64 now = ui::detail::InputClockNow();
    if (quint64(QTest::lastMouseTimestamp) < now)
        QTest::lastMouseTimestamp = int(now);
}

namespace {

// A left click as the window system delivers it. A click on a window behind brings that window
// forward first, and the press and the release wait in the window system's queue until the program
// takes the user's input again. The press comes first, and Qt moves the cursor for it before the
// widget sees it (the control left runs its leave steps, the pressed control's screen comes
// forward); the release follows at the first moment the program takes input again, which may be
// inside those steps when they let input through.
void UserClick(QWidget* target, const QPoint& at)
{
    QPointer<QWidget> w = target;
    bool pressed = false;
    bool released = false;
    auto press = [&] {
        pressed = true;
        StampMouseNow();
        if (w)
            QTest::mousePress(w.data(), Qt::LeftButton, Qt::NoModifier, at);
    };
    auto release = [&] {
        if (released || !pressed)
            return;
        released = true;
        if (w)
            QTest::mouseRelease(w.data(), Qt::LeftButton, Qt::NoModifier, at);
    };
    QTimer relay;
    relay.setInterval(0);
    QObject::connect(&relay, &QTimer::timeout, [&] {
        if (ui::detail::HoldsUserInput())
            return;
        if (!pressed)
            press();
        else
            release();
    });
    relay.start();
    if (!w->isActiveWindow()) {
        w->activateWindow();
        Settle();
    }
    if (!pressed)
        press();
    relay.stop();
    release();
}


// The keys typed ahead, waiting in the "window system's" queue.
struct TypedKey {
    QChar c;
    quint64 typedAt;
};
std::deque<TypedKey>& TypedAhead()
{
    static std::deque<TypedKey> keys;
    return keys;
}
// Delivers the next waiting key to the widget that has the focus now (a key without one is lost,
// as the window system drops it). Returns false when none could go now.
bool DeliverTypedAhead()
{
    if (TypedAhead().empty() || ui::detail::HoldsUserInput())
        return false;
    const TypedKey k = TypedAhead().front();
    TypedAhead().pop_front();
    // On a clock run by hand, a key arrives the moment it is typed.
    if (ui::detail::ManualClock() && k.typedAt > ui::detail::InputClockNow())
        ui::AdvanceClock(int(k.typedAt - ui::detail::InputClockNow()));
    if (QWidget* target = QApplication::focusWidget())
        SendCharKey(target, k.c, k.typedAt);
    return true;
}
// Delivers waiting keys whenever the program processes events and takes input.
QTimer& TypedAheadRelay()
{
    static QTimer* relay = [] {
        auto* t = new QTimer(qApp);
        t->setInterval(0);
        QObject::connect(t, &QTimer::timeout, [t] {
            DeliverTypedAhead();
            if (TypedAhead().empty())
                t->stop();
        });
        return t;
    }();
    return *relay;
}

void SendMouse(QWidget* w, QEvent::Type type, const QPoint& at)
{
    const QPointF global = w->mapToGlobal(QPointF(at));
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(at), global, Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

} // namespace

void SendCharKey(QWidget* target, QChar c, quint64 typedAt)
{
    int key = 0;
    Qt::KeyboardModifiers mods;
    QString text(c);
    switch (c.unicode()) {
    case '\b': key = Qt::Key_Backspace; break;
    case '\r':
    case '\n': key = Qt::Key_Return; text = QStringLiteral("\r"); break;
    case '\t': key = Qt::Key_Tab; break;
    case '\x1b': key = Qt::Key_Escape; break;
    case ' ': key = Qt::Key_Space; break;
    default:
        key = c.toUpper().unicode();
        if (c.isLetter() && c.isUpper())
            mods = Qt::ShiftModifier;
        break;
    }
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    press.setTimestamp(typedAt);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    release.setTimestamp(typedAt);
    QCoreApplication::sendEvent(target, &release);
}

void Settle()
{
    ui::DoEvents();
    ui::detail::FlushUnloaded();
    while (DeliverTypedAhead()) {
        ui::DoEvents();
        ui::detail::FlushUnloaded();
    }
}

void TypeAhead(const QString& keys)
{
    // The keys are typed a clock tick after whatever came before (a message answered) and a tick
    // before whatever comes next (the message of the step they run ahead of).
    QThread::msleep(2);
    const quint64 now = ui::detail::InputClockNow();
    QThread::msleep(2);
    for (const QChar c : keys)
        TypedAhead().push_back({c, now});
    TypedAheadRelay().start();
}

void TypeAheadTimed(const QString& keys, int msPerKey, int firstAfterMs)
{
    quint64 at = ui::detail::InputClockNow();
    if (!TypedAhead().empty())
        at = std::max(at, TypedAhead().back().typedAt);
    at += quint64(std::max(0, firstAfterMs));
    for (const QChar c : keys) {
        TypedAhead().push_back({c, at});
        at += quint64(std::max(0, msPerKey));
    }
    TypedAheadRelay().start();
}

int KeysTypedAheadWaiting() { return int(TypedAhead().size()); }

void ShowForm(ui::Form* form)
{
    form->Show();
    Settle();
    LookAtScreen();
}

void LookAtScreen()
{
    ui::DoEvents(); // a window just shown is drawn first
    const bool manual = ui::detail::ManualClock();
    ui::SetManualClock(true);
    ui::AdvanceClock(ui::detail::kWindowSeenMs + ui::detail::kBurstGapMs);
    ui::SetManualClock(manual);
}

namespace {
class frmHost : public ui::MdiForm {
public:
    frmHost() : ui::MdiForm(QStringLiteral("frmHost")) {}
};
} // namespace

void ShowMainWindowHost()
{
    auto* host = ui::Forms::Get<frmHost>();
    ui::Forms::SetMain(host);
    ShowForm(host);
}

void Focus(ui::Control* control)
{
    if (!Reachable(control, "Focus"))
        return;
    if (!control->CanFocusNow()) {
        ADD_FAILURE() << "Focus: " << control->Name().toStdString() << " cannot take the cursor (hidden, disabled or its window not shown)";
        return;
    }
    ui::detail::UserFocus(control);
}

void Type(ui::Control* control, const QString& text)
{
    if (!Reachable(control, "Type"))
        return;
    if (!control->HasFocus())
        Focus(control);
    for (const QChar c : text) {
        if (!control->ParentForm() || control->ParentForm()->IsUnloaded())
            break;
        QWidget* target = control->FocusWidget();
        switch (c.unicode()) {
        case '\b':
            SendKey(target, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
            break;
        case '\r':
        case '\n':
            SendKey(target, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            break;
        case '\t':
            SendKey(target, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
            break;
        default: {
            const bool upper = c.isLetter() && c.isUpper();
            int key = c.toUpper().unicode();
            if (c == QLatin1Char(' '))
                key = Qt::Key_Space;
            SendKey(target, key, upper ? Qt::ShiftModifier : Qt::NoModifier, QString(c));
            break;
        }
        }
    }
    Settle();
}

void PressKey(ui::Control* control, int keyCode, int shift)
{
    if (!Reachable(control, "PressKey"))
        return;
    if (!control->HasFocus() && control->CanFocusNow())
        Focus(control);
    const int qtKey = ui::detail::QtKeyFor(keyCode);
    QString text;
    if (!(shift & (ui::vbCtrlMask | ui::vbAltMask))) {
        if (keyCode >= ui::vbKeyA && keyCode <= ui::vbKeyZ)
            text = QString(QChar(shift & ui::vbShiftMask ? keyCode : keyCode + 32));
        else if (keyCode >= ui::vbKey0 && keyCode <= ui::vbKey9)
            text = QString(QChar(keyCode));
        else if (keyCode == ui::vbKeySpace)
            text = QStringLiteral(" ");
        else if (keyCode == ui::vbKeyReturn)
            text = QStringLiteral("\r");
        else if (keyCode == ui::vbKeyBack)
            text = QStringLiteral("\b");
    }
    SendKey(control->FocusWidget(), qtKey, ModsFor(shift), text);
    Settle();
}

void PressKeyAtCursor(int keyCode, int shift)
{
    QWidget* target = QApplication::focusWidget();
    if (!target) {
        ADD_FAILURE() << "PressKeyAtCursor: no widget has the focus";
        return;
    }
    SendKey(target, ui::detail::QtKeyFor(keyCode), ModsFor(shift), QString());
    Settle();
}

void Paste(ui::Control* control, const QString& clipboardText)
{
    QApplication::clipboard()->setText(clipboardText);
    PressKey(control, ui::vbKeyV, ui::vbCtrlMask);
}

void ClickInto(ui::Control* box)
{
    if (!Reachable(box, "ClickInto"))
        return;
    if (!box->CanFocusNow()) {
        ADD_FAILURE() << "ClickInto: " << box->Name().toStdString() << " cannot take the cursor (hidden, disabled or its window not shown)";
        return;
    }
    // The edit part of a combo box is where a click into its text lands.
    QWidget* edit = qobject_cast<QLineEdit*>(box->FocusWidget());
    QPointer<QWidget> w = edit ? edit : MouseTarget(box);
    const QPoint at = ClickPoint(w);
    StampMouseNow();
    QTest::mousePress(w.data(), Qt::LeftButton, Qt::NoModifier, at);
    if (w)
        QTest::mouseRelease(w.data(), Qt::LeftButton, Qt::NoModifier, at);
    Settle();
}

void PasteByMenu(ui::Control* box, const QString& clipboardText)
{
    if (!Reachable(box, "PasteByMenu"))
        return;
    QApplication::clipboard()->setText(clipboardText);
    QPointer<QWidget> w = MouseTarget(box);
    const QPoint at = ClickPoint(w);
    StampMouseNow();
    QTest::mousePress(w.data(), Qt::RightButton, Qt::NoModifier, at);
    if (!w)
        return;
    QTest::mouseRelease(w.data(), Qt::RightButton, Qt::NoModifier, at);
    if (!w)
        return;
    // The menu runs its own event loop: its Paste is chosen from inside it.
    auto outcome = std::make_shared<QString>(QStringLiteral("no context menu opened"));
    QTimer::singleShot(0, qApp, [outcome] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        *outcome = QStringLiteral("the context menu has no Paste");
        for (QAction* a : menu->actions()) {
            if (a->objectName() != QLatin1String("edit-paste"))
                continue;
            if (!a->isEnabled()) {
                *outcome = QStringLiteral("Paste is disabled");
                break;
            }
            outcome->clear();
            StampMouseNow();
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(a).center());
            break;
        }
        if (menu->isVisible())
            menu->close();
    });
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
    QCoreApplication::sendEvent(w.data(), &menuEvent);
    if (!outcome->isEmpty())
        ADD_FAILURE() << "PasteByMenu: " << box->Name().toStdString() << ": " << outcome->toStdString();
    Settle();
}

void Leave(ui::Control* from, ui::Control* to)
{
    if (from && !from->HasFocus())
        Focus(from);
    Focus(to);
    Settle();
}

void Tab(ui::Control* from, bool forward)
{
    if (!Reachable(from, "Tab"))
        return;
    if (!from->HasFocus())
        Focus(from);
    SendKey(from->FocusWidget(), forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier, QString());
    Settle();
}

void Click(ui::Control* control)
{
    if (!Reachable(control, "Click"))
        return;
    // A text box's click goes the user's whole way: the press gives the cursor, then the box
    // handles the press (what it does to the selection shows).
    if (dynamic_cast<ui::TextBox*>(control) && control->CanFocusNow()) {
        ClickInto(control);
        return;
    }
    QWidget* w = MouseTarget(control);
    const QPoint at = ClickPoint(w);
    // A button, check box or option button is pressed as the user presses it: the press itself
    // moves the cursor there.
    if (qobject_cast<QAbstractButton*>(w) && control->CanTakeFocus() && control->CanFocusNow()) {
        UserClick(w, at);
        Settle();
        return;
    }
    if (control->CanTakeFocus() && control->CanFocusNow())
        Focus(control);
    SendMouse(w, QEvent::MouseButtonPress, at);
    SendMouse(w, QEvent::MouseButtonRelease, at);
    Settle();
}

void ClickCell(ui::Grid* grid, int row, int col)
{
    if (!Reachable(grid, "ClickCell"))
        return;
    auto* view = static_cast<QTableView*>(grid->Widget());
    const QModelIndex cell = view->model()->index(row, col);
    view->scrollTo(cell);
    const QPoint at = view->visualRect(cell).center();
    SendMouse(view->viewport(), QEvent::MouseButtonPress, at);
    SendMouse(view->viewport(), QEvent::MouseButtonRelease, at);
    Settle();
}

void DoubleClick(ui::Control* control)
{
    if (!Reachable(control, "DoubleClick"))
        return;
    if (control->CanTakeFocus() && control->CanFocusNow())
        Focus(control);
    QWidget* w = MouseTarget(control);
    const QPoint at = ClickPoint(w);
    SendMouse(w, QEvent::MouseButtonPress, at);
    SendMouse(w, QEvent::MouseButtonRelease, at);
    SendMouse(w, QEvent::MouseButtonDblClick, at);
    SendMouse(w, QEvent::MouseButtonRelease, at);
    Settle();
}

void Pick(ui::ComboBox* combo, int index)
{
    if (!Reachable(combo, "Pick"))
        return;
    if (!combo->Enabled()) {
        ADD_FAILURE() << "Pick: " << combo->Name().toStdString() << " is disabled";
        return;
    }
    if (index < 0 || index >= combo->ListCount()) {
        ADD_FAILURE() << "Pick: " << combo->Name().toStdString() << " has no entry " << index;
        return;
    }
    if (combo->CanFocusNow())
        Focus(combo);
    combo->SetListIndex(index);
    Settle();
}

void Pick(ui::ComboBox* combo, const QString& text)
{
    for (int i = 0; i < combo->ListCount(); ++i) {
        if (combo->List(i) == text) {
            Pick(combo, i);
            return;
        }
    }
    ADD_FAILURE() << "Pick: " << combo->Name().toStdString() << " has no entry \"" << text.toStdString() << "\"";
}

void Pick(ui::ListBox* list, int index)
{
    if (!Reachable(list, "Pick"))
        return;
    if (!list->Enabled()) {
        ADD_FAILURE() << "Pick: " << list->Name().toStdString() << " is disabled";
        return;
    }
    if (index < 0 || index >= list->ListCount()) {
        ADD_FAILURE() << "Pick: " << list->Name().toStdString() << " has no entry " << index;
        return;
    }
    if (list->CanFocusNow())
        Focus(list);
    if (list->MultiSelect() == ui::vbMultiSelectNone) {
        list->SetListIndex(index);
    } else {
        list->SetListIndex(index);
        list->SetSelected(index, !list->Selected(index));
    }
    Settle();
}

void Pick(ui::ListBox* list, const QString& text)
{
    for (int i = 0; i < list->ListCount(); ++i) {
        if (list->List(i) == text) {
            Pick(list, i);
            return;
        }
    }
    ADD_FAILURE() << "Pick: " << list->Name().toStdString() << " has no entry \"" << text.toStdString() << "\"";
}

void ChooseMenu(ui::MenuItem* item)
{
    if (!item) {
        ADD_FAILURE() << "ChooseMenu: no entry";
        return;
    }
    for (ui::MenuItem* m = item; m; m = m->Parent()) {
        if (!m->Visible() || !m->Enabled()) {
            ADD_FAILURE() << "ChooseMenu: " << m->Name().toStdString() << " is " << (m->Visible() ? "disabled" : "hidden");
            return;
        }
    }
    item->Action()->trigger();
    Settle();
}

ScreenTest::ScreenTest() { ui::SetPauseScale(0); }

ScreenTest::~ScreenTest() { ui::SetPauseScale(1); }

void ScreenTest::TearDown()
{
    TypedAhead().clear();
    ui::SetManualClock(false); // a test that stopped half-way leaves real time running
    dialogs.VerifyAndClear();
    dialogs.SetLenient(true);
    ui::Forms::UnloadAll();
    Settle();
    dialogs.SetLenient(false);
}

} // namespace testing_support
