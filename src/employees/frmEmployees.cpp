#include "employees/frmEmployees.h"
#include "app/FormJudge.h"
#include "app/ValueBoxes.h"
#include "app/WentOut.h"
#include "app/RequiredFields.h"
#include "employees/EmployeeRules.h"
#include "app/RunState.h"
#include "companies/frmCompany.h"
#include "companies/frmMasterPayers.h"
#include "data/Services.h"
#include "data/TextRoutines.h"
#include "data/TinRoutines.h"
#include "data/ValueRules.h"
#include "employees/frmDataList.h"
#include "employees/modDataList.h"
#include "employees/modEmployee.h"
#include "employees/OpenScreen.h"
#include "app/Lists.h"
#include "app/MainWindowParts.h"
#include "app/RunState.h"
#include "app/Screens.h"
#include <algorithm>
#include <QComboBox>
#include <QRegularExpression>

namespace {

const QString kTitle = QStringLiteral("Employee Data");
const QString kUnitedStates = QStringLiteral("UNITED STATES");
const QString kCanada = QStringLiteral("CANADA");
const QString kAppliedFor = QStringLiteral("APPLIED FOR");
// What the TIN and ZIP code boxes take typed or pasted: more than the longest value, so that a
// value with a digit too many reaches its reader whole.
constexpr int kTinBoxRoom = 20;
constexpr int kZipBoxRoom = 15;
const QString kUnitedStatesEntry = QStringLiteral("UNITED STATES    --  US     ");
const QString kDuplicate = QStringLiteral("The TIN and the Name are currently in use.  Please try another.");
const QString kSelectCompany = QStringLiteral("Select Company");

// The state as the entry step and the state reader read it: a pasted "ma", "MA" with a line break
// or a no-break space is shown MA. One the reader refuses stays as it is, for the checks to name.
void LayOutState(ui::ComboBox* state)
{
    app::EnterText(state);
    const ValueReading r = ReadValue(ValueKind::State, state->Text());
    if (r.taken && !r.none && r.stored != state->Text())
        state->SetText(r.stored);
}

// The entry step on the boxes of text the user types or pastes that have no reader of their own
// but the name rule (the names, the city), and on the state, as every route reads a text: what
// the boxes show once the save has read them is what is stored.
void EnterNamesCityAndState(frmEmployees* f)
{
    for (ui::TextBox* box : {f->txtFName, f->txtMI, f->txtLName, f->txtName2, f->txtCity})
        app::EnterText(box);
    LayOutState(f->cboState);
}

// Rows of the dialog and the places out of view, in twips.
constexpr int kClientWidth = 6675;
constexpr int kClientHeight = 3930;
constexpr int kBoxLeft = 2520;
constexpr int kLabelWidth = 2400;
constexpr int kRowTin = 360;
constexpr int kRowFirst = 720;
constexpr int kRowLast = 1080;
constexpr int kRowStreet = 1440;
constexpr int kRowApt = 1800;
constexpr int kRowCountry = 2340;
constexpr int kRowLocale = 2360;
constexpr int kRowCity = 2760;
constexpr int kRowPhone = 3120;
constexpr int kRegionLeft = 4920;
constexpr int kPostLeft = 5540;
constexpr int kOutOfViewZip = 5280;
constexpr int kOutOfViewRegion = 5760;
constexpr int kBoxHeight = 285;

const QColor kGrey(0xE0, 0xE0, 0xE0);
const QColor kRed(255, 0, 0);

QColor WindowColour() { return QColor(Qt::white); }
QColor WindowTextColour() { return QColor(Qt::black); }

void SelectAll(ui::TextBox* box)
{
    box->SetSelStart(0);
    box->SetSelLength(box->Text().size());
}

void Choose(ui::OptionButton* option, const std::function<void()>& handler)
{
    // Choosing an option runs its Click even when it was chosen already.
    if (option->Value())
        handler();
    else
        option->SetValue(true);
}

bool IsLetter(int k) { return (k >= 'A' && k <= 'Z') || (k >= 'a' && k <= 'z'); }
int Upper(int k) { return QChar(k).toUpper().unicode(); }

// Whether a TIN's layout keeps every character of the text: ASCII digits and dashes alone. Any
// other text (full-width digits as stored, letters) is shown as it is, never laid out into less.
bool LaidOutWhole(const QString& tin)
{
    return std::all_of(tin.begin(), tin.end(), [](QChar c) { return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-'); });
}


frmMasterPayers* Manager() { return ui::Forms::Find<frmMasterPayers>(); }
frmDataList* DataList() { return ui::Forms::Find<frmDataList>(); }

// The data list's open form code when the screen was opened from it, else the empty text.
QString DataListForm()
{
    if (gOutsideDataList != 0)
        return QString();
    frmDataList* list = DataList();
    return list ? list->lblForm->Caption() : QString();
}

} // namespace

frmEmployees* frmEmployeesForm() { return ui::Forms::Get<frmEmployees>(); }

frmEmployees::frmEmployees() : ui::Form(QStringLiteral("frmEmployees"))
{
    SetCaption(QStringLiteral("Employee Information"));
    SetBorderStyle(ui::vbFixedDialog);
    SetClientSize(kClientWidth, kClientHeight);

    auto label = [this](const char* name, const QString& caption, int left, int top, int width, bool bold) {
        auto* l = new ui::Label(this, QString::fromLatin1(name), caption);
        l->Move(left, top, width, 240);
        l->SetAlignment(ui::vbRightJustify);
        l->SetFontBold(bold);
        return l;
    };
    auto box = [this](const char* name, int left, int top, int width, int maxLength) {
        auto* t = new ui::TextBox(this, QString::fromLatin1(name));
        t->Move(left, top, width, kBoxHeight);
        t->SetMaxLength(maxLength);
        return t;
    };

    lblBold = new ui::Label(this, QStringLiteral("lblBold"), QStringLiteral("BOLD fields are REQUIRED fields"));
    lblBold->Move(60, 60, 3480, 240);
    lblBold->SetFontBold(true);
    pnlCount = new ui::Panel(this, QStringLiteral("pnlCount"));
    pnlCount->Move(3600, 30, 2940, 270);
    pnlCount->SetBevelOuter(2);

    // The visible rows, created in tab order.
    lblTIN = label("lblTIN", QStringLiteral("Employee TIN:"), 60, kRowTin + 30, kLabelWidth, true);
    // Room beyond the eleven characters of an SSN, so that a pasted TIN with digits too many is
    // refused whole when the box is left rather than cut to one that was never given.
    txtSSN = box("txtSSN", kBoxLeft, kRowTin, 1440, kTinBoxRoom);
    optSSN = new ui::OptionButton(this, QStringLiteral("optSSN"), QStringLiteral("SSN"));
    optSSN->Move(4080, kRowTin + 15, 735, 255);
    optEIN = new ui::OptionButton(this, QStringLiteral("optEIN"), QStringLiteral("EIN"));
    optEIN->Move(4860, kRowTin + 15, 735, 255);
    optEIN->SetVisible(false);
    optEIN->SetTabStop(false);

    lblFName = label("lblFName", QStringLiteral("First Name:"), 60, kRowFirst + 30, kLabelWidth, true);
    txtFName = box("txtFName", kBoxLeft, kRowFirst, 2280, 40);
    lblMI = label("lblMI", QStringLiteral("M.I. "), 4860, kRowFirst + 30, 540, false);
    txtMI = box("txtMI", 5460, kRowFirst, 420, 1);
    lblLName = label("lblLName", QStringLiteral("Last Name:"), 60, kRowLast + 30, kLabelWidth, true);
    txtLName = box("txtLName", kBoxLeft, kRowLast, 2280, 40);
    lblSuffix = label("lblSuffix", QStringLiteral("Suff. "), 4860, kRowLast + 30, 540, false);
    txtSuffix = box("txtSuffix", 5460, kRowLast, 600, 3);
    lblAddress1 = label("lblAddress1", QStringLiteral("Street Address:"), 60, kRowStreet + 30, kLabelWidth, true);
    // The street lines take what is typed or pasted whole; a line longer than the e-file sends is
    // refused with a word when left and at the save, never cut short unseen.
    txtAddress1 = box("txtAddress1", kBoxLeft, kRowStreet, 3960, 64);
    lblAddress2 = label("lblAddress2", QStringLiteral("Apt. or Suite:"), 60, kRowApt + 30, kLabelWidth, false);
    txtAddress2 = box("txtAddress2", kBoxLeft, kRowApt, 3960, 50);
    txtAddress1->SetPastesWhole(true);
    txtAddress2->SetPastesWhole(true);

    lblCountry = label("lblCountry", QStringLiteral("Country, Province or Locale: "), 60, kRowCountry - 150, kLabelWidth, false);
    lblCountry->SetWordWrap(true);
    lblCountry->SetHeight(450);
    cboCountry = new ui::ComboBox(this, QStringLiteral("cboCountry"));
    cboCountry->Move(kBoxLeft, kRowCountry, 2340, 315);
    cboProvince = new ui::ComboBox(this, QStringLiteral("cboProvince"));
    cboProvince->Move(kRegionLeft, kRowCountry, 1560, 315);
    txtLocale = box("txtLocale", kRegionLeft, kOutOfViewRegion, 1560, 23);

    lblCity = label("lblCity", QStringLiteral("City, "), 0, kRowCity + 30, 630, true);
    lblZip = label("lblZip", QStringLiteral("State, Zip code:"), 630, kRowCity + 30, kBoxLeft - 690, true);
    lblZip->SetAlignment(ui::vbLeftJustify);
    txtCity = box("txtCity", kBoxLeft, kRowCity, 2040, 29);
    cboState = new ui::ComboBox(this, QStringLiteral("cboState"));
    cboState->Move(4620, kRowCity - 15, 855, 315);
    txtZip = box("txtZip", kPostLeft, kRowCity, 1020, kZipBoxRoom);
    txtPostal = box("txtPostal", kPostLeft, kOutOfViewZip, 1020, 15);
    txtPostal->SetTabStop(false);

    lblPhone = label("lblPhone", QStringLiteral("Phone number:"), 60, kRowPhone + 30, kLabelWidth, false);
    txtPhone = box("txtPhone", kBoxLeft, kRowPhone, 1800, 0);

    pnlEmp = new ui::Panel(this, QStringLiteral("pnlEmp"));
    pnlEmp->Move(0, 3480, kClientWidth, kClientHeight - 3480);
    auto button = [this](const char* name, const QString& caption, const QString& tip, int left, int width) {
        auto* b = new ui::CommandButton(pnlEmp, QString::fromLatin1(name), caption);
        b->Move(left, 60, width, 330);
        b->SetToolTipText(tip);
        return b;
    };
    cmdSave = button("cmdSave", QStringLiteral("Save"), QStringLiteral("Save recipient information"), 5520, 1035);
    cmdNew = button("cmdNew", QStringLiteral("Save && Add Another"), QStringLiteral("Create new recipient"), 3480, 1935);
    cmdClose = button("cmdClose", QStringLiteral("Cancel"), QStringLiteral("Close Recipient form"), 2370, 1005);
    cmdClose->SetCancel(true); // Esc
    cmdDelete = button("cmdDelete", QStringLiteral("Delete"), QStringLiteral("Delete Recipient"), 1260, 1005);
    cmdHelp = button("cmdHelp", QStringLiteral("Help"), QStringLiteral("Display Help for Recipient"), 150, 1005);
    // Tab crosses the buttons in reading order, left to right, as on the company screen.
    {
        int tab = cmdSave->TabIndex();
        for (ui::CommandButton* b : {cmdHelp, cmdDelete, cmdClose, cmdNew, cmdSave})
            b->SetTabIndex(tab++);
    }

    Timer1 = new ui::Timer(this, QStringLiteral("Timer1"), 300);
    Timer1->SetEnabled(false);

    // Hidden holders below the client area.
    auto holder = [&](const char* name, int left, int top) {
        ui::TextBox* t = box(name, left, top, 1200, 0);
        t->SetTabStop(false);
        return t;
    };
    txtCompanyID = holder("txtCompanyID", 120, 4320);
    txtComp_ID = holder("txtComp_ID", 1440, 4320);
    txtPersID = holder("txtPersID", 2760, 4320);
    txtNewPersID = holder("txtNewPersID", 4080, 4320);
    txtOldSSN = holder("txtOldSSN", 5400, 4320);
    txtNameList = holder("txtNameList", 120, 4680);
    txtForeignProvince = holder("txtForeignProvince", 1440, 4680);
    txtForeignPostal = holder("txtForeignPostal", 2760, 4680);
    txtCountryCode = holder("txtCountryCode", 4080, 4680);
    txtCountryName = holder("txtCountryName", 5400, 4680);
    txtName2 = holder("txtName2", kBoxLeft, 5610);
    txtName2->SetMaxLength(40);
    chkChgMade = new ui::CheckBox(this, QStringLiteral("chkChgMade"), QStringLiteral("Changes Made?"));
    chkChgMade->Move(120, 5040, 1500, 255);
    chkChgMade->SetTabStop(false);
    chkNewRec = new ui::CheckBox(this, QStringLiteral("chkNewRec"), QStringLiteral("New Record?"));
    chkNewRec->Move(1680, 5040, 1500, 255);
    chkNewRec->SetTabStop(false);
    lblTaxForm = label("lblTaxForm", QStringLiteral("Tax Form:"), 60, 6240, 1920, false);
    cboTaxForm = new ui::ComboBox(this, QStringLiteral("cboTaxForm"));
    cboTaxForm->Move(kBoxLeft, 6240, 1800, 315);
    cboTaxForm->SetTabStop(false);
    lblControlID = label("lblControlID", QStringLiteral("Account number:"), 60, 6600, 1920, false);
    cboControlID = new ui::ComboBox(this, QStringLiteral("cboControlID"));
    cboControlID->Move(kBoxLeft, 6600, 2400, 315);
    cboControlID->SetTabStop(false);
    fraSortPayee = new ui::Frame(this, QStringLiteral("fraSortPayee"), QStringLiteral("Sort By"));
    fraSortPayee->Move(4560, 6240, 1980, 1020);
    optLastName = new ui::OptionButton(fraSortPayee, QStringLiteral("optLastName"), QStringLiteral("Last Name"));
    optLastName->Move(120, 240, 1500, 255);
    optLastName->SetEnabled(false);
    optName2 = new ui::OptionButton(fraSortPayee, QStringLiteral("optName2"), QStringLiteral("Name 2"));
    optName2->Move(120, 480, 1500, 255);
    optName2->SetEnabled(false);
    optControlID = new ui::OptionButton(fraSortPayee, QStringLiteral("optControlID"), QStringLiteral("ID No."));
    optControlID->Move(120, 720, 1500, 255);
    optControlID->SetVisible(false);
    cmdBlankScreen = new ui::CommandButton(this, QStringLiteral("cmdBlankScreen"), QStringLiteral("Blank"));
    cmdBlankScreen->Move(120, 7320, 1200, 330);
    cmdBlankScreen->SetTabStop(false);

    // Form events.
    OnLoad = [this] { Form_Load(); };
    OnActivate = [this] { Form_Activate(); };
    OnQueryUnload = [this](int& cancel, int mode) { Form_QueryUnload(cancel, mode); };
    OnUnload = [this](int& cancel) { Form_Unload(cancel); };

    // Buttons and options.
    optSSN->OnClick = [this] { optSSN_Click(); };
    optEIN->OnClick = [this] { optEIN_Click(); };
    for (ui::OptionButton* o : {optLastName, optName2, optControlID})
        o->OnClick = [this] { SortBy_Click(); };
    cmdClose->OnClick = [this] { cmdClose_Click(); };
    cmdHelp->OnClick = [this] { cmdHelp_Click(); };
    cmdBlankScreen->OnClick = [this] { cmdBlankScreen_Click(); };
    // What a save does to the boxes (laid out, read) is none of the user's typing; a save that
    // stops on a value the user never touched leaves nothing unsaved.
    cmdSave->OnClick = [this] {
        saving_.Run(
            [this] {
                const app::TypedBoxes::Shaping shaping(typed_);
                cmdSave_Click();
            },
            bChange);
    };
    cmdNew->OnClick = [this] {
        saving_.Run(
            [this] {
                const app::TypedBoxes::Shaping shaping(typed_);
                cmdNew_Click();
            },
            bChange);
    };
    cmdDelete->OnClick = [this] { cmdDelete_Click(); };
    Timer1->OnTimer = [this] { Timer1_Timer(); };
    address_ = {cboState, cboProvince, txtLocale, txtZip, txtPostal, kRowCountry, kRowLocale, kRowCity, kOutOfViewRegion, kOutOfViewZip};
    // What the blink shows missing, first one first.
    for (ui::TextBox* t : {txtFName, txtLName, txtSSN})
        required_.fields.emplace_back(t, [t] { return t->Text().isEmpty(); });

    // The change rule.
    for (ui::TextBox* t : {txtFName, txtMI, txtLName, txtSuffix, txtName2, txtAddress1, txtCity, txtZip, txtPhone})
        t->OnChange = [this] { MarkChanged(); };
    for (ui::ComboBox* c : {cboCountry, cboProvince, cboState})
        c->OnChange = [this] { MarkChanged(); };
    txtAddress2->OnChange = [this] {
        const QString t = txtAddress2->Text();
        if (!t.isEmpty() && t != QLatin1String("Address 2"))
            MarkChanged();
    };
    txtSSN->OnChange = [this] { bChange = txtSSN->Text().isEmpty() ? 0 : -1; };

    // Entering a box.
    for (ui::TextBox* t : {txtFName, txtLName, txtMI, txtSuffix, txtName2, txtAddress1, txtPostal, txtLocale, txtPhone})
        t->OnGotFocus = [t] { SelectAll(t); };
    txtCity->OnGotFocus = [this] {
        if (txtCity->Text().toUpper() == QLatin1String("CITY"))
            Reshape(txtCity, QString());
        SelectAll(txtCity);
    };
    txtZip->OnGotFocus = [this] {
        if (txtZip->Text() == QLatin1String("ZIP"))
            Reshape(txtZip, QString());
        SelectAll(txtZip);
    };
    txtAddress2->OnGotFocus = [this] {
        if (txtAddress2->Text().isEmpty())
            Reshape(txtAddress2, QStringLiteral("Address 2"));
        SelectAll(txtAddress2);
    };
    txtSSN->OnGotFocus = [this] {
        if (txtSSN->Text().contains(QLatin1Char('-')) && LaidOutWhole(txtSSN->Text()))
            Reshape(txtSSN, StripDashes(txtSSN->Text()));
        SelectAll(txtSSN);
    };
    cboState->OnGotFocus = [this] {
        const QString t = cboState->Text().trimmed();
        if (t != cboState->Text())
            cboState->SetText(t);
        cboState->SetSelStart(0);
        cboState->SetSelLength(t.size());
    };

    // Keys.
    for (ui::TextBox* t : {txtFName, txtLName}) {
        t->OnKeyPress = [this, t](int& k) {
            if (!IsNameKey(k) && (gOutsideMasterPayers == 0 || gOutsideDataList == 0))
                k = 0;
            StopBlink();
            t->SetBackColor(WindowColour());
        };
        t->OnLostFocus = [this, t] {
            t->SetBackColor(WindowColour());
            app::EnterText(t);
            if (ReadNameBox(t))
                LayOutValues();
        };
    }
    for (ui::TextBox* t : {txtMI, txtName2})
        app::EnterTextWhenLeft(t);
    txtMI->OnKeyPress = [](int& k) {
        if (k == ui::kCharBack)
            return;
        k = IsLetter(k) ? Upper(k) : 0;
    };
    // A suffix is kept as written ("Jr", "III"), as the imports keep it; its period goes on leaving.
    txtSuffix->OnKeyPress = [](int& k) {
        if (k == ui::kCharBack)
            return;
        if (!IsLetter(k) && !(k >= '0' && k <= '9') && k != '.')
            k = 0;
    };
    // The TIN's digits are laid out as typed, its dashes taken ("234-56-7890" keeps every digit);
    // the letters of "APPLIED FOR", which stands in for a missing SSN, are taken as capitals.
    txtSSN->SetPastesWhole(true);
    txtSSN->OnKeyPress = [this](int& k) {
        StopBlink();
        txtSSN->SetBackColor(WindowColour());
        if (k > 0 && k <= 0xFFFF && (QChar(k).isLetter() || k == ' ')) {
            const QString text = txtSSN->Text();
            const int start = std::clamp(txtSSN->SelStart(), 0, int(text.size()));
            const int end = std::clamp(start + txtSSN->SelLength(), start, int(text.size()));
            const QChar upper = QChar(k).toUpper();
            const QString after = text.left(start) + upper + text.mid(end);
            k = kAppliedFor.startsWith(after) ? upper.unicode() : 0;
            return;
        }
        app::TypeFormattedKey(txtSSN, k, optEIN->Value() ? ValueKind::Ein : ValueKind::Ssn);
    };
    txtCity->OnKeyPress = [this](int&) {
        StopBlink();
        EnableNewAndSave();
    };
    txtPostal->OnKeyPress = [this](int& k) {
        k = Upper(k);
        StopBlink();
        EnableNewAndSave();
    };
    txtPhone->OnKeyPress = [this](int& k) { app::TypePhoneKey(txtPhone, k); };
    txtZip->OnKeyPress = [this](int& k) {
        if (!app::IsEditingKey(k))
            SplicedKey(txtZip, k, false);
        StopBlink();
        EnableNewAndSave();
    };
    cboState->OnKeyPress = [this](int& k) { cboState_KeyPress(k); };
    cboProvince->OnKeyPress = [](int& k) { k = 0; };
    cboControlID->OnKeyPress = [this](int& k) {
        if (k != ui::kCharBack && k != ui::kCharTab && cboControlID->Text().size() == 20)
            k = 0;
    };

    // Leaving a box.
    txtCity->OnLostFocus = [this] {
        EnableNewAndSave();
        app::EnterText(txtCity);
        if (txtCity->Text().isEmpty())
            Reshape(txtCity, QStringLiteral("City"));
    };
    txtZip->OnLostFocus = [this] {
        if (txtZip->Text().trimmed().isEmpty())
            Reshape(txtZip, QStringLiteral("ZIP"));
        if (txtZip->Text().endsWith(QLatin1Char('-')))
            Reshape(txtZip, txtZip->Text().chopped(1));
        LayOutValues();
    };
    txtPhone->OnLostFocus = [this] { ReadPhoneBox(); };
    txtSuffix->OnLostFocus = [this] { LayOutValues(); };
    txtAddress2->OnLostFocus = [this] {
        if (txtAddress2->Text() == QLatin1String("Address 2"))
            Reshape(txtAddress2, QString());
        ReadStreetLine(txtAddress2);
    };
    txtAddress1->OnLostFocus = [this] { ReadStreetLine(txtAddress1); };
    txtSSN->OnLostFocus = [this] { txtSSN_LostFocus(); };
    cboState->OnLostFocus = [this] { cboState_LostFocus(); };
    cboState->OnClick = [this] { cboState_Click(); };
    cboCountry->OnClick = [this] { cboCountry_Click(); };
    cboCountry->OnLostFocus = [this] { ReadCountryBox(false); };
    for (ui::ComboBox* c : {cboCountry, cboProvince, cboState, cboControlID, cboTaxForm})
        c->OnDropDown = [c] { app::WidenDropDown(c); };

    // A key or a paste into a box the look-up may have filled makes its text the user's own, even
    // where it is the text the look-up gave (the same state typed again).
    for (ui::Control* c : std::initializer_list<ui::Control*>{txtFName, txtLName, txtMI, txtSuffix, txtName2, txtAddress1,
                                                               txtAddress2, txtCity, cboState, txtZip, cboCountry, cboProvince,
                                                               txtLocale, txtPostal}) {
        const auto touch = [this, c] {
            if (std::find(touched_.begin(), touched_.end(), c) == touched_.end())
                touched_.push_back(c);
        };
        c->OnKeyPress = [key = c->OnKeyPress, touch](int& k) {
            touch();
            if (key)
                key(k);
        };
        c->OnChange = [change = c->OnChange, touch, c] {
            if (c->HasFocus())
                touch();
            if (change)
                change();
        };
    }
    typed_.Watch({txtSSN, txtFName, txtLName, txtMI, txtSuffix, txtName2, txtAddress1, txtAddress2, txtCity, cboState, txtZip,
                  txtPhone, cboCountry, cboProvince, txtLocale, txtPostal, cboControlID});
}

frmEmployees::~frmEmployees() = default;

// ---------------------------------------------------------------------------------------------
// Load, activation, close

void frmEmployees::Form_Load()
{
    const app::TypedBoxes::Shaping shaping(typed_);
    // Each wait lets other work run, which may unload this screen (its window closed, the screen
    // that opened it gone): the load stops there, and touches nothing its unloading took away.
    auto waitGoesOn = [this] {
        ui::DoEvents();
        return !IsUnloaded();
    };
    if (ui::MdiForm* main = ui::Forms::Main()) {
        const int top = std::max(0, (main->ScaleHeight() + 2000 - ScaleHeight()) / 2);
        const int left = std::max(0, (main->ScaleWidth() + 2000 - ScaleWidth()) / 2);
        Move(left, top);
    }
    SetBackColor(kGrey);
    for (ui::Control* c : Controls())
        if (dynamic_cast<ui::Label*>(c) || dynamic_cast<ui::CheckBox*>(c) || dynamic_cast<ui::Frame*>(c)
            || dynamic_cast<ui::OptionButton*>(c))
            c->SetBackColor(kGrey);

    app::FillDistinctList(QStringLiteral("States"), QStringLiteral("State"), cboState);
    app::FillDistinctList(QStringLiteral("Province"), QStringLiteral("ProvinceName"), cboProvince);
    app::FillCountryList(cboCountry);
    if (!waitGoesOn())
        return;
    if (cboProvince->ListCount() > 0)
        cboProvince->RemoveItem(0);

    DisableEmployeeFields();
    Choose(optSSN, [this] { optSSN_Click(); });
    if (!waitGoesOn())
        return;
    LoadCompanyTin();
    SetComp();
    if (!waitGoesOn())
        return;
    ClearEmployeeFields();
    EnableEmployeeFields();
    LoadEmployeeRecord();
    ClearTaxFormList();
    if (!waitGoesOn())
        return;
    SetAddressPlaceholders();
    if (!waitGoesOn())
        return;
    SetEmployeeDisplay();
    if (!waitGoesOn())
        return;
    bChange = 0;
    ZOrder(0);
}

void frmEmployees::Form_Activate()
{
    const app::TypedBoxes::Shaping shaping(typed_);
    if (gOutsideDataList == 0 && chkChgMade->Value() == 1) {
        LoadEmployeeRecord();
        SetEmployeeDisplay();
        // Read the layout before pending events run: the cursor arriving in the TIN box takes
        // its dashes away.
        const bool ssnLayout = txtSSN->Text().mid(3, 1) == QLatin1String("-");
        ui::DoEvents();
        if (IsUnloaded())
            return; // unloaded while it waited: nothing of it is set up any more
        if (ssnLayout)
            Choose(optSSN, [this] { optSSN_Click(); });
        else
            Choose(optEIN, [this] { optEIN_Click(); });
        cmdDelete->SetEnabled(false);
        cmdNew->SetEnabled(false);
        bChange = 0;
    }
    if (cboCountry->Text() == kUnitedStates) {
        cboProvince->SetEnabled(false);
        txtCountryName->SetText(kUnitedStates);
    }
}

void frmEmployees::LoadCompanyTin()
{
    if (gOutsideMasterPayers == 0) {
        if (frmMasterPayers* m = Manager())
            txtCompanyID->SetText(m->lblPayerID->Caption());
    } else if (gOutsideDataList == 0) {
        if (frmDataList* list = DataList())
            txtCompanyID->SetText(list->txtCompID->Text());
    }
    bool ok = false;
    const long long company = EmployeeIdFromText(txtCompanyID->Text(), &ok);
    if (!ok)
        return;
    RecordsetPtr snap;
    if (!gDatabase().OpenSnap(snap, QStringLiteral("SELECT COMP_ID, E_SSN FROM COMPANY WHERE CompanyID = ?"), {company}))
        return;
    try {
        if (!snap->Eof()) {
            const QString compId = snap->Fields(0).toString();
            txtComp_ID->SetText(compId.isEmpty() ? snap->Fields(1).toString() : compId);
        }
    } catch (const db::Error&) {
    }
    gDatabase().CloseSnap(snap);
}

void frmEmployees::SetComp()
{
    binder_ = std::make_unique<CForm>();
    const std::pair<const char*, ui::Control*> fields[] = {
        {"COMPANYID", txtCompanyID}, {"COMP_ID", txtComp_ID}, {"PERSID", txtPersID}, {"SSN", txtSSN},
        {"LNAME", txtLName}, {"MNAME", txtMI}, {"FNAME", txtFName}, {"SUFFIX", txtSuffix}, {"NAME2", txtName2},
        {"NAMELIST", txtNameList}, {"ADDRESS1", txtAddress1}, {"ADDRESS2", txtAddress2}, {"CITY", txtCity},
        {"STATE", cboState}, {"ZIP", txtZip}, {"PHONE", txtPhone}, {"PROVINCE", txtForeignProvince},
        {"POSTALCODE", txtPostal}, {"COUNTRYCODE", txtCountryCode}, {"COUNTRYNAME", txtCountryName},
        {"ControlID", cboControlID},
    };
    for (const auto& [name, control] : fields)
        binder_->AddField(QString::fromLatin1(name), ftText, QLatin1String(name) == QLatin1String("PERSID"), dtTextBox,
                          control);
}

void frmEmployees::SetName(QString& strNameIn) { gTransmittalCompany = strNameIn; }

void frmEmployees::ClearEmployeeFields()
{
    lookedUp_.reset();
    loaded_.clear();
    typed_.Forget();
    storedPhone_.clear();
    storedZip_.clear();
    for (ui::TextBox* t : {txtPersID, txtSSN, txtLName, txtFName, txtMI, txtSuffix, txtName2, txtNameList, txtAddress1,
                           txtAddress2})
        t->SetText(QString());
    txtCity->SetText(QStringLiteral("City"));
    cboState->SetText(QStringLiteral("ST"));
    txtZip->SetText(QStringLiteral("ZIP"));
    txtPhone->SetText(QString());
    cboCountry->SetText(kUnitedStatesEntry);
    cboCountry->SetSelStart(0);
    countryRead_ = cboCountry->Text();
    cboProvince->SetText(QString());
    txtLocale->SetText(QString());
    txtPostal->SetText(QString());
    txtCountryCode->SetText(QStringLiteral("US"));
    txtCountryName->SetText(kUnitedStates);
    cboTaxForm->Clear();
    cboControlID->Clear();
    cboTaxForm->SetText(QString());
    cboControlID->SetText(QString());
    ApplyAddressLayout(QStringLiteral("US"));
    SetZipCaption();
    SetEmployeeFieldsEnabled(false);
    bChange = 0;
}

void frmEmployees::SetEmployeeFieldsEnabled(bool enabled)
{
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             txtPersID, txtSSN, txtLName, txtFName, txtMI, txtSuffix, txtName2, txtNameList, txtAddress1, txtAddress2,
             txtCity, cboState, txtZip, txtPhone, cboCountry, cboProvince, txtLocale, txtPostal, txtCountryCode,
             txtCountryName, cboControlID})
        c->SetEnabled(enabled);
}

void frmEmployees::DisableEmployeeFields()
{
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             cboState, cboCountry, txtFName, txtLName, txtMI, txtSuffix, txtName2, txtSSN, txtAddress1, txtAddress2,
             txtCity, txtZip, txtPhone, txtLocale, cboProvince, txtPostal, cboTaxForm, cboControlID})
        c->SetEnabled(false);
}

void frmEmployees::EnableEmployeeFields()
{
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             cboState, cboCountry, txtFName, txtLName, txtMI, txtSuffix, txtName2, txtSSN, txtAddress1, txtAddress2,
             txtCity, txtZip, txtPhone, txtLocale, cboProvince, txtPostal, cboTaxForm, cboControlID})
        c->SetEnabled(true);
}

void frmEmployees::LoadEmployeeRecord()
{
    QString company;
    QString employee;
    bool bySsn = false;
    if (gOutsideMasterPayers == 0) {
        if (frmMasterPayers* m = Manager()) {
            company = m->lblPayerID->Caption();
            employee = m->lblRecipientID->Caption();
        }
    } else if (gOutsideDataList == 0) {
        bySsn = true;
        if (frmDataList* list = DataList()) {
            company = list->txtCompID->Text();
            employee = list->lblSSN->Caption();
            // The form on show names its employee by number: the list forgets the picked SSN once
            // the form is saved, and the form's SSN box may hold an edit not saved yet.
            if (const QString number = TaxFormEmployeeNumber(*list); !number.isEmpty()) {
                employee = number;
                bySsn = false;
            }
        }
    }
    txtCompanyID->SetText(company);

    employeeRs_.reset();
    employeeRsOpen_ = 0;
    bool okCompany = false, okEmployee = true;
    const long long companyId = EmployeeIdFromText(company, &okCompany);
    db::Value key(employee);
    if (!bySsn)
        key = db::Value(EmployeeIdFromText(employee, &okEmployee));
    // Without a company or an employee (an addition) there is no row to show.
    if (okCompany && okEmployee && !employee.isEmpty()) {
        // The list's pick by SSN: the employee of the same SSN by the one rule; an SSN that
        // names nobody ("APPLIED FOR") shows the row of that very text, as the list showed it
        // (the row is only shown: a save goes by its number).
        const BoundSql same = bySsn ? SsnOrText(QStringLiteral("SSN"), employee) : BoundSql{QStringLiteral("PersID = ?"), {key}};
        const QString sql = QStringLiteral("SELECT PersID, SSN, LName, MName, FName, Suffix, Name2, "
                                           "NameList, Address1, Address2, City, State, Zip, "
                                           "Phone, Province, PostalCode, CountryCode, CountryName, ControlID "
                                           " FROM Person WHERE %1CompanyID = ? AND ")
                                .arg(bySsn ? QStringLiteral("+") : QString())
            + same.sql;
        std::vector<db::Value> params{companyId};
        params.insert(params.end(), same.params.begin(), same.params.end());
        if (gDatabase().OpenSnap(employeeRs_, sql, params)) {
            employeeRsOpen_ = -1;
            ShowEmployeeRecord();
        }
    }
    if (txtSSN->Text().mid(2, 1) == QLatin1String("-"))
        Choose(optEIN, [this] { optEIN_Click(); });
    else
        Choose(optSSN, [this] { optSSN_Click(); });
    bChange = 0;
}

QString frmEmployees::TaxFormEmployeeNumber(const frmDataList& list)
{
    // A new form's holder and a payee of the master list are no employees yet: their number is
    // none or a number of the master list.
    if (list.cmdDelete->Caption() == QLatin1String("&Cancel") || list.PayeePicked())
        return QString();
    const QString code = list.lblForm->Caption();
    Screen1095* form = code == QLatin1String("1095B")   ? static_cast<Screen1095*>(OpenScreen1095B())
                       : code == QLatin1String("1095C") ? static_cast<Screen1095*>(OpenScreen1095C())
                                                        : nullptr;
    if (!form || form->txtCompanyID->Text().trimmed() != list.txtCompID->Text().trimmed())
        return QString();
    bool ok = false;
    const long long persId = EmployeeIdFromText(form->txtPersID->Text(), &ok);
    return ok && persId > 0 ? QString::number(persId) : QString();
}

void frmEmployees::ShowEmployeeRecord()
{
    ClearEmployeeFields();
    if (employeeRsOpen_ == -1 && employeeRs_) {
        if (employeeRs_->Eof())
            LoadListedRecipient();
        else
            LoadEmployeeRow();
    }
    SetEmployeeFieldsEnabled(true);
    bChange = 0;
}

void frmEmployees::LoadEmployeeRow()
{
    // The boxes are bound to the columns by the load, and the unloading drops both: a row read
    // before the one or after the other has no boxes to go to.
    if (!binder_ || !employeeRs_)
        return;
    // Names and addresses are stored with double quotes in place of apostrophes.
    const std::pair<const char*, bool> columns[] = {
        {"SSN", false}, {"PERSID", false}, {"LNAME", true}, {"MNAME", false}, {"FNAME", true}, {"SUFFIX", true},
        {"NAME2", true}, {"NAMELIST", true}, {"ADDRESS1", true}, {"ADDRESS2", true}, {"CITY", true},
        {"STATE", false}, {"ZIP", false}, {"PHONE", false}, {"PROVINCE", true}, {"POSTALCODE", false},
        {"COUNTRYCODE", false}, {"COUNTRYNAME", true}, {"ControlID", false},
    };
    try {
        for (const auto& [column, quoted] : columns) {
            const db::Value stored = employeeRs_->Fields(QString::fromLatin1(column)).value();
            loaded_[QString::fromLatin1(column)] = stored;
            QString v = stored.isNull() ? QString() : stored.toString();
            if (quoted)
                v = QuoteToApostrophe(v);
            binder_->PutDataToForm(QString::fromLatin1(column), v);
        }
    } catch (const db::Error&) {
    }
}

void frmEmployees::LoadListedRecipient()
{
    frmDataList* list = DataList();
    if (!list)
        return;
    RecordsetPtr rs;
    // The listed payee of the same SSN by the one rule; one without an SSN is found by its text.
    const BoundSql same = SsnOrText(QStringLiteral("SSN"), list->lblSSN->Caption());
    const QString sql = QStringLiteral("SELECT PERSID, SSN, LastName, Initial, FirstName, Suffix, "
                                       "NameLine2, Address1, Address2, City, State, Zip, ControlID "
                                       " FROM RecipientTemp WHERE ")
        + same.sql;
    if (!gDatabase().OpenSnap(rs, sql, same.params))
        return;
    try {
        if (!rs->Eof()) {
            txtPersID->SetText(QStringLiteral("0"));
            ui::TextBox* boxes[] = {txtSSN, txtLName, txtMI, txtFName, txtSuffix, txtName2, txtAddress1, txtAddress2, txtCity};
            const bool quoted[] = {false, true, false, true, false, true, true, true, true};
            for (int i = 0; i < 9; ++i) {
                const QString v = rs->Fields(i + 1).toString();
                boxes[i]->SetText(quoted[i] ? QuoteToApostrophe(v) : v);
            }
            cboState->SetText(rs->Fields(10).toString());
            txtZip->SetText(rs->Fields(11).toString());
            cboControlID->SetText(rs->Fields(12).toString());
            cboCountry->SetText(kUnitedStates);
        }
    } catch (const db::Error&) {
    }
    gDatabase().CloseSnap(rs);
}

void frmEmployees::optSSN_Click()
{
    const QString t = txtSSN->Text();
    if (t.isEmpty())
        return;
    if (IsAppliedFor(t)) {
        // A TIN applied for keeps the EIN type.
        optEIN->SetValue(true);
        return;
    }
    if (LaidOutWhole(t))
        txtSSN->SetText(FormatSsn(StripDashes(t)));
}

void frmEmployees::optEIN_Click()
{
    const QString t = txtSSN->Text();
    if (!t.isEmpty() && !IsAppliedFor(t) && LaidOutWhole(t))
        txtSSN->SetText(FormatEin(StripDashes(t)));
}

void frmEmployees::SortBy_Click()
{
    SetComp();
    ClearEmployeeFields();
    employeeRsOpen_ = 0;
    EnableEmployeeFields();
}

void frmEmployees::cmdClose_Click()
{
    // Cancel (a click, Esc, or Enter on the button reached by Tab) never throws a typed employee
    // away without asking, as closing the window does not.
    if (ConfirmUnsavedData())
        return;
    Unload();
    SetTutorialTab(0);
}

void frmEmployees::Form_QueryUnload(int& cancel, int unloadMode)
{
    if (unloadMode == ui::vbFormControlMenu) {
        if (ConfirmUnsavedData()) {
            cancel = 1;
            return;
        }
        ui::DoEvents();
    }
    cancel = 0;
}

bool frmEmployees::ConfirmUnsavedData()
{
    if (txtSSN->Text().isEmpty())
        bChange = 0;
    if (bChange == -1)
        return app::AskUnsavedData(kTitle);
    return false;
}

void frmEmployees::Form_Unload(int& /*cancel*/)
{
    Timer1->SetEnabled(false);
    app::SetStatus(QString());
    gTransmittalCompany = kSelectCompany;
    gSelectedCompany = kSelectCompany;
    app::SetPayerPanel(gSelectedCompany);
    if (app::MainWindowParts* main = app::MainWindow(); main && main->txtCompIndex)
        main->txtCompIndex->SetText(QStringLiteral("-1"));
    employeeRs_.reset();
    binder_.reset();
}

void frmEmployees::cmdHelp_Click()
{
    ShowHelpTopic(QStringLiteral("Employee0.htm"));
}

void frmEmployees::ClearTaxFormList() { cboTaxForm->Clear(); }

// ---------------------------------------------------------------------------------------------
// Field rules

// Shaping a box as the cursor enters or leaves it (a placeholder put in or taken out, the TIN's
// dashes) changes nothing of the employee: the change flag stays as the user's typing left it.
void frmEmployees::Reshape(ui::TextBox* box, const QString& text)
{
    const short before = bChange;
    box->SetText(text);
    bChange = before;
}

void frmEmployees::MarkChanged()
{
    if (!txtSSN->Text().isEmpty())
        bChange = -1;
}

void frmEmployees::StopBlink() { Timer1->SetEnabled(false); }

void frmEmployees::EnableNewAndSave()
{
    cmdNew->SetEnabled(true);
    cmdSave->SetEnabled(true);
}

void frmEmployees::SplicedKey(ui::TextBox* box, int& keyAscii, bool phone)
{
    if (keyAscii == ui::kCharBack)
        return;
    const QChar c(keyAscii);
    const bool accepted = c.isDigit() || c == QLatin1Char('-') || (phone && QStringLiteral("() ").contains(c));
    if (!accepted || keyAscii > 127) {
        keyAscii = 0;
        return;
    }
    QString text = box->Text();
    const int l0 = text.size();
    const int s = box->SelStart();
    const int n = box->SelLength();
    const QString before = TakeLeft(text, s);
    if (n > 0)
        TakeLeft(text, n);
    const QString joined = before + c + text;
    const QString result = phone ? FormatPhone(joined) : FormatZip(joined);
    box->SetText(result);
    box->SetSelStart(std::clamp(int(result.size()) - l0 + s + n, 0, int(result.size())));
    box->SetSelLength(0);
    keyAscii = 0;
}

bool frmEmployees::ReadPhoneBox()
{
    app::ValueBox vb;
    vb.box = txtPhone;
    vb.kind = ValueKind::Phone;
    vb.message = employee_rules::kPhoneRefused;
    vb.title = kTitle;
    vb.withReason = true;
    // Laying out a stored number ("614.555.0100") is no edit of the employee.
    const short before = bChange;
    const QString shown = txtPhone->Text();
    const bool taken = app::ReadValueBox(vb);
    if (taken && before == 0)
        bChange = 0;
    // The number as stored, read but not changed by the user, is written back as it was.
    if (taken && StoredUntouched(txtPhone, shown))
        txtPhone->SetText(shown);
    return taken;
}

bool frmEmployees::ReadNameBox(ui::TextBox* box)
{
    // A character no print or e-file carries (a writing-direction mark) is named, whatever the form.
    if (const QString why = employee_rules::NameNotPrintedReason(box->Text()); !why.isEmpty())
        ui::MsgBox(employee_rules::kNameNotPrinted + QStringLiteral("\n\n") + why + QLatin1Char('.'),
                   ui::vbOKOnly + ui::vbCritical, kTitle);
    else if (!employee_rules::NameOfSymbolsAlone(box->Text()))
        return true;
    else
        ui::MsgBox(box == txtFName ? employee_rules::kFirstNameMissing : employee_rules::kFullNameMissing,
                   ui::vbOKOnly + ui::vbCritical, kTitle);
    app::CursorToRefused(box);
    return false;
}

bool frmEmployees::ReadStreetLine(ui::TextBox* line)
{
    app::ValueBox vb;
    vb.box = line;
    vb.kind = ValueKind::StreetLine;
    vb.message = employee_rules::kStreetTooLong;
    vb.title = kTitle;
    vb.withReason = true;
    // The second line's placeholder is no street.
    vb.judged = [line] { return line->Text() != QLatin1String("Address 2"); };
    return app::ReadValueBox(vb);
}

db::Value frmEmployees::ColumnToStore(const char* column, const ui::Control* box, const QString& text,
                                      std::optional<ValueKind> kind) const
{
    const auto it = loaded_.find(QString::fromLatin1(column));
    return app::ValueToStore(it == loaded_.end() ? std::nullopt : std::optional<db::Value>(it->second), typed_.Typed(box), text,
                             kind);
}

bool frmEmployees::StoredUntouched(ui::TextBox* box, const QString& text) const
{
    // Only a text of characters beyond ASCII (full-width digits) matters: an ASCII one is laid
    // out as before.
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (chkNewRec->Value() == 1 || ascii)
        return false;
    return (box == txtPhone && text == storedPhone_) || (box == txtZip && text == storedZip_);
}

void frmEmployees::txtSSN_LostFocus()
{
    // A stored TIN its layout cannot keep whole (full-width digits, a letter), passed through
    // untouched, stays exactly as stored: the save reads it and names what it cannot read.
    if (const QString t = txtSSN->Text(); chkNewRec->Value() != 1 && !t.isEmpty() && t == txtOldSSN->Text() && !LaidOutWhole(t))
        return;
    // A TIN copied from a word processor (en dashes, full-width digits, a line break) is its TIN.
    if (const QString entered = EnteredText(txtSSN->Text(), ValueKind::Ssn); entered != txtSSN->Text())
        Reshape(txtSSN, entered);
    if (txtSSN->Text().isEmpty())
        return;
    // "APPLIED FOR" stands in for a missing SSN, read by the one rule in any letter case and
    // spacing and laid out as every route lays it out.
    if (IsAppliedFor(txtSSN->Text())) {
        if (txtSSN->Text() != kAppliedFor)
            Reshape(txtSSN, kAppliedFor);
        return;
    }
    const QString bare = StripDashes(txtSSN->Text()).trimmed();
    const bool numeric = !bare.isEmpty() && std::all_of(bare.begin(), bare.end(), [](QChar ch) { return ch.isDigit(); });
    if (!numeric) {
        // The text stays for the user to mend: a stored one is never blanked by passing through.
        app::Refuse(QStringLiteral("Please enter a valid SSN for this employee."), ui::vbCritical, kTitle, txtSSN);
        return;
    }
    // A TIN of more than nine digits is no TIN: laying it out would drop the digits after the ninth.
    if (bare.size() > 9) {
        app::Refuse(QStringLiteral("Please enter a valid SSN."), ui::vbCritical, QStringLiteral("Invalid SSN"), txtSSN);
        return;
    }
    // An EIN holder's TIN keeps the EIN layout.
    Reshape(txtSSN, optEIN->Value() ? FormatEin(bare) : FormatSsn(bare));
    const QString tin = txtSSN->Text();
    // A refused SSN keeps the cursor: the keys that follow belong to it, not to the next box.
    if (optSSN->Value() && tin.size() < 11) {
        app::Refuse(QStringLiteral("Please enter a valid SSN."), ui::vbCritical, QStringLiteral("Invalid SSN"), txtSSN);
        return;
    }
    if (tin.size() == 11 && !IsValidSsn(tin)) {
        ShowInvalidSsnMessage();
        app::CursorToRefused(txtSSN);
        return;
    }
    if (!CheckTinOfAnotherEmployee())
        return;
    if (chkNewRec->Value() == 1 && LookupEmployeeBySSN(tin))
        cmdSave->SetEnabled(true);
}

void frmEmployees::cboState_KeyPress(int& keyAscii)
{
    // Backspace, Tab and the clipboard keys work as in any box: a pasted state is read on leaving.
    const bool editing = app::IsEditingKey(keyAscii) || keyAscii == ui::kCharTab;
    if (!editing && cboState->Text().size() == 2)
        cboState->SetText(QString());
    if (editing)
        return;
    keyAscii = IsLetter(keyAscii) ? Upper(keyAscii) : 0;
}

void frmEmployees::cboState_Click()
{
    if (inStateClick_)
        return;
    inStateClick_ = true;
    const QString text = cboState->Text();
    for (int i = 0; i < cboState->ListCount(); ++i) {
        if (cboState->List(i).left(text.size()).compare(text, Qt::CaseInsensitive) == 0) {
            if (cboState->ListIndex() != i || cboState->Text() != cboState->List(i))
                cboState->SetListIndex(i);
            break;
        }
    }
    inStateClick_ = false;
}

void frmEmployees::cboState_LostFocus()
{
    // A pasted "MA" with its line break, blanks or a no-break space is the state MA.
    LayOutState(cboState);
    cboState_Click();
    // A look-alike of a letter (the Kelvin sign K) would match a code of the list when compared
    // without regard to case: the state is refused as it stands instead of read as another.
    const QString typed = cboState->Text();
    if (std::any_of(typed.begin(), typed.end(), [](QChar ch) { return ch.unicode() > 127 && !ch.isSpace(); })) {
        app::Refuse(employee_rules::kStateUnknown, ui::vbInformation, kTitle, cboState);
        return;
    }
    const QString state = cboState->Text();
    if (state.isEmpty() || state == QLatin1String("ST"))
        return;
    if (!employee_rules::IsKnownState(state)) {
        app::Refuse(employee_rules::kStateUnknown, ui::vbInformation, kTitle, cboState);
    }
}

void frmEmployees::cboCountry_Click()
{
    if (inCountryClick_)
        return;
    inCountryClick_ = true;
    // An empty box picks nothing: every entry begins with the empty text.
    const int i = cboCountry->Text().trimmed().isEmpty() ? -1 : app::FindEntryStartingWith(cboCountry, cboCountry->Text());
    if (i >= 0 && (cboCountry->ListIndex() != i || cboCountry->Text() != cboCountry->List(i)))
        cboCountry->SetListIndex(i);
    inCountryClick_ = false;
    cboCountry->SetSelStart(0);

    const QString entry = cboCountry->Text();
    countryRead_ = entry;
    // An entry too short to hold a code ends the pick; the caller lays the address out itself.
    if (entry.trimmed().size() < 8)
        return;
    if (const std::optional<app::Country> picked = app::ParseCountryEntry(entry)) {
        txtCountryCode->SetText(picked->code);
        txtCountryName->SetText(picked->name);
    } else {
        txtCountryCode->SetText(QString());
    }
    const app::AddressKind kind = ShownAddressKind();
    if (kind == app::AddressKind::Canada) {
        cboProvince->SetEnabled(true);
        cboProvince->TrySetFocus();
    } else {
        cboProvince->SetText(QString());
        cboProvince->SetEnabled(false);
    }
    address_.LayOut(kind);
    SetZipCaption();
}

namespace {

// An entry of the country list as the box shows a pick ("CANADA    --  CA     "), blanks aside:
// its code, or the empty text for any other text.
QString CodeOfCountryEntry(const QString& text)
{
    static const QRegularExpression entry(QStringLiteral("^\\s*\\S.*\\s--\\s+([A-Za-z]{2})\\s*$"));
    const QRegularExpressionMatch m = entry.match(text);
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

bool frmEmployees::ReadCountryBox(bool atSave)
{
    const QString text = cboCountry->Text();
    // Left as the screen showed it (a stored country the reader refuses among them): the save judges it.
    if (!atSave && text == countryRead_)
        return true;
    const QString entryCode = CodeOfCountryEntry(text);
    const CountryReading country = entryCode.isEmpty() ? ReadCountryText(text) : ReadCountry(entryCode, QString());
    if (!country.taken) {
        return app::Refuse(QStringLiteral("Please choose the employee's country from the list: ") + country.reason + QLatin1Char('.'),
                           ui::vbCritical, kTitle, cboCountry);
    }
    // The country read is chosen as a pick of its entry chooses it.
    const QString entry = app::CountryEntry(country.code, country.name);
    if (text != entry || txtCountryCode->Text() != country.code || txtCountryName->Text() != country.name) {
        int index = -1;
        for (int i = 0; i < cboCountry->ListCount() && index < 0; ++i)
            if (const std::optional<app::Country> listed = app::ParseCountryEntry(cboCountry->List(i));
                listed && listed->code == country.code)
                index = i;
        if (index >= 0 && cboCountry->ListIndex() != index)
            cboCountry->SetListIndex(index);   // the pick's Click follows
        else {
            if (cboCountry->Text() != entry)
                cboCountry->SetText(entry);
            cboCountry_Click();
        }
    }
    countryRead_ = cboCountry->Text();
    // A territory of the United States is a state of a United States address. At the save, one
    // stored while it was kept as an address abroad gives the postal code it was kept with as its
    // ZIP code, where the ZIP box holds none (the ZIP code's rule then judges it).
    if (!country.abroad() && country.StateOf(cboState->Text()) != TrimWhiteSpace(cboState->Text()))
        cboState->SetText(country.StateOf(cboState->Text()));
    if (atSave && !country.territoryState.isEmpty())
        if (const QString zip = country.ZipOf(txtZip->Text(), txtPostal->Text()); !zip.isEmpty() && zip != txtZip->Text())
            txtZip->SetText(zip);
    return true;
}

void frmEmployees::ApplyAddressLayout(const QString& country) { address_.LayOut(app::AddressKindOf(country)); }

app::AddressKind frmEmployees::ShownAddressKind() const
{
    return app::AddressKindOf(ReadCountry(txtCountryCode->Text(), txtCountryName->Text()));
}

void frmEmployees::ShowStoredCountry()
{
    // The stored code and name as the one country reader reads them: no country is the United
    // States, "UK" is GB, a name without its code is that name's country. A country the reader
    // refuses stays as stored, for the save to name.
    const CountryReading country = ReadCountry(txtCountryCode->Text(), txtCountryName->Text());
    if (country.taken) {
        txtCountryCode->SetText(country.code);
        txtCountryName->SetText(country.name);
        cboCountry->SetText(app::CountryEntry(country.code, country.name));
    } else {
        cboCountry->SetText(txtCountryCode->Text().isEmpty() ? txtCountryName->Text() : txtCountryCode->Text());
    }
    countryRead_ = cboCountry->Text();
    cboProvince->SetEnabled(country.taken && country.code == QLatin1String("CA"));
    if (!cboProvince->Enabled())
        cboProvince->SetText(QString());
}

QString frmEmployees::CountryProblem(ui::Control*& focus) const
{
    const CountryReading country = ReadCountry(txtCountryCode->Text(), txtCountryName->Text());
    if (!country.taken) {
        focus = cboCountry;
        return QStringLiteral("Please choose the employee's country from the list: ") + country.reason + QLatin1Char('.');
    }
    if (const QString why = country.StateRefusal(cboState->Text()); !why.isEmpty()) {
        focus = cboState;
        return why;
    }
    if (!country.abroad())
        return QString();
    ui::TextBox* locale = txtLocale;
    const QString province = country.code == QLatin1String("CA") ? cboProvince->Text() : locale->Text();
    if (const ValueReading r = ReadValue(ValueKind::Province, province); !r.taken) {
        focus = country.code == QLatin1String("CA") ? static_cast<ui::Control*>(cboProvince) : locale;
        return QStringLiteral("Please enter the employee's province as the e-file takes it: ") + r.reason + QLatin1Char('.');
    }
    return QString();
}

void frmEmployees::SetZipCaption()
{
    const bool us = ShownAddressKind() == app::AddressKind::US;
    lblZip->SetCaption(us ? QStringLiteral("State, Zip code: ") : QStringLiteral("Postal code: "));
    lblZip->SetFontBold(us);
}

void frmEmployees::SetEmployeeDisplay()
{
    txtNewPersID->SetText(QString());
    if (txtSSN->Text().trimmed().isEmpty())
        return;
    if (txtSSN->Text().mid(2, 1) == QLatin1String("-") || IsAppliedFor(txtSSN->Text()))
        Choose(optEIN, [this] { optEIN_Click(); });
    else
        Choose(optSSN, [this] { optSSN_Click(); });
    cboCountry->SetEnabled(EmployeeIdFromText(txtPersID->Text()) > 0);
    ShowStoredCountry();
    cboCountry_Click();
    if (!txtForeignProvince->Text().isEmpty())
        cboProvince->SetText(txtForeignProvince->Text());
    const app::AddressKind kind = ShownAddressKind();
    address_.LayOut(kind);
    if (!cboProvince->Text().isEmpty()) {
        if (kind == app::AddressKind::Canada) {
            txtLocale->SetText(QString());
        } else {
            // A stored region of a country other than Canada belongs in the free-text box.
            txtLocale->SetText(cboProvince->Text());
            cboProvince->SetText(QString());
        }
    }
    SetAddressPlaceholders();
    txtOldSSN->SetText(txtSSN->Text());
    storedPhone_ = txtPhone->Text();
    storedZip_ = txtZip->Text();
    typed_.Forget();
    SetZipCaption();
    Timer1->SetEnabled(false);
    gTimerTicks = 0;
    pnlCount->SetForeColor(WindowTextColour());
}

void frmEmployees::SetAddressPlaceholders()
{
    if (!txtAddress1->Text().isEmpty())
        return;
    txtCity->SetText(QStringLiteral("CITY"));
    txtZip->SetText(QStringLiteral("ZIP"));
    for (ui::Control* c : std::initializer_list<ui::Control*>{txtLocale, txtPostal, txtCountryCode, txtCountryName})
        static_cast<ui::TextBox*>(c)->SetText(QString());
    cboState->SetText(QString());
    cboProvince->SetText(QString());
}

void frmEmployees::ComposeNameList()
{
    const QString tin = txtSSN->Text();
    const QString last = txtLName->Text().trimmed();
    const QString first = txtFName->Text().trimmed();
    const QString name2 = txtName2->Text().trimmed();
    const QString mi = txtMI->Text();
    QString list = txtNameList->Text();
    if (tin.size() == 10) {
        list = !txtName2->Text().isEmpty() ? tin + QStringLiteral("     ") + name2
                                           : tin + QStringLiteral("     ") + last + QStringLiteral(", ") + first
                                                 + QLatin1Char(' ') + mi;
    } else if (tin.size() == 11) {
        const QString head = tin + QStringLiteral("   ");
        if (last.isEmpty() && !first.isEmpty())
            list = head + first + QLatin1Char(' ') + mi + QLatin1Char(' ') + name2;
        else if (!last.isEmpty() && first.isEmpty())
            list = head + last + QLatin1Char(' ') + name2;
        else if (last.isEmpty() && first.isEmpty())
            list = head + name2;
        else
            list = head + last + QStringLiteral(", ") + first + QLatin1Char(' ') + mi + QLatin1Char(' ') + name2;
    }
    txtNameList->SetText(list.trimmed());
}

void frmEmployees::Timer1_Timer()
{
    if (gTimerTicks < 1000)
        ++gTimerTicks;
    if (gTimerTicks >= 1 && gTimerTicks <= 3)
        required_.Blink(app::ToggleBlinkPhase(), pnlCount,
                        {QStringLiteral("Employee added."), QStringLiteral("employee updated.")});
    else if (gTimerTicks == 4)
        pnlCount->SetForeColor(WindowTextColour());
}

QString frmEmployees::NextEmployeePersID()
{
    bool ok = false;
    const long long company = EmployeeIdFromText(txtCompanyID->Text(), &ok);
    if (!ok)
        return QString();
    db::Database* db = gDatabase().GetDBHandle();
    if (!db)
        return QString();
    try {
        const db::Value max = db->Scalar(QStringLiteral("SELECT MAX(PERSID) FROM PERSON WHERE COMPANYID = ?"), {company});
        return max.isNull() ? QStringLiteral("1") : IncrementId(max.toString());
    } catch (const db::Error&) {
        // Unknown: a guessed number could repeat an employee's key.
        return QString();
    }
}

// ---------------------------------------------------------------------------------------------
// Adding, saving and deleting

namespace {

// The save checks, in the order they run.
enum Check : int { K1, K2, K3, K3b, K4, K5, K5b, K6, K7, K7b, K7c, K8, K9, K10, K11, K12, K13, K14, K15, K16, K17, K18, K19, K20, K21 };

const QString kNameMessage = QStringLiteral("Invalid Employee Name.\r\n\r\nEmployee Name may only contain A-Z, numbers 0-9, \r\n"
                                            "hyphens, periods, and apostrophes.");

} // namespace

void frmEmployees::TrimEditBoxes()
{
    for (ui::TextBox* t : {txtLName, txtFName, txtName2, txtAddress1, txtAddress2, txtCity, txtLocale, txtPostal})
        if (t->Text() != t->Text().trimmed())
            t->SetText(t->Text().trimmed());
}

bool frmEmployees::CheckNameCharacters(ui::TextBox* box)
{
    const bool refused = employee_rules::HasRefusedNameCharacter(box->Text());
    ui::DoEvents();
    if (!refused)
        return true;
    return app::Refuse(kNameMessage, ui::vbCritical, kTitle, box);
}

bool frmEmployees::DuplicateCheck(bool other, bool& duplicate)
{
    bool ok = false;
    duplicate = other ? IsDuplicateOtherEmployee(txtSSN->Text(), ok) : IsDuplicateEmployee(txtSSN->Text(), ok);
    if (!ok)
        ShowEmployeeStoreFailure(QStringLiteral("The stored employees could not be checked for this TIN. Nothing was saved."));
    return ok;
}

bool frmEmployees::CheckTinOfAnotherEmployee()
{
    const QString tin = txtSSN->Text();
    if (tin.trimmed().isEmpty() || IsAppliedFor(tin))
        return true;
    bool ok = false;
    const long long company = EmployeeIdFromText(txtCompanyID->Text(), &ok);
    if (!ok)
        return true; // no company chosen: the saves' own checks say so
    // Another employee of the company with the same TIN by the one SSN rule, in whatever layout it
    // is stored ("234567890", " 234 56 7890 ").
    const BoundSql sameTin = SameSsn(QStringLiteral("SSN"), tin);
    QString sql = QStringLiteral("SELECT FNAME, MNAME, LNAME, NAME2 FROM PERSON WHERE ") + sameTin.sql + QStringLiteral(" AND +COMPANYID = ?");
    std::vector<db::Value> params = sameTin.params;
    params.push_back(company);
    // The shown employee keeps its own TIN; an entry of the pick list (number 0) is not stored yet.
    if (const QString pers = txtPersID->Text().trimmed(); !pers.isEmpty()) {
        const long long id = EmployeeIdFromText(pers, &ok);
        if (!ok) {
            ShowEmployeeStoreFailure(QStringLiteral("The stored employees could not be checked for this TIN. Nothing was saved."));
            return false;
        }
        sql += QStringLiteral(" AND PERSID <> ?");
        params.push_back(id);
    }
    sql += QStringLiteral(" ORDER BY PERSID LIMIT 1");
    RecordsetPtr rs;
    if (!gDatabase().OpenSnap(rs, sql, params)) {
        ShowEmployeeStoreFailure(QStringLiteral("The stored employees could not be checked for this TIN. Nothing was saved."));
        return false;
    }
    if (rs->Eof()) {
        gDatabase().CloseSnap(rs);
        return true;
    }
    auto stored = [&rs](const char* column) { return rs->Fields(QString::fromLatin1(column)).value().toString().trimmed(); };
    const QString first = QuoteToApostrophe(stored("FNAME")), middle = stored("MNAME"), last = QuoteToApostrophe(stored("LNAME")),
                  name2 = QuoteToApostrophe(stored("NAME2"));
    gDatabase().CloseSnap(rs);

    auto same = [](const QString& a, const QString& b) { return a.compare(b.trimmed(), Qt::CaseInsensitive) == 0; };
    const bool sameName = same(first, txtFName->Text()) && same(middle, txtMI->Text()) && same(last, txtLName->Text())
                          && same(name2, txtName2->Text());
    const bool nameTyped = !(txtFName->Text().trimmed().isEmpty() && txtLName->Text().trimmed().isEmpty()
                             && txtName2->Text().trimmed().isEmpty());
    QString message;
    if (sameName) {
        message = kDuplicate;
    } else {
        const QString kind = optEIN->Value() ? QStringLiteral("Federal ID") : QStringLiteral("SSN");
        QString holder = last;
        if (!first.isEmpty())
            holder += (holder.isEmpty() ? QString() : QStringLiteral(", ")) + first;
        if (holder.isEmpty())
            holder = name2;
        // Before a name is typed there are not two names yet, only the employee who has the TIN.
        message = nameTyped ? QStringLiteral("One %1, two names: an employee of the company has this %1 (%2). "
                                             "Please enter this employee's own %1.")
                            : QStringLiteral("An employee of the company has this %1 (%2). Please enter this employee's own %1.");
        message = message.arg(kind, holder);
    }
    return app::Refuse(message, ui::vbExclamation, kTitle, txtSSN);
}

void frmEmployees::LayOutValues()
{
    // Names by the rule every route shares: the symbols no name holds go ("O'Brien (Jr.)" is
    // "O'Brien Jr."); a name with "&", "/" or "\", or one of symbols alone, is left for the
    // save's check to name.
    for (const auto& [box, kind] : {std::pair{txtPhone, ValueKind::Phone}, std::pair{txtZip, ValueKind::Zip},
                                    std::pair{txtSuffix, ValueKind::Suffix}, std::pair{txtFName, ValueKind::Name},
                                    std::pair{txtLName, ValueKind::Name}}) {
        if (StoredUntouched(box, box->Text()))
            continue;
        const ValueReading r = ReadValue(kind, box->Text());
        if (r.taken && !r.none && r.shown != box->Text() && !r.stored.isEmpty())
            Reshape(box, r.shown);
    }
}

bool frmEmployees::RunChecks(const QList<int>& checks, bool newCmd)
{
    EnterNamesCityAndState(this);
    LayOutValues();
    // The boxes read as when they are left, a value typed or pasted and saved without leaving its
    // box included: the names, the country (which decides the address's layout), the telephone.
    for (ui::TextBox* name : {txtFName, txtLName})
        if (!ReadNameBox(name))
            return false;
    if (!ReadCountryBox(true) || !ReadPhoneBox())
        return false;
    // The suffix as every form's judge reads it, refused in the judge's words: a suffix stored here
    // would otherwise stop the employee's form at its save, its print and its e-file.
    if (const auto refused = app::SuffixRefusal(QStringLiteral("employee"), txtSuffix->Text())) {
        return app::Refuse(app::RefusalWords(*refused) + QStringLiteral(". Please correct it."), ui::vbCritical, kTitle, txtSuffix);
    }
    // The TIN as its reader reads it (full-width digits are digits). One typed since the load is
    // taken as the entry step leaves it; the one stored stays as stored, and one the reader cannot
    // read is named with why, never emptied. "APPLIED FOR" in any letter case is the one rule's
    // (as the forms' judge reads it); typed, it is laid out as the e-file sends it.
    const ValueKind tinKind = optEIN->Value() ? ValueKind::Ein : ValueKind::Ssn;
    if (const QString typed = txtSSN->Text(); IsAppliedFor(typed)) {
        if (typed != kAppliedFor && typed != txtOldSSN->Text())
            Reshape(txtSSN, kAppliedFor);
    } else if (!typed.isEmpty()) {
        const QString entered = EnteredText(typed, tinKind);
        if (!LaidOutWhole(entered)) {
            const QString kindName = tinKind == ValueKind::Ein ? QStringLiteral("Federal ID") : QStringLiteral("SSN");
            return app::Refuse(QStringLiteral("This employee's %1 cannot be read: %2.  Please enter the employee's %1.")
                                   .arg(kindName, ReadValue(tinKind, typed).reason),
                               ui::vbCritical, kTitle, txtSSN);
        }
        if (typed != txtOldSSN->Text() && entered != typed)
            Reshape(txtSSN, entered);
    }
    const QString tin = EnteredText(txtSSN->Text(), tinKind);
    const bool tinEmpty = tin.isEmpty();
    const bool ssn = optSSN->Value();
    const bool ein = optEIN->Value();
    const bool applied = IsAppliedFor(tin);
    const bool first = !employee_rules::NamePartMissing(txtFName->Text());
    const bool last = !employee_rules::NamePartMissing(txtLName->Text());
    const QString formCode = DataListForm();
    const bool taxForm = formCode == QLatin1String("1095C") || formCode == QLatin1String("1095B");
    // The country as the one country reader reads the chosen code and name.
    const app::AddressKind kind = ShownAddressKind();
    const bool us = kind == app::AddressKind::US;
    const bool canada = kind == app::AddressKind::Canada;
    (void)newCmd;

    auto refuse = [](const QString& message, int icon, ui::Control* focus) { return app::Refuse(message, icon, kTitle, focus); };
    // "Full Name": the first of the name's boxes that is empty.
    ui::TextBox* emptyName = first ? txtLName : txtFName;
    auto duplicate = [&](bool other) {
        bool found = false;
        if (!DuplicateCheck(other, found))
            return false;
        return found ? refuse(kDuplicate, ui::vbExclamation, txtSSN) : true;
    };

    for (int check : checks) {
        bool passed = true;
        switch (check) {
        case K1:
            if ((first || last) && tinEmpty && ssn)
                passed = refuse(QStringLiteral("Please enter SSN for this employee."), ui::vbCritical, txtSSN);
            break;
        case K2:
            if (ein && tinEmpty)
                passed = refuse(QStringLiteral("Please enter Federal ID for this employee."), ui::vbCritical, txtSSN);
            break;
        case K3:
            if (!tinEmpty && ssn && employee_rules::FullNameMissing(txtLName->Text(), txtName2->Text()))
                passed = refuse(employee_rules::kFullNameMissing, ui::vbCritical, emptyName);
            break;
        case K3b:
            if (!tinEmpty && ssn && employee_rules::FullNameMissing(txtLName->Text(), txtFName->Text()))
                passed = refuse(employee_rules::kFullNameMissing, ui::vbCritical, emptyName);
            break;
        case K4:
            if (!tinEmpty && ein && employee_rules::FullOrCompanyNameMissing(txtFName->Text(), txtLName->Text(), txtName2->Text()))
                passed = refuse(employee_rules::kFullOrCompanyNameMissing, ui::vbCritical, txtFName);
            break;
        case K5:
            if (!applied && ssn && tin.size() != 11)
                passed = refuse(QStringLiteral("Please enter correct TIN for this employee."), ui::vbCritical, txtSSN);
            break;
        case K5b:
        case K7c:
            if (!applied && (check == K7c || ssn) && tin.size() == 11 && !IsValidSsn(tin)) {
                ShowInvalidSsnMessage();
                app::CursorToRefused(txtSSN);
                passed = false;
            }
            break;
        case K6:
            if (!applied)
                passed = duplicate(true);
            break;
        case K7:
            if (!applied && !((tin.size() == 10 && ein) || (tin.size() == 11 && ssn))) {
                Timer1->SetEnabled(true);
                passed = refuse(QStringLiteral("Please enter a correct SSN."), ui::vbExclamation, txtSSN);
            }
            break;
        case K7b:
            // Two employees with one TIN applied for and the same name are as much a duplicate.
            passed = duplicate(false);
            break;
        case K8:
            if (employee_rules::StreetMissing(txtAddress1->Text()))
                passed = refuse(employee_rules::kStreetMissing, ui::vbCritical, txtAddress1);
            break;
        case K9:
            if (employee_rules::CityMissing(txtCity->Text()))
                passed = refuse(employee_rules::kCityMissing, ui::vbCritical, txtCity);
            break;
        case K10:
            if (const QString state = us ? employee_rules::StateProblem(cboState->Text()) : QString(); !state.isEmpty())
                passed = refuse(state, ui::vbCritical, cboState);
            break;
        case K11:
            if (us && employee_rules::ZipMissing(txtZip->Text()))
                passed = refuse(employee_rules::kZipMissing, ui::vbCritical, txtZip);
            break;
        case K12:
            if (canada && cboProvince->Text().isEmpty())
                passed = refuse(QStringLiteral("Please select proper employee's province."), ui::vbCritical, cboProvince);
            break;
        case K13:
            if (canada && txtPostal->Text().isEmpty())
                passed = refuse(QStringLiteral("Please enter a valid postal code."), ui::vbCritical, txtPostal);
            break;
        case K14: {
            ui::Control* focus = nullptr;
            if (const QString problem = CountryProblem(focus); !problem.isEmpty())
                passed = refuse(problem, ui::vbCritical, focus);
            else if (employee_rules::PostalCodeMissing(txtCountryCode->Text(), txtPostal->Text()))
                passed = refuse(QStringLiteral("Please complete employee's address."), ui::vbCritical, txtPostal);
            break;
        }
        case K15:
            if (taxForm && ein)
                passed = refuse(QStringLiteral("Employee's SSN is required."), ui::vbCritical, txtSSN);
            break;
        case K16:
            if (taxForm && !first)
                passed = refuse(employee_rules::kFirstNameMissing, ui::vbCritical, txtFName);
            break;
        case K17:
            if (taxForm)
                passed = CheckNameCharacters(txtFName);
            break;
        case K18:
            if (taxForm)
                passed = CheckNameCharacters(txtLName);
            break;
        case K19:
            if (taxForm && applied)
                passed = refuse(QStringLiteral("Employee's SSN is required."), ui::vbCritical, txtSSN);
            break;
        case K20:
            passed = duplicate(true);
            break;
        case K21:
            passed = CheckTinOfAnotherEmployee();
            break;
        }
        if (!passed)
            return false;
    }
    return true;
}

void frmEmployees::cmdBlankScreen_Click()
{
    ClearEmployeeFields();
    SetEmployeeFieldsEnabled(true);
    cmdNew->SetEnabled(false);
    cmdSave->SetEnabled(false);
    cmdDelete->SetEnabled(false);
    Choose(optSSN, [this] { optSSN_Click(); });
    txtNewPersID->SetText(NextEmployeePersID());
    Timer1->SetEnabled(false);
    pnlCount->SetCaption(QStringLiteral("New Employee"));
}

void frmEmployees::BlankForNext()
{
    ClearEmployeeFields();
    SetEmployeeFieldsEnabled(true);
    cboProvince->SetEnabled(false);
    Choose(optSSN, [this] { optSSN_Click(); });
    txtSSN->TrySetFocus();
    txtNewPersID->SetText(NextEmployeePersID());
    Timer1->SetEnabled(false);
    cmdNew->SetEnabled(false);
    cmdSave->SetEnabled(false);
    cmdDelete->SetEnabled(false);
    pnlCount->SetCaption(QString());
}

void frmEmployees::PressManagerList()
{
    if (gOutsideMasterPayers == 0)
        if (frmMasterPayers* m = Manager())
            m->cmdEmpList->SetValue(true);
}

bool frmEmployees::InsertEmployee()
{
    ComposeNameList();
    auto refuse = [](const QString& message, ui::Control* focus) { return app::Refuse(message, ui::vbCritical, kTitle, focus); };
    const app::AddressKind kind = ShownAddressKind();
    const bool us = kind == app::AddressKind::US;
    EnterNamesCityAndState(this);
    LayOutValues();
    if (!ReadPhoneBox())
        return false;
    if (employee_rules::StreetMissing(txtAddress1->Text()))
        return refuse(employee_rules::kStreetMissing, txtAddress1);
    for (ui::TextBox* line : {txtAddress1, txtAddress2})
        if (!ReadStreetLine(line))
            return false;
    if (employee_rules::CityMissing(txtCity->Text()))
        return refuse(employee_rules::kCityMissing, txtCity);
    if (const QString state = us ? employee_rules::StateProblem(cboState->Text()) : QString(); !state.isEmpty())
        return refuse(state, cboState);
    if (us && employee_rules::ZipMissing(txtZip->Text()))
        return refuse(employee_rules::kZipMissing, txtZip);
    if (kind == app::AddressKind::Canada && cboProvince->Text().isEmpty())
        return refuse(QStringLiteral("Please select proper employee's province."), cboProvince);
    {
        ui::Control* focus = nullptr;
        if (const QString problem = CountryProblem(focus); !problem.isEmpty())
            return refuse(problem, focus);
    }
    if (employee_rules::PostalCodeMissing(txtCountryCode->Text(), txtPostal->Text()))
        return refuse(QStringLiteral("Please complete employee's address."), txtPostal);

    const QString account = cboTaxForm->Text().isEmpty() ? cboControlID->Text() : QString();
    // The country as the list has it (CountryProblem has refused one the reader does not take).
    const CountryReading country = ReadCountry(txtCountryCode->Text(), txtCountryName->Text());
    const QString countryName = country.name;
    const QString locale = txtLocale->Text().trimmed();
    QString province = cboProvince->Text().trimmed();
    QString postal = txtPostal->Text().trimmed();

    // Only the address parts of the employee's country are kept.
    if (kind == app::AddressKind::Canada) {
        cboState->SetText(QString());
        txtZip->SetText(QString());
        txtLocale->SetText(QString());
        province = ApostropheToQuote(province);
    } else if (kind == app::AddressKind::Foreign) {
        cboState->SetText(QString());
        txtZip->SetText(QString());
        cboProvince->SetText(QString());
        province = ApostropheToQuote(locale);
    }
    if (!cboState->Text().isEmpty()) {
        txtLocale->SetText(QString());
        cboProvince->SetText(QString());
        txtPostal->SetText(QString());
        province.clear();
        postal.clear();
    }
    if (!postal.isEmpty()) {
        cboState->SetText(QString());
        txtZip->SetText(QString());
    }

    // A fresh number: another window may have numbered an employee since the screen was blanked.
    txtNewPersID->SetText(NextEmployeePersID());
    bool okPers = false, okCompany = false;
    const long long pers = EmployeeIdFromText(txtNewPersID->Text(), &okPers);
    const long long company = EmployeeIdFromText(txtCompanyID->Text(), &okCompany);
    if (!okPers || !okCompany) {
        ui::MsgBox(QStringLiteral("The employee could not be added: no company is chosen or the employees of the "
                                  "company could not be read."),
                   ui::vbOKOnly + ui::vbCritical, kTitle);
        return false;
    }

    const std::vector<db::Value> values{
        pers, company, txtComp_ID->Text(), account, txtSSN->Text(),
        ApostropheToQuote(txtLName->Text().trimmed()), txtMI->Text().trimmed(), ApostropheToQuote(txtFName->Text().trimmed()),
        txtSuffix->Text().trimmed(), ApostropheToQuote(txtName2->Text().trimmed()),
        ApostropheToQuote(txtNameList->Text().trimmed()), ApostropheToQuote(txtAddress1->Text().trimmed()),
        ApostropheToQuote(txtAddress2->Text().trimmed()), ApostropheToQuote(txtCity->Text().trimmed()),
        cboState->Text(), txtZip->Text(), txtPhone->Text(), province, postal, country.code,
        ApostropheToQuote(countryName)};
    db::Transaction work(gDatabase().GetDBHandle());
    bool ok = RunEmployeeStep(QStringLiteral("INSERT INTO PERSON (PersID, CompanyID, Comp_ID, ControlID, "
                                             "SSN, LName, MName, FName, SUFFIX, Name2, "
                                             "Namelist, Address1, Address2, City, State, Zip, "
                                             "Phone, Province, PostalCode, CountryCode, CountryName)"
                                             " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                              values, QStringLiteral("Person.InsertLine"));
    if (ok && optEIN->Value())
        // The new row alone is an EIN holder's: another person's row of the same TIN text keeps
        // its own flag.
        ok = RunEmployeeStep(QStringLiteral("UPDATE PERSON SET CHKSSN = 0 WHERE PERSID = ? AND COMPANYID = ?"), {pers, company},
                             QStringLiteral("Person.CheckSSN"));
    ok = ok && work.Commit();
    if (!ok) {
        ShowEmployeeStoreFailure(QStringLiteral("The employee could not be added."));
        return false;
    }
    bChange = 0;
    return true;
}

int frmEmployees::UpdateLine()
{
    if (txtPersID->Text().isEmpty())
        return 0;
    // The country as the one country reader reads it; the save's checks refused one it does not take.
    const CountryReading country = ReadCountry(txtCountryCode->Text(), txtCountryName->Text());
    const QString countryCode = country.taken ? country.code : txtCountryCode->Text();
    const QString countryName = country.taken ? country.name : txtCountryName->Text();
    const app::AddressKind kind = app::AddressKindOf(country);
    QString province;
    if (kind == app::AddressKind::Canada)
        province = ApostropheToQuote(cboProvince->Text());
    else if (kind == app::AddressKind::Foreign)
        province = ApostropheToQuote(txtLocale->Text());
    QString postal = ApostropheToQuote(txtPostal->Text());
    if (kind == app::AddressKind::Canada) {
        cboState->SetText(QString());
        txtZip->SetText(QString());
        txtLocale->SetText(QString());
    } else if (kind == app::AddressKind::Foreign) {
        cboState->SetText(QString());
        txtZip->SetText(QString());
        cboProvince->SetText(QString());
    }
    if (!cboState->Text().isEmpty()) {
        txtLocale->SetText(QString());
        cboProvince->SetText(QString());
        txtPostal->SetText(QString());
        province.clear();
        postal.clear();
    }
    if (!postal.isEmpty()) {
        cboState->SetText(QString());
        txtZip->SetText(QString());
    }

    bool okPers = false, okCompany = false;
    const long long pers = EmployeeIdFromText(txtPersID->Text(), &okPers);
    const long long company = EmployeeIdFromText(txtCompanyID->Text(), &okCompany);
    if (!okPers || !okCompany) {
        ShowEmployeeStoreFailure(QStringLiteral("The employee's key is not valid."));
        return -1;
    }
    const bool withAccount = cboTaxForm->Text().isEmpty();
    const QString oldTin = txtOldSSN->Text();
    // Each column as typed, or as stored where its box shows what was loaded (see TypedInto).
    const ValueKind tinKind = optEIN->Value() ? ValueKind::Ein : ValueKind::Ssn;
    const db::Value tin = ColumnToStore("SSN", txtSSN, txtSSN->Text(), tinKind);
    const db::Value fname = ColumnToStore("FNAME", txtFName, ApostropheToQuote(txtFName->Text()), ValueKind::Name);
    const db::Value lname = ColumnToStore("LNAME", txtLName, ApostropheToQuote(txtLName->Text()), ValueKind::Name);
    const db::Value middle = ColumnToStore("MNAME", txtMI, txtMI->Text(), ValueKind::Name);
    const db::Value suffix = ColumnToStore("SUFFIX", txtSuffix, txtSuffix->Text(), ValueKind::Suffix);
    const db::Value name2 = ColumnToStore("NAME2", txtName2, ApostropheToQuote(txtName2->Text()), std::nullopt);
    const db::Value address1 = ColumnToStore("ADDRESS1", txtAddress1, ApostropheToQuote(txtAddress1->Text()), ValueKind::Street);
    const db::Value address2 = ColumnToStore("ADDRESS2", txtAddress2, ApostropheToQuote(txtAddress2->Text()), ValueKind::Street);
    const db::Value city = ColumnToStore("CITY", txtCity, ApostropheToQuote(txtCity->Text()), ValueKind::City);
    const db::Value state = ColumnToStore("STATE", cboState, cboState->Text(), ValueKind::State);
    const db::Value zip = ColumnToStore("ZIP", txtZip, txtZip->Text(), ValueKind::Zip);
    const db::Value phone = ColumnToStore("PHONE", txtPhone, txtPhone->Text(), ValueKind::Phone);
    // The name list follows the TIN and the names: as stored while none of them was typed.
    db::Value nameList(ApostropheToQuote(txtNameList->Text()));
    const ui::Control* listed[] = {txtSSN, txtFName, txtLName, txtMI, txtName2};
    if (const auto it = loaded_.find(QStringLiteral("NAMELIST"));
        it != loaded_.end() && std::none_of(std::begin(listed), std::end(listed), [this](const ui::Control* b) { return typed_.Typed(b); }))
        nameList = it->second;

    db::Transaction work(gDatabase().GetDBHandle());
    bool ok = true;
    // The master list follows the employee; without a former TIN there is no row of it to follow.
    if (!oldTin.isEmpty()) {
        std::vector<db::Value> p{tin, lname, middle, fname, suffix, name2, address1, address2, city, state, zip};
        QString sql = QStringLiteral("UPDATE Recipient SET SSN = ?, LastName = ?, Initial = ?, FirstName = ?, SUFFIX = ?,"
                                     " NameLine2 = ?, ADDRESS1 = ?, ADDRESS2 = ?, City = ?, State = ?, Zip = ?");
        if (withAccount) {
            sql += QStringLiteral(", ControlID = ?");
            p.push_back(cboControlID->Text());
        }
        // The payee of the employee's former SSN by the one rule: a former TIN that names nobody
        // ("APPLIED FOR", blanks) follows no payee, and payees without one stay as they are.
        const BoundSql same = SameSsn(QStringLiteral("SSN"), oldTin);
        sql += QStringLiteral(" WHERE ") + same.sql;
        p.insert(p.end(), same.params.begin(), same.params.end());
        ok = RunEmployeeStep(sql, p, QStringLiteral("SavePayeeData"));
    }
    // The country's code and name are one value, shown in one box: while the user picked none, the
    // pair stays as stored (a code "ca" or "UK", an empty name), as the box was read from it.
    std::pair<db::Value, db::Value> countryColumns{ColumnToStore("COUNTRYCODE", cboCountry, countryCode, ValueKind::Country),
                                            ColumnToStore("COUNTRYNAME", cboCountry, ApostropheToQuote(countryName), std::nullopt)};
    if (const auto code = loaded_.find(QStringLiteral("COUNTRYCODE")), name = loaded_.find(QStringLiteral("COUNTRYNAME"));
        !typed_.Typed(cboCountry) && code != loaded_.end() && name != loaded_.end())
        countryColumns = {code->second, name->second};
    int updated = 0;
    if (ok) {
        std::vector<db::Value> p{tin, lname, middle, fname, suffix, name2, nameList, address1, address2, city, state, zip,
                                 ColumnToStore("PROVINCE", kind == app::AddressKind::Canada ? static_cast<ui::Control*>(cboProvince) : txtLocale,
                                               province, std::nullopt),
                                 ColumnToStore("POSTALCODE", txtPostal, postal, std::nullopt),
                                 countryColumns.first, countryColumns.second, phone};
        QString sql = QStringLiteral("UPDATE PERSON SET SSN = ?, LNAME = ?, MName = ?, FNAME = ?, SUFFIX = ?, NAME2 = ?,"
                                     " NAMELIST = ?, ADDRESS1 = ?, ADDRESS2 = ?, City = ?, State = ?, Zip = ?,"
                                     " PROVINCE = ?, POSTALCODE = ?, COUNTRYCODE = ?, COUNTRYNAME = ?, PHONE = ?");
        if (withAccount) {
            sql += QStringLiteral(", ControlID = ?");
            p.push_back(ColumnToStore("ControlID", cboControlID, cboControlID->Text(), std::nullopt));
        }
        sql += QStringLiteral(" WHERE IFNULL(SSN, '') = ? COLLATE NOCASE AND PERSID = ? AND COMPANYID = ?");
        // The row is found by its key (PERSID, COMPANYID); the TIN is the row's own text as loaded,
        // not a look-up of a person by SSN, so it is compared as stored rather than by SsnKey: its
        // TIN as stored where the box showed it in its own layout ("234567890" as 234-56-7890). A
        // TIN stored as Null showed as an empty box, and is that empty text here.
        const auto storedTin = loaded_.find(QStringLiteral("SSN"));
        p.push_back(storedTin != loaded_.end() && !storedTin->second.isNull() && app::ReadsAlike(storedTin->second, oldTin, tinKind)
                        ? storedTin->second
                        : db::Value(oldTin));
        p.push_back(pers);
        p.push_back(company);
        ok = RunEmployeeStep(sql, p, QStringLiteral("SavePayeeData"));
        if (ok)
            updated = gDatabase().GetDBHandle()->RowsAffected();
    }
    ok = ok && work.Commit();
    ui::DoEvents();
    bChange = 0;
    if (!ok) {
        ShowEmployeeStoreFailure(QStringLiteral("Your changes could not be saved."));
        return -1;
    }
    if (updated == 0 && !pickListInsert_) {
        ui::MsgBox(QStringLiteral("Your changes could not be saved: the employee is no longer stored as it was loaded."),
                   ui::vbOKOnly + ui::vbCritical, kTitle);
        return -1;
    }
    pnlCount->SetCaption(QStringLiteral("employee updated."));
    Timer1->SetEnabled(true);
    return 0;
}

void frmEmployees::cmdSave_Click()
{
    const bool edit = chkChgMade->Value() == 1;
    const bool added = chkNewRec->Value() == 1;
    if ((edit || added) && !gDatabase().CanChange())
        return;
    if (edit) {
        TrimEditBoxes();
        if (!RunChecks({K1, K2, K3, K4, K5, K5b, K6, K8, K9, K10, K11, K12, K13, K14, K15, K16, K17, K18}, false))
            return;
        SetAddressPlaceholders();
        ui::DoEvents();
        ComposeNameList();
        ui::DoEvents();
        if (!RunChecks({K20, K21}, false))
            return;
        db::Transaction work(gDatabase().GetDBHandle());
        // An employee shown from the data list's pick list is not stored yet: it becomes a new row,
        // and from here on the screen works on that row.
        pickListInsert_ = txtPersID->Text() == QLatin1String("0");
        // The employee's row as the save finds it, to tell the forms that went out what the save
        // changes of it; an employee of the pick list has none, so that every value reaches them.
        app::RowValues before;
        if (!pickListInsert_ && !ReadShownEmployeeRow(before)) {
            pickListInsert_ = false;
            ShowEmployeeStoreFailure(QStringLiteral("Your changes could not be saved."));
            return;
        }
        if (pickListInsert_) {
            if (!InsertEmployee())
                return;
            txtPersID->SetText(txtNewPersID->Text());
            pnlCount->SetCaption(QStringLiteral("Employee added."));
            Timer1->SetEnabled(true);
        }
        bool ok = UpdateLine() == 0;
        pickListInsert_ = false;
        ui::DoEvents();
        ui::DoEvents();
        if (ok && !UpdateEmployeeInTaxForms(before)) {
            ok = false;
            ShowEmployeeStoreFailure(QStringLiteral("The employee's tax forms could not be updated. Nothing was saved."));
        }
        if (ok && !work.Commit()) {
            ok = false;
            ShowEmployeeStoreFailure(QStringLiteral("Your changes could not be saved."));
        }
        if (!ok) {
            pnlCount->SetCaption(QString());
            Timer1->SetEnabled(false);
            return;
        }
        ui::DoEvents();
    } else if (added) {
        AskAboutLookedUpPerson();
        if (!RunChecks({K1, K3, K7, K7b, K21, K7c, K19}, false))
            return;
        if (!InsertEmployee())
            return;
        pnlCount->SetCaption(QStringLiteral("Employee added."));
        Timer1->SetEnabled(true);
        SetAddressPlaceholders();
        ComposeNameList();
    }
    ClosingSteps();
}

void frmEmployees::ClosingSteps()
{
    PressManagerList();
    if (gOutsideDataList == 0) {
        const QString tin = txtSSN->Text();
        ui::MsgBox(QStringLiteral("Your changes have been saved and all employee information will now be updated in the tax form."),
                   ui::vbOKOnly + ui::vbInformation, kTitle);
        if (frmDataList* list = DataList()) {
            if (list->cmdDelete->Caption() == QLatin1String("&Cancel"))
                list->optTop->SetValue(true);
            Hide();
            FillEmployeeList();
            list = DataList();
            if (list) {
                if (list->lblForm->Caption() == QLatin1String("1095B"))
                    FillFinished1095BList();
                else if (list->lblForm->Caption() == QLatin1String("1095C"))
                    FillFinished1095CList();
                list->txtSearch->SetText(tin);
                list->lblWorkingIndex->SetCaption(QStringLiteral("-1"));
                // The refilled lists cleared the tax-form screen: no form is shown any more, so the
                // search's pick (or the user's click) of the form's entry loads it again.
                list->lblFinishedIndex->SetCaption(QStringLiteral("-1"));
                list->cmdSearch->SetValue(true);
                // The search's pick loaded the form again: its entry stays picked, so that the
                // next Delete or void asks about the form shown.
                list->SelectShownForm();
            }
        }
    }
    Unload();
}

void frmEmployees::cmdNew_Click()
{
    const bool edit = chkChgMade->Value() == 1;
    const bool added = chkNewRec->Value() == 1;
    if ((edit || added) && !gDatabase().CanChange())
        return;
    if (edit) {
        TrimEditBoxes();
        if (!RunChecks({K1, K2, K3b, K4, K5, K5b, K8, K9, K10, K11, K12, K13, K14}, true))
            return;
        SetAddressPlaceholders();
        ComposeNameList();
        if (!RunChecks({K20, K21}, true))
            return;
        db::Transaction work(gDatabase().GetDBHandle());
        // The employee's row as the save finds it, to tell the forms that went out what the save
        // changes of it.
        app::RowValues before;
        if (!ReadShownEmployeeRow(before)) {
            ShowEmployeeStoreFailure(QStringLiteral("Your changes could not be saved."));
            return;
        }
        bool ok = UpdateLine() == 0;
        if (ok && !(SetTINTypeFlags() && UpdateEmployeeInTaxForms(before))) {
            ok = false;
            ShowEmployeeStoreFailure(QStringLiteral("The employee's tax forms could not be updated. Nothing was saved."));
        }
        if (ok && !work.Commit()) {
            ok = false;
            ShowEmployeeStoreFailure(QStringLiteral("Your changes could not be saved."));
        }
        if (!ok) {
            pnlCount->SetCaption(QString());
            Timer1->SetEnabled(false);
            return;
        }
        chkChgMade->SetValue(0);
        chkNewRec->SetValue(1);
        BlankForNext();
    } else if (added) {
        AskAboutLookedUpPerson();
        if (!RunChecks({K1, K2, K3b, K4, K7, K7b, K7c, K20, K21}, true))
            return;
        if (!InsertEmployee())
            return;
        pnlCount->SetCaption(QStringLiteral("Employee added."));
        Timer1->SetEnabled(true);
        BlankForNext();
    }
    PressManagerList();
}

void frmEmployees::cmdDelete_Click()
{
    txtNewPersID->SetText(QString());
    if (txtPersID->Text().isEmpty())
        return;
    if (!gDatabase().CanChange())
        return;
    bool gotIt = false, isKey = false;
    const long long pers = EmployeeIdFromText(DigitsAndDotOnly(binder_ ? binder_->GetFormData(QStringLiteral("PERSID"), gotIt, isKey)
                                                                       : txtPersID->Text()));
    bool okCompany = false;
    const long long company = EmployeeIdFromText(txtCompanyID->Text(), &okCompany);
    QString question = QStringLiteral("Are you sure to delete this employee?") + QChar(13)
        + QStringLiteral("This action will also delete ALL tax forms for this employee. ");
    // His forms that were printed or e-filed are named; Enter keeps him (Cancel is the default).
    if (okCompany) {
        const QString wentOut = app::WentOutSentence(
            app::Count1095FormsOut(QStringLiteral("f.COMPFEDID = ? AND f.PERSID = ?"), {db::Value(company), db::Value(pers)}),
            QStringLiteral("this employee's"));
        if (!wentOut.isEmpty())
            question += QChar(13) + wentOut;
    }
    if (ui::MsgBox(question, ui::vbOKCancel + ui::vbQuestion + ui::vbDefaultButton2, kTitle) != ui::vbOK)
        return;
    {
        db::Transaction work(gDatabase().GetDBHandle());
        bool ok = DeleteEmployeeTaxForms();
        ui::DoEvents();
        ui::DoEvents();
        ok = ok && okCompany
            && RunEmployeeStep(QStringLiteral("DELETE FROM Person WHERE PersID = ? AND COMPANYID = ?"), {pers, company},
                               QStringLiteral("Person.Delete"));
        ok = ok && work.Commit();
        if (ok)
            ClearEmployeeFields();
        else
            ShowEmployeeStoreFailure(QStringLiteral("The employee could not be deleted. Nothing was deleted."));
    }
    ui::DoEvents();
    SetAddressPlaceholders();
    ui::DoEvents();
    ComposeNameList();
    ui::DoEvents();
    PressManagerList();
    Unload();
}

// ---------------------------------------------------------------------------------------------
// Details filled from another company's employee

void frmEmployees::NoteLookedUpPerson(long long companyId, const QString& last, const QString& first, const QString& name2)
{
    lookedUp_.reset();
    bool ok = false;
    const long long own = EmployeeIdFromText(txtCompanyID->Text(), &ok);
    if (ok && own == companyId)
        return;
    QString company;
    RecordsetPtr snap;
    if (gDatabase().OpenSnap(snap, QStringLiteral("SELECT NAME FROM COMPANY WHERE COMPANYID = ?"), {db::Value(companyId)})) {
        try {
            if (!snap->Eof())
                company = QuoteToApostrophe(snap->Fields(0).toString().trimmed());
        } catch (const db::Error&) {
        }
        gDatabase().CloseSnap(snap);
    }
    if (company.isEmpty())
        company = QStringLiteral("company %1").arg(companyId);
    QString name = last.trimmed();
    if (!first.trimmed().isEmpty())
        name += (name.isEmpty() ? QString() : QStringLiteral(", ")) + first.trimmed();
    if (name.isEmpty())
        name = name2.trimmed();

    LookedUpPerson person;
    person.who = name + QStringLiteral(" of ") + company;
    person.first = first;
    person.last = last;
    for (ui::Control* c : std::initializer_list<ui::Control*>{txtFName, txtLName, txtMI, txtSuffix, txtName2, txtAddress1,
                                                               txtAddress2, txtCity, cboState, txtZip, cboCountry, cboProvince,
                                                               txtLocale, txtPostal})
        person.filled.emplace_back(c, app::BoxText(c));
    lookedUp_ = person;
    touched_.clear();
    // A company name ending in a period ("Acme Inc.") ends the sentence itself.
    const QString end = company.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".");
    ui::MsgBox(QStringLiteral("These details come from ") + name + QStringLiteral(", an employee of ") + company + end,
               ui::vbOKOnly + ui::vbInformation, kTitle);
}

void frmEmployees::AskAboutLookedUpPerson()
{
    if (!lookedUp_)
        return;
    const auto same = [](const QString& a, const QString& b) {
        return EnteredText(a).trimmed().compare(EnteredText(b).trimmed(), Qt::CaseInsensitive) == 0;
    };
    if (same(txtFName->Text(), lookedUp_->first) && same(txtLName->Text(), lookedUp_->last))
        return;
    const LookedUpPerson person = *lookedUp_;
    lookedUp_.reset();
    const QString question = QStringLiteral("The name is not the one of the person whose details were filled in (") + person.who
                             + QStringLiteral(").  Is this the same person?\r\n\r\nNo stores none of that person's details.");
    // Yes stores another person's details: No is the answer of Enter and Esc.
    if (ui::MsgBox(question, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, kTitle) == ui::vbYes)
        return;

    // A box still holding what the look-up gave it (as the entry step or the box's layout reads it)
    // was not typed by the user: it goes back to what a blank screen shows.
    const auto stillFilled = [](ui::Control* box, const QString& filled) {
        const QString now = app::BoxText(box);
        if (filled.trimmed().isEmpty() || now == filled)
            return !filled.trimmed().isEmpty();
        if (EnteredText(now).trimmed().compare(EnteredText(filled).trimmed(), Qt::CaseInsensitive) == 0)
            return true;
        const ValueReading r = ReadValue(ValueKind::Zip, filled);
        return r.taken && !r.none && r.shown == now;
    };
    bool country = false;
    for (const auto& [box, filled] : person.filled) {
        if (!stillFilled(box, filled) || std::find(touched_.begin(), touched_.end(), box) != touched_.end())
            continue;
        if (box == cboCountry)
            country = true;
        else if (box == txtCity)
            app::SetBoxText(box, QStringLiteral("City"));
        else if (box == cboState)
            app::SetBoxText(box, QStringLiteral("ST"));
        else if (box == txtZip)
            app::SetBoxText(box, QStringLiteral("ZIP"));
        else
            app::SetBoxText(box, QString());
    }
    txtForeignProvince->SetText(QString());
    txtForeignPostal->SetText(QString());
    if (country) {
        cboCountry->SetText(kUnitedStatesEntry);
        cboCountry->SetSelStart(0);
        countryRead_ = cboCountry->Text();
        txtCountryCode->SetText(QStringLiteral("US"));
        txtCountryName->SetText(kUnitedStates);
        cboProvince->SetText(QString());
        cboProvince->SetEnabled(false);
        cboState->SetEnabled(true);
        ApplyAddressLayout(QStringLiteral("US"));
        SetZipCaption();
    }
}

// ---------------------------------------------------------------------------------------------
// Openers

void ShowEmployeeScreenFromManager(bool newEmployee)
{
    gOutsideMasterPayers = 0;
    gOutsideDataList = -1;
    frmEmployees* f = frmEmployeesForm();
    f->chkChgMade->SetValue(newEmployee ? 0 : 1);
    f->chkNewRec->SetValue(newEmployee ? 1 : 0);
    if (newEmployee)
        f->cmdBlankScreen->SetValue(true);
    f->SetCaption(newEmployee ? QStringLiteral("Add Employee") : QStringLiteral("Edit Employee"));
    f->Show(ui::vbModal);
}

void ShowEmployeeScreenFromTaxForm(bool policyHolder)
{
    gOutsideMasterPayers = -1;
    gOutsideDataList = 0;
    frmDataList* list = frmDataListForm();
    const bool newEmployee = list->cmdDelete->Caption() == QLatin1String("&Cancel");
    const QString company = list->txtCompID->Text();
    frmEmployees* f = frmEmployeesForm();
    f->chkChgMade->SetValue(newEmployee ? 0 : 1);
    f->chkNewRec->SetValue(newEmployee ? 1 : 0);
    if (newEmployee) {
        f->txtCompanyID->SetText(company);
        f->cmdBlankScreen->SetValue(true);
    }
    const QString who = policyHolder ? QStringLiteral("Policy Holder") : QStringLiteral("Employee");
    f->SetCaption((newEmployee ? QStringLiteral("Add ") : QStringLiteral("Edit ")) + who);
    f->Show(ui::vbModal);
    if (frmEmployees* still = ui::Forms::Find<frmEmployees>())
        still->Unload();
}

void InstallEmployeeScreenOpeners()
{
    entryScreens().showEmployeeScreen = [](bool newEmployee) { ShowEmployeeScreenFromManager(newEmployee); };
}
