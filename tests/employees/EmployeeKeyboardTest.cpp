// Add Employee by keyboard: Tab crosses the bottom buttons in reading order, left to right, as on
// Add Company, each showing the cursor's mark.
#include "EmployeeFixture.h"
#include "support/TabWalk.h"

using namespace testing_support;
using namespace employee_test;

namespace {

class EmployeeKeyboardTest : public EmployeeTest {};

TEST_F(EmployeeKeyboardTest, TabCrossesTheButtonsFromLeftToRight)
{
    AddCompany(1, QStringLiteral("Acme"));
    AddFromManager(1, [&](frmEmployees* f) {
        // Typing an employee first enables the save buttons of the blank screen; Tab would pass
        // them by while disabled.
        TypeUsEmployee(f, QStringLiteral("234567890"), QStringLiteral("Mary"), QStringLiteral("Lee"));
        const auto steps = WalkByTab(f->txtSSN);
        std::vector<ui::Control*> buttons;
        for (const TabStep& s : steps)
            if (dynamic_cast<ui::CommandButton*>(s.control))
                buttons.push_back(s.control);
        // A walk that met no buttons would equal its own sorted copy, so the order check below
        // needs this minimum to mean anything.
        ASSERT_GE(buttons.size(), 4u) << Names(steps);
        std::vector<ui::Control*> leftToRight = buttons;
        // Stable, so buttons with the same left edge keep their Tab order and do not count as out
        // of order.
        std::stable_sort(leftToRight.begin(), leftToRight.end(), [](ui::Control* a, ui::Control* b) { return a->Left() < b->Left(); });
        auto names = [](const std::vector<ui::Control*>& cs) {
            std::string out;
            for (ui::Control* c : cs)
                out += (out.empty() ? "" : " ") + c->Name().toStdString();
            return out;
        };
        EXPECT_EQ(names(buttons), names(leftToRight));
        // Also pins which buttons are met: one missing or extra could still be in left-to-right
        // order.
        EXPECT_EQ(names(buttons), "cmdHelp cmdClose cmdNew cmdSave");
        EXPECT_EQ(Unmarked(steps), "");
        // The typed employee was never saved, so closing asks; the answer must be queued before
        // the click.
        dialogs.ExpectMsgBox(Containing(QStringLiteral("unsaved data")), ui::vbNo);
        Click(f->cmdClose);
    });
}

} // namespace
