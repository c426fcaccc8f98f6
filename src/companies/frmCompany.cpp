#include "companies/frmCompany.h"
#include "app/ValueBoxes.h"
#include "app/RunState.h"
#include "companies/frmMasterPayers.h"
#include "companies/modCompany.h"
#include "data/AddressRoutines.h"
#include "data/DBObj.h"
#include "data/Services.h"
#include "data/TextRoutines.h"
#include "data/TinRoutines.h"
#include "data/ValueRules.h"
#include "app/AddressBlock.h"
#include "app/Lists.h"
#include "app/MainWindowParts.h"
#include "app/RequiredFields.h"
#include "app/Notices.h"
#include "app/Screens.h"
#include <algorithm>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPalette>
#include <QRegularExpression>
#include <QThread>

namespace {

const QString kTitle = QStringLiteral("Company Data");
const QString kAppliedFor = QStringLiteral("APPLIED FOR");
const QString kUS = QStringLiteral("UNITED STATES");
const QString kFullAddress = QStringLiteral("Please enter full address for the company.");

// The entry step on the company's boxes of text with no reader of their own (its name lines, city,
// contact, e-mail, a region and postal code abroad) and on its state, when the save reads them:
// what the boxes show is what is stored.
void EnterTexts(frmCompany* f)
{
    for (ui::TextBox* box : {f->txtCoName, f->txtName2, f->txtCity, f->txtContactName, f->txtEmail, f->txtLocale, f->txtPostal})
        app::EnterText(box);
    app::EnterText(f->cboState);
}

// A value the table takes (the empty text is none, not a value).
bool IsValueOf(ValueKind kind, const QString& text)
{
    const ValueReading r = ReadValue(kind, text);
    return r.taken && !r.none;
}

// A company street line as the e-file sends it, at most kStreetLineMost characters; a longer one
// (pasted whole) is refused with why, and the cursor goes back into its box.
bool ReadCompanyStreetLine(ui::TextBox* line)
{
    app::ValueBox vb;
    vb.box = line;
    vb.kind = ValueKind::StreetLine;
    vb.message = QStringLiteral("Please shorten the company's address.");
    vb.title = kTitle;
    vb.withReason = true;
    return app::ReadValueBox(vb);
}

// Rows of the address area, and where the boxes the country does not use are parked.
constexpr int kProvinceRow = 2200;
constexpr int kLocaleRow = 2230;
constexpr int kZipRow = 2640;
constexpr int kParkedHigh = 5880;
constexpr int kParkedLow = 6720;

QColor ScreenGrey() { return QColor(0xE0, 0xE0, 0xE0); }

// The main window's payer panel, when the main window is there.
ui::Panel* PayerPanel()
{
    app::MainWindowParts* main = app::MainWindow();
    return main ? main->pnlPayer : nullptr;
}

// The manager, when it is the screen's opener and open; touching it must never load it (its load
// closes the other windows, this one among them).
frmMasterPayers* Manager() { return gOutsideMasterPayers == 0 ? ui::Forms::Find<frmMasterPayers>() : nullptr; }

void SetMainStatus(const QString& text) { app::SetStatus(text); }

bool IsCity(const QString& text) { return text.toUpper() == QLatin1String("CITY"); }

} // namespace

frmCompany* frmCompanyForm() { return ui::Forms::Get<frmCompany>(); }

frmCompany::frmCompany() : ui::Form(QStringLiteral("frmCompany"))
{
    SetCaption(QStringLiteral("Company Information "));
    SetBorderStyle(ui::vbFixedDialog);
    SetClientSize(6720, 4785);

    auto label = [this](const char* name, const QString& caption, int top) {
        auto* l = new ui::Label(this, QString::fromLatin1(name), caption);
        l->Move(120, top + 30, 2340, 255);
        return l;
    };
    auto box = [this](const char* name, int left, int top, int width, int maxLength) {
        auto* t = new ui::TextBox(this, QString::fromLatin1(name));
        t->Move(left, top, width, 285);
        t->SetMaxLength(maxLength);
        return t;
    };
    auto combo = [this](const char* name, int left, int top, int width) {
        auto* c = new ui::ComboBox(this, QString::fromLatin1(name));
        c->Move(left, top, width, 315);
        return c;
    };

    Label1 = new ui::Label(this, QStringLiteral("Label1"), QStringLiteral("BOLD fields are REQUIRED fields"));
    Label1->Move(1080, 120, 4560, 285);
    Label1->SetFontBold(true);
    Label1->SetAlignment(ui::vbCenter);

    Label14 = label("Label14", QStringLiteral("Company TIN:"), 600);
    txtTIN = box("txtTIN", 2520, 600, 2040, 11);
    txtTIN->SetFontBold(true);
    txtTIN->SetForeColor(QColor(0, 0, 255));
    txtTIN->SetAlignment(ui::vbCenter);
    optEIN = new ui::OptionButton(this, QStringLiteral("optEIN"), QStringLiteral("EIN"));
    optEIN->Move(4680, 600, 900, 285);
    optEIN->SetValue(true);
    optSSN = new ui::OptionButton(this, QStringLiteral("optSSN"), QStringLiteral("SSN"));
    optSSN->Move(5660, 600, 900, 285);

    Label4 = label("Label4", QStringLiteral("Company Name:"), 960);
    txtCoName = box("txtCoName", 2520, 960, 4080, 40);
    txtCoName->SetFontBold(true);
    txtName2 = box("txtName2", 2520, 1245, 4080, 39);
    Label5 = label("Label5", QStringLiteral("Address Line 1:"), 1580);
    txtAddress1 = box("txtAddress1", 2520, 1580, 4080, 40);
    Label16 = label("Label16", QStringLiteral("Suite: "), 1870);
    txtAddress2 = box("txtAddress2", 2520, 1870, 4080, 40);
    // A pasted line goes in whole, for the street line rule to refuse one too long by a word
    // rather than the box cutting it short unseen.
    txtAddress1->SetPastesWhole(true);
    txtAddress2->SetPastesWhole(true);

    Label17 = label("Label17", QStringLiteral("Country, Province / Locale:"), kProvinceRow);
    cboCountry = combo("cboCountry", 2520, kProvinceRow, 2295);
    cboCountry->SetToolTipText(QStringLiteral("Country List"));
    cboProvince = combo("cboProvince", 4920, kProvinceRow, 1700);
    cboProvince->SetToolTipText(QStringLiteral("Province List"));
    txtLocale = box("txtLocale", 4920, 6120, 1700, 23);
    txtLocale->SetTabStop(false);

    Label8 = label("Label8", QStringLiteral("City, State, Zip code:"), 2610);
    txtCity = box("txtCity", 2520, kZipRow, 2220, 29);
    cboState = combo("cboState", 4800, 2610, 700);
    txtZip = box("txtZip", 5540, kZipRow, 1060, 10);
    txtPostal = box("txtPostal", 5540, kParkedLow, 1060, 15);
    txtPostal->SetTabStop(false);

    Label10 = label("Label10", QStringLiteral("Telephone:"), 3000);
    txtPhone = box("txtPhone", 2520, 3000, 2040, 0);
    Label18 = label("Label18", QStringLiteral("Contact Name:"), 3360);
    txtContactName = box("txtContactName", 2520, 3360, 4080, 40);
    Label6 = label("Label6", QStringLiteral("Contact Email:"), 3720);
    txtEmail = box("txtEmail", 2520, 3720, 4080, 40);
    Label11 = label("Label11", QStringLiteral("Location Code:"), 4060);
    txtOfficeCode = box("txtOfficeCode", 2520, 4060, 900, 4);
    txtOfficeCode->SetAlignment(ui::vbCenter);
    for (ui::Label* l : {Label14, Label4, Label5, Label8, Label10, Label18})
        l->SetFontBold(true);
    Label17->SetFontSize(7.5); // the longest caption of the column, kept inside it
    for (ui::TextBox* t : {txtAddress1, txtCity, txtZip, txtPostal, txtPhone, txtContactName})
        t->SetFontBold(true);

    pnlButtons = new ui::Panel(this, QStringLiteral("pnlButtons"));
    pnlButtons->Move(0, 4425, 6720, 360);
    auto button = [this](const char* name, const QString& caption, int left, int width, const QString& tip) {
        auto* b = new ui::CommandButton(pnlButtons, QString::fromLatin1(name), caption);
        b->Move(left, 15, width, 330);
        b->SetToolTipText(tip);
        return b;
    };
    cmdHelp = button("cmdHelp", QStringLiteral("Help"), 60, 900, QStringLiteral("Display Help for Recipient"));
    cmdDelete = button("cmdDelete", QStringLiteral("&Delete"), 1020, 900, QStringLiteral("Delete current payer/company"));
    cmdClose = button("cmdClose", QStringLiteral("Cancel"), 1980, 900, QStringLiteral("Close Payer/Company form"));
    cmdClose->SetCancel(true); // Esc
    cmdNew = button("cmdNew", QStringLiteral("Save && Add Another"), 3240, 2100, QStringLiteral("Create new payer/company"));
    cmdSave = button("cmdSave", QStringLiteral("Save"), 5400, 1260, QStringLiteral("Save payer/company information"));

    // Value holders: invisible, or placed beyond the inner area.
    auto hiddenLabel = [this](const char* name) {
        auto* l = new ui::Label(this, QString::fromLatin1(name));
        l->SetVisible(false);
        return l;
    };
    auto outOfSight = [](ui::Control* c) {
        c->SetTabStop(false);
        return c;
    };
    lblCo = hiddenLabel("lblCo");
    lblPayerName = hiddenLabel("lblPayerName");
    lblCountryCode = new ui::Label(this, QStringLiteral("lblCountryCode"), QStringLiteral("US"));
    lblCountryCode->Move(120, 5200, 600, 255);
    lblCountryName = new ui::Label(this, QStringLiteral("lblCountryName"), kUS);
    lblCountryName->Move(840, 5200, 2400, 255);
    cboCountryList = combo("cboCountryList", 6900, 120, 1200);
    outOfSight(cboCountryList);
    cboType = combo("cboType", 6900, 4800, 1200);
    cboType->SetVisible(false);
    outOfSight(cboType);
    cboKind = combo("cboKind", 6900, 5200, 1200);
    cboKind->SetVisible(false);
    outOfSight(cboKind);
    Label2 = new ui::Label(this, QStringLiteral("Label2"), QStringLiteral("Self-Employed:"));
    Label2->Move(6900, 600, 1300, 255);
    chkSelComp = new ui::CheckBox(this, QStringLiteral("chkSelComp"));
    chkSelComp->Move(8300, 600, 300, 255);
    outOfSight(chkSelComp);
    txtSSN = box("txtSSN", 6900, 960, 1500, 11);
    outOfSight(txtSSN);
    txtForeignProvince = box("txtForeignProvince", 6900, 1300, 1500, 0);
    outOfSight(txtForeignProvince);
    txtCanadaPostal = box("txtCanadaPostal", 6900, 1640, 1500, 15);
    outOfSight(txtCanadaPostal);
    txtCSZ = box("txtCSZ", 6900, 1980, 3000, 0);
    outOfSight(txtCSZ);
    cmdBlankScreen = new ui::CommandButton(this, QStringLiteral("cmdBlankScreen"), QStringLiteral("Blank"));
    cmdBlankScreen->Move(6900, 2600, 1000, 315);
    outOfSight(cmdBlankScreen);
    chkChgMade = new ui::CheckBox(this, QStringLiteral("chkChgMade"), QStringLiteral("Changes Made?"));
    chkChgMade->Move(6900, 3000, 1800, 255);
    outOfSight(chkChgMade);
    chkNewRec = new ui::CheckBox(this, QStringLiteral("chkNewRec"), QStringLiteral("New Record?"));
    chkNewRec->Move(6900, 3360, 1800, 255);
    outOfSight(chkNewRec);
    pnlStatus = new ui::Panel(this, QStringLiteral("pnlStatus"));
    pnlStatus->Move(6840, 4440, 2400, 330);
    Timer1 = new ui::Timer(this, QStringLiteral("Timer1"), 300);
    Timer1->SetEnabled(false);

    // Events.
    OnLoad = [this] { Form_Load(); };
    OnActivate = [this] { Form_Activate(); };
    OnDeactivate = [this] { Form_Deactivate(); };
    OnQueryUnload = [this](int& cancel, int mode) { Form_QueryUnload(cancel, mode); };
    OnUnload = [this](int& cancel) { Form_Unload(cancel); };
    Timer1->OnTimer = [this] { Timer1_Timer(); };

    address_ = {cboState, cboProvince, txtLocale, txtZip, txtPostal, kProvinceRow, kLocaleRow, kZipRow, kParkedHigh, kParkedLow};
    // What the blink shows missing, first one first.
    auto empty = [](ui::TextBox* box) { return [box] { return box->Text().isEmpty(); }; };
    // A territory's state and ZIP code as the save takes them (its code, the postal code it was
    // stored with abroad) are not missing.
    auto inUs = [this] { return ShownAddressKind() == app::AddressKind::US; };
    required_.fields = {
        {txtTIN, empty(txtTIN)},
        {txtCoName, empty(txtCoName)},
        {txtAddress1, empty(txtAddress1)},
        {txtCity, empty(txtCity)},
        {cboState, [=, this] { return inUs() && ShownCountry().StateOf(cboState->Text()).isEmpty(); }},
        {txtZip, [=, this] { return inUs() && ShownCountry().ZipOf(txtZip->Text(), txtPostal->Text()).isEmpty(); }},
        {cboProvince, [=, this] { return ShownAddressKind() == app::AddressKind::Canada && cboProvince->Text().isEmpty(); }},
        {txtPostal, [=, this] {
             return !inUs() && ShownCountry().code != QLatin1String("HK") && txtPostal->Text().isEmpty();
         }},
        {txtPhone, empty(txtPhone)},
        {txtContactName, empty(txtContactName)},
    };
    required_.alsoRestored = {txtCanadaPostal, txtLocale, txtOfficeCode};
    // A save that stops on a value the user never touched leaves nothing unsaved.
    // What a save does to the boxes (laid out, read) is none of the user's typing.
    cmdNew->OnClick = [this] {
        saving_.Run(
            [this] {
                const app::TypedBoxes::Shaping shaping(typed_);
                cmdNew_Click();
            },
            bCompanyChanged);
    };
    cmdSave->OnClick = [this] {
        saving_.Run(
            [this] {
                const app::TypedBoxes::Shaping shaping(typed_);
                cmdSave_Click();
            },
            bCompanyChanged);
    };
    cmdBlankScreen->OnClick = [this] { cmdBlankScreen_Click(); };
    cmdHelp->OnClick = [this] { cmdHelp_Click(); };
    cmdDelete->OnClick = [this] { cmdDelete_Click(); };
    cmdClose->OnClick = [this] { cmdClose_Click(); };
    optEIN->OnClick = [this] { optEIN_Click(); };
    optSSN->OnClick = [this] { optSSN_Click(); };
    for (ui::OptionButton* o : {optEIN, optSSN})
        o->OnKeyDown = [this, o](int& k, int) { TinKind_KeyDown(o, k); };
    cboCountry->OnClick = [this] { cboCountry_Click(); };
    cboState->OnKeyPress = [this](int& k) { cboState_KeyPress(k); };
    cboState->OnClick = [this] { cboState_Click(); };
    cboState->OnLostFocus = [this] { cboState_LostFocus(); };
    for (ui::ComboBox* c : {cboCountry, cboProvince, cboState}) {
        c->OnDropDown = [c] { app::WidenDropDown(c); };
    }
    for (ui::ComboBox* c : {cboCountry, cboProvince, cboState, cboType, cboKind})
        c->OnChange = [this] { MarkChanged(); };
    for (ui::TextBox* t : {txtAddress1, txtAddress2, txtCity, txtCoName, txtContactName, txtCSZ, txtEmail, txtName2,
                           txtOfficeCode, txtPhone, txtZip})
        t->OnChange = [this] { MarkChanged(); };
    txtTIN->OnChange = [this] { bCompanyChanged = txtTIN->Text().isEmpty() ? 0 : -1; };
    for (ui::TextBox* t : {txtAddress1, txtAddress2, txtCity, txtCoName, txtContactName, txtEmail, txtLocale, txtName2,
                           txtOfficeCode, txtPhone, txtPostal, txtSSN, txtTIN, txtZip}) {
        t->OnGotFocus = [this, t] {
            if (t == txtCity && IsCity(t->Text()))
                t->SetText(QString());
            if (t == txtZip && t->Text() == QLatin1String("ZIP"))
                t->SetText(QString());
            SelectAll(t);
        };
    }

    const QString digits = QStringLiteral("0123456789");
    txtCoName->OnKeyPress = [this](int& k) {
        if (lblCo->Caption().isEmpty())
            k = 0;
        else
            StopAndClear(txtCoName);
    };
    txtName2->OnKeyPress = [this](int& k) {
        if (lblCo->Caption().isEmpty()) {
            txtName2->SetText(QString());
            k = 0;
        }
    };
    txtAddress1->OnKeyPress = [this](int& k) {
        if (BlockWithoutCompany(k))
            return;
        StopAndClear(txtAddress1);
        ClearStatus();
    };
    txtAddress2->OnKeyPress = [this](int& k) { BlockWithoutCompany(k); };
    txtCity->OnKeyPress = [this](int& k) {
        if (BlockWithoutCompany(k))
            return;
        StopAndClear(txtCity);
        ClearStatus();
    };
    txtZip->OnKeyPress = [this, digits](int& k) {
        if (BlockWithoutCompany(k))
            return;
        FormattedTyping(txtZip, k, digits + QStringLiteral("-"), FormatZip);
        StopAndClear(txtZip);
        ClearStatus();
    };
    txtPhone->OnKeyPress = [this](int& k) {
        if (BlockWithoutCompany(k))
            return;
        Timer1->SetEnabled(false);
        app::TypePhoneKey(txtPhone, k);
        ClearStatus();
    };
    txtSSN->OnKeyPress = [this, digits](int& k) {
        if (BlockWithoutCompany(k))
            return;
        txtTIN->SetText(QString());
        FormattedTyping(txtSSN, k, digits + QStringLiteral("-"), FormatSsn);
        StopAndClear(txtSSN);
        ClearStatus();
    };
    txtOfficeCode->OnKeyPress = [this](int& k) {
        if (BlockWithoutCompany(k))
            return;
        StopAndClear(txtOfficeCode);
        ClearStatus();
    };
    txtEmail->OnKeyPress = [this](int& k) {
        if (!BlockWithoutCompany(k))
            ClearStatus();
    };
    txtContactName->OnKeyPress = [this](int& k) {
        if (lblCo->Caption().isEmpty()) {
            k = 0;
            return;
        }
        ClearStatus();
        StopAndClear(txtContactName); // the contact typed is no longer missing: no red box
        cmdNew->SetEnabled(true);
        cmdSave->SetEnabled(true);
    };
    txtTIN->SetPastesWhole(true);
    txtTIN->OnKeyPress = [this](int& k) {
        // Leaving the box lays the TIN out; typed with its dashes ("12-3456789") it still holds
        // every digit.
        txtTIN->SetMaxLength(11);
        k = QChar(k).toUpper().unicode();
        StopAndClear(txtTIN);
        ClearStatus();
    };
    txtPostal->OnKeyPress = [](int& k) { k = QChar(k).toUpper().unicode(); };

    txtAddress1->OnLostFocus = [this] {
        txtAddress1->SetBackColor(app::BoxColour());
        ReadCompanyStreetLine(txtAddress1);
    };
    txtAddress2->OnLostFocus = [this] { ReadCompanyStreetLine(txtAddress2); };
    txtCity->OnLostFocus = [this] {
        app::EnterText(txtCity);
        if (txtCity->Text().isEmpty())
            txtCity->SetText(QStringLiteral("City"));
        txtCity->SetBackColor(app::BoxColour());
    };
    txtZip->OnLostFocus = [this] {
        if (txtZip->Text().isEmpty())
            txtZip->SetText(QStringLiteral("ZIP"));
        if (txtZip->Text().endsWith(QLatin1Char('-')))
            txtZip->SetText(txtZip->Text().chopped(1));
        LayOutValues();
        txtZip->SetBackColor(app::BoxColour());
    };
    txtPhone->OnLostFocus = [this] {
        if (txtPhone->Text() == QLatin1String("("))
            txtPhone->SetText(QString());
        // Laid out when left; one the table refuses stays as typed, and the save names it.
        LayOutValues();
        if (!txtPhone->Text().isEmpty() && txtPhone->Text().size() == 14)
            txtPhone->SetBackColor(app::BoxColour());
    };
    txtContactName->OnLostFocus = [this] {
        cmdNew->SetEnabled(true);
        cmdSave->SetEnabled(true);
        app::EnterText(txtContactName);
    };
    for (ui::TextBox* box : {txtCoName, txtName2, txtEmail, txtLocale, txtPostal})
        app::EnterTextWhenLeft(box);
    txtTIN->OnLostFocus = [this] { txtTIN_LostFocus(); };
    txtOfficeCode->OnLostFocus = [this] { txtOfficeCode_LostFocus(); };
    // Every box the save stores: one the user left as shown keeps the stored bytes where they read
    // alike (a ZIP code "2134", a name in full-width letters).
    typed_.Watch({txtTIN, txtCoName, txtName2, txtAddress1, txtAddress2, txtCity, cboState, txtZip, cboCountry,
                  cboProvince, txtLocale, txtPostal, txtOfficeCode, txtContactName, txtPhone, txtEmail, cboType, cboKind});
}

// ---- loading and the lists -------------------------------------------------------------------------

void frmCompany::Form_Load()
{
    if (ui::MdiForm* main = ui::Forms::Main()) {
        const int top = (main->ScaleHeight() - ScaleHeight()) / 2 + 800;
        const int left = (main->ScaleWidth() + 2000 - ScaleWidth()) / 2;
        Move(std::max(0, left), std::max(0, top));
    }
    cboState->Clear();
    app::FillDistinctList(QStringLiteral("States"), QStringLiteral("State"), cboState);
    app::FillDistinctList(QStringLiteral("Province"), QStringLiteral("ProvinceName"), cboProvince);
    app::FillCountryList(cboCountry);
    if (cboProvince->ListCount() > 0)
        cboProvince->RemoveItem(0);
    cboCountryList->SetText(QStringLiteral("US"));

    SetBackColor(ScreenGrey());
    for (ui::Control* c : Controls()) {
        if (dynamic_cast<ui::Label*>(c) || dynamic_cast<ui::CheckBox*>(c) || dynamic_cast<ui::OptionButton*>(c)
            || dynamic_cast<ui::Frame*>(c))
            c->SetBackColor(ScreenGrey());
    }
    ui::DoEvents();
    SetupCompanyScreen();
    if (txtCoName->Text().isEmpty())
        txtCoName->SetText(QStringLiteral("Select Company"));
    bCompanyChanged = 0;
    ZOrder(0);
}

void frmCompany::SetupCompanyScreen()
{
    const app::TypedBoxes::Shaping shaping(typed_);
    SetUSAddressLabels();
    ui::DoEvents();
    stored_.Forget();
    LoadCompany();
    typed_.Forget();
    ui::DoEvents();

    if (!txtTIN->Text().trimmed().isEmpty() && txtSSN->Text().trimmed().isEmpty())
        optEIN->SetValue(true);
    if (!txtSSN->Text().trimmed().isEmpty()) {
        txtTIN->SetText(txtSSN->Text());
        txtSSN->SetText(QString());
        if (IsAppliedFor(txtTIN->Text()))
            optEIN->SetValue(true);
        else
            optSSN->SetValue(true);
    }
    loadedTin_ = txtTIN->Text();
    if (!txtOfficeCode->Text().isEmpty())
        strLoadedOfficeCode = txtOfficeCode->Text();
    if (!txtCoName->Text().isEmpty()) {
        if (ui::Panel* payer = PayerPanel())
            gSelectedCompany = payer->Caption();
        SetMainStatus(QStringLiteral("Company: ") + txtCoName->Text() + QStringLiteral(" ") + txtName2->Text());
    }
    if (txtPhone->Text().startsWith(QLatin1String("___")))
        txtPhone->SetText(QString());
    pnlStatus->SetForeColor(QColor(0, 0, 0));

    // The stored country as the one country reader reads it (a name alone gives its code). One
    // the program's list does not hold keeps its stored code and name, never turned into the
    // United States unseen: the save names it and asks for a country of the list.
    // A territory of the United States shows as stored too: a company kept there as one abroad
    // (no state, its ZIP code as a postal code) is judged at the save, not rewritten here.
    const QString storedCode = lblCountryCode->Caption();
    const QString storedName = lblCountryName->Caption();
    const CountryReading stored = ReadCountry(storedCode, storedName);
    // A country the reader refuses tells nothing of how the address is laid out: its rows are
    // laid out by what is stored (a state or a ZIP code as in the United States, else as abroad)
    // and show it, the state included, which laying out the rows of an address abroad would empty.
    const QString storedState = cboState->Text();
    const bool refusedShownAsUs
        = !stored.taken && (!EnteredText(storedState).isEmpty() || !EnteredText(txtZip->Text()).isEmpty());
    cboCountry->SetText(stored.taken ? stored.name : (storedName.isEmpty() ? storedCode : storedName));
    cboCountry->SetEnabled(true);
    showingStored_ = true;
    cboCountry_Click();
    showingStored_ = false;
    if (!stored.taken) {
        lblCountryCode->SetCaption(storedCode);
        lblCountryName->SetCaption(storedName);
        // The box shows the country as stored, which the list does not hold.
        const QString shown = storedName.isEmpty() ? storedCode : storedName;
        if (cboCountry->Text() != shown)
            cboCountry->SetText(shown);
    }
    ui::DoEvents();

    const CountryReading country = ShownCountry();
    const app::AddressKind kind = refusedShownAsUs ? app::AddressKind::US : app::AddressKindOf(country);
    ComposeCityLine(false, false);
    cboProvince->SetEnabled(kind == app::AddressKind::Canada);
    LayOutAddressRows(kind);
    if (refusedShownAsUs && cboState->Text() != storedState)
        cboState->SetText(storedState);
    ui::Pause(300);

    if (!txtCoName->Text().isEmpty() && !lblCo->Caption().isEmpty()) {
        lblPayerName->SetCaption(txtCoName->Text());
        const bool us = kind == app::AddressKind::US;
        const bool canada = kind == app::AddressKind::Canada;
        // A value the entry step reads as none (blanks, direction marks alone) is none here too.
        const auto none = [](ui::TextBox* box) { return EnteredText(box->Text()).isEmpty(); };
        const bool incomplete = none(txtAddress1) || none(txtCity)
                                || (country.StateOf(cboState->Text()).isEmpty() && us)
                                || (country.ZipOf(txtZip->Text(), txtPostal->Text()).isEmpty() && us)
                                || (cboProvince->Text().isEmpty() && canada)
                                || (txtPostal->Text().isEmpty() && canada)
                                || (txtPostal->Text().isEmpty() && country.code != QLatin1String("HK") && !us)
                                || none(txtPhone) || (none(txtTIN) && none(txtSSN)) || none(txtContactName);
        if (incomplete) {
            ui::MsgBox(QStringLiteral("Incomplete Information."), ui::vbOKOnly + ui::vbCritical, kTitle);
            Timer1->SetEnabled(true);
            return;
        }
    }
    // A stored company shows its type and kind as stored: an empty one stays empty, for a save
    // that changes nothing must store nothing different.
    chkChgMade->SetValue(1);
    chkNewRec->SetValue(0);
    Timer1->SetEnabled(false);
    gTimerTicks = 0;
    bCompanyChanged = 0;
}

void frmCompany::ComposeCityLine(bool forSave, bool quoteCity)
{
    const QString country = lblCountryName->Caption();
    const app::AddressKind kind = ShownAddressKind();
    const QString city = quoteCity ? ApostropheToQuote(txtCity->Text()) : txtCity->Text();
    if (kind == app::AddressKind::US) {
        txtCSZ->SetText(city + QStringLiteral(", ") + cboState->Text() + QStringLiteral(" ") + txtZip->Text());
    } else if (kind == app::AddressKind::Canada) {
        const QString province = quoteCity ? ApostropheToQuote(cboProvince->Text()) : cboProvince->Text();
        txtCSZ->SetText(city + QStringLiteral(", ") + province + QStringLiteral(", ") + txtPostal->Text()
                        + QStringLiteral(" ") + country);
    } else {
        const QString locale = quoteCity ? ApostropheToQuote(txtLocale->Text()) : txtLocale->Text();
        const bool withLocale = !(quoteCity && !forSave);
        txtCSZ->SetText(city + QStringLiteral(", ") + (withLocale ? locale : QString()) + txtPostal->Text()
                        + QStringLiteral(" ") + country);
    }
}

CountryReading frmCompany::ShownCountry() const { return ReadCountry(lblCountryCode->Caption(), lblCountryName->Caption()); }

app::AddressKind frmCompany::ShownAddressKind() const { return app::AddressKindOf(ShownCountry()); }

void frmCompany::LayOutAddressRows(app::AddressKind kind) { address_.LayOut(kind); }

void frmCompany::DefaultTerritoryState()
{
    const CountryReading country = ShownCountry();
    if (country.territoryState.isEmpty())
        return;
    if (const QString state = country.StateOf(cboState->Text()); state != cboState->Text())
        cboState->SetText(state);
}

void frmCompany::ReadTerritoryAddress()
{
    const CountryReading country = ShownCountry();
    if (country.territoryState.isEmpty())
        return;
    DefaultTerritoryState();
    if (const QString zip = country.ZipOf(txtZip->Text(), txtPostal->Text()); !zip.isEmpty() && zip != txtZip->Text())
        txtZip->SetText(zip);
}

void frmCompany::SelectMatchingEntry(ui::ComboBox* combo)
{
    const int i = app::FindEntryStartingWith(combo, combo->Text());
    if (i >= 0 && (combo->ListIndex() != i || combo->Text() != combo->List(i))) {
        // Choosing the entry from here raises the list's Click again; that run finds it chosen.
        combo->SetListIndex(i);
        if (combo->Text() != combo->List(i))
            combo->SetText(combo->List(i));
    }
}

void frmCompany::cboCountry_Click()
{
    const bool matched = app::FindEntryStartingWith(cboCountry, cboCountry->Text()) >= 0;
    SelectMatchingEntry(cboCountry);
    cboCountry->SetSelStart(0); // the name shows, the code stays at the far end
    const QString text = cboCountry->Text();
    const std::optional<app::Country> picked = matched ? app::ParseCountryEntry(text) : std::nullopt;
    if (picked) {
        lblCountryCode->SetCaption(picked->code);
        lblCountryName->SetCaption(picked->name);
    } else if (text.trimmed().isEmpty() || lblCountryCode->Caption().isEmpty()) {
        // A stored country that is not in the list keeps the code and name it was stored with.
        lblCountryCode->SetCaption(QStringLiteral("US"));
        lblCountryName->SetCaption(kUS);
    }
    const app::AddressKind kind = ShownAddressKind();
    if (kind != app::AddressKind::Canada) {
        cboProvince->SetText(QString());
        cboProvince->SetEnabled(false);
    } else {
        cboProvince->SetEnabled(true);
        cboProvince->TrySetFocus();
    }
    LayOutAddressRows(kind);
    // A territory picked is a state of a United States address; a stored one shows as stored.
    if (!showingStored_)
        DefaultTerritoryState();
    if (kind == app::AddressKind::US)
        txtCity->TrySetFocus();
    else if (kind != app::AddressKind::Canada)
        txtLocale->TrySetFocus();
    Label8->SetCaption(kind == app::AddressKind::US ? QStringLiteral("City, State, Zip code:") : QStringLiteral("City, postal code:"));
}

// ---- activation and closing ------------------------------------------------------------------------

void frmCompany::Form_Activate()
{
    SetMainStatus(QStringLiteral("Payer Information"));
    if (gOutsideDataList == 0) {
        const app::TypedBoxes::Shaping shaping(typed_);
        stored_.Forget();
        LoadCompany();
        typed_.Forget();
        if (!txtTIN->Text().trimmed().isEmpty() && txtSSN->Text().trimmed().isEmpty())
            optEIN->SetValue(true);
        if (!txtSSN->Text().trimmed().isEmpty()) {
            txtTIN->SetText(txtSSN->Text());
            txtSSN->SetText(QString());
            optSSN->SetValue(true);
            optSSN_Click();
        }
        cmdDelete->SetEnabled(false);
        cmdNew->SetEnabled(false);
        bCompanyChanged = 0;
    }
    cboProvince->SetSelStart(0);
}

void frmCompany::Form_Deactivate() { SetMainStatus(QString()); }

void frmCompany::Form_QueryUnload(int& cancel, int unloadMode)
{
    if (unloadMode != ui::vbFormControlMenu)
        return;
    if (ConfirmUnsavedData()) {
        cancel = 1;
        return;
    }
    if (frmMasterPayers* m = Manager()) {
        m->cmdPayerList->SetValue(true);
        ui::DoEvents();
    }
}

void frmCompany::Form_Unload(int& /*cancel*/)
{
    if (app::MainWindowParts* main = app::MainWindow(); main && main->txtCompIndex)
        main->txtCompIndex->SetText(QStringLiteral("-1"));
    SetMainStatus(QString());
}

// ---- buttons -------------------------------------------------------------------------------------

void frmCompany::cmdBlankScreen_Click()
{
    stored_.Forget();
    cboState->SetListIndex(-1);
    ResetCompanyScreen();
    cboState->SetEnabled(true);
    cboState->SetTabStop(true);
    txtZip->SetTop(kZipRow);
    txtZip->SetTabStop(true);
    txtPostal->SetTop(kParkedLow);
    txtPostal->SetTabStop(false);
    SetMainStatus(QString());
    txtCoName->SetText(QString());
    cmdNew->SetEnabled(false);
    cmdSave->SetEnabled(false);
    cmdDelete->SetEnabled(false);
    lblCo->SetCaption(NextCompanyId());
}

void frmCompany::cmdHelp_Click()
{
    ShowHelpTopic(QStringLiteral("Company0.htm"));
}

void frmCompany::cmdDelete_Click()
{
    if (txtCoName->Text() == QLatin1String("Select Company")) {
        ui::MsgBox(QStringLiteral("Please select a company before deleting its record."),
                   ui::vbOKOnly + ui::vbExclamation, kTitle);
        return;
    }
    if (!gDatabase().CanChange())
        return;
    if (!DeleteCoRec())
        return;
    gSelectedCompany = QString();
    txtCoName->SetText(QString());
    SetUSAddressLabels();
    if (frmMasterPayers* m = Manager()) {
        m->lblPayerID->SetCaption(QString());
        m->lblPayerEIN->SetCaption(QString());
        m->lblNewCompany->SetCaption(QString());
        m->cmdDelete->SetValue(true);
    }
    Unload();
}

void frmCompany::cmdClose_Click()
{
    // Cancel (a click, Esc, or Enter on the button) never throws a typed company away without
    // asking, as closing the window does not.
    if (ConfirmUnsavedData())
        return;
    // Upkeep of the employees' addresses: a file that can only be read keeps them as they are.
    if (const int id = CompanyIdFromText(lblCo->Caption()); id && !gDatabase().IsReadOnly())
        gDatabase().Execute(QStringLiteral("UPDATE PERSON SET CITY = '', STATE = '', ZIP = '' WHERE ADDRESS1 = '' "
                                           "AND COMPANYID = %1")
                                .arg(id),
                            QStringLiteral("W2.Delete Emp"));
    if (frmMasterPayers* m = Manager()) {
        m->lblNewCompany->SetCaption(ListLead() + txtCoName->Text().trimmed() + QStringLiteral(" ") + txtName2->Text().trimmed());
        m->cmdPayerList->SetValue(true);
    }
    Unload();
    SetTutorialTab(0);
}

// ---- options and the state list ------------------------------------------------------------------

void frmCompany::optEIN_Click()
{
    if (!txtTIN->Text().isEmpty() && !IsAppliedFor(txtTIN->Text()))
        txtTIN->SetText(FormatEin(StripDashes(txtTIN->Text())));
    cboType->SetEnabled(true);
    cboKind->SetEnabled(true);
}

void frmCompany::optSSN_Click()
{
    if (txtTIN->Text().isEmpty())
        return;
    if (IsAppliedFor(txtTIN->Text())) {
        optEIN->SetValue(true);
        return;
    }
    txtTIN->SetText(FormatSsn(StripDashes(txtTIN->Text())));
    cboType->SetText(QString());
    cboKind->SetText(QString());
    cboType->SetEnabled(false);
    cboKind->SetEnabled(false);
}

// A blank or an arrow key on the TIN options chooses the other kind of TIN only when the user says
// so: a blank typed on its way to the name box must not turn a typed EIN into an SSN. With the TIN
// box empty the keys act as usual; the mouse chooses as it always did.
void frmCompany::TinKind_KeyDown(ui::OptionButton* option, int& keyCode)
{
    const bool arrow = keyCode == ui::vbKeyLeft || keyCode == ui::vbKeyRight || keyCode == ui::vbKeyUp || keyCode == ui::vbKeyDown;
    if (keyCode != ui::vbKeySpace && !arrow)
        return;
    ui::OptionButton* target = arrow ? (option == optEIN ? optSSN : optEIN) : option;
    const QString tin = txtTIN->Text().trimmed();
    if (target->Value() || tin.isEmpty() || IsAppliedFor(tin))
        return;
    keyCode = 0;
    const bool toSsn = target == optSSN;
    const QString digits = StripDashes(tin);
    const QString question =
        QStringLiteral("The company's TIN %1 is entered as %2.\n\nChange it to %3 (%4)?")
            .arg(tin, toSsn ? QStringLiteral("an EIN") : QStringLiteral("an SSN"), toSsn ? QStringLiteral("an SSN") : QStringLiteral("an EIN"),
                 toSsn ? FormatSsn(digits) : FormatEin(digits));
    if (ui::MsgBox(question, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, kTitle) != ui::vbYes) {
        option->TrySetFocus();
        return;
    }
    target->SetValue(true);
    target->TrySetFocus();
}

void frmCompany::cboState_KeyPress(int& keyAscii)
{
    // Backspace, Tab and the clipboard keys work as in any box: a pasted state is read on leaving.
    const bool editing = app::IsEditingKey(keyAscii) || keyAscii == ui::kCharTab;
    if (!editing && cboState->Text().size() == 2)
        cboState->SetText(QString());
    const QChar c(keyAscii);
    if (editing)
        return;
    if (keyAscii > 127 || !c.isLetter()) {
        keyAscii = 0;
        return;
    }
    keyAscii = c.toUpper().unicode();
}

void frmCompany::cboState_Click()
{
    Timer1->SetEnabled(false);
    cboState->SetBackColor(app::BoxColour());
    pnlStatus->SetCaption(QString());
    SelectMatchingEntry(cboState);
}

void frmCompany::cboState_LostFocus()
{
    cboState->SetBackColor(app::BoxColour());
    // A pasted "MA" with its line break, blanks or a no-break space is the state MA.
    app::EnterText(cboState);
    // A look-alike of a letter (the Kelvin sign K) would match a code of the list when compared
    // without regard to case: the state is refused as it stands instead of read as another.
    const QString typed = cboState->Text();
    if (std::any_of(typed.begin(), typed.end(), [](QChar ch) { return ch.unicode() > 127 && !ch.isSpace(); })) {
        app::Refuse(QStringLiteral("Please select a proper state."), ui::vbInformation, kTitle, cboState);
        return;
    }
    cboState->SetText(cboState->Text().toUpper());
    cboState_Click();
    const QString state = cboState->Text();
    if (state == QLatin1String("ST") || state.isEmpty())
        return;
    if (!IsValueOf(ValueKind::State, state)) {
        app::Refuse(QStringLiteral("Please select a proper state."), ui::vbInformation, kTitle, cboState);
    }
}

// ---- typing --------------------------------------------------------------------------------------

void frmCompany::MarkChanged()
{
    if (!txtTIN->Text().isEmpty())
        bCompanyChanged = -1;
}

void frmCompany::SelectAll(ui::TextBox* box)
{
    box->SetSelStart(0);
    box->SetSelLength(box->Text().size());
}

bool frmCompany::BlockWithoutCompany(int& keyAscii)
{
    if (!lblCo->Caption().isEmpty())
        return false;
    keyAscii = 0;
    ui::MsgBox(QStringLiteral("Please click the New button to create a new company."), ui::vbOKOnly + ui::vbInformation,
               kTitle);
    return true;
}

void frmCompany::StopAndClear(ui::TextBox* box)
{
    Timer1->SetEnabled(false);
    box->SetBackColor(app::BoxColour());
}

void frmCompany::ClearStatus() { pnlStatus->SetCaption(QString()); }

void frmCompany::FormattedTyping(ui::TextBox* box, int& keyAscii, const QString& accepted,
                                 QString (*formatter)(const QString&))
{
    if (app::IsEditingKey(keyAscii))
        return;
    const QChar key(keyAscii);
    const int typed = keyAscii;
    keyAscii = 0;
    if (typed > 0xFFFF || !accepted.contains(key))
        return;
    QString rest = box->Text();
    const int length = rest.size();
    const int start = box->SelStart();
    const int selected = box->SelLength();
    const QString left = TakeLeft(rest, start);
    if (selected > 0)
        TakeLeft(rest, selected);
    QString text = formatter(left + key + rest);
    // The box's limit holds for the rebuilt text as it does for typing.
    if (box->MaxLength() > 0 && text.size() > box->MaxLength())
        text = text.left(box->MaxLength());
    box->SetText(text);
    box->SetSelStart(std::max(0, start + selected + int(text.size()) - length));
    box->SetSelLength(0);
}

void frmCompany::LayOutValues()
{
    for (const auto& [box, kind] : {std::pair{txtZip, ValueKind::Zip}, std::pair{txtPhone, ValueKind::Phone}}) {
        const ValueReading r = ReadValue(kind, box->Text());
        if (r.taken && !r.none && r.shown != box->Text())
            box->SetText(r.shown);
    }
}

bool frmCompany::ReadTin(const std::function<void(const ValueReading&)>& einRefused)
{
    // The TIN as the entry step reads it: full-width digits ("１２-３４５６７８９") are digits.
    const QString text = EnteredText(txtTIN->Text(), optSSN->Value() ? ValueKind::Ssn : ValueKind::Ein);
    if (text.isEmpty()) {
        if (!txtTIN->Text().isEmpty())
            txtTIN->SetText(QString());
        return true;
    }
    // A text without a digit ("applied") says the TIN is applied for. One with a digit of any
    // script is a TIN typed, read by the reader of the kind chosen, so that a mistyped one is
    // never stored as "APPLIED FOR" or as it stands.
    // Digits are looked for by whole characters: a digit outside the first plane (the bold digits
    // of a mathematical font, "𝟏𝟐-𝟑𝟒𝟓𝟔𝟕𝟖𝟗") is stored as two halves, neither of which is a digit.
    const QList<uint> characters = text.toUcs4();
    if (std::none_of(characters.begin(), characters.end(), [](uint c) { return QChar::isDigit(char32_t(c)); })) {
        // "Applied for" as the company was stored, in whatever letter case, stays as stored.
        if (text != kAppliedFor && !(IsAppliedFor(text) && txtTIN->Text() == loadedTin_))
            txtTIN->SetText(kAppliedFor);
        if (!txtSSN->Text().isEmpty())
            txtSSN->SetText(QString());
        optEIN->SetValue(true);
        cboType->SetEnabled(false);
        cboKind->SetEnabled(false);
        chkSelComp->SetValue(ui::vbUnchecked);
        return true;
    }
    if (!optEIN->Value() && !optSSN->Value())
        return true;
    app::ValueBox vb;
    vb.box = txtTIN;
    vb.kind = optSSN->Value() ? ValueKind::Ssn : ValueKind::Ein;
    // Nine digits in the other kind's layout are the same TIN, as choosing the other option lays
    // them out: the digits are read by the reader of the kind chosen.
    vb.text = [ssn = optSSN->Value(), kind = vb.kind](const QString& typed) {
        static const QRegularExpression einLayout(QStringLiteral("^[0-9]{2}-[0-9]{7}$"));
        static const QRegularExpression ssnLayout(QStringLiteral("^[0-9]{3}-[0-9]{2}-[0-9]{4}$"));
        const QString t = EnteredText(typed, kind);
        return (ssn ? einLayout : ssnLayout).match(t).hasMatch() ? StripDashes(t) : t;
    };
    vb.refuse = [ssn = optSSN->Value(), einRefused](const ValueReading& r) {
        if (ssn)
            ShowInvalidSsnMessage();
        else if (einRefused)
            einRefused(r);
        else
            ShowInvalidEinMessage();
    };
    return app::ReadValueBox(vb);
}

void frmCompany::txtTIN_LostFocus()
{
    if (txtTIN->Text().isEmpty())
        return;
    txtTIN->SetMaxLength(11);
    if (!ReadTin())
        return; // the message is shown and the cursor is back in the box; timer and colour untouched
    if (IsAppliedFor(txtTIN->Text()))
        return;
    if (optEIN->Value()) {
        txtSSN->SetText(QString());
        cboType->SetEnabled(true);
        cboKind->SetEnabled(true);
        chkSelComp->SetValue(ui::vbUnchecked);
    } else if (optSSN->Value()) {
        cboType->SetEnabled(false);
        cboKind->SetEnabled(false);
    }
    Timer1->SetEnabled(false);
    txtTIN->SetBackColor(app::BoxColour());
}

void frmCompany::txtOfficeCode_LostFocus()
{
    const QString code = txtOfficeCode->Text();
    if (code.isEmpty() || code == strLoadedOfficeCode)
        return;
    QString sql = QStringLiteral("SELECT OFFICECODE FROM COMPANY WHERE OFFICECODE = ? AND NAME = ? AND NAME2 = ? ");
    std::vector<db::Value> p{ApostropheToQuote(code), ApostropheToQuote(txtCoName->Text()),
                             ApostropheToQuote(txtName2->Text())};
    // An EIN as its reader stores it; an owner's SSN by the one rule (as its text where it names
    // nobody).
    if (!txtTIN->Text().isEmpty()) {
        sql += QStringLiteral("AND COMP_ID = ? ");
        p.push_back(ApostropheToQuote(txtTIN->Text()));
    } else if (!txtSSN->Text().isEmpty()) {
        sql += QStringLiteral("AND ") + SsnOrTextSql(QStringLiteral("E_SSN"), txtSSN->Text()) + QLatin1Char(' ');
        p.push_back(ApostropheToQuote(txtSSN->Text()));
    }
    sql += QStringLiteral("AND ADDRESS1 <> ?");
    p.push_back(ApostropheToQuote(txtAddress1->Text()));
    RecordsetPtr snap;
    if (!gDatabase().OpenSnap(snap, sql, p))
        return;
    const bool clash = !snap->Eof();
    gDatabase().CloseSnap(snap);
    if (clash) {
        app::Refuse(QStringLiteral("This location code is associated with another company.  Please choose a different "
                                   "location code."),
                    ui::vbInformation, kTitle, txtOfficeCode);
    }
}

QString frmCompany::NextOfficeCode()
{
    QString sql;
    if (optEIN->Value())
        sql = QStringLiteral("SELECT MAX(OfficeCode) FROM COMPANY Where COMP_ID = ?");
    else if (optSSN->Value())
        // The owner's other companies by the one SSN rule; an EIN above as its reader stores it.
        sql = QStringLiteral("SELECT MAX(OfficeCode) FROM COMPANY Where ") + SsnOrTextSql(QStringLiteral("E_SSN"), txtTIN->Text());
    else
        return QStringLiteral("0001");
    RecordsetPtr snap;
    QString result = QStringLiteral("0001");
    if (!gDatabase().OpenSnap(snap, sql, {txtTIN->Text()}))
        return result;
    if (!snap->Eof()) {
        const db::Value v = snap->Fields(0).value();
        if (!v.isNull())
            result = IncrementId(v.toString());
    }
    gDatabase().CloseSnap(snap);
    return result;
}

void frmCompany::MsgPause(int ms) { Pause(ms); }

bool frmCompany::ConfirmUnsavedData()
{
    if (txtTIN->Text().isEmpty())
        bCompanyChanged = 0;
    if (bCompanyChanged != -1)
        return false;
    return app::AskUnsavedData(kTitle);
}

// ---- the required-field blink --------------------------------------------------------------------

void frmCompany::Timer1_Timer()
{
    ++gTimerTicks;
    if (gTimerTicks < 4) {
        required_.Blink(app::ToggleBlinkPhase(), pnlStatus,
                        {QStringLiteral("New Company added."), QStringLiteral("Company updated.")});
    } else if (gTimerTicks == 4) {
        pnlStatus->SetForeColor(app::TextColour());
    } else if (gTimerTicks > 1000000) {
        gTimerTicks = 5; // idle ticks keep counting; stay well inside the counter's range
    }
}

// ---- New and Save --------------------------------------------------------------------------------

void frmCompany::Refuse(const QString& text, ui::Control* box, bool blink, int icon)
{
    app::Refuse(text, icon, kTitle, box);
    if (blink)
        Timer1->SetEnabled(true);
}

void frmCompany::cmdNew_Click() { SaveCompany(false); }

void frmCompany::cmdSave_Click() { SaveCompany(true); }

void frmCompany::SaveCompany(bool isSave)
{
    Timer1->SetEnabled(false);
    gTimerTicks = 0;
    if (isSave && lblCountryName->Caption().isEmpty())
        lblCountryName->SetCaption(kUS);
    // A change or a new company: a database that can only be read says so before any check.
    if ((chkChgMade->Value() == 1 || chkNewRec->Value() == 1) && !gDatabase().CanChange())
        return;
    if ((chkChgMade->Value() == 1 || chkNewRec->Value() == 1) && !ReadCompanyCountry())
        return;
    if (chkChgMade->Value() == 1) {
        SaveStoredCompany(isSave);
    } else if (chkNewRec->Value() == 1) {
        SaveNewCompany(isSave);
    } else if (isSave) {
        TellOpenersAndClose(txtCoName->Text() + QStringLiteral(" ") + txtName2->Text(), false);
    } else {
        RefreshManager();
    }
}

bool frmCompany::StoredCompanyChecks(bool isSave, bool& tinPresent)
{
    EnterTexts(this);
    ReadTerritoryAddress();
    LayOutValues();
    tinPresent = true;
    if (txtCoName->Text().isEmpty() || lblCo->Caption().isEmpty())
        return true;
    const app::AddressKind kind = ShownAddressKind();
    const bool us = kind == app::AddressKind::US;
    const bool canada = kind == app::AddressKind::Canada;
    const bool hongKong = ShownCountry().code == QLatin1String("HK");
    const QString state = cboState->Text();
    const QString zip = txtZip->Text();
    if (txtAddress1->Text().isEmpty())
        return Refuse(kFullAddress, txtAddress1), false;
    if (!ReadCompanyStreetLine(txtAddress1) || !ReadCompanyStreetLine(txtAddress2))
        return false;
    if (txtCity->Text().isEmpty() || IsCity(txtCity->Text()))
        return Refuse(isSave ? QStringLiteral("Please enter a city for the company.") : kFullAddress, txtCity), false;
    if (us && (state.trimmed().isEmpty() || state == QLatin1String("ST")))
        return Refuse(isSave ? QStringLiteral("Please select a valid State.")
                             : QStringLiteral("Please select a state for the company."),
                      cboState),
               false;
    // The state and the ZIP code by the rule of every address the program stores.
    if (us && !IsValueOf(ValueKind::State, state))
        return Refuse(QStringLiteral("Please select a valid State."), cboState), false;
    // A territory's address has the territory as its state.
    if (const QString why = ShownCountry().StateRefusal(state); !why.isEmpty())
        return Refuse(why, cboState), false;
    if (us && !IsValueOf(ValueKind::Zip, zip))
        return Refuse(isSave ? QStringLiteral("Please enter a vaild zip code for the company.") : kFullAddress, txtZip), false;
    if (canada && cboProvince->Text().isEmpty())
        return Refuse(QStringLiteral("Please select a valid Province."), cboProvince), false;
    if (!cboProvince->Text().isEmpty() && txtPostal->Text().isEmpty())
        return Refuse(kFullAddress, txtPostal), false;
    if (txtPostal->Text().isEmpty() && !hongKong && !us)
        return Refuse(kFullAddress, txtPostal), false;
    if (txtPhone->Text().isEmpty())
        return Refuse(QStringLiteral("Please enter a valid phone number."), txtPhone), false;
    // A TIN the entry step reads as none (blanks, direction marks alone) is no TIN given.
    if (EnteredText(txtTIN->Text()).isEmpty()) {
        Timer1->SetEnabled(true);
        tinPresent = false;
    }
    if (txtContactName->Text().isEmpty())
        return Refuse(QStringLiteral("Please enter Contact name for the company."), txtContactName), false;
    return true;
}

bool frmCompany::ReadCompanyCountry()
{
    const CountryReading country = ReadCountry(lblCountryCode->Caption(), lblCountryName->Caption());
    if (!country.taken) {
        return app::Refuse(QStringLiteral("Please choose the company's country from the list: ") + country.reason + QLatin1Char('.'),
                           ui::vbCritical, kTitle, cboCountry);
    }
    if (lblCountryCode->Caption() != country.code)
        lblCountryCode->SetCaption(country.code);
    if (lblCountryName->Caption() != country.name)
        lblCountryName->SetCaption(country.name);
    return true;
}

void frmCompany::StateInCapitals()
{
    // As the box writes it once left.
    if (cboState->Text() != cboState->Text().toUpper())
        cboState->SetText(cboState->Text().toUpper());
}

void frmCompany::TidyForStore(bool isSave)
{
    for (ui::TextBox* t : {txtCoName, txtName2, txtAddress1, txtAddress2, txtCity, txtContactName})
        t->SetText(t->Text().trimmed());
    const app::AddressKind kind = ShownAddressKind();
    ComposeCityLine(isSave, true);
    if (kind == app::AddressKind::US) {
        StateInCapitals();
        cboProvince->SetText(QString());
        txtPostal->SetText(QString());
        if (isSave)
            txtLocale->SetText(QString());
    } else if (kind == app::AddressKind::Canada) {
        cboState->SetText(QString());
        txtZip->SetText(QString());
        if (isSave)
            txtLocale->SetText(QString());
    } else {
        cboProvince->SetText(QString());
        cboState->SetText(QString());
        txtZip->SetText(QString());
    }
}

void frmCompany::SaveStoredCompany(bool isSave)
{
    bool tinPresent = true;
    if (!StoredCompanyChecks(isSave, tinPresent))
        return;
    if (IsAppliedFor(txtTIN->Text()) || optEIN->Value())
        chkSelComp->SetValue(ui::vbUnchecked);
    TidyForStore(isSave);
    if (!ReadValue(ValueKind::Phone, txtPhone->Text()).taken) {
        app::Refuse(QStringLiteral("Please complete company's telephone number."), ui::vbCritical, kTitle, txtPhone);
        return;
    }
    if (txtCoName->Text().isEmpty() || lblCo->Caption().isEmpty()) {
        if (isSave) {
            TellOpenersAndClose(txtCoName->Text() + QStringLiteral(" ") + txtName2->Text(), true);
        } else {
            ResetForNextCompany(true);
            RefreshManager();
        }
        return;
    }
    // The TIN by the rule its box is left with: a prefix the IRS never gives has the EIN message,
    // an EIN of another count of digits the screen's own.
    if (!ReadTin([this](const ValueReading& r) {
            if (r.refusal == ValueRefusal::NotIssued)
                ShowInvalidEinMessage();
            else
                Refuse(QStringLiteral("Please enter a valid EIN."), nullptr, false); // the cursor goes back with the box's reading
        }))
        return;
    const QString tin = txtTIN->Text();
    if (!tinPresent) {
        Refuse(QStringLiteral("Please enter complete information for this company: the Company TIN is missing."), txtTIN, false,
               ui::vbInformation);
        return;
    }
    if (optSSN->Value() && !IsAppliedFor(tin))
        ui::MsgBox(isSave ? QStringLiteral("This Company is setup with an SSN and Form 1095-B and 1095-C cannot be filed "
                                           "with an SSN; a company EIN is required.")
                          : QStringLiteral("This Payer is setup with an SSN and Form W-2 cannot be filed with an SSN; a "
                                           "company EIN is required to file Form W-2."),
                   ui::vbOKOnly + ui::vbInformation, QStringLiteral("Reminder"));
    const bool foreign = ShownAddressKind() != app::AddressKind::US;
    const QString nameLine = txtCoName->Text() + QStringLiteral(" ") + txtName2->Text();
    // A save that changes nothing of the company leaves its row as it is. Its forms that have not
    // gone out take the company as its row holds it all the same; a printed or e-filed form takes
    // only what the save changed of the row, read before and after the write.
    const bool unchanged = CompanyKeepsStored();

    if (!isSave || bCompanyChanged == -1) {
        // The company row and its copies in the tax forms change together or not at all.
        db::Transaction work(gDatabase().GetDBHandle());
        app::RowValues before;
        if (!CompanyRow(before) || (!unchanged && !SaveCompData()) || !UpdateCompanyInForms(before))
            return;
        if (!work.Commit()) {
            ui::MsgBox(QStringLiteral("The company could not be saved; nothing was changed.\r\n") + work.Error(),
                       ui::vbOKOnly + ui::vbCritical, kTitle);
            return;
        }
        pnlStatus->SetCaption(QStringLiteral("Company updated."));
        if (foreign && !isSave)
            ForeignNotice();
        Timer1->SetEnabled(true);
        if (isSave) {
            TellOpenersAndClose(nameLine, true);
        } else {
            ResetForNextCompany(true);
            RefreshManager();
        }
        return;
    }

    // Nothing changed in the company row: its forms that have not gone out still take it, taken
    // before Cancel closes the screen.
    if (foreign)
        ForeignNotice();
    app::RowValues stored;
    if (!CompanyRow(stored) || !UpdateCompanyInForms(stored))
        return;
    pnlStatus->SetCaption(QStringLiteral("Company updated."));
    cmdClose->SetValue(true);
    TellOpenersAndClose(nameLine, true);
}

bool frmCompany::NewCompanyChecks(bool isSave)
{
    EnterTexts(this);
    ReadTerritoryAddress();
    LayOutValues();
    const app::AddressKind kind = ShownAddressKind();
    const bool us = kind == app::AddressKind::US;
    const bool canada = kind == app::AddressKind::Canada;
    const bool hongKong = ShownCountry().code == QLatin1String("HK");
    const QString state = cboState->Text();
    const QString zip = txtZip->Text();
    if (txtCoName->Text().isEmpty())
        return Refuse(QStringLiteral("Please enter a name for the company."), txtCoName), false;
    if (txtAddress1->Text().isEmpty())
        return Refuse(kFullAddress, txtAddress1), false;
    if (!ReadCompanyStreetLine(txtAddress1) || !ReadCompanyStreetLine(txtAddress2))
        return false;
    if (txtCity->Text().isEmpty() || IsCity(txtCity->Text()))
        return Refuse(isSave ? QStringLiteral("Please enter a city for the company.") : kFullAddress, txtCity), false;
    if (us && !IsValueOf(ValueKind::State, state))
        return Refuse(QStringLiteral("Please select a valid State."), cboState), false;
    // A territory's address has the territory as its state.
    if (const QString why = ShownCountry().StateRefusal(state); !why.isEmpty())
        return Refuse(why, cboState), false;
    if (us && !IsValueOf(ValueKind::Zip, zip))
        return Refuse(isSave ? QStringLiteral("Please enter valid zip code for the company.") : kFullAddress, txtZip), false;
    if (canada && cboProvince->Text().isEmpty())
        return Refuse(QStringLiteral("Please select a valid Province."), cboProvince, false), false;
    if (canada && txtPostal->Text().isEmpty())
        return Refuse(isSave ? QStringLiteral("Please enter a valid postal code for the company.") : kFullAddress, txtPostal), false;
    if (!us && !canada && !hongKong && txtPostal->Text().isEmpty())
        return Refuse(kFullAddress, txtPostal), false;
    return true;
}

void frmCompany::SaveNewCompany(bool isSave)
{
    if (!NewCompanyChecks(isSave))
        return;
    StateInCapitals();
    if (txtOfficeCode->Text().isEmpty())
        txtOfficeCode->SetText(NextOfficeCode());
    if (EnteredText(txtTIN->Text()).isEmpty()) {
        Timer1->SetEnabled(true);
        return;
    }
    // The TIN by the rule its box is left with.
    if (!ReadTin())
        return;
    if (optEIN->Value())
        chkSelComp->SetValue(ui::vbUnchecked);
    if (optSSN->Value()) {
        cboType->SetText(QString());
        cboKind->SetText(QString());
    }
    if (txtContactName->Text().isEmpty())
        return Refuse(QStringLiteral("Please enter Contact name for the company."), txtContactName);
    // A telephone number given is held to the rule of a stored company's.
    if (!ReadValue(ValueKind::Phone, txtPhone->Text()).taken) {
        app::Refuse(QStringLiteral("Please complete company's telephone number."), ui::vbCritical, kTitle, txtPhone);
        return;
    }
    if (optSSN->Value())
        ui::MsgBox(isSave ? QStringLiteral("This Company is setup with an SSN and Form 1095-B and 1095-C cannot be filed "
                                           "with an SSN; a company EIN is required.")
                          : QStringLiteral("This Payer is setup with an SSN and Form W-2 cannot be filed with an SSN; a "
                                           "company EIN is required to file Form W-2."),
                   ui::vbOKOnly + ui::vbInformation, QStringLiteral("Reminder"));
    if (!AddNewCompany())
        return;
    const QString nameLine = txtCoName->Text() + QStringLiteral(" ") + txtName2->Text();
    if (frmMasterPayers* m = Manager(); m && !isSave)
        m->lblNewCompany->SetCaption(ListLead() + nameLine);
    pnlStatus->SetCaption(QStringLiteral("New Company added."));
    Timer1->SetEnabled(true);
    if (ShownAddressKind() != app::AddressKind::US)
        ForeignNotice();
    SetMousePointer(ui::vbArrowHourglass);
    MsgPause(2000);
    SetMousePointer(ui::vbDefault);
    const QString companyText = txtOfficeCode->Text() + QStringLiteral(" ") + nameLine;
    SetMainStatus(companyText);
    app::SetPayerPanel(companyText);
    if (ui::Panel* payer = PayerPanel())
        gSelectedCompany = payer->Caption();
    if (isSave) {
        TellOpenersAndClose(nameLine, true);
    } else {
        ResetForNextCompany(false);
        RefreshManager();
    }
}

void frmCompany::ForeignNotice()
{
    ui::MsgBox(QStringLiteral("You cannot e-file forms through the software for foreign companies."),
               ui::vbOKOnly + ui::vbInformation, QStringLiteral("Foreign Payer"));
}

void frmCompany::ResetForNextCompany(bool storedPath)
{
    ui::DoEvents();
    if (storedPath) {
        chkChgMade->SetValue(0);
        chkNewRec->SetValue(1);
    }
    cboState->SetListIndex(-1);
    ResetCompanyScreen();
    // The blank company is a United States one: every address box back in its own row.
    cboState->SetEnabled(true);
    cboState->SetTabStop(true);
    cboProvince->SetText(QString());
    cboProvince->SetEnabled(false);
    LayOutAddressRows(app::AddressKind::US);
    Label8->SetCaption(QStringLiteral("City, State, Zip code:"));
    pnlStatus->SetCaption(QString());
    SetMainStatus(QString());
    cmdNew->SetEnabled(false);
    cmdSave->SetEnabled(false);
    cmdDelete->SetEnabled(false);
    txtTIN->TrySetFocus();
    ui::DoEvents();
    lblCo->SetCaption(NextCompanyId());
}

void frmCompany::RefreshManager()
{
    if (frmMasterPayers* m = Manager())
        m->cmdPayerList->SetValue(true);
}

QString frmCompany::ListLead() const
{
    // The manager's list leads each entry with the office code, which tells branches apart: the
    // company just saved is found again by its code and name.
    return txtOfficeCode->Text() + QStringLiteral("   ");
}

void frmCompany::TellOpenersAndClose(const QString& nameLine, bool modeTicked)
{
    if (modeTicked)
        ui::DoEvents();
    if (frmMasterPayers* m = Manager()) {
        m->lblPayerID->SetCaption(QString());
        m->lblNewCompany->SetCaption(ListLead() + nameLine);
        m->cmdPayerList->SetValue(true);
    }
    if (gOutsideDataList == 0) {
        ui::MsgBox(QStringLiteral("Your changes have been saved and all company information will now be updated in the "
                                  "tax form."),
                   ui::vbOKOnly + ui::vbInformation, kTitle);
        if (!IsUnloaded())
            Hide();
        app::Announce(app::Change::CompanySavedFromForms);
    }
    if (!IsUnloaded())
        Unload();
}

// ---- the main window's entry ---------------------------------------------------------------------

void OpenCompanyScreen()
{
    gOutsideMasterPayers = -1;
    gOutsideDataList = 0;
    frmCompany* f = frmCompanyForm();
    f->chkChgMade->SetValue(1);
    f->chkNewRec->SetValue(0);
    f->SetCaption(QStringLiteral("Edit Company"));
    f->Show(ui::vbModal);
    if (frmCompany* still = ui::Forms::Find<frmCompany>())
        still->Unload();
}

db::Value frmCompany::ColumnToStore(const QString& column, const ui::Control* box, const QString& text,
                                    std::optional<ValueKind> kind) const
{
    return stored_.ToStore(column, typed_.Typed(box), text, kind);
}
