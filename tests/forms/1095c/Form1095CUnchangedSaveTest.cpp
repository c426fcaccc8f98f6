// A stored 1095-C opened and saved unchanged writes back what was there, column for column: the
// load shows what is stored (an apostrophe for each stored double quote) and cleans nothing. A new
// form takes the employee's street as the employee record holds it, "#" and "/" included.
#include "Form1095CFixture.h"
#include "companies/frmCompany.h"
#include "support/RowSnapshot.h"
#include "support/ValueCases.h"

using namespace f1095c_test;
using testing_support::ChangedColumns;
using testing_support::Click;
using testing_support::Pick;
using testing_support::SnapshotRows;
using value_cases::StoredTextFor;
using K = ValueKind;

namespace {

class Form1095CUnchangedSave : public Form1095CTest {
protected:
    void SetUp() override
    {
        Form1095CTest::SetUp();
        AddCompany(1, "ACME", "20-1234567", "0001");
        AddEmployee(1, 1, "111-22-3331", "ANN", "SMITH");
        Db().Execute("UPDATE PERSON SET ADDRESS1 = '1 Elm St', CITY = 'Troy', STATE = 'NY', ZIP = '12180', "
                     "COUNTRYCODE = 'US', COUNTRYNAME = 'UNITED STATES' WHERE PERSID = 1");
        AddForm("1095C", 1, 1, "1", "111-22-3331", "ANN", "SMITH", true);
    }
    static testing_support::RowSnapshot Rows()
    {
        auto rows = SnapshotRows(Db(), "SELECT * FROM [1095C] WHERE COMPFEDID = 1 AND PERSID = 1");
        for (auto& row : SnapshotRows(Db(), "SELECT * FROM [1095C2] WHERE COMPFEDID = 1 AND PERSID = 1"))
            rows.push_back(std::move(row));
        return rows;
    }
};

TEST_F(Form1095CUnchangedSave, OpenAndSaveUnchangedWritesEveryColumnBackAsItWas)
{
    for (int round = 0; round < value_cases::StoredTextRounds(); ++round) {
        SCOPED_TRACE(round);
        const auto name = [&](int i) { return StoredTextFor(K::Name, round + i); };
        const auto street = [&](int i) { return StoredTextFor(K::Street, round + i); };
        const auto city = [&](int i) { return StoredTextFor(K::City, round + i); };
        Db().Execute("UPDATE [1095C] SET R_FNAME = ?, R_LNAME = ?, R_MNAME = 'K', R_ADDR = ?, R_CITY = ?, R_STATE = 'NY', "
                     "R_POSTALCODE = '12180', P_NAME = 'O\"Brien & Sons, Inc.', P_ADDRLN1 = ?, P_CITY = ?, P_STATE = 'NY', "
                     "P_POSTALCODE = '12207-1234', P_PHONE = '(518) 555-0100', FEDERALID = '20-1234567', MONTH_START = '01', "
                     "CODE_14_ALL = '1B', AMT_15_ALL = '100.00', CODE_16_ALL = '2C', PART3_COVERAGE = 'X', "
                     "PART3_17A = ?, PART3_17B = '345-67-8901', PART3_17D = 'X', YEAR = ''",
                     {name(0).stored, name(1).stored, street(0).stored, city(0).stored, street(1).stored, city(1).stored,
                      "Kid " + name(2).stored});
        Db().Execute("UPDATE [1095C2] SET PART3_23A = ?, PART3_23B = '456-78-9012', PART3_23D = 'X'", {name(3).stored});
        const auto before = Rows();

        frm1095C* f = OpenScreen();
        ChooseCompany(1);
        Pick(frmDataListForm()->lstFinishedW2, FinishedEntry(1, "1"));
        // What the screen shows is what is stored, each apostrophe as the user typed it.
        EXPECT_EQ(f->txt_FName->Text(), name(0).shown);
        EXPECT_EQ(f->txt_LName->Text(), name(1).shown);
        EXPECT_EQ(f->txt_Address->Text(), street(0).shown);
        EXPECT_EQ(f->txt_City->Text(), city(0).shown);
        EXPECT_EQ(f->txtCompName->Text(), "O'Brien & Sons, Inc.");
        EXPECT_EQ(f->txtCompAddress->Text(), street(1).shown);
        EXPECT_EQ(f->txtCompCity->Text(), city(1).shown);
        EXPECT_EQ(f->Line(17)[0]->Text(), "Kid " + name(2).shown);
        EXPECT_EQ(f->Line(23)[0]->Text(), name(3).shown);

        dialogs.ExpectMsgBox("Tax form has been saved.", ui::vbOK, QString("1095-C"));
        Click(f->cmdSave);
        dialogs.VerifyAndClear();
        EXPECT_EQ(ChangedColumns(before, Rows()), "");
        f->Unload();
        frmDataListForm()->Unload();
        testing_support::Settle();
    }
}

// Every value of the form stored in another layout that reads alike (a state with a leading blank,
// full-width letters and digits, a zero-width space inside, a plan start month "1", codes "1b" and
// "2c", an amount "100", covered SSNs without dashes, a date of birth "1/5/1980") stays byte for
// byte through a save that changes nothing; nor does anything else of the employee, the company
// or their forms change.
TEST_F(Form1095CUnchangedSave, AnUnchangedSaveKeepsEveryValueStoredInAnotherLayout)
{
    using value_cases::OtherLayoutFor;
    const std::optional<ValueKind> text;
    const struct {
        const char* table;
        const char* column;
        std::optional<ValueKind> kind;
        QString shown;
    } values[] = {
        {"1095C", "R_FNAME", K::Name, "Ann"},           {"1095C", "R_LNAME", K::Name, "Smith"},
        {"1095C", "R_ADDR", K::Street, "1 Elm St"},     {"1095C", "R_CITY", K::City, "Troy"},
        {"1095C", "R_STATE", K::State, "NY"},           {"1095C", "R_POSTALCODE", K::Zip, "12180"},
        {"1095C", "P_NAME", text, "Acme Tools"},        {"1095C", "P_ADDRLN1", K::Street, "5 Main St"},
        {"1095C", "P_CITY", text, "Albany"},            {"1095C", "P_STATE", text, "NY"},
        {"1095C", "P_POSTALCODE", text, "12207"},       {"1095C", "P_PHONE", K::Phone, "(518) 555-0100"},
        {"1095C", "FEDERALID", K::Ein, "20-1234567"},   {"1095C", "MONTH_START", K::PlanStartMonth, "01"},
        {"1095C", "CODE_14_ALL", K::Line14Code, "1B"},  {"1095C", "AMT_15_ALL", K::Line15Amount, "100.00"},
        {"1095C", "CODE_16_ALL", K::Line16Code, "2C"},  {"1095C", "PART3_17A", K::Name, "Kid Smith"},
        {"1095C", "PART3_17B", K::Ssn, "345-67-8901"},  {"1095C", "PART3_18A", K::Name, "Bo Smith"},
        {"1095C", "PART3_18C", K::BirthDate, "01/05/1980"}, {"1095C2", "PART3_23A", K::Name, "Cy Smith"},
        {"1095C2", "PART3_23B", K::Ssn, "456-78-9012"},
    };
    const QStringList tables = testing_support::PeopleAndFormTables();
    for (int round = 0; round < value_cases::OtherLayoutRounds(); ++round) {
        SCOPED_TRACE(round);
        Db().Execute("UPDATE [1095C] SET PART3_COVERAGE = 'X', PART3_17D = 'X', PART3_18D = 'X', YEAR = ''");
        Db().Execute("UPDATE [1095C2] SET PART3_23D = 'X'");
        for (const auto& v : values)
            Db().Execute(QString("UPDATE [%1] SET %2 = ?").arg(v.table, v.column),
                         {OtherLayoutFor(v.kind, v.shown, round, testing_support::ColumnSize(Db(), v.table, v.column))});
        const auto before = testing_support::SnapshotTables(Db(), tables);

        frm1095C* f = OpenScreen();
        ChooseCompany(1);
        Pick(frmDataListForm()->lstFinishedW2, FinishedEntry(1, "1"));
        dialogs.ExpectMsgBox("Tax form has been saved.", ui::vbOK, QString("1095-C"));
        Click(f->cmdSave);
        dialogs.VerifyAndClear();
        EXPECT_EQ(ChangedColumns(before, testing_support::SnapshotTables(Db(), tables)), "");
        f->Unload();
        frmDataListForm()->Unload();
        testing_support::Settle();
    }
}

// A printed form saved with nothing typed changes nothing in the whole database, its marks
// included: the print mark the transmittal's lists and the company save read ("94" for an IRS copy
// waiting for its transmittal, "C94" once printed with it, none for the employee's copy), the
// printed flag of a corrected form, the company's e-file status, and the flags and empty texts
// another tool stored as 1 and Null. The company's save then finds the transmittal gone out with
// the forms printed with it, and leaves it as printed. A value typed clears the mark (and a
// corrected form's printed flag), so that the form is printed again, and the e-file status starts over.
TEST_F(Form1095CUnchangedSave, AnUnchangedSaveOfAPrintedFormKeepsItsMarksAndChangesNothing)
{
    Db().Execute("UPDATE COMPANY SET COUNTRYCODE = 'US', COUNTRYNAME = 'UNITED STATES', CONTACTNAME = 'Pat Lee', "
                 "EMAIL = 'pat@example.com'");
    const QStringList tables = testing_support::StoredTables(Db());
    for (const QString mark : {"94", "C94", ""})
        for (const bool corrected : {false, true}) {
            SCOPED_TRACE(QString("mark '%1'%2").arg(mark, corrected ? ", corrected" : "").toStdString());
            Db().Execute("DELETE FROM [1094C]");
            Db().Execute("DELETE FROM EFileLog");
            Db().Execute("UPDATE [1095C] SET R_ADDR = '1 Elm St', R_CITY = 'Troy', R_STATE = 'NY', R_POSTALCODE = '12180', "
                         "MONTH_START = '01', CODE_14_ALL = '1B', AMT_15_ALL = '100.00', CODE_16_ALL = '2C', "
                         "P_PHONE = '(518) 555-0100', P_NAME2 = NULL, P_ADDRLN2 = NULL, R_FULLNAME = NULL, R_SUFFIX = '', FINISHED = 1, "
                         "PRINTED = -1, YEAR = ?, CORRECTED = ?",
                         {mark, corrected ? "X" : ""});
            Db().Execute("UPDATE PERSON SET [1095C] = 1 WHERE PERSID = 1");
            Db().Execute("INSERT INTO [1094C] (COMPFEDID, CORRECTED, P_NAME, P_CITY) VALUES (1, '', 'ACME', 'Old City')");
            Db().Execute("INSERT INTO EFileLog (CompanyID, PayerName, TaxForm, Pay_Year, FileIndicator, Agency, Filed) "
                         "VALUES (1, 'ACME', '1095C', '2015', 'OO', 'IRS', -1)");
            const auto before = testing_support::SnapshotTables(Db(), tables);

            frm1095C* f = OpenScreen();
            ChooseCompany(1);
            Pick(frmDataListForm()->lstFinishedW2, FinishedEntry(1, "1"));
            dialogs.ExpectMsgBox("Tax form has been saved.", ui::vbOK, QString("1095-C"));
            Click(f->cmdSave);
            testing_support::Settle();
            dialogs.VerifyAndClear();
            EXPECT_EQ(ChangedColumns(before, testing_support::SnapshotTables(Db(), tables)), "");

            if (mark == "C94") {
                dialogs.ExpectModal("frmCompany", [](ui::Form& s) { Click(static_cast<frmCompany&>(s).cmdSave); });
                dialogs.ExpectMsgBox(testing_support::Containing("Your changes have been saved"));
                Click(f->txtCompName);
                testing_support::Settle();
                dialogs.VerifyAndClear();
                EXPECT_EQ(ChangedColumns(before, testing_support::SnapshotTables(Db(), tables)), "")
                    << "the transmittal printed with its forms stays as printed";
                f = frm1095CForm();
            }

            Pick(frmDataListForm()->lstFinishedW2, FinishedEntry(1, "1"));
            testing_support::Type(f->txtSuffix, "JR");
            dialogs.ExpectMsgBox("Tax form has been saved.", ui::vbOK, QString("1095-C"));
            Click(f->cmdSave);
            testing_support::Settle();
            dialogs.VerifyAndClear();
            EXPECT_EQ(Column("1095C", "R_SUFFIX", 1, 1, "1"), "JR");
            EXPECT_EQ(Column("1095C", "YEAR", 1, 1, "1"), "");
            EXPECT_EQ(Column("1095C", "PRINTED", 1, 1, "1").toInt(), corrected ? 0 : -1);
            EXPECT_EQ(Count("SELECT COUNT(*) FROM EFileLog WHERE CompanyID = 1 AND IFNULL(Filed, 0) = 0"), 1);
            EXPECT_EQ(Count("SELECT COUNT(*) FROM EFileLog WHERE CompanyID = 1 AND IFNULL(Filed, 0) <> 0"), 0);

            dialogs.SetLenient(true);
            ui::Forms::UnloadAll();
            testing_support::Settle();
            dialogs.SetLenient(false);
            dialogs.VerifyAndClear();
        }
}

// A value typed over one stored in another layout is the user's: it is stored as the box lays it
// out, while the values beside it the user left alone keep their bytes.
TEST_F(Form1095CUnchangedSave, AValueTypedOverOneInAnotherLayoutIsStoredAsTheBoxLaysItOut)
{
    Db().Execute("UPDATE [1095C] SET R_ADDR = '1 Elm St', R_CITY = 'Troy', R_STATE = 'NY', R_POSTALCODE = '12180', "
                 "MONTH_START = '1', CODE_14_ALL = '1b', AMT_15_ALL = '100', CODE_16_ALL = '2c', PART3_COVERAGE = 'X', "
                 "PART3_17A = 'Kid Smith', PART3_17B = '345678901', PART3_17D = 'X', YEAR = ''");
    frm1095C* f = OpenScreen();
    ChooseCompany(1);
    Pick(frmDataListForm()->lstFinishedW2, FinishedEntry(1, "1"));
    testing_support::Focus(f->txtMonthStart);
    f->txtMonthStart->SetText(QString());
    testing_support::Type(f->txtMonthStart, "1");
    testing_support::Leave(f->txtMonthStart, f->txtCostAll);
    f->tab1095C->SetTab(1);
    testing_support::Focus(f->Line(17)[1]);
    f->Line(17)[1]->SetText(QString());
    testing_support::Type(f->Line(17)[1], "345678901");
    testing_support::Leave(f->Line(17)[1], f->Line(17)[2]);
    dialogs.ExpectMsgBox("Tax form has been saved.", ui::vbOK, QString("1095-C"));
    Click(f->cmdSave);
    dialogs.VerifyAndClear();
    EXPECT_EQ(Column("1095C", "MONTH_START", 1, 1, "1"), "01");
    EXPECT_EQ(Column("1095C", "PART3_17B", 1, 1, "1"), "345-67-8901");
    EXPECT_EQ(Column("1095C", "CODE_14_ALL", 1, 1, "1"), "1b");
    EXPECT_EQ(Column("1095C", "AMT_15_ALL", 1, 1, "1"), "100");
    EXPECT_EQ(Column("1095C", "CODE_16_ALL", 1, 1, "1"), "2c");
}

// A covered individual's name takes the name rule where it is typed: the symbols no name holds go
// when the box is left, and the box shows what the save stores.
TEST_F(Form1095CUnchangedSave, ACoveredNameTypedLosesItsSymbolsWhenLeftAndKeepsItsApostrophe)
{
    Db().Execute("UPDATE [1095C] SET R_ADDR = '1 Elm St', R_CITY = 'Troy', R_STATE = 'NY', R_POSTALCODE = '12180', "
                 "MONTH_START = '01', CODE_14_ALL = '1B', AMT_15_ALL = '100.00', CODE_16_ALL = '2C', PART3_COVERAGE = 'X', "
                 "PART3_17B = '345-67-8901', PART3_17D = 'X'");
    frm1095C* f = OpenScreen();
    ChooseCompany(1);
    Pick(frmDataListForm()->lstFinishedW2, FinishedEntry(1, "1"));
    f->tab1095C->SetTab(1);
    f->Line(17)[0]->SetText("Kid O'Brien-Lee (Jr.) #2");   // pasted: the typing filter never saw it
    testing_support::Leave(f->Line(17)[0], f->Line(17)[1]);
    EXPECT_EQ(f->Line(17)[0]->Text(), "Kid O'Brien-Lee Jr. 2");
    dialogs.ExpectMsgBox("Tax form has been saved.", ui::vbOK, QString("1095-C"));
    Click(f->cmdSave);
    EXPECT_EQ(Column("1095C", "PART3_17A", 1, 1, "1"), "Kid O\"Brien-Lee Jr. 2");
}

// A new form copies the employee's names and street as the employee record holds them: the "#"
// of a unit stays, so the paper copy and the e-file send the same street.
TEST_F(Form1095CUnchangedSave, ANewFormKeepsTheEmployeesStreetAndNamesAsStored)
{
    AddEmployee(1, 2, "111-22-3332", "Mary-Kate", "O\"Brien");
    Db().Execute("UPDATE PERSON SET ADDRESS1 = '55 Maple Dr #2', CITY = 'St. John\"s', STATE = 'NY', ZIP = '12180', "
                 "COUNTRYCODE = 'US', COUNTRYNAME = 'UNITED STATES' WHERE PERSID = 2");
    Db().Execute("UPDATE COMPANY SET NAME = 'O\"Brien & Sons, Inc.', ADDRESS1 = '12 1/2 Main St' WHERE COMPANYID = 1");
    frm1095C* f = OpenScreen();
    ChooseCompany(1);
    frmDataList* list = frmDataListForm();
    Pick(list->lstEmployee, IndexOfSsn(list->lstEmployee, "111-22-3332"));
    EXPECT_EQ(f->txt_FName->Text(), "Mary-Kate");
    EXPECT_EQ(f->txt_LName->Text(), "O'Brien");
    EXPECT_EQ(f->txt_Address->Text(), "55 Maple Dr #2");
    EXPECT_EQ(f->txt_City->Text(), "St. John's");
    EXPECT_EQ(f->txtCompName->Text(), "O'Brien & Sons, Inc.");
    EXPECT_EQ(f->txtCompAddress->Text(), "12 1/2 Main St");
}

} // namespace
