// The typing rules and texts of the 1095-B screen's boxes, as tables.
#include "forms/1095b/mod1095B.h"
#include <gtest/gtest.h>
#include <algorithm>

using namespace f1095b;

TEST(Form1095BRules, PunctuationFilterDropsExactlyTheListedSigns)
{
    const QString dropped = QStringLiteral("!\"#$%&()*+/:;<=>?@[\\]^_`{|}~");
    const QString kept = QStringLiteral("',-. AZaz09");
    for (QChar c : dropped)
        EXPECT_TRUE(IsPunctuationKey(c.unicode())) << QString(c).toStdString();
    for (QChar c : kept)
        EXPECT_FALSE(IsPunctuationKey(c.unicode())) << QString(c).toStdString();
    for (int control : {8, 9, 13, 27, 127, 200})
        EXPECT_FALSE(IsPunctuationKey(control)) << control;
}

TEST(Form1095BRules, EinTyping)
{
    struct Case {
        QString text;
        int selStart, selLength;
        char key;
        std::optional<QString> shown;
        int caret;
    };
    const Case cases[] = {
        {"", 0, 0, '1', "1", 1},
        {"1", 1, 0, '2', "12-", 3},              // the hyphen follows the second digit
        {"12-", 3, 0, '-', "12-", 3},            // the hyphen key adds nothing of its own
        {"12-3456789", 10, 0, '5', "12-3456789", 10}, // a full box keeps its nine digits
        {"12-3456789", 3, 0, '0', "12-0345678", 3},   // inserted after the hyphen: the last digit goes
        {"12-3456789", 0, 10, '7', "7", 1},      // a selection is replaced
        {"12-", 3, 0, 'a', std::nullopt, 0},     // letters change nothing
        {"12-", 3, 0, ' ', std::nullopt, 0},
        {"12-", 3, 0, 13, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        const auto typed = TypeEinKey(c.text, c.selStart, c.selLength, c.key);
        ASSERT_EQ(typed.has_value(), c.shown.has_value()) << c.text.toStdString() << " + " << c.key;
        if (typed) {
            EXPECT_EQ(typed->text, *c.shown) << c.text.toStdString() << " + " << c.key;
            EXPECT_EQ(typed->caret, c.caret) << c.text.toStdString() << " + " << c.key;
        }
    }
}

TEST(Form1095BRules, DateOfBirthTypedKeyByKey)
{
    const char* const shown[] = {"0", "01/", "01/1", "01/15/", "01/15/2", "01/15/20", "01/15/201", "01/15/2015"};
    QString text;
    int i = 0;
    for (char key : QByteArray("01152015")) {
        const auto typed = TypeDateKey(text, int(text.size()), 0, key);
        ASSERT_TRUE(typed.has_value());
        text = typed->text;
        EXPECT_EQ(text, QString::fromLatin1(shown[i])) << "key " << i;
        EXPECT_EQ(typed->caret, int(text.size())) << "key " << i;
        ++i;
    }
    // A further digit is dropped; letters and signs change nothing; a slash leaves no trace.
    EXPECT_EQ(TypeDateKey(text, 10, 0, '9')->text, "01/15/2015");
    EXPECT_FALSE(TypeDateKey(text, 10, 0, 'a').has_value());
    EXPECT_FALSE(TypeDateKey(text, 10, 0, 22).has_value()); // Ctrl+V
    EXPECT_EQ(TypeDateKey("01/", 3, 0, '/')->text, "01/");
    // A dash is typed as the date's slash, as the date reader takes "1-2-1980": it ends a month
    // or a day of one digit.
    text.clear();
    for (char key : QByteArray("1-2-1980"))
        text = TypeDateKey(text, int(text.size()), 0, key)->text;
    EXPECT_EQ(text, "01/02/1980");
}

TEST(Form1095BRules, OriginCodes)
{
    ASSERT_EQ(PolicyOriginCode().size(), 7);
    EXPECT_TRUE(PolicyOriginCode().first().isEmpty());
    EXPECT_EQ(OriginLetter("B. Employer-sponsored coverage"), "B");
    EXPECT_EQ(OriginLetter(""), "");
    EXPECT_EQ(OriginText("C"), "C. Government-sponsored program");
    EXPECT_EQ(OriginText("F"), "F. Other designated minimum essential coverage");
    // Lower case, other letters and full texts stay as loaded.
    EXPECT_EQ(OriginText("c"), "c");
    EXPECT_EQ(OriginText("G"), "G");
    EXPECT_EQ(OriginText("A. Small Business Health Options Program (SHOP)"), "A. Small Business Health Options Program (SHOP)");
}

TEST(Form1095BRules, HolderTextsAndNumbers)
{
    EXPECT_EQ(CoveredName("Ann", "", "Lee", ""), "Ann Lee");
    EXPECT_EQ(CoveredName("Ann", " B ", "Lee", "JR"), "Ann B Lee JR");
    EXPECT_EQ(HolderSsn(""), "APPLIED FOR");
    EXPECT_EQ(HolderSsn("   "), "APPLIED FOR");
    EXPECT_EQ(HolderSsn("123-45-6789"), "123-45-6789");
    EXPECT_EQ(PositiveNumber("12"), 12);
    EXPECT_EQ(PositiveNumber(" 0 "), 0);
    EXPECT_EQ(PositiveNumber("-3"), 0);
    EXPECT_EQ(PositiveNumber("12; DROP"), 0);
    EXPECT_EQ(PositiveNumber(""), 0);
}

TEST(Form1095BRules, SaveChecksOfACoveredLine)
{
    // Boxes: name, SSN, date of birth, all 12 months, then the months by number.
    const auto line = [](const QString& name, const QString& ssn, const QString& dob, const QString& all12,
                         std::initializer_list<int> months = {}, const QString& mark = QStringLiteral("X")) {
        QStringList boxes{name, ssn, dob, all12};
        for (int m = 1; m <= 12; ++m)
            boxes << (std::find(months.begin(), months.end(), m) != months.end() ? mark : QString());
        return boxes;
    };
    struct Case {
        int number;
        QStringList boxes;
        LineProblem expected;
    };
    const QString ssn = QStringLiteral("111-22-3333");
    const QString dob = QStringLiteral("01/02/1990");
    const Case cases[] = {
        {23, line("", "", "", ""), LineProblem::NameRequired},          // the first line always needs a name
        {24, line("", "", "", ""), LineProblem::None},                  // an untouched line passes
        {40, line("", "", "", ""), LineProblem::None},
        {24, line("", ssn, "", ""), LineProblem::NameRequired},
        {24, line("", "", dob, ""), LineProblem::NameRequired},
        {24, line("", "", "", "X"), LineProblem::NameRequired},
        {24, line("", "", "", "", {5}), LineProblem::NameRequired},
        {24, line("", "", "", "  "), LineProblem::None},                // a blank all-year box is no entry
        {24, line("", " ", "", ""), LineProblem::NameRequired},         // an SSN of a blank is one
        {23, line("   ", "", "", ""), LineProblem::None},               // a name of blanks ends the line's checks
        {23, line("   ", ssn, dob, ""), LineProblem::None},
        {31, line(" ", ssn, dob, ""), LineProblem::None},
        {23, line("Ann", ssn, dob, "X"), LineProblem::SsnOrDobRequired}, // one of the two, not both
        {23, line("Ann", "", "", "X"), LineProblem::SsnOrDobRequired},
        {23, line("Ann", ssn, "", ""), LineProblem::NoMonth},
        {23, line("Ann", ssn, "", " "), LineProblem::NoMonth},
        {23, line("Ann", "", dob, "X"), LineProblem::None},
        {23, line("Ann", ssn, "", "", {12}), LineProblem::None},
        {23, line("Ann", ssn, "", "X", {1, 2}), LineProblem::None},     // both kinds of mark together pass
        {23, line("Ann", ssn, "", "", {3}, QStringLiteral("x")), LineProblem::None},   // any mark counts
        {23, line("Ann", ssn, "", "x"), LineProblem::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckCoveredLine(c.number, c.boxes), c.expected) << c.number << ": " << c.boxes.join('|').toStdString();
}
