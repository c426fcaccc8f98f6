#include "platform/report/JobWatch.h"
#include "platform/report/Printers.h"
#include "platform/report/SpoolerThread.h"
#include "platform/ui/Events.h"
#include <QDeadlineTimer>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <list>
#include <map>
#include <memory>

namespace report {

namespace {

std::atomic<long long> gLooks{0};

// The watch looks at once a queue moved, and less often the longer nothing moves.
constexpr int kQuickMs = 500;
constexpr int kSlowMs = 4000;
// Looks without an answer before the watch gives up on a silent printing system.
constexpr int kSilentLooks = 3;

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
    const JobState* found = nullptr;
    const bool byTitle = w.id == kJobNumberNotKnown;
    for (const JobState& j : answer.jobs)
        if (byTitle ? j.title == w.title && (w.queue.isEmpty() || KeyOf(j.queue) == KeyOf(w.queue)) : j.id == w.id) {
            found = &j;
            break;
        }
    const bool same = found && (w.queue.isEmpty() || KeyOf(found->queue) == KeyOf(w.queue))
                      && (w.title.isEmpty() || found->title == w.title);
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
        for (const Followed& f : sets_)
            for (const Entry& e : f.jobs)
                if (!e.ended)
                    queues.emplace(KeyOf(e.result.job.queue), e.result.job.queue);
        if (queues.empty()) {
            Finish({});
            return;
        }
        asking_ = true;
        timer_->stop();
        const quint64 generation = generation_;
        AskSpooler([queues] { return Ask(queues); }, [this, generation](const Answers& answers) {
            asking_ = false;
            if (generation == generation_)
                Apply(answers);
            else
                Resume();
        });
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
    static int Scaled(int ms) { return qMax(1, static_cast<int>(ms * ui::PauseScale())); }

    void EnsureTimer()
    {
        if (!timer_) {
            timer_ = new QTimer();
            timer_->setSingleShot(true);
            QObject::connect(timer_, &QTimer::timeout, [this] { Tick(); });
        }
    }

    void Resume()
    {
        if (!sets_.empty() && !timer_->isActive())
            timer_->start(Scaled(interval_));
    }

    void Apply(const Answers& answers)
    {
        bool silent = false, anyMoved = false;
        QString why;
        std::map<QString, bool> moved;
        for (const auto& [key, answer] : answers) {
            if (!answer.answered) {
                silent = true;
                why = answer.why;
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
                    if (Judge(e, a->second) || (a->second.answered && !wasSeen))
                        progress = true;
                    if (a->second.answered && moved[key])
                        progress = true;
                }
                open = open || !e.ended;
            }
            if (progress)
                f.quiet.setRemainingTime(JobWatchLimitMs());
            if (!open || f.quiet.hasExpired() || silentLooks_ >= kSilentLooks) {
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
        if (silent)
            interval_ = kSlowMs;
        else if (anyMoved)
            interval_ = qMax(kQuickMs, interval_ / 2);
        else
            interval_ = qMin(kSlowMs, interval_ * 3 / 2);
        if (sets_.empty())
            seen_.clear();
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
    int silentLooks_ = 0;
    int interval_ = kQuickMs;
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

} // namespace

int JobWatchLimitMs()
{
    bool ok = false;
    const int asked = qEnvironmentVariableIntValue("FILARION_PRINT_WATCH_MS", &ok);
    return ok && asked > 0 ? asked : 300000;
}

long long JobWatchLooks() { return gLooks; }

void FollowJobs(std::vector<WatchedJob> jobs, JobsDone done)
{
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

namespace {

// One look at the jobs; *kept, when given, the fewest jobs an asked queue answered with (-1 when
// none answered).
std::vector<JobResult> LookOnce(const std::vector<WatchedJob>& jobs, int* kept)
{
    std::vector<Entry> entries = EntriesOf(jobs);
    const std::map<QString, QString> queues = QueuesOf(entries);
    if (kept)
        *kept = -1;
    if (!queues.empty())
        if (const std::optional<Answers> answers = WaitForSpooler([queues] { return Ask(queues); })) {
            JudgeAll(entries, *answers);
            if (kept)
                for (const auto& [key, answer] : *answers)
                    if (answer.answered && (*kept < 0 || static_cast<int>(answer.jobs.size()) < *kept))
                        *kept = static_cast<int>(answer.jobs.size());
        }
    return Results(entries);
}

} // namespace

std::vector<JobResult> LookAtJobs(const std::vector<WatchedJob>& jobs) { return LookOnce(jobs, nullptr); }

bool LooksWhileSending::Sent(int jobs)
{
    sinceLook_ += qMax(0, jobs);
    return sinceLook_ >= every_;
}

std::vector<JobResult> LooksWhileSending::Look(const std::vector<WatchedJob>& jobs)
{
    sinceLook_ = 0;
    int kept = -1;
    std::vector<JobResult> results = LookOnce(jobs, &kept);
    // A queue seen keeping n jobs keeps at least n: a quarter of them sent before the next look
    // leaves room for the jobs still waiting and for other programs' jobs meanwhile. A printing
    // system that did not answer is asked less often: each silent look waits for its limit.
    every_ = kept >= 0 ? qBound(1, kept / 4, kMostJobsBetweenLooks) : qMin(kMostJobsBetweenLooks, every_ * 2);
    return results;
}

} // namespace report
