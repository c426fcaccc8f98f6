// The import screen by keyboard alone: Tab goes through its controls in reading order, the one
// with the cursor shows it (after an import too), and Esc closes the window as Close does.
#include "ImportScreenFixture.h"
#include "platform/ui/Internal.h"
#include "support/TabWalk.h"
#include <QApplication>

using namespace testing_support;
using namespace import_screen_test;

namespace {

TEST_F(ImportScreen, TabGoesThroughTheControlsInReadingOrderBeforeAndAfterAnImport)
{
    Choose(CompanyEntry(0), "Employees List", "1");
    const auto before = WalkByTab(screen->cboCompany);
    EXPECT_EQ(Names(before), "cboTaxForm txtExcelRecord optSpreadsheet optASCII gridExcel cmdTemplate cmdDBReset cmdImport "
                             "cmdImportHelp cmdClose cboCompany");
    EXPECT_EQ(Unmarked(before), "");
    EXPECT_EQ(Unseen(before), "");

    // An import whose row goes to the error list: the screen takes the cursor again, shown.
    const QString path = Workbook1095C({{{"R_SSN", "123"}}});
    Choose(CompanyEntry(0), "1095-C", "1");
    dialogs.ExpectMessageBoxEx(Containing(kOverwrite), 1);
    dialogs.ExpectOpenFile(path);
    dialogs.ExpectMsgBox(Containing("There were errors found during the import process."), ui::vbOK, "Errors Found");
    Click(screen->cmdImport);
    dialogs.VerifyAndClear();
    ui::Control* at = ui::detail::ControlOf(QApplication::focusWidget());
    ASSERT_NE(at, nullptr) << "after the import no control has the cursor";
    EXPECT_EQ(at->ParentForm(), screen);
    const auto after = WalkByTab(at);
    EXPECT_EQ(Unmarked(after), "");
    EXPECT_EQ(Unseen(after), "");
}

TEST_F(ImportScreen, EscClosesTheWindow)
{
    PressKey(screen->cboCompany, ui::vbKeyEscape);
    Settle();
    EXPECT_FALSE(ui::Forms::IsLoaded<frmDataImportPrep>());
}

} // namespace
