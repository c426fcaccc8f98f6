#include "app/SaveOnce.h"

namespace app {

void SaveOnce::Run(const std::function<void()>& save)
{
    if (running_ || !save)
        return;
    running_ = true;
    // Reset however the save ends (a failure reaches the kit's error report).
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{running_};
    save();
}

} // namespace app
