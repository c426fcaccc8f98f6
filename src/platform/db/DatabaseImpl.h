// Internal to the database layer: what a Database holds, shared with the record sets.
#pragma once
#include "Database.h"
#include "Engine.h"
#include <QTemporaryDir>
#include <memory>

namespace db {

struct Database::Impl {
    // A private copy the connection reads instead of the file (see OpenReadOnly); goes last.
    std::shared_ptr<QTemporaryDir> copy;
    engine::ConnectionPtr conn = std::make_shared<engine::Connection>();
    long long lastInsert = 0;
};

} // namespace db
