// A 1095-C made, loaded, changed, saved and voided through the data list as a user does it, and
// the saves that must not store anything.
#include "Form1095CFixture.h"
#include "support/SsnLayouts.h"
#include <QRegularExpression>
#include "employees/frmEmployees.h"
#include "app/Notices.h"
#include <functional>
#include <QtTest/QTest>
#include "support/RowSnapshot.h"
#include "support/Screenshots.h"

using namespace f1095c_test;
using testing_support::ChangedColumns;
using testing_support::Click;
using testing_support::Pick;
using testing_support::Type;

namespace {

class Form1095CSave : public Form1095CTest {
protected:
    void SetUp() override
    {
        Form1095CTest::SetUp();
        AddCompany(1, "ACME", "20-1234567", "0001");
        AddCompany(2, "OTHER CO", "30-7654321", "0002");
        AddEmployee(1, 1, "111-22-3331", "ANN", "SMITH");
        AddEmployee(1, 2, "111-22-3332", "BOB", "JONES");
    }
    frm1095C* OpenWithCompany()
    {
        frm1095C* f = OpenScreen();
        ChooseCompany(1);
        return f;
    }
    // Finished forms of company 1 for the given employees (1 Ann Smith, 2 Bob Jones), whole enough
    // for the save checks: an address for the employee and the form, and Part II for all months.
    void AddFinishedForms(std::initializer_list<int> persIds)
    {
        for (int id : persIds) {
            Db().Execute(QStringLiteral("UPDATE PERSON SET ADDRESS1 = '1 Elm St', CITY = 'Troy', STATE = 'NY', ZIP = '12180', "
                                        "COUNTRYCODE = 'US', COUNTRYNAME = 'UNITED STATES' WHERE PERSID = %1")
                             .arg(id));
            if (id == 1)
                AddForm("1095C", 1, 1, "1", "111-22-3331", "ANN", "SMITH", true);
            else
                AddForm("1095C", 1, 2, "1", "111-22-3332", "BOB", "JONES", true);
        }
        Db().Execute("UPDATE [1095C] SET R_ADDR = '1 Elm St', R_CITY = 'Troy', R_STATE = 'NY', R_POSTALCODE = '12180', "
                     "MONTH_START = '01', CODE_14_ALL = '1B', AMT_15_ALL = '100.00', CODE_16_ALL = '2C'");
    }
};

TEST_F(Form1095CSave, NewFormIsMadeLoadedChangedAndVoidedThroughTheDataList)
{
    frm1095C* f = OpenWithCompany();
    frmDataList* list = frmDataListForm();
    ASSERT_TRUE(f);
    EXPECT_NEAR(f->Left(), list->Width() + 5, ui::kTwipsPerPixel) << "the form stands beside the data list";

    // An employee without a form: the header comes from the company and the employee.
    Pick(list->lstEmployee, IndexOfSsn(list->lstEmployee, "111-22-3331"));
    EXPECT_EQ(f->txt_FName->Text(), "ANN");
    EXPECT_EQ(f->txt_LName->Text(), "SMITH");
    EXPECT_EQ(f->txt_SSN->Text(), "111-22-3331");
    EXPECT_EQ(f->txtCompName->Text(), "ACME");
    EXPECT_EQ(f->txtCompEIN->Text(), "20-1234567");
    EXPECT_EQ(f->txtPersID->Text(), "1");
    EXPECT_EQ(f->txtCompanyID->Text(), "1");
    EXPECT_EQ(f->lblIDClient->Text(), "1");
    EXPECT_EQ(f->bChange, 0);

    Type(f->txt_Address, "12 O'Neil St");
    Type(f->txt_City, "Albany");
    Type(f->txt_State, "NY");
    Type(f->txt_Postal, "12207");
    Type(f->txtMonthStart, "01");
    Pick(f->cbo14_All, "1B");
    Type(f->txtCostAll, "1234.5");
    Pick(f->cbo16_All, "2C");
    Click(f->cmdSave);

    EXPECT_EQ(Rows("1095C", 1, 1, "1"), 1);
    EXPECT_EQ(Rows("1095C2", 1, 1, "1"), 1);
    EXPECT_EQ(Column("1095C", "R_FNAME", 1, 1, "1"), "ANN");
    EXPECT_EQ(Column("1095C", "R_ADDR", 1, 1, "1"), "12 O\"Neil St") << "the apostrophe is stored as a double quote";
    EXPECT_EQ(Column("1095C", "R_CITY", 1, 1, "1"), "Albany");
    EXPECT_EQ(Column("1095C", "P_NAME", 1, 1, "1"), "ACME");
    EXPECT_EQ(Column("1095C", "FEDERALID", 1, 1, "1"), "20-1234567");
    EXPECT_EQ(Column("1095C", "MONTH_START", 1, 1, "1"), "01");
    EXPECT_EQ(Column("1095C", "CODE_14_ALL", 1, 1, "1"), "1B");
    EXPECT_EQ(Column("1095C", "AMT_15_ALL", 1, 1, "1"), "1234.50") << "formatted when the box was left, stored plain";
    EXPECT_EQ(Column("1095C", "CODE_16_ALL", 1, 1, "1"), "2C");
    EXPECT_EQ(Column("1095C", "FINISHED", 1, 1, "1").toInt(), -1);
    EXPECT_EQ(Column("1095C", "EFILE", 1, 1, "1"), "N");
    EXPECT_EQ(Count("SELECT [1095C] FROM PERSON WHERE COMPANYID = 1 AND PERSID = 1"), -1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM EFileLog WHERE CompanyID = 1 AND TaxForm = '1095C' AND Pay_Year = '2015'"), 1);
    EXPECT_EQ(gFormSaved, -1);
    EXPECT_TRUE(Ssns(list->lstFinishedW2).contains("111-22-3331")) << "the employee moves to the finished list";
    EXPECT_FALSE(Ssns(list->lstEmployee).contains("111-22-3331"));

    // Loaded again from the finished list: the boxes show what was saved.
    Pick(list->lstFinishedW2, FinishedEntry(1, "1"));
    EXPECT_EQ(f->txt_FName->Text(), "ANN");
    EXPECT_EQ(f->txt_Address->Text(), "12 O'Neil St") << "a load shows what is stored, the apostrophe as typed";
    EXPECT_EQ(f->txtMonthStart->Text(), "01");
    EXPECT_EQ(f->cbo14_All->Text(), "1B");
    EXPECT_EQ(f->txtCostAll->Text(), "1,234.50");
    EXPECT_EQ(f->cbo16_All->Text(), "2C");
    EXPECT_EQ(f->lblIDClient->Text(), "1");
    EXPECT_EQ(f->bChange, 0);

    // Changed and saved: the row is updated.
    Type(f->txtSuffix, "JR");
    EXPECT_EQ(f->bChange, -1);
    dialogs.ExpectMsgBox("Tax form has been saved.", ui::vbOK, QString("1095-C"));
    Click(f->cmdSave);
    EXPECT_EQ(Column("1095C", "R_SUFFIX", 1, 1, "1"), "JR");
    EXPECT_EQ(Column("1095C", "AMT_15_ALL", 1, 1, "1"), "1234.50");
    EXPECT_EQ(Rows("1095C", 1, 1, "1"), 1);
    EXPECT_TRUE(f->lblRecordUpdated->Visible());
    EXPECT_EQ(f->lblRecordUpdated->Caption(), "1095-C form updated.");

    // Another form of the employee, and a voided-looking form of another company.
    AddForm("1095C", 1, 1, "2", "111-22-3331", "ANN", "SMITH", true);
    AddForm("1095C", 2, 1, "1", "222-33-4441", "ZED", "OTHER", true);
    Db().Execute("UPDATE [1095C] SET VOID = 'X' WHERE COMPFEDID = 2");
    // Each form recorded by the e-file as sent with the outcome not known.
    Db().Execute("INSERT INTO EfileSending (FormLink, COMPANYID, PERSID, ID_CLIENT, State) VALUES "
                 "('1095C', 1, 1, '1', 'U'), ('1095C', 1, 1, '2', 'U'), ('1095C', 2, 1, '1', 'U'), ('1095B', 1, 1, '1', 'U')");
    ChooseCompany(1);

    // VOID: only this form's rows go.
    Pick(list->lstFinishedW2, FinishedEntry(1, "1"));
    dialogs.ExpectMsgBox(testing_support::Containing("Are you sure you want to delete this 1095-C transaction?"), ui::vbYes, QString("1095-C"));
    Click(f->txtVoid);
    EXPECT_EQ(Rows("1095C", 1, 1, "1"), 0);
    EXPECT_EQ(Rows("1095C2", 1, 1, "1"), 0);
    EXPECT_EQ(Rows("1095C", 1, 1, "2"), 1) << "the employee's other form stays";
    EXPECT_EQ(Rows("1095C2", 1, 1, "2"), 1);
    EXPECT_EQ(Rows("1095C", 2, 1, "1"), 1) << "another company's rows stay";
    EXPECT_EQ(Rows("1095C2", 2, 1, "1"), 1);
    EXPECT_EQ(Count("SELECT [1095C] FROM PERSON WHERE COMPANYID = 1 AND PERSID = 1"), -1)
        << "the employee still has a form";
    EXPECT_EQ(Text("SELECT group_concat(FormLink || ':' || COMPANYID || '/' || PERSID || '/' || ID_CLIENT, ' ') FROM "
                   "(SELECT * FROM EfileSending ORDER BY FormLink, COMPANYID, ID_CLIENT)"),
              "1095B:1/1/1 1095C:1/1/2 1095C:2/1/1")
        << "the voided form's e-file record goes with it, and only that one";
}

TEST_F(Form1095CSave, VoidOfTheOnlyFormClearsTheEmployeesSwitch)
{
    AddForm("1095C", 1, 2, "1", "111-22-3332", "BOB", "JONES", true);
    frm1095C* f = OpenWithCompany();
    frmDataList* list = frmDataListForm();
    Pick(list->lstFinishedW2, FinishedEntry(2, "1"));
    dialogs.ExpectMsgBox(testing_support::Containing("Are you sure you want to delete this 1095-C transaction?"), ui::vbYes, QString("1095-C"));
    Click(f->txtVoid);
    EXPECT_EQ(Rows("1095C", 1, 2, "1"), 0);
    EXPECT_EQ(Count("SELECT [1095C] FROM PERSON WHERE COMPANYID = 1 AND PERSID = 2"), 0);
}

TEST_F(Form1095CSave, ARefusedStatementSavesNothingAndClaimsNoSuccess)
{
    AddForm("1095C", 1, 2, "1", "111-22-3332", "BOB", "JONES", true);
    Db().Execute("UPDATE [1095C] SET R_MNAME = 'Q', YEAR = '94', CODE_14_ALL = '1A' WHERE PERSID = 2");
    frm1095C* f = OpenWithCompany();
    frmDataList* list = frmDataListForm();
    Pick(list->lstFinishedW2, FinishedEntry(2, "1"));
    Type(f->txtSuffix, "SR");
    // A middle initial longer than its column, as an import could leave it: the table refuses it.
    f->txtMI->SetText("QQ");

    dialogs.ExpectMsgBox(testing_support::TextMatch("could not be saved", true), ui::vbOK, QString("1095-C"));
    Click(f->cmdSave);
    EXPECT_EQ(gFormSaved, 0);
    EXPECT_EQ(Column("1095C", "R_MNAME", 1, 2, "1"), "Q");
    EXPECT_EQ(Column("1095C", "R_SUFFIX", 1, 2, "1"), "") << "no statement of the save is kept";
    EXPECT_EQ(Column("1095C", "YEAR", 1, 2, "1"), "94");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM EFileLog WHERE CompanyID = 1"), 0);
    EXPECT_FALSE(f->lblRecordUpdated->Visible());
    EXPECT_EQ(f->bChange, -1) << "the edits are still unsaved";
    EXPECT_FALSE(Calls().contains("Build1094C")) << "no follow-up of a save";
}

TEST_F(Form1095CSave, ANewFormWhoseBoxesAreRefusedLeavesNoRows)
{
    frm1095C* f = OpenWithCompany();
    frmDataList* list = frmDataListForm();
    Pick(list->lstEmployee, IndexOfSsn(list->lstEmployee, "111-22-3332"));
    f->txtCorrected->SetText("XX"); // longer than its column, and no check reads it: the table refuses it
    f->cbo14_All->SetText("1A");
    f->txt_Address->SetText("1 Elm St"); // the street every finished form needs
    dialogs.ExpectMsgBox(testing_support::Containing("could not be saved"), ui::vbOK, QString("1095-C"));
    Click(f->cmdSave);
    EXPECT_EQ(Rows("1095C", 1, 2, "1"), 0) << "the rows made for the form go with the failed save";
    EXPECT_EQ(Rows("1095C2", 1, 2, "1"), 0);
    EXPECT_EQ(Count("SELECT [1095C] FROM PERSON WHERE COMPANYID = 1 AND PERSID = 2"), 0);
    EXPECT_EQ(gFormSaved, 0);
    EXPECT_TRUE(Ssns(list->lstEmployee).contains("111-22-3332")) << "the employee still has no form";
}

TEST_F(Form1095CSave, NothingOfTheFormShownBeforeReachesAFormWithoutAContinuationRow)
{
    AddEmployee(1, 6, "111-22-3336", "FRED", "KING");
    AddEmployee(1, 7, "111-22-3337", "GINA", "LANE");
    AddForm("1095C", 1, 6, "1", "111-22-3336", "FRED", "KING", true);
    Db().Execute("UPDATE [1095C] SET R_ADDR = '1 A St', R_CITY = 'Hudson', MONTH_START = '03', CODE_14_ALL = '1A', "
                 "AMT_15_JAN = '50', PART3_COVERAGE = 'X', PART3_17A = 'KID KING', FULL_TIME = 'X', CORRECTED = 'X' "
                 "WHERE PERSID = 6");
    Db().Execute("UPDATE [1095C2] SET PART3_23A = 'OTHER KING', PART3_34_DEC = 'X' WHERE PERSID = 6");
    AddForm("1095C", 1, 7, "1", "111-22-3337", "GINA", "LANE", true);
    Db().Execute("DELETE FROM [1095C2] WHERE PERSID = 7");

    frm1095C* f = OpenWithCompany();
    frmDataList* list = frmDataListForm();
    Pick(list->lstFinishedW2, FinishedEntry(6, "1"));
    ASSERT_EQ(f->Line(23)[0]->Text(), "OTHER KING");
    ASSERT_EQ(f->txtMonthStart->Text(), "03");

    Pick(list->lstFinishedW2, FinishedEntry(7, "1"));
    EXPECT_EQ(f->txt_FName->Text(), "GINA");
    EXPECT_EQ(f->Line(23)[0]->Text(), "");
    EXPECT_EQ(f->Line(34)[15]->Text(), "");
    EXPECT_EQ(f->txtPersID->Text(), "7");

    f->cbo14_Feb->SetText("1A"); // the one code a form needs
    dialogs.ExpectMsgBox("Tax form has been saved.", ui::vbOK, QString("1095-C"));
    Click(f->cmdSave);
    for (const char* column : {"MONTH_START", "CODE_14_ALL", "AMT_15_JAN", "PART3_COVERAGE", "PART3_17A", "FULL_TIME", "CORRECTED"})
        EXPECT_EQ(Column("1095C", column, 1, 7, "1"), "") << column;
    EXPECT_EQ(Column("1095C", "R_ADDR", 1, 7, "1"), "1 Elm St") << "its own street";
    EXPECT_EQ(Column("1095C", "R_CITY", 1, 7, "1"), "Troy") << "its own city";
    EXPECT_EQ(Column("1095C", "R_FNAME", 1, 7, "1"), "GINA");
    EXPECT_EQ(Rows("1095C2", 1, 7, "1"), 1) << "the missing continuation row is made";
    EXPECT_EQ(Column("1095C2", "PART3_23A", 1, 7, "1"), "");
    EXPECT_EQ(Column("1095C2", "PART3_34_DEC", 1, 7, "1"), "");
    EXPECT_EQ(Column("1095C", "R_ADDR", 1, 6, "1"), "1 A St") << "the form shown before is untouched";
}

TEST_F(Form1095CSave, AKeyThatNamesNoRowShowsNothingAndCannotBeSaved)
{
    AddEmployee(1, 6, "111-22-3336", "FRED", "KING");
    AddForm("1095C", 1, 6, "1", "111-22-3336", "FRED", "KING", true);
    Db().Execute("UPDATE [1095C] SET MONTH_START = '03', PART3_17A = 'KID KING' WHERE PERSID = 6");
    frm1095C* f = OpenWithCompany();
    frmDataList* list = frmDataListForm();
    Pick(list->lstFinishedW2, FinishedEntry(6, "1"));
    ASSERT_EQ(f->txt_FName->Text(), "FRED");

    // The list still names the number of an earlier form that this employee does not have.
    NameForm(1, 2, "1");
    f->SetLineObj1095C();
    f->SetLineObj1095C2();
    for (ui::TextBox* box : {f->txt_FName, f->txt_SSN, f->txtCompName, f->txtMonthStart, f->Line(17)[0], f->txtPersID,
                             f->txtCompanyID, f->lblIDClient})
        EXPECT_EQ(box->Text(), "") << box->Name().toStdString();
    EXPECT_EQ(f->bChange, 0);

    const long long before = Count("SELECT COUNT(*) FROM [1095C]");
    dialogs.ExpectMsgBox(testing_support::TextMatch("no employee key", true), ui::vbOK, QString("1095-C"));
    f->Update1095C();
    EXPECT_EQ(gFormSaved, 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C]"), before);
    EXPECT_EQ(Column("1095C", "MONTH_START", 1, 6, "1"), "03");
}

} // namespace

namespace {

// Box 9 holds both of the employer's street lines, on the screen and in the stored form, for a
// form of an employee picked from the list and for a form started with New.
TEST_F(Form1095CSave, BoxNineJoinsBothStreetLinesOfTheCompany)
{
    Db().Execute("UPDATE COMPANY SET ADDRESS1 = '1 MAIN ST', ADDRESS2 = 'SUITE 200' WHERE COMPANYID = 1");
    frm1095C* f = OpenWithCompany();
    frmDataList* list = frmDataListForm();
    Pick(list->lstEmployee, IndexOfSsn(list->lstEmployee, "111-22-3331"));
    EXPECT_EQ(f->txtCompAddress->Text(), "1 MAIN ST SUITE 200");
    EXPECT_EQ(f->bChange, 0);
    testing_support::SaveScreenshot(f, "frm1095C_box9_two_street_lines");

    Type(f->txt_Address, "12 Oak St");
    Type(f->txt_City, "Albany");
    Type(f->txt_State, "NY");
    Type(f->txt_Postal, "12207");
    Type(f->txtMonthStart, "01");
    Pick(f->cbo14_All, "1B");
    Type(f->txtCostAll, "100");
    Pick(f->cbo16_All, "2C");
    Click(f->cmdSave);
    EXPECT_EQ(Column("1095C", "P_ADDRLN1", 1, 1, "1"), "1 MAIN ST SUITE 200");

    // The same routine the transmittal uses: its work row carries the same street text.
    EXPECT_EQ(Text("SELECT IFNULL(ADDRESS1, '') || ' ' || IFNULL(ADDRESS2, '') FROM COMPANY WHERE COMPANYID = 1"),
              f->txtCompAddress->Text());

    // A company with one street line gives no trailing blank.
    Db().Execute("UPDATE COMPANY SET ADDRESS2 = '' WHERE COMPANYID = 1");
    f->Clear1095Cform();
    CollectCompanyInfo();
    f->SetCompInfo();
    EXPECT_EQ(f->txtCompAddress->Text(), "1 MAIN ST");
    Db().Execute("UPDATE COMPANY SET ADDRESS2 = 'FLOOR 3' WHERE COMPANYID = 1");
    f->Clear1095Cform();
    CollectCompanyInfo();
    f->SetCompInfo();
    EXPECT_EQ(f->txtCompAddress->Text(), "1 MAIN ST FLOOR 3") << "a form started with New";
}

} // namespace

// A form saved for an employee picked from the list is his form, whatever layout his SSN is
// stored in: the save finds him by the one rule and never makes him a second employee; one whose
// SSN the form cannot take is refused, and nothing is stored.
TEST_F(Form1095CSave, AFormOfAnEmployeeIsHisWhateverTheLayoutOfHisSsn)
{
    for (const auto& layout : ssn_layouts::All()) {
        if (!layout.IsPerson())
            continue;
        SCOPED_TRACE(layout.name);
        Db().Execute("DELETE FROM PERSON WHERE PERSID = 3");
        Db().Execute("DELETE FROM [1095C] WHERE PERSID = 3");
        Db().Execute("DELETE FROM [1095C2] WHERE PERSID = 3");
        Db().Execute("INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME, LNAME, NAME2, CHKSSN, ADDRESS1, CITY, STATE, ZIP) "
                     "VALUES (3, 1, ?, 'KIM', 'RU', '', -1, '2 Elm St', 'Troy', 'NY', '12180')",
                     {layout.Stored()});
        frm1095C* f = OpenWithCompany();
        frmDataList* list = frmDataListForm();
        const int kim = int(Entries(list->lstEmployee).indexOf(QRegularExpression(".*RU, KIM.*")));
        ASSERT_GE(kim, 0);
        Pick(list->lstEmployee, kim);
        EXPECT_EQ(f->txt_FName->Text(), "KIM");
        Type(f->txtMonthStart, "01");
        Pick(f->cbo14_All, "1B");
        Type(f->txtCostAll, "100");
        Pick(f->cbo16_All, "2C");
        // A layout the form cannot take is named in a message: the test looks only at what is stored.
        dialogs.SetLenient(true);
        Click(f->cmdSave);
        dialogs.SetLenient(false);
        dialogs.VerifyAndClear();
        EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSON WHERE FNAME = 'KIM'"), 1) << "never a second employee";
        EXPECT_LE(Count("SELECT COUNT(*) FROM [1095C] WHERE R_FNAME = 'KIM'"), 1);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C] WHERE R_FNAME = 'KIM'"),
                  Count("SELECT COUNT(*) FROM [1095C] WHERE R_FNAME = 'KIM' AND COMPFEDID = 1 AND PERSID = 3"))
            << "a form saved is his";
        frmDataListForm()->Unload();
        testing_support::Settle();
    }
}

// After a roll-over the master list numbers its payees 1, 2, 3…, the numbers the company's
// employees carry too: a payee picked for a new form becomes a new employee, and no employee's
// rows are written over.
TEST_F(Form1095CSave, AMasterListPayeeWhoseNumberIsAnEmployeesBecomesANewEmployee)
{
    AddForm("1095C", 1, 1, "1", "111-22-3331", "ANN", "SMITH", true);
    Db().Execute("UPDATE PERSON SET COUNTRYNAME = 'CANADA', PROVINCE = 'ON', POSTALCODE = 'K1A 0B1' WHERE PERSID = 1");
    const auto rowsOfEmployee1 = [] {
        return testing_support::RowsText(Db(), "SELECT * FROM PERSON WHERE COMPANYID = 1 AND PERSID = 1") + "\n"
               + testing_support::RowsText(Db(), "SELECT * FROM [1095C] WHERE COMPFEDID = 1 AND PERSID = 1") + "\n"
               + testing_support::RowsText(Db(), "SELECT * FROM [1095C2] WHERE COMPFEDID = 1 AND PERSID = 1");
    };
    const QString before = rowsOfEmployee1();
    AddPayee(1, "555-66-7771", "DEE", "FOX");
    Db().Execute("UPDATE Recipient SET Address1 = '9 Oak Rd', City = 'Utica', State = 'NY', Zip = '13501'");
    frm1095C* f = OpenWithCompany();
    // Kept beside her in the master list: the same SSN in another layout (her again) and a payee
    // without an SSN (no one's): the save takes her off the list in both layouts and leaves the other.
    AddPayee(2, "555667771", "DEE", "FOX");
    AddPayee(3, "", "EVE", "NOSSN");
    frmDataList* list = frmDataListForm();
    Pick(list->lstEmployee, IndexOfSsn(list->lstEmployee, "555-66-7771"));
    EXPECT_EQ(f->txt_FName->Text(), "DEE");
    EXPECT_EQ(f->txt_State->Text(), "NY") << "not employee 1's province";
    EXPECT_EQ(f->txt_Postal->Text(), "13501");
    Type(f->txtMonthStart, "01");
    Pick(f->cbo14_All, "1B");
    Type(f->txtCostAll, "100");
    Pick(f->cbo16_All, "2C");
    Click(f->cmdSave);

    EXPECT_EQ(f->lblRecordUpdated->Caption(), "New 1095-C form added.");
    EXPECT_EQ(Count("SELECT PERSID FROM PERSON WHERE COMPANYID = 1 AND SSN = '555-66-7771'"), 3);
    EXPECT_EQ(Column("1095C", "R_FNAME", 1, 3, "1"), "DEE");
    EXPECT_EQ(Column("1095C", "R_SSN", 1, 3, "1"), "555-66-7771");
    EXPECT_EQ(Rows("1095C2", 1, 3, "1"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Recipient"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Recipient WHERE LastName = 'NOSSN'"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C]"), 2);
    EXPECT_EQ(rowsOfEmployee1(), before);
}

// A payee of the master list, with an SSN or one applied for, whom his new 1095-C makes an
// employee, takes the whole address the form holds (the street lines joined, the city, state and
// ZIP code) and leaves the master list: the 1095-B's list then offers him once, as the employee,
// whose address a new 1095-B takes. Another payee who applied for an SSN stays on the list; nothing
// else of the database changes.
TEST_F(Form1095CSave, APayeeMadeAnEmployeeByHisFormTakesItsAddressAndLeavesTheMasterList)
{
    AddFinishedForms({1});
    for (const QString ssn : {"555-66-7771", "APPLIED FOR"}) {
        SCOPED_TRACE(ssn.toStdString());
        Db().Execute("DELETE FROM Recipient");
        Db().Execute("DELETE FROM PERSON WHERE PERSID > 2");
        Db().Execute("DELETE FROM [1095C] WHERE PERSID > 2");
        Db().Execute("DELETE FROM [1095C2] WHERE PERSID > 2");
        AddPayee(7, ssn, "DEE", "FOX");
        AddPayee(8, "APPLIED FOR", "EVE", "NOSSN");
        Db().Execute("UPDATE Recipient SET Address1 = '9 Oak Rd', Address2 = 'Apt 4', City = 'Utica', State = 'NY', "
                     "Zip = '13501' WHERE TempID = 7");
        QStringList untouched = testing_support::StoredTables(Db());
        const QStringList changing = {"PERSON", "1095C", "1095C2", "Recipient", "EFileLog"};
        untouched.removeIf([&](const QString& t) { return changing.contains(t, Qt::CaseInsensitive); });
        const auto others = [&] {
            auto rows = testing_support::SnapshotTables(Db(), untouched);
            for (auto& row : testing_support::SnapshotRows(Db(), "SELECT * FROM PERSON WHERE PERSID <= 2 ORDER BY PERSID"))
                rows.push_back(std::move(row));
            for (auto& row : testing_support::SnapshotRows(Db(), "SELECT * FROM [1095C] WHERE PERSID <= 2 ORDER BY PERSID"))
                rows.push_back(std::move(row));
            return rows;
        };
        const auto before = others();

        frm1095C* f = OpenWithCompany();
        frmDataList* list = frmDataListForm();
        const auto entryOf = [&](const QString& name) {
            const QStringList entries = Entries(list->lstEmployee);
            for (int i = 0; i < entries.size(); ++i)
                if (entries[i].contains(name))
                    return i;
            return -1;
        };
        ASSERT_GE(entryOf("FOX, DEE"), 0);
        Pick(list->lstEmployee, entryOf("FOX, DEE"));
        ASSERT_TRUE(list->PayeePicked());
        EXPECT_EQ(f->txt_Address->Text(), "9 Oak Rd Apt 4");
        Type(f->txtMonthStart, "01");
        Pick(f->cbo14_All, "1B");
        Type(f->txtCostAll, "100");
        Pick(f->cbo16_All, "2C");
        Click(f->cmdSave);
        testing_support::Settle();

        ASSERT_EQ(Count("SELECT PERSID FROM PERSON WHERE FNAME = 'DEE'"), 3);
        EXPECT_EQ(Text("SELECT R_ADDR || '|' || R_CITY || '|' || R_STATE || '|' || R_POSTALCODE FROM [1095C] WHERE PERSID = 3"),
                  "9 Oak Rd Apt 4|Utica|NY|13501");
        EXPECT_EQ(Text("SELECT ADDRESS1 || '|' || CITY || '|' || STATE || '|' || ZIP FROM PERSON WHERE PERSID = 3"),
                  "9 Oak Rd Apt 4|Utica|NY|13501")
            << "the employee holds the address his form holds";
        EXPECT_EQ(Text("SELECT group_concat(LastName) FROM Recipient"), "NOSSN") << "he leaves the master list";
        EXPECT_EQ(ChangedColumns(before, others()), "");

        // The 1095-B's list: him once, as the employee.
        list->lblForm->SetCaption("1095B");
        FillEmployeeList();
        EXPECT_EQ(Entries(list->lstEmployee).filter("FOX, DEE").size(), 1);
        EXPECT_GE(entryOf("FOX, DEE"), 0);
        EXPECT_TRUE(Entries(list->lstEmployee).filter("FOX, DEE").value(0).trimmed().endsWith("3     3"));

        dialogs.SetLenient(true);
        ui::Forms::UnloadAll();
        testing_support::Settle();
        dialogs.SetLenient(false);
        dialogs.VerifyAndClear();
    }
}

// A finished form kept on the screen through a save elsewhere (the employee screen, the company
// screen) stays the list's pick: Delete and the void box ask before the form goes, No keeps it and
// the transmittal's count, Yes voids it.
TEST_F(Form1095CSave, DeleteAsksForTheFormKeptOnTheScreenAfterASaveElsewhere)
{
    AddFinishedForms({1, 2});
    frm1095C* f = OpenWithCompany();
    frmDataList* list = frmDataListForm();
    const testing_support::TextMatch question = testing_support::Containing("Are you sure you want to delete this 1095-C transaction?");

    auto editEmployee = [&](const char* city) {
        dialogs.ExpectModal("frmEmployees", [city](ui::Form& form) {
            auto& e = static_cast<frmEmployees&>(form);
            e.txtCity->SetText(city);
            Click(e.cmdSave);
        });
        dialogs.ExpectMsgBox(testing_support::Containing("Your changes have been saved"));
        Click(f->txt_City);
        testing_support::Settle();
        f = frm1095CForm();
        ASSERT_EQ(f->txtPersID->Text(), "1") << "the form stays on the screen";
        EXPECT_EQ(list->lstFinishedW2->ListIndex(), FinishedEntry(1, "1")) << "and stays the list's pick";
    };
    struct Step {
        const char* what;
        std::function<void()> press;
    };
    const Step steps[] = {
        {"the data list's Delete", [&] { Click(list->cmdDelete); }},
        {"the screen's Delete", [&] { Click(f->cmdDelete); }},
        {"the void box", [&] { Click(f->txtVoid); }},
    };
    for (const Step& step : steps) {
        Pick(list->lstFinishedW2, FinishedEntry(1, "1"));
        editEmployee("Albany");
        Calls().clear();
        dialogs.ExpectMsgBox(question, ui::vbNo, QString("1095-C"));
        step.press();
        testing_support::Settle();
        dialogs.VerifyAndClear(); // the question was asked
        EXPECT_EQ(Rows("1095C", 1, 1, "1"), 1) << step.what;
        EXPECT_EQ(Column("1095C", "VOID", 1, 1, "1"), "") << step.what;
        EXPECT_FALSE(Calls().contains("Build1094C")) << step.what << ": the 1094-C keeps its count";
        EXPECT_EQ(f->txtVoid->Text(), "") << step.what;
        EXPECT_EQ(f->txtPersID->Text(), "1") << step.what;
    }

    // Yes voids the form shown, and only then the transmittal is rebuilt.
    Calls().clear();
    dialogs.ExpectMsgBox(question, ui::vbYes, QString("1095-C"));
    Click(list->cmdDelete);
    testing_support::Settle();
    EXPECT_EQ(Rows("1095C", 1, 1, "1"), 0);
    EXPECT_EQ(Rows("1095C", 1, 2, "1"), 1) << "the other form stays";
    EXPECT_TRUE(Calls().contains("Build1094C"));
    EXPECT_TRUE(Ssns(list->lstEmployee).contains("111-22-3331"));

    // The company saved from the screen clears it: nothing is shown, so Delete has nothing to void.
    Pick(list->lstFinishedW2, FinishedEntry(2, "1"));
    app::Announce(app::Change::CompanySavedFromForms);
    testing_support::Settle();
    EXPECT_EQ(list->lstFinishedW2->ListIndex(), -1);
    Click(list->cmdDelete);
    testing_support::Settle();
    EXPECT_EQ(Rows("1095C", 1, 2, "1"), 1);
}

// The form stays on the screen after what the user does next to it (its Save, a corrected form's
// save, which clears its printed mark, the void box answered No): Delete still asks before the form
// goes, and No keeps it.
TEST_F(Form1095CSave, DeleteAsksAfterASaveACorrectionAndAVoidAnsweredNo)
{
    AddFinishedForms({1});
    frm1095C* f = OpenWithCompany();
    frmDataList* list = frmDataListForm();
    Pick(list->lstFinishedW2, FinishedEntry(1, "1"));
    const testing_support::TextMatch question = testing_support::Containing("Are you sure you want to delete this 1095-C transaction?");

    struct Step {
        const char* what;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"a save", [&] {
             Type(f->txtSuffix, "JR");
             dialogs.ExpectMsgBox("Tax form has been saved.", ui::vbOK, QString("1095-C"));
             Click(f->cmdSave);
         }},
        {"a corrected form's save", [&] {
             Db().Execute("UPDATE [1095C] SET PRINTED = -1");
             Type(f->txtCorrected, "X");
             dialogs.ExpectMsgBox("Tax form has been saved.", ui::vbOK, QString("1095-C"));
             Click(list->cmdSave);
             EXPECT_EQ(Column("1095C", "PRINTED", 1, 1, "1").toInt(), 0) << "printed again once corrected";
         }},
        {"the void box answered No", [&] {
             dialogs.ExpectMsgBox(question, ui::vbNo, QString("1095-C"));
             Click(f->txtVoid);
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        testing_support::Settle();
        dialogs.VerifyAndClear();
        ASSERT_EQ(f->txtPersID->Text(), "1") << "the form stays on the screen";

        dialogs.ExpectMsgBox(question, ui::vbNo, QString("1095-C"));
        Click(list->cmdDelete);
        testing_support::Settle();
        dialogs.VerifyAndClear(); // asked
        EXPECT_EQ(Rows("1095C", 1, 1, "1"), 1);
        EXPECT_EQ(Column("1095C", "VOID", 1, 1, "1"), "");
        EXPECT_EQ(f->txtVoid->Text(), "");
        EXPECT_EQ(f->txtPersID->Text(), "1");
    }
    EXPECT_EQ(Column("1095C", "R_SUFFIX", 1, 1, "1"), "JR");

    dialogs.ExpectMsgBox(question, ui::vbYes, QString("1095-C"));
    Click(f->cmdDelete);
    testing_support::Settle();
    EXPECT_EQ(Rows("1095C", 1, 1, "1"), 0);
}

// The employee box of a saved form opens that form's employee, filled in, and its save works as
// the employee screen's own.
TEST_F(Form1095CSave, EditEmployeeFromASavedFormShowsAndSavesItsEmployee)
{
    AddFinishedForms({1});
    frm1095C* f = OpenWithCompany();
    frmDataList* list = frmDataListForm();
    Pick(list->lstFinishedW2, FinishedEntry(1, "1"));
    Type(f->txtSuffix, "JR");
    dialogs.ExpectMsgBox("Tax form has been saved.", ui::vbOK, QString("1095-C"));
    Click(f->cmdSave);
    ASSERT_EQ(Column("1095C", "R_SUFFIX", 1, 1, "1"), "JR");

    dialogs.ExpectModal("frmEmployees", [](ui::Form& form) {
        auto& e = static_cast<frmEmployees&>(form);
        EXPECT_EQ(e.Caption(), "Edit Employee");
        EXPECT_EQ(e.txtFName->Text(), "ANN");
        EXPECT_EQ(e.txtLName->Text(), "SMITH");
        EXPECT_EQ(e.txtSSN->Text(), "111-22-3331");
        EXPECT_TRUE(e.optSSN->Value());
        EXPECT_EQ(e.txtAddress1->Text(), "1 Elm St");
        EXPECT_EQ(e.txtCity->Text(), "Troy");
        Type(e.txtCity, "Albany");
        Click(e.cmdSave);
    });
    dialogs.ExpectMsgBox(testing_support::Containing("Your changes have been saved"));
    Click(f->txt_City);
    EXPECT_EQ(Text("SELECT CITY || '|' || SSN || '|' || LNAME FROM PERSON WHERE COMPANYID = 1 AND PERSID = 1"),
              "Albany|111-22-3331|SMITH");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSON WHERE COMPANYID = 1"), 2);

    // The saved form stays on the screen, with the employee as now stored, ready for the next save.
    auto expectShown = [&f](const char* city, const char* step) {
        f = frm1095CForm();
        EXPECT_EQ(f->txtPersID->Text(), "1") << step;
        EXPECT_EQ(f->txt_LName->Text(), "SMITH") << step;
        EXPECT_EQ(f->txt_City->Text(), city) << step;
        EXPECT_EQ(f->txtCostAll->Text(), "100.00") << step;
        EXPECT_TRUE(f->cmdSave->Enabled()) << step;
        EXPECT_EQ(f->bChange, 0) << step;
    };
    expectShown("Albany", "after the employee screen's save");
    dialogs.ExpectMsgBox("Tax form has been saved.", ui::vbOK, QString("1095-C"));
    Click(f->cmdSave);
    expectShown("Albany", "after the next save");

    // Picked again and the employee edited straight after the pick, with no save between.
    Pick(list->lstFinishedW2, FinishedEntry(1, "1"));
    expectShown("Albany", "picked again");
    dialogs.ExpectModal("frmEmployees", [](ui::Form& form) {
        auto& e = static_cast<frmEmployees&>(form);
        e.txtCity->SetText("Troy");
        Click(e.cmdSave);
    });
    dialogs.ExpectMsgBox(testing_support::Containing("Your changes have been saved"));
    Click(f->txt_City);
    expectShown("Troy", "after the second employee save");
}

// An employee abroad, however the employee list or the roll-over stored the country ("UK", "ca",
// the name alone): a new form shows the province in box 5 and the country with the postal code in
// box 6, and saves; opened again and saved unchanged, every column stays as it was.
TEST_F(Form1095CSave, AnEmployeeAbroadIsShownByTheCountryReaderAndASecondSaveChangesNothing)
{
    const struct {
        const char* code;
        const char* name;
        const char* province;
        const char* postal;
        const char* shown;   // box 5|box 6
    } cases[] = {
        {"CA", "CANADA", "ON", "M5V 2T6", "ON|CANADA M5V 2T6"},
        {"ca", "", "ON", "M5V 2T6", "ON|CANADA M5V 2T6"},
        {"", "CANADA", "ON", "M5V 2T6", "ON|CANADA M5V 2T6"},
        {"UK", "", "", "SW1A 1AA", "|UNITED KINGDOM SW1A 1AA"},
        {"GB", "UNITED KINGDOM", "", "SW1A 1AA", "|UNITED KINGDOM SW1A 1AA"},
        {"MX", "MEXICO", "JA", "44100", "JA|MEXICO 44100"},
    };
    // Each case an employee of its own, on the list before the screen opens.
    int pers = 2;
    for (const auto& c : cases) {
        ++pers;
        AddEmployee(1, pers, QStringLiteral("111-22-%1").arg(3330 + pers), "ANN", "ROY");
        Db().Execute("UPDATE PERSON SET ADDRESS1 = '8 King St', CITY = 'Toronto', STATE = '', ZIP = '', COUNTRYCODE = ?, "
                     "COUNTRYNAME = ?, PROVINCE = ?, POSTALCODE = ? WHERE PERSID = ?",
                     {QString::fromLatin1(c.code), QString::fromLatin1(c.name), QString::fromLatin1(c.province),
                      QString::fromLatin1(c.postal), pers});
    }
    frm1095C* f = OpenWithCompany();
    frmDataList* list = frmDataListForm();
    pers = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + "/" + c.name);
        ++pers;
        const QString ssn = QStringLiteral("111-22-%1").arg(3330 + pers);
        Pick(list->lstEmployee, IndexOfSsn(list->lstEmployee, ssn));
        EXPECT_EQ(f->txt_State->Text() + "|" + f->txt_Postal->Text(), QLatin1String(c.shown));
        Type(f->txtMonthStart, "01");
        Pick(f->cbo14_All, "1B");
        Type(f->txtCostAll, "100");
        Pick(f->cbo16_All, "2C");
        Click(f->cmdSave);
        ASSERT_EQ(Rows("1095C", 1, pers, "1"), 1);
        EXPECT_EQ(Column("1095C", "R_STATE", 1, pers, "1") + "|" + Column("1095C", "R_POSTALCODE", 1, pers, "1"),
                  QLatin1String(c.shown));
        const QString form = QStringLiteral("SELECT * FROM [1095C] WHERE PERSID = %1").arg(pers);
        const QString before = testing_support::RowsText(Db(), form);

        Pick(list->lstFinishedW2, FinishedEntry(pers, "1"));
        EXPECT_EQ(f->txt_State->Text() + "|" + f->txt_Postal->Text(), QLatin1String(c.shown));
        dialogs.ExpectMsgBox("Tax form has been saved.", ui::vbOK, QString("1095-C"));
        Click(f->cmdSave);
        EXPECT_EQ(testing_support::RowsText(Db(), form), before);
        dialogs.VerifyAndClear();
    }
}

namespace {

// Forms typed back to back: Alt+S saves the form shown and the save moves on to the next employee
// by itself while the typist goes on with the next form. The keys typed right after Alt+S wait
// until the next form is shown with the cursor in its first box, then land there in order: the
// Tab goes from First name to the M.I., the letter after it into the M.I. None of them reaches the
// form just saved, on the screen or in its stored row.
TEST_F(Form1095CSave, KeysTypedRightAfterAltSLandInTheNextFormFromItsFirstBox)
{
    Db().Execute("UPDATE PERSON SET ADDRESS1 = '1 Elm St', CITY = 'Troy', STATE = 'NY', ZIP = '12180', "
                 "COUNTRYCODE = 'US', COUNTRYNAME = 'UNITED STATES'");
    frm1095C* f = OpenWithCompany();
    frmDataList* list = frmDataListForm();
    Pick(list->lstEmployee, IndexOfSsn(list->lstEmployee, "111-22-3331"));
    ASSERT_EQ(f->txt_FName->Text(), "ANN");
    Type(f->txtMonthStart, "01");
    Pick(f->cbo14_All, "1B");
    Pick(f->cbo16_All, "2C");
    Type(f->txtCostAll, "1234.5"); // the cursor stays in the amount box
    testing_support::LookAtScreen(); // the form has been on the screen a while

    testing_support::TypeAhead(QStringLiteral("\tQ"));
    QTest::keyClick(f->txtCostAll->FocusWidget(), Qt::Key_S, Qt::AltModifier);
    testing_support::Settle();

    EXPECT_EQ(testing_support::KeysTypedAheadWaiting(), 0);
    EXPECT_EQ(Rows("1095C", 1, 1, "1"), 1) << "Alt+S saved the form shown";
    EXPECT_EQ(Column("1095C", "AMT_15_ALL", 1, 1, "1"), "1234.50");
    EXPECT_EQ(Column("1095C", "R_MNAME", 1, 1, "1"), "");
    EXPECT_EQ(Column("1095C", "CODE_16_ALL", 1, 1, "1"), "2C");
    EXPECT_EQ(f->txt_FName->Text(), "BOB") << "the save moved on to the next employee";
    EXPECT_EQ(f->txtMI->Text(), "Q") << "the keys counted from the next form's first box";
    EXPECT_EQ(f->ActiveControl(), f->txtMI);
    EXPECT_EQ(f->txt_LName->Text(), "JONES");
    EXPECT_EQ(f->txtCostAll->Text(), "");
    EXPECT_EQ(f->cbo16_All->Text(), "");
}

} // namespace

// The CORRECTED mark comes off by Delete however it went on (Space, a typed X, a click), and Space
// on a marked box does what its click does: it keeps the mark. A first-time form whose mark was
// put on and taken off is saved as a first-time form: no corrected 1094-C is built for it, so the
// transmittal counts it and the e-file offers it. The VOID box, marked by its X alone, loses the
// mark by Delete too, and the save deletes nothing.
TEST_F(Form1095CSave, TheCorrectedAndVoidMarksComeOffByDeleteAndAFirstFormStaysUncorrected)
{
    frm1095C* f = OpenWithCompany();
    frmDataList* list = frmDataListForm();
    Pick(list->lstEmployee, IndexOfSsn(list->lstEmployee, "111-22-3331"));
    Type(f->txt_Address, "12 Elm St");
    Type(f->txt_City, "Albany");
    Type(f->txt_State, "NY");
    Type(f->txt_Postal, "12207");
    Type(f->txtMonthStart, "01");
    Pick(f->cbo14_All, "1B");
    Type(f->txtCostAll, "100");
    Pick(f->cbo16_All, "2C");

    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Space", [&] { Type(f->txtCorrected, " "); }},
        {"a typed x", [&] { Type(f->txtCorrected, "x"); }},
        {"a click", [&] { Click(f->txtCorrected); }},
    };
    for (const auto& [what, putOn] : ways) {
        SCOPED_TRACE(what);
        putOn();
        ASSERT_EQ(f->txtCorrected->Text(), "X");
        Type(f->txtCorrected, " ");
        Click(f->txtCorrected);
        EXPECT_EQ(f->txtCorrected->Text(), "X") << "Space does what the click does, and the click only marks";
        testing_support::PressKey(f->txtCorrected, ui::vbKeyDelete);
        EXPECT_EQ(f->txtCorrected->Text(), "");
    }
    Type(f->txtVoid, "x");
    ASSERT_EQ(f->txtVoid->Text(), "X");
    testing_support::PressKey(f->txtVoid, ui::vbKeyDelete);
    EXPECT_EQ(f->txtVoid->Text(), "");

    Click(f->cmdSave);
    testing_support::Settle();
    ASSERT_EQ(Rows("1095C", 1, 1, "1"), 1) << "saved, not voided";
    EXPECT_EQ(Column("1095C", "CORRECTED", 1, 1, "1"), "");
    EXPECT_EQ(Column("1095C", "VOID", 1, 1, "1"), "");
    EXPECT_EQ(Column("1095C", "FINISHED", 1, 1, "1").toInt(), -1);
    // What the 1094-C counts and the e-file offers: the company's finished first-time forms.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C] WHERE COMPFEDID = 1 AND FINISHED <> 0 AND ID_CLIENT = '1' AND CORRECTED = ''"), 1);
}

// A new form takes the employer's EIN, state and ZIP code from the company. One the entry step
// reads as none (an empty state or ZIP code, blanks or writing-direction marks alone that an older
// version stored as pasted) is missing: the save names it, as it names an empty one, and makes no
// form. (A company whose EIN is empty or marks alone is refused when it is chosen, before any form.)
TEST_F(Form1095CSave, ANewFormIsRefusedWhenTheCompanyHasNoEmployerEinStateOrZip)
{
    const struct {
        const char* column;
        QString stored;
        QString words;
    } cases[] = {
        {"STATE", QString(), QStringLiteral("state")},
        {"STATE", QStringLiteral("\u200E\u200F"), QStringLiteral("state")},
        {"ZIP", QString(), QStringLiteral("ZIP code")},
        {"ZIP", QStringLiteral("\u2066\u2069"), QStringLiteral("ZIP code")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " \"" + c.stored.toStdString() + "\"");
        Db().Execute(QStringLiteral("UPDATE COMPANY SET COMP_ID = '20-1234567', STATE = 'NY', ZIP = '12207' WHERE COMPANYID = 1"));
        Db().Execute(QStringLiteral("UPDATE COMPANY SET %1 = ? WHERE COMPANYID = 1").arg(QLatin1String(c.column)), {c.stored});
        frm1095C* f = OpenWithCompany();
        frmDataList* list = frmDataListForm();
        Pick(list->lstEmployee, IndexOfSsn(list->lstEmployee, "111-22-3331"));
        Type(f->txt_Address, "1 Elm St");
        Type(f->txt_City, "Troy");
        Type(f->txt_State, "NY");
        Type(f->txt_Postal, "12180");
        Pick(f->cbo14_All, "1A");
        // The words of the one judge the print and the e-file ask.
        dialogs.ExpectMsgBox(QStringLiteral("The employer's %1 is empty. Please enter it on the company screen (Edit Company), "
                                            "which Enter in the employer's boxes of this form opens, then save the form again.")
                                 .arg(c.words),
                             ui::vbOK, QString("1095-C"));
        Click(f->cmdSave);
        dialogs.VerifyAndClear();
        EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C] WHERE COMPFEDID = 1 AND PERSID = 1"), 0);
        EXPECT_EQ(Count("SELECT [1095C] FROM PERSON WHERE COMPANYID = 1 AND PERSID = 1"), 0);
        EXPECT_EQ(gFormSaved, 0);
        dialogs.SetLenient(true);
        ui::Forms::UnloadAll();
        testing_support::Settle();
        dialogs.SetLenient(false);
        dialogs.VerifyAndClear();
    }
}

// A company value the reader cannot read (a state "T0" or of bold letters, a ZIP code with a letter
// or of look-alike digits) is refused by the save in the words of the one judge the print and the
// e-file ask, naming where to mend it; no form is made.
TEST_F(Form1095CSave, ANewFormIsRefusedInTheJudgesWordsForACompanyValueItCannotRead)
{
    const struct {
        const char* column;
        QString stored;
        const char* words;
    } cases[] = {
        {"STATE", QStringLiteral("T0"), "The employer's state is refused: "},
        {"STATE", QString::fromUtf8("\U0001D413\U0001D417"), "The employer's state is refused: "},
        {"ZIP", QStringLiteral("75O01"), "The employer's ZIP code is refused: "},
        {"ZIP", QString::fromUtf8("\u0667\u0665\u0660\u0660\u0661"), "The employer's ZIP code is refused: "},
        {"ZIP", QString::fromUtf8("\U0001D7D5\U0001D7D3\U0001D7CE\U0001D7CE\U0001D7CF"), "The employer's ZIP code is refused: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " \"" + c.stored.toStdString() + "\"");
        Db().Execute(QStringLiteral("UPDATE COMPANY SET COMP_ID = '20-1234567', STATE = 'NY', ZIP = '12207' WHERE COMPANYID = 1"));
        Db().Execute(QStringLiteral("UPDATE COMPANY SET %1 = ? WHERE COMPANYID = 1").arg(QLatin1String(c.column)), {c.stored});
        frm1095C* f = OpenWithCompany();
        frmDataList* list = frmDataListForm();
        Pick(list->lstEmployee, IndexOfSsn(list->lstEmployee, "111-22-3331"));
        Type(f->txt_Address, "1 Elm St");
        Type(f->txt_City, "Troy");
        Type(f->txt_State, "NY");
        Type(f->txt_Postal, "12180");
        Pick(f->cbo14_All, "1A");
        dialogs.ExpectMsgBox(testing_support::Containing(QLatin1String(c.words)), ui::vbOK, QString("1095-C"));
        Click(f->cmdSave);
        dialogs.VerifyAndClear();
        EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C] WHERE COMPFEDID = 1 AND PERSID = 1"), 0);
        EXPECT_EQ(gFormSaved, 0);
        dialogs.SetLenient(true);
        ui::Forms::UnloadAll();
        testing_support::Settle();
        dialogs.SetLenient(false);
        dialogs.VerifyAndClear();
    }
}
