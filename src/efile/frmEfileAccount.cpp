#include "efile/frmEfileAccount.h"
#include "efile/frmEfileMsg.h"
#include "efile/modWebService.h"
#include "app/Lists.h"
#include "app/MainWindowParts.h"
#include "app/RunState.h"
#include "app/Screens.h"
#include "app/ValueBoxes.h"
#include "data/DBObj.h"
#include "data/Services.h"
#include "data/TextRoutines.h"
#include "data/TinRoutines.h"
#include <QRegularExpression>
#include <algorithm>

frmEfileAccount* frmEfileAccountForm() { return ui::Forms::Get<frmEfileAccount>(); }

void ShowEfileAccount()
{
    // The account the service would make could not be stored: refused before the wizard asks anything.
    if (!gDatabase().CanChange())
        return;
    frmEfileAccountForm()->Show(ui::vbModal);
}

namespace {

const QString kTitle = QStringLiteral("Create E-file Account");
const QString kNextCaption = QStringLiteral("Continue to Next Step");
const QString kBackCaption = QStringLiteral("Back to Previous Step");
const QString kInstruction = QStringLiteral("Please take a moment to confirm the following information then click Create Account.");
const QString kCreatedText =
    QStringLiteral("Your account has been successfully created.  Click E-file My Forms to continue the e-file process.");
constexpr int kWidth = 7000;
constexpr int kEmailPanelHeight = 4900;
constexpr int kInfoPanelHeight = 6950;
constexpr int kButtonsTopShort = 5040;
constexpr int kButtonsTopTall = 7080;
constexpr int kHeightShort = 6000;
constexpr int kHeightTall = 8040;
constexpr int kHidden = 20000;   // left edge of the hidden working controls

EfileLogInHandOver& HandOver()
{
    static EfileLogInHandOver h;
    return h;
}

ui::Label* FieldCaption(ui::Container* parent, const QString& name, const QString& text, int left, int top, int width,
                   bool bold = false)
{
    auto* l = new ui::Label(parent, name, text);
    l->SetAlignment(1);   // right, beside its box
    l->SetFontBold(bold);
    l->Move(left, top, width, 300);
    return l;
}

ui::Label* Note(ui::Container* parent, const QString& name, const QString& text, int top, int height = 300, bool bold = false)
{
    auto* l = new ui::Label(parent, name, text);
    l->SetWordWrap(true);
    l->SetFontBold(bold);
    l->Move(240, top, 6500, height);
    return l;
}

bool KeepsPasswordKey(int k)
{
    return k == 8 || k == 33 || (k >= 35 && k <= 38) || (k >= 40 && k <= 43) || k == 45 || (k >= 47 && k <= 57)
           || (k >= 63 && k <= 90) || k == 92 || k == 94 || k == 95 || (k >= 97 && k <= 122);
}

void SelectAll(ui::TextBox* box)
{
    box->SetSelStart(0);
    box->SetSelLength(int(box->Text().size()));
}

// A failure of a check: message, critical icon, cursor to the box (when given).
// A password as the confirmation shows it: one "*" a character, as its box does.
QString Masked(const QString& password) { return QString(password.size(), QLatin1Char('*')); }

bool Refuse(const QString& message, const QString& title, ui::Control* focus)
{
    ui::MsgBox(message, ui::vbCritical, title);
    if (focus)
        focus->TrySetFocus();
    return false;
}

} // namespace

const EfileLogInHandOver& LastEfileLogInHandOver() { return HandOver(); }

std::optional<EfileLogInHandOver> TakeEfileLogInHandOver()
{
    if (!HandOver().pending)
        return std::nullopt;
    HandOver().pending = false;
    return HandOver();
}

frmEfileAccount::frmEfileAccount() : ui::Form(QStringLiteral("frmEfileAccount"))
{
    SetCaption(QStringLiteral("Create E-File Account"));
    SetBorderStyle(ui::vbFixedDialog);
    SetClientSize(kWidth, kHeightTall - 400);

    BuildEmailPanel();
    BuildHolderPanel();
    BuildConfirmPanel();

    cmdPrevious = new ui::CommandButton(this, QStringLiteral("cmdPrevious"), kBackCaption);
    cmdPrevious->Move(1080, kButtonsTopTall, 2400, 420);
    cmdNext = new ui::CommandButton(this, QStringLiteral("cmdNext"), kNextCaption);
    cmdNext->Move(3720, kButtonsTopTall, 2400, 420);
    cmdNext->SetDefault(true); // Enter goes on to the next step; Esc closes the wizard as its close box does

    txtGuid = new ui::TextBox(this, QStringLiteral("txtGuid"));
    txtGuid->Move(kHidden, 0, 3000, 300);
    txtUserID = new ui::TextBox(this, QStringLiteral("txtUserID"));
    txtUserID->Move(kHidden, 400, 3000, 300);
    lblAccount = new ui::TextBox(this, QStringLiteral("lblAccount"));
    lblAccount->Move(kHidden, 800, 3000, 300);
    cmdSend = new ui::CommandButton(this, QStringLiteral("cmdSend"), QStringLiteral("Send"));
    cmdSend->Move(kHidden, 1200, 1000, 300);
    lblProductKey = new ui::Label(this, QStringLiteral("lblProductKey"));
    lblProductKey->Move(kHidden, 1600, 3000, 300);
    lblProductName = new ui::Label(this, QStringLiteral("lblProductName"));
    lblProductName->Move(kHidden, 2000, 3000, 300);
    for (ui::Control* c : std::initializer_list<ui::Control*>{txtGuid, txtUserID, lblAccount, cmdSend})
        c->SetTabStop(false);

    WireFieldRules();
    OnLoad = [this] { Form_Load(); };
    OnActivate = [this] {
        if (!cursorPlaced_)
            cursorPlaced_ = FocusFirstBoxToFill();
    };
    OnQueryUnload = [this](int& cancel, int mode) { Form_QueryUnload(cancel, mode); };
    cmdNext->OnClick = [this] { cmdNext_Click(); };
    cmdPrevious->OnClick = [this] { cmdPrevious_Click(); };
    cmdSend->OnClick = [this] { cmdSend_Click(); };
}

void frmEfileAccount::BuildEmailPanel()
{
    picUserAccount = new ui::PictureBox(this, QStringLiteral("picUserAccount"));
    picUserAccount->SetBorderStyle(0);
    picUserAccount->Move(0, 0, kWidth, kEmailPanelHeight);
    Note(picUserAccount, QStringLiteral("lblEnterEmail"), QStringLiteral("Please enter a valid email address and a password below.  "), 160);
    FieldCaption(picUserAccount, QStringLiteral("lblEmailCaption"), QStringLiteral("Email:  "), 0, 640, 2040, true);
    txtEmail = new ui::TextBox(picUserAccount, QStringLiteral("txtEmail"));
    txtEmail->Move(2100, 600, 3900, 330);
    txtEmail->SetMaxLength(40);
    FieldCaption(picUserAccount, QStringLiteral("lblPasswordCaption"), QStringLiteral("Password:  "), 0, 1060, 2040, true);
    txtPassword = new ui::TextBox(picUserAccount, QStringLiteral("txtPassword"));
    txtPassword->Move(2100, 1020, 2600, 330);
    txtPassword->SetMaxLength(15);
    txtPassword->SetPasswordChar(QStringLiteral("*"));
    FieldCaption(picUserAccount, QStringLiteral("lblConfirmCaption"), QStringLiteral("Confirm Password:  "), 0, 1480, 2040, true);
    txtConfirmPassword = new ui::TextBox(picUserAccount, QStringLiteral("txtConfirmPassword"));
    txtConfirmPassword->Move(2100, 1440, 2600, 330);
    txtConfirmPassword->SetMaxLength(15);
    txtConfirmPassword->SetPasswordChar(QStringLiteral("*"));
    chkPass = new ui::CheckBox(picUserAccount, QStringLiteral("chkPass"), QStringLiteral("Show password"));
    chkPass->Move(2100, 1860, 2600, 300);
    Note(picUserAccount, QStringLiteral("lblRules"),
         QStringLiteral("Your password must be a minimum of 8 characters and contains the following:"), 2240, 520);
    Note(picUserAccount, QStringLiteral("lblRule1"), QStringLiteral("*  At least one alpha character (a-z)"), 2760);
    Note(picUserAccount, QStringLiteral("lblRule2"), QStringLiteral("*  At least one number (0-9)"), 3020);
    Note(picUserAccount, QStringLiteral("lblRule3"), QStringLiteral("*  At least one symbol ( ! @ # $ % ^ && * ( ) - + \\ / _ ? )"), 3280);
    Note(picUserAccount, QStringLiteral("lblImportant"),
         QStringLiteral("IMPORTANT: For security reasons, the ONLY way you can retrieve your password, after you create an "
                        "account is via the email address you provided above.  Keep your password in a SAFE PLACE!  You will "
                        "need to enter your password each time you open E-file My Forms."),
         3640, 1100);
}

void frmEfileAccount::BuildHolderPanel()
{
    ui::PictureBox* p = new ui::PictureBox(this, QStringLiteral("PicUserInfo"));
    p->SetIndex(0);
    p->SetBorderStyle(0);
    p->Move(0, 0, kWidth, kInfoPanelHeight);
    PicUserInfo[0] = p;
    lblHeader = Note(p, QStringLiteral("lblHeader"), QStringLiteral("Account Information"), 120, 360, true);
    lblHeader->SetFontSize(12);
    Note(p, QStringLiteral("lblFillOut"), QStringLiteral("Please fill out the following information.  Required fields are in "), 560);
    auto* bold = new ui::Label(p, QStringLiteral("lblBold"), QStringLiteral("Bold."));
    bold->SetFontBold(true);
    bold->Move(5700, 560, 900, 300);

    int top = 1000;
    const auto row = [&](const QString& caption, bool required) {
        FieldCaption(p, QStringLiteral("lbl") + QString(caption).remove(QLatin1Char(' ')).remove(QLatin1Char(':')).remove(QLatin1Char('.')) + QStringLiteral("Caption"),
                caption, 240, top + 40, 1900, required);
        const int t = top;
        top += 440;
        return t;
    };
    const auto box = [&](const QString& name, const QString& caption, bool required, int maxLength, int width) {
        const int t = row(caption, required);
        auto* b = new ui::TextBox(p, name);
        b->Move(2200, t, width, 330);
        b->SetMaxLength(maxLength);
        return b;
    };
    const int emailTop = row(QStringLiteral("Email:  "), true);
    lblUserEmail = new ui::Label(p, QStringLiteral("lblUserEmail"));
    lblUserEmail->Move(2200, emailTop + 40, 4200, 300);
    txtFName = box(QStringLiteral("txtFName"), QStringLiteral("First Name:  "), true, 40, 4200);
    txtLName = box(QStringLiteral("txtLName"), QStringLiteral("Last Name:  "), true, 40, 4200);
    txtCompany = box(QStringLiteral("txtCompany"), QStringLiteral("Company:  "), false, 38, 4200);
    txtAddress1 = box(QStringLiteral("txtAddress1"), QStringLiteral("Address Line 1:  "), true, 39, 4200);
    txtAddress2 = box(QStringLiteral("txtAddress2"), QStringLiteral("Address Line 2:  "), false, 39, 4200);
    txtCity = box(QStringLiteral("txtCity"), QStringLiteral("City:  "), true, 29, 3200);
    const int stateTop = row(QStringLiteral("State:  "), true);
    cboState = new ui::ComboBox(p, QStringLiteral("cboState"));
    cboState->Move(2200, stateTop, 1000, 330);
    txtZip = box(QStringLiteral("txtZip"), QStringLiteral("Zip code:  "), true, 10, 1600);
    txtPhone = box(QStringLiteral("txtPhone"), QStringLiteral("Phone:  "), true, 15, 2000);
    txtPhoneExt = box(QStringLiteral("txtPhoneExt"), QStringLiteral("Phone Ext.:  "), false, 10, 1600);
    txtFax = box(QStringLiteral("txtFax"), QStringLiteral("Fax:  "), false, 15, 2000);
}

void frmEfileAccount::BuildConfirmPanel()
{
    ui::PictureBox* p = new ui::PictureBox(this, QStringLiteral("PicUserInfo"));
    p->SetIndex(1);
    p->SetBorderStyle(0);
    p->Move(0, 0, kWidth, kInfoPanelHeight);
    p->SetVisible(false);
    PicUserInfo[1] = p;
    Label33 = Note(p, QStringLiteral("Label33"), QString(), 120, 360, true);
    Label33->SetFontSize(12);
    Label32 = Note(p, QStringLiteral("Label32"), kInstruction, 560, 560);
    lblAccountMsg = new ui::RichTextBox(p, QStringLiteral("lblAccountMsg"));
    lblAccountMsg->Move(240, 560, 6500, 560);

    int top = 1260;
    const auto line = [&](const QString& name, const QString& caption, bool required) {
        FieldCaption(p, name + QStringLiteral("Caption"), caption, 240, top, 1900, required);
        auto* l = new ui::Label(p, name);
        l->Move(2200, top, 4400, 300);
        top += 400;
        return l;
    };
    lblEmail = line(QStringLiteral("lblEmail"), QStringLiteral("Email:  "), true);
    lblPassword = line(QStringLiteral("lblPassword"), QStringLiteral("Password:  "), true);
    lblFirstName = line(QStringLiteral("lblFirstName"), QStringLiteral("First Name:  "), true);
    lblLastName = line(QStringLiteral("lblLastName"), QStringLiteral("Last Name:  "), true);
    lblCompany = line(QStringLiteral("lblCompany"), QStringLiteral("Company:  "), false);
    lblAddress1 = line(QStringLiteral("lblAddress1"), QStringLiteral("Address Line 1:  "), true);
    lblAddress2 = line(QStringLiteral("lblAddress2"), QStringLiteral("Address Line 2:  "), false);
    lblCity = line(QStringLiteral("lblCity"), QStringLiteral("City:  "), true);
    lblState = line(QStringLiteral("lblState"), QStringLiteral("State:  "), true);
    lblZipcode = line(QStringLiteral("lblZipcode"), QStringLiteral("Zip code:  "), true);
    lblPhone = line(QStringLiteral("lblPhone"), QStringLiteral("Phone:  "), true);
    lblPhoneExt = line(QStringLiteral("lblPhoneExt"), QStringLiteral("Phone Ext.:  "), false);
    lblFax = line(QStringLiteral("lblFax"), QStringLiteral("Fax:  "), false);
    lblEfileCost = Note(p, QStringLiteral("lblEfileCost"), QString(), top + 100);
}

void frmEfileAccount::WireFieldRules()
{
    for (ui::TextBox* b : {txtEmail, txtPassword, txtConfirmPassword, txtFName, txtLName, txtCompany, txtAddress1, txtAddress2,
                           txtCity, txtZip, txtPhone, txtPhoneExt, txtFax})
        b->OnGotFocus = [b] { SelectAll(b); };
    // A password is taken as typed or pasted, never through the entry step: every character of it counts.
    for (ui::TextBox* b : {txtPassword, txtConfirmPassword})
        b->OnKeyPress = [](int& k) {
            if (!KeepsPasswordKey(k) && !app::IsEditingKey(k))
                k = 0;
        };
    const QString phoneKeys = QStringLiteral("0123456789() -");
    txtPhone->OnKeyPress = [this, phoneKeys](int& k) { TypeFormatted(txtPhone, k, phoneKeys, FormatPhone, 0); };
    txtFax->OnKeyPress = [this, phoneKeys](int& k) { TypeFormatted(txtFax, k, phoneKeys, FormatPhone, 0); };
    // The stored account keeps ten characters of a ZIP code: the box keeps no more either.
    txtZip->OnKeyPress = [this](int& k) { TypeFormatted(txtZip, k, QStringLiteral("0123456789-"), FormatZip, 10); };

    // Every box goes through the entry step when left (and again at Next, which need not leave it).
    for (ui::TextBox* b : {txtEmail, txtFName, txtLName, txtCompany, txtAddress1, txtAddress2, txtCity, txtZip, txtPhone,
                           txtPhoneExt, txtFax})
        b->OnLostFocus = [this, b] { EnterBox(b, true); };
    txtPassword->OnLostFocus = [this] {
        if (!txtPassword->Text().trimmed().isEmpty())
            cmdNext->SetEnabled(true);
    };
    txtConfirmPassword->OnLostFocus = [this] {
        if (!txtConfirmPassword->Text().trimmed().isEmpty() && !txtPassword->Text().trimmed().isEmpty())
            cmdNext->SetEnabled(true);
    };
    cboState->OnClick = [this] { cboState_Click(); };
    cboState->OnLostFocus = [this] { cboState_LostFocus(); };
    chkPass->OnClick = [this] { chkPass_Click(); };
}

void frmEfileAccount::TypeFormatted(ui::TextBox* box, int& keyAscii, const QString& accepted, QString (*format)(const QString&),
                                    int maxLength)
{
    if (app::IsEditingKey(keyAscii))
        return;   // Backspace deletes as usual, unformatted; a paste goes in whole, for the leave step to read
    const QChar key = keyAscii > 0 && keyAscii <= 0xFFFF ? EnteredKey(QChar(keyAscii)) : QChar();
    if (key.isNull() || !accepted.contains(key)) {
        keyAscii = 0;
        return;
    }
    TypedText t = SpliceFormatted(box->Text(), box->SelStart(), box->SelLength(), key, format);
    if (maxLength > 0 && t.text.size() > maxLength) {
        t.text = t.text.left(maxLength);
        t.caret = std::min(t.caret, maxLength);
    }
    keyAscii = 0;
    box->SetText(t.text);
    box->SetSelStart(t.caret);
    box->SetSelLength(0);
}

void frmEfileAccount::Form_Load()
{
    SetTop(2000);
    if (app::MainWindowParts* main = app::MainWindow())
        SetLeft(std::max(0, (main->Window().ScaleWidth() - ScaleWidth()) / 2));

    const QColor grey(224, 224, 224);
    SetBackColor(grey);
    for (ui::Control* c : Controls())
        if (dynamic_cast<ui::Label*>(c) || dynamic_cast<ui::CheckBox*>(c) || dynamic_cast<ui::PictureBox*>(c))
            c->SetBackColor(grey);

    app::FillDistinctList(QStringLiteral("States"), QStringLiteral("State"), cboState);
    bRetrieveFailed = 0;
    bCreateFailed = 0;
    LoadEfileAccount();

    if (txtEmail->Text().isEmpty() || txtPassword->Text().isEmpty()) {
        cmdNext->SetEnabled(false);
        cmdPrevious->SetCaption(QStringLiteral("Cancel"));
        cmdPrevious->SetEnabled(true);
        picUserAccount->SetVisible(true);
        PicUserInfo[0]->SetVisible(false);
        cmdPrevious->SetTop(kButtonsTopShort);
        cmdNext->SetTop(kButtonsTopShort);
        iStep = -1;
        SetHeight(kHeightShort);
    } else {
        picUserAccount->SetVisible(false);
        cmdPrevious->SetTop(kButtonsTopTall);
        cmdNext->SetTop(kButtonsTopTall);
        cmdPrevious->SetVisible(true);
        cmdPrevious->SetCaption(kBackCaption);
        PicUserInfo[0]->SetVisible(true);
        iStep = 0;
        cmdNext->SetCaption(kNextCaption);
        SetCaption(QStringLiteral("Create Account Step 2"));
        SetHeight(kHeightTall);
    }
    lblEfileCost->SetCaption(QString());
}

void frmEfileAccount::Form_QueryUnload(int& /*cancel*/, int /*unloadMode*/)
{
    RunEntry(entryScreens().closeEfileGuide);
}

void frmEfileAccount::EnterBox(ui::TextBox* box, bool left)
{
    // Left, what its typing leaves of a telephone's or ZIP code's layout alone is no part of it.
    if (left && (box == txtPhone || box == txtFax) && box->Text() == QLatin1String("("))
        box->SetText(QString());
    if (left && box == txtZip && txtZip->Text().endsWith(QLatin1Char('-')))
        txtZip->SetText(txtZip->Text().chopped(1));
    if (box == txtZip || box == txtPhone || box == txtFax) {
        // The reader of the kind lays out what it takes; what it refuses is left for Next's checks.
        // This screen asks for a ZIP code of five or nine digits: four are not read as one with its
        // leading zero lost, but refused at Next.
        const ValueKind kind = box == txtZip ? ValueKind::Zip : ValueKind::Phone;
        const QString entered = EnteredText(box->Text(), kind);
        const qsizetype digits = std::count_if(entered.begin(), entered.end(), [](QChar c) { return c.isDigit(); });
        const ValueReading r = ReadValue(kind, entered);
        const bool read = r.taken && !r.none && (kind != ValueKind::Zip || digits == 5 || digits == 9);
        const QString shown = read ? r.shown : entered;
        if (box->Text() != shown)
            box->SetText(shown);
        return;
    }
    app::EnterText(box);
}

void frmEfileAccount::EnterBoxes()
{
    for (ui::TextBox* b : {txtEmail, txtFName, txtLName, txtCompany, txtAddress1, txtAddress2, txtCity, txtZip, txtPhone,
                           txtPhoneExt, txtFax})
        EnterBox(b, false);
    app::EnterText(cboState);
}

// The panel in sight opens with the cursor in its first box left to fill (the password once the
// e-mail is known), or in its first box when all are filled.
bool frmEfileAccount::FocusFirstBoxToFill()
{
    std::vector<ui::Control*> boxes;
    std::vector<ui::Control*> toFill;
    if (iStep == -1) {
        boxes = {txtEmail, txtPassword, txtConfirmPassword};
        toFill = boxes;
    } else if (iStep == 0) {
        boxes = {txtFName, txtLName, txtCompany, txtAddress1, txtAddress2, txtCity, cboState, txtZip, txtPhone, txtPhoneExt, txtFax};
        toFill = {txtFName, txtLName, txtAddress1, txtCity, cboState, txtZip, txtPhone};
    } else {
        return false;
    }
    for (ui::Control* c : toFill) {
        const QString text = c == cboState ? cboState->Text() : static_cast<ui::TextBox*>(c)->Text();
        if (text.trimmed().isEmpty())
            return c->TrySetFocus();
    }
    return boxes.front()->TrySetFocus();
}

// The stored account.

void frmEfileAccount::LoadEfileAccount()
{
    RecordsetPtr rs;
    if (!gDatabase().OpenSnap(rs, QStringLiteral("SELECT Efile_FIRSTNAME, Efile_LASTNAME, Efile_COMPANY, Efile_ADDRESS1, "
                                                 "Efile_ADDRESS2, Efile_CITY, Efile_STATE, Efile_ZIP, Efile_PHONE, "
                                                 "Efile_PHONE_EXT, Efile_FAX, Efile_EMAIL, Efile_PASSWORD, PRODUCTKEY, "
                                                 "PRODUCTNAME FROM EfileAccount;")))
        return;
    if (!rs->Eof()) {
        const auto text = [&](int i) {
            const db::Value v = rs->Fields(i).value();
            return v.isNull() ? QString() : v.toString();
        };
        txtFName->SetText(QuoteToApostrophe(text(0)));
        txtLName->SetText(QuoteToApostrophe(text(1)));
        txtCompany->SetText(QuoteToApostrophe(text(2)));
        txtAddress1->SetText(QuoteToApostrophe(text(3)));
        txtAddress2->SetText(QuoteToApostrophe(text(4)));
        txtCity->SetText(QuoteToApostrophe(text(5)));
        cboState->SetText(text(6));
        txtZip->SetText(text(7));
        txtPhone->SetText(text(8));
        txtPhoneExt->SetText(text(9));
        txtFax->SetText(text(10));
        txtEmail->SetText(text(11));
        txtPassword->SetText(text(12));
        lblProductKey->SetCaption(text(13));
        lblProductName->SetCaption(text(14));
        txtConfirmPassword->SetText(text(12));
        lblUserEmail->SetCaption(txtEmail->Text());
    }
    gDatabase().CloseSnap(rs);
}

QString frmEfileAccount::ColumnLengthProblem() const
{
    const struct {
        const char* field;
        QString value;
        int size;
    } values[] = {
        {"First Name", ApostropheToQuote(txtFName->Text()), 40}, {"Last Name", ApostropheToQuote(txtLName->Text()), 40},
        {"Company", ApostropheToQuote(txtCompany->Text()), 40},  {"Address Line 1", ApostropheToQuote(txtAddress1->Text()), 40},
        {"Address Line 2", ApostropheToQuote(txtAddress2->Text()), 40}, {"City", ApostropheToQuote(txtCity->Text()), 40},
        {"State", cboState->Text(), 2},                           {"Zip code", txtZip->Text(), 10},
        {"Phone", txtPhone->Text(), 15},                          {"Phone Ext.", txtPhoneExt->Text(), 10},
        {"Fax", txtFax->Text(), 15},                              {"Email", txtEmail->Text(), 40},
        {"Product key", lblProductKey->Caption(), 14},            {"Product name", lblProductName->Caption(), 3},
    };
    for (const auto& v : values)
        if (v.value.size() > v.size)
            return QStringLiteral("%1 is too long: the account keeps at most %2 characters.").arg(QLatin1String(v.field)).arg(v.size);
    return QString();
}

bool frmEfileAccount::SaveEfileAccount()
{
    const QString tooLong = ColumnLengthProblem();
    if (!tooLong.isEmpty()) {
        ui::MsgBox(tooLong, ui::vbCritical, kTitle);
        return false;
    }
    // The row is replaced whole or not at all: a refused insert keeps the row stored before.
    DBObj& d = gDatabase();
    db::Transaction work(d.GetDBHandle());
    QString error;
    bool ok = d.Run(QStringLiteral("DELETE FROM EfileAccount;"), {}, QStringLiteral("Delete EfileAccount"), &error);
    ui::DoEvents();
    ok = ok
         && d.Run(QStringLiteral("INSERT INTO EfileAccount (Efile_FIRSTNAME, Efile_LASTNAME, Efile_COMPANY, "
                                 "Efile_ADDRESS1, Efile_ADDRESS2, Efile_CITY, Efile_STATE, Efile_ZIP, "
                                 "Efile_PHONE, Efile_PHONE_EXT, Efile_FAX, Efile_EMAIL, Efile_PASSWORD, "
                                 "PRODUCTKEY, PRODUCTNAME) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?);"),
                  {ApostropheToQuote(txtFName->Text()), ApostropheToQuote(txtLName->Text()),
                   ApostropheToQuote(txtCompany->Text()), ApostropheToQuote(txtAddress1->Text()),
                   ApostropheToQuote(txtAddress2->Text()), ApostropheToQuote(txtCity->Text()), cboState->Text(),
                   txtZip->Text(), txtPhone->Text(), txtPhoneExt->Text(), txtFax->Text(), txtEmail->Text(),
                   lblProductKey->Caption(), lblProductName->Caption()},
                  QStringLiteral("Create EfileAccount"), &error);
    if (ok && !work.Commit()) {
        ok = false;
        error = work.Error();
    }
    if (!ok) {
        work.Rollback();
        ui::MsgBox(QStringLiteral("The e-file account could not be saved.") + QStringLiteral("\r\n\r\n") + error, ui::vbCritical, kTitle);
    }
    return ok;
}

bool frmEfileAccount::SetAccountCreated()
{
    const QString userId = txtUserID->Text();
    if (userId.isEmpty()) {
        bRetrieveFailed = -1;
        return false;
    }
    DBObj& d = gDatabase();
    QString error;
    if (!d.Run(QStringLiteral("UPDATE EfileAccount SET UserID = ?, AccountCreated = '-1';"), {db::Value(userId)},
               QStringLiteral("InsertRec"), &error)) {
        ui::MsgBox(QStringLiteral("The e-file account could not be recorded.") + QStringLiteral("\r\n\r\n") + error, ui::vbCritical, kTitle);
        return false;
    }
    // The menus follow the stored account: without a row that took the id they stay as they are.
    if (d.GetDBHandle()->RowsAffected() == 0)
        return false;
    app::SwitchEfileMenusToAccount();
    return true;
}

// The checks.

bool frmEfileAccount::StateIsListed(const QString& state) const
{
    RecordsetPtr rs;
    if (!gDatabase().OpenSnap(rs, QStringLiteral("SELECT State FROM States WHERE State = ?;"), {db::Value(state)}))
        return true;   // the list cannot be read: the state is not refused for that
    const bool found = !rs->Eof();
    gDatabase().CloseSnap(rs);
    return found;
}

void frmEfileAccount::ShowRequiredFieldsList()
{
    const QString crlf = QStringLiteral("\r\n");
    ui::MsgBox(QStringLiteral("* First Name is required.") + crlf + QStringLiteral("* Last Name is required.") + crlf
                   + QStringLiteral("* Address Line 1 is required.") + crlf + QStringLiteral("* City is required.") + crlf
                   + QStringLiteral("* State is required.") + crlf + QStringLiteral("* Zip Code is required.") + crlf
                   + QStringLiteral("* Phone is required.") + crlf,
               ui::vbCritical, QStringLiteral("Errors"));
}

bool frmEfileAccount::CheckRequiredFields()
{
    const QString err = QStringLiteral("Error");
    const QString first = txtFName->Text().trimmed();
    const QString last = txtLName->Text().trimmed();
    const QString address = txtAddress1->Text().trimmed();
    const QString city = txtCity->Text().trimmed();
    const QString state = cboState->Text().trimmed();
    const QString zip = txtZip->Text().trimmed();
    const QString phone = txtPhone->Text().trimmed();
    if (first.isEmpty() && last.isEmpty() && address.isEmpty() && city.isEmpty() && state.isEmpty() && zip.isEmpty()
        && phone.isEmpty()) {
        ShowRequiredFieldsList();
        txtFName->TrySetFocus();
        return false;
    }
    if (first.isEmpty())
        return Refuse(QStringLiteral("First Name is required."), err, txtFName);
    if (first.size() == 1)
        return Refuse(QStringLiteral("Please enter a valid First Name."), err, txtFName);
    if (last.isEmpty())
        return Refuse(QStringLiteral("Last Name is required."), err, txtLName);
    if (last.size() == 1)
        return Refuse(QStringLiteral("Please enter a valid Last Name."), err, txtLName);
    if (address.isEmpty())
        return Refuse(QStringLiteral("Address Line 1 is required."), err, txtAddress1);
    if (address.size() < 4)
        return Refuse(QStringLiteral("Please enter a valid Address Line 1."), err, txtAddress1);
    if (city.isEmpty())
        return Refuse(QStringLiteral("City is required."), err, txtCity);
    if (city.size() < 3)
        return Refuse(QStringLiteral("Please enter a valid City."), err, txtCity);
    if (state.isEmpty())
        return Refuse(QStringLiteral("State is required."), err, nullptr);
    if (state.size() == 1)
        return Refuse(QStringLiteral("Please enter a valid State."), err, nullptr);
    if (!StateIsListed(state))
        return Refuse(QStringLiteral("Please select a proper state."), err, cboState);
    if (zip.isEmpty())
        return Refuse(QStringLiteral("Zip Code is required."), err, txtZip);
    if (zip.size() < 5 || (zip.size() > 5 && zip.size() < 10) || !ReadValue(ValueKind::Zip, zip).taken || ReadValue(ValueKind::Zip, zip).shown != zip)
        return Refuse(QStringLiteral("Please enter a valid Zip Code."), err, txtZip);
    if (phone.isEmpty())
        return Refuse(QStringLiteral("Phone is required."), err, txtPhone);
    if (phone.size() < 14 || !ReadValue(ValueKind::Phone, phone).taken || ReadValue(ValueKind::Phone, phone).shown != phone)
        return Refuse(QStringLiteral("Please enter a valid Phone."), err, txtPhone);
    return true;
}

// The state box.

void frmEfileAccount::cboState_Click()
{
    const QString text = cboState->Text();
    for (int i = 0; i < cboState->ListCount(); ++i) {
        if (cboState->List(i).left(text.size()).compare(text, Qt::CaseInsensitive) == 0) {
            if (cboState->ListIndex() != i)
                cboState->SetListIndex(i);
            return;
        }
    }
}

void frmEfileAccount::cboState_LostFocus()
{
    app::EnterText(cboState);
    if (cboState->Text().isEmpty())
        return;
    cboState->SetText(cboState->Text().toUpper());
    cboState_Click();
    RecordsetPtr rs;
    if (!gDatabase().OpenSnap(rs, QStringLiteral("SELECT State FROM States WHERE State = ?;"), {db::Value(cboState->Text())}))
        return;
    const bool found = !rs->Eof();
    gDatabase().CloseSnap(rs);
    if (!found) {
        ui::MsgBox(QStringLiteral("Please select a proper state."), ui::vbCritical, QStringLiteral("Error"));
        cboState->TrySetFocus();
    }
}

void frmEfileAccount::chkPass_Click()
{
    const QString mask = chkPass->Value() == ui::vbChecked ? QString() : QStringLiteral("*");
    txtPassword->SetPasswordChar(mask);
    txtConfirmPassword->SetPasswordChar(mask);
}

// The steps.

void frmEfileAccount::FillProductLabels()
{
    lblProductKey->SetCaption(QString::fromLatin1(efile::kProductKey));
    lblProductName->SetCaption(QString::fromLatin1(efile::kProductName));
}

void frmEfileAccount::ShowCreateInstruction()
{
    Label32->SetCaption(kInstruction);
    lblAccountMsg->SetText(kInstruction);
    lblAccountMsg->SelectFirst(QStringLiteral("Create Account"));
    lblAccountMsg->SetSelBold(true);
    lblAccountMsg->SetSelStart(0);
    lblAccountMsg->SetVisible(true);
    Label32->SetVisible(false);
}

QByteArray frmEfileAccount::BuildRequest(const QString& installId, bool create) const
{
    efile::AccountRequest r;
    r.productKey = lblProductKey->Caption();
    r.productName = lblProductName->Caption();
    r.installGuid = installId;
    r.email = lblEmail->Caption();
    r.password = txtPassword->Text();   // the confirmation shows it masked
    if (create)
        r.holder = efile::AccountHolder{lblFirstName->Caption(), lblLastName->Caption(), lblCompany->Caption(),
                                        lblAddress1->Caption(),  lblAddress2->Caption(), lblCity->Caption(),
                                        lblState->Caption(),     lblZipcode->Caption(),  lblPhone->Caption(),
                                        lblPhoneExt->Caption(),  lblFax->Caption()};
    return efile::BuildAccountRequest(r);
}

void frmEfileAccount::cmdNext_Click()
{
    lblAccount->SetText(QString());
    lblAccountMsg->SetVisible(false);
    txtGuid->SetText(efile::CreateGUID().remove(QLatin1Char('{')).remove(QLatin1Char('}')));
    installId_ = efile::InstallIdFromGuid(txtGuid->Text());
    ShowCreateInstruction();
    if (cmdNext->Caption() == QLatin1String("E-file My Forms")) {
        HandOverToLogIn(installId_);
        return;
    }
    if (iStep == -1)
        NextFromEmailPanel(installId_);
    else
        LeavePanel(installId_);
}

void frmEfileAccount::NextFromEmailPanel(const QString& installId)
{
    const QString emailTitle = QStringLiteral("Email Error");
    const QString passwordTitle = QStringLiteral("Invalid Password Entered");
    const QString weak = QStringLiteral("The password entered does not meet the requirements.  ") + QStringLiteral("Please enter another password.");
    static const QRegularExpression password(QStringLiteral("^(?=.*[!@#$%^&*()-+\\/_?])(?=.*[a-z])(?=.*[0-9]).{8,}$"),
                                             QRegularExpression::CaseInsensitiveOption);
    EnterBox(txtEmail, false);
    if (const QString problem = efile::AccountEmailProblem(txtEmail->Text()); !problem.isEmpty()) {
        Refuse(problem, emailTitle, txtEmail);
        return;
    }
    if (!password.match(txtPassword->Text()).hasMatch()) {
        ui::MsgBox(weak, ui::vbCritical, passwordTitle);
        txtPassword->SetText(QString());
        txtConfirmPassword->SetText(QString());
        txtPassword->TrySetFocus();
        return;
    }
    if (txtPassword->Text().trimmed().size() < 8) {
        ui::MsgBox(weak, ui::vbCritical, passwordTitle);
        txtPassword->SetText(QString());
        txtPassword->TrySetFocus();
        return;
    }
    if (txtPassword->Text() != txtConfirmPassword->Text()) {
        ui::MsgBox(QStringLiteral("The Password and Confirm Password must match."), ui::vbCritical, passwordTitle);
        txtConfirmPassword->SetText(QString());
        txtConfirmPassword->TrySetFocus();
        return;
    }
    FillProductLabels();
    ui::DoEvents();
    lblEmail->SetCaption(txtEmail->Text());
    lblPassword->SetCaption(Masked(txtPassword->Text()));
    lblAccount->SetText(QString::fromUtf8(BuildRequest(installId, false)));
    bAnswerUnusable = false;
    bPasswordRefused = false;
    cmdSend->SetValue(true);
    if (IsUnloaded())
        return;   // the account message's Forgot Password link closed the wizard
    if (bAnswerUnusable || bPasswordRefused)
        return;   // said; the user may try again from the e-mail panel
    ui::DoEvents();
    if (bRetrieveFailed == 0 && !txtUserID->Text().isEmpty()) {
        if (!SaveEfileAccount())
            return;
        SetAccountCreated();
        HandOverToLogIn(installId);
        return;
    }
    LeavePanel(installId);
}

void frmEfileAccount::LeavePanel(const QString& installId)
{
    picUserAccount->SetVisible(false);
    cmdPrevious->SetTop(kButtonsTopTall);
    cmdNext->SetTop(kButtonsTopTall);
    cmdPrevious->SetVisible(true);
    cmdPrevious->SetCaption(kBackCaption);
    switch (iStep) {
    case -1:
        iStep = 0;
        PicUserInfo[0]->SetVisible(true);
        SetCaption(QStringLiteral("Create Account Step 2"));
        cmdNext->SetCaption(kNextCaption);
        lblHeader->SetCaption(QStringLiteral("Account Information"));
        lblHeader->Refresh();
        lblUserEmail->SetCaption(txtEmail->Text());
        SetHeight(kHeightTall);
        FocusFirstBoxToFill();
        break;
    case 0:
        EnterBoxes();
        if (!CheckRequiredFields())
            return;
        FillProductLabels();
        ui::DoEvents();
        if (!SaveEfileAccount())
            return;
        ui::DoEvents();
        lblFirstName->SetCaption(txtFName->Text());
        lblLastName->SetCaption(txtLName->Text());
        lblCompany->SetCaption(txtCompany->Text());
        lblAddress1->SetCaption(txtAddress1->Text());
        lblAddress2->SetCaption(txtAddress2->Text());
        lblCity->SetCaption(txtCity->Text());
        lblState->SetCaption(cboState->Text());
        lblZipcode->SetCaption(txtZip->Text());
        lblPhone->SetCaption(txtPhone->Text());
        lblPhoneExt->SetCaption(txtPhoneExt->Text());
        lblFax->SetCaption(txtFax->Text());
        lblEmail->SetCaption(txtEmail->Text());
        lblPassword->SetCaption(Masked(txtPassword->Text()));
        PicUserInfo[0]->SetVisible(false);
        iStep = 1;
        PicUserInfo[1]->SetVisible(true);
        Label33->SetCaption(QStringLiteral("Account Setup - Confirm"));
        Label33->Refresh();
        SetCaption(QStringLiteral("Create Account Step 3"));
        cmdNext->SetCaption(QStringLiteral("Create Account"));
        SetHeight(kHeightTall);
        break;
    case 1:
        lblAccount->SetText(QString::fromUtf8(BuildRequest(installId, true)));
        lblAccount->Refresh();
        ui::DoEvents();
        cmdSend->SetValue(true);
        break;
    default:
        SetHeight(kHeightTall);
        break;
    }
}

void frmEfileAccount::HandOverToLogIn(const QString& installId)
{
    gLoginForEfile = -1;
    Hide();
    if (entryScreens().showEfileGuide)
        entryScreens().showEfileGuide(0);
    HandOver() = EfileLogInHandOver{txtUserID->Text(), installId, lblProductKey->Caption(), true};
    RunEntry(entryScreens().showEfileLogIn);
}

void frmEfileAccount::EnterAccountCreatedState()
{
    cmdNext->SetCaption(QStringLiteral("E-file My Forms"));
    cmdPrevious->SetCaption(QStringLiteral("Close"));
    Label33->SetCaption(QStringLiteral("Account Successfully Created!"));
    Label32->SetCaption(kCreatedText);
    SetCaption(QStringLiteral("Account Created"));
    lblAccountMsg->SetText(kCreatedText);
    lblAccountMsg->SelectFirst(QStringLiteral("E-file My Forms"));
    lblAccountMsg->SetSelBold(true);
    lblAccountMsg->SetSelStart(0);
    lblAccountMsg->SetVisible(true);
    Label32->SetVisible(false);
}

void frmEfileAccount::cmdPrevious_Click()
{
    if (cmdPrevious->Caption() == QLatin1String("Cancel")) {
        txtEmail->SetText(QString());
        txtPassword->SetText(QString());
        txtConfirmPassword->SetText(QString());
        Unload();
        return;
    }
    if (iStep == 0) {
        SetMousePointer(ui::vbArrowHourglass);
        PicUserInfo[0]->SetVisible(false);
        picUserAccount->SetVisible(true);
        cmdPrevious->SetCaption(QStringLiteral("Cancel"));
        cmdNext->SetCaption(kNextCaption);
        cmdPrevious->SetTop(kButtonsTopShort);
        cmdNext->SetTop(kButtonsTopShort);
        SetHeight(kHeightShort);
        SetCaption(QStringLiteral("Create E-File Account"));
        iStep = -1;
        FocusFirstBoxToFill();
        ui::DoEvents();
        SetMousePointer(ui::vbDefault);
    } else if (iStep == 1) {
        PicUserInfo[1]->SetVisible(false);
        iStep = 0;
        PicUserInfo[0]->SetVisible(true);
        cmdNext->SetEnabled(true);
        cmdNext->SetCaption(kNextCaption);
        lblHeader->SetCaption(QStringLiteral("Account Information"));
        SetCaption(QStringLiteral("Create Account Step 2"));
        FocusFirstBoxToFill();
    }
    if (cmdPrevious->Caption() == QLatin1String("Close")) {
        Unload();
        return;
    }
    ui::DoEvents();
}

// The exchange with the service.

void frmEfileAccount::cmdSend_Click()
{
    const QByteArray request = lblAccount->Text().toUtf8();
    const efile::Exchange x = efile::PostAccountRequest(request);
    if (iStep == -1) {
        if (!x.answered && !x.unreadable) {
            // No answer: the user goes on as for an address without an account.
            bRetrieveFailed = -1;
            return;
        }
        const efile::RetrieveAnswer a = x.answered ? efile::ReadRetrieveAnswer(x.answer, x.status) : efile::RetrieveAnswer{};
        switch (a.kind) {
        case efile::RetrieveAnswer::Kind::AccountExists:
            bRetrieveFailed = 0;
            txtUserID->SetText(a.userId);
            SetAccountCreated();
            ui::DoEvents();
            break;
        case efile::RetrieveAnswer::Kind::InvalidCombination:
            // The address has an account and the password does not open it. There is no log-in to
            // go to before an account is stored, so the wizard stays on the e-mail panel for the
            // account's password; the message's Forgot Password link closes it instead.
            bRetrieveFailed = -1;
            bPasswordRefused = true;
            ShowInvalidCombination(a.resetLink);
            if (!IsUnloaded()) {
                txtPassword->SetText(QString());
                txtConfirmPassword->SetText(QString());
                txtPassword->TrySetFocus();
            }
            break;
        case efile::RetrieveAnswer::Kind::NoAccount:
            bRetrieveFailed = -1;
            break;
        case efile::RetrieveAnswer::Kind::Unusable:
            // Whether an account exists is not known: the user stays on the e-mail panel.
            bRetrieveFailed = -1;
            bAnswerUnusable = true;
            efile::SayAnswerUnusable(efile::SentRequest::AccountCheck, kTitle);
            break;
        }
        return;
    }

    if (!x.answered) {
        bCreateFailed = -1;
        bRetrieveFailed = -1;
        // Once the request has gone out the account may exist: the user checks before creating it again.
        ui::MsgBox(x.sent ? efile::OutcomeUnknownMessage(efile::SentRequest::NewAccount,
                                                         x.unreadable ? efile::Unanswered::AnswerNotRead : efile::Unanswered::NoAnswer)
                          : x.errorText + QStringLiteral("\r\n\r\n") + efile::ConnectionAdvice(),
                   ui::vbInformation, kTitle);
        return;
    }
    const efile::CreateAnswer a = efile::ReadCreateAnswer(x.answer, x.status);
    ui::DoEvents();
    switch (a.kind) {
    case efile::CreateAnswer::Kind::Unusable:
        // The service received the request: whether it created the account is not known.
        bCreateFailed = -1;
        efile::SayAnswerUnusable(efile::SentRequest::NewAccount, kTitle);
        return;
    case efile::CreateAnswer::Kind::Refused:
        bCreateFailed = -1;
        ui::MsgBox(efile::ServiceReason(a.failureText), ui::vbCritical, kTitle);
        return;
    case efile::CreateAnswer::Kind::Created:
        break;
    }
    txtUserID->SetText(a.userId);
    ui::DoEvents();
    bCreateFailed = 0;
    ui::MsgBox(QStringLiteral("Your account is successfully created."), ui::vbInformation, kTitle);
    ui::DoEvents();
    SetAccountCreated();
    ui::DoEvents();
    EnterAccountCreatedState();
}
