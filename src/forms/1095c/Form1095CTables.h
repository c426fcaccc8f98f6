// Layouts of the 1095-C tables. The print work tables and a test database's tables, which
// statements fill with whole rows of these by position, are made from the same functions.
#pragma once
#include "platform/db/TableLayout.h"

namespace data {

db::TableLayout Form1095CLayout(const QString& name);    // 1095C: page one of a Form 1095-C
db::TableLayout Form1095C2Layout(const QString& name);   // 1095C2: its continuation page

// The month parts of the form columns: three letters, but JUNE, JULY and SEPT.
const QStringList& FormMonthParts();

} // namespace data
