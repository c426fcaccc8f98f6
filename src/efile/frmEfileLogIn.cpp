/*
 * Takes an e-mail and password through the e-file service and on to whatever the opener asked for.
 * LogIn checks the boxes, puts the request into hidden labels and presses the hidden cmdSend,
 * whose handler leaves the result in bLogInFailed, txtUserID and gPartnerToken. After a success
 * LogIn updates the account row, and RunContinuations serves the gLoginFor flags, clearing each
 * one it completes. The opener sets its flag before calling ShowEfileLogIn; Form_Unload drops
 * flags that are still set, so an abandoned log-in does not steer the next one.
 */
#include "efile/frmEfileLogIn.h"
#include "efile/OpenTaxEfile.h"
#include "efile/frmEfileAccount.h"
#include "efile/frmEfileMsg.h"
#include "efile/modWebService.h"
#include "app/MainWindowParts.h"
#include "app/RunState.h"
#include "app/Screens.h"
#include "app/ValueBoxes.h"
#include "data/DBObj.h"
#include "data/Services.h"
#include "data/TextRoutines.h"
#include "platform/os/Shell.h"
#include <cmath>

frmEfileLogIn* frmEfileLogInForm() { return ui::Forms::Get<frmEfileLogIn>(); }

void ShowEfileLogIn()
{
    // Forms sent from a database that can only be read could not be marked e-filed and would be
    // sent again: the e-file is refused before the log-in reaches the service.
    if (gLoginForEfile && !gDatabase().CanChange()) {
        // This path returns before the form is shown, so Form_Unload cannot be relied on to clear
        // the flag. Left set, it would make a later log-in for another purpose open the e-file
        // screen as well.
        gLoginForEfile = 0;
        return;
    }
    frmEfileLogIn* f = frmEfileLogInForm();
    // What the account wizard handed over replaces what the screen loaded from the stored row.
    if (const auto handOver = TakeEfileLogInHandOver()) {
        f->txtUserID->SetText(handOver->userId);
        f->lblGuid->SetCaption(handOver->installId);
        f->lblProductKey->SetCaption(handOver->productKey);
    }
    f->Show(ui::vbModal);
}

namespace {

constexpr int kWidth = 5520;
constexpr int kHidden = 20000;   // left edge of the hidden working controls
// The stored account keeps 40 characters of the e-mail address.
constexpr int kEmailColumnSize = 40;

// The 34 blanks open a gap in the sentence, and lblForgot is laid over it so that the link reads
// as part of the text. A change to the wording, the font or the width of lblMsg moves the gap, and
// the link must then be moved with it.
const QString kMsgText = QStringLiteral("Invalid password entered.  Re-enter the correct password or click") + QString(34, QLatin1Char(' '))
                         + QStringLiteral("to reset your password.");

// Makes an invisible label that serves as a named text store. LogIn and cmdSend_Click pass values
// to each other through such captions.
ui::Label* Hidden(ui::Form* f, const QString& name, int top)
{
    auto* l = new ui::Label(f, name);
    l->Move(kHidden, top, 3000, 300);
    l->SetVisible(false);
    return l;
}

// Used when a box gets the focus, so that typing replaces the old entry. An empty box simply gets
// a selection of length 0.
void SelectAll(ui::TextBox* box)
{
    box->SetSelStart(0);
    box->SetSelLength(int(box->Text().size()));
}

// The focus moves after the message has been answered, so the cursor ends up in the box that needs
// correcting.
bool Refuse(const QString& message, const QString& title, ui::Control* focus)
{
    ui::MsgBox(message, ui::vbCritical, title);
    focus->TrySetFocus();
    return false;
}

// The text before the first delimiter, leading blanks dropped; the whole text trimmed without one.
QString Before(const QString& text, const QString& delimiter) { return text.isEmpty() ? QString() : NextToken(text, delimiter); }

// A failed query, a table without rows and a NULL column all give an empty text, so callers have
// one case to test. The snapshot is closed only when it was opened.
QString StoredPartnerAddress()
{
    QString address;
    RecordsetPtr rs;
    if (gDatabase().OpenSnap(rs, QStringLiteral("SELECT PartnerWebAddress FROM EfileAccount;"))) {
        if (!rs->Eof()) {
            const db::Value v = rs->Fields(0).value();
            address = v.isNull() ? QString() : v.toString();
        }
        gDatabase().CloseSnap(rs);
    }
    return address;
}

} // namespace

frmEfileLogIn::frmEfileLogIn() : ui::Form(QStringLiteral("frmEfileLogIn"))
{
    SetCaption(QStringLiteral("Log In to E-file"));
    SetBorderStyle(ui::vbFixedDialog);
    SetClientSize(kWidth, 2300);

    lblIntro = new ui::Label(this, QStringLiteral("lblIntro"), QStringLiteral("In order to e-file you must log in to your e-file account."));
    lblIntro->Move(240, 180, kWidth - 480, 300);
    auto* emailCaption = new ui::Label(this, QStringLiteral("lblEmailCaption"), QStringLiteral("Email:"));
    emailCaption->SetAlignment(1);
    emailCaption->Move(120, 700, 1080, 300);
    txtEmail = new ui::TextBox(this, QStringLiteral("txtEmail"));
    txtEmail->Move(1320, 660, 3900, 330);
    auto* passwordCaption = new ui::Label(this, QStringLiteral("lblPasswordCaption"), QStringLiteral("Password:"));
    passwordCaption->SetAlignment(1);
    passwordCaption->Move(120, 1160, 1080, 300);
    txtPassword = new ui::TextBox(this, QStringLiteral("txtPassword"));
    txtPassword->Move(1320, 1120, 2400, 330);
    txtPassword->SetMaxLength(15);
    txtPassword->SetPasswordChar(QStringLiteral("*"));

    lblMsg = new ui::Label(this, QStringLiteral("lblMsg"), kMsgText);
    lblMsg->SetWordWrap(true);
    lblMsg->SetForeColor(QColor(255, 0, 0));
    lblMsg->Move(240, 1620, 4290, 560); // wide enough for "...correct password", so "or click" starts the second line
    // The link sits in the blank run of the notice's second line, after "or click".
    lblForgot = new ui::Label(this, QStringLiteral("lblForgot"), QStringLiteral("Forgot Password"));
    lblForgot->SetForeColor(QColor(0, 0, 255));
    QFont link = lblForgot->Font();
    link.setUnderline(true);
    lblForgot->SetFont(link);
    lblForgot->SetMousePointer(ui::vbHandPointer);
    lblForgot->Move(900, 1800, 1275, 280);

    cmdLogIn = new ui::CommandButton(this, QStringLiteral("cmdLogIn"), QStringLiteral("Log In"));
    cmdLogIn->Move(3720, 1800, 1500, 400);
    cmdLogIn->SetDefault(true); // Enter in the e-mail or password box logs in
    lblForgotPassword = new ui::Label(this, QStringLiteral("lblForgotPassword"), QStringLiteral("Forgot Password"));
    lblForgotPassword->SetForeColor(QColor(0, 0, 255));
    lblForgotPassword->SetFont(link);
    lblForgotPassword->SetMousePointer(ui::vbHandPointer);
    lblForgotPassword->Move(1320, 1960, 1600, 280);

    // Not for the user: LogIn presses this button from code to run cmdSend_Click.
    cmdSend = new ui::CommandButton(this, QStringLiteral("cmdSend"), QStringLiteral("Send"));
    cmdSend->Move(kHidden, 0, 1000, 300);
    cmdSend->SetVisible(false);
    txtUserID = new ui::TextBox(this, QStringLiteral("txtUserID"));
    txtUserID->Move(kHidden, 400, 3000, 300);
    txtUserID->SetVisible(false);
    lblAccount = Hidden(this, QStringLiteral("lblAccount"), 800);
    lblCredential = Hidden(this, QStringLiteral("lblCredential"), 1200);
    lblGuid = Hidden(this, QStringLiteral("lblGuid"), 1600);
    lblEmail = Hidden(this, QStringLiteral("lblEmail"), 2000);
    lblPassword = Hidden(this, QStringLiteral("lblPassword"), 2400);
    lblProductKey = Hidden(this, QStringLiteral("lblProductKey"), 2800);
    lblProductName = Hidden(this, QStringLiteral("lblProductName"), 3200);
    lblPartnerSite = Hidden(this, QStringLiteral("lblPartnerSite"), 3600);

    OnLoad = [this] { Form_Load(); };
    OnActivate = [this] { Form_Activate(); };
    OnUnload = [this](int&) { Form_Unload(); };
    cmdLogIn->OnClick = [this] { cmdLogIn_Click(); };
    cmdSend->OnClick = [this] { cmdSend_Click(); };
    // The link inside the notice and the one below the password box lead to the same page.
    lblForgot->OnClick = [this] { OpenPasswordResetPage(); };
    lblForgotPassword->OnClick = [this] { OpenPasswordResetPage(); };
    txtEmail->OnGotFocus = [this] { SelectAll(txtEmail); };
    app::EnterTextWhenLeft(txtEmail);
    txtPassword->OnGotFocus = [this] { SelectAll(txtPassword); };
}

// The screen.

void frmEfileLogIn::Form_Load()
{
    if (app::MainWindowParts* main = app::MainWindow()) {
        const ui::Form& w = main->Window();
        // Centres the window over the main window, then lifts it by 500. With a main height of
        // 9000 and an own height of 2300 the top is 3350 - 500 = 2850. The 500 added to the width
        // below shifts the window right by half of that, 250. The lower bound of 0 keeps the top
        // left corner in view when the main window is small.
        SetTop(std::max(0, int(std::lround((w.ScaleHeight() - ScaleHeight()) / 2.0)) - 500));
        SetLeft(std::max(0, int(std::lround((w.ScaleWidth() + 500 - ScaleWidth()) / 2.0))));
    }
    ShowCompactLayout();
    LoadAccountEmail();
    LoadAccountUserId();
    ZOrder(0);
    // E-filing needs no spreadsheet program here: the upload workbook is written by the program.
}

void frmEfileLogIn::Form_Activate()
{
    // The window opens with the cursor in the first box left to fill: with the e-mail known, the
    // password, so that what is typed first is never taken for the e-mail (and shown as such).
    if (cursorPlaced_)
        return;
    ui::TextBox* first = txtEmail->Text().trimmed().isEmpty() ? txtEmail : txtPassword;
    // The result of TrySetFocus is kept, so a failed attempt is repeated at the next activation.
    // Once the cursor is placed, coming back to the window no longer moves it.
    cursorPlaced_ = first->TrySetFocus();
}

void frmEfileLogIn::Form_Unload()
{
    // A window closed without a log-in arrives here with its opener's flag still set. If it stayed
    // set, the next log-in would carry out a request the user had given up.
    if (gLoginForEfile || gLoginForProgress || gLoginForStatus || gLoginForSettings) {
        gLoginForEfile = 0;
        gLoginForProgress = 0;
        gLoginForStatus = 0;
        gLoginForSettings = 0;
    }
}

// Sets everything that ShowInvalidPasswordLayout changes, so the two can be called in either order
// and more than once.
void frmEfileLogIn::ShowCompactLayout()
{
    lblMsg->SetVisible(false);
    lblForgot->SetVisible(false);
    cmdLogIn->SetTop(1800);
    lblForgotPassword->SetTop(1960);
    SetHeight(2740);
}

// The notice covers 1620 to 2180 and reaches right to 4530, so it would collide with the button at
// 1800, whose left edge is 3720. The button therefore moves down by 840, the lower link by 800,
// and the window grows by 820.
void frmEfileLogIn::ShowInvalidPasswordLayout()
{
    lblMsg->SetVisible(true);
    lblForgot->SetVisible(true);
    cmdLogIn->SetTop(2640);
    lblForgotPassword->SetTop(2760);
    SetHeight(3560);
}

// Runs at loading and again before each request, so the request carries the program's own
// constants whatever the labels held in between.
void frmEfileLogIn::FillProductValues()
{
    lblProductKey->SetCaption(QString::fromLatin1(efile::kProductKey));
    lblProductName->SetCaption(QString::fromLatin1(efile::kProductName));
}

// Without an account row the e-mail box keeps its text, while a NULL address empties it. The
// product values and the default host are set in either case, so the password-reset link has a
// host before an account is stored.
void frmEfileLogIn::LoadAccountEmail()
{
    RecordsetPtr rs;
    if (gDatabase().OpenSnap(rs, QStringLiteral("SELECT Efile_EMAIL FROM EfileAccount;"))) {
        if (!rs->Eof()) {
            const db::Value v = rs->Fields(0).value();
            txtEmail->SetText(v.isNull() ? QString() : v.toString());
        }
        gDatabase().CloseSnap(rs);
    }
    FillProductValues();
    strPartnerSite = QString::fromLatin1(efile::kPartnerSiteHost);
    ui::DoEvents();
}

// Unlike the e-mail, both values are written even when the query fails or finds no row, so nothing
// from an earlier state remains in the controls.
void frmEfileLogIn::LoadAccountUserId()
{
    QString userId, partner;
    RecordsetPtr rs;
    if (gDatabase().OpenSnap(rs, QStringLiteral("SELECT UserID, PartnerWebAddress FROM EfileAccount;"))) {
        if (!rs->Eof()) {
            const db::Value id = rs->Fields(0).value();
            const db::Value address = rs->Fields(1).value();
            userId = id.isNull() ? QString() : id.toString();
            partner = address.isNull() ? QString() : address.toString();
        }
        gDatabase().CloseSnap(rs);
    }
    txtUserID->SetText(userId);
    lblPartnerSite->SetCaption(partner);
}

// The log-in.

void frmEfileLogIn::cmdLogIn_Click()
{
    try {
        LogIn();
    } catch (const std::exception& e) {
        // A failure on the way ends the log-in quietly; the pointer is put back.
        app::SetMainPointer(ui::vbDefault);
        LogSkippedFailure(QStringLiteral("frmEfileLogIn.cmdLogIn_Click"), e);
    }
}

// Input that is refused returns before the pointer changes and before anything is sent. The
// account row is written only after the service has confirmed the account, and the update has no
// WHERE because the code treats the table as holding a single row.
void frmEfileLogIn::LogIn()
{
    // Each attempt gets a new id, even one that the checks below refuse. The braces are stripped
    // before InstallIdFromGuid takes the text.
    lblGuid->SetCaption(efile::CreateGUID().remove(QLatin1Char('{')).remove(QLatin1Char('}')));

    const QString emailTitle = QStringLiteral("Email Error");
    app::EnterText(txtEmail);   // Enter logs in without leaving the box
    if (const QString problem = efile::AccountEmailProblem(txtEmail->Text()); !problem.isEmpty()) {
        Refuse(problem, emailTitle, txtEmail);
        return;
    }
    // The account row keeps 40 characters: a longer address could not be recorded after the
    // log-in, so it is refused before anything is sent.
    if (txtEmail->Text().size() > kEmailColumnSize) {
        Refuse(QStringLiteral("The email you entered is longer than %1 characters, which your e-file account cannot keep.  "
                              "Please enter the email of your e-file account.")
                   .arg(kEmailColumnSize),
               emailTitle, txtEmail);
        return;
    }
    // The password is tested untrimmed, so blanks count as characters and are sent as typed.
    if (txtPassword->Text().isEmpty()) {
        Refuse(QStringLiteral("Please enter your password."), QStringLiteral("Password Error"), txtPassword);
        return;
    }

    app::SetMainPointer(ui::vbArrowHourglass);
    FillProductValues();
    ui::DoEvents();
    lblEmail->SetCaption(txtEmail->Text());
    lblPassword->SetCaption(txtPassword->Text());
    // The values are given by position, so their order must match the members of AccountRequest.
    // The last one is optional and left out here.
    const efile::AccountRequest request{lblProductKey->Caption(), lblProductName->Caption(),
                                        efile::InstallIdFromGuid(lblGuid->Caption()), lblEmail->Caption(),
                                        lblPassword->Caption(), std::nullopt};
    const QByteArray body = efile::BuildAccountRequest(request);
    lblAccount->SetCaption(QString::fromUtf8(body));
    // Only lblAccount holds a body fit for sending; this copy has lost its password and must not
    // be swapped with it.
    lblCredential->SetCaption(QString::fromUtf8(efile::WithPasswordBlanked(body)));

    // Pressing the button from code runs cmdSend_Click. The lines below rely on that handler
    // having finished, since they read bLogInFailed and txtUserID, which it sets.
    cmdSend->SetValue(true);
    ui::DoEvents();
    app::SetMainPointer(ui::vbDefault);

    // Covers a missing or unusable answer as well as a refusal. The password is emptied, the
    // e-mail stays, and the window remains open for another try.
    if (bLogInFailed) {
        txtPassword->SetText(QString());
        return;
    }
    // The service can report an existing account without giving a user id. Nothing is stored then
    // and no continuation runs.
    if (txtUserID->Text().isEmpty())
        return;

    // The account as the service confirmed it; a file that can only be read keeps the one it has.
    if (!gDatabase().IsReadOnly())
        gDatabase().Run(QStringLiteral("UPDATE EfileAccount SET Efile_EMAIL = ?, UserID = ?;"),
                        {db::Value(txtEmail->Text()), db::Value(txtUserID->Text())}, QStringLiteral("Efile_Details"));
    // Hidden but not yet unloaded: RunContinuations still needs the user id in txtUserID, and
    // Form_Unload would clear the very flags it is about to serve.
    Hide();
    if (!RunContinuations())
        return;
    Pause(1000);
    Unload();
}

// Checks the flags in a fixed order, and when several are set it serves them one after the other.
// A missing partner address stops the run at once, so the flags after it are not served.
bool frmEfileLogIn::RunContinuations()
{
    // Copied once at the start, so the links built below carry the same token even if the global
    // changes while a screen is open.
    const QString token = gPartnerToken;
    if (gLoginForEfile) {
        const QString userId = txtUserID->Text();
        // Cleared before the screen opens, so nothing that runs during ShowTaxEfile finds the flag
        // still set.
        gLoginForEfile = 0;
        ShowTaxEfile(userId);
    }
    if (gLoginForProgress) {
        const QString stored = StoredPartnerAddress();
        if (stored.isEmpty())
            return false;
        // Keeps the stored address up to the marker and puts a new return page behind it:
        // X?ReturnUrl=Y becomes X?ReturnUrl= with ~/Secure/FormsInProgress.aspx in URL encoding,
        // then the token and fn=1. Without the marker the new part is added to the whole address.
        const QString page = Before(stored, QStringLiteral("ReturnUrl=")) + QStringLiteral("ReturnUrl=%7e%2fSecure%2fFormsInProgress.aspx")
                             + QLatin1Char('&') + token + QStringLiteral("&fn=1");
        os::shell().Open(page);
        gPartnerAddress = page;
        gLoginForProgress = 0;
        ClosePartnerLeg();
    }
    if (gLoginForStatus) {
        const QString stored = StoredPartnerAddress();
        if (stored.isEmpty())
            return false;
        // Cuts off the old tail before the new token is added: X?a=1&tn=T becomes X?a=1. Here
        // gPartnerAddress keeps the address without the token, whereas the progress branch stores
        // the full page address including it.
        const QString cut = Before(stored, QStringLiteral("&tn="));
        gPartnerAddress = cut;
        os::shell().Open(cut + QLatin1Char('&') + token + QStringLiteral("&fn=1"));
        gLoginForStatus = 0;
        ClosePartnerLeg();
    }
    if (gLoginForSettings) {
        const QString stored = StoredPartnerAddress();
        if (stored.isEmpty())
            return false;
        // The same cut as for the progress page, with the return page written unencoded. This
        // branch leaves gPartnerAddress as it was.
        os::shell().Open(Before(stored, QStringLiteral("ReturnUrl=")) + QStringLiteral("ReturnUrl=/Secure/UpdateAccountInfo.aspx")
                         + QLatin1Char('&') + token + QStringLiteral("&fn=1"));
        gLoginForSettings = 0;
        ClosePartnerLeg();
    }
    return true;
}

// The common end of the three continuations that open a web page. The e-file continuation does not
// pass through here, so this code leaves the guide open beside the e-file screen.
void frmEfileLogIn::ClosePartnerLeg()
{
    RunEntry(entryScreens().closeEfileGuide);
    ui::DoEvents();
    ShowTutorialIfEnabled();
}

// The account request.

void frmEfileLogIn::cmdSend_Click()
{
    app::SetMainPointer(ui::vbArrowHourglass);
    const efile::RetrieveExchange x = efile::SendRetrieveRequest(lblAccount->Caption().toUtf8());
    // The message title below follows gLoginForEfile, which is still set at this point because
    // RunContinuations has not run yet. txtUserID keeps its value on this path, so LogIn has to
    // test bLogInFailed before it looks at the user id.
    if (!x.answered) {
        bLogInFailed = -1;
        app::SetMainPointer(ui::vbDefault);
        // The request went out and no answer came: it is not sent again behind the user's back.
        if (x.sent)
            ui::MsgBox(efile::OutcomeUnknownMessage(efile::SentRequest::LogIn), ui::vbInformation,
                       gLoginForEfile ? QStringLiteral("E-file My Forms") : QStringLiteral("E-file Account"));
        else if (gLoginForEfile)
            ui::MsgBox(QString::number(x.errorNumber) + QStringLiteral(":  ") + x.errorText, ui::vbInformation,
                       QStringLiteral("E-file My Forms"));
        else
            ui::MsgBox(x.errorText + QStringLiteral("\r\n\r\n") + efile::ConnectionAdvice(), ui::vbInformation,
                       QStringLiteral("E-file Account"));
        return;
    }
    const efile::RetrieveAnswer& a = x.answer;
    // Success is assumed before the switch, and each failing case must set -1 itself. A new kind
    // without a case would count as a success with an empty user id, which LogIn then stops at.
    bLogInFailed = 0;
    QString userId;
    switch (a.kind) {
    case efile::RetrieveAnswer::Kind::AccountExists:
        gPartnerToken = a.partnerToken;
        userId = a.userId;
        ui::DoEvents();
        break;
    case efile::RetrieveAnswer::Kind::InvalidCombination:
        bLogInFailed = -1;
        // An empty link is allowed: OpenPasswordResetPage then builds the address from the host.
        // The NoAccount case leaves an earlier link in place and shows the same notice.
        strResetLink = a.resetLink;
        ShowInvalidPasswordLayout();
        break;
    case efile::RetrieveAnswer::Kind::NoAccount:
        bLogInFailed = -1;
        ShowInvalidPasswordLayout();
        break;
    case efile::RetrieveAnswer::Kind::Unusable:
        // Not a refusal either: the window keeps its layout, and the user id and token stay as they were.
        bLogInFailed = -1;
        app::SetMainPointer(ui::vbDefault);
        efile::SayAnswerUnusable(efile::SentRequest::LogIn,
                                 gLoginForEfile ? QStringLiteral("E-file My Forms") : QStringLiteral("E-file Account"));
        return;
    }
    // After a refusal userId is still empty, so this also wipes the id loaded from the stored row.
    txtUserID->SetText(userId.trimmed());
    app::SetMainPointer(ui::vbDefault);
}

// The password-reset page.

void frmEfileLogIn::OpenPasswordResetPage()
{
    QString address;
    if (!strResetLink.isEmpty()) {
        address = strResetLink;
    } else if (efile::IsTestServiceUrl(efile::ConfiguredServiceUrl())) {
        strPartnerSite = efile::PartnerTestHost(strPartnerSite);
        // A bare host gets the http scheme in front, while a text that already starts with http is
        // used as it stands.
        address = (strPartnerSite.startsWith(QLatin1String("http")) ? QString() : QStringLiteral("http://")) + strPartnerSite
                  + QStringLiteral("/General/ForgotPassword.aspx");
    } else {
        address = QStringLiteral("https://") + strPartnerSite + QStringLiteral("/General/ForgotPassword.aspx");
    }
    os::shell().Open(address);
}
