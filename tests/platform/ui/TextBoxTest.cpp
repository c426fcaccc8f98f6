// Typing, key filtering, pasting, MaxLength and Change of text boxes.
#include "platform/ui/Ui.h"
#include "support/Drivers.h"
#include <QApplication>
#include <QClipboard>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Drives text boxes and a combo box with simulated keys, pastes and clicks, then checks the text,
// the selection and the events raised. The first form records KeyPress codes and Change texts and
// lets a test plug in its own key filter; its tests cover typing, pasting, MaxLength and text set
// from code. The second form has boxes that select their whole text in GotFocus, and its tests
// check how a click, a drag or typing treats that selection.
class frmTyping : public ui::Form {
public:
    frmTyping() : ui::Form("frmTyping")
    {
        SetClientSize(6000, 3000);
        txtName = new ui::TextBox(this, "txtName");
        txtName->Move(120, 120, 3000, 315);
        // The third argument makes this a multi-line box: it keeps line breaks and tabs that a
        // one-line box cuts a paste at.
        txtNotes = new ui::TextBox(this, "txtNotes", true);
        txtNotes->Move(120, 600, 3000, 900);
        cboState = new ui::ComboBox(this, "cboState");
        cboState->Move(120, 1600, 1500, 315);
        cboState->AddItem("MA");
        txtName->OnChange = [this] { changes << txtName->Text(); };
        // The code is recorded before the filter runs, so keys holds what arrived even when the
        // filter changes it or sets it to 0. The filter may be unset, and calling an empty
        // std::function would throw.
        txtName->OnKeyPress = [this](int& k) {
            keys << k;
            if (filter) filter(k);
        };
    }
    ui::TextBox* txtName;
    ui::TextBox* txtNotes;
    ui::ComboBox* cboState;
    QStringList changes;
    QList<int> keys;
    // Gets the key by reference: 0 swallows it, another code is inserted in its place.
    std::function<void(int&)> filter;
};

class TextBoxTest : public ScreenTest {
protected:
    void SetUp() override
    {
        form = ui::Forms::Get<frmTyping>();
        ShowForm(form);
        // Emptied after the form is shown, so that the lists start with the test's own keys and
        // changes.
        form->changes.clear();
        form->keys.clear();
    }
    frmTyping* form = nullptr;
};

TEST_F(TextBoxTest, TypingRaisesKeyPressThenChangePerCharacter)
{
    Type(form->txtName, "Ab1");
    EXPECT_EQ(form->txtName->Text(), "Ab1");
    EXPECT_EQ(form->keys, (QList<int>{'A', 'b', '1'}));
    // Change runs after the character is in, so each entry already includes the key just typed.
    EXPECT_EQ(form->changes, (QStringList{"A", "Ab", "Ab1"}));
}

TEST_F(TextBoxTest, KeyPressSetToZeroSwallowsTheKeyWithoutChange)
{
    // 'a' is 97, above '9' at 57, so it becomes 0 and raises no Change; "1a2" leaves two changes,
    // not three.
    form->filter = [](int& k) {
        if (k < '0' || k > '9')
            k = 0;
    };
    Type(form->txtName, "1a2");
    EXPECT_EQ(form->txtName->Text(), "12");
    EXPECT_EQ(form->changes, (QStringList{"1", "12"}));
    form->changes.clear();
    Type(form->txtName, "x");
    EXPECT_EQ(form->txtName->Text(), "12");
    EXPECT_TRUE(form->changes.isEmpty());
}

TEST_F(TextBoxTest, KeyPressReplacementIsInsertedInstead)
{
    // Lower-case letters lie 32 above their capitals, so 'a' (97) becomes 'A' (65). The hyphen is
    // outside the range and goes in as typed.
    form->filter = [](int& k) {
        if (k >= 'a' && k <= 'z')
            k -= 32;
    };
    Type(form->txtName, "ab-c");
    EXPECT_EQ(form->txtName->Text(), "AB-C");
}

TEST_F(TextBoxTest, KeyPressSeesControlCharacterCodes)
{
    form->txtName->SetText("abc");
    // SetText leaves the caret at 0, where Backspace would have nothing to remove; at 3 it takes
    // the "c".
    form->txtName->SetSelStart(3);
    form->keys.clear();
    PressKey(form->txtName, ui::vbKeyBack);
    PressKey(form->txtName, ui::vbKeyReturn);
    PressKey(form->txtName, ui::vbKeyC, ui::vbCtrlMask);
    PressKey(form->txtName, ui::vbKeyX, ui::vbCtrlMask);
    QApplication::clipboard()->setText("");
    PressKey(form->txtName, ui::vbKeyV, ui::vbCtrlMask);
    // Backspace is 8 and Enter 13; Ctrl with a letter gives the letter's place in the alphabet, so
    // C is 3, X is 24 and V is 22.
    EXPECT_EQ(form->keys, (QList<int>{8, 13, 3, 24, 22}));
    EXPECT_EQ(form->txtName->Text(), "ab"); // Backspace removed one; nothing was selected to cut
}

TEST_F(TextBoxTest, BackspaceSwallowedByKeyPressKeepsTheText)
{
    form->txtName->SetText("abc");
    form->txtName->SetSelStart(3);
    form->filter = [](int& k) {
        if (k == 8)
            k = 0;
    };
    PressKey(form->txtName, ui::vbKeyBack);
    EXPECT_EQ(form->txtName->Text(), "abc");
}

TEST_F(TextBoxTest, MaxLengthLimitsTypingAndPastingButNotCode)
{
    form->txtName->SetMaxLength(4);
    Type(form->txtName, "123456");
    EXPECT_EQ(form->txtName->Text(), "1234");

    form->txtName->SetText("");
    Paste(form->txtName, "abcdefgh");
    EXPECT_EQ(form->txtName->Text(), "abcd");

    // The limit holds for the user's input only: code puts 23 characters into a box limited to 4.
    form->txtName->SetText("a text longer than four");
    EXPECT_EQ(form->txtName->Text(), "a text longer than four");

    // Typing over a selection replaces it within the limit.
    form->txtName->SetText("wxyz");
    // Selects "xy". Q replaces both and leaves "wQz", R fills the box to four with "wQRz", and S
    // is refused.
    form->txtName->SetSelStart(1);
    form->txtName->SetSelLength(2);
    Type(form->txtName, "QRS");
    EXPECT_EQ(form->txtName->Text(), "wQRz");
}

// A typing rule that shapes a date as it is typed: digits only, a slash put in after the month and
// the day. Pasted text must not run through it: "1/2/1990" would become "12/19/90".
void DateTypingRule(ui::TextBox* box, int& k)
{
    // Backspace and Ctrl+V arrive here as codes 8 and 22. The digit check below would set them to
    // 0, which would block deleting and cancel the paste.
    if (k == 8 || k == 22)
        return;
    if (k < '0' || k > '9') {
        k = 0;
        return;
    }
    // This is the length before the typed digit goes in. With "12" in the box, typing 3 first adds
    // the slash and then the digit, giving "12/3"; the second slash comes the same way after
    // "12/31".
    const int n = int(box->Text().size());
    if (n == 2 || n == 5)
        box->SetSelText("/");
}

// The ways differ in what KeyPress sees: Ctrl+V raises it once with 22, the other two not at all.
enum class PasteBy { CtrlV, ShiftInsert, ContextMenu };

// One row of the paste test: the state of the box, the way of pasting, and the text and key codes
// expected afterwards.
struct PasteCase {
    const char* what;
    PasteBy by;
    // 0 sets no limit: the "first line only" row gets eight characters in.
    int maxLength;
    QString before;      // selected whole before the paste
    QString clipboard;
    QString after;
    QList<int> keys;     // what KeyPress saw
    // Lets a paste run past MaxLength, as when 12 characters go into a box limited to 11. A
    // one-line box still takes the first line only.
    bool pastesWhole = false;
};

TEST_F(TextBoxTest, APasteGoesInWholeWithoutTheTypingRuleWithinMaxLength)
{
    // In "over the selection" the old date already fills all 10 places, so the new one fits only
    // because it replaces the selected text.
    const QList<PasteCase> cases = {
        {"Ctrl+V", PasteBy::CtrlV, 10, "", "1/2/1990", "1/2/1990", {22}},
        {"Shift+Insert", PasteBy::ShiftInsert, 10, "", "1/2/1990", "1/2/1990", {}},
        {"context menu", PasteBy::ContextMenu, 10, "", "1/2/1990", "1/2/1990", {}},
        {"over the selection", PasteBy::ContextMenu, 10, "12/31/2000", "1-2-1990", "1-2-1990", {}},
        {"first line only", PasteBy::CtrlV, 0, "", "1/2/1990\r\nsecond", "1/2/1990", {22}},
        {"MaxLength cuts Ctrl+V", PasteBy::CtrlV, 4, "", "1/2/1990", "1/2/", {22}},
        {"MaxLength cuts the menu's paste", PasteBy::ContextMenu, 6, "", "abcdefgh", "abcdef", {}},
        // a box whose reader judges the value takes it whole, for the reader to refuse the digit
        // too many instead of the box making another SSN of it
        {"a box that pastes whole, by Ctrl+V", PasteBy::CtrlV, 11, "", "234-56-78901", "234-56-78901", {22}, true},
        {"a box that pastes whole, by the menu", PasteBy::ContextMenu, 11, "1", "234567890123", "234567890123", {}, true},
        {"a box that pastes whole, first line", PasteBy::CtrlV, 4, "", "123456\nx", "123456", {22}, true},
    };
    // The rule stays on for every row, so a paste sent through it key by key would show: the
    // letters of "abcdefgh" would be dropped and the slashes of a date moved.
    form->filter = [this](int& k) { DateTypingRule(form->txtName, k); };
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.what);
        Focus(form->txtNotes);
        form->txtName->SetMaxLength(c.maxLength);
        form->txtName->SetPastesWhole(c.pastesWhole);
        form->txtName->SetText(c.before);
        Focus(form->txtName);
        // The selection has to come after SetText, which moves the caret to the start.
        form->txtName->SetSelStart(0);
        form->txtName->SetSelLength(int(c.before.size()));
        // Emptied last, because the SetText above raises Change when it alters the text.
        form->keys.clear();
        form->changes.clear();
        switch (c.by) {
        case PasteBy::CtrlV:
            Paste(form->txtName, c.clipboard);
            break;
        case PasteBy::ShiftInsert:
            QApplication::clipboard()->setText(c.clipboard);
            PressKey(form->txtName, ui::vbKeyInsert, ui::vbShiftMask);
            break;
        case PasteBy::ContextMenu:
            PasteByMenu(form->txtName, c.clipboard);
            break;
        }
        EXPECT_EQ(form->txtName->Text(), c.after);
        // (std::vector: comparing two empty QLists may hand memcmp a null pointer)
        EXPECT_EQ(std::vector<int>(form->keys.begin(), form->keys.end()), std::vector<int>(c.keys.begin(), c.keys.end()));
        EXPECT_EQ(form->changes, QStringList{c.after}) << "one Change for the whole paste";
    }
}

TEST_F(TextBoxTest, APasteIntoAMultiLineBoxKeepsItsLines)
{
    PasteByMenu(form->txtNotes, "one\r\ntwo");
    EXPECT_EQ(form->txtNotes->Text(), "one\r\ntwo");
    // A tab is kept here, while in a one-line box it would end the first cell. Only the end of the
    // text is checked, as the earlier lines are still in the box.
    PasteByMenu(form->txtNotes, "\tthree");
    EXPECT_TRUE(form->txtNotes->Text().endsWith("\tthree"));
}

// A row of cells copied from a spreadsheet, or lines copied from a document, pasted into a one-line
// box (a text box or a combo box's edit part, by any way of pasting): the box takes the first cell,
// never the tab or line break and the next cell's text after it.
TEST_F(TextBoxTest, AOneLineBoxTakesTheFirstCellOfAPaste)
{
    const struct {
        const char* clipboard;
        const char* taken;
    } cases[] = {
        {"Ann\tLee\tBoston\r\n", "Ann"},
        {"MA\r\n", "MA"},
        {"MA\n", "MA"},
        {"  MA  ", "  MA  "},                    // blanks are the value's own, for its leave step
        {"\r\n\r\nMA\r\nMassachusetts", "MA"},  // empty lines before the text are passed over
        {"  \r\nMA", "MA"},
        {"\tLee", ""},                          // the first cell is empty: nothing is pasted
    };
    // Each row is checked first on FirstCellOfPaste alone and then through real boxes, so a
    // failure shows whether the cutting or the pasting went wrong.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clipboard);
        EXPECT_EQ(ui::FirstCellOfPaste(c.clipboard), c.taken);
        for (PasteBy by : {PasteBy::CtrlV, PasteBy::ShiftInsert, PasteBy::ContextMenu}) {
            // Cleared before each way of pasting, so that text left by the way before cannot pass
            // for this one's result.
            form->txtName->SetText(QString());
            if (by == PasteBy::CtrlV) {
                Paste(form->txtName, c.clipboard);
            } else if (by == PasteBy::ShiftInsert) {
                QApplication::clipboard()->setText(c.clipboard);
                PressKey(form->txtName, ui::vbKeyInsert, ui::vbShiftMask);
            } else {
                PasteByMenu(form->txtName, c.clipboard);
            }
            EXPECT_EQ(form->txtName->Text(), c.taken);
        }
        // The combo box is tried by the two keyboard ways only, not by a menu.
        for (const bool shiftInsert : {false, true}) {
            form->cboState->SetText(QString());
            if (shiftInsert) {
                QApplication::clipboard()->setText(c.clipboard);
                PressKey(form->cboState, ui::vbKeyInsert, ui::vbShiftMask);
            } else {
                Paste(form->cboState, c.clipboard);
            }
            EXPECT_EQ(form->cboState->Text(), c.taken) << (shiftInsert ? "combo, Shift+Insert" : "combo, Ctrl+V");
        }
    }
}

TEST_F(TextBoxTest, PasteSwallowedByKeyPressPastesNothing)
{
    // Setting 22 to 0 cancels the whole paste, so a filter that drops everything but digits also
    // stops Ctrl+V unless it lets 22 through.
    form->filter = [](int& k) {
        if (k == 22)
            k = 0;
    };
    Paste(form->txtName, "abc");
    EXPECT_EQ(form->txtName->Text(), "");
}

TEST_F(TextBoxTest, CodeSetTextRaisesChangeOnlyWhenDifferentAndPutsTheCaretFirst)
{
    form->txtName->SetText("hello");
    form->txtName->SetText("hello");
    // The second, equal SetText adds no entry. Handlers that write to their own box rely on this
    // to come to rest.
    EXPECT_EQ(form->changes, QStringList{"hello"});
    EXPECT_EQ(form->txtName->SelStart(), 0);
    form->txtName->SetText("");
    EXPECT_EQ(form->changes, (QStringList{"hello", ""}));
}

TEST_F(TextBoxTest, ChangeHandlerThatReformatsTheTextSettles)
{
    // An as-you-type formatter rewrites the box in Change and moves the caret to the end.
    form->txtName->OnChange = [this] {
        // SetText below raises Change again from inside this handler. After "1234" it writes
        // "123-4"; the nested run strips the hyphen, arrives at "123-4" once more, and setting an
        // equal text raises nothing, so the nesting ends there.
        QString digits = form->txtName->Text();
        digits.remove('-');
        QString shown = digits.left(3);
        if (digits.size() > 3)
            shown += "-" + digits.mid(3);
        form->txtName->SetText(shown);
        // SetText puts the caret first, so without this the next typed digit would go in front of
        // the others.
        form->txtName->SetSelStart(int(shown.size()));
    };
    Type(form->txtName, "12345");
    EXPECT_EQ(form->txtName->Text(), "123-45");
}

TEST_F(TextBoxTest, LockedBoxTakesNoTypingButCodeAndKeyPressStillRun)
{
    form->txtName->SetText("kept");
    form->txtName->SetLocked(true);
    Type(form->txtName, "zz");
    EXPECT_EQ(form->txtName->Text(), "kept");
    // Locking stops the insertion, not the event: KeyPress still sees both keys.
    EXPECT_EQ(form->keys, (QList<int>{'z', 'z'}));
    form->txtName->SetText("changed");
    EXPECT_EQ(form->txtName->Text(), "changed");
}

TEST_F(TextBoxTest, SelectionProperties)
{
    form->txtName->SetText("abcdef");
    // Positions count from 0, so start 2 and length 3 cover "cde"; replacing them with "X" leaves
    // "abXf".
    form->txtName->SetSelStart(2);
    form->txtName->SetSelLength(3);
    EXPECT_EQ(form->txtName->SelStart(), 2);
    EXPECT_EQ(form->txtName->SelLength(), 3);
    EXPECT_EQ(form->txtName->SelText(), "cde");
    form->txtName->SetSelText("X");
    EXPECT_EQ(form->txtName->Text(), "abXf");
    form->txtName->SetSelStart(100);
    EXPECT_EQ(form->txtName->SelStart(), 4); // clamped to the end of "abXf"
}

TEST_F(TextBoxTest, MultiLineKeepsLineBreaksAsCarriageReturnLineFeed)
{
    form->txtNotes->SetText("one\r\ntwo");
    EXPECT_EQ(form->txtNotes->Text(), "one\r\ntwo");
    form->txtNotes->SetText("");
    // The typed "\r" stands for Enter, and Text() gives the break back as two characters, "\r\n".
    Type(form->txtNotes, "a\rb");
    EXPECT_EQ(form->txtNotes->Text(), "a\r\nb");
}

TEST_F(TextBoxTest, ClickOnATextBoxRaisesClick)
{
    int clicks = 0;
    form->txtName->OnClick = [&] { ++clicks; };
    Click(form->txtName);
    EXPECT_EQ(clicks, 1);
}

// Boxes that select their whole text when the cursor enters them, as the screens do in GotFocus,
// and one that does not.
class frmEntry : public ui::Form {
public:
    frmEntry() : ui::Form("frmEntry")
    {
        SetClientSize(6000, 3000);
        txtFirst = new ui::TextBox(this, "txtFirst");
        txtFirst->Move(120, 120, 3000, 315);
        txtAddress2 = new ui::TextBox(this, "txtAddress2");
        txtAddress2->Move(120, 480, 3000, 315);
        txtSsn = new ui::TextBox(this, "txtSsn");
        txtSsn->Move(120, 840, 1500, 315);
        txtPlain = new ui::TextBox(this, "txtPlain");
        txtPlain->Move(120, 1200, 3000, 315);
        txtNotes = new ui::TextBox(this, "txtNotes", true);
        txtNotes->Move(120, 1560, 3000, 900);
        cboState = new ui::ComboBox(this, "cboState");
        cboState->Move(3300, 120, 1500, 315);
        cboState->AddItem("NY");
        // A combo box selects its edit text on entry through the same two calls as the text boxes.
        cboState->OnGotFocus = [this] {
            cboState->SetSelStart(0);
            cboState->SetSelLength(int(cboState->Text().size()));
        };
        // Each handler captures its box by value, since the loop variable is gone by the time the
        // event runs. txtPlain is left out and so gets no selection on entry.
        for (ui::TextBox* box : {txtAddress2, txtSsn, txtNotes})
            box->OnGotFocus = [box] {
                box->SetSelStart(0);
                box->SetSelLength(int(box->Text().size()));
            };
        // The placeholder is ordinary text of the box: it is put in when the cursor leaves the box
        // empty, and Text() returns it like any other value.
        txtAddress2->OnLostFocus = [this] {
            if (txtAddress2->Text().isEmpty())
                txtAddress2->SetText("Address 2");
        };
    }
    ui::TextBox* txtFirst;
    ui::TextBox* txtAddress2;
    ui::TextBox* txtSsn;
    ui::TextBox* txtPlain;
    ui::TextBox* txtNotes;
    ui::ComboBox* cboState;
};

class EntrySelectionTest : public ScreenTest {
protected:
    void SetUp() override
    {
        form = ui::Forms::Get<frmEntry>();
        ShowForm(form);
        // The cursor starts in a box that no test clicks, so the first click into another box is
        // an entry and raises GotFocus.
        Focus(form->txtFirst);
    }
    frmEntry* form = nullptr;
};

TEST_F(EntrySelectionTest, AClickIntoABoxKeepsTheSelectionItsEntryMade)
{
    struct Case {
        const char* what;
        // A pointer to member, so that a row can name its box without a form; the loop applies it
        // to the current one.
        ui::TextBox* frmEntry::*box;
        QString text;
        // -1 means no exact position is expected, only one past the start.
        int selStart;
        int selLength;
    };
    // The multi-line row expects 7 although Text() has 8 characters: the selection counts a line
    // break as one, so "one", the break and "two" make 3 + 1 + 3.
    const QList<Case> cases = {
        {"placeholder of an empty box", &frmEntry::txtAddress2, "Address 2", 0, 9},
        {"full SSN", &frmEntry::txtSsn, "345-67-8901", 0, 11},
        {"multi-line box", &frmEntry::txtNotes, "one\r\ntwo", 0, 7},
        {"a box that selects nothing: the caret goes where the click fell", &frmEntry::txtPlain, "abcdef", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::TextBox* box = form->*c.box;
        Focus(form->txtFirst);
        // Set while the cursor is elsewhere, which leaves the caret at 0; a later position in
        // txtPlain can then only come from the click.
        box->SetText(c.text);
        ClickInto(box);
        EXPECT_TRUE(box->HasFocus());
        // Checks that Qt's keyboard focus agrees with what the control reports about itself.
        EXPECT_EQ(QApplication::focusWidget(), box->FocusWidget());
        if (c.selStart >= 0)
            EXPECT_EQ(box->SelStart(), c.selStart);
        else
            EXPECT_GT(box->SelStart(), 0); // the middle of the box, not its start
        EXPECT_EQ(box->SelLength(), c.selLength);
    }
}

TEST_F(EntrySelectionTest, AClickIntoTheTextOfAComboBoxKeepsTheSelectionItsEntryMade)
{
    form->cboState->SetText("California");
    ClickInto(form->cboState);
    EXPECT_TRUE(form->cboState->HasFocus());
    EXPECT_EQ(form->cboState->SelStart(), 0);
    EXPECT_EQ(form->cboState->SelLength(), 10);
    // N replaces the ten selected letters and Y follows it. Had the click dropped the selection,
    // the letters would have gone in among "California".
    Type(form->cboState, "NY");
    EXPECT_EQ(form->cboState->Text(), "NY");
}

TEST_F(EntrySelectionTest, TypingAfterTheClickReplacesTheWholeText)
{
    form->txtSsn->SetText("345-67-8901");
    ClickInto(form->txtSsn);
    Type(form->txtSsn, "4");
    EXPECT_EQ(form->txtSsn->Text(), "4");

    ClickInto(form->txtAddress2);
    Type(form->txtAddress2, "Unit 1207");
    EXPECT_EQ(form->txtAddress2->Text(), "Unit 1207");
}

TEST_F(EntrySelectionTest, AClickInsideTheBoxThatHasTheCursorPlacesTheCaret)
{
    form->txtSsn->SetText("345-67-8901");
    ClickInto(form->txtSsn);
    ASSERT_EQ(form->txtSsn->SelLength(), 11);
    // The box already has the cursor, so this click raises no GotFocus to select the text again;
    // it drops the selection and sets the caret near the middle.
    ClickInto(form->txtSsn);
    EXPECT_EQ(form->txtSsn->SelLength(), 0);
    EXPECT_GT(form->txtSsn->SelStart(), 0);
}

TEST_F(EntrySelectionTest, ADragFromTheEnteringPressSelectsWhatItCovers)
{
    form->txtSsn->SetText("345-67-8901");
    QWidget* w = form->txtSsn->Widget();
    const QPoint from(w->width() / 2, w->height() / 2);
    StampMouseNow();
    // Press, move and release are sent one by one, so that the selection can be read while the
    // button is still down.
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, from);
    ASSERT_EQ(form->txtSsn->SelLength(), 11);
    // A tremor keeps the entry's selection.
    QTest::mouseMove(w, from + QPoint(1, 0));
    EXPECT_EQ(form->txtSsn->SelLength(), 11);
    // Dragging from the middle to the left edge covers only the front part of the text, so the
    // selection starts at 0 and is longer than none but shorter than all 11 characters.
    QTest::mouseMove(w, QPoint(2, from.y()));
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(2, from.y()));
    EXPECT_EQ(form->txtSsn->SelStart(), 0);
    EXPECT_GT(form->txtSsn->SelLength(), 0);
    EXPECT_LT(form->txtSsn->SelLength(), 11);
}

} // namespace
