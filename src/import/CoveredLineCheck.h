// The covered-individual line check shared by both forms: one line (17 to 22 of the 1095-C, 23 to
// 28 of the 1095-B) of every staged row, in two passes. Pass 1 judges the name, SSN and date of
// birth; pass 2, on a line in use, judges the months (the all-12-months box or single months,
// never both and never neither), unless a box of the line held a mark other than the tick, which
// its own finding names. Each pass lists its findings with the line's messages.
#pragma once
#include "import/ErrorList.h"
#include "import/StagingPasses.h"

namespace import_checks {

// The line's columns are <prefix>A (name), B (SSN), C (date of birth), D (all 12 months) and
// <prefix>_JAN .. _DEC, in the staging table of the list; prefix as "PART3_17".
ImportStepResult CheckCoveredLine(ErrorList& list, const QString& prefix, int line);

} // namespace import_checks
