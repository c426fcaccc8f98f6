// The Form 1094-C screen beside the data list: opening a company's transmittal, Parts I and II,
// the checks before a save, the save itself, the corrected switch and the recipient list.
#include "TransmittalFixture.h"
#include "support/Screenshots.h"
#include "support/ShellRecorder.h"
#include "data/Services.h"
#include <QFontMetrics>
#include <functional>

using namespace transmittal_test;
using testing_support::Click;
using testing_support::Containing;
using testing_support::Type;

namespace {

const QString kSaved = "Tax form has been saved.";
const QString kWarningTitle = "Authoritative Transmittal Warning";

// Company 1 has three uncorrected 1095-C forms and one corrected one, which is where the totals 3
// and 1 in the tests come from. Changing these seeds shifts the expected counts, list orders and
// rebuild totals below.
class TransmittalScreen : public TransmittalTest {
protected:
    void SetUp() override
    {
        TransmittalTest::SetUp();
        AddCompany(1, "ACME");
        // Names are seeded in their stored form, with a double quote for the apostrophe, so the
        // list has to turn O"BRIEN back into O'BRIEN.
        AddEmployee(1, 1, "111-22-0003", "ANN", "O\"BRIEN");
        AddEmployee(1, 2, "111-22-0001", "BOB", "JONES");
        // The overlong surname makes this the widest line of the recipient list, which the scroll
        // width check relies on.
        AddEmployee(1, 3, "111-22-0002", "CAROL", "WOLFESCHLEGELSTEINHAUSENBERGERDORFF-SMITHSONIAN");
        AddEmployee(1, 4, "111-22-0004", "DAN", "WHITE");
        AddForm("1095C", 1, 1, true);
        AddForm("1095C", 1, 2, true);
        AddForm("1095C", 1, 3, true);
        // The last argument marks the form as corrected, so employee 4 is left out of the ordinary
        // transmittal and is the only one in the corrected one.
        AddForm("1095C", 1, 4, true, "X");
        // The key has to be set before the builds, because they work on the company listed here; a
        // later test lists "2" and builds that company's transmittal the same way.
        ListWithKey("1");
        // Both rows must exist before a test starts: saves update the ordinary one, and several
        // checks need the corrected one to prove that it stayed untouched. ASSERT stops the setup
        // if either build fails.
        ASSERT_TRUE(Build1094C());
        ASSERT_TRUE(Build1094CCorrected());
    }

    frm1094C* OpenWithCompany()
    {
        // The screen is opened first and the company picked afterwards, as it is the pick in the
        // data list that loads the transmittal into the open screen.
        frm1094C* s = OpenScreen();
        ChooseCompany(1);
        return s;
    }

    // The government entity's eight boxes, typed.
    static void TypeGovernmentEntity(frm1094C* s, const QString& state = "NY", const QString& phone = "(518) 555-0199")
    {
        // Typed keys go to boxes on the tab in front, so the tab is selected first. Tests that
        // call SetText instead can fill boxes on any tab.
        s->tab1094C->SetTab(0);
        Type(s->txtName, "CITY OF O'NEIL");
        Type(s->txtEIN, "201234567");
        Type(s->txtAddress, "2 Hall Rd");
        Type(s->txtCity, "Albany");
        Type(s->txtState, state);
        Type(s->txtPostal, "12207");
        Type(s->txtContact, "ANN O'HARA");
        Type(s->txtPhone, phone);
    }

    // Reads company 1's uncorrected row. A NULL column also comes back as an empty string, so
    // tests that must tell NULL from empty call Stored and isNull instead.
    static QString Stored1(const QString& column) { return Stored(1, "", column).toString(); }
};

TEST_F(TransmittalScreen, OpensTheCompanysTransmittalBesideTheDataList)
{
    frm1094C* s = OpenWithCompany();
    frmDataList* list = frmDataListForm();
    EXPECT_EQ(s->Caption(), "Tax Form 1094-C");
    EXPECT_EQ(s->lblFormYear->Caption(), "2015");
    EXPECT_EQ(s->txt_ALE_Name->Text(), "ACME");
    EXPECT_EQ(s->txt_ALE_EIN->Text(), "20-1234567");
    EXPECT_EQ(s->txt_ALE_Contact->Text(), "PAT LEE");
    EXPECT_EQ(s->txt1095Ctotal->Text(), "3");
    EXPECT_EQ(s->txtCorrected->Text(), "");
    // The flag is 0 for no edits and -1 for unsaved ones. Filling the boxes during a load must
    // leave it at 0, or the unsaved data question would come up for a form nobody touched.
    EXPECT_EQ(s->Changed(), 0);
    EXPECT_FALSE(s->txt20->Enabled()) << "line 19 empty: Part II switched off";
    EXPECT_FALSE(s->Picture2->Enabled());
    EXPECT_FALSE(list->cmdNew->Enabled());
    EXPECT_EQ(s->KeptCompanyName(), list->txtCompany->Text());

    // The recipients the transmittal covers: uncorrected forms only, by control number and SSN,
    // apostrophes restored, the list wide enough to scroll to its widest line.
    Db().Execute("INSERT INTO ControlID (COMPANYID, PERSID, TaxForm, CLIENTID, AccountNumber) VALUES (1, 2, '1095C', '1', 'A1')");
    // The list was filled when the company was picked, so it has to be searched again to see the
    // account number just inserted.
    s->SearchEmployee1094C();
    ASSERT_EQ(list->lstFinishedW2->ListCount(), 3);
    // Employees 3 and 1 have no account number and sort by SSN, 0002 before 0003. Employee 2 has
    // A1 and so comes last despite the lowest SSN, 0001. The number after the tabs is the
    // employee's PERSID.
    EXPECT_EQ(list->lstFinishedW2->List(0), "  111-22-0002 :  WOLFESCHLEGELSTEINHAUSENBERGERDORFF-SMITHSONIAN, CAROL\t\t\t\t3");
    EXPECT_EQ(list->lstFinishedW2->List(1), "  111-22-0003 :  O'BRIEN, ANN\t\t\t\t1");
    EXPECT_EQ(list->lstFinishedW2->List(2), "  111-22-0001 :  JONES, BOB\t\t\t\t2") << "a control number sorts after none";
    // The expected width is measured with the list's own font rather than written down, so the
    // check holds on machines with other fonts. The screen keeps it in pixels while the list takes
    // twips.
    const int widest = QFontMetrics(list->lstFinishedW2->Font()).horizontalAdvance(list->lstFinishedW2->List(0));
    // Guards the comparison itself: were the font to measure close to nothing, the equalities
    // below would prove little.
    EXPECT_GT(widest, 300);
    EXPECT_EQ(s->RecipientListExtent(), widest);
    EXPECT_EQ(list->lstFinishedW2->HorizontalExtent(), ui::PixelsToTwips(widest));

    for (int tab = 0; tab < 4; ++tab) {
        s->tab1094C->SetTab(tab);
        testing_support::SaveScreenshot(s, QString("frm1094C_part%1").arg(tab + 1));
    }
}

TEST_F(TransmittalScreen, SavesPartsIAndIIThroughTheDataList)
{
    frm1094C* s = OpenWithCompany();
    TypeGovernmentEntity(s);
    EXPECT_EQ(s->txtEIN->Text(), "20-1234567");
    // Typing, unlike loading, sets the unsaved flag, which the save later returns to 0.
    EXPECT_EQ(s->Changed(), -1);

    dialogs.ExpectMsgBox(Containing("\"Authoritative Transmittal.\"  On Part II, Line 20"), ui::vbOK, kWarningTitle);
    Click(s->txt19);
    EXPECT_EQ(s->txt19->Text(), "X");
    EXPECT_TRUE(s->Picture2->Enabled());
    s->tab1094C->SetTab(1);
    Type(s->txt20, "3a");
    EXPECT_EQ(s->txt20->Text(), "3") << "a count takes digits only";
    Click(s->txt21No);
    Click(s->txt22A);
    Click(s->txt22D);
    Type(s->txtTitle, "CHIEF FINANCIAL OFFICER");
    s->tab1094C->SetTab(2);
    Type(s->Part3Box(23, frm1094C::ColYes), "X");
    Type(s->Part3Box(23, frm1094C::ColC), "12");
    testing_support::SaveScreenshot(s, "frm1094C_part3_filled");
    s->tab1094C->SetTab(1);
    testing_support::SaveScreenshot(s, "frm1094C_part2_filled");

    dialogs.ExpectMsgBox(kSaved, ui::vbOK, QString("1094-C"));
    Click(s->cmdSave);
    // Stored with the double quote in place of the typed apostrophe; the reload at the end of the
    // test shows the way back.
    EXPECT_EQ(Stored1("GOV_NAME"), "CITY OF O\"NEIL");
    EXPECT_EQ(Stored1("GOV_TIN"), "20-1234567");
    EXPECT_EQ(Stored1("GOV_CONTACT"), "ANN O\"HARA");
    EXPECT_EQ(Stored1("TITLE"), "CHIEF FINANCIAL OFFICER");
    EXPECT_EQ(Stored1("BOX19"), "X");
    // Read as a number because the count is compared by value, not by how the column happens to be
    // stored.
    EXPECT_EQ(Stored(1, "", "BOX20").toLongLong(), 3);
    EXPECT_EQ(Stored1("BOX21_NO") + Stored1("BOX21_YES"), "X");
    // Boxes A and D were clicked and B was not, so two marks are expected from the three columns.
    EXPECT_EQ(Stored1("BOX22_A") + Stored1("BOX22_B") + Stored1("BOX22_D"), "XX");
    EXPECT_EQ(Stored1("BOX17"), "");
    EXPECT_EQ(Stored1("BOX23_YES") + "|" + Stored1("BOX23_C"), "X|12");
    EXPECT_EQ(Stored(1, "", "TOTAL1095C").toLongLong(), 3);
    // The save must neither remove nor duplicate the corrected row, and the NULL title below shows
    // that it did not write into it either.
    EXPECT_EQ(Rows1094C(1, "X"), 1);
    EXPECT_TRUE(Stored(1, "X", "TITLE").isNull()) << "the corrected transmittal is another row";

    EXPECT_EQ(s->Changed(), 0);
    EXPECT_EQ(s->tab1094C->Tab(), 0);
    EXPECT_TRUE(s->lblRecordUpdated->Visible());
    EXPECT_EQ(s->lblRecordUpdated->Caption(), "1094-C form updated.");
    // The ticks are fired by hand so that the test need not wait for real time. The first leaves
    // the notice up; the second hides it and stops the timer.
    s->Timer1->OnTimer();
    EXPECT_TRUE(s->lblRecordUpdated->Visible());
    s->Timer1->OnTimer();
    EXPECT_FALSE(s->lblRecordUpdated->Visible()) << "the notice hides at the second tick";
    EXPECT_FALSE(s->Timer1->Enabled());

    // Reloaded, the stored text shows as typed.
    Open1094C();
    // The same screen object is loaded again, so these values come from the stored row and no
    // longer from the typing.
    EXPECT_EQ(s->txtName->Text(), "CITY OF O'NEIL");
    EXPECT_EQ(s->txt21No->Text(), "X");
    EXPECT_TRUE(s->txt20->Enabled());
}

// The recipient list orders by the employees' account numbers as stored (the one kept for the
// 1095-C in the table of account numbers before an employee's own) and changes none of them.
TEST_F(TransmittalScreen, TheRecipientListReadsTheAccountNumbersAndKeepsThem)
{
    // The CASE has no ELSE, so employee 4 ends up with a NULL account number. That gives the later
    // comparison a NULL to watch as well as three values.
    Db().Execute("UPDATE PERSON SET ControlID = CASE PERSID WHEN 1 THEN 'C-3' WHEN 2 THEN 'B-2' WHEN 3 THEN 'Z-9' END "
                 "WHERE COMPANYID = 1");
    // Employee 3 now has two numbers, Z-9 of her own and A-1 in the table. If her own were used
    // she would come last instead of first.
    Db().Execute("INSERT INTO ControlID (COMPANYID, PERSID, TaxForm, CLIENTID, AccountNumber) VALUES (1, 3, '1095C', '1', 'A-1')");
    const auto accounts = [] {
        // group_concat skips NULLs, so they are written out as '<null>'; otherwise a NULL turned
        // into a value, or the reverse, could be harder to place. Here the result is
        // "C-3,B-2,Z-9,<null>".
        return Scalar("SELECT group_concat(IFNULL(ControlID, '<null>'), ',') FROM (SELECT ControlID FROM PERSON ORDER BY PERSID)")
            .toString();
    };
    const QString before = accounts();
    frm1094C* s = OpenWithCompany();
    frmDataList* list = frmDataListForm();
    // The first pass reads the list as the company pick filled it, the second after a fresh
    // search, so a search that altered the numbers would show in the order or in the comparison.
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_EQ(list->lstFinishedW2->ListCount(), 3);
        // The expected order A-1, B-2, C-3 gives SSNs 0002, 0001, 0003. Sorting by SSN alone would
        // give 0001 first, so the test cannot pass by accident.
        EXPECT_TRUE(list->lstFinishedW2->List(0).startsWith("  111-22-0002 ")) << "A-1 from the table";
        EXPECT_TRUE(list->lstFinishedW2->List(1).startsWith("  111-22-0001 ")) << "B-2";
        EXPECT_TRUE(list->lstFinishedW2->List(2).startsWith("  111-22-0003 ")) << "C-3";
        EXPECT_EQ(accounts(), before);
        s->SearchEmployee1094C();
    }
}

// The contact and telephone saved on the 1094-C screen stay through every route that rebuilds
// the stored 1094-C (a 1095-C saved, the data list closed, a 1095-C import), printed with its
// forms or not; the count of forms is counted anew, and the screen shows what is stored.
TEST_F(TransmittalScreen, TheContactSavedOnTheScreenStaysThroughEveryRebuild)
{
    // Each route is a callable, so the same checks run after every way of rebuilding. The first
    // two go through the entry screen hooks; the import route names the company by its key.
    const struct {
        const char* name;
        std::function<void()> rebuild;
    } routes[] = {
        {"1095-C saved or data list closed", [] { RunEntry(entryScreens().build1094C); }},
        {"corrected 1095-C saved", [] { RunEntry(entryScreens().build1094C); RunEntry(entryScreens().build1094CCorrected); }},
        {"1095-C import", [] { ASSERT_TRUE(Build1094CForCompany("1")); }},
    };
    frm1094C* s = OpenWithCompany();
    ASSERT_EQ(s->txt_ALE_Contact->Text(), "PAT LEE") << "a new 1094-C starts with the company's contact";
    // Type adds keys to what the box already holds, so the loaded contact is emptied first;
    // otherwise the new name would be appended to PAT LEE.
    s->txt_ALE_Contact->SetText(QString());
    Type(s->txt_ALE_Contact, "RIA O'NEIL");
    s->txt_ALE_Phone->SetText(QString());
    Type(s->txt_ALE_Phone, "2125550123");
    s->tab1094C->SetTab(1);
    Type(s->txtTitle, "CFO");
    dialogs.ExpectMsgBox(kSaved, ui::vbOK, QString("1094-C"));
    Click(s->cmdSave);
    dialogs.VerifyAndClear();
    // These are ASSERTs because every round below compares against the values saved here.
    ASSERT_EQ(Stored1("P_CONTACT"), "RIA O\"NEIL");
    ASSERT_EQ(Stored1("P_PHONE"), "(212) 555-0123");

    // Employees 1 to 4 come from the setup. Each round adds the next one, so six rounds run from 5
    // to 10.
    int pers = 4;
    for (const bool printed : {false, true}) {
        // Runs once on entering the second half, before its three routes, and so marks the forms
        // that exist by then.
        if (printed)
            Db().Execute("UPDATE [1095C] SET PRINTED = -1, YEAR = 'C94' WHERE COMPFEDID = 1");
        for (const auto& route : routes) {
            SCOPED_TRACE(std::string(route.name) + (printed ? ", printed" : ""));
            ++pers;
            // The number is padded to two digits, so employee 5 gets 111-22-0005 and employee 10
            // gets 111-22-0010, and no SSN repeats.
            AddEmployee(1, pers, QString("111-22-00%1").arg(pers, 2, 10, QChar('0')), "NEW", "HIRE");
            // A new form in each round changes the right total, so a rebuild that merely left the
            // old row alone would fail on the count.
            AddForm("1095C", 1, pers, true);
            route.rebuild();
            EXPECT_EQ(Stored1("P_CONTACT"), "RIA O\"NEIL");
            EXPECT_EQ(Stored1("P_PHONE"), "(212) 555-0123");
            EXPECT_EQ(Stored1("TITLE"), "CFO");
            // One of the employees, number 4, has a corrected form that this transmittal does not
            // count. After the first addition there are 5 employees and 4 counted forms.
            EXPECT_EQ(Stored(1, "", "TOTAL1095C").toLongLong(), pers - 1) << "the forms counted anew";
            // The corrected row was never edited on the screen, so it must still show the
            // company's contact and not the one saved on the ordinary row.
            EXPECT_EQ(Stored(1, "X", "P_CONTACT").toString(), "PAT LEE") << "the corrected 1094-C keeps its own too";

            Open1094C();
            EXPECT_EQ(s->txt_ALE_Contact->Text(), "RIA O'NEIL");
            EXPECT_EQ(s->txt_ALE_Phone->Text(), "(212) 555-0123");
            EXPECT_EQ(s->txt1095Ctotal->Text(), QString::number(pers - 1));
            EXPECT_EQ(s->Changed(), 0);
        }
    }
}

// The title keeps its apostrophe (stored as the database's double quote); the state box takes a
// state code only (TransmittalValueBoxesTest).
TEST_F(TransmittalScreen, AnApostropheInTheTitleSavesIntact)
{
    frm1094C* s = OpenWithCompany();
    // The state is typed in lower case and found in the row as NY.
    TypeGovernmentEntity(s, "ny", "(518) 555-0199");
    s->tab1094C->SetTab(1);
    Type(s->txtTitle, "O'WNER");
    dialogs.ExpectMsgBox(kSaved, ui::vbOK, QString("1094-C"));
    Click(s->cmdSave);
    EXPECT_EQ(Stored1("GOV_STATE"), "NY");
    EXPECT_EQ(Stored1("GOV_PHONE"), "(518) 555-0199");
    EXPECT_EQ(Stored1("TITLE"), "O\"WNER");
    // The two rows are the ordinary and the corrected transmittal from the setup.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1094C]"), 2) << "no other row touched or added";
}

TEST_F(TransmittalScreen, AnEmptyLine18SavesTheRest)
{
    frm1094C* s = OpenWithCompany();
    s->txt1095Ctotal->SetText("");
    s->tab1094C->SetTab(1);
    Type(s->txtTitle, "CFO");
    dialogs.ExpectMsgBox(kSaved, ui::vbOK, QString("1094-C"));
    Click(s->cmdSave);
    EXPECT_TRUE(Stored(1, "", "TOTAL1095C").isNull());
    EXPECT_EQ(Stored1("TITLE"), "CFO");
    EXPECT_EQ(Stored(1, "", "BOX20").toLongLong(), 3) << "an empty line 20 keeps the stored count";
}

TEST_F(TransmittalScreen, ARefusedStatementStoresNothingAndSaysSo)
{
    // The save writes in more than one statement. Each trigger makes the database abort the one
    // that sets its column, TITLE for the first and BOX36_NAME for the second.
    const struct {
        const char* what;
        const char* trigger;
    } cases[] = {
        {"the first statement", "CREATE TRIGGER refuse BEFORE UPDATE OF TITLE ON [1094C] BEGIN SELECT RAISE(ABORT, 'refused'); END"},
        {"the second statement",
         "CREATE TRIGGER refuse BEFORE UPDATE OF BOX36_NAME ON [1094C] BEGIN SELECT RAISE(ABORT, 'refused'); END"},
    };
    frm1094C* s = OpenWithCompany();
    // In the second case the title's statement has already gone through when the later one is
    // refused, so a NULL title afterwards shows that the whole save was undone.
    for (const auto& c : cases) {
        Db().Execute(c.trigger);
        s->tab1094C->SetTab(1);
        Type(s->txtTitle, "CFO");
        ASSERT_EQ(s->Changed(), -1);
        dialogs.ExpectMsgBox(Containing("could not be saved"), ui::vbOK, QString("1094-C"));
        Click(s->cmdSave);
        EXPECT_EQ(dialogs.Shown().back().icon, ui::vbCritical) << c.what;
        EXPECT_FALSE(dialogs.MessageTexts().contains(kSaved)) << c.what;
        EXPECT_TRUE(Stored(1, "", "TITLE").isNull()) << c.what;
        // The edits stay marked as unsaved after the failure, so the user can try again and is
        // still asked before leaving.
        EXPECT_EQ(s->Changed(), -1) << c.what;
        // The timer belongs to the "form updated" notice, which must not start for a save that
        // failed.
        EXPECT_FALSE(s->Timer1->Enabled()) << c.what;
        // Both cases create a trigger of the same name, so it has to go before the next round.
        Db().Execute("DROP TRIGGER refuse");
        // Without emptying the box the next round would type on to the text left here and hold
        // CFOCFO.
        s->txtTitle->SetText("");
    }
}

// Each case spoils one thing, or several to show which is reported first, and expects one message,
// a tab and a cursor position. When adding a case, keep everything that is checked before it
// filled in, or an earlier message will answer instead.
TEST_F(TransmittalScreen, ChecksStopAtTheFirstFaultAndStoreNothing)
{
    using Set = std::function<void(frm1094C*)>;
    // The marks of lines 19 and 21 as the user sets them: clicked, they open the parts they govern.
    auto mark19 = [this](frm1094C* s) {
        dialogs.ExpectMsgBox(Containing("\"Authoritative Transmittal.\"  On Part II"), ui::vbOK, kWarningTitle);
        s->tab1094C->SetTab(0);
        Click(s->txt19);
    };
    auto mark21 = [](frm1094C* s, ui::TextBox* yesOrNo) {
        s->tab1094C->SetTab(1);
        Click(yesOrNo);
    };
    auto part3Complete = [&](frm1094C* s) {
        mark19(s);
        s->txt20->SetText("3");
        mark21(s, s->txt21No);
        s->Part3Box(23, frm1094C::ColYes)->SetText("X");
        s->Part3Box(23, frm1094C::ColB)->SetText("10");
        s->Part3Box(23, frm1094C::ColC)->SetText("12");
    };
    // One row of the table: set spoils the freshly loaded form, and the rest says what the refused
    // save must show. The message is either the full text or a Containing match for those that go
    // on with further explanation.
    struct Case {
        const char* what;
        Set set;
        testing_support::TextMatch message;
        QString title;
        int tab;
        std::function<ui::Control*(frm1094C*)> cursor; // the box the message names; null: none (the cursor stays on Save)
    };
    const QString t = "1094-C";
    const Case cases[] = {
        {"box 5 before the title", [](frm1094C* s) { s->txt_ALE_State->SetText(""); s->txtTitle->SetText(""); },
         "Please enter valid state or province in Box 5.", t, 0, [](frm1094C* s) { return s->txt_ALE_State; }},
        {"box 6", [](frm1094C* s) { s->txt_ALE_Postal->SetText(""); },
         "Please enter valid country and ZIP or foreign postal code in Box 6.", t, 0, [](frm1094C* s) { return s->txt_ALE_Postal; }},
        // A filer's state or ZIP code of marks that are not printed alone (a transmittal stored by
        // an older version) is not given, and asked for with the same words.
        {"box 5 of writing-direction marks alone", [](frm1094C* s) { s->txt_ALE_State->SetText(QStringLiteral("\u2067\u2069")); },
         "Please enter valid state or province in Box 5.", t, 0, [](frm1094C* s) { return s->txt_ALE_State; }},
        {"box 6 of a zero-width space and marks alone",
         [](frm1094C* s) { s->txt_ALE_Postal->SetText(QStringLiteral("\u202B\u200B\u202C")); },
         "Please enter valid country and ZIP or foreign postal code in Box 6.", t, 0, [](frm1094C* s) { return s->txt_ALE_Postal; }},
        {"box 7", [](frm1094C* s) { s->txt_ALE_Contact->SetText(""); }, "Please enter valid contact name in Box 7.", t, 0,
         [](frm1094C* s) { return s->txt_ALE_Contact; }},
        {"box 8", [](frm1094C* s) { s->txt_ALE_Phone->SetText(""); }, "Please enter valid contact phone number in Box 8.", t, 0,
         [](frm1094C* s) { return s->txt_ALE_Phone; }},
        // A telephone number as every telephone of the program is taken: ten digits.
        {"box 8 of seven digits", [](frm1094C* s) { s->txt_ALE_Phone->SetText("555-0100"); },
         testing_support::Containing("Please enter valid contact phone number in Box 8.\n\n"), t, 0, [](frm1094C* s) { return s->txt_ALE_Phone; }},
        {"box 8 with words", [](frm1094C* s) { s->txt_ALE_Phone->SetText("call 5185550100"); },
         testing_support::Containing("Please enter valid contact phone number in Box 8.\n\n"), t, 0, [](frm1094C* s) { return s->txt_ALE_Phone; }},
        {"boxes 9 to 16 partly filled", [](frm1094C* s) { s->txtCity->SetText("Troy"); }, "Please complete Boxes 9 to 16.", t, 0,
         [](frm1094C* s) { return s->txtName; }},
        {"box 16 of eleven digits",
         [](frm1094C* s) {
             // All eight boxes are filled, so the complaint about incomplete boxes is out of the
             // way and only the telephone with its eleven digits is left to refuse.
             TypeGovernmentEntity(s, "NY", "2-518-555-0199");
         },
         testing_support::Containing("Please enter valid contact phone number in Box 16.\n\n"), t, 0,
         [](frm1094C* s) { return s->txtPhone; }},
        {"authoritative without line 20",
         [&](frm1094C* s) { mark19(s); mark21(s, s->txt21Yes); },
         "You have marked this 1094-C transmittal form as the \"Authoritative Transmittal.\"\r\n\r\nIn order to complete this "
         "form you must:\r\n    1. Complete Line 20\r\n    2. Complete Line 21\r\n",
         kWarningTitle, 1, [](frm1094C* s) { return s->txt20; }},
        {"title", [](frm1094C* s) { s->txtTitle->SetText(""); }, "Please enter valid title.", t, 1,
         [](frm1094C* s) { return s->txtTitle; }},
        {"column A needs line 23 or every month",
         [&](frm1094C* s) {
             part3Complete(s);
             s->Part3Box(23, frm1094C::ColYes)->SetText("");
             for (int line = 24; line <= 34; ++line)
                 s->Part3Box(line, frm1094C::ColYes)->SetText("X");
         },
         "Please complete Part III, Column A.", t, 2, [](frm1094C* s) { return s->Part3Box(23, frm1094C::ColYes); }},
        {"column B", [&](frm1094C* s) { part3Complete(s); s->Part3Box(23, frm1094C::ColB)->SetText(""); },
         "Please complete Part III, Column B.", t, 2, [](frm1094C* s) { return s->Part3Box(23, frm1094C::ColB); }},
        {"column C even with the 98% method",
         [&](frm1094C* s) {
             // Columns B and C are both empty, yet the message names C. Box 22 D lifts the need
             // for B but not for C.
             part3Complete(s);
             s->txt22D->SetText("X");
             s->Part3Box(23, frm1094C::ColB)->SetText("");
             s->Part3Box(23, frm1094C::ColC)->SetText("");
         },
         "Please complete Part III, Column C.", t, 2, [](frm1094C* s) { return s->Part3Box(23, frm1094C::ColC); }},
        {"column D for a group member",
         [&](frm1094C* s) { part3Complete(s); mark21(s, s->txt21Yes); },
         "Please complete Part III, Column D.", t, 2, [](frm1094C* s) { return s->Part3Box(23, frm1094C::ColD); }},
        {"column E with section 4980H relief", [&](frm1094C* s) { part3Complete(s); s->txt22C->SetText("X"); },
         "Please complete Part III, Column E.", t, 2, [](frm1094C* s) { return s->Part3Box(23, frm1094C::ColE); }},
        {"an EIN being refused", [](frm1094C* s) { s->SetInvalidEin(true); }, "Please enter a valid EIN.", "Invalid EIN", 3,
         nullptr},
        {"Part IV for a group member",
         [&](frm1094C* s) {
             part3Complete(s);
             mark21(s, s->txt21Yes);
             s->Part3Box(30, frm1094C::ColD)->SetText("X");
             s->Part4Name(40)->SetText("HALF");
         },
         "Part IV is required.", t, 3, [](frm1094C* s) { return s->Part4Name(36); }},
        {"a half-filled Part IV line",
         [&](frm1094C* s) {
             part3Complete(s);
             mark21(s, s->txt21Yes);
             s->Part3Box(30, frm1094C::ColD)->SetText("X");
             s->Part4Name(36)->SetText("SISTER CO");
             s->Part4Ein(36)->SetText("20-7654321");
             s->Part4Name(38)->SetText("HALF");
             s->Part4Ein(52)->SetText("20-1111111");
         },
         "Part IV, Line 38 is required.", t, 3, [](frm1094C* s) { return s->Part4Ein(38); }},
    };
    frm1094C* s = OpenWithCompany();
    for (const Case& c : cases) {
        // The refused EIN is a flag on the screen set by one of the cases, so it is reset before
        // each one rather than left to the reload.
        s->SetInvalidEin(false);
        ASSERT_TRUE(Open1094C());
        // Set before the case runs, so that the title is not the fault found, while a case can
        // still empty it.
        s->txtTitle->SetText("CFO");
        c.set(s);
        // Putting the first tab in front means that an expected tab of 1, 2 or 3 can only come
        // from the refused save moving there.
        s->tab1094C->SetTab(0);
        dialogs.ExpectMsgBox(c.message, ui::vbOK, c.title);
        Click(s->cmdSave);
        dialogs.VerifyAndClear();
        EXPECT_EQ(s->tab1094C->Tab(), c.tab) << c.what;
        // With no box to point at, the focus stays where the click put it, on Save.
        if (c.cursor)
            EXPECT_EQ(s->ActiveControl(), c.cursor(s)) << c.what;
        else
            EXPECT_EQ(s->ActiveControl(), s->cmdSave) << c.what;
        // The built rows have no title, so a title in either row would mean that something was
        // written.
        EXPECT_EQ(Count("SELECT COUNT(*) FROM [1094C] WHERE TITLE IS NOT NULL"), 0) << c.what;
    }

    // All checks passing: saved, tab and cursor as they were apart from the save's own first tab.
    ASSERT_TRUE(Open1094C());
    s->txtTitle->SetText("CFO");
    dialogs.ExpectMsgBox(kSaved, ui::vbOK, t);
    Click(s->cmdSave);
    EXPECT_EQ(Stored1("TITLE"), "CFO");
}

// Ten digits written any way a telephone number is written are stored as the telephone boxes lay
// them out, in Box 8 and in Box 16.
TEST_F(TransmittalScreen, TelephoneNumbersOfTenDigitsAreStoredLaidOut)
{
    frm1094C* s = OpenWithCompany();
    // Box 16 is typed with dots and Box 8 is set in one go with hyphens; both end up stored in the
    // same layout with brackets.
    TypeGovernmentEntity(s, "NY", "518.555.0199");
    s->txt_ALE_Phone->SetText("518-555-0100");
    s->tab1094C->SetTab(1);
    Type(s->txtTitle, "CFO");
    dialogs.ExpectMsgBox(kSaved, ui::vbOK, QString("1094-C"));
    Click(s->cmdSave);
    dialogs.VerifyAndClear();
    EXPECT_EQ(Stored1("P_PHONE"), "(518) 555-0100");
    EXPECT_EQ(Stored1("GOV_PHONE"), "(518) 555-0199");
}

TEST_F(TransmittalScreen, Line19AndLine21SwitchTheOtherParts)
{
    frm1094C* s = OpenWithCompany();
    dialogs.ExpectMsgBox(Containing("Authoritative"), ui::vbOK, kWarningTitle);
    Click(s->txt19);
    s->tab1094C->SetTab(1);
    Click(s->txt21Yes);
    EXPECT_TRUE(s->Picture4->Enabled());
    s->tab1094C->SetTab(3);
    Type(s->Part4Name(36), "SISTER CO");
    s->tab1094C->SetTab(2);
    Type(s->Part3Box(24, frm1094C::ColD), "X");
    s->tab1094C->SetTab(1);
    // The answer No has to remove what only a Yes allows, so that no leftover group data remains
    // in boxes the user can no longer reach.
    Click(s->txt21No);
    EXPECT_EQ(s->txt21Yes->Text(), "");
    EXPECT_EQ(s->Part3Box(24, frm1094C::ColD)->Text(), "") << "No blanks column (d)";
    EXPECT_EQ(s->Part4Name(36)->Text(), "");
    EXPECT_FALSE(s->Picture4->Enabled());

    // Types into Yes while No is marked, which shows that an ignored key leaves the other box
    // alone too.
    Type(s->txt21Yes, "a");
    EXPECT_EQ(s->txt21Yes->Text(), "");
    EXPECT_EQ(s->txt21No->Text(), "X") << "a key that is no click changes nothing";
    Type(s->txt21Yes, " ");
    EXPECT_EQ(s->txt21Yes->Text(), "X") << "Space is the click";
    EXPECT_EQ(s->txt21No->Text(), "") << "which blanks the other line-21 box";
    EXPECT_TRUE(s->Picture4->Enabled());
    Type(s->txt21No, "x");

    // Box 22 C is a toggle: this click marks it and the one after column (e) is filled takes it
    // off.
    Click(s->txt22C);
    s->tab1094C->SetTab(2);
    Type(s->Part3Box(25, frm1094C::ColE), "A");
    s->tab1094C->SetTab(1);
    Click(s->txt22C);
    EXPECT_EQ(s->Part3Box(25, frm1094C::ColE)->Text(), "") << "unmarking line 22 C blanks column (e)";

    s->tab1094C->SetTab(0);
    Click(s->txt19);
    EXPECT_FALSE(s->txt20->Enabled());
    EXPECT_FALSE(s->Picture2->Enabled());
    EXPECT_FALSE(s->Picture4->Enabled());
}

// A line-21 answer comes off by Delete however it went on (Space, a typed X, a click), though its
// click and Space only mark it. The save then sees line 21 unanswered and asks for it; the answer
// given last is the one stored.
TEST_F(TransmittalScreen, ALine21AnswerComesOffByDeleteAndTheSaveStoresWhatIsShown)
{
    frm1094C* s = OpenWithCompany();
    TypeGovernmentEntity(s);
    dialogs.ExpectMsgBox(Containing("Authoritative"), ui::vbOK, kWarningTitle);
    Click(s->txt19);
    dialogs.VerifyAndClear();
    s->tab1094C->SetTab(1);
    Type(s->txt20, "3");
    Click(s->txt22D);
    Type(s->txtTitle, "CFO");
    s->tab1094C->SetTab(2);
    Type(s->Part3Box(23, frm1094C::ColYes), "X");
    Type(s->Part3Box(23, frm1094C::ColC), "12");
    s->tab1094C->SetTab(1);

    const std::pair<const char*, std::function<void(ui::TextBox*)>> ways[] = {
        {"Space", [](ui::TextBox* box) { Type(box, " "); }},
        {"a typed x", [](ui::TextBox* box) { Type(box, "x"); }},
        {"a click", [](ui::TextBox* box) { Click(box); }},
    };
    // Two boxes and three ways make six rounds. Each ends with both boxes blank, which is the
    // state the next one starts from.
    for (ui::TextBox* box : {s->txt21Yes, s->txt21No})
        for (const auto& [what, putOn] : ways) {
            SCOPED_TRACE(std::string(what) + (box == s->txt21Yes ? " on Yes" : " on No"));
            putOn(box);
            ASSERT_EQ(box->Text(), "X");
            Type(box, " ");
            EXPECT_EQ(box->Text(), "X") << "Space does what the click does: it marks";
            testing_support::PressKey(box, ui::vbKeyDelete);
            EXPECT_EQ(s->txt21Yes->Text() + "|" + s->txt21No->Text(), "|");
        }

    dialogs.ExpectMsgBox(Containing("2. Complete Line 21"), ui::vbOK, kWarningTitle);
    Click(s->cmdSave);
    dialogs.VerifyAndClear();
    EXPECT_EQ(Stored1("BOX19"), "") << "nothing stored";

    // Yes is given and taken back before No is typed, so the row must hold only the later answer.
    Click(s->txt21Yes);
    testing_support::PressKey(s->txt21Yes, ui::vbKeyDelete);
    Type(s->txt21No, "X");
    dialogs.ExpectMsgBox(kSaved, ui::vbOK, QString("1094-C"));
    Click(s->cmdSave);
    dialogs.VerifyAndClear();
    EXPECT_EQ(Stored1("BOX21_YES") + "|" + Stored1("BOX21_NO"), "|X");
}

// Line 19 by keys alone, Space or a typed X: the mark, its notice and Part II follow as they do
// a click, lines 20 and 21 take the keys that the save then asks for, and the form is saved. A
// blank or another key never goes into the box, nor into any other mark of Part II.
TEST_F(TransmittalScreen, Line19AndItsPartsAnswerTheKeyboardAsTheMouse)
{
    frm1094C* s = OpenWithCompany();
    TypeGovernmentEntity(s);
    for (const QString& key : {QStringLiteral(" "), QStringLiteral("x")}) {
        SCOPED_TRACE("key \"" + key.toStdString() + "\"");
        s->tab1094C->SetTab(0);
        // Tried while the box is empty, so any of these keys getting through would show as text or
        // as a mark.
        for (const QString& other : {QStringLiteral("a"), QStringLiteral("-"), QStringLiteral("\b")}) {
            Type(s->txt19, other);
            EXPECT_EQ(s->txt19->Text(), "") << other.toStdString();
        }
        EXPECT_FALSE(s->txt20->Enabled());
        dialogs.ExpectMsgBox(Containing("\"Authoritative Transmittal.\"  On Part II, Line 20"), ui::vbOK, kWarningTitle);
        Type(s->txt19, key);
        dialogs.VerifyAndClear();
        EXPECT_EQ(s->txt19->Text(), "X");
        ASSERT_TRUE(s->Picture2->Enabled());
        ASSERT_TRUE(s->txt20->Enabled());
        s->tab1094C->SetTab(1);
        Type(s->txt20, "3");
        Type(s->txt21No, key);
        EXPECT_EQ(s->txt21No->Text(), "X");
        Type(s->txt22A, " ");
        // Three keys in a row: x marks the box, the blank unmarks it and the hyphen is ignored,
        // leaving it empty.
        Type(s->txt22B, "x -");
        Type(s->txt22D, "X");
        EXPECT_EQ(s->txt22A->Text(), "X");
        EXPECT_EQ(s->txt22D->Text(), "X");
        EXPECT_EQ(s->txt22B->Text(), "") << "x marks, Space then takes the mark off, - does nothing";
        Type(s->txtTitle, "CFO");
        s->tab1094C->SetTab(2);
        Type(s->Part3Box(23, frm1094C::ColYes), key);
        Type(s->Part3Box(24, frm1094C::ColNo), " ");
        Type(s->Part3Box(23, frm1094C::ColC), "12");
        EXPECT_EQ(s->Part3Box(23, frm1094C::ColYes)->Text(), "X");
        EXPECT_EQ(s->Part3Box(24, frm1094C::ColNo)->Text(), "") << "line 23 marked closes the months, as for a click";
        dialogs.ExpectMsgBox(kSaved, ui::vbOK, QString("1094-C"));
        Click(s->cmdSave);
        dialogs.VerifyAndClear();
        EXPECT_EQ(Stored1("BOX19"), "X");
        EXPECT_EQ(Stored(1, "", "BOX20").toLongLong(), 3);
        EXPECT_EQ(Stored1("BOX21_NO") + "|" + Stored1("BOX21_YES"), "X|");
        EXPECT_EQ(Stored1("BOX22_A") + "|" + Stored1("BOX22_B") + "|" + Stored1("BOX22_D"), "X||X");
        EXPECT_EQ(Stored1("BOX23_YES"), "X");

        s->tab1094C->SetTab(0);
        Type(s->txt19, " ");
        EXPECT_EQ(s->txt19->Text(), "") << "Space takes the mark off";
        EXPECT_FALSE(s->txt20->Enabled());
        EXPECT_FALSE(s->Picture2->Enabled());
        EXPECT_EQ(s->txt20->Text(), "") << "and blanks what it closes, as the click does";
    }
}

TEST_F(TransmittalScreen, ALoadWithLine19EmptyBlanksPartsIIIAndIV)
{
    Db().Execute("UPDATE [1094C] SET BOX19 = '', BOX21_YES = 'X', BOX23_YES = 'X', BOX36_NAME = 'SISTER CO' WHERE COMPFEDID = 1");
    frm1094C* s = OpenWithCompany();
    EXPECT_EQ(s->Part3Box(23, frm1094C::ColYes)->Text(), "");
    EXPECT_EQ(s->Part4Name(36)->Text(), "");
    EXPECT_EQ(s->txt21Yes->Text(), "");
    EXPECT_FALSE(s->Picture2->Enabled());
    EXPECT_FALSE(s->Picture4->Enabled());
    // Blanking the boxes during the load must not count as an edit by the user.
    EXPECT_EQ(s->Changed(), 0);

    Db().Execute("UPDATE [1094C] SET BOX19 = 'X', BOX21_YES = 'X', BOX23_YES = 'X', BOX36_NAME = 'O\"NEIL CO' WHERE COMPFEDID = 1");
    ASSERT_TRUE(Open1094C());
    EXPECT_EQ(s->Part3Box(23, frm1094C::ColYes)->Text(), "X");
    EXPECT_EQ(s->Part4Name(36)->Text(), "O'NEIL CO");
    EXPECT_TRUE(s->Picture4->Enabled());
}

TEST_F(TransmittalScreen, TheCorrectedBoxLoadsTheOtherTransmittal)
{
    // The corrected box chooses which of the company's two rows is shown, and the recipient list
    // changes with it: three forms for the ordinary one, employee 4 alone for the corrected one.
    frm1094C* s = OpenWithCompany();
    frmDataList* list = frmDataListForm();
    Click(s->txtCorrected);
    EXPECT_EQ(s->txtCorrected->Text(), "X");
    EXPECT_EQ(s->txt1095Ctotal->Text(), "1");
    ASSERT_EQ(list->lstFinishedW2->ListCount(), 1);
    EXPECT_TRUE(list->lstFinishedW2->List(0).startsWith("  111-22-0004"));

    Click(s->txtCorrected);
    EXPECT_EQ(s->txtCorrected->Text(), "");
    EXPECT_EQ(s->txt1095Ctotal->Text(), "3");
    EXPECT_EQ(list->lstFinishedW2->ListCount(), 3);

    // Without a corrected transmittal the screen says so and keeps the mark.
    Db().Execute("DELETE FROM [1094C] WHERE CORRECTED = 'X'");
    dialogs.ExpectMsgBox("No 1094-C information for this employer.", ui::vbOK, QString("1094-C"));
    Click(s->txtCorrected);
    EXPECT_EQ(s->txtCorrected->Text(), "X");
    // The boxes are emptied, so the other transmittal's data does not stay on view under the
    // corrected mark.
    EXPECT_EQ(s->txt_ALE_Name->Text(), "");
    EXPECT_EQ(list->lstFinishedW2->ListCount(), 1) << "the list follows the kind the box shows";
}

TEST_F(TransmittalScreen, TheMenuEntryOpensTheScreenAndClosingItClosesTheDataList)
{
    // Goes through the entry hook instead of the OpenScreen helper, so the data list is prepared
    // and shown by hand first.
    frmDataList* list = frmDataListForm();
    list->lblForm->SetCaption("1094C");
    ShowDataList();
    testing_support::Settle();
    entryScreens().open1094C();
    testing_support::Settle();
    frm1094C* s = ui::Forms::Find<frm1094C>();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->Visible());
    ChooseCompany(1);
    EXPECT_EQ(s->txt_ALE_Name->Text(), "ACME");

    s->Unload();
    // Closing one form closes the other in turn, so pending work is let through before either is
    // looked up.
    testing_support::Settle();
    EXPECT_EQ(ui::Forms::Find<frm1094C>(), nullptr);
    EXPECT_EQ(ui::Forms::Find<frmDataList>(), nullptr);
}

TEST_F(TransmittalScreen, CountsTakeDigitsAndTheEinIsFormattedAsTyped)
{
    frm1094C* s = OpenWithCompany();
    // Emptied first because the loaded 3 would otherwise stand before the typed digits.
    s->txt1095Ctotal->SetText("");
    Type(s->txt1095Ctotal, "1x2");
    EXPECT_EQ(s->txt1095Ctotal->Text(), "12");
    Type(s->txtEIN, "1");
    EXPECT_EQ(s->txtEIN->Text(), "1");
    // The hyphen comes with the second digit, not with the third.
    Type(s->txtEIN, "2");
    EXPECT_EQ(s->txtEIN->Text(), "12-");
    // After "12-" the digits 3 to 9 fill the seven places left, the a is dropped, and the final 0
    // would be a tenth digit.
    Type(s->txtEIN, "3a4567890");
    EXPECT_EQ(s->txtEIN->Text(), "12-3456789") << "letters ignored, a tenth digit not taken";
}

} // namespace

namespace {

// Yes means going back to save, so it cancels the action, and No carries it out and drops the
// edits. Keep this in mind when reading the answers queued below.
const QString kUnsaved = "You have unsaved data.  Do you want to go back and click Save on the form screen to save your data?  No goes on without saving.";

TEST_F(TransmittalScreen, ClosingOrPrintingWithUnsavedEditsAsksFirst)
{
    frm1094C* s = OpenWithCompany();
    s->tab1094C->SetTab(1);
    Type(s->txtTitle, "CFO");

    dialogs.ExpectMsgBox(kUnsaved, ui::vbYes, QString("1094-C"));
    // Closes the form the way its user would, which brings up the question.
    testing_support::KitAccess::CloseByUser(*s);
    testing_support::Settle();
    ASSERT_NE(ui::Forms::Find<frm1094C>(), nullptr) << "Yes stays to save";

    int printScreens = 0;
    // Replaces the hook that opens the print screen with a counter, so the test can tell whether
    // printing went ahead without opening anything.
    entryScreens().showTaxPrint = [&] { ++printScreens; };
    dialogs.ExpectMsgBox(kUnsaved, ui::vbYes, QString("1094-C"));
    Click(s->cmdCompPrint);
    EXPECT_EQ(printScreens, 0);
    ASSERT_NE(ui::Forms::Find<frm1094C>(), nullptr);

    // The recorder has to exist before the click, so that the opened document is noted. Reading
    // the instructions does not leave the form, and no question is queued for it.
    testing_support::ShellRecorder shell;
    Click(s->lblInstruction);
    EXPECT_EQ(shell.Opened(), QStringList{AppPath() + "Instructions/i109495c.pdf"});

    // Reset so that the -1 seen afterwards is known to come from this click.
    gPrintScreenOpen = 0;
    dialogs.ExpectMsgBox(kUnsaved, ui::vbNo, QString("1094-C"));
    Click(s->cmdCompPrint);
    testing_support::Settle();
    EXPECT_EQ(printScreens, 1);
    EXPECT_EQ(gPrintScreenOpen, -1);
    EXPECT_EQ(ui::Forms::Find<frm1094C>(), nullptr) << "the data list closed, and the screen with it";
    EXPECT_EQ(ui::Forms::Find<frmDataList>(), nullptr);
    EXPECT_TRUE(Stored(1, "", "TITLE").isNull()) << "No goes on without saving";
}

// Another company picked in the data list loads its transmittal over the screen: with an unsaved
// entry (line 18, the contact, the title, the corrected mark) the screen asks first; Yes keeps the
// entries and the company they belong to, No loads the other company.
TEST_F(TransmittalScreen, AnotherCompanyPickedWithUnsavedEditsAsksFirst)
{
    // The second company needs a form and a built transmittal of its own, as picking it must load
    // something that can be told from ACME's.
    AddCompany(2, "BETA");
    AddEmployee(2, 5, "111-22-0005", "EVE", "KIM");
    AddForm("1095C", 2, 5, true);
    ListWithKey("2");
    ASSERT_TRUE(Build1094C());

    // The box is given as a function because every round opens a new screen, so a pointer taken
    // beforehand would not do.
    struct Change {
        const char* what;
        std::function<void(frm1094C*)> act;
        std::function<ui::TextBox*(frm1094C*)> box;
        const char* shown;
    };
    const Change changes[] = {
        {"line 18 typed", [](frm1094C* s) { s->txt1095Ctotal->SetText(""); Type(s->txt1095Ctotal, "16"); },
         [](frm1094C* s) { return s->txt1095Ctotal; }, "16"},
        {"the contact typed", [](frm1094C* s) { s->txt_ALE_Contact->SetText(""); Type(s->txt_ALE_Contact, "JO"); },
         [](frm1094C* s) { return s->txt_ALE_Contact; }, "JO"},
        {"the title typed", [](frm1094C* s) { s->tab1094C->SetTab(1); Type(s->txtTitle, "CFO"); },
         [](frm1094C* s) { return s->txtTitle; }, "CFO"},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // Each round opens the screen anew, since the end of the previous one unloads the data
        // list.
        frm1094C* s = OpenWithCompany();
        frmDataList* list = frmDataListForm();
        c.act(s);
        ASSERT_EQ(s->Changed(), -1);

        dialogs.ExpectMsgBox(kUnsaved, ui::vbYes, QString("1094-C"));
        ChooseCompany(2);
        testing_support::Settle();
        dialogs.VerifyAndClear();
        EXPECT_EQ(c.box(s)->Text(), c.shown) << "the typed entry stays";
        EXPECT_EQ(s->txt_ALE_Name->Text(), "ACME");
        // The pick has already changed the data list when the question comes, so after Yes both
        // the company id and the combo box have to be back at company 1. Otherwise a later save
        // could be taken for the wrong company.
        EXPECT_EQ(list->txtCompID->Text(), "1") << "the company of the entries stays chosen";
        EXPECT_EQ(CompanyIdOfEntry(list->cboCompany->Text()), 1);
        EXPECT_EQ(s->Changed(), -1);

        dialogs.ExpectMsgBox(kUnsaved, ui::vbNo, QString("1094-C"));
        ChooseCompany(2);
        testing_support::Settle();
        dialogs.VerifyAndClear();
        EXPECT_EQ(s->txt_ALE_Name->Text(), "BETA");
        EXPECT_EQ(list->txtCompID->Text(), "2");
        // In the first round 16 was typed over the 3, so this shows that the dropped entry never
        // reached the row.
        EXPECT_EQ(Stored(1, "", "TOTAL1095C").toLongLong(), 3) << "No goes on without saving";
        EXPECT_TRUE(Stored(1, "", "TITLE").isNull());

        // Nothing typed: a pick asks nothing.
        ChooseCompany(1);
        testing_support::Settle();
        EXPECT_EQ(s->txt_ALE_Name->Text(), "ACME");
        list->Unload();
        testing_support::Settle();
    }
}

// A 1094-B screen stands in until the real one exists.
class Stand1094B : public ui::Form, public Screen1094B {
public:
    // The class is both a form and the 1094-B interface, and hands itself to the interface as its
    // form, so opening a 1094-B can find it among the forms.
    Stand1094B() : ui::Form("frm1094B"), Screen1094B(this) {}
    QStringList calls;
    void Clear1094B() override { calls << "Clear1094B"; }
    void SetName1094B(const QString&) override {}
    void SetLineObj1094B() override
    {
        // Reads the working table at the moment of the call, so the recorded text also proves that
        // the count was there before the screen was told to show it.
        calls << "SetLineObj1094B " + Scalar("SELECT totCount FROM Temp1094B").toString();
    }
    void SearchEmployee1094B() override {}
    void Update1094B() override {}
};

TEST_F(TransmittalScreen, The1094BOpenDerivesTheRecordForItsScreen)
{
    AddForm("1095B", 1, 1, true);
    ListWithKey("1");
    // The call still reports success and leaves the working table empty, so having no such screen
    // is not an error.
    EXPECT_TRUE(Open1094B()) << "without a 1094-B screen nothing happens";
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Temp1094B"), 0);

    auto* b = ui::Forms::Get<Stand1094B>();
    ASSERT_TRUE(Open1094B());
    EXPECT_EQ(b->calls, QStringList{"SetLineObj1094B 1"});

    // Stores a 1094-B first, so that the empty table at the end shows a removal. The forms behind
    // it are then deleted.
    ASSERT_TRUE(Build1094B());
    Db().Execute("DELETE FROM [1095B]");
    b->calls.clear();
    dialogs.ExpectMsgBox("No 1094-B information for this company.", ui::vbOK, QString("1094-B"));
    ASSERT_TRUE(Open1094B());
    // With no forms left the screen is only cleared and never asked to show a record; the outdated
    // row goes, and the data list returns to having no company chosen.
    EXPECT_EQ(b->calls, QStringList{"Clear1094B"});
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1094B]"), 0);
    EXPECT_EQ(frmDataListForm()->txtCompany->Text(), "Select Payer");
    EXPECT_EQ(frmDataListForm()->txtCompID->Text(), "");
}

} // namespace
