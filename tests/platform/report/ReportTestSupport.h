// What the report tests share: the words of a PDF with their places (pdftotext -bbox, from the
// shared harness), a fake printer provider, and writing templates into a program folder.
#pragma once
#include "platform/report/Printers.h"
#include "platform/report/Spooler.h"
#include <QMap>
#include <functional>
#include "support/PdfText.h"
#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

namespace report_testing {

// The PDF readers are shared with the other tests.
using testing_support::PdfPageText;
using testing_support::PdfWord;
using testing_support::PdfWords;
using testing_support::WordsIn;

// Printers for tests: a list of names and the jobs printed; a printer can be told to refuse.
class FakePrinters : public report::PrinterProvider {
public:
    struct Job {
        QString printer;
        int copies = 0;
        int pages = 0;
        QString name;
        QStringList firstPageTexts;
    };
    FakePrinters(QStringList names = {QStringLiteral("Office Laser"), QStringLiteral("Front Desk")});
    ~FakePrinters() override;

    QList<report::PrinterInfo> Installed() override;
    QString DefaultPrinterName() override { return names_.value(0); }
    int Print(const report::Layout& layout, const QString& printerName, int copies, const QString& jobName) override;

    std::vector<Job> jobs;
    QString cancelOn;                      // a printer whose jobs are cancelled

private:
    QStringList names_;
    report::PrinterProvider* previous_;
};

// A printing system of the test's own under the machine's printers: queues in the states the test
// gives them (taking jobs unless told otherwise), and the jobs it was handed. While it lives, a
// fake printer provider a fixture installed steps aside.
class StandInSpooler : public report::Spooler {
public:
    StandInSpooler();
    ~StandInSpooler() override;

    report::QueueList List() override;
    report::QueueState State(const QString& queue) override;
    report::SpoolAnswer Submit(const report::SpoolRequest& request) override;
    report::QueueJobs Jobs(const QString& queue) override;

    QStringList listed{QStringLiteral("Office Laser"), QStringLiteral("Front Desk")};   // the first is the default
    QMap<QString, report::QueueState> states;
    QString refuseSubmit;                  // the printing system's refusal of every job, when set
    QStringList asked;                     // the queues whose state was asked, in order
    int lists = 0;                         // how many times the queues were listed
    std::vector<report::SpoolRequest> jobs;    // job n is jobs[n - 101]
    int stopsAfter = -1;                   // from this many jobs on, the queue is stopped ("Paused")
    QString silence;                       // when set, the printing system answers nothing, for this reason
    // Where each job it took stands when asked (completed unless given); jobEnd, when set, gives
    // it for every job not listed. A number listed here that it did not take is a job of its own
    // (another program's), on the first queue under the title "other".
    QMap<int, report::JobPhase> jobPhases;
    std::function<report::JobPhase(int jobId)> jobEnd;
    QString jobMessage;                    // the words of a job that did not complete
    int keeps = -1;                        // when set, only the last `keeps` jobs it took are known
    int endsKept = 0;                      // the ends its events keep (0: none followed), and
    qint64 endsTold = 0;                   // those told so far, as every answer says
    int answersAtMost = -1;                // when set, an answer holds that many jobs at most (the
                                           // oldest) and says it is cut
    QStringList looks;                     // the queues whose jobs were asked for, in order
    std::function<void()> onLook;          // runs at each such request, before it is answered

    static report::QueueState Rejecting(const QString& message);
    static report::QueueState Stopped(const QString& message);

private:
    report::Spooler* previous_;
    report::PrinterProvider* previousPrinters_;
};

// Writes a file (creating its folder) and returns its path.
QString WriteFile(const QString& path, const QByteArray& text);

} // namespace report_testing
