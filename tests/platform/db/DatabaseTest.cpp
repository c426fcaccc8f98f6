// The encrypted file, the original engine's refusals and the table definition services.
#include "platform/db/Database.h"
#include "platform/db/SchemaObjects.h"
#include "support/ProgramFolder.h"
#include "support/TestDatabase.h"
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace db;
using testing_support::CreateEmptyDatabase;
using testing_support::ProgramFolder;
using testing_support::TestDatabasePassword;

namespace {

// Turns the outcome of a call into a number: the number of the Error it throws, or 0 when it
// returns. One comparison with an err constant therefore checks both that the call fails and why.
// An exception of another type is not caught here and fails the test that made the call.
int errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Error& e) {
        return e.number();
    }
    return 0;
}

// Reads the file past the database engine, as it lies on disk. The result of the open is not
// looked at, so a file that cannot be opened reads as an empty array; a check that something is
// absent from the bytes needs a check of their size first.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The table most tests here share. The arguments of text are name, size, required, zero length
// allowed and default: Name must be given and refuses '', State must be given but takes ''. The
// default of Flag is an SQL literal with its quotes. The order of the fields counts, since tests
// reach them by index: Note is 2, Flag is 5, and a column added later becomes 9.
TableLayout peopleLayout()
{
    TableLayout t;
    t.name = QStringLiteral("People");
    t.longInt(QStringLiteral("ID"), QString(), true)
        .text(QStringLiteral("Name"), 50, true, false)
        .text(QStringLiteral("Note"), 10)
        .text(QStringLiteral("State"), 2, true, true)
        .boolean(QStringLiteral("Active"))
        .text(QStringLiteral("Flag"), 1, false, true, QStringLiteral("'N'"))
        .date(QStringLiteral("Born"))
        .currency(QStringLiteral("Pay"))
        .memo(QStringLiteral("Remarks"))
        .index(QStringLiteral("PrimaryKey"), {QStringLiteral("ID")}, true, true);
    return t;
}

class DatabaseTest : public ::testing::Test {
protected:
    // Must stay declared before db: members are built in this order, so the folder is there when
    // the database is made in it, and destroyed in reverse, so the database goes before its
    // folder.
    ProgramFolder folder{false};
    std::unique_ptr<Database> db = CreateEmptyDatabase(folder);
};

} // namespace

TEST_F(DatabaseTest, FileIsEncryptedAndOpensOnlyWithItsPassword)
{
    db->Execute("CREATE TABLE T (A TEXT)");
    db->Execute("INSERT INTO T VALUES ('secret value')");
    const QString path = db->Path();
    // Closed before the bytes are read. While a connection is open the row may still lie in a log
    // beside the file, and the search for its text would then prove nothing about the file.
    db->Close();
    const QByteArray bytes = fileBytes(path);
    // An empty or unread file would pass both checks below, so the size is asserted first.
    ASSERT_GT(bytes.size(), 100);
    // A plain SQLite file starts with this text, so its absence shows that the header is encrypted
    // too and not just the rows.
    EXPECT_FALSE(bytes.startsWith("SQLite format 3"));
    EXPECT_FALSE(bytes.contains("secret value"));

    auto again = Database::Open(path, TestDatabasePassword());
    EXPECT_EQ(again->Scalar("SELECT A FROM T").toString(), "secret value");
    again->Close();

    // No password at all is refused with the same number as a wrong one, while a missing file has
    // a number of its own. Create refuses a file that exists even when the password given is the
    // right one.
    EXPECT_EQ(errorOf([&] { Database::Open(path, QString()); }), errNotValidPassword);
    EXPECT_EQ(errorOf([&] { Database::Open(path, "another"); }), errNotValidPassword);
    EXPECT_EQ(errorOf([&] { Database::Open(folder.file("missing.mdb"), TestDatabasePassword()); }), errFileNotFound);
    EXPECT_EQ(errorOf([&] { Database::Create(path, TestDatabasePassword()); }), errDatabaseExists);
}

// The key made from the password for a file is kept for the next opens of that file: it must
// still open the file and its copies with their password only, and another file with its own.
TEST_F(DatabaseTest, FileOpenedAgainStillOpensOnlyWithItsPassword)
{
    db->Execute("CREATE TABLE T (A TEXT)");
    db->Execute("INSERT INTO T VALUES ('kept')");
    const QString path = db->Path();
    db->Close();
    // The second round opens the file when a key for it has already been kept, in both ways of
    // opening. Each round adds one row, so the table ends with 1 + 2 = 3 rows, the count the copy
    // must show below.
    for (int i = 0; i < 2; ++i) {
        auto checked = Database::OpenReadOnly(path, TestDatabasePassword());
        EXPECT_EQ(checked->Scalar("SELECT A FROM T").toString(), "kept");
        checked->Close();
        auto opened = Database::Open(path, TestDatabasePassword());
        opened->Execute("INSERT INTO T VALUES ('more')");
        opened->Close();
    }
    EXPECT_EQ(errorOf([&] { Database::Open(path, "another"); }), errNotValidPassword);
    // The right password with one character more must fail as well, although the key of the right
    // one is at hand by now.
    EXPECT_EQ(errorOf([&] { Database::OpenReadOnly(path, TestDatabasePassword() + "x"); }), errNotValidPassword);

    const QString copy = folder.file("copy.mdb");
    ASSERT_TRUE(QFile::copy(path, copy));
    // The copy is tried with a wrong password first, before any open of it has succeeded.
    EXPECT_EQ(errorOf([&] { Database::Open(copy, "another"); }), errNotValidPassword);
    EXPECT_EQ(Database::Open(copy, TestDatabasePassword())->Scalar("SELECT COUNT(*) FROM T").toInt(), 3);

    const QString other = folder.file("other.mdb");
    // The handle is a temporary that ends with this statement, so the file is let go before it is
    // opened again below.
    Database::Create(other, "other password")->Execute("CREATE TABLE U (B TEXT)");
    // This password has just opened another file; the key kept for that one must not be accepted
    // here, nor hide that this file has a different password.
    EXPECT_EQ(errorOf([&] { Database::Open(other, TestDatabasePassword()); }), errNotValidPassword);
    EXPECT_EQ(Database::Open(other, "other password")->Scalar("SELECT COUNT(*) FROM U").toInt(), 0);
}

TEST_F(DatabaseTest, FileThatIsNoDatabaseIsRefused)
{
    // Two kinds of content: 36 characters repeated 200 times, which is 7200 bytes of plain text,
    // and nothing at all. The empty file matters because SQLite by itself takes a file of zero
    // length for a new, empty database; Open has to refuse it instead.
    for (const QByteArray& content : {QByteArray("just some text, no database at all; " ).repeated(200), QByteArray()}) {
        const QString path = folder.file("not.mdb");
        QFile::remove(path);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        EXPECT_EQ(errorOf([&] { Database::Open(path, TestDatabasePassword()); }), errNotValidPassword);
    }
}

TEST_F(DatabaseTest, TextComparisonAndOrderIgnoreCase)
{
    db->CreateTable(peopleLayout());
    db->Execute("INSERT INTO People (ID, Name, State) VALUES (1, 'bravo', 'NY'), (2, 'Alpha', 'ny'), (3, 'charlie', 'CA')");
    // Both 'NY' and 'ny' equal 'Ny', hence 2. The statement asks for no collation, so the rule has
    // to come from the table that CreateTable made.
    EXPECT_EQ(db->Scalar("SELECT count(*) FROM People WHERE State = 'Ny'").toInt(), 2);
    EXPECT_EQ(db->Scalar("SELECT ID FROM People WHERE Name = 'ALPHA'").toInt(), 2);
    EXPECT_EQ(db->Scalar("SELECT count(*) FROM People WHERE Name LIKE 'b%'").toInt(), 1);
    auto rs = db->OpenRecordset("SELECT Name FROM People ORDER BY Name", dbOpenSnapshot);
    // The rows went in as bravo, Alpha, charlie, so the expected list differs from the order of
    // insertion. The field is fetched as "name" although the column is Name: lookup in a recordset
    // ignores case too.
    QStringList order;
    for (; !rs->Eof(); rs->MoveNext())
        order << rs->Fields("name").toString();
    EXPECT_EQ(order, QStringList({"Alpha", "bravo", "charlie"}));
}

TEST_F(DatabaseTest, LayoutRefusalsCarryTheOriginalNumbers)
{
    db->CreateTable(peopleLayout());
    db->Execute("INSERT INTO People (ID, Name, State) VALUES (1, 'Ann', 'NY')");
    // Each statement runs against a table that holds only the row with ID 1. The cases can use ID
    // 2 again and again because none of them succeeds. Sizes are passed by one character: 'NYC'
    // has 3 where State takes 2, and the note has 11 where Note takes 10. An unknown column is
    // answered as a missing parameter, not as a missing field, and "people" collides with People.
    struct Case {
        const char* sql;
        int number;
    } cases[] = {
        {"INSERT INTO People (ID, Name, State) VALUES (2, 'x', 'NYC')", errFieldTooSmall},
        {"INSERT INTO People (ID, Name, State, Note) VALUES (2, 'x', 'NY', '12345678901')", errFieldTooSmall},
        {"INSERT INTO People (ID, Name) VALUES (2, 'x')", errRequired},            // State required
        {"INSERT INTO People (ID, State) VALUES (2, 'NY')", errRequired},          // Name required
        {"INSERT INTO People (Name, State) VALUES ('x', 'NY')", errRequired},      // ID required
        {"INSERT INTO People (ID, Name, State) VALUES (2, '', 'NY')", errZeroLength},
        {"UPDATE People SET Name = '' WHERE ID = 1", errZeroLength},
        {"INSERT INTO People (ID, Name, State) VALUES (1, 'Bob', 'NY')", errDuplicateKey},
        {"INSERT INTO Nowhere VALUES (1)", errTableNotFound},
        {"SELECT NoSuchColumn FROM People", errTooFewParameters},
        {"SELEC * FROM People", errSyntax},
        {"CREATE TABLE people (A TEXT)", errTableExists},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf([&] { db->Execute(c.sql); }), c.number) << c.sql;

    // A required text that allows zero length takes ''; a 50-character name fits, 51 does not.
    db->Execute("INSERT INTO People (ID, Name, State) VALUES (2, 'Bea', '')");
    const QString fifty(50, QLatin1Char('x'));
    // The name is bound as a parameter here, so the size rule is shown to hold for bound values as
    // well as for literals in the statement.
    db->Execute("INSERT INTO People (ID, Name, State) VALUES (3, ?, 'NY')", {Value(fifty)});
    EXPECT_EQ(errorOf([&] { db->Execute("INSERT INTO People (ID, Name, State) VALUES (4, ?, 'NY')", {Value(fifty + "y")}); }),
              errFieldTooSmall);
    // The statement fails as a whole: nothing of a refused multi-row insert stays.
    EXPECT_EQ(errorOf([&] { db->Execute("INSERT INTO People (ID, Name, State) VALUES (10, 'ok', 'NY'), (11, '', 'NY')"); }),
              errZeroLength);
    // IDs 1, 2 and 3 are left. Row 10 was valid by itself, so a count of 4 would mean that a
    // refused statement had kept its first row.
    EXPECT_EQ(db->Scalar("SELECT count(*) FROM People").toInt(), 3);
    // A duplicate key differing only in letter case is a duplicate too.
    TableLayout codes;
    codes.name = "Codes";
    codes.text("Code", 5).index("PrimaryKey", {"Code"}, true, true);
    db->CreateTable(codes);
    db->Execute("INSERT INTO Codes VALUES ('abc')");
    EXPECT_EQ(errorOf([&] { db->Execute("INSERT INTO Codes VALUES ('ABC')"); }), errDuplicateKey);
}

TEST_F(DatabaseTest, DefaultsOfANewRow)
{
    db->CreateTable(peopleLayout());
    db->Execute("INSERT INTO People (ID, Name, State) VALUES (1, 'Ann', 'NY')");
    auto rs = db->OpenRecordset("SELECT Active, Flag, Born, Note FROM People", dbOpenSnapshot);
    // A boolean that is not given reads as 0, not as Null, unlike the date and the text without a
    // default below.
    EXPECT_EQ(rs->Fields("Active").value(), Value(0));
    // The stored default is the literal 'N' with quotes; a new row must hold its value, the bare
    // letter.
    EXPECT_EQ(rs->Fields("Flag").toString(), "N");
    EXPECT_TRUE(rs->Fields("Born").isNull());
    EXPECT_TRUE(rs->Fields("Note").isNull());
}

TEST_F(DatabaseTest, TableDefsReportTheLayout)
{
    db->CreateTable(peopleLayout());
    TableLayout other;
    other.name = "Other";
    other.counter("Num").single("S").dbl("D").byte("B").integer("I", "0", true);
    db->CreateTable(other);
    // Gives the database a view, so that the list of tables below has something to leave out.
    db->CreateQueryDef("qPeople", "SELECT * FROM People");
    // The name is written in another case than the table's; the attribute must still land on
    // Other, as defs[1] shows.
    db->SetTableAttributes("other", 2);

    const std::vector<TableDef> defs = db->TableDefs();
    ASSERT_EQ(defs.size(), 2u);   // no view, no bookkeeping table
    // People stands before Other, so the list is not sorted by name; here it follows the order in
    // which the tables were made.
    EXPECT_EQ(defs[0].name, "People");
    EXPECT_EQ(defs[0].attributes, 0);
    EXPECT_EQ(defs[1].attributes, 2);
    const TableLayout expected = peopleLayout();
    ASSERT_EQ(defs[0].fields.size(), expected.fields.size());
    for (size_t i = 0; i < expected.fields.size(); ++i) {
        const FieldDef& want = expected.fields[i];
        const FieldDef& got = defs[0].fields[i];
        EXPECT_EQ(got.name, want.name);
        EXPECT_EQ(got.type, want.type) << want.name.toStdString();
        EXPECT_EQ(got.required, want.required) << want.name.toStdString();
        // Size and zero length are compared for text fields only; for the other types this test
        // makes no demand on what is reported.
        if (want.type == FieldType::Text) {
            EXPECT_EQ(got.size, want.size) << want.name.toStdString();
            EXPECT_EQ(got.allowZeroLength, want.allowZeroLength) << want.name.toStdString();
        }
    }
    // The definition gives the default back as SQL text, quotes included, just as peopleLayout
    // wrote it.
    EXPECT_EQ(defs[0].fields[5].defaultValue, "'N'");
    const std::vector<FieldType> otherTypes = {FieldType::Counter, FieldType::Single, FieldType::Double, FieldType::Byte,
                                               FieldType::Integer};
    for (size_t i = 0; i < otherTypes.size(); ++i)
        EXPECT_EQ(defs[1].fields[i].type, otherTypes[i]) << i;
    EXPECT_TRUE(defs[1].fields[4].required);

    EXPECT_TRUE(db->TableExists("People"));
    // TableExists compares names exactly, while GetTableDef below finds People under "PEOPLE".
    // Code that passes a name on from one to the other has to keep this difference in mind.
    EXPECT_FALSE(db->TableExists("people"));
    EXPECT_FALSE(db->TableExists("qPeople"));
    EXPECT_EQ(db->GetTableDef("PEOPLE").name, "People");
    EXPECT_EQ(errorOf([&] { db->GetTableDef("Nope"); }), errTableNotFound);
    // The number for a missing table depends on the call: GetTableDef and DropTable give
    // errTableNotFound, SetTableAttributes gives errItemNotFound.
    EXPECT_EQ(errorOf([&] { db->SetTableAttributes("Nope", 2); }), errItemNotFound);
    EXPECT_EQ(errorOf([&] { db->CreateTable(other); }), errTableExists);

    // A dropped table's attribute does not pass to a new table of the same name.
    db->DropTable("Other");
    // The second drop fails, which proves that the first one removed the table before it is made
    // again.
    EXPECT_EQ(errorOf([&] { db->DropTable("Other"); }), errTableNotFound);
    db->CreateTable(other);
    EXPECT_EQ(db->TableAttributes("Other"), 0);
}

TEST_F(DatabaseTest, AddColumnAndRenameColumnKeepRowsOrderAndIndexes)
{
    db->CreateTable(peopleLayout());
    db->Execute("INSERT INTO People (ID, Name, State, Note) VALUES (1, 'Ann', 'NY', 'n1'), (2, 'Bob', 'CA', 'n2')");
    FieldDef extra;
    extra.name = "Extra";
    extra.type = FieldType::Text;
    extra.size = 3;
    extra.required = true;   // rows already there keep Null, new rows must give it
    db->AddColumn("People", extra);
    EXPECT_EQ(errorOf([&] { db->Execute("INSERT INTO People (ID, Name, State) VALUES (3, 'Cy', 'NY')"); }), errRequired);
    EXPECT_EQ(errorOf([&] { db->Execute("INSERT INTO People (ID, Name, State, Extra) VALUES (3, 'Cy', 'NY', 'abcd')"); }),
              errFieldTooSmall);
    EXPECT_EQ(errorOf([&] { db->AddColumn("People", extra); }), errFieldDefinedTwice);

    // The old name is matched without regard to case, and the new one is taken as written. The
    // field has to keep its place, so Comment is expected at index 2, where Note was, with its
    // size of 10.
    db->RenameColumn("People", "note", "Comment");
    const TableDef td = db->GetTableDef("People");
    QStringList names;
    for (const FieldDef& f : td.fields)
        names << f.name;
    EXPECT_EQ(names, QStringList({"ID", "Name", "Comment", "State", "Active", "Flag", "Born", "Pay", "Remarks", "Extra"}));
    EXPECT_EQ(td.fields[2].size, 10);
    EXPECT_TRUE(td.fields[9].required);
    auto rs = db->OpenRecordset("SELECT * FROM People ORDER BY ID", dbOpenSnapshot);
    // The count is asked for after going to the last record; MoveFirst then returns to ID 1, whose
    // note and default flag must have survived both changes.
    rs->MoveLast();
    EXPECT_EQ(rs->RecordCount(), 2);
    rs->MoveFirst();
    EXPECT_EQ(rs->Fields("Comment").toString(), "n1");
    EXPECT_EQ(rs->Fields("Flag").toString(), "N");
    rs->Close();
    // The rules and the unique index came along.
    EXPECT_EQ(errorOf([&] { db->Execute("INSERT INTO People (ID, Name, State, Extra) VALUES (1, 'Dup', 'NY', 'x')"); }),
              errDuplicateKey);
    // Eleven characters in Comment: the limit of 10 set for Note must go on holding under the new
    // name.
    EXPECT_EQ(errorOf([&] { db->Execute("INSERT INTO People (ID, Name, State, Comment, Extra) VALUES (5, 'Z', 'NY', '12345678901', 'x')"); }),
              errFieldTooSmall);
    EXPECT_EQ(errorOf([&] { db->RenameColumn("People", "Nope", "X"); }), errItemNotFound);
    // State exists already, and a difference in case alone does not make "state" a new name.
    EXPECT_EQ(errorOf([&] { db->RenameColumn("People", "Name", "state"); }), errFieldDefinedTwice);
    EXPECT_TRUE(db->IntegrityCheck());
}

TEST_F(DatabaseTest, QueryDefinitionsAreViews)
{
    db->CreateTable(peopleLayout());
    db->Execute("INSERT INTO People (ID, Name, State) VALUES (1, 'Ann', 'NY')");
    // The closing semicolon must be accepted in a definition, and 'ny' has to find the row with
    // 'NY', so the case rule of the table works inside a view as well.
    db->CreateQueryDef("qNY", "SELECT Name FROM People WHERE State = 'ny';");
    // Names of queries collide without regard to case, and DeleteQueryDef below finds qNY as "qny"
    // in the same way.
    EXPECT_EQ(errorOf([&] { db->CreateQueryDef("QNY", "SELECT 1"); }), errObjectExists);
    EXPECT_EQ(db->QueryDefNames(), QStringList({"qNY"}));
    EXPECT_EQ(db->Scalar("SELECT Name FROM qNY WHERE Name = 'ANN'").toString(), "Ann");
    db->DeleteQueryDef("qny");
    EXPECT_TRUE(db->QueryDefNames().isEmpty());
    EXPECT_EQ(errorOf([&] { db->DeleteQueryDef("qNY"); }), errItemNotFound);
}

TEST_F(DatabaseTest, AttachAnotherFileWithItsOwnPassword)
{
    {
        // The block ends the handle on this file before it is attached to the other connection.
        auto prior = CreateEmptyDatabase(folder, "prior.mdb", "otherpw");
        prior->Execute("CREATE TABLE Company (Name TEXT)");
        prior->Execute("INSERT INTO Company VALUES ('Old Co')");
    }
    // Both failed attempts use the name "prior" that the good one takes afterwards, so a refused
    // attach must leave the name free.
    EXPECT_EQ(errorOf([&] { db->Attach(folder.file("prior.mdb"), "wrong", "prior"); }), errNotValidPassword);
    EXPECT_EQ(errorOf([&] { db->Attach(folder.file("none.mdb"), "otherpw", "prior"); }), errFileNotFound);
    // SQLite's own ATTACH can create a file that is missing; here the refusal must not leave a new
    // one behind.
    EXPECT_FALSE(QFileInfo::exists(folder.file("none.mdb")));
    db->Attach(folder.file("prior.mdb"), "otherpw", "prior");
    EXPECT_EQ(db->Scalar("SELECT Name FROM prior.Company").toString(), "Old Co");
    // The copy goes into the main database, so it is still there when the attached file is
    // detached.
    db->Execute("CREATE TABLE v2014Company AS SELECT * FROM prior.Company");
    db->Detach("prior");
    EXPECT_EQ(db->Scalar("SELECT count(*) FROM v2014Company").toInt(), 1);
}

// What an attached file holds under a name is what the engine built from its statements: a view
// stays a view whatever type its schema row claims, a statement's own name counts, and a virtual
// table (of a module the engine lacks, or one it has) is a table of another kind.
TEST_F(DatabaseTest, ObjectsOfAnAttachedFileAreJudgedByWhatTheEngineBuilt)
{
    {
        auto other = CreateEmptyDatabase(folder, "other.mdb", "otherpw");
        other->Execute("CREATE TABLE Rows (A TEXT)");
        other->Execute("CREATE TABLE Plain (A TEXT)");
        other->Execute("CREATE VIEW Shown AS SELECT * FROM Rows");
        other->Execute("CREATE VIEW Lying AS WITH m AS (SELECT * FROM Rows) SELECT * FROM m");
        other->Execute("CREATE INDEX Indexed ON Rows (A)");
        other->Execute("CREATE TABLE Misnamed (A TEXT)");
        other->Execute("CREATE TABLE Unknown (A TEXT)");
        // SQLite refuses changes to sqlite_master unless this is on. The updates below make rows
        // that no ordinary statement would write: a view whose type says table, and two rows whose
        // statement no longer fits what was created. Their rootpage becomes 0 because a view or
        // virtual table has no pages of its own.
        other->Execute("PRAGMA writable_schema = ON");
        other->Execute("UPDATE sqlite_master SET type = 'table' WHERE name = 'Lying'");
        other->Execute("UPDATE sqlite_master SET sql = 'CREATE VIEW Renamed AS SELECT * FROM Rows', rootpage = 0 WHERE name = 'Misnamed'");
        other->Execute("UPDATE sqlite_master SET sql = 'CREATE VIRTUAL TABLE Unknown USING nosuchmodule(A)', rootpage = 0 "
                       "WHERE name = 'Unknown'");
        other->Execute("PRAGMA writable_schema = OFF");
    }
    // The handle that made the changes is gone by now, so this connection reads the altered schema
    // afresh and builds its objects from the changed statements.
    db->Attach(folder.file("other.mdb"), "otherpw", "other");
    using Kind = SchemaObject::Kind;
    // Lying stays a view because its statement makes one. Misnamed is nothing, since its statement
    // creates Renamed, and that name is found instead. An index is not reported as an object of
    // any kind. Names are matched without regard to case, and only the table with an unknown
    // module carries a problem text.
    const struct {
        const char* name;
        Kind kind;
        const char* problem;
    } cases[] = {
        {"Plain", Kind::Table, ""},          {"plain", Kind::Table, ""},   {"Shown", Kind::View, ""},
        {"Lying", Kind::View, ""},           {"Renamed", Kind::View, ""},  {"Misnamed", Kind::None, ""},
        {"Indexed", Kind::None, ""},         {"Missing", Kind::None, ""},
        {"Unknown", Kind::OtherTable, "no such module: nosuchmodule"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SchemaObject o = ObjectIn(*db, "other", c.name);
        EXPECT_EQ(o.kind, c.kind);
        EXPECT_EQ(o.problem, QString::fromLatin1(c.problem));
    }
    // A main table of the same name is not the attached file's.
    db->Execute("CREATE TABLE Missing (A TEXT)");
    EXPECT_EQ(ObjectIn(*db, "other", "Missing").kind, Kind::None);
    EXPECT_EQ(ObjectIn(*db, "main", "Missing").kind, Kind::Table);
    db->Detach("other");
}

// A function of one text put on the connection: Null stays Null, a number is given as its text,
// and a later one under the same name replaces it.
TEST_F(DatabaseTest, ATextFunctionPutOnTheConnectionIsCalledByItsStatements)
{
    CreateTextFunction(*db, "Shout", [](const QString& t) { return t.toUpper() + "!"; });
    EXPECT_EQ(db->Scalar("SELECT Shout('hi')").toString(), "HI!");
    EXPECT_EQ(db->Scalar("SELECT Shout(12)").toString(), "12!");
    // A Null handed to the function as empty text would come back as "!", so this shows that the
    // function is not applied to it.
    EXPECT_TRUE(db->Scalar("SELECT Shout(NULL)").isNull());
    CreateTextFunction(*db, "Shout", [](const QString& t) { return t; });
    EXPECT_EQ(db->Scalar("SELECT Shout('hi')").toString(), "hi");
}

TEST_F(DatabaseTest, CompactReplacesTheFileAndKeepsEverything)
{
    db->CreateTable(peopleLayout());
    db->SetTableAttributes("People", 2);
    db->CreateQueryDef("qAll", "SELECT * FROM People");
    for (int i = 1; i <= 200; ++i)
        db->Execute("INSERT INTO People (ID, Name, State) VALUES (?, ?, 'NY')", {Value(i), Value(QString("Name %1").arg(i))});
    // Leaves 10 of the 200 rows, so the compaction has emptied space to deal with and the count
    // below is known.
    db->Execute("DELETE FROM People WHERE ID > 10");
    const QString path = db->Path();
    db->Close();
    const QString target = folder.file("w20152.mdb");
    QFile stale(target);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("left over from an earlier run");
    stale.close();
    // A file already at the target may be the only copy of someone's data: it is not replaced.
    EXPECT_EQ(errorOf([&] { Database::Compact(path, target, TestDatabasePassword()); }), errDatabaseExists);
    // The refusal must come before anything is written to the target, so its old content is
    // compared byte for byte.
    EXPECT_EQ(fileBytes(target), QByteArray("left over from an earlier run"));
    ASSERT_TRUE(QFile::remove(target));

    Database::Compact(path, target, TestDatabasePassword());
    // The target is only a place to work in: the compacted copy ends up at the original path and
    // nothing stays here.
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_FALSE(fileBytes(path).startsWith("SQLite format 3"));
    auto again = Database::Open(path, TestDatabasePassword());
    // Counting through the view checks two things at once: the 10 rows and the query definition
    // both came through.
    EXPECT_EQ(again->Scalar("SELECT count(*) FROM qAll").toInt(), 10);
    EXPECT_EQ(again->TableAttributes("People"), 2);
    EXPECT_EQ(errorOf([&] { again->Execute("INSERT INTO People (ID, Name, State) VALUES (1, 'x', 'NY')"); }), errDuplicateKey);
    EXPECT_TRUE(again->IntegrityCheck());
}

TEST_F(DatabaseTest, CompactLeavesTheOriginalUntouchedWhenTheTargetCannotBeWritten)
{
    db->Execute("CREATE TABLE T (A TEXT)");
    db->Execute("INSERT INTO T VALUES ('kept')");
    const QString path = db->Path();
    db->Close();
    const QByteArray before = fileBytes(path);

    // Only a failure is required here, not a particular number; what counts is that the bytes of
    // the source are the same afterwards.
    EXPECT_NE(errorOf([&] { Database::Compact(path, folder.file("no/such/folder/w20152.mdb"), TestDatabasePassword()); }), 0);
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_NE(errorOf([&] { Database::Compact(path, folder.file("w20152.mdb"), "wrong password"); }), 0);
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_FALSE(QFileInfo::exists(folder.file("w20152.mdb")));

    // A missing source leaves a stale target as it was.
    QFile stale(folder.file("w20152.mdb"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("stale");
    stale.close();
    EXPECT_EQ(errorOf([&] { Database::Compact(folder.file("gone.mdb"), folder.file("w20152.mdb"), TestDatabasePassword()); }),
              errFileNotFound);
    EXPECT_EQ(fileBytes(folder.file("w20152.mdb")), QByteArray("stale"));

    auto again = Database::Open(path, TestDatabasePassword());
    EXPECT_EQ(again->Scalar("SELECT A FROM T").toString(), "kept");
}

TEST_F(DatabaseTest, CheckpointEmptiesTheJournalBeforeACopy)
{
    db->Execute("CREATE TABLE T (A TEXT)");
    db->Execute("INSERT INTO T VALUES ('in the journal')");
    // The connection stays open and only the main file is copied below. Without this step the row
    // could be in the log alone, and the copy would lack it.
    db->Checkpoint();
    const QString copy = folder.file("copy.mdb");
    ASSERT_TRUE(QFile::copy(db->Path(), copy));
    auto c = Database::Open(copy, TestDatabasePassword());
    EXPECT_EQ(c->Scalar("SELECT A FROM T").toString(), "in the journal");
}

TEST_F(DatabaseTest, ExecuteRunsSeveralStatementsAndCountsRows)
{
    db->Execute("CREATE TABLE T (A INTEGER); INSERT INTO T VALUES (1); INSERT INTO T VALUES (2);");
    db->Execute("UPDATE T SET A = A + 10");
    // Both rows change, from 1 and 2 to 11 and 12, so the delete that follows finds exactly one
    // row equal to 11.
    EXPECT_EQ(db->RowsAffected(), 2);
    db->Execute("DELETE FROM T WHERE A = ?", {Value(11)});
    EXPECT_EQ(db->RowsAffected(), 1);
    // A select that finds no row gives Null and does not fail.
    EXPECT_TRUE(db->Scalar("SELECT A FROM T WHERE A = 99").isNull());
    db->Execute("CREATE TABLE U (B TEXT)");
    // Making a table must set the count to 0. SQLite's own counter is not touched by such a
    // statement and would still show the 1 of the delete.
    EXPECT_EQ(db->RowsAffected(), 0);
    // A table dropped by a statement and made again is an ordinary table again.
    db->SetTableAttributes("U", 2);
    // Here the table is dropped by SQL text and not by DropTable, so Execute has to see to it that
    // the attribute 2 goes with the old table.
    db->Execute("DROP TABLE U; CREATE TABLE U (B TEXT)");
    EXPECT_EQ(db->TableAttributes("U"), 0);
    db->Close();
    EXPECT_EQ(errorOf([&] { db->Execute("SELECT 1"); }), errObjectInvalid);
}

TEST_F(DatabaseTest, TableMadeFromASelectKeepsTypesSizesAndCaseRules)
{
    db->CreateTable(peopleLayout());
    db->Execute("INSERT INTO People (ID, Name, State, Pay) VALUES (1, 'Ann', 'NY', 12.5), (2, 'Bob', 'ca', 3)");
    // SQLite's own CREATE TABLE AS does not carry over declared sizes or collations, so the checks
    // below show what Execute has to add. The statement also joins a bracketed name with a space,
    // a computed column, a bound value and a closing semicolon.
    db->Execute("CREATE TABLE [Temp People] AS SELECT ID, Name, State, Pay, ID * 2 AS Twice FROM People WHERE ID > ?;", {Value(0)});
    EXPECT_EQ(db->RowsAffected(), 2);
    // The stored value is 'ca', so the match with 'CA' shows that the new table took over the case
    // rule of the State column.
    EXPECT_EQ(db->Scalar("SELECT Name FROM [Temp People] WHERE State = 'CA'").toString(), "Bob");
    EXPECT_EQ(db->Scalar("SELECT Twice FROM [Temp People] WHERE name = 'ann'").toInt(), 2);
    const TableDef td = db->GetTableDef("Temp People");
    ASSERT_EQ(td.fields.size(), 5u);
    EXPECT_EQ(td.fields[1].type, FieldType::Text);
    EXPECT_EQ(td.fields[1].size, 50);
    EXPECT_EQ(td.fields[3].type, FieldType::Currency);
    // The limit of 2 characters must be enforced in the new table, not just reported in its
    // definition.
    EXPECT_EQ(errorOf([&] { db->Execute("INSERT INTO [Temp People] (State) VALUES ('NYC')"); }), errFieldTooSmall);
    EXPECT_EQ(errorOf([&] { db->Execute("CREATE TABLE [temp people] AS SELECT * FROM People"); }), errTableExists);
    // A failing select leaves no empty table behind.
    EXPECT_EQ(errorOf([&] { db->Execute("CREATE TABLE T2 AS SELECT Nope FROM People"); }), errTooFewParameters);
    EXPECT_FALSE(db->TableExists("T2"));
}

TEST_F(DatabaseTest, SecondHandleOnTheSameFileSeesAndMakesChanges)
{
    db->CreateTable(peopleLayout());
    db->Execute("INSERT INTO People (ID, Name, State) VALUES (1, 'Ann', 'NY')");
    {
        // Opened while db still has the file open, so both handles work on it at once until the
        // block ends.
        auto second = Database::Open(db->Path(), TestDatabasePassword());
        EXPECT_EQ(second->Scalar("SELECT Name FROM People").toString(), "Ann");
        second->SetTableAttributes("People", 2);
        second->Execute("INSERT INTO People (ID, Name, State) VALUES (2, 'Bob', 'NY')");
    }
    // The first handle must show the attribute set through the second one, so it cannot go by a
    // value it remembered from before.
    EXPECT_EQ(db->TableAttributes("People"), 2);
    EXPECT_EQ(db->Scalar("SELECT count(*) FROM People").toInt(), 2);
}
