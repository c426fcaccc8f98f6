// The two file formats behind Workbook, and what their readers share: for the workbook folder only.
#pragma once
#include "platform/workbook/NumberFormat.h"
#include "platform/workbook/Workbook.h"
#include <QHash>
#include <unordered_map>
#include <vector>

namespace wb::detail {

// A ".xlsx" file: null with status when it cannot be opened.
std::unique_ptr<Workbook> OpenXlsx(const QString& path, const Limits& limits, Status& status);
// A ".xls" file (BIFF8 or BIFF5 in a compound file): null with status when it cannot be opened.
std::unique_ptr<Workbook> OpenXls(const QString& path, const Limits& limits, Status& status);

// The names of a reader's sheet list (entries with a name), in the workbook's order.
template <class SheetRefs>
QStringList NamesOf(const SheetRefs& sheets)
{
    QStringList names;
    for (const auto& s : sheets)
        names << s.name;
    return names;
}

// A workbook's cell formats as numbers see them: each cell format's number format, given by its
// number (one of the workbook's own codes, or a built-in one). Each number format is read once,
// when first used, however many cell formats share it.
class CellFormats {
public:
    std::vector<int> formatIds;       // each cell format's number format, by cell format index
    QHash<int, QString> customCodes;  // the workbook's own format codes, by number

    // The number format of a cell format; General for a cell format the workbook does not have.
    const NumberFormat& Of(int cellFormat)
    {
        if (cellFormat < 0 || cellFormat >= int(formatIds.size()))
            return general_;
        if (byCellFormat_.size() < formatIds.size())
            byCellFormat_.resize(formatIds.size(), nullptr);
        const NumberFormat*& f = byCellFormat_[size_t(cellFormat)];
        if (!f) {
            const int id = formatIds[size_t(cellFormat)];
            auto read = byId_.find(id);
            if (read == byId_.end()) {
                const auto custom = customCodes.constFind(id);
                read = byId_.emplace(id, NumberFormat(custom != customCodes.constEnd() ? *custom : BuiltInFormatCode(id))).first;
            }
            f = &read->second;
        }
        return *f;
    }

private:
    std::vector<const NumberFormat*> byCellFormat_;
    std::unordered_map<int, NumberFormat> byId_;  // nodes stay where they are: byCellFormat_ points into them
    NumberFormat general_;
};

} // namespace wb::detail
