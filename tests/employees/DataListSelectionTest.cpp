// The data list's window, company choice, lists, sort, search and picks, driven as a user does.
#include "DataListFixture.h"
#include "support/SsnLayouts.h"
#include <QRegularExpression>

using namespace datalist_test;
using testing_support::Click;
using testing_support::Pick;

namespace {

// Each test brings its own rows, by Standard() or by hand, because the expected positions, counts
// and texts depend on exactly who is on file.
class DataListSelection : public DataListTest {
protected:
    // Company 1 with five employees without a 1095-C and two with a finished one; company 2 empty.
    void Standard()
    {
        AddCompany(1, "ACME", "20-1234567", "0001");
        AddCompany(2, "BETA CO", "20-7654321", "0002");
        AddEmployee(1, 1, "111-22-3331", "ANN", "SMITH");
        AddEmployee(1, 2, "111-22-3332", "BOB", "SMITHERS");
        AddEmployee(1, 3, "111-22-3333", "CAROL", "BLACKSMITH");
        AddEmployee(1, 4, "111-22-3334", "DAN", "JONES");
        AddEmployee(1, 5, "111-22-3335", "EVE", "ADAMS");
        AddEmployee(1, 6, "111-22-3336", "FRED", "KING");
        AddEmployee(1, 7, "111-22-3337", "GINA", "LANE");
        // The last argument is the form's finished state. These two people therefore belong to the
        // bottom list, and the other five are left for the top one.
        AddForm("1095C", 1, 6, "1", "111-22-3336", "FRED", "KING", true);
        AddForm("1095C", 1, 7, "1", "111-22-3337", "GINA", "LANE", true);
    }
};

TEST_F(DataListSelection, LoadsEmptyThenChoosingACompanyFillsListsAndCounts)
{
    Standard();
    auto* screen = Open<Test1095C>("1095C");
    frmDataList* list = frmDataListForm();

    // Before a company is chosen the boxes hold prompts, not data. Code that reads an id from this
    // text has to cope with "Select Company", which gives -1.
    EXPECT_EQ(list->txtCompany->Text(), "Select Company");
    EXPECT_EQ(list->cboSort->Text(), "Select Sort Option");
    EXPECT_FALSE(list->cmdSave->Enabled());
    EXPECT_FALSE(list->cmdDelete->Enabled());
    EXPECT_TRUE(list->cmdNew->Enabled()) << "activation for a 1095 code";
    EXPECT_FALSE(list->txtSearch->Enabled()) << "no company chosen";
    ASSERT_EQ(list->cboCompany->ListCount(), 2);
    EXPECT_EQ(CompanyIdOfEntry(list->cboCompany->List(0)), 1);
    EXPECT_EQ(list->lstEmployee->ListCount(), 0);

    ChooseCompany(1);
    EXPECT_EQ(list->txtCompID->Text(), "1");
    EXPECT_EQ(list->txtCompany->Text(), list->cboCompany->List(0));
    EXPECT_EQ(Ssns(list->lstEmployee),
              QStringList({"111-22-3331", "111-22-3332", "111-22-3333", "111-22-3334", "111-22-3335"}));
    // The two numbers after the tabs are the entry's key: the company id, then the person's
    // number. Picks rely on them, so a change of this layout also changes what a pick finds.
    EXPECT_EQ(list->lstEmployee->List(0), "  111-22-3331 :  SMITH, ANN\t\t\t     1     1");
    // A finished entry ends differently: the person's number, a comma and the form's ID_CLIENT,
    // here person 6 with form 1.
    EXPECT_EQ(list->lstFinishedW2->List(0), "  111-22-3336 :  KING, FRED" + QString(70, ' ') + "6, 1");
    // The search lists hold a full copy of what is shown. A search narrows the visible list, and
    // the copy is what lets the next search start from all entries again.
    EXPECT_EQ(Entries(list->lstTopSearch), Entries(list->lstEmployee));
    EXPECT_EQ(Entries(list->lstBottomSearch), Entries(list->lstFinishedW2));
    EXPECT_EQ(list->pnlCount1->Caption(), "5 employees");
    // Until a row is picked this reads finished forms of all employees: 2 finished and 5 without a
    // form make 7. After a pick it gives the position in the list instead.
    EXPECT_EQ(list->pnlCount2->Caption(), "2 of 7 employees");
    EXPECT_EQ(list->cboSort->Text(), "TIN");
    EXPECT_TRUE(list->cmdSave->Enabled());
    EXPECT_TRUE(list->txtSearch->Enabled());
    EXPECT_TRUE(list->cmdSearch->Enabled());
    EXPECT_TRUE(screen->cmdNew->Enabled());
    // -1 is the program's value for true in its numeric flags, here and in the PERSON and bChange
    // flags used further down.
    EXPECT_EQ(gCompanyPicked, -1);
    EXPECT_EQ(gSelectedForm, "[1095C]");
    EXPECT_TRUE(Calls().contains("Clear1095Cform"));
}

TEST_F(DataListSelection, PolicyHolderCountsOnThe1095B)
{
    AddCompany(1, "ACME");
    AddEmployee(1, 1, "111-22-3331", "ANN", "SMITH");
    AddEmployee(1, 2, "111-22-3332", "BOB", "JONES");
    AddForm("1095B", 1, 2, "1", "111-22-3332", "BOB", "JONES", true);
    Open<Test1095B>("1095B");
    ChooseCompany(1);
    frmDataList* list = frmDataListForm();
    EXPECT_EQ(list->pnlCount1->Caption(), "1 policy holders");
    // BOB has a finished form and ANN has none, so one of two is done. The noun stays plural even
    // for one, as the caption above shows.
    EXPECT_EQ(list->pnlCount2->Caption(), "1 of 2 policy holders");
    EXPECT_TRUE(Calls().contains("PopulatePayerInPartIII"));
    EXPECT_TRUE(Calls().contains("Clear1095Bholder"));
}

TEST_F(DataListSelection, ACompanyWithoutAnEinIsRefusedWithAReminder)
{
    AddCompany(3, "SOLO", "");
    AddEmployee(3, 1, "111-22-3331", "ANN", "SMITH");
    Open<Test1095C>("1095C");
    dialogs.ExpectMsgBox("Invalid Company TIN entered; an SSN cannot be used as the Company TIN when filling a 1095-C form.",
                         ui::vbOK, QString("Reminder"));
    ChooseCompany(3);
    frmDataList* list = frmDataListForm();
    // The clear is the sole call: the refusal comes before the lists are filled or the form is
    // prepared. The company box has already taken the choice by then, so txtCompID reads 3.
    EXPECT_EQ(Calls(), QStringList({"Clear1095Cform"}));
    EXPECT_EQ(list->lstEmployee->ListCount(), 0);
    EXPECT_EQ(list->txtCompID->Text(), "3");
    EXPECT_EQ(dialogs.Shown().back().icon, ui::vbInformation);
}

// An EIN the entry step reads as none is no EIN: blanks, direction marks or zero-width spaces
// alone, as an older version stored what was pasted, are refused as a company without an EIN (one
// that keeps no SSN either is asked for its EIN); the company's employees are not listed.
TEST_F(DataListSelection, ACompanyWhoseEinHoldsOnlyUnprintedCharactersIsRefusedAsOneWithout)
{
    const QString cases[] = {QStringLiteral("\u2067\u2069"), QStringLiteral("\u200E"), QStringLiteral(" \u200B "),
                             QStringLiteral("\u00A0")};
    int id = 3;
    for (const QString& ein : cases) {
        // The running id goes into the name, the account number and the SSN below, so the four
        // companies and their employees differ in everything but the fault under test.
        AddCompany(id, QStringLiteral("SOLO %1").arg(id), ein, QStringLiteral("000%1").arg(id));
        AddEmployee(id, id, QStringLiteral("111-22-333%1").arg(id), "ANN", "SMITH");
        ++id;
    }
    Open<Test1095C>("1095C");
    frmDataList* list = frmDataListForm();
    for (int company = 3; company < id; ++company) {
        SCOPED_TRACE(company);
        // Without this the exact comparison below would also see the Clear1095Cform recorded for
        // the company before.
        Calls().clear();
        dialogs.ExpectMsgBox("This company has no EIN, and a 1095-C form cannot be filled without one. Please enter the "
                             "company's EIN on the company screen (Edit Company).",
                             ui::vbOK, QString("Reminder"));
        ChooseCompany(company);
        EXPECT_EQ(Calls(), QStringList({"Clear1095Cform"}));
        EXPECT_EQ(list->lstEmployee->ListCount(), 0);
    }
}

TEST_F(DataListSelection, TypingAnEntrysBeginningAndEnterChoosesThatCompany)
{
    Standard();
    Open<Test1095C>("1095C");
    frmDataList* list = frmDataListForm();
    // Entries begin with the account number, so "0002" leads to the entry of company 2, and the
    // carriage return stands for Enter, which makes the choice.
    testing_support::Type(list->cboCompany, "0002\r");
    EXPECT_EQ(list->txtCompID->Text(), "2");
    EXPECT_EQ(CompanyIdOfEntry(list->txtCompany->Text()), 2);
}

TEST_F(DataListSelection, CompanyChoiceDropsUnfinishedFormsWithTheirContinuationPages)
{
    AddCompany(1, "ACME");
    AddCompany(2, "BETA CO");
    for (int p = 1; p <= 4; ++p)
        AddEmployee(1, p, QString("111-22-333%1").arg(p), "A", "B");
    // Person 1 has an unfinished form, which must go. Person 2 has a finished one, which must stay
    // with its page 2 and its flag.
    AddForm("1095C", 1, 1, "1", "111-22-3331", "A", "B", false);
    AddForm("1095C", 1, 2, "1", "111-22-3332", "A", "B", true);
    // A finished form and an unfinished page 1 sharing its key: the finished one keeps its page 2.
    AddForm("1095C", 1, 4, "1", "111-22-3334", "A", "B", true);
    Db().Execute("INSERT INTO [1095C] (COMPFEDID, PERSID, ID_CLIENT, FINISHED) VALUES (1, 4, '1', 0)");
    // Person 3 gets the flag alone, with no row in 1095C behind it.
    Db().Execute("UPDATE PERSON SET [1095C] = -1 WHERE PERSID = 3");
    // Unfinished as well, but of the company that is not chosen. A cleanup that forgot to filter
    // by COMPFEDID would delete it.
    AddForm("1095C", 2, 9, "1", "999-22-3331", "A", "B", false);

    Open<Test1095C>("1095C");
    ChooseCompany(1);

    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C] WHERE COMPFEDID = 1 AND PERSID = 1"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C2] WHERE COMPFEDID = 1 AND PERSID = 1"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C2] WHERE COMPFEDID = 1 AND PERSID = 2"), 1);
    // Two rows shared this key before the choice, and one is left. Page 2 is found by the same
    // key, so it may go only when no finished page 1 still has that key.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C] WHERE COMPFEDID = 1 AND PERSID = 4"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C2] WHERE COMPFEDID = 1 AND PERSID = 4"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C] WHERE COMPFEDID = 2"), 1) << "another company's rows stay";
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C2] WHERE COMPFEDID = 2"), 1);
    EXPECT_EQ(Count("SELECT [1095C] FROM PERSON WHERE PERSID = 1"), 0);
    EXPECT_EQ(Count("SELECT [1095C] FROM PERSON WHERE PERSID = 2"), -1);
    EXPECT_EQ(Count("SELECT [1095C] FROM PERSON WHERE PERSID = 3"), 0) << "a flag without a form is cleared";
}

// The unfinished forms and their continuation pages go in one unit of work: a form the engine
// will not let go keeps its page too (and, with it, whatever the e-file recorded of it).
TEST_F(DataListSelection, AnUnfinishedFormThatCannotGoKeepsItsContinuationPage)
{
    AddCompany(1, "ACME");
    AddCompany(2, "BETA CO");
    AddEmployee(1, 1, "111-22-3331", "A", "B");
    AddForm("1095C", 1, 1, "1", "111-22-3331", "A", "B", false);
    // This record carries the same company, person and form number as the unfinished form, so it
    // has to share that form's fate.
    Db().Execute("INSERT INTO EfileSending (FormLink, COMPANYID, PERSID, ID_CLIENT, State) VALUES ('1095C', 1, 1, '1', 'U')");
    // In SQLite, ABORT undoes the failing statement but keeps what the transaction did before it.
    // A page or record deleted earlier comes back only when the whole unit is rolled back, which
    // is what the three counts below check.
    Db().Execute("CREATE TRIGGER refuse_form BEFORE DELETE ON [1095C] BEGIN SELECT RAISE(ABORT, 'refused'); END");

    Open<Test1095C>("1095C");
    ChooseCompany(1);

    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C] WHERE COMPFEDID = 1 AND PERSID = 1"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C2] WHERE COMPFEDID = 1 AND PERSID = 1"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM EfileSending"), 1);

    // Let go, both go, and the record with them.
    Db().Execute("DROP TRIGGER refuse_form");
    // Company 1 is still the chosen one, so the test goes to company 2 and back to make choosing
    // it a real change again.
    ChooseCompany(2);
    ChooseCompany(1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C] WHERE COMPFEDID = 1 AND PERSID = 1"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C2] WHERE COMPFEDID = 1 AND PERSID = 1"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM EfileSending"), 0);
}

TEST_F(DataListSelection, TheTopListOffersQualifyingEmployeesAndMasterListPayees)
{
    AddCompany(1, "ACME");
    AddCompany(2, "BETA CO");
    // The name is stored with a double quote and is expected with an apostrophe in the entries
    // below, as in the company list.
    AddEmployee(1, 1, "222-33-4441", "ANN", "O\"QUINN");
    AddEmployee(1, 2, "222-33-4442", "BO", "TRUSTEE");
    // This person must be missing from the list because of the filled NAME2. The next two differ
    // from ANN in one other point each: CHKSSN is 0 with an EIN, and NAME2 is Null.
    Db().Execute("UPDATE PERSON SET NAME2 = 'TRUST' WHERE PERSID = 2");
    AddEmployee(1, 3, "22-3334443", "CO", "EINHOLDER");
    Db().Execute("UPDATE PERSON SET CHKSSN = 0 WHERE PERSID = 3");
    AddEmployee(1, 4, "222-33-4444", "DI", "NULLNAME");
    // In SQL a Null is not equal to an empty string. The expected list leaves this person out, so
    // changing the condition to treat both alike would add an entry.
    Db().Execute("UPDATE PERSON SET NAME2 = NULL WHERE PERSID = 4");
    AddEmployee(1, 5, "222-33-4445", "ED", "FILED");
    AddForm("1095C", 1, 5, "1", "222-33-4445", "ED", "FILED", true);
    AddEmployee(2, 1, "444-55-6667", "OTHER", "EMPLOYEE");
    // Ten characters instead of the eleven of a laid-out SSN, so this payee stays in the master
    // list but is not offered.
    AddPayee(11, "333-44-555", "SHORT", "SSN");
    AddPayee(12, "333-44-5556", "BOB", "PAYEE");
    AddPayee(13, "444-55-6667", "OTHER", "EMPLOYEE");

    Open<Test1095C>("1095C");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Recipient WHERE TempID = 13"), 0) << "a payee who is an employee leaves the master list";
    // Added after the load: a payee employed by this company and one employed by another.
    AddPayee(14, "222-33-4441", "ANN", "O\"QUINN");
    AddPayee(15, "444-55-6667", "OTHER", "EMPLOYEE");
    ChooseCompany(1);

    frmDataList* list = frmDataListForm();
    // An employee's key is company and person number, "1     1" for ANN. A payee has 0 in place of
    // the company and the TempID after it, "0     12" for BOB.
    EXPECT_EQ(Entries(list->lstEmployee),
              QStringList({"  222-33-4441 :  O'QUINN, ANN\t\t\t     1     1", "  333-44-5556 :  PAYEE, BOB\t\t\t     0     12",
                           "  444-55-6667 :  EMPLOYEE, OTHER\t\t\t     0     15"}));
    EXPECT_EQ(list->lstEmployee->HorizontalExtent(), ui::PixelsToTwips(350));

    Pick(list->cboSort, "First Name");
    // Sorting by first name also rewrites the entry as "ANN O'QUINN", while the other orders put
    // the last name first. The SSN in front and the key at the end stay the same.
    EXPECT_EQ(Entries(list->lstEmployee).first(), "  222-33-4441 :  ANN O'QUINN\t\t\t     1     1");
    EXPECT_EQ(Ssns(list->lstEmployee), QStringList({"222-33-4441", "333-44-5556", "444-55-6667"}));
    EXPECT_EQ(list->lblFinishedIndex->Caption(), "-1");
    Pick(list->cboSort, "Last Name");
    // EMPLOYEE, O'QUINN, PAYEE: employees and payees are sorted together as one list, not one
    // group after the other.
    EXPECT_EQ(Ssns(list->lstEmployee), QStringList({"444-55-6667", "222-33-4441", "333-44-5556"}));
}

// Opening the list removes from the master list the payees who are employees: the same SSN by its
// digits, in any layout on either side (dashes, none, blanks, dots, full-width digits). No SSN
// (empty, blanks, Null, "APPLIED FOR", a number never issued) is anyone's, so a payee kept without
// one stays while employees without one are on file; an EIN written with the digits of an
// employee's SSN is another TIN.
TEST_F(DataListSelection, OpeningTheListRemovesOnlyMasterListPayeesWhoAreEmployees)
{
    AddCompany(1, "ACME");
    AddCompany(2, "BETA CO");
    AddEmployee(1, 1, "", "NO", "SSN");
    AddEmployee(1, 2, "  ", "BLANK", "SSN");
    AddEmployee(1, 3, "APPLIED FOR", "APPLIED", "FOR");
    AddEmployee(2, 4, "234567891", "UNDASHED", "SSN");
    AddEmployee(2, 5, "222-33-4441", "DASHED", "SSN");
    // The SSN column is left out of the insert, so it is Null, which is a different case from the
    // empty string of person 1.
    Db().Execute("INSERT INTO PERSON (PERSID, COMPANYID, FNAME, LNAME) VALUES (6, 1, 'NULL', 'SSN')");
    AddEmployee(1, 7, "000-00-0000", "NEVER", "ISSUED");
    AddEmployee(1, 8, "123456789", "NOT", "ISSUED");
    AddEmployee(2, 9, "301.22.3333", "DOTTED", "SSN");
    struct Case {
        int tempId;
        const char* ssn;   // nullptr: Null
        bool stays;
    };
    // Payee 27 has the digits of employee 5 and goes. Payee 30 has the same nine digits, but its
    // dash after the second digit makes it an EIN, so it stays. Payee 34 equals employee 8 digit
    // for digit and still stays, since that number counts as no SSN.
    const Case cases[] = {
        {21, "", true},           {22, nullptr, true},       {23, "   ", true},          {24, "APPLIED FOR", true},
        {25, "applied for", true}, {26, "234-56-7891", false}, {27, "222334441", false},  {28, "234 56 7891", false},
        {29, "333-44-5556", true}, {30, "22-2334441", true},   {31, "123-45-678", true},  {32, "000-00-0000", true},
        {33, "000000000", true},   {34, "123-45-6789", true},  {35, "301-22-3333", false}, {36, "222.33.4441", false},
        {37, "\xEF\xBC\x93\xEF\xBC\x90\xEF\xBC\x91-22-3333", false},
    };
    for (const char* code : {"1095C", "1095B"}) {
        SCOPED_TRACE(code);
        // The first opening has taken payees away, so the master list is built anew for the second
        // form code; otherwise the removed ones would pass without being tested.
        Db().Execute("DELETE FROM Recipient");
        for (const Case& c : cases)
            Db().Execute("INSERT INTO Recipient (TempID, SSN, FirstName, LastName) VALUES (?, ?, 'A', 'PAYEE')",
                         {c.tempId, c.ssn ? db::Value(QString(c.ssn)) : db::Value()});
        if (QString(code) == "1095B")
            Open<Test1095B>(code);
        else
            Open<Test1095C>(code);
        for (const Case& c : cases)
            EXPECT_EQ(Count("SELECT COUNT(*) FROM Recipient WHERE TempID = ?", {c.tempId}), c.stays ? 1 : 0)
                << "payee " << c.tempId << " '" << (c.ssn ? c.ssn : "Null") << "'";
        // The removal runs when the list is loaded, so the window has to be gone before the next
        // form opens it again.
        frmDataListForm()->Unload();
        testing_support::Settle();
    }
    // Eight people come from AddEmployee and one from the direct insert. The upkeep may delete on
    // the payee side but not here.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSON"), 9) << "no employee goes";
}

// The upkeep over every layout an SSN is stored in: a master-list payee goes exactly where an
// employee is the same person by the one rule, whatever the layout on either side.
TEST_F(DataListSelection, TheUpkeepTakesOffTheMasterListOnlyThePayeesWhoAreEmployeesInEveryLayout)
{
    AddCompany(1, "ACME");
    const auto& layouts = ssn_layouts::All();
    // Every layout is tried as the employee against every layout as a payee. There is one employee
    // at a time, so a payee that disappears can be traced to that one pair.
    for (const auto& employee : layouts) {
        SCOPED_TRACE("employee " + employee.name);
        Db().Execute("DELETE FROM PERSON");
        Db().Execute("DELETE FROM Recipient");
        Db().Execute("INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME, LNAME, NAME2, CHKSSN) VALUES (1, 1, ?, 'KIM', 'RU', '', -1)",
                     {employee.Stored()});
        // TempID is the layout's position plus one, and the check after opening uses the same sum
        // to find the payee again.
        for (size_t i = 0; i < layouts.size(); ++i)
            Db().Execute("INSERT INTO Recipient (TempID, SSN, FirstName, LastName) VALUES (?, ?, 'SUE', 'AF')",
                         {static_cast<long long>(i + 1), layouts[i].Stored()});
        Open<Test1095C>("1095C");
        // OnePerson gives the expected answer for the pair: 0 rows when employee and payee are the
        // same person, otherwise 1. A rule changed in the program alone shows up here as a
        // mismatch.
        for (size_t i = 0; i < layouts.size(); ++i)
            EXPECT_EQ(Count("SELECT COUNT(*) FROM Recipient WHERE TempID = ?", {static_cast<long long>(i + 1)}),
                      ssn_layouts::OnePerson(employee, layouts[i]) ? 0 : 1)
                << "payee " << layouts[i].name;
        EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSON"), 1);
        frmDataListForm()->Unload();
        testing_support::Settle();
    }
}

// The pick list holds a payee and an employee of one number and one SSN that names nobody (or the
// same person's SSN in another layout, where the payee is taken off the list): each entry picked
// shows its own person, never the other's.
TEST_F(DataListSelection, EachEntryOfThePickListShowsItsOwnPersonWhateverTheSsn)
{
    AddCompany(1, "ACME");
    for (const auto& layout : ssn_layouts::All()) {
        // The list shows payees whose SSN has its laid-out length.
        if (layout.null || layout.text.size() != 11)
            continue;
        SCOPED_TRACE(layout.name);
        Db().Execute("DELETE FROM PERSON");
        Db().Execute("DELETE FROM Recipient");
        // Both get number 5 and the same SSN on purpose. What tells their entries apart is the
        // first part of the key, company 1 for the employee and 0 for the payee, so a lookup by
        // number or SSN alone would show the wrong person.
        AddEmployee(1, 5, layout.text, "KIM", "RU");
        AddPayee(5, layout.text, "SUE", "AF");
        auto* screen = Open<Test1095C>("1095C");
        ChooseCompany(1);
        frmDataList* list = frmDataListForm();
        const QStringList entries = Entries(list->lstEmployee);
        // indexOf with a regular expression accepts an entry only when the whole text matches,
        // hence the ".*" on both sides of the name.
        const int kim = int(entries.indexOf(QRegularExpression(".*RU, KIM.*")));
        const int sue = int(entries.indexOf(QRegularExpression(".*AF, SUE.*")));
        // Stops here if KIM is missing, because the index is used for the pick below.
        ASSERT_GE(kim, 0);
        EXPECT_EQ(sue >= 0, !layout.IsPerson()) << "the payee who is an employee is off the list";
        Pick(list->lstEmployee, kim);
        EXPECT_EQ(screen->txt_FName->Text(), "KIM");
        EXPECT_EQ(Count("SELECT COUNT(*) FROM TempInfo"), 1);
        if (sue >= 0) {
            Pick(list->lstEmployee, sue);
            EXPECT_EQ(screen->txt_FName->Text(), "SUE");
            // Still one row: the second pick replaces the prefill data of the first instead of
            // adding to it.
            EXPECT_EQ(Count("SELECT COUNT(*) FROM TempInfo"), 1);
        }
        frmDataListForm()->Unload();
        testing_support::Settle();
    }
}

TEST_F(DataListSelection, SortOrdersTheFinishedFormsToo)
{
    Standard();
    // ZED ABLE is first by TIN and by last name but last by first name. Without him all three
    // orders would be FRED, GINA and the test could not tell them apart.
    AddEmployee(1, 8, "111-22-3330", "ZED", "ABLE");
    AddForm("1095C", 1, 8, "1", "111-22-3330", "ZED", "ABLE", true);
    Open<Test1095C>("1095C");
    ChooseCompany(1);
    frmDataList* list = frmDataListForm();
    EXPECT_EQ(Ssns(list->lstFinishedW2), QStringList({"111-22-3330", "111-22-3336", "111-22-3337"}));
    // First Name comes before Last Name because TIN and Last Name give the same order here; going
    // straight to Last Name would prove nothing.
    Pick(list->cboSort, "First Name");
    EXPECT_EQ(Ssns(list->lstFinishedW2), QStringList({"111-22-3336", "111-22-3337", "111-22-3330"}));
    Pick(list->cboSort, "Last Name");
    EXPECT_EQ(Ssns(list->lstFinishedW2), QStringList({"111-22-3330", "111-22-3336", "111-22-3337"}));
}

TEST_F(DataListSelection, SearchNarrowsTheTopListPicksASingleMatchAndKeepsTheListOnNone)
{
    Standard();
    auto* screen = Open<Test1095C>("1095C");
    ChooseCompany(1);
    frmDataList* list = frmDataListForm();

    list->txtSearch->SetText("smi");
    Click(list->cmdSearch);
    // "smi" is found in any case and anywhere in the name: SMITH, SMITHERS and BLACKSMITH. Several
    // matches narrow the list without picking anyone.
    EXPECT_EQ(Ssns(list->lstEmployee), QStringList({"111-22-3331", "111-22-3332", "111-22-3333"}));
    EXPECT_EQ(list->pnlCount1->Caption(), "3 employees");
    EXPECT_EQ(Calls().last(), "Clear1095Cemployee");

    // The key at the end of each entry is not searched: "     4" only occurs there.
    for (const QString& text : {QString("zzz"), QString("     4")}) {
        list->txtSearch->SetText(text);
        Click(list->cmdSearch);
        // The search before left three entries. No match brings back all five rather than keeping
        // those three or showing an empty list.
        EXPECT_EQ(list->lstEmployee->ListCount(), 5) << text.toStdString();
    }

    list->txtSearch->SetText("jones");
    Calls().clear();
    Click(list->cmdSearch);
    EXPECT_EQ(list->lblSSN->Caption(), "111-22-3334");
    // One match is picked in the full list, where JONES has index 3, and loads as a click on the
    // row would. The list is not cut down to that single entry.
    EXPECT_EQ(list->lstEmployee->ListIndex(), 3);
    EXPECT_TRUE(Calls().contains("SetSSN1095C 111-22-3334"));
    EXPECT_EQ(screen->txt_FName->Text(), "DAN");

    // Blank, or the prompt, does nothing.
    for (const QString& text : {QString("   "), QString("Search for Employee"), QString("Search for Employee ")}) {
        Calls().clear();
        list->txtSearch->SetText(text);
        Click(list->cmdSearch);
        EXPECT_TRUE(Calls().isEmpty()) << text.toStdString();
    }
}

TEST_F(DataListSelection, ASingleMatchAfterANarrowedBottomListPicksTheMatchingForm)
{
    Standard();
    AddEmployee(1, 8, "111-22-3330", "MAX", "MORAN");
    AddForm("1095C", 1, 8, "1", "111-22-3330", "MAX", "MORAN", true);
    AddEmployee(1, 9, "111-22-3339", "MIA", "MORSE");
    AddForm("1095C", 1, 9, "1", "111-22-3339", "MIA", "MORSE", true);
    auto* screen = Open<Test1095C>("1095C");
    ChooseCompany(1);
    frmDataList* list = frmDataListForm();
    ASSERT_EQ(Ssns(list->lstFinishedW2), QStringList({"111-22-3330", "111-22-3336", "111-22-3337", "111-22-3339"}));

    // The option decides which list the search works on; with the bottom one set, the finished
    // forms are narrowed and the top list is not the one searched.
    testing_support::Click(list->optBottom);
    list->txtSearch->SetText("mor");
    Click(list->cmdSearch);
    ASSERT_EQ(Ssns(list->lstFinishedW2), QStringList({"111-22-3330", "111-22-3339"}));

    // KING is entry 1 of the full list; entry 1 of the narrowed list is MORSE.
    list->txtSearch->SetText("king");
    Click(list->cmdSearch);
    EXPECT_EQ(list->lblSSN->Caption(), "111-22-3336");
    // The text of the selected row is compared, not just the label: a correct SSN in lblSSN beside
    // a wrongly selected row would otherwise go unnoticed.
    EXPECT_EQ(list->lstFinishedW2->Text().trimmed().section(':', 0, 0).trimmed(), "111-22-3336");
    EXPECT_EQ(screen->txt_FName->Text(), "FRED");
}

TEST_F(DataListSelection, SearchWithoutACompanyAsksForOne)
{
    Standard();
    Open<Test1095C>("1095C");
    frmDataList* list = frmDataListForm();
    // The text is set from code because the search box is disabled as long as no company is
    // chosen.
    list->txtSearch->SetText("smi");
    dialogs.ExpectMsgBox("Please select a company.", ui::vbOK, QString("Tax Form"));
    Click(list->cmdSearch);
    EXPECT_EQ(dialogs.Shown().back().icon, ui::vbExclamation);
}

TEST_F(DataListSelection, SearchAsksFirstWhileTheScreenHoldsUnsavedEdits)
{
    Standard();
    auto* screen = Open<Test1095C>("1095C");
    ChooseCompany(1);
    frmDataList* list = frmDataListForm();
    // Marks the form as edited, which is what the search looks at before it would clear the
    // employee on the screen.
    screen->bChange = -1;
    list->txtSearch->SetText("smi");
    dialogs.ExpectMsgBox("You have unsaved data.  Do you want to go back and click Update on the form screen to save your data?  No goes on without saving.", ui::vbYes,
                         QString("1095-C"));
    Click(list->cmdSearch);
    // All five are still listed, where a search for "smi" would have left three, so the answer Yes
    // stopped it before it began.
    EXPECT_EQ(list->lstEmployee->ListCount(), 5) << "Yes stays with the unsaved form";
}

TEST_F(DataListSelection, PickingAPersonWithoutAFormPrefillsANewForm)
{
    Standard();
    auto* screen = Open<Test1095C>("1095C");
    ChooseCompany(1);
    frmDataList* list = frmDataListForm();
    Calls().clear();
    Pick(list->lstEmployee, 3);

    // The order matters: the old employee's fields are cleared before SetInfo fills in the new
    // one, or the prefilled values would be wiped.
    EXPECT_EQ(Calls(), QStringList({"SetSSN1095C 111-22-3334", "Clear1095Cemployee", "SetInfo"}));
    // TempInfo carries the chosen person and company over to the screen, and it holds exactly one
    // row for the pick.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM TempInfo"), 1);
    EXPECT_EQ(Scalar("SELECT SSN FROM TempInfo").toString(), "111-22-3334");
    EXPECT_EQ(Scalar("SELECT Name FROM TempInfo").toString(), "ACME");
    EXPECT_EQ(Scalar("SELECT CompanyID FROM TempInfo").toLongLong(), 1);
    EXPECT_EQ(Scalar("SELECT PersID FROM TempInfo").toLongLong(), 4);
    EXPECT_EQ(screen->lblIDClient->Text(), "1");
    EXPECT_EQ(screen->txt_FName->Text(), "DAN");
    EXPECT_TRUE(screen->txt_FName->HasFocus());
    EXPECT_EQ(list->lblSSN->Caption(), "111-22-3334");
    EXPECT_EQ(list->lblPersID->Caption(), "4");
    EXPECT_EQ(list->lblWorkingIndex->Caption(), "3");
    EXPECT_EQ(list->lblFinishedIndex->Caption(), "");
    // The caption now gives the position, counted from one: index 3 is shown as 4 of 5.
    // lblWorkingIndex keeps the index counted from zero.
    EXPECT_EQ(list->pnlCount1->Caption(), "4 of 5 employees");
    EXPECT_FALSE(list->cmdDelete->Enabled());
    EXPECT_EQ(list->EmployeePicked(), -1);
    EXPECT_TRUE(list->optTop->Value());

    // Unsaved edits and the user stays: nothing else happens, the shown person stays picked.
    screen->bChange = -1;
    // Makes the test screen answer as a user who wants to stay with the unsaved form.
    screen->staysForUnsaved = true;
    Calls().clear();
    Pick(list->lstEmployee, 0);
    EXPECT_EQ(Calls(), QStringList({"DataEditted1095C"}));
    // The click had already moved the selection to row 0, so it has to be set back to 3. Otherwise
    // the list would mark ANN while the form still shows DAN.
    EXPECT_EQ(list->lstEmployee->ListIndex(), 3);
    EXPECT_EQ(Scalar("SELECT SSN FROM TempInfo").toString(), "111-22-3334");
}

TEST_F(DataListSelection, PickingAFinishedFormLoadsBothPages)
{
    Standard();
    auto* screen = Open<Test1095C>("1095C");
    ChooseCompany(1);
    frmDataList* list = frmDataListForm();
    // A person without a form is picked first, so that there is a selection in the top list and a
    // row in TempInfo for the next pick to take away.
    Pick(list->lstEmployee, 0);
    Calls().clear();
    Pick(list->lstFinishedW2, 1);

    // A stored form is read from its two tables, page 1 and then page 2. SetInfo is absent because
    // nothing is prefilled.
    EXPECT_EQ(Calls(), QStringList({"SetSSN1095C 111-22-3337", "SetLineObj1095C", "SetLineObj1095C2"}));
    EXPECT_EQ(list->lblPersID->Caption(), "7");
    EXPECT_EQ(list->lblclientID->Caption(), "1");
    EXPECT_EQ(list->lblFinishedIndex->Caption(), "1");
    EXPECT_EQ(list->lblWorkingIndex->Caption(), "");
    EXPECT_EQ(list->lstEmployee->ListIndex(), -1);
    // Position 2 of the 2 finished forms; the total of 7 employees shown before the pick no longer
    // takes part.
    EXPECT_EQ(list->pnlCount2->Caption(), "2 of 2 employees");
    EXPECT_TRUE(list->cmdDelete->Enabled());
    EXPECT_TRUE(screen->cmdDelete->Enabled());
    EXPECT_EQ(screen->txt_FName->Text(), "GINA");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM TempInfo"), 0);
    EXPECT_EQ(list->FinishedPicked(), -1);
}

TEST_F(DataListSelection, APersonWithAStoredFormGetsThatFormAndSaveAddsNoSecond)
{
    Standard();
    // DAN's stored form is number 2; his flag was not set yet, so the top list still offers him.
    AddForm("1095C", 1, 4, "2", "111-22-3334", "DAN", "JONES", true);
    // Puts the flag back to 0 so that the flag and the stored form disagree. The pick has to look
    // for the form itself and not go by the flag.
    Db().Execute("UPDATE PERSON SET [1095C] = 0 WHERE PERSID = 4");
    auto* screen = Open<Test1095C>("1095C");
    ChooseCompany(1);
    frmDataList* list = frmDataListForm();
    ASSERT_EQ(IndexOfSsn(list->lstEmployee, "111-22-3334"), 3);
    Calls().clear();
    Pick(list->lstEmployee, 3);

    // The same calls as for a pick in the bottom list. A prefill here would offer a new form
    // number 1 beside the stored number 2.
    EXPECT_EQ(Calls(), QStringList({"SetSSN1095C 111-22-3334", "SetLineObj1095C", "SetLineObj1095C2"}));
    EXPECT_EQ(list->lblclientID->Caption(), "2");
    EXPECT_EQ(screen->lblIDClient->Text(), "2");
    EXPECT_EQ(screen->txt_FName->Text(), "DAN");

    Calls().clear();
    Click(list->cmdSave);
    // Saving goes through Update because the stored form number was taken over by the pick. The
    // two counts below would show a second form if it had been added as new.
    EXPECT_EQ(Calls().mid(0, 2), QStringList({"Verify1095C", "Update1095C"}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C] WHERE COMPFEDID = 1 AND PERSID = 4"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C] WHERE COMPFEDID = 1 AND PERSID = 4 AND ID_CLIENT = '1'"), 0);
}

TEST_F(DataListSelection, ListClicksOfATransmittalOnlyRemoveTheSelection)
{
    Standard();
    Open<Test1094C>("1094C");
    ChooseCompany(1);
    frmDataList* list = frmDataListForm();
    ASSERT_EQ(list->lstFinishedW2->ListCount(), 2);
    // A transmittal lists the finished 1095-C forms, but its caption is a plain count without the
    // "of" part.
    EXPECT_EQ(list->pnlCount2->Caption(), "2 employees");
    Calls().clear();
    Pick(list->lstFinishedW2, 0);
    // The selection is taken back and no call is recorded, so a click on this list loads nothing
    // into a transmittal screen.
    EXPECT_EQ(list->lstFinishedW2->ListIndex(), -1);
    EXPECT_TRUE(Calls().isEmpty());
}

TEST_F(DataListSelection, SearchBoxKeys)
{
    Standard();
    Open<Test1095C>("1095C");
    ChooseCompany(1);
    frmDataList* list = frmDataListForm();
    list->txtSearch->SetText("");
    testing_support::Focus(list->txtSearch);
    EXPECT_EQ(list->txtSearch->Text(), "Search for Employee");
    // The prompt is 19 characters long and is selected as a whole, so the first character typed
    // replaces it.
    EXPECT_EQ(list->txtSearch->SelLength(), 19);

    list->txtSearch->SetText("smi");
    testing_support::Click(list->cmdSearch);
    ASSERT_EQ(list->lstEmployee->ListCount(), 3);
    // Backspace refills both lists before the character goes.
    testing_support::Type(list->txtSearch, "\b");
    // Back from three to five entries with a single Backspace, although "sm" is still in the box:
    // the refill does not search for the remaining text.
    EXPECT_EQ(list->lstEmployee->ListCount(), 5);
    EXPECT_EQ(list->pnlCount1->Caption(), "5 employees");
}

// Each list keeps its own sideways extent: a data list closed and opened again gets it again, the
// entries of both lists reach the copy kept for the search.
TEST_F(DataListSelection, ADataListOpenedAgainScrollsSidewaysAgain)
{
    Standard();
    // The second round works on a window created after the first was unloaded. An extent
    // remembered as already set from the first round would leave the new lists without one.
    for (int round = 0; round < 2; ++round) {
        Open<Test1095C>("1095C");
        ChooseCompany(1);
        frmDataList* list = frmDataListForm();
        // The extent is compared in twips, converted from 350 pixels for the top list and its
        // search copy and 300 for the bottom pair.
        EXPECT_EQ(list->lstEmployee->HorizontalExtent(), ui::PixelsToTwips(350)) << round;
        EXPECT_EQ(list->lstTopSearch->HorizontalExtent(), ui::PixelsToTwips(350)) << round;
        EXPECT_EQ(list->lstFinishedW2->HorizontalExtent(), ui::PixelsToTwips(300)) << round;
        EXPECT_EQ(list->lstBottomSearch->HorizontalExtent(), ui::PixelsToTwips(300)) << round;
        EXPECT_EQ(Entries(list->lstTopSearch), Entries(list->lstEmployee));
        EXPECT_EQ(list->lstFinishedW2->ListCount(), 2);
        list->Unload();
        testing_support::Settle();
    }
}

} // namespace
