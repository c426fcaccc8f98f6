#include "shell/FileCare.h"
#include "shell/RestoreDatabase.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "data/DBObj.h"
#include "data/DatabaseFile.h"
#include "data/Services.h"
#include "platform/db/Database.h"
#include "platform/os/Files.h"
#include "platform/os/System.h"
#include <memory>
#include <vector>
#include "platform/ui/Dialogs.h"
#include "platform/ui/Events.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kNewLine = QStringLiteral("\r\n");
const QStringList kJournalEndings = {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};

QString Product() { return QString::fromLatin1(kProductTitle); }
QString Password() { return QString::fromLatin1(kDatabasePassword); }
QString LivePath() { return AppPath() + QString::fromLatin1(kDatabaseFile); }
QString NativeFolder(const QString& path) { return QDir::toNativeSeparators(QFileInfo(path).absolutePath()); }
QString BackupFolder() { return AppPath() + QStringLiteral("Backup/"); }

// The error log is a help, not a step: a log that cannot be written (the disk being full, say)
// must not stop the care of the database, whose failures the user is told anyway.
void Log(const QString& text)
{
    try {
        WriteErrorLog(false, text);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s (%s)\n", qPrintable(text), e.what());
    }
}

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

// The engine's own texts end with a full stop already: one is added only where it is missing.
QString Sentence(const QString& text) { return text.endsWith(QLatin1Char('.')) ? text : text + QLatin1Char('.'); }

FileSystem*& Installed()
{
    static FileSystem* fs = nullptr;
    return fs;
}

// Removes a file this run wrote itself (a part copy that failed); never a file found on the disk.
void RemoveOwnFile(const QString& path) { QFile::remove(path); }

// Removes a database copy this run wrote itself, with what the engine made beside it.
void RemoveOwnCopy(const QString& path)
{
    RemoveOwnFile(path);
    for (const QString& ending : kJournalEndings)
        RemoveOwnFile(path + ending);
}

} // namespace

// The real file system.

int FileSystem::CreateNew(const QString& path)
{
    // Made new, never a file found there nor one a link leads to.
    const int fd = ::open(Native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    return fd >= 0 ? fd : -errno;
}

int FileSystem::Write(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += n;
        size -= n;
    }
    return 0;
}

int FileSystem::Sync(int fd) { return ::fsync(fd) == 0 ? 0 : errno; }

int FileSystem::Close(int fd) { return ::close(fd) == 0 ? 0 : errno; }

int FileSystem::Rename(const QString& from, const QString& to)
{
    return std::rename(Native(from).constData(), Native(to).constData()) == 0 ? 0 : errno;
}

int FileSystem::SyncFolder(const QString& folder)
{
    const int fd = ::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int rc = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    // Some file systems keep no folder data of their own to sync.
    return rc == EINVAL ? 0 : rc;
}

FileSystem& fileSystem()
{
    static FileSystem real;
    return Installed() ? *Installed() : real;
}

FileSystem* SetFileSystem(FileSystem* fs)
{
    FileSystem* previous = Installed();
    Installed() = fs;
    return previous;
}

int CopyFileSynced(const QString& from, const QString& to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return in.error() == QFileDevice::OpenError && !QFileInfo::exists(from) ? ENOENT : EIO;
    FileSystem& fs = fileSystem();
    const int fd = fs.CreateNew(to);
    if (fd < 0)
        return -fd;
    int rc = 0;
    for (;;) {
        const QByteArray piece = in.read(1 << 20);
        if (piece.isEmpty()) {
            if (in.error() != QFileDevice::NoError)
                rc = EIO;
            break;
        }
        rc = fs.Write(fd, piece.constData(), piece.size());
        if (rc != 0)
            break;
    }
    if (rc == 0)
        rc = fs.Sync(fd);
    const int closed = fs.Close(fd);
    if (rc == 0)
        rc = closed;
    if (rc != 0)
        RemoveOwnFile(to);
    return rc;
}

int CopyDatabaseSynced(const QString& chosen, const QString& to)
{
    // Through a link, the file it leads to, with the log or journal beside that file: that is where
    // the engine reads them, not beside the link's name.
    const QString from = os::FollowLinks(chosen);
    QStringList logs;
    int rc = 0;
    // A log or journal that goes while it is copied (another connection to the file ended, and
    // its changes went into the file) leaves a copy of the file from before: it is copied again,
    // as it now is.
    for (int attempt = 0;; ++attempt) {
        logs.clear();
        for (const QString& ending : {QStringLiteral("-wal"), QStringLiteral("-journal")})
            if (QFileInfo(from + ending).size() > 0)
                logs << ending;
        if (logs.isEmpty())
            return CopyFileSynced(from, to);
        // The file and its log or journal are copied side by side, and the engine settles the
        // copy where it lies: nothing is written beside from, and no other folder is needed.
        rc = CopyFileSynced(from, to);
        QString gone;
        for (const QString& ending : logs) {
            if (rc != 0)
                break;
            rc = CopyFileSynced(from + ending, to + ending);
            if (rc == ENOENT && QFileInfo::exists(from))
                gone = ending;
        }
        if (gone.isEmpty() || attempt == 2)
            break;
        RemoveOwnCopy(to);
    }
    if (rc == 0) {
        try {
            db::Database::SettleCopy(to, Password());
        } catch (const db::Error& e) {
            Log(QStringLiteral("Copy ") + from + QStringLiteral(" to ") + to + QStringLiteral(": ") + QString::fromUtf8(e.what()));
            const int folderError = os::FolderWriteError(QFileInfo(to).absolutePath(), 0);
            rc = e.number() == db::errDiskFull ? ENOSPC : folderError != 0 ? folderError : EIO;
        }
    }
    if (rc == 0) {
        // The engine wrote the settled copy in its own steps: it reaches the disk before anything
        // relies on it.
        const int fd = ::open(QFile::encodeName(to).constData(), O_RDONLY | O_CLOEXEC);
        rc = fd < 0 ? errno : fileSystem().Sync(fd);
        if (fd >= 0)
            ::close(fd);
    }
    if (rc != 0)
        RemoveOwnCopy(to);
    return rc;
}

int RenameSynced(const QString& from, const QString& to)
{
    FileSystem& fs = fileSystem();
    const int rc = fs.Rename(from, to);
    if (rc != 0)
        return rc;
    return fs.SyncFolder(QFileInfo(to).absolutePath());
}

QString FileErrorText(int error, const QString& path) { return os::FileWriteErrorText(error, path); }

QString DatabaseFilePath() { return os::FollowLinks(LivePath()); }
QString CompactionCopyPath() { return QFileInfo(DatabaseFilePath()).absolutePath() + QStringLiteral("/w20152.mdb"); }
QString IncomingRestorePath() { return DatabaseFilePath() + QStringLiteral(".restore"); }
QString KeptBeforeRestorePath() { return DatabaseFilePath() + QStringLiteral(".before-restore"); }

std::unique_ptr<os::OwnFolder> MakePartFolder(const QString& folder, int* error)
{
    return os::OwnFolder::Make(folder, QString::fromLatin1(kPartFolderPrefix), error);
}

QString KeepReplacedDatabase(const QString& database, int* error)
{
    QDir().mkpath(BackupFolder());
    int rc = 0;
    std::unique_ptr<os::OwnFolder> part = MakePartFolder(BackupFolder(), &rc);
    // The database as the program showed it: a log's changes in it, an interrupted change rolled back.
    if (part)
        rc = CopyDatabaseSynced(database, part->File());
    QString kept;
    if (rc == 0) {
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd--HHmmss"));
        for (int n = 1;; ++n) {
            kept = BackupFolder() + QStringLiteral("ACA-Replaced_") + stamp + (n > 1 ? QStringLiteral("-%1").arg(n) : QString())
                   + QStringLiteral(".bkp");
            rc = os::RenameNoReplace(part->File(), kept);
            if (rc != EEXIST)
                break;
        }
        if (rc == 0)
            rc = fileSystem().SyncFolder(BackupFolder());
    }
    if (rc != 0) {
        if (error)
            *error = rc;
        return QString();
    }
    Log(QStringLiteral("Kept ") + database + QStringLiteral(", which a restore replaces, as ") + kept);
    return kept;
}

QString SetAside(const QString& path)
{
    QDir().mkpath(BackupFolder());
    const QFileInfo fi(path);
    const QString stamp = fi.lastModified().toString(QStringLiteral("yyyy-MM-dd--HHmmss"));
    QString target;
    for (int n = 1;; ++n) {
        target = BackupFolder() + QStringLiteral("ACA-Kept_") + fi.fileName() + QLatin1Char('_') + stamp
                 + (n > 1 ? QStringLiteral("-%1").arg(n) : QString()) + QStringLiteral(".bkp");
        if (!QFileInfo::exists(target))
            break;
    }
    // A database kept on another disk (through a link) leaves its copies there: they reach the
    // Backup folder as a synced copy, and only then leave their place.
    const auto move = [](const QString& from, const QString& to) {
        // A file that took the name meanwhile is never replaced.
        int rc = os::RenameNoReplace(from, to);
        if (rc == 0)
            rc = fileSystem().SyncFolder(QFileInfo(to).absolutePath());
        if (rc == EXDEV) {
            rc = CopyFileSynced(from, to);
            if (rc == 0 && !QFile::remove(from)) {
                RemoveOwnFile(to);
                rc = EACCES;
            }
        }
        return rc;
    };
    const int rc = move(path, target);
    if (rc != 0) {
        Log(QStringLiteral("Could not set aside ") + path + QStringLiteral(": ") + FileErrorText(rc, target));
        return QString();
    }
    // The engine's journal of the copy goes with it, under the name the engine looks for.
    for (const QString& ending : kJournalEndings)
        if (QFileInfo::exists(path + ending))
            move(path + ending, target + ending);
    Log(QStringLiteral("Set aside ") + path + QStringLiteral(" as ") + target);
    return target;
}

bool MoveJournals(const QString& database, const QString& keepAs)
{
    bool ok = true;
    QFile::remove(database + QStringLiteral("-shm")); // an index of the journal, rebuilt on open
    for (const QString& ending : {QStringLiteral("-journal"), QStringLiteral("-wal")}) {
        const QString journal = database + ending;
        const QFileInfo fi(journal);
        if (!fi.exists())
            continue;
        if (fi.size() == 0) {
            QFile::remove(journal);
            continue;
        }
        if (keepAs.isEmpty())
            ok = !SetAside(journal).isEmpty() && ok;
        else
            ok = RenameSynced(journal, keepAs + ending) == 0 && ok;
    }
    return ok;
}

namespace {

// The copies an interrupted compaction or restore leaves, newest first.
QStringList LeftoverCopies()
{
    QStringList found;
    for (const QString& p : {CompactionCopyPath(), IncomingRestorePath(), KeptBeforeRestorePath()})
        if (QFileInfo(p).isFile())
            found << p;
    std::stable_sort(found.begin(), found.end(), [](const QString& a, const QString& b) {
        return QFileInfo(a).lastModified() > QFileInfo(b).lastModified();
    });
    return found;
}

// w2015.mdb is missing and copies are left: the sound one written last is offered (else the one
// written last). True when one was brought back.
bool OfferLeftoverCopy(const QStringList& copies)
{
    QString chosen;
    DatabaseFileCheck check;
    for (const QString& p : copies) {
        check = CheckDatabaseFile(p, PageCheck::Quick);
        if (check.IsSound()) {
            chosen = p;
            break;
        }
    }
    if (chosen.isEmpty()) {
        chosen = copies.front();
        check = CheckDatabaseFile(chosen, PageCheck::Quick);
    }
    const QString when = QFileInfo(chosen).lastModified().toString(QStringLiteral("MM/dd/yyyy hh:mm AP"));
    QString prompt = QStringLiteral("The database ") + LivePath() + QStringLiteral(" is missing, but an interrupted ")
                     + QStringLiteral("compaction or restore left a copy of it:") + kNewLine + chosen
                     + QStringLiteral(" (saved ") + when + QStringLiteral(")") + kNewLine;
    if (!check.IsSound())
        prompt += check.problem + kNewLine;
    prompt += kNewLine + QStringLiteral("Would you like to bring this copy back as the database?") + kNewLine
              + QStringLiteral("The copy is kept either way; the program starts no new database while it is there.");
    if (ui::MsgBox(prompt, ui::vbYesNo + ui::vbQuestion, Product()) != ui::vbYes) {
        ui::MsgBox(QStringLiteral("The program will now close without changing anything. The copy stays as:") + kNewLine + chosen,
                   ui::vbInformation, Product());
        return false;
    }
    const QString file = DatabaseFilePath();
    MoveJournals(file, QString());
    int rc = 0;
    const std::unique_ptr<os::OwnFolder> part = MakePartFolder(QFileInfo(file).absolutePath(), &rc);
    if (part)
        rc = CopyFileSynced(chosen, part->File());
    if (rc == 0)
        rc = RenameSynced(part->File(), file);
    if (rc != 0) {
        Log(QStringLiteral("Could not bring back ") + chosen + QStringLiteral(": ") + FileErrorText(rc, file));
        ui::MsgBox(QStringLiteral("The copy could not be brought back as ") + LivePath() + QStringLiteral(".") + kNewLine
                       + FileErrorText(rc, file) + kNewLine + QStringLiteral("The copy stays as:") + kNewLine + chosen,
                   ui::vbCritical, Product());
        return false;
    }
    Log(QStringLiteral("Brought back ") + chosen + QStringLiteral(" as ") + LivePath());
    return true;
}

// What runs ended in the middle of their work (killed, a power cut) left that is of no use: the
// part folders of a backup, of a restore, of a compaction and of a copy brought back, whose copy is
// whole only once renamed out of them, and the private copies made to read a database. Only what
// carries the program's mark goes (os::AbandonedOwnFolders): a name of the program's own with the
// mark file it wrote inside, of a process of this machine that has ended; a file that merely ends in ".part", or a
// folder of the user's named like one of these, stays. The start holds the program folder's lock,
// so no run of it is at work on them.
void RemoveUnfinishedCopies()
{
    // A folder another machine made is that machine's run's, which may be at work in it now (a
    // program folder shared over a network), and one whose mark cannot be read is not known to be
    // the program's: each stays, and the log says why.
    std::vector<os::LeftOwnFolder> left;
    for (const QString& folder : db::Database::RemoveAbandonedCopies(&left))
        Log(QStringLiteral("Removed ") + folder + QStringLiteral(", a private copy that an ended run left behind"));
    QStringList places = {BackupFolder(), QFileInfo(DatabaseFilePath()).absolutePath() + QLatin1Char('/'), AppPath()};
    places.removeDuplicates();
    QStringList seen;
    for (const QString& place : places) {
        const QString canonical = QFileInfo(place).canonicalFilePath();
        if (canonical.isEmpty() || seen.contains(canonical))
            continue;
        seen << canonical;
        for (const QString& folder : os::AbandonedOwnFolders(place, QString::fromLatin1(kPartFolderPrefix), &left)) {
            if (os::RemoveOwnFolder(folder, os::OwnFolder::DatabaseFiles()))
                Log(QStringLiteral("Removed ") + folder + QStringLiteral(", a copy that an interrupted run left unfinished"));
            else
                Log(QStringLiteral("Left ") + folder + QStringLiteral(": it holds files the program did not write"));
        }
    }
    for (const os::LeftOwnFolder& l : left)
        Log(l.LogLine());
}

// The database cannot be read because no folder takes the copy it is read from: the user learns
// why, and the program ends without touching it.
void TellCannotRead(const DatabaseFileCheck& check)
{
    Log(check.problem + QStringLiteral(" (") + check.detail + QStringLiteral(")"));
    ui::MsgBox(check.problem + kNewLine + kNewLine + QStringLiteral("The program will now close without changing anything."),
               ui::vbCritical, Product());
}

// Beside a sound database: whole copies that runs of an earlier version left under the names it
// used (a compaction's, a restore's incoming copy, the database a restore replaced) are set aside
// into the Backup folder, and the user learns where. A file of such a name that is no sound
// database of the program is not known to be the program's: it is left where it is.
void TidyBesideSoundDatabase()
{
    QStringList kept;
    for (const QString& p : {CompactionCopyPath(), IncomingRestorePath(), KeptBeforeRestorePath()}) {
        if (!QFileInfo::exists(p))
            continue;
        // Only a whole copy that a restore would take is kept to restore from; one that an
        // interrupted run left half written is of no use to anyone.
        const DatabaseFileCheck copy = CheckDatabaseFile(p, PageCheck::BySize);
        if (copy.state == DatabaseFileState::NoPlaceToRead) {
            Log(QStringLiteral("Left ") + p + QStringLiteral(" as it is for now: ") + copy.problem);
            continue;
        }
        if (!copy.IsSound()) {
            Log(QStringLiteral("Left ") + p + QStringLiteral(" as it is: ") + copy.problem + QStringLiteral(" (") + copy.detail
                + QStringLiteral(")"));
            continue;
        }
        const QString to = SetAside(p);
        if (!to.isEmpty())
            kept << to;
    }
    if (!kept.isEmpty())
        ui::MsgBox(QStringLiteral("An interrupted compaction or restore left a copy of the database behind. ")
                       + QStringLiteral("The program goes on with ") + LivePath() + QStringLiteral(" and keeps the copy as:")
                       + kNewLine + kept.join(kNewLine) + kNewLine
                       + QStringLiteral("You can restore it from there if you need it."),
                   ui::vbInformation, Product());
}

// The database is damaged or cannot be opened: the user chooses. True once a backup is in place,
// false when the program is to end. Closing, which changes nothing, is the default.
bool ChooseRepairOrRestore(const DatabaseFileCheck& check)
{
    Log(check.problem + QStringLiteral(" (") + check.detail + QStringLiteral(")"));
    const QString repair = QStringLiteral("Repair"), restore = QStringLiteral("Restore"), close = QStringLiteral("Close");
    QStringList choices = {repair, restore, close};
    for (;;) {
        QString prompt = check.problem + kNewLine + kNewLine;
        if (choices.contains(repair))
            prompt += QStringLiteral("Repair: mend the database and close the program.") + kNewLine;
        prompt += QStringLiteral("Restore: put a backup in its place; the damaged file is kept in the folder ")
                  + QDir::toNativeSeparators(QDir::cleanPath(BackupFolder())) + QStringLiteral(".") + kNewLine
                  + QStringLiteral("Close: close the program and change nothing.");
        const int answer = ui::dialogs().MessageBoxEx(prompt, Product(), choices, ui::vbCritical, int(choices.size()));
        const QString chosen = answer >= 1 && answer <= choices.size() ? choices[answer - 1] : close;
        if (chosen == repair) {
            if (RepairDatabaseFile(LivePath())) {
                ui::MsgBox(Product() + QStringLiteral(" database is repaired.") + kNewLine + QStringLiteral("Please re-open the ")
                               + Product() + QStringLiteral(" program."),
                           ui::vbExclamation, QString::fromLatin1(kAppTitle));
                return false;
            }
            // The same file will not mend on a second try.
            choices.removeAll(repair);
            ui::MsgBox(QStringLiteral("The database ") + LivePath() + QStringLiteral(" could not be repaired.") + kNewLine
                           + QStringLiteral("Please restore it from a backup, or close the program."),
                       ui::vbExclamation, Product());
        } else if (chosen == restore) {
            if (RestoreDatabaseAtStart(LivePath()))
                return true;
        } else {
            return false;
        }
    }
}

} // namespace

namespace {

// The locks of this run, held from the start to the end: the lock file in the program folder where
// it can be written, and the stand-in lock in the user's folder for it.
std::vector<std::unique_ptr<os::InstanceLock>>& ProgramFolderLocks()
{
    static std::vector<std::unique_ptr<os::InstanceLock>> locks;
    return locks;
}

// Room the start asks of the program folder's disk: the database's journal, the logs and the
// lock of a session, with pages to spare.
constexpr qint64 kRoomToStart = 1024 * 1024;

QString LockPath() { return AppPath() + QStringLiteral("filarion.lock"); }

// The start ends before the database is touched: why, and what the user can do about it.
void TellCannotStart(const QString& why, const QString& cause, const QString& remedy)
{
    Log(QStringLiteral("The start ends: ") + cause);
    ui::MsgBox(Product() + QStringLiteral(" cannot start, because ") + why + kNewLine + cause + kNewLine + kNewLine
                   + (remedy.isEmpty() ? QString() : remedy + kNewLine)
                   + QStringLiteral("The program will now close; the database has not been opened."),
               ui::vbCritical, Product());
}

void TellProgramFolderUnusable(int error)
{
    TellCannotStart(QStringLiteral("it cannot write to its program folder."), FileErrorText(error, LockPath()), QString());
}

// Where the file system keeps no locks (some network shares), the program starts all the same and
// says, once, what the user must now see to.
void TellNoLocks(int error)
{
    const QString folder = QDir::toNativeSeparators(QDir::cleanPath(AppPath()));
    Log(QStringLiteral("No lock can be held in ") + folder + QStringLiteral(": ") + os::SystemErrorText(error));
    ui::MsgBox(QStringLiteral("The file system of the folder ") + folder + QStringLiteral(" keeps no locks, so the program ")
                   + QStringLiteral("cannot keep a second copy from opening the same database.") + kNewLine
                   + QStringLiteral("Please make sure that only one copy of the program works with this folder at a time."),
               ui::vbInformation, Product());
}

// No lock can be had for the program folder at all: the user learns that a second copy cannot be
// kept out (the database opens for looking only, which a second copy cannot harm).
void TellNoLockForFolder(const QString& refused)
{
    const QString folder = QDir::toNativeSeparators(QDir::cleanPath(AppPath()));
    Log(QStringLiteral("No lock can be kept for ") + folder + QStringLiteral(": neither it nor a folder of this user's takes one"));
    ui::MsgBox(QStringLiteral("The program cannot keep a lock for the folder ") + folder
                   + QStringLiteral(" (neither that folder nor a folder of your own can be written), so it cannot keep a second ")
                   + QStringLiteral("copy from opening the same database.") + kNewLine
                   + (refused.isEmpty() ? QString()
                                        : QStringLiteral("The folder of your own was refused: ") + refused + QStringLiteral(".")
                                              + kNewLine)
                   + QStringLiteral("Please make sure that only one copy of the program works with this folder at a time."),
               ui::vbInformation, Product());
}

// The stand-in lock: in the user's folder that stands in for the program folder (os::StandInFolder),
// named by the folder's path, so that every copy of this user started from that folder takes the
// same lock file whether the folder can be written or not (a folder whose mount turns writable
// between two starts included). The answer: Taken with the lock in `lock`, HeldByRunningCopy, or
// CannotCreate where no stand-in folder can be had or its lock cannot be taken.
os::InstanceLock::Result TakeStandInLock(std::unique_ptr<os::InstanceLock>& lock, QString* refused)
{
    const QString standIn = os::StandInFolder(AppPath(), refused);
    if (standIn.isEmpty()) {
        Log(QStringLiteral("No folder of this user's takes a lock for ") + AppPath()
            + (refused->isEmpty() ? QString() : QStringLiteral(": ") + *refused));
        return os::InstanceLock::Result::CannotCreate;
    }
    lock = std::make_unique<os::InstanceLock>(standIn + QStringLiteral("filarion.lock"));
    const os::InstanceLock::Result result = lock->Take();
    if (result == os::InstanceLock::Result::Taken || result == os::InstanceLock::Result::HeldByRunningCopy)
        return result;
    Log(QStringLiteral("No lock can be taken for ") + AppPath() + QStringLiteral(" in ") + standIn);
    lock.reset();
    return os::InstanceLock::Result::CannotCreate;
}

// The longest names of database files that the program gives the engine in its folder: a part
// copy in its folder in the Backup folder, and a private copy in its Work folder (a process id of up
// to seven digits); beside the database, the part folder of a restore or a compaction.
const QString kLongestNamesInFolder[] = {QStringLiteral("Backup/.filarion-part-4194304-XXXXXX/copy.mdb"),
                                         QStringLiteral("Work/filarion-copy-4194304-XXXXXX/copy.mdb")};

} // namespace

ProgramFolderState TakeProgramFolder()
{
    // A path the engine cannot be given would only show as a database that cannot be opened.
    const std::pair<QString, QString> reached[] = {{AppPath(), AppPath() + kLongestNamesInFolder[0]},
                                                   {AppPath(), AppPath() + kLongestNamesInFolder[1]},
                                                   {QFileInfo(DatabaseFilePath()).absolutePath(),
                                                    QFileInfo(DatabaseFilePath()).absolutePath()
                                                        + QStringLiteral("/.filarion-part-4194304-XXXXXX/copy.mdb")}};
    for (const auto& [at, path] : reached) {
        if (!db::Database::Reaches(path)) {
            const QString folder = QDir::toNativeSeparators(QDir::cleanPath(at));
            TellCannotStart(QStringLiteral("the path of its folder is too long for the database engine."),
                            QStringLiteral("The folder ") + folder + QStringLiteral(" has a path of ")
                                + QString::number(QFile::encodeName(folder).size()) + QStringLiteral(" bytes."),
                            QStringLiteral("Please move the program to a folder with a shorter path."));
            return ProgramFolderState::CannotUse;
        }
    }
    // Two locks keep copies apart. The lock file in the program folder keeps out the copies of every
    // user and machine; the stand-in lock in this user's folder for it keeps this user's copies apart
    // where the program folder cannot be written (read-only media, a folder of another user's) and
    // whatever its mount state: it is taken in either case, so a copy looking at the folder on
    // read-only media and a copy working in it once it is writable never run together.
    auto lock = std::make_unique<os::InstanceLock>(LockPath());
    os::InstanceLock::Result taken = lock->Take();
    const int lockError = lock->Error();
    const bool cannotWriteFolder =
        taken == os::InstanceLock::Result::CannotCreate && (lockError == EROFS || lockError == EACCES || lockError == EPERM);
    if (cannotWriteFolder)
        lock.reset();
    std::unique_ptr<os::InstanceLock> standIn;
    if (taken == os::InstanceLock::Result::Taken || taken == os::InstanceLock::Result::NoLocks || cannotWriteFolder) {
        QString refused;
        const os::InstanceLock::Result stood = TakeStandInLock(standIn, &refused);
        if (stood == os::InstanceLock::Result::HeldByRunningCopy)
            return ProgramFolderState::OtherCopyRunning;
        // The folder cannot be written, and no folder of the user's takes a lock for it.
        if (cannotWriteFolder && stood != os::InstanceLock::Result::Taken)
            TellNoLockForFolder(refused);
        if (cannotWriteFolder)
            taken = os::InstanceLock::Result::Taken;
    }
    switch (taken) {
    case os::InstanceLock::Result::HeldByRunningCopy:
        return ProgramFolderState::OtherCopyRunning;
    case os::InstanceLock::Result::CannotCreate:
        TellProgramFolderUnusable(lockError);
        return ProgramFolderState::CannotWrite;
    case os::InstanceLock::Result::NotAFile:
        TellCannotStart(QStringLiteral("it cannot make its lock file."),
                        os::NotAFileText(LockPath(), os::KindOf(LockPath()), QStringLiteral("the program's lock file")),
                        QStringLiteral("Please move it out of the program folder."));
        return ProgramFolderState::CannotUse;
    case os::InstanceLock::Result::Link:
        // Written through, the lock would change the file the link leads to.
        TellCannotStart(QStringLiteral("it cannot make its lock file."),
                        QStringLiteral("The path ") + LockPath() + QStringLiteral(" is a link to ")
                            + QFileInfo(LockPath()).symLinkTarget() + QStringLiteral(", not the program's lock file."),
                        QStringLiteral("Please move the link out of the program folder."));
        return ProgramFolderState::CannotUse;
    case os::InstanceLock::Result::HardLink:
        // Which of its names is the other file's cannot be told: it is written through neither.
        TellCannotStart(QStringLiteral("it cannot make its lock file."),
                        QStringLiteral("The file ") + LockPath()
                            + QStringLiteral(" has another name as well (a hard link), so it is not the program's lock file."),
                        QStringLiteral("Please move it out of the program folder; the file keeps its other name."));
        return ProgramFolderState::CannotUse;
    case os::InstanceLock::Result::Unreadable:
        // Another user's copy may hold it: this user cannot tell, so the file is left alone.
        TellCannotStart(QStringLiteral("it cannot open its lock file."),
                        QStringLiteral("The file ") + LockPath() + QStringLiteral(" cannot be opened by this user: ")
                            + os::SystemErrorText(lock->Error()) + QLatin1Char('.'),
                        QStringLiteral("If no copy of the program is running, please delete the file, or start the program ")
                            + QStringLiteral("as the user who owns it."));
        return ProgramFolderState::CannotUse;
    case os::InstanceLock::Result::NoLocks:
        TellNoLocks(lockError);
        lock.reset();
        break;
    case os::InstanceLock::Result::Taken:
        break;
    }
    // The lock file is small: a disk with no room for a session still takes it. A folder on
    // read-only media, or one this user may not write, opens its database for looking, which the
    // start says once it is open; its lock and error log are kept in the user's folder for it.
    const int error = os::FolderWriteError(AppPath(), kRoomToStart);
    if (error == EROFS) {
        Log(QStringLiteral("The program folder ") + AppPath() + QStringLiteral(" is on read-only media: nothing is written there"));
    } else if (error == EACCES || error == EPERM) {
        Log(QStringLiteral("The program folder ") + AppPath() + QStringLiteral(" cannot be written by this user: nothing is written there"));
    } else if (error != 0) {
        lock.reset();
        TellProgramFolderUnusable(error);
        return ProgramFolderState::CannotWrite;
    }
    ProgramFolderLocks().clear();
    if (lock)
        ProgramFolderLocks().push_back(std::move(lock));
    if (standIn)
        ProgramFolderLocks().push_back(std::move(standIn));
    return ProgramFolderState::Ready;
}

void ReleaseProgramFolder() { ProgramFolderLocks().clear(); }

void WarnIfDatabaseReadOnly()
{
    if (!gDatabase().IsReadOnly())
        return;
    // The file itself, or what the engine writes beside it: its log, the log's index, its
    // journal, the folder that holds them. Whichever it is, the user learns which.
    const QString cause = gDatabase().ReadOnlyCause();
    const QString why = ReadOnlyCauseText(gDatabase().GetDBName(), cause);
    Log(QStringLiteral("The database ") + LivePath() + QStringLiteral(" is opened read-only")
        + (why.isEmpty() ? QString() : QStringLiteral(": ") + why));
    ui::MsgBox(QStringLiteral("The database ") + LivePath()
                   + QStringLiteral(" is read-only: you can look at your data, but no change can be saved.")
                   + (why.isEmpty() ? QString() : kNewLine + why) + kNewLine + kNewLine
                   + ReadOnlyRemedyText(gDatabase().GetDBName(), cause),
               ui::vbExclamation, Product());
}

bool PrepareProgramDatabase()
{
    const os::PathKind kind = os::KindOf(LivePath());
    if (kind == os::PathKind::Folder || kind == os::PathKind::Device || kind == os::PathKind::Other) {
        // Nothing can be repaired or restored into it; it is the user's to move.
        const DatabaseFileCheck check = CheckDatabaseFile(LivePath(), PageCheck::Quick);
        Log(check.problem);
        ui::MsgBox(check.problem + kNewLine + kNewLine + QStringLiteral("Please put the database file ")
                       + QString::fromLatin1(kDatabaseFile) + QStringLiteral(" in its place.") + kNewLine
                       + QStringLiteral("The program will now close without changing anything."),
                   ui::vbCritical, Product());
        return false;
    }
    // A file this user may not read is not known to be damaged: it is named by that cause, with
    // whose it is, and nothing is offered that would change it (no repair, no backup over it).
    const QString unreadable = os::ReadPermissionCause(
        QFileInfo(LivePath()).isSymLink() ? LivePath() + QStringLiteral(" (a link to ") + DatabaseFilePath() + QStringLiteral(")")
                                          : LivePath(),
        DatabaseFilePath(), QStringLiteral("Please ask that user to let you read it, or start the program as that user."));
    if (!unreadable.isEmpty()) {
        Log(QStringLiteral("The start ends: the database ") + LivePath() + QStringLiteral(" cannot be read by this user"));
        ui::MsgBox(unreadable + kNewLine + kNewLine + QStringLiteral("The program will now close without changing anything."),
                   ui::vbCritical, Product());
        return false;
    }
    if (!QDir().mkpath(BackupFolder()))
        Log(QStringLiteral("Could not make the folder ") + BackupFolder());
    UseProgramFolderForCopies();
    RemoveUnfinishedCopies();
    if (!QFileInfo::exists(LivePath())) {
        const QStringList copies = LeftoverCopies();
        if (copies.isEmpty())
            return true; // a fresh program folder: the delivered database is made when it opens
        if (!OfferLeftoverCopy(copies))
            return false;
        // The copy brought back is checked as the database below; the copies stay where they are
        // until a start finds the database sound.
        const DatabaseFileCheck back = CheckDatabaseFile(LivePath(), PageCheck::Quick, Reading::AsOpened);
        if (back.state == DatabaseFileState::NoPlaceToRead || back.state == DatabaseFileState::Unreadable) {
            TellCannotRead(back);
            return false;
        }
        return back.IsSound() || ChooseRepairOrRestore(back);
    }
    // Read as the open that follows reads it: a database that can be written is settled where it
    // lies (the journal of an interrupted change rolled back, its log read), never copied.
    const DatabaseFileCheck check = CheckDatabaseFile(LivePath(), PageCheck::Quick, Reading::AsOpened);
    if (check.state == DatabaseFileState::NoPlaceToRead || check.state == DatabaseFileState::Unreadable) {
        // Nothing is known to be wrong with the file: no repair or restore is offered for it.
        TellCannotRead(check);
        return false;
    }
    if (!check.IsSound())
        return ChooseRepairOrRestore(check);
    TidyBesideSoundDatabase();
    return true;
}

void CompactProgramDatabase()
{
    // Through a link, the file it leads to is compacted beside itself and replaced; the link stays.
    const QString live = DatabaseFilePath();
    if (os::KindOf(live) != os::PathKind::File)
        return;
    // A database the engine cannot write has not changed since the start said so: there is
    // nothing to compact, and nothing to log.
    if (!db::Database::WriteBlocker(live).isEmpty())
        return;
    // The compacted copy is written in a folder of this run's own beside the database, which it
    // leaves only by the rename that puts it in the database's place.
    int made = 0;
    const std::unique_ptr<os::OwnFolder> part = MakePartFolder(QFileInfo(live).absolutePath(), &made);
    const QString temp = part ? part->File() : QFileInfo(live).absolutePath() + QStringLiteral("/") + QString::fromLatin1(kPartFolderPrefix);
    ui::DoEvents();
    try {
        if (!part)
            throw db::Error(made == ENOSPC || made == EDQUOT ? db::errDiskFull : db::errDiskError, FileErrorText(made, temp));
        db::Database::Compact(live, temp, Password());
    } catch (const db::Error& e) {
        Log(QStringLiteral("Compact ") + live + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        // The copy is made beside the database: one look at that folder serves both questions.
        const int folderError = os::FolderWriteError(QFileInfo(temp).absolutePath(), 0);
        // A read-only database has not changed since the start, which said so.
        if (e.number() == db::errReadOnly && QFileInfo::exists(live) && !QFileInfo::exists(temp) && folderError == 0)
            return;
        QString why;
        if (e.number() == db::errCorrupt)
            why = QStringLiteral("it is damaged.");
        else if (e.number() == db::errDiskFull || folderError == ENOSPC || folderError == EDQUOT)
            why = QStringLiteral("the disk is full.");
        else if (folderError != 0)
            why = QStringLiteral("the folder ") + NativeFolder(temp) + QStringLiteral(" cannot be written to.");
        else if (e.number() == db::errDiskError)
            why = QStringLiteral("the disk cannot be written.");
        else
            why = e.text();
        why = Sentence(why);
        ui::MsgBox(QStringLiteral("The database ") + live + QStringLiteral(" could not be compacted: ") + why + kNewLine
                       + QStringLiteral("The database has not been changed."),
                   ui::vbExclamation, Product());
    }
    ui::DoEvents();
}

QString DefaultBackupPath()
{
    return BackupPathAt(QDateTime::currentDateTime());
}

namespace {

// Writes the backup beside its place first, checks it, and renames it into its place. The
// empty text, or the sentence that says why not.
QString WriteBackup(const QString& source, const QString& target)
{
    // The copy is written in a folder of this run's own beside the target, under a name no one else
    // uses, never through a file or link found there: until the rename it is a part that the next
    // start removes, by the folder's mark, should this run end here. The rename puts it at the
    // target's name; a link there is replaced, never written through.
    int rc = 0;
    const std::unique_ptr<os::OwnFolder> own = MakePartFolder(QFileInfo(target).absolutePath(), &rc);
    if (!own)
        return FileErrorText(rc, target);
    const QString part = own->File();
    // What the program showed of the database, its log or journal settled as the engine reads it.
    rc = CopyDatabaseSynced(source, part);
    if (rc == EIO)
        return QStringLiteral("The copy could not be made whole.");
    // The database gone from its place is no fault of the folder chosen, which is there.
    if (rc == ENOENT && !QFileInfo::exists(os::FollowLinks(source)))
        return QStringLiteral("The database ") + QDir::toNativeSeparators(source) + QStringLiteral(" is not there any more.");
    if (rc != 0)
        return FileErrorText(rc, target);
    try {
        // A backup opens from read-only media only with a rollback journal.
        db::Database::UseRollbackJournal(part, Password());
    } catch (const db::Error& e) {
        Log(QStringLiteral("Backup ") + part + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        RemoveOwnCopy(part);
        if (e.number() == db::errDiskFull)
            return FileErrorText(ENOSPC, target);
        return QStringLiteral("The copy could not be finished: ") + Sentence(e.text());
    }
    const DatabaseFileCheck check = CheckDatabaseFile(part, PageCheck::Quick);
    if (!check.IsSound()) {
        Log(QStringLiteral("Backup ") + part + QStringLiteral(": ") + check.problem + QStringLiteral(" ") + check.detail);
        RemoveOwnCopy(part);
        return QStringLiteral("The copy does not read back as it was written.");
    }
    rc = RenameSynced(part, target);
    if (rc != 0) {
        RemoveOwnCopy(part);
        return FileErrorText(rc, target);
    }
    return QString();
}

} // namespace

void BackupDatabase()
{
    gBackupDone = 0;
    // A program folder without its Backup folder would refuse the proposed name.
    QDir().mkpath(BackupFolder());
    ui::FileDialogOptions o;
    o.title = QStringLiteral("Back up ") + QStringLiteral("ACA") + QStringLiteral(" Database");
    o.defaultExt = QStringLiteral("bkp");
    o.fileName = DefaultBackupPath();
    o.initialDir = BackupFolder();
    o.filter = QStringLiteral("Database Backup (*.bkp) |*.bkp");
    o.filterIndex = 1;
    o.pathMustExist = true;
    const QString target = ui::dialogs().GetSaveFileName(o);
    if (target.isEmpty())
        return;
    const QString source = gDatabase().GetDBName();
    frmMain* m = frmMainForm();
    m->mnuClose_Click();
    ui::DoEvents();
    m->mnuCompact_Click();
    ui::DoEvents();
    const QString why = WriteBackup(source, target);
    if (!why.isEmpty()) {
        Log(QStringLiteral("Backup to ") + target + QStringLiteral(" failed: ") + why);
        ui::MsgBox(QStringLiteral("The database could not be saved as: ") + kNewLine + target + kNewLine + why + kNewLine
                       + QStringLiteral("The database has not been changed."),
                   ui::vbCritical, Product());
        OpenProgramDatabase(source);
        m->SetCaption(Product());
        return;
    }
    gBackupDone = -1;
    ui::MsgBox(QStringLiteral("ACA") + QStringLiteral(" database has been saved as: ") + kNewLine + target + kNewLine
                   + QStringLiteral("ACA") + QStringLiteral(" program is now closed. "),
               ui::vbOKOnly, QString::fromLatin1(kAppTitle));
    m->mnuExit_Click();
}

bool RepairDatabaseFile(const QString& path)
{
    try {
        // Through a link, the file it leads to is mended in place; the link stays.
        auto d = db::Database::Open(os::FollowLinks(path), Password());
        d->Execute(QStringLiteral("REINDEX;"));
        const bool ok = d->IntegrityCheck();
        d->Close();
        return ok;
    } catch (const db::Error& e) {
        Log(QStringLiteral("Repair ") + path + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        return false;
    }
}
