// How long the forms data list takes to fill when a company of 10,000 employees, each with a
// finished 1095-C form, is chosen: the click on the company entry until both lists are filled and
// counted, as a user waits for it. Beside it, the floor: the list's own query read straight
// through SQLCipher's C API on the same file, and the goal.
#include "../common/ProgramRun.h"
#include "../common/TimesCollector.h"
#include "employees/frmDataList.h"
#include "employees/modDataList.h"
#include "platform/ui/Ui.h"
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <cstdio>

namespace {

constexpr double kGoalMs = 100;

int companyEntry(frmDataList* list)
{
    for (int i = 0; i < list->cboCompany->ListCount(); ++i)
        if (CompanyIdOfEntry(list->cboCompany->List(i)) == bench::kCompanyId)
            return i;
    return -1;
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void BM_DataList_ChooseCompany(benchmark::State& state)
{
    frmDataList* list = frmDataListForm();
    const int entry = companyEntry(list);
    if (entry < 0) {
        state.SkipWithError("no company entry");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        list->cboCompany->SetListIndex(-1);
        settle();
        state.ResumeTiming();
        list->cboCompany->SetListIndex(entry);   // the click on the entry fills the lists
        settle();
    }
    state.counters["finished"] = list->lstFinishedW2->ListCount();
    state.counters["employees"] = list->lstEmployee->ListCount();
    if (list->lstFinishedW2->ListCount() != bench::RowsToUse())
        state.SkipWithError("the finished list is not complete");
}

// The finished list's query, read straight: the least any fill of that list can take.
void BM_Sqlcipher_FinishedListQuery(benchmark::State& state)
{
    sqlite3* h = nullptr;
    sqlite3_open_v2(gDatabasePath.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_key(h, kDatabasePassword, static_cast<int>(std::strlen(kDatabasePassword)));
    sqlite3_exec(h, "PRAGMA cache_size=-32768", nullptr, nullptr, nullptr);   // as the program's connection
    const char* sql = "SELECT R_FNAME, R_LNAME, R_SSN, FINISHED, PERSID, ID_CLIENT FROM [1095C] INNER JOIN COMPANY ON "
                      "[1095C].COMPFEDID = COMPANY.COMPANYID WHERE (COMPANY.COMPANYID)= 1 AND FINISHED <> 0  ORDER BY "
                      "[1095C].R_SSN, PERSID, ID_CLIENT;";
    long long checksum = 0, rows = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
        rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c : {0, 1, 2, 5}) {
                sqlite3_column_text(st, c);
                checksum += sqlite3_column_bytes(st, c);
            }
            checksum += sqlite3_column_int64(st, 4);
            ++rows;
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(checksum);
    }
    sqlite3_close_v2(h);
    state.counters["finished"] = static_cast<double>(rows);
}


} // namespace

BENCHMARK(BM_DataList_ChooseCompany)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sqlcipher_FinishedListQuery)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    bench::ProgramRun run(argc, argv);
    if (!run.ArgumentsOk())
        return 1;

    QElapsedTimer made;
    made.start();
    bench::MakeBigCompanyFolder(run.Folder(), bench::RowsToUse());
    std::fprintf(stderr, "database of %d employees made in %lld ms\n", bench::RowsToUse(), static_cast<long long>(made.elapsed()));
    if (!OpenProgramDatabase()) {
        std::fprintf(stderr, "the database did not open\n");
        return 1;
    }
    frmDataList* list = frmDataListForm();
    list->lblForm->SetCaption(QStringLiteral("1095C"));
    ShowDataList();
    settle();

    bench::TimesCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    // Beside the time waited, the processor time of the fill: on a busy machine the wait grows
    // with the others' work, the processor time hardly.
    const auto ours = collector.ms.find("BM_DataList_ChooseCompany");
    const auto floor = collector.ms.find("BM_Sqlcipher_FinishedListQuery");
    if (ours != collector.ms.end() && floor != collector.ms.end() && floor->second > 0) {
        std::printf("\n%-58s %12s %14s %8s %10s %12s\n", "work", "ours", "straight query", "ratio", "goal", "ours (cpu)");
        std::printf("%-58s %10.1fms %12.1fms %7.2fx %8.0fms %10.1fms  (%s)\n",
                    qPrintable(QStringLiteral("data list of a company: %1 employees, finished 1095-C").arg(bench::RowsToUse())),
                    ours->second, floor->second, ours->second / floor->second, kGoalMs,
                    collector.cpu["BM_DataList_ChooseCompany"], ours->second <= kGoalMs ? "met" : "not met");
    }
    run.Finish();
}
