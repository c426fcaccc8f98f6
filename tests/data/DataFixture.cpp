/*
 * Lays the database file through a connection of its own and closes it before the global object
 * opens the same file, so the tests work only through the global one.
 */
#include "DataFixture.h"
#include "data/DataTables.h"
#include "support/TestDatabase.h"

namespace data_tests {

void OpenDatabaseTest::SetUp()
{
    {
        auto d = testing_support::CreateEmptyDatabase(folder);
        d->CreateTable(data::SQLErrorsLayout());
        d->Close();
    }
    gDatabase().DatabaseName(folder.file("w2015.mdb"));
    ASSERT_TRUE(gDatabase().OpenDB());
}

void OpenDatabaseTest::TearDown()
{
    gDatabase().CloseDB();
}

long long OpenDatabaseTest::count(const QString& table)
{
    return handle().Scalar(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(table)).toLongLong();
}

} // namespace data_tests
