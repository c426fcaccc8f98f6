// Layout of the alignment table; the prior-year and test-database copies are made from it too.
#pragma once
#include "platform/db/TableLayout.h"

namespace data {

db::TableLayout FormAlignmentLayout(const QString& name);   // FormAlignment: offsets per form code

// The form codes of the delivered alignment rows, in the order they are written.
const QStringList& AlignmentFormCodes();

} // namespace data
