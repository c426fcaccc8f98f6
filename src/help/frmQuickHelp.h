// The quick-help button: a small borderless panel in the bottom-left corner of the background
// area for as long as the program runs; a click opens the quick-help sheet "QuickHelp.pdf".
#pragma once
#include "platform/ui/Ui.h"

class QPixmap;

class frmQuickHelp : public ui::Form {
public:
    frmQuickHelp();

    ui::PictureBox* picHelp;
    ui::Label* lblHelp;   // lies outside the panel: never seen, handled like the picture

    // The picture: a round red button reading "Quick Help!" in white, 77 by 77 pixels.
    static QPixmap ButtonPicture();

private:
    void Form_Load();
    void OpenQuickHelp();
    void HoverOver(ui::Control* control, int x, int y);
};

frmQuickHelp* frmQuickHelpForm();
