// The e-file log-in and the password-change notice, used as a returning user would, against the
// fake service: what each answer does to the window, the user id and the continuation, the partner
// pages, the reset page, and the exchange log without the password.
#include "EfileAccountFixture.h"
#include "efile/InstallEfileAccount.h"
#include "efile/frmEfileLogIn.h"
#include "efile/frmEfilePassMsg.h"
#include "support/ShellRecorder.h"
#include <QLineEdit>
#include <QSslSocket>

using testing_support::Click;
using testing_support::Containing;
using testing_support::Type;

namespace {

// Fixture for the log-in window, and the base of the password-change fixture further down. A test
// starts with a stored account whose user id is 'stored-id', a value no answer in these tests
// contains, so a kept id can be told from one the service sent.
class EfileLogInTest : public EfileAccountTest {
protected:
    void SetUp() override
    {
        EfileAccountTest::SetUp();
        TakeEfileLogInHandOver();   // none left over from a wizard of an earlier test
        // The flags are program-wide: -1 means that a log-in goes on to that task, 0 that it does
        // not. One left at -1 by an earlier test would send a plain log-in down the wrong
        // continuation.
        gLoginForEfile = gLoginForProgress = gLoginForStatus = gLoginForSettings = 0;
        gPartnerToken.clear();
        StoreAccount(Account());
        Db().Execute(QStringLiteral("UPDATE EfileAccount SET UserID = 'stored-id', PartnerWebAddress = ?"),
                     {db::Value(kStoredPartner)});
    }

    // Runs even when a test stopped at a failed ASSERT, so a flag that the test had raised does
    // not outlive it.
    void TearDown() override
    {
        gLoginForEfile = gLoginForProgress = gLoginForStatus = gLoginForSettings = 0;
        EfileAccountTest::TearDown();
    }

    // Opens the window without blocking, unlike the menu entry, so a test can act on the returned
    // form directly. After a log-in that goes on the form may be unloaded; the tests then ask
    // ui::Forms::IsLoaded instead of using this pointer.
    frmEfileLogIn* OpenLogIn()
    {
        frmEfileLogIn* f = frmEfileLogInForm();
        testing_support::ShowForm(f);
        return f;
    }

    // Fills in the password alone; the e-mail is whatever the window loaded or the test put there.
    // A message box that the log-in raises has to be expected before this call, since the click
    // runs the whole exchange.
    void LogIn(frmEfileLogIn* f, const QString& password = QStringLiteral("Secret!9x"))
    {
        Type(f->txtPassword, password);
        Click(f->cmdLogIn);
    }

    // Gives a port that refuses connections: the local service takes a port and gives it up again
    // when it is destroyed at the return. The number is read before that happens.
    quint16 ClosedPort()
    {
        Service gone;
        return gone.Port();
    }

    // Carries an old token, tn=old, and a ReturnUrl of its own, so the continuation tests can see
    // both replaced by new values.
    const QString kStoredPartner =
        QStringLiteral("https://partners.quorvane.com/Secure/Login.aspx?ReturnUrl=%2fSecure%2fPrintForms.aspx&tn=old&fn=1");
    // The recorded list grows over a whole test. Tests with loops therefore compare its size
    // before and after, or look at its last entry, rather than expect it to be empty.
    testing_support::ShellRecorder shell;
};

// Each answer of the service, for a log-in opened by "E-file My Forms". An answer that is neither
// a usable account nor a refusal says so, keeps the window as it was and stores nothing.
TEST_F(EfileLogInTest, EachAnswerGivesItsLayoutUserIdMessageAndContinuation)
{
    const QString id = Service::SampleUserId();
    // The id in JSON quotes, for the hand-written bodies below that the ready-made answers cannot
    // express.
    const QByteArray quotedId = "\"" + id.toUtf8() + "\"";
    // Starts with a comma so that it can follow other members. The malformed answers carry this
    // well-formed token on purpose: gPartnerToken must stay empty, which shows that nothing is
    // taken from an answer that is turned down.
    const QByteArray token = ",\"TokenPair\":{\"PartnerToken\":\"tn=X\"}";
    // The underscore and the %40 must arrive in strResetLink unchanged; decoding or encoding the
    // link on the way would make the comparison fail.
    const QString link = QStringLiteral("https://partners.quorvane.com/General/Reset.aspx?k=a_b%40c");
    const QString unusable = efile::AnswerUnusableMessage(efile::SentRequest::LogIn);
    // One answer and the state it must leave behind. When the log-in goes on, the window is gone
    // and the database is checked; otherwise the window is checked and the database must be as
    // before.
    struct Case {
        const char* name;
        Service::Answer answer;
        // The ini file then names a closed port, so the answer of the row is never fetched.
        bool refusedConnection;
        // The grown window, with lblMsg and lblForgot showing and the Log In button moved down.
        bool invalidLayout;
        // Expected in the database when the log-in goes on, otherwise in txtUserID. A refusal
        // empties the box, while an unusable answer or a missing connection leaves 'stored-id' in
        // it.
        QString userId;
        // Without a value, no message box may appear at all.
        std::optional<testing_support::TextMatch> message;
        int icon;
        bool continued;     // stored, hidden, unloaded, flag cleared
        QString resetLink;
        QString token;
        // Checked just for a window that stays open; after a success there is no box left to look
        // at.
        bool passwordEmptied;
    };
    // Several rows differ from a good answer in one respect, so that respect alone must turn them
    // down. The HTTP 500 row with an account has a good body under a bad status. The row of 32,767
    // characters is a good account followed by that many spaces, which JSON allows, so its length
    // is what counts. The long user id is the sample id filled up with letters to exactly 5,000
    // characters.
    const std::vector<Case> cases = {
        {"account exists", Service::AccountExists(id, QStringLiteral("tn=a_b%c@d")), false, false, id, std::nullopt, 0, true,
         QString(), QStringLiteral("tn=a_b%c@d"), false},
        {"invalid password", Service::InvalidPassword(link), false, true, QString(), std::nullopt, 0, false, link, QString(), true},
        {"no account", Service::NoAccount(), false, true, QString(), std::nullopt, 0, false, QString(), QString(), true},
        // The request asks for no coding; an answer in gzip all the same is read as the service meant it.
        {"account exists, in gzip coding", Service::Coded(Service::AccountExists(id, QStringLiteral("tn=G")), "gzip"), false, false,
         id, std::nullopt, 0, true, QString(), QStringLiteral("tn=G"), false},
        {"no connection", Service::NoAnswer(), true, false, QStringLiteral("stored-id"),
         QStringLiteral("12029:  A connection with the server could not be established (Connection refused)"), ui::vbInformation,
         false, QString(), QString(), true},
        // Answers that cannot be used.
        {"HTTP 500", Service::ServerError(), false, false, QStringLiteral("stored-id"), unusable, ui::vbCritical, false, QString(),
         QString(), true},
        {"HTTP 500 with an account", Service::Reply(500, Service::AccountExists(id).body), false, false, QStringLiteral("stored-id"),
         unusable, ui::vbCritical, false, QString(), QString(), true},
        {"not JSON", Service::Reply(200, "UserId:" + id.toUtf8() + ",AccountAlreadyExists:true"), false, false,
         QStringLiteral("stored-id"), unusable, ui::vbCritical, false, QString(), QString(), true},
        {"empty object", Service::Reply(200, "{}"), false, false, QStringLiteral("stored-id"), unusable, ui::vbCritical, false,
         QString(), QString(), true},
        {"members in a list inside the details",
         Service::Account("{\"Items\":[{\"UserId\":" + quotedId + ",\"AccountAlreadyExists\":true" + token + "}]}"), false, false,
         QStringLiteral("stored-id"), unusable, ui::vbCritical, false, QString(), QString(), true},
        {"flag as a text", Service::Account("{\"UserId\":" + quotedId + ",\"AccountAlreadyExists\":\"true\"" + token + "}"), false,
         false, QStringLiteral("stored-id"), unusable, ui::vbCritical, false, QString(), QString(), true},
        {"user id missing", Service::Account("{\"AccountAlreadyExists\":true" + token + "}"), false, false, QStringLiteral("stored-id"),
         unusable, ui::vbCritical, false, QString(), QString(), true},
        {"zero user id", Service::AccountExists(Service::ZeroUserId()), false, false, QStringLiteral("stored-id"), unusable,
         ui::vbCritical, false, QString(), QString(), true},
        {"user id of 5,000 characters", Service::AccountExists(id + QString(5000 - id.size(), QLatin1Char('a'))), false, false,
         QStringLiteral("stored-id"), unusable, ui::vbCritical, false, QString(), QString(), true},
        // Answers that came but cannot be read: the service answered, so no connection advice.
        {"answer of 32,767 characters", Service::Reply(200, Service::AccountExists(id).body + QByteArray(32767, ' ')), false, false,
         QStringLiteral("stored-id"), unusable, ui::vbCritical, false, QString(), QString(), true},
        {"answer announcing 1 GiB", Service::Hold("HTTP/1.1 200 OK\r\nContent-Length: 1073741824\r\n\r\n{"), false, false,
         QStringLiteral("stored-id"), unusable, ui::vbCritical, false, QString(), QString(), true},
        {"chunk of 15 hex digits", Service::Hold("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFFFFFFFFFFF\r\n{"),
         false, false, QStringLiteral("stored-id"), unusable, ui::vbCritical, false, QString(), QString(), true},
        {"no HTTP answer", Service::Raw("SSH-2.0-OpenSSH_9.2\r\n\r\n"), false, false, QStringLiteral("stored-id"), unusable,
         ui::vbCritical, false, QString(), QString(), true},
        {"answer in a coding that cannot be undone", Service::Coded(Service::AccountExists(id), "br"), false, false,
         QStringLiteral("stored-id"), unusable, ui::vbCritical, false, QString(), QString(), true},
    };
    const quint16 closed = ClosedPort();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The token and the flag are set anew because a case that succeeds changes both: it stores
        // its token and puts the flag back to 0.
        gPartnerToken.clear();
        gLoginForEfile = -1;
        service.SetAnswer(Service::kAccount, c.answer);
        // Written again in every round, so the closed port of the "no connection" case does not
        // stay in force for the cases after it.
        service.WriteIni(folder.path(), c.refusedConnection ? QStringLiteral("http://127.0.0.1:%1").arg(closed) : QString());
        // A successful case overwrites both columns. Without this reset the next window would open
        // with that case's id and e-mail, and the two checks after OpenLogIn would fail.
        Db().Execute(QStringLiteral("UPDATE EfileAccount SET UserID = 'stored-id', Efile_EMAIL = 'ann@example.com'"));
        const qsizetype opened = shell.Opened().size();
        frmEfileLogIn* f = OpenLogIn();
        EXPECT_EQ(f->txtEmail->Text(), QStringLiteral("ann@example.com"));
        EXPECT_EQ(f->txtUserID->Text(), QStringLiteral("stored-id"));
        // Changes just the case of two letters. A success must store the new spelling and a
        // failure must keep the old one, so the column shows whether anything was written.
        f->txtEmail->SetText(QStringLiteral("Ann@Example.com"));
        if (c.message)
            dialogs.ExpectMsgBox(*c.message, ui::vbOK, QStringLiteral("E-file My Forms"));
        LogIn(f);
        dialogs.VerifyAndClear();
        if (c.message) {
            // back() on an empty list is undefined, so a message that never came has to stop the
            // test here.
            ASSERT_FALSE(dialogs.Shown().empty());
            EXPECT_EQ(dialogs.Shown().back().icon, c.icon);
        } else {
            EXPECT_TRUE(dialogs.Shown().empty());
        }
        EXPECT_EQ(gPartnerToken, c.token);
        // The continuation to "E-file My Forms" opens no web page, and neither does a refusal that
        // carries a reset link: the link is merely kept for a later click.
        EXPECT_EQ(shell.Opened().size(), opened);
        if (c.continued) {
            // From here the form is looked up by its type, since f may point to a window that is
            // already gone.
            EXPECT_FALSE(ui::Forms::IsLoaded<frmEfileLogIn>());
            EXPECT_EQ(gLoginForEfile, 0);
            EXPECT_EQ(Stored(QStringLiteral("UserID")), c.userId);
            EXPECT_EQ(Stored(QStringLiteral("Efile_EMAIL")), QStringLiteral("Ann@Example.com"));
        } else {
            // Stops the test if the window has closed, because the checks below read its controls.
            ASSERT_FALSE(f->IsUnloaded());
            EXPECT_TRUE(f->Visible());
            EXPECT_EQ(f->txtUserID->Text(), c.userId);
            EXPECT_EQ(f->lblMsg->Visible(), c.invalidLayout);
            EXPECT_EQ(f->lblForgot->Visible(), c.invalidLayout);
            // The grown window is 820 higher than the compact one, so a tolerance of 90 cannot mix
            // up the two layouts. The button is compared exactly, as its place does not depend on
            // the window frame.
            EXPECT_NEAR(f->Height(), c.invalidLayout ? 3560 : 2740, 90);
            EXPECT_EQ(f->cmdLogIn->Top(), c.invalidLayout ? 2640 : 1800);
            EXPECT_EQ(f->strResetLink, c.resetLink);
            EXPECT_EQ(f->txtPassword->Text().isEmpty(), c.passwordEmptied);
            // The flag survives a failed log-in, so that another try in the same window still goes
            // on to the forms. Unloading the window is what clears it.
            EXPECT_EQ(gLoginForEfile, -1);
            EXPECT_EQ(Stored(QStringLiteral("UserID")), QStringLiteral("stored-id"));
            EXPECT_EQ(Stored(QStringLiteral("Efile_EMAIL")), QStringLiteral("ann@example.com"));
            f->Unload();
            EXPECT_EQ(gLoginForEfile, 0) << "unloading clears the continuation flags";
        }
        testing_support::Settle();
    }
}

// The service reads the log-in and closes the connection without answering, or drips an answer
// that never ends past the time limit: the request went out once, the user is told that no answer,
// or none that could be read, came, and nothing is stored or continued.
TEST_F(EfileLogInTest, AServiceThatClosesWithoutAnsweringGetsTheLogInOnce)
{
    // Keeps the dripping case short. Its answer announces 100,000 bytes at one byte every 5 ms,
    // which would take about 500 seconds, so the limit is what ends it.
    efile::SetServiceTimeLimit(300);
    // What counts is whether any part of an answer arrived. With none, the outcome is unknown and
    // the icon is the information one; with a started answer, the message says it could not be
    // used, the icon is critical and the log gets an entry.
    const struct {
        const char* name;
        Service::Answer answer;
        QString message;
        int icon;
        bool logged;   // an answer came: the log says why it could not be read
    } answers[] = {
        {"closed in order", Service::Hangup(), efile::OutcomeUnknownMessage(efile::SentRequest::LogIn), ui::vbInformation, false},
        {"reset", Service::CloseConnection(), efile::OutcomeUnknownMessage(efile::SentRequest::LogIn), ui::vbInformation, false},
        {"a byte every 5 ms past the time limit", Service::Drip("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n", " ", 5),
         efile::AnswerUnusableMessage(efile::SentRequest::LogIn), ui::vbCritical, true},
    };
    for (const auto& [name, answer, message, icon, logged] : answers) {
        // -1 is a log-in started from the forms and 0 one from the menu. The two differ here in
        // the title of the message box, not in what happens to the account.
        for (const short forEfile : {short(-1), short(0)}) {
            SCOPED_TRACE(std::string(name) + (forEfile ? ", from E-file My Forms" : ", from the menu"));
            // Removed in each round, because the check at the end goes by the existence of the
            // file and an entry of an earlier round would pass for a new one.
            QFile::remove(folder.file(QStringLiteral("EfileLog.txt")));
            gLoginForEfile = forEfile;
            service.SetAnswer(Service::kAccount, answer);
            // The service counts over the whole test, so each round compares with its own starting
            // value.
            const size_t before = service.RequestCount();
            frmEfileLogIn* f = OpenLogIn();
            dialogs.ExpectMsgBox(message, ui::vbOK, forEfile ? QStringLiteral("E-file My Forms") : QStringLiteral("E-file Account"));
            LogIn(f);
            dialogs.VerifyAndClear();
            EXPECT_EQ(dialogs.Shown().back().icon, icon);
            // Sending the log-in again after the dropped connection would give two here.
            EXPECT_EQ(service.RequestCount(), before + 1);
            ASSERT_FALSE(f->IsUnloaded());
            EXPECT_TRUE(f->Visible());
            EXPECT_FALSE(f->lblMsg->Visible());
            EXPECT_TRUE(f->txtPassword->Text().isEmpty());
            EXPECT_EQ(f->txtUserID->Text(), QStringLiteral("stored-id"));
            // Unchanged in both rounds: the failed log-in neither clears a raised flag nor raises
            // one.
            EXPECT_EQ(gLoginForEfile, forEfile);
            EXPECT_TRUE(gPartnerToken.isEmpty());
            EXPECT_TRUE(shell.Opened().isEmpty());
            EXPECT_EQ(Stored(QStringLiteral("UserID")), QStringLiteral("stored-id"));
            EXPECT_EQ(QFile::exists(folder.file(QStringLiteral("EfileLog.txt"))), logged);
            f->Unload();
            testing_support::Settle();
        }
    }
}

// A service that demands a client certificate refuses the hand-shake: under TLS 1.3 the log-in is
// already on its way when the refusal comes, but the service read nothing, so the user is told that
// it could not be reached, never that the outcome is not known.
TEST_F(EfileLogInTest, AServiceThatRefusesTheHandshakeCouldNotBeReached)
{
    // Without TLS support in Qt no hand-shake could take place, and the cases would fail for a
    // reason that has nothing to do with the log-in.
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS on this system";
    // Has to live until the end of the test, as both secure services are used under it. The
    // failure wanted here is the server turning the client down, not the client distrusting the
    // server.
    testing_support::ScopedTestAuthority trusted;
    // In TLS 1.2 the server checks the client certificate before the hand-shake ends, so the
    // refusal comes before any request is sent. In TLS 1.3 the client may send first and learn of
    // the refusal afterwards. Both must read the same to the user.
    for (const QSsl::SslProtocol version : {QSsl::TlsV1_3, QSsl::TlsV1_2}) {
        // A new service for each version, so its counts of hand-shakes and requests start at zero.
        Service secure(Service::Tls(version, true));
        secure.SetAnswer(Service::kAccount, Service::AccountExists(Service::SampleUserId()));
        secure.WriteIni(folder.path());
        for (const short forEfile : {short(-1), short(0)}) {
            SCOPED_TRACE(std::string(version == QSsl::TlsV1_3 ? "TLS 1.3" : "TLS 1.2")
                         + (forEfile ? ", from E-file My Forms" : ", from the menu"));
            gLoginForEfile = forEfile;
            frmEfileLogIn* f = OpenLogIn();
            const QString refused = QStringLiteral("A security error occurred (the server refused the secure connection: ");
            // A log-in from the forms puts the number 12175 in front of the text, one from the
            // menu does not. The match is partial because the reason after the colon comes from
            // the TLS library and may differ between versions.
            dialogs.ExpectMsgBox(forEfile ? Containing(QStringLiteral("12175:  ") + refused) : Containing(refused), ui::vbOK,
                                 forEfile ? QStringLiteral("E-file My Forms") : QStringLiteral("E-file Account"));
            LogIn(f);
            dialogs.VerifyAndClear();
            const QString shown = dialogs.Shown().back().text;
            EXPECT_FALSE(shown.contains(QLatin1String("not known"))) << shown.toStdString();
            // The connection advice is checked for the menu log-in, where it closes the message
            // after an empty line.
            if (!forEfile) {
                EXPECT_TRUE(shown.endsWith(QStringLiteral("\r\n\r\n") + efile::ConnectionAdvice()));
            }
            ASSERT_FALSE(f->IsUnloaded());
            EXPECT_EQ(f->txtUserID->Text(), QStringLiteral("stored-id"));
            EXPECT_TRUE(gPartnerToken.isEmpty());
            EXPECT_EQ(Stored(QStringLiteral("UserID")), QStringLiteral("stored-id"));
            // The log records answers. As none came, the file must not even have been created.
            EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("EfileLog.txt"))));
            f->Unload();
            testing_support::Settle();
        }
        // One hand-shake for each of the two log-ins. A third would mean that a refused connection
        // was tried again.
        EXPECT_EQ(secure.Handshakes(), 2u);
        EXPECT_EQ(secure.RequestCount(), 0u);
    }
}

TEST_F(EfileLogInTest, ARefusedLogInGrowsTheWindowAndALaterSuccessGoesOn)
{
    gLoginForEfile = -1;
    // The queued answers are used in order: the first log-in is refused, the second one accepted,
    // in the same window.
    service.QueueAnswer(Service::kAccount, Service::InvalidPassword(QStringLiteral("http://h/r")));
    service.QueueAnswer(Service::kAccount, Service::AccountExists(Service::SampleUserId()));
    frmEfileLogIn* f = OpenLogIn();
    LogIn(f, QStringLiteral("wrong"));
    EXPECT_NEAR(f->Height(), 3560, 90);
    testing_support::SaveScreenshot(f, QStringLiteral("efile_login_refused"));
    // The window is not opened again in between, so this also shows that a refusal leaves the form
    // and its flag ready for a second try.
    LogIn(f);
    EXPECT_FALSE(ui::Forms::IsLoaded<frmEfileLogIn>());
    EXPECT_EQ(Stored(QStringLiteral("UserID")), Service::SampleUserId());

    // A success after a refusal keeps the grown window (seen here on a log-in left loaded, hidden,
    // by a partner continuation without a stored partner address).
    testing_support::Settle();
    Db().Execute(QStringLiteral("UPDATE EfileAccount SET PartnerWebAddress = NULL"));
    gLoginForStatus = -1;
    service.QueueAnswer(Service::kAccount, Service::InvalidPassword(QStringLiteral("http://h/r")));
    service.QueueAnswer(Service::kAccount, Service::AccountExists(Service::SampleUserId()));
    f = OpenLogIn();
    // Opening again starts from the compact layout: the growth of the earlier window is not
    // carried over.
    EXPECT_NEAR(f->Height(), 2740, 90);
    LogIn(f, QStringLiteral("wrong"));
    EXPECT_NEAR(f->Height(), 3560, 90);
    LogIn(f);
    ASSERT_FALSE(f->IsUnloaded());
    // The window is hidden while its label still reports itself visible, so Visible() on a control
    // gives its own setting and not whether the user can see it. That is what allows the layout to
    // be checked here.
    EXPECT_FALSE(f->Visible());
    EXPECT_EQ(f->cmdLogIn->Top(), 2640);
    EXPECT_EQ(f->lblForgotPassword->Top(), 2760);
    EXPECT_TRUE(f->lblMsg->Visible());
}

TEST_F(EfileLogInTest, InputChecksStopBeforeAnythingIsSent)
{
    // The checks run in order, the e-mail before the password, and focusOnEmail names the box that
    // must hold the cursor after the message.
    struct Case {
        QString email;
        QString password;
        QString message;
        QString title;
        bool focusOnEmail;
    };
    const QString invalid = QStringLiteral("The email you entered is not a valid email.");
    // 29 letters and the 12 characters of "@example.com" make 41, one more than the account can
    // keep.
    const QString fortyOne = QString(29, QLatin1Char('a')) + QStringLiteral("@example.com");
    ASSERT_EQ(fortyOne.size(), 41);
    // The e-mail rows have a password, so the e-mail alone can stop them. The endings are wrong on
    // both sides, one letter in ".c" and seven in ".comabcd". The last row has a good address in
    // capitals, which must get past the e-mail check and stop at the empty password.
    const Case cases[] = {
        {QString(), QStringLiteral("x"), QStringLiteral("Please enter a valid email."), QStringLiteral("Email Error"), true},
        {QStringLiteral("ann.example.com"), QStringLiteral("x"), invalid, QStringLiteral("Email Error"), true},
        {QStringLiteral("ann@example.c"), QStringLiteral("x"), invalid, QStringLiteral("Email Error"), true},
        {QStringLiteral("ann@example.comabcd"), QStringLiteral("x"), invalid, QStringLiteral("Email Error"), true},
        {fortyOne, QStringLiteral("x"),
         QStringLiteral("The email you entered is longer than 40 characters, which your e-file account cannot keep.  "
                        "Please enter the email of your e-file account."),
         QStringLiteral("Email Error"), true},
        {QStringLiteral("ANN@EXAMPLE.COM"), QString(), QStringLiteral("Please enter your password."), QStringLiteral("Password Error"),
         false},
    };
    // One window serves all the rows, since a failed check leaves it open for the next input.
    frmEfileLogIn* f = OpenLogIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.email.toStdString());
        f->txtEmail->SetText(c.email);
        f->txtPassword->SetText(c.password);
        dialogs.ExpectMsgBox(c.message, ui::vbOK, c.title);
        Click(f->cmdLogIn);
        dialogs.VerifyAndClear();
        EXPECT_EQ(dialogs.Shown().back().icon, ui::vbCritical);
        EXPECT_EQ(f->ActiveControl(), c.focusOnEmail ? static_cast<ui::Control*>(f->txtEmail) : f->txtPassword);
    }
    EXPECT_TRUE(service.Requests().empty());
    // The password box takes 15 characters at most.
    f->txtPassword->SetText(QString());
    // Typed key by key: 17 letters go in, a to q, and the first 15, a to o, stay. The surplus is
    // dropped without a message.
    Type(f->txtPassword, QStringLiteral("abcdefghijklmnopq"));
    EXPECT_EQ(f->txtPassword->Text(), QStringLiteral("abcdefghijklmno"));
}

// The log-in opens with the cursor in the first box left to fill: the password when the e-mail is
// stored, the e-mail otherwise. What the user types first lands there, and no box shows a password.
TEST_F(EfileLogInTest, OpensInTheFirstBoxLeftToFillAndNeverShowsThePassword)
{
    InstallEfileAccountScreens();
    struct Case {
        const char* name;
        QString stored;      // the stored e-mail
        // A tab in the text moves the cursor from the e-mail to the password box, so one string
        // can fill both.
        QString typed;       // typed as soon as the user has seen the window
        QString email, password;
    };
    const Case cases[] = {
        {"e-mail stored", QStringLiteral("ann@example.com"), QStringLiteral("Secret!9x"), QStringLiteral("ann@example.com"),
         QStringLiteral("Secret!9x")},
        {"no e-mail stored", QString(), QStringLiteral("bob@example.com\tSecret!9x"), QStringLiteral("bob@example.com"),
         QStringLiteral("Secret!9x")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Db().Execute(QStringLiteral("UPDATE EfileAccount SET Efile_EMAIL = ?"), {db::Value(c.stored)});
        gLoginForEfile = -1;
        // The log-in is modal here, so these steps run inside showEfileLogIn() below. Taking c by
        // reference is fine because that call returns before the loop moves on.
        dialogs.ExpectModal(QStringLiteral("frmEfileLogIn"), [&c](ui::Form& form) {
            auto& f = static_cast<frmEfileLogIn&>(form);
            // Checked before any key is sent, as typing a tab would move the cursor.
            EXPECT_EQ(f.ActiveControl(), c.stored.isEmpty() ? static_cast<ui::Control*>(f.txtEmail) : f.txtPassword);
            testing_support::Settle();   // the window is there; the user sees it, and then types
            testing_support::LookAtScreen();
            // Names no box, unlike Type: the keys go wherever the cursor is, which is the point of
            // the test.
            testing_support::TypeAhead(c.typed);
            testing_support::Settle();
            EXPECT_EQ(f.txtEmail->Text(), c.email);
            EXPECT_EQ(f.txtPassword->Text(), c.password);
            for (ui::TextBox* box : {f.txtEmail, f.txtPassword}) {
                auto* edit = qobject_cast<QLineEdit*>(box->FocusWidget());
                ASSERT_NE(edit, nullptr);
                // displayText() is what the line edit paints. text() would return the password
                // even when the box shows dots, so it could not tell a masked box from an open
                // one.
                EXPECT_FALSE(edit->displayText().contains(QLatin1String("Secret"))) << box->Name().toStdString();
            }
        });
        entryScreens().showEfileLogIn();
        dialogs.VerifyAndClear();
        EXPECT_TRUE(service.Requests().empty());
    }
    // The table of entry screens is shared by the whole program. These hooks are emptied so that a
    // later test does not open real screens through them.
    entryScreens().showEfileAccount = nullptr;
    entryScreens().offerEfile = nullptr;
}

// The e-mail goes through the entry step: a copied address with a no-break space or a line break
// after it logs in as the address.
TEST_F(EfileLogInTest, ACopiedEmailLogsInAsTheAddress)
{
    service.SetAnswer(Service::kAccount, Service::AccountExists(Service::SampleUserId()));
    // The second copy also has a zero-width space in front of the address, a character the user
    // cannot see and that ordinary trimming of blanks does not remove.
    for (const QString& copied : {QStringLiteral("bob@example.com\u00A0"), QStringLiteral("\u200Bbob@example.com\r\n")}) {
        frmEfileLogIn* f = OpenLogIn();
        testing_support::Paste(f->txtEmail, copied);
        LogIn(f);
        ASSERT_FALSE(service.Requests().empty());
        // Both ends are checked, what was sent and what was stored, so the cleaned address must be
        // the one used throughout and not just the one shown.
        EXPECT_EQ(service.Requests().back().Json().value(QStringLiteral("email")).toString(), QStringLiteral("bob@example.com"));
        EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT Efile_EMAIL FROM EfileAccount")).toString(), QStringLiteral("bob@example.com"));
        testing_support::Settle();
        EXPECT_TRUE(dialogs.Shown().empty());
    }
}

// Log In is the window's default button: Enter in either box logs in as a click does.
TEST_F(EfileLogInTest, EnterInTheBoxesLogsIn)
{
    frmEfileLogIn* f = OpenLogIn();
    for (ui::TextBox* box : {f->txtEmail, f->txtPassword}) {
        SCOPED_TRACE(box->Name().toStdString());
        // The empty e-mail makes the input check answer. Its message proves that the button's code
        // ran, with no request sent and the window still open for the second box.
        f->txtEmail->SetText(QString());
        f->txtPassword->SetText(QStringLiteral("x"));
        dialogs.ExpectMsgBox(QStringLiteral("Please enter a valid email."), ui::vbOK, QStringLiteral("Email Error"));
        testing_support::PressKey(box, ui::vbKeyReturn);
        dialogs.VerifyAndClear();
        // Also holds when Enter was pressed in the password box: the failed check moves the cursor
        // to the e-mail.
        EXPECT_EQ(f->ActiveControl(), f->txtEmail);
    }
    EXPECT_TRUE(service.Requests().empty());
}

TEST_F(EfileLogInTest, TheRequestTravelsWholeAndTheLogShowsItWithoutThePassword)
{
    gLoginForEfile = -1;
    service.SetAnswer(Service::kAccount, Service::NoAccount());
    frmEfileLogIn* f = OpenLogIn();
    testing_support::SaveScreenshot(f, QStringLiteral("efile_login_compact"));
    // The password is Qu"o\te!9, with a quote and a backslash that JSON must escape. Put into the
    // request as it stands, the quote would end the text early and \t would be read as a tab.
    LogIn(f, QStringLiteral("Qu\"o\\te!9"));
    ASSERT_EQ(service.Requests().size(), 1u);
    const QJsonObject r = service.Requests()[0].Json();
    // Fixes the number of members, so a field added to the request has to be entered here too.
    EXPECT_EQ(r.size(), 5);
    EXPECT_EQ(r.value(QStringLiteral("password")).toString(), QStringLiteral("Qu\"o\\te!9"));
    EXPECT_EQ(r.value(QStringLiteral("email")).toString(), QStringLiteral("ann@example.com"));
    EXPECT_EQ(r.value(QStringLiteral("InstallGuid")).toString(), f->lblGuid->Caption().toLower());
    // The test looks for the tail "te!9" because escaping does not alter it. Searching for the
    // whole password would miss a copy written in its escaped form.
    EXPECT_FALSE(f->lblCredential->Caption().contains(QStringLiteral("te!9")));

    const QStringList lines = LogText().split(QStringLiteral("\r\n"));
    // Guards the fixed indexes below; a shorter log would otherwise be read past its end.
    ASSERT_GE(lines.size(), 10);
    EXPECT_EQ(lines[0], QStringLiteral("[RETRIEVE ACCOUNT]"));
    EXPECT_TRUE(lines[1].startsWith(QLatin1String("Web address = http://127.0.0.1:")));
    EXPECT_TRUE(lines[2].startsWith(QLatin1String("DATE = ")));
    EXPECT_TRUE(lines[4].startsWith(QLatin1String("REQUEST = {")));
    EXPECT_FALSE(LogText().contains(QStringLiteral("te!9")));
}

// The partner continuations, with the stored partner address and the token of the answer.
TEST_F(EfileLogInTest, PartnerContinuationsOpenTheirPagesWithTheToken)
{
    // The part of the stored address up to the question mark, which the continuations keep. What
    // follows it is built anew.
    const QString host = QStringLiteral("https://partners.quorvane.com/Secure/Login.aspx?");
    struct Case {
        const char* name;
        // Points to the global flag itself, so the loop can raise it before the log-in and check
        // afterwards that it was cleared.
        short* flag;
        QString stored;
        QString opened;
        QString partnerAddress;   // gPartnerAddress afterwards
    };
    // The old tn=old must give way to the token of the answer. The rows also differ in what they
    // leave in gPartnerAddress: forms in progress stores the address as opened, status stores it
    // without the token, and settings does not touch it. The row with blanks around its stored
    // address shows that they are trimmed.
    const std::vector<Case> cases = {
        {"forms in progress", &gLoginForProgress, kStoredPartner,
         host + QStringLiteral("ReturnUrl=%7e%2fSecure%2fFormsInProgress.aspx&tn=T1&fn=1"),
         host + QStringLiteral("ReturnUrl=%7e%2fSecure%2fFormsInProgress.aspx&tn=T1&fn=1")},
        {"forms in progress, no ReturnUrl", &gLoginForProgress, QStringLiteral("  https://p.example/x  "),
         QStringLiteral("https://p.example/xReturnUrl=%7e%2fSecure%2fFormsInProgress.aspx&tn=T1&fn=1"),
         QStringLiteral("https://p.example/xReturnUrl=%7e%2fSecure%2fFormsInProgress.aspx&tn=T1&fn=1")},
        {"status", &gLoginForStatus, kStoredPartner,
         host + QStringLiteral("ReturnUrl=%2fSecure%2fPrintForms.aspx&tn=T1&fn=1"),
         host + QStringLiteral("ReturnUrl=%2fSecure%2fPrintForms.aspx")},
        {"settings", &gLoginForSettings, kStoredPartner, host + QStringLiteral("ReturnUrl=/Secure/UpdateAccountInfo.aspx&tn=T1&fn=1"),
         QStringLiteral("unchanged")},
    };
    service.SetAnswer(Service::kAccount, Service::AccountExists(Service::SampleUserId(), QStringLiteral("tn=T1")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Db().Execute(QStringLiteral("UPDATE EfileAccount SET PartnerWebAddress = ?"), {db::Value(c.stored)});
        // A marker that none of the continuations produces, so "unchanged" afterwards means the
        // variable was not written.
        gPartnerAddress = QStringLiteral("unchanged");
        *c.flag = -1;
        // Counts over the whole test; each continuation that opens a page must add exactly one.
        const int closedBefore = guideClosed;
        frmEfileLogIn* f = OpenLogIn();
        LogIn(f);
        ASSERT_FALSE(shell.Opened().isEmpty());
        EXPECT_EQ(shell.Opened().back(), c.opened);
        EXPECT_EQ(gPartnerAddress, c.partnerAddress);
        EXPECT_EQ(*c.flag, 0);
        EXPECT_EQ(guideClosed, closedBefore + 1);
        EXPECT_FALSE(ui::Forms::IsLoaded<frmEfileLogIn>());
        testing_support::Settle();
    }

    // Without a stored partner address nothing opens and the log-in stays loaded, hidden, its
    // flag set, until the next menu command unloads it.
    Db().Execute(QStringLiteral("UPDATE EfileAccount SET PartnerWebAddress = NULL"));
    // Taken after the loop, whose pages are already in the list, so that an equal size later means
    // that nothing was opened.
    const qsizetype opened = shell.Opened().size();
    gLoginForStatus = -1;
    frmEfileLogIn* f = OpenLogIn();
    LogIn(f);
    EXPECT_EQ(shell.Opened().size(), opened);
    ASSERT_FALSE(f->IsUnloaded());
    EXPECT_FALSE(f->Visible());
    EXPECT_EQ(gLoginForStatus, -1);
}

TEST_F(EfileLogInTest, ForgotPasswordOpensTheResetLinkOrThePartnerSitesPage)
{
    // A test service (the fake's address) sends the user to the partner site's test domain.
    frmEfileLogIn* f = OpenLogIn();
    // Clicked before any log-in, so there is no reset link yet and the general page has to be
    // used.
    Click(f->lblForgotPassword);
    ASSERT_EQ(shell.Opened().size(), 1);
    EXPECT_EQ(shell.Opened()[0], QStringLiteral("http://partners.quorvanetest.com/General/ForgotPassword.aspx"));

    // With the reset link of a refused log-in, both links open it.
    const QString link = QStringLiteral("https://partners.quorvane.com/General/Reset.aspx?u=a_b&t=%41");
    service.SetAnswer(Service::kAccount, Service::InvalidPassword(link));
    LogIn(f);
    Click(f->lblForgot);
    Click(f->lblForgotPassword);
    // mid(1) leaves out the general page opened at the start; the rest must be the link twice,
    // once for each label.
    EXPECT_EQ(shell.Opened().mid(1), (QStringList{link, link}));
    // The refused log-in is still open. It is closed so that the next part gets a window opened
    // after the service address has changed.
    f->Unload();
    testing_support::Settle();

    // The built-in service: the production site over https.
    service.WriteIni(folder.path(), QStringLiteral(""));
    f = OpenLogIn();
    Click(f->lblForgotPassword);
    EXPECT_EQ(shell.Opened().back(), QStringLiteral("https://partners.quorvane.com/General/ForgotPassword.aspx"));
}

TEST_F(EfileLogInTest, TheWizardsHandOverReplacesTheStoredUserId)
{
    frmEfileAccount* wizard = frmEfileAccountForm();
    // Differs from the stored 'stored-id', so the log-in window shows which of the two it took.
    wizard->txtUserID->SetText(QStringLiteral("from-wizard"));
    // Set at the end of the handler below, so the test can tell that the log-in window really
    // opened and its checks ran.
    bool seen = false;
    dialogs.ExpectModal(QStringLiteral("frmEfileLogIn"), [&](ui::Form& form) {
        auto& f = static_cast<frmEfileLogIn&>(form);
        EXPECT_EQ(f.txtUserID->Text(), QStringLiteral("from-wizard"));
        EXPECT_EQ(f.lblProductKey->Caption(), QString::fromLatin1(efile::kProductKey));
        EXPECT_EQ(f.Caption(), QStringLiteral("Log In to E-file"));
        seen = true;
    });
    // The wizard opens the log-in through this hook. The lambda calls the real function and drops
    // what it may return.
    entryScreens().showEfileLogIn = [] { ShowEfileLogIn(); };
    wizard->lblProductKey->SetCaption(QString::fromLatin1(efile::kProductKey));
    // Puts the wizard by hand into the state in which its Next button leads on to the forms,
    // instead of going through its pages.
    wizard->cmdNext->SetCaption(QStringLiteral("E-file My Forms"));
    wizard->cmdNext->SetEnabled(true);
    testing_support::ShowForm(wizard);
    Click(wizard->cmdNext);
    dialogs.VerifyAndClear();
    EXPECT_TRUE(seen);
    // The screen closed by the user clears the continuation the wizard set.
    EXPECT_EQ(gLoginForEfile, 0);
}

TEST_F(EfileLogInTest, TheMenuEntryOpensTheLogInOnTheStoredAccount)
{
    InstallEfileAccountScreens();
    // An empty hook could not be called below, so the test has to stop here.
    ASSERT_TRUE(entryScreens().showEfileLogIn);
    // A raised flag gives the closing of the window something to clear. No log-in is sent, so the
    // 0 at the end can come just from closing.
    gLoginForProgress = -1;
    dialogs.ExpectModal(QStringLiteral("frmEfileLogIn"), [this](ui::Form& form) {
        auto& f = static_cast<frmEfileLogIn&>(form);
        EXPECT_EQ(f.txtEmail->Text(), QStringLiteral("ann@example.com"));
        EXPECT_EQ(f.txtUserID->Text(), QStringLiteral("stored-id"));
        EXPECT_EQ(f.lblPartnerSite->Caption(), kStoredPartner);
        EXPECT_FALSE(f.lblMsg->Visible());
        EXPECT_NEAR(f.Height(), 2740, 90);
    });
    entryScreens().showEfileLogIn();
    dialogs.VerifyAndClear();
    EXPECT_EQ(gLoginForProgress, 0) << "closing the log-in clears the continuation";
    EXPECT_TRUE(service.Requests().empty());
    entryScreens().showEfileAccount = nullptr;
    entryScreens().offerEfile = nullptr;
}

// The password-change notice.

class EfilePassMsgTest : public EfileLogInTest {
protected:
    // Answers the notice with Change; the message box, when given, is expected while it runs.
    void Change(const QString& storedPassword, const std::optional<QString>& message = std::nullopt)
    {
        // ShowEfilePassMsg does not return until the notice is closed, so the click has to be
        // arranged beforehand. The message box opens during that click, while the notice is still
        // up, and is therefore expected from inside the handler.
        dialogs.ExpectModal(QStringLiteral("frmEfilePassMsg"), [this, message](ui::Form& f) {
            if (message)
                dialogs.ExpectMsgBox(*message, ui::vbOK, QStringLiteral("E-file Account"));
            EXPECT_EQ(f.Caption(), QStringLiteral("New E-file Password Requirements"));
            testing_support::SaveScreenshot(&f, QStringLiteral("efile_password_change"));
            Click(static_cast<frmEfilePassMsg&>(f).cmdChangePassword);
        });
        ShowEfilePassMsg(storedPassword);
        dialogs.VerifyAndClear();
    }
};

TEST_F(EfilePassMsgTest, OpensTheResetLinkOrThePartnersLogInPage)
{
    const QString link = QStringLiteral("https://partners.quorvane.com/General/Reset.aspx?u=a_b&t=%41");
    const QString testHost = QStringLiteral("https://partners.quorvanetest.com/");
    // The message defaults to none, so rows with a usable answer or a refusal can leave it out.
    struct Case {
        const char* name;
        Service::Answer answer;
        QString stored;    // PartnerWebAddress
        QString opened;
        QString token;
        std::optional<QString> message = std::nullopt;
    };
    const QString unusable = efile::AnswerUnusableMessage(efile::SentRequest::LogIn);
    // The log-in page is the stored address up to "Secure/" with "/Login.aspx" added. The slash
    // before "Secure/" stays, which is why the expected address has two in a row.
    const QString logInPage = testHost + QStringLiteral("/Login.aspx");
    // The row with the zero user id carries the token tn=Z and still expects none, so a token is
    // not taken from an answer that was turned down. A stored address without "Secure/" is used
    // whole. With no stored address at all, the test site's own page opens, over http.
    const std::vector<Case> cases = {
        {"invalid password with a reset link", Service::InvalidPassword(link), kStoredPartner, link, QString()},
        // Answers that cannot be used: said, no token taken, the partner's log-in page all the same.
        {"HTTP 500", Service::ServerError(), kStoredPartner, logInPage, QString(), unusable},
        {"not JSON", Service::Reply(200, "UserId:" + Service::SampleUserId().toUtf8() + ",AccountAlreadyExists:true"), kStoredPartner,
         logInPage, QString(), unusable},
        {"empty object", Service::Reply(200, "{}"), kStoredPartner, logInPage, QString(), unusable},
        {"zero user id", Service::AccountExists(Service::ZeroUserId(), QStringLiteral("tn=Z")), kStoredPartner, logInPage, QString(),
         unusable},
        {"account exists", Service::AccountExists(Service::SampleUserId(), QStringLiteral("tn=P")), kStoredPartner,
         testHost + QStringLiteral("/Login.aspx"), QStringLiteral("tn=P")},
        {"stored address without Secure/", Service::AccountExists(Service::SampleUserId(), QStringLiteral("tn=P")),
         QStringLiteral("https://p.example/x"), QStringLiteral("https://p.example/x/Login.aspx"), QStringLiteral("tn=P")},
        {"no stored address", Service::NoAccount(), QString(), QStringLiteral("http://partners.quorvanetest.com/Login.aspx"),
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A token left by an earlier row would hide one that was not taken, or look like one
        // wrongly taken.
        gPartnerToken.clear();
        service.SetAnswer(Service::kAccount, c.answer);
        Db().Execute(QStringLiteral("UPDATE EfileAccount SET PartnerWebAddress = ?"), {db::Value(c.stored)});
        const qsizetype before = service.Requests().size();
        Change(QStringLiteral("old-pass"), c.message);
        if (c.message) {
            ASSERT_FALSE(dialogs.Shown().empty());
            EXPECT_EQ(dialogs.Shown().back().icon, ui::vbCritical);
        }
        // Exactly one more request than before, whatever the answer was.
        ASSERT_EQ(service.Requests().size(), size_t(before + 1));
        const QJsonObject r = service.Requests().back().Json();
        EXPECT_EQ(r.value(QStringLiteral("email")).toString(), QStringLiteral("ann@example.com"));
        // The request uses the password handed to the notice, together with the e-mail from the
        // stored account.
        EXPECT_EQ(r.value(QStringLiteral("password")).toString(), QStringLiteral("old-pass"));
        ASSERT_FALSE(shell.Opened().isEmpty());
        EXPECT_EQ(shell.Opened().back(), c.opened);
        EXPECT_EQ(gPartnerToken, c.token);
        // The notice closes in all rows, even after an answer that could not be used, since the
        // user goes on in the browser.
        EXPECT_FALSE(ui::Forms::IsLoaded<frmEfilePassMsg>());
        testing_support::Settle();
    }
    // The log names the change and never the old password.
    const QString log = LogText();
    EXPECT_TRUE(log.startsWith(QLatin1String("[RETRIEVE ACCOUNT]\r\nChange Old Password To Meet New Requirements\r\nWeb address = ")));
    EXPECT_FALSE(log.contains(QStringLiteral("old-pass")));
}

TEST_F(EfilePassMsgTest, AServiceThatClosesWithoutAnsweringGetsTheRequestOnce)
{
    service.SetAnswer(Service::kAccount, Service::Hangup());
    Change(QStringLiteral("old-pass"), efile::OutcomeUnknownMessage(efile::SentRequest::LogIn));
    EXPECT_EQ(dialogs.Shown().back().icon, ui::vbInformation);
    // The service is new for this test, so the count needs no starting value.
    EXPECT_EQ(service.RequestCount(), 1u);
    EXPECT_TRUE(gPartnerToken.isEmpty());
    // The notice goes on to the partner's log-in page, as without a connection.
    ASSERT_EQ(shell.Opened().size(), 1);
    EXPECT_EQ(shell.Opened()[0], QStringLiteral("https://partners.quorvanetest.com//Login.aspx"));
}

TEST_F(EfilePassMsgTest, WithoutAConnectionItSaysSoAndOpensTheLogInPage)
{
    service.WriteIni(folder.path(), QStringLiteral("http://127.0.0.1:%1").arg(ClosedPort()));
    // Written out instead of calling Change, which takes the whole text of the message; here just
    // a part of it is matched.
    dialogs.ExpectModal(QStringLiteral("frmEfilePassMsg"), [this](ui::Form& f) {
        dialogs.ExpectMsgBox(Containing(QStringLiteral("A connection with the server could not be established")), ui::vbOK,
                             QStringLiteral("E-file Account"));
        Click(static_cast<frmEfilePassMsg&>(f).cmdChangePassword);
    });
    ShowEfilePassMsg(QStringLiteral("old-pass"));
    dialogs.VerifyAndClear();
    // The text must close with the advice on connections, which does not appear when the service
    // did answer.
    EXPECT_TRUE(dialogs.Shown().back().text.endsWith(efile::ConnectionAdvice()));
    ASSERT_EQ(shell.Opened().size(), 1);
    EXPECT_EQ(shell.Opened()[0], QStringLiteral("https://partners.quorvanetest.com//Login.aspx"));
}

} // namespace
