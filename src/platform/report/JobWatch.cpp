#include "platform/report/JobWatch.h"
#include "platform/report/Printers.h"
#include "platform/report/SpoolerThread.h"
#include "platform/ui/Events.h"
#include "platform/ui/WaitWindow.h"
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <functional>
#include <limits>
#include <list>
#include <map>
#include <memory>

namespace report {

namespace {

std::atomic<long long> gLooks{0};

// Waits for room open now (they read their queues at the pace the jobs end).
int& WaitsForRoom()
{
    static int open = 0;
    return open;
}

// The watch looks at once a queue moved, and less often the longer nothing moves.
constexpr int kQuickMs = 500;
constexpr int kSlowMs = 4000;
// Where the events keep the ends, the longest a look waits while the jobs end at a steady pace.
constexpr int kMostPacedMs = 120000;
// Looks without an answer before the watch gives up on a silent printing system.
constexpr int kSilentLooks = 3;
// Quick looks at most while no end has come yet, where the events cannot keep every end to come.
constexpr int kUnpacedLooks = 4;
// Where the events tell every end, the longest the jobs list goes unasked while nothing moves.
constexpr int kListMostMs = 60000;
// While jobs end, the longest their ends wait unread where they come quicker than this: a server
// that restarts loses the events it held, and a job it forgot as it ended (no job history) is then
// not known.
constexpr int kEndsUnreadMs = 2000;

QString KeyOf(const QString& queue) { return queue.toCaseFolded(); }

// What the printing system answered for each queue looked at, by KeyOf.
using Answers = std::map<QString, QueueJobs>;

// One request a queue; the queue's own name is the one sent.
Answers Ask(const std::map<QString, QString>& queues)
{
    Answers out;
    for (const auto& [key, name] : queues) {
        ++gLooks;
        out[key] = printers().Jobs(name);
        // A silent printing system holds each request for its limit: the others are not asked.
        if (!out[key].answered)
            break;
    }
    return out;
}

struct Entry {
    JobResult result;
    bool ended = false;
    bool seen = false;      // the printing system answered for it at least once
};

// The jobs not yet ended of each queue a watch looks at, by KeyOf.
using OpenJobs = std::map<QString, std::vector<WatchedJob>>;

// True when the events told the end of one of the jobs (its number and title), and every end
// they told of them is a completion: why a job did not print is said in the printing system's
// words, which its jobs list holds while it keeps the job.
bool EndsOfThem(const std::vector<WatchedJob>& jobs, const QueueJobs& ends)
{
    bool any = false;
    for (const WatchedJob& w : jobs)
        for (const JobState& j : ends.jobs)
            if (j.id == w.id && j.title == w.title && Ended(j.phase)) {
                if (j.phase != JobPhase::Completed)
                    return false;
                any = true;
            }
    return any;
}

// True when the events told the end of one of the jobs, whatever the end.
bool AnyEndOf(const std::vector<WatchedJob>& jobs, const QueueJobs& ends)
{
    for (const WatchedJob& w : jobs)
        for (const JobState& j : ends.jobs)
            if (j.id == w.id && j.title == w.title && Ended(j.phase))
                return true;
    return false;
}

// A watch's look. Where the printing system's events keep every end of a queue's jobs, they are
// read alone while they tell a job followed completed: the jobs not told ended have not ended (a
// held one stays followed). The jobs list is asked where they cannot tell (none kept, lapsed, an
// end dropped unread), where a job did not print, for a job known by its title alone, and where
// they told no end of the jobs followed when `listDue` (a job held or stopped, or one gone without
// its end, shows there): while nothing moves, the list is asked less and less often.
Answers AskWatch(const std::map<QString, QString>& queues, const OpenJobs& open, bool listDue)
{
    Answers out;
    for (const auto& [key, name] : queues) {
        const auto jobs = open.find(key);
        bool byEnds = jobs != open.end();
        if (byEnds)
            for (const WatchedJob& w : jobs->second)
                byEnds = byEnds && w.id > 0 && !w.title.isEmpty();
        if (byEnds)
            if (std::optional<QueueJobs> ends = spooler().Ends(name)) {
                ++gLooks;
                if (!ends->answered) {
                    out[key] = std::move(*ends);
                    break;
                }
                // No end of them told, and the list not due: the events alone are the look (a job
                // that ends is told by them as soon as they are read).
                if (EndsOfThem(jobs->second, *ends) || (!listDue && !AnyEndOf(jobs->second, *ends))) {
                    out[key] = std::move(*ends);
                    continue;
                }
            }
        ++gLooks;
        out[key] = printers().Jobs(name);
        if (!out[key].answered)
            break;
    }
    return out;
}

// Judges a job on its queue's answer; true when that ended it. A job found under another queue or
// title is not the one sent.
bool Judge(Entry& e, const QueueJobs& answer)
{
    const WatchedJob& w = e.result.job;
    if (!answer.answered) {
        e.result.state = JobState{};
        e.result.state.id = w.id;
        e.result.state.message = answer.why;
        return false;
    }
    e.seen = true;
    // The job of that number and title is the one sent; one of that number alone (another user's,
    // or of the server's earlier life, which numbered its jobs from 1 again) is not.
    const auto sameAs = [&w](const JobState& j) {
        return (w.queue.isEmpty() || KeyOf(j.queue) == KeyOf(w.queue)) && (w.title.isEmpty() || j.title == w.title);
    };
    const JobState* found = nullptr;
    const bool byTitle = w.id == kJobNumberNotKnown;
    for (const JobState& j : answer.jobs)
        if (byTitle ? j.title == w.title && (w.queue.isEmpty() || KeyOf(j.queue) == KeyOf(w.queue)) : j.id == w.id) {
            if (!found)
                found = &j;
            if (sameAs(j)) {
                found = &j;
                break;
            }
        }
    const bool same = found && sameAs(*found);
    if (!same && (answer.endsOnly || (!found && answer.cut)))
        return false;   // an answer for part of the queue: the job may be among the rest
    if (!same) {
        e.result.state = JobState{true, false, w.id, w.queue, w.title, JobPhase::Waiting, {}, {}};
        e.result.end = JobEnd::NotKnown;
        return e.ended = true;
    }
    e.result.state = *found;
    switch (found->phase) {
    case JobPhase::Completed: e.result.end = JobEnd::Printed; return e.ended = true;
    case JobPhase::Cancelled:
    case JobPhase::Aborted: e.result.end = JobEnd::NotPrinted; return e.ended = true;
    default: e.result.end = JobEnd::StillQueued; return false;
    }
}

// What the watch tells of a job it stops following without an end: still queued where the
// printing system had it, not known where it never answered.
void Unended(Entry& e)
{
    if (!e.ended)
        e.result.end = e.seen ? JobEnd::StillQueued : JobEnd::NotKnown;
}

std::vector<JobResult> Results(std::vector<Entry>& entries)
{
    std::vector<JobResult> out;
    out.reserve(entries.size());
    for (Entry& e : entries) {
        Unended(e);
        out.push_back(e.result);
    }
    return out;
}

// Jobs of an earlier start's are followed by the subscription it kept for them, where the
// printing system still has it.
void FollowAgain(const std::vector<WatchedJob>& jobs)
{
    for (const WatchedJob& j : jobs)
        if (j.id > 0 && j.ends.subscription > 0)
            spooler().FollowAgain(j.queue, j.id, j.title, j.ends);
}

std::vector<Entry> EntriesOf(const std::vector<WatchedJob>& jobs)
{
    std::vector<Entry> out;
    out.reserve(jobs.size());
    for (const WatchedJob& j : jobs) {
        Entry e;
        e.result.job = j;
        e.result.state.id = j.id;
        if (j.id == kJobNumberNotKnown && j.title.isEmpty()) {
            // Nothing to look for it by.
            e.result.end = JobEnd::NotKnown;
            e.result.state = JobState{true, false, j.id, j.queue, j.title, JobPhase::Waiting, {}, {}};
            e.ended = e.seen = true;
        } else if (j.id <= 0 && j.id != kJobNumberNotKnown) {
            // Nothing to follow: the pages are out.
            e.result.end = JobEnd::Printed;
            e.result.state = JobState{true, true, 0, j.queue, j.title, JobPhase::Completed, {}, {}};
            e.ended = e.seen = true;
        }
        out.push_back(std::move(e));
    }
    return out;
}

struct Followed {
    std::vector<Entry> jobs;
    JobsDone done;
    QDeadlineTimer quiet;   // when the set counts as making no progress
};

// A job's signature in its queue: a change of any is progress.
QString Signature(const JobState& j)
{
    return QStringLiteral("%1|%2|%3").arg(static_cast<int>(j.phase)).arg(j.message, j.reasons.join(QLatin1Char(',')));
}

// A wait of the watch or the keeping, in the time the kit's pauses run at (tests run them faster).
int Scaled(int ms) { return qMax(1, static_cast<int>(ms * ui::PauseScale())); }

// The one-shot timer a watch or the keeping paces its looks by.
QTimer* SingleShotTimer(std::function<void()> tick)
{
    auto* timer = new QTimer();
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, std::move(tick));
    return timer;
}

class Watch {
public:
    void Add(Followed f)
    {
        f.quiet.setRemainingTime(JobWatchLimitMs());
        sets_.push_back(std::move(f));
        EnsureTimer();
        if (!timer_->isActive() && !asking_) {
            interval_ = kQuickMs;
            timer_->start(Scaled(interval_));
        }
    }
    int Count() const { return static_cast<int>(sets_.size()); }

    void Tick()
    {
        if (asking_)
            return;
        std::map<QString, QString> queues;
        OpenJobs open;
        for (const Followed& f : sets_)
            for (const Entry& e : f.jobs)
                if (!e.ended) {
                    queues.emplace(KeyOf(e.result.job.queue), e.result.job.queue);
                    open[KeyOf(e.result.job.queue)].push_back(e.result.job);
                }
        if (queues.empty()) {
            Finish({});
            return;
        }
        asking_ = true;
        timer_->stop();
        const quint64 generation = generation_;
        const bool listDue = listNow_ || listEvery_ == 0 || !listed_.isValid() || listed_.elapsed() >= Scaled(listEvery_);
        AskSpooler([queues, open, listDue] { return AskWatch(queues, open, listDue); }, [this, generation](const Answers& answers) {
            asking_ = false;
            if (generation == generation_)
                Apply(answers);
            else
                Resume();
        });
    }

    // Drops every set without its `done`. A look in flight no longer counts (its answer may never
    // come: the printing system's thread drops what was asked before the program closed).
    void Abandon()
    {
        ++generation_;
        asking_ = false;
        sets_.clear();
        seen_.clear();
        if (timer_)
            timer_->stop();
    }

    void EndAll()
    {
        ++generation_;   // a look in flight no longer counts
        std::list<Followed> all;
        all.swap(sets_);
        if (timer_)
            timer_->stop();
        silentLooks_ = 0;
        for (Followed& f : all)
            f.done(Results(f.jobs));
    }

private:
    void EnsureTimer()
    {
        if (!timer_)
            timer_ = SingleShotTimer([this] { Tick(); });
    }

    void Resume()
    {
        if (!sets_.empty() && !timer_->isActive())
            timer_->start(Scaled(interval_));
    }

    void Apply(const Answers& answers)
    {
        bool silent = false, anyMoved = false, eventsOnly = false;
        QString why;
        std::map<QString, bool> moved;
        for (const auto& [key, answer] : answers) {
            if (!answer.answered) {
                silent = true;
                why = answer.why;
                continue;
            }
            // The ends alone say nothing of the jobs still in the queue: the queue as last listed
            // stays what a later list is compared with.
            if (answer.endsOnly) {
                eventsOnly = true;
                continue;
            }
            QHash<int, QString> now;
            for (const JobState& j : answer.jobs)
                now.insert(j.id, Signature(j));
            auto& before = seen_[key];
            moved[key] = before != now;
            anyMoved = anyMoved || moved[key];
            before = std::move(now);
        }
        silentLooks_ = silent ? silentLooks_ + 1 : 0;
        // Where the events keep every queue's ends, the ends since the last look (anyone's the
        // events told, at least the program's the look saw) and the room the events leave: half
        // of what they keep, the other half for the jobs of other programs meanwhile.
        bool byEvents = !silent && !answers.empty();
        int room = std::numeric_limits<int>::max();
        qint64 told = 0;
        for (const auto& [key, answer] : answers) {
            if (!answer.answered || answer.endsKept <= 0) {
                byEvents = false;
                continue;
            }
            room = qMin(room, qMax(1, answer.endsKept / 2));
            if (const auto before = told_.find(key); before != told_.end())
                told += qMax<qint64>(0, answer.endsTold - before->second);
            told_[key] = answer.endsTold;
        }
        int endedNow = 0, stillOpen = 0;

        std::vector<Followed> finished;
        for (auto it = sets_.begin(); it != sets_.end();) {
            Followed& f = *it;
            bool progress = false, open = false;
            for (Entry& e : f.jobs) {
                if (e.ended)
                    continue;
                const QString key = KeyOf(e.result.job.queue);
                const auto a = answers.find(key);
                if (a != answers.end()) {
                    const bool wasSeen = e.seen;
                    const bool endedHere = Judge(e, a->second);
                    endedNow += endedHere ? 1 : 0;
                    if (endedHere || (a->second.answered && !wasSeen))
                        progress = true;
                    if (a->second.answered && moved[key])
                        progress = true;
                }
                open = open || !e.ended;
                stillOpen += e.ended ? 0 : 1;
            }
            if (progress)
                f.quiet.setRemainingTime(JobWatchLimitMs());
            // The set is given up for want of progress only on a look that listed its queues: a
            // job that moved since the last list (released, printing) is progress.
            const bool quietOver = f.quiet.hasExpired() && !eventsOnly;
            listNow_ = listNow_ || (open && f.quiet.hasExpired() && eventsOnly);
            if (!open || quietOver || silentLooks_ >= kSilentLooks) {
                if (silentLooks_ >= kSilentLooks)
                    for (Entry& e : f.jobs)
                        if (!e.ended) {
                            e.result.state = JobState{};
                            e.result.state.id = e.result.job.id;
                            e.result.state.message = why;
                        }
                finished.push_back(std::move(f));
                it = sets_.erase(it);
            } else {
                ++it;
            }
        }
        if (silentLooks_ >= kSilentLooks)
            silentLooks_ = 0;
        // Where the events tell every end, the jobs list is asked less often while nothing
        // changes (twice as long after each list that saw nothing move, up to kListMostMs), and
        // with every look again once anything moves or ends, anyone's job.
        const bool listedNow = !silent && !answers.empty() && !eventsOnly;
        if (listedNow) {
            listed_.start();
            listNow_ = false;
        }
        if (!byEvents || anyMoved || endedNow > 0 || told > 0)
            listEvery_ = 0;
        else if (listedNow)
            listEvery_ = qBound(kSlowMs, listEvery_ * 2, kListMostMs);
        const qint64 since = lastLook_.isValid() ? lastLook_.restart() : 0;
        if (!lastLook_.isValid())
            lastLook_.start();
        const qint64 ends = qMax<qint64>(told, endedNow);
        if (silent) {
            interval_ = kSlowMs;
        } else if (byEvents && ends > 0 && since > 0 && stillOpen > 0) {
            // Jobs end at a pace: the next look when the jobs still followed may have ended (a
            // tenth later, for a pace that slows a little), or the events kept may be half taken,
            // at that pace, whichever comes first; and no later than the next end, or
            // kEndsUnreadMs where the ends come quicker (the events are lost where the server
            // restarts before they are read).
            const double msAnEnd = static_cast<double>(since) / static_cast<double>(ends);
            const double waitFor = stillOpen <= room ? stillOpen * 1.1 : room;
            const double unreadMost = qMax<double>(msAnEnd * 1.1, kEndsUnreadMs);
            interval_ = static_cast<int>(qBound<double>(kQuickMs, qMin(msAnEnd * waitFor, unreadMost), kMostPacedMs));
        } else if (anyMoved || (byEvents && stillOpen > room && ends == 0 && unpaced_ < kUnpacedLooks)) {
            // Moving, or ends not yet seen to come where the events cannot hold all those still
            // to come: looked at quickly a few times, for their pace to be known.
            unpaced_ += anyMoved ? 0 : 1;
            interval_ = qMax(kQuickMs, interval_ / 2);
        } else {
            interval_ = qMin(kSlowMs, interval_ * 3 / 2);
        }
        if (sets_.empty()) {
            unpaced_ = 0;
            seen_.clear();
            told_.clear();
            lastLook_.invalidate();
            listed_.invalidate();
            listEvery_ = 0;
            listNow_ = false;
        }
        // Jobs ended, or the watch is over: the keeping learns it now (a subscription that follows
        // nothing more is cancelled a short while after; the jobs still open are its to read).
        if (endedNow > 0 || sets_.empty())
            KeepFollowingEnds();
        Resume();
        Finish(std::move(finished));
    }

    static void Finish(std::vector<Followed> finished)
    {
        for (Followed& f : finished)
            f.done(Results(f.jobs));
    }

    std::list<Followed> sets_;
    std::map<QString, QHash<int, QString>> seen_;   // each queue's jobs as last seen
    std::map<QString, qint64> told_;                // each queue's ends its events told, as last seen
    QElapsedTimer lastLook_;                        // since the last look was answered
    int silentLooks_ = 0;
    int unpaced_ = 0;                               // quick looks made before any end came
    int interval_ = kQuickMs;
    QElapsedTimer listed_;                          // since the jobs list was last asked
    int listEvery_ = 0;                             // the jobs list's pace; 0: with every look
    bool listNow_ = false;                          // the next look asks the list
    bool asking_ = false;
    quint64 generation_ = 0;
    QTimer* timer_ = nullptr;
};

Watch& watch()
{
    static Watch w;
    return w;
}

std::map<QString, QString> QueuesOf(const std::vector<Entry>& entries)
{
    std::map<QString, QString> queues;
    for (const Entry& e : entries)
        if (!e.ended)
            queues.emplace(KeyOf(e.result.job.queue), e.result.job.queue);
    return queues;
}

void JudgeAll(std::vector<Entry>& entries, const Answers& answers)
{
    for (Entry& e : entries)
        if (!e.ended)
            if (const auto a = answers.find(KeyOf(e.result.job.queue)); a != answers.end())
                Judge(e, a->second);
}

// Keeps the subscriptions of the jobs followed for the program's life (KeepFollowingEnds).
class Keeper {
public:
    void Poke()
    {
        EnsureTimer();
        if (!asking_ && (!timer_->isActive() || timer_->remainingTime() > kSoonMs))
            timer_->start(kSoonMs);
    }
    void SetTold(std::function<bool()> told) { told_ = std::move(told); }
    // The program is closing: no more keeping (a job sent later starts it again); a keeping in
    // flight comes to nothing.
    void Stop()
    {
        ++generation_;
        asking_ = false;
        if (timer_)
            timer_->stop();
    }

private:
    // The first keeping comes a moment after jobs went (a run's next job renews by itself); the
    // events are read every few seconds just after an end, up to once a minute while none comes,
    // and with a renewal of the lease where the last read is a few seconds old (a short lease
    // has the keeping talk to the server often anyway).
    static constexpr int kSoonMs = 200;
    static constexpr int kLeastMs = 100;
    static constexpr int kReadFirstMs = 2000;
    static constexpr int kReadMostMs = 60000;
    static constexpr int kReadWithRenewalMs = 5000;

    void EnsureTimer()
    {
        if (!timer_)
            timer_ = SingleShotTimer([this] { Tick(); });
    }

    void Tick()
    {
        if (asking_)
            return;
        // A watch reads the queues at the pace their jobs end, and so does a run's wait for room:
        // the keeping reads the events of those nothing went to or looked at for a while, once
        // neither is on, whatever else is on the screen (a run that sends touches its queue with
        // every job; a run that stopped sending, its account or another box up, does not).
        const bool others = FollowedJobSets() > 0 || WaitsForRoom() > 0;
        const int readAfter = others ? -1 : Scaled(readEvery_);
        const int readWithRenewal = others ? -1 : Scaled(kReadWithRenewalMs);
        asking_ = true;
        const quint64 generation = generation_;
        AskSpooler([readAfter, readWithRenewal] { return spooler().KeepEnds(readAfter, readWithRenewal); },
                   [this, generation](const EndsKept& kept) {
            if (generation != generation_)
                return;
            asking_ = false;
            if (kept.endsTold)
                readEvery_ = kReadFirstMs;
            else if (kept.read)
                readEvery_ = qMin(kReadMostMs, readEvery_ * 3 / 2);
            unsettled_ = unsettled_ || kept.endsTold;
            if (unsettled_ && told_)
                unsettled_ = !told_();
            Schedule(kept);
        });
    }

    void Schedule(const EndsKept& kept)
    {
        qint64 next = kept.nextMs;
        // Jobs followed while a watch reads their queues: the keeping comes back to read them
        // once it has stopped.
        if (kept.following && next < 0)
            next = Scaled(readEvery_);
        if (unsettled_)
            next = next < 0 ? kReadFirstMs : qMin<qint64>(next, kReadFirstMs);
        if (next < 0)
            return;   // nothing followed, nothing kept: the next job sent starts the keeping again
        // A printing system that did not answer is asked again at the slow pace.
        if (kept.silent)
            next = qMax<qint64>(next, kSlowMs);
        timer_->start(static_cast<int>(qBound<qint64>(qint64{kLeastMs}, next, qint64{kReadMostMs})));
    }

    QTimer* timer_ = nullptr;
    bool asking_ = false;
    quint64 generation_ = 0;
    bool unsettled_ = false;             // ends told that could not be settled yet
    int readEvery_ = kReadFirstMs;
    std::function<bool()> told_;
};

Keeper& keeper()
{
    static Keeper k;
    return k;
}

struct LeftJobs {
    std::function<std::vector<WatchedJob>()> source;
    quint64 takenUp = std::numeric_limits<quint64>::max();   // the spooler they were taken up into
};

LeftJobs& leftJobs()
{
    static LeftJobs left;
    return left;
}

} // namespace

void KeepFollowingEnds() { keeper().Poke(); }

void OnEndsTold(std::function<bool()> told) { keeper().SetTold(std::move(told)); }

void SetLeftJobs(std::function<std::vector<WatchedJob>()> left) { leftJobs().source = std::move(left); }

void TakeUpLeftJobs()
{
    LeftJobs& left = leftJobs();
    if (!left.source || left.takenUp == SpoolerGeneration())
        return;
    left.takenUp = SpoolerGeneration();
    const std::vector<WatchedJob> jobs = left.source();
    FollowAgain(jobs);
    if (!jobs.empty())
        KeepFollowingEnds();
}

int JobWatchLimitMs()
{
    bool ok = false;
    const int asked = qEnvironmentVariableIntValue("FILARION_PRINT_WATCH_MS", &ok);
    return ok && asked > 0 ? asked : 300000;
}

long long JobWatchLooks() { return gLooks; }

void FollowJobs(std::vector<WatchedJob> jobs, JobsDone done)
{
    FollowAgain(jobs);
    KeepFollowingEnds();
    Followed f;
    f.jobs = EntriesOf(jobs);
    f.done = std::move(done);
    const std::map<QString, QString> queues = QueuesOf(f.jobs);
    // A printing system that answers at once (a stand-in) is looked at now; a real one with the
    // watch's next look, shared by the sets sent meanwhile.
    if (!queues.empty() && SpoolerAnswersAtOnce()) {
        const Answers answers = Ask(queues);
        JudgeAll(f.jobs, answers);
        // A silent first answer is left to the watch, which gives up after a few.
    }
    bool open = false;
    for (const Entry& e : f.jobs)
        open = open || !e.ended;
    if (!open) {
        f.done(Results(f.jobs));
        return;
    }
    watch().Add(std::move(f));
}

int FollowedJobSets() { return watch().Count(); }

void EndJobWatch() { watch().EndAll(); }

void AbandonJobWatch()
{
    watch().Abandon();
    keeper().Stop();
}

// What a look found of the queues asked: the ends each kept, and the user's jobs still to print
// in them all.
struct LookCounts {
    bool answered = false;
    int waiting = 0;
    // Each queue's ended jobs kept, and the ends its events keep (0: not followed by events).
    std::vector<std::pair<int, int>> kept;
    qint64 told = -1;   // the ends the events of every queue told so far; -1: not every queue's
};

namespace {

// A job the printing system is done with (completed, cancelled, aborted): the kind it drops to
// make room. A held or stopped job waits, as one still to print does.
bool Over(JobPhase phase)
{
    return phase == JobPhase::Completed || phase == JobPhase::Cancelled || phase == JobPhase::Aborted;
}

LookCounts CountsOf(const Answers& answers)
{
    LookCounts c;
    qint64 told = 0;
    bool byEvents = true;
    for (const auto& [key, answer] : answers) {
        if (!answer.answered)
            continue;
        int ended = 0;
        for (const JobState& j : answer.jobs)
            if (j.forgotten)
                continue;   // the server keeps it no longer: it takes no room
            else if (Over(j.phase))
                ++ended;
            else
                ++c.waiting;
        c.kept.emplace_back(ended, answer.endsKept);
        byEvents = byEvents && answer.endsKept > 0;
        told += answer.endsTold;
        c.answered = true;
    }
    if (c.answered && byEvents)
        c.told = told;
    return c;
}

// One look at the jobs; *counts, when given, what it found of their queues.
std::vector<JobResult> LookOnce(const std::vector<WatchedJob>& jobs, LookCounts* counts)
{
    FollowAgain(jobs);
    KeepFollowingEnds();
    std::vector<Entry> entries = EntriesOf(jobs);
    const std::map<QString, QString> queues = QueuesOf(entries);
    if (counts)
        *counts = {};
    if (!queues.empty())
        if (const std::optional<Answers> answers = WaitForSpooler([queues] { return Ask(queues); })) {
            JudgeAll(entries, *answers);
            if (counts)
                *counts = CountsOf(*answers);
            // Jobs seen ended: the keeping learns it now.
            KeepFollowingEnds();
        }
    return Results(entries);
}

// The state of the queues as a text: a change is progress.
QString Progress(const Answers& answers)
{
    QString out;
    for (const auto& [key, answer] : answers)
        for (const JobState& j : answer.jobs)
            out += QString::number(j.id) + QLatin1Char(':') + Signature(j) + QLatin1Char(';');
    return out;
}

} // namespace

std::vector<JobResult> LookAtJobs(const std::vector<WatchedJob>& jobs) { return LookOnce(jobs, nullptr); }

bool HalfSent(const JobState& state)
{
    return state.answered && state.found && !Over(state.phase) && state.reasons.contains(QStringLiteral("job-incoming"));
}

bool CancelHalfSent(const JobState& state)
{
    if (!HalfSent(state) || state.id <= 0)
        return false;
    const QString queue = state.queue;
    const int id = state.id;
    return WaitForSpooler([queue, id] { return spooler().Cancel(queue, id); }).value_or(false);
}

bool LooksWhileSending::Sent(int jobs)
{
    sinceLook_ += qMax(0, jobs);
    return Due();
}

bool LooksWhileSending::Due() const
{
    // A queue that refused a job as one too many is looked at once the room the last look found
    // is taken, by the wait for room (Room).
    return sinceLook_ >= every_ || EndsMayFill();
}

bool LooksWhileSending::EndsMayFill() const
{
    // Where the events keep the ends: the jobs the last look found waiting end too, not only those
    // sent since, as fast as the jobs were seen to end (twice that, for a pace that quickens).
    if (told_ < 0 || sinceLook_ == 0 || !looked_.isValid())
        return false;
    qint64 may = static_cast<qint64>(waiting_) + sinceLook_;
    // Before any end came, the time the looks saw none gives the pace.
    const double ms = msAnEnd_ > 0 ? msAnEnd_ : static_cast<double>(msWithoutEnd_);
    if (ms > 0)
        may = qMin<qint64>(may, static_cast<qint64>(looked_.elapsed() * 2 / ms) + 1);
    return may >= qMax(1, ended_ / 2);
}

int LooksWhileSending::RoomLeft() const
{
    // The jobs the printing system takes beyond those the last look found waiting; one at a time
    // where the events do not keep every end (a job sent may make the server drop an ended one
    // no look saw).
    const int room = capacity_ - waiting_;
    return told_ >= 0 ? room : qMin(room, 1);
}

void LooksWhileSending::Counted(const LookCounts& counts)
{
    // The ends told since the last look, anyone's: where other programs' jobs ended meanwhile,
    // the program's jobs have only their share of what the events keep.
    // The program's own ends since: at least the jobs sent since, or as many as the jobs waiting
    // went down by.
    double share = 1.0;
    const qint64 ours = qMax<qint64>(sinceLook_, static_cast<qint64>(waiting_) + sinceLook_ - counts.waiting);
    if (counts.told >= 0 && told_ >= 0 && sinceLook_ > 0 && counts.told - told_ > ours)
        share = static_cast<double>(ours) / static_cast<double>(counts.told - told_);
    // The pace the printer prints at, where it had jobs to print from one look to the next.
    if (counts.told >= 0 && told_ >= 0 && counts.told > told_ && looked_.isValid() && waiting_ > 0 && counts.waiting > 0)
        msBusyEnd_ = static_cast<double>(looked_.elapsed()) / static_cast<double>(counts.told - told_);
    // The fastest pace the ends were seen to come at.
    if (counts.told >= 0 && told_ >= 0 && counts.told > told_ && looked_.isValid()) {
        const double ms = static_cast<double>(looked_.elapsed()) / static_cast<double>(counts.told - told_);
        msAnEnd_ = msAnEnd_ > 0 ? qMin(msAnEnd_, ms) : ms;
    } else if (counts.told >= 0 && told_ >= 0 && looked_.isValid()) {
        msWithoutEnd_ += looked_.elapsed();
    }

    looked_.start();
    told_ = counts.told;
    sinceLook_ = 0;
    waiting_ = counts.waiting;
    // An end lasts while either the jobs or the events keep it (a job dropped is told by its
    // event): the fewest of a queue count.
    int ended = std::numeric_limits<int>::max();
    for (const auto& [jobs, events] : counts.kept)
        ended = qMin(ended, qMax(jobs, static_cast<int>(events * share)));
    ended_ = counts.kept.empty() ? 0 : ended;
    // The ended jobs kept go first as new jobs come: half of them may go before the next look,
    // the other half left for the jobs of other programs meanwhile.
    every_ = qBound(1, ended_ / 2, kMostJobsBetweenLooks);
}

std::vector<JobResult> LooksWhileSending::Look(const std::vector<WatchedJob>& jobs)
{
    LookCounts counts;
    std::vector<JobResult> results = LookOnce(jobs, &counts);
    if (counts.answered) {
        Counted(counts);
    } else {
        // A printing system that did not answer is asked less often: each silent look waits for
        // its limit.
        sinceLook_ = 0;
        every_ = qMin(kMostJobsBetweenLooks, every_ * 2);
    }
    return results;
}

bool LooksWhileSending::TooMany(const QString& refusal)
{
    // CUPS: "Too many active jobs." (MaxJobs), and its limits per printer and per user alike.
    return refusal.contains(QLatin1String("too many"), Qt::CaseInsensitive)
           && refusal.contains(QLatin1String("job"), Qt::CaseInsensitive);
}

void LooksWhileSending::Refused()
{
    full_ = true;
    // The jobs waiting as it refused: those the last look found, and those sent since (some may
    // have ended meanwhile, so the figure only comes down, with each refusal).
    const int waiting = qMax(1, waiting_ + sinceLook_);
    capacity_ = capacity_ > 0 ? qMin(capacity_, waiting) : waiting;
    // The look before the next job is due now.
    sinceLook_ = qMax(qMax(1, sinceLook_), every_);
}

bool LooksWhileSending::Room() const
{
    // Fewer waiting than the printing system took: the next is not refused, and where it makes
    // the server drop an ended job, that one is among those the look saw (the oldest ended goes
    // first), or the server held fewer jobs than it keeps and drops none.
    return !full_ || sinceLook_ < RoomLeft();
}

bool LooksWhileSending::WaitForRoom(const std::function<std::vector<WatchedJob>()>& jobs,
                                    const std::function<void(const std::vector<JobResult>&)>& looked, const QString& text)
{
    if (!full_)
        return true;
    struct Shared {
        bool over = false;          // the wait has returned: a late answer is not used
        bool asking = false;
        bool gaveUp = false;
        QString before;             // the queues as last seen
        QDeadlineTimer quiet;       // when nothing moving counts as no progress
        int silent = 0;
        QElapsedTimer sinceLook;    // since the last look was answered
        qint64 told = -1;           // the ends the events told as of the last look
    };
    const auto shared = std::make_shared<Shared>();
    shared->quiet.setRemainingTime(JobWatchLimitMs());
    struct Waiting {
        Waiting() { ++WaitsForRoom(); }
        ~Waiting() { --WaitsForRoom(); }
        Waiting(const Waiting&) = delete;
        Waiting& operator=(const Waiting&) = delete;
    } const waiting;
    const auto wait = std::make_shared<ui::WaitWindow>(text);
    const auto stop = std::make_shared<std::atomic<bool>>(false);
    QTimer timer;
    timer.setSingleShot(true);
    int interval = kQuickMs;
    const auto scaled = [](int ms) { return qMax(1, static_cast<int>(ms * ui::PauseScale())); };
    QObject::connect(&timer, &QTimer::timeout, [&, shared] {
        if (shared->asking)
            return;
        const std::vector<WatchedJob> open = jobs();
        const std::vector<Entry> entries = EntriesOf(open);
        const std::map<QString, QString> queues = QueuesOf(entries);
        if (queues.empty()) {
            // None of the jobs looked at is left to end and make room.
            shared->gaveUp = true;
            wait->Finish();
            return;
        }
        shared->asking = true;
        const auto then = [&, shared, open](const Answers& answers) {
            if (shared->over)
                return;
            shared->asking = false;
            std::vector<Entry> judged = EntriesOf(open);
            JudgeAll(judged, answers);
            looked(Results(judged));
            const LookCounts counts = CountsOf(answers);
            if (counts.answered) {
                shared->silent = 0;
                Counted(counts);
                const qint64 ends = counts.told >= 0 && shared->told >= 0 ? counts.told - shared->told : 0;
                if (const QString now = Progress(answers); now != shared->before || ends > 0) {
                    shared->before = now;
                    shared->quiet.setRemainingTime(JobWatchLimitMs());
                    interval = kQuickMs;
                    // Where the events keep the ends, the next look waits until all but one of the
                    // jobs waiting may have ended at the pace they end, so that the room it finds
                    // takes several jobs at once.
                    if (ends > 0 && shared->sinceLook.isValid())
                        interval = static_cast<int>(qBound<qint64>(qint64{kQuickMs}, shared->sinceLook.elapsed() / ends * qMax(1, waiting_ - 1),
                                                                   qint64{kMostPacedMs}));
                } else {
                    interval = qMin(kSlowMs, interval * 3 / 2);
                }
                shared->told = counts.told;
                shared->sinceLook.start();
            } else {
                ++shared->silent;
                interval = kSlowMs;
            }
            if (Room()) {
                wait->Finish();
            } else if (shared->quiet.hasExpired() || shared->silent >= kSilentLooks) {
                shared->gaveUp = true;
                wait->Finish();
            } else {
                timer.start(scaled(interval));
            }
        };
        if (SpoolerAnswersAtOnce()) {
            then(Ask(queues));
            return;
        }
        // The look is the print's: the user's Cancel of the wait ends it too.
        const auto answers = std::make_shared<Answers>();
        RunOnSpoolerThread([answers, queues] { *answers = Ask(queues); }, [then, answers] { then(*answers); }, stop);
    });
    // Where the pace the printer prints at is known, the first look waits until all but one of
    // those waiting may have ended.
    timer.start(told_ >= 0 && msBusyEnd_ > 0
                    ? scaled(static_cast<int>(qMin<double>(kMostPacedMs, msBusyEnd_ * qMax(0, waiting_ + sinceLook_ - 1))))
                    : 0);
    const bool finished = wait->Run();
    shared->over = true;
    if (!finished)
        *stop = true;
    timer.stop();
    return finished && !shared->gaveUp;
}

} // namespace report
