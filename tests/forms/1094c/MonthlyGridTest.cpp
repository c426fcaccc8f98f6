// The Part III monthly grid of the 1094-C screen: for each column kind what typing keeps and
// refuses, how line 23 ("all 12 months") and the month lines close each other, the counts' leave
// rule, the relief codes, and a save and reload of the whole grid.
#include "TransmittalFixture.h"
#include "forms/1094c/MonthlyGrid.h"
#include "support/Screenshots.h"
#include <functional>

using namespace transmittal_test;
using testing_support::Click;
using testing_support::Leave;
using testing_support::PressKey;
using testing_support::Type;

namespace {

const QString kSaved = "Tax form has been saved.";
const QString kReliefNotice = " According to IRS instructions enter code A or B only.";
constexpr int Yes = frm1094C::ColYes, No = frm1094C::ColNo, B = frm1094C::ColB, C = frm1094C::ColC, D = frm1094C::ColD,
              E = frm1094C::ColE;

class MonthlyGridTest : public TransmittalTest {
protected:
    void SetUp() override
    {
        TransmittalTest::SetUp();
        AddCompany(1, "ACME");
        AddEmployee(1, 1, "111-22-0001", "ANN", "LEE");
        AddForm("1095C", 1, 1, true);
        ListWithKey("1");
        ASSERT_TRUE(Build1094C());
        s = OpenScreen();
        ChooseCompany(1);
        // Line 19 opens Parts II to IV.
        dialogs.ExpectMsgBox(testing_support::Containing("\"Authoritative Transmittal.\""), ui::vbOK);
        Click(s->txt19);
        ASSERT_TRUE(s->Picture2->Enabled());
        s->tab1094C->SetTab(2);
    }

    ui::TextBox* Box(int line, int column) const { return s->Part3Box(line, column); }
    // The texts of the column's thirteen boxes, line 23 first, joined by '|'.
    QString ColumnText(int column) const
    {
        QStringList texts;
        for (int line = 23; line <= 35; ++line)
            texts << Box(line, column)->Text();
        return texts.join('|');
    }

    // Deletes the box's whole text with the Delete key, which no key rule sees.
    static void DeleteAll(ui::TextBox* box)
    {
        testing_support::Focus(box);
        box->SetSelStart(0);
        box->SetSelLength(int(box->Text().size()));
        PressKey(box, ui::vbKeyDelete);
    }

    // Clicks a Part II box on its own tab and comes back to the tab shown before.
    void ClickPart2(ui::TextBox* box)
    {
        const int shown = s->tab1094C->Tab();
        s->tab1094C->SetTab(1);
        Click(box);
        s->tab1094C->SetTab(shown);
    }

    frm1094C* s = nullptr;
};

TEST_F(MonthlyGridTest, CoverageColumnKeepsLine23AndTheMonthsApart)
{
    // All twelve months: a click marks, the other box takes the mark over, a second click removes it.
    Click(Box(23, Yes));
    EXPECT_EQ(Box(23, Yes)->Text(), "X");
    Click(Box(23, No));
    EXPECT_EQ(Box(23, Yes)->Text() + "|" + Box(23, No)->Text(), "|X");
    // While line 23 is marked a month takes neither a click nor a key, Backspace included.
    Click(Box(28, Yes));
    EXPECT_EQ(Box(28, Yes)->Text(), "");
    EXPECT_TRUE(Box(28, Yes)->HasFocus());
    Box(27, Yes)->SetText("Q");
    for (const QString& key : {QString("X"), QString("\b")}) {
        Type(Box(24, No), key);
        Type(Box(27, Yes), key);
    }
    EXPECT_EQ(Box(24, No)->Text() + "|" + Box(27, Yes)->Text(), "|Q");
    Click(Box(23, No));
    EXPECT_EQ(Box(23, No)->Text(), "");

    // Month by month: a click marks the month and blanks its partner, and never removes a mark.
    Box(27, Yes)->SetText("");
    Click(Box(28, Yes));
    Click(Box(28, No));
    EXPECT_EQ(Box(28, Yes)->Text() + "|" + Box(28, No)->Text(), "|X");
    Click(Box(28, No));
    EXPECT_EQ(Box(28, No)->Text(), "X");
    PressKey(Box(28, No), ui::vbKeyDelete);
    EXPECT_EQ(Box(28, Yes)->Text() + "|" + Box(28, No)->Text(), "|") << "Delete takes off the mark no click removes";
    Type(Box(28, No), " ");
    EXPECT_EQ(Box(28, No)->Text(), "X");
    // A month mark refuses line 23. A typed X or Space is the click: it marks the month and
    // blanks its partner, and on line 23 it is refused as the click is; no other key goes in.
    Click(Box(23, Yes));
    EXPECT_EQ(Box(23, Yes)->Text(), "");
    Type(Box(28, Yes), "X");
    EXPECT_EQ(Box(28, Yes)->Text() + "|" + Box(28, No)->Text(), "X|");
    Type(Box(29, No), " ");
    EXPECT_EQ(Box(29, Yes)->Text() + "|" + Box(29, No)->Text(), "|X");
    Type(Box(23, Yes), "x Y");
    EXPECT_EQ(Box(23, Yes)->Text(), "") << "line 23 takes no key while a month is marked";
    Box(23, Yes)->SetText("x");   // as a file stored it
    Click(Box(31, No));
    EXPECT_EQ(Box(31, No)->Text(), "X") << "a lower-case x on line 23 is no mark";

    // A Y is no mark either: line 23 can be marked over it, and keeps it.
    for (int line = 24; line <= 35; ++line)
        for (int col : {Yes, No})
            Box(line, col)->SetText("");
    Box(23, Yes)->SetText("");
    Type(Box(30, Yes), "Y");
    EXPECT_EQ(Box(30, Yes)->Text(), "") << "no key but X and Space goes in";
    Box(30, Yes)->SetText("Y");
    Click(Box(23, Yes));
    EXPECT_EQ(Box(23, Yes)->Text() + "|" + Box(30, Yes)->Text(), "X|Y");
}

TEST_F(MonthlyGridTest, CountColumnsTakeDigitsOnlyOnOneSide)
{
    struct Case {
        const char* what;
        int line, column;
        QString typed, shown;
    };
    const Case cases[] = {
        {"digits", 24, B, "12", "12"},
        {"letters, signs, point, comma, blank", 25, C, "a-+.,  e", ""},
        {"digits among others", 26, B, "1 2.5", "125"},
        {"at most ten characters", 23, C, "12345678901", "1234567890"},
    };
    for (const Case& c : cases) {
        Box(c.line, c.column)->SetText("");
        Type(Box(c.line, c.column), c.typed);
        EXPECT_EQ(Box(c.line, c.column)->Text(), c.shown) << c.what;
        Box(c.line, c.column)->SetText("");
    }

    // Line 23 closes the months of its own column only; Backspace and digits are refused too.
    Box(23, B)->SetText("40");
    Box(24, B)->SetText("7");
    Type(Box(24, B), "\b5");
    EXPECT_EQ(Box(24, B)->Text(), "7");
    Type(Box(24, C), "8");
    EXPECT_EQ(Box(24, C)->Text(), "8");
    // A month (a zero is a value) closes line 23 of its column.
    Box(30, C)->SetText("0");
    Box(23, C)->SetText("");
    Type(Box(23, C), "9");
    EXPECT_EQ(Box(23, C)->Text(), "");
    // Emptying the month side with Delete opens line 23 again.
    Box(24, C)->SetText("");
    DeleteAll(Box(30, C));
    EXPECT_EQ(Box(30, C)->Text(), "");
    Type(Box(23, C), "9");
    EXPECT_EQ(Box(23, C)->Text(), "9");
}

TEST_F(MonthlyGridTest, CountsLoseTheirLeadingZerosWhenLeft)
{
    struct Case {
        int line, column;
        QString text, shown;
    };
    // The month boxes of column (c) follow the same rule as every other count box.
    const Case cases[] = {
        {24, B, "007", "7"}, {23, C, "0000", "0"}, {31, C, "0042", "42"}, {23, B, "1250", "1250"},
        {35, C, "9999999999", "9999999999"}, {26, B, "", ""}, {27, C, "1,2", "1,2"},
    };
    for (const Case& c : cases) {
        for (int line = 23; line <= 35; ++line)
            for (int col : {B, C})
                Box(line, col)->SetText("");
        Box(c.line, c.column)->SetText(c.text);
        testing_support::Focus(Box(c.line, c.column));
        Leave(Box(c.line, c.column), Box(23, Yes));
        EXPECT_EQ(Box(c.line, c.column)->Text(), c.shown) << c.line << " " << c.text.toStdString();
    }
    // Entering a count selects it: a digit replaces it.
    Box(25, B)->SetText("350");
    testing_support::Focus(Box(25, B));
    EXPECT_EQ(Box(25, B)->SelLength(), 3);
    Type(Box(25, B), "4");
    EXPECT_EQ(Box(25, B)->Text(), "4");
}

TEST_F(MonthlyGridTest, AggregatedGroupColumnFollowsLine21)
{
    // Line 21 No closes the column, line 23 included.
    ClickPart2(s->txt21No);
    Click(Box(23, D));
    Type(Box(24, D), "X");
    EXPECT_EQ(ColumnText(D), QString("|").repeated(12));

    // Neither line-21 box marked: a month mark does not close line 23, whose mark clears the months on leaving.
    s->txt21No->SetText("");
    Type(Box(27, D), "x");
    EXPECT_EQ(Box(27, D)->Text(), "X");
    Type(Box(27, D), "\bQx");
    EXPECT_EQ(Box(27, D)->Text(), "X") << "Backspace, other letters and X leave the mark";
    Type(Box(27, D), " ");
    EXPECT_EQ(Box(27, D)->Text(), "") << "Space takes it off, as a second click does";
    Type(Box(27, D), " ");
    EXPECT_EQ(Box(27, D)->Text(), "X");
    Click(Box(23, D));
    EXPECT_EQ(Box(23, D)->Text(), "X");
    Leave(Box(23, D), Box(23, E));
    EXPECT_EQ(ColumnText(D), "X" + QString("|").repeated(12));
    // While line 23 is marked no month takes a click or an X; after Delete they do, and leaving an
    // empty line 23 clears nothing.
    Click(Box(29, D));
    Type(Box(29, D), "X");
    EXPECT_EQ(Box(29, D)->Text(), "");
    DeleteAll(Box(23, D));
    Click(Box(29, D));
    EXPECT_EQ(Box(29, D)->Text(), "X");
    Leave(Box(29, D), Box(23, D));
    Leave(Box(23, D), Box(23, E));
    EXPECT_EQ(Box(29, D)->Text(), "X");

    // Line 21 Yes: a month mark closes line 23.
    ClickPart2(s->txt21Yes);
    Click(Box(23, D));
    Type(Box(23, D), "X");
    EXPECT_EQ(Box(23, D)->Text(), "");
    // The toggle: a second click removes the mark, a third puts it back; other text stays.
    Click(Box(29, D));
    EXPECT_EQ(Box(29, D)->Text(), "");
    Click(Box(29, D));
    EXPECT_EQ(Box(29, D)->Text(), "X");
    Box(30, D)->SetText("y");
    Click(Box(30, D));
    EXPECT_EQ(Box(30, D)->Text(), "y");
}

TEST_F(MonthlyGridTest, ReliefCodesAreAOrB)
{
    // Line 22 C empty: the column takes nothing.
    Type(Box(23, E), "a");
    Type(Box(26, E), "b");
    EXPECT_EQ(ColumnText(E), QString("|").repeated(12));

    ClickPart2(s->txt22C);
    ASSERT_EQ(s->txt22C->Text(), "X");
    struct Case {
        int line;
        QString typed, shown;
        bool notice;
    };
    const Case cases[] = {
        {26, "b", "B", false}, {27, "A", "A", false}, {28, "c", "", true}, {29, "1", "", true}, {30, "", "", false},
    };
    for (const Case& c : cases) {
        Type(Box(c.line, E), c.typed);
        if (c.notice)
            dialogs.ExpectMsgBox(kReliefNotice, ui::vbOK, QString("1094-C"));
        Leave(Box(c.line, E), Box(35, Yes));
        EXPECT_EQ(Box(c.line, E)->Text(), c.shown) << c.line;
        if (c.notice) {
            EXPECT_EQ(dialogs.Shown().back().icon, ui::vbInformation);
            EXPECT_TRUE(Box(c.line, E)->HasFocus()) << "the cursor comes back to the refused code";
        }
    }
    EXPECT_EQ(dialogs.MessageTexts().count(kReliefNotice), 2) << "one notice per refused code, none for a good or empty one";

    // A lower-case code put in without typing passes and stays as it is.
    Box(31, E)->SetText("a");
    Leave(Box(31, E), Box(35, Yes));
    EXPECT_EQ(dialogs.MessageTexts().count(kReliefNotice), 2);
    EXPECT_EQ(Box(31, E)->Text(), "a");
    // A month code closes line 23; with the months empty, line 23 B clears them on leaving.
    Type(Box(23, E), "a");
    EXPECT_EQ(Box(23, E)->Text(), "");
    for (int line = 24; line <= 35; ++line)
        Box(line, E)->SetText("");
    Type(Box(23, E), "b");
    Box(32, E)->SetText("A");
    Leave(Box(23, E), Box(35, Yes));
    EXPECT_EQ(ColumnText(E), "B" + QString("|").repeated(12));
    Type(Box(33, E), "a");
    EXPECT_EQ(Box(33, E)->Text(), "") << "line 23 with a code closes the months";
    // Taking line 22 C back empties the column.
    ClickPart2(s->txt22C);
    EXPECT_EQ(ColumnText(E), QString("|").repeated(12));
}

TEST_F(MonthlyGridTest, EditsCountOnlyOnceTheMemberHasAnEin)
{
    struct Case {
        const char* what;
        QString count23; // stored in BOX23_C
        bool withEin;
        std::function<void(frm1094C*)> act;
        short changed;
    };
    const Case cases[] = {
        {"a line-23 click", "", true, [](frm1094C* f) { Click(f->Part3Box(23, Yes)); }, -1},
        {"a refused month click", "", true, [](frm1094C* f) { Click(f->Part3Box(24, Yes)); }, 0},
        {"a count rewritten on leaving", "007", true, [](frm1094C* f) { Leave(f->Part3Box(23, C), f->Part3Box(23, No)); }, -1},
        {"a count left as it was", "7", true, [](frm1094C* f) { Leave(f->Part3Box(23, C), f->Part3Box(23, No)); }, 0},
        {"a line-23 click without an EIN", "", false, [](frm1094C* f) { Click(f->Part3Box(23, Yes)); }, 0},
        {"typing without an EIN", "", false, [](frm1094C* f) { Type(f->Part3Box(23, B), "5"); }, 0},
    };
    for (const Case& c : cases) {
        // A stored authoritative transmittal opens with Part III usable and no edits.
        Db().Execute("UPDATE [1094C] SET BOX19 = 'X', BOX23_NO = 'X', BOX23_C = ? WHERE COMPFEDID = 1", {c.count23});
        ASSERT_TRUE(Open1094C());
        ASSERT_TRUE(s->Picture2->Enabled());
        s->tab1094C->SetTab(2);
        if (!c.withEin)
            s->txt_ALE_EIN->SetText("");
        ASSERT_EQ(s->Changed(), 0) << c.what;
        c.act(s);
        EXPECT_EQ(s->Changed(), c.changed) << c.what;
    }
}

} // namespace
