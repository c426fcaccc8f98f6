// Windows that the main window's area keeps in front of its screens.
#pragma once

namespace ui {

class Form;

// A window that only informs about the screen it stands beside (notes to read while working
// there): kept in front of the screens of the main window's area, so that the screen it belongs
// to, activated, clicked or shown again, or any other screen, never covers it, with or without a
// window manager. It takes effect as the window shows, and holds until set again.
void SetKeptInFront(Form& window, bool kept);
bool KeptInFront(const Form& window);

} // namespace ui
