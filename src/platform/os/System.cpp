/*
 * Wraps clock, sleep, GUID, version, error text and locale calls of Qt and the C library.
 * FileWriteErrorText words the common write errors itself and passes the rest to SystemErrorText,
 * whose own locale object makes it independent of UseProgramLocale. UseProgramLocale changes the
 * locale of the whole process, so it belongs before other threads start.
 */
#include "platform/os/System.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QUuid>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <ctime>
#include <locale.h>

namespace os {

std::uint32_t TickCount()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const std::uint64_t ms = std::uint64_t(ts.tv_sec) * 1000u + std::uint64_t(ts.tv_nsec) / 1000000u;
    // The cut to 32 bits wraps after about 49.7 days. Unsigned subtraction still gives the time
    // between two readings: from 4294967290 to 5 is 11 ms.
    return static_cast<std::uint32_t>(ms);
}

void Sleep(int milliseconds)
{
    if (milliseconds > 0)
        QThread::msleep(static_cast<unsigned long>(milliseconds));
}

QString NewGuid() { return QUuid::createUuid().toString(QUuid::WithBraces).toUpper(); }

QString FileVersion()
{
    return QStringLiteral("%1.%2.%3.%4").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionBuild).arg(kVersionRevision);
}

QString SystemErrorText(int error)
{
    // The C locale's messages, read through a locale object of its own: neither the process's
    // locale nor another thread's choice changes them.
    static const locale_t plain = newlocale(LC_ALL_MASK, "C", locale_t(0));
    if (plain != locale_t(0))
        return QString::fromLocal8Bit(strerror_l(error, plain));
    return QStringLiteral("system error %1").arg(error);
}

QString FileWriteErrorText(int error, const QString& path)
{
    const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return QStringLiteral("The disk is full.");
    case EROFS:
        return QStringLiteral("The folder ") + folder + QStringLiteral(" is on read-only media.");
    case EACCES:
    case EPERM:
        return QStringLiteral("The folder ") + folder + QStringLiteral(" cannot be written to.");
    case ENOENT:
        return QStringLiteral("The folder ") + folder + QStringLiteral(" does not exist.");
    default:
        return QStringLiteral("The system reports: ") + SystemErrorText(error) + QLatin1Char('.');
    }
}

void UseProgramLocale()
{
    // Just these two categories change; the others, such as character encoding, keep what the
    // environment set.
    std::setlocale(LC_NUMERIC, "C");
    std::setlocale(LC_MESSAGES, "C");
}

} // namespace os
