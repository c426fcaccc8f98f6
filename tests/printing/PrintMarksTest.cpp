// A print mark means the paper came out: a form, transmittal or report is marked printed only
// when the printing system took the job, and a refusal names the printer and why. Each page of a
// 1095 is marked by its own print: page 1 in the form's PRINTED, the continuation page by itself,
// and the continuation page carries the employee's name and SSN to be matched to its page 1.
#include "PrintScreenFixture.h"
#include "platform/report/PrivateCups.h"
#include "printing/PrintRun.h"
#include "printing/ReportPreview.h"
#include "support/FaultyFiles.h"
#include "printing/modReportQueries.h"
#include "platform/report/ReportJob.h"
#include "platform/ui/Events.h"
#include <QApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

using report_testing::StandInSpooler;
using testing_support::Click;
using testing_support::Containing;
using testing_support::Pick;
using taxprint::TaxForm;

namespace {

class PrintMarks : public PrintScreen {
protected:
    void SetUp() override
    {
        PrintScreen::SetUp();
        AddEmployee(5, 1, "Ann", "Lee", "234-56-7890");
        AddFinished("1095C", 1, 5, "1");
        AddFinished("1095B", 1, 5, "1");
        // A third covered individual's line on the continuation page: the form has a page 3.
        Exec("UPDATE [1095C2] SET PART3_23A = 'Kid Lee', PART3_23B = '456-78-9012'");
        Exec("UPDATE [1095B2] SET PART4_29A = 'Kid Lee', PART4_29B = '456-78-9012'");
    }

    // Prints the 1095-C of employee 5 on blank paper, employee copy, landscape.
    void Print1095C(frmTaxPrint* f)
    {
        Pick(f->lstPayees, EntryOf(f->lstPayees, 5, "1"));
        Click(f->cmdPrint);
    }
    QString Refusal(const QString& printer, const QString& what)
    {
        return QStringLiteral("Error # 20530 - The printer \"%1\" did not take the job: %2. Nothing was printed.").arg(printer, what);
    }
};

TEST_F(PrintMarks, AFormTheQueueRefusesIsNotMarkedAndTheUserIsToldWhichPrinterAndWhy)
{
    StandInSpooler spool;
    frmTaxPrint* f = OpenWith("Acme", "1095-C");
    ChooseLaserEmployeeLandscape(f);
    const struct {
        const char* what;
        std::function<void()> arrange;
        QString message;
    } refusals[] = {
        {"rejecting jobs", [&] { spool.states["Office Laser"] = StandInSpooler::Rejecting("Rejecting Jobs"); },
         Refusal("Office Laser", "it is not accepting jobs (\"Rejecting Jobs\")")},
        {"stopped", [&] { spool.states["Office Laser"] = StandInSpooler::Stopped("Paused"); },
         Refusal("Office Laser", "it is stopped (\"Paused\")")},
        {"job refused", [&] { spool.refuseSubmit = "Unsupported document-format"; },
         Refusal("Office Laser", "Unsupported document-format")},
        {"printer gone", [&] { spool.listed = QStringList{"Front Desk"}; },
         "Please check your printer setup for ACA.\r\n\r\nThe printer \"Office Laser\" is not installed."},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.what);
        spool.states.clear();
        spool.refuseSubmit.clear();
        spool.listed = QStringList{"Office Laser", "Front Desk"};
        r.arrange();
        dialogs.ExpectMsgBox(r.message, ui::vbOK, QString::fromLatin1(kAppTitle));
        Print1095C(f);
        dialogs.VerifyAndClear();
        EXPECT_EQ(Printed("1095C", 5, "1"), 0);
        EXPECT_EQ(EntryOf(f->lstPayees, 5, "1"), 0) << "still waiting under the forms to print";
        EXPECT_EQ(f->lstPrinted->ListCount(), 0);
    }
    EXPECT_TRUE(spool.jobs.empty());

    spool.states.clear();
    spool.refuseSubmit.clear();
    spool.listed = QStringList{"Office Laser", "Front Desk"};
    Print1095C(f);
    ASSERT_EQ(spool.jobs.size(), 1u);
    EXPECT_EQ(spool.jobs[0].queue, "Office Laser");
    EXPECT_EQ(Printed("1095C", 5, "1"), -1);
    EXPECT_EQ(EntryOf(f->lstPrinted, 5, "1"), 0);
}

TEST_F(PrintMarks, ATransmittalAndAReportTheQueueRefusesMarkNothing)
{
    StandInSpooler spool;
    Exec("UPDATE [1095C] SET PRINTED = -1, YEAR = '94'");
    Exec("INSERT INTO [1094C] (COMPFEDID, CORRECTED, FEDERALID, P_NAME) VALUES (1, '', '20-1234567', 'Acme')");
    entryScreens().confirmAuthoritativePrint = [] { return true; };
    frmTaxPrint* f = OpenWith("Acme", "1094-C");
    Click(f->optA);
    spool.states["Office Laser"] = StandInSpooler::Rejecting("Rejecting Jobs");
    Pick(f->lstPayees, 0);
    dialogs.ExpectMsgBox(Containing("form for 1 "), ui::vbYes, "Print Tax Form");
    dialogs.ExpectMsgBox(Refusal("Office Laser", "it is not accepting jobs (\"Rejecting Jobs\")"), ui::vbOK, QString::fromLatin1(kAppTitle));
    Click(f->cmdPrint);
    dialogs.VerifyAndClear();
    EXPECT_EQ(Text("SELECT YEAR FROM [1095C] WHERE PERSID = 5"), "94");
    spool.states.clear();
    Pick(f->lstPayees, 0);
    dialogs.ExpectMsgBox(Containing("form for 1 "), ui::vbYes, "Print Tax Form");
    Click(f->cmdPrint);
    dialogs.VerifyAndClear();
    EXPECT_EQ(Text("SELECT YEAR FROM [1095C] WHERE PERSID = 5"), "C94");
    ASSERT_EQ(spool.jobs.size(), 1u);
    f->Unload();

    // A report printed from its preview: the refusal is shown, naming the printer.
    ASSERT_TRUE(reports::FillTempPayer());
    ASSERT_TRUE(reports::ReplaceQuery("MasterPayer", reports::MasterPayerSql("TIN")));
    QString name = "payerlist.rpt";
    ASSERT_EQ(reports::PreviewReport(name), 0);
    ASSERT_FALSE(reports::OpenReportPreviews().empty());
    report::PreviewWindow* preview = reports::OpenReportPreviews().back();
    spool.states["Front Desk"] = StandInSpooler::Stopped("Out of toner");
    // The message box hands the focus back to the window behind it when it closes.
    QWidget behind;
    behind.show();
    behind.activateWindow();
    testing_support::Settle();
    ASSERT_EQ(QApplication::activeWindow(), &behind);
    dialogs.ExpectPrinter("Front Desk");
    dialogs.ExpectMsgBox("The printer \"Front Desk\" did not take the job: it is stopped (\"Out of toner\"). Nothing was printed.",
                         ui::vbOK, "Print");
    EXPECT_FALSE(preview->PrintFromPreview());
    dialogs.VerifyAndClear();
    EXPECT_EQ(spool.jobs.size(), 1u);
    // After the refusal the preview is in front again.
    testing_support::Settle();
    EXPECT_EQ(QApplication::activeWindow(), preview);
    preview->close();
    testing_support::Settle();
}

// The same with a CUPS server of the test's own: a queue rejected with cupsreject and one stopped
// with cupsdisable take no 1095-C, and the form stays unprinted; once the queue takes jobs again,
// the form prints and is marked.
TEST_F(PrintMarks, ACupsQueueThatRejectsOrIsStoppedLeavesTheFormUnprinted)
{
    report_testing::PrivateCups cups;
    if (!cups.Running())
        GTEST_SKIP() << "No CUPS server of the test's own: " << cups.Failure().toStdString();
    ASSERT_TRUE(cups.AddQueue("FrontDesk"));
    const report_testing::ServerInUse server(cups.Server(), true);
    gTaxFormPrinter = PrinterInfo{"FrontDesk", "Local Raw Printer", "file:/dev/null"};

    frmTaxPrint* f = OpenWith("Acme", "1095-C");
    ChooseLaserEmployeeLandscape(f);
    ASSERT_TRUE(cups.Reject("FrontDesk", "Rejecting Jobs"));
    dialogs.ExpectMsgBox(Refusal("FrontDesk", "it is not accepting jobs (\"Rejecting Jobs\")"), ui::vbOK, QString::fromLatin1(kAppTitle));
    Print1095C(f);
    dialogs.VerifyAndClear();
    EXPECT_EQ(Printed("1095C", 5, "1"), 0);

    ASSERT_TRUE(cups.Accept("FrontDesk"));
    ASSERT_TRUE(cups.Stop("FrontDesk", "Paused"));
    dialogs.ExpectMsgBox(Refusal("FrontDesk", "it is stopped (\"Paused\")"), ui::vbOK, QString::fromLatin1(kAppTitle));
    Print1095C(f);
    dialogs.VerifyAndClear();
    EXPECT_EQ(Printed("1095C", 5, "1"), 0);
    EXPECT_TRUE(cups.Jobs().isEmpty());

    ASSERT_TRUE(cups.Start("FrontDesk"));
    Print1095C(f);
    AwaitJobs();
    EXPECT_EQ(Printed("1095C", 5, "1"), -1);
    ASSERT_EQ(cups.Jobs().size(), 1);
    const QString pdf = report_testing::WriteFile(folder.file("job.pdf"), cups.JobDocument(cups.Jobs().first()));
    EXPECT_TRUE(report_testing::PdfPageText(pdf, 0).contains("O'Neil"));
}

// A job the CUPS server took but did not print marks nothing: a queue that holds every job, and
// one whose backend fails the job after taking it (abort-job). The user is told which form and
// why. A queue that prints marks the form once its job has completed.
TEST_F(PrintMarks, ACupsJobTakenButNotPrintedLeavesTheFormUnprinted)
{
    report_testing::PrivateCups cups;
    if (!cups.Running())
        GTEST_SKIP() << "No CUPS server of the test's own: " << cups.Failure().toStdString();
    ASSERT_TRUE(cups.AddHoldingQueue("Holding"));
    ASSERT_TRUE(cups.AddFailingQueue("Jammed"));
    ASSERT_TRUE(cups.AddQueue("FrontDesk"));
    const report_testing::ServerInUse server(cups.Server(), true);

    frmTaxPrint* f = OpenWith("Acme", "1095-C");
    ChooseLaserEmployeeLandscape(f);
    // A held job may still print: it is not yet printed, and a print of the form again is asked.
    const QString again = "These forms went to the printer earlier, and the printing system may still have their jobs";
    const struct {
        const char* queue;
        QString message;
        bool asked;
    } cases[] = {
        {"Holding", taxprint::StillQueuedText("the queue holds the job (until someone releases it)") + "\r\n    Form 1095-C, Ann O'Neil",
         false},
        {"Jammed", "Not printed: the printing system aborted the job (\"The paper path is jammed\").", true},
    };
    testing_support::ScopedEnvironment limit("FILARION_PRINT_WATCH_MS", "300");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.queue);
        gTaxFormPrinter = PrinterInfo{c.queue, "", ""};
        if (c.asked)
            dialogs.ExpectMsgBox(Containing(again), ui::vbYes, "Print Tax Form");
        dialogs.ExpectMsgBox(c.message, ui::vbOK, QString::fromLatin1(kAppTitle));
        Print1095C(f);
        AwaitJobs();
        dialogs.VerifyAndClear();
        EXPECT_EQ(Printed("1095C", 5, "1"), 0);
        EXPECT_EQ(EntryOf(f->lstPayees, 5, "1"), 0);
    }

    gTaxFormPrinter = PrinterInfo{"FrontDesk", "", ""};
    dialogs.ExpectMsgBox(Containing(again), ui::vbYes, "Print Tax Form");
    Print1095C(f);
    AwaitJobs();
    EXPECT_EQ(Printed("1095C", 5, "1"), -1);
    EXPECT_EQ(EntryOf(f->lstPrinted, 5, "1"), 0);
}

// The run's account stays up ("Not yet printed") while the held job is released and prints, on a
// server that keeps no job history (the end is told only by the events): the end is read while
// the box is up, and the form is marked before the box is answered.
TEST_F(PrintMarks, AFormThatPrintsWhileTheRunsAccountIsUpIsMarkedBeforeItIsAnswered)
{
    report_testing::PrivateCups cups("PreserveJobHistory No\nPreserveJobFiles No\n");
    if (!cups.Running())
        GTEST_SKIP() << "No CUPS server of the test's own: " << cups.Failure().toStdString();
    ASSERT_TRUE(cups.AddHoldingQueue("Holding"));
    const report_testing::ServerInUse server(cups.Server(), true);
    frmTaxPrint* f = OpenWith("Acme", "1095-C");
    ChooseLaserEmployeeLandscape(f);
    gTaxFormPrinter = PrinterInfo{"Holding", "", ""};
    testing_support::ScopedEnvironment limit("FILARION_PRINT_WATCH_MS", "300");
    ui::SetPauseScale(0.05);
    bool markedWhileUp = false;
    dialogs.HoldMsgBox(taxprint::StillQueuedText("the queue holds the job (until someone releases it)") + "\r\n    Form 1095-C, Ann O'Neil",
                       [&] {
                           ASSERT_TRUE(cups.ReleaseHeldJobs("Holding"));
                           const QDeadlineTimer until(20000);
                           while (!until.hasExpired() && Printed("1095C", 5, "1") != -1) {
                               QCoreApplication::processEvents();
                               QThread::msleep(5);
                           }
                           markedWhileUp = Printed("1095C", 5, "1") == -1;
                       },
                       ui::vbOK, QString::fromLatin1(kAppTitle));
    Print1095C(f);
    AwaitJobs();
    dialogs.VerifyAndClear();
    EXPECT_TRUE(markedWhileUp) << "the end was not read while the box was up";
    EXPECT_EQ(Printed("1095C", 5, "1"), -1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PrintJobs"), 0);
    ui::SetPauseScale(1);
    f->Unload();
    report::AbandonJobWatch();
}

// A form sent to a queue that holds its job, on a server that keeps no job history: the program
// is killed while the job is held (it lets nothing go), and the job is released and prints while
// the program is not running (the server then forgets it). The next start, within the lease of the
// subscription the killed program left, knows of it only what the print records kept, reads the
// job's end there and marks the form printed, without a word.
TEST_F(PrintMarks, AFormHeldAsTheProgramClosedAndPrintedMeanwhileIsMarkedAtTheNextStart)
{
    report_testing::PrivateCups cups("PreserveJobHistory No\nPreserveJobFiles No\n");
    if (!cups.Running())
        GTEST_SKIP() << "No CUPS server of the test's own: " << cups.Failure().toStdString();
    ASSERT_TRUE(cups.AddHoldingQueue("Holding"));
    {
        const report_testing::ServerInUse server(cups.Server(), true);
        frmTaxPrint* f = OpenWith("Acme", "1095-C");
        ChooseLaserEmployeeLandscape(f);
        gTaxFormPrinter = PrinterInfo{"Holding", "", ""};
        testing_support::ScopedEnvironment limit("FILARION_PRINT_WATCH_MS", "300");
        dialogs.ExpectMsgBox(taxprint::StillQueuedText("the queue holds the job (until someone releases it)") + "\r\n    Form 1095-C, Ann O'Neil",
                             ui::vbOK, QString::fromLatin1(kAppTitle));
        Print1095C(f);
        AwaitJobs();
        dialogs.VerifyAndClear();
        f->Unload();
        report::AbandonJobWatch();
    }
    ASSERT_TRUE(cups.ReleaseHeldJobs("Holding"));
    const QDeadlineTimer gone(20000);
    while (!cups.Jobs().isEmpty() && !gone.hasExpired())
        QThread::msleep(20);
    ASSERT_TRUE(cups.Jobs().isEmpty()) << "the server still keeps the job";

    const report_testing::ServerInUse server(cups.Server(), true);
    frmTaxPrint* f = OpenWith("Acme", "1095-C");
    AwaitJobs();
    dialogs.VerifyAndClear();
    EXPECT_EQ(Printed("1095C", 5, "1"), -1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PrintJobs"), 0);
    f->Unload();
}

// A form sent to a queue that holds its job, on a server that keeps no job history and caps a
// subscription's lease at 2 s: the program is killed while the job is held. At the next start,
// at once, a report goes to the same queue before the print screen is ever opened; the job is
// released long after the lease would have lapsed. The subscription the records kept is the one
// the report's print takes up and keeps alive, the job's end is read when it comes, and the form
// is marked without the print screen, without a word.
TEST_F(PrintMarks, AHeldFormReleasedLaterIsMarkedWhicheverPrintComesFirstAndNoScreenOpen)
{
    report_testing::PrivateCups cups("PreserveJobHistory No\nPreserveJobFiles No\nMaxLeaseDuration 2\n");
    if (!cups.Running())
        GTEST_SKIP() << "No CUPS server of the test's own: " << cups.Failure().toStdString();
    ASSERT_TRUE(cups.AddHoldingQueue("Holding"));
    {
        const report_testing::ServerInUse server(cups.Server(), true);
        frmTaxPrint* f = OpenWith("Acme", "1095-C");
        ChooseLaserEmployeeLandscape(f);
        gTaxFormPrinter = PrinterInfo{"Holding", "", ""};
        testing_support::ScopedEnvironment limit("FILARION_PRINT_WATCH_MS", "300");
        dialogs.ExpectMsgBox(taxprint::StillQueuedText("the queue holds the job (until someone releases it)") + "\r\n    Form 1095-C, Ann O'Neil",
                             ui::vbOK, QString::fromLatin1(kAppTitle));
        Print1095C(f);
        AwaitJobs();
        dialogs.VerifyAndClear();
        f->Unload();
        report::AbandonJobWatch();
    }
    ASSERT_EQ(Count("SELECT COUNT(*) FROM PrintJobs WHERE SUBSCRIPTION > 0"), 1);

    // The next start: a report to the same queue first.
    const report_testing::ServerInUse server(cups.Server(), true);
    ui::SetPauseScale(0.05);
    QTemporaryDir dir;
    const QString layout = report_testing::WriteFile(dir.filePath("list.rpt"), R"({"format": 1, "page": {"size": "Letter"},
        "data": {"source": "COMPANY"}, "sections": [{"name": "detail", "height": 400,
        "items": [{"type": "field", "field": "NAME", "x": 0, "y": 0, "w": 3000, "h": 300}]}]})");
    EXPECT_GT(report::ReportJob(gDatabase().GetDBHandle(), layout).Print("Holding", 1, "Payer list"), 0);
    const auto run = [](int ms, const std::function<bool()>& done) {
        const QDeadlineTimer until(ms);
        while (!until.hasExpired() && !done()) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        return done();
    };
    run(3000, [] { return false; });
    ASSERT_TRUE(cups.ReleaseHeldJobs("Holding"));
    EXPECT_TRUE(run(20000, [] { return Printed("1095C", 5, "1") == -1; })) << "the form was not marked";
    testing_support::Settle();
    dialogs.VerifyAndClear();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PrintJobs"), 0);
    ui::SetPauseScale(1);
}

// Page 1 and page 3 of a 1095 are marked by their own prints, whichever comes first; a reset of
// one leaves the other; a change of the form that clears its print mark (a correction, a form
// no longer finished) or its deletion takes the continuation page's mark too.
TEST_F(PrintMarks, EachPageIsMarkedByItsOwnPrint)
{
    for (const char* form : {"1095-C", "1095-B"}) {
        SCOPED_TRACE(form);
        const bool c = QLatin1String(form) == QLatin1String("1095-C");
        const QString table = c ? "1095C" : "1095B";
        const TaxForm tax = c ? TaxForm::F1095C : TaxForm::F1095B;
        const taxprint::FormKey key{"5", "1", "1"};
        frmTaxPrint* f = OpenWith("Acme", form);
        ChooseLaserEmployeeLandscape(f);

        // Page 1 alone: page 3 still waits to be printed.
        Print1095C(f);
        EXPECT_EQ(Printed(table, 5, "1"), -1);
        EXPECT_FALSE(taxprint::ContinuationPrinted(tax, key));
        Click(f->chkContinuation);
        Click(f->optYes);   // the SSNs masked on the employee copy
        EXPECT_EQ(EntryOf(f->lstPayees, 5, "1"), 0) << "page 3 not printed yet";
        EXPECT_EQ(f->lstPrinted->ListCount(), 0);

        // Page 3: it names the employee and the SSN as the copy masks it.
        QString printed;
        hooked.pages = [&](const report::Layout& layout) { printed = PrintedText(layout); };
        Print1095C(f);
        hooked.pages = nullptr;
        EXPECT_TRUE(printed.contains("Ann O'Neil")) << printed.toStdString();
        EXPECT_TRUE(printed.contains("***-**-7890")) << printed.toStdString();
        EXPECT_FALSE(printed.contains("234-56-7890")) << printed.toStdString();
        EXPECT_TRUE(printed.contains("Kid Lee"));
        EXPECT_TRUE(taxprint::ContinuationPrinted(tax, key));
        EXPECT_EQ(EntryOf(f->lstPrinted, 5, "1"), 0);
        EXPECT_EQ(f->lstPayees->ListCount(), 0);

        // Reset to reprint page 3: page 1 keeps its mark.
        Pick(f->lstPrinted, 0);
        Click(f->cmdUp);
        EXPECT_FALSE(taxprint::ContinuationPrinted(tax, key));
        EXPECT_EQ(Printed(table, 5, "1"), -1);
        EXPECT_EQ(EntryOf(f->lstPayees, 5, "1"), 0);

        // Page 3 printed again, then page 1 reset: page 3 keeps its mark.
        Print1095C(f);
        Click(f->chkContinuation);
        Pick(f->lstPrinted, EntryOf(f->lstPrinted, 5, "1"));
        Click(f->cmdUp);
        EXPECT_EQ(Printed(table, 5, "1"), 0);
        EXPECT_TRUE(taxprint::ContinuationPrinted(tax, key));
        f->Unload();

        // The form changed elsewhere: a statement that clears its PRINTED clears page 3's mark.
        Exec(QStringLiteral("UPDATE [%1] SET FINISHED = 0, PRINTED = 0, YEAR = '' WHERE PERSID = 5").arg(table));
        EXPECT_FALSE(taxprint::ContinuationPrinted(tax, key));
        Exec(QStringLiteral("UPDATE [%1] SET FINISHED = -1 WHERE PERSID = 5").arg(table));
        ASSERT_TRUE(taxprint::SetContinuationPrinted(tax, key));
        Exec(QStringLiteral("DELETE FROM [%1] WHERE PERSID = 5").arg(table));
        EXPECT_FALSE(taxprint::ContinuationPrinted(tax, key));
        EXPECT_EQ(Count("SELECT COUNT(*) FROM PrintedContinuation"), 0);
    }
}

} // namespace
