/*
 * Runs the backup and restore dialog and clears the other windows out of its way. Loading the form
 * centres it and closes the working windows, and its buttons then hand the real work to
 * BackupDatabase and RestoreDatabase, adding only a permission check, a question and the closing
 * of the dialog. List1 serves as shared storage: ListBackupFiles puts file names in it and
 * RemindBackup judges their dates, so the listing has to come first. CloseDatabaseFile goes
 * further than the closing at load, taking down the database and resetting the main window too.
 */
#include "shell/frmArchive.h"
#include "employees/frmDataList.h"
#include "shell/FileCare.h"
#include "shell/Globals.h"
#include "shell/RestoreDatabase.h"
#include "shell/frmMain.h"
#include "shell/modUtilityEntries.h"
#include "data/DBObj.h"
#include "data/Services.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <cmath>

frmArchive* frmArchiveForm() { return ui::Forms::Get<frmArchive>(); }

namespace {
const QString kACA = QStringLiteral("ACA");

// A window that fails to close is passed over, and the failure written to the error log.
void UnloadLogged(ui::Form* f)
{
    try {
        f->Unload();
    } catch (const std::exception& e) {
        try {
            WriteErrorLog(false, QStringLiteral("Closing ") + f->Name() + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        } catch (const std::exception&) {
            // a log that cannot be written does not keep the other windows open
        }
    }
}

void UnloadDataList()
{
    if (frmDataList* list = ui::Forms::Find<frmDataList>())
        UnloadLogged(list);
}
} // namespace

frmArchive::frmArchive() : ui::Form(QStringLiteral("frmArchive"))
{
    SetCaption(QStringLiteral("Backup/Restore ") + kACA + QStringLiteral(" DB"));
    SetBorderStyle(ui::vbFixedDialog);
    SetClientSize(5880, 900);
    cmdHelp = new ui::CommandButton(this, QStringLiteral("cmdHelp"), QStringLiteral("Help"));
    cmdHelp->Move(240, 240, 1215, 420);
    cmdBackup = new ui::CommandButton(this, QStringLiteral("cmdBackup"), QStringLiteral("Back up"));
    cmdBackup->Move(1620, 240, 1215, 420);
    cmdRestore = new ui::CommandButton(this, QStringLiteral("cmdRestore"), QStringLiteral("Restore"));
    cmdRestore->Move(3000, 240, 1215, 420);
    cmdClose = new ui::CommandButton(this, QStringLiteral("cmdClose"), QStringLiteral("Close"));
    cmdClose->Move(4380, 240, 1215, 420);
    List1 = new ui::ListBox(this, QStringLiteral("List1"));
    // The client area is 900 high and the list starts at 1200, so it lies wholly below the visible
    // part and serves only to hold names.
    List1->Move(240, 1200, 5400, 1000);
    OnLoad = [this] { Form_Load(); };
    cmdHelp->OnClick = [] { ShowHelpTopic(QStringLiteral("Backup_Restore.htm")); };
    cmdBackup->OnClick = [this] { cmdBackup_Click(); };
    cmdRestore->OnClick = [this] { cmdRestore_Click(); };
    cmdClose->OnClick = [this] { Unload(); };
}

void frmArchive::Form_Load()
{
    if (ui::Form* main = ui::Forms::Main()) {
        // 5000 units of the main window's height are left out before centring. With a main height
        // of 11000 and a form height of 1300 the top is (11000 - 5000 - 1300) / 2 = 2350; with a
        // main height of 6000 it would be -150, which the Move below raises to 0.
        const long top = std::lround((main->Height() - 5000.0 - Height()) / 2.0);
        const long left = std::lround((main->Width() - Width()) / 2.0);
        Move(static_cast<int>(std::max(0L, left)), static_cast<int>(std::max(0L, top)));
    }
    SetCaption(QStringLiteral("Backup/Restore ") + kACA + QStringLiteral(" DB"));
    CloseOtherForms();
}

void frmArchive::CloseOtherForms()
{
    static const QStringList keep = {QStringLiteral("frmArchive"), QStringLiteral("frmBackground"),
                                     QStringLiteral("frmTutorial"), QStringLiteral("frmQuickHelp"),
                                     QStringLiteral("frmMain")};
    for (ui::Form* f : ui::Forms::All()) {
        // The main window is also matched by pointer, so it stays open whatever its name is.
        if (keep.contains(f->Name()) || f == ui::Forms::Main())
            continue;
        UnloadLogged(f);
    }
    // The data list is also looked up by type, so it is closed even if the loop did not meet it.
    UnloadDataList();
}

void frmArchive::cmdBackup_Click()
{
    BackupDatabase();
    // After a passed file dialog the close of every window has already taken this one.
    if (!IsUnloaded())
        Unload();
}

void frmArchive::cmdRestore_Click()
{
    // A database that cannot be written is not replaced: said before the question.
    if (!RestoreAllowed(gDatabase().GetDBName()))
        return;
    const int answer = ui::MsgBox(QStringLiteral("Restoring the database will reload the database you select from ")
                                      + QStringLiteral("\r\n") + QStringLiteral("previously saved backed up database files."),
                                  // Enter does not replace the database: Cancel is the default.
                                  ui::vbOKCancel + ui::vbCritical + ui::vbDefaultButton2,
                                  QStringLiteral("Restoring ") + kACA + QStringLiteral(" Database"));
    if (answer == ui::vbCancel)
        return;
    // Reached only after OK. Unlike the backup handler, this one does not unload the dialog
    // itself.
    RestoreDatabase();
}

// Names are appended to whatever List1 already holds; the list is not cleared here.
void frmArchive::ListBackupFiles(const QString& folder, const QString& pattern)
{
    QString dir = folder;
    if (!dir.endsWith(QLatin1Char('/')) && !dir.endsWith(QLatin1Char('\\')))
        dir += QLatin1Char('/');
    QString p = pattern.trimmed();
    if (p.isEmpty())
        p = QStringLiteral("*.*");
    else if (!p.startsWith(QStringLiteral("*.")))
        p = QStringLiteral("*.") + p;
    // "*.*" means every file, with or without an extension.
    const QStringList filters = p == QLatin1String("*.*") ? QStringList{QStringLiteral("*")} : QStringList{p};
    // Subfolders are left out and names sort without regard to case. A folder that does not exist
    // gives an empty list, so nothing is added.
    const QStringList names = QDir(dir).entryList(filters, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& n : names)
        List1->AddItem(AppPath() + QStringLiteral("Backup/") + n);
}

void frmArchive::RemindBackup()
{
    bool remind = List1->ListCount() == 0;
    if (!remind) {
        // Starts invalid, so the first valid date is taken as the newest. A listed file that no
        // longer exists has no valid date and is passed over.
        QDate newest;
        for (int i = 0; i < List1->ListCount(); ++i) {
            const QDate d = QFileInfo(List1->List(i)).lastModified().date();
            if (d.isValid() && (!newest.isValid() || d > newest))
                newest = d;
        }
        // Whole calendar days count, not hours: a backup from 23:50 yesterday gives 1 and reminds,
        // one from this morning gives 0 and does not. If no file had a valid date, the reminder
        // appears as well.
        remind = !newest.isValid() || newest.daysTo(QDate::currentDate()) >= 1;
    }
    if (remind)
        ui::MsgBox(QStringLiteral("Would you like to back up your data files now?"), ui::vbOKOnly,
                   QString::fromLatin1(kAppTitle));
}

void frmArchive::CloseDatabaseFile()
{
    // No list of exceptions here: the background, tutorial and quick help windows close too. The
    // windows go before the database, so that none is left open on a closed one.
    for (ui::Form* f : ui::Forms::All()) {
        if (f == this || f == ui::Forms::Main())
            continue;
        UnloadLogged(f);
    }
    UnloadDataList();
    gDatabase().CloseDB();
    // Cleared along with the close, so the global pointer does not outlast the database it
    // belonged to.
    gDaoDatabase = nullptr;
    SetDatabaseUiState(-2);
    if (frmMain* m = ui::Forms::Find<frmMain>()) {
        m->txtCompIndex->SetText(QStringLiteral("-1"));
        m->SetCaption(QString::fromLatin1(kProductTitle));
    }
}
