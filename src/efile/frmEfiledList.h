// "E-filed Recipient List": beside the e-file screen, the employees of one company filed for a
// form (TIN, names, second name line), ordered by TIN, with a preview of the list as a report. The
// user can switch to any other company filed for the same form.
#pragma once
#include "platform/ui/Ui.h"

class frmEfiledList : public ui::Form {
public:
    frmEfiledList();

    ui::Label* Label1;
    ui::PickBox* cboPayer;           // the filed companies; the id is each entry's item data
    ui::TextBox* txtPayerName;       // the entry the opener handed over (shown only)
    ui::Label* lblCompanyID;         // the company shown
    ui::Label* lblTaxForm;           // the form code ("1095B", "1095C")
    ui::Grid* gridEfiledRecipients;  // TIN, First Name, Last Name, Company Name
    ui::CommandButton* cmdView;
    ui::CommandButton* cmdClose;

    // The grid from the TempInfo rows of the company and form, ordered by SSN.
    void BindEfiledRecipients();

private:
    void Form_Load();
    void FillEfiledPayerList();
    void cboPayer_Click();
    void cmdView_Click();
};

frmEfiledList* frmEfiledListForm();
