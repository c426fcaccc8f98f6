#include "help/frmACAmsg.h"
#include "help/HelpScreenParts.h"
#include "help/frmRollOverMsg.h"
#include "help/frmTutorial.h"
#include "app/MainWindowParts.h"
#include "app/RunState.h"
#include "app/Screens.h"

frmACAmsg* frmACAmsgForm() { return ui::Forms::Get<frmACAmsg>(); }

namespace {
// The choice of the last print presentation; the window itself may be gone when it is read.
frmACAmsg::Choice& LastChoice()
{
    static frmACAmsg::Choice choice = frmACAmsg::Choice::None;
    return choice;
}
} // namespace

frmACAmsg::frmACAmsg() : ui::Form(QStringLiteral("frmACAmsg"))
{
    SetBorderStyle(ui::vbFixedDialog);
    SetClientSize(5895, 6150);
    picALE = new ui::PictureBox(this, QStringLiteral("picALE"));
    picALE->SetBorderStyle(0);
    picALE->Move(400, 400, 5060, 2415);
    lblALE = new ui::Label(picALE, QStringLiteral("lblALE"));
    lblALE->SetWordWrap(true);
    lblALE->SetFont(help::Arial(9));
    lblALE->Move(15, 15, 5000, 900);
    lblNote = new ui::Label(picALE, QStringLiteral("lblNote"));
    lblNote->SetWordWrap(true);
    lblNote->SetFont(help::Arial(9, true));
    // Three lines of its bold text: the line 19 the note ends with is not cut.
    lblNote->Move(15, 1060, 5000, 660);
    cmdClose = new ui::CommandButton(picALE, QStringLiteral("cmdClose"), QStringLiteral("OK"));
    cmdClose->Move(1680, 1920, 1455, 405);

    picALE1094C = new ui::PictureBox(this, QStringLiteral("picALE1094C"));
    picALE1094C->SetBorderStyle(0);
    picALE1094C->Move(240, 3240, 5415, 2760);
    lblAuthoritative = new ui::Label(picALE1094C, QStringLiteral("lblAuthoritative"));
    lblAuthoritative->SetWordWrap(true);
    lblAuthoritative->SetFont(help::Arial(9));
    lblAuthoritative->Move(120, 10, 5240, 2200);
    cmdPrint = new ui::CommandButton(picALE1094C, QStringLiteral("cmdPrint"), QStringLiteral("Continue to Print"));
    cmdPrint->SetFont(help::Arial(9, true));
    cmdPrint->Move(300, 2300, 2100, 400);
    cmdUpdate = new ui::CommandButton(picALE1094C, QStringLiteral("cmdUpdate"), QStringLiteral("Update Form"));
    cmdUpdate->SetFont(help::Arial(9, true));
    cmdUpdate->Move(3000, 2300, 2100, 400);

    OnLoad = [this] { Form_Load(); };
    cmdClose->OnClick = [this] { Unload(); };
    cmdPrint->OnClick = [this] {
        LastChoice() = Choice::ContinueToPrint;
        Unload();
    };
    cmdUpdate->OnClick = [this] { cmdUpdate_Click(); };
}

void frmACAmsg::Form_Load()
{
    SetCaption(QStringLiteral("What is an Authoritative Transmittal?"));
    lblALE->SetCaption(QStringLiteral("A single, consolidated transmittal return (Form 1094-C) ")
                       + QStringLiteral("must be filed for every ALE.  If multiple returns are filed, ")
                       + QStringLiteral("one must be comprehensive and must be identified as ")
                       + QStringLiteral("the authoritative transmittal statement for the ALE."));
    lblNote->SetCaption(QStringLiteral("If only one 1094-C is being filed, it should be marked as ")
                        + QStringLiteral("the authoritative transmittal on line 19, Part II.") + QStringLiteral("\r\n"));
    QString text = lblAuthoritative->Caption();
    text += QStringLiteral("You have selected to print a 1094-C.  Please make sure to mark this form ");
    text += QStringLiteral("as the \"Authoritative Transmittal\" on line 19 ");
    text += QStringLiteral("and complete lines 20 and 21 if this is the only 1094-C form ");
    text += QStringLiteral("you will be submitting for this employer.");
    text += QStringLiteral("\r\n\r\n");
    text += QStringLiteral("If you are submitting more than one 1094-C form for ");
    text += QStringLiteral("this employer, make sure at least one and only one of ");
    text += QStringLiteral("the 1094-C's submitted is marked as the ");
    text += QStringLiteral("\"Authoritative Transmittal.\"");
    lblAuthoritative->SetCaption(text);
}

void frmACAmsg::cmdUpdate_Click()
{
    LastChoice() = Choice::UpdateForm;
    app::MainWindowParts* main = app::MainWindow();
    if (!gSelectedCompany.isEmpty() && main && main->pnlDataList) {
        main->pnlDataList->SetCaption(QString());
        main->pnlDataList->SetCaption(gSelectedCompany);
    }
    // Hidden, not unloaded: the print routine's wait ends, and it learns the choice.
    Hide();
    ui::Forms::HideNamed(QStringLiteral("frmTaxPrint"));
    if (frmRollOverMsg* notice = ui::Forms::Find<frmRollOverMsg>())
        notice->Unload();
    ui::DoEvents();
    RunEntry(entryScreens().open1094CFromNotice);
    // The tutorial follows to the form step, even when it was closed or switched off.
    frmTutorialForm()->tabTutorial->SetTab(3);
}

void ShowAuthoritativeInfo()
{
    frmACAmsg* f = frmACAmsgForm();
    // A window left hidden by "Update Form" still shows the print presentation: set it back.
    f->SetCaption(QStringLiteral("What is an Authoritative Transmittal?"));
    f->picALE1094C->SetTop(3240);
    f->picALE->SetVisible(true);
    f->SetHeight(3330);
    // Enter and Esc answer OK.
    f->cmdClose->SetDefault(true);
    f->cmdClose->SetCancel(true);
    f->Show(ui::vbModal);
}

bool ConfirmAuthoritativePrint()
{
    LastChoice() = frmACAmsg::Choice::None;
    frmACAmsg* f = frmACAmsgForm();
    f->picALE->SetVisible(false);
    f->picALE1094C->SetTop(400);
    f->SetHeight(3700);
    f->SetCaption(QStringLiteral("Authoritative Transmittal Message"));
    // Enter and Esc go on with the print, as the close box does; "Update Form" is its own button.
    f->cmdPrint->SetDefault(true);
    f->cmdPrint->SetCancel(true);
    f->Show(ui::vbModal);
    // The close box goes on with the print as "Continue to Print" does; only "Update Form" stops it.
    return LastChoice() != frmACAmsg::Choice::UpdateForm;
}
