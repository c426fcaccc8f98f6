/*
 * Shows which employees of one company were e-filed for a form and lets the user switch to another
 * company filed for the same form. Two hidden labels, the company id and the form code, are the
 * state that the queries read. The load takes them from the e-file screen when that is open, fills
 * the company box and binds the grid. A choice in the box changes the company id, collects that
 * company's employees and binds the grid again.
 */
#include "efile/frmEfiledList.h"
#include "app/Lists.h"
#include "efile/frmTaxEfile.h"
#include "efile/modEfile.h"
#include "printing/ReportPreview.h"
#include "data/DBObj.h"
#include "data/Services.h"
#include "platform/db/Recordset.h"

frmEfiledList* frmEfiledListForm() { return ui::Forms::Get<frmEfiledList>(); }

frmEfiledList::frmEfiledList() : ui::Form(QStringLiteral("frmEfiledList"))
{
    SetCaption(QStringLiteral("E-filed Recipient List"));
    SetBorderStyle(ui::vbFixedDialog);
    SetClientSize(7320, 5415);
    Label1 = new ui::Label(this, QStringLiteral("Label1"), QStringLiteral("Payer/Company:  "));
    Label1->Move(120, 165, 1560, 255);
    cboPayer = new ui::PickBox(this, QStringLiteral("cboPayer"));
    cboPayer->Move(1740, 120, 5460, 315);
    txtPayerName = new ui::TextBox(this, QStringLiteral("txtPayerName"));
    // The controls from here to lblTaxForm stand at 7500, right of the client width of 7320, and
    // are hidden too.
    txtPayerName->Move(7500, 120, 2000, 285);
    txtPayerName->SetVisible(false);
    lblCompanyID = new ui::Label(this, QStringLiteral("lblCompanyID"));
    lblCompanyID->Move(7500, 480, 1000, 255);
    lblCompanyID->SetVisible(false);
    lblTaxForm = new ui::Label(this, QStringLiteral("lblTaxForm"));
    lblTaxForm->Move(7500, 780, 1000, 255);
    lblTaxForm->SetVisible(false);
    gridEfiledRecipients = new ui::Grid(this, QStringLiteral("gridEfiledRecipients"));
    gridEfiledRecipients->Move(120, 570, 7080, 4140);
    gridEfiledRecipients->SetFixedCols(0);
    gridEfiledRecipients->SetCols(4);
    gridEfiledRecipients->SetRows(1);
    // The order of these columns must match the order of the fields selected in
    // BindEfiledRecipients, which fills the cells by position.
    const struct {
        const char* caption;
        int width;
    } columns[] = {{"TIN", 1400}, {"First Name", 1700}, {"Last Name", 1800}, {"Company Name", 2100}};
    for (int c = 0; c < 4; ++c) {
        gridEfiledRecipients->SetTextMatrix(0, c, QString::fromLatin1(columns[c].caption));
        gridEfiledRecipients->SetColWidth(c, columns[c].width);
    }
    cmdView = new ui::CommandButton(this, QStringLiteral("cmdView"), QStringLiteral("View / Print"));
    cmdView->Move(4440, 4860, 1335, 405);
    cmdClose = new ui::CommandButton(this, QStringLiteral("cmdClose"), QStringLiteral("Close"));
    cmdClose->Move(5865, 4860, 1335, 405);

    OnLoad = [this] { Form_Load(); };
    cboPayer->OnClick = [this] { cboPayer_Click(); };
    cmdView->OnClick = [this] { cmdView_Click(); };
    cmdClose->OnClick = [this] { Unload(); };
}

void frmEfiledList::Form_Load()
{
    SetTop(4000);
    // Find does not open the e-file screen; without it the labels keep what they hold.
    if (frmTaxEfile* e = ui::Forms::Find<frmTaxEfile>()) {
        SetLeft(e->ScaleWidth() - 800);
        lblCompanyID->SetCaption(e->txtCompID->Text());
        lblTaxForm->SetCaption(e->txtLink->Text());
    }
    // The company box is filled by form code, so the labels have to be set before this call.
    FillEfiledPayerList();
    Pause(0);
    BindEfiledRecipients();
}

// Lists each company with a filed log row for the form once per distinct name, id and office code.
// The left join keeps companies that have no COMPANY row any more; their office is empty.
void frmEfiledList::FillEfiledPayerList()
{
    cboPayer->Clear();
    RecordsetPtr rs;
    // The office code leads the name, as in the forms' company list: it tells two branches apart.
    if (!gDatabase().OpenSnap(rs,
                              QStringLiteral("SELECT DISTINCT EfileLog.PayerName, EfileLog.CompanyID, COMPANY.OFFICECODE FROM EfileLog "
                                             "LEFT JOIN COMPANY ON COMPANY.COMPANYID = EfileLog.CompanyID "
                                             "WHERE EfileLog.TaxForm = ? AND EfileLog.Filed <> 0"),
                              {lblTaxForm->Caption()}))
        return;
    for (; !rs->Eof(); rs->MoveNext()) {
        const db::Value name = rs->Fields(0).value();
        const long long id = rs->Fields(1).value().toLongLong();
        const QString office = rs->Fields(2).value().isNull() ? QString() : rs->Fields(2).value().toString().trimmed();
        // Office "02", name "Acme" and id 17 give "02   Acme", forty blanks and "17": the blanks
        // push the id out of view, yet it keeps entries of the same name different.
        cboPayer->AddItem((office.isEmpty() ? QString() : office + QStringLiteral("   "))
                          + (name.isNull() ? QString() : name.toString()) + QString(40, QLatin1Char(' ')) + QString::number(id));
        // cboPayer_Click reads the id from the item data, not from the entry's text.
        cboPayer->SetItemData(cboPayer->NewIndex(), id);
        app::KeyCompanyEntry(cboPayer, cboPayer->NewIndex(), office, name.isNull() ? QString() : name.toString());
    }
    gDatabase().CloseSnap(rs);
}

void frmEfiledList::BindEfiledRecipients()
{
    // Only the heading row is left. This comes before the checks, so a missing form code or a
    // failed query shows an empty grid and not the rows of the former company.
    gridEfiledRecipients->SetRows(1);
    if (lblTaxForm->Caption().isEmpty())
        return;
    RecordsetPtr rs;
    if (!gDatabase().OpenSnap(rs,
                              QStringLiteral("SELECT SSN, FNAME, LNAME, EE_NAME2 FROM TempInfo WHERE COMPANYID = ? "
                                             "AND CONTROLID = ? ORDER BY SSN"),
                              {db::Value(lblCompanyID->Caption().toLongLong()), lblTaxForm->Caption()}))
        return;
    for (; !rs->Eof(); rs->MoveNext()) {
        // A null field still adds an empty cell; without it the later values would move one column
        // to the left.
        QStringList cells;
        for (int c = 0; c < 4; ++c) {
            const db::Value v = rs->Fields(c).value();
            cells << (v.isNull() ? QString() : v.toString());
        }
        gridEfiledRecipients->AddItem(cells.join(QLatin1Char('\t')));
    }
    gDatabase().CloseSnap(rs);
}

// Needs a listed entry: typed text without a list index changes nothing. The id is stored and the
// employees are collected before the binding, which reads both the label and the TempInfo rows.
void frmEfiledList::cboPayer_Click()
{
    const int i = cboPayer->ListIndex();
    if (cboPayer->Text().isEmpty() || i < 0)
        return;
    const long long id = cboPayer->ItemData(i);
    lblCompanyID->SetCaption(QString::number(id));
    CollectEfiledEmployees(id, lblTaxForm->Caption());
    BindEfiledRecipients();
}

void frmEfiledList::cmdView_Click()
{
    // PreviewReport is given a named variable, not the literal itself.
    QString name = QStringLiteral("efilelist.rpt");
    reports::PreviewReport(name);
}
