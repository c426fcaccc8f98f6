#include "shell/frmToolTip.h"
#include "shell/Globals.h"
#include "platform/ui/Forms.h"
#include <cmath>

frmToolTip* frmToolTipForm() { return ui::Forms::Get<frmToolTip>(); }

frmToolTip::frmToolTip() : ui::Form(QStringLiteral("frmToolTip"))
{
    SetCaption(QString());
    SetBorderStyle(ui::vbSizableToolWindow);
    // A plain tip over the main window: no title bar, never the active window (the screen the user
    // works on stays active while the menu is open).
    SetTipWindow(true);
    SetBackColor(QColor(240, 240, 240));
    SetClientSize(5740, 1200);
    lblToolTip = new ui::Label(this, QStringLiteral("lblToolTip"), QStringLiteral("Description here"));
    lblToolTip->Move(120, 120, 5340, 255);
    lblToolTip->SetBackColor(QColor(255, 255, 255));
    lblToolTip->SetForeColor(QColor(0, 0, 255));
    lblToolTip->SetFontName(QStringLiteral("Arial"));
    lblToolTip->SetFontSize(8.25);
    lblToolTip->SetFontBold(true);
    lblToolTip->SetWordWrap(true);
    lblToolTip->SetAutoSize(true);
    OnLoad = [this] { Form_Load(); };
    OnActivate = [this] { FitToLabel(); };
}

void frmToolTip::Form_Load()
{
    SetTop(500);
    // The client width recorded at load, so a later resize of the main window does not move it.
    SetLeft(static_cast<short>(std::nearbyint(gMainWidthAtLoad / 3.0 + 800.0)));
    FitToLabel();
}

void frmToolTip::FitToLabel()
{
    // The tip is 400 twips wider and 350 higher than the label; its thin frame is drawn inside.
    SetClientSize(lblToolTip->Width() + 400, lblToolTip->Height() + 350);
}
