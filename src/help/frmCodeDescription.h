// What each code of Part II of Form 1095-C means: the line 14 offer-of-coverage codes 1A to 1I and
// the line 16 codes 2A to 2I, as two panels of one window that opens beside the 1095-C screen
// whenever a code is picked there.
#pragma once
#include "platform/ui/Ui.h"

namespace ui {
class RichTextBox;
}

class frmCodeDescription : public ui::Form {
public:
    frmCodeDescription();

    ui::Frame* fraCode14;
    ui::Label* lblCode14Title;
    ui::RichTextBox* msgCode14;
    ui::Frame* fraCode16;
    ui::Label* lblCode16Title;
    ui::RichTextBox* msgCode16;

    // The two texts, as built at load.
    static QString Code14Text();
    static QString Code16Text();

private:
    void Form_Load();
};

frmCodeDescription* frmCodeDescriptionForm();

// The openers of the 1095-C screen's code boxes: line 14 or 16; screenWidth is the 1095-C
// screen's width (twips), which places a newly loaded window right of it and the data list.
void ShowCodeDescriptions(int line, int screenWidth);
