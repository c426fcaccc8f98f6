// Following jobs on a CUPS server of the test's own that keeps more jobs than it answers for at
// once (it answers for 500 when a job's own words are asked for, and says so): every job of the
// queue is read, page after page, and a run's jobs behind 600 old ones are seen to their end.
#include "PrivateCups.h"
#include "platform/report/JobWatch.h"
#include "platform/report/SpoolerThread.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSet>
#include <QThread>
#include <gtest/gtest.h>
#include <optional>

using namespace report;

namespace {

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

} // namespace
