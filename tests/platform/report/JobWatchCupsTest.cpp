// Following jobs on CUPS servers of the test's own, set up as a user may meet them: one that keeps
// more jobs than it answers for at once (every job of the queue is read, page after page), one
// that keeps no job history (the ends come from its events), one that holds jobs until they are
// released, one that caps the lease of a subscription, one that restarted with its jobs lost or
// kept (its events lost), and
// one reached through a way that never answers a subscription. What the program holds there (its
// subscriptions) is given back as it closes, and lapses where the program was killed.
#include "PrivateCups.h"
#include "platform/report/JobWatch.h"
#include "platform/report/SpoolerThread.h"
#include "platform/ui/Events.h"
#include "support/FaultyFiles.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QThread>
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

using namespace report;

namespace {

// Sends a small document to the queue under `title`; the job as the watch follows it.
WatchedJob Send(const QString& queue, const QString& title)
{
    const SpoolRequest r{queue, title, QByteArray("%PDF-1.4\n%%EOF\n"), 1};
    const std::optional<SpoolAnswer> a = WaitForSpooler([r] { return spooler().Submit(r); });
    EXPECT_TRUE(a && a->jobId > 0) << (a ? a->refusal.toStdString() : "no answer");
    return {a ? a->jobId : 0, queue, title};
}

// Follows the jobs to their end (or `ms`), with `meanwhile` run once as the watch goes.
std::optional<std::vector<JobResult>> Follow(const std::vector<WatchedJob>& jobs, int ms,
                                             const std::function<void()>& meanwhile = nullptr)
{
    std::optional<std::vector<JobResult>> ends;
    FollowJobs(jobs, [&](const std::vector<JobResult>& r) { ends = r; });
    const QDeadlineTimer deadline(ms);
    bool ran = !meanwhile;
    while (!ends && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
        if (!ran) {
            ran = true;
            meanwhile();
        }
    }
    EndJobWatch();
    DrainSpoolerThread();
    return ends;
}

// Waits until the server has forgotten every job (their files gone from its folder).
void AwaitForgotten(const report_testing::PrivateCups& cups)
{
    const QDeadlineTimer gone(20000);
    while (!cups.Jobs().isEmpty() && !gone.hasExpired())
        QThread::msleep(20);
    EXPECT_TRUE(cups.Jobs().isEmpty()) << "the server still keeps jobs";
}

constexpr char kNoHistory[] = "PreserveJobHistory No\nPreserveJobFiles No\n";

// Runs the event loop for `ms`, or until `done` says so.
bool RunUntil(int ms, const std::function<bool()>& done = nullptr)
{
    const QDeadlineTimer until(ms);
    while (!until.hasExpired()) {
        if (done && done())
            return true;
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    return done && done();
}

TEST(JobWatchCups, JobsBehindSixHundredOldOnesAreReadAndSeenPrinted)
{
    report_testing::PrivateCups cups("MaxJobs 2000\n");
    if (!cups.Running())
        GTEST_SKIP() << "No CUPS server of the test's own: " << cups.Failure().toStdString();
    ASSERT_TRUE(cups.AddQueue(QStringLiteral("Office")));
    ASSERT_TRUE(cups.AddHeldJobs(QStringLiteral("Office"), 600));
    const report_testing::ServerInUse server(cups.Server(), true);

    std::vector<WatchedJob> sent;
    for (int i = 0; i < 20; ++i) {
        const SpoolRequest r{QStringLiteral("Office"), QStringLiteral("Form 1095-C, Emp%1").arg(i), QByteArray("%PDF-1.4\n%%EOF\n"), 1};
        const std::optional<SpoolAnswer> a = WaitForSpooler([r] { return spooler().Submit(r); });
        ASSERT_TRUE(a && a->jobId > 0) << (a ? a->refusal.toStdString() : "no answer");
        sent.push_back({a->jobId, r.queue, r.title});
    }

    // Every job of the queue, the old ones and the new, each once.
    const std::optional<QueueJobs> all = WaitForSpooler([] { return spooler().Jobs(QStringLiteral("Office")); });
    ASSERT_TRUE(all && all->answered);
    EXPECT_FALSE(all->cut);
    QSet<int> ids;
    for (const JobState& j : all->jobs)
        ids.insert(j.id);
    EXPECT_EQ(all->jobs.size(), 620u);
    EXPECT_EQ(ids.size(), 620);
    for (const WatchedJob& w : sent)
        EXPECT_TRUE(ids.contains(w.id)) << "job " << w.id;

    // The watch sees each of the twenty printed.
    std::optional<std::vector<JobResult>> ends;
    FollowJobs(sent, [&](const std::vector<JobResult>& r) { ends = r; });
    const QDeadlineTimer deadline(60000);
    while (!ends && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    EndJobWatch();
    ASSERT_TRUE(ends.has_value()) << "the watch did not end";
    for (const JobResult& r : *ends)
        EXPECT_EQ(r.end, JobEnd::Printed) << "job " << r.job.id << ": " << JobOutcome(r.state).toStdString();
    DrainSpoolerThread();
}

// A server that keeps no job history forgets each job as it ends, before the watch's first look:
// the ends its events told are the watch's. A job that printed is seen printed, one the printer
// failed is seen not printed (never printed).
TEST(JobWatchCups, TheEndsOfJobsTheServerForgotAreToldByItsEvents)
{
    report_testing::PrivateCups cups("PreserveJobHistory No\nPreserveJobFiles No\n");
    if (!cups.Running())
        GTEST_SKIP() << "No CUPS server of the test's own: " << cups.Failure().toStdString();
    ASSERT_TRUE(cups.AddQueue(QStringLiteral("Office")));
    ASSERT_TRUE(cups.AddFailingQueue(QStringLiteral("Jammed")));
    const report_testing::ServerInUse server(cups.Server(), true);

    const struct {
        const char* queue;
        JobEnd end;
    } cases[] = {{"Office", JobEnd::Printed}, {"Jammed", JobEnd::NotPrinted}};
    std::vector<WatchedJob> sent;
    for (const auto& c : cases)
        for (int i = 0; i < 3; ++i) {
            const SpoolRequest r{QString::fromLatin1(c.queue), QStringLiteral("Form 1095-C, Emp%1").arg(i), QByteArray("%PDF-1.4\n%%EOF\n"), 1};
            const std::optional<SpoolAnswer> a = WaitForSpooler([r] { return spooler().Submit(r); });
            ASSERT_TRUE(a && a->jobId > 0) << (a ? a->refusal.toStdString() : "no answer");
            sent.push_back({a->jobId, r.queue, r.title});
        }
    // Every job has ended (its document gone from the server's folder), and the server has
    // forgotten it.
    const QDeadlineTimer gone(20000);
    while (!cups.Jobs().isEmpty() && !gone.hasExpired())
        QThread::msleep(20);

    std::optional<std::vector<JobResult>> ends;
    FollowJobs(sent, [&](const std::vector<JobResult>& r) { ends = r; });
    const QDeadlineTimer deadline(30000);
    while (!ends && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    EndJobWatch();
    ASSERT_TRUE(ends.has_value()) << "the watch did not end";
    ASSERT_EQ(ends->size(), 6u);
    for (size_t i = 0; i < ends->size(); ++i) {
        const JobResult& r = (*ends)[i];
        EXPECT_EQ(r.end, cases[i / 3].end) << "job " << r.job.id << " on " << r.job.queue.toStdString() << ": "
                                           << JobOutcome(r.state).toStdString();
    }
    DrainSpoolerThread();
}

// A server that lost its jobs in a restart (its subscriptions kept) numbers new jobs from 1
// again: another user's job that takes the number of the program's lost job and completes is not
// the program's. The program's job never printed, and is not known, never printed.
TEST(JobWatchCups, AnEndOfAnotherJobUnderTheSameNumberIsNotTaken)
{
    report_testing::PrivateCups cups(QByteArray(kNoHistory) + "DirtyCleanInterval 0\n");
    if (!cups.Running())
        GTEST_SKIP() << "No CUPS server of the test's own: " << cups.Failure().toStdString();
    ASSERT_TRUE(cups.AddQueue(QStringLiteral("Office")));
    ASSERT_TRUE(cups.Stop(QStringLiteral("Office"), QStringLiteral("Waiting for paper")));
    const report_testing::ServerInUse server(cups.Server(), true);
    const WatchedJob ours = Send(QStringLiteral("Office"), QStringLiteral("Form 1095-C, Ann O'Neil [1095C 1-1-1 20261216T101500000-1]"));
    ASSERT_GT(ours.id, 0);

    ASSERT_TRUE(cups.Restart(true)) << cups.Failure().toStdString();
    ASSERT_TRUE(cups.Start(QStringLiteral("Office")));
    ASSERT_EQ(cups.PrintAs(QStringLiteral("someone"), QStringLiteral("Office"), QStringLiteral("t.txt")), ours.id);
    AwaitForgotten(cups);

    const auto ends = Follow({ours}, 30000);
    ASSERT_TRUE(ends.has_value()) << "the watch did not end";
    EXPECT_EQ(ends->at(0).end, JobEnd::NotKnown) << JobOutcome(ends->at(0).state).toStdString();
}

// Jobs held as they arrive and released a while later, on a server that keeps no job history: a
// held job is still followed, and its end, told by the server's events once it has forgotten the
// job, is seen.
TEST(JobWatchCups, HeldJobsReleasedLaterAreSeenPrinted)
{
    report_testing::PrivateCups cups(kNoHistory);
    if (!cups.Running())
        GTEST_SKIP() << "No CUPS server of the test's own: " << cups.Failure().toStdString();
    ASSERT_TRUE(cups.AddHoldingQueue(QStringLiteral("Holding")));
    const report_testing::ServerInUse server(cups.Server(), true);
    testing_support::ScopedEnvironment limit("FILARION_PRINT_WATCH_MS", "30000");
    std::vector<WatchedJob> sent;
    for (int i = 0; i < 3; ++i)
        sent.push_back(Send(QStringLiteral("Holding"), QStringLiteral("Form 1095-C, Emp%1").arg(i)));

    const auto ends = Follow(sent, 30000, [&] {
        // The watch sees them held a while first.
        const QDeadlineTimer seen(1500);
        while (!seen.hasExpired()) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        ASSERT_TRUE(cups.ReleaseHeldJobs(QStringLiteral("Holding")));
    });
    ASSERT_TRUE(ends.has_value()) << "the watch did not end";
    for (const JobResult& r : *ends)
        EXPECT_EQ(r.end, JobEnd::Printed) << "job " << r.job.id << ": " << JobOutcome(r.state).toStdString();
}

// A watch on a held job while nothing changes, on a server that keeps no job history (the events
// tell every end): the events are read with every look, the jobs list less and less often, and
// the watch still ends on its limit, the job still held.
TEST(JobWatchCups, AWatchOnAHeldJobAsksItsListLessOftenWhileNothingMoves)
{
    // Every request in the server's access log, so that the looks are counted there.
    report_testing::PrivateCups cups(QByteArray(kNoHistory) + "AccessLogLevel all\n");
    if (!cups.Running())
        GTEST_SKIP() << "No CUPS server of the test's own: " << cups.Failure().toStdString();
    ASSERT_TRUE(cups.AddHoldingQueue(QStringLiteral("Holding")));
    const report_testing::ServerInUse server(cups.Server(), true);
    testing_support::ScopedEnvironment limit("FILARION_PRINT_WATCH_MS", "3000");
    ui::SetPauseScale(0.02);
    const WatchedJob job = Send(QStringLiteral("Holding"), QStringLiteral("Form 1095-C, Emp1"));
    const int listsBefore = cups.Answered("Get-Jobs"), readsBefore = cups.Answered("Get-Notifications");
    const auto ends = Follow({job}, 30000);
    ui::SetPauseScale(1);
    ASSERT_TRUE(ends.has_value()) << "the watch did not end";
    EXPECT_EQ(ends->at(0).end, JobEnd::StillQueued);
    const int lists = cups.Answered("Get-Jobs") - listsBefore, reads = cups.Answered("Get-Notifications") - readsBefore;
    EXPECT_GE(lists, 2);
    EXPECT_LE(lists * 2, reads) << lists << " lists, " << reads << " reads of the events";
    AbandonJobWatch();
    DrainSpoolerThread();
}

// A server that caps the lease of a subscription (MaxLeaseDuration) far below what the program
// asks, and keeps no job history: the subscription is renewed within what the server granted
// while the jobs are followed, so that the ends of jobs that complete after the first lease would
// have lapsed are told too.
TEST(JobWatchCups, ASubscriptionWithACappedLeaseIsRenewedWhileJobsAreFollowed)
{
    report_testing::PrivateCups cups(QByteArray(kNoHistory) + "MaxLeaseDuration 3\n");
    if (!cups.Running())
        GTEST_SKIP() << "No CUPS server of the test's own: " << cups.Failure().toStdString();
    ASSERT_TRUE(cups.AddSlowQueue(QStringLiteral("Slow"), 0.4));
    const report_testing::ServerInUse server(cups.Server(), true);
    // The watch looks at the pace tests run their pauses at.
    ui::SetPauseScale(0.1);
    std::vector<WatchedJob> sent;
    for (int i = 0; i < 12; ++i)
        sent.push_back(Send(QStringLiteral("Slow"), QStringLiteral("Form 1095-C, Emp%1").arg(i)));
    const auto ends = Follow(sent, 30000);
    ui::SetPauseScale(1);
    ASSERT_TRUE(ends.has_value()) << "the watch did not end";
    for (const JobResult& r : *ends)
        EXPECT_EQ(r.end, JobEnd::Printed) << "job " << r.job.id << ": " << JobOutcome(r.state).toStdString();
}

// A server reached through a way that leaves every request to subscribe unanswered and passes
// every other on: the jobs go (the subscription asked once, not before each job), and are followed
// by the queue's jobs list to their end.
TEST(JobWatchCups, JobsGoAndAreFollowedWhereTheSubscriptionIsNeverAnswered)
{
    report_testing::PrivateCups cups;
    if (!cups.Running())
        GTEST_SKIP() << "No CUPS server of the test's own: " << cups.Failure().toStdString();
    ASSERT_TRUE(cups.AddQueue(QStringLiteral("Office")));
    const report_testing::SilentOnSubscriptions way(cups.Server());
    testing_support::ScopedEnvironment limit("FILARION_PRINT_LIMIT_MS", "700");
    const report_testing::ServerInUse server(way.Server(), true);
    std::vector<WatchedJob> sent;
    for (int i = 0; i < 3; ++i)
        sent.push_back(Send(QStringLiteral("Office"), QStringLiteral("Form 1095-C, Emp%1").arg(i)));
    EXPECT_EQ(way.Swallowed(), 1);
    const auto ends = Follow(sent, 30000);
    ASSERT_TRUE(ends.has_value()) << "the watch did not end";
    for (const JobResult& r : *ends)
        EXPECT_EQ(r.end, JobEnd::Printed) << "job " << r.job.id << ": " << JobOutcome(r.state).toStdString();
}

} // namespace

namespace {

// A server that keeps no job history restarts while the program follows its jobs (its jobs and
// subscriptions kept): the ends before the restart and after it are told, the subscription taken
// up again on the server's new start. (An end between the last look and the restart leaves no
// trace on such a server: its events are not kept across a start; here the queue is stopped and
// looked at before the restart.)
TEST(JobWatchCups, JobsPrintedAcrossARestartOfTheServerAreSeenPrinted)
{
    report_testing::PrivateCups cups(QByteArray(kNoHistory) + "DirtyCleanInterval 0\n");
    if (!cups.Running())
        GTEST_SKIP() << "No CUPS server of the test's own: " << cups.Failure().toStdString();
    ASSERT_TRUE(cups.AddSlowQueue(QStringLiteral("Slow"), 0.2));
    const report_testing::ServerInUse server(cups.Server(), true);
    testing_support::ScopedEnvironment limit("FILARION_PRINT_WATCH_MS", "30000");
    std::vector<WatchedJob> sent;
    for (int i = 0; i < 10; ++i)
        sent.push_back(Send(QStringLiteral("Slow"), QStringLiteral("Form 1095-C, Emp%1").arg(i)));
    const auto ends = Follow(sent, 60000, [&] {
        const auto run = [](int ms) {
            const QDeadlineTimer until(ms);
            while (!until.hasExpired()) {
                QCoreApplication::processEvents();
                QThread::msleep(5);
            }
        };
        run(700);
        ASSERT_TRUE(cups.Stop(QStringLiteral("Slow"), QStringLiteral("Restarting")));
        run(1500);
        ASSERT_TRUE(cups.Restart(false)) << cups.Failure().toStdString();
        ASSERT_TRUE(cups.Start(QStringLiteral("Slow")));
    });
    ASSERT_TRUE(ends.has_value()) << "the watch did not end";
    for (const JobResult& r : *ends)
        EXPECT_EQ(r.end, JobEnd::Printed) << "job " << r.job.id << ": " << JobOutcome(r.state).toStdString();
}

// A server that keeps no job history, its printer taking a second a job, in use with the watch's
// waits at their real length; the queue's state is read first, as a print run reads it (the
// server keeps 100 events).
struct SecondAJobWithoutHistory {
    report_testing::PrivateCups cups{kNoHistory};
    std::optional<report_testing::ServerInUse> server;
    testing_support::ScopedEnvironment limit{"FILARION_PRINT_WATCH_MS", QStringLiteral("30000")};

    SecondAJobWithoutHistory()
    {
        if (!cups.Running() || !cups.AddSlowQueue(QStringLiteral("Slow"), 1))
            return;
        server.emplace(cups.Server(), true);
        ui::SetPauseScale(1);
        EXPECT_TRUE(WaitForSpooler([] { return spooler().State(QStringLiteral("Slow")); }).has_value());
    }
    // True once the server has printed (and so forgotten) every job up to that one.
    bool PrintedUpTo(const WatchedJob& job) const
    {
        const QList<int> held = cups.Jobs();
        return !held.isEmpty() && *std::min_element(held.begin(), held.end()) > job.id;
    }
};

// The server restarts while the watch follows eight jobs (its events go with it, its jobs and the
// subscription stay): just after the second job printed the printer waits for paper, and three
// seconds later the server restarts; the job it was printing is printed again after the restart.
// The ends told before the restart were read before it, the others after it: every job is seen
// printed.
TEST(JobWatchCups, EndsToldBeforeARestartOfTheServerAreReadBeforeItGoes)
{
    SecondAJobWithoutHistory s;
    if (!s.cups.Running())
        GTEST_SKIP() << "No CUPS server of the test's own: " << s.cups.Failure().toStdString();
    ASSERT_TRUE(s.server.has_value());
    std::vector<WatchedJob> sent;
    for (int i = 0; i < 8; ++i)
        sent.push_back(Send(QStringLiteral("Slow"), QStringLiteral("Form 1095-C, Emp%1").arg(i)));
    bool restarted = false;
    const auto ends = Follow(sent, 60000, [&] {
        RunUntil(20000, [&] { return s.PrintedUpTo(sent[1]); });
        s.cups.SlowPrintersWait(true);
        RunUntil(3000);
        restarted = s.cups.Restart(false);
        s.cups.SlowPrintersWait(false);
    });
    ASSERT_TRUE(restarted) << s.cups.Failure().toStdString();
    ASSERT_TRUE(ends.has_value()) << "the watch did not end";
    for (const JobResult& r : *ends)
        EXPECT_EQ(r.end, JobEnd::Printed) << "job " << r.job.id << ": " << JobOutcome(r.state).toStdString();
}

// The same while a run still sends a job every 0.4 s (the keeping told of each): just after the
// second job printed the printer waits for paper, the run sends on for three seconds, and a moment
// after its last job the server restarts. The ends told before the restart were read while the run
// sent, though a job went to the queue every moment: once the run has sent the rest and the watch
// follows them all, every job is seen printed.
TEST(JobWatchCups, EndsToldWhileARunSendsAreReadBeforeARestartOfTheServer)
{
    SecondAJobWithoutHistory s;
    if (!s.cups.Running())
        GTEST_SKIP() << "No CUPS server of the test's own: " << s.cups.Failure().toStdString();
    ASSERT_TRUE(s.server.has_value());
    std::vector<WatchedJob> sent;
    const auto send = [&] {
        sent.push_back(Send(QStringLiteral("Slow"), QStringLiteral("Form 1095-C, Emp%1").arg(sent.size())));
        KeepFollowingEnds();
        RunUntil(400);
    };
    for (int i = 0; i < 3; ++i)
        send();
    const QDeadlineTimer two(20000);
    while (!s.PrintedUpTo(sent[1]) && !two.hasExpired())
        send();
    ASSERT_TRUE(s.PrintedUpTo(sent[1])) << "the printer did not print two jobs";
    s.cups.SlowPrintersWait(true);
    for (int i = 0; i < 7; ++i)
        send();
    ASSERT_TRUE(s.cups.Restart(false)) << s.cups.Failure().toStdString();
    s.cups.SlowPrintersWait(false);
    send();
    const auto ends = Follow(sent, 60000);
    ASSERT_TRUE(ends.has_value()) << "the watch did not end";
    for (const JobResult& r : *ends)
        EXPECT_EQ(r.end, JobEnd::Printed) << "job " << r.job.id << ": " << JobOutcome(r.state).toStdString();
}

// A server keeping 10 events of a subscription, and another user printing 15 jobs behind the
// program's 5: where every end comes before the next look, the program's ends are pushed out by
// the others' and its forms stay not known (never printed); the loss is seen, and the run then
// looks after as many jobs as half of what the server keeps. Where the watch follows the jobs as
// they print, the program's ends are read before the others' push them out.
TEST(JobWatchCups, EndsPushedOutByOtherUsersJobsAreNotKnownAndTheEventsAreReadSooner)
{
    report_testing::PrivateCups cups(QByteArray(kNoHistory) + "MaxEvents 10\n");
    if (!cups.Running())
        GTEST_SKIP() << "No CUPS server of the test's own: " << cups.Failure().toStdString();
    const QString queue = QStringLiteral("Slow");
    ASSERT_TRUE(cups.AddSlowQueue(queue, 0.1));
    const report_testing::ServerInUse server(cups.Server(), true);
    testing_support::ScopedEnvironment limit("FILARION_PRINT_WATCH_MS", "30000");
    // Five of the program's jobs, then fifteen of another user's, held until the queue starts.
    const auto sendRound = [&](int round) {
        std::vector<WatchedJob> ours;
        EXPECT_TRUE(cups.Stop(queue, QStringLiteral("Waiting for paper")));
        for (int i = 0; i < 5; ++i)
            ours.push_back(Send(queue, QStringLiteral("Form 1095-C, Emp%1-%2").arg(round).arg(i)));
        for (int i = 0; i < 15; ++i)
            EXPECT_GT(cups.PrintAs(QStringLiteral("someone"), queue, QStringLiteral("t%1.txt").arg(i)), 0);
        return ours;
    };

    LooksWhileSending looks;
    std::vector<WatchedJob> ours = sendRound(1);
    for (const JobResult& r : looks.Look(ours))
        EXPECT_EQ(r.end, JobEnd::StillQueued);
    EXPECT_EQ(looks.JobsBetweenLooks(), 5) << "the events are taken to keep 10 ends until seen to hold more";
    ASSERT_TRUE(cups.Start(queue));
    AwaitForgotten(cups);
    for (const JobResult& r : looks.Look(ours))
        EXPECT_EQ(r.end, JobEnd::NotKnown) << "job " << r.job.id << ": " << JobOutcome(r.state).toStdString();
    EXPECT_EQ(looks.JobsBetweenLooks(), 5) << "half of the 10 events the server was seen to keep";

    ours = sendRound(2);
    const auto ends = Follow(ours, 30000, [&] { ASSERT_TRUE(cups.Start(queue)); });
    ASSERT_TRUE(ends.has_value()) << "the watch did not end";
    for (const JobResult& r : *ends)
        EXPECT_EQ(r.end, JobEnd::Printed) << "job " << r.job.id << ": " << JobOutcome(r.state).toStdString();
}

} // namespace

namespace {

bool AllToldCompleted(const std::vector<WatchedJob>& jobs)
{
    for (const WatchedJob& j : jobs) {
        const std::optional<JobState> told = spooler().ToldEnd(j.queue, j.id, j.title);
        if (!told || told->phase != JobPhase::Completed)
            return false;
    }
    return true;
}

// Held jobs the watch stopped following (still held as it ended), released once more than the
// lease a server grants has gone by, on a server that keeps no job history: while they have not
// ended, their subscription is kept, whatever looks at them or none, and its events are read, so
// that their ends are told when they come. A server that caps the lease at 2 s, and one that
// grants a lease without end.
TEST(JobWatchCups, HeldJobsReleasedAfterTheWatchEndedAreToldWhateverTheLease)
{
    for (const char* lease : {"MaxLeaseDuration 2\n", ""}) {
        SCOPED_TRACE(*lease ? "a lease capped at 2 s" : "a lease without end");
        report_testing::PrivateCups cups(QByteArray(kNoHistory) + lease);
        if (!cups.Running())
            GTEST_SKIP() << "No CUPS server of the test's own: " << cups.Failure().toStdString();
        ASSERT_TRUE(cups.AddHoldingQueue(QStringLiteral("Holding")));
        const report_testing::ServerInUse server(cups.Server(), true);
        testing_support::ScopedEnvironment limit("FILARION_PRINT_WATCH_MS", "300");
        // The events are read at the pace tests run their pauses at.
        ui::SetPauseScale(0.05);
        std::vector<WatchedJob> sent;
        for (int i = 0; i < 3; ++i)
            sent.push_back(Send(QStringLiteral("Holding"), QStringLiteral("Form 1095-C, Emp%1").arg(i)));
        const auto ends = Follow(sent, 10000);
        ASSERT_TRUE(ends.has_value()) << "the watch did not end";
        for (const JobResult& r : *ends)
            EXPECT_EQ(r.end, JobEnd::StillQueued) << "job " << r.job.id;
        RunUntil(3000);
        ASSERT_TRUE(cups.ReleaseHeldJobs(QStringLiteral("Holding")));
        EXPECT_TRUE(RunUntil(20000, [&] { return AllToldCompleted(sent); })) << "the ends were not told";
        ui::SetPauseScale(1);
        DrainSpoolerThread();
    }
}

// A server that caps the lease at 2 s while the watch follows held jobs and looks every few
// seconds while nothing moves: the lease is renewed at the pace it was granted, not at the
// watch's, and every job released later is seen printed.
TEST(JobWatchCups, HeldJobsFollowedByAWatchSlowerThanTheLeaseAreSeenPrinted)
{
    report_testing::PrivateCups cups(QByteArray(kNoHistory) + "MaxLeaseDuration 2\n");
    if (!cups.Running())
        GTEST_SKIP() << "No CUPS server of the test's own: " << cups.Failure().toStdString();
    ASSERT_TRUE(cups.AddHoldingQueue(QStringLiteral("Holding")));
    const report_testing::ServerInUse server(cups.Server(), true);
    testing_support::ScopedEnvironment limit("FILARION_PRINT_WATCH_MS", "60000");
    std::vector<WatchedJob> sent;
    for (int i = 0; i < 8; ++i)
        sent.push_back(Send(QStringLiteral("Holding"), QStringLiteral("Form 1095-C, Emp%1").arg(i)));
    const auto ends = Follow(sent, 60000, [&] {
        RunUntil(6000);
        ASSERT_TRUE(cups.ReleaseHeldJobs(QStringLiteral("Holding")));
    });
    ASSERT_TRUE(ends.has_value()) << "the watch did not end";
    for (const JobResult& r : *ends)
        EXPECT_EQ(r.end, JobEnd::Printed) << "job " << r.job.id << ": " << JobOutcome(r.state).toStdString();
}

// A run of 30 jobs paced as a print run paces itself, on servers without job history and with no
// other client: one keeping 10 events of a subscription, which it says (the run looks every 5
// jobs from its first look on, and no end is lost), and one keeping 100 (every 50).
TEST(JobWatchCups, NoEndIsLostOnAServerKeepingTenEvents)
{
    const struct {
        const char* settings;
        int between;
    } cases[] = {{"MaxEvents 10\n", 5}, {"", 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        report_testing::PrivateCups cups(QByteArray(kNoHistory) + c.settings);
        if (!cups.Running())
            GTEST_SKIP() << "No CUPS server of the test's own: " << cups.Failure().toStdString();
        const QString queue = QStringLiteral("Slow");
        // A job a quarter second: ten ends take longer than a look held up by a busy machine, so
        // what is checked is the pace of the looks, not how fast this machine answers.
        ASSERT_TRUE(cups.AddSlowQueue(queue, 0.25));
        const report_testing::ServerInUse server(cups.Server(), true);
        testing_support::ScopedEnvironment limit("FILARION_PRINT_WATCH_MS", "30000");
        LooksWhileSending looks;
        std::vector<WatchedJob> open;
        int printed = 0;
        bool sending = true;
        const auto apply = [&](const std::vector<JobResult>& results) {
            std::vector<WatchedJob> still;
            for (const JobResult& r : results)
                if (r.end == JobEnd::Printed)
                    ++printed;
                else if (r.end == JobEnd::StillQueued)
                    still.push_back(r.job);
                else
                    ADD_FAILURE() << "job " << r.job.id << (sending ? " (a look while sending)" : " (the watch)") << ": "
                                  << JobOutcome(r.state).toStdString();
            open.swap(still);
        };
        bool looked = false;
        for (int i = 0; i < 30; ++i) {
            if (looks.Due()) {
                apply(looks.Look(open));
                if (!looked) {
                    EXPECT_EQ(looks.JobsBetweenLooks(), c.between);
                }
                looked = true;
            }
            // A print asks for the queue's state before its job goes.
            ASSERT_TRUE(WaitForSpooler([queue] { return spooler().State(queue); }).has_value());
            open.push_back(Send(queue, QStringLiteral("Form 1095-C, Emp%1").arg(i)));
            looks.Sent(1);
            QThread::msleep(20);
        }
        sending = false;
        const auto ends = Follow(open, 30000);
        ASSERT_TRUE(ends.has_value()) << "the watch did not end";
        apply(*ends);
        EXPECT_EQ(printed, 30);
    }
}

} // namespace

namespace {

// The subscriptions the server holds for the program's user (the test's other programs subscribe
// as another user).
QList<report_testing::PrivateCups::Subscription> Ours(const report_testing::PrivateCups& cups)
{
    QList<report_testing::PrivateCups::Subscription> out;
    for (const auto& s : cups.Subscriptions())
        if (s.user == QString::fromUtf8(cupsUser()))
            out << s;
    return out;
}

// The program closes as its main window does: the watch and the keeping end without a word, then
// the printing system is let go.
bool CloseTheProgram()
{
    AbandonJobWatch();
    return ClosePrintingSystem(3000);
}

// Two forms printed and seen printed on a server that keeps no job history (their ends come from
// the program's subscription, which has a lease: one left behind lapses by itself), then the
// program closes at once, 3, 10 and 30 s after the last end (in the time the kit's pauses run at,
// a tenth here): no subscription of the program's is left at the server, whatever the keeping of
// the subscriptions was doing.
TEST(JobWatchCups, NoSubscriptionOfTheProgramsIsLeftOnceItCloses)
{
    report_testing::PrivateCups cups(kNoHistory);
    if (!cups.Running())
        GTEST_SKIP() << "No CUPS server of the test's own: " << cups.Failure().toStdString();
    ASSERT_TRUE(cups.AddQueue(QStringLiteral("Office")));
    ui::SetPauseScale(0.1);
    for (const int seconds : {0, 3, 10, 30}) {
        SCOPED_TRACE(QStringLiteral("closed %1 s after the last end").arg(seconds).toStdString());
        {
            const report_testing::ServerInUse server(cups.Server(), true);
            std::vector<WatchedJob> sent;
            for (int i = 0; i < 2; ++i)
                sent.push_back(Send(QStringLiteral("Office"), QStringLiteral("Form 1095-C, Emp%1-%2").arg(seconds).arg(i)));
            const auto ends = Follow(sent, 30000);
            ASSERT_TRUE(ends.has_value()) << "the watch did not end";
            for (const JobResult& r : *ends)
                EXPECT_EQ(r.end, JobEnd::Printed) << "job " << r.job.id << ": " << JobOutcome(r.state).toStdString();
            const auto held = Ours(cups);
            ASSERT_EQ(held.size(), 1) << "the ends were not followed by a subscription";
            EXPECT_GT(held.first().lease, 0) << "a subscription without end of its lease";
            RunUntil(static_cast<int>(seconds * 1000 * ui::PauseScale()));
            EXPECT_TRUE(CloseTheProgram());
        }
        EXPECT_TRUE(Ours(cups).isEmpty()) << "a subscription of the program's is left at the server";
    }
    ui::SetPauseScale(1);
}

// The program is killed while it follows a held job (the server caps a lease at 2 s): while it
// runs, its subscription is renewed beyond the lease; once it is killed, the subscription lapses
// by itself. The killed program is this test run again in a process of its own.
TEST(JobWatchCups, ASubscriptionLeftByAKilledProgramLapsesWithItsLease)
{
    const QString server = qEnvironmentVariable("FILARION_TEST_PRINT_THEN_WAIT");
    if (!server.isEmpty()) {
        // The program to be killed: one form printed, one held; it says so and follows on.
        const report_testing::ServerInUse inUse(server, true);
        testing_support::ScopedEnvironment limit("FILARION_PRINT_WATCH_MS", "300");
        const auto ends = Follow({Send(QStringLiteral("Office"), QStringLiteral("Form 1095-C, Emp1")),
                                  Send(QStringLiteral("Holding"), QStringLiteral("Form 1095-C, Emp2"))},
                                 30000);
        if (ends && ends->at(0).end == JobEnd::Printed && ends->at(1).end == JobEnd::StillQueued)
            std::printf("\nprinted and held\n");
        std::fflush(stdout);
        RunUntil(120000);
        return;
    }
    report_testing::PrivateCups cups(QByteArray(kNoHistory) + "MaxLeaseDuration 2\n");
    if (!cups.Running())
        GTEST_SKIP() << "No CUPS server of the test's own: " << cups.Failure().toStdString();
    ASSERT_TRUE(cups.AddQueue(QStringLiteral("Office")));
    ASSERT_TRUE(cups.AddHoldingQueue(QStringLiteral("Holding")));
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FILARION_TEST_PRINT_THEN_WAIT"), cups.Server());
    program.setProcessEnvironment(env);
    program.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=JobWatchCups.ASubscriptionLeftByAKilledProgramLapsesWithItsLease")});
    QByteArray said;
    const QDeadlineTimer deadline(60000);
    while (!said.contains("printed and held") && program.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        program.waitForReadyRead(100);
        said += program.readAllStandardOutput();
    }
    ASSERT_TRUE(said.contains("printed and held")) << said.toStdString() << program.readAllStandardError().toStdString();
    // Longer than the lease: the running program keeps its subscriptions (the held job's queue's).
    QThread::msleep(3000);
    bool held = false;
    for (const auto& s : Ours(cups)) {
        held = held || s.queue == QStringLiteral("Holding");
        EXPECT_GT(s.lease, 0);
        EXPECT_LE(s.lease, 2) << "the lease the server granted";
    }
    EXPECT_TRUE(held) << "the held job's subscription was not kept";
    program.kill();
    program.waitForFinished(10000);
    EXPECT_TRUE(RunUntil(15000, [&] { return Ours(cups).isEmpty(); })) << "the killed program's subscription did not lapse";
}

// Three runs of the program in turn on a server that keeps no job history and holds two
// subscriptions at most: each run's forms are all seen printed, which its own subscription tells,
// for the runs before it left none behind. Then the server holds as many as it takes, all another
// program's (it keeps job history): the program's subscription is refused, its jobs are followed
// by the queue's jobs list and seen printed, and the other program's subscriptions are all still
// there once it has closed.
TEST(JobWatchCups, RunsOnAServerAtItsMostSubscriptionsSeeTheirFormsPrinted)
{
    {
        report_testing::PrivateCups cups(QByteArray(kNoHistory) + "MaxSubscriptions 2\n");
        if (!cups.Running())
            GTEST_SKIP() << "No CUPS server of the test's own: " << cups.Failure().toStdString();
        ASSERT_TRUE(cups.AddQueue(QStringLiteral("Office")));
        for (int run = 1; run <= 3; ++run) {
            SCOPED_TRACE(QStringLiteral("run %1").arg(run).toStdString());
            const report_testing::ServerInUse server(cups.Server(), true);
            std::vector<WatchedJob> sent;
            for (int i = 0; i < 2; ++i)
                sent.push_back(Send(QStringLiteral("Office"), QStringLiteral("Form 1095-C, Emp%1-%2").arg(run).arg(i)));
            const auto ends = Follow(sent, 30000);
            ASSERT_TRUE(ends.has_value()) << "the watch did not end";
            for (const JobResult& r : *ends)
                EXPECT_EQ(r.end, JobEnd::Printed) << "job " << r.job.id << ": " << JobOutcome(r.state).toStdString();
            EXPECT_TRUE(CloseTheProgram());
        }
        EXPECT_TRUE(Ours(cups).isEmpty());
    }
    report_testing::PrivateCups cups("MaxSubscriptions 3\n");
    ASSERT_TRUE(cups.Running()) << cups.Failure().toStdString();
    ASSERT_TRUE(cups.AddQueue(QStringLiteral("Office")));
    QList<int> theirs;
    for (int i = 0; i < 3; ++i)
        theirs << cups.Subscribe(QStringLiteral("Office"), QStringLiteral("someone"));
    ASSERT_FALSE(theirs.contains(0));
    {
        const report_testing::ServerInUse server(cups.Server(), true);
        std::vector<WatchedJob> sent;
        for (int i = 0; i < 3; ++i)
            sent.push_back(Send(QStringLiteral("Office"), QStringLiteral("Form 1095-C, Emp%1").arg(i)));
        const auto ends = Follow(sent, 30000);
        ASSERT_TRUE(ends.has_value()) << "the watch did not end";
        for (const JobResult& r : *ends)
            EXPECT_EQ(r.end, JobEnd::Printed) << "job " << r.job.id << ": " << JobOutcome(r.state).toStdString();
        EXPECT_TRUE(CloseTheProgram());
    }
    QList<int> left;
    for (const auto& s : cups.Subscriptions())
        left << s.id;
    EXPECT_EQ(left, theirs);
}

// The records of an earlier start name a subscription that the server now holds for another
// program (it lost its own records and numbered anew): the program neither renews nor cancels it,
// and follows its jobs by a subscription of its own, which it cancels as it closes.
TEST(JobWatchCups, AnotherProgramsSubscriptionUnderARecordedNumberIsLeftAlone)
{
    report_testing::PrivateCups cups(kNoHistory);
    if (!cups.Running())
        GTEST_SKIP() << "No CUPS server of the test's own: " << cups.Failure().toStdString();
    ASSERT_TRUE(cups.AddQueue(QStringLiteral("Office")));
    const int theirs = cups.Subscribe(QStringLiteral("Office"), QStringLiteral("someone"));
    ASSERT_GT(theirs, 0);
    {
        const report_testing::ServerInUse server(cups.Server(), true);
        // A job of the earlier start's, still held then, and the subscription its record names.
        server->FollowAgain(QStringLiteral("Office"), 77, QStringLiteral("Form 1095-C, Emp0 [earlier]"), EndsFollowed{theirs, 1});
        const auto ends = Follow({Send(QStringLiteral("Office"), QStringLiteral("Form 1095-C, Emp1"))}, 30000);
        ASSERT_TRUE(ends.has_value()) << "the watch did not end";
        EXPECT_EQ(ends->at(0).end, JobEnd::Printed) << JobOutcome(ends->at(0).state).toStdString();
        EXPECT_EQ(Ours(cups).size(), 1) << "the job was not followed by a subscription of the program's own";
        EXPECT_TRUE(CloseTheProgram());
    }
    const auto left = cups.Subscriptions();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.first().id, theirs);
    EXPECT_EQ(left.first().lease, 0) << "the other program's subscription was renewed";
}

// A server that stops answering while the program holds a subscription: the close does not wait
// on it beyond its short wait.
TEST(JobWatchCups, TheCloseIsNotHeldByAServerThatStoppedAnswering)
{
    report_testing::PrivateCups cups(kNoHistory);
    if (!cups.Running())
        GTEST_SKIP() << "No CUPS server of the test's own: " << cups.Failure().toStdString();
    ASSERT_TRUE(cups.AddHoldingQueue(QStringLiteral("Holding")));
    const report_testing::ServerInUse server(cups.Server(), true);
    testing_support::ScopedEnvironment limit("FILARION_PRINT_WATCH_MS", "300");
    const auto ends = Follow({Send(QStringLiteral("Holding"), QStringLiteral("Form 1095-C, Emp1"))}, 30000);
    ASSERT_TRUE(ends.has_value()) << "the watch did not end";
    ASSERT_EQ(Ours(cups).size(), 1);
    cups.Pause();
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(CloseTheProgram());
    EXPECT_LT(clock.elapsed(), 3000);
    cups.Resume();
}

// A held job followed by the keeping alone on a server that caps a lease at 4 s: the lease is
// renewed as it needs, not more often (twice in the first 4.5 s: with a second of it left, and the
// server counting whole seconds), and once the job is released its end is told.
TEST(JobWatchCups, AShortLeaseIsRenewedNoMoreOftenThanItNeeds)
{
    report_testing::PrivateCups cups(QByteArray(kNoHistory) + "MaxLeaseDuration 4\n");
    if (!cups.Running())
        GTEST_SKIP() << "No CUPS server of the test's own: " << cups.Failure().toStdString();
    ASSERT_TRUE(cups.AddHoldingQueue(QStringLiteral("Holding")));
    const report_testing::ServerInUse server(cups.Server(), true);
    testing_support::ScopedEnvironment limit("FILARION_PRINT_WATCH_MS", "300");
    // The events are read at the pace tests run their pauses at; the lease is the server's.
    ui::SetPauseScale(0.1);
    const int renewedBefore = cups.Answered("Renew-Subscription");
    QElapsedTimer held;
    held.start();
    const WatchedJob job = Send(QStringLiteral("Holding"), QStringLiteral("Form 1095-C, Emp1"));
    const auto ends = Follow({job}, 30000);
    ASSERT_TRUE(ends.has_value()) << "the watch did not end";
    EXPECT_EQ(ends->at(0).end, JobEnd::StillQueued);
    RunUntil(static_cast<int>(4500 - held.elapsed()));
    EXPECT_LE(cups.Answered("Renew-Subscription") - renewedBefore, 2);
    ASSERT_EQ(Ours(cups).size(), 1) << "the subscription lapsed";
    ASSERT_TRUE(cups.ReleaseHeldJobs(QStringLiteral("Holding")));
    EXPECT_TRUE(RunUntil(20000, [&] { return AllToldCompleted({job}); })) << "the end was not told";
    ui::SetPauseScale(1);
    AbandonJobWatch();
    DrainSpoolerThread();
}

} // namespace
