// The on-screen instructions: the switch and its tick box, closing by any way, Next Step, the
// tab switches of other screens, and the bold words of the step texts.
#include "HelpFixture.h"
#include "help/frmTutorial.h"
#include "platform/help/RichTextBox.h"

namespace {

// These cases drive the instructions form by two routes: directly from frmTutorialForm(), or
// through the program's own entry points, after which the form is looked up with ui::Forms::Find.
// Two pieces of state link the steps. The stored "Tutorials" switch sets the tick when the form
// opens and is written back from the box when it closes, and gTutorialClosed reads 0 while a newly
// opened form is up and -1 once it has closed. The tick has the opposite sense to the switch: "-1"
// means show and leaves the box clear, while "0" means off and ticks it.
class Tutorial : public HelpTest {};

TEST_F(Tutorial, TheSwitchDecidesTheTickAndItsLook)
{
    struct Case {
        std::optional<QString> stored;
        int tick;
    };
    // Only "-1" leaves the box clear. The "1" row shows that the form does not treat every nonzero
    // value as on, and an empty or Null switch counts as off.
    const Case cases[] = {{QStringLiteral("-1"), ui::vbUnchecked}, {QStringLiteral("0"), ui::vbChecked},
                          {QString(), ui::vbChecked},             {std::nullopt, ui::vbChecked},
                          {QStringLiteral("1"), ui::vbChecked}};
    for (const Case& c : cases) {
        // An empty string and a Null are separate rows: QString() still fills the optional and
        // traces as blank, while std::nullopt traces as "Null".
        SCOPED_TRACE(c.stored ? c.stored->toStdString() : std::string("Null"));
        SetSwitch(QStringLiteral("Tutorials"), c.stored);
        frmTutorial* t = frmTutorialForm();
        EXPECT_EQ(t->chkDoNotShow->Value(), c.tick);
        EXPECT_EQ(t->chkDoNotShow->Font().bold(), c.tick == ui::vbChecked);
        EXPECT_EQ(t->chkDoNotShow->ForeColor(), c.tick == ui::vbChecked ? QColor(255, 0, 0) : QColor(0, 0, 0));
        EXPECT_EQ(t->Caption(), QStringLiteral("Filarion - On-Screen Instructions"));
        EXPECT_EQ(gTutorialClosed, 0);
        EXPECT_EQ(t->tabTutorial->Tab(), 0);
        // Closing writes the switch from the box, so each row must store its own value before it
        // opens the form again.
        t->Unload();
        testing_support::Settle();
    }
}

TEST_F(Tutorial, CloseStoresTheBoxAndTickingAloneStoresNothing)
{
    ShowTutorialIfEnabled();
    frmTutorial* t = ui::Forms::Find<frmTutorial>();
    ASSERT_NE(t, nullptr) << "the switch starts on";
    testing_support::Click(t->chkDoNotShow);
    EXPECT_TRUE(t->chkDoNotShow->Font().bold());
    EXPECT_EQ(Switch(QStringLiteral("Tutorials")), QStringLiteral("-1")) << "ticking writes nothing";
    testing_support::Click(t->cmdClose);
    // The box was ticked by the click above, so closing turns "-1" into "0".
    EXPECT_EQ(Switch(QStringLiteral("Tutorials")), QStringLiteral("0"));
    EXPECT_EQ(gTutorialClosed, -1);
    EXPECT_FALSE(ui::Forms::IsLoaded<frmTutorial>());

    // Switched off, it no longer opens by itself; the Help menu's entry still opens it, ticked.
    ShowTutorialIfEnabled();
    EXPECT_FALSE(ui::Forms::IsLoaded<frmTutorial>());
    entryScreens().showTutorial();
    t = ui::Forms::Find<frmTutorial>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->chkDoNotShow->Value(), ui::vbChecked);
    // The box opened ticked because the switch is "0". This click clears it, so the unload below
    // has a changed value to store, "-1".
    testing_support::Click(t->chkDoNotShow);
    // Closed by its close box (or by any screen that unloads it): stored all the same.
    t->Unload();
    testing_support::Settle();
    EXPECT_EQ(Switch(QStringLiteral("Tutorials")), QStringLiteral("-1"));
    EXPECT_EQ(gTutorialClosed, -1);
}

// Esc closes the instructions as their Close button does, the switch stored from the box.
TEST_F(Tutorial, EscClosesLikeClose)
{
    entryScreens().showTutorial();
    frmTutorial* t = ui::Forms::Find<frmTutorial>();
    ASSERT_NE(t, nullptr);
    testing_support::Click(t->chkDoNotShow);
    // The key goes to the Next Step button, so closing by Esc does not depend on the Close button
    // receiving it.
    testing_support::PressKey(t->cmdNext, ui::vbKeyEscape);
    testing_support::Settle();
    EXPECT_FALSE(ui::Forms::IsLoaded<frmTutorial>());
    EXPECT_EQ(gTutorialClosed, -1);
}

TEST_F(Tutorial, NextStepWalksToStepFourWhereItHides)
{
    frmTutorial* t = frmTutorialForm();
    testing_support::ShowForm(t);
    // The form starts on tab 0, so the four clicks land on tabs 1 to 4. The button is checked
    // before each click and must therefore still show on tabs 0 to 3.
    for (int tab = 1; tab <= 4; ++tab) {
        ASSERT_TRUE(t->cmdNext->Visible());
        testing_support::Click(t->cmdNext);
        EXPECT_EQ(t->tabTutorial->Tab(), tab);
    }
    EXPECT_FALSE(t->cmdNext->Visible());
    t->tabTutorial->SetTab(2);
    EXPECT_TRUE(t->cmdNext->Visible()) << "an earlier tab brings it back";
    testing_support::SaveScreenshot(t, QStringLiteral("frmTutorial_step2"));
}

TEST_F(Tutorial, ScreensMoveItWhileOpenAndTheFormStepsAlways)
{
    struct Case {
        bool open;
        bool always;
        int tab;
        bool shownAfter;
        int tabAfter;
    };
    // A tabAfter of -1 is only a filler for rows where no form is expected; it is never compared.
    // SetTutorialTab leaves a closed form closed, while SetTutorialTabAlways opens it at the tab
    // asked for.
    const Case cases[] = {
        {true, false, 1, true, 1},  {true, false, 4, true, 4},   {false, false, 0, false, -1},
        {false, false, 4, false, -1}, {false, true, 3, true, 3}, {true, true, 3, true, 3},
    };
    // With the switch off, a form that appears in the closed rows can't be owed to the switch.
    // Each unload stores "0" again from the ticked box, so this holds for every row.
    SetSwitch(QStringLiteral("Tutorials"), QStringLiteral("0"));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "open " << c.open << " always " << c.always << " tab " << c.tab);
        if (c.open)
            entryScreens().showTutorial();
        if (c.always)
            SetTutorialTabAlways(c.tab);
        else
            SetTutorialTab(c.tab);
        frmTutorial* t = ui::Forms::Find<frmTutorial>();
        ASSERT_EQ(t != nullptr, c.shownAfter);
        if (t) {
            EXPECT_EQ(t->tabTutorial->Tab(), c.tabAfter);
            t->Unload();
            testing_support::Settle();
        }
    }
}

TEST_F(Tutorial, TheBoldRunsSitAtTheWordsOfEachStep)
{
    // Runs are compared exactly and in order, so the trailing space in "Company " counts. The
    // empty list for msgPrint_6 demands a text without bold words.
    const std::vector<std::pair<const char*, QStringList>> expected{
        {"msg1_1", {"Companies & Employees", "Manage Companies & Employees"}},
        {"msg1_2", {"Add New Company"}},
        {"msg1_3", {"Save", "Save & Add Another"}},
        {"msg1_4", {"Company "}},
        {"msg2_1", {"Add Employees Manually"}},
        {"msg2_2", {"Save", "Save & Add Another"}},
        {"msg2_3", {"Start Filing"}},
        {"msg3_1", {"Forms"}},
        {"msg3_2", {"Company"}},
        {"msg3_3", {"Employees available to file"}},
        {"msg3_4", {"Save"}},
        {"msg3_5", {"New", "X"}},
        {"msgPrint_1", {"Print Forms"}},
        {"msgPrint_2", {"Company"}},
        {"msgPrint_3", {"Forms"}},
        {"msgPrint_6", {}},
        {"msgPrint_7", {"Save"}},
        {"msgPrint_8", {"Employees available to print"}},
        {"msgPrint_9", {"View", "Print"}},
    };
    frmTutorial* t = frmTutorialForm();
    // The loop looks up only the names in the table; equal sizes make a step text added to the
    // form without a row here fail too.
    ASSERT_EQ(t->StepTexts().size(), expected.size());
    for (const auto& [name, runs] : expected) {
        SCOPED_TRACE(name);
        ui::RichTextBox* box = t->StepText(QString::fromLatin1(name));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->BoldRuns(), runs);
        // The selection must be left empty at the start of the text, whatever runs were made bold.
        EXPECT_EQ(box->SelStart(), 0);
        EXPECT_EQ(box->SelLength(), 0);
    }
    // The first occurrence, not an earlier one in another letter case.
    ui::RichTextBox* print9 = t->StepText(QStringLiteral("msgPrint_9"));
    EXPECT_FALSE(print9->IsBoldAt(int(print9->Text().lastIndexOf(QStringLiteral("print")))));
    ui::RichTextBox* company = t->StepText(QStringLiteral("msgPrint_2"));
    // indexOf minds letter case, so Find must pass over a lower-case "company" standing earlier in
    // the text.
    EXPECT_EQ(company->Find(QStringLiteral("Company")), int(company->Text().indexOf(QStringLiteral("Company drop-down"))));

    // A click into a text puts the caret back at its start.
    testing_support::ShowForm(t);
    t->tabTutorial->SetTab(3);
    ui::RichTextBox* msg = t->StepText(QStringLiteral("msg3_3"));
    // The caret already stood at 0, so it is moved away first; otherwise the check after the click
    // would prove nothing.
    msg->SetSelStart(10);
    testing_support::Click(msg);
    EXPECT_EQ(msg->SelStart(), 0);
    testing_support::SaveScreenshot(t, QStringLiteral("frmTutorial_step3"));
}

TEST_F(Tutorial, ItsLinksOpenTheSupportPages)
{
    frmTutorial* t = frmTutorialForm();
    testing_support::ShowForm(t);
    testing_support::Click(t->lblSupportLink);
    testing_support::Click(t->lblVideo);
    t->tabTutorial->SetTab(2);
    testing_support::Click(t->lblEmployee);
    testing_support::Click(t->lblSupportStep2);
    // The pages are listed in click order: support link, video, employee, support link of step 2.
    // The size is asserted first because the lines below index up to 3.
    ASSERT_EQ(shell.Opened().size(), 4);
    // Both support labels lead to the same page, while the video and employee labels lead to
    // different ones.
    EXPECT_EQ(shell.Opened().at(0), shell.Opened().at(3));
    EXPECT_TRUE(shell.Opened().at(0).startsWith(QStringLiteral("https://")));
    EXPECT_NE(shell.Opened().at(1), shell.Opened().at(2));
    EXPECT_EQ(t->lblVideo->MousePointer(), ui::vbHandPointer);
}

} // namespace
