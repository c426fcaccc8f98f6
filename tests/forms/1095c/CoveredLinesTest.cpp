// The covered-individual lines 17 to 34 of the 1095-C screen: typing, the marks set by a click,
// the checks when the SSN or the date of birth is left, the tab order across the pages, and the
// self-insured box that switches the lines on and wipes them.
#include "Form1095CFixture.h"
#include "app/CoveredRowCases.h"

using namespace f1095c_test;
using testing_support::Click;
using testing_support::Leave;
using testing_support::Tab;
using testing_support::TextMatch;
using testing_support::Type;

namespace {

const QString kValidSsnMessage = "Please enter a valid SSN.";
const QString kDateMessage = "Please enter a valid Date of birth - XX/XX/XXXX.";
const QString kSsnOrDate = "Please enter the Date of birth if the SSN is blank.";

class CoveredLines : public Form1095CTest {
protected:
    void SetUp() override
    {
        Form1095CTest::SetUp();
        AddCompany(1, "ACME");
        f = OpenScreen();
        frmDataListForm()->txtCompID->SetText("1");
        f->tab1095C->SetTab(1);
        Click(f->txtSelfInsured);
        ASSERT_EQ(f->txtSelfInsured->Text(), "X");
        ASSERT_TRUE(f->Picture2->Enabled());
        ASSERT_TRUE(f->Picture3->Enabled());
        f->txt_SSN->SetText("111-22-3312");
        f->bChange = 0;
    }
    // The line with its page in front.
    app::CoveredRow& Row(int line)
    {
        f->tab1095C->SetTab(line <= 22 ? 1 : 2);
        return f->Line(line);
    }
    frm1095C* f = nullptr;
};

// The shared table of keys, on a line of each kind: 17 (keys need no name), 26, 27 and 34.
TEST_F(CoveredLines, TypingTableOnEveryKindOfLine)
{
    // No company: the leave checks stay out of the way while the cursor moves between cases.
    frmDataListForm()->txtCompID->SetText("");
    for (int line : {17, 26, 27, 34})
        covered_row_cases::RunKeyCases([this, line]() -> app::CoveredRow& { return Row(line); }, f->bChange);
    for (int line : {17, 27})
        covered_row_cases::RunClipboardKeys([this, line]() -> app::CoveredRow& { return Row(line); }, f->bChange);
}

// The marks by keys, as the click sets them, on a line of the first page and of the continuation.
TEST_F(CoveredLines, MarksTakeSpaceAndATypedXAsTheirClick)
{
    for (int line : {17, 27})
        covered_row_cases::RunMarkKeyCases([this, line]() -> app::CoveredRow& { return Row(line); }, f->bChange);
}

// The self-insured box by keys alone: Space or a typed X opens lines 17 to 34 as the click does,
// Tab then goes into line 17, whose boxes take a name, an SSN and a mark; Space takes the mark off
// and wipes the lines. No blank or other key is ever stored in the box.
TEST_F(CoveredLines, TheSelfInsuredBoxTakesSpaceAndATypedXAndOpensTheLines)
{
    for (const QString& key : {QStringLiteral(" "), QStringLiteral("x"), QStringLiteral("X")}) {
        SCOPED_TRACE("key \"" + key.toStdString() + "\"");
        f->tab1095C->SetTab(1);
        Click(f->txtSelfInsured);   // off, from the fixture's or the last round's mark
        ASSERT_EQ(f->txtSelfInsured->Text(), "");
        ASSERT_FALSE(f->Picture2->Enabled());
        for (const QString& other : {QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("\b"), QStringLiteral("-")}) {
            Type(f->txtSelfInsured, other);
            EXPECT_EQ(f->txtSelfInsured->Text(), "") << "no other key goes in: " << other.toStdString();
        }
        Type(f->txtSelfInsured, key);
        EXPECT_EQ(f->txtSelfInsured->Text(), "X");
        EXPECT_TRUE(f->Picture2->Enabled());
        EXPECT_TRUE(f->Picture3->Enabled());
        Tab(f->txtSelfInsured);
        app::CoveredRow& row = f->Line(17);
        ASSERT_TRUE(row[0]->HasFocus()) << "Tab goes into line 17";
        Type(row[0], "Kid O'Brien");
        Tab(row[0]);
        Type(row[1], "987654321");
        Tab(row[1]);
        Tab(row[2]);
        Type(row[3], " ");
        EXPECT_EQ(row[0]->Text(), "Kid O'Brien");
        EXPECT_EQ(row[1]->Text(), "987-65-4321");
        EXPECT_EQ(row[3]->Text(), "X");
        Type(f->txtSelfInsured, "x");
        EXPECT_EQ(f->txtSelfInsured->Text(), "X") << "a typed X never takes the mark off";
        EXPECT_EQ(row[0]->Text(), "Kid O'Brien");
    }
    Type(f->txtSelfInsured, " ");
    EXPECT_EQ(f->txtSelfInsured->Text(), "") << "Space takes the mark off";
    EXPECT_EQ(f->Line(17)[0]->Text(), "") << "and wipes the lines, as the click does";
    EXPECT_FALSE(f->Picture2->Enabled());
    Type(f->txtSelfInsured, "X");
    testing_support::PressKey(f->txtSelfInsured, ui::vbKeyDelete);
    EXPECT_EQ(f->txtSelfInsured->Text(), "") << "Delete takes it off too";
    EXPECT_FALSE(f->Picture2->Enabled());
}

// The corrected mark by keys: Space or X put it on as its click does, and nothing else goes in.
TEST_F(CoveredLines, TheCorrectedMarkTakesSpaceAndX)
{
    f->tab1095C->SetTab(0);
    Type(f->txtCorrected, "-1a\b");
    EXPECT_EQ(f->txtCorrected->Text(), "");
    Type(f->txtCorrected, " ");
    EXPECT_EQ(f->txtCorrected->Text(), "X");
    f->txtCorrected->SetText("");
    Type(f->txtCorrected, "x");
    EXPECT_EQ(f->txtCorrected->Text(), "X");
}

// The shared table of leave checks (the SSN, the date of birth, the SSN-or-date rule), on the
// same lines.
TEST_F(CoveredLines, LeaveCheckTableOnEveryKindOfLine)
{
    for (int line : {17, 26, 27, 34})
        covered_row_cases::RunLeaveCases([this, line]() -> app::CoveredRow& { return Row(line); }, dialogs);
}

TEST_F(CoveredLines, TypingWithTheEmployeeSsnEmptyLeavesTheFlag)
{
    f->txt_SSN->SetText("");
    f->bChange = 0;
    app::CoveredRow& row = Row(17);
    Type(row[0], "ANN");
    Type(row[4], "x");
    EXPECT_EQ(row[4]->Text(), "X");
    EXPECT_EQ(f->bChange, 0);
    f->txt_SSN->SetText(" ");
    f->bChange = 0;
    Type(row[0], "B");
    EXPECT_EQ(f->bChange, -1) << "a blank employee SSN counts as filled";
}

TEST_F(CoveredLines, CaretAfterTypingAndEnteringSelectsTheText)
{
    app::CoveredRow& row = Row(27);
    row[0]->SetText("ANN");
    Type(row[1], "123");
    EXPECT_EQ(row[1]->SelStart(), 4);
    row[1]->SetText("123-45-678");
    row[1]->SetSelStart(2);
    row[1]->SetSelLength(0);
    Type(row[1], "9");
    EXPECT_EQ(row[1]->Text(), "129-34-5678");
    EXPECT_EQ(row[1]->SelStart(), 3);

    row[15]->SetText("X");
    testing_support::Focus(row[14]);
    Tab(row[14]);
    EXPECT_TRUE(row[15]->HasFocus());
    EXPECT_EQ(row[15]->SelStart(), 0);
    EXPECT_EQ(row[15]->SelLength(), 1);
}

TEST_F(CoveredLines, NamesOfEveryLineStopAt28)
{
    for (int line = 17; line <= 34; ++line) {
        SCOPED_TRACE(line);
        EXPECT_EQ(f->Line(line)[0]->MaxLength(), 28);
        EXPECT_EQ(f->Line(line)[1]->MaxLength(), 11);
        EXPECT_EQ(f->Line(line)[2]->MaxLength(), 10);
        EXPECT_EQ(f->Line(line)[9]->MaxLength(), 1);
    }
    app::CoveredRow& row = Row(31);
    Type(row[0], QString(30, 'A'));
    EXPECT_EQ(row[0]->Text(), QString(28, 'A'));
}

TEST_F(CoveredLines, ClicksSetAndClearTheMarks)
{
    struct Case {
        const char* before;  // 13 marks: box 3 then January to December; '.' empty, 'X' marked, 'T' foreign
        int box;
        const char* after;
    };
    const Case cases[] = {
        {".............", 3, "X............"},
        {".............", 6, "...X........."},
        {"X............", 3, "............."},
        {"X............", 9, "......X......"},
        {"..X...X......", 3, "X............"},
        {"..X...X......", 5, "......X......"},
        {"..X...X......", 4, ".XX...X......"},
        {"X.X..........", 3, "..X.........."},   // as loaded: box 3 alone
        {"X.X..........", 5, "X............"},   // a marked month alone
        {"T............", 4, ".X..........."},   // a foreign all-12 text gives way to a month
        {"..T..........", 5, "..T.........."},   // a foreign text keeps itself
        {"..T..........", 3, "X............"},   // and is blanked with the months
    };
    auto set = [](app::CoveredRow& row, const char* marks) {
        for (int k = 0; k < 13; ++k)
            row[3 + k]->SetText(marks[k] == '.' ? QString() : QString(QChar(marks[k])));
    };
    auto get = [](app::CoveredRow& row) {
        QString s;
        for (int k = 0; k < 13; ++k)
            s += row[3 + k]->Text().isEmpty() ? QString(".") : row[3 + k]->Text();
        return s;
    };
    for (int line : {17, 27}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QString("line %1: %2 click %3").arg(line).arg(c.before).arg(c.box).toStdString());
            app::CoveredRow& row = Row(line);
            row[0]->SetText(" "); // a name of a blank is a name
            set(row, c.before);
            f->bChange = 0;
            Click(row[c.box]);
            EXPECT_EQ(get(row), QString(c.after));
            EXPECT_EQ(f->bChange, QString(c.after) != QString(c.before) ? -1 : 0);
        }
    }
    EXPECT_EQ(get(f->Line(18)), ".............") << "a click stays on its line";
}

TEST_F(CoveredLines, ClicksNeedACompanyAndAName)
{
    app::CoveredRow& row = Row(20);
    Click(row[3]);
    EXPECT_EQ(row[3]->Text(), "") << "no name";
    row[0]->SetText("ANN");
    frmDataListForm()->txtCompID->SetText("");
    Click(row[3]);
    EXPECT_EQ(row[3]->Text(), "") << "no company";
    frmDataListForm()->txtCompID->SetText("1");
    row[1]->SetText("123-45-6780");
    Click(row[1]);
    Click(row[0]);
    EXPECT_EQ(row[1]->Text(), "123-45-6780");
    EXPECT_EQ(row[0]->Text(), "ANN");
}

TEST_F(CoveredLines, LeavingAShortSsnBesideADateOfBirth)
{
    app::CoveredRow& row = Row(27);
    row[0]->SetText("ANN");
    row[2]->SetText("01/02/1980");
    Type(row[1], "12345");
    dialogs.ExpectMsgBox(kValidSsnMessage, ui::vbOK, TextMatch("Invalid SSN", false));
    dialogs.ExpectMsgBox(kSsnOrDate, ui::vbOK, TextMatch("1095-C", false));
    Leave(row[1], row[0]);
    dialogs.VerifyAndClear();
    EXPECT_EQ(row[1]->Text(), "123-45-");
    EXPECT_EQ(row[2]->Text(), "") << "emptied, as intended";
    EXPECT_TRUE(row[1]->HasFocus());
}

TEST_F(CoveredLines, ARefusedDateStaysAndIsRefusedAgainOnTheNextLeave)
{
    app::CoveredRow& row = Row(25);
    row[0]->SetText("ANN");
    row[2]->SetText("13/45/1980");
    dialogs.ExpectMsgBox(testing_support::Containing(kDateMessage + "\n\n"));
    Leave(row[2], row[0]);
    dialogs.VerifyAndClear();
    EXPECT_TRUE(row[2]->HasFocus());
    dialogs.ExpectMsgBox(testing_support::Containing(kDateMessage + "\n\n"));
    Leave(row[2], row[0]);
    dialogs.VerifyAndClear();
    EXPECT_EQ(row[2]->Text(), "13/45/1980");
    // A date of birth with dots is no date the table reads: refused and kept as written.
    row[2]->SetText("01.02.1980");
    dialogs.ExpectMsgBox(testing_support::Containing("month first (mm/dd/yyyy)"));
    Leave(row[2], row[0]);
    dialogs.VerifyAndClear();
    EXPECT_EQ(row[2]->Text(), "01.02.1980");
}

TEST_F(CoveredLines, LeaveChecksNeedACompanyAndAName)
{
    app::CoveredRow& row = Row(19);
    const size_t shown = dialogs.Shown().size();
    row[1]->SetText("12345");
    row[2]->SetText("13/45/1980");
    Leave(row[1], row[2]);
    Leave(row[2], row[3]);
    EXPECT_EQ(row[1]->Text(), "12345") << "no name";
    row[0]->SetText("ANN");
    frmDataListForm()->txtCompID->SetText("");
    Leave(row[1], row[2]);
    Leave(row[2], row[3]);
    EXPECT_EQ(row[1]->Text(), "12345") << "no company";
    EXPECT_EQ(row[2]->Text(), "13/45/1980");
    EXPECT_EQ(dialogs.Shown().size(), shown);
}

TEST_F(CoveredLines, TabFromLine22EntersLine23OnTheContinuationPage)
{
    app::CoveredRow& row22 = Row(22);
    testing_support::Focus(row22[15]);
    Tab(row22[15]);
    EXPECT_EQ(f->tab1095C->Tab(), 2);
    EXPECT_TRUE(f->Line(23)[0]->HasFocus());
    Tab(f->Line(23)[0], false);
    EXPECT_EQ(f->tab1095C->Tab(), 1);
    EXPECT_TRUE(row22[15]->HasFocus());

    app::CoveredRow& row26 = Row(26);
    testing_support::Focus(row26[15]);
    Tab(row26[15]);
    EXPECT_TRUE(f->Line(27)[0]->HasFocus());
}

TEST_F(CoveredLines, SelfInsuredClickWipesTheLinesAndSwitchesThemOff)
{
    for (int line : {17, 22, 23, 34}) {
        f->Line(line)[0]->SetText("ANN");
        f->Line(line)[1]->SetText("987-65-4321");
        f->Line(line)[2]->SetText("01/02/1980");
        f->Line(line)[15]->SetText("X");
    }
    f->bChange = 0;
    f->tab1095C->SetTab(1);
    Click(f->txtSelfInsured);
    EXPECT_EQ(f->txtSelfInsured->Text(), "");
    for (int line = 17; line <= 34; ++line)
        for (ui::TextBox* b : f->Line(line))
            EXPECT_EQ(b->Text(), "") << b->Name().toStdString() << "(" << b->Index() << ")";
    EXPECT_FALSE(f->Picture2->Enabled());
    EXPECT_FALSE(f->Picture3->Enabled());
    EXPECT_FALSE(f->Line(17)[0]->CanFocusNow());
    EXPECT_EQ(f->bChange, -1);

    Click(f->txtSelfInsured);
    EXPECT_EQ(f->txtSelfInsured->Text(), "X");
    EXPECT_TRUE(f->Picture2->Enabled());
    EXPECT_TRUE(f->Picture3->Enabled());
    EXPECT_EQ(f->Line(17)[0]->Text(), "");

    f->txtSelfInsured->SetText("Y");
    Click(f->txtSelfInsured);
    EXPECT_EQ(f->txtSelfInsured->Text(), "Y") << "another text is left alone";
    EXPECT_TRUE(f->Picture2->Enabled());
}

TEST_F(CoveredLines, ColumnsBehindTheBoxes)
{
    EXPECT_EQ(f->Line(17).Column(0), "PART3_17A");
    EXPECT_EQ(f->Line(26).Column(3), "PART3_26D");
    EXPECT_EQ(f->Line(34).Column(9), "PART3_34_JUNE");
    EXPECT_EQ(f->Line(34).Column(15), "PART3_34_DEC");
    EXPECT_EQ(f->Line(22).Options().table, "1095C");
    EXPECT_EQ(f->Line(23).Options().table, "1095C2");
    EXPECT_EQ(f->ContinuationColumns().back().column, "PART3_34_DEC");
}

} // namespace
