// The company notes window: one free-text note per company, shown when the window is activated
// and replaced by Save.
#pragma once
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/TextBox.h"

class frmCompNotes : public ui::Form {
public:
    frmCompNotes();
    ui::TextBox* txtNotes;
    ui::TextBox* txtCompanyID;  // the COMPANYID whose note is shown; the caller fills it
    ui::CommandButton* cmdSave;
    ui::CommandButton* cmdClose;

private:
    void Form_Load();
    void Form_Activate();
    void cmdSave_Click();
    bool CompanyChosen();
};

frmCompNotes* frmCompNotesForm();
