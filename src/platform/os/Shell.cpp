#include "platform/os/Shell.h"
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace os {

namespace {
Shell* g_installed = nullptr;
}

bool Shell::Open(const QString& fileOrUrl)
{
    if (fileOrUrl.isEmpty())
        return false;
    const QUrl url = QFileInfo::exists(fileOrUrl) ? QUrl::fromLocalFile(QFileInfo(fileOrUrl).absoluteFilePath())
                                                  : QUrl::fromUserInput(fileOrUrl);
    return url.isValid() && QDesktopServices::openUrl(url);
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

QStringList SplitParameters(const QString& parameters) { return QProcess::splitCommand(parameters.trimmed()); }

} // namespace os
