/*
 * Drives the window in which a company is chosen and then an employee or a stored form, and hands
 * the pick to the tax-form screen open beside it. A company choice fills two lists, people to file
 * for above and forms on file below; a click on an entry puts its keys into hidden labels, from
 * which the open screen loads. The caption of the Delete button is the window's state: &Delete
 * normally, &Cancel while a new form is typed, and New, Save and Delete branch on it. The form
 * code in lblForm decides which screen and table a handler works on.
 */
#include "employees/frmDataList.h"
#include "app/Lists.h"
#include "app/UnsavedEntries.h"
#include "app/WentOut.h"
#include "data/DBObj.h"
#include "data/Services.h"
#include "data/SqlHelp.h"
#include "data/ValueRules.h"
#include "companies/frmCompany.h"
#include "employees/EmployeeTables.h"
#include "employees/OpenScreen.h"
#include "employees/modDataList.h"
#include "platform/db/Error.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Events.h"
#include "platform/ui/Forms.h"
#include "app/MainWindowParts.h"
#include "app/RequiredFields.h"
#include "app/RunState.h"
#include "app/Screens.h"
#include <QApplication>
#include <QPalette>

namespace {

// Stands in txtCompany while no company is chosen. NoCompany and Form_Activate compare with the
// exact text, so it is a state as much as a prompt.
const QString kSelectCompany = QStringLiteral("Select Company");
// cmdSearch_Click compares it with the trimmed text of the search box, so the prompt that the
// constructor sets with a trailing blank counts as no search too.
const QString kSearchPrompt = QStringLiteral("Search for Employee");
// These two captions carry the state of the window. cmdNew_Click sets &Cancel, and the save or the
// cancel of the new form sets &Delete again; cmdSave_Click and cmdDelete_Click choose their branch
// by comparing the caption with these texts, so a caption written by hand elsewhere would break
// them.
const QString kDeleteCaption = QStringLiteral("&Delete");
const QString kCancelCaption = QStringLiteral("&Cancel");

bool Is1095(const QString& code) { return code == QLatin1String("1095B") || code == QLatin1String("1095C"); }
bool Is1094(const QString& code) { return code == QLatin1String("1094B") || code == QLatin1String("1094C"); }

// The title of the data list's messages for a form code.
QString TitleOf(const QString& code)
{
    // Five characters make a title: "1095C" becomes "1095-C". Another length, such as the empty
    // label while no form is open, gives an empty title.
    if (code.size() == 5)
        return code.left(4) + QLatin1Char('-') + code.right(1);
    return QString();
}

// The light grey of the screens' backgrounds and the system's window-text colour.
QColor ScreenGrey() { return QColor(0xE0, 0xE0, 0xE0); }
QColor WindowTextColor() { return QApplication::palette().color(QPalette::WindowText); }

bool NoCompany(const QString& text) { return text.isEmpty() || text == kSelectCompany; }

// The SSN of a list entry: the text before the first colon, its last 12 characters, trimmed.
QString SsnOfEntry(const QString& trimmedEntry)
{
    // For the part "Ann Lee 123-45-6789" the last 12 characters are a blank and the SSN, and the
    // second trim drops the blank. "APPLIED FOR" has 11 characters, as an SSN with dashes has, and
    // comes out whole in the same way.
    return trimmedEntry.section(QLatin1Char(':'), 0, 0).trimmed().right(12).trimmed();
}

// A master-list payee's entry carries 0 where an employee's carries its PersID: the number
// before the last one.
bool IsPayeeEntry(const QString& trimmedEntry)
{
    // What follows the first colon is split at white space: " 0 17" gives 0 and 17, a payee, while
    // " 17 17" is an employee. An entry with fewer than two parts after the colon, or with no
    // colon, is not taken for a payee.
    const QStringList numbers = trimmedEntry.section(QLatin1Char(':'), 1).split(QRegularExpression(QStringLiteral("\\s+")),
                                                                              Qt::SkipEmptyParts);
    return numbers.size() >= 2 && numbers.at(numbers.size() - 2) == QLatin1String("0");
}

void SetMainPointer(int pointer) { app::SetMainPointer(pointer); }

void SetFocusIfPossible(ui::TextBox* box)
{
    // The box pointers of the screen interfaces start as null and are filled by the screen itself,
    // so one that was not created is passed over.
    if (box)
        box->TrySetFocus();
}

} // namespace

frmDataList* frmDataListForm() { return ui::Forms::Get<frmDataList>(); }

// Creates the controls, wires their events and subscribes to company saves. No data is read here;
// the lists and the starting state wait for Form_Load.
frmDataList::frmDataList() : ui::Form(QStringLiteral("frmDataList"))
{
    SetCaption(QStringLiteral("company and Employee Selection"));
    SetBorderStyle(ui::vbFixedSingle);

    lblCompanyCaption = new ui::Label(this, QStringLiteral("lblCompanyCaption"), QStringLiteral("Company:"));
    lblCompanyCaption->Move(60, 60, 1500, 240);
    cboCompany = new ui::PickBox(this, QStringLiteral("cboCompany"));
    cboCompany->Move(60, 300, 3960, 315);
    // Lies over the combo at the same place but 330 units narrower (3630 against 3960), which
    // leaves the combo's right end uncovered. It is locked and out of the tab order because it
    // shows the company and takes no input.
    txtCompany = new ui::TextBox(this, QStringLiteral("txtCompany"));
    txtCompany->Move(60, 300, 3630, 315);
    txtCompany->SetLocked(true);
    txtCompany->SetTabStop(false);

    lblSortCaption = new ui::Label(this, QStringLiteral("lblSortCaption"), QStringLiteral("Sort Employees:  "));
    lblSortCaption->Move(60, 735, 1440, 240);
    cboSort = new ui::ComboBox(this, QStringLiteral("cboSort"));
    cboSort->Move(1500, 690, 2520, 315);

    lblEmployeeCaption = new ui::Label(this, QStringLiteral("lblEmployeeCaption"), QStringLiteral("Employees available to file "));
    lblEmployeeCaption->Move(60, 1095, 3960, 240);
    lstEmployee = new ui::ListBox(this, QStringLiteral("lstEmployee"));
    lstEmployee->Move(60, 1350, 3960, 2700);
    pnlCount1 = new ui::Panel(this, QStringLiteral("pnlCount1"));
    pnlCount1->Move(1920, 4080, 2100, 285);
    lstEmployee->SetToolTipText(QStringLiteral("Employees without Forms filed"));

    lblFinishedCaption = new ui::Label(this, QStringLiteral("lblFinishedCaption"), QStringLiteral("Employees filed "));
    lblFinishedCaption->Move(60, 4440, 3960, 240);
    lstFinishedW2 = new ui::ListBox(this, QStringLiteral("lstFinishedW2"));
    lstFinishedW2->Move(60, 4695, 3960, 2400);
    pnlCount2 = new ui::Panel(this, QStringLiteral("pnlCount2"));
    pnlCount2->Move(1920, 7125, 2100, 285);
    lstFinishedW2->SetToolTipText(QStringLiteral("Employees with Forms filed"));

    txtSearch = new ui::TextBox(this, QStringLiteral("txtSearch"));
    txtSearch->Move(60, 7515, 2640, 315);
    txtSearch->SetText(QStringLiteral("Search for Employee "));
    cmdSearch = new ui::CommandButton(this, QStringLiteral("cmdSearch"), QStringLiteral("Search"));
    cmdSearch->Move(2790, 7485, 1230, 375);
    optTop = new ui::OptionButton(this, QStringLiteral("optTop"), QStringLiteral("Top Window"));
    optTop->Move(60, 7935, 1800, 270);
    optBottom = new ui::OptionButton(this, QStringLiteral("optBottom"), QStringLiteral("Bottom Window"));
    optBottom->Move(1980, 7935, 2040, 270);
    // The option names the list that cmdSearch_Click looks through. A click on an entry of either
    // list moves the option to that list.
    optTop->SetValue(true);

    cmdNew = new ui::CommandButton(this, QStringLiteral("cmdNew"), QStringLiteral("&New"));
    cmdNew->Move(60, 8340, 1260, 420);
    cmdSave = new ui::CommandButton(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"));
    cmdSave->Move(1410, 8340, 1260, 420);
    cmdDelete = new ui::CommandButton(this, QStringLiteral("cmdDelete"), kDeleteCaption);
    cmdDelete->Move(2760, 8340, 1260, 420);

    // State holders: out of sight.
    auto hiddenLabel = [this](const char* name) {
        auto* l = new ui::Label(this, QString::fromLatin1(name));
        l->SetVisible(false);
        return l;
    };
    // These hold the pick between events and for the form screens: lblPersID and lblclientID, with
    // txtCompID, are the key a form is loaded by. lblWorkingIndex and lblFinishedIndex remember
    // the row loaded from the upper and the lower list. A pick in one list empties the index of
    // the other, and -1 in lblFinishedIndex says that no row counts as shown, so that the next
    // click loads its form.
    lblForm = hiddenLabel("lblForm");
    lblSSN = hiddenLabel("lblSSN");
    lblPersID = hiddenLabel("lblPersID");
    lblclientID = hiddenLabel("lblclientID");
    lblWorkingIndex = hiddenLabel("lblWorkingIndex");
    lblFinishedIndex = hiddenLabel("lblFinishedIndex");
    lblFormLink = hiddenLabel("lblFormLink");
    txtCompID = new ui::TextBox(this, QStringLiteral("txtCompID"));
    txtCompID->SetVisible(false);
    txtCompanyName = new ui::TextBox(this, QStringLiteral("txtCompanyName"));
    txtCompanyName->SetVisible(false);
    // Full copies of the two shown lists. cmdSearch_Click marks its matches in them, hence the
    // multiple selection, and RestoreEmployeeList and RestoreFinishedList refill a narrowed list
    // from them without a query.
    lstTopSearch = new ui::ListBox(this, QStringLiteral("lstTopSearch"), ui::vbMultiSelectSimple);
    lstTopSearch->SetVisible(false);
    lstBottomSearch = new ui::ListBox(this, QStringLiteral("lstBottomSearch"), ui::vbMultiSelectSimple);
    lstBottomSearch->SetVisible(false);

    OnLoad = [this] { Form_Load(); };
    OnActivate = [this] { Form_Activate(); };
    OnDeactivate = [this] { Form_Deactivate(); };
    // Closing the list closes the form screen beside it: a screen with unsaved entries asks first.
    // (Closed from code, the caller has asked already.)
    OnQueryUnload = [](int& cancel, int unloadMode) {
        if (unloadMode == ui::vbFormControlMenu && !app::MayCloseWorkingScreens())
            cancel = 1;
    };
    OnUnload = [this](int& cancel) { Form_Unload(cancel); };
    // The box laid over the combo shows the company while the cursor is elsewhere; with the cursor
    // in it, the combo shows its own text and the cursor's mark.
    cboCompany->OnClick = [this] {
        cboCompany_Click();
        if (cboCompany->HasFocus())
            txtCompany->SetVisible(false);
    };
    cboCompany->OnGotFocus = [this] { txtCompany->SetVisible(false); };
    cboCompany->OnKeyPress = [this](int&) { txtCompany->SetVisible(false); };
    cboCompany->OnLostFocus = [this] { cboCompany_LostFocus(); };
    cboSort->OnClick = [this] { cboSort_Click(); };
    cmdSearch->OnClick = [this] { cmdSearch_Click(); };
    cmdNew->OnClick = [this] { cmdNew_Click(); };
    cmdSave->OnClick = [this] { saving_.Run([this] { cmdSave_Click(); }); };
    cmdDelete->OnClick = [this] { cmdDelete_Click(); };
    lstEmployee->OnClick = [this] { lstEmployee_Click(); };
    lstEmployee->OnKeyDown = [this](int& key, int) {
        // Notes that the selection is about to move by a cursor key. lstEmployee_Click then leaves
        // the cursor in the list, so that the user can go on with the arrows; after a mouse click
        // it moves the cursor to the first-name box.
        pickedByKey_ = key == ui::vbKeyUp || key == ui::vbKeyDown || key == ui::vbKeyPageUp || key == ui::vbKeyPageDown
                       || key == ui::vbKeyHome || key == ui::vbKeyEnd;
    };
    // A key that raises no click leaves the flag set. Cleared here, it cannot make the next mouse
    // click look like a key.
    lstEmployee->OnKeyUp = [this](int&, int) { pickedByKey_ = false; };
    lstFinishedW2->OnClick = [this] { lstFinishedW2_Click(); };
    txtSearch->OnGotFocus = [this] { txtSearch_GotFocus(); };
    txtSearch->OnKeyDown = [this](int& k, int s) { txtSearch_KeyDown(k, s); };
    txtSearch->OnKeyPress = [this](int& k) { txtSearch_KeyPress(k); };

    // After the company screen saved the filer of the open form: the lists are refilled, the
    // 1095 screen is cleared for the company to load again, and the search starts over.
    companySaved_ = app::Subscription(app::Change::CompanySavedFromForms, [this](const QString&) {
        const QString formCode = lblForm->Caption();
        FillEmployeeList();
        if (formCode == QLatin1String("1095B")) {
            if (Screen1095B* s = OpenScreen1095B()) {
                s->Clear1095Bform();
                s->PopulatePayerInPartIII();
            }
        } else if (formCode == QLatin1String("1095C")) {
            if (Screen1095C* s = OpenScreen1095C())
                s->Clear1095Cform();
        }
        txtSearch->SetText(QString());
        lblWorkingIndex->SetCaption(QStringLiteral("-1"));
        lblFinishedIndex->SetCaption(QStringLiteral("-1")); // the cleared screen shows no form: a click loads it
        cmdSearch->SetValue(true);
        // The refill has lost the selection. If the screen still shows a stored form, its entry is
        // selected again without a load.
        SelectShownForm();
    });
}

frmDataList::~frmDataList() = default;

// ---- Window lifecycle -------------------------------------------------------------------------

void frmDataList::Form_Load()
{
    Move(0, 0, 4200, 9500);
    // There is nothing to act on yet. Save comes on in cboCompany_Click once a company is chosen,
    // New in Form_Activate, and Delete with a pick in the lower list or with a new form.
    cmdSave->SetEnabled(false);
    cmdNew->SetEnabled(false);
    cmdDelete->SetEnabled(false);
    FillCompanyList();
    ui::DoEvents();

    cboSort->Clear();
    cboSort->AddItem(QStringLiteral("TIN"));
    cboSort->AddItem(QStringLiteral("First Name"));
    cboSort->AddItem(QStringLiteral("Last Name"));
    cboSort->SetText(QStringLiteral("Select Sort Option"));

    gTimerTicks = 0;
    EnableSearchControls(false);
    cboSort->SetEnabled(false);
    // Done before a company can be chosen, so that the pick list is not built with master-list
    // payees who are employees already.
    DeleteRecipientDupes();
    ui::DoEvents();

    txtCompany->SetText(kSelectCompany);
    txtCompany->SetVisible(true);
    lstEmployee->Clear();
    lstFinishedW2->Clear();
    pnlCount1->SetCaption(QString());
    pnlCount2->SetCaption(QString());

    ui::DoEvents();
    SetBackColor(ScreenGrey());
    for (ui::Control* c : Controls())
        if (auto* label = dynamic_cast<ui::Label*>(c))
            label->SetBackColor(ScreenGrey());

    // Yes is stored as -1 in these flags and no as 0. Later tests compare with -1 (gCompanyPicked
    // in cmdSearch_Click, bLoadPick in lstEmployee_Click), so a 1 would not count as yes.
    gOutsideMasterPayers = -1;
    gOutsideDataList = 0;
    gCompanyPicked = -1;
    bLoadPick = -1;
    ShowTutorialIfEnabled();
    ui::DoEvents();
}

// Sets the controls by the form that is open. New, Delete, sort and search act on a person's form,
// so a transmittal turns them off. The tests after that first choice narrow it again: no search
// without a company, and none of these controls while a new form is being typed.
void frmDataList::Form_Activate()
{
    const QString code = lblForm->Caption();
    if (!Is1094(code)) {
        cmdNew->SetEnabled(true);
        cboSort->SetEnabled(true);
        EnableSearchControls(true);
    } else {
        cmdDelete->SetEnabled(false);
        cmdNew->SetEnabled(false);
        EnableSearchControls(false);
        cboSort->SetEnabled(false);
    }
    if (txtCompany->Text() == kSelectCompany)
        EnableSearchControls(false);
    // Filled here only if still empty: a transmittal company noted by Form_Deactivate or
    // cboCompany_Click stays.
    if (gTransmittalCompany.isEmpty())
        gTransmittalCompany = txtCompany->Text();
    ui::DoEvents();
    // Has to come last, since the first branch has just enabled the same controls. While a new
    // form is typed they stay locked, or a click could load another person over it.
    if (cmdDelete->Caption() == kCancelCaption) {
        cmdNew->SetEnabled(false);
        cboSort->SetEnabled(false);
        EnableSearchControls(false);
    }
}

// Leaving the window publishes the pick in globals, in the main window's panel and in the print
// selection, so that other windows can go by it. The combo is emptied and refilled first, which is
// why the company is read from txtCompany: the refill does not touch that box.
void frmDataList::Form_Deactivate()
{
    FillCompanyList();
    ui::DoEvents();
    gTransmittalCompany = txtCompany->Text();
    sPayee = lblSSN->Caption();
    gSelectedCompany = txtCompany->Text();
    app::SetPayerPanel(txtCompany->Text());
    gSelectedForm = lblForm->Caption();
    // The link is the last valid form code: an empty label (no screen open) keeps the one before.
    const QString code = lblForm->Caption();
    if (Is1095(code) || Is1094(code))
        lblFormLink->SetCaption(code);
    ui::DoEvents();
    gSelectedFormLink = lblFormLink->Caption();
    // The entry may be unset, so it is tested before the call.
    if (entryScreens().setPrintSelection)
        entryScreens().setPrintSelection(sPayee, gSelectedCompany, gSelectedForm, gSelectedFormLink);
    ui::DoEvents();
    if (txtCompany->Text().isEmpty())
        txtCompany->SetText(kSelectCompany);
    ui::DoEvents();
}

// Closing publishes the last pick, then rebuilds the transmittal of the form being left, and only
// then unloads the other windows. The order matters: whether a transmittal is due is read from the
// boxes of the form screen, which must still be loaded.
void frmDataList::Form_Unload(int& /*cancel*/)
{
    sPayee = lblSSN->Caption();
    gSelectedCompany = txtCompany->Text();
    gSelectedForm = lblForm->Caption();
    lblFormLink->SetCaption(lblForm->Caption());
    gSelectedFormLink = lblFormLink->Caption();
    app::SetStatus(lblFormLink->Caption());
    app::SetPayerPanel(txtCompany->Text());
    ui::DoEvents();

    // The transmittal of the form being left; a database that can only be read has no form
    // changed since it was built.
    const QString code = gDatabase().IsReadOnly() ? QString() : lblForm->Caption();
    if (code == QLatin1String("1095B")) {
        // A transmittal is built only if the screen shows somebody: a last name on the 1095-B, an
        // SSN on the 1095-C. A 1095-B holder may have no SSN, so the SSN would be the wrong test
        // here.
        if (Screen1095B* s = OpenScreen1095B(); s && s->txt_LName && !s->txt_LName->Text().isEmpty())
            RunEntry(entryScreens().build1094B);
    } else if (code == QLatin1String("1095C")) {
        if (Screen1095C* s = OpenScreen1095C(); s && s->txt_SSN && !s->txt_SSN->Text().isEmpty())
            RunEntry(entryScreens().build1094C);
    }
    ui::DoEvents();

    // This window names itself among the exceptions because it is already on its way out.
    ui::Forms::UnloadAllExcept({QStringLiteral("frmMain"), QStringLiteral("frmBackground"), QStringLiteral("frmTutorial"),
                                QStringLiteral("frmQuickHelp"), Name()});
    gCompanyPicked = 0;
    gOutsideMasterPayers = -1;
    gOutsideDataList = -1;
}

// ---- Company choice -----------------------------------------------------------------------------

void frmDataList::cboCompany_Click()
{
    // Loads the company in the combo step by step: unsaved entries are asked for, typed text is
    // completed to an entry, the company's key is taken from it, a company without an EIN is
    // turned away, the lists are filled, and a transmittal screen is loaded for the company.
    // cmdSave_Click calls this as well, to load everything afresh after a new form.
    try {
        if (cboCompany->Text().isEmpty())
            return;
        // A company chosen clears the form screen beside the list (a transmittal screen loads the
        // company's transmittal over it): unsaved entries are asked for first, and kept with the
        // company they belong to.
        {
            const OpenScreen* shown = FindOpenScreen(lblForm->Caption());
            if (shown && app::KeepEntriesOf(shown->ScreenForm())) {
                // The user stays with the entries. txtCompany still names the company they belong
                // to, so the combo goes back to it and nothing else has changed yet.
                cboCompany->SetText(txtCompany->Text());
                return;
            }
        }
        txtCompany->SetVisible(false);
        gTimerTicks = 0;
        lblWorkingIndex->SetCaption(QString());
        lblSSN->SetCaption(QString());

        // Type-ahead: the first entry that begins with the text typed.
        const QString typed = cboCompany->Text();
        for (int i = 0; i < cboCompany->ListCount(); ++i) {
            // Letter case is ignored and the first entry in list order wins: "an" matches
            // "Anchor". An entry shorter than the text typed cannot match, since the comparison
            // then sees all of the entry against a longer text.
            if (QString::compare(cboCompany->List(i).left(typed.size()), typed, Qt::CaseInsensitive) == 0) {
                if (cboCompany->ListIndex() != i)
                    cboCompany->SetListIndex(i);
                if (app::MainWindowParts* main = app::MainWindow(); main && main->txtCompIndex)
                    main->txtCompIndex->SetText(QString::number(i));
                break;
            }
        }

        const QString code = lblForm->Caption();
        // In the normal state the window is emptied before the key is looked at, so that a text
        // naming no company does not leave the people of the company before on view.
        if (!Is1094(code) && cmdDelete->Caption() == kDeleteCaption) {
            txtCompany->SetText(kSelectCompany);
            txtCompany->SetVisible(true);
            lstEmployee->Clear();
            lstFinishedW2->Clear();
            pnlCount1->SetCaption(QString());
            pnlCount2->SetCaption(QString());
            cmdNew->SetEnabled(true);
        }
        if (Is1094(code)) {
            txtCompany->SetText(cboCompany->Text());
            txtCompany->SetVisible(true);
            cmdDelete->SetEnabled(false);
            cmdNew->SetEnabled(false);
        }

        // The key is read back out of the entry's text. A negative number means that the text
        // carries none, and the handler ends with an empty txtCompID.
        const long long id = CompanyIdOfEntry(cboCompany->Text());
        if (id < 0) {
            txtCompID->SetText(QString()); // no action may go on with the company chosen before
            return;
        }
        txtCompID->SetText(QString::number(id));
        txtCompany->SetText(cboCompany->Text());
        txtCompany->SetVisible(true);
        cmdSave->SetEnabled(true);
        gSelectedCompany = cboCompany->Text();
        lstEmployee->Clear();
        lstFinishedW2->Clear();
        pnlCount1->SetCaption(QString());
        pnlCount2->SetCaption(QString());

        // A company without an EIN goes no further. The lists are empty by now, the user is told
        // why, and the open screen is cleared so that it does not show a person of the company
        // before. The company itself stays chosen in txtCompID and txtCompany.
        if (!CheckFedID()) {
            const QString what = Is1094(code) ? QStringLiteral("an ACA form")
                                              : QStringLiteral("a ") + TitleOf(code) + QStringLiteral(" form");
            if (Is1094(code) || Is1095(code)) {
                // A company that keeps an SSN is told so; one with no TIN at all is asked for its EIN.
                bool hasSsn = false;
                // The SSN is read just to word the message. If that fails, hasSsn stays false and
                // the message asks for the EIN, so the error needs no handling of its own.
                try {
                    const QString ssn = gDatabase().GetDBHandle()->Scalar(QStringLiteral("SELECT E_SSN FROM COMPANY WHERE COMPANYID = ?"),
                                                                          {db::Value(id)}).toString();
                    hasSsn = !ReadValue(ValueKind::Ssn, ssn).none && !IsAppliedFor(ssn);
                } catch (const db::Error&) {
                }
                ui::MsgBox(hasSsn ? QStringLiteral("Invalid Company TIN entered; an SSN cannot be used as the Company TIN when filling ")
                                        + what + QLatin1Char('.')
                                  : QStringLiteral("This company has no EIN, and ") + what
                                        + QStringLiteral(" cannot be filled without one. Please enter the company's EIN on the "
                                                         "company screen (Edit Company)."),
                           ui::vbInformation, QStringLiteral("Reminder"));
            }
            if (code == QLatin1String("1094B")) {
                if (Screen1094B* s = OpenScreen1094B())
                    s->Clear1094B();
            } else if (code == QLatin1String("1094C")) {
                if (Screen1094C* s = OpenScreen1094C())
                    s->Clear1094C();
            } else if (code == QLatin1String("1095B")) {
                if (Screen1095B* s = OpenScreen1095B())
                    s->Clear1095Bform();
            } else if (code == QLatin1String("1095C")) {
                if (Screen1095C* s = OpenScreen1095C())
                    s->Clear1095Cform();
            }
            return;
        }

        ui::DoEvents();
        FillEmployeeList();
        ui::DoEvents();
        // The switch is a column of PERSON named after the form, [1095B] or [1095C]. The
        // transmittals have no such column, so the pass is skipped for them.
        if (Is1095(code))
            UpdateTaxSwitch();
        ui::DoEvents();

        if (code == QLatin1String("1094B")) {
            // A transmittal belongs to the company and not to a person. The lists just filled are
            // emptied again, the screen searches its employees, and it is cleared and given the
            // company's name before the company's stored transmittal is loaded into it. The 1094-C
            // branch below takes the same steps in the same order.
            gTransmittalCompany = txtCompany->Text();
            lstEmployee->Clear();
            lstFinishedW2->Clear();
            if (Screen1094B* s = OpenScreen1094B()) {
                s->SearchEmployee1094B();
                s->Clear1094B();
                s->SetName1094B(gTransmittalCompany);
            }
            ui::DoEvents();
            RunEntry(entryScreens().open1094B);
            // The screen is looked up again and not kept from before: the entry just run may have
            // loaded or replaced it, and an old pointer could then point at a destroyed screen.
            if (Screen1094B* s = OpenScreen1094B())
                s->SetLineObj1094B();
            ui::DoEvents();
        } else if (code == QLatin1String("1094C")) {
            gTransmittalCompany = txtCompany->Text();
            lstEmployee->Clear();
            lstFinishedW2->Clear();
            if (Screen1094C* s = OpenScreen1094C()) {
                s->SearchEmployee1094C();
                s->Clear1094C();
                s->SetName1094C(gTransmittalCompany);
            }
            ui::DoEvents();
            RunEntry(entryScreens().open1094C);
            if (Screen1094C* s = OpenScreen1094C())
                s->SetLineObj1094C();
            ui::DoEvents();
        } else if (code == QLatin1String("1095B")) {
            // Back to the normal state: from here the button voids the form shown and no longer
            // cancels a new one.
            cmdDelete->SetCaption(kDeleteCaption);
            cmdDelete->SetForeColor(WindowTextColor());
            FillFinished1095BList();
            if (Screen1095B* s = OpenScreen1095B())
                s->cmdNew->SetEnabled(true);
            ui::DoEvents();
            if (Screen1095B* s = OpenScreen1095B())
                s->PopulatePayerInPartIII();
        } else if (code == QLatin1String("1095C")) {
            cmdDelete->SetCaption(kDeleteCaption);
            cmdDelete->SetForeColor(WindowTextColor());
            FillFinished1095CList();
            if (Screen1095C* s = OpenScreen1095C())
                s->cmdNew->SetEnabled(true);
            ui::DoEvents();
        }

        SetMainPointer(ui::vbDefault);
        ui::DoEvents();
        // The name is held in a box of its own while events are processed, because a handler that
        // runs meanwhile may change the combo's text. Afterwards the combo and the box over it are
        // both set from that copy, so they agree.
        txtCompanyName->SetText(txtCompany->Text());
        if (!NoCompany(txtCompanyName->Text())) {
            ui::DoEvents();
            ui::DoEvents();
            cboCompany->SetText(txtCompanyName->Text());
            txtCompany->SetText(txtCompanyName->Text());
        }
        if (!cboCompany->Text().isEmpty())
            gCompanyPicked = -1;
        if (Is1095(code))
            EnableSearchControls(true);
        // With both lists empty there is nothing to search. This takes back what
        // EnableSearchControls has just allowed for the two options; the search box keeps its
        // state.
        const bool anyEntries = lstEmployee->ListCount() > 0 || lstFinishedW2->ListCount() > 0;
        cmdSearch->SetEnabled(anyEntries);
        optTop->SetEnabled(anyEntries);
        optBottom->SetEnabled(anyEntries);
        ui::DoEvents();
        ShowListCounts();
    } catch (const std::exception& e) {
        LogSkippedFailure(QStringLiteral("frmDataList::cboCompany_Click"), e);
        // A company that cannot be loaded leaves the window as far as it got.
        SetMainPointer(ui::vbDefault);
    }
}

// Covers the combo again once the cursor has left it. An empty combo stays in view, since the box
// could still hold the name of a company chosen earlier.
void frmDataList::cboCompany_LostFocus()
{
    if (!cboCompany->Text().isEmpty())
        txtCompany->SetVisible(true);
}

// Tells whether the company in the combo has an EIN. No key in the entry, a query that fails, a
// missing row and an exception give false alike, so the caller goes on only when an EIN was really
// read. The test is for a value being there, not for a well-formed one.
bool frmDataList::CheckFedID()
{
    try {
        const long long id = CompanyIdOfEntry(cboCompany->Text());
        if (id < 0)
            return false;
        RecordsetPtr snap;
        if (!gDatabase().OpenSnap(snap, QStringLiteral("SELECT Comp_ID FROM Company  WHERE COMPANYID = ?"), {db::Value(id)}))
            return false;
        bool result = false;
        // An EIN the entry step reads as none (blanks, direction marks alone, as an older version
        // stored what was pasted) is no EIN, as an empty one.
        if (!snap->Eof())
            result = !ReadValue(ValueKind::Ein, snap->Fields(QStringLiteral("Comp_ID")).toString()).none;
        gDatabase().CloseSnap(snap);
        return result;
    } catch (const std::exception& e) {
        LogSkippedFailure(QStringLiteral("frmDataList::CheckFedID"), e);
        return false;
    }
}

// ---- Counts, sort and search --------------------------------------------------------------------

void frmDataList::ShowListCounts()
{
    const QString code = lblForm->Caption();
    const QString noun = (code == QLatin1String("1095B") || code == QLatin1String("1094B")) ? QStringLiteral(" policy holders")
                                                                                            : QStringLiteral(" employees");
    // With 12 people above and 3 forms below the captions read "12 employees" and "3 of 15
    // employees". An empty list leaves its caption as it was, which is why cboCompany_Click clears
    // both captions itself when it empties the lists.
    const int a = lstEmployee->ListCount();
    const int b = lstFinishedW2->ListCount();
    if (a > 0)
        pnlCount1->SetCaption(QString::number(a) + noun);
    // Left alone while an entry of the lower list is picked: the caption then gives the position,
    // such as "2 of 3 employees".
    if (bFinishedPicked == 0 && b > 0)
        pnlCount2->SetCaption(QString::number(b) + QStringLiteral(" of ") + QString::number(a + b) + noun);
    if (Is1094(code) && b > 0)
        pnlCount2->SetCaption(QString::number(b) + noun);
}

void frmDataList::cboSort_Click()
{
    // Besides the sort combo this serves as the general refill of both lists: Backspace in the
    // search box, a pick above, a save and a delete call it. With no sort text the upper list is
    // not refilled.
    if (!cboSort->Text().isEmpty())
        FillEmployeeList();
    const QString code = lblForm->Caption();
    if (code == QLatin1String("1095B"))
        FillFinished1095BList();
    else if (code == QLatin1String("1095C"))
        FillFinished1095CList();
    // The rows may have moved, so the row remembered may now be another person's. With -1 a click
    // on the same row number is not mistaken for the form already shown.
    lblFinishedIndex->SetCaption(QStringLiteral("-1"));
}

// Empties the person on the open 1095 screen and leaves transmittal screens alone. cmdSearch_Click
// calls it when the search did not end on a single person, so that the screen does not go on
// showing somebody who is no longer picked.
void frmDataList::ClearOpenScreenEmployee()
{
    const QString code = lblForm->Caption();
    if (code == QLatin1String("1095B")) {
        if (Screen1095B* s = OpenScreen1095B())
            s->Clear1095Bholder();
    } else if (code == QLatin1String("1095C")) {
        if (Screen1095C* s = OpenScreen1095C())
            s->Clear1095Cemployee();
    }
}

// Searches the full copy of the list that the option names, because the shown list may be narrowed
// by an earlier search. A single match is selected in the shown list and its form loads; several
// matches replace the shown list; with none the shown list is not narrowed. In the last two cases
// the person on the screen is cleared.
void frmDataList::cmdSearch_Click()
{
    try {
        if (NoCompany(txtCompany->Text())) {
            ui::MsgBox(QStringLiteral("Please select a company."), ui::vbExclamation, QStringLiteral("Tax Form"));
            return;
        }
        const QString search = txtSearch->Text();
        if (search.trimmed().isEmpty() || search.trimmed() == kSearchPrompt)
            return;

        const QString code = lblForm->Caption();
        Screen1095* screen = nullptr;
        if (code == QLatin1String("1095B"))
            screen = OpenScreen1095B();
        else if (code == QLatin1String("1095C"))
            screen = OpenScreen1095C();
        // Asked before a list changes. A yes from the question means that the user stays with the
        // form, so the search is dropped.
        if (screen && screen->bChange == -1 && app::AskToKeepUnsavedData(TitleOf(code), QStringLiteral("Update")))
            return;

        FillEmployeeList();
        int matches = 0;
        ui::ListBox* copy = nullptr;
        ui::ListBox* shown = nullptr;
        // Until a company has been picked no list is chosen, and the search below is passed over.
        if (gCompanyPicked == -1) {
            if (optTop->Value()) {
                copy = lstTopSearch;
                shown = lstEmployee;
            } else if (optBottom->Value()) {
                copy = lstBottomSearch;
                shown = lstFinishedW2;
            }
        }
        if (copy) {
            // A mark left from an earlier search would be read as a match by the loop that fills
            // the shown list.
            for (int i = 0; i < copy->ListCount(); ++i)
                copy->SetSelected(i, false);
            for (int i = 0; i < copy->ListCount(); ++i) {
                // An entry of 40 characters is searched in its first 30, so digits typed do not
                // hit the numbers at its end. One of 10 characters or fewer has nothing left to
                // search and does not match.
                const QString entry = copy->List(i);
                // The key at the end of an entry is not searched.
                if (entry.left(std::max(0, int(entry.size()) - 10)).contains(search, Qt::CaseInsensitive)) {
                    copy->SetListIndex(i);
                    copy->SetSelected(i, true);
                    ++matches;
                }
            }
            // Only several matches empty the shown list. A single one is looked for in it further
            // down, so its rows are still needed.
            if (matches > 1)
                shown->Clear();
            for (int i = 0; i < copy->ListCount(); ++i) {
                if (!copy->Selected(i))
                    continue;
                if (matches == 1) {
                    // The shown list may be narrowed by an earlier search: the match is found by
                    // its text, in the full list when the narrowed one lacks it.
                    const QString entry = copy->List(i);
                    int at = -1;
                    for (int k = 0; k < shown->ListCount() && at < 0; ++k)
                        if (shown->List(k) == entry)
                            at = k;
                    if (at < 0) {
                        if (shown == lstEmployee)
                            RestoreEmployeeList();
                        else
                            RestoreFinishedList();
                        for (int k = 0; k < shown->ListCount() && at < 0; ++k)
                            if (shown->List(k) == entry)
                                at = k;
                    }
                    // The return below skips the common clearing of the marks after the loop, so
                    // they are cleared here.
                    for (int k = 0; k < copy->ListCount(); ++k)
                        copy->SetSelected(k, false);
                    // Selecting the row runs the list's click handler, which loads the form.
                    if (at >= 0)
                        shown->SetListIndex(at);
                    return;
                }
                shown->AddItem(copy->List(i));
            }
        }
        for (ui::ListBox* l : {lstTopSearch, lstBottomSearch})
            for (int i = 0; i < l->ListCount(); ++i)
                l->SetSelected(i, false);
        ShowListCounts();
        ClearOpenScreenEmployee();
    } catch (const std::exception& e) {
        LogSkippedFailure(QStringLiteral("frmDataList::cmdSearch_Click"), e);
        // A search that fails leaves the lists as they are.
    }
}

void frmDataList::txtSearch_GotFocus()
{
    if (txtSearch->Text().isEmpty())
        txtSearch->SetText(kSearchPrompt);
    // With the whole text selected, the first character typed replaces the prompt or the last
    // search.
    txtSearch->SetSelStart(0);
    txtSearch->SetSelLength(int(txtSearch->Text().size()));
}

// Delete and Backspace in the search box are the way back from a narrowed list. Delete refills the
// upper list here; Backspace is handled in txtSearch_KeyPress and goes through cboSort_Click,
// which refills the lower list too.
void frmDataList::txtSearch_KeyDown(int& keyCode, int /*shift*/)
{
    ui::DoEvents();
    if (keyCode == ui::vbKeyDelete) {
        FillEmployeeList();
        ShowListCounts();
    }
}

void frmDataList::txtSearch_KeyPress(int& keyAscii)
{
    if (keyAscii == ui::kCharBack) {
        cboSort_Click();
        ui::DoEvents();
        ShowListCounts();
    }
}

// Leaves cmdSearch alone. Whoever locks or frees the whole window, as cmdNew_Click and
// cmdSave_Click do, has to set that button as well.
void frmDataList::EnableSearchControls(bool enabled)
{
    txtSearch->SetEnabled(enabled);
    optTop->SetEnabled(enabled);
    optBottom->SetEnabled(enabled);
}

// Undoes the narrowing by a search. The rows come from the copy and not from the database, so
// their texts are the ones a pick was noted with and can be found again by comparison.
void frmDataList::RestoreEmployeeList()
{
    lstEmployee->Clear();
    for (int i = 0; i < lstTopSearch->ListCount(); ++i)
        lstEmployee->AddItem(lstTopSearch->List(i));
}

void frmDataList::RestoreFinishedList()
{
    lstFinishedW2->Clear();
    for (int i = 0; i < lstBottomSearch->ListCount(); ++i)
        lstFinishedW2->AddItem(lstBottomSearch->List(i));
}

// Moves the selection without loading a form: while reselecting_ is set, both list handlers return
// at once. An index outside the list, such as a remembered row after the list became shorter,
// clears the selection. A failure is logged and not passed on, so that the flag is reset after it;
// left set, it would make both lists deaf to clicks.
void frmDataList::Reselect(ui::ListBox* list, int index)
{
    reselecting_ = true;
    try {
        list->SetListIndex(index >= 0 && index < list->ListCount() ? index : -1);
    } catch (const std::exception& e) {
        LogSkippedFailure(QStringLiteral("frmDataList::Reselect"), e);
    }
    reselecting_ = false;
}

// ---- Company list and list upkeep ---------------------------------------------------------------

void frmDataList::FillCompanyList()
{
    cboCompany->Clear();
    db::Database* handle = gDatabase().GetDBHandle();
    // No open database is an error and not an empty list, which would look as if no company had
    // been entered.
    if (!handle)
        throw db::Error(db::errObjectInvalid, QStringLiteral("The database is not open."));
    auto rs = handle->OpenRecordset(QStringLiteral("SELECT CompanyID, NAME, OfficeCode, NAME2 FROM COMPANY ORDER BY NAME, NAME2"),
                                    db::dbOpenSnapshot);
    while (!rs->Eof()) {
        // The fields are read by position in the SELECT: 0 is CompanyID, 1 NAME, 2 OfficeCode, 3
        // NAME2. CompanyEntry takes the office code first. The CompanyID goes into the entry, and
        // CompanyIdOfEntry later reads it from the text, so the two must keep to one layout.
        cboCompany->AddItem(CompanyEntry(rs->Fields(2).toString(), rs->Fields(1).toString(), rs->Fields(3).toString(),
                                         rs->Fields(0).toLongLong()));
        // NewIndex is the row that AddItem has just made, so this must follow it before another
        // entry is added.
        app::KeyCompanyEntry(cboCompany, cboCompany->NewIndex(), rs->Fields(2).toString(), rs->Fields(1).toString());
        rs->MoveNext();
    }
    rs->Close();
}

void frmDataList::DeleteRecipientDupes()
{
    // Upkeep of the master list: a file that can only be read keeps it as it is.
    if (gDatabase().IsReadOnly())
        return;
    // A master-list payee goes only where an employee is the same person: the same SSN by the one
    // rule (its digits in any layout). No SSN (Null, empty, blanks, "APPLIED FOR") is anyone's, so
    // a payee kept without one stays whatever employees lack one too.
    gDatabase().Execute(QStringLiteral("DELETE FROM Recipient WHERE SsnKey(SSN) <> '' AND SsnKey(SSN) IN "
                                       "(SELECT SsnKey(SSN) FROM PERSON WHERE SSN IS NOT NULL)"),
                        QStringLiteral("Delete Recipient Dupes"));
    ui::DoEvents();
}

// Puts the stored rows of the chosen company in order for the open form code. First its unfinished
// forms and their continuation pages are deleted, then the column of PERSON named after the form
// is set to tell who has one. The deletion comes first so that an unfinished form does not count
// as a form.
void frmDataList::UpdateTaxSwitch()
{
    // Upkeep of the stored rows, not a change of the user's: a file that can only be read keeps
    // them as they are, and the lists read them so.
    if (gDatabase().IsReadOnly())
        return;
    const QString code = lblForm->Caption();
    // The brackets are needed because the name begins with a digit. For "1095C" the text [1095C]
    // serves twice, as the table of the forms and as the switch column of PERSON, and [1095C2] is
    // the table of the continuation pages.
    gSelectedForm = QLatin1Char('[') + code + QLatin1Char(']');
    const QString table = gSelectedForm;
    const QString pages = QLatin1Char('[') + code + QStringLiteral("2]");
    const QString id = SqlHelp::NumberOrText(txtCompID->Text());

    // Unfinished forms go, their continuation pages with them (unless a finished page 1 shares the
    // key). Most companies have none: one look spares the two passes over their forms.
    bool unfinished = true;
    if (db::Database* handle = gDatabase().GetDBHandle()) {
        try {
            unfinished = handle->Scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM ") + table + QStringLiteral(" WHERE COMPFEDID = ")
                                        + id + QStringLiteral(" AND FINISHED = 0)"))
                             .toBool();
        } catch (const db::Error&) {
            // The clean-up below runs and reports what keeps it from running.
        }
    }
    if (unfinished) {
        // The forms and their pages go together or not at all (a refusal is logged, and the next
        // pass tries again).
        const QString label = QStringLiteral("Cleanup Tax table");
        db::Transaction work(gDatabase().GetDBHandle());
        // The pages go first, because their statement finds them by the FINISHED flag of the form
        // rows; with those rows gone it would match nothing and the pages would stay behind. %1 is
        // the page table, %2 the form table and %3 the company. If the first statement fails, the
        // second does not run and nothing is committed.
        const bool gone =
            gDatabase().Run(QStringLiteral("DELETE FROM %1 WHERE COMPFEDID = %3 AND EXISTS (SELECT 1 FROM %2 AS p WHERE "
                                           "p.COMPFEDID = %1.COMPFEDID AND p.PERSID = %1.PERSID AND p.ID_CLIENT = %1.ID_CLIENT "
                                           "AND p.FINISHED = 0) AND NOT EXISTS (SELECT 1 FROM %2 AS f WHERE f.COMPFEDID = "
                                           "%1.COMPFEDID AND f.PERSID = %1.PERSID AND f.ID_CLIENT = %1.ID_CLIENT AND f.FINISHED <> 0);")
                                .arg(pages, table, id),
                            {}, label)
            && gDatabase().Run(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE COMPFEDID = ") + id
                                   + QStringLiteral(" AND FINISHED = 0;"),
                               {}, label);
        if (gone && !work.Commit())
            WriteErrorLog(false, label + QStringLiteral(": ") + work.Error());
    }
    ui::DoEvents();
    // Each employee's switch: -1 with a form, 0 without, in one pass; only rows whose switch
    // changes are written, a switch that says yes as another tool stored it (1) saying it already.
    // Where IN cannot tell (a Null key) the switch stays as it is.
    const QString withForm = QStringLiteral("PERSID IN (SELECT PERSID FROM ") + table + QStringLiteral(" WHERE COMPFEDID = ") + id + QStringLiteral(")");
    // Both tests are spelled out, with no ELSE, so that a Null PERSID gives Null and not 0: IN and
    // NOT IN are then both Null. The last condition of the UPDATE leaves such rows out.
    const QString wanted = QStringLiteral("CASE WHEN ") + withForm + QStringLiteral(" THEN -1 WHEN NOT ") + withForm + QStringLiteral(" THEN 0 END");
    // The stored and the wanted value are compared as yes or no and not as numbers. A stored 1
    // against a wanted -1 is yes on both sides, so the row is not written; a stored 0 against -1
    // differs and is. A switch that is Null is filled.
    gDatabase().Execute(QStringLiteral("UPDATE PERSON SET ") + table + QStringLiteral(" = ") + wanted + QStringLiteral(" WHERE COMPANYID = ") + id
                            + QStringLiteral(" AND (") + table + QStringLiteral(" IS NULL OR (") + table + QStringLiteral(" <> 0) <> (")
                            + wanted + QStringLiteral(" <> 0)) AND ") + wanted + QStringLiteral(" IS NOT NULL"),
                        QStringLiteral("Update Tax Switch"));
    ui::DoEvents();
}

// ---- Employee and form selection ----------------------------------------------------------------

void frmDataList::CollectInfo()
{
    // Fills TempInfo with the chosen company and the picked entry of RecipientTemp side by side,
    // for the SetInfo of the open screen to read. lblPersID, bPayeePicked and txtCompID must be
    // set before the call, since the pick is taken from them.
    const long long id = txtCompID->Text().trimmed().toLongLong();
    // TempInfo holds one pick at a time, so the row of the pick before has to go first.
    gDatabase().Execute(QStringLiteral("DELETE From TempInfo"), QStringLiteral("Clear TempInfo"));
    // The two tables share no join column; the WHERE narrows COMPANY and RecipientTemp by their
    // own keys, and the product is the pair wanted. For employee 17 both TempID and PersID must be
    // 17, for payee 17 TempID is 17 and PersID 0. The PersID written to TempInfo is the TempID, so
    // a payee's row carries his list number there.
    gDatabase().Execute(
        QStringLiteral("INSERT INTO TempInfo (Name, E_Name2, Address1,  Address2, City, State, Zip, PersID,  CompanyID, "
                       "Comp_ID, SSN, LName, MName,  FName, SUFFIX, EE_NAME2, EE_Address1, EE_Address2,  EE_City, EE_State, "
                       "EE_Zip, E_SSN, CONTROLID, PHONE ) SELECT COMPANY.NAME, COMPANY.NAME2,  COMPANY.ADDRESS1, "
                       "COMPANY.ADDRESS2,  COMPANY.CITY, COMPANY.STATE, COMPANY.ZIP,  RecipientTemp.TempID, "
                       "COMPANY.COMPANYID,  COMPANY.COMP_ID, RecipientTemp.SSN, RecipientTemp.LASTNAME,  "
                       "RecipientTemp.INITIAL, RecipientTemp.FIRSTNAME,  RecipientTemp.SUFFIX, RecipientTemp.NameLine2,  "
                       "RecipientTemp.ADDRESS1, RecipientTemp.ADDRESS2, RecipientTemp.CITY,  RecipientTemp.STATE, "
                       "RecipientTemp.ZIP, COMPANY.E_SSN, RecipientTemp.CONTROLID,  COMPANY.TELEPHONE FROM COMPANY, "
                       "RecipientTemp  WHERE (RecipientTemp.TempID = ")
            // The entry picked by its number and kind (a payee's row carries PersID 0), not by its
            // SSN: one stored in another layout would find nobody, and an SSN that names nobody
            // ("APPLIED FOR") would bring a payee and an employee of one number together.
            + QString::number(lblPersID->Caption().trimmed().toLongLong()) + QStringLiteral(" AND RecipientTemp.PersID = ")
            + (bPayeePicked ? QStringLiteral("0") : QString::number(lblPersID->Caption().trimmed().toLongLong()))
            + QStringLiteral(") AND (COMPANY.COMPANYID = ") + QString::number(id) + QLatin1Char(')'),
        QStringLiteral("Create TempInfo"));
}

// Loads the person picked in the upper list into the open 1095 screen. After the question about
// unsaved edits, the SSN, the number and the kind of entry are cut from the entry's text, and the
// form table is asked for a form under that number. A stored form is loaded; a person without one,
// or a payee of the master list, gets a new form filled from TempInfo.
void frmDataList::lstEmployee_Click()
{
    // Taken and reset before the early return, so that a click which loads nothing does not leave
    // the flag for a later one.
    const bool pickedByKey = std::exchange(pickedByKey_, false);
    if (reselecting_ || lstEmployee->ListIndex() < 0)
        return;
    try {
        bEmployeePicked = -1;
        bFinishedPicked = 0;
        bPayeePicked = false;
        optTop->SetValue(true);
        bLoadPick = -1;
        const QString code = lblForm->Caption();
        if (Is1094(code)) {
            // A transmittal screen has no person to load, so the pick is taken back.
            Reselect(lstEmployee, -1);
            return;
        }
        Screen1095B* s95b = code == QLatin1String("1095B") ? OpenScreen1095B() : nullptr;
        Screen1095C* s95c = code == QLatin1String("1095C") ? OpenScreen1095C() : nullptr;

        if (!lblWorkingIndex->Caption().isEmpty()) {
            const bool stay = s95b ? s95b->DataEditted1095B() : s95c ? s95c->DataEditted1095C() : false;
            if (stay) {
                bLoadPick = 0;
                // The row that is still on the screen is selected again. Reselect keeps this from
                // running the handler once more, which would ask the same question again.
                Reselect(lstEmployee, lblWorkingIndex->Caption().toInt());
                return;
            }
        }
        const long long companyId = txtCompID->Text().trimmed().toLongLong();
        gDatabase().Execute(QStringLiteral("DELETE From TempInfo"), QStringLiteral("Clear TempInfo"));
        // Kept untrimmed, since it is compared with whole entries further down. The refill and the
        // events in between may drop or move the selection.
        const QString picked = lstEmployee->Text();
        const QString entry = picked.trimmed();

        if (lstFinishedW2->ListIndex() >= 0 && (txtSearch->Text().isEmpty() || txtSearch->Text() == kSearchPrompt))
            cboSort_Click();
        RestoreFinishedList();
        lblWorkingIndex->SetCaption(QString::number(lstEmployee->ListIndex()));
        lblFinishedIndex->SetCaption(QString());
        lblSSN->SetCaption(SsnOfEntry(entry));
        // The five characters at the end hold the number: "   17" is read as 17 by Val. A payee
        // and an employee may have the same number, so IsPayeeEntry has to tell which of the two
        // it is.
        const QString personNo = entry.right(5);
        bPayeePicked = IsPayeeEntry(entry);
        // Both are reset for an employee, so that no payee of an earlier pick remains in them.
        payeeNumber_ = bPayeePicked ? static_cast<long long>(db::Value::Val(personNo)) : 0;
        payeeSsn_ = bPayeePicked ? SsnOfEntry(entry) : QString();

        // The picked entry again, found by its text: the lists may have been refilled meanwhile.
        ui::DoEvents();
        int last = -1;
        for (int i = 0; i < lstEmployee->ListCount(); ++i)
            if (lstEmployee->List(i) == picked)
                last = i;
        if (last >= 0 && lstEmployee->ListIndex() != last)
            lstEmployee->SetListIndex(last);
        ui::DoEvents();

        // The flag is looked at again because events were processed since it was set: a click
        // handled meanwhile may have ended with the user staying on an unsaved form, and loading
        // would overwrite it.
        if (bLoadPick == -1 && Is1095(code) && (s95b || s95c)) {
            Screen1095* screen = s95b ? static_cast<Screen1095*>(s95b) : static_cast<Screen1095*>(s95c);
            const QString table = QLatin1Char('[') + code + QLatin1Char(']');
            const long long persId = static_cast<long long>(db::Value::Val(personNo));
            RecordsetPtr snap;
            // Any stored form of the person counts; the one found is the one loaded. The person is
            // his number: his form's SSN may be stored in another layout, or name nobody ("APPLIED
            // FOR"), and a compare of it would start a second form of his.
            if (gDatabase().OpenSnap(snap,
                                     QStringLiteral("SELECT R_SSN, ID_CLIENT FROM ") + table
                                         + QStringLiteral("  WHERE PERSID = ? AND COMPFEDID = ? ORDER BY ID_CLIENT"),
                                     {db::Value(persId), db::Value(companyId)})) {
                strPickedSSN = lblSSN->Caption();
                // Set before the screen is filled: CollectInfo takes the person from this label,
                // and so does the screen when it loads a stored form.
                lblPersID->SetCaption(QString::number(persId));
                // A payee has no form yet: a form found under its list number is an employee's.
                if (snap->Eof() || bPayeePicked) {
                    gDatabase().CloseSnap(snap);
                    s95b ? s95b->SetSSN1095B(strPickedSSN) : s95c->SetSSN1095C(strPickedSSN);
                    SetMousePointer(ui::vbArrowHourglass);
                    // The order counts. TempInfo is filled, the boxes of the person before are
                    // cleared, and SetInfo then fills them from TempInfo; a clear after SetInfo
                    // would remove what it had just shown.
                    CollectInfo();
                    if (s95b) {
                        s95b->Clear1095Bholder();
                        s95b->SetInfo();
                    } else {
                        s95c->Clear1095Cemployee();
                        s95c->SetInfo();
                    }
                    ui::DoEvents();
                    // A person's first form has client number 1. SaveOpen1095 later looks for a
                    // stored form under this number to decide whether rows have to be added.
                    screen->lblIDClient->SetText(QStringLiteral("1"));
                    if (!pickedByKey)
                        SetFocusIfPossible(screen->txt_FName);
                    SetMousePointer(ui::vbDefault);
                } else {
                    // If the person has several forms, the query puts the lowest ID_CLIENT first,
                    // and that form is loaded.
                    lblclientID->SetCaption(snap->Fields(1).toString());
                    gDatabase().CloseSnap(snap);
                    s95b ? s95b->SetSSN1095B(strPickedSSN) : s95c->SetSSN1095C(strPickedSSN);
                    SetMousePointer(ui::vbArrowHourglass);
                    if (s95b) {
                        s95b->SetLineObj1095B();
                        s95b->SetLineObj1095B2();
                    } else {
                        s95c->SetLineObj1095C();
                        s95c->SetLineObj1095C2();
                    }
                    ui::DoEvents();
                    if (!pickedByKey)
                        SetFocusIfPossible(screen->txt_FName);
                    SetMousePointer(ui::vbDefault);
                }
            }
            screen->cmdSave->SetEnabled(true);
            screen->cmdNew->SetEnabled(true);
            screen->cmdSave->SetCaption(QStringLiteral("&Save"));
        }
        cmdSave->SetCaption(QStringLiteral("&Save"));
        cmdDelete->SetEnabled(false);
        ShowListCounts();
        // Comes after ShowListCounts, which has just written the plain number. The index counts
        // from 0, so index 2 in a list of 12 reads "3 of 12 employees".
        pnlCount1->SetCaption(QString::number(lstEmployee->ListIndex() + 1) + QStringLiteral(" of ")
                              + QString::number(lstEmployee->ListCount()) + QStringLiteral(" employees"));
        SetMousePointer(ui::vbDefault);
    } catch (const std::exception& e) {
        LogSkippedFailure(QStringLiteral("frmDataList::lstEmployee_Click"), e);
        SetMousePointer(ui::vbDefault);
    }
}

// Loads the stored form picked in the lower list. Its key is whole here: the entry ends in the
// person's number and the client number, and the company comes from txtCompID. The row already
// shown is not loaded again, and a screen with unsaved edits may keep the user where he is.
void frmDataList::lstFinishedW2_Click()
{
    if (reselecting_ || lstFinishedW2->ListIndex() < 0)
        return;
    const long long companyId = txtCompID->Text().trimmed().toLongLong();
    bEmployeePicked = 0;
    bFinishedPicked = -1;
    bPayeePicked = false;
    ui::DoEvents();
    optBottom->SetValue(true);
    lblWorkingIndex->SetCaption(QString());
    bLoadPick = -1;
    const QString code = lblForm->Caption();
    if (Is1094(code)) {
        Reselect(lstFinishedW2, -1);
        return;
    }
    Screen1095B* s95b = code == QLatin1String("1095B") ? OpenScreen1095B() : nullptr;
    Screen1095C* s95c = code == QLatin1String("1095C") ? OpenScreen1095C() : nullptr;

    cmdDelete->SetEnabled(true);
    gDatabase().Execute(QStringLiteral("DELETE From TempInfo"), QStringLiteral("Clear TempInfo"));
    const QString entry = lstFinishedW2->Text().trimmed();
    RestoreEmployeeList();
    ui::DoEvents();

    const QString shownIndex = lblFinishedIndex->Caption();
    if (!shownIndex.isEmpty()) {
        // The row number alone is not enough. cmdSave_Click empties lblSSN after a save, and a
        // click on the same row then loads the form again as it was stored.
        if (shownIndex == QString::number(lstFinishedW2->ListIndex()) && !lblSSN->Caption().isEmpty())
            return; // the form shown was clicked again
        if (shownIndex != QLatin1String("-1")) {
            const bool stay = s95b ? s95b->DataEditted1095B() : s95c ? s95c->DataEditted1095C() : false;
            if (stay) {
                bLoadPick = 0;
                // The user stays: back to the row that is still on the screen, without a load.
                Reselect(lstFinishedW2, shownIndex.toInt());
                return;
            }
            lblSSN->SetCaption(QString());
        }
    }
    Reselect(lstEmployee, -1);
    lblFinishedIndex->SetCaption(QString::number(lstFinishedW2->ListIndex()));
    lblSSN->SetCaption(SsnOfEntry(entry));
    strPickedSSN = lblSSN->Caption();
    ui::DoEvents();
    if (!entry.isEmpty()) {
        // The tail holds both numbers with a comma between them: from "     17,      1" come
        // person 17 and client number 1, each trimmed. SelectShownForm cuts the entry in the same
        // way.
        const QString key = entry.right(15);
        lblPersID->SetCaption(key.section(QLatin1Char(','), 0, 0).trimmed());
        lblclientID->SetCaption(key.section(QLatin1Char(','), 1).trimmed());
    }

    if (Is1095(code) && (s95b || s95c)) {
        Screen1095* screen = s95b ? static_cast<Screen1095*>(s95b) : static_cast<Screen1095*>(s95c);
        const QString table = QLatin1Char('[') + code + QLatin1Char(']');
        RecordsetPtr snap;
        // The form is found by its key: its SSN as stored (blanks, digits of another script) may
        // be one the entry of the list cannot give back whole.
        if (gDatabase().OpenSnap(snap,
                                 QStringLiteral("SELECT R_SSN FROM ") + table
                                     + QStringLiteral("  WHERE PERSID = ? AND ID_CLIENT = ? AND COMPFEDID = ?"),
                                 {db::Value(lblPersID->Caption().toLongLong()), db::Value(lblclientID->Caption()),
                                  db::Value(companyId)})) {
            // Both values are taken out before the snapshot is closed, because the screen's loads
            // below come after the close.
            const bool found = !snap->Eof();
            const QString storedSsn = found ? snap->Fields(0).toString() : QString();
            gDatabase().CloseSnap(snap);
            if (found) {
                // From here on the SSN is the one in the form's row and no longer the piece cut
                // from the list entry, so the label and the screen agree with the stored form.
                lblSSN->SetCaption(storedSsn);
                strPickedSSN = storedSsn;
                s95b ? s95b->SetSSN1095B(strPickedSSN) : s95c->SetSSN1095C(strPickedSSN);
                SetMousePointer(ui::vbArrowHourglass);
                if (s95b) {
                    s95b->SetLineObj1095B();
                    s95b->SetLineObj1095B2();
                } else {
                    s95c->SetLineObj1095C();
                    s95c->SetLineObj1095C2();
                }
                ui::DoEvents();
                SetMousePointer(ui::vbDefault);
                // A 1095-C goes nowhere without its employee's SSN: one its entry cannot show (blanks,
                // digits of another script) is named as the form opens, with where to mend it.
                if (s95c && storedSsn != SsnOfEntry(entry)) {
                    // A difference alone is no reason for a message: a stored SSN that ReadValue
                    // takes and finds digits in passes in silence. One refused, or one without
                    // digits, is named with the reason.
                    const ValueReading ssn = ReadValue(ValueKind::Ssn, storedSsn);
                    if (!ssn.taken || ssn.none)
                        ui::MsgBox(QStringLiteral("The employee's SSN \"%1\" on this form is refused: %2.  Please mend it on "
                                                  "Edit Employee before the form is saved.")
                                       .arg(storedSsn, ssn.none ? QStringLiteral("it holds no digits") : ssn.reason),
                                   ui::vbOKOnly + ui::vbExclamation, QStringLiteral("Tax Form 1095-C"));
                }
            }
        }
        screen->cmdSave->SetCaption(QStringLiteral("&Save"));
        screen->cmdSave->SetEnabled(true);
        screen->cmdDelete->SetEnabled(true);
    }
    cmdSave->SetCaption(QStringLiteral("&Save"));
    ShowListCounts();
    // Replaces the count of ShowListCounts by the position of the form picked, as
    // lstEmployee_Click does for the upper list.
    pnlCount2->SetCaption(QString::number(lstFinishedW2->ListIndex() + 1) + QStringLiteral(" of ")
                          + QString::number(lstFinishedW2->ListCount()) + QStringLiteral(" employees"));
    SetMousePointer(ui::vbDefault);
}

// After a refill, finds the form on the screen in the lower list and makes it the pick again. If
// the screen shows no stored form, or the list does not hold it, the selection is cleared and the
// rest of the pick is left as it was.
void frmDataList::SelectShownForm()
{
    const QString code = lblForm->Caption();
    const Screen1095* screen = code == QLatin1String("1095B")   ? static_cast<const Screen1095*>(OpenScreen1095B())
                               : code == QLatin1String("1095C") ? static_cast<const Screen1095*>(OpenScreen1095C())
                                                                : nullptr;
    int shown = -1;
    if (screen && ShowsStoredForm(code, screen)) {
        const QString persId = screen->txtPersID->Text().trimmed();
        const QString clientId = screen->lblIDClient->Text().trimmed();
        for (int i = 0; i < lstFinishedW2->ListCount() && shown < 0; ++i) {
            // Person and client number are compared as trimmed text, cut out as in
            // lstFinishedW2_Click. A change to the layout of the entries concerns both places.
            const QString key = lstFinishedW2->List(i).trimmed().right(15);
            if (key.section(QLatin1Char(','), 0, 0).trimmed() == persId
                && key.section(QLatin1Char(','), 1).trimmed() == clientId)
                shown = i;
        }
    }
    Reselect(lstFinishedW2, shown);
    if (shown < 0)
        return;
    // The pick as the click on the entry would have left it, without loading the form again.
    bEmployeePicked = 0;
    bFinishedPicked = -1;
    bPayeePicked = false;
    optBottom->SetValue(true);
    lblWorkingIndex->SetCaption(QString());
    lblFinishedIndex->SetCaption(QString::number(shown));
    lblSSN->SetCaption(screen->txt_SSN->Text());
    lblPersID->SetCaption(screen->txtPersID->Text().trimmed());
    lblclientID->SetCaption(screen->lblIDClient->Text().trimmed());
    cmdDelete->SetEnabled(true);
}

// Notes what the open 1095 screen shows, for ShowPickAgain to bring back later. A pick from a list
// is kept as the entry's text, because its row number may change with a refill. A new form has no
// entry, so its company and person numbers are taken from the screen. Without an open screen, or
// with nothing picked, the result says Nothing.
frmDataList::ShownPick frmDataList::PickShown() const
{
    const QString code = lblForm->Caption();
    const Screen1095* screen = code == QLatin1String("1095B")   ? static_cast<const Screen1095*>(OpenScreen1095B())
                               : code == QLatin1String("1095C") ? static_cast<const Screen1095*>(OpenScreen1095C())
                                                                : nullptr;
    if (!screen)
        return {};
    // Tested before the picked flags, because cmdNew_Click leaves those as the last pick set them.
    if (cmdDelete->Caption() == kCancelCaption)
        return {ShownPick::From::NewForm, QString(), screen->txtCompanyID->Text(), screen->txtPersID->Text()};
    if (bEmployeePicked == -1 && lstEmployee->ListIndex() >= 0)
        return {ShownPick::From::Employees, lstEmployee->List(lstEmployee->ListIndex()), QString(), QString()};
    if (bFinishedPicked == -1 && lstFinishedW2->ListIndex() >= 0)
        return {ShownPick::From::Finished, lstFinishedW2->List(lstFinishedW2->ListIndex()), QString(), QString()};
    return {};
}

// Brings back a pick noted by PickShown. For a new form that means the company's part, the two key
// boxes and the buttons; for a list pick the entry is selected and its form loads. False means
// that nothing was brought back: no open screen, no pick noted, or an entry that is in neither the
// shown nor the full list.
bool frmDataList::ShowPickAgain(const ShownPick& pick)
{
    const QString code = lblForm->Caption();
    if (pick.from == ShownPick::From::NewForm) {
        Screen1095* screen = nullptr;
        if (code == QLatin1String("1095C")) {
            if (Screen1095C* s = OpenScreen1095C()) {
                // In this order, as in cmdNew_Click: SetCompInfo takes the employer from TempInfo,
                // so the company has to be collected first.
                CollectCompanyInfo();
                s->SetCompInfo();
                screen = s;
            }
        } else if (code == QLatin1String("1095B")) {
            screen = OpenScreen1095B();   // Part III, the company's, is shown again already
        }
        if (!screen)
            return false;
        screen->txtCompanyID->SetText(pick.companyId);
        screen->txtPersID->SetText(pick.persId);
        screen->cmdSave->SetEnabled(true);
        screen->cmdDelete->SetEnabled(true);
        return true;
    }
    if (pick.from == ShownPick::From::Nothing)
        return false;
    const bool employees = pick.from == ShownPick::From::Employees;
    ui::ListBox* list = employees ? lstEmployee : lstFinishedW2;
    const auto find = [&] {
        for (int i = 0; i < list->ListCount(); ++i)
            if (list->List(i) == pick.entry)
                return i;
        return -1;
    };
    int at = find();
    // Only a first search that fails restores the full list, so a list narrowed by a search stays
    // narrow when it still holds the entry.
    if (at < 0) {
        // A list narrowed by a search: the entry is found in the full one.
        employees ? RestoreEmployeeList() : RestoreFinishedList();
        at = find();
    }
    if (at < 0)
        return false;
    list->SetListIndex(at);   // picked as a click picks it: the form loads
    return true;
}

// Notes the pick while it is still whole and listens for a company save. Such a save refills the
// lists and clears the screen, so AfterClose then has to put the pick back. With no data list open
// the pick stays empty and AfterClose has nothing to do.
KeptPick::KeptPick()
    : saved_(app::Change::CompanySavedFromForms, [this](const QString&) { companySaved_ = true; })
{
    if (const frmDataList* list = ui::Forms::Find<frmDataList>()) {
        pick_ = list->PickShown();
        payee_ = list->PayeePicked();
    }
}

// Restores the pick if a company was saved in between. The result is true if the work was on a
// payee or a new form, no company was saved, and the list no longer stands on a payee. The data
// list is looked up again here, because it may have been closed since the constructor ran.
bool KeptPick::AfterClose()
{
    frmDataList* list = ui::Forms::Find<frmDataList>();
    if (!list)
        return false;
    if (companySaved_)
        list->ShowPickAgain(pick_);
    // The employee screen's save shows the form of the employee it stored, picked by its TIN.
    return (payee_ || pick_.from == frmDataList::ShownPick::From::NewForm) && !companySaved_ && !list->PayeePicked();
}

// The addition to the delete question for a form that has already gone out. The one form under the
// screen's three keys is counted, and the sentence comes back with a blank line before it, or as
// an empty text, so the caller can append it without a test.
QString frmDataList::WentOutNote(const QString& code, const QString& title, const Screen1095* screen)
{
    if (!screen || !Is1095(code))
        return QString();
    const app::FormsOut out = app::CountFormsOut(code, title, QStringLiteral("f.COMPFEDID = ? AND f.PERSID = ? AND f.ID_CLIENT = ?"),
                                                 {db::Value(screen->txtCompanyID->Text().trimmed().toLongLong()),
                                                  db::Value(screen->txtPersID->Text().trimmed().toLongLong()),
                                                  db::Value(screen->lblIDClient->Text().trimmed())});
    const QString sentence = app::WentOutSentence({out}, QStringLiteral("this"));
    return sentence.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + sentence;
}

// Asks the form table whether it holds a row under the company, person and client number on the
// screen. An empty person box is answered with no without a query, since an empty text would
// otherwise be read as person 0.
bool frmDataList::ShowsStoredForm(const QString& code, const Screen1095* screen)
{
    if (!screen || !Is1095(code) || screen->txtPersID->Text().trimmed().isEmpty())
        return false;
    RecordsetPtr snap;
    if (!gDatabase().OpenSnap(snap,
                              QStringLiteral("SELECT COUNT(*) FROM [") + code
                                  + QStringLiteral("] WHERE COMPFEDID = ? AND PERSID = ? AND ID_CLIENT = ?"),
                              {db::Value(screen->txtCompanyID->Text().trimmed().toLongLong()),
                               db::Value(screen->txtPersID->Text().trimmed().toLongLong()),
                               db::Value(screen->lblIDClient->Text().trimmed())}))
        return true; // not known: a question too many loses nothing
    const bool stored = !snap->Eof() && snap->Fields(0).toLongLong() > 0;
    gDatabase().CloseSnap(snap);
    return stored;
}

// ---- New, Save and Delete -----------------------------------------------------------------------

void frmDataList::cmdNew_Click()
{
    // Starts a new form. The person on the open 1095 screen is cleared as far as the state of the
    // form calls for, and the window goes into the &Cancel state: lists, company, sort and search
    // stay locked until cmdSave_Click stores the form or cmdDelete_Click gives it up.
    const QString code = lblForm->Caption();
    if (!Is1095(code))
        return;
    // A new form does not come from the master list. Left set, the flag would make SaveOpen1095
    // treat the person as a payee.
    bPayeePicked = false;
    const QString title = TitleOf(code);
    if (NoCompany(txtCompany->Text())) {
        ui::MsgBox(QStringLiteral("Please select a company."), ui::vbExclamation, title);
        return;
    }
    // A new form could never be kept: said before anything is typed into it.
    if (!gDatabase().CanChange())
        return;
    Screen1095* screen = nullptr;
    if (code == QLatin1String("1095B")) {
        Screen1095B* s = OpenScreen1095B();
        if (s) {
            // Asked while the edits are still on the screen; a yes means that the user stays with
            // them.
            if (s->bChange == -1 && app::AskUnsavedData(title))
                return;
            // Cleared only while no covered individual is entered. The part that is filled,
            // employer or issuer, is kept for the next holder and the empty one is cleared; with
            // both filled only the holder goes, and with neither nothing is cleared.
            if (s->txt28->Text().isEmpty()) {
                const bool employer = !s->txtCompName->Text().isEmpty();
                const bool issuer = !s->txtIssuerName->Text().isEmpty();
                if (!employer && issuer) {
                    s->Clear1095Bholder();
                    s->Clear1095B_Part2();
                    SetFocusIfPossible(s->txt_FName);
                } else if (employer && !issuer) {
                    s->Clear1095Bholder();
                    s->Clear1095B_Part3();
                    SetFocusIfPossible(s->txt_FName);
                } else if (employer && issuer) {
                    s->Clear1095Bholder();
                    SetFocusIfPossible(s->txt_FName);
                }
            }
        }
        screen = s;
    } else {
        Screen1095C* s = OpenScreen1095C();
        if (s) {
            if (s->bChange == -1 && app::AskUnsavedData(title))
                return;
            // Three tests in turn, each reading the boxes afresh, since the step before may have
            // changed them. A form without an employer gets the company's part first. Then the
            // employee is cleared if there is no SSN, or if the person was picked in the upper
            // list; the employee of a form picked below is kept.
            if (s->txtCompName->Text().isEmpty()) {
                s->Clear1095Cform();
                CollectCompanyInfo();
                s->SetCompInfo();
                SetFocusIfPossible(s->txt_FName);
            }
            if (!s->txtCompName->Text().isEmpty() && s->txt_SSN->Text().isEmpty()) {
                s->Clear1095Cemployee();
                SetFocusIfPossible(s->txt_FName);
            }
            if (!s->txtCompName->Text().isEmpty() && !s->txt_SSN->Text().isEmpty() && bEmployeePicked == -1) {
                s->Clear1095Cemployee();
                SetFocusIfPossible(s->txt_SSN);
            }
        }
        screen = s;
    }
    if (screen) {
        screen->cmdCompPrint->SetEnabled(false);
        screen->cmdSave->SetEnabled(true);
        screen->cmdSave->SetCaption(QStringLiteral("&Save"));
        // The screen has a Delete button of its own, which has to offer the same action as the one
        // in this window.
        screen->cmdDelete->SetCaption(kCancelCaption);
        screen->cmdDelete->SetEnabled(true);
        screen->cmdDelete->SetForeColor(WindowTextColor());
        screen->cmdNew->SetEnabled(false);
    }

    // Both selections go, by Reselect, so that clearing them does not run a load over the new
    // form.
    Reselect(lstEmployee, -1);
    Reselect(lstFinishedW2, -1);
    cmdSave->SetCaption(QStringLiteral("&Save"));
    cmdDelete->SetCaption(kCancelCaption);
    cmdDelete->SetEnabled(true);
    cmdDelete->SetForeColor(WindowTextColor());
    lstEmployee->SetEnabled(false);
    lstFinishedW2->SetEnabled(false);
    cboCompany->SetEnabled(false);
    txtCompany->SetEnabled(false);
    cboSort->SetEnabled(false);
    EnableSearchControls(false);
    cmdSearch->SetEnabled(false);
    cmdNew->SetEnabled(false);
}

// The save of a 1095 form in the normal state. False when the screen's checks refused it.
bool frmDataList::SaveOpen1095(const QString& code, const QString& title)
{
    // A person who is an employee already gets his form updated, with rows added first if that
    // form is not stored; anybody else goes through SaveNewEmp, which stores employee and form.
    // True says only that the checks let the save run, or that no screen was open; whether the
    // form was kept is told by gFormSaved.
    Screen1095B* s95b = code == QLatin1String("1095B") ? OpenScreen1095B() : nullptr;
    Screen1095C* s95c = code == QLatin1String("1095C") ? OpenScreen1095C() : nullptr;
    Screen1095* screen = s95b ? static_cast<Screen1095*>(s95b) : static_cast<Screen1095*>(s95c);
    if (!screen)
        return true;

    bool stored = false;
    try {
        // A payee of the master list becomes a new employee: its list number may equal an
        // employee's PersID, which must not be written over. A 1095-B holder may have no SSN:
        // the screen knows its employee by number.
        if (!bPayeePicked)
            stored = s95b ? s95b->HolderOnFile() : CountEmployeeTIN(screen->txt_SSN->Text());
    } catch (const std::exception&) {
        // Not knowing is not the same as not stored: taken for a new person, an employee on file
        // could be added a second time.
        ui::MsgBox(QStringLiteral("The employee list could not be read, so the form was not saved. Please try again."),
                   ui::vbCritical, title);
        return false;
    }

    const auto verify = [&] { return s95b ? s95b->Verify1095B() : s95c->Verify1095C(); };
    bool passed = false;
    if (stored) {
        gNewFormAdded = 0;
        // The checks run before a row is added, so a refused form leaves no empty rows behind.
        passed = verify();
        if (passed) {
            // Form rows are added only for a form not stored yet: a person picked from the top
            // list may already have one, which is then the form shown.
            if (bEmployeePicked == -1) {
                RecordsetPtr snap;
                // Starts as true, so that a failed query leads to an update and not to a second
                // set of rows under the same key.
                bool exists = true;
                if (gDatabase().OpenSnap(snap,
                                         QStringLiteral("SELECT COUNT(*) FROM [") + code
                                             + QStringLiteral("] WHERE COMPFEDID = ? AND PERSID = ? AND ID_CLIENT = ?"),
                                         {db::Value(screen->txtCompanyID->Text().trimmed().toLongLong()),
                                          db::Value(screen->txtPersID->Text().trimmed().toLongLong()),
                                          db::Value(screen->lblIDClient->Text().trimmed())})) {
                    exists = !snap->Eof() && snap->Fields(0).toLongLong() > 0;
                    gDatabase().CloseSnap(snap);
                }
                if (!exists) {
                    if (s95b) {
                        // False says that nothing was stored and that the user has been told, so
                        // there are no rows for the update to write into.
                        if (!s95b->Insert1095B())
                            return false;
                    } else {
                        s95c->Insert1095C();
                    }
                }
            }
            s95b ? s95b->Update1095B() : s95c->Update1095C();
        }
    } else {
        passed = verify();
        if (passed)
            s95b ? s95b->SaveNewEmp() : s95c->SaveNewEmp();
    }
    if (!passed) {
        // A disabled New button is the sign of a new form under way. The button offers Cancel
        // again, so that the user can correct the form or give it up.
        if (!cmdNew->Enabled())
            cmdDelete->SetCaption(kCancelCaption);
        if (!screen->cmdNew->Enabled())
            screen->cmdDelete->SetCaption(kCancelCaption);
        return false;
    }
    // A save that stored nothing, or changed no value of the form, leaves the printed flag alone too.
    if (gFormSaved == -1 && screen->savedChanges && screen->txtCorrected->Text() == QLatin1String("X"))
        gDatabase().Execute(QStringLiteral("UPDATE [") + code + QStringLiteral("] SET PRINTED = 0 WHERE COMPFEDID = ")
                                + SqlHelp::NumberOrText(screen->txtCompanyID->Text()) + QStringLiteral(" AND PERSID = ")
                                + SqlHelp::NumberOrText(screen->txtPersID->Text()) + QStringLiteral(" AND ID_Client = ")
                                + SqlHelp::TextLiteral(screen->lblIDClient->Text()),
                            QStringLiteral("Reset Printed"));
    return true;
}

// Saves according to the state of the window. In the normal state the open transmittal or form is
// written; in the &Cancel state a new form is stored and the company is loaded afresh. The common
// end, which rebuilds the transmittals, removes blank employees and goes on to the next person,
// runs only if gFormSaved is -1.
void frmDataList::cmdSave_Click()
{
    const QString code = lblForm->Caption();
    const QString title = TitleOf(code);
    gNewFormAdded = 0;
    // Reset before the screens run, because they report through it; the -1 of an earlier save
    // would pass for success of this one.
    gFormSaved = 0;
    const QString state = cmdDelete->Caption();
    // Said before the screen's checks: nothing typed could be kept.
    if ((state == kDeleteCaption || state == kCancelCaption) && !gDatabase().CanChange())
        return;

    if (state == kDeleteCaption) {
        if (code == QLatin1String("1094B")) {
            if (Screen1094B* s = OpenScreen1094B())
                s->Update1094B();
        } else if (code == QLatin1String("1094C")) {
            if (Screen1094C* s = OpenScreen1094C(); s && s->Verify1094C())
                s->Update1094C();
        } else if (Is1095(code)) {
            // A refused form ends the save here, with the pick and the controls as they were, so
            // that it can be corrected.
            if (!SaveOpen1095(code, title))
                return;
        }
        // A form its judge refused is not saved: the pick stays whole, for the employee screen its
        // words name to load the same person (a payee of the master list by this SSN).
        if (!Is1095(code) || gFormSaved == -1)
            lblSSN->SetCaption(QString());
        lstEmployee->SetEnabled(true);
        lstFinishedW2->SetEnabled(true);
        cboCompany->SetEnabled(true);
        txtCompany->SetEnabled(true);
        cboSort->SetEnabled(true);
        EnableSearchControls(true);
        cmdSearch->SetEnabled(true);
        // New is still disabled, so a new form was saved although this window's button said
        // &Delete. The caption is set to &Cancel just to send cmdDelete_Click into its cancel
        // branch, which unlocks the window, clears the person and puts the caption back to
        // &Delete.
        if (Is1095(code) && !cmdNew->Enabled()) {
            cmdDelete->SetCaption(kCancelCaption);
            cmdDelete_Click();
        }
    } else if (state == kCancelCaption) {
        Screen1095* screen = nullptr;
        if (code == QLatin1String("1095B")) {
            if (Screen1095B* s = OpenScreen1095B()) {
                if (s->Verify1095B())
                    s->SaveNewEmp();
                screen = s;
            }
        } else if (code == QLatin1String("1095C")) {
            if (Screen1095C* s = OpenScreen1095C()) {
                if (s->Verify1095C())
                    s->SaveNewEmp();
                screen = s;
            }
        }
        ui::DoEvents();
        if (screen) {
            screen->cmdCompPrint->SetEnabled(true);
            screen->cmdDelete->SetCaption(kDeleteCaption);
        }
        ui::DoEvents();
        // The new form was not stored. This window keeps its &Cancel state and its locks, and what
        // was typed stays on the screen.
        if (gFormSaved == 0)
            return;
        Pause(200);
        if (code == QLatin1String("1095B")) {
            RunEntry(entryScreens().build1094B);
        } else if (code == QLatin1String("1095C")) {
            RunEntry(entryScreens().build1094C);
            if (screen && screen->txtCorrected->Text() == QLatin1String("X"))
                RunEntry(entryScreens().build1094CCorrected);
        }
        Pause(200);
        cmdSave->SetCaption(QStringLiteral("&Edit"));
        cmdNew->SetEnabled(true);
        cmdDelete->SetCaption(kDeleteCaption);
        cboCompany->SetEnabled(true);
        // cboCompany_Click works from the combo's text, so the company is put there first. Its
        // call then fills both lists again with the new form taken into account.
        cboCompany->SetText(txtCompany->Text());
        cboCompany_Click();
        ui::DoEvents();
        lstEmployee->SetEnabled(true);
        lstFinishedW2->SetEnabled(true);
        txtCompany->SetEnabled(true);
        cboSort->SetEnabled(true);
        EnableSearchControls(true);
        cmdSearch->SetEnabled(true);
    } else {
        ui::DoEvents();
    }

    // What follows is due to a form that was really stored, so another value ends the save here.
    if (gFormSaved != -1)
        return;
    Pause(200);
    if (code == QLatin1String("1095B")) {
        RunEntry(entryScreens().build1094B);
    } else if (code == QLatin1String("1095C")) {
        RunEntry(entryScreens().build1094C);
        ui::DoEvents();
        RunEntry(entryScreens().build1094CCorrected);
    }
    Pause(200);
    // Blank records of the company go: rows that hold nothing a user typed and no form. A named
    // employee stays whatever his SSN holds, with a form or without (one whose form was just
    // deleted included); an employee of another company is none of this save's business.
    if (const long long companyId = txtCompID->Text().trimmed().toLongLong(); companyId > 0)
        gDatabase().Run(data::DeleteBlankEmployeesSql(), {db::Value(companyId)}, QStringLiteral("Delete PERSON Blank record"));
    ui::DoEvents();

    if (bEmployeePicked == -1) {
        // On to the next employee without a form.
        const int i = lstEmployee->ListIndex();
        const int c = lstEmployee->ListCount();
        if (i < c - 1) {
            cboSort_Click();
            ui::DoEvents();
            // A saved form may take its employee out of the upper list. With row 4 of 12 saved, 11
            // left mean that the next person has moved up into the same row; if there are still
            // 12, he is one row further. Row and count were read before the refill for this
            // comparison.
            const int next = lstEmployee->ListCount() == c ? i + 1 : i;
            if (next >= 0 && next < lstEmployee->ListCount()) {
                // Loads the next employee, as a click on his row would.
                lstEmployee->SetListIndex(next);
                pnlCount1->SetCaption(QString::number(lstEmployee->ListIndex() + 1) + QStringLiteral(" of ")
                                      + QString::number(lstEmployee->ListCount()) + QStringLiteral(" employees"));
            } else {
                pnlCount1->SetCaption(QString::number(lstEmployee->ListCount()) + QStringLiteral(" employees"));
            }
        } else {
            // The last row has no next employee, so nobody further is loaded, and after the refill
            // the caption gives the plain number.
            if (c > 0)
                lstEmployee->SetListIndex(c - 1);
            cboSort_Click();
            ui::DoEvents();
            pnlCount1->SetCaption(QString::number(lstEmployee->ListCount()) + QStringLiteral(" employees"));
        }
    }
    pnlCount2->SetCaption(QString::number(lstFinishedW2->ListCount()) + QStringLiteral(" employees"));
    // A form from the upper list gets no message; there the window moves on to the next employee.
    if (bFinishedPicked == -1)
        ui::MsgBox(QStringLiteral("Tax form has been saved."), ui::vbInformation, title);
    ui::DoEvents();
}

// One button with two actions. In the &Cancel state it gives up the new form and unlocks the
// window. Otherwise it voids the form shown: after the question the form is saved with an X in its
// void box, the pick is run again, the transmittals are rebuilt and the lists refilled.
void frmDataList::cmdDelete_Click()
{
    const QString code = lblForm->Caption();
    const QString title = Is1095(code) ? TitleOf(code) : QString();
    if (NoCompany(txtCompany->Text())) {
        ui::MsgBox(QStringLiteral("Please select a company."), ui::vbExclamation, QStringLiteral("Tax Form"));
        return;
    }
    if (code == QLatin1String("1094B")) {
        ui::MsgBox(QStringLiteral("Please delete a 1095-B form, not 1094-B."), ui::vbExclamation, QStringLiteral("1094-B"));
        return;
    }
    if (code == QLatin1String("1094C")) {
        ui::MsgBox(QStringLiteral("Please delete a 1095-C form, not 1094-C."), ui::vbExclamation, QStringLiteral("1094-C"));
        return;
    }
    Screen1095B* s95b = code == QLatin1String("1095B") ? OpenScreen1095B() : nullptr;
    Screen1095C* s95c = code == QLatin1String("1095C") ? OpenScreen1095C() : nullptr;
    Screen1095* screen = s95b ? static_cast<Screen1095*>(s95b) : static_cast<Screen1095*>(s95c);

    if (cmdDelete->Caption() == kCancelCaption) {
        // The cancel of a new form.
        cmdNew->SetCaption(QStringLiteral("&New"));
        // Nothing is stored or asked in this branch; what stands in the person's boxes is cleared.
        // cmdSave_Click relies on that when it comes here after a save to reset the window.
        cmdDelete->SetCaption(kDeleteCaption);
        cmdDelete->SetEnabled(false);
        cmdNew->SetEnabled(true);
        lstEmployee->SetEnabled(true);
        lstFinishedW2->SetEnabled(true);
        Reselect(lstEmployee, -1);
        Reselect(lstFinishedW2, -1);
        cboCompany->SetEnabled(true);
        txtCompany->SetEnabled(true);
        cboSort->SetEnabled(true);
        EnableSearchControls(true);
        cmdSearch->SetEnabled(true);
        if (s95b)
            s95b->Clear1095Bholder();
        else if (s95c)
            s95c->Clear1095Cemployee();
        ui::DoEvents();
        if (screen) {
            screen->cmdCompPrint->SetEnabled(true);
            screen->cmdNew->SetCaption(QStringLiteral("&New"));
            screen->cmdDelete->SetCaption(kDeleteCaption);
            screen->cmdDelete->SetEnabled(false);
            screen->cmdNew->SetEnabled(true);
        }
        return;
    }

    // The void of the form shown.
    if (!(bFinishedPicked == -1 || lstFinishedW2->ListCount() == 0)) {
        // Reached with forms in the lower list but no pick there. An empty lower list does not
        // lead here: ShowsStoredForm further down then tells whether there is a form to ask about.
        ui::MsgBox(QStringLiteral("Please select an employee before deleting its tax record."), ui::vbExclamation, title);
        return;
    }
    // Said before the question: the answer could change nothing.
    if (!gDatabase().CanChange())
        return;
    cmdNew->SetEnabled(true);
    lstEmployee->SetEnabled(true);
    lstFinishedW2->SetEnabled(true);
    // A stored form on the screen is asked about even where the list holds no pick of it (the
    // lists refilled under it): the void deletes its rows.
    // Enter keeps the form (No is the default), and a form that went out is named as such.
    if ((lstFinishedW2->ListIndex() >= 0 || ShowsStoredForm(code, screen))
        && ui::MsgBox(QStringLiteral("Are you sure you want to delete this ") + title + QStringLiteral(" transaction?")
                          + WentOutNote(code, title, screen),
                      ui::vbYesNo + ui::vbExclamation + ui::vbDefaultButton2, title)
               != ui::vbYes) {
        // The form is kept, so its void box is emptied; an X left there would go into the rows
        // with the next save.
        if (screen)
            screen->txtVoid->SetText(QString());
        return;
    }
    if (screen) {
        // An empty first name is taken to mean that no person is on the screen.
        if (screen->txt_FName->Text().isEmpty())
            return;
        // Must be set before the update, which writes the boxes into the rows: the X is what marks
        // the form as void.
        screen->txtVoid->SetText(QStringLiteral("X"));
        if (s95b) {
            s95b->Update1095B();
            s95b->Clear1095B_Part234();
            // The form is stored as void: blanking its parts under the holder is no edit of the
            // user's, and the pick run next must not ask to save it.
            s95b->bChange = 0;
        } else {
            s95c->Update1095C();
            s95c->Clear1095Cemployee();
        }
        // A pick in the upper list empties lblFinishedIndex, so the label tells which list the
        // form came from and whose handler has to run.
        if (!lblFinishedIndex->Caption().isEmpty())
            lstFinishedW2_Click();
        else
            lstEmployee_Click();
        // Rebuilt after the void, so that the transmittals are made from the forms as they now
        // stand. The 1095-C has a second one for corrected forms.
        if (s95b) {
            RunEntry(entryScreens().build1094B);
        } else {
            RunEntry(entryScreens().build1094C);
            ui::DoEvents();
            RunEntry(entryScreens().build1094CCorrected);
        }
        screen->cmdDelete->SetCaption(kDeleteCaption);
    }
    cmdDelete->SetCaption(kDeleteCaption);
    cmdDelete->SetForeColor(WindowTextColor());
    // Refills the lists after the void and marks no row as shown, so that the next click below
    // loads its form.
    cboSort_Click();
    ShowListCounts();
    if (screen) {
        screen->cmdSave->SetEnabled(true);
        screen->cmdNew->SetEnabled(true);
        screen->cmdDelete->SetEnabled(true);
    }
    ui::DoEvents();
}
