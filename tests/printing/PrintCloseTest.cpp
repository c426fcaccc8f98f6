// The program's close as File > Exit makes it (the print screen unloaded with the other screens,
// then the printing system let go), against CUPS servers of the test's own that keep no job
// history: a form whose job came out just before the close is marked, however soon after its end
// the close comes and whether the print screen was still open; and a subscription another copy of
// the program holds under the number the records name is left alone, so that its own copy reads
// its job's end.
#include "PrintScreenFixture.h"
#include "platform/report/PrivateCups.h"
#include "support/FaultyFiles.h"
#include "platform/report/Spooler.h"
#include "platform/report/SpoolerThread.h"
#include "platform/ui/Events.h"
#include "printing/PrintRun.h"
#include "printing/modTaxPrint.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

using testing_support::Click;
using testing_support::Containing;
using testing_support::Pick;

namespace {

constexpr char kNoHistory[] = "PreserveJobHistory No\nPreserveJobFiles No\n";

class PrintClose : public PrintScreen {
protected:
    void SetUp() override
    {
        PrintScreen::SetUp();
        AddEmployee(5, 1, "Ann", "Lee", "234-56-7890");
        AddFinished("1095C", 1, 5, "1");
    }
    void TearDown() override
    {
        ui::SetPauseScale(1);
        PrintScreen::TearDown();
    }

    // The screen opened on the company's 1095-Cs, blank paper, employee copy, landscape, printing
    // to `queue`; the form of employee 5 printed, with `expected` run before the print.
    frmTaxPrint* PrintTheForm(const QString& queue, const std::function<void()>& expected = nullptr)
    {
        frmTaxPrint* f = OpenWith("Acme", "1095-C");
        ChooseLaserEmployeeLandscape(f);
        gTaxFormPrinter = PrinterInfo{queue, "", ""};
        if (expected)
            expected();
        Pick(f->lstPayees, EntryOf(f->lstPayees, 5, "1"));
        Click(f->cmdPrint);
        return f;
    }

    // Exit as the main window makes it: the screens unloaded, then the printing system let go.
    static void Exit(frmTaxPrint* screen)
    {
        if (screen)
            screen->UnloadWithMode(ui::vbFormMDIForm);
        taxprint::ClosePrinting();
    }

    // Runs the event loop for `ms` of real time.
    static void Run(int ms)
    {
        const QDeadlineTimer until(ms);
        while (!until.hasExpired()) {
            QCoreApplication::processEvents();
            QThread::msleep(2);
        }
    }
};

// One form printed to a queue of a server that keeps no job history (its end known only from the
// program's subscription), and Exit 0.3, 1 and 3 s after the page came out (in the time the kit's
// pauses run at, a tenth here), the print screen still open or closed before: the form is marked,
// its record let go, and nothing is said.
TEST_F(PrintClose, AFormPrintedJustBeforeExitIsMarked)
{
    report_testing::PrivateCups cups(kNoHistory);
    if (!cups.Running())
        GTEST_SKIP() << "No CUPS server of the test's own: " << cups.Failure().toStdString();
    ASSERT_TRUE(cups.AddSlowQueue(QStringLiteral("Office"), 0.3));
    ui::SetPauseScale(0.1);
    const struct {
        double secondsAfterTheEnd;
        bool screenOpen;
    } cases[] = {{0.3, true}, {1, true}, {3, true}, {0.3, false}, {1, false}, {3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("Exit %1 s after the end, the print screen %2")
                         .arg(c.secondsAfterTheEnd)
                         .arg(c.screenOpen ? "open" : "closed")
                         .toStdString());
        Exec("UPDATE [1095C] SET PRINTED = 0");
        if (Db().TableExists(QStringLiteral("PrintJobs")))
            Exec("DELETE FROM PrintJobs");   // what a failed case left
        // A start of the program.
        const report_testing::ServerInUse server(cups.Server(), true);
        frmTaxPrint* f = PrintTheForm(QStringLiteral("Office"));
        if (!c.screenOpen) {
            f->Unload();
            f = nullptr;
        }
        // The page comes out: the server forgets the job as it ends.
        const QDeadlineTimer printed(20000);
        while (!cups.Jobs().isEmpty() && !printed.hasExpired()) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        ASSERT_TRUE(cups.Jobs().isEmpty()) << "the job did not print";
        Run(static_cast<int>(c.secondsAfterTheEnd * 1000 * ui::PauseScale()));
        Exit(f);
        EXPECT_EQ(Printed("1095C", 5, "1"), -1) << "the form was not marked";
        EXPECT_EQ(Count("SELECT COUNT(*) FROM PrintJobs"), 0);
        dialogs.VerifyAndClear();
    }
}

// A form printed to a queue that holds its job, and Exit: the records keep the job and the number
// of the subscription that tells its end (1, the server's first). The next start uses another
// server, where another copy of the program (same user, same queue name) holds the subscription
// numbered 1 for a held job of its own. That subscription is not taken for the records' one:
// neither renewed nor cancelled as the program closes, so that once the other copy's job prints,
// the other copy reads its end there.
TEST_F(PrintClose, AnotherCopysSubscriptionUnderTheRecordedNumberIsLeftAlone)
{
    report_testing::PrivateCups first(kNoHistory), second(kNoHistory);
    if (!first.Running() || !second.Running())
        GTEST_SKIP() << "No CUPS server of the test's own: " << (first.Failure() + second.Failure()).toStdString();
    ASSERT_TRUE(first.AddHoldingQueue(QStringLiteral("Holding")));
    ASSERT_TRUE(second.AddHoldingQueue(QStringLiteral("Holding")));
    testing_support::ScopedEnvironment limit("FILARION_PRINT_WATCH_MS", "300");
    {
        const report_testing::ServerInUse server(first.Server(), true);
        frmTaxPrint* f = PrintTheForm(QStringLiteral("Holding"), [this] {
            dialogs.ExpectMsgBox(taxprint::StillQueuedText("the queue holds the job (until someone releases it)")
                                     + "\r\n    Form 1095-C, Ann O'Neil",
                                 ui::vbOK, QString::fromLatin1(kAppTitle));
        });
        AwaitJobs();
        dialogs.VerifyAndClear();
        Exit(f);
    }
    ASSERT_EQ(Count("SELECT COUNT(*) FROM PrintJobs WHERE SUBSCRIPTION = 1"), 1);

    // The other copy's held job on the second server, followed by its subscription number 1.
    const std::unique_ptr<report::Spooler> other = report::MakeCupsSpooler(second.Server());
    const report::SpoolAnswer sent = other->Submit({QStringLiteral("Holding"), QStringLiteral("Form 1095-C, Bo Kim"),
                                                    QByteArray("%PDF-1.4\n%%EOF\n"), 1});
    ASSERT_GT(sent.jobId, 0) << sent.refusal.toStdString();
    ASSERT_EQ(other->FollowedEnds(QStringLiteral("Holding")).subscription, 1);
    const auto theirs = [&second] {
        for (const auto& s : second.Subscriptions())
            if (s.id == 1)
                return s;
        return report_testing::PrivateCups::Subscription{};
    };
    const QByteArray theirMark = theirs().data;
    const int renewed = second.Answered("Renew-Subscription");

    // The next start, on the second server: the form's job is not there (whether it printed is not
    // known), and the program closes.
    {
        const report_testing::ServerInUse server(second.Server(), true);
        dialogs.ExpectMsgBox(Containing("Not known whether they printed"), ui::vbOK, QString::fromLatin1(kAppTitle));
        frmTaxPrint* f = OpenWith("Acme", "1095-C");
        AwaitJobs();
        dialogs.VerifyAndClear();
        Exit(f);
    }
    EXPECT_EQ(theirs().data, theirMark) << "the other copy's subscription was cancelled";
    EXPECT_EQ(second.Answered("Renew-Subscription"), renewed) << "the other copy's subscription was renewed";

    // The other copy's job prints: its end is read from its subscription.
    ASSERT_TRUE(second.ReleaseHeldJobs(QStringLiteral("Holding")));
    const QDeadlineTimer gone(20000);
    while (!second.Jobs().isEmpty() && !gone.hasExpired())
        QThread::msleep(20);
    const report::QueueJobs jobs = other->Jobs(QStringLiteral("Holding"));
    const auto end = std::find_if(jobs.jobs.begin(), jobs.jobs.end(), [&](const report::JobState& j) { return j.id == sent.jobId; });
    ASSERT_NE(end, jobs.jobs.end()) << "the other copy's job's end was lost";
    EXPECT_EQ(end->phase, report::JobPhase::Completed);
}

} // namespace
