// The Form 1095-B screen (see frm1095B.h).
#include "forms/1095b/frm1095B.h"
#include "app/AddressBlock.h"
#include "app/FormCopy.h"
#include "app/ValueBoxes.h"
#include "app/RequiredFields.h"
#include "app/MainWindowParts.h"
#include "app/RunState.h"
#include "app/Screens.h"
#include "companies/frmCompany.h"
#include "data/AddressRoutines.h"
#include "data/DBObj.h"
#include "data/StreetLines.h"
#include "data/Services.h"
#include "data/TextRoutines.h"
#include "data/TinRoutines.h"
#include "employees/frmDataList.h"
#include "employees/frmEmployees.h"
#include "employees/modDataList.h"
#include "employees/modEmployee.h"
#include "data/ValueRules.h"
#include "employees/EmployeeRules.h"
#include "forms/1095b/mod1095B.h"
#include "platform/db/Transaction.h"
#include "platform/os/Shell.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Events.h"
#include "platform/ui/Forms.h"
#include <QColor>
#include <QScopedValueRollback>
#include <algorithm>

namespace {

const QString kTitle = QStringLiteral("1095-B");
const QString kBox11Invalid = QStringLiteral("You have entered an invalid EIN in Box 11. Please enter a valid EIN.");
const QString kDeleteCaption = QStringLiteral("&Delete");
const QString kCancelCaption = QStringLiteral("&Cancel");
constexpr int kKeyEscape = 27; // the character code KeyPress sees for Esc

const char* const kMonthCaptions[12] = {"Jan", "Feb", "Mar", "Apr", "May", "June", "July", "Aug", "Sept", "Oct", "Nov", "Dec"};

// The layout of the paper form, in twips.
constexpr int kWidth = 14820;     // client width: beside the 4200-twip data list on a 1280-pixel screen
constexpr int kTabTop = 720;
constexpr int kTabHeight = 6420;
constexpr int kRowCaption = 210;  // height of a box's caption line above it
constexpr int kBoxHeight = 300;

QColor Paper() { return QColor(0xFF, 0xFF, 0xF4); }
QColor HeadingBack() { return QColor(0x20, 0x20, 0x20); }

// The origin code being chosen came by the keys of the closed box (ChooseOriginByKey).
bool g_originChosenByKey = false;

// Up and Down (and Page Up and Page Down, which the closed box takes alike) move the choice one
// entry, as in a drop-down list. Alt+Down opens the list; keys in the open list are its own.
void ChooseOriginByKey(ui::ComboBox* box, int& keyCode, int shift)
{
    if (shift != 0 || box->DroppedDown())
        return;
    int step = 0;
    switch (keyCode) {
    case ui::vbKeyUp:
    case ui::vbKeyPageUp: step = -1; break;
    case ui::vbKeyDown:
    case ui::vbKeyPageDown: step = 1; break;
    default: return;
    }
    keyCode = 0;
    const int count = box->ListCount();
    if (count == 0)
        return;
    const int at = box->ListIndex();
    const int to = at < 0 ? 0 : std::clamp(at + step, 0, count - 1);
    if (to == at)
        return;
    const QScopedValueRollback<bool> byKey(g_originChosenByKey, true);
    box->SetListIndex(to);
}

void SelectAll(ui::TextBox* box)
{
    box->SetSelStart(0);
    box->SetSelLength(int(box->Text().size()));
}

} // namespace

frm1095B* frm1095BForm() { return ui::Forms::Get<frm1095B>(); }

frm1095B::frm1095B() : ui::Form(QStringLiteral("frm1095B")), Screen1095B(this)
{
    SetCaption(QStringLiteral("Tax Form 1095-B"));
    SetClientSize(kWidth, 8700);
    BuildControls();

    OnLoad = [this] { Form_Load(); };
    // No page is turned when another window takes the activation: the page that holds the cursor
    // stays in sight, and the cursor comes back to its box there (a refused save names a box of any
    // page, and puts the cursor there while the data list has the activation).
    OnActivate = [this] { Form_Activate(); };
    OnQueryUnload = [this](int& cancel, int mode) { Form_QueryUnload(cancel, mode); };
    OnUnload = [this](int& cancel) { Form_Unload(cancel); };

    cmdNew->OnClick = [] { frmDataListForm()->cmdNew->SetValue(true); };
    cmdSave->OnClick = [] { frmDataListForm()->cmdSave->SetValue(true); };
    cmdDelete->OnClick = [] { frmDataListForm()->cmdDelete->SetValue(true); };
    cmdCompPrint->OnClick = [this] { cmdCompPrint_Click(); };
    cboCode->OnChange = [this] { cboCode_Change(); };
    cboCode->OnClick = [this] { cboCode_Click(); };
    cboCode->OnKeyDown = [this](int& keyCode, int shift) { ChooseOriginByKey(cboCode, keyCode, shift); };

    // Part I: name, SSN and address belong to the employee record and open the employee screen.
    for (ui::Control* b : HolderBoxes()) {
        b->OnClick = [this] { EditPolicyHolder(); };
        // By Enter where a refused save has named the employee screen (not in a box the user has
        // typed into, where Enter after the value leaves it as it always did).
        app::EnterOpens(b, [this, b] {
            if (!sentToEmployee_ || typed_.Typed(b))
                return false;
            EditPolicyHolder();
            return true;
        });
    }
    for (ui::TextBox* b : {txt_FName, txtMI, txt_LName, txt_SSN, txt_DOB, txtSHOP})
        b->OnGotFocus = [b] { SelectAll(b); };
    txt_FName->OnKeyPress = [this](int& k) { txt_FName_KeyPress(k); };
    txt_DOB->OnKeyPress = [this](int& k) { txt_DOB_KeyPress(k); };
    txt_DOB->OnChange = [this] { MarkEdited(); };

    // Part II: typing only while the origin code is not E; the name, state and postal code without
    // punctuation. A street or city takes what the street rule keeps ("12 1/2 Main St", "#4").
    for (ui::TextBox* b : {txtCompName, txtCompAddress, txtCompCity, txtCompState, txtCompPostal}) {
        b->OnGotFocus = [b] { SelectAll(b); };
        b->OnChange = [this] { MarkEdited(); };
        const bool street = b == txtCompAddress || b == txtCompCity;
        b->OnKeyPress = [this, street](int& k) {
            if (BlockPart2ForCodeE() || (!street && f1095b::IsPunctuationKey(k)))
                k = 0;
        };
    }
    txtCompEIN->OnGotFocus = [this] { SelectAll(txtCompEIN); };
    txtCompEIN->OnKeyPress = [this](int& k) {
        if (BlockPart2ForCodeE())
            k = 0;
        else
            EinKeyPress(txtCompEIN, k);
    };
    txtCompEIN->OnChange = [this] { MarkEdited(); };
    // Leaving Box 11 reads it by the EIN reader (WireValueBoxes).
    txtCompEIN->OnLostFocus = [this] { txtCompEIN->SetMaxLength(11); };

    // Part III: the filer company, edited on the company screen.
    for (ui::TextBox* b : {txtIssuerName, txtIssuerState, txtIssuerPostal}) {
        b->OnKeyPress = [](int& k) {
            if (f1095b::IsPunctuationKey(k))
                k = 0;
        };
    }
    // Line 18, the telephone number, takes its layout as it is typed, as on the company screen.
    txtIssuerContact->OnKeyPress = [this](int& k) { app::TypePhoneKey(txtIssuerContact, k); };
    txtIssuerEIN->OnKeyPress = [this](int& k) { EinKeyPress(txtIssuerEIN, k); };
    for (ui::TextBox* b : {txtIssuerName, txtIssuerEIN, txtIssuerContact, txtIssuerAddress, txtIssuerCity, txtIssuerState,
                           txtIssuerPostal}) {
        b->OnGotFocus = [b] { SelectAll(b); };
        b->OnChange = [this] { MarkEdited(); };
        b->OnClick = [this] { EditIssuerCompany(); };
        app::EnterOpens(b, [this, b] {
            if (!sentToCompany_ || typed_.Typed(b))
                return false;
            EditIssuerCompany();
            return true;
        });
    }

    txtVoid->OnClick = [this] { txtVoid_Click(); };
    txtCorrected->OnClick = [this] { txtCorrected_Click(); };
    txtCorrected->OnGotFocus = [this] { SelectAll(txtCorrected); };
    txtCorrected->OnChange = [this] { MarkEdited(); };
    // A typed X marks these two alone: the void box's click asks to delete the form, the corrected
    // box's wipes Parts II to IV, which no key does. Delete takes the mark off.
    for (ui::TextBox* b : {txtVoid, txtCorrected}) {
        app::TypedMarkKeys(b);
        b->OnLostFocus = [b] { b->SetText(b->Text().toUpper()); };
    }
    lblInstruction->OnClick = [this] { lblInstruction_Click(); };
    WireValueBoxes();
}

frm1095B::~frm1095B() = default;

void frm1095B::WireValueBoxes()
{
    namespace er = employee_rules;
    const auto firstPage = [this] { tab1095B->SetTab(0); };
    // Judged once the form names a holder, as the save's other checks are.
    const auto named = [this] { return !txt_FName->Text().isEmpty() || !txt_LName->Text().isEmpty(); };
    auto add = [&](ui::TextBox* box, ValueKind kind, const QString& message, std::function<bool()> judged = {},
                   bool withReason = false, bool required = false) {
        app::ValueBox vb;
        vb.box = box;
        vb.kind = kind;
        vb.message = message;
        vb.title = kTitle;
        vb.icon = ui::vbInformation;
        vb.judged = judged ? std::move(judged) : named;
        vb.showPage = firstPage;
        vb.withReason = withReason;
        if (required)
            vb.required = [] { return true; };
        valueBoxes_.Add(std::move(vb));
    };
    er::AddNameBoxChecks(valueBoxes_, txt_FName, txt_LName, kTitle, ui::vbInformation, firstPage);
    // The holder: a date of birth month first (the message says so when it is not one).
    add(txt_DOB, ValueKind::BirthDate, f1095b::kHolderDobMissing, {}, true);
    // The holder's address.
    add(txt_Address, ValueKind::Street, er::kStreetMissing, {}, false, true);
    // At most the e-file's street line, unless the box holds the holder's own two stored lines,
    // which the e-file sends apart.
    {
        app::ValueBox line = app::EmployeeStreetLineBox(txt_Address, er::kStreetTooLong, txtCompanyID, txtPersID, named);
        line.title = kTitle;
        line.icon = ui::vbInformation;
        line.showPage = firstPage;
        valueBoxes_.Add(std::move(line));
    }
    add(txt_City, ValueKind::City, er::kCityMissing);
    // The state and ZIP code as United States ones unless the employee screen stores the holder
    // abroad (the boxes then show the province and the postal code).
    const auto inUs = [this, named] { return named() && EmployeeInUnitedStates(txtCompanyID->Text(), txtPersID->Text()); };
    add(txt_State, ValueKind::State, er::kStateUnknown, inUs);
    // The employee's territory is the state of the address: another state beside it is refused.
    {
        app::ValueBox territory;
        territory.box = txt_State;
        territory.kind = ValueKind::State;
        territory.title = kTitle;
        territory.icon = ui::vbInformation;
        // A state the reader refuses is the box's own check's, above.
        territory.judged = [this, inUs] { return inUs() && ReadValue(ValueKind::State, txt_State->Text()).taken; };
        territory.showPage = firstPage;
        territory.refusedBeside = [this](const QString& state) {
            return EmployeeStateRefusal(txtCompanyID->Text(), txtPersID->Text(), state);
        };
        valueBoxes_.Add(std::move(territory));
    }
    add(txt_Postal, ValueKind::Zip, er::kZipMissing, inUs);
    // Abroad, line 6 holds the province, which the e-file takes of at most two characters.
    add(txt_State, ValueKind::Province, er::kProvinceTooLong, [this, named] {
        return named() && !EmployeeInUnitedStates(txtCompanyID->Text(), txtPersID->Text());
    });
    // The suffix is the holder's as every form's judge reads it: refused, it is named as the judge
    // names it, on the employee screen, which the holder's boxes then open with the form kept.
    {
        const QString wrong = QStringLiteral("Please enter a suffix of up to 3 letters or digits, such as Jr, Sr or III.");
        app::ValueBox suffix;
        suffix.box = txtSuffix;
        suffix.kind = ValueKind::Suffix;
        suffix.message = wrong;
        suffix.title = kTitle;
        suffix.judged = named;
        suffix.showPage = firstPage;
        suffix.refuse = [this, wrong](const ValueReading&) {
            if (const auto refused = app::SuffixRefusal(QStringLiteral("policy holder"), txtSuffix->Text()))
                TellJudgeRefusal(app::JudgedForm::F1095B, *refused);
            else
                ui::MsgBox(wrong, ui::vbInformation, kTitle);
        };
        valueBoxes_.Add(std::move(suffix));
    }
    // Part II's and Part III's streets go to the e-file as one line of at most its street line,
    // unless they are the company's own two stored lines, which it sends apart.
    const auto companysOwn = [this](const QString& street) {
        return IsCompanysOwnStreet(app::KeyNumber(txtCompanyID->Text()), street);
    };
    for (ui::TextBox* street : {txtCompAddress, txtIssuerAddress}) {
        app::ValueBox line = app::StreetLineBox(street, QStringLiteral("Please shorten the street address."), companysOwn,
                                                named);
        line.title = kTitle;
        line.icon = ui::vbInformation;
        line.showPage = firstPage;
        valueBoxes_.Add(std::move(line));
    }
    // Box 11, the employer's EIN, whenever it holds one: a wrong count of digits (or a letter) has
    // the box's own message, a prefix the IRS never gives the EIN message every TIN box shows.
    {
        app::ValueBox vb;
        vb.box = txtCompEIN;
        vb.kind = ValueKind::Ein;
        vb.judged = [] { return true; };
        vb.showPage = firstPage;
        vb.refuse = [](const ValueReading& r) {
            if (r.refusal == ValueRefusal::NotIssued)
                ShowInvalidEinMessage();
            else
                ui::MsgBox(kBox11Invalid, ui::vbInformation, kTitle);
        };
        valueBoxes_.Add(std::move(vb));
    }
    // Part II, the employer, always in the United States; Part III where the filer is.
    add(txtCompState, ValueKind::State, f1095b::kEmployerStateWrong);
    add(txtCompPostal, ValueKind::Zip, f1095b::kEmployerZipWrong);
    const auto filerInUs = [this] {
        return f1095b::FilerInUnitedStates(f1095b::PositiveNumber(frmDataListForm()->txtCompID->Text()));
    };
    add(txtIssuerState, ValueKind::State, f1095b::kIssuerStateWrong, filerInUs);
    add(txtIssuerPostal, ValueKind::Zip, f1095b::kIssuerZipWrong, filerInUs);
    add(txtIssuerContact, ValueKind::Phone, QStringLiteral("Please complete company's telephone number."));
    // The covered individuals' names by the name rule every route shares, shown as stored once
    // left. (The holder's names belong to the employee record and take the rule there.)
    for (int line = 23; line <= 40; ++line) {
        app::ValueBox vb;
        vb.box = Covered(line, 0);
        vb.kind = ValueKind::Name;
        vb.message = QStringLiteral("Please correct the name of the covered individual on line %1.").arg(line);
        vb.title = kTitle;
        vb.icon = ui::vbInformation;
        // A name of blanks is left as it is, for the line's own checks.
        vb.judged = [named, box = vb.box] { return named() && !TrimWhiteSpace(box->Text()).isEmpty(); };
        vb.showPage = [this, line] { tab1095B->SetTab(line <= 28 ? 1 : 2); };
        vb.withReason = true;
        // A name longer than the printed column holds (one a file brought) is refused, never cut.
        vb.most = kCoveredNameMost;
        valueBoxes_.Add(std::move(vb));
    }
    // The texts of no kind of their own (the holder's, the employer's and the issuer's names, their
    // cities, line 9) as the user saw them, when left and at the save.
    for (ui::TextBox* b : {txt_FName, txtMI, txt_LName, txtSHOP, txtCompName, txtCompCity, txtIssuerName, txtIssuerCity})
        valueBoxes_.AddText(b);
    // Once every box has its leave step: the changes the user makes to any box behind a column are
    // told apart from the screen's own (a load, a leave step, a save).
    std::vector<ui::Control*> boxes;
    for (const FieldRow& r : PageOneRows())
        boxes.push_back(r.control);
    for (int line = 29; line <= 40; ++line)
        for (int i = 0; i < kItems; ++i)
            boxes.push_back(Covered(line, i));
    typed_.Watch(boxes);
}

std::optional<ValueKind> frm1095B::KindOf(const ui::Control* box) const
{
    if (box == txt_SSN)
        return ValueKind::Ssn;
    if (const std::optional<ValueKind> kind = valueBoxes_.KindOf(box))
        return kind;
    for (int line = kFirstLine; line < kFirstLine + kLines; ++line)
        if (const std::optional<ValueKind> kind = Line(line).KindOf(dynamic_cast<const ui::TextBox*>(box)))
            return kind;
    return std::nullopt;
}

bool frm1095B::KeepsStored(const QString& column, const db::Value& value) const
{
    return loaded_.Keeps(column, value, f1095b::PositiveNumber(txtPersID->Text()), lblIDClient->Text().trimmed(),
                         f1095b::PositiveNumber(txtCompanyID->Text()));
}

db::Value frm1095B::StoredToWrite(const QString& column, const ui::Control* box, const QString& text) const
{
    bool continuation = false;
    for (int line = 29; line <= 40 && !continuation; ++line)
        for (int i = 0; i < kItems && !continuation; ++i)
            continuation = Covered(line, i) == box;
    return (continuation ? loadedTwo_ : loaded_)
        .ToStore(column, f1095b::PositiveNumber(txtPersID->Text()), lblIDClient->Text().trimmed(),
                 f1095b::PositiveNumber(txtCompanyID->Text()), typed_.Typed(box), text, KindOf(box));
}

// ---- Layout ---------------------------------------------------------------------------------------

ui::Label* frm1095B::Caption(ui::Container* parent, const QString& text, int left, int top, int width, int height)
{
    auto* l = new ui::Label(parent, QStringLiteral("lblCaption"), text);
    l->Move(left, top, width, height);
    l->SetFontSize(7.5);
    l->SetBackStyle(0);
    return l;
}

ui::Label* frm1095B::PartHeading(ui::Container* parent, const QString& title, int top)
{
    // As on the paper form: the part's name in white on a black bar.
    auto* t = new ui::Label(parent, QStringLiteral("lblPart"), QStringLiteral(" ") + title);
    t->Move(120, top, std::min(kWidth - 360, int(title.size()) * 105 + 360), 255);
    t->SetBackColor(HeadingBack());
    t->SetForeColor(Qt::white);
    t->SetFontBold(true);
    return t;
}

ui::TextBox* frm1095B::Box(ui::Container* parent, const QString& name, int left, int top, int width, int maxLength)
{
    auto* b = new ui::TextBox(parent, name);
    b->Move(left, top, width, kBoxHeight);
    b->SetMaxLength(maxLength);
    return b;
}

void frm1095B::BuildCoveredLines(ui::TabPage* page, int firstLine, int lastLine)
{
    // Columns as on the form: (a) name, (b) SSN, (c) DOB, (d) all 12 months, (e) the months.
    const int nameLeft = 480, ssnLeft = 4800, dobLeft = 6240, allLeft = 7620, monthLeft = 8340, monthStep = 525;
    const int head = 120;
    PartHeading(page,
                firstLine == kFirstLine
                    ? QStringLiteral("Part IV:  Covered Individuals (Enter the information for each covered individual(s).)")
                    : QStringLiteral("Part IV:  Covered Individuals -- Continuation Sheet"),
                head);
    const int capTop = head + 330;
    Caption(page, QStringLiteral("(a) Name of covered individual(s)"), nameLeft, capTop, 4200, 420);
    Caption(page, QStringLiteral("(b) SSN"), ssnLeft, capTop, 1380, 420);
    Caption(page, QStringLiteral("(c) DOB (If SSN is not available)"), dobLeft, capTop, 1320, 630)->SetWordWrap(true);
    Caption(page, QStringLiteral("(d) Covered all 12 months"), allLeft - 60, capTop, 780, 690)->SetWordWrap(true);
    Caption(page, QStringLiteral("(e) Months of coverage"), monthLeft, capTop, 12 * monthStep - 60, 210);
    for (int m = 0; m < 12; ++m) {
        auto* c = Caption(page, QString::fromLatin1(kMonthCaptions[m]), monthLeft + m * monthStep, capTop + 420, monthStep - 60);
        c->SetAlignment(ui::vbCenter);
    }
    const int firstTop = capTop + 690;
    const int step = lastLine - firstLine > 6 ? 390 : 450;
    for (int line = firstLine; line <= lastLine; ++line) {
        const int top = firstTop + (line - firstLine) * step;
        auto* n = Caption(page, QString::number(line), 120, top + 45, 330);
        n->SetFontBold(true);
        // Each line: name, SSN, date of birth, all 12 months, the months, with the row's rules.
        app::CoveredRowOptions o;
        o.line = line;
        o.columnPrefix = QStringLiteral("PART4_");
        o.table = line <= 28 ? QStringLiteral("1095B") : QStringLiteral("1095B2");
        o.nameLimit = (line >= 37 && line <= 39) ? 0 : 28;   // lines 37 to 39 take a longer name, to the
                                                             // most the printed column holds (WireValueBoxes)
        o.keysNeedName = false;
        o.title = kTitle;
        o.top = top;
        o.height = kBoxHeight;
        o.lefts = {nameLeft, ssnLeft, dobLeft, allLeft + 120};
        o.widths = {4260, 1380, 1320, 420};
        for (int m = 0; m < 12; ++m) {
            o.lefts[size_t(4 + m)] = monthLeft + m * monthStep + 30;
            o.widths[size_t(4 + m)] = 420;
        }
        o.active = [] {
            const frmDataList* list = ui::Forms::Find<frmDataList>();
            return list && !list->txtCompID->Text().isEmpty();
        };
        o.edited = [this] { MarkEdited(); };
        lines_[size_t(line - kFirstLine)] = std::make_unique<app::CoveredRow>(page, std::move(o));
        SayWhenDeleteUncovers(line);
    }
}

// Delete on a mark box takes the mark off without the click's table; where it takes a named line's
// last mark off, the line covers nobody: the user is told at once, in the words the save uses.
void frm1095B::SayWhenDeleteUncovers(int line)
{
    const auto covers = [this, line] {
        const app::CoveredRow& row = Line(line);
        // As the save reads the marks: blanks alone are no all-12-months mark.
        if (!row.AllYear()->Text().trimmed().isEmpty())
            return true;
        for (int i = 4; i < app::CoveredRow::size(); ++i)
            if (!row[i]->Text().isEmpty())
                return true;
        return false;
    };
    const auto say = [this, line, covers](bool before) {
        if (before && !covers() && !Line(line).Name()->Text().trimmed().isEmpty())
            ui::MsgBox(QStringLiteral("Please check at least one month of coverage in Part IV, Line %1.").arg(line),
                       ui::vbOKOnly + ui::vbExclamation, kTitle);
    };
    for (int i = 3; i < app::CoveredRow::size(); ++i) {
        ui::TextBox* box = Line(line)[i];
        box->OnKeyDown = [keyDown = box->OnKeyDown, covers, say](int& keyCode, int shift) {
            const bool before = covers();
            if (keyDown)
                keyDown(keyCode, shift);
            say(before);
        };
    }
}

void frm1095B::BuildControls()
{
    SetBackColor(Paper());
    // Heading: the form's name and year, the marks at the right, the save notice between.
    auto* title = new ui::Label(this, QStringLiteral("lblTitle"), QStringLiteral("Form 1095-B   Health Coverage"));
    title->Move(120, 90, 4400, 330);
    title->SetFontSize(12);
    title->SetFontBold(true);
    title->SetBackStyle(0);
    lblFormYear = new ui::Label(this, QStringLiteral("lblFormYear"), QStringLiteral("2015"));
    lblFormYear->Move(4560, 60, 900, 390);
    lblFormYear->SetFontSize(14);
    lblFormYear->SetFontBold(true);
    lblFormYear->SetBackStyle(0);
    lblInstruction = new ui::Label(this, QStringLiteral("lblInstruction"), QStringLiteral("Official 1095-B  IRS Instructions"));
    lblInstruction->Move(120, 450, 3200, 225);
    lblInstruction->SetForeColor(Qt::blue);
    lblInstruction->SetFontBold(true);
    lblInstruction->SetBackStyle(0);
    QFont link = lblInstruction->Font();
    link.setUnderline(true);
    lblInstruction->SetFont(link);
    lblRecordUpdated = new ui::Label(this, QStringLiteral("lblRecordUpdated"));
    lblRecordUpdated->Move(5700, 150, 4200, 300);
    lblRecordUpdated->SetForeColor(QColor(0x00, 0x70, 0x00));
    lblRecordUpdated->SetFontBold(true);
    lblRecordUpdated->SetBackStyle(0);
    lblRecordUpdated->SetVisible(false);
    lblTaxCount = new ui::Label(this, QStringLiteral("lblTaxCount"), QStringLiteral("This policy holder has more than 6 covered names."));
    lblTaxCount->Move(5700, 450, 4200, 225);
    lblTaxCount->SetVisible(false);

    auto mark = [this](const char* name, const char* caption, int top) {
        auto* b = new ui::TextBox(this, QString::fromLatin1(name));
        b->Move(12600, top, 300, 285);
        b->SetMaxLength(1);
        b->SetAlignment(ui::vbCenter);
        b->SetFontBold(true);
        b->SetTabStop(false);
        auto* c = new ui::Label(this, QStringLiteral("lblMark"), QString::fromLatin1(caption));
        c->Move(12960, top + 45, 1400, 225);
        c->SetBackStyle(0);
        return b;
    };
    txtVoid = mark("txtVoid", "VOID", 60);
    txtCorrected = mark("txtCorrected", "CORRECTED", 375);

    tab1095B = new ui::TabStrip(this, QStringLiteral("tab1095B"));
    tab1095B->Move(60, kTabTop, kWidth - 120, kTabHeight);
    ui::TabPage* p1 = tab1095B->AddTab(QStringLiteral("Part  I, II && III"));
    ui::TabPage* p4 = tab1095B->AddTab(QStringLiteral("Part  IV"));
    ui::TabPage* p4b = tab1095B->AddTab(QStringLiteral("Part  IV (Continued)"));

    // Part I, lines 1 to 9.
    int top = 90;
    PartHeading(p1, QStringLiteral("Part I:  Responsible Individual (Policy Holder)"), top);
    top += 330;
    Caption(p1, QStringLiteral("1  Name of responsible individual (first name, middle initial, last name, suffix)"), 120, top, 8400);
    Caption(p1, QStringLiteral("2  Social security number (SSN)"), 8760, top, 2500);
    Caption(p1, QStringLiteral("3  Date of birth (If SSN is not available)"), 11400, top, 3180);
    top += kRowCaption;
    txt_FName = Box(p1, QStringLiteral("txt_FName"), 120, top, 3600, 40);
    txtMI = Box(p1, QStringLiteral("txtMI"), 3780, top, 420, 1);
    txtMI->SetAlignment(ui::vbCenter);
    txt_LName = Box(p1, QStringLiteral("txt_LName"), 4260, top, 3600, 40);
    txtSuffix = Box(p1, QStringLiteral("txtSuffix"), 7920, top, 600, 3);
    txtSuffix->SetAlignment(ui::vbCenter);
    txtSuffix->SetToolTipText(QStringLiteral("Suffix"));
    txt_SSN = Box(p1, QStringLiteral("txt_SSN"), 8760, top, 2400, 11);
    txt_SSN->SetAlignment(ui::vbCenter);
    txt_DOB = Box(p1, QStringLiteral("txt_DOB"), 11400, top, 2000, 11);
    txt_DOB->SetAlignment(ui::vbCenter);
    top += 390;
    Caption(p1, QStringLiteral("4  Street address (including apartment no.)"), 120, top, 5700);
    Caption(p1, QStringLiteral("5  City or town"), 6000, top, 2900);
    Caption(p1, QStringLiteral("6  State or province "), 9060, top, 2300);
    Caption(p1, QStringLiteral("7  Country and ZIP or foreign postal code "), 11520, top, 3060);
    top += kRowCaption;
    txt_Address = Box(p1, QStringLiteral("txt_Address"), 120, top, 5760, 64);
    txt_Address2 = Box(p1, QStringLiteral("txt_Address2"), 120, top, 5760, 0);
    txt_Address2->SetVisible(false);
    txt_City = Box(p1, QStringLiteral("txt_City"), 6000, top, 2940, 19);
    txt_State = Box(p1, QStringLiteral("txt_State"), 9060, top, 2340, 22);
    txt_Postal = Box(p1, QStringLiteral("txt_Postal"), 11520, top, 2940, 23);
    top += 420;
    auto* line8 = Caption(p1, QStringLiteral("8  Enter letter identifying Origin of the Policy (see instructions for codes):"), 120,
                          top - 30, 5100, 420);
    line8->SetWordWrap(true);
    cboCode = new ui::ComboBox(p1, QStringLiteral("cboCode"));
    cboCode->Move(5400, top, 4100, 315);
    auto* line9 = Caption(p1, QStringLiteral("9  Small Business Health Options Program (SHOP) Marketplace identifier, if applicable"),
                          9660, top - 30, 3300, 420);
    line9->SetWordWrap(true);
    txtSHOP = Box(p1, QStringLiteral("txtSHOP"), 13020, top, 1440, 0);
    txtSHOP->SetAlignment(ui::vbCenter);
    txtSHOP->SetBackColor(QColor(0xD8, 0xD8, 0xD8));
    txtSHOP->SetEnabled(false);
    txtSHOP->SetLocked(true);
    txtSHOP->SetTabStop(false);

    // Part II, lines 10 to 15.
    top += 510;
    PartHeading(p1, QStringLiteral("Part II:  Employer Sponsored Coverage (see instructions)"), top);
    top += 330;
    Caption(p1, QStringLiteral("10  Employer name"), 120, top, 8800);
    Caption(p1, QStringLiteral("11  Employer identification number (EIN)"), 9060, top, 3500);
    top += kRowCaption;
    txtCompName = Box(p1, QStringLiteral("txtCompName"), 120, top, 8820, 41);
    txtCompEIN = Box(p1, QStringLiteral("txtCompEIN"), 9060, top, 2340, 11);
    txtCompEIN->SetAlignment(ui::vbCenter);
    txtCompEIN->SetFontBold(true);
    top += 390;
    Caption(p1, QStringLiteral("12  Street address (including room or suite no.)"), 120, top, 5700);
    Caption(p1, QStringLiteral("13  City or town"), 6000, top, 2900);
    Caption(p1, QStringLiteral("14  State or province"), 9060, top, 2300);
    Caption(p1, QStringLiteral("15  Country and ZIP or foreign postal code"), 11520, top, 3060);
    top += kRowCaption;
    txtCompAddress = Box(p1, QStringLiteral("txtCompAddress"), 120, top, 5760, 41);
    txtCompCity = Box(p1, QStringLiteral("txtCompCity"), 6000, top, 2940, 19);
    txtCompState = Box(p1, QStringLiteral("txtCompState"), 9060, top, 2340, 22);
    txtCompPostal = Box(p1, QStringLiteral("txtCompPostal"), 11520, top, 2940, 23);

    // Part III, lines 16 to 22.
    top += 450;
    PartHeading(p1, QStringLiteral("Part III:  Issuer or Other Coverage Provider (see instructions)"), top);
    top += 330;
    Caption(p1, QStringLiteral("16  Name"), 120, top, 5100);
    Caption(p1, QStringLiteral("17  Employer identification number (EIN)"), 5400, top, 3600);
    Caption(p1, QStringLiteral("18  Contact telephone number"), 9060, top, 3000);
    top += kRowCaption;
    txtIssuerName = Box(p1, QStringLiteral("txtIssuerName"), 120, top, 5160, 41);
    txtIssuerEIN = Box(p1, QStringLiteral("txtIssuerEIN"), 5400, top, 2700, 11);
    txtIssuerEIN->SetAlignment(ui::vbCenter);
    txtIssuerEIN->SetFontBold(true);
    txtIssuerContact = Box(p1, QStringLiteral("txtIssuerContact"), 9060, top, 2940, 23);
    txtIssuerContact->SetAlignment(ui::vbCenter);
    txtIssuerContact->SetFontBold(true);
    top += 390;
    Caption(p1, QStringLiteral("19  Street address (including room or suite no.)"), 120, top, 5700);
    Caption(p1, QStringLiteral("20  City or town"), 6000, top, 2900);
    Caption(p1, QStringLiteral("21  State or province"), 9060, top, 2300);
    Caption(p1, QStringLiteral("22  Country and ZIP or foreign postal code"), 11520, top, 3060);
    top += kRowCaption;
    txtIssuerAddress = Box(p1, QStringLiteral("txtIssuerAddress"), 120, top, 5760, 41);
    txtIssuerCity = Box(p1, QStringLiteral("txtIssuerCity"), 6000, top, 2940, 19);
    txtIssuerState = Box(p1, QStringLiteral("txtIssuerState"), 9060, top, 2340, 22);
    txtIssuerPostal = Box(p1, QStringLiteral("txtIssuerPostal"), 11520, top, 2940, 23);

    BuildCoveredLines(p4, 23, 28);
    BuildCoveredLines(p4b, 29, 40);
    txt28 = Covered(28, 0);

    // Working boxes the data list and the saves use; never shown.
    auto hidden = [this](const char* name) {
        auto* b = new ui::TextBox(this, QString::fromLatin1(name));
        b->Move(0, 0, 600, 285);
        b->SetVisible(false);
        b->SetTabStop(false);
        return b;
    };
    txtPersID = hidden("txtPersID");
    txtPersID->SetEnabled(false);
    txtPersID->SetLocked(true);
    txtCompanyID = hidden("txtCompanyID");
    txtCompanyID->SetEnabled(false);
    txtCompanyID->SetLocked(true);
    lblIDClient = hidden("lblIDClient");
    lblIDClient->SetMaxLength(2);
    txtIndex = hidden("txtIndex");
    txtTransIndex = hidden("txtTransIndex");
    txtNameList = hidden("txtNameList");

    const int buttonsTop = kTabTop + kTabHeight + 150;
    auto button = [this, buttonsTop](const char* name, const char* caption, int left) {
        auto* b = new ui::CommandButton(this, QString::fromLatin1(name), QString::fromLatin1(caption));
        b->Move(left, buttonsTop, 1500, 420);
        return b;
    };
    cmdNew = button("cmdNew", "&New", 4560);
    cmdSave = button("cmdSave", "&Save", 6240);
    cmdDelete = button("cmdDelete", "&Delete", 7920);
    cmdCompPrint = button("cmdCompPrint", "P&rint", 9600);
}

// ---- Lifecycle ------------------------------------------------------------------------------------

void frm1095B::Form_Load()
{
    lblFormYear->SetCaption(QStringLiteral("2015"));
    SetLeft(frmDataListForm()->Width() + 5);
    SetTop(0);
    app::SetStatus(QStringLiteral("Form 1095-B"));
    Clear1095Bform();
    Display1095bCount();
    bChange = 0;
    cboCode->Clear();
    for (const QString& code : f1095b::PolicyOriginCode())
        cboCode->AddItem(code);
    cboCode->SetListIndex(0);
    tab1095B->SetTab(0);
}

void frm1095B::Form_Activate() { app::SetStatus(QStringLiteral("Tax Form 1095-B")); }


void frm1095B::Form_QueryUnload(int& cancel, int unloadMode)
{
    if (unloadMode != ui::vbFormControlMenu)
        return;
    if (DataEditted1095B()) {
        cancel = 1;
        return;
    }
    ui::DoEvents();
}

void frm1095B::Form_Unload(int& /*cancel*/)
{
    ReleaseBindings1095B();
    if (frmDataList* list = ui::Forms::Find<frmDataList>(); list && !list->IsUnloaded())
        list->Unload();
}

void frm1095B::cmdCompPrint_Click()
{
    if (DataEditted1095B())
        return;
    ui::Forms::UnloadNamed(QStringLiteral("frmTaxPrint"));
    if (frmDataList* list = ui::Forms::Find<frmDataList>())
        list->Unload();
    ShowTutorialIfEnabled();
    ui::DoEvents();
    if (gTutorialClosed == 0)
        SetTutorialTab(4);
    gPrintScreenOpen = -1;
    RunEntry(entryScreens().showTaxPrint);
}

// ---- Box 8 ----------------------------------------------------------------------------------------

void frm1095B::cboCode_Change() { MarkEdited(); }

void frm1095B::cboCode_Click()
{
    // A code picked from the list is an edit as a typed one is.
    MarkEdited();
    const QString code = f1095b::OriginLetter(cboCode->Text());
    if (code.isEmpty())
        return;
    // A code picked from the open list moves the cursor on to the part it asks for; one chosen by
    // the keys of the closed box leaves it in the box, for the next key.
    const bool moveOn = !g_originChosenByKey;
    if (code == QLatin1String("A")) {
        EnablePart2(true);
        if (moveOn)
            txtCompName->TrySetFocus();
    } else if (code == QLatin1String("E")) {
        if (moveOn)
            txtIssuerName->TrySetFocus();
        Clear1095B_Part2();
        EnablePart2(false);
    } else {
        if (moveOn)
            txtIssuerName->TrySetFocus();
        EnablePart2(true);
        Clear1095B_Part2();
    }
}

void frm1095B::EnablePart2(bool enabled)
{
    for (ui::TextBox* b : {txtCompName, txtCompEIN, txtCompAddress, txtCompCity, txtCompState, txtCompPostal})
        b->SetEnabled(enabled);
}

bool frm1095B::BlockPart2ForCodeE()
{
    if (f1095b::OriginLetter(cboCode->Text()) != QLatin1String("E"))
        return false;
    ui::MsgBox(QStringLiteral("Issuer or Other Coverage Provider is required."), ui::vbInformation, kTitle);
    return true;
}

// ---- Typing rules ---------------------------------------------------------------------------------

void frm1095B::MarkEdited()
{
    if (!txt_SSN->Text().isEmpty() || !txt_DOB->Text().isEmpty())
        bChange = -1;
}

void frm1095B::EinKeyPress(ui::TextBox* box, int& keyAscii)
{
    // Backspace and the clipboard keys work as in any box: a pasted value is read on leaving.
    if (app::IsEditingKey(keyAscii))
        return;
    const int key = keyAscii;
    keyAscii = 0;
    if (auto typed = f1095b::TypeEinKey(box->Text(), box->SelStart(), box->SelLength(), key)) {
        box->SetText(typed->text);
        box->SetSelStart(typed->caret);
        box->SetSelLength(0);
    }
}

void frm1095B::txt_FName_KeyPress(int& keyAscii)
{
    // Esc asks for nothing: it neither opens the employee screen nor touches the name.
    const bool escape = keyAscii == kKeyEscape;
    keyAscii = 0;
    if (escape)
        return;
    if (txt_FName->Text().trimmed().isEmpty()) {
        ShowQuickReferenceHint();
        return;
    }
    OpenPolicyHolderScreen();
}

void frm1095B::txt_DOB_KeyPress(int& keyAscii)
{
    if (app::IsEditingKey(keyAscii))
        return;
    const int key = keyAscii;
    keyAscii = 0;
    if (auto typed = f1095b::TypeDateKey(txt_DOB->Text(), txt_DOB->SelStart(), txt_DOB->SelLength(), key)) {
        txt_DOB->SetText(typed->text);
        txt_DOB->SetSelStart(typed->caret);
        txt_DOB->SetSelLength(0);
    }
}

bool frm1095B::ValidateBox11EIN()
{
    txtCompEIN->SetMaxLength(11);
    return !app::ReadValueBox(*valueBoxes_.Find(txtCompEIN), true);
}

void frm1095B::txtVoid_Click()
{
    const QString before = txtVoid->Text();
    if (txtVoid->Text().isEmpty())
        txtVoid->SetText(QStringLiteral("X"));
    else if (txtVoid->Text() == QLatin1String("X"))
        txtVoid->SetText(QString());
    const QString clicked = txtVoid->Text();
    frmDataListForm()->cmdDelete->SetValue(true);
    // A delete that went through clears the mark. One that was refused before it could ask
    // leaves the click's mark, which the next save would take for a void: put the mark back.
    if (clicked == QLatin1String("X") && txtVoid->Text() == clicked)
        txtVoid->SetText(before);
}

void frm1095B::txtCorrected_Click()
{
    if (txtCorrected->Text() == QLatin1String("X"))
        return;
    Clear1095B_Part234();
    txtCorrected->SetText(QStringLiteral("X"));
}

// ---- The employee and company screens --------------------------------------------------------------

void frm1095B::EditPolicyHolder()
{
    if (txt_SSN->Text().trimmed().isEmpty() && txt_DOB->Text().trimmed().isEmpty() && frmDataListForm()->cmdNew->Enabled()) {
        ShowQuickReferenceHint();
        return;
    }
    OpenPolicyHolderScreen();
}

void frm1095B::OpenPolicyHolderScreen()
{
    // A save on the employee screen loads a stored form again: unsaved entries are asked for
    // first. (A new form's holder is added there as part of typing the form.)
    const frmDataList* list = ui::Forms::Find<frmDataList>();
    const bool newForm = list && list->cmdDelete->Caption() == QLatin1String("&Cancel");
    // Sent there by a refused save: the entries it could not store stay as typed.
    const bool keep = sentToEmployee_ && bChange == -1;
    if (!keep && !newForm && DataEditted1095B())
        return;
    try {
        if (keep)
            OpenEmployeeKeepingEntries();
        else
            ShowEmployeeScreenFromTaxForm(true);
    } catch (const std::exception& e) {
        if (frmEmployees* f = ui::Forms::Find<frmEmployees>())
            f->Unload();
        LogSkippedFailure(QStringLiteral("frm1095B.EditPolicyHolder"), e);
    }
}

std::vector<ui::Control*> frm1095B::HolderBoxes() const
{
    return {txt_FName, txtMI, txt_LName, txtSuffix, txt_SSN, txt_Address, txt_City, txt_State, txt_Postal};
}

std::vector<ui::Control*> frm1095B::IssuerBoxes() const
{
    return {txtIssuerName, txtIssuerEIN, txtIssuerContact, txtIssuerAddress, txtIssuerCity, txtIssuerState, txtIssuerPostal};
}

void frm1095B::OpenEmployeeKeepingEntries()
{
    OpenKeepingEntries(HolderBoxes(), [] { ShowEmployeeScreenFromTaxForm(true); }, sentToEmployee_);
}

void frm1095B::OpenKeepingEntries(const std::vector<ui::Control*>& theirs, const std::function<void()>& open, bool& sentThere)
{
    std::vector<ui::Control*> boxes;
    for (const FieldRow& row : PageOneRows())
        if (std::find(theirs.begin(), theirs.end(), row.control) == theirs.end())
            boxes.push_back(row.control);
    for (int line = 29; line < kFirstLine + kLines; ++line)
        for (int i = 0; i < kItems; ++i)
            boxes.push_back(Covered(line, i));
    const app::KeptEntries kept(boxes, typed_, ShownKey());
    KeptPick pick;
    const short change = bChange;
    // The entries are kept here: the other screen's save, which loads the form again, has
    // nothing to ask about.
    bChange = 0;
    open();
    // Its save loaded the form again (the company's cleared it: it is shown again by the pick).
    if (ui::Forms::Find<frm1095B>() != this)
        return;
    const bool renumbered = pick.AfterClose();
    if (!kept.Restore(ShownKey(), typed_, renumbered)) {
        app::TellEntriesNotKept(kTitle);
        return;
    }
    bChange = change;
    sentThere = true;
}

void frm1095B::EditIssuerCompany()
{
    if (txtIssuerName->Text().trimmed().isEmpty())
        return;
    // Sent there by a refused save: the entries it could not store stay as typed.
    const bool keep = sentToCompany_ && bChange == -1;
    // A save on the company screen loads the form again: unsaved entries are asked for first.
    if (!keep && DataEditted1095B())
        return;
    try {
        if (keep)
            OpenKeepingEntries(IssuerBoxes(), [] { OpenCompanyScreen(); }, sentToCompany_);
        else
            OpenCompanyScreen();
    } catch (const std::exception& e) {
        if (frmCompany* f = ui::Forms::Find<frmCompany>())
            f->Unload();
        LogSkippedFailure(QStringLiteral("frm1095B.EditIssuerCompany"), e);
    }
}

void frm1095B::lblInstruction_Click() { os::shell().Open(AppPath() + QStringLiteral("Instructions/i109495b.pdf")); }

// ---- Clearing -------------------------------------------------------------------------------------

void frm1095B::Clear1095Bform()
{
    newRows_.reset();   // rows of a new form never outlive the form on the screen
    sentToEmployee_ = sentToCompany_ = false;
    for (ui::TextBox* b : {txtCorrected, txtVoid, txtPersID, txtCompanyID})
        b->SetText(QString());
    Clear1095B_Part1();
    Clear1095B_Part2();
    Clear1095B_Part3();
    Clear1095B_Part4();
    HideCoveredList();
    lblTaxCount->SetVisible(false);
    lblRecordUpdated->SetVisible(false);
    cmdSave->SetEnabled(false);
    cmdNew->SetEnabled(false);
    cmdDelete->SetEnabled(false);
    bChange = 0;
}

void frm1095B::Clear1095Bholder()
{
    newRows_.reset();
    sentToEmployee_ = sentToCompany_ = false;
    // The holder goes first, so that blanking the marks does not count as an edit.
    Clear1095B_Part1();
    for (ui::TextBox* b : {txtCorrected, txtVoid, txtPersID})
        b->SetText(QString());
    Clear1095B_Part2();
    Clear1095B_Part4();
    HideCoveredList();
    lblRecordUpdated->SetVisible(false);
}

void frm1095B::Clear1095B_Part234()
{
    txtVoid->SetText(QString());
    txtCorrected->SetText(QString());
    Clear1095B_Part2();
    Clear1095B_Part3();
    Clear1095B_Part4();
    txtTransIndex->SetText(QString());
    lblRecordUpdated->SetVisible(false);
}

void frm1095B::Clear1095B_Part1()
{
    // The SSN goes before the date of birth so that the blanking never counts as an edit; the
    // SHOP identifier goes too, or the next holder's form would be saved with it.
    for (ui::TextBox* b : {txt_FName, txtMI, txt_LName, txtSuffix, txt_SSN, txt_DOB, txt_Address, txt_City, txt_State, txt_Postal,
                           txtSHOP})
        b->SetText(QString());
    cboCode->SetText(QString());
}

void frm1095B::Clear1095B_Part2()
{
    for (ui::TextBox* b : {txtCompName, txtCompEIN, txtCompAddress, txtCompCity, txtCompState, txtCompPostal})
        b->SetText(QString());
}

void frm1095B::Clear1095B_Part3()
{
    for (ui::TextBox* b : {txtIssuerName, txtIssuerEIN, txtIssuerContact, txtIssuerAddress, txtIssuerCity, txtIssuerState,
                           txtIssuerPostal})
        b->SetText(QString());
}

void frm1095B::Clear1095B_Part4()
{
    for (const auto& line : lines_)
        line->Clear();
}

// ---- Loading --------------------------------------------------------------------------------------

void frm1095B::SetSSN1095B(const QString& ssn) { strSSNIn = ssn; }

QString frm1095B::ListKeyCondition() const
{
    // The keys come from the data list's labels: numbers are checked, the form number quoted.
    const frmDataList* list = frmDataListForm();
    return QStringLiteral(" PERSID = ") + QString::number(f1095b::PositiveNumber(list->lblPersID->Caption()))
           + QStringLiteral(" AND ID_CLIENT = '") + ApostropheToQuote(list->lblclientID->Caption()).replace('\'', QString())
           + QStringLiteral("'  AND (COMPFEDID = ") + QString::number(f1095b::PositiveNumber(list->txtCompID->Text()))
           + QLatin1Char(')');
}

std::vector<FieldRow> frm1095B::PageOneRows() const
{
    std::vector<FieldRow> rows{
        {"CORRECTED", txtCorrected},   {"VOID", txtVoid},
        {"FederalID", txtIssuerEIN},   {"P_Name", txtIssuerName},         {"P_AddrLn1", txtIssuerAddress},
        {"P_CITY", txtIssuerCity},     {"P_STATE", txtIssuerState},       {"P_POSTALCODE", txtIssuerPostal},
        {"P_Phone", txtIssuerContact}, {"EMPLOYERNAME", txtCompName},     {"EMPLOYER_EIN", txtCompEIN},
        {"EMPLOYER_ADDRESS", txtCompAddress}, {"EMPLOYER_CITY", txtCompCity}, {"EMPLOYER_STATE", txtCompState},
        {"EMPLOYER_POSTAL", txtCompPostal},   {"R_SSN", txt_SSN},          {"R_DOB", txt_DOB},
        {"R_FName", txt_FName},        {"R_MName", txtMI},                {"R_LName", txt_LName},
        {"R_Suffix", txtSuffix},       {"R_ADDR", txt_Address},           {"R_CITY", txt_City},
        {"R_STATE", txt_State},        {"R_POSTALCODE", txt_Postal},      {"POLICY_ORIGIN", cboCode},
        {"SHOP_ID", txtSHOP}};
    for (int line = 23; line <= 28; ++line)
        for (int i = 0; i < kItems; ++i)
            rows.push_back({Line(line).Column(i), Covered(line, i)});
    return rows;
}

void frm1095B::SetLineObj1095B()
{
    newRows_.reset();
    sentToEmployee_ = sentToCompany_ = false;
    LineObj = std::make_unique<CForm>();
    std::vector<FieldRow> rows = PageOneRows();
    rows.push_back({"COMPFEDID", txtCompanyID, ftNumber});
    rows.push_back({"PERSID", txtPersID, ftNumber});
    rows.push_back({"ID_CLIENT", lblIDClient});
    LineObj->AddFields(rows);
    LineObj->SetSelect(CForm::SelectTemplate(rows, QStringLiteral("[1095B]")));
    // A form that is not found must not show the last one's boxes, which a save would store.
    for (const FieldRow& r : rows)
        if (auto* box = dynamic_cast<ui::TextBox*>(r.control))
            box->SetText(QString());
    cboCode->SetText(QString());
    Load1095B();
}

void frm1095B::Load1095B()
{
    const app::TypedBoxes::Shaping shaping(typed_);   // what the screen itself does to the boxes
    LineObj->SetSelectWhere(ListKeyCondition());
    LineObj->ExecuteSelect();
    LineObj->LoadToForm();
    QStringList columns;
    for (const FieldRow& r : PageOneRows())
        columns << r.name;
    loaded_.Remember(QStringLiteral("[1095B]"), columns, f1095b::PositiveNumber(txtPersID->Text()),
                     lblIDClient->Text().trimmed(), f1095b::PositiveNumber(txtCompanyID->Text()));
    typed_.Forget();
    bChange = 0;
}

void frm1095B::SetLineObj1095B2()
{
    LineObj = std::make_unique<CForm>();
    std::vector<FieldRow> rows;
    for (int line = 29; line <= 40; ++line)
        for (int i = 0; i < kItems; ++i)
            rows.push_back({Line(line).Column(i), Covered(line, i)});
    rows.push_back({"COMPFEDID", txtCompanyID, ftNumber});
    rows.push_back({"PERSID", txtPersID, ftNumber});
    rows.push_back({"ID_CLIENT", lblIDClient});
    LineObj->AddFields(rows);
    LineObj->SetSelect(CForm::SelectTemplate(rows, QStringLiteral("[1095B2]")));
    // A form without a continuation row must not keep the previous holder's lines 29 to 40.
    for (int line = 29; line <= 40; ++line)
        for (int i = 0; i < kItems; ++i)
            Covered(line, i)->SetText(QString());
    Load1095B2();
}

void frm1095B::Load1095B2()
{
    const app::TypedBoxes::Shaping shaping(typed_);
    LineObj->SetSelectWhere(ListKeyCondition());
    LineObj->ExecuteSelect();
    LineObj->LoadToForm();
    AfterLoad1095B();
    QStringList columns;
    for (int line = 29; line <= 40; ++line)
        for (int i = 0; i < kItems; ++i)
            columns << Line(line).Column(i);
    loadedTwo_.Remember(QStringLiteral("[1095B2]"), columns, f1095b::PositiveNumber(txtPersID->Text()),
                        lblIDClient->Text().trimmed(), f1095b::PositiveNumber(txtCompanyID->Text()));
    typed_.Forget();
    bChange = 0;
}

void frm1095B::ReleaseBindings1095B()
{
    LineObj.reset();
    InfoObj.reset();
}

void frm1095B::SetInfo()
{
    InfoObj = std::make_unique<CForm>();
    const std::vector<FieldRow> rows{{"SSN", txt_SSN},           {"LName", txt_LName},         {"FName", txt_FName},
                                     {"MName", txtMI},           {"Suffix", txtSuffix},        {"EE_Address1", txt_Address},
                                     {"EE_Address2", txt_Address2}, {"EE_City", txt_City},     {"EE_State", txt_State},
                                     {"EE_Zip", txt_Postal},     {"PersID", txtPersID, ftNumber},
                                     {"CompanyID", txtCompanyID, ftNumber}};
    InfoObj->AddFields(rows);
    InfoObj->SetSelect(CForm::SelectTemplate(rows, QStringLiteral("TempInfo")));
    LoadPolicyHolder();
}

void frm1095B::LoadPolicyHolder()
{
    // A form made anew from the holder's record: no stored row to keep bytes of.
    const app::TypedBoxes::Shaping shaping(typed_);
    loaded_.Forget();
    loadedTwo_.Forget();
    const frmDataList* list = frmDataListForm();
    const long long persId = f1095b::PositiveNumber(list->lblPersID->Caption());
    // TempInfo holds the one entry the list picked, by its number and kind: its number finds it
    // whatever layout its SSN is stored in, or none it has.
    InfoObj->SetSelectWhere(QStringLiteral("PERSID = ") + QString::number(persId));
    InfoObj->ExecuteSelect();
    InfoObj->LoadToForm();

    QString province, postal;
    CountryReading country = ReadCountry(QString(), QString());
    RecordsetPtr rs;
    // A payee of the master list has no PERSON row: its list number may be another employee's.
    if (!list->PayeePicked()
        && gDatabase().OpenSnap(rs, QStringLiteral("SELECT Province, PostalCode, CountryCode, CountryName FROM Person "
                                                   "WHERE CompanyID = ? AND PERSID = ?"),
                             {db::Value(f1095b::PositiveNumber(list->txtCompID->Text())), db::Value(persId)})) {
        if (!rs->Eof()) {
            province = QuoteToApostrophe(rs->Fields(0).toString().trimmed());
            postal = rs->Fields(1).toString().trimmed();
            country = ReadCountry(rs->Fields(2).toString(), QuoteToApostrophe(rs->Fields(3).toString()));
        }
        gDatabase().CloseSnap(rs);
    }
    if (txt_Postal->Text().endsWith(QLatin1Char('-')))
        txt_Postal->SetText(txt_Postal->Text().chopped(1));
    // By the one country reader, as the employee screen copies an address into the stored forms:
    // abroad, line 6 the province and line 7 the country and postal code; in a territory of the
    // United States, the territory's state and ZIP code; elsewhere the state and ZIP as stored.
    const FormStateAndPostal at = FormAddressOf(country, txt_State->Text(), txt_Postal->Text(), province, postal);
    if (at.state != txt_State->Text())
        txt_State->SetText(at.state);
    if (at.postal != txt_Postal->Text())
        txt_Postal->SetText(at.postal);
    txt_Address->SetText(txt_Address->Text().trimmed());
    txt_Address->SetText((txt_Address->Text() + QLatin1Char(' ') + txt_Address2->Text()).trimmed());
    txt_Address2->SetText(QString());
    // The holder's names copied from the employee record, by the name rule every route shares.
    for (ui::TextBox* b : {txt_FName, txt_LName}) {
        const QString name = EnteredValue(ValueKind::Name, b->Text());
        if (name != b->Text())
            b->SetText(name);
    }

    Covered(23, 0)->SetText(f1095b::CoveredName(txt_FName->Text(), txtMI->Text(), txt_LName->Text(), txtSuffix->Text()));
    // A holder whose SSN is still applied for has none to copy: line 23 then takes a date of birth.
    if (!txt_SSN->Text().trimmed().isEmpty() && txt_SSN->Text() != f1095b::kAppliedFor)
        Covered(23, 1)->SetText(txt_SSN->Text());
    AfterLoad1095B();
    bChange = 0;
}

void frm1095B::AfterLoad1095B()
{
    if (txtIssuerName->Text().isEmpty())
        PopulatePayerInPartIII();
    // The company screen hands its number to the stored forms without symbols ("614 5550100"):
    // line 18 shows it, and a save stores it, in the layout the other screens show.
    if (const ValueReading phone = ReadValue(ValueKind::Phone, txtIssuerContact->Text()); phone.taken)
        txtIssuerContact->SetText(phone.shown);
    // What is stored is shown: the texts the save stores with a double quote for each apostrophe
    // show the apostrophe again, and nothing else of them changes. Symbols are cleaned out of a
    // name where it enters (typed and left, copied from the employee record, imported).
    for (ui::TextBox* b : {txt_FName, txt_LName, txt_Address, txt_City, txt_State, txt_Postal, txtCompName, txtCompAddress,
                           txtCompCity, txtCompState, txtCompPostal, txtIssuerName, txtIssuerAddress, txtIssuerCity,
                           txtIssuerState, txtIssuerPostal, txtSHOP})
        b->SetText(QuoteToApostrophe(b->Text()));
    if (txt_SSN->Text() == f1095b::kAppliedFor)
        txt_SSN->SetText(QString());
    for (int line = 23; line <= 40; ++line)
        Covered(line, 0)->SetText(QuoteToApostrophe(Covered(line, 0)->Text()));
    if (cboCode->Text().isEmpty())
        return;
    const QString full = f1095b::OriginText(cboCode->Text());
    if (full != cboCode->Text())
        cboCode->SetText(full);
    ui::DoEvents();
}

void frm1095B::PopulatePayerInPartIII()
{
    const long long companyId = f1095b::PositiveNumber(frmDataListForm()->txtCompID->Text());
    // The work row is made whole or not at all: a stale row would show another filer in Part III.
    QString error;
    db::Transaction work(gDatabase().GetDBHandle());
    bool copied = gDatabase().Run(QStringLiteral("DELETE FROM TempInfo"), {}, QStringLiteral("Create TempInfo"), &error)
                  && gDatabase().Run(QStringLiteral("INSERT INTO TempInfo (Name, E_NAME2, Address1, Address2, City, State, Zip, PROVINCE, "
                                   "POSTALCODE, COUNTRYCODE, COUNTRYNAME, PHONE, CompanyID, Comp_ID) SELECT NAME, NAME2, "
                                   "ADDRESS1, ADDRESS2, CITY, STATE, ZIP, PROVINCE, POSTALCODE, COUNTRYCODE, COUNTRYNAME, "
                                   "TELEPHONE, COMPANYID, COMP_ID FROM COMPANY WHERE COMPANYID = ?"),
                    {db::Value(companyId)}, QStringLiteral("Create TempInfo"), &error);
    if (copied && !work.Commit()) {
        copied = false;
        error = work.Error();
    }
    if (!copied) {
        work.Rollback();
        ui::MsgBox(QStringLiteral("The filer's details could not be read into Part III.\n\n") + error, ui::vbCritical, kTitle);
        return;
    }
    RecordsetPtr rs;
    if (!gDatabase().OpenSnap(rs, QStringLiteral("SELECT Name, E_NAME2, Address1, Address2, City, State, Zip, PROVINCE, "
                                                 "POSTALCODE, COUNTRYCODE, COUNTRYNAME, PHONE, Comp_ID FROM TempInfo")))
        return;
    if (rs->Eof()) {
        gDatabase().CloseSnap(rs);
        return;
    }
    auto text = [&](const char* column) { return rs->Fields(QString::fromLatin1(column)).toString(); };
    const auto joined = [](const QString& a, const QString& b) { return (a + QLatin1Char(' ') + b).trimmed(); };
    // The company's texts as the company screen stored them, each apostrophe shown again.
    txtIssuerName->SetText(QuoteToApostrophe(joined(text("Name"), text("E_NAME2"))));
    txtIssuerEIN->SetText(text("Comp_ID"));
    // The company's telephone as the table lays it out; one it refuses is shown as stored, for the
    // save to name.
    const QString phone = QuoteToApostrophe(text("PHONE"));
    const ValueReading readPhone = ReadValue(ValueKind::Phone, phone);
    txtIssuerContact->SetText(readPhone.taken ? readPhone.shown : phone);
    txtIssuerAddress->SetText(QuoteToApostrophe(joined(text("Address1"), text("Address2"))));
    txtIssuerCity->SetText(QuoteToApostrophe(text("City")));
    // A filer abroad by the one country reader gives its province and its country with the postal
    // code; one in a territory of the United States the territory's state and its ZIP code.
    const CountryReading country = ReadCountry(text("COUNTRYCODE"), QuoteToApostrophe(text("COUNTRYNAME")));
    const FormStateAndPostal at =
        FormAddressOf(country, text("State"), text("Zip"), QuoteToApostrophe(text("PROVINCE")), text("POSTALCODE"));
    txtIssuerState->SetText(QuoteToApostrophe(at.state));
    txtIssuerPostal->SetText(at.postal);
    gDatabase().CloseSnap(rs);
    ui::DoEvents();
}

// ---- Saving ---------------------------------------------------------------------------------------

bool frm1095B::DataEditted1095B()
{
    if (txt_FName->Text().trimmed().isEmpty() && txt_LName->Text().trimmed().isEmpty())
        bChange = 0;
    if (bChange != -1)
        return false;
    return app::AskUnsavedData(kTitle);
}

bool frm1095B::Verify1095B()
{
    const app::TypedBoxes::Shaping shaping(typed_);   // what the screen itself does to the boxes
    // The first failing check tells the user and refuses the save, then shows the box it names
    // with the cursor in it: putting the cursor there brings the box's page forward, whichever page
    // the screen showed (or another window's step turned it to) while the message was up.
    auto fail = [](const QString& text, ui::Control* box) { return app::Refuse(text, ui::vbInformation, kTitle, box); };
    // A date of birth given is read by the table first, so that a refused one is told why.
    if (!app::ReadValueBox(*valueBoxes_.Find(txt_DOB), true))
        return false;
    if (f1095b::HolderDobMissing(txt_SSN->Text(), txt_DOB->Text()))
        return fail(f1095b::kHolderDobMissing, txt_DOB);
    if (cboCode->Text().trimmed().isEmpty())
        return fail(QStringLiteral("Box 8 is required."), cboCode);
    const QString code = f1095b::OriginLetter(cboCode->Text());
    // A value the entry step reads as none (blanks, direction marks alone, as an older version
    // stored what was pasted) is a value not given.
    // The part's first box without one is where the cursor goes.
    const auto firstEmpty = [](std::initializer_list<ui::TextBox*> boxes) -> ui::TextBox* {
        const auto it = std::find_if(boxes.begin(), boxes.end(), [](ui::TextBox* b) { return EnteredText(b->Text()).isEmpty(); });
        return it == boxes.end() ? nullptr : *it;
    };
    if (ui::TextBox* empty = firstEmpty({txtCompName, txtCompEIN, txtCompAddress, txtCompCity, txtCompState, txtCompPostal});
        empty && code == QLatin1String("A"))
        return fail(f1095b::kEmployerRequired, empty);
    if (ui::TextBox* empty = firstEmpty({txtIssuerName, txtIssuerEIN, txtIssuerContact, txtIssuerAddress, txtIssuerCity,
                                         txtIssuerState, txtIssuerPostal});
        empty && f1095b::IssuerRequired(code)) {
        // A value of the issuer the company screen keeps (its EIN, state, ZIP code) is named as the
        // form's judge names it, on that screen, which the issuer's boxes then open with the form kept.
        if (const std::optional<app::Refusal> refused = IssuerRefusal()) {
            ShowJudgeRefusal(app::JudgedForm::F1095B, *refused);
            return false;
        }
        return fail(QStringLiteral("Part III:  Issuer/Other Coverage Provider is required."), empty);
    }
    // Every box of a kind, typed or pasted and never left, as its leave step reads it: laid out
    // by the table, or refused with its message.
    if (!valueBoxes_.ReadAll())
        return false;
    // The employer's and the issuer's state and ZIP code by the rule of every address.
    const QStringList employer = f1095b::EmployerAddressProblems(txtCompState->Text(), txtCompPostal->Text());
    if (!employer.isEmpty())
        return fail(employer.first(), employer.first() == f1095b::kEmployerStateWrong ? txtCompState : txtCompPostal);
    const QStringList issuer = f1095b::IssuerAddressProblems(
        txtIssuerState->Text(), txtIssuerPostal->Text(),
        f1095b::FilerInUnitedStates(f1095b::PositiveNumber(frmDataListForm()->txtCompID->Text())));
    if (!issuer.isEmpty())
        return fail(issuer.first(), issuer.first() == f1095b::kIssuerStateWrong ? txtIssuerState : txtIssuerPostal);

    // The covered individuals' SSNs and dates of birth, pasted or typed and never left, as their
    // boxes' leave checks read them, before the lines are checked as a whole.
    for (int line = kFirstLine; line < kFirstLine + kLines; ++line)
        if (!Line(line).ReadForSave())
            return false;
    for (int line = kFirstLine; line < kFirstLine + kLines; ++line) {
        QStringList boxes;
        for (int i = 0; i < kItems; ++i)
            boxes << Covered(line, i)->Text();
        const QString label = QStringLiteral("Line %1").arg(line);
        const f1095b::LineProblem problem = f1095b::CheckCoveredLine(line, boxes);
        switch (problem) {
        case f1095b::LineProblem::None:
            continue;
        case f1095b::LineProblem::NameRequired:
            ShowNameRequired(label);
            app::CursorToRefused(Covered(line, 0));
            return false;
        case f1095b::LineProblem::SsnOrDobRequired:
            ShowSsnOrDobRequired(label);
            app::CursorToRefused(Covered(line, 1));
            return false;
        case f1095b::LineProblem::InvalidSsn:
        case f1095b::LineProblem::InvalidDob: {
            const bool ssn = problem == f1095b::LineProblem::InvalidSsn;
            return app::Refuse(ssn ? QStringLiteral("Please enter a valid SSN in Part IV, ") + label + QLatin1Char('.')
                                   : QStringLiteral("Please enter a valid Date of birth - XX/XX/XXXX in Part IV, ") + label
                                         + QLatin1Char('.'),
                               ui::vbCritical, ssn ? QStringLiteral("Invalid SSN") : kTitle, Covered(line, ssn ? 1 : 2));
        }
        case f1095b::LineProblem::NoMonth:
            // The all-12-months mark, first of the line's marks.
            return app::Refuse(QStringLiteral("Please check at least one month of coverage in Part IV, ") + label + QLatin1Char('.'),
                               ui::vbCritical, kTitle, Covered(line, 3));
        }
    }
    return true;
}

std::optional<app::Refusal> frm1095B::IssuerRefusal() const
{
    // The form as the save would store it, judged by the one judge: its refusal where it is the
    // company's value.
    QHash<QString, QString> row;
    for (const FieldRow& r : PageOneRows())
        row.insert(r.name.toUpper(), app::BoxText(r.control));
    row.insert(QStringLiteral("POLICY_ORIGIN"), f1095b::OriginLetter(cboCode->Text()));
    const app::Verdict v = app::JudgeRow(app::JudgedForm::F1095B, row, f1095b::PositiveNumber(txtCompanyID->Text()),
                                         f1095b::PositiveNumber(txtPersID->Text()));
    if (v.refused && app::OwnerOf(app::JudgedForm::F1095B, *v.refused) == app::Owner::Company)
        return v.refused;
    return std::nullopt;
}

void frm1095B::ShowNameRequired(const QString& label)
{
    ui::MsgBox(label + QStringLiteral("a Name of the covered individual is required."), ui::vbOKOnly,
               QStringLiteral("Name is required"));
}

void frm1095B::ShowSsnOrDobRequired(const QString& label)
{
    ui::MsgBox(QStringLiteral("When adding a covered individual the SSN or Date of Birth is required.  Please enter either the SSN ")
                   + label + QStringLiteral("b or Date of Birth in ") + label + QStringLiteral("c to continue."),
               ui::vbOKOnly, QStringLiteral("SSN or Date of Birth Required"));
}

bool frm1095B::HolderOnFile()
{
    // The employee by number and company, whatever the SSN box now holds: a holder whose SSN was
    // emptied or changed is still the same employee.
    const long long persId = f1095b::PositiveNumber(txtPersID->Text());
    const long long companyId = f1095b::PositiveNumber(txtCompanyID->Text());
    const QString ssn = f1095b::HolderSsn(txt_SSN->Text());
    if (persId > 0) {
        RecordsetPtr rs;
        if (!gDatabase().OpenSnap(rs, QStringLiteral("SELECT COUNT(*) FROM PERSON WHERE COMPANYID = ? AND PERSID = ?"),
                                  {db::Value(companyId), db::Value(persId)}))
            throw std::runtime_error("The employees could not be counted.");
        const bool found = !rs->Eof() && rs->Fields(0).toLongLong() > 0;
        gDatabase().CloseSnap(rs);
        return found;
    }
    // Without a number only an SSN can tell, by the one rule; a holder whose SSN names nobody
    // ("APPLIED FOR" in any case, a number never issued) is new.
    return !SsnKey(ssn).isEmpty() && CountEmployeeTIN(ssn);
}

bool frm1095B::Insert1095B()
{
    const app::TypedBoxes::Shaping shaping(typed_);   // what the screen itself does to the boxes
    const QString previous = lblIDClient->Text();
    lblIDClient->SetText(QStringLiteral("1"));
    newRows_ = std::make_unique<db::Transaction>(gDatabase().GetDBHandle());
    QString error;
    if (!newRows_->Active() || !f1095b::InsertForm1095B(*this, &error)) {
        if (error.isEmpty())
            error = newRows_->Error();
        newRows_.reset();
        lblIDClient->SetText(previous);
        ui::MsgBox(QStringLiteral("The new 1095-B form could not be made, so nothing was saved.\n\n") + error, ui::vbCritical, kTitle);
        return false;
    }
    return true;
}

void frm1095B::ShowSaved()
{
    if (gNewFormAdded == 0) {
        lblRecordUpdated->SetVisible(true);
        lblRecordUpdated->SetCaption(QStringLiteral("1095-B form updated."));
    }
    gFormSaved = -1;
    strSSNIn = txt_SSN->Text();
    tab1095B->SetTab(0);
    bChange = 0;
    sentToEmployee_ = sentToCompany_ = false;
    ui::DoEvents();
}

std::optional<std::pair<app::JudgedForm, app::Refusal>> frm1095B::JudgeSaved(QString* error) const
{
    // The form as it is now stored (inside the save's unit of work), judged by the one judge the
    // print and the e-file ask.
    const long long persId = f1095b::PositiveNumber(txtPersID->Text());
    const long long companyId = f1095b::PositiveNumber(txtCompanyID->Text());
    for (const app::JudgedForm page : {app::JudgedForm::F1095B, app::JudgedForm::F1095B2}) {
        const app::Verdict v = app::JudgeStored(page, companyId, persId, lblIDClient->Text().trimmed(), true);
        if (!v.error.isEmpty()) {
            *error = v.error;
            return std::nullopt;
        }
        if (!v.found)
            return std::nullopt;
        if (v.refused)
            return std::make_pair(page, *v.refused);
    }
    return std::nullopt;
}

void frm1095B::TellJudgeRefusal(app::JudgedForm page, const app::Refusal& r)
{
    sentToEmployee_ = app::OwnerOf(page, r) == app::Owner::Employee;
    sentToCompany_ = app::OwnerOf(page, r) == app::Owner::Company;
    ui::MsgBox(app::RefusalText(page, r, QStringLiteral("save the form again"), app::ShownOn::FormScreen),
               ui::vbOKOnly + ui::vbCritical, kTitle);
}

void frm1095B::ShowJudgeRefusal(app::JudgedForm page, const app::Refusal& r)
{
    TellJudgeRefusal(page, r);
    // A value no box of the form holds (the holder's country, which the employee screen alone
    // keeps; the company's telephone, where line 18 shows the form's own number) leaves the cursor
    // where it is.
    if (!app::FormHolds(r))
        return;
    for (const FieldRow& row : PageOneRows())
        if (row.name.compare(r.column, Qt::CaseInsensitive) == 0) {
            app::CursorToRefused(row.control);
            return;
        }
    for (int line = kFirstLine; line < kFirstLine + kLines; ++line)
        for (int i = 0; i < 3; ++i)
            if (Line(line).Column(i) == r.column) {
                app::CursorToRefused(Covered(line, i));
                return;
            }
}

void frm1095B::Update1095B()
{
    const app::TypedBoxes::Shaping shaping(typed_);   // what the screen itself does to the boxes
    gFormSaved = 0;
    // The rows of a new form are kept only with the boxes saved into them.
    std::unique_ptr<db::Transaction> newRows = std::move(newRows_);
    QString error;
    std::optional<std::pair<app::JudgedForm, app::Refusal>> refused;
    {
        db::Transaction work(gDatabase().GetDBHandle());
        bool ok = f1095b::Store1095B(*this, &error, &savedChanges);
        if (ok) {
            refused = JudgeSaved(&error);
            ok = !refused && error.isEmpty();
        }
        ok = ok && work.Commit();
        if (!ok && error.isEmpty())
            error = work.Error();
        if (ok && newRows && !newRows->Commit()) {
            ok = false;
            error = newRows->Error();
        }
        if (!ok) {
            work.Rollback();
            newRows.reset();
        }
    }
    if (refused) {
        ShowJudgeRefusal(refused->first, refused->second);
        return;
    }
    if (!error.isEmpty()) {
        ui::MsgBox(QStringLiteral("The 1095-B form could not be saved; nothing was changed.\n\n") + error, ui::vbCritical, kTitle);
        return;
    }
    ShowSaved();
}

void frm1095B::SaveNewEmp()
{
    const app::TypedBoxes::Shaping shaping(typed_);   // what the screen itself does to the boxes
    gFormSaved = 0;
    const bool normal = frmDataListForm()->cmdDelete->Caption() == kDeleteCaption;
    const QString persIdBefore = txtPersID->Text();
    const QString clientBefore = lblIDClient->Text();
    db::Transaction work(gDatabase().GetDBHandle());
    QString error;
    bool ok = true;
    if (normal) {
        txtPersID->SetText(f1095b::NextPersID1095B(txtCompanyID->Text()));
        ok = f1095b::InsertEmp1095B(*this, &error);
    }
    ok = ok && f1095b::Create1095BRecords(*this, &error) && f1095b::Store1095B(*this, &error, &savedChanges);
    std::optional<std::pair<app::JudgedForm, app::Refusal>> refused;
    if (ok) {
        refused = JudgeSaved(&error);
        ok = !refused && error.isEmpty();
    }
    // The employee made of the holder takes the whole address his form holds, and he leaves the
    // master list of payees: the payee picked (by his entry, whatever his SSN holds) and any payee
    // of his SSN; a blank SSN names no one.
    if (ok && normal)
        ok = app::TakeAddressOfForm(QStringLiteral("1095B"), f1095b::PositiveNumber(txtCompanyID->Text()),
                                    f1095b::PositiveNumber(txtPersID->Text()), lblIDClient->Text().trimmed(), error)
             && TakePickedPayeeOffMasterList(error);
    const BoundSql payee = DeletePayeeOfSsn(txt_SSN->Text());
    if (ok)
        ok = gDatabase().Run(payee.sql, payee.params, QStringLiteral("Delete RECIPIENT record"), &error);
    if (!ok || !work.Commit()) {
        if (error.isEmpty())
            error = work.Error();
        work.Rollback();
        txtPersID->SetText(persIdBefore);
        lblIDClient->SetText(clientBefore);
        if (refused) {
            ShowJudgeRefusal(refused->first, refused->second);
            return;
        }
        ui::MsgBox(QStringLiteral("The new 1095-B form could not be saved; nothing was stored.\n\n") + error, ui::vbCritical, kTitle);
        return;
    }
    gNewFormAdded = -1;
    lblRecordUpdated->SetVisible(true);
    lblRecordUpdated->SetCaption(QStringLiteral("New 1095-B form added."));
    ShowSaved();
}
