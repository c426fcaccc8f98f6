#include "employees/modEmployee.h"
#include "app/FormCopy.h"
#include "app/TypedValues.h"
#include "data/DBObj.h"
#include "data/Services.h"
#include "data/TextRoutines.h"
#include "data/TinRoutines.h"
#include "data/ValueRules.h"
#include "employees/frmEmployees.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Events.h"
#include <algorithm>
#include <initializer_list>
#include <set>
#include <limits>
#include <map>
#include <optional>

namespace {

const QString kTitle = QStringLiteral("Employee Data");

QString gLastError;

frmEmployees* F() { return frmEmployeesForm(); }

QString Conv(const QString& text) { return ApostropheToQuote(text); }

QString Text(db::Recordset& rs, const char* column)
{
    return rs.Fields(QString::fromLatin1(column)).value().toString();
}

// The count of a bound SELECT COUNT(*); ok false when the database refused it.
long long Count(const QString& sql, const std::vector<db::Value>& params, bool& ok)
{
    ok = false;
    db::Database* db = gDatabase().GetDBHandle();
    if (!db) {
        gLastError = QStringLiteral("The database is not open.");
        return 0;
    }
    try {
        const long long n = db->Scalar(sql, params).toLongLong();
        ok = true;
        return n;
    } catch (const db::Error& e) {
        gLastError = e.text();
    } catch (const std::exception& e) {
        gLastError = QString::fromUtf8(e.what());
    }
    WriteErrorLog(false, QStringLiteral("Employee count: ") + gLastError + QStringLiteral(" | ") + sql);
    return 0;
}

bool DuplicateCount(const QString& tin, bool excludeShown, bool& ok)
{
    frmEmployees* f = F();
    bool idOk = false;
    const long long company = EmployeeIdFromText(f->txtCompanyID->Text(), &idOk);
    if (!idOk) {
        ok = false;
        gLastError = QStringLiteral("No company is chosen for this employee.");
        return false;
    }
    // Names are compared in the form the saves store them: trimmed, apostrophes as double quotes.
    // A TIN is the same person's by the one SSN rule, in whatever layout it is stored. A TIN that
    // names nobody ("APPLIED FOR") is compared as its text: the same names under it are then the
    // same record ("the TIN and the Name"), while two such employees of other names stay two.
    const BoundSql same = SsnOrText(QStringLiteral("SSN"), tin);
    QString sql = QStringLiteral("SELECT COUNT(*) AS TotRecs FROM Person WHERE ") + same.sql
        + QStringLiteral(" AND COALESCE(FNAME, '') = ? AND COALESCE(MNAME, '') = ?"
                                 " AND COALESCE(LNAME, '') = ? AND COALESCE(NAME2, '') = ? AND +COMPANYID = ?");
    std::vector<db::Value> params = same.params;
    params.insert(params.end(), {Conv(f->txtFName->Text().trimmed()),
                                 f->txtMI->Text().trimmed(),
                                 Conv(f->txtLName->Text().trimmed()),
                                 Conv(f->txtName2->Text().trimmed()),
                                 company});
    if (excludeShown && !f->txtPersID->Text().trimmed().isEmpty()) {
        const long long pers = EmployeeIdFromText(f->txtPersID->Text(), &idOk);
        if (!idOk) {
            ok = false;
            gLastError = QStringLiteral("The employee number is not valid.");
            return false;
        }
        sql += QStringLiteral(" AND PERSID <> ?");
        params.push_back(pers);
    }
    return Count(sql, params, ok) > 0;
}

} // namespace

bool RunEmployeeStep(const QString& sql, const std::vector<db::Value>& params, const QString& stepLabel)
{
    return gDatabase().Run(sql, params, stepLabel, &gLastError);
}

QString LastEmployeeError() { return gLastError; }

void ShowEmployeeStoreFailure(const QString& what)
{
    ui::MsgBox(what + QStringLiteral("\r\n\r\n") + gLastError, ui::vbOKOnly + ui::vbCritical, kTitle);
}

long long EmployeeIdFromText(const QString& text, bool* ok)
{
    bool good = false;
    const QString t = text.trimmed();
    long long v = 0;
    if (!t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); })) {
        v = t.toLongLong(&good);
        good = good && v <= std::numeric_limits<int>::max();
    }
    if (ok)
        *ok = good;
    return good ? v : 0;
}

namespace {

// The key of the employee the screen shows; false, with the error set, where it is not a number.
bool ShownEmployeeKey(const frmEmployees* f, long long& company, long long& pers)
{
    bool okCompany = false, okPers = false;
    company = EmployeeIdFromText(f->txtCompanyID->Text(), &okCompany);
    pers = EmployeeIdFromText(f->txtPersID->Text(), &okPers);
    if (!okCompany || !okPers) {
        gLastError = QStringLiteral("The employee's key is not valid.");
        return false;
    }
    return true;
}

} // namespace

bool ReadShownEmployeeRow(app::RowValues& row)
{
    row.clear();
    frmEmployees* f = F();
    if (f->txtPersID->Text().trimmed().isEmpty())
        return true;
    long long company = 0, pers = 0;
    if (!ShownEmployeeKey(f, company, pers))
        return false;
    return app::ReadRowValues(QStringLiteral("SELECT * FROM PERSON WHERE PERSID = ? AND COMPANYID = ?"), {pers, company}, row,
                              gLastError);
}

bool UpdateEmployeeInTaxForms(const app::RowValues& before)
{
    frmEmployees* f = F();
    if (f->txtPersID->Text().trimmed().isEmpty())
        return true;
    long long company = 0, pers = 0;
    if (!ShownEmployeeKey(f, company, pers))
        return false;
    const auto typed = [f](std::initializer_list<const ui::Control*> boxes) {
        return std::any_of(boxes.begin(), boxes.end(), [f](const ui::Control* b) { return f->TypedInto(b); });
    };
    // Every form of the employee that has not gone out takes the employee as the row stands after
    // the save, changed or not: a form whose copy of the employee differs (an older version or an
    // import left it so, or a refusal sent the user here to mend it) is brought in line. A form
    // printed or e-filed takes only what this save changed of the row, so that it stays as it went
    // out while the user changes nothing of it.
    app::RowValues written;
    if (!ReadShownEmployeeRow(written))
        return false;
    const std::set<QString> changed = app::ColumnsChanged(before, written);
    // The forms take what the employee's row holds after the save: a value the user left as shown
    // keeps its stored bytes there, and so here (" NY", a ZIP code "2134"), never a new layout of
    // it. A value typed is copied from its box as it always was.
    std::map<QString, QString> row;
    for (const auto& [column, value] : written)
        row[column] = value.toString();
    const auto stored = [&](const char* column, const QString& shown, bool typedInto) {
        const auto at = row.find(QString::fromLatin1(column));
        return typedInto || at == row.end() ? shown : at->second;
    };
    const bool countryTyped = typed({f->cboCountry});
    const CountryReading country =
        countryTyped || !row.count(QStringLiteral("COUNTRYCODE"))
            ? ReadCountry(f->txtCountryCode->Text(), f->txtCountryName->Text())
            : ReadCountry(row[QStringLiteral("COUNTRYCODE")], QuoteToApostrophe(row[QStringLiteral("COUNTRYNAME")]));
    const bool canada = country.taken && country.code == QLatin1String("CA");
    const bool provinceTyped = typed({f->cboProvince, f->txtLocale});
    const QString lname = stored("LNAME", Conv(f->txtLName->Text().trimmed()), typed({f->txtLName}));
    const QString fname = stored("FNAME", Conv(f->txtFName->Text().trimmed()), typed({f->txtFName}));
    const QString middle = stored("MNAME", f->txtMI->Text(), typed({f->txtMI}));
    const QString suffix = stored("SUFFIX", f->txtSuffix->Text().trimmed(), typed({f->txtSuffix}));
    const QString address1 = stored("ADDRESS1", Conv(f->txtAddress1->Text().trimmed()), typed({f->txtAddress1}));
    const QString address2 = stored("ADDRESS2", Conv(f->txtAddress2->Text().trimmed()), typed({f->txtAddress2}));
    const bool cityTyped = typed({f->txtCity});
    QString city = stored("CITY", Conv(f->txtCity->Text().trimmed()), cityTyped);
    const QString postal = stored("POSTALCODE", f->txtPostal->Text().trimmed(), typed({f->txtPostal}));
    const QString province =
        stored("PROVINCE", Conv((canada ? f->cboProvince->Text() : f->txtLocale->Text()).trimmed()), provinceTyped);
    QString state = stored("STATE", f->cboState->Text(), typed({f->cboState}));
    QString zip = stored("ZIP", f->txtZip->Text(), typed({f->txtZip}));

    // Outside the United States the form rows keep the province in the state column and, as the
    // paper form prints it, the country's name with the postal code in the postal column and the
    // city without its commas. A territory's state and ZIP code as every copy into a form gives
    // them.
    const FormStateAndPostal at = FormAddressOf(country, state, zip, province, postal);
    if (cityTyped || countryTyped || country.abroad()) {
        if (country.abroad())
            city += QStringLiteral(", ");
        city = city.trimmed();
        if (city.endsWith(QLatin1Char(',')))
            city.remove(QLatin1Char(','));
    }
    state = at.state;
    zip = Conv(at.postal);
    // Two street lines joined by a blank; a second line of none adds nothing, so that a first
    // line kept as stored reaches the forms byte for byte.
    const bool streetTyped = typed({f->txtAddress1, f->txtAddress2});
    const QString address = EnteredText(address2).isEmpty() ? (streetTyped ? address1.trimmed() : address1)
                                                            : (address1 + QLatin1Char(' ') + address2).trimmed();
    const QString tin = stored("SSN", f->txtSSN->Text(), typed({f->txtSSN}));

    // Each form column with the employee's columns it is made of: abroad the city, state and postal
    // columns are made of the province and the country too.
    const std::vector<app::FormCopyColumn> columns = {
        {"R_FNAME", fname, std::nullopt, {"FNAME"}},
        {"R_LNAME", lname, std::nullopt, {"LNAME"}},
        {"R_MNAME", middle, std::nullopt, {"MNAME"}},
        {"R_SUFFIX", suffix, std::nullopt, {"SUFFIX"}},
        {"R_ADDR", address, std::nullopt, {"ADDRESS1", "ADDRESS2"}},
        {"R_CITY", city, std::nullopt, {"CITY", "COUNTRYCODE", "COUNTRYNAME"}},
        {"R_STATE", state, ValueKind::State, {"STATE", "PROVINCE", "COUNTRYCODE", "COUNTRYNAME"}},
        {"R_POSTALCODE", zip, ValueKind::Zip, {"ZIP", "POSTALCODE", "COUNTRYCODE", "COUNTRYNAME"}},
        {"R_SSN", tin, ValueKind::Ssn, {"SSN"}},
    };
    for (const char* table : {"1095B", "1095C"}) {
        const app::FollowingRows rows{QString::fromLatin1(table), QStringLiteral("PERSID = ? AND COMPFEDID = ?"), {pers, company},
                                      QString()};
        if (!app::CopyRecordIntoForms(rows, columns, changed, gLastError))
            return false;
        ui::DoEvents();
    }
    return true;
}

bool SetTINTypeFlags()
{
    bool ok = false;
    const long long company = EmployeeIdFromText(F()->txtCompanyID->Text(), &ok);
    if (!ok) {
        gLastError = QStringLiteral("No company is chosen for this employee.");
        return false;
    }
    const QString label = QStringLiteral("CheckTINformat");
    // The kind of each employee's TIN from its stored layout (an EIN's dash after two digits, an
    // SSN's after three, "APPLIED FOR" in any case): a flag of each row by its own text, which
    // compares no two people and so keeps the stored text rather than the person's key.
    return RunEmployeeStep(QStringLiteral("UPDATE PERSON SET CHKSSN = 0 WHERE SSN = 'APPLIED FOR' AND COMPANYID = ?"),
                           {company}, label)
        && RunEmployeeStep(QStringLiteral("UPDATE PERSON SET CHKSSN = 0 WHERE substr(SSN, 3, 1) = '-' AND COMPANYID = ?"),
                           {company}, label)
        && RunEmployeeStep(QStringLiteral("UPDATE PERSON SET CHKSSN = -1 WHERE substr(SSN, 4, 1) = '-' AND COMPANYID = ?"),
                           {company}, label);
}

bool IsDuplicateEmployee(const QString& tin, bool& ok) { return DuplicateCount(tin, false, ok); }

bool IsDuplicateOtherEmployee(const QString& /*tin*/, bool& ok)
{
    // The screen's own TIN is the one that is saved, whatever the caller passes.
    return DuplicateCount(F()->txtSSN->Text(), true, ok);
}

bool DeleteEmployeeTaxForms()
{
    frmEmployees* f = F();
    bool okCompany = false, okPers = false;
    const long long company = EmployeeIdFromText(f->txtCompanyID->Text(), &okCompany);
    const long long pers = EmployeeIdFromText(f->txtPersID->Text(), &okPers);
    if (!okCompany || !okPers) {
        gLastError = QStringLiteral("The employee's key is not valid.");
        return false;
    }
    const std::pair<const char*, const char*> steps[] = {
        {"DELETE FROM [1095B] WHERE PersID = ? AND COMPFEDID = ?", "1095B.Delete Emp"},
        {"DELETE FROM [1095B2] WHERE PersID = ? AND COMPFEDID = ?", "1095B2.Delete Emp"},
        {"DELETE FROM [1095C] WHERE PersID = ? AND COMPFEDID = ?", "1095C.Delete Emp"},
        {"DELETE FROM [1095C2] WHERE PersID = ? AND COMPFEDID = ?", "1095C2.Delete Emp"},
    };
    for (const auto& [sql, label] : steps)
        if (!RunEmployeeStep(QString::fromLatin1(sql), {pers, company}, QString::fromLatin1(label)))
            return false;
    return true;
}

bool LookupEmployeeBySSN(const QString& tin)
{
    // The person of the same SSN by the one rule, on file for any company or on the master list; an
    // SSN that names nobody finds nobody.
    bool ok = false;
    const BoundSql person = SameSsn(QStringLiteral("SSN"), tin);
    if (Count(QStringLiteral("SELECT COUNT(*) AS TotRecs FROM Person WHERE ") + person.sql, person.params, ok) > 0) {
        LoadEmployeeFromPerson();
        return true;
    }
    if (!ok)
        return false;
    const BoundSql payee = SameSsn(QStringLiteral("SSN"), tin);
    if (Count(QStringLiteral("SELECT COUNT(*) AS TotalRecs FROM Recipient WHERE ") + payee.sql, payee.params, ok) > 0) {
        LoadEmployeeFromRecipient();
        return true;
    }
    return false;
}

void LoadEmployeeFromPerson()
{
    frmEmployees* f = F();
    db::Database* db = gDatabase().GetDBHandle();
    if (!db)
        return;
    long long company = 0;
    try {
        const BoundSql same = SameSsn(QStringLiteral("SSN"), f->txtSSN->Text());
        auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM PERSON WHERE ") + same.sql + QStringLiteral(" ORDER BY COMPANYID, PERSID"),
                                    same.params, db::dbOpenSnapshot);
        if (rs->Eof())
            return;
        company = rs->Fields(QStringLiteral("COMPANYID")).value().toLongLong();
        f->txtLName->SetText(QuoteToApostrophe(Text(*rs, "LNAME")));
        f->txtFName->SetText(QuoteToApostrophe(Text(*rs, "FNAME")));
        f->txtMI->SetText(Text(*rs, "MNAME"));
        f->txtSuffix->SetText(Text(*rs, "SUFFIX"));
        f->txtName2->SetText(QuoteToApostrophe(Text(*rs, "NAME2")));
        f->txtAddress1->SetText(QuoteToApostrophe(Text(*rs, "ADDRESS1")));
        f->txtAddress2->SetText(QuoteToApostrophe(Text(*rs, "ADDRESS2")));
        f->txtCity->SetText(QuoteToApostrophe(Text(*rs, "CITY")));
        f->cboState->SetText(Text(*rs, "STATE"));
        f->txtZip->SetText(Text(*rs, "ZIP"));
        f->txtForeignProvince->SetText(QuoteToApostrophe(Text(*rs, "PROVINCE")));
        f->txtForeignPostal->SetText(Text(*rs, "POSTALCODE"));
        f->txtCountryCode->SetText(Text(*rs, "COUNTRYCODE"));
        f->txtCountryName->SetText(QuoteToApostrophe(Text(*rs, "COUNTRYNAME")));
    } catch (const db::Error& e) {
        gLastError = e.text();
        return;
    }

    // The stored country as the one country reader reads it; its layout follows.
    f->ShowStoredCountry();
    const app::AddressKind kind = f->ShownAddressKind();
    if (kind == app::AddressKind::Canada) {
        f->cboProvince->SetText(f->txtForeignProvince->Text());
        f->txtPostal->SetText(f->txtForeignPostal->Text());
    } else if (kind == app::AddressKind::Foreign) {
        f->txtLocale->SetText(f->txtForeignProvince->Text());
        f->txtPostal->SetText(f->txtForeignPostal->Text());
    }
    f->cboState->SetEnabled(kind == app::AddressKind::US);
    if (kind != app::AddressKind::US)
        f->cboState->SetText(QString());
    f->ApplyAddressLayout(f->txtCountryCode->Text());
    f->SetZipCaption();
    f->NoteLookedUpPerson(company, f->txtLName->Text(), f->txtFName->Text(), f->txtName2->Text());
}

void LoadEmployeeFromRecipient()
{
    frmEmployees* f = F();
    db::Database* db = gDatabase().GetDBHandle();
    if (!db)
        return;
    try {
        const BoundSql same = SameSsn(QStringLiteral("SSN"), f->txtSSN->Text());
        auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM RecipientTemp WHERE ") + same.sql, same.params, db::dbOpenSnapshot);
        if (rs->Eof())
            return;
        f->txtLName->SetText(QuoteToApostrophe(Text(*rs, "LastName")));
        f->txtFName->SetText(QuoteToApostrophe(Text(*rs, "FirstName")));
        f->txtMI->SetText(Text(*rs, "Initial"));
        f->txtSuffix->SetText(Text(*rs, "Suffix"));
        f->txtName2->SetText(QuoteToApostrophe(Text(*rs, "NameLine2")));
        f->txtAddress1->SetText(QuoteToApostrophe(Text(*rs, "Address1")));
        f->txtAddress2->SetText(QuoteToApostrophe(Text(*rs, "Address2")));
        f->txtCity->SetText(QuoteToApostrophe(Text(*rs, "City")));
        f->cboState->SetText(Text(*rs, "State"));
        f->txtZip->SetText(Text(*rs, "Zip"));
    } catch (const db::Error& e) {
        gLastError = e.text();
    }
}

bool EmployeeInUnitedStates(const QString& companyId, const QString& persId)
{
    bool companyOk = false, persOk = false;
    const long long company = EmployeeIdFromText(companyId.trimmed(), &companyOk);
    const long long pers = EmployeeIdFromText(persId.trimmed(), &persOk);
    if (!companyOk || !persOk)
        return true;
    RecordsetPtr snap;
    if (!gDatabase().OpenSnap(snap, QStringLiteral("SELECT CountryCode, CountryName FROM Person WHERE CompanyID = ? AND PERSID = ?"),
                              {db::Value(company), db::Value(pers)}))
        return true;
    const bool found = !snap->Eof();
    const QString code = found ? snap->Fields(0).toString() : QString();
    const QString name = found ? QuoteToApostrophe(snap->Fields(1).toString()) : QString();
    gDatabase().CloseSnap(snap);
    return !IsAbroad(code, name);
}

QString EmployeeStateRefusal(const QString& companyId, const QString& persId, const QString& state)
{
    bool companyOk = false, persOk = false;
    const long long company = EmployeeIdFromText(companyId.trimmed(), &companyOk);
    const long long pers = EmployeeIdFromText(persId.trimmed(), &persOk);
    if (!companyOk || !persOk)
        return QString();
    RecordsetPtr snap;
    if (!gDatabase().OpenSnap(snap, QStringLiteral("SELECT CountryCode, CountryName FROM Person WHERE CompanyID = ? AND PERSID = ?"),
                              {db::Value(company), db::Value(pers)}))
        return QString();
    const bool found = !snap->Eof();
    const QString code = found ? snap->Fields(0).toString() : QString();
    const QString name = found ? QuoteToApostrophe(snap->Fields(1).toString()) : QString();
    gDatabase().CloseSnap(snap);
    return found ? ReadCountry(code, name).StateRefusal(state) : QString();
}
