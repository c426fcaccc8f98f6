#include "app/UnsavedEntries.h"
#include "platform/ui/Form.h"
#include <algorithm>
#include <vector>

namespace app {

namespace {

std::vector<UnsavedEntries*>& Registered()
{
    static std::vector<UnsavedEntries*> screens;
    return screens;
}

} // namespace

UnsavedEntries::UnsavedEntries(ui::Form& screen, std::function<bool()> keepEntries)
    : screen_(screen), keepEntries_(std::move(keepEntries))
{
    Registered().push_back(this);
}

UnsavedEntries::~UnsavedEntries()
{
    auto& all = Registered();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

bool MayCloseWorkingScreens()
{
    // A question may close or open screens: the list is copied, and a screen gone meanwhile skipped.
    const std::vector<UnsavedEntries*> screens = Registered();
    for (UnsavedEntries* entry : screens) {
        const auto& now = Registered();
        if (std::find(now.begin(), now.end(), entry) == now.end())
            continue;
        if (entry->Screen().IsUnloaded())
            continue;
        if (entry->KeepEntries())
            return false;
    }
    return true;
}

bool KeepEntriesOf(const ui::Form* screen)
{
    if (!screen || screen->IsUnloaded())
        return false;
    for (UnsavedEntries* entry : Registered())
        if (&entry->Screen() == screen)
            return entry->KeepEntries();
    return false;
}

} // namespace app
