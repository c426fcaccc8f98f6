#include "ReportTestSupport.h"
#include "platform/report/Renderer.h"
#include "platform/report/ReportError.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace report_testing {

std::vector<PdfWord> PdfWords(const QString& pdfPath)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdfPath, QStringLiteral("-")});
    const bool ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    EXPECT_TRUE(ok) << "pdftotext failed on " << pdfPath.toStdString() << ": " << p.readAllStandardError().toStdString();
    std::vector<PdfWord> words;
    QXmlStreamReader xml(p.readAllStandardOutput());
    int page = -1;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            ++page;
        } else if (xml.name() == QLatin1String("word")) {
            const auto a = xml.attributes();
            PdfWord w;
            w.page = page;
            w.box = QRectF(QPointF(a.value(QLatin1String("xMin")).toDouble(), a.value(QLatin1String("yMin")).toDouble()),
                           QPointF(a.value(QLatin1String("xMax")).toDouble(), a.value(QLatin1String("yMax")).toDouble()));
            // Ligatures ("ff", "fi") come back as one character; spell them out.
            w.text = xml.readElementText().normalized(QString::NormalizationForm_KC);
            words.push_back(w);
        }
    }
    return words;
}

QString PdfPageText(const QString& pdfPath, int page)
{
    QStringList out;
    for (const PdfWord& w : PdfWords(pdfPath))
        if (w.page == page)
            out << w.text;
    return out.join(QLatin1Char(' '));
}

QString WordsIn(const std::vector<PdfWord>& words, int page, const QRect& twips)
{
    const QRectF points(twips.x() / 20.0, twips.y() / 20.0, twips.width() / 20.0, twips.height() / 20.0);
    QStringList out;
    for (const PdfWord& w : words)
        if (w.page == page && points.contains(w.box.center()))
            out << w.text;
    return out.join(QLatin1Char(' '));
}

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
