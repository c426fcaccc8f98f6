// The e-file log-in "Log In to E-file", modal: the user gives the e-file account's e-mail and
// password, the screen asks the e-file web service for the account, records the e-mail and the
// user id in the stored account row and goes on with what its opener asked for (the continuation
// flags gLoginForEfile, gLoginForProgress, gLoginForStatus, gLoginForSettings): the e-file screen
// or a page of the partner web site with the partner token.
//
// A refused log-in grows the window to show a red notice with a "Forgot Password" link; the
// password is never stored.
#pragma once
#include "platform/ui/Ui.h"

class frmEfileLogIn : public ui::Form {
public:
    frmEfileLogIn();

    ui::Label* lblIntro;
    ui::TextBox* txtEmail;
    ui::TextBox* txtPassword;
    ui::CommandButton* cmdLogIn;
    ui::Label* lblForgotPassword;
    ui::Label* lblMsg;      // the refused log-in notice, red, hidden in the compact layout
    ui::Label* lblForgot;   // "Forgot Password" over the blank gap of lblMsg

    // Hidden working controls, outside the visible area.
    ui::CommandButton* cmdSend;   // sends the account request
    ui::TextBox* txtUserID;       // the account's user id: stored, then the answer's
    ui::Label* lblAccount;        // the request as sent
    ui::Label* lblCredential;     // the request as logged (password blanked)
    ui::Label* lblGuid;
    ui::Label* lblEmail;
    ui::Label* lblPassword;
    ui::Label* lblProductKey;
    ui::Label* lblProductName;
    ui::Label* lblPartnerSite;    // the stored partner address

    // -1 when the last request refused the log-in or failed.
    short bLogInFailed = 0;
    // The reset link of the last answer that gave one.
    QString strResetLink;
    // The partner web site's host.
    QString strPartnerSite;

    // The two layouts: compact (2740 twips high) and the refused log-in's (3560 twips high).
    void ShowCompactLayout();
    void ShowInvalidPasswordLayout();
    // The password-reset page: the answer's reset link, or the partner site's page.
    void OpenPasswordResetPage();

private:
    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    void cmdLogIn_Click();
    void LogIn();
    void cmdSend_Click();
    void LoadAccountEmail();
    void LoadAccountUserId();
    void FillProductValues();
    // The continuations of a successful log-in; false when a partner continuation found no stored
    // partner address (the log-in then ends at once, hidden).
    bool RunContinuations();
    void ClosePartnerLeg();

    bool cursorPlaced_ = false;   // the cursor was put into the first box left to fill
};

frmEfileLogIn* frmEfileLogInForm();

// Opens the log-in modally, with what the account wizard handed over, when it did.
void ShowEfileLogIn();
