#include "import/modCheck1095B.h"
#include "import/CoveredLineCheck.h"

ImportStepResult CheckCoveredLine23(ErrorList& list) { return import_checks::CheckCoveredLine(list, "PART4_23", 23); }
ImportStepResult CheckCoveredLine24(ErrorList& list) { return import_checks::CheckCoveredLine(list, "PART4_24", 24); }
ImportStepResult CheckCoveredLine25(ErrorList& list) { return import_checks::CheckCoveredLine(list, "PART4_25", 25); }
ImportStepResult CheckCoveredLine26(ErrorList& list) { return import_checks::CheckCoveredLine(list, "PART4_26", 26); }
ImportStepResult CheckCoveredLine27(ErrorList& list) { return import_checks::CheckCoveredLine(list, "PART4_27", 27); }
ImportStepResult CheckCoveredLine28(ErrorList& list) { return import_checks::CheckCoveredLine(list, "PART4_28", 28); }
