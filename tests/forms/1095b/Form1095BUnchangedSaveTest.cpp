// A stored 1095-B opened and saved unchanged writes back what was there, column for column: the
// load shows what is stored (an apostrophe for each stored double quote) and cleans nothing; Part
// III filled from the company shows the company's texts as the company screen stored them.
#include "Form1095BFixture.h"
#include "companies/frmCompany.h"
#include "support/RowSnapshot.h"
#include "support/ValueCases.h"

using namespace f1095b_test;
using testing_support::ChangedColumns;
using testing_support::SnapshotRows;
using value_cases::StoredTextFor;
using K = ValueKind;

namespace {

const QString kHolderSsn = "234-56-7891";

testing_support::RowSnapshot StoredRows()
{
    auto rows = SnapshotRows(Db(), "SELECT * FROM [1095B] WHERE PERSID = 1");
    for (auto& row : SnapshotRows(Db(), "SELECT * FROM [1095B2] WHERE PERSID = 1"))
        rows.push_back(std::move(row));
    return rows;
}

TEST_F(Form1095BTest, OpenAndSaveUnchangedWritesEveryColumnBackAsItWas)
{
    OpenWithAStoredForm(kHolderSsn);
    frmDataListForm()->Unload();
    testing_support::Settle();
    ASSERT_EQ(Count("SELECT COUNT(*) FROM [1095B] WHERE PERSID = 1"), 1);
    for (int round = 0; round < value_cases::StoredTextRounds(); ++round) {
        SCOPED_TRACE(round);
        const auto name = [&](int i) { return StoredTextFor(K::Name, round + i); };
        const auto street = [&](int i) { return StoredTextFor(K::Street, round + i); };
        const auto city = [&](int i) { return StoredTextFor(K::City, round + i); };
        Db().Execute("UPDATE [1095B] SET R_FNAME = ?, R_LNAME = ?, R_ADDR = ?, R_CITY = ?, P_NAME = 'O\"Brien & Sons, Inc.', "
                     "P_ADDRLN1 = ?, P_CITY = ?, EMPLOYERNAME = 'Kelly\"s Diner', EMPLOYER_EIN = '20-1234567', "
                     "EMPLOYER_ADDRESS = ?, EMPLOYER_CITY = ?, EMPLOYER_STATE = 'NY', EMPLOYER_POSTAL = '12207', "
                     "SHOP_ID = 'Shop\"s 1', PART4_24A = ?, PART4_24B = '345-67-8901', PART4_24D = 'X', YEAR = '' WHERE PERSID = 1",
                     {name(0).stored, name(1).stored, street(0).stored, city(0).stored, street(1).stored, city(1).stored,
                      street(2).stored, city(2).stored, "Ann " + name(2).stored});
        Db().Execute("UPDATE [1095B2] SET PART4_29A = ?, PART4_29B = '456-78-9012', PART4_29D = 'X' WHERE PERSID = 1",
                     {name(3).stored});
        const auto before = StoredRows();

        frm1095B* f = Open();
        PickFinished(kHolderSsn);
        EXPECT_EQ(f->txt_FName->Text(), name(0).shown);
        EXPECT_EQ(f->txt_LName->Text(), name(1).shown);
        EXPECT_EQ(f->txt_Address->Text(), street(0).shown);
        EXPECT_EQ(f->txt_City->Text(), city(0).shown);
        EXPECT_EQ(f->txtIssuerName->Text(), "O'Brien & Sons, Inc.");
        EXPECT_EQ(f->txtIssuerAddress->Text(), street(1).shown);
        EXPECT_EQ(f->txtIssuerCity->Text(), city(1).shown);
        EXPECT_EQ(f->txtCompName->Text(), "Kelly's Diner");
        EXPECT_EQ(f->txtCompAddress->Text(), street(2).shown);
        EXPECT_EQ(f->Covered(24, 0)->Text(), "Ann " + name(2).shown);
        EXPECT_EQ(f->Covered(29, 0)->Text(), name(3).shown);
        EXPECT_EQ(f->bChange, 0);

        dialogs.ExpectMsgBox("Tax form has been saved.", ui::vbOK, QString("1095-B"));
        Save();
        dialogs.VerifyAndClear();
        EXPECT_EQ(ChangedColumns(before, StoredRows()), "");
        f->Unload();
        frmDataListForm()->Unload();
        testing_support::Settle();
    }
}

// A printed form saved with nothing typed changes nothing in the whole database, its marks
// included: the print mark the transmittal's lists and the company save read ("94" printed and
// waiting for the 1094-B, "B94" once printed with it), the printed flag of a corrected form, the
// company's e-file status, and the flags and empty texts another tool stored as 1 and Null. The
// company's save then finds the transmittal gone out with the forms printed with it, and leaves it
// as printed. A value typed clears the mark (and a corrected form's printed flag), so that the form
// is printed again, and the e-file status starts over.
TEST_F(Form1095BTest, AnUnchangedSaveOfAPrintedFormKeepsItsMarksAndChangesNothing)
{
    Db().Execute("UPDATE COMPANY SET COUNTRYCODE = 'US', COUNTRYNAME = 'UNITED STATES', CONTACTNAME = 'Pat Lee', "
                 "EMAIL = 'pat@example.com'");
    OpenWithAStoredForm(kHolderSsn);
    ui::Forms::UnloadAll();
    testing_support::Settle();
    ASSERT_EQ(Count("SELECT COUNT(*) FROM [1095B] WHERE PERSID = 1"), 1);
    Db().Execute("UPDATE PERSON SET ZIP = '12180', COUNTRYCODE = 'US', COUNTRYNAME = 'UNITED STATES'");
    const QStringList tables = testing_support::StoredTables(Db());
    for (const QString mark : {"94", "B94", ""})
        for (const bool corrected : {false, true}) {
            SCOPED_TRACE(QString("mark '%1'%2").arg(mark, corrected ? ", corrected" : "").toStdString());
            Db().Execute("DELETE FROM [1094B]");
            Db().Execute("DELETE FROM EFileLog");
            Db().Execute("UPDATE [1095B] SET P_NAME2 = NULL, P_ADDRLN2 = NULL, R_FULLNAME = NULL, R_SUFFIX = '', FINISHED = 1, "
                         "PRINTED = -1, YEAR = ?, CORRECTED = ?",
                         {mark, corrected ? "X" : ""});
            Db().Execute("UPDATE PERSON SET [1095B] = 1 WHERE PERSID = 1");
            Db().Execute("INSERT INTO [1094B] (COMPFEDID, P_NAME, P_CITY) VALUES (?, 'ACME', 'Old City')", {kCompany});
            Db().Execute("INSERT INTO EFileLog (CompanyID, PayerName, TaxForm, Pay_Year, FileIndicator, Agency, Filed) "
                         "VALUES (?, 'ACME', '1095B', '2015', 'OO', 'IRS', -1)",
                         {kCompany});
            const auto before = testing_support::SnapshotTables(Db(), tables);

            frm1095B* f = Open();
            PickFinished(kHolderSsn);
            dialogs.ExpectMsgBox("Tax form has been saved.", ui::vbOK, QString("1095-B"));
            Save();
            dialogs.VerifyAndClear();
            EXPECT_EQ(ChangedColumns(before, testing_support::SnapshotTables(Db(), tables)), "");

            if (mark == "B94") {
                dialogs.ExpectModal("frmCompany", [](ui::Form& s) { testing_support::Click(static_cast<frmCompany&>(s).cmdSave); });
                dialogs.ExpectMsgBox(testing_support::Containing("Your changes have been saved"));
                testing_support::Click(f->txtIssuerName);
                testing_support::Settle();
                dialogs.VerifyAndClear();
                EXPECT_EQ(ChangedColumns(before, testing_support::SnapshotTables(Db(), tables)), "")
                    << "the transmittal printed with its forms stays as printed";
                f = frm1095BForm();
            }

            PickFinished(kHolderSsn);
            testing_support::Type(f->txtSuffix, "JR");
            dialogs.ExpectMsgBox("Tax form has been saved.", ui::vbOK, QString("1095-B"));
            Save();
            dialogs.VerifyAndClear();
            EXPECT_EQ(Text("SELECT R_SUFFIX FROM [1095B] WHERE PERSID = 1"), "JR");
            EXPECT_EQ(Text("SELECT YEAR FROM [1095B] WHERE PERSID = 1"), "");
            EXPECT_EQ(Count("SELECT PRINTED FROM [1095B] WHERE PERSID = 1"), corrected ? 0 : -1);
            EXPECT_EQ(Count("SELECT COUNT(*) FROM EFileLog WHERE TaxForm = '1095B' AND IFNULL(Filed, 0) = 0"), 1);
            EXPECT_EQ(Count("SELECT COUNT(*) FROM EFileLog WHERE TaxForm = '1095B' AND IFNULL(Filed, 0) <> 0"), 0);

            dialogs.SetLenient(true);
            ui::Forms::UnloadAll();
            testing_support::Settle();
            dialogs.SetLenient(false);
            dialogs.VerifyAndClear();
        }
}

// Part III of a new form shows the filer as the company screen stored it: "&", "," and "." of its
// name and the "#" and "/" of its street stay, and every apostrophe shows, the city's too.
TEST_F(Form1095BTest, PartThreeShowsTheCompanyAsStored)
{
    Db().Execute("UPDATE COMPANY SET NAME = 'O\"Brien & Sons, Inc.', ADDRESS1 = '12 1/2 Main St #4', CITY = 'Coeur d\"Alene' "
                 "WHERE COMPANYID = ?",
                 {kCompany});
    AddEmployee(1, kHolderSsn, "Mary-Kate", "O\"Brien");
    frm1095B* f = Open();
    PickEmployee(kHolderSsn);
    EXPECT_EQ(f->txtIssuerName->Text(), "O'Brien & Sons, Inc.");
    EXPECT_EQ(f->txtIssuerAddress->Text(), "12 1/2 Main St #4");
    EXPECT_EQ(f->txtIssuerCity->Text(), "Coeur d'Alene");
    EXPECT_EQ(f->txt_FName->Text(), "Mary-Kate");
    EXPECT_EQ(f->txt_LName->Text(), "O'Brien");
    EXPECT_EQ(f->Covered(23, 0)->Text().left(9), "Mary-Kate");
}

} // namespace

namespace {

// Values of a kind stored in another layout than the screen's reader gives them (as an older
// version or another tool leaves them) but read alike: saved unchanged, each stays byte for byte.
TEST_F(Form1095BTest, AnUnchangedSaveKeepsValuesStoredInAnotherLayout)
{
    OpenWithAStoredForm(kHolderSsn);
    frmDataListForm()->Unload();
    testing_support::Settle();
    const struct {
        const char* column;
        QString stored;
    } cases[] = {
        {"R_STATE", "ny"},
        {"R_STATE", QStringLiteral("\uFF2E\uFF39")},
        {"R_POSTALCODE", "2134"},
        {"R_POSTALCODE", QStringLiteral("\uFF11\uFF12\uFF11\uFF18\uFF10")},
        {"EMPLOYER_STATE", "ny"},
        {"EMPLOYER_POSTAL", "2134"},
        {"R_DOB", "3/4/1980"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " \"" + c.stored.toStdString() + "\"");
        Db().Execute("UPDATE [1095B] SET R_STATE = 'NY', R_POSTALCODE = '12180', EMPLOYERNAME = 'Kelly Diner', "
                     "EMPLOYER_EIN = '20-1234567', EMPLOYER_STATE = 'NY', EMPLOYER_POSTAL = '12207', R_DOB = '03/04/1980', "
                     "YEAR = '' WHERE PERSID = 1");
        Db().Execute(QString("UPDATE [1095B] SET %1 = ? WHERE PERSID = 1").arg(c.column), {c.stored});
        const auto before = StoredRows();
        frm1095B* f = Open();
        PickFinished(kHolderSsn);
        dialogs.ExpectMsgBox("Tax form has been saved.", ui::vbOK, QString("1095-B"));
        Save();
        dialogs.VerifyAndClear();
        EXPECT_EQ(ChangedColumns(before, StoredRows()), "");
        f->Unload();
        frmDataListForm()->Unload();
        testing_support::Settle();
    }
}

// Every value of the form stored in another layout that reads alike (a leading blank, full-width
// letters and digits, a zero-width space inside, an EIN or SSN without dashes, a date "1/5/1980"),
// the covered individuals' lines of both pages included, stays byte for byte through a save that
// changes nothing; nor does anything else of the holder, the company or their forms change.
TEST_F(Form1095BTest, AnUnchangedSaveKeepsEveryValueStoredInAnotherLayout)
{
    using value_cases::OtherLayoutFor;
    OpenWithAStoredForm(kHolderSsn);
    frmDataListForm()->Unload();
    testing_support::Settle();
    const std::optional<ValueKind> text;
    const struct {
        const char* table;
        const char* column;
        std::optional<ValueKind> kind;
        QString shown;
    } values[] = {
        {"1095B", "R_FNAME", K::Name, "Ann"},                {"1095B", "R_LNAME", K::Name, "Lee"},
        {"1095B", "R_ADDR", K::Street, "1 Elm St"},          {"1095B", "R_CITY", K::City, "Troy"},
        {"1095B", "R_STATE", K::State, "NY"},                {"1095B", "R_POSTALCODE", K::Zip, "12180"},
        {"1095B", "R_DOB", K::BirthDate, "03/04/1980"},      {"1095B", "P_NAME", text, "Acme Tools"},
        {"1095B", "P_ADDRLN1", K::Street, "5 Main St"},      {"1095B", "P_CITY", text, "Albany"},
        {"1095B", "P_STATE", K::State, "NY"},                {"1095B", "P_POSTALCODE", K::Zip, "12207"},
        {"1095B", "P_PHONE", K::Phone, "(518) 555-0100"},    {"1095B", "FEDERALID", K::Ein, "20-1234567"},
        {"1095B", "EMPLOYERNAME", text, "Kelly Diner"},      {"1095B", "EMPLOYER_EIN", K::Ein, "20-7654321"},
        {"1095B", "EMPLOYER_ADDRESS", K::Street, "9 Side St"}, {"1095B", "EMPLOYER_CITY", text, "Troy"},
        {"1095B", "EMPLOYER_STATE", K::State, "NY"},         {"1095B", "EMPLOYER_POSTAL", K::Zip, "12180"},
        {"1095B", "SHOP_ID", text, "Shop 1"},                {"1095B", "PART4_24A", K::Name, "Kid Lee"},
        {"1095B", "PART4_24B", K::Ssn, "345-67-8901"},       {"1095B", "PART4_25A", K::Name, "Bo Lee"},
        {"1095B", "PART4_25C", K::BirthDate, "01/05/1980"},  {"1095B2", "PART4_29A", K::Name, "Cy Lee"},
        {"1095B2", "PART4_29B", K::Ssn, "456-78-9012"},      {"1095B2", "PART4_30A", K::Name, "Di Lee"},
        {"1095B2", "PART4_30C", K::BirthDate, "02/06/1990"},
    };
    const QStringList tables = testing_support::PeopleAndFormTables();
    for (int round = 0; round < value_cases::OtherLayoutRounds(); ++round) {
        SCOPED_TRACE(round);
        Db().Execute("UPDATE [1095B] SET PART4_24D = 'X', PART4_25D = 'X', YEAR = '' WHERE PERSID = 1");
        Db().Execute("UPDATE [1095B2] SET PART4_29D = 'X', PART4_30D = 'X' WHERE PERSID = 1");
        for (const auto& v : values)
            Db().Execute(QString("UPDATE [%1] SET %2 = ? WHERE PERSID = 1").arg(v.table, v.column),
                         {OtherLayoutFor(v.kind, v.shown, round, testing_support::ColumnSize(Db(), v.table, v.column))});
        const auto before = testing_support::SnapshotTables(Db(), tables);
        frm1095B* f = Open();
        PickFinished(kHolderSsn);
        dialogs.ExpectMsgBox("Tax form has been saved.", ui::vbOK, QString("1095-B"));
        Save();
        dialogs.VerifyAndClear();
        EXPECT_EQ(ChangedColumns(before, testing_support::SnapshotTables(Db(), tables)), "");
        f->Unload();
        frmDataListForm()->Unload();
        testing_support::Settle();
    }
}

// The holder's SSN stored without dashes, saved unchanged, stays so in the form and in the
// employee row, which holds it in its own layout ("234-56-7891" reads alike) or in the form's, and
// an employee row that holds another SSN takes the form's bytes; typed again, the SSN is stored as
// the box lays it out in both.
TEST_F(Form1095BTest, TheHoldersSsnStaysAsStoredUntilItIsTyped)
{
    OpenWithAStoredForm(kHolderSsn);
    frmDataListForm()->Unload();
    testing_support::Settle();
    const QStringList tables = testing_support::PeopleAndFormTables();
    for (const char* person : {"234567891", "234-56-7891"}) {
        SCOPED_TRACE(person);
        Db().Execute("UPDATE [1095B] SET R_SSN = '234567891', YEAR = '' WHERE PERSID = 1");
        Db().Execute("UPDATE PERSON SET SSN = ? WHERE PERSID = 1", {QString::fromLatin1(person)});
        const auto before = testing_support::SnapshotTables(Db(), tables);
        frm1095B* f = Open();
        PickFinished(QStringLiteral("234567891"));
        dialogs.ExpectMsgBox("Tax form has been saved.", ui::vbOK, QString("1095-B"));
        Save();
        dialogs.VerifyAndClear();
        EXPECT_EQ(ChangedColumns(before, testing_support::SnapshotTables(Db(), tables)), "");
        f->Unload();
        frmDataListForm()->Unload();
        testing_support::Settle();
    }
    Db().Execute("UPDATE PERSON SET SSN = '000-00-0000' WHERE PERSID = 1");
    frm1095B* f = Open();
    PickFinished(QStringLiteral("234567891"));
    dialogs.ExpectMsgBox("Tax form has been saved.", ui::vbOK, QString("1095-B"));
    Save();
    dialogs.VerifyAndClear();
    EXPECT_EQ(Text("SELECT SSN FROM PERSON WHERE PERSID = 1"), QStringLiteral("234567891"));
    EXPECT_EQ(Text("SELECT R_SSN FROM [1095B] WHERE PERSID = 1"), QStringLiteral("234567891"));

    testing_support::Focus(f->txt_SSN);
    f->txt_SSN->SetText(QString());
    testing_support::Type(f->txt_SSN, kHolderSsn);
    testing_support::Leave(f->txt_SSN, f->txt_FName);
    dialogs.ExpectMsgBox("Tax form has been saved.", ui::vbOK, QString("1095-B"));
    Save();
    dialogs.VerifyAndClear();
    EXPECT_EQ(Text("SELECT R_SSN FROM [1095B] WHERE PERSID = 1"), kHolderSsn);
    EXPECT_EQ(Text("SELECT SSN FROM PERSON WHERE PERSID = 1"), kHolderSsn);
}

} // namespace
