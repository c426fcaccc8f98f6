/*
 * Passes the catalog one ordered list of functions, each adding the tables of one area; a new
 * area's function must join this list.
 */
#include "shell/DeliveredTables.h"
#include "data/TableCatalog.h"

namespace shell {

void InstallDeliveredTables()
{
    data::InstallCatalogParts({data::AddShellTables, data::AddCompanyTables, data::AddEmployeeTables,
                               data::Add1095CTables, data::Add1094CTables, data::Add1095BTables,
                               data::AddPrintingTables, data::AddEfileTables, data::AddImportTables,
                               data::AddHelpTables});
}

} // namespace shell
