// Input that waits for the screen it was typed for, and the clock of the user's input.
//
//   void frmList::Save() { ui::InputWait busy; ... store, load the next record, focus its first box ... }
#pragma once

namespace ui {
// The clock of the user's input: the moments keys are typed and message boxes come up. Tests may
// run it by hand (real time does not move it then): AdvanceClock moves it on, and a Pause moves it
// on by the time it would have waited, at once.
void SetManualClock(bool manual);
void AdvanceClock(int milliseconds);

// The program is busy with what the user asked for (a save that moves on to the next record, the
// load of that record): while one lives, DoEvents and Pause take no key or click. When the
// outermost ends, the keys typed meanwhile reach the screen in the order typed, where the cursor
// then is (the next record's first box), and every click made before that end is dropped, by the
// moment the window system says it was made, whether it was read meanwhile or is handed over
// later: it was aimed at what the screen showed before (the second click of a double click on
// Save too). The keys typed after such a click were aimed at the box clicked and are dropped with
// it, through the wait and after it, until the user clicks again or pauses about a second after
// the wait ended; keys typed with no click go on to the next screen. A message box shown
// meanwhile takes the user's input as usual.
class InputWait {
public:
    InputWait();
    ~InputWait();
    InputWait(const InputWait&) = delete;
    InputWait& operator=(const InputWait&) = delete;
};

} // namespace ui
