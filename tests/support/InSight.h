// What the user sees of the windows of the main window's area, where they overlap.
#pragma once

namespace ui {
class Form;
}

namespace testing_support {

// Whether the whole of the form's window shows in the main window's area as the user sees it:
// inside the part of the area that shows, and covered by no other window of the area.
bool WhollySeenInMainWindow(const ui::Form& form);

} // namespace testing_support
