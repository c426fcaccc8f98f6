#include "platform/os/Files.h"
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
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

InstanceLock::InstanceLock(const QString& lockFile)
    : lock_(std::make_unique<QLockFile>(lockFile)), file_(lockFile), folder_(QFileInfo(lockFile).absolutePath())
{
    lock_->setStaleLockTime(0); // a lock left by a copy that died is taken over, a live one is not
}

InstanceLock::~InstanceLock() = default;

InstanceLock::Result InstanceLock::Take()
{
    error_ = 0;
    // The lock would take anything in its place for a lock it cannot read, held by a running copy.
    const PathKind kind = KindOf(file_);
    if (kind != PathKind::Missing && kind != PathKind::File)
        return Result::NotAFile;
    if (lock_->tryLock(0))
        return Result::Taken;
    if (lock_->error() == QLockFile::LockFailedError) {
        // The lock file is there. In a folder that can be written, a lock left by a copy that
        // ended has been taken over above: this one is a running copy's. In one that cannot, the
        // lock is a running copy's only when its process is alive on this machine.
        qint64 pid = 0;
        QString host, app;
        const bool alive = lock_->getLockInfo(&pid, &host, &app) && pid > 0
                           && (host.isEmpty() || host == QSysInfo::machineHostName())
                           && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
        error_ = alive ? 0 : FolderWriteError(folder_, 0);
        if (error_ == 0)
            return Result::HeldByRunningCopy;
        return Result::CannotCreate;
    }
    // The lock file cannot be made (QLockFile says no more than that): the folder tells why.
    error_ = FolderWriteError(folder_, 0);
    if (error_ == 0)
        error_ = EIO;
    return Result::CannotCreate;
}

} // namespace os
