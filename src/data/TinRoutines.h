// Display forms of SSNs, EINs, phone numbers, ZIP codes and dates as the user types them, and the
// checks of TINs with their messages.
#pragma once
#include <QString>

// Keep the digits of the input and rebuild the display form, adding each separator as soon as the
// digit before it is there; digits beyond the full length are dropped (ZIP codes take them all).
QString FormatSsn(const QString& text);       // ddd-dd-dddd
QString FormatEin(const QString& text);       // dd-ddddddd
QString FormatPhone(const QString& text);     // (ddd) ddd-dddd
QString FormatZip(const QString& text);       // ddddd-dddd...
QString FormatDateText(const QString& text);  // mm/dd/yyyy

// The SSN in its display form, against the numbers the IRS never issues.
bool IsValidSsn(const QString& ssn);
// Whether the first two characters of the EIN are a prefix of EIN_Validation.
bool IsValidEinPrefix(const QString& ein);

void ShowInvalidSsnMessage();
void ShowInvalidEinMessage();
