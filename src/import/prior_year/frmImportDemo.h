// "Import Testing Data": the ten tables of companies, employees, payees, state ID numbers, account
// numbers, print offsets and forms replaced by those of a testing database of this program's
// format, keyed with the program's own password.
#pragma once
#include "platform/ui/Ui.h"

class frmImportDemo : public ui::Form {
public:
    frmImportDemo();

    ui::CommandButton* cmdOpen;
    ui::TextBox* txtPath;
    ui::Label* lblMessage;
    ui::CommandButton* cmdProcess;
    ui::CommandButton* cmdClose;

    // Copies the ten linked tables into the program's (their rows emptied first), in one unit of work.
    bool ImportDemoFiles(QString& error);
    // Drops those of the ten links that exist.
    void DeleteDemoTables();

private:
    void Form_Load();
    void cmdOpen_Click();
    void cmdProcess_Click();
    void cmdClose_Click();
    void ShowMessage(const QString& text);
};

frmImportDemo* frmImportDemoForm();
