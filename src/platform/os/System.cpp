#include "platform/os/System.h"
#include <QElapsedTimer>
#include <QThread>
#include <QUuid>
#include <ctime>

namespace os {

std::uint32_t TickCount()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const std::uint64_t ms = std::uint64_t(ts.tv_sec) * 1000u + std::uint64_t(ts.tv_nsec) / 1000000u;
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

} // namespace os
