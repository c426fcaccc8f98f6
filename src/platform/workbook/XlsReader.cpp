// ".xls" (BIFF8 in a compound file) through FreeXL. FreeXL gives values without their number
// formats, only their kind, so the texts follow the fixed rules stated in Workbook.h.
#include "platform/workbook/NumberFormat.h"
#include "platform/workbook/Readers.h"
#include <freexl.h>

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

class XlsWorkbook : public Workbook {
public:
    XlsWorkbook(const QString& path, const Limits& limits) : Workbook(path, limits) {}
    ~XlsWorkbook() override
    {
        if (handle_)
            freexl_close(handle_);
    }

    bool Load(Status& status)
    {
        const int rc = freexl_open(path_.toLocal8Bit().constData(), &handle_);
        if (rc != FREEXL_OK) {
            if (handle_) {
                freexl_close(handle_);
                handle_ = nullptr;
            }
            status = Fail(rc == FREEXL_FILE_NOT_FOUND              ? StatusCode::NoFile
                          : rc == FREEXL_INSUFFICIENT_MEMORY        ? StatusCode::TooLarge
                          : rc == FREEXL_INVALID_CFBF_HEADER ||
                                    rc == FREEXL_BIFF_WORKBOOK_NOT_FOUND ? StatusCode::NotWorkbook
                                                                       : StatusCode::Damaged);
            return false;
        }
        unsigned int info = 0;
        if (freexl_get_info(handle_, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED) {
            status = Fail(StatusCode::Protected);
            return false;
        }
        unsigned int count = 0;
        if (freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) {
            status = Fail(StatusCode::Damaged);
            return false;
        }
        for (unsigned int i = 0; i < count && i < 0xFFFF; ++i) {
            const char* name = nullptr;
            if (freexl_get_worksheet_name(handle_, static_cast<unsigned short>(i), &name) != FREEXL_OK || !name) {
                status = Fail(StatusCode::Damaged);
                return false;
            }
            names_ << QString::fromUtf8(name);
        }
        return true;
    }

    QStringList SheetNames() const override { return names_; }

protected:
    std::unique_ptr<Sheet> ReadSheetAt(int index, Status& status) override
    {
        const QString name = names_[index];
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_select_active_worksheet(handle_, static_cast<unsigned short>(index)) != FREEXL_OK ||
            freexl_worksheet_dimensions(handle_, &rows, &cols) != FREEXL_OK) {
            status = Fail(StatusCode::Damaged, name);
            return nullptr;
        }
        if (qint64(rows) * qint64(cols) > limits_.maxCells) {
            status = Fail(StatusCode::TooLarge);
            return nullptr;
        }
        auto sheet = std::make_unique<Sheet>(name);
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(handle_, r, c, &v) != FREEXL_OK)
                    continue;  // a cell that cannot be read stays empty
                QString text;
                switch (v.type) {
                case FREEXL_CELL_INT:
                    text = QString::number(v.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    text = FormatGeneral(v.value.double_value);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                    text = v.value.text_value ? QString::fromUtf8(v.value.text_value) : QString();
                    break;
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                    text = v.value.text_value ? UsDate(QString::fromUtf8(v.value.text_value)) : QString();
                    break;
                case FREEXL_CELL_TIME:
                    text = v.value.text_value ? QString::fromUtf8(v.value.text_value) : QString();
                    break;
                default:
                    break;
                }
                sheet->Put(int(r) + 1, int(c) + 1, text);
            }
        }
        return sheet;
    }

private:
    const void* handle_ = nullptr;
    QStringList names_;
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
