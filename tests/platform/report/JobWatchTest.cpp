// Following print jobs: a job is the one sent only when its number, queue and title match; held
// and stopped jobs are no end; the watch waits while the queue moves, stops when nothing moved for
// its limit and then says the jobs are still queued; it looks at a queue once a look, whatever
// the number of jobs followed; a run's looks while it sends see every job before the printing
// system drops it. Against stand-in printing systems whose queue moves on the test's word.
#include "ReportTestSupport.h"
#include "platform/report/JobWatch.h"
#include "platform/ui/Events.h"
#include "support/FaultyFiles.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <gtest/gtest.h>
#include <algorithm>
#include <deque>
#include <map>
#include <optional>

using namespace report;
using report_testing::StandInSpooler;

namespace {

class JobWatchTest : public ::testing::Test {
protected:
    void SetUp() override { ui::SetPauseScale(0); }   // the watch looks again at once
    void TearDown() override
    {
        EndJobWatch();
        ui::SetPauseScale(1);
    }

    // Jobs the stand-in took on a queue, under their titles; their numbers are 101, 102, ...
    void Take(const QString& queue, int count)
    {
        for (int i = 0; i < count; ++i)
            spool.jobs.push_back({queue, QStringLiteral("Form %1").arg(spool.jobs.size() + 1), {}, 1});
    }
    WatchedJob Sent(int id) const
    {
        const SpoolRequest& r = spool.jobs.at(static_cast<size_t>(id - 101));
        return {id, r.queue, r.title};
    }
    static void Await()
    {
        const QDeadlineTimer deadline(60000);
        while (FollowedJobSets() > 0 && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        ASSERT_EQ(FollowedJobSets(), 0) << "the watch did not end";
    }

    StandInSpooler spool;
};

// One look at a job: what the printing system says of it, and whether it is the job sent.
TEST_F(JobWatchTest, AJobIsKnownByItsNumberQueueAndTitle)
{
    Take(QStringLiteral("Office Laser"), 1);
    const WatchedJob sent = Sent(101);
    const struct {
        const char* what;
        WatchedJob job;
        std::optional<JobPhase> phase;   // the stand-in's job 101, unless none
        JobEnd end;
        bool found;
    } cases[] = {
        {"completed", sent, JobPhase::Completed, JobEnd::Printed, true},
        {"queue named in other letter case", {101, QStringLiteral("office laser"), sent.title}, JobPhase::Completed, JobEnd::Printed, true},
        {"aborted", sent, JobPhase::Aborted, JobEnd::NotPrinted, true},
        {"cancelled", sent, JobPhase::Cancelled, JobEnd::NotPrinted, true},
        {"held", sent, JobPhase::Held, JobEnd::StillQueued, true},
        {"stopped", sent, JobPhase::Stopped, JobEnd::StillQueued, true},
        {"waiting", sent, JobPhase::Waiting, JobEnd::StillQueued, true},
        {"printing", sent, JobPhase::Printing, JobEnd::StillQueued, true},
        // The number reused by a job on another queue, or of another title: not the job sent.
        {"same number, other queue", {101, QStringLiteral("Front Desk"), sent.title}, JobPhase::Completed, JobEnd::NotKnown, false},
        {"same number, other title", {101, sent.queue, QStringLiteral("Form 9")}, JobPhase::Completed, JobEnd::NotKnown, false},
        {"a number the system does not know", {555, sent.queue, sent.title}, std::nullopt, JobEnd::NotKnown, false},
        // A record that kept the number alone is matched on it.
        {"number alone", {101, {}, {}}, JobPhase::Completed, JobEnd::Printed, true},
        {"nothing to follow", {0, sent.queue, sent.title}, std::nullopt, JobEnd::Printed, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        spool.jobPhases.clear();
        if (c.phase)
            spool.jobPhases[101] = *c.phase;
        const std::vector<JobResult> looked = LookAtJobs({c.job});
        ASSERT_EQ(looked.size(), 1u);
        EXPECT_EQ(looked[0].end, c.end);
        EXPECT_EQ(looked[0].state.found, c.found);
        EXPECT_EQ(looked[0].job.id, c.job.id);

        std::optional<std::vector<JobResult>> followed;
        FollowJobs({c.job}, [&](const std::vector<JobResult>& r) {
            EXPECT_FALSE(followed.has_value()) << "done ran twice";
            followed = r;
        });
        // A job still queued is followed on; the watch is ended here to see what it holds.
        EndJobWatch();
        ASSERT_TRUE(followed.has_value());
        EXPECT_EQ(followed->at(0).end, c.end);
    }
}

// A queue printing one job every few looks, 40 forms of one job each: the watch follows them all
// until each has printed, every form's `done` runs once, and each look asks the queue once
// however many forms wait in it.
TEST_F(JobWatchTest, FortyFormsInAMovingQueueArePrintedEachOnceWithOneRequestALook)
{
    testing_support::ScopedEnvironment limit("FILARION_PRINT_WATCH_MS", "60000");
    Take(QStringLiteral("Office Laser"), 40);
    int printed = 0, looks = 0;
    spool.jobEnd = [&](int id) {
        return id - 101 < printed ? JobPhase::Completed : id - 101 == printed ? JobPhase::Printing : JobPhase::Waiting;
    };
    // Each look at the queue moves it on by a job every third look.
    spool.onLook = [&] {
        if (++looks % 3 == 0)
            ++printed;
    };
    std::vector<int> done(40, 0);
    std::vector<JobEnd> ends(40, JobEnd::NotKnown);
    for (int i = 0; i < 40; ++i)
        FollowJobs({Sent(101 + i)}, [&, i](const std::vector<JobResult>& r) {
            ++done[i];
            ends[i] = r.at(0).end;
        });
    Await();
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(done[i], 1) << "form " << i;
        EXPECT_EQ(ends[i], JobEnd::Printed) << "form " << i;
    }
    // 40 looks at once as the forms were sent (a stand-in is asked at once), then one a look:
    // about three a job printed, not one a job a look.
    EXPECT_LE(spool.looks.size(), 40u + 3u * 40u + 3u);
    EXPECT_EQ(spool.looks.size(), static_cast<size_t>(looks));
}

// The limit counts from the last move in the queue: a form whose own job waits while the jobs
// before it print is followed on past the limit; a queue that stops moving ends the watch after
// the limit with the job still queued, as it was last seen.
TEST_F(JobWatchTest, TheWatchWaitsWhileTheQueueMovesAndStopsWhenItDoesNot)
{
    testing_support::ScopedEnvironment limit("FILARION_PRINT_WATCH_MS", "300");
    Take(QStringLiteral("Office Laser"), 30);
    int printed = 0;
    spool.jobEnd = [&](int id) { return id - 101 < printed ? JobPhase::Completed : JobPhase::Waiting; };
    // Every look takes 20 ms and moves the queue on by one job: 30 jobs take 600 ms, twice the
    // limit, and no stretch without a move comes near it.
    spool.onLook = [&] {
        QThread::msleep(20);
        if (printed < 29)
            ++printed;
    };
    std::optional<JobResult> last;
    FollowJobs({Sent(130)}, [&](const std::vector<JobResult>& r) { last = r.at(0); });
    Await();
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->end, JobEnd::StillQueued) << "the queue stopped with job 130 waiting";
    EXPECT_EQ(last->state.phase, JobPhase::Waiting);
    EXPECT_EQ(printed, 29) << "followed while the queue moved";
    EXPECT_EQ(JobOutcome(last->state), QStringLiteral("the job is still waiting in the queue"));
}

// A printing system whose events keep every end: a look after sending reads them alone while they
// tell an end of a job followed, and asks the jobs list only where they cannot tell, or tell no
// end of the jobs followed. An end counts only under its job's number and title; a held job stays
// followed through looks by the events.
class EventsSpooler : public StandInSpooler {
public:
    std::optional<QueueJobs> Ends(const QString& queue) override
    {
        ++endsRead;
        return ends ? ends(queue) : std::nullopt;
    }
    std::function<std::optional<QueueJobs>(const QString&)> ends;
    int endsRead = 0;
};

TEST_F(JobWatchTest, ALookAfterSendingReadsTheEventsAloneWhileTheyTellTheEnds)
{
    testing_support::ScopedEnvironment limit("FILARION_PRINT_WATCH_MS", "200");
    const QString queue = QStringLiteral("Office Laser");
    const auto told = [&](int id, const QString& title, JobPhase phase) {
        JobState s;
        s.answered = s.found = s.forgotten = true;
        s.id = id;
        s.queue = queue;
        s.title = title;
        s.phase = phase;
        return s;
    };
    enum class Events { TellBoth, TellOneOtherHeld, TellOneAborted, OtherTitle, CannotTell, Silent };
    struct Case {
        const char* name;
        Events events;
        JobEnd first, second;
        bool listAsked;   // after the first look, made at once as the jobs were followed
    };
    const Case cases[] = {
        {"the events tell both ends", Events::TellBoth, JobEnd::Printed, JobEnd::Printed, false},
        {"one told, the other held", Events::TellOneOtherHeld, JobEnd::Printed, JobEnd::StillQueued, true},
        {"one told aborted: the list says why", Events::TellOneAborted, JobEnd::Printed, JobEnd::NotPrinted, true},
        {"an end under another title", Events::OtherTitle, JobEnd::Printed, JobEnd::StillQueued, true},
        {"the events cannot tell", Events::CannotTell, JobEnd::Printed, JobEnd::NotPrinted, true},
        {"the printing system is silent", Events::Silent, JobEnd::StillQueued, JobEnd::StillQueued, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventsSpooler events;
        events.jobs = {{queue, QStringLiteral("Form 1"), {}, 1}, {queue, QStringLiteral("Form 2"), {}, 1}};
        events.jobMessage = QStringLiteral("The paper path is jammed");
        // Waiting at the first look; after it, as the case has them.
        bool first = true;
        events.jobEnd = [&](int id) {
            if (first)
                return JobPhase::Waiting;
            if (c.events == Events::CannotTell || c.events == Events::TellOneAborted)
                return id == 101 ? JobPhase::Completed : JobPhase::Aborted;
            return id == 102 && c.events == Events::TellOneOtherHeld ? JobPhase::Held : JobPhase::Waiting;
        };
        events.ends = [&](const QString&) -> std::optional<QueueJobs> {
            QueueJobs out;
            out.answered = out.cut = out.endsOnly = true;
            switch (c.events) {
            case Events::TellBoth:
                out.jobs = {told(101, QStringLiteral("Form 1"), JobPhase::Completed), told(102, QStringLiteral("Form 2"), JobPhase::Completed)};
                break;
            case Events::TellOneOtherHeld: out.jobs = {told(101, QStringLiteral("Form 1"), JobPhase::Completed)}; break;
            case Events::TellOneAborted:
                out.jobs = {told(101, QStringLiteral("Form 1"), JobPhase::Completed), told(102, QStringLiteral("Form 2"), JobPhase::Aborted)};
                break;
            case Events::OtherTitle:
                // Job 102's number ended under another title: another job's end, not the form's.
                out.jobs = {told(101, QStringLiteral("Form 1"), JobPhase::Completed), told(102, QStringLiteral("Form 9"), JobPhase::Completed)};
                break;
            case Events::CannotTell: return std::nullopt;
            case Events::Silent: out.answered = false; out.why = QStringLiteral("did not answer"); break;
            }
            return out;
        };
        std::vector<JobResult> results;
        FollowJobs({{101, queue, QStringLiteral("Form 1")}, {102, queue, QStringLiteral("Form 2")}},
                   [&](const std::vector<JobResult>& r) { results = r; });
        first = false;
        const qsizetype listsAtOnce = events.looks.size();
        Await();
        ASSERT_EQ(results.size(), 2u);
        EXPECT_EQ(results[0].end, c.first);
        EXPECT_EQ(results[1].end, c.second);
        if (c.second == JobEnd::NotPrinted) {
            EXPECT_EQ(results[1].state.message, events.jobMessage) << "the printing system's words";
        }
        EXPECT_GT(events.endsRead, 0);
        EXPECT_EQ(events.looks.size() > listsAtOnce, c.listAsked);
    }
}

// A printing system that stops answering: after a few looks without an answer the watch ends; a
// job seen before is still queued, one never seen not known, and the state says the silence.
TEST_F(JobWatchTest, ASilentPrintingSystemEndsTheWatchWithWhatIsKnown)
{
    Take(QStringLiteral("Office Laser"), 2);
    spool.jobEnd = [](int) { return JobPhase::Waiting; };
    std::optional<std::vector<JobResult>> seenFirst, neverSeen;
    FollowJobs({Sent(101), Sent(102)}, [&](const std::vector<JobResult>& r) { seenFirst = r; });
    spool.silence = QStringLiteral("Connection refused");
    FollowJobs({Sent(101)}, [&](const std::vector<JobResult>& r) { neverSeen = r; });
    Await();
    ASSERT_TRUE(seenFirst && neverSeen);
    ASSERT_EQ(seenFirst->size(), 2u);
    for (const JobResult& r : *seenFirst) {
        EXPECT_EQ(r.end, JobEnd::StillQueued);
        EXPECT_FALSE(r.state.answered);
        EXPECT_EQ(JobOutcome(r.state), QStringLiteral("the printing system does not answer (\"Connection refused\")"));
    }
    EXPECT_EQ(neverSeen->at(0).end, JobEnd::NotKnown);
    EXPECT_EQ(seenFirst->at(1).job.id, 102) << "one result a job, in the order given";
}

// A set of jobs on two queues: the set ends when both ended, with one result a job in the order
// given; a look asks only the queues that still hold a job followed.
TEST_F(JobWatchTest, ASetOnTwoQueuesEndsWhenEveryJobEnded)
{
    Take(QStringLiteral("Office Laser"), 1);
    Take(QStringLiteral("Front Desk"), 1);
    spool.jobPhases[101] = JobPhase::Waiting;
    spool.jobPhases[102] = JobPhase::Aborted;
    std::optional<std::vector<JobResult>> end;
    FollowJobs({Sent(101), Sent(102)}, [&](const std::vector<JobResult>& r) { end = r; });
    EXPECT_FALSE(end.has_value()) << "an aborted job does not end a set whose other job waits";
    spool.looks.clear();
    spool.jobPhases[101] = JobPhase::Completed;
    Await();
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->at(0).end, JobEnd::Printed);
    EXPECT_EQ(end->at(1).end, JobEnd::NotPrinted);
    EXPECT_EQ(spool.looks, QStringList{QStringLiteral("Office Laser")});
}

// A run's looks while it sends keep up with a printing system that keeps only its last few jobs
// (completed ones included): 200 jobs sent one after another, each completing at once, each seen
// completed by a look before it was forgotten, whether the queue keeps one job, ten or five
// hundred.
TEST_F(JobWatchTest, LooksWhileSendingSeeEveryJobOfAQueueThatKeepsFew)
{
    for (const int keep : {1, 3, 10, 500}) {
        SCOPED_TRACE(keep);
        spool.jobs.clear();
        spool.keeps = keep;
        LooksWhileSending looks;
        std::vector<WatchedJob> open;
        std::map<int, JobEnd> seen;
        const auto look = [&] {
            std::vector<WatchedJob> still;
            for (const JobResult& j : looks.Look(open))
                if (j.end == JobEnd::StillQueued)
                    still.push_back(j.job);
                else
                    seen[j.job.id] = j.end;
            open.swap(still);
        };
        for (int n = 0; n < 200; ++n) {
            const SpoolRequest r{QStringLiteral("Office Laser"), QStringLiteral("Form %1").arg(n), {}, 1};
            open.push_back({spool.Submit(r).jobId, r.queue, r.title});
            if (looks.Sent(1))
                look();
        }
        look();
        ASSERT_EQ(seen.size(), 200u);
        for (const auto& [id, end] : seen)
            EXPECT_EQ(end, JobEnd::Printed) << "job " << id;
    }
}

// A printing system that keeps no ended job and tells the ends by its events: the run looks once
// half of what the events keep may have been taken, by its own jobs or, where other programs' ends
// were told meanwhile, by its share of them; one without events is looked at before each job.
TEST_F(JobWatchTest, LooksWhileSendingArePacedByTheEndsTheEventsKeep)
{
    const struct {
        int kept;
        int othersEnds;   // other programs' ends told while the run sent 10 jobs
        int every;
    } cases[] = {{100, 0, 50}, {10, 0, 5}, {100, 30, 12}, {10, 15, 2}, {0, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kept " << c.kept << ", others' ends " << c.othersEnds);
        spool.jobs.clear();
        spool.keeps = 0;
        spool.endsKept = c.kept;
        spool.endsTold = 0;
        LooksWhileSending looks;
        const auto send = [&](int count) {
            std::vector<WatchedJob> sent;
            for (int i = 0; i < count; ++i) {
                const SpoolRequest r{QStringLiteral("Office"), QStringLiteral("Form %1").arg(spool.jobs.size()), {}, 1};
                sent.push_back({spool.Submit(r).jobId, r.queue, r.title});
            }
            looks.Sent(count);
            return sent;
        };
        looks.Look(send(1));
        const std::vector<WatchedJob> ten = send(10);
        spool.endsTold += 10 + c.othersEnds;
        looks.Look(ten);
        EXPECT_EQ(looks.JobsBetweenLooks(), c.every);
    }
}

// A printing system that answers for its oldest jobs only, and says its answer is cut: a job
// beyond the cut is followed on, never taken as forgotten; a job missing from a whole answer is.
TEST_F(JobWatchTest, AJobMissingFromACutAnswerIsNotTakenAsForgotten)
{
    Take(QStringLiteral("Office Laser"), 8);
    spool.answersAtMost = 5;
    const WatchedJob unknown{555, QStringLiteral("Office Laser"), QStringLiteral("Form 555")};
    const struct {
        const char* what;
        WatchedJob job;
        JobEnd cut, whole;   // the end as a cut answer and as a whole one tells it
    } cases[] = {
        {"within the cut", Sent(103), JobEnd::Printed, JobEnd::Printed},
        {"beyond the cut", Sent(108), JobEnd::StillQueued, JobEnd::Printed},
        {"known nowhere", unknown, JobEnd::StillQueued, JobEnd::NotKnown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        spool.answersAtMost = 5;
        EXPECT_EQ(LookAtJobs({c.job}).at(0).end, c.cut);
        spool.answersAtMost = -1;
        EXPECT_EQ(LookAtJobs({c.job}).at(0).end, c.whole);
    }

    // The watch follows a job beyond the cut until a whole answer shows it.
    int looks = 0;
    spool.answersAtMost = 5;
    spool.onLook = [&] {
        if (++looks == 4)
            spool.answersAtMost = -1;
    };
    std::optional<JobResult> end;
    FollowJobs({Sent(108)}, [&](const std::vector<JobResult>& r) { end = r.at(0); });
    Await();
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->end, JobEnd::Printed);
    EXPECT_GE(looks, 4);
}

// A printing system that keeps `maxJobs` jobs, as CUPS does: a new job makes room by dropping the
// oldest ended job, and is refused as "Too many active jobs." while that many still wait to
// print. Its printer prints one job every `looksAJob` looks at its queue (the looks are its
// clock, so that nothing moves between a look and the next job). It notes the jobs it dropped
// before any look saw them ended.
class KeepingServer : public Spooler {
public:
    KeepingServer(int maxJobs, int looksAJob)
        : maxJobs_(maxJobs), looksAJob_(looksAJob), previous_(SetSpooler(this)), previousPrinters_(SetPrinters(nullptr))
    {
    }
    ~KeepingServer() override
    {
        SetSpooler(previous_);
        SetPrinters(previousPrinters_);
    }
    QueueList List() override { return {{{QStringLiteral("Office"), {}, {}, true}}, true, {}}; }
    QueueState State(const QString&) override { return {true, true, true, false, {}, {}}; }
    SpoolAnswer Submit(const SpoolRequest& r) override
    {
        if (Waiting() >= maxJobs_) {
            ++refusals;
            return {0, QStringLiteral("Too many active jobs.")};
        }
        if (static_cast<int>(jobs_.size()) >= maxJobs_)
            for (auto it = jobs_.begin(); it != jobs_.end(); ++it)
                if (it->phase == JobPhase::Completed) {
                    if (!it->seen)
                        droppedUnseen.push_back(it->id);
                    jobs_.erase(it);
                    break;
                }
        jobs_.push_back({next_, r.title, JobPhase::Waiting, false});
        return {next_++, {}};
    }
    QueueJobs Jobs(const QString& queue) override
    {
        if (++looks % looksAJob_ == 0)
            for (Job& j : jobs_)
                if (j.phase == JobPhase::Waiting) {
                    j.phase = JobPhase::Completed;
                    break;
                }
        QueueJobs out;
        out.answered = true;
        for (Job& j : jobs_) {
            j.seen = j.seen || j.phase == JobPhase::Completed;
            out.jobs.push_back({true, true, j.id, queue, j.title, j.phase, {}, {}});
        }
        return out;
    }

    int refusals = 0;
    int looks = 0;
    std::vector<int> droppedUnseen;

private:
    struct Job {
        int id;
        QString title;
        JobPhase phase;
        bool seen;
    };
    int Waiting() const
    {
        return static_cast<int>(std::count_if(jobs_.begin(), jobs_.end(), [](const Job& j) { return j.phase == JobPhase::Waiting; }));
    }
    int maxJobs_, looksAJob_, next_ = 1;
    std::deque<Job> jobs_;
    Spooler* previous_;
    PrinterProvider* previousPrinters_;
};

// A run of 30 jobs sent the way a print run sends them (a look when one is due, room waited for
// before a job goes, a job refused as one too many sent again once there is room) to printing
// systems that keep few jobs and print slower than the run sends: every job is seen printed, none
// is dropped before a look saw it ended, and none is lost to a refusal. A printing system that
// keeps many jobs and prints at once is looked at seldom.
TEST_F(JobWatchTest, ARunSeesEveryJobOfAPrintingSystemThatKeepsFewAndWaitsForRoom)
{
    const struct {
        int maxJobs, looksAJob;
    } cases[] = {{10, 1}, {10, 3}, {3, 5}, {1, 2}, {500, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "keeps " << c.maxJobs << ", a job every " << c.looksAJob << " looks");
        KeepingServer server(c.maxJobs, c.looksAJob);
        LooksWhileSending looks;
        std::vector<WatchedJob> open;
        std::map<int, JobEnd> ends;
        const auto openJobs = [&] { return open; };
        const auto apply = [&](const std::vector<JobResult>& results) {
            std::vector<WatchedJob> still;
            for (const JobResult& r : results)
                if (r.end == JobEnd::Printed || r.end == JobEnd::NotPrinted || r.end == JobEnd::NotKnown)
                    ends[r.job.id] = r.end;
                else
                    still.push_back(r.job);
            open.swap(still);
        };
        for (int n = 0; n < 30; ++n) {
            if (looks.Due())
                apply(looks.Look(open));
            if (!looks.Room()) {
                ASSERT_TRUE(looks.WaitForRoom(openJobs, apply, QStringLiteral("Waiting for room")));
            }
            const SpoolRequest r{QStringLiteral("Office"), QStringLiteral("Form %1").arg(n), {}, 1};
            SpoolAnswer a = server.Submit(r);
            while (a.jobId <= 0) {
                ASSERT_TRUE(LooksWhileSending::TooMany(a.refusal)) << a.refusal.toStdString();
                looks.Refused();
                ASSERT_TRUE(looks.WaitForRoom(openJobs, apply, QStringLiteral("Waiting for room")));
                a = server.Submit(r);
            }
            open.push_back({a.jobId, r.queue, r.title});
            looks.Sent(1);
        }
        for (int i = 0; i < 1000 && !open.empty(); ++i)
            apply(LookAtJobs(open));
        EXPECT_EQ(server.droppedUnseen, std::vector<int>{}) << "jobs dropped before a look saw them ended";
        ASSERT_EQ(ends.size(), 30u);
        for (const auto& [id, end] : ends)
            EXPECT_EQ(end, JobEnd::Printed) << "job " << id;
        if (c.maxJobs == 500) {
            EXPECT_EQ(server.refusals, 0);
        }
    }
}

} // namespace
