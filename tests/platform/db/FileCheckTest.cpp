// What the care of database files relies on: reading a file without writing to it or beside it,
// the page check that finds a damaged page, and copies that use a rollback journal.
#include "platform/db/Database.h"
#include "support/ProgramFolder.h"
#include "support/TestDatabase.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

QString journalMode(const QString& path)
{
    return Database::OpenReadOnly(path, TestDatabasePassword())->Scalar("PRAGMA journal_mode").toString();
}

class FileCheck : public ::testing::Test {
protected:
    // A closed database of a few hundred pages.
    QString MakeFile()
    {
        auto d = CreateEmptyDatabase(folder, "data.mdb");
        d->Execute("CREATE TABLE T (ID INTEGER PRIMARY KEY, A TEXT)");
        d->Execute("CREATE INDEX T_A ON T (A)");
        d->Execute("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 2999) "
                   "INSERT INTO T (A) SELECT 'row ' || i || ' row ' || i || ' row ' || i FROM n");
        const QString path = d->Path();
        d->Close();
        return path;
    }
    ProgramFolder folder{false};
};

TEST_F(FileCheck, ASoundFileReadsWithoutAnythingWrittenBesideIt)
{
    const QString path = MakeFile();
    Database::UseRollbackJournal(path, TestDatabasePassword());
    const QByteArray before = fileBytes(path);
    {
        auto d = Database::OpenReadOnly(path, TestDatabasePassword());
        EXPECT_EQ(d->CheckPages(false), "");
        EXPECT_EQ(d->CheckPages(true), "");
        EXPECT_EQ(d->Scalar("SELECT COUNT(*) FROM T").toInt(), 3000);
        EXPECT_NE(errorOf([&] { d->Execute("DELETE FROM T"); }), 0);
    }
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({"data.mdb"}));
}

TEST_F(FileCheck, ADamagedPageIsFoundByTheCheckNotByTheOpen)
{
    const QString path = MakeFile();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 size = f.size();
    f.seek(size / 2 / 1024 * 1024);
    f.write(QByteArray(8192, '\x5a'));
    f.close();

    auto d = Database::OpenReadOnly(path, TestDatabasePassword());
    EXPECT_NE(d->CheckPages(false), "");
    EXPECT_NE(d->CheckPages(true), "");
}

TEST_F(FileCheck, BackupCopiesUseARollbackJournalAndCompactionsAreLeftSo)
{
    const QString path = MakeFile();
    Database::Open(path, TestDatabasePassword())->Close();
    EXPECT_EQ(journalMode(path), "wal");
    Database::UseRollbackJournal(path, TestDatabasePassword());
    EXPECT_EQ(journalMode(path), "delete");

    Database::Open(path, TestDatabasePassword())->Close();
    Database::Compact(path, folder.file("w20152.mdb"), TestDatabasePassword());
    EXPECT_EQ(journalMode(path), "delete");
    EXPECT_FALSE(QFileInfo::exists(folder.file("w20152.mdb")));
    EXPECT_EQ(Database::OpenReadOnly(path, TestDatabasePassword())->Scalar("SELECT COUNT(*) FROM T").toInt(), 3000);
}

} // namespace
