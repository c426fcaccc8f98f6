/*
 * Finds a running program by name through Linux's /proc, and runs one outside program to its end.
 * IsProcessRunning walks the numeric folders there and stops at the first one RunsProgram accepts.
 * RunProcess starts a QProcess, waits in a nested event loop for its end or the time limit, kills
 * what still runs, and then fills in the result. Other events are handled during that wait, so the
 * caller's code can be entered again before the call returns.
 */
#include "platform/os/Processes.h"
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

namespace os {

namespace {
QString BaseName(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

bool SameName(const QString& a, const QString& b) { return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0; }

// Whether one process runs the program `name`: its executable, its first argument, or, for a
// script started through its interpreter line, the script (the kernel names the process after it).
bool RunsProgram(const QString& pidDir, const QString& name)
{
    // The link cannot be read for many processes of other users; the target is then empty,
    // SameName refuses it, and the command line decides.
    const QString exe = QFileInfo(pidDir + QStringLiteral("/exe")).symLinkTarget();
    if (SameName(BaseName(exe), name))
        return true;
    QFile cmdline(pidDir + QStringLiteral("/cmdline"));
    if (!cmdline.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> args = cmdline.readAll().split('\0');
    if (!args.isEmpty() && SameName(BaseName(QString::fromLocal8Bit(args[0])), name))
        return true;
    if (args.size() > 1 && SameName(BaseName(QString::fromLocal8Bit(args[1])), name)) {
        QFile comm(pidDir + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly)) {
            const QString shortName = QString::fromLocal8Bit(comm.readAll()).trimmed();
            // The kernel keeps 15 characters of the name, so "backup-scheduler" is compared as
            // "backup-schedule". Without this test, an editor given the script's path as its
            // argument would count as the script.
            return SameName(shortName, name.left(15));
        }
    }
    return false;
}
} // namespace

bool IsProcessRunning(const QString& name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return false; // only base names can match
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    int examined = 0;
    for (const QString& entry : entries) {
        bool isPid = false;
        entry.toInt(&isPid);
        if (!isPid)
            continue;
        if (++examined > 1024)
            break;
        if (RunsProgram(QStringLiteral("/proc/") + entry, name))
            return true;
    }
    return false;
}

ProcessResult RunProcess(const QString& program, const QStringList& arguments, const QString& outputFile,
                         int timeLimitMs)
{
    ProcessResult result;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile, QIODevice::Truncate);

    if (program.isEmpty()) {
        result.errorText = QStringLiteral("No program was given.");
        return result;
    }
    process.start();
    if (!process.waitForStarted(-1)) {
        result.errorText = process.errorString();
        return result;
    }

    // The wait: a loop of its own that ends when this process ends or the limit passes, and
    // processes every other event meanwhile.
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    // A process already seen to have ended will not emit finished again, and the loop would then
    // sit until the limit.
    if (process.state() != QProcess::NotRunning) {
        // A limit of zero or less fires on the loop's first pass; it does not mean waiting without
        // end.
        limit.start(timeLimitMs > 0 ? timeLimitMs : 0);
        loop.exec();
    }
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(-1);
    }
    // Tested before the exit status, because the kill above also leaves CrashExit and would read
    // as an end from outside.
    if (timedOut) {
        result.end = ProcessEnd::TimedOut;
        result.errorText = QStringLiteral("The program did not end within %1 seconds.").arg(timeLimitMs / 1000.0);
    } else if (process.exitStatus() == QProcess::CrashExit) {
        result.end = ProcessEnd::Killed;
        result.errorText = QStringLiteral("The program was ended before it finished.");
    } else {
        result.end = ProcessEnd::Finished;
        result.exitCode = process.exitCode();
    }
    return result;
}

} // namespace os
