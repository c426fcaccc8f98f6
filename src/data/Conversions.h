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

// A date of birth as every route takes one: a month-first date (ReadDateMDY) in the years
// kFirstBirthYear to kLastBirthYear. A covered individual's and a policy holder's are judged alike,
// on the screens' boxes, at their save, in the imports and in the e-file data.
bool IsBirthDate(const QString& text);

// A line 15 amount of Form 1095-C (the employee's share of the lowest-cost premium), read by the
// one rule of the amount box, its save, both imports and the e-file data. Commas are thousands
// separators and go; a doubled point ends the amount ("12..5" is 12); a text that is no number
// stands for the number its leading characters make (blanks skipped: a pasted "1 234,50" reads as
// 123450). Negative: an amount with a minus sign ("-5", "- 5", "-0"), which no share of a premium
// is. Too large: more than four digits before the first point, a point in the 6th or 7th place
// ("1234..5"), or an amount that rounds to more than 9,999.99 ("9999.995").
struct Line15Amount {
    bool negative = false;
    bool tooLarge = false;
    QString plain;    // two decimals, no separators ("1234.50", "0.50"); empty for no amount or a refused one
    QString shown;    // as the box shows it once left ("1,234.50"); empty likewise
    bool refused() const { return negative || tooLarge; }
};
Line15Amount ReadLine15Amount(const QString& text);
// The messages of an amount line 15 does not take, as the amount box shows them.
inline const QString kLine15AmountTooLarge = QStringLiteral("The maximum amount allowed in this field is 9,999.99.");
inline const QString kLine15AmountNegative = QStringLiteral("The amount in this field cannot be less than zero.");
// The message of a refused amount: kLine15AmountNegative or kLine15AmountTooLarge.
QString Line15AmountMessage(const Line15Amount& amount);

// The plan start month of Form 1095-C, read by the one rule of its box, the save, both imports and
// the e-file data: none (the empty text), or a whole number from 0 to 12 written with digits alone
// (blanks around it allowed, a point with zeros after it too), kept with two digits ("7" → "07").
// "00" is the form's entry for an employee offered no health plan. Anything else ("13", "1e",
// "-1", "1.5", blanks alone) is no month.
struct PlanStartMonth {
    bool valid = false;
    QString stored;   // "", or "00" to "12"; empty for one that is no month
};
PlanStartMonth ReadPlanStartMonth(const QString& text);
inline const QString kPlanStartMonthWrong = QStringLiteral("Please enter a correct month.");
