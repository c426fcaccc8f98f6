/*
 * Runs the conversion helpers for numbers, amounts, months and dates over tables of input texts
 * and the results they must give. Most tests loop over an array of cases and append the input text
 * to the expectation, so a failure names its row. Refused input is tested beside accepted input,
 * since several helpers hand back empty or unchanged text and raise no error. The tests share
 * nothing but the process-wide default QLocale, which one of them changes and puts back.
 */
#include "data/Conversions.h"
#include <gtest/gtest.h>
#include <QLocale>

namespace {

// One formatter case: in is the argument, out the exact text expected. Text that is no number must
// come back unchanged, so those rows repeat the same text in both columns.
struct TextCase {
    const char* in;
    const char* out;
};

TEST(Conversions, IsNumericReadsTheWholeTextTheUsWay)
{
    // A comma may group digits but not come first: "1,000" passes and ",5" does not. Blanks are
    // tolerated around the number, not inside it. "1e99999" is well formed but beyond the range of
    // a double, so it counts as no number.
    const struct {
        const char* text;
        bool numeric;
    } cases[] = {
        {"12", true},       {" 12 ", true},    {"-3", true},       {"+4", true},      {"1.5", true},
        {".5", true},       {"5.", true},      {"1,000", true},    {"1,234.50", true}, {"1.5e2", true},
        {"2E-3", true},     {"0", true},       {"", false},        {"   ", false},    {".", false},
        {"-", false},       {"12a", false},    {"a12", false},     {"1.2.3", false},  {",5", false},
        {"1e", false},      {"1e99999", false}, {"12..5", false},  {"$12", false},    {"JAN", false},
        {"1 2", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsNumeric(QString::fromLatin1(c.text)), c.numeric) << c.text;
}

TEST(Conversions, ValTakesTheLeadingNumber)
{
    // Val is laxer than IsNumeric on the same texts: it stops at the comma, so "1,000" gives 1,
    // and it skips blanks, so " 1 2" gives 12. Text without a leading number gives 0, which the
    // result alone can't tell from a real zero.
    EXPECT_DOUBLE_EQ(Val(QStringLiteral("12abc")), 12);
    EXPECT_DOUBLE_EQ(Val(QStringLiteral("1,000")), 1);
    EXPECT_DOUBLE_EQ(Val(QStringLiteral(" 1 2")), 12);
    EXPECT_DOUBLE_EQ(Val(QStringLiteral("abc")), 0);
    EXPECT_DOUBLE_EQ(Val(QStringLiteral("-2.5")), -2.5);
}

TEST(Conversions, ThousandsFormatRoundsHalfAwayFromZero)
{
    // The nearest doubles to 1.005 and 2.675 lie just below those values, so plain binary rounding
    // would give 1.00 and 2.67. The rows want 1.01 and 2.68, so the rounding has to follow the
    // decimal digits. "-0.001" rounds to zero and must lose its sign.
    const TextCase cases[] = {
        {"1234.5", "1,234.50"}, {"0.5", "0.50"},         {"0", "0.00"},           {"12", "12.00"},
        {"1234567.891", "1,234,567.89"}, {"1.005", "1.01"}, {"2.675", "2.68"},    {"-1.005", "-1.01"},
        {"999.995", "1,000.00"}, {"-0.001", "0.00"},     {"1,234.5", "1,234.50"}, {"1.5e3", "1,500.00"},
        {"", ""},               {"abc", "abc"},          {".", "."},              {"1.2.3", "1.2.3"},
        {"12..5", "12..5"},     {"100", "100.00"},       {"100000", "100,000.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatThousands2(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST(Conversions, TwoDigitAndPlainFormats)
{
    // "2.5" must give "03"; rounding half to even would give "02". The sign doesn't count towards
    // the two digits, and a longer number is not cut.
    const TextCase twoDigits[] = {
        {"1", "01"}, {"9", "09"}, {"12", "12"}, {"1.0", "01"}, {"0", "00"}, {"1.5", "02"},
        {"2.5", "03"}, {"-3", "-03"}, {"", ""}, {"A", "A"}, {"123", "123"},
    };
    for (const auto& c : twoDigits)
        EXPECT_EQ(FormatTwoDigits(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;

    // Unlike FormatThousands2, this form has no group separators and drops the zero before the
    // point: "0.5" becomes ".50", not "0.50". 0.125 is exact in binary, so ".13" shows a true tie
    // going away from zero.
    const TextCase plain[] = {
        {"1234.5", "1234.50"}, {"95", "95.00"}, {"12345678", "12345678.00"}, {"0.5", ".50"}, {"0", ".00"},
        {"-12", "-12.00"},     {"0.125", ".13"}, {"", ""},                    {"abc", "abc"},
    };
    for (const auto& c : plain)
        EXPECT_EQ(FormatPlain2(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST(Conversions, DatesAreReadMonthFirstOnly)
{
    // The reads column is for IsDateMDY, exact for IsExactDateMDY. The exact form needs two-digit
    // month and day, slashes and no outer blanks, so " 02/29/2016 " reads without being exact.
    // Hyphens read too, but the two separators must be the same.
    const struct {
        const char* text;
        bool reads;
        bool exact;
    } cases[] = {
        {"12/31/1980", true, true},  {"1/2/1980", true, false},    {"01-02-1980", true, false},
        {" 02/29/2016 ", true, false}, {"02/29/2015", false, false}, {"02/30/2015", false, false},
        {"13/01/2015", false, false}, {"31/12/1980", false, false}, {"1980-12-31", false, false},
        {"12/31/80", false, false},   {"12/31-1980", false, false}, {"", false, false},
        {"ab/cd/efgh", false, false}, {"00/10/2015", false, false},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(IsDateMDY(text), c.reads) << c.text;
        EXPECT_EQ(IsExactDateMDY(text), c.exact) << c.text;
    }
    EXPECT_EQ(ReadDateMDY(QStringLiteral("12/12/2016")).year(), 2016);
    // Formatting pads month and day, so a loosely typed date comes back in the exact form. A null
    // date gives an empty string.
    EXPECT_EQ(FormatDateMDY(ReadDateMDY(QStringLiteral("1/2/1980"))), QStringLiteral("01/02/1980"));
    EXPECT_EQ(FormatDateMDY(QDate()), QString());
}

// One reading of a line 15 amount for the box, its save, the imports and the e-file data: the
// box's own limit (more than four digits before the point, a point in 6th or 7th place), then the
// amount rounded to cents, which may pass 9,999.99 too.
TEST(Conversions, ALineFifteenAmountIsReadByOneRule)
{
    // Two separate checks lead to tooLarge. "1234..5" fails on the text, its second point being in
    // 6th place, while "9999.995" passes that limit and fails only after rounding. A row that is
    // too large leaves both texts empty. The plain text keeps the zero before the point, unlike
    // FormatPlain2.
    const struct {
        const char* text;
        bool tooLarge;
        const char* plain;
        const char* shown;
    } cases[] = {
        {"", false, "", ""},
        {"1234.5", false, "1234.50", "1,234.50"},
        {"1,234.5", false, "1234.50", "1,234.50"},     // a shown amount read back
        {"9999.99", false, "9999.99", "9,999.99"},
        {"0.001", false, "0.00", "0.00"},
        {".50", false, "0.50", "0.50"},                // as an import stores it
        {"12..5", false, "12.00", "12.00"},            // a doubled point ends the amount
        {"..5", false, "", ""},
        {"1.2.3", false, "1.20", "1.20"},              // no number: its leading number
        {"12345", true, "", ""},
        {"123450", true, "", ""},
        {"1 234,50", true, "", ""},                    // blanks and a decimal comma give 123450
        {"12345.6", true, "", ""},
        {"1234..5", true, "", ""},
        {"1.2.3.4", true, "", ""},
        {"9999.995", true, "", ""},                    // rounds to 10,000.00
        {"123450.00", true, "", ""},
    };
    for (const auto& c : cases) {
        const Line15Amount read = ReadLine15Amount(QString::fromLatin1(c.text));
        EXPECT_EQ(read.tooLarge, c.tooLarge) << c.text;
        EXPECT_FALSE(read.negative) << c.text;
        EXPECT_EQ(read.plain, QString::fromLatin1(c.plain)) << c.text;
        EXPECT_EQ(read.shown, QString::fromLatin1(c.shown)) << c.text;
    }
}

// No share of a premium is below zero: a minus sign refuses the amount, whatever its size (a
// long one is refused for its sign, not its length), and leaves nothing to store.
TEST(Conversions, ALine15AmountWithAMinusSignIsRefused)
{
    // The sign decides, not the value: "-0" is refused although it equals zero, and blanks before
    // or after the minus don't hide it. "-12345" must leave tooLarge unset so that the message
    // names the sign.
    for (const char* text : {"-5", "-5.00", " -5", "- 5", "-0", "-0.001", "-12345", "-1,234.50", "-.5", "-5..3"}) {
        const Line15Amount read = ReadLine15Amount(QString::fromLatin1(text));
        EXPECT_TRUE(read.negative) << text;
        EXPECT_FALSE(read.tooLarge) << text;
        EXPECT_TRUE(read.refused()) << text;
        EXPECT_TRUE(read.plain.isEmpty()) << text;
        EXPECT_EQ(Line15AmountMessage(read), kLine15AmountNegative) << text;
    }
    EXPECT_EQ(Line15AmountMessage(ReadLine15Amount(QStringLiteral("12345"))), kLine15AmountTooLarge);
    EXPECT_EQ(Line15AmountMessage(ReadLine15Amount(QStringLiteral("5"))), QString());
    EXPECT_FALSE(ReadLine15Amount(QStringLiteral("5-3")).negative) << "a minus after the amount is no sign";
}

// The plan start month: none, or 00 (no plan offered) to 12, kept with two digits.
TEST(Conversions, APlanStartMonthIsNoneOrZeroToTwelveWithTwoDigits)
{
    // The text is judged, not just its value: "1e1" is ten and still refused, while "7.00" and
    // "007" both become "07". Empty text is a valid absence of a month, but blanks alone are not.
    const struct {
        const char* text;
        bool valid;
        const char* stored;
    } cases[] = {
        {"", true, ""},      {"0", true, "00"},   {"00", true, "00"},   {"7", true, "07"},     {"07", true, "07"},
        {"12", true, "12"},  {" 7", true, "07"},  {"7.", true, "07"},   {"7.00", true, "07"},  {"007", true, "07"},
        {"13", false, ""},   {"99", false, ""},   {"-1", false, ""},    {"+1", false, ""},     {"1.5", false, ""},
        {"1e1", false, ""},  {"1,0", false, ""},  {"JAN", false, ""},   {"  ", false, ""},     {"1 2", false, ""},
        {"100", false, ""},  {"Ù§", false, ""},   // an Arabic-Indic seven is no digit of the form
    };
    for (const auto& c : cases) {
        const PlanStartMonth month = ReadPlanStartMonth(QString::fromUtf8(c.text));
        EXPECT_EQ(month.valid, c.valid) << c.text;
        EXPECT_EQ(month.stored, QString::fromLatin1(c.stored)) << c.text;
    }
}

TEST(Conversions, ADateOfBirthIsAMonthFirstDateOfTheFormsYears)
{
    // The first and last good dates are the ends of the accepted range; 12/31/1914 and 01/01/2016,
    // one day outside it, must fail. A time after the date is refused as well.
    for (const char* good : {"01/01/1915", "12/31/2015", "2/3/1980", "02-03-1980"})
        EXPECT_TRUE(IsBirthDate(QString::fromLatin1(good))) << good;
    for (const char* bad : {"12/31/1914", "01/01/2016", "13/45/1980", "1980-02-03", "1/15/2004 18:00", ""})
        EXPECT_FALSE(IsBirthDate(QString::fromLatin1(bad))) << bad;
}

TEST(Conversions, RegionalSettingsDoNotChangeTheResults)
{
    // A default-constructed QLocale takes the current default, so it has to be made before
    // setDefault. German settings swap the roles of comma and point, so a formatter that followed
    // them would give "1.234,50" here.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FormatThousands2(QStringLiteral("1234.5")), QStringLiteral("1,234.50"));
    EXPECT_TRUE(IsNumeric(QStringLiteral("1,234.50")));
    EXPECT_FALSE(IsDateMDY(QStringLiteral("31.12.1980")));
    EXPECT_TRUE(IsDateMDY(QStringLiteral("12/31/1980")));
    // The EXPECT macros don't leave the test when they fail, so this line is still reached and
    // later tests keep the original default.
    QLocale::setDefault(saved);
}

} // namespace
