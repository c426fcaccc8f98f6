// ".xls" (BIFF8 in a compound file) through FreeXL. FreeXL gives values without their number
// formats, only their kind, so the texts follow the fixed rules stated in Workbook.h. FreeXL runs
// in a child process (see RunIsolated).
#include "platform/workbook/NumberFormat.h"
#include "platform/workbook/Readers.h"
#include <QDataStream>
#include <QFile>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <freexl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace wb::detail {

namespace {

// "2015-03-09" or "2015-03-09 13:05:00" from FreeXL as mm/dd/yyyy with the time kept.
QString UsDate(const QString& iso)
{
    if (iso.size() < 10 || iso[4] != QLatin1Char('-') || iso[7] != QLatin1Char('-'))
        return iso;
    QString out = iso.mid(5, 2) + QLatin1Char('/') + iso.mid(8, 2) + QLatin1Char('/') + iso.left(4);
    if (iso.size() > 10)
        out += iso.mid(10);
    return out;
}

// What a reading child process hands back: the sheet names and every sheet's cells.
struct Dump {
    StatusCode code = StatusCode::Ok;
    QStringList names;
    std::vector<StatusCode> sheetCodes;
    std::vector<std::unique_ptr<Sheet>> sheets;
};

QString CellText(const FreeXL_CellValue& v)
{
    switch (v.type) {
    case FREEXL_CELL_INT:
        return QString::number(v.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return FormatGeneral(v.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_TIME:
        return v.value.text_value ? QString::fromUtf8(v.value.text_value) : QString();
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
        return v.value.text_value ? UsDate(QString::fromUtf8(v.value.text_value)) : QString();
    default:
        return QString();
    }
}

// Reads the whole file through FreeXL into a byte stream (in the child process).
QByteArray ReadWithFreeXl(const QString& path, const Limits& limits)
{
    QByteArray out;
    QDataStream ds(&out, QIODevice::WriteOnly);
    const void* handle = nullptr;
    const int rc = freexl_open(QFile::encodeName(path).constData(), &handle);
    if (rc != FREEXL_OK) {
        ds << qint32(rc == FREEXL_FILE_NOT_FOUND                                             ? StatusCode::NoFile
                     : rc == FREEXL_INSUFFICIENT_MEMORY                                       ? StatusCode::TooLarge
                     : rc == FREEXL_INVALID_CFBF_HEADER || rc == FREEXL_BIFF_WORKBOOK_NOT_FOUND ? StatusCode::NotWorkbook
                                                                                              : StatusCode::Damaged);
        if (handle)
            freexl_close(handle);
        return out;
    }
    unsigned int info = 0;
    unsigned int count = 0;
    QStringList names;
    StatusCode code = StatusCode::Ok;
    if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
        code = StatusCode::Protected;
    else if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK || count > 0xFFFF)
        code = StatusCode::Damaged;
    for (unsigned int i = 0; code == StatusCode::Ok && i < count; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(handle, static_cast<unsigned short>(i), &name) != FREEXL_OK || !name)
            code = StatusCode::Damaged;
        else
            names << QString::fromUtf8(name);
    }
    ds << qint32(code);
    if (code != StatusCode::Ok) {
        freexl_close(handle);
        return out;
    }
    ds << names;
    qint64 total = 0;
    for (int i = 0; i < names.size(); ++i) {
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_select_active_worksheet(handle, static_cast<unsigned short>(i)) != FREEXL_OK ||
            freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK) {
            ds << qint32(StatusCode::Damaged);
            continue;
        }
        total += qint64(rows) * qint64(cols);
        if (qint64(rows) * qint64(cols) > limits.maxCells || total > 4 * limits.maxCells) {
            ds << qint32(StatusCode::TooLarge);
            continue;
        }
        ds << qint32(StatusCode::Ok);
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK)
                    continue;  // a cell that cannot be read stays empty
                const QString text = CellText(v);
                if (!text.isEmpty())
                    ds << qint32(r + 1) << qint32(c + 1) << text;
            }
        }
        ds << qint32(0);  // end of the sheet's cells
    }
    freexl_close(handle);
    return out;
}

bool WriteAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// FreeXL is not safe against every damaged file: it can read and write outside its buffers. It
// therefore runs in a child process of its own, so that a file that upsets it is refused as
// damaged instead of taking the program down. The child's output is capped and timed.
StatusCode RunIsolated(const QString& path, const Limits& limits, QByteArray& result)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return StatusCode::Damaged;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return StatusCode::Damaged;
    }
    if (child == 0) {
        ::close(fds[0]);
        const int devNull = ::open("/dev/null", O_WRONLY);
        if (devNull >= 0)
            ::dup2(devNull, 2);  // a crash report of the library is no message for the user
        const bool ok = WriteAll(fds[1], ReadWithFreeXl(path, limits));
        ::_exit(ok ? 0 : 1);
    }
    ::close(fds[1]);
    const qint64 cap = std::max<qint64>(64LL * 1024 * 1024, limits.maxCells * 64);
    StatusCode code = StatusCode::Ok;
    char buffer[65536];
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, 120000);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            code = StatusCode::Damaged;  // the library hangs on this file
            break;
        }
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        result.append(buffer, qsizetype(n));
        if (result.size() > cap) {
            code = StatusCode::TooLarge;
            break;
        }
    }
    ::close(fds[0]);
    if (code != StatusCode::Ok)
        ::kill(child, SIGKILL);
    int wstatus = 0;
    while (::waitpid(child, &wstatus, 0) < 0 && errno == EINTR) {
    }
    if (code == StatusCode::Ok && !(WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0))
        code = StatusCode::Damaged;
    return code;
}

class XlsWorkbook : public Workbook {
public:
    XlsWorkbook(const QString& path, const Limits& limits) : Workbook(path, limits) {}

    bool Load(Status& status)
    {
        QByteArray bytes;
        StatusCode code = RunIsolated(path_, limits_, bytes);
        if (code == StatusCode::Ok)
            code = Parse(bytes);
        if (code != StatusCode::Ok) {
            status = Fail(code);
            return false;
        }
        return true;
    }

    QStringList SheetNames() const override { return dump_.names; }

protected:
    std::unique_ptr<Sheet> ReadSheetAt(int index, Status& status) override
    {
        const StatusCode code = dump_.sheetCodes[size_t(index)];
        if (code != StatusCode::Ok || !dump_.sheets[size_t(index)]) {
            status = code == StatusCode::TooLarge ? Fail(code) : Fail(StatusCode::Damaged, dump_.names[index]);
            return nullptr;
        }
        return std::make_unique<Sheet>(*dump_.sheets[size_t(index)]);
    }

private:
    StatusCode Parse(const QByteArray& bytes)
    {
        QDataStream ds(bytes);
        qint32 code = 0;
        ds >> code;
        if (ds.status() != QDataStream::Ok || code < 0 || code > qint32(StatusCode::Protected))
            return StatusCode::Damaged;
        if (StatusCode(code) != StatusCode::Ok)
            return StatusCode(code);
        ds >> dump_.names;
        for (const QString& name : dump_.names) {
            qint32 sheetCode = 0;
            ds >> sheetCode;
            if (ds.status() != QDataStream::Ok)
                return StatusCode::Damaged;
            dump_.sheetCodes.push_back(StatusCode(sheetCode));
            if (StatusCode(sheetCode) != StatusCode::Ok) {
                dump_.sheets.push_back(nullptr);
                continue;
            }
            auto sheet = std::make_unique<Sheet>(name);
            for (;;) {
                qint32 row = 0, col = 0;
                ds >> row;
                if (ds.status() != QDataStream::Ok)
                    return StatusCode::Damaged;
                if (row == 0)
                    break;
                QString text;
                ds >> col >> text;
                if (ds.status() != QDataStream::Ok)
                    return StatusCode::Damaged;
                sheet->Put(row, col, text);
            }
            dump_.sheets.push_back(std::move(sheet));
        }
        return ds.status() == QDataStream::Ok ? StatusCode::Ok : StatusCode::Damaged;
    }

    Dump dump_;
};

} // namespace

std::unique_ptr<Workbook> OpenXls(const QString& path, const Limits& limits, Status& status)
{
    auto book = std::make_unique<XlsWorkbook>(path, limits);
    if (!book->Load(status))
        return nullptr;
    return book;
}

} // namespace wb::detail
