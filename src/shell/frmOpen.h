// The open-or-repair dialog for a database file other than the program's: a drive list, a folder
// list, a file list with its type filter and the chosen name. Mode 1 opens the chosen file as the
// program's database, mode 2 repairs it.
#pragma once
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/TextBox.h"

// 1 opens a database, 2 repairs one; set before frmOpen is shown.
extern short gOpenDialogMode;

class frmOpen : public ui::Form {
public:
    frmOpen();
    ui::ComboBox* drvDrive;       // the file-system roots
    ui::Label* lblDirectories;
    ui::ListBox* dirDirectory;    // ".." and the sub-folders of the current folder
    ui::Label* lblDirName;        // the current folder
    ui::ListBox* filFiles;        // the files of the current folder that match the pattern
    ui::Label* lblFileName;
    ui::TextBox* txtFileName;
    ui::ComboBox* cboFileType;
    ui::CommandButton* cmdOK;
    ui::CommandButton* cmdCancel;

    // The current folder and file pattern.
    QString Folder() const { return folder_; }
    QString Pattern() const { return pattern_; }
    // Moves the folder list (and with it the file list) to a folder; false when it does not exist.
    bool ChangeFolder(const QString& folder);

private:
    void Form_Load();
    void cboFileType_Click();
    void drvDrive_Click();
    void dirDirectory_DblClick();
    void filFiles_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void FillFiles();
    void OpenChosenDatabase(const QString& path);
    void RepairChosenDatabase(const QString& path);

    QString folder_;
    QString pattern_ = QStringLiteral("*.mdb");
};

frmOpen* frmOpenForm();
