#include "data/TinRoutines.h"
#include "support/SsnLayouts.h"
#include <gtest/gtest.h>

namespace {

struct Case {
    const char* in;
    const char* out;
};

void check(QString (*format)(const QString&), std::initializer_list<Case> cases)
{
    for (const Case& c : cases)
        EXPECT_EQ(format(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << "input '" << c.in << "'";
}

} // namespace

TEST(Formatters, Ssn)
{
    check(FormatSsn, {{"123456789", "123-45-6789"},
                      {"123", "123-"},
                      {"12", "12"},
                      {"12345", "123-45-"},
                      {"12345678901", "123-45-6789"},
                      {"123-45-6789", "123-45-6789"},
                      {"1a2b3", "123-"},
                      {"", ""},
                      {"abc", ""}});
}

TEST(Formatters, Ein)
{
    check(FormatEin, {{"12", "12-"}, {"1", "1"}, {"123456789", "12-3456789"}, {"12-34567890", "12-3456789"}, {"", ""}});
}

TEST(Formatters, Phone)
{
    check(FormatPhone, {{"", "("},
                        {"5", "(5"},
                        {"555", "(555) "},
                        {"5551234", "(555) 123-4"},
                        {"555123", "(555) 123-"},
                        {"(555) 123-4567", "(555) 123-4567"},
                        {"55512345678", "(555) 123-4567"}});
}

TEST(Formatters, ZipTakesEveryDigit)
{
    check(FormatZip, {{"1234", "1234"},
                      {"12345", "12345-"},
                      {"123456789", "12345-6789"},
                      {"1234567890", "12345-67890"},
                      {"12345-6789", "12345-6789"},
                      {"", ""}});
}

TEST(Formatters, DateText)
{
    check(FormatDateText, {{"1231", "12/31/"},
                           {"12", "12/"},
                           {"12312015", "12/31/2015"},
                           {"123120159", "12/31/2015"},
                           {"12/31/2015", "12/31/2015"},
                           // A complete text that is no date is left as built, for the screen's check.
                           {"13452015", "13/45/2015"},
                           {"02302015", "02/30/2015"}});
}

TEST(IsValidSsn, PatternOfTheNumbersNeverIssued)
{
    for (const char* ok : {"123-45-6788", "912-34-5678", "001-01-0001", "665-99-9999"})
        EXPECT_TRUE(IsValidSsn(ok)) << ok;
    for (const char* bad : {"123-45-6789", "078-05-1120", "219-09-9999", "111-11-1111", "555-55-5555",
                            "999-99-9999", "666-12-3456", "000-12-3456", "123-00-4567", "123-45-0000",
                            "123456789", " 123-45-6788", "123-45-6788 ", "123-45-6788\n", "12-345-6788",
                            "abc-de-fghi", ""})
        EXPECT_FALSE(IsValidSsn(bad)) << bad;
}

// The one rule by which every route tells whether two SSNs name one person: an issued SSN is its
// nine digits in any layout it is stored in; an EIN stays its own text; a text that names nobody
// (nothing, blanks, "applied for" in any case, a number the SSN rule refuses as never issued) has
// the empty key, so that no two of them are one person.
TEST(SsnKey, OnePersonOneKeyInEveryLayout)
{
    struct Case {
        QString stored;
        QString key;
    };
    const QString fullWidth = QString::fromUtf8("\uFF13\uFF10\uFF11-\uFF12\uFF12-\uFF13\uFF13\uFF13\uFF13");
    const Case cases[] = {
        {"301-22-3333", "301223333"},   {"301223333", "301223333"},      {"301 22 3333", "301223333"},
        {" 301 22 3333 ", "301223333"}, {"301.22.3333", "301223333"},    {"301. 22 .3333", "301223333"},
        {fullWidth, "301223333"},       {QString::fromUtf8("301\u201322\u20133333"), "301223333"},
        {QString::fromUtf8("\u00A0301-22-3333\u200B"), "301223333"},
        // An EIN of the same digits, and texts that are no SSN layout, keep their own text.
        {"30-1223333", "30-1223333"},   {"30.1223333", "30.1223333"},    {"301--22-3333", "301--22-3333"},
        {"301-22-333", "301-22-333"},   {"x301-22-3333", "X301-22-3333"},
        // Nobody's.
        {"", ""},                       {"   ", ""},                     {"APPLIED FOR", ""},
        {"applied for", ""},            {"Applied  For", ""},            {"000-00-0000", ""},
        {"000000000", ""},              {"000.00.0000", ""},             {"666-12-3456", ""},
        {"123-45-6789", ""},            {"301-00-3333", ""},             {"301-22-0000", ""},
        {"900-12-3456", "900123456"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SsnKey(c.stored), c.key) << "'" << c.stored.toStdString() << "'";
    // The layouts every route's table runs over: two of them are one person by the key exactly
    // where the table says so.
    for (const auto& a : ssn_layouts::All())
        for (const auto& b : ssn_layouts::All()) {
            const QString ka = SsnKey(a.text), kb = SsnKey(b.text);
            EXPECT_EQ(!ka.isEmpty() && !a.null && !b.null && ka == kb, ssn_layouts::OnePerson(a, b)) << a.name << " / " << b.name;
        }
}

// Typing one character into an SSN or date box: the text before the selection, the character and
// the text after it, laid out again; the caret keeps the old tail's length behind it.
TEST(TypeIntoFormattedBox, SsnAndDateCases)
{
    struct Typing {
        TypedText (*type)(const QString&, int, int, QChar);
        const char* text;
        int start, length;
        char typed;
        const char* out;
        int caret;
    };
    const Typing cases[] = {
        {TypeIntoSsn, "", 0, 0, '1', "1", 1},
        {TypeIntoSsn, "12", 2, 0, '3', "123-", 4},
        {TypeIntoSsn, "123-4", 5, 0, '5', "123-45-", 7},
        {TypeIntoSsn, "123-45-678", 2, 0, '9', "129-34-5678", 3},      // typed in the middle
        {TypeIntoSsn, "123-45-6789", 11, 0, '0', "123-45-6789", 11},   // full: lost at the end
        {TypeIntoSsn, "123-45-6789", 0, 0, '9', "912-34-5678", 0},     // full: the last digit falls off
        {TypeIntoSsn, "123-45-6789", 0, 11, '7', "7", 1},              // the whole text selected
        {TypeIntoSsn, "123-45-", 7, 0, '-', "123-45-", 7},              // a dash changes nothing
        {TypeIntoSsn, "123", 3, 0, '-', "123-", 4},                     // after Backspace took the dash
        {TypeIntoSsn, "123-4", 2, 0, '9', "129-34-", 4},             // the caret one place past the digit
        {TypeIntoDate, "1", 1, 0, '2', "12/", 3},
        {TypeIntoDate, "12/31/199", 9, 0, '0', "12/31/1990", 10},
        {TypeIntoDate, "12/31/1990", 10, 0, '5', "12/31/1990", 10},
        {TypeIntoDate, "12/31/1990", 3, 2, '/', "12/19/90", 3},         // a slash removes the selection
        {TypeIntoDate, "1", 1, 0, '/', "01/", 3},                       // a slash ends a month of one digit
        {TypeIntoDate, "01/2", 4, 0, '/', "01/02/", 6},                 // and a day of one digit
        {TypeIntoDate, "01/02/", 6, 0, '/', "01/02/", 6},               // a slash after the day changes nothing
    };
    for (const Typing& c : cases) {
        const TypedText r = c.type(QString::fromLatin1(c.text), c.start, c.length, QChar::fromLatin1(c.typed));
        EXPECT_EQ(r.text, QString::fromLatin1(c.out)) << c.text << " + " << c.typed;
        EXPECT_EQ(r.caret, c.caret) << c.text << " + " << c.typed;
    }
    EXPECT_TRUE(IsFormattedBoxKey('7', '-'));
    EXPECT_TRUE(IsFormattedBoxKey('/', '/'));
    EXPECT_FALSE(IsFormattedBoxKey('/', '-'));
    EXPECT_FALSE(IsFormattedBoxKey('a', '-'));
}
