// The account wizard used as a new or returning user would, against the fake service.
#include "EfileAccountFixture.h"
#include "support/ShellRecorder.h"
#include <QJsonObject>

using testing_support::Click;
using testing_support::Containing;
using testing_support::Leave;
using testing_support::Type;

namespace {

// The short way through the wizard: the first request finds the account, so the holder and
// confirmation panels are skipped. The row is stored and marked, and the log-in takes over.
TEST_F(EfileAccountTest, AnExistingAccountIsStoredAndHandedToTheLogIn)
{
    const QString id = Service::SampleUserId();
    service.SetAnswer(Service::kAccount, Service::AccountExists(id));
    frmEfileAccount* f = Open();
    // The button stays disabled until both password boxes hold text; EnterCredentials fills them
    // and so enables it.
    EXPECT_FALSE(f->cmdNext->Enabled());
    EXPECT_EQ(f->cmdPrevious->Caption(), QStringLiteral("Cancel"));
    testing_support::SaveScreenshot(f, QStringLiteral("efile_account_1_email"));
    // Backslashes pass the password filter and travel as they are.
    EnterCredentials(f, QStringLiteral("Ann.Lee@Example.com"), QStringLiteral("Pa\\ss!w0rd"), QStringLiteral("Pa\\ss!w0rd"));
    ASSERT_TRUE(f->cmdNext->Enabled());
    // The whole exchange runs inside this click. The request, the stored row and the hand-over can
    // therefore be checked straight afterwards without waiting.
    Click(f->cmdNext);

    const auto requests = service.Requests();
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_TRUE(requests[0].IsValidJson()) << requests[0].body.constData();
    const QJsonObject r = requests[0].Json();
    // Five members mean the retrieve form, which has no holder data.
    EXPECT_EQ(r.size(), 5);
    EXPECT_EQ(r.value(QStringLiteral("password")).toString(), QStringLiteral("Pa\\ss!w0rd"));
    EXPECT_EQ(r.value(QStringLiteral("email")).toString(), QStringLiteral("Ann.Lee@Example.com"));
    EXPECT_EQ(r.value(QStringLiteral("productKey")).toString(), QString::fromLatin1(efile::kProductKey));
    // Kept for comparison with the hand-over below: the log-in must go on with the same install id
    // that the service was given in this request.
    const QString installId = r.value(QStringLiteral("InstallGuid")).toString();
    EXPECT_EQ(installId.size(), 36);
    EXPECT_EQ(installId, installId.toLower());

    // Stored, marked, menus switched, handed over to the log-in behind the guide.
    EXPECT_EQ(StoredRows(), 1);
    EXPECT_EQ(Stored(QStringLiteral("Efile_EMAIL")), QStringLiteral("Ann.Lee@Example.com"));
    // The row is written without the password, although the request carried it.
    EXPECT_EQ(Stored(QStringLiteral("Efile_PASSWORD")), QString());
    EXPECT_EQ(Stored(QStringLiteral("UserID")), id);
    // Flags in the table and in the globals are -1 for true and 0 for false, so a comparison with
    // 1 would miss a set flag.
    EXPECT_EQ(Stored(QStringLiteral("AccountCreated")), QStringLiteral("-1"));
    EXPECT_GE(main.switches, 1);
    EXPECT_EQ(logInShown, 1);
    EXPECT_EQ(guideTabs, std::vector<int>{0});
    EXPECT_EQ(gLoginForEfile, -1);
    EXPECT_EQ(LastEfileLogInHandOver().userId, id);
    EXPECT_EQ(LastEfileLogInHandOver().installId, installId);
    EXPECT_EQ(LastEfileLogInHandOver().productKey, QString::fromLatin1(efile::kProductKey));
    // The wizard is hidden and not unloaded when it hands over, so its object still exists while
    // the log-in is shown.
    ASSERT_TRUE(ui::Forms::IsLoaded<frmEfileAccount>());
    EXPECT_FALSE(f->Visible());
    EXPECT_TRUE(dialogs.Shown().empty());

    const QString log = LogText();
    EXPECT_TRUE(log.startsWith(QLatin1String("[CREATE ACCOUNT]\r\n")));
    EXPECT_FALSE(log.contains(QStringLiteral("w0rd")));
}

// The long way through the wizard: nothing is found for the e-mail, the holder is entered and
// confirmed, and a second request creates the account. The test follows one window through its
// steps and checks at each what has been stored so far.
TEST_F(EfileAccountTest, ANewUserCreatesTheAccount)
{
    const QString id = Service::SampleUserId();
    // A queued answer is used up before the standing one applies. The first request therefore
    // hears that there is no account and the second that it was created.
    service.QueueAnswer(Service::kAccount, Service::NoAccount());
    service.SetAnswer(Service::kAccount, Service::AccountCreated(id));
    frmEfileAccount* f = Open();
    EnterCredentials(f, QStringLiteral("ann@example.com"), QStringLiteral("Secret!9x"), QStringLiteral("Secret!9x"));
    Click(f->cmdNext);

    // Step 2: the account holder.
    ASSERT_TRUE(ui::Forms::IsLoaded<frmEfileAccount>());
    // iStep is -1 on the e-mail panel, 0 on the holder panel and 1 on the confirmation.
    EXPECT_EQ(f->iStep, 0);
    EXPECT_EQ(f->Caption(), QStringLiteral("Create Account Step 2"));
    EXPECT_EQ(f->lblUserEmail->Caption(), QStringLiteral("ann@example.com"));
    EXPECT_TRUE(f->PicUserInfo[0]->Visible());
    EXPECT_FALSE(f->picUserAccount->Visible());
    EXPECT_EQ(f->cmdPrevious->Caption(), QStringLiteral("Back to Previous Step"));
    Type(f->txtFName, QStringLiteral("Ann"));
    Type(f->txtLName, QStringLiteral("O'Neil"));
    Type(f->txtAddress1, QStringLiteral("1 Main St"));
    Type(f->txtCity, QStringLiteral("Albany"));
    Type(f->cboState, QStringLiteral("ny"));
    Type(f->txtZip, QStringLiteral("12207"));
    Type(f->txtPhone, QStringLiteral("5185550100"));
    // Typing shapes the text: "ny" ends up in capitals, and the ten digits of the phone get their
    // parentheses, blank and dash. The shaped text is what is stored and sent.
    EXPECT_EQ(f->cboState->Text(), QStringLiteral("NY"));
    EXPECT_EQ(f->txtPhone->Text(), QStringLiteral("(518) 555-0100"));
    testing_support::SaveScreenshot(f, QStringLiteral("efile_account_2_holder"));
    Click(f->cmdNext);

    // Step 3: confirmation; the row is stored with the holder's data and no password.
    EXPECT_EQ(f->iStep, 1);
    EXPECT_EQ(f->Caption(), QStringLiteral("Create Account Step 3"));
    EXPECT_EQ(f->cmdNext->Caption(), QStringLiteral("Create Account"));
    EXPECT_EQ(f->lblLastName->Caption(), QStringLiteral("O'Neil"));
    EXPECT_EQ(f->lblPassword->Caption(), QStringLiteral("*********"));   // masked, as its box shows it
    // An apostrophe is stored as a double quote, while the label above and the request below show
    // O'Neil. Code that reads the row directly sees the stored form and has to turn it back.
    EXPECT_EQ(Stored(QStringLiteral("Efile_LASTNAME")), QStringLiteral("O\"Neil"));
    EXPECT_EQ(Stored(QStringLiteral("Efile_STATE")), QStringLiteral("NY"));
    EXPECT_EQ(Stored(QStringLiteral("Efile_PASSWORD")), QString());
    EXPECT_EQ(Stored(QStringLiteral("PRODUCTNAME")), QString::fromLatin1(efile::kProductName));
    // The row exists by now, but the menus are switched only after the service has confirmed the
    // account.
    EXPECT_EQ(main.switches, 0);
    testing_support::SaveScreenshot(f, QStringLiteral("efile_account_3_confirm"));

    // Has to be registered before the click, because the message box opens and closes inside that
    // click.
    dialogs.ExpectMsgBox(QStringLiteral("Your account is successfully created."), ui::vbOK, QStringLiteral("Create E-file Account"));
    Click(f->cmdNext);
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].icon, ui::vbInformation);

    const auto requests = service.Requests();
    ASSERT_EQ(requests.size(), 2u);
    const QJsonObject create = requests[1].Json();
    EXPECT_EQ(create.size(), 16);
    EXPECT_EQ(create.value(QStringLiteral("lastName")).toString(), QStringLiteral("O'Neil"));
    EXPECT_EQ(create.value(QStringLiteral("phoneNumber")).toString(), QStringLiteral("(518) 555-0100"));
    EXPECT_TRUE(create.value(QStringLiteral("companyName")).isNull());
    EXPECT_TRUE(create.value(QStringLiteral("faxNumber")).isNull());
    // A new install id is made for each request, so the one sent with the check is not used again
    // for the creation.
    EXPECT_NE(create.value(QStringLiteral("InstallGuid")), requests[0].Json().value(QStringLiteral("InstallGuid")));

    // The account-created state.
    EXPECT_EQ(f->Caption(), QStringLiteral("Account Created"));
    // The same two buttons change their meaning with the state. From here on, Next leads to the
    // log-in and Previous closes the window.
    EXPECT_EQ(f->cmdNext->Caption(), QStringLiteral("E-file My Forms"));
    EXPECT_EQ(f->cmdPrevious->Caption(), QStringLiteral("Close"));
    EXPECT_EQ(f->Label33->Caption(), QStringLiteral("Account Successfully Created!"));
    EXPECT_EQ(f->lblAccountMsg->BoldRuns(), QStringList{QStringLiteral("E-file My Forms")});
    EXPECT_EQ(Stored(QStringLiteral("UserID")), id);
    EXPECT_EQ(Stored(QStringLiteral("AccountCreated")), QStringLiteral("-1"));
    // Exactly one switch: storing the row on the way to step 3 must not add another.
    EXPECT_EQ(main.switches, 1);
    testing_support::SaveScreenshot(f, QStringLiteral("efile_account_4_created"));

    // This second press after success must not create a second account; it goes to the log-in with
    // the id just stored.
    Click(f->cmdNext);
    EXPECT_EQ(logInShown, 1);
    EXPECT_EQ(LastEfileLogInHandOver().userId, id);
    // Two requests have been logged by now, the check and the creation, and neither may show the
    // password.
    EXPECT_FALSE(LogText().contains(QStringLiteral("Secret!9x")));
}

// A row already in the table makes the wizard open on the holder panel, filled from that row and
// without the first check. Pressing Next twice therefore sends a single request, the creation.
TEST_F(EfileAccountTest, AStoredAccountOpensOnTheHolderPanelAndSendsItsPasswordAsStored)
{
    Account a;
    a.password = QStringLiteral("Q\"uo\\te!1");   // from an older version that kept it
    StoreAccount(a);
    service.SetAnswer(Service::kAccount, Service::AccountCreated(Service::SampleUserId()));
    frmEfileAccount* f = Open();
    EXPECT_EQ(f->iStep, 0);
    EXPECT_EQ(f->Caption(), QStringLiteral("Create Account Step 2"));
    // The window is resized with its panels: about 8040 high for the holder, against about 6000
    // for the e-mail panel. The tolerance leaves room for rounding and the window frame.
    EXPECT_NEAR(f->Height(), 8040, 90);
    EXPECT_EQ(f->txtFName->Text(), QStringLiteral("Ann"));
    Click(f->cmdNext);
    ASSERT_EQ(f->iStep, 1);
    dialogs.ExpectMsgBox(QStringLiteral("Your account is successfully created."));
    Click(f->cmdNext);
    ASSERT_EQ(service.Requests().size(), 1u);
    // The stored password contains a quote and a backslash, so the body is valid JSON only if both
    // were escaped.
    ASSERT_TRUE(service.Requests()[0].IsValidJson());
    EXPECT_EQ(service.Requests()[0].Json().value(QStringLiteral("password")).toString(), a.password);
    // The backslash would appear doubled in a logged JSON text and single in a plain one, so both
    // spellings are searched for.
    EXPECT_FALSE(LogText().contains(QStringLiteral("uo\\\\te")));
    EXPECT_FALSE(LogText().contains(QStringLiteral("uo\\te")));
}

// Following the reset link closes the message and the wizard with it, whereas pressing OK leaves
// the wizard open. No account was confirmed, so the menus stay as they are.
TEST_F(EfileAccountTest, AWrongPasswordShowsTheResetLinkWhichOpensForHttpAndHttps)
{
    // The second link has capitals, an underscore, an ampersand and an escaped letter. It must
    // reach the label, the global and the shell exactly as the service sent it.
    for (const char* link : {"http://efile.example/reset?id=7", "https://efile.example/Reset_Password?id=7&t=%41"}) {
        SCOPED_TRACE(link);
        const QString reset = QString::fromLatin1(link);
        service.SetAnswer(Service::kAccount, Service::InvalidPassword(reset));
        testing_support::ShellRecorder shell;
        frmEfileAccount* f = Open();
        EnterCredentials(f, QStringLiteral("ann@example.com"), QStringLiteral("Secret!9x"), QStringLiteral("Secret!9x"));
        dialogs.ExpectModal(QStringLiteral("frmEfileMsg"), [&](ui::Form& form) {
            auto& msg = static_cast<frmEfileMsg&>(form);
            EXPECT_EQ(msg.Caption(), QStringLiteral("Invalid Email/Password Combination"));
            EXPECT_EQ(msg.lblWebSite->Caption(), reset);
            // The mirror image of the offer: the e-mail panel is moved to 0 and the offer panel
            // aside to 6840. The offer's button and tick box are hidden, and the remaining button
            // reads OK.
            EXPECT_EQ(msg.picEmailMsg->Left(), 0);
            EXPECT_EQ(msg.picEfileMsg->Left(), 6840);
            EXPECT_FALSE(msg.cmdEfile->Visible());
            EXPECT_FALSE(msg.chkDoNotShowEfileMsg->Visible());
            EXPECT_EQ(msg.cmdNo->Caption(), QStringLiteral("OK"));
            EXPECT_EQ(msg.lblEmailMsg->BoldRuns(), QStringList{QStringLiteral("Forgot Password")});
            testing_support::SaveScreenshot(&msg, QStringLiteral("efile_msg_account"));
            Click(msg.lblForgotPass);
        });
        Click(f->cmdNext);
        EXPECT_EQ(shell.Opened(), QStringList{reset});
        EXPECT_EQ(gPartnerAddress, reset);
        EXPECT_FALSE(ui::Forms::IsLoaded<frmEfileMsg>());
        EXPECT_FALSE(ui::Forms::IsLoaded<frmEfileAccount>());
        EXPECT_EQ(main.switches, 0);
        dialogs.VerifyAndClear();
    }
}

// The button pressed here is the one that reads "Not Now" in the offer and records the switch
// there. In this use it must write nothing; with the box clear a mistaken write would turn '0'
// into "-1".
TEST_F(EfileAccountTest, TheAccountMessageLeavesTheOfferSwitchAlone)
{
    Db().Execute(QStringLiteral("UPDATE LogFile SET EfileMsg = '0'"));
    service.SetAnswer(Service::kAccount, Service::InvalidPassword(QStringLiteral("http://h/r")));
    frmEfileAccount* f = Open();
    EnterCredentials(f, QStringLiteral("ann@example.com"), QStringLiteral("Secret!9x"), QStringLiteral("Secret!9x"));
    dialogs.ExpectModal(QStringLiteral("frmEfileMsg"), [](ui::Form& form) {
        Click(static_cast<frmEfileMsg&>(form).cmdNo);
    });
    Click(f->cmdNext);
    // OK closes only the message, and the wizard is still there for another attempt.
    EXPECT_TRUE(ui::Forms::IsLoaded<frmEfileAccount>());
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT EfileMsg FROM LogFile")).toString(), QStringLiteral("0"));
    EXPECT_EQ(Stored(QStringLiteral("AccountCreated")), QString());
}

// A refused password leaves the user where something works: before an account is stored no log-in
// can be reached, so the message says to enter the account's password again, and the wizard stays
// open on its e-mail panel for it; the right password then goes on to the log-in.
TEST_F(EfileAccountTest, ARefusedPasswordKeepsTheWizardOpenForTheAccountsPassword)
{
    const QString id = Service::SampleUserId();
    // The refusal is used up by the first attempt, after which the standing answer recognises the
    // account, as it would once the right password is entered.
    service.QueueAnswer(Service::kAccount, Service::InvalidPassword(QStringLiteral("https://efile.example/reset?id=7")));
    service.SetAnswer(Service::kAccount, Service::AccountExists(id));
    frmEfileAccount* f = Open();
    EnterCredentials(f, QStringLiteral("ann@example.com"), QStringLiteral("Wrong!9x"), QStringLiteral("Wrong!9x"));
    dialogs.ExpectModal(QStringLiteral("frmEfileMsg"), [](ui::Form& form) {
        auto& msg = static_cast<frmEfileMsg&>(form);
        EXPECT_EQ(msg.lblEmailMsg->Text(),
                  QStringLiteral("The email you provided is already associated to an e-file account. If you have already signed "
                                 "up, please enter the password of that account and click Continue to Next Step again, or click "
                                 "the Forgot Password link below to retrieve your password."));
        EXPECT_EQ(msg.lblEmailMsg->BoldRuns(), QStringList{QStringLiteral("Forgot Password")});
        Click(msg.cmdNo);
    });
    Click(f->cmdNext);
    dialogs.VerifyAndClear();

    // Still on the e-mail panel, the passwords emptied, the cursor in the password box.
    ASSERT_TRUE(ui::Forms::IsLoaded<frmEfileAccount>());
    EXPECT_TRUE(f->Visible());
    // The refused answer must not move the wizard on: step, panels and caption are those of a
    // newly opened window, except that the e-mail is kept.
    EXPECT_EQ(f->iStep, -1);
    EXPECT_TRUE(f->picUserAccount->Visible());
    EXPECT_FALSE(f->PicUserInfo[0]->Visible());
    EXPECT_EQ(f->Caption(), QStringLiteral("Create E-File Account"));
    EXPECT_EQ(f->txtEmail->Text(), QStringLiteral("ann@example.com"));
    // Both boxes are emptied, so the new password has to be entered twice and an old confirmation
    // cannot be left standing beside it.
    EXPECT_TRUE(f->txtPassword->Text().isEmpty());
    EXPECT_TRUE(f->txtConfirmPassword->Text().isEmpty());
    EXPECT_EQ(f->ActiveControl(), f->txtPassword);
    EXPECT_EQ(StoredRows(), 0);
    EXPECT_EQ(main.switches, 0);
    EXPECT_EQ(logInShown, 0);
    // The guide closes together with the wizard, so a count of zero also shows that the wizard was
    // not closed and opened again in between.
    EXPECT_EQ(guideClosed, 0);

    // The account's password: the account is stored and handed to the log-in.
    EnterCredentials(f, QStringLiteral("ann@example.com"), QStringLiteral("Secret!9x"), QStringLiteral("Secret!9x"));
    Click(f->cmdNext);
    EXPECT_TRUE(dialogs.Shown().size() == 1u) << "only the account message was shown";
    ASSERT_EQ(service.RequestCount(), 2u);
    EXPECT_EQ(service.Requests()[1].Json().value(QStringLiteral("password")).toString(), QStringLiteral("Secret!9x"));
    EXPECT_EQ(Stored(QStringLiteral("UserID")), id);
    EXPECT_EQ(Stored(QStringLiteral("AccountCreated")), QStringLiteral("-1"));
    EXPECT_EQ(logInShown, 1);
    EXPECT_EQ(LastEfileLogInHandOver().userId, id);
}

// When no answer comes at all, the wizard treats the user as new and goes on without a word. This
// differs from an answer that came but cannot be used, which stops on the e-mail panel with a
// message.
TEST_F(EfileAccountTest, NoAnswerToTheRetrieveGoesOnToTheHolderPanelSilently)
{
    service.SetAnswer(Service::kAccount, Service::CloseConnection());
    frmEfileAccount* f = Open();
    EnterCredentials(f, QStringLiteral("ann@example.com"), QStringLiteral("Secret!9x"), QStringLiteral("Secret!9x"));
    Click(f->cmdNext);
    EXPECT_EQ(f->iStep, 0);
    // Remembers that the check had no result; the flag uses -1 for true.
    EXPECT_EQ(f->bRetrieveFailed, -1);
    EXPECT_TRUE(dialogs.Shown().empty());
    EXPECT_EQ(logInShown, 0);
    // The request is not repeated after the connection breaks.
    EXPECT_EQ(service.RequestCount(), 1u);
}

// A retrieve answer that cannot be used says so and keeps the user on the e-mail panel; nothing is
// stored and the log-in is not shown.
TEST_F(EfileAccountTest, AnUnusableRetrieveAnswerSaysSoAndStaysOnTheEmailPanel)
{
    const QString id = Service::SampleUserId();
    // Added to the answers that are wrong in some other way, so that a missing token cannot be the
    // reason they are refused.
    const QByteArray token = ",\"TokenPair\":{\"PartnerToken\":\"t\"}";
    // These are faults of different kinds, from the status and the JSON itself to the place, type
    // and value of single members. The user sees the same message for each, since the difference
    // would not help them.
    const std::pair<const char*, Service::Answer> cases[] = {
        {"HTTP 500", Service::ServerError()},
        {"not JSON", Service::Reply(200, "UserId:" + id.toUtf8() + ",AccountAlreadyExists:true")},
        {"empty object", Service::Reply(200, "{}")},
        {"members in a list inside the details",
         Service::Account("{\"Items\":[{\"UserId\":\"" + id.toUtf8() + "\",\"AccountAlreadyExists\":true" + token + "}]}")},
        {"flag as a text", Service::Account("{\"UserId\":\"" + id.toUtf8() + "\",\"AccountAlreadyExists\":\"true\"" + token + "}")},
        {"user id missing", Service::Account("{\"AccountAlreadyExists\":true" + token + "}")},
        {"zero user id", Service::AccountExists(Service::ZeroUserId())},
        {"user id of 5,000 characters", Service::AccountExists(id + QString(5000 - id.size(), QLatin1Char('a')))},
        {"answer announcing 1 GiB", Service::Hold("HTTP/1.1 200 OK\r\nContent-Length: 1073741824\r\n\r\n{")},
    };
    for (const auto& [name, answer] : cases) {
        SCOPED_TRACE(name);
        service.SetAnswer(Service::kAccount, answer);
        frmEfileAccount* f = Open();
        EnterCredentials(f, QStringLiteral("ann@example.com"), QStringLiteral("Secret!9x"), QStringLiteral("Secret!9x"));
        // The text is taken from the program's own function, so rewording it does not break the
        // test. What is checked is that the wording for an account check is used and not the one
        // for a new account.
        dialogs.ExpectMsgBox(efile::AnswerUnusableMessage(efile::SentRequest::AccountCheck), ui::vbOK,
                             QStringLiteral("Create E-file Account"));
        Click(f->cmdNext);
        dialogs.VerifyAndClear();
        ASSERT_FALSE(dialogs.Shown().empty());
        EXPECT_EQ(dialogs.Shown().back().icon, ui::vbCritical);
        // The form pointer is used further on, so this check is fatal: an unloaded wizard must end
        // the test here.
        ASSERT_FALSE(f->IsUnloaded());
        EXPECT_EQ(f->iStep, -1);
        EXPECT_TRUE(f->picUserAccount->Visible());
        EXPECT_EQ(StoredRows(), 0);
        EXPECT_EQ(main.switches, 0);
        EXPECT_EQ(logInShown, 0);
        // Open in the next round must give a new window. It starts on the e-mail panel again
        // because none of these answers stored a row.
        f->Unload();
        testing_support::Settle();
    }
}

// Each case starts from a stored, unconfirmed account and presses "Create Account" once. Whatever
// goes wrong, the wizard must stay on the confirmation with the row unmarked, so that the user can
// try again.
TEST_F(EfileAccountTest, CreateFailuresShowTheirMessageAndStayOnTheConfirmation)
{
    quint16 closedPort = 0;
    {
        // The inner block ends the service and gives up its port. The number is kept, and a
        // connection to a port on which nothing listens is refused.
        Service gone;
        closedPort = gone.Port();
    }
    const QString advice = efile::ConnectionAdvice();
    // The request went out: an answer that cannot be used leaves it unknown whether the account exists.
    const QString unusable = efile::AnswerUnusableMessage(efile::SentRequest::NewAccount);
    // A guard for the table below: an unusable answer to a creation must carry the wording for an
    // unknown outcome. If the two texts ever differ, the test stops here instead of failing case
    // by case.
    ASSERT_EQ(unusable, efile::OutcomeUnknownMessage(efile::SentRequest::NewAccount, efile::Unanswered::AnswerNotRead));
    const QString unknown = efile::OutcomeUnknownMessage(efile::SentRequest::NewAccount);
    // The service's reason, however long, is shortened as every reason of the service is.
    const QString longReason = QStringLiteral("The email is already in use by another account. ").repeated(400);
    const QString id = Service::SampleUserId();
    struct Case {
        const char* name;
        Service::Answer answer;
        // Set for the one case in which the settings file points at the closed port; the answer
        // given beside it is then not used.
        bool refused;   // connection refused instead of the answer
        testing_support::TextMatch text;
        int icon;
    };
    // The texts separate three situations. A refused connection sent nothing, so the user gets
    // advice on connecting. A request that went out without a usable answer may have created the
    // account, so the message says that the outcome is unknown. A refusal by the service shows the
    // service's own reason.
    const Case cases[] = {
        {"connection refused", Service::NoAnswer(), true,
         QStringLiteral("A connection with the server could not be established (Connection refused)\r\n\r\n") + advice,
         ui::vbInformation},
        // The request went out and no answer came: the account may exist.
        {"time limit", Service::NoAnswer(), false, unknown, ui::vbInformation},
        {"closed without an answer", Service::Hangup(), false, unknown, ui::vbInformation},
        {"reset without an answer", Service::CloseConnection(), false, unknown, ui::vbInformation},
        {"refused by the service", Service::CreateFailed(QStringLiteral("The email is already in use.")), false,
         QStringLiteral("The email is already in use."), ui::vbCritical},
        {"refused at 20 KB", Service::CreateFailed(longReason), false, longReason.left(500).trimmed() + QStringLiteral("..."),
         ui::vbCritical},
        // Answers that cannot be used.
        {"HTTP 500", Service::ServerError(), false, unusable, ui::vbCritical},
        {"HTTP 500 with an account", Service::Reply(500, Service::AccountCreated(id).body), false, unusable, ui::vbCritical},
        {"not JSON", Service::Reply(200, "UserId:" + id.toUtf8() + ",AccountCreated:true"), false, unusable, ui::vbCritical},
        {"empty object", Service::Reply(200, "{}"), false, unusable, ui::vbCritical},
        {"members in a list inside the details",
         Service::Account("{\"Items\":[{\"UserId\":\"" + id.toUtf8() + "\",\"AccountCreated\":true}]}"), false, unusable,
         ui::vbCritical},
        {"flag as a text", Service::Account("{\"UserId\":\"" + id.toUtf8() + "\",\"AccountCreated\":\"true\"}"), false, unusable,
         ui::vbCritical},
        {"user id missing", Service::Account("{\"AccountCreated\":true}"), false, unusable, ui::vbCritical},
        {"zero user id", Service::AccountCreated(Service::ZeroUserId()), false, unusable, ui::vbCritical},
        {"user id of 5,000 characters", Service::AccountCreated(id + QString(5000 - id.size(), QLatin1Char('a'))), false, unusable,
         ui::vbCritical},
        {"answer in a coding that cannot be undone", Service::Coded(Service::AccountCreated(id), "br"), false, unusable,
         ui::vbInformation},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Pressing Next writes the row again, so it is deleted and stored anew to give each case
        // the same start.
        Db().Execute(QStringLiteral("DELETE FROM EfileAccount"));
        StoreAccount(Account());
        service.SetAnswer(Service::kAccount, c.answer);
        // Written for each case, so that the closed port of the first one does not carry over to
        // the others.
        service.WriteIni(folder.path(), c.refused ? QStringLiteral("http://127.0.0.1:%1").arg(closedPort) : QString());
        // Short, so that the case in which the service stays silent ends quickly.
        efile::SetServiceTimeLimit(150);
        frmEfileAccount* f = Open();
        Click(f->cmdNext);
        ASSERT_EQ(f->iStep, 1);
        dialogs.ExpectMsgBox(c.text, ui::vbOK, QStringLiteral("Create E-file Account"));
        // The service lives through the whole loop and goes on counting, so the check is on the
        // difference and not on the total.
        const size_t before = service.RequestCount();
        Click(f->cmdNext);
        dialogs.VerifyAndClear();
        // One press, one request at most: none reached a refused connection.
        if (!c.refused) {
            EXPECT_TRUE(service.WaitForRequests(before + 1));
        }
        EXPECT_EQ(service.RequestCount(), before + (c.refused ? 0 : 1));
        ASSERT_FALSE(dialogs.Shown().empty());
        EXPECT_EQ(dialogs.Shown().back().icon, c.icon);
        // The failure is remembered and the button still reads "Create Account", which is what
        // makes another attempt from the same panel possible.
        EXPECT_EQ(f->bCreateFailed, -1);
        EXPECT_EQ(f->iStep, 1);
        EXPECT_EQ(f->cmdNext->Caption(), QStringLiteral("Create Account"));
        // The row is there but not marked, and it has no user id, even where the answer contained
        // one.
        EXPECT_EQ(Stored(QStringLiteral("AccountCreated")), QStringLiteral("0"));
        EXPECT_EQ(Stored(QStringLiteral("UserID")), QString());
        EXPECT_EQ(main.switches, 0);
        f->Unload();
        testing_support::Settle();
    }
}

// These checks run before anything is sent, so the service must see no request. Each refusal shows
// its message, puts the cursor where the correction is needed and empties only what has to be
// typed again.
TEST_F(EfileAccountTest, EmailAndPasswordChecks)
{
    struct Case {
        const char* email;
        const char* password;
        const char* confirm;
        const char* message;
        const char* title;
        const char* focus;
        // A password that is too weak empties both boxes, a mismatch empties only the
        // confirmation, and a fault in the e-mail leaves both passwords standing.
        bool passwordEmptied;
        bool confirmEmptied;
    };
    const char* weak = "The password entered does not meet the requirements.  Please enter another password.";
    // Secret-9x and Secret\9x are refused although both symbols can be typed into the box: a dash
    // or a backslash does not count as the required symbol. Secret99 has no symbol at all and Se!9
    // is too short. The address ending in .abcdefg shows that the last part may not be of any
    // length.
    const Case cases[] = {
        {"", "Secret!9x", "Secret!9x", "Please enter a valid email.", "Email Error", "txtEmail", false, false},
        {"ann@example", "Secret!9x", "Secret!9x", "The email you entered is not a valid email.", "Email Error", "txtEmail", false, false},
        {"ann@example.abcdefg", "Secret!9x", "Secret!9x", "The email you entered is not a valid email.", "Email Error", "txtEmail",
         false, false},
        {"ann@example.com", "Secret-9x", "Secret-9x", weak, "Invalid Password Entered", "txtPassword", true, true},
        {"ann@example.com", "Secret\\9x", "Secret\\9x", weak, "Invalid Password Entered", "txtPassword", true, true},
        {"ann@example.com", "Secret99", "Secret99", weak, "Invalid Password Entered", "txtPassword", true, true},
        {"ann@example.com", "Se!9", "Se!9", weak, "Invalid Password Entered", "txtPassword", true, true},
        {"ann@example.com", "Secret!9x", "secret!9x", "The Password and Confirm Password must match.", "Invalid Password Entered",
         "txtConfirmPassword", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.email + std::string(" / ") + c.password + " / " + c.confirm);
        frmEfileAccount* f = Open();
        EnterCredentials(f, QString::fromLatin1(c.email), QString::fromLatin1(c.password), QString::fromLatin1(c.confirm));
        dialogs.ExpectMsgBox(QString::fromLatin1(c.message), ui::vbOK, QString::fromLatin1(c.title));
        Click(f->cmdNext);
        dialogs.VerifyAndClear();
        ASSERT_FALSE(dialogs.Shown().empty());
        EXPECT_EQ(dialogs.Shown().back().icon, ui::vbCritical);
        ASSERT_NE(f->ActiveControl(), nullptr);
        // The control is compared by name because the table is built before any window exists to
        // point into.
        EXPECT_EQ(f->ActiveControl()->Name(), QString::fromLatin1(c.focus));
        EXPECT_EQ(f->txtPassword->Text().isEmpty(), c.passwordEmptied);
        EXPECT_EQ(f->txtConfirmPassword->Text().isEmpty(), c.confirmEmptied);
        EXPECT_EQ(f->iStep, -1);
        EXPECT_TRUE(service.Requests().empty());
        f->Unload();
        testing_support::Settle();
    }
}

// Marks the other side of the limits: an address wholly in capitals is valid, and a password of
// nine characters needs no capital letter as long as it has a digit and an accepted symbol.
TEST_F(EfileAccountTest, ACapitalisedAddressAndAPlainStrongPasswordPass)
{
    service.SetAnswer(Service::kAccount, Service::NoAccount());
    frmEfileAccount* f = Open();
    EnterCredentials(f, QStringLiteral("ANN@EXAMPLE.COM"), QStringLiteral("abcdefg1!"), QStringLiteral("abcdefg1!"));
    Click(f->cmdNext);
    EXPECT_TRUE(dialogs.Shown().empty());
    EXPECT_EQ(service.Requests().size(), 1u);
    EXPECT_EQ(f->iStep, 0);
}

TEST_F(EfileAccountTest, KeystrokesInPhoneZipAndPasswordBoxes)
{
    // The password boxes are on the first panel, the others on the account-holder panel.
    frmEfileAccount* first = Open();
    ui::TextBox* password = first->txtPassword;
    StoreAccount(Account());
    // The row stored just before makes this second window open on the holder panel. It is loaded
    // as a further instance beside the first, so the password box of the first stays usable for
    // the cases below.
    auto* f = static_cast<frmEfileAccount*>(ui::Forms::LoadInstance(std::make_unique<frmEfileAccount>()));
    testing_support::ShowForm(f);
    ASSERT_EQ(f->iStep, 0);
    // Each case sets a text with a caret and selection, types the keys one after another and
    // compares the resulting text and caret. In the keys, \b stands for backspace.
    struct Case {
        const char* name;
        ui::TextBox* box;
        QString start;
        int selStart;
        int selLength;
        QString keys;
        QString text;
        int caret;
    };
    // Digits are laid out anew after each key. Typing 9 behind the parenthesis of (518) 555-0100
    // gives the digits 95185550100; the first ten are kept and become (951) 855-5010, with the
    // caret still at 1. A full box with the caret at its end refuses a further digit. The ZIP box
    // adds its dash as soon as the fifth digit is typed.
    const Case cases[] = {
        {"phone, first digit", f->txtPhone, QString(), 0, 0, QStringLiteral("5"), QStringLiteral("(5"), 2},
        {"phone, third digit", f->txtPhone, QString(), 0, 0, QStringLiteral("518"), QStringLiteral("(518) "), 6},
        {"phone, sixth digit", f->txtPhone, QString(), 0, 0, QStringLiteral("518555"), QStringLiteral("(518) 555-"), 10},
        {"phone, ten digits", f->txtPhone, QString(), 0, 0, QStringLiteral("5185550100"), QStringLiteral("(518) 555-0100"), 14},
        {"phone, an eleventh digit", f->txtPhone, QStringLiteral("(518) 555-0100"), 14, 0, QStringLiteral("7"),
         QStringLiteral("(518) 555-0100"), 14},
        {"phone, a parenthesis", f->txtPhone, QString(), 0, 0, QStringLiteral("("), QStringLiteral("("), 1},
        {"phone, a blank", f->txtPhone, QString(), 0, 0, QStringLiteral(" "), QStringLiteral("("), 1},
        {"phone, a letter", f->txtPhone, QStringLiteral("(518"), 4, 0, QStringLiteral("x"), QStringLiteral("(518"), 4},
        {"phone, a digit after the parenthesis", f->txtPhone, QStringLiteral("(518) 555-0100"), 1, 0, QStringLiteral("9"),
         QStringLiteral("(951) 855-5010"), 1},
        {"phone, all selected, a dash", f->txtPhone, QStringLiteral("(518) 555-0100"), 0, 14, QStringLiteral("-"),
         QStringLiteral("("), 1},
        {"phone, backspace after the blank, then a digit", f->txtPhone, QStringLiteral("(518) "), 6, 0, QStringLiteral("\b5"),
         QStringLiteral("(518) 5"), 7},
        {"fax, ten digits", f->txtFax, QString(), 0, 0, QStringLiteral("5185550199"), QStringLiteral("(518) 555-0199"), 14},
        {"zip, five digits", f->txtZip, QString(), 0, 0, QStringLiteral("12207"), QStringLiteral("12207-"), 6},
        {"zip, nine digits", f->txtZip, QString(), 0, 0, QStringLiteral("122071234"), QStringLiteral("12207-1234"), 10},
        {"zip, a tenth digit", f->txtZip, QStringLiteral("12207-1234"), 10, 0, QStringLiteral("5"), QStringLiteral("12207-1234"), 10},
        {"zip, a letter", f->txtZip, QStringLiteral("122"), 3, 0, QStringLiteral("a"), QStringLiteral("122"), 3},
        {"password, refused characters", password, QString(), 0, 0, QStringLiteral("a b.c,d;e\"f"), QStringLiteral("abcdef"), 6},
        {"password, the listed symbols", password, QString(), 0, 0, QStringLiteral("!#$%&()*+-/?\\^_"),
         QStringLiteral("!#$%&()*+-/?\\^_"), 15},
        {"password, a sixteenth character", password, QStringLiteral("abcdefghijklmno"), 15, 0, QStringLiteral("p"),
         QStringLiteral("abcdefghijklmno"), 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.box->SetText(c.start);
        testing_support::Focus(c.box);
        // Set after the text and the focus, as either of those can move the caret or change the
        // selection.
        c.box->SetSelStart(c.selStart);
        c.box->SetSelLength(c.selLength);
        Type(c.box, c.keys);
        EXPECT_EQ(c.box->Text(), c.text);
        EXPECT_EQ(c.box->SelStart(), c.caret);
    }
}

// Covers what happens when a box is left, as opposed to what happens while typing: enabling Next,
// and tidying half-finished phone and ZIP texts.
TEST_F(EfileAccountTest, LeaveRulesOfPhoneZipAndPasswords)
{
    frmEfileAccount* f = Open();
    EXPECT_FALSE(f->cmdNext->Enabled());
    // Filling the confirmation alone is not enough, and leaving the empty password box changes
    // nothing. Only when the password box is left with text in it do both hold something and Next
    // becomes available.
    Type(f->txtConfirmPassword, QStringLiteral("abc"));
    Leave(f->txtConfirmPassword, f->txtEmail);
    EXPECT_FALSE(f->cmdNext->Enabled()) << "the password box is still empty";
    Leave(f->txtPassword, f->txtEmail);
    EXPECT_FALSE(f->cmdNext->Enabled());
    Type(f->txtPassword, QStringLiteral("x"));
    Leave(f->txtPassword, f->txtEmail);
    EXPECT_TRUE(f->cmdNext->Enabled());

    // Stored before the window is opened again, because the row decides that it starts on the
    // holder panel with the phone and ZIP boxes.
    StoreAccount(Account());
    f->Unload();
    testing_support::Settle();
    f = Open();
    ASSERT_EQ(f->iStep, 0);
    f->txtPhone->SetText(QString());
    // A parenthesis without digits is only the start of the pattern. Leaving the box clears it, so
    // the phone counts as empty and not as malformed.
    Type(f->txtPhone, QStringLiteral("("));
    Leave(f->txtPhone, f->txtFax);
    EXPECT_EQ(f->txtPhone->Text(), QString());
    f->txtZip->SetText(QString());
    // Typing five digits produces "12207-"; leaving the box takes the unused dash off again. The
    // holder check needs this, because it refuses a ZIP of six characters.
    Type(f->txtZip, QStringLiteral("12207"));
    Leave(f->txtZip, f->txtPhone);
    EXPECT_EQ(f->txtZip->Text(), QStringLiteral("12207"));
}

// Each case spoils one field of a valid account, apart from the first, which empties the seven
// required ones. One fault gives a single sentence titled "Error"; several give a list titled
// "Errors" with the cursor in the first box.
TEST_F(EfileAccountTest, AccountHolderChecks)
{
    struct Case {
        const char* name;
        Account account;
        QString message;
        QString title;
        const char* focus;   // nullptr: not moved
    };
    // Starts from an account that passes and applies one change, so the expected message can have
    // only that change as its cause.
    const auto with = [](auto change) {
        Account a;
        change(a);
        return a;
    };
    // The lines follow the order of the boxes on the panel, and each ends with a line break, the
    // last one included.
    const QString list = QStringLiteral("* First Name is required.\r\n* Last Name is required.\r\n* Address Line 1 is required.\r\n"
                                        "* City is required.\r\n* State is required.\r\n* Zip Code is required.\r\n"
                                        "* Phone is required.\r\n");
    const QString err = QStringLiteral("Error");
    // The lengths lie just below the limits: one letter for a name, three characters for an
    // address, two for a city, and thirteen for a phone where fourteen are needed. Blanks alone
    // count as empty. An empty or one-letter state leaves the focus alone, whereas two letters
    // that are not in the list move it to the box.
    const Case cases[] = {
        {"all empty", with([](Account& a) { a.first = a.last = a.address1 = a.city = a.state = a.zip = a.phone = QString(); }), list,
         QStringLiteral("Errors"), "txtFName"},
        {"first name empty", with([](Account& a) { a.first = QStringLiteral("  "); }), QStringLiteral("First Name is required."), err, "txtFName"},
        {"first name of one letter", with([](Account& a) { a.first = QStringLiteral("A"); }), QStringLiteral("Please enter a valid First Name."), err, "txtFName"},
        {"last name of one letter", with([](Account& a) { a.last = QStringLiteral("L"); }), QStringLiteral("Please enter a valid Last Name."), err, "txtLName"},
        {"address empty", with([](Account& a) { a.address1 = QString(); }), QStringLiteral("Address Line 1 is required."), err, "txtAddress1"},
        {"address of three", with([](Account& a) { a.address1 = QStringLiteral("1 A"); }), QStringLiteral("Please enter a valid Address Line 1."), err, "txtAddress1"},
        {"city of two", with([](Account& a) { a.city = QStringLiteral("Al"); }), QStringLiteral("Please enter a valid City."), err, "txtCity"},
        {"state empty", with([](Account& a) { a.state = QString(); }), QStringLiteral("State is required."), err, nullptr},
        {"state of one letter", with([](Account& a) { a.state = QStringLiteral("N"); }), QStringLiteral("Please enter a valid State."), err, nullptr},
        {"state not in the list", with([](Account& a) { a.state = QStringLiteral("ZQ"); }), QStringLiteral("Please select a proper state."), err, "cboState"},
        {"zip of four", with([](Account& a) { a.zip = QStringLiteral("1220"); }), QStringLiteral("Please enter a valid Zip Code."), err, "txtZip"},
        {"zip of six", with([](Account& a) { a.zip = QStringLiteral("12207-"); }), QStringLiteral("Please enter a valid Zip Code."), err, "txtZip"},
        {"phone empty", with([](Account& a) { a.phone = QString(); }), QStringLiteral("Phone is required."), err, "txtPhone"},
        {"phone of thirteen", with([](Account& a) { a.phone = QStringLiteral("(518) 555-010"); }), QStringLiteral("Please enter a valid Phone."), err, "txtPhone"},
    };
    // Stored once for the whole loop: a refused check stops before the save, so the row is still
    // there to open the holder panel for the next case.
    StoreAccount(Account());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmEfileAccount* f = Open();
        ASSERT_EQ(f->iStep, 0);
        // Set directly and not typed, so that incomplete values such as a ZIP of four digits reach
        // the check as they stand.
        f->txtFName->SetText(c.account.first);
        f->txtLName->SetText(c.account.last);
        f->txtAddress1->SetText(c.account.address1);
        f->txtCity->SetText(c.account.city);
        f->cboState->SetText(c.account.state);
        f->txtZip->SetText(c.account.zip);
        f->txtPhone->SetText(c.account.phone);
        dialogs.ExpectMsgBox(c.message, ui::vbOK, c.title);
        Click(f->cmdNext);
        dialogs.VerifyAndClear();
        EXPECT_EQ(f->iStep, 0);
        if (c.focus) {
            ASSERT_NE(f->ActiveControl(), nullptr);
            EXPECT_EQ(f->ActiveControl()->Name(), QString::fromLatin1(c.focus));
        } else {
            // When the check does not move the focus, it stays on the button that was pressed.
            EXPECT_EQ(f->ActiveControl(), f->cmdNext);
        }
        f->Unload();
        testing_support::Settle();
    }
    // The five-digit and the nine-digit ZIP pass, as does a 14-character phone.
    for (const char* zip : {"12207", "12207-1234"}) {
        // Unlike the refused cases above, a ZIP that passes goes on to step 3 and rewrites the
        // row, so the table is put back before each one.
        Db().Execute(QStringLiteral("DELETE FROM EfileAccount"));
        StoreAccount(Account());
        frmEfileAccount* f = Open();
        f->txtZip->SetText(QString::fromLatin1(zip));
        Click(f->cmdNext);
        EXPECT_EQ(f->iStep, 1) << zip;
        f->Unload();
        testing_support::Settle();
    }
}

// A single letter is completed when the box is left. The test asks for two letters beginning with
// N and leaves open which state comes first in the list.
TEST_F(EfileAccountTest, TheStateBoxTakesTheFirstStateOfALetterAndRefusesOthers)
{
    StoreAccount(Account());
    frmEfileAccount* f = Open();
    f->cboState->SetText(QString());
    Type(f->cboState, QStringLiteral("n"));
    Leave(f->cboState, f->txtZip);
    const QString picked = f->cboState->Text();
    EXPECT_EQ(picked.size(), 2);
    EXPECT_TRUE(picked.startsWith(QLatin1Char('N')));
    EXPECT_TRUE(dialogs.Shown().empty());

    f->cboState->SetText(QString());
    // No state begins with q, and the apostrophe shows that such a character does not upset the
    // lookup. The box is refused on leaving and takes the focus back, so the user cannot move past
    // it.
    Type(f->cboState, QStringLiteral("q'x"));
    dialogs.ExpectMsgBox(QStringLiteral("Please select a proper state."), ui::vbOK, QStringLiteral("Error"));
    Leave(f->cboState, f->txtZip);
    dialogs.VerifyAndClear();
    EXPECT_EQ(f->ActiveControl(), f->cboState);
}

TEST_F(EfileAccountTest, AFailedSaveKeepsTheStoredRowAndTheMenus)
{
    StoreAccount(Account());
    // The trigger makes the database refuse each insert into the table. It is created after the
    // account was stored, as that insert would be refused as well.
    Db().Execute(QStringLiteral("CREATE TRIGGER refuse_account BEFORE INSERT ON EfileAccount BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    frmEfileAccount* f = Open();
    f->txtFName->SetText(QStringLiteral("Changed"));
    dialogs.ExpectMsgBox(Containing(QStringLiteral("The e-file account could not be saved.")), ui::vbOK,
                         QStringLiteral("Create E-file Account"));
    Click(f->cmdNext);
    dialogs.VerifyAndClear();
    EXPECT_EQ(f->iStep, 0);
    // Saving puts a new row in place of the old one. When the insert fails, the earlier row must
    // still be there with its old values, so whatever the save had done up to then has to be
    // undone.
    EXPECT_EQ(StoredRows(), 1);
    EXPECT_EQ(Stored(QStringLiteral("Efile_FIRSTNAME")), QStringLiteral("Ann"));

    // An account found at the service is not marked when its row cannot be stored.
    Db().Execute(QStringLiteral("DROP TRIGGER refuse_account"));
    // Emptied so that the next window opens on the e-mail panel and takes the way of an account
    // found at the service.
    Db().Execute(QStringLiteral("DELETE FROM EfileAccount"));
    Db().Execute(QStringLiteral("CREATE TRIGGER refuse_account BEFORE INSERT ON EfileAccount BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    f->Unload();
    testing_support::Settle();
    service.SetAnswer(Service::kAccount, Service::AccountExists(Service::SampleUserId()));
    f = Open();
    EnterCredentials(f, QStringLiteral("ann@example.com"), QStringLiteral("Secret!9x"), QStringLiteral("Secret!9x"));
    dialogs.ExpectMsgBox(Containing(QStringLiteral("The e-file account could not be saved.")));
    Click(f->cmdNext);
    dialogs.VerifyAndClear();
    EXPECT_EQ(StoredRows(), 0);
    // The menus and the log-in depend on the stored row, so neither may follow when the save
    // fails, although the service did confirm the account.
    EXPECT_EQ(main.switches, 0);
    EXPECT_EQ(logInShown, 0);
}

// Previous goes back one panel on step 2, while on the first panel the same button cancels. Going
// back restores caption, button text and height, and keeps what was entered for the holder.
TEST_F(EfileAccountTest, BackCancelAndClose)
{
    service.SetAnswer(Service::kAccount, Service::NoAccount());
    frmEfileAccount* f = Open();
    EnterCredentials(f, QStringLiteral("ann@example.com"), QStringLiteral("Secret!9x"), QStringLiteral("Secret!9x"));
    Click(f->cmdNext);
    ASSERT_EQ(f->iStep, 0);
    // Filled in before going back, so that the check further down can show that the hidden panel
    // keeps its text.
    f->txtFName->SetText(QStringLiteral("Ann"));
    Click(f->cmdPrevious);
    EXPECT_EQ(f->iStep, -1);
    EXPECT_EQ(f->Caption(), QStringLiteral("Create E-File Account"));
    EXPECT_EQ(f->cmdPrevious->Caption(), QStringLiteral("Cancel"));
    EXPECT_NEAR(f->Height(), 6000, 90);
    EXPECT_TRUE(f->picUserAccount->Visible());
    EXPECT_EQ(f->txtFName->Text(), QStringLiteral("Ann"));

    Click(f->cmdPrevious);   // Cancel
    EXPECT_FALSE(ui::Forms::IsLoaded<frmEfileAccount>());
    // Cancelling closes the guide along with the wizard, and does so once.
    EXPECT_EQ(guideClosed, 1);
}

// Walks back from the confirmation, changes a field, fails once and then succeeds, all in one
// window. It shows that neither going back nor a failure leaves the wizard in a state from which
// it cannot finish.
TEST_F(EfileAccountTest, BackFromTheConfirmationRetryAfterAFailureAndClose)
{
    StoreAccount(Account());
    // Used up by the first creation; the retry then gets the standing answer and succeeds.
    service.QueueAnswer(Service::kAccount, Service::CreateFailed(QStringLiteral("Try again later.")));
    service.SetAnswer(Service::kAccount, Service::AccountCreated(Service::SampleUserId()));
    frmEfileAccount* f = Open();
    Click(f->cmdNext);
    ASSERT_EQ(f->iStep, 1);
    Click(f->cmdPrevious);
    EXPECT_EQ(f->iStep, 0);
    EXPECT_EQ(f->Caption(), QStringLiteral("Create Account Step 2"));
    EXPECT_EQ(f->txtCity->Text(), QStringLiteral("Albany"));
    f->txtCity->SetText(QStringLiteral("Troy"));
    Click(f->cmdNext);
    ASSERT_EQ(f->iStep, 1);
    EXPECT_EQ(Stored(QStringLiteral("Efile_CITY")), QStringLiteral("Troy")) << "the row is written again";

    // The first box belongs to the failed attempt and is used up by the next click, so the message
    // of success is registered only after it.
    dialogs.ExpectMsgBox(QStringLiteral("Try again later."), ui::vbOK, QStringLiteral("Create E-file Account"));
    Click(f->cmdNext);
    dialogs.ExpectMsgBox(QStringLiteral("Your account is successfully created."));
    Click(f->cmdNext);
    dialogs.VerifyAndClear();
    const auto requests = service.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // The retry is a request of its own with a new install id, not a repeat of the failed one.
    EXPECT_NE(requests[0].Json().value(QStringLiteral("InstallGuid")), requests[1].Json().value(QStringLiteral("InstallGuid")));
    EXPECT_EQ(requests[1].Json().value(QStringLiteral("city")).toString(), QStringLiteral("Troy"));

    // A fatal check, because on an earlier panel the same button would go back instead of closing.
    ASSERT_EQ(f->cmdPrevious->Caption(), QStringLiteral("Close"));
    Click(f->cmdPrevious);
    EXPECT_FALSE(ui::Forms::IsLoaded<frmEfileAccount>());
    EXPECT_EQ(Stored(QStringLiteral("UserID")), Service::SampleUserId());
    EXPECT_EQ(Stored(QStringLiteral("AccountCreated")), QStringLiteral("-1"));
    // Closing after success keeps the account and its mark but does not start the log-in; only the
    // "E-file My Forms" button does that.
    EXPECT_EQ(logInShown, 0);
}

} // namespace
