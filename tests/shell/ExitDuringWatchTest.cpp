// Closing the program while the watch follows a printed job: the watch ends without a word as
// the main window closes, so that no box of the printing system comes up over the backup offer
// or after it, and nothing more is asked of the printing system; the job's record stays for the
// next start. The main window's close (its close button, the window manager's) while a print
// waits on a silent printing system is Exit as well: it ends the wait and lets the printing system
// go, the backup offer is the one box, and the print step left running says nothing after it.
// What the program holds at a CUPS server (the subscription that told its jobs' ends) is given
// back as it closes.
#include "ShellTest.h"
#include "app/RunState.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "support/Drivers.h"
#include "platform/report/JobWatch.h"
#include "platform/report/PrivateCups.h"
#include "platform/report/Spooler.h"
#include "platform/ui/Events.h"
#include "platform/report/SpoolerThread.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Internal.h"
#include "platform/ui/WaitWindow.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMainWindow>
#include <QThread>
#include <QSemaphore>
#include <QTimer>
#include <QWindow>

using namespace shell_test;

namespace {

// A printing system whose one job waits to print; once the program closes (Abandon) it answers
// nothing, as a CUPS server's requests then fail at once ("the program is closing").
class WaitingJobs : public report::Spooler {
public:
    WaitingJobs() : previous_(report::SetSpooler(this)), previousPrinters_(report::SetPrinters(nullptr)) {}
    ~WaitingJobs() override
    {
        report::SetSpooler(previous_);
        report::SetPrinters(previousPrinters_);
    }
    report::QueueList List() override { return {{{QStringLiteral("Office"), {}, {}, true}}, true, {}}; }
    report::QueueState State(const QString&) override { return {true, true, true, false, {}, {}}; }
    report::SpoolAnswer Submit(const report::SpoolRequest&) override { return {0, QStringLiteral("not here")}; }
    report::QueueJobs Jobs(const QString& queue) override
    {
        ++looks;
        report::QueueJobs out;
        if (closing) {
            out.why = QStringLiteral("the program is closing");
            return out;
        }
        out.answered = true;
        out.jobs.push_back({true, true, 7, queue, QStringLiteral("Form 1095-C, Ann Lee"), report::JobPhase::Waiting, {}, {}});
        return out;
    }
    void Abandon() override { closing = true; }

    int looks = 0;
    bool closing = false;

private:
    report::Spooler* previous_;
    report::PrinterProvider* previousPrinters_;
};

// A printing system that takes the question about a queue and never answers it; the program's
// close (Abandon) shuts the request, which then fails at once, as a CUPS server's does.
class SilentServer : public report::Spooler {
public:
    SilentServer() : previous_(report::SetSpooler(this)), previousPrinters_(report::SetPrinters(nullptr)) {}
    ~SilentServer() override
    {
        report::SetSpooler(previous_);
        report::SetPrinters(previousPrinters_);
    }
    bool AnswersAtOnce() const override { return false; }
    report::QueueList List() override { return {{{QStringLiteral("Office"), {}, {}, true}}, true, {}}; }
    report::QueueState State(const QString&) override
    {
        abandoned.acquire();
        abandoned.release();
        report::QueueState out;
        out.message = QStringLiteral("the program is closing");
        return out;
    }
    report::SpoolAnswer Submit(const report::SpoolRequest&) override { return {0, QStringLiteral("not here")}; }
    report::QueueJobs Jobs(const QString&) override { return {}; }
    void Abandon() override
    {
        if (!closing.fetchAndStoreOrdered(1))
            abandoned.release();
    }

    QAtomicInt closing = 0;
    QSemaphore abandoned;

private:
    report::Spooler* previous_;
    report::PrinterProvider* previousPrinters_;
};

// The machine's printers as the shell lists them.
class OnePrinter : public PrinterList {
public:
    std::vector<PrinterInfo> Installed() override { return {{"Office", "Generic", "lp0"}}; }
    std::optional<PrinterInfo> Default() override { return PrinterInfo{"Office", "Generic", "lp0"}; }
};

class ExitDuringWatch : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        previousPrinters = SetPrinters(&printers);
        SetEndProgramHook([] {});
        gBackupDone = 0;
    }
    void TearDown() override
    {
        report::EndJobWatch();
        gBackupDone = -1;
        ShellTest::TearDown();
        gBackupDone = 0;
        SetEndProgramHook(nullptr);
        SetPrinters(previousPrinters);
    }
    OnePrinter printers;
    PrinterList* previousPrinters = nullptr;
};

TEST_F(ExitDuringWatch, TheWatchEndsWithoutAWordAndAsksNothingMore)
{
    WaitingJobs spool;
    frmMain* m = frmMainForm();
    m->Show();
    ui::DoEvents();
    dialogs.VerifyAndClear();

    bool told = false;
    report::FollowJobs({{7, QStringLiteral("Office"), QStringLiteral("Form 1095-C, Ann Lee")}},
                       [&](const std::vector<report::JobResult>&) { told = true; });
    ASSERT_EQ(report::FollowedJobSets(), 1);

    // Exit, and No to the backup offer: the offer is the one box.
    dialogs.ExpectMsgBox(testing_support::Containing("Would you like to back up your data now?"), ui::vbNo);
    testing_support::ChooseMenu(m->mnuExit);
    ui::DoEvents();
    dialogs.VerifyAndClear();
    EXPECT_FALSE(ui::Forms::IsLoaded<frmMain>());
    EXPECT_TRUE(spool.closing) << "the printing system was let go";
    EXPECT_EQ(report::FollowedJobSets(), 0) << "the watch still follows the job";

    // The event loop runs on, as it does while the program ends: the watch (which looks again at
    // once in a test) neither looks nor tells anything.
    const int looks = spool.looks;
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(spool.looks, looks);
    EXPECT_FALSE(told) << "the watch told its end while the program closed";
    dialogs.VerifyAndClear();
}

TEST_F(ExitDuringWatch, TheMainWindowsCloseWhileAPrintWaitsEndsAsExitDoes)
{
    SilentServer server;
    frmMain* m = frmMainForm();
    m->Show();
    ui::DoEvents();
    dialogs.VerifyAndClear();

    // Once the wait's window is up, the main window's close as the window system delivers it.
    int ticks = 0;
    bool waitUpAtClose = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget* w = ui::ShownWaitWindow();
        if (w && w->isVisible()) {
            closer.stop();
            waitUpAtClose = true;
            m->MainWindow()->windowHandle()->close();
        } else if (++ticks > 3000) {
            closer.stop();
            ui::CancelShownWait();
        }
    });
    closer.start(1);
    dialogs.ExpectMsgBox(testing_support::Containing("Would you like to back up your data now?"), ui::vbNo);

    // The print step, run as a click on Print runs it, which waits for its answer and tells what
    // came of it.
    std::optional<report::QueueState> answer;
    {
        ui::detail::DispatchScope click;
        answer = report::WaitForSpooler([] { return report::spooler().State(QStringLiteral("Office")); });
        if (!answer || !answer->answered)
            ui::MsgBox(QStringLiteral("The printing system does not answer, so the printer for tax forms cannot be found. Nothing was printed."));
    }
    closer.stop();
    ui::DoEvents();

    EXPECT_TRUE(waitUpAtClose);
    EXPECT_FALSE(answer && answer->answered) << "the printing system answered";
    EXPECT_FALSE(ui::Forms::IsLoaded<frmMain>()) << "the close was not taken";
    EXPECT_TRUE(server.closing.loadAcquire()) << "the printing system was not let go";
    EXPECT_FALSE(ui::ShownWaitWindow() && ui::ShownWaitWindow()->isVisible());
    dialogs.VerifyAndClear(); // the backup offer, and no box after it
}

// Two forms printed to a CUPS server of the test's own that keeps no job history, seen printed by
// the watch (their ends told by the program's subscription), then File > Exit a moment later: no
// subscription of the program's is left at the server.
TEST_F(ExitDuringWatch, ExitLeavesNoSubscriptionOfTheProgramsAtTheServer)
{
    report_testing::PrivateCups cups("PreserveJobHistory No\nPreserveJobFiles No\n");
    if (!cups.Running())
        GTEST_SKIP() << "No CUPS server of the test's own: " << cups.Failure().toStdString();
    ASSERT_TRUE(cups.AddQueue(QStringLiteral("Office")));
    const report_testing::ServerInUse server(cups.Server(), true);
    frmMain* m = frmMainForm();
    m->Show();
    ui::DoEvents();
    dialogs.VerifyAndClear();

    std::vector<report::WatchedJob> sent;
    for (const QString& title : {QStringLiteral("Form 1095-C, Ann Lee"), QStringLiteral("Form 1095-C, Bo Lee")}) {
        const report::SpoolRequest r{QStringLiteral("Office"), title, QByteArray("%PDF-1.4\n%%EOF\n"), 1};
        const auto a = report::WaitForSpooler([r] { return report::spooler().Submit(r); });
        ASSERT_TRUE(a && a->jobId > 0);
        sent.push_back({a->jobId, r.queue, r.title});
    }
    std::optional<std::vector<report::JobResult>> ends;
    report::FollowJobs(sent, [&](const std::vector<report::JobResult>& r) { ends = r; });
    const QDeadlineTimer deadline(30000);
    while (!ends && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    ASSERT_TRUE(ends.has_value());
    for (const report::JobResult& r : *ends)
        EXPECT_EQ(r.end, report::JobEnd::Printed);
    ASSERT_EQ(cups.Subscriptions().size(), 1);

    dialogs.ExpectMsgBox(testing_support::Containing("Would you like to back up your data now?"), ui::vbNo);
    testing_support::ChooseMenu(m->mnuExit);
    ui::DoEvents();
    dialogs.VerifyAndClear();
    EXPECT_FALSE(ui::Forms::IsLoaded<frmMain>());
    EXPECT_TRUE(cups.Subscriptions().isEmpty()) << "a subscription of the program's is left at the server";
}

} // namespace
