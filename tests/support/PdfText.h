// The text of a PDF the program wrote, read back with poppler's pdftotext: the words with their
// places, so that a test can tell what was printed where, and whether it stayed inside its box.
#pragma once
#include <QRect>
#include <QRectF>
#include <QString>
#include <vector>

namespace testing_support {

struct PdfWord {
    int page = 0;                          // 0-based
    QString text;
    QRectF box;                            // points from the top-left corner of the page
};

// Every word of every page; fails the test when pdftotext cannot read the file.
std::vector<PdfWord> PdfWords(const QString& pdfPath);
// The text of every page as pdftotext reads it, nothing normalised: what a search or a copy
// finds (a ligature glyph read back as one character stays one).
QString PdfRawText(const QString& pdfPath);
// The words of a page joined by single blanks, in reading order.
QString PdfPageText(const QString& pdfPath, int page);
// The words of one page inside a region given in twips.
QString WordsIn(const std::vector<PdfWord>& words, int page, const QRect& twips);

// The words of a page whose middle lies in a box (twips), run together without blanks, and those
// of them that reach past the box (by more than rounding and the font's own line height).
struct BoxText {
    QString text;
    QString outside;                       // blank-separated; empty when all lie inside
};
BoxText WordsOfBox(const std::vector<PdfWord>& words, int page, const QRect& twips);

} // namespace testing_support
