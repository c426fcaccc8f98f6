// One print run's account: which forms the printing system took, which it did not and why. A
// form is marked printed only when every job that carries it has completed in the printing
// system. The run looks at its jobs every few jobs it sends, so that a form whose job completed is
// marked before the printing system forgets the job, and follows the rest as one set once it
// closes (a queue printing forty forms one after another keeps the watch going as long as any of
// them moves). It says its failures once, when its jobs have ended or the watch stopped: one
// message for the run, not one per form. A job the printing system still has when the watch stops
// is "not yet printed" and stays followed; one it no longer knows is "not known". While a run is
// open, the print steps below it hold their messages for it instead of showing a box each.
#pragma once
#include "platform/report/JobWatch.h"
#include "platform/report/Printers.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace taxprint {

// What came of marking a form whose jobs completed.
enum class MarkOutcome {
    Marked,
    Failed,    // the mark could not be saved; the cause in *error
    Changed,   // the form was changed after its page was made: the paper holds the earlier values
    Gone,      // the form (or its employee, or its company) was deleted meanwhile: nothing to mark
    MarkedBy,  // changed after its page was made, as Changed, but already marked printed by another
               // print (the one made after the change): nothing to print again
};
using MarkFn = std::function<MarkOutcome(QString* error)>;
// What a form's jobs came to, with the state of the job that decided it.
using EndedFn = std::function<void(report::JobEnd end, const std::vector<report::JobResult>& results)>;

// The causes under which forms are named.
QString ChangedAfterSendingText();
QString ChangedButMarkedText();
// The one message of a run that the user stopped by giving up a wait before any form went.
QString StoppedWaitingText();
QString StillQueuedText(const QString& outcome);
QString NotKnownText(const QString& outcome);
// Forms whose jobs the program had begun and not sent whole when it last ended, cancelled since.
QString HalfSentText();

// The end of a form from the results of its jobs: Printed when every job printed, NotPrinted when
// one did not print, StillQueued when one is still held, otherwise NotKnown; *decisive, when
// given, is the result that decided it.
report::JobEnd EndOfJobs(const std::vector<report::JobResult>& results, const report::JobResult** decisive = nullptr);

class PrintRun {
public:
    // Opens a run, or joins the run already open (a step of a larger run).
    PrintRun();
    // A run that sends nothing (the follow-up of jobs that went earlier): it needs no printer.
    struct FollowUp {};
    explicit PrintRun(FollowUp);
    // The run that opened closes: its jobs are followed, its account given once they have ended.
    ~PrintRun();
    PrintRun(const PrintRun&) = delete;
    PrintRun& operator=(const PrintRun&) = delete;

    // A form the printing system took under `jobs`; `mark` marks it printed once they completed
    // (its outcome says whether it could); none marks nothing. `ended`, when given, runs with
    // every end before the account is given (the record kept or let go).
    void Sent(const QString& form, const std::vector<report::WatchedJob>& jobs, MarkFn mark, EndedFn ended = nullptr);
    // A form an earlier run left with its jobs unended, taken up again: followed as Sent's are,
    // without the looks of a run that sends (nothing goes meanwhile).
    void TakenUp(const QString& form, const std::vector<report::WatchedJob>& jobs, MarkFn mark, EndedFn ended);
    // Forms a single look found ended (the follow-up of jobs left by an earlier watch): counted
    // and said as Sent's are, without a watch.
    void Looked(const QString& form, const std::vector<report::JobResult>& results, MarkFn mark, EndedFn ended = nullptr);
    // Before a form's job goes: a look at the run's jobs where the jobs sent since the last could
    // have made the printing system drop one that ended unseen; and where the printing system
    // holds as many jobs as it takes, a wait (with Cancel) until it can take one more without
    // dropping a job not yet looked at. False when the user stopped waiting: the form does not go.
    bool RoomForNext();
    // After a form's print failed (*failure): true when the printing system refused its job as one
    // too many (the message held for the form says so) and now has room for it, the form to go
    // again; the refusal held is dropped. False otherwise, with *failure errCancelled (and the
    // refusal dropped) where the user stopped waiting for room, the refusal held where the
    // printing system made no room.
    bool AgainWhenRoom(int* failure);
    // A form that did not print, and why.
    void NotPrinted(const QString& form, const QString& why);
    // A form of which it is not known whether it printed, and why.
    void NotKnown(const QString& form, const QString& why);
    // The messages held since the last call, joined (empty when none).
    QString TakeHeld();
    // Messages held so far belong to no form: said with the run's account, apart from the next
    // form's cause.
    void SetHeldAside();

    // Holds a message of a print step for the open run; false when no run is open (then the
    // step shows it itself).
    static bool Hold(const QString& text);
    static bool Open();

    struct Account;

private:
    std::shared_ptr<Account> account_;
    bool owner_ = false;
    report::PrinterListForRun printerList_;   // the printers are listed once a run
};

// Called when a run's forms have all been marked or given up (the print screen fills its lists
// again); one function at a time, none to remove it.
void OnPrintRunOver(std::function<void()> refresh);

// What the user reads of a run with failures: how many of its forms printed (and of the others, how
// many the printing system still has and for how many it is not known), then each cause with the
// forms it kept from printing. Empty when every form printed.
QString RunAccountText(int forms, int printed, const std::vector<std::pair<QString, QString>>& notPrinted, int notYet = 0,
                       int notKnown = 0);

} // namespace taxprint
