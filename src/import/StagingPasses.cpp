/*
 * Carries out the clean-up of staged import rows as SQL on the one open connection.
 * RunCleanUpDriver puts a form's passes into one transaction. A pass that rewrites a column reads
 * its rows whole, applies a rule in memory, and sends only the changed values through the
 * temporary table ImportValues into a single UPDATE. The first refusal travels back as an
 * ImportStepResult, and the driver then rolls back. The statement helpers undo nothing themselves,
 * so a caller outside the driver needs its own transaction to avoid keeping half a step.
 */
#include "import/StagingPasses.h"
#include "data/DBObj.h"
#include "data/Services.h"
#include "data/TextRoutines.h"
#include "forms/1095c/Form1095CTables.h"
#include "import/ErrorList.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Ui.h"

namespace import_staging {

namespace {
constexpr qint64 kRowCaptionEveryMs = 50;
}

ImportStatus::ImportStatus(ui::Panel* panel) : panel_(panel) {}

void ImportStatus::Show(const QString& caption)
{
    // Kept even when nothing is painted, so Caption() answers the latest text in a run without a
    // panel too.
    caption_ = caption;
    if (!panel_)
        return;
    panel_->SetCaption(caption);
    panel_->Refresh();
    // Step captions restart the clock as well, so a row caption arriving just after one waits its
    // turn and leaves the step's caption readable.
    lastPaint_.start();
}

void ImportStatus::ShowRow(const QString& caption)
{
    caption_ = caption;
    // Before the first paint the timer is invalid, so the first row caption shows at once. After
    // that, one coming 49 ms after the last paint is only remembered, while one at 50 ms is
    // painted. A skipped caption is not painted later.
    if (lastPaint_.isValid() && lastPaint_.elapsed() < kRowCaptionEveryMs)
        return;
    Show(caption);
}

bool ReadStagedRows(const QString& table, const QStringList& columns, const QString& where, const QString& orderBy,
                    std::vector<StagedRow>& rows, QString* error)
{
    // Rows read before a failure stay in the vector, so a caller must go by the return value and
    // not by whether rows is empty.
    rows.clear();
    db::Database* handle = gDatabase().GetDBHandle();
    if (!handle) {
        if (error)
            *error = QStringLiteral("The database is not open.");
        return false;
    }
    // Table, columns and clauses go into the statement as written; only the table is bracketed.
    // The row identity comes first, so columns[0] is field 1 and lands in values[0].
    QString sql = QStringLiteral("SELECT rowid, ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM [")
                  + table + QStringLiteral("]");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    if (!orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderBy;
    try {
        auto rs = handle->OpenRecordset(sql, {}, db::dbOpenSnapshot);
        const int n = int(columns.size());
        while (!rs->Eof()) {
            StagedRow row;
            row.rowid = rs->Fields(0).toLongLong();
            row.values.reserve(n);
            row.nulls.reserve(n);
            for (int i = 1; i <= n; ++i) {
                const db::Value v = rs->Fields(i).value();
                // Text alone cannot tell a missing value from an empty one, hence the separate
                // flag at the same index.
                row.nulls.push_back(v.isNull());
                row.values.push_back(v.toString());
            }
            rows.push_back(std::move(row));
            rs->MoveNext();
        }
        rs->Close();
    } catch (const db::Error& e) {
        WriteErrorLog(false, QStringLiteral("Read ") + table + QStringLiteral(": ") + e.text() + QStringLiteral(" | ") + sql);
        if (error)
            *error = e.text();
        return false;
    }
    return true;
}

// Builds "SET A = ?, B = ? WHERE rowid = ?" and binds the values in column order with the rowid
// last. It needs at least one column and a value for each of them.
ImportStepResult UpdateStagedRow(const QString& table, long long rowid, const QStringList& columns,
                                 const QStringList& values, const QString& stepLabel)
{
    QString sql = QStringLiteral("UPDATE [") + table + QStringLiteral("] SET ");
    std::vector<db::Value> params;
    params.reserve(values.size() + 1);
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (i > 0)
            sql += QStringLiteral(", ");
        sql += columns[i] + QStringLiteral(" = ?");
        params.emplace_back(values[i]);
    }
    sql += QStringLiteral(" WHERE rowid = ?");
    params.emplace_back(rowid);
    const ImportStepResult r = RunStep(sql, params, stepLabel);
    // With several columns the refusal does not tell which value was at fault, so only a
    // single-column update names it.
    if (r.ok || columns.size() != 1)
        return r;
    // Name the value, so that the user can find it in the workbook.
    return ImportStepResult::Failed(QStringLiteral("The value \"") + values[0] + QStringLiteral("\" could not be stored in ")
                                    + columns[0] + QStringLiteral(". ") + r.message);
}

ImportStepResult RewriteColumn(ImportStatus& status, const QString& table, const QString& column,
                               const QString& orderBy, const QString& rowCaption,
                               const std::function<QString(const QString&)>& rule, const QString& stepLabel)
{
    std::vector<StagedRow> rows;
    QString error;
    // Every rule keeps the empty text.
    if (!ReadStagedRows(table, {column}, column + QStringLiteral(" <> ''"), orderBy, rows, &error))
        return ImportStepResult::Failed(column + QStringLiteral(" could not be read: ") + error);
    ColumnValues changed;
    for (const StagedRow& row : rows) {
        if (!rowCaption.isEmpty())
            status.ShowRow(rowCaption + row[0]);
        QString value = rule(row[0]);
        // Unchanged values are left out, so a column that is already clean costs no write.
        if (value != row[0])
            changed.emplace_back(row.rowid, std::move(value));
    }
    ImportStepResult r = UpdateColumn(table, column, changed, stepLabel);
    if (r.ok)
        r = NullsToEmpty(table, {column}, stepLabel);
    ui::DoEvents();
    return r;
}

ImportStepResult UpdateColumn(const QString& table, const QString& column, const ColumnValues& values,
                              const QString& stepLabel)
{
    if (values.empty())
        return ImportStepResult::Done();
    ImportStepResult r = RunStep(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS ImportValues (Row INTEGER PRIMARY KEY, Value TEXT)"),
                                 {}, stepLabel);
    // The table outlives the call on this connection. Rows left from an earlier column would
    // otherwise collide with the new row numbers or be written into this column.
    if (r.ok)
        r = RunStep(QStringLiteral("DELETE FROM temp.ImportValues"), {}, stepLabel);
    constexpr size_t kChunk = 400;   // two bound values a row, within the engine's limit
    std::vector<db::Value> params;
    // 1000 values go in as chunks of 400, 400 and 200, the last with 400 bound values. Row is the
    // primary key, so a rowid listed twice is refused here.
    for (size_t from = 0; from < values.size() && r.ok; from += kChunk) {
        const size_t to = std::min(values.size(), from + kChunk);
        QString sql = QStringLiteral("INSERT INTO temp.ImportValues (Row, Value) VALUES ");
        params.clear();
        for (size_t i = from; i < to; ++i) {
            sql += i == from ? QStringLiteral("(?, ?)") : QStringLiteral(", (?, ?)");
            params.emplace_back(values[i].first);
            params.emplace_back(values[i].second);
        }
        r = RunStep(sql, params, stepLabel);
    }
    if (!r.ok)
        return r;
    // The closing WHERE matters: without it, each row not in ImportValues would get NULL from the
    // subquery.
    r = RunStep(QStringLiteral("UPDATE [") + table + QStringLiteral("] SET ") + column
                    + QStringLiteral(" = (SELECT Value FROM temp.ImportValues WHERE Row = [") + table
                    + QStringLiteral("].rowid) WHERE rowid IN (SELECT Row FROM temp.ImportValues)"),
                {}, stepLabel);
    if (r.ok)
        return r;
    // Find the value the column refuses.
    for (const auto& [rowid, value] : values) {
        const ImportStepResult one = UpdateStagedRow(table, rowid, {column}, {value}, stepLabel);
        if (!one.ok)
            return one;
    }
    // Each row went in singly, yet the joint statement was refused, so its own refusal still
    // stands and the step fails.
    return r;
}

// Meant to be applied once to a column: "T" becomes "X", but a second pass would find "X", which
// is no tick, and empty it.
QString MarkExpression(const QString& column)
{
    // The tick spelled out rather than through UPPER, so that the many empty cells cost no call.
    return QStringLiteral("CASE WHEN ") + column + QStringLiteral(" IN ('T', 't') THEN 'X' WHEN ") + column
           + QStringLiteral(" IS NULL THEN NULL ELSE '' END");
}

ImportStepResult NullsToEmpty(const QString& table, const QStringList& columns, const QString& stepLabel)
{
    // One statement per column, stopping at the first refusal; columns already done stay changed
    // until the caller rolls back.
    for (const QString& c : columns) {
        const ImportStepResult r = RunStep(QStringLiteral("UPDATE [") + table + QStringLiteral("] SET ") + c
                                               + QStringLiteral(" = '' WHERE ") + c + QStringLiteral(" IS NULL"),
                                           {}, stepLabel);
        if (!r.ok)
            return r;
    }
    return ImportStepResult::Done();
}

ImportStepResult RemoveEmptyRows(const QString& table, const QStringList& columns, const QString& stepLabel)
{
    QStringList empty;
    for (const QString& c : columns)
        empty << QStringLiteral("TRIM(IFNULL(") + c + QStringLiteral(", '')) = ''");
    return RunStep(QStringLiteral("DELETE FROM [") + table + QStringLiteral("] WHERE ") + empty.join(QStringLiteral(" AND ")), {},
                   stepLabel);
}

ImportStepResult RunStep(const QString& sql, const std::vector<db::Value>& params, const QString& stepLabel)
{
    QString error;
    if (gDatabase().Run(sql, params, stepLabel, &error))
        return ImportStepResult::Done();
    return ImportStepResult::Failed(QStringLiteral("The import stopped at the step \"") + stepLabel
                                    + QStringLiteral("\": ") + error);
}

bool CountOf(const QString& sql, const std::vector<db::Value>& params, long long& count, QString* error)
{
    db::Database* handle = gDatabase().GetDBHandle();
    if (!handle) {
        if (error)
            *error = QStringLiteral("The database is not open.");
        return false;
    }
    try {
        // Assigned only when the query succeeds; after a failure the caller's count is as it was.
        count = handle->Scalar(sql, params).toLongLong();
        return true;
    } catch (const db::Error& e) {
        WriteErrorLog(false, QStringLiteral("Count: ") + e.text() + QStringLiteral(" | ") + sql);
        if (error)
            *error = e.text();
        return false;
    }
}

bool CompanyFromText(const QString& text, long long& companyId)
{
    qint32 id = 0;
    // Zero and negative numbers are refused like text that is no id, and companyId is then left
    // untouched.
    if (!IdFromText(text, id) || id <= 0)
        return false;
    companyId = id;
    return true;
}

const QStringList& MonthParts() { return data::FormMonthParts(); }

const QStringList& MonthNames()
{
    // Kept in calendar order so that an index fits both lists: position 5 is "June" here and JUNE
    // in MonthParts.
    static const QStringList names = {
        QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
        QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
        QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
        QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December"),
    };
    return names;
}

CleanUpResult RunCleanUpDriver(const QString& driver, const QString& formType, const QString& table,
                               const QString& companyId, ui::Panel* panel,
                               const std::function<ImportStepResult(ErrorList&, ImportStatus&, CleanUpResult&)>& passes)
{
    CleanUpResult out;
    long long company = 0;
    // Company and connection are checked before the transaction opens, so these two exits have
    // nothing to undo.
    if (!CompanyFromText(companyId, company)) {
        out.message = QStringLiteral("Please choose the company whose forms you import.");
        return out;
    }
    db::Database* handle = gDatabase().GetDBHandle();
    if (!handle) {
        out.message = QStringLiteral("The database is not open.");
        return out;
    }
    ImportStatus status(panel);
    ErrorList list(company, formType, table);
    db::Transaction work(handle);
    ImportStepResult r = passes(list, status, out);
    // Commit is tried only after the passes succeed; a refused commit becomes a failure and takes
    // the same way out as a failed pass.
    if (r.ok && !work.Commit())
        r = ImportStepResult::Failed(QStringLiteral("The cleaned rows could not be kept: ") + work.Error());
    if (!r.ok) {
        work.Rollback();
        // The passes may already have set counts in out. Starting afresh keeps figures of
        // rolled-back work from reaching the screen.
        out = CleanUpResult{};
        out.message = QStringLiteral("The ") + formType + QStringLiteral(" data were not imported. ") + r.message;
        WriteErrorLog(false, driver + QStringLiteral(": ") + out.message);
        return out;
    }
    out.ok = true;
    return out;
}

} // namespace import_staging
