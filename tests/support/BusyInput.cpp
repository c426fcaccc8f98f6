#include "support/BusyInput.h"
#include "platform/ui/Events.h"
#include "platform/ui/InputWait.h"
#include "platform/ui/Internal.h"
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>
#include <QtTest/QSpontaneKeyEvent>

namespace testing_support {

namespace {
void AdvanceTo(quint64 at)
{
    const quint64 now = ui::detail::InputClockNow();
    if (at > now)
        ui::AdvanceClock(int(at - now));
}
} // namespace

BusyUser::BusyUser(unsigned seed, int msPerWait) : random_(seed), msPerWait_(msPerWait)
{
    ui::detail::SetYieldHook([this] { OnWait(); });
}
BusyUser::~BusyUser() { ui::detail::SetYieldHook(nullptr); }

void BusyUser::Queue(Action a, int msApart)
{
    const quint64 base = std::max(lastAt_, ui::detail::InputClockNow());
    a.at = base + quint64(msApart >= 0 ? msApart : std::uniform_int_distribution<int>(20, 100)(random_));
    lastAt_ = a.at;
    queue_.push_back(std::move(a));
}

void BusyUser::Key(int qtKey, const QString& text, int msApart) { Queue(Action{0, qtKey, text, nullptr}, msApart); }

void BusyUser::Chars(const QString& chars, int msApart)
{
    for (const QChar c : chars) {
        if (c == QLatin1Char('\t'))
            Key(Qt::Key_Tab, QStringLiteral("\t"), msApart);
        else if (c == QLatin1Char('\b'))
            Key(Qt::Key_Backspace, QStringLiteral("\b"), msApart);
        else if (c == QLatin1Char('\r'))
            Key(Qt::Key_Return, QStringLiteral("\r"), msApart);
        else
            Key(c.toUpper().unicode(), QString(c), msApart);
    }
}

void BusyUser::ClickOn(std::function<QWidget*()> target) { Queue(Action{0, 0, QString(), std::move(target)}); }

void BusyUser::Pause(int ms) { lastAt_ = std::max(lastAt_, ui::detail::InputClockNow()) + quint64(std::max(0, ms)); }

void BusyUser::OnWait()
{
    ui::AdvanceClock(msPerWait_);
    HandOverDue();
}

void BusyUser::HandOverDue()
{
    // The window system keeps what the user made while the program takes no input.
    while (!queue_.empty() && !ui::detail::HoldsUserInput() && queue_.front().at <= ui::detail::InputClockNow()) {
        const Action a = queue_.front();
        queue_.pop_front();
        Deliver(a);
    }
}

void BusyUser::Deliver(const Action& a)
{
    if (a.click) {
        QPointer<QWidget> target = a.click();
        // A window behind a modal one, or behind a list that dropped down, takes no click: the
        // window system hands it to none.
        QWidget* modal = QApplication::activeModalWidget();
        if (target && ((modal && target->window() != modal) || QApplication::activePopupWidget()))
            target = nullptr;
        if (target && target->isVisible()) {
            ++delivered_;
            const QPoint at = target->rect().center();
            const QPointF global = target->mapToGlobal(QPointF(at));
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            press.setTimestamp(a.at);
            QSpontaneKeyEvent::setSpontaneous(&press);
            qApp->notify(target.data(), &press);
            if (target) {
                QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
                release.setTimestamp(a.at + 10);
                QSpontaneKeyEvent::setSpontaneous(&release);
                qApp->notify(target.data(), &release);
            }
        }
    } else {
        // A key goes where the cursor is; with no window holding it, the window system drops it.
        QPointer<QWidget> target = QApplication::focusWidget();
        if (!target && keyboardWindow)
            target = keyboardWindow();
        if (target && declines && declines(target.data(), a.key))
            return;
        // The window system hands the key to the window with the keyboard, which passes it on to
        // its widget with the cursor, as on a real display.
        auto handOver = [&a](QEvent::Type type, QWidget* to) {
            QKeyEvent key(type, a.key, Qt::NoModifier, a.text);
            key.setTimestamp(a.at);
            QSpontaneKeyEvent::setSpontaneous(&key);
            QWindow* window = to->window()->windowHandle();
            qApp->notify(window ? static_cast<QObject*>(window) : to, &key);
        };
        if (target) {
            ++delivered_;
            handOver(QEvent::KeyPress, target.data());
            if (!target)
                target = QApplication::focusWidget();
            if (target)
                handOver(QEvent::KeyRelease, target.data());
        }
    }
}

void BusyUser::Drain(const std::function<bool()>& goesOn)
{
    // Each turn is one wait of the program's event loop; the user's next action comes when due.
    for (int turns = 0; !queue_.empty() && turns < 5000 && (!goesOn || goesOn()); ++turns) {
        // Nothing left to do until the user acts: the event loop would wait for the window system
        // here (processing events by hand, it never does).
        if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
            Q_EMIT dispatcher->aboutToBlock();
        if (!ui::detail::HoldsUserInput())
            AdvanceTo(queue_.front().at);
        ui::DoEvents();
        ui::detail::FlushUnloaded();
    }
    ui::DoEvents();
    ui::detail::FlushUnloaded();
}

} // namespace testing_support
