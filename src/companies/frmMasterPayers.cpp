/*
 * Runs the screen where a company is picked, its details and employees are shown, and the company,
 * employee, import and filing screens are opened. A pick goes through cboCompany_Click, which
 * reads the id at the end of the combo entry and stores it in the caption of the hidden
 * lblPayerID; ShowCompanyDetails and FillEmployeeListBox then take it from there. When the form
 * becomes active again, Refresh reloads the combo and repeats the last pick. gOutsideMasterPayers
 * must not be -1 when the form is shown: at -1 Form_Load only places the window and Refresh
 * unloads it.
 */
#include "companies/frmMasterPayers.h"
#include "companies/frmCompany.h"
#include "companies/modCompany.h"
#include "data/DBObj.h"
#include "data/TextRoutines.h"
#include "app/DataListParts.h"
#include "app/Lists.h"
#include "app/MainWindowParts.h"
#include "app/RunState.h"
#include "app/Screens.h"
#include <QComboBox>
#include <QFontMetrics>

namespace {

// The prompts double as state: handlers compare the boxes' text with them to tell that nothing has
// been chosen or typed. Setting or testing a literal of its own instead of the constant would
// break those tests.
const QString kSelectCompany = QStringLiteral("Select Company");
const QString kSearchHint = QStringLiteral("Search for Employee");
const QString kSortHint = QStringLiteral("Select Sort Option");

// The key at the end of a list entry, pushed out of sight by blanks.
QString TrailingKey(const QString& entry)
{
    // Trimming first keeps blanks after the key from being taken for the separator. "Acme Ltd
    // 17" gives "17"; a text without blanks comes back whole, and an empty one stays empty, so
    // callers must still check that they got a number.
    const QString trimmed = entry.trimmed();
    const qsizetype blank = trimmed.lastIndexOf(QLatin1Char(' '));
    return blank < 0 ? trimmed : trimmed.mid(blank + 1);
}

QString FieldText(const std::unique_ptr<db::Recordset>& rs, int index)
{
    // The index is the column's place in the SELECT, so a changed column order must be followed in
    // each call.
    return rs->Fields(index).value().toString();
}

} // namespace

frmMasterPayers* frmMasterPayersForm() { return ui::Forms::Get<frmMasterPayers>(); }

frmMasterPayers::frmMasterPayers() : ui::Form(QStringLiteral("frmMasterPayers"))
{
    SetCaption(QStringLiteral("Manage Companies and Employees"));
    SetBorderStyle(ui::vbFixedDialog);
    SetClientSize(12240, 6840);

    auto label = [this](const char* name, const QString& caption, int left, int top, int width, int height) {
        auto* l = new ui::Label(this, QString::fromLatin1(name), caption);
        l->Move(left, top, width, height);
        return l;
    };
    auto title = [&label](const char* name, const QString& caption, int left, int top) {
        ui::Label* l = label(name, caption, left, top, 1800, 255);
        l->SetForeColor(QColor(0, 0, 255));
        l->SetFontBold(true);
        return l;
    };
    // Builds and places a push button; the click handlers are attached further down, once the
    // controls exist.
    auto button = [this](const char* name, const QString& caption, int left, int top, int width, int height) {
        auto* b = new ui::CommandButton(this, QString::fromLatin1(name), caption);
        b->Move(left, top, width, height);
        return b;
    };

    // The two rules are labels 15 units thick with a black background: Line1 parts the company
    // choice from the right side, Line2 parts the details from the employees.
    Line1 = label("Line1", QString(), 3720, 0, 15, 6840);
    Line2 = label("Line2", QString(), 3720, 2040, 8500, 15);
    for (ui::Label* line : {Line1, Line2})
        line->SetBackColor(QColor(0, 0, 0));

    Label4 = title("Label4", QStringLiteral("Company:"), 120, 600);
    cboCompany = new ui::PickBox(this, QStringLiteral("cboCompany"));
    cboCompany->Move(120, 900, 3500, 330);
    // This box lies over the combo's text part and shows the chosen entry. The combo spans 120 to
    // 3620 and the box 180 to 3310, which leaves the right end of the combo, with its arrow,
    // uncovered. It also remembers the last choice for cboCompany_LostFocus.
    txtPayerList = new ui::TextBox(this, QStringLiteral("txtPayerList"));
    txtPayerList->Move(180, 940, 3130, 250);
    txtPayerList->SetBorderStyle(0);
    txtPayerList->SetBackColor(QColor(255, 255, 255));
    txtPayerList->SetTabStop(false);
    cmdNewPayer = button("cmdNewPayer", QStringLiteral("Add New Company"), 120, 1560, 1905, 375);
    cmdNewPayer->SetToolTipText(QStringLiteral("Create new company"));

    Label1 = title("Label1", QStringLiteral("Company Details:"), 3840, 120);
    lblPayerName = label("lblPayerName", QString(), 3960, 435, 3795, 300);
    lblPayerName->SetFontBold(true);
    lblPayerName2 = label("lblPayerName2", QString(), 3960, 700, 3800, 300);
    lblTotalRecipients = label("lblTotalRecipients", QString(), 3960, 1600, 3000, 270);
    lblTotalRecipients->SetFontBold(true);
    lblTotalRecipients->SetFontSize(8.25);
    lblTINlabel = label("lblTINlabel", QStringLiteral("TIN: "), 7920, 440, 495, 210);
    lblPayerTIN = label("lblPayerTIN", QString(), 8400, 440, 1815, 300);
    // Both street lines of a company, at the 40 characters the company screen takes each, may need
    // three lines: the address and the city line take the lines their texts need, one below the
    // other, and the telephone stands below them, above the line that closes the details.
    lblPayerAddress = label("lblPayerAddress", QString(), 7920, 720, 4140, 210);
    lblPayerCityStateZip = label("lblPayerCityStateZip", QString(), 7920, 930, 4140, 210);
    for (ui::Label* l : {lblPayerAddress, lblPayerCityStateZip}) {
        l->SetWordWrap(true);
        l->SetAutoSize(true);
    }
    // Starting place only: 1785 plus the height of 255 ends at Line2's 2040. ShowCompanyDetails
    // moves the label to follow the address lines.
    lblPayerPhone = label("lblPayerPhone", QString(), 7920, 1785, 1815, 255);
    cmdPayerEdit = button("cmdPayerEdit", QStringLiteral("View/Edit"), 10620, 360, 1425, 375);
    cmdPayerEdit->SetToolTipText(QStringLiteral("View company information"));

    Label3 = title("Label3", QStringLiteral("Employees: "), 3840, 2160);
    Label2 = label("Label2", QStringLiteral("Sort Employees:  "), 3960, 2640, 1500, 255);
    cboSort = new ui::ComboBox(this, QStringLiteral("cboSort"));
    cboSort->Move(5550, 2580, 2085, 330);
    txtSearch = new ui::TextBox(this, QStringLiteral("txtSearch"));
    txtSearch->Move(8040, 2580, 2040, 330);
    txtSearch->SetMaxLength(40);
    txtSearch->SetText(kSearchHint);
    cmdRecipientEdit = button("cmdRecipientEdit", QStringLiteral("View/Edit"), 10620, 2880, 1425, 375);
    cmdRecipientEdit->SetToolTipText(QStringLiteral("View employee information"));
    lstEmployee = new ui::ListBox(this, QStringLiteral("lstEmployee"));
    lstEmployee->Move(3960, 3020, 6135, 2730);
    cmdImport = button("cmdImport", QStringLiteral("Import Employees"), 4080, 5880, 2775, 345);
    cmdImport->SetToolTipText(QStringLiteral("Import new recipient/payee list"));
    cmdNewRecipient = button("cmdNewRecipient", QStringLiteral("Add Employees Manually"), 7200, 5880, 2775, 345);
    cmdNewRecipient->SetToolTipText(QStringLiteral("Create new recipient/payee"));
    cmdClose = button("cmdClose", QStringLiteral("Close"), 9040, 6360, 1425, 375);
    cmdClose->SetCancel(true); // Esc closes the manager
    cmdTaxForm = button("cmdTaxForm", QStringLiteral("Start Filing"), 10620, 6360, 1425, 375);

    // Hidden controls stand at top 7000, below the client height of 6840, and are left out of the
    // tab order. Their click handlers are still connected below.
    auto hiddenButton = [&button](const char* name, const QString& caption) {
        ui::CommandButton* b = button(name, caption, 0, 7000, 1000, 300);
        b->SetVisible(false);
        b->SetTabStop(false);
        return b;
    };
    auto hiddenLabel = [&label](const char* name, const QString& caption = QString()) {
        ui::Label* l = label(name, caption, 0, 7000, 1000, 255);
        l->SetVisible(false);
        return l;
    };
    cmdPayerList = hiddenButton("cmdPayerList", QStringLiteral("Payers List"));
    cmdEmpList = hiddenButton("cmdEmpList", QStringLiteral("Payee List"));
    cmdDelete = hiddenButton("cmdDelete", QStringLiteral("Delete"));
    // The captions of these hidden labels are the screen's working memory. lblPayerID and
    // lblRecipientID carry the chosen ids from one handler to another, lblNewCompany carries an
    // entry for Refresh to select, and the address labels hold the single columns that
    // ShowCompanyDetails joins. The starting caption "Payer ID" is not empty, so code that needs
    // an id must also check that it is a number.
    lblPayerID = hiddenLabel("lblPayerID", QStringLiteral("Payer ID"));
    lblNewCompany = hiddenLabel("lblNewCompany");
    lblRecipientID = hiddenLabel("lblRecipientID", QStringLiteral("Recipient ID"));
    lblRecipientTIN = hiddenLabel("lblRecipientTIN", QStringLiteral("Recipient TIN"));
    lblPayerEIN = hiddenLabel("lblPayerEIN");
    lblPayerSSN = hiddenLabel("lblPayerSSN");
    lblAddress1 = hiddenLabel("lblAddress1");
    lblAddress2 = hiddenLabel("lblAddress2");
    lblCity = hiddenLabel("lblCity");
    lblState = hiddenLabel("lblState");
    lblZip = hiddenLabel("lblZip");
    lblProvince = hiddenLabel("lblProvince");
    lblPostalCode = hiddenLabel("lblPostalCode");
    lblCountryName = hiddenLabel("lblCountryName");

    // The screen's look: light grey, Arial 9 point; the list in a book face.
    SetBackColor(QColor(0xE0, 0xE0, 0xE0));
    // Runs over the controls created so far, so a control added after this loop would miss the
    // common font and background.
    for (ui::Control* c : Controls()) {
        // The rules would lose their black if they were given the grey background.
        if (c == Line1 || c == Line2)
            continue;
        c->SetFontName(QStringLiteral("Arial"));
        if (c != lblTotalRecipients)
            c->SetFontSize(9);
        if (auto* l = dynamic_cast<ui::Label*>(c))
            l->SetBackColor(QColor(0xE0, 0xE0, 0xE0));
    }
    // The details show the company as stored: an "&" in its name is no access key.
    for (ui::Label* l : {lblPayerName, lblPayerName2, lblTotalRecipients, lblPayerTIN, lblPayerAddress,
                         lblPayerCityStateZip, lblPayerPhone})
        l->SetUseMnemonic(false);
    // Has to come after the loop, which would otherwise set the list back to Arial 9.
    lstEmployee->SetFontName(QStringLiteral("Garamond"));
    lstEmployee->SetFontSize(11.25);

    OnLoad = [this] { Form_Load(); };
    OnActivate = [this] { Form_Activate(); };
    OnDeactivate = [this] { Form_Deactivate(); };
    OnQueryUnload = [this](int& cancel, int mode) { Form_QueryUnload(cancel, mode); };
    OnUnload = [this](int& cancel) { Form_Unload(cancel); };
    // A company picked from the open list sends the cursor on to the sort; one chosen by the keys
    // in the closed box keeps it there, for the next key.
    cboCompany->OnClick = [this] {
        // Read before cboCompany_Click, which itself sets the index and text of this combo.
        const bool byKey = cboCompany->ChosenByKey();
        cboCompany_Click();
        if (byKey)
            txtPayerList->SetVisible(false); // the cursor stays in the combo, which shows the entry
        else if (!lblPayerID->Caption().isEmpty())
            cboSort->TrySetFocus();
    };
    // With the cursor in it, the combo shows its own text (and the mark of the cursor) instead of
    // the box laid over it.
    cboCompany->OnKeyPress = [this](int&) { txtPayerList->SetVisible(false); };
    // Hiding the box only uncovers the combo; its text stays, so cboCompany_LostFocus can put the
    // choice back.
    cboCompany->OnGotFocus = [this] { txtPayerList->SetVisible(false); };
    cboCompany->OnLostFocus = [this] { cboCompany_LostFocus(); };
    cboCompany->OnDropDown = [this] { app::WidenDropDown(cboCompany); };
    // A new sort order needs no sorting in the list itself: the employees are read again with
    // another ORDER BY.
    cboSort->OnClick = [this] { FillEmployeeListBox(); };
    cmdEmpList->OnClick = [this] { FillEmployeeListBox(); };
    cmdPayerList->OnClick = [this] { Refresh(false); };
    txtPayerList->OnClick = [this] { txtPayerList->SetSelStart(0); };
    txtPayerList->OnGotFocus = [this] { txtPayerList->SetSelStart(0); };
    cmdNewPayer->OnClick = [this] { cmdNewPayer_Click(); };
    cmdPayerEdit->OnClick = [this] { cmdPayerEdit_Click(); };
    cmdNewRecipient->OnClick = [this] { cmdNewRecipient_Click(); };
    cmdRecipientEdit->OnClick = [this] { cmdRecipientEdit_Click(); };
    cmdImport->OnClick = [this] { cmdImport_Click(); };
    cmdTaxForm->OnClick = [this] { cmdTaxForm_Click(); };
    cmdClose->OnClick = [this] { cmdClose_Click(); };
    cmdDelete->OnClick = [this] { cmdDelete_Click(); };
    lstEmployee->OnClick = [this] { lstEmployee_Click(); };
    // A double click presses the edit button instead of calling its handler, so both ways in share
    // one path. The click that comes first has already stored the employee's id.
    lstEmployee->OnDblClick = [this] { cmdRecipientEdit->SetValue(true); };
    // Entering the box drops the former search and selects the whole hint, so the first typed
    // character replaces it.
    txtSearch->OnGotFocus = [this] {
        txtSearch->SetText(kSearchHint);
        txtSearch->SetSelStart(0);
        txtSearch->SetSelLength(txtSearch->Text().size());
    };
    txtSearch->OnKeyPress = [this](int& k) { txtSearch_KeyPress(k); };
}

void frmMasterPayers::Form_Load()
{
    Move(0, 0);
    // -1 marks the screen as closed. Loading stops here, and Refresh unloads the form when it is
    // activated in that state.
    if (gOutsideMasterPayers == -1)
        return;
    cboSort->Clear();
    cboSort->AddItem(QStringLiteral("TIN"));
    cboSort->AddItem(QStringLiteral("First Name"));
    cboSort->AddItem(QStringLiteral("Last Name"));
    // The hint is not one of the entries; FillEmployeeListBox turns it into "TIN" when the first
    // list is filled.
    cboSort->SetText(kSortHint);
    PayerList();
    UnloadOtherForms();
    // Set after PayerList, which clears the combo before filling it.
    cboCompany->SetText(kSelectCompany);
    lblTINlabel->SetVisible(false);
    // Nothing here can work without a company; cboCompany_Click enables these controls again once
    // it has a valid id.
    for (ui::Control* c : std::initializer_list<ui::Control*>{cmdPayerEdit, cmdRecipientEdit, cboSort, txtSearch,
                                                              cmdImport, cmdNewRecipient, cmdTaxForm})
        c->SetEnabled(false);
    lstEmployee->SetVisible(false);
    cmdRecipientEdit->SetVisible(false);
    txtSearch->SetVisible(false);
    // With the list hidden, the two buttons move up into its place: 3100 lies just below the
    // list's top of 3020. FillEmployeeListBox moves them down again when there are employees.
    cmdImport->SetTop(3100);
    cmdNewRecipient->SetTop(3100);
    gOutsideMasterPayers = 0;
    gOutsideDataList = -1;
    SetTutorialTab(2);
}

void frmMasterPayers::UnloadOtherForms()
{
    // Matched against the form's Name, so a form that must survive the opening of this screen has
    // to be listed here under exactly that name. This screen is in the list because it is itself
    // being loaded.
    static const QStringList keep{QStringLiteral("frmMasterPayers"), QStringLiteral("frmBackground"),
                                  QStringLiteral("frmTutorial"), QStringLiteral("frmQuickHelp"),
                                  QStringLiteral("frmMain")};
    for (ui::Form* f : ui::Forms::All()) {
        if (keep.contains(f->Name()))
            continue;
        f->Unload();
    }
    // The data list window is reached through its own accessor and may not exist, hence the test.
    if (app::DataListParts* list = app::DataList())
        list->Window().Unload();
}

void frmMasterPayers::PayerList()
{
    // Cleared before the database is tested, so without an open database the combo ends up empty
    // instead of keeping old entries.
    cboCompany->Clear();
    db::Database* db = gDatabase().GetDBHandle();
    if (!db)
        return;
    // CompanyID closes the sort so that companies with equal names keep a fixed order.
    std::unique_ptr<db::Recordset> rs =
        db->OpenRecordset(QStringLiteral("SELECT CompanyID, NAME, NAME2, OFFICECODE FROM COMPANY ORDER BY NAME, NAME2, COMPANYID;"),
                          db::dbOpenSnapshot);
    // Entries as the forms' company list shows them: the office code tells two branches apart.
    for (; !rs->Eof(); rs->MoveNext()) {
        // cboCompany_Click takes the last word of an entry as the company's id, so whatever
        // CompanyEntry builds must end with it.
        cboCompany->AddItem(app::CompanyEntry(FieldText(rs, 3), FieldText(rs, 1), FieldText(rs, 2), rs->Fields(0).value().toLongLong()));
        // NewIndex refers to the entry just added, so this call has to follow AddItem directly.
        app::KeyCompanyEntry(cboCompany, cboCompany->NewIndex(), FieldText(rs, 3), FieldText(rs, 1));
    }
    rs->Close();
}

void frmMasterPayers::cboCompany_Click()
{
    const QString text = cboCompany->Text();
    // The prompt or an empty text is no choice: the overlay is emptied and hidden, while the
    // details and lblPayerID stay as they are.
    if (text == kSelectCompany || text.isEmpty()) {
        txtPayerList->SetText(QString());
        txtPayerList->SetVisible(false);
        return;
    }
    // Completes the text to the first entry that begins with it, ignoring case: with entries for
    // "Baker" and "Bates", "ba" selects "Baker" and "bat" selects "Bates". Refresh relies on this
    // as well, since it sets a text and calls this handler without touching the index.
    for (int i = 0; i < cboCompany->ListCount(); ++i) {
        if (cboCompany->List(i).left(text.size()).compare(text, Qt::CaseInsensitive) == 0) {
            // Index and text are set only where they differ, which avoids needless changes to the
            // combo from within its own click handler.
            if (cboCompany->ListIndex() != i)
                cboCompany->SetListIndex(i);
            if (cboCompany->Text() != cboCompany->List(i))
                cboCompany->SetText(cboCompany->List(i));
            break;
        }
    }
    txtPayerList->SetVisible(true);
    txtPayerList->SetText(cboCompany->Text());
    txtPayerList->SetSelStart(0);

    const QString key = TrailingKey(cboCompany->Text());
    bool ok = false;
    const long long id = key.toLongLong(&ok);
    // An id must be a whole number from 1 to 2147483647, the largest signed 32-bit value. "17"
    // passes; "0", "Ltd" and 2147483648 do not, and then the screen goes back to its prompt with
    // no company chosen.
    if (key.isEmpty() || !ok || id < 1 || id > 2147483647LL) {
        ResetMasterScreen();
        cboCompany->SetText(kSelectCompany);
        txtPayerList->SetText(QString());
        txtPayerList->SetVisible(false);
        return;
    }
    // Must be set before the two calls below: both read the company's id from this caption, not
    // from the combo.
    lblPayerID->SetCaption(QString::number(id));
    const bool any = cboCompany->ListCount() > 0;
    if (any) {
        for (ui::Control* c : std::initializer_list<ui::Control*>{cmdPayerEdit, cmdRecipientEdit, cboSort, txtSearch,
                                                                  cmdImport, cmdNewRecipient})
            c->SetEnabled(true);
    }
    cmdTaxForm->SetEnabled(any);
    ShowCompanyDetails();
    // Lets pending events run, so the details can be painted before the employees are read. Other
    // handlers may run here too.
    ui::DoEvents();
    FillEmployeeListBox();
    ui::DoEvents();
    if (!lblPayerTIN->Caption().isEmpty())
        lblTINlabel->SetVisible(true);
    // Marks the new company as dealt with; left filled, it would make Refresh select that entry
    // again.
    lblNewCompany->SetCaption(QString());
}

// Left, the combo shows the company chosen under the box laid over it, or the prompt.
void frmMasterPayers::cboCompany_LostFocus()
{
    const QString chosen = txtPayerList->Text();
    if (!chosen.isEmpty()) {
        if (cboCompany->Text() != chosen)
            cboCompany->SetText(chosen);
        txtPayerList->SetVisible(true);
    } else if (cboCompany->Text().isEmpty()) {
        cboCompany->SetText(kSelectCompany);
    }
}

void frmMasterPayers::ShowCompanyDetails()
{
    RecordsetPtr snap;
    if (gDatabase().OpenSnap(snap,
                             QStringLiteral("SELECT NAME, NAME2, ADDRESS1, ADDRESS2, CITY, STATE, ZIP, PROVINCE, "
                                            "POSTALCODE, COUNTRYNAME, TELEPHONE, COMP_ID, E_SSN FROM COMPANY WHERE "
                                            "COMPANYID = ?;"),
                             {CompanyIdFromText(lblPayerID->Caption())})) {
        if (!snap->Eof()) {
            // Pairs the columns with labels purely by position: the first row takes field 0, NAME,
            // and the last takes field 12, E_SSN. A column added to the SELECT needs a row at the
            // same place here. Names, street lines, city and country go through QuoteToApostrophe;
            // codes and numbers are shown as stored.
            const struct {
                ui::Label* label;
                bool convert;
            } columns[] = {{lblPayerName, true}, {lblPayerName2, true}, {lblAddress1, true},   {lblAddress2, true},
                           {lblCity, true},      {lblState, false},     {lblZip, false},       {lblProvince, false},
                           {lblPostalCode, false}, {lblCountryName, true}, {lblPayerPhone, false}, {lblPayerEIN, false},
                           {lblPayerSSN, false}};
            int i = 0;
            for (const auto& c : columns) {
                const QString v = snap->Fields(i++).value().toString();
                c.label->SetCaption(c.convert ? QuoteToApostrophe(v) : v);
            }
            lblTINlabel->SetVisible(true);
        }
        gDatabase().CloseSnap(snap);
    }
    ui::DoEvents();
    // COMP_ID goes before E_SSN when a company has both.
    if (!lblPayerEIN->Caption().isEmpty())
        lblPayerTIN->SetCaption(lblPayerEIN->Caption());
    else if (!lblPayerSSN->Caption().isEmpty())
        lblPayerTIN->SetCaption(lblPayerSSN->Caption());
    lblPayerAddress->SetCaption(lblAddress1->Caption() + QStringLiteral("  ") + lblAddress2->Caption());
    const QString city = lblCity->Caption();
    // The filled columns choose the form of the line. A state gives "Austin, TX 78701"; province
    // and postal code give "Toronto, ON, M5V 1A1,  Canada"; a postal code alone gives "Paris,
    // 75001,  France". The state is tested first, so it wins even if a province is stored too.
    if (!lblState->Caption().isEmpty())
        lblPayerCityStateZip->SetCaption(city + QStringLiteral(", ") + lblState->Caption() + QStringLiteral(" ")
                                         + lblZip->Caption());
    else if (!lblProvince->Caption().isEmpty() && !lblPostalCode->Caption().isEmpty())
        lblPayerCityStateZip->SetCaption(city + QStringLiteral(", ") + lblProvince->Caption() + QStringLiteral(", ")
                                         + lblPostalCode->Caption() + QStringLiteral(",  ") + lblCountryName->Caption());
    else if (!lblPostalCode->Caption().isEmpty())
        lblPayerCityStateZip->SetCaption(city + QStringLiteral(", ") + lblPostalCode->Caption() + QStringLiteral(",  ")
                                         + lblCountryName->Caption());
    // Placed only now, because the labels size themselves to their captions. With the address at
    // 720 and both labels 210 high, the city line stands at 930 and the telephone at 930 + 210 +
    // 20 = 1160; a longer address pushes both down.
    lblPayerCityStateZip->SetTop(lblPayerAddress->Top() + lblPayerAddress->Height());
    lblPayerPhone->SetTop(lblPayerCityStateZip->Top() + lblPayerCityStateZip->Height() + 20);
}

void frmMasterPayers::FillEmployeeListBox()
{
    // Reached from a company pick, a new sort order and the hidden cmdEmpList, so the id is
    // checked here again. Without one the list is left untouched.
    const QString idText = lblPayerID->Caption();
    if (idText.isEmpty())
        return;
    bool ok = false;
    const long long id = idText.trimmed().toLongLong(&ok);
    // Catches the label's starting caption: "Payer ID" is not a number, so it is blanked and
    // nothing is read.
    if (!ok) {
        lblPayerID->SetCaption(QString());
        return;
    }
    if (id == 0)
        return;
    // Must come before the sort text is read for the query, so that a company picked for the first
    // time is listed by TIN.
    if (cboSort->Text() == kSortHint)
        cboSort->SetText(QStringLiteral("TIN"));
    // The refilled list has no chosen employee, so the former one's id and number must not stay
    // behind for the edit screen.
    lblRecipientID->SetCaption(QString());
    lblRecipientTIN->SetCaption(QString());
    txtSearch->SetText(kSearchHint);
    lstEmployee->Clear();
    // Upkeep of the stored names: a file that can only be read keeps them, and the list reads them so.
    if (!gDatabase().IsReadOnly()) {
        // These updates cover the whole PERSON table, not just the chosen company, and run at each
        // filling of the list.
        gDatabase().Execute(QStringLiteral("UPDATE PERSON SET ControlID = '' WHERE ControlID IS NULL;"),
                            QStringLiteral("Reset Control"));
        gDatabase().Execute(QStringLiteral("UPDATE PERSON SET FNAME = '' WHERE FNAME IS NULL;"), QStringLiteral("Reset FNAME"));
        gDatabase().Execute(QStringLiteral("UPDATE PERSON SET LNAME = '' WHERE LNAME IS NULL;"), QStringLiteral("Reset LNAME"));
    }

    // id has been parsed as a number, so only digits enter the statement. NameList and PersID must
    // stay fields 0 and 1, which the loop below reads by position.
    QString sql = QStringLiteral("SELECT NameList, PersID, SSN, FNAME, LNAME, NAME2 FROM PERSON WHERE COMPANYID = %1")
                      .arg(id);
    const QString sort = cboSort->Text();
    // Compares with the entries added in Form_Load; the words must agree in both places. Another
    // text leaves the statement without an ORDER BY.
    if (sort == QLatin1String("TIN"))
        sql += QStringLiteral(" ORDER BY SSN, PERSID;");
    else if (sort == QLatin1String("Last Name"))
        sql += QStringLiteral(" ORDER BY LNAME, FNAME;");
    else if (sort == QLatin1String("First Name"))
        sql += QStringLiteral(" ORDER BY FNAME, LNAME;");
    if (db::Database* db = gDatabase().GetDBHandle()) {
        std::unique_ptr<db::Recordset> rs = db->OpenRecordset(sql, db::dbOpenSnapshot);
        const QFontMetrics metrics(lstEmployee->Font());
        for (; !rs->Eof(); rs->MoveNext()) {
            // The entry is the name, 122 blanks and PersID. For "Doe, Jane" and 42,
            // lstEmployee_Click gets "42" back through TrailingKey, which is why the id has to
            // stand last.
            const QString entry =
                QuoteToApostrophe(FieldText(rs, 0)) + QStringLiteral("  ") + QString(120, QLatin1Char(' ')) + FieldText(rs, 1);
            lstEmployee->AddItem(entry);
            // The list scrolls across as far as a name reaches; the key lies beyond, out of sight.
            if (metrics.horizontalAdvance(entry) > widestEntry_) {
                widestEntry_ = 400;
                lstEmployee->SetHorizontalExtent(ui::PixelsToTwips(400));
            }
        }
        rs->Close();
    }
    const int count = lstEmployee->ListCount();
    lblTotalRecipients->SetCaption(QString::number(count) + QStringLiteral(" employees"));
    ui::DoEvents();
    if (count > 0) {
        // Below the list, which ends at 3020 + 2730 = 5750.
        cmdImport->SetTop(5880);
        cmdNewRecipient->SetTop(5880);
        lstEmployee->SetVisible(true);
        cmdRecipientEdit->SetVisible(true);
        // Stays disabled until lstEmployee_Click has an employee's id.
        cmdRecipientEdit->SetEnabled(false);
    } else {
        lstEmployee->SetVisible(false);
        cmdRecipientEdit->SetVisible(false);
        txtSearch->SetVisible(false);
        cmdImport->SetTop(3100);
        cmdNewRecipient->SetTop(3100);
    }
    // Decides for both branches above: 8 employees show no search box, 9 do.
    txtSearch->SetVisible(count > 8);
    ui::DoEvents();
}

void frmMasterPayers::lstEmployee_Click()
{
    const QString entry = lstEmployee->Text();
    // The employee screens are opened without an id as argument; the choice is kept in this
    // caption.
    lblRecipientID->SetCaption(TrailingKey(entry));
    // Takes the number from the first 12 characters of NameList: "123-45-6789 Doe" yields
    // "123-45-6789 ", and trimming removes the blank. A change to how NameList begins would break
    // this.
    lblRecipientTIN->SetCaption(entry.left(12).trimmed());
    if (!lblRecipientID->Caption().isEmpty())
        cmdRecipientEdit->SetEnabled(true);
}

void frmMasterPayers::txtSearch_KeyPress(int& keyAscii)
{
    const QString text = txtSearch->Text();
    // Backspace leaves the current selection alone, and an empty box or the hint is nothing to
    // search for.
    if (keyAscii == ui::kCharBack || text.trimmed().isEmpty() || text == kSearchHint)
        return;
    // Deselecting first means that a search without a hit leaves no employee selected.
    lstEmployee->SetListIndex(-1);
    for (int i = 0; i < lstEmployee->ListCount(); ++i) {
        // The text may stand anywhere in the entry, in either case, and the first hit in list
        // order wins.
        if (lstEmployee->List(i).contains(text, Qt::CaseInsensitive)) {
            lstEmployee->SetListIndex(i);
            return;
        }
    }
}

void frmMasterPayers::ResetMasterScreen()
{
    // Leaves the combo's text empty but its entries in place; cboCompany_Click and Refresh put the
    // prompt in afterwards. lblNewCompany is not among the labels cleared here, so a new company
    // waiting to be selected outlives a reset.
    cboCompany->SetText(QString());
    txtPayerList->SetText(QString());
    for (ui::Label* l : {lblPayerName, lblPayerName2, lblTotalRecipients, lblPayerTIN, lblPayerAddress,
                         lblPayerCityStateZip, lblPayerPhone})
        l->SetCaption(QString());
    cboSort->SetText(kSortHint);
    txtSearch->SetText(kSearchHint);
    txtSearch->SetEnabled(false);
    lstEmployee->Clear();
    for (ui::Control* c : std::initializer_list<ui::Control*>{cmdPayerEdit, cmdRecipientEdit, cmdImport, cmdNewRecipient})
        c->SetEnabled(false);
    for (ui::Label* l : {lblPayerID, lblPayerEIN, lblPayerSSN, lblRecipientID, lblRecipientTIN, lblAddress1, lblAddress2,
                         lblCity, lblState, lblZip, lblProvince, lblPostalCode, lblCountryName})
        l->SetCaption(QString());
    lblTINlabel->SetVisible(false);
}

// ---- refresh after another screen ----------------------------------------------------------------

void frmMasterPayers::Form_Activate() { Refresh(true); }

// With activation true the combo is reloaded and the last company picked again; with false, from
// the hidden cmdPayerList, the entries are kept unless a new company has to be found among them.
void frmMasterPayers::Refresh(bool activation)
{
    // The screen has been marked closed, so it is unloaded instead of being filled again.
    if (gOutsideMasterPayers == -1) {
        Unload();
        return;
    }
    if (activation)
        PayerList();
    ui::DoEvents();
    if (activation) {
        // PayerList has just cleared the combo, so the text saved by Form_Deactivate is put back.
        // cboCompany_Click then rereads the details and employees, which picks up changes made on
        // another screen.
        if (!lblPayerID->Caption().isEmpty()) {
            cboCompany->SetText(mLastCompanyText);
            cboCompany_Click();
        }
    } else if (!lblNewCompany->Caption().isEmpty() && !lblPayerID->Caption().isEmpty()) {
        cboCompany->SetText(lblNewCompany->Caption());
        cboCompany_Click();
    }
    // Neither a chosen nor a new company, as after "Add New Company" was left without a result:
    // the screen goes back to its prompt.
    if (lblNewCompany->Caption().isEmpty() && lblPayerID->Caption().isEmpty()) {
        ResetMasterScreen();
        cboCompany->SetText(kSelectCompany);
        if (!activation) {
            txtPayerList->SetText(QString());
            txtPayerList->SetVisible(false);
        }
    }
    // The usual way back after adding a company, since cmdNewPayer_Click emptied lblPayerID. An
    // activation has already reloaded the combo above; otherwise it is read now, so that the new
    // entry can be found.
    if (!lblNewCompany->Caption().isEmpty() && lblPayerID->Caption().isEmpty()) {
        if (!activation)
            PayerList();
        cboCompany->SetText(lblNewCompany->Caption());
        cboCompany_Click();
    }
    // Also serves the first activation: lblPayerID still reads "Payer ID" and no company text has
    // been saved, so the combo was set to an empty text above.
    if (cboCompany->Text().isEmpty())
        cboCompany->SetText(kSelectCompany);
    if (cboCompany->ListCount() == 0) {
        cmdTaxForm->SetEnabled(false);
        cmdTaxForm->SetToolTipText(QStringLiteral("You must have at least one company and employee before creating forms"));
    } else {
        cmdTaxForm->SetEnabled(true);
    }
    if (!lblPayerTIN->Caption().isEmpty())
        lblTINlabel->SetVisible(true);
}

// Keeps the company for the next Refresh. The prompt or an empty combo does not overwrite the text
// saved earlier.
void frmMasterPayers::Form_Deactivate()
{
    txtSearch->SetText(kSearchHint);
    const QString text = cboCompany->Text();
    if (text != kSelectCompany && !text.isEmpty())
        mLastCompanyText = text;
}

void frmMasterPayers::Form_QueryUnload(int& /*cancel*/, int /*unloadMode*/)
{
    SetMainPayerPanel(cboCompany->Text());
    ResetMasterScreen();
    mLastCompanyText.clear();
    // From here on the screen counts as closed until an opener sets the flag to 0. The cancel
    // argument is left alone, so this handler does not hold up the unloading.
    gOutsideMasterPayers = -1;
    gOutsideDataList = -1;
}

void frmMasterPayers::Form_Unload(int& /*cancel*/)
{
    SetMainPayerPanel(cboCompany->Text());
    mLastCompanyText.clear();
}

void frmMasterPayers::SetMainPayerPanel(const QString& text)
{
    app::SetPayerPanel(text);
}

// ---- the openers ---------------------------------------------------------------------------------

void frmMasterPayers::cmdNewPayer_Click()
{
    gOutsideDataList = -1;
    gOutsideMasterPayers = 0;
    // Without an id, the Refresh after the company screen either selects the entry in
    // lblNewCompany or resets the screen; it does not return to the company shown before.
    lblPayerID->SetCaption(QString());
    frmCompany* f = frmCompanyForm();
    // The same form serves adding and editing, told apart by these two boxes: 0 and 1 here, 1 and
    // 0 in cmdPayerEdit_Click. They are set before Show, because a modal Show returns only after
    // the form has closed.
    f->chkChgMade->SetValue(0);
    f->chkNewRec->SetValue(1);
    f->txtCoName->SetText(QString());
    f->cmdBlankScreen->SetValue(true);
    f->SetCaption(QStringLiteral("Add Company"));
    f->Show(ui::vbModal);
}

void frmMasterPayers::cmdPayerEdit_Click()
{
    if (cboCompany->Text() == kSelectCompany || cboCompany->Text().isEmpty())
        return;
    // Set to 0 before the other screen opens; at -1, Refresh would unload this form on the way
    // back.
    gOutsideMasterPayers = 0;
    gOutsideDataList = -1;
    frmCompany* f = frmCompanyForm();
    f->chkChgMade->SetValue(1);
    f->chkNewRec->SetValue(0);
    f->SetCaption(QStringLiteral("Edit Company"));
    f->Show(ui::vbModal);
}

void frmMasterPayers::cmdNewRecipient_Click()
{
    if (cboCompany->Text() == kSelectCompany || cboCompany->Text().isEmpty())
        return;
    gOutsideMasterPayers = 0;
    gOutsideDataList = -1;
    // Adding starts without a chosen employee, whereas cmdRecipientEdit_Click keeps the id stored
    // by lstEmployee_Click.
    lblRecipientID->SetCaption(QString());
    lblRecipientTIN->SetCaption(QString());
    // The screen is opened through a hook that may not be set, hence the test. True asks for a new
    // employee, false for the chosen one.
    if (entryScreens().showEmployeeScreen)
        entryScreens().showEmployeeScreen(true);
    // The cursor comes back to the button that opened the screen.
    if (!IsUnloaded())
        cmdNewRecipient->TrySetFocus();
}

void frmMasterPayers::cmdRecipientEdit_Click()
{
    if (cboCompany->Text() == kSelectCompany || cboCompany->Text().isEmpty())
        return;
    gOutsideMasterPayers = 0;
    gOutsideDataList = -1;
    txtSearch->SetText(kSearchHint);
    if (entryScreens().showEmployeeScreen)
        entryScreens().showEmployeeScreen(false);
}

void frmMasterPayers::cmdImport_Click()
{
    // An empty name label means that no company's details have been loaded. This is the one case
    // here that tells the user; the checks after it return without a message of their own.
    if (lblPayerName->Caption().isEmpty()) {
        ui::MsgBox(QStringLiteral("Please select a company first."), ui::vbOKOnly + ui::vbInformation,
                   QStringLiteral("Companies and Employees"));
        return;
    }
    if (cboCompany->Text() == kSelectCompany || cboCompany->Text().isEmpty())
        return;
    // An import stores employees: refused before its error tables are emptied.
    if (!gDatabase().CanChange())
        return;
    gOutsideMasterPayers = 0;
    gOutsideDataList = -1;
    gDatabase().Execute(QStringLiteral("DELETE FROM PayeeCntErr;"), QStringLiteral("Clear off PayeeCntErr table"));
    gDatabase().Execute(QStringLiteral("DELETE FROM TempPayeeErr;"), QStringLiteral("Reset TempPayeeErr table"));
    // The import concerns the company as a whole, so no single employee stays chosen.
    lblRecipientID->SetCaption(QString());
    lblRecipientTIN->SetCaption(QString());
    if (entryScreens().showEmployeeImport)
        entryScreens().showEmployeeImport();
}

void frmMasterPayers::cmdTaxForm_Click()
{
    if (cboCompany->Text().isEmpty())
        return;
    // The hub is closed first, by way of its own button, and only then is the main window's menu
    // opened. After this line nothing of this form is used any more, which must stay so because it
    // has been unloaded.
    cmdClose->SetValue(true);
    if (app::MainWindowParts* main = app::MainWindow(); main && main->cmdPopupMenu)
        main->cmdPopupMenu->SetValue(true);
}

void frmMasterPayers::cmdClose_Click()
{
    // Has to come before Unload, whose handlers blank the combo.
    SetMainPayerPanel(cboCompany->Text());
    Unload();
}

void frmMasterPayers::cmdDelete_Click()
{
    // Changes no record: it blanks the screen and reads the companies again. The reset comes
    // first, as it empties the combo's text but not its entries.
    ResetMasterScreen();
    ui::DoEvents();
    PayerList();
}

void OpenCompanyHub()
{
    // Must precede Show: with the flag still at -1 from the last closing, Form_Load would stop
    // early and Refresh would unload the form.
    gOutsideMasterPayers = 0;
    frmMasterPayersForm()->Show();
    // Set after Show so that tab 1 stands, since Form_Load sets tab 2.
    SetTutorialTab(1);
}
