// Internal to the database layer and its checker (filarion-dbcheck): the private copy of a
// database file that the engine reads in place of the file, where the file must be read with the
// log or journal beside it and nothing may be written beside it (Database::OpenReadOnly).
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace os {
class OwnFolder;
}

namespace db {

// A folder of this process's own (os::OwnFolder), "filarion-copy-<process id>-XXXXXX", holding the
// program's mark, copy.mdb and the files copied beside it under the same endings. It is made in the system's temporary folder or,
// where that cannot take the copy (full, read-only, missing), in the spare folder
// (Database::SetSpareCopyFolder). The folder goes with the object; one that a run left behind
// because it was killed is found by its name and its mark and removed by
// Database::RemoveAbandonedCopies. The process holds a lock on the folder while it uses the copy, so
// that a copy whose process id names another process (one of another system sharing the folder,
// or a number used again) is never taken for abandoned.
class PrivateCopy {
public:
    // Copies path, and path + each of endings, into a new folder. Throws NoPlaceForCopy when no
    // place takes it, naming the temporary folder and what the system said of it; Error when the
    // file itself cannot be read.
    static std::shared_ptr<PrivateCopy> Make(const QString& path, const QStringList& endings);
    ~PrivateCopy();
    PrivateCopy(const PrivateCopy&) = delete;
    PrivateCopy& operator=(const PrivateCopy&) = delete;

    QString File() const;

private:
    PrivateCopy(const QString& place, std::unique_ptr<os::OwnFolder> folder);
    QString place_;                      // the temporary or the spare folder
    std::unique_ptr<os::OwnFolder> folder_;   // this copy's own folder in it, locked while it lives
};

// The places tried for a private copy, in order: the system's temporary folder ($TMPDIR, or /tmp
// when that is not set, taken as named even when it does not exist), then the spare folder when
// one is set.
QStringList PrivateCopyPlaces();

// Told as a private copy is made: once before the first byte, then after every `every` bytes
// copied, with the bytes copied and the bytes of the file and the files beside it, so that a
// process that waits on a long copy knows it goes on. Null tells nothing (the default).
void SetCopyProgress(std::function<void(qint64 copied, qint64 total)> told, qint64 every = 4LL * 1024 * 1024);

// Removes the private copies that the process pid made, once it has ended: this user's folders of
// a copy named with that process, made at or after `since` (seconds since the epoch, taken before
// the process began), that no process holds, and of what they hold only the copy and the engine's
// files beside it. The caller knows the process was its own and keeps its number from being given
// to another meanwhile (an ended child not yet waited for), so the mark is not asked for: a process
// ended between making the folder and writing its mark leaves a folder without one. The folders
// removed.
QStringList RemoveCopiesOf(qint64 pid, qint64 since);

// The private copies the process pid left behind once it has ended, for a caller that cannot
// wait for that process (one that is not its child: a checker's working process, once the checker
// was killed): of this user's folders named for that process, those that Database::
// RemoveAbandonedCopies would remove (the program's mark naming this machine, nothing holding the
// lock) are removed, with only the copy and the engine's files beside it. True when no folder
// named for the process is left (none was there, or all went); false while one is still held.
bool RemoveLeftCopiesOf(qint64 pid, QStringList* removed = nullptr);

} // namespace db
