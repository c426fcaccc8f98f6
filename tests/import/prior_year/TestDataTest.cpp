// "Import Testing Data": the ten tables replaced by a testing database's, all or nothing.
#include "data/DBObj.h"
#include "data/LinkedTables.h"
#include "import/prior_year/frmImportDemo.h"
#include "import/prior_year/modRollOverData.h"
#include "support/Drivers.h"
#include "support/ProgramFolder.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"
#include <QFile>
#include <memory>
#include <ostream>
#include <gtest/gtest.h>

// GoogleTest finds this overload by argument-dependent lookup, and QString lives in the global
// namespace, so it must stay outside the unnamed one. Without it a failed comparison would not
// print the strings as readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using testing_support::Click;

namespace {

// Fetched anew on each call, so no test holds on to an old handle. The result is dereferenced
// unchecked: the program database must be open, which SetUp sees to.
db::Database& Db() { return *gDatabase().GetDBHandle(); }

// The ten tables the import replaces.
const QStringList kTen = {"COMPANY", "PERSON", "Recipient", "StateID", "ControlID", "FormAlignment", "1095B", "1095C", "1094B", "1094C"};

QString Rows(db::Database& d, const QString& sql) { return testing_support::RowsText(d, sql); }

QString Rows(const QString& sql) { return Rows(Db(), sql); }

// Every row of each of the ten tables, one text per table.
QStringList TenTables(db::Database& d)
{
    // ORDER BY 1, 2, 3 sorts by column position, so each table needs at least three columns.
    // SELECT * puts the column order into the text as well, and the leading table name shows which
    // table differs when two lists are compared.
    QStringList tables;
    for (const QString& t : kTen)
        tables << t + ": " + Rows(d, "SELECT * FROM [" + t + "] ORDER BY 1, 2, 3");
    return tables;
}

// Adds one row to the table: every text column takes text, every other column number.
void AddRow(db::Database& d, const QString& table, const QString& text, long long number)
{
    // The columns are read from the table itself, field 1 of table_info being the name and field 2
    // the declared type, so the helper fits any of the tables. With text "1" and number 31, a
    // table of a TEXT column a and an INTEGER column b gets INSERT INTO [t] ([a], [b]) VALUES (?,
    // ?) bound to "1" and 31. The brackets are needed for names that begin with a digit, such as
    // 1095C.
    QStringList columns, marks;
    std::vector<db::Value> values;
    auto rs = d.OpenRecordset("PRAGMA table_info([" + table + "])", db::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        columns << "[" + rs->Fields(1).toString() + "]";
        marks << "?";
        if (rs->Fields(2).toString().contains("TEXT", Qt::CaseInsensitive))
            values.emplace_back(text);
        else
            values.emplace_back(number);
    }
    d.Execute("INSERT INTO [" + table + "] (" + columns.join(", ") + ") VALUES (" + marks.join(", ") + ")", values);
}

// Each test starts with two databases built from the delivered one: the open program database,
// whose single company is 1, and testing.mdb, whose companies are 31 and 32. A successful import
// must make the ten tables read like testingRows; a refused or cancelled one must leave company 1
// in place.
class TestData : public testing_support::ScreenTest {
protected:
    void SetUp() override
    {
        folder = std::make_unique<testing_support::ProgramFolder>(false);
        ASSERT_TRUE(testing_support::CopyDeliveredDatabase(folder->file(QStringLiteral("w2015.mdb"))));
        ASSERT_TRUE(OpenProgramDatabase());
        Db().Execute("DELETE FROM COMPANY");
        Db().Execute("INSERT INTO COMPANY (COMPANYID, NAME) VALUES (1, 'Mine')");
        // 1095C and 1095C2 get rows with the same keys, a form and its further page. 1095C2 is not
        // in kTen, so its row shows whether an import also clears what hangs on the replaced
        // forms.
        Db().Execute("INSERT INTO [1095C] (COMPFEDID, PERSID, ID_CLIENT) VALUES (1, 1, '1')");
        Db().Execute("INSERT INTO [1095C2] (COMPFEDID, PERSID, ID_CLIENT) VALUES (1, 1, '1')");
        testPath = folder->file(QStringLiteral("testing.mdb"));
        ASSERT_TRUE(testing_support::CopyDeliveredDatabase(testPath));
        auto testing = db::Database::Open(testPath, QString::fromLatin1(kDatabasePassword));
        // The values "1" and 31 differ from the "0" and 5 given to the program's own tables below,
        // so a table that was not replaced can't pass for a copied one.
        for (const QString& t : kTen) {
            testing->Execute("DELETE FROM [" + t + "]");
            if (t != "COMPANY")
                AddRow(*testing, t, "1", 31);
        }
        testing->Execute("INSERT INTO COMPANY (COMPANYID, NAME) VALUES (31, 'Demo One'), (32, 'Demo Two')");
        // Taken after the last insert into the testing file, since the tests use it as the
        // expected result.
        testingRows = TenTables(*testing);
        // This year's rows in the other tables, and an e-file status row the copied company 31 would meet.
        for (const QString& t : kTen)
            if (t != "COMPANY" && t != "1095C")
                AddRow(Db(), t, "0", 5);
        Db().Execute("INSERT INTO EfileLog (CompanyID, PayerName, TaxForm) VALUES (31, 'Old', '1095C')");
    }

    void TearDown() override
    {
        // The base teardown runs while the database is still open. The folder is a member and goes
        // only with the fixture, after CloseDB.
        testing_support::ScreenTest::TearDown();
        gDatabase().CloseDB();
    }

    frmImportDemo* ChooseFile(const QString& path)
    {
        // The file dialog's answer is queued before the click that asks for it. Process is left to
        // the caller, who can first queue the message box it expects.
        frmImportDemo* demo = frmImportDemoForm();
        testing_support::ShowForm(demo);
        dialogs.ExpectOpenFile(path);
        Click(demo->cmdOpen);
        return demo;
    }

    std::unique_ptr<testing_support::ProgramFolder> folder;
    QString testPath;
    QStringList testingRows;
};

TEST_F(TestData, TheQuestionComesOnlyWithCompaniesAndCancelChangesNothing)
{
    const QStringList before = TenTables(Db());
    dialogs.ExpectMsgBox(testing_support::Containing("All data will be deleted"), ui::vbCancel, "Test Data Import");
    ImportTestData();
    EXPECT_EQ(ui::Forms::Find<frmImportDemo>(), nullptr);
    EXPECT_EQ(TenTables(Db()), before);
    // With no company left there is nothing to lose, so no message box is queued for the second
    // call and the form must appear directly.
    Db().Execute("DELETE FROM COMPANY");
    ImportTestData();
    ASSERT_NE(ui::Forms::Find<frmImportDemo>(), nullptr);
    EXPECT_TRUE(frmImportDemoForm()->Visible());
}

TEST_F(TestData, ProcessReplacesTheTenTablesAndDropsItsLinks)
{
    // Links left by an interrupted run are dropped first, without "already linked".
    data::AttachLinkedFile(Db(), testPath, QString::fromLatin1(kDatabasePassword), "qmb");
    data::CreateLink(Db(), "qmb", {"QMBCompany", "Company"});
    frmImportDemo* demo = ChooseFile(testPath);
    EXPECT_EQ(demo->cmdClose->Caption(), "&Cancel");
    Click(demo->cmdProcess);
    EXPECT_EQ(demo->lblMessage->Caption(), " Testing data has been imported.");
    EXPECT_FALSE(demo->cmdProcess->Enabled());
    EXPECT_EQ(Rows("SELECT COMPANYID, NAME FROM COMPANY ORDER BY COMPANYID"), "31|Demo One;32|Demo Two");
    EXPECT_EQ(Rows("SELECT COMPFEDID FROM [1095C]"), "31");
    EXPECT_EQ(TenTables(Db()), testingRows);
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM [1095C2]"), "0");   // the old pages went with their forms
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM EfileLog"), "0");   // and the old e-file status
    // The first, second and last of the ten tables stand for the whole set of links.
    for (const char* link : {"QMBCompany", "QMBPerson", "QMB1094C"})
        EXPECT_FALSE(data::LinkExists(Db(), link));
    testing_support::SaveScreenshot(demo, "frmImportDemo");
}

// The rows come over by the columns the testing file's tables and this year's share, not by
// position: a table of the testing file with a column this year's lacks still comes over whole.
TEST_F(TestData, ATableWithAColumnThisYearLacksComesOverByItsColumns)
{
    {
        // The inner block releases this handle before the form opens the same file. testingRows
        // was read in SetUp, before Extra existed, so it is still the right expectation: the
        // shared columns only.
        auto testing = db::Database::Open(testPath, QString::fromLatin1(kDatabasePassword));
        db::FieldDef extra;
        extra.name = QStringLiteral("Extra");
        extra.size = 10;
        testing->AddColumn(QStringLiteral("Recipient"), extra);
        testing->AddColumn(QStringLiteral("1095C"), extra);
        testing->Execute("UPDATE Recipient SET Extra = 'x'");
    }
    frmImportDemo* demo = ChooseFile(testPath);
    Click(demo->cmdProcess);
    EXPECT_EQ(demo->lblMessage->Caption(), " Testing data has been imported.");
    EXPECT_EQ(TenTables(Db()), testingRows);
}

TEST_F(TestData, AFileWithoutTheTablesEmptiesNothing)
{
    const QString bare = folder->file(QStringLiteral("bare.mdb"));
    // Created with the usual password, so what the import lacks here is the tables, not access to
    // the file.
    db::Database::Create(bare, QString::fromLatin1(kDatabasePassword));
    frmImportDemo* demo = ChooseFile(bare);
    dialogs.ExpectMsgBox(testing_support::Containing("Nothing was changed."), ui::vbOK, "Import Testing Data");
    Click(demo->cmdProcess);
    EXPECT_EQ(Rows("SELECT COMPANYID, NAME FROM COMPANY"), "1|Mine");
    EXPECT_EQ(Rows("SELECT COMPFEDID FROM [1095C2]"), "1");
}

TEST_F(TestData, AFailureMidCopyLeavesEveryTableAsItWas)
{
    const QStringList before = TenTables(Db());
    // ABORT undoes only the refused INSERT and leaves earlier statements of a transaction
    // standing. The tables can therefore match the snapshot only if the import rolls back its own
    // deletes and copies. Deleting from 1094C still works, as the trigger fires on inserts alone.
    Db().Execute("CREATE TRIGGER refuse BEFORE INSERT ON [1094C] BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    frmImportDemo* demo = ChooseFile(testPath);
    dialogs.ExpectMsgBox(testing_support::Containing("Nothing was changed."), ui::vbOK, "Import Testing Data");
    Click(demo->cmdProcess);
    EXPECT_EQ(TenTables(Db()), before);
    EXPECT_EQ(Rows("SELECT COMPFEDID FROM [1095C2]"), "1");
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM EfileLog"), "1");
    EXPECT_FALSE(data::LinkExists(Db(), "QMBCompany"));
    // Process stays enabled after a failure, so the user can try again; after a success it is
    // disabled.
    EXPECT_TRUE(demo->cmdProcess->Enabled());
}

TEST_F(TestData, CancelEmptiesThePathAndProcessThenAsksForAFile)
{
    frmImportDemo* demo = ChooseFile(testPath);
    // Once a file is chosen this button reads "&Cancel": it clears the path and leaves the form
    // usable, so Process can be clicked again and must ask for a file.
    Click(demo->cmdClose);
    EXPECT_EQ(demo->txtPath->Text(), "");
    EXPECT_EQ(demo->lblMessage->Caption(), " Import Testing Data Process is canceled.");
    dialogs.ExpectMsgBox("Please select the testing database to import.", ui::vbOK, "Testing DB Need");
    Click(demo->cmdProcess);
    EXPECT_EQ(Rows("SELECT NAME FROM COMPANY"), "Mine");
}

} // namespace

// The testing file is read through its tables only, as the engine built them from the file's
// statements: a view under a table's name, or a view whose schema row calls it a table, is named
// and refused, and nothing is emptied.
TEST_F(TestData, AViewUnderATablesNameIsNamedAndNothingChanges)
{
    struct Case {
        const char* what;
        QStringList craft;
        QString named;
    };
    // The first case moves the real table aside and puts a view in its place. The second also
    // changes the view's type in sqlite_master to 'table', which needs writable_schema on, so the
    // type column alone would not give it away. The two expect different messages.
    const Case cases[] = {
        {"a view",
         {"ALTER TABLE [1095C] RENAME TO Forms1095C", "CREATE VIEW [1095C] AS WITH f AS (SELECT * FROM Forms1095C) SELECT * FROM f"},
         "The table 1095C of testing.mdb is a view, not a table"},
        {"a view its schema row calls a table",
         {"DROP TABLE [1095C]", "CREATE VIEW [1095C] AS WITH f AS (SELECT * FROM [1095C2]) SELECT * FROM f", "PRAGMA writable_schema = ON",
          "UPDATE sqlite_master SET type = 'table' WHERE name = '1095C'", "PRAGMA writable_schema = OFF"},
         "The table 1095C of testing.mdb is not a table"},
    };
    const QString sound = folder->file("sound.mdb");
    ASSERT_TRUE(QFile::copy(testPath, sound));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // QFile::copy does not overwrite an existing file, so the previous case's file is removed
        // first. Each case then starts from the sound copy.
        QFile::remove(testPath);
        ASSERT_TRUE(QFile::copy(sound, testPath));
        {
            auto testing = db::Database::Open(testPath, QString::fromLatin1(kDatabasePassword));
            for (const QString& sql : c.craft)
                testing->Execute(sql);
        }
        const QStringList before = TenTables(Db());
        frmImportDemo* demo = ChooseFile(testPath);
        dialogs.ExpectMsgBox("The testing data could not be imported: " + c.named + ". Nothing was changed.", ui::vbOK,
                             "Import Testing Data");
        Click(demo->cmdProcess);
        // Checked inside the loop, so a message that never came is reported under the case that
        // should have shown it.
        dialogs.VerifyAndClear();
        EXPECT_EQ(TenTables(Db()), before);
        EXPECT_FALSE(data::LinkExists(Db(), "QMBCompany"));
        demo->Unload();
        testing_support::Settle();
    }
}
