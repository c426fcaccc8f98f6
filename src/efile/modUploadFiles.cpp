// The files of an upload run.
#include "efile/modUploadFiles.h"
#include "data/Services.h"
#include "platform/os/Files.h"
#include "platform/os/System.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <memory>
#include <unistd.h>

namespace {

constexpr qint64 kReadyLogSize = 200;

// Every file an upload run makes in its folder.
const QStringList& RunFiles()
{
    static const QStringList files = {QStringLiteral("1095-C.xlsx"), QStringLiteral("1095-C.xlsx.partial"),
                                      QStringLiteral("1095-B.xlsx"), QStringLiteral("1095-B.xlsx.partial"),
                                      QStringLiteral("Upload_Log.txt")};
    return files;
}

QString EfileFolder() { return AppPath() + QStringLiteral("E-file"); }

// This copy's present run: its folder, and the process that made it (a process forked from this
// one is no copy of the run, and leaves it alone).
struct Run {
    std::unique_ptr<os::OwnFolder> folder;
    QString place;   // the E-file folder it was made in
    qint64 maker = 0;
    ~Run() { End(); }
    bool Ours() const { return folder && maker == qint64(::getpid()); }
    // Removes the run's files and folder; false when one stays. A run this process did not make is
    // let go of untouched, its mark and lock too.
    bool End()
    {
        bool ok = true;
        if (Ours())
            ok = os::RemoveOwnFolder(folder->Path(), RunFiles());
        else
            (void)folder.release();
        folder.reset();
        place.clear();
        return ok;
    }
};

Run& PresentRun()
{
    static Run run;
    return run;
}

} // namespace

QString UploadRunFolder(QString* error)
{
    Run& run = PresentRun();
    if (run.Ours() && run.place == EfileFolder() && QFileInfo(run.folder->Path()).isDir())
        return run.folder->Path();
    run.End();
    QDir().mkpath(EfileFolder());
    int e = 0;
    run.folder = os::OwnFolder::Make(EfileFolder(), QString::fromLatin1(kUploadFolderPrefix), &e);
    if (!run.folder) {
        if (error)
            *error = QStringLiteral("No folder for the upload files could be made in %1. ").arg(QDir::toNativeSeparators(EfileFolder()))
                     + os::FileWriteErrorText(e, EfileFolder());
        return QString();
    }
    run.maker = qint64(::getpid());
    run.place = EfileFolder();
    return run.folder->Path();
}

QString UploadLogPath()
{
    const QString folder = UploadRunFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/Upload_Log.txt");
}

bool DeleteUploadFiles(const QString& /*formText*/)
{
    Run& run = PresentRun();
    const QString own = run.Ours() ? run.folder->Path() : QString();
    const bool ok = run.End();
    if (!ok)
        WriteErrorLog(false, QStringLiteral("The upload files in ") + own + QStringLiteral(" could not all be removed"));
    // What runs of copies that have ended left, by name and mark; a copy that runs keeps its own.
    std::vector<os::LeftOwnFolder> left;
    for (const QString& folder : os::AbandonedOwnFolders(EfileFolder(), QString::fromLatin1(kUploadFolderPrefix), &left)) {
        if (os::RemoveOwnFolder(folder, RunFiles()))
            WriteErrorLog(false, QStringLiteral("Removed the upload files an ended e-file run left: ") + folder);
        else
            WriteErrorLog(false, QStringLiteral("Left ") + folder + QStringLiteral(": it holds files the program did not make"));
    }
    return ok;
}

bool UploadLogNotReady(const QString& /*logPath*/)
{
    const QString path = UploadLogPath();
    const QFileInfo log(path);
    return path.isEmpty() || !log.exists() || log.size() < kReadyLogSize;
}

void UploadLogTooSmall(short& result)
{
    result = UploadLogNotReady() ? -1 : 0;
}

std::optional<QString> ReadLine(const QString& path, long lineNumber)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QString line;
    for (long n = 1; n <= lineNumber && !file.atEnd(); ++n) {
        QByteArray bytes = file.readLine();
        if (n < lineNumber)
            continue;
        if (bytes.endsWith('\n'))
            bytes.chop(1);
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        line = QString::fromUtf8(bytes);
    }
    return line;
}

QString QuoteText(const QString& value)
{
    return QLatin1Char('"') + value + QLatin1Char('"');
}

bool LogUploadData(const QString& serviceAddress, const QString& partnerAddress, const QString& commandLine,
                   QString* error)
{
    QFile log(AppPath() + QStringLiteral("EfileLog.txt"));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append)) {
        if (error)
            *error = log.errorString();
        return false;
    }
    const QString date = QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("M/d/yyyy h:mm:ss AP"));
    const QStringList lines = {
        QStringLiteral("[UPLOAD DATA]"),
        QStringLiteral("DATE = ") + date,
        QString(),
        QStringLiteral("Web service address = ") + serviceAddress,
        QString(),
        QStringLiteral("Partner address = ") + partnerAddress,
        QString(),
        QStringLiteral("Upload String = ") + commandLine,
        QString(),
        QString(90, QLatin1Char('=')),
        QString(),
        QString(),
    };
    QByteArray text;
    for (const QString& l : lines)
        text += l.toUtf8() + "\r\n";
    if (log.write(text) != text.size() || !log.flush()) {
        if (error)
            *error = log.errorString();
        return false;
    }
    return true;
}
