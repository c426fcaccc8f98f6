// Part IV of the 1095-B screen, lines 23 to 40: the shared covered-individual row as the 1095-B
// sets it up (names keep apostrophes, hyphens, commas and full stops; keys need no name first;
// messages titled "1095-B"), run on the first and last line of each page, and a round trip of all
// eighteen lines through Save and a reload.
#include "Form1095BFixture.h"

using namespace f1095b_test;
using testing_support::Click;
using testing_support::Containing;
using testing_support::Leave;
using testing_support::TextMatch;
using testing_support::Type;

namespace {

const QString kSsn1 = QStringLiteral("111-22-3333");
const QString kValidSsnMessage = QStringLiteral("Please enter a valid SSN.");
const QString kDateMessage = QStringLiteral("Please enter a valid Date of birth - XX/XX/XXXX.");
const QString kYearMessage = QStringLiteral("The year cannot be greater than current year.");
const QString kSsnOrDate = QStringLiteral("Please enter the Date of birth if the SSN is blank.");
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

TEST_F(Form1095BLines, TypingTable)
{
    struct Case {
        const char* what;
        int box;
        QString before;   // set by code first
        QString keys;     // "\b" is Backspace
        QString after;
        bool emptyName = false;
    };
    const Case cases[] = {
        {"name keeps the signs of a written name", 0, "", "Ann-Marie O'Neil, Jr.", "Ann-Marie O'Neil, Jr."},
        {"name drops other signs", 0, "", "A&B#C(D)E@F/G!H;I_J", "ABCDEFGHIJ"},
        {"name keeps digits, blanks and accents", 0, "", QStringLiteral("Zo\u00eb 2"), QStringLiteral("Zo\u00eb 2")},
        {"name stops at 28", 0, "", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef", "ABCDEFGHIJKLMNOPQRSTUVWXYZab"},
        {"ssn digits", 1, "", "123456789", "123-45-6789"},
        {"ssn tenth digit lost", 1, "", "1234567890", "123-45-6789"},
        {"ssn letters and blanks dropped", 1, "", "12a 3b", "123-"},
        {"ssn dash only re-lays", 1, "", "123-45", "123-45-"},
        {"ssn backspace takes the dash", 1, "", "123\b", "123"},
        {"ssn typed over the selection", 1, "123-45-6789", "5", "5"},
        {"ssn dash over the selection empties", 1, "123-45-6789", "-", ""},
        {"dob digits", 2, "", "01152015", "01/15/2015"},
        {"dob ninth digit lost", 2, "", "011520159", "01/15/2015"},
        {"dob slash and letters", 2, "", "1/2x", "12/"},
        {"dob backspace", 2, "", "12\b", "12"},
        {"month x", 4, "", "x", "X"},
        {"month other keys", 9, "", "a1- ", ""},
        {"month backspace keeps the mark", 15, "X", "\b", "X"},
        {"month X over X", 15, "X", "X", "X"},
        {"all-12 x", 3, "", "x", "X"},
        {"ssn with no name", 1, "", "123", "123-", true},
        {"dob with no name", 2, "", "0102", "01/02/", true},
        {"mark with no name", 5, "", "x", "X", true},
    };
    // No company: the leave checks stay out of the way while the cursor moves between cases.
    frmDataListForm()->txtCompID->SetText("");
    for (int line : kLinesTried) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QString("line %1: %2").arg(line).arg(c.what).toStdString());
            app::CoveredRow& row = Row(line);
            testing_support::Focus(row[c.box == 0 ? 3 : 0]);   // each case enters its box afresh
            row.Clear();
            if (!c.emptyName && c.box != 0)
                row[0]->SetText("ANN");
            row[c.box]->SetText(c.before);
            const int other = c.box == 3 ? 4 : 3;
            if (c.box == 3 || c.box == 4)
                row[other]->SetText("X");   // a typed mark leaves the other marks alone
            f->bChange = 0;
            Type(row[c.box], c.keys);
            EXPECT_EQ(row[c.box]->Text(), c.after);
            EXPECT_EQ(f->bChange, c.after != c.before ? -1 : 0) << "the change flag";
            if (c.box == 3 || c.box == 4) {
                EXPECT_EQ(row[other]->Text(), "X");
            }
        }
    }
    EXPECT_TRUE(dialogs.Shown().empty());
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

TEST_F(Form1095BLines, LeavingTheSsn)
{
    struct Case {
        const char* what;
        QString ssn;
        QString dob;
        QStringList messages;   // in order
        QString ssnAfter;
        QString dobAfter;
        bool cursorBack;
    };
    const QString invalid = QStringLiteral("- SSN could not be: ");
    const Case cases[] = {
        {"dashes only: emptied without a word", "---", "", {}, "", "", false},
        {"letters: emptied without a word, the date stays", "12-AB", "01/02/1980", {}, "", "01/02/1980", false},
        {"ten digits: the first nine", "9876543210", "", {}, "987-65-4321", "", false},
        {"an SSN the IRS never issues: the date stays", "123456789", "01/02/1980", {invalid}, "123-45-6789", "01/02/1980", true},
        {"five digits beside a date", "12345", "01/02/1980", {kValidSsnMessage, kSsnOrDate}, "123-45-", "", true},
        {"a valid SSN beside a date: the date goes", "987-65-4321", "01/02/1980", {kSsnOrDate}, "987-65-4321", "", false},
    };
    for (int line : kLinesTried) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QString("line %1: %2").arg(line).arg(c.what).toStdString());
            app::CoveredRow& row = Row(line);
            row[0]->SetText("ANN");
            row[1]->SetText(c.ssn);
            row[2]->SetText(c.dob);
            const size_t shown = dialogs.Shown().size();
            for (const QString& m : c.messages)
                dialogs.ExpectMsgBox(m == invalid ? Containing(m) : TextMatch(m));
            testing_support::Focus(row[1]);
            Leave(row[1], row[3]);
            dialogs.VerifyAndClear();
            ASSERT_EQ(dialogs.Shown().size(), shown + size_t(c.messages.size()));
            for (qsizetype i = 0; i < c.messages.size(); ++i) {
                const auto& box = dialogs.Shown()[shown + size_t(i)];
                EXPECT_EQ(box.title, c.messages[i] == kSsnOrDate ? "1095-B" : "Invalid SSN");
                EXPECT_EQ(box.icon, c.messages[i] == kSsnOrDate ? ui::vbInformation : ui::vbCritical);
            }
            EXPECT_EQ(row[1]->Text(), c.ssnAfter);
            EXPECT_EQ(row[2]->Text(), c.dobAfter);
            EXPECT_EQ(row[1]->HasFocus(), c.cursorBack);
        }
    }
}

TEST_F(Form1095BLines, LeavingTheDateOfBirth)
{
    struct Case {
        QString text;
        QString ssn;
        QString message;   // empty: none
        int icon;
        QString after;
        bool cursorBack;
    };
    const Case cases[] = {
        {"1/2/1990", "", "", 0, "01/02/1990", false},
        {"12/31/2015", "", "", 0, "12/31/2015", false},
        {"01/01/1915", "", "", 0, "01/01/1915", false},
        {"99/99/9999", "", kDateMessage, ui::vbCritical, "99/99/9999", true},
        {"02/30/1990", "", kDateMessage, ui::vbCritical, "02/30/1990", true},
        {"01/01/2016", "", kYearMessage, ui::vbInformation, "01/01/2016", true},
        {"12/31/1914", "", kDateMessage, ui::vbInformation, "12/31/1914", true},
        {"01/01/0999", "", kDateMessage, ui::vbInformation, "01/01/0999", true},
        {"01.02.1990", "987-65-4321", "", 0, "01.02.1990", false},   // a full stop: left alone, SSN or not
        {"2/3/1990", "987-65-4321", kSsnOrDate, ui::vbInformation, "", false},
    };
    for (int line : kLinesTried) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QString("line %1: %2").arg(line).arg(c.text).toStdString());
            app::CoveredRow& row = Row(line);
            row[0]->SetText("ANN");
            row[1]->SetText(c.ssn);
            row[2]->SetText(c.text);
            const size_t shown = dialogs.Shown().size();
            if (!c.message.isEmpty())
                dialogs.ExpectMsgBox(c.message, ui::vbOK, QString("1095-B"));
            testing_support::Focus(row[2]);
            Leave(row[2], row[3]);
            dialogs.VerifyAndClear();
            EXPECT_EQ(dialogs.Shown().size(), shown + (c.message.isEmpty() ? 0 : 1));
            if (!c.message.isEmpty()) {
                EXPECT_EQ(dialogs.Shown().back().icon, c.icon);
            }
            EXPECT_EQ(row[2]->Text(), c.after);
            EXPECT_EQ(row[2]->HasFocus(), c.cursorBack);
        }
    }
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
        // The load drops the apostrophe with the other name symbols.
        EXPECT_EQ(row[0]->Text(), QStringLiteral("Kid %1 ODay").arg(line));
        EXPECT_EQ(row[1]->Text(), line % 2 ? ssn(line) : QString());
        EXPECT_EQ(row[2]->Text(), line % 2 ? QString() : dob(line));
        for (int i = 3; i < 16; ++i) {
            const bool marked = line % 3 == 0 ? i == 3 : i == 4 + line % 12;
            EXPECT_EQ(row[i]->Text(), marked ? "X" : "") << i;
        }
    }
    EXPECT_EQ(f->bChange, 0);
}
