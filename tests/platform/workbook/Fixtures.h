// Fixture workbooks for the reader tests: ".xlsx" files come from WorkbookWriter (with a part
// rewritten where a case needs what the writer does not make), ".xls" files from a minimal BIFF8
// writer in a compound file, written here.
#pragma once
#include <QByteArray>
#include <QString>
#include <ostream>
#include <vector>

// Failed comparisons of texts print the text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace workbook_test {

// A file of fixtures/: workbooks saved by a spreadsheet program.
QString FixturePath(const QString& name);

// The bytes of a zip part, or a null array when the part is missing.
QByteArray ReadPart(const QString& xlsx, const QString& part);
// Replaces (or adds) a zip part; false when the archive could not be rewritten.
bool WritePart(const QString& xlsx, const QString& part, const QByteArray& content);
bool WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);

// One cell of a BIFF8 sheet. Rows and columns from 0.
struct BiffCell {
    enum Kind { Number, Integer, Text, Boolean } kind;
    int row;
    int col;
    double number = 0;   // Number
    int integer = 0;     // Integer (stored as an RK value)
    QString text;        // Text (through the shared strings)
    int xf = 0;          // the cell's format record: see BiffXf
};

// The cell formats every fixture carries, by XF index.
enum BiffXf { xfGeneral = 0, xfDate = 1, xfDateTime = 2, xfTime = 3, xfCustomDate = 4, xfTwoDecimals = 5, xfZip = 6, xfSsn = 7 };

// A BIFF8 workbook stream of one sheet; with biff5, an Excel 5/95 stream in Windows-1252.
QByteArray BiffWorkbook(const QString& sheetName, const std::vector<BiffCell>& cells, bool biff5 = false);
// The stream in a compound file, as ".xls" files are stored ("Book" for an Excel 5/95 workbook).
QByteArray CompoundFile(const QByteArray& workbookStream, const QString& streamName = QStringLiteral("Workbook"));

} // namespace workbook_test
