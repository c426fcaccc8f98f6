// The e-file on-screen instructions: a modeless window at the right edge of the main window while
// the user goes through the e-file steps, with one tab for a single company and one for several.
#pragma once
#include "platform/ui/Ui.h"

class frmEfileGuide : public ui::Form {
public:
    frmEfileGuide();

    ui::PictureBox* pic1;
    ui::TabStrip* tabPayers;   // 0 "Single Company E-file", 1 "Multiple Companies E-file"
    ui::CommandButton* cmdClose;

private:
    void Form_Load();
};

frmEfileGuide* frmEfileGuideForm();

// Shows the guide (one window), on the tab given; a tab below 0 keeps the tab it shows.
void ShowEfileGuide(int tab);
// Unloads the guide when it is open.
void CloseEfileGuide();
