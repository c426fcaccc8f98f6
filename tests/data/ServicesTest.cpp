/*
 * Exercises the program's small shared services: the program folder's path, INI values, message
 * boxes, the error log, the help command, pauses and the placing of windows. Tests that touch
 * files get a program folder of their own, through which the services find their paths. Tests that
 * raise boxes queue the expected ones first, call the service, then verify the queue and inspect
 * the record of what was shown. The placement tests share a set of windows with known inner sizes
 * and compare positions in twips. Environment variables and globals that a test changes are put
 * back, since all tests run in one process.
 */
#include "data/DBObj.h"
#include "support/FaultyFiles.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include <gtest/gtest.h>
#include "data/Services.h"
#include "platform/ui/Forms.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

using testing_support::ScriptedDialogs;

namespace {

// Replaces the file's whole content; the file is closed on return, so a reader sees all of it. A
// failed ASSERT leaves only this helper, not the test that called it.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

} // namespace

TEST(Services, AppPathIsTheProgramFolderWithOneTrailingSlash)
{
    testing_support::ProgramFolder folder(false);
    EXPECT_EQ(AppPath(), folder.path());
    const QByteArray old = qgetenv("FILARION_HOME");
    // The value already ends in a slash and must come back without a second one.
    qputenv("FILARION_HOME", "/opt/filarion/");
    EXPECT_EQ(AppPath(), "/opt/filarion/");
    // The environment belongs to the whole process, so a value left here would send later tests to
    // another folder.
    qputenv("FILARION_HOME", old);
}

TEST(Services, ReadIniValueMatchingRules)
{
    testing_support::ProgramFolder folder(false);
    const QString ini = folder.file("WebService.ini");
    const struct {
        const char* content;
        const char* value;
    } cases[] = {
        {"[WebService]\r\nURL=X\r\n", "X"},
        {"[webservice]\nurl=X\n", "X"},
        {"[WebService]\nURL = X\n", ""},                 // a blank before the equals sign
        {" [WebService]\nURL=X\n", ""},                  // the header holds nothing but the name
        {"[WebService]\n[Other]\nURL=X\n", ""},          // a second header ends the section
        {"[WebService]\nURL=a=b\n", "a=b"},
        {"[WebService]\nURL=https://Host/Path \n", "https://Host/Path "}, // letter case and blanks kept
        {"[WebService]\nURL=[x]\nURL=Y\n", ""},          // a key line holding "[" ends the section
        {"URL=X\n[WebService]\n", ""},                   // key lines before any header
        {"[WebService]\nURL=first\nURL=second\n", "first"},
        {"[A]\nURL=1\n[WebService]\nKey=2\n[WebService]\nURL=3\n", "3"}, // a later section of the name
        {"[WebService]\rURL=cr\r", "cr"},
    };
    for (const auto& c : cases) {
        // One file is rewritten for each case, so a value kept from the case before would show up
        // as a wrong answer.
        writeFile(ini, c.content);
        EXPECT_EQ(ReadIniValue(ini, "WebService", "URL"), QString::fromLatin1(c.value)) << c.content;
    }

    const QString missing = folder.file("Missing.ini");
    // Asking for a value in a missing file gives an empty text and leaves an empty file behind, as
    // the next two checks show.
    EXPECT_EQ(ReadIniValue(missing, "WebService", "URL"), "");
    EXPECT_TRUE(QFile::exists(missing));
    EXPECT_EQ(QFileInfo(missing).size(), 0);

    // The file cannot be made either when its folder does not exist, and that failure reaches the
    // caller as an exception.
    EXPECT_THROW(ReadIniValue(folder.file("no/such/folder/x.ini"), "A", "B"), std::exception);
}

TEST(Services, QuickReferenceHintText)
{
    ScriptedDialogs boxes;
    boxes.ExpectMsgBox("Please refer to the Quick Reference on \r\nhow to use Filarion.\r\n\r\n(The Link is at the LOWER LEFT CORNER.)",
                       ui::vbOK, "Quick Reference");
    ShowQuickReferenceHint();
    boxes.VerifyAndClear();
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].icon, ui::vbQuestion);
    EXPECT_EQ(boxes.Shown()[0].buttons, ui::vbOKOnly);
}

// The dialog answers with the position of the button, which becomes a standard number: first 6
// (Yes), second 7 (No), third 2 (Cancel), whatever the captions say.
TEST(Services, MessageBoxExReturnsTheStandardButtonNumbers)
{
    ScriptedDialogs boxes;
    for (int button : {1, 2, 3})
        boxes.ExpectMessageBoxEx("Overwrite or add?", button, "Import Data");
    // 32 asks for the question icon and 512 for the third button as default; both are checked in
    // the record below.
    for (int expected : {6, 7, 2})
        EXPECT_EQ(MessageBoxEx("Overwrite or add?", "Import Data", 32, 512, 0, 0, "Overwrite", "Add", "Cancel"), expected);
    boxes.VerifyAndClear();
    ASSERT_EQ(boxes.Shown().size(), 3u);
    EXPECT_EQ(boxes.Shown()[0].captions, QStringList({"Overwrite", "Add", "Cancel"}));
    EXPECT_EQ(boxes.Shown()[0].icon, ui::vbQuestion);
    EXPECT_EQ(boxes.Shown()[0].defaultButton, 3);

    boxes.ExpectMessageBoxEx("Q", 2, "T");
    // With two captions the second button still gives 7, and flags of 0 make the first button the
    // default.
    EXPECT_EQ(MessageBoxEx("Q", "T", 0, 0, 0, 0, "Yes please", "No thanks"), 7);
    boxes.VerifyAndClear();
    EXPECT_EQ(boxes.Shown().back().captions.size(), 2);
    EXPECT_EQ(boxes.Shown().back().defaultButton, 1);

    // Without captions: a plain OK box, no icon.
    boxes.ExpectMsgBox("Plain", ui::vbOK, "T");
    // The same 32 and 512 are passed as above, but without captions they have no effect on the
    // box.
    EXPECT_EQ(MessageBoxEx("Plain", "T", 32, 512, 0, 0), ui::vbOK);
    boxes.VerifyAndClear();
    EXPECT_EQ(boxes.Shown().back().kind, "MsgBox");
    EXPECT_EQ(boxes.Shown().back().buttons, ui::vbOKOnly);
    EXPECT_EQ(boxes.Shown().back().icon, 0);
}

// The condition is handed back as the result, so a caller can test and log in one step; a true one
// does not even create the file.
TEST(Services, WriteErrorLogAppendsOnlyWhenTheConditionIsFalse)
{
    testing_support::ProgramFolder folder(false);
    EXPECT_TRUE(WriteErrorLog(true, "fine"));
    EXPECT_FALSE(QFile::exists(folder.file("error.log")));
    EXPECT_FALSE(WriteErrorLog(false, "first"));
    EXPECT_FALSE(WriteErrorLog(false, "second"));
    QFile f(folder.file("error.log"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // Each entry is date, tab, time, tab, text and CR LF. The anchors at both ends prove that the
    // file holds these two entries in order and nothing else.
    const QRegularExpression line("^\\d\\d-\\d\\d-\\d{4}\\t\\d\\d:\\d\\d:\\d\\d\\tfirst\\r\\n"
                                  "\\d\\d-\\d\\d-\\d{4}\\t\\d\\d:\\d\\d:\\d\\d\\tsecond\\r\\n$");
    EXPECT_TRUE(line.match(text).hasMatch()) << text.toStdString();
    EXPECT_TRUE(text.startsWith(QDate::currentDate().toString("MM-dd-yyyy")));
}

// The error log is a help, never a step of the action that writes it: a log that cannot be opened
// is passed over without a word or an exception, a line that did not fit whole is taken back, and
// a line an earlier run left cut short gets its end before the next entry.
TEST(Services, TheErrorLogNeverStopsItsCallerAndKeepsWholeLines)
{
    using namespace testing_support;
    const QRegularExpression stamp("\\d\\d-\\d\\d-\\d{4}\\t\\d\\d:\\d\\d:\\d\\d\\t");
    {
        SCOPED_TRACE("a log that cannot be opened");
        ProgramFolder folder(false);
        // A folder in the log's place cannot be opened for writing by any user, root included,
        // whom a read-only mode would not stop.
        ASSERT_TRUE(QDir().mkpath(folder.file("error.log")));
        bool returned = false;
        EXPECT_NO_THROW(returned = WriteErrorLog(false, "lost"));
        EXPECT_FALSE(returned);
    }
    {
        SCOPED_TRACE("a line cut short by an earlier run");
        ProgramFolder folder(false);
        // The old line has no line end. The next entry must add CR LF first, or both would run
        // together into one line.
        WriteFile(folder.file("error.log"), "04-01-2016\t10:00:00\tcut sh");
        WriteErrorLog(false, "next");
        const QString text = QString::fromUtf8(FileBytes(folder.file("error.log")));
        EXPECT_TRUE(QRegularExpression("^04-01-2016\\t10:00:00\\tcut sh\\r\\n" + stamp.pattern() + "next\\r\\n$").match(text).hasMatch())
            << text.toStdString();
    }
    {
        SCOPED_TRACE("a disk with room for part of a line");
        ProgramFolder folder(false);
        QString refused;
        // Needs the right to mount a disk over the program folder; where that is refused, the test
        // is skipped with the reason.
        auto disk = TestMount::SmallDisk(folder.path(), 64 * 1024, &refused);
        if (!disk)
            GTEST_SKIP() << refused.toStdString();
        // Written while there is still room, so that the log has content to compare with after the
        // failed write.
        EXPECT_FALSE(WriteErrorLog(false, "before the disk filled"));
        const QByteArray before = FileBytes(folder.file("error.log"));
        FillDisk(folder.path(), 16);
        // With its stamp and line end the entry comes to 4118 bytes, meant to be more than the
        // room left. Whatever part was written must be cut off again, leaving the earlier bytes
        // exactly.
        EXPECT_NO_THROW(WriteErrorLog(false, QString(4096, QLatin1Char('x'))));
        EXPECT_EQ(FileBytes(folder.file("error.log")), before) << "a part of the line was left";
    }
}

// Three calls raise two boxes. A help file name of blanks counts as none, command 3 with a name
// set passes without a box, and command 7 is refused.
TEST(Services, ShowWinHelpChecksTheHelpFileAndTheCommand)
{
    ScriptedDialogs boxes;
    boxes.ExpectMsgBox("No Help File Available", ui::vbOK, "DAR eva 2015");
    boxes.ExpectMsgBox("Invalid Help Command Value", ui::vbOK, "DAR eva 2015");
    const QString saved = gAppHelpFile;
    gAppHelpFile = "  ";
    ShowWinHelp(nullptr, 3);
    gAppHelpFile = "/x/Filarion2015.chm";
    ShowWinHelp(nullptr, 3);
    ShowWinHelp(nullptr, 7);
    gAppHelpFile = saved;
    boxes.VerifyAndClear();
    EXPECT_EQ(boxes.Shown().size(), 2u);
}

TEST(Services, PauseOfZeroReturnsAtOnce)
{
    QElapsedTimer t;
    t.start();
    Pause(0);
    Pause(-5);
    // The bound is wide so that a slow machine does not fail the test; a negative time must not
    // wait either.
    EXPECT_LT(t.elapsed(), 1000);
}

namespace {

// A main window and a background window of known inner sizes, removed again afterwards.
struct Windows {
    // The forms are handed over to ui::Forms, which owns them from then on. The main window is
    // registered and sized before the others are loaded.
    Windows()
    {
        main = static_cast<ui::MdiForm*>(ui::Forms::LoadInstance(std::make_unique<ui::MdiForm>("frmMain")));
        ui::Forms::SetMain(main);
        main->SetClientSize(15000, 9000);
        background = ui::Forms::LoadInstance(std::make_unique<ui::Form>("frmBackground"));
        background->SetClientSize(12000, 6000);
        SetBackgroundWindow(background);
        window = ui::Forms::LoadInstance(std::make_unique<ui::Form>("frmSide"));
        main->Show();
    }
    // Clears the background window before the forms are unloaded and the main window after, so
    // that later tests find neither registered.
    ~Windows()
    {
        SetBackgroundWindow(nullptr);
        ui::Forms::UnloadAll();
        ui::Forms::SetMain(nullptr);
    }
    // Borrowed pointers, valid until the destructor unloads the forms.
    ui::MdiForm* main;
    ui::Form* background;
    ui::Form* window;
};

} // namespace

TEST(Services, PlacementAgainstTheMainAndBackgroundWindows)
{
    // Positions land on whole pixels: within half a pixel (7 twips) of the twips computed.
    constexpr int px = 7;
    Windows w;
    w.window->SetClientSize(3000, 2000);
    CenterInMainWindow(*w.window);
    // 6400 twips of width and 4000 of height are held back before centring. In an area of 15000 by
    // 9000, a window of 3000 by 2000 lands at 2800, 1500.
    EXPECT_NEAR(w.window->Left(), std::max(0, (w.main->ScaleWidth() - 6400 - w.window->ScaleWidth()) / 2), px);
    EXPECT_NEAR(w.window->Top(), std::max(0, (w.main->ScaleHeight() - 4000 - w.window->ScaleHeight()) / 2), px);
    EXPECT_GT(w.window->Left(), 0) << w.main->ScaleWidth();

    // A window too large for the main window sits at the top left.
    w.window->SetClientSize(14000, 8000);
    // 15000 - 6400 - 14000 is below zero, and so is the height's sum; both are raised to 0.
    CenterInMainWindow(*w.window);
    EXPECT_EQ(w.window->Left(), 0);
    EXPECT_EQ(w.window->Top(), 0);

    // Taller than the background: its top at 0, its left edge at 100.
    DockBottomLeft(*w.window);
    EXPECT_EQ(w.window->Top(), 0);
    EXPECT_NEAR(w.window->Left(), 100, px);

    w.window->SetClientSize(3000, 2000);
    const int width = w.window->Width();
    DockBottomLeft(*w.window);
    // The window's bottom stays 200 twips above the background's: 6000 - 2000 - 200 gives 3800.
    // The 8000 high window above would have come to -2200, hence its top at 0.
    EXPECT_NEAR(w.window->Top(), w.background->ScaleHeight() - w.window->ScaleHeight() - 200, px);
    DockRightOfBackground(*w.window);
    EXPECT_NEAR(w.window->Top(), 10, px);
    // 100 twips left of the background's right edge, unless its frame would then run past the
    // main window's area.
    EXPECT_NEAR(w.window->Left(),
                std::min(w.background->ScaleWidth() - w.window->ScaleWidth() - 100, w.main->ScaleWidth() - w.window->Width()), px);
    // Docking at the right also stretches the window to the background's height less the 10 twips
    // at its top, about 5990.
    EXPECT_NEAR(w.window->Height(), w.background->ScaleHeight() - 10, px);
    EXPECT_EQ(w.window->Width(), width) << "the width is never changed";
}

TEST(Services, WindowsThatRunPastTheMainWindowComeBackInside)
{
    constexpr int px = 7;
    Windows w;
    w.window->SetClientSize(3000, 2000);
    // Leaves only 1000 twips of the width and 500 of the height inside, so both directions need
    // correcting.
    w.window->Move(w.main->ScaleWidth() - 1000, w.main->ScaleHeight() - 500);
    FitInMainWindow(*w.window);
    // The outer width counts here, not the inner one, so the frame too ends inside the area.
    EXPECT_NEAR(w.window->Left(), w.main->ScaleWidth() - w.window->Width(), px);
    EXPECT_NEAR(w.window->Top(), w.main->ScaleHeight() - w.window->Height(), px);

    // One inside stays where it is; one larger than the area keeps its place.
    w.window->Move(600, 450);
    FitInMainWindow(*w.window);
    EXPECT_NEAR(w.window->Left(), 600, px);
    EXPECT_NEAR(w.window->Top(), 450, px);
    // Wider than the area by 1500 twips: pulling the right edge inside would push the left edge
    // below zero, so the window stays at 300.
    w.window->SetClientSize(w.main->ScaleWidth() + 1500, 2000);
    w.window->Move(300, 450);
    FitInMainWindow(*w.window);
    EXPECT_NEAR(w.window->Left(), 300, px);
    EXPECT_NEAR(w.window->Top(), 450, px);
}
