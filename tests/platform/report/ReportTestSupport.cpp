#include "ReportTestSupport.h"
#include "platform/report/Renderer.h"
#include "platform/report/ReportError.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace report_testing {

FakePrinters::FakePrinters(QStringList names) : names_(std::move(names)), previous_(report::SetPrinters(this)) {}

FakePrinters::~FakePrinters() { report::SetPrinters(previous_); }

QList<report::PrinterInfo> FakePrinters::Installed()
{
    QList<report::PrinterInfo> out;
    for (const QString& n : names_)
        out.push_back({n, QStringLiteral("Generic PostScript"), QStringLiteral("ipp://localhost/printers/") + n, n == names_.value(0)});
    return out;
}

void FakePrinters::Print(const report::Layout& layout, const QString& printerName, int copies, const QString& jobName)
{
    if (!Find(printerName))
        throw report::ReportError(report::errObjectNotSet, QStringLiteral("not installed"));
    if (printerName == cancelOn)
        throw report::ReportError(report::errCancelled, QStringLiteral("The print was cancelled."));
    Job job{printerName, copies, 0, jobName, {}};
    layout.Run([&](int index, const report::Page& page) {
        ++job.pages;
        if (index == 0)
            for (const auto& item : page.items)
                if (!item.text.isEmpty())
                    job.firstPageTexts << item.text;
    });
    jobs.push_back(job);
}

QString WriteFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(text);
    return path;
}

} // namespace report_testing
