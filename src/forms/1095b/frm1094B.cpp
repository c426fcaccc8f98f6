/*
 * Builds the transmittal screen in code, fills it from the database and saves the three entries
 * the user owns: contact, telephone and title. SetLineObj1094B ties the columns of the work row
 * Temp1094B to the boxes and loads them; LoadRecord1094B then lays the stored [1094B] values over
 * them, and Update1094B writes them back in a transaction. The company key is taken from the data
 * list at load and again at save, so that list must be open with a company chosen. bChange is -1
 * while there are unsaved edits and decides whether closing or printing asks first. The data list
 * and this screen also close together.
 */
#include "forms/1095b/frm1094B.h"
#include "app/AddressBlock.h"
#include "app/RequiredFields.h"
#include "data/AddressRoutines.h"
#include "data/DBObj.h"
#include "data/Services.h"
#include "data/TextRoutines.h"
#include "employees/frmDataList.h"
#include "employees/modDataList.h"
#include "app/MainWindowParts.h"
#include "app/RunState.h"
#include "app/Screens.h"
#include "platform/db/Error.h"
#include "platform/db/Transaction.h"
#include "platform/os/Shell.h"
#include <QApplication>
#include <QFontMetrics>
#include <QPalette>
#include <QWidget>

namespace {

const QString kTitle = QStringLiteral("1094-B");
const QString kNoticeText = QStringLiteral("1094-B form updated.");

QColor Grey224() { return QColor(224, 224, 224); }
// Read from the palette when called, so it follows the running application's colours.
QColor WindowTextColor() { return QApplication::palette().color(QPalette::WindowText); }

// Null while no data list is open; the callers here test for that before using it.
frmDataList* DataList() { return ui::Forms::Find<frmDataList>(); }

// Gives an empty string without a data list. Its users turn the text into a number, which fails on
// an empty string, so a closed list and a list without a company are handled alike.
QString DataListKey()
{
    frmDataList* list = DataList();
    return list ? list->txtCompID->Text() : QString();
}

} // namespace

frm1094B* Show1094BScreen()
{
    frm1094B* f = ui::Forms::Get<frm1094B>();
    f->Show();
    return f;
}

// ---- Layout -------------------------------------------------------------------------------------

ui::Label* frm1094B::AddText(const QString& text, int left, int top, int width, int height, double size)
{
    // The counter outlives the screen. One screen makes 24 of these labels, so the first has
    // lblText1 to lblText24 and a second one built in the same run starts at lblText25. Reach a
    // label through its pointer, not through a fixed name.
    static int n = 0;
    auto* label = new ui::Label(this, QStringLiteral("lblText%1").arg(++n), text);
    label->Move(left, top, width, height);
    label->SetFontName(QStringLiteral("Arial"));
    label->SetFontSize(size);
    label->SetWordWrap(true);
    label->SetUseMnemonic(false);
    return label;
}

// A line of the paper form: its number in bold, the caption beside it, the box below.
ui::TextBox* frm1094B::AddLine(const QString& number, const QString& caption, const QString& name, int left, int top, int width,
                               int maxLength)
{
    AddText(number, left, top, 300, 225)->SetFontBold(true);
    AddText(caption, left + 300, top, width - 300, 225);
    auto* box = new ui::TextBox(this, name);
    box->Move(left, top + 240, width, 315);
    box->SetFontName(QStringLiteral("Arial"));
    box->SetFontSize(9);
    box->SetMaxLength(maxLength);
    box->SetBackColor(Qt::white);
    return box;
}

// The control pointers have no initial value in the class, so they are usable once this
// constructor has set them. The event handlers are connected after the controls they touch exist.
frm1094B::frm1094B() : ui::Form(QStringLiteral("frm1094B")), Screen1094B(this)
{
    SetCaption(QStringLiteral("Tax Form 1094-B"));
    SetClientSize(11400, 6420);
    SetBorderStyle(ui::vbFixedSingle);
    SetBackColor(Grey224());

    // Heading: form number and department left, title in the middle, OMB number and year right.
    lblFormName = new ui::Label(this, QStringLiteral("lblFormName"), QStringLiteral("1094-B "));
    lblFormName->Move(120, 150, 2400, 420);
    lblFormName->SetFontName(QStringLiteral("Arial"));
    lblFormName->SetFontSize(16);
    lblFormName->SetFontBold(true);
    AddText(QStringLiteral("Form"), 120, 30, 600, 200, 7);
    lblDepartment = AddText(QStringLiteral("Department of the Treasury\nInternal Revenue Service"), 120, 570, 2400, 420, 7);
    lblFormTitle = AddText(QStringLiteral("Transmittal of Health Coverage Information Returns"), 2520, 120, 6240, 600, 11);
    lblFormTitle->SetFontBold(true);
    lblFormTitle->SetAlignment(ui::vbCenter);
    lblOmb = AddText(QStringLiteral("OMB No. 1545-2252"), 8880, 60, 2400, 225, 7.5);
    lblOmb->SetAlignment(ui::vbCenter);
    lblFormYear = new ui::Label(this, QStringLiteral("lblFormYear"));
    lblFormYear->Move(8880, 300, 2400, 480);
    lblFormYear->SetFontName(QStringLiteral("Arial"));
    lblFormYear->SetFontSize(18);
    lblFormYear->SetFontBold(true);
    lblFormYear->SetAlignment(ui::vbCenter);

    // Lines 1 to 9, two columns as on the paper form.
    const int L = 120, R = 7200, full = 11160, leftWide = 6960, rightWide = 4080;
    // The columns share their edges: the left one ends at 120 + 6960 = 7080, 120 short of the
    // right one at 7200, and the right one ends at 7200 + 4080 = 11280, as does a full-width line
    // (120 + 11160). That leaves a margin of 120 in the client width of 11400.
    txtFilerName = AddLine("1", "Filer's name", "txtFilerName", L, 1020, leftWide, 41);
    txtFilerEIN = AddLine("2", "Employer identification number (EIN)", "txtFilerEIN", R, 1020, rightWide, 11);
    txtFilerContact = AddLine("3", "Name of person to contact", "txtFilerContact", L, 1740, leftWide, 41);
    txtFilerPhone = AddLine("4", "Contact telephone number", "txtFilerPhone", R, 1740, rightWide, 23);
    txtFilerAddress = AddLine("5", "Street address (including room or suite no.)", "txtFilerAddress", L, 2460, full, 41);
    txtFilerCity = AddLine("6", "City or town", "txtFilerCity", L, 3180, 3600, 19);
    // City ends at 3720 and state runs from 3840 to 7080, so the pair fills the left column
    // exactly.
    txtFilerState = AddLine("7", "State or province", "txtFilerState", L + 3720, 3180, 3240, 22);
    txtFilerPostal = AddLine("8", "Country and ZIP or foreign postal code", "txtFilerPostal", R, 3180, rightWide, 23);
    AddText(QStringLiteral("9"), L, 3960, 300, 225)->SetFontBold(true);
    AddText(QStringLiteral("Total number of Forms 1095-B submitted with this transmittal"), L + 300, 3960, 6600, 225, 8);
    txt1095Btotal = new ui::TextBox(this, QStringLiteral("txt1095Btotal"));
    txt1095Btotal->Move(R, 3900, 2040, 315);
    txt1095Btotal->SetFontName(QStringLiteral("Arial"));
    txt1095Btotal->SetFontSize(9);
    txt1095Btotal->SetMaxLength(15);
    txt1095Btotal->SetBackColor(Qt::white);
    txt1095Btotal->SetTabStop(false);
    // These boxes show derived values. Contact, telephone and title stay open for typing, and they
    // are the same three columns that Update1094B writes.
    for (ui::TextBox* box : {txtFilerName, txtFilerEIN, txtFilerAddress, txtFilerCity, txtFilerState, txtFilerPostal, txt1095Btotal})
        box->SetLocked(true);
    for (ui::TextBox* box : {txtFilerEIN, txtFilerPhone, txt1095Btotal})
        box->SetAlignment(ui::vbCenter);

    // The signature block.
    lblPerjury = AddText(QStringLiteral("Under penalties of perjury, I declare that I have examined this return and accompanying "
                                        "documents, and, to the best of my knowledge and belief, they are true, correct and "
                                        "complete."),
                         L, 4440, full, 390, 7.5);
    AddText(QStringLiteral("Title: "), R - 840, 4980, 780, 255, 9)->SetAlignment(ui::vbRightJustify);
    txtTitle = new ui::TextBox(this, QStringLiteral("txtTitle"));
    txtTitle->Move(R, 4950, rightWide, 315);
    txtTitle->SetFontName(QStringLiteral("Arial"));
    txtTitle->SetFontSize(9);
    txtTitle->SetMaxLength(38);
    txtTitle->SetBackColor(Qt::white);

    // Hidden boxes.
    txtFilerName2 = new ui::TextBox(this, QStringLiteral("txtFilerName2"));
    txtFilerAddress2 = new ui::TextBox(this, QStringLiteral("txtFilerAddress2"));
    txtCompanyID = new ui::TextBox(this, QStringLiteral("txtCompanyID"));
    txtTax = new ui::TextBox(this, QStringLiteral("txtTax"));
    for (ui::TextBox* box : {txtFilerName2, txtFilerAddress2, txtCompanyID, txtTax}) {
        box->SetVisible(false);
        box->SetTabStop(false);
    }

    // Bottom strip: instructions link, save notice, Print and Save.
    lblInstruction = new ui::Label(this, QStringLiteral("lblInstruction"), QStringLiteral("Official 1094-B  IRS Instructions"));
    lblInstruction->Move(L, 5880, 3600, 255);
    QFont link(QStringLiteral("Arial"));
    link.setPointSizeF(9);
    link.setBold(true);
    link.setUnderline(true);
    lblInstruction->SetFont(link);
    lblInstruction->SetForeColor(QColor(0, 0, 255));
    if (QWidget* w = lblInstruction->Widget())
        w->setCursor(Qt::PointingHandCursor);
    // Has no caption until the first save; Update1094B fills and shows it, and Timer1_Timer hides
    // it again.
    lblRecordUpdated = new ui::Label(this, QStringLiteral("lblRecordUpdated"));
    lblRecordUpdated->Move(3840, 5820, 3720, 330);
    lblRecordUpdated->SetAlignment(ui::vbCenter);
    lblRecordUpdated->SetFontName(QStringLiteral("Arial"));
    lblRecordUpdated->SetFontSize(9.75);
    lblRecordUpdated->SetFontBold(true);
    lblRecordUpdated->SetBackColor(Grey224());
    cmdCompPrint = new ui::CommandButton(this, QStringLiteral("cmdCompPrint"), QStringLiteral("P&rint"));
    cmdCompPrint->Move(8160, 5790, 1440, 420);
    cmdSave = new ui::CommandButton(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"));
    cmdSave->Move(9840, 5790, 1440, 420);
    Timer1 = new ui::Timer(this, QStringLiteral("Timer1"));
    Timer1->SetInterval(300);
    // Stays off until a save starts it through StartNoticeTimer.
    Timer1->SetEnabled(false);

    OnLoad = [this] { Form_Load(); };
    OnActivate = [this] { Form_Activate(); };
    OnDeactivate = [this] { Form_Deactivate(); };
    OnQueryUnload = [this](int& cancel, int mode) { Form_QueryUnload(cancel, mode); };
    OnUnload = [this](int& cancel) { Form_Unload(cancel); };
    cmdSave->OnClick = [this] { cmdSave_Click(); };
    cmdCompPrint->OnClick = [this] { cmdCompPrint_Click(); };
    lblInstruction->OnClick = [this] { lblInstruction_Click(); };
    Timer1->OnTimer = [this] { Timer1_Timer(); };
    {
        // Update1094B's ReadAll depends on this entry to stop a save whose telephone cannot be
        // read.
        app::ValueBox phone;
        phone.box = txtFilerPhone;
        phone.kind = ValueKind::Phone;
        phone.message = QStringLiteral("Please enter a valid contact phone for this filer.");
        phone.title = kTitle;
        phone.icon = ui::vbInformation;
        phone.withReason = true;
        valueBoxes_.Add(std::move(phone));
    }
    // The contact and the title as the user saw them, when left and at the save.
    for (ui::TextBox* box : {txtFilerContact, txtTitle})
        valueBoxes_.AddText(box);
    txtFilerPhone->OnKeyPress = [this](int& k) { app::TypePhoneKey(txtFilerPhone, k); };
    // The contact and telephone are the user's once saved: typing there is an edit as the title is.
    for (ui::TextBox* box : {txtTitle, txtFilerContact, txtFilerPhone})
        box->OnChange = [this] { txtTitle_Change(); };
    txtTitle->OnGotFocus = [this] { txtTitle_GotFocus(); };
}

frm1094B::~frm1094B() = default;

// ---- Events -------------------------------------------------------------------------------------

void frm1094B::Form_Load()
{
    txtTax->SetText(QString());
    lblFormYear->SetCaption(QStringLiteral("2015"));
    frmDataList* list = DataList();
    // Placed just right of the data list with a gap of 5, or at the left edge when there is no
    // list.
    Move(list ? list->Width() + 5 : 0, 0);
    app::SetStatus(QStringLiteral("Form 1094-B"));
    // Fills the name and, below, the key where they are still empty, so a value set before the
    // load is kept.
    if (list && strCompany.isEmpty() && !list->txtCompany->Text().isEmpty())
        strCompany = list->txtCompany->Text();
    if (list && txtCompanyID->Text().isEmpty() && !list->txtCompID->Text().isEmpty())
        txtCompanyID->SetText(list->txtCompID->Text());
    // Without a company there is nothing to print or save; AfterLoad1094B enables both buttons
    // once a stored record has been loaded.
    if (txtCompanyID->Text().isEmpty()) {
        cmdCompPrint->SetEnabled(false);
        cmdSave->SetEnabled(false);
    }
    Timer1->SetEnabled(false);
    noticeTicks_ = 0;
    bChange = 0;
}

void frm1094B::Form_Activate()
{
    if (frmDataList* list = DataList()) {
        list->cmdDelete->SetEnabled(false);
        list->cmdNew->SetEnabled(false);
    }
}

void frm1094B::Form_Deactivate()
{
    if (frmDataList* list = DataList())
        list->lblForm->SetCaption(QStringLiteral("1094B"));
}

// Returns true when the caller must stop and leave the screen open. Without a filer name no record
// is loaded, so a pending edit mark is dropped instead of asked about.
bool frm1094B::CheckUnsaved1094B()
{
    if (txtFilerName->Text().isEmpty())
        bChange = 0;
    if (bChange == -1)
        return app::AskUnsavedData(kTitle);
    return false;
}

// Asks when the user closes the window by its own control menu. A close from code passes without a
// question here, which is why cmdCompPrint_Click asks before it unloads anything.
void frm1094B::Form_QueryUnload(int& cancel, int unloadMode)
{
    cancel = 0;
    if (unloadMode == ui::vbFormControlMenu && CheckUnsaved1094B())
        cancel = -1;
}

void frm1094B::Form_Unload(int& /*cancel*/)
{
    // The binder's field rows point at this screen's boxes, so it is released while they still
    // exist.
    ReleaseBinding1094B();
    if (frmDataList* list = DataList()) {
        list->txtCompany->SetText(gEmptyText);
        list->Unload();
    }
}

// Presses the data list's Save button instead of calling Update1094B directly; without a data list
// the click does nothing.
void frm1094B::cmdSave_Click()
{
    if (frmDataList* list = DataList())
        list->cmdSave->SetValue(true);
}

void frm1094B::cmdCompPrint_Click()
{
    // Must come first: once the data list is unloaded this screen is gone, and the user could no
    // longer keep the edits.
    if (CheckUnsaved1094B())
        return;
    ui::Forms::UnloadNamed(QStringLiteral("frmTaxPrint"));
    // Closing the data list closes this screen with it: nothing of this screen is used below.
    if (frmDataList* list = DataList())
        list->Unload();
    ShowTutorialIfEnabled();
    ui::DoEvents();
    SetTutorialTab(4);
    gPrintScreenOpen = -1;
    RunEntry(entryScreens().showTaxPrint);
}

// The relative path is appended without a separator, so AppPath has to end in one.
void frm1094B::lblInstruction_Click()
{
    // A missing document or reader is the desktop's to report.
    os::shell().Open(AppPath() + QStringLiteral("Instructions/i109495b.pdf"));
}

void frm1094B::StartNoticeTimer()
{
    // Counting from zero again gives a second save, made while the notice is still showing, two
    // further ticks.
    noticeTicks_ = 0;
    Timer1->SetEnabled(true);
}

void frm1094B::Timer1_Timer()
{
    // The notice's own count: no other screen's timer can hold it up.
    ++noticeTicks_;
    // The first tick raises the count to 1, flips the shared blink phase between -1 and 0 and
    // leaves the notice up. The second raises it to 2, hides the notice and stops the timer, so
    // with an interval of 300 it stays for about two intervals.
    if (noticeTicks_ < 2) {
        gBlinkPhase = gBlinkPhase == -1 ? 0 : -1;
        lblRecordUpdated->SetForeColor(WindowTextColor());
        return;
    }
    lblRecordUpdated->SetForeColor(WindowTextColor());
    lblRecordUpdated->SetVisible(false);
    Timer1->SetEnabled(false);
    noticeTicks_ = 0;
}

// Serves the contact and telephone boxes as well as the title. A change counts as an edit when a
// filer name is present, that is, when a record is on the screen.
void frm1094B::txtTitle_Change()
{
    if (!txtFilerName->Text().isEmpty())
        bChange = -1;
}

// Selects the whole title, so typing replaces it.
void frm1094B::txtTitle_GotFocus()
{
    txtTitle->SetSelStart(0);
    txtTitle->SetSelLength(int(txtTitle->Text().size()));
}

// ---- Loading ------------------------------------------------------------------------------------

void frm1094B::Clear1094B()
{
    // The filer name is emptied first, so a change event from the contact, telephone or title box
    // finds no record and sets no edit mark. The reset below drops a mark left from before.
    for (ui::TextBox* box : {txtFilerName, txtFilerEIN, txtFilerContact, txtFilerPhone, txtFilerAddress, txtFilerCity,
                             txtFilerState, txtFilerPostal, txt1095Btotal, txtTitle, txtCompanyID, txtTax})
        box->SetText(gEmptyText);
    bChange = 0;
}

// A name set here before Form_Load runs is kept, because the load takes the data list's name when
// this one is empty.
void frm1094B::SetName1094B(const QString& strNameIn) { strCompany = strNameIn; }

// Each call builds a new binder in place of the former one. The same rows feed both the field list
// and the SELECT, so a new bound column needs one more add line and a column of that name in
// Temp1094B.
void frm1094B::SetLineObj1094B()
{
    std::vector<FieldRow> rows;
    auto add = [&rows](const QString& column, ui::TextBox* box) { rows.push_back({column, box, ftText, false, dtTextBox}); };
    add("FEDERALID", txtFilerEIN);
    add("P_NAME", txtFilerName);
    add("P_NAME2", txtFilerName2);
    add("P_ADDRLN1", txtFilerAddress);
    add("P_ADDRLN2", txtFilerAddress2);
    add("P_CITY", txtFilerCity);
    add("P_STATE", txtFilerState);
    add("P_POSTALCODE", txtFilerPostal);
    add("P_CONTACT", txtFilerContact);
    add("P_PHONE", txtFilerPhone);
    add("totCount", txt1095Btotal);
    add("TITLE", txtTitle);
    binder_ = std::make_unique<CForm>();
    binder_->AddFields(rows);
    binder_->SetSelect(CForm::SelectTemplate(rows, QStringLiteral("Temp1094B")));
    LoadRecord1094B();
}

void frm1094B::LoadRecord1094B()
{
    // No company chosen: nothing to load.
    bool ok = false;
    // The key goes through a number before it enters the WHERE text: " 12 " gives COMPFEDID = 12,
    // while an empty or non-numeric key ends the load with the boxes untouched.
    const long long id = DataListKey().trimmed().toLongLong(&ok);
    if (!ok || !binder_)
        return;
    binder_->SetSelectWhere(QStringLiteral("COMPFEDID = ") + QString::number(id));
    // Line 5 holds both of the filer's street lines, as the print joins them; the hidden box keeps
    // the second line as stored. The screen saves neither, so the stored row keeps its two lines.
    if (binder_->ExecuteSelect() && binder_->LoadToForm())
        txtFilerAddress->SetText(app::JoinStreetLines(txtFilerAddress->Text(), txtFilerAddress2->Text()));
    ui::DoEvents();

    // What the user gave for this transmittal is kept in its stored row.
    try {
        auto rs = gDatabase().GetDBHandle()->OpenRecordset(
            QStringLiteral("SELECT TITLE, P_CONTACT, P_PHONE FROM [1094B] WHERE COMPFEDID = ?"), {id}, db::dbOpenSnapshot);
        // Without a stored row the boxes keep what the work row gave, and the method ends before
        // AfterLoad1094B, so Print and Save are not enabled here.
        if (rs->Eof()) {
            rs->Close();
            return;
        }
        // A NULL title reads as an empty string and clears the box.
        txtTitle->SetText(rs->Fields(0).toString());
        // NULL means nothing was stored, so the contact from the work row stays; an empty but
        // stored contact does replace it. The telephone below follows the same rule.
        if (!rs->Fields(1).isNull())
            txtFilerContact->SetText(rs->Fields(1).toString());
        if (!rs->Fields(2).isNull())
            txtFilerPhone->SetText(rs->Fields(2).toString());
        rs->Close();
    } catch (const db::Error& e) {
        ui::MsgBox(QStringLiteral("The stored 1094-B of this company could not be read.\r\n\r\n") + e.text(), ui::vbCritical, kTitle);
        return;
    }
    // Runs after both reads, so it converts the texts of the work row and of the stored row alike.
    AfterLoad1094B();
    // Comes last because filling and converting the boxes can run txtTitle_Change, and a freshly
    // loaded record must not count as edited.
    bChange = 0;
}

void frm1094B::AfterLoad1094B()
{
    // Reverses the ApostropheToQuote conversion that Update1094B applies to contact and title
    // before storing them. A further text column saved that way needs its box in this list.
    for (ui::TextBox* box : {txtFilerName, txtFilerName2, txtFilerContact, txtFilerAddress, txtFilerAddress2, txtFilerPostal, txtTitle})
        box->SetText(QuoteToApostrophe(box->Text()));
    cmdCompPrint->SetEnabled(true);
    cmdSave->SetEnabled(true);
}

// Afterwards LoadRecord1094B returns early until SetLineObj1094B makes a new binder.
void frm1094B::ReleaseBinding1094B() { binder_.reset(); }

// ---- Saving -------------------------------------------------------------------------------------

void frm1094B::Update1094B()
{
    // An empty filer name means no record is loaded, so the save ends without a message.
    if (txtFilerName->Text().isEmpty())
        return;
    // A contact of blanks or a line break alone is none.
    valueBoxes_.EnterTexts();
    struct Required {
        ui::TextBox* box;
        const char* message;
    };
    // Checked in this order, stopping at the first empty box, so the user gets one message at a
    // time. EnterTexts has to run before it, or a contact or title of blanks would pass as filled.
    for (const Required& r : {Required{txtFilerContact, "Please enter a contact name for this filer."},
                              Required{txtFilerPhone, "Please enter a contact phone for this filer."},
                              Required{txtTitle, "Please enter title for this filer."}}) {
        if (r.box->Text().isEmpty()) {
            app::Refuse(QString::fromLatin1(r.message), ui::vbInformation, kTitle, r.box);
            return;
        }
    }
    // A telephone number by the rule of every telephone the program stores: ten digits, laid out
    // "(ddd) ddd-dddd" when saved, read whether or not the box was left.
    if (!valueBoxes_.ReadAll())
        return;
    // Takes the stored layout from the value reader, not the text as typed: 5551234567 is stored
    // as (555) 123-4567.
    const QString phone = ReadValue(ValueKind::Phone, txtFilerPhone->Text()).stored;
    bool keyOk = false;
    // The row to update is the company chosen on the data list at this moment, not the key in the
    // hidden txtCompanyID.
    const long long id = DataListKey().trimmed().toLongLong(&keyOk);
    if (!keyOk) {
        ui::MsgBox(QStringLiteral("Please select a company."), ui::vbExclamation, kTitle);
        return;
    }

    QString error;
    {
        // The transaction lives in its own block, so it is committed or rolled back before a
        // message box waits for the user.
        db::Transaction work(gDatabase().GetDBHandle());
        // The values are bound by position and must keep the order of the question marks, with the
        // key last.
        bool done = gDatabase().Run(QStringLiteral("UPDATE [1094B] SET TITLE = ?, P_CONTACT = ?, P_PHONE = ? WHERE COMPFEDID = ?"),
                                    {ApostropheToQuote(txtTitle->Text()), ApostropheToQuote(txtFilerContact->Text()),
                                     phone, id},
                                    QStringLiteral("Update 1094B"), &error);
        // An UPDATE that matches no row succeeds without storing anything, so the count is checked
        // and zero is turned into a failure. It has to be read before another statement runs on
        // the same handle.
        if (done && gDatabase().GetDBHandle()->RowsAffected() == 0) {
            done = false;
            error = QStringLiteral("The company's 1094-B is no longer stored; it is made again when its Forms 1095-B are saved.");
        }
        // A failed commit is treated like a failed statement: its text goes into error and the
        // work is rolled back.
        if (done && !work.Commit()) {
            done = false;
            error = work.Error();
        }
        if (!done)
            work.Rollback();
    }
    // done ends with the block above, so the error text alone tells failure from success here. A
    // new failing branch must fill it, or the user is told that the form was saved.
    if (!error.isEmpty()) {
        ui::MsgBox(QStringLiteral("The 1094-B could not be saved; nothing of it was stored.\r\n\r\n") + error, ui::vbCritical, kTitle);
        return;
    }
    ui::DoEvents();
    lblRecordUpdated->SetVisible(true);
    lblRecordUpdated->SetCaption(kNoticeText);
    StartNoticeTimer();
    // Reached after a successful commit; a refused or failed save returns earlier and leaves the
    // edits marked as unsaved.
    bChange = 0;
    ui::MsgBox(QStringLiteral("Tax form has been saved."), ui::vbInformation, kTitle);
}

// ---- The recipient list -------------------------------------------------------------------------

void frm1094B::SearchEmployee1094B() { FillTransmittalRecipients(QStringLiteral("1095B"), nullptr, kTitle, lngMaxWidth); }
