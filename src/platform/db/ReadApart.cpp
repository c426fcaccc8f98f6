#include "platform/db/ReadApart.h"
#include "platform/db/PrivateCopy.h"
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <csignal>
#include <memory>
#include <set>
#include <vector>
#include <sys/prctl.h>
#include <unistd.h>

namespace db {

namespace {

QString& CheckerOverride()
{
    static QString path;
    return path;
}

int& SilenceLimit()
{
    static int ms = 30000;
    return ms;
}

// How long a checker told to end may take to end its working process and remove its copy before it
// is killed.
int& EndingLimit()
{
    static int ms = 10000;
    return ms;
}

// The processes whose parent is pid, as /proc tells them: a checker's working process.
std::vector<qint64> ChildrenOf(qint64 pid)
{
    std::vector<qint64> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 child = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state parent ...": the name may hold anything, so what follows its end.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> after = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (after.size() >= 2 && after[1].toLongLong() == pid)
            children.push_back(child);
    }
    return children;
}

// A checker killed at the limit cleans up nothing, and its working process, ended with it by the
// system, cannot either: the copies these processes made go once they have ended and let go of
// them (the working process may take a moment after the checker), as the start's clean-up would
// remove them, asked again now and then for as long as a checker may take to end.
void RemoveCopiesLeftBy(const std::vector<qint64>& makers)
{
    auto* retry = new QTimer(QCoreApplication::instance());
    auto left = std::make_shared<std::vector<qint64>>(makers);
    auto tries = std::make_shared<int>(std::max(1, EndingLimit() / 50));
    const auto attempt = [retry, left, tries] {
        std::erase_if(*left, [](qint64 pid) { return RemoveLeftCopiesOf(pid); });
        if (left->empty() || --*tries <= 0)
            retry->deleteLater();
    };
    QObject::connect(retry, &QTimer::timeout, retry, attempt);
    retry->start(50);
    attempt();
}

// Checkers told to end, kept until the system has told their end (never waited for here, on the
// screen's thread); held from a pointer that lives as long as the process.
std::set<QProcess*>& Ending()
{
    static auto* processes = new std::set<QProcess*>;
    return *processes;
}

// Tells the checker to end, so that it ends its working process and removes the private copy it
// made, and lets it end without a wait; one that is still there at the limit is killed.
void LetEnd(std::unique_ptr<QProcess> process)
{
    QProcess* p = process.release();
    Ending().insert(p);
    // The processes whose copies are removed here: those of a checker killed at the limit.
    auto killed = std::make_shared<std::vector<qint64>>();
    QObject::connect(p, &QProcess::finished, p, [p, killed] {
        Ending().erase(p);
        if (!killed->empty())
            RemoveCopiesLeftBy(*killed);
        p->deleteLater();
    });
    QTimer::singleShot(EndingLimit(), p, [p, killed] {
        // Who made a copy is known only while the checker lives: its working process, or the
        // checker itself where it could start none.
        if (const qint64 checker = p->processId(); checker > 0) {
            *killed = ChildrenOf(checker);
            killed->push_back(checker);
        }
        p->kill();
    });
    p->terminate();
}

} // namespace

QString FindChecker(const QStringList& folders)
{
    if (!CheckerOverride().isEmpty())
        return QFileInfo(CheckerOverride()).isFile() ? CheckerOverride() : QString();
    for (const QString& folder : folders) {
        if (folder.isEmpty())
            continue;
        const QString path = QDir(folder).filePath(QString::fromLatin1(kCheckerName));
        const QFileInfo fi(path);
        if (fi.isFile() && fi.isExecutable())
            return path;
    }
    return QString();
}

void SetCheckerProgram(const QString& path) { CheckerOverride() = path; }
void SetCheckerSilenceLimit(int ms) { SilenceLimit() = ms; }
void SetCheckerEndingLimit(int ms) { EndingLimit() = ms; }
int CheckerSilenceLimit() { return SilenceLimit(); }

struct ApartRead::State {
    QString path, key, spare;
    QStringList folders;
    ApartVerdict verdict;
    bool done = false;
    QString lastLine;   // what the checker said it was doing last ("reading ...", "copying ...")
    QString refusal;    // the engine's words when it refused the file
    QString crash;      // the signal that ended the checker's working process
    QByteArray pending; // output not yet ended by a line break
    std::unique_ptr<QProcess> process;
    QTimer silence;
    std::function<void()> ended;

    void Finish(ApartEnd end, const QString& words)
    {
        if (done)
            return;
        done = true;
        verdict.end = end;
        verdict.words = words;
        silence.stop();
        if (process) {
            QObject::disconnect(process.get(), nullptr, nullptr, nullptr);
            if (process->state() != QProcess::NotRunning)
                LetEnd(std::move(process));
        }
        if (ended)
            ended();
    }

    void TakeOutput()
    {
        pending += process->readAllStandardOutput();
        qsizetype nl;
        while ((nl = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(nl)).trimmed();
            pending.remove(0, nl + 1);
            if (line.startsWith(QLatin1String("refused: ")))
                refusal = line.mid(9);
            else if (line.startsWith(QLatin1String("crashed: signal ")))
                crash = line.mid(16);
            else if (line.startsWith(QLatin1String("reading ")) || line.startsWith(QLatin1String("copying ")))
                lastLine = line;
        }
    }

    QString While() const { return lastLine.isEmpty() ? QString() : QStringLiteral(" while ") + lastLine; }
};

ApartRead::ApartRead(const QString& path, const QString& key, const QStringList& checkerFolders) : s_(std::make_unique<State>())
{
    s_->path = path;
    s_->key = key;
    const QStringList places = PrivateCopyPlaces();
    if (places.size() > 1)
        s_->spare = places.back();
    s_->folders = checkerFolders;
}

ApartRead::~ApartRead()
{
    s_->ended = nullptr;
    if (!s_->done)
        s_->Finish(ApartEnd::Cancelled, QString());
}

bool ApartRead::Done() const { return s_->done; }
const ApartVerdict& ApartRead::Verdict() const { return s_->verdict; }

void ApartRead::Cancel() { s_->Finish(ApartEnd::Cancelled, QStringLiteral("the check was cancelled")); }

void ApartRead::Start(std::function<void()> ended)
{
    State* s = s_.get();
    s->ended = std::move(ended);
    const QString program = FindChecker(s->folders);
    if (program.isEmpty()) {
        QString first = CheckerOverride();
        if (first.isEmpty())
            for (const QString& f : s->folders)
                if (!f.isEmpty()) {
                    first = QDir(f).filePath(QString::fromLatin1(kCheckerName));
                    break;
                }
        s->verdict.checker = first;
        s->Finish(ApartEnd::NoChecker, QStringLiteral("the program's file checker ") + first + QStringLiteral(" is missing"));
        return;
    }
    s->verdict.checker = program;
    s->process = std::make_unique<QProcess>();
    QProcess* p = s->process.get();
    p->setProgram(program);
    QStringList arguments{s->path};
    if (!s->spare.isEmpty())
        arguments << s->spare;
    p->setArguments(arguments);
    p->setStandardErrorFile(QProcess::nullDevice());
    // The checker ends with the program, however the program ends (killed too): the system sends it
    // SIGTERM when the thread that starts it ends, and the screen's thread ends with the program. A
    // program that ended before this took hold has no checker either.
    const pid_t starter = ::getpid();
    p->setChildProcessModifier([starter] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != starter)
            ::_exit(128 + SIGTERM);
    });
    s->silence.setSingleShot(true);
    QObject::connect(&s->silence, &QTimer::timeout, [s] {
        s->Finish(ApartEnd::Silent, QStringLiteral("the database engine gave no sign of progress for %1 seconds%2")
                                        .arg(SilenceLimit() / 1000.0)
                                        .arg(s->While()));
    });
    QObject::connect(p, &QProcess::readyReadStandardOutput, [s] {
        s->TakeOutput();
        s->silence.start(SilenceLimit());
    });
    QObject::connect(p, &QProcess::errorOccurred, [s](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            s->Finish(ApartEnd::NoChecker, QStringLiteral("the program's file checker ") + s->verdict.checker
                                               + QStringLiteral(" could not be started: ") + s->process->errorString());
    });
    QObject::connect(p, &QProcess::finished, [s](int code, QProcess::ExitStatus status) {
        s->TakeOutput();
        if (status == QProcess::CrashExit)
            s->Finish(ApartEnd::Failed, QStringLiteral("the database engine crashed on it (signal %1)%2").arg(code).arg(s->While()));
        else if (code == kCheckerRead)
            s->Finish(ApartEnd::Read, QString());
        else if (code == kCheckerRefused)
            s->Finish(ApartEnd::Refused, s->refusal);
        else if (code == kCheckerCrashed)
            s->Finish(ApartEnd::Failed, QStringLiteral("the database engine crashed on it (signal %1)%2").arg(s->crash, s->While()));
        else
            s->Finish(ApartEnd::Failed, QStringLiteral("the database engine failed on it (exit code %1)%2").arg(code).arg(s->While()));
    });
    s->silence.start(SilenceLimit());
    p->start();
    if (s->done)
        return;
    // The key goes through the checker's input, never its command line.
    p->write(s->key.toUtf8() + '\n');
    p->closeWriteChannel();
}

ApartVerdict ApartRead::Run()
{
    QEventLoop loop;
    bool ended = false;
    Start([&] {
        ended = true;
        loop.quit();
    });
    if (!ended)
        loop.exec();
    s_->ended = nullptr;
    return s_->verdict;
}

} // namespace db
