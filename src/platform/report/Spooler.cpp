#include "platform/report/Spooler.h"
#include <QtGlobal>

namespace report {

namespace {

Spooler* gInstalled = nullptr;

Spooler& machineSpooler()
{
    static const std::unique_ptr<Spooler> cups = MakeCupsSpooler();
    return *cups;
}

} // namespace

Spooler& spooler() { return gInstalled ? *gInstalled : machineSpooler(); }

Spooler* SetSpooler(Spooler* s)
{
    Spooler* old = gInstalled;
    gInstalled = s;
    return old;
}

int RequestLimitMs()
{
    bool ok = false;
    const int asked = qEnvironmentVariableIntValue("FILARION_PRINT_LIMIT_MS", &ok);
    return ok && asked > 0 ? asked : 5000;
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

QString JobOutcome(const JobState& s)
{
    if (!s.answered)
        return QStringLiteral("the printing system does not answer") + Words(s.message, {});
    if (!s.found)
        return QStringLiteral("the printing system no longer knows the job");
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
    return what + Words(s.message, s.reasons);
}

QString SilenceOf(const QString& queue, const QString& why)
{
    return QStringLiteral("The printing system does not answer%1, so the printer \"%2\" cannot be reached. Nothing was printed.")
        .arg(Words(why, {}), queue);
}

QString RefusalOf(const QString& queue, const QueueState& s)
{
    // The queue's own words where it has them, else the reasons it gives.
    const QString words = !s.message.isEmpty() ? s.message : s.reasons.join(QStringLiteral(", "));
    const QString why = words.isEmpty() ? QString() : QStringLiteral(" (\"%1\")").arg(words);
    QString what;
    if (!s.answered)
        what = QStringLiteral("the printing system does not answer");
    else if (!s.found)
        what = QStringLiteral("it is no longer installed");
    else if (!s.accepting)
        what = QStringLiteral("it is not accepting jobs");
    else if (s.stopped)
        what = QStringLiteral("it is stopped");
    else
        return QString();
    return QStringLiteral("The printer \"%1\" did not take the job: %2%3. Nothing was printed.")
        .arg(queue, what, s.found || !s.answered ? why : QString());
}

} // namespace report
