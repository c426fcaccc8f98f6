// The machine's printers: the spooler's queues, and jobs handed to the spooler as PDF.
#include "platform/report/Printers.h"
#include "platform/report/Renderer.h"
#include "platform/report/ReportError.h"
#include "platform/report/Spooler.h"
#include "platform/report/SpoolerThread.h"

namespace report {

bool PrinterProvider::Find(const QString& name, PrinterInfo* info)
{
    if (name.isEmpty())
        return false;
    for (const PrinterInfo& p : Installed()) {
        if (p.name.compare(name, Qt::CaseInsensitive) == 0) {
            if (info)
                *info = p;
            return true;
        }
    }
    return false;
}

bool PrinterProvider::Listing(QList<PrinterInfo>* list, QString*)
{
    *list = Installed();
    return true;
}

QueueJobs PrinterProvider::Jobs(const QString&)
{
    QueueJobs none;
    none.answered = true;
    return none;
}

PrinterInfo PrinterProvider::Require(const QString& name)
{
    PrinterInfo info;
    if (!Find(name, &info))
        throw ReportError(errObjectNotSet, QStringLiteral("The printer \"%1\" is not installed.").arg(name));
    return info;
}

namespace {

// The machine's printers are the spooler's queues; a job counts as printed only when the spooler
// took it: the queue is asked first whether it takes jobs, and the job must come back with a number.
class SpooledPrinters : public PrinterProvider {
public:
    QList<PrinterInfo> Installed() override { return spooler().Queues(); }

    QString DefaultPrinterName() override
    {
        for (const PrinterInfo& p : spooler().Queues())
            if (p.isDefault)
                return p.name;
        return QString();
    }

    bool Listing(QList<PrinterInfo>* printers, QString* why) override
    {
        const QueueList list = spooler().List();
        *printers = list.queues;
        if (why)
            *why = list.why;
        return list.answered;
    }

    PrinterInfo Require(const QString& name) override
    {
        const QueueList list = spooler().List();
        if (!list.answered)
            throw ReportError(errOutputFailed, SilenceOf(name, list.why));
        for (const PrinterInfo& p : list.queues)
            if (p.name.compare(name, Qt::CaseInsensitive) == 0)
                return p;
        throw ReportError(errObjectNotSet, QStringLiteral("The printer \"%1\" is not installed.").arg(name));
    }

    int Print(const Layout& layout, const QString& printerName, int copies, const QString& jobName) override
    {
        const PrinterInfo info = Require(printerName);
        if (const QString refusal = RefusalOf(info.name, spooler().State(info.name)); !refusal.isEmpty())
            throw ReportError(errOutputFailed, refusal);
        const SpoolAnswer answer = spooler().Submit({info.name, jobName, PdfDocument(layout), qMax(1, copies)});
        if (answer.jobId <= 0)
            throw ReportError(errOutputFailed, QStringLiteral("The printer \"%1\" did not take the job: %2. Nothing was printed.")
                                                   .arg(info.name, answer.refusal.isEmpty() ? QStringLiteral("no job was made")
                                                                                            : answer.refusal));
        return answer.jobId;
    }

    QueueJobs Jobs(const QString& queue) override { return spooler().Jobs(queue); }
    bool AnswersAtOnce() override { return spooler().AnswersAtOnce(); }
};

SpooledPrinters& machinePrinters()
{
    static SpooledPrinters p;
    return p;
}

PrinterProvider* gInstalled = nullptr;

} // namespace

bool SpoolerAnswersAtOnce() { return printers().AnswersAtOnce(); }

// For now the requests run where they are made.
void RunOnSpoolerThread(std::function<void()> work, std::function<void()> then)
{
    work();
    then();
}

bool WaitOnSpoolerThread(std::function<void()> work)
{
    work();
    return true;
}

PrinterProvider& printers() { return gInstalled ? *gInstalled : machinePrinters(); }

PrinterProvider* SetPrinters(PrinterProvider* provider)
{
    PrinterProvider* old = gInstalled;
    gInstalled = provider;
    return old;
}

} // namespace report
