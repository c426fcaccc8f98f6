// The rows of a new 1095-C: the form of an employee on file, the form of a recipient typed on the
// screen (a new employee), and what a failure or a missing key leaves behind.
#include "Form1095CFixture.h"

using namespace f1095c_test;
using testing_support::Containing;

namespace {

// Each test starts with company 1 holding 41 employees and no form, company 2 empty, and the
// screen open on form "1" of employee number 0. Tests that need an employee on file write his
// number into txtPersID themselves.
class Form1095CRows : public Form1095CTest {
protected:
    void SetUp() override
    {
        Form1095CTest::SetUp();
        AddCompany(1, "ACME", "20-1234567", "0001");
        AddCompany(2, "OTHER CO", "30-7654321", "0002");
        // The SSN follows from the number: employee 5 has 111-22-3005, employee 41 has
        // 111-22-3041. The next number to hand out is therefore 42.
        for (int p = 1; p <= 41; ++p)
            AddEmployee(1, p, QString("111-22-%1").arg(3000 + p), "EMP", QString("NO%1").arg(p));
        f = OpenScreen();
        NameForm(1, 0, "1");
    }
    // The Part I boxes of a recipient typed on the screen, under the company's own.
    void TypeRecipient(const QString& ssn)
    {
        // The employee number, the form number and the corrected mark are not touched here, so
        // whatever stood in those boxes before the call stays.
        f->txtCompanyID->SetText("1");
        f->txtCompName->SetText("ACME");
        f->txtCompEIN->SetText("20-1234567");
        f->txtCompAddress->SetText("1 Main St");
        f->txtCompCity->SetText("Albany");
        f->txtCompState->SetText("NY");
        f->txtCompPostal->SetText("12207");
        f->txt_SSN->SetText(ssn);
        f->txt_FName->SetText("Mary");
        f->txtMI->SetText("K");
        // The apostrophe matters: the employee row and the form row are expected to hold a double
        // quote in its place.
        f->txt_LName->SetText("O'Brien");
        f->txt_Address->SetText("5 Elm St");
        f->txt_City->SetText("Troy");
        f->txt_State->SetText("NY");
        f->txt_Postal->SetText("12180");
    }
    // Counts in every company, so a row stored under the wrong company is found too.
    long long People(const QString& ssn) { return Count("SELECT COUNT(*) FROM PERSON WHERE SSN = ?", {ssn}); }
    // COMPFEDID holds the company number, not the EIN. The brackets are needed because the table
    // name starts with a digit.
    long long FormRows(int company) { return Count("SELECT COUNT(*) FROM [1095C] WHERE COMPFEDID = ?", {company}); }
    long long ContinuationRows(int company)
    {
        return Count("SELECT COUNT(*) FROM [1095C2] WHERE COMPFEDID = ?", {company});
    }

    frm1095C* f = nullptr;
};

TEST_F(Form1095CRows, ARecipientTypedOnTheScreenBecomesTheNextEmployeeWithItsForm)
{
    // The recipient also waits in the Recipient table under the same SSN. A successful save takes
    // that row away, which the count of 0 below checks.
    AddPayee(1, "222-33-4444", "MARY", "OBRIEN");
    TypeRecipient("222-33-4444");
    f->SaveNewEmp();

    EXPECT_EQ(f->txtPersID->Text(), "42");
    EXPECT_EQ(f->lblIDClient->Text(), "1");
    // The list text is put together from the SSN, three spaces, the last name, a comma, the first
    // name and the middle initial.
    EXPECT_EQ(Text("SELECT NameList FROM PERSON WHERE COMPANYID = 1 AND PERSID = 42"), "222-33-4444   O\"Brien, Mary K");
    EXPECT_EQ(Text("SELECT LName FROM PERSON WHERE COMPANYID = 1 AND PERSID = 42"), "O\"Brien");
    // A set flag is -1, as True is in Visual Basic, and a cleared one is 0. The same holds for
    // gFormSaved and gNewFormAdded.
    EXPECT_EQ(Count("SELECT CHKSSN FROM PERSON WHERE COMPANYID = 1 AND PERSID = 42"), -1);
    EXPECT_EQ(Text("SELECT ADDRESS1 || '|' || CITY || '|' || STATE || '|' || ZIP FROM PERSON WHERE PERSID = 42"),
              "5 Elm St|Troy|NY|12180")
        << "the employee row carries the whole address of his form";
    EXPECT_EQ(Column("1095C", "R_LNAME", 1, 42, "1"), "O\"Brien");
    EXPECT_EQ(Column("1095C", "R_CITY", 1, 42, "1"), "Troy");
    // A form is a pair of rows under one key, in 1095C and in 1095C2, so both tables are checked
    // wherever a form is made or refused.
    EXPECT_EQ(Rows("1095C2", 1, 42, "1"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Recipient WHERE SSN = '222-33-4444'"), 0);
    EXPECT_EQ(gNewFormAdded, -1);
    EXPECT_EQ(gFormSaved, -1);
    EXPECT_EQ(f->lblRecordUpdated->Caption(), "New 1095-C form added.");
}

TEST_F(Form1095CRows, AFurtherFormOfAnEmployeeTakesTheNextFormNumber)
{
    AddForm("1095C", 1, 5, "1", "111-22-3005", "EMP", "NO5", true);
    frmDataListForm()->cmdDelete->SetCaption("&Cancel"); // a form started with New
    TypeRecipient("111-22-3005");
    // With the caption above and a number on file, the save adds a form to employee 5 instead of
    // adding an employee. He already has form "1", so the new one becomes "2".
    f->txtPersID->SetText("5");
    f->SaveNewEmp();
    EXPECT_EQ(f->lblIDClient->Text(), "2");
    EXPECT_EQ(Rows("1095C", 1, 5, "2"), 1);
    EXPECT_EQ(Rows("1095C2", 1, 5, "2"), 1);
    EXPECT_EQ(People("111-22-3005"), 1) << "no employee is added for a further form";
    EXPECT_EQ(gFormSaved, -1);
}

// Each failure stops the save where it happens and leaves no half-made rows: no employee, no form.
TEST_F(Form1095CRows, AFailedStepOfSaveNewEmpLeavesNothingBehind)
{
    struct Case {
        const char* what;
        std::function<void(frm1095C*)> spoil;
    };
    // Each value is one character longer than its normal form, such as "KK" for "K". The later the
    // step that fails, the more rows made before it have to be undone.
    const std::vector<Case> cases = {
        {"the employee insert is refused", [](frm1095C* s) { s->txtMI->SetText("KK"); }},
        {"the form insert is refused", [](frm1095C* s) { s->txt_SSN->SetText("222-33-44445"); }},
        {"the save of the boxes is refused", [](frm1095C* s) { s->txtCorrected->SetText("XX"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AddPayee(1, "222-33-4444", "MARY", "OBRIEN");
        // Typing again restores the initial and the SSN that earlier cases spoiled. It does not
        // clear txtCorrected, so a case placed after the "XX" one would still carry that mark.
        TypeRecipient("222-33-4444");
        c.spoil(f);
        // Read after the spoiling, because the second case changes the SSN and a stray employee
        // row would carry the changed one.
        const QString ssn = f->txt_SSN->Text();
        gNewFormAdded = 0;
        dialogs.ExpectMsgBox(Containing("could not be saved"), ui::vbOK, QString("1095-C"));
        f->SaveNewEmp();
        dialogs.VerifyAndClear();
        EXPECT_EQ(People(ssn), 0);
        // Catches an added employee even if he was stored under another SSN.
        EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSON WHERE COMPANYID = 1"), 41);
        EXPECT_EQ(FormRows(1), 0);
        EXPECT_EQ(ContinuationRows(1), 0);
        // The waiting recipient keeps the SSN given to AddPayee, whatever the screen shows, and
        // must survive the failed save.
        EXPECT_EQ(Count("SELECT COUNT(*) FROM Recipient WHERE SSN = '222-33-4444'"), 1);
        EXPECT_EQ(gFormSaved, 0);
        EXPECT_EQ(gNewFormAdded, 0);
        EXPECT_FALSE(f->lblRecordUpdated->Visible());
        Db().Execute("DELETE FROM Recipient");
    }
}

TEST_F(Form1095CRows, ANewFormWithoutAnEmployeeIsRefused)
{
    frmDataListForm()->cmdDelete->SetCaption("&Cancel");
    TypeRecipient("222-33-4444");
    f->txtPersID->SetText("");
    dialogs.ExpectMsgBox(Containing("no employee"), ui::vbOK, QString("1095-C"));
    f->SaveNewEmp();
    EXPECT_EQ(FormRows(1), 0);
    EXPECT_EQ(gFormSaved, 0);
}

TEST_F(Form1095CRows, InsertMakesFormOneAndRefusesAnEmployeeWithoutANumber)
{
    // Rows an import has staged in another company, not numbered yet.
    Db().Execute("INSERT INTO [1095C] (COMPFEDID, PERSID, ID_CLIENT, R_SSN) VALUES (2, 0, '0', '999-88-7777')");
    // These rows carry employee number 0, the same as the first refused key below, so an insert or
    // clean-up that ignored the company would change their count.
    Db().Execute("INSERT INTO [1095C2] (COMPFEDID, PERSID, ID_CLIENT) VALUES (2, 0, '0')");

    for (const char* key : {"0", "", "x"}) {
        SCOPED_TRACE(key);
        TypeRecipient("111-22-3007");
        f->txtPersID->SetText(key);
        dialogs.ExpectMsgBox(Containing("no employee number"), ui::vbOK, QString("1095-C"));
        f->Insert1095C();
        f->Update1095C(); // the data list's next step: it stores nothing after the refusal
        dialogs.VerifyAndClear();
        EXPECT_EQ(FormRows(1), 0);
        EXPECT_EQ(ContinuationRows(1), 0);
        EXPECT_EQ(gFormSaved, 0);
    }
    EXPECT_EQ(FormRows(2), 1) << "staged rows elsewhere stay";
    EXPECT_EQ(ContinuationRows(2), 1);

    // An SSN of blanks does not stop the insert: the row gets "APPLIED FOR" while the box stays
    // blank. The empty form number becomes "1".
    TypeRecipient("   ");
    f->txtPersID->SetText("7");
    f->lblIDClient->SetText("");
    f->Insert1095C();
    EXPECT_EQ(f->lblIDClient->Text(), "1");
    EXPECT_EQ(Column("1095C", "R_SSN", 1, 7, "1"), "APPLIED FOR");
    EXPECT_EQ(Column("1095C", "R_LNAME", 1, 7, "1"), "O\"Brien");
    EXPECT_EQ(Rows("1095C2", 1, 7, "1"), 1);
    // The box itself is still blank: the save stores what it shows, which no print or e-file reads,
    // so the form is refused in the judge's words and its new rows go with the refused save.
    dialogs.ExpectMsgBox("The employee's SSN is empty. Please enter it on the employee screen (Edit Employee), which "
                         "Enter in the employee's boxes of this form opens, then save the form again.",
                         ui::vbOK, QString("1095-C"));
    f->Update1095C();
    dialogs.VerifyAndClear();
    EXPECT_EQ(gFormSaved, 0);
    EXPECT_EQ(Rows("1095C", 1, 7, "1"), 0) << "kept only with the saved boxes";
    EXPECT_EQ(Rows("1095C2", 1, 7, "1"), 0);
}

TEST_F(Form1095CRows, ABlankSsnLeavesTheEmployeesOtherFormsAlone)
{
    AddForm("1095C", 1, 9, "1", "111-22-3009", "EMP", "NO9", true);
    // The second form shows whether a save of form "1" writes to the employee's other forms as
    // well.
    AddForm("1095C", 1, 9, "2", "APPLIED FOR", "EMP", "NO9", true);
    Db().Execute("UPDATE [1095C] SET FEDERALID = '20-1234567' WHERE PERSID = 9");
    NameForm(1, 9, "1");
    // NameForm sets the key; these two calls then load the boxes of the form and of its
    // continuation, which the save writes back.
    f->SetLineObj1095C();
    f->SetLineObj1095C2();
    f->txt_SSN->SetText("   ");
    dialogs.ExpectMsgBox(Containing("The employee's SSN is empty."), ui::vbOK, QString("1095-C"));
    f->Update1095C();
    dialogs.VerifyAndClear();
    EXPECT_EQ(gFormSaved, 0);
    EXPECT_EQ(Column("1095C", "R_SSN", 1, 9, "1"), "111-22-3009");
    EXPECT_EQ(Column("1095C", "R_SSN", 1, 9, "2"), "APPLIED FOR");
    EXPECT_TRUE(f->txt_SSN->HasFocus()) << "the cursor is in the box that shows the value";
}

TEST_F(Form1095CRows, ASaveResetsTheCompanysEfileStatusAndTheFlags)
{
    AddForm("1095C", 1, 9, "1", "111-22-3009", "EMP", "NO9", true);
    Db().Execute("UPDATE [1095C] SET YEAR = '94' WHERE PERSID = 9");
    // Two filed entries for the same company and form: the save must leave a single one, with
    // Filed back at 0 and the payer name from the screen.
    Db().Execute("INSERT INTO EFileLog (CompanyID, PayerName, TaxForm, Pay_Year, FileIndicator, Agency, Filed) "
                 "VALUES (1, 'ACME', '1095C', '2015', 'OO', 'IRS', -1), (1, 'ACME', '1095C', '2015', 'OO', 'IRS', -1)");
    NameForm(1, 9, "1");
    f->SetLineObj1095C();
    f->SetLineObj1095C2();
    // Unlike the recipient's last name, the payer name keeps its apostrophe in the log.
    f->txtCompName->SetText("ACME'S");
    f->Update1095C();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM EFileLog WHERE CompanyID = 1 AND TaxForm = '1095C'"), 1);
    EXPECT_EQ(Count("SELECT Filed FROM EFileLog WHERE CompanyID = 1"), 0);
    EXPECT_EQ(Text("SELECT PayerName FROM EFileLog WHERE CompanyID = 1"), "ACME'S");
    EXPECT_EQ(Column("1095C", "YEAR", 1, 9, "1"), "");
    EXPECT_EQ(Column("1095C", "PRINTED", 1, 9, "1").toInt(), -1) << "a finished form keeps its printed flag";

    // Without last name, SSN and corrected mark the form is not finished.
    f->txt_LName->SetText("");
    // No message box is expected here, although a blank SSN alone is refused in the test above.
    // With the last name blank too, the form is stored as unfinished and loses its printed flag.
    f->txt_SSN->SetText("");
    f->Update1095C();
    EXPECT_EQ(Column("1095C", "FINISHED", 1, 9, "1").toInt(), 0);
    EXPECT_EQ(Column("1095C", "PRINTED", 1, 9, "1").toInt(), 0);
}

} // namespace
