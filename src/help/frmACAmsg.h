// The authoritative-transmittal notice, modal, in two presentations: the information the 1094-C
// screen shows, and the reminder before 1094-C forms are printed, which offers "Continue to Print"
// and "Update Form" and tells the print routine which one the user chose.
#pragma once
#include "platform/ui/Ui.h"

class frmACAmsg : public ui::Form {
public:
    frmACAmsg();

    ui::PictureBox* picALE;
    ui::Label* lblALE;
    ui::Label* lblNote;
    ui::CommandButton* cmdClose;
    ui::PictureBox* picALE1094C;
    ui::Label* lblAuthoritative;
    ui::CommandButton* cmdPrint;
    ui::CommandButton* cmdUpdate;

    enum class Choice { None, ContinueToPrint, UpdateForm };

private:
    void Form_Load();
    void cmdUpdate_Click();
};

frmACAmsg* frmACAmsgForm();

// The information presentation, shown modally.
void ShowAuthoritativeInfo();
// The print presentation, shown modally: true when the user chose "Continue to Print" or closed
// the window with its close box; false after "Update Form" (the company's 1094-C is open instead).
bool ConfirmAuthoritativePrint();
