// A value the 1095-C screen's save writes in the shape its rule gives it reaches every path that
// reads its column as stored: the print copy and the e-file data. The plan start month typed as
// one digit and saved without leaving its box is stored, printed and sent with two digits.
#include "DataListMainWindowFixture.h"
#include "efile/modCreateEfileIRS.h"
#include "forms/1095c/frm1095C.h"
#include "printing/modTaxPrint.h"
#include "shell/frmMain.h"
#include "platform/ui/Events.h"

using namespace datalist_test;

namespace {

class SavedValues : public DataListMainWindowTest {
protected:
    void SetUp() override
    {
        DataListMainWindowTest::SetUp();
        AddCompany(1, "ACME MANUFACTURING", "20-1234567", "0001");
        AddEmployee(1, 1, "111-22-3331", "ANN", "SMITH");
        AddEmployee(1, 2, "111-22-3332", "BOB", "JONES");
        Db().Execute("UPDATE PERSON SET ADDRESS1 = '1 Elm St', CITY = 'Albany', STATE = 'NY', ZIP = '12207', COUNTRYCODE = 'US'");
        Db().Execute("UPDATE COMPANY SET COUNTRYCODE = 'US'");
        gDatabase().CloseDB(); // the main window opens it
    }
    void TearDown() override
    {
        dialogs.SetLenient(true); // boxes of the closing are not under test
        DataListMainWindowTest::TearDown();
    }
};

TEST_F(SavedValues, APlanStartMonthSavedWithoutLeavingItsBoxIsStoredPrintedAndSentWithTwoDigits)
{
    dialogs.SetLenient(true); // the main window's and the save's notices are not under test here
    frmMain* main = frmMainForm();
    main->Show();
    testing_support::Settle();
    testing_support::ChooseMenu(main->mnu1095C);
    testing_support::Settle();
    frm1095C* f = ui::Forms::Find<frm1095C>();
    ASSERT_NE(f, nullptr);
    ChooseCompany(1);
    frmDataList* list = frmDataListForm();
    for (const char* ssn : {"111-22-3331", "111-22-3332"}) {
        testing_support::Pick(list->lstEmployee, IndexOfSsn(list->lstEmployee, QString::fromLatin1(ssn)));
        testing_support::Settle();
        testing_support::Pick(f->cbo14_All, "1A");
        // Ann's month pasted and saved at once by the data list's Save (another window: the box is
        // not left); Bob's month left empty.
        const bool ann = QByteArray(ssn) == "111-22-3331";
        if (ann) {
            testing_support::PasteByMenu(f->txtMonthStart, "7");
            ASSERT_EQ(f->txtMonthStart->Text(), "7");
        }
        testing_support::Click(list->cmdSave);
        testing_support::Settle();
    }
    dialogs.SetLenient(false);
    ASSERT_EQ(Scalar("SELECT group_concat(PERSID || '=' || MONTH_START, ' ') FROM (SELECT * FROM [1095C] ORDER BY PERSID)").toString(),
              "1=07 2=");
    Db().Execute("UPDATE [1095C] SET R_ADDR = '1 Elm St', R_CITY = 'Albany', R_STATE = 'NY', R_POSTALCODE = '12207'");

    // The print copy.
    ASSERT_TRUE(taxprint::CopyPrint1095C({"1", "1", "1"}, false));
    EXPECT_EQ(Scalar("SELECT MONTH_START FROM Print1095C").toString(), "07");

    // The e-file data, Ann's form alongside Bob's, whose row is left as it was.
    IRSRecordInput in;
    in.formLink = QStringLiteral("1095C");
    in.companyId = 1;
    in.mode = EfileMode::MultipleCompanies;
    const IRSRecordResult r = CreateIRSRecord(in);
    ASSERT_EQ(r.status, IRSRecordStatus::Copied) << r.error.toStdString();
    EXPECT_EQ(Scalar("SELECT group_concat(PersID || '=' || planStartMonth, ' ') FROM (SELECT * FROM IRS_1095C ORDER BY PersID)").toString(),
              "1=07 2=");
}

} // namespace
