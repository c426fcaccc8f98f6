#include "platform/report/Spooler.h"
#include "platform/report/SpoolerThread.h"
#include <QCryptographicHash>
#include <QFileInfo>
#include <QSysInfo>
#include <QtGlobal>
#include <atomic>
#include <mutex>

namespace report {

namespace {

Spooler* gInstalled = nullptr;
std::atomic<long long> gCounts[3] = {0, 0, 0};
quint64 gGeneration = 0;

// The owner of the subscriptions made from here (SetEndsOwner): 16 hex digits naming the
// database file and the machine.
std::mutex gOwnerMutex;
QByteArray gOwner;
constexpr char kMarkTag[] = "filarion ";

QByteArray OwnerOf(const QString& path)
{
    QByteArray machine = QSysInfo::machineUniqueId();
    if (machine.isEmpty())
        machine = QSysInfo::machineHostName().toUtf8();
    return QCryptographicHash::hash(machine + '\n' + path.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
}

QByteArray Owner()
{
    const std::lock_guard<std::mutex> lock(gOwnerMutex);
    if (gOwner.isEmpty())
        gOwner = OwnerOf(QString());
    return gOwner;
}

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

void SetEndsOwner(const QString& databaseFile)
{
    const QFileInfo file(databaseFile);
    const QString path = file.exists() ? file.canonicalFilePath() : file.absoluteFilePath();
    const QByteArray owner = OwnerOf(path);
    const std::lock_guard<std::mutex> lock(gOwnerMutex);
    gOwner = owner;
}

QByteArray EndsMark(const QByteArray& start) { return kMarkTag + start.left(32) + ' ' + Owner(); }

bool OwnersMark(const QByteArray& mark)
{
    // The tag, a start's 32 hex digits, and this owner.
    return mark.size() == qsizetype(sizeof kMarkTag - 1) + 32 + 17 && mark.startsWith(kMarkTag) && mark.endsWith(' ' + Owner());
}

long long SpoolerRequests() { return gCounts[static_cast<int>(SpoolerCount::Request)]; }
long long SpoolerLooks() { return gCounts[static_cast<int>(SpoolerCount::Look)]; }
long long SpoolerConnections() { return gCounts[static_cast<int>(SpoolerCount::Connection)]; }
void CountSpooler(SpoolerCount what) { ++gCounts[static_cast<int>(what)]; }

QString NoAnswerWithin(int ms)
{
    return ms % 1000 == 0 ? QStringLiteral("did not answer in %1 s").arg(ms / 1000)
                          : QStringLiteral("did not answer in %1 s").arg(QString::number(ms / 1000.0, 'g', 3));
}

bool Ended(JobPhase phase)
{
    return phase == JobPhase::Completed || phase == JobPhase::Cancelled || phase == JobPhase::Aborted;
}

namespace {

// A reason keyword of the printing system's, in words. The server's keywords are for programs
// ("aborted-by-system", "media-empty-error"): the usual ones are said as a user would say them,
// any other as its words with the hyphens gone and its level ("-error", "-warning") left off.
QString ReasonInWords(const QString& keyword)
{
    static const struct {
        const char* keyword;
        const char* words;
    } known[] = {
        {"aborted-by-system", "on its own"},
        {"job-hold-until-specified", "until someone releases it"},
        {"job-incoming", "its document is still arriving"},
        {"job-data-insufficient", "its document did not arrive whole"},
        {"job-printing", "printing"},
        {"job-queued", "waiting its turn"},
        {"job-queued-for-marker", "waiting its turn"},
        {"job-stopped", "stopped"},
        {"job-completed-with-errors", "printed with errors"},
        {"job-completed-with-warnings", "printed with warnings"},
        {"printer-stopped", "the printer is stopped"},
        {"printer-stopped-partly", "the printer is partly stopped"},
        {"document-format-error", "the printer could not read the document"},
        {"document-unprintable-error", "the document cannot be printed"},
        {"paused", "paused"},
        {"offline", "offline"},
        {"shutdown", "shut down"},
        {"connecting-to-device", "connecting to the printer"},
        {"media-empty", "out of paper"},
        {"media-needed", "paper needed"},
        {"media-jam", "paper jam"},
        {"toner-empty", "out of toner"},
        {"toner-low", "toner low"},
        {"marker-supply-empty", "out of ink or toner"},
        {"marker-supply-low", "ink or toner low"},
        {"door-open", "a door is open"},
        {"cover-open", "the cover is open"},
        {"input-tray-missing", "a paper tray is missing"},
        {"output-area-full", "the output tray is full"},
        {"cups-missing-filter", "the printing system has no program to print this document"},
        {"cups-insecure-filter", "a program of the printing system is not safely installed"},
        {"other", "another cause"},
    };
    QString k = keyword.trimmed();
    for (const char* level : {"-error", "-warning", "-report"})
        if (k.endsWith(QLatin1String(level))) {
            k.chop(static_cast<int>(qstrlen(level)));
            break;
        }
    for (const auto& r : known)
        if (k == QLatin1String(r.keyword))
            return QString::fromLatin1(r.words);
    return k.replace(QLatin1Char('-'), QLatin1Char(' '));
}

// The printing system's own words, in brackets, where it gave some; its reasons said in words
// where it gave no message.
QString Words(const QString& message, const QStringList& reasons)
{
    QStringList said;
    for (const QString& r : reasons)
        if (const QString w = ReasonInWords(r); !w.isEmpty() && !said.contains(w))
            said << w;
    if (!message.isEmpty())
        return QStringLiteral(" (\"%1\")").arg(message);
    return said.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(said.join(QStringLiteral(", ")));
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
    const QString why = Words(s.message, s.reasons);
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
