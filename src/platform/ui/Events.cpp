#include "platform/ui/Events.h"
#include "platform/ui/Internal.h"
#include "platform/ui/InputWait.h"
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cmath>
#include <exception>

namespace ui {

namespace {
double g_scale = 1.0;

// Input the window system handed over while the program took none stays queued in front of the
// event loop, which looks at that queue again only when it is woken (on X, by the next event from
// the server): keys typed ahead would otherwise wait there until the user moves the mouse or
// types again, long after the screen they were typed for shows. Waking the loop makes its next
// turn that takes input deliver them.
void HandOverHeldInput()
{
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
}
} // namespace

namespace detail {
std::function<void()>& YieldHook()
{
    static std::function<void()> hook;
    return hook;
}
void SetYieldHook(std::function<void()> hook) { YieldHook() = std::move(hook); }
} // namespace detail

void SetPauseScale(double scale) { g_scale = std::max(0.0, scale); }
double PauseScale() { return g_scale; }

void DoEvents()
{
    detail::EventLoopScope loop;
    if (const std::function<void()>& hook = detail::YieldHook())
        hook();
    // Inside the leave steps that a mouse press runs, the rest of that click waits for the press.
    const QEventLoop::ProcessEventsFlags flags =
        detail::HoldsUserInput() ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents;
    QCoreApplication::processEvents(flags);
    if (flags & QEventLoop::ExcludeUserInputEvents)
        HandOverHeldInput();
    detail::FlushUnloaded();
}

void Pause(int milliseconds)
{
    if (detail::ManualClock()) {
        // The program's time passes at once; the user's keys and the boxes see it pass.
        AdvanceClock(std::max(0, milliseconds));
        DoEvents();
        return;
    }
    const qint64 wait = std::llround(std::max(0, milliseconds) * g_scale);
    QElapsedTimer clock;
    clock.start();
    DoEvents();
    while (clock.elapsed() < wait) {
        const qint64 left = wait - clock.elapsed();
        if (left > 0)
            QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left, 1)));
        DoEvents();
    }
}

InputWait::InputWait() { detail::BeginInputWait(); }
InputWait::~InputWait()
{
    // What was typed meanwhile reaches the screen as the wait ends, not at the next event.
    HandOverHeldInput();
    detail::EndInputWait(std::uncaught_exceptions() == 0);
}

} // namespace ui
