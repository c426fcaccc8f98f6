// The report runners: they hand a report template to one of the three report controls the
// program keeps for its whole run (rptPrint for pre-printed paper, rptPrintLaser for blank paper,
// rptMain for previews), set it up from the print screen's choices and run it. Each shows its
// own failures and returns the failure number (0 when the report ran), so that a caller records
// nothing as printed that did not print.
#pragma once
#include <QString>

namespace report {
class ReportControl;
}
namespace ui {
class Label;
}

namespace taxprint {

// What the runners read of the print screen.
struct RunnerChoices {
    bool maskSsn = false;         // optYes: templates of Forms2 (masked SSNs), otherwise Forms1
    bool laser = false;           // optLaser: blank paper; otherwise pre-printed
    QString twipUpDown1;          // height of the first group header, twips ("" or <= 1: the template's)
    QString twipUpDown2;          // height of the first group footer
    QString twipLeftRight;        // left margin
    ui::Label* lblProgress = nullptr; // shows "Printing ..." while a pre-printed run prints
    QString jobTitle;             // how the job is known in the printer's queue (the form and its
                                  // recipient); empty: the template's file name
    QString copyHeading;          // the copy the form prints as ("Employee Copy", ...), its heading on
                                  // every layout; empty leaves the template's own
};

report::ReportControl& rptPrint();
report::ReportControl& rptPrintLaser();
report::ReportControl& rptMain();

// The full path of a template: the program folder, Forms2 when SSNs are masked (else Forms1),
// the name.
QString TemplatePath(const QString& templateName, bool maskSsn);

// On return templateName holds the full path.
int RunPreprintedReport(QString& templateName, const RunnerChoices& choices);
int RunLaserReport(QString& templateName, const RunnerChoices& choices);
int PreviewTaxFormReport(QString& templateName, const RunnerChoices& choices);

} // namespace taxprint
