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

// Where a copy failed: reading the file, or writing in the place.
struct CopyFailure {
    bool reading = false;
    int error = 0;
};

// Copies the bytes of from to a new file to (mode 0600: the engine writes the copy's index and
// settles its journal, and nobody else reads it).
CopyFailure copyBytes(const QString& from, const QString& to)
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
            CopyFailure failure = copyBytes(path, copy->File());
            for (const QString& ending : endings)
                if (failure.error == 0)
                    failure = copyBytes(path + ending, copy->File() + ending);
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
