// The two file formats behind Workbook, and what their readers share: for the workbook folder only.
#pragma once
#include "platform/workbook/Workbook.h"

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

} // namespace wb::detail
