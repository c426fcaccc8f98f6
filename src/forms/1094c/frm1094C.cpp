#include "forms/1094c/frm1094C.h"
#include "app/RequiredFields.h"
#include "app/ValueBoxes.h"
#include "forms/1094c/modTransmittal.h"
#include "forms/1094c/MemberGrid.h"
#include "forms/1094c/MonthlyGrid.h"
#include "data/AddressRoutines.h"
#include "data/DBObj.h"
#include "data/Services.h"
#include "data/TextRoutines.h"
#include "data/TinRoutines.h"
#include "employees/frmDataList.h"
#include "employees/modDataList.h"
#include "app/MainWindowParts.h"
#include "app/RunState.h"
#include "app/Screens.h"
#include "platform/db/Error.h"
#include "platform/os/Shell.h"
#include <QApplication>
#include <QFontMetrics>
#include <QPalette>
#include <QStyle>

namespace {

const QString kTitle = QStringLiteral("1094-C");
// Compared exactly, capital letter and all: a box holding any other text counts as filled but not
// as marked.
const QString kMark = QStringLiteral("X");
const QString kNoticeText = QStringLiteral("1094-C form updated.");

QColor Grey224() { return QColor(224, 224, 224); }
QColor WindowTextColor() { return QApplication::palette().color(QPalette::WindowText); }

const char* const kMonths[] = {"All 12 Months", "Jan", "Feb", "Mar", "Apr", "May", "June",
                               "July", "Aug", "Sept", "Oct", "Nov", "Dec"};
// Both arrays run in the order of the screen's column constants. The first ends the box names
// (txt24Yes), the second the database columns (BOX24_YES); a change of order in one alone would
// bind boxes to the wrong column.
const char* const kPart3Suffix[] = {"Yes", "No", "B", "C", "D", "E"};
const char* const kPart3ColumnPart[] = {"YES", "NO", "B", "C", "D", "E"};

// Null while the data list is not open, so the callers test it before use.
frmDataList* DataList() { return ui::Forms::Find<frmDataList>(); }

// Empty without a data list. The callers turn the text into a number, which fails for an empty
// text, so "no list" and "no company chosen" end the same way.
QString DataListKey()
{
    frmDataList* list = DataList();
    return list ? list->txtCompID->Text() : QString();
}

// The whole-number value of a count box: Null when it is empty; false when it holds anything but digits.
bool CountValue(const QString& text, db::Value& value)
{
    if (text.isEmpty()) {
        value = db::Value();
        return true;
    }
    for (QChar c : text)
        if (!c.isDigit())
            return false;
    bool ok = false;
    const long long n = text.toLongLong(&ok);
    // The boxes take 15 characters, more than a 32-bit column holds: 2147483647 is accepted,
    // 2147483648 is refused, and so is a number too long for toLongLong.
    if (!ok || n > 2147483647LL)
        return false;
    value = db::Value(n);
    return true;
}

// Flag helpers: the screen's flags hold -1 for true and 0 for false.
short Flag(bool v) { return v ? -1 : 0; }

} // namespace

frm1094C* Show1094CScreen()
{
    frm1094C* f = ui::Forms::Get<frm1094C>();
    f->Show();
    return f;
}

// ---- Layout -------------------------------------------------------------------------------------

ui::TextBox* frm1094C::AddBox(ui::Container* parent, const QString& name, int left, int top, int width, int maxLength)
{
    auto* box = new ui::TextBox(parent, name);
    box->Move(left, top, width, 300);
    box->SetFontName(QStringLiteral("Arial"));
    box->SetFontSize(9);
    box->SetMaxLength(maxLength);
    box->SetBackColor(Qt::white);
    return box;
}

ui::Label* frm1094C::AddCaption(ui::Container* parent, const QString& caption, int left, int top, int width, int height)
{
    // Captions have no member of their own to be known by; the running number gives each a
    // distinct name, and it goes on counting when the screen is built again.
    static int n = 0;
    auto* label = new ui::Label(parent, QStringLiteral("lblCaption%1").arg(++n), caption);
    label->Move(left, top, width, height);
    label->SetFontName(QStringLiteral("Arial"));
    label->SetFontSize(7.5);
    label->SetWordWrap(true);
    label->SetUseMnemonic(false);
    return label;
}

// The order matters: the Build methods create the boxes, and the event wiring, the two grids and
// the value boxes then use those pointers. A box added to a page must be created before the lists
// below name it.
frm1094C::frm1094C() : ui::Form(QStringLiteral("frm1094C")), Screen1094C(this)
{
    SetCaption(QStringLiteral("Tax Form 1094-C"));
    SetClientSize(12480, 9075);
    SetBorderStyle(ui::vbFixedSingle);
    SetBackColor(Grey224());

    BuildHeader();
    tab1094C = new ui::TabStrip(this, QStringLiteral("tab1094C"));
    tab1094C->Move(120, 900, 12240, 7440);
    BuildPart1(tab1094C->AddTab(QStringLiteral("Part  I")));
    BuildPart2(tab1094C->AddTab(QStringLiteral("Part  II")));
    BuildPart3(tab1094C->AddTab(QStringLiteral("Part  III")));
    BuildPart4(tab1094C->AddTab(QStringLiteral("Part  IV")));

    // The bottom strip: instructions link, save notice, hidden key, Print and Save.
    lblInstruction = new ui::Label(this, QStringLiteral("lblInstruction"), QStringLiteral("Official 1094-C  IRS Instructions"));
    lblInstruction->Move(120, 8580, 3600, 255);
    QFont link(QStringLiteral("Arial"));
    link.setPointSizeF(9);
    link.setBold(true);
    link.setUnderline(true);
    lblInstruction->SetFont(link);
    lblInstruction->SetForeColor(QColor(0, 0, 255));
    lblInstruction->SetToolTipText(QStringLiteral("Instructions for Forms 1094-C and 1095-C"));
    lblRecordUpdated = new ui::Label(this, QStringLiteral("lblRecordUpdated"));
    lblRecordUpdated->Move(3960, 8520, 4200, 330);
    lblRecordUpdated->SetAlignment(ui::vbCenter);
    lblRecordUpdated->SetFontName(QStringLiteral("Arial"));
    lblRecordUpdated->SetFontSize(9.75);
    lblRecordUpdated->SetFontBold(true);
    lblRecordUpdated->SetBackColor(Grey224());
    txtCompanyID = new ui::TextBox(this, QStringLiteral("txtCompanyID"));
    txtCompanyID->SetVisible(false);
    txtCompanyID->SetTabStop(false);
    cmdCompPrint = new ui::CommandButton(this, QStringLiteral("cmdCompPrint"), QStringLiteral("P&rint"));
    cmdCompPrint->Move(9240, 8460, 1440, 420);
    cmdSave = new ui::CommandButton(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"));
    cmdSave->Move(10800, 8460, 1440, 420);
    Timer1 = new ui::Timer(this, QStringLiteral("Timer1"));
    Timer1->SetInterval(300);
    Timer1->SetEnabled(false);

    // Events.
    OnLoad = [this] { Form_Load(); };
    OnActivate = [this] { Form_Activate(); };
    OnDeactivate = [this] { Form_Deactivate(); };
    OnQueryUnload = [this](int& cancel, int mode) { Form_QueryUnload(cancel, mode); };
    OnUnload = [this](int& cancel) { Form_Unload(cancel); };
    cmdSave->OnClick = [this] { cmdSave_Click(); };
    cmdCompPrint->OnClick = [this] { cmdCompPrint_Click(); };
    lblInstruction->OnClick = [this] { lblInstruction_Click(); };
    picInfo->OnClick = [this] { picInfo_Click(); };
    Timer1->OnTimer = [this] { Timer1_Timer(); };
    txtCorrected->OnClick = [this] { txtCorrected_Click(); };

    // Every box the save writes counts as an edit: the contact, line 18 and the mark too.
    for (ui::TextBox* box : {txtName, txtEIN, txtAddress, txtCity, txtState, txtPostal, txtContact, txtPhone, txt19, txt20,
                             txt21Yes, txt21No, txt22A, txt22B, txt22C, txt22D, txt_ALE_Contact, txt_ALE_Phone, txt1095Ctotal,
                             txtCorrected})
        box->OnChange = [this] { TrackChange(); };
    // The title has its own tracker, which looks at the employer's name instead of the EIN.
    txtTitle->OnChange = [this] { TrackTitleChange(); };
    for (ui::TextBox* box : {txtName, txtEIN, txtAddress, txtCity, txtState, txtPostal, txtContact, txtPhone, txtTitle})
        box->OnGotFocus = [this, box] { SelectAllOnFocus(box); };
    txtEIN->OnKeyPress = [this](int& k) { txtEIN_KeyPress(k); };
    txt1095Ctotal->OnKeyPress = [this](int& k) { CountKeyPress(k); };
    txt20->OnKeyPress = [this](int& k) { CountKeyPress(k); };
    for (ui::TextBox* box : {txt21Yes, txt21No})
        box->OnLostFocus = [box] { box->SetText(box->Text().toUpper()); };
    for (ui::TextBox* box : {txt22A, txt22B, txt22C, txt22D}) {
        box->OnLostFocus = [box] {
            if (!box->Text().isEmpty())
                box->SetText(kMark);
        };
        box->OnClick = [this, box] { Line22Click(box); };
    }
    txt19->OnClick = [this] { txt19_Click(); };
    txt21Yes->OnClick = [this] { txt21Yes_Click(); };
    txt21No->OnClick = [this] { txt21No_Click(); };
    // The marks take Space and a typed X as their click, and with it what the click opens,
    // clears or says: line 19 opens Part II with its notice, line 21 picks Part IV.
    for (ui::TextBox* box : {txtCorrected, txt19, txt21Yes, txt21No, txt22A, txt22B, txt22C, txt22D})
        app::MarkBoxKeys(box);
    // Every box of Parts III and IV counts as an edit, as the boxes of Parts I and II do.
    for (auto& line : part3_)
        for (ui::TextBox* box : line)
            box->OnChange = [this] { TrackChange(); };
    for (size_t i = 0; i < part4Name_.size(); ++i) {
        part4Name_[i]->OnChange = [this] { TrackChange(); };
        part4Ein_[i]->OnChange = [this] { TrackChange(); };
    }
    // The grids ask Part3Box, Part4Name and Part4Ein for their boxes at once, in their
    // constructors, so they come after BuildPart3 and BuildPart4. They set key, click and focus
    // events and leave OnChange to the loops above.
    monthly_ = std::make_unique<MonthlyGrid>(*this);
    members_ = std::make_unique<MemberGrid>(*this);
    WireValueBoxes();
}

void frm1094C::WireValueBoxes()
{
    // The boxes of a kind are read by the value table when left and again at the save: the
    // government entity's address is judged as a United States one, as the e-file sends it.
    auto add = [this](ui::TextBox* box, ValueKind kind, const QString& message) {
        app::ValueBox vb;
        vb.box = box;
        vb.kind = kind;
        vb.message = message;
        vb.title = kTitle;
        vb.icon = ui::vbInformation;
        vb.withReason = true;
        // The five boxes registered through add all stand on Part I, tab 0. A box of another page
        // needs its own tab here, or the message would show the wrong page.
        vb.showPage = [this] { tab1094C->SetTab(0); };
        valueBoxes_.Add(std::move(vb));
    };
    add(txt_ALE_Phone, ValueKind::Phone, QStringLiteral("Please enter valid contact phone number in Box 8."));
    add(txtEIN, ValueKind::Ein, QStringLiteral("Please enter a valid EIN in Box 10."));
    add(txtState, ValueKind::State, QStringLiteral("Please enter a valid state in Box 13."));
    add(txtPostal, ValueKind::Zip, QStringLiteral("Please enter a valid ZIP code in Box 14."));
    add(txtPhone, ValueKind::Phone, QStringLiteral("Please enter valid contact phone number in Box 16."));
    // The texts of no kind of their own (the contact, the government entity's name, street, city
    // and contact, the signer's title, Part IV's names) as the user saw them, when left and at the save.
    for (ui::TextBox* box : {txt_ALE_Contact, txtName, txtAddress, txtCity, txtContact, txtTitle})
        valueBoxes_.AddText(box);
    for (ui::TextBox* box : part4Name_)
        valueBoxes_.AddText(box);
}

// Defined here, where MonthlyGrid and MemberGrid are complete types, because deleting an object
// held by unique_ptr needs its full definition.
frm1094C::~frm1094C() = default;

void frm1094C::BuildHeader()
{
    lblFormName = new ui::Label(this, QStringLiteral("lblFormName"), QStringLiteral("Form 1094-C"));
    lblFormName->Move(120, 60, 2400, 360);
    lblFormName->SetFontName(QStringLiteral("Arial"));
    lblFormName->SetFontSize(13);
    lblFormName->SetFontBold(true);
    lblDepartment = new ui::Label(this, QStringLiteral("lblDepartment"),
                                  QStringLiteral("Department of the Treasury\nInternal Revenue Service"));
    lblDepartment->Move(120, 420, 2400, 420);
    lblDepartment->SetFontName(QStringLiteral("Arial"));
    lblDepartment->SetFontSize(7);
    lblFormTitle = new ui::Label(this, QStringLiteral("lblFormTitle"),
                                 QStringLiteral("Transmittal of Employer-Provided Health Insurance Offer and Coverage Information Returns"));
    lblFormTitle->Move(2640, 60, 7200, 480);
    lblFormTitle->SetFontName(QStringLiteral("Arial"));
    lblFormTitle->SetFontSize(10);
    lblFormTitle->SetFontBold(true);
    lblFormTitle->SetAlignment(ui::vbCenter);
    lblFormTitle->SetWordWrap(true);
    txtCorrected = new ui::TextBox(this, QStringLiteral("txtCorrected"));
    txtCorrected->Move(5160, 570, 300, 300);
    txtCorrected->SetMaxLength(1);
    txtCorrected->SetAlignment(ui::vbCenter);
    txtCorrected->SetFontName(QStringLiteral("Arial"));
    txtCorrected->SetFontSize(8.25);
    txtCorrected->SetFontBold(true);
    txtCorrected->SetBackColor(Qt::white);
    txtCorrected->SetTabStop(false);
    lblCorrected = new ui::Label(this, QStringLiteral("lblCorrected"), QStringLiteral("CORRECTED"));
    lblCorrected->Move(5520, 600, 1440, 255);
    lblCorrected->SetFontName(QStringLiteral("Arial"));
    lblCorrected->SetFontSize(8.25);
    lblCorrected->SetFontBold(true);
    lblFormYear = new ui::Label(this, QStringLiteral("lblFormYear"), QStringLiteral("2003"));
    lblFormYear->Move(10200, 60, 2160, 660);
    lblFormYear->SetFontName(QStringLiteral("Arial"));
    lblFormYear->SetFontSize(24);
    lblFormYear->SetFontBold(true);
    lblFormYear->SetForeColor(QColor(0x80, 0, 0));
    lblFormYear->SetAlignment(ui::vbRightJustify);
}

void frm1094C::BuildPart1(ui::TabPage* page)
{
    Picture1 = new ui::PictureBox(page, QStringLiteral("Picture1"));
    Picture1->Move(0, 0, 12180, 6960);
    Picture1->SetBorderStyle(0);
    auto* heading = AddCaption(Picture1, QStringLiteral("Part I     Applicable Large Employer Member (ALE Member)"), 120, 60, 11900, 270);
    heading->SetFontSize(9);
    heading->SetFontBold(true);
    auto* gov = AddCaption(Picture1, QStringLiteral("Designated Government Entity (only if applicable)"), 6180, 330, 5820, 240);
    gov->SetFontBold(true);

    // Two columns of four rows: a caption over each box, the paper form's box numbers first.
    auto row = [](int i) { return 600 + i * 780; };
    const int boxOffset = 390;
    // Each cell holds the address of the member pointer, so the loop below creates the box and
    // stores it in its member in one step. A row added here needs no further code to appear on the
    // page.
    struct Cell {
        ui::TextBox** box;
        const char* name;
        const char* caption;
        int left, width, row, maxLength;
    };
    const int L = 120, R = 6180;
    const Cell cells[] = {
        {&txt_ALE_Name, "txt_ALE_Name", "1   Name of ALE Member (Employer)", L, 3420, 0, 40},
        {&txt_ALE_EIN, "txt_ALE_EIN", "2   Employer identification number (EIN)", L + 3540, 2280, 0, 11},
        {&txt_ALE_Address, "txt_ALE_Address", "3   Street address (including room or suite no.)", L, 5820, 1, 64},
        {&txt_ALE_City, "txt_ALE_City", "4   City or town", L, 1980, 2, 19},
        {&txt_ALE_State, "txt_ALE_State", "5   State or province", L + 2100, 1320, 2, 22},
        {&txt_ALE_Postal, "txt_ALE_Postal", "6   Country and ZIP or foreign postal code", L + 3540, 2280, 2, 23},
        {&txt_ALE_Contact, "txt_ALE_Contact", "7   Name of person to contact", L, 3420, 3, 41},
        // Room for a pasted number with an extension or a country code, read whole when left.
        {&txt_ALE_Phone, "txt_ALE_Phone", "8   Contact telephone number", L + 3540, 2280, 3, 23},
        {&txtName, "txtName", "9   Name of Designated Government Entity (only if applicable)", R, 3420, 0, 41},
        {&txtEIN, "txtEIN", "10   Employer identification number (EIN)", R + 3540, 2280, 0, 11},
        {&txtAddress, "txtAddress", "11   Street address (including room or suite no.)", R, 5820, 1, 41},
        {&txtCity, "txtCity", "12   City or town", R, 1980, 2, 19},
        {&txtState, "txtState", "13   State or province", R + 2100, 1320, 2, 22},
        {&txtPostal, "txtPostal", "14   Country and ZIP or foreign postal code", R + 3540, 2280, 2, 23},
        {&txtContact, "txtContact", "15   Name of person to contact", R, 3420, 3, 0},
        {&txtPhone, "txtPhone", "16   Contact telephone number", R + 3540, 2280, 3, 23},
    };
    for (const Cell& c : cells) {
        AddCaption(Picture1, QString::fromLatin1(c.caption), c.left, row(c.row), c.width, 390);
        *c.box = AddBox(Picture1, QString::fromLatin1(c.name), c.left, row(c.row) + boxOffset, c.width, c.maxLength);
    }
    // These four show who the employer is; the save writes none of their columns.
    for (ui::TextBox* box : {txt_ALE_Name, txt_ALE_EIN, txt_ALE_Address, txt_ALE_City})
        box->SetLocked(true);
    for (ui::TextBox* box : {txt_ALE_EIN, txt_ALE_Phone, txtEIN, txtPhone}) {
        box->SetAlignment(ui::vbCenter);
        box->SetFontBold(true);
    }

    // Lines 17 to 19 under the two columns.
    AddCaption(Picture1, QStringLiteral("17   Reserved"), L, 3900, 7800, 255)->SetFontSize(9);
    txtReserved = AddBox(Picture1, QStringLiteral("txtReserved"), 9600, 3870, 1800, 0);
    txtReserved->SetEnabled(false);
    txtReserved->SetLocked(true);
    txtReserved->SetBackColor(Grey224());
    txtReserved->SetTabStop(false);
    AddCaption(Picture1, QStringLiteral("18   Total number of Forms 1095-C submitted with this transmittal"), L, 4380, 7800, 255)
        ->SetFontSize(9);
    txt1095Ctotal = AddBox(Picture1, QStringLiteral("txt1095Ctotal"), 9600, 4350, 1800, 15);
    txt1095Ctotal->SetTabStop(false);
    AddCaption(Picture1,
               QStringLiteral("19   Is this the authoritative transmittal for this ALE Member? If \"Yes,\" check the box and "
                              "continue. If \"No,\" see instructions"),
               L, 4860, 8400, 450)
        ->SetFontSize(9);
    picInfo = new ui::PictureBox(Picture1, QStringLiteral("picInfo"));
    picInfo->Move(9120, 4830, 390, 390);
    picInfo->SetBorderStyle(0);
    picInfo->SetPicture(QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(26, 26));
    picInfo->SetToolTipText(QStringLiteral("What is an Authoritative Transmittal?"));
    txt19 = AddBox(Picture1, QStringLiteral("txt19"), 9600, 4860, 330, 1);
    for (ui::TextBox* box : {txt1095Ctotal, txt19}) {
        box->SetAlignment(ui::vbCenter);
        box->SetFontBold(true);
    }
}

void frm1094C::BuildPart2(ui::TabPage* page)
{
    Picture3 = new ui::PictureBox(page, QStringLiteral("Picture3"));
    Picture3->Move(0, 0, 12180, 6960);
    Picture3->SetBorderStyle(0);
    auto* heading = AddCaption(Picture3, QStringLiteral("Part II     ALE Member Information"), 120, 60, 11900, 270);
    heading->SetFontSize(9);
    heading->SetFontBold(true);
    auto caption = [this](const QString& text, int left, int top, int width, int height = 255) {
        auto* l = AddCaption(Picture3, text, left, top, width, height);
        l->SetFontSize(9);
        return l;
    };
    caption(QStringLiteral("20   Total number of Forms 1095-C filed by and/or on behalf of ALE Member"), 120, 510, 8400);
    txt20 = AddBox(Picture3, QStringLiteral("txt20"), 9600, 480, 1800, 15);
    caption(QStringLiteral("21   Is ALE Member a member of an Aggregated ALE Group?"), 120, 1050, 6600);
    caption(QStringLiteral("If \"No,\" do not complete Part IV."), 480, 1320, 6000)->SetFontSize(7.5);
    txt21Yes = AddBox(Picture3, QStringLiteral("txt21Yes"), 8160, 1020, 330, 1);
    caption(QStringLiteral("Yes"), 8580, 1050, 600);
    txt21No = AddBox(Picture3, QStringLiteral("txt21No"), 9600, 1020, 330, 1);
    caption(QStringLiteral("No"), 10020, 1050, 600);
    caption(QStringLiteral("22   Certifications of Eligibility (select all that apply):"), 120, 1860, 8400);
    // The four certifications in two rows of two.
    txt22A = AddBox(Picture3, QStringLiteral("txt22A"), 480, 2250, 330, 1);
    caption(QStringLiteral("A.  Qualifying Offer Method"), 900, 2280, 4800);
    txt22B = AddBox(Picture3, QStringLiteral("txt22B"), 6180, 2250, 330, 1);
    caption(QStringLiteral("B.  Qualifying Offer Method Transition Relief"), 6600, 2280, 5400);
    txt22C = AddBox(Picture3, QStringLiteral("txt22C"), 480, 2700, 330, 1);
    caption(QStringLiteral("C.  Section 4980H Transition Relief"), 900, 2730, 4800);
    txt22D = AddBox(Picture3, QStringLiteral("txt22D"), 6180, 2700, 330, 1);
    caption(QStringLiteral("D.  98% Offer Method"), 6600, 2730, 5400);
    for (ui::TextBox* box : {txt20, txt21Yes, txt21No, txt22A, txt22B, txt22C, txt22D}) {
        box->SetAlignment(ui::vbCenter);
        box->SetFontBold(true);
    }
    caption(QStringLiteral("Under penalties of perjury, I declare that I have examined this return and accompanying documents, and "
                           "to the best of my knowledge and belief, they are true, correct, and complete."),
            120, 3420, 11900, 480);
    caption(QStringLiteral("Title"), 120, 4170, 720);
    txtTitle = AddBox(Picture3, QStringLiteral("txtTitle"), 840, 4140, 4560, 38);
}

void frm1094C::BuildPart3(ui::TabPage* page)
{
    Picture2 = new ui::PictureBox(page, QStringLiteral("Picture2"));
    Picture2->Move(0, 0, 12180, 6960);
    Picture2->SetBorderStyle(0);
    auto* heading = AddCaption(Picture2, QStringLiteral("Part III     ALE Member Information\u2014Monthly"), 120, 60, 11900, 270);
    heading->SetFontSize(9);
    heading->SetFontBold(true);
    // Column headings, and for each column where its boxes stand and how many characters they take.
    struct Column {
        const char* heading;
        int headingLeft, headingWidth, boxLeft, boxWidth, maxLength;
    };
    // The entries stand in the order of the column constants, since the loop below uses the index
    // as the column. The second has no heading because the heading of (a) spans the Yes and the No
    // box.
    const Column columns[kPart3Columns] = {
        {"(a) Minimum Essential Coverage Offer Indicator", 1860, 2220, 2160, 330, 1},
        {nullptr, 0, 0, 3240, 330, 1},
        {"(b) Full-Time Employee Count for ALE Member", 4080, 2160, 4200, 1800, 10},
        {"(c) Total Employee Count for ALE Member", 6360, 2160, 6480, 1800, 10},
        {"(d) Aggregated Group Indicator", 8640, 1560, 9240, 330, 1},
        {"(e) Section 4980H Transition Relief Indicator", 10320, 1800, 11040, 330, 1},
    };
    for (const Column& c : columns)
        if (c.heading) {
            auto* l = AddCaption(Picture2, QString::fromLatin1(c.heading), c.headingLeft, 420, c.headingWidth, 600);
            l->SetAlignment(ui::vbCenter);
            l->SetFontBold(true);
        }
    AddCaption(Picture2, QStringLiteral("Yes"), 2025, 1050, 600)->SetAlignment(ui::vbCenter);
    AddCaption(Picture2, QStringLiteral("No"), 3105, 1050, 600)->SetAlignment(ui::vbCenter);
    for (int line = kFirstPart3Line; line <= kLastPart3Line; ++line) {
        const int i = line - kFirstPart3Line;
        const int top = 1380 + i * 390;
        auto* label = AddCaption(Picture2, QStringLiteral("%1   %2").arg(line).arg(QString::fromLatin1(kMonths[i])), 120, top + 30,
                                 1740, 255);
        label->SetFontSize(9);
        for (int col = 0; col < kPart3Columns; ++col) {
            const Column& c = columns[col];
            ui::TextBox* box = AddBox(Picture2, QStringLiteral("txt%1%2").arg(line).arg(QString::fromLatin1(kPart3Suffix[col])),
                                      c.boxLeft, top, c.boxWidth, c.maxLength);
            box->SetAlignment(ui::vbCenter);
            part3_[i][col] = box;
        }
    }
}

void frm1094C::BuildPart4(ui::TabPage* page)
{
    Picture4 = new ui::PictureBox(page, QStringLiteral("Picture4"));
    Picture4->Move(0, 0, 12180, 6960);
    Picture4->SetBorderStyle(0);
    auto* heading = AddCaption(Picture4, QStringLiteral("Part IV     Other ALE Members of Aggregated ALE Group"), 120, 60, 11900, 270);
    heading->SetFontSize(9);
    heading->SetFontBold(true);
    AddCaption(Picture4,
               QStringLiteral("Enter the names and EINs of Other ALE Members of the Aggregated ALE Group (who were members at any "
                              "time during the calendar year)."),
               120, 360, 11900, 255);
    // Lines 36 to 50 in the left half, 51 to 65 in the right, as on the paper form.
    for (int half = 0; half < 2; ++half) {
        const int x = 120 + half * 6060;
        auto* name = AddCaption(Picture4, QStringLiteral("Name"), x + 420, 720, 3780, 255);
        name->SetAlignment(ui::vbCenter);
        name->SetFontBold(true);
        auto* ein = AddCaption(Picture4, QStringLiteral("EIN"), x + 4260, 720, 1440, 255);
        ein->SetAlignment(ui::vbCenter);
        ein->SetFontBold(true);
    }
    for (int line = kFirstPart4Line; line <= kLastPart4Line; ++line) {
        const int i = line - kFirstPart4Line;
        const int half = i / 15;
        const int x = 120 + half * 6060;
        const int top = 1020 + (i % 15) * 375;
        AddCaption(Picture4, QString::number(line), x, top + 30, 390, 255)->SetFontSize(9);
        part4Name_[i] = AddBox(Picture4, QStringLiteral("txt%1Name").arg(line), x + 420, top, 3780, 35);
        // Ten characters hold a laid-out EIN such as 12-3456789; MemberGrid's constructor then
        // sets its own limit for pasted numbers.
        part4Ein_[i] = AddBox(Picture4, QStringLiteral("txt%1EIN").arg(line), x + 4260, top, 1440, 10);
        part4Name_[i]->SetAlignment(ui::vbCenter);
        part4Ein_[i]->SetAlignment(ui::vbCenter);
    }
}

ui::TextBox* frm1094C::Part3Box(int line, int column) const
{
    // A line or column outside the grid gives null. The loops in this file stay within the
    // constants and use the result without testing it, so new callers must keep to the same range.
    if (line < kFirstPart3Line || line > kLastPart3Line || column < 0 || column >= kPart3Columns)
        return nullptr;
    return part3_[line - kFirstPart3Line][column];
}

ui::TextBox* frm1094C::Part4Name(int line) const
{
    return line < kFirstPart4Line || line > kLastPart4Line ? nullptr : part4Name_[line - kFirstPart4Line];
}

ui::TextBox* frm1094C::Part4Ein(int line) const
{
    return line < kFirstPart4Line || line > kLastPart4Line ? nullptr : part4Ein_[line - kFirstPart4Line];
}

// ---- Lifecycle ----------------------------------------------------------------------------------

void frm1094C::Form_Load()
{
    // Replaces the caption BuildHeader gave the label, so the year the user sees is set here.
    lblFormYear->SetCaption(QStringLiteral("2015"));
    frmDataList* list = DataList();
    Move(list ? list->Width() + 5 : 0, 0);
    app::SetStatus(QStringLiteral("Form 1094-C"));
    // A name already handed over through SetName1094C is kept; the list's name fills in only where
    // there is none.
    if (list && !list->txtCompany->Text().isEmpty() && keptCompanyName_.isEmpty())
        keptCompanyName_ = list->txtCompany->Text();
    if (list && txtCompanyID->Text().isEmpty() && !list->txtCompID->Text().isEmpty())
        txtCompanyID->SetText(list->txtCompID->Text());
    Timer1->SetEnabled(false);
    gTimerTicks = 0;
    // Loading starts with no edit recorded, so closing an untouched screen asks nothing.
    bChange = 0;
    b1094C = 0;
    tab1094C->SetTab(0);
    bPart3ColumnA = bPart3ColumnB = bPart3ColumnC = bPart3ColumnD = bPart3ColumnE = 0;
    bInvalidEIN = 0;
}

void frm1094C::Form_Activate()
{
    if (frmDataList* list = DataList()) {
        list->cmdDelete->SetEnabled(false);
        list->cmdNew->SetEnabled(false);
    }
}

void frm1094C::Form_Deactivate()
{
    if (frmDataList* list = DataList())
        list->lblForm->SetCaption(QStringLiteral("1094C"));
}

// True means the caller must stop and leave the screen open. With no employer name on the screen
// there is no transmittal to lose, so the edit flag is dropped before it is looked at.
bool frm1094C::CheckUnsaved1094C()
{
    if (txt_ALE_Name->Text().isEmpty())
        bChange = 0;
    if (bChange == -1)
        return app::AskUnsavedData(kTitle);
    return false;
}

void frm1094C::Form_QueryUnload(int& cancel, int unloadMode)
{
    cancel = 0;
    // The question is asked when the user closes the window itself. An unload started by the
    // program goes through without it, so code that unloads the screen has to ask first, as the
    // Print button does.
    if (unloadMode == ui::vbFormControlMenu && CheckUnsaved1094C())
        cancel = -1;
}

void frm1094C::Form_Unload(int& /*cancel*/)
{
    // The binder's rows point at the boxes of this screen, so it is let go while they still exist.
    ReleaseBinding1094C();
    if (frmDataList* list = DataList()) {
        list->txtCompany->SetText(gEmptyText);
        list->Unload();
    }
}

void frm1094C::cmdSave_Click()
{
    // The save is handed to the Save button of the data list, so both buttons take the same path.
    // Without an open list nothing happens.
    if (frmDataList* list = DataList())
        list->cmdSave->SetValue(true);
}

void frm1094C::cmdCompPrint_Click()
{
    // Asked before anything is closed: the steps below take this screen away, and with it whatever
    // was not saved.
    if (CheckUnsaved1094C())
        return;
    ui::Forms::UnloadNamed(QStringLiteral("frmTaxPrint"));
    // Closing the data list closes this screen with it: nothing of this screen is used below.
    if (frmDataList* list = DataList())
        list->Unload();
    ShowTutorialIfEnabled();
    SetTutorialTab(4);
    gPrintScreenOpen = -1;
    RunEntry(entryScreens().showTaxPrint);
}

void frm1094C::lblInstruction_Click()
{
    // A missing document or reader is the desktop's to report.
    os::shell().Open(AppPath() + QStringLiteral("Instructions/i109495c.pdf"));
}

void frm1094C::picInfo_Click() { RunEntry(entryScreens().showAuthoritativeTransmittal); }

// Takes the save notice down again. Update1094C shows it and starts the timer; the tick comes
// every 300 ms, the first keeps the notice, and the second, after about 600 ms, hides it, stops
// the timer and sets the counter back for the next save.
void frm1094C::Timer1_Timer()
{
    ++gTimerTicks;
    if (gTimerTicks < 2) {
        // The phase flips as on the other screens' timers; the notice keeps the window-text colour.
        gBlinkPhase = gBlinkPhase == -1 ? 0 : -1;
        lblRecordUpdated->SetForeColor(WindowTextColor());
    } else if (gTimerTicks == 2) {
        lblRecordUpdated->SetForeColor(WindowTextColor());
        lblRecordUpdated->SetVisible(false);
        Timer1->SetEnabled(false);
        gTimerTicks = 0;
    }
}

// ---- Parts I and II -----------------------------------------------------------------------------

void frm1094C::TrackChange()
{
    // Without an employer EIN no transmittal is loaded, and changes to the boxes are not edits
    // worth asking about.
    if (!txt_ALE_EIN->Text().isEmpty())
        bChange = -1;
}

void frm1094C::TrackTitleChange()
{
    if (!txt_ALE_Name->Text().isEmpty())
        bChange = -1;
}

void frm1094C::SelectAllOnFocus(ui::TextBox* box)
{
    box->SetSelStart(0);
    box->SetSelLength(int(box->Text().size()));
}

void frm1094C::CountKeyPress(int& keyAscii)
{
    if (txt_ALE_Name->Text().isEmpty())
        return;
    // Clearing the code drops the key. Pasted text does not come through here as digits, so
    // CountValue checks the whole text again at the save.
    if (keyAscii != ui::kCharBack && keyAscii != ui::kCharTab && (keyAscii < '0' || keyAscii > '9'))
        keyAscii = 0;
}

void frm1094C::txtEIN_KeyPress(int& keyAscii)
{
    // Digits and the dash laid out as typed; Backspace and the clipboard keys work as in any box
    // (a pasted EIN goes in whole and is read when the box is left).
    app::TypeFormattedKey(txtEIN, keyAscii, ValueKind::Ein);
}

void frm1094C::txt19_Click()
{
    if (txt_ALE_Name->Text().isEmpty())
        return;
    if (txt19->Text().isEmpty()) {
        txt19->SetText(kMark);
        for (ui::TextBox* box : {txt20, txt21Yes, txt21No})
            box->SetEnabled(true);
        EnablePart2Lines(true);
        EnablePart3(true);
        EnablePart4(true);
        ui::MsgBox(QStringLiteral("You have marked this 1094-C transmittal form as the \"Authoritative Transmittal.\"  On Part II, "
                                  "Line 20 you must include the total number of 1095-C forms you will be submitting on behalf of "
                                  "the ALE, even if submitted at a later date with a separate transmittal.\r\n\r\nYou must also "
                                  "make sure that when submitting subsequent 1094-C transmittal forms that you do not mark any "
                                  "others as the \"Authoritative transmittal.\""),
                   ui::vbOKOnly, QStringLiteral("Authoritative Transmittal Warning"));
    } else if (txt19->Text() == kMark) {
        txt19->SetText(gEmptyText);
        for (ui::TextBox* box : {txt20, txt21Yes, txt21No}) {
            box->SetText(gEmptyText);
            box->SetEnabled(false);
        }
        ClearLine22();
        EnablePart2Lines(false);
        ClearPart3();
        EnablePart3(false);
        ClearPart4();
        EnablePart4(false);
    }
}

void frm1094C::txt21Yes_Click()
{
    if (txt_ALE_Name->Text().isEmpty())
        return;
    // Both boxes are emptied first, so Yes and No cannot be marked together, and a second click on
    // Yes leaves it marked.
    ClearPair21();
    txt21Yes->SetText(kMark);
    EnablePart4(true);
}

void frm1094C::txt21No_Click()
{
    if (txt_ALE_Name->Text().isEmpty())
        return;
    ClearPair21();
    txt21No->SetText(kMark);
    // MonthlyGrid keeps column (d) closed while No is marked, so marks left there could not be
    // removed by hand. Part IV is emptied and closed for the same answer.
    for (int line = kFirstPart3Line; line <= kLastPart3Line; ++line)
        Part3Box(line, ColD)->SetText(gEmptyText);
    ClearPart4();
    EnablePart4(false);
}

void frm1094C::Line22Click(ui::TextBox* box)
{
    if (txt_ALE_Name->Text().isEmpty())
        return;
    if (box->Text().isEmpty()) {
        box->SetText(kMark);
    } else if (box->Text() == kMark) {
        box->SetText(gEmptyText);
        if (box == txt22C)
            for (int line = kFirstPart3Line; line <= kLastPart3Line; ++line)
                Part3Box(line, ColE)->SetText(gEmptyText);
    }
}

// The mark chooses between two stored records of the company, the transmittal and its correction.
// It is set before the other record is opened, and the recipient list is filled last because it
// reads the mark to know which recipients to show.
void frm1094C::txtCorrected_Click()
{
    if (txtCorrected->Text().isEmpty()) {
        txtCorrected->SetText(kMark);
        Open1094CCorrected();
    } else if (txtCorrected->Text() == kMark) {
        txtCorrected->SetText(gEmptyText);
        Open1094C();
    }
    SearchEmployee1094C();
}

// ---- Clearing, enabling, after load -------------------------------------------------------------

void frm1094C::Clear1094C()
{
    txtCorrected->SetText(gEmptyText);
    for (ui::TextBox* box : {txt_ALE_Name, txt_ALE_EIN, txt_ALE_Address, txt_ALE_City, txt_ALE_State, txt_ALE_Postal,
                             txt_ALE_Contact, txt_ALE_Phone, txtName, txtEIN, txtAddress, txtCity, txtState, txtPostal,
                             txtContact, txtPhone, txt19, txt20, txt21Yes, txt21No, txt1095Ctotal, txtTitle})
        box->SetText(gEmptyText);
    ClearLine22();
    ClearPart3();
    ClearPart4();
    txtCompanyID->SetText(gEmptyText);
    // Stands last, so that an edit recorded while the boxes were being emptied does not remain.
    bChange = 0;
}

void frm1094C::ClearLine22()
{
    for (ui::TextBox* box : {txt22A, txt22B, txt22C, txt22D})
        box->SetText(gEmptyText);
}

void frm1094C::ClearPart3()
{
    for (auto& line : part3_)
        for (ui::TextBox* box : line)
            box->SetText(gEmptyText);
}

void frm1094C::ClearPart4()
{
    // One index serves both arrays, so names and EINs must stay the same length, one entry for
    // each line from 36 to 65.
    for (size_t i = 0; i < part4Name_.size(); ++i) {
        part4Name_[i]->SetText(gEmptyText);
        part4Ein_[i]->SetText(gEmptyText);
    }
}

void frm1094C::ClearPair21()
{
    txt21Yes->SetText(gEmptyText);
    txt21No->SetText(gEmptyText);
}

void frm1094C::EnablePart2Lines(bool enabled)
{
    for (ui::TextBox* box : {txt20, txt21Yes, txt21No, txt22A, txt22B, txt22C, txt22D})
        box->SetEnabled(enabled);
}

// Switches the picture box that holds the page, and with it all 78 boxes (13 lines of 6), instead
// of each box. EnablePart4 does the same for the 60 boxes of Part IV.
void frm1094C::EnablePart3(bool enabled) { Picture2->SetEnabled(enabled); }

void frm1094C::EnablePart4(bool enabled) { Picture4->SetEnabled(enabled); }

void frm1094C::AfterLoad1094C()
{
    // The loading half of the stored-text rule, whose other half is ApostropheToQuote in
    // Update1094C. A text box the save passes through that function belongs in this list too, or
    // the user would see the stored form.
    for (ui::TextBox* box : {txt_ALE_Name, txt_ALE_Address, txt_ALE_City, txt_ALE_State, txt_ALE_Postal, txt_ALE_Contact,
                             txtName, txtAddress, txtCity, txtState, txtPostal, txtContact, txtTitle})
        box->SetText(QuoteToApostrophe(box->Text()));
    for (ui::TextBox* box : part4Name_)
        box->SetText(QuoteToApostrophe(box->Text()));

    if (txt19->Text() == kMark) {
        txt20->SetEnabled(true);
        txt21Yes->SetEnabled(true);
        EnablePart2Lines(true);
        EnablePart3(true);
    } else if (txt19->Text().isEmpty()) {
        for (ui::TextBox* box : {txt20, txt21Yes, txt21No}) {
            box->SetText(gEmptyText);
            box->SetEnabled(false);
        }
        ClearLine22();
        EnablePart2Lines(false);
        ClearPart3();
        EnablePart3(false);
        ClearPart4();
        EnablePart4(false);
    }

    if (txt21Yes->Text() == kMark) {
        EnablePart4(true);
    } else if (txt21No->Text() == kMark) {
        ClearPart4();
        EnablePart4(false);
    }
}

// ---- Binding and loading ------------------------------------------------------------------------

void frm1094C::SetName1094C(const QString& strNameIn) { keptCompanyName_ = strNameIn; }

void frm1094C::SetLineObj1094C()
{
    std::vector<FieldRow> rows;
    // Each row pairs a column with its box, all of them as text. The select is made from these
    // same rows, so a column added here is both read and shown; the save has its own list in
    // Update1094C and must be extended separately.
    auto add = [&rows](const QString& column, ui::TextBox* box) { rows.push_back({column, box, ftText, false, dtTextBox}); };
    add("FEDERALID", txt_ALE_EIN);
    add("P_NAME", txt_ALE_Name);
    add("P_ADDRLN1", txt_ALE_Address);
    add("P_CITY", txt_ALE_City);
    add("P_STATE", txt_ALE_State);
    add("P_POSTALCODE", txt_ALE_Postal);
    add("P_CONTACT", txt_ALE_Contact);
    add("P_PHONE", txt_ALE_Phone);
    add("GOV_NAME", txtName);
    add("GOV_TIN", txtEIN);
    add("GOV_ADDR", txtAddress);
    add("GOV_CITY", txtCity);
    add("GOV_STATE", txtState);
    add("GOV_POSTALCODE", txtPostal);
    add("GOV_CONTACT", txtContact);
    add("GOV_PHONE", txtPhone);
    add("TOTAL1095C", txt1095Ctotal);
    add("BOX19", txt19);
    add("BOX20", txt20);
    add("BOX21_YES", txt21Yes);
    add("BOX21_NO", txt21No);
    add("BOX22_A", txt22A);
    add("BOX22_B", txt22B);
    add("BOX22_C", txt22C);
    add("BOX22_D", txt22D);
    add("TITLE", txtTitle);
    // Gives names such as BOX23_YES and BOX35_E, which must match the ones Form1094CLayout builds
    // for the table.
    for (int line = kFirstPart3Line; line <= kLastPart3Line; ++line)
        for (int col = 0; col < kPart3Columns; ++col)
            add(QStringLiteral("BOX%1_%2").arg(line).arg(QString::fromLatin1(kPart3ColumnPart[col])), Part3Box(line, col));
    for (int line = kFirstPart4Line; line <= kLastPart4Line; ++line) {
        add(QStringLiteral("BOX%1_NAME").arg(line), Part4Name(line));
        add(QStringLiteral("BOX%1_EIN").arg(line), Part4Ein(line));
    }
    add("CORRECTED", txtCorrected);

    // Replaces any binder from an earlier open. The select reads the work copy Temp1094C and not
    // 1094C, so the record must have been copied there before this method is called.
    binder_ = std::make_unique<CForm>();
    binder_->AddFields(rows);
    binder_->SetSelect(CForm::SelectTemplate(rows, QStringLiteral("Temp1094C")));
    LoadRecord1094C();
}

void frm1094C::LoadRecord1094C()
{
    // The work table holds only the row the open copied into it: the company names it.
    bool ok = false;
    const long long id = DataListKey().trimmed().toLongLong(&ok);
    if (ok && binder_) {
        // The number goes into the text of the statement, not to a placeholder. That is sound
        // because it was read as a whole number first: " 12 " becomes COMPFEDID = 12, and a text
        // that is no number does not get this far.
        binder_->SetSelectWhere(QStringLiteral("COMPFEDID = ") + QString::number(id));
        if (binder_->ExecuteSelect())
            binder_->LoadToForm();
    }
    // Runs even when no record was read, so the parts are opened or closed to suit whatever the
    // boxes hold.
    AfterLoad1094C();
    // Filling and tidying the boxes can count as edits, so the flag is lowered after both.
    bChange = 0;
}

void frm1094C::ReleaseBinding1094C() { binder_.reset(); }

// ---- The recipient list -------------------------------------------------------------------------

void frm1094C::SearchEmployee1094C()
{
    // The recipients of the transmittal on the screen: uncorrected or corrected as its mark says.
    const QString mark = txtCorrected->Text() == kMark ? kMark : QString();
    FillTransmittalRecipients(QStringLiteral("1095C"), &mark, kTitle, recipientExtent_);
}

// ---- Checks -------------------------------------------------------------------------------------

void frm1094C::CheckPart3()
{
    // Sets one flag for each column, -1 for complete and 0 for incomplete; Verify1094C turns them
    // into messages. Any text counts as filled, so whether a relief code is valid is checked
    // elsewhere.
    auto filled = [this](int line, int col) { return !Part3Box(line, col)->Text().isEmpty(); };
    const int first = kFirstPart3Line;
    // (a): line 23, or every month with one of its marks.
    bPart3ColumnA = -1;
    if (!filled(first, ColYes) && !filled(first, ColNo))
        for (int line = first + 1; line <= kLastPart3Line; ++line)
            if (!filled(line, ColYes) && !filled(line, ColNo))
                bPart3ColumnA = 0;
    // (b): the 98% Offer Method needs no full-time counts; otherwise line 23 or every month.
    bPart3ColumnB = -1;
    if (txt22D->Text() != kMark && !filled(first, ColB))
        for (int line = first + 1; line <= kLastPart3Line; ++line)
            if (!filled(line, ColB))
                bPart3ColumnB = 0;
    bPart3ColumnC = -1;
    if (!filled(first, ColC))
        for (int line = first + 1; line <= kLastPart3Line; ++line)
            if (!filled(line, ColC))
                bPart3ColumnC = 0;
    // (d) and (e): any one entry.
    bPart3ColumnD = 0;
    bPart3ColumnE = 0;
    for (int line = first; line <= kLastPart3Line; ++line) {
        if (filled(line, ColD))
            bPart3ColumnD = -1;
        if (filled(line, ColE))
            bPart3ColumnE = -1;
    }
}

void frm1094C::CheckPart4()
{
    // A line counts when it has both its name and its EIN. Half-filled lines give 0 here and are
    // reported one by one in Verify1094C.
    for (int line = kFirstPart4Line; line <= kLastPart4Line; ++line)
        bPart4Line_[line - kFirstPart4Line] = Flag(!Part4Name(line)->Text().isEmpty() && !Part4Ein(line)->Text().isEmpty());
}

bool frm1094C::Verify1094C()
{
    // One failure: its message, then its tab, then (for a single box) the cursor.
    auto fail = [this](const QString& message, int tab, ui::TextBox* focus) {
        ui::MsgBox(message, ui::vbInformation, kTitle);
        tab1094C->SetTab(tab);
        app::CursorToRefused(focus);
        return false;
    };
    // A value typed or pasted and saved without leaving its box is read as a left one is.
    if (!valueBoxes_.ReadAll())
        return false;
    // A filer's state or ZIP code the entry step reads as none (blanks, marks of the writing
    // direction alone, as an older version stored what was pasted) is not given.
    if (ReadValue(ValueKind::State, txt_ALE_State->Text()).none)
        return fail(QStringLiteral("Please enter valid state or province in Box 5."), 0, txt_ALE_State);
    if (ReadValue(ValueKind::Zip, txt_ALE_Postal->Text()).none)
        return fail(QStringLiteral("Please enter valid country and ZIP or foreign postal code in Box 6."), 0, txt_ALE_Postal);
    if (txt_ALE_Contact->Text().isEmpty())
        return fail(QStringLiteral("Please enter valid contact name in Box 7."), 0, txt_ALE_Contact);
    // The telephone is required; one given is read by the value table above.
    if (txt_ALE_Phone->Text().isEmpty())
        return fail(QStringLiteral("Please enter valid contact phone number in Box 8."), 0, txt_ALE_Phone);

    // The government entity is given completely or not at all. With a name and an EIN alone, 2 of
    // 8 boxes are filled, the message appears and the cursor goes to the street address, the first
    // empty one. With none filled the check passes.
    int filledGov = 0;
    ui::TextBox* emptyGov = nullptr; // the first of the boxes left empty
    const std::initializer_list<ui::TextBox*> government = {txtName, txtEIN, txtAddress, txtCity,
                                                            txtState, txtPostal, txtContact, txtPhone};
    for (ui::TextBox* box : government)
        if (!box->Text().isEmpty())
            ++filledGov;
        else if (!emptyGov)
            emptyGov = box;
    if (filledGov > 0 && filledGov < int(government.size()))
        return fail(QStringLiteral("Please complete Boxes 9 to 16."), 0, emptyGov);

    const bool authoritative = !txt19->Text().isEmpty();
    if (authoritative) {
        const bool line20 = !txt20->Text().isEmpty();
        const bool yesFilled = !txt21Yes->Text().isEmpty();
        const bool noFilled = !txt21No->Text().isEmpty();
        if ((!line20 && !(yesFilled && noFilled)) || (line20 && !yesFilled && !noFilled)) {
            ui::MsgBox(QStringLiteral("You have marked this 1094-C transmittal form as the \"Authoritative Transmittal.\"\r\n\r\n"
                                      "In order to complete this form you must:\r\n    1. Complete Line 20\r\n"
                                      "    2. Complete Line 21\r\n"),
                       ui::vbOKOnly, QStringLiteral("Authoritative Transmittal Warning"));
            tab1094C->SetTab(1);
            // The first of the two lines it asks for that is not complete.
            app::CursorToRefused(line20 ? txt21Yes : txt20);
            return false;
        }
        // The flags must be fresh before the block after the title check reads them, since they
        // still hold the result of the last check or of the load.
        CheckPart3();
    }
    if (txtTitle->Text().isEmpty())
        return fail(QStringLiteral("Please enter valid title."), 1, txtTitle);

    if (authoritative) {
        // A column is incomplete only while its All 12 Months box (line 23) is empty: the cursor goes there.
        const auto allYear = [this](int column) { return Part3Box(kFirstPart3Line, column); };
        if (bPart3ColumnA == 0)
            return fail(QStringLiteral("Please complete Part III, Column A."), 2, allYear(ColYes));
        if (bPart3ColumnB == 0)
            return fail(QStringLiteral("Please complete Part III, Column B."), 2, allYear(ColB));
        if (bPart3ColumnC == 0)
            return fail(QStringLiteral("Please complete Part III, Column C."), 2, allYear(ColC));
        if (txt21Yes->Text() == kMark && bPart3ColumnD == 0)
            return fail(QStringLiteral("Please complete Part III, Column D."), 2, allYear(ColD));
        if (txt22C->Text() == kMark && bPart3ColumnE == 0)
            return fail(QStringLiteral("Please complete Part III, Column E."), 2, allYear(ColE));
    }
    // A code or an EIN still in its box when the user turned to the Save button of another window
    // has not been through its box's leaving check: the save checks it again.
    if (ui::TextBox* code = monthly_->FirstInvalidReliefCode()) {
        tab1094C->SetTab(2);
        MonthlyGrid::CodeABNotice();
        app::CursorToRefused(code);
        return false;
    }
    // FirstInvalidEin also lays out the EINs it accepts, so when it finds none refused, all of
    // Part IV is in its stored form ("123456789" as 12-3456789) before Update1094C reads it.
    if (bInvalidEIN == -1 || members_->FirstInvalidEin()) {
        tab1094C->SetTab(3);
        ShowInvalidEinMessage();
        app::CursorToRefused(members_->FirstInvalidEin());
        return false;
    }
    if (txt21Yes->Text() == kMark) {
        CheckPart4();
        bool any = false;
        for (short f : bPart4Line_)
            any = any || f == -1;
        if (!any)
            return fail(QStringLiteral("Part IV is required."), 3, Part4Name(kFirstPart4Line));
    }
    for (int line = kFirstPart4Line; line <= kLastPart4Line; ++line)
        if (Part4Name(line)->Text().isEmpty() != Part4Ein(line)->Text().isEmpty())
            return fail(QStringLiteral("Part IV, Line %1 is required.").arg(line), 3,
                        Part4Name(line)->Text().isEmpty() ? Part4Name(line) : Part4Ein(line));
    return true;
}

// ---- Save ---------------------------------------------------------------------------------------

void frm1094C::Update1094C()
{
    if (txt_ALE_Name->Text().isEmpty())
        return;

    // The counts are whole numbers; an empty line 18 stores no value, an empty line 20 keeps the stored one.
    db::Value total, line20;
    if (!CountValue(txt1095Ctotal->Text(), total)) {
        ui::MsgBox(QStringLiteral("Please enter the number of Forms 1095-C in Line 18 as digits only."), ui::vbInformation, kTitle);
        tab1094C->SetTab(0);
        app::CursorToRefused(txt1095Ctotal);
        return;
    }
    if (!CountValue(txt20->Text(), line20)) {
        ui::MsgBox(QStringLiteral("Please enter the number of Forms 1095-C in Line 20 as digits only."), ui::vbInformation, kTitle);
        tab1094C->SetTab(1);
        app::CursorToRefused(txt20);
        return;
    }
    bool keyOk = false;
    // The key is the company chosen in the data list, the same source the load uses, not a value
    // kept by this screen.
    const long long id = DataListKey().trimmed().toLongLong(&keyOk);
    if (!keyOk) {
        ui::MsgBox(QStringLiteral("Please select a company."), ui::vbExclamation, kTitle);
        return;
    }

    // Part I, Part II and Part III. Names, addresses and contacts keep the stored-text rule.
    QStringList sets;
    std::vector<db::Value> values;
    // Adds the column and its value together, because the placeholders are filled by position. A
    // column put into the list without its value would shift every value after it.
    auto set = [&](const QString& column, const db::Value& value) {
        sets << column + QStringLiteral(" = ?");
        values.push_back(value);
    };
    set("TITLE", ApostropheToQuote(txtTitle->Text()));
    set("P_CONTACT", ApostropheToQuote(txt_ALE_Contact->Text()));
    set("P_PHONE", txt_ALE_Phone->Text());
    set("GOV_TIN", txtEIN->Text());
    set("GOV_NAME", ApostropheToQuote(txtName->Text()));
    set("GOV_ADDR", ApostropheToQuote(txtAddress->Text()));
    set("GOV_CITY", ApostropheToQuote(txtCity->Text()));
    set("GOV_STATE", txtState->Text());
    set("GOV_POSTALCODE", ApostropheToQuote(txtPostal->Text()));
    set("GOV_CONTACT", ApostropheToQuote(txtContact->Text()));
    set("GOV_PHONE", txtPhone->Text());
    set("BOX17", QString());
    set("TOTAL1095C", total);
    set("BOX19", txt19->Text());
    if (!txt20->Text().isEmpty())
        set("BOX20", line20);
    set("BOX21_YES", txt21Yes->Text());
    set("BOX21_NO", txt21No->Text());
    set("BOX22_A", txt22A->Text());
    set("BOX22_B", txt22B->Text());
    set("BOX22_C", txt22C->Text());
    set("BOX22_D", txt22D->Text());
    for (int line = kFirstPart3Line; line <= kLastPart3Line; ++line)
        for (int col = 0; col < kPart3Columns; ++col)
            set(QStringLiteral("BOX%1_%2").arg(line).arg(QString::fromLatin1(kPart3ColumnPart[col])), Part3Box(line, col)->Text());
    const QString where = QStringLiteral(" WHERE COMPFEDID = ? AND CORRECTED = ?;");
    // Empty for the transmittal and X for its correction. It narrows the update to one of the
    // company's two records, so saving one leaves the other as it is.
    const db::Value kind(txtCorrected->Text());
    // The company number and then the mark, after all column values, in the order in which the
    // WHERE clause names them.
    values.push_back(id);
    values.push_back(kind);
    const QString first = QStringLiteral("UPDATE [1094C] SET ") + sets.join(QStringLiteral(", ")) + where;

    // Part IV.
    sets.clear();
    // A list of its own for the second statement: 30 lines with a name and an EIN make 60 values,
    // and the same two keys bring it to 62.
    std::vector<db::Value> members;
    for (int line = kFirstPart4Line; line <= kLastPart4Line; ++line) {
        sets << QStringLiteral("BOX%1_NAME = ?").arg(line) << QStringLiteral("BOX%1_EIN = ?").arg(line);
        members.push_back(ApostropheToQuote(Part4Name(line)->Text()));
        members.push_back(Part4Ein(line)->Text());
    }
    members.push_back(id);
    members.push_back(kind);
    const QString second = QStringLiteral("UPDATE [1094C] SET ") + sets.join(QStringLiteral(", ")) + where;

    // Both statements are stored together or not at all.
    QString error;
    int changed = 0;
    {
        // The inner block ends the transaction before a message box is shown, so it is not held
        // open while the user reads.
        db::Transaction work(gDatabase().GetDBHandle());
        bool done = gDatabase().Run(first, values, QStringLiteral("Update 1094C"), &error);
        // Read before the second statement runs, since that one would replace the count with its
        // own.
        if (done)
            changed = gDatabase().GetDBHandle()->RowsAffected();
        done = done && gDatabase().Run(second, members, QStringLiteral("Update 1094C"), &error);
        // An UPDATE that matches no row is no error to the database. Without this test a company
        // whose record is gone would be told that its form was saved.
        if (done && changed == 0) {
            done = false;
            error = QStringLiteral("The company's 1094-C is no longer stored; it is made again when its Forms 1095-C are saved.");
        }
        // A refused commit counts as a failure like a refused statement: the error text is kept
        // for the message and the work is rolled back.
        if (done && !work.Commit()) {
            done = false;
            error = work.Error();
        }
        if (!done)
            work.Rollback();
    }
    // The error text decides between failure and success from here on, so a new failing step above
    // has to fill it as well as clear done. Returning here leaves bChange as it was, and closing
    // the screen still asks about the edits.
    if (!error.isEmpty()) {
        ui::MsgBox(QStringLiteral("The 1094-C could not be saved; nothing of it was stored.\r\n\r\n") + error, ui::vbCritical, kTitle);
        return;
    }

    lblRecordUpdated->SetVisible(true);
    lblRecordUpdated->SetCaption(kNoticeText);
    Timer1->SetEnabled(true);
    tab1094C->SetTab(0);
    // Lowered only once the commit has gone through: the screen and the stored record now agree.
    bChange = 0;
    ui::MsgBox(QStringLiteral("Tax form has been saved."), ui::vbInformation, kTitle);
}
