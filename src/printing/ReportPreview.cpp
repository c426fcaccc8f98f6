#include "printing/ReportPreview.h"
#include "data/DBObj.h"
#include "data/Services.h"
#include "platform/report/PreviewWindow.h"
#include "app/RunState.h"
#include "printing/modTaxPrint.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/Dialogs.h"
#include "app/MainWindowParts.h"
#include "platform/ui/Control.h"
#include <QPointer>
#include <algorithm>

namespace reports {

namespace {

std::vector<QPointer<report::PreviewWindow>>& Previews()
{
    static std::vector<QPointer<report::PreviewWindow>> previews;
    return previews;
}

} // namespace

int PreviewReport(QString& templateName)
{
    app::SetMainPointer(ui::vbArrowHourglass);
    templateName = AppPath() + QStringLiteral("Forms1/") + templateName;
    report::ReportControl rpt;
    rpt.SetConnection(gDatabase().GetDBHandle());
    rpt.SetDataFiles(0, gDatabase().GetDBName());
    rpt.SetPassword(QStringLiteral("\n") + QLatin1String(kDatabasePassword));
    rpt.SetReportFileName(templateName);
    rpt.SetDestination(report::crptToWindow);
    rpt.SetMember(report::memberDiscardSavedData, true);
    rpt.SetMember(report::memberPreviewPrint, true);
    rpt.SetMember(report::memberPreviewSave, true);
    rpt.SetMember(report::memberPreviewExport, false);
    rpt.SetMember(report::memberPreviewNavigation, true);
    rpt.SetMember(report::memberWindowState, 0);
    // A value that would print as empty boxes is named before the preview shows it, and again
    // when the preview is asked to print the rows it holds: they do not print until mended.
    const QString undrawn = taxprint::ReportLettersNotPrinted(templateName);
    if (!undrawn.isEmpty())
        ui::MsgBox(undrawn, ui::vbOKOnly, QString::fromLatin1(kAppTitle));
    const int failure = rpt.PrintReport();
    if (report::PreviewWindow* w = rpt.LastPreview()) {
        if (!undrawn.isEmpty())
            w->SetBeforePrint([undrawn] {
                ui::MsgBox(undrawn, ui::vbOKOnly, QString::fromLatin1(kAppTitle));
                return false;
            });
        Previews().emplace_back(w);
    }
    rpt.Reset();
    app::SetMainPointer(ui::vbDefault);
    // A run the user stopped (a text too long for its box) needs no further word.
    if (failure > 0 && failure != report::errCancelled) {
        WriteErrorLog(false, QStringLiteral("PreviewReport %1: %2 %3").arg(templateName).arg(failure).arg(rpt.LastErrorString()));
        ui::MsgBox(QStringLiteral("Reports returned the following error: \r%1   %2").arg(failure).arg(rpt.LastErrorString()),
                   ui::vbOKOnly);
    }
    return failure;
}

std::vector<report::PreviewWindow*> OpenReportPreviews()
{
    std::vector<report::PreviewWindow*> out;
    auto& all = Previews();
    all.erase(std::remove_if(all.begin(), all.end(), [](const QPointer<report::PreviewWindow>& p) { return p.isNull(); }), all.end());
    for (const auto& p : all)
        out.push_back(p.data());
    return out;
}

} // namespace reports
