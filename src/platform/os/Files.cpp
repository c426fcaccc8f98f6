#include "platform/os/Files.h"
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QSysInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace os {

namespace {

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

} // namespace

PathKind KindOf(const QString& path)
{
    struct stat st {};
    if (::stat(Native(path).constData(), &st) != 0) {
        struct stat link {};
        return ::lstat(Native(path).constData(), &link) == 0 && S_ISLNK(link.st_mode) ? PathKind::DanglingLink
                                                                                     : PathKind::Missing;
    }
    if (S_ISREG(st.st_mode))
        return PathKind::File;
    if (S_ISDIR(st.st_mode))
        return PathKind::Folder;
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return PathKind::Device;
    return PathKind::Other;
}

QString NotAFileText(const QString& path, PathKind kind, const QString& wanted)
{
    const QString at = QStringLiteral("The path ") + path;
    switch (kind) {
    case PathKind::Folder: return at + QStringLiteral(" is a folder, not ") + wanted + QLatin1Char('.');
    case PathKind::Device: return at + QStringLiteral(" leads to a device, not ") + wanted + QLatin1Char('.');
    case PathKind::DanglingLink: return at + QStringLiteral(" is a link that leads nowhere, not ") + wanted + QLatin1Char('.');
    default: return at + QStringLiteral(" is not a file.");
    }
}

QString FollowLinks(const QString& path)
{
    QString at = QFileInfo(path).absoluteFilePath();
    // The system gives up after 40 links; so does this.
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo fi(at);
        if (!fi.isSymLink())
            return at;
        at = fi.symLinkTarget(); // absolute, relative targets resolved against the link's folder
    }
    return QFileInfo(path).absoluteFilePath();
}

int FolderWriteError(const QString& folder, qint64 room)
{
    struct statvfs vfs {};
    if (::statvfs(Native(folder).constData(), &vfs) != 0)
        return errno;
    if (vfs.f_flag & ST_RDONLY)
        return EROFS;
    // A file is made and a page written: permissions, quotas and a disk without a free block all
    // show here as they would to the database.
    const QString probe = folder + (folder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/"))
                          + QStringLiteral(".write-check-") + QString::number(::getpid());
    const int fd = ::open(Native(probe).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    int rc = 0;
    const char page[4096] = {};
    for (;;) {
        const ssize_t n = ::write(fd, page, sizeof page);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            rc = errno;
        else if (n < static_cast<ssize_t>(sizeof page))
            rc = ENOSPC;
        break;
    }
    ::close(fd);
    ::unlink(Native(probe).constData());
    if (rc != 0)
        return rc;
    if (::statvfs(Native(folder).constData(), &vfs) == 0 && static_cast<qint64>(vfs.f_bavail) * qint64(vfs.f_frsize) < room)
        return ENOSPC;
    return 0;
}

InstanceLock::InstanceLock(const QString& lockFile) : file_(lockFile), folder_(QFileInfo(lockFile).absolutePath()) {}

InstanceLock::~InstanceLock()
{
    if (fd_ < 0)
        return;
    // The file goes before the lock: a copy that opened it in between finds, once it holds the
    // lock, that the path no longer names the file it locked, and starts over.
    struct stat held {}, named {};
    if (::fstat(fd_, &held) == 0 && ::lstat(Native(file_).constData(), &named) == 0 && held.st_dev == named.st_dev
        && held.st_ino == named.st_ino)
        ::unlink(Native(file_).constData());
    ::close(fd_);
}

InstanceLock::Result InstanceLock::Take()
{
    error_ = 0;
    if (fd_ >= 0)
        return Result::Taken;
    const QByteArray path = Native(file_);
    // A copy that lets go removes the file: the one that locked it just then starts over on the
    // file that takes its place. Only a race with many copies at once goes round more than twice.
    for (int round = 0; round < 16; ++round) {
        struct stat st {};
        if (::lstat(path.constData(), &st) == 0) {
            if (S_ISLNK(st.st_mode))
                return Result::Link;
            if (!S_ISREG(st.st_mode))
                return Result::NotAFile;
        }
        // Never through a link, never waiting on a pipe that took the file's place meanwhile.
        const int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
        int fd = ::open(path.constData(), O_RDWR | O_CREAT | flags, 0644);
        if (fd < 0 && errno == ELOOP)
            return Result::Link;
        if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
            // A lock file this user may not write (or one on read-only media) locks as well read.
            fd = ::open(path.constData(), O_RDONLY | flags);
            if (fd < 0 && errno == ELOOP)
                return Result::Link;
            if (fd < 0 && (errno == EACCES || errno == EPERM)) {
                error_ = errno;
                return Result::Unreadable;
            }
        }
        if (fd < 0) {
            // No file to lock, and none can be made: the folder tells why.
            const int opened = errno;
            error_ = FolderWriteError(folder_, 0);
            if (error_ == 0)
                error_ = opened;
            return Result::CannotCreate;
        }
        struct stat held {};
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
            ::close(fd);
            return Result::NotAFile;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int refused = errno;
            ::close(fd);
            if (refused == EWOULDBLOCK)
                return Result::HeldByRunningCopy;
            error_ = refused; // a file system that keeps no locks
            return Result::CannotCreate;
        }
        struct stat named {};
        if (::lstat(path.constData(), &named) != 0 || named.st_dev != held.st_dev || named.st_ino != held.st_ino) {
            ::close(fd);
            continue;
        }
        fd_ = fd;
        // Who holds it, for a person who looks (and in the layout older versions read): process,
        // program and machine. The lock is the system's; what the file holds does not count.
        const QByteArray who = QByteArray::number(qint64(::getpid())) + '\n' + QCoreApplication::applicationName().toUtf8()
                               + '\n' + QSysInfo::machineHostName().toUtf8() + '\n';
        // A lock file this user may only read (or one on a full disk) holds the lock all the same.
        if (::ftruncate(fd_, 0) == 0) {
            const ssize_t written = ::pwrite(fd_, who.constData(), size_t(who.size()), 0);
            Q_UNUSED(written);
        }
        return Result::Taken;
    }
    error_ = EAGAIN;
    return Result::CannotCreate;
}

} // namespace os
