// The import rules on their own: what a staged value becomes and which finding it earns.
#include "import/ImportRules.h"
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

// Checks the import rules as pure functions: text goes in, and a cleaned value, a finding code or
// a yes/no comes out. The tests keep their rows in a table of literals and loop over it, with
// single checks beside the tables for messages and month lists; no state passes from one test to
// another. The codes that the finding rules return are also the keys the message functions turn
// into text, so both ends must change together. This PrintTo sits at global scope because
// GoogleTest finds it by the namespace of QString; without it a failed comparison would show the
// string as a list of characters.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace import_rules;

namespace {

// The pattern across these rules is that a value which cannot be read comes back exactly as given,
// so a later check can still list it. The exception is "APPLIED FOR", which becomes blank in
// either case.
TEST(ImportRulesTest, NormalisedValues)
{
    struct Case {
        // A plain function pointer lets one loop drive six rules; a rule with another signature
        // needs a table of its own.
        QString (*rule)(const QString&);
        const char* in;
        const char* out;
    };
    // Separators are dropped before the hyphens are set again, so "123.45.6789" gives 123-45-6789.
    // Eight digits are still grouped, to 123-45-678, which the TIN test below then reports as
    // incorrect. Amounts get two decimals but no leading zero: "0" becomes ".00" and "0.5" becomes
    // ".50".
    const Case cases[] = {
        {&NormalisedSsn, "", ""},
        {&NormalisedSsn, "123456789", "123-45-6789"},
        {&NormalisedSsn, "123.45.6789", "123-45-6789"},
        {&NormalisedSsn, "123 45 6789", "123-45-6789"},
        {&NormalisedSsn, "1234567890", "1234567890"},   // a digit too many is not dropped unseen
        {&NormalisedSsn, "12345678", "123-45-678"},
        {&NormalisedSsn, "12", "12"},
        {&NormalisedSsn, "APPLIED FOR", ""},
        {&NormalisedSsn, "applied for", ""},
        {&NormalisedSsn, "unknown", "unknown"},   // no SSN at all: kept for the TIN test to list
        {&NormalisedSsn, "#N/A", "#N/A"},
        {&NormalisedSsn, "234-56-70O3", "234-56-70O3"},   // a letter among the digits: as the file gives it
        {&NormalisedSsn, "2345670O3", "2345670O3"},
        {&NormalisedEin, "", ""},
        {&NormalisedEin, "123456789", "12-3456789"},
        {&NormalisedEin, "12.3456789", "12-3456789"},
        {&NormalisedEin, "12-3456A789", "12-3456A789"},   // not the valid-looking 12-3456789
        {&NormalisedEin, "12-34567890", "12-34567890"},
        {&PaddedZip, "2134", "02134"},
        {&PaddedZip, "#N/A", "#N/A"},
        {&PaddedZip, "A1B2", "A1B2"},
        {&PaddedZip, "62701", "62701"},
        {&NormalisedDate, "", ""},
        {&NormalisedDate, "12-31-1980", "12/31/1980"},
        {&NormalisedDate, "12.31.1980", "12.31.1980"},    // the date reader refuses these: left for
        {&NormalisedDate, "12311980", "12311980"},        //   the check to list
        {&NormalisedDate, "1/2/1980", "01/02/1980"},      // month and day keep their places
        {&NormalisedDate, "123180", "123180"},
        {&NormalisedMonthStart, "", ""},
        {&NormalisedMonthStart, "1", "01"},
        {&NormalisedMonthStart, "12", "12"},
        {&NormalisedMonthStart, "A", "A"},
        {&NormalisedMonthStart, "-3", "-3"},              // not rounded into a month: the check refuses it
        {&NormalisedMonthStart, "1.5", "1.5"},
        {&NormalisedAmount, "", ""},
        {&NormalisedAmount, "1234.5", "1234.50"},
        {&NormalisedAmount, "95", "95.00"},
        {&NormalisedAmount, "0", ".00"},
        {&NormalisedAmount, "0.5", ".50"},
        {&NormalisedAmount, "-12", "-12.00"},
        {&NormalisedAmount, "abc", "abc"},
    };
    // The rows share one EXPECT line, so the streamed input is what tells which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(c.rule(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

// The two forms judge an SSN alike and differ only in the wording: "Incorrect" against "Incorrect
// TIN". A blank SSN earns no finding, a short one is incorrect, and a full one in a refused range
// is invalid.
TEST(ImportRulesTest, TinTestsOfBothForms)
{
    struct Case {
        const char* ssn;
        const char* c;
        const char* b;
    };
    const Case cases[] = {
        {"", "", ""},
        {"1", "Incorrect", "Incorrect TIN"},              // one or two digits are no SSN either
        {"12", "Incorrect", "Incorrect TIN"},
        {"123-", "Incorrect", "Incorrect TIN"},
        {"123-45-678", "Incorrect", "Incorrect TIN"},
        {"234-56-7890", "", ""},
        {"123-45-6789", "Invalid", "Invalid TIN"},        // never issued
        {"000-12-3456", "Invalid", "Invalid TIN"},
        {"666-12-3456", "Invalid", "Invalid TIN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TinFinding1095C(c.ssn), QString::fromLatin1(c.c)) << c.ssn;
        EXPECT_EQ(TinFinding1095B(c.ssn), QString::fromLatin1(c.b)) << c.ssn;
    }
}

TEST(ImportRulesTest, StartMonthAndCodes)
{
    struct Month {
        const char* value;
        bool valid;
    };
    // Blank and "0" pass, yet two spaces do not, though a space before the 7 is accepted. "-3" and
    // "1.5" come through NormalisedMonthStart unchanged and are refused here.
    const Month months[] = {
        {"", true},   {"0", true},   {"01", true},   {"07", true}, {"12", true}, {" 7", true},
        {"13", false}, {"12.5", false}, {"1.5", false}, {"-3", false}, {"JAN", false}, {"  ", false},
        {"1,000", false},
    };
    for (const Month& m : months)
        EXPECT_EQ(IsValidMonthStart(m.value), m.valid) << m.value;

    struct Code {
        const char* value;
        CodeLine line;
        bool valid;
    };
    const Code codes[] = {
        {"", CodeLine::Line14, true},    {"  ", CodeLine::Line14, true},  {"1A", CodeLine::Line14, true},
        {"1a", CodeLine::Line14, true},  {"1I", CodeLine::Line14, true},  {" 1A", CodeLine::Line14, false},
        {"1A ", CodeLine::Line14, false}, {"1J", CodeLine::Line14, false}, {"2A", CodeLine::Line14, false},
        {"2A", CodeLine::Line16, true},  {"2i", CodeLine::Line16, true},  {"1A", CodeLine::Line16, false},
    };
    for (const Code& c : codes)
        EXPECT_EQ(IsValidCode(c.value, c.line), c.valid) << c.value;

    // Twelve empty entries, January at index 0. The lists below are copies, and writing to a copy
    // leaves this one empty, which the later checks rely on.
    const QStringList none(12, QString());
    QStringList march = none;
    march[2] = "1A";
    QStringList blank = none;
    blank[5] = " ";
    EXPECT_TRUE(IsEitherOrBroken("1A", march));
    EXPECT_TRUE(IsEitherOrBroken("1A", blank));     // a month of blanks counts as filled
    EXPECT_FALSE(IsEitherOrBroken("1A", none));
    EXPECT_FALSE(IsEitherOrBroken("  ", march));    // an all-12 code of blanks does not
    EXPECT_FALSE(IsEitherOrBroken("", march));
}

// When a finding is raised, its code is also written in place of the amount, which is why both
// columns then hold the same text. An amount dropped without a finding leaves both empty.
TEST(ImportRulesTest, AmountsAgainstLine14Codes)
{
    struct Case {
        // Counted from 0, so 5 gives AmtJune and 11 is December.
        int month;          // -1: all 12 months
        const char* all;
        const char* code;
        const char* amount;
        const char* kept;
        const char* finding;
    };
    // Take month 2 with all-12 code 1A and month code 1C: both levels are filled, so the result is
    // MarDup and the 12.00 is lost. The clash is reported even without an amount, as AprDup shows.
    // With no clash, 1B, 1C, 1D and 1E keep or demand an amount, while 1A and 1F take none.
    const Case cases[] = {
        {-1, "", "1B", "95.00", "95.00", ""},
        {-1, "", "1c", "95.00", "95.00", ""},        // compared in upper case
        {-1, "", "1A", "95.00", "", ""},             // a code that takes no amount loses it
        {-1, "", " 1B", "95.00", "", ""},
        {-1, "", "", "95.00", "", ""},
        {-1, "", "1E", "", "AmtAll", "AmtAll"},
        {-1, "", "1D", ".00", ".00", ""},            // zero is an amount
        {0, "", "1D", "", "AmtJan", "AmtJan"},
        {5, "", "1B", "", "AmtJune", "AmtJune"},
        {0, "", "1F", "12.00", "", ""},
        {2, "1A", "1C", "12.00", "MarDup", "MarDup"},
        {3, "1A", "1H", "", "AprDup", "AprDup"},
        {8, "1A", "", "12.00", "", ""},               // an amount alone under an all-12 code goes
        {11, "1B", "", "", "", ""},
    };
    for (const Case& c : cases) {
        // AllMonthsAmount has no all-12 argument beside its code, so the "all" column plays no
        // part in rows with month -1.
        const AmountOutcome out = c.month < 0 ? AllMonthsAmount(c.code, c.amount) : MonthAmount(c.month, c.all, c.code, c.amount);
        EXPECT_EQ(out.amount, QString::fromLatin1(c.kept)) << c.month << " " << c.code;
        EXPECT_EQ(out.code, QString::fromLatin1(c.finding)) << c.month << " " << c.code;
    }
    // The month part of a code is not cut to a fixed length: Sep stands for September, but June
    // and July are written out.
    EXPECT_EQ(AmountMessage("AmtAll"), "Amount in Part II, Box 15 for All 12 Month is required");
    EXPECT_EQ(AmountMessage("AmtSep"), "Amount in Part II, Box 15 for September is required");
    EXPECT_EQ(AmountMessage("JulyDup"), "Box 14 and 15 for July should be blank");
}

// A line with name, SSN and birth date all blank is not in use and earns nothing. Once one is
// filled, a name is required, and so is either an SSN or a birth date.
TEST(ImportRulesTest, CoveredPersonAndMonths)
{
    struct Case {
        const char* name;
        const char* ssn;
        const char* dob;
        QStringList codes;
    };
    // The values are judged in their normalised form: 234567890 and 1/2/1990 are refused here,
    // though NormalisedSsn and NormalisedDate would turn them into accepted shapes. The birth date
    // limit falls between 12/31/2015 and 01/01/2016. The three long names have 39, 40 and 41
    // characters, so 40 still passes.
    const Case cases[] = {
        {"", "", "", {}},
        {"Ann", "", "", {"InvalidSSN"}},
        {"", "234-56-7890", "", {"InvalidName"}},
        {"", "", "05/17/1990", {"InvalidName"}},
        {"Ann", "234-56-7890", "", {}},
        {"Ann", "23456789012", "", {"InvalidSSN"}},   // eleven digits are no SSN
        {"Ann", "666-56-7890", "", {"InvalidSSN"}},   // never issued: the screen refuses it too
        {"Ann", "234-00-7890", "", {"InvalidSSN"}},
        {"Ann", "234567890", "", {"InvalidSSN"}},
        {"Ann", "234-5A-7890", "", {"InvalidSSN"}},   // not numeric: judged as a short SSN
        {"Ann", "", "05/17/1990", {}},
        {"Ann", "", "12/31/2015", {}},
        {"Ann", "", "01/01/2016", {"InvalidDOB"}},
        {"Ann", "", "1/2/1990", {"InvalidDOB"}},
        {"Ann", "", "02/30/1990", {"InvalidDOB"}},
        {"Ann", "", "birthday", {"InvalidDOB"}},
        {"", "12", "01/01/2016", {"InvalidName", "InvalidSSN", "InvalidDOB"}},
        // The longest name the printed column shows whole, and one letter more.
        {"Annabelle Maximiliana Featherstonehaugh", "234-56-7890", "", {}},
        {"Annabelle Maximiliana Featherstonehaughs", "234-56-7890", "", {}},
        {"Annabelle Maximiliana Featherstonehaughss", "234-56-7890", "", {"LongName"}},
    };
    for (const Case& c : cases) {
        QStringList got;
        for (const LineFinding& f : CoveredPersonFindings(c.name, c.ssn, c.dob))
            got << f.code;
        // Comparing whole lists pins the order as well as the content: name first, then SSN, then
        // birth date.
        EXPECT_EQ(got, c.codes) << c.name << "|" << c.ssn << "|" << c.dob;
    }

    // A line in use needs either the all-12 mark or at least one month, not both. An SSN without a
    // name is enough to make the line count as in use.
    const QStringList none(12, QString());
    QStringList may = none;
    may[4] = "X";
    EXPECT_EQ(CoveredMonthsFinding("Ann", "", "", "X", none), "");
    EXPECT_EQ(CoveredMonthsFinding("Ann", "", "", "", may), "");
    EXPECT_EQ(CoveredMonthsFinding("Ann", "", "", "X", may), "InvalidMonth");
    EXPECT_EQ(CoveredMonthsFinding("", "234-56-7890", "", "", none), "NoMonth");
    EXPECT_EQ(CoveredMonthsFinding("", "", "", "X", may), "");   // a line not in use is not judged

    EXPECT_EQ(CoveredLineMessage("InvalidName", 23), "Line 23 Covered Name is invalid");
    EXPECT_EQ(CoveredLineMessage("LongName", 24), "Line 24 Covered Name is longer than 40 characters");
    EXPECT_EQ(CoveredLineMessage("InvalidMonth", 17),
              "Line 17 cannot have both all 12 months and individuals months selected");
    EXPECT_EQ(CoveredLineMessage("NoMonth", 28), "Line 28 has neither all 12 months nor any individual month selected");
}

// The mark and the covered cells must agree: a mark with no cell filled gives CoveredMissed, a
// filled cell without the mark gives SelfInsured. One filled cell among the 18 is enough.
TEST(ImportRulesTest, Coverage)
{
    QStringList cells(18, QString());
    EXPECT_EQ(CoverageFinding(cells, ""), "");
    EXPECT_EQ(CoverageFinding(cells, "X"), "CoveredMissed");
    cells[7] = "Bob";   // line 19's name
    EXPECT_EQ(CoverageFinding(cells, ""), "SelfInsured");
    EXPECT_EQ(CoverageFinding(cells, "X"), "");
}

TEST(ImportRulesTest, IssuerFillByOrigin)
{
    struct Case {
        const char* origin;
        bool employerEmpty;
        bool issuerEmpty;
        bool fillEmployer, clearEmployer, fillIssuer;
    };
    // Origin A fills the issuer even when it is not empty, but the employer only when that is
    // empty. E clears the employer and fills only an empty issuer. B, C, D and F fill the issuer
    // and leave an empty employer alone. Other origins, a blank one and one with a leading space
    // change nothing.
    const Case cases[] = {
        {"A", true, false, true, false, true},
        {"a", false, false, false, false, true},
        {"E", true, true, false, true, true},
        {"e", false, false, false, true, false},
        {"B", true, false, false, false, true},
        {"C", true, false, false, false, true},
        {"D", true, false, false, false, true},
        {"F", true, false, false, false, true},
        {"G", true, true, false, false, false},
        {"Z", true, true, false, false, false},
        {"", true, true, false, false, false},
        {" a", true, true, false, false, false},
    };
    for (const Case& c : cases) {
        const IssuerFill f = IssuerFillFor(c.origin, c.employerEmpty, c.issuerEmpty);
        EXPECT_EQ(f.fillEmployer, c.fillEmployer) << c.origin;
        EXPECT_EQ(f.clearEmployer, c.clearEmployer) << c.origin;
        EXPECT_EQ(f.fillIssuer, c.fillIssuer) << c.origin;
    }
}

} // namespace

namespace {

TEST(ImportRulesTest, AmountsAsAUsUserWritesThem)
{
    // Commas must split the whole part into threes, so "1,234,567" is read and "12,50" is refused
    // rather than taken for 1250. One dollar sign may lead, with spaces around it. The accepted
    // text is otherwise kept as typed: "12." stays "12.", without the two decimals
    // NormalisedAmount adds.
    const struct {
        const char* value;
        const char* plain;   // nullptr: not an amount
    } cases[] = {
        {"95.50", "95.50"},   {"95", "95"},           {"$95.50", "95.50"}, {" $ 1,234.5 ", "1234.5"}, {"1,234,567", "1234567"},
        {".5", ".5"},         {"12.", "12."},         {"0", "0"},          {"12,50", nullptr},        {"1,23", nullptr},
        {"1234,567", nullptr}, {",123", nullptr},     {"abc", nullptr},    {"#DIV/0!", nullptr},      {"N/A", nullptr},
        {"-5.00", nullptr},   {"1.2.3", nullptr},     {"$", nullptr},      {".", nullptr},            {"", nullptr},
        {"95.50$", nullptr},  {"1e3", nullptr},       {"$$5", nullptr},    {"\xd9\xa3", nullptr},     // an Arabic-Indic digit
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that a refused row cannot leave its text for the next one.
        // Its content is compared only for accepted rows, so nothing is promised about it after a
        // refusal.
        QString plain;
        const bool ok = import_rules::ReadUsAmount(QString::fromUtf8(c.value), &plain);
        EXPECT_EQ(ok, c.plain != nullptr) << c.value;
        if (c.plain) {
            EXPECT_EQ(plain, QString::fromUtf8(c.plain)) << c.value;
        }
    }
}

TEST(ImportRulesTest, ControlCharactersInANameOrAddress)
{
    // Accents, curly quotes and characters outside the 16-bit range must pass. The last sample is
    // stored as two surrogates, which must not be taken for control characters.
    for (const char* plain : {"Ann", "José Muñoz", "O’Brien", "O\"Neil", "12 Oak Rd, Unit 4", "李", "\xF0\x9F\x98\x80"})
        EXPECT_FALSE(import_rules::HasControlCharacter(QString::fromUtf8(plain))) << plain;
    // Besides the classic controls, the rule covers invisible format characters such as the
    // right-to-left override and the zero-width space. The last entry needs a surrogate pair, so a
    // test of single 16-bit units would miss it.
    const QString controls[] = {QString(QChar(0)),      QStringLiteral("\t"),   QStringLiteral("\a"),      QStringLiteral("\r\n"),
                                QString(QChar(0x7F)),    QString(QChar(0x85)),   QString(QChar(0x202E)),    QString(QChar(0x200B)),
                                QString(QChar(0xFEFF)),  QString::fromUcs4(U"\U000E0041")};
    // The character sits inside the name, so trimming the ends would not hide it. The failure text
    // gives its code point as a number, since the character itself may not show.
    for (const QString& c : controls)
        EXPECT_TRUE(import_rules::HasControlCharacter("An" + c + "n")) << c.toUcs4().value(0);
}

} // namespace
