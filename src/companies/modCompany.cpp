#include "companies/modCompany.h"
#include "companies/frmCompany.h"
#include "companies/frmMasterPayers.h"
#include "data/ValueRules.h"
#include "data/DBObj.h"
#include "data/Services.h"
#include "data/TextRoutines.h"
#include "data/TinRoutines.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Events.h"
#include "platform/ui/Forms.h"
#include "app/AddressBlock.h"
#include "app/DataListParts.h"
#include "app/FormCopy.h"
#include "app/RunState.h"
#include "app/WentOut.h"
#include <QDate>
#include <algorithm>
#include <iterator>
#include <set>
#include <optional>

namespace {

const QString kTitle = QStringLiteral("Company Data");
const QString kAppliedFor = QStringLiteral("APPLIED FOR");
const QString kLocationCodeMessage = QStringLiteral("This location code is associated with another company. \r\n"
                                                    "Please choose a different location code.");

CompanyValues gValues;
RecordsetPtr gSnap;

frmCompany* F() { return frmCompanyForm(); }

void Inform(const QString& text) { ui::MsgBox(text, ui::vbOKOnly + ui::vbInformation, kTitle); }

QString Conv(const QString& text) { return ApostropheToQuote(text); }

bool IsNew() { return F()->chkNewRec->Value() == 1; }
bool IsStored() { return F()->chkChgMade->Value() == 1; }

bool RunStep(const QString& sql, const std::vector<db::Value>& params, const QString& stepLabel, QString& error)
{
    return gDatabase().Run(sql, params, stepLabel, &error);
}

void ShowStoreFailure(const QString& what, const QString& error)
{
    ui::MsgBox(what + QStringLiteral("\r\n") + error, ui::vbOKOnly + ui::vbCritical, kTitle);
}

// The company id the screen's opener chose; 0 when there is none.
int OpenerCompanyId()
{
    if (gOutsideMasterPayers == 0) {
        const frmMasterPayers* manager = ui::Forms::Find<frmMasterPayers>();
        return manager ? CompanyIdFromText(manager->lblPayerID->Caption()) : -1;
    }
    if (gOutsideDataList == 0) {
        if (app::DataListParts* list = app::DataList(); list && list->txtCompID)
            return CompanyIdFromText(list->txtCompID->Text());
        return -1;
    }
    return 0;
}

QString FieldText(const RecordsetPtr& rs, const char* column)
{
    return rs->Fields(QString::fromLatin1(column)).value().toString();
}

bool SnapHasRow(const QString& sql, const std::vector<db::Value>& params, bool& hasRow)
{
    RecordsetPtr snap;
    if (!gDatabase().OpenSnap(snap, sql, params))
        return false;
    hasRow = !snap->Eof();
    gDatabase().CloseSnap(snap);
    return true;
}

// The TIN clauses shared by the duplicate check's three statements.
QString TinSelect(bool& ok, std::vector<db::Value>& params, const QString& tin)
{
    frmCompany* f = F();
    ok = true;
    if (f->optEIN->Value()) {
        // An EIN is no SSN: the company's EIN is kept in the one layout its reader gives
        // (dd-ddddddd), and compared as stored.
        params.push_back(tin);
        return QStringLiteral("SELECT Name, Name2, COMP_ID FROM COMPANY %1 AND NAME2 = ? AND COMP_ID = ?;");
    }
    if (f->optSSN->Value()) {
        // The owner's SSN by the one rule, in whatever layout a company stores it; "APPLIED FOR"
        // below as its text, the names beside it telling.
        if (tin != kAppliedFor) {
            params.push_back(tin);
            return QStringLiteral("SELECT Name, Name2, E_SSN FROM COMPANY %1 AND NAME2 = ? AND ")
                + SsnOrTextSql(QStringLiteral("E_SSN"), tin) + QLatin1Char(';');
        }
        params.push_back(tin.toUpper());
        return QStringLiteral("SELECT Name, Name2 FROM COMPANY %1 AND NAME2 = ? AND E_SSN = ?;");
    }
    ok = false;
    return QString();
}

} // namespace

int CompanyIdFromText(const QString& text)
{
    bool ok = false;
    const long long id = text.trimmed().toLongLong(&ok);
    if (!ok || id < 1 || id > 2147483647LL)
        return 0;
    return static_cast<int>(id);
}

const CompanyValues& CurrentCompanyValues() { return gValues; }

// ---- the screen ----------------------------------------------------------------------------------

void SetUSAddressLabels()
{
    frmCompany* f = F();
    gEmptyText = QString();
    f->txtAddress1->SetText(QString());
    f->txtAddress2->SetText(QString());
    f->txtCity->SetText(QStringLiteral("City"));
    f->txtCoName->SetText(QString());
    f->txtName2->SetText(QString());
    f->txtTIN->SetText(QString());
    f->txtSSN->SetText(QString());
    f->txtContactName->SetText(QString());
    f->txtEmail->SetText(QString());
    f->txtPhone->SetText(QString());
    f->cboType->SetText(QStringLiteral("Type (For W2 Only)"));
    f->cboKind->SetText(QStringLiteral("Kind (For W3 Only)"));
    f->txtZip->SetText(QStringLiteral("ZIP"));
    f->cboState->SetText(QStringLiteral("ST"));
    f->cboCountry->SetText(QStringLiteral("UNITED STATES"));
    f->cboProvince->SetText(QString());
    f->txtCanadaPostal->SetText(QString());
    f->txtLocale->SetText(QString());
    f->txtPostal->SetText(QString());
    f->txtOfficeCode->SetText(QString());
    f->lblCountryCode->SetCaption(QStringLiteral("US"));
    f->lblCountryName->SetCaption(QStringLiteral("UNITED STATES"));
    f->lblPayerName->SetCaption(QString());
    f->chkSelComp->SetValue(ui::vbUnchecked);
    if (gOutsideMasterPayers == 0)
        f->lblCo->SetCaption(QString());
}

void ResetCompanyScreen()
{
    SetUSAddressLabels();
    F()->chkNewRec->SetValue(1);
    F()->chkChgMade->SetValue(0);
}

void SetEditCompanyMode()
{
    F()->chkChgMade->SetValue(1);
    F()->chkNewRec->SetValue(0);
}

void LoadCompany()
{
    const int id = OpenerCompanyId();
    if (id < 0)
        return;
    if (id == 0 && (gOutsideMasterPayers == 0 || gOutsideDataList == 0))
        return;
    if (!gDatabase().OpenSnap(gSnap, QStringLiteral("SELECT * FROM Company WHERE COMPANYID = ? ORDER BY Name;"),
                              {db::Value(id)}))
        return;
    try {
        if (!gSnap->Eof())
            ShowCompanyRecord();
    } catch (const std::exception& e) {
        LogSkippedFailure(QStringLiteral("LoadCompany"), e);
        gDatabase().CloseSnap(gSnap);
        return;
    }
    gDatabase().CloseSnap(gSnap);
    SetEditCompanyMode();
    ui::DoEvents();
}

void ShowCompanyRecord()
{
    frmCompany* f = F();
    const RecordsetPtr& r = gSnap;
    f->txtCoName->SetText(QuoteToApostrophe(FieldText(r, "Name")));
    f->txtName2->SetText(QuoteToApostrophe(FieldText(r, "Name2")));
    f->txtTIN->SetText(FieldText(r, "Comp_ID"));
    f->txtSSN->SetText(FieldText(r, "E_SSN"));
    f->txtAddress1->SetText(QuoteToApostrophe(FieldText(r, "Address1")));
    f->txtAddress2->SetText(QuoteToApostrophe(FieldText(r, "Address2")));
    f->txtCity->SetText(QuoteToApostrophe(FieldText(r, "City")));
    f->cboState->SetText(FieldText(r, "State"));
    f->txtZip->SetText(FieldText(r, "Zip"));
    f->txtForeignProvince->SetText(FieldText(r, "Province"));
    f->txtPostal->SetText(FieldText(r, "POSTALCODE"));
    f->lblCountryCode->SetCaption(FieldText(r, "COUNTRYCODE"));
    f->lblCountryName->SetCaption(QuoteToApostrophe(FieldText(r, "COUNTRYNAME")));
    f->txtOfficeCode->SetText(FieldText(r, "OFFICECODE"));
    f->txtContactName->SetText(QuoteToApostrophe(FieldText(r, "CONTACTNAME")));
    f->txtEmail->SetText(FieldText(r, "EMAIL"));
    f->txtPhone->SetText(FieldText(r, "Telephone"));
    f->cboType->SetText(FieldText(r, "Type"));
    f->cboKind->SetText(FieldText(r, "Kind"));
    f->chkSelComp->SetValue(r->Fields(QStringLiteral("SelComp")).value().toBool() ? ui::vbChecked : ui::vbUnchecked);
    f->lblCo->SetCaption(FieldText(r, "CompanyID"));
    f->RememberStored(*r);

    f->Label8->SetCaption(QStringLiteral("City, State, Zip code:"));
    // Where the company is, by the one country reader: a code in small letters or a name alone
    // ("ca", "CANADA" with no code) is Canada as the e-file and the forms read it. A territory of
    // the United States keeps its code and name, with the layout of the United States.
    const CountryReading country = ReadCountry(f->lblCountryCode->Caption(), f->lblCountryName->Caption());
    const app::AddressKind kind = app::AddressKindOf(country);
    if (kind != app::AddressKind::US) {
        // A foreign province or region is kept in one column: the Canadian list or the locale box.
        if (kind == app::AddressKind::Canada)
            f->cboProvince->SetText(f->txtForeignProvince->Text());
        else
            f->txtLocale->SetText(QuoteToApostrophe(f->txtForeignProvince->Text()));
        f->Label8->SetCaption(QStringLiteral("City, postal code:"));
    } else if (country.territoryState.isEmpty()) {
        f->cboCountry->SetText(QStringLiteral("UNITED STATES"));
        f->lblCountryCode->SetCaption(QStringLiteral("US"));
        f->lblCountryName->SetCaption(QStringLiteral("UNITED STATES"));
    }
    if (!f->txtCoName->Text().isEmpty())
        f->lblPayerName->SetCaption(f->txtCoName->Text());
}

void ReadCompanyScreen()
{
    frmCompany* f = F();
    CompanyValues& v = gValues;
    v.CompanyID = CompanyIdFromText(f->lblCo->Caption());
    const QString tin = f->txtTIN->Text().trimmed();
    // A TIN applied for, in any letter case, is the company's EIN to come, never an SSN.
    if (IsAppliedFor(tin) || f->optEIN->Value()) {
        v.Comp_ID = tin;
        v.E_SSN.clear();
    } else {
        v.Comp_ID.clear();
        v.E_SSN = tin;
    }
    v.Name = Conv(f->txtCoName->Text().trimmed());
    v.Name2 = Conv(f->txtName2->Text().trimmed());
    v.Address1 = Conv(f->txtAddress1->Text().trimmed());
    v.Address2 = Conv(f->txtAddress2->Text().trimmed());
    v.Telephone = f->txtPhone->Text().trimmed();
    v.City = Conv(f->txtCity->Text().trimmed());
    v.State = f->cboState->Text().trimmed();
    v.Zip = f->txtZip->Text().trimmed();
    v.Province = Conv(f->cboProvince->Text().trimmed());
    v.Locale = Conv(f->txtLocale->Text().trimmed());
    v.PostalCode = f->txtPostal->Text().trimmed();
    v.CountryCode = f->lblCountryCode->Caption().trimmed();
    v.CountryName = Conv(f->lblCountryName->Caption().trimmed());
    v.OfficeCode = f->txtOfficeCode->Text().trimmed();
    v.CONTACTNAME = Conv(f->txtContactName->Text().trimmed());
    v.Email = f->txtEmail->Text().trimmed();
    v.Type = f->cboType->Text().trimmed();
    v.Kind = f->cboKind->Text().trimmed();
    v.SelComp = f->chkSelComp->Value() == ui::vbChecked;
}

bool CheckDuplicateCompany()
{
    frmCompany* f = F();
    if (f->txtCoName->Text().isEmpty())
        return false;
    std::vector<db::Value> params;
    if (IsNew()) {
        params.push_back(Conv(f->txtCoName->Text()));
    } else if (!IsStored()) {
        return true;
    } else {
        params.push_back(Conv(f->lblPayerName->Caption()));
    }
    params.push_back(Conv(f->txtName2->Text()));
    bool ok = false;
    QString sql = TinSelect(ok, params, Conv(f->txtTIN->Text()));
    if (!ok)
        return true; // no TIN kind chosen: nothing to compare against
    sql = sql.arg(IsNew() ? QStringLiteral("WHERE NAME = ?") : QStringLiteral("WHERE NAME <> ?"));
    bool clash = false;
    if (!SnapHasRow(sql, params, clash))
        return true; // unreadable: the save itself reports the database's refusal
    return !clash;
}

bool CheckLocationCode()
{
    frmCompany* f = F();
    if (f->txtCoName->Text().isEmpty())
        return false;
    if (!IsNew() && !IsStored())
        return true;
    const bool ein = f->optEIN->Value();
    if (!ein && !f->optSSN->Value())
        return true;
    QString sql = ein ? QStringLiteral("SELECT Name, OFFICECODE, COMP_ID FROM COMPANY WHERE ")
                      : QStringLiteral("SELECT Name, OFFICECODE, E_SSN FROM COMPANY WHERE ");
    std::vector<db::Value> params;
    if (IsNew()) {
        sql += QStringLiteral("NAME = ? AND ");
        params.push_back(Conv(f->txtCoName->Text()));
    }
    sql += QStringLiteral("OFFICECODE = ? AND ");
    params.push_back(Conv(f->txtOfficeCode->Text()));
    // An owner's SSN by the one rule (or as its text where it names nobody); an EIN as stored.
    sql += ein ? QStringLiteral("COMP_ID = ? ") : SsnOrTextSql(QStringLiteral("E_SSN"), Conv(f->txtTIN->Text())) + QLatin1Char(' ');
    params.push_back(Conv(f->txtTIN->Text()));
    sql += QStringLiteral("AND COMPANYID <> ?");
    params.push_back(CompanyIdFromText(f->lblCo->Caption()));
    bool clash = false;
    if (!SnapHasRow(sql, params, clash))
        return true;
    return !clash;
}

namespace {

using Columns = std::vector<std::pair<QString, db::Value>>;

// The COMPANY columns a save of the stored company writes, each as the screen gives it: a box the
// user left untouched whose text reads as the value stored keeps the stored bytes.
Columns CompanyColumns()
{
    frmCompany* f = F();
    const QString country = Conv(f->lblCountryName->Caption().trimmed());
    const app::AddressKind kind = app::AddressKindOf(ReadCountry(f->lblCountryCode->Caption(), f->lblCountryName->Caption()));
    const ui::Control* provinceBox = kind == app::AddressKind::Canada ? static_cast<ui::Control*>(f->cboProvince) : f->txtLocale;
    QString province;
    if (kind == app::AddressKind::Canada)
        province = Conv(f->cboProvince->Text());
    else if (kind == app::AddressKind::Foreign)
        province = Conv(f->txtLocale->Text());
    const auto column = [f](const char* name, const ui::Control* box, const QString& text,
                            std::optional<ValueKind> valueKind = std::nullopt) {
        const QString c = QString::fromLatin1(name);
        return std::pair<QString, db::Value>(c, f->ColumnToStore(c, box, text, valueKind));
    };

    Columns c{column("Name", f->txtCoName, Conv(f->txtCoName->Text())),
              column("Name2", f->txtName2, Conv(f->txtName2->Text()))};
    const QString tin = f->txtTIN->Text();
    // A TIN applied for, in any letter case, is the company's EIN to come, never an SSN.
    if (IsAppliedFor(tin) || f->optEIN->Value()) {
        c.push_back(column("Comp_ID", f->txtTIN, tin, ValueKind::Ein));
        c.push_back(column("E_SSN", f->txtTIN, QString()));
    } else if (f->optSSN->Value()) {
        c.push_back(column("Comp_ID", f->txtTIN, QString()));
        c.push_back(column("E_SSN", f->txtTIN, tin, ValueKind::Ssn));
    }
    c.push_back(column("Address1", f->txtAddress1, Conv(f->txtAddress1->Text())));
    c.push_back(column("Address2", f->txtAddress2, Conv(f->txtAddress2->Text())));
    c.push_back(column("City", f->txtCity, Conv(f->txtCity->Text())));
    c.push_back(column("State", f->cboState, f->cboState->Text(), ValueKind::State));
    c.push_back(column("Zip", f->txtZip, f->txtZip->Text(), ValueKind::Zip));
    c.push_back(column("Province", provinceBox, country.isEmpty() ? QString() : province));
    c.push_back(column("PostalCode", f->txtPostal, country.isEmpty() ? QString() : f->txtPostal->Text()));
    // The country's code and name are one value, shown in one box: while the user picked none and
    // the country reader reads the stored pair as the one shown ("ca" and CA, a name alone), the
    // pair stays as stored.
    std::pair<db::Value, db::Value> countryColumns{db::Value(f->lblCountryCode->Caption()), db::Value(country)};
    const std::optional<db::Value> storedCode = f->StoredRow().Loaded(QStringLiteral("CountryCode"));
    const std::optional<db::Value> storedName = f->StoredRow().Loaded(QStringLiteral("CountryName"));
    if (storedCode && storedName && !f->TypedInto(f->cboCountry)) {
        const CountryReading stored = ReadCountry(storedCode->toString(), QuoteToApostrophe(storedName->toString()));
        const CountryReading shown = ReadCountry(f->lblCountryCode->Caption(), f->lblCountryName->Caption());
        if (stored.taken && shown.taken && stored.code == shown.code)
            countryColumns = {*storedCode, *storedName};
    }
    c.emplace_back(QStringLiteral("CountryCode"), countryColumns.first);
    c.emplace_back(QStringLiteral("CountryName"), countryColumns.second);
    c.push_back(column("OfficeCode", f->txtOfficeCode, f->txtOfficeCode->Text()));
    c.push_back(column("CONTACTNAME", f->txtContactName, Conv(f->txtContactName->Text())));
    c.push_back(column("Telephone", f->txtPhone, f->txtPhone->Text(), ValueKind::Phone));
    c.push_back(column("EMAIL", f->txtEmail, f->txtEmail->Text()));
    c.push_back(column("TYPE", f->cboType, f->cboType->Text()));
    c.push_back(column("Kind", f->cboKind, f->cboKind->Text()));
    // A yes/no column keeps the way it was stored while it says the same.
    const bool selected = f->chkSelComp->Value() == ui::vbChecked;
    const std::optional<db::Value> storedSelected = f->StoredRow().Loaded(QStringLiteral("SelComp"));
    c.emplace_back(QStringLiteral("SelComp"), storedSelected && !storedSelected->isNull() && storedSelected->toBool() == selected
                                                  ? *storedSelected
                                                  : db::Value::Bool(selected));
    return c;
}

} // namespace

bool CompanyKeepsStored()
{
    const app::LoadedRow& stored = F()->StoredRow();
    const Columns columns = CompanyColumns();
    return std::all_of(columns.begin(), columns.end(), [&](const auto& c) { return stored.Keeps(c.first, c.second); });
}

bool SaveCompData()
{
    frmCompany* f = F();
    if (!CheckDuplicateCompany()) {
        Inform(QStringLiteral("Please enter correct Payer TIN and Name."));
        return false;
    }
    if (!CheckLocationCode()) {
        Inform(kLocationCodeMessage);
        return false;
    }
    // The columns the screen shows, and no other: a column it does not show (the fax a roll-over
    // brought) keeps what it holds.
    QStringList sets;
    std::vector<db::Value> p;
    for (const auto& [column, value] : CompanyColumns()) {
        sets << column + QStringLiteral(" = ?");
        p.push_back(value);
    }
    const QString sql = QStringLiteral("UPDATE Company SET %1 WHERE CompanyID = ?").arg(sets.join(QStringLiteral(", ")));
    p.push_back(CompanyIdFromText(f->lblCo->Caption()));

    db::Transaction work(gDatabase().GetDBHandle());
    QString error;
    if (!RunStep(sql, p, QStringLiteral("SaveCompData"), error) || !work.Commit()) {
        ShowStoreFailure(QStringLiteral("The company could not be saved; nothing was changed."), error.isEmpty() ? work.Error() : error);
        return false;
    }
    return true;
}

bool InsertCoRec()
{
    frmCompany* f = F();
    if (!CheckLocationCode()) {
        Inform(kLocationCodeMessage);
        return false;
    }
    CompanyValues& v = gValues;
    const QString full = QStringLiteral("Please enter full address for the company.");
    // The layout by the one country reader: a territory of the United States has a state and a ZIP code.
    const app::AddressKind kind = app::AddressKindOf(ReadCountry(v.CountryCode, QuoteToApostrophe(v.CountryName)));
    const bool us = kind == app::AddressKind::US;
    const bool canada = kind == app::AddressKind::Canada;
    struct Check {
        bool passes;
        QString message;
    };
    const Check checks[] = {
        {v.City != QLatin1String("City") && !v.City.isEmpty() && !v.Address1.isEmpty(), full},
        {!us || (!v.Zip.isEmpty() && !v.State.isEmpty() && v.Zip != QLatin1String("ZIP")), full},
        {!canada || (!v.PostalCode.isEmpty() && !v.Province.isEmpty()), full},
        {v.CountryCode == QLatin1String("HK") || us || !v.PostalCode.isEmpty(), full},
        {!v.Telephone.isEmpty() && v.Telephone.size() == 14, QStringLiteral("Please enter telephone for the company.")},
        {!v.Comp_ID.isEmpty() || !v.E_SSN.isEmpty(), QStringLiteral("Please enter either Federal ID or SSN for the company.")},
        {!v.CONTACTNAME.isEmpty(), QStringLiteral("Contact Name is required.")},
    };
    for (const Check& c : checks) {
        if (!c.passes) {
            Inform(c.message);
            f->Timer1->SetEnabled(true);
            return false;
        }
    }
    if (us) {
        v.Province.clear();
        v.Locale.clear();
        v.PostalCode.clear();
    } else if (canada) {
        v.State.clear();
        v.Zip.clear();
        v.Locale.clear();
    } else {
        v.Province.clear();
        v.State.clear();
        v.Zip.clear();
    }
    const bool provinceKept = us || canada;
    const QString sql = QStringLiteral(
        "INSERT INTO Company (COMPANYID, Comp_ID, E_SSN, Name, Name2, OfficeCode, Address1, Address2, Telephone, Fax,"
        " City, State, Zip, Province, PostalCode, CountryCode, CountryName, CONTACTNAME, Email, Type, Kind, SelComp)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const std::vector<db::Value> p{v.CompanyID, v.Comp_ID, v.E_SSN, v.Name, v.Name2, v.OfficeCode, v.Address1,
                                   v.Address2, v.Telephone, v.City, v.State, v.Zip,
                                   provinceKept ? v.Province : v.Locale, v.PostalCode, v.CountryCode, v.CountryName,
                                   v.CONTACTNAME, v.Email, v.Type, v.Kind, db::Value::Bool(v.SelComp)};
    db::Transaction work(gDatabase().GetDBHandle());
    QString error;
    if (!RunStep(sql, p, QStringLiteral("InsertCoRec"), error) || !work.Commit()) {
        ShowStoreFailure(QStringLiteral("The company could not be added; nothing was saved."), error.isEmpty() ? work.Error() : error);
        return false;
    }
    return true;
}

bool AddNewCompany()
{
    ReadCompanyScreen();
    if (!InsertCoRec())
        return false;
    SetEditCompanyMode();
    return true;
}

// ---- the tax-form rows ---------------------------------------------------------------------------

bool CompanyRow(app::RowValues& row)
{
    QString error;
    if (app::ReadRowValues(QStringLiteral("SELECT * FROM COMPANY WHERE COMPANYID = ?"), {CompanyIdFromText(F()->lblCo->Caption())},
                           row, error))
        return true;
    ShowStoreFailure(QStringLiteral("The company could not be saved; nothing was changed."), error);
    return false;
}

bool UpdateCompanyInForms(const app::RowValues& before)
{
    frmCompany* f = F();
    if (f->lblCo->Caption().isEmpty())
        return false;
    const int id = CompanyIdFromText(f->lblCo->Caption());
    // Every form of the company that has not gone out takes the company as its row stands after
    // the save, changed or not: a form whose copy of the company differs (an older version or an
    // import left it so, or a refusal sent the user here to mend it) is brought in line. A form
    // printed or e-filed takes only what this save changed of the row, so that it stays as it went
    // out while the user changes nothing of it.
    app::RowValues after;
    if (!CompanyRow(after))
        return false;
    const std::set<QString> changed = app::ColumnsChanged(before, after);
    // The forms take what the company's row holds after the save: a value the user left as shown
    // keeps its stored bytes there, and so here ("ＮＹ", a telephone of digits alone, "applied
    // for"), never a new layout of it; a value typed is copied as the save stored it.
    const Columns columns = CompanyColumns();
    const auto find = [&](const char* name) {
        return std::find_if(columns.begin(), columns.end(),
                            [name](const auto& c) { return c.first.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; });
    };
    const auto held = [&](const char* name) {
        const auto at = find(name);
        return at == columns.end() || at->second.isNull() ? QString() : at->second.toString();
    };
    const auto kept = [&](const char* name) {
        const auto at = find(name);
        return at != columns.end() && f->StoredRow().Keeps(at->first, at->second);
    };
    // Two lines of a name or street joined by a blank; a second line of none adds nothing, so that
    // a first line kept as stored reaches the forms byte for byte. A line typed is trimmed, as the
    // forms always had it.
    const auto joined = [&](const char* first, const char* second) {
        const QString a = held(first), b = held(second);
        const QString line = EnteredText(b).isEmpty() ? a : a + QStringLiteral(" ") + b;
        return kept(first) && (kept(second) || EnteredText(b).isEmpty()) ? line : TrimWhiteSpace(line);
    };
    // The TIN the row keeps: the EIN (one applied for included), else the SSN.
    const QString ein = held("Comp_ID");
    const QString tin = !EnteredText(ein).isEmpty() ? ein : !held("E_SSN").isEmpty() ? held("E_SSN") : f->txtTIN->Text();
    // The one layout of a telephone every form holds, "(ddd) ddd-dddd", for a number typed; one
    // left as stored is copied as stored.
    const QString phone = kept("Telephone") ? held("Telephone") : ReadValue(ValueKind::Phone, held("Telephone")).stored;
    // The state and postal columns by the rule of every copy into a form: abroad the province and
    // the country's name before the postal code; a territory's state and ZIP code as the reader
    // takes them.
    const CountryReading country = ReadCountry(held("CountryCode"), QuoteToApostrophe(held("CountryName")));
    const FormStateAndPostal address =
        FormAddressOf(country, held("State"), held("Zip"), held("Province").trimmed(), held("PostalCode"));
    // The forms hold the name and street on their first line, the second left empty; each form
    // column with the company's columns it is made of. A table takes those of its columns (the
    // contact only the transmittals have).
    const bool byEin = !EnteredText(ein).isEmpty() || held("E_SSN").isEmpty();
    // The TIN is changed where the one the row holds is, not where it only moved from the SSN
    // column to the EIN's ("APPLIED FOR" an older version kept as an SSN).
    const auto tinOf = [](const app::RowValues& row) {
        const auto text = [&row](const char* column) {
            const auto at = row.find(QLatin1String(column));
            return at == row.end() || at->second.isNull() ? QString() : at->second.toString();
        };
        return !EnteredText(text("COMP_ID")).isEmpty() ? text("COMP_ID") : text("E_SSN");
    };
    const std::vector<QString> tinFrom =
        tinOf(before) == tinOf(after) ? std::vector<QString>{} : std::vector<QString>{"COMP_ID", "E_SSN"};
    const std::vector<app::FormCopyColumn> all = {
        {"FEDERALID", tin, byEin ? ValueKind::Ein : ValueKind::Ssn, tinFrom},
        {"P_PHONE", phone, ValueKind::Phone, {"TELEPHONE"}},
        {"P_NAME", joined("Name", "Name2"), std::nullopt, {"NAME", "NAME2"}},
        {"P_NAME2", QString(), std::nullopt, {"NAME", "NAME2"}},
        {"P_ADDRLN1", joined("Address1", "Address2"), std::nullopt, {"ADDRESS1", "ADDRESS2"}},
        {"P_ADDRLN2", QString(), std::nullopt, {"ADDRESS1", "ADDRESS2"}},
        {"P_CITY", held("City"), std::nullopt, {"CITY"}},
        {"P_STATE", Conv(address.state), ValueKind::State, {"STATE", "PROVINCE", "COUNTRYCODE", "COUNTRYNAME"}},
        {"P_POSTALCODE", Conv(address.postal), ValueKind::Zip, {"ZIP", "POSTALCODE", "COUNTRYCODE", "COUNTRYNAME"}},
        {"P_CONTACT", held("CONTACTNAME"), std::nullopt, {"CONTACTNAME"}},
    };
    // A transmittal has no marks of its own: it went out when the print marked its company's forms
    // of its kind as printed with it, or when one of those forms was e-filed.
    const auto transmittalOut = [](const char* transmittal, const char* forms, const char* mark) {
        const QString x = QStringLiteral("x");
        return QStringLiteral("EXISTS (SELECT 1 FROM [%1] AS x WHERE x.COMPFEDID = [%2].COMPFEDID AND (x.YEAR = '%3' OR %4))")
            .arg(QLatin1String(forms), QLatin1String(transmittal), QLatin1String(mark),
                 app::FormEfiled(QLatin1String(forms), x));
    };
    const app::FollowingRows tables[] = {
        {QStringLiteral("1095B"), QStringLiteral("COMPFEDID = ?"), {id}, QString()},
        {QStringLiteral("1095C"), QStringLiteral("COMPFEDID = ?"), {id}, QString()},
        {QStringLiteral("1094B"), QStringLiteral("COMPFEDID = ?"), {id}, transmittalOut("1094B", "1095B", "B94")},
        {QStringLiteral("1094C"), QStringLiteral("COMPFEDID = ?"), {id}, transmittalOut("1094C", "1095C", "C94")},
    };
    // A transmittal's contact person and telephone are its own once stored (its screen saves
    // them): one that holds none takes the company's as every other value; one that holds the
    // company's former one (as stored or as the forms lay it out) follows where this save changed
    // it; one of its own stays.
    const auto isOwnContact = [](const app::FormCopyColumn& c) {
        return c.name == QLatin1String("P_CONTACT") || c.name == QLatin1String("P_PHONE");
    };
    std::vector<app::FormCopyColumn> filer;
    std::copy_if(all.begin(), all.end(), std::back_inserter(filer), [&](const app::FormCopyColumn& c) { return !isOwnContact(c); });
    const auto former = [&before](const char* column) {
        const auto at = before.find(QLatin1String(column));
        return at == before.end() || at->second.isNull() ? QString() : at->second.toString();
    };
    const struct {
        const char* column;
        QString was;
        QString wasOnForms;
    } own[] = {{"P_CONTACT", former("CONTACTNAME"), former("CONTACTNAME")},
               {"P_PHONE", former("TELEPHONE"), ReadValue(ValueKind::Phone, former("TELEPHONE")).stored}};

    db::Transaction work(gDatabase().GetDBHandle());
    QString error;
    bool ok = true;
    for (const app::FollowingRows& rows : tables) {
        const bool transmittal = rows.table.startsWith(QLatin1String("1094"));
        ok = ok && app::CopyRecordIntoForms(rows, transmittal ? filer : all, changed, error);
        if (!transmittal)
            continue;
        for (const auto& o : own) {
            const QString name = QLatin1String(o.column);
            const auto column =
                std::find_if(all.begin(), all.end(), [&](const app::FormCopyColumn& c) { return c.name == name; });
            const app::FollowingRows none{rows.table, QStringLiteral("COMPFEDID = ? AND TRIM(IFNULL(%1, '')) = ''").arg(name),
                                          {id}, rows.wentOut};
            const app::FollowingRows following{rows.table, QStringLiteral("COMPFEDID = ? AND %1 IN (?, ?)").arg(name),
                                               {id, o.was, o.wasOnForms}, QStringLiteral("1")};
            ok = ok && app::CopyRecordIntoForms(none, {*column}, changed, error)
                 && app::CopyRecordIntoForms(following, {*column}, changed, error);
        }
    }
    if (!ok || !work.Commit()) {
        ShowStoreFailure(QStringLiteral("The company's tax forms could not be updated; nothing was changed."),
                         error.isEmpty() ? work.Error() : error);
        return false;
    }
    return true;
}

// ---- deletion ------------------------------------------------------------------------------------

namespace {

bool DeleteCompanyForms(QString& error)
{
    const CompanyValues& v = gValues;
    const db::Value id(v.CompanyID);
    const struct {
        const char* sql;
        const char* label;
    } steps[] = {
        {"DELETE FROM [1095B] WHERE COMPFEDID = ?", "1095B.Delete Payer"},
        {"DELETE FROM [1095B2] WHERE COMPFEDID = ?", "1095B2.Delete Payer"},
        {"DELETE FROM [1095C] WHERE COMPFEDID = ?", "1095C.Delete Payer"},
        {"DELETE FROM [1095C2] WHERE COMPFEDID = ?", "1095C2.Delete Payer"},
        {"DELETE FROM [1094B] WHERE COMPFEDID = ?", "1094B.Delete Payer"},
        {"DELETE FROM [1094C] WHERE COMPFEDID = ?", "1094C.Delete Payer"},
        {"DELETE FROM TempPayerErr WHERE CompanyID = ?", "TempPayerErr.Delete Payer"},
    };
    for (const auto& s : steps)
        if (!RunStep(QString::fromLatin1(s.sql), {id}, QString::fromLatin1(s.label), error))
            return false;
    // State ID numbers are kept per TIN: they go only with the last company of that TIN, and a
    // company without an EIN has none of its own. An EIN, compared in the one layout its reader
    // stores; the SSN rule has no part in it.
    if (!v.Comp_ID.isEmpty()
        && !RunStep(QStringLiteral("DELETE FROM StateID WHERE Comp_ID = ? AND NOT EXISTS "
                                   "(SELECT 1 FROM COMPANY WHERE COMP_ID = ? AND COMPANYID <> ?)"),
                    {v.Comp_ID, v.Comp_ID, id}, QStringLiteral("StateID.Delete Payer"), error))
        return false;
    return RunStep(QStringLiteral("DELETE FROM EfileLog WHERE COMPANYID = ?"), {id}, QStringLiteral("EFILE.Delete Payer"),
                   error);
}

bool DeleteCompanyEmployees(QString& error)
{
    return RunStep(QStringLiteral("DELETE FROM PERSON WHERE CompanyID = ?"), {gValues.CompanyID},
                   QStringLiteral("Delete Employee Info"), error);
}

bool DeleteCompanyControlIDs(QString& error)
{
    return RunStep(QStringLiteral("DELETE FROM ControlID WHERE CompanyID = ?"), {gValues.CompanyID},
                   QStringLiteral("ControlID.Delete Comp"), error);
}

} // namespace

bool DeleteCoRec()
{
    frmCompany* f = F();
    ReadCompanyScreen();
    if (f->txtCoName->Text().isEmpty()) {
        Inform(QStringLiteral("Please select a company first."));
        return false;
    }
    QString question = QStringLiteral("Do you want to DELETE this company?\r"
                                      "This action will delete ALL its employees' information \r"
                                      "as well as ALL tax forms.");
    // Its forms that were printed or e-filed are named.
    const QString wentOut = app::WentOutSentence(app::Count1095FormsOut(QStringLiteral("f.COMPFEDID = ?"), {db::Value(gValues.CompanyID)}),
                                                 QStringLiteral("this company's"));
    if (!wentOut.isEmpty())
        question += QStringLiteral("\r") + wentOut;
    if (ui::MsgBox(question, ui::vbYesNo + ui::vbCritical + ui::vbDefaultButton2, kTitle) == ui::vbNo)
        return false;

    const CompanyValues& v = gValues;
    db::Transaction work(gDatabase().GetDBHandle());
    QString error;
    const bool ok = DeleteCompanyForms(error) && DeleteCompanyEmployees(error) && DeleteCompanyControlIDs(error)
                    && RunStep(QStringLiteral("INSERT INTO LogDeleted (DateDeleted, CompanyID, CompanyName, OfficeCode) "
                                              "VALUES (?, ?, ?, ?)"),
                               {db::Value(QDate::currentDate()), v.CompanyID, v.Name, v.OfficeCode},
                               QStringLiteral("LogDeleted"), error)
                    && RunStep(QStringLiteral("DELETE FROM Company WHERE CompanyID = ?"), {v.CompanyID},
                               QStringLiteral("DeleteCoRec"), error)
                    && RunStep(QStringLiteral("DELETE FROM CompanyNotes WHERE CompanyID = ?"), {v.CompanyID},
                               QStringLiteral("Company Notes"), error);
    if (!ok || !work.Commit()) {
        ShowStoreFailure(QStringLiteral("The company could not be deleted; nothing was deleted."), error);
        return false;
    }
    f->pnlStatus->SetCaption(QStringLiteral(" Record deleted."));
    return true;
}
