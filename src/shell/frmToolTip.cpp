#include "shell/frmToolTip.h"
#include "shell/Globals.h"
#include "platform/ui/Forms.h"
#include <cmath>

frmToolTip* frmToolTipForm() { return ui::Forms::Get<frmToolTip>(); }

frmToolTip::frmToolTip() : ui::Form(QStringLiteral("frmToolTip"))
{
    SetCaption(QString());
    SetBorderStyle(ui::vbSizableToolWindow);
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
    // The window is 400 twips wider and 350 higher than the label in a thin frame of 60 twips
    // (4 pixels) a side, without a title bar. The window system's frame may be thicker and carry a
    // title: the client area keeps the room the thin frame left, so the label lies inside.
    constexpr int kThinFrame = 60;
    SetClientSize(lblToolTip->Width() + 400 - 2 * kThinFrame, lblToolTip->Height() + 350 - 2 * kThinFrame);
}
