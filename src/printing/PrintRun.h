// One print run's account: which forms the printing system took, which it did not and why. A
// form is marked printed only when every job that carries it has completed in the printing
// system; a job held, stopped, cancelled, aborted or still waiting when the watch gives up marks
// nothing. The run says its failures once, when it is over and its jobs have ended: one message
// for the run, not one per form. While a run is open, the print steps below it hold their
// messages for it instead of showing a box each.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace report {
struct JobState;
struct WatchedJob;
}

namespace taxprint {

class PrintRun {
public:
    // Opens a run, or joins the run already open (a step of a larger run).
    PrintRun();
    // The run that opened closes: its account is given once its jobs have ended.
    ~PrintRun();
    PrintRun(const PrintRun&) = delete;
    PrintRun& operator=(const PrintRun&) = delete;

    // A form the printing system took under `jobs`; `mark` marks it printed once they completed
    // (false, with the cause in *error, when the mark could not be saved); none marks nothing.
    // `unprinted`, when given, runs with the state of a job that did not complete.
    void Sent(const QString& form, const std::vector<report::WatchedJob>& jobs, std::function<bool(QString* error)> mark,
              std::function<void(const report::JobState&)> unprinted = nullptr);
    // A form that did not print, and why.
    void NotPrinted(const QString& form, const QString& why);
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
};

// Called when a run's forms have all been marked or given up (the print screen fills its lists
// again); one function at a time, none to remove it.
void OnPrintRunOver(std::function<void()> refresh);

// What the user reads of a run with failures: how many of its forms printed, then each cause
// with the forms it kept from printing. Empty when every form printed.
QString RunAccountText(int forms, int printed, const std::vector<std::pair<QString, QString>>& notPrinted);

} // namespace taxprint
