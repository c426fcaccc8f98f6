#include "platform/os/Files.h"
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>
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

// The lock file is never followed through a link, nor waited on when a pipe took its place.
constexpr int kLockOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

// True when path names the file open at fd.
bool Names(const QByteArray& path, int fd)
{
    struct stat held {}, named {};
    return ::fstat(fd, &held) == 0 && ::lstat(path.constData(), &named) == 0 && held.st_dev == named.st_dev
           && held.st_ino == named.st_ino;
}

// Who holds the lock, for a person who looks (and in the layout older versions read): process,
// program and machine. The lock is the system's; what the file holds does not count.
void WriteHolder(int fd)
{
    const QByteArray who = QByteArray::number(qint64(::getpid())) + '\n' + QCoreApplication::applicationName().toUtf8() + '\n'
                           + QSysInfo::machineHostName().toUtf8() + '\n';
    // A disk too full for these few bytes holds the lock all the same.
    const ssize_t written = ::pwrite(fd, who.constData(), size_t(who.size()), 0);
    Q_UNUSED(written);
}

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

bool OnReadOnlyMedia(const QString& path)
{
    struct statvfs vfs {};
    return ::statvfs(Native(path).constData(), &vfs) == 0 && (vfs.f_flag & ST_RDONLY) != 0;
}

QString StandInFolder(const QString& programFolder)
{
    const QFileInfo fi(programFolder);
    const QString path = fi.canonicalFilePath().isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : fi.canonicalFilePath();
    // The folder's own name, for a person who looks, and a digest of its path, which keeps apart
    // folders of one name.
    const QString name = QFileInfo(path).fileName();
    const QString key = QString::fromLatin1(QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                           + QStringLiteral("/Filarion/Program folders/") + (name.isEmpty() ? QString() : name + QLatin1Char('-'))
                           + key + QLatin1Char('/');
    return QDir().mkpath(folder) ? folder : QString();
}

InstanceLock::InstanceLock(const QString& lockFile) : file_(lockFile), folder_(QFileInfo(lockFile).absolutePath()) {}

InstanceLock::~InstanceLock()
{
    if (fd_ < 0)
        return;
    // The file goes before the lock: a copy that opened it in between finds, once it holds the
    // lock, that the path no longer names the file it locked, and starts over.
    if (Names(Native(file_), fd_))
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
            if (st.st_nlink > 1)
                return Result::HardLink;
        }
        bool made = true;
        int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | kLockOpenFlags, 0644);
        if (fd < 0 && errno == EEXIST) {
            made = false;
            fd = ::open(path.constData(), O_RDWR | kLockOpenFlags);
            // A lock file this user may not write (or one on read-only media) locks as well read.
            if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
                fd = ::open(path.constData(), O_RDONLY | kLockOpenFlags);
            if (fd < 0 && errno == ENOENT)
                continue; // a copy let go of it meanwhile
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
            error_ = made ? FolderWriteError(folder_, 0) : 0;
            if (error_ == 0)
                error_ = opened;
            return Result::CannotCreate;
        }
        struct stat held {};
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
            ::close(fd);
            return Result::NotAFile;
        }
        // Linked under another name meanwhile: whose file it is cannot be told, so it is not locked.
        if (held.st_nlink > 1) {
            ::close(fd);
            return Result::HardLink;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int refused = errno;
            if (refused == EWOULDBLOCK) {
                ::close(fd);
                return Result::HeldByRunningCopy;
            }
            // A file system that keeps no locks (some network shares): nothing can be held there,
            // and a file made for it would only mislead the next copy.
            if (made && Names(path, fd))
                ::unlink(path.constData());
            ::close(fd);
            error_ = refused;
            return Result::NoLocks;
        }
        if (!Names(path, fd)) {
            ::close(fd);
            continue;
        }
        if (made) {
            WriteHolder(fd);
        } else {
            // The file a run that ended left (maybe another user's, maybe read-only) is not
            // written: a file of this copy's own takes its place in one step, locked before it has
            // its name. Only the holder of the lock on the file a name names replaces or removes
            // it, so nothing else moves meanwhile. Where the folder takes no new file (read-only
            // media, a folder of another user's), the file found is held as it is.
            const QByteArray fresh = path + '.' + QByteArray::number(qint64(::getpid()));
            const int own = ::open(fresh.constData(), O_RDWR | O_CREAT | O_EXCL | kLockOpenFlags, 0644);
            if (own >= 0) {
                WriteHolder(own);
                if (::flock(own, LOCK_EX | LOCK_NB) == 0 && ::rename(fresh.constData(), path.constData()) == 0) {
                    ::close(fd);
                    fd = own;
                } else {
                    ::unlink(fresh.constData());
                    ::close(own);
                }
            }
        }
        fd_ = fd;
        return Result::Taken;
    }
    error_ = EAGAIN;
    return Result::CannotCreate;
}

} // namespace os
