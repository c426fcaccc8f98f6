// Typing into the company screen's formatted boxes, leaving them, and the required-field blink.
#include "CompanyFixture.h"

using namespace testing_support;

// The steps run on one box that is not cleared between them, so a row's text is what its keys make
// of the row before it: "(123) " plus 4567890 gives "(123) 456-7890". Reordering or dropping a row
// changes what the later ones must expect.
TEST_F(CompanyTest, PhoneBoxFormatsAsTypedWithTheCaretAfterTheKey)
{
    frmCompany* f = OpenBlankCompanyScreen();
    struct Step {
        QString keys;
        QString text;
        // In each row this equals the length of the text, so the caret must also pass the
        // characters the formatting adds: after the third digit it stands at 6, behind ") ", not
        // at 4.
        int caret;
    };
    const Step steps[] = {
        {QStringLiteral("1"), QStringLiteral("(1"), 2},
        {QStringLiteral("2"), QStringLiteral("(12"), 3},
        {QStringLiteral("3"), QStringLiteral("(123) "), 6},
        {QStringLiteral("4567890"), QStringLiteral("(123) 456-7890"), 14},
        // An eleventh digit goes in as typed, for the leave step to read the whole number or
        // refuse it: the first ten digits are never kept alone. A letter is not typed.
        {QStringLiteral("1"), QStringLiteral("(123) 456-78901"), 15},
        {QStringLiteral("x;'"), QStringLiteral("(123) 456-78901"), 15},
        {QStringLiteral("\b\b\b"), QStringLiteral("(123) 456-78"), 12},   // Backspace deletes without reformatting
    };
    Focus(f->txtPhone);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.keys.toStdString());
        // With no selection the keys add to the text; a selection left over would be replaced by
        // them, as the step after the loop shows.
        f->txtPhone->SetSelLength(0);
        Type(f->txtPhone, s.keys);
        EXPECT_EQ(f->txtPhone->Text(), s.text);
        EXPECT_EQ(f->txtPhone->SelStart(), s.caret);
    }
    // The whole number is selected, so the 5 replaces it and the formatting starts again from the
    // opening bracket.
    f->txtPhone->SetSelStart(0);
    f->txtPhone->SetSelLength(f->txtPhone->Text().size());
    Type(f->txtPhone, QStringLiteral("5"));
    EXPECT_EQ(f->txtPhone->Text(), QStringLiteral("(5"));
    EXPECT_EQ(f->txtPhone->SelStart(), 2);

    // Leaving a bare "(" empties the box; an incomplete number stays marked.
    f->txtPhone->SetText(QStringLiteral("("));
    // The box still has the focus from the typing above, so moving to the e-mail box runs its
    // leave step on the text just set.
    Focus(f->txtEmail);
    EXPECT_EQ(f->txtPhone->Text(), QString());
    Focus(f->txtPhone);
    // The red is set by hand in place of the blink's. The number below has eight digits, so
    // leaving the box must not clear the mark.
    f->txtPhone->SetBackColor(QColor(255, 0, 0));
    f->txtPhone->SetText(QStringLiteral("(123) 456-78"));
    Focus(f->txtEmail);
    EXPECT_EQ(f->txtPhone->BackColor(), QColor(255, 0, 0));
}

// The telephone box on the company screen reads what is typed or pasted (Ctrl+V) by the value
// table when it is left: a leading country code is read as such; a pasted extension stays whole
// for the save to refuse, never cut to ten digits.
TEST_F(CompanyTest, PhoneBoxReadsTheWholeNumberWhenLeft)
{
    frmCompany* f = OpenBlankCompanyScreen();
    // Eleven digits lose the first when it is a 1: 16145550100 becomes (614) 555-0100. With a
    // leading 2 there is no country code to drop, so all eleven stay: (261) 455-50100.
    const struct {
        QString typed;
        QString shown;
        bool pasted = false;   // by Ctrl+V, else typed
    } cases[] = {
        {QStringLiteral("+1 614 555 0100"), QStringLiteral("(614) 555-0100")},
        {QStringLiteral("16145550100"), QStringLiteral("(614) 555-0100")},
        {QStringLiteral("614.555.0100"), QStringLiteral("(614) 555-0100")},
        {QStringLiteral("26145550100"), QStringLiteral("(261) 455-50100")},
        {QStringLiteral("614.555.0100"), QStringLiteral("(614) 555-0100"), true},
        {QStringLiteral("614-555-0100 x123"), QStringLiteral("614-555-0100 x123"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + (c.pasted ? " pasted" : " typed"));
        f->txtPhone->SetText(QString());
        if (c.pasted)
            Paste(f->txtPhone, c.typed);
        else
            Type(f->txtPhone, c.typed);
        // The number is read at this move, not at the keys, so the text can be compared with the
        // expected one after it and not before.
        Focus(f->txtEmail);
        EXPECT_EQ(f->txtPhone->Text(), c.shown);
    }
}

TEST_F(CompanyTest, ZipBoxFormatsKeepsItsLimitAndItsPlaceholder)
{
    frmCompany* f = OpenBlankCompanyScreen();
    EXPECT_EQ(f->txtZip->Text(), QStringLiteral("ZIP"));
    Focus(f->txtZip);
    EXPECT_EQ(f->txtZip->Text(), QString()); // entering the placeholder empties it
    // The dash comes in by itself after the fifth digit, and the nine digits then fill the box.
    Type(f->txtZip, QStringLiteral("123456789"));
    EXPECT_EQ(f->txtZip->Text(), QStringLiteral("12345-6789"));
    // Both keys are dropped for different reasons: the 0 would be a tenth digit, the a is no digit
    // at all.
    Type(f->txtZip, QStringLiteral("0a"));
    EXPECT_EQ(f->txtZip->Text(), QStringLiteral("12345-6789"));

    // A dash with nothing behind it goes when the box is left, and the five digits stay.
    f->txtZip->SetText(QStringLiteral("12345-"));
    Focus(f->txtPhone);
    EXPECT_EQ(f->txtZip->Text(), QStringLiteral("12345"));
    // The focus is on the phone box here, so the empty text stays until the box is entered and
    // left again; that leave brings the placeholder back.
    f->txtZip->SetText(QString());
    Focus(f->txtZip);
    Focus(f->txtPhone);
    EXPECT_EQ(f->txtZip->Text(), QStringLiteral("ZIP"));
    f->txtZip->SetText(QStringLiteral("zip"));
    Focus(f->txtZip);
    EXPECT_EQ(f->txtZip->Text(), QStringLiteral("zip")); // only the placeholder's own case empties

    // The city's placeholder goes in any case and comes back when the box is left empty.
    f->txtCity->SetText(QStringLiteral("city"));
    Focus(f->txtCity);
    EXPECT_EQ(f->txtCity->Text(), QString());
    Focus(f->txtPhone);
    EXPECT_EQ(f->txtCity->Text(), QStringLiteral("City"));
}

TEST_F(CompanyTest, TinBoxIsCheckedAndFormattedOnLeaving)
{
    struct Case {
        const char* typed;
        bool ssn;
        QString shown;
        QString message; // empty: none
        QString title;
    };
    // An EIN is laid out 2-7 and an SSN 3-2-4. 071234567 is refused as an EIN although it has nine
    // digits, so the count alone does not pass a number; 12345678 is one digit short for an SSN.
    const Case cases[] = {
        {"applied", false, QStringLiteral("APPLIED FOR"), QString(), QString()},
        {"201234567", false, QStringLiteral("20-1234567"), QString(), QString()},
        {"20-1234567", false, QStringLiteral("20-1234567"), QString(), QString()},   // typed with its dash: every digit kept
        {"234-56-7890", true, QStringLiteral("234-56-7890"), QString(), QString()},
        // refused: the text stays as typed for the user to mend
        {"071234567", false, QStringLiteral("071234567"), QStringLiteral("Please enter a valid EIN."),
         QStringLiteral("Invalid EIN")},
        {"12345678", true, QStringLiteral("12345678"), QStringLiteral("Please enter a valid SSN."), QStringLiteral("Invalid SSN")},
        {"234567890", true, QStringLiteral("234-56-7890"), QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case gets a fresh screen, unloaded at the end of the round, so the number and the
        // kind chosen in one case do not reach the next. A case that does not click SSN is checked
        // as an EIN.
        frmCompany* f = OpenBlankCompanyScreen();
        if (c.ssn)
            Click(f->optSSN);
        Type(f->txtTIN, QString::fromLatin1(c.typed));
        // Capitals come while typing; the rest of "APPLIED FOR" is added on leaving.
        if (QString::fromLatin1(c.typed) == QLatin1String("applied")) {
            EXPECT_EQ(f->txtTIN->Text(), QStringLiteral("APPLIED"));
        }
        // The message comes up during the leave step, so it has to be expected before the focus
        // moves.
        if (!c.message.isEmpty())
            dialogs.ExpectMsgBox(Containing(c.message), ui::vbOK, c.title);
        Focus(f->txtCoName);
        EXPECT_EQ(f->txtTIN->Text(), c.shown);
        if (c.shown == QLatin1String("APPLIED FOR")) {
            EXPECT_TRUE(f->optEIN->Value());
        }
        // Eleven characters hold the longest layouts, "234-56-7890" and "APPLIED FOR"; the limit
        // must be the same after leaving, whether the text was accepted or refused.
        EXPECT_EQ(f->txtTIN->MaxLength(), 11);
        dialogs.VerifyAndClear();
        f->Unload();
        Settle();
    }
}

TEST_F(CompanyTest, SwitchingTheTinKindReformatsTheNumber)
{
    frmCompany* f = OpenBlankCompanyScreen();
    // Switching regroups the same nine digits and loses none: 123-45-6789 becomes 12-3456789 and
    // goes back again.
    f->txtTIN->SetText(QStringLiteral("123-45-6789"));
    Click(f->optEIN);
    Click(f->optSSN);
    EXPECT_EQ(f->txtTIN->Text(), QStringLiteral("123-45-6789"));
    Click(f->optEIN);
    EXPECT_EQ(f->txtTIN->Text(), QStringLiteral("12-3456789"));
    Click(f->optSSN);
    EXPECT_EQ(f->txtTIN->Text(), QStringLiteral("123-45-6789"));
    EXPECT_FALSE(f->cboType->Enabled());
    // "APPLIED FOR" stands in for an EIN alone, so the click on SSN does not hold: the choice
    // returns to EIN and the text is kept.
    f->txtTIN->SetText(QStringLiteral("APPLIED FOR"));
    Click(f->optEIN);
    Click(f->optSSN);
    EXPECT_TRUE(f->optEIN->Value());
    EXPECT_EQ(f->txtTIN->Text(), QStringLiteral("APPLIED FOR"));
}

TEST_F(CompanyTest, TypingWithoutACompanyRecordIsRefused)
{
    frmCompany* f = OpenBlankCompanyScreen();
    // An empty number caption is how the screen looks with no company record; the typing below is
    // refused because of it.
    f->lblCo->SetCaption(QString());
    dialogs.ExpectMsgBox(QStringLiteral("Please click the New button to create a new company."), ui::vbOK,
                         QStringLiteral("Company Data"));
    Type(f->txtAddress1, QStringLiteral("1"));
    EXPECT_EQ(f->txtAddress1->Text(), QString());
    Type(f->txtCoName, QStringLiteral("A"));
    EXPECT_EQ(f->txtCoName->Text(), QString());
    // The refusal empties the whole box, the text it held before as well as the new key.
    f->txtName2->SetText(QStringLiteral("kept?"));
    Type(f->txtName2, QStringLiteral("B"));
    EXPECT_EQ(f->txtName2->Text(), QString());
}

TEST_F(CompanyTest, StateListTakesLettersOnlyAndChecksTheCodeOnLeaving)
{
    frmCompany* f = OpenBlankCompanyScreen();
    f->cboState->SetText(QStringLiteral("NY"));
    // A letter typed onto a complete code starts a new one, in capitals, rather than making a
    // third character.
    Type(f->cboState, QStringLiteral("c"));
    EXPECT_EQ(f->cboState->Text(), QStringLiteral("C"));
    f->cboState->SetText(QStringLiteral("NY"));
    // A digit is not taken, yet the old code goes too, so the box ends up empty.
    Type(f->cboState, QStringLiteral("5"));
    EXPECT_EQ(f->cboState->Text(), QString());
    f->cboState->SetText(QStringLiteral("ZZ"));
    dialogs.ExpectMsgBox(QStringLiteral("Please select a proper state."), ui::vbOK, QStringLiteral("Company Data"));
    Focus(f->txtZip);
    Settle();
    EXPECT_TRUE(f->cboState->HasFocus());
}

TEST_F(CompanyTest, UnsavedEditsAreOfferedBeforeTheWindowCloses)
{
    // The default company has id 1, the one opened on the next line.
    AddCompany({});
    frmCompany* f = OpenStoredCompanyScreen(1);
    Type(f->txtAddress2, QStringLiteral("Suite 4"));
    dialogs.ExpectMsgBox(QStringLiteral("You have unsaved data.  Do you want to go back and click Save on the form screen to save your data?  No goes on without saving."),
                         ui::vbYes, QStringLiteral("Company Data"));
    // Yes keeps the window open with the edit still unsaved, which is why the second close asks
    // again; No then lets it go.
    testing_support::KitAccess::CloseByUser(*f);
    Settle();
    EXPECT_TRUE(ui::Forms::IsLoaded<frmCompany>());
    dialogs.ExpectMsgBox(Containing(QStringLiteral("You have unsaved data.")), ui::vbNo);
    testing_support::KitAccess::CloseByUser(*f);
    Settle();
    EXPECT_FALSE(ui::Forms::IsLoaded<frmCompany>());
}

// ---- the blink -------------------------------------------------------------------------------------

TEST_F(CompanyTest, BlinkMarksTheFirstEmptyRequiredBoxOnItsOnTicks)
{
    frmCompany* f = OpenBlankCompanyScreen();
    const QColor red(255, 0, 0);
    // The blank screen's TIN is empty already; emptying the city gives a second candidate, so the
    // test can tell that one box is marked and not both.
    f->txtCity->SetText(QString());
    // From -1 the first tick is an "on" one. The handler is called directly, so the result does
    // not hang on the clock.
    gBlinkPhase = -1;
    gTimerTicks = 0;
    f->Timer1_Timer();
    EXPECT_EQ(f->txtTIN->BackColor(), red);
    EXPECT_NE(f->txtCity->BackColor(), red); // only the first empty box
    f->Timer1_Timer();
    EXPECT_NE(f->txtTIN->BackColor(), red);
    f->Timer1_Timer();
    EXPECT_EQ(f->txtTIN->BackColor(), red);
    f->Timer1_Timer(); // the fourth tick leaves a red box red
    EXPECT_EQ(f->txtTIN->BackColor(), red);
    EXPECT_EQ(gTimerTicks, 4);
}

TEST_F(CompanyTest, BlinkTurnsTheSavedCaptionRedAndBackAtTheFourthTick)
{
    AddCompany({});
    frmCompany* f = OpenStoredCompanyScreen(1);
    const QColor red(255, 0, 0);
    // Kept before any tick, because after the fourth the test knows just that the colour is not
    // red; it is put back below so that the last comparison is exact.
    const QColor normal = f->pnlStatus->ForeColor();
    f->pnlStatus->SetCaption(QStringLiteral("Company updated."));
    // Starting at 0 makes the first tick an "off" one, the reverse of the test above.
    gBlinkPhase = 0;
    gTimerTicks = 0;
    f->Timer1_Timer(); // phase was off: colours restored
    EXPECT_NE(f->pnlStatus->ForeColor(), red);
    f->Timer1_Timer(); // phase on: nothing missing, so the caption
    EXPECT_EQ(f->pnlStatus->ForeColor(), red);
    f->Timer1_Timer();
    f->Timer1_Timer();
    EXPECT_NE(f->pnlStatus->ForeColor(), red);
    f->pnlStatus->SetForeColor(normal);
    // The phase is "on" again but the tick count is not reset, so the caption must stay as it is
    // because the four ticks are used up.
    gBlinkPhase = -1;
    f->Timer1_Timer(); // later ticks change nothing
    EXPECT_EQ(f->pnlStatus->ForeColor(), normal);
    // The stored company has these boxes filled, so the ticks had no box to mark.
    for (ui::TextBox* t : {f->txtTIN, f->txtCoName, f->txtPhone})
        EXPECT_NE(t->BackColor(), red);
}
