// Internal to the database layer: what a Database holds, shared with the record sets.
#pragma once
#include "Database.h"
#include "Engine.h"
#include <memory>
#include <vector>

namespace db {

class PrivateCopy;

struct Database::Impl {
    // A private copy the connection reads instead of the file (see OpenReadOnly); goes last.
    std::shared_ptr<PrivateCopy> copy;
    // The private copies attached files are read from (AttachReadOnly), by alias; each goes when
    // its alias is detached.
    std::vector<std::pair<QString, std::shared_ptr<PrivateCopy>>> attachedCopies;
    // The folders the engine reaches by a short name (engine::EngineName), the main file's and
    // those of attached files: held while the connection may open journals in them.
    std::vector<std::shared_ptr<const engine::FolderHandle>> folders;
    engine::ConnectionPtr conn = std::make_shared<engine::Connection>();
    long long lastInsert = 0;
};

} // namespace db
