// The e-file tables of the delivered database: the transfer tables of the forms come with the
// file; their layouts sit beside the database object's creators, which make them on demand.
#include "data/TableCatalog.h"
#include "data/TransferTables.h"

namespace data {

void AddEfileTables(Catalog& c)
{
    // The transfer tables of the forms come with the file; an e-file visit drops and rebuilds
    // the 1095 ones through the same layouts.
    for (db::TableLayout (*f)() : {IRS1095BLayout, IRS1095B2Layout, IRS1095CLayout,
                                   IRS1095C2Layout, IRS1094CLayout})
        c.push_back({"efile", f(), {}});
}

} // namespace data
