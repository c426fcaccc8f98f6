// Walking a window by Tab, as a keyboard user does: where the cursor goes, one key at a time, and
// whether the control that has it shows that it has it.
#pragma once
#include <QString>
#include <string>
#include <vector>

namespace ui {
class Control;
}

namespace testing_support {

struct TabStep {
    ui::Control* control = nullptr; // the control with the cursor after the key (null: none of the window's)
    bool marked = false;            // its picture with the cursor differs from its picture without
    bool seen = false;              // it lies wholly inside its window's area, where the user sees it
};

// Puts the cursor in start, then presses Tab (Shift+Tab when backwards) where the cursor is, up to
// maxKeys times or until the cursor is back in start. Each step records the control that took the
// cursor and whether it showed a mark of it: the control is pictured while it has the cursor and
// again once the next key has taken it on.
std::vector<TabStep> WalkByTab(ui::Control* start, int maxKeys = 60, bool forward = true);
// The names of the controls of a walk, in order, separated by blanks ("-" for a step that left
// the window's controls).
std::string Names(const std::vector<TabStep>& steps);
// The names of the controls of a walk that showed no mark of the cursor, separated by blanks.
std::string Unmarked(const std::vector<TabStep>& steps);
// The names of the controls of a walk that took the cursor out of the user's sight.
std::string Unseen(const std::vector<TabStep>& steps);

} // namespace testing_support
