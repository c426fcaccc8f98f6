// One click on Save runs one save. A save pauses (its pauses process the user's clicks) while the
// stored rows settle and the lists refresh; a further click on a Save of the same screen during
// that time is ignored instead of running the save a second time over what was just stored.
// Keys typed while the save runs (and moves on to the next record) wait until it has ended, then
// reach the screen as the save left it, where the cursor is; clicks made meanwhile are dropped,
// and the keys typed after such a click with them (until the user clicks again or pauses).
#pragma once
#include <functional>

namespace app {

class SaveOnce {
public:
    // Runs save unless a save run through this object is still running.
    void Run(const std::function<void()>& save);
    // The same for a screen with a change flag (-1: unsaved entries): a save that stops on a value
    // the user never touched (a stored one it refuses) leaves nothing unsaved that was not before,
    // whatever its own steps did to the boxes, so that closing the screen then asks nothing.
    void Run(const std::function<void()>& save, short& changed);
    bool Running() const { return running_; }

private:
    bool running_ = false;
};

} // namespace app
