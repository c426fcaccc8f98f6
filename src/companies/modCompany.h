// The store of the filer (company) record: loads a stored company into the company screen, reads
// the screen, inserts and updates COMPANY rows, refuses a duplicate company or a location code in
// use, copies the company into its tax-form rows and deletes a company with everything it owns.
//
// Every procedure works on the one company screen (frmCompany). A statement the database refuses
// is reported to the user and changes nothing: the screen keeps its mode.
#pragma once
#include "app/TypedValues.h"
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
// nothing the user changed reads otherwise than stored. Such a save leaves the row as it is.
bool CompanyKeepsStored();
bool InsertCoRec();
bool AddNewCompany();

// The stored company's row (lblCo) as it stands, every column; false, the user told, when the
// database refused the read.
bool CompanyRow(app::RowValues& row);
// Copies the company into its tax-form rows (1095-B, 1095-C, 1094-B, 1094-C), the company's row
// read before the save as "before" (app::CopyRecordIntoForms): a form that has not gone out takes
// the company as its row now holds it, a printed or e-filed one only what the save changed of the
// row; nothing is written where a form holds its value already. False, the user told, when a
// statement was refused.
bool UpdateCompanyInForms(const app::RowValues& before);
bool DeleteCoRec();

// The company id a caption or text holds: 1 to 2147483647, or 0 when the text is empty, not a
// whole number or out of range.
int CompanyIdFromText(const QString& text);

