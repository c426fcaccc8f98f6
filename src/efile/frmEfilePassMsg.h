// The notice "New E-file Password Requirements", modal: the password kept from earlier use does not
// meet the password rules. Its one button sends the stored e-mail and old password once more as an
// account request (which renews the partner token and may give a reset link) and opens the reset
// link, or the partner site's log-in page, in the web browser, where the password is changed.
#pragma once
#include "platform/ui/Ui.h"

class frmEfilePassMsg : public ui::Form {
public:
    frmEfilePassMsg();

    ui::Label* lblMsg;
    ui::CommandButton* cmdChangePassword;

    // Hidden working controls.
    ui::CommandButton* cmdSend;   // sends the account request
    ui::TextBox* txtPassword;     // the stored old password, put there by the caller
    ui::TextBox* txtEmail;        // the stored e-mail
    ui::Label* lblAccount;        // the request as sent
    ui::Label* lblGuid;
    ui::Label* lblProductKey;
    ui::Label* lblProductName;
    ui::Label* lblWebSite;        // the stored partner address

    // -1 when the request went to a service other than the built-in one.
    short bTestService = 0;
    // The partner site whose log-in page is the fallback.
    QString strPartnerHost;
    // The reset link of the answer.
    QString strResetLink;

private:
    void Form_Load();
    void LoadPassMsgAccount();
    void cmdChangePassword_Click();
    void cmdSend_Click();
    void OpenPartnerPasswordPage();
};

frmEfilePassMsg* frmEfilePassMsgForm();

// Shows the notice modally for the stored password that fails the password rules.
void ShowEfilePassMsg(const QString& storedPassword);
