// The list module of the forms data list: the fillers of its employee and finished-form lists,
// the prefill of a new form, and the small services other screens call (showing the data list,
// counting an SSN, the 1094-C e-file notice, the blink phase of the required-field timers).
//
// Like the data list's own handlers, these read the current choice from the data list's controls
// (txtCompID, cboSort, lblForm) instead of taking parameters.
#pragma once
#include "app/RequiredFields.h"   // ToggleBlink
#include "app/RunState.h"  // gTimerTicks, gBlinkPhase
#include <QString>

// Selection state shared with the print and e-file screens and the transmittal screens.
// gSelectedForm (the form code) is declared in app/RunState.h: the help screens read it too.
extern QString gSelectedFormLink;   // the form code recorded in the data list's lblFormLink
extern QString gTransmittalCompany; // the company text handed to the transmittal screens
// Set by the 1095 screens' saves: -1 once the save statements have run / a new form was added.
extern short gFormSaved;
extern short gNewFormAdded;

// Shows the data list (loading it first) without making it modal.
void ShowDataList();

// The text of a company in the company combo: office code, three blanks, name, a blank, second
// name line, blanks up to 120 characters past the name, and the COMPANYID, which the last nine
// characters always hold.
QString CompanyEntry(const QString& officeCode, const QString& name, const QString& name2, long long companyId);
// The COMPANYID at the end of a CompanyEntry (its last nine characters), or -1 when they hold none.
long long CompanyIdOfEntry(const QString& entry);

// The people the chosen company can start a new form of the open code for: rebuilds RecipientTemp
// from the master list and the company's employees, fills lstEmployee and lstTopSearch, then
// clears the open 1095 screen. Does nothing while no company is chosen.
void FillEmployeeList();
// The company's finished forms into lstFinishedW2 and lstBottomSearch; then the open screen is cleared.
void FillFinished1095BList();
void FillFinished1095CList();
// The recipient list beside a transmittal screen: the chosen company's employees who have a form
// of formCode ("1095C", "1095B") of form number 1, in lstFinishedW2, by account number and SSN.
// corrected, where given, limits it to forms of that CORRECTED mark. title heads its messages;
// extent keeps the widest line the list scrolls to. Reads only: every account number stays as
// stored. Does nothing while no company is chosen.
void FillTransmittalRecipients(const QString& formCode, const QString* corrected, const QString& title, int& extent);
// TempInfo := the chosen company, for a new 1095-C.
void CollectCompanyInfo();
// Once a new form's save has made the payee of the master list picked in the list of employees an
// employee: his row of the master list goes, found by his number there and his SSN as listed,
// whatever that SSN holds (one applied for names nobody, so that no look-up by SSN finds him, and
// the list would offer him again beside the employee). Nothing goes where no payee was picked.
// Runs in the caller's unit of work; false, with the engine's words in error, when refused.
bool TakePickedPayeeOffMasterList(QString& error);
// Whether the company of the open 1095 screen has an employee with this TIN. Throws db::Error when
// the count cannot be made: an unknown answer must not be read as "no such employee".
bool CountEmployeeTIN(const QString& strTIN);
// Shows the 1094-C e-file notice while its show-once flag reads "-1".
void ShowEfile1094CNotice();
// Flips the blink phase the timers pass in (gBlinkPhase); true when it was -1.

