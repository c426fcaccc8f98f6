// "Important Notes about E-filing": a modeless notice to the right of the e-file screen for as
// long as that screen is open.
#pragma once
#include "platform/help/RichTextBox.h"
#include "platform/ui/Ui.h"

class frmEfileNotice : public ui::Form {
public:
    frmEfileNotice();

    ui::RichTextBox* msg1_1;
    ui::RichTextBox* msg1_2;
    ui::RichTextBox* msg1_4;
    ui::Label* lblStep3;
    ui::Label* lblStep3Link;   // "here": the help-desk article on filing corrections

private:
    void Form_Load();
};

frmEfileNotice* frmEfileNoticeForm();

// The help-desk article on filing a correction form on the e-file partner's site.
inline constexpr const char* kCorrectionArticle = "https://www.quorvane.com/support/filarion-2015/filing-correction-forms";
