// The rules of the import clean-up and checks as plain functions of staged values: what a value is
// rewritten to, and which finding (ImportErrorCode) a value earns. The passes of modCleanUp1095C,
// modCleanUp1095B, modCheck1095C and modCheck1095B apply them row by row; tests judge them alone.
#pragma once
#include "data/ValueRules.h"
#include <QString>
#include <QStringList>
#include <vector>

namespace import_rules {

// ---- Normalising staged values ----

// An SSN: the empty text stays, and "APPLIED FOR" (any letter case) becomes the empty text, which
// the commit stores as "APPLIED FOR"; digits are laid out ("123-45-6789"; fewer digits give the
// partial layout). More than nine digits, a text without any digit ("unknown"), or one holding
// any character but digits, dashes and blanks ("234-56-70O3"), stay as they are, for the TIN test
// to list as the file gives them: laid out, they would become another number or none.
QString NormalisedSsn(const QString& value);
// An EIN laid out dd-ddddddd by the same rule; one the layout would change otherwise is kept as given.
QString NormalisedEin(const QString& value);
// "APPLIED FOR", which stands in place of an SSN not yet known: the one rule of the value readers.
using ::IsAppliedFor;
// A value as its kind's reader (ValueRules) lays it out where the reader takes it ("oh" → "OH",
// "2134" → "02134", "1/2/1980" → "01/02/1980", blanks alone → empty); a value the reader refuses
// stays as staged, for the checks to list with their reason.
QString LaidOut(ValueKind kind, const QString& value);
// The reader's reason for a value it refuses; empty for a value it takes.
QString RefusedBecause(ValueKind kind, const QString& value);
// A ZIP code as the ZIP reader lays it out (four digits get the zero a number cell dropped back).
QString PaddedZip(const QString& zip);
// A date of birth as the date reader lays it out ("1/2/1980" → "01/02/1980").
QString NormalisedDate(const QString& value);
// A date of birth as the normalised rows hold it and the forms take it: the date reader's layout
// exactly ("mm/dd/yyyy", 1915 to 2015). A covered individual's date and a 1095-B policy holder's
// are judged by this one rule.
bool IsValidBirthDate(const QString& dob);
// The plan start month: one the form takes (ReadPlanStartMonth) is written with two digits ("1" →
// "01"); anything else is left as it is for the start-month rule to list.
QString NormalisedMonthStart(const QString& value);
// A line 15 amount: a number is written "####.00" ("0" → ".00"); anything else, and an amount past
// what line 15 takes (ReadLine15Amount), stays.
QString NormalisedAmount(const QString& value);

// A name part (first or last name) as the commit stores it: the symbols an import always dropped
// from names out, every apostrophe as the stored double quote, blanks off both ends.
QString StoredName(const QString& value);
// A street or city as the commit stores it: as written ("12 Main St #4"), every apostrophe as the
// stored double quote, blanks off both ends, as the screens and the employee list store it.
QString StoredAddressLine(const QString& value);

// ---- Whose form a record is ----

// The person a staged record's form goes to, as the commit attaches it: an SSN stands for one
// person whatever the names, in any layout it is written or stored in (SsnKey); without one (empty, or "APPLIED FOR") the stored first and last name
// do, in any letter case, and the second name line where a record has one (an employee list's
// company name). Two records of one key would give one person two forms.
QString RecipientKey(const QString& ssn, const QString& firstName, const QString& lastName,
                     const QString& secondName = QString());

// ---- Values as a file brings them ----

// An amount as a US user writes one: digits, with thousands commas in their places or none, and at
// most one decimal point; blanks around it and a leading "$" allowed. When it is one, plain holds
// its digits and point alone ("$1,234.50" gives "1234.50").
bool ReadUsAmount(const QString& value, QString* plain = nullptr);
// A tick box as the template asks for it: "T" or "t", or no tick (empty, or blanks alone, which the
// spreadsheet shows as empty). Anything else, a tick with blanks around it too, is not taken for a
// tick or for none: "X", "Y", "1" or " T" would be stored as no tick.
bool IsTemplateMark(const QString& value);
// A control character (C0, DEL, C1) or an invisible format character (direction overrides,
// zero-width characters, byte-order marks), none of which a name or address holds.
bool HasControlCharacter(const QString& value);
// A broken character: half of a character pair (a lone surrogate: a workbook's escape "_xD800_",
// a unit of a UTF-16 file), which is no character at all and would be stored as "?", or the
// replacement character a file's reader puts where it could not read one (U+FFFD), which a name
// rule would drop unseen.
bool HasBrokenCharacter(const QString& value);

// ---- TIN tests of the employee's or recipient's SSN (after normalising) ----

// 1095-C: "Incorrect" for a non-empty SSN that is not 11 characters, "Invalid" for an 11-character
// SSN that IsValidSsn rejects, else empty.
QString TinFinding1095C(const QString& ssn);
// 1095-B: the same tests with the codes "Incorrect TIN" and "Invalid TIN".
QString TinFinding1095B(const QString& ssn);

// ---- Codes of Form 1095-C Part II ----

enum class CodeLine { Line14, Line16 };

// The plan start month is one the form takes (ReadPlanStartMonth: empty, or a whole number from 0 to
// 12, blanks around it allowed).
bool IsValidMonthStart(const QString& value);
// A line 14 or 16 code: empty or blanks only, or in upper case exactly one of the line's codes
// (1A .. 1I, 2A .. 2I). It is not trimmed: " 1A" is not a code.
bool IsValidCode(const QString& value, CodeLine line);
// Line filled both for all 12 months (trimmed) and for some month (untrimmed).
bool IsEitherOrBroken(const QString& all, const QStringList& months);

// ---- Line 15 amounts ----

struct AmountOutcome {
    QString amount;   // what the staged amount becomes
    QString code;     // the finding, empty when none
};
// The all-12-months amount against its code: emptied unless the code takes an amount (1B .. 1E);
// such a code without an amount writes "AmtAll" into the cell and earns it. A kept amount beyond
// what the form's box takes (ReadLine15Amount: more than 9,999.99) earns "AmtMaxAll" and stays.
AmountOutcome AllMonthsAmount(const QString& code14All, const QString& amount);
// A month's amount (month 0 = January): emptied unless its code takes one; with an empty all-12
// code a code that takes an amount needs one ("AmtJan"), with an all-12 code the month's code
// must be empty ("JanDup"); the finding's code is written into the cell. A kept amount beyond the
// box's limit earns "AmtMaxJan" and stays.
AmountOutcome MonthAmount(int month, const QString& code14All, const QString& code14Month, const QString& amount);
// The codes and messages of the amount check, in the order their messages are set.
QString AmountMissingCode(int month);   // -1: "AmtAll"; 0 .. 11: "AmtJan" .. "AmtDec"
QString AmountDuplicateCode(int month); // 0 .. 11: "JanDup" .. "DecDup"
QString AmountTooLargeCode(int month);  // -1: "AmtMaxAll"; 0 .. 11: "AmtMaxJan" .. "AmtMaxDec"
QString AmountMessage(const QString& code);

// ---- Self-insured coverage of Form 1095-C ----

// coveredCells: the name, SSN and date of birth of lines 17 to 22. "SelfInsured" when one is given
// and the box is empty, "CoveredMissed" when none is given and the box is marked, else empty.
QString CoverageFinding(const QStringList& coveredCells, const QString& coverageBox);

// ---- Covered-individual lines (17 to 22 of the 1095-C, 23 to 28 of the 1095-B) ----

struct LineFinding {
    QString code;
    QString stepLabel;
};
// Name, SSN and date of birth of one line: "InvalidName", "InvalidSSN" and "InvalidDOB" findings,
// in that order, each with the label it is recorded under. The SSN and the date of birth are
// judged by the rules of the screens' boxes and saves (IsValidSsn, IsValidBirthDate).
std::vector<LineFinding> CoveredPersonFindings(const QString& name, const QString& ssn, const QString& dob);
// The months of a line in use: "InvalidMonth" when its all-12-months box and a month are both
// marked, "NoMonth" when neither is, else empty.
QString CoveredMonthsFinding(const QString& name, const QString& ssn, const QString& dob, const QString& allMonths,
                             const QStringList& months);
// The message of a covered-line code on the given line.
QString CoveredLineMessage(const QString& code, int line);

// ---- 1095-B employer and issuer fill by origin of the policy ----

struct IssuerFill {
    bool fillEmployer = false;    // Part II columns from the company
    bool clearEmployer = false;   // Part II columns emptied
    bool fillIssuer = false;      // Part III columns from the company
};
// The origin code is compared in upper case, untrimmed.
IssuerFill IssuerFillFor(const QString& origin, bool employerNameEmpty, bool issuerNameEmpty);

} // namespace import_rules
