#include "ReportTestSupport.h"
#include "platform/report/Renderer.h"
#include "platform/report/ReportError.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace report_testing {

FakePrinters::FakePrinters(QStringList names) : names_(std::move(names)), previous_(report::SetPrinters(this)) {}

FakePrinters::~FakePrinters() { report::SetPrinters(previous_); }

QList<report::PrinterInfo> FakePrinters::Installed()
{
    QList<report::PrinterInfo> out;
    for (const QString& n : names_)
        out.push_back({n, QStringLiteral("Generic PostScript"), QStringLiteral("ipp://localhost/printers/") + n, n == names_.value(0)});
    return out;
}

int FakePrinters::Print(const report::Layout& layout, const QString& printerName, int copies, const QString& jobName)
{
    // Both refusals come before the job is recorded, so a print that throws leaves no entry in the
    // list.
    if (!Find(printerName))
        throw report::ReportError(report::errObjectNotSet, QStringLiteral("not installed"));
    if (printerName == cancelOn)
        throw report::ReportError(report::errCancelled, QStringLiteral("The print was cancelled."));
    Job job{printerName, copies, 0, jobName, {}};
    layout.Run([&](int index, const report::Page& page) {
        ++job.pages;
        if (index == 0)
            for (const auto& item : page.items)
                if (!item.text.isEmpty())
                    job.firstPageTexts << item.text;
    });
    jobs.push_back(job);
    return 0;
}

StandInSpooler::StandInSpooler() : previous_(report::SetSpooler(this)), previousPrinters_(report::SetPrinters(nullptr)) {}

StandInSpooler::~StandInSpooler()
{
    report::SetSpooler(previous_);
    report::SetPrinters(previousPrinters_);
}

report::QueueList StandInSpooler::List()
{
    report::QueueList out;
    ++lists;
    if (!silence.isEmpty())
        return {{}, false, silence};
    for (const QString& q : listed)
        out.queues.push_back({q, QStringLiteral("Generic PDF"), QStringLiteral("ipp://printers/") + q, q == listed.value(0)});
    return out;
}

report::QueueState StandInSpooler::State(const QString& queue)
{
    asked << queue;
    if (!silence.isEmpty())
        return {false, false, false, false, silence, {}};
    // The count is of jobs on all queues together, and it overrides the states given: with 2,
    // every queue reads as stopped once two jobs are in.
    if (stopsAfter >= 0 && static_cast<int>(jobs.size()) >= stopsAfter)
        return Stopped(QStringLiteral("Paused"));
    return states.value(queue, report::QueueState{true, true, true, false, {}, {}});
}

report::SpoolAnswer StandInSpooler::Submit(const report::SpoolRequest& request)
{
    if (!silence.isEmpty())
        return {0, QStringLiteral("the printing system does not answer (%1)").arg(silence)};
    if (!refuseSubmit.isEmpty())
        return {0, refuseSubmit};
    jobs.push_back(request);
    // Counted after the push, so the first job is 101, the number Jobs works out again from its
    // index.
    return {static_cast<int>(jobs.size()) + 100, {}};
}

report::QueueJobs StandInSpooler::Jobs(const QString& queue)
{
    looks << queue;
    // Runs before the fields below are read, so the test can change the answer to this very look.
    if (onLook)
        onLook();
    report::QueueJobs out;
    if (!silence.isEmpty()) {
        out.why = silence;
        return out;
    }
    out.answered = true;
    out.endsKept = endsKept;
    out.endsTold = endsTold;
    const auto add = [&](int id, const QString& on, const QString& title) {
        // An empty queue name asks for the jobs of every queue.
        if (!queue.isEmpty() && on.compare(queue, Qt::CaseInsensitive) != 0)
            return;
        report::JobState s;
        s.answered = s.found = true;
        s.id = id;
        s.queue = on;
        s.title = title;
        s.phase = jobPhases.contains(id) ? jobPhases.value(id) : jobEnd ? jobEnd(id) : report::JobPhase::Completed;
        if (s.phase != report::JobPhase::Completed)
            s.message = jobMessage;
        out.jobs.push_back(s);
    };
    // A printing system keeping its last `keeps` jobs has forgotten the ones before.
    const size_t first = keeps >= 0 && jobs.size() > static_cast<size_t>(keeps) ? jobs.size() - static_cast<size_t>(keeps) : 0;
    // Forgetting jobs does not renumber the rest: of five jobs with keeps at 2, first is 3 and the
    // numbers are 104 and 105.
    for (size_t i = first; i < jobs.size(); ++i)
        add(static_cast<int>(i) + 101, jobs[i].queue, jobs[i].title);
    // With two jobs taken, 101 and 102 are skipped here, while 103 is another program's until a
    // third job takes that number.
    for (auto it = jobPhases.begin(); it != jobPhases.end(); ++it)
        if (it.key() <= 100 || it.key() > 100 + static_cast<int>(jobs.size()))
            add(it.key(), listed.value(0), QStringLiteral("other"));
    if (answersAtMost >= 0 && out.jobs.size() > static_cast<size_t>(answersAtMost)) {
        // Other programs' jobs were added last, so they are dropped first, whatever their numbers.
        out.jobs.resize(static_cast<size_t>(answersAtMost));
        out.cut = true;
    }
    return out;
}

report::QueueState StandInSpooler::Rejecting(const QString& message) { return {true, true, false, false, message, {}}; }
report::QueueState StandInSpooler::Stopped(const QString& message) { return {true, true, true, true, message, {}}; }

QString WriteFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A failed open marks the test failed but does not end it; the path is still returned.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(text);
    return path;
}

} // namespace report_testing
