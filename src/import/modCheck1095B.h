// The import checks of Form 1095-B, run by CleanUpStaging1095B on the staging table y151095B: the
// covered-individual lines 23 to 28, one line each (see import_checks::CheckCoveredLine). Each
// lists its findings in the run's error list and returns whether it ran to its end.
#pragma once
#include "import/ErrorList.h"

ImportStepResult CheckCoveredLine23(ErrorList& list);
ImportStepResult CheckCoveredLine24(ErrorList& list);
ImportStepResult CheckCoveredLine25(ErrorList& list);
ImportStepResult CheckCoveredLine26(ErrorList& list);
ImportStepResult CheckCoveredLine27(ErrorList& list);
ImportStepResult CheckCoveredLine28(ErrorList& list);
