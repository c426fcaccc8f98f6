#include "shell/frmBackground.h"
#include "data/Services.h"
#include "platform/ui/Forms.h"
#include <QFont>
#include <QPainter>

frmBackground* frmBackgroundForm() { return ui::Forms::Get<frmBackground>(); }

QPixmap ProductPicture()
{
    QPixmap pm(1900, 1200);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QFont year(QStringLiteral("Sans Serif"));
    year.setPixelSize(90);
    year.setBold(true);
    p.setFont(year);
    p.setPen(QColor(0x9a, 0xa8, 0xb8));
    p.drawText(QRect(0, 330, 1900, 120), Qt::AlignCenter, QStringLiteral("2015"));

    QFont name(QStringLiteral("Serif"));
    name.setPixelSize(230);
    name.setBold(true);
    p.setFont(name);
    p.setPen(QColor(0x1f, 0x4e, 0x8c));
    p.drawText(QRect(0, 430, 1900, 280), Qt::AlignCenter, QStringLiteral("Filarion"));

    p.setPen(QPen(QColor(0x1f, 0x4e, 0x8c), 6));
    p.drawLine(650, 735, 1250, 735);

    QFont maker(QStringLiteral("Sans Serif"));
    maker.setPixelSize(80);
    maker.setItalic(true);
    p.setFont(maker);
    p.setPen(QColor(0x44, 0x44, 0x44));
    p.drawText(QRect(0, 760, 1900, 120), Qt::AlignCenter, QStringLiteral("by Quorvane"));
    return pm;
}

frmBackground::frmBackground() : ui::Form(QStringLiteral("frmBackground"))
{
    SetCaption(QString());
    SetBorderStyle(ui::vbBSNone);
    SetBackColor(QColor(255, 255, 255));
    picBackground = new ui::Image(this, QStringLiteral("picBackground"));
    picBackground->SetStretch(true);
    picBackground->SetPicture(ProductPicture());
    picBackground->Move(0, 0);
    tmrLower = new ui::Timer(this, QStringLiteral("tmrLower"), 1);
    tmrLower->SetEnabled(false);
    tmrLower->OnTimer = [this] { tmrLower_Timer(); };
    OnResize = [this] { Form_Resize(); };
    OnActivate = [this] { Form_Activate(); };
    SetBackgroundWindow(this);
}

frmBackground::~frmBackground() { SetBackgroundWindow(nullptr); }

void frmBackground::Form_Resize()
{
    try {
        picBackground->Move(0, 0, ScaleWidth(), ScaleHeight());
    } catch (const std::exception& e) {
        LogSkippedFailure(QStringLiteral("frmBackground::Form_Resize"), e);
        // sizes the window system refuses (a minimised main window) are passed over
    }
}

// A click on the picture, a message box or a preview that closes over it activates this window,
// and the window system raises what it activates. Lowering it inside the activation is undone by
// the raise that follows, so the lowering waits until the activation has settled.
void frmBackground::Form_Activate() { tmrLower->SetEnabled(true); }

void frmBackground::tmrLower_Timer()
{
    tmrLower->SetEnabled(false);
    // The activation goes back to the working screen that had it, and then this window goes to
    // the bottom (activating a screen can lift the window it takes the activation from).
    ui::MdiForm* main = ui::Forms::Main();
    if (main && main->ActiveForm() == this)
        if (ui::Form* working = main->LastActiveFormExcept(this))
            working->Show();
    ZOrder(1);
}
