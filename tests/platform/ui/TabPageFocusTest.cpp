// The cursor and the pages of a tab control: the tab order runs on into the controls of a page
// that is behind another, and entering such a control brings its page forward.
#include "platform/ui/Ui.h"
#include "support/Drivers.h"
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Three tab pages hold one text box each, and the boxes and the tab control write their focus and
// click events to one log. The fixture shows the form, puts the cursor in txtFirst and empties the
// log, so a test reads only what its own steps caused. The tests then move the cursor by the Tab
// key or by SetFocus and check the active control and the page in front.
class frmPages : public ui::Form {
public:
    frmPages() : ui::Form("frmPages")
    {
        SetClientSize(7000, 5000);
        tabMain = new ui::TabStrip(this, "tabMain");
        tabMain->Move(0, 0, 6900, 4000);
        tabMain->AddTab("First");
        tabMain->AddTab("Second");
        tabMain->AddTab("Third");
        txtFirst = new ui::TextBox(tabMain->Page(0), "txtFirst");
        txtFirst->Move(120, 120, 2000, 315);
        txtSecond = new ui::TextBox(tabMain->Page(1), "txtSecond");
        txtSecond->Move(120, 120, 2000, 315);
        txtThird = new ui::TextBox(tabMain->Page(2), "txtThird");
        txtThird->Move(120, 120, 2000, 315);
        txtFirst->OnLostFocus = [this] { log << "lost txtFirst"; };
        txtSecond->OnGotFocus = [this] { log << "got txtSecond"; };
        txtSecond->OnLostFocus = [this] { log << "lost txtSecond"; };
        txtThird->OnGotFocus = [this] { log << "got txtThird"; };
        // Tab() is read while the event runs, so "tab 1" in the log also shows that the index has
        // changed by then.
        tabMain->OnClick = [this] { log << QString("tab %1").arg(tabMain->Tab()); };
    }
    ui::TabStrip* tabMain;
    ui::TextBox* txtFirst;
    ui::TextBox* txtSecond;
    ui::TextBox* txtThird;
    QStringList log;
};

class TabPageFocus : public ScreenTest {
protected:
    void SetUp() override
    {
        form = ui::Forms::Get<frmPages>();
        ShowForm(form);
        Focus(form->txtFirst);
        form->log.clear();
    }
    frmPages* form = nullptr;
};

TEST_F(TabPageFocus, TabIntoAControlOfAPageBehindBringsThatPageForward)
{
    Tab(form->txtFirst);
    EXPECT_EQ(form->ActiveControl(), form->txtSecond);
    EXPECT_EQ(form->tabMain->Tab(), 1);
    EXPECT_TRUE(form->txtSecond->HasFocus());
    // One leave and one entry: the page change moves no cursor of its own.
    EXPECT_EQ(form->log, QStringList({"lost txtFirst", "tab 1", "got txtSecond"}));

    // Passing false tabs backwards, from txtSecond to txtFirst.
    Tab(form->txtSecond, false);
    EXPECT_EQ(form->ActiveControl(), form->txtFirst);
    EXPECT_EQ(form->tabMain->Tab(), 0);
}

TEST_F(TabPageFocus, SetFocusFromCodeBringsThePageForward)
{
    form->txtThird->SetFocus();
    Settle();
    EXPECT_EQ(form->tabMain->Tab(), 2);
    EXPECT_EQ(form->ActiveControl(), form->txtThird);
}

TEST_F(TabPageFocus, PagesWhoseTabIsHiddenOrDisabledAreSkipped)
{
    // Tabs count from 0, so 1 is "Second" and the next stop is txtThird on page 2.
    form->tabMain->SetTabVisible(1, false);
    Tab(form->txtFirst);
    EXPECT_EQ(form->ActiveControl(), form->txtThird);
    EXPECT_EQ(form->tabMain->Tab(), 2);

    // Shown again first, so that only the disabled tab can make txtSecond refuse the cursor.
    form->tabMain->SetTabVisible(1, true);
    form->tabMain->SetTabEnabled(1, false);
    EXPECT_FALSE(form->txtSecond->CanFocusNow());
    // A SetFocus that returns without throwing fails the test too.
    try {
        form->txtSecond->SetFocus();
        ADD_FAILURE() << "SetFocus into a disabled page";
    } catch (const ui::ControlError& e) {
        EXPECT_EQ(e.Number(), 5);
    }
}

} // namespace
