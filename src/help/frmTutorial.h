// The on-screen instructions: a tall window at the right edge of the background area that walks a
// new user through the four steps of making tax forms (company, employee, form, print), with a
// Guide tab and one tab per step. Other screens move it to the step that fits through the
// tutorial entries (app/Screens.h); its tick box stores the switch Tutorials of LogFile when it
// closes, however it closes.
#pragma once
#include "platform/ui/Ui.h"
#include <map>
#include <vector>

namespace ui {
class RichTextBox;
}

class frmTutorial : public ui::Form {
public:
    frmTutorial();

    ui::TabStrip* tabTutorial;
    ui::Frame* fraGuide;
    ui::Frame* fraStep1;
    ui::Frame* fraStep2;
    ui::Frame* fraStep3;
    ui::Frame* fraStep4;
    ui::CheckBox* chkDoNotShow;
    ui::CommandButton* cmdNext;
    ui::CommandButton* cmdClose;
    ui::Label* lblVideo;
    ui::Label* lblEmployee;
    ui::Label* lblSupportLink;
    ui::Label* lblSupportStep1;
    ui::Label* lblSupportStep2;
    ui::Label* lblSupportStep3;
    ui::Label* lblSupportStep4;

    // Docks the window at the right edge of the background area and lays its controls out for the
    // height it gets there. The main window docks it again when its area changes size: at the
    // first start the guide may open before the window system has given the main window its size.
    void DockInBackground();

    // The step texts, by name ("msg1_1" ... "msgPrint_9").
    ui::RichTextBox* StepText(const QString& name) const;
    const std::vector<ui::RichTextBox*>& StepTexts() const { return texts_; }

private:
    void Form_Load();
    void LoadTutorialChoice();
    void SetStepTexts();
    void ArrangeTutorialControls();
    void FitStepTexts();
    void tabTutorial_Click();
    void cmdNext_Click();
    void cmdClose_Click();
    ui::Label* HelpBlock(ui::Container* frame, const QString& linkName);

    std::vector<ui::RichTextBox*> texts_;
    std::map<ui::RichTextBox*, ui::Label*> numbers_;
    bool closing_ = false;
    bool arranged_ = false;   // the load has laid the controls out once
};

frmTutorial* frmTutorialForm();
