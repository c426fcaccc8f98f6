// The program's one font set-up: the screens were laid out in twips for the original's default
// face and size, MS Sans Serif 8.25 point, and some name Arial. Neither face is on a Linux
// machine, so both names are mapped to Liberation Sans (scripts/deps.sh installs it), which has
// Arial's metrics and comes closest to MS Sans Serif's; without the mapping the window system
// picks whatever sans face the machine has, and captions that fit the original's boxes are cut.
// The program calls this once at start and the test harness does too, so tests measure what
// users see.
#pragma once
#include <QString>

namespace ui {

// The face both names resolve to.
inline constexpr const char* kMetricFace = "Liberation Sans";

// Maps "MS Sans Serif" and "Arial" to the installed face and makes MS Sans Serif 8.25 point the
// application font. Call after the application object exists.
void InstallApplicationFont();

} // namespace ui
