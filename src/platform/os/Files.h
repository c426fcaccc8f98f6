// The program folder as the system sees it: what kind of thing a path names, whether a folder can
// be written with room to spare, the folder of the user's own that stands in for a program folder
// on read-only media, and the lock that keeps one running copy per folder.
#pragma once
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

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

// Why this user may not read the file at `file` (named to the user as `shown`: the path chosen, a
// link's name): "The file <shown> cannot be read: it belongs to the user <name>, and its
// permissions (mode 0600) do not let you read it.", followed on a line of its own by `remedy`,
// which may speak of "that user". Where whose it is cannot be looked up, that the user is not
// allowed to read it, without the remedy. The empty text when the file can be opened for reading,
// or when something else than permission keeps it from opening.
QString ReadPermissionCause(const QString& shown, const QString& file, const QString& remedy);

// 0 when a file can be made and written in folder and at least `room` bytes are free on its disk;
// otherwise the system's error number (EROFS, EACCES, ENOSPC, ...). Leaves nothing behind.
int FolderWriteError(const QString& folder, qint64 room);

// True when the path lies on media mounted read-only (a read-only share, a disc, a read-only
// mount of a folder).
bool OnReadOnlyMedia(const QString& path);

// A folder of this user's own that stands in for a program folder this user cannot write (read-only
// media, a folder of another user's): what the program keeps beside its database (its lock, its
// error log) is kept there instead; and the stand-in lock there keeps this user's copies of one
// program folder apart whatever the folder's mount state. One per program folder, named by its path
// through links (a link to the folder shares it), below the user's data folder ($XDG_DATA_HOME, else
// $HOME/.local/share; never below "/" for a user without a home); where that cannot be had or
// written, below a folder of this user's own in the temporary folder ("filarion-<user id>", made
// new with mode 0700, or one found that is this user's, no link, mode 0700). Made when missing. The
// empty text when none can be made, with why the folder in the temporary folder was refused in
// *refused (where it was tried).
QString StandInFolder(const QString& programFolder, QString* refused = nullptr);
// Whether the program keeps its lock and its error log in the stand-in folder rather than in the
// program folder: the folder is on read-only media, or this user may not write it.
bool KeptInStandIn(const QString& programFolder);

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

// This machine as the marks of the program's working folders name it: the system's machine id
// (/etc/machine-id, else /var/lib/dbus/machine-id), which stays the same when the host name or the
// network changes and differs between machines of one host name, and the host name beside it, for
// a person who reads the log.
struct Machine {
    QByteArray id;      // 32 hexadecimal digits in small letters; empty where no file holds one
    QString hostName;
};
Machine ThisMachine();
// Tests: the machine id is read from idFiles, in order, and hostName is taken for the host name.
// Called with no arguments, the system's files and host name again.
void SetMachineSources(const QStringList& idFiles = {}, const std::optional<QString>& hostName = std::nullopt);

// A working folder of the program's own: "<prefix><process id>-XXXXXX" in a place, made new (it
// never is a folder found there) with mode 0700, holding a mark file that only the program writes
// (its name, this machine's id and host name, and the process, with a digest of the folder's name;
// where this machine has no id, its host name alone, as earlier versions wrote it). What a run left
// behind is known by the name and the mark together, never by a name alone; the files the program
// writes in it are made new there (O_EXCL|O_NOFOLLOW), so none is ever a user's file or a link.
// The process holds a lock on the folder while it lives, which the system lets go of however the
// process ends. The folder goes with the object, with the files named in `files` that it holds.
class OwnFolder {
public:
    // The files an own folder may hold besides its mark: a database copy and the engine's files
    // beside it, and the log or journal of a database it replaces (old.mdb-wal, old.mdb-journal).
    static QStringList DatabaseFiles();
    // Makes one in place; null, with the system's error number in *error, where it cannot be made.
    static std::unique_ptr<OwnFolder> Make(const QString& place, const QString& prefix, int* error = nullptr);
    ~OwnFolder();
    OwnFolder(const OwnFolder&) = delete;
    OwnFolder& operator=(const OwnFolder&) = delete;

    QString Path() const { return path_; }
    // A file in it: the database copy "copy.mdb" unless named.
    QString File(const QString& name = QStringLiteral("copy.mdb")) const { return path_ + QLatin1Char('/') + name; }

private:
    OwnFolder(const QString& path, int lock) : path_(path), lock_(lock) {}
    QString path_;
    int lock_;
};

// A folder named as the program names its own that the clean-up leaves where it is, and why.
struct LeftOwnFolder {
    QString path;
    QString reason;   // the end of the log's sentence: "another machine made it (...), and ..."
    // "Left <path>: <reason>", the line the error log keeps.
    QString LogLine() const { return QStringLiteral("Left ") + path + QStringLiteral(": ") + reason; }
};

// The folders in place that runs of the program on this machine left behind: named
// "<prefix><digits>-XXXXXX", no link, this user's, holding the program's mark for that name, which
// names this machine, whose process has ended (nothing holds the folder's lock and, where the file
// system keeps no locks, no process of that number runs). A mark names this machine by its machine
// id, whatever host name it names beside it; a mark of an earlier version, which names a host name
// alone, names this machine when that is this machine's host name. A folder whose mark names
// another machine is never one of them, lock or no lock: a folder shared over a network keeps its
// locks on each machine apart, so the run at work in it elsewhere cannot be seen from here. Those
// folders go to *left with the machine's host name and id, and so do this user's folders of such a
// name whose mark is missing, cannot be read, or is not the one the program writes for that name.
// Nothing below a link is looked at, and another user's folders are that user's.
QStringList AbandonedOwnFolders(const QString& place, const QString& prefix, std::vector<LeftOwnFolder>* left = nullptr);
// Removes a folder of the program's own through a handle that follows no link: the entries named
// in `files` (files only) and the mark, then the folder. A folder holding anything else stays, with
// that, and the answer is false.
bool RemoveOwnFolder(const QString& folder, const QStringList& files);

// Puts bytes at path whole or not at all: they are written to a part file of the program's own in
// the same folder (".filarion-part-<process id>-XXXXXX", made new: never a file or link found
// there, and as short whatever the chosen name, so it fits wherever that name fits), synced and
// checked, and a rename then gives it the chosen name, replacing what was there in one step. A
// failure removes the part and leaves the chosen name as it was. The empty text, or the sentence
// that says why not (FileWriteErrorText).
QString WriteFileWhole(const QString& path, const QByteArray& bytes);

// Gives from the name to where nothing has that name yet (EEXIST otherwise): a file found at to is
// never replaced. 0 or the system's error number.
int RenameNoReplace(const QString& from, const QString& to);

} // namespace os
