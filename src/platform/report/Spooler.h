// The spooler: the machine's printing system as the report engine uses it. It lists the print
// queues, tells the state of one (whether it takes jobs, and why not), and takes a rendered
// document as a job, answering with the job's number or with why it refused it. A print counts as
// printed only on that answer. Production speaks to CUPS; tests install a stand-in.
#pragma once
#include "platform/report/Printers.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace report {

// What the printing system says of one queue.
struct QueueState {
    bool answered = false;       // the printing system could be asked at all
    bool found = false;          // the queue exists
    bool accepting = false;      // it takes new jobs (printer-is-accepting-jobs)
    bool stopped = false;        // it holds its jobs instead of printing them (printer-state stopped)
    QString message;             // the queue's own words (printer-state-message), or why the
                                 // printing system could not be asked
    QStringList reasons;         // printer-state-reasons, "none" left out
};

// One document for a queue: a PDF, printed `copies` times, known to the system as `title`.
struct SpoolRequest {
    QString queue;
    QString title;
    QByteArray pdf;
    int copies = 1;
    // Set while the request goes: the user stopped the print. The request ends within moments,
    // and a job made for it is cancelled.
    std::shared_ptr<std::atomic<bool>> stop{};
};

struct SpoolAnswer {
    int jobId = 0;               // above 0: the printing system took the job under this number
    QString refusal;             // otherwise: why it did not
    bool inDoubt = false;        // with the refusal: the document had gone when the printing system
                                 // fell silent (or the user stopped it), and the job could not be
                                 // cancelled; it may print
    bool stopped = false;        // the user stopped the print: no job was made, or the job made was
                                 // cancelled (it will not print)
};

// The queues of the printing system, or why it could not be asked.
struct QueueList {
    QList<PrinterInfo> queues;
    bool answered = true;
    QString why;                 // when it did not answer
};

// Where a job stands. A job taken is not yet printed: only Completed means the paper came out;
// Cancelled and Aborted end it without a print. A held or stopped job has not ended: it may be
// released or started again, and print then.
enum class JobPhase { Waiting, Printing, Held, Stopped, Cancelled, Aborted, Completed };

struct JobState {
    bool answered = false;       // the printing system could be asked
    bool found = false;          // it knows the job
    int id = 0;                  // the job's number, queue and title as the printing system has them
    QString queue;
    QString title;
    JobPhase phase = JobPhase::Waiting;
    QString message;             // the job's own words (job-printer-state-message), or why the
                                 // printing system could not be asked
    QStringList reasons;         // job-state-reasons, "none" left out
    bool forgotten = false;      // the printing system keeps the job no longer: its end is known
                                 // from the event it sent as the job ended
};

// The jobs of a queue as the printing system has them, those it completed and still keeps
// included; or why it could not be asked.
struct QueueJobs {
    bool answered = false;
    QString why;                 // when it did not answer
    std::vector<JobState> jobs;  // each found, with its number, queue and title; the jobs this
                                 // program sent that ended and were then forgotten by the
                                 // printing system included, where its events told their end
    bool cut = false;            // the server answered for part of the jobs only: a job missing
                                 // from `jobs` may still be there
    int endsKept = 0;            // ends of the queue's jobs (anyone's) the printing system's events
                                 // keep for the program after the jobs have gone; 0: the ends of
                                 // the jobs sent there are not followed by events
    qint64 endsTold = 0;         // the queue's ends (anyone's) its events told so far
    bool endsOnly = false;       // only the ends the events told (the jobs list was not asked):
                                 // a job missing from `jobs` has not been seen to end
};

// Where the ends of the jobs sent to a queue are told, kept with their records so that a later
// start of the program reads them there: the printing system's subscription to the queue's job
// ends, and the sequence number of its next event to read. No subscription: 0.
struct EndsFollowed {
    int subscription = 0;
    qint64 next = 0;
    // The mark the subscription carries at the printing system: the program's, the start's that
    // made it and the database's it was made for (EndsMark). A subscription is taken up again only
    // where the server shows this very mark and the mark names this database.
    QByteArray mark{};
};

// Whose the subscriptions made from here are: the database the print records are kept in (its
// file), so that a copy of the database elsewhere, or the same file opened on another machine,
// never takes them for its own. Set on the screen's thread before jobs go or are taken up.
void SetEndsOwner(const QString& databaseFile);
// The mark of the subscriptions a start (`start`, its own random id) makes for the owner set now:
// the program's tag, the start and the database, in 63 octets at most (notify-user-data).
QByteArray EndsMark(const QByteArray& start);
// True where a recorded mark is one of the program's made for the owner set now (by any start).
bool OwnersMark(const QByteArray& mark);

// What keeping the subscriptions of the jobs followed came to (Spooler::KeepEnds).
struct EndsKept {
    bool following = false;      // jobs sent are followed at some queue
    bool endsTold = false;       // ends of jobs sent were told since the last keeping
    bool silent = false;         // the printing system did not answer
    bool read = false;           // the events of a queue were read
    int nextMs = -1;             // when a lease is next to be renewed, the events next to be read,
                                 // or a subscription that follows nothing cancelled; -1: none
};

// True for a phase the job does not leave: completed, cancelled or aborted.
bool Ended(JobPhase phase);
// Why a job in that state did not print, in words for the user ("it was aborted by the
// printing system ("Backend failed")"); empty for a completed job.
QString JobOutcome(const JobState& state);

class Spooler {
public:
    virtual ~Spooler() = default;
    virtual QueueList List() = 0;
    // The queues with their names, makes and ports but not which is the default, where the
    // printing system can tell them more cheaply than List (a print's check of its queue).
    virtual QueueList Names() { return List(); }
    QList<PrinterInfo> Queues() { return List().queues; }
    virtual QueueState State(const QString& queue) = 0;
    virtual SpoolAnswer Submit(const SpoolRequest& request) = 0;
    // The jobs of the queue (every queue's where the name is empty), completed ones included: all
    // of them, asked for page by page where the server answers for so many at a time.
    virtual QueueJobs Jobs(const QString& queue) = 0;
    // The ends of the jobs sent to the queue as its events told them, read without the jobs list
    // (endsOnly), where the events keep every end: the subscription answered, held all along and
    // dropped no end unread. Nothing where they cannot tell (none, lapsed, an end lost, the
    // request refused): the jobs list is asked then. Unanswered where the printing system fell
    // silent.
    virtual std::optional<QueueJobs> Ends(const QString& queue)
    {
        (void)queue;
        return std::nullopt;
    }
    // False for a printing system that may keep a request waiting (a server): its requests then
    // run off the screen's thread. A stand-in answers at once.
    virtual bool AnswersAtOnce() const { return true; }
    // True, with the words in *why, when a request to the printing system ended unanswered, for
    // its silence, at or after `since` (a request asked then waited behind it), and none has been
    // answered after it.
    virtual bool SilentSince(std::chrono::steady_clock::time_point since, QString* why) const
    {
        (void)since;
        (void)why;
        return false;
    }
    // Cancels a job of the program's own (one it left half sent); true when the printing system
    // cancelled it.
    virtual bool Cancel(const QString& queue, int job)
    {
        (void)queue;
        (void)job;
        return false;
    }
    // Where the ends of the jobs sent to the queue are told now; asks nothing.
    virtual EndsFollowed FollowedEnds(const QString& queue)
    {
        (void)queue;
        return {};
    }
    // A job an earlier start of the program sent to the queue under `title`, whose end the
    // subscription it kept (`ends`) may tell: followed as one sent now. Asks nothing.
    virtual void FollowAgain(const QString& queue, int job, const QString& title, const EndsFollowed& ends)
    {
        (void)queue;
        (void)job;
        (void)title;
        (void)ends;
    }
    // Keeps the subscriptions that tell the ends of the jobs followed, whatever follows them: a
    // lease renewed a while before it ends (no more often than it needs), a subscription made anew
    // where it lapsed, and one that has followed nothing for a while cancelled; the events of a
    // queue with jobs followed are read where nothing went there or looked at it for
    // `readAfterMs`, or for `readWithRenewalMs` where its lease was renewed just now (-1: not
    // read). Runs on the printing system's thread.
    virtual EndsKept KeepEnds(int readAfterMs, int readWithRenewalMs)
    {
        (void)readAfterMs;
        (void)readWithRenewalMs;
        return {};
    }
    // The end of the job as the printing system told it (its events, or a look that found it
    // ended), where it was told; asks nothing.
    virtual std::optional<JobState> ToldEnd(const QString& queue, int job, const QString& title)
    {
        (void)queue;
        (void)job;
        (void)title;
        return std::nullopt;
    }
    // The program is closing: a request in flight ends now (its connection shut), and later ones
    // fail at once ("the program is closing") instead of going to the printing system.
    virtual void Abandon() {}
    // After Abandon, on the printing system's thread: what the program holds at the printing
    // system (the subscriptions that tell its jobs' ends) is given back, the ends they hold of
    // jobs still followed read first (ToldEnd has them then), within a short wait that a silent
    // server does not lengthen; nothing else is asked.
    virtual void LetGo() {}
};

// The words for a server that did not answer within the limit: "did not answer in 5 s".
QString NoAnswerWithin(int milliseconds);
// The printing system's silence in words: "the printing system did not answer in 5 s" where it
// did not answer within the limit, else "the printing system does not answer ("Connection
// refused")" with the system's own words.
QString SilenceIn(const QString& why);
// What was sent to a CUPS server since the program started (for the benchmarks and the tests):
// the requests a print makes (queue lists, queue states, jobs, documents, cancels), the looks at
// a queue's jobs (Get-Jobs, the job watch's), and the connections made (the first ones, and those
// made anew after a server closed or a request was cut short).
enum class SpoolerCount { Request, Look, Connection };
long long SpoolerRequests();
long long SpoolerLooks();
long long SpoolerConnections();
void CountSpooler(SpoolerCount what);

// How long the printing system may stay silent in a request (sending nothing, taking nothing of
// what is sent to it) before the request counts as not answering, in milliseconds: a few seconds,
// or FILARION_PRINT_LIMIT_MS where that is set. A request still moving goes on.
int RequestLimitMs();

// The spooler in use (CUPS as the machine is set up for it, unless another is installed).
Spooler& spooler();
// Installs another spooler (not owned); null restores the machine's. Returns the previous one.
Spooler* SetSpooler(Spooler* spooler);
// Changes each time a spooler is installed (what was learnt of the one before no longer holds).
quint64 SpoolerGeneration();

// A spooler speaking to the CUPS server at `server` (a socket path, or a host with an optional
// ":port"); an empty server is the one the machine's CUPS settings name.
std::unique_ptr<Spooler> MakeCupsSpooler(const QString& server = QString());

// Why a queue in that state takes no job ("The printer "Office Laser" did not take the job: it is
// not accepting jobs ("Out of paper"). Nothing was printed."), or empty when it takes jobs.
QString RefusalOf(const QString& queue, const QueueState& state);
// Why a printer cannot be reached because the printing system does not answer.
QString SilenceOf(const QString& queue, const QString& why);

} // namespace report
