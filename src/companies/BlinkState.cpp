/*
 * Holds the tick count and blink phase that screen timers share.
 */
#include "companies/BlinkState.h"

int gTimerTicks = 0;
short gBlinkPhase = 0;
