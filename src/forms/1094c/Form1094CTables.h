// Layouts of the transmittal tables. A transmittal and its work copy are copied into each other
// with SELECT *, so both are made from one function called with each table's name.
#pragma once
#include "platform/db/TableLayout.h"

namespace data {

db::TableLayout Form1094CLayout(const QString& name);   // 1094C, Temp1094C
db::TableLayout Form1094BLayout(const QString& name);   // 1094B, Temp1094B

} // namespace data
