// Part II of the 1095-C screen as the user meets it: the offer and safe-harbor code lists with the
// code descriptions, the amount of line 15 beside codes 1B to 1E (typing, limit, format, one
// amount for the year or amounts by month) and the plan start month.
#include "Form1095CFixture.h"
#include "support/Screenshots.h"

using namespace f1095c_test;
using testing_support::Leave;
using testing_support::Pick;
using testing_support::Type;

namespace {

const QString kTitle = QStringLiteral("1095-C");
const QString kNotice = QStringLiteral("Enter amounts in these fields only if codes 1B, 1C, 1D or 1E was entered as the "
                                       "Offer of Coverage code in the line above.");
const QString kTooMuch = QStringLiteral("The maximum amount allowed in this field is 9,999.99.");

class Form1095CPartTwo : public Form1095CTest {
protected:
    void SetUp() override
    {
        Form1095CTest::SetUp();
        entryScreens().showCodeDescriptions = [this](int line, int width) {
            descriptions.push_back(line);
            descriptionWidth = width;
        };
        entryScreens().closeCodeDescriptions = [this] { ++descriptionsClosed; };
        f = OpenScreen();
        // An employee on the screen: the boxes of Part II act only for a named employee.
        f->txt_FName->SetText("ANN");
        f->txt_SSN->SetText("111-22-3331");
        f->bChange = 0;
    }
    // Leaves a box for a box of Part I, as a click there does.
    void LeaveBox(ui::Control* box) { Leave(box, f->txtSuffix); }

    frm1095C* f = nullptr;
    std::vector<int> descriptions;
    int descriptionWidth = 0;
    int descriptionsClosed = 0;
};

TEST_F(Form1095CPartTwo, CodeBoxesOfferTheirCodesAndTakeNoTyping)
{
    const QStringList offer = {"", "1A", "1B", "1C", "1D", "1E", "1F", "1G", "1H", "1I"};
    const QStringList harbor = {"", "2A", "2B", "2C", "2D", "2E", "2F", "2G", "2H", "2I"};
    auto entries = [](ui::ComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->ListCount(); ++i)
            out << c->List(i);
        return out;
    };
    for (ui::ComboBox* c : f->Line14())
        EXPECT_EQ(entries(c), offer) << c->Name().toStdString();
    for (ui::ComboBox* c : f->Line16())
        EXPECT_EQ(entries(c), harbor) << c->Name().toStdString();

    Pick(f->cbo14_Jan, "1C");
    Type(f->cbo14_Jan, "1B\b");
    Type(f->cbo16_All, "2A");
    EXPECT_EQ(f->cbo14_Jan->Text(), "1C") << "a code is picked, never typed";
    EXPECT_EQ(f->cbo16_All->Text(), "");
}

TEST_F(Form1095CPartTwo, APickMarksTheFormEditedAndShowsTheDescriptionsOfItsLine)
{
    Pick(f->cbo14_Mar, "1C");
    EXPECT_EQ(f->cbo14_Mar->Text(), "1C");
    EXPECT_EQ(f->bChange, -1);
    Pick(f->cbo16_Mar, "2B");
    Pick(f->cbo14_Mar, "");
    EXPECT_EQ(f->cbo14_Mar->Text(), "");
    EXPECT_EQ(descriptions, (std::vector<int>{14, 16, 14})) << "every pick, the empty entry too";
    EXPECT_EQ(descriptionWidth, f->Width()) << "the window is placed beside this screen";
    for (ui::ComboBox* c : {f->cbo14_All, f->cbo14_Apr, f->cbo16_All})
        EXPECT_EQ(c->Text(), "") << "no box changes another";

    // Loading a stored form shows its codes without bringing up the window.
    f->cbo14_May->SetText("1E");
    EXPECT_EQ(descriptions.size(), 3u);

    f->Unload();
    testing_support::Settle();
    EXPECT_EQ(descriptionsClosed, 1) << "the descriptions close with the screen";
}

TEST_F(Form1095CPartTwo, ChangesMarkTheFormEditedOnlyForANamedEmployee)
{
    f->txt_SSN->SetText("");
    for (auto* box : std::initializer_list<ui::Control*>{f->cbo14_Feb, f->cbo16_Nov, f->txtCost_Jan, f->txtMonthStart}) {
        f->bChange = 0;
        if (auto* c = dynamic_cast<ui::ComboBox*>(box))
            c->SetText("1A");
        else
            static_cast<ui::TextBox*>(box)->SetText("5");
        EXPECT_EQ(f->bChange, -1) << box->Name().toStdString() << ": a first name is enough";
    }
    f->txt_FName->SetText("");
    f->bChange = 0;
    f->cbo14_Feb->SetText("1B");
    f->txtCost_Jan->SetText("6");
    EXPECT_EQ(f->bChange, 0);
}

TEST_F(Form1095CPartTwo, LeavingAnOfferCodeThatTakesNoAmountEmptiesTheAmountOfItsColumn)
{
    Pick(f->cbo14_Mar, "1C");
    f->txtCost_Mar->SetText("12.00");
    f->txtCost_Apr->SetText("13.00");
    f->txtCostAll->SetText("14.00");
    LeaveBox(f->cbo14_Mar);
    EXPECT_EQ(f->txtCost_Mar->Text(), "12.00") << "1C takes an amount";

    Pick(f->cbo14_Mar, "1F");
    LeaveBox(f->cbo14_Mar);
    EXPECT_EQ(f->txtCost_Mar->Text(), "");
    EXPECT_EQ(f->txtCost_Apr->Text(), "13.00") << "only its own column";

    LeaveBox(f->cbo14_All);
    EXPECT_EQ(f->txtCostAll->Text(), "") << "an empty code takes no amount";
    EXPECT_EQ(f->txtCost_Apr->Text(), "13.00");

    f->txtCost_Dec->SetText("15.00");
    LeaveBox(f->cbo16_Dec);
    EXPECT_EQ(f->txtCost_Dec->Text(), "15.00") << "line 16 has no leave rule";
}

TEST_F(Form1095CPartTwo, AmountsAreTypedLimitedAndFormattedOnLeaving)
{
    struct Case {
        QString typed;
        QString shown;   // after leaving
    };
    const std::vector<Case> cases = {
        {"1234.5", "1,234.50"}, {"9999", "9,999.00"}, {"9999.99", "9,999.99"}, {"50", "50.00"},
        {"123.4567", "123.46"},
        {"1.005", "1.01"},          // half a cent is rounded away from zero
        {"$1,234.5", "1,234.50"},   // a dollar sign and thousands commas are read
        {"0", "0.00"}, {"0.001", "0.00"}, {"", ""},
        // No amount: refused with the box's message and kept as typed, never read for a part of it.
        {"12..5", ""}, {"..5", ""}, {"1a-,2", ""}, {".", ""}, {"1.2.3", ""},
    };
    Pick(f->cbo14_June, "1D");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        f->txtCost_June->SetText("");
        Type(f->txtCost_June, c.typed);
        EXPECT_EQ(f->txtCost_June->Text(), c.typed) << "every key reaches the box";
        const bool refused = c.shown.isEmpty() && !c.typed.isEmpty();
        if (refused)
            dialogs.ExpectMsgBox(kLine15NotAnAmount, ui::vbOK, kTitle);
        LeaveBox(f->txtCost_June);
        dialogs.VerifyAndClear();
        EXPECT_EQ(f->txtCost_June->Text(), refused ? c.typed : c.shown);
        f->txtCost_June->SetText("");
        LeaveBox(f->txtCost_June);
    }

    // Entering a formatted amount shows it plain and selected; leaving formats it again.
    f->txtCost_June->SetText("1,234.00");
    testing_support::Focus(f->txtCost_June);
    EXPECT_EQ(f->txtCost_June->Text(), "1234.00");
    EXPECT_EQ(f->txtCost_June->SelLength(), 7);
    LeaveBox(f->txtCost_June);
    EXPECT_EQ(f->txtCost_June->Text(), "1,234.00");
    f->txtCost_July->SetText("9,999.99");
    testing_support::SaveScreenshot(f, QStringLiteral("1095c-part2-amounts"));
}

TEST_F(Form1095CPartTwo, AmountsBeyondTheLimitAreRefusedWithTheCursorBack)
{
    Pick(f->cbo14_Oct, "1E");
    for (const QString typed : {"12345", "12345.6", "123456.", "1234..5", "1.2.3.4"}) {
        SCOPED_TRACE(typed.toStdString());
        f->txtCost_Oct->SetText("");
        f->txtCostAll->SetText("7.00");
        Type(f->txtCost_Oct, typed);
        dialogs.ExpectMsgBox(typed.count('.') > 1 ? kLine15NotAnAmount : kTooMuch, ui::vbOK, kTitle);
        LeaveBox(f->txtCost_Oct);
        dialogs.VerifyAndClear();
        testing_support::Settle();
        EXPECT_EQ(dialogs.Shown().back().icon, ui::vbCritical);
        EXPECT_TRUE(f->txtCost_Oct->HasFocus());
        EXPECT_EQ(f->txtCost_Oct->Text(), typed) << "left as typed";
        EXPECT_EQ(f->txtCost_Oct->SelLength(), typed.size()) << "and selected";
        EXPECT_EQ(f->txtCostAll->Text(), "7.00") << "nothing else is emptied";
    }
}

TEST_F(Form1095CPartTwo, EveryAmountBoxEndsItsLeaveQuietlyWhenTheCursorCannotGoBack)
{
    for (ui::TextBox* box : f->Line15()) {
        SCOPED_TRACE(box->Name().toStdString());
        testing_support::Focus(box);
        box->SetText("12345");
        // The box cannot take the cursor back while it is left (disabled meanwhile).
        const auto leave = box->OnLostFocus;
        box->OnLostFocus = [box, leave] {
            box->SetEnabled(false);
            leave();
        };
        dialogs.ExpectMsgBox(kTooMuch, ui::vbOK, kTitle);
        LeaveBox(box);
        dialogs.VerifyAndClear(); // its one message, and no error of the program
        EXPECT_TRUE(f->txtSuffix->HasFocus());
        EXPECT_EQ(box->Text(), "12345") << "left unformatted";
        box->OnLostFocus = leave;
        box->SetEnabled(true);
        box->SetText("");
    }
}

TEST_F(Form1095CPartTwo, LineFifteenHoldsOneAmountForTheYearOrAmountsByMonth)
{
    Pick(f->cbo14_All, "1B");
    for (ui::TextBox* month : f->Line15())
        if (month != f->txtCostAll)
            month->SetText("3.00");
    Type(f->txtCostAll, "50");
    LeaveBox(f->txtCostAll);
    EXPECT_EQ(f->txtCostAll->Text(), "50.00");
    for (ui::TextBox* month : f->Line15()) {
        if (month != f->txtCostAll) {
            EXPECT_EQ(month->Text(), "") << month->Name().toStdString();
        }
    }

    // And back: a month's amount empties the year's.
    Pick(f->cbo14_Feb, "1C");
    f->txtCost_Mar->SetText("4.00");
    Type(f->txtCost_Feb, "20");
    LeaveBox(f->txtCost_Feb);
    EXPECT_EQ(f->txtCostAll->Text(), "");
    EXPECT_EQ(f->txtCost_Feb->Text(), "20.00");
    EXPECT_EQ(f->txtCost_Mar->Text(), "4.00") << "other months keep theirs";

    // An amount of 0 empties nothing.
    f->txtCostAll->SetText("0.00");
    Type(f->txtCost_Feb, "0");
    LeaveBox(f->txtCost_Feb);
    EXPECT_EQ(f->txtCostAll->Text(), "0.00");

    // A refused amount leaves nothing behind for the next box left.
    f->txtCost_Feb->SetText("");
    Type(f->txtCost_Feb, "12..5");
    dialogs.ExpectMsgBox(kLine15NotAnAmount, ui::vbOK, kTitle);
    LeaveBox(f->txtCost_Feb);
    dialogs.VerifyAndClear();
    f->txtCost_Feb->SetText("");
    Pick(f->cbo14_Aug, "1C");
    testing_support::Focus(f->txtCost_Aug);
    LeaveBox(f->txtCost_Aug);
    EXPECT_EQ(f->txtCost_Aug->Text(), "");
}

TEST_F(Form1095CPartTwo, AmountsAreTypedOnlyBesideCodesThatTakeOne)
{
    Pick(f->cbo14_Mar, "1A");
    dialogs.ExpectMsgBox(kNotice, ui::vbOK, QString("Notice"));
    dialogs.ExpectMsgBox(kNotice, ui::vbOK, QString("Notice"));
    Type(f->txtCost_Mar, "5\b");
    dialogs.VerifyAndClear();
    EXPECT_EQ(dialogs.Shown().back().icon, 0);
    EXPECT_EQ(f->txtCost_Mar->Text(), "");

    dialogs.ExpectMsgBox(kNotice, ui::vbOK, QString("Notice"));
    Type(f->txtCost_Apr, "7"); // no code at all
    dialogs.VerifyAndClear();

    // Without a first name nothing is typed and nothing is said.
    f->txt_FName->SetText("");
    Type(f->txtCost_Mar, "5");
    Pick(f->cbo14_Mar, "1B");
    Type(f->txtCost_Mar, "5");
    EXPECT_EQ(f->txtCost_Mar->Text(), "");
}

// 00 is the form's entry for an employee offered no health plan.
TEST_F(Form1095CPartTwo, PlanStartMonthIsTwoDigitsFromZeroToTwelve)
{
    struct Case {
        QString typed;
        QString shown;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"7", "07", false}, {"12", "12", false}, {"", "", false}, {"0", "00", false}, {"00", "00", false}, {"13", "13", true},
        {"1x-.2", "12", false}, // only digits are typed
        {"123", "12", false},   // two at most
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        f->txtMonthStart->SetText("");
        Type(f->txtMonthStart, c.typed);
        if (c.refused)
            dialogs.ExpectMsgBox("Please enter a correct month.", ui::vbOK, kTitle);
        LeaveBox(f->txtMonthStart);
        dialogs.VerifyAndClear();
        testing_support::Settle();
        EXPECT_EQ(f->txtMonthStart->Text(), c.shown);
        EXPECT_EQ(f->txtMonthStart->HasFocus(), c.refused);
        if (c.refused) {
            EXPECT_EQ(dialogs.Shown().back().icon, ui::vbCritical);
        }
    }

    // Entering selects the month, so that a digit replaces it.
    Type(f->txtMonthStart, "5");
    EXPECT_EQ(f->txtMonthStart->Text(), "5");

    // Without the employee's SSN nothing is formatted or checked.
    f->txt_SSN->SetText("");
    for (const QString typed : {"7", "13"}) {
        f->txtMonthStart->SetText("");
        Type(f->txtMonthStart, typed);
        LeaveBox(f->txtMonthStart);
        EXPECT_EQ(f->txtMonthStart->Text(), typed);
    }
}

} // namespace

namespace {

// The user types on after a plan start month or an amount the box refuses, Tab and Enter among
// the keys: the message comes up while they are on their way. None of them answers it, picks a
// code or changes a box; the cursor is back in the refused box.
TEST_F(Form1095CPartTwo, KeysTypedAfterARefusedMonthOrAmountNeitherAnswerTheMessageNorLandElsewhere)
{
    Pick(f->cbo14_Oct, "1E");
    descriptions.clear();
    const struct {
        const char* what;
        ui::TextBox* box;
        const char* typed;
        QString message;
    } cases[] = {
        {"plan start month 13", f->txtMonthStart, "13", kPlanStartMonthWrong},
        {"amount 12000", f->txtCost_Oct, "12000", kTooMuch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.box->SetText("");
        Type(c.box, QString::fromLatin1(c.typed));
        testing_support::TypeAhead(QStringLiteral("\t1\r\t\r"));
        dialogs.ExpectMsgBox(c.message, ui::vbOK, kTitle);
        testing_support::Tab(c.box);
        testing_support::Settle();
        dialogs.VerifyAndClear();
        EXPECT_EQ(testing_support::KeysTypedAheadWaiting(), 0);
        EXPECT_EQ(f->ActiveControl(), c.box);
        EXPECT_TRUE(descriptions.empty()) << "no code was picked";
        for (ui::ComboBox* code : f->Line14())
            EXPECT_EQ(code->Text(), code == f->cbo14_Oct ? "1E" : "") << code->Name().toStdString();
        for (ui::ComboBox* code : f->Line16())
            EXPECT_EQ(code->Text(), "") << code->Name().toStdString();
        EXPECT_EQ(c.box->Text(), QString::fromLatin1(c.typed)) << "the keys typed ahead changed nothing";
        c.box->SetText(""); // emptied by the user before going on
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C]"), 0);
}

} // namespace
