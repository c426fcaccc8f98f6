// The keys that end a window or a question: Esc on a message box gives its safe answer (No on a
// Yes/No question, Cancel where there is one), Enter its default, and so does its close button;
// Ctrl+F4 closes the screen in front of the main window as its close box does, its question about
// unsaved data first.
#include "platform/ui/InputWait.h"
#include "platform/ui/Internal.h"
#include "platform/ui/Ui.h"
#include "support/Drivers.h"
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Shows a real message box (show returns its answer) and, once it has the cursor and has been up
// long enough to be read, acts on it as the user does. Returns the box's answer; a box that the
// action did not close is closed after it and fails the test.
int AnswerRealBox(const std::function<int()>& show, const std::function<void(QWidget* box, QWidget* at)>& act)
{
    ui::SetManualClock(true);
    ui::Dialogs* scripted = ui::SetDialogs(nullptr);
    int step = 0;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        QWidget* at = QApplication::focusWidget();
        if (!box || !at || !box->isAncestorOf(at))
            return;
        if (step++ == 0) {
            ui::AdvanceClock(ui::detail::kBoxReadMs + ui::detail::kBurstGapMs + 100);
            act(box, at);
        } else if (auto* dialog = qobject_cast<QDialog*>(box)) {
            ADD_FAILURE() << "the box was not answered";
            dialog->done(0);
        }
    });
    driver.start(0);
    const int answer = show();
    driver.stop();
    ui::SetDialogs(scripted);
    ui::SetManualClock(false);
    return answer;
}

void PressNow(QWidget* at, Qt::Key key, const QString& text)
{
    const quint64 now = ui::detail::InputClockNow();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    press.setTimestamp(now);
    QCoreApplication::sendEvent(at, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    release.setTimestamp(now);
    QCoreApplication::sendEvent(at, &release);
}

class CloseKeys : public ScreenTest {};

TEST_F(CloseKeys, EscEnterAndTheCloseButtonGiveAMessageBoxsSafeOrDefaultAnswer)
{
    enum Act { Esc, Enter, CloseButton };
    const struct {
        const char* what;
        int style;
        Act act;
        int answer;
    } cases[] = {
        {"Esc on a Yes/No question", ui::vbYesNo + ui::vbQuestion, Esc, ui::vbNo},
        {"Esc on a Yes/No question whose default is No", ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, Esc, ui::vbNo},
        {"the close button of a Yes/No question", ui::vbYesNo + ui::vbQuestion, CloseButton, ui::vbNo},
        {"Enter on a Yes/No question whose default is No", ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, Enter, ui::vbNo},
        {"Enter on a Yes/No question", ui::vbYesNo + ui::vbQuestion, Enter, ui::vbYes},
        {"Esc on Yes/No/Cancel", ui::vbYesNoCancel + ui::vbQuestion, Esc, ui::vbCancel},
        {"Esc on OK/Cancel", ui::vbOKCancel, Esc, ui::vbCancel},
        {"Esc on a lone OK", ui::vbOKOnly + ui::vbInformation, Esc, ui::vbOK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto show = [&] { return ui::MsgBox("These forms were sent by an earlier e-file. Send them again?", c.style, "E-file"); };
        const int answer = AnswerRealBox(show, [&](QWidget* box, QWidget* at) {
            switch (c.act) {
            case Esc: PressNow(at, Qt::Key_Escape, QStringLiteral("\x1b")); break;
            case Enter: PressNow(at, Qt::Key_Return, QStringLiteral("\r")); break;
            case CloseButton: box->close(); break;
            }
        });
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// A box of the program's own captions ends with the choice that changes nothing: Esc gives it,
// whichever button is the default.
TEST_F(CloseKeys, EscOnABoxOfOwnCaptionsGivesItsLastChoice)
{
    for (const int defaultButton : {1, 3}) {
        SCOPED_TRACE(defaultButton);
        const auto show = [&] {
            return ui::dialogs().MessageBoxEx("Overwrite the stored forms or add to them?", "Import",
                                              {"Overwrite", "Add", "Cancel"}, ui::vbQuestion, defaultButton);
        };
        const int answer = AnswerRealBox(show, [](QWidget*, QWidget* at) { PressNow(at, Qt::Key_Escape, QStringLiteral("\x1b")); });
        EXPECT_EQ(answer, 3);
    }
}

// A working screen of the main window (no Close button; Esc leaves it alone) with its question
// about unsaved data on closing, and another screen beside it.
class frmWorking : public ui::Form {
public:
    frmWorking() : ui::Form("frmWorking")
    {
        SetCaption("Working");
        SetClientSize(4000, 2000);
        txtName = new ui::TextBox(this, "txtName");
        txtName->Move(120, 120, 2000, 315);
        OnQueryUnload = [this](int& cancel, int mode) {
            modes << mode;
            if (mode == ui::vbFormControlMenu && !txtName->Text().isEmpty()
                && ui::MsgBox("You have unsaved data. Keep the screen open?", ui::vbYesNo + ui::vbQuestion, "Working") == ui::vbYes)
                cancel = 1;
        };
    }
    ui::TextBox* txtName;
    QList<int> modes;
};
class frmOther : public ui::Form {
public:
    frmOther() : ui::Form("frmOther")
    {
        SetClientSize(3000, 2000);
        txtOther = new ui::TextBox(this, "txtOther");
        txtOther->Move(120, 120, 2000, 315);
    }
    ui::TextBox* txtOther;
};

TEST_F(CloseKeys, CtrlF4ClosesTheScreenInFrontAsItsCloseBoxDoes)
{
    ShowMainWindowHost();
    auto* other = ui::Forms::Get<frmOther>();
    other->Move(0, 0);
    ShowForm(other);
    auto* working = ui::Forms::Get<frmWorking>();
    working->Move(3300, 0);
    ShowForm(working);
    Type(working->txtName, "Ann");

    // The question comes first; Yes keeps the screen, with what was typed.
    dialogs.ExpectMsgBox("You have unsaved data. Keep the screen open?", ui::vbYes, "Working");
    PressKeyAtCursor(ui::vbKeyF1 + 3, ui::vbCtrlMask);
    dialogs.VerifyAndClear();
    ASSERT_TRUE(ui::Forms::IsLoaded<frmWorking>());
    EXPECT_EQ(working->modes, QList<int>{ui::vbFormControlMenu}) << "closed as by its close box";
    EXPECT_EQ(working->txtName->Text(), "Ann");
    EXPECT_TRUE(working->txtName->HasFocus());

    // Esc does not close it.
    PressKeyAtCursor(ui::vbKeyEscape);
    EXPECT_TRUE(ui::Forms::IsLoaded<frmWorking>());

    // No closes it; the screen beside stays.
    dialogs.ExpectMsgBox("You have unsaved data. Keep the screen open?", ui::vbNo, "Working");
    PressKeyAtCursor(ui::vbKeyF1 + 3, ui::vbCtrlMask);
    Settle();
    dialogs.VerifyAndClear();
    EXPECT_FALSE(ui::Forms::IsLoaded<frmWorking>());
    EXPECT_TRUE(ui::Forms::IsLoaded<frmOther>());
    EXPECT_EQ(other->txtOther->Text(), "") << "the key typed nothing";
}

} // namespace
