// The employee module: the statements of the employee screen that are not the screen's own
// layout work. Every procedure reads the boxes of the one employee screen (frmEmployees) itself.
//
// Every value reaches SQL bound to a placeholder. A statement the database refuses is written to
// the error log and reported to the user by the caller; nothing then claims success.
#pragma once
#include "app/TypedValues.h"
#include "platform/db/Value.h"
#include <QString>
#include <vector>

// Runs one bound statement. False when the database refused it; the refusal is logged under the
// step label and its text kept for LastEmployeeError().
bool RunEmployeeStep(const QString& sql, const std::vector<db::Value>& params, const QString& stepLabel);
// The text of the last refusal of RunEmployeeStep or of a count.
QString LastEmployeeError();
// Shows "what" and the last refusal in a critical box titled "Employee Data".
void ShowEmployeeStoreFailure(const QString& what);

// A number the screen holds as text (COMPANYID, PERSID): ok is false when the text is not a whole
// number from 0 to 2147483647.
long long EmployeeIdFromText(const QString& text, bool* ok = nullptr);

// The stored row of the employee shown (txtPersID in txtCompanyID) as it stands, every column;
// none for a screen without an employee number. False when the read was refused.
bool ReadShownEmployeeRow(app::RowValues& row);
// Copies the employee shown into every 1095-B and 1095-C row of the employee, the row read before
// the save as "before" (app::CopyRecordIntoForms): a form that has not gone out takes the
// employee's name, address and TIN as the row now holds them, a printed or e-filed one only what
// the save changed of them; nothing is written where a form holds its value already. False when a
// statement was refused.
bool UpdateEmployeeInTaxForms(const app::RowValues& before);
// CHKSSN of the company's employees by the layout of their TIN. False when a statement was refused.
bool SetTINTypeFlags();
// Whether the company already has an employee with this TIN and the screen's four name parts.
// ok is false when the count could not be made (the caller must not read that as "no duplicate").
bool IsDuplicateEmployee(const QString& tin, bool& ok);

// Whether the employee's stored address is one in the United States by the value table's country
// reader (ReadCountry over the stored code and name), so that a tax form's state and ZIP boxes are
// judged as United States ones: a form of an employee stored abroad shows the province and the
// country with its postal code there. An employee not on file counts as one in the United States.
bool EmployeeInUnitedStates(const QString& companyId, const QString& persId);
// Why a state given on a form of the employee is refused by the employee's stored country: a
// territory's address has the territory as its state (CountryReading::StateRefusal); empty
// otherwise, and for an employee the ids do not name.
QString EmployeeStateRefusal(const QString& companyId, const QString& persId, const QString& state);
// The same for the screen's own TIN, leaving out the shown employee (txtPersID) when there is one.
bool IsDuplicateOtherEmployee(const QString& tin, bool& ok);
// Deletes the employee's 1095-B, 1095-B continuation, 1095-C and 1095-C continuation rows of the
// company. False when a statement was refused.
bool DeleteEmployeeTaxForms();
// For a new employee: whether the TIN is known, in PERSON of any company or in the master list
// Recipient; when it is, the screen's boxes are filled from the first such row.
bool LookupEmployeeBySSN(const QString& tin);
void LoadEmployeeFromPerson();
void LoadEmployeeFromRecipient();

