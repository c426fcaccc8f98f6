/*
 * Pins down the text helpers by literal input and expected output, one test for each helper or
 * group of related helpers. Most calls stand alone, but some report through a reference (a carry,
 * a flag, a shortened text), and NextToken remembers its text and delimiter between calls. The
 * lines of its test therefore depend on their order.
 */
#include "data/TextRoutines.h"
#include <gtest/gtest.h>

namespace {

struct Case {
    const char* in;
    const char* out;
};

} // namespace

TEST(TextRoutines, IncrementIdCountsOverTheThreeWheels)
{
    // In "A9" the 9 wraps to 0 and carries into A, giving "B0"; a carry off the left end adds a
    // "1", so "Z" gives "1A". A dash reached by the carry vanishes and ends it: "A-" gives "A",
    // while "A-1" keeps its dash.
    const Case cases[] = {
        {"1", "2"},   {"9", "10"},   {"99", "100"}, {"A9", "B0"},  {"AZ", "BA"},   {"Z", "1A"},
        {"zz", "1aa"}, {"a9z", "b0a"}, {"", "1"},     {"A-", "A"},   {"A-1", "A-2"}, {"-9", "0"},
        {"41", "42"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IncrementId(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST(TextRoutines, IncrementCharSetsTheCarryOnlyWhenItsWheelWraps)
{
    // Starts true so that the first call is seen to clear it.
    bool carry = true;
    EXPECT_EQ(IncrementChar(QLatin1Char('8'), carry), "9");
    EXPECT_FALSE(carry);
    EXPECT_EQ(IncrementChar(QLatin1Char('z'), carry), "a");
    EXPECT_TRUE(carry);
    // The carry is still true from 'z', so this shows that a sign on no wheel clears it.
    EXPECT_EQ(IncrementChar(QLatin1Char('-'), carry), "");
    EXPECT_FALSE(carry);
}

TEST(TextRoutines, NextTokenKeepsOneSequenceForTheWholeProgram)
{
    EXPECT_EQ(NextToken("SELECT * FROM T WHERE A = 1", "WHERE "), "SELECT * FROM T ");
    // An empty text asks for the rest of the text given last.
    EXPECT_EQ(NextToken("", ""), "A = 1");
    EXPECT_EQ(NextToken("", ""), "");

    // No delimiter: the whole text, right-trimmed, then nothing.
    EXPECT_EQ(NextToken("  abc def  ", ","), "abc def");
    EXPECT_EQ(NextToken("", ""), "");

    // The search is case-sensitive.
    EXPECT_EQ(NextToken("SELECT X WHERE Y", "where "), "SELECT X WHERE Y");

    // The delimiter is kept when a new text starts without one; a new text ends the old sequence.
    EXPECT_EQ(NextToken("a,b,c", ","), "a");
    EXPECT_EQ(NextToken("x, y", ""), "x");
    // The rest was " y"; its leading blank is dropped.
    EXPECT_EQ(NextToken("", ""), "y");
    EXPECT_EQ(NextToken("", ""), "");
}

TEST(TextRoutines, TextLengthIgnoresOuterBlanksAndTheEmptyLiterals)
{
    EXPECT_EQ(TextLength("NULL"), 0);
    EXPECT_EQ(TextLength("''"), 0);
    EXPECT_EQ(TextLength("##"), 0);
    EXPECT_EQ(TextLength("null"), 4);
    EXPECT_EQ(TextLength("  ab  "), 2);
    // A tab is no outer blank here, so it counts.
    EXPECT_EQ(TextLength("\tab"), 3);
}

TEST(TextRoutines, StripLeadingBlanksDropsOneCommaAndSetsTheFlag)
{
    bool flag = false;
    // Stripping stops at the first comma, so the blank after it stays.
    EXPECT_EQ(StripLeadingBlanks("\t , X", flag), " X");
    EXPECT_TRUE(flag);
    flag = false;
    EXPECT_EQ(StripLeadingBlanks("X, Y", flag), "X, Y");
    EXPECT_FALSE(flag);
    EXPECT_EQ(StripLeadingBlanks(",,X", flag), ",X");
    EXPECT_TRUE(flag);
    flag = false;
    EXPECT_EQ(StripLeadingBlanks(" \t ", flag), "");
    EXPECT_FALSE(flag);
}

TEST(TextRoutines, TakeLeftCutsTheHeadOffTheText)
{
    QString s = "ABCDE";
    EXPECT_EQ(TakeLeft(s, 2), "AB");
    EXPECT_EQ(s, "CDE");
    s = "ABCDE";
    EXPECT_EQ(TakeLeft(s, 5), "ABCDE");
    EXPECT_EQ(s, "");
    // A count beyond the end takes everything; zero or less takes nothing and leaves the text
    // whole.
    s = "ABCDE";
    EXPECT_EQ(TakeLeft(s, 9), "ABCDE");
    EXPECT_EQ(s, "");
    s = "ABCDE";
    EXPECT_EQ(TakeLeft(s, 0), "");
    EXPECT_EQ(s, "ABCDE");
    EXPECT_EQ(TakeLeft(s, -1), "");
    EXPECT_EQ(s, "ABCDE");
}

TEST(TextRoutines, CharacterFiltersAndTheStoredTextRule)
{
    EXPECT_EQ(ApostropheToQuote("O'Neil"), "O\"Neil");
    EXPECT_EQ(QuoteToApostrophe("O\"Neil"), "O'Neil");
    EXPECT_EQ(StripNameSymbols("Smith-Jones, Jr."), "SmithJones Jr");
    EXPECT_EQ(StripNameSymbolsKeepDash("Smith-Jones, Jr."), "Smith-Jones Jr");
    // Apostrophe, comma, dash, ampersand, slashes, dot and blank survive here; of these
    // StripNameSymbols keeps only the blank.
    EXPECT_EQ(StripSymbols("a'b,c-d&e/f\\g.h$<>?|*:~`!@%^({[)}]+=;#_ i"), "a'b,c-d&e/f\\g.h i");
    EXPECT_EQ(StripNameSymbols("$<>?|'*:,~`!@%^({[)}]-+=;#&_\\/. x"), " x");
    EXPECT_EQ(StripCommas("1,234,567.89"), "1234567.89");
    EXPECT_EQ(StripDashes("123-45-6789"), "123456789");
    EXPECT_EQ(DigitsOnly("(555) 123-4567"), "5551234567");
    EXPECT_EQ(DigitsAndDotOnly("$1,234.50"), "1234.50");
    EXPECT_EQ(SlashToDash("12/31/2015"), "12-31-2015");
    EXPECT_EQ(StripDashes(""), "");
}

TEST(TextRoutines, ColumnLettersOneToOneHundredFortyEight)
{
    EXPECT_EQ(ColumnLetters(1), "A");
    EXPECT_EQ(ColumnLetters(26), "Z");
    EXPECT_EQ(ColumnLetters(27), "AA");
    EXPECT_EQ(ColumnLetters(52), "AZ");
    EXPECT_EQ(ColumnLetters(53), "BA");
    // 148 is 5 * 26 + 18, the letters E and R; numbers outside 1 to 148 give an empty text.
    EXPECT_EQ(ColumnLetters(148), "ER");
    EXPECT_EQ(ColumnLetters(0), "");
    EXPECT_EQ(ColumnLetters(149), "");
}

TEST(TextRoutines, OfferCodes1Bto1EOnlyExactly)
{
    for (const char* code : {"1B", "1C", "1D", "1E"})
        EXPECT_TRUE(IsOfferCode1Bto1E(code)) << code;
    // Neither case nor outer blanks are forgiven.
    for (const char* code : {"1A", "1F", "1c", " 1C", "1C ", ""})
        EXPECT_FALSE(IsOfferCode1Bto1E(code)) << code;
}
