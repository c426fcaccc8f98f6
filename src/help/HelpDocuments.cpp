/*
 * Turns a short HTML page into a PDF on demand: ProgramDocument completes the path with the
 * program folder, and MakeDocument lays the page out again only when the PDF is missing or its
 * source is newer.
 */
#include "help/HelpDocuments.h"
#include "data/Services.h"
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

namespace help {

bool MakeDocument(const QString& pdfPath)
{
    const QFileInfo pdf(pdfPath);
    const QString sourcePath = pdf.path() + QLatin1Char('/') + pdf.completeBaseName() + QStringLiteral(".htm");
    const QFileInfo source(sourcePath);
    // Without a readable source an existing PDF still counts as success, even an outdated one.
    if (!source.isFile())
        return pdf.isFile();
    if (pdf.isFile() && pdf.lastModified() >= source.lastModified())
        return true;
    QFile in(sourcePath);
    if (!in.open(QIODevice::ReadOnly))
        return pdf.isFile();
    QTextDocument doc;
    doc.setHtml(QString::fromUtf8(in.readAll()));
    // Written beside the target and then renamed, so that a reader never meets half a file.
    QSaveFile out(pdfPath);
    if (!out.open(QIODevice::WriteOnly))
        return pdf.isFile();
    {
        // The inner block ends the writer's life before commit, so that nothing still holds the
        // file when it is renamed into place.
        QPdfWriter writer(&out);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
        writer.setResolution(300);
        writer.setTitle(doc.metaInformation(QTextDocument::DocumentTitle));
        writer.setCreator(QStringLiteral("Filarion"));
        QFont f = doc.defaultFont();
        f.setPointSizeF(10);
        doc.setDefaultFont(f);
        doc.print(&writer);
    }
    return out.commit();
}

QString ProgramDocument(const QString& relativePath)
{
    const QString path = AppPath() + relativePath;
    // The result is dropped: the path comes back even when no PDF could be made.
    MakeDocument(path);
    return path;
}

} // namespace help
