// How long a 1095-C workbook of 10,000 rows takes to come into a fresh company: the worksheet
// read, the rows staged, cleaned and checked, and the commit with the 1094-C rebuild, against a
// goal of 2 s on one core with the import's fixed pauses set to zero (their total is measured and
// printed beside the figure). Beside it, SQLite's own rate for the same 10,000 staging rows: one
// prepared INSERT per row in one transaction, straight through the C API.
#include "../common/ProgramRun.h"
#include "../common/TimesCollector.h"
#include "import/StagingCopy.h"
#include "import/frmDataImportPrep.h"
#include "import/modAppend1095C.h"
#include "import/modImportDataFile.h"
#include "platform/ui/Events.h"
#include "platform/ui/Ui.h"
#include "platform/workbook/WorkbookWriter.h"
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <cstdio>
#include <map>

namespace {

constexpr double kGoalMs = 2000;

db::Database& Db() { return *gDatabase().GetDBHandle(); }
QString gWorkbook;

// A "y151095C" workbook as a user fills it: one employee per row from row 10, Part II for all 12
// months, two covered individuals. A mark cell holds "T", as the template's mark cells do; any
// other text is read as no mark, and a listed individual without a month would reject the row.
void WriteWorkbook(const QString& path, int rows)
{
    wb::WorkbookWriter out(path);
    const int sheet = out.AddSheet(QStringLiteral("y151095C"));
    std::map<QString, int> place;
    for (const auto& c : import_staging::Columns1095C())
        if (c.sheetColumn > 0) {
            place[c.name] = c.sheetColumn;
            out.WriteString(sheet, 1, c.sheetColumn, c.name);
        }
    for (int i = 0; i < rows; ++i) {
        const int r = 10 + i;
        // Areas 100-599 stay clear of the refused 666; every SSN of the 10,000 differs.
        const QString ssn = QStringLiteral("%1-%2-%3").arg(100 + i % 500).arg(10 + i % 89).arg(1000 + i % 9000);
        const std::pair<const char*, QString> values[] = {
            {"R_FNAME", QStringLiteral("First%1").arg(i)}, {"R_LNAME", QStringLiteral("Last%1").arg(i)}, {"R_SSN", ssn},
            {"R_ADDR", QStringLiteral("%1 Elm St").arg(i)}, {"R_CITY", QStringLiteral("Albany")}, {"R_STATE", QStringLiteral("NY")},
            {"R_POSTALCODE", QStringLiteral("12207")}, {"CODE_14_ALL", QStringLiteral("1E")}, {"AMT_15_ALL", QStringLiteral("125.00")},
            {"CODE_16_ALL", QStringLiteral("2C")}, {"PART3_COVERAGE", QStringLiteral("T")},
            {"PART3_17A", QStringLiteral("First%1 Last%1").arg(i)}, {"PART3_17B", ssn}, {"PART3_17D", QStringLiteral("T")},
            {"PART3_18A", QStringLiteral("Kid%1 Last%1").arg(i)}, {"PART3_18C", QStringLiteral("01/02/2003")},
            {"PART3_18D", QStringLiteral("T")}};
        for (const auto& [column, text] : values)
            out.WriteString(sheet, r, place.at(QLatin1String(column)), text);
    }
    QString error;
    if (!out.Close(&error))
        std::fprintf(stderr, "the workbook was not written: %s\n", qPrintable(error));
}

// A fresh company: no employees, forms, error rows or staged rows.
void FreshCompany()
{
    for (const char* sql : {"DELETE FROM PERSON", "DELETE FROM [1095C]", "DELETE FROM [1095C2]", "DELETE FROM [1094C]",
                            "DELETE FROM TempPayeeErr", "DELETE FROM y151095C", "DELETE FROM EFileLog"})
        Db().Execute(QLatin1String(sql));
}

frmDataImportPrep* Screen(int rows = bench::RowsToUse())
{
    frmDataImportPrep* s = frmDataImportPrepForm();
    s->txtCompID->SetText(QString::number(bench::kCompanyId));
    s->txtFormList->SetText(QStringLiteral("1095C"));
    s->txtExcelRecord->SetText(QString::number(rows));
    s->lblDirectory->SetCaption(gWorkbook);
    s->txtPayerTIN->SetText(QStringLiteral("20-1234567"));
    s->txtPayerName1->SetText(QStringLiteral("ACME HOLDINGS"));
    s->chkAppend->SetValue(0);
    return s;
}

// The workbook road after the file choice, as the import screen runs it.
bool ImportOnce(QString* error, int rows = bench::RowsToUse())
{
    frmDataImportPrep* s = Screen(rows);
    ImportStepResult step = ReadExcelSheet1095C(*s);
    if (step.ok)
        step = CopyGridToStaging1095C(*s);
    if (step.ok)
        step = CleanUpStagedTaxRows(*s);
    if (step.ok)
        step = SaveImportedTaxData(*s);
    Db().Execute(QStringLiteral("DELETE FROM y151095C"));
    if (!step.ok && error)
        *error = step.message;
    return step.ok;
}

void BM_Import_Workbook1095C(benchmark::State& state)
{
    long long forms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FreshCompany();
        state.ResumeTiming();
        QString error;
        if (!ImportOnce(&error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        state.PauseTiming();
        forms = Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM [1095C] WHERE COMPFEDID = ?"), {static_cast<long long>(bench::kCompanyId)})
                    .toLongLong();
        state.ResumeTiming();
        // A workbook rejected in part or whole would time a lighter import than the one named.
        if (forms != bench::RowsToUse()) {
            state.SkipWithError(qPrintable(QStringLiteral("%1 of %2 forms were committed").arg(forms).arg(bench::RowsToUse())));
            return;
        }
    }
    state.counters["forms"] = static_cast<double>(forms);
}

// The floor: the staging rows of the same workbook inserted again by SQLite, one prepared
// statement, every column bound, one transaction.
void BM_Sqlcipher_InsertStagingRows(benchmark::State& state)
{
    FreshCompany();
    frmDataImportPrep* s = Screen();
    ReadExcelSheet1095C(*s);
    CopyGridToStaging1095C(*s);
    sqlite3* h = nullptr;
    sqlite3_open_v2(qPrintable(gDatabasePath), &h, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_key(h, kDatabasePassword, static_cast<int>(qstrlen(kDatabasePassword)));
    sqlite3_busy_timeout(h, 5000);
    std::vector<std::vector<QByteArray>> rows;
    int columns = 0;
    sqlite3_stmt* st = nullptr;
    // The worksheet's rows only: the copy also stages the blank rows after them, which the
    // clean-up removes.
    sqlite3_prepare_v2(h, qPrintable(QStringLiteral("SELECT * FROM y151095C ORDER BY rowid LIMIT %1").arg(bench::RowsToUse())), -1, &st, nullptr);
    columns = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::vector<QByteArray> row;
        for (int c = 0; c < columns; ++c)
            row.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    QStringList marks;
    for (int c = 0; c < columns; ++c)
        marks << QStringLiteral("?");
    size_t inserted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3_exec(h, "DELETE FROM y151095C", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        inserted = 0;
        sqlite3_prepare_v2(h, qPrintable(QStringLiteral("INSERT INTO y151095C VALUES (%1)").arg(marks.join(','))), -1, &st, nullptr);
        for (const auto& row : rows) {
            for (int c = 0; c < columns; ++c)
                sqlite3_bind_text(st, c + 1, row[c].constData(), static_cast<int>(row[c].size()), SQLITE_STATIC);
            if (sqlite3_step(st) == SQLITE_DONE)
                ++inserted;
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_exec(h, "DELETE FROM y151095C", nullptr, nullptr, nullptr);
    sqlite3_close_v2(h);
    state.counters["rows"] = static_cast<double>(inserted);
    state.counters["rows_per_s"] = benchmark::Counter(static_cast<double>(inserted), benchmark::Counter::kIsIterationInvariantRate);
}


// The import's fixed pauses: a ten-row import with pauses at full length less the same import
// with none.
double FixedPausesMs()
{
    auto timed = [](double scale) {
        ui::SetPauseScale(scale);
        FreshCompany();
        QElapsedTimer t;
        t.start();
        ImportOnce(nullptr, 10);
        return static_cast<double>(t.elapsed());
    };
    const double none = timed(0);
    const double full = timed(1);
    ui::SetPauseScale(0);
    return std::max(0.0, full - none);
}

} // namespace

BENCHMARK(BM_Import_Workbook1095C)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sqlcipher_InsertStagingRows)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    bench::ProgramRun run(argc, argv);
    if (!run.ArgumentsOk())
        return 1;
    bench::MakeBigCompanyFolder(run.Folder(), 0);
    if (!OpenProgramDatabase()) {
        std::fprintf(stderr, "the database did not open\n");
        return 1;
    }
    gWorkbook = run.Folder() + QStringLiteral("/forms.xlsx");
    WriteWorkbook(gWorkbook, bench::RowsToUse());
    const double pauses = FixedPausesMs();
    ui::SetPauseScale(0);
    bench::TimesCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    const auto whole = collector.ms.find("BM_Import_Workbook1095C");
    if (whole != collector.ms.end()) {
        const double cpu = collector.cpu["BM_Import_Workbook1095C"];
        std::printf("\n%-62s %8s %8s\n", "", "real", "cpu");
        std::printf("%-62s %6.0fms %6.0fms  goal %.0fms on one core (%s); fixed pauses set to zero: %.0fms\n",
                    qPrintable(QStringLiteral("1095-C workbook of %1 rows read, staged, checked, committed").arg(bench::RowsToUse())),
                    whole->second, cpu, kGoalMs, cpu <= kGoalMs ? "met" : "not met", pauses);
    }
    const auto floor = collector.ms.find("BM_Sqlcipher_InsertStagingRows");
    if (floor != collector.ms.end()) {
        const double cpu = collector.cpu["BM_Sqlcipher_InsertStagingRows"];
        std::printf("%-62s %6.0fms %6.0fms  (%.0f rows/s of cpu)\n", "SQLite: the same staging rows inserted in one transaction",
                    floor->second, cpu, bench::RowsToUse() / (cpu / 1000.0));
    }
    run.Finish();
}
