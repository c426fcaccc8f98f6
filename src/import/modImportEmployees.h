// The employee-list import of "Import Data": the worksheet "RecipientList" of a workbook read into
// the preview grid, its rows staged in ImportPayees, cleaned and judged (a value that cannot be
// stored as the workbook gives it, a TIN that fails its rules, one employee in rows that differ,
// or under Add an employee the company has already, puts the row on the import error list as
// "Employees List"; a row given twice alike is kept once, its repeat listed), and saved into
// PERSON for the company, replacing or adding to its employees as the user chose. Add adds the
// file's rows and changes nothing stored; Overwrite replaces the employees and deletes the
// company's tax forms, which the question named with their counts before anything was done. Each
// step says how it ended, with the rows read, listed and imported; the save is one unit of work,
// so that a failure leaves the company's employees as they were, and a list whose rows all fail
// changes nothing stored.
#pragma once
#include "app/CompanyForms.h"
#include "import/ImportHandOver.h"
#include "import/StagingCopy.h"
#include <optional>
#include <vector>

class frmDataImportPrep;

// The whole road after the Overwrite / Add answer: file choice, reading, staging, save.
ImportStepResult ImportEmployeeList(frmDataImportPrep& screen);
// The worksheet "RecipientList" (rows 2 to txtExcelRecord + 1, columns A to P) into gridExcel.
ImportStepResult ReadExcelSheet(frmDataImportPrep& screen);
// gridExcel's rows into ImportPayees for the company, trimmed; a value longer than its column or
// holding a control character is staged cut and kept as a fault of its row for the checks.
ImportStepResult LoadImportPayees(frmDataImportPrep& screen);
// The checks, the error list and the save into PERSON: Add adds the rows of the file and leaves
// every stored employee and form as it was; Overwrite replaces the company's employees and deletes
// its tax forms, provided they are still those the question named (screen.formsToOverwrite: the
// forms themselves, with their print and e-file states, read again in the save's unit of work). With
// no row left after the checks, the company's employees and forms stay as they were. The counts
// go to txtOriginal, txtErrors and txtTotal (rows read = rows listed + rows imported).
ImportStepResult SaveImportedPayees(frmDataImportPrep& screen);

// The columns A to P of "RecipientList" in the staging table's order, with their rules.
const std::vector<import_staging::StagingColumn>& EmployeeListColumns();

// The TIN rules of an employee list, in their order: the text recorded for a TIN that fails, or
// the empty text for one that passes ("APPLIED FOR" always passes).
QString EmployeeTinFinding(const QString& tin);
