// Keys reach the window in front only. A key the window system hands to a screen of the main
// window behind the active one (the instructions beside the print screen, where the cursor was
// left) goes to the active screen; a window of its own that opens in front (a report's preview)
// takes the keyboard as it shows, and the window that had it gets it back when it closes.
#include "platform/ui/Internal.h"
#include "platform/ui/Ui.h"
#include "support/Drivers.h"
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

class frmGuide : public ui::Form {
public:
    frmGuide() : ui::Form("frmGuide")
    {
        SetCaption("Instructions");
        SetClientSize(3000, 2000);
        chkDoNotShow = new ui::CheckBox(this, "chkDoNotShow", "Do not show this guide again");
        chkDoNotShow->Move(120, 120, 2600, 255);
        cmdClose = new ui::CommandButton(this, "cmdClose", "Close");
        cmdClose->Move(120, 600, 1200, 375);
        cmdClose->OnClick = [this] { ++closeClicks; };
    }
    ui::CheckBox* chkDoNotShow;
    ui::CommandButton* cmdClose;
    int closeClicks = 0;
};

class frmPrinting : public ui::Form {
public:
    frmPrinting() : ui::Form("frmPrinting")
    {
        SetCaption("Printing");
        SetClientSize(5000, 2000);
        txtCompany = new ui::TextBox(this, "txtCompany");
        txtCompany->Move(120, 120, 2000, 315);
        txtSort = new ui::TextBox(this, "txtSort");
        txtSort->Move(120, 600, 2000, 315);
    }
    ui::TextBox* txtCompany;
    ui::TextBox* txtSort;
};

class FrontWindowKeysTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ShowMainWindowHost();
        guide = ui::Forms::Get<frmGuide>();
        ShowForm(guide);
        printing = ui::Forms::Get<frmPrinting>();
        ShowForm(printing);
        Focus(printing->txtCompany);
    }
    // A key as the window system hands it over, to the widget given.
    static void WindowSystemKey(QWidget* to, Qt::Key key)
    {
        QTest::keyClick(to, key, Qt::NoModifier);
        Settle();
    }
    frmGuide* guide = nullptr;
    frmPrinting* printing = nullptr;
};

TEST_F(FrontWindowKeysTest, KeysHandedToAScreenBehindTheActiveOneReachTheActiveOne)
{
    QMdiSubWindow* front = ui::Forms::Main()->MdiArea()->activeSubWindow();
    ASSERT_NE(front, nullptr);
    ASSERT_TRUE(front->isAncestorOf(printing->txtCompany->Widget())) << "the printing screen is in front";
    const struct {
        const char* what;
        QWidget* (*behind)(frmGuide*);
    } cases[] = {
        {"the guide's check box", [](frmGuide* g) { return g->chkDoNotShow->Widget(); }},
        {"the guide's Close button", [](frmGuide* g) { return g->cmdClose->Widget(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Focus(printing->txtCompany);
        printing->txtCompany->SetText(QString());
        printing->txtSort->SetText(QString());
        QWidget* behind = c.behind(guide);
        WindowSystemKey(behind, Qt::Key_Space);
        WindowSystemKey(behind, Qt::Key_Tab);
        WindowSystemKey(behind, Qt::Key_A);
        EXPECT_EQ(guide->chkDoNotShow->Value(), 0) << "no setting of the guide changes";
        EXPECT_EQ(guide->closeClicks, 0);
        EXPECT_EQ(printing->txtCompany->Text(), " ") << "Space typed in the box with the cursor";
        EXPECT_EQ(printing->txtSort->Text().toLower(), "a") << "Tab went on in the printing screen";
        EXPECT_EQ(printing->ActiveControl(), printing->txtSort);
        EXPECT_EQ(ui::Forms::Main()->MdiArea()->activeSubWindow(), front) << "the printing screen stays in front";
    }
}

TEST_F(FrontWindowKeysTest, KeysTypedInTheScreenInFrontStayThere)
{
    WindowSystemKey(printing->txtCompany->FocusWidget(), Qt::Key_B);
    EXPECT_EQ(printing->txtCompany->Text().toLower(), "b");
    EXPECT_EQ(guide->chkDoNotShow->Value(), 0);
}

TEST_F(FrontWindowKeysTest, AWindowOpenedInFrontTakesTheKeysAndGivesThemBackWhenItCloses)
{
    QWidget* main = ui::Forms::Main()->MainWindow();
    ASSERT_EQ(QApplication::activeWindow(), main);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "the first window" : "a second window after the first closed");
        auto* preview = new QWidget(nullptr, Qt::Window);
        preview->setAttribute(Qt::WA_DeleteOnClose);
        preview->setWindowTitle("Preview");
        preview->resize(400, 300);
        preview->show();
        Settle();
        EXPECT_EQ(QApplication::activeWindow(), preview) << "the window in front has the keys";
        preview->close();
        Settle();
        EXPECT_EQ(QApplication::activeWindow(), main) << "the window that opened it has them back";
        EXPECT_EQ(QApplication::focusWidget(), printing->txtCompany->FocusWidget()) << "the cursor where it was";
    }
}

// Two windows in front, the second shown once the first had the keys or at once after it (two
// previews of one run): each one closed gives the keys to the one shown before it, then to the
// window that opened them.
TEST_F(FrontWindowKeysTest, TwoWindowsInFrontGiveTheKeysBackInTurn)
{
    QWidget* main = ui::Forms::Main()->MainWindow();
    for (const bool atOnce : {false, true}) {
        SCOPED_TRACE(atOnce ? "shown at once" : "the second shown once the first had the keys");
        auto* first = new QWidget(nullptr, Qt::Window);
        first->resize(400, 300);
        first->show();
        if (!atOnce)
            Settle();
        auto* second = new QWidget(nullptr, Qt::Window);
        second->resize(400, 300);
        second->show();
        Settle();
        EXPECT_EQ(QApplication::activeWindow(), second);
        second->close();
        Settle();
        EXPECT_EQ(QApplication::activeWindow(), first);
        first->close();
        Settle();
        EXPECT_EQ(QApplication::activeWindow(), main);
        delete second;
        delete first;
    }
}

} // namespace
