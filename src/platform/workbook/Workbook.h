// Workbooks read as the spreadsheet shows them: sheets by name, and each cell as its displayed
// text (its number format applied: dates, the leading zeros of an SSN or ZIP stored as a number,
// no spurious ".0"). Reads ".xlsx" (zip of XML parts) and ".xls" (BIFF8 or BIFF5 in a compound
// file); both show a number through the same number-format code. Macro-enabled ".xlsm" files and
// ".xlsx" files of either Open XML flavour (transitional or strict) are the same package and read
// alike. Files of the spreadsheet kinds it does not read are named for what they are: a workbook
// encrypted with a password (a compound file holding the encrypted package, or an ".xls" with its
// password record), a binary ".xlsb" workbook, an OpenDocument ".ods" spreadsheet.
//
//   wb::Status status;
//   auto book = wb::Workbook::Open(path, &status);
//   if (!book) { show status.message; return; }
//   auto sheet = book->ReadSheet("y151095C", &status);
//   if (!sheet) { show status.message; return; }
//   QString ssn = sheet->Cell(10, 5);      // row 10, column E
//
// Damaged or hostile files are refused with a status naming the cause, within fixed limits on the
// file size, the zip entries, the uncompressed size of a part and the number of cells; nothing is
// allocated from a size a file merely claims.
#pragma once
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

namespace wb {

enum class StatusCode { Ok, NoFile, NotWorkbook, NoSuchSheet, Damaged, TooLarge, Protected, BinaryWorkbook, OpenDocument };

struct Status {
    StatusCode code = StatusCode::Ok;
    // A sentence for the user naming the file (or sheet) and the cause; empty when Ok.
    QString message;
    bool ok() const { return code == StatusCode::Ok; }
};

// The limits within which a workbook is read.
struct Limits {
    qint64 maxFileBytes = 256LL * 1024 * 1024;
    qint64 maxPartBytes = 512LL * 1024 * 1024;  // one uncompressed zip part
    int maxEntries = 10000;                       // zip entries
    qint64 maxCells = 6000000;                    // cells of one sheet (and strings of a workbook)
};
const Limits& DefaultLimits();

// One worksheet's displayed texts. Rows and columns count from 1, as the spreadsheet numbers them.
class Sheet {
public:
    const QString& Name() const { return name_; }
    // The displayed text; the empty text for an empty cell or one outside the sheet.
    QString Cell(int row, int col) const;
    // The highest row and column holding a cell (0 for an empty sheet).
    int LastRow() const { return lastRow_; }
    int LastCol() const { return lastCol_; }
    // How many rows from fromRow on hold a cell with text.
    int RowsWithText(int fromRow) const;

    // For the readers: cells are put in any order; Finish sorts them once.
    explicit Sheet(const QString& name) : name_(name) {}
    void Put(int row, int col, const QString& text);
    void Finish();

private:
    struct Entry {
        int col;
        QString text;
    };
    QString name_;
    std::map<int, std::vector<Entry>> rows_;
    int lastRow_ = 0;
    int lastCol_ = 0;
};

class Workbook {
public:
    virtual ~Workbook() = default;
    // Opens a ".xlsx" or ".xls" file (judged by its content, not its name). Null with the cause in
    // status when the file is missing, not a workbook, protected, of a kind not read, damaged or
    // beyond the limits.
    static std::unique_ptr<Workbook> Open(const QString& path, Status* status = nullptr, const Limits& limits = DefaultLimits());

    const QString& Path() const { return path_; }
    // The worksheets' names in the workbook's order.
    virtual QStringList SheetNames() const = 0;
    bool HasSheet(const QString& name) const;
    // Reads a worksheet whole, by its name (letter case ignored, as the spreadsheet does). Null with
    // the cause in status when there is no such sheet or it cannot be read.
    std::unique_ptr<Sheet> ReadSheet(const QString& name, Status* status = nullptr);

protected:
    Workbook(const QString& path, const Limits& limits) : path_(path), limits_(limits) {}
    virtual std::unique_ptr<Sheet> ReadSheetAt(int index, Status& status) = 0;
    Status Fail(StatusCode code, const QString& sheet = QString()) const;

    QString path_;
    Limits limits_;
};

// A spreadsheet's error value as a cell shows it ("#N/A", "#REF!", "#VALUE!", "#DIV/0!", "#NAME?",
// "#NUM!", "#NULL!", and the newer ones such as "#SPILL!"), blanks around it and letter case
// ignored: what a formula that failed leaves in its cell, and what a text file saved from such a
// sheet holds in its place. Both readers show every error cell as one of these.
bool IsErrorValue(const QString& text);

// The status of a refusal, with its message.
Status MakeStatus(StatusCode code, const QString& path, const QString& sheet = QString());

} // namespace wb
