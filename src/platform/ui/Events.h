// Waiting while the window keeps working: DoEvents processes pending events once; Pause waits the
// given time processing events meanwhile. Tests make pauses shorter with SetPauseScale (0.01 makes
// a 2-second pause take 20 ms; 0 makes it only process events), never by editing the screens.
#pragma once

namespace ui {

void DoEvents();
// How many user actions have begun so far: a handler that the window system started (a click, a
// key, a timer) is one, with all that its code sets off. A notice to be given once in an action
// compares this count with the one it was last given in.
unsigned UserActionCount();
void Pause(int milliseconds);
// Pause(ms) waits ms * scale; 1 by default.
void SetPauseScale(double scale);
double PauseScale();

} // namespace ui
