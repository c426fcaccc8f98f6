// Layouts of the 1095-B tables. The print work tables and a test database's tables, which
// statements fill with whole rows of these by position, are made from the same functions.
#pragma once
#include "platform/db/TableLayout.h"

namespace data {

db::TableLayout Form1095BLayout(const QString& name);    // 1095B: Parts I to III and lines 23 to 28
db::TableLayout Form1095B2Layout(const QString& name);   // 1095B2: lines 29 to 40

} // namespace data
