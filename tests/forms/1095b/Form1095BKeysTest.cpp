// Keys on the 1095-B screen: Esc in the holder's first-name box opens nothing (another key there
// still opens the employee screen); Up and Down in the closed origin box move the choice alone,
// the cursor staying in the box, while a code picked from the open list moves it on.
#include "Form1095BFixture.h"
#include "platform/ui/Internal.h"
#include <QApplication>

using namespace f1095b_test;

namespace {

const QString kSsn = QStringLiteral("111-22-3333");
const QString kCodeA = QStringLiteral("A. Small Business Health Options Program (SHOP)");
const QString kCodeB = QStringLiteral("B. Employer-sponsored coverage");

TEST_F(Form1095BTest, EscInTheFirstNameBoxOpensNothingAndChangesNothing)
{
    AddEmployee(1, kSsn, "Ann", "Lee");
    frm1095B* f = Open();

    // An empty screen: no hint, nothing opened (a box or window would fail the test here).
    testing_support::PressKey(f->txt_FName, ui::vbKeyEscape);
    EXPECT_TRUE(f->txt_FName->HasFocus());

    PickEmployee(kSsn);
    testing_support::PressKey(f->txt_FName, ui::vbKeyEscape);
    EXPECT_EQ(f->txt_FName->Text(), "Ann");
    EXPECT_TRUE(f->txt_FName->HasFocus());
    EXPECT_EQ(f->bChange, 0);

    // A typed letter still asks to edit the holder on the employee screen.
    QString caption;
    dialogs.ExpectModal("frmEmployees", [&caption](ui::Form& e) { caption = e.Caption(); });
    testing_support::Type(f->txt_FName, "x");
    dialogs.VerifyAndClear();
    EXPECT_EQ(caption, "Edit Policy Holder");
    EXPECT_EQ(f->txt_FName->Text(), "Ann");
}

TEST_F(Form1095BTest, UpAndDownInTheOriginBoxMoveTheChoiceAndLeaveTheCursorThere)
{
    AddEmployee(1, kSsn, "Ann", "Lee");
    frm1095B* f = Open();
    PickEmployee(kSsn);
    ASSERT_EQ(f->cboCode->Text(), "");
    testing_support::Focus(f->cboCode);

    testing_support::PressKey(f->cboCode, ui::vbKeyDown);
    EXPECT_EQ(f->cboCode->Text(), kCodeA) << "one Down, one entry";
    EXPECT_TRUE(f->cboCode->HasFocus());
    EXPECT_TRUE(f->txtCompName->Enabled()) << "code A's Part II is open";

    // The choice takes effect as a pick does: code B clears Part II, the cursor stays.
    f->txtCompName->SetText("EMPLOYER");
    testing_support::PressKey(f->cboCode, ui::vbKeyDown);
    EXPECT_EQ(f->cboCode->Text(), kCodeB);
    EXPECT_EQ(f->txtCompName->Text(), "");
    EXPECT_TRUE(f->cboCode->HasFocus());

    testing_support::PressKey(f->cboCode, ui::vbKeyUp);
    EXPECT_EQ(f->cboCode->Text(), kCodeA);
    EXPECT_TRUE(f->cboCode->HasFocus());

    // Up at the top stays there.
    testing_support::PressKey(f->cboCode, ui::vbKeyUp);
    testing_support::PressKey(f->cboCode, ui::vbKeyUp);
    EXPECT_EQ(f->cboCode->Text(), "");
    EXPECT_TRUE(f->cboCode->HasFocus());

    // Picked from the open list, the code moves the cursor on to the line it asks for.
    testing_support::Pick(f->cboCode, kCodeA);
    EXPECT_TRUE(f->txtCompName->HasFocus());
    testing_support::Pick(f->cboCode, kCodeB);
    EXPECT_TRUE(f->txtIssuerName->HasFocus());
}

// Down in the list of employees walks the list, as on the 1095-C: each Down loads the next holder
// into the form, and the cursor stays in the list for the next key.
TEST_F(Form1095BTest, DownWalksTheEmployeeListLoadingEachHolder)
{
    AddEmployee(1, "111-22-3331", "Ann", "Lee");
    AddEmployee(2, "111-22-3332", "Bob", "Ray");
    AddEmployee(3, "111-22-3333", "Cal", "Fox");
    frm1095B* f = Open();
    frmDataList* list = frmDataListForm();
    ASSERT_EQ(list->lstEmployee->ListCount(), 3);
    testing_support::Focus(list->lstEmployee);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        testing_support::PressKeyAtCursor(ui::vbKeyDown);
        testing_support::Settle();
        EXPECT_EQ(list->lstEmployee->ListIndex(), i);
        EXPECT_EQ(f->txt_SSN->Text(), list->lstEmployee->List(i).trimmed().section(':', 0, 0).trimmed()) << "the holder loaded";
        EXPECT_EQ(ui::detail::ControlOf(QApplication::focusWidget()), list->lstEmployee) << "the cursor stays in the list";
    }
}

} // namespace
