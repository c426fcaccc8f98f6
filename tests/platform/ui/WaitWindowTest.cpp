// The window of a wait the user can give up is a window of the program like the others: it opens
// centred on the window that waits and takes the keyboard; Esc, Enter and its Cancel each end the
// wait; keys typed for the screen behind meanwhile never reach it; and the keyboard goes back to
// the box that had it. An access key of a screen's button is not taken by a hidden menu of the
// main window bearing the same letter.
#include "platform/ui/Ui.h"
#include "platform/ui/WaitWindow.h"
#include "support/Drivers.h"
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

class frmWaiting : public ui::Form {
public:
    frmWaiting() : ui::Form("frmWaiting")
    {
        SetCaption("Printing");
        SetClientSize(5000, 2000);
        txtName = new ui::TextBox(this, "txtName");
        txtName->Move(120, 120, 2000, 315);
        cmdView = new ui::CommandButton(this, "cmdView", "&View");
        cmdView->Move(120, 600, 1200, 375);
        cmdView->OnClick = [this] { ++views; };
    }
    ui::TextBox* txtName;
    ui::CommandButton* cmdView;
    int views = 0;
};

class WaitWindowTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ShowMainWindowHost();
        screen = ui::Forms::Get<frmWaiting>();
        ShowForm(screen);
        Focus(screen->txtName);
        ui::SetPauseScale(0.01); // the window shows after 10 ms
    }
    void TearDown() override
    {
        ui::SetPauseScale(1);
        ScreenTest::TearDown();
    }
    frmWaiting* screen = nullptr;
};

TEST_F(WaitWindowTest, EscEnterAndCancelEachEndTheWaitAndTheKeyboardGoesBackToTheBox)
{
    QWidget* main = ui::Forms::Main()->MainWindow();
    ASSERT_EQ(QApplication::activeWindow(), main);
    const struct {
        const char* what;
        std::function<void(QWidget* window)> answer;
    } cases[] = {
        {"Esc", [](QWidget*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
        {"Enter", [](QWidget*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }},
        {"a click on Cancel", [](QWidget* w) { QTest::mouseClick(w->findChild<QPushButton*>(), Qt::LeftButton); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int cancelledBefore = ui::CancelledWaits();
        ui::WaitWindow wait(QStringLiteral("Waiting for the printing system\u2026"));
        QWidget* shown = nullptr;
        QWidget* keyboardAt = nullptr;
        QRect at;
        int ticks = 0;
        QTimer act;
        QObject::connect(&act, &QTimer::timeout, [&] {
            ++ticks;
            // Keys and clicks meant for the screen behind, made while it waits, as the window
            // system hands them over.
            if (ticks == 1) {
                QWidget* view = screen->cmdView->Widget();
                QTest::keyClick(main->windowHandle(), Qt::Key_X);
                QTest::mouseClick(main->windowHandle(), Qt::LeftButton, Qt::NoModifier, view->mapTo(main, view->rect().center()));
            }
            QWidget* w = ui::ShownWaitWindow();
            if (w && w->isVisible() && QApplication::activeWindow() == w && QApplication::focusWidget()) {
                act.stop();
                shown = w;
                keyboardAt = QApplication::focusWidget();
                at = w->frameGeometry();
                c.answer(w);
            } else if (ticks > 3000) {
                act.stop();   // never took the keyboard: given up, so that the test ends
                ui::CancelShownWait();
            }
        });
        act.start(1);
        EXPECT_FALSE(wait.Run()) << "the user gave up the wait";
        act.stop();
        Settle();
        ASSERT_NE(shown, nullptr) << "the window never took the keyboard";
        EXPECT_EQ(keyboardAt, shown->findChild<QPushButton*>()) << "the cursor on Cancel";
        EXPECT_EQ(ui::CancelledWaits(), cancelledBefore + 1);
        // Centred on the window that waits, not at the corner of the screen.
        const QPoint off = at.center() - main->frameGeometry().center();
        EXPECT_LE(off.manhattanLength(), 4) << "at " << at.x() << "," << at.y();
        // Nothing typed or clicked meanwhile reached the screen; the keyboard is back in its box.
        EXPECT_EQ(screen->txtName->Text(), "");
        EXPECT_EQ(screen->views, 0);
        EXPECT_EQ(QApplication::activeWindow(), main);
        EXPECT_EQ(QApplication::focusWidget(), screen->txtName->FocusWidget());
        EXPECT_EQ(ui::ShownWaitWindow() ? ui::ShownWaitWindow()->isVisible() : false, false);
    }
}

// The program's close can start while a wait holds the screens (the window manager's close of the
// main window) and asks its questions in boxes over the wait: a box that comes up in front takes
// the user's keys and clicks as any box does, the screen behind stays held, and a wait that ends
// meanwhile (the close lets the printing system go) takes its window away at once, before the
// work that ended it returns.
TEST_F(WaitWindowTest, ABoxThatComesUpDuringTheWaitTakesTheKeysAndTheWaitEndedUnderItGoesAtOnce)
{
    QWidget* main = ui::Forms::Main()->MainWindow();
    ui::WaitWindow wait(QStringLiteral("Waiting for the printing system\u2026"));
    int answer = -1;
    bool waitSeenUnderTheBox = false;
    bool waitGoneBeforeTheBox = false;
    int ticks = 0;
    QTimer act;
    QObject::connect(&act, &QTimer::timeout, [&] {
        QWidget* w = ui::ShownWaitWindow();
        if (++ticks > 3000) {
            act.stop();
            ui::CancelShownWait();
            return;
        }
        if (!w || !w->isVisible() || QApplication::activeWindow() != w)
            return;
        act.stop();
        QMessageBox box(QMessageBox::Question, QStringLiteral("Backup Data"), QStringLiteral("Back up now?"),
                        QMessageBox::Yes | QMessageBox::No, main);
        box.setDefaultButton(QMessageBox::Yes);
        QTimer::singleShot(0, &box, [&] {
            waitSeenUnderTheBox = w->isVisible();
            wait.Finish();
            waitGoneBeforeTheBox = !w->isVisible();
            // The user's keys as the window system hands them to the box in front, and one for
            // the screen behind.
            QTest::keyClick(main->windowHandle(), Qt::Key_X);
            QTest::keyClick(&box, Qt::Key_Escape);
            if (box.isVisible()) // the key never reached it: closed so that the test ends
                box.reject();
        });
        answer = box.exec();
    });
    act.start(1);
    EXPECT_TRUE(wait.Run()) << "the wait ended as finished";
    act.stop();
    Settle();
    EXPECT_TRUE(waitSeenUnderTheBox);
    EXPECT_TRUE(waitGoneBeforeTheBox) << "the ended wait's window stayed up under the box";
    EXPECT_EQ(answer, QMessageBox::No) << "the box did not take the key";
    EXPECT_EQ(screen->txtName->Text(), "") << "the screen behind took a key";
}

// A wait that ends before a second has passed shows no window, and leaves the keyboard alone.
TEST_F(WaitWindowTest, AShortWaitShowsNoWindowAndEndsFinished)
{
    ui::SetPauseScale(1);
    ui::WaitWindow wait(QStringLiteral("Waiting for the printing system\u2026"));
    QTimer::singleShot(5, [&] { wait.Finish(); });
    EXPECT_TRUE(wait.Run());
    Settle();
    EXPECT_EQ(QApplication::activeWindow(), ui::Forms::Main()->MainWindow());
    EXPECT_EQ(QApplication::focusWidget(), screen->txtName->FocusWidget());
}

// A hidden menu of the main window named with the same letter takes no Alt key from a screen's
// button: Alt+V presses View, as every other Alt key presses its button.
TEST_F(WaitWindowTest, AHiddenMenuOfTheMainWindowLeavesItsAltKeyToTheScreensButton)
{
    ui::MenuItem* view = ui::Forms::Main()->AddMenu("mnuView", "&View");
    view->SetVisible(false);
    Settle();
    QTest::keyClick(screen->txtName->FocusWidget(), Qt::Key_V, Qt::AltModifier);
    Settle();
    EXPECT_EQ(screen->views, 1);
    EXPECT_EQ(screen->txtName->Text(), "");
    // Shown again, the menu has its access key back.
    view->SetVisible(true);
    EXPECT_EQ(view->Action()->text(), "&View");
}

} // namespace
