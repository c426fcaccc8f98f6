// Internal to the database layer: what a Database holds, shared with the record sets.
#pragma once
#include "Database.h"
#include "Engine.h"

namespace db {

struct Database::Impl {
    engine::ConnectionPtr conn = std::make_shared<engine::Connection>();
    long long lastInsert = 0;
};

} // namespace db
