// The whole table list of the delivered database, which only this layer can gather: it sees every
// folder that owns tables.
#pragma once

namespace shell {
// Installs every folder's tables in the data layer's catalog, in the delivered order. Idempotent.
void InstallDeliveredTables();
}
