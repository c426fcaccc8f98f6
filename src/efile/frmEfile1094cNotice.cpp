#include "efile/frmEfile1094cNotice.h"
#include "data/DBObj.h"
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

frmEfile1094cNotice* frmEfile1094cNoticeForm() { return ui::Forms::Get<frmEfile1094cNotice>(); }

namespace {

// The notice's picture: a transmittal form with the information mark over its corner.
QPixmap NoticePicture()
{
    QPixmap pm(48, 48);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The sheet, its top right corner folded.
    QPainterPath sheet;
    sheet.moveTo(6.5, 2.5);
    sheet.lineTo(28.5, 2.5);
    sheet.lineTo(36.5, 10.5);
    sheet.lineTo(36.5, 43.5);
    sheet.lineTo(6.5, 43.5);
    sheet.closeSubpath();
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    p.setBrush(QColor(220, 220, 220));
    p.drawPolygon(QPolygonF({QPointF(28.5, 2.5), QPointF(28.5, 10.5), QPointF(36.5, 10.5)}));
    // Its heading and lines.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 51, 153));
    p.drawRect(QRectF(10, 7, 15, 4));
    p.setBrush(QColor(150, 160, 190));
    for (int y = 15; y <= 35; y += 5)
        p.drawRect(QRectF(10, y, y < 20 ? 22 : 14, 2));
    // The information mark.
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(QColor(0, 51, 153));
    p.drawEllipse(QRectF(25, 25, 21, 21));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(34, 29, 3.2, 3.2));
    p.drawRoundedRect(QRectF(34.1, 34, 3, 8), 1, 1);
    return pm;
}

} // namespace

frmEfile1094cNotice::frmEfile1094cNotice() : ui::Form(QStringLiteral("frmEfile1094cNotice"))
{
    SetCaption(QStringLiteral("Important Filing Notice"));
    SetBorderStyle(ui::vbFixedDialog);
    SetClientSize(6240, 2490);
    picNotice = new ui::PictureBox(this, QStringLiteral("picNotice"));
    picNotice->Move(120, 150, 720, 720);
    picNotice->SetBorderStyle(0);
    picNotice->SetPicture(NoticePicture());
    lblNotice = new ui::Label(this, QStringLiteral("lblNotice"),
                              QStringLiteral("This 1094-C was automatically started based on the 1095-Cs you created.   If you plan to use our "
                                             "software to e-file these forms, you do not need to complete this 1094-C.  One will be "
                                             "created for you during the e-file process. "));
    lblNotice->SetWordWrap(true);
    lblNotice->Move(1020, 150, 5040, 1200);
    chkDoNotShowEfile1094C = new ui::CheckBox(this, QStringLiteral("chkDoNotShowEfile1094C"), QStringLiteral("Do not show this message again"));
    chkDoNotShowEfile1094C->Move(1020, 1530, 4200, 300);
    cmdClose = new ui::CommandButton(this, QStringLiteral("cmdClose"), QStringLiteral("OK"));
    cmdClose->Move(4860, 1950, 1200, 405);
    // Enter and Esc close the notice as OK does, wherever the cursor is.
    cmdClose->SetDefault(true);
    cmdClose->SetCancel(true);
    OnLoad = [this] { ZOrder(0); };
    chkDoNotShowEfile1094C->OnClick = [this] { chkDoNotShowEfile1094C_Click(); };
    cmdClose->OnClick = [this] { cmdClose_Click(); };
}

void frmEfile1094cNotice::chkDoNotShowEfile1094C_Click()
{
    const bool ticked = chkDoNotShowEfile1094C->Value() == ui::vbChecked;
    chkDoNotShowEfile1094C->SetFontBold(ticked);
    chkDoNotShowEfile1094C->SetForeColor(ticked ? QColor(255, 0, 0) : QColor(0, 0, 0));
}

void frmEfile1094cNotice::cmdClose_Click()
{
    const bool ticked = chkDoNotShowEfile1094C->Value() == ui::vbChecked;
    // A preference, not the user's data: a file that can only be read keeps the one it has.
    if (!gDatabase().IsReadOnly())
        gDatabase().Execute(QStringLiteral("UPDATE LogFile SET Efile1094C = '") + (ticked ? QStringLiteral("0") : QStringLiteral("-1"))
                                + QStringLiteral("';"),
                            QStringLiteral("Update LogFile"));
    Unload();
}
