// The layout note beside the print screen: what the portrait or landscape layout of the employee
// or employer copy is for. No buttons; the print screen shows, rearranges and closes it.
#pragma once
#include "platform/ui/Ui.h"

class frmACAprintMsg : public ui::Form {
public:
    frmACAprintMsg();

    ui::PictureBox* picPortrait;
    ui::Label* lblPortrait;
    ui::Label* lblWarning;
    ui::PictureBox* picLandscape;
    ui::Label* lblLandscape;
    ui::Label* lblEmployeeLandscape;
    ui::Label* lblCannot;

    // Fills the two notes for the employee copy (true) or the employer copy (false).
    void FillNotes(bool employeeCopy);
    // Shows the note of the copy and orientation, modeless.
    void ShowNote(bool employeeCopy, bool portrait);
};

frmACAprintMsg* frmACAprintMsgForm();
// Closes the note when it is open.
void CloseACAprintMsg();
