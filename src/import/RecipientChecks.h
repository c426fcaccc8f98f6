// Whose form a staged record is, asked before anything is stored: a record names its recipient (an
// SSN, or "APPLIED FOR"), a file names one recipient once, and Add never gives a recipient who has
// a finished form of the company a second one. A finished form is printed and e-filed; two of them
// for one person of one employer are a wrong filing. Each check lists its findings in the run's
// error list, whose rejection then takes the records out of staging.
#pragma once
#include "import/ErrorList.h"

namespace import_checks {

// A 1095-C record with something in it but no SSN at all, before the SSNs are laid out (when
// "APPLIED FOR" still tells itself from an empty cell): listed by itself with the employee
// screen's "Please enter SSN for this employee.".
ImportStepResult CheckSsnGiven1095C(ErrorList& list);

// Records of the file that would give one recipient two forms (import_rules::RecipientKey: one SSN,
// or one name without an SSN): every one of them is listed, under its SSN or by itself. Given the
// columns of a whole record (the employee list), records of one recipient alike in all of them
// are one record given more than once: the first stays, and each repeat is listed by itself with
// kRepeatedRecord, so that the file's records still add up to those imported and those listed
// (unless the run has listed them already for another reason: then none of them stays).
ImportStepResult CheckRecipientOnce(ErrorList& list, const QStringList& wholeRecord = {});
inline const QString kRepeatedRecord = QStringLiteral("The same record is in the file more than once; it is imported once");

// Add: records whose recipient already has a finished form of this type (formTable "[1095C]" or
// "[1095B]") in the company, by the form's own SSN and names or by its employee's; listed, so that
// the stored form and the employee stay as they are.
ImportStepResult CheckNoFinishedForm(ErrorList& list, const QString& formTable);

// Records whose SSN an employee of the company already holds under another first or last name: one
// SSN is one person, so such a record is listed and neither stored nor allowed to touch the
// employee (no second employee with the SSN, nothing of the employee's address or name changed).
ImportStepResult CheckStoredNames(ErrorList& list);
inline const QString kOneSsnTwoNames = QStringLiteral("One SSN, two names: an employee of the company has this SSN");

} // namespace import_checks
