// The clean-up of a Form 1095-B import: the rows staged in y151095B are normalised, judged by the
// recipients' TIN test, the covered-individual checks of modCheck1095B and the origin-of-policy
// check, listed in the import error list when they fail and taken out of staging; the rows left
// get their employer and issuer columns from the company.
#pragma once
#include "import/ErrorList.h"
#include "import/ImportHandOver.h"
#include "import/StagingPasses.h"

namespace ui {
class Panel;
}

// Runs the whole clean-up for the company whose id stands in companyId (the text of the import
// screen's txtCompID), showing its steps in status (none when null):
//   rows that hold nothing removed; marks as "X" or empty; SSNs, EINs and dates laid out, a date of
//   birth kept only where no SSN is given; the count; the faults found while the rows were staged
//   (a value longer than its column, a control character) listed; the TIN test ("Incorrect TIN",
//   "Invalid TIN"), whose rows leave staging at once; the holder's date of birth
//   (CheckHolderBirthDate1095B); CheckCoveredLine23 .. 28; the origin check ("Box 8 - Policy Origin
//   - is required", the origin set to "Z"); a holder in more than one record, and on Add (append) a
//   holder who has a finished 1095-B of the company; every staged row listed in this run rejected
//   (a row without an SSN by itself alone); what the 1095-B screen requires (a holder without SSN
//   and date of birth among it); the counts; FillIssuerFromCompany1095B.
// The company's earlier "1095-B" rows of the error list are replaced by this run's.
// All of it is one unit of work: on success the result holds ok and the counts (original: rows
// staged before the checks; errors: the records this run listed, however many reasons each has;
// total: rows left for the commit; original = errors + total); on any failure nothing of the run
// is kept (staging and the error list are as before), the failure is written to the error log, and
// the result holds ok false and the message that the caller shows to the user (title "Import
// Data") before it stops the import without a commit.
import_staging::CleanUpResult CleanUpStaging1095B(const QString& companyId, ui::Panel* status = nullptr, bool append = false);
// The same, reading txtCompID and chkAppend and showing the steps in SSPanel of the import screen.
import_staging::CleanUpResult CleanUpStaging1095B(ImportHandOver& screen);

// Part II (employer) and Part III (issuer) columns of every staged row from the company's row, by
// the row's origin of the policy: "A" fills the employer when its name is empty and always the
// issuer; "E" empties the employer and fills the issuer when its name is empty; "B", "C", "D" and
// "F" fill the issuer; any other code leaves the row. A company without a row gives empty values.
ImportStepResult FillIssuerFromCompany1095B(long long companyId);
