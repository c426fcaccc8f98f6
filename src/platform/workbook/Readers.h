// The two file formats behind Workbook: for Workbook.cpp only.
#pragma once
#include "platform/workbook/Workbook.h"

namespace wb::detail {

// A ".xlsx" file: null with status when it cannot be opened.
std::unique_ptr<Workbook> OpenXlsx(const QString& path, const Limits& limits, Status& status);
// A ".xls" file (BIFF8 or BIFF5 in a compound file): null with status when it cannot be opened.
std::unique_ptr<Workbook> OpenXls(const QString& path, const Limits& limits, Status& status);

} // namespace wb::detail
