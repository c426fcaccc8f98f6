// Clicks as the window system hands them over, stamped with the moment the user made them, on
// the kit's input clock (run by hand: ui::SetManualClock): for what the program does with a click
// made while it was busy and handed over after.
#pragma once
#include <QtGlobal>

namespace ui {
class Control;
}

namespace testing_support {

// A left click on the control (its centre), the press made at pressAt and the release 10 ms
// later, handed over now as the window system hands them over: through the control's window
// where the control shows in it (the window gives the cursor to the control pressed), and a press
// on the same control within the double-click time of the last comes as a double click.
// The clock run by hand is moved on to each half made later than now, as it arrives. Settles after.
void StampedClick(ui::Control* control, quint64 pressAt);

} // namespace testing_support
