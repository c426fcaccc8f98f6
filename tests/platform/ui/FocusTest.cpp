// Where the cursor goes: leave checks, Validate, SetFocus and the tab order.
#include "platform/ui/Ui.h"
#include "support/Drivers.h"
#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

class frmFocus : public ui::Form {
public:
    frmFocus() : ui::Form("frmFocus")
    {
        SetClientSize(7000, 5000);
        txtSsn = new ui::TextBox(this, "txtSsn");
        txtSsn->Move(120, 120, 2000, 315);
        txtName = new ui::TextBox(this, "txtName");
        txtName->Move(120, 600, 2000, 315);
        fraAddress = new ui::Frame(this, "fraAddress", "Address");
        fraAddress->Move(2400, 120, 3000, 2000);
        txtCity = new ui::TextBox(fraAddress, "txtCity");
        txtCity->Move(120, 360, 2000, 315);
        txtHidden = new ui::TextBox(this, "txtHidden");
        txtHidden->Move(120, 1100, 2000, 315);
        txtHidden->SetVisible(false);
        cmdSave = new ui::CommandButton(this, "cmdSave", "&Save");
        cmdSave->Move(120, 3000, 1200, 375);
        for (ui::TextBox* t : {txtSsn, txtName, txtCity}) {
            t->OnGotFocus = [this, t] { log << "got " + t->Name(); };
            t->OnLostFocus = [this, t] { log << "lost " + t->Name(); };
        }
        cmdSave->OnClick = [this] { log << "click cmdSave"; };
    }
    ui::TextBox* txtSsn;
    ui::TextBox* txtName;
    ui::Frame* fraAddress;
    ui::TextBox* txtCity;
    ui::TextBox* txtHidden;
    ui::CommandButton* cmdSave;
    QStringList log;
};

class FocusTest : public ScreenTest {
protected:
    void SetUp() override
    {
        form = ui::Forms::Get<frmFocus>();
        ShowForm(form);
        form->log.clear();
    }
    frmFocus* form = nullptr;
};

TEST_F(FocusTest, ShowingTheFormPutsTheCursorInTheFirstControlOfTheTabOrder)
{
    EXPECT_EQ(form->ActiveControl(), form->txtSsn);
}

TEST_F(FocusTest, LeavingABoxRunsLostFocusThenGotFocusOfTheNext)
{
    Leave(form->txtSsn, form->txtName);
    EXPECT_EQ(form->log, (QStringList{"lost txtSsn", "got txtName"}));
    EXPECT_EQ(form->ActiveControl(), form->txtName);
}

TEST_F(FocusTest, LeaveCheckWithMessageAndSetFocusOnItsOwnBoxRunsOnce)
{
    int checks = 0;
    form->txtSsn->OnLostFocus = [&] {
        ++checks;
        if (form->txtSsn->Text().size() != 9) {
            ui::MsgBox("Invalid SSN.", ui::vbExclamation);
            form->txtSsn->SetFocus();
        }
    };
    Type(form->txtSsn, "123");
    dialogs.ExpectMsgBox("Invalid SSN.", ui::vbOK, ui::AppTitle());
    Leave(form->txtSsn, form->txtName);
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(form->ActiveControl(), form->txtSsn);
    EXPECT_FALSE(form->log.contains("got txtName")); // the cursor never rested in the name box
    EXPECT_FALSE(form->log.contains("lost txtName"));
    EXPECT_EQ(dialogs.Shown().size(), 1u);
}

TEST_F(FocusTest, SetFocusInsideALeaveHandlerTakesEffectAfterTheHandler)
{
    QString activeDuringHandler;
    form->txtSsn->OnLostFocus = [&] {
        form->txtCity->SetFocus();
        activeDuringHandler = form->ActiveControl()->Name();
        form->log << "handler done";
    };
    Leave(form->txtSsn, form->txtName);
    EXPECT_EQ(activeDuringHandler, "txtSsn");
    EXPECT_EQ(form->ActiveControl(), form->txtCity);
    EXPECT_EQ(form->log, (QStringList{"handler done", "got txtCity"}));
}

TEST_F(FocusTest, ValidateCancelKeepsTheCursorWithoutLostFocus)
{
    form->txtSsn->OnValidate = [&](bool& cancel) { cancel = form->txtSsn->Text().isEmpty(); };
    Leave(form->txtSsn, form->txtName);
    EXPECT_EQ(form->ActiveControl(), form->txtSsn);
    EXPECT_TRUE(form->log.isEmpty());

    Type(form->txtSsn, "1");
    Leave(form->txtSsn, form->txtName);
    EXPECT_EQ(form->ActiveControl(), form->txtName);
    EXPECT_EQ(form->log, (QStringList{"lost txtSsn", "got txtName"}));
}

TEST_F(FocusTest, ValidateRunsOnlyTowardsControlsThatCauseValidation)
{
    int validations = 0;
    form->txtSsn->OnValidate = [&](bool&) { ++validations; };
    form->txtName->SetCausesValidation(false);
    Leave(form->txtSsn, form->txtName);
    EXPECT_EQ(validations, 0);
    Leave(form->txtName, form->txtSsn);
    Leave(form->txtSsn, form->txtCity);
    EXPECT_EQ(validations, 1);
}

// A Cancel button causes no validation: reaching it holds the leave steps of the box left (a
// refused box never stops the click), and they run when the cursor goes on to another box; going
// back into the box left runs none.
TEST_F(FocusTest, ACancelButtonActsBehindARefusedBoxWhoseCheckRunsWhenTheUserGoesOn)
{
    auto* cmdCancel = new ui::CommandButton(form, "cmdCancel", "Cancel");
    cmdCancel->Move(1500, 3000, 1200, 375);
    cmdCancel->SetCancel(true);
    EXPECT_FALSE(cmdCancel->CausesValidation());
    cmdCancel->OnClick = [&] { form->log << "click cmdCancel"; };
    int validations = 0;
    form->txtSsn->OnValidate = [&](bool&) { ++validations; };
    // The box's leave check puts the cursor back while its text is refused.
    form->txtSsn->OnLostFocus = [&] {
        form->log << "lost txtSsn";
        if (form->txtSsn->Text() == "bad")
            form->txtSsn->TrySetFocus();
    };
    Type(form->txtSsn, "bad");
    form->log.clear();

    Click(cmdCancel);
    EXPECT_EQ(form->log, (QStringList{"click cmdCancel"}));
    EXPECT_EQ(validations, 0);
    EXPECT_EQ(form->ActiveControl(), cmdCancel);

    // Going on to another box runs the held steps: the check refuses and the cursor goes back.
    form->log.clear();
    Click(form->txtName);
    EXPECT_EQ(validations, 1);
    EXPECT_EQ(form->log.first(), "lost txtSsn");
    EXPECT_EQ(form->ActiveControl(), form->txtSsn);

    // Back into the box left from Cancel: nothing to check.
    Click(cmdCancel);
    form->log.clear();
    Click(form->txtSsn);
    EXPECT_EQ(validations, 1);
    EXPECT_FALSE(form->log.contains("lost txtSsn"));
    EXPECT_EQ(form->ActiveControl(), form->txtSsn);

    // A button that causes validation is stopped by the refused box.
    form->log.clear();
    Click(form->cmdSave);
    EXPECT_EQ(validations, 2);
    EXPECT_FALSE(form->log.contains("click cmdSave"));
    EXPECT_EQ(form->ActiveControl(), form->txtSsn);
}

TEST_F(FocusTest, ButtonClickedAfterRefusedValidateDoesNotRun)
{
    form->txtSsn->OnValidate = [](bool& cancel) { cancel = true; };
    Click(form->cmdSave);
    EXPECT_FALSE(form->log.contains("click cmdSave"));
    EXPECT_EQ(form->ActiveControl(), form->txtSsn);

    form->txtSsn->OnValidate = nullptr;
    Click(form->cmdSave);
    EXPECT_EQ(form->log, (QStringList{"lost txtSsn", "click cmdSave"}));
}

TEST_F(FocusTest, SetFocusOnAHiddenOrDisabledControlRaisesError5)
{
    try {
        form->txtHidden->SetFocus();
        FAIL() << "no error";
    } catch (const ui::ControlError& e) {
        EXPECT_EQ(e.Number(), 5);
        EXPECT_EQ(e.Description(), "Invalid procedure call or argument");
    }
    EXPECT_FALSE(form->txtHidden->TrySetFocus());

    form->txtName->SetEnabled(false);
    EXPECT_THROW(form->txtName->SetFocus(), ui::ControlError);
    form->txtName->SetEnabled(true);

    form->fraAddress->SetEnabled(false); // disabled through its container
    EXPECT_FALSE(form->txtCity->TrySetFocus());
    EXPECT_TRUE(form->txtCity->Enabled()); // its own flag is unchanged
    EXPECT_EQ(form->ActiveControl(), form->txtSsn);
}

TEST_F(FocusTest, SetFocusOnAHiddenWindowRaisesError5)
{
    form->Hide();
    EXPECT_THROW(form->txtName->SetFocus(), ui::ControlError);
    form->Show();
    EXPECT_NO_THROW(form->txtName->SetFocus());
    EXPECT_EQ(form->ActiveControl(), form->txtName);
}

TEST_F(FocusTest, SetFocusErrorInsideAHandlerIsReportedAndTheScreenStaysUsable)
{
    form->txtName->OnGotFocus = [&] { form->txtHidden->SetFocus(); };
    dialogs.ExpectMsgBox(Containing("Invalid procedure call or argument"), ui::vbOK, ui::AppTitle());
    Leave(form->txtSsn, form->txtName);
    EXPECT_EQ(form->ActiveControl(), form->txtName);
    Type(form->txtName, "ok");
    EXPECT_EQ(form->txtName->Text(), "ok");
}

TEST_F(FocusTest, TabOrderFollowsTabIndexAcrossFramesAndSkipsTabStopFalse)
{
    form->txtCity->SetTabIndex(1);
    form->txtName->SetTabIndex(2);
    form->cmdSave->SetTabIndex(3);
    form->txtSsn->SetTabIndex(0);
    Tab(form->txtSsn);
    EXPECT_EQ(form->ActiveControl(), form->txtCity);
    Tab(form->txtCity);
    EXPECT_EQ(form->ActiveControl(), form->txtName);
    form->cmdSave->SetTabStop(false);
    Tab(form->txtName);
    EXPECT_EQ(form->ActiveControl(), form->txtSsn); // wraps, skipping the button and the hidden box
    Tab(form->txtSsn, false);
    EXPECT_EQ(form->ActiveControl(), form->txtName);
}

TEST_F(FocusTest, MessageBoxInsideALeaveHandlerDoesNotStartAnotherLeave)
{
    // A real message box takes the focus to another window and gives it back; only a move
    // within the form counts as leaving a box.
    int lost = 0;
    form->txtName->OnLostFocus = [&] { ++lost; };
    Leave(form->txtSsn, form->txtName);
    auto* other = new ui::TextBox(form, "txtOther");
    other->Move(4000, 4000, 1000, 315);
    ui::Form& second = *ui::Forms::LoadInstance(std::make_unique<ui::Form>("frmSecond"));
    auto* secondBox = new ui::TextBox(&second, "txtSecond");
    second.Show();
    secondBox->SetFocus();
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(form->ActiveControl(), form->txtName);
    form->Show();
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(form->ActiveControl(), form->txtName);
}

} // namespace

namespace {

// The same leave check with the real Qt message box, which takes the focus to its own window and
// gives it back when closed.
TEST_F(FocusTest, LeaveCheckWithARealMessageBoxRunsOnce)
{
    ui::Dialogs* scripted = ui::SetDialogs(nullptr);
    int checks = 0;
    form->txtSsn->OnLostFocus = [&] {
        ++checks;
        QTimer::singleShot(50, [] {
            if (QWidget* box = QApplication::activeModalWidget())
                box->close();
        });
        ui::MsgBox("Invalid SSN.", ui::vbExclamation);
        form->txtSsn->SetFocus();
    };
    testing_support::KitAccess::Window(*form)->activateWindow();
    Settle();
    Leave(form->txtSsn, form->txtName);
    ui::Pause(100);
    Settle();
    ui::SetDialogs(scripted);
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(form->ActiveControl(), form->txtSsn);
}

} // namespace
