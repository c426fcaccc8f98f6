/*
 * Builds a workbook in memory or in streaming mode through libxlsxwriter and puts it on disk when
 * it is closed. AddSheet hands out numbers that the write calls pass back; SheetAt turns each into
 * the library's sheet or into null, and a null skips the write. Failures do not stop the caller:
 * the first is kept in error_, later ones are dropped, and Close returns it. Formats are made
 * once, shared between cells and owned by the workbook, as the sheets are.
 */
#include "platform/workbook/WorkbookWriter.h"
#include "platform/os/System.h"
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <sys/statvfs.h>
#include <xlsxwriter.h>

namespace wb {

namespace {

// Why a workbook could not be written to the disk, in the user's words: the library names only its
// own step ("Zip generic error ZIP_ERRNO"), so the cause is taken from the system's error number,
// or else from the state of the disk that holds the file.
QString WriteFailureCause(lxw_error rc, int error, const QString& path)
{
    // These error numbers name a cause by themselves, so they are taken before the disk is asked.
    switch (error) {
    case ENOSPC: case EDQUOT: case EFBIG: case EROFS: case EACCES: case EPERM: case ENOENT:
        return os::FileWriteErrorText(error, path);
    default:
        break;
    }
    // Any other number, zero included, may hide the cause, so the file's directory is checked for
    // a read-only mount and then for no blocks left to ordinary users.
    struct statvfs disk {};
    if (::statvfs(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &disk) == 0) {
        if (disk.f_flag & ST_RDONLY)
            return os::FileWriteErrorText(EROFS, path);
        if (disk.f_bavail == 0)
            return os::FileWriteErrorText(ENOSPC, path);
    }
    // EINVAL would tell the user nothing, so it falls through to the library's own text, as zero
    // does.
    if (error != 0 && error != EINVAL)
        return os::FileWriteErrorText(error, path);
    return QString::fromUtf8(lxw_strerror(rc));
}

} // namespace

WorkbookWriter::WorkbookWriter(const QString& path, bool streaming) : path_(path)
{
    // Zeroed first, so every option not set here keeps the library's default.
    lxw_workbook_options options = {};
    options.constant_memory = streaming ? LXW_TRUE : LXW_FALSE;
    book_ = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    if (!book_)
        error_ = QStringLiteral("The workbook %1 could not be created.").arg(QDir::toNativeSeparators(path));
}

// A writer dropped without Close still writes its file, but nobody hears of a failure.
WorkbookWriter::~WorkbookWriter()
{
    if (!closed_)
        Close();
}

void WorkbookWriter::Check(int result, const QString& what)
{
    if (result != LXW_NO_ERROR && error_.isEmpty())
        error_ = what + QStringLiteral(": ") + QString::fromUtf8(lxw_strerror(static_cast<lxw_error>(result)));
}

int WorkbookWriter::AddSheet(const QString& name)
{
    // After a failed constructor the cause is already in error_, so nothing is added here.
    if (!book_)
        return -1;
    const QByteArray utf8 = name.toUtf8();
    // Validated first because adding a sheet returns only null, while this gives a reason to
    // report.
    const lxw_error valid = workbook_validate_sheet_name(book_, utf8.constData());
    if (valid != LXW_NO_ERROR) {
        Check(valid, QStringLiteral("Sheet \"%1\"").arg(name));
        return -1;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(book_, utf8.constData());
    if (!sheet) {
        Check(LXW_ERROR_MEMORY_MALLOC_FAILED, QStringLiteral("Sheet \"%1\"").arg(name));
        return -1;
    }
    sheets_.push_back(sheet);
    return int(sheets_.size()) - 1;
}

// Sheets count from 0, rows and columns from 1. The -1 of a refused AddSheet ends here as null,
// and that refusal stays the reported error. Upper limits are left to the library, whose result
// goes through Check.
lxw_worksheet* WorkbookWriter::SheetAt(int sheet, int row, int col)
{
    if (sheet < 0 || sheet >= int(sheets_.size()) || row < 1 || col < 1) {
        if (error_.isEmpty())
            error_ = QStringLiteral("Cell %1,%2 of sheet %3 is outside the workbook.").arg(row).arg(col).arg(sheet);
        return nullptr;
    }
    return sheets_[size_t(sheet)];
}

// Null stands for the General format. Each code gets one format, so a million cells in "0.00"
// share a single one.
lxw_format* WorkbookWriter::NumberFormat(const QString& code)
{
    if (code.isEmpty() || !book_)
        return nullptr;
    auto it = formats_.constFind(code);
    if (it != formats_.constEnd())
        return *it;
    lxw_format* f = workbook_add_format(book_);
    if (f)
        format_set_num_format(f, code.toUtf8().constData());
    formats_.insert(code, f);
    return f;
}

// Kept apart from formats_ because the key is the format's index, with no code text involved.
lxw_format* WorkbookWriter::BuiltIn(int id)
{
    if (!book_)
        return nullptr;
    auto it = builtIns_.constFind(id);
    if (it != builtIns_.constEnd())
        return *it;
    lxw_format* f = workbook_add_format(book_);
    if (f)
        format_set_num_format_index(f, uint8_t(id));
    builtIns_.insert(id, f);
    return f;
}

lxw_format* WorkbookWriter::Bold()
{
    if (!bold_ && book_) {
        bold_ = workbook_add_format(book_);
        if (bold_)
            format_set_bold(bold_);
    }
    return bold_;
}

void WorkbookWriter::WriteString(int sheet, int row, int col, const QString& text)
{
    WriteUtf8(sheet, row, col, text.toUtf8().constData());
}

// The library counts from 0: cell 10,5 goes to it as row 9, column 4.
void WorkbookWriter::WriteUtf8(int sheet, int row, int col, const char* text)
{
    if (lxw_worksheet* ws = SheetAt(sheet, row, col)) {
        // The cell's name is made only for a failure: a large sheet writes millions of cells.
        const int result = worksheet_write_string(ws, lxw_row_t(row - 1), lxw_col_t(col - 1), text, nullptr);
        if (result != LXW_NO_ERROR)
            Check(result, QStringLiteral("Cell %1,%2").arg(row).arg(col));
    }
}

void WorkbookWriter::WriteRichString(int sheet, int row, int col, const QStringList& runs)
{
    lxw_worksheet* ws = SheetAt(sheet, row, col);
    if (!ws)
        return;
    std::vector<QByteArray> texts;
    std::vector<lxw_rich_string_tuple> tuples;
    texts.reserve(size_t(runs.size()));
    tuples.reserve(size_t(runs.size()));
    for (int i = 0; i < runs.size(); ++i) {
        texts.push_back(runs[i].toUtf8());
        tuples.push_back({i == 0 ? Bold() : nullptr, texts.back().data()});
    }
    // Pointers are taken only once tuples is full, since growth could move its elements.
    std::vector<lxw_rich_string_tuple*> list;
    for (lxw_rich_string_tuple& t : tuples)
        list.push_back(&t);
    // The library finds the end of the list by this null.
    list.push_back(nullptr);
    Check(worksheet_write_rich_string(ws, lxw_row_t(row - 1), lxw_col_t(col - 1), list.data(), nullptr),
          QStringLiteral("Cell %1,%2").arg(row).arg(col));
}

void WorkbookWriter::WriteNumber(int sheet, int row, int col, double value, const QString& formatCode)
{
    if (lxw_worksheet* ws = SheetAt(sheet, row, col))
        Check(worksheet_write_number(ws, lxw_row_t(row - 1), lxw_col_t(col - 1), value, NumberFormat(formatCode)),
              QStringLiteral("Cell %1,%2").arg(row).arg(col));
}

void WorkbookWriter::WriteNumberBuiltIn(int sheet, int row, int col, double value, int formatId)
{
    if (lxw_worksheet* ws = SheetAt(sheet, row, col))
        Check(worksheet_write_number(ws, lxw_row_t(row - 1), lxw_col_t(col - 1), value, BuiltIn(formatId)),
              QStringLiteral("Cell %1,%2").arg(row).arg(col));
}

void WorkbookWriter::WriteBoolean(int sheet, int row, int col, bool value)
{
    if (lxw_worksheet* ws = SheetAt(sheet, row, col))
        Check(worksheet_write_boolean(ws, lxw_row_t(row - 1), lxw_col_t(col - 1), value ? 1 : 0, nullptr),
              QStringLiteral("Cell %1,%2").arg(row).arg(col));
}

void WorkbookWriter::WriteHeader(int sheet, int row, const QStringList& captions)
{
    // Checking column 1 covers the whole row, as the columns only grow from there.
    lxw_worksheet* ws = SheetAt(sheet, row, 1);
    if (!ws)
        return;
    for (int c = 0; c < captions.size(); ++c)
        Check(worksheet_write_string(ws, lxw_row_t(row - 1), lxw_col_t(c), captions[c].toUtf8().constData(), Bold()),
              QStringLiteral("Cell %1,%2").arg(row).arg(c + 1));
}

void WorkbookWriter::SetColumnWidth(int sheet, int firstCol, int lastCol, double width)
{
    // Row 1 merely satisfies the check. A range running backwards is ignored without a failure.
    lxw_worksheet* ws = SheetAt(sheet, 1, firstCol);
    if (ws && lastCol >= firstCol)
        Check(worksheet_set_column(ws, lxw_col_t(firstCol - 1), lxw_col_t(lastCol - 1), width, nullptr),
              QStringLiteral("Columns %1-%2").arg(firstCol).arg(lastCol));
}

// The library sets width and format in one call, so the default width goes along with "@". For the
// same columns the later of this and SetColumnWidth wins on both.
void WorkbookWriter::SetColumnTextFormat(int sheet, int firstCol, int lastCol)
{
    lxw_worksheet* ws = SheetAt(sheet, 1, firstCol);
    if (ws && lastCol >= firstCol)
        Check(worksheet_set_column(ws, lxw_col_t(firstCol - 1), lxw_col_t(lastCol - 1), LXW_DEF_COL_WIDTH, NumberFormat(QStringLiteral("@"))),
              QStringLiteral("Columns %1-%2").arg(firstCol).arg(lastCol));
}

// Frees the sheets and formats too, so no write may follow. A second call only repeats the first
// outcome.
bool WorkbookWriter::Close(QString* error)
{
    if (!closed_) {
        closed_ = true;
        if (book_) {
            // Cleared so that a number left by some earlier call is not taken for the cause, and
            // copied right after the close before another call changes it.
            errno = 0;
            const lxw_error rc = workbook_close(book_);  // frees the workbook whatever the outcome
            const int error = errno;
            book_ = nullptr;
            if (rc != LXW_NO_ERROR && error_.isEmpty())
                error_ = QStringLiteral("The workbook %1 could not be written. %2")
                             .arg(QDir::toNativeSeparators(path_), WriteFailureCause(rc, error, path_));
        }
    }
    if (error)
        *error = error_;
    // False also when the file was written but an earlier cell or sheet failed.
    return error_.isEmpty();
}

} // namespace wb
