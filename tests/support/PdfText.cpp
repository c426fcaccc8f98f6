/*
 * Runs poppler's pdftotext as a child process and turns its output into words with boxes or into
 * plain text. PdfWords does the parsing; WordsIn and WordsOfBox filter a list it returned, so one
 * run can serve many regions, while PdfPageText runs the tool anew on each call. Word boxes are in
 * points, the regions asked for in twips.
 */
#include "support/PdfText.h"
#include <QProcess>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace testing_support {

std::vector<PdfWord> PdfWords(const QString& pdfPath)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdfPath, QStringLiteral("-")});
    const bool ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    // The failure is recorded without leaving the function, so the caller still gets whatever the
    // tool wrote, perhaps nothing.
    EXPECT_TRUE(ok) << "pdftotext failed on " << pdfPath.toStdString() << ": " << p.readAllStandardError().toStdString();
    std::vector<PdfWord> words;
    QXmlStreamReader xml(p.readAllStandardOutput());
    // The first page element raises this to 0, and a word takes the number of the page opened
    // last.
    int page = -1;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            ++page;
        } else if (xml.name() == QLatin1String("word")) {
            // Read before readElementText, which moves the reader on to the word's end tag.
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

QString PdfRawText(const QString& pdfPath)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdfPath, QStringLiteral("-")});
    const bool ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    EXPECT_TRUE(ok) << "pdftotext failed on " << pdfPath.toStdString() << ": " << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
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
    // Twenty twips make a point: x 1440 and width 2880 become 72 and 144. A word that crosses the
    // edge still counts while its middle lies inside.
    const QRectF points(twips.x() / 20.0, twips.y() / 20.0, twips.width() / 20.0, twips.height() / 20.0);
    QStringList out;
    for (const PdfWord& w : words)
        if (w.page == page && points.contains(w.box.center()))
            out << w.text;
    return out.join(QLatin1Char(' '));
}

BoxText WordsOfBox(const std::vector<PdfWord>& words, int page, const QRect& twips)
{
    const QRectF box(twips.x() / 20.0, twips.y() / 20.0, twips.width() / 20.0, twips.height() / 20.0);
    BoxText out;
    for (const PdfWord& w : words) {
        if (w.page != page || !box.contains(w.box.center()))
            continue;
        out.text += w.text;
        // With a box from x 72 to 144, a word ending at 144.4 passes and one ending at 144.6 is
        // listed in outside as well as in text.
        if (!box.adjusted(-0.5, -1.5, 0.5, 1.5).contains(w.box))
            out.outside += (out.outside.isEmpty() ? QString() : QStringLiteral(" ")) + w.text;
    }
    return out;
}

} // namespace testing_support
