// What the screens require before they store a form or an employee, asked of every staged row that
// the import's own checks let through: a row that the screen would refuse is listed with the
// screen's own message and never stored (a form would be stored finished, and e-filed). The rules
// are the screens' (employee_rules, Check1095C, f1095b::HolderDobMissing); only the reading of
// the staged row is here.
#pragma once
#include "import/ErrorList.h"

namespace import_checks {

// A 1095-C recipient (y151095C) as the employee the commit makes of it: a first and a last name,
// street, city, a state the program knows and a ZIP code of 5 or 9 digits (a form import's
// template has no country: its addresses are in the United States); then the 1095-C screen's
// save checks (a line 14 code and the line 15 amount limit among them).
ImportStepResult CheckRequired1095C(ErrorList& list);
// A 1095-B recipient (y151095B): the same name and address, and a date of birth where the policy
// holder has no SSN.
ImportStepResult CheckRequired1095B(ErrorList& list);
// An employee of the employee list (ImportPayees, the list's company): a name as the employee
// screen requires one of a new employee, and the address it requires of the employee's country
// (street and city; in the United States a known state and a ZIP code of 5 or 9 digits, elsewhere
// the postal code), and a telephone number of ten digits or none.
ImportStepResult CheckRequiredEmployee(ErrorList& list);

} // namespace import_checks
