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

// The clock of the user's input: the moments keys are typed and message boxes come up. Tests may
// run it by hand (real time does not move it then): AdvanceClock moves it on, and a Pause moves it
// on by the time it would have waited, at once.
void SetManualClock(bool manual);
void AdvanceClock(int milliseconds);

// The program is busy with what the user asked for (a save that moves on to the next record, the
// load of that record): while one lives, DoEvents and Pause take no key or click. When the
// outermost ends, the keys typed meanwhile reach the screen in the order typed, where the cursor
// then is (the next record's first box), and clicks made meanwhile are dropped: they were aimed at
// what the screen showed before. A message box shown meanwhile takes the user's input as usual.
class InputWait {
public:
    InputWait();
    ~InputWait();
    InputWait(const InputWait&) = delete;
    InputWait& operator=(const InputWait&) = delete;
};

} // namespace ui
