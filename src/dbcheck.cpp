// filarion-dbcheck: reads a database file chosen by the user before the program does, in a process
// of its own, so that a file that crashes or hangs the database engine ends this process and not
// the program (see platform/db/ReadApart.h).
//
//   filarion-dbcheck <database file> [<spare folder for a private copy>]   (the key on standard input)
//
// Opens the file as the program reads a file it leaves untouched, reads the whole schema (where the
// engine builds every table, view, index and trigger from its statement) and prepares a statement
// over each table and view. Writes "reading <what>" before each step, so that the program knows it
// is alive and where it stopped, and "copying it (<n> MB of <m> MB)" every few megabytes while it
// copies a file that is read with its log or journal from a private copy. Exits 0 when the engine
// went through everything; 3 with "refused: <the engine's words>" when the engine refused the file
// by an ordinary error. A statement the engine cannot prepare over one table or view (a view over a
// missing table) is told and does not stop the check: it harms nobody.
//
// The reading is done by a working process that this one starts and watches, since a process ended
// by a signal cannot clean up after itself: once the working process has ended, however it ended,
// this one removes the private copy it left, and exits with its code, or with 4 and
// "crashed: signal <n>" when a signal ended it. The checker ends with the program: told to end
// (SIGTERM, SIGHUP, SIGINT; the program has the system send SIGTERM when it ends), or when nobody
// reads its output any more, it ends the working process, removes its copy and exits. The working
// process ends with the checker, killed by the system if the checker is.
//
// Tests: FILARION_DBCHECK_COPY_STEP (bytes) sets how often the copy is told, and
// FILARION_DBCHECK_COPY_PAUSE_MS makes the copy wait that long each time it is told, as slow
// media would.
#include "platform/db/Database.h"
#include "platform/db/PrivateCopy.h"
#include "platform/db/ReadApart.h"
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <poll.h>
#include <sqlite3.h>
#include <string>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

void Say(const QString& line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

QString Quoted(const QString& name) { return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'); }

// The copy of a file read with its log or journal is told as it goes, so that a long copy (a large
// file, slow media) is not taken for a hang.
void TellCopyProgress()
{
    bool set = false;
    const qint64 step = qEnvironmentVariableIntValue("FILARION_DBCHECK_COPY_STEP", &set);
    const int pause = qEnvironmentVariableIntValue("FILARION_DBCHECK_COPY_PAUSE_MS");
    constexpr qint64 kMegabyte = 1024 * 1024;
    db::SetCopyProgress(
        [=](qint64 copied, qint64 total) {
            // What is done, whole megabytes only; the whole, the nearest number of them (at least one).
            Say(QStringLiteral("copying it (%1 MB of %2 MB)").arg(copied / kMegabyte).arg(std::max<qint64>(1, (total + kMegabyte / 2) / kMegabyte)));
            if (pause > 0 && copied < total)
                std::this_thread::sleep_for(std::chrono::milliseconds(pause));
        },
        set && step > 0 ? step : 4LL * 1024 * 1024);
}

int Check(const QString& path, const QString& key)
{
    TellCopyProgress();
    // The open reads the schema to know that the key fits.
    Say(QStringLiteral("reading its schema"));
    std::unique_ptr<db::Database> d = db::Database::OpenWithoutTrace(path, key);
    sqlite3* h = d->handle();
    struct Object {
        QString type, name;
    };
    std::vector<Object> objects;
    {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(h, "SELECT type, name FROM sqlite_master WHERE type IN ('table', 'view') ORDER BY rowid", -1, &st,
                                    nullptr);
        if (rc == SQLITE_OK)
            while ((rc = sqlite3_step(st)) == SQLITE_ROW)
                objects.push_back({QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                                   QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)))});
        const QString error = QString::fromUtf8(sqlite3_errmsg(h));
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            throw db::Error(db::errReserved, error);
    }
    for (const Object& o : objects) {
        Say(QStringLiteral("reading the ") + o.type + QLatin1Char(' ') + o.name);
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = (QStringLiteral("SELECT * FROM main.") + Quoted(o.name)).toUtf8();
        if (sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            Say(QStringLiteral("cannot read the ") + o.type + QLatin1Char(' ') + o.name + QStringLiteral(": ")
                + QString::fromUtf8(sqlite3_errmsg(h)));
        sqlite3_finalize(st);
    }
    d->Close();
    Say(QStringLiteral("read"));
    return db::kCheckerRead;
}

// The signals that end the checker; SIGCHLD tells it the working process ended.
sigset_t WatchedSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : {SIGCHLD, SIGTERM, SIGHUP, SIGINT})
        sigaddset(&set, signal);
    return set;
}

// Waits for the working process to end, ending it first when the checker is told to end or its
// output is read by nobody; then removes its private copy while its process number is still its
// own (it has not been waited for), and gives the checker's exit code.
int Watch(pid_t worker, qint64 began, const sigset_t& watched)
{
    const int signals = ::signalfd(-1, &watched, SFD_CLOEXEC);
    bool ending = false;
    int endedBy = 0;
    siginfo_t info{};
    for (;;) {
        info = siginfo_t{};
        const int flags = WEXITED | WNOWAIT | (ending ? 0 : WNOHANG);
        const int waited = ::waitid(P_PID, id_t(worker), &info, flags);
        if (waited == 0 && info.si_pid == worker)
            break;
        if (waited != 0 && errno == ECHILD)
            return 128 + SIGCHLD;
        if (ending)
            continue;   // interrupted
        pollfd fds[2] = {{signals, POLLIN, 0}, {STDOUT_FILENO, 0, 0}};
        // Where signals cannot be read from a handle, the working process is looked at now and then.
        if (::poll(signals >= 0 ? fds : fds + 1, signals >= 0 ? 2 : 1, signals >= 0 ? -1 : 200) < 0)
            continue;
        if (signals >= 0 && (fds[0].revents & POLLIN)) {
            signalfd_siginfo si{};
            if (::read(signals, &si, sizeof si) == ssize_t(sizeof si) && si.ssi_signo != SIGCHLD)
                endedBy = int(si.ssi_signo);
        }
        // The program that reads the output has ended.
        if (fds[1].revents & (POLLERR | POLLHUP))
            endedBy = SIGPIPE;
        if (endedBy != 0) {
            ending = true;
            ::kill(worker, SIGKILL);
        }
    }
    db::RemoveCopiesOf(worker, began);
    ::waitpid(worker, nullptr, 0);
    if (signals >= 0)
        ::close(signals);
    if (endedBy != 0)
        return 128 + endedBy;
    if (info.si_code == CLD_EXITED)
        return info.si_status;
    Say(QStringLiteral("crashed: signal %1").arg(info.si_status));
    return db::kCheckerCrashed;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fputs("usage: filarion-dbcheck <database file> [<spare folder>]  (the key on standard input)\n", stderr);
        return 2;
    }
    if (argc == 3)
        db::Database::SetSpareCopyFolder(QString::fromLocal8Bit(argv[2]));
    std::string key;
    std::getline(std::cin, key);
    // The signals are held from here on, so that none comes between the start of the working
    // process and the watch; the working process takes them as they were.
    const sigset_t watched = WatchedSignals();
    sigset_t before;
    ::sigprocmask(SIG_BLOCK, &watched, &before);
    // The checker writes to a program that may be gone: it is told by an error, not ended by it.
    ::signal(SIGPIPE, SIG_IGN);
    const pid_t checker = ::getpid();
    const qint64 began = qint64(std::time(nullptr));
    const pid_t worker = ::fork();
    if (worker > 0)
        return Watch(worker, began, watched);
    if (worker == 0) {
        // Killed when the checker ends, however it ends; gone already when the checker has.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != checker)
            ::_exit(128 + SIGKILL);
    }
    // The working process (or, where none can be started, the checker itself, unwatched).
    ::signal(SIGPIPE, SIG_DFL);
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    try {
        return Check(QString::fromLocal8Bit(argv[1]), QString::fromStdString(key));
    } catch (const std::exception& e) {
        Say(QStringLiteral("refused: ") + QString::fromUtf8(e.what()));
        return db::kCheckerRefused;
    }
}
