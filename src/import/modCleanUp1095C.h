// The clean-up of a Form 1095-C import: the rows staged in y151095C are normalised, judged by the
// TIN test and the checks of modCheck1095C, listed in the import error list when they fail and
// taken out of staging, so that the commit finds only rows without findings.
#pragma once
#include "import/ErrorList.h"
#include "import/ImportHandOver.h"
#include "import/StagingPasses.h"

namespace ui {
class Panel;
}

// Runs the whole clean-up for the company whose id stands in companyId (the text of the import
// screen's txtCompID), showing its steps in status (none when null):
//   rows that hold nothing removed; a record without an SSN listed; SSNs, dates of birth, the start
//   month ("0#") and the line 15 amounts ("####.00") normalised; the faults found while the rows
//   were staged (a value longer than its column, a control character, an amount that is none)
//   listed; the marks taken off covered lines that name nobody; CheckCodes1095C, CheckBox15Amounts,
//   SetPart3Flags1095C, CheckCoverage1095C and CheckCoveredLine17 .. 22; the TIN test ("The TIN is
//   incorrect", "The TIN is invalid"); an employee in more than one record, and on Add (append) an
//   employee who has a finished 1095-C of the company; every staged row listed in this run
//   rejected; the counts.
// The company's earlier "1095-C" rows of the error list are replaced by this run's.
// All of it is one unit of work: on success the result holds ok and the counts (original: rows
// staged before the checks; errors: the records this run listed, however many reasons each has;
// total: rows left for the commit; original = errors + total); on any failure nothing of the run
// is kept (staging and the error list are as before), the failure is written to the error log, and
// the result holds ok false and the message that the caller shows to the user (title "Import
// Data") before it stops the import without a commit.
import_staging::CleanUpResult CleanUpStaging1095C(const QString& companyId, ui::Panel* status = nullptr, bool append = false);
// The same, reading txtCompID and chkAppend and showing the steps in SSPanel of the import screen.
import_staging::CleanUpResult CleanUpStaging1095C(ImportHandOver& screen);

// The Part III marks: "T" (any case) becomes "X" and every other mark the empty text, on the
// self-insured box and on the all-12-months and month boxes of lines 17 to 22; a covered
// individual with an SSN loses the date of birth. Run once per import: "X" is not a tick.
ImportStepResult SetPart3Flags1095C();
