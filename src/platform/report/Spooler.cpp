#include "platform/report/Spooler.h"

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
