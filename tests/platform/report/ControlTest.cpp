// The report control as the runners drive it: destinations, printers, section heights, the
// failure numbers, and the preview window.
#include "ReportTestSupport.h"
#include "platform/db/Database.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/ReportControl.h"
#include "support/FaultyFiles.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPointer>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace report;
using report_testing::FakePrinters;
using report_testing::WriteFile;
using testing_support::ProgramFolder;

namespace {

// Gives each test a control ready to run on a table of three names, with fake printers in place of
// real ones. Destination, printer and window settings are left to the test.
class ControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        database = testing_support::CreateEmptyDatabase(folder);
        database->Execute(QStringLiteral("CREATE TABLE Names (ID INTEGER, NAME TEXT)"));
        for (int i = 1; i <= 3; ++i)
            database->Execute(QStringLiteral("INSERT INTO Names VALUES (?, ?)"), {db::Value(i), db::Value(QStringLiteral("Name %1").arg(i))});
        // Grouping by ID with a page break after each footer turns the three rows into three
        // pages, one name on each. The 360-high header puts the name at 360 from the top unless a
        // test changes that height.
        WriteFile(folder.file(QStringLiteral("Forms1/names.rpt")), R"({"format": 1, "data": {"source": "Names", "orderBy": ["ID"]},
          "groups": [{"field": "ID"}],
          "sections": [{"name": "GH1", "height": 360},
                       {"name": "detail", "height": 400, "items": [{"type": "field", "field": "NAME", "x": 0, "y": 0, "w": 3000, "h": 300}]},
                       {"name": "GF1", "height": 360, "newPageAfter": true}]})");
        // The template was written as names.rpt and is asked for as NAMES.rpt. The lookup has to
        // ignore case, and the print job carries the name as it is on disk.
        rpt.SetReportFileName(folder.file(QStringLiteral("Forms1/NAMES.rpt")));
        rpt.SetDataFiles(0, database->Path());
        // A newline stands before the password, and the control must still open the database with
        // it: the print test below succeeds without being handed a connection.
        rpt.SetPassword(QStringLiteral("\n") + testing_support::TestDatabasePassword());
    }

    // Members are destroyed in reverse order, so the folder outlasts the database that was created
    // in it.
    ProgramFolder folder{false};
    std::unique_ptr<db::Database> database;
    ReportControl rpt;
    FakePrinters printers;
};

TEST_F(ControlTest, PrintsEveryPageOnTheNamedPrinterThroughItsOwnConnection)
{
    rpt.SetDestination(crptToPrinter);
    rpt.SetPrinterName(QStringLiteral("front desk"));
    rpt.SetCopiesToPrinter(2);
    // SetConnection was not called, so the control opens the database itself from the data file
    // and password given in SetUp.
    EXPECT_EQ(rpt.PrintReport(), 0);
    EXPECT_EQ(rpt.LastErrorNumber(), 0);
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_EQ(printers.jobs[0].printer, QStringLiteral("front desk"));
    // The page count is for a single copy: two copies of three pages are recorded as 3 pages and 2
    // copies, not as 6 pages.
    EXPECT_EQ(printers.jobs[0].pages, 3);
    EXPECT_EQ(printers.jobs[0].copies, 2);
    EXPECT_EQ(printers.jobs[0].name, QStringLiteral("names.rpt"));
    EXPECT_EQ(printers.jobs[0].firstPageTexts, QStringList{QStringLiteral("Name 1")});
}

TEST_F(ControlTest, FailuresGiveTheRunnersNumbersAndNothingIsPrinted)
{
    // Each case spoils one setting through arrange and names the number that PrintReport must
    // return for it.
    struct Case { const char* what; std::function<void()> arrange; int number; };
    const Case cases[] = {
        {"printer not installed", [&] { rpt.SetPrinterName(QStringLiteral("Gone")); }, errObjectNotSet},
        {"no printer at all", [&] { rpt.SetPrinterName(QString()); }, errObjectNotSet},
        {"print cancelled", [&] { printers.cancelOn = QStringLiteral("Office Laser"); }, errCancelled},
        {"template missing", [&] { rpt.SetReportFileName(folder.file(QStringLiteral("Forms1/payerlist.rpt"))); }, errSubscriptOutOfRange},
        {"section missing", [&] { rpt.SetSectionMinHeight(0, QStringLiteral("GH2;780")); }, errSubscriptOutOfRange},
        {"section text without a height", [&] { rpt.SetSectionMinHeight(1, QStringLiteral("GF1")); }, errSubscriptOutOfRange},
        {"wrong database password", [&] { rpt.SetPassword(QStringLiteral("\nnot it")); }, errNoData},
    };
    // The control and the printers carry their settings from case to case, so every setting a case
    // can spoil is first put back to a working value. Only then does arrange run; the other way
    // round it would be undone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rpt.SetReportFileName(folder.file(QStringLiteral("Forms1/names.rpt")));
        rpt.SetPassword(testing_support::TestDatabasePassword());
        // The text is a section name and a height parted by a semicolon. These two repeat the
        // template's own heights and so change nothing; the first argument is the slot that a case
        // may overwrite.
        rpt.SetSectionMinHeight(0, QStringLiteral("GH1;360"));
        rpt.SetSectionMinHeight(1, QStringLiteral("GF1;360"));
        rpt.SetPrinterName(QStringLiteral("Office Laser"));
        printers.cancelOn.clear();
        rpt.SetDestination(crptToPrinter);
        c.arrange();
        EXPECT_EQ(rpt.PrintReport(), c.number);
        EXPECT_EQ(rpt.LastErrorNumber(), c.number);
        EXPECT_FALSE(rpt.LastErrorString().isEmpty());
        rpt.Reset();                                   // keeps the last error for the runner to read
        EXPECT_EQ(rpt.LastErrorNumber(), c.number);
    }
    // This covers the cancelled run as well: it leaves no job behind, not even an empty one.
    EXPECT_TRUE(printers.jobs.empty());
}

TEST_F(ControlTest, SectionHeightsAndMarginMoveThePrintedPage)
{
    rpt.SetDestination(crptToFile);
    rpt.SetPrintFileName(folder.file(QStringLiteral("moved.pdf")));
    // The header grows from 360 to 780 and pushes the name down to y 780, while the left margin
    // moves it from x 0 to 1080. The rectangles checked below start at that point and have the
    // field's own size, 3000 by 300.
    rpt.SetSectionMinHeight(0, QStringLiteral("GH1;780"));
    rpt.SetSectionMinHeight(1, QStringLiteral("GF1;-60"));   // a negative height counts as none
    rpt.SetLeftMargin(1080);
    rpt.SetConnection(database.get());
    ASSERT_EQ(rpt.PrintReport(), 0) << rpt.LastErrorString().toStdString();
    const auto words = report_testing::PdfWords(folder.file(QStringLiteral("moved.pdf")));
    EXPECT_EQ(report_testing::WordsIn(words, 0, QRect(1080, 780, 3000, 300)), QStringLiteral("Name 1"));
    // Pages count from 0, so 2 is the third page. The same rectangle fits there because each page
    // starts with its own group header.
    EXPECT_EQ(report_testing::WordsIn(words, 2, QRect(1080, 780, 3000, 300)), QStringLiteral("Name 3"));
}

TEST_F(ControlTest, PreviewPagesThroughAndSavesAsPdfWhenTheRunAllowsIt)
{
    // Answers the dialogs the preview opens. Expectations are queued before the call that raises
    // the dialog, and VerifyAndClear at the end checks them.
    testing_support::ScriptedDialogs dialogs;
    rpt.SetDestination(crptToWindow);
    rpt.SetWindowLeft(100);
    rpt.SetWindowTop(50);
    rpt.SetWindowWidth(1000);
    rpt.SetWindowHeight(700);
    ASSERT_EQ(rpt.PrintReport(), 0);
    PreviewWindow* preview = rpt.LastPreview();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->geometry().size(), QSize(1000, 700));
    EXPECT_EQ(preview->pageLabel()->text(), QStringLiteral("Page 1 of 3"));
    // From page 1 this goes to 2, then to the last page, 3. The further NextPage has nowhere to go
    // and must stay there.
    preview->NextPage();
    preview->LastPage();
    preview->NextPage();
    EXPECT_EQ(preview->pageLabel()->text(), QStringLiteral("Page 3 of 3"));
    // The page opens fitting the window's width: all of it across, with little room to spare.
    EXPECT_TRUE(preview->FitsPageWidth());
    // A picture is written only when FILARION_SHOTS names a folder; otherwise the test leaves
    // none.
    if (const QString shots = qEnvironmentVariable("FILARION_SHOTS"); !shots.isEmpty())
        testing_support::SaveWidgetPicture(preview, shots + QStringLiteral("/preview_fits_page_width.png"));
    EXPECT_LE(preview->shownImage().width(), 1000);
    EXPECT_GT(preview->shownImage().width(), 900);
    // The page must be fitted again on resizing: with 1200 to fill, its picture has to be wider
    // than 1100, which the earlier size, at most 1000, could not meet.
    preview->resize(1200, 700);
    EXPECT_LE(preview->shownImage().width(), 1200) << "and follows the window's width";
    EXPECT_GT(preview->shownImage().width(), 1100);
    // Choosing a zoom ends the fitting to the width. From then on the picture follows the factor
    // alone, so doubling the factor doubles the width exactly.
    preview->SetZoom(1.0);
    EXPECT_FALSE(preview->FitsPageWidth());
    const int width = preview->shownImage().width();
    preview->SetZoom(2.0);
    EXPECT_EQ(preview->shownImage().width(), width * 2);

    // The rows stay in the preview after the table is emptied, as the print run does.
    database->Execute(QStringLiteral("DELETE FROM Names"));
    const QString pdf = folder.file(QStringLiteral("saved.pdf"));
    dialogs.ExpectSaveFile(pdf);
    EXPECT_TRUE(preview->SaveAsPdf());
    EXPECT_EQ(report_testing::PdfPageText(pdf, 2), QStringLiteral("Name 3"));
    // Printing from the preview asks for the printer in a dialog, and all three pages go out as
    // one job although the table is now empty.
    dialogs.ExpectPrinter(QStringLiteral("Office Laser"));
    EXPECT_TRUE(preview->PrintFromPreview());
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_EQ(printers.jobs[0].pages, 3);
    preview->close();

    // A tax-form preview offers neither printing nor saving.
    rpt.SetMember(memberPreviewPrint, false);
    rpt.SetMember(memberPreviewSave, false);
    // The table was emptied above, so a row is added to give the next run something to show.
    database->Execute(QStringLiteral("INSERT INTO Names VALUES (9, 'Nine')"));
    ASSERT_EQ(rpt.PrintReport(), 0);
    preview = rpt.LastPreview();
    ASSERT_TRUE(preview);
    // isVisibleTo asks whether the button would show whenever the preview does, so the answer does
    // not depend on the window being on screen.
    EXPECT_FALSE(preview->printButton()->isVisibleTo(preview));
    EXPECT_FALSE(preview->saveButton()->isVisibleTo(preview));
    // Hiding the button is not the only bar: a direct call is refused too, and no save dialog is
    // scripted for it.
    EXPECT_FALSE(preview->SaveAsPdf());

    // Escape closes the preview.
    QPointer<PreviewWindow> escaped = preview;
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(preview, &escape);
    // Deletion through deleteLater waits for an event loop, which the test does not run, so it is
    // delivered by hand before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(escaped.isNull());
    dialogs.VerifyAndClear();
}

TEST_F(ControlTest, AFileThatCannotBeWrittenIsAFailure)
{
    // The parent folders do not exist, and the control is expected to fail with errOutputFailed
    // rather than create them.
    rpt.SetDestination(crptToFile);
    rpt.SetPrintFileName(folder.file(QStringLiteral("no/such/folder/out.pdf")));
    EXPECT_EQ(rpt.PrintReport(), errOutputFailed);
}

// A preview saved as PDF where the file cannot be written whole (a full disk, a read-only
// folder): the failure is said with its cause, and nothing is left under the chosen name; a file
// that was there (the user said to replace it) stays as it was. Written whole, the PDF reads back.
TEST_F(ControlTest, APdfThatCannotBeWrittenWholeIsSaidAndLeavesNoFile)
{
    testing_support::ScriptedDialogs dialogs;
    rpt.SetDestination(crptToWindow);
    ASSERT_EQ(rpt.PrintReport(), 0);
    QPointer<PreviewWindow> preview = rpt.LastPreview();
    ASSERT_TRUE(preview);
    // The test disks are mounted on this subfolder only, so the database and the template beside
    // it stay usable.
    const QString place = folder.file(QStringLiteral("pdfs"));
    ASSERT_TRUE(QDir().mkpath(place));
    const QString fresh = place + QStringLiteral("/names.pdf");
    const QString kept = place + QStringLiteral("/kept.pdf");
    // Written before any disk is mounted, yet both cases expect to find it in place, so the mount
    // has to keep showing what the folder already held.
    testing_support::WriteFile(kept, "an older PDF");
    struct Case {
        const char* name;
        std::function<std::unique_ptr<testing_support::TestMount>(QString*)> disk;
        QString cause;
    };
    const std::vector<Case> cases = {
        {"a full disk",
         [&](QString* refused) {
             auto disk = testing_support::TestMount::SmallDisk(place, 256 * 1024, refused);
             if (disk)
                 testing_support::FillDisk(place, 1024);
             return disk;
         },
         QStringLiteral("The disk is full.")},
        {"a read-only folder", [&](QString* refused) { return testing_support::TestMount::ReadOnly(place, refused); },
         QStringLiteral("The folder ") + place + QStringLiteral(" is on read-only media.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString refused;
        // The mount lasts as long as this variable, that is, for one pass of the loop. The next
        // case and the successful save after the loop therefore start from an ordinary folder.
        auto disk = c.disk(&refused);
        // A machine that cannot provide the disk fails the test with the reason given, but the
        // remaining cases still run.
        if (!disk) {
            ADD_FAILURE() << "no test disk: " << refused.toStdString();
            continue;
        }
        // A new name goes straight to the failure message. For the existing file the question
        // about replacing comes first, and even after a yes the old file must survive.
        for (const QString& chosen : {fresh, kept}) {
            dialogs.ExpectSaveFile(chosen);
            if (chosen == kept)
                dialogs.ExpectMsgBox(kept + QStringLiteral(" already exists.\r\nDo you want to replace it?"), ui::vbYes);
            dialogs.ExpectMsgBox(QStringLiteral("The PDF could not be saved as:\r\n") + chosen + QStringLiteral("\r\n") + c.cause,
                                 ui::vbOK, QStringLiteral("Save as PDF"));
            EXPECT_FALSE(preview->SaveAsPdf());
            dialogs.VerifyAndClear();
        }
        EXPECT_FALSE(QFile::exists(fresh));
        EXPECT_EQ(testing_support::FileBytes(kept), QByteArray("an older PDF"));
        // Hidden files are listed too, so a leftover part file is found even under a name starting
        // with a dot.
        EXPECT_EQ(QDir(place).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("part")), QStringList());
    }
    // The same preview is saved again after both failures, which shows that they did not spoil it.
    // Now the old file is replaced, and its third page reads back.
    dialogs.ExpectSaveFile(kept);
    dialogs.ExpectMsgBox(kept + QStringLiteral(" already exists.\r\nDo you want to replace it?"), ui::vbYes);
    EXPECT_TRUE(preview->SaveAsPdf());
    dialogs.VerifyAndClear();
    EXPECT_EQ(report_testing::PdfPageText(kept, 2), QStringLiteral("Name 3"));
    EXPECT_EQ(QDir(place).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("kept.pdf")}));
    preview->close();
}

// A PDF saved under the longest name the file system takes (255 bytes) is saved: the part file
// it is written through has a short name of the program's own.
TEST_F(ControlTest, APdfTakesTheLongestNameTheFolderTakes)
{
    testing_support::ScriptedDialogs dialogs;
    rpt.SetDestination(crptToWindow);
    ASSERT_EQ(rpt.PrintReport(), 0);
    QPointer<PreviewWindow> preview = rpt.LastPreview();
    ASSERT_TRUE(preview);
    const QString place = folder.file(QStringLiteral("long"));
    ASSERT_TRUE(QDir().mkpath(place));
    // 251 letters and the four characters of .pdf make 255 bytes, so any suffix added to this name
    // for a temporary file would go over the limit.
    const QString name = QString(251, QLatin1Char('n')) + QStringLiteral(".pdf");
    dialogs.ExpectSaveFile(place + QLatin1Char('/') + name);
    EXPECT_TRUE(preview->SaveAsPdf());
    dialogs.VerifyAndClear();
    EXPECT_EQ(report_testing::PdfPageText(place + QLatin1Char('/') + name, 2), QStringLiteral("Name 3"));
    // Only the finished PDF may remain, with no part file beside it, hidden or not.
    EXPECT_EQ(QDir(place).entryList(QDir::Files | QDir::Hidden), QStringList({name}));
    preview->close();
}

} // namespace
