#include "forms/1095c/mod1095C.h"
#include "data/DBObj.h"
#include "data/TextRoutines.h"
#include "forms/1095c/frm1095C.h"

namespace {

db::Value Quoted(const ui::TextBox* box) { return db::Value(ApostropheToQuote(box->Text())); }
db::Value AsTyped(const ui::TextBox* box) { return db::Value(box->Text()); }

} // namespace

bool InsertForm1095CRows(const QString& ssn, const QString& label, QString* error)
{
    frm1095C* f = ui::Forms::Find<frm1095C>();
    if (!f) {
        if (error)
            *error = QStringLiteral("The 1095-C screen is not open.");
        return false;
    }
    const long long persId = f->txtPersID->Text().trimmed().toLongLong();
    const long long companyId = f->txtCompanyID->Text().trimmed().toLongLong();
    const QString idClient = f->lblIDClient->Text();

    db::Transaction work(gDatabase().GetDBHandle());
    QString why;
    const bool stored =
        gDatabase().Run(QStringLiteral("INSERT INTO [1095C] ( PersID, CompFedID, FederalID, P_Name, P_Name2, "
                                       "P_AddrLn1, P_AddrLn2, P_CITY, P_STATE, P_POSTALCODE, P_Phone, "
                                       "FULL_TIME, R_SSN, R_FNAME, R_MNAME, R_LNAME, R_SUFFIX, "
                                       "R_ADDR, R_CITY, R_STATE, R_POSTALCODE, ID_CLIENT ) VALUES "
                                       "(?, ?, ?, ?, '', ?, '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {db::Value(persId), db::Value(companyId), AsTyped(f->txtCompEIN), Quoted(f->txtCompName),
                         Quoted(f->txtCompAddress), Quoted(f->txtCompCity), Quoted(f->txtCompState),
                         Quoted(f->txtCompPostal), AsTyped(f->txtCompContact), AsTyped(f->txt_FullTime),
                         db::Value(ssn), Quoted(f->txt_FName), AsTyped(f->txtMI), Quoted(f->txt_LName),
                         AsTyped(f->txtSuffix), Quoted(f->txt_Address), Quoted(f->txt_City), Quoted(f->txt_State),
                         Quoted(f->txt_Postal), db::Value(idClient)},
                        label, &why)
        && gDatabase().Run(QStringLiteral("INSERT INTO [1095C2] (PersID, CompFedID, ID_Client) VALUES (?, ?, ?)"),
                           {db::Value(persId), db::Value(companyId), db::Value(idClient)},
                           QStringLiteral("Create 1095C2"), &why);
    if (!stored || !work.Commit()) {
        if (error)
            *error = why.isEmpty() ? work.Error() : why;
        return false;
    }
    return true;
}

bool InsertEmp1095C(QString* error)
{
    frm1095C* f = ui::Forms::Find<frm1095C>();
    if (!f)
        return false;
    const QString firstName = ApostropheToQuote(f->txt_FName->Text());
    const QString lastName = ApostropheToQuote(f->txt_LName->Text());
    const QString ssn = f->txt_SSN->Text();
    const QString nameList = (ssn + QStringLiteral("   ") + lastName + QStringLiteral(", ") + firstName
                              + QLatin1Char(' ') + f->txtMI->Text())
                                 .trimmed();
    QString why;
    const bool stored = gDatabase().Run(
        QStringLiteral("INSERT INTO Person (CHKSSN, CompanyID, Comp_ID, PersID, SSN, NameList, "
                       "CONTROLID, LName, FName, MName, Suffix, Name2, "
                       "Province, PostalCode, CountryCode, CountryName, Address2, Address1) "
                       "VALUES (-1, ?, '', ?, ?, ?, '', ?, ?, ?, ?, '', '', '', '', '', '', ?) "),
        {db::Value(f->txtCompanyID->Text().trimmed().toLongLong()), db::Value(f->txtPersID->Text().trimmed().toLongLong()),
         db::Value(ssn), db::Value(nameList), db::Value(lastName), db::Value(firstName), db::Value(f->txtMI->Text()),
         db::Value(f->txtSuffix->Text()), db::Value(ApostropheToQuote(f->txt_Address->Text()))},
        QStringLiteral("Person.InsertEmp1095C"), &why);
    if (!stored && error)
        *error = why;
    return stored;
}

bool Create1095CRecords(QString* error)
{
    frm1095C* f = ui::Forms::Find<frm1095C>();
    if (!f)
        return false;
    const QString previous = f->lblIDClient->Text();
    f->lblIDClient->SetText(NextClientId1095C(f->txtPersID->Text(), f->txtCompanyID->Text()));
    if (!InsertForm1095CRows(f->txt_SSN->Text(), QStringLiteral("Create 1095C"), error)) {
        f->lblIDClient->SetText(previous);
        return false;
    }
    return true;
}
