// The preview of a list report: a template of the Forms1 folder shown in a preview window over the
// open program database, with printing and saving as PDF offered. Enough of the report runners
// for the reports screen; the tax-form runners live with the print run.
#pragma once
#include <QString>
#include <vector>

namespace report {
class PreviewWindow;
}

namespace reports {

// Previews the template (a file name such as "payerlist.rpt"); on return the name holds the full
// path. The preview covers the main window's client area. Returns 0, or the report engine's
// failure number after showing "Reports returned the following error: " with the number and the
// engine's text (not when the user stopped the run at the engine's question about a text too long
// for its box).
int PreviewReport(QString& templateName);

// The preview windows opened by PreviewReport that are still open, oldest first.
std::vector<report::PreviewWindow*> OpenReportPreviews();

} // namespace reports
