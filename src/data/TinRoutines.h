// Display forms of SSNs, EINs, phone numbers, ZIP codes and dates as the user types them, and the
// checks of TINs with their messages.
#pragma once
#include "platform/db/Value.h"
#include <QString>
#include <vector>

// Keep the digits of the input and rebuild the display form, adding each separator as soon as the
// digit before it is there; digits beyond the full length are dropped (ZIP codes take them all).
QString FormatSsn(const QString& text);       // ddd-dd-dddd
QString FormatEin(const QString& text);       // dd-ddddddd
QString FormatPhone(const QString& text);     // (ddd) ddd-dddd
QString FormatZip(const QString& text);       // ddddd-dddd...
QString FormatDateText(const QString& text);  // mm/dd/yyyy

// What typing one character into a formatted box leaves: the new text and where the caret stands.
struct TypedText {
    QString text;
    int caret = 0;
};
// The typed character replaces the selection (start and length as the box reports them; out-of-range
// values are brought into the text) and the joined text is formatted. The caret keeps as many
// characters to its right as stood right of the old selection, and never leaves the text.
TypedText SpliceFormatted(const QString& text, int selStart, int selLength, QChar typed, QString (*format)(const QString&));
// Typing into an EIN box: digits and the dash go through SpliceFormatted with FormatEin; the caller
// swallows every other character and leaves Backspace to the box.
TypedText TypeIntoEin(const QString& text, int selStart, int selLength, QChar typed);
// The same for an SSN box (digits and "-", FormatSsn) and a date box (digits and "/",
// FormatDateText).
TypedText TypeIntoSsn(const QString& text, int selStart, int selLength, QChar typed);
TypedText TypeIntoDate(const QString& text, int selStart, int selLength, QChar typed);
// The same for a telephone box: digits and "(", ")", blank and "-" go through FormatPhone while
// the text holds ten digits at most and no other sign; any other character, or an eleventh digit,
// goes in as typed, for the value table to read or refuse when the box is left.
TypedText TypeIntoPhone(const QString& text, int selStart, int selLength, QChar typed);
// Whether a formatted box takes the character over itself: a digit or the box's own separator.
bool IsFormattedBoxKey(QChar typed, QChar separator);
// Whether a telephone box takes the character over itself: a digit or one of "() -".
bool IsPhoneBoxKey(QChar typed);

// The person an SSN names, as every route that looks a person up by SSN compares two of them (an
// employee, a master-list payee, an imported record, a form's holder): an SSN of nine digits is
// its digits in every layout it may be stored in ("123-45-6789", "123456789", "123 45 6789",
// "123.45.6789", full-width digits or a word processor's dashes as the entry step reads them); any
// other TIN is its text as the entry step leaves it, in capitals (an EIN's "12-3456789" stays apart
// from the SSN of its digits). The empty key names nobody: an empty text, blanks alone, "APPLIED
// FOR" in any letter case, and a number the SSN rule of the value table refuses as never issued
// (000-00-0000, 666-12-3456, ...) are no one's SSN, so two of them never make one person.
// Statements reach it as the function SsnKey of every connection the program opens (Null stays
// Null). A text laid out plainly (ddd-dd-dddd or nine digits, nothing around them) costs about a
// comparison of two texts; only one that needs the entry step pays for it.
QString SsnKey(const QString& ssn);
// SsnKey of a text given as its UTF-8 bytes, where the text is laid out plainly: the key's length
// (9, its digits written to digits, which holds nine; or 0 for a number never issued); -1 for any
// other text, which SsnKey reads. The statements' function answers the common texts by it.
int PlainSsnKey(const char* utf8, qsizetype size, char* digits);

// A piece of a statement with the values it binds, in the order its text names them.
struct BoundSql {
    QString sql;
    std::vector<db::Value> params;
};

// The condition of a statement that picks the rows whose column names the same person as ssn, by
// SsnKey: no row where either names nobody (an SSN that names nobody gives a condition no row
// meets). For an SSN of nine digits it asks the column's index for the few stretches of texts that
// can hold his digits (the plain layouts and any text that leaves them for a blank, a dot or a
// character beyond ASCII) and reads SsnKey of those rows alone, so a look-up costs about what a
// look-up of the exact text costs, whatever the table holds. Another TIN (an EIN) is read by
// SsnKey on every row the rest of the statement leaves. The engine prefers an index on a column
// compared by equality: a statement that also names such a column (COMPANYID = ?) writes it as
// +COMPANYID, so that the SSN's index is the one read.
BoundSql SameSsn(const QString& column, const QString& ssn);
// The same for a check that weighs other columns beside the TIN (the names of a duplicate, a
// company's office code) or a look-up that only shows a row: a TIN that names somebody finds his
// rows by SameSsn; one that names nobody ("APPLIED FOR") finds the rows of that very text, in any
// letter case, for the other columns to tell.
BoundSql SsnOrText(const QString& column, const QString& ssn);

// SsnOrText for a statement over a small table that is read whole anyway (the companies, whose
// owner's SSN has no index), as one text with one parameter, the TIN given as ssn.
QString SsnOrTextSql(const QString& column, const QString& ssn);

// The statement that takes a person who now has a form off the master list of payees: the payee of
// the same SsnKey goes; an SSN that names nobody takes nobody off (a payee kept without an SSN
// stays).
BoundSql DeletePayeeOfSsn(const QString& ssn);

// The SSN in its display form, against the numbers the IRS never issues.
bool IsValidSsn(const QString& ssn);
// Whether the first two characters of the EIN are a prefix of EIN_Validation.
bool IsValidEinPrefix(const QString& ein);
// A complete EIN in its display form (dd-ddddddd) with a listed prefix.
bool IsValidEin(const QString& ein);

void ShowInvalidSsnMessage();
void ShowInvalidEinMessage();
