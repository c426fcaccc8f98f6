// Lists, combos, check and option buttons, buttons, grids, tabs, timers and the rest.
#include "platform/ui/AppFont.h"
#include "platform/ui/Ui.h"
#include "support/Drivers.h"
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QThread>
#include <QTableView>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Builds one form carrying lists, combos, buttons, a grid, tabs and a timer, and checks that the
// ui controls keep to their rules on events, indexes, errors, geometry and drawing. The fixture
// shows the form and empties its log, then each test acts on it through setters, as a program
// does, or through driver helpers such as Click, Pick and Type, as a user does. Handlers set in
// the constructor write Click and Change into the shared log, so a test can prove that an event
// came, came once or did not come. Tests that need something else replace a handler or add further
// controls to the shown form. Where the ui class cannot tell enough, the Qt widget beneath is read
// directly.
class frmControls : public ui::Form {
public:
    frmControls() : ui::Form("frmControls")
    {
        // Sizes are in twips, 15 to a pixel, so the client area is 600 pixels wide.
        SetClientSize(9000, 7000);
        cboState = new ui::ComboBox(this, "cboState", ui::vbComboDropdownList);
        cboState->Move(120, 120, 2000, 315);
        cboCompany = new ui::ComboBox(this, "cboCompany");
        cboCompany->Move(120, 600, 2000, 315);
        lstPeople = new ui::ListBox(this, "lstPeople");
        lstPeople->Move(2400, 120, 2000, 1500);
        lstMulti = new ui::ListBox(this, "lstMulti", ui::vbMultiSelectExtended);
        lstMulti->Move(4600, 120, 2000, 1500);
        chkAppend = new ui::CheckBox(this, "chkAppend", "&Append");
        chkAppend->Move(120, 1100, 2000, 255);
        fraKind = new ui::Frame(this, "fraKind", "Kind");
        fraKind->Move(120, 1800, 2500, 1200);
        // The frame is the parent, which makes the position relative to it and puts A and B into
        // one option group, apart from optOther, which sits on the form itself.
        optA = new ui::OptionButton(fraKind, "optA", "A");
        optA->Move(120, 300, 1000, 255);
        optB = new ui::OptionButton(fraKind, "optB", "B");
        optB->Move(120, 700, 1000, 255);
        optOther = new ui::OptionButton(this, "optOther", "Other");
        optOther->Move(3000, 1800, 1000, 255);
        cmdGo = new ui::CommandButton(this, "cmdGo", "&Go");
        cmdGo->Move(120, 6000, 1200, 375);
        grdList = new ui::Grid(this, "grdList");
        grdList->Move(4600, 2000, 4000, 2000);
        tabMain = new ui::TabStrip(this, "tabMain");
        tabMain->Move(120, 3200, 4000, 2500);
        // AddTab returns the page, and a control built with that page as its parent is shown and
        // hidden with it.
        auto* first = tabMain->AddTab("First");
        auto* second = tabMain->AddTab("Second");
        txtOnFirst = new ui::TextBox(first, "txtOnFirst");
        txtOnFirst->Move(120, 120, 1500, 315);
        txtOnSecond = new ui::TextBox(second, "txtOnSecond");
        txtOnSecond->Move(120, 120, 1500, 315);
        tmrPoll = new ui::Timer(this, "tmrPoll");
        // The text boxes, the frame and the timer are not in this list, so what happens to them
        // leaves no entry in the log by itself.
        for (ui::Control* c : std::initializer_list<ui::Control*>{cboState, cboCompany, lstPeople, lstMulti, chkAppend, optA, optB, optOther, cmdGo, grdList, tabMain}) {
            // The pointer is captured by value: the handler runs long after the loop, when its
            // variable is gone.
            c->OnClick = [this, c] { log << "click " + c->Name(); };
            c->OnChange = [this, c] { log << "change " + c->Name(); };
        }
    }
    ui::ComboBox* cboState;
    ui::ComboBox* cboCompany;
    ui::ListBox* lstPeople;
    ui::ListBox* lstMulti;
    ui::CheckBox* chkAppend;
    ui::Frame* fraKind;
    ui::OptionButton* optA;
    ui::OptionButton* optB;
    ui::OptionButton* optOther;
    ui::CommandButton* cmdGo;
    ui::Grid* grdList;
    ui::TabStrip* tabMain;
    ui::TextBox* txtOnFirst;
    ui::TextBox* txtOnSecond;
    ui::Timer* tmrPoll;
    // Entries read "click cboState" or "change cboState", in the order the events were raised.
    QStringList log;
};

// Gives each test the form already shown, with a log that holds only the test's own events.
class ControlsTest : public ScreenTest {
protected:
    void SetUp() override
    {
        form = ui::Forms::Get<frmControls>();
        ShowForm(form);
        // Must come after ShowForm, so that anything raised while the form was built and shown
        // does not upset tests that compare the whole log.
        form->log.clear();
    }
    frmControls* form = nullptr;
};

TEST_F(ControlsTest, AddingEntriesSelectsNothingAndRaisesNothing)
{
    for (ui::ComboBox* c : {form->cboState, form->cboCompany}) {
        c->AddItem("TX");
        c->AddItem("AL");
        // Inserted at 1, it pushes AL down: the list reads TX, CA, AL, and NewIndex is 1, where
        // the entry went, not 2, the end of the list.
        c->AddItem("CA", 1);
        EXPECT_EQ(c->ListCount(), 3);
        EXPECT_EQ(c->ListIndex(), -1);
        EXPECT_EQ(c->Text(), "");
        EXPECT_EQ(c->List(1), "CA");
        EXPECT_EQ(c->NewIndex(), 1);
    }
    form->lstPeople->AddItem("Ann");
    EXPECT_EQ(form->lstPeople->ListIndex(), -1);
    EXPECT_TRUE(form->log.isEmpty());
}

TEST_F(ControlsTest, ChoosingAComboEntryRaisesClickNotChange)
{
    auto* c = form->cboCompany;
    c->AddItem("Acme");
    // NewIndex points at the entry added last, so its data has to be set before the next AddItem
    // moves it on.
    c->SetItemData(c->NewIndex(), 17);
    c->AddItem("Bolt");
    c->SetItemData(c->NewIndex(), 23);
    // Comparing the whole log shows both halves of the rule: one Click was raised and no Change
    // beside it.
    Pick(c, "Bolt");
    EXPECT_EQ(form->log, QStringList{"click cboCompany"});
    EXPECT_EQ(c->ListIndex(), 1);
    EXPECT_EQ(c->Text(), "Bolt");
    EXPECT_EQ(c->ItemData(c->ListIndex()), 23);
    form->log.clear();
    c->SetListIndex(0); // from code: Click too
    EXPECT_EQ(form->log, QStringList{"click cboCompany"});
    form->log.clear();
    c->SetListIndex(0); // unchanged: nothing
    EXPECT_TRUE(form->log.isEmpty());
}

TEST_F(ControlsTest, EditableComboTextFromCodeOnlyShowsIt)
{
    // The text here need not be an entry: text without a match is shown with ListIndex at -1 and
    // raises Change, where choosing an entry raises Click.
    auto* c = form->cboCompany;
    c->AddItem("Acme");
    c->SetText("Select Company");
    EXPECT_EQ(c->Text(), "Select Company");
    EXPECT_EQ(c->ListIndex(), -1);
    EXPECT_EQ(form->log, QStringList{"change cboCompany"});
    form->log.clear();
    // The match ignores case, so "acme" finds "Acme" at index 0. The check is only that no Click
    // came; whether Change came is left open.
    c->SetText("acme"); // the entry of equal text becomes current, without Click
    EXPECT_EQ(c->ListIndex(), 0);
    EXPECT_FALSE(form->log.contains("click cboCompany"));
    form->log.clear();
    // One key typed by the user gives exactly one Change.
    Type(c, "!");
    EXPECT_EQ(form->log, QStringList{"change cboCompany"});
}

// An entry longer than its box shows from its start, whether chosen from the list, by code or put
// into the box as text: the company's name, not the id at the far end of the entry.
TEST_F(ControlsTest, ALongComboEntryShowsFromItsStart)
{
    auto* c = form->cboCompany;
    // The padding puts the id some 90 characters in, far beyond what a box of 2000 twips (133
    // pixels) can show, so a box scrolled to its end would show the id and not the name.
    const QString first = "ACME MANUFACTURING COMPANY OF THE MIDWEST" + QString(40, QLatin1Char(' ')) + "        1";
    const QString second = "BOLT AND NUT WHOLESALE INCORPORATED" + QString(40, QLatin1Char(' ')) + "        2";
    c->AddItem(first);
    c->AddItem(second);
    Pick(c, second); // the user's choice: selected whole, so that typing replaces it
    EXPECT_EQ(c->SelStart(), 0);
    EXPECT_EQ(c->SelLength(), second.size());
    // The caret position stands for the scroll position here: a caret at 0 keeps the start of the
    // text in view.
    c->SetListIndex(0);
    EXPECT_EQ(c->SelStart(), 0);
    c->SetText(second);
    EXPECT_EQ(c->SelStart(), 0);
    c->SetText("Select Company");
    EXPECT_EQ(c->SelStart(), 0);
}

TEST_F(ControlsTest, DropDownListTextChoosesAnEntryOrFails)
{
    auto* c = form->cboState;
    c->AddItem("AL");
    c->AddItem("TX");
    c->SetText("TX");
    EXPECT_EQ(c->ListIndex(), 1);
    // This style of combo takes only the text of an entry, so text that matches none raises error
    // 383. FAIL() is reached only if nothing was thrown.
    try {
        c->SetText("ZZ");
        FAIL();
    } catch (const ui::ControlError& e) {
        EXPECT_EQ(e.Number(), 383);
    }
    c->SetText("");
    EXPECT_EQ(c->ListIndex(), -1);
}

TEST_F(ControlsTest, SortedListsPutEntriesInPlaceIgnoringCase)
{
    form->lstPeople->SetSorted(true);
    for (const char* n : {"delta", "Alpha", "charlie", "Bravo"})
        form->lstPeople->AddItem(n);
    EXPECT_EQ(form->lstPeople->List(0), "Alpha");
    EXPECT_EQ(form->lstPeople->List(1), "Bravo");
    EXPECT_EQ(form->lstPeople->List(3), "delta");
    // Bravo came last and went between Alpha and charlie, so NewIndex is 1 although the list has
    // four entries.
    EXPECT_EQ(form->lstPeople->NewIndex(), 1);
}

TEST_F(ControlsTest, WrongIndexesRaiseTheOriginalErrors)
{
    // The number is the one the ControlError must carry.
    struct Case { std::function<void()> act; int number; };
    auto* c = form->cboState;
    auto* l = form->lstPeople;
    // One entry in each list makes 0 the only valid index, so ItemData(1) is already past the end.
    c->AddItem("x");
    l->AddItem("y");
    // Reading or removing an entry or cell that is not there gives 381; setting a current index
    // out of range gives 380. For ListIndex -1 is allowed and means no entry, so the first bad
    // value below the range is -2.
    const std::vector<Case> cases = {
        {[&] { c->ItemData(1); }, 381},
        {[&] { c->SetListIndex(5); }, 380},
        {[&] { c->RemoveItem(3); }, 381},
        {[&] { l->Selected(2); }, 381},
        {[&] { l->SetListIndex(-2); }, 380},
        {[&] { form->grdList->TextMatrix(9, 0); }, 381},
        {[&] { form->tabMain->SetTab(4); }, 380},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        try {
            cases[i].act();
            // ADD_FAILURE, unlike FAIL, lets the loop go on, so one run reports every case that is
            // wrong.
            ADD_FAILURE() << "case " << i << " raised nothing";
        } catch (const ui::ControlError& e) {
            EXPECT_EQ(e.Number(), cases[i].number) << "case " << i;
        }
    }
    EXPECT_EQ(c->List(7), ""); // reading past the end gives the empty text
}

TEST_F(ControlsTest, ListBoxSelection)
{
    auto* l = form->lstPeople;
    l->AddItem("Ann");
    l->AddItem("Bob");
    Pick(l, 1);
    EXPECT_EQ(l->ListIndex(), 1);
    EXPECT_EQ(l->Text(), "Bob");
    EXPECT_EQ(form->log, QStringList{"click lstPeople"});
    // Setting -1 takes the choice away, and the text goes with it.
    l->SetListIndex(-1);
    EXPECT_EQ(l->ListIndex(), -1);
    EXPECT_EQ(l->Text(), "");

    auto* m = form->lstMulti;
    for (const char* n : {"a", "b", "c", "d"})
        m->AddItem(n);
    form->log.clear();
    // In a multiple-selection list each entry selected from code raises its own Click, hence the
    // count of two below.
    m->SetSelected(0, true);
    m->SetSelected(2, true);
    EXPECT_EQ(m->SelCount(), 2);
    EXPECT_TRUE(m->Selected(2));
    EXPECT_FALSE(m->Selected(1));
    EXPECT_EQ(form->log.count("click lstMulti"), 2);
    // Removing "a" takes one of the two selected entries away. "c" moves from index 2 to 1 and
    // stays selected: the selection belongs to the entry, not to its position.
    m->RemoveItem(0);
    EXPECT_EQ(m->SelCount(), 1);
    EXPECT_TRUE(m->Selected(1));
    m->Clear();
    EXPECT_EQ(m->ListCount(), 0);
    // An empty list has no top entry, so the answer is -1 and not 0.
    EXPECT_EQ(m->TopIndex(), -1);
}

// Entries added in one step land as AddItem one by one would place them: after the ones there,
// in their order (or each in its order in a sorted list), nothing chosen, no Click.
TEST_F(ControlsTest, ListBoxAddsManyEntriesAsOneByOne)
{
    auto* l = form->lstMulti;
    l->AddItem("Zed");
    // Selected beforehand to show that adding entries leaves an existing selection alone; the log
    // is cleared next because this raises Click.
    l->SetSelected(0, true);
    form->log.clear();
    l->AddItems({"Bob", "Ann", "Cy"});
    EXPECT_EQ(l->ListCount(), 4);
    EXPECT_EQ(l->List(1), "Bob");
    EXPECT_EQ(l->List(3), "Cy");
    EXPECT_EQ(l->NewIndex(), 3);
    EXPECT_EQ(l->SelCount(), 1);
    EXPECT_TRUE(l->Selected(0));
    // An empty batch changes nothing, and NewIndex still names the last entry really added.
    l->AddItems({});
    EXPECT_EQ(l->ListCount(), 4);
    EXPECT_EQ(l->NewIndex(), 3);

    auto* s = form->lstPeople;
    s->SetSorted(true);
    s->AddItem("bob");
    // Placed one at a time: Dan gives bob, Dan; ann gives ann, bob, Dan; Cy gives ann, bob, Cy,
    // Dan. Order by character code would have put the capitals Cy and Dan first.
    s->AddItems({"Dan", "ann", "Cy"});
    EXPECT_EQ(s->List(0), "ann");
    EXPECT_EQ(s->List(1), "bob");
    EXPECT_EQ(s->List(3), "Dan");
    EXPECT_EQ(s->NewIndex(), 2);   // where the last one, "Cy", went
    EXPECT_EQ(s->ListIndex(), -1);
    EXPECT_TRUE(form->log.isEmpty());
}

TEST_F(ControlsTest, CheckAndOptionValuesRaiseClickOnChange)
{
    form->chkAppend->SetValue(ui::vbChecked);
    EXPECT_EQ(form->chkAppend->Value(), 1);
    // The user's click turns the box from checked to unchecked. With the value set from code
    // before it, that makes two Clicks.
    Click(form->chkAppend);
    EXPECT_EQ(form->chkAppend->Value(), 0);
    EXPECT_EQ(form->log.count("click chkAppend"), 2);

    Click(form->optA);
    // Choosing B from code raises Click for B and clears A without a Click for A, which is why the
    // count for optA stays at 1 below.
    form->optB->SetValue(true);
    EXPECT_FALSE(form->optA->Value()); // one group per container
    Click(form->optOther);
    EXPECT_TRUE(form->optB->Value());  // another container, another group
    EXPECT_TRUE(form->optOther->Value());
    // An option can be cleared from code, leaving its group with none chosen, and that raises no
    // Click.
    form->optB->SetValue(false);
    EXPECT_FALSE(form->optB->Value());
    EXPECT_EQ(form->log.count("click optA"), 1);
    EXPECT_EQ(form->log.count("click optB"), 1);
}

TEST_F(ControlsTest, ButtonPressedFromCodeRunsClickBeforeTheNextStatement)
{
    QStringList order;
    form->cmdGo->OnClick = [&] { order << "click"; };
    // Setting the value to true is a press. The handler has finished when SetValue returns, so
    // "click" stands before "next"; a press put off to the event loop would reverse them.
    form->cmdGo->SetValue(true);
    order << "next";
    EXPECT_EQ(order, (QStringList{"click", "next"}));
    // Hidden buttons can be pressed from code too.
    form->cmdGo->SetVisible(false);
    form->cmdGo->SetValue(true);
    EXPECT_EQ(order.count("click"), 2);
}

TEST_F(ControlsTest, EnterPressesTheDefaultButtonAndEscapeTheCancelButton)
{
    auto* cmdCancel = new ui::CommandButton(form, "cmdCancel", "Cancel");
    QStringList order;
    form->cmdGo->OnClick = [&] { order << "go"; };
    cmdCancel->OnClick = [&] { order << "cancel"; };
    // Counts the Enters that get as far as the box, to tell a key the box received from one a
    // default button took.
    int enterSeen = 0;
    form->txtOnFirst->OnKeyPress = [&](int& k) {
        if (k == 13)
            ++enterSeen;
    };
    PressKey(form->txtOnFirst, ui::vbKeyReturn);
    EXPECT_EQ(enterSeen, 1); // without a default button the box sees Enter
    // From here on Enter goes to cmdGo and Escape to cmdCancel while the cursor is in the box, so
    // enterSeen stays at 1 and the box keeps the cursor.
    form->cmdGo->SetDefault(true);
    cmdCancel->SetCancel(true);
    PressKey(form->txtOnFirst, ui::vbKeyReturn);
    PressKey(form->txtOnFirst, ui::vbKeyEscape);
    EXPECT_EQ(order, (QStringList{"go", "cancel"}));
    EXPECT_EQ(enterSeen, 1);
    EXPECT_EQ(form->ActiveControl(), form->txtOnFirst);
}

TEST_F(ControlsTest, KeyDownSeesKeyCodesAndShiftAndCanSwallowTheKey)
{
    std::vector<std::pair<int, int>> seen;
    form->txtOnFirst->OnKeyDown = [&](int& code, int shift) {
        seen.emplace_back(code, shift);
        // The code is passed by reference, and setting it to 0 stops the key from having its
        // effect.
        if (code == ui::vbKeyDelete)
            code = 0;
    };
    form->txtOnFirst->SetText("abc");
    PressKey(form->txtOnFirst, ui::vbKeyF1);
    PressKey(form->txtOnFirst, ui::vbKeyA, ui::vbShiftMask);
    PressKey(form->txtOnFirst, ui::vbKeyDelete);
    // Each entry is the key code and the shift state: F1 is 112, A with Shift is 65 and 1, Delete
    // is 46. Had Delete gone through, it would have removed the "a" after the caret and left
    // "Abc".
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{112, 0}, {65, 1}, {46, 0}}));
    EXPECT_EQ(form->txtOnFirst->Text(), "Aabc"); // Delete swallowed; the caret was at the start
}

TEST_F(ControlsTest, FormKeyPreviewSeesKeysFirst)
{
    QStringList order;
    form->SetKeyPreview(true);
    form->OnKeyPress = [&](int& k) {
        order << "form";
        if (k == 'x')
            k = 0;
    };
    form->txtOnFirst->OnKeyPress = [&](int&) { order << "box"; };
    // The "a" passes the form and then the box. The "x" is set to 0 by the form, so the box
    // neither hears of it nor shows it, which leaves three entries in the order.
    Type(form->txtOnFirst, "ax");
    EXPECT_EQ(order, (QStringList{"form", "box", "form"}));
    EXPECT_EQ(form->txtOnFirst->Text(), "a");
}

TEST_F(ControlsTest, GridCellsAndCurrentCell)
{
    auto* g = form->grdList;
    g->SetCols(3);
    g->SetRows(4);
    EXPECT_EQ(g->FixedRows(), 1);
    g->SetTextMatrix(0, 1, "Name");
    g->SetTextMatrix(2, 2, "x");
    EXPECT_EQ(g->TextMatrix(0, 1), "Name");
    EXPECT_EQ(g->TextMatrix(1, 1), "");
    // Row and Col choose the current cell, the one that Text and CellBackColor work on.
    g->SetRow(2);
    g->SetCol(2);
    EXPECT_EQ(g->Text(), "x");
    g->SetCellBackColor(QColor(Qt::red));
    EXPECT_EQ(g->CellBackColor(), QColor(Qt::red));
    g->SetColWidth(1, 1500);
    EXPECT_EQ(g->ColWidth(1), 1500);
    // Tabs part the text into columns, and the row goes to the end: four rows make the new one row
    // 4, with "c" in column 2.
    g->AddItem("a\tb\tc");
    EXPECT_EQ(g->Rows(), 5);
    EXPECT_EQ(g->TextMatrix(4, 2), "c");
    g->RemoveItem(4);
    // Leaves the fixed heading row and row 1. The last row that is not fixed cannot be removed, so
    // RemoveItem raises 30015.
    g->SetRows(2);
    try {
        g->RemoveItem(1);
        FAIL();
    } catch (const ui::ControlError& e) {
        EXPECT_EQ(e.Number(), 30015);
    }
    // Clear empties the fixed heading row too, not just the rows below it.
    g->Clear();
    EXPECT_EQ(g->TextMatrix(0, 1), "");
}

// RowSel and ColSel widen the selection from the current cell; a click, or Row or Col set from
// code, selects one cell again.
TEST_F(ControlsTest, GridSelectsARangeFromTheCurrentCell)
{
    auto* g = form->grdList;
    g->SetCols(4);
    g->SetRows(6);
    auto* view = static_cast<QTableView*>(g->Widget());
    // Reads the selection from the Qt view, so that what the user sees highlighted is tested and
    // not just the numbers the grid reports. Sorting gives a fixed order to compare, which works
    // as text because all indexes have one digit.
    auto selected = [&] {
        QStringList cells;
        for (const QModelIndex& i : view->selectionModel()->selectedIndexes())
            cells << QString("%1,%2").arg(i.row()).arg(i.column());
        cells.sort();
        return cells.join(' ');
    };
    ClickCell(g, 2, 1);
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(g->Col(), 1);
    EXPECT_EQ(g->RowSel(), 2);
    EXPECT_EQ(selected(), "2,1");
    // Setting Row first drops the range to the single cell 1,1, which then anchors the selection:
    // RowSel 5 stretches it over rows 1 to 5 of column 1.
    g->SetRow(1);
    g->SetRowSel(5);
    EXPECT_EQ(selected(), "1,1 2,1 3,1 4,1 5,1");
    g->SetColSel(2);
    EXPECT_EQ(selected(), "1,1 1,2 2,1 2,2 3,1 3,2 4,1 4,2 5,1 5,2");
    // With six rows the last index is 5, so 6 is the first one refused.
    EXPECT_THROW(g->SetRowSel(6), ui::ControlError);
    // Moving the current column ends the range: RowSel falls back to the current row, 1, and
    // ColSel follows to 3.
    g->SetCol(3);
    EXPECT_EQ(g->RowSel(), 1);
    EXPECT_EQ(g->ColSel(), 3);
    EXPECT_EQ(selected(), "1,3");
    // Widens the selection again, so that the click that follows has a range to undo.
    g->SetRowSel(3);
    ClickCell(g, 4, 2);
    EXPECT_EQ(selected(), "4,2");
    EXPECT_EQ(g->RowSel(), 4);
}

TEST_F(ControlsTest, TabStripPagesHideTheirControlsAndTabMovesAcrossPages)
{
    EXPECT_EQ(form->tabMain->Tab(), 0);
    EXPECT_TRUE(form->txtOnFirst->TrySetFocus());
    EXPECT_FALSE(form->txtOnSecond->Widget()->isVisible());
    // The cursor going to a control on a page not shown brings that page forward.
    EXPECT_TRUE(form->txtOnSecond->TrySetFocus());
    EXPECT_EQ(form->tabMain->Tab(), 1);
    EXPECT_EQ(form->tabMain->PreviousTab(), 0);
    EXPECT_TRUE(form->log.contains("click tabMain"));
    form->tabMain->SetTab(0);
    // Turning the page back hides the box even though the cursor had been put in it.
    EXPECT_FALSE(form->txtOnSecond->Widget()->isVisible());
    EXPECT_EQ(form->tabMain->TabCaption(1), "Second");
}

TEST_F(ControlsTest, TimerFiresOnTheUiThreadWhileEnabled)
{
    int ticks = 0;
    // Compared with the thread of each tick: OnTimer handlers touch controls, and Qt widgets may
    // be used only on the UI thread.
    const auto uiThread = QThread::currentThread();
    bool otherThread = false;
    form->tmrPoll->OnTimer = [&] {
        ++ticks;
        otherThread = otherThread || QThread::currentThread() != uiThread;
    };
    form->tmrPoll->SetInterval(5);
    ui::SetPauseScale(1);
    ui::Pause(60);
    // Twelve ticks of 5 ms would fit into the 60 ms, but just one is asked for, so a slow machine
    // does not fail the test. It also shows that Pause lets timers run while it waits.
    EXPECT_GT(ticks, 0);
    EXPECT_FALSE(otherThread);
    form->tmrPoll->SetEnabled(false);
    const int stopped = ticks;
    ui::Pause(30);
    EXPECT_EQ(ticks, stopped);
}

TEST_F(ControlsTest, GeometryIsInTwipsRelativeToTheContainer)
{
    EXPECT_EQ(form->optA->Left(), 120);
    EXPECT_EQ(form->optA->Top(), 300);
    // At 15 twips to a pixel, 120 and 300 become 8 and 20, the width of 1000 rounds from 66.7 up
    // to 67, and 255 becomes 17.
    EXPECT_EQ(form->optA->Widget()->geometry(), QRect(8, 20, 67, 17));
    EXPECT_EQ(form->ScaleWidth(), 9000);
    EXPECT_EQ(form->ScaleHeight(), 7000);
    form->optA->Move(150, 150, 1500, 300);
    EXPECT_EQ(form->optA->Widget()->geometry(), QRect(10, 10, 100, 20));
    EXPECT_EQ(form->optA->Width(), 1500);

    // A window resized while shown measures that size once hidden again.
    const int grown = form->Height() + 1500;
    form->SetHeight(grown);
    form->SetWidth(6000);
    form->Hide();
    EXPECT_EQ(form->Height(), grown);
    EXPECT_EQ(form->Width(), 6000);
}

TEST_F(ControlsTest, LabelCaptionsHideAccessKeyAmpersands)
{
    // A doubled ampersand is drawn as one and a single one marks the access key and is not drawn,
    // while Caption gives back the text as it was set.
    auto* lbl = new ui::Label(form, "lblName", "Companies && &Employees");
    EXPECT_EQ(lbl->Caption(), "Companies && &Employees");
    EXPECT_EQ(static_cast<QLabel*>(lbl->Widget())->text(), "Companies & Employees");
    lbl->SetWordWrap(true);
    lbl->SetAutoSize(true);
    // With WordWrap and AutoSize both on, the width of 900 is kept and the height grows from 200
    // to hold the lines.
    lbl->Move(0, 0, 900, 200);
    lbl->SetCaption("a caption long enough to need several lines in a narrow label");
    EXPECT_EQ(lbl->Width(), 900);
    EXPECT_GT(lbl->Height(), 400);
    EXPECT_FALSE(lbl->TrySetFocus());
}

TEST_F(ControlsTest, ALabelWrapsItsCaptionWhenItsHeightHoldsMoreThanOneLine)
{
    // The application font (8.25 point) gives lines of 12 pixels (180 twips).
    struct Case {
        const char* what;
        int height;
        double points;     // 0: the application font
        bool autoSize;
        bool wraps;
    };
    // The label wraps as soon as two full lines fit: 315 twips hold 1.75 lines of 180 and stay on
    // one, 360 hold exactly two and wrap. At 14 points a line is taller, so 390 no longer holds
    // two.
    const std::vector<Case> cases = {
        {"one line", 255, 0, false, false},
        {"a line with room around it", 315, 0, false, false},
        {"two lines", 390, 0, false, true},
        {"just two lines", 360, 0, false, true},
        {"several lines", 1020, 0, false, true},
        {"two lines of a small font, one of a large", 390, 14, false, false},
        {"AutoSize without WordWrap keeps one line", 1020, 0, true, false},
    };
    const QString caption = QStringLiteral("This layout was created to ease the process of mailing employee copies");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* lbl = new ui::Label(form, QStringLiteral("lblNote%1").arg(c.height));
        if (c.points > 0)
            lbl->SetFontSize(c.points);
        lbl->Move(120, 120, 2400, c.height);
        lbl->SetCaption(caption);
        lbl->SetAutoSize(c.autoSize);
        auto* q = static_cast<QLabel*>(lbl->Widget());
        EXPECT_EQ(q->wordWrap(), c.wraps);
        if (c.wraps) { // the caption is laid out on several lines within the label's width
            // The wrap flag alone does not prove that the text breaks; needing more height than
            // one line at this width does.
            EXPECT_GT(q->heightForWidth(q->width()), q->fontMetrics().height());
        }
    }
    // A label that shrinks to one line stops wrapping, and wraps again when it grows.
    auto* lbl = new ui::Label(form, QStringLiteral("lblGrows"), caption);
    lbl->Move(120, 120, 2400, 390);
    auto* q = static_cast<QLabel*>(lbl->Widget());
    ASSERT_TRUE(q->wordWrap());
    // The choice is made anew at each change of height or font: 255 holds one line, 600 holds
    // three of the application font, but not two once the font is 24 points.
    lbl->SetHeight(255);
    EXPECT_FALSE(q->wordWrap());
    lbl->SetHeight(600);
    EXPECT_TRUE(q->wordWrap());
    lbl->SetFontSize(24);
    EXPECT_FALSE(q->wordWrap());
}

TEST_F(ControlsTest, TheOriginalsFaceNamesResolveToTheInstalledMetricCompatibleFace)
{
    EXPECT_EQ(QApplication::font().family(), "MS Sans Serif");
    EXPECT_DOUBLE_EQ(QApplication::font().pointSizeF(), 8.25);
    auto* lbl = new ui::Label(form, "lblDefault", "Company:");
    auto* txt = new ui::TextBox(form, "txtArial");
    txt->SetFontName("Arial");
    txt->SetFontSize(9);
    for (ui::Control* c : std::vector<ui::Control*>{lbl, txt}) {
        SCOPED_TRACE(c->Name().toStdString());
        // The widget's font keeps the name that was asked for; QFontInfo tells which face is
        // really used to draw it.
        EXPECT_EQ(QFontInfo(c->Widget()->font()).family(), ui::kMetricFace);
    }
}

TEST_F(ControlsTest, StatusBarPanelsAreNumberedFromOne)
{
    auto* sb = new ui::StatusBar(form, "StatusBar1");
    sb->AddPanel("1095C", 1500);
    sb->AddPanel();
    sb->SetPanelText(2, "ready");
    EXPECT_EQ(sb->PanelText(1), "1095C");
    EXPECT_EQ(sb->PanelText(2), "ready");
    // Panels count from 1, so 0 is an error and not the first panel.
    EXPECT_THROW(sb->PanelText(0), ui::ControlError);
    // Docked to the bottom edge across the whole width.
    EXPECT_EQ(sb->Widget()->geometry().bottom(), testing_support::KitAccess::ClientWidget(*form)->height() - 1);
    EXPECT_EQ(sb->Widget()->width(), testing_support::KitAccess::ClientWidget(*form)->width());

    auto* bar = new ui::ProgressBar(form, "prgImport");
    // The maximum comes first because a value above it is refused, as the 11 below shows.
    bar->SetMax(10);
    bar->SetValue(4);
    EXPECT_EQ(bar->Value(), 4);
    EXPECT_THROW(bar->SetValue(11), ui::ControlError);
}

} // namespace

namespace {

TEST_F(ControlsTest, ClickOnALabelIsTheLabelsNotTheForms)
{
    auto* lbl = new ui::Label(form, "lblHint", "Hint");
    // This corner of the form is free of other controls, so the click can reach only the label or
    // the form behind it.
    lbl->Move(6000, 6000, 1200, 255);
    int labelClicks = 0, formClicks = 0;
    lbl->OnClick = [&] { ++labelClicks; };
    form->OnClick = [&] { ++formClicks; };
    Click(lbl);
    EXPECT_EQ(labelClicks, 1);
    EXPECT_EQ(formClicks, 0);
}

} // namespace

namespace {

// Whether the control, as drawn, shows ink of about the colour.
bool DrawsColour(ui::Control* c, const QColor& colour)
{
    // Renders the widget into an image, so the check sees the pixels drawn and not the colours
    // that were set.
    const QImage image = c->Widget()->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            // The differences of the three channels are added up, which lets slightly blended
            // edges of letters count: (10, 10, 150) is 31 away from (0, 0, 139) and matches.
            if (std::abs(p.red() - colour.red()) + std::abs(p.green() - colour.green()) + std::abs(p.blue() - colour.blue()) < 40)
                return true;
        }
    return false;
}

// A disabled control looks disabled whatever colours its screen gave it or its container, and
// enabled again it shows them; the colours read back are the screen's.
TEST_F(ControlsTest, ADisabledControlLooksDisabledWhateverItsColours)
{
    const QColor darkBlue(0, 0, 139), red(255, 0, 0);
    form->fraKind->SetForeColor(darkBlue); // the option inside takes its frame's colour
    form->optOther->SetForeColor(red);     // and this one a colour of its own
    struct Case {
        ui::Control* control;
        QColor colour;
    };
    // One control takes its colour from its container and the other has its own, as the two could
    // reach the palette by different ways.
    for (const Case& c : {Case{form->optA, darkBlue}, Case{form->optOther, red}}) {
        SCOPED_TRACE(c.control->Name().toStdString());
        QWidget* w = c.control->Widget();
        // Has to hold first: if the colour could not be found while enabled, not finding it when
        // disabled would prove nothing.
        ASSERT_TRUE(DrawsColour(c.control, c.colour)) << "enabled, it shows its colour";
        c.control->SetEnabled(false);
        Settle();
        EXPECT_FALSE(w->isEnabled());
        // The disabled text colour must be the application's, which shows that the screen's colour
        // was not put into the disabled part of the palette.
        EXPECT_EQ(w->palette().color(QPalette::Disabled, QPalette::WindowText),
                  QApplication::palette().color(QPalette::Disabled, QPalette::WindowText));
        EXPECT_FALSE(DrawsColour(c.control, c.colour)) << "disabled, it is drawn as the style draws a disabled control";
        EXPECT_EQ(c.control->ForeColor(), c.colour) << "the screen's colour reads back";
        // Enabling must bring the colour back without the screen setting it again.
        c.control->SetEnabled(true);
        Settle();
        EXPECT_TRUE(DrawsColour(c.control, c.colour));
    }
}

} // namespace
