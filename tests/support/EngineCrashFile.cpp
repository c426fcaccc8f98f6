/*
 * Plants a hand-written schema row in a database, then checks in a child process that reading the
 * schema does not end normally.
 */
#include "support/EngineCrashFile.h"
#include "platform/db/Database.h"
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace testing_support {

void AddCreateAsSelectRow(const QString& path, const QString& key)
{
    auto d = db::Database::Open(path, key);
    d->Execute(QStringLiteral("CREATE TABLE CopiedFrom (ID INTEGER)"));
    d->Execute(QStringLiteral("CREATE TABLE CopiedRows (ID INTEGER)"));
    // SQLite refuses an UPDATE of sqlite_master unless this is on.
    d->Execute(QStringLiteral("PRAGMA writable_schema = ON"));
    d->Execute(QStringLiteral("UPDATE sqlite_master SET sql = 'CREATE TABLE CopiedRows AS SELECT * FROM CopiedFrom' "
                              "WHERE name = 'CopiedRows'"));
    d->Execute(QStringLiteral("PRAGMA writable_schema = OFF"));
    d->Close();
}

void ExpectEngineEndsReading(const QString& path, const QString& key)
{
    // This style starts the test program afresh for the child instead of going on from a bare
    // fork, which matters once threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reads the schema as every open does first; a read that ends normally (or throws)
    // exits 0, which fails the expectation.
    EXPECT_EXIT(
        {
            try {
                auto d = db::Database::OpenWithoutTrace(path, key);
                // SQLite parses the schema before it runs a first query, so even this count
                // reaches the planted row.
                d->Scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
            } catch (...) {
            }
            std::_Exit(0);
        },
        [](int status) { return !(WIFEXITED(status) && WEXITSTATUS(status) == 0); }, "")
        << path.toStdString() << " does not make the engine fail";
}

} // namespace testing_support
