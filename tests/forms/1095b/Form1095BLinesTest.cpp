// Part IV of the 1095-B screen, lines 23 to 40: the shared covered-individual row as the 1095-B
// sets it up (names keep apostrophes, hyphens, commas and full stops; keys need no name first;
// messages titled "1095-B"), run on the first and last line of each page, and a round trip of all
// eighteen lines through Save and a reload.
#include "Form1095BFixture.h"
#include "app/CoveredRowCases.h"

using namespace f1095b_test;
using testing_support::Click;
using testing_support::ClickInto;
using testing_support::Leave;
using testing_support::PasteByMenu;
using testing_support::Type;

namespace {

const QString kSsn1 = QStringLiteral("111-22-3333");
const int kLinesTried[] = {23, 28, 29, 40};

class Form1095BLines : public Form1095BTest {
protected:
    void SetUp() override
    {
        Form1095BTest::SetUp();
        AddEmployee(1, kSsn1, "Ann", "Lee");
        f = Open();
        PickEmployee(kSsn1);
        ASSERT_FALSE(frmDataListForm()->txtCompID->Text().isEmpty());
    }
    // The line with its page in front.
    app::CoveredRow& Row(int line)
    {
        f->tab1095B->SetTab(line <= 28 ? 1 : 2);
        return f->Line(line);
    }
    frm1095B* f = nullptr;
};

} // namespace

// The covered row's shared table of keys, as the 1095-B sets the row up: names keep their
// apostrophes, hyphens, commas and full stops, and keys need no name first.
TEST_F(Form1095BLines, TypingTable)
{
    // No company: the leave checks stay out of the way while the cursor moves between cases.
    frmDataListForm()->txtCompID->SetText("");
    for (int line : kLinesTried)
        covered_row_cases::RunKeyCases([this, line]() -> app::CoveredRow& { return Row(line); }, f->bChange);
    for (int line : {23, 29})
        covered_row_cases::RunClipboardKeys([this, line]() -> app::CoveredRow& { return Row(line); }, f->bChange);
    EXPECT_TRUE(dialogs.Shown().empty());
}

// The marks by keys, as the click sets them, on a line of each page. The cases' last Delete takes
// the named line's only mark off, and says so.
TEST_F(Form1095BLines, MarksTakeSpaceAndATypedXAsTheirClick)
{
    for (int line : {23, 40}) {
        dialogs.ExpectMsgBox(QStringLiteral("Please check at least one month of coverage in Part IV, Line %1.").arg(line), ui::vbOK,
                             "1095-B");
        const size_t before = dialogs.Shown().size();
        covered_row_cases::RunMarkKeyCases([this, line]() -> app::CoveredRow& { return Row(line); }, f->bChange);
        dialogs.VerifyAndClear();
        ASSERT_EQ(dialogs.Shown().size(), before + 1);
        EXPECT_EQ(dialogs.Shown().back().icon, ui::vbExclamation);
    }
}

// A named line never loses its last mark to Delete without a word: Space or X on a month takes the
// all-12-months mark off (as the click does), and Delete on that month, which would leave the line
// covering nobody, says so, in the words the save names such a line with. Delete on one of several
// marks, or on a line without a name, says nothing.
TEST_F(Form1095BLines, DeleteThatLeavesANamedLineWithoutAMonthSaysSo)
{
    const QString word = QStringLiteral("Please check at least one month of coverage in Part IV, Line 23.");
    for (const char* key : {" ", "x"}) {
        SCOPED_TRACE(key);
        const size_t before = dialogs.Shown().size();
        app::CoveredRow& r = Row(23);
        r.Clear();
        Type(r[0], "ANN LEE");
        Click(r[3]);
        ASSERT_EQ(r[3]->Text(), "X");
        Type(r[4], key);
        EXPECT_EQ(r[4]->Text(), "X");
        EXPECT_EQ(r[3]->Text(), "") << "a month takes the all-12 mark off";
        Type(r[5], key);
        testing_support::PressKey(r[5], ui::vbKeyDelete);
        EXPECT_EQ(r[5]->Text(), "");
        EXPECT_EQ(dialogs.Shown().size(), before) << "January still covers the line";
        dialogs.ExpectMsgBox(word, ui::vbOK, "1095-B");
        testing_support::PressKey(r[4], ui::vbKeyDelete);
        dialogs.VerifyAndClear();
        EXPECT_EQ(r[4]->Text(), "");
    }
    app::CoveredRow& r = Row(23);
    // A line without a name covers nobody by design: Delete there says nothing.
    const size_t before = dialogs.Shown().size();
    r.Clear();
    r[6]->SetText("X");
    testing_support::PressKey(r[6], ui::vbKeyDelete);
    EXPECT_EQ(r[6]->Text(), "");
    EXPECT_EQ(dialogs.Shown().size(), before);
}

// The covered names typed key by key on every line of both pages keep what the name rule
// keeps, as the 1095-C's do.
TEST_F(Form1095BLines, CoveredNamesTypedKeepWhatTheNameRuleKeeps)
{
    f->cboCode->SetText("B. Employer-sponsored coverage");
    covered_row_cases::Screen screen;
    screen.reload = [] {};
    screen.save = [] { Save(); };
    screen.stored = [](const QString& table, const QString& column) {
        return Text("SELECT " + column + " FROM [" + table + "]");
    };
    screen.row = [this](int line) -> app::CoveredRow& { return Row(line); };
    screen.title = "1095-B";
    screen.saved.clear();
    std::vector<int> lines;
    for (int line = 23; line <= 40; ++line)
        lines.push_back(line);
    covered_row_cases::RunTypedNames(screen, dialogs, lines);
    EXPECT_EQ(gFormSaved, -1);
}

// "&" typed into a covered name is refused as the name rule refuses it, never dropped unseen.
TEST_F(Form1095BLines, ACoveredNameTypedWithAnAmpersandIsRefusedNotDropped)
{
    f->cboCode->SetText("B. Employer-sponsored coverage");
    covered_row_cases::Screen screen;
    screen.reload = [] {};
    screen.save = [] { Save(); };
    screen.stored = [](const QString& table, const QString& column) {
        return Text("SELECT IFNULL((SELECT " + column + " FROM [" + table + "]), '')");
    };
    screen.row = [this](int line) -> app::CoveredRow& { return Row(line); };
    screen.title = "1095-B";
    covered_row_cases::RunTypedJoiningSigns(screen, dialogs, 24);
    EXPECT_EQ(gFormSaved, 0);
}

// A covered name fits column (a) of the printed form: typed or pasted on line 24 it stops at 28
// characters; typed on line 38, which takes a longer name, or brought by a file, one longer than
// the column shows whole is refused with its length when left and at the save, the cursor in its
// box and nothing stored, instead of running into column (b).
TEST_F(Form1095BLines, ACoveredNameLongerThanThePrintedColumnIsRefusedAtEntry)
{
    f->cboCode->SetText("B. Employer-sponsored coverage");
    const auto refusal = [](int line, int length) {
        return testing_support::Containing(QStringLiteral("Please correct the name of the covered individual on line %1.\n\n"
                                                          "The name is %2 characters long; the form has room for 40.")
                                               .arg(line)
                                               .arg(length));
    };
    app::CoveredRow& row24 = Row(24);
    Type(row24[0], QString(40, QLatin1Char('A')));
    EXPECT_EQ(row24[0]->Text(), QString(28, QLatin1Char('A')));
    row24[0]->SetText(QString());
    PasteByMenu(row24[0], QString(100, QLatin1Char('B')));
    EXPECT_EQ(row24[0]->Text(), QString(28, QLatin1Char('B')));
    row24.Clear();

    app::CoveredRow& row38 = Row(38);
    Type(row38[0], QString(40, QLatin1Char('W')));
    Leave(row38[0], row38[3]);
    EXPECT_TRUE(dialogs.Shown().empty()) << "40 characters fit";
    Type(row38[0], QString(41, QLatin1Char('W')));
    dialogs.ExpectMsgBox(refusal(38, 41), ui::vbOK, QString("1095-B"));
    Leave(row38[0], row38[3]);
    dialogs.VerifyAndClear();
    EXPECT_TRUE(row38[0]->HasFocus());
    row38.Clear();

    app::CoveredRow& row = Row(24);
    row[0]->SetText(QString(100, QLatin1Char('N')));   // as a file stored it
    row[2]->SetText("01/02/2001");
    row[3]->SetText("X");
    dialogs.ExpectMsgBox(refusal(24, 100), ui::vbOK, QString("1095-B"));
    Save();
    dialogs.VerifyAndClear();
    EXPECT_EQ(gFormSaved, 0);
    EXPECT_TRUE(row[0]->HasFocus());
    EXPECT_EQ(row[0]->Text(), QString(100, QLatin1Char('N'))) << "refused, never cut";
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM [1095B]").toLongLong(), 0);
}

TEST_F(Form1095BLines, EditsCountOnlyWhileTheHolderHasAnSsnOrBirthDate)
{
    for (int line : kLinesTried) {
        SCOPED_TRACE(line);
        app::CoveredRow& row = Row(line);
        f->txt_SSN->SetText("");
        f->txt_DOB->SetText("");
        f->bChange = 0;
        Type(row[0], "Kid");
        EXPECT_EQ(f->bChange, 0);
        f->txt_DOB->SetText(" ");   // a blank counts as filled
        f->bChange = 0;
        row.ClearCoverage();
        row[5]->SetText("X");
        EXPECT_EQ(f->bChange, -1);
    }
    // A line's name longer than 28 is taken on lines 37 to 39 only.
    for (int line : {36, 37, 38, 39, 40}) {
        app::CoveredRow& row = Row(line);
        row.Clear();
        Type(row[0], QString(35, 'N'));
        EXPECT_EQ(row[0]->Text().size(), line >= 37 && line <= 39 ? 35 : 28) << line;
    }
}

TEST_F(Form1095BLines, ClicksSetAndClearTheMarks)
{
    struct Case {
        const char* what;
        QString marks;    // boxes 3 to 15 before, "." for empty
        int clicked;
        QString after;
    };
    const Case cases[] = {
        {"all year over months", ".X.X.........", 3, "X............"},
        {"all year taken off", "X............", 3, "............."},
        {"a month over all year", "X............", 8, ".....X......."},
        {"a month taken off", ".X.X.........", 4, "...X........."},
        {"another month added", ".X...........", 15, ".X..........X"},
        {"all year and months loaded together: box 3 only goes", "XXX..........", 3, ".XX.........."},
        {"lower-case x stays", ".x...........", 4, ".x..........."},
        {"other text stays", "1............", 3, "1............"},
        {"name box", ".X...........", 0, ".X..........."},
        {"SSN box", ".X...........", 1, ".X..........."},
        {"date of birth box", ".X...........", 2, ".X..........."},
    };
    const auto marks = [](app::CoveredRow& row) {
        QString s;
        for (int i = 3; i < 16; ++i)
            s += row[i]->Text().isEmpty() ? QStringLiteral(".") : row[i]->Text();
        return s;
    };
    for (int line : kLinesTried) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QString("line %1: %2").arg(line).arg(c.what).toStdString());
            app::CoveredRow& row = Row(line);
            row.Clear();
            row[0]->SetText(" ");   // a name of one blank is enough
            for (int i = 3; i < 16; ++i)
                row[i]->SetText(c.marks[i - 3] == '.' ? QString() : QString(c.marks[i - 3]));
            Click(row[c.clicked]);
            EXPECT_EQ(marks(row), c.after);
        }
        // Without a name, or without a company, a click changes nothing.
        app::CoveredRow& row = Row(line);
        row.Clear();
        Click(row[3]);
        EXPECT_EQ(row[3]->Text(), "");
        row[0]->SetText("Kid");
        frmDataListForm()->txtCompID->SetText("");
        Click(row[4]);
        EXPECT_EQ(row[4]->Text(), "");
        frmDataListForm()->txtCompID->SetText(QString::number(kCompany));
    }
    EXPECT_TRUE(dialogs.Shown().empty());
}

// The covered row's shared table of leave checks, its messages titled "1095-B".
TEST_F(Form1095BLines, LeaveCheckTable)
{
    for (int line : kLinesTried)
        covered_row_cases::RunLeaveCases([this, line]() -> app::CoveredRow& { return Row(line); }, dialogs);
}

TEST_F(Form1095BLines, LeaveChecksNeedACompanyAndAName)
{
    for (int line : kLinesTried) {
        SCOPED_TRACE(line);
        app::CoveredRow& row = Row(line);
        row.Clear();
        row[1]->SetText("12AB");
        row[2]->SetText("99/99/9999");
        Leave(row[1], row[2]);
        Leave(row[2], row[3]);
        EXPECT_EQ(row[1]->Text(), "12AB");
        row[0]->SetText("Kid");
        frmDataListForm()->txtCompID->SetText("");
        Leave(row[1], row[2]);
        Leave(row[2], row[3]);
        EXPECT_EQ(row[1]->Text(), "12AB");
        EXPECT_EQ(row[2]->Text(), "99/99/9999");
        frmDataListForm()->txtCompID->SetText(QString::number(kCompany));
        row.Clear();
    }
    EXPECT_TRUE(dialogs.Shown().empty());
}

TEST_F(Form1095BLines, AllEighteenLinesGoRoundTripThroughSaveAndReload)
{
    f->cboCode->SetText("B. Employer-sponsored coverage");
    // Every line different: a name with an apostrophe, an SSN or a date of birth, its own marks.
    const auto name = [](int line) { return QStringLiteral("Kid %1 O'Day").arg(line); };
    const auto ssn = [](int line) { return QStringLiteral("2%1-45-67%1").arg(line); };
    const auto dob = [](int line) { return QStringLiteral("01/%1/2001").arg(line - 20, 2, 10, QLatin1Char('0')); };
    for (int line = 23; line <= 40; ++line) {
        app::CoveredRow& row = f->Line(line);
        row.Clear();
        row[0]->SetText(name(line));
        row[line % 2 ? 1 : 2]->SetText(line % 2 ? ssn(line) : dob(line));
        if (line % 3 == 0)
            row[3]->SetText("X");
        else
            row[4 + line % 12]->SetText("X");
    }
    Save();
    ASSERT_EQ(gFormSaved, -1);
    EXPECT_EQ(Text("SELECT PART4_23A || '|' || PART4_23B FROM [1095B]"), "Kid 23 O\"Day|223-45-6723");
    EXPECT_EQ(Text("SELECT PART4_40A || '|' || PART4_40C FROM [1095B2]"), "Kid 40 O\"Day|01/20/2001");

    f = frm1095BForm();
    f->Clear1095Bholder();
    PickFinished(kSsn1);
    for (int line = 23; line <= 40; ++line) {
        SCOPED_TRACE(line);
        const app::CoveredRow& row = f->Line(line);
        // The load shows the name as stored, its apostrophe as typed.
        EXPECT_EQ(row[0]->Text(), name(line));
        EXPECT_EQ(row[1]->Text(), line % 2 ? ssn(line) : QString());
        EXPECT_EQ(row[2]->Text(), line % 2 ? QString() : dob(line));
        for (int i = 3; i < 16; ++i) {
            const bool marked = line % 3 == 0 ? i == 3 : i == 4 + line % 12;
            EXPECT_EQ(row[i]->Text(), marked ? "X" : "") << i;
        }
    }
    EXPECT_EQ(f->bChange, 0);
}

// A click into a full SSN box of a covered individual selects the whole SSN, so a digit typed
// replaces it instead of slipping into the middle and giving another valid-looking SSN.
TEST_F(Form1095BLines, AClickIntoAFullSsnBoxSelectsTheWholeSsn)
{
    app::CoveredRow& row = Row(24);
    row[0]->SetText("Kid");
    row[1]->SetText("345-67-8901");
    ClickInto(row[0]);
    ClickInto(row[1]);
    EXPECT_EQ(row[1]->SelStart(), 0);
    EXPECT_EQ(row[1]->SelLength(), 11);
    Type(row[1], "4");
    EXPECT_EQ(row[1]->Text(), "4");
}

// A date pasted into a date-of-birth box goes in whole, not key by key through the typing rule,
// and leaving the box shapes it: 1/2/1990 becomes 01/02/1990, nothing is refused.
TEST_F(Form1095BLines, ADatePastedThroughTheMenuIsShapedWhenTheBoxIsLeft)
{
    app::CoveredRow& row = Row(24);
    row[0]->SetText("Kid");
    ClickInto(row[2]);
    PasteByMenu(row[2], "1/2/1990");
    EXPECT_EQ(row[2]->Text(), "1/2/1990");
    Leave(row[2], row[3]);
    EXPECT_EQ(row[2]->Text(), "01/02/1990");
    EXPECT_TRUE(dialogs.Shown().empty());
}
