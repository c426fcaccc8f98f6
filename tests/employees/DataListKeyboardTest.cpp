// The data list by keyboard: in "Employees available", Space and Down act on the row with the
// cursor; the first key on a list where no row is chosen yet loads the row the cursor is on.
#include "DataListFixture.h"
#include "platform/ui/Internal.h"
#include <QApplication>

using namespace datalist_test;
using namespace testing_support;

namespace {

struct KeyCase {
    const char* name;
    int key;
};

class DataListKeyboard : public DataListTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DataListKeyboard, TheFirstKeyInTheListLoadsTheRowWithTheCursor)
{
    AddCompany(1, "ACME", "20-1234567", "0001");
    AddEmployee(1, 1, "111-22-3331", "ANN", "SMITH");
    AddEmployee(1, 2, "111-22-3332", "BOB", "JONES");
    AddEmployee(1, 3, "111-22-3333", "CAL", "BLACK");
    auto* screen = Open<Test1095C>("1095C");
    ChooseCompany(1);
    Settle();
    frmDataList* list = frmDataListForm();
    ASSERT_EQ(list->lstEmployee->ListIndex(), -1);
    Focus(list->lstEmployee);
    ASSERT_EQ(ui::detail::ControlOf(QApplication::focusWidget()), list->lstEmployee);

    Calls().clear();
    PressKeyAtCursor(GetParam().key);
    Settle();
    EXPECT_EQ(list->lstEmployee->ListIndex(), 0);
    EXPECT_EQ(screen->ssnGiven, "111-22-3331") << "the row the cursor was on";
    EXPECT_EQ(Calls().filter("SetSSN1095C").size(), 1) << "one employee loaded: " << Calls().join(" / ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Keys, DataListKeyboard, ::testing::Values(KeyCase{"Space", ui::vbKeySpace}, KeyCase{"Down", ui::vbKeyDown}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
