#include "platform/report/JobWatch.h"
#include "platform/report/Printers.h"
#include "platform/ui/Events.h"
#include <QDeadlineTimer>
#include <QTimer>
#include <list>

namespace report {

namespace {

struct Followed {
    std::vector<int> jobs;                 // not yet completed
    JobsDone done;
    JobState last;                         // the last state seen of a job not completed
    QDeadlineTimer quiet;                  // when the set counts as stuck
};

// Asks for the jobs of a set once; true when the set has its outcome. Once the printing system
// has not answered, it is not asked again in the same round (each unanswered request waits for
// its limit).
bool Ask(Followed& f, bool& silent)
{
    for (auto it = f.jobs.begin(); it != f.jobs.end();) {
        if (silent)
            break;
        const JobState s = printers().Job(*it);
        silent = !s.answered;
        if (s.answered && s.found && s.phase == JobPhase::Completed) {
            it = f.jobs.erase(it);
            f.quiet.setRemainingTime(JobWatchLimitMs());
            continue;
        }
        if (s.answered && (!s.found || Ended(s.phase))) {
            f.last = s;
            return true;
        }
        if (s.answered && (s.phase != f.last.phase || !f.last.answered))
            f.quiet.setRemainingTime(JobWatchLimitMs());
        f.last = s;
        ++it;
    }
    if (f.jobs.empty()) {
        f.last = JobState{true, true, JobPhase::Completed, {}, {}};
        return true;
    }
    return f.quiet.hasExpired();
}

class Watch {
public:
    void Add(Followed f)
    {
        sets_.push_back(std::move(f));
        if (!timer_) {
            timer_ = new QTimer();
            QObject::connect(timer_, &QTimer::timeout, [this] { Tick(); });
        }
        if (!timer_->isActive())
            timer_->start(Interval(500));
    }
    int Count() const { return static_cast<int>(sets_.size()); }

    void Tick()
    {
        if (ticking_)
            return;
        ticking_ = true;
        std::vector<Followed> finished;
        bool silent = false;
        for (auto it = sets_.begin(); it != sets_.end();) {
            if (Ask(*it, silent)) {
                finished.push_back(std::move(*it));
                it = sets_.erase(it);
            } else {
                ++it;
            }
        }
        // A printing system that does not answer holds each request for its limit: it is asked
        // less often, and after a few rounds without an answer the watch gives up (the jobs then
        // count as not printed).
        silentRounds_ = silent ? silentRounds_ + 1 : 0;
        if (silentRounds_ >= kSilentRounds) {
            // Every set ends on the silence, the ones not asked in this round too.
            JobState quiet;
            for (const Followed& f : sets_)
                if (!f.last.answered)
                    quiet = f.last;
            for (Followed& f : sets_) {
                f.last = quiet;
                finished.push_back(std::move(f));
            }
            sets_.clear();
            silentRounds_ = 0;
        }
        if (sets_.empty() && timer_)
            timer_->stop();
        else if (timer_)
            timer_->setInterval(Interval(silentRounds_ > 0 ? 4000 : 500));
        ticking_ = false;
        for (Followed& f : finished)
            f.done(f.last);
    }

    void EndAll()
    {
        std::list<Followed> all;
        all.swap(sets_);
        if (timer_)
            timer_->stop();
        for (Followed& f : all)
            f.done(f.last);
    }

private:
    static constexpr int kSilentRounds = 3;
    static int Interval(int ms) { return qMax(1, static_cast<int>(ms * ui::PauseScale())); }

    std::list<Followed> sets_;
    int silentRounds_ = 0;
    QTimer* timer_ = nullptr;
    bool ticking_ = false;
};

Watch& watch()
{
    static Watch w;
    return w;
}

} // namespace

int JobWatchLimitMs()
{
    bool ok = false;
    const int asked = qEnvironmentVariableIntValue("FILARION_PRINT_WATCH_MS", &ok);
    return ok && asked > 0 ? asked : 120000;
}

void FollowJobs(std::vector<int> jobs, JobsDone done)
{
    Followed f;
    for (int j : jobs)
        if (j > 0)
            f.jobs.push_back(j);
    f.done = std::move(done);
    f.quiet.setRemainingTime(JobWatchLimitMs());
    bool silent = false;
    if (Ask(f, silent)) {
        f.done(f.last);
        return;
    }
    watch().Add(std::move(f));
}

int FollowedJobSets() { return watch().Count(); }

void EndJobWatch() { watch().EndAll(); }

} // namespace report
