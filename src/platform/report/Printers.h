// The printers of the machine behind a small provider: their names, the default one, and printing
// a laid-out report on one of them. Production hands the report to the spooler (Spooler.h) as a
// PDF; tests install a fake provider, or a stand-in spooler under the machine's provider.
#pragma once
#include <QList>
#include <QString>

namespace report {

class Layout;
struct QueueJobs;

struct PrinterInfo {
    QString name;                          // the device name
    QString driver;                        // the make and model, where the system tells it
    QString port;                          // where the printer is reached (its URI), or empty
    bool isDefault = false;
};

class PrinterProvider {
public:
    virtual ~PrinterProvider() = default;
    virtual QList<PrinterInfo> Installed() = 0;
    virtual QString DefaultPrinterName() = 0;
    // Prints every page of the layout; returns only when the printing system took the job, with
    // the job's number there (0 when there is no job to follow: the pages are out). Throws
    // ReportError 91 when the printer is not installed, 20530 when the printing system does not
    // answer, refused the job or its queue takes none (the text names the printer and why), 20533
    // when the user cancelled it, 20534 when the job was on its way and may print (the user
    // stopped waiting, or the printing system fell silent, while it took the job).
    virtual int Print(const Layout& layout, const QString& printerName, int copies, const QString& jobName) = 0;
    // The jobs of a queue (every queue's where the name is empty) as the printing system has them;
    // a provider without jobs to follow (Print returns 0) answers with none.
    virtual QueueJobs Jobs(const QString& queue);
    // False where the provider's requests may wait on a server (they then run off the screen's
    // thread); a provider of the test's own answers at once.
    virtual bool AnswersAtOnce() { return true; }

    // The installed printers in one asking; false, with the reason in *why, when the printing
    // system does not answer.
    virtual bool Listing(QList<PrinterInfo>* printers, QString* why);

    // The installed printer of that name (letter case ignored), or none.
    bool Find(const QString& name, PrinterInfo* info = nullptr);
    // The installed printer of that name (letter case ignored); throws ReportError 91 when it is
    // not installed, 20530 when the printing system does not answer (the text names the printer).
    virtual PrinterInfo Require(const QString& name);
};

// A print run of many forms: while one is open, the check of a print's printer asks the printing
// system for its queues once (at the first form), and the later forms find their printer in that
// list; the queue's state, asked before each job, still tells a printer that has gone, which is then
// looked for in a new list. Runs nest: the outermost one ends the list.
class PrinterListForRun {
public:
    PrinterListForRun();
    ~PrinterListForRun();
    PrinterListForRun(const PrinterListForRun&) = delete;
    PrinterListForRun& operator=(const PrinterListForRun&) = delete;
};

// True for the reason Listing gives when the user stopped waiting for the printing system.
bool StoppedWaiting(const QString& why);

// The user's choice of a printer among those the printing system lists. The list is asked for
// through the provider's bounded requests (off the screen's thread, a wait beyond a second in the
// wait window with its Cancel), and the choice itself asks the printing system nothing. `proposed`
// (the printer in use) is chosen as the list opens, else the system's default. Returns the name
// chosen, or empty when the user cancelled the choice or the wait, or when nothing could be listed:
// a printing system that does not answer is said in a box titled `title`, naming `proposed` as
// the printer that cannot be reached.
QString ChoosePrinter(const QString& proposed, const QString& title);

// The provider in use (the machine's printers unless another is installed).
PrinterProvider& printers();
// Installs another provider (not owned); null restores the machine's. Returns the previous one.
PrinterProvider* SetPrinters(PrinterProvider* provider);

} // namespace report
