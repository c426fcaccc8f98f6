// The files of an upload run.
#include "efile/modUploadFiles.h"
#include "data/Services.h"
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace {

QString UploadLogPath() { return AppPath() + QStringLiteral("E-file/Upload_Log.txt"); }

constexpr qint64 kReadyLogSize = 200;

} // namespace

bool DeleteUploadFiles(const QString& formText)
{
    bool ok = true;
    for (const QString& path : {AppPath() + QStringLiteral("E-file/") + formText + QStringLiteral(".xlsx"), UploadLogPath()})
        if (QFile::exists(path) && !QFile::remove(path))
            ok = false;
    return ok;
}

bool UploadLogNotReady(const QString& /*logPath*/)
{
    const QFileInfo log(UploadLogPath());
    return !log.exists() || log.size() < kReadyLogSize;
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
