#include "support/TestDatabase.h"

namespace testing_support {

QString TestDatabasePassword()
{
    return QStringLiteral("mzq7308");
}

std::unique_ptr<db::Database> CreateEmptyDatabase(const ProgramFolder& folder, const QString& name, const QString& password)
{
    return db::Database::Create(folder.file(name), password);
}

std::unique_ptr<db::Database> OpenTestDatabase(const QString& path, const QString& password)
{
    return db::Database::Open(path, password);
}

} // namespace testing_support
