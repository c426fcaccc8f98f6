/*
 * Opens a workbook by what its first bytes say rather than by its extension, and holds the shown
 * texts of a worksheet for lookup by row and column. Workbook::Open picks the reader, and
 * ReadSheet then turns a sheet name into an index, has the reader build the Sheet and finishes it
 * before handing it out. A Sheet is filled through Put, then put in order by Finish, and only then
 * is Cell's search reliable. Failures come back as a null pointer with a Status whose message is
 * ready to show.
 */
#include "platform/workbook/Workbook.h"
#include "platform/workbook/Readers.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace wb {

const Limits& DefaultLimits()
{
    static const Limits limits;
    return limits;
}

// The sheet name matters only for NoSuchSheet and Damaged; the other codes ignore it. Ok leaves
// the message empty.
Status MakeStatus(StatusCode code, const QString& path, const QString& sheet)
{
    Status s;
    s.code = code;
    const QString file = QDir::toNativeSeparators(path);
    switch (code) {
    case StatusCode::Ok:
        break;
    case StatusCode::NoFile:
        s.message = QStringLiteral("The file %1 does not exist.").arg(file);
        break;
    case StatusCode::NotWorkbook:
        s.message = QStringLiteral("The file %1 is not an Excel workbook.").arg(file);
        break;
    case StatusCode::NoSuchSheet:
        // Both values go in with one arg call, so a path that itself contains "%2" is not filled
        // with the sheet name, as it would be by two chained calls.
        s.message = QStringLiteral("The workbook %1 has no worksheet named \"%2\".").arg(file, sheet);
        break;
    case StatusCode::Damaged:
        s.message = sheet.isEmpty() ? QStringLiteral("The workbook %1 is damaged and cannot be read.").arg(file)
                                    : QStringLiteral("The worksheet \"%2\" of the workbook %1 is damaged and cannot be read.").arg(file, sheet);
        break;
    case StatusCode::TooLarge:
        s.message = QStringLiteral("The workbook %1 is too large to be read.").arg(file);
        break;
    case StatusCode::Protected:
        s.message = QStringLiteral("The workbook %1 is protected by a password. Remove the password and try again.").arg(file);
        break;
    case StatusCode::BinaryWorkbook:
        s.message = QStringLiteral("The workbook %1 is an Excel binary workbook (.xlsb), which cannot be read. Open it in the spreadsheet "
                                   "program, save it as \"Excel Workbook (.xlsx)\" and try again.")
                        .arg(file);
        break;
    case StatusCode::OpenDocument:
        s.message = QStringLiteral("The file %1 is an OpenDocument spreadsheet (.ods), which cannot be read. Open it in the spreadsheet "
                                   "program, save it as \"Excel Workbook (.xlsx)\" and try again.")
                        .arg(file);
        break;
    }
    return s;
}

// Binary search within the row, so its cells must be in ascending column order without duplicates,
// which Finish ensures. An empty result means the cell has no text, since Put stores no empty
// ones.
QString Sheet::Cell(int row, int col) const
{
    const auto it = rows_.find(row);
    if (it == rows_.end())
        return QString();
    const std::vector<Entry>& cells = it->second;
    const auto c = std::lower_bound(cells.begin(), cells.end(), col, [](const Entry& e, int v) { return e.col < v; });
    return c != cells.end() && c->col == col ? c->text : QString();
}

// Counts stored rows from fromRow on, not the span they cover: with texts in rows 2, 5 and 9,
// fromRow 5 gives 2. This relies on Put never creating a row without a cell.
int Sheet::RowsWithText(int fromRow) const
{
    return int(std::distance(rows_.lower_bound(fromRow), rows_.end()));
}

bool IsErrorValue(const QString& text)
{
    static const QStringList errors = {
        QStringLiteral("#N/A"),     QStringLiteral("#REF!"),   QStringLiteral("#VALUE!"),       QStringLiteral("#DIV/0!"),
        QStringLiteral("#NAME?"),   QStringLiteral("#NUM!"),   QStringLiteral("#NULL!"),        QStringLiteral("#GETTING_DATA"),
        QStringLiteral("#SPILL!"),  QStringLiteral("#CALC!"),  QStringLiteral("#FIELD!"),       QStringLiteral("#BLOCKED!"),
        QStringLiteral("#UNKNOWN!"), QStringLiteral("#CONNECT!"), QStringLiteral("#BUSY!"),     QStringLiteral("#EXTERNAL!"),
        QStringLiteral("#PYTHON!"),
    };
    const QString t = text.trimmed();
    // The whole trimmed text must match: " #n/a " is an error value, "#N/A 5" is not. The test for
    // '#' spares ordinary texts the search through the list.
    return t.startsWith(QLatin1Char('#')) && errors.contains(t, Qt::CaseInsensitive);
}

void Sheet::Put(int row, int col, const QString& text)
{
    // Returning before rows_ is touched keeps empty cells from creating rows or moving lastRow_
    // and lastCol_.
    if (text.isEmpty())
        return;
    // Readers put a row's cells one after another and the rows in order: the last row is found
    // without a search.
    const auto last = rows_.rbegin();
    std::vector<Entry>& cells = last != rows_.rend() && last->first == row ? last->second : rows_[row];
    cells.push_back({col, text});
    lastRow_ = std::max(lastRow_, row);
    lastCol_ = std::max(lastCol_, col);
}

void Sheet::Finish()
{
    for (auto& [row, cells] : rows_) {
        // The >= catches equal neighbours as well as descending ones, so a row with a repeated
        // column is not skipped.
        if (std::adjacent_find(cells.begin(), cells.end(), [](const Entry& a, const Entry& b) { return a.col >= b.col; }) == cells.end())
            continue;  // in order already, as a file's rows are
        // A later cell of the same address wins, as the file's last word on it.
        std::stable_sort(cells.begin(), cells.end(), [](const Entry& a, const Entry& b) { return a.col < b.col; });
        // The stable sort left equal columns in the order they were put, so overwriting the last
        // kept entry keeps the latest. Columns 1, 3, 3, 2 become 1, 2, 3, with the second text put
        // for 3.
        std::vector<Entry> unique;
        unique.reserve(cells.size());
        for (Entry& e : cells) {
            if (!unique.empty() && unique.back().col == e.col)
                unique.back() = std::move(e);
            else
                unique.push_back(std::move(e));
        }
        cells = std::move(unique);
    }
}

std::unique_ptr<Workbook> Workbook::Open(const QString& path, Status* status, const Limits& limits)
{
    Status local;
    // With no status wanted, results go to a local one, so the code below can write to s without a
    // null check.
    Status& s = status ? *status : local;
    s = Status();
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || !info.isFile()) {
        s = MakeStatus(StatusCode::NoFile, path);
        return nullptr;
    }
    if (info.size() > limits.maxFileBytes) {
        s = MakeStatus(StatusCode::TooLarge, path);
        return nullptr;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        s = MakeStatus(StatusCode::NoFile, path);
        return nullptr;
    }
    // Eight bytes cover the longer of the two signatures. A shorter file yields fewer bytes,
    // matches neither and ends as NotWorkbook.
    const QByteArray magic = file.read(8);
    file.close();
    if (magic.startsWith("PK\x03\x04"))
        return detail::OpenXlsx(path, limits, s);
    if (magic.startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1")))
        return detail::OpenXls(path, limits, s);
    s = MakeStatus(StatusCode::NotWorkbook, path);
    return nullptr;
}

// Ignores case just as ReadSheet does, so both agree on which names exist.
bool Workbook::HasSheet(const QString& name) const
{
    return SheetNames().contains(name, Qt::CaseInsensitive);
}

std::unique_ptr<Sheet> Workbook::ReadSheet(const QString& name, Status* status)
{
    Status local;
    Status& s = status ? *status : local;
    s = Status();
    const QStringList names = SheetNames();
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) {
            // The position in SheetNames is the index the reader gets, so both must count sheets
            // in the same order.
            std::unique_ptr<Sheet> sheet = ReadSheetAt(i, s);
            if (sheet)
                sheet->Finish();
            return sheet;
        }
    }
    s = MakeStatus(StatusCode::NoSuchSheet, path_, name);
    return nullptr;
}

Status Workbook::Fail(StatusCode code, const QString& sheet) const
{
    return MakeStatus(code, path_, sheet);
}

} // namespace wb
