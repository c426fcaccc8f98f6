// The upload workbook: the page-1 transfer table of a form, each row beside its own continuation
// page, written as "<form>.xlsx" in the folder of the e-file run's own (UploadRunFolder) (layout: docs/efile-upload-workbook.md).
//
//   if (CreateExcel1095C() != ExportStatus::Saved) ... stop the run: nothing to upload ...
#pragma once
#include <QString>
#include <functional>

enum class ExportStatus {
    Saved,      // the workbook was written
    NoRecords,  // the transfer table holds no row: "No 1095-C Record Found." was shown, nothing written
    Failed,     // the workbook could not be written: the failure was logged and shown
};

// The workbook of "1095-C" or "1095-B" from the transfer tables as they stand (after
// FinishIRSRecords). Sheet named by the form text; rows 1 to 11 a header; from row 12 one row
// per page-1 row in stored order, its text columns from column 1, and the text columns of the
// continuation row with the same company, employee and form number from column 158 (1095-C) or
// 128 (1095-B). Long columns are not written. The file is written under a temporary name and
// renamed into place, so a failure leaves any earlier workbook as it was. The E-file folder is
// created when missing. False with the reason in error; an empty table is not a failure of this
// function: rows tells how many were written.
bool SaveAsExcel(const QString& formText, QString* error = nullptr, int* rows = nullptr);

// The run's steps around SaveAsExcel, with the main window's pointer and status texts. 1095-B
// also shows steps through showMessage (the screen's message label) where the screen did.
ExportStatus CreateExcel1095C(const std::function<void(const QString&)>& showMessage = {});
ExportStatus CreateExcel1095B(const std::function<void(const QString&)>& showMessage = {});

// The path of a form's upload workbook in the present run's folder ("1095-C" gives
// <program folder>/E-file/.filarion-upload-<process id>-XXXXXX/1095-C.xlsx).
QString UploadWorkbookPath(const QString& formText);

// The one wording of a write that failed during the e-file run (the transfer rows in the
// database, the upload workbook): "<what> could not be written:", a line break and the reason,
// with the critical icon and the title "E-file My Forms".
void SayWriteFailure(const QString& what, const QString& why);
