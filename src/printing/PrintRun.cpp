#include "printing/PrintRun.h"
#include "app/RunState.h"
#include "platform/ui/Dialogs.h"
#include <algorithm>
#include <optional>
#include "platform/ui/WaitWindow.h"
#include "printing/TaxFormPrinter.h"
#include "platform/report/ReportError.h"

namespace taxprint {

namespace {

// One form of the run: its jobs and what to do at their end.
struct SentForm {
    QString form;
    std::vector<report::WatchedJob> jobs;
    MarkFn mark;
    EndedFn ended;
    // The end of each job as a look during the run found it (none while it had not ended).
    std::vector<std::optional<report::JobResult>> ends = std::vector<std::optional<report::JobResult>>(jobs.size());
};

} // namespace

struct PrintRun::Account {
    int forms = 0;
    int printed = 0;
    int notYet = 0;                                       // the printing system still has their jobs
    int notKnown = 0;                                     // whether they printed is not known
    bool following = false;                               // the run's jobs are watched
    bool closed = false;
    bool told = false;
    std::vector<SentForm> sent;                           // until their jobs end or the run follows them
    report::LooksWhileSending looks;                      // the run's looks at its jobs as it sends
    std::vector<std::pair<QString, QString>> notPrinted;  // form, why
    QStringList held;
    int waitsCancelled = 0;                               // the waits the user had given up as it opened
    bool noRoom = false;                                  // the printing system made no room in a wait
};

namespace {

std::shared_ptr<PrintRun::Account>& Current()
{
    static std::shared_ptr<PrintRun::Account> current;
    return current;
}

std::function<void()>& Refresh()
{
    static std::function<void()> refresh;
    return refresh;
}

// Forms listed under one cause before the rest are only counted.
constexpr int kListed = 12;

QString Clause(const QString& outcome)
{
    return outcome.isEmpty() ? QString() : QStringLiteral("; ") + outcome;
}

void TellWhenOver(const std::shared_ptr<PrintRun::Account>& a)
{
    if (!a->closed || a->following || a->told)
        return;
    a->told = true;
    // Held messages no form claimed are failures of the run as well.
    for (const QString& text : a->held)
        a->notPrinted.emplace_back(QString(), text);
    a->held.clear();
    if (Refresh())
        Refresh()();
    // A run the user ended by giving up a wait for the printing system, before any form went.
    if (a->notPrinted.empty() && a->forms == 0 && ui::CancelledWaits() > a->waitsCancelled) {
        ui::MsgBox(StoppedWaitingText(), ui::vbOKOnly, QString::fromLatin1(kAppTitle));
        return;
    }
    if (a->notPrinted.empty())
        return;
    QString text;
    // A run of one form says its cause as it is.
    if (a->forms <= 1 && a->notPrinted.size() == 1 && a->printed == 0) {
        const auto& [form, why] = a->notPrinted.front();
        text = why;
        // A cause that lists its forms names the one it is about.
        if (why.endsWith(QLatin1Char(':')) && !form.isEmpty())
            text += QStringLiteral("\r\n    ") + form;
    } else {
        text = RunAccountText(a->forms, a->printed, a->notPrinted, a->notYet, a->notKnown);
    }
    ui::MsgBox(text, ui::vbOKOnly, QString::fromLatin1(kAppTitle));
}

// Counts and says one form's end; marks it when its jobs printed.
void Settle(PrintRun::Account& a, const SentForm& s, const std::vector<report::JobResult>& results)
{
    const report::JobResult* decisive = nullptr;
    const report::JobEnd end = EndOfJobs(results, &decisive);
    const QString outcome = decisive ? report::JobOutcome(decisive->state) : QString();
    if (s.ended)
        s.ended(end, results);
    switch (end) {
    case report::JobEnd::Printed: {
        ++a.printed;
        QString error;
        switch (s.mark ? s.mark(&error) : MarkOutcome::Marked) {
        case MarkOutcome::Marked:
        case MarkOutcome::Gone: break;
        case MarkOutcome::Failed:
            a.notPrinted.emplace_back(s.form, QStringLiteral("These forms printed, but could not be marked printed: ") + error);
            break;
        case MarkOutcome::Changed: a.notPrinted.emplace_back(s.form, ChangedAfterSendingText()); break;
        case MarkOutcome::MarkedBy: a.notPrinted.emplace_back(s.form, ChangedButMarkedText()); break;
        }
        break;
    }
    case report::JobEnd::NotPrinted:
        a.notPrinted.emplace_back(s.form, QStringLiteral("Not printed: ") + outcome + QLatin1Char('.'));
        break;
    case report::JobEnd::StillQueued:
        ++a.notYet;
        a.notPrinted.emplace_back(s.form, StillQueuedText(outcome));
        break;
    case report::JobEnd::NotKnown:
        ++a.notKnown;
        a.notPrinted.emplace_back(s.form, NotKnownText(outcome));
        break;
    }
}

// A job without a number went through a printer that prints at once and numbers nothing: it has
// printed when the print returned.
bool Numbered(const report::WatchedJob& j) { return j.id != 0; }

report::JobResult PrintedAtOnce(const report::WatchedJob& j)
{
    report::JobState out;
    out.answered = out.found = true;
    out.phase = report::JobPhase::Completed;
    return {j, report::JobEnd::Printed, out};
}

// The jobs of the run's forms that no look has yet found ended, in order.
std::vector<report::WatchedJob> Unended(const std::vector<SentForm>& sent)
{
    std::vector<report::WatchedJob> jobs;
    for (const SentForm& s : sent)
        for (size_t k = 0; k < s.jobs.size(); ++k)
            if (Numbered(s.jobs[k]) && !s.ends[k])
                jobs.push_back(s.jobs[k]);
    return jobs;
}

// The results of a form's jobs: what the looks during the run found, then the watch's results
// (taken in order from *at) for the others.
std::vector<report::JobResult> ResultsOf(const SentForm& s, const std::vector<report::JobResult>& watched, size_t* at)
{
    std::vector<report::JobResult> own;
    for (size_t k = 0; k < s.jobs.size(); ++k) {
        const report::WatchedJob& j = s.jobs[k];
        if (!Numbered(j))
            own.push_back(PrintedAtOnce(j));
        else if (s.ends[k])
            own.push_back(*s.ends[k]);
        else
            own.push_back(*at < watched.size() ? watched[(*at)++] : report::JobResult{j, report::JobEnd::NotKnown, {}});
    }
    return own;
}

// A look at the run's jobs while it sends: a job that completed (or will not print) is noted
// before the printing system forgets it, and a form whose jobs have all ended is settled now. A
// job still waiting, or one the look did not find, is left to the watch that follows the run.
void Apply(PrintRun::Account& a, const std::vector<report::JobResult>& results)
{
    size_t at = 0;
    for (SentForm& s : a.sent)
        for (size_t k = 0; k < s.jobs.size(); ++k)
            if (Numbered(s.jobs[k]) && !s.ends[k] && at < results.size()) {
                const report::JobResult& r = results[at++];
                if (r.end == report::JobEnd::Printed || r.end == report::JobEnd::NotPrinted)
                    s.ends[k] = r;
            }
    std::vector<SentForm> open;
    for (SentForm& s : a.sent) {
        bool ended = true;
        for (size_t k = 0; k < s.jobs.size(); ++k)
            ended = ended && (!Numbered(s.jobs[k]) || s.ends[k]);
        if (ended) {
            size_t none = 0;
            Settle(a, s, ResultsOf(s, {}, &none));
        } else {
            open.push_back(std::move(s));
        }
    }
    a.sent.swap(open);
}

void LookWhileSending(PrintRun::Account& a)
{
    const std::vector<report::WatchedJob> jobs = Unended(a.sent);
    if (jobs.empty())
        return;
    Apply(a, a.looks.Look(jobs));
}

QString WaitingForRoomText()
{
    return QStringLiteral("The printing system holds as many jobs as it takes: waiting for the printer to print one before "
                          "the next form goes\u2026");
}

// Follows the jobs of every form of the run not yet settled as one set.
void Follow(const std::shared_ptr<PrintRun::Account>& a)
{
    std::vector<SentForm> sent;
    sent.swap(a->sent);
    const std::vector<report::WatchedJob> jobs = Unended(sent);
    const auto settleAll = [a, sent](const std::vector<report::JobResult>& results) {
        size_t at = 0;
        for (const SentForm& s : sent)
            Settle(*a, s, ResultsOf(s, results, &at));
        a->following = false;
        TellWhenOver(a);
    };
    if (sent.empty())
        return;
    a->following = true;
    if (jobs.empty())
        settleAll({});
    else
        report::FollowJobs(jobs, settleAll);
}

} // namespace

QString ChangedAfterSendingText()
{
    return QStringLiteral("These forms printed, but they were changed after they were sent to the printer: the printed copy "
                          "holds the earlier values. They are not marked printed; print them again to print what is stored now:");
}

QString ChangedButMarkedText()
{
    return QStringLiteral("These forms printed from a job sent before they were last changed: that copy holds the earlier values. "
                          "They are already marked printed by another print; set the earlier copy aside:");
}
QString StoppedWaitingText() { return QStringLiteral("Nothing was printed: you stopped waiting for the printing system"); }

QString StillQueuedText(const QString& outcome)
{
    return QStringLiteral("Not yet printed: the printing system still has them%1. Each is marked printed when it comes out; do "
                          "not print them again unless they are cancelled in the printing system:")
        .arg(Clause(outcome));
}

QString NotKnownText(const QString& outcome)
{
    return QStringLiteral("Not known whether they printed%1. They are not marked printed; look at the printer's output before "
                          "printing them again:")
        .arg(outcome.isEmpty() ? QString() : QStringLiteral(": ") + outcome);
}

QString HalfSentText()
{
    return QStringLiteral("These forms were being sent to the printer when the program last ended, and their jobs had not gone "
                          "whole: the program cancelled them, and they did not print. Print them again:");
}

report::JobEnd EndOfJobs(const std::vector<report::JobResult>& results, const report::JobResult** decisive)
{
    const report::JobResult* found = nullptr;
    report::JobEnd end = report::JobEnd::Printed;
    // A job that will not print decides; then one still held; then one not known.
    for (report::JobEnd e : {report::JobEnd::NotPrinted, report::JobEnd::StillQueued, report::JobEnd::NotKnown}) {
        for (const report::JobResult& r : results)
            if (r.end == e) {
                found = &r;
                break;
            }
        if (found) {
            end = e;
            break;
        }
    }
    if (results.empty())
        end = report::JobEnd::NotKnown;
    if (decisive)
        *decisive = found;
    return end;
}

QString RunAccountText(int forms, int printed, const std::vector<std::pair<QString, QString>>& notPrinted, int notYet, int notKnown)
{
    if (notPrinted.empty())
        return QString();
    const int missing = qMax(0, forms - printed);
    const int didNot = qMax(0, missing - notYet - notKnown);
    QString text;
    if (forms == 1) {
        text = printed == 1 ? QStringLiteral("The form printed.")
               : notYet     ? QStringLiteral("The form has not printed yet.")
               : notKnown   ? QStringLiteral("Whether the form printed is not known.")
                            : QStringLiteral("The form did not print.");
    } else {
        QStringList parts;
        if (didNot > 0)
            parts << QStringLiteral("%1 did not").arg(didNot);
        if (notYet > 0)
            parts << (notYet == 1 ? QStringLiteral("1 has not printed yet") : QStringLiteral("%1 have not printed yet").arg(notYet));
        if (notKnown > 0)
            parts << QStringLiteral("for %1 it is not known").arg(notKnown);
        text = QStringLiteral("%1 of %2 forms printed").arg(printed).arg(forms);
        text += parts.isEmpty() ? QStringLiteral(".") : QStringLiteral("; ") + parts.join(QStringLiteral("; ")) + QLatin1Char('.');
    }
    // The causes in the order met, each with its forms.
    QStringList causes;
    QList<QStringList> formsOf;
    for (const auto& [form, why] : notPrinted) {
        qsizetype i = causes.indexOf(why);
        if (i < 0) {
            causes << why;
            formsOf << QStringList();
            i = causes.size() - 1;
        }
        if (!form.isEmpty())
            formsOf[i] << form;
    }
    for (qsizetype i = 0; i < causes.size(); ++i) {
        text += QStringLiteral("\r\n\r\n") + causes[i];
        const QStringList& f = formsOf[i];
        for (qsizetype n = 0; n < f.size() && n < kListed; ++n)
            text += QStringLiteral("\r\n    ") + f[n];
        if (f.size() > kListed)
            text += QStringLiteral("\r\n    ... and %1 more.").arg(f.size() - kListed);
    }
    return text;
}

PrintRun::PrintRun()
{
    if (!Current()) {
        Current() = std::make_shared<Account>();
        Current()->waitsCancelled = ui::CancelledWaits();
        owner_ = true;
        // Before anything of the run is recorded: its records name the printer's queue.
        NeedTaxFormPrinter();
    }
    account_ = Current();
}

PrintRun::PrintRun(FollowUp)
{
    if (!Current()) {
        Current() = std::make_shared<Account>();
        Current()->waitsCancelled = ui::CancelledWaits();
        owner_ = true;
    }
    account_ = Current();
}

PrintRun::~PrintRun()
{
    if (!owner_)
        return;
    Current().reset();
    account_->closed = true;
    Follow(account_);
    TellWhenOver(account_);
}

void PrintRun::Sent(const QString& form, const std::vector<report::WatchedJob>& jobs, MarkFn mark, EndedFn ended)
{
    ++account_->forms;
    account_->sent.push_back({form, jobs, std::move(mark), std::move(ended)});
    // The look, when one is due, comes before the next job goes (RoomForNext): as close to it as
    // can be, so that a job that ends meanwhile is not dropped unseen.
    if (const auto numbered = std::count_if(jobs.begin(), jobs.end(), Numbered); numbered > 0)
        account_->looks.Sent(static_cast<int>(numbered));
}

bool PrintRun::RoomForNext()
{
    Account& a = *account_;
    if (a.looks.Due())
        LookWhileSending(a);
    if (a.noRoom || a.looks.Room())
        return true;
    const int cancelled = ui::CancelledWaits();
    const std::shared_ptr<Account> account = account_;
    if (a.looks.WaitForRoom([account] { return Unended(account->sent); },
                            [account](const std::vector<report::JobResult>& results) { Apply(*account, results); },
                            WaitingForRoomText()))
        return true;
    if (ui::CancelledWaits() > cancelled)
        return false;   // the user stopped waiting
    // Nothing moved in the queue for the watch's limit: the form goes, and a refusal is said as
    // the printing system gives it.
    a.noRoom = true;
    return true;
}

bool PrintRun::AgainWhenRoom(int* failure)
{
    Account& a = *account_;
    if (*failure != report::errOutputFailed || a.noRoom || a.held.isEmpty()
        || !report::LooksWhileSending::TooMany(a.held.join(QLatin1Char(' '))))
        return false;
    a.looks.Refused();
    // Only the end of a job of the run's makes room that its looks can see; without one waiting
    // the refusal stands.
    if (Unended(a.sent).empty())
        return false;
    if (a.looks.Due())
        LookWhileSending(a);
    if (!a.looks.Waiting())
        return false;
    if (!RoomForNext()) {
        a.held.clear();
        *failure = report::errCancelled;
        return false;
    }
    if (a.noRoom)
        return false;
    a.held.clear();
    return true;
}

void PrintRun::TakenUp(const QString& form, const std::vector<report::WatchedJob>& jobs, MarkFn mark, EndedFn ended)
{
    ++account_->forms;
    account_->sent.push_back({form, jobs, std::move(mark), std::move(ended)});
}

void PrintRun::Looked(const QString& form, const std::vector<report::JobResult>& results, MarkFn mark, EndedFn ended)
{
    ++account_->forms;
    std::vector<report::WatchedJob> jobs;
    for (const report::JobResult& r : results)
        jobs.push_back(r.job);
    Settle(*account_, {form, jobs, std::move(mark), std::move(ended)}, results);
}

void PrintRun::NotPrinted(const QString& form, const QString& why)
{
    ++account_->forms;
    account_->notPrinted.emplace_back(form, why);
}

void PrintRun::NotKnown(const QString& form, const QString& why)
{
    ++account_->forms;
    ++account_->notKnown;
    account_->notPrinted.emplace_back(form, why);
}

void PrintRun::SetHeldAside()
{
    for (const QString& text : account_->held)
        account_->notPrinted.emplace_back(QString(), text);
    account_->held.clear();
}

QString PrintRun::TakeHeld()
{
    const QString text = account_->held.join(QStringLiteral("\r\n"));
    account_->held.clear();
    return text;
}

bool PrintRun::Hold(const QString& text)
{
    if (!Current())
        return false;
    Current()->held << text;
    return true;
}

bool PrintRun::Open() { return Current() != nullptr; }

void OnPrintRunOver(std::function<void()> refresh) { Refresh() = std::move(refresh); }

} // namespace taxprint
