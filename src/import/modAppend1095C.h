// The 1095-C import module: the worksheet "y151095C" read into the import grid, and the grid's rows
// copied into the staging table y151095C. Both read and write the import screen's controls.
#pragma once
#include "import/ImportHandOver.h"

// Reads the worksheet "y151095C" of the workbook in lblDirectory into gridExcel: its header row
// and txtExcelRecord records from row 10, as the spreadsheet shows them.
ImportStepResult ReadExcelSheet1095C(ImportHandOver& screen);
// Stages grid rows 2 to Rows - 2 in y151095C for the company in txtCompID, all or none.
ImportStepResult CopyGridToStaging1095C(ImportHandOver& screen);
// Stores what the clean-up left in y151095C as the company's employees and finished forms, all
// or nothing (see import/ImportCommit.h).
ImportStepResult SaveStaging1095C(ImportHandOver& screen);
