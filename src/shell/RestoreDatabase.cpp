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

// Copies the backup beside the database and checks the copy. The copy's path, or the empty text
// after the user has been told why not.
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
    // A backup with a log or a journal beside it (a copy of a database in use, or of one cut off in
    // a change) comes as the engine reads it: the log's changes in it, the cut-off change rolled back.
    const int rc = CopyDatabaseSynced(backup, incoming);
    if (rc == EIO) {
        MoveJournals(incoming, QString());
        QFile::remove(incoming);
        ReportFailure(QStringLiteral("The copy of ") + backup + QStringLiteral(" did not arrive whole."));
        return QString();
    }
    if (rc != 0) {
        QFile::remove(incoming);
        ReportFailure(QStringLiteral("The file ") + backup + QStringLiteral(" could not be copied to ") + incoming
                      + QStringLiteral(". ") + FileErrorText(rc, incoming));
        return QString();
    }
    // What arrived is checked, not what was sent.
    const DatabaseFileCheck arrived = CheckDatabaseFile(incoming, PageCheck::Quick);
    // A copy in write-ahead-log mode got the engine's index beside it while it was read.
    MoveJournals(incoming, QString());
    if (!arrived.IsSound()) {
        QFile::remove(incoming);
        ReportFailure(QStringLiteral("The copy of ") + backup + QStringLiteral(" did not arrive whole."));
        return QString();
    }
    return incoming;
}

// With the database closed: keeps it as w2015.mdb.before-restore and renames the incoming copy
// into its place. The empty text, or why not (the database is then as it was).
QString SwapIn(const QString& incoming, const QString& database)
{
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
    return AppPath() + QStringLiteral("Backup/") + kACA + QStringLiteral("-Bkp_")
           + when.toString(QStringLiteral("yyyy-MM-dd--HHmm")) + QStringLiteral(".bkp");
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
        return check.problem + kNewLine + QStringLiteral("It is not a backup that can take the database's place.");
    }
    return QString();
}

void RestoreDatabase()
{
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
