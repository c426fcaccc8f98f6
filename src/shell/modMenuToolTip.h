// The menu help: a short description of a tax form in a small framed window while the user
// highlights one of the four form entries of the main window's Forms menu.
#pragma once
#include <QString>

namespace ui {
class MenuItem;
}

// Switches the menu help on (end of the main window's load) and off (its closing; twice is harmless).
void InstallMenuHelpHook();
void RemoveMenuHelpHook();
bool MenuHelpInstalled();

// Runs for every highlighted entry of the menu bar (null when the menus close): removes the
// tooltip, then shows it again when the entry has a help text.
void UpdateMenuToolTip(ui::MenuItem* item);

// The help text of an entry, compared exactly with its caption; the empty text for any other.
QString MenuToolTipText(const QString& entryText);
