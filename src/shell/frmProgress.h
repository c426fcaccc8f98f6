// The window of the one-time address update: a message line above a progress bar. It runs the
// update by itself when it is activated and closes itself when the update ends, however it ends.
#pragma once
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/Bars.h"

class frmProgress : public ui::Form {
public:
    frmProgress();
    ui::Label* lblMessage;
    ui::ProgressBar* barProgress;
    ui::CommandButton* cmdUpdate; // below the visible area; the window presses it itself

private:
    void Form_Load();
    void Form_Activate();
    void cmdUpdate_Click();
};

frmProgress* frmProgressForm();
