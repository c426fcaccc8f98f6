// The e-file account wizard "Create E-File Account", modal: the user gives an e-mail address and
// a password, the wizard asks the e-file web service whether an account exists for them and
// either hands over to the e-file log-in (account found), closes with the account message (wrong
// password), or takes the account holder's data, confirms them and creates the account.
//
// Panels: picUserAccount (step -1, e-mail and password), PicUserInfo[0] (step 0, account holder),
// PicUserInfo[1] (step 1, confirmation, and the account-created state).
#pragma once
#include "platform/help/RichTextBox.h"
#include "platform/ui/Ui.h"
#include <array>
#include <optional>

// What the wizard hands to the e-file log-in screen before showing it (the log-in's txtUserID,
// lblGuid and lblProductKey).
struct EfileLogInHandOver {
    QString userId;
    QString installId;    // lower case, without braces
    QString productKey;
    bool pending = false;   // made and not yet taken by the log-in
};
// The last hand-over made by the wizard.
const EfileLogInHandOver& LastEfileLogInHandOver();
// The hand-over the log-in has not taken yet (taking it marks it taken); none when there is none.
std::optional<EfileLogInHandOver> TakeEfileLogInHandOver();

class frmEfileAccount : public ui::Form {
public:
    frmEfileAccount();

    // E-mail and password panel.
    ui::PictureBox* picUserAccount;
    ui::TextBox* txtEmail;
    ui::TextBox* txtPassword;
    ui::TextBox* txtConfirmPassword;
    ui::CheckBox* chkPass;

    // Account-holder panel (PicUserInfo[0]) and confirmation panel (PicUserInfo[1]).
    std::array<ui::PictureBox*, 2> PicUserInfo{};
    ui::Label* lblHeader;
    ui::Label* lblUserEmail;
    ui::TextBox* txtFName;
    ui::TextBox* txtLName;
    ui::TextBox* txtCompany;
    ui::TextBox* txtAddress1;
    ui::TextBox* txtAddress2;
    ui::TextBox* txtCity;
    ui::ComboBox* cboState;
    ui::TextBox* txtZip;
    ui::TextBox* txtPhone;
    ui::TextBox* txtPhoneExt;
    ui::TextBox* txtFax;

    ui::Label* Label33;
    ui::Label* Label32;
    ui::RichTextBox* lblAccountMsg;
    ui::Label* lblEmail;
    ui::Label* lblPassword;
    ui::Label* lblFirstName;
    ui::Label* lblLastName;
    ui::Label* lblCompany;
    ui::Label* lblAddress1;
    ui::Label* lblAddress2;
    ui::Label* lblCity;
    ui::Label* lblState;
    ui::Label* lblZipcode;
    ui::Label* lblPhone;
    ui::Label* lblPhoneExt;
    ui::Label* lblFax;
    ui::Label* lblEfileCost;

    ui::CommandButton* cmdPrevious;
    ui::CommandButton* cmdNext;

    // Hidden working controls, outside the visible area.
    ui::TextBox* txtGuid;      // the install GUID of the current press of Next
    ui::TextBox* txtUserID;    // the user id the service returned
    ui::TextBox* lblAccount;   // the request text handed to the exchange
    ui::CommandButton* cmdSend; // runs the exchange
    ui::Label* lblProductKey;
    ui::Label* lblProductName;

    // -1 e-mail and password, 0 account holder, 1 confirmation.
    int iStep = -1;
    // -1 or 0: the last retrieve found no usable account / the last create failed.
    short bRetrieveFailed = 0;
    // The last retrieve answer could not be used (the user has been told so).
    bool bAnswerUnusable = false;
    // The last retrieve answer refused the password of an existing account (the user has been told so).
    bool bPasswordRefused = false;
    short bCreateFailed = 0;

    // The stored account row: replaced from the fields (false, with a message shown, when it could
    // not be stored; the row stored before stays then), loaded into the fields.
    bool SaveEfileAccount();
    void LoadEfileAccount();
    // Records the user id with the created mark and switches the e-file menus; false when there is
    // no user id or no stored row took it (the menus then stay as they are).
    bool SetAccountCreated();
    // The account-holder checks; on the first failure its message is shown and false returned.
    bool CheckRequiredFields();
    void ShowRequiredFieldsList();

private:
    void BuildEmailPanel();
    void BuildHolderPanel();
    void BuildConfirmPanel();
    void WireFieldRules();

    void Form_Load();
    void Form_QueryUnload(int& cancel, int unloadMode);
    void cmdNext_Click();
    void cmdPrevious_Click();
    void cmdSend_Click();
    void cboState_Click();
    void cboState_LostFocus();
    void chkPass_Click();

    void NextFromEmailPanel(const QString& installId);
    void LeavePanel(const QString& installId);
    void HandOverToLogIn(const QString& installId);
    void EnterAccountCreatedState();
    void ShowCreateInstruction();
    void FillProductLabels();
    QByteArray BuildRequest(const QString& installId, bool create) const;
    void TypeFormatted(ui::TextBox* box, int& keyAscii, const QString& accepted, QString (*format)(const QString&),
                       int maxLength);
    // The stored account's columns that a value exceeds, as a message; empty when all fit.
    QString ColumnLengthProblem() const;
    bool StateIsListed(const QString& state) const;
    // The entry step on a box (a ZIP code or telephone laid out by its kind's reader when it takes
    // it), when left or at Next, and on every box of the wizard at Next.
    void EnterBox(ui::TextBox* box, bool left);
    void EnterBoxes();
    // Puts the cursor into the first box left to fill of the panel in sight; false when it could not.
    bool FocusFirstBoxToFill();

    QString installId_;   // the install id of the current press of Next
    bool cursorPlaced_ = false;   // the window opened with the cursor in its first box left to fill
};

frmEfileAccount* frmEfileAccountForm();

// Opens the wizard modally (the main window's "Create an E-file Account").
void ShowEfileAccount();
