// The program folder as the system sees it: what kind of thing a path names, whether a folder can
// be written with room to spare, the folder of the user's own that stands in for a program folder
// on read-only media, and the lock that keeps one running copy per folder.
#pragma once
#include <QString>

namespace os {

enum class PathKind {
    Missing,      // nothing by that name
    DanglingLink, // a link whose target does not exist
    File,         // a regular file (through links)
    Folder,
    Device,       // a character or block device
    Other,        // a pipe or a socket
};
// What the path names, following links.
PathKind KindOf(const QString& path);
// The sentence that tells what stands at path where a file was wanted ("The path ... is a folder,
// not <wanted>."); kind is KindOf(path), neither Missing nor File.
QString NotAFileText(const QString& path, PathKind kind, const QString& wanted);

// The path a link leads to, followed link by link to its end (whether or not that end exists);
// the path itself when it is no link. A loop of links answers the path itself.
QString FollowLinks(const QString& path);

// 0 when a file can be made and written in folder and at least `room` bytes are free on its disk;
// otherwise the system's error number (EROFS, EACCES, ENOSPC, ...). Leaves nothing behind.
int FolderWriteError(const QString& folder, qint64 room);

// True when the path lies on media mounted read-only (a read-only share, a disc, a read-only
// mount of a folder).
bool OnReadOnlyMedia(const QString& path);

// A folder of this user's own that stands in for a program folder on read-only media: what the
// program keeps beside its database (its lock, its error log) is kept there instead. One per program
// folder, named by its path through links (a link to the folder shares it), below the user's data
// folder; made when missing. The empty text when it cannot be made.
QString StandInFolder(const QString& programFolder);

// One running copy per program folder: the copy that holds the lock on the lock file is the
// running one. The lock is the system's (flock), which it lets go of when the process ends however
// it ends: a file left by a power cut, a copy killed, another machine or an older version, whatever
// it holds, is taken over. Nothing is ever written into a file this copy did not make: a link in the
// lock file's place (symbolic or hard) is refused, and a file found is replaced by one of this
// copy's own, or, where the folder takes no new file, held as it is.
class InstanceLock {
public:
    enum class Result {
        Taken,              // this copy now holds it
        HeldByRunningCopy,  // another copy that is running holds it
        CannotCreate,       // the lock file cannot be made: see Error()
        NotAFile,           // a folder, a device or another thing that is no file stands in its place
        Link,               // a symbolic link stands in its place (to whatever it leads)
        HardLink,           // a file stands in its place that has another name as well
        Unreadable,         // a file stands in its place that this user may not open: see Error()
        NoLocks,            // the file system keeps no locks (see Error()); nothing is held or left
    };
    explicit InstanceLock(const QString& lockFile);
    // Lets go: the lock file is removed (when it still is the one this copy locked) and closed.
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    Result Take();
    // The system's error number when Take answered CannotCreate, Unreadable or NoLocks.
    int Error() const { return error_; }

private:
    QString file_;
    QString folder_;
    int fd_ = -1;
    int error_ = 0;
};

} // namespace os
