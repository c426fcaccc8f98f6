// The 1095-C screen by keyboard in a main window of 1280 by 720 pixels: codes picked with the arrow
// keys stay with the code box while the descriptions window shows beside, never over the boxes
// being filled or the screen's buttons; Ctrl+Tab reaches the data list and comes back; keys typed
// during a save never reach the next form's box where the descriptions window covers it.
#include "DataListMainWindowFixture.h"
#include "forms/1095c/frm1095C.h"
#include "help/frmCodeDescription.h"
#include "help/frmTutorial.h"
#include "shell/frmMain.h"
#include "platform/ui/Internal.h"
#include "support/Screenshots.h"
#include <QApplication>
#include <QRect>
#include <QtTest/QTest>

using namespace datalist_test;

namespace {

class KeyboardWalk : public DataListMainWindowTest {
protected:
    void SetUp() override
    {
        DataListMainWindowTest::SetUp();
        AddCompany(1, "ACME MANUFACTURING", "20-1234567", "0001");
        AddEmployee(1, 1, "111-22-3331", "ANN", "SMITH");
        gDatabase().CloseDB(); // the main window opens it
    }
    void TearDown() override
    {
        dialogs.SetLenient(true); // boxes of the closing are not under test
        DataListMainWindowTest::TearDown();
    }

    // Forms > 1095-C in a main window of the walk's size, the employee picked.
    frm1095C* OpenFormForAnn()
    {
        dialogs.SetLenient(true); // the main window's own notices are not under test here
        main = frmMainForm();
        main->Show();
        testing_support::KitAccess::Window(*main)->resize(1280, 720);
        testing_support::Settle();
        testing_support::ChooseMenu(main->mnu1095C);
        testing_support::Settle();
        dialogs.SetLenient(false);
        ChooseCompany(1);
        frmDataList* list = frmDataListForm();
        testing_support::Pick(list->lstEmployee, IndexOfSsn(list->lstEmployee, "111-22-3331"));
        testing_support::Settle();
        return ui::Forms::Find<frm1095C>();
    }
    static QRect OnScreen(QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

    frmMain* main = nullptr;
};

TEST_F(KeyboardWalk, CodesPickedByArrowKeysStayWithTheCodeBoxAndTheDescriptionsCoverNothingInUse)
{
    frm1095C* f = OpenFormForAnn();
    ASSERT_NE(f, nullptr);
    testing_support::Focus(f->cbo14_Jan);
    for (int i = 0; i < 5; ++i)
        testing_support::PressKeyAtCursor(ui::vbKeyDown);
    EXPECT_EQ(f->cbo14_Jan->Text(), "1E") << "each of the five Down presses moved one code";
    frmCodeDescription* codes = ui::Forms::Find<frmCodeDescription>();
    ASSERT_NE(codes, nullptr);
    EXPECT_TRUE(codes->Visible());
    EXPECT_EQ(main->ActiveForm(), f);
    EXPECT_TRUE(f->cbo14_Jan->HasFocus());
    EXPECT_EQ(ui::detail::ControlOf(QApplication::focusWidget()), f->cbo14_Jan);

    const QRect window = OnScreen(testing_support::KitAccess::Window(*codes));
    for (ui::Control* c : std::initializer_list<ui::Control*>{f->cbo14_Jan, f->cbo14_Nov, f->cbo14_Dec, f->cbo16_Nov, f->cbo16_Dec,
                                                              f->txtCost_Nov, f->txtCost_Dec, f->cmdDelete, f->cmdSave, f->cmdNew})
        EXPECT_FALSE(window.intersects(OnScreen(c->Widget()))) << c->Name().toStdString() << " lies under the descriptions";
    testing_support::SaveScreenshot(main, "keyboard-walk-code-descriptions");
}

TEST_F(KeyboardWalk, CtrlTabReachesTheDataListAndComesBackToTheBoxLeft)
{
    frm1095C* f = OpenFormForAnn();
    ASSERT_NE(f, nullptr);
    testing_support::Type(f->txtMonthStart, "02");
    frmDataList* list = frmDataListForm();
    int presses = 0;
    while (main->ActiveForm() != list && presses < 4) {
        testing_support::PressKeyAtCursor(ui::vbKeyTab, ui::vbCtrlMask);
        ++presses;
    }
    ASSERT_EQ(main->ActiveForm(), list);
    ASSERT_NE(list->ActiveControl(), nullptr);
    EXPECT_TRUE(list->ActiveControl()->HasFocus());
    EXPECT_EQ(QApplication::focusWidget(), list->ActiveControl()->FocusWidget());
    // Ctrl+Shift+Tab goes back the same way.
    for (int i = 0; i < presses && main->ActiveForm() != f; ++i)
        testing_support::PressKeyAtCursor(ui::vbKeyTab, ui::vbCtrlMask | ui::vbShiftMask);
    EXPECT_EQ(main->ActiveForm(), f);
    EXPECT_TRUE(f->txtMonthStart->HasFocus());
    EXPECT_EQ(f->txtMonthStart->Text(), "02");
}

TEST_F(KeyboardWalk, CtrlTabAndCtrlF6WalkTheWorkingScreensOnly)
{
    frm1095C* f = OpenFormForAnn();
    ASSERT_NE(f, nullptr);
    // The on-screen instructions open beside the screens, and a code picked shows its description.
    frmTutorial* tutorial = frmTutorialForm();
    tutorial->Show();
    testing_support::Settle();
    testing_support::Focus(f->cbo14_Jan);
    testing_support::PressKeyAtCursor(ui::vbKeyDown);
    frmCodeDescription* codes = ui::Forms::Find<frmCodeDescription>();
    ASSERT_NE(codes, nullptr);
    ASSERT_TRUE(codes->Visible());
    ASSERT_TRUE(tutorial->Visible());

    const struct {
        const char* name;
        int key;
        int shift;
    } keys[] = {{"Ctrl+Tab", ui::vbKeyTab, ui::vbCtrlMask},
                {"Ctrl+Shift+Tab", ui::vbKeyTab, ui::vbCtrlMask | ui::vbShiftMask},
                {"Ctrl+F6", ui::vbKeyF1 + 5, ui::vbCtrlMask}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        QStringList walked;
        for (int i = 0; i < 4; ++i) {
            testing_support::PressKeyAtCursor(k.key, k.shift);
            ui::Form* active = main->ActiveForm();
            walked << (active ? active->Name() : QStringLiteral("-"));
            // The cursor is in the screen brought forward, where the next key goes.
            ui::Control* at = ui::detail::ControlOf(QApplication::focusWidget());
            EXPECT_TRUE(at && at->ParentForm() == active) << walked.join(" ").toStdString();
        }
        EXPECT_EQ(walked.join(" ").toStdString(), "frmDataList frm1095C frmDataList frm1095C");
    }
    EXPECT_EQ(main->ActiveForm(), f);
    EXPECT_TRUE(f->cbo14_Jan->HasFocus());
}

// At 1024x768 the Code 16 descriptions, shown beside the 1095-C as a code is picked, lie over the
// first-name box of the form the save moves on to. Keys typed while the save runs would land there,
// in a box nobody sees: they are dropped, and the next form's name stays as stored.
TEST_F(KeyboardWalk, KeysTypedDuringASaveNeverReachTheNextFormsBoxUnderTheDescriptions)
{
    ASSERT_TRUE(OpenProgramDatabase());
    AddEmployee(1, 2, "111-22-3332", "BOB", "JONES");
    Db().Execute("UPDATE PERSON SET ADDRESS1 = '1 Elm St', CITY = 'Troy', STATE = 'NY', ZIP = '12180', "
                 "COUNTRYCODE = 'US', COUNTRYNAME = 'UNITED STATES'");
    gDatabase().CloseDB();
    frm1095C* f = OpenFormForAnn();
    ASSERT_NE(f, nullptr);
    testing_support::KitAccess::Window(*main)->resize(1024, 768 - 19);
    testing_support::Settle();
    testing_support::Type(f->txtMonthStart, "01");
    testing_support::Pick(f->cbo14_All, "1B");
    testing_support::Pick(f->cbo16_All, "2C");
    if (!ui::Forms::Find<frmCodeDescription>() && entryScreens().showCodeDescriptions)
        entryScreens().showCodeDescriptions(16, f->Width());
    testing_support::Type(f->txtCostAll, "99.00");
    testing_support::Settle();
    frmCodeDescription* codes = ui::Forms::Find<frmCodeDescription>();
    ASSERT_NE(codes, nullptr);
    ASSERT_TRUE(codes->Visible());
    // Where a session of that size puts it, whatever the fonts of this machine make of the widths.
    QWidget* window = testing_support::KitAccess::Window(*codes);
    window->move(f->txt_FName->Widget()->mapTo(window->parentWidget(), QPoint(0, 0)) - QPoint(20, 10));
    testing_support::Settle();
    ASSERT_TRUE(OnScreen(testing_support::KitAccess::Window(*codes)).intersects(OnScreen(f->txt_FName->Widget())))
        << "the layout under test: the descriptions lie over the first-name box";

    testing_support::TypeAhead(QStringLiteral("Qz"));
    QTest::keyClick(f->txtCostAll->FocusWidget(), Qt::Key_S, Qt::AltModifier);
    testing_support::Settle();

    EXPECT_EQ(testing_support::KeysTypedAheadWaiting(), 0);
    frmDataList* list = frmDataListForm();
    EXPECT_TRUE(list->lstEmployee->List(list->lstEmployee->ListIndex()).contains("111-22-3332")) << "the save moved on";
    EXPECT_EQ(f->txt_FName->Text(), "BOB");
    EXPECT_EQ(f->txtMI->Text(), "");
    // Once the user sees the box, keys reach it as usual.
    if (ui::Forms::Find<frmCodeDescription>())
        ui::Forms::Find<frmCodeDescription>()->Unload();
    testing_support::Settle();
    testing_support::Type(f->txtMI, "Q");
    EXPECT_EQ(f->txtMI->Text(), "Q");
}

} // namespace
