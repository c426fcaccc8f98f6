#include "platform/os/Shell.h"
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace os {

namespace {
Shell* g_installed = nullptr;

OpenFailureNotice& Notice()
{
    static OpenFailureNotice notice;
    return notice;
}

// The exit codes of the desktop's opener (xdg-open) that mean it could not show the file.
constexpr int kOpenerFileMissing = 2;
constexpr int kOpenerNoProgram = 3;
constexpr int kOpenerActionFailed = 4;
} // namespace

bool Shell::Open(const QString& fileOrUrl)
{
    if (OpenOnDesktop(fileOrUrl))
        return true;
    if (!fileOrUrl.isEmpty())
        ReportOpenFailure(fileOrUrl, OpenFailure::NoProgram);
    return false;
}

bool Shell::OpenOnDesktop(const QString& fileOrUrl)
{
    if (fileOrUrl.isEmpty())
        return false;
    const QUrl url = QFileInfo::exists(fileOrUrl) ? QUrl::fromLocalFile(QFileInfo(fileOrUrl).absoluteFilePath())
                                                  : QUrl::fromUserInput(fileOrUrl);
    if (!url.isValid())
        return false;
    // The desktop's opener is run here rather than left to Qt, which starts it and forgets it: the
    // opener finds the program for the kind of file only after it has started, and says by its exit
    // code when there is none. It is watched without waiting; a program it keeps running in the
    // foreground (a viewer on a plain window manager) holds it until that program closes.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return QDesktopServices::openUrl(url);
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(opener);
    process->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process, [process, fileOrUrl](int code, QProcess::ExitStatus status) {
        process->deleteLater();
        if (status != QProcess::NormalExit)
            return;
        if (code == kOpenerFileMissing)
            ReportOpenFailure(fileOrUrl, OpenFailure::Missing);
        else if (code == kOpenerNoProgram || code == kOpenerActionFailed)
            ReportOpenFailure(fileOrUrl, OpenFailure::NoProgram);
    });
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    return true;
}

bool Shell::Start(const QString& program, const QStringList& arguments, const QString& workingDir, bool hidden)
{
    const QFileInfo info(program);
    if (program.isEmpty() || (info.isAbsolute() && (!info.exists() || !info.isExecutable())))
        return false;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!workingDir.isEmpty() && QFileInfo(workingDir).isDir())
        process.setWorkingDirectory(workingDir);
    Q_UNUSED(hidden); // programs started here open no console; their own windows are theirs to show
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
}

Shell& shell()
{
    static Shell desktop;
    return g_installed ? *g_installed : desktop;
}

Shell* SetShell(Shell* s)
{
    Shell* previous = g_installed;
    g_installed = s;
    return previous;
}

OpenFailureNotice SetOpenFailureNotice(OpenFailureNotice notice)
{
    OpenFailureNotice previous = std::move(Notice());
    Notice() = std::move(notice);
    return previous;
}

void ReportOpenFailure(const QString& fileOrUrl, OpenFailure why)
{
    if (Notice())
        Notice()(fileOrUrl, why);
}

QStringList SplitParameters(const QString& parameters) { return QProcess::splitCommand(parameters.trimmed()); }

} // namespace os
