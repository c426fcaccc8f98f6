#include "forms/1095c/frm1095C.h"
#include "app/AddressBlock.h"
#include "app/FormCopy.h"
#include "app/FormJudge.h"
#include "app/RequiredFields.h"
#include "app/MainWindowParts.h"
#include "app/RunState.h"
#include "app/Screens.h"
#include "companies/frmCompany.h"
#include "data/Conversions.h"
#include "data/DBObj.h"
#include "data/FormCodes.h"
#include "data/TinRoutines.h"
#include "data/Services.h"
#include "data/SqlHelp.h"
#include "data/StreetLines.h"
#include "data/TextRoutines.h"
#include "data/ValueRules.h"
#include "employees/EmployeeRules.h"
#include "employees/frmDataList.h"
#include "employees/frmEmployees.h"
#include "employees/modDataList.h"
#include "employees/modEmployee.h"
#include "forms/1095c/Form1095CTables.h"
#include "forms/1095c/mod1095C.h"
#include "platform/os/Shell.h"
#include <algorithm>
#include <map>
#include <tuple>

namespace {

const QString kTitle = QStringLiteral("1095-C");
const QString kAppliedFor = QStringLiteral("APPLIED FOR");
const QString kX = QStringLiteral("X");
const QString kSuffixWrong = QStringLiteral("Please enter a suffix of up to 3 letters or digits, such as Jr, Sr or III.");

// The window and its parts, in twips.
constexpr int kClientWidth = 12480;
constexpr int kClientHeight = 9075;
constexpr int kTabTop = 900;
constexpr int kTabHeight = 7560;
constexpr int kBoxHeight = 300;
constexpr int kRowBoxHeight = 330;
// Hidden holders stand here, outside the client area.
constexpr int kOutOfView = 14000;

// Part II: the caption column, then All 12 Months and the twelve months.
constexpr int kGridLeft = 2520;
constexpr int kGridStep = 745;
constexpr int kGridBoxWidth = 705;

// Part III: the lefts and widths of the sixteen boxes of a line.
constexpr std::array<int, 16> kRowLeft = {360, 3180, 4365, 5520, 6200, 6740, 7260, 7780,
                                          8300, 8800, 9330, 9840, 10360, 10890, 11400, 11910};
constexpr std::array<int, 16> kRowWidth = {2700, 1155, 1095, 495, 375, 375, 375, 375, 375, 375, 375, 375, 375, 375, 375, 375};
// What the amount box takes typed or pasted: more than the longest amount ("$9,999.99"), so that a
// longer one reaches the rule whole and is refused, never cut to one it takes.
constexpr int kAmountLimit = 12;
constexpr std::array<int, 6> kFirstPageTops = {1120, 1720, 2365, 2995, 3640, 4285};
constexpr int kContinuationTop = 1440;
constexpr int kContinuationStep = 414;

const QStringList& MonthCaptions()
{
    static const QStringList m = {"Jan", "Feb", "Mar", "Apr", "May", "June", "July", "Aug", "Sept", "Oct", "Nov", "Dec"};
    return m;
}


db::Value StoredValue(const frm1095C::BoxColumn& bc)
{
    const QString text = app::BoxText(bc.box);
    switch (bc.form) {
    case frm1095C::Stored::Quoted:
        return db::Value(ApostropheToQuote(text));
    case frm1095C::Stored::Amount:
        // What the box shows once left, without its commas: a save that follows without leaving
        // the box stores the amount the box would have shown.
        return db::Value(ReadValue(ValueKind::Line15Amount, text).stored);
    case frm1095C::Stored::Month:
        // With its two digits, as the box shows it once left.
        return db::Value(ReadValue(ValueKind::PlanStartMonth, text).stored);
    case frm1095C::Stored::AsTyped:
        break;
    }
    return db::Value(text);
}

// The line 14 and line 16 code lists: an empty entry, then the codes.
void FillCode14List(const QString& /*name*/, ui::ComboBox* box)
{
    for (const QString& code : OfferOfCoverageCodes())
        box->AddItem(code);
}

void FillCode16List(const QString& /*name*/, ui::ComboBox* box)
{
    for (const QString& code : SafeHarborCodes())
        box->AddItem(code);
}

frmDataList* DataList() { return ui::Forms::Find<frmDataList>(); }

// The labels of the data list that name the form to load; empty when the list is not open.
struct ListKey {
    QString persId, idClient, companyId;
};
ListKey DataListKey()
{
    frmDataList* list = DataList();
    if (!list)
        return {};
    return {list->lblPersID->Caption(), list->lblclientID->Caption(), list->txtCompID->Text()};
}

bool IsWholeNumber(const QString& text, long long& value)
{
    bool ok = false;
    value = text.trimmed().toLongLong(&ok);
    return ok;
}

} // namespace

frm1095C* frm1095CForm() { return ui::Forms::Get<frm1095C>(); }

frm1095C::frm1095C() : ui::Form(QStringLiteral("frm1095C")), Screen1095C(this)
{
    SetCaption(QStringLiteral("Tax Form 1095-C"));
    SetClientSize(kClientWidth, kClientHeight);
    BuildHeader();
    BuildPartOne();
    BuildPartTwo();
    BuildPartThree();
    BuildButtons();
    BuildHiddenHolders();
    BuildColumnLists();
    WireEvents();
    OnLoad = [this] { Form_Load(); };
    // No page is turned when another window takes the activation: the page that holds the cursor
    // stays in sight, and the cursor comes back to its box there (a refused save names a box of any
    // page, and puts the cursor there while the data list has the activation).
    OnActivate = [this] { Form_Activate(); };
    OnQueryUnload = [this](int& cancel, int mode) { Form_QueryUnload(cancel, mode); };
    OnUnload = [this](int& cancel) { Form_Unload(cancel); };
}

frm1095C::~frm1095C() = default;

// ---- building the screen ------------------------------------------------------------------------

void frm1095C::BuildHeader()
{
    lblFormName = new ui::Label(this, QStringLiteral("lblFormName"), QStringLiteral("Form 1095-C"));
    lblFormName->Move(120, 60, 2100, 360);
    lblFormName->SetFontSize(14);
    lblFormName->SetFontBold(true);
    lblTreasury = new ui::Label(this, QStringLiteral("lblTreasury"),
                                QStringLiteral("Department of the Treasury\nInternal Revenue Service"));
    lblTreasury->Move(120, 420, 2400, 420);
    lblTreasury->SetFontSize(7);

    lblFormTitle = new ui::Label(this, QStringLiteral("lblFormTitle"),
                                 QStringLiteral("Employer-Provided Health Insurance Offer and Coverage"));
    lblFormTitle->Move(2640, 30, 6000, 570);
    lblFormTitle->SetFontSize(11);
    lblFormTitle->SetFontBold(true);
    lblFormTitle->SetWordWrap(true);
    lblFormTitle->SetAlignment(ui::vbCenter);
    lblInstruction = new ui::Label(this, QStringLiteral("lblInstruction"), QStringLiteral("Official 1095-C  IRS Instructions"));
    lblInstruction->Move(4140, 615, 3000, 255);
    lblInstruction->SetForeColor(QColor(0, 0, 255));
    lblInstruction->SetAlignment(ui::vbCenter);
    lblInstruction->SetUseMnemonic(false);

    // VOID and CORRECTED: two mark boxes beside one caption, as on the paper form.
    txtVoid = new ui::TextBox(this, QStringLiteral("txtVoid"));
    txtVoid->Move(8880, 60, 315, kBoxHeight);
    txtVoid->SetMaxLength(1);
    txtVoid->SetAlignment(ui::vbCenter);
    lblVoidCorrected = new ui::Label(this, QStringLiteral("lblVoidCorrected"),
                                     QStringLiteral("VOID                    CORRECTED"));
    lblVoidCorrected->Move(9240, 100, 3120, 255);
    txtCorrected = new ui::TextBox(this, QStringLiteral("txtCorrected"));
    txtCorrected->Move(9960, 60, 315, kBoxHeight);
    txtCorrected->SetMaxLength(1);
    txtCorrected->SetAlignment(ui::vbCenter);

    lblOmb = new ui::Label(this, QStringLiteral("lblOmb"), QStringLiteral("OMB No. 1545-2251"));
    lblOmb->Move(8880, 540, 1800, 240);
    lblOmb->SetFontSize(7);
    lblFormYear = new ui::Label(this, QStringLiteral("lblFormYear"), QStringLiteral("2003"));
    lblFormYear->Move(10920, 400, 1380, 450);
    lblFormYear->SetFontSize(18);
    lblFormYear->SetFontBold(true);
    lblFormYear->SetAlignment(ui::vbRightJustify);

    tab1095C = new ui::TabStrip(this, QStringLiteral("tab1095C"));
    tab1095C->Move(0, kTabTop, kClientWidth, kTabHeight);
    tab1095C->AddTab(QStringLiteral("Part  I && II"));
    tab1095C->AddTab(QStringLiteral("Part  III"));
    tab1095C->AddTab(QStringLiteral("*Part  III (Continued)"));
}

void frm1095C::BuildPartOne()
{
    Picture1 = new ui::PictureBox(tab1095C->Page(0), QStringLiteral("Picture1"));
    Picture1->Move(30, 30, 12360, 7080);
    Picture1->SetBorderStyle(0);

    auto caption = [this](const char* name, const QString& text, int left, int top, int width) {
        auto* l = new ui::Label(Picture1, QString::fromLatin1(name), text);
        l->Move(left, top, width, 390);
        l->SetFontSize(7.5);
        l->SetWordWrap(true);
        l->SetUseMnemonic(false);
        return l;
    };
    auto band = [this](const char* name, const QString& text, int left, int top, int width) {
        auto* l = new ui::Label(Picture1, QString::fromLatin1(name), text);
        l->Move(left, top, width, 270);
        l->SetFontBold(true);
        l->SetBackColor(QColor(0, 0, 0));
        l->SetForeColor(QColor(255, 255, 255));
        l->SetUseMnemonic(false);
        return l;
    };
    auto box = [this](const char* name, int left, int top, int width, int maxLength) {
        auto* t = new ui::TextBox(Picture1, QString::fromLatin1(name));
        t->Move(left, top, width, kBoxHeight);
        t->SetMaxLength(maxLength);
        return t;
    };
    // Each row: the captions (one or two lines), then the boxes under them.
    constexpr int row[] = {390, 1155, 1920, 2685};
    constexpr int under = 405;

    band("lblPart1", QStringLiteral(" Part I   Employee"), 60, 60, 6000);
    band("lblEmployer", QStringLiteral(" Applicable Large Employer Member (Employer)"), 6240, 60, 6060);

    // The employee, boxes 1 to 6.
    caption("lbl1", QStringLiteral("1  Name of employee (first name, M.I., last name, suffix)"), 60, row[0], 6000);
    txt_FName = box("txt_FName", 60, row[0] + under, 2340, 40);
    txtMI = box("txtMI", 2460, row[0] + under, 420, 1);
    txtMI->SetAlignment(ui::vbCenter);
    txt_LName = box("txt_LName", 2940, row[0] + under, 2400, 40);
    txtSuffix = box("txtSuffix", 5400, row[0] + under, 660, 3);
    caption("lbl2", QStringLiteral("2  Social security number (SSN)"), 60, row[1], 3000);
    txt_SSN = box("txt_SSN", 60, row[1] + under, 1800, 11);
    txt_SSN->SetAlignment(ui::vbCenter);
    caption("lbl3", QStringLiteral("3  Street address (including apartment no.)"), 60, row[2], 6000);
    txt_Address = box("txt_Address", 60, row[2] + under, 6000, 64);
    caption("lbl4", QStringLiteral("4  City or town"), 60, row[3], 2340);
    caption("lbl5", QStringLiteral("5  State or province"), 2460, row[3], 1500);
    caption("lbl6", QStringLiteral("6  Country and ZIP or foreign postal code"), 4020, row[3], 2040);
    txt_City = box("txt_City", 60, row[3] + under, 2340, 19);
    txt_State = box("txt_State", 2460, row[3] + under, 1500, 22);
    txt_Postal = box("txt_Postal", 4020, row[3] + under, 2040, 23);

    // The employer, boxes 7 to 13.
    caption("lbl7", QStringLiteral("7  Name of employer"), 6240, row[0], 3900);
    caption("lbl8", QStringLiteral("8  Employer identification number (EIN)"), 10260, row[0], 2040);
    txtCompName = box("txtCompName", 6240, row[0] + under, 3900, 41);
    txtCompEIN = box("txtCompEIN", 10260, row[0] + under, 2040, 11);
    txtCompEIN->SetAlignment(ui::vbCenter);
    caption("lbl9", QStringLiteral("9  Street address (including room or suite no.)"), 6240, row[1], 3900);
    caption("lbl10", QStringLiteral("10  Contact telephone number"), 10260, row[1], 2040);
    txtCompAddress = box("txtCompAddress", 6240, row[1] + under, 3900, 41);
    txtCompContact = box("txtCompContact", 10260, row[1] + under, 2040, 23);
    caption("lbl11", QStringLiteral("11  City or town"), 6240, row[2], 2400);
    caption("lbl12", QStringLiteral("12  State or province"), 8700, row[2], 1500);
    caption("lbl13", QStringLiteral("13  Country and ZIP or foreign postal code"), 10260, row[2], 2040);
    txtCompCity = box("txtCompCity", 6240, row[2] + under, 2400, 19);
    txtCompState = box("txtCompState", 8700, row[2] + under, 1500, 22);
    txtCompPostal = box("txtCompPostal", 10260, row[2] + under, 2040, 23);

    lblFullTime = new ui::Label(Picture1, QStringLiteral("lblFullTime"), QStringLiteral("Full-time employee"));
    lblFullTime->Move(6240, row[3] + under, 1800, 240);
    lblFullTime->SetVisible(false);
    txt_FullTime = box("txt_FullTime", 8100, row[3] + under, 315, 1);
    txt_FullTime->SetVisible(false);
}

void frm1095C::BuildPartTwo()
{
    auto label = [this](const char* name, const QString& text, int left, int top, int width, int height) {
        auto* l = new ui::Label(Picture1, QString::fromLatin1(name), text);
        l->Move(left, top, width, height);
        l->SetFontSize(7.5);
        l->SetWordWrap(true);
        l->SetUseMnemonic(false);
        return l;
    };
    auto* band = new ui::Label(Picture1, QStringLiteral("lblPart2"), QStringLiteral(" Part II   Employee Offer and Coverage"));
    band->Move(60, 3540, 6000, 270);
    band->SetFontBold(true);
    band->SetBackColor(QColor(0, 0, 0));
    band->SetForeColor(QColor(255, 255, 255));
    label("lblMonthStart", QStringLiteral("Plan Start Month (Enter 2-digit number): "), 6240, 3570, 3300, 240);
    txtMonthStart = new ui::TextBox(Picture1, QStringLiteral("txtMonthStart"));
    txtMonthStart->Move(9600, 3525, 555, kBoxHeight);
    txtMonthStart->SetMaxLength(2);
    txtMonthStart->SetAlignment(ui::vbCenter);

    // Column captions over the three lines.
    constexpr int captionTop = 3960;
    auto* all = label("lblAll12", QStringLiteral("All 12 Months"), kGridLeft, captionTop, kGridBoxWidth, 420);
    all->SetAlignment(ui::vbCenter);
    for (int m = 0; m < 12; ++m) {
        auto* l = label(qPrintable(QStringLiteral("lblMonth%1").arg(m + 1)), MonthCaptions().at(m),
                        kGridLeft + (m + 1) * kGridStep, captionTop + 180, kGridBoxWidth, 240);
        l->SetAlignment(ui::vbCenter);
    }

    constexpr int top14 = 4440, top15 = 5220, top16 = 6000;
    label("lbl14", QStringLiteral("14.  Offer of Coverage (enter required code)"), 60, top14, 2400, 660);
    label("lbl15", QStringLiteral("15.  Employee Share of Lowest Cost Monthly Premium, for Self-Only Minimum Value Coverage"),
          60, top15, 2400, 660);
    label("lbl16", QStringLiteral("16.  Applicable Section 4980H Safe Harbor (enter code, if applicable)"), 60, top16, 2400,
          660);

    const QStringList suffixes = {"All", "Jan", "Feb", "Mar", "Apr", "May", "June", "July", "Aug", "Sept", "Oct", "Nov", "Dec"};
    std::array<ui::ComboBox*, 13> c14{};
    std::array<ui::TextBox*, 13> t15{};
    std::array<ui::ComboBox*, 13> c16{};
    for (int i = 0; i < 13; ++i) {
        const int left = kGridLeft + i * kGridStep;
        c14[i] = new ui::ComboBox(Picture1, QStringLiteral("cbo14_") + suffixes.at(i));
        c14[i]->Move(left, top14, kGridBoxWidth, kBoxHeight);
    }
    for (int i = 0; i < 13; ++i) {
        const int left = kGridLeft + i * kGridStep;
        t15[i] = new ui::TextBox(Picture1, i == 0 ? QStringLiteral("txtCostAll") : QStringLiteral("txtCost_") + suffixes.at(i));
        t15[i]->Move(left, top15, kGridBoxWidth, kBoxHeight);
        t15[i]->SetMaxLength(kAmountLimit);
        t15[i]->SetAlignment(ui::vbCenter);
        // Small enough that the largest amount, 9,999.99, shows whole in the narrow column.
        t15[i]->SetFontSize(7);
    }
    for (int i = 0; i < 13; ++i) {
        const int left = kGridLeft + i * kGridStep;
        c16[i] = new ui::ComboBox(Picture1, QStringLiteral("cbo16_") + suffixes.at(i));
        c16[i]->Move(left, top16, kGridBoxWidth, kBoxHeight);
    }
    std::tie(cbo14_All, cbo14_Jan, cbo14_Feb, cbo14_Mar, cbo14_Apr, cbo14_May, cbo14_June, cbo14_July, cbo14_Aug,
             cbo14_Sept, cbo14_Oct, cbo14_Nov, cbo14_Dec) =
        std::tuple_cat(c14);
    std::tie(txtCostAll, txtCost_Jan, txtCost_Feb, txtCost_Mar, txtCost_Apr, txtCost_May, txtCost_June, txtCost_July,
             txtCost_Aug, txtCost_Sept, txtCost_Oct, txtCost_Nov, txtCost_Dec) = std::tuple_cat(t15);
    std::tie(cbo16_All, cbo16_Jan, cbo16_Feb, cbo16_Mar, cbo16_Apr, cbo16_May, cbo16_June, cbo16_July, cbo16_Aug,
             cbo16_Sept, cbo16_Oct, cbo16_Nov, cbo16_Dec) = std::tuple_cat(c16);
}

void frm1095C::BuildPartThree()
{
    // Tab 1: the heading, the self-insured box, lines 17 to 22.
    Picture4 = new ui::PictureBox(tab1095C->Page(1), QStringLiteral("Picture4"));
    Picture4->Move(30, 30, 12360, 780);
    Picture4->SetBorderStyle(0);
    auto* title = new ui::Label(Picture4, QStringLiteral("lblPart3"), QStringLiteral(" Part III:  Covered Individuals"));
    title->Move(60, 60, 6000, 270);
    title->SetFontBold(true);
    title->SetBackColor(QColor(0, 0, 0));
    title->SetForeColor(QColor(255, 255, 255));
    auto* note = new ui::Label(Picture4, QStringLiteral("lblSelfInsured"),
                               QStringLiteral("If Employer provided self-insured coverage, check the box and enter the "
                                              "information for each covered individual. "));
    note->Move(60, 420, 8580, 255);
    note->SetFontSize(7.5);
    txtSelfInsured = new ui::TextBox(Picture4, QStringLiteral("txtSelfInsured"));
    txtSelfInsured->Move(8700, 390, 315, kBoxHeight);
    txtSelfInsured->SetMaxLength(1);
    txtSelfInsured->SetAlignment(ui::vbCenter);

    Picture2 = new ui::PictureBox(tab1095C->Page(1), QStringLiteral("Picture2"));
    Picture2->Move(30, 840, 12360, 4800);
    Picture2->SetBorderStyle(0);
    Picture3 = new ui::PictureBox(tab1095C->Page(2), QStringLiteral("Picture3"));
    Picture3->Move(30, 30, 12360, 6600);
    Picture3->SetBorderStyle(0);
    auto* continued = new ui::Label(Picture3, QStringLiteral("lblPart3Continued"),
                                    QStringLiteral(" Part III:  Covered Individuals -- Continuation Sheet"));
    continued->Move(60, 60, 6000, 270);
    continued->SetFontBold(true);
    continued->SetBackColor(QColor(0, 0, 0));
    continued->SetForeColor(QColor(255, 255, 255));

    // The column headings over the lines of a page.
    auto headings = [](ui::PictureBox* page, int top, const QString& tag) {
        auto heading = [&](const QString& name, const QString& text, int left, int width, int height, int at) {
            auto* l = new ui::Label(page, name + tag, text);
            l->Move(left, at, width, height);
            l->SetFontSize(7.5);
            l->SetWordWrap(true);
            l->SetAlignment(ui::vbCenter);
            l->SetUseMnemonic(false);
        };
        heading(QStringLiteral("lblColA"), QStringLiteral("(a) Name of covered individual(s)"), kRowLeft[0], kRowWidth[0], 600, top);
        heading(QStringLiteral("lblColB"), QStringLiteral("(b) SSN"), kRowLeft[1], kRowWidth[1], 600, top);
        heading(QStringLiteral("lblColC"), QStringLiteral("(c) DOB (If SSN is not available)"), kRowLeft[2] - 150,
                kRowWidth[2], 600, top);
        heading(QStringLiteral("lblColD"), QStringLiteral("(d) Covered all 12 months"), kRowLeft[3] - 120,
                kRowWidth[3] + 300, 600, top);
        heading(QStringLiteral("lblColE"), QStringLiteral("(e) Months of Coverage"), kRowLeft[4], 12300 - kRowLeft[4], 240, top);
        for (int m = 0; m < 12; ++m)
            heading(QStringLiteral("lblMon%1").arg(m + 1), MonthCaptions().at(m), kRowLeft[4 + m] - 60, kRowWidth[4 + m] + 120,
                    240, top + 420);
    };
    headings(Picture2, 300, QStringLiteral("_1"));
    headings(Picture3, 600, QStringLiteral("_2"));

    for (int line = 17; line <= 34; ++line) {
        const bool first = line <= 22;
        ui::PictureBox* page = first ? Picture2 : Picture3;
        const int top = first ? kFirstPageTops[line - 17] : kContinuationTop + (line - 23) * kContinuationStep;
        auto* number = new ui::Label(page, QStringLiteral("lblLine%1").arg(line), QString::number(line));
        number->Move(60, top + 45, 270, 240);
        number->SetFontBold(true);
        app::CoveredRowOptions o;
        o.line = line;
        o.columnPrefix = QStringLiteral("PART3_");
        o.table = first ? QStringLiteral("1095C") : QStringLiteral("1095C2");
        o.nameLimit = 28; // every line, well inside the printed column (a)
        o.keysNeedName = line != 17;
        o.title = kTitle;
        o.top = top;
        o.height = kRowBoxHeight;
        o.lefts = kRowLeft;
        o.widths = kRowWidth;
        o.fontSize = 8.5;
        o.active = [] {
            frmDataList* list = DataList();
            return list && !list->txtCompID->Text().isEmpty();
        };
        o.edited = [this] { PartThreeChange(); };
        lines_[size_t(line - 17)] = std::make_unique<CoveredIndividualRow>(page, std::move(o));
    }
}

void frm1095C::BuildButtons()
{
    auto button = [this](const char* name, const char* caption, int left) {
        auto* b = new ui::CommandButton(this, QString::fromLatin1(name), QString::fromLatin1(caption));
        b->Move(left, 8580, 1335, 405);
        return b;
    };
    cmdCompPrint = button("cmdCompPrint", "P&rint", 5760);
    cmdNew = button("cmdNew", "&New", 7440);
    cmdSave = button("cmdSave", "&Save", 9120);
    cmdDelete = button("cmdDelete", "&Delete", 10800);

    lblRecordUpdated = new ui::Label(this, QStringLiteral("lblRecordUpdated"));
    lblRecordUpdated->Move(120, 8640, 3600, 300);
    lblRecordUpdated->SetFontBold(true);
    lblRecordUpdated->SetForeColor(QColor(0, 0, 160));
    lblRecordUpdated->SetVisible(false);
    lblTaxCount = new ui::Label(this, QStringLiteral("lblTaxCount"), QStringLiteral("This employee has more than 6 covered names."));
    lblTaxCount->Move(120, 8520, 4200, 240);
    lblTaxCount->SetVisible(false);
    Timer1 = new ui::Timer(this, QStringLiteral("Timer1"), 2000);
    Timer1->SetEnabled(false);
}

void frm1095C::BuildHiddenHolders()
{
    auto holder = [this](const char* name, int top) {
        auto* t = new ui::TextBox(this, QString::fromLatin1(name));
        t->Move(kOutOfView, top, 1200, kBoxHeight);
        t->SetTabStop(false);
        return t;
    };
    txtPersID = holder("txtPersID", 0);
    txtCompanyID = holder("txtCompanyID", 360);
    lblIDClient = holder("lblIDClient", 720);
    txt_Address2 = holder("txt_Address2", 1080);
    txtIndex = holder("txtIndex", 1440);
    txtCompName2 = holder("txtCompName2", 1800);
    txtCompAddress2 = holder("txtCompAddress2", 2160);
    txtTransIndex = holder("txtTransIndex", 2520);
    txtTransIndex->SetVisible(false);
}

void frm1095C::BuildColumnLists()
{
    using S = Stored;
    pageOne_ = {
        {"CORRECTED", txtCorrected, S::AsTyped},   {"VOID", txtVoid, S::AsTyped},
        {"FEDERALID", txtCompEIN, S::AsTyped},     {"P_NAME", txtCompName, S::Quoted},
        {"P_ADDRLN1", txtCompAddress, S::Quoted},  {"P_CITY", txtCompCity, S::Quoted},
        {"P_STATE", txtCompState, S::Quoted},      {"P_POSTALCODE", txtCompPostal, S::Quoted},
        {"P_PHONE", txtCompContact, S::AsTyped},   {"R_SSN", txt_SSN, S::AsTyped},
        {"R_FNAME", txt_FName, S::Quoted},         {"R_MNAME", txtMI, S::AsTyped},
        {"R_LNAME", txt_LName, S::Quoted},         {"R_SUFFIX", txtSuffix, S::AsTyped},
        {"R_ADDR", txt_Address, S::Quoted},        {"R_CITY", txt_City, S::Quoted},
        {"R_STATE", txt_State, S::Quoted},         {"R_POSTALCODE", txt_Postal, S::Quoted},
        {"FULL_TIME", txt_FullTime, S::AsTyped},   {"MONTH_START", txtMonthStart, S::Month, ValueKind::PlanStartMonth},
    };
    const QStringList parts = QStringList{"ALL"} + data::FormMonthParts();
    const auto c14 = Line14();
    const auto t15 = Line15();
    const auto c16 = Line16();
    for (int i = 0; i < 13; ++i)
        pageOne_.push_back({QStringLiteral("CODE_14_") + parts.at(i), c14[i], S::AsTyped, ValueKind::Line14Code});
    for (int i = 0; i < 13; ++i)
        pageOne_.push_back({QStringLiteral("AMT_15_") + parts.at(i), t15[i], S::Amount, ValueKind::Line15Amount});
    for (int i = 0; i < 13; ++i)
        pageOne_.push_back({QStringLiteral("CODE_16_") + parts.at(i), c16[i], S::AsTyped, ValueKind::Line16Code});
    pageOne_.push_back({QStringLiteral("PART3_COVERAGE"), txtSelfInsured, S::AsTyped});

    auto lineColumns = [&](std::vector<BoxColumn>& out, int line) {
        const CoveredIndividualRow& row = Line(line);
        for (int k = 0; k < CoveredIndividualRow::size(); ++k)
            out.push_back({row.Column(k), row[k], k == 0 ? S::Quoted : S::AsTyped, CoveredIndividualRow::KindOf(k)});
    };
    for (int line = 17; line <= 22; ++line)
        lineColumns(pageOne_, line);
    for (int line = 23; line <= 34; ++line)
        lineColumns(continuation_, line);
}

void frm1095C::WireEvents()
{
    for (ui::TextBox* b : {txt_FName, txtMI, txt_LName, txtSuffix, txt_SSN, txtCompName, txtCompEIN, txt_FullTime})
        b->OnChange = [this] { PartOneChange(); };
    // The employer's and the employee's boxes open the screen that holds their values by a click,
    // and by Enter where a refused save has named that screen (not in a box the user has typed
    // into, where Enter after the value leaves it as it always did).
    for (ui::Control* b : EmployerBoxes()) {
        b->OnClick = [this] { EditCompany1095C(); };
        app::EnterOpens(b, [this, b] {
            if (!sentToCompany_ || typed_.Typed(b))
                return false;
            EditCompany1095C();
            return true;
        });
    }
    for (ui::Control* b : EmployeeBoxes()) {
        b->OnClick = [this] { EditEmployee1095C(); };
        app::EnterOpens(b, [this, b] {
            if (!sentToEmployee_ || typed_.Typed(b))
                return false;
            EditEmployee1095C();
            return true;
        });
    }

    for (ui::TextBox* b : {txtVoid, txtCorrected, txt_FullTime})
        b->OnLostFocus = [b] { b->SetText(b->Text().toUpper()); };
    // The void mark is put on by its key alone (its click asks to delete the form); Delete takes it off.
    app::TypedMarkKeys(txtVoid);
    txtVoid->OnClick = [this] { txtVoid_Click(); };
    txtCorrected->OnClick = [this] { txtCorrected_Click(); };
    txtCorrected->OnChange = [this] { PartOneChange(); };
    txtCorrected->OnGotFocus = [this] {
        txtCorrected->SetSelStart(0);
        txtCorrected->SetSelLength(int(txtCorrected->Text().size()));
    };
    txt_FullTime->OnClick = [this] { txt_FullTime_Click(); };
    txtSelfInsured->OnClick = [this] { txtSelfInsured_Click(); };
    txtSelfInsured->OnChange = [this] { PartThreeChange(); };
    // The marks whose click brings more than the mark (the self-insured box opens lines 17 to 34)
    // take Space and a typed X as that click.
    for (ui::TextBox* b : {txtCorrected, txt_FullTime, txtSelfInsured})
        app::MarkBoxKeys(b);

    cmdNew->OnClick = [] {
        if (frmDataList* list = DataList())
            list->cmdNew->SetValue(true);
    };
    cmdSave->OnClick = [] {
        if (frmDataList* list = DataList())
            list->cmdSave->SetValue(true);
    };
    cmdDelete->OnClick = [] {
        if (frmDataList* list = DataList())
            list->cmdDelete->SetValue(true);
    };
    cmdCompPrint->OnClick = [this] { cmdCompPrint_Click(); };
    lblInstruction->OnClick = [this] { lblInstruction_Click(); };
    WirePartTwo();
    WireValueBoxes();
}

void frm1095C::WireValueBoxes()
{
    namespace er = employee_rules;
    // Judged once the form names an employee, as the other Part I and II checks are; the save
    // always names one.
    const auto named = [this] { return !txt_SSN->Text().isEmpty() || !txt_FName->Text().isEmpty(); };
    const auto firstPage = [this] { tab1095C->SetTab(0); };
    auto add = [&](ui::TextBox* box, ValueKind kind, const QString& message, bool required = false,
                   std::function<bool()> judged = {}) {
        app::ValueBox vb;
        vb.box = box;
        vb.kind = kind;
        vb.message = message;
        vb.title = kTitle;
        vb.judged = judged ? std::move(judged) : std::function<bool()>(named);
        vb.showPage = firstPage;
        if (required)
            vb.required = [] { return true; };
        valueBoxes_.Add(std::move(vb));
    };
    er::AddNameBoxChecks(valueBoxes_, txt_FName, txt_LName, kTitle, 0, firstPage);
    // The employee's address; the state and ZIP code as United States ones unless the employee
    // screen stores the employee abroad (the boxes then show the province and the postal code).
    add(txt_Address, ValueKind::Street, er::kStreetMissing, true);
    // At most the e-file's street line, unless the box holds the employee's own two stored lines,
    // which the e-file sends apart.
    {
        app::ValueBox line = app::EmployeeStreetLineBox(txt_Address, er::kStreetTooLong, txtCompanyID, txtPersID, named);
        line.title = kTitle;
        line.showPage = firstPage;
        valueBoxes_.Add(std::move(line));
    }
    // Box 9 as the e-file sends it: one line, or the company's own two stored lines apart.
    {
        app::ValueBox line = app::StreetLineBox(
            txtCompAddress, QStringLiteral("Please shorten the employer's street address."),
            [this](const QString& street) { return IsCompanysOwnStreet(app::KeyNumber(txtCompanyID->Text()), street); },
            named);
        line.title = kTitle;
        line.showPage = firstPage;
        valueBoxes_.Add(std::move(line));
    }
    add(txt_City, ValueKind::City, er::kCityMissing);
    const auto inUs = [this, named] { return named() && EmployeeInUnitedStates(txtCompanyID->Text(), txtPersID->Text()); };
    add(txt_State, ValueKind::State, er::kStateUnknown, false, inUs);
    // The employee's territory is the state of the address: another state beside it is refused.
    {
        app::ValueBox territory;
        territory.box = txt_State;
        territory.kind = ValueKind::State;
        territory.title = kTitle;
        // A state the reader refuses is the box's own check's, above.
        territory.judged = [this, inUs] { return inUs() && ReadValue(ValueKind::State, txt_State->Text()).taken; };
        territory.showPage = firstPage;
        territory.refusedBeside = [this](const QString& state) {
            return EmployeeStateRefusal(txtCompanyID->Text(), txtPersID->Text(), state);
        };
        valueBoxes_.Add(std::move(territory));
    }
    add(txt_Postal, ValueKind::Zip, er::kZipMissing, false, inUs);
    // Abroad, box 5 holds the province, which the e-file takes of at most two characters.
    add(txt_State, ValueKind::Province, er::kProvinceTooLong, false, [this, named] {
        return named() && !EmployeeInUnitedStates(txtCompanyID->Text(), txtPersID->Text());
    });
    // The suffix is the employee's as every form's judge reads it: refused, it is named as the
    // judge names it, on the employee screen, which the employee's boxes then open with the form kept.
    {
        app::ValueBox suffix;
        suffix.box = txtSuffix;
        suffix.kind = ValueKind::Suffix;
        suffix.message = kSuffixWrong;
        suffix.title = kTitle;
        suffix.judged = named;
        suffix.showPage = firstPage;
        suffix.refuse = [this](const ValueReading&) {
            if (const auto refused = app::SuffixRefusal(QStringLiteral("employee"), txtSuffix->Text()))
                TellJudgeRefusal(app::JudgedForm::F1095C, *refused);
            else
                ui::MsgBox(kSuffixWrong, ui::vbCritical, kTitle);
        };
        valueBoxes_.Add(std::move(suffix));
    }
    // Line 10 as the company screen stores it.
    add(txtCompContact, ValueKind::Phone, QStringLiteral("Please complete company's telephone number."));
    // The covered individuals' names by the name rule every route shares, shown as stored once left.
    for (int line = 17; line <= 34; ++line) {
        app::ValueBox vb;
        vb.box = Line(line)[0];
        vb.kind = ValueKind::Name;
        vb.message = QStringLiteral("Please correct the name of the covered individual on line %1.").arg(line);
        vb.title = kTitle;
        // A name of blanks is left as it is, for the line's own checks.
        vb.judged = [named, box = vb.box] { return named() && !TrimWhiteSpace(box->Text()).isEmpty(); };
        vb.showPage = [this, line] { tab1095C->SetTab(line <= 22 ? 1 : 2); };
        vb.withReason = true;
        // A name longer than the printed column holds (one a file brought) is refused, never cut.
        vb.most = kCoveredNameMost;
        valueBoxes_.Add(std::move(vb));
    }

    // Box 8: nine digits with a prefix the IRS gives, as the company screen and the e-file take it.
    {
        app::ValueBox ein;
        ein.box = txtCompEIN;
        ein.kind = ValueKind::Ein;
        ein.message = QStringLiteral("Please enter a valid EIN.");
        ein.title = kTitle;
        ein.withReason = true;
        ein.judged = named;
        ein.showPage = firstPage;
        valueBoxes_.Add(std::move(ein));
    }
    // Digits and the dash laid out as typed; a pasted EIN goes in whole and is read on leaving.
    txtCompEIN->OnKeyPress = [this](int& k) { app::TypeFormattedKey(txtCompEIN, k, ValueKind::Ein); };
    // The texts of no kind of their own (the employee's and the employer's names, the employer's
    // city, state and postal code) as the user saw them, when left and at the save.
    for (ui::TextBox* b : {txt_FName, txtMI, txt_LName, txtCompName, txtCompCity, txtCompState, txtCompPostal})
        valueBoxes_.AddText(b);
    // The boxes of Part I take their kinds from the list that reads them.
    for (std::vector<BoxColumn>* list : {&pageOne_, &continuation_})
        for (BoxColumn& bc : *list)
            if (!bc.kind)
                bc.kind = valueBoxes_.KindOf(bc.box);
    // Once every box has its leave step: the changes the user makes to any box behind a column are
    // told apart from the screen's own (a load, a leave step, a save).
    std::vector<ui::Control*> boxes;
    for (const std::vector<BoxColumn>* list : {&pageOne_, &continuation_})
        for (const BoxColumn& bc : *list)
            if (std::find(boxes.begin(), boxes.end(), bc.box) == boxes.end())
                boxes.push_back(bc.box);
    typed_.Watch(boxes);
}

// ---- the parts' boxes ---------------------------------------------------------------------------

frm1095C::CoveredIndividualRow& frm1095C::Line(int lineNumber) const
{
    Q_ASSERT(lineNumber >= 17 && lineNumber <= 34);
    return *lines_[size_t(std::clamp(lineNumber, 17, 34) - 17)];
}

std::array<ui::ComboBox*, 13> frm1095C::Line14() const
{
    return {cbo14_All, cbo14_Jan, cbo14_Feb, cbo14_Mar, cbo14_Apr, cbo14_May, cbo14_June,
            cbo14_July, cbo14_Aug, cbo14_Sept, cbo14_Oct, cbo14_Nov, cbo14_Dec};
}

std::array<ui::TextBox*, 13> frm1095C::Line15() const
{
    return {txtCostAll, txtCost_Jan, txtCost_Feb, txtCost_Mar, txtCost_Apr, txtCost_May, txtCost_June,
            txtCost_July, txtCost_Aug, txtCost_Sept, txtCost_Oct, txtCost_Nov, txtCost_Dec};
}

std::array<ui::ComboBox*, 13> frm1095C::Line16() const
{
    return {cbo16_All, cbo16_Jan, cbo16_Feb, cbo16_Mar, cbo16_Apr, cbo16_May, cbo16_June,
            cbo16_July, cbo16_Aug, cbo16_Sept, cbo16_Oct, cbo16_Nov, cbo16_Dec};
}

// ---- form events --------------------------------------------------------------------------------

void frm1095C::Form_Load()
{
    lblFormYear->SetCaption(QStringLiteral("2015"));
    if (frmDataList* list = DataList())
        Move(list->Width() + 5, 0);
    else
        Move(4200 + 5, 0);
    app::SetStatus(QStringLiteral("Form 1095-C"));
    Clear1095Cform();
    Display1095cCount();
    bChange = 0;
    for (ui::ComboBox* c : Line14())
        FillCode14List(QStringLiteral("Code14"), c);
    for (ui::ComboBox* c : Line16())
        FillCode16List(QStringLiteral("Code16"), c);
    tab1095C->SetTab(0);
}

void frm1095C::Form_Activate() { app::SetStatus(QStringLiteral("Tax Form 1095-C")); }


void frm1095C::Form_QueryUnload(int& cancel, int unloadMode)
{
    if (unloadMode != ui::vbFormControlMenu)
        return;
    if (DataEditted1095C())
        cancel = 1;
    else
        ui::DoEvents();
}

void frm1095C::Form_Unload(int& /*cancel*/)
{
    ReleaseBindings1095C();
    RunEntry(entryScreens().closeCodeDescriptions);
    if (frmDataList* list = DataList(); list && !list->IsUnloaded())
        list->Unload();
}

void frm1095C::cmdCompPrint_Click()
{
    if (DataEditted1095C())
        return;
    if (frmDataList* list = DataList())
        list->Unload();
    ShowTutorialIfEnabled();
    ui::DoEvents();
    if (gTutorialClosed == 0)
        SetTutorialTab(4);
    gPrintScreenOpen = -1;
    RunEntry(entryScreens().showTaxPrint);
}

void frm1095C::lblInstruction_Click()
{
    // Nothing is reported when the file or a program to open it is missing.
    os::shell().Open(AppPath() + QStringLiteral("Instructions/i109495c.pdf"));
}

void frm1095C::PartOneChange()
{
    if (!txt_SSN->Text().isEmpty() || !txt_FName->Text().isEmpty())
        bChange = -1;
}

void frm1095C::txt_FullTime_Click()
{
    if (txt_FullTime->Text().isEmpty())
        txt_FullTime->SetText(kX);
    else if (txt_FullTime->Text() == kX)
        txt_FullTime->SetText(QString());
}

void frm1095C::txtVoid_Click()
{
    if (txtVoid->Text().isEmpty())
        txtVoid->SetText(kX);
    else if (txtVoid->Text() == kX)
        txtVoid->SetText(QString());
    if (frmDataList* list = DataList())
        list->cmdDelete->SetValue(true);
}

void frm1095C::txtCorrected_Click()
{
    if (txtCorrected->Text() != kX)
        txtCorrected->SetText(kX);
}

std::vector<ui::Control*> frm1095C::EmployeeBoxes() const
{
    return {txt_FName, txtMI, txt_LName, txtSuffix, txt_SSN, txt_Address, txt_City, txt_State, txt_Postal};
}

std::vector<ui::Control*> frm1095C::EmployerBoxes() const
{
    return {txtCompName, txtCompEIN, txtCompAddress, txtCompCity, txtCompState, txtCompPostal, txtCompContact};
}

void frm1095C::EditCompany1095C()
{
    if (txtCompName->Text().trimmed().isEmpty())
        return;
    // Sent there by a refused save: the entries it could not store stay as typed.
    if (sentToCompany_ && bChange == -1) {
        OpenKeepingEntries(EmployerBoxes(), [] { OpenCompanyScreen(); }, sentToCompany_);
        return;
    }
    // A save on the company screen loads the form again: unsaved entries are asked for first.
    if (DataEditted1095C())
        return;
    OpenCompanyScreen();
}

void frm1095C::EditEmployee1095C()
{
    frmDataList* list = DataList();
    if (!list)
        return;
    if (txt_SSN->Text().trimmed().isEmpty() && list->cmdNew->Enabled()) {
        ShowQuickReferenceHint();
        return;
    }
    // Sent there by a refused save: the entries it could not store stay as typed.
    if (sentToEmployee_ && bChange == -1) {
        OpenEmployeeKeepingEntries();
        return;
    }
    // A save on the employee screen loads a stored form again: unsaved entries are asked for
    // first. (A new form's employee is added there as part of typing the form.)
    if (list->cmdDelete->Caption() != QLatin1String("&Cancel") && DataEditted1095C())
        return;
    ShowEmployeeScreenFromTaxForm(false);
}

void frm1095C::OpenEmployeeKeepingEntries()
{
    OpenKeepingEntries(EmployeeBoxes(), [] { ShowEmployeeScreenFromTaxForm(false); }, sentToEmployee_);
}

void frm1095C::OpenKeepingEntries(const std::vector<ui::Control*>& theirs, const std::function<void()>& open, bool& sentThere)
{
    std::vector<ui::Control*> boxes;
    for (const std::vector<BoxColumn>* list : {&pageOne_, &continuation_})
        for (const BoxColumn& bc : *list)
            if (std::find(theirs.begin(), theirs.end(), bc.box) == theirs.end())
                boxes.push_back(bc.box);
    const app::KeptEntries kept(boxes, typed_, ShownKey());
    KeptPick pick;
    const short change = bChange;
    // The entries are kept here: the other screen's save, which loads the form again, has
    // nothing to ask about.
    bChange = 0;
    open();
    // Its save loaded the form again (the company's cleared it: it is shown again by the pick).
    if (ui::Forms::Find<frm1095C>() != this)
        return;
    const bool renumbered = pick.AfterClose();
    if (!kept.Restore(ShownKey(), typed_, renumbered)) {
        app::TellEntriesNotKept(kTitle);
        return;
    }
    const bool selfInsured = !txtSelfInsured->Text().isEmpty();
    Picture2->SetEnabled(selfInsured);
    Picture3->SetEnabled(selfInsured);
    bChange = change;
    sentThere = true;
}

bool frm1095C::DataEditted1095C()
{
    if (txt_SSN->Text().trimmed().isEmpty() && txtCompEIN->Text().trimmed().isEmpty())
        bChange = 0;
    if (bChange != -1)
        return false;
    return app::AskUnsavedData(kTitle);
}

void frm1095C::SetSSN1095C(const QString& strSSNIn) { strSSN_ = strSSNIn; }

void frm1095C::ReleaseBindings1095C()
{
    pageBinder_.reset();
    employeeBinder_.reset();
}

bool frm1095C::Has1095C2Row()
{
    long long persId = 0, companyId = 0;
    QString idClient;
    if (!FormKey(persId, companyId, idClient))
        return false;
    RecordsetPtr snap;
    if (!gDatabase().OpenSnap(snap, QStringLiteral("SELECT * FROM [1095C2]  WHERE PERSID = ? AND ID_CLIENT = ? AND COMPFEDID = ?"),
                              {db::Value(persId), db::Value(idClient), db::Value(companyId)}))
        return false;
    const bool found = !snap->Eof();
    gDatabase().CloseSnap(snap);
    return found;
}

// ---- Part II: offer codes, employee share, plan start month -------------------------------------

void frm1095C::WirePartTwo()
{
    const auto c14 = Line14();
    const auto t15 = Line15();
    const auto c16 = Line16();
    txtMonthStart->OnChange = [this] { PartTwoChange(); };
    txtMonthStart->OnGotFocus = [this] { txtMonthStart_GotFocus(); };
    txtMonthStart->OnKeyPress = [this](int& keyAscii) { txtMonthStart_KeyPress(keyAscii); };
    txtMonthStart->OnLostFocus = [this] { txtMonthStart_LostFocus(); };
    for (int column = 0; column < 13; ++column) {
        // A code is picked from its list, never typed. A pick changes the box's text as typing
        // would, so it marks the form edited too.
        for (ui::ComboBox* code : {c14[column], c16[column]}) {
            code->OnChange = [this] { PartTwoChange(); };
            code->OnKeyPress = [](int& keyAscii) { keyAscii = 0; };
        }
        c14[column]->OnClick = [this] {
            PartTwoChange();
            ShowCode14Descriptions();
        };
        c16[column]->OnClick = [this] {
            PartTwoChange();
            ShowCode16Descriptions();
        };
        c14[column]->OnLostFocus = [this, column] { cbo14_LostFocus(column); };

        ui::TextBox* amount = t15[column];
        amount->OnChange = [this] { PartTwoChange(); };
        amount->OnGotFocus = [this, column] { txtCost_GotFocus(column); };
        amount->OnKeyPress = [this, column](int& keyAscii) { txtCost_KeyPress(column, keyAscii); };
        amount->OnLostFocus = [this, column] { txtCost_LostFocus(column); };
    }
}

void frm1095C::PartTwoChange()
{
    if (!txt_FName->Text().isEmpty() || !txt_SSN->Text().isEmpty())
        bChange = -1;
}

void frm1095C::ShowCode14Descriptions()
{
    if (entryScreens().showCodeDescriptions)
        entryScreens().showCodeDescriptions(14, Width());
}

void frm1095C::ShowCode16Descriptions()
{
    if (entryScreens().showCodeDescriptions)
        entryScreens().showCodeDescriptions(16, Width());
}

// An amount goes only with the offer codes 1B to 1E: leaving a code that takes none empties the
// amount of its column.
void frm1095C::cbo14_LostFocus(int column)
{
    if (!IsOfferCode1Bto1E(ReadValue(ValueKind::Line14Code, Line14()[column]->Text()).stored))
        Line15()[column]->SetText(QString());
}

void frm1095C::txtMonthStart_GotFocus()
{
    txtMonthStart->SetSelStart(0);
    txtMonthStart->SetSelLength(int(txtMonthStart->Text().size()));
}

void frm1095C::txtMonthStart_KeyPress(int& keyAscii)
{
    if (keyAscii != 8 && keyAscii != 9 && (keyAscii < '0' || keyAscii > '9'))
        keyAscii = 0;
}

void frm1095C::txtMonthStart_LostFocus()
{
    // Nothing is checked until the employee is named.
    if (txt_SSN->Text().isEmpty() || txt_FName->Text().isEmpty())
        return;
    // One rule reads the month here, at the save and on every other route: 01 to 12, or 00 for an
    // employee offered no health plan.
    const ValueReading month = ReadValue(ValueKind::PlanStartMonth, txtMonthStart->Text());
    if (month.taken) {
        txtMonthStart->SetText(month.stored);
        return;
    }
    txtMonthStart->SetText(FormatTwoDigits(txtMonthStart->Text()));
    app::Refuse(kPlanStartMonthWrong, ui::vbCritical, kTitle, txtMonthStart);
}

void frm1095C::txtCost_GotFocus(int column)
{
    ui::TextBox* amount = Line15()[column];
    // An amount the box showed with its commas is edited without them; a refused text is given
    // back as it was typed.
    if (const ValueReading r = ReadValue(ValueKind::Line15Amount, amount->Text()); r.taken && !r.none)
        amount->SetText(StripCommas(amount->Text()));
    amount->SetSelStart(0);
    amount->SetSelLength(int(amount->Text().size()));
    amount->SetMaxLength(kAmountLimit);
}

void frm1095C::txtCost_KeyPress(int column, int& keyAscii)
{
    if (txt_FName->Text().isEmpty()) {
        keyAscii = 0;
        return;
    }
    if (!IsOfferCode1Bto1E(ReadValue(ValueKind::Line14Code, Line14()[column]->Text()).stored)) {
        AmountNotAllowedNotice();
        keyAscii = 0;
        return;
    }
    // Every key reaches the text: a sign, a letter or a third decimal swallowed here would turn a
    // refused amount into another ("-1" into 1.00); the rule refuses it on leaving with its reason.
}

void frm1095C::txtCost_LostFocus(int column)
{
    const auto boxes = Line15();
    ui::TextBox* amount = boxes[column];

    // One rule reads the amount here, at the save and on every other route (the value table).
    const QString typed = amount->Text();
    const ValueReading read = ReadValue(ValueKind::Line15Amount, typed);
    if (!read.taken) {
        AmountError(read);
        // When the box cannot take the cursor back the leave ends here, the amount as typed.
        app::CursorToRefused(amount);
        return;
    }
    if (read.none)
        return;
    amount->SetText(read.shown);

    // Line 15 holds one amount for the year or amounts by month.
    if (Val(read.stored) > 0) {
        if (column == 0) {
            for (int month = 1; month <= 12; ++month)
                boxes[month]->SetText(QString());
        } else {
            txtCostAll->SetText(QString());
        }
    }
}

void frm1095C::AmountError(const ValueReading& amount)
{
    ui::MsgBox(Line15AmountMessage(amount), ui::vbCritical, kTitle);
}

void frm1095C::AmountNotAllowedNotice()
{
    ui::MsgBox(QStringLiteral("Enter amounts in these fields only if codes 1B, ") + QStringLiteral("1C, 1D or 1E was entered as the ")
                   + QStringLiteral("Offer of Coverage code in the line above."),
               ui::vbOKOnly, QStringLiteral("Notice"));
}

// ---- checks before a save -----------------------------------------------------------------------

Entries1095C frm1095C::SaveCheckEntries()
{
    Entries1095C e;
    e.ssn = txt_SSN->Text();
    const auto c14 = Line14();
    const auto t15 = Line15();
    for (size_t i = 0; i < 13; ++i) {
        e.code14[i] = c14[i]->Text();
        e.amount15[i] = t15[i]->Text();
    }
    const auto c16 = Line16();
    for (size_t i = 0; i < 13; ++i)
        e.code16[i] = c16[i]->Text();
    e.monthStart = txtMonthStart->Text();
    e.selfInsured = txtSelfInsured->Text();
    for (int line = 17; line <= 34; ++line) {
        const CoveredIndividualRow& row = Line(line);
        for (int k = 0; k < 16; ++k)
            e.lines[size_t(line - 17)][size_t(k)] = row[k]->Text();
    }
    return e;
}

bool frm1095C::Verify1095C()
{
    const app::TypedBoxes::Shaping shaping(typed_);   // what the screen itself does to the boxes
    // The covered individuals' SSNs and dates of birth, pasted or typed and never left, as their
    // boxes' leave checks read them, before the lines are checked as a whole.
    for (int line = 17; line <= 34; ++line)
        if (!Line(line).ReadForSave())
            return false;
    const std::optional<CheckFailure1095C> failure = Check1095C(SaveCheckEntries());
    if (!failure) {
        // The boxes of a kind, typed or pasted and never left, as their leave step reads them.
        if (!valueBoxes_.ReadAll())
            return false;
        // Codes in the table's layout (a pasted "1a" is stored 1A).
        for (const auto& line : {Line14(), Line16()})
            for (ui::ComboBox* code : line) {
                const ValueReading r = ReadValue(line == Line14() ? ValueKind::Line14Code : ValueKind::Line16Code, code->Text());
                if (r.taken && r.stored != code->Text())
                    code->SetText(r.stored);
            }
        return true;
    }
    // The cursor goes to the box the message names; putting it there brings the box's page forward
    // (turning the page first would move the cursor through the leave steps of the box it was in).
    ui::Control* box = nullptr;
    if (failure->focusSsn)
        box = txt_SSN;
    else if (failure->focusMonthStart)
        box = txtMonthStart;
    else if (failure->focusAmount >= 0)
        box = Line15()[size_t(failure->focusAmount)];
    else if (failure->focusCode14 >= 0)
        box = Line14()[size_t(failure->focusCode14)];
    else if (failure->focusCode16 >= 0)
        box = Line16()[size_t(failure->focusCode16)];
    else if (failure->focusLine > 0)
        box = Line(failure->focusLine)[failure->focusBox];
    return app::Refuse(failure->message, failure->icon, failure->title, box);
}

// ---- loading a stored form ----------------------------------------------------------------------

void frm1095C::BlankPageOne()
{
    loadedOne_.Forget();
    for (const BoxColumn& bc : pageOne_)
        app::SetBoxText(bc.box, QString());
    for (ui::TextBox* key : {txtCompanyID, txtPersID, lblIDClient})
        key->SetText(QString());
}

void frm1095C::BlankContinuation()
{
    loadedTwo_.Forget();
    for (const BoxColumn& bc : continuation_)
        app::SetBoxText(bc.box, QString());
}

void frm1095C::SetLineObj1095C()
{
    newRows_.reset();
    sentToEmployee_ = sentToCompany_ = false;
    pageBinder_ = std::make_unique<CForm>();
    std::vector<FieldRow> rows;
    rows.reserve(pageOne_.size() + 3);
    for (const BoxColumn& bc : pageOne_)
        rows.push_back({bc.column, bc.box, ftText, false, dtTextBox});
    rows.push_back({QStringLiteral("COMPFEDID"), txtCompanyID, ftNumber, false, dtTextBox});
    rows.push_back({QStringLiteral("PERSID"), txtPersID, ftNumber, false, dtTextBox});
    rows.push_back({QStringLiteral("ID_CLIENT"), lblIDClient, ftText, false, dtTextBox});
    pageBinder_->AddFields(std::span<const FieldRow>(rows));
    pageBinder_->SetSelect(CForm::SelectTemplate(rows, QStringLiteral("[1095C]")));
    Load1095C();
}

void frm1095C::Load1095C()
{
    const app::TypedBoxes::Shaping shaping(typed_);   // what the screen itself does to the boxes
    // A key that names no row must not leave the form shown before on the screen: the next save
    // would write it onto this employee's form.
    BlankPageOne();
    BlankContinuation();
    const ListKey key = DataListKey();
    long long persId = 0, companyId = 0;
    if (IsWholeNumber(key.persId, persId) && IsWholeNumber(key.companyId, companyId)) {
        pageBinder_->SetSelectWhere(QStringLiteral("PERSID = %1 AND ID_CLIENT = %2  AND (COMPFEDID = %3)")
                                        .arg(persId)
                                        .arg(SqlHelp::TextLiteral(key.idClient))
                                        .arg(companyId));
        if (pageBinder_->ExecuteSelect())
            pageBinder_->LoadToForm();
    }
    RememberStored(loadedOne_, QStringLiteral("[1095C]"), pageOne_);
    typed_.Forget();
    bChange = 0;
}

void frm1095C::SetLineObj1095C2()
{
    pageBinder_ = std::make_unique<CForm>();
    std::vector<FieldRow> rows;
    rows.reserve(continuation_.size() + 3);
    for (const BoxColumn& bc : continuation_)
        rows.push_back({bc.column, bc.box, ftText, false, dtTextBox});
    rows.push_back({QStringLiteral("COMPFEDID"), txtCompanyID, ftNumber, false, dtTextBox});
    rows.push_back({QStringLiteral("PERSID"), txtPersID, ftNumber, false, dtTextBox});
    rows.push_back({QStringLiteral("ID_CLIENT"), lblIDClient, ftText, false, dtTextBox});
    pageBinder_->AddFields(std::span<const FieldRow>(rows));
    pageBinder_->SetSelect(CForm::SelectTemplate(rows, QStringLiteral("[1095C2]")));
    Load1095C2();
}

void frm1095C::Load1095C2()
{
    const app::TypedBoxes::Shaping shaping(typed_);   // what the screen itself does to the boxes
    // Lines 23 to 34 of another form never stay when this form has no continuation row; the key
    // boxes keep what page one loaded.
    BlankContinuation();
    const ListKey key = DataListKey();
    long long persId = 0, companyId = 0;
    if (IsWholeNumber(key.persId, persId) && IsWholeNumber(key.companyId, companyId)) {
        pageBinder_->SetSelectWhere(QStringLiteral("PERSID = %1 AND ID_CLIENT = %2  AND COMPFEDID = %3")
                                        .arg(persId)
                                        .arg(SqlHelp::TextLiteral(key.idClient))
                                        .arg(companyId));
        if (pageBinder_->ExecuteSelect())
            pageBinder_->LoadToForm();
    }
    CleanText1095C();
    FormatAmounts1095C();
    RememberStored(loadedTwo_, QStringLiteral("[1095C2]"), continuation_);
    typed_.Forget();
    bChange = 0;
}

void frm1095C::RememberStored(app::LoadedRow& loaded, const QString& table, const std::vector<BoxColumn>& columns)
{
    const ListKey key = DataListKey();
    long long persId = 0, companyId = 0;
    if (!IsWholeNumber(key.persId, persId) || !IsWholeNumber(key.companyId, companyId)) {
        loaded.Forget();
        return;
    }
    QStringList names;
    for (const BoxColumn& bc : columns)
        names << bc.column;
    loaded.Remember(table, names, persId, key.idClient, companyId);
}

// What a load shows is what is stored: the texts stored with a double quote for each apostrophe show
// the apostrophe again (the save turns it back), and nothing else changes. Symbols are cleaned out
// of a name where it enters the form (typed and left, copied from the employee record, imported).
void frm1095C::CleanText1095C()
{
    for (const std::vector<BoxColumn>* list : {&pageOne_, &continuation_})
        for (const BoxColumn& bc : *list)
            if (bc.form == Stored::Quoted)
                if (auto* box = dynamic_cast<ui::TextBox*>(bc.box))
                    box->SetText(QuoteToApostrophe(box->Text()));

    const bool selfInsured = !txtSelfInsured->Text().isEmpty();
    Picture2->SetEnabled(selfInsured);
    Picture3->SetEnabled(selfInsured);
}

// The employee's names copied from the employee record into a new form, by the name rule every
// route shares.
void frm1095C::CleanCopiedNames1095C()
{
    for (ui::TextBox* b : {txt_FName, txt_LName}) {
        const QString name = EnteredValue(ValueKind::Name, b->Text());
        if (name != b->Text())
            b->SetText(name);
    }
}

void frm1095C::FormatAmounts1095C()
{
    const auto boxes = Line15();
    for (ui::TextBox* b : boxes)
        if (b->Text().size() > 3)
            b->SetMaxLength(8);
    ui::DoEvents();
    for (ui::TextBox* b : boxes)
        if (b->Text().trimmed() != QLatin1String("0.00"))
            b->SetText(FormatThousands2(b->Text()));
}

// ---- the header of a new form -------------------------------------------------------------------

namespace {

// A form's one street box takes both stored street lines; the hidden second-line box is emptied.
void JoinStreetBoxes(ui::TextBox* street, ui::TextBox* secondLine)
{
    street->SetText(app::JoinStreetLines(street->Text(), secondLine->Text()));
    secondLine->SetText(QString());
}

// The company's TIN in TempInfo: the opening piece of a header template, "SELECT " without one.
QString TinPiece(const QString& companyIdText)
{
    long long companyId = 0;
    if (!IsWholeNumber(companyIdText, companyId))
        return QStringLiteral("SELECT ");
    RecordsetPtr snap;
    QString piece = QStringLiteral("SELECT ");
    if (gDatabase().OpenSnap(snap, QStringLiteral("SELECT DISTINCT Comp_ID FROM TempInfo  WHERE COMPANYID = ?"),
                             {db::Value(companyId)})) {
        if (!snap->Eof() && !snap->Fields(0).isNull() && !snap->Fields(0).toString().isEmpty())
            piece = QStringLiteral("SELECT Comp_ID <<Comp_ID>>, ");
        gDatabase().CloseSnap(snap);
    }
    return piece;
}

struct Region {
    QString province, postalCode;
    CountryReading country;   // by the one country reader
};

Region ReadRegion(const QString& sql, const std::vector<db::Value>& params, bool& found)
{
    Region r;
    found = false;
    RecordsetPtr snap;
    if (gDatabase().OpenSnap(snap, sql, params)) {
        if (!snap->Eof()) {
            found = true;
            r.province = snap->Fields(0).toString().trimmed();
            r.postalCode = snap->Fields(1).toString().trimmed();
            r.country = ReadCountry(snap->Fields(2).toString(), QuoteToApostrophe(snap->Fields(3).toString()));
        }
        gDatabase().CloseSnap(snap);
    }
    return r;
}

// The state and postal boxes of an address copied from its record (FormAddressOf); a box whose
// text stays is not set again.
void ShowFormAddress(const Region& r, ui::TextBox* state, ui::TextBox* postal)
{
    const FormStateAndPostal at =
        FormAddressOf(r.country, state->Text(), postal->Text(), QuoteToApostrophe(r.province), r.postalCode);
    if (at.state != state->Text())
        state->SetText(at.state);
    if (at.postal != postal->Text())
        postal->SetText(at.postal);
}

} // namespace

void frm1095C::SetInfo()
{
    newRows_.reset();
    sentToEmployee_ = sentToCompany_ = false;
    employeeBinder_ = std::make_unique<CForm>();
    const std::vector<FieldRow> rows = {
        {"Comp_ID", txtCompEIN},          {"Name", txtCompName},          {"E_Name2", txtCompName2},
        {"Address1", txtCompAddress},     {"Address2", txtCompAddress2},  {"City", txtCompCity},
        {"State", txtCompState},          {"Zip", txtCompPostal},         {"Phone", txtCompContact},
        {"SSN", txt_SSN},                 {"FName", txt_FName},           {"LName", txt_LName},
        {"MName", txtMI},                 {"Suffix", txtSuffix},          {"EE_Address1", txt_Address},
        {"EE_Address2", txt_Address2},    {"EE_City", txt_City},          {"EE_State", txt_State},
        {"EE_Zip", txt_Postal},           {"PersID", txtPersID, ftNumber}, {"CompanyID", txtCompanyID, ftNumber},
    };
    employeeBinder_->AddFields(std::span<const FieldRow>(rows));
    const ListKey key = DataListKey();
    const QString tin = TinPiece(key.companyId);
    employeeBinder_->SetSelect(tin + QStringLiteral("Name <<Name>>, E_Name2 <<E_Name2>>, Address1 <<Address1>>, "
                                                    "Address2 <<Address2>>, City <<City>>, State <<State>>, Zip <<Zip>>, "
                                                    "Phone <<Phone>>, SSN <<SSN>>, LName <<LName>>, FName <<FName>>, "
                                                    "MName <<MName>>, Suffix <<Suffix>>, EE_Address1 <<EE_Address1>>, "
                                                    "EE_Address2 <<EE_Address2>>, EE_City <<EE_City>>, EE_State <<EE_State>>, "
                                                    "EE_Zip <<EE_Zip>>, PersID <<PersID>>, CompanyID <<CompanyID>> "
                                                    "FROM TempInfo "));
    LoadEmployeeHeader();
}

void frm1095C::LoadEmployeeHeader()
{
    const ListKey key = DataListKey();
    long long persId = 0, companyId = 0;
    const bool keyed = IsWholeNumber(key.persId, persId);
    IsWholeNumber(key.companyId, companyId);
    if (keyed) {
        // TempInfo holds the one entry the list picked, by its number and kind: its number finds
        // it whatever layout its SSN is stored in, or none it has.
        employeeBinder_->SetSelectWhere(QStringLiteral("PERSID = %1").arg(persId));
        if (employeeBinder_->ExecuteSelect())
            employeeBinder_->LoadToForm();
    }

    // A payee of the master list has no PERSON row: its list number may be another employee's.
    const frmDataList* list = DataList();
    bool found = false;
    Region r;
    if (!list || !list->PayeePicked())
        r = ReadRegion(QStringLiteral("SELECT Province, PostalCode, CountryCode, CountryName FROM Person "
                                      "WHERE CompanyID = ? AND PERSID = ?"),
                       {db::Value(companyId), db::Value(persId)}, found);
    if (!found)
        r = {QString(), QString(), ReadCountry(QString(), QString())};
    // A ZIP code stored with a dash and no plus-four shows without it, as the 1095-B shows it.
    if (txt_Postal->Text().endsWith(QLatin1Char('-')))
        txt_Postal->SetText(txt_Postal->Text().chopped(1));
    // By the one country reader, as the employee screen copies an address into the stored forms:
    // abroad, box 5 the province and box 6 the country and postal code; in a territory of the
    // United States, the territory's state and ZIP code.
    ShowFormAddress(r, txt_State, txt_Postal);
    JoinStreetBoxes(txt_Address, txt_Address2);
    JoinStreetBoxes(txtCompAddress, txtCompAddress2); // Box 9 holds both of the employer's street lines

    CleanText1095C();
    CleanCopiedNames1095C();
    FormatAmounts1095C();
    bChange = 0;
}

void frm1095C::SetCompInfo()
{
    employerBinder_ = std::make_unique<CForm>();
    const std::vector<FieldRow> rows = {
        {"COMP_ID", txtCompEIN},      {"Name", txtCompName},
        {"E_Name2", lblRecordUpdated, ftText, false, dtCaption},
        {"Address1", txtCompAddress}, {"Address2", txtCompAddress2},
        {"City", txtCompCity},        {"State", txtCompState},
        {"Zip", txtCompPostal},       {"Phone", txtCompContact},
        {"CompanyID", txtCompanyID, ftNumber},
    };
    employerBinder_->AddFields(std::span<const FieldRow>(rows));
    const QString tin = TinPiece(DataListKey().companyId);
    employerBinder_->SetSelect(tin + QStringLiteral("Name <<Name>>, E_Name2 <<E_Name2>>, Address1 <<Address1>>, "
                                                    "Address2 <<Address2>>, City <<City>>, State <<State>>, Zip <<Zip>>, "
                                                    "Phone <<Phone>>, CompanyID <<CompanyID>> FROM TempInfo "));
    LoadEmployerHeader();
}

void frm1095C::LoadEmployerHeader()
{
    long long companyId = 0;
    if (IsWholeNumber(DataListKey().companyId, companyId)) {
        employerBinder_->SetSelectWhere(QStringLiteral("COMPANYID = %1").arg(companyId));
        if (employerBinder_->ExecuteSelect())
            employerBinder_->LoadToForm();
    }
    JoinStreetBoxes(txtCompAddress, txtCompAddress2); // Box 9 holds both of the employer's street lines
    QString name = QuoteToApostrophe(txtCompName->Text() + QLatin1Char(' ') + lblRecordUpdated->Caption());
    name.replace(QStringLiteral("  "), QStringLiteral(" "));
    // Without a second name line the joining blank would be stored at the end of the form's name.
    txtCompName->SetText(TrimWhiteSpace(name));
    CleanText1095C();
    FormatAmounts1095C();

    bool found = false;
    long long shownCompany = 0;
    IsWholeNumber(txtCompanyID->Text(), shownCompany);
    const Region r = ReadRegion(QStringLiteral("SELECT Province, PostalCode, CountryCode, CountryName FROM Company WHERE CompanyID = ?"),
                                {db::Value(shownCompany)}, found);
    if (txtCompPostal->Text().endsWith(QLatin1Char('-')))
        txtCompPostal->SetText(txtCompPostal->Text().chopped(1));
    // A foreign company shows its province (or nothing) in box 12 and the country and postal code
    // in box 13; one in a territory of the United States its state and ZIP code; a company
    // elsewhere in the United States keeps its state and ZIP.
    if (found)
        ShowFormAddress(r, txtCompState, txtCompPostal);
}

// ---- clearing -----------------------------------------------------------------------------------

void frm1095C::Clear1095C_Part1()
{
    for (ui::TextBox* b : {txt_FullTime, txt_FName, txtMI, txt_LName, txtSuffix, txt_SSN, txt_Address, txt_City, txt_State,
                           txt_Postal, txtCompName, txtCompEIN, txtCompAddress, txtCompCity, txtCompState, txtCompPostal,
                           txtCompContact})
        b->SetText(QString());
}

void frm1095C::Clear1095C_Part2()
{
    txtMonthStart->SetText(QString());
    for (ui::ComboBox* c : Line14())
        c->SetText(QString());
    for (ui::TextBox* t : Line15())
        t->SetText(QString());
    for (ui::ComboBox* c : Line16())
        c->SetText(QString());
}

void frm1095C::Clear1095C_Part3()
{
    txtSelfInsured->SetText(QString());
    for (int line = 17; line <= 34; ++line)
        Line(line).Clear();
}

// Any change in Part III counts as an edit once the employee's SSN box holds anything.
void frm1095C::PartThreeChange()
{
    if (!txt_SSN->Text().isEmpty())
        bChange = -1;
}

// The self-insured mark switches the covered-individual lines on; taking it away wipes them.
void frm1095C::txtSelfInsured_Click()
{
    const QString text = txtSelfInsured->Text();
    if (text == kX) {
        txtSelfInsured->SetText(QString());
        Clear1095C_Part3();
        Picture2->SetEnabled(false);
        Picture3->SetEnabled(false);
    } else if (text.isEmpty()) {
        txtSelfInsured->SetText(kX);
        Picture2->SetEnabled(true);
        Picture3->SetEnabled(true);
    }
}

void frm1095C::Clear1095Cform()
{
    newRows_.reset(); // rows of a new form never outlive the form on the screen
    sentToEmployee_ = sentToCompany_ = false;
    for (ui::TextBox* b : {txtCorrected, txtVoid, txtIndex, txtPersID, txtCompanyID})
        b->SetText(QString());
    Clear1095C_Part1();
    Clear1095C_Part2();
    Clear1095C_Part3();
    Picture2->SetEnabled(false);
    Picture3->SetEnabled(false);
    txtTransIndex->SetText(QString());
    lblTaxCount->SetVisible(false);
    lblRecordUpdated->SetVisible(false);
    HideCoveredList();
    cmdSave->SetEnabled(false);
    cmdNew->SetEnabled(false);
    cmdDelete->SetEnabled(false);
    bChange = 0;
}

void frm1095C::Clear1095Cemployee()
{
    newRows_.reset();
    sentToEmployee_ = sentToCompany_ = false;
    // The employee goes first, so that blanking the marks does not count as an edit.
    Clear1095C_Part1();
    for (ui::TextBox* b : {txtCorrected, txtVoid, txtIndex, txtPersID})
        b->SetText(QString());
    Clear1095C_Part2();
    Clear1095C_Part3();
    Picture2->SetEnabled(false);
    Picture3->SetEnabled(false);
    HideCoveredList();
    txtTransIndex->SetText(QString());
    lblRecordUpdated->SetVisible(false);
}

// ---- saving -------------------------------------------------------------------------------------

bool frm1095C::FormKey(long long& persId, long long& companyId, QString& idClient) const
{
    idClient = lblIDClient->Text().trimmed();
    return IsWholeNumber(txtPersID->Text(), persId) && persId > 0 && IsWholeNumber(txtCompanyID->Text(), companyId)
           && companyId > 0 && !idClient.isEmpty();
}

void frm1095C::ShowSaveError(const QString& text) const { ui::MsgBox(text, ui::vbCritical, kTitle); }

void frm1095C::ShowRefusedBox(const QString& column)
{
    // The company's values and the employee's the form's row holds are shown in its boxes: the
    // cursor goes to the box that shows the refused value, where typing mends it.
    for (const std::vector<BoxColumn>* boxes : {&pageOne_, &continuation_})
        for (const BoxColumn& bc : *boxes)
            if (bc.column.compare(column, Qt::CaseInsensitive) == 0) {
                app::CursorToRefused(bc.box);
                return;
            }
}

void frm1095C::TellJudgeRefusal(app::JudgedForm page, const app::Refusal& r)
{
    sentToEmployee_ = app::OwnerOf(page, r) == app::Owner::Employee;
    sentToCompany_ = app::OwnerOf(page, r) == app::Owner::Company;
    ui::MsgBox(app::RefusalText(page, r, QStringLiteral("save the form again"), app::ShownOn::FormScreen),
               ui::vbOKOnly + ui::vbCritical, kTitle);
}

void frm1095C::ShowJudgeRefusal(app::JudgedForm page, const app::Refusal& r)
{
    TellJudgeRefusal(page, r);
    // A value no box of the form holds (the employee's country, which the employee screen alone
    // keeps; the company's telephone, where line 10 shows the form's own number) leaves the cursor
    // where it is.
    if (app::FormHolds(r))
        ShowRefusedBox(r.column);
}

void frm1095C::Update1095C()
{
    const app::TypedBoxes::Shaping shaping(typed_);   // what the screen itself does to the boxes
    gFormSaved = 0;
    // The rows of a new form are kept only with the boxes saved into them.
    std::unique_ptr<db::Transaction> newRows = std::move(newRows_);
    if (insertRefused_) {
        // Insert1095C has told the user why; there are no rows to write into.
        insertRefused_ = false;
        return;
    }
    long long persId = 0, companyId = 0;
    QString idClient;
    if (!FormKey(persId, companyId, idClient)) {
        ShowSaveError(QStringLiteral("This form has no employee key, so nothing was saved. "
                                     "Please pick the employee in the list and save again."));
        return;
    }
    const std::vector<db::Value> key = {db::Value(persId), db::Value(idClient), db::Value(companyId)};
    const QString keyClause = QStringLiteral(" WHERE PERSID = ? AND ID_CLIENT = ? AND COMPFEDID = ?");
    const bool isVoid = txtVoid->Text() == kX;

    QString error;
    QString failedStep;
    auto step = [&](const QString& sql, std::vector<db::Value> params, const QString& label) {
        if (!failedStep.isEmpty())
            return false;
        if (gDatabase().Run(sql, params, label, &error))
            return true;
        failedStep = label;
        return false;
    };

    // One unit of work; no pending window messages run inside it, so no other command of the user
    // can start while the form is half written.
    db::Transaction work(gDatabase().GetDBHandle());
    {
        RecordsetPtr snap;
        bool found = false;
        if (gDatabase().OpenSnap(snap, QStringLiteral("SELECT COUNT(*) FROM [1095C]") + keyClause, key)) {
            found = !snap->Eof() && snap->Fields(0).toLongLong() > 0;
            gDatabase().CloseSnap(snap);
        }
        if (!found) {
            ShowSaveError(QStringLiteral("This 1095-C form is not on file, so nothing was saved. "
                                         "Please pick the employee in the list and save again."));
            return;
        }
    }
    if (!Has1095C2Row())
        step(QStringLiteral("INSERT INTO [1095C2] (PersID, CompFedID, ID_Client) VALUES (?, ?, ?)"),
             {db::Value(persId), db::Value(companyId), db::Value(idClient)}, QStringLiteral("Create 1095c2"));
    // The form as stored before the save writes it, to tell whether the save changes it.
    app::FormChange formChange(QStringLiteral("1095C"), keyClause, key);
    if (failedStep.isEmpty() && !formChange.Before(error))
        failedStep = QStringLiteral("Read 1095C");

    // Page one: the boxes of Parts I and II, then the self-insured box and lines 17 to 22.
    auto update = [&](const QString& table, const std::vector<BoxColumn>& columns, size_t from, size_t to,
                      const QString& head, const QString& label) {
        QString sql = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + head;
        std::vector<db::Value> params;
        for (size_t i = from; i < to; ++i) {
            if (!params.empty() || !head.isEmpty())
                sql += QStringLiteral(", ");
            sql += columns[i].column + QStringLiteral(" = ?");
            // A box the user left untouched keeps the bytes loaded where its text reads alike.
            const app::LoadedRow& loaded = &columns == &pageOne_ ? loadedOne_ : loadedTwo_;
            params.push_back(loaded.ToStore(columns[i].column, persId, idClient, companyId, typed_.Typed(columns[i].box),
                                            StoredValue(columns[i]).toString(), columns[i].kind));
        }
        sql += keyClause;
        params.insert(params.end(), key.begin(), key.end());
        step(sql, std::move(params), label);
    };
    size_t partThree = 0;
    while (partThree < pageOne_.size() && pageOne_[partThree].column != QLatin1String("PART3_COVERAGE"))
        ++partThree;
    update(QStringLiteral("[1095C]"), pageOne_, 0, partThree,
           QStringLiteral("P_NAME2 = '', P_ADDRLN2 = '', R_FULLNAME = ''"), QStringLiteral("Update 1095C"));
    update(QStringLiteral("[1095C]"), pageOne_, partThree, pageOne_.size(), QString(), QStringLiteral("Update 1095C"));
    const size_t half = continuation_.size() / 2;
    update(QStringLiteral("[1095C2]"), continuation_, 0, half, QString(), QStringLiteral("Update 1095C2"));
    update(QStringLiteral("[1095C2]"), continuation_, half, continuation_.size(), QString(), QStringLiteral("Update 1095C2"));

    const bool finished = !txt_LName->Text().trimmed().isEmpty() || !txt_SSN->Text().trimmed().isEmpty()
                          || txtCorrected->Text() == kX;
    // Whether the save changed the form: a value of its rows, or whether it is finished (the rows
    // of a new form start unfinished). The print mark and the company's e-file status speak of the
    // values that went out: a save that changed none of them leaves them, and the marks, as they are.
    bool changed = true;
    if (failedStep.isEmpty() && !formChange.After(finished, changed, error))
        failedStep = QStringLiteral("Read 1095C");
    if (changed && finished) {
        step(QStringLiteral("UPDATE [1095C] SET FINISHED = -1, YEAR = ''") + keyClause, key, QStringLiteral("Set FINISHED Switch"));
    } else if (changed) {
        step(QStringLiteral("UPDATE [1095C] SET FINISHED = 0, PRINTED = 0, YEAR = ''") + keyClause, key,
             QStringLiteral("Set FINISHED Switch"));
    }
    if (isVoid) {
        // Only this form goes: other forms of the employee and every other company stay.
        step(QStringLiteral("DELETE FROM [1095C]") + keyClause, key, QStringLiteral("Delete VOID record"));
        step(QStringLiteral("DELETE FROM [1095C2]") + keyClause, key, QStringLiteral("Delete VOID record"));
    }
    if (finished && !isVoid)
        step(QStringLiteral("UPDATE Person SET [1095C] = -1 WHERE PERSID = ? AND COMPANYID = ? AND IFNULL([1095C], 0) = 0"),
             {db::Value(persId), db::Value(companyId)}, QStringLiteral("Set 1095C Switch"));
    if (isVoid) {
        // The employee keeps the switch while another form of the employee remains in the company.
        step(QStringLiteral("UPDATE Person SET [1095C] = CASE WHEN EXISTS (SELECT 1 FROM [1095C] WHERE PERSID = ? "
                            "AND COMPFEDID = ?) THEN -1 ELSE 0 END WHERE PERSID = ? AND COMPANYID = ?"),
             {db::Value(persId), db::Value(companyId), db::Value(persId), db::Value(companyId)},
             QStringLiteral("Set 1095C Switch"));
    }
    if (changed) {
        step(QStringLiteral("DELETE FROM EFileLog  WHERE CompanyID = ?  AND TaxForm = '1095C';"), {db::Value(companyId)},
             QStringLiteral("Reset EFileLog"));
        step(QStringLiteral("INSERT INTO EFileLog (CompanyID, PayerName, TaxForm, Pay_Year, FileIndicator, Agency) "
                            "VALUES (?, ?, '1095C', ?, 'OO', 'IRS')"),
             {db::Value(companyId), db::Value(txtCompName->Text()), db::Value(lblFormYear->Caption())},
             QStringLiteral("Create EFileLog Record"));
    }

    // The form as it is now stored, judged by the one judge the print and the e-file ask: a value
    // it refuses is named in its words, and nothing of this save is kept.
    if (failedStep.isEmpty() && finished && !isVoid) {
        for (const app::JudgedForm page : {app::JudgedForm::F1095C, app::JudgedForm::F1095C2}) {
            const app::Verdict verdict = app::JudgeStored(page, companyId, persId, idClient);
            if (!verdict.error.isEmpty()) {
                failedStep = QStringLiteral("judge");
                error = verdict.error;
                break;
            }
            if (verdict.refused) {
                work.Rollback();
                newRows.reset();
                ShowJudgeRefusal(page, *verdict.refused);
                return;
            }
        }
    }
    if (failedStep.isEmpty() && !work.Commit()) {
        failedStep = QStringLiteral("commit");
        error = work.Error();
    }
    if (failedStep.isEmpty() && newRows && !newRows->Commit()) {
        failedStep = QStringLiteral("commit");
        error = newRows->Error();
    }
    if (!failedStep.isEmpty()) {
        work.Rollback();
        newRows.reset();
        ShowSaveError(QStringLiteral("The 1095-C form could not be saved (") + failedStep + QStringLiteral("): ") + error
                      + QStringLiteral("\n\nNothing of this save was stored."));
        return;
    }

    if (gNewFormAdded == 0) {
        lblRecordUpdated->SetVisible(true);
        lblRecordUpdated->SetCaption(QStringLiteral("1095-C form updated."));
        Timer1->SetEnabled(true);
    }
    gFormSaved = -1;
    savedChanges = changed;
    tab1095C->SetTab(0);
    bChange = 0;
    sentToEmployee_ = sentToCompany_ = false;
}

// ---- new rows -----------------------------------------------------------------------------------

void frm1095C::Insert1095C()
{
    const app::TypedBoxes::Shaping shaping(typed_);   // what the screen itself does to the boxes
    insertRefused_ = false;
    long long persId = 0, companyId = 0;
    if (!IsWholeNumber(txtPersID->Text(), persId) || persId <= 0 || !IsWholeNumber(txtCompanyID->Text(), companyId)
        || companyId <= 0) {
        insertRefused_ = true;
        ShowSaveError(QStringLiteral("This employee has no employee number in the company, so no 1095-C form was made. "
                                     "Please pick the employee in the list again."));
        return;
    }
    const QString ssn = txt_SSN->Text().trimmed().isEmpty() ? kAppliedFor : txt_SSN->Text();
    const QString previous = lblIDClient->Text();
    lblIDClient->SetText(QStringLiteral("1"));
    QString error;
    newRows_ = std::make_unique<db::Transaction>(gDatabase().GetDBHandle());
    if (!newRows_->Active() || !InsertForm1095CRows(ssn, QStringLiteral("Create 1095C"), &error)) {
        if (error.isEmpty())
            error = newRows_->Error();
        newRows_.reset();
        lblIDClient->SetText(previous);
        insertRefused_ = true;
        ShowSaveError(QStringLiteral("The 1095-C form could not be made: ") + error + QStringLiteral("\n\nNothing was saved."));
    }
}

QString frm1095C::NextPersID()
{
    long long companyId = 0;
    if (!IsWholeNumber(txtCompanyID->Text(), companyId))
        return QStringLiteral("1");
    RecordsetPtr snap;
    QString next = QStringLiteral("1");
    if (gDatabase().OpenSnap(snap, QStringLiteral("SELECT MAX(PERSID) FROM PERSON WHERE COMPANYID = ?"), {db::Value(companyId)})) {
        if (!snap->Eof() && !snap->Fields(0).isNull())
            next = IncrementId(QString::number(snap->Fields(0).toLongLong()));
        gDatabase().CloseSnap(snap);
    }
    return next;
}

void frm1095C::SaveNewEmp()
{
    const app::TypedBoxes::Shaping shaping(typed_);   // what the screen itself does to the boxes
    frmDataList* list = DataList();
    const bool newEmployee = list && list->cmdDelete->Caption() == QLatin1String("&Delete");
    long long companyId = 0;
    if (!IsWholeNumber(txtCompanyID->Text(), companyId) || companyId <= 0) {
        ShowSaveError(QStringLiteral("No company is chosen for this form, so nothing was saved. "
                                     "Please choose the company in the list."));
        return;
    }
    long long persId = 0;
    if (!newEmployee && (!IsWholeNumber(txtPersID->Text(), persId) || persId <= 0)) {
        ShowSaveError(QStringLiteral("This form has no employee yet, so nothing was saved. Please add the employee "
                                     "(click a box of Part I) or pick one in the list, then save again."));
        return;
    }

    const QString previousPersId = txtPersID->Text();
    const QString previousClient = lblIDClient->Text();
    auto undo = [&](const QString& why) {
        txtPersID->SetText(previousPersId);
        lblIDClient->SetText(previousClient);
        lblRecordUpdated->SetVisible(false);
        gNewFormAdded = 0;
        gFormSaved = 0;
        if (!why.isEmpty())
            ShowSaveError(QStringLiteral("The 1095-C form could not be saved: ") + why + QStringLiteral("\n\nNothing was saved."));
    };

    // The employee, the form's rows and its boxes are stored together or not at all.
    db::Transaction work(gDatabase().GetDBHandle());
    QString error;
    const bool employeeMade = newEmployee && !lblTaxCount->Visible();
    if (employeeMade) {
        txtPersID->SetText(NextPersID());
        if (!InsertEmp1095C(&error)) {
            undo(error);
            return;
        }
    }
    gNewFormAdded = -1;
    lblRecordUpdated->SetVisible(true);
    lblRecordUpdated->SetCaption(QStringLiteral("New 1095-C form added."));
    Timer1->SetEnabled(true);
    if (!Create1095CRecords(&error)) {
        undo(error);
        return;
    }
    strSSN_ = txt_SSN->Text();
    Update1095C();
    if (gFormSaved != -1) {
        undo(QString()); // Update1095C has shown why
        return;
    }
    // The employee made of the form's person takes the whole address his form holds, and he leaves
    // the master list of payees: the payee picked (by his entry, whatever his SSN holds) and any
    // payee of his SSN.
    const BoundSql payee = DeletePayeeOfSsn(txt_SSN->Text());
    const bool stored =
        (!employeeMade
         || app::TakeAddressOfForm(QStringLiteral("1095C"), companyId, txtPersID->Text().trimmed().toLongLong(),
                                   lblIDClient->Text().trimmed(), error))
        && (!employeeMade || TakePickedPayeeOffMasterList(error))
        && gDatabase().Run(payee.sql, payee.params, QStringLiteral("Delete RECIPIENT record"), &error);
    if (!stored || !work.Commit()) {
        undo(error.isEmpty() ? work.Error() : error);
        return;
    }
}

// ---- the main window's entry --------------------------------------------------------------------

void Show1095CBesideDataList()
{
    frm1095C* f = frm1095CForm();
    f->Show();
    FitInMainWindow(*f);
    f->Clear1095Cform();
}
