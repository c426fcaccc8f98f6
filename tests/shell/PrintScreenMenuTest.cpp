// The print screen opened from the main window's Print Forms entry with the company and form the
// data list left in the main window's panels.
#include "DataListMainWindowFixture.h"
#include "app/MainWindowParts.h"
#include "employees/modDataList.h"
#include "printing/frmTaxPrint.h"
#include "shell/frmMain.h"
#include "support/Screenshots.h"

using namespace datalist_test;

namespace {

using PrintScreenFromMenu = DataListMainWindowTest;

TEST_F(PrintScreenFromMenu, TakesTheCompanyAndFormTheDataListLeftAndClearsThemOnClosing)
{
    AddCompany(1, "ACME MANUFACTURING", "20-1234567", "0001");
    AddCompany(2, "BETA SERVICES", "20-7654321", "0002");
    AddEmployee(2, 6, "111-22-3336", "FRED", "KING");
    AddForm("1095C", 2, 6, "1", "111-22-3336", "FRED", "KING", true);
    gDatabase().CloseDB();

    dialogs.SetLenient(true);   // the main window's own notices are not under test here
    frmMain* main = frmMainForm();
    main->Show();
    testing_support::Settle();
    // What the data list leaves when it closes: its company text, the company's index, the form code.
    main->pnlPayer->SetCaption(CompanyEntry("0002", "BETA SERVICES", "", 2));
    main->txtCompIndex->SetText("1");
    main->pnlStatus->SetCaption("1095C");
    main->mnuPrint_Click();
    testing_support::Settle();
    dialogs.SetLenient(false);

    frmTaxPrint* f = ui::Forms::Find<frmTaxPrint>();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->IsMdiChild());
    EXPECT_EQ(gPrintScreenOpen, -1);
    EXPECT_EQ(f->txtCompID->Text(), "2");
    EXPECT_TRUE(f->txtCompList->Text().startsWith("0002   BETA SERVICES")) << "the office code tells branches apart";
    EXPECT_TRUE(f->opt1095C->Value());
    EXPECT_EQ(f->cboTaxForm->Text(), "1095-C");
    EXPECT_EQ(f->chkContinuation->Caption(), "Continuation Form (Part III)");
    EXPECT_EQ(f->lstPrinted->ListCount(), 1);   // the stored form is marked printed
    EXPECT_EQ(gSelectedFormLink, "1095C");
    testing_support::SaveScreenshot(f, QStringLiteral("print_screen_from_menu"));

    f->Unload();
    testing_support::Settle();
    EXPECT_EQ(gPrintScreenOpen, 0);
    EXPECT_TRUE(gSelectedFormLink.isEmpty());
    EXPECT_EQ(main->pnlPayer->Caption(), "");
    EXPECT_EQ(main->txtCompIndex->Text(), "-1");
}

} // namespace
