#include "shell/RestoreDatabase.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "data/DBObj.h"
#include "data/Services.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Events.h"
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

const QString kACA = QStringLiteral("ACA");
const QString kNewLine = QStringLiteral("\r\n");

QString RestoreTitle() { return QStringLiteral("Restore ") + kACA + QStringLiteral(" Database"); }

void ReportFailure(const QString& text)
{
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
    try {
        auto d = db::Database::Open(backup, QString::fromLatin1(kDatabasePassword));
        // An empty file opens as an empty database; a backup holds the program's tables.
        const bool hasTables = d->Scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'")).toLongLong() > 0;
        d->Close();
        if (!hasTables)
            throw 0;
    } catch (...) {
        return QStringLiteral("The file ") + backup + QStringLiteral(" is not a ") + kACA
               + QStringLiteral(" database backup.");
    }
    return QString();
}

void RestoreDatabase()
{
    ui::FileDialogOptions o;
    o.title = RestoreTitle();
    o.defaultExt = QStringLiteral("bkp");
    o.initialDir = AppPath() + QStringLiteral("Backup/");
    o.filter = kACA + QStringLiteral(" DB Backup (*.bkp) |*.bkp| All Files (*.*) |*.*");
    o.filterIndex = 1;
    o.pathMustExist = true;
    const QString backup = ui::dialogs().GetOpenFileName(o);
    if (backup.isEmpty())
        return;
    const QString database = gDatabase().GetDBName();

    const QString why = CheckBackupFile(backup, database);
    if (!why.isEmpty()) {
        ReportFailure(why);
        return;
    }
    // The backup is copied beside the database first: the backup itself stays where it is, and
    // the rename below stays on one file system, so it replaces the database in one step.
    const QString incoming = database + QStringLiteral(".restore");
    QFile::remove(incoming);
    if (!QFile::copy(backup, incoming)) {
        QFile::remove(incoming);
        ReportFailure(QStringLiteral("The file ") + backup + QStringLiteral(" could not be copied to ") + incoming
                      + QStringLiteral("."));
        return;
    }
    frmMain* m = frmMainForm();
    m->mnuClose_Click();
    if (std::rename(QFile::encodeName(incoming).constData(), QFile::encodeName(database).constData()) != 0) {
        QFile::remove(incoming);
        ReportFailure(QStringLiteral("The database ") + database + QStringLiteral(" could not be replaced."));
        ReopenDatabase(database);
        return;
    }
    ui::MsgBox(QStringLiteral("The database has been restored ") + kNewLine + QStringLiteral("and the program will now close."),
               ui::vbInformation, QStringLiteral("Database restored"));
    gBackupDone = -1;
    m->mnuExit_Click();
}
