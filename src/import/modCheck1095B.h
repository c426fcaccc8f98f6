// The import checks of Form 1095-B, run by CleanUpStaging1095B on the staging table y151095B: the
// policy holder's date of birth, and the covered-individual lines 23 to 28, one line each (see
// import_checks::CheckCoveredLine). Each lists its findings in the run's error list and returns
// whether it ran to its end.
#pragma once
#include "import/ErrorList.h"

// The policy holder's date of birth, which a row keeps only where it gives no SSN: after the
// clean-up's layout it must be a date by the rule of the covered individuals' dates
// (import_rules::IsValidBirthDate); any other is listed, so that no date is stored reshaped. A
// holder with neither an SSN nor a date of birth (the 1095-B screen's rule) is listed too.
ImportStepResult CheckHolderBirthDate1095B(ErrorList& list);

ImportStepResult CheckCoveredLine23(ErrorList& list);
ImportStepResult CheckCoveredLine24(ErrorList& list);
ImportStepResult CheckCoveredLine25(ErrorList& list);
ImportStepResult CheckCoveredLine26(ErrorList& list);
ImportStepResult CheckCoveredLine27(ErrorList& list);
ImportStepResult CheckCoveredLine28(ErrorList& list);
