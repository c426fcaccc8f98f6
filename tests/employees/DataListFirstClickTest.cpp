// The data list's Delete, Save and New act on their first click while the tax-form screen beside
// it in the main window holds the cursor: the click brings the data list forward (its Activate
// lets events through) and still acts, once.
#include "DataListFixture.h"

using namespace datalist_test;
using testing_support::Click;
using testing_support::Pick;
using testing_support::Type;

namespace {

class DataListFirstClick : public DataListTest {
protected:
    void SetUp() override
    {
        DataListTest::SetUp();
        testing_support::ShowMainWindowHost(); // the data list and the screen open side by side in it
        AddCompany(1, "ACME", "20-1234567", "0001");
        AddEmployee(1, 1, "111-22-3331", "ANN", "SMITH");
        AddEmployee(1, 2, "111-22-3332", "BOB", "JONES");
        AddForm("1095C", 1, 2, "1", "111-22-3332", "BOB", "JONES", true);
        screen = Open<Test1095C>("1095C");
        ChooseCompany(1);
        // The screen's name box tidies what it is left with, and waits while doing so.
        screen->txt_FName->OnLostFocus = [this] {
            screen->txt_FName->SetText(screen->txt_FName->Text().trimmed());
            ui::DoEvents();
        };
    }
    Test1095C* screen = nullptr;
};

TEST_F(DataListFirstClick, DeleteJustAfterAPickAsksOnTheFirstClickWhileTheFormHasTheCursor)
{
    frmDataList* list = frmDataListForm();
    Pick(list->lstFinishedW2, 0);
    ASSERT_EQ(screen->txt_FName->Text(), "BOB");
    Type(screen->txtCorrected, "X"); // the cursor in the form beside the list
    ASSERT_EQ(ui::ActiveForm(), screen);

    dialogs.ExpectMsgBox("Are you sure you want to delete this 1095-C transaction?\r\n\r\nThis 1095-C was printed.", ui::vbNo, QString("1095-C"));
    Click(list->cmdDelete);
    dialogs.VerifyAndClear(); // asked at the first click
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C] WHERE PERSID = 2"), 1) << "No keeps the form";

    // Back in the form, a click on the form's own Delete (which presses the data list's) asks too.
    screen->cmdDelete->OnClick = [] { frmDataListForm()->cmdDelete->SetValue(true); };
    Type(screen->txt_FName, " ");
    dialogs.ExpectMsgBox("Are you sure you want to delete this 1095-C transaction?\r\n\r\nThis 1095-C was printed.", ui::vbYes, QString("1095-C"));
    Click(screen->cmdDelete);
    dialogs.VerifyAndClear();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C] WHERE PERSID = 2"), 0);
}

TEST_F(DataListFirstClick, SaveAndNewActOnTheFirstClickWhileTheFormHasTheCursor)
{
    frmDataList* list = frmDataListForm();
    Pick(list->lstFinishedW2, 0);
    Type(screen->txt_FName, " ");
    Calls().clear();
    dialogs.ExpectMsgBox("Tax form has been saved.", ui::vbOK, QString("1095-C"));
    Click(list->cmdSave);
    dialogs.VerifyAndClear();
    EXPECT_TRUE(Calls().contains("Update1095C")) << Calls().join(", ").toStdString();

    Type(screen->txt_FName, " ");
    Click(list->cmdNew);
    EXPECT_EQ(list->cmdDelete->Caption(), "&Cancel") << "the first click started a new form";
}

} // namespace
