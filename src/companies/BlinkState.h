// The state shared by the timers that blink required fields on the entry screens (company,
// employee, 1094-C, 1094-B): whoever starts a screen's timer sets gTimerTicks to 0, each tick adds
// one, and gBlinkPhase alternates between -1 and 0 on every blinking tick, never reset.
#pragma once

extern int gTimerTicks;
extern short gBlinkPhase;
