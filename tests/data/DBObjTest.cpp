/*
 * Tests the database object returned by gDatabase(): its failure log, its open and close members
 * with their counters, its query definitions and its table creators. Calls under test go through
 * gDatabase(), while handle() reads and writes the open database directly to check or prepare the
 * outcome. Message boxes are announced to boxes before the calls that show them, and Shown() keeps
 * those that appeared. The database object outlives each test, so its counters carry over and
 * tests compare them with a starting value or put them back.
 */
#include "DataFixture.h"
#include "data/DataTables.h"
#include "support/TestDatabase.h"
#include <QDate>

using data_tests::OpenDatabaseTest;

// Passes an error number straight to HandleDBError with an empty text, so a test can check the
// reaction to a number without provoking that error in the engine.
struct DBObjTestPeer {
    static short HandleDBError(DBObj& o, int number) { return o.HandleDBError(number, QString()); }
};

namespace {

const QString kAppTitle = QStringLiteral("DAR eva 2015");

// A statement of exactly n characters that the engine refuses.
QString failingStatement(int n)
{
    // The fixed parts take 37 and 3 characters, so n = 40 adds no filler and 250 adds 210 letters.
    // QString treats a negative length as zero, so 40 characters is the shortest result.
    QString s = QStringLiteral("INSERT INTO NoSuchTable (A) VALUES ('");
    const QString tail = QStringLiteral("');");
    s += QString(n - s.size() - tail.size(), QLatin1Char('x'));
    return s + tail;
}

// One row of SQLErrors. A long statement is spread over several rows: entry numbers the rows,
// partOf holds the entry of the statement's first row, and sqlNum counts its pieces from 1.
struct LogRow {
    long long entry, partOf, sqlNum;
    QString piece, calledFrom, procedure;
};

std::vector<LogRow> logRows(db::Database& d)
{
    std::vector<LogRow> rows;
    // The tests pick rows by position, so the order by Entry is needed; without it the engine may
    // return them in any order.
    auto rs = d.OpenRecordset(QStringLiteral("SELECT * FROM SQLErrors ORDER BY Entry"), db::dbOpenSnapshot);
    while (!rs->Eof()) {
        rows.push_back({rs->Fields("Entry").toLongLong(), rs->Fields("PartOf").toLongLong(), rs->Fields("SQLNum").toLongLong(),
                        rs->Fields("strSQL").toString(), rs->Fields("CalledFrom").toString(), rs->Fields("Procedure").toString()});
        rs->MoveNext();
    }
    return rows;
}

} // namespace

TEST_F(OpenDatabaseTest, FailureLogNumbersEntriesAcrossStatementsAndPieces)
{
    // At 40 characters the statement fits one piece, so it takes a single row whose PartOf equals
    // its own Entry.
    EXPECT_EQ(gDatabase().Execute(failingStatement(40), "First Step"), -1);
    const QString longOne = failingStatement(250);
    EXPECT_EQ(gDatabase().Execute(longOne, "Second Step"), -1);

    const auto rows = logRows(handle());
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].entry, 1);
    EXPECT_EQ(rows[0].partOf, 1);
    EXPECT_EQ(rows[0].sqlNum, 1);
    EXPECT_EQ(rows[0].calledFrom, "First Step");
    EXPECT_EQ(rows[0].procedure, "Execute");
    // The 250 characters split into 100, 100 and 50. Entry runs on from the first statement as 2,
    // 3 and 4, while PartOf stays at 2 and SQLNum starts again at 1. The piece for k = 3 is
    // mid(200, 100), which stops at the end of the text.
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(rows[k].entry, 1 + k);
        EXPECT_EQ(rows[k].partOf, 2);
        EXPECT_EQ(rows[k].sqlNum, k);
        EXPECT_EQ(rows[k].piece, longOne.mid(100 * (k - 1), 100));
        EXPECT_EQ(rows[k].calledFrom, "Second Step");
    }
    EXPECT_EQ(rows[3].piece.size(), 50);

    // The date of the failure, without a time of day; the error text stays empty; Err is the engine's number.
    auto rs = handle().OpenRecordset(QStringLiteral("SELECT [When], Err, Error FROM SQLErrors WHERE Entry = 1"),
                                     db::dbOpenSnapshot);
    EXPECT_EQ(rs->Fields(0).value().toDateTime().date(), QDate::currentDate());
    EXPECT_EQ(rs->Fields(0).value().toDateTime().time(), QTime(0, 0));
    EXPECT_NE(rs->Fields(1).toLongLong(), 0);
    EXPECT_TRUE(rs->Fields(2).isNull());
    // A failed statement is reported by the result and the log alone, not by a message box.
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(OpenDatabaseTest, FailureLogPiecesAtTheHundredCharacterBoundary)
{
    // Exactly 100 characters must not leave an empty second row. With 101, the last character, the
    // closing semicolon, goes into a piece of its own: rows 2 and 3 of the log, both part of 2.
    gDatabase().Execute(failingStatement(100), "A");
    EXPECT_EQ(count("SQLErrors"), 1);
    gDatabase().Execute(failingStatement(101), "B");
    const auto rows = logRows(handle());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].piece, ";");
    EXPECT_EQ(rows[2].sqlNum, 2);
    EXPECT_EQ(rows[2].partOf, 2);
}

TEST_F(OpenDatabaseTest, FailureLogCutsALabelLongerThanItsColumn)
{
    // The engine refuses text too long for its column, so the label has to be cut before the log
    // row is written or the entry would be lost. Of the 60 letters the first 50 stay.
    const QString label(60, QLatin1Char('L'));
    EXPECT_EQ(gDatabase().Execute(failingStatement(30), label), -1);
    const auto rows = logRows(handle());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].calledFrom, label.left(50));
}

TEST_F(OpenDatabaseTest, ExecuteRunsStatementsAndCountsRows)
{
    EXPECT_EQ(gDatabase().Execute("CREATE TABLE T (A INTEGER)", "Make"), 0);
    // Execute takes several statements in one text. Both inserts must have run, because the update
    // below is expected to affect two rows.
    EXPECT_EQ(gDatabase().Execute("INSERT INTO T VALUES (1); INSERT INTO T VALUES (2)", "Fill"), 0);
    EXPECT_EQ(gDatabase().Execute("UPDATE T SET A = A + 10", "Raise"), 0);
    EXPECT_EQ(gDatabase().GetNumberOfRowsAffected(), 2);
    // Exec returns the engine's own error number, where Execute returns -1, so the two results
    // can't be tested in the same way.
    EXPECT_EQ(gDatabase().Exec("UPDATE NoSuch SET A = 1"), db::errTableNotFound);
    EXPECT_EQ(gDatabase().Exec("DELETE FROM T"), 0);
    EXPECT_EQ(count("SQLErrors"), 0) << "Exec logs nothing";
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(OpenDatabaseTest, DatabaseNameIsRefusedWhileOpen)
{
    const QString name = gDatabase().GetDBName();
    EXPECT_EQ(name, folder.file("w2015.mdb"));
    boxes.ExpectMsgBox("Application Error: The Database object is already open!", ui::vbOK, kAppTitle);
    gDatabase().DatabaseName(folder.file("other.mdb"));
    boxes.VerifyAndClear();
    // VerifyAndClear settles the expectations but leaves the list of shown boxes, so buttons and
    // icon can still be checked afterwards.
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].buttons, ui::vbOKOnly);
    EXPECT_EQ(boxes.Shown()[0].icon, 0);
    EXPECT_EQ(gDatabase().GetDBName(), name);

    // Opening again does nothing more.
    EXPECT_TRUE(gDatabase().OpenDB());
    EXPECT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(gDatabase().GetConnect(), ";pwd=mzq7308");
}

TEST_F(OpenDatabaseTest, CloseDBClearsTheNameAndTheOpenMembersSayTheDatabaseIsClosed)
{
    gDatabase().CloseDB();
    EXPECT_EQ(gDatabase().GetDBName(), "");
    EXPECT_EQ(gDatabase().GetDBHandle(), nullptr);

    RecordsetPtr rs;
    // The four expectations stand in the order of the four calls below.
    boxes.ExpectMsgBox("Trying to open a snapshot when the database is not open!", ui::vbOK, kAppTitle);
    boxes.ExpectMsgBox("Trying to open a dynaset when the database is not open!", ui::vbOK, kAppTitle);
    boxes.ExpectMsgBox("Trying to open a record set when the database is not open!", ui::vbOK, kAppTitle);
    // Execute fails; its log needs a snapshot, which says so.
    boxes.ExpectMsgBox("Trying to open a snapshot when the database is not open!", ui::vbOK, kAppTitle);
    EXPECT_FALSE(gDatabase().OpenSnap(rs, "SELECT 1"));
    EXPECT_FALSE(gDatabase().OpenDyn(rs, "SELECT 1"));
    EXPECT_FALSE(gDatabase().OpenRecordSet(rs, "SELECT 1"));
    EXPECT_EQ(gDatabase().Execute("DELETE FROM SQLErrors", "Closed"), -1);
    boxes.VerifyAndClear();
    for (const auto& b : boxes.Shown()) {
        EXPECT_EQ(b.buttons, ui::vbOKOnly);
        EXPECT_EQ(b.icon, 0);
    }
    // None of the failed opens may put anything into the caller's variable.
    EXPECT_EQ(rs, nullptr);
    // TableExists raises an error on a closed database, so a caller can't mistake "closed" for "no
    // such table".
    EXPECT_THROW(gDatabase().TableExists("SQLErrors"), db::Error);

    // Reopened under a new name.
    gDatabase().DatabaseName(folder.file("w2015.mdb"));
    // CloseDB emptied the name, so it is given again before opening. The count below stays at 4,
    // so neither the new name nor the opening showed a box.
    EXPECT_TRUE(gDatabase().OpenDB());
    EXPECT_EQ(boxes.Shown().size(), 4u);
}

TEST_F(OpenDatabaseTest, OpenMembersCountTheirSetsAndReportFailuresByResult)
{
    RecordsetPtr snap, dyn, recs;
    EXPECT_FALSE(gDatabase().OpenSnap(snap, ""));
    EXPECT_TRUE(boxes.Shown().empty()) << "an empty statement fails without a message";

    // The one instance lives for the whole run: counts are taken from where they stand.
    const short snaps = gDatabase().SnapCount(), dyns = gDatabase().DynCount(), sets = gDatabase().RecordSetCount();
    ASSERT_TRUE(gDatabase().OpenSnap(snap, "SELECT * FROM SQLErrors"));
    ASSERT_TRUE(gDatabase().OpenDyn(dyn, "SELECT * FROM SQLErrors"));
    ASSERT_TRUE(gDatabase().OpenRecordSet(recs, "SELECT * FROM SQLErrors"));
    EXPECT_EQ(gDatabase().SnapCount(), snaps + 1);
    EXPECT_EQ(gDatabase().DynCount(), dyns + 1);
    EXPECT_EQ(gDatabase().RecordSetCount(), sets + 1);
    // OpenRecordSet yields a dynaset, yet it is counted by RecordSetCount; DynCount rose by only
    // one, for the OpenDyn call.
    EXPECT_EQ(recs->Type(), db::dbOpenDynaset);

    // A failing open leaves the caller's variable as it was.
    db::Recordset* before = snap.get();
    EXPECT_FALSE(gDatabase().OpenSnap(snap, "SELECT * FROM NoSuchTable"));
    EXPECT_EQ(snap.get(), before);
    // A missing table is reported by the false result alone. Only some engine errors bring a
    // message box, as the test of HandleDBError shows.
    EXPECT_TRUE(boxes.Shown().empty());

    // Closing also resets the caller's pointer. A second close differs by member: CloseSnap
    // accepts a null pointer and returns true, while CloseDyn raises an error, so the calls are
    // not interchangeable.
    EXPECT_TRUE(gDatabase().CloseSnap(snap));
    EXPECT_EQ(snap, nullptr);
    EXPECT_TRUE(gDatabase().CloseSnap(snap)) << "closing nothing is tolerated";
    EXPECT_TRUE(gDatabase().CloseDyn(dyn));
    EXPECT_EQ(dyn, nullptr);
    EXPECT_THROW(gDatabase().CloseDyn(dyn), db::Error) << "CloseDyn passes its failure on";
    EXPECT_TRUE(gDatabase().CloseRecordSet(recs));
    EXPECT_EQ(gDatabase().RecordSetCount(), sets);
}

namespace {

// Brings the record-set counter of the one instance to n: opens sets that the test closes itself
// (counted up), or closes nothing (counted down).
void setRecordSetCount(short n)
{
    // Closing a set with its own Close bypasses CloseRecordSet, so the counter keeps the increase.
    // On the way down rs is still null, since the first loop did not run, and CloseRecordSet
    // counts down all the same.
    RecordsetPtr rs;
    while (gDatabase().RecordSetCount() < n) {
        // ASSERT_TRUE returns from this function only, and it needs a void function. After a
        // failure here the calling test goes on with the counter short of n.
        ASSERT_TRUE(gDatabase().OpenRecordSet(rs, "SELECT * FROM SQLErrors"));
        rs->Close();
    }
    while (gDatabase().RecordSetCount() > n)
        gDatabase().CloseRecordSet(rs);
}

} // namespace

TEST_F(OpenDatabaseTest, CloseRecordSetBeyondItsOpensLeavesLaterSetsOpen)
{
    // What CloseRecordSet does depends on whether the counter is below zero, so the test needs a
    // known zero and not just a difference from the value found.
    const short start = gDatabase().RecordSetCount();
    setRecordSetCount(0);
    RecordsetPtr a, b, none;
    ASSERT_TRUE(gDatabase().OpenRecordSet(a, "SELECT * FROM SQLErrors"));
    EXPECT_TRUE(gDatabase().CloseRecordSet(a));
    EXPECT_EQ(a, nullptr);
    ASSERT_TRUE(gDatabase().OpenRecordSet(b, "SELECT * FROM SQLErrors"));
    // The counter is 1 here, with b open. The two closes of a null pointer take it to 0 and then
    // to -1.
    EXPECT_TRUE(gDatabase().CloseRecordSet(none));
    EXPECT_TRUE(gDatabase().CloseRecordSet(none)); // one close too many still counts down
    EXPECT_EQ(gDatabase().RecordSetCount(), -1);
    EXPECT_TRUE(gDatabase().CloseRecordSet(b));    // below zero: nothing is closed
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->IsOpen());
    EXPECT_EQ(gDatabase().RecordSetCount(), -1);
    // CloseRecordSet left b open, so the test closes it directly, which doesn't touch the counter.
    b->Close();

    // Back to where the other tests left it.
    setRecordSetCount(start);
}

TEST_F(OpenDatabaseTest, EngineErrorsShowMessagesFor3204And3219Only)
{
    RecordsetPtr snap;
    // A statement that is no query cannot be opened as a record set: an invalid operation.
    boxes.ExpectMsgBox("The Database " + folder.file("w2015.mdb") + " reports an invalid operation.  Please investigate",
                       ui::vbOK, kAppTitle);
    EXPECT_FALSE(gDatabase().OpenSnap(snap, "DELETE FROM SQLErrors"));
    boxes.VerifyAndClear();
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].buttons, ui::vbOKOnly);
    EXPECT_EQ(boxes.Shown()[0].icon, 0);

    boxes.ExpectMsgBox("The Database " + folder.file("w2015.mdb") + " already exists. Please choose another name.",
                       ui::vbOK, kAppTitle);
    // HandleDBError turns an error number into -1, with or without a box, and 0 into 0. The
    // unchanged total of two boxes at the end shows that errTableNotFound stayed silent.
    EXPECT_EQ(DBObjTestPeer::HandleDBError(gDatabase(), db::errDatabaseExists), -1);
    boxes.VerifyAndClear();
    EXPECT_EQ(DBObjTestPeer::HandleDBError(gDatabase(), db::errTableNotFound), -1);
    EXPECT_EQ(DBObjTestPeer::HandleDBError(gDatabase(), 0), 0);
    EXPECT_EQ(boxes.Shown().size(), 2u);
}

TEST_F(OpenDatabaseTest, CreateQDTwiceWithOneNameRemovesTheOldDefinition)
{
    EXPECT_EQ(gDatabase().CreateQD("qErrors", "SELECT Entry FROM SQLErrors"), "qErrors");
    // An empty result doesn't mean that nothing changed: the second call fails on the taken name
    // and also deletes the definition that held it. That is why the third call, with the same
    // arguments, succeeds.
    EXPECT_EQ(gDatabase().CreateQD("qErrors", "SELECT PartOf FROM SQLErrors"), "");
    EXPECT_FALSE(handle().QueryDefNames().contains("qErrors"));
    EXPECT_EQ(gDatabase().CreateQD("qErrors", "SELECT PartOf FROM SQLErrors"), "qErrors");
    EXPECT_TRUE(handle().QueryDefNames().contains("qErrors"));
    EXPECT_EQ(gDatabase().CreateQD("bad", "SELECT FROM WHERE"), "");

    EXPECT_EQ(gDatabase().DeleteQD("qErrors"), "qErrors");
    // Deleting a definition that is gone raises an error, whereas CreateQD reports its failures by
    // an empty name.
    EXPECT_THROW(gDatabase().DeleteQD("qErrors"), db::Error);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(OpenDatabaseTest, TableExistsMatchesTheExactCase)
{
    // Names are compared by exact case, so a caller must spell a table as it was created.
    EXPECT_TRUE(gDatabase().TableExists("SQLErrors"));
    EXPECT_FALSE(gDatabase().TableExists("sqlerrors"));
    EXPECT_FALSE(gDatabase().TableExists("NoSuch"));
    gDatabase().CreateQD("qView", "SELECT 1");
    EXPECT_FALSE(gDatabase().TableExists("qView")) << "a query definition is no table";
}

TEST_F(OpenDatabaseTest, CreatorsBuildTheirTablesWithTheirRules)
{
    EXPECT_TRUE(gDatabase().CreateID());
    EXPECT_TRUE(gDatabase().CreateEINList());
    EXPECT_TRUE(gDatabase().CreateStateID());
    EXPECT_TRUE(gDatabase().CreateEfileAccount());
    EXPECT_TRUE(gDatabase().CreateEfileLog());
    EXPECT_TRUE(gDatabase().CreateIRSPostal());
    for (const char* t : {"ID", "EIN_Validation", "StateID", "EfileAccount", "EfileLog", "IRS_Postal"})
        EXPECT_TRUE(gDatabase().TableExists(t)) << t;

    // The e-file transfer tables, from the layouts of the e-file folder.
    const auto tables = handle().TableDefs().size();
    // Pointers to member functions let one loop call all the creators on the one instance. The
    // array has 15 entries, and the table count below must rise by the same number, so a creator
    // added here needs that figure changed too.
    bool (DBObj::*efile[])() = {&DBObj::CreateIRS1095B, &DBObj::CreateIRS1095B2, &DBObj::CreateIRS1095C,
                                &DBObj::CreateIRS1095C2, &DBObj::CreateIRS1094C,  &DBObj::CreateIRSA,
                                &DBObj::CreateEfileIRSA, &DBObj::CreateIRSC,      &DBObj::CreateEfileIRSC,
                                &DBObj::CreateIRSF,      &DBObj::CreateEfileIRSF, &DBObj::CreateIRSK,
                                &DBObj::CreateEfileIRSK, &DBObj::CreateIRST,      &DBObj::CreateEfileIRST};
    for (auto create : efile)
        EXPECT_TRUE((gDatabase().*create)());
    EXPECT_EQ(handle().TableDefs().size(), tables + 15);
    EXPECT_TRUE(gDatabase().TableExists("IRS_1095C"));

    // The ones that make nothing.
    const auto before = handle().TableDefs().size();
    EXPECT_FALSE(gDatabase().CreateTempW3());
    EXPECT_FALSE(gDatabase().CreateTempW3C());
    EXPECT_FALSE(gDatabase().CreateTemp1096());
    EXPECT_FALSE(gDatabase().CreatePrintW2());
    EXPECT_FALSE(gDatabase().CreateNOXML());
    EXPECT_EQ(handle().TableDefs().size(), before);

    // Existing tables: the e-file notice's creator returns false quietly, the others raise.
    handle().Execute("INSERT INTO EfileAccount (UserID) VALUES ('ABC')");
    // The row inserted above is the witness: a count still at 1 shows that the refused creator did
    // not drop and rebuild the table.
    EXPECT_FALSE(gDatabase().CreateEfileAccount());
    EXPECT_EQ(count("EfileAccount"), 1);
    EXPECT_THROW(gDatabase().CreateEfileLog(), db::Error);
    EXPECT_TRUE(boxes.Shown().empty());

    // Defaults.
    EXPECT_EQ(handle().Scalar("SELECT AccountCreated FROM EfileAccount").toString(), "0");
    handle().Execute("INSERT INTO EfileLog (CompanyID, TaxForm) VALUES (1, '1095C')");
    // A Null could read as false too, so the second check is what proves a stored default.
    EXPECT_FALSE(handle().Scalar("SELECT Filed FROM EfileLog").toBool());
    EXPECT_FALSE(handle().Scalar("SELECT Filed FROM EfileLog").isNull());

    // StateID: empty texts pass, Null in the three required columns does not.
    handle().Execute("INSERT INTO StateID (Comp_ID, CompName, State) VALUES ('', '', '')");
    handle().Execute("INSERT INTO StateID (Comp_ID, CompName, State, StateID) VALUES ('1', 'A', 'NY', '')");
    for (const char* sql : {"INSERT INTO StateID (CompName, State) VALUES ('A', 'NY')",
                            "INSERT INTO StateID (Comp_ID, State) VALUES ('1', 'NY')",
                            "INSERT INTO StateID (Comp_ID, CompName, State) VALUES ('1', 'A', NULL)"}) {
        // EXPECT_THROW checks only the type of the error. Catching it here allows a check of the
        // number, and ADD_FAILURE covers a statement that raises nothing.
        try {
            handle().Execute(sql);
            ADD_FAILURE() << sql;
        } catch (const db::Error& e) {
            EXPECT_EQ(e.number(), db::errRequired) << sql;
        }
    }

    // Keys and sizes.
    handle().Execute("INSERT INTO ID (ProgramName, Version, NumberStarts) VALUES ('ACA', 1.5, 1)");
    // This row repeats ProgramName and Version and differs only in NumberStarts, which doesn't
    // save it. The next one has a new version and is refused for its empty ProgramName.
    EXPECT_THROW(handle().Execute("INSERT INTO ID (ProgramName, Version, NumberStarts) VALUES ('ACA', 1.5, 2)"), db::Error);
    EXPECT_THROW(handle().Execute("INSERT INTO ID (ProgramName, Version, NumberStarts) VALUES ('', 2, 2)"), db::Error);
    try {
        handle().Execute("INSERT INTO IRS_Postal (Name) VALUES ('" + QString(51, QLatin1Char('N')) + "')");
        ADD_FAILURE();
    } catch (const db::Error& e) {
        EXPECT_EQ(e.number(), db::errFieldTooSmall);
    }
    EXPECT_THROW(handle().Execute("INSERT INTO EfileAccount (PartnerWebAddress) VALUES ('" + QString(151, QLatin1Char('w')) + "')"),
                 db::Error);
    // Entry has to be unique by itself: the second row has another date and SQLNum and still
    // fails. PartOf is no such key, since the pieces of one statement share it. When is a reserved
    // word in SQL, hence the brackets.
    handle().Execute("INSERT INTO SQLErrors ([When], Entry, SQLNum, Err, PartOf) VALUES ('2015-01-01', 7, 1, 1, 7)");
    try {
        handle().Execute("INSERT INTO SQLErrors ([When], Entry, SQLNum, Err, PartOf) VALUES ('2015-01-02', 7, 2, 1, 7)");
        ADD_FAILURE();
    } catch (const db::Error& e) {
        EXPECT_EQ(e.number(), db::errDuplicateKey);
    }
}

TEST_F(OpenDatabaseTest, ColumnOrderOfTheCreatedTablesIsTheLayoutOrder)
{
    gDatabase().CreateEfileAccount();
    const db::TableDef def = handle().GetTableDef("EfileAccount");
    // This has to be a fatal check, because indexing fields[12] in a shorter list would be
    // undefined behaviour.
    ASSERT_EQ(def.fields.size(), 18u);
    EXPECT_EQ(def.fields.front().name, "Efile_FIRSTNAME");
    EXPECT_EQ(def.fields[12].name, "Efile_PASSWORD");
    EXPECT_EQ(def.fields.back().name, "AccountCreated");
    const db::TableDef log = handle().GetTableDef("SQLErrors");
    // The log's columns are compared as a whole list, so a column added, renamed or moved in
    // SQLErrors makes this fail.
    QStringList names;
    for (const auto& f : log.fields)
        names << f.name;
    EXPECT_EQ(names, QStringList({"When", "Entry", "CalledFrom", "SQLNum", "strSQL", "Procedure", "Err", "Error", "PartOf"}));
}
