// Printing on the machine's printers: a report counts as printed only when the printing system
// took the job. Against a stand-in spooler for every answer a queue can give, and against a CUPS
// server of the test's own where one can be started.
#include "PrivateCups.h"
#include "ReportTestSupport.h"
#include "StallingServer.h"
#include "platform/db/Database.h"
#include "platform/report/JobWatch.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/ReportControl.h"
#include "platform/report/Spooler.h"
#include "platform/report/SpoolerThread.h"
#include "platform/ui/Events.h"
#include "platform/ui/WaitWindow.h"
#include "support/FaultyFiles.h"
#include "support/ProgramFolder.h"
#include "support/TestDatabase.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QtTest/QTest>
#include <QTcpServer>
#include <QTimer>
#include <QThread>
#include <optional>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace report;
using report_testing::StandInSpooler;
using report_testing::WriteFile;
using testing_support::ProgramFolder;

namespace {

// The text of a PDF document's pages.
QString PdfText(const QByteArray& pdf, const ProgramFolder& folder, int page = 0)
{
    const QString path = WriteFile(folder.file(QStringLiteral("spooled.pdf")), pdf);
    return report_testing::PdfPageText(path, page);
}

// Lets the watch run until every set of jobs it follows has its outcome (a real server prints in
// its own time).
void AwaitJobs()
{
    const QDeadlineTimer deadline(60000);
    while (FollowedJobSets() > 0 && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
}

class SpoolerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        database = testing_support::CreateEmptyDatabase(folder);
        database->Execute(QStringLiteral("CREATE TABLE Names (ID INTEGER, NAME TEXT)"));
        for (int i = 1; i <= 2; ++i)
            database->Execute(QStringLiteral("INSERT INTO Names VALUES (?, ?)"), {db::Value(i), db::Value(QStringLiteral("Name %1").arg(i))});
        WriteFile(folder.file(QStringLiteral("Forms1/names.rpt")), R"({"format": 1, "page": {"size": "Letter", "orientation": "landscape"},
          "data": {"source": "Names", "orderBy": ["ID"]}, "groups": [{"field": "ID"}],
          "sections": [{"name": "detail", "height": 400, "items": [{"type": "field", "field": "NAME", "x": 0, "y": 0, "w": 3000, "h": 300}]},
                       {"name": "GF1", "height": 360, "newPageAfter": true}]})");
        rpt.SetReportFileName(folder.file(QStringLiteral("Forms1/names.rpt")));
        rpt.SetDataFiles(0, database->Path());
        rpt.SetPassword(QStringLiteral("\n") + testing_support::TestDatabasePassword());
        rpt.SetDestination(crptToPrinter);
    }

    ProgramFolder folder{false};
    std::unique_ptr<db::Database> database;
    ReportControl rpt;
};

TEST_F(SpoolerTest, AReportIsPrintedOnlyWhenTheQueueTakesItsJob)
{
    StandInSpooler spool;
    QueueState rejecting{true, true, false, false, QStringLiteral("Out of paper tray"), {}};
    QueueState stopped{true, true, true, true, QString(), {QStringLiteral("paused")}};
    QueueState gone{true, false, false, false, {}, {}};
    QueueState silent{false, false, false, false, QStringLiteral("Connection refused"), {}};
    struct Case {
        const char* what;
        std::function<void()> arrange;
        int number;
        const char* text;           // the failure's words, or null
    } cases[] = {
        {"rejecting jobs", [&] { spool.states["Office Laser"] = rejecting; }, errOutputFailed,
         "The printer \"Office Laser\" did not take the job: it is not accepting jobs (\"Out of paper tray\"). Nothing was printed."},
        {"stopped", [&] { spool.states["Office Laser"] = stopped; }, errOutputFailed,
         "The printer \"Office Laser\" did not take the job: it is stopped (paused). Nothing was printed."},
        {"gone since it was listed", [&] { spool.states["Office Laser"] = gone; }, errOutputFailed,
         "The printer \"Office Laser\" did not take the job: it is no longer installed. Nothing was printed."},
        {"printing system silent", [&] { spool.states["Office Laser"] = silent; }, errOutputFailed,
         "The printer \"Office Laser\" did not take the job: the printing system does not answer (\"Connection refused\"). Nothing was printed."},
        {"job refused", [&] { spool.refuseSubmit = QStringLiteral("Unsupported document-format"); }, errOutputFailed,
         "The printer \"Office Laser\" did not take the job: Unsupported document-format. Nothing was printed."},
        {"not a queue of the system", [&] { spool.listed.removeAll(QStringLiteral("Office Laser")); }, errObjectNotSet,
         "The printer \"Office Laser\" is not installed."},
        // Not answering is not the same as a printer not installed.
        {"printing system silent before the list", [&] { spool.silence = QStringLiteral("Connection refused"); }, errOutputFailed,
         "The printing system does not answer (\"Connection refused\"), so the printer \"Office Laser\" cannot be reached. "
         "Nothing was printed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        spool.states.clear();
        spool.refuseSubmit.clear();
        spool.silence.clear();
        spool.listed = QStringList{QStringLiteral("Office Laser"), QStringLiteral("Front Desk")};
        c.arrange();
        rpt.SetPrinterName(QStringLiteral("Office Laser"));
        EXPECT_EQ(rpt.PrintReport(), c.number);
        EXPECT_EQ(rpt.LastErrorString(), QString::fromUtf8(c.text));
    }
    EXPECT_TRUE(spool.jobs.empty());
    spool.silence.clear();

    // A queue that takes jobs gets the whole report as one PDF, with its copies and name; the
    // queue was asked before it.
    spool.states.clear();
    spool.refuseSubmit.clear();
    spool.listed = QStringList{QStringLiteral("Office Laser"), QStringLiteral("Front Desk")};
    spool.asked.clear();
    rpt.SetPrinterName(QStringLiteral("front desk"));
    rpt.SetCopiesToPrinter(3);
    ASSERT_EQ(rpt.PrintReport(), 0) << rpt.LastErrorString().toStdString();
    ASSERT_EQ(spool.jobs.size(), 1u);
    EXPECT_EQ(spool.asked, QStringList{QStringLiteral("Front Desk")});
    const SpoolRequest job = spool.jobs[0];
    EXPECT_EQ(job.queue, QStringLiteral("Front Desk"));
    EXPECT_EQ(job.title, QStringLiteral("names.rpt"));
    EXPECT_EQ(rpt.LastJobId(), 101);
    rpt.SetJobTitle(QStringLiteral("Form 1095-C, Ann O'Neil"));
    ASSERT_EQ(rpt.PrintReport(), 0);
    EXPECT_EQ(spool.jobs.back().title, QStringLiteral("Form 1095-C, Ann O'Neil"));
    rpt.SetJobTitle(QString());
    EXPECT_EQ(job.copies, 3);
    ASSERT_TRUE(job.pdf.startsWith("%PDF"));
    EXPECT_EQ(PdfText(job.pdf, folder, 0), QStringLiteral("Name 1"));
    EXPECT_EQ(PdfText(job.pdf, folder, 1), QStringLiteral("Name 2"));
    // The landscape template goes out on landscape Letter pages.
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {WriteFile(folder.file(QStringLiteral("spooled.pdf")), job.pdf)});
    ASSERT_TRUE(info.waitForFinished(60000));
    EXPECT_TRUE(QString::fromLatin1(info.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Page size:\\s+792 x 612 pts"))));
}

// A run of many forms lists the printers once, and reads its queue's state once: the state stands
// until it can have changed (a look at the jobs, a job refused). A printer removed in the middle
// of the run refuses the job; its state, read then, finds it gone, and a new list is looked in, so
// the form says it is not installed, as outside a run; after the run, each print lists the
// printers again and reads the state.
TEST_F(SpoolerTest, ARunListsThePrintersOnceAndStillFindsAPrinterGone)
{
    StandInSpooler spool;
    rpt.SetPrinterName(QStringLiteral("Front Desk"));
    {
        const PrinterListForRun run;
        const PrinterListForRun step;   // a step of the run opens its own: the run's list holds
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(rpt.PrintReport(), 0) << rpt.LastErrorString().toStdString();
        EXPECT_EQ(spool.lists, 1);
        EXPECT_EQ(spool.asked, QStringList(1, QStringLiteral("Front Desk")));

        // A look at the run's jobs reads the state again with the next job: a queue stopped
        // meanwhile takes no more.
        spool.states[QStringLiteral("Front Desk")] = StandInSpooler::Stopped(QStringLiteral("Paused"));
        LookAtJobs({WatchedJob{101, QStringLiteral("Front Desk"), QStringLiteral("names.rpt")}});
        EXPECT_EQ(rpt.PrintReport(), errOutputFailed);
        EXPECT_TRUE(rpt.LastErrorString().contains(QStringLiteral("it is stopped"))) << rpt.LastErrorString().toStdString();
        EXPECT_EQ(spool.asked.size(), 2);
        spool.states.clear();
        ASSERT_EQ(rpt.PrintReport(), 0) << rpt.LastErrorString().toStdString();

        spool.listed.removeAll(QStringLiteral("Front Desk"));
        spool.states[QStringLiteral("Front Desk")] = QueueState{true, false, false, false, {}, {}};
        spool.refuseSubmit = QStringLiteral("The printer or class does not exist.");
        EXPECT_EQ(rpt.PrintReport(), errObjectNotSet);
        EXPECT_EQ(rpt.LastErrorString(), QStringLiteral("The printer \"Front Desk\" is not installed."));
        EXPECT_EQ(spool.lists, 2);
        EXPECT_EQ(spool.jobs.size(), 4u);
    }
    spool.listed << QStringLiteral("Front Desk");
    spool.states.clear();
    spool.refuseSubmit.clear();
    const int lists = spool.lists;
    const qsizetype asked = spool.asked.size();
    ASSERT_EQ(rpt.PrintReport(), 0) << rpt.LastErrorString().toStdString();
    ASSERT_EQ(rpt.PrintReport(), 0) << rpt.LastErrorString().toStdString();
    EXPECT_EQ(spool.lists, lists + 2);
    EXPECT_EQ(spool.asked.size(), asked + 2);
}

TEST_F(SpoolerTest, TheMachinesPrintersAreTheSpoolersQueues)
{
    StandInSpooler spool;
    spool.listed = QStringList{QStringLiteral("Front Desk"), QStringLiteral("Office Laser")};
    EXPECT_EQ(printers().DefaultPrinterName(), QStringLiteral("Front Desk"));
    PrinterInfo info;
    ASSERT_TRUE(printers().Find(QStringLiteral("office laser"), &info));
    EXPECT_EQ(info.name, QStringLiteral("Office Laser"));
    EXPECT_EQ(info.port, QStringLiteral("ipp://printers/Office Laser"));
    spool.listed.clear();
    EXPECT_TRUE(printers().DefaultPrinterName().isEmpty());
}

// The same answers from a real CUPS server: a queue that rejects jobs (cupsreject), one that is
// stopped (cupsdisable), one removed, and a server that is not there.
TEST_F(SpoolerTest, ACupsServerTakesAJobOnlyFromAQueueThatTakesJobs)
{
    report_testing::PrivateCups cups;
    if (!cups.Running())
        GTEST_SKIP() << "No CUPS server of the test's own: " << cups.Failure().toStdString();
    ASSERT_TRUE(cups.AddQueue(QStringLiteral("OfficeLaser")));
    const report_testing::ServerInUse server(cups.Server());

    PrinterInfo info;
    ASSERT_TRUE(printers().Find(QStringLiteral("OfficeLaser"), &info));
    EXPECT_EQ(info.port, QStringLiteral("file:/dev/null"));
    const QueueState ready = server->State(QStringLiteral("OfficeLaser"));
    EXPECT_TRUE(ready.answered && ready.found && ready.accepting && !ready.stopped);

    rpt.SetPrinterName(QStringLiteral("OfficeLaser"));
    rpt.SetCopiesToPrinter(2);
    ASSERT_EQ(rpt.PrintReport(), 0) << rpt.LastErrorString().toStdString();
    ASSERT_EQ(cups.Jobs().size(), 1);
    const QByteArray document = cups.JobDocument(cups.Jobs().first());
    ASSERT_TRUE(document.startsWith("%PDF"));
    EXPECT_EQ(PdfText(document, folder, 1), QStringLiteral("Name 2"));

    ASSERT_TRUE(cups.Reject(QStringLiteral("OfficeLaser"), QStringLiteral("Out of paper tray")));
    EXPECT_EQ(rpt.PrintReport(), errOutputFailed);
    EXPECT_EQ(rpt.LastErrorString(), QStringLiteral("The printer \"OfficeLaser\" did not take the job: it is not accepting jobs "
                                                    "(\"Out of paper tray\"). Nothing was printed."));
    // The server itself refuses a job for a queue that rejects jobs, should one be sent anyway.
    const SpoolAnswer refused = server->Submit({QStringLiteral("OfficeLaser"), QStringLiteral("x"), document, 1});
    EXPECT_EQ(refused.jobId, 0);
    EXPECT_FALSE(refused.refusal.isEmpty());
    ASSERT_TRUE(cups.Accept(QStringLiteral("OfficeLaser")));

    ASSERT_TRUE(cups.Stop(QStringLiteral("OfficeLaser"), QStringLiteral("Jammed")));
    EXPECT_EQ(rpt.PrintReport(), errOutputFailed);
    EXPECT_EQ(rpt.LastErrorString(),
              QStringLiteral("The printer \"OfficeLaser\" did not take the job: it is stopped (\"Jammed\"). Nothing was printed."));
    ASSERT_TRUE(cups.Start(QStringLiteral("OfficeLaser")));
    EXPECT_EQ(cups.Jobs().size(), 1) << "no job but the first was made";

    ASSERT_TRUE(cups.RemoveQueue(QStringLiteral("OfficeLaser")));
    EXPECT_EQ(rpt.PrintReport(), errObjectNotSet);
    EXPECT_FALSE(server->State(QStringLiteral("OfficeLaser")).found);

    const std::unique_ptr<Spooler> nowhere = MakeCupsSpooler(folder.file(QStringLiteral("no-such.sock")));
    const QueueState silent = nowhere->State(QStringLiteral("OfficeLaser"));
    EXPECT_FALSE(silent.answered);
    EXPECT_TRUE(nowhere->Queues().isEmpty());
    EXPECT_EQ(nowhere->Submit({QStringLiteral("OfficeLaser"), QStringLiteral("x"), document, 1}).jobId, 0);
}

// A job the server took is followed to its end: a queue that prints completes it, one that holds
// every job holds it, and one whose backend fails after taking the job aborts it. Only the first
// counts as printed.
TEST_F(SpoolerTest, ACupsJobCountsAsPrintedOnlyWhenItCompletes)
{
    report_testing::PrivateCups cups;
    if (!cups.Running())
        GTEST_SKIP() << "No CUPS server of the test's own: " << cups.Failure().toStdString();
    ASSERT_TRUE(cups.AddQueue(QStringLiteral("Ready")));
    ASSERT_TRUE(cups.AddHoldingQueue(QStringLiteral("Holding")));
    ASSERT_TRUE(cups.AddFailingQueue(QStringLiteral("Jammed")));
    const report_testing::ServerInUse server(cups.Server());

    // A held job makes no progress: the watch stops after its (shortened) limit with the job
    // still queued, not as one that did not print.
    testing_support::ScopedEnvironment limit("FILARION_PRINT_WATCH_MS", "1500");
    const struct {
        const char* queue;
        JobEnd end;
        JobPhase phase;
        const char* outcome;
    } cases[] = {
        {"Ready", JobEnd::Printed, JobPhase::Completed, ""},
        {"Holding", JobEnd::StillQueued, JobPhase::Held, "the queue holds the job (until someone releases it)"},
        {"Jammed", JobEnd::NotPrinted, JobPhase::Aborted, "the printing system aborted the job (\"The paper path is jammed\")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.queue);
        rpt.SetPrinterName(QString::fromLatin1(c.queue));
        rpt.SetJobTitle(QStringLiteral("Form 1095-C, Ann O'Neil"));
        ASSERT_EQ(rpt.PrintReport(), 0) << rpt.LastErrorString().toStdString();
        const WatchedJob job = rpt.LastJob();
        ASSERT_GT(job.id, 0);
        EXPECT_EQ(job.queue, QString::fromLatin1(c.queue));
        std::optional<JobResult> end;
        FollowJobs({job}, [&](const std::vector<JobResult>& r) { end = r.at(0); });
        AwaitJobs();
        ASSERT_TRUE(end.has_value());
        EXPECT_EQ(end->end, c.end);
        EXPECT_TRUE(end->state.answered && end->state.found);
        EXPECT_EQ(end->state.phase, c.phase);
        EXPECT_EQ(JobOutcome(end->state), QString::fromLatin1(c.outcome));
    }
}

// The printing system's reason keywords reach the user in words: the usual ones as a user would
// say them (their level, "-error" or "-warning", left off), any other with its hyphens gone; the
// printing system's own message, where it gave one, is said as it is.
TEST(SpoolerWords, ReasonKeywordsAreSaidInWords)
{
    const struct {
        JobPhase phase;
        QString message;
        QStringList reasons;
        const char* said;
    } cases[] = {
        {JobPhase::Aborted, {}, {"aborted-by-system"}, "the printing system aborted the job (on its own)"},
        {JobPhase::Held, {}, {"job-hold-until-specified"}, "the queue holds the job (until someone releases it)"},
        {JobPhase::Stopped, {}, {"media-empty-error", "toner-low-warning"}, "the printer stopped the job (out of paper, toner low)"},
        {JobPhase::Stopped, {}, {"some-new-reason"}, "the printer stopped the job (some new reason)"},
        {JobPhase::Aborted, "The paper path is jammed", {"aborted-by-system"},
         "the printing system aborted the job (\"The paper path is jammed\")"},
    };
    for (const auto& c : cases) {
        JobState state{true, true, 7, "Office", "Form", c.phase, c.message, c.reasons};
        EXPECT_EQ(JobOutcome(state), QString::fromLatin1(c.said));
    }
}

// A job of the program's own that it cancels (one it left half sent) is said as cancelled, in
// words of the program's: none of the server's own keywords for how it went about it.
TEST_F(SpoolerTest, ACupsJobTheProgramCancelledIsSaidAsCancelledAlone)
{
    report_testing::PrivateCups cups;
    if (!cups.Running())
        GTEST_SKIP() << "No CUPS server of the test's own: " << cups.Failure().toStdString();
    ASSERT_TRUE(cups.AddHoldingQueue(QStringLiteral("Holding")));
    const report_testing::ServerInUse server(cups.Server());
    rpt.SetPrinterName(QStringLiteral("Holding"));
    rpt.SetJobTitle(QStringLiteral("Form 1095-C, Ann O'Neil"));
    ASSERT_EQ(rpt.PrintReport(), 0) << rpt.LastErrorString().toStdString();
    const WatchedJob job = rpt.LastJob();
    ASSERT_GT(job.id, 0);
    EXPECT_TRUE(WaitForSpooler([job] { return spooler().Cancel(job.queue, job.id); }).value_or(false));
    const std::vector<JobResult> looked = LookAtJobs({job});
    ASSERT_EQ(looked.size(), 1u);
    EXPECT_EQ(looked[0].end, JobEnd::NotPrinted);
    EXPECT_EQ(JobOutcome(looked[0].state), QStringLiteral("the job was cancelled"));
}

// Forms printed one job each to a CUPS queue in one run: every job is followed to its end as
// printed; the run lists the printers once, asks once to be told the queue's job ends (and for how
// long the server will tell them), and each
// form then costs the printing system three requests at most (the queue's state, the job, its document); the watch makes one request a look
// for all the jobs of the queue. Looks and connections are counted apart, so that a look more or a
// connection made anew on a busy machine does not count against the forms.
TEST_F(SpoolerTest, ACupsQueueIsLookedAtOnceALookForAllItsJobs)
{
    report_testing::PrivateCups cups;
    if (!cups.Running())
        GTEST_SKIP() << "No CUPS server of the test's own: " << cups.Failure().toStdString();
    ASSERT_TRUE(cups.AddQueue(QStringLiteral("Ready")));
    const report_testing::ServerInUse server(cups.Server());

    constexpr int kForms = 12;
    const long long requests = SpoolerRequests(), looks = SpoolerLooks(), watchLooks = JobWatchLooks();
    rpt.SetPrinterName(QStringLiteral("Ready"));
    std::vector<JobEnd> ends;
    {
        const PrinterListForRun run;
        for (int i = 0; i < kForms; ++i) {
            rpt.SetJobTitle(QStringLiteral("Form 1095-C, Employee %1").arg(i));
            ASSERT_EQ(rpt.PrintReport(), 0) << rpt.LastErrorString().toStdString();
            FollowJobs({rpt.LastJob()}, [&](const std::vector<JobResult>& r) { ends.push_back(r.at(0).end); });
        }
    }
    const long long printed = SpoolerRequests() - requests;
    AwaitJobs();
    EXPECT_EQ(ends, std::vector<JobEnd>(kForms, JobEnd::Printed));
    // The listing once, and the subscription to the queue's job ends with the lease the server
    // granted it (CUPS names it only when asked), once.
    EXPECT_LE(printed, 3 * kForms + 3);
    EXPECT_EQ(SpoolerRequests() - requests, printed) << "the watch's looks count as looks";
    const long long watched = JobWatchLooks() - watchLooks;
    EXPECT_GE(watched, 1);
    EXPECT_EQ(SpoolerLooks() - looks, watched);
}

// A server that takes the connection and never answers: the requests run off the screen's
// thread, the screen answering meanwhile (its timers run; keys typed for it are dropped), a wait
// shows the waiting window whose Cancel gives up the wait, and each request gives up at its limit
// (shortened here) saying so in words; the report engine names the printer and that cause, not a
// printer that is not installed. A job looked at then is not known.
TEST_F(SpoolerTest, APrintingSystemThatNeverAnswersLeavesTheScreenAnsweringAndIsNamedSo)
{
    testing_support::ScopedEnvironment limit("FILARION_PRINT_LIMIT_MS", "300");
    ui::SetPauseScale(0.01);   // the waiting window shows after 10 ms, the watch looks every few ms
    struct Scale {
        ~Scale() { ui::SetPauseScale(1); }
    } scale;
    QTcpServer silent;   // the system takes the connections; nobody reads them
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    const report_testing::ServerInUse server(QStringLiteral("127.0.0.1:%1").arg(silent.serverPort()), true);

    // The screen: a box the user types into while the program waits, and a clock of its own.
    QLineEdit box;
    box.show();
    int ticks = 0;
    bool windowShown = false;
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, [&] {
        ++ticks;
        windowShown = windowShown || ui::ShownWaitWindow();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(&box, &key);
    });
    clock.start(5);

    rpt.SetPrinterName(QStringLiteral("OfficeLaser"));
    EXPECT_EQ(rpt.PrintReport(), errOutputFailed);
    EXPECT_EQ(rpt.LastErrorString(),
              QStringLiteral("The printing system did not answer in 0.3 s, so the printer \"OfficeLaser\" cannot be reached. Nothing was "
                             "printed."));
    EXPECT_GT(ticks, 0) << "the screen's event loop ran during the wait";
    EXPECT_TRUE(windowShown);
    EXPECT_TRUE(box.text().isEmpty()) << "a key typed during the wait reached the screen: " << box.text().toStdString();
    clock.stop();

    // The user gives up the wait with a click on Cancel (which the held input lets through): the
    // listing says so at once. The printing system keeps this listing until the test lets it go,
    // so that the Cancel, not the limit, ends the wait however busy the machine is.
    {
        struct HeldListing : StandInSpooler {
            QueueList List() override
            {
                go.acquire();
                return StandInSpooler::List();
            }
            bool AnswersAtOnce() const override { return false; }
            QSemaphore go;
        } held;
        QTimer cancel;
        QObject::connect(&cancel, &QTimer::timeout, [] {
            if (QWidget* w = ui::ShownWaitWindow())
                if (auto* button = w->findChild<QPushButton*>())
                    QTest::mouseClick(button, Qt::LeftButton);
        });
        cancel.start(1);
        QList<PrinterInfo> listed;
        QString why;
        EXPECT_FALSE(printers().Listing(&listed, &why));
        EXPECT_EQ(why, QStringLiteral("you stopped waiting for it"));
        cancel.stop();
        held.go.release();
        DrainSpoolerThread();
    }

    // A look at a job: not known, in words.
    const std::vector<JobResult> looked = LookAtJobs({{7, QStringLiteral("OfficeLaser"), QStringLiteral("x")}});
    ASSERT_EQ(looked.size(), 1u);
    const std::optional<JobResult> end = looked[0];
    EXPECT_EQ(end->end, JobEnd::NotKnown);
    EXPECT_EQ(JobOutcome(end->state), QStringLiteral("the printing system did not answer in 0.3 s"));
    EXPECT_FALSE(JobOutcome(end->state).contains(QStringLiteral("Success")));
}

// Printing on a server of the test's own that stalls or reads slowly, the waits shown in the
// waiting window (after 10 ms here) and given up by its Cancel as the user would.
class SpoolerWaitTest : public SpoolerTest {
protected:
    void SetUp() override
    {
        SpoolerTest::SetUp();
        ui::SetPauseScale(0.01);
        rpt.SetPrinterName(QStringLiteral("Office"));
    }
    void TearDown() override
    {
        ui::SetPauseScale(1);
        SpoolerTest::TearDown();
    }

    // Presses the waiting window's Cancel once `when` holds and the window shows; true once it has.
    struct CancelWhen {
        explicit CancelWhen(std::function<bool()> when)
        {
            QObject::connect(&timer, &QTimer::timeout, [this, when] {
                if (!pressed && ui::ShownWaitWindow() && when()) {
                    pressed = true;
                    ui::CancelShownWait();
                }
            });
            timer.start(2);
        }
        QTimer timer;
        bool pressed = false;
    };
};

// The user gives up the wait for a printer look-up (the print's own, or the list of printers a
// choice shows), which a server holds after part of its answer, and prints again at once: the
// look-up given up ended with its connection, so the new print neither waits behind it nor takes
// its silence as its own, and prints on the server, which answers a new connection at once.
TEST_F(SpoolerWaitTest, APrintAfterAWaitGivenUpStartsAfreshAndPrints)
{
    testing_support::ScopedEnvironment limit("FILARION_PRINT_LIMIT_MS", "5000");
    constexpr quint16 kGetPrinters = 0x4002;
    const struct {
        const char* what;
        std::function<bool(ReportControl&)> givenUp;   // the look-up, true when it ended as given up
    } cases[] = {
        {"the print's look-up",
         [](ReportControl& r) {
             return r.PrintReport() == errCancelled
                    && r.LastErrorString() == QStringLiteral("You stopped waiting for the printing system. Nothing was printed.");
         }},
        {"the list of printers",
         [](ReportControl&) {
             QList<PrinterInfo> listed;
             QString why;
             return !printers().Listing(&listed, &why) && StoppedWaiting(why);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        report_testing::StallingServer server;
        server.SetFor(kGetPrinters, report_testing::Reply::PartBody);
        const report_testing::ServerInUse inUse(server.Address(), true);
        {
            // Given up while the stalled list is awaited: a request answered before it (the
            // default printer's) may come first, and the wait begins only at the list.
            CancelWhen user([&] {
                const std::vector<quint16> ops = server.Operations();
                return std::count(ops.begin(), ops.end(), kGetPrinters) > 0;
            });
            EXPECT_TRUE(c.givenUp(rpt));
            EXPECT_TRUE(user.pressed);
        }
        const std::vector<quint16> held = server.Operations();
        ASSERT_FALSE(held.empty());
        EXPECT_EQ(held.back(), kGetPrinters) << "a request went after the look-up given up";

        ASSERT_EQ(rpt.PrintReport(), 0) << rpt.LastErrorString().toStdString();
        EXPECT_EQ(rpt.LastJobId(), 7);
        EXPECT_GT(server.DocumentBytes(), 0) << "the document went";
    }
}

// A long report going slowly to the server shows the waiting window while its document goes; its
// Cancel stops the print: the job made for it is cancelled, and the run says nothing was printed.
// A document still moving is never cut for its size: one not cancelled goes whole, however many
// limits it takes.
TEST_F(SpoolerWaitTest, ALongDocumentGoingSlowlyShowsTheWaitAndItsCancelCancelsTheJob)
{
    testing_support::ScopedEnvironment limit("FILARION_PRINT_LIMIT_MS", "400");
    for (int i = 3; i <= 106; ++i)
        database->Execute(QStringLiteral("INSERT INTO Names VALUES (?, ?)"), {db::Value(i), db::Value(QStringLiteral("Name %1").arg(i))});
    {
        SCOPED_TRACE("cancelled while the document goes");
        report_testing::StallingServer server(true);
        const report_testing::ServerInUse inUse(server.Address(), true);
        // The document is going: the server made the job, and the connection that carries it is
        // open.
        CancelWhen user([&] {
            const std::vector<quint16> ops = server.Operations();
            return std::count(ops.begin(), ops.end(), report_testing::kCreateJob) > 0 && server.Connections() >= 2;
        });
        EXPECT_EQ(rpt.PrintReport(), errCancelled);
        EXPECT_TRUE(user.pressed) << "no waiting window while the document went";
        EXPECT_EQ(rpt.LastErrorString(),
                  QStringLiteral("You stopped the print: the job for the printer \"Office\" was cancelled. Nothing was printed."));
        EXPECT_EQ(server.Cancelled(), std::vector<int>{7});
        EXPECT_EQ(server.DocumentBytes(), 0) << "the document went whole before the Cancel";
    }
    {
        SCOPED_TRACE("left to go");
        report_testing::StallingServer server(true);
        const report_testing::ServerInUse inUse(server.Address(), true);
        bool shown = false;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] { shown = shown || ui::ShownWaitWindow(); });
        look.start(2);
        ASSERT_EQ(rpt.PrintReport(), 0) << rpt.LastErrorString().toStdString();
        EXPECT_TRUE(shown);
        EXPECT_EQ(rpt.LastJobId(), 7);
        EXPECT_GT(server.DocumentBytes(), 10 * 1024);
        EXPECT_TRUE(server.Cancelled().empty());
    }
}

} // namespace
