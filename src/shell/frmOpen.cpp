/*
 * Lets the user browse to a database file and then opens or repairs it, as gOpenDialogMode says.
 * Two fields drive the browsing: a new folder goes through ChangeFolder, a new file type through
 * cboFileType_Click, and both end in FillFiles, which lists what folder_ and pattern_ select. OK
 * joins the shown folder and the name in the text box into gDatabasePath, runs the work of the
 * mode and closes the dialog through the Cancel handler. In both modes RefusedApart has the file
 * read in another process before this one opens or repairs it.
 */
#include "shell/frmOpen.h"
#include "shell/FileCare.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "data/DBObj.h"
#include "data/DatabaseFile.h"
#include "data/Services.h"
#include "data/TextRoutines.h"
#include "platform/os/Files.h"
#include "platform/os/Settings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

// Must be set before the dialog loads and left alone while it is shown, because Form_Load reads it
// for the file types and cmdOK_Click reads it again for the action. At 0 no file types are listed,
// and OK merely closes the dialog.
short gOpenDialogMode = 0;

namespace {

const QString kAsThatUser = QStringLiteral("Please ask that user to let you read it, or open it as that user.");

// A chosen file is read by the checker in a process of its own before the engine here touches it:
// a file that crashes or hangs the engine is refused by name, and whatever was open stays open.
bool RefusedApart(const QString& path)
{
    // False means only "not refused here": a missing file or one without read permission also
    // gives false, so callers have to handle those cases themselves.
    if (!QFileInfo(path).isFile() || !os::ReadPermissionCause(path, os::FollowLinks(path), kAsThatUser).isEmpty())
        return false;   // told below by its cause
    QString detail;
    const QString problem = ReadChosenFileApart(path, QString::fromLatin1(kDatabasePassword), &detail);
    if (problem.isEmpty())
        return false;
    // The technical detail goes to the log and the readable problem to the user. After true the
    // caller just returns, since the message has already been shown.
    WriteErrorLog(false, QStringLiteral("Open ") + path + QStringLiteral(" refused: ") + detail);
    ui::MsgBox(problem, ui::vbCritical, QString::fromLatin1(kProductTitle));
    return true;
}

} // namespace

frmOpen* frmOpenForm() { return ui::Forms::Get<frmOpen>(); }

frmOpen::frmOpen() : ui::Form(QStringLiteral("frmOpen"))
{
    SetBorderStyle(ui::vbFixedDialog);
    SetClientSize(6300, 4500);
    lblFileName = new ui::Label(this, QStringLiteral("lblFileName"), QStringLiteral("File Name:"));
    lblFileName->Move(120, 120, 2800, 255);
    txtFileName = new ui::TextBox(this, QStringLiteral("txtFileName"));
    txtFileName->Move(120, 390, 2800, 315);
    filFiles = new ui::ListBox(this, QStringLiteral("filFiles"));
    filFiles->Move(120, 780, 2800, 2500);
    lblDirectories = new ui::Label(this, QStringLiteral("lblDirectories"), QStringLiteral("Directories:"));
    lblDirectories->Move(3120, 120, 3000, 255);
    lblDirName = new ui::Label(this, QStringLiteral("lblDirName"));
    lblDirName->Move(3120, 390, 3000, 315);
    dirDirectory = new ui::ListBox(this, QStringLiteral("dirDirectory"));
    dirDirectory->Move(3120, 780, 3000, 2500);
    cboFileType = new ui::ComboBox(this, QStringLiteral("cboFileType"), ui::vbComboDropdownList);
    cboFileType->Move(120, 3480, 2800, 315);
    drvDrive = new ui::ComboBox(this, QStringLiteral("drvDrive"), ui::vbComboDropdownList);
    drvDrive->Move(3120, 3480, 3000, 315);
    cmdOK = new ui::CommandButton(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    cmdOK->Move(3120, 3960, 1400, 375);
    cmdCancel = new ui::CommandButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    cmdCancel->Move(4720, 3960, 1400, 375);

    OnLoad = [this] { Form_Load(); };
    cboFileType->OnClick = [this] { cboFileType_Click(); };
    drvDrive->OnClick = [this] { drvDrive_Click(); };
    dirDirectory->OnDblClick = [this] { dirDirectory_DblClick(); };
    filFiles->OnClick = [this] { filFiles_Click(); };
    // cmdOK_Click takes the name from txtFileName, not from the list, so a double click counts on
    // filFiles_Click having copied the same row there.
    filFiles->OnDblClick = [this] { cmdOK_Click(); };
    cmdOK->OnClick = [this] { cmdOK_Click(); };
    cmdCancel->OnClick = [this] { cmdCancel_Click(); };
}

void frmOpen::Form_Load()
{
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        // Screen pixels become twips at 15 to the pixel, so a height of 1080 pixels counts as
        // 16200.
        const int sw = s->geometry().width() * 15, sh = s->geometry().height() * 15;
        // The factor 1.25 puts the window an eighth of its height above the centre: with a height
        // of 4800 on a screen of 16200 the top is (16200 - 6000) / 2 = 5100, where true centring
        // gives 5700.
        Move(static_cast<int>(std::lround((sw - Width()) / 2.0)), static_cast<int>(std::lround((sh - 1.25 * Height()) / 2.0)));
    }
    const QString product = QString::fromLatin1(kProductTitle);
    SetCaption(QStringLiteral("Open ") + product + QStringLiteral(" Database"));
    for (const QFileInfo& d : QDir::drives())
        drvDrive->AddItem(d.absoluteFilePath());
    ChangeFolder(AppPath());
    if (gOpenDialogMode == 1) {
        SetCaption(QStringLiteral("Open ") + product);
        cboFileType->AddItem(QStringLiteral("All files (*.*)"));
        cboFileType->AddItem(QStringLiteral("Access files (*.MDB)"));
        cboFileType->SetListIndex(1);
        cboFileType_Click();
    } else if (gOpenDialogMode == 2) {
        SetCaption(QStringLiteral("Open Corrupted ") + QStringLiteral("ACA"));
        cboFileType->AddItem(QStringLiteral("Access files (*.MDB)"));
        cboFileType->SetListIndex(0);
        cboFileType_Click();
    }
}

void frmOpen::cboFileType_Click()
{
    if (cboFileType->ListIndex() < 0)
        return;
    // The first call moves past the opening bracket and its result is dropped; the second, given
    // an empty string, goes on in the same text up to the closing bracket. "Access files (*.MDB)"
    // thus yields "*.MDB". The two calls must stay together and in this order.
    NextToken(cboFileType->List(cboFileType->ListIndex()), QStringLiteral("("));
    const QString pattern = NextToken(QString(), QStringLiteral(")"));
    // An unchanged pattern skips the refill, so a repeated call for the same type costs no second
    // folder read.
    if (pattern_ == pattern)
        return;
    pattern_ = pattern;
    FillFiles();
}

// A folder that does not exist is turned down before anything changes, so the old folder and its
// lists stay valid for the caller.
bool frmOpen::ChangeFolder(const QString& folder)
{
    QDir d(folder);
    if (!d.exists())
        return false;
    // absolutePath also resolves "..": a double click on it in /data/tax passes /data/tax/.. and
    // the folder becomes /data.
    folder_ = d.absolutePath();
    lblDirName->SetCaption(folder_);
    dirDirectory->Clear();
    // A root has no parent, so it gets no ".." entry.
    if (!d.isRoot())
        dirDirectory->AddItem(QStringLiteral(".."));
    for (const QString& sub : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        dirDirectory->AddItem(sub);
    FillFiles();
    return true;
}

void frmOpen::FillFiles()
{
    filFiles->Clear();
    if (folder_.isEmpty())
        return;
    // The patterns match without regard to letter case, as the file list always did.
    const QStringList filters = pattern_ == QLatin1String("*.*") ? QStringList{QStringLiteral("*")} : QStringList{pattern_};
    // As a wildcard "*.*" needs a dot in the name and would miss a file called README, hence the
    // plain "*" for all files.
    for (const QString& f : QDir(folder_).entryList(filters, QDir::Files, QDir::Name | QDir::IgnoreCase))
        filFiles->AddItem(f);
}

void frmOpen::drvDrive_Click()
{
    const QString drive = drvDrive->Text();
    if (!ChangeFolder(drive)) {
        ui::MsgBox(QStringLiteral("Drive error!"), ui::vbExclamation, QStringLiteral("Error"));
        // The failed change left folder_ as it was, so the drive box is set back to the root with
        // which that folder begins.
        for (int i = 0; i < drvDrive->ListCount(); ++i)
            if (folder_.startsWith(drvDrive->List(i)))
                drvDrive->SetListIndex(i);
    }
}

void frmOpen::dirDirectory_DblClick()
{
    const int i = dirDirectory->ListIndex();
    if (i < 0)
        return;
    ChangeFolder(QDir(folder_).absoluteFilePath(dirDirectory->List(i)));
}

void frmOpen::filFiles_Click()
{
    const int i = filFiles->ListIndex();
    if (i >= 0)
        txtFileName->SetText(filFiles->List(i));
}

void frmOpen::cmdOK_Click()
{
    if (txtFileName->Text().isEmpty()) {
        ui::MsgBox(QStringLiteral("No file is selected!"), ui::vbExclamation, QStringLiteral("Error"));
        return;
    }
    QString folder = lblDirName->Caption();
    // A root such as C:/ already ends in a slash while C:/data does not; the check keeps the
    // joined path from having two or none.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    gDatabasePath = folder + txtFileName->Text();
    // Both methods take the path by reference to the global itself, so gDatabasePath must not be
    // cleared until they have returned.
    if (gOpenDialogMode == 1)
        OpenChosenDatabase(gDatabasePath);
    else if (gOpenDialogMode == 2)
        RepairChosenDatabase(gDatabasePath);
    // Reached after a refusal or a failure too; only an empty file name keeps the dialog open for
    // another try.
    cmdCancel_Click();
}

void frmOpen::cmdCancel_Click()
{
    gDatabasePath.clear();
    Unload();
}

void frmOpen::OpenChosenDatabase(const QString& path)
{
    // Comes before DatabaseName, so a refused file does not replace the name of the database in
    // use.
    if (RefusedApart(path))
        return;
    gDatabase().DatabaseName(path);
    // After a failed open the permission cause is looked for first, because the contents of a file
    // that cannot be read cannot be judged; only then does the quick check supply the message.
    if (gDatabase().OpenDB())
        SetDatabaseUiState(-1);
    else if (const QString unreadable = os::ReadPermissionCause(path, os::FollowLinks(path), kAsThatUser); !unreadable.isEmpty())
        ui::MsgBox(unreadable, ui::vbCritical, QString::fromLatin1(kProductTitle));
    else if (QFileInfo(path).isFile())
        // The user learns what is wrong with the file rather than nothing at all.
        ui::MsgBox(CheckDatabaseFile(path, PageCheck::Quick).problem, ui::vbCritical, QString::fromLatin1(kProductTitle));
    gAppHelpFile = AppPath() + QString::fromLatin1(kHelpFile);
    os::SaveSetting(QString::fromLatin1(kAppTitle), QString::fromLatin1(kAppTitle), QStringLiteral("Last Opened"), path);
}

void frmOpen::RepairChosenDatabase(const QString& path)
{
    // Nothing is opened afterwards, whether the repair worked or not.
    const QString product = QString::fromLatin1(kProductTitle);
    // A file this user may not read is not known to be damaged, and no repair can reach it.
    if (const QString unreadable = os::ReadPermissionCause(path, os::FollowLinks(path), kAsThatUser); !unreadable.isEmpty()) {
        ui::MsgBox(unreadable, ui::vbExclamation, product);
        return;
    }
    // RefusedApart lets an unreadable file through, so the permission test above has to come first
    // or such a file would go on to the repair.
    if (RefusedApart(path))
        return;
    if (!RepairDatabaseFile(path)) {
        ui::MsgBox(QStringLiteral("The database ") + path + QStringLiteral(" could not be repaired."), ui::vbExclamation, product);
        return;
    }
    ui::MsgBox(product + QStringLiteral(" database is repaired.") + QStringLiteral("\r\n") + QStringLiteral("Please re-open the ")
                   + product + QStringLiteral(" program."),
               ui::vbExclamation, QString::fromLatin1(kAppTitle));
}
