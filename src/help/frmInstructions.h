// The IRS instructions window: the user picks the instructions for Forms 1094-B and 1095-B or for
// Forms 1094-C and 1095-C, and "View / Print" opens that PDF through the desktop.
#pragma once
#include "platform/ui/Ui.h"

class frmInstructions : public ui::Form {
public:
    frmInstructions();

    ui::Label* Label1;
    ui::OptionButton* opt1095B;
    ui::OptionButton* opt1095C;
    ui::Frame* Frame1;
    ui::Label* Label2;
    ui::Label* Label3;
    ui::Label* Label4;
    ui::CommandButton* cmdDisplay;

    // The document the chosen option stands for, in the folder Instructions.
    QString ChosenDocument() const;

private:
    void Form_Load();
    void cmdDisplay_Click();
};

frmInstructions* frmInstructionsForm();
