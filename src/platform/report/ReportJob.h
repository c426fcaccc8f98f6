// One run of one template: the template read, its rows read through the database, the pages laid
// out, and the output (PDF, image, printer). The rows are read once, when the job is made, so a
// job stays valid after the work tables it read are emptied.
#pragma once
#include "platform/report/Renderer.h"
#include "platform/report/Template.h"
#include <QImage>
#include <QString>
#include <memory>

namespace db {
class Database;
}

namespace report {

class ReportJob {
public:
    // Throws ReportError: 9 when the template or a section named in the options is missing,
    // 20525 for a template that cannot be read, 20599 when its query cannot be read, 20509 when
    // it names a column its query does not have.
    ReportJob(db::Database* database, const QString& templatePath, const RenderOptions& options = {});
    ~ReportJob();

    const Template& tmpl() const { return *tmpl_; }
    const Layout& layout() const { return *layout_; }
    const DataSet& data() const { return *data_; }
    QString Name() const;                  // the template's file name

    int PageCount() const;
    std::vector<Page> Pages() const { return layout_->AllPages(); }
    void WritePdf(const QString& path) const;                 // throws ReportError 20530
    QImage PageImage(int index, double dpi) const;
    // Through printers(), titled `title` (the template's file name when empty); the job's number.
    int Print(const QString& printerName, int copies = 1, const QString& title = QString()) const;

private:
    std::shared_ptr<const Template> tmpl_;
    std::shared_ptr<const DataSet> data_;
    std::unique_ptr<Layout> layout_;
    mutable int pages_ = -1;
};

} // namespace report
