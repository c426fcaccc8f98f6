// A stored 1094-C opened and saved unchanged writes back what was there, column for column, with
// the texts shown as the user typed them (an apostrophe for each stored double quote).
#include "TransmittalFixture.h"
#include "support/RowSnapshot.h"
#include "support/ValueCases.h"

using namespace transmittal_test;
using testing_support::ChangedColumns;
using testing_support::Click;
using testing_support::SnapshotRows;
using value_cases::StoredTextFor;
using K = ValueKind;

namespace {

TEST_F(TransmittalTest, OpenAndSaveUnchangedWritesEveryColumnBackAsItWas)
{
    AddCompany(1, "O\"Brien & Sons, Inc.");
    AddEmployee(1, 1, "111-22-0003", "ANN", "O\"BRIEN");
    AddForm("1095C", 1, 1, true);
    ListWithKey("1");
    // Stops the test here on failure, since the UPDATE in each round needs an existing 1094-C row
    // to fill.
    ASSERT_TRUE(Build1094C());
    for (int round = 0; round < value_cases::StoredTextRounds(); ++round) {
        SCOPED_TRACE(round);
        // The offset i gives each name column its own case within a round: round 2 uses name cases
        // 2, 3, 4 and 5.
        const auto name = [&](int i) { return StoredTextFor(K::Name, round + i); };
        const auto street = [&](int i) { return StoredTextFor(K::Street, round + i); };
        const auto city = [&](int i) { return StoredTextFor(K::City, round + i); };
        // Written straight to the table, so the stored texts reach the screen without passing
        // through its boxes first. The six parameters fill the question marks in column order, the
        // last one being BOX36_NAME.
        Db().Execute("UPDATE [1094C] SET GOV_NAME = ?, GOV_TIN = '20-1234567', GOV_ADDR = ?, GOV_CITY = ?, GOV_STATE = 'NY', "
                     "GOV_POSTALCODE = '12207', GOV_CONTACT = ?, GOV_PHONE = '(518) 555-0199', P_CONTACT = ?, "
                     "TITLE = 'Owner\"s Agent', TOTAL1095C = 1, BOX19 = 'X', BOX20 = 1, BOX21_YES = 'X', BOX21_NO = '', "
                     "BOX22_A = 'X', BOX23_YES = 'X', BOX23_B = '10', BOX23_C = '12', BOX23_D = 'X', BOX36_NAME = ?, BOX36_EIN = '30-1234567' "
                     "WHERE COMPFEDID = 1",
                     {"County of " + name(0).stored, street(0).stored, city(0).stored, "Ann " + name(1).stored,
                      "Pat " + name(2).stored, name(3).stored + " Holdings"});
        // Taken after the UPDATE but before the screen opens, so a write made by merely loading
        // the form counts as a change too. The ORDER BY keeps the rows in the same order in both
        // snapshots.
        const auto before = SnapshotRows(Db(), "SELECT * FROM [1094C] WHERE COMPFEDID = 1 ORDER BY CORRECTED");

        frm1094C* s = OpenScreen();
        ChooseCompany(1);
        EXPECT_EQ(s->txtName->Text(), "County of " + name(0).shown);
        EXPECT_EQ(s->txtAddress->Text(), street(0).shown);
        EXPECT_EQ(s->txtCity->Text(), city(0).shown);
        EXPECT_EQ(s->txtContact->Text(), "Ann " + name(1).shown);
        EXPECT_EQ(s->txtTitle->Text(), "Owner's Agent");
        // Seven characters cover just "O'Brien", enough to see the stored double quote of the
        // company name turned into an apostrophe.
        EXPECT_EQ(s->txt_ALE_Name->Text().left(7), "O'Brien");

        dialogs.ExpectMsgBox("Tax form has been saved.", ui::vbOK, QString("1094-C"));
        Click(s->cmdSave);
        dialogs.VerifyAndClear();
        EXPECT_EQ(ChangedColumns(before, SnapshotRows(Db(), "SELECT * FROM [1094C] WHERE COMPFEDID = 1 ORDER BY CORRECTED")),
                  "");
        // Both windows are closed so that the next round loads its newly stored texts into a fresh
        // screen.
        s->Unload();
        frmDataListForm()->Unload();
        testing_support::Settle();
    }
}

} // namespace
