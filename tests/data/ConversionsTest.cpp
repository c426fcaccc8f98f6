#include "data/Conversions.h"
#include <gtest/gtest.h>
#include <QLocale>

namespace {

struct TextCase {
    const char* in;
    const char* out;
};

TEST(Conversions, IsNumericReadsTheWholeTextTheUsWay)
{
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
    EXPECT_DOUBLE_EQ(Val(QStringLiteral("12abc")), 12);
    EXPECT_DOUBLE_EQ(Val(QStringLiteral("1,000")), 1);
    EXPECT_DOUBLE_EQ(Val(QStringLiteral(" 1 2")), 12);
    EXPECT_DOUBLE_EQ(Val(QStringLiteral("abc")), 0);
    EXPECT_DOUBLE_EQ(Val(QStringLiteral("-2.5")), -2.5);
}

TEST(Conversions, ThousandsFormatRoundsHalfAwayFromZero)
{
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
    const TextCase twoDigits[] = {
        {"1", "01"}, {"9", "09"}, {"12", "12"}, {"1.0", "01"}, {"0", "00"}, {"1.5", "02"},
        {"2.5", "03"}, {"-3", "-03"}, {"", ""}, {"A", "A"}, {"123", "123"},
    };
    for (const auto& c : twoDigits)
        EXPECT_EQ(FormatTwoDigits(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;

    const TextCase plain[] = {
        {"1234.5", "1234.50"}, {"95", "95.00"}, {"12345678", "12345678.00"}, {"0.5", ".50"}, {"0", ".00"},
        {"-12", "-12.00"},     {"0.125", ".13"}, {"", ""},                    {"abc", "abc"},
    };
    for (const auto& c : plain)
        EXPECT_EQ(FormatPlain2(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST(Conversions, DatesAreReadMonthFirstOnly)
{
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
    EXPECT_EQ(FormatDateMDY(ReadDateMDY(QStringLiteral("1/2/1980"))), QStringLiteral("01/02/1980"));
    EXPECT_EQ(FormatDateMDY(QDate()), QString());
}

TEST(Conversions, RegionalSettingsDoNotChangeTheResults)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FormatThousands2(QStringLiteral("1234.5")), QStringLiteral("1,234.50"));
    EXPECT_TRUE(IsNumeric(QStringLiteral("1,234.50")));
    EXPECT_FALSE(IsDateMDY(QStringLiteral("31.12.1980")));
    EXPECT_TRUE(IsDateMDY(QStringLiteral("12/31/1980")));
    QLocale::setDefault(saved);
}

} // namespace
