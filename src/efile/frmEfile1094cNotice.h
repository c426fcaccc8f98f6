// "Important Filing Notice": shown modally when a 1094-C is opened from the main menu, until the
// user ticks "Do not show this message again" and closes it with OK.
#pragma once
#include "platform/ui/Ui.h"

class frmEfile1094cNotice : public ui::Form {
public:
    frmEfile1094cNotice();

    ui::PictureBox* picNotice;
    ui::Label* lblNotice;
    ui::CheckBox* chkDoNotShowEfile1094C;
    ui::CommandButton* cmdClose;

private:
    void chkDoNotShowEfile1094C_Click();
    void cmdClose_Click();
};

frmEfile1094cNotice* frmEfile1094cNoticeForm();
