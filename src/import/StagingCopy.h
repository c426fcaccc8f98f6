// The workbook route's first two steps, shared by both forms: a form's worksheet read into the
// import grid as the spreadsheet shows it, and the grid's rows copied into the form's flat staging
// table. One column table per form (column, worksheet column, width, apostrophe rule) drives the
// copy; the forms' modules (modAppend1095B, modAppend1095C) call these with theirs.
#pragma once
#include "import/ImportHandOver.h"
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class ErrorList;

namespace import_staging {

// How a staged value is made from its cell text.
enum class CellRule {
    Trim,                  // blanks off both ends, then cut to the width
    FirstCharacterUpper,   // 1095-C middle initial: the first character, not trimmed, in upper case
    UpperFirstTrimmed,     // 1095-B middle initial: upper case, first character, blanks off
    TrimmedFirstCharacter, // employee list middle initial: white space off (TrimWhiteSpace), then the first character
};

// What a column's values are, beyond text of their width.
enum class ValueKind {
    Text,     // any text without control characters
    Amount,   // an amount as a US user writes one; staged as its digits and point alone
    Mark,     // a tick box: empty (blanks alone count as empty) or the template's "T" / "t", nothing else
    Date,     // a date of birth: a date alone; one with a time of day after it is listed, naming the time
    Country,  // a country: a code or a name the one country reader takes (ReadCountryText), staged as
              // the list's code ("Canada" as CA); one it refuses is listed with its reason, whole
};

struct StagingColumn {
    QString name;
    int sheetColumn = 0;          // 1 = A; 0: no worksheet column, staged empty
    int width = 0;                // the most characters staged
    bool apostrophes = false;     // true: every apostrophe becomes a double quote (names, addresses)
    CellRule rule = CellRule::Trim;
    ValueKind kind = ValueKind::Text;
};

// The columns of y151095C and y151095B in table order, COMPFEDID left out.
const std::vector<StagingColumn>& Columns1095C();
const std::vector<StagingColumn>& Columns1095B();
// The names of the columns that have a worksheet column, in the worksheet's order: the heading row
// of the form's import template, and the order in which a text file saved from it holds its values.
QStringList TemplateColumnNames(const std::vector<StagingColumn>& columns);
// The note the form templates carry in row 2, above the rows of forms: saved as a text file it is a
// line of its own, and never a form.
QString TemplateNote();

// The most records one import reads.
constexpr int kMaxImportRecords = 32759;
// The record count typed into txtExcelRecord: its leading digits (blanks around allowed), 0 for
// none, kMaxImportRecords + 1 for any count above the most one import reads.
int RecordCount(const QString& text);
// The refusal of a count above kMaxImportRecords.
QString TooManyRecordsMessage();

// What the closing status adds when the worksheet holds more records than were read (the count
// typed): how many it holds, how many were read and how many of them imported; empty otherwise.
QString UnreadRecordsNote(const ImportHandOver& screen, long long imported);

// One worksheet's layout in the grid while it is read.
struct SheetLayout {
    QString sheetName;     // "y151095C"
    int headerColumns;     // grid columns while the letters are written (148)
    int gridColumns;       // final grid columns (149)
};

// Reads the worksheet into the grid (row 1, then rows 10 to n + 9 as grid rows 2 to n + 1,
// untrimmed), showing "Reading: N records". n comes from txtExcelRecord; 0 leaves everything as
// it was. A workbook or sheet that cannot be read leaves the grid laid out and empty, and the
// result says why.
ImportStepResult ReadWorksheet(ImportHandOver& screen, const SheetLayout& layout);

// Where grid rows are staged: the table, its column for the company id, and the worksheet row
// that grid row 2 shows (for the message that names a row the table refused).
struct StagingTarget {
    QString table;
    QString companyColumn = QStringLiteral("COMPFEDID");
    int firstSheetRow = 10;
};

// Copies grid rows 2 to Rows - 2 into the table, each value made by its column's rule and bound,
// the company column from txtCompID; all rows in one unit of work, so that a failure stores none.
// The faults of the rows are kept for CheckStagingFaults.
ImportStepResult CopyGrid(ImportHandOver& screen, const StagingTarget& target, const std::vector<StagingColumn>& columns,
                          const QString& caption);
// The form staging tables (COMPFEDID, worksheet rows from 10).
ImportStepResult CopyGrid(ImportHandOver& screen, const QString& table, const std::vector<StagingColumn>& columns,
                          const QString& caption);

// The staged value of one cell text (exposed for the tests of the rules).
QString StagedValue(const StagingColumn& column, const QString& cell);

// A cell as staged: its value, and the fault that puts its row on the error list (empty when
// none). A value that is not stored as the file gives it is a fault: a text longer than its column
// (staged cut, so that the error list shows the row), a spreadsheet's error value (a formula that
// failed: "#N/A", "#REF!", ...), a line break, a control character, a broken character (half of
// a character pair, which would be stored as "?", or one the file's reader could not read), an
// amount that is not one, a tick box holding anything but the template's tick (the clean-up would
// store it as no tick), a date with a time of day after it (a date-and-time cell: "1/15/2004 18:00").
// Faults are codes ("Long R_FNAME", "Error R_SSN #N/A", "Break R_ADDR", "Control R_ADDR",
// "Broken R_FNAME", "Amount AMT_15_JAN", "Mark PART3_17_JAN", "Time R_DOB 18:00", "Country COUNTRYCODE Narnia"); the line of a text file with values past the last
// column has the fault kExtraValues, a value whose quote never closes UnclosedFault.
struct StagedCell {
    QString value;
    QString fault;
};
StagedCell StageCell(const StagingColumn& column, const QString& cell);
inline const QString kExtraValues = QStringLiteral("Extra");
QString TooLongFault(const QString& column);
QString UnclosedFault(const QString& column);
QString MarkFault(const QString& column);
// A country the reader refuses, with as much of the text as a finding's code holds.
QString CountryFault(const QString& column, const QString& value);
// Whether a fault is one of the column's (of any kind).
bool IsFaultOf(const QString& fault, const QString& column);
// The error-list reason of a fault of one of the columns.
QString StagingFaultMessage(const std::vector<StagingColumn>& columns, const QString& fault);

// The faults of the rows being staged, kept on the connection (temp.ImportStagingFaults) from the
// staging to the clean-up that lists them. Staging starts by forgetting earlier ones.
ImportStepResult ForgetStagingFaults();
ImportStepResult KeepStagingFaults(const std::vector<std::pair<long long, QString>>& faults);   // rowid, fault
// Which staged rows a fault takes off: every row of the company with the faulty row's SSN (a
// person's forms stand or fall together), or the faulty row alone (an employee list, whose rows
// are listed row by row; another row of the TIN is listed by the one-employee check).
enum class FaultTakes { RowsOfItsSsn, ItsRowAlone };
// The clean-up's pass over them: each fault whose row is still staged is a finding of that row,
// listed with its reason; then they are forgotten.
ImportStepResult CheckStagingFaults(ErrorList& list, const std::vector<StagingColumn>& columns,
                                    FaultTakes takes = FaultTakes::RowsOfItsSsn);

// How the import grid shows a cell: a long text cut to its first kShownCellChars characters and
// "...", so that painting a huge cell costs no more than a short one. The value itself is kept
// whole for the staging (ImportHandOver::longCells).
constexpr int kShownCellChars = 300;
QString ShownCellText(const QString& cell);
// Puts a cell into the import grid as shown, keeping a long one whole beside it; and reads it back
// whole.
void PutGridCell(ImportHandOver& screen, int row, int col, const QString& text);
QString GridCell(const ImportHandOver& screen, int row, int col);
// Empties the import grid back to two rows and two columns, its long cells forgotten with it.
void ClearGrid(ImportHandOver& screen);

} // namespace import_staging
