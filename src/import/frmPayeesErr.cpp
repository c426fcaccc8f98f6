/*
 * Lets the user look through the rejected import rows in TempPayeeErr and print or delete one list
 * at a time. Control runs one way: FillErrorCompanies fills the company combo, choosing a company
 * puts its id into txtCompanyID and fills the list combo, and choosing a list fills the grid.
 * txtCompanyID and the text of cboList are the shared state: together they are the key by which
 * the grid, the report and the delete find their rows, and an empty one stops them. Printing
 * stores a query under a fixed name, previews the report and drops the query.
 */
#include "import/frmPayeesErr.h"
#include "app/Screens.h"
#include "data/DBObj.h"
#include "data/Services.h"
#include "data/TextRoutines.h"
#include "printing/ReportPreview.h"
#include "printing/modReportQueries.h"
#include <iterator>

namespace {

const QString kTitle = QStringLiteral("Import Data Error List");
// The roll-over lists the records of last year's that it did not bring over (a company without a
// TIN, its employees, payees of the master list) under company number 0: no company holds them.
constexpr long long kNoCompany = 0;
// Used as the combo's entry and as the company name in the report's rows, so both show the same
// words.
const QString kNoCompanyEntry = QStringLiteral("Not brought over from last year");
const QString kQuery = QStringLiteral("Error_Info");

struct GridColumn {
    const char* caption;
    const char* column;
    int width;   // twips; 0 keeps the column out of sight
};

// The order here sets both the grid's columns and the fields FillGrid selects, so a new entry
// reaches both at once. The telephone is read like the others but stays hidden through its width
// of 0.
const GridColumn kColumns[] = {
    {"SSN", "SSN", 1450},            {"First Name", "FirstName", 1250}, {"Middle Name", "MidName", 1300},
    {"Last Name", "LastName", 1400}, {"Name 2", "EmpName2", 1200},      {"Address 1", "Address1", 1600},
    {"Address 2", "Address2", 1200}, {"City", "City", 1250},            {"State", "State", 650},
    {"Zip Code", "Zip", 1000},       {"Telephone", "Phone", 0},
};

// Makes an SQL literal by doubling each apostrophe, so O'Neil becomes 'O''Neil'. The report's
// query is handed over as finished text with no bound values, and a single apostrophe would end
// the literal early.
QString SqlText(const QString& text)
{
    QString quoted = text;
    return QLatin1Char('\'') + quoted.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// The report's rows: one company's list, names and addresses shown with their apostrophes.
QString ErrorInfoSql(long long companyId, const QString& list)
{
    using reports::Decoded;
    // A NULL column becomes empty text first, because in SQL joining NULL with || would make the
    // whole full name NULL.
    auto text = [](const char* column) { return Decoded(QStringLiteral("coalesce(TempPayeeErr.%1, '')").arg(QLatin1String(column))); };
    // The LEFT JOIN keeps the rows of company number 0, which match no COMPANY row and take
    // kNoCompanyEntry as their name. The replace closes the gap of a missing middle name: "Ann",
    // "" and "Lee" join with two spaces between them and come out as "Ann Lee". The nine texts go
    // in through one arg call, which does not search the inserted text for further place markers.
    return QStringLiteral("SELECT %1 AS NAME, %2 AS NAME2, TempPayeeErr.SSN, "
                          "trim(replace(%3 || ' ' || %4 || ' ' || %5, '  ', ' ')) AS FullName, %6 AS EMPNAME2, "
                          "%7 AS ADDRESS1, %8 AS ADDRESS2, %9 AS CITY, TempPayeeErr.STATE, TempPayeeErr.ZIP, "
                          "TempPayeeErr.Phone, TempPayeeErr.IDNUMBER, TempPayeeErr.FILETYPE, TempPayeeErr.NOTES "
                          "FROM TempPayeeErr LEFT JOIN COMPANY ON COMPANY.COMPANYID = TempPayeeErr.COMPANYID ")
               .arg(Decoded(QStringLiteral("coalesce(COMPANY.NAME, %1)").arg(SqlText(kNoCompanyEntry))),
                    Decoded(QStringLiteral("coalesce(COMPANY.NAME2, '')")), text("FirstName"),
                    text("MidName"), text("LastName"), text("EMPNAME2"), text("ADDRESS1"), text("ADDRESS2"), text("CITY")) +
           QStringLiteral("WHERE TempPayeeErr.COMPANYID = %1 AND TempPayeeErr.FILETYPE = %2 ORDER BY TempPayeeErr.SSN, TempPayeeErr.NOTES")
               .arg(companyId)
               .arg(SqlText(list));
}

} // namespace

frmPayeesErr* frmPayeesErrForm() { return ui::Forms::Get<frmPayeesErr>(); }

void InstallPayeesErrScreen()
{
    // The form is fetched when the entry is used, not when it is installed.
    entryScreens().showPayeesErr = [] { frmPayeesErrForm()->Show(); };
}

frmPayeesErr::frmPayeesErr() : ui::Form(QStringLiteral("frmPayeesErr"))
{
    SetCaption(kTitle);
    SetClientSize(13200, 6600);

    lblCompany = new ui::Label(this, QStringLiteral("lblCompany"), QStringLiteral("Payer/Company:"));
    lblCompany->Move(240, 270, 1700, 255);
    lblCompany->SetFontBold(true);
    cboCompany = new ui::ComboBox(this, QStringLiteral("cboCompany"), ui::vbComboDropdownList);
    cboCompany->Move(2000, 240, 5400, 315);
    // The chosen company's name lies over the combo's text, as the entries end with the id.
    txtCompName = new ui::TextBox(this, QStringLiteral("txtCompName"));
    txtCompName->Move(2015, 255, 5040, 285);
    txtCompName->SetLocked(true);
    txtCompanyID = new ui::TextBox(this, QStringLiteral("txtCompanyID"));
    // Holds state only: it is invisible, out of the tab order and placed below the client height
    // of 6600.
    txtCompanyID->Move(0, 7000, 900, 285);
    txtCompanyID->SetVisible(false);
    txtCompanyID->SetTabStop(false);
    lblList = new ui::Label(this, QStringLiteral("lblList"), QStringLiteral("Error List:"));
    lblList->Move(7800, 270, 1100, 255);
    lblList->SetFontBold(true);
    cboList = new ui::ComboBox(this, QStringLiteral("cboList"), ui::vbComboDropdownList);
    cboList->Move(8940, 240, 4020, 315);

    grdError = new ui::Grid(this, QStringLiteral("grdError"));
    grdError->Move(240, 720, 12720, 4920);
    grdError->SetFixedCols(0);
    // Row 0 holds the captions and stays; FillGrid sizes the grid as this row plus the data rows.
    grdError->SetRows(1);
    grdError->SetCols(static_cast<int>(std::size(kColumns)));
    for (int c = 0; c < static_cast<int>(std::size(kColumns)); ++c) {
        grdError->SetTextMatrix(0, c, QString::fromLatin1(kColumns[c].caption));
        grdError->SetColWidth(c, kColumns[c].width);
    }

    lblCount = new ui::Label(this, QStringLiteral("lblCount"));
    lblCount->Move(240, 5760, 3000, 255);
    lblCount->SetFontBold(true);
    cmdPrint = new ui::CommandButton(this, QStringLiteral("cmdPrint"), QStringLiteral("View / Print"));
    cmdPrint->Move(7545, 5940, 1695, 405);
    cmdDelete = new ui::CommandButton(this, QStringLiteral("cmdDelete"), QStringLiteral("&Delete"));
    cmdDelete->Move(9405, 5940, 1695, 405);
    cmdClose = new ui::CommandButton(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    cmdClose->Move(11265, 5940, 1695, 405);

    OnLoad = [this] { Form_Load(); };
    cboCompany->OnClick = [this] { cboCompany_Click(); };
    cboList->OnClick = [this] { cboList_Click(); };
    cmdPrint->OnClick = [this] { cmdPrint_Click(); };
    cmdDelete->OnClick = [this] { cmdDelete_Click(); };
    cmdClose->OnClick = [this] { Unload(); };
    // Selects the whole name on focus, ready to be copied from the locked box.
    txtCompName->OnGotFocus = [this] {
        txtCompName->SetSelStart(0);
        txtCompName->SetSelLength(static_cast<int>(txtCompName->Text().trimmed().size()));
    };
}

// The companies must be listed before cboCompany_Click runs, as it works from the chosen entry and
// returns at once when there is none. The list combo is emptied first so that no old list name is
// left to be used with the new company.
void frmPayeesErr::Form_Load()
{
    CenterInMainWindow(*this);
    FillErrorCompanies();
    cboList->Clear();
    CloseOtherForms();
    ui::DoEvents();
    cboCompany_Click();
    cboList_Click();
}

void frmPayeesErr::CloseOtherForms()
{
    // The screen names itself among the forms to keep, since it would otherwise be unloaded in the
    // middle of its own load.
    ui::Forms::UnloadAllExcept({QStringLiteral("frmPayeesErr"), QStringLiteral("frmBackground"), QStringLiteral("frmTutorial"),
                                QStringLiteral("frmQuickHelp"), QStringLiteral("frmMain")});
}

// Lists the companies that have rows in TempPayeeErr, then the entry for company number 0, and
// chooses the first. The name and id boxes are emptied beforehand, so with no entries the other
// methods find no company and leave the table alone.
void frmPayeesErr::FillErrorCompanies()
{
    cboCompany->Clear();
    txtCompName->SetText(QString());
    txtCompanyID->SetText(QString());
    RecordsetPtr rs;
    if (gDatabase().OpenSnap(rs, QStringLiteral("SELECT DISTINCT COMPANY.NAME, COMPANY.NAME2, COMPANY.COMPANYID FROM COMPANY "
                                                "INNER JOIN TempPayeeErr ON COMPANY.COMPANYID = TempPayeeErr.CompanyID "
                                                "ORDER BY COMPANY.NAME, COMPANY.NAME2, COMPANY.COMPANYID"))) {
        for (; !rs->Eof(); rs->MoveNext()) {
            // The entry has to end with the bare id, because cboCompany_Click cuts off exactly as
            // many characters as the id has digits.
            cboCompany->AddItem(QuoteToApostrophe(rs->Fields(0).toString()) + QLatin1Char(' ') + QuoteToApostrophe(rs->Fields(1).toString()) +
                                QStringLiteral("       ") + rs->Fields(2).toString());
            cboCompany->SetItemData(cboCompany->NewIndex(), rs->Fields(2).toLongLong());
        }
        gDatabase().CloseSnap(rs);
    }
    // The join above cannot find company number 0, so its rows are looked for separately. One row
    // is enough to earn the entry.
    if (gDatabase().OpenSnap(rs, QStringLiteral("SELECT 1 FROM TempPayeeErr WHERE CompanyID = ? LIMIT 1"), {kNoCompany})) {
        if (!rs->Eof()) {
            cboCompany->AddItem(kNoCompanyEntry + QStringLiteral("       ") + QString::number(kNoCompany));
            cboCompany->SetItemData(cboCompany->NewIndex(), kNoCompany);
        }
        gDatabase().CloseSnap(rs);
    }
    if (cboCompany->ListCount() > 0)
        cboCompany->SetListIndex(0);
}

// The company of the chosen entry: its id from the entry's item data, its name from the entry's
// text without the id.
void frmPayeesErr::cboCompany_Click()
{
    const int index = cboCompany->ListIndex();
    if (index < 0)
        return;
    const long long id = cboCompany->ItemData(index);
    const QString entry = cboCompany->List(index);
    txtCompanyID->SetText(QString::number(id));
    // For id 12 and the entry "Acme Corp", some spaces and "12", the last two characters are cut
    // and trimming leaves "Acme Corp".
    txtCompName->SetText(entry.left(entry.size() - QString::number(id).size()).trimmed());
    // An empty list name reduces the grid to its captions. cboList_Click leaves the grid untouched
    // when there is no list, so the former company's rows would otherwise stay on view.
    FillGrid(0, QString());
    FillErrorLists();
    cboList_Click();
}

// Offers each FILETYPE found for the company once, in alphabetical order, and chooses the first.
// Without a company or without rows the combo's text is emptied, which is what cboList_Click,
// printing and deleting test before they act.
void frmPayeesErr::FillErrorLists()
{
    cboList->Clear();
    RecordsetPtr rs;
    if (!txtCompanyID->Text().isEmpty() &&
        gDatabase().OpenSnap(rs, QStringLiteral("SELECT DISTINCT FILETYPE FROM TempPayeeErr WHERE COMPANYID = ? ORDER BY FILETYPE"),
                             {txtCompanyID->Text().toLongLong()})) {
        for (; !rs->Eof(); rs->MoveNext())
            cboList->AddItem(rs->Fields(0).toString());
        gDatabase().CloseSnap(rs);
    }
    if (cboList->ListCount() == 0)
        cboList->SetText(QString());
    else
        cboList->SetListIndex(0);
}

// Shows the rows of one company and list; an empty list name skips the query and so clears the
// grid. The rows are gathered first because the grid's size must be set before its cells are
// written. Rows with the same SSN, or with none, follow in rowid order.
void frmPayeesErr::FillGrid(long long companyId, const QString& list)
{
    const int columns = static_cast<int>(std::size(kColumns));
    // Selecting the fields in the order of kColumns lets field c go straight into grid column c.
    QStringList select;
    for (const GridColumn& c : kColumns)
        select << QLatin1String(c.column);
    std::vector<QStringList> rows;
    RecordsetPtr rs;
    if (!list.isEmpty() &&
        gDatabase().OpenSnap(rs, QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) +
                                     QStringLiteral(" FROM TempPayeeErr WHERE COMPANYID = ? AND FILETYPE = ? ORDER BY SSN, rowid"),
                             {companyId, list})) {
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList row;
            for (int c = 0; c < columns; ++c)
                row << QuoteToApostrophe(rs->Fields(c).toString());
            rows.push_back(row);
        }
        gDatabase().CloseSnap(rs);
    }
    grdError->SetRedraw(false);
    // Three rows read give four grid rows, and row r of the data lands in grid row r + 1, below
    // the captions.
    grdError->SetRows(1 + static_cast<int>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns; ++c)
            grdError->SetTextMatrix(static_cast<int>(r) + 1, c, rows[r][c]);
    grdError->SetRedraw(true);
}

void frmPayeesErr::cboList_Click()
{
    const QString list = cboList->Text();
    if (list.isEmpty() || txtCompanyID->Text().isEmpty())
        return;
    FillGrid(txtCompanyID->Text().toLongLong(), list);
    // The caption row is not counted.
    lblCount->SetCaption(QStringLiteral("Total: %1").arg(grdError->Rows() - 1));
}

void frmPayeesErr::cmdPrint_Click()
{
    if (cboCompany->Text().isEmpty() || txtCompanyID->Text().isEmpty()) {
        ui::MsgBox(QStringLiteral("Please select the company that \r\nyou would like to view its employees list."),
                   ui::vbOKOnly + ui::vbInformation, kTitle);
        return;
    }
    const QString list = cboList->Text();
    if (list.isEmpty())
        return;
    // A query of that name left by an earlier run is replaced, never in the way.
    QString error;
    // The query has to be in place before the preview opens, and a failure ends the print here
    // with the database's message.
    if (!reports::ReplaceQuery(kQuery, ErrorInfoSql(txtCompanyID->Text().toLongLong(), list), &error)) {
        ui::MsgBox(QStringLiteral("The error list cannot be shown: ") + error, ui::vbOKOnly + ui::vbCritical, kTitle);
        return;
    }
    QString templateName = QStringLiteral("errorinfo.rpt");
    reports::PreviewReport(templateName);
    // Dropped only after PreviewReport has returned, so that the report finds the query while it
    // opens.
    reports::DropQuery(kQuery);
}

void frmPayeesErr::cmdDelete_Click()
{
    const QString list = cboList->Text();
    if (cboCompany->Text().isEmpty() || list.isEmpty() || txtCompanyID->Text().isEmpty())
        return;
    // The second button, No, is the default, so pressing Enter alone deletes nothing.
    if (ui::MsgBox(QStringLiteral("Are you sure to delete this Employee's Error List?"), ui::vbYesNo + ui::vbCritical + ui::vbDefaultButton2, kTitle) != ui::vbYes)
        return;
    QString error;
    // Company and list are both in the condition, so the company's other lists and the same list
    // of other companies stay. After a failure the message is shown and the screen is still
    // refilled from the table, as it then stands.
    if (!gDatabase().Run(QStringLiteral("DELETE FROM TempPayeeErr WHERE COMPANYID = ? AND FILETYPE = ?"),
                         {txtCompanyID->Text().toLongLong(), list}, QStringLiteral("Delete TempPayeeErr"), &error))
        ui::MsgBox(QStringLiteral("The error list could not be deleted: ") + error, ui::vbOKOnly + ui::vbCritical, kTitle);
    // The grid is cleared first, since cboList_Click does not touch it when no list remains.
    // Companies come before lists because the lists depend on the chosen company, and one whose
    // last row was deleted drops out of the combo.
    FillGrid(0, QString());
    FillErrorCompanies();
    FillErrorLists();
    cboList_Click();
    lblCount->SetCaption(QString());
    lblCount->Refresh();
}
