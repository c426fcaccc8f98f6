#include "app/SaveOnce.h"
#include "platform/ui/InputWait.h"

namespace app {

void SaveOnce::Run(const std::function<void()>& save)
{
    if (running_ || !save)
        return;
    // Ends after the reset below: keys typed meanwhile that press Save again run a save of their own.
    ui::InputWait wait;
    running_ = true;
    // Reset however the save ends (a failure reaches the kit's error report).
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{running_};
    save();
}

void SaveOnce::Run(const std::function<void()>& save, short& changed)
{
    if (running_ || !save)
        return;
    const short before = changed;
    Run(save);
    if (before == 0)
        changed = 0;
}

} // namespace app
