// Statements opened again come back prepared, with the fields they described before: what a set
// reads must still follow the file as it is now (its rows, its columns after a change of layout
// made here or through another handle, the file attached under an alias), and the values read
// from the rows kept with a set must be the values stored.
#include "platform/db/Database.h"
#include "support/ProgramFolder.h"
#include "support/TestDatabase.h"
#include <gtest/gtest.h>

using namespace db;
using testing_support::CreateEmptyDatabase;
using testing_support::ProgramFolder;
using testing_support::TestDatabasePassword;

namespace {

int errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Error& e) {
        return e.number();
    }
    return 0;
}

class StatementReuseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TableLayout t;
        t.name = "People";
        t.longInt("ID").text("Name", 30).text("State", 2).date("Hired").dbl("Rate");
        db->CreateTable(t);
        db->Execute("INSERT INTO People (ID, Name, State, Hired, Rate) VALUES "
                    "(1, 'Ann', 'NY', '2015-03-04', 1.5), (2, '', NULL, '2015-03-04 10:20:30', NULL)");
    }

    // Opens the text three times, so that the last two opens use the kept statement.
    std::unique_ptr<Recordset> openAgain(const QString& sql, int type = dbOpenSnapshot)
    {
        db->OpenRecordset(sql, type);
        db->OpenRecordset(sql, type);
        return db->OpenRecordset(sql, type);
    }

    static QStringList names(Recordset& rs)
    {
        QStringList out;
        for (int i = 0; i < rs.FieldCount(); ++i)
            out << rs.Fields(i).Name();
        return out;
    }

    ProgramFolder folder{false};
    std::unique_ptr<Database> db = CreateEmptyDatabase(folder);
};

} // namespace

TEST_F(StatementReuseTest, ValuesReadBackAsStoredWhetherTheStatementIsNewOrKept)
{
    for (int open = 0; open < 3; ++open) {
        SCOPED_TRACE(open);
        auto rs = db->OpenRecordset("SELECT * FROM People ORDER BY ID", dbOpenSnapshot);
        EXPECT_EQ(rs->Fields("ID").value().kind(), Value::Kind::Integer);
        EXPECT_EQ(rs->Fields("Name").value(), Value("Ann"));
        EXPECT_EQ(rs->Fields("Hired").value().kind(), Value::Kind::Date);
        EXPECT_EQ(rs->Fields("Hired").toString(), "3/4/2015");
        EXPECT_EQ(rs->Fields("Rate").toDouble(), 1.5);
        rs->MoveNext();
        const Value empty = rs->Fields("Name").value();
        EXPECT_EQ(empty.kind(), Value::Kind::Text);   // an empty text is not Null
        EXPECT_FALSE(empty.toString().isNull());
        EXPECT_TRUE(rs->Fields("State").isNull());
        EXPECT_TRUE(rs->Fields("Rate").isNull());
        EXPECT_EQ(rs->Fields("Hired").toString(), "3/4/2015 10:20:30 AM");
    }
}

TEST_F(StatementReuseTest, FieldsAreFoundByNameAsTheOriginalFoundThem)
{
    auto rs = openAgain("SELECT p.ID, p.Name, q.Name, p.State AS [Where] FROM People AS p INNER JOIN People AS q ON q.ID = p.ID "
                        "ORDER BY p.ID");
    struct Case {
        const char* name;
        int index;   // -1: not a field of the set
    } const cases[] = {
        {"ID", 0}, {"id", 0}, {" Id ", 0}, {"[ID]", 0},
        {"NAME", 1},                 // of two fields with one name, the first
        {"where", 3}, {"[Where]", 3},
        {"People.State", -1},        // a column the set does not read under that name... but see below
        {"Nam", -1}, {"", -1}, {"[]", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.index < 0) {
            if (QString(c.name) == "People.State") {
                // TABLE.COLUMN finds the field read from that column, whatever its name in the set.
                EXPECT_EQ(rs->Fields(c.name).Name(), "Where");
                continue;
            }
            EXPECT_EQ(errorOf([&] { rs->Fields(c.name); }), errItemNotFound);
        } else {
            EXPECT_EQ(rs->Fields(c.name).Name(), rs->Fields(c.index).Name());
        }
    }
    EXPECT_EQ(rs->Fields("Where").toString(), "NY");
}

TEST_F(StatementReuseTest, AKeptStatementFollowsNewRowsAndKeepsEachSnapshotAsItWasRead)
{
    auto before = openAgain("SELECT Name FROM People ORDER BY ID");
    db->Execute("INSERT INTO People (ID, Name) VALUES (3, 'Cy')");
    db->Execute("UPDATE People SET Name = 'Anne' WHERE ID = 1");
    auto after = db->OpenRecordset("SELECT Name FROM People ORDER BY ID", dbOpenSnapshot);
    after->MoveLast();
    EXPECT_EQ(after->RecordCount(), 3);
    EXPECT_EQ(after->Fields(0).toString(), "Cy");
    // The set read before the changes shows the rows as they were.
    EXPECT_EQ(before->Fields(0).toString(), "Ann");
    before->MoveLast();
    EXPECT_EQ(before->RecordCount(), 2);
}

TEST_F(StatementReuseTest, AChangeOfLayoutIsSeenByAKeptStatement)
{
    const QString sql = "SELECT * FROM People WHERE ID = 1";
    EXPECT_EQ(names(*openAgain(sql)), QStringList({"ID", "Name", "State", "Hired", "Rate"}));

    FieldDef notes;
    notes.name = "Notes";
    notes.size = 20;
    db->AddColumn("People", notes);
    db->Execute("UPDATE People SET Notes = 'new'");
    auto added = db->OpenRecordset(sql, dbOpenSnapshot);
    EXPECT_EQ(names(*added), QStringList({"ID", "Name", "State", "Hired", "Rate", "Notes"}));
    EXPECT_EQ(added->Fields("Notes").toString(), "new");
    EXPECT_EQ(added->Fields("Notes").Size(), 20);

    db->RenameColumn("People", "Name", "FullName");
    auto renamed = db->OpenRecordset(sql, dbOpenDynaset);
    EXPECT_EQ(renamed->Fields("FullName").toString(), "Ann");
    EXPECT_EQ(errorOf([&] { renamed->Fields("Name"); }), errItemNotFound);
    renamed->Edit();
    renamed->Fields("FullName").setValue("Ann B");
    renamed->Update();
    EXPECT_EQ(db->Scalar("SELECT FullName FROM People WHERE ID = 1").toString(), "Ann B");
}

TEST_F(StatementReuseTest, AChangeOfLayoutThroughAnotherHandleIsSeenToo)
{
    const QString sql = "SELECT * FROM People ORDER BY ID";
    EXPECT_EQ(openAgain(sql)->FieldCount(), 5);
    {
        auto second = Database::Open(db->Path(), TestDatabasePassword());
        second->Execute("DROP TABLE People");
        second->Execute("CREATE TABLE People (ID INTEGER, Code TEXT(4) COLLATE NOCASE)");
        second->Execute("INSERT INTO People VALUES (7, 'abcd')");
    }
    auto rs = db->OpenRecordset(sql, dbOpenSnapshot);
    EXPECT_EQ(names(*rs), QStringList({"ID", "Code"}));
    EXPECT_EQ(rs->Fields("Code").toString(), "abcd");
    EXPECT_EQ(rs->Fields("Code").Size(), 4);
    EXPECT_EQ(db->Scalar("SELECT Code FROM People WHERE ID = ?", {7}).toString(), "abcd");
}

TEST_F(StatementReuseTest, TheSameAliasAttachedToAnotherFileReadsThatFile)
{
    for (const char* name : {"a.mdb", "b.mdb"}) {
        auto other = CreateEmptyDatabase(folder, name, "pw");
        other->Execute(QString("CREATE TABLE Company (Name TEXT%1)").arg(QString(name) == "b.mdb" ? ", Extra TEXT" : ""));
        other->Execute(QString("INSERT INTO Company (Name) VALUES ('%1')").arg(name));
    }
    const QString sql = "SELECT * FROM prior.Company";
    db->Attach(folder.file("a.mdb"), "pw", "prior");
    EXPECT_EQ(openAgain(sql)->Fields("Name").toString(), "a.mdb");
    EXPECT_EQ(db->Scalar("SELECT Name FROM prior.Company").toString(), "a.mdb");
    db->Scalar("SELECT Name FROM prior.Company");
    db->Execute("DETACH DATABASE prior");
    db->Execute(QString("ATTACH DATABASE '%1' AS prior KEY 'pw'").arg(folder.file("b.mdb")));
    auto rs = db->OpenRecordset(sql, dbOpenSnapshot);
    EXPECT_EQ(rs->FieldCount(), 2);
    EXPECT_EQ(rs->Fields("Name").toString(), "b.mdb");
    EXPECT_EQ(db->Scalar("SELECT Name FROM prior.Company").toString(), "b.mdb");
}

TEST_F(StatementReuseTest, KeptStatementsLeaveTheFileFreeForChangesAndClosing)
{
    // Statements kept between runs hold no read of the file: tables can be dropped, a unit of work
    // committed, and another handle can write and checkpoint.
    for (int i = 0; i < 3; ++i) {
        db->Scalar("SELECT count(*) FROM People");
        db->OpenRecordset("SELECT * FROM People", dbOpenDynaset);
        db->Execute("UPDATE People SET Rate = ? WHERE ID = 1", {i});
        db->Execute("UPDATE People SET State = 'NJ' WHERE ID = 2");
    }
    EXPECT_NO_THROW(db->Checkpoint());
    {
        auto second = Database::Open(db->Path(), TestDatabasePassword());
        EXPECT_NO_THROW(second->Execute("INSERT INTO People (ID) VALUES (9)"));
        EXPECT_NO_THROW(second->Checkpoint());
    }
    EXPECT_NO_THROW(db->DropTable("People"));
    EXPECT_EQ(errorOf([&] { db->OpenRecordset("SELECT * FROM People", dbOpenDynaset); }), errTableNotFound);
    EXPECT_EQ(errorOf([&] { db->Execute("UPDATE People SET State = 'NJ' WHERE ID = 2"); }), errTableNotFound);
    db->Close();
    EXPECT_FALSE(db->IsOpen());
}

TEST_F(StatementReuseTest, ARefusedKeptStatementKeepsItsErrorNumbers)
{
    // Refusals of a statement run again, with new values, carry the same numbers as the first time.
    TableLayout t;
    t.name = "Codes";
    t.text("Code", 3, true, false).index("PrimaryKey", {"Code"}, true, true);
    db->CreateTable(t);
    const QString insert = "INSERT INTO Codes (Code) VALUES (?)";
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        db->Execute("DELETE FROM Codes");
        db->Execute(insert, {"abc"});
        EXPECT_EQ(errorOf([&] { db->Execute(insert, {"ABC"}); }), errDuplicateKey);
        EXPECT_EQ(errorOf([&] { db->Execute(insert, {"abcd"}); }), errFieldTooSmall);
        EXPECT_EQ(errorOf([&] { db->Execute(insert, {""}); }), errZeroLength);
        EXPECT_EQ(errorOf([&] { db->Execute(insert, {Value()}); }), errRequired);
        EXPECT_EQ(errorOf([&] { db->Execute(insert, {"x", "y"}); }), errInvalidArgument);
    }
    EXPECT_EQ(db->Scalar("SELECT count(*) FROM Codes").toInt(), 1);
}

// A company's list fills a store of megabytes, which the next set fills again: what a set shows
// must be its own rows only, whichever store it was given, and changes to a large dynaset must
// land on the rows they name.
TEST_F(StatementReuseTest, LargeSetsFillStoresLeftByEarlierSetsWithTheirOwnRowsOnly)
{
    const int kRows = 30000;   // more cells and texts than a small store holds
    db->Execute("WITH RECURSIVE n(i) AS (SELECT 3 UNION ALL SELECT i + 1 FROM n WHERE i < " + QString::number(kRows + 2)
                + ") INSERT INTO People (ID, Name, State, Rate) SELECT i, 'Name ' || i, 'S' || (i % 10), i * 0.5 FROM n");
    {
        auto wide = db->OpenRecordset("SELECT * FROM People ORDER BY ID", dbOpenSnapshot);
        wide->MoveLast();
        ASSERT_EQ(wide->RecordCount(), kRows + 2);
        EXPECT_EQ(wide->Fields("Name").toString(), QString("Name %1").arg(kRows + 2));
    }
    // A narrower set over fewer rows, in the store the wide one left.
    auto narrow = db->OpenRecordset("SELECT ID, State FROM People WHERE ID > 10 ORDER BY ID DESC", dbOpenSnapshot);
    narrow->MoveLast();
    EXPECT_EQ(narrow->RecordCount(), kRows - 8);
    EXPECT_EQ(narrow->Fields("ID").toLongLong(), 11);
    EXPECT_EQ(narrow->Fields("State").toString(), "S1");
    narrow->MoveFirst();
    EXPECT_EQ(narrow->Fields("ID").toLongLong(), kRows + 2);

    // Two large sets open at once keep apart, and a delete and an edit inside one of them move
    // the rows after it and change only the row named.
    auto dyn = db->OpenRecordset("SELECT ID, Name FROM People ORDER BY ID", dbOpenDynaset);
    auto other = db->OpenRecordset("SELECT Name FROM People ORDER BY ID DESC", dbOpenSnapshot);
    dyn->SetAbsolutePosition(100);
    EXPECT_EQ(dyn->Fields("ID").toLongLong(), 101);
    dyn->Delete();
    dyn->MoveNext();
    EXPECT_EQ(dyn->Fields("ID").toLongLong(), 102);
    dyn->Edit();
    dyn->Fields("Name").setValue(Value(QString("Changed")));
    dyn->Update();
    dyn->MoveLast();
    EXPECT_EQ(dyn->RecordCount(), kRows + 1);
    EXPECT_EQ(dyn->Fields("Name").toString(), QString("Name %1").arg(kRows + 2));
    EXPECT_EQ(other->Fields("Name").toString(), QString("Name %1").arg(kRows + 2));
    auto check = db->OpenRecordset("SELECT COUNT(*) AS N, SUM(Name = 'Changed') AS C, SUM(ID = 101) AS D FROM People", dbOpenSnapshot);
    EXPECT_EQ(check->Fields("N").toLongLong(), kRows + 1);
    EXPECT_EQ(check->Fields("C").toLongLong(), 1);
    EXPECT_EQ(check->Fields("D").toLongLong(), 0);
}
