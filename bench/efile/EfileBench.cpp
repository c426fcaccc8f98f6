// How long an e-file run's data side takes for a company of 10,000 finished 1095-C forms, each
// with six covered individuals on page 1 and twelve on its continuation page: the transfer in
// Multiple Companies mode, the finishing pass and the upload workbook, against a goal of 3 s.
// Beside it, SQLite's own rate for the same rows: the two transfer tables filled by one prepared
// INSERT per row in one transaction, straight through the C API.
#include "../common/EfileForms.h"
#include "../common/ProgramRun.h"
#include "../common/TimesCollector.h"
#include "efile/modCreateEfileIRS.h"
#include "efile/modEfileExport.h"
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <cstdio>
#include <map>

namespace {

constexpr double kGoalMs = 3000;

db::Database& Db() { return *gDatabase().GetDBHandle(); }

void EmptyTransferTables()
{
    Db().Execute(QStringLiteral("DELETE FROM IRS_1095C"));
    Db().Execute(QStringLiteral("DELETE FROM IRS_1095C2"));
}

IRSRecordInput Company()
{
    IRSRecordInput in;
    in.formLink = QStringLiteral("1095C");
    in.companyId = bench::kCompanyId;
    in.mode = EfileMode::MultipleCompanies;
    return in;
}

void BM_Efile_Transfer(benchmark::State& state)
{
    size_t copied = 0;
    for (auto _ : state) {
        state.PauseTiming();
        EmptyTransferTables();
        state.ResumeTiming();
        const IRSRecordResult r = CreateIRSRecord(Company());
        if (r.status != IRSRecordStatus::Copied) {
            state.SkipWithError(qPrintable(r.error));
            return;
        }
        copied = r.copied.size();
    }
    state.counters["forms"] = static_cast<double>(copied);
}

// The copy of every form, or the copy's own words: a copy that refuses or stops would leave the
// other steps nothing to measure.
bool CopyAll(QString& why)
{
    const IRSRecordResult r = CreateIRSRecord(Company());
    if (r.status == IRSRecordStatus::Copied && r.copied.size() == size_t(bench::RowsToUse()))
        return true;
    why = r.error.isEmpty() ? QStringLiteral("%1 of %2 forms copied").arg(r.copied.size()).arg(bench::RowsToUse()) : r.error;
    return false;
}

void BM_Efile_Prepare(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        EmptyTransferTables();
        QString why;
        if (!CopyAll(why)) {
            state.SkipWithError(qPrintable(why));
            return;
        }
        state.ResumeTiming();
        if (!FinishIRSRecords(QStringLiteral("1095C"))) {
            state.SkipWithError("finishing pass failed");
            return;
        }
    }
}

void BM_Efile_Workbook(benchmark::State& state)
{
    EmptyTransferTables();
    QString why;
    if (!CopyAll(why)) {
        state.SkipWithError(qPrintable(why));
        return;
    }
    FinishIRSRecords(QStringLiteral("1095C"));
    for (auto _ : state) {
        QString error;
        int rows = 0;
        if (!SaveAsExcel(QStringLiteral("1095-C"), &error, &rows)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        state.counters["rows"] = rows;
    }
}

void BM_Efile_WholeRun(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        EmptyTransferTables();
        state.ResumeTiming();
        QString why;
        if (!CopyAll(why)) {
            state.SkipWithError(qPrintable(why));
            return;
        }
        FinishIRSRecords(QStringLiteral("1095C"));
        if (CreateExcel1095C() != ExportStatus::Saved) {
            state.SkipWithError("no workbook");
            return;
        }
    }
}

// The floor: the same rows (as the transfer left them) inserted again by SQLite, one prepared
// statement per table, every column bound, one transaction.
void BM_Sqlcipher_InsertSameRows(benchmark::State& state)
{
    EmptyTransferTables();
    QString why;
    if (!CopyAll(why)) {
        state.SkipWithError(qPrintable(why));
        return;
    }
    FinishIRSRecords(QStringLiteral("1095C"));
    sqlite3* h = nullptr;
    sqlite3_open_v2(qPrintable(gDatabasePath), &h, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_key(h, kDatabasePassword, static_cast<int>(qstrlen(kDatabasePassword)));
    sqlite3_busy_timeout(h, 5000);
    struct Table {
        const char* name;
        std::vector<std::vector<QByteArray>> rows;
        int columns = 0;
    } tables[] = {{"IRS_1095C", {}, 0}, {"IRS_1095C2", {}, 0}};
    for (Table& t : tables) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, qPrintable(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(t.name))), -1, &st, nullptr);
        t.columns = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::vector<QByteArray> row;
            for (int c = 0; c < t.columns; ++c)
                row.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
            t.rows.push_back(std::move(row));
        }
        sqlite3_finalize(st);
    }
    size_t inserted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3_exec(h, "DELETE FROM IRS_1095C; DELETE FROM IRS_1095C2;", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        inserted = 0;
        for (Table& t : tables) {
            QStringList marks;
            for (int c = 0; c < t.columns; ++c)
                marks << QStringLiteral("?");
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(h, qPrintable(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(QLatin1String(t.name), marks.join(','))),
                               -1, &st, nullptr);
            for (const auto& row : t.rows) {
                for (int c = 0; c < t.columns; ++c)
                    sqlite3_bind_text(st, c + 1, row[c].constData(), static_cast<int>(row[c].size()), SQLITE_STATIC);
                if (sqlite3_step(st) == SQLITE_DONE)
                    ++inserted;
                sqlite3_reset(st);
            }
            sqlite3_finalize(st);
        }
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_close_v2(h);
    state.counters["rows"] = static_cast<double>(inserted);
    state.counters["rows_per_s"] = benchmark::Counter(static_cast<double>(inserted), benchmark::Counter::kIsIterationInvariantRate);
}


// The times, and the benchmarks that stopped with an error.
class FailuresCollector : public bench::TimesCollector {
public:
    std::vector<std::string> failed;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        TimesCollector::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.error_occurred)
                failed.push_back(r.run_name.function_name);
    }
};

} // namespace

BENCHMARK(BM_Efile_Transfer)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Efile_Prepare)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Efile_Workbook)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Efile_WholeRun)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sqlcipher_InsertSameRows)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    bench::ProgramRun run(argc, argv);
    if (!run.ArgumentsOk())
        return 1;
    bench::MakeBigCompanyFolder(run.Folder(), bench::RowsToUse());
    if (!OpenProgramDatabase()) {
        std::fprintf(stderr, "the database did not open\n");
        return 1;
    }
    bench::FillForms();
    // The data must be data the copy takes: a refused copy measures nothing, so it stops the run.
    {
        EmptyTransferTables();
        QString why;
        if (!CopyAll(why)) {
            std::fprintf(stderr, "\nthe e-file copy of the benchmark's forms failed, nothing is measured:\n%s\n", qPrintable(why));
            run.Finish(1);
        }
    }
    FailuresCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    const bool measured = collector.failed.empty();
    for (const std::string& part : collector.failed)
        std::fprintf(stderr, "%s measured nothing (see its error above)\n", part.c_str());
    const auto whole = collector.ms.find("BM_Efile_WholeRun");
    const auto floor = collector.ms.find("BM_Sqlcipher_InsertSameRows");
    if (whole != collector.ms.end()) {
        const double cpu = collector.cpu["BM_Efile_WholeRun"];
        std::printf("\n%-62s %8s %8s\n", "", "real", "cpu");
        std::printf("%-62s %6.0fms %6.0fms  goal %.0fms on one core (%s)\n",
                    qPrintable(QStringLiteral("e-file data of %1 finished 1095-C forms with page 2").arg(bench::RowsToUse())),
                    whole->second, cpu, kGoalMs, cpu <= kGoalMs ? "met" : "not met");
        for (const char* part : {"BM_Efile_Transfer", "BM_Efile_Prepare", "BM_Efile_Workbook"})
            if (collector.ms.count(part))
                std::printf("  %-60s %6.0fms %6.0fms\n", part, collector.ms[part], collector.cpu[part]);
    }
    if (floor != collector.ms.end()) {
        const double cpu = collector.cpu["BM_Sqlcipher_InsertSameRows"];
        std::printf("%-62s %6.0fms %6.0fms  (%.0f rows/s of cpu)\n", "SQLite: the same rows inserted in one transaction",
                    floor->second, cpu, 2.0 * bench::RowsToUse() / (cpu / 1000.0));
    }
    run.Finish(measured ? 0 : 1);
}
