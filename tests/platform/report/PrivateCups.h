// A CUPS server of the test's own: cupsd started in a private folder with its own configuration,
// listening on a socket there, its queues printing to /dev/null and keeping each job's document
// for the test to read. It stops and goes with its folder when the object goes. Where cupsd or
// the CUPS administration programs are missing, or the server does not come up, it says why and
// the test skips.
#pragma once
#include "platform/report/Printers.h"
#include "platform/report/Spooler.h"
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace report_testing {

class PrivateCups {
public:
    // `settings`: lines added to the server's cupsd.conf ("MaxJobs 10\n").
    explicit PrivateCups(const QByteArray& settings = {});
    ~PrivateCups();
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    bool Running() const { return failure_.isEmpty(); }
    QString Failure() const { return failure_; }      // why the server is not there
    QString Server() const;                            // the socket to reach it at

    // Administration through the CUPS programs, as a user would do it; false (with the
    // program's words in the test log) when the program fails.
    bool AddQueue(const QString& name);                // a raw queue printing to /dev/null, taking jobs
    // A queue that takes every job and holds it (job-hold-until-default=indefinite).
    bool AddHoldingQueue(const QString& name);
    // A queue whose backend takes each job and then fails it ("The paper path is jammed"), the
    // queue's policy aborting the job (printer-error-policy=abort-job).
    bool AddFailingQueue(const QString& name);
    // A queue whose backend takes `seconds` to print each job (a slow printer).
    bool AddSlowQueue(const QString& name, double seconds);
    // While told to wait, the slow queues' printers print nothing (a job stays printing, the
    // queue taking jobs and showing nothing wrong).
    void SlowPrintersWait(bool wait);
    // `count` jobs of the user's on the queue, held there for good (old jobs the server keeps),
    // made through the server's own requests; false when one was refused.
    bool AddHeldJobs(const QString& queue, int count);
    bool RemoveQueue(const QString& name);
    bool Reject(const QString& name, const QString& reason);   // cupsreject
    bool Accept(const QString& name);                  // cupsaccept
    bool Stop(const QString& name, const QString& reason);     // cupsdisable
    bool Start(const QString& name);                   // cupsenable

    // Stops the server and starts it again; `loseJobs`: its jobs lost meanwhile (their files and
    // its job cache gone, so that it numbers new jobs from 1 again), its queues and subscriptions
    // kept. False when it does not come up again.
    bool Restart(bool loseJobs);
    // Releases every job the server holds on the queue (as `lp -H resume` does); false when one
    // was refused.
    bool ReleaseHeldJobs(const QString& queue);
    // A job of another user's on the queue (`user`), with a document: it prints as any job does.
    // Its number, or 0 when it was refused.
    int PrintAs(const QString& user, const QString& queue, const QString& title);

    // The document of a job as the server received it; empty when it has none.
    QByteArray JobDocument(int jobId) const;
    // The numbers of the jobs the server holds or held, done ones included.
    QList<int> Jobs() const;

    // A subscription as the server holds it (Get-Subscriptions).
    struct Subscription {
        int id = 0;
        QString user;            // who made it (notify-subscriber-user-name)
        QByteArray data;         // notify-user-data
        int lease = -1;          // the lease it was granted, in seconds (0: without end)
        QString queue;           // the queue it follows
    };
    // Every subscription the server holds, anyone's; none where it could not be asked.
    QList<Subscription> Subscriptions() const;
    // A subscription of another program's to the queue's job ends, made as `user`, without an end
    // of its lease; its number, or 0 when the server refused it.
    int Subscribe(const QString& queue, const QString& user);
    // The requests of that operation ("Renew-Subscription") the server answered so far, as its
    // access log tells them.
    int Answered(const QByteArray& operation) const;
    // The server stops answering anything (its process stopped), until Resume.
    void Pause();
    void Resume();

private:
    bool Admin(const QString& program, const QStringList& args) const;
    // Starts cupsd on the folder's configuration and waits for its socket; false (failure_ says
    // why) when it does not come up.
    bool Launch();
    void Halt();

    QTemporaryDir dir_;
    std::unique_ptr<QProcess> cupsd_;
    QString failure_;
};

// A way to the server at `server` that passes every request on but one: a request to subscribe
// to a queue's events (Create-Printer-Subscriptions) gets no answer, its connection left open
// and silent (as a proxy may do). It goes with the object.
class SilentOnSubscriptions {
public:
    explicit SilentOnSubscriptions(const QString& server);
    ~SilentOnSubscriptions();
    SilentOnSubscriptions(const SilentOnSubscriptions&) = delete;
    SilentOnSubscriptions& operator=(const SilentOnSubscriptions&) = delete;
    QString Server() const;      // the socket to reach the server through
    int Swallowed() const;       // requests to subscribe left unanswered so far

private:
    struct Inner;
    std::unique_ptr<Inner> inner_;
};

// The printing system at `server` (a private CUPS server, or any address) in use while the object
// lives, with the machine's printers where `machinePrinters` says so (the printer list then asks
// that server too); what was in use before comes back when it goes.
class ServerInUse {
public:
    explicit ServerInUse(const QString& server, bool machinePrinters = false)
        : spooler_(report::MakeCupsSpooler(server)), previousSpooler_(report::SetSpooler(spooler_.get()))
    {
        if (machinePrinters)
            previousPrinters_ = report::SetPrinters(nullptr);
        restorePrinters_ = machinePrinters;
    }
    ~ServerInUse()
    {
        report::SetSpooler(previousSpooler_);
        if (restorePrinters_)
            report::SetPrinters(previousPrinters_);
    }
    report::Spooler* operator->() const { return spooler_.get(); }
    ServerInUse(const ServerInUse&) = delete;
    ServerInUse& operator=(const ServerInUse&) = delete;

private:
    std::unique_ptr<report::Spooler> spooler_;
    report::Spooler* previousSpooler_ = nullptr;
    report::PrinterProvider* previousPrinters_ = nullptr;
    bool restorePrinters_ = false;
};

} // namespace report_testing
