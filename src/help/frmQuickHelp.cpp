/*
 * Shows a round red button in a small borderless window and opens the quick-help PDF when it is
 * clicked. The button is painted in code, so no image file is needed. The picture and the label
 * share the same click and hover handlers, and loading docks the window at the bottom left.
 */
#include "help/frmQuickHelp.h"
#include "help/HelpDocuments.h"
#include "help/HelpScreenParts.h"
#include "data/Services.h"
#include "platform/os/Shell.h"
#include <QPainter>
#include <QPixmap>
#include <QRadialGradient>

frmQuickHelp* frmQuickHelpForm() { return ui::Forms::Get<frmQuickHelp>(); }

QPixmap frmQuickHelp::ButtonPicture()
{
    QPixmap pm(77, 77);
    // A new pixmap has undefined content, so it is filled first; white matches the form's
    // background and hides the square around the circle.
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The light centre sits up and left of the circle's middle at 38.5, which makes the button
    // look raised.
    QRadialGradient shade(QPointF(30, 28), 44);
    shade.setColorAt(0, QColor(240, 70, 60));
    shade.setColorAt(1, QColor(170, 10, 10));
    p.setPen(QPen(QColor(120, 0, 0), 2));
    p.setBrush(shade);
    p.drawEllipse(QRectF(3, 3, 71, 71));
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPixelSize(14);
    p.setFont(f);
    // The two words get bands of 20 pixels that meet at y = 38, near the circle's middle, so the
    // pair looks centred.
    p.drawText(QRectF(3, 18, 71, 20), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Quick"));
    p.drawText(QRectF(3, 38, 71, 20), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Help!"));
    return pm;
}

frmQuickHelp::frmQuickHelp() : ui::Form(QStringLiteral("frmQuickHelp"))
{
    SetCaption(QString());
    SetBorderStyle(ui::vbBSNone);
    SetClientSize(1200, 1200);
    SetBackColor(QColor(255, 255, 255));
    picHelp = new ui::PictureBox(this, QStringLiteral("picHelp"));
    picHelp->SetBorderStyle(0);
    // At 15 twips to the pixel the height of 1155 is the 77 pixels of the picture.
    picHelp->Move(10, 10, 1150, 1155);
    picHelp->SetPicture(ButtonPicture());
    lblHelp = new ui::Label(this, QStringLiteral("lblHelp"), QStringLiteral("Quick Help"));
    lblHelp->SetFont(help::Arial(15.75, true));
    lblHelp->SetForeColor(QColor(255, 0, 0));
    lblHelp->Move(3480, 3120, 1620, 345);

    OnLoad = [this] { Form_Load(); };
    picHelp->OnClick = [this] { OpenQuickHelp(); };
    lblHelp->OnClick = [this] { OpenQuickHelp(); };
    picHelp->OnMouseMove = [this](int, int, int x, int y) { HoverOver(picHelp, x, y); };
    lblHelp->OnMouseMove = [this](int, int, int x, int y) { HoverOver(lblHelp, x, y); };
}

void frmQuickHelp::Form_Load()
{
    DockBottomLeft(*this);
    // Lets waiting events run, so the docked window can be drawn before the load returns.
    ui::DoEvents();
}

void frmQuickHelp::OpenQuickHelp()
{
    // A sheet that no program can show is reported by the shell, as every document is.
    os::shell().Open(help::ProgramDocument(QStringLiteral("QuickHelp.pdf")));
}

// Sets the pointer on each move, but the tip only when the position lies strictly inside the
// control; a position on the edge, such as x = 0, leaves the tip as it was.
void frmQuickHelp::HoverOver(ui::Control* control, int x, int y)
{
    control->SetMousePointer(ui::vbArrowQuestion);
    if (x > 0 && x < control->Width() && y > 0 && y < control->Height())
        control->SetToolTipText(QStringLiteral("Quick Help"));
}
