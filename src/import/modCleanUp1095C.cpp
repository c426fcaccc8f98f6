#include "import/modCleanUp1095C.h"
#include "data/DBObj.h"
#include "data/Services.h"
#include "import/ImportRules.h"
#include "import/RecipientChecks.h"
#include "import/RequiredValues.h"
#include "import/StagingCopy.h"
#include "import/modCheck1095C.h"
#include "platform/ui/Ui.h"

using namespace import_staging;

namespace {

const QString kTable = QStringLiteral("y151095C");
const QString kFormType = QStringLiteral("1095-C");

QString LineColumn(int line, const QString& box) { return QStringLiteral("PART3_") + QString::number(line) + box; }

// The rows that hold nothing go; a record without an SSN is listed; then SSNs, dates of birth,
// the start month, the count of staged rows and the amounts.
ImportStepResult Normalise(ErrorList& list, ImportStatus& status, long long& original)
{
    status.Show(QStringLiteral("Clean up 1095-C tax..."));
    QStringList columns;
    for (const StagingColumn& c : Columns1095C())
        columns << c.name;
    ImportStepResult r = RemoveEmptyRows(kTable, columns, QStringLiteral("Delete Blank row in y151095C"));
    if (r.ok)
        r = import_checks::CheckSsnGiven1095C(list);
    if (!r.ok)
        return r;
    ui::DoEvents();

    status.Show(QStringLiteral("Check TIN format . . ."));
    QStringList tins = {QStringLiteral("R_SSN")};
    for (int line = 17; line <= 22; ++line)
        tins << LineColumn(line, "B");
    for (const QString& c : tins)
        if (r = RewriteColumn(status, kTable, c, c, QStringLiteral("Check TIN format: "), &import_rules::NormalisedSsn,
                              QStringLiteral("Check TIN format"));
            !r.ok)
            return r;
    for (int line = 17; line <= 22; ++line) {
        const QString c = LineColumn(line, "C");
        if (r = RewriteColumn(status, kTable, c, c, QStringLiteral("Check DOB format: "), &import_rules::NormalisedDate,
                              QStringLiteral("Check DOB format"));
            !r.ok)
            return r;
    }
    if (r = RewriteColumn(status, kTable, QStringLiteral("MONTH_START"), QStringLiteral("R_SSN"), QString(),
                          &import_rules::NormalisedMonthStart, QStringLiteral("Format Month Start"));
        !r.ok)
        return r;

    status.Show(QStringLiteral("Format 1095-C tax..."));
    QString error;
    if (!CountOf(QStringLiteral("SELECT COUNT(COMPFEDID) FROM y151095C;"), {}, original, &error))
        return ImportStepResult::Failed(QStringLiteral("The staged rows could not be counted: ") + error);
    ui::DoEvents();

    QStringList amounts = {QStringLiteral("AMT_15_ALL")};
    for (const QString& m : MonthParts())
        amounts << QStringLiteral("AMT_15_") + m;
    for (const QString& c : amounts)
        if (r = RewriteColumn(status, kTable, c, QStringLiteral("R_SSN"), QString(), &import_rules::NormalisedAmount,
                              QStringLiteral("Format Amounts"));
            !r.ok)
            return r;
    return ImportStepResult::Done();
}

// A covered line that names nobody (no name, SSN or date of birth) loses its marks, on every row
// ("APPLIED FOR" ones too). Rows whose line holds nothing but empty texts already are left
// unwritten: most rows leave most lines empty.
ImportStepResult ClearUnnamedLines()
{
    for (int line = 17; line <= 22; ++line) {
        QStringList cleared = {LineColumn(line, "A"), LineColumn(line, "D")};
        for (const QString& m : MonthParts())
            cleared << LineColumn(line, "_" + m);
        QString sql = QStringLiteral("UPDATE y151095C SET ") + cleared.join(QStringLiteral(" = '', ")) + QStringLiteral(" = ''");
        QStringList nobody;
        for (const char* box : {"A", "B", "C"})
            nobody << QStringLiteral("IFNULL(") + LineColumn(line, QLatin1String(box)) + QStringLiteral(", '') = ''");
        sql += QStringLiteral(" WHERE ") + nobody.join(QStringLiteral(" AND "));
        sql += QStringLiteral(" AND (") + cleared.join(QStringLiteral(" IS NOT '' OR ")) + QStringLiteral(" IS NOT '')");
        const ImportStepResult r = RunStep(sql, {}, QStringLiteral("Clear Covered Line"));
        if (!r.ok)
            return r;
        ui::DoEvents();
    }
    return ImportStepResult::Done();
}

// The employees' TINs: listed, with their messages.
ImportStepResult CheckTins(ErrorList& list, ImportStatus& status)
{
    status.Show(QStringLiteral("Check TIN errors..."));
    ImportStepResult r = list.StartPass();
    if (!r.ok)
        return r;
    std::vector<StagedRow> rows;
    QString error;
    // Each staged row's own SSN, judged by the TIN rule: no two people are compared here.
    if (!ReadStagedRows(kTable, {QStringLiteral("R_SSN")}, QStringLiteral("R_SSN <> ''"), QStringLiteral("R_SSN"), rows, &error))
        return ImportStepResult::Failed(QStringLiteral("The employees' SSNs could not be read: ") + error);
    for (const StagedRow& row : rows) {
        const QString code = import_rules::TinFinding1095C(row[0]);
        if (code.isEmpty())
            continue;
        if (r = list.Record(row.rowid, row[0], code, QStringLiteral("Record Wrong TIN")); !r.ok)
            return r;
    }
    r = list.List(ErrorList::Notes::InListing, [](const QString& code) {
        return code == QLatin1String("Incorrect") ? QStringLiteral("The TIN is incorrect") : QStringLiteral("The TIN is invalid");
    });
    if (!r.ok)
        return r;
    ui::DoEvents();
    ui::Pause(200);
    return ImportStepResult::Done();
}

ImportStepResult Run(ErrorList& list, ImportStatus& status, CleanUpResult& out, bool append)
{
    ImportStepResult r = list.Begin();
    if (r.ok)
        r = Normalise(list, status, out.original);
    if (r.ok)
        r = CheckStagingFaults(list, Columns1095C());
    if (r.ok)
        r = ClearUnnamedLines();
    if (r.ok)
        r = CheckCodes1095C(list, status);
    if (r.ok)
        r = CheckBox15Amounts(list);
    if (r.ok)
        r = SetPart3Flags1095C();
    if (r.ok)
        r = CheckCoverage1095C(list);
    using Check = ImportStepResult (*)(ErrorList&);
    const Check lines[] = {&CheckCoveredLine17, &CheckCoveredLine18, &CheckCoveredLine19,
                           &CheckCoveredLine20, &CheckCoveredLine21, &CheckCoveredLine22};
    for (int i = 0; i < 6 && r.ok; ++i) {
        status.Show(QStringLiteral("Checking Covered Individuals Line ") + QString::number(17 + i) + QStringLiteral(" ..."));
        r = lines[i](list);
        ui::DoEvents();
    }
    if (r.ok)
        r = CheckTins(list, status);
    // One finished form per employee: once in the file, and on Add none beside a finished one.
    if (r.ok)
        r = import_checks::CheckRecipientOnce(list);
    // One SSN is one person: a record under a stored employee's SSN with another name is listed.
    if (r.ok)
        r = import_checks::CheckStoredNames(list);
    if (r.ok && append)
        r = import_checks::CheckNoFinishedForm(list, QStringLiteral("[1095C]"));
    if (r.ok)
        r = list.Reject();
    // What is left is asked what the 1095-C screen asks before it stores a form.
    if (r.ok)
        r = import_checks::CheckRequired1095C(list);
    if (r.ok)
        r = list.Reject();
    out.errors = list.Rejected();
    QString error;
    if (r.ok && !CountOf(QStringLiteral("SELECT COUNT(COMPFEDID) FROM y151095C;"), {}, out.total, &error))
        r = ImportStepResult::Failed(QStringLiteral("The staged rows could not be counted: ") + error);
    return r;
}

} // namespace

ImportStepResult SetPart3Flags1095C()
{
    // One statement over the table: a date of birth goes where the line gives an SSN, and every
    // tick "T" / "t" becomes "X" (a cell without a value stays without one). Any other mark put its
    // row on the error list when it was staged, so what is emptied here is never committed.
    QString sql = QStringLiteral("UPDATE y151095C SET PART3_COVERAGE = ") + MarkExpression(QStringLiteral("PART3_COVERAGE"));
    for (int line = 17; line <= 22; ++line) {
        const QString b = LineColumn(line, "B");
        const QString c = LineColumn(line, "C");
        sql += QStringLiteral(", ") + c + QStringLiteral(" = CASE WHEN ") + b + QStringLiteral(" <> '' THEN '' ELSE ") + c
               + QStringLiteral(" END");
        for (const QString& m : MonthParts())
            sql += QStringLiteral(", ") + LineColumn(line, "_" + m) + QStringLiteral(" = ") + MarkExpression(LineColumn(line, "_" + m));
        sql += QStringLiteral(", ") + LineColumn(line, "D") + QStringLiteral(" = ") + MarkExpression(LineColumn(line, "D"));
    }
    const ImportStepResult r = RunStep(sql, {}, QStringLiteral("Update Notes"));
    ui::DoEvents();
    return r;
}

CleanUpResult CleanUpStaging1095C(const QString& companyId, ui::Panel* panel, bool append)
{
    return RunCleanUpDriver(QStringLiteral("CleanUpStaging1095C"), kFormType, kTable, companyId, panel,
                            [append](ErrorList& list, ImportStatus& status, CleanUpResult& out) {
                                return Run(list, status, out, append);
                            });
}

CleanUpResult CleanUpStaging1095C(ImportHandOver& screen)
{
    return CleanUpStaging1095C(screen.txtCompID ? screen.txtCompID->Text() : QString(), screen.SSPanel,
                               screen.chkAppend && screen.chkAppend->Value() != 0);
}
