// Layouts of the tables this folder owns in the delivered database. The help and information
// screens read the filing deadlines, which belong to the shell, and keep no table of their own.
#include "data/TableCatalog.h"

namespace data {

void AddHelpTables(Catalog& /*c*/)
{
}

} // namespace data
