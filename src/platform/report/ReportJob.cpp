/*
 * Loads the template, reads its rows and builds the layout, all in the constructor; the output
 * methods then pass that one layout to the renderer or the printers.
 */
#include "platform/report/ReportJob.h"
#include "platform/report/Printers.h"
#include "platform/report/ReportError.h"
#include <QFileInfo>

namespace report {

ReportJob::ReportJob(db::Database* database, const QString& templatePath, const RenderOptions& options)
{
    auto t = std::make_shared<Template>(LoadTemplate(templatePath, options.vars));
    // Set before the check below, whose message calls Name(), which reads tmpl_.
    tmpl_ = t;
    if (!t->source.isEmpty() && !database)
        throw ReportError(errNoData, QStringLiteral("The report %1 has no database to read %2 from.").arg(Name(), t->source));
    data_ = std::make_shared<DataSet>(database ? ReadData(*database, *t) : DataSet{{}, {{}}, {}, {}, {}});
    layout_ = std::make_unique<Layout>(tmpl_, data_, options);
}

ReportJob::~ReportJob() = default;

QString ReportJob::Name() const { return QFileInfo(tmpl_->path).fileName(); }

int ReportJob::PageCount() const
{
    // -1 means not counted yet; later calls return the kept number.
    if (pages_ < 0)
        pages_ = layout_->PageCount();
    return pages_;
}

// Without report:: the name would find this method instead of the free function.
void ReportJob::WritePdf(const QString& path) const { report::WritePdf(*layout_, path); }

QImage ReportJob::PageImage(int index, double dpi) const { return RenderPageImage(*layout_, index, dpi); }

int ReportJob::Print(const QString& printerName, int copies, const QString& title) const
{
    return printers().Print(*layout_, printerName, copies, title.isEmpty() ? Name() : title);
}

} // namespace report
