// A print run against CUPS servers of the test's own that keep few jobs, or more than they answer
// for at once, or restart in the middle of it: the run never outpaces what the server keeps. A server holding as many jobs as it
// takes (MaxJobs) makes the run wait for its printer, with the wait window, before the next form
// goes, and every form that printed is marked; a queue holding 600 old jobs hides none of the
// run's behind them; the ends a server told before it restarted were read before they went.
#include "PrintScreenFixture.h"
#include "platform/report/PrivateCups.h"
#include "platform/ui/WaitWindow.h"
#include "platform/ui/Events.h"
#include "printing/PrintRun.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLabel>
#include <QThread>
#include <QTimer>
#include <algorithm>

using testing_support::Click;

namespace {

class PrintPace : public PrintScreen {
protected:
    // Employees 10, 11, ... of company 1 with finished 1095-Cs.
    void AddForms(int count)
    {
        for (int i = 0; i < count; ++i) {
            const long long persId = 10 + i;
            AddEmployee(persId, 1, QStringLiteral("Emp%1").arg(persId), "Lee", QStringLiteral("234-56-%1").arg(7000 + i));
            AddFinished("1095C", 1, persId, "1");
        }
        Exec("UPDATE [1095C] SET R_FNAME = 'Emp' || PERSID, R_SSN = '234-56-' || (7000 + PERSID)");
    }
    // Every form of the company's 1095-Cs printed on blank paper, employee copy.
    void PrintAll()
    {
        frmTaxPrint* f = OpenWith("Acme", "1095-C");
        ChooseLaserEmployeeLandscape(f);
        dialogs.VerifyAndClear();
        Click(f->cmdSelectAllTop);
        Click(f->cmdPrint);
        AwaitJobs();
        dialogs.VerifyAndClear();
        f->Unload();
    }
    static long long MarkedCount() { return Count("SELECT COUNT(*) FROM [1095C] WHERE PRINTED <> 0"); }
};

// A server keeping ten jobs, its printer taking 0.3 s a job and waiting for paper as the run
// begins: the ten first forms fill it, the eleventh is refused as too many; the run waits (the
// wait window shows, and the paper goes in then) and sends each later form once a job has printed
// and been seen. Fifteen forms: every one printed and marked, nothing said.
TEST_F(PrintPace, AServerKeepingTenJobsMakesTheRunWaitForItsSlowPrinterAndEveryFormIsMarked)
{
    report_testing::PrivateCups cups("MaxJobs 10\n");
    if (!cups.Running())
        GTEST_SKIP() << "No CUPS server of the test's own: " << cups.Failure().toStdString();
    ASSERT_TRUE(cups.AddSlowQueue("Slow", 0.3));
    cups.SlowPrintersWait(true);
    const report_testing::ServerInUse server(cups.Server(), true);
    gTaxFormPrinter = PrinterInfo{"Slow", "Local Raw Printer", "slow:/0.3"};
    AddForms(15);
    // The paper goes in once the run waits for room.
    int waits = 0;
    QTimer startOnWait;
    QObject::connect(&startOnWait, &QTimer::timeout, [&] {
        QWidget* w = ui::ShownWaitWindow();
        if (!w || !w->findChild<QLabel*>() || !w->findChild<QLabel*>()->text().contains("holds as many jobs as it takes"))
            return;
        if (waits++ == 0)
            cups.SlowPrintersWait(false);
    });
    startOnWait.start(5);
    PrintAll();
    EXPECT_GE(waits, 1) << "the run never waited for room";
    EXPECT_EQ(MarkedCount(), 15);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PrintJobs"), 0);
}

// Servers that forget a job the moment it completes, its printer slower than the run: ten jobs at
// most and no ended job kept (no job history, no documents), or no job history at all. Each job
// is gone before a look at the queue could see it completed; the server's events tell its end.
// Thirty forms: every one marked, nothing said.
TEST_F(PrintPace, AServerThatForgetsEachJobAsItCompletesHasEveryPrintedFormMarked)
{
    for (const QByteArray& settings : {QByteArray("MaxJobs 10\nPreserveJobHistory No\nPreserveJobFiles No\n"),
                                      QByteArray("PreserveJobHistory No\n")}) {
        SCOPED_TRACE(settings.toStdString());
        report_testing::PrivateCups cups(settings);
        if (!cups.Running())
            GTEST_SKIP() << "No CUPS server of the test's own: " << cups.Failure().toStdString();
        ASSERT_TRUE(cups.AddSlowQueue("Slow", 0.1));
        const report_testing::ServerInUse server(cups.Server(), true);
        gTaxFormPrinter = PrinterInfo{"Slow", "Local Raw Printer", "slow:/0.1"};
        Exec("DELETE FROM [1095C]");
        Exec("DELETE FROM [1095C2]");
        Exec("DELETE FROM PERSON WHERE PERSID >= 10");
        AddForms(30);
        PrintAll();
        EXPECT_EQ(MarkedCount(), 30);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM PrintJobs"), 0);
    }
}

// A queue already holding 600 jobs of the user's (held there), on a server keeping 2,000: the
// server answers for 500 jobs at a time, the oldest first; the run's twenty forms, behind them,
// are all seen printed and marked.
TEST_F(PrintPace, TwentyFormsBehindSixHundredOldJobsAreAllMarked)
{
    report_testing::PrivateCups cups("MaxJobs 2000\n");
    if (!cups.Running())
        GTEST_SKIP() << "No CUPS server of the test's own: " << cups.Failure().toStdString();
    ASSERT_TRUE(cups.AddQueue("FrontDesk"));
    ASSERT_TRUE(cups.AddHeldJobs("FrontDesk", 600));
    const report_testing::ServerInUse server(cups.Server(), true);
    gTaxFormPrinter = PrinterInfo{"FrontDesk", "Local Raw Printer", "file:/dev/null"};
    AddForms(20);
    PrintAll();
    EXPECT_EQ(MarkedCount(), 20);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PrintJobs"), 0);
}

} // namespace

namespace {

// A server that keeps no job history restarts in the middle of a run (its events go with it; its
// jobs and the subscription stay), its printer taking a second a job, the program's waits at their
// real length. Once every form has gone, the printer waits for paper just after a job printed, and
// three seconds later the server restarts; the job it was printing is printed again after the
// restart. The ends that came before the restart were read before it, the others are told by the
// events of the server's new start: every form is marked, nothing said.
TEST_F(PrintPace, AServerRestartedInTheMiddleOfARunHasEveryFormMarked)
{
    report_testing::PrivateCups cups("PreserveJobHistory No\nPreserveJobFiles No\n");
    if (!cups.Running())
        GTEST_SKIP() << "No CUPS server of the test's own: " << cups.Failure().toStdString();
    ASSERT_TRUE(cups.AddSlowQueue("Slow", 1));
    const report_testing::ServerInUse server(cups.Server(), true);
    gTaxFormPrinter = PrinterInfo{"Slow", "Local Raw Printer", "slow:/1"};
    constexpr int kForms = 12;
    AddForms(kForms);
    frmTaxPrint* f = OpenWith("Acme", "1095-C");
    ChooseLaserEmployeeLandscape(f);
    dialogs.VerifyAndClear();
    ui::SetPauseScale(1);
    enum class Step { Sending, Printing, WaitingForPaper, Restarted } step = Step::Sending;
    int oldest = 0;
    QElapsedTimer waiting;
    QTimer steps;
    QObject::connect(&steps, &QTimer::timeout, [&] {
        const QList<int> jobs = cups.Jobs();
        const int first = jobs.isEmpty() ? 0 : *std::min_element(jobs.begin(), jobs.end());
        if (step == Step::Sending && !jobs.isEmpty() && *std::max_element(jobs.begin(), jobs.end()) >= kForms) {
            oldest = first;
            step = Step::Printing;
        } else if (step == Step::Printing && first > oldest) {
            // A job has just printed (the server forgot it): the next waits for paper.
            cups.SlowPrintersWait(true);
            waiting.start();
            step = Step::WaitingForPaper;
        } else if (step == Step::WaitingForPaper && waiting.elapsed() >= 3000) {
            EXPECT_TRUE(cups.Restart(false)) << cups.Failure().toStdString();
            cups.SlowPrintersWait(false);
            step = Step::Restarted;
        }
    });
    steps.start(10);
    Click(f->cmdSelectAllTop);
    Click(f->cmdPrint);
    AwaitJobs();
    const QDeadlineTimer marked(60000);
    while ((step != Step::Restarted || MarkedCount() < kForms) && !marked.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    ui::SetPauseScale(0);
    ASSERT_EQ(step, Step::Restarted) << "the server was not restarted in the middle of the run";
    dialogs.VerifyAndClear();
    EXPECT_EQ(MarkedCount(), kForms);
    f->Unload();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PrintJobs"), 0);
}

} // namespace
