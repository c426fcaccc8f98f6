// The e-file message window, modal, with two uses set up by its caller: the e-file offer shown
// before the IRS copy is printed ("E-File" or "Not Now", with a do-not-show box), and the account
// message of the account wizard (the e-mail address belongs to an account but the password does
// not open it) with its "Forgot Password" link to the service's reset page.
#pragma once
#include "platform/help/RichTextBox.h"
#include "platform/ui/Ui.h"

// -1 when the user chose "E-File" in the offer, 0 otherwise (0 again at every load).
extern short gEfileChosen;
// The last partner or service web address the program opened.
extern QString gPartnerAddress;

class frmEfileMsg : public ui::Form {
public:
    frmEfileMsg();

    ui::PictureBox* picEfileMsg;       // the offer panel
    ui::Label* lblMsg;
    ui::Label* lblBenefit;
    ui::PictureBox* picEmailMsg;       // the account panel
    ui::RichTextBox* lblEmailMsg;
    ui::Label* lblForgotPass;
    ui::CommandButton* cmdEfile;
    ui::CommandButton* cmdNo;
    ui::CheckBox* chkDoNotShowEfileMsg;
    ui::Label* lblWebSite;             // the reset address, outside the visible area

    // The two uses: each moves its panel into view, sets the buttons and captions.
    void SetUpOffer();
    void SetUpAccountMessage(const QString& resetLink);

private:
    enum class Use { None, Offer, Account };

    void Form_Load();
    void cmdEfile_Click();
    void cmdNo_Click();
    void chkDoNotShowEfileMsg_Click();
    void lblForgotPass_Click();
    // Stores the offer's show-once switch: "0" when the box is ticked, "-1" when it is clear.
    void WriteSwitch();

    Use use_ = Use::None;
};

frmEfileMsg* frmEfileMsgForm();

// The offer before the IRS copy is printed, shown modally: true when the user chose "E-File".
bool OfferEfile();
// The account message with the service's reset address, shown modally.
void ShowInvalidCombination(const QString& resetLink);
