// After Add Employee closes, the manager's cursor is back on the button that opened it, so the
// next key acts there and not on another button.
#include "EmployeeFixture.h"
#include "platform/ui/Internal.h"
#include <QApplication>

using namespace testing_support;
using namespace employee_test;

namespace {

class ManagerKeyboardTest : public EmployeeTest {};

TEST_F(ManagerKeyboardTest, TheCursorComesBackToAddEmployeesManuallyAndABlankOpensItAgain)
{
    AddCompany(1, QStringLiteral("Acme"));
    AddFromManager(1, [&](frmEmployees* f) {
        TypeUsEmployee(f, QStringLiteral("234567890"), QStringLiteral("Mary"), QStringLiteral("Lee"));
        Click(f->cmdSave);
    });
    Settle();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM PERSON")), 1);
    frmMasterPayers* m = ui::Forms::Find<frmMasterPayers>();
    ASSERT_NE(m, nullptr);
    // The manager's window comes forward again, as the window system activates it.
    m->OnActivate();
    Settle();
    EXPECT_EQ(ui::detail::ControlOf(QApplication::focusWidget()), m->cmdNewRecipient);

    int opened = 0;
    dialogs.ExpectModal(QStringLiteral("frmEmployees"), [&](ui::Form&) { ++opened; });
    PressKeyAtCursor(ui::vbKeySpace);
    Settle();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(ui::Forms::IsLoaded<frmMasterPayers>()) << "the blank did not press Close";
}

} // namespace
