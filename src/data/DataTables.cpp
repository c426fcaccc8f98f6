// Layouts of the tables this folder owns in the delivered database.
#include "data/TableCatalog.h"

namespace data {

void AddDataTables(Catalog& /*c*/)
{
}

} // namespace data
