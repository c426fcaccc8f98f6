#include "shell/FileCare.h"
#include "shell/RestoreDatabase.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "data/DBObj.h"
#include "data/Services.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Events.h"
#include <QDateTime>
#include <QFile>

QString DefaultBackupPath()
{
    return BackupPathAt(QDateTime::currentDateTime());
}

void BackupDatabase()
{
    gBackupDone = 0;
    ui::FileDialogOptions o;
    o.title = QStringLiteral("Back up ") + QStringLiteral("ACA") + QStringLiteral(" Database");
    o.defaultExt = QStringLiteral("bkp");
    o.fileName = DefaultBackupPath();
    o.initialDir = AppPath() + QStringLiteral("Backup/");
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
    // Copied beside the target first, so an older backup of that name is replaced only by a whole copy.
    const QString partial = target + QStringLiteral(".part");
    QFile::remove(partial);
    if (!QFile::copy(source, partial) || (QFile::exists(target) && !QFile::remove(target)) || !QFile::rename(partial, target)) {
        QFile::remove(partial);
        ui::MsgBox(QStringLiteral("The database could not be saved as: ") + QStringLiteral("\r\n") + target,
                   ui::vbCritical, QString::fromLatin1(kAppTitle));
        OpenProgramDatabase(source);
        m->SetCaption(QString::fromLatin1(kProductTitle));
        return;
    }
    gBackupDone = -1;
    ui::MsgBox(QStringLiteral("ACA") + QStringLiteral(" database has been saved as: ") + QStringLiteral("\r\n") + target
                   + QStringLiteral("\r\n") + QStringLiteral("ACA") + QStringLiteral(" program is now closed. "),
               ui::vbOKOnly, QString::fromLatin1(kAppTitle));
    m->mnuExit_Click();
}

bool RepairDatabaseFile(const QString& path)
{
    try {
        auto d = db::Database::Open(path, QString::fromLatin1(kDatabasePassword));
        d->Execute(QStringLiteral("REINDEX;"));
        const bool ok = d->IntegrityCheck();
        d->Close();
        return ok;
    } catch (...) {
        return false;
    }
}
