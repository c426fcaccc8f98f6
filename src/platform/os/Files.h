// The program folder as the system sees it: what kind of thing a path names, whether a folder can
// be written with room to spare, and the lock that keeps one running copy per folder.
#pragma once
#include <QString>
#include <memory>

class QLockFile;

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

// One running copy per program folder: the copy that holds the lock file is the running one. A
// lock left by a copy that ended without letting go is taken over.
class InstanceLock {
public:
    enum class Result {
        Taken,              // this copy now holds it
        HeldByRunningCopy,  // another copy that is running holds it
        CannotCreate,       // the lock file cannot be made: see Error()
        NotAFile,           // a folder, a device or a link that leads nowhere stands in its place
    };
    explicit InstanceLock(const QString& lockFile);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    Result Take();
    // The system's error number when Take answered CannotCreate.
    int Error() const { return error_; }

private:
    std::unique_ptr<QLockFile> lock_;
    QString file_;
    QString folder_;
    int error_ = 0;
};

} // namespace os
