// The checks a 1095-C must pass before the data list's Save stores it: each refusal shows one
// message box and stores nothing, through every road of the Save (a form on file, a new form of an
// employee on file, a recipient typed on the screen).
#include "Form1095CFixture.h"

using namespace f1095c_test;
using testing_support::Click;
using testing_support::Pick;

namespace {

const QString kTitle = QStringLiteral("1095-C");
const QString kNameTitle = QStringLiteral("Name is required");
const QString kSsnDobTitle = QStringLiteral("SSN or Date of Birth Required");

QString NameMessage(int line) { return QStringLiteral("Line %1a Name of the covered individual is required.").arg(line); }
QString SsnDobMessage(int line)
{
    return QStringLiteral("When adding a covered individual the SSN or Date of Birth is required.  Please enter either the "
                          "SSN or Date of Birth in Line %1 to continue.")
        .arg(line);
}
QString MonthMessage(int line)
{
    return QStringLiteral("Please check at least one month of coverage in Part III, Line %1.").arg(line);
}

// The texts of every stored box of the screen, to see that a check changed none of them.
QStringList ScreenTexts(frm1095C* f)
{
    QStringList out;
    for (const auto* columns : {&f->PageOneColumns(), &f->ContinuationColumns()})
        for (const frm1095C::BoxColumn& bc : *columns) {
            if (auto* t = dynamic_cast<ui::TextBox*>(bc.box))
                out << t->Text();
            else if (auto* c = dynamic_cast<ui::ComboBox*>(bc.box))
                out << c->Text();
        }
    return out;
}

// A covered individual: name, SSN, date of birth, all-year mark, then month marks from January.
void Cover(frm1095C* f, int line, const QString& name, const QString& ssn, const QString& dob, const QString& allYear,
           const QStringList& months = {})
{
    auto& row = f->Line(line);
    row[0]->SetText(name);
    row[1]->SetText(ssn);
    row[2]->SetText(dob);
    row[3]->SetText(allYear);
    for (int m = 0; m < months.size(); ++m)
        row[4 + m]->SetText(months.at(m));
}

class Form1095CSaveChecks : public Form1095CTest {
protected:
    void SetUp() override
    {
        Form1095CTest::SetUp();
        AddCompany(1, "ACME", "20-1234567", "0001");
        AddEmployee(1, 1, "111-22-3331", "ANN", "SMITH");
        AddEmployee(1, 2, "111-22-3332", "BOB", "JONES");
        AddForm("1095C", 1, 1, "1", "111-22-3331", "ANN", "SMITH", true);
        f = OpenScreen();
        ChooseCompany(1);
        list = frmDataListForm();
    }

    // ANN's stored form, on the screen with an offer code that needs nothing more and a suffix
    // that only a save would store.
    void LoadStoredForm()
    {
        if (list->lstFinishedW2->ListIndex() != FinishedEntry(1, "1")) {
            Pick(list->lstFinishedW2, FinishedEntry(1, "1"));
        } else {
            // Picked already: loaded again as the pick loads it.
            f->SetLineObj1095C();
            f->SetLineObj1095C2();
        }
        ASSERT_EQ(f->txt_FName->Text(), "ANN");
        f->cbo14_All->SetText("1A");
        f->txtSuffix->SetText("JR");
        f->tab1095C->SetTab(0);
    }

    // Save is refused with exactly this box, nothing is stored, and the cursor goes to the box the
    // message names (its page brought forward).
    void ExpectRefused(const QString& message, const QString& title, int icon, ui::Control* named)
    {
        const QStringList before = ScreenTexts(f);
        const short changed = f->bChange;
        const size_t shown = dialogs.Shown().size();
        dialogs.ExpectMsgBox(message, ui::vbOK, title);
        Click(f->cmdSave);
        dialogs.VerifyAndClear();
        ASSERT_EQ(dialogs.Shown().size(), shown + 1) << "one message";
        EXPECT_EQ(dialogs.Shown().back().icon, icon);
        EXPECT_EQ(dialogs.Shown().back().buttons, ui::vbOKOnly);
        EXPECT_EQ(Column("1095C", "R_SUFFIX", 1, 1, "1"), "") << "nothing of the form is stored";
        EXPECT_EQ(Column("1095C", "CODE_14_ALL", 1, 1, "1"), "");
        EXPECT_EQ(gFormSaved, 0);
        EXPECT_FALSE(Calls().contains("Build1094C")) << "no transmittal is rebuilt";
        EXPECT_EQ(ScreenTexts(f), before) << "the checks change no box";
        EXPECT_EQ(f->bChange, changed);
        EXPECT_EQ(f->ActiveControl(), named) << "the cursor is in " << named->Name().toStdString() << ", not in "
                                             << (f->ActiveControl() ? f->ActiveControl()->Name().toStdString() : "none");
        EXPECT_TRUE(named->CanFocusNow()) << "the named box's page is shown";
    }

    frm1095C* f = nullptr;
    frmDataList* list = nullptr;
};

struct RefusalCase {
    const char* what;
    std::function<void(frm1095C*)> fill;
    QString message;
    QString title;
    int icon;
    std::function<ui::Control*(frm1095C*)> named; // the box the message names
    int tab = 0; // the page shown when Save is pressed
};

TEST_F(Form1095CSaveChecks, EachRefusalShowsItsMessageStoresNothingAndPutsTheCursorInTheBoxItNames)
{
    const QString noCode = "Please select a required Offer of Coverage code in Part II.";
    const QString both = "You can only select All or one or more months in Part II.  You cannot select both.";
    const QString selfInsured = "Please enter at least one covered individual in Part III, Line 17.";
    auto amountFor = [](const char* column) {
        return QStringLiteral("Please enter an amount in Part II, Box 15 for %1.").arg(QLatin1String(column));
    };
    const int info = ui::vbInformation;
    const int critical = ui::vbCritical;
    const auto code14All = [](frm1095C* s) -> ui::Control* { return s->cbo14_All; };
    const auto amount = [](int column) {
        return [column](frm1095C* s) -> ui::Control* { return s->Line15()[size_t(column)]; };
    };
    const auto lineBox = [](int line, int box) {
        return [line, box](frm1095C* s) -> ui::Control* { return s->Line(line)[box]; };
    };
    const std::vector<RefusalCase> cases = {
        // Part II: line 14 codes and line 15 amounts.
        {"no code at all, even with amounts",
         [](frm1095C* s) {
             s->cbo14_All->SetText("");
             s->txtCostAll->SetText("10.00");
             s->txtCost_Mar->SetText("10.00");
         },
         noCode, kTitle, info, code14All},
        {"an All code of spaces is no code", [](frm1095C* s) { s->cbo14_All->SetText("  "); }, noCode, kTitle, info, code14All},
        {"All and a month together, before the missing All amount",
         [](frm1095C* s) {
             s->cbo14_All->SetText("1C");
             s->cbo14_Mar->SetText("1A");
         },
         both, kTitle, info, code14All},
        {"a month code of spaces counts as a code beside All", [](frm1095C* s) { s->cbo14_Dec->SetText(" "); }, both,
         kTitle, info, code14All},
        {"1B for All without an amount", [](frm1095C* s) { s->cbo14_All->SetText("1B"); }, amountFor("All 12 Months"),
         kTitle, info, amount(0)},
        {"January needs none, December 1D does",
         [](frm1095C* s) {
             s->cbo14_All->SetText("");
             s->cbo14_Jan->SetText("1A");
             s->cbo14_Dec->SetText("1D");
         },
         amountFor("the month of December"), kTitle, info, amount(12)},
        {"only the first month without its amount is named",
         [](frm1095C* s) {
             s->cbo14_All->SetText("");
             s->cbo14_Feb->SetText("1E");
             s->cbo14_June->SetText("1E");
         },
         amountFor("the month of February"), kTitle, info, amount(2)},
        {"an amount beside another month does not count",
         [](frm1095C* s) {
             s->cbo14_All->SetText("");
             s->cbo14_Sept->SetText("1C");
             s->txtCost_Oct->SetText("5.00");
         },
         amountFor("the month of September"), kTitle, info, amount(9)},
        // The self-insured box needs a covered individual.
        {"self-insured with names of spaces only",
         [](frm1095C* s) {
             s->txtSelfInsured->SetText("X");
             s->Line(17)[0]->SetText("   ");
         },
         selfInsured, kTitle, critical, lineBox(17, 0)},
        // The covered-individual lines.
        {"an SSN without a name", [](frm1095C* s) { Cover(s, 17, "", "123-45-6780", "", ""); }, NameMessage(17), kNameTitle, 0, lineBox(17, 0)},
        {"a date of birth without a name on line 34", [](frm1095C* s) { Cover(s, 34, "", "", "01/02/2003", "X"); },
         NameMessage(34), kNameTitle, 0, lineBox(34, 0)},
        {"marks without a name on line 18", [](frm1095C* s) { Cover(s, 18, "", "", "", "", {"", "X"}); }, NameMessage(18),
         kNameTitle, 0, lineBox(18, 0)},
        {"a name alone on line 17", [](frm1095C* s) { Cover(s, 17, "KID", "", "", "X"); }, SsnDobMessage(17), kSsnDobTitle,
         0, lineBox(17, 1)},
        {"both SSN and date of birth on line 17", [](frm1095C* s) { Cover(s, 17, "KID", "123-45-6780", "01/02/2003", "X"); },
         SsnDobMessage(17), kSsnDobTitle, 0, lineBox(17, 1)},
        {"a name alone on line 26", [](frm1095C* s) { Cover(s, 26, "KID", "", "", "X"); }, SsnDobMessage(26), kSsnDobTitle,
         0, lineBox(26, 1)},
        {"no month marked on line 20", [](frm1095C* s) { Cover(s, 20, "KID", "123-45-6780", "", ""); }, MonthMessage(20),
         kTitle, critical, lineBox(20, 3)},
        {"an all-year mark of spaces is no mark", [](frm1095C* s) { Cover(s, 19, "KID", "", "01/02/2003", " "); },
         MonthMessage(19), kTitle, critical, lineBox(19, 3)},
        {"the lowest faulty line is named", [](frm1095C* s) {
             Cover(s, 30, "", "123-45-6780", "", "");
             Cover(s, 18, "KID", "", "", "X");
         },
         SsnDobMessage(18), kSsnDobTitle, 0, lineBox(18, 1)},
        {"a faulty continuation line while Part III is shown", [](frm1095C* s) { Cover(s, 25, "KID", "", "01/02/2003", ""); },
         MonthMessage(25), kTitle, critical, lineBox(25, 3), 1},
        {"Part II is reported before the lines",
         [](frm1095C* s) {
             s->cbo14_All->SetText("");
             Cover(s, 17, "", "123-45-6780", "", "");
         },
         noCode, kTitle, info, code14All},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        LoadStoredForm();
        testing_support::Focus(f->txt_FName); // away from the box the case before named
        c.fill(f);
        // The lines open to the user as they are for a form whose lines were typed (they are shut
        // while the self-insured mark is off, and a shut box cannot take the cursor).
        f->Picture2->SetEnabled(true);
        f->Picture3->SetEnabled(true);
        f->tab1095C->SetTab(c.tab);
        ExpectRefused(c.message, c.title, c.icon, c.named(f));
    }
}

// An amount the box refuses is refused by the save too, whichever window's Save is pressed and
// whether or not the box was left: the box's message and title, the cursor back in the box on the
// first page, nothing stored. Each of the thirteen boxes, typed or pasted.
TEST_F(Form1095CSaveChecks, AnAmountTheBoxRefusesIsRefusedBySaveWithTheBoxsMessageAndCursor)
{
    const QString tooMuch = QStringLiteral("The maximum amount allowed in this field is 9,999.99.");
    const struct {
        const char* what;
        QString text;
        bool typed;   // typed key by key and the box left first
        QString message;
    } entries[] = {
        {"typed and left", QStringLiteral("123450"), true, tooMuch},
        {"typed with a blank and a decimal comma", QStringLiteral("1 234,50"), true, kLine15NotAnAmount},
        {"pasted, never left", QStringLiteral("1 234,50"), false, kLine15NotAnAmount},
        {"rounds past the limit", QStringLiteral("9999.995"), false, tooMuch},
    };
    const auto boxes = f->Line15();
    const auto codes = f->Line14();
    for (size_t i = 0; i < boxes.size(); ++i) {
        for (const auto& e : entries) {
            SCOPED_TRACE(boxes[i]->Name().toStdString() + ": " + e.what);
            LoadStoredForm();
            if (i > 0) {
                f->cbo14_All->SetText("");
                codes[i]->SetText("1C");
            } else {
                f->cbo14_All->SetText("1B");
            }
            if (e.typed) {
                // The tester's way: typed, refused on leaving, the cursor back in the box.
                testing_support::Type(boxes[i], e.text);
                dialogs.ExpectMsgBox(e.message, ui::vbOK, kTitle);
                testing_support::Leave(boxes[i], f->txtSuffix);
                dialogs.VerifyAndClear();
                ASSERT_EQ(boxes[i]->Text(), e.text) << "kept as typed, every key";
            } else {
                // Pasted while the cursor is elsewhere, another page shown when Save is pressed.
                testing_support::Focus(f->txtSuffix);
                boxes[i]->SetText(e.text);
                f->tab1095C->SetTab(1);
            }
            dialogs.ExpectMsgBox(e.message, ui::vbOK, kTitle);
            Click(list->cmdSave);
            dialogs.VerifyAndClear();
            EXPECT_EQ(dialogs.Shown().back().icon, ui::vbCritical);
            EXPECT_EQ(Column("1095C", "R_SUFFIX", 1, 1, "1"), "") << "nothing of the form is stored";
            EXPECT_EQ(Column("1095C", "AMT_15_ALL", 1, 1, "1"), "");
            EXPECT_EQ(gFormSaved, 0);
            EXPECT_EQ(f->tab1095C->Tab(), 0) << "the page of the box comes to the front";
            testing_support::Settle();
            EXPECT_TRUE(boxes[i]->HasFocus());
            // Emptied, the box lets the cursor go without a word.
            boxes[i]->SetText("");
            testing_support::Leave(boxes[i], f->txtSuffix);
        }
    }
}

// Every value of Part II is judged at the save by the rule its box judges it by when left, and by
// which the imports list it: a value pasted into a box and saved at once (the Save of the data
// list, another window, leaves no box) is refused with the box's message and the cursor in the
// box, or stored as the box would show it.
TEST_F(Form1095CSaveChecks, EachPartTwoValueIsJudgedAtTheSaveByTheRuleOfItsBox)
{
    const QString negative = QStringLiteral("The amount in this field cannot be less than zero.");
    const QString badMonth = QStringLiteral("Please enter a correct month.");
    const QString both16 = QStringLiteral("You can only select All or one or more months in Part II, Box 16.  You cannot select both.");
    struct Case {
        const char* what;
        std::function<ui::Control*(frm1095C*)> box;   // the box the value goes into, and the cursor's on a refusal
        QString value;
        bool leaveFirst;                               // typed and the box left (its own check runs first)
        QString message;                               // empty: stored
        int icon;
        const char* column;                            // stored: the column and its value
        const char* stored;
    };
    const auto amountAll = [](frm1095C* s) -> ui::Control* { return s->txtCostAll; };
    const auto monthBox = [](frm1095C* s) -> ui::Control* { return s->txtMonthStart; };
    const std::vector<Case> cases = {
        // Line 15: a minus typed or pasted reaches the box and is refused, left or not.
        {"a negative amount typed", amountAll, "-5", true, negative, ui::vbCritical, "", ""},
        {"a negative amount pasted and left", amountAll, "-5", true, negative, ui::vbCritical, "", ""},
        {"a negative amount pasted, never left", amountAll, "-5.00", false, negative, ui::vbCritical, "", ""},
        {"a negative amount with a blank, never left", amountAll, "- 5", false, negative, ui::vbCritical, "", ""},
        {"a negative amount past the limit is refused for its sign", amountAll, "-12345", false, negative, ui::vbCritical, "", ""},
        // The plan start month: 00 (no plan offered) to 12, two digits.
        {"month 0 typed and left", monthBox, "0", true, "", 0, "MONTH_START", "00"},
        {"month 7 pasted, never left", monthBox, "7", false, "", 0, "MONTH_START", "07"},
        {"month 12 pasted, never left", monthBox, "12", false, "", 0, "MONTH_START", "12"},
        {"month 13 pasted, never left", monthBox, "13", false, badMonth, ui::vbCritical, "", ""},
        {"month 1e pasted, never left", monthBox, "1e", false, badMonth, ui::vbCritical, "", ""},
        {"month -1 pasted, never left", monthBox, "-1", false, badMonth, ui::vbCritical, "", ""},
        // Codes of the lines' lists only.
        {"a line 14 code not on the list", [](frm1095C* s) -> ui::Control* { return s->cbo14_All; }, "1Z", false,
         "Please select a valid code in Part II, Box 14 for All 12 Months.", ui::vbInformation, "", ""},
        {"a line 14 code in small letters is stored in capitals", [](frm1095C* s) -> ui::Control* { return s->cbo14_All; },
         "1b", false, "", 0, "CODE_14_ALL", "1B"},
        {"a line 16 code of line 14", [](frm1095C* s) -> ui::Control* { return s->cbo16_Mar; }, "1A", false,
         "Please select a valid code in Part II, Box 16 for the month of March.", ui::vbInformation, "", ""},
        {"a line 16 code of the list", [](frm1095C* s) -> ui::Control* { return s->cbo16_Mar; }, "2C", false, "", 0,
         "CODE_16_MAR", "2C"},
        // Line 16 for All 12 months beside a month, as the import refuses it.
        {"line 16 for All 12 months and for March", [](frm1095C* s) -> ui::Control* {
             s->cbo16_All->SetText("2B");
             return s->cbo16_Mar;
         }, "2C", false, both16, ui::vbInformation, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadStoredForm();
        f->cbo14_All->SetText("1B");
        f->txtCostAll->SetText("10.00");
        ui::Control* box = c.box(f);
        if (auto* text = dynamic_cast<ui::TextBox*>(box)) {
            text->SetText("");
            if (QByteArray(c.what).contains("typed"))
                testing_support::Type(text, c.value);
            else
                testing_support::PasteByMenu(text, c.value);
        } else {
            static_cast<ui::ComboBox*>(box)->SetText(c.value);
        }
        if (c.leaveFirst) {
            if (!c.message.isEmpty())
                dialogs.ExpectMsgBox(c.message, ui::vbOK, kTitle);
            testing_support::Leave(box, f->txtSuffix);
            dialogs.VerifyAndClear();
        }
        f->tab1095C->SetTab(1);
        if (c.message.isEmpty()) {
            dialogs.ExpectMsgBox("Tax form has been saved.", ui::vbOK, kTitle);
            Click(list->cmdSave);
            dialogs.VerifyAndClear();
            EXPECT_EQ(Column("1095C", c.column, 1, 1, "1"), QString::fromLatin1(c.stored));
            EXPECT_EQ(Column("1095C", "R_SUFFIX", 1, 1, "1"), "JR") << "the rest of the form is stored with it";
            Db().Execute("UPDATE [1095C] SET R_SUFFIX = '', CODE_14_ALL = '', AMT_15_ALL = '', MONTH_START = '', CODE_16_MAR = ''");
            continue;
        }
        dialogs.ExpectMsgBox(c.message, ui::vbOK, kTitle);
        Click(list->cmdSave);
        dialogs.VerifyAndClear();
        EXPECT_EQ(dialogs.Shown().back().icon, c.icon);
        EXPECT_EQ(Column("1095C", "R_SUFFIX", 1, 1, "1"), "") << "nothing of the form is stored";
        EXPECT_EQ(Column("1095C", "CODE_14_ALL", 1, 1, "1"), "");
        EXPECT_EQ(gFormSaved, 0);
        EXPECT_EQ(f->tab1095C->Tab(), 0) << "the page of the box comes to the front";
        testing_support::Settle();
        // Codes for All 12 months and for a month together: the cursor goes to the one for All.
        EXPECT_TRUE((c.message == both16 ? f->cbo16_All : box)->HasFocus());
    }
}

// A save that follows without leaving the box stores the amount the box would have shown.
TEST_F(Form1095CSaveChecks, AnAmountNotLeftIsStoredAsTheBoxWouldShowIt)
{
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {{"1234.5", "1234.50"}, {"9999.99", "9999.99"}, {"$1,234", "1234.00"}, {"0", "0.00"}, {".5", "0.50"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        LoadStoredForm();
        f->cbo14_All->SetText("");
        f->cbo14_Feb->SetText("1A");
        f->cbo14_Mar->SetText("1C");
        f->txtCost_Mar->SetText("");
        testing_support::Type(f->txtCost_Mar, QString::fromLatin1(c.typed));
        dialogs.ExpectMsgBox("Tax form has been saved.", ui::vbOK, kTitle);
        Click(list->cmdSave);
        dialogs.VerifyAndClear();
        EXPECT_EQ(Column("1095C", "AMT_15_MAR", 1, 1, "1"), QString::fromLatin1(c.stored));
        EXPECT_EQ(Column("1095C", "AMT_15_FEB", 1, 1, "1"), "");
    }

    LoadStoredForm();
    f->cbo14_All->SetText("");
    f->cbo14_Mar->SetText("1C");
    f->txtCost_Mar->SetText("");
    testing_support::Type(f->txtCost_Mar, "..5");
    dialogs.ExpectMsgBox(kLine15NotAnAmount, ui::vbOK, kTitle);
    Click(list->cmdSave);
    dialogs.VerifyAndClear();
    EXPECT_EQ(gFormSaved, 0) << "nothing is stored";
}

// A covered individual's SSN and date of birth are judged at the save as their boxes judge them
// when left (the import lists them by the same reader): the box's own message, and the box takes
// the cursor, on its page.
TEST_F(Form1095CSaveChecks, ACoveredIndividualsSsnOrBirthDateTheBoxRefusesIsRefusedBySave)
{
    const struct {
        int line;
        const char* ssn;
        const char* dob;
        testing_support::TextMatch message;
        QString title;
        int icon;
        int box;
        int tab;
    } cases[] = {
        {19, "666-12-3456", "", testing_support::Containing("- SSN could not be: "), "Invalid SSN", ui::vbCritical, 1, 1},
        {20, "123-45-67", "", QString("Please enter a valid SSN."), "Invalid SSN", ui::vbCritical, 1, 1},
        {25, "", "13/45/2003", testing_support::Containing("Please enter a valid Date of birth - XX/XX/XXXX.\n\n"), kTitle,
         ui::vbCritical, 2, 2},
        {17, "", "01/01/2016", QString("The year cannot be greater than current year."), kTitle, ui::vbInformation, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        LoadStoredForm();
        f->tab1095C->SetTab(1);
        if (f->txtSelfInsured->Text().isEmpty())
            Click(f->txtSelfInsured);
        f->tab1095C->SetTab(0);
        Cover(f, c.line, "KID", QString::fromLatin1(c.ssn), QString::fromLatin1(c.dob), "X");
        dialogs.ExpectMsgBox(c.message, ui::vbOK, c.title);
        Click(list->cmdSave);
        dialogs.VerifyAndClear();
        EXPECT_EQ(dialogs.Shown().back().icon, c.icon);
        EXPECT_EQ(Column("1095C", "R_SUFFIX", 1, 1, "1"), "") << "nothing is stored";
        EXPECT_EQ(f->tab1095C->Tab(), c.tab);
        testing_support::Settle();
        EXPECT_TRUE(f->Line(c.line)[c.box]->HasFocus());
        f->Line(c.line).Clear();
    }
}

TEST_F(Form1095CSaveChecks, AMissingSsnComesFirstAndTakesTheCursor)
{
    LoadStoredForm();
    f->cbo14_All->SetText("1B"); // no amount either
    f->txtSelfInsured->SetText("X");
    f->txt_SSN->SetText("");
    f->tab1095C->SetTab(2);
    dialogs.ExpectMsgBox("Please enter valid SSN for the employee.", ui::vbOK, kTitle);
    Click(f->cmdSave);
    EXPECT_EQ(dialogs.Shown().back().icon, ui::vbInformation);
    EXPECT_EQ(Column("1095C", "R_SUFFIX", 1, 1, "1"), "");
    EXPECT_EQ(f->tab1095C->Tab(), 0) << "the page of the SSN box comes to the front";
    testing_support::Settle();
    EXPECT_TRUE(f->txt_SSN->HasFocus());
}

TEST_F(Form1095CSaveChecks, FormsThatPassAreStored)
{
    const std::vector<std::pair<const char*, std::function<void(frm1095C*)>>> cases = {
        {"1B with an amount of 0.00",
         [](frm1095C* s) {
             s->cbo14_All->SetText("1B");
             s->txtCostAll->SetText("0.00");
         }},
        {"months with their amounts, no amount beside 1A",
         [](frm1095C* s) {
             s->cbo14_All->SetText("");
             s->cbo14_Jan->SetText("1A");
             s->cbo14_Feb->SetText("1E");
             s->txtCost_Feb->SetText("12.00");
         }},
        {"marks alone on line 17, a name of spaces on line 18, complete lines",
         [](frm1095C* s) {
             Cover(s, 17, "", "", "", "X");
             Cover(s, 18, "  ", "123-45-6780", "", "");
             Cover(s, 19, "KID ONE", "123-45-6780", "01/02/2003", "", {"", "", "X"});
             Cover(s, 34, "KID TWO", "", "01/02/2003", "X");
         }},
        {"self-insured with a name on line 34 only",
         [](frm1095C* s) {
             s->txtSelfInsured->SetText("X");
             Cover(s, 34, "KID", "123-45-6780", "", "", {" "});
         }},
    };
    for (const auto& [what, fill] : cases) {
        SCOPED_TRACE(what);
        LoadStoredForm();
        fill(f);
        const QStringList before = ScreenTexts(f);
        dialogs.ExpectMsgBox("Tax form has been saved.", ui::vbOK, kTitle);
        Click(f->cmdSave);
        dialogs.VerifyAndClear();
        EXPECT_EQ(gFormSaved, -1);
        EXPECT_EQ(Column("1095C", "R_SUFFIX", 1, 1, "1"), "JR");
        EXPECT_EQ(ScreenTexts(f), before);
        Db().Execute("DELETE FROM [1095C]");
        Db().Execute("DELETE FROM [1095C2]");
        AddForm("1095C", 1, 1, "1", "111-22-3331", "ANN", "SMITH", true);
    }
}

TEST_F(Form1095CSaveChecks, ARefusedNewFormOfAnEmployeeOnFileMakesNoRows)
{
    Pick(list->lstEmployee, IndexOfSsn(list->lstEmployee, "111-22-3332"));
    ASSERT_EQ(f->txt_FName->Text(), "BOB");
    f->cbo14_Mar->SetText("1D");
    dialogs.ExpectMsgBox("Please enter an amount in Part II, Box 15 for the month of March.", ui::vbOK, kTitle);
    Click(f->cmdSave);
    EXPECT_EQ(Rows("1095C", 1, 2, "1"), 0);
    EXPECT_EQ(Rows("1095C2", 1, 2, "1"), 0);
    EXPECT_EQ(Count("SELECT [1095C] FROM PERSON WHERE COMPANYID = 1 AND PERSID = 2"), 0);
    EXPECT_TRUE(Ssns(list->lstEmployee).contains("111-22-3332")) << "the employee still has no form";
}

TEST_F(Form1095CSaveChecks, ARefusedRecipientTypedOnTheScreenIsNotStored)
{
    Click(list->cmdNew);
    ASSERT_EQ(list->cmdDelete->Caption(), "&Cancel") << "a new form is started";
    f->txtCompanyID->SetText("1");
    f->txtCompName->SetText("ACME");
    f->txt_SSN->SetText("222-33-4444");
    f->txt_FName->SetText("MARY");
    f->txt_LName->SetText("OBRIEN");
    f->cbo14_All->SetText("1A");
    Cover(f, 21, "KID", "", "", "X");
    dialogs.ExpectMsgBox(SsnDobMessage(21), ui::vbOK, kSsnDobTitle);
    Click(f->cmdSave);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSON WHERE SSN = '222-33-4444'"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C] WHERE R_SSN = '222-33-4444'"), 0);
    EXPECT_EQ(gFormSaved, 0);
    EXPECT_FALSE(Calls().contains("Build1094C"));
}

} // namespace
