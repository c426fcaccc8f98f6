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

    // The document of a job as the server received it; empty when it has none.
    QByteArray JobDocument(int jobId) const;
    // The numbers of the jobs the server holds or held, done ones included.
    QList<int> Jobs() const;

private:
    bool Admin(const QString& program, const QStringList& args) const;

    QTemporaryDir dir_;
    std::unique_ptr<QProcess> cupsd_;
    QString failure_;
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
