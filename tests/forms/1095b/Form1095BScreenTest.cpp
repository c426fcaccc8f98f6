// The 1095-B screen through the forms data list: a new form for an employee, its save and load,
// the continuation page, holders without an SSN, the clear routines, typing, and refused saves.
#include "Form1095BFixture.h"
#include "employees/frmEmployees.h"
#include "platform/db/Transaction.h"
#include <functional>

using namespace f1095b_test;
using testing_support::Containing;

namespace {

const QString kSsn1 = QStringLiteral("111-22-3333");
const QString kSsn2 = QStringLiteral("444-55-6666");

} // namespace

TEST_F(Form1095BTest, NewFormForAnEmployeeIsPrefilledSavedAndLoadedAgain)
{
    AddEmployee(1, kSsn1, "Ann", "O'Neil");
    frm1095B* f = Open();
    EXPECT_EQ(f->txtIssuerName->Text(), "ACME & SONS, INC.");   // Part III from the filer, as the company stores it
    PickEmployee(kSsn1);

    // Part I from the employee, the address on one line, the ZIP without its dash; line 23 the holder.
    EXPECT_EQ(f->txt_FName->Text(), "Ann");
    EXPECT_EQ(f->txt_LName->Text(), "O'Neil");
    EXPECT_EQ(f->txt_SSN->Text(), kSsn1);
    EXPECT_EQ(f->txt_Address->Text(), "5 Elm St Apt 2");
    EXPECT_EQ(f->txt_State->Text(), "NY");       // no country on file: the United States
    EXPECT_EQ(f->txt_Postal->Text(), "12180");
    EXPECT_EQ(f->Covered(23, 0)->Text(), "Ann O'Neil");
    EXPECT_EQ(f->Covered(23, 1)->Text(), kSsn1);
    EXPECT_EQ(f->txtIssuerEIN->Text(), "20-1234567");
    EXPECT_EQ(f->txtIssuerContact->Text(), "(518) 555-0100");
    EXPECT_EQ(f->txtIssuerPostal->Text(), "12207-1234");
    EXPECT_EQ(f->lblIDClient->Text(), "1");
    EXPECT_EQ(f->txtPersID->Text(), "1");
    EXPECT_EQ(f->bChange, 0);

    testing_support::Pick(f->cboCode, "B. Employer-sponsored coverage");
    CoverAllYear(f);
    f->Covered(24, 0)->SetText("Kid O'Neil");
    f->Covered(24, 2)->SetText("05/06/2010");
    f->Covered(24, 3)->SetText("X");
    f->Covered(30, 0)->SetText("Seventh Person");
    f->Covered(30, 2)->SetText("07/08/2012");
    f->Covered(30, 4)->SetText("X");
    EXPECT_EQ(f->bChange, -1);
    Save();

    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095B] WHERE COMPFEDID = ? AND PERSID = 1 AND ID_CLIENT = '1'", {kCompany}), 1);
    EXPECT_EQ(Text("SELECT R_LNAME || '|' || POLICY_ORIGIN || '|' || P_NAME || '|' || PART4_24A || '|' || PART4_24D || '|' || "
                   "FINISHED FROM [1095B] WHERE PERSID = 1"),
              "O\"Neil|B|ACME & SONS, INC.|Kid O\"Neil|X|-1");
    EXPECT_EQ(Text("SELECT PART4_30A || '|' || PART4_30_JAN || '|' || PART4_31A FROM [1095B2] WHERE PERSID = 1 AND COMPFEDID = ?",
                   {kCompany}),
              "Seventh Person|X|");
    EXPECT_EQ(Count("SELECT [1095B] FROM PERSON WHERE PERSID = 1"), -1);
    EXPECT_EQ(Text("SELECT FileIndicator || Pay_Year FROM EfileLog WHERE CompanyID = ? AND TaxForm = '1095B'", {kCompany}),
              "OO2015");
    EXPECT_EQ(rebuilds, 1);

    // Loaded again from the list of finished forms: the same values, Box 8 as its text.
    f = frm1095BForm();
    f->Clear1095Bholder();
    PickFinished(kSsn1);
    EXPECT_EQ(f->txt_LName->Text(), "O'Neil");
    EXPECT_EQ(f->cboCode->Text(), "B. Employer-sponsored coverage");
    EXPECT_EQ(f->Covered(24, 0)->Text(), "Kid O'Neil");
    EXPECT_EQ(f->Covered(24, 3)->Text(), "X");
    EXPECT_EQ(f->Covered(30, 0)->Text(), "Seventh Person");
    EXPECT_EQ(f->Covered(30, 4)->Text(), "X");
    EXPECT_EQ(f->bChange, 0);
    testing_support::SaveScreenshot(f, "frm1095B");
    f->tab1095B->SetTab(1);
    testing_support::SaveScreenshot(f, "frm1095B_part4");
    f->tab1095B->SetTab(2);
    testing_support::SaveScreenshot(f, "frm1095B_continued");
}

TEST_F(Form1095BTest, AFormWithoutContinuationRowShowsBlankLines29To40)
{
    AddEmployee(1, kSsn1, "Ann", "Lee");
    AddEmployee(2, kSsn2, "Bob", "Ray");
    for (int pers : {1, 2})
        Db().Execute("INSERT INTO [1095B] (COMPFEDID, PERSID, ID_CLIENT, R_SSN, R_FNAME, R_LNAME, FINISHED, SHOP_ID, R_ADDR, "
                     "R_CITY, R_STATE, R_POSTALCODE) VALUES (?, ?, '1', ?, ?, ?, -1, ?, '5 Elm St', 'Troy', 'NY', '12180')",
                     {kCompany, pers, pers == 1 ? kSsn1 : kSsn2, pers == 1 ? "Ann" : "Bob", pers == 1 ? "Lee" : "Ray",
                      pers == 1 ? "SHOP-1" : ""});
    Db().Execute("UPDATE PERSON SET [1095B] = -1");
    // Only the first holder's form has its continuation page (as after a test-data import).
    Db().Execute("INSERT INTO [1095B2] (COMPFEDID, PERSID, ID_CLIENT, PART4_29A, PART4_40_DEC) VALUES (?, 1, '1', 'KID ONE', 'X')",
                 {kCompany});

    frm1095B* f = Open();
    PickFinished(kSsn1);
    EXPECT_EQ(f->Covered(29, 0)->Text(), "KID ONE");
    EXPECT_EQ(f->Covered(40, 15)->Text(), "X");
    EXPECT_EQ(f->txtSHOP->Text(), "SHOP-1");

    PickFinished(kSsn2);
    EXPECT_EQ(f->txt_FName->Text(), "Bob");
    for (int line = 29; line <= 40; ++line)
        for (int i = 0; i < frm1095B::kItems; ++i)
            ASSERT_TRUE(f->Covered(line, i)->Text().isEmpty()) << line << "/" << i;

    // Its save makes the continuation row from the blank lines, not from the other holder's.
    f->cboCode->SetText("C. Government-sponsored program");
    f->Covered(23, 0)->SetText("Bob Ray");
    f->Covered(23, 1)->SetText(kSsn2);
    CoverAllYear(f);
    dialogs.ExpectMsgBox("Tax form has been saved.");
    Save();
    EXPECT_EQ(Text("SELECT PART4_29A || '|' || PART4_40_DEC FROM [1095B2] WHERE PERSID = 2"), "|");
    EXPECT_EQ(Text("SELECT SHOP_ID FROM [1095B] WHERE PERSID = 2"), "");
}

TEST_F(Form1095BTest, HolderWithoutSsnSavedTwiceStaysOneEmployeeWithOneForm)
{
    AddEmployee(1, "APPLIED FOR", "Cy", "Noss");
    frm1095B* f = Open();
    PickEmployee("APPLIED FOR");
    EXPECT_EQ(f->txt_SSN->Text(), "");     // shown blank
    EXPECT_EQ(f->Covered(23, 1)->Text(), "");   // and line 23 gets no "APPLIED FOR" as an SSN
    testing_support::Type(f->txt_DOB, "03041980");
    EXPECT_EQ(f->txt_DOB->Text(), "03/04/1980");
    testing_support::Pick(f->cboCode, "D. Individual market insurance");
    f->Covered(23, 2)->SetText("03/04/1980");   // no SSN: the date of birth names the holder on line 23
    CoverAllYear(f);
    Save();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSON WHERE COMPANYID = ?", {kCompany}), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095B]"), 1);
    EXPECT_EQ(Text("SELECT R_SSN || '|' || R_DOB FROM [1095B]"), "APPLIED FOR|03/04/1980");

    PickFinished("APPLIED FOR");
    EXPECT_EQ(frm1095BForm()->txt_DOB->Text(), "03/04/1980");
    dialogs.ExpectMsgBox("Tax form has been saved.");
    Save();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSON WHERE COMPANYID = ?", {kCompany}), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095B]"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095B2]"), 1);
}

TEST_F(Form1095BTest, ForeignHolderShowsProvinceAndCountryWithPostalCode)
{
    AddEmployee(1, kSsn1, "Ann", "Lee", "CANADA", "ON", "K1A 0B1");
    AddEmployee(2, kSsn2, "Bob", "Ray", "UNITED STATES");
    frm1095B* f = Open();
    PickEmployee(kSsn1);
    EXPECT_EQ(f->txt_State->Text(), "ON");
    EXPECT_EQ(f->txt_Postal->Text(), "CANADA K1A 0B1");   // as the employee record hands it to its forms
    PickEmployee(kSsn2);
    EXPECT_EQ(f->txt_State->Text(), "NY");
    EXPECT_EQ(f->txt_Postal->Text(), "12180");
}

TEST_F(Form1095BTest, NewHolderFromMasterListBecomesEmployeeWithFormRowsInOneSave)
{
    AddEmployee(9, kSsn2, "Bob", "Ray");
    Db().Execute("INSERT INTO Recipient (TempID, SSN, FirstName, LastName) VALUES (3, ?, 'Dee', 'Fox')", {kSsn1});
    Db().Execute("INSERT INTO Recipient (TempID, SSN, FirstName, LastName) VALUES (4, '', 'No', 'Tin')");
    frm1095B* f = Open();
    PickEmployee(kSsn1);
    EXPECT_EQ(f->txt_FName->Text(), "Dee");
    testing_support::Pick(f->cboCode, "B. Employer-sponsored coverage");
    CoverAllYear(f);
    // The address every finished form needs (the master list holds none).
    f->txt_Address->SetText("5 Elm St");
    f->txt_City->SetText("Troy");
    f->txt_State->SetText("NY");
    f->txt_Postal->SetText("12180");
    Save();
    EXPECT_EQ(Count("SELECT PERSID FROM PERSON WHERE SSN = ?", {kSsn1}), 10);
    EXPECT_EQ(Text("SELECT NAMELIST FROM PERSON WHERE SSN = ?", {kSsn1}), kSsn1 + "   Fox, Dee");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095B] WHERE PERSID = 10 AND ID_CLIENT = '1'"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095B2] WHERE PERSID = 10 AND ID_CLIENT = '1'"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Recipient WHERE SSN = ?", {kSsn1}), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Recipient WHERE SSN = ''"), 1);   // a blank SSN names no one
}

// After a roll-over the master list numbers its payees 1, 2, 3…, the same numbers the company's
// employees carry: a payee's number must never lead a save or a load to an employee's rows.
class Form1095BPayee : public Form1095BTest {
protected:
    void SaveMasterListPayeeNumbered(int tempId)
    {
        // Employee 1 lives in Canada and has a finished form.
        frm1095B* f = OpenWithAStoredForm(kSsn2);
        Db().Execute("UPDATE PERSON SET COUNTRYNAME = 'CANADA', PROVINCE = 'ON', POSTALCODE = 'K1A 0B1' WHERE PERSID = 1");
        const auto rowsOfEmployee1 = [] {
            return testing_support::RowsText(Db(), "SELECT * FROM PERSON WHERE PERSID = 1") + "\n"
                   + testing_support::RowsText(Db(), "SELECT * FROM [1095B] WHERE PERSID = 1") + "\n"
                   + testing_support::RowsText(Db(), "SELECT * FROM [1095B2] WHERE PERSID = 1");
        };
        const QString before = rowsOfEmployee1();
        Db().Execute("INSERT INTO Recipient (TempID, SSN, FirstName, LastName, Address1, City, State, Zip) "
                     "VALUES (?, ?, 'Dee', 'Fox', '9 Oak Rd', 'Utica', 'NY', '13501')",
                     {tempId, kSsn1});
        f = Open();
        PickEmployee(kSsn1);
        EXPECT_EQ(f->txt_FName->Text(), "Dee");
        EXPECT_EQ(f->txt_State->Text(), "NY"); // not employee 1's province
        EXPECT_EQ(f->txt_Postal->Text(), "13501");
        testing_support::Pick(f->cboCode, "B. Employer-sponsored coverage");
        CoverAllYear(f);
        Save();

        EXPECT_EQ(f->lblRecordUpdated->Caption(), "New 1095-B form added.");
        EXPECT_EQ(Count("SELECT PERSID FROM PERSON WHERE SSN = ?", {kSsn1}), 2);
        EXPECT_EQ(Text("SELECT FNAME || ' ' || LNAME FROM PERSON WHERE PERSID = 2"), "Dee Fox");
        EXPECT_EQ(Text("SELECT R_SSN || '|' || R_FNAME || '|' || R_LNAME || '|' || R_STATE || '|' || R_POSTALCODE || '|' || "
                       "FINISHED FROM [1095B] WHERE PERSID = 2 AND COMPFEDID = ? AND ID_CLIENT = '1'",
                       {kCompany}),
                  kSsn1 + "|Dee|Fox|NY|13501|-1");
        EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095B2] WHERE PERSID = 2 AND COMPFEDID = ?", {kCompany}), 1);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM Recipient"), 0);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSON"), 2);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095B]"), 2);
        EXPECT_EQ(rowsOfEmployee1(), before); // column by column, as it was
    }
};

TEST_F(Form1095BPayee, WhoseNumberIsAnEmployeesBecomesANewEmployee) { SaveMasterListPayeeNumbered(1); }

TEST_F(Form1095BPayee, WhoseNumberIsNoEmployeesBecomesANewEmployee) { SaveMasterListPayeeNumbered(50); }

TEST_F(Form1095BTest, FailedNewHolderSaveLeavesNothingAndSaysSo)
{
    Db().Execute("INSERT INTO Recipient (TempID, SSN, FirstName, LastName) VALUES (3, ?, 'Dee', 'Fox')", {kSsn1});
    frm1095B* f = Open();
    PickEmployee(kSsn1);
    testing_support::Pick(f->cboCode, "B. Employer-sponsored coverage");
    CoverAllYear(f);
    f->txtMI->SetText("QQ");   // longer than the column takes: the PERSON row is refused
    f->txt_Address->SetText("5 Elm St");
    dialogs.ExpectMsgBox(Containing("could not be saved; nothing was stored"));
    Save();
    EXPECT_EQ(dialogs.Shown().back().icon, ui::vbCritical);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSON"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095B]"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095B2]"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Recipient"), 1);
    EXPECT_FALSE(f->lblRecordUpdated->Visible());
    EXPECT_EQ(gFormSaved, 0);
    EXPECT_EQ(rebuilds, 0);
}

TEST_F(Form1095BTest, RefusedStatementIsReportedAndUndoesTheWholeSave)
{
    frm1095B* f = OpenWithAStoredForm(kSsn1);
    ASSERT_EQ(Count("SELECT COUNT(*) FROM [1095B]"), 1);
    Db().Execute("DELETE FROM EfileLog");

    PickFinished(kSsn1);
    f = frm1095BForm();
    f->txtIssuerCity->SetText(QString(60, 'C'));   // the column takes 50 characters
    f->txtIssuerName->SetText("NEW NAME");
    f->txt_DOB->SetText("02/02/1990");
    dialogs.ExpectMsgBox(Containing("could not be saved; nothing was changed"));
    Save();
    EXPECT_EQ(gFormSaved, 0);
    EXPECT_EQ(Text("SELECT P_NAME || '|' || R_DOB FROM [1095B]"), "ACME & SONS, INC.|");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM EfileLog"), 0);
    EXPECT_EQ(rebuilds, 1);   // only the first save rebuilt the transmittal
}

TEST_F(Form1095BTest, InsertWithoutEmployeeNumberIsRefused)
{
    AddEmployee(1, kSsn1, "Ann", "Lee");
    Db().Execute("INSERT INTO [1095B] (COMPFEDID, PERSID, ID_CLIENT, R_SSN) VALUES (99, 0, '1', '999-99-9999')");
    frm1095B* f = Open();
    PickEmployee(kSsn1);
    f->txtPersID->SetText("0");
    dialogs.ExpectMsgBox(Containing("no employee number"));
    EXPECT_FALSE(f->Insert1095B());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095B]"), 1);   // the other company's row stays
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095B2]"), 0);
}

TEST_F(Form1095BTest, ClearRoutines)
{
    AddEmployee(1, kSsn1, "Ann", "Lee");
    frm1095B* f = Open();
    PickEmployee(kSsn1);
    f->txtSHOP->SetText("SHOP-9");
    f->txtCompName->SetText("EMPLOYER");
    f->Covered(40, 15)->SetText("X");
    f->txtVoid->SetText("X");

    f->Clear1095Bholder();
    for (ui::TextBox* b : {f->txt_FName, f->txt_SSN, f->txtSHOP, f->txtCompName, f->Covered(23, 0), f->Covered(40, 15), f->txtVoid,
                           f->txtPersID})
        EXPECT_TRUE(b->Text().isEmpty()) << b->Name().toStdString();
    EXPECT_EQ(f->cboCode->Text(), "");
    EXPECT_FALSE(f->txtIssuerName->Text().isEmpty());   // Part III and the company stay
    EXPECT_FALSE(f->txtCompanyID->Text().isEmpty());

    f->bChange = -1;
    f->Clear1095Bform();
    EXPECT_TRUE(f->txtIssuerName->Text().isEmpty());
    EXPECT_TRUE(f->txtCompanyID->Text().isEmpty());
    EXPECT_FALSE(f->cmdSave->Enabled());
    EXPECT_FALSE(f->cmdNew->Enabled());
    EXPECT_FALSE(f->cmdDelete->Enabled());
    EXPECT_EQ(f->bChange, 0);
}

TEST_F(Form1095BTest, CorrectedMarkWipesPartsTwoToFourButKeepsTheHolder)
{
    AddEmployee(1, kSsn1, "Ann", "Lee");
    frm1095B* f = Open();
    PickEmployee(kSsn1);
    f->txtCompName->SetText("EMPLOYER");
    testing_support::Click(f->txtCorrected);
    EXPECT_EQ(f->txtCorrected->Text(), "X");
    EXPECT_TRUE(f->txtCompName->Text().isEmpty());
    EXPECT_TRUE(f->txtIssuerName->Text().isEmpty());
    EXPECT_TRUE(f->Covered(23, 0)->Text().isEmpty());
    EXPECT_EQ(f->txt_FName->Text(), "Ann");
    EXPECT_EQ(f->bChange, -1);   // the holder has an SSN: the wipe counts as an edit

    // The click cannot take the mark off; Delete does, as it takes off the X typed into either mark.
    testing_support::Click(f->txtCorrected);
    EXPECT_EQ(f->txtCorrected->Text(), "X");
    for (ui::TextBox* box : {f->txtCorrected, f->txtVoid}) {
        if (box->Text().isEmpty())
            testing_support::Type(box, "x");
        ASSERT_EQ(box->Text(), "X");
        testing_support::Type(box, " \bY");
        EXPECT_EQ(box->Text(), "X") << "no other key goes in or takes the mark off";
        testing_support::PressKey(box, ui::vbKeyDelete);
        EXPECT_EQ(box->Text(), "");
        testing_support::Type(box, "x");
        EXPECT_EQ(box->Text(), "X") << "the typed X marks without the click";
        testing_support::PressKey(box, ui::vbKeyDelete);
        EXPECT_EQ(box->Text(), "");
    }
    EXPECT_EQ(f->txt_FName->Text(), "Ann") << "the void box's keys delete no form";
}

TEST_F(Form1095BTest, TypingInPartsTwoAndThreeAndTheOriginCode)
{
    AddEmployee(1, kSsn1, "Ann", "Lee");
    frm1095B* f = Open();
    PickEmployee(kSsn1);
    testing_support::Pick(f->cboCode, "A. Small Business Health Options Program (SHOP)");
    EXPECT_TRUE(f->txtCompName->Enabled());
    testing_support::Type(f->txtCompName, "A&B (Co), Ltd.");
    EXPECT_EQ(f->txtCompName->Text(), "AB Co, Ltd.");
    testing_support::Type(f->txtCompEIN, "20a-3456789");
    EXPECT_EQ(f->txtCompEIN->Text(), "20-3456789");
    f->Clear1095B_Part3();
    testing_support::Type(f->txtIssuerEIN, "98");
    EXPECT_EQ(f->txtIssuerEIN->Text(), "98-");

    // Code B keeps Part III, blanks Part II and leaves it open; code E closes Part II.
    f->txtIssuerName->SetText("ISSUER");
    testing_support::Pick(f->cboCode, "B. Employer-sponsored coverage");
    EXPECT_TRUE(f->txtCompName->Text().isEmpty());
    EXPECT_TRUE(f->txtCompName->Enabled());
    EXPECT_EQ(f->txtIssuerName->Text(), "ISSUER");
    testing_support::Pick(f->cboCode, "E. Multiemployer plan");
    EXPECT_FALSE(f->txtCompEIN->Enabled());
    testing_support::Pick(f->cboCode, "A. Small Business Health Options Program (SHOP)");
    EXPECT_TRUE(f->txtCompEIN->Enabled());
    EXPECT_TRUE(f->txtCompEIN->Text().isEmpty());
}

TEST_F(Form1095BTest, SaveChecksStopAtTheFirstMissingEntry)
{
    AddEmployee(1, "APPLIED FOR", "Cy", "Noss");
    frm1095B* f = Open();
    PickEmployee("APPLIED FOR");
    dialogs.ExpectMsgBox("Please enter valid Date of birth for policy holder.", ui::vbOK, QString("1095-B"));
    Save();
    f->txt_DOB->SetText("01/02/1990");
    dialogs.ExpectMsgBox("Box 8 is required.");
    Save();
    testing_support::Pick(f->cboCode, "A. Small Business Health Options Program (SHOP)");
    dialogs.ExpectMsgBox("You have selected code A on line 8.  Part II: Employer Sponsored Coverage is required.");
    Save();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095B]"), 0);
}

TEST_F(Form1095BTest, DeleteVoidsOnlyTheFormShown)
{
    OpenWithAStoredForm(kSsn1);
    // A voided row of another company, left by an import, is not this form's to delete.
    Db().Execute("INSERT INTO [1095B] (COMPFEDID, PERSID, ID_CLIENT, R_SSN, VOID) VALUES (99, 1, '1', ?, 'X')", {kSsn1});

    PickFinished(kSsn1);
    dialogs.ExpectMsgBox("Are you sure you want to delete this 1095-B transaction?", ui::vbYes, QString("1095-B"));
    testing_support::Click(frmDataListForm()->cmdDelete);
    testing_support::Settle();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095B] WHERE COMPFEDID = ?", {kCompany}), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095B2] WHERE COMPFEDID = ?", {kCompany}), 0);
    EXPECT_EQ(Count("SELECT [1095B] FROM PERSON WHERE PERSID = 1"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095B] WHERE COMPFEDID = 99"), 1);
}

TEST_F(Form1095BTest, UnsavedEditsQuestionOnClosing)
{
    AddEmployee(1, kSsn1, "Ann", "Lee");
    frm1095B* f = Open();
    PickEmployee(kSsn1);
    f->Covered(25, 0)->SetText("Someone");
    ASSERT_EQ(f->bChange, -1);

    // Yes keeps the screen and its edits; No lets it close with the data list.
    dialogs.ExpectMsgBox("You have unsaved data.  Do you want to go back and click Save on the form screen to save your data?  No goes on without saving.", ui::vbYes,
                         QString("1095-B"));
    EXPECT_FALSE(f->UnloadWithMode(ui::vbFormControlMenu));
    testing_support::Settle();
    ASSERT_TRUE(ui::Forms::IsLoaded<frm1095B>());
    EXPECT_EQ(f->Covered(25, 0)->Text(), "Someone");

    dialogs.ExpectMsgBox(Containing("You have unsaved data."), ui::vbNo);
    EXPECT_TRUE(f->UnloadWithMode(ui::vbFormControlMenu));
    testing_support::Settle();
    EXPECT_FALSE(ui::Forms::IsLoaded<frm1095B>());
    EXPECT_FALSE(ui::Forms::IsLoaded<frmDataList>());
}

TEST_F(Form1095BTest, EditsCountOnlyWhileTheHolderHasAnSsnOrBirthDate)
{
    frm1095B* f = Open();
    testing_support::Pick(f->cboCode, "C. Government-sponsored program");
    f->txtIssuerName->SetText("ISSUER");
    EXPECT_EQ(f->bChange, 0);
    f->txt_DOB->SetText("01/01/1980");
    EXPECT_EQ(f->bChange, -1);
    f->bChange = 0;
    f->txt_DOB->SetText("");
    EXPECT_EQ(f->bChange, 0);   // emptying the only value: nothing left to count
    // With both names blank the question is not asked and the flag drops.
    f->bChange = -1;
    EXPECT_FALSE(f->DataEditted1095B());
    EXPECT_EQ(f->bChange, 0);
}

TEST_F(Form1095BTest, HolderAndIssuerBoxesOpenTheEmployeeAndCompanyScreens)
{
    AddEmployee(1, kSsn1, "Ann", "Lee");
    frm1095B* f = Open();
    // An empty screen with New at hand: the hint, nothing opened; a blank issuer opens nothing.
    dialogs.ExpectMsgBox(Containing("Please refer to the Quick Reference"), ui::vbOK, QString("Quick Reference"));
    testing_support::Click(f->txt_LName);
    f->Clear1095B_Part3();
    testing_support::Click(f->txtIssuerCity);

    PickEmployee(kSsn1);
    QString caption;
    dialogs.ExpectModal("frmEmployees", [&caption](ui::Form& e) { caption = e.Caption(); });
    testing_support::Click(f->txt_City);
    EXPECT_EQ(caption, "Edit Policy Holder");
    // The test company lacks what the company screen asks for; it says so as it loads.
    dialogs.ExpectMsgBox("Incomplete Information.");
    dialogs.ExpectModal("frmCompany", [&caption](ui::Form& c) { caption = c.Caption(); });
    testing_support::Click(f->txtIssuerName);
    EXPECT_EQ(caption, "Edit Company");
    EXPECT_EQ(f->txt_FName->Text(), "Ann");
}

TEST_F(Form1095BTest, VoidLeavesTheSwitchOnWhileAnotherFormRemains)
{
    OpenWithAStoredForm(kSsn1);
    // A second form of the same holder, left by an import.
    Db().Execute("INSERT INTO [1095B] (COMPFEDID, PERSID, ID_CLIENT, R_SSN, FINISHED) VALUES (?, 1, '2', ?, -1)", {kCompany, kSsn1});

    PickFinished(kSsn1);
    dialogs.ExpectMsgBox("Are you sure you want to delete this 1095-B transaction?", ui::vbYes, QString("1095-B"));
    testing_support::Click(frmDataListForm()->cmdDelete);
    testing_support::Settle();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095B] WHERE COMPFEDID = ? AND ID_CLIENT = '1'", {kCompany}), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095B] WHERE COMPFEDID = ? AND ID_CLIENT = '2'", {kCompany}), 1);
    EXPECT_EQ(Count("SELECT [1095B] FROM PERSON WHERE PERSID = 1"), -1);
}

TEST_F(Form1095BTest, RefusedVoidPutsTheMarkBackAndTheNextSaveKeepsTheForm)
{
    AddEmployee(2, kSsn2, "Bob", "Ray");
    frm1095B* f = OpenWithAStoredForm(kSsn1);
    Db().Execute("UPDATE PERSON SET ZIP = '12180', COUNTRYCODE = 'US', COUNTRYNAME = 'UNITED STATES' WHERE PERSID = 1");

    // Answered No: the form stays and the mark is empty.
    f = frm1095BForm();
    PickFinished(kSsn1);
    dialogs.ExpectMsgBox("Are you sure you want to delete this 1095-B transaction?", ui::vbNo, QString("1095-B"));
    testing_support::Click(f->txtVoid);
    testing_support::Settle();
    EXPECT_EQ(f->txtVoid->Text(), "");

    // Refused before the question (a new form shown, no finished form picked): the mark goes back.
    PickEmployee(kSsn2);
    f = frm1095BForm();
    testing_support::Pick(f->cboCode, "B. Employer-sponsored coverage");
    CoverAllYear(f);
    dialogs.ExpectMsgBox("Please select an employee before deleting its tax record.", ui::vbOK, QString("1095-B"));
    testing_support::Click(f->txtVoid);
    testing_support::Settle();
    EXPECT_EQ(f->txtVoid->Text(), "");
    Save();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095B] WHERE COMPFEDID = ?", {kCompany}), 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095B] WHERE VOID = 'X'"), 0);
}

TEST_F(Form1095BTest, FilerWithoutEinCityOrTelephoneFillsPartThreeWithEmptyBoxes)
{
    AddEmployee(1, kSsn1, "Ann", "Lee");
    frm1095B* f = Open();
    // The filer row loses its values after the company was chosen; Part III is filled again on the next load.
    Db().Execute("UPDATE COMPANY SET COMP_ID = NULL, CITY = NULL, TELEPHONE = NULL WHERE COMPANYID = ?", {kCompany});
    f->Clear1095B_Part3();
    PickEmployee(kSsn1);
    EXPECT_EQ(f->txtIssuerName->Text(), "ACME & SONS, INC.");
    EXPECT_EQ(f->txtIssuerEIN->Text(), "");
    EXPECT_EQ(f->txtIssuerCity->Text(), "");
    EXPECT_EQ(f->txtIssuerContact->Text(), "");
    EXPECT_EQ(f->txtIssuerAddress->Text(), "1 Main St.");
    EXPECT_TRUE(dialogs.Shown().empty());
}

// The employee of a stored form is known by his number and company: emptying his SSN and saving
// updates that employee ("APPLIED FOR") and his form, and adds no second employee.
TEST_F(Form1095BTest, EmptyingTheSsnOfAnEmployeeOnFileUpdatesHimInsteadOfAddingAnother)
{
    frm1095B* f = OpenWithAStoredForm(kSsn1);
    ASSERT_EQ(Count("SELECT COUNT(*) FROM [1095B]"), 1);

    PickFinished(kSsn1);
    f = frm1095BForm();
    ASSERT_EQ(f->txt_SSN->Text(), kSsn1);
    f->txt_SSN->SetText("");
    testing_support::Type(f->txt_DOB, "03041980");
    f->Covered(23, 1)->SetText("");
    f->Covered(23, 2)->SetText("03/04/1980");
    dialogs.ExpectMsgBox("Tax form has been saved.");
    Save();

    EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSON WHERE COMPANYID = ?", {kCompany}), 1) << "no second employee";
    EXPECT_EQ(Text("SELECT SSN || '|' || FNAME || '|' || CHKSSN FROM PERSON WHERE COMPANYID = ? AND PERSID = 1", {kCompany}),
              "APPLIED FOR|Ann|0");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095B]"), 1);
    EXPECT_EQ(Text("SELECT PERSID || '|' || R_SSN || '|' || R_DOB FROM [1095B]"), "1|APPLIED FOR|03/04/1980");
}

// The form kept on the screen after its holder was edited stays the list's pick: Delete and the
// void box ask first, No keeps the form and the 1094-B untouched, Yes voids it.
TEST_F(Form1095BTest, DeleteAsksForTheFormKeptOnTheScreenAfterTheHolderWasEdited)
{
    frm1095B* f = OpenWithAStoredForm(kSsn1);
    Db().Execute("UPDATE PERSON SET ZIP = '12180', COUNTRYCODE = 'US', COUNTRYNAME = 'UNITED STATES' WHERE PERSID = 1");
    frmDataList* list = frmDataListForm();
    const QString question = "Are you sure you want to delete this 1095-B transaction?";
    const struct {
        const char* what;
        bool voidBox;
    } steps[] = {{"Delete", false}, {"the void box", true}};
    for (const auto& step : steps) {
        PickFinished(kSsn1);
        dialogs.ExpectModal("frmEmployees", [](ui::Form& form) {
            auto& e = static_cast<frmEmployees&>(form);
            e.txtCity->SetText("Albany");
            testing_support::Click(e.cmdSave);
        });
        dialogs.ExpectMsgBox(Containing("Your changes have been saved"));
        testing_support::Click(f->txt_City);
        testing_support::Settle();
        f = frm1095BForm();
        ASSERT_EQ(f->txtPersID->Text(), "1") << step.what;
        EXPECT_EQ(list->lstFinishedW2->ListIndex(), IndexOf(list->lstFinishedW2, kSsn1)) << step.what;

        const int rebuildsBefore = rebuilds;
        dialogs.ExpectMsgBox(question, ui::vbNo, QString("1095-B"));
        testing_support::Click(step.voidBox ? static_cast<ui::Control*>(f->txtVoid) : list->cmdDelete);
        testing_support::Settle();
        dialogs.VerifyAndClear(); // the question was asked
        EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095B] WHERE PERSID = 1 AND COALESCE(VOID, '') = ''"), 1) << step.what;
        EXPECT_EQ(rebuilds, rebuildsBefore) << step.what << ": the 1094-B is not rebuilt";
        EXPECT_EQ(f->txtVoid->Text(), "") << step.what;
    }

    dialogs.ExpectMsgBox(question, ui::vbYes, QString("1095-B"));
    testing_support::Click(list->cmdDelete);
    testing_support::Settle();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095B] WHERE PERSID = 1"), 0);
    EXPECT_GT(rebuilds, 0);
}

// The form stays on the screen after what the user does next to it (a save, a corrected form's save,
// which clears its printed mark, the void box answered No): Delete still asks before the form goes,
// and No keeps it.
TEST_F(Form1095BTest, DeleteAsksAfterASaveACorrectionAndAVoidAnsweredNo)
{
    frm1095B* f = OpenWithAStoredForm(kSsn1);
    frmDataList* list = frmDataListForm();
    PickFinished(kSsn1);
    const QString question = "Are you sure you want to delete this 1095-B transaction?";
    const struct {
        const char* what;
        std::function<void()> act;
    } steps[] = {
        {"a save", [&] {
             testing_support::Type(f->txtSuffix, "JR");
             dialogs.ExpectMsgBox("Tax form has been saved.", ui::vbOK, QString("1095-B"));
             testing_support::Click(f->cmdSave);
         }},
        {"a corrected form's save", [&] {
             Db().Execute("UPDATE [1095B] SET PRINTED = -1");
             testing_support::Type(f->txtCorrected, "X");
             dialogs.ExpectMsgBox("Tax form has been saved.", ui::vbOK, QString("1095-B"));
             Save();
             EXPECT_EQ(Count("SELECT PRINTED FROM [1095B] WHERE PERSID = 1"), 0) << "printed again once corrected";
         }},
        {"the void box answered No", [&] {
             dialogs.ExpectMsgBox(question, ui::vbNo, QString("1095-B"));
             testing_support::Click(f->txtVoid);
         }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        testing_support::Settle();
        dialogs.VerifyAndClear();
        ASSERT_EQ(f->txtPersID->Text(), "1") << "the form stays on the screen";

        const int rebuildsBefore = rebuilds;
        dialogs.ExpectMsgBox(question, ui::vbNo, QString("1095-B"));
        testing_support::Click(list->cmdDelete);
        testing_support::Settle();
        dialogs.VerifyAndClear(); // asked
        EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095B] WHERE PERSID = 1 AND COALESCE(VOID, '') = ''"), 1);
        EXPECT_EQ(rebuilds, rebuildsBefore) << "the 1094-B is not rebuilt";
        EXPECT_EQ(f->txtVoid->Text(), "");
        EXPECT_EQ(f->txtPersID->Text(), "1");
    }
    EXPECT_EQ(Text("SELECT R_SUFFIX FROM [1095B] WHERE PERSID = 1"), "JR");

    // Yes voids it, and nothing more is asked (the parts blanked under the holder are no unsaved
    // edit), though the save before left the list's pick without its SSN.
    dialogs.ExpectMsgBox(question, ui::vbYes, QString("1095-B"));
    testing_support::Click(f->cmdDelete);
    testing_support::Settle();
    dialogs.VerifyAndClear();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095B] WHERE PERSID = 1"), 0);
    EXPECT_EQ(f->bChange, 0);
}

// A stored form stays on the screen through every save: the screen's own Save, the data list's, and
// an edit of its holder on the employee screen (which refills the lists and searches them for the
// holder). When the holder has two forms, the search leaves both entries and a cleared screen: a
// click on either entry loads it, the one shown before included.
TEST_F(Form1095BTest, AStoredFormStaysShownThroughEverySave)
{
    AddEmployee(2, kSsn2, "Bob", "Ray");
    frm1095B* f = OpenWithAStoredForm(kSsn1);
    Db().Execute("UPDATE PERSON SET ZIP = '12180', COUNTRYCODE = 'US', COUNTRYNAME = 'UNITED STATES' WHERE PERSID = 1");
    frmDataList* list = frmDataListForm();
    PickFinished(kSsn1);
    auto expectShown = [&f](const char* client, const char* city, const char* step) {
        f = frm1095BForm();
        EXPECT_EQ(f->txtPersID->Text(), "1") << step;
        EXPECT_EQ(f->lblIDClient->Text(), client) << step;
        EXPECT_EQ(f->txt_LName->Text(), "Lee") << step;
        EXPECT_EQ(f->txt_City->Text(), city) << step;
        EXPECT_EQ(f->Covered(23, 3)->Text(), "X") << step;
        EXPECT_TRUE(f->cmdSave->Enabled()) << step;
    };
    auto editHolder = [&f, this](const char* city) {
        dialogs.ExpectModal("frmEmployees", [city](ui::Form& form) {
            auto& e = static_cast<frmEmployees&>(form);
            EXPECT_EQ(e.Caption(), "Edit Policy Holder");
            e.txtCity->SetText(city);
            testing_support::Click(e.cmdSave);
        });
        dialogs.ExpectMsgBox(Containing("Your changes have been saved"));
        testing_support::Click(f->txt_City);
        testing_support::Settle();
    };
    expectShown("1", "Troy", "picked");

    dialogs.ExpectMsgBox("Tax form has been saved.");
    testing_support::Click(f->cmdSave);
    testing_support::Settle();
    expectShown("1", "Troy", "the screen's Save");
    dialogs.ExpectMsgBox("Tax form has been saved.");
    Save();
    expectShown("1", "Troy", "the data list's Save");

    editHolder("Albany");
    ASSERT_EQ(Text("SELECT R_CITY FROM [1095B] WHERE PERSID = 1"), "Albany");
    expectShown("1", "Albany", "the employee screen's Save");
    EXPECT_EQ(f->bChange, 0);
    PickFinished(kSsn1);
    expectShown("1", "Albany", "its entry clicked");
    editHolder("Watervliet");
    expectShown("1", "Watervliet", "the holder edited straight after the pick");

    // A second form of the holder, then the holder edited once more, straight after a pick.
    Db().Execute("INSERT INTO [1095B] (COMPFEDID, PERSID, ID_CLIENT, R_SSN, R_FNAME, R_LNAME, R_CITY, PART4_23A, PART4_23D, "
                 "FINISHED, PRINTED, CORRECTED, VOID, P_NAME) SELECT COMPFEDID, PERSID, '2', R_SSN, R_FNAME, R_LNAME, R_CITY, "
                 "PART4_23A, PART4_23D, -1, 0, '', '', P_NAME FROM [1095B] WHERE PERSID = 1");
    editHolder("Cohoes");
    ASSERT_EQ(list->lstFinishedW2->ListCount(), 2) << "the search leaves the holder's two forms";
    const int first = IndexOf(list->lstFinishedW2, kSsn1);
    ASSERT_EQ(first, 0);
    testing_support::Pick(list->lstFinishedW2, first);
    testing_support::Settle();
    expectShown("1", "Cohoes", "the first form picked after the search");
    testing_support::Pick(list->lstFinishedW2, 1);
    testing_support::Settle();
    expectShown("2", "Cohoes", "the second form picked");
    EXPECT_TRUE(list->cmdDelete->Enabled());
}

// A holder in a territory of the United States: the territory is the state of the address, so
// another state typed in line 6 is refused with both named, the cursor back in the box, and the
// form is not stored until the state is the territory's.
TEST_F(Form1095BTest, AHolderInATerritoryTakesNoOtherState)
{
    AddEmployee(1, "301-22-3331", "Ann", "Lee", "NORTHERN MARIANA ISLANDS");
    Db().Execute("UPDATE PERSON SET COUNTRYCODE = 'MP', STATE = 'MP', ZIP = '96950' WHERE PERSID = 1");
    frm1095B* f = Open();
    PickEmployee("301-22-3331");
    EXPECT_EQ(f->txt_State->Text(), "MP");
    testing_support::Pick(f->cboCode, "B. Employer-sponsored coverage");
    CoverAllYear(f);
    f->txt_State->SetText("NY");
    dialogs.ExpectMsgBox("The state of an address in NORTHERN MARIANA ISLANDS is MP, not NY.", ui::vbOK, "1095-B");
    Save();
    dialogs.VerifyAndClear();
    EXPECT_TRUE(f->txt_State->HasFocus());
    EXPECT_EQ(Text("SELECT COUNT(*) FROM [1095B] WHERE PERSID = 1"), "0");
    f->txt_State->SetText("mp");
    Save();
    EXPECT_EQ(Text("SELECT R_STATE || '|' || R_POSTALCODE FROM [1095B] WHERE PERSID = 1"), "MP|96950");
}

// A holder abroad, however the employee list or the roll-over stored the country ("UK", "ca", the
// name alone): a new form shows the province and the country with the postal code, as the employee
// screen copies them into the forms; one in a territory of the United States kept as an address
// abroad shows the territory's state and its ZIP code, and is saved as a United States address.
// Opened again and saved unchanged, every column stays as it was.
TEST_F(Form1095BTest, AHolderAbroadIsShownByTheCountryReaderAndASecondSaveChangesNothing)
{
    const struct {
        const char* code;
        const char* name;
        const char* province;
        const char* postal;
        const char* shown;   // state|postal boxes
    } cases[] = {
        {"CA", "CANADA", "ON", "M5V 2T6", "ON|CANADA M5V 2T6"},
        {"ca", "", "ON", "M5V 2T6", "ON|CANADA M5V 2T6"},
        {"", "CANADA", "ON", "M5V 2T6", "ON|CANADA M5V 2T6"},
        {"UK", "", "", "SW1A 1AA", "|UNITED KINGDOM SW1A 1AA"},
        {"GB", "UNITED KINGDOM", "", "SW1A 1AA", "|UNITED KINGDOM SW1A 1AA"},
        {"MX", "MEXICO", "JA", "44100", "JA|MEXICO 44100"},
        {"", "", "", "", "NY|12180"},
        {"PR", "PUERTO RICO", "San Juan", "00901", "PR|00901"},
        {"", "GUAM", "", "96910", "GU|96910"},
    };
    int pers = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + "/" + c.name);
        // Each case an employee of its own.
        ++pers;
        const QString ssn = QStringLiteral("301-22-%1").arg(3330 + pers);
        AddEmployee(pers, ssn, "Ann", "Lee", c.name, c.province, c.postal);
        Db().Execute("UPDATE PERSON SET COUNTRYCODE = ? WHERE PERSID = ?", {QString::fromLatin1(c.code), pers});
        if (QByteArray(c.postal).size() > 0)
            Db().Execute("UPDATE PERSON SET STATE = '', ZIP = '' WHERE PERSID = ?", {pers});
        const QString form = QStringLiteral("SELECT * FROM [1095B] WHERE PERSID = %1").arg(pers);
        frm1095B* f = Open();
        PickEmployee(ssn);
        EXPECT_EQ(f->txt_State->Text() + "|" + f->txt_Postal->Text(), QLatin1String(c.shown));
        testing_support::Pick(f->cboCode, "B. Employer-sponsored coverage");
        CoverAllYear(f);
        Save();
        EXPECT_EQ(Text(QStringLiteral("SELECT R_STATE || '|' || R_POSTALCODE FROM [1095B] WHERE PERSID = %1").arg(pers)),
                  QLatin1String(c.shown));
        const QString before = testing_support::RowsText(Db(), form);
        ASSERT_FALSE(before.isEmpty());

        PickFinished(ssn);
        f = frm1095BForm();
        EXPECT_EQ(f->txt_State->Text() + "|" + f->txt_Postal->Text(), QLatin1String(c.shown));
        dialogs.ExpectMsgBox("Tax form has been saved.");
        Save();
        EXPECT_EQ(testing_support::RowsText(Db(), form), before);
        dialogs.VerifyAndClear();
    }
}
