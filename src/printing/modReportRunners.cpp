#include "printing/modReportRunners.h"
#include "printing/PrintRun.h"
#include "printing/TaxFormPrinter.h"
#include "app/MainWindowParts.h"
#include "app/RunState.h"
#include "data/DBObj.h"
#include "data/Services.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/Printers.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/Control.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Events.h"
#include "platform/ui/Label.h"

namespace taxprint {

namespace {

enum : int { kTypeMismatch = 13, kOverflow = 6 };

struct Failure {
    int number = 0;
    QString text;
    bool engine = false;          // reported by the report engine's run (not a step before it)
};

// Member 112: ends the run; the last error stays readable.
constexpr int memberReset = 112;

// A failure: held for the open print run (which says it once), or shown.
void Say(const QString& text)
{
    if (taxprint::PrintRun::Hold(text))
        return;
    ui::MsgBox(text, ui::vbOKOnly, QString::fromLatin1(kAppTitle));
}

void Busy() { app::SetMainPointer(ui::vbArrowHourglass); }
void NotBusy() { app::SetMainPointer(ui::vbDefault); }

void Progress(const RunnerChoices& c, const QString& text)
{
    if (c.lblProgress) {
        c.lblProgress->SetCaption(text);
        c.lblProgress->Refresh();
    }
}

void SetSource(report::ReportControl& rpt, const QString& path, const RunnerChoices& c)
{
    rpt.SetDataFiles(0, gDatabase().GetDBName());
    rpt.SetConnection(gDatabase().GetDBHandle());
    rpt.SetPassword(QStringLiteral("\n") + QString::fromLatin1(kDatabasePassword));
    rpt.SetReportFileName(path);
    rpt.SetJobTitle(c.jobTitle);
    // One layout serves several copies: the run names the copy it prints.
    rpt.ClearFormulas();
    if (!c.copyHeading.isEmpty())
        rpt.SetFormula(QStringLiteral("COPY"), c.copyHeading);
}

// A text of the alignment boxes: applied only when it is a number greater than 1; an empty box
// leaves the template's own value; any other text is refused.
bool Above1(const QString& text, double* value, Failure* failure)
{
    if (text.trimmed().isEmpty())
        return false;
    bool ok = false;
    *value = text.trimmed().toDouble(&ok);
    if (!ok) {
        *failure = {kTypeMismatch, QStringLiteral("Type mismatch: the alignment \"%1\" is not a number.").arg(text)};
        return false;
    }
    return *value > 1;
}

bool ApplyAlignment(report::ReportControl& rpt, const RunnerChoices& c, Failure* failure)
{
    double v = 0;
    if (Above1(c.twipUpDown1, &v, failure))
        rpt.SetSectionMinHeight(0, QStringLiteral("GH1;") + c.twipUpDown1);
    if (failure->number)
        return false;
    if (Above1(c.twipUpDown2, &v, failure))
        rpt.SetSectionMinHeight(1, QStringLiteral("GF1;") + c.twipUpDown2);
    if (failure->number)
        return false;
    if (Above1(c.twipLeftRight, &v, failure)) {
        if (v > 32767) {
            *failure = {kOverflow, QStringLiteral("Overflow: the left margin \"%1\" is too large.").arg(c.twipLeftRight)};
            return false;
        }
        rpt.SetLeftMargin(qRound(v));
    }
    return failure->number == 0;
}

// The printer for tax forms onto the control; 91 when none is chosen or installed.
bool SetPrinter(report::ReportControl& rpt, Failure* failure)
{
    // A printing system that did not name the printer is said as such, never as a printer missing.
    if (const QString unanswered = NeedTaxFormPrinter(); !unanswered.isEmpty()) {
        *failure = report::StoppedWaiting(unanswered)
                       ? Failure{report::errCancelled, QStringLiteral("You stopped waiting for the printing system. Nothing was printed."), false}
                       : Failure{report::errOutputFailed, TaxFormPrinterSilence(unanswered), false};
        return false;
    }
    if (!gTaxFormPrinter) {
        // Named with the reason: not installed, or the printing system does not answer.
        const QString stored = StoredTaxFormPrinter();
        QString why = stored.isEmpty() ? QStringLiteral("No printer is chosen for tax forms, and the system names no default printer.")
                                       : QStringLiteral("The printer \"%1\" chosen for tax forms is not installed.").arg(stored);
        int number = report::errObjectNotSet;
        if (!stored.isEmpty()) {
            try {
                report::printers().Require(stored);
            } catch (const report::ReportError& e) {
                if (e.number() != report::errObjectNotSet) {
                    why = e.text();
                    number = e.number();
                }
            }
        }
        *failure = {number, why, number != report::errObjectNotSet};
        return false;
    }
    rpt.SetPrinterDriver(gTaxFormPrinter->DriverName);
    rpt.SetPrinterName(gTaxFormPrinter->DeviceName);
    rpt.SetPrinterPort(gTaxFormPrinter->Port);
    return true;
}

// The print runners' report of a failure; 20533 (the print was cancelled) needs no word. A printer
// the engine no longer finds is named, and a job the printing system refused says which printer
// refused it and why.
void PrintFailure(report::ReportControl& rpt, const Failure& f, bool preprinted)
{
    if (f.number <= 0)
        return;
    if (f.number == report::errObjectNotSet)
        Say(QStringLiteral("Please check your printer setup for ACA.") + (!f.text.isEmpty() ? QStringLiteral("\r\n\r\n") + f.text : QString()));
    else if (f.number == report::errCancelled)
        ;
    else if (f.number == report::errSubscriptOutOfRange && preprinted)
        Say(QStringLiteral("Error number %1 - %2").arg(f.number).arg(f.text));
    else
        Say(QStringLiteral("Error # %1 - %2").arg(f.number).arg(f.text));
    rpt.Reset();
}

} // namespace

report::ReportControl& rptPrint()
{
    static report::ReportControl control;
    return control;
}

report::ReportControl& rptPrintLaser()
{
    static report::ReportControl control;
    return control;
}

report::ReportControl& rptMain()
{
    static report::ReportControl control;
    return control;
}

QString TemplatePath(const QString& templateName, bool maskSsn)
{
    return AppPath() + (maskSsn ? QStringLiteral("Forms2/") : QStringLiteral("Forms1/")) + templateName;
}

int RunPreprintedReport(QString& templateName, const RunnerChoices& choices)
{
    report::ReportControl& rpt = rptPrint();
    Failure f;
    Busy();
    Progress(choices, QStringLiteral("Printing ..."));
    templateName = TemplatePath(templateName, choices.maskSsn);
    SetSource(rpt, templateName, choices);
    Pause(100);
    if (choices.laser || ApplyAlignment(rpt, choices, &f)) {
        Pause(100);
        rpt.SetMember(report::memberDiscardSavedData, true);
        rpt.SetDestination(report::crptToPrinter);
        if (SetPrinter(rpt, &f)) {
            rpt.SetMember(report::memberStartPage, 1);
            rpt.SetMember(report::memberStopPage, 1);
            if (const int n = rpt.PrintReport())
                f = {n, rpt.LastErrorString(), true};
            NotBusy();
            if (!f.number) {
                Pause(100);
                rpt.Reset();
                Progress(choices, QString());
                Pause(1000);
            }
        }
    }
    PrintFailure(rpt, f, true);
    ui::DoEvents();
    NotBusy();
    return f.number;
}

int RunLaserReport(QString& templateName, const RunnerChoices& choices)
{
    report::ReportControl& rpt = rptPrintLaser();
    Failure f;
    Busy();
    templateName = TemplatePath(templateName, choices.maskSsn);
    ui::DoEvents();
    SetSource(rpt, templateName, choices);
    rpt.SetMember(report::memberDiscardSavedData, true);
    rpt.SetDestination(report::crptToPrinter);
    if (SetPrinter(rpt, &f)) {
        rpt.SetMember(report::memberStartPage, 1);
        rpt.SetMember(report::memberStopPage, 1);
        if (const int n = rpt.PrintReport())
            f = {n, rpt.LastErrorString(), true};
        if (!f.number) {
            NotBusy();
            ui::DoEvents();
            Pause(100);
            rpt.Reset();
            ui::DoEvents();
        }
    }
    PrintFailure(rpt, f, false);
    NotBusy();
    return f.number;
}

int PreviewTaxFormReport(QString& templateName, const RunnerChoices& choices)
{
    report::ReportControl& rpt = rptMain();
    Failure f;
    Busy();
    templateName = TemplatePath(templateName, choices.maskSsn);
    SetSource(rpt, templateName, choices);
    rpt.SetMember(report::memberDiscardSavedData, true);
    rpt.SetDestination(report::crptToWindow);
    rpt.SetMember(report::memberWindowState, 0);
    rpt.SetMember(report::memberPreviewNavigation, true);
    rpt.SetMember(report::memberPreviewExport, false);
    rpt.SetMember(report::memberPreviewPrint, false);
    rpt.SetMember(report::memberPreviewSave, false);
    Pause(100);
    int number = 0;
    if (choices.laser || ApplyAlignment(rpt, choices, &f)) {
        Pause(100);
        rpt.SetMember(report::memberStartPage, 1);
        rpt.SetMember(report::memberStopPage, 1);
        number = rpt.PrintReport();
        Pause(100);
        NotBusy();
    }
    if (f.number) {
        // The engine never ran (an alignment that is not a number): said, since no window opens.
        Say(QStringLiteral("Error # %1 - %2").arg(f.number).arg(f.text));
        number = f.number;
    } else if (number > 0) {
        if (number != report::errObjectNotSet && number != report::errCancelled)
            Say(QStringLiteral("Reports returned the following error: \r%1   %2").arg(number).arg(rpt.LastErrorString()));
        rpt.Reset();
    } else {
        rpt.Reset();
    }
    NotBusy();
    return number;
}

} // namespace taxprint
