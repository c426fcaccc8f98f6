// Files as a bad day leaves them: a database with damaged pages or cut short, a database of
// another program, one without the password or with another one, and the files a run killed in
// the middle of its work leaves behind; and disks as a bad day has them: read-only media, a disk
// that is full; a program folder with a path longer than the database engine takes; and the
// program's start as a user who is not root, who sees file modes as root does not.
#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <memory>
#include <sys/types.h>

namespace testing_support {

QByteArray FileBytes(const QString& path);
void WriteFile(const QString& path, const QByteArray& bytes);

// Overwrites `bytes` bytes from the middle of the file (at a page boundary) with a pattern.
void DamageMiddle(const QString& path, qint64 bytes = 8192);
// Cuts the file to `size` bytes.
void CutShort(const QString& path, qint64 size);
// A database of another program: the right password, a table of its own, none of ours.
void WriteForeignDatabase(const QString& path, const QString& password);
// A database without any password (the engine's plain format).
void WritePlainDatabase(const QString& path);
// What a run killed while it wrote `to` from `from` leaves: the first half of the bytes.
void WriteHalfCopy(const QString& from, const QString& to);
// Leaves the open database at live as a run that ended without closing it does: the file with its
// log beside it, which holds the changes since the last checkpoint, and the log's index. `close`
// closes the connection (whose close would otherwise write the log into the file).
void LeaveLogBehind(const QString& live, const std::function<void()>& close);
// Every entry of a folder (ending in '/') with its bytes, folders by name alone; the names in
// leaveOut are left out.
std::map<QString, QByteArray> FolderFiles(const QString& folder, const QStringList& leaveOut = {});
// What the program makes of its own in its folder whatever the database: its error log, its lock
// and the Backup folder.
QStringList ProgramsOwnFiles();
// The lines of the folder's error.log that tell of a failure (the start's note of a read-only
// database is none).
QStringList FailureLines(const QString& folder);

// A mount a test puts in place for its own run, gone when the object goes (lazily, should a file
// on it still be open): a folder or file made read-only where it lies, or a small disk of its own.
// Mounting needs root or CAP_SYS_ADMIN; where it is refused the factories answer null and say why
// in `refused`, and the test skips.
class TestMount {
public:
    // A read-only bind mount of the folder or file onto itself.
    static std::unique_ptr<TestMount> ReadOnly(const QString& path, QString* refused);
    // A disk (tmpfs) of `bytes` bytes in place of the folder, holding a copy of what it held.
    static std::unique_ptr<TestMount> SmallDisk(const QString& folder, qint64 bytes, QString* refused);
    ~TestMount();
    TestMount(const TestMount&) = delete;
    TestMount& operator=(const TestMount&) = delete;

private:
    explicit TestMount(const QString& target) : target_(target) {}
    QString target_;
};

// Makes a folder below `base` whose path has `bytes` bytes (folders of at most 200 bytes each, as a
// file system takes them) and answers its path.
QString MakeLongFolder(const QString& base, int bytes);

// What the program's start showed and did in a process of its own (tests/support/tools/scripted_start).
struct ProgramRun {
    int exitCode = -1;          // -1 when a signal ended it
    int signal = 0;             // the signal that ended it
    QList<QJsonObject> boxes;   // each box shown, in order: "box", "title", "text", "style"
    QJsonObject opened;         // "started"; once the database opened, "readOnly", "companies", "employees"
    bool ended = false;         // the run ended as the user ends it, after the database opened
    QString errors;             // what it wrote to its standard error
};

// A user who is not root, for the program run as a normal user runs it: the suite's own user when
// that is not root, else nobody (group nogroup) through setpriv.
class NormalUser {
public:
    // Null, with the reason in refused, where switching to that user is refused.
    static std::unique_ptr<NormalUser> Get(QString* refused);
    // Gives the file or folder, with everything below it, to the user.
    void Own(const QString& path) const;
    // Starts the program as the user with FILARION_HOME at programFolder; its boxes are answered
    // with `answers`, then with OK, No or the last of a box's own buttons. `files` are chosen in
    // its file dialogs in turn; `environment` is set for it besides (see scripted_start).
    ProgramRun Start(const QString& programFolder, const QList<int>& answers = {}, const QStringList& files = {},
                     const std::map<QString, QString>& environment = {}) const;
    // The user's home, which holds its settings and its data folder.
    QString Home() const { return home_.path(); }
    // The user's id.
    uid_t Uid() const { return uid_; }

private:
    NormalUser() = default;
    QStringList Prefix() const;   // the command that switches to the user, empty for none
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    QTemporaryDir home_;          // the user's home: its settings
};

// Fills the disk that holds the folder with a file until nothing more fits, then frees `room`
// bytes of it again.
void FillDisk(const QString& folder, qint64 room = 0);

// An environment variable set (or, given a null value, unset) for the object's life, then put back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const QString& value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    QByteArray name_;
    QByteArray old_;
    bool had_;
};

// A process number that no running process has.
qint64 EndedProcess();
// What a run of the program that was killed while it worked in a folder of its own (os::OwnFolder)
// leaves: the folder, made in place with the given prefix by a process of its own that then ends
// without a clean-up, holding `files` (each with a few bytes) beside its mark. Its path; empty when
// the process could not be started.
QString AbandonedOwnFolder(const QString& place, const QString& prefix, const QStringList& files);

// Leaves the closed database at path as a run cut off in the middle of a change leaves it: the
// change (the statement `change`, and a table of scratch rows) partly written into the file, and
// the pages it overwrote in the journal beside it, which the engine rolls back before anything is
// read.
void LeaveChangeHalfWritten(const QString& path, const QString& password, const QString& change);

} // namespace testing_support
