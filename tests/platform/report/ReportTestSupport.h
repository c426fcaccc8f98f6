// What the report tests share: the words of a PDF with their places (pdftotext -bbox), a fake
// printer provider, and writing templates into a program folder.
#pragma once
#include "platform/report/Printers.h"
#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

namespace report_testing {

struct PdfWord {
    int page = 0;                          // 0-based
    QString text;
    QRectF box;                            // points from the top-left corner of the page
};

// Every word of every page; fails the test when pdftotext cannot read the file.
std::vector<PdfWord> PdfWords(const QString& pdfPath);
// The words of a page joined by single blanks, in reading order.
QString PdfPageText(const QString& pdfPath, int page);
// The words of one page inside a region given in twips.
QString WordsIn(const std::vector<PdfWord>& words, int page, const QRect& twips);

// Printers for tests: a list of names and the jobs printed; a printer can be told to refuse.
class FakePrinters : public report::PrinterProvider {
public:
    struct Job {
        QString printer;
        int copies = 0;
        int pages = 0;
        QString name;
        QStringList firstPageTexts;
    };
    FakePrinters(QStringList names = {QStringLiteral("Office Laser"), QStringLiteral("Front Desk")});
    ~FakePrinters() override;

    QList<report::PrinterInfo> Installed() override;
    QString DefaultPrinterName() override { return names_.value(0); }
    void Print(const report::Layout& layout, const QString& printerName, int copies, const QString& jobName) override;

    std::vector<Job> jobs;
    QString cancelOn;                      // a printer whose jobs are cancelled

private:
    QStringList names_;
    report::PrinterProvider* previous_;
};

// Writes a file (creating its folder) and returns its path.
QString WriteFile(const QString& path, const QByteArray& text);

} // namespace report_testing
