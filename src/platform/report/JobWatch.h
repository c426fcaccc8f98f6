// Following print jobs to their end. A job the printing system took has not yet printed: the
// watch looks at the jobs of their queues (one request a queue a look), at once and then at a pace
// that slows while nothing moves, from the event loop, so that nothing holds the screen. It waits
// as long as the queues make progress; it stops when every job of a set has ended, when nothing in
// their queues moved for JobWatchLimitMs(), or when the printing system stopped answering. It says
// only what it knows: a job still in the queue then is StillQueued, not "not printed".
#pragma once
#include "platform/report/Spooler.h"
#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace report {

// A job as it was sent: the printing system's number, the queue it went to and its title. A job
// is the one sent only when all three match: a number alone can be reused (another queue, a
// printing system that lost its history). An empty queue or title is not compared (a job recorded
// before its queue and title were kept); the queue is compared without regard to letter case, as
// the printing system names its queues.
struct WatchedJob {
    WatchedJob(int id = 0, QString queue = {}, QString title = {}, EndsFollowed ends = {})
        : id(id), queue(std::move(queue)), title(std::move(title)), ends(ends)
    {
    }
    int id = 0;   // kJobNumberNotKnown: looked for by its queue and title
    QString queue;
    QString title;
    EndsFollowed ends;   // where its end is told, as the job went (a job of an earlier start's)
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
// many jobs, completed ones included (a CUPS server 500 by default), and makes room for a new job
// by dropping the oldest job that has ended: in a long run, a job that completed early is dropped
// before a watch that starts once the last form has gone could see it. The run is looked at
// before a job goes whenever the jobs sent since the last look could have dropped one not yet
// seen: the ended jobs the queue was seen to keep are dropped first, so that many jobs may go
// before the next look (half of them, for the jobs of other programs meanwhile; at least one look
// every kMostJobsBetweenLooks jobs). A queue that keeps no ended job is looked at before each job.
// A printing system that refused a job as one too many (it holds as many jobs as it takes, still
// to print) takes the next only once one has ended: from then on a job goes only after a look
// found fewer of the user's jobs waiting than when it refused (so that the new job is neither
// refused nor, where the server drops an ended job for it, drops one the look did not see), as
// many as it has room for where the events keep the ends (a job dropped is told by its event), one
// otherwise; WaitForRoom waits for that, looking at the pace the jobs end.
struct LookCounts;
class LooksWhileSending {
public:
    static constexpr int kMostJobsBetweenLooks = 64;
    // Counts jobs the printing system took; true when a look is due before the next goes.
    bool Sent(int jobs);
    bool Due() const;
    // One look at the jobs (as LookAtJobs), which sets the pace of the next.
    std::vector<JobResult> Look(const std::vector<WatchedJob>& jobs);
    // Jobs to send before the next look.
    int JobsBetweenLooks() const { return every_; }

    // True for the printing system's refusal of a job as one too many ("Too many active jobs.").
    static bool TooMany(const QString& refusal);
    // The printing system refused a job as one too many: from now on jobs go at the pace it
    // prints them.
    void Refused();
    // The last look found jobs of the user's still to print (whose end makes room).
    bool Waiting() const { return waiting_ > 0; }
    // A job can go without the printing system refusing it or dropping a job not yet looked at.
    bool Room() const;
    // The jobs that may go after the last look before the next (where the printing system refused
    // one as one too many): as many as it takes beyond those waiting, where the events keep the
    // ends; else one.
    int RoomLeft() const;
    // Looks at `jobs()` again and again (their results to `looked` after each look), in a wait
    // window the user can cancel, until Room(). False when the user stopped waiting, or when
    // nothing moved in the queues for JobWatchLimitMs() (or the printing system stopped answering).
    bool WaitForRoom(const std::function<std::vector<WatchedJob>()>& jobs,
                     const std::function<void(const std::vector<JobResult>&)>& looked, const QString& text);

private:
    void Counted(const LookCounts& counts);
    // The ends since the last look may have taken half of what the events keep.
    bool EndsMayFill() const;

    int sinceLook_ = 0;
    int every_ = 1;     // nothing is known of the queue yet: the first job is looked at
    bool full_ = false;
    int ended_ = 0;     // ended jobs the last look found kept (the fewest of a queue)
    int waiting_ = 0;   // the user's jobs still to print the last look found
    int capacity_ = 0;  // the most of them the printing system was seen to take (once it refused)
    qint64 told_ = -1;  // the ends the queues' events told as of the last look; -1: not known
    QElapsedTimer looked_;   // since the last look
    double msAnEnd_ = -1;    // the fastest the ends were seen to come, in ms an end; -1: not seen
    qint64 msWithoutEnd_ = 0;   // the time the looks saw no end, before any came
    double msBusyEnd_ = -1;     // the ms an end while the printer had jobs from look to look
};
// True for a job the printing system holds without its whole document (its sending stopped part
// way): it waits for the rest for good, and prints nothing.
bool HalfSent(const JobState& state);
// Cancels such a job of the program's own, off the screen's thread; true when the printing system
// cancelled it.
bool CancelHalfSent(const JobState& state);
// Ends every watch and the keeping of the subscriptions now without a word: their `done` does not
// run (the program is closing; the jobs' records are followed at the next start).
void AbandonJobWatch();
// The ends of the jobs the program sent are followed for the program's life, not a screen's:
// while any of them has not ended, the printing system's subscription that tells their ends is
// kept (its lease renewed as the lease the server granted it needs, whatever looks at the jobs),
// and its events are read now and then while no watch or wait for room reads them, whatever box
// is up (more often just after an end, less often while nothing ends, and with a renewal where
// the last read is a few seconds old), from the event loop, the requests off the screen's thread.
// A subscription that follows nothing more is cancelled ten seconds after the last job it followed
// was seen to end. Asks nothing until jobs are
// followed; called where jobs went or were taken up.
void KeepFollowingEnds();
// Runs on the screen's thread when ends of jobs sent were told (Spooler::ToldEnd has them), so
// that the forms they carry are settled whichever screen is open; false when it cannot settle
// them now (it is asked again at the next keeping). One function at a time.
void OnEndsTold(std::function<bool()> told);
// The jobs an earlier start of the program left followed, with the subscriptions they were
// followed by (the print records): taken up before the first job goes to a printing system, so
// that whatever prints first reads and keeps the subscription they are told by instead of making
// another. Installed from above; asked on the screen's thread.
void SetLeftJobs(std::function<std::vector<WatchedJob>()> left);
// Takes the left jobs up into the spooler in use, once for each spooler; asks nothing.
void TakeUpLeftJobs();
// "No progress for a while", in milliseconds: five minutes, or FILARION_PRINT_WATCH_MS where set.
int JobWatchLimitMs();
// Looks at queues the watch made since the program started (one request to the printing system
// each); for the figures of the benchmarks and the tests.
long long JobWatchLooks();

} // namespace report
