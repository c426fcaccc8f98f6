#include "platform/report/Spooler.h"
#include "platform/report/SpoolerThread.h"
#include <QtGlobal>
#include <atomic>

namespace report {

namespace {

Spooler* gInstalled = nullptr;
std::atomic<long long> gCounts[3] = {0, 0, 0};
quint64 gGeneration = 0;

Spooler& machineSpooler()
{
    // Kept to the end of the process: a request abandoned at the close may still be returning on
    // the printing system's thread.
    static Spooler* const cups = MakeCupsSpooler().release();
    return *cups;
}

} // namespace

Spooler& spooler() { return gInstalled ? *gInstalled : machineSpooler(); }

Spooler* SetSpooler(Spooler* s)
{
    // The spooler that goes may still be asked on the printing system's thread.
    DrainSpoolerThread();
    Spooler* old = gInstalled;
    gInstalled = s;
    ++gGeneration;
    return old;
}

int RequestLimitMs()
{
    bool ok = false;
    const int asked = qEnvironmentVariableIntValue("FILARION_PRINT_LIMIT_MS", &ok);
    return ok && asked > 0 ? asked : 5000;
}

quint64 SpoolerGeneration() { return gGeneration; }

long long SpoolerRequests() { return gCounts[static_cast<int>(SpoolerCount::Request)]; }
long long SpoolerLooks() { return gCounts[static_cast<int>(SpoolerCount::Look)]; }
long long SpoolerConnections() { return gCounts[static_cast<int>(SpoolerCount::Connection)]; }
void CountSpooler(SpoolerCount what) { ++gCounts[static_cast<int>(what)]; }

QString NoAnswerWithin(int ms)
{
    return ms % 1000 == 0 ? QStringLiteral("did not answer in %1 s").arg(ms / 1000)
                          : QStringLiteral("did not answer in %1 s").arg(QString::number(ms / 1000.0, 'g', 3));
}

bool Ended(JobPhase phase) { return phase != JobPhase::Waiting && phase != JobPhase::Printing; }

namespace {

// The printing system's own words, in brackets, where it gave some.
QString Words(const QString& message, const QStringList& reasons)
{
    const QString words = !message.isEmpty() ? message : reasons.join(QStringLiteral(", "));
    return words.isEmpty() ? QString() : QStringLiteral(" (\"%1\")").arg(words);
}

} // namespace

QString SilenceIn(const QString& why)
{
    if (why.startsWith(QLatin1String("did not answer in ")) || why.startsWith(QLatin1String("did not finish in ")))
        return QStringLiteral("the printing system ") + why;
    return QStringLiteral("the printing system does not answer") + Words(why, {});
}

QString JobOutcome(const JobState& s)
{
    if (!s.answered)
        return SilenceIn(s.message);
    if (!s.found)
        return QStringLiteral("the printing system no longer knows the job");
    // The reasons are the server's own keywords: those that tell how it goes about cancelling a job
    // say nothing to the user, and a job cancelled is said as that alone.
    QStringList reasons;
    if (s.phase != JobPhase::Cancelled)
        for (const QString& r : s.reasons)
            if (!r.startsWith(QLatin1String("job-canceled-")) && r != QLatin1String("processing-to-stop-point"))
                reasons << r;
    QString what;
    switch (s.phase) {
    case JobPhase::Completed: return QString();
    case JobPhase::Waiting: what = QStringLiteral("the job is still waiting in the queue"); break;
    case JobPhase::Printing: what = QStringLiteral("the job was still printing"); break;
    case JobPhase::Held: what = QStringLiteral("the queue holds the job"); break;
    case JobPhase::Stopped: what = QStringLiteral("the printer stopped the job"); break;
    case JobPhase::Cancelled: what = QStringLiteral("the job was cancelled"); break;
    case JobPhase::Aborted: what = QStringLiteral("the printing system aborted the job"); break;
    }
    return what + Words(s.message, reasons);
}

QString SilenceOf(const QString& queue, const QString& why)
{
    QString silence = SilenceIn(why);
    silence[0] = silence[0].toUpper();
    return QStringLiteral("%1, so the printer \"%2\" cannot be reached. Nothing was printed.").arg(silence, queue);
}

QString RefusalOf(const QString& queue, const QueueState& s)
{
    // The queue's own words where it has them, else the reasons it gives.
    const QString words = !s.message.isEmpty() ? s.message : s.reasons.join(QStringLiteral(", "));
    const QString why = words.isEmpty() ? QString() : QStringLiteral(" (\"%1\")").arg(words);
    QString what;
    if (!s.answered)
        return QStringLiteral("The printer \"%1\" did not take the job: %2. Nothing was printed.").arg(queue, SilenceIn(s.message));
    if (!s.found)
        what = QStringLiteral("it is no longer installed");
    else if (!s.accepting)
        what = QStringLiteral("it is not accepting jobs");
    else if (s.stopped)
        what = QStringLiteral("it is stopped");
    else
        return QString();
    return QStringLiteral("The printer \"%1\" did not take the job: %2%3. Nothing was printed.")
        .arg(queue, what, s.found ? why : QString());
}

} // namespace report
