/*
 * Drives a callback from a QTimer behind a hidden widget; the constructor and both setters end in
 * Restart, which alone starts or stops the ticking.
 */
#include "platform/ui/Timer.h"
#include "platform/ui/Form.h"
#include "platform/ui/Internal.h"
#include <QTimer>

namespace ui {

Timer::Timer(Container* parent, const QString& name, int intervalMs)
    : Control(parent, name, new QWidget(parent->ContentWidget())), timer_(new QTimer()), interval_(intervalMs)
{
    Widget()->setFocusPolicy(Qt::NoFocus);
    Widget()->hide();
    SetTabStop(false);
    QObject::connect(timer_, &QTimer::timeout, timer_, [this] {
        // Tested at each tick, so OnTimer may be assigned after construction.
        if (running_ || !OnTimer || ParentForm()->IsUnloaded())
            return;
        running_ = true;
        detail::Dispatch(OnTimer);
        running_ = false;
    });
    Restart();
}

Timer::~Timer() { delete timer_; }

void Timer::SetInterval(int ms)
{
    interval_ = std::max(0, ms);
    Restart();
}

void Timer::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    Restart();
}

void Timer::Restart()
{
    // Even an unchanged value begins the count anew: set 400 ms into 1000, the next tick is 1000
    // ms away.
    timer_->stop();
    if (enabled_ && interval_ > 0) {
        timer_->setInterval(interval_);
        timer_->start();
    }
}

} // namespace ui
