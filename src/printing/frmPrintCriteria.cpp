/*
 * Leads the user through the choice of a report, then prepares and previews it. The boxes open
 * step by step: the report click decides whether a company is needed, the company click whether an
 * employee or a tax form comes next, and the preview button is enabled on the way. The chosen ids
 * pass through hidden text boxes, and Choice gathers them with the visible texts for the SQL
 * builders. The preview click runs one of the Run methods, which replace named queries, preview
 * the report files and drop the queries again.
 */
#include "printing/frmPrintCriteria.h"
#include "printing/ReportPreview.h"
#include "data/DBObj.h"
#include "data/Services.h"
#include "data/TextRoutines.h"
#include "app/Lists.h"
#include "app/MainWindowParts.h"
#include "app/RunState.h"
#include "app/Screens.h"
#include <cmath>

namespace {

const QString kTitle = QStringLiteral("Companies & Employees Reports");
// These texts are compared as well as shown: SetPayerID, SetPersID, Choice and the click handlers
// recognise "all" and "none" by them, so the list entry and the test must use the same constant.
const QString kAllCompanies = QStringLiteral("All Companies");
const QString kAllEmployees = QStringLiteral("All Employees");
const QString kNone = QStringLiteral("NONE");
const QString kSelectCompany = QStringLiteral("Select Company");
const QString kSelectEmployees = QStringLiteral("Select Employee(s)");
const QString kSelectForm = QStringLiteral("Select Form");
const QString kSelectReport = QStringLiteral("Select Report");

// The Summary report and the typed Totals report choose company, employee and form alike.
bool ChoosesForms(const QString& kind) { return kind == reports::kSummaryReport || kind == reports::kTotalsReport; }

QString FieldText(const std::unique_ptr<db::Recordset>& rs, const char* name)
{
    return rs->Fields(QString::fromLatin1(name)).value().toString();
}

// A whole number of twips, a half going to the even neighbour, never below 0.
int PlacedAt(double twips)
{
    return std::max(0, static_cast<int>(std::nearbyint(twips)));
}

} // namespace

frmPrintCriteria* frmPrintCriteriaForm() { return ui::Forms::Get<frmPrintCriteria>(); }

void InstallReportScreens()
{
    // The form is asked for when the callback runs, not when it is installed.
    entryScreens().showPrintCriteria = [] { frmPrintCriteriaForm()->Show(); };
}

frmPrintCriteria::frmPrintCriteria() : ui::Form(QStringLiteral("frmPrintCriteria"))
{
    SetCaption(kTitle);
    SetBorderStyle(ui::vbFixedDialog);
    SetClientSize(4320, 5520);
    SetBackColor(QColor(0xE0, 0xE0, 0xE0));

    auto label = [this](const char* name, const QString& caption, int left, int top, int width) {
        auto* l = new ui::Label(this, QString::fromLatin1(name), caption);
        l->Move(left, top, width, 225);
        l->SetFontName(QStringLiteral("Arial"));
        l->SetFontSize(8.25);
        l->SetFontBold(true);
        l->SetBackColor(QColor(0xE0, 0xE0, 0xE0));
        return l;
    };
    // The text given here is only a prompt; the lists are filled in Form_Load and by the company
    // click.
    auto place = [](auto* c, const QString& text, int top, int width) {
        c->Move(240, top, width, 345);
        c->SetFontName(QStringLiteral("Arial"));
        c->SetFontSize(9);
        c->SetText(text);
        return c;
    };
    auto combo = [this, place](const char* name, const QString& text, int top, int width) {
        return place(new ui::ComboBox(this, QString::fromLatin1(name)), text, top, width);
    };
    auto button = [this](const char* name, const QString& caption, int left, int top) {
        auto* b = new ui::CommandButton(this, QString::fromLatin1(name), caption);
        b->Move(left, top, 1335, 405);
        b->SetFontName(QStringLiteral("Arial"));
        b->SetFontSize(9);
        return b;
    };

    Label1 = label("Label1", QStringLiteral("Select Report to Run"), 240, 255, 2535);
    cboReports = combo("cboReports", kSelectReport, 560, 3855);
    Label2 = label("Label2", QStringLiteral("Select Company "), 240, 1215, 2535);
    cboPayer = place(new ui::PickBox(this, QStringLiteral("cboPayer")), kSelectCompany, 1520, 3855);
    Label3 = label("Label3", QStringLiteral("Select Employee"), 240, 2175, 2535);
    cboRecipient = combo("cboRecipient", kSelectEmployees, 2480, 3855);
    Label4 = label("Label4", QStringLiteral("Select Form to Run Summary Report"), 240, 3135, 3500);
    cboTaxForms = combo("cboTaxForms", kSelectForm, 3440, 2900);
    Label5 = label("Label5", QStringLiteral("Sort Report by"), 240, 4095, 2400);
    cboSort = combo("cboSort", reports::kNoSortChosen, 4400, 2900);
    cmdHelp = button("cmdHelp", QStringLiteral("&Help"), 120, 5040);
    cmdPreview = button("cmdPreview", QStringLiteral("View / Print"), 1500, 5040);
    cmdClose = button("cmdClose", QStringLiteral("Close"), 2880, 5040);
    cmdClose->SetCancel(true); // Esc closes the window

    // Below the visible client area.
    auto hiddenBox = [this](const char* name, const QString& text) {
        auto* t = new ui::TextBox(this, QString::fromLatin1(name));
        t->Move(0, 6000, 1000, 285);
        t->SetText(text);
        t->SetVisible(false);
        t->SetTabStop(false);
        return t;
    };
    // Stays -1 until a company click runs SetPayerID, which writes 0 or a CompanyID. txtPersID
    // stays empty until an employee click, and Choice reads an empty text as 0.
    txtPayerID = hiddenBox("txtPayerID", QStringLiteral("-1"));
    txtPersID = hiddenBox("txtPersID", QString());
    txtPayer = hiddenBox("txtPayer", QStringLiteral("ALL"));
    cmdExport = new ui::CommandButton(this, QStringLiteral("cmdExport"), QStringLiteral("Export"));
    cmdPrint = new ui::CommandButton(this, QStringLiteral("cmdPrint"), QStringLiteral("Print"));
    optPayerList = new ui::OptionButton(this, QStringLiteral("optPayerList"), QStringLiteral("Company List"));
    optTaxList = new ui::OptionButton(this, QStringLiteral("optTaxList"), QStringLiteral("Tax Form List"));
    chkReport = new ui::CheckBox(this, QStringLiteral("chkReport"), QStringLiteral("Report"));
    chkFormat = new ui::CheckBox(this, QStringLiteral("chkFormat"), QStringLiteral("Save in MS Excel (if unchecked)"));
    for (ui::Control* c : std::initializer_list<ui::Control*>{cmdExport, cmdPrint, optPayerList, optTaxList, chkReport, chkFormat}) {
        c->Move(0, 6000, 1000, 285);
        c->SetVisible(false);
        c->SetTabStop(false);
    }
    chkFormat->OnClick = [this] {
        chkFormat->SetCaption(chkFormat->Value() ? QStringLiteral("Save in CSV format (if checked)")
                                                 : QStringLiteral("Save in MS Excel (if unchecked)"));
    };

    OnLoad = [this] { Form_Load(); };
    cboReports->OnClick = [this] { cboReports_Click(); };
    // A box left empty gets its prompt back.
    cboReports->OnLostFocus = [this] {
        if (cboReports->Text().isEmpty())
            cboReports->SetText(kSelectReport);
    };
    cboPayer->OnClick = [this] { cboPayer_Click(); };
    cboPayer->OnLostFocus = [this] {
        if (cboPayer->Text().isEmpty())
            cboPayer->SetText(kAllCompanies);
    };
    cboRecipient->OnClick = [this] { cboRecipient_Click(); };
    cboTaxForms->OnClick = [this] { cboTaxForms_Click(); };
    for (ui::ComboBox* c : std::initializer_list<ui::ComboBox*>{cboPayer, cboRecipient, cboTaxForms})
        c->OnDropDown = [c] { app::WidenDropDown(c); };
    cmdPreview->OnClick = [this] { cmdPreview_Click(); };
    cmdHelp->OnClick = [this] { cmdHelp_Click(); };
    cmdClose->OnClick = [this] { Unload(); };
}

void frmPrintCriteria::Form_Load()
{
    cboPayer->Clear();
    FillReportCombo();
    cboReports->SetText(kSelectReport);
    FillPayerCombo();
    // Set after the fill, because FillPayerCombo clears the box before adding entries.
    cboPayer->SetText(kSelectCompany);
    cboRecipient->SetText(kSelectEmployees);
    UnloadOtherForms();
    cboSort->Clear();
    cboSort->AddItem(QStringLiteral("TIN"));
    cboSort->AddItem(QStringLiteral("First Name"));
    cboSort->AddItem(QStringLiteral("Last Name"));
    cboSort->SetText(reports::kNoSortChosen);
    // Only the report box is usable at first; cboReports_Click and the clicks that follow it
    // enable the rest.
    for (ui::Control* c : std::initializer_list<ui::Control*>{cboPayer, cboRecipient, cboTaxForms, cboSort, cmdPreview})
        c->SetEnabled(false);
    PlaceInMainWindow();
}

void frmPrintCriteria::PlaceInMainWindow()
{
    app::MainWindowParts* main = app::MainWindow();
    if (!main)
        return;
    // The allowances of 2000 and 6400 come off before halving, so the form stands above and to the
    // left of the middle. With a main window 12000 wide and this form 4400 wide, Left is (12000 -
    // 6400 - 4400) / 2 = 600. In a small main window the result would be negative, and PlacedAt
    // makes it 0.
    const ui::Form& w = main->Window();
    SetTop(PlacedAt((w.Height() - 2000 - Height()) / 2.0));
    SetLeft(PlacedAt((w.Width() - 6400 - Width()) / 2.0));
}

void frmPrintCriteria::UnloadOtherForms()
{
    // Screens are matched by their form name, so one that is renamed must be renamed here too, or
    // it is unloaded whenever this form loads.
    static const QStringList keep{QStringLiteral("frmPrintCriteria"), QStringLiteral("frmBackground"), QStringLiteral("frmTutorial"),
                                  QStringLiteral("frmQuickHelp"), QStringLiteral("frmMain")};
    for (ui::Form* f : ui::Forms::All()) {
        if (f == this || f->IsMdiMain() || keep.contains(f->Name()))
            continue;
        f->Unload();   // a screen that refuses to close is passed over
    }
}

void frmPrintCriteria::FillReportCombo()
{
    cboReports->Clear();
    for (const QString& kind : {reports::kMasterReport, reports::kCompanyEmployeeReport, reports::kSummaryReport})
        cboReports->AddItem(kind);
}

void frmPrintCriteria::FillPayerCombo()
{
    cboPayer->Clear();
    // Added before the database is asked for, so the list holds this one entry even when no
    // database is open. cboPayer_Click takes a count of 1 to mean that there is no company to
    // choose.
    cboPayer->AddItem(kAllCompanies);
    cboPayer->SetItemData(cboPayer->NewIndex(), 0);
    db::Database* db = gDatabase().GetDBHandle();
    if (!db)
        return;
    auto rs = db->OpenRecordset(QStringLiteral("SELECT CompanyID, COMP_ID, E_SSN, NAME, NAME2, OFFICECODE FROM COMPANY ORDER BY NAME, NAME2"),
                                db::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString compId = FieldText(rs, "COMP_ID");
        const QString name = QuoteToApostrophe(FieldText(rs, "NAME"));
        QString entry = compId.isEmpty() ? FieldText(rs, "E_SSN") + QStringLiteral("  ") : compId + QStringLiteral("   ");
        entry += name + QLatin1Char(' ') + QuoteToApostrophe(FieldText(rs, "NAME2"));
        // The padding counts NAME alone, not NAME2: a name of 20 characters gets 100 spaces, and
        // one of 120 or more gets none. It pushes the id at the end of the entry far to the right.
        entry += QString(std::max<qsizetype>(0, 120 - name.size()), QLatin1Char(' '));
        const long long id = rs->Fields(QStringLiteral("CompanyID")).value().toLongLong();
        entry += QString::number(id);
        cboPayer->AddItem(entry);
        // SetPayerID takes the id from this item data, not from the digits at the end of the text.
        cboPayer->SetItemData(cboPayer->NewIndex(), id);
        // The entry begins with the TIN; a typed office code or name picks its company too.
        app::KeyCompanyEntry(cboPayer, cboPayer->NewIndex(), FieldText(rs, "OFFICECODE"), FieldText(rs, "NAME"));
    }
}

void frmPrintCriteria::FillRecipientCombo()
{
    cboRecipient->Clear();
    if (txtPayerID->Text().isEmpty())
        return;
    db::Database* db = gDatabase().GetDBHandle();
    if (!db)
        return;
    auto rs = db->OpenRecordset(QStringLiteral("SELECT PERSON.FNAME, PERSON.LNAME, PERSON.NAME2, PERSON.SSN, PERSID "
                                               "FROM PERSON WHERE PERSON.COMPANYID = ? ORDER BY PERSON.LNAME, PERSON.FNAME"),
                                {db::Value(txtPayerID->Text().toLongLong())}, db::dbOpenSnapshot);
    // At the end right after opening means that the company has no employees. The test does not
    // move the recordset, so the loop below still starts at the first row.
    if (rs->Eof()) {
        // cboRecipient_Click looks for this text in the first entry and then locks the form, sort
        // and preview controls.
        cboRecipient->AddItem(kNone);
        cboRecipient->SetItemData(cboRecipient->NewIndex(), -1);
    } else {
        cboRecipient->AddItem(kAllEmployees);
        cboRecipient->SetItemData(cboRecipient->NewIndex(), 0);
    }
    for (; !rs->Eof(); rs->MoveNext()) {
        // The names as every list shows them: a stored double quote is the apostrophe it stands for.
        const QString first = QuoteToApostrophe(FieldText(rs, "FNAME")), last = QuoteToApostrophe(FieldText(rs, "LNAME"));
        QString entry = FieldText(rs, "SSN") + QStringLiteral(" :  ");
        // With both names the entry reads "Smith, Ann"; when either is empty, it is the last name,
        // two spaces and NAME2.
        entry += !first.isEmpty() && !last.isEmpty() ? last + QStringLiteral(", ") + first
                                                     : last + QStringLiteral("  ") + QuoteToApostrophe(FieldText(rs, "NAME2"));
        const long long persId = rs->Fields(QStringLiteral("PERSID")).value().toLongLong();
        entry += QString(40, QLatin1Char(' ')) + QString::number(persId);
        cboRecipient->AddItem(entry);
        cboRecipient->SetItemData(cboRecipient->NewIndex(), persId);
    }
    cboRecipient->SetText(kSelectEmployees);
}

void frmPrintCriteria::FillTaxFormCombo()
{
    // Only appends, so the caller has to clear the box first. cmdPreview_Click compares the chosen
    // text with these same two literals, so a form added here needs a case there too.
    cboTaxForms->AddItem(QStringLiteral("1095-B"));
    cboTaxForms->AddItem(QStringLiteral("1095-C"));
}

void frmPrintCriteria::SetPayerID()
{
    // "All Companies" and a text without a selected entry both give 0. Choice does not rely on
    // that 0 to mean all; it compares the box's text.
    const int i = cboPayer->ListIndex();
    if (cboPayer->Text() == kAllCompanies || i < 0)
        txtPayerID->SetText(QStringLiteral("0"));
    else
        txtPayerID->SetText(QString::number(cboPayer->ItemData(i)));
}

void frmPrintCriteria::SetPersID()
{
    // Works as SetPayerID does: 0 for all employees or no selected entry, else the PERSID. The
    // NONE entry gives its item data of -1.
    const int i = cboRecipient->ListIndex();
    if (cboRecipient->Text() == kAllEmployees || i < 0)
        txtPersID->SetText(QStringLiteral("0"));
    else
        txtPersID->SetText(QString::number(cboRecipient->ItemData(i)));
}

reports::ReportChoice frmPrintCriteria::Choice() const
{
    // Reads the controls at the moment of the call, so anything that changes them, such as the
    // default sort set in cmdPreview_Click, has to come first. The employee id counts as chosen
    // only after cboRecipient_Click has run; where the employee box is just set to "All
    // Employees", allEmployees carries the choice.
    reports::ReportChoice c;
    c.kind = cboReports->Text();
    c.allCompanies = cboPayer->Text() == kAllCompanies;
    c.companyId = txtPayerID->Text().toLongLong();
    c.allEmployees = cboRecipient->Text() == kAllEmployees;
    c.persId = txtPersID->Text().toLongLong();
    c.sort = cboSort->Text();
    return c;
}

void frmPrintCriteria::cboReports_Click()
{
    // A text that is none of the known reports, such as one half typed, leaves the other controls
    // as they are. The Totals report is not in the list and is reached only by typing its name.
    const QString kind = cboReports->Text();
    if (kind != reports::kMasterReport && kind != reports::kCompanyEmployeeReport && !ChoosesForms(kind))
        return;
    // The master report covers the whole database, so it skips the company, employee and form
    // steps and can be sorted and previewed at once. Each other report opens the company box only,
    // and its further steps wait for cboPayer_Click.
    const bool master = kind == reports::kMasterReport;
    cboPayer->SetText(kSelectCompany);
    cboPayer->SetEnabled(!master);
    cboRecipient->SetText(kSelectEmployees);
    cboRecipient->SetEnabled(false);
    cboTaxForms->SetText(kSelectForm);
    cboTaxForms->SetEnabled(false);
    // The other two reports keep the sort chosen earlier.
    if (ChoosesForms(kind))
        cboSort->SetText(reports::kNoSortChosen);
    cboSort->SetEnabled(master);
    cmdPreview->SetEnabled(master);
}

void frmPrintCriteria::cboPayer_Click()
{
    // Changing the box's entry below may raise the click again; the flag turns such an inner call
    // away.
    if (inPayerClick_)
        return;
    inPayerClick_ = true;
    // The box shows the start of the chosen entry (the company's name), not its far end (its id).
    struct Leave {
        // The destructor does the clean-up, so each of the returns below clears the flag. Without
        // that, one early return would leave the company box dead to later clicks.
        bool& flag;
        ui::ComboBox* box;
        ~Leave()
        {
            flag = false;
            box->SetSelStart(0);
        }
    } leave{inPayerClick_, cboPayer};

    // Chosen by the keys in the closed box, the cursor stays there for the next key.
    const bool byKey = cboPayer->ChosenByKey();
    const int found = app::FindEntryStartingWith(cboPayer, cboPayer->Text());
    if (found < 0)
        return;   // a typed text that begins no entry chooses nothing
    // Makes the found entry the selected one, since SetPayerID reads the id by list index and a
    // typed text alone may have none.
    if (cboPayer->ListIndex() != found)
        cboPayer->SetListIndex(found);
    // The position is counted without the "All Companies" entry: that entry at index 0 gives -1,
    // and the first company at index 1 gives 0.
    if (app::MainWindowParts* main = app::MainWindow(); main && main->txtCompIndex)
        main->txtCompIndex->SetText(QString::number(found - 1));
    SetPayerID();
    if (cboPayer->ListCount() == 1) {
        cboRecipient->SetEnabled(false);
        cboTaxForms->SetEnabled(false);
        return;
    }
    const QString kind = cboReports->Text();
    const bool all = cboPayer->Text() == kAllCompanies;
    auto recordCompany = [this, all] {
        // Cuts the last five characters off the entry, which ends in the company id: for an id of
        // 42 these are its two digits and the three spaces before them. The min keeps the cut
        // within the text, as chopped must not be given more than the length.
        const QString text = all ? kAllCompanies : cboPayer->Text().chopped(std::min<qsizetype>(5, cboPayer->Text().size()));
        txtPayer->SetText(text);
        gSelectedCompany = all ? QString() : text;
    };
    // This report takes no single employee, so the employee box is fixed to "All Employees", which
    // Choice reads as allEmployees, and the sort and preview are open at once.
    if (kind == reports::kCompanyEmployeeReport) {
        cboSort->SetEnabled(true);
        cmdPreview->SetEnabled(true);
        recordCompany();
        cboRecipient->SetEnabled(false);
        cboRecipient->SetText(kAllEmployees);
        if (!byKey)
            cboSort->TrySetFocus();
    } else if (ChoosesForms(kind)) {
        recordCompany();
        // With all companies there is no single list of employees to offer, so the employee step
        // is skipped and the form box opens directly. For one company the form box stays locked
        // until cboRecipient_Click opens it.
        if (all) {
            cboRecipient->Clear();
            cboRecipient->SetEnabled(false);
            cboRecipient->SetText(kAllEmployees);
            cboTaxForms->SetEnabled(true);
        } else {
            cboRecipient->SetEnabled(true);
            // Uses the id that SetPayerID has put into txtPayerID above, so it must come after
            // that call.
            FillRecipientCombo();
            if (!byKey)
                cboRecipient->TrySetFocus();
            cboTaxForms->SetEnabled(false);
            cboTaxForms->SetText(kSelectForm);
        }
        // Cleared first because FillTaxFormCombo only appends; otherwise each further company
        // click would list both forms once more. The prompt is written last, so a form chosen for
        // the previous company does not stay chosen.
        cboTaxForms->Clear();
        FillTaxFormCombo();
        cboTaxForms->SetText(kSelectForm);
    }
}

void frmPrintCriteria::cboRecipient_Click()
{
    SetPersID();
    // A company without employees has NONE as its first entry, so there is nothing to report on
    // and the later steps are locked.
    if (cboRecipient->ListCount() > 0 && cboRecipient->List(0) == kNone) {
        cboTaxForms->SetEnabled(false);
        cboTaxForms->SetText(kSelectForm);
        cboSort->SetEnabled(false);
        cmdPreview->SetEnabled(false);
        return;
    }
    if (!ChoosesForms(cboReports->Text()))
        return;
    cboTaxForms->SetEnabled(true);
    cboTaxForms->TrySetFocus();
    // The order matters only for a list of several employees, so choosing a single one disables
    // the sort box.
    cboSort->SetEnabled(cboRecipient->Text() == kAllEmployees);
    cmdPreview->SetEnabled(true);
}

void frmPrintCriteria::cboTaxForms_Click()
{
    // With all companies cboRecipient_Click is never needed, so this click is what enables the
    // sort and preview there.
    cboSort->SetEnabled(cboRecipient->Text() == kAllEmployees);
    cmdPreview->SetEnabled(true);
}

void frmPrintCriteria::cmdHelp_Click() { ShowHelpTopic(QStringLiteral("Reports.htm")); }

void frmPrintCriteria::ReportFailure(const QString& cause)
{
    ui::MsgBox(QStringLiteral("The report could not be prepared:\r%1").arg(cause), ui::vbOKOnly + ui::vbExclamation, kTitle);
}

void frmPrintCriteria::cmdPreview_Click()
{
    // A second click while a report is being prepared is not a second report.
    if (running_)
        return;
    // The Run methods call DoEvents, which lets further clicks in while a report is still being
    // prepared.
    running_ = true;
    // Clears the flag and gives the normal pointer back on each way out, an exception included.
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; app::SetMainPointer(ui::vbDefault); }
    } leave{running_};
    app::SetMainPointer(ui::vbArrowHourglass);

    // Taken once before the Run methods start, so the choice of method does not shift if the boxes
    // change during DoEvents.
    const QString kind = cboReports->Text();
    const QString form = cboTaxForms->Text();
    try {
        if (kind == reports::kMasterReport)
            RunMasterDatabase();
        else if (kind == reports::kCompanyEmployeeReport)
            RunCompanyEmployee();
        else if (ChoosesForms(kind) && (form == QLatin1String("1095-B") || form == QLatin1String("1095-C"))) {
            // Written into the box, not just passed on, because Choice reads the sort from there;
            // the user also sees which order was used.
            if (cboSort->Text() == reports::kNoSortChosen)
                cboSort->SetText(QStringLiteral("TIN"));
            const char f = form == QLatin1String("1095-B") ? 'B' : 'C';
            if (kind == reports::kSummaryReport)
                RunSummary(f);
            else
                RunTotals(f);
        }
    } catch (const db::Error& e) {
        WriteErrorLog(false, QStringLiteral("Reports: ") + e.text());
        ReportFailure(e.text());
    }
    // Still under the running_ flag, so clicks that piled up during the report are delivered now
    // and turned away by the test at the top.
    ui::DoEvents();
}

// Shows two reports one after the other, first the companies, then the employees. A failure in the
// second half is reported after the company list has already been previewed.
void frmPrintCriteria::RunMasterDatabase()
{
    const QString sort = cboSort->Text();
    QString error;
    // The temporary data is filled before the query is set up, and the || skips the query when the
    // fill fails, so error holds the cause of the first step that failed.
    if (!reports::FillTempPayer(&error) || !reports::ReplaceQuery(QStringLiteral("MasterPayer"), reports::MasterPayerSql(sort), &error))
        return ReportFailure(error);
    ui::DoEvents();
    QString name = QStringLiteral("payerlist.rpt");
    reports::PreviewReport(name);
    // Dropped as soon as PreviewReport returns, so the report must be done with the query by then.
    // The same holds for the other Run methods.
    reports::DropQuery(QStringLiteral("MasterPayer"));
    ui::DoEvents();
    if (!reports::FillRecipientTempAll(&error) || !reports::ReplaceQuery(QStringLiteral("MasterPayee"), reports::MasterPayeeSql(sort), &error))
        return ReportFailure(error);
    ui::DoEvents();
    name = QStringLiteral("payeelist.rpt");
    reports::PreviewReport(name);
    reports::DropQuery(QStringLiteral("MasterPayee"));
}

void frmPrintCriteria::RunCompanyEmployee()
{
    const QString query = QStringLiteral("Sys_Info");
    QString error;
    if (!reports::ReplaceQuery(query, reports::SysInfoSql(Choice()), &error))
        return ReportFailure(error);
    ui::DoEvents();
    // Without companies, or without any employee, there is nothing to list.
    if (reports::HasRows(QStringLiteral("COMPANY")) && reports::HasRows(QStringLiteral("PERSON"))) {
        QString name = QStringLiteral("payerinfo.rpt");
        reports::PreviewReport(name);
    }
    // Reached with or without a preview, so the query does not stay behind when there was nothing
    // to list.
    reports::DropQuery(query);
}

void frmPrintCriteria::RunSummary(char form)
{
    // One choice serves both queries, so the main and the continuation report cover the same
    // selection.
    const reports::ReportChoice choice = Choice();
    const QString main = reports::InfoQueryName(form), continuation = reports::ContinuationInfoQueryName(form);
    QString error;
    if (!reports::ReplaceQuery(main, reports::InfoSql(form, choice), &error)
        || !reports::ReplaceQuery(continuation, reports::ContinuationInfoSql(form, choice), &error)) {
        // The main query may already be in place when only the continuation query failed, so it is
        // removed before the cause is shown.
        reports::DropQuery(main);
        return ReportFailure(error);
    }
    ui::DoEvents();
    const QString suffix = form == 'B' ? QStringLiteral("B") : QStringLiteral("C");
    // The continuation report comes before the main one and only when it has rows: for 'B' that is
    // info95B2.rpt, then info95B.rpt. Its absence brings no message, unlike that of the main
    // report.
    if (reports::HasRows(continuation)) {
        QString name = QStringLiteral("info95") + suffix + QStringLiteral("2.rpt");
        reports::PreviewReport(name);
        ui::DoEvents();
    }
    reports::DropQuery(continuation);
    if (reports::HasRows(main)) {
        QString name = QStringLiteral("info95") + suffix + QStringLiteral(".rpt");
        reports::PreviewReport(name);
        ui::DoEvents();
    } else {
        // The report lists the finished, non-void forms; VOID forms it leaves out are counted.
        const long long voids = reports::VoidFormsLeftOut(form, choice);
        // The second paragraph appears only when the count is above 0, so an empty result caused
        // by left-out VOID forms can be told from one without them.
        ui::MsgBox(QStringLiteral("There is no %1 data found.").arg(cboTaxForms->Text())
                       + (voids > 0 ? QStringLiteral("\r\n\r\nVOID forms not listed: %1").arg(voids) : QString()),
                   ui::vbOKOnly + ui::vbInformation, cboTaxForms->Text());
    }
    reports::DropQuery(main);
}

void frmPrintCriteria::RunTotals(char form)
{
    // Uses the same main query name and SQL as RunSummary, under a different report file. Both
    // methods drop the query at their end, so neither leaves it for the other.
    const QString main = reports::InfoQueryName(form);
    QString error;
    if (!reports::ReplaceQuery(main, reports::InfoSql(form, Choice()), &error))
        return ReportFailure(error);
    if (reports::HasRows(main)) {
        QString name = form == 'B' ? QStringLiteral("info1094B.rpt") : QStringLiteral("info1094C.rpt");
        reports::PreviewReport(name);
    } else {
        ui::MsgBox(QStringLiteral("There is no %1 data found.").arg(cboTaxForms->Text()), ui::vbOKOnly + ui::vbInformation,
                   cboTaxForms->Text());
    }
    reports::DropQuery(main);
}
