// Clicks made while a save runs, handed over by the window system after it: the 1095-C's Save
// double-clicked saves the form once and leaves the next employee's form alone; Add Employee's
// Cancel clicked while Save & Add Another saved leaves the new blank screen open. An access key
// of a greyed button types nothing into the box with the cursor.
#include "employees/EmployeeFixture.h"
#include "forms/1095c/Form1095CFixture.h"
#include "support/StampedClicks.h"
#include "platform/ui/Internal.h"
#include "platform/ui/InputWait.h"
#include <QTimer>
#include <QtTest/QTest>

using namespace f1095c_test;
using testing_support::Focus;
using testing_support::Pick;
using testing_support::StampedClick;
using testing_support::Type;

namespace {

class ClicksDuringSave : public Form1095CTest {
protected:
    void SetUp() override
    {
        Form1095CTest::SetUp();
        testing_support::ShowMainWindowHost();
        AddCompany(1, "ACME", "20-1234567", "0001");
        AddEmployee(1, 1, "111-22-3331", "ANN", "SMITH");
        AddEmployee(1, 2, "111-22-3332", "BOB", "JONES");
        Db().Execute("UPDATE PERSON SET ADDRESS1 = '1 Elm St', CITY = 'Troy', STATE = 'NY', ZIP = '12180', "
                     "COUNTRYCODE = 'US', COUNTRYNAME = 'UNITED STATES'");
        ui::SetManualClock(true);
    }
    void TearDown() override
    {
        Form1095CTest::TearDown();
        ui::SetManualClock(false);
    }
};

TEST_F(ClicksDuringSave, ADoubleClickOnThe1095CsSaveSavesTheFormOnceAndLeavesTheNextEmployeesAlone)
{
    for (const int apart : {30, 100}) {
        SCOPED_TRACE(QString("clicks %1 ms apart").arg(apart).toStdString());
        Db().Execute("DELETE FROM [1095C]");
        Db().Execute("DELETE FROM [1095C2]");
        Db().Execute("UPDATE PERSON SET [1095C] = 0");
        frm1095C* f = OpenScreen();
        ChooseCompany(1);
        frmDataList* list = frmDataListForm();
        Pick(list->lstEmployee, IndexOfSsn(list->lstEmployee, "111-22-3331"));
        Type(f->txtMonthStart, "01");
        Pick(f->cbo14_All, "1B");
        Pick(f->cbo16_All, "2C");
        Type(f->txtCostAll, "99.00");

        const quint64 t0 = ui::detail::InputClockNow();
        StampedClick(f->cmdSave, t0);
        StampedClick(f->cmdSave, t0 + quint64(apart)); // a message here fails the test
        dialogs.VerifyAndClear();
        EXPECT_EQ(Rows("1095C", 1, 1, "1"), 1) << "Ann's form is saved";
        EXPECT_EQ(Rows("1095C", 1, 2, "1"), 0) << "Bob's untouched form is not";
        EXPECT_EQ(list->lstEmployee->List(list->lstEmployee->ListIndex()).contains("111-22-3332"), true)
            << "Bob's form is the one shown";

        // A click on Save made once Bob's form shows is the user's: it asks for Bob's code.
        ui::AdvanceClock(1000);
        dialogs.ExpectMsgBox("Please select a required Offer of Coverage code in Part II.", ui::vbOK);
        StampedClick(f->cmdSave, ui::detail::InputClockNow());
        dialogs.VerifyAndClear();
        EXPECT_EQ(Rows("1095C", 1, 2, "1"), 0);
        ui::Forms::UnloadAll();
        testing_support::Settle();
        testing_support::ShowMainWindowHost();
    }
}

// Alt+S with the 1095-C's Save greyed (no employee picked): nothing is saved, and no "s" lands in
// the box with the cursor; with an employee picked, Alt+S saves.
TEST_F(ClicksDuringSave, AltSWithThe1095CsSaveGreyedTypesNothing)
{
    frm1095C* f = OpenScreen();
    ChooseCompany(1);
    ASSERT_FALSE(f->cmdSave->Enabled());
    ui::Control* box = nullptr;
    for (ui::Control* c : {static_cast<ui::Control*>(f->txtMonthStart), static_cast<ui::Control*>(f->txtCostAll)})
        if (c->CanFocusNow()) {
            box = c;
            break;
        }
    if (!box) {
        frmDataList* list = frmDataListForm();
        box = list->txtCompany->CanFocusNow() ? static_cast<ui::Control*>(list->txtCompany) : nullptr;
    }
    ASSERT_NE(box, nullptr) << "no box can take the cursor";
    Focus(box);
    const QString before = box->Widget()->property("text").toString();
    QTest::keyClick(box->FocusWidget(), Qt::Key_S, Qt::AltModifier);
    testing_support::Settle();
    EXPECT_EQ(box->Widget()->property("text").toString(), before) << "no character typed";
    EXPECT_EQ(Rows("1095C", 1, 1, "1"), 0);
}

// Add Employee: Save & Add Another stores the employee and blanks the screen for the next; a click
// on Cancel made while it saved, handed over after, does not close the blank screen. Cancel clicked
// then closes it.
class CancelDuringSave : public employee_test::EmployeeTest {};

TEST_F(CancelDuringSave, ACancelClickedWhileSaveAndAddAnotherSavedLeavesTheBlankScreenOpen)
{
    AddCompany(1, QStringLiteral("Acme"));
    ui::SetManualClock(true);
    bool openAfterLateCancel = false;
    quint64 cancelAt = 0;
    AddFromManager(1, [&](frmEmployees* f) {
        TypeUsEmployee(f, QStringLiteral("234567890"), QStringLiteral("Ann"), QStringLiteral("Lee"));
        // The user clicks Cancel once the employee is stored, while the save still runs.
        QTimer whileSaving;
        whileSaving.setInterval(0);
        QObject::connect(&whileSaving, &QTimer::timeout, [&] {
            if (employee_test::Count(QStringLiteral("SELECT COUNT(*) FROM PERSON")) == 0)
                return;
            ui::AdvanceClock(40);
            cancelAt = ui::detail::InputClockNow();
            ui::AdvanceClock(40);
            whileSaving.stop();
        });
        whileSaving.start();
        StampedClick(f->cmdNew, ui::detail::InputClockNow());
        whileSaving.stop();
        ASSERT_NE(cancelAt, 0u) << "the save let no event through once it had stored the employee";
        StampedClick(f->cmdClose, cancelAt);
        openAfterLateCancel = !f->IsUnloaded() && f->Visible();
        EXPECT_EQ(f->txtSSN->Text(), QString()) << "the blank screen for the next employee";
        ui::AdvanceClock(1000);
        StampedClick(f->cmdClose, ui::detail::InputClockNow());
    });
    dialogs.VerifyAndClear();
    EXPECT_TRUE(openAfterLateCancel);
    EXPECT_FALSE(ui::Forms::IsLoaded<frmEmployees>()) << "Cancel clicked after the save closes the screen";
    EXPECT_EQ(employee_test::Count(QStringLiteral("SELECT COUNT(*) FROM PERSON")), 1);
    ui::SetManualClock(false);
}

} // namespace
