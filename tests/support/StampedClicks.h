// Clicks as the window system hands them over, stamped with the moment the user made them, on
// the kit's input clock (run by hand: ui::SetManualClock): for what the program does with a click
// made while it was busy and handed over after.
#pragma once
#include <QString>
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
// Keys typed at firstAt and then msApart each, handed over now to the widget that has the cursor
// (as StampedClick hands over its click); the clock run by hand is moved on to each key made later
// than now. Characters as Type takes them ("\t" Tab, "\r" Enter). Settles after.
void StampedKeys(const QString& keys, quint64 firstAt, int msApart);

} // namespace testing_support
