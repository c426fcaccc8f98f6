/*
 * Runs SQL against the program's one open database and opens that database around each test. The
 * helpers all go through Db(), which dereferences the global handle, so they work only between
 * SetUp, which copies the database into a fresh folder before opening it, and TearDown. Results
 * come back as plain text or numbers for tests to compare.
 */
#include "ImportFixture.h"
#include "support/TestDatabase.h"
#include <QStringList>

namespace import_fixture {

db::Database& Db() { return *gDatabase().GetDBHandle(); }

long long Count(const QString& sql, const std::vector<db::Value>& params) { return Db().Scalar(sql, params).toLongLong(); }

QString Rows(const QString& sql, const std::vector<db::Value>& params) { return testing_support::RowsText(Db(), sql, params); }

QStringList StoredTables()
{
    QStringList tables;
    for (const char* table : {"PERSON", "[1095C]", "[1095C2]", "[1095B]", "[1095B2]", "[1094C]", "[1094B]", "ControlID"})
        tables << Rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(table)));
    return tables;
}

void Insert(const QString& table, const std::map<QString, QString>& row)
{
    QStringList cols, marks;
    std::vector<db::Value> values;
    for (const auto& [c, v] : row) {
        cols << c;
        marks << QStringLiteral("?");
        values.emplace_back(v);
    }
    // Table and column names go into the SQL as given, so a name such as [1095C] needs its
    // brackets from the caller.
    Db().Execute("INSERT INTO " + table + " (" + cols.join(", ") + ") VALUES (" + marks.join(", ") + ")", values);
}

void ProgramDatabaseTest::SetUp()
{
    folder = std::make_unique<testing_support::ProgramFolder>(false);
    ASSERT_TRUE(testing_support::CopyDeliveredDatabase(folder->file(QStringLiteral("w2015.mdb"))));
    ASSERT_TRUE(OpenProgramDatabase());
}

void ProgramDatabaseTest::TearDown()
{
    testing_support::ScreenTest::TearDown();
    gDatabase().CloseDB();
}

} // namespace import_fixture
