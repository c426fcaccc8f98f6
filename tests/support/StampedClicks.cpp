#include "support/StampedClicks.h"
#include "platform/ui/Control.h"
#include "platform/ui/Events.h"
#include "platform/ui/InputWait.h"
#include "platform/ui/Internal.h"
#include "support/Drivers.h"
#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>
#include <QtTest/QSpontaneKeyEvent>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace testing_support {

namespace {
// The last press handed straight to a control, for the double click the window system makes of
// the next.
QPointer<QWidget> g_lastPressed;
quint64 g_lastPressAt = 0;
} // namespace

void StampedClick(ui::Control* control, quint64 pressAt)
{
    if (!control || !control->Widget()) {
        ADD_FAILURE() << "StampedClick: no control";
        return;
    }
    QPointer<QWidget> target = control->Widget();
    if (auto* view = qobject_cast<QAbstractScrollArea*>(target.data()))
        target = view->viewport();
    const QPoint at = target->rect().center();
    const int doubleClickMs = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    QWidget* top = target->window();
    QWindow* window = top->windowHandle();
    const QPoint inTop = target->mapTo(top, at);
    // Through the window system's door where the control shows in its window: Qt gives the cursor
    // to the control pressed and makes a double click of a press that follows another closely. A
    // control outside its window's area (the main window of the tests is the size of their small
    // screen) is handed the click itself, its double click made here.
    const bool viaWindow = window && top->rect().contains(inTop) && top->childAt(inTop) == target;
    const bool second = !viaWindow && g_lastPressed == target && pressAt >= g_lastPressAt
                        && pressAt - g_lastPressAt < quint64(doubleClickMs);
    auto send = [&](QEvent::Type type, quint64 stamp) {
        if (!target)
            return;
        if (ui::detail::ManualClock() && stamp > ui::detail::InputClockNow())
            ui::AdvanceClock(int(stamp - ui::detail::InputClockNow()));
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        if (viaWindow) {
            qt_handleMouseEvent(window, QPointF(target->mapTo(top, at)), target->mapToGlobal(QPointF(at)), held, Qt::LeftButton,
                                type, Qt::NoModifier, int(stamp));
            return;
        }
        QMouseEvent e(type, QPointF(at), target->mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
        e.setTimestamp(stamp);
        QSpontaneKeyEvent::setSpontaneous(&e);
        qApp->notify(target.data(), &e);
    };
    send(second ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, pressAt);
    g_lastPressed = viaWindow || second ? nullptr : target.data();
    g_lastPressAt = pressAt;
    send(QEvent::MouseButtonRelease, pressAt + 10);
    // QTest's own clicks that follow make no double click with this one.
    const quint64 after = pressAt + 10 + quint64(doubleClickMs);
    if (quint64(QTest::lastMouseTimestamp) < after)
        QTest::lastMouseTimestamp = int(after);
    Settle();
}

void StampedKeys(const QString& keys, quint64 firstAt, int msApart)
{
    quint64 at = firstAt;
    for (const QChar c : keys) {
        if (ui::detail::ManualClock() && at > ui::detail::InputClockNow())
            ui::AdvanceClock(int(at - ui::detail::InputClockNow()));
        QWidget* target = QApplication::focusWidget();
        if (!target) {
            ADD_FAILURE() << "StampedKeys: no widget has the cursor";
            return;
        }
        SendCharKey(target, c, at);
        at += quint64(std::max(0, msApart));
    }
    Settle();
}

} // namespace testing_support
