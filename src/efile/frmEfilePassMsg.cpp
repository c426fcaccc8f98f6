/*
 * Tells the user that the stored e-file password must be changed and leads to the page where that
 * is done. The caller hands over the old password, and the load adds the stored e-mail, the
 * partner address and the product data to hidden controls. The one visible button builds an
 * account request from these controls, sends it through the hidden Send button, opens the reset
 * link or the log-in page and closes the window. The steps pass their data through the hidden
 * controls and the public members, so their order matters.
 */
#include "efile/frmEfilePassMsg.h"
#include "efile/modWebService.h"
#include "app/MainWindowParts.h"
#include "data/DBObj.h"
#include "data/Services.h"
#include "data/TextRoutines.h"
#include "platform/os/Shell.h"

frmEfilePassMsg* frmEfilePassMsgForm() { return ui::Forms::Get<frmEfilePassMsg>(); }

// The password goes into its hidden box before the modal show, because the button's handler reads
// it from there. Form_Load fills the other fields and leaves this one alone.
void ShowEfilePassMsg(const QString& storedPassword)
{
    frmEfilePassMsg* f = frmEfilePassMsgForm();
    f->txtPassword->SetText(storedPassword);
    f->Show(ui::vbModal);
}

namespace {

constexpr int kWidth = 6000;
// Left edge of the working controls, far beyond the client width of 6000; they are made invisible
// as well.
constexpr int kHidden = 20000;

ui::Label* Hidden(ui::Form* f, const QString& name, int top)
{
    auto* l = new ui::Label(f, name);
    l->Move(kHidden, top, 3000, 300);
    l->SetVisible(false);
    return l;
}

} // namespace

frmEfilePassMsg::frmEfilePassMsg() : ui::Form(QStringLiteral("frmEfilePassMsg"))
{
    SetCaption(QStringLiteral("New E-file Password Requirements"));
    SetBorderStyle(ui::vbFixedDialog);
    SetClientSize(kWidth, 2280);

    lblMsg = new ui::Label(this, QStringLiteral("lblMsg"),
                           QStringLiteral("Your e-file account password does not meet the new password requirements. In order to "
                                          "comply with security standards and continue to e-file through the software you must "
                                          "change your password."));
    lblMsg->SetWordWrap(true);
    lblMsg->SetFontSize(10);
    lblMsg->Move(300, 240, kWidth - 600, 1200);
    cmdChangePassword = new ui::CommandButton(this, QStringLiteral("cmdChangePassword"), QStringLiteral("Change Password"));
    cmdChangePassword->Move((kWidth - 2100) / 2, 1620, 2100, 420);
    cmdChangePassword->SetDefault(true); // Enter; Esc closes the window as its close box does

    cmdSend = new ui::CommandButton(this, QStringLiteral("cmdSend"), QStringLiteral("Send"));
    cmdSend->Move(kHidden, 0, 1000, 300);
    cmdSend->SetVisible(false);
    txtPassword = new ui::TextBox(this, QStringLiteral("txtPassword"));
    txtPassword->Move(kHidden, 400, 3000, 300);
    txtPassword->SetVisible(false);
    txtPassword->SetPasswordChar(QStringLiteral("*"));   // hidden, and masked all the same
    txtEmail = new ui::TextBox(this, QStringLiteral("txtEmail"));
    txtEmail->Move(kHidden, 800, 3000, 300);
    txtEmail->SetVisible(false);
    lblAccount = Hidden(this, QStringLiteral("lblAccount"), 1200);
    lblGuid = Hidden(this, QStringLiteral("lblGuid"), 1600);
    lblProductKey = Hidden(this, QStringLiteral("lblProductKey"), 2000);
    lblProductName = Hidden(this, QStringLiteral("lblProductName"), 2400);
    lblWebSite = Hidden(this, QStringLiteral("lblWebSite"), 2800);

    OnLoad = [this] { Form_Load(); };
    cmdChangePassword->OnClick = [this] { cmdChangePassword_Click(); };
    cmdSend->OnClick = [this] { cmdSend_Click(); };
}

void frmEfilePassMsg::Form_Load() { LoadPassMsgAccount(); }

// Takes the first account row only. Null columns become empty texts, and with no row or a failed
// query the e-mail and address stay as they were, so the host falls back to the built-in one
// below.
void frmEfilePassMsg::LoadPassMsgAccount()
{
    RecordsetPtr rs;
    if (gDatabase().OpenSnap(rs, QStringLiteral("SELECT Efile_EMAIL, PartnerWebAddress FROM EfileAccount;"))) {
        if (!rs->Eof()) {
            const db::Value email = rs->Fields(0).value();
            const db::Value site = rs->Fields(1).value();
            txtEmail->SetText(email.isNull() ? QString() : email.toString());
            lblWebSite->SetCaption(site.isNull() ? QString() : site.toString());
        }
        gDatabase().CloseSnap(rs);
    }
    lblProductKey->SetCaption(QString::fromLatin1(efile::kProductKey));
    lblProductName->SetCaption(QString::fromLatin1(efile::kProductName));
    ui::DoEvents();
    // The host comes from the stored address, split at "Secure/"; an empty address or an empty
    // result selects the built-in partner host.
    strPartnerHost = lblWebSite->Caption().isEmpty() ? QString() : NextToken(lblWebSite->Caption(), QStringLiteral("Secure/"));
    if (strPartnerHost.isEmpty())
        strPartnerHost = QString::fromLatin1(efile::kPartnerSiteHost);
}

void frmEfilePassMsg::cmdChangePassword_Click()
{
    // The install id is derived from this caption, so the new GUID, stripped of its braces, has to
    // be stored before the request is put together.
    lblGuid->SetCaption(efile::CreateGUID().remove(QLatin1Char('{')).remove(QLatin1Char('}')));
    const efile::AccountRequest request{lblProductKey->Caption(), lblProductName->Caption(),
                                        efile::InstallIdFromGuid(lblGuid->Caption()), txtEmail->Text(), txtPassword->Text(),
                                        std::nullopt};
    lblAccount->SetCaption(QString::fromUtf8(efile::BuildAccountRequest(request)));
    ui::DoEvents();
    // Setting the value acts as a click and runs cmdSend_Click before the next line, so a reset
    // link from the answer is known when the page is chosen. The page opens and the window closes
    // even when the sending failed.
    cmdSend->SetValue(true);
    OpenPartnerPasswordPage();
    Unload();
}

void frmEfilePassMsg::cmdSend_Click()
{
    app::SetMainPointer(ui::vbArrowHourglass);
    const QString configured = efile::ConfiguredServiceUrl();
    // A configured address that is not a test service leaves the flag as it stands.
    if (configured.isEmpty())
        bTestService = 0;
    else if (efile::IsTestServiceUrl(configured))
        bTestService = -1;
    // The old password is sent, never logged: the log's copy has it blanked.
    const efile::RetrieveExchange x =
        efile::SendRetrieveRequest(lblAccount->Caption().toUtf8(), QStringLiteral("Change Old Password To Meet New Requirements"));
    app::SetMainPointer(ui::vbDefault);
    // The message depends on whether the request went out: once sent, its outcome is unknown;
    // otherwise the error text and the connection advice are shown.
    if (!x.answered) {
        ui::MsgBox(x.sent ? efile::OutcomeUnknownMessage(efile::SentRequest::LogIn)
                          : x.errorText + QStringLiteral("\r\n\r\n") + efile::ConnectionAdvice(),
                   ui::vbInformation, QStringLiteral("E-file Account"));
        return;
    }
    const efile::RetrieveAnswer& a = x.answer;
    switch (a.kind) {
    case efile::RetrieveAnswer::Kind::AccountExists:
        gPartnerToken = a.partnerToken;
        ui::DoEvents();
        break;
    // Only this answer supplies a reset link; the others leave strResetLink alone, and the log-in
    // page serves instead.
    case efile::RetrieveAnswer::Kind::InvalidCombination:
        strResetLink = a.resetLink;
        break;
    case efile::RetrieveAnswer::Kind::NoAccount:
        break;
    case efile::RetrieveAnswer::Kind::Unusable:
        efile::SayAnswerUnusable(efile::SentRequest::LogIn, QStringLiteral("E-file Account"));
        break;
    }
}

void frmEfilePassMsg::OpenPartnerPasswordPage()
{
    // The test host is put in first and the scheme is checked after that, on the host really used.
    // A host that already starts with "http", "https" included, is kept as it is.
    if (bTestService)
        strPartnerHost = efile::PartnerTestHost(strPartnerHost);
    if (!strPartnerHost.startsWith(QLatin1String("http")))
        strPartnerHost = QStringLiteral("http://") + strPartnerHost;
    os::shell().Open(strResetLink.isEmpty() ? strPartnerHost + QStringLiteral("/Login.aspx") : strResetLink);
}
