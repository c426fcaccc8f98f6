// Following print jobs to their end. A job the printing system took has not yet printed: the
// watch looks at the jobs of their queues (one request a queue a look), at once and then at a pace
// that slows while nothing moves, from the event loop, so that nothing holds the screen. It waits
// as long as the queues make progress; it stops when every job of a set has ended, when nothing in
// their queues moved for JobWatchLimitMs(), or when the printing system stopped answering. It says
// only what it knows: a job still in the queue then is StillQueued, not "not printed".
#pragma once
#include "platform/report/Spooler.h"
#include <QString>
#include <functional>
#include <vector>

namespace report {

// A job as it was sent: the printing system's number, the queue it went to and its title. A job
// is the one sent only when all three match: a number alone can be reused (another queue, a
// printing system that lost its history). An empty queue or title is not compared (a job recorded
// before its queue and title were kept); the queue is compared without regard to letter case, as
// the printing system names its queues.
struct WatchedJob {
    int id = 0;   // kJobNumberNotKnown: looked for by its queue and title
    QString queue;
    QString title;
};

// The number of a job the printing system may have taken without its number coming back (the user
// stopped waiting, or the printing system fell silent, while it took the job): the job is looked
// for by its title among its queue's jobs, and is NotKnown where it has no title.
constexpr int kJobNumberNotKnown = -1;

enum class JobEnd {
    Printed,      // the printing system completed this job (id, queue and title matched)
    NotPrinted,   // cancelled or aborted: it will not print by itself; state says why
    StillQueued,  // still waiting, held, stopped or printing when the watch stopped: the printing
                  // system still has it, and it may print later
    NotKnown      // the printing system no longer knows the job (or knows that number only under
                  // another queue or title), or did not answer: whether it printed is not known
};

// The state is the job's as last seen; for a job whose end came from the printing system's
// silence, the silence (answered false, message saying why).
struct JobResult {
    WatchedJob job;
    JobEnd end = JobEnd::NotKnown;
    JobState state;
};

// One result a job, in the order given.
using JobsDone = std::function<void(const std::vector<JobResult>& results)>;

// Follows the jobs from the event loop (nothing holds the screen). `done` runs once: when every job
// has ended (Printed, NotPrinted, NotKnown), or when the jobs still held make no progress (nothing
// in their queues moved or ended) for JobWatchLimitMs(), or the printing system stopped answering;
// jobs not ended then are StillQueued (NotKnown if never answered). A job numbered 0 (nothing to
// follow: the pages are out) is Printed. `done` may run before FollowJobs returns.
void FollowJobs(std::vector<WatchedJob> jobs, JobsDone done);
// Sets still followed.
int FollowedJobSets();
// Ends every watch now; their `done` runs with what was last seen (unended jobs StillQueued).
void EndJobWatch();
// One look at the jobs now, without a watch (the print screen's follow-up of jobs an earlier run
// or an earlier watch left): one result a job, as above, StillQueued for one not ended. Runs its
// requests off the screen's thread; the screen keeps answering meanwhile.
std::vector<JobResult> LookAtJobs(const std::vector<WatchedJob>& jobs);

// The looks of a run at its jobs while it sends them. A printing system keeps only its last so
// many jobs, completed ones included (a CUPS server 500 by default): in a long run, a job that
// completed early is forgotten before a watch that starts once the last form has gone could see
// it. The run is looked at every few jobs sent, so that every job is still kept when it is looked
// at: the pace follows how many jobs the queue is seen to keep, a look at least every quarter of
// them (a server that keeps few is looked at after each job), and never fewer than one look every
// kMostJobsBetweenLooks jobs.
class LooksWhileSending {
public:
    static constexpr int kMostJobsBetweenLooks = 64;
    // Counts jobs the printing system took; true when a look is due.
    bool Sent(int jobs);
    // One look at the jobs (as LookAtJobs), which sets the pace of the next.
    std::vector<JobResult> Look(const std::vector<WatchedJob>& jobs);
    // Jobs to send before the next look.
    int JobsBetweenLooks() const { return every_; }

private:
    int sinceLook_ = 0;
    int every_ = 1;   // nothing is known of the queue yet: the first job is looked at
};
// "No progress for a while", in milliseconds: five minutes, or FILARION_PRINT_WATCH_MS where set.
int JobWatchLimitMs();
// Looks at queues the watch made since the program started (one request to the printing system
// each); for the figures of the benchmarks and the tests.
long long JobWatchLooks();

} // namespace report
