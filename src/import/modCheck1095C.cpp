#include "import/modCheck1095C.h"
#include "import/CoveredLineCheck.h"
#include "import/ImportRules.h"
#include "platform/ui/Events.h"

using namespace import_staging;

namespace {

const QString kTable = QStringLiteral("y151095C");

// The month abbreviations of the code check's codes ("Invalid14Jun").
const QStringList& CodeMonths()
{
    static const QStringList m = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return m;
}

ImportStepResult ReadFailed(const QString& what, const QString& error)
{
    return ImportStepResult::Failed(what + QStringLiteral(" could not be read: ") + error);
}

// One pass over one column: a value the rule refuses earns the code, and the cell is emptied.
ImportStepResult CellPass(ErrorList& list, const QString& column, const std::function<bool(const QString&)>& valid,
                          const QString& code, const QString& message, const QString& recordLabel)
{
    ImportStepResult r = list.StartPass();
    if (!r.ok)
        return r;
    std::vector<StagedRow> rows;
    QString error;
    // The empty value is valid in every such pass.
    if (!ReadStagedRows(kTable, {QStringLiteral("R_SSN"), column}, column + QStringLiteral(" <> ''"), QStringLiteral("R_SSN"),
                        rows, &error))
        return ReadFailed(column, error);
    // Collected during the loop and written in one update after it. A failure to record a finding
    // returns before the update, so no cell of the pass is emptied by then.
    ColumnValues emptied;
    for (const StagedRow& row : rows) {
        if (valid(row[1]))
            continue;
        if (r = list.Record(row.rowid, row[0], code, recordLabel); !r.ok)
            return r;
        emptied.emplace_back(row.rowid, QString());
    }
    // Emptying the cell keeps the refused value from the passes that follow; the either-or check,
    // for one, no longer sees it.
    if (r = UpdateColumn(kTable, column, emptied, QStringLiteral("Invalid Code")); !r.ok)
        return r;
    ui::DoEvents();
    return list.List(ErrorList::Notes::FillEmpty, [&message](const QString&) { return message; });
}

// Either all 12 months or single months, not both, on one line.
ImportStepResult EitherOrPass(ErrorList& list, const QString& stem, const QString& code, const QString& message)
{
    ImportStepResult r = list.StartPass();
    if (!r.ok)
        return r;
    // Position 0 is the SSN, 1 the all-months cell and the months start at 2, which is why the
    // loop below takes the values from 2 on.
    QStringList columns = {QStringLiteral("R_SSN"), stem + QStringLiteral("_ALL")};
    for (const QString& m : MonthParts())
        columns << stem + "_" + m;
    std::vector<StagedRow> rows;
    QString error;
    // A row without an all-months value cannot break the rule, so it is not read.
    if (!ReadStagedRows(kTable, columns, stem + QStringLiteral("_ALL <> ''"), QStringLiteral("R_SSN"), rows, &error))
        return ReadFailed(stem, error);
    for (const StagedRow& row : rows) {
        if (!import_rules::IsEitherOrBroken(row[1], row.values.mid(2)))
            continue;
        // Only recorded: both values stay in the table, since nothing tells which of them was
        // meant.
        r = list.Record(row.rowid, row[0], code, QStringLiteral("Invalid Code"));
        if (!r.ok)
            return r;
    }
    ui::DoEvents();
    return list.List(ErrorList::Notes::InListing, [&message](const QString&) { return message; });
}

ImportStepResult CodePasses(ErrorList& list, ImportStatus& status, const QString& lineNumber,
                            import_rules::CodeLine line)
{
    const QString stem = QStringLiteral("CODE_") + lineNumber;
    // Binds the line, so that CellPass can call the rule with the cell's value alone.
    const auto valid = [line](const QString& v) { return import_rules::IsValidCode(v, line); };
    for (int m = -1; m < 12; ++m) {
        status.Show(QStringLiteral("Check Code ") + lineNumber + QStringLiteral("..."));
        const QString column = stem + "_" + (m < 0 ? QStringLiteral("ALL") : MonthParts()[m]);
        const QString code = QStringLiteral("Invalid") + lineNumber + (m < 0 ? QStringLiteral("All") : CodeMonths()[m]);
        const QString message = QStringLiteral("The Code ") + lineNumber
                                + (m < 0 ? QString() : QStringLiteral(" ") + MonthNames()[m]) + QStringLiteral(" is invalid");
        const ImportStepResult r = CellPass(list, column, valid, code, message, QStringLiteral("Invalid Code"));
        if (!r.ok)
            return r;
    }
    return ImportStepResult::Done();
}

} // namespace

ImportStepResult CheckCodes1095C(ErrorList& list, ImportStatus& status)
{
    status.Show(QStringLiteral("Check Month Start..."));
    ImportStepResult r = CellPass(list, QStringLiteral("MONTH_START"), &import_rules::IsValidMonthStart,
                                  QStringLiteral("InvalidMonth"), QStringLiteral("The MONTH START is invalid"),
                                  QStringLiteral("Invalid Month"));
    if (!r.ok)
        return r;
    if (r = CodePasses(list, status, QStringLiteral("14"), import_rules::CodeLine::Line14); !r.ok)
        return r;
    if (r = CodePasses(list, status, QStringLiteral("16"), import_rules::CodeLine::Line16); !r.ok)
        return r;
    // Has to follow the code passes: an invalid all-months code is empty by now and does not count
    // as a second entry beside the months. The findings are recorded as "Code14Dupe" and
    // "Code16Dupe".
    for (const char* number : {"14", "16"}) {
        const QString line = QLatin1String(number);
        status.Show(QStringLiteral("Check Code Box ") + line + QStringLiteral("..."));
        r = EitherOrPass(list, QStringLiteral("CODE_") + line, QStringLiteral("Code") + line + QStringLiteral("Dupe"),
                         QStringLiteral("Box ") + line
                             + QStringLiteral(" code is required in either All 12 months or in individual month"));
        if (!r.ok)
            return r;
    }
    return ImportStepResult::Done();
}

ImportStepResult CheckBox15Amounts(ErrorList& list)
{
    for (int m = -1; m < 12; ++m) {
        const QString part = m < 0 ? QStringLiteral("ALL") : MonthParts()[m];
        const QString codeColumn = QStringLiteral("CODE_14_") + part;
        const QString amountColumn = QStringLiteral("AMT_15_") + part;
        ImportStepResult r = list.StartPass();
        if (!r.ok)
            return r;
        std::vector<StagedRow> rows;
        QString error;
        // A row with neither a code nor an amount for this part is left out. CODE_14_ALL is read
        // as well because the rule for a single month also depends on the all-months code.
        if (!ReadStagedRows(kTable, {QStringLiteral("R_SSN"), codeColumn, amountColumn, QStringLiteral("CODE_14_ALL")},
                            codeColumn + QStringLiteral(" <> '' OR ") + amountColumn + QStringLiteral(" <> ''"),
                            QStringLiteral("R_SSN"), rows, &error))
            return ReadFailed(amountColumn, error);
        ColumnValues amounts;
        for (const StagedRow& row : rows) {
            const import_rules::AmountOutcome out = m < 0 ? import_rules::AllMonthsAmount(row[1], row[2])
                                                          : import_rules::MonthAmount(m, row[3], row[1], row[2]);
            // Only amounts the rule has changed are collected, so the other rows are not
            // rewritten.
            if (out.amount != row[2])
                amounts.emplace_back(row.rowid, out.amount);
            if (!out.code.isEmpty()) {
                r = list.Record(row.rowid, row[0], out.code, QStringLiteral("Record Invalid Amount"));
                if (!r.ok)
                    return r;
            }
        }
        if (r = UpdateColumn(kTable, amountColumn, amounts, QStringLiteral("Record Invalid Amount")); !r.ok)
            return r;
        // A NULL amount is not matched by the <> '' test above, so the loop may never meet it;
        // this step makes it empty text.
        if (r = NullsToEmpty(kTable, {amountColumn}, QStringLiteral("Record Invalid Amount")); !r.ok)
            return r;
        ui::DoEvents();
        if (r = list.List(ErrorList::Notes::InListing, &import_rules::AmountMessage); !r.ok)
            return r;
    }
    ui::Pause(200);
    return ImportStepResult::Done();
}

ImportStepResult CheckCoverage1095C(ErrorList& list)
{
    ImportStepResult r = list.StartPass();
    if (!r.ok)
        return r;
    // The order fixes the positions used below: 0 is the SSN, 1 to 18 are the boxes A, B and C of
    // six lines, and 19 is PART3_COVERAGE. Another line or box here would shift the box and the
    // count of 18.
    QStringList columns = {QStringLiteral("R_SSN")};
    for (int line = 17; line <= 22; ++line)
        for (const char* box : {"A", "B", "C"})
            columns << QStringLiteral("PART3_") + QString::number(line) + QLatin1String(box);
    columns << QStringLiteral("PART3_COVERAGE");
    std::vector<StagedRow> rows;
    QString error;
    QString given;
    // Joins a test for each column except the SSN with OR, so a row is read as soon as one box or
    // the coverage mark is filled. A row with nothing in Part III has nothing to compare.
    for (const QString& c : columns.mid(1))
        given += (given.isEmpty() ? QString() : QStringLiteral(" OR ")) + c + QStringLiteral(" <> ''");
    if (!ReadStagedRows(kTable, columns, given, QStringLiteral("R_SSN"), rows, &error))
        return ReadFailed(QStringLiteral("The self-insured coverage"), error);
    for (const StagedRow& row : rows) {
        const QString code = import_rules::CoverageFinding(row.values.mid(1, 18), row[19]);
        if (code.isEmpty())
            continue;
        r = list.Record(row.rowid, row[0], code, QStringLiteral("Record Invalid Name"));
        if (!r.ok)
            return r;
    }
    ui::DoEvents();
    // Each finding says what is wrong, in the words of the form, never as the bare code.
    r = list.List(ErrorList::Notes::FillEmpty, [](const QString& code) {
        if (code == QLatin1String("CoveredMissed"))
            return QStringLiteral("At least one covered individual required in Part III");
        if (code == QLatin1String("SelfInsured"))
            // Within the 75 characters the list's column holds.
            return QStringLiteral("Part III lists covered individuals but the self-insured box is not marked");
        return QString();
    });
    if (!r.ok)
        return r;
    ui::Pause(200);
    return ImportStepResult::Done();
}

// The column stem and the line number are given separately and must name the same line, as
// PART3_17 does with 17.
ImportStepResult CheckCoveredLine17(ErrorList& list) { return import_checks::CheckCoveredLine(list, "PART3_17", 17); }
ImportStepResult CheckCoveredLine18(ErrorList& list) { return import_checks::CheckCoveredLine(list, "PART3_18", 18); }
ImportStepResult CheckCoveredLine19(ErrorList& list) { return import_checks::CheckCoveredLine(list, "PART3_19", 19); }
ImportStepResult CheckCoveredLine20(ErrorList& list) { return import_checks::CheckCoveredLine(list, "PART3_20", 20); }
ImportStepResult CheckCoveredLine21(ErrorList& list) { return import_checks::CheckCoveredLine(list, "PART3_21", 21); }
ImportStepResult CheckCoveredLine22(ErrorList& list) { return import_checks::CheckCoveredLine(list, "PART3_22", 22); }
