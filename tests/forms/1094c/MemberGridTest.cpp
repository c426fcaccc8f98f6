// The Part IV page of the 1094-C screen (names and EINs of the other members of the aggregated
// group), the EIN typing shared with the other EIN boxes, and saving and reloading Parts III and IV.
#include "TransmittalFixture.h"
#include "data/TinRoutines.h"
#include "support/Screenshots.h"

using namespace transmittal_test;
using testing_support::Click;
using testing_support::Focus;
using testing_support::Leave;
using testing_support::Type;

namespace {

const QString kSaved = "Tax form has been saved.";
const QString kInvalidEin = "Please enter a valid EIN.";
constexpr int Yes = frm1094C::ColYes, No = frm1094C::ColNo, B = frm1094C::ColB, C = frm1094C::ColC, D = frm1094C::ColD,
              E = frm1094C::ColE;

TEST(EinTyping, SplicesTheCharacterAndKeepsTheCaretBeforeTheSameRest)
{
    struct Case {
        const char* what;
        QString text;
        int start, length;
        char typed;
        QString shown;
        int caret;
    };
    const Case cases[] = {
        {"first digit", "", 0, 0, '1', "1", 1},
        {"the dash follows the second digit", "1", 1, 0, '2', "12-", 3},
        {"third digit", "12-", 3, 0, '3', "12-3", 4},
        {"full box, caret at the end", "12-3456789", 10, 0, '0', "12-3456789", 10},
        {"full box, after the dash", "12-3456789", 3, 0, '0', "12-0345678", 3},
        {"full box, at the start", "12-3456789", 0, 0, '5', "51-2345678", 0},
        {"all selected", "12-3456789", 0, 10, '5', "5", 1},
        {"all selected, a dash", "12-3456789", 0, 10, '-', "", 0},
        {"part selected", "12-3456789", 3, 2, '7', "12-756789", 4},
        {"part selected, a dash", "12-3456789", 3, 2, '-', "12-56789", 3},
        {"a dash with nothing selected", "12-345", 2, 0, '-', "12-345", 2},
        {"after a Backspace took the dash", "12345", 5, 0, '6', "12-3456", 7},
        // Formatting drops more of the rest than it keeps: the caret stops at the start, never before it.
        {"a lone dash after the caret", "1--", 0, 0, '-', "1", 0},
        {"a caret beyond the text", "12-3", 99, 5, '4', "12-34", 5},
        {"a negative caret", "12-3", -4, -1, '9', "91-23", 1},
    };
    for (const Case& c : cases) {
        const TypedText r = TypeIntoEin(c.text, c.start, c.length, QChar(c.typed));
        EXPECT_EQ(r.text, c.shown) << c.what;
        EXPECT_EQ(r.caret, c.caret) << c.what;
    }
}

class MemberGridTest : public TransmittalTest {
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
        dialogs.ExpectMsgBox(testing_support::Containing("\"Authoritative Transmittal.\""), ui::vbOK);
        Click(s->txt19);
        ASSERT_TRUE(s->Picture4->Enabled());
    }

    // What a save needs besides Parts III and IV.
    void FillPartsIAndII()
    {
        s->tab1094C->SetTab(1);
        Type(s->txt20, "1");
        Type(s->txtTitle, "CFO");
    }
    void ExpectInvalidEin() { dialogs.ExpectMsgBox(kInvalidEin, ui::vbOK, QString("Invalid EIN")); }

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

TEST_F(MemberGridTest, EinBoxesFormAndCheckTheEin)
{
    s->tab1094C->SetTab(3);
    ui::TextBox* ein = s->Part4Ein(40);
    Type(ein, "1");
    EXPECT_EQ(ein->Text(), "1");
    Type(ein, "2");
    EXPECT_EQ(ein->Text() + QString::number(ein->SelStart()), "12-3");
    Type(ein, "ab \r3456789");
    EXPECT_EQ(ein->Text(), "12-3456789") << "letters, blanks and Enter change nothing";
    Type(ein, "0");
    EXPECT_EQ(ein->Text(), "12-3456789");

    // A listed prefix and ten characters pass; the check writes the EIN form of pasted digits.
    Leave(ein, s->Part4Name(41));
    ui::TextBox* pasted = s->Part4Ein(41);
    // Text that came in through the box's own menu passed no key rule.
    pasted->SetText("123456789");
    Leave(pasted, s->Part4Name(42));
    EXPECT_EQ(pasted->Text(), "12-3456789");
    EXPECT_EQ(dialogs.MessageTexts().count(kInvalidEin), 0);

    // Failing EINs: reported once, the formatted text kept and selected, the cursor back.
    struct Case {
        const char* what;
        QString text, shown;
    };
    const Case cases[] = {
        {"eight digits", "12-345678", "12-345678"},
        {"an unlisted prefix", "07-1234567", "07-1234567"},
        {"a dash left by Backspace", "12345", "12-345"},
        {"only a dash", "-", ""},
    };
    ui::TextBox* box = s->Part4Ein(50);
    for (const Case& c : cases) {
        box->SetText(c.text);
        Focus(box);
        ExpectInvalidEin();
        Leave(box, s->Part4Name(51));
        EXPECT_EQ(box->Text(), c.shown) << c.what;
        EXPECT_TRUE(box->HasFocus()) << c.what;
        EXPECT_EQ(box->SelLength(), int(c.shown.size())) << c.what;
        dialogs.VerifyAndClear();
    }
    // Left again, now blank, it passes without a message.
    Leave(box, s->Part4Name(51));
    EXPECT_TRUE(s->Part4Name(51)->HasFocus());
    EXPECT_EQ(dialogs.MessageTexts().count(kInvalidEin), 4) << "one message per failing leave";
}

TEST_F(MemberGridTest, TwoFailingEinBoxesSideBySideReportOnlyTheOneLeft)
{
    s->tab1094C->SetTab(3);
    s->Part4Ein(36)->SetText("07-1234567");
    s->Part4Ein(51)->SetText("99");
    Focus(s->Part4Ein(36));
    ExpectInvalidEin();
    Leave(s->Part4Ein(36), s->Part4Ein(51));
    EXPECT_EQ(dialogs.MessageTexts().count(kInvalidEin), 1) << "no exchange of messages between the boxes";
    EXPECT_TRUE(s->Part4Ein(36)->HasFocus());
    EXPECT_EQ(s->Part4Ein(51)->Text(), "99") << "the box passed through was not checked";
}

TEST_F(MemberGridTest, NamesTakeThirtyFiveCharactersAndSelectOnEntry)
{
    s->tab1094C->SetTab(3);
    const QString name = "O'NEIL & SONS HOLDING COMPANY, INC."; // 35
    ASSERT_EQ(name.size(), 35);
    Type(s->Part4Name(37), name + "X");
    EXPECT_EQ(s->Part4Name(37)->Text(), name);
    for (int line : {36, 50, 51, 65}) {
        s->Part4Name(line)->SetText("MEMBER");
        Focus(s->Part4Name(line));
        EXPECT_EQ(s->Part4Name(line)->SelLength(), 6) << line;
    }
}

TEST_F(MemberGridTest, EveryBoxCountsAsAnEditOnceTheMemberHasAnEin)
{
    // A stored authoritative transmittal with line 21 Yes opens with Part IV usable and no edits.
    Db().Execute("UPDATE [1094C] SET BOX19 = 'X', BOX21_YES = 'X' WHERE COMPFEDID = 1");
    for (bool withEin : {true, false})
        for (ui::TextBox* box : {s->Part4Ein(36), s->Part4Name(36), s->Part4Ein(65), s->Part4Name(65)}) {
            ASSERT_TRUE(Open1094C());
            ASSERT_TRUE(s->Picture4->Enabled());
            ASSERT_EQ(s->Changed(), 0);
            if (!withEin)
                s->txt_ALE_EIN->SetText("");
            s->tab1094C->SetTab(3);
            Type(box, "1");
            EXPECT_EQ(s->Changed(), withEin ? -1 : 0) << box->Name().toStdString() << " " << withEin;
        }
}

TEST_F(MemberGridTest, AnInvalidEinStillInItsBoxIsCaughtAtTheSave)
{
    FillPartsIAndII();
    ClickPart2(s->txt21Yes);
    s->tab1094C->SetTab(2);
    Click(s->Part3Box(23, Yes));
    Click(s->Part3Box(23, D));
    Type(s->Part3Box(23, B), "5");
    Type(s->Part3Box(23, C), "6");
    // Loaded or left in the box while the user turned to the Save button: no leave check ran.
    s->Part4Ein(44)->SetText("07-1234567");
    s->Part4Name(44)->SetText("OTHER");
    ExpectInvalidEin();
    Click(s->cmdSave);
    EXPECT_EQ(s->tab1094C->Tab(), 3);
    EXPECT_TRUE(s->Part4Ein(44)->HasFocus());
    EXPECT_FALSE(dialogs.MessageTexts().contains(kSaved));
    EXPECT_EQ(Stored(1, "", "TITLE").toString(), "") << "nothing stored";

    // So is a relief code other than A or B.
    s->Part4Ein(44)->SetText("12-3456789");
    ClickPart2(s->txt22C);
    s->Part3Box(23, E)->SetText("c");
    dialogs.ExpectMsgBox(" According to IRS instructions enter code A or B only.", ui::vbOK, QString("1094-C"));
    Click(s->cmdSave);
    EXPECT_EQ(s->tab1094C->Tab(), 2);
    EXPECT_FALSE(dialogs.MessageTexts().contains(kSaved));
}

TEST_F(MemberGridTest, ApostrophesInPartIIISaveIntact)
{
    FillPartsIAndII();
    ClickPart2(s->txt21No);
    s->tab1094C->SetTab(2);
    // No key but X and Space goes into a mark of column (a): an apostrophe there is one a stored
    // row brought.
    s->Part3Box(23, Yes)->SetText("'");
    s->Part3Box(24, No)->SetText("'");
    Type(s->Part3Box(23, B), "5");
    Type(s->Part3Box(23, C), "6");
    dialogs.ExpectMsgBox(kSaved, ui::vbOK, QString("1094-C"));
    Click(s->cmdSave);
    EXPECT_EQ(Stored(1, "", "BOX23_YES").toString(), "'");
    EXPECT_EQ(Stored(1, "", "BOX24_NO").toString(), "'");
    EXPECT_EQ(Stored(1, "", "TITLE").toString(), "CFO");
}

TEST_F(MemberGridTest, PartsIIIAndIVComeBackAsSaved)
{
    FillPartsIAndII();
    ClickPart2(s->txt21Yes);
    ClickPart2(s->txt22C);
    s->tab1094C->SetTab(2);
    // Column (a) by month, the counts by month, (d) and (e) for all twelve months.
    for (int line = 24; line <= 35; ++line) {
        Click(s->Part3Box(line, line % 2 ? Yes : No));
        Type(s->Part3Box(line, B), QString::number(line * 10));
        Type(s->Part3Box(line, C), "0" + QString::number(line * 11));
    }
    Click(s->Part3Box(23, D));
    Type(s->Part3Box(23, E), "a");
    Focus(s->Part3Box(23, Yes));
    s->tab1094C->SetTab(3);
    Type(s->Part4Name(36), "O'NEIL HOLDINGS");
    Type(s->Part4Ein(36), "123456789");
    Type(s->Part4Name(65), "LAST MEMBER LLC");
    Type(s->Part4Ein(65), "201234567");
    Focus(s->Part4Name(36));
    testing_support::SaveScreenshot(s, "frm1094C_part4_members");
    s->tab1094C->SetTab(2);
    testing_support::SaveScreenshot(s, "frm1094C_part3_grid");

    // The texts of every box of both parts.
    auto texts = [this] {
        QStringList all;
        for (int line = 23; line <= 35; ++line)
            for (int col = 0; col < frm1094C::kPart3Columns; ++col)
                all << s->Part3Box(line, col)->Text();
        for (int line = 36; line <= 65; ++line)
            all << s->Part4Name(line)->Text() << s->Part4Ein(line)->Text();
        return all;
    };
    const QStringList typed = texts();
    EXPECT_EQ(s->Part3Box(24, C)->Text(), "264") << "the leading zero went when the box was left";
    EXPECT_EQ(s->Part3Box(23, E)->Text(), "A");

    dialogs.ExpectMsgBox(kSaved, ui::vbOK, QString("1094-C"));
    Click(s->cmdSave);
    EXPECT_EQ(Stored(1, "", "BOX36_NAME").toString(), "O\"NEIL HOLDINGS");
    EXPECT_EQ(Stored(1, "", "BOX65_EIN").toString(), "20-1234567");
    EXPECT_EQ(Stored(1, "", "BOX35_C").toString(), "385");

    for (int line = 23; line <= 35; ++line)
        for (int col = 0; col < frm1094C::kPart3Columns; ++col)
            s->Part3Box(line, col)->SetText("");
    ASSERT_TRUE(Open1094C());
    EXPECT_EQ(texts(), typed);
    EXPECT_EQ(s->Part4Name(36)->Text(), "O'NEIL HOLDINGS");
    EXPECT_EQ(s->Changed(), 0);
}

} // namespace
