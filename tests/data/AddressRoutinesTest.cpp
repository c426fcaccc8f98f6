// The parts of a United States address and a telephone number as every route takes them.
#include "data/AddressRoutines.h"
#include <gtest/gtest.h>

namespace {

// Checks the state, ZIP and telephone routines with tables of accepted and refused texts. The
// three checks take a text exactly as given, without trimming, so a stray blank or line break is
// enough to refuse it. PhoneLaidOut is the lenient step that comes before the strict
// IsPhoneNumber: it brings common spellings into the one accepted layout.
TEST(AddressRoutines, AStateIsACodeOfTheListInAnyLetterCase)
{
    EXPECT_EQ(StateCodes().size(), 62);
    for (const char* good : {"NY", "ny", "Dc", "PR", "GU", "AE", "AP", "PW"})
        EXPECT_TRUE(IsStateCode(QString::fromLatin1(good))) << good;
    // Two letters are not enough: "ST" and "AC" have the right shape but are not in the list.
    for (const char* bad : {"", "ST", "ZZ", "ON", " NY", "NY ", "N Y", "Ohio", "OHIO", "AC", "N"})
        EXPECT_FALSE(IsStateCode(QString::fromLatin1(bad))) << bad;
}

// Nine digits may be written with or without a dash after the fifth; a dash with fewer or more
// than four digits behind it is refused.
TEST(AddressRoutines, AZipCodeIsFiveOrNineDigits)
{
    for (const char* good : {"12207", "02134", "12207-1234", "122071234"})
        EXPECT_TRUE(IsZipCode(QString::fromLatin1(good))) << good;
    for (const char* bad : {"", "ZIP", "1220", "122071", "12207-", "12207-123", "1220712345", "12207-12345", " 12207",
                            "12207\n", "M5V 2T6", "1220A"})
        EXPECT_FALSE(IsZipCode(QString::fromLatin1(bad))) << bad;
    // A Unicode-wide digit test would accept these characters; only 0 to 9 may count.
    EXPECT_FALSE(IsZipCode(QString::fromUtf8("\xd9\xa1\xd9\xa2\xd9\xa3\xd9\xa4\xd9\xa5"))) << "digits of another script";
}

TEST(AddressRoutines, ATelephoneNumberIsTenDigitsLaidOutAsTheBoxesLayThemOut)
{
    EXPECT_TRUE(IsPhoneNumber(QStringLiteral("(518) 555-0100")));
    for (const char* bad : {"", "518-555-0100", "(518)555-0100", "(518) 555-010", "(518) 555'0100", "(abc) def-ghij",
                            "(518) 555-0100 "})
        EXPECT_FALSE(IsPhoneNumber(QString::fromLatin1(bad))) << bad;

    const struct {
        const char* text;
        const char* laidOut;
    } cases[] = {
        {"518.555.0100", "(518) 555-0100"}, {"518-555-0100", "(518) 555-0100"}, {"(518)5550100", "(518) 555-0100"},
        {"5185550100", "(518) 555-0100"},   {"518 555 0100", "(518) 555-0100"}, {"(518) 555-0100", "(518) 555-0100"},
        // A leading country code 1 is read as the value table reads it.
        {"1-518-555-0100", "(518) 555-0100"}, {"+1 518 555 0100", "(518) 555-0100"},
        // Anything else stays as written, for the caller to refuse.
        {"555-0100", "555-0100"},           {"Tel 5185550100", "Tel 5185550100"},
        {"518-555-0100 x2", "518-555-0100 x2"}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PhoneLaidOut(QString::fromLatin1(c.text)), QString::fromLatin1(c.laidOut)) << c.text;
}

} // namespace
