// Units of work: nesting through savepoints, rollback unless committed, and what survives a
// failure at each depth.
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "support/ProgramFolder.h"
#include "support/TestDatabase.h"
#include <gtest/gtest.h>

using testing_support::CreateEmptyDatabase;
using testing_support::ProgramFolder;

namespace {

// Each test starts on its own database with a single table T, writes rows through add inside
// nested db::Transaction units, and reads the surviving keys back through ids. Braces set how long
// a unit lives: one that leaves its scope without Commit takes its work with it. ID is the primary
// key, so adding the same number twice raises db::Error, which serves as the failure inside a
// unit.
class TransactionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = CreateEmptyDatabase(folder);
        db->Execute(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, Name TEXT)"));
    }
    void add(int id) { db->Execute(QStringLiteral("INSERT INTO T (ID, Name) VALUES (?, 'x')"), {db::Value(id)}); }
    QString ids()
    {
        QStringList out;
        auto rs = db->OpenRecordset(QStringLiteral("SELECT ID FROM T ORDER BY ID"), db::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            out << rs->Fields(0).value().toString();
        return out.join(QLatin1Char(','));
    }
    // Declared ahead of db because members are destroyed in reverse order: the database object
    // goes first, the folder after it.
    ProgramFolder folder;
    std::unique_ptr<db::Database> db;
};

TEST_F(TransactionTest, AnInnerFailureUndoesOnlyTheInnerWorkAndTheOuterCommitKeepsTheRest)
{
    {
        db::Transaction outer(*db);
        EXPECT_FALSE(outer.Nested());
        add(1);
        {
            db::Transaction inner(*db);
            EXPECT_TRUE(inner.Nested());
            add(2);
            EXPECT_THROW(add(1), db::Error);   // duplicate key: the inner unit is not committed
        }
        {
            db::Transaction kept(*db);
            add(3);
            EXPECT_TRUE(kept.Commit());
        }
        EXPECT_TRUE(db::Transaction::IsOpen(*db));
        EXPECT_TRUE(outer.Commit());
    }
    EXPECT_FALSE(db::Transaction::IsOpen(*db));
    // Row 2 went with inner, whose scope closed before kept began; row 3 was committed into outer,
    // and row 1 belongs to outer itself.
    EXPECT_EQ(ids(), QStringLiteral("1,3"));
}

TEST_F(TransactionTest, AFailedOuterUnitLeavesNothingNotEvenCommittedInnerWork)
{
    // Written before any unit is open, so it must outlast the rollback and shows that only the
    // unit's work is undone.
    add(9);
    {
        db::Transaction outer(*db);
        add(1);
        db::Transaction inner(*db);
        add(2);
        EXPECT_TRUE(inner.Commit());
    }   // outer ends without Commit
    EXPECT_FALSE(db::Transaction::IsOpen(*db));
    EXPECT_EQ(ids(), QStringLiteral("9"));
}

TEST_F(TransactionTest, ExplicitRollbackAndRepeatedCommitAreHarmless)
{
    db::Transaction unit(*db);
    add(1);
    unit.Rollback();
    EXPECT_FALSE(unit.Commit());
    // No rows join to an empty string, and Qt compares a null QString equal to an empty one.
    EXPECT_EQ(ids(), QString());
    EXPECT_FALSE(db::Transaction::IsOpen(*db));
}

TEST_F(TransactionTest, AUnitOnAClosedOrMissingDatabaseFailsItsCommit)
{
    db::Transaction none(nullptr);
    EXPECT_FALSE(none.Active());
    EXPECT_FALSE(none.Commit());
    EXPECT_FALSE(none.Error().isEmpty());
}

TEST_F(TransactionTest, AColumnRenameInsideAUnitJoinsItAndIsUndoneWithIt)
{
    {
        db::Transaction outer(*db);
        db->RenameColumn(QStringLiteral("T"), QStringLiteral("Name"), QStringLiteral("Label"));
        EXPECT_TRUE(db::Transaction::IsOpen(*db));
    }
    // Index 1 is the second column, after ID; outer ended without Commit, so the old name is back.
    EXPECT_EQ(db->GetTableDef(QStringLiteral("T")).fields[1].name, QStringLiteral("Name"));
    db->RenameColumn(QStringLiteral("T"), QStringLiteral("Name"), QStringLiteral("Label"));
    EXPECT_EQ(db->GetTableDef(QStringLiteral("T")).fields[1].name, QStringLiteral("Label"));
}

} // namespace
