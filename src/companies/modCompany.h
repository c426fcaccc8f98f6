// The store of the filer (company) record: loads a stored company into the company screen, reads
// the screen, inserts and updates COMPANY rows, refuses a duplicate company or a location code in
// use, copies the company into its tax-form rows and deletes a company with everything it owns.
//
// Every procedure works on the one company screen (frmCompany). A statement the database refuses
// is reported to the user and changes nothing: the screen keeps its mode.
#pragma once
#include <QString>

// The screen's values as ReadCompanyScreen last took them: trimmed; the names, address lines,
// city, province, locale, country name and contact with apostrophes stored as double quotes.
struct CompanyValues {
    int CompanyID = 0;
    QString Comp_ID;
    QString E_SSN;
    QString Name;
    QString Name2;
    QString Address1;
    QString Address2;
    QString Telephone;
    QString City;
    QString State;
    QString Zip;
    QString Province;
    QString Locale;
    QString PostalCode;
    QString CountryCode;
    QString CountryName;
    QString OfficeCode;
    QString CONTACTNAME;
    QString Email;
    QString Type;
    QString Kind;
    bool SelComp = false;
};

const CompanyValues& CurrentCompanyValues();

void SetUSAddressLabels();
void ResetCompanyScreen();
void SetEditCompanyMode();
void LoadCompany();
void ShowCompanyRecord();
void ReadCompanyScreen();
bool CheckDuplicateCompany();
bool CheckLocationCode();
bool SaveCompData();
// Whether the save of the stored company shown would write its row back as it is, byte for byte:
// nothing the user changed reads otherwise than stored. Such a save leaves the row as it is (its
// forms still take the company from it).
bool CompanyKeepsStored();
bool InsertCoRec();
bool AddNewCompany();

bool UpdateCompanyInForms();
bool DeleteCoRec();

// The company id a caption or text holds: 1 to 2147483647, or 0 when the text is empty, not a
// whole number or out of range.
int CompanyIdFromText(const QString& text);

