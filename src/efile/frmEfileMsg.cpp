/*
 * Runs one dialog for two purposes: the offer to e-file when the user views or prints the IRS
 * copy, and the message that an e-mail already belongs to an account. Each has its own panel, and
 * the one not in use is parked beyond the right edge. OfferEfile and ShowInvalidCombination set up
 * the purpose first and then show the form modally. The answer to the offer travels through the
 * global gEfileChosen, because the buttons unload the form before OfferEfile reads it.
 */
#include "efile/frmEfileMsg.h"
#include "efile/frmEfileAccount.h"
#include "data/DBObj.h"
#include "data/Services.h"
#include "platform/os/Shell.h"

// Is -1 after the E-File button and 0 otherwise. Form_Load resets it, so an earlier answer does
// not carry over.
short gEfileChosen = 0;
// Shared with the log-in, whose progress and status continuations also write it.
QString gPartnerAddress;

frmEfileMsg* frmEfileMsgForm() { return ui::Forms::Get<frmEfileMsg>(); }

namespace {
constexpr int kPanelWidth = 6840;
constexpr int kPanelHeight = 3000;
}

frmEfileMsg::frmEfileMsg() : ui::Form(QStringLiteral("frmEfileMsg"))
{
    SetCaption(QStringLiteral("E-File"));
    SetBorderStyle(ui::vbFixedDialog);
    SetClientSize(kPanelWidth, 4080);

    picEfileMsg = new ui::PictureBox(this, QStringLiteral("picEfileMsg"));
    picEfileMsg->SetBorderStyle(0);
    picEfileMsg->Move(0, 0, kPanelWidth, kPanelHeight);
    lblMsg = new ui::Label(picEfileMsg, QStringLiteral("lblMsg"));
    lblMsg->SetWordWrap(true);
    lblMsg->SetFontSize(9);
    lblMsg->Move(360, 240, 6120, 1200);
    lblBenefit = new ui::Label(picEfileMsg, QStringLiteral("lblBenefit"));
    lblBenefit->SetWordWrap(true);
    lblBenefit->SetFontSize(9);
    lblBenefit->Move(360, 1560, 6120, 1300);

    picEmailMsg = new ui::PictureBox(this, QStringLiteral("picEmailMsg"));
    picEmailMsg->SetBorderStyle(0);
    picEmailMsg->Move(kPanelWidth, 0, kPanelWidth, kPanelHeight);
    // A rich text box, not a label, because Form_Load sets one phrase of the text in bold. It
    // takes the panel's colour to blend in.
    lblEmailMsg = new ui::RichTextBox(picEmailMsg, QStringLiteral("lblEmailMsg"));
    lblEmailMsg->SetFontSize(9);
    lblEmailMsg->Move(360, 240, 6120, 1500);
    lblEmailMsg->SetBackColor(picEmailMsg->BackColor());
    lblForgotPass = new ui::Label(picEmailMsg, QStringLiteral("lblForgotPass"), QStringLiteral("Forgot Password"));
    lblForgotPass->SetFontSize(9);
    lblForgotPass->SetFontBold(true);
    lblForgotPass->SetForeColor(QColor(0, 0, 255));
    lblForgotPass->SetMousePointer(ui::vbHandPointer);
    lblForgotPass->Move(360, 1920, 2000, 300);

    chkDoNotShowEfileMsg = new ui::CheckBox(this, QStringLiteral("chkDoNotShowEfileMsg"), QStringLiteral("Do not show this message again"));
    chkDoNotShowEfileMsg->Move(360, 3120, 3600, 300);
    cmdEfile = new ui::CommandButton(this, QStringLiteral("cmdEfile"), QStringLiteral("E-File"));
    cmdEfile->Move(2880, 3540, 1680, 400);
    cmdNo = new ui::CommandButton(this, QStringLiteral("cmdNo"), QStringLiteral("Not Now"));
    cmdNo->Move(4800, 3540, 1680, 400);
    // Enter and Esc answer "Not Now" (the account message's "OK"): the print the user asked for goes
    // on; the offer is taken by its own button.
    cmdNo->SetDefault(true);
    cmdNo->SetCancel(true);
    // Carries the reset link from SetUpAccountMessage to lblForgotPass_Click. Its left edge of
    // 6840 + 600 = 7440 lies outside the client width of 6840, so the user does not see it.
    lblWebSite = new ui::Label(this, QStringLiteral("lblWebSite"));
    lblWebSite->Move(kPanelWidth + 600, 5000, 3000, 300);

    OnLoad = [this] { Form_Load(); };
    cmdEfile->OnClick = [this] { cmdEfile_Click(); };
    cmdNo->OnClick = [this] { cmdNo_Click(); };
    chkDoNotShowEfileMsg->OnClick = [this] { chkDoNotShowEfileMsg_Click(); };
    lblForgotPass->OnClick = [this] { lblForgotPass_Click(); };
}

void frmEfileMsg::Form_Load()
{
    gEfileChosen = 0;
    QString msg = lblMsg->Caption();
    msg += QStringLiteral("You have selected to view/print the IRS copy.  ");
    msg += QStringLiteral("Electronic filing to the IRS is available through this software ");
    msg += QStringLiteral("by clicking 'E-file' in the menu bar.  E-file is a quicker and ");
    msg += QStringLiteral("easier way to file than paper filing.");
    lblMsg->SetCaption(msg);
    const QString crlf = QStringLiteral("\r\n");
    lblBenefit->SetCaption(QStringLiteral("Why e-file?") + crlf + QStringLiteral("     *  Track the status of filings 24/7") + crlf
                           + QStringLiteral("     *  Easier correction process") + crlf
                           + QStringLiteral("     *  Filings available for four years") + crlf);
    // The account message comes before any account is stored, when no log-in can be reached yet:
    // the user tries the account's password again in the wizard, which stays open for it.
    lblEmailMsg->SetText(QStringLiteral("The email you provided is already associated to an e-file account. ")
                         + QStringLiteral("If you have already signed up, please enter the password of that account and ")
                         + QStringLiteral("click Continue to Next Step again, ")
                         + QStringLiteral("or click the Forgot Password link below to retrieve your password."));
    // The phrase must occur in the text above exactly as written, since the bold setting applies
    // to what is selected here. Moving the start to 0 afterwards takes the selection off the
    // phrase.
    lblEmailMsg->SelectFirst(QStringLiteral("Forgot Password"));
    lblEmailMsg->SetSelBold(true);
    lblEmailMsg->SetSelStart(0);
}

void frmEfileMsg::SetUpOffer()
{
    use_ = Use::Offer;
    picEmailMsg->SetLeft(kPanelWidth);
    picEfileMsg->SetLeft(0);
    cmdEfile->SetVisible(true);
    chkDoNotShowEfileMsg->SetVisible(true);
    // cmdNo_Click recognises the offer by this caption, so the two texts must be changed together.
    cmdNo->SetCaption(QStringLiteral("Not Now"));
}

void frmEfileMsg::SetUpAccountMessage(const QString& resetLink)
{
    use_ = Use::Account;
    // The link may be empty; a click on Forgot Password then does nothing, because the address
    // fails the check for a web page.
    lblWebSite->SetCaption(resetLink.trimmed());
    picEmailMsg->SetLeft(0);
    picEfileMsg->SetLeft(kPanelWidth);
    chkDoNotShowEfileMsg->SetVisible(false);
    cmdEfile->SetVisible(false);
    cmdNo->SetCaption(QStringLiteral("OK"));
    SetCaption(QStringLiteral("Invalid Email/Password Combination"));
}

void frmEfileMsg::WriteSwitch()
{
    // Only the offer has a switch: the account message leaves the user's choice alone.
    if (use_ != Use::Offer)
        return;
    // A preference, not the user's data: a file that can only be read keeps the one it has.
    if (gDatabase().IsReadOnly())
        return;
    // The stored value has the opposite sense of the box: ticked writes 0, unticked writes -1.
    const QString value = chkDoNotShowEfileMsg->Value() == ui::vbChecked ? QStringLiteral("0") : QStringLiteral("-1");
    QString error;
    // A failed save is reported but does not hold up the caller, which goes on to close the dialog
    // with the answer given.
    if (!gDatabase().Run(QStringLiteral("UPDATE LogFile SET EfileMsg = ?;"), {db::Value(value)}, QStringLiteral("Update LogFile"), &error))
        ui::MsgBox(QStringLiteral("The choice could not be saved: ") + error, ui::vbCritical, QStringLiteral("E-File"));
}

void frmEfileMsg::cmdEfile_Click()
{
    // Creates the account table at the first acceptance, so later queries on EfileAccount find it.
    // A read-only file cannot take a new table and is passed over.
    if (!gDatabase().IsReadOnly() && !gDatabase().TableExists(QStringLiteral("EfileAccount")))
        gDatabase().CreateEfileAccount();
    Pause(1000);
    WriteSwitch();
    ui::DoEvents();
    // Set only by this button, so closing the window in another way leaves the 0 from Form_Load,
    // which means no.
    gEfileChosen = -1;
    Unload();
}

void frmEfileMsg::cmdNo_Click()
{
    if (cmdNo->Caption() == QLatin1String("Not Now"))
        gEfileChosen = 0;
    WriteSwitch();
    Unload();
}

// Changes only the look of the box. The choice is saved by WriteSwitch when one of the two buttons
// is pressed, so closing the window otherwise saves nothing.
void frmEfileMsg::chkDoNotShowEfileMsg_Click()
{
    const bool ticked = chkDoNotShowEfileMsg->Value() == ui::vbChecked;
    chkDoNotShowEfileMsg->SetFontBold(ticked);
    chkDoNotShowEfileMsg->SetForeColor(ticked ? QColor(255, 0, 0) : QColor(0, 0, 0));
}

void frmEfileMsg::lblForgotPass_Click()
{
    const QString address = lblWebSite->Caption();
    // Only a web page is opened; anything else the answer might carry is left alone.
    if (!address.startsWith(QLatin1String("http://")) && !address.startsWith(QLatin1String("https://")))
        return;
    gPartnerAddress = address;
    os::shell().Open(address);
    // The account wizard is closed along with this message, since the user now leaves to reset the
    // password. Find covers the case that no wizard is open.
    Unload();
    if (frmEfileAccount* wizard = ui::Forms::Find<frmEfileAccount>())
        wizard->Unload();
}

// The modal Show returns only after the dialog has closed, so gEfileChosen holds the final answer
// when it is read.
bool OfferEfile()
{
    frmEfileMsg* f = frmEfileMsgForm();
    f->SetUpOffer();
    f->Show(ui::vbModal);
    return gEfileChosen == -1;
}

// Returns nothing, as the user can only confirm or follow the reset link. In the second case the
// wizard has been unloaded by the time this returns, so a caller must not count on it still being
// open.
void ShowInvalidCombination(const QString& resetLink)
{
    frmEfileMsg* f = frmEfileMsgForm();
    f->SetUpAccountMessage(resetLink);
    f->Show(ui::vbModal);
}
