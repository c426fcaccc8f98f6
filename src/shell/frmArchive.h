// The Backup/Restore dialog: back up the database, restore it from a backup, or read the help.
#pragma once
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListBox.h"

class frmArchive : public ui::Form {
public:
    frmArchive();
    ui::CommandButton* cmdHelp;
    ui::CommandButton* cmdBackup;
    ui::CommandButton* cmdRestore;
    ui::CommandButton* cmdClose;
    ui::ListBox* List1; // the backups found, outside the visible area

    // Closes every working window but this one, the background, the tutorial and the quick help,
    // then the data list.
    void CloseOtherForms();
    // Fills List1 with the backups in folder matching pattern ("" is "*.*", "bkp" is "*.bkp").
    void ListBackupFiles(const QString& folder, const QString& pattern);
    // Asks to back up now when List1 is empty or its newest backup is from before today.
    void RemindBackup();
    // Closes every other window (this one and the main window stay) and the database.
    void CloseDatabaseFile();

private:
    void Form_Load();
    void cmdBackup_Click();
    void cmdRestore_Click();
};

frmArchive* frmArchiveForm();
