// Installs the e-file screen's side windows (the guide, the 1094-C notice) into the entries the
// shell's menus and the form screens call.
#pragma once

void InstallEfileScreens();
