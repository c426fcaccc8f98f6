// One table of the kinds of value the program stores, with one reader each. A reader takes a text
// as a box, a file or a stored row gives it and answers with the value laid out as the program
// stores it (capitals, dashes, two decimals) or with the reason it is refused. Every box declares
// its kind; its leave step, the screen's save, both imports, the employee list, the roll-over and
// the e-file copy call ReadValue and nothing else, so that a value one route refuses is never stored
// or sent by another, and a value read without doubt ("oh", "1/2/1980") is read alike everywhere.
//
// Each reader first trims the text with TrimWhiteSpace (blanks, tabs, no-break spaces), the one
// trimming every route shares, so that what is judged is exactly what is stored or sent.
// The empty text (after trimming) is "none": taken, stored empty. Whether a value is required is
// the route's own rule (a required-field list, the import's required values), not the reader's.
#pragma once
#include <QString>
#include <vector>

enum class ValueKind {
    State,           // a two-letter code of StateCodes, any letter case → capitals
    Zip,             // 5 or 9 digits (ddddd-dddd or without the dash); 4 digits get the leading zero back
    Street,          // street address: any printable text, no control characters
    City,            // city: as a street
    Phone,           // ten digits written with blanks, dots, dashes or parentheses, a leading +1 or 1
                     // allowed → "(ddd) ddd-dddd"
    Ein,             // nine digits (dd-ddddddd or without the dash), a prefix the IRS gives → "dd-ddddddd"
    Ssn,             // nine digits (ddd-dd-dddd or without dashes) the IRS issues → "ddd-dd-dddd"
    BirthDate,       // a date alone, month first, four-digit year, 1915 to 2015 → "mm/dd/yyyy"
    PlanStartMonth,  // 00 to 12 → two digits
    Line14Code,      // 1A .. 1I, any letter case → capitals
    Line16Code,      // 2A .. 2I, any letter case → capitals
    Line15Amount,    // 0 to 9,999.99, "$" and thousands commas allowed → plain "1234.50"
    Name,            // a person's first, middle or last name: no "&", "/", "\" or control characters
    Suffix,          // a name's suffix: letters and digits, periods dropped, case kept, at most 3
                     // characters ("Jr." → "Jr", "III"), as the imports have always stored it
    StreetLine,      // one line of a street address as a record keeps it and the e-file sends it:
                     // as Street, at most kStreetLineMost characters
};

// The longest street line the e-file sends (its address fields take 40 characters).
inline constexpr int kStreetLineMost = 40;

// Why a text is refused, for a box that has a message of its own for each: the text is not of the
// kind at all, or it is of the kind but below or above its range (an amount below zero or above
// 9,999.99, a date of birth before 1915 or after 2015).
enum class ValueRefusal { None, NotOfKind, BelowRange, AboveRange };

struct ValueReading {
    bool taken = false;   // the text is one the kind takes (the empty text is taken as none)
    bool none = false;    // nothing was given: the empty text or blanks alone
    QString stored;       // as stored and sent; empty for none and for a refused text
    QString shown;        // as a box shows it once left (an amount with thousands commas); else = stored
    QString reason;       // why the text is refused, a sentence for a message or an error list
    ValueRefusal refusal = ValueRefusal::None;   // which kind of refusal; None for a taken text
};

ValueReading ReadValue(ValueKind kind, const QString& text);

// The kind's name in a sentence ("state", "ZIP code", "telephone number", ...).
QString ValueKindName(ValueKind kind);

// Every kind, for tables of cases that run each kind over each route.
const std::vector<ValueKind>& AllValueKinds();
