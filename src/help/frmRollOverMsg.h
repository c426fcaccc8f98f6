// The notice window: one small window with three panels, one shown at a time: the test-print
// how-to (with its show-once switch TestPrint), the e-file benefits, and the correction notice
// (with its switch CorrectionMsg), which no screen brings into view. Every unload offers the
// tutorial.
#pragma once
#include "platform/ui/Ui.h"

namespace ui {
class RichTextBox;
}

class frmRollOverMsg : public ui::Form {
public:
    frmRollOverMsg();

    ui::PictureBox* picCorrection;
    ui::PictureBox* picEfileMsg;
    ui::PictureBox* picTestPrint;
    ui::CommandButton* cmdOK;
    ui::CheckBox* chkDoNotShow;
    ui::CommandButton* cmdClose;
    ui::RichTextBox* msgCorr_1;
    ui::RichTextBox* msgCorr_2;
    ui::Label* lblWeblink;
    ui::CheckBox* chkCorrNotice;
    ui::CommandButton* cmdCorrection;

    // The panel out of view stands here, beyond the client width.
    static constexpr int kOutOfView = 7000;

private:
    void Form_Load();
    void LoadTestPrintChoice();
    void LoadCorrectionChoice();
    void SetCorrectionText();
    void cmdClose_Click();
    void cmdCorrection_Click();
    void cmdOK_Click();
};

frmRollOverMsg* frmRollOverMsgForm();

// The two ways the system shows the window (the set-up its callers make).
// The test-print how-to at the right edge of the print screen (left: its left plus its width).
// A failure to read the switch ends it quietly, without the window.
void ShowTestPrintNotice(int left);
// The e-file benefits (the main window has closed the other windows and the tutorial).
void ShowEfileBenefitsNotice();
