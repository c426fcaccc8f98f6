// Layouts of the tables this folder owns in the delivered database.
#include "data/TableCatalog.h"

namespace data {

void AddEfileTables(Catalog& /*c*/)
{
}

} // namespace data
