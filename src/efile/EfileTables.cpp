// The e-file tables of the delivered database: the transfer tables of the forms come with the
// file; their layouts sit beside the database object's creators, which make them on demand. The
// record of the runs' sendings (EfileSending.h) comes with it too.
#include "data/TableCatalog.h"
#include "data/TransferTables.h"
#include "efile/EfileSending.h"

namespace data {

void AddEfileTables(Catalog& c)
{
    // The transfer tables of the forms come with the file; an e-file visit drops and rebuilds
    // the 1095 ones through the same layouts.
    for (db::TableLayout (*f)() : {IRS1095BLayout, IRS1095B2Layout, IRS1095CLayout,
                                   IRS1095C2Layout, IRS1094CLayout})
        c.push_back({"efile", f(), {}});
    // What the e-file runs sent and never learnt the outcome of, and the triggers that remove a
    // form's row with the form (the form tables come before it in the catalog).
    c.push_back({"efile", EfileSendingLayout(), EfileSendingTriggers()});
}

} // namespace data
