// The import checks of Form 1095-C, run by CleanUpStaging1095C on the staging table y151095C:
// the Part II codes, the line 15 amounts, the self-insured coverage box and the covered-individual
// lines 17 to 22. Each check judges every staged row, lists its findings in the run's error list
// (which rejects those rows at the end of the run) and returns whether it ran to its end; a
// failure carries the message for the user. None needs a window: the status is shown when the
// ImportStatus has a panel.
#pragma once
#include "import/ErrorList.h"
#include "import/StagingPasses.h"

// The plan start month (empty, or a whole number from 0 to 12), the line 14 and line 16 codes for
// all 12 months and each month, and the rule that a line is coded either for all 12 months or by
// month. An invalid start month or code is emptied in staging; the either-or rule changes nothing.
ImportStepResult CheckCodes1095C(ErrorList& list, import_staging::ImportStatus& status);
// The line 15 amounts against the line 14 codes: an amount whose code takes none (only 1B to 1E
// take one) is emptied; a missing amount, or a month coded while the all-12 code is given, is a
// finding whose code is written into the amount cell.
ImportStepResult CheckBox15Amounts(ErrorList& list);
// The self-insured box against the names, SSNs and dates of birth of lines 17 to 22.
ImportStepResult CheckCoverage1095C(ErrorList& list);
// One covered-individual line each (see import_checks::CheckCoveredLine).
ImportStepResult CheckCoveredLine17(ErrorList& list);
ImportStepResult CheckCoveredLine18(ErrorList& list);
ImportStepResult CheckCoveredLine19(ErrorList& list);
ImportStepResult CheckCoveredLine20(ErrorList& list);
ImportStepResult CheckCoveredLine21(ErrorList& list);
ImportStepResult CheckCoveredLine22(ErrorList& list);
