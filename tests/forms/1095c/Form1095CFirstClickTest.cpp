// The 1095-C screen's buttons and the data list's act on their first click whatever box holds the
// cursor: an amount box's leave step (its "#,##0.00" layout) runs first and the save stores what it
// left; a click on the data list beside the screen in the main window brings the list forward and
// acts.
#include "Form1095CFixture.h"

using namespace f1095c_test;
using testing_support::Click;
using testing_support::Pick;
using testing_support::Type;

namespace {

class Form1095CFirstClick : public Form1095CTest {
protected:
    void SetUp() override
    {
        Form1095CTest::SetUp();
        testing_support::ShowMainWindowHost(); // the data list and the screen open side by side in it
        AddCompany(1, "ACME", "20-1234567", "0001");
        AddEmployee(1, 1, "111-22-3331", "ANN", "SMITH");
        Db().Execute("UPDATE PERSON SET ADDRESS1 = '1 Elm St', CITY = 'Troy', STATE = 'NY', ZIP = '12180', "
                     "COUNTRYCODE = 'US', COUNTRYNAME = 'UNITED STATES'");
    }
    void OpenWithCompany()
    {
        f = OpenScreen();
        ChooseCompany(1);
    }
    frm1095C* f = nullptr;
};

TEST_F(Form1095CFirstClick, SaveActsOnTheFirstClickFromAnAmountBoxAndStoresWhatItsLeaveStepLeft)
{
    OpenWithCompany();
    frmDataList* list = frmDataListForm();
    Pick(list->lstEmployee, IndexOfSsn(list->lstEmployee, "111-22-3331"));
    Type(f->txtMonthStart, "01");
    Pick(f->cbo14_All, "1B");
    Pick(f->cbo16_All, "2C");
    Type(f->txtCostAll, "1234.5"); // the cursor stays in the amount box
    Click(f->cmdSave);
    EXPECT_EQ(Rows("1095C", 1, 1, "1"), 1);
    EXPECT_EQ(Column("1095C", "AMT_15_ALL", 1, 1, "1"), "1234.50");
    EXPECT_TRUE(Ssns(list->lstFinishedW2).contains("111-22-3331"));
}

TEST_F(Form1095CFirstClick, TheDataListsDeleteAsksOnTheFirstClickWhileTheMonthBoxHasTheCursor)
{
    AddForm("1095C", 1, 1, "1", "111-22-3331", "ANN", "SMITH", true);
    OpenWithCompany();
    frmDataList* list = frmDataListForm();
    Pick(list->lstFinishedW2, FinishedEntry(1, "1"));
    Type(f->txtMonthStart, "02");
    ASSERT_EQ(ui::ActiveForm(), f);

    dialogs.ExpectMsgBox(testing_support::Containing("Are you sure you want to delete this 1095-C transaction?"), ui::vbYes, QString("1095-C"));
    Click(list->cmdDelete);
    dialogs.VerifyAndClear();
    EXPECT_EQ(Rows("1095C", 1, 1, "1"), 0);
}

} // namespace
