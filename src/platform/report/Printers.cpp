// The machine's printers: the spooler's queues, and jobs handed to the spooler as PDF.
#include "platform/report/Printers.h"
#include "platform/report/JobWatch.h"
#include "platform/report/Renderer.h"
#include "platform/report/ReportError.h"
#include "platform/report/Spooler.h"
#include "platform/report/SpoolerThread.h"
#include "platform/ui/Dialogs.h"
#include <QElapsedTimer>
#include <optional>

namespace report {

bool PrinterProvider::Find(const QString& name, PrinterInfo* info)
{
    if (name.isEmpty())
        return false;
    for (const PrinterInfo& p : Installed()) {
        if (p.name.compare(name, Qt::CaseInsensitive) == 0) {
            if (info)
                *info = p;
            return true;
        }
    }
    return false;
}

bool PrinterProvider::Listing(QList<PrinterInfo>* list, QString*)
{
    *list = Installed();
    return true;
}

QueueJobs PrinterProvider::Jobs(const QString&)
{
    QueueJobs none;
    none.answered = true;
    return none;
}

PrinterInfo PrinterProvider::Require(const QString& name)
{
    PrinterInfo info;
    if (!Find(name, &info))
        throw ReportError(errObjectNotSet, QStringLiteral("The printer \"%1\" is not installed.").arg(name));
    return info;
}

namespace {

// The words for a wait the user gave up before anything was sent.
const QString kStoppedWaiting = QStringLiteral("you stopped waiting for it");

// The queues as the open print run's first check listed them (PrinterListForRun).
struct RunList {
    int depth = 0;               // runs open
    bool listed = false;
    QList<PrinterInfo> queues;
    quint64 generation = 0;      // of the spooler that listed them
    // The state of the queue the run prints to, as last read: it takes jobs. Read again where it
    // can have changed: a job refused or not sent whole, and a look at the jobs since (which is
    // where a job seen stopped, or a queue that stopped taking them, shows).
    QString stateOf;             // the queue's key; empty: none read
    long long looksAtRead = -1;  // the looks at jobs made when it was read (JobWatchLooks)
    quint64 stateGeneration = 0;
};

RunList& runList()
{
    static RunList list;
    return list;
}

// The machine's printers are the spooler's queues; a job counts as printed only when the spooler
// took it: the queue is asked first whether it takes jobs, and the job must come back with a number.
// Every request runs off the screen's thread (SpoolerThread.h), the screen answering meanwhile.
class SpooledPrinters : public PrinterProvider {
public:
    QList<PrinterInfo> Installed() override { return List().queues; }

    QString DefaultPrinterName() override
    {
        for (const PrinterInfo& p : List().queues)
            if (p.isDefault)
                return p.name;
        return QString();
    }

    bool Listing(QList<PrinterInfo>* printers, QString* why) override
    {
        const QueueList list = List();
        *printers = list.queues;
        if (why)
            *why = list.why;
        return list.answered;
    }

    PrinterInfo Require(const QString& name) override
    {
        RunList& run = runList();
        if (run.depth > 0 && run.listed && run.generation == SpoolerGeneration())
            for (const PrinterInfo& p : run.queues)
                if (p.name.compare(name, Qt::CaseInsensitive) == 0) {
                    Remember(name, p);
                    return p;
                }
        const QueueList list = List(true);
        if (list.answered && run.depth > 0) {
            // A new list: what the run knew of its queues before goes with the old one.
            const int depth = run.depth;
            run = RunList{};
            run.depth = depth;
            run.listed = true;
            run.queues = list.queues;
            run.generation = SpoolerGeneration();
        }
        if (list.why == kStoppedWaiting)
            throw ReportError(errCancelled, QStringLiteral("You stopped waiting for the printing system. Nothing was printed."));
        if (!list.answered)
            throw ReportError(errOutputFailed, SilenceOf(name, list.why));
        for (const PrinterInfo& p : list.queues)
            if (p.name.compare(name, Qt::CaseInsensitive) == 0) {
                Remember(name, p);
                return p;
            }
        throw ReportError(errObjectNotSet, QStringLiteral("The printer \"%1\" is not installed.").arg(name));
    }

    int Print(const Layout& layout, const QString& printerName, int copies, const QString& jobName) override
    {
        const PrinterInfo info = RequiredJustNow(printerName);
        const QString queue = info.name;
        // In a run, the queue's state read for an earlier form stands until it can have changed.
        const bool stateRead = !StateStands(queue);
        if (stateRead)
            CheckState(printerName, queue);
        const auto stop = std::make_shared<std::atomic<bool>>(false);
        const SpoolRequest request{info.name, jobName, PdfDocument(layout), qMax(1, copies), stop};
        // Jobs an earlier start left followed are followed by the subscription they went with,
        // which this print then reads and keeps, whichever route prints first.
        TakeUpLeftJobs();
        // A wait the user gives up stops the print: the job made for it is cancelled, and what came
        // of that is said.
        const std::optional<SpoolAnswer> answer =
            WaitForSpoolerStopping([request] { return spooler().Submit(request); }, [stop] { *stop = true; });
        if (!answer || answer->jobId <= 0)
            ForgetState();
        if (answer && answer->jobId <= 0 && answer->stopped)
            throw ReportError(errCancelled, QStringLiteral("You stopped the print: the job for the printer \"%1\" was cancelled. "
                                                           "Nothing was printed.")
                                                .arg(info.name));
        // The job was on its way: the printing system may have taken it, and it may print.
        if (!answer || (answer->jobId <= 0 && answer->inDoubt && stop->load()))
            throw ReportError(errJobInDoubt, QStringLiteral("You stopped waiting while the printing system was taking the job for the "
                                                            "printer \"%1\": it may have taken the job, and the job may print. Look at "
                                                            "the printer's queue and output before printing it again.")
                                                 .arg(info.name));
        if (answer->jobId <= 0 && answer->inDoubt)
            throw ReportError(errJobInDoubt, QStringLiteral("The printing system stopped answering while it was taking the job for the "
                                                            "printer \"%1\": it may have taken the job, and the job may print. Look at "
                                                            "the printer's queue and output before printing it again.")
                                                 .arg(info.name));
        if (answer->jobId <= 0) {
            // A queue that stopped taking jobs, or went, since its state was last read: said as
            // its state says it, as when it is read before the job (a queue refusing one job too
            // many takes jobs).
            if (!stateRead && !LooksWhileSending::TooMany(answer->refusal))
                CheckState(printerName, queue);
            // The server's own words may end a sentence of their own ("Too many active jobs."):
            // the message goes on after them.
            QString why = answer->refusal.trimmed();
            while (why.endsWith(QLatin1Char('.')))
                why.chop(1);
            throw ReportError(errOutputFailed, QStringLiteral("The printer \"%1\" did not take the job: %2. Nothing was printed.")
                                                   .arg(info.name, why.isEmpty() ? QStringLiteral("no job was made") : why));
        }
        // Its end is followed for as long as it takes, whichever screen is open.
        KeepFollowingEnds();
        return answer->jobId;
    }

    // Runs on the printing system's thread already (the job watch puts it there).
    QueueJobs Jobs(const QString& queue) override { return spooler().Jobs(queue); }
    bool AnswersAtOnce() override { return spooler().AnswersAtOnce(); }

private:
    // Reads the queue's state; throws where it takes no job (a queue gone from the run's list is
    // looked for in a new list, and said not installed where it is not). In a run, a state that
    // takes jobs is kept for the forms that follow.
    void CheckState(const QString& printerName, const QString& queue)
    {
        const long long looks = JobWatchLooks();
        const std::optional<QueueState> state = WaitForSpooler([queue] { return spooler().State(queue); });
        if (!state)
            throw ReportError(errCancelled, QStringLiteral("You stopped waiting for the printing system. Nothing was printed."));
        // A printer the run's list still holds and the printing system no longer knows: a new list
        // says whether it is installed at all.
        if (state->answered && !state->found && runList().listed) {
            runList().listed = false;
            recent_ = {};
            Require(printerName);
        }
        if (const QString refusal = RefusalOf(queue, *state); !refusal.isEmpty()) {
            ForgetState();
            throw ReportError(errOutputFailed, refusal);
        }
        RunList& run = runList();
        if (run.depth > 0) {
            run.stateOf = queue.toCaseFolded();
            run.looksAtRead = looks;
            run.stateGeneration = SpoolerGeneration();
        }
    }

    // True where the open run read the queue's state and nothing since can have changed it.
    static bool StateStands(const QString& queue)
    {
        const RunList& run = runList();
        return run.depth > 0 && !run.stateOf.isEmpty() && run.stateOf == queue.toCaseFolded()
               && run.stateGeneration == SpoolerGeneration() && run.looksAtRead == JobWatchLooks();
    }

    static void ForgetState()
    {
        runList().stateOf.clear();
        runList().looksAtRead = -1;
    }

    void Remember(const QString& name, const PrinterInfo& p)
    {
        recent_.key = name.toCaseFolded();
        recent_.info = p;
        recent_.generation = SpoolerGeneration();
        recent_.age.start();
    }

    // The printer a report's run required a moment ago (before it read its data), without listing
    // every queue again: the queue's state, asked next, still says whether it has gone.
    PrinterInfo RequiredJustNow(const QString& name)
    {
        if (recent_.age.isValid() && recent_.age.elapsed() < kRecentMs && recent_.key == name.toCaseFolded()
            && recent_.generation == SpoolerGeneration())
            return recent_.info;
        return Require(name);
    }

    static constexpr int kRecentMs = 2000;
    struct {
        QString key;
        PrinterInfo info;
        quint64 generation = 0;
        QElapsedTimer age;
    } recent_;

    // Every queue; `names`: without the default, as cheaply as the printing system can.
    static QueueList List(bool names = false)
    {
        // A listing takes as its own the first silence of the printing system after it was asked,
        // whichever request met it (its own, or one it waits behind: a look at a print's jobs, or
        // several): the user waits one limit, never one for each request.
        const auto asked = std::chrono::steady_clock::now();
        const auto silent = [asked]() -> std::optional<QueueList> {
            QueueList silent;
            silent.answered = false;
            if (spooler().SilentSince(asked, &silent.why))
                return silent;
            return std::nullopt;
        };
        if (std::optional<QueueList> list = WaitForSpoolerUnless(
                [names, silent] {
                    if (std::optional<QueueList> already = silent())
                        return *already;
                    return names ? spooler().Names() : spooler().List();
                },
                silent))
            return *list;
        QueueList none;
        none.answered = false;
        none.why = kStoppedWaiting;
        return none;
    }
};

SpooledPrinters& machinePrinters()
{
    static SpooledPrinters p;
    return p;
}

PrinterProvider* gInstalled = nullptr;

} // namespace

PrinterListForRun::PrinterListForRun() { ++runList().depth; }

PrinterListForRun::~PrinterListForRun()
{
    if (--runList().depth == 0)
        runList() = {};
}

bool StoppedWaiting(const QString& why) { return why == kStoppedWaiting; }

QString ChoosePrinter(const QString& proposed, const QString& title)
{
    PrinterProvider& provider = printers();
    QList<PrinterInfo> listed;
    QString why;
    if (!provider.Listing(&listed, &why)) {
        // A wait the user gave up needs no word: the choice ends as cancelled.
        if (StoppedWaiting(why))
            return QString();
        QString text;
        if (!proposed.isEmpty()) {
            text = SilenceOf(proposed, why);
        } else {
            text = SilenceIn(why);
            text[0] = text[0].toUpper();
            text += QStringLiteral(", so no printer can be listed. Please make sure it is running, then try again.");
        }
        ui::MsgBox(text, ui::vbExclamation, title);
        return QString();
    }
    if (listed.isEmpty()) {
        ui::MsgBox(QStringLiteral("The printing system lists no printer. Please add one in the system's printer settings, then try again."),
                   ui::vbExclamation, title);
        return QString();
    }
    ui::PrinterChoice choice;
    choice.title = title;
    for (const PrinterInfo& p : listed) {
        choice.printers << p.name;
        if (p.isDefault && choice.defaultPrinter.isEmpty())
            choice.defaultPrinter = p.name;
        if (choice.proposed.isEmpty() && !proposed.isEmpty() && p.name.compare(proposed, Qt::CaseInsensitive) == 0)
            choice.proposed = p.name;
    }
    // A provider of the test's own may tell its default apart from its list; it answers at once.
    if (choice.defaultPrinter.isEmpty() && provider.AnswersAtOnce())
        choice.defaultPrinter = provider.DefaultPrinterName();
    if (choice.proposed.isEmpty())
        choice.proposed = choice.defaultPrinter;
    return ui::dialogs().ChoosePrinter(choice);
}

PrinterProvider& printers() { return gInstalled ? *gInstalled : machinePrinters(); }

PrinterProvider* SetPrinters(PrinterProvider* provider)
{
    // The provider that goes may still be asked on the printing system's thread.
    DrainSpoolerThread();
    PrinterProvider* old = gInstalled;
    gInstalled = provider;
    return old;
}

} // namespace report
