// Number and date reading and writing, the same on every desktop whatever its regional settings:
// the forms are US forms, so numbers use "." for decimals and "," between thousands, and dates are
// month/day/year. Every screen and check reads amounts, start months and dates through these.
#pragma once
#include <QDate>
#include <QString>

// The leading number of a text: blanks are skipped anywhere and the reading stops at the first
// character that cannot continue the number ("12abc" gives 12, "1,000" gives 1, "abc" gives 0).
double Val(const QString& text);

// Whether the whole text, blanks around it allowed, reads as a number: an optional sign, digits
// with optional thousands separators, an optional decimal part and an optional exponent
// ("1,234.50", "-3", "1.5e2", ".5"). The empty text, a lone "." or a sign alone are not numbers.
bool IsNumeric(const QString& text);

// The number formats of the forms. Each rewrites a text that reads as a number (IsNumeric),
// rounded half away from zero on its decimal digits; any other text, the empty one included,
// comes back unchanged.
QString FormatThousands2(const QString& text);  // "#,##0.00": 1234.5 → "1,234.50", 0.5 → "0.50"
QString FormatTwoDigits(const QString& text);   // "0#": 1 → "01", 12 → "12", 1.5 → "02"
QString FormatPlain2(const QString& text);      // "####.00": 1234.5 → "1234.50", 0.5 → ".50", 0 → ".00"

// A date written month first: one or two digits for the month and the day, a four-digit year,
// "/" or "-" between them, blanks around allowed. A day-first text such as "13/01/2015" or an
// impossible date such as "02/30/2015" does not read. Returns a null date when it does not read.
QDate ReadDateMDY(const QString& text);
inline bool IsDateMDY(const QString& text) { return ReadDateMDY(text).isValid(); }

// Strictly "mm/dd/yyyy" (ten characters) and a real calendar date: what normalised rows hold.
bool IsExactDateMDY(const QString& text);
// The years a date of birth on a form may fall in: none is refused on one route (a screen) and
// stored from another (an import).
constexpr int kFirstBirthYear = 1915;
constexpr int kLastBirthYear = 2015;

// "mm/dd/yyyy" of a date; the empty text for a null date.
QString FormatDateMDY(const QDate& date);
