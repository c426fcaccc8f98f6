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
#include <QFile>
#include <QFileInfo>
#include <cerrno>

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

QString ChooseBackupFile()
{
    ui::FileDialogOptions o;
    o.title = RestoreTitle();
    o.defaultExt = QStringLiteral("bkp");
    o.initialDir = AppPath() + QStringLiteral("Backup/");
    o.filter = kACA + QStringLiteral(" DB Backup (*.bkp) |*.bkp| All Files (*.*) |*.*");
    o.filterIndex = 1;
    o.pathMustExist = true;
    return ui::dialogs().GetOpenFileName(o);
}

// Removes the part copy of a restore that did not arrive, with the engine's files beside it.
void RemovePart(const QString& part)
{
    for (const QString& ending : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(part + ending);
}

// Copies the backup beside the database and checks the copy. The copy's path, or the empty text
// after the user has been told why not. The copy is written as a part, which the next start
// removes should this run end meanwhile; it takes its name w2015.mdb.restore only once it is
// whole and checked.
QString BringBackupBeside(const QString& backup, const QString& database)
{
    const QString why = CheckBackupFile(backup, database);
    if (!why.isEmpty()) {
        ReportFailure(why);
        return QString();
    }
    const QString incoming = IncomingRestorePath();
    if (QFileInfo::exists(incoming) && SetAside(incoming).isEmpty()) {
        ReportFailure(QStringLiteral("The file ") + incoming + QStringLiteral(" is in the way and cannot be moved."));
        return QString();
    }
    const QString part = incoming + QStringLiteral(".part");
    // A backup with a log or a journal beside it (a copy of a database in use, or of one cut off in
    // a change) comes as the engine reads it: the log's changes in it, the cut-off change rolled back.
    int rc = CopyDatabaseSynced(backup, part);
    if (rc == EIO) {
        ReportFailure(QStringLiteral("The copy of ") + backup + QStringLiteral(" did not arrive whole."));
        return QString();
    }
    if (rc != 0) {
        ReportFailure(QStringLiteral("The file ") + backup + QStringLiteral(" could not be copied to ") + incoming
                      + QStringLiteral(". ") + FileErrorText(rc, incoming));
        return QString();
    }
    // What arrived is checked, not what was sent. A copy in write-ahead-log mode gets the engine's
    // index beside it while it is read, which goes with the part.
    const DatabaseFileCheck arrived = CheckDatabaseFile(part, PageCheck::Quick);
    QFile::remove(part + QStringLiteral("-shm"));
    if (QFileInfo(part + QStringLiteral("-wal")).size() == 0)
        QFile::remove(part + QStringLiteral("-wal"));
    if (!arrived.IsSound()) {
        Log(QStringLiteral("The copy ") + part + QStringLiteral(": ") + arrived.problem + QStringLiteral(" ") + arrived.detail);
        RemovePart(part);
        ReportFailure(QStringLiteral("The copy of ") + backup + QStringLiteral(" did not arrive whole."));
        return QString();
    }
    rc = RenameSynced(part, incoming);
    if (rc != 0) {
        RemovePart(part);
        ReportFailure(QStringLiteral("The file ") + backup + QStringLiteral(" could not be copied to ") + incoming
                      + QStringLiteral(". ") + FileErrorText(rc, incoming));
        return QString();
    }
    return incoming;
}

// The lead of the sentence that refuses a restore over a database that cannot be written.
const QString kCannotReplace = QStringLiteral("a backup cannot take its place.");

// With the database closed: keeps it as w2015.mdb.before-restore and renames the incoming copy
// into its place. The empty text, or why not (the database is then as it was).
QString SwapIn(const QString& incoming, const QString& database)
{
    // A database that became read-only since the restore began is not replaced either.
    const QString blocker = db::Database::WriteBlocker(database);
    if (!blocker.isEmpty()) {
        QFile::remove(incoming);
        return ReadOnlyChangeText(database, blocker, kCannotReplace);
    }
    const QString kept = KeptBeforeRestorePath();
    if (QFileInfo::exists(kept) && SetAside(kept).isEmpty()) {
        QFile::remove(incoming);
        return QStringLiteral("The file ") + kept + QStringLiteral(" is in the way and cannot be moved.");
    }
    if (QFileInfo::exists(database)) {
        const int rc = CopyFileSynced(database, kept);
        if (rc != 0) {
            QFile::remove(incoming);
            return QStringLiteral("The database could not be kept as ") + kept + QStringLiteral(". ") + FileErrorText(rc, kept);
        }
    }
    // The engine's journal of the old database goes with the kept copy, never into the new one.
    if (!MoveJournals(database, kept)) {
        QFile::remove(incoming);
        return QStringLiteral("The journal of the database ") + database + QStringLiteral(" cannot be moved.");
    }
    const int rc = RenameSynced(incoming, database);
    if (rc != 0) {
        QFile::remove(incoming);
        // The database stays; so does its journal.
        for (const QString& ending : {QStringLiteral("-journal"), QStringLiteral("-wal")})
            if (QFileInfo::exists(kept + ending))
                RenameSynced(kept + ending, database + ending);
        return QStringLiteral("The database ") + database + QStringLiteral(" could not be replaced. ") + FileErrorText(rc, database);
    }
    Log(QStringLiteral("Restored ") + database + QStringLiteral(", the replaced one kept as ") + kept);
    return QString();
}

QString KeptNote()
{
    return QStringLiteral("The database it replaced is kept until the program next starts as:") + kNewLine
           + KeptBeforeRestorePath();
}

} // namespace

QString BackupPathAt(const QDateTime& when)
{
    const QString name = AppPath() + QStringLiteral("Backup/") + kACA + QStringLiteral("-Bkp_")
                         + when.toString(QStringLiteral("yyyy-MM-dd--HHmm"));
    // The clock shows the same minute twice where it goes back (the autumn change): a backup made
    // in another minute than `when` that has its name keeps it, and the next free name is
    // proposed. A backup of the same minute has the name of this one, which may replace it.
    const auto sameMinute = [&when](const QString& path) {
        return QFileInfo(path).lastModified().toSecsSinceEpoch() / 60 == when.toSecsSinceEpoch() / 60;
    };
    QString path = name + QStringLiteral(".bkp");
    for (int n = 2; QFileInfo::exists(path) && !sameMinute(path); ++n)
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
    if (!QFileInfo(backup).isFile())
        return QStringLiteral("The file ") + backup + QStringLiteral(" does not exist.");
    if (SameFile(backup, database))
        return QStringLiteral("The file ") + backup + QStringLiteral(" is the database itself, not a backup of it.");
    const DatabaseFileCheck check = CheckDatabaseFile(backup, PageCheck::BySize);
    if (!check.IsSound()) {
        Log(QStringLiteral("Restore refused ") + backup + QStringLiteral(": ") + check.detail);
        // Nothing is known to be wrong with a backup that could not be read for want of a folder.
        if (check.state == DatabaseFileState::NoPlaceToRead)
            return check.problem;
        return check.problem + kNewLine + QStringLiteral("It is not a backup that can take the database's place.");
    }
    return QString();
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
    const QString incoming = BringBackupBeside(backup, database);
    if (incoming.isEmpty())
        return;
    frmMain* m = frmMainForm();
    m->mnuClose_Click();
    const QString why = SwapIn(incoming, database);
    if (!why.isEmpty()) {
        ReportFailure(why);
        ReopenDatabase(database);
        return;
    }
    ui::MsgBox(QStringLiteral("The database has been restored ") + kNewLine + QStringLiteral("and the program will now close.")
                   + kNewLine + kNewLine + KeptNote(),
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
    const QString incoming = BringBackupBeside(backup, database);
    if (incoming.isEmpty())
        return false;
    const QString why = SwapIn(incoming, database);
    if (!why.isEmpty()) {
        ReportFailure(why);
        return false;
    }
    ui::MsgBox(QStringLiteral("The database has been restored from:") + kNewLine + backup + kNewLine + kNewLine + KeptNote(),
               ui::vbInformation, QStringLiteral("Database restored"));
    return true;
}
