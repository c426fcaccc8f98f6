// The data list opened from the main window's 1095-C entry, beside a stand-in 1095-C screen.
#include "DataListMainWindowFixture.h"
#include "forms/1095c/frm1095C.h"
#include "shell/frmMain.h"
#include "support/Screenshots.h"
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QScreen>

using namespace datalist_test;

namespace {

// The main window's 1095-C entry: the data list opens at the top left of the main window with the
// companies in its combo, the stand-in screen beside it.
using DataListInMainWindow = DataListMainWindowTest;

TEST_F(DataListInMainWindow, OpensAtTheTopLeftWithTheCompaniesAndShowsAPick)
{
    AddCompany(1, "ACME MANUFACTURING", "20-1234567", "0001");
    AddCompany(2, "BETA SERVICES", "20-7654321", "0002");
    const char* const people[][3] = {{"111-22-3331", "ANN", "SMITH"},   {"111-22-3332", "BOB", "SMITHERS"},
                                     {"111-22-3333", "CAROL", "BLACK"}, {"111-22-3334", "DAN", "JONES"},
                                     {"111-22-3335", "EVE", "ADAMS"},   {"111-22-3336", "FRED", "KING"},
                                     {"111-22-3337", "GINA", "LANE"}};
    int pers = 0;
    for (const auto& p : people)
        AddEmployee(1, ++pers, p[0], p[1], p[2]);
    AddForm("1095C", 1, 6, "1", "111-22-3336", "FRED", "KING", true);
    AddForm("1095C", 1, 7, "1", "111-22-3337", "GINA", "LANE", true);
    gDatabase().CloseDB(); // the main window opens it

    dialogs.SetLenient(true); // the main window's own notices are not under test here
    frmMain* main = frmMainForm();
    main->Show();
    testing_support::Settle();
    ASSERT_TRUE(gDatabase().IsOpen());
    main->mnu1095C_Click();
    // What the 1095-C entry does for the data list: the form code, then the list shown.
    frmDataListForm()->lblForm->SetCaption("1095C");
    ShowDataList();
    testing_support::Settle();
    dialogs.SetLenient(false);

    frmDataList* list = frmDataListForm();
    EXPECT_TRUE(list->IsMdiChild());
    EXPECT_EQ(list->Left(), 0);
    EXPECT_EQ(list->Top(), 0);
    EXPECT_EQ(list->Width(), 4200);
    EXPECT_NEAR(list->Height(), 9500, 15) << "to the pixel";
    EXPECT_EQ(list->Caption(), "company and Employee Selection");
    EXPECT_EQ(list->cboCompany->ListCount(), 2);
    EXPECT_EQ(list->txtCompany->Text(), "Select Company");

    auto* screen = ui::Forms::Get<Test1095C>();
    screen->Move(4200, 0, 9000, list->Height());
    testing_support::ShowForm(screen);
    ShowDataList();
    testing_support::Settle();
    ChooseCompany(1);
    testing_support::Pick(list->lstEmployee, 3);
    testing_support::Settle();
    EXPECT_EQ(list->pnlCount1->Caption(), "4 of 5 employees");
    EXPECT_EQ(list->pnlCount2->Caption(), "2 of 7 employees");
    testing_support::SaveScreenshot(main, "datalist-1095c-main");
    testing_support::SaveScreenshot(list, "datalist-1095c");
}

// The main window opens inside the screen, large enough for the form screens: the data list and
// the 1095-C beside it show whole in its area, every box and button in sight without scrolling, on
// the users' 1280x720 screen.
TEST_F(DataListInMainWindow, TheDataListAndThe1095CShowWholeInTheMainWindow)
{
    AddCompany(1, "ACME MANUFACTURING", "20-1234567", "0001");
    gDatabase().CloseDB(); // the main window opens it
    dialogs.SetLenient(true); // the main window's own notices are not under test here
    frmMain* main = frmMainForm();
    main->Show();
    testing_support::Settle();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect window = main->MainWindow()->frameGeometry();
    EXPECT_TRUE(screen.contains(window));
    EXPECT_GE(window.width(), 1200);
    EXPECT_GE(window.height(), 650);

    frmDataListForm()->lblForm->SetCaption("1095C");
    ShowDataList();
    testing_support::Settle();
    Show1095CBesideDataList();
    ShowDataList();
    testing_support::Settle();
    dialogs.SetLenient(false);
    ChooseCompany(1);

    QWidget* area = main->MdiArea()->viewport();
    for (ui::Form* f : {static_cast<ui::Form*>(frmDataListForm()), static_cast<ui::Form*>(ui::Forms::Find<frm1095C>())}) {
        ASSERT_NE(f, nullptr);
        SCOPED_TRACE(f->Name().toStdString());
        ASSERT_TRUE(f->IsMdiChild());
        const QRect at = testing_support::KitAccess::Window(*f)->geometry();
        EXPECT_TRUE(area->rect().contains(at)) << at.x() << "," << at.y() << " " << at.width() << "x" << at.height() << " in "
                                               << area->width() << "x" << area->height();
    }
}

} // namespace
