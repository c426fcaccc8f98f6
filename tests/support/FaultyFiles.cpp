/*
 * Makes the broken files, abandoned folders, refusing disks and unprivileged runs that tests put a
 * program through. The file helpers damage, shorten or half-write files with plain file calls, or
 * catch a database in mid-change by copying it aside and putting the copies back. TestMount and
 * ScopedEnvironment undo their change when destroyed, so they must outlive the code under test.
 * NormalUser works in a fixed order: Get picks and probes a user, Own hands it the test's files,
 * and Start runs the program and turns its output into a ProgramRun. Void helpers report trouble
 * through gtest assertions, while the mounts and Get return null with the reason in refused.
 */
#include "support/FaultyFiles.h"
#include "platform/db/Database.h"
#include "platform/os/Files.h"
#include "support/ProgramFolder.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <csignal>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

// A file that cannot be opened gives the same empty result as an empty one, so callers need no
// check for existence.
QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Overwrites bytes in place and keeps the file's length. The size check ensures this: writing
// starts at or before the middle, so fewer than size / 2 bytes cannot reach the end.
void DamageMiddle(const QString& path, qint64 bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << path.toStdString();
    const qint64 size = f.size();
    ASSERT_GT(size, 2 * bytes) << "too small to damage in the middle";
    // Rounds the middle down to a multiple of 1024: for a size of 10000, 5000 / 1024 gives 4 and
    // writing starts at 4096.
    f.seek(size / 2 / 1024 * 1024);
    QByteArray pattern(bytes, '\0');
    // The pattern runs 7, 38, 69 and so on, wrapping at 256, so the damage is neither zeros nor
    // one repeated byte.
    for (qint64 i = 0; i < bytes; ++i)
        pattern[i] = static_cast<char>(i * 31 + 7);
    ASSERT_EQ(f.write(pattern), bytes);
}

void CutShort(const QString& path, qint64 size)
{
    QFile f(path);
    ASSERT_TRUE(f.resize(size)) << path.toStdString();
}

// The result is a sound database that opens with the password; only its tables differ from what
// the program expects.
void WriteForeignDatabase(const QString& path, const QString& password)
{
    auto d = db::Database::Create(path, password);
    d->Execute("CREATE TABLE Notes (ID INTEGER, Text TEXT)");
    d->Execute("INSERT INTO Notes VALUES (1, 'not a tax database')");
    d->Close();
    db::Database::UseRollbackJournal(path, password);
}

void WritePlainDatabase(const QString& path)
{
    auto d = db::Database::Create(path, QString());
    d->Execute("CREATE TABLE PERSON (PERSID INTEGER)");
    d->Close();
    db::Database::UseRollbackJournal(path, QString());
}

// An odd size rounds down: of 4097 bytes the first 2048 are written.
void WriteHalfCopy(const QString& from, const QString& to)
{
    const QByteArray bytes = FileBytes(from);
    WriteFile(to, bytes.left(bytes.size() / 2));
}

// Leaves a database as a killed program would, with changes still in its write-ahead log. SQLite
// normally folds the log into the database and deletes it when the last connection closes, so the
// three files are copied before close() and put back after it. The database must be open in WAL
// mode on entry, or the side files are missing and the first copy fails.
void LeaveLogBehind(const QString& live, const std::function<void()>& close)
{
    QTemporaryDir keep;
    for (const QString& ending : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        ASSERT_TRUE(QFile::copy(live + ending, keep.filePath("w" + ending)));
    close();
    for (const QString& ending : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        // QFile::copy refuses to overwrite, so whatever close() left has to go first.
        QFile::remove(live + ending);
        ASSERT_TRUE(QFile::copy(keep.filePath("w" + ending), live + ending));
    }
    // An empty log would mean that nothing was left to recover and the test would prove nothing.
    ASSERT_GT(QFileInfo(live + "-wal").size(), 0);
}

// Leaves the database file partly changed beside the rollback journal that can undo it, as a crash
// inside a transaction does. The next connection to open it finds the journal and has to roll
// back.
void LeaveChangeHalfWritten(const QString& path, const QString& password, const QString& change)
{
    QTemporaryDir keep;
    {
        auto d = db::Database::Open(path, password);
        d->Execute("PRAGMA journal_mode=DELETE");
        // With room for only two pages, SQLite must write changed pages to the file before the
        // commit, and it has to write the journal ahead of them.
        d->Execute("PRAGMA cache_size=2");
        d->Execute("BEGIN");
        d->Execute(change);
        d->Execute("CREATE TABLE Scratch (X TEXT)");
        // 400 rows of 600 hex digits each, about 240 KB, far more than the cache holds, so pages
        // spill while the transaction is still open.
        d->Execute("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 400) "
                   "INSERT INTO Scratch (X) SELECT hex(randomblob(300)) FROM c");
        for (const QString& ending : {QString(), QStringLiteral("-journal")})
            ASSERT_TRUE(QFile::copy(path + ending, keep.filePath("w" + ending)));
        // The copies are already taken, so this only ends the transaction; the block then ends the
        // connection's life before the files are replaced beneath it.
        d->Execute("ROLLBACK");
    }
    for (const QString& ending : {QString(), QStringLiteral("-journal")}) {
        QFile::remove(path + ending);
        ASSERT_TRUE(QFile::copy(keep.filePath("w" + ending), path + ending));
    }
    ASSERT_GT(QFileInfo(path + "-journal").size(), 0);
}

ScopedEnvironment::ScopedEnvironment(const char* name, const QString& value)
    : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name))
{
    // A null value removes the variable, while an empty but non-null string sets it to empty.
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, QFile::encodeName(value));
}

// had_ keeps a variable that was set to empty apart from one that was not set at all; old_ is
// empty in both cases.
ScopedEnvironment::~ScopedEnvironment()
{
    if (had_)
        qputenv(name_.constData(), old_);
    else
        qunsetenv(name_.constData());
}

// Finds a process number that nobody uses. Signal 0 sends nothing and only checks for existence;
// ESRCH is required because EPERM also fails but means a process of another user is there.
// Counting starts high, where numbers are seldom in use; 0 means none was free.
qint64 EndedProcess()
{
    for (qint64 pid = 4000000; pid > 1; --pid)
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            return pid;
    return 0;
}

// Returns the folder's path, which only the child knows and sends through the pipe; empty when the
// pipe or the fork fails. The child leaves by _exit, so no destructor runs to tidy the folder
// away.
QString AbandonedOwnFolder(const QString& place, const QString& prefix, const QStringList& files)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return QString();
    const pid_t child = ::fork();
    if (child == 0) {
        // The child makes the folder as the program does and ends at once, as a killed run ends:
        // the folder's lock goes with it, the folder stays.
        ::close(channel[0]);
        std::unique_ptr<os::OwnFolder> own = os::OwnFolder::Make(place, prefix);
        QByteArray path = own ? QFile::encodeName(own->Path()) : QByteArray();
        for (const QString& f : files) {
            const int fd = ::open(QFile::encodeName(own->File(f)).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            if (fd >= 0 && ::write(fd, "pages", 5) == 5)
                ::close(fd);
        }
        if (::write(channel[1], path.constData(), size_t(path.size())) < 0)
            path.clear();
        ::_exit(0);
    }
    ::close(channel[1]);
    // Reading ends only when every write end is closed, which is why the parent closed its own
    // first.
    QByteArray path;
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        path.append(buffer, int(n));
    ::close(channel[0]);
    // After a failed fork child is -1, and waitpid(-1) would wait for any other child of the test
    // process.
    if (child > 0)
        ::waitpid(child, nullptr, 0);
    return QFile::decodeName(path);
}

// A snapshot for comparing a folder before and after. The folder needs its trailing '/', since
// names are appended directly. Subfolders count by name only: a change inside one does not show.
std::map<QString, QByteArray> FolderFiles(const QString& folder, const QStringList& leaveOut)
{
    std::map<QString, QByteArray> out;
    for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (!leaveOut.contains(name))
            out[name] = QFileInfo(folder + name).isFile() ? FileBytes(folder + name) : QByteArray("<folder>");
    return out;
}

QStringList ProgramsOwnFiles() { return {QStringLiteral("error.log"), QStringLiteral("filarion.lock"), QStringLiteral("Backup")}; }

// A missing error.log gives an empty list, and notes about read-only opening are not counted as
// failures.
QStringList FailureLines(const QString& folder)
{
    QStringList out;
    for (const QString& line : QString::fromUtf8(FileBytes(folder + "error.log")).split('\n', Qt::SkipEmptyParts))
        if (!line.contains(" is opened read-only"))
            out << line;
    return out;
}

} // namespace testing_support

namespace testing_support {

namespace {

QString Refusal(const char* what, int error)
{
    return QStringLiteral("%1 is refused here (%2); the test needs root or CAP_SYS_ADMIN")
        .arg(QString::fromLatin1(what), QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace

// Binds the path onto itself, so that just this path becomes read-only and the rest of its file
// system stays writable. Two calls are needed because Linux ignores MS_RDONLY on the first bind.
std::unique_ptr<TestMount> TestMount::ReadOnly(const QString& path, QString* refused)
{
    const QByteArray p = QFile::encodeName(path);
    if (::mount(p.constData(), p.constData(), nullptr, MS_BIND, nullptr) != 0) {
        *refused = Refusal("A bind mount", errno);
        return nullptr;
    }
    // Owned from here on, so a refused remount also takes the bind mount away again.
    std::unique_ptr<TestMount> m(new TestMount(path));
    if (::mount(p.constData(), p.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        *refused = Refusal("A read-only remount", errno);
        return nullptr;
    }
    return m;
}

// Puts a tmpfs of limited size over the folder. The mount hides the existing files, so they are
// copied out before and back in after, and they use up part of the bytes. On unmounting the
// original files reappear and changes made meanwhile are gone.
std::unique_ptr<TestMount> TestMount::SmallDisk(const QString& folder, qint64 bytes, QString* refused)
{
    QTemporaryDir keep;
    CopyTree(folder, keep.path());
    const QByteArray options = "size=" + QByteArray::number(bytes);
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) != 0) {
        *refused = Refusal("Mounting a tmpfs", errno);
        return nullptr;
    }
    std::unique_ptr<TestMount> m(new TestMount(folder));
    CopyTree(keep.path(), folder);
    return m;
}

// MNT_DETACH takes the mount out of the tree even while a file on it is still open, where a plain
// unmount would fail as busy.
TestMount::~TestMount()
{
    ::umount2(QFile::encodeName(target_).constData(), MNT_DETACH);
}

void FillDisk(const QString& folder, qint64 room)
{
    const QString path = folder + QStringLiteral("/filler");
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << path.toStdString();
    const QByteArray piece(64 * 1024, 'f');
    qint64 written = 0;
    // Each failed write halves the piece, from 65536 down to 1; at 0 the loop ends with no byte
    // left to take.
    for (qint64 size = piece.size(); size >= 1;) {
        const ssize_t n = ::write(fd, piece.constData(), static_cast<size_t>(size));
        if (n > 0)
            written += n;
        else
            size /= 2; // the last pages fill up piece by piece
    }
    // Gives room back from the filler's end: with 1000000 bytes written and a room of 8192, the
    // file is cut to 991808. A room larger than the filler empties it.
    const int cut = room > 0 ? ::ftruncate(fd, std::max<qint64>(0, written - room)) : 0;
    ::close(fd);
    ASSERT_EQ(cut, 0) << std::strerror(errno);
}

} // namespace testing_support

namespace testing_support {

// Lengthens base with folders named "ddd..." until the encoded path has the wanted number of
// bytes. Pieces stay at 200 or less because common file systems limit a name to 255 bytes. A base
// already that long is kept.
QString MakeLongFolder(const QString& base, int bytes)
{
    QString path = QDir(base).absolutePath();
    while (QFile::encodeName(path).size() < bytes) {
        // The 1 is for the slash. From 10 bytes to 212, left is 201: a piece of 200 would leave
        // room for a slash but no name, so 190 is taken, then 10, which makes 10 + 191 + 11 = 212.
        const int left = bytes - int(QFile::encodeName(path).size()) - 1;
        // A last piece too short to name a folder of its own goes into the one before.
        const int size = left > 200 ? (left - 200 < 2 ? 190 : 200) : left;
        path += QLatin1Char('/') + QString(size, QLatin1Char('d'));
    }
    EXPECT_TRUE(QDir().mkpath(path)) << "cannot make a folder of " << bytes << " bytes";
    return path;
}

// Without root the current user serves as it is. As root it becomes nobody, with the group nogroup
// or else nobody's own group.
std::unique_ptr<NormalUser> NormalUser::Get(QString* refused)
{
    std::unique_ptr<NormalUser> user(new NormalUser());
    user->uid_ = ::geteuid();
    user->gid_ = ::getegid();
    if (user->uid_ == 0) {
        const passwd* pw = ::getpwnam("nobody");
        if (!pw) {
            *refused = QStringLiteral("there is no user nobody to run the program as");
            return nullptr;
        }
        const group* gr = ::getgrnam("nogroup");
        user->uid_ = pw->pw_uid;
        user->gid_ = gr ? gr->gr_gid : pw->pw_gid;
        // Containers may forbid switching users, so a harmless command is tried first. Prefix()
        // reads uid_ and gid_, which therefore have to be set by now.
        QProcess probe;
        probe.start(QStringLiteral("setpriv"), user->Prefix().mid(1) << QStringLiteral("true"));
        if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0) {
            *refused = QStringLiteral("switching to the user nobody through setpriv is refused here: ")
                       + QString::fromLocal8Bit(probe.readAllStandardError()).trimmed() + probe.errorString();
            return nullptr;
        }
    }
    user->Own(user->home_.path());
    return user;
}

// Empty without root, so a command built on it starts directly with the program. Clearing the
// groups keeps root's supplementary groups from granting access that a normal user lacks.
QStringList NormalUser::Prefix() const
{
    if (::geteuid() != 0)
        return {};
    return {QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(uid_), QStringLiteral("--regid=%1").arg(gid_),
            QStringLiteral("--clear-groups")};
}

void NormalUser::Own(const QString& path) const
{
    if (::geteuid() != 0)
        return;   // the suite's own user owns what the test made
    const auto give = [this](const QString& p) {
        // lchown changes a symbolic link itself and not its target, which may lie outside the
        // test's folder.
        EXPECT_EQ(::lchown(QFile::encodeName(p).constData(), uid_, gid_), 0) << p.toStdString() << ": " << std::strerror(errno);
    };
    give(path);
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        give(it.next());
}

// Runs the scripted program with the answers, then the files, as arguments, and waits for its end.
// Its home and configuration folders are the user's own, so no settings of the suite's user leak
// in.
ProgramRun NormalUser::Start(const QString& programFolder, const QList<int>& answers, const QStringList& files,
                             const std::map<QString, QString>& environment) const
{
    QStringList command = Prefix();
    command << QStringLiteral(FILARION_SCRIPTED_START);
    for (int a : answers)
        command << QString::number(a);
    command << files;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FILARION_HOME"), programFolder);
    env.insert(QStringLiteral("HOME"), home_.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.path() + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home_.path() + QStringLiteral("/.local/share"));
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The leak check needs to trace the process, which a switched user may not; the tests in the
    // suite's own process look for leaks.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    // Applied last, so a test can override any of the values above.
    for (const auto& [name, value] : environment)
        env.insert(name, value);
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(home_.path());
    // The list is passed by reference, so by the time the process starts the program's name is
    // gone from it, whichever argument is evaluated first.
    p.start(command.takeFirst(), command);
    ProgramRun run;
    // After four minutes the program is killed, and the second wait collects it before p is
    // destroyed.
    if (!p.waitForFinished(240000)) {
        p.kill();
        p.waitForFinished();
        run.errors = QStringLiteral("the program did not end");
        return run;
    }
    // A program ended by signal 11 gives exitCode -1 and signal 11; one that returns 3 gives 3 and
    // 0.
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // QProcess gives the number of the signal that ended a process as its exit code.
    run.signal = p.exitStatus() == QProcess::CrashExit ? p.exitCode() : 0;
    run.errors = QString::fromLocal8Bit(p.readAllStandardError());
    // The program reports one JSON object per line. Other output parses to an empty object and is
    // skipped. Boxes keep their order, and ended stays separate from the exit code, so a crash
    // after the last report can be told from one before it.
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        if (o.contains(QStringLiteral("box")))
            run.boxes << o;
        else if (o.contains(QStringLiteral("started")))
            run.opened = o;
        else if (o.contains(QStringLiteral("ended")))
            run.ended = true;
    }
    return run;
}

} // namespace testing_support
