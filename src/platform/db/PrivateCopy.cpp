#include "PrivateCopy.h"
#include "Database.h"
#include "platform/os/Files.h"
#include "platform/os/System.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

namespace {

// Every private copy's folder starts so, followed by the process id; with the program's mark inside
// it is told from anything else in the temporary folder, and from a copy of a running process by
// the folder's lock.
const QString kPrefix = QStringLiteral("filarion-copy-");

QMutex& spareMutex()
{
    static QMutex m;
    return m;
}

QString& spareFolder()
{
    static QString folder;
    return folder;
}

QByteArray native(const QString& path) { return QFile::encodeName(path); }

// Who is told how a copy goes (SetCopyProgress), and how often.
struct ProgressHook {
    std::function<void(qint64, qint64)> told;
    qint64 every = 0;
};

ProgressHook& progressHook()
{
    static ProgressHook hook;
    return hook;
}

// How far the copy of a file and the files beside it has gone, told as the hook asks.
class CopyProgress {
public:
    explicit CopyProgress(qint64 total)
    {
        QMutexLocker lock(&spareMutex());
        hook_ = progressHook();
        total_ = total;
        next_ = hook_.every;
        if (hook_.told)
            hook_.told(0, total_);
    }
    void Add(qint64 bytes)
    {
        copied_ += bytes;
        if (!hook_.told || hook_.every <= 0 || copied_ < next_)
            return;
        while (next_ <= copied_)
            next_ += hook_.every;
        hook_.told(copied_, total_);
    }

private:
    ProgressHook hook_;
    qint64 total_ = 0, copied_ = 0, next_ = 0;
};

// Where a copy failed: reading the file, or writing in the place.
struct CopyFailure {
    bool reading = false;
    int error = 0;
};

// Copies the bytes of from to a new file to (mode 0600: the engine writes the copy's index and
// settles its journal, and nobody else reads it).
CopyFailure copyBytes(const QString& from, const QString& to, CopyProgress& progress)
{
    const int in = ::open(native(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return {true, errno};
    const int out = ::open(native(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) {
        const int e = errno;
        ::close(in);
        return {false, e};
    }
    CopyFailure failure;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            failure = {true, errno};
            break;
        }
        if (n == 0)
            break;
        const char* p = buffer;
        ssize_t left = n;
        while (left > 0) {
            const ssize_t w = ::write(out, p, static_cast<size_t>(left));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                failure = {false, w < 0 ? errno : ENOSPC};
                break;
            }
            p += w;
            left -= w;
            progress.Add(w);
        }
        if (failure.error != 0)
            break;
    }
    ::close(in);
    if (::close(out) != 0 && failure.error == 0)
        failure = {false, errno};
    return failure;
}

bool isSpare(const QString& place)
{
    QMutexLocker lock(&spareMutex());
    return !spareFolder().isEmpty() && spareFolder() == place;
}

// The spare folder is the program's own: it is made when a copy needs it, and goes once empty.
void removeSpareIfEmpty(const QString& place)
{
    if (isSpare(place))
        ::rmdir(native(place).constData());
}

QString systemText(int error) { return os::SystemErrorText(error); }

} // namespace

QStringList PrivateCopyPlaces()
{
    // Named as it is set: a missing folder is a place that fails, never the root folder.
    const QString set = qEnvironmentVariable("TMPDIR");
    QStringList places = {QDir::cleanPath(QFileInfo(set.isEmpty() ? QStringLiteral("/tmp") : set).absoluteFilePath())};
    QMutexLocker lock(&spareMutex());
    if (!spareFolder().isEmpty() && !places.contains(spareFolder()))
        places << spareFolder();
    return places;
}

std::shared_ptr<PrivateCopy> PrivateCopy::Make(const QString& path, const QStringList& endings)
{
    const QStringList places = PrivateCopyPlaces();
    QStringList tried;
    int firstError = 0;
    for (const QString& place : places) {
        if (isSpare(place))
            ::mkdir(native(place).constData(), 0700);
        int error = 0;
        std::unique_ptr<os::OwnFolder> own = os::OwnFolder::Make(place, kPrefix, &error);
        if (own) {
            std::shared_ptr<PrivateCopy> copy(new PrivateCopy(place, std::move(own)));
            qint64 total = QFileInfo(path).size();
            for (const QString& ending : endings)
                total += QFileInfo(path + ending).size();
            CopyProgress progress(total);
            CopyFailure failure = copyBytes(path, copy->File(), progress);
            for (const QString& ending : endings)
                if (failure.error == 0)
                    failure = copyBytes(path + ending, copy->File() + ending, progress);
            if (failure.error == 0)
                return copy;
            if (failure.reading)
                throw Error(errDiskError, ErrorText(errDiskError),
                            QStringLiteral("cannot read %1 to copy it: %2").arg(path, systemText(failure.error)));
            error = failure.error;
            // The copy goes with its folder here.
        }
        removeSpareIfEmpty(place);
        if (firstError == 0)
            firstError = error;
        tried << QStringLiteral("%1: %2").arg(place, systemText(error));
    }
    throw NoPlaceForCopy(places.front(), firstError,
                         QStringLiteral("no place takes a copy of %1 to read it with its log: %2").arg(path, tried.join(QStringLiteral("; "))));
}

PrivateCopy::PrivateCopy(const QString& place, std::unique_ptr<os::OwnFolder> folder) : place_(place), folder_(std::move(folder)) {}

QString PrivateCopy::File() const { return folder_->File(); }

PrivateCopy::~PrivateCopy()
{
    folder_.reset();
    removeSpareIfEmpty(place_);
}

void Database::SetSpareCopyFolder(const QString& folder)
{
    QMutexLocker lock(&spareMutex());
    spareFolder() = folder.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

void SetCopyProgress(std::function<void(qint64 copied, qint64 total)> told, qint64 every)
{
    QMutexLocker lock(&spareMutex());
    progressHook() = {std::move(told), every};
}

QStringList RemoveCopiesOf(qint64 pid, qint64 since)
{
    QStringList removed;
    const QRegularExpression own(QStringLiteral("^") + QRegularExpression::escape(kPrefix) + QString::number(pid)
                                 + QStringLiteral("-[A-Za-z0-9]{6}$"));
    for (const QString& place : PrivateCopyPlaces()) {
        const QStringList names = QDir(place).entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& name : names) {
            if (!own.match(name).hasMatch())
                continue;
            // The folder itself, never through a link: this user's, made since the process began,
            // and held by nobody. Its mark is not asked for: a process ended between making the
            // folder and writing the mark leaves it without one.
            const QString folder = QDir(place).absoluteFilePath(name);
            const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0)
                continue;
            struct stat st {};
            const bool ours = ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && qint64(st.st_ctim.tv_sec) >= since
                              && (::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK);
            if (ours && os::RemoveOwnFolder(folder, os::OwnFolder::DatabaseFiles()))
                removed << folder;
            ::close(fd);
        }
        removeSpareIfEmpty(place);
    }
    return removed;
}

bool RemoveLeftCopiesOf(qint64 pid, QStringList* removed)
{
    const QString named = kPrefix + QString::number(pid) + QLatin1Char('-');
    bool none = true;
    for (const QString& place : PrivateCopyPlaces()) {
        QStringList abandoned;
        for (const QString& folder : os::AbandonedOwnFolders(place, kPrefix))
            if (QFileInfo(folder).fileName().startsWith(named))
                abandoned << folder;
        for (const QString& folder : abandoned)
            if (os::RemoveOwnFolder(folder, os::OwnFolder::DatabaseFiles()) && removed)
                *removed << folder;
        if (!QDir(place).entryList({named + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty())
            none = false;
        removeSpareIfEmpty(place);
    }
    return none;
}

QStringList Database::RemoveAbandonedCopies(std::vector<os::LeftOwnFolder>* left)
{
    QStringList removed;
    for (const QString& place : PrivateCopyPlaces()) {
        // Only this user's, with the program's mark, of a process that has ended; of what they hold,
        // only the copy and the engine's files beside it.
        for (const QString& folder : os::AbandonedOwnFolders(place, kPrefix, left))
            if (os::RemoveOwnFolder(folder, os::OwnFolder::DatabaseFiles()))
                removed << folder;
        removeSpareIfEmpty(place);
    }
    return removed;
}

} // namespace db
