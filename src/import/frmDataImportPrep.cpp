/*
 * Runs the import window: the user chooses a company, a template, a record count and a file
 * format, and Import then takes one of three routes: employee list, staged workbook or text file.
 * Choosing a company puts its id and address into hidden text boxes, and the import routines are
 * handed the form itself, so the boxes and the append mark are the state they share. Import and
 * Reset Database first count the stored tax forms and name them in a question before anything is
 * changed. A running flag keeps a second import from starting while one is under way.
 */
#include "import/frmDataImportPrep.h"
#include "app/Lists.h"
#include "app/MainWindowParts.h"
#include "app/RunState.h"
#include "app/Screens.h"
#include "companies/frmMasterPayers.h"
#include "data/Conversions.h"
#include "data/DBObj.h"
#include "data/Services.h"
#include "data/TextRoutines.h"
#include "import/StagingCopy.h"
#include "import/modImportDataFile.h"
#include "import/frmPayeesErr.h"
#include "import/modImportEmployees.h"
#include "platform/workbook/WorkbookWriter.h"
#include <QLocale>
#include <cmath>

namespace {

const QString kTitle = QStringLiteral("Import Data");
// Placeholder and test value in one: the box shows this text when no company is chosen, and
// CompanyChosen compares with it, so both have to use the same constant.
const QString kSelectCompany = QStringLiteral("Select Company");
// Serves as the list entry, the key the methods compare with and the suggested file name of the
// template. It has no form code, so it is recognised by this text.
const QString kEmployeesList = QStringLiteral("Employees List");
const QString kEmployeesListIsAWorkbook = QStringLiteral("The employee list is imported from a workbook only. "
                                                         "Please choose \"Spreadsheet (Excel)\" to import employees.");
const QString kCrLf = QStringLiteral("\r\n");
const QColor kGrey(0xE0, 0xE0, 0xE0);

// Turns the template's display text into the code used for table and column names: "1095-B" gives
// "1095B". The match is exact. Blank or unknown text gives an empty code, and so does the employee
// list, so callers that take an empty code for the employee list must first compare the text with
// kEmployeesList.
QString FormCodeOf(const QString& templateText)
{
    if (templateText == QLatin1String("1095-B"))
        return QStringLiteral("1095B");
    if (templateText == QLatin1String("1095-C"))
        return QStringLiteral("1095C");
    return QString();
}

// "##,###,##0": thousands separators, no decimals, the US way whatever the desktop's settings.
QString CountText(const QString& text)
{
    // A count that was not set stays blank instead of turning into 0. A count of 12345 comes out
    // as "12,345", so code that needs the number again has to remove the commas.
    if (text.isEmpty())
        return text;
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(static_cast<qlonglong>(std::llround(Val(text))));
}

// The columns of the employee-list worksheet "RecipientList", A to P.
const QStringList& RecipientListCaptions()
{
    // Built on the first call and shared after that. The list sets both the captions and the
    // number of text-formatted columns in WriteTemplate, so an entry added here widens both, and a
    // change of order moves the columns of the sheet.
    static const QStringList captions{
        QStringLiteral("TIN"),      QStringLiteral("First Name"),  QStringLiteral("Middle Initial"), QStringLiteral("Last Name"),
        QStringLiteral("Suffix"),   QStringLiteral("Name Line 2"), QStringLiteral("Address 1"),      QStringLiteral("Address 2"),
        QStringLiteral("City"),     QStringLiteral("State"),       QStringLiteral("ZIP"),            QStringLiteral("Province"),
        QStringLiteral("Postal Code"), QStringLiteral("Country Code"), QStringLiteral("Phone"),    QStringLiteral("ID Number")};
    return captions;
}

// An empty import workbook of our own: captions in row 1 and text-formatted columns, so that
// SSNs, ZIP codes and months keep their leading zeros when the user types them.
bool WriteTemplate(const QString& path, const QString& templateText, QString* error)
{
    wb::WorkbookWriter out(path);
    if (templateText == kEmployeesList) {
        const int sheet = out.AddSheet(QStringLiteral("RecipientList"));
        out.WriteHeader(sheet, 1, RecipientListCaptions());
        out.SetColumnTextFormat(sheet, 1, RecipientListCaptions().size());
    } else {
        // Text other than "1095-C" is taken as 1095-B here, so the caller has to rule out unknown
        // templates first, as cmdTemplate_Click does.
        const bool formC = templateText == QLatin1String("1095-C");
        const int sheet = out.AddSheet(formC ? QStringLiteral("y151095C") : QStringLiteral("y151095B"));
        int lastColumn = 1;
        const auto& columns = formC ? import_staging::Columns1095C() : import_staging::Columns1095B();
        for (const import_staging::StagingColumn& c : columns) {
            // A column without a positive sheet number has no place in the workbook and is left
            // out of the template.
            if (c.sheetColumn <= 0)
                continue;
            out.WriteString(sheet, 1, c.sheetColumn, c.name);
            // Captions go to the column's own number, not to the next free one, so the highest
            // number has to be tracked: columns 1, 5 and 3 give 5, and columns 1 to 5 become text,
            // gaps included.
            lastColumn = std::max(lastColumn, c.sheetColumn);
        }
        out.WriteString(sheet, 2, 1, import_staging::TemplateNote());
        out.SetColumnTextFormat(sheet, 1, lastColumn);
    }
    // Close decides the result and is given the error text, which cmdTemplate_Click shows when the
    // answer is false.
    return out.Close(error);
}

} // namespace

frmDataImportPrep* frmDataImportPrepForm() { return ui::Forms::Get<frmDataImportPrep>(); }

// Hands the window's entry points to entryScreens(). The functions capture nothing and look the
// form up when they are called, so no pointer to a form is kept between calls.
void InstallImportScreens()
{
    // An import stores what it reads: a database that can only be read refuses it before anything
    // is read or emptied.
    entryScreens().showDataImportPrep = [] {
        if (gDatabase().CanChange())
            ui::dialogs().ShowModal(*frmDataImportPrepForm());
    };
    // The company manager's Import: its company is chosen before the screen shows.
    entryScreens().showEmployeeImport = [] {
        if (!gDatabase().CanChange())
            return;
        frmDataImportPrep* screen = frmDataImportPrepForm();
        // Without an open company manager, or with an id caption that is not a number, the window
        // still opens, just with no company preset by this path.
        if (frmMasterPayers* manager = ui::Forms::Find<frmMasterPayers>()) {
            qint32 id = 0;
            if (IdFromText(manager->lblPayerID->Caption(), id))
                screen->PresetCompany(id);
        }
        ui::dialogs().ShowModal(*screen);
    };
    InstallPayeesErrScreen();
}

// Builds the controls and connects them, but reads no data; the company and template lists are
// filled in Form_Load.
frmDataImportPrep::frmDataImportPrep() : ui::Form(QStringLiteral("frmDataImportPrep"))
{
    SetCaption(kTitle);
    SetBorderStyle(ui::vbFixedDialog);
    SetClientSize(9600, 7200);
    SetBackColor(kGrey);

    auto label = [this](const char* name, const QString& caption, int left, int top, int width) {
        auto* l = new ui::Label(this, QString::fromLatin1(name), caption);
        l->Move(left, top, width, 255);
        l->SetFontBold(true);
        l->SetBackColor(kGrey);
        return l;
    };
    auto button = [this](const char* name, const QString& caption, int left, int top, const QString& tip = QString()) {
        auto* b = new ui::CommandButton(this, QString::fromLatin1(name), caption);
        b->Move(left, top, 1695, 405);
        if (!tip.isEmpty())
            b->SetToolTipText(tip);
        return b;
    };

    lblCompany = label("lblCompany", QStringLiteral("Company:"), 240, 270, 2760);
    cboCompany = new ui::PickBox(this, QStringLiteral("cboCompany"));
    cboCompany->Move(3060, 240, 6300, 315);
    lblTaxForm = label("lblTaxForm", QStringLiteral("Select Import Template:"), 240, 750, 2760);
    cboTaxForm = new ui::ComboBox(this, QStringLiteral("cboTaxForm"));
    cboTaxForm->Move(3060, 720, 2700, 315);
    lblRecords = label("lblRecords", QStringLiteral("# of Records to Import:"), 240, 1230, 2760);
    txtExcelRecord = new ui::TextBox(this, QStringLiteral("txtExcelRecord"));
    txtExcelRecord->Move(3060, 1200, 1200, 315);
    // Five characters, together with the digit filter in txtExcelRecord_KeyPress, make 99999 the
    // largest count that can be typed.
    txtExcelRecord->SetMaxLength(5);
    lblFormat = label("lblFormat", QStringLiteral("Choose Format to Import:"), 240, 1710, 2760);
    optSpreadsheet = new ui::OptionButton(this, QStringLiteral("optSpreadsheet"), QStringLiteral("Spreadsheet (Excel)"));
    optSpreadsheet->Move(3060, 1680, 2200, 285);
    optASCII = new ui::OptionButton(this, QStringLiteral("optASCII"), QStringLiteral("ASCII (Text)"));
    optASCII->Move(5360, 1680, 1800, 285);
    lblCSV = new ui::Label(this, QStringLiteral("lblCSV"), QStringLiteral("Instructions for importing from CSV files"));
    lblCSV->Move(3060, 2040, 4200, 255);
    lblCSV->SetForeColor(QColor(0, 0, 0xFF));
    // Font() is copied into a local, so the underline has no effect until the changed font is
    // given back with SetFont.
    QFont link = lblCSV->Font();
    link.setUnderline(true);
    lblCSV->SetFont(link);
    lblCSV->SetBackColor(kGrey);
    lblDirectory = new ui::Label(this, QStringLiteral("lblDirectory"));
    lblDirectory->Move(240, 2400, 9120, 255);
    lblDirectory->SetBackColor(kGrey);
    gridExcel = new ui::Grid(this, QStringLiteral("gridExcel"));
    gridExcel->Move(240, 2760, 9120, 2880);
    gridExcel->SetRows(2);
    gridExcel->SetCols(2);
    SSPanel = new ui::Panel(this, QStringLiteral("SSPanel"));
    SSPanel->Move(240, 5760, 9120, 375);
    SSPanel->SetBevelOuter(2);
    cmdTemplate = button("cmdTemplate", QStringLiteral("Get Template"), 240, 6480);
    cmdDBReset = button("cmdDBReset", QStringLiteral("Reset Database"), 2100, 6480, QStringLiteral(" Delete the imported tax file "));
    cmdImport = button("cmdImport", QStringLiteral("Import"), 3960, 6480, QStringLiteral(" Import tax file for this payer "));
    cmdImportHelp = button("cmdImportHelp", QStringLiteral("Help"), 5820, 6480, QStringLiteral("Open the Help file"));
    cmdClose = button("cmdClose", QStringLiteral("Close"), 7680, 6480);
    cmdClose->SetCancel(true); // Esc closes the window

    // The hand-over boxes live below the visible area.
    auto hidden = [this](const char* name) {
        auto* t = new ui::TextBox(this, QString::fromLatin1(name));
        // The top of 8000 lies past the client height of 7200. Invisible and without a tab stop,
        // the boxes also stay out of the keyboard's way.
        t->Move(0, 8000, 1000, 285);
        t->SetVisible(false);
        t->SetTabStop(false);
        return t;
    };
    txtCompID = hidden("txtCompID");
    txtFormList = hidden("txtFormList");
    txtPayerName1 = hidden("txtPayerName1");
    txtPayerName2 = hidden("txtPayerName2");
    txtPayerAddress = hidden("txtPayerAddress");
    txtPayerAddress2 = hidden("txtPayerAddress2");
    txtPayerCity = hidden("txtPayerCity");
    txtPayerPhone = hidden("txtPayerPhone");
    txtPayerTIN = hidden("txtPayerTIN");
    txtPayerSSN = hidden("txtPayerSSN");
    txtTIN = hidden("txtTIN");
    txtOriginal = hidden("txtOriginal");
    txtErrors = hidden("txtErrors");
    txtTotal = hidden("txtTotal");
    chkAppend = new ui::CheckBox(this, QStringLiteral("chkAppend"));
    chkAppend->Move(0, 8000, 1000, 285);
    chkAppend->SetVisible(false);
    chkAppend->SetTabStop(false);

    // Handlers are attached once all the controls exist, so nothing done during the building above
    // can run one against a control that has not been made yet.
    OnLoad = [this] { Form_Load(); };
    OnActivate = [this] { Form_Activate(); };
    OnUnload = [this](int&) { Form_Unload(); };
    cboCompany->OnClick = [this] { cboCompany_Click(); };
    cboTaxForm->OnClick = [this] { cboTaxForm_Click(); };
    // The lambda copies the pointer c, because the loop variable is gone when the list drops down.
    // The row count is held between 8 and 16: 3 templates show 8 rows, 12 companies show 12, and
    // 50 show 16.
    for (ui::ComboBox* c : std::initializer_list<ui::ComboBox*>{cboCompany, cboTaxForm})
        c->OnDropDown = [c] { c->SetDropDownRows(std::min(16, std::max(8, c->ListCount()))); };
    // The old count is selected on entry, so the first digit typed replaces it instead of adding
    // to it and running into the length limit.
    txtExcelRecord->OnGotFocus = [this] {
        txtExcelRecord->SetSelStart(0);
        txtExcelRecord->SetSelLength(txtExcelRecord->Text().size());
    };
    txtExcelRecord->OnKeyPress = [this](int& key) { txtExcelRecord_KeyPress(key); };
    cmdImport->OnClick = [this] { cmdImport_Click(); };
    cmdDBReset->OnClick = [this] { cmdDBReset_Click(); };
    cmdTemplate->OnClick = [this] { cmdTemplate_Click(); };
    cmdImportHelp->OnClick = [] { ShowHelpTopic(QStringLiteral("Import.htm")); };
    lblCSV->OnClick = [] { ShowHelpTopic(QStringLiteral("Import0.htm")); };
    lblCSV->SetMousePointer(ui::vbHandPointer);
    cmdClose->OnClick = [this] { Unload(); };
}

// The order matters: the lists are filled before an entry is selected, and the buttons are
// switched off before the company is looked at, because cboCompany_Click switches them on again
// when it finds one.
void frmDataImportPrep::Form_Load()
{
    if (app::MainWindowParts* main = app::MainWindow()) {
        const ui::Form& w = main->Window();
        // Centres the form with 1000 units held back from the height: a main window of 10000 and a
        // form of 7200 give a top of 900. A main window that is too small would give a negative
        // place, which becomes 0.
        SetTop(std::max(0, (w.ScaleHeight() - ScaleHeight() - 1000) / 2));
        SetLeft(std::max(0, (w.ScaleWidth() - ScaleWidth()) / 2));
    }
    PayerList();
    FillTaxFormList();
    cboTaxForm->SetListIndex(0);
    // Taken before ResetFormatChoice blanks the template box; after it, the text would be empty.
    // Choosing a 1095 template later puts that form's code here.
    txtFormList->SetText(cboTaxForm->Text());
    ResetFormatChoice();
    DisableImportButtons();
    ui::DoEvents();
    if (!txtPayerName1->Text().isEmpty())
        cboCompany_Click();
    else
        cboCompany->SetText(kSelectCompany);
}

void frmDataImportPrep::Form_Activate()
{
    if (txtExcelRecord->Text().isEmpty())
        cmdImport->SetEnabled(false);
    // A filled payer name means that a company was loaded before, for instance by PresetCompany.
    // Running the click handler again finds it by the box's text, reloads its data and enables the
    // buttons, Import included; a blank count is then caught in cmdImport_Click.
    if (!txtPayerName1->Text().isEmpty()) {
        cboCompany_Click();
    } else {
        cboCompany->SetText(kSelectCompany);
        cboTaxForm->SetListIndex(0);
    }
}

void frmDataImportPrep::Form_Unload()
{
    // Clears names that are exactly 'ZZZ' in the three name columns, for persons of all companies,
    // as there is no company condition. The column names come from this fixed list, and arg fills
    // both places of %1 in the statement.
    for (const char* column : {"LNAME", "FNAME", "NAME2"})
        gDatabase().Execute(QStringLiteral("UPDATE PERSON SET %1 = '' WHERE %1 = 'ZZZ';").arg(QLatin1String(column)),
                            QStringLiteral("Update PERSON table"));
    if (gOutsideMasterPayers == 0)
        if (frmMasterPayers* manager = ui::Forms::Find<frmMasterPayers>())
            manager->cmdEmpList->SetValue(true);
}

// Rebuilds the company list in name order. Without a database handle the list stays empty, so no
// company can be chosen.
void frmDataImportPrep::PayerList()
{
    cboCompany->Clear();
    db::Database* db = gDatabase().GetDBHandle();
    if (!db)
        return;
    auto rs = db->OpenRecordset(QStringLiteral("SELECT CompanyID, NAME, NAME2, OFFICECODE FROM COMPANY ORDER BY NAME, NAME2"),
                                db::dbOpenSnapshot);
    // Entries as every company list shows them: the office code tells two companies of one name
    // apart, and a typed code picks its own company.
    for (; !rs->Eof(); rs->MoveNext()) {
        cboCompany->AddItem(app::CompanyEntry(rs->Fields(3).toString(), rs->Fields(1).toString(), rs->Fields(2).toString(),
                                              rs->Fields(0).toLongLong()));
        // The id is tied to the entry through NewIndex directly after AddItem, while that still
        // points at the entry just added. cboCompany_Click and PresetCompany take the company id
        // from here, not from the text shown.
        cboCompany->SetItemData(cboCompany->NewIndex(), rs->Fields(0).toLongLong());
        app::KeyCompanyEntry(cboCompany, cboCompany->NewIndex(), rs->Fields(3).toString(), rs->Fields(1).toString());
    }
}

void frmDataImportPrep::PresetCompany(qint32 companyId)
{
    // The list is filled by Form_Load, so the form has to be loaded before the loop can find the
    // id in it. An id that is not listed leaves the choice as it was.
    Show();
    for (int i = 0; i < cboCompany->ListCount(); ++i) {
        if (cboCompany->ItemData(i) == companyId) {
            // The click handler is not called here. LoadPayerInfo fills the payer name, and that
            // is what makes Form_Activate run cboCompany_Click, which enables the buttons.
            cboCompany->SetText(cboCompany->List(i));
            txtCompID->SetText(QString::number(companyId));
            LoadPayerInfo();
            return;
        }
    }
}

// Tests the text only: typed text that has not been matched to an entry counts as chosen too. The
// company that import and reset work on is the id in txtCompID.
bool frmDataImportPrep::CompanyChosen() const
{
    return !cboCompany->Text().isEmpty() && cboCompany->Text() != kSelectCompany;
}

// The company is the listed entry the box's text begins; its id is the entry's own, so that typed
// text never reaches a statement.
void frmDataImportPrep::cboCompany_Click()
{
    const QString text = cboCompany->Text();
    // -1 stands for no match. Two passes may replace it: first the entry selected in the list,
    // then a search by the beginning of the text.
    int chosen = -1;
    // The entry chosen in the list is that company, whatever other entries its text begins.
    if (CompanyChosen() && cboCompany->ListIndex() >= 0 && cboCompany->List(cboCompany->ListIndex()) == text)
        chosen = cboCompany->ListIndex();
    if (chosen < 0 && CompanyChosen()) {
        for (int i = 0; i < cboCompany->ListCount(); ++i) {
            // The first entry in list order that starts with the text wins, whatever its case:
            // "acm" finds "Acme East" before "Acme West". The break is what keeps a later match
            // from replacing it.
            if (cboCompany->List(i).left(text.size()).compare(text, Qt::CaseInsensitive) == 0) {
                chosen = i;
                break;
            }
        }
    }
    if (chosen < 0) {
        DisableImportButtons();
        cboCompany->SetText(kSelectCompany);
        cboTaxForm->SetText(QStringLiteral("Select Template"));
        return;
    }
    // This is the position in the list, not the company's id; the id goes to txtCompID below.
    if (app::MainWindowParts* main = app::MainWindow(); main && main->txtCompIndex)
        main->txtCompIndex->SetText(QString::number(chosen));
    txtCompID->SetText(QString::number(cboCompany->ItemData(chosen)));
    cboCompany->SetSelStart(0);   // the name shows, not the id at the end of the padded entry
    LoadPayerInfo();
    EnableImportButtons();
    // A new company puts the template back to the first entry, so one picked for the previous
    // company does not carry over.
    cboTaxForm->SetListIndex(0);
    // Chosen by the keys in the closed box, the cursor stays there for the next key.
    if (!cboCompany->ChosenByKey())
        txtExcelRecord->SetFocus();
}

// Copies the company named by txtCompID into the hidden payer boxes, so the id has to be set
// first. If the id is not a number, the query fails or no row is found, it returns early and the
// boxes keep what they held.
void frmDataImportPrep::LoadPayerInfo()
{
    qint32 id = 0;
    if (!IdFromText(txtCompID->Text(), id))
        return;
    RecordsetPtr snap;
    if (!gDatabase().OpenSnap(snap,
                              QStringLiteral("SELECT NAME, NAME2, ADDRESS1, ADDRESS2, CITY, STATE, ZIP, PROVINCE, POSTALCODE, "
                                             "COUNTRYNAME, TELEPHONE, COMP_ID, E_SSN FROM COMPANY WHERE COMPANYID = ?"),
                              {static_cast<long long>(id)}))
        return;
    if (snap->Eof()) {
        gDatabase().CloseSnap(snap);
        return;
    }
    auto field = [&snap](int i) { return snap->Fields(i).toString(); };
    txtPayerName1->SetText(field(0));
    txtPayerName2->SetText(field(1));
    txtPayerAddress->SetText(field(2));
    txtPayerAddress2->SetText(field(3));
    txtPayerPhone->SetText(field(10));
    txtPayerTIN->SetText(field(11));
    txtPayerSSN->SetText(field(12));
    // These values are copied out before CloseSnap, because the field lambda reads through the
    // open recordset. The city line prefers the state, as in "Austin, TX 78701". With no state it
    // uses province and postal code, as in "Toronto, ON, M5V 1A1,  Canada", then the postal code
    // alone, and last just the city.
    const QString city = field(4), state = field(5), zip = field(6), province = field(7), postal = field(8), country = field(9);
    gDatabase().CloseSnap(snap);
    ui::DoEvents();
    // A company with an E_SSN value is identified by it: the number moves into the TIN box and the
    // SSN box is emptied, so the number is found in txtPayerTIN in both cases.
    if (!txtPayerSSN->Text().isEmpty()) {
        txtPayerTIN->SetText(txtPayerSSN->Text());
        txtPayerSSN->SetText(QString());
    }
    // The city line of this company, never the previous company's.
    if (!state.isEmpty())
        txtPayerCity->SetText(city + QStringLiteral(", ") + state + QLatin1Char(' ') + zip);
    else if (!postal.isEmpty() && !province.isEmpty())
        txtPayerCity->SetText(city + QStringLiteral(", ") + province + QStringLiteral(", ") + postal + QStringLiteral(",  ") + country);
    else if (!postal.isEmpty())
        txtPayerCity->SetText(city + QStringLiteral(", ") + postal + QStringLiteral(",  ") + country);
    else
        txtPayerCity->SetText(city);
}

// The order is relied on: SetListIndex(0) elsewhere means the employee list. The two form names
// must match the texts in FormCodeOf and WriteTemplate letter for letter.
void frmDataImportPrep::FillTaxFormList()
{
    cboTaxForm->Clear();
    for (const QString& entry : {kEmployeesList, QStringLiteral("1095-B"), QStringLiteral("1095-C")})
        cboTaxForm->AddItem(entry);
}

void frmDataImportPrep::ResetFormatChoice()
{
    cboTaxForm->SetText(QString());
    optASCII->SetValue(false);
    optSpreadsheet->SetValue(true);
}

// Used when no company is chosen. The status panel goes with the buttons, and EnableImportButtons
// turns both back on.
void frmDataImportPrep::DisableImportButtons()
{
    for (ui::CommandButton* b : {cmdDBReset, cmdTemplate, cmdImport})
        b->SetEnabled(false);
    SSPanel->SetVisible(false);
}

void frmDataImportPrep::EnableImportButtons()
{
    for (ui::CommandButton* b : {cmdDBReset, cmdTemplate, cmdImport})
        b->SetEnabled(true);
    SSPanel->SetVisible(true);
}

void frmDataImportPrep::cboTaxForm_Click()
{
    const QString text = cboTaxForm->Text();
    const QString code = FormCodeOf(text);
    if (!code.isEmpty())
        txtFormList->SetText(code);
    // Reset and Template are enabled here without a look at the company: cmdDBReset_Click checks
    // for one itself, and a template does not depend on one. Import is left as it is.
    if (!text.isEmpty()) {
        cmdDBReset->SetEnabled(true);
        cmdTemplate->SetEnabled(true);
    }
    // The status of an earlier import belongs to the template chosen then, so it is cleared. The
    // notice below is for the two tax forms; the employee list returns before it.
    SSPanel->SetCaption(QString());
    if (code.isEmpty())
        return;
    const QString part = code == QLatin1String("1095B") ? QStringLiteral("Part IV") : QStringLiteral("Part III");
    ui::MsgBox(QStringLiteral("When importing ") + text + QStringLiteral(" data, a maximum of 6 covered individuals ") +
                   QStringLiteral("can be imported in ") + part + QStringLiteral(".") + kCrLf + kCrLf +
                   QStringLiteral("If there are more than 6 covered individuals ") +
                   QStringLiteral("all others will need to be manually entered on the form ") + QStringLiteral("on tab ") + part +
                   QStringLiteral(" (Continued) after importing the initial data."),
               ui::vbOKOnly, text + QStringLiteral(" Import Notice"));
}

// The key is passed by reference, and setting it to 0 swallows the keystroke.
void frmDataImportPrep::txtExcelRecord_KeyPress(int& key)
{
    if (!CompanyChosen()) {
        key = 0;
        ui::MsgBox(QStringLiteral("Please select a company first."), ui::vbOKOnly + ui::vbInformation, kTitle);
        return;
    }
    // 8 is Backspace and 9 is Tab. "7" passes and enables Import, while "-" and "." are dropped,
    // so a typed count is a whole number without a sign.
    if (key == 8 || key == 9 || (key >= '0' && key <= '9'))
        cmdImport->SetEnabled(true);
    else
        key = 0;
}

void frmDataImportPrep::cmdImport_Click()
{
    // The import routes pump events and open dialogs, so another click can arrive while one is
    // still running; it is ignored here.
    if (running_)
        return;
    SSPanel->SetVisible(true);
    const QString formText = cboTaxForm->Text();
    const QString formCode = FormCodeOf(formText);
    auto refuse = [this](const QString& text) { ui::MsgBox(text, ui::vbOKOnly + ui::vbInformation, kTitle); };
    if (!CompanyChosen())
        return refuse(QStringLiteral("Please select a company first."));
    if (!optSpreadsheet->Value() && !optASCII->Value())
        return refuse(QStringLiteral("Please select data file format first."));
    if (formText.isEmpty())
        return refuse(QStringLiteral("Please select type of tax form."));
    // The employee list has a workbook layout only: the text route has nothing to read it with.
    if (optASCII->Value() && formText == kEmployeesList)
        return refuse(kEmployeesListIsAWorkbook);
    // Unlike the other refusals, this one also puts the cursor into the box that has to be filled.
    if (txtExcelRecord->Text().isEmpty()) {
        refuse(QStringLiteral("Please enter number of records to import."));
        txtExcelRecord->SetFocus();
        return;
    }
    // A typed template that names none of the listed ones imports nothing.
    if (formCode.isEmpty() && formText != kEmployeesList)
        return refuse(QStringLiteral("Please select type of tax form."));

    QString question;
    // Overwriting the employees deletes the company's tax forms, and overwriting a form list the
    // company's forms of that kind: the question names them, with their counts and how many were
    // printed and e-filed, before anything is done, so that Add or Cancel keeps them.
    qint32 id = 0;
    // Unknown templates were refused above, so what is left after the first two cases is 1095-C.
    // The mask for a form import leaves out the 1094 transmittal, which Reset Database includes.
    const unsigned kinds = formText == kEmployeesList ? app::kAllTaxForms : formCode == QLatin1String("1095B") ? app::k1095B : app::k1095C;
    const std::optional<app::CompanyTaxForms> stored = IdFromText(txtCompID->Text(), id) ? app::ReadCompanyTaxForms(id, kinds) : std::nullopt;
    // An id that cannot be read and a failed count both end here. Without the counts the question
    // could not say what Overwrite deletes, so it is not asked.
    if (!stored)
        return refuse(QStringLiteral("The company's tax forms could not be read. Nothing was imported."));
    const app::CompanyTaxForms& forms = *stored;
    if (formText == kEmployeesList) {
        question = QStringLiteral("You are about to import a list of employees for this company?     ") + kCrLf + kCrLf +
                   QStringLiteral("Please select whether you would like to overwrite existing employee records or add to existing employee records.") +
                   kCrLf;
        if (forms.Any())
            question += kCrLf + QStringLiteral("Overwrite also deletes all tax forms of this company: ") + app::CompanyTaxFormsText(forms) +
                        QStringLiteral(". This cannot be undone. Add keeps the employees and their forms; Cancel changes nothing.") + kCrLf;
    } else {
        question = QStringLiteral("You are about to import a list of tax data of ") + formText + QStringLiteral(" for this company?  ") +
                   kCrLf + kCrLf + QStringLiteral("Please select whether you would like to overwrite existing ") + formText +
                   QStringLiteral(" records ") + QStringLiteral("or add to existing ") + formText + QStringLiteral(" records.");
        if (forms.Any()) {
            question += kCrLf + kCrLf + QStringLiteral("Overwrite deletes all ") + formText + QStringLiteral(" forms of this company: ") +
                        app::CompanyTaxFormsText(forms) + QStringLiteral(". This cannot be undone.");
            // A form that went to the service stays filed there: the employee's new form keeps that
            // record, so that the e-file never sends it as a second original unasked.
            if (forms.efiled1095C + forms.efiled1095B > 0)
                question += QStringLiteral(" The new form of an employee whose form was e-filed keeps that mark: the e-file does not send "
                                           "it again as an original.");
            if (forms.sending1095C + forms.sending1095B > 0)
                question += QStringLiteral(" The new form of an employee whose form was sent by e-file with the outcome not known keeps "
                                           "that record: the next e-file asks before sending it.");
            question += QStringLiteral(" Add keeps the stored forms; Cancel changes nothing.");
        }
    }
    const int answer = ui::dialogs().MessageBoxEx(question, kTitle, {QStringLiteral("Overwrite"), QStringLiteral("Add"), QStringLiteral("Cancel")},
                                                  ui::vbQuestion, 3);
    // Answers are numbered by button: 1 is Overwrite and 2 is Add. Whatever else comes back counts
    // as Cancel, which also clears the record count and switches Import off until a count is typed
    // again.
    if (answer != 1 && answer != 2) {
        chkAppend->SetValue(0);
        formsToOverwrite.reset();
        txtExcelRecord->SetText(QString());
        cmdImport->SetEnabled(false);
        return;
    }
    chkAppend->SetValue(answer == 2 ? 1 : 0);
    // The counts shown in the question are kept beyond this method when the user chose Overwrite.
    // Add and Cancel reset them, so a previous Overwrite cannot act on a later import.
    if (answer == 1)
        formsToOverwrite = forms;
    else
        formsToOverwrite.reset();

    if (optSpreadsheet->Value()) {
        if (formText == kEmployeesList) {
            running_ = true;
            // The earlier state is remembered and put back, rather than simply enabling the form
            // afterwards. That is done before a failure message, so the window is usable again
            // once the message is closed.
            const bool wasEnabled = Enabled();
            SetEnabled(false);
            const ImportStepResult imported = ImportEmployeeList(*this);
            SetEnabled(wasEnabled);
            running_ = false;
            if (!imported.ok)
                ui::MsgBox(imported.message, ui::vbOKOnly + ui::vbCritical, kTitle);
            return;
        }
        RunWorkbookImport(formText);
        return;
    }
    // Reached with a real form code only: the text format together with the employee list was
    // refused above.
    RunTextImport(formCode);
}

// The workbook road: staged, checked and committed, or stopped with the reason and nothing stored.
void frmDataImportPrep::RunWorkbookImport(const QString& formText)
{
    // The text must name one of the two tax forms, since the staging table is derived from its
    // code and is joined into the DELETE statement by name.
    const QString staging = StagingTableOf(FormCodeOf(formText));
    running_ = true;
    const bool wasEnabled = Enabled();
    SetEnabled(false);
    auto emptyStaging = [&staging] {
        gDatabase().Run(QStringLiteral("DELETE FROM ") + staging, {}, QStringLiteral("Delete Payer's tax info"));
    };
    // Shared ending of success, cancel and failure. A new way out of this method has to go through
    // it, or the form stays disabled and running_ blocks further imports.
    auto finish = [this, wasEnabled] {
        SSPanel->Refresh();
        app::SetMainPointer(ui::vbDefault);
        SetEnabled(wasEnabled);
        running_ = false;
    };
    // Staging is emptied and the form released before the message appears, so nothing is left half
    // done while the user reads it. The lambda refers to locals of this method and must not
    // outlive it.
    auto fail = [this, &formText, &emptyStaging, &finish](const QString& why) {
        emptyStaging();
        SSPanel->SetCaption(QStringLiteral(" ") + TaxFileStatus(formText, false));
        finish();
        ui::MsgBox(why, ui::vbOKOnly + ui::vbCritical, kTitle);
    };

    // Rows left from an earlier run would otherwise be mixed with those of this file.
    emptyStaging();
    // Blank counts keep the figures of an earlier import from being shown as those of this one.
    for (ui::TextBox* t : {txtOriginal, txtErrors, txtTotal})
        t->SetText(QString());
    const RouteResult read = OpenExcelTaxFile(*this);
    import_staging::ClearGrid(*this);
    ui::DoEvents();
    if (read.end == RouteEnd::Failed)
        return fail(read.message);
    // Saving happens for Done alone. An end that is neither Failed nor Done skips it and goes on
    // to the status below with nothing saved.
    if (read.end == RouteEnd::Done) {
        // The counts are put on the panel first, so they can be seen behind the warning. Errors do
        // not hold back the save: it follows once the warning has been shown.
        ShowCounts();
        if (Val(txtErrors->Text()) > 0)
            ShowErrorsFoundWarning();
        const ImportStepResult saved = SaveImportedTaxData(*this);
        if (!saved.ok)
            return fail(saved.message);
    }
    // An empty template box at this point is read as a cancelled import; the record count is then
    // cleared as well, as after Cancel in the question.
    if (!cboTaxForm->Text().isEmpty()) {
        // A file all of whose rows went to the error list imported nothing, and says so.
        const bool nothing = read.end == RouteEnd::Done && Val(txtTotal->Text()) == 0;
        // Rows the count typed left unread are said, never passed over as a whole import.
        SSPanel->SetCaption(QStringLiteral(" ") + TaxFileStatus(cboTaxForm->Text(), !nothing)
                            + import_staging::UnreadRecordsNote(*this, QString(txtTotal->Text()).remove(QLatin1Char(',')).toLongLong()));
    } else {
        SSPanel->SetCaption(QStringLiteral(" Tax file import is canceled."));
        txtExcelRecord->SetText(QString());
        cmdImport->SetEnabled(false);
    }
    emptyStaging();
    finish();
}

void frmDataImportPrep::RunTextImport(const QString& formCode)
{
    // This method does not disable the form as the workbook route does, so running_ is what makes
    // cmdImport_Click ignore another click in the meantime.
    running_ = true;
    for (ui::TextBox* t : {txtOriginal, txtErrors, txtTotal})
        t->SetText(QString());
    // The staging table is handed over through a global, so it has to be set for this form before
    // the text route starts.
    gImportTableName = StagingTableOf(formCode);
    const RouteResult result = OpenTextDataFile(*this);
    running_ = false;
    if (result.end == RouteEnd::Failed) {
        SSPanel->SetCaption(TaxFileStatus(formCode, false));
        SSPanel->Refresh();
        ui::MsgBox(result.message, ui::vbOKOnly + ui::vbCritical, kTitle);
    }
}

QString frmDataImportPrep::CountsCaption()
{
    // The grouped text is written back into the boxes, not just into the caption: 1234 becomes
    // "1,234" in txtTotal. That is why RunWorkbookImport removes the commas before it turns the
    // total into a number.
    for (ui::TextBox* t : {txtOriginal, txtErrors, txtTotal})
        t->SetText(CountText(t->Text()));
    return QStringLiteral("Original: ") + txtOriginal->Text() + QStringLiteral("   //   Errors: ") + txtErrors->Text() +
           QStringLiteral("   //   Imported: ") + txtTotal->Text();
}

void frmDataImportPrep::ShowCounts()
{
    SSPanel->SetCaption(QStringLiteral(" ") + CountsCaption());
    SSPanel->Refresh();
}

// Works in two rounds: count the forms and ask, then count again inside a transaction and delete
// if nothing has changed. Leaving before the commit must leave the data as it was.
void frmDataImportPrep::cmdDBReset_Click()
{
    if (!CompanyChosen()) {
        ui::MsgBox(QStringLiteral("Please select a company first."), ui::vbOKOnly + ui::vbInformation, kTitle);
        return;
    }
    const QString formText = cboTaxForm->Text();
    qint32 id = 0;
    if (formText.isEmpty() || !IdFromText(txtCompID->Text(), id))
        return;
    const QString code = FormCodeOf(formText);
    // From here on an empty code means the employee list, and the rest of the method relies on
    // that. Without this check, a mistyped template would be taken for it and delete the
    // employees.
    if (code.isEmpty() && formText != kEmployeesList)
        return;
    // Everything that goes is named, with how many were printed and e-filed: the employees take
    // all the company's tax forms with them; a form list takes its forms and the company's
    // transmittal of their kind, with all its screen stored.
    const unsigned kinds = code.isEmpty()                   ? unsigned(app::kAllTaxForms)
                           : code == QLatin1String("1095B") ? unsigned(app::k1095B | app::k1094B)
                                                            : unsigned(app::k1095C | app::k1094C);
    const std::optional<app::CompanyTaxForms> forms = app::ReadCompanyTaxForms(id, kinds);
    if (!forms) {
        ui::MsgBox(QStringLiteral("The company's tax forms could not be read. Nothing was deleted."), ui::vbOKOnly + ui::vbCritical,
                   QStringLiteral("Delete Data"));
        return;
    }
    // Stays empty when no forms are stored, so the question then speaks of the employees or the
    // form list alone.
    QString formsGo;
    if (forms->Any())
        formsGo = (code.isEmpty() ? QStringLiteral("All tax forms of this company are deleted with them: ")
                                  : QStringLiteral("This deletes the company's ")) +
                  app::CompanyTaxFormsText(*forms) +
                  (!code.isEmpty() && forms->forms1094C + forms->forms1094B > 0
                       ? QStringLiteral(", with all that was entered on the ") +
                             (code == QLatin1String("1095B") ? QStringLiteral("1094-B") : QStringLiteral("1094-C")) +
                             QStringLiteral(" screen")
                       : QString()) +
                  QStringLiteral(".") + kCrLf;
    const QString question = code.isEmpty()
                                 ? QStringLiteral("Are you sure you want to delete all employees for this company?") + kCrLf + formsGo +
                                       QStringLiteral("This action cannot be undone.")
                                 : QStringLiteral("Are you sure you want to delete all ") + formText + QStringLiteral("s for this company?") +
                                       kCrLf + formsGo + QStringLiteral("This action cannot be undone.");
    // A deletion is never the answer Enter gives.
    if (ui::MsgBox(question, ui::vbYesNo + ui::vbCritical + ui::vbDefaultButton2, QStringLiteral("Delete Data")) != ui::vbYes)
        return;

    const db::Value company(static_cast<long long>(id));
    // Opened before the second count, so that the comparison and the deletes belong to the same
    // transaction.
    db::Transaction work(gDatabase().GetDBHandle());
    QString error;
    bool ok = true;
    // After the first failure the remaining statements are skipped, and the error text of the one
    // that failed is kept for the message at the end.
    auto run = [&](const QString& sql, const std::vector<db::Value>& params, const QString& label) {
        if (ok)
            ok = gDatabase().Run(sql, params, label, &error);
    };
    // Only the forms the question named go: a form stored, printed or put in an e-file run since
    // (by another copy of the program on this database) keeps everything, and the user is asked anew.
    if (const std::optional<app::CompanyTaxForms> now = app::ReadCompanyTaxForms(id, kinds); !now || !(*now == *forms)) {
        work.Rollback();
        ui::MsgBox(QStringLiteral("The company's tax forms changed after the question (they are now: ") +
                       (now ? (now->Any() ? app::CompanyTaxFormsText(*now) : QStringLiteral("none")) : QStringLiteral("not readable")) +
                       QStringLiteral("). Nothing was deleted. Please click Reset Database again to be asked anew."),
                   ui::vbOKOnly + ui::vbExclamation, QStringLiteral("Delete Data"));
        return;
    }
    if (code.isEmpty()) {
        run(QStringLiteral("DELETE FROM PERSON WHERE COMPANYID = ?"), {company}, QStringLiteral("Reset PERSON TABLE"));
        if (ok) {
            // Runs only if the employees were deleted. Its result is carried over into ok and
            // error, so the steps below treat a failure here like a failed statement.
            const ImportStepResult forms = ResetCompanyTaxForms(*this);
            ok = forms.ok;
            error = forms.message;
        }
    } else {
        // The forms go with their continuation pages.
        for (const QString& table : {QStringLiteral("[%1]").arg(code), QStringLiteral("[") + code + QStringLiteral("2]"),
                                     QStringLiteral("[%1]").arg(code == QLatin1String("1095B") ? QStringLiteral("1094B") : QStringLiteral("1094C"))})
            run(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE COMPFEDID = ?"), {company}, QStringLiteral("Reset Tax Files"));
        // For "1095B" the loop above empties [1095B], [1095B2] and [1094B] for this company. The
        // persons stay, so their mark in the column of the same name is set back from -1 to 0. The
        // brackets are needed because these names begin with a digit.
        run(QStringLiteral("UPDATE PERSON SET [%1] = 0 WHERE [%1] = -1 AND COMPANYID = ?").arg(code), {company},
            QStringLiteral("Reset PERSON TABLE"));
    }
    run(QStringLiteral("DELETE FROM ControlID WHERE TaxForm = ? AND COMPANYID = ?"), {code, company}, QStringLiteral("Reset ControlID TABLE"));
    // The commit is tried only if the steps before it succeeded. A failed commit counts as a
    // failed step and brings its own error text.
    if (ok && !work.Commit()) {
        ok = false;
        error = work.Error();
    }
    if (!ok)
        ui::MsgBox(QStringLiteral("The company's data could not be deleted: ") + error + QStringLiteral(". Nothing was deleted."),
                   ui::vbOKOnly + ui::vbCritical, QStringLiteral("Delete Data"));
}

void frmDataImportPrep::cmdTemplate_Click()
{
    const QString formText = cboTaxForm->Text();
    // Lets through just the three known templates, which WriteTemplate depends on because it
    // treats unknown text as 1095-B.
    if (formText.isEmpty() || (formText != kEmployeesList && FormCodeOf(formText).isEmpty()))
        return;
    ui::FileDialogOptions options;
    options.title = QStringLiteral("Create ") + formText + QStringLiteral(" Spreadsheet");
    options.defaultExt = QStringLiteral(".xlsx");
    options.initialDir = AppPath();
    options.fileName = formText;
    options.filter = QStringLiteral("MS Excel (*.xlsx) |*.xlsx|");
    options.overwritePrompt = true;
    options.pathMustExist = true;
    QString path = ui::dialogs().GetSaveFileName(options);
    // An empty path means that no file was chosen, and nothing is written.
    if (path.isEmpty())
        return;
    // The ending is added, not exchanged: "list.xls" becomes "list.xls.xlsx", while "LIST.XLSX" is
    // left alone because case is ignored.
    if (!path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        path += QStringLiteral(".xlsx");
    QString error;
    if (!WriteTemplate(path, formText, &error))
        ui::MsgBox(QStringLiteral("The template could not be written to ") + path + QStringLiteral(": ") + error,
                   ui::vbOKOnly + ui::vbCritical, kTitle);
    ui::DoEvents();
}
