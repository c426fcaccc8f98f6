// Writes a new ".xlsx" workbook from scratch (libxlsxwriter): sheets, text, number and boolean
// cells (a number with a format code of its own), column widths and a bold header row. Rows and
// columns count from 1, as Workbook reads them.
//
//   wb::WorkbookWriter out(path);
//   const int sheet = out.AddSheet("y151095C");
//   out.WriteHeader(sheet, 1, {"First Name", "Middle", ...});
//   out.WriteString(sheet, 10, 1, "Ann");
//   out.WriteNumber(sheet, 10, 5, 123456789, "000-00-0000");
//   QString error;
//   if (!out.Close(&error)) ...
//
// A failed write is kept and reported by Close, which is the one place to look. Never linked
// together with QuaZip: both carry the same zip symbols.
#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace wb {

class WorkbookWriter {
public:
    // streaming: cells must then be written row by row in order, and texts are stored in the
    // cells themselves; memory stays flat however large the workbook.
    explicit WorkbookWriter(const QString& path, bool streaming = false);
    ~WorkbookWriter();
    WorkbookWriter(const WorkbookWriter&) = delete;
    WorkbookWriter& operator=(const WorkbookWriter&) = delete;

    // The new sheet's number, or -1 (the failure kept for Close) when the name is refused.
    int AddSheet(const QString& name);
    void WriteString(int sheet, int row, int col, const QString& text);
    // The same for a text already in UTF-8, ended by a zero byte (as a database gives it).
    void WriteUtf8(int sheet, int row, int col, const char* text);
    // A text made of runs (the first bold, the others plain), stored as a rich text.
    void WriteRichString(int sheet, int row, int col, const QStringList& runs);
    // formatCode: a spreadsheet number format ("000-00-0000", "mm/dd/yyyy", "0.00"); empty for General.
    void WriteNumber(int sheet, int row, int col, double value, const QString& formatCode = QString());
    // A number shown through a built-in format by its number (14 a date, 49 text, ...).
    void WriteNumberBuiltIn(int sheet, int row, int col, double value, int formatId);
    void WriteBoolean(int sheet, int row, int col, bool value);
    // Captions in bold along a row, from column 1.
    void WriteHeader(int sheet, int row, const QStringList& captions);
    // Width in characters of columns first..last.
    void SetColumnWidth(int sheet, int firstCol, int lastCol, double width);
    // Columns first..last take what is typed as text ("@"), so leading zeros stay.
    void SetColumnTextFormat(int sheet, int firstCol, int lastCol);

    // Writes the file. False with the first failure in error (the file is then not to be used).
    bool Close(QString* error = nullptr);

private:
    lxw_worksheet* SheetAt(int sheet, int row, int col);
    lxw_format* NumberFormat(const QString& code);
    lxw_format* BuiltIn(int id);
    lxw_format* Bold();
    void Check(int result, const QString& what);

    QString path_;
    lxw_workbook* book_ = nullptr;
    std::vector<lxw_worksheet*> sheets_;
    QHash<QString, lxw_format*> formats_;
    QHash<int, lxw_format*> builtIns_;
    lxw_format* bold_ = nullptr;
    QString error_;
    bool closed_ = false;
};

} // namespace wb
