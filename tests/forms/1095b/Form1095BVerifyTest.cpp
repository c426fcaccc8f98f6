// The checks before a 1095-B is stored, through the data list's Save: the holder's date of birth,
// Box 8, Parts II and III by origin code, Box 11's EIN and the covered-individual lines 23 to 40.
// Each refused save shows one message (Box 11 may show two), then the page of the box it names with
// the cursor in that box, and stores nothing.
#include "Form1095BFixture.h"
#include <functional>

using namespace f1095b_test;
using testing_support::Click;
using testing_support::Containing;
using testing_support::Settle;
using testing_support::Type;
using testing_support::TypeAhead;

namespace {

const QString kSsn1 = QStringLiteral("111-22-3333");
const QString kCodeA = QStringLiteral("A. Small Business Health Options Program (SHOP)");
const QString kCodeB = QStringLiteral("B. Employer-sponsored coverage");
const QString kCodeE = QStringLiteral("E. Multiemployer plan");

struct Message {
    QString text;
    QString title;
    int icon;
};

const Message kNoBirthDate{"Please enter valid Date of birth for policy holder.", "1095-B", ui::vbInformation};
const Message kNoBox8{"Box 8 is required.", "1095-B", ui::vbInformation};
const Message kNoPart2{"You have selected code A on line 8.  Part II: Employer Sponsored Coverage is required.", "1095-B",
                       ui::vbInformation};
const Message kNoPart3{"Part III:  Issuer/Other Coverage Provider is required.", "1095-B", ui::vbInformation};
const Message kEmployerState{"Please enter a valid state in Part II, Box 14.", "1095-B", ui::vbInformation};
const Message kEmployerZip{"Please enter a valid ZIP code in Part II, Box 15.", "1095-B", ui::vbInformation};
const Message kIssuerState{"Please enter a valid state in Part III, Box 21.", "1095-B", ui::vbInformation};
const Message kIssuerZip{"Please enter a valid ZIP code in Part III, Box 22.", "1095-B", ui::vbInformation};
const Message kEinLength{"You have entered an invalid EIN in Box 11. Please enter a valid EIN.", "1095-B", ui::vbInformation};
const Message kEinPrefix{"Please enter a valid EIN.", "Invalid EIN", ui::vbCritical};

Message NameRequired(int line)
{
    return {QStringLiteral("Line %1a Name of the covered individual is required.").arg(line), "Name is required", 0};
}
Message SsnOrDobRequired(int line)
{
    return {QStringLiteral("When adding a covered individual the SSN or Date of Birth is required.  Please enter either the SSN "
                           "Line %1b or Date of Birth in Line %1c to continue.")
                .arg(line),
            "SSN or Date of Birth Required", 0};
}
Message NoMonth(int line)
{
    return {QStringLiteral("Please check at least one month of coverage in Part IV, Line %1.").arg(line), "1095-B", ui::vbCritical};
}

void FillPart2(frm1095B* f, const QString& ein = QStringLiteral("20-7654321"))
{
    f->txtCompName->SetText("EMPLOYER");
    f->txtCompEIN->SetText(ein);
    f->txtCompAddress->SetText("2 Side St");
    f->txtCompCity->SetText("Troy");
    f->txtCompState->SetText("NY");
    f->txtCompPostal->SetText("12180");
}

void SetLine(frm1095B* f, int line, const QString& name, const QString& ssn, const QString& dob, const QString& all12,
             const QList<int>& months = {})
{
    f->Covered(line, 0)->SetText(name);
    f->Covered(line, 1)->SetText(ssn);
    f->Covered(line, 2)->SetText(dob);
    f->Covered(line, 3)->SetText(all12);
    for (int m : months)
        f->Covered(line, 3 + m)->SetText("X");
}

// The box a refused save puts the cursor in, and the page that holds it (0 Parts I to III, 1 Part IV,
// 2 its continuation).
struct Cursor {
    std::function<ui::Control*(frm1095B*)> box;
    int tab;
};
template <class Box, class Owner>
Cursor At(Box* Owner::*box)
{
    return {[box](frm1095B* f) -> ui::Control* { return f->*box; }, 0};
}
Cursor Line(int line, int index) { return {[=](frm1095B* f) -> ui::Control* { return f->Covered(line, index); }, line <= 28 ? 1 : 2}; }

class Verify1095BTest : public Form1095BTest {
protected:
    // A form that passes every check: the holder with an SSN, code B, Part III from the filer,
    // line 23 the holder covered all year; the cursor in line 20.
    frm1095B* Complete()
    {
        frm1095B* f = frm1095BForm();
        f->EnablePart2(true);
        f->txt_SSN->SetText(kSsn1);
        f->txt_DOB->SetText("");
        f->cboCode->SetText(kCodeB);
        f->Clear1095B_Part2();
        f->txtIssuerName->SetText("ACME  SONS INC");
        f->txtIssuerEIN->SetText("20-1234567");
        f->txtIssuerContact->SetText("518 5550100");
        f->txtIssuerAddress->SetText("1 Main St");
        f->txtIssuerCity->SetText("Albany");
        f->txtIssuerState->SetText("NY");
        f->txtIssuerPostal->SetText("12207-1234");
        f->Clear1095B_Part4();
        SetLine(f, 23, "Ann Lee", kSsn1, "", "X");
        f->tab1095B->SetTab(0);
        testing_support::Focus(f->txtIssuerCity);
        return f;
    }
};

} // namespace

TEST_F(Verify1095BTest, EachRefusedSaveShowsItsMessageMovesTheCursorAndStoresNothing)
{
    AddEmployee(1, kSsn1, "Ann", "Lee");
    Open();
    PickEmployee(kSsn1);

    using Change = std::function<void(frm1095B*)>;
    struct Case {
        const char* what;
        Change change;
        std::vector<Message> messages;
        Cursor cursor;   // the box the message names, which gets the cursor on its page
    };
    const Case cases[] = {
        {"holder without SSN or date of birth", [](frm1095B* f) { f->txt_SSN->SetText(""); }, {kNoBirthDate}, At(&frm1095B::txt_DOB)},
        {"holder's SSN applied for, no date of birth", [](frm1095B* f) { f->txt_SSN->SetText("APPLIED FOR"); }, {kNoBirthDate},
         At(&frm1095B::txt_DOB)},
        // A date of birth is judged by the rule the import lists it by, whether or not the box was left.
        {"holder's date of birth that is no date",
         [](frm1095B* f) {
             f->txt_SSN->SetText("");
             f->txt_DOB->SetText("13/45/1980");
         },
         {kNoBirthDate}, At(&frm1095B::txt_DOB)},
        {"holder's date of birth after 2015", [](frm1095B* f) { f->txt_DOB->SetText("01/01/2016"); }, {kNoBirthDate},
         At(&frm1095B::txt_DOB)},
        {"holder's date of birth with a time", [](frm1095B* f) { f->txt_DOB->SetText("01/15/2004 18:00"); }, {kNoBirthDate},
         At(&frm1095B::txt_DOB)},
        {"holder's date of birth of blanks", [](frm1095B* f) { f->txt_SSN->SetText(""); f->txt_DOB->SetText("  "); }, {kNoBirthDate},
         At(&frm1095B::txt_DOB)},
        {"no Box 8", [](frm1095B* f) { f->cboCode->SetText(""); }, {kNoBox8}, At(&frm1095B::cboCode)},
        {"Box 8 of blanks", [](frm1095B* f) { f->cboCode->SetText("   "); }, {kNoBox8}, At(&frm1095B::cboCode)},
        {"code A with a Part II box empty",
         [](frm1095B* f) {
             f->cboCode->SetText(kCodeA);
             FillPart2(f);
             f->txtCompCity->SetText("");
         },
         {kNoPart2}, At(&frm1095B::txtCompCity)},
        {"code E without the issuer's telephone: the cursor goes to the telephone, the part's empty box",
         [](frm1095B* f) {
             f->cboCode->SetText(kCodeE);
             f->txtIssuerContact->SetText("");
         },
         {kNoPart3}, At(&frm1095B::txtIssuerContact)},
        // The employer's and the issuer's state and ZIP code, by the rule of every address.
        {"Part II with a state the program does not know",
         [](frm1095B* f) {
             f->cboCode->SetText(kCodeA);
             FillPart2(f);
             f->txtCompState->SetText("ZZ");
         },
         {kEmployerState}, At(&frm1095B::txtCompState)},
        // Four digits are a ZIP code that lost its leading zero (the value table pads them).
        {"Part II with a ZIP code of three digits",
         [](frm1095B* f) {
             f->cboCode->SetText(kCodeA);
             FillPart2(f);
             f->txtCompPostal->SetText("121");
         },
         {kEmployerZip}, At(&frm1095B::txtCompPostal)},
        {"Part II of code B holding a province alone",
         [](frm1095B* f) {
             f->txtCompName->SetText("EMPLOYER");
             f->txtCompState->SetText("Ontario");
         },
         {kEmployerState}, At(&frm1095B::txtCompState)},
        {"Part III with a state the program does not know", [](frm1095B* f) { f->txtIssuerState->SetText("NEW YORK"); },
         {kIssuerState}, At(&frm1095B::txtIssuerState)},
        {"Part III with a foreign postal code of a filer in the United States",
         [](frm1095B* f) { f->txtIssuerPostal->SetText("M5V 2T6"); }, {kIssuerZip}, At(&frm1095B::txtIssuerPostal)},
        {"Box 11 with a prefix the IRS does not give", [](frm1095B* f) { FillPart2(f, "07-1234567"); }, {kEinPrefix}, At(&frm1095B::txtCompEIN)},
        {"Box 11 of ten digits with an unlisted prefix: the count is told",
         [](frm1095B* f) { FillPart2(f, "0712345678"); }, {kEinLength}, At(&frm1095B::txtCompEIN)},
        {"Box 11 of hyphens only", [](frm1095B* f) { f->txtCompEIN->SetText("--"); }, {kEinLength}, At(&frm1095B::txtCompEIN)},
        {"Box 11 with a letter for a digit", [](frm1095B* f) { FillPart2(f, "20-765432l"); }, {kEinLength},
         At(&frm1095B::txtCompEIN)},
        {"Box 11 of ten digits with a listed prefix", [](frm1095B* f) { FillPart2(f, "2012345678"); }, {kEinLength}, At(&frm1095B::txtCompEIN)},
        {"line 23 without a name, later lines filled",
         [](frm1095B* f) {
             f->Covered(23, 0)->SetText("");
             SetLine(f, 24, "Kid Lee", "", "01/02/2010", "X");
         },
         {NameRequired(23)}, Line(23, 0)},
        {"line 23 with nothing at all", [](frm1095B* f) { SetLine(f, 23, "", "", "", ""); }, {NameRequired(23)}, Line(23, 0)},
        {"line 24 with month marks only", [](frm1095B* f) { SetLine(f, 24, "", "", "", "", {1, 2}); }, {NameRequired(24)}, Line(24, 0)},
        {"line 24 with the all-year mark only", [](frm1095B* f) { SetLine(f, 24, "", "", "", "X"); }, {NameRequired(24)}, Line(24, 0)},
        {"line 24 with only a date of birth", [](frm1095B* f) { SetLine(f, 24, "", "", "01/02/2010", ""); }, {NameRequired(24)}, Line(24, 0)},
        {"line 23 with SSN and date of birth", [](frm1095B* f) { f->Covered(23, 2)->SetText("01/02/1980"); },
         {SsnOrDobRequired(23)}, Line(23, 1)},
        {"line 26 with a name and neither SSN nor date of birth", [](frm1095B* f) { SetLine(f, 26, "Jo", "", "", "X"); },
         {SsnOrDobRequired(26)}, Line(26, 1)},
        {"line 23 without any month", [](frm1095B* f) { f->Covered(23, 3)->SetText(""); }, {NoMonth(23)}, Line(23, 3)},
        {"line 23 with a blank all-year box and no month", [](frm1095B* f) { f->Covered(23, 3)->SetText(" "); }, {NoMonth(23)}, Line(23, 3)},
        {"line 25 without months and line 24 without a name: line 24 is named",
         [](frm1095B* f) {
             SetLine(f, 24, "", "", "", "X");
             SetLine(f, 25, "Sis Lee", "", "03/04/2012", "");
         },
         {NameRequired(24)}, Line(24, 0)},
        {"line 40 without months, on the continuation page",
         [](frm1095B* f) {
             f->tab1095B->SetTab(2);
             SetLine(f, 40, "Last One", "", "03/04/2012", "");
         },
         {NoMonth(40)}, Line(40, 3)},
        {"line 29 with a name only", [](frm1095B* f) { SetLine(f, 29, "Kid", "", "", ""); }, {SsnOrDobRequired(29)}, Line(29, 1)},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frm1095B* f = Complete();
        c.change(f);
        for (const Message& m : c.messages)
            // A date given that the table refuses is told why after the box's message.
            dialogs.ExpectMsgBox(m.text == kNoBirthDate.text ? testing_support::Containing(m.text) : testing_support::TextMatch(m.text),
                                 ui::vbOK, m.title);
        const size_t before = dialogs.Shown().size();
        Save();
        dialogs.VerifyAndClear();
        ASSERT_EQ(dialogs.Shown().size(), before + c.messages.size());
        for (size_t i = 0; i < c.messages.size(); ++i)
            EXPECT_EQ(dialogs.Shown()[before + i].icon, c.messages[i].icon) << c.messages[i].text.toStdString();
        // Every check shows the page of the box it names, with the cursor in that box.
        ui::Control* expected = c.cursor.box(f);
        EXPECT_EQ(f->tab1095B->Tab(), c.cursor.tab);
        EXPECT_EQ(f->ActiveControl(), expected) << f->ActiveControl()->Name().toStdString();
        EXPECT_TRUE(expected->Widget()->isVisible());
        EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095B]"), 0);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095B2]"), 0);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSON"), 1);
        EXPECT_EQ(gFormSaved, 0);
    }
    EXPECT_EQ(rebuilds, 0);
}

// On Part IV, a refusal of the screen's own Save keeps Part IV in sight with the cursor in the box
// the message names: the keys the user types next land there, and the next click on Save stores.
TEST_F(Verify1095BTest, ARefusalOnPartFourKeepsPartFourWithTheCursorInTheBoxItNames)
{
    AddEmployee(1, kSsn1, "Ann", "Lee");
    Open();
    PickEmployee(kSsn1);
    const struct {
        const char* what;
        int box;             // the box of line 23 the user empties
        Message message;
        const char* typedNext;
        const char* shown;
        const char* column;  // where the typed keys are stored
    } cases[] = {
        {"the name emptied", 0, NameRequired(23), "Ann Lee", "Ann Lee", "PART4_23A"},
        {"the all-year mark clicked away", 3, NoMonth(23), "x", "X", "PART4_23D"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool stored = Count("SELECT COUNT(*) FROM [1095B]") > 0;
        if (stored)
            PickFinished(kSsn1); // the form the case before stored: this save changes it
        frm1095B* f = Complete();
        ui::TextBox* box = f->Covered(23, c.box);
        f->tab1095B->SetTab(1); // the user turns to Part IV
        Settle();
        if (c.box == 0)
            Type(box, "\b"); // the name is selected on entry: Backspace empties it
        else
            Click(box);      // a click takes the mark away
        ASSERT_EQ(box->Text(), "");
        dialogs.ExpectMsgBox(c.message.text, ui::vbOK, c.message.title);
        Click(f->cmdSave);
        Settle();
        dialogs.VerifyAndClear();
        EXPECT_EQ(f->tab1095B->Tab(), 1) << "Part IV stays in sight";
        EXPECT_EQ(f->ActiveControl(), box);
        EXPECT_TRUE(box->Widget()->isVisible());
        EXPECT_EQ(Text(QStringLiteral("SELECT %1 FROM [1095B]").arg(QString::fromLatin1(c.column))),
                  c.box == 0 ? QString() : QStringLiteral("X"))
            << "nothing stored";

        TypeAhead(QString::fromLatin1(c.typedNext)); // typed after the message, where the cursor is
        Settle();
        EXPECT_EQ(box->Text(), QString::fromLatin1(c.shown));
        if (stored)
            dialogs.ExpectMsgBox("Tax form has been saved.", ui::vbOK, "1095-B");
        Click(f->cmdSave);
        Settle();
        EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095B]"), 1) << "the first click after the correction stores";
        EXPECT_EQ(Text(QStringLiteral("SELECT %1 FROM [1095B]").arg(QString::fromLatin1(c.column))), QString::fromLatin1(c.shown));
    }
}

// A covered individual's SSN and date of birth are judged at the save as their boxes judge them
// when left (the import lists them by the same reader): the box's own message, and the box takes
// the cursor, on its page.
TEST_F(Verify1095BTest, ACoveredIndividualsSsnOrBirthDateTheBoxRefusesIsRefusedBySave)
{
    AddEmployee(1, kSsn1, "Ann", "Lee");
    Open();
    PickEmployee(kSsn1);
    const QString dateMessage = "Please enter a valid Date of birth - XX/XX/XXXX.\n\n";
    const struct {
        int line;
        const char* ssn;
        const char* dob;
        testing_support::TextMatch message;
        QString title;
        int box;
        int tab;
    } cases[] = {
        {24, "000-12-3456", "", testing_support::Containing("- SSN could not be: "), "Invalid SSN", 1, 1},
        // "APPLIED FOR" is no covered individual's SSN, in the words the e-file and the print refuse it in.
        {25, "applied for", "",
         testing_support::Containing("Please enter a valid SSN.  \"applied for\" is no SSN: leave the SSN empty and give the "
                                     "covered individual's date of birth."),
         "Invalid SSN", 1, 1},
        {33, "", "02/30/2010", testing_support::Containing(dateMessage + "\"02/30/2010\" is not a real date"), "1095-B", 2, 2},
        {40, "", "1.2.2010", testing_support::Containing(dateMessage + "\"1.2.2010\" is not a date written month first"),
         "1095-B", 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        frm1095B* f = Complete();
        SetLine(f, c.line, "Kid Lee", QString::fromLatin1(c.ssn), QString::fromLatin1(c.dob), "X");
        dialogs.ExpectMsgBox(c.message, ui::vbOK, c.title);
        Save();
        dialogs.VerifyAndClear();
        EXPECT_EQ(dialogs.Shown().back().icon, ui::vbCritical);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095B]"), 0);
        EXPECT_EQ(f->tab1095B->Tab(), c.tab);
        EXPECT_EQ(f->ActiveControl(), f->Covered(c.line, c.box));
    }
}

TEST_F(Verify1095BTest, FormsThatPassAreStored)
{
    AddEmployee(1, kSsn1, "Ann", "Lee");
    Open();
    PickEmployee(kSsn1);

    using Change = std::function<void(frm1095B*)>;
    struct Case {
        const char* what;
        Change change;
    };
    const Case cases[] = {
        {"the complete form", [](frm1095B*) {}},
        {"holder's SSN applied for with a date of birth",
         [](frm1095B* f) {
             f->txt_SSN->SetText("APPLIED FOR");
             f->txt_DOB->SetText("05/06/1970");
         }},
        {"code A with Part II and no Part III",
         [](frm1095B* f) {
             f->cboCode->SetText(kCodeA);
             FillPart2(f);
             f->Clear1095B_Part3();
         }},
        {"Box 11 of nine digits without the hyphen, listed prefix", [](frm1095B* f) { FillPart2(f, "207654321"); }},
        {"Part II with a state in small letters and a nine-digit ZIP code",
         [](frm1095B* f) {
             FillPart2(f);
             f->txtCompState->SetText("ny");
             f->txtCompPostal->SetText("121801234");
         }},
        {"line 23 with a name of blanks and nothing else", [](frm1095B* f) { SetLine(f, 23, "   ", "", "", ""); }},
        {"line 23 with a name of blanks, SSN, date of birth and no month",
         [](frm1095B* f) { SetLine(f, 23, "   ", kSsn1, "01/02/1980", ""); }},
        {"month marks without the all-year mark, and both together",
         [](frm1095B* f) {
             SetLine(f, 23, "Ann Lee", kSsn1, "", "", {1});
             SetLine(f, 24, "Kid Lee", "", "01/02/2010", "X", {1, 12});
         }},
        {"line 30 complete while line 29 is untouched", [](frm1095B* f) { SetLine(f, 30, "Kid Lee", "", "01/02/2010", "X"); }},
        {"line 40 complete on the continuation page", [](frm1095B* f) { SetLine(f, 40, "Kid", "", "01/02/2010", "", {6}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool stored = Count("SELECT COUNT(*) FROM [1095B]") > 0;
        if (stored)
            PickFinished(kSsn1); // the form the case before stored: this save changes it
        frm1095B* f = Complete();
        c.change(f);
        gFormSaved = 0;
        ASSERT_TRUE(f->Verify1095B());
        EXPECT_TRUE(dialogs.Shown().empty());
    }
    // And the data list's Save stores the last of them.
    dialogs.SetLenient(true);
    Save();
    EXPECT_EQ(gFormSaved, -1);
    EXPECT_EQ(Text("SELECT PART4_40A || '|' || PART4_40C || '|' || PART4_40_JUNE FROM [1095B2]"), "Kid|01/02/2010|X");
}

TEST_F(Verify1095BTest, Box11IsReadByTheEinReaderWhenLeftAndAtSave)
{
    AddEmployee(1, kSsn1, "Ann", "Lee");
    frm1095B* f = Open();
    PickEmployee(kSsn1);
    struct Case {
        QString typed;
        QString shown;
        std::vector<Message> messages;
    };
    // A refused EIN stays as given (no digit cut, no hyphen dropped) for the user to mend.
    const Case cases[] = {
        {"20-7654321", "20-7654321", {}},
        {"207654321", "20-7654321", {}},
        {"2076543210", "2076543210", {kEinLength}},
        {"07-1234567", "07-1234567", {kEinPrefix}},
        {"071234567890", "071234567890", {kEinLength}},
        {"---", "---", {kEinLength}},
        {"", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        f->txtCompEIN->SetMaxLength(20);
        f->txtCompEIN->SetText(c.typed);
        for (const Message& m : c.messages)
            dialogs.ExpectMsgBox(m.text, ui::vbOK, m.title);
        EXPECT_EQ(f->ValidateBox11EIN(), !c.messages.empty());
        dialogs.VerifyAndClear();
        for (size_t i = 0; i < c.messages.size(); ++i)
            EXPECT_EQ(dialogs.Shown().at(dialogs.Shown().size() - c.messages.size() + i).icon, c.messages[i].icon);
        EXPECT_EQ(f->txtCompEIN->Text(), c.shown);
        EXPECT_EQ(f->txtCompEIN->MaxLength(), 11);
    }
    // Leaving the box reads it alike, and a refused EIN takes the cursor back.
    testing_support::Focus(f->txtCompEIN);
    f->txtCompEIN->SetText("0712345678");
    dialogs.ExpectMsgBox(kEinLength.text, ui::vbOK, kEinLength.title);
    testing_support::Leave(f->txtCompEIN, f->txtCompAddress);
    dialogs.VerifyAndClear();
    EXPECT_EQ(f->txtCompEIN->Text(), "0712345678");
    EXPECT_EQ(f->ActiveControl(), f->txtCompEIN);
    // A taken one is laid out and the cursor goes where the user sent it.
    f->txtCompEIN->SetText("207654321");
    testing_support::Leave(f->txtCompEIN, f->txtCompAddress);
    EXPECT_EQ(f->txtCompEIN->Text(), "20-7654321");
    EXPECT_EQ(f->ActiveControl(), f->txtCompAddress);
    // An empty box is not checked when left.
    f->txtCompEIN->SetText("");
    testing_support::Focus(f->txtCompEIN);
    testing_support::Leave(f->txtCompEIN, f->txtCompCity);
    dialogs.VerifyAndClear();
}

TEST_F(Verify1095BTest, CodeERefusesEveryKeyInPartTwoWithItsNotice)
{
    AddEmployee(1, kSsn1, "Ann", "Lee");
    frm1095B* f = Open();
    PickEmployee(kSsn1);
    // Box 11 stays empty, or leaving it would run its own check.
    // Values each box takes when it is left (a state and a ZIP code of the value table).
    const auto filled = [f](ui::TextBox* b) {
        return b == f->txtCompState ? QString("NY") : b == f->txtCompPostal ? QString("12180") : QString("9");
    };
    for (ui::TextBox* b : {f->txtCompName, f->txtCompAddress, f->txtCompCity, f->txtCompState, f->txtCompPostal})
        b->SetText(filled(b));
    // Loaded with code E (the boxes are open, as after a load): each key is refused with the notice.
    f->cboCode->SetText(kCodeE);
    f->EnablePart2(true);
    const Message notice{"Issuer or Other Coverage Provider is required.", "1095-B", ui::vbInformation};
    for (ui::TextBox* b : {f->txtCompName, f->txtCompEIN, f->txtCompAddress, f->txtCompCity, f->txtCompState, f->txtCompPostal}) {
        SCOPED_TRACE(b->Name().toStdString());
        for (int i = 0; i < 3; ++i)   // "1", "a" and Backspace
            dialogs.ExpectMsgBox(notice.text, ui::vbOK, notice.title);
        testing_support::Type(b, "1a\b");
        dialogs.VerifyAndClear();
        EXPECT_EQ(dialogs.Shown().back().icon, ui::vbInformation);
        EXPECT_EQ(b->Text(), b == f->txtCompEIN ? QString() : filled(b));
    }
    // Any other code lets the boxes' own rules apply, without the notice.
    for (const QString& code : {kCodeA, kCodeB, QString()}) {
        f->cboCode->SetText(code);
        testing_support::Type(f->txtCompCity, "\bX");
        EXPECT_EQ(f->txtCompCity->Text(), "X");
        f->txtCompEIN->SetText("");
        testing_support::Type(f->txtCompEIN, "12a");
        EXPECT_EQ(f->txtCompEIN->Text(), "12-");
        f->txtCompEIN->SetText("");
    }
    EXPECT_EQ(dialogs.Shown().size(), 18u);
}

// A filer in a territory of the United States gives Part III its state and its ZIP code (the
// territory's code where it has no state, the postal code it was kept with as an address abroad),
// and Part III is judged as a United States address.
TEST_F(Verify1095BTest, PartThreeOfAFilerInATerritoryTakesItsStateAndZipCode)
{
    Db().Execute("UPDATE COMPANY SET COUNTRYCODE = 'GU', COUNTRYNAME = 'GUAM', STATE = '', ZIP = '', PROVINCE = '', "
                 "POSTALCODE = '96910'");
    AddEmployee(1, kSsn1, "Ann", "Lee");
    Open();
    PickEmployee(kSsn1);
    frm1095B* f = frm1095BForm();
    EXPECT_EQ(f->txtIssuerState->Text(), "GU");
    EXPECT_EQ(f->txtIssuerPostal->Text(), "96910");
    f = Complete();
    f->txtIssuerState->SetText("GU");
    f->txtIssuerPostal->SetText("96910");
    const size_t shown = dialogs.Shown().size();
    EXPECT_TRUE(f->Verify1095B());
    EXPECT_EQ(dialogs.Shown().size(), shown);
    f->txtIssuerPostal->SetText("GUAM 96910");
    dialogs.ExpectMsgBox(kIssuerZip.text, ui::vbOK, kIssuerZip.title);
    EXPECT_FALSE(f->Verify1095B());
    dialogs.VerifyAndClear();
}

// The issuer of Part III is the filing company: a filer outside the United States keeps its
// province and its foreign postal code there, and the save takes them.
TEST_F(Verify1095BTest, PartThreeOfAFilerOutsideTheUnitedStatesKeepsItsProvince)
{
    AddEmployee(1, kSsn1, "Ann", "Lee");
    Open();
    PickEmployee(kSsn1);
    frm1095B* f = Complete();
    f->txtIssuerState->SetText("ON");
    f->txtIssuerPostal->SetText("CANADA M5V 2T6");
    dialogs.ExpectMsgBox(kIssuerState.text, ui::vbOK, kIssuerState.title);
    EXPECT_FALSE(f->Verify1095B()) << "a filer in the United States";
    dialogs.VerifyAndClear();

    Db().Execute("UPDATE COMPANY SET COUNTRYCODE = 'CA', COUNTRYNAME = 'CANADA', STATE = '', ZIP = '', PROVINCE = 'ON', "
                 "POSTALCODE = 'M5V 2T6'");
    const size_t shown = dialogs.Shown().size();
    EXPECT_TRUE(f->Verify1095B());
    EXPECT_EQ(dialogs.Shown().size(), shown);
}

// Values the screen's own checks pass but the print and the e-file cannot read (the issuer's EIN
// of look-alike digits, with a letter or "applied for"; an employer named without an EIN) are refused
// by the save in the words of the one judge those routes ask, the cursor in the box, nothing
// stored.
TEST_F(Verify1095BTest, ValuesThePrintAndTheEfileCannotReadAreRefusedBySave)
{
    AddEmployee(1, kSsn1, "Ann", "Lee");
    Open();
    PickEmployee(kSsn1);
    const struct {
        const char* what;
        std::function<void(frm1095B*)> change;
        const char* words;
        std::function<ui::Control*(frm1095B*)> box;
    } cases[] = {
        {"issuer EIN of bold digits", [](frm1095B* f) { f->txtIssuerEIN->SetText(QString::fromUtf8("\U0001D7D0\U0001D7CE-\U0001D7CF\U0001D7D0\U0001D7D1\U0001D7D2\U0001D7D3\U0001D7D4\U0001D7D5")); },
         "EIN", [](frm1095B* f) -> ui::Control* { return f->txtIssuerEIN; }},
        {"issuer EIN of Arabic-Indic digits", [](frm1095B* f) { f->txtIssuerEIN->SetText(QString::fromUtf8("\u0662\u0660-\u0661\u0662\u0663\u0664\u0665\u0666\u0667")); },
         "EIN", [](frm1095B* f) -> ui::Control* { return f->txtIssuerEIN; }},
        {"issuer EIN with a letter", [](frm1095B* f) { f->txtIssuerEIN->SetText("12-34O6789"); },
         "EIN", [](frm1095B* f) -> ui::Control* { return f->txtIssuerEIN; }},
        {"issuer EIN applied for", [](frm1095B* f) { f->txtIssuerEIN->SetText("applied for"); },
         "EIN", [](frm1095B* f) -> ui::Control* { return f->txtIssuerEIN; }},
        {"code B with an employer of no EIN", [](frm1095B* f) { FillPart2(f, ""); },
         "The employer's EIN is empty", [](frm1095B* f) -> ui::Control* { return f->txtCompEIN; }},
        {"code B with an employer EIN of direction marks alone", [](frm1095B* f) { FillPart2(f, QString::fromUtf8("\u200E\u200F")); },
         "The employer's EIN is empty", [](frm1095B* f) -> ui::Control* { return f->txtCompEIN; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        frm1095B* f = Complete();
        c.change(f);
        gFormSaved = 0;
        dialogs.ExpectMsgBox(Containing(QLatin1String(c.words)), ui::vbOK, "1095-B");
        Save();
        dialogs.VerifyAndClear();
        EXPECT_EQ(gFormSaved, 0);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095B]"), 0);
        EXPECT_EQ(f->ActiveControl(), c.box(f));
    }
}
