// What every clean-up step and check of a form import shares: the status caption of the run, the
// staged rows read with their row identities before any of them is changed, and single statements
// that report their refusal as the step's failure.
#pragma once
#include "import/ImportHandOver.h"
#include "platform/db/Value.h"
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

namespace ui {
class Panel;
}

class ErrorList;

namespace import_staging {

// The status caption of a run. A step's caption is shown and painted at once; captions shown for
// each row are painted at most every 50 ms, so that a long pass is not slowed by its own captions.
// Without a panel (a run without the import screen) nothing is shown.
class ImportStatus {
public:
    explicit ImportStatus(ui::Panel* panel = nullptr);
    void Show(const QString& caption);
    void ShowRow(const QString& caption);
    QString Caption() const { return caption_; }

private:
    ui::Panel* panel_;
    QString caption_;
    QElapsedTimer lastPaint_;
};

// One staged row as read: its row identity and the selected columns as text (a missing value
// reads as the empty text; nulls[i] tells whether it had none).
struct StagedRow {
    long long rowid = 0;
    QStringList values;
    std::vector<bool> nulls;
    const QString& operator[](int i) const { return values[i]; }
};

// Reads "SELECT rowid, <columns> FROM <table> [WHERE where] [ORDER BY orderBy]" whole before the
// caller changes a row. A pass reads only the rows its rule can judge or change (where), so that
// the many empty cells of a workbook cost nothing. False, with the engine's refusal in error, when
// the statement cannot be read.
bool ReadStagedRows(const QString& table, const QStringList& columns, const QString& where, const QString& orderBy,
                    std::vector<StagedRow>& rows, QString* error);

// Writes the given columns of one staged row.
ImportStepResult UpdateStagedRow(const QString& table, long long rowid, const QStringList& columns,
                                 const QStringList& values, const QString& stepLabel);

// Rewrites one column of every staged row by a rule that keeps the empty text (rows read first, in orderBy order, and written
// by their identity when the value changes; a missing value is stored as the empty text). With a
// rowCaption, each row shows that caption followed by its value as read.
ImportStepResult RewriteColumn(ImportStatus& status, const QString& table, const QString& column,
                               const QString& orderBy, const QString& rowCaption,
                               const std::function<QString(const QString&)>& rule, const QString& stepLabel);

// The stored form of a mark as an expression over its column: "X" for a tick of the workbook ("T"
// or "t"), the empty text for anything else; a cell without a value stays without one.
QString MarkExpression(const QString& column);

// New values of one column for many staged rows (rowid, value), set by one statement: the values
// go in chunks into a temporary table first. When the statement is refused (a value too wide for
// the column), the rows are written one at a time, so that the message names the value.
using ColumnValues = std::vector<std::pair<long long, QString>>;
ImportStepResult UpdateColumn(const QString& table, const QString& column, const ColumnValues& values,
                              const QString& stepLabel);

// Stores a missing value of each column as the empty text, as a row saved back would.
ImportStepResult NullsToEmpty(const QString& table, const QStringList& columns, const QString& stepLabel);

// Deletes the staged rows that hold nothing in any of the columns (each empty, blanks alone or
// missing): rows a worksheet was read for beyond its last record, a blank line of a text file. A
// row with anything in it stays, to be stored or listed with its reason.
ImportStepResult RemoveEmptyRows(const QString& table, const QStringList& columns, const QString& stepLabel);

// One statement with bound values; a refusal is the step's failure, in the user's words.
ImportStepResult RunStep(const QString& sql, const std::vector<db::Value>& params, const QString& stepLabel);

// The first column of the first row as a whole number; false when the statement is refused.
bool CountOf(const QString& sql, const std::vector<db::Value>& params, long long& count, QString* error);

// The company of an import from the import screen's txtCompID: false when it holds no company id.
bool CompanyFromText(const QString& text, long long& companyId);

// The twelve month parts of the form columns: JAN .. MAY, JUNE, JULY, AUG, SEPT .. DEC.
const QStringList& MonthParts();
// Full month names, January to December.
const QStringList& MonthNames();

// The outcome of a clean-up driver: done, or stopped with a message for the user; and the three
// counts it leaves for the import screen (valid when ok).
struct CleanUpResult {
    bool ok = false;
    QString message;
    long long original = 0;   // staged rows after normalising, before the checks
    long long errors = 0;     // this run's rows of the import error list
    long long total = 0;      // staged rows left for the commit
};

// Runs the passes of a form's clean-up driver (named driver, for the error log) for the company
// in companyId in one unit of work, with the run's error list of the form type over its staging
// table. A missing company or database, a failing pass or a refused commit keeps nothing and
// answers the message that names the form ("The 1095-C data were not imported. ...").
CleanUpResult RunCleanUpDriver(const QString& driver, const QString& formType, const QString& table,
                               const QString& companyId, ui::Panel* panel,
                               const std::function<ImportStepResult(ErrorList&, ImportStatus&, CleanUpResult&)>& passes);

} // namespace import_staging
