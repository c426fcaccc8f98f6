// The background window: the product picture stretched over the main window's client area,
// behind every working screen.
#pragma once
#include "platform/ui/Containers.h"
#include "platform/ui/Form.h"

class frmBackground : public ui::Form {
public:
    frmBackground();
    ~frmBackground() override;
    ui::Image* picBackground;

private:
    void Form_Resize();
};

frmBackground* frmBackgroundForm();

// The product picture: the product name above the maker's name, centred on a white field,
// 1900 by 1200 pixels.
QPixmap ProductPicture();
