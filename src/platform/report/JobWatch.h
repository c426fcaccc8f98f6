// Following print jobs to their end. A job the printing system took has not yet printed: the
// watch asks where each job stands, at once and then every half second from the event loop (so
// that nothing holds the screen), until every job of a set has completed, one of them ended
// without printing (held, stopped, cancelled, aborted), none of them moved for the watch's limit,
// or the printing system did not answer three rounds running (asked every four seconds then).
// The set's outcome goes to the caller's function, once.
#pragma once
#include "platform/report/Spooler.h"
#include <functional>
#include <vector>

namespace report {

// The outcome of a set: Completed when every job completed; otherwise the state of the job that
// did not (still Waiting or Printing when the limit passed).
using JobsDone = std::function<void(const JobState& outcome)>;

// Follows the jobs through printers(); a set without jobs (0 entries are left out) is done at
// once. `done` may run before Follow returns.
void FollowJobs(std::vector<int> jobs, JobsDone done);
// Sets still followed.
int FollowedJobSets();
// Gives up the watch of every set now, each ended with the state its jobs were last seen in.
void EndJobWatch();

// How long the watch waits for a set whose jobs do not move, in milliseconds: two minutes, or
// FILARION_PRINT_WATCH_MS where that is set.
int JobWatchLimitMs();

} // namespace report
