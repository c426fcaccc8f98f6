#include "platform/os/Files.h"
#include "platform/os/System.h"
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>
#include <optional>
#include <mutex>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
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

namespace {

QString UserName(uid_t uid)
{
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QStringLiteral("with the number %1").arg(qint64(uid));
}

} // namespace

QString ReadPermissionCause(const QString& shown, const QString& file, const QString& remedy)
{
    const QByteArray native = QFile::encodeName(file);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return QString();
    }
    if (errno != EACCES && errno != EPERM)
        return QString();
    struct stat st {};
    if (::stat(native.constData(), &st) != 0)
        return QStringLiteral("The file ") + shown + QStringLiteral(" cannot be read: you are not allowed to read it.");
    return QStringLiteral("The file ") + shown + QStringLiteral(" cannot be read: it belongs to the user ") + UserName(st.st_uid)
           + QStringLiteral(", and its permissions (mode %1) do not let you read it.").arg(st.st_mode & 07777, 4, 8, QLatin1Char('0'))
           + QStringLiteral("\r\n") + remedy;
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

namespace {

// The user's data folder as the desktop names it, when there is one that is not the root folder.
QString UserDataFolder()
{
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return QDir::cleanPath(xdg);
    const QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty() || !QDir::isAbsolutePath(home) || QDir::cleanPath(home) == QStringLiteral("/"))
        return QString();
    return QDir::cleanPath(home) + QStringLiteral("/.local/share");
}

// This user's own folder in the temporary folder: made new with mode 0700, or one found there that
// is this user's, no link, and open to no one else. The empty text otherwise, with why in *refused.
QString UserTemporaryFolder(QString* refused)
{
    const QString tmp = qEnvironmentVariable("TMPDIR");
    const QString folder = QDir::cleanPath(tmp.isEmpty() || !QDir::isAbsolutePath(tmp) ? QStringLiteral("/tmp") : tmp)
                           + QStringLiteral("/filarion-") + QString::number(qint64(::geteuid()));
    const auto refuse = [&](const QString& why) {
        if (refused)
            *refused = QStringLiteral("the folder ") + folder + QLatin1Char(' ') + why;
        return QString();
    };
    if (::mkdir(Native(folder).constData(), 0700) != 0 && errno != EEXIST)
        return refuse(QStringLiteral("cannot be made: ") + os::SystemErrorText(errno));
    struct stat st {};
    if (::lstat(Native(folder).constData(), &st) != 0)
        return refuse(QStringLiteral("cannot be looked at: ") + os::SystemErrorText(errno));
    if (S_ISLNK(st.st_mode))
        return refuse(QStringLiteral("is a link, not a folder of your own"));
    if (!S_ISDIR(st.st_mode))
        return refuse(QStringLiteral("is no folder"));
    if (st.st_uid != ::geteuid())
        return refuse(QStringLiteral("belongs to another user"));
    if ((st.st_mode & 077) != 0)
        return refuse(QStringLiteral("is open to other users (mode %1)").arg(st.st_mode & 07777, 4, 8, QLatin1Char('0')));
    return folder;
}

bool Writable(const QString& folder)
{
    return ::faccessat(AT_FDCWD, Native(folder).constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

} // namespace

QString StandInFolder(const QString& programFolder, QString* refused)
{
    const QFileInfo fi(programFolder);
    const QString path = fi.canonicalFilePath().isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : fi.canonicalFilePath();
    // The folder's own name, for a person who looks, and a digest of its path, which keeps apart
    // folders of one name.
    const QString name = QFileInfo(path).fileName();
    const QString key = QString::fromLatin1(QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
    const QString below = QStringLiteral("/Filarion/Program folders/") + (name.isEmpty() ? QString() : name + QLatin1Char('-')) + key
                          + QLatin1Char('/');
    const QString data = UserDataFolder();
    if (!data.isEmpty() && QDir().mkpath(data + below) && Writable(data + below))
        return data + below;
    const QString own = UserTemporaryFolder(refused);
    if (!own.isEmpty() && QDir().mkpath(own + below) && Writable(own + below))
        return own + below;
    return QString();
}

bool KeptInStandIn(const QString& programFolder)
{
    return OnReadOnlyMedia(programFolder) || !Writable(programFolder);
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

namespace {

struct MachineSources {
    std::mutex mutex;
    QStringList idFiles = {QStringLiteral("/etc/machine-id"), QStringLiteral("/var/lib/dbus/machine-id")};
    std::optional<QString> hostName;
};

MachineSources& Sources()
{
    static MachineSources sources;
    return sources;
}

// A machine id as the system writes it: 32 hexadecimal digits (a file of the first boot may say
// "uninitialized"; one of all zeros names no machine).
bool IsMachineId(const QByteArray& id)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9a-f]{32}$"));
    return digits.match(QString::fromLatin1(id)).hasMatch() && id != QByteArray(32, '0');
}

} // namespace

Machine ThisMachine()
{
    QStringList files;
    std::optional<QString> host;
    {
        std::lock_guard<std::mutex> lock(Sources().mutex);
        files = Sources().idFiles;
        host = Sources().hostName;
    }
    Machine m;
    m.hostName = host ? *host : QSysInfo::machineHostName();
    for (const QString& path : files) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray id = f.read(256).trimmed().toLower();
        if (IsMachineId(id)) {
            m.id = id;
            break;
        }
    }
    return m;
}

void SetMachineSources(const QStringList& idFiles, const std::optional<QString>& hostName)
{
    std::lock_guard<std::mutex> lock(Sources().mutex);
    Sources().idFiles = idFiles.isEmpty()
                            ? QStringList{QStringLiteral("/etc/machine-id"), QStringLiteral("/var/lib/dbus/machine-id")}
                            : idFiles;
    Sources().hostName = hostName;
}

namespace {

const QString kMarkFile = QStringLiteral(".filarion-mark");
const QByteArray kMarkTitle = "Filarion working folder";
const QByteArray kMachineIdField = "machine-id ";
const QByteArray kHostNameField = "host-name ";

// The digest that ties a mark to the folder's name: a file of the user's that happens to bear the
// mark's file name does not hold it.
QByteArray MarkDigest(const QString& folderName)
{
    return QCryptographicHash::hash("Filarion own folder/" + folderName.toUtf8(), QCryptographicHash::Sha256).toHex();
}

// A host name on one line of the mark and of the log: a line break, another control character or a
// percent sign is written as "%" and its two hexadecimal digits (a host name may hold any of them).
QByteArray OneLine(const QString& hostName)
{
    QByteArray out;
    for (const char c : hostName.toUtf8()) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == '%')
            out += '%' + QByteArray::number(u, 16).rightJustified(2, '0').toUpper();
        else
            out += c;
    }
    return out;
}

// The mark: its title, this machine, the process and the digest of the folder's name, each on a
// line. The machine is its id, with its host name on a last line; where this machine has no id,
// its host name alone, in the place and layout of the marks of earlier versions.
QByteArray MarkText(const QString& folderName, qint64 pid)
{
    const Machine m = ThisMachine();
    const QByteArray head = kMarkTitle + '\n';
    const QByteArray tail = QByteArray::number(pid) + '\n' + MarkDigest(folderName) + '\n';
    if (m.id.isEmpty())
        return head + OneLine(m.hostName) + '\n' + tail;
    return head + kMachineIdField + m.id + '\n' + tail + kHostNameField + OneLine(m.hostName) + '\n';
}

// A mark file as it was found: its bytes, or why they could not be read.
struct MarkRead {
    std::optional<QByteArray> bytes;
    bool missing = false;
    QString why;
};

// Reads the mark below the folder handle, a regular file of this user's of at most a page, never
// through a link.
MarkRead ReadMarkAt(int folder)
{
    MarkRead r;
    const int fd = ::openat(folder, Native(kMarkFile).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        r.missing = errno == ENOENT;
        r.why = errno == ELOOP ? QStringLiteral("it is a link") : os::SystemErrorText(errno);
        return r;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        r.why = os::SystemErrorText(errno);
    else if (!S_ISREG(st.st_mode))
        r.why = QStringLiteral("it is no file");
    else if (st.st_uid != ::geteuid())
        r.why = QStringLiteral("it belongs to another user");
    else if (st.st_size > 4096)
        r.why = QStringLiteral("it holds %1 bytes, more than a mark").arg(qint64(st.st_size));
    else {
        QByteArray bytes(int(st.st_size), '\0');
        const ssize_t n = ::read(fd, bytes.data(), size_t(bytes.size()));
        if (n == ssize_t(bytes.size()))
            r.bytes = bytes;
        else
            r.why = n < 0 ? os::SystemErrorText(errno) : QStringLiteral("it changed while it was read");
    }
    ::close(fd);
    return r;
}

// What a mark found says of the folder.
struct MarkVerdict {
    enum Kind { NotTheProgramsMark, ThisMachine, OtherMachine, MachineUnknown } kind = NotTheProgramsMark;
    QString machine;   // the machine it names, for the log: "host" or "host, machine id ..."
};

MarkVerdict JudgeMark(const QByteArray& bytes, const QString& folderName, qint64 pid, const Machine& here)
{
    MarkVerdict v;
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.size() < 5 || lines[0] != kMarkTitle || lines[2] != QByteArray::number(pid) || lines[3] != MarkDigest(folderName))
        return v;
    if (!lines[1].startsWith(kMachineIdField)) {
        // An earlier version's mark names a host name alone: this machine's when it is its host name.
        if (lines.size() != 5 || !lines[4].isEmpty() || lines[1].isEmpty())
            return v;
        v.machine = QString::fromUtf8(lines[1]);
        v.kind = lines[1] == OneLine(here.hostName) ? MarkVerdict::ThisMachine : MarkVerdict::OtherMachine;
        return v;
    }
    const QByteArray id = lines[1].mid(kMachineIdField.size());
    if (!IsMachineId(id) || lines.size() != 6 || !lines[4].startsWith(kHostNameField) || !lines[5].isEmpty())
        return v;
    v.machine = QString::fromUtf8(lines[4].mid(kHostNameField.size())) + QStringLiteral(", machine id ") + QString::fromLatin1(id);
    if (here.id.isEmpty())
        v.kind = MarkVerdict::MachineUnknown;
    else
        v.kind = id == here.id ? MarkVerdict::ThisMachine : MarkVerdict::OtherMachine;
    return v;
}

} // namespace

QStringList OwnFolder::DatabaseFiles()
{
    return {QStringLiteral("copy.mdb"),     QStringLiteral("copy.mdb-journal"), QStringLiteral("copy.mdb-wal"),
            QStringLiteral("copy.mdb-shm"), QStringLiteral("old.mdb-journal"),  QStringLiteral("old.mdb-wal")};
}

std::unique_ptr<OwnFolder> OwnFolder::Make(const QString& place, const QString& prefix, int* error)
{
    const auto fail = [error](int e) {
        if (error)
            *error = e;
        return std::unique_ptr<OwnFolder>();
    };
    const QString base = place.endsWith(QLatin1Char('/')) ? place : place + QLatin1Char('/');
    QByteArray name = Native(base + prefix + QString::number(qint64(::getpid())) + QStringLiteral("-XXXXXX"));
    // mkdtemp makes a folder that was not there, with mode 0700: never one found in the place.
    if (!::mkdtemp(name.data()))
        return fail(errno);
    const QString path = QFile::decodeName(name);
    const int lock = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (lock < 0) {
        const int e = errno;
        ::rmdir(name.constData());
        return fail(e);
    }
    // A file system without locks keeps none; the mark names the machine and process instead.
    ::flock(lock, LOCK_EX | LOCK_NB);
    const int mark = ::openat(lock, Native(kMarkFile).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    const QByteArray text = MarkText(QFileInfo(path).fileName(), qint64(::getpid()));
    int e = mark < 0 ? errno : 0;
    if (mark >= 0) {
        if (::write(mark, text.constData(), size_t(text.size())) != ssize_t(text.size()))
            e = errno != 0 ? errno : ENOSPC;
        if (::close(mark) != 0 && e == 0)
            e = errno;
    }
    std::unique_ptr<OwnFolder> made(new OwnFolder(path, lock));
    if (e != 0)
        return fail(e);   // the folder goes with the object
    return made;
}

OwnFolder::~OwnFolder()
{
    RemoveOwnFolder(path_, DatabaseFiles());
    ::close(lock_);
}

QStringList AbandonedOwnFolders(const QString& place, const QString& prefix, std::vector<LeftOwnFolder>* left)
{
    const QRegularExpression pattern(QStringLiteral("^") + QRegularExpression::escape(prefix) + QStringLiteral("(\\d+)-[A-Za-z0-9]{6}$"));
    QStringList found;
    const int dir = ::open(Native(place).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return found;
    const Machine here = ThisMachine();
    const auto leave = [&](const QString& name, const QString& reason) {
        if (left)
            left->push_back({QDir(place).absoluteFilePath(name), reason});
    };
    const QStringList names = QDir(place).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QRegularExpressionMatch m = pattern.match(name);
        if (!m.hasMatch())
            continue;
        const qint64 pid = m.captured(1).toLongLong();
        // The folder itself, never through a link, and only this user's.
        const int folder = ::openat(dir, Native(name).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folder < 0)
            continue;
        struct stat st {};
        if (::fstat(folder, &st) != 0 || st.st_uid != ::geteuid()) {
            ::close(folder);
            continue;
        }
        const MarkRead mark = ReadMarkAt(folder);
        const MarkVerdict verdict = mark.bytes ? JudgeMark(*mark.bytes, name, pid, here) : MarkVerdict{};
        bool ended = false;
        if (!mark.bytes && mark.missing) {
            leave(name, QStringLiteral("it holds no mark of the program's, so it is not known to be the program's"));
        } else if (!mark.bytes) {
            leave(name, QStringLiteral("its mark cannot be read (") + mark.why + QStringLiteral("), so whose it is cannot be told"));
        } else if (verdict.kind == MarkVerdict::NotTheProgramsMark) {
            leave(name, QStringLiteral("its mark is not the one the program writes for it, so whose it is cannot be told"));
        } else if (verdict.kind == MarkVerdict::OtherMachine) {
            // A lock free here says nothing of a process on the machine that made the folder.
            leave(name, QStringLiteral("another machine made it (") + verdict.machine
                            + QStringLiteral("), and its run there may be at work in it"));
        } else if (verdict.kind == MarkVerdict::MachineUnknown) {
            leave(name, QStringLiteral("it was made on the machine ") + verdict.machine
                            + QStringLiteral(", and this machine's id cannot be read, so whether it was this one cannot be told"));
        } else if (pid != qint64(::getpid())) {
            if (::flock(folder, LOCK_EX | LOCK_NB) == 0)
                ended = true;
            else if (errno != EWOULDBLOCK)
                // No locks here: the process named on this machine must have ended.
                ended = ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
        }
        ::close(folder);
        if (ended)
            found << QDir(place).absoluteFilePath(name);
    }
    ::close(dir);
    return found;
}

bool RemoveOwnFolder(const QString& path, const QStringList& files)
{
    const int folder = ::open(Native(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return errno == ENOENT;
    for (const QString& name : files + QStringList{kMarkFile}) {
        struct stat st {};
        // Files only: a folder or anything else of that name is not the program's.
        if (::fstatat(folder, Native(name).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
            ::unlinkat(folder, Native(name).constData(), 0);
    }
    ::close(folder);
    return ::rmdir(Native(path).constData()) == 0;
}

QString WriteFileWhole(const QString& path, const QByteArray& bytes)
{
    const QString folder = QFileInfo(path).absolutePath();
    // The part file's name is the program's own and short, whatever the chosen name: it fits in
    // every folder the chosen name fits in.
    const QString stem = folder + QStringLiteral("/.filarion-part-") + QString::number(qint64(::getpid())) + QLatin1Char('-');
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    int fd = -1;
    QByteArray part;
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        QString tail;
        for (int i = 0; i < 6; ++i)
            tail += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)]);
        part = Native(stem + tail);
        fd = ::open(part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return FileWriteErrorText(errno, path);
    int error = 0;
    for (qint64 done = 0; done < bytes.size() && error == 0;) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0)
            done += n;
        else if (n < 0 && errno != EINTR)
            error = errno;
        else if (n == 0)
            error = EIO;
    }
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    // What is on the disk is what was made: a file system that took less says so here.
    if (error == 0 && QFileInfo(QFile::decodeName(part)).size() != bytes.size())
        error = EIO;
    if (error == 0 && std::rename(part.constData(), Native(path).constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(part.constData());
        return FileWriteErrorText(error, path);
    }
    return QString();
}

int RenameNoReplace(const QString& from, const QString& to)
{
    if (::renameat2(AT_FDCWD, Native(from).constData(), AT_FDCWD, Native(to).constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system that cannot rename without replacing: a second name, then the first goes.
    if (::link(Native(from).constData(), Native(to).constData()) != 0)
        return errno;
    ::unlink(Native(from).constData());
    return 0;
}

} // namespace os
