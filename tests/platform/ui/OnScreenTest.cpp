// Every window opens inside the screen: where it would run past an edge (a report's preview sized
// for the main window's area under a frame larger than guessed), it is moved in, and made smaller
// where it may be; the main window gets the screen's available area where no window manager
// maximises it; a screen larger than the main window's area scrolls into view.
#include "platform/ui/Internal.h"
#include "platform/ui/Ui.h"
#include "support/Drivers.h"
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollBar>
#include <QWidget>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

QString Text(const QRect& r) { return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

// The decision as a function of the screen: 1280x720 and 1366x768, with no window manager (no
// frame) and under one (a title bar and thin borders), a panel at the top of one.
TEST(OnScreen, AWindowIsPlacedInsideTheAvailableAreaAndMadeSmallerWhereItMayBe)
{
    const QMargins none;
    const QMargins wm(1, 20, 1, 5);
    const QSize anySize(0, 0), noLimit(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const struct {
        const char* what;
        QRect available;
        QMargins frame;
        QRect client;
        QSize minimum, maximum;
        QRect expected;
    } cases[] = {
        {"inside: left alone", {0, 0, 1280, 720}, wm, {200, 150, 600, 400}, anySize, noLimit, {200, 150, 600, 400}},
        {"inside, no frame", {0, 0, 1366, 768}, none, {0, 0, 1366, 768}, anySize, noLimit, {0, 0, 1366, 768}},
        {"a preview sized for the main window's area, 20 px past the bottom", {0, 0, 1280, 720}, wm,
         {1, 66, 1278, 669}, anySize, noLimit, {1, 46, 1278, 669}},
        {"past the right edge: moved left", {0, 0, 1366, 768}, wm, {1000, 100, 500, 300}, anySize, noLimit, {865, 100, 500, 300}},
        {"above and left of the screen: moved in", {0, 0, 1280, 720}, wm, {-50, -30, 400, 300}, anySize, noLimit, {1, 20, 400, 300}},
        {"under a panel at the top", {0, 24, 1280, 696}, none, {100, 0, 400, 300}, anySize, noLimit, {100, 24, 400, 300}},
        {"larger than the screen, sizable: the whole area", {0, 0, 1280, 720}, wm, {0, 0, 1600, 900}, anySize, noLimit,
         {1, 20, 1278, 695}},
        {"larger, sizable down to a minimum", {0, 0, 1280, 720}, none, {40, 40, 1600, 900}, {1300, 400}, noLimit,
         {0, 0, 1300, 720}},
        {"larger, fixed size: its title bar at the top left", {0, 0, 1280, 720}, wm, {300, 300, 1400, 800}, {1400, 800},
         {1400, 800}, {1, 20, 1400, 800}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QRect got = ui::detail::FitOnScreen(c.client, c.frame, c.available, c.minimum, c.maximum);
        EXPECT_EQ(got, c.expected) << Text(got).toStdString();
        if (c.minimum.width() <= c.available.width() && c.minimum.height() <= c.available.height()) {
            EXPECT_TRUE(c.available.contains(got.marginsAdded(c.frame))) << Text(got.marginsAdded(c.frame)).toStdString();
        }
    }
}

// The main window where nothing maximises it: the whole area, large enough for the form screens
// (the 1095-C and the data list beside it take 1200x650) on both screens the program is used on.
TEST(OnScreen, TheMainWindowTakesTheAvailableAreaWhereNoWindowManagerMaximisesIt)
{
    for (const QRect available : {QRect(0, 0, 1366, 768), QRect(0, 0, 1280, 720)}) {
        SCOPED_TRACE(Text(available).toStdString());
        const QRect bare = ui::detail::MaximisedArea(available, QMargins());
        EXPECT_EQ(bare, available) << "no window manager: no frame";
        const QRect framed = ui::detail::MaximisedArea(available, QMargins(0, 19, 0, 0));
        EXPECT_TRUE(available.contains(framed.marginsAdded(QMargins(0, 19, 0, 0))));
        for (const QRect& r : {bare, framed}) {
            EXPECT_GE(r.width(), 1200);
            EXPECT_GE(r.height(), 650);
        }
    }
}

class OnScreenWindows : public ScreenTest {};

// Windows shown on the tests' screen: one placed to run past the bottom (as a preview sized for the
// main window's area), one larger than the screen that may be resized, and one pinned to its size.
TEST_F(OnScreenWindows, AWindowShownPastTheScreensEdgeOpensInsideIt)
{
    ShowMainWindowHost(); // the rule is the kit's: a window of any kind is kept inside
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* what;
        QRect geometry;
        bool fixed;
    };
    const Case cases[] = {
        {"20 px past the bottom", QRect(available.left() + 10, available.bottom() - 300, 400, 320), false},
        {"past the right edge", QRect(available.right() - 100, available.top() + 50, 300, 200), false},
        {"larger than the screen", QRect(available.left(), available.top(), available.width() + 300, available.height() + 200), false},
        {"larger and pinned to its size", QRect(available.left() + 50, available.top() + 50, available.width() + 100, 300), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window(nullptr, Qt::Window);
        window.setGeometry(c.geometry);
        if (c.fixed)
            window.setFixedSize(c.geometry.size());
        window.show();
        Settle();
        const QRect frame = window.frameGeometry();
        if (c.fixed) {
            EXPECT_EQ(window.size(), c.geometry.size()) << "a window pinned to its size keeps it";
            EXPECT_EQ(frame.left(), available.left()) << "its title bar begins at the screen's left edge";
            EXPECT_TRUE(frame.top() >= available.top() && frame.bottom() <= available.bottom()) << Text(frame).toStdString();
        } else {
            EXPECT_TRUE(available.contains(frame)) << Text(frame).toStdString() << " on " << Text(available).toStdString();
        }
        // Shown again where the code puts it: inside again.
        window.hide();
        window.move(c.geometry.topLeft());
        window.show();
        Settle();
        if (!c.fixed) {
            EXPECT_TRUE(available.contains(window.frameGeometry())) << Text(window.frameGeometry()).toStdString();
        }
    }
}

class frmSmall : public ui::Form {
public:
    frmSmall() : ui::Form("frmSmall")
    {
        SetCaption("Small");
        SetClientSize(3000, 1500);
    }
};

class frmCover : public ui::Form {
public:
    frmCover() : ui::Form("frmCover") { SetBorderStyle(ui::vbBSNone); }
};

class frmWide : public ui::Form {
public:
    frmWide() : ui::Form("frmWide")
    {
        SetCaption("Wide");
        SetClientSize(30000, 3000); // 2000 pixels: wider than any screen's main window
        txtFar = new ui::TextBox(this, "txtFar");
        txtFar->Move(28000, 600, 1500, 315);
    }
    ui::TextBox* txtFar;
};

// A main window asked to be maximised has the screen's available area as its own size before it
// shows; a screen wider than its area scrolls: the area shows a scroll bar that brings the far
// edge of the screen into view. The scroll bar takes room from the area, and the main window's
// Resize runs for it (what covers the area keeps to it). A screen that no code places opens in the
// part of the area that shows, however far it scrolls.
TEST_F(OnScreenWindows, TheMainWindowFillsTheScreenAndAScreenLargerThanItScrolls)
{
    auto* host = new ui::MdiForm("frmScrollHost");
    ui::Forms::LoadInstance(std::unique_ptr<ui::Form>(host));
    ui::Forms::SetMain(host);
    host->SetWindowState(ui::vbMaximized);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(host->MainWindow()->geometry(), available) << Text(host->MainWindow()->geometry()).toStdString() << " before it shows";
    ShowForm(host);
    EXPECT_TRUE(available.contains(host->MainWindow()->frameGeometry()));

    int resizes = 0;
    host->OnResize = [&] { ++resizes; };
    auto* wide = ui::Forms::Get<frmWide>();
    ShowForm(wide);
    QMdiArea* area = host->MdiArea();
    Settle();
    QScrollBar* bar = area->horizontalScrollBar();
    ASSERT_TRUE(bar->isVisible()) << "no scroll bar for a screen wider than the area";
    EXPECT_GT(resizes, 0) << "the area lost the scroll bar's room without a Resize";
    EXPECT_EQ(host->ScaleHeight(), ui::PixelsToTwips(area->viewport()->height()));

    // A picture covering the area behind the screens, as the program's is.
    auto* cover = ui::Forms::Get<frmCover>();
    cover->Move(0, 0, ui::PixelsToTwips(area->viewport()->width()), ui::PixelsToTwips(area->viewport()->height()));
    ShowForm(cover);
    auto* small = ui::Forms::Get<frmSmall>();
    ShowForm(small);
    const QRect placed = testing_support::KitAccess::Window(*small)->geometry();
    EXPECT_TRUE(area->viewport()->rect().contains(placed)) << Text(placed).toStdString();
    small->Unload();
    Settle();
    bar->setValue(bar->maximum());
    Settle();
    const QRect far(wide->txtFar->Widget()->mapTo(area->viewport(), QPoint(0, 0)), wide->txtFar->Widget()->size());
    EXPECT_TRUE(area->viewport()->rect().contains(far)) << "the far box scrolled into view: " << Text(far).toStdString();
}

} // namespace
