// New, Save and Delete of the data list on the stand-in tax-form screens, the transmittal codes,
// and what the data list hands on when it loses the focus or closes.
#include "DataListFixture.h"
#include "companies/frmCompany.h"
#include <QRegularExpression>

using namespace datalist_test;
using testing_support::Click;
using testing_support::ClickTwiceQuickly;
using testing_support::Pick;

namespace {

class DataListCommands : public DataListTest {
protected:
    void SetUp() override
    {
        DataListTest::SetUp();
        // Employees 1 to 5 have no form and make up the top list; 6 and 7 have a stored 1095-C and
        // make up lstFinishedW2, 6 marked as corrected by the "X". List indexes and counts in the
        // tests rest on this: five entries above, two below.
        AddCompany(1, "ACME", "20-1234567", "0001");
        AddEmployee(1, 1, "111-22-3331", "ANN", "SMITH");
        AddEmployee(1, 2, "111-22-3332", "BOB", "JONES");
        AddEmployee(1, 3, "111-22-3333", "CAROL", "BLACK");
        AddEmployee(1, 4, "111-22-3334", "DAN", "WHITE");
        AddEmployee(1, 5, "111-22-3335", "EVE", "ADAMS");
        AddEmployee(1, 6, "111-22-3336", "FRED", "KING");
        AddForm("1095C", 1, 6, "1", "111-22-3336", "FRED", "KING", true, "X");
        AddEmployee(1, 7, "111-22-3337", "GINA", "LANE");
        AddForm("1095C", 1, 7, "1", "111-22-3337", "GINA", "LANE", true);
    }
    // The log is cleared after the company is chosen, so the calls that the choice itself makes do
    // not mix with those of the test's own clicks.
    Test1095C* OpenWithCompany()
    {
        auto* screen = Open<Test1095C>("1095C");
        ChooseCompany(1);
        Calls().clear();
        return screen;
    }
};

TEST_F(DataListCommands, NewWithoutACompanyAsksForOne)
{
    // No company is chosen after the open. The caption staying "&Delete" shows that the list did
    // not go into its new-form state, where the button reads "&Cancel".
    Open<Test1095C>("1095C");
    dialogs.ExpectMsgBox("Please select a company.", ui::vbOK, QString("1095-C"));
    Click(frmDataListForm()->cmdNew);
    EXPECT_EQ(frmDataListForm()->cmdDelete->Caption(), "&Delete");
}

TEST_F(DataListCommands, NewAsksAboutUnsavedEditsAndEntersTheNewFormState)
{
    auto* screen = OpenWithCompany();
    frmDataList* list = frmDataListForm();
    // Index 1 is the second of the five, with the SSN ending in 3332. Setting bChange to -1 then
    // marks the screen as holding unsaved edits without typing any.
    Pick(list->lstEmployee, 1);
    screen->bChange = -1;

    dialogs.ExpectMsgBox(kUnsaved, ui::vbYes, QString("1095-C"));
    Click(list->cmdNew);
    EXPECT_EQ(list->cmdDelete->Caption(), "&Delete") << "Yes goes back to save";
    EXPECT_EQ(screen->txt_SSN->Text(), "111-22-3332");

    // The edits are still unsaved after the first answer, so the same question comes again; No
    // gives them up and goes on to the new form.
    dialogs.ExpectMsgBox(kUnsaved, ui::vbNo, QString("1095-C"));
    Calls().clear();
    Click(list->cmdNew);
    // Employer and employee shown, picked from the top list: the employee part starts empty.
    EXPECT_EQ(Calls(), QStringList({"Clear1095Cemployee"}));
    EXPECT_TRUE(screen->txt_SSN->HasFocus());
    EXPECT_EQ(list->cmdDelete->Caption(), "&Cancel");
    EXPECT_TRUE(list->cmdDelete->Enabled());
    EXPECT_EQ(list->cmdSave->Caption(), "&Save");
    // Whatever could move the list to another record, company or search is locked while a new form
    // is open, and the pick is dropped, so the half-entered form cannot be replaced under the
    // user.
    for (ui::Control* c : std::initializer_list<ui::Control*>{list->lstEmployee, list->lstFinishedW2, list->cboCompany,
                                                              list->txtCompany, list->cboSort, list->txtSearch, list->optTop,
                                                              list->optBottom, list->cmdSearch, list->cmdNew})
        EXPECT_FALSE(c->Enabled()) << c->Name().toStdString();
    EXPECT_EQ(list->lstEmployee->ListIndex(), -1);
    EXPECT_EQ(screen->cmdDelete->Caption(), "&Cancel");
    EXPECT_FALSE(screen->cmdNew->Enabled());
    EXPECT_FALSE(screen->cmdCompPrint->Enabled());
    EXPECT_TRUE(screen->cmdSave->Enabled());
}

TEST_F(DataListCommands, NewOnAnEmptyScreenPrefillsTheEmployer)
{
    // Nothing was picked, so the whole form is cleared before SetCompInfo fills in the employer;
    // the other order would wipe the employer again. The focus goes to the first name here, but to
    // the SSN when an employee was shown.
    auto* screen = OpenWithCompany();
    Click(frmDataListForm()->cmdNew);
    EXPECT_EQ(Calls(), QStringList({"Clear1095Cform", "SetCompInfo", "Clear1095Cemployee"}));
    EXPECT_EQ(screen->txtCompName->Text(), "ACME");
    EXPECT_EQ(Scalar("SELECT Comp_ID FROM TempInfo").toString(), "20-1234567");
    EXPECT_TRUE(screen->txt_FName->HasFocus());
}

TEST_F(DataListCommands, NewOnThe1095BClearsWhatTheShownFormHolds)
{
    struct Case {
        const char* employer;
        const char* issuer;
        const char* line28;
        QStringList calls;
    };
    const Case cases[] = {
        {"", "ISSUER", "", {"Clear1095Bholder", "Clear1095B_Part2"}},
        {"ACME", "", "", {"Clear1095Bholder", "Clear1095B_Part3"}},
        {"ACME", "ISSUER", "", {"Clear1095Bholder"}},
        {"", "", "", {}},
        {"ACME", "ISSUER", "ANN SMITH", {}},
    };
    auto* screen = Open<Test1095B>("1095B");
    ChooseCompany(1);
    frmDataList* list = frmDataListForm();
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1/%2/%3").arg(c.employer, c.issuer, c.line28).toStdString());
        screen->txtCompName->SetText(c.employer);
        screen->txtIssuerName->SetText(c.issuer);
        screen->txt28->SetText(c.line28);
        Calls().clear();
        Click(list->cmdNew);
        EXPECT_EQ(Calls(), c.calls);
        EXPECT_EQ(list->cmdDelete->Caption(), "&Cancel");
        EXPECT_EQ(screen->cmdDelete->Caption(), "&Cancel");
        // New is disabled while a new form is open, so without this cancel the next case's click
        // would have no effect.
        Click(list->cmdDelete); // back to the normal state
    }
}

TEST_F(DataListCommands, DeleteOnThe1095BVoidsAndRebuildsThe1094B)
{
    AddForm("1095B", 1, 2, "1", "111-22-3332", "BOB", "JONES", true);
    auto* screen = Open<Test1095B>("1095B");
    ChooseCompany(1);
    frmDataList* list = frmDataListForm();
    Pick(list->lstFinishedW2, 0);
    ASSERT_EQ(screen->txt_FName->Text(), "BOB");
    Calls().clear();
    dialogs.ExpectMsgBox("Are you sure you want to delete this 1095-B transaction?\r\n\r\nThis 1095-B was printed.", ui::vbYes, QString("1095-B"));
    Click(list->cmdDelete);
    // The void is stored by Update1095B while the screen still holds the form; clearing first
    // would leave nothing to store. The 1094-B follows last, built from what remains. Just the
    // first three calls are compared, and the line below checks that the other form's transmittal
    // was left alone.
    EXPECT_EQ(Calls().mid(0, 3), QStringList({"Update1095B", "Clear1095B_Part234", "Build1094B"}));
    EXPECT_FALSE(Calls().contains("Build1094C"));
    // Voiding ends in the row being gone from the table, not in a row with a mark.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095B] WHERE PERSID = 2"), 0);
}

TEST_F(DataListCommands, SavingANewFormStoresItRebuildsTheTransmittalAndReloadsTheCompany)
{
    auto* screen = OpenWithCompany();
    frmDataList* list = frmDataListForm();
    Click(list->cmdNew);
    screen->txt_SSN->SetText("555-66-7777");
    screen->txt_FName->SetText("NEW");
    screen->txtLast->SetText("HIRE");
    screen->txtPersID->SetText("40");
    // A blank employee record that no form refers to: the save's upkeep has to take it away, which
    // the count of empty SSNs below checks.
    Db().Execute("INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME) VALUES (99, 1, '', '')");
    Calls().clear();

    Click(list->cmdSave); // no "Tax form has been saved." box: none is expected

    // The checks come first so that a refused form stores nothing. The employee is stored before
    // the form, and the form's row is inserted before Update1095C fills it.
    EXPECT_EQ(Calls().mid(0, 5), QStringList({"Verify1095C", "SaveNewEmp", "Insert1095C", "Update1095C", "Build1094C"}));
    EXPECT_EQ(Calls().count("Build1094C"), 2) << "once before and once after the company is reloaded";
    EXPECT_EQ(Calls().last(), "Build1094CCorrected");
    // FINISHED is compared with zero, not with 1, because the program's flags hold -1 for yes.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C] WHERE R_SSN = '555-66-7777' AND FINISHED <> 0"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSON WHERE SSN = ''"), 0);
    EXPECT_EQ(list->cmdSave->Caption(), "&Edit");
    EXPECT_EQ(list->cmdDelete->Caption(), "&Delete");
    EXPECT_TRUE(list->cmdNew->Enabled());
    EXPECT_TRUE(list->lstEmployee->Enabled());
    EXPECT_EQ(screen->cmdDelete->Caption(), "&Delete");
    EXPECT_TRUE(screen->cmdCompPrint->Enabled());
    // The two finished forms of the fixture and the new one.
    EXPECT_EQ(list->lstFinishedW2->ListCount(), 3);
}

// The upkeep after a save removes blank employee records of the company saved: rows that hold
// nothing a user typed and have no form. An employee with a name stays, whatever his SSN holds,
// with a form or without, of this company or another; one with a form stays in any case.
TEST_F(DataListCommands, TheUpkeepAfterASaveRemovesOnlyTheCompanysRecordsThatHoldNothingTyped)
{
    // A second company shows whether the upkeep keeps to the company saved: it has a named record
    // and a blank one, and both must still be there at the end.
    AddCompany(2, "OTHER", "20-7654321", "0002");
    // Employees 8 and 9 have names but no SSN, and each has a form of a different kind, so neither
    // a lack of an SSN nor the kind of form may count against them.
    AddEmployee(1, 8, "", "HAL", "MOORE");
    AddForm("1095C", 1, 8, "1", "", "HAL", "MOORE", true);
    AddEmployee(1, 9, "", "IDA", "NASH");
    AddForm("1095B", 1, 9, "1", "", "IDA", "NASH", true);
    AddEmployee(1, 10, "", "LOU", "FAY");                // named, no SSN, no form
    AddEmployee(2, 1, "", "JANE", "ROE");                // of another company, no SSN, no form
    AddEmployee(2, 2, "", "", "");                       // blank, but of another company
    // Names or an address alone: something a user typed.
    Db().Execute("INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME, LNAME, NAME2) VALUES (11, 1, '', '', '', 'ACME TRUST')");
    // Each of these rows has a single sort of typed value, so the test for blankness has to look
    // at the address, the suffix and the phone and not just at the SSN and the names.
    Db().Execute("INSERT INTO PERSON (PERSID, COMPANYID, SSN, ADDRESS1, CITY) VALUES (12, 1, '', '12 Oak St', 'Dayton')");
    Db().Execute("INSERT INTO PERSON (PERSID, COMPANYID, SSN, SUFFIX) VALUES (13, 1, NULL, 'Jr')");
    Db().Execute("INSERT INTO PERSON (PERSID, COMPANYID, SSN, PHONE) VALUES (14, 1, '', '(614) 555-0100')");
    // Blank records of the company: one without a form (blanks and Nulls alone, with the columns
    // the program fills itself), one whose form is another company's.
    Db().Execute("INSERT INTO PERSON (PERSID, COMPANYID, COMP_ID, SSN, FNAME, LNAME, NAMELIST, ADDRESS1) VALUES "
                 "(99, 1, '20-1234567', '', '  ', NULL, ',', ' ')");
    // PERSID numbers repeat from one company to another, so a form counts for an employee just
    // when its company matches too. The form stored next is company 2's number 98 and does not
    // keep this record.
    Db().Execute("INSERT INTO PERSON (PERSID, COMPANYID, SSN) VALUES (98, 1, '')");
    AddForm("1095C", 2, 98, "1", "", "", "", true);
    // A blank record with a form of the company stays with its form.
    Db().Execute("INSERT INTO PERSON (PERSID, COMPANYID, SSN) VALUES (97, 1, '')");
    AddForm("1095C", 1, 97, "1", "", "", "", true);
    auto* screen = OpenWithCompany();
    frmDataList* list = frmDataListForm();
    Click(list->cmdNew);
    screen->txt_SSN->SetText("555-66-7777");
    screen->txt_FName->SetText("NEW");
    screen->txtLast->SetText("HIRE");
    screen->txtPersID->SetText("40");
    Click(list->cmdSave);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C] WHERE R_SSN = '555-66-7777' AND FINISHED <> 0"), 1);
    // Of the records without an SSN, 98 and 99 are gone and the rest stay. IFNULL is needed for
    // record 13, whose SSN is Null: a plain comparison with '' would leave it out of the list.
    EXPECT_EQ(Scalar("SELECT group_concat(PERSID) FROM (SELECT PERSID FROM PERSON WHERE COMPANYID = 1 AND IFNULL(SSN, '') = '' "
                     "ORDER BY PERSID)")
                  .toString(),
              "8,9,10,11,12,13,14,97");
    EXPECT_EQ(Scalar("SELECT group_concat(PERSID) FROM (SELECT PERSID FROM PERSON WHERE COMPANYID = 2 ORDER BY PERSID)").toString(), "1,2");
    // The kept employees still carry the flag of their form, so the upkeep did not alter the rows
    // it spared.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSON WHERE (PERSID = 8 AND [1095C] = -1) OR (PERSID = 9 AND [1095B] = -1)"), 2);
}

// A record of no company that holds nothing at all (every column Null, as a row made and never
// filled is) goes at the save too, on the new-form and the edit route; one of no company that
// holds anything typed stays.
TEST_F(DataListCommands, TheUpkeepAfterASaveRemovesATrulyEmptyRecord)
{
    auto* screen = OpenWithCompany();
    frmDataList* list = frmDataListForm();
    for (const bool newForm : {true, false}) {
        SCOPED_TRACE(newForm ? "new form" : "edit");
        // The typed rows survive the first turn, as they should; without this delete the second
        // turn would find sixteen of them instead of eight.
        Db().Execute("DELETE FROM PERSON WHERE IFNULL(COMPANYID, 0) <> 1");
        // Three ways to belong to no company: a Null key here, then an empty text, then zero. The
        // second also has a first name made of blanks, which counts as nothing.
        Db().Execute("INSERT INTO PERSON DEFAULT VALUES");
        Db().Execute("INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME) VALUES (NULL, '', NULL, '  ')");
        Db().Execute("INSERT INTO PERSON (PERSID, COMPANYID) VALUES (0, 0)");
        // Typed into a record of no company: the user's, kept.
        for (const char* column : {"SSN", "FNAME", "NAME2", "ADDRESS1", "ZIP", "PHONE", "ControlID", "COUNTRYCODE"})
            Db().Execute(QString("INSERT INTO PERSON (%1) VALUES ('7')").arg(column));
        if (newForm) {
            Click(list->cmdNew);
            screen->txt_SSN->SetText("555-66-7777");
            screen->txt_FName->SetText("NEW");
            screen->txtLast->SetText("HIRE");
            screen->txtPersID->SetText("40");
        } else {
            // The edit route saves an existing employee's form and so does not pass through New.
            // The assertion makes sure a form was loaded before Save is clicked.
            Pick(list->lstEmployee, 0);
            ASSERT_FALSE(screen->txt_FName->Text().isEmpty());
        }
        Click(list->cmdSave);
        // Stops here if the save was refused, since the upkeep's result would then say nothing.
        ASSERT_EQ(gFormSaved, -1);
        // COALESCE takes the first column that is not Null, which is the '7' in each typed row. A
        // surviving empty record would show as "-", and one with a blank name as an empty entry,
        // so a failure tells which kind was left.
        EXPECT_EQ(Scalar("SELECT group_concat(c) FROM (SELECT TRIM(COALESCE(SSN, FNAME, NAME2, ADDRESS1, ZIP, PHONE, ControlID, "
                         "COUNTRYCODE, '-')) AS c FROM PERSON WHERE IFNULL(COMPANYID, 0) <> 1 ORDER BY rowid)")
                      .toString(),
                  "7,7,7,7,7,7,7,7");
    }
    EXPECT_EQ(Scalar("SELECT group_concat(FNAME) FROM (SELECT FNAME FROM PERSON WHERE COMPANYID = 1 ORDER BY PERSID)").toString(),
              "ANN,BOB,CAROL,DAN,EVE,FRED,GINA")
        << "the company's employees stay";
}

// A record of the saved company that holds nothing a user typed goes at the save, however the
// nothing is stored: Null, empty texts, blanks (of any kind the entry step takes away), and its
// company key stored as a text. A record of the company with anything typed stays.
TEST_F(DataListCommands, TheUpkeepAfterASaveRemovesEveryRecordOfTheCompanyThatHoldsNothing)
{
    // Each case inserts one record, number 50, that holds nothing typed, and expects the next save
    // to remove it.
    struct Case {
        const char* name;
        const char* insert;   // one PERSON row, PERSID 50
    };
    // SQLite's TRIM takes away plain spaces by default, so it would leave the tab, the no-break
    // space, the ideographic space char(12288) and the zero-width space char(8203) standing as
    // text. The cases with '1' and ' 1 ' need the company key to be matched by its value, however
    // it is stored.
    const Case blank[] = {
        {"the company key alone", "INSERT INTO PERSON (PERSID, COMPANYID) VALUES (50, 1)"},
        {"Nulls", "INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME, LNAME, ADDRESS1, CITY, STATE, ZIP, ControlID) "
                  "VALUES (50, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)"},
        {"empty texts", "INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME, LNAME, MNAME, SUFFIX, NAME2, ADDRESS1, ADDRESS2, CITY, "
                        "STATE, ZIP, PHONE, PROVINCE, POSTALCODE, COUNTRYCODE, ControlID) "
                        "VALUES (50, 1, '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '')"},
        {"blanks", "INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME, LNAME, ADDRESS1, CITY, ZIP) "
                   "VALUES (50, 1, '   ', ' ', '  ', ' ', '   ', ' ')"},
        {"tabs and no-break spaces", "INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME, LNAME, ADDRESS1) "
                                     "VALUES (50, 1, char(9), char(160), char(12288) || ' ', char(8203))"},
        {"the key stored as a text", "INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME) VALUES (50, '1', '', '')"},
        {"the key as a text with blanks", "INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME) VALUES (50, ' 1 ', '', '')"},
        {"the number stored as a text", "INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME) VALUES ('50', '1', NULL, '  ')"},
        // The country the program fills in itself where none was given: the start's upkeep lays
        // out every record without one as the United States.
        {"the United States the start filled in", "INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME, COUNTRYCODE, COUNTRYNAME) "
                                                  "VALUES (50, 1, '', '', 'US', 'UNITED STATES')"},
        {"the United States' code alone, in small letters", "INSERT INTO PERSON (PERSID, COMPANYID, COUNTRYCODE, COUNTRYNAME) "
                                                            "VALUES (50, 1, 'us', NULL)"},
        {"the United States' name alone", "INSERT INTO PERSON (PERSID, COMPANYID, COUNTRYCODE, COUNTRYNAME) "
                                          "VALUES (50, 1, '', 'United States')"},
    };
    for (const Case& c : blank) {
        SCOPED_TRACE(c.name);
        // The save in the previous turn gave employee 1 a form. Her rows in both form tables and
        // the flag on her own record are taken back, so that she is in the top list again and can
        // be saved anew.
        Db().Execute("DELETE FROM PERSON WHERE PERSID = 50");
        Db().Execute("DELETE FROM [1095C] WHERE PERSID = 1");
        Db().Execute("DELETE FROM [1095C2] WHERE PERSID = 1");
        Db().Execute("UPDATE PERSON SET [1095C] = 0 WHERE PERSID = 1");
        Db().Execute(c.insert);
        // Guards the check at the end of the turn: had the insert stored no record 50, a count of
        // zero after the save would prove nothing.
        ASSERT_EQ(Count("SELECT COUNT(*) FROM PERSON WHERE PERSID = 50"), 1);
        auto* screen = OpenWithCompany();
        frmDataList* list = frmDataListForm();
        // Found by SSN and not by a fixed index, so the place of the extra record in the list does
        // not matter.
        Pick(list->lstEmployee, IndexOfSsn(list->lstEmployee, "111-22-3331"));
        ASSERT_EQ(screen->txt_FName->Text(), "ANN");
        Click(list->cmdSave);
        ASSERT_EQ(gFormSaved, -1);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSON WHERE PERSID = 50"), 0);
        // Closing the list closes the tax-form screen with it, and Settle lets that finish, so the
        // next case opens a new pair instead of meeting the old one.
        list->Unload();
        testing_support::Settle();
    }
    EXPECT_EQ(Scalar("SELECT group_concat(FNAME) FROM (SELECT FNAME FROM PERSON WHERE COMPANYID = 1 ORDER BY PERSID)").toString(),
              "ANN,BOB,CAROL,DAN,EVE,FRED,GINA")
        << "the company's employees stay";
}

// A record that holds nothing but a country other than the one the program fills in itself (a
// code or a name of another country, a territory of the United States) holds something typed,
// and stays.
TEST_F(DataListCommands, TheUpkeepAfterASaveKeepsARecordThatHoldsAnotherCountry)
{
    // Code and name together, a name alone, a territory, and a code alone: either column is enough
    // to keep the record, and "PR" is not taken for the United States.
    const struct {
        const char* code;
        const char* name;
    } countries[] = {{"CA", "CANADA"}, {"", "CANADA"}, {"PR", "PUERTO RICO"}, {"GB", ""}};
    int pers = 50;
    // The numbers run from 50 to 53 in the order of the table, which is what the list at the end
    // names.
    for (const auto& c : countries)
        Db().Execute("INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME, COUNTRYCODE, COUNTRYNAME) VALUES (?, 1, '', '', ?, ?)",
                     {pers++, c.code, c.name});
    auto* screen = OpenWithCompany();
    frmDataList* list = frmDataListForm();
    Pick(list->lstEmployee, IndexOfSsn(list->lstEmployee, "111-22-3331"));
    ASSERT_EQ(screen->txt_FName->Text(), "ANN");
    Click(list->cmdSave);
    ASSERT_EQ(gFormSaved, -1);
    EXPECT_EQ(Scalar("SELECT group_concat(PERSID) FROM (SELECT PERSID FROM PERSON WHERE PERSID >= 50 ORDER BY PERSID)").toString(),
              "50,51,52,53");
}

// An employee whose form was just deleted (Delete, Yes) is still the user's employee: the next
// save keeps him, named without an SSN as he is.
TEST_F(DataListCommands, AnEmployeeWhoseFormWasJustDeletedSurvivesTheNextSave)
{
    AddEmployee(1, 8, "", "ANN", "LEE");
    AddForm("1095C", 1, 8, "1", "", "ANN", "LEE", true);
    auto* screen = OpenWithCompany();
    frmDataList* list = frmDataListForm();
    // Matching a list against a regular expression needs the whole entry to match, hence the ".*"
    // on both sides. No match gives -1, which the assertion catches before the index is used.
    const int ann = int(Entries(list->lstFinishedW2).indexOf(QRegularExpression(".*LEE, ANN.*")));
    ASSERT_GE(ann, 0);
    Pick(list->lstFinishedW2, ann);
    ASSERT_EQ(screen->txt_FName->Text(), "ANN");
    dialogs.ExpectMsgBox("Are you sure you want to delete this 1095-C transaction?\r\n\r\nThis 1095-C was printed.", ui::vbYes, QString("1095-C"));
    Click(list->cmdDelete);
    // The form is gone, and with it what would have kept a record without an SSN; from here on the
    // name alone has to keep the employee.
    ASSERT_EQ(Count("SELECT COUNT(*) FROM [1095C] WHERE PERSID = 8"), 0);

    Click(list->cmdNew);
    screen->txt_SSN->SetText("555-66-7777");
    screen->txt_FName->SetText("NEW");
    screen->txtLast->SetText("HIRE");
    screen->txtPersID->SetText("40");
    dialogs.ExpectMsgBox("Tax form has been saved.", ui::vbOK, QString("1095-C"));
    Click(list->cmdSave);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C] WHERE R_SSN = '555-66-7777' AND FINISHED <> 0"), 1);
    // The SSN is still empty: the save neither removed the record nor filled it in.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSON WHERE COMPANYID = 1 AND PERSID = 8 AND FNAME = 'ANN' AND SSN = ''"), 1);
}

TEST_F(DataListCommands, ANewFormThatFailsItsChecksStaysNew)
{
    auto* screen = OpenWithCompany();
    frmDataList* list = frmDataListForm();
    Click(list->cmdNew);
    screen->verifyPasses = false;
    Calls().clear();
    Click(list->cmdSave);
    // The log ends with the check: no employee, form or transmittal was touched. The list stays
    // locked and still offers Cancel, so the user can correct the form or give it up.
    EXPECT_EQ(Calls(), QStringList({"Verify1095C"}));
    EXPECT_EQ(list->cmdDelete->Caption(), "&Cancel");
    EXPECT_FALSE(list->lstEmployee->Enabled());
    EXPECT_EQ(screen->cmdDelete->Caption(), "&Delete");
}

TEST_F(DataListCommands, SavingAPickedEmployeesFormMovesOnToTheNextEmployee)
{
    auto* screen = OpenWithCompany();
    frmDataList* list = frmDataListForm();
    Pick(list->lstEmployee, 2); // CAROL, the third of five
    ASSERT_EQ(screen->txt_FName->Text(), "CAROL");
    Calls().clear();

    Click(list->cmdSave);

    // The employee is already stored, so SaveNewEmp is not called as it is for a new form; the
    // form's row does not exist yet and is inserted.
    EXPECT_EQ(Calls().mid(0, 5),
              QStringList({"Verify1095C", "Insert1095C", "Update1095C", "Build1094C", "Build1094CCorrected"}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C] WHERE PERSID = 3 AND FINISHED <> 0"), 1);
    // Inserting a form makes a row in the second table as well, so the two tables stay in step.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C2] WHERE PERSID = 3"), 1);
    // CAROL left the top list: the former fourth takes her place and is loaded.
    EXPECT_EQ(list->lstEmployee->ListCount(), 4);
    EXPECT_EQ(list->lstEmployee->ListIndex(), 2);
    EXPECT_EQ(list->lblSSN->Caption(), "111-22-3334");
    EXPECT_EQ(screen->txt_FName->Text(), "DAN");
    // The caption counts from one: index 2 is the third of the four left. The finished list went
    // from two entries to three.
    EXPECT_EQ(list->pnlCount1->Caption(), "3 of 4 employees");
    EXPECT_EQ(list->pnlCount2->Caption(), "3 employees");
}

// The save pauses while the transmittal is rebuilt; a click on Save meanwhile (the pause lets it
// through) runs no second save over the form just stored.
TEST_F(DataListCommands, ASecondClickOnSaveDuringTheSaveIsIgnored)
{
    auto* screen = OpenWithCompany();
    frmDataList* list = frmDataListForm();
    Pick(list->lstEmployee, 2);
    ASSERT_EQ(screen->txt_FName->Text(), "CAROL");
    Calls().clear();
    // The helper returns how many clicks arrived while the save was running. The 1 expected below
    // proves that the second click did get through; otherwise the single calls in the log could
    // simply mean that it came too late.
    const int clicksDuringSave = ClickTwiceQuickly(list, list->cmdSave);
    testing_support::Settle();
    EXPECT_EQ(clicksDuringSave, 1);
    EXPECT_EQ(Calls().count("Verify1095C"), 1);
    EXPECT_EQ(Calls().count("Update1095C"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C] WHERE PERSID = 3"), 1);
    EXPECT_EQ(screen->txt_FName->Text(), "DAN") << "the one save moved on to the next employee";
}

TEST_F(DataListCommands, SavingTheLastTopListEmployeeShowsTheRefilledCount)
{
    auto* screen = OpenWithCompany();
    frmDataList* list = frmDataListForm();
    // Index 4 is the last entry. After the save four entries are left, with indexes 0 to 3, so
    // there is no next employee to move on to and the caption shows the plain count without a
    // position.
    Pick(list->lstEmployee, 4);
    ASSERT_EQ(screen->txt_FName->Text(), "EVE");
    Click(list->cmdSave);
    EXPECT_EQ(list->lstEmployee->ListCount(), 4);
    EXPECT_EQ(list->pnlCount1->Caption(), "4 employees");
}

TEST_F(DataListCommands, SavingAFinishedCorrectedFormResetsItsPrintedFlagAndSaysSo)
{
    auto* screen = OpenWithCompany();
    frmDataList* list = frmDataListForm();
    Pick(list->lstFinishedW2, 0); // FRED, corrected
    ASSERT_EQ(screen->txtCorrected->Text(), "X");
    Calls().clear();
    // Announced before the click because the box opens inside the save.
    dialogs.ExpectMsgBox("Tax form has been saved.", ui::vbOK, QString("1095-C"));

    Click(list->cmdSave);

    EXPECT_EQ(dialogs.Shown().back().icon, ui::vbInformation);
    // The form already has its row, so the save goes from the check straight to the update. The
    // line below looks through the whole log, as an insert later on would be just as wrong.
    EXPECT_EQ(Calls().mid(0, 3), QStringList({"Verify1095C", "Update1095C", "Build1094C"}));
    EXPECT_FALSE(Calls().contains("Insert1095C"));
    // The printed flag goes back to 0 for the form saved, while the other finished form keeps its
    // -1: the reset is bound to the one employee.
    EXPECT_EQ(Count("SELECT PRINTED FROM [1095C] WHERE PERSID = 6"), 0);
    EXPECT_EQ(Count("SELECT PRINTED FROM [1095C] WHERE PERSID = 7"), -1);
}

TEST_F(DataListCommands, AFormOfAnEmployeeNotStoredGoesThroughSaveNewEmp)
{
    auto* screen = OpenWithCompany();
    frmDataList* list = frmDataListForm();
    Pick(list->lstEmployee, 0);
    // Typing another SSN over the picked employee's makes the form belong to somebody the company
    // has no record of, which is what sends the save through SaveNewEmp.
    screen->txt_SSN->SetText("777-88-9999");
    Calls().clear();
    Click(list->cmdSave);
    EXPECT_EQ(Calls().mid(0, 2), QStringList({"Verify1095C", "SaveNewEmp"}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSON WHERE SSN = '777-88-9999' AND COMPANYID = 1"), 1);
}

TEST_F(DataListCommands, AFailedEmployeeCountStopsTheSave)
{
    auto* screen = OpenWithCompany();
    frmDataList* list = frmDataListForm();
    Pick(list->lstEmployee, 0);
    // Without a company the count of employees with this SSN cannot be made. The save has to stop
    // there, for taking the failure as "not stored" would add the employee a second time.
    screen->txtCompanyID->SetText("");
    const long long people = Count("SELECT COUNT(*) FROM PERSON");
    Calls().clear();
    dialogs.ExpectMsgBox(testing_support::Containing("could not be read"), ui::vbOK, QString("1095-C"));
    Click(list->cmdSave);
    // Not even the check ran, so the count comes before the rest of the save; the number of people
    // stored is unchanged as well.
    EXPECT_TRUE(Calls().isEmpty()) << Calls().join(", ").toStdString();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSON"), people);
    EXPECT_EQ(dialogs.Shown().back().icon, ui::vbCritical);
}

TEST_F(DataListCommands, CountEmployeeTinCountsTheScreensCompanyOnly)
{
    AddCompany(2, "BETA CO");
    AddEmployee(2, 1, "999-88-7777", "OTHER", "ONE");
    auto* screen = OpenWithCompany();
    // The company is read from the open screen at each call, so changing this text is enough to
    // move the search to another company.
    screen->txtCompanyID->SetText("1");
    EXPECT_TRUE(CountEmployeeTIN("111-22-3331"));
    EXPECT_FALSE(CountEmployeeTIN("999-88-7777"));
    EXPECT_FALSE(CountEmployeeTIN("111-22-'3331")) << "an apostrophe is a value, not SQL";
    screen->txtCompanyID->SetText("2");
    EXPECT_TRUE(CountEmployeeTIN("999-88-7777"));
    screen->txtCompanyID->SetText("");
    // A failure is thrown and not returned as false, because false means that no such employee is
    // stored and lets a save go on to add one.
    EXPECT_THROW(CountEmployeeTIN("111-22-3331"), db::Error);
}

TEST_F(DataListCommands, DeleteVoidsThePickedFinishedFormAfterTheQuestion)
{
    auto* screen = OpenWithCompany();
    frmDataList* list = frmDataListForm();
    // Index 1 is the second finished form, the one not marked as corrected.
    Pick(list->lstFinishedW2, 1); // GINA
    Calls().clear();
    const QString question = "Are you sure you want to delete this 1095-C transaction?\r\n\r\nThis 1095-C was printed.";

    // The void mark is set by hand, as if the user had ticked the screen's box. After No it must
    // be empty again, or a later save would store a void that was refused.
    screen->txtVoid->SetText("X");
    dialogs.ExpectMsgBox(question, ui::vbNo, QString("1095-C"));
    Click(list->cmdDelete);
    EXPECT_EQ(screen->txtVoid->Text(), "");
    EXPECT_TRUE(Calls().isEmpty());
    EXPECT_EQ(dialogs.Shown().back().icon, ui::vbExclamation);
    EXPECT_EQ(dialogs.Shown().back().defaultButton, 1) << "Enter answers No";

    dialogs.ExpectMsgBox(question, ui::vbYes, QString("1095-C"));
    Click(list->cmdDelete);
    // The update stores the void from the screen, then the employee part is cleared, and both
    // transmittals are rebuilt last so that they no longer count the form.
    EXPECT_EQ(Calls().mid(0, 4), QStringList({"Update1095C", "Clear1095Cemployee", "Build1094C", "Build1094CCorrected"}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C] WHERE PERSID = 7"), 0);
    EXPECT_EQ(list->lstFinishedW2->ListCount(), 1);
    EXPECT_EQ(list->cmdDelete->Caption(), "&Delete");
    // The screen's buttons work again after the deletion; the user can go straight on with another
    // form.
    EXPECT_TRUE(screen->cmdSave->Enabled());
    EXPECT_TRUE(screen->cmdDelete->Enabled());
}

TEST_F(DataListCommands, DeleteNeedsAPickedFinishedForm)
{
    OpenWithCompany();
    frmDataList* list = frmDataListForm();
    // An employee of the top list has no finished form, so a pick there does not count as one for
    // Delete.
    Pick(list->lstEmployee, 0);
    dialogs.ExpectMsgBox("Please select an employee before deleting its tax record.", ui::vbOK, QString("1095-C"));
    list->cmdDelete->SetValue(true); // the screen's void box presses it
    EXPECT_FALSE(Calls().contains("Update1095C"));
}

TEST_F(DataListCommands, DeleteCancelsANewForm)
{
    auto* screen = OpenWithCompany();
    frmDataList* list = frmDataListForm();
    // No employee was picked first, so the new form starts from an empty screen with the employer
    // filled in.
    Click(list->cmdNew);
    Calls().clear();
    Click(list->cmdDelete);
    // Cancel clears the employee part alone: the employer stays, ready for the next form. Both
    // Delete buttons end up disabled because no form is picked, while New, the lists and the
    // search are open again.
    EXPECT_EQ(Calls(), QStringList({"Clear1095Cemployee"}));
    EXPECT_EQ(list->cmdDelete->Caption(), "&Delete");
    EXPECT_FALSE(list->cmdDelete->Enabled());
    EXPECT_TRUE(list->cmdNew->Enabled());
    EXPECT_TRUE(list->lstEmployee->Enabled());
    EXPECT_TRUE(list->cboCompany->Enabled());
    EXPECT_TRUE(list->txtSearch->Enabled());
    EXPECT_EQ(screen->cmdDelete->Caption(), "&Delete");
    EXPECT_FALSE(screen->cmdDelete->Enabled());
    EXPECT_TRUE(screen->cmdNew->Enabled());
    EXPECT_TRUE(screen->cmdCompPrint->Enabled());
}

TEST_F(DataListCommands, The1094CChoosesItsCompanySavesThroughItsChecksAndRefusesDelete)
{
    auto* screen = Open<Test1094C>("1094C");
    frmDataList* list = frmDataListForm();
    ChooseCompany(1);
    // Choosing the company loads its transmittal at once, with no employee to pick. The form is
    // cleared before the name and the stored values go in, and "0001" is the code the company was
    // added with.
    EXPECT_EQ(Calls(), QStringList({"SearchEmployee1094C", "Clear1094C", "SetName1094C 0001", "Open1094C", "SetLineObj1094C"}));
    EXPECT_FALSE(list->cmdNew->Enabled());
    EXPECT_FALSE(list->cmdDelete->Enabled());
    EXPECT_EQ(list->txtCompany->Text(), list->cboCompany->Text());
    // The global holds the text of the combo's entry; the company's number is taken out of that
    // text.
    EXPECT_EQ(CompanyIdOfEntry(gTransmittalCompany), 1);

    Calls().clear();
    Click(list->cmdSave);
    EXPECT_EQ(Calls(), QStringList({"Verify1094C", "Update1094C"}));
    // With the check refusing, the update does not follow: the log holds the check alone.
    screen->verifyPasses = false;
    Calls().clear();
    Click(list->cmdSave);
    EXPECT_EQ(Calls(), QStringList({"Verify1094C"}));

    dialogs.ExpectMsgBox("Please delete a 1095-C form, not 1094-C.", ui::vbOK, QString("1094-C"));
    list->cmdDelete->SetValue(true);
    list->cmdNew->SetValue(true); // nothing for a transmittal
    // New was pressed too and the caption has not turned to "&Cancel", so the list did not go into
    // the new-form state.
    EXPECT_EQ(list->cmdDelete->Caption(), "&Delete");
}

TEST_F(DataListCommands, The1094BSavesThroughItsOwnUpdateAlone)
{
    auto* screen = Open<Test1094B>("1094B");
    screen->finishedEntries = 4;
    frmDataList* list = frmDataListForm();
    ChooseCompany(1);
    EXPECT_EQ(list->pnlCount2->Caption(), "4 policy holders");
    Calls().clear();
    Click(list->cmdSave);
    // No check is logged before the update, unlike on the 1094-C.
    EXPECT_EQ(Calls(), QStringList({"Update1094B"}));
    dialogs.ExpectMsgBox("Please delete a 1095-B form, not 1094-B.", ui::vbOK, QString("1094-B"));
    list->cmdDelete->SetValue(true);
}

TEST_F(DataListCommands, ACompanySavedFromTheFormsRefillsTheListAndClearsTheScreen)
{
    OpenWithCompany();
    frmDataList* list = frmDataListForm();
    // The list is emptied and a search text typed first, so the five entries and the empty search
    // box afterwards can come from the announcement alone.
    list->lstEmployee->Clear();
    list->txtSearch->SetText("Doe");
    app::Announce(app::Change::CompanySavedFromForms);
    EXPECT_EQ(list->lstEmployee->ListCount(), 5);
    EXPECT_EQ(Calls(), QStringList({"Clear1095Cform", "Clear1095Cform"}));
    // The search starts over.
    EXPECT_EQ(list->txtSearch->Text(), QString());
    EXPECT_EQ(list->lblWorkingIndex->Caption(), "-1");
}

TEST_F(DataListCommands, TheSelectionGoesToThePrintScreenWhenTheListLosesTheFocus)
{
    auto* screen = OpenWithCompany();
    frmDataList* list = frmDataListForm();
    Pick(list->lstFinishedW2, 0);
    // Bringing up the tax-form screen takes the focus from the list, and that is the moment the
    // selection is handed on; no button is clicked.
    testing_support::ShowForm(screen);
    // The employee's SSN and the company's code come first, then the form's name twice, since here
    // the form and its link are the same.
    EXPECT_EQ(PrintSelection(), "111-22-3336|0001|1095C|1095C");
    EXPECT_EQ(CompanyIdOfEntry(gSelectedCompany), 1);
    EXPECT_EQ(gSelectedForm, "1095C");
    EXPECT_EQ(list->txtCompany->Text(), gSelectedCompany) << "the company stays shown while the combo is refilled";
}

TEST_F(DataListCommands, ClosingTheListRebuildsTheTransmittalOfTheFormShownAndClosesTheScreen)
{
    auto* screen = OpenWithCompany();
    Pick(frmDataListForm()->lstFinishedW2, 0);
    // The rebuild at closing is for a form that is shown, so the screen must hold an employee
    // before the list is closed.
    ASSERT_FALSE(screen->txt_SSN->Text().isEmpty());
    Calls().clear();
    frmDataListForm()->Unload();
    // The closing of the two windows finishes in later events; without this the checks that
    // neither is loaded could come too early.
    testing_support::Settle();
    EXPECT_EQ(Calls(), QStringList({"Build1094C"}));
    EXPECT_FALSE(ui::Forms::IsLoaded<Test1095C>());
    EXPECT_FALSE(ui::Forms::IsLoaded<frmDataList>());
    // The selected form outlives the list for the screens that use it next, while the company pick
    // is reset and the two "outside" flags are set to -1.
    EXPECT_EQ(gSelectedForm, "1095C");
    EXPECT_EQ(gSelectedFormLink, "1095C");
    EXPECT_EQ(gCompanyPicked, 0);
    EXPECT_EQ(gOutsideDataList, -1);
    EXPECT_EQ(gOutsideMasterPayers, -1);
}

} // namespace
