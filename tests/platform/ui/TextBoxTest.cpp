// Typing, key filtering, pasting, MaxLength and Change of text boxes.
#include "platform/ui/Ui.h"
#include "support/Drivers.h"
#include <QApplication>
#include <QClipboard>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

class frmTyping : public ui::Form {
public:
    frmTyping() : ui::Form("frmTyping")
    {
        SetClientSize(6000, 3000);
        txtName = new ui::TextBox(this, "txtName");
        txtName->Move(120, 120, 3000, 315);
        txtNotes = new ui::TextBox(this, "txtNotes", true);
        txtNotes->Move(120, 600, 3000, 900);
        txtName->OnChange = [this] { changes << txtName->Text(); };
        txtName->OnKeyPress = [this](int& k) {
            keys << k;
            if (filter) filter(k);
        };
    }
    ui::TextBox* txtName;
    ui::TextBox* txtNotes;
    QStringList changes;
    QList<int> keys;
    std::function<void(int&)> filter;
};

class TextBoxTest : public ScreenTest {
protected:
    void SetUp() override
    {
        form = ui::Forms::Get<frmTyping>();
        ShowForm(form);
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
    EXPECT_EQ(form->changes, (QStringList{"A", "Ab", "Ab1"}));
}

TEST_F(TextBoxTest, KeyPressSetToZeroSwallowsTheKeyWithoutChange)
{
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
    form->txtName->SetSelStart(3);
    form->keys.clear();
    PressKey(form->txtName, ui::vbKeyBack);
    PressKey(form->txtName, ui::vbKeyReturn);
    PressKey(form->txtName, ui::vbKeyC, ui::vbCtrlMask);
    PressKey(form->txtName, ui::vbKeyX, ui::vbCtrlMask);
    QApplication::clipboard()->setText("");
    PressKey(form->txtName, ui::vbKeyV, ui::vbCtrlMask);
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

    form->txtName->SetText("a text longer than four");
    EXPECT_EQ(form->txtName->Text(), "a text longer than four");

    // Typing over a selection replaces it within the limit.
    form->txtName->SetText("wxyz");
    form->txtName->SetSelStart(1);
    form->txtName->SetSelLength(2);
    Type(form->txtName, "QRS");
    EXPECT_EQ(form->txtName->Text(), "wQRz");
}

TEST_F(TextBoxTest, PasteGoesThroughTheKeyFilterCharacterByCharacter)
{
    form->filter = [](int& k) {
        if (k != 22 && (k < '0' || k > '9'))
            k = 0;
    };
    Paste(form->txtName, "12-34 5\r\nignored");
    EXPECT_EQ(form->txtName->Text(), "12345");
    EXPECT_EQ(form->keys.first(), 22);
}

TEST_F(TextBoxTest, PasteSwallowedByKeyPressPastesNothing)
{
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
    EXPECT_EQ(form->changes, QStringList{"hello"});
    EXPECT_EQ(form->txtName->SelStart(), 0);
    form->txtName->SetText("");
    EXPECT_EQ(form->changes, (QStringList{"hello", ""}));
}

TEST_F(TextBoxTest, ChangeHandlerThatReformatsTheTextSettles)
{
    // An as-you-type formatter rewrites the box in Change and moves the caret to the end.
    form->txtName->OnChange = [this] {
        QString digits = form->txtName->Text();
        digits.remove('-');
        QString shown = digits.left(3);
        if (digits.size() > 3)
            shown += "-" + digits.mid(3);
        form->txtName->SetText(shown);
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
    EXPECT_EQ(form->keys, (QList<int>{'z', 'z'}));
    form->txtName->SetText("changed");
    EXPECT_EQ(form->txtName->Text(), "changed");
}

TEST_F(TextBoxTest, SelectionProperties)
{
    form->txtName->SetText("abcdef");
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

} // namespace
