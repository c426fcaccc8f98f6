// Layouts of the employee tables. Tables that statements copy into one another by position
// (PERSON and the test database's Person, Recipient and the prior-year Recipient, ControlID and
// its twins) are made from these functions, called with each table's name.
#pragma once
#include "platform/db/TableLayout.h"

namespace data {

db::TableLayout PersonLayout(const QString& name);     // PERSON: one row per employee of a company
db::TableLayout RecipientLayout(const QString& name);  // Recipient: the master list of payees
db::TableLayout ControlIDLayout(const QString& name);  // ControlID: account numbers per employee and form

} // namespace data
