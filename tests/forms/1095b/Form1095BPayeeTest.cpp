// A payee of the master list, with an SSN or one applied for, made an employee by his first form
// (a 1095-C or a 1095-B): the employee holds the whole address the form holds, and the payee
// leaves the master list, so that the other form's list never offers him twice, nor as a payee
// again, and his other form takes that address and saves.
#include "Form1095BFixture.h"
#include "forms/1095c/frm1095C.h"

using namespace f1095b_test;
using testing_support::Click;
using testing_support::Pick;
using testing_support::Type;

namespace {

class PayeeMadeEmployee : public Form1095BTest {
protected:
    // Dee Fox on the master list with her address, and Eve, another payee who applied for an SSN.
    static void AddPayees(const QString& ssn)
    {
        Db().Execute("INSERT INTO Recipient (TempID, SSN, FirstName, LastName, Address1, Address2, City, State, Zip) "
                     "VALUES (7, ?, 'Dee', 'Fox', '9 Oak Rd', 'Apt 4', 'Utica', 'NY', '13501')",
                     {ssn});
        Db().Execute("INSERT INTO Recipient (TempID, SSN, FirstName, LastName) VALUES (8, 'APPLIED FOR', 'Eve', 'Nossn')");
    }
    // The entries of the list of employees that name Dee Fox.
    static QStringList Dee()
    {
        ui::ListBox* list = frmDataListForm()->lstEmployee;
        QStringList entries;
        for (int i = 0; i < list->ListCount(); ++i)
            if (list->List(i).contains("Fox, Dee"))
                entries << list->List(i).trimmed();
        return entries;
    }
    static void PickDee()
    {
        ui::ListBox* list = frmDataListForm()->lstEmployee;
        for (int i = 0; i < list->ListCount(); ++i)
            if (list->List(i).contains("Fox, Dee")) {
                Pick(list, i);
                testing_support::Settle();
                return;
            }
        ADD_FAILURE() << "Dee is not listed";
    }
    // Her employee row's address and her form's, as stored.
    static QString EmployeeAddress(long long pers)
    {
        return Text("SELECT ADDRESS1 || '|' || CITY || '|' || STATE || '|' || ZIP FROM PERSON WHERE COMPANYID = ? AND PERSID = ?",
                    {kCompany, pers});
    }
    static QString FormAddress(const QString& table, long long pers)
    {
        return Text(QString("SELECT R_ADDR || '|' || R_CITY || '|' || R_STATE || '|' || R_POSTALCODE FROM [%1] "
                            "WHERE COMPFEDID = ? AND PERSID = ?")
                        .arg(table),
                    {kCompany, pers});
    }
    // The 1095-B part a holder needs for a save: the origin, line 23 covered all year, and a date
    // of birth where the SSN is applied for.
    static void FillHolderForm(frm1095B* f, const QString& ssn)
    {
        Pick(f->cboCode, "B. Employer-sponsored coverage");
        if (ssn == "APPLIED FOR") {
            Type(f->txt_DOB, "03041980");
            f->Covered(23, 2)->SetText("03/04/1980");
        }
        CoverAllYear(f);
    }
    static void UnloadAll()
    {
        ui::Forms::UnloadAll();
        testing_support::Settle();
    }
};

TEST_F(PayeeMadeEmployee, APayeeMadeAnEmployeeByHis1095CIsOfferedOnceForHis1095BWhichSaves)
{
    for (const QString ssn : {"555-66-7771", "APPLIED FOR"}) {
        SCOPED_TRACE(ssn.toStdString());
        Db().Execute("DELETE FROM Recipient");
        Db().Execute("DELETE FROM PERSON");
        for (const char* table : {"1095B", "1095B2", "1095C", "1095C2"})
            Db().Execute(QString("DELETE FROM [%1]").arg(table));
        AddPayees(ssn);

        // The new 1095-C, as Forms > 1095-C opens it.
        frmDataList* list = frmDataListForm();
        list->lblForm->SetCaption("1095C");
        ShowDataList();
        testing_support::Settle();
        Show1095CBesideDataList();
        testing_support::Settle();
        ShowDataList();
        testing_support::Settle();
        for (int i = 0; i < list->cboCompany->ListCount(); ++i)
            if (CompanyIdOfEntry(list->cboCompany->List(i)) == kCompany)
                Pick(list->cboCompany, i);
        testing_support::Settle();
        PickDee();
        ASSERT_TRUE(list->PayeePicked());
        frm1095C* c = ui::Forms::Find<frm1095C>();
        ASSERT_NE(c, nullptr);
        Type(c->txtMonthStart, "01");
        Pick(c->cbo14_All, "1B");
        Type(c->txtCostAll, "100");
        Pick(c->cbo16_All, "2C");
        Click(c->cmdSave);
        testing_support::Settle();
        ASSERT_EQ(Count("SELECT COUNT(*) FROM PERSON WHERE FNAME = 'Dee'"), 1);
        const long long dee = Count("SELECT PERSID FROM PERSON WHERE FNAME = 'Dee'");
        EXPECT_EQ(FormAddress("1095C", dee), "9 Oak Rd Apt 4|Utica|NY|13501");
        EXPECT_EQ(EmployeeAddress(dee), "9 Oak Rd Apt 4|Utica|NY|13501");
        EXPECT_EQ(Text("SELECT group_concat(FirstName) FROM Recipient"), "Eve");
        UnloadAll();

        // Her 1095-B: offered once, as the employee, with her address; it saves.
        frm1095B* f = Open();
        ASSERT_EQ(Dee().size(), 1);
        EXPECT_TRUE(Dee().value(0).endsWith(QString("%1     %1").arg(dee))) << Dee().value(0).toStdString();
        PickDee();
        EXPECT_FALSE(frmDataListForm()->PayeePicked());
        EXPECT_EQ(f->txt_City->Text(), "Utica");
        FillHolderForm(f, ssn);
        Save();
        dialogs.VerifyAndClear();
        EXPECT_EQ(FormAddress("1095B", dee), "9 Oak Rd Apt 4|Utica|NY|13501");
        EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095B] WHERE FINISHED <> 0"), 1);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSON"), 1) << "never a second employee";
        UnloadAll();
    }
}

TEST_F(PayeeMadeEmployee, APayeeMadeAnEmployeeByHis1095BHoldsItsAddressAndIsNeverOfferedAsAPayeeAgain)
{
    for (const QString ssn : {"555-66-7771", "APPLIED FOR"}) {
        SCOPED_TRACE(ssn.toStdString());
        Db().Execute("DELETE FROM Recipient");
        Db().Execute("DELETE FROM PERSON");
        for (const char* table : {"1095B", "1095B2"})
            Db().Execute(QString("DELETE FROM [%1]").arg(table));
        AddPayees(ssn);

        frm1095B* f = Open();
        PickDee();
        ASSERT_TRUE(frmDataListForm()->PayeePicked());
        EXPECT_EQ(f->txt_Address->Text(), "9 Oak Rd Apt 4");
        FillHolderForm(f, ssn);
        Save();
        dialogs.VerifyAndClear();
        ASSERT_EQ(Count("SELECT COUNT(*) FROM PERSON WHERE FNAME = 'Dee'"), 1);
        const long long dee = Count("SELECT PERSID FROM PERSON WHERE FNAME = 'Dee'");
        EXPECT_EQ(FormAddress("1095B", dee), "9 Oak Rd Apt 4|Utica|NY|13501");
        EXPECT_EQ(EmployeeAddress(dee), "9 Oak Rd Apt 4|Utica|NY|13501");
        EXPECT_EQ(Text("SELECT group_concat(FirstName) FROM Recipient"), "Eve");

        // The 1095-C's list of the company: never her payee entry again; the employee, as the list
        // offers employees (one whose SSN is applied for is flagged as holding none, and waits for it).
        frmDataList* list = frmDataListForm();
        list->lblForm->SetCaption("1095C");
        FillEmployeeList();
        if (ssn == "APPLIED FOR") {
            EXPECT_EQ(Dee(), QStringList());
        } else {
            ASSERT_EQ(Dee().size(), 1);
            EXPECT_TRUE(Dee().value(0).endsWith(QString("%1     %1").arg(dee))) << Dee().value(0).toStdString();
        }
        UnloadAll();
    }
}

} // namespace
