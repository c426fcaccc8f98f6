// Waiting while the window keeps working: DoEvents processes pending events once; Pause waits the
// given time processing events meanwhile. Tests make pauses shorter with SetPauseScale (0.01 makes
// a 2-second pause take 20 ms; 0 makes it only process events), never by editing the screens.
#pragma once

namespace ui {

void DoEvents();
void Pause(int milliseconds);
// Pause(ms) waits ms * scale; 1 by default.
void SetPauseScale(double scale);
double PauseScale();

} // namespace ui
