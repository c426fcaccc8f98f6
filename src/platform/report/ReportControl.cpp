/*
 * Turns the settings stored in the control into one run: checks them, builds a ReportJob and sends
 * it to a printer, a PDF file or a preview window. PrintReport holds the whole sequence; a step
 * that fails throws ReportError, and the handler at the end passes it to fail(), which keeps it
 * and gives back its number. A database opened for a run stays in ownConnection_ until Reset, a
 * later opening or the control's end.
 */
#include "platform/report/ReportControl.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/Printers.h"
#include "platform/report/ReportJob.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/ui/Dialogs.h"
#include <QFileInfo>

namespace report {

ReportControl::ReportControl() = default;

ReportControl::~ReportControl() = default;

void ReportControl::SetPassword(const QString& password)
{
    // Only the first line feed goes: "\n\nab" is kept as "\nab".
    password_ = password.startsWith(QLatin1Char('\n')) ? password.mid(1) : password;
}

namespace {

// Every text the report cannot fit in its box, even in small type, is named before anything is
// printed or shown; the user may stop there. True to go on.
bool ConfirmOverflows(const ReportJob& job)
{
    const std::vector<Overflow> overflows = job.layout().Overflows();
    if (overflows.empty())
        return true;
    const QString form = job.tmpl().description.isEmpty() ? job.Name() : job.tmpl().description;
    QString text = QStringLiteral("Some text does not fit its box on \"%1\", even in small type:\n").arg(form);
    // With 11 overflows the text names eight and ends with "... and 3 more."; with eight there is
    // no such tail.
    constexpr size_t kListed = 8;
    for (size_t i = 0; i < overflows.size() && i < kListed; ++i)
        text += QStringLiteral("\nBox \"%1\": %2").arg(overflows[i].box, overflows[i].text);
    if (overflows.size() > kListed)
        text += QStringLiteral("\n... and %1 more.").arg(overflows.size() - kListed);
    text += QStringLiteral("\n\nClick OK to go on with the text running past its box, or Cancel to stop.");
    return ui::MsgBox(text, ui::vbOKCancel + ui::vbExclamation) == ui::vbOK;
}

} // namespace

int ReportControl::fail(const ReportError& e)
{
    lastError_ = e.number();
    lastErrorText_ = e.text();
    return lastError_;
}

void ReportControl::Reset()
{
    // The database given by SetConnection is not owned here and stays in use.
    ownConnection_.reset();
}

int ReportControl::PrintReport()
{
    // Cleared first, so a run that fails early does not show the page count or job of the one
    // before.
    lastError_ = 0;
    lastErrorText_.clear();
    lastPages_ = 0;
    lastJob_ = WatchedJob{};
    try {
        RenderOptions options;
        for (auto it = sectionHeights_.begin(); it != sectionHeights_.end(); ++it) {
            const QStringList parts = it.value().split(QLatin1Char(';'));
            bool ok = false;
            // "gh1; 780.4" gives section GH1 and height 780; "GH1", "GH1;tall" and "GH1;1;2" leave
            // ok false and end the run with 9.
            const double h = parts.size() == 2 ? parts[1].trimmed().toDouble(&ok) : 0;
            if (!ok)
                throw ReportError(errSubscriptOutOfRange, QStringLiteral("The section height \"%1\" is not a section name and a height.").arg(it.value()));
            options.sectionHeights.insert(parts[0].trimmed().toUpper(), qRound(h));
        }
        // Zero can be asked for as a margin, so the flag, not the value, tells whether one was
        // set.
        if (hasLeftMargin_)
            options.leftMargin = leftMargin_;
        options.vars = formulas_;

        QString queue;
        // The printer is checked before any data is read, so that a missing one costs nothing.
        if (destination_ == crptToPrinter) {
            if (printerName_.isEmpty())
                throw ReportError(errObjectNotSet, QStringLiteral("No printer is chosen for the report."));
            queue = printers().Require(printerName_).name;
        }

        db::Database* database = connection_;
        const QString dataFile = dataFiles_.value(0);
        // Compared as absolute paths, so a relative spelling of the open file still matches; with
        // no data file named, the program's connection is used, which may be null.
        if (!dataFile.isEmpty() && (!database || QFileInfo(database->Path()).absoluteFilePath() != QFileInfo(dataFile).absoluteFilePath())) {
            try {
                ownConnection_ = db::Database::Open(dataFile, password_);
            } catch (const db::Error& e) {
                // The outer handler takes ReportError only, so a db::Error is turned into one
                // here.
                throw ReportError(errNoData, QStringLiteral("The report's database %1 cannot be opened: %2").arg(dataFile, e.text()));
            }
            database = ownConnection_.get();
        }

        auto job = std::make_shared<ReportJob>(database, reportFile_, options);
        lastPages_ = job->PageCount();
        if (!ConfirmOverflows(*job))
            throw ReportError(errCancelled, QStringLiteral("The report was stopped: a text does not fit its box."));
        switch (destination_) {
        case crptToPrinter:
            lastJob_.id = job->Print(printerName_, copies_, jobTitle_);
            lastJob_.queue = queue;
            // The same fallback as in ReportJob::Print, so the recorded title is the one the job
            // was sent under.
            lastJob_.title = jobTitle_.isEmpty() ? job->Name() : jobTitle_;
            break;
        case crptToFile:
            if (printFile_.isEmpty())
                throw ReportError(errOutputFailed, QStringLiteral("No file is named for the report."));
            job->WritePdf(printFile_);
            break;
        default: {
            PreviewWindow::Options o;
            o.allowPrint = members_.value(memberPreviewPrint, true).toBool();
            o.allowSave = members_.value(memberPreviewSave, true).toBool();
            o.printerName = printerName_;
            auto* window = new PreviewWindow(job, o);
            if (!windowTitle_.isEmpty())
                window->setWindowTitle(windowTitle_);
            // Width and height alone decide: 800 by 600 with left and top still -1 opens at 0, 0.
            if (windowWidth_ > 0 && windowHeight_ > 0)
                window->setGeometry(qMax(0, windowLeft_), qMax(0, windowTop_), windowWidth_, windowHeight_);
            else
                window->PlaceInMainWindow();
            window->show();
            preview_ = window;
            break;
        }
        }
    } catch (const ReportError& e) {
        return fail(e);
    }
    return 0;
}

} // namespace report
