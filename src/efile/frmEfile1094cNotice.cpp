#include "efile/frmEfile1094cNotice.h"
#include "data/DBObj.h"

frmEfile1094cNotice* frmEfile1094cNoticeForm() { return ui::Forms::Get<frmEfile1094cNotice>(); }

frmEfile1094cNotice::frmEfile1094cNotice() : ui::Form(QStringLiteral("frmEfile1094cNotice"))
{
    SetCaption(QStringLiteral("Important Filing Notice"));
    SetBorderStyle(ui::vbFixedDialog);
    SetClientSize(6240, 2490);
    picNotice = new ui::PictureBox(this, QStringLiteral("picNotice"));
    picNotice->Move(120, 150, 720, 720);
    picNotice->SetBorderStyle(0);
    picNotice->SetBackColor(QColor(0, 51, 153));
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
    gDatabase().Execute(QStringLiteral("UPDATE LogFile SET Efile1094C = '") + (ticked ? QStringLiteral("0") : QStringLiteral("-1"))
                            + QStringLiteral("';"),
                        QStringLiteral("Update LogFile"));
    Unload();
}
