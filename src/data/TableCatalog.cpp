#include "data/TableCatalog.h"

namespace data {

Catalog DeliveredCatalog()
{
    Catalog c;
    AddDataTables(c);
    AddShellTables(c);
    AddCompanyTables(c);
    AddEmployeeTables(c);
    Add1095CTables(c);
    Add1094CTables(c);
    Add1095BTables(c);
    AddPrintingTables(c);
    AddEfileTables(c);
    AddImportTables(c);
    AddHelpTables(c);
    return c;
}

} // namespace data
