// The background window: the product picture stretched over the main window's client area,
// behind every working screen.
#pragma once
#include "platform/ui/Containers.h"
#include "platform/ui/Form.h"
#include "platform/ui/Timer.h"

class frmBackground : public ui::Form {
public:
    frmBackground();
    ~frmBackground() override;
    ui::Image* picBackground;
    // Puts the window back at the bottom once its activation has settled.
    ui::Timer* tmrLower;

private:
    void Form_Resize();
    void Form_Activate();
    void tmrLower_Timer();
};

frmBackground* frmBackgroundForm();

// The product picture: the product name above the maker's name, centred on a white field,
// 1900 by 1200 pixels.
QPixmap ProductPicture();
