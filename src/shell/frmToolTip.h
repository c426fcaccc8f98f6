// The menu tooltip: a plain tip over the main window (no title bar, never active), one blue label
// on white in a thin frame, placed from the main window's width at load.
#pragma once
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"

class frmToolTip : public ui::Form {
public:
    frmToolTip();
    ui::Label* lblToolTip;
    // Width and height follow the label: 400 and 350 twips more than it.
    void FitToLabel();

private:
    void Form_Load();
};

frmToolTip* frmToolTipForm();
