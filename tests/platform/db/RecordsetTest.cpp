// Record sets: moving, counting, finding and changing rows as the original engine did.
#include "platform/db/Database.h"
#include "support/ProgramFolder.h"
#include "support/TestDatabase.h"
#include <gtest/gtest.h>

using namespace db;
using testing_support::CreateEmptyDatabase;
using testing_support::ProgramFolder;

namespace {

// Runs f and hands back the number of the db Error it throws, or 0 when it throws none, so
// comparing the result with an err constant also fails when the call was wrongly accepted. An
// exception of another type passes through and fails the test.
int errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Error& e) {
        return e.number();
    }
    return 0;
}

// Each test gets a fresh fixture, so rows one test changes never reach another. Member order
// matters: the database is created inside folder, so folder must be declared first, and it is then
// destroyed after the database.
class RecordsetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TableLayout t;
        t.name = "SQLErrors";
        t.date("When").longInt("Entry", QString(), true).text("CalledFrom", 50).integer("SQLNum", QString(), true)
            .text("strSQL", 100).index("PrimaryKey", {"Entry"}, true, true);
        db->CreateTable(t);
        // Company has no key or index. Its two rows, 1 Acme and 2 Bolt, are the starting point of
        // the counts and positions the later tests expect.
        TableLayout c;
        c.name = "Company";
        c.longInt("COMPANYID").text("Name", 50);
        db->CreateTable(c);
        db->Execute("INSERT INTO Company VALUES (1, 'Acme'), (2, 'Bolt')");
    }

    ProgramFolder folder{false};
    std::unique_ptr<Database> db = CreateEmptyDatabase(folder);
};

} // namespace

TEST_F(RecordsetTest, AddNewUpdateThenMoveLastSeesTheRow)
{
    // The table was created as SQLErrors, and the field Entry is written below as "entry": table
    // and field names are matched without regard to case.
    auto rs = db->OpenRecordset("SELECT * FROM SQLERRORS");
    EXPECT_TRUE(rs->Eof());
    EXPECT_TRUE(rs->Bof());
    EXPECT_EQ(rs->RecordCount(), 0);
    for (int k = 1; k <= 3; ++k) {
        rs->AddNew();
        EXPECT_EQ(rs->EditModeName(), "AddNew");
        rs->Fields("When").setValue(Value(QDate(2015, 3, 4)));
        rs->Fields("entry").setValue(k);
        rs->Fields("SQLNum").setValue(1);
        rs->Fields("strSQL").setValue(QString("piece %1").arg(k));
        rs->Update();
    }
    rs->MoveLast();
    EXPECT_EQ(rs->RecordCount(), 3);
    EXPECT_EQ(rs->Fields("strSQL").toString(), "piece 3");
    EXPECT_EQ(rs->Fields("When").value().kind(), Value::Kind::Date);
    // A date stored without a time reads back with none: the ISO text ends at the day, and the
    // display form is month/day/year without leading zeros.
    EXPECT_EQ(rs->Fields("When").value().isoText(), "2015-03-04");
    EXPECT_EQ(rs->Fields("When").toString(), "3/4/2015");
    EXPECT_EQ(rs->Fields("Entry").Type(), FieldType::Long);
    EXPECT_EQ(rs->Fields("strSQL").Size(), 100);
    EXPECT_EQ(db->Scalar("SELECT MAX(Entry) FROM SQLErrors").toInt(), 3);

    // A refused row stays in its buffer and the table is unchanged.
    rs->AddNew();
    rs->Fields("Entry").setValue(3);
    rs->Fields("SQLNum").setValue(1);
    EXPECT_EQ(errorOf([&] { rs->Update(); }), errDuplicateKey);
    // The refused Update left the AddNew open, so only the fields that differ are set again. The
    // text is one character over the 100 the field allows, and setValue takes it: the length is
    // checked by Update. Entry becomes 4 so that the duplicate key no longer hides that refusal.
    rs->Fields("strSQL").setValue(QString(101, QLatin1Char('x')));
    rs->Fields("Entry").setValue(4);
    EXPECT_EQ(errorOf([&] { rs->Update(); }), errFieldTooSmall);
    rs->CancelUpdate();
    EXPECT_EQ(db->Scalar("SELECT count(*) FROM SQLErrors").toInt(), 3);
}

TEST_F(RecordsetTest, RecordCountIsExactAfterMoveLast)
{
    for (int i = 3; i <= 20; ++i)
        db->Execute("INSERT INTO Company VALUES (?, 'C')", {Value(i)});
    auto rs = db->OpenRecordset("SELECT * FROM Company ORDER BY COMPANYID", dbOpenSnapshot);
    // Until the end has been reached, RecordCount tells how many rows were visited, not how many
    // exist: 1 on opening, 3 after two moves, and 20 once MoveLast has run. Going back to the
    // first row does not lower it.
    EXPECT_EQ(rs->RecordCount(), 1);
    rs->MoveNext();
    rs->MoveNext();
    EXPECT_EQ(rs->RecordCount(), 3);
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    rs->MoveLast();
    EXPECT_EQ(rs->RecordCount(), 20);
    rs->MoveFirst();
    EXPECT_EQ(rs->RecordCount(), 20);
    // Positions count from zero, so 9 is the tenth row, whose COMPANYID is 10.
    rs->SetAbsolutePosition(9);
    EXPECT_EQ(rs->Fields(0).toLongLong(), 10);
}

TEST_F(RecordsetTest, MovingPastTheEndsAndNoCurrentRecord)
{
    auto rs = db->OpenRecordset("SELECT Name FROM Company ORDER BY Name", dbOpenSnapshot);
    EXPECT_FALSE(rs->Bof());
    // One step before the first row is a legal place with position -1 and no current record. A
    // second step back is refused, and MoveNext returns to the first row. The end behaves the same
    // way: MovePrevious from Eof lands on the last row, Bolt.
    rs->MovePrevious();
    EXPECT_TRUE(rs->Bof());
    EXPECT_FALSE(rs->Eof());
    EXPECT_EQ(rs->AbsolutePosition(), -1);
    EXPECT_EQ(errorOf([&] { rs->Fields("Name").value(); }), errNoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs->MovePrevious(); }), errNoCurrentRecord);
    rs->MoveNext();
    EXPECT_EQ(rs->Fields("Name").toString(), "Acme");
    rs->MoveNext();
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    EXPECT_EQ(errorOf([&] { rs->MoveNext(); }), errNoCurrentRecord);
    rs->MovePrevious();
    EXPECT_EQ(rs->Fields("name").toString(), "Bolt");
    // An unknown name or an index past the last field is refused by the lookup itself, before any
    // value is read.
    EXPECT_EQ(errorOf([&] { rs->Fields("Nope"); }), errItemNotFound);
    EXPECT_EQ(errorOf([&] { rs->Fields(5); }), errItemNotFound);

    auto empty = db->OpenRecordset("SELECT * FROM Company WHERE 0", dbOpenSnapshot);
    EXPECT_TRUE(empty->Eof() && empty->Bof());
    EXPECT_EQ(errorOf([&] { empty->MoveFirst(); }), errNoCurrentRecord);
    EXPECT_EQ(errorOf([&] { empty->MoveLast(); }), errNoCurrentRecord);
    rs->Close();
    EXPECT_EQ(errorOf([&] { rs->MoveFirst(); }), errObjectInvalid);
}

TEST_F(RecordsetTest, FindFirstNextLastPrevious)
{
    db->Execute("INSERT INTO Company VALUES (3, 'acme west'), (4, 'O\"Brien'), (5, 'Acme')");
    auto rs = db->OpenRecordset("SELECT * FROM Company ORDER BY COMPANYID");
    rs->FindFirst("Name = 'ACME'");
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_EQ(rs->Fields("COMPANYID").toInt(), 1);
    // FindNext searches from the row after the current one and compares without regard to case:
    // from row 1 it passes 'acme west', which is not equal, and stops at row 5.
    rs->FindNext("Name = 'ACME'");
    EXPECT_EQ(rs->Fields("COMPANYID").toInt(), 5);
    rs->FindNext("Name = 'ACME'");
    EXPECT_TRUE(rs->NoMatch());
    EXPECT_EQ(rs->Fields("COMPANYID").toInt(), 5);   // the current row stays
    rs->FindLast("Name LIKE 'acme%'");
    EXPECT_EQ(rs->Fields("COMPANYID").toInt(), 5);
    // Searching back from row 5, the pattern skips O"Brien and stops at 'acme west', row 3.
    rs->FindPrevious("Name LIKE 'acme%'");
    EXPECT_EQ(rs->Fields("COMPANYID").toInt(), 3);
    rs->FindFirst("COMPANYID = 4");
    EXPECT_EQ(rs->Fields("Name").toString(), "O\"Brien");
    rs->FindFirst("Company.COMPANYID > 3 AND Name <> 'Acme'");
    EXPECT_EQ(rs->Fields("COMPANYID").toInt(), 4);
    rs->FindFirst("COMPANYID = 99");
    EXPECT_TRUE(rs->NoMatch());
    // A name in the criteria that is no column is reported as a missing parameter, not as an
    // unknown field.
    EXPECT_EQ(errorOf([&] { rs->FindFirst("NoColumn = 1"); }), errTooFewParameters);
}

TEST_F(RecordsetTest, JoinedSnapshotIsReadOnlyAndFindable)
{
    db->Execute("CREATE TABLE Person (COMPANYID INTEGER, SSN TEXT COLLATE NOCASE)");
    db->Execute("INSERT INTO Person VALUES (1, '111-11-1111'), (2, '222-22-2222'), (2, 'abc')");
    // A dynaset is asked for, but rows joined from two tables cannot be changed, so the set opens
    // read-only instead of the open being refused.
    auto rs = db->OpenRecordset("SELECT Company.Name, Person.SSN FROM Company, Person WHERE Company.COMPANYID = Person.COMPANYID "
                                "ORDER BY Person.SSN",
                                dbOpenDynaset);
    EXPECT_FALSE(rs->Updatable());
    // Criteria may name fields as TABLE.COLUMN. Two joined rows belong to Bolt, so the SSN part is
    // what picks the 'abc' row.
    rs->FindFirst("Person.SSN = 'ABC' AND Company.Name = 'bolt'");
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_EQ(rs->Fields("Company.Name").toString(), "Bolt");
    EXPECT_EQ(errorOf([&] { rs->Edit(); }), errReadOnly);
    EXPECT_EQ(errorOf([&] { rs->AddNew(); }), errReadOnly);
    EXPECT_EQ(errorOf([&] { rs->Delete(); }), errReadOnly);

    auto snap = db->OpenRecordset("SELECT * FROM Company", dbOpenSnapshot);
    EXPECT_EQ(errorOf([&] { snap->AddNew(); }), errReadOnly);
    EXPECT_EQ(errorOf([&] { snap->Edit(); }), errReadOnly);
    // Edit was refused, so no buffer is open, and setting a field reports that rather than the
    // read-only number.
    EXPECT_EQ(errorOf([&] { snap->Fields("Name").setValue("x"); }), errUpdateWithoutEdit);
}

TEST_F(RecordsetTest, EditDeleteRequeryOnADynaset)
{
    auto rs = db->OpenRecordset("SELECT COMPANYID, Name AS CoName, COMPANYID * 2 AS Twice FROM Company WHERE COMPANYID > 0 ORDER BY COMPANYID");
    ASSERT_TRUE(rs->Updatable());
    EXPECT_EQ(errorOf([&] { rs->Update(); }), errUpdateWithoutEdit);
    rs->Edit();
    // CoName is an alias: the change must land in the Name column behind it, which the Scalar
    // query reads directly from the table.
    rs->Fields("CoName").setValue("Acme Corp");
    EXPECT_EQ(rs->Fields("coname").toString(), "Acme Corp");
    rs->Update();
    EXPECT_EQ(db->Scalar("SELECT Name FROM Company WHERE COMPANYID = 1").toString(), "Acme Corp");

    rs->Edit();
    rs->Fields("CoName").setValue("Never saved");
    rs->CancelUpdate();
    EXPECT_EQ(rs->Fields("CoName").toString(), "Acme Corp");

    // A computed column cannot be changed.
    rs->Edit();
    EXPECT_NE(errorOf([&] { rs->Fields("Twice").setValue(1); }), 0);
    rs->CancelUpdate();

    rs->Delete();
    // Delete leaves the set standing on the deleted row, whose fields cannot be read until a move.
    // MoveNext then goes to the row that followed, Bolt, and the deleted row drops out of the
    // count.
    EXPECT_EQ(errorOf([&] { rs->Fields("CoName").value(); }), errRecordDeleted);
    rs->MoveNext();
    EXPECT_EQ(rs->Fields("CoName").toString(), "Bolt");
    rs->MoveLast();
    EXPECT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(db->Scalar("SELECT count(*) FROM Company").toInt(), 1);

    db->Execute("INSERT INTO Company VALUES (7, 'Late')");
    // Requery runs the query again, which brings in row 7, inserted outside the set. The count is
    // then 2, Bolt and Late, and the computed Twice is 7 * 2 = 14.
    rs->Requery();
    rs->MoveLast();
    EXPECT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(rs->Fields("Twice").toInt(), 14);
}

TEST_F(RecordsetTest, ForwardOnlyAndParametersAndBareTableName)
{
    auto fwd = db->OpenRecordset("SELECT Name FROM Company WHERE COMPANYID >= ? ORDER BY 1", {Value(1)}, dbOpenForwardOnly);
    EXPECT_EQ(fwd->Fields(0).toString(), "Acme");
    fwd->MoveNext();
    EXPECT_EQ(fwd->Fields(0).toString(), "Bolt");
    // A forward-only set refuses to step back, and it takes no new rows either.
    EXPECT_EQ(errorOf([&] { fwd->MovePrevious(); }), errNotSupported);
    EXPECT_EQ(errorOf([&] { fwd->AddNew(); }), errReadOnly);

    auto table = db->OpenRecordset("Company", dbOpenTable);
    table->MoveLast();
    EXPECT_EQ(table->RecordCount(), 2);
    table->AddNew();
    // COMPANYID is left unset, which the table allows. The row is found again as 'via table'
    // because the column compares without regard to case.
    table->Fields("Name").setValue("Via table");
    table->Update();
    EXPECT_EQ(db->Scalar("SELECT count(*) FROM Company WHERE Name = 'via table'").toInt(), 1);

    EXPECT_EQ(errorOf([&] { db->OpenRecordset("SELECT * FROM Nowhere"); }), errTableNotFound);
    // A statement that returns no rows is refused without being run: the count below is still 3,
    // the two starting rows and the one added through the table set.
    EXPECT_EQ(errorOf([&] { db->OpenRecordset("DELETE FROM Company"); }), errInvalidOperation);
    EXPECT_EQ(db->Scalar("SELECT count(*) FROM Company").toInt(), 3);
}

TEST_F(RecordsetTest, RecordSetOutlivingItsDatabaseFailsCleanly)
{
    auto rs = db->OpenRecordset("SELECT * FROM Company");
    db.reset();
    // The current row can still be read and edited in the set's own buffer after the database is
    // gone. Only Update needs the database, so the refusal comes there.
    EXPECT_EQ(rs->Fields("Name").toString(), "Acme");
    rs->Edit();
    rs->Fields("Name").setValue("x");
    EXPECT_EQ(errorOf([&] { rs->Update(); }), errObjectInvalid);
}

TEST_F(RecordsetTest, CounterNumbersNewRowsAndDatesAreFindable)
{
    TableLayout t;
    t.name = "Log";
    t.counter("Num").date("When").text("What", 20);
    db->CreateTable(t);
    auto rs = db->OpenRecordset("SELECT * FROM Log");
    for (const char* what : {"first", "second"}) {
        rs->AddNew();
        // Gives "first" January 5 and "second" January 6, so the date search below can match only
        // one row. Num is never set: the counter fills it with 1 and 2.
        rs->Fields("When").setValue(Value(QDate(2015, 1, what[0] == 'f' ? 5 : 6)));
        rs->Fields("What").setValue(what);
        rs->Update();
    }
    rs->MoveLast();
    EXPECT_EQ(rs->Fields("Num").Type(), FieldType::Counter);
    EXPECT_EQ(rs->Fields("Num").toInt(), 2);
    // The brackets are needed because WHEN is an SQL keyword. A date is matched by its ISO text,
    // not by the form toString shows.
    rs->FindFirst("[When] = '2015-01-05'");
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_EQ(rs->Fields("What").toString(), "first");
    EXPECT_EQ(rs->Fields("Num").toInt(), 1);
    EXPECT_EQ(db->GetTableDef("Log").fields[0].type, FieldType::Counter);
}
