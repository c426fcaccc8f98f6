#include "shell/RestoreDatabase.h"
#include "shell/FileCare.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "data/DBObj.h"
#include "data/DatabaseFile.h"
#include "data/Services.h"
#include "platform/db/Database.h"
#include "platform/os/Files.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Events.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kACA = QStringLiteral("ACA");
const QString kNewLine = QStringLiteral("\r\n");

QString RestoreTitle() { return QStringLiteral("Restore ") + kACA + QStringLiteral(" Database"); }

void Log(const QString& text)
{
    try {
        WriteErrorLog(false, text);
    } catch (const std::exception&) {
        // the user is told of the failure itself; a log that cannot be written changes nothing
    }
}

QString NotABackupNote() { return kNewLine + QStringLiteral("It is not a backup that can take the database's place."); }

void ReportFailure(const QString& text)
{
    Log(QStringLiteral("Restore: ") + text);
    ui::MsgBox(text + kNewLine + QStringLiteral("The database has not been changed."), ui::vbCritical, RestoreTitle());
}

bool SameFile(const QString& a, const QString& b)
{
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}

// The database opens again after a failed replacement, so the program goes on as before.
void ReopenDatabase(const QString& database)
{
    OpenProgramDatabase(database);
    if (frmMain* m = frmMainForm())
        m->SetCaption(QString::fromLatin1(kProductTitle));
}

} // namespace

QString ChooseBackupFile()
{
    ui::FileDialogOptions o;
    o.title = RestoreTitle();
    o.defaultExt = QStringLiteral("bkp");
    o.initialDir = AppPath() + QStringLiteral("Backup/");
    o.filter = kACA + QStringLiteral(" DB Backup (*.bkp) |*.bkp| All Files (*.*) |*.*");
    o.filterIndex = 1;
    o.pathMustExist = true;
    // The backups the program keeps have their moment in their names; the newest is the likely one.
    o.newestFirst = true;
    return ui::dialogs().GetOpenFileName(o);
}

namespace {

// The size of a file and the moment it last changed: a backup whose stamp moves while it is read is
// still being written (a copy under way, a download).
struct FileStamp {
    qint64 size = -1;
    qint64 changed = 0; // nanoseconds
    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

QString BeingWritten(const QString& backup, const FileStamp& before, const FileStamp& after)
{
    const QString how = before.size != after.size
                            ? QStringLiteral("its size changed from %1 to %2 bytes while it was read").arg(before.size).arg(after.size)
                            : QStringLiteral("it changed while it was read");
    return QStringLiteral("The file ") + backup + QStringLiteral(" is still being written: ") + how + QStringLiteral(".") + kNewLine
           + QStringLiteral("Please wait until it is finished, then restore it.");
}

// Whether the file's first page reads as text (a note, a list, a page of a web site): the program's
// database is enciphered from its first byte, and text is what no page of it looks like.
bool HoldsText(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(4096);
    if (head.isEmpty())
        return false;
    for (const char c : head) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != '\f')
            return false;
    }
    return true;
}

// CheckBackupFile for the file the chosen path leads to (itself where it is no link): its log or
// journal is looked for beside that file, where the engine reads it. The stamp of the file as it
// was read in *read.
QString CheckBackupFileAt(const QString& backup, const QString& file, const QString& database, FileStamp* read)
{
    if (!QFileInfo(file).isFile())
        return QStringLiteral("The file ") + backup + QStringLiteral(" does not exist.");
    if (SameFile(file, database))
        return QStringLiteral("The file ") + backup + QStringLiteral(" is the database itself, not a backup of it.");
    const QString forbidden = os::ReadPermissionCause(backup, file, QStringLiteral("Please ask that user to let you read it, or restore it as that user."));
    if (!forbidden.isEmpty()) {
        Log(QStringLiteral("Restore refused ") + backup + QStringLiteral(": it cannot be read by this user"));
        return forbidden;
    }
    const FileStamp before = StampOf(file);
    if (read)
        *read = before;
    // Read first by the checker in a process of its own: a backup that crashes or hangs the engine
    // is refused by name, and the program goes on with its database as it was.
    DatabaseFileCheck check = CheckDatabaseFile(file, PageCheck::BySize, Reading::Chosen);
    if (!check.IsSound()) {
        Log(QStringLiteral("Restore refused ") + backup + QStringLiteral(": ") + check.detail);
        // Nothing is known to be wrong with a backup that could not be read for want of a folder;
        // one the engine fails on, or that was not read at all, is told as such.
        if (check.state == DatabaseFileState::NoPlaceToRead || check.state == DatabaseFileState::FailsEngine
            || check.state == DatabaseFileState::NotChecked) {
            if (file != backup)
                check.problem.replace(QStringLiteral("The file ") + file, QStringLiteral("The file ") + backup);
            return check.problem;
        }
        // A file cut short may only be unfinished, and one that holds text is no database at all:
        // the user is told which, not that a backup is damaged.
        const FileStamp after = StampOf(file);
        if (!(after == before))
            return BeingWritten(backup, before, after);
        if (HoldsText(file))
            return QStringLiteral("The file ") + backup + QStringLiteral(" is not a database of this program: it holds text.")
                   + NotABackupNote();
        QString problem = check.problem;
        if (file != backup)
            problem.replace(QStringLiteral("The file ") + file, QStringLiteral("The file ") + backup);
        return problem + NotABackupNote();
    }
    return QString();
}

// Copies the backup beside the database, into a part folder of this run's own, and checks the copy.
// The folder, or null after the user has been told why not. Should this run end before the copy
// takes the database's place, the next start removes the folder by its mark.
std::unique_ptr<os::OwnFolder> BringBackupBeside(const QString& backup, const QString& database)
{
    // Through a link, the file it leads to is read, with the log or journal that lies beside it.
    const QString file = os::FollowLinks(backup);
    if (file != backup)
        Log(QStringLiteral("Restore from ") + backup + QStringLiteral(", a link to ") + file);
    FileStamp read;
    const QString why = CheckBackupFileAt(backup, file, database, &read);
    if (!why.isEmpty()) {
        ReportFailure(why);
        return nullptr;
    }
    int rc = 0;
    std::unique_ptr<os::OwnFolder> own = MakePartFolder(QFileInfo(database).absolutePath(), &rc);
    // A backup with a log or a journal beside it (a copy of a database in use, or of one cut off in
    // a change) comes as the engine reads it: the log's changes in it, the cut-off change rolled
    // back, and nothing written beside the backup.
    if (own)
        rc = CopyDatabaseSynced(file, own->File());
    // A backup that changed while it was copied is unfinished, whatever the copy holds.
    const FileStamp after = StampOf(file);
    if (own && !(after == read)) {
        ReportFailure(BeingWritten(backup, read, after));
        return nullptr;
    }
    if (rc == EIO) {
        ReportFailure(QStringLiteral("The copy of ") + backup + QStringLiteral(" did not arrive whole."));
        return nullptr;
    }
    if (rc != 0) {
        ReportFailure(QStringLiteral("The file ") + backup + QStringLiteral(" could not be copied to ")
                      + QDir::toNativeSeparators(QFileInfo(database).absolutePath()) + QStringLiteral(". ")
                      + FileErrorText(rc, database));
        return nullptr;
    }
    // What arrived is checked, not what was sent.
    const DatabaseFileCheck arrived = CheckDatabaseFile(own->File(), PageCheck::Quick);
    if (!arrived.IsSound()) {
        Log(QStringLiteral("The copy ") + own->File() + QStringLiteral(": ") + arrived.problem + QStringLiteral(" ") + arrived.detail);
        ReportFailure(QStringLiteral("The copy of ") + backup + QStringLiteral(" did not arrive whole."));
        return nullptr;
    }
    // A copy in write-ahead-log mode gets the engine's index beside it while it is read; an empty
    // log goes with it. Neither may come along into the database's place.
    QFile::remove(own->File() + QStringLiteral("-shm"));
    if (QFileInfo(own->File() + QStringLiteral("-wal")).size() == 0)
        QFile::remove(own->File() + QStringLiteral("-wal"));
    return own;
}

// The lead of the sentence that refuses a restore over a database that cannot be written.
const QString kCannotReplace = QStringLiteral("a backup cannot take its place.");

// With the database closed: keeps it in the Backup folder as a backup of its own name
// (KeepReplacedDatabase), whole and synced before anything else happens, then renames the incoming
// copy into its place. The kept backup's path in *kept; the empty text, or why not (the database is
// then as it was).
QString SwapIn(const os::OwnFolder& incoming, const QString& database, QString* kept)
{
    // A database that became read-only since the restore began is not replaced either.
    const QString blocker = db::Database::WriteBlocker(database);
    if (!blocker.isEmpty())
        return ReadOnlyChangeText(database, blocker, kCannotReplace);
    if (QFileInfo::exists(database)) {
        int rc = 0;
        *kept = KeepReplacedDatabase(database, &rc);
        if (kept->isEmpty())
            return QStringLiteral("The database could not be kept in the folder ")
                   + QDir::toNativeSeparators(AppPath() + QStringLiteral("Backup")) + QStringLiteral(". ")
                   + FileErrorText(rc, AppPath() + QStringLiteral("Backup/x"));
    }
    // The engine's log or journal of the old database is in the kept backup now; it must not be
    // read into the file that takes the database's place. It waits in the part folder until the
    // rename, and comes back should the rename fail.
    QFile::remove(database + QStringLiteral("-shm"));
    QStringList moved;
    for (const QString& ending : {QStringLiteral("-journal"), QStringLiteral("-wal")}) {
        if (!QFileInfo::exists(database + ending))
            continue;
        if (RenameSynced(database + ending, incoming.File(QStringLiteral("old.mdb") + ending)) != 0) {
            for (const QString& back : moved)
                RenameSynced(incoming.File(QStringLiteral("old.mdb") + back), database + back);
            return QStringLiteral("The journal of the database ") + database + QStringLiteral(" cannot be moved.");
        }
        moved << ending;
    }
    const int rc = RenameSynced(incoming.File(), database);
    if (rc != 0) {
        for (const QString& back : moved)
            RenameSynced(incoming.File(QStringLiteral("old.mdb") + back), database + back);
        return QStringLiteral("The database ") + database + QStringLiteral(" could not be replaced. ") + FileErrorText(rc, database);
    }
    Log(QStringLiteral("Restored ") + database + (kept->isEmpty() ? QString() : QStringLiteral(", the replaced one kept as ") + *kept));
    return QString();
}

// Where the database the restore replaced is kept; nothing when there was none.
QString KeptNote(const QString& kept)
{
    if (kept.isEmpty())
        return QString();
    return kNewLine + kNewLine + QStringLiteral("The database it replaced is kept as a backup, which you can restore like any other:")
           + kNewLine + QDir::toNativeSeparators(kept);
}

} // namespace

QString BackupPathAt(const QDateTime& when)
{
    const QString name = AppPath() + QStringLiteral("Backup/") + kACA + QStringLiteral("-Bkp_")
                         + when.toString(QStringLiteral("yyyy-MM-dd--HHmm"));
    // The name proposed is one no file has: a second backup in the same minute, a minute the clock
    // shows twice (the autumn change) or a clock set back (a new year tried out ahead) gets the
    // next free name, as the restore's kept copies do. A link at a name takes it too.
    const auto taken = [](const QString& path) {
        const QFileInfo info(path);
        return info.exists() || info.isSymLink();
    };
    QString path = name + QStringLiteral(".bkp");
    for (int n = 2; taken(path); ++n)
        path = name + QStringLiteral("-%1.bkp").arg(n);
    return path;
}

bool RestoreAllowed(const QString& database)
{
    if (gDatabase().IsOpen())
        return gDatabase().CanChange(kCannotReplace);
    const QString blocker = db::Database::WriteBlocker(os::FollowLinks(database));
    if (blocker.isEmpty())
        return true;
    Log(QStringLiteral("Restore refused: ") + database + QStringLiteral(" cannot be written: ") + blocker);
    ui::MsgBox(ReadOnlyChangeText(database, blocker, kCannotReplace), ui::vbExclamation, QString::fromLatin1(kProductTitle));
    return false;
}

QString CheckBackupFile(const QString& backup, const QString& database)
{
    return CheckBackupFileAt(backup, os::FollowLinks(backup), database, nullptr);
}

void RestoreDatabase()
{
    // Like every change, refused before anything is chosen when the database cannot be written.
    if (!RestoreAllowed(gDatabase().GetDBName()))
        return;
    const QString backup = ChooseBackupFile();
    if (backup.isEmpty())
        return;
    // Through a link, the file it leads to is replaced; the link stays.
    const QString database = os::FollowLinks(gDatabase().GetDBName());
    const std::unique_ptr<os::OwnFolder> incoming = BringBackupBeside(backup, database);
    if (!incoming)
        return;
    frmMain* m = frmMainForm();
    m->mnuClose_Click();
    QString kept;
    const QString why = SwapIn(*incoming, database, &kept);
    if (!why.isEmpty()) {
        ReportFailure(why);
        ReopenDatabase(database);
        return;
    }
    ui::MsgBox(QStringLiteral("The database has been restored ") + kNewLine + QStringLiteral("and the program will now close.")
                   + KeptNote(kept),
               ui::vbInformation, QStringLiteral("Database restored"));
    gBackupDone = -1;
    m->mnuExit_Click();
}

bool RestoreDatabaseAtStart(const QString& databaseName)
{
    const QString database = os::FollowLinks(databaseName);
    if (!RestoreAllowed(databaseName))
        return false;
    const QString backup = ChooseBackupFile();
    if (backup.isEmpty())
        return false;
    const std::unique_ptr<os::OwnFolder> incoming = BringBackupBeside(backup, database);
    if (!incoming)
        return false;
    QString kept;
    const QString why = SwapIn(*incoming, database, &kept);
    if (!why.isEmpty()) {
        ReportFailure(why);
        return false;
    }
    ui::MsgBox(QStringLiteral("The database has been restored from:") + kNewLine + backup + KeptNote(kept),
               ui::vbInformation, QStringLiteral("Database restored"));
    return true;
}
