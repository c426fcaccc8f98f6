// A timer control: while Enabled and with an Interval above 0, OnTimer runs every Interval
// milliseconds, on the UI thread, through the kit's dispatch. A tick that comes while the previous
// OnTimer is still running (it processes events) is skipped.
#pragma once
#include "platform/ui/Control.h"

class QTimer;

namespace ui {

class Timer : public Control {
public:
    Timer(Container* parent, const QString& name, int intervalMs = 0);
    ~Timer() override;

    int Interval() const { return interval_; }
    void SetInterval(int ms);
    // The timer's own Enabled (true when created).
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) override;

    std::function<void()> OnTimer;

    bool CanTakeFocus() const override { return false; }

private:
    void Restart();
    QTimer* timer_;
    int interval_ = 0;
    bool enabled_ = true;
    bool running_ = false;
};

} // namespace ui
