/*
 * Runs the program's database opening against a temporary program folder and checks the result
 * through the global database object. With no file there, opening creates the delivered database
 * and fills its lookup tables; an existing file is opened without adding to it, and an unreadable
 * one is reported in a message box. The expected boxes must be scripted before the call that shows
 * them. The last test calls the creation step directly, without the global object.
 */
#include "data/DBObj.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include <gtest/gtest.h>
#include "data/DeliveredDatabase.h"
#include "data/Services.h"
#include "data/TableCatalog.h"
#include "support/TestDatabase.h"
#include <QFile>


namespace {

struct ProgramDatabaseTest : ::testing::Test {
    // The global database outlives each test, so it is closed here, before the fixture's folder is
    // destroyed and the next test opens its own file. This also runs after the test in which
    // opening failed.
    void TearDown() override { gDatabase().CloseDB(); }
    testing_support::ProgramFolder folder{false};
    testing_support::ScriptedDialogs boxes;
};

// Reads one value as text, so numbers are compared as strings such as "-1".
QString value(db::Database& d, const QString& sql) { return d.Scalar(sql).toString(); }

} // namespace

TEST_F(ProgramDatabaseTest, AFreshProgramFolderGetsTheDeliveredDatabase)
{
    const QString path = folder.file("w2015.mdb");
    // Confirms that the folder starts without a database; otherwise the test would only exercise
    // opening an existing one.
    ASSERT_FALSE(QFile::exists(path));
    // The file name passed in has no effect: the path checked below is still w2015.mdb in the
    // program folder.
    EXPECT_TRUE(OpenProgramDatabase("ignored.mdb"));
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(gDatabasePath, path);
    EXPECT_EQ(gDatabase().GetDBName(), path);
    EXPECT_EQ(gDaoDatabase, gDatabase().GetDBHandle());
    EXPECT_EQ(gAppHelpFile, folder.file("Filarion2015.chm"));

    // Encrypted: no plain database header.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // An unencrypted SQLite file begins with this text in its first 16 bytes, so its absence shows
    // that the content is not stored in plain form.
    EXPECT_FALSE(f.read(16).startsWith("SQLite format 3"));
    f.close();

    db::Database& d = *gDatabase().GetDBHandle();
    EXPECT_EQ(d.Scalar("SELECT COUNT(*) FROM EIN_Validation").toLongLong(), 88);
    // Prefix 46 has two rows, which accounts for 88 rows but 87 distinct prefixes. Prefixes is
    // therefore not a unique key, and a lookup by prefix alone can find two locations.
    EXPECT_EQ(d.Scalar("SELECT COUNT(*) FROM EIN_Validation WHERE Prefixes = '46'").toLongLong(), 2);
    EXPECT_EQ(d.Scalar("SELECT COUNT(DISTINCT Prefixes) FROM EIN_Validation").toLongLong(), 87);
    EXPECT_EQ(value(d, "SELECT Location FROM EIN_Validation WHERE Prefixes = '01'"), "Brookhaven");
    EXPECT_EQ(value(d, "SELECT Location FROM EIN_Validation WHERE Prefixes = '31'"), "SBA");
    // The query has no ORDER BY, so the expected list also relies on the order in which the rows
    // are read.
    EXPECT_EQ(value(d, "SELECT group_concat(Prefixes, ' ') FROM EIN_Validation WHERE Location = 'Internet'"),
              "20 26 27 45 46 69 70 96 97");
    EXPECT_EQ(d.Scalar("SELECT COUNT(*) FROM EIN_Validation WHERE Location = 'Philadelphia'").toLongLong(), 33);

    EXPECT_EQ(d.Scalar("SELECT COUNT(*) FROM SSA_Country").toLongLong(), 241);
    // IDNumber is text with leading zeros, so Canada is found as '038' and not as 38.
    EXPECT_EQ(value(d, "SELECT CountryCode || '/' || CountryName FROM SSA_Country WHERE IDNumber = '038'"), "CA/CANADA");
    EXPECT_EQ(value(d, "SELECT CountryCode || '/' || CountryName FROM SSA_Country WHERE IDNumber = '053'"),
              "CI/COTE D\"IVOIRE");
    EXPECT_EQ(value(d, "SELECT CountryCode || '/' || CountryName FROM SSA_Country WHERE IDNumber = '228'"),
              "US/UNITED STATES");
    EXPECT_EQ(value(d, "SELECT IDNumber FROM SSA_Country WHERE CountryName = 'SOUTH SUDAN'"), "198");
    EXPECT_EQ(value(d, "SELECT CountryCode FROM SSA_Country WHERE CountryName = 'EAST TIMOR'"), "TP");
    EXPECT_EQ(value(d, "SELECT CountryName FROM SSA_Country WHERE IDNumber = '149'"), "MYANMAR (Burma)");
    EXPECT_EQ(value(d, "SELECT CountryName FROM SSA_Country WHERE IDNumber = '241'"), "ZIMBABWE");

    // The show-once switches in their current shape, one row.
    EXPECT_EQ(d.Scalar("SELECT COUNT(*) FROM LogFile").toLongLong(), 1);
    // The switches start out as -1, unlike CheckAddress below, which starts at 0.
    for (const char* s : {"Tutorials", "EfileGuide", "TestPrint", "EfileMsg", "EfilePromote", "UpdateZipCode", "Efile1094C"})
        EXPECT_EQ(value(d, QStringLiteral("SELECT %1 FROM LogFile").arg(s)), "-1") << s;
    EXPECT_EQ(value(d, "SELECT ComputerName FROM LogFile"), "SINGLE");
    EXPECT_EQ(value(d, "SELECT CheckAddress FROM LogFile"), "0");

    // The deadline texts wait for the upkeep to rewrite them.
    EXPECT_EQ(d.Scalar("SELECT COUNT(*) FROM ACA_Deadlines WHERE Due_Date = 'February 29  (Paper filing)'").toLongLong(), 2);
    EXPECT_EQ(d.Scalar("SELECT COUNT(*) FROM ACA_Deadlines WHERE Due_Date = 'March 31  (Electronic filing)'").toLongLong(), 2);

    // Every table of the catalog, in its exact name.
    for (const data::CatalogTable& t : data::DeliveredCatalog())
        EXPECT_TRUE(gDatabase().TableExists(t.layout.name)) << t.layout.name.toStdString();
    EXPECT_EQ(d.Scalar("SELECT COUNT(*) FROM SQLErrors").toLongLong(), 0);
}

TEST_F(ProgramDatabaseTest, AnExistingDatabaseIsOpenedAsItIs)
{
    {
        // The inner block ends this connection before the program opens the same file.
        auto d = testing_support::CreateEmptyDatabase(folder);
        d->Execute("CREATE TABLE Mine (A INTEGER)");
    }
    EXPECT_TRUE(OpenProgramDatabase());
    EXPECT_TRUE(gDatabase().TableExists("Mine"));
    // The lookup table is absent, which shows that the delivered content is not merged into a file
    // that already exists.
    EXPECT_FALSE(gDatabase().TableExists("EIN_Validation"));

    // Opening again while open: the name is kept, the rest goes on as after an open.
    boxes.ExpectMsgBox("Application Error: The Database object is already open!", ui::vbOK, "DAR eva 2015");
    // The second call shows the box yet still returns true, so callers can't tell from the result
    // that the database was already open.
    EXPECT_TRUE(OpenProgramDatabase());
    boxes.VerifyAndClear();
    EXPECT_EQ(gDatabase().GetDBName(), folder.file("w2015.mdb"));
}

TEST_F(ProgramDatabaseTest, AFileThatDoesNotOpenSaysWhatIsWrongWithIt)
{
    QFile f(folder.file("w2015.mdb"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 4096 bytes of x make a file that exists, so no new database is created, but that can't be
    // read as one.
    f.write(QByteArray(4096, 'x'));
    f.close();
    boxes.ExpectMsgBox("The file " + folder.file("w2015.mdb")
                           + " cannot be opened with the program's password: it is protected with another password, or it is "
                             "not a database of this program.",
                       ui::vbOK, "2015 Filarion by Quorvane");
    EXPECT_FALSE(OpenProgramDatabase());
    boxes.VerifyAndClear();
    // VerifyAndClear leaves the list of shown boxes in place. The size is asserted first because
    // the next lines index element 0.
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].icon, ui::vbCritical);
    EXPECT_EQ(boxes.Shown()[0].buttons, ui::vbOKOnly);
    EXPECT_FALSE(gDatabase().IsOpen());
}

TEST(DeliveredDatabaseFile, RefusesAnExistingFileAndLeavesItAlone)
{
    testing_support::ProgramFolder folder(false);
    const QString path = folder.file("w2015.mdb");
    CreateDeliveredDatabase(path);
    auto d = testing_support::OpenTestDatabase(path);
    EXPECT_EQ(d->Scalar("SELECT COUNT(*) FROM EIN_Validation").toLongLong(), 88);
    // Closed first, so that the refusal below is due to the file being there and not to an open
    // connection.
    d->Close();
    // Creation throws instead of overwriting, so a caller has to check for the file beforehand or
    // handle db::Error.
    EXPECT_THROW(CreateDeliveredDatabase(path), db::Error);
    EXPECT_TRUE(QFile::exists(path));
}
