/*
 * Builds the table list afresh on each call: this folder's tables, then the parts last installed,
 * in their order.
 */
#include "data/TableCatalog.h"

namespace data {

namespace {
std::vector<CatalogPart>& installedParts()
{
    static std::vector<CatalogPart> parts;
    return parts;
}
} // namespace

void InstallCatalogParts(std::vector<CatalogPart> parts) { installedParts() = std::move(parts); }

Catalog DeliveredCatalog()
{
    Catalog c;
    AddDataTables(c);
    for (CatalogPart add : installedParts())
        add(c);
    return c;
}

} // namespace data
