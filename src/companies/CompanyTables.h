// Layout of the filer table; a test database's Company table, copied into COMPANY by position,
// is made from the same function.
#pragma once
#include "platform/db/TableLayout.h"

namespace data {

db::TableLayout CompanyLayout(const QString& name);   // COMPANY: one row per filer

} // namespace data
