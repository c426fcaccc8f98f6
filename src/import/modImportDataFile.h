// The roads by which 1095-B and 1095-C data reach the database from a file, and the company-level
// resets of the import screen. Each reads what it needs from the import screen's hand-over boxes
// and says how it ended, so that the screen can stop, report and store nothing after a failure.
#pragma once
#include "import/ImportHandOver.h"
#include <QString>

class frmDataImportPrep;

// The staging table of a form code: "y15" + "1095B" or "1095C".
QString StagingTableOf(const QString& formCode);

// The text route's hand-over to the text import wizard: the staging table and the chosen file.
extern QString gImportTableName;
extern QString gImportFilePath;

// How a file road ended.
enum class RouteEnd { Done, Cancelled, Failed };
struct RouteResult {
    RouteEnd end = RouteEnd::Done;
    QString message;   // why it failed
};

// The workbook road up to the checks: the file choice, the worksheet read into gridExcel, the rows
// staged, cleaned and checked, the counts left in txtOriginal, txtErrors and txtTotal. Cancelling
// the file choice empties cboTaxForm's text, as the import road expects.
RouteResult OpenExcelTaxFile(frmDataImportPrep& screen);
// The text road: the file choice, then the text import wizard over the screen.
RouteResult OpenTextDataFile(frmDataImportPrep& screen);
// The closing status of a tax file import, on either route: "1095C tax file is imported." or
// "... is not imported.".
QString TaxFileStatus(const QString& code, bool imported);
// What follows the text import wizard's load: the company stamped on every staged row, the clean-up
// and checks, the commit. A step that fails is said in a message, the staging table is emptied and
// nothing is stored.
ImportStepResult FinishTextImport(frmDataImportPrep& screen);
// The warning that an import listed rows on the import error list, titled "Errors Found".
void ShowErrorsFoundWarning();
// The clean-up and checks of what the text import wizard staged.
ImportStepResult CleanUpStagedTaxRows(frmDataImportPrep& screen);
// The commit of what the staging table holds: employees and forms, the 1094-C rebuilt after a
// 1095-C import, the employees' country names, all in one unit of work. A staging table without
// rows commits nothing and changes nothing.
ImportStepResult SaveImportedTaxData(frmDataImportPrep& screen);

// Every 1095 and 1094 row of the company in txtCompID, continuation pages included.
ImportStepResult ResetCompanyTaxForms(ImportHandOver& screen);
// The company's highest PERSID plus one, "1" for a company without employees.
QString NextEmployeePersID(ImportHandOver& screen);
