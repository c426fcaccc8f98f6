// The small routines the main window runs before it goes on: the start-up table upkeep, the show-once notices, the e-file gates and the one-time address update.
#pragma once
#include "app/RunState.h"
#include <QString>
#include <functional>

// Start-up table upkeep. The first four run at every activation of the main window, the last two
// at the first one only. Each tests before it changes anything, and none changes a value the user
// stored: they fill what is missing (an empty column, a country without its code, the print mark
// of a form stored before forms had one) and lay out what the one reader of its kind reads.
void UpgradeTempPayeeErrNotes();
void RebuildCountryList();
void FixCountryCodes();
void FixPrintedYear();
void UpgradeLogFileColumns();
void UpdateDeadlineTexts();

// Show-once notices and gates.
void ShowTestPrintHowTo();
void ShowEfilePromoteIfEnabled();
void RunZipCodeUpdateOnce();
void CheckEfilePasswordStrength();
// The e-file password rule, letter case ignored.
bool IsStrongEfilePassword(const QString& password);

// The one-time address update of the stored 1095-B and 1095-C rows: the forms of a company or an
// employee abroad take the layout of an address abroad in their state and postal code columns (the
// province; the country's name before the postal code), from the company's or employee's record.
// The forms of an address in the United States, and every form's city, stay as stored; so does
// every form already e-filed or printed, whole, and a form's ZIP+4 whose first five digits are the
// record's ZIP code. Returns true when every
// statement succeeded, and only then records UpdateZipCode = "-1". A run started while one is
// under way returns false at once and changes nothing. progress(value, maximum, message) is told
// each step; it may be empty.
using AddressUpdateProgress = std::function<void(int value, int maximum, const QString& message)>;
bool RunAddressUpdate(const AddressUpdateProgress& progress, int pauseMs = 100);
bool AddressUpdateRunning();
