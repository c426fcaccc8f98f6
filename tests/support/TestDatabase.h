// Encrypted database files for tests: an empty one made in a program folder, or one opened; and a
// query's rows as one text to compare.
#pragma once
#include "platform/db/Database.h"
#include "support/ProgramFolder.h"
#include <QString>
#include <memory>
#include <vector>

namespace testing_support {

// The password tests key their files with (the program's own database password).
QString TestDatabasePassword();

// Creates an empty encrypted database `name` in the folder and returns it open.
std::unique_ptr<db::Database> CreateEmptyDatabase(const ProgramFolder& folder, const QString& name = QStringLiteral("w2015.mdb"),
                                                  const QString& password = TestDatabasePassword());

// Copies the delivered database (built once per build) to path; false when the copy fails.
bool CopyDeliveredDatabase(const QString& path);

// Opens a database file with the test password (or the one given).
std::unique_ptr<db::Database> OpenTestDatabase(const QString& path, const QString& password = TestDatabasePassword());

// Each row of a query as its columns' texts joined by "|", the rows joined by ";".
QString RowsText(db::Database& d, const QString& sql, const std::vector<db::Value>& params = {});

} // namespace testing_support
