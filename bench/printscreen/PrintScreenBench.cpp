// What the print screen's print of Forms 1095-C costs in CPU a form, as the screen runs it: one
// print run over 1,000 finished forms of one company (every covered-individual line filled), each
// form through the print of one form (its checks, its copy into the print tables, the saved
// queries, the laser template rendered to PDF and handed to the printing system, its record and
// mark), and the run's end (the jobs followed until marked). The printing system is a stand-in
// that takes each job at once and says it completed, so that only the program's own work is
// counted; the screen's pauses are not waited. FILARION_BENCH_ROWS gives fewer forms.
#include "../common/EfileForms.h"
#include "../common/ProgramRun.h"
#include "platform/report/JobWatch.h"
#include "platform/report/Spooler.h"
#include "platform/ui/Events.h"
#include "printing/PrintRun.h"
#include "printing/TaxFormPrinter.h"
#include "printing/frmTaxPrint.h"
#include "printing/modTaxPrint.h"
#include <QThread>
#include <sys/resource.h>
#include <cstdio>

namespace {

const QString kQueue = QStringLiteral("Bench Laser");

// Takes every job at once; every job it took has completed when asked.
class TakingSpooler : public report::Spooler {
public:
    report::QueueList List() override
    {
        report::QueueList l;
        l.queues.push_back({kQueue, QStringLiteral("Generic"), QStringLiteral("lpd://bench"), true});
        return l;
    }
    report::QueueState State(const QString& queue) override
    {
        report::QueueState s;
        s.answered = true;
        s.found = queue == kQueue;
        s.accepting = s.found;
        return s;
    }
    report::SpoolAnswer Submit(const report::SpoolRequest& request) override
    {
        bytes += request.pdf.size();
        titles.push_back(request.title);
        return {static_cast<int>(titles.size()) + 100, {}, false, false};
    }
    report::QueueJobs Jobs(const QString&) override
    {
        report::QueueJobs j;
        j.answered = true;
        for (size_t n = 0; n < titles.size(); ++n) {
            report::JobState s;
            s.answered = s.found = true;
            s.id = static_cast<int>(n) + 101;
            s.queue = kQueue;
            s.title = titles[n];
            s.phase = report::JobPhase::Completed;
            j.jobs.push_back(s);
        }
        return j;
    }

    std::vector<QString> titles;
    long long bytes = 0;
};

double CpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

long long Marked()
{
    return gDatabase().GetDBHandle()->Scalar(QStringLiteral("SELECT COUNT(*) FROM [1095C] WHERE PRINTED <> 0")).toLongLong();
}

void BM_PrintScreenForms(benchmark::State& state)
{
    const int forms = bench::RowsToUse() > 1000 ? 1000 : bench::RowsToUse();
    TakingSpooler spooler;
    report::Spooler* previous = report::SetSpooler(&spooler);
    gTaxFormPrinter = PrinterInfo{kQueue, QStringLiteral("Generic"), QStringLiteral("lpd://bench")};
    taxprint::Print1095Options options;
    options.employeeCopy = true;
    taxprint::RunnerChoices choices;
    choices.laser = true;
    choices.copyHeading = QStringLiteral("Employee Copy");
    const QString templateName = QStringLiteral("rpt95c_b_hor_p1_lazer.rpt");
    const auto queries = [] { return taxprint::CreatePrint1095Queries(taxprint::TaxForm::F1095C); };
    for (auto _ : state) {
        gDatabase().GetDBHandle()->Execute(QStringLiteral("UPDATE [1095C] SET PRINTED = 0"));
        spooler.titles.clear();
        spooler.bytes = 0;
        const double start = CpuSeconds();
        {
            taxprint::PrintRun run;
            for (int p = 1; p <= forms; ++p) {
                taxprint::PrintForm1095(taxprint::TaxForm::F1095C, {QString::number(p), QStringLiteral("1"), QString::number(bench::kCompanyId)},
                                        options, choices, templateName, queries);
                taxprint::DropPrint1095Queries(taxprint::TaxForm::F1095C);
                ui::DoEvents();
            }
        }
        while (report::FollowedJobSets() > 0) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        const double cpu = CpuSeconds() - start;
        state.counters["cpu ms/form"] = cpu * 1000 / forms;
        state.counters["cpu s"] = cpu;
        state.counters["jobs"] = static_cast<double>(spooler.titles.size());
        state.counters["marked"] = static_cast<double>(Marked());
        state.counters["PDF KB/form"] = spooler.bytes / 1000.0 / forms;
        if (static_cast<int>(spooler.titles.size()) != forms)
            state.SkipWithError("not every form went to the printing system");
    }
    report::SetSpooler(previous);
}
BENCHMARK(BM_PrintScreenForms)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    bench::ProgramRun run(argc, argv);
    if (!run.ArgumentsOk())
        return 1;
    bench::MakeBigCompanyFolder(run.Folder(), bench::RowsToUse() > 1000 ? 1000 : bench::RowsToUse());
    if (!OpenProgramDatabase()) {
        std::fprintf(stderr, "the database did not open\n");
        return 1;
    }
    bench::FillForms();
    ui::SetPauseScale(0);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    run.Finish();
}
