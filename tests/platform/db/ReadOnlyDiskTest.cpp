// A database open for changes whose disk turns read-only under it: a change is refused with the
// number the callers test (a disk error, a read-only file, a file that cannot be opened), in the
// words the file writers use for read-only media, never the engine's "disk I/O error"; a failing
// disk that is not read-only keeps the engine's own words.
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "support/FaultyFiles.h"
#include "support/ProgramFolder.h"
#include "support/TestDatabase.h"
#include <QDir>
#include <functional>
#include <gtest/gtest.h>

using namespace db;
using testing_support::CreateEmptyDatabase;
using testing_support::ProgramFolder;
using testing_support::TestMount;

namespace {

TEST(ReadOnlyDisk, ChangesOnADiskTurnedReadOnlySaySo)
{
    ProgramFolder folder;
    QDir().mkpath(folder.file("media"));
    const QString path = folder.file("media/w2015.mdb");
    auto d = CreateEmptyDatabase(folder, "media/w2015.mdb");
    d->Execute("CREATE TABLE T (ID INTEGER PRIMARY KEY, A TEXT)");
    d->Execute("INSERT INTO T (A) VALUES ('kept')");
    // Each change makes its journal beside the file, and removes it as it ends.
    d->Execute("PRAGMA journal_mode=DELETE");
    const QString words = QStringLiteral("The folder ") + QDir::toNativeSeparators(folder.file("media"))
                          + QStringLiteral(" is on read-only media.");

    // The disk turns read-only while a unit of work is open: its commit cannot end the change.
    QString refused;
    std::unique_ptr<TestMount> media;
    QString error;
    {
        Transaction work(*d);
        ASSERT_TRUE(work.Active());
        d->Execute("INSERT INTO T (A) VALUES ('new')");
        media = TestMount::ReadOnly(folder.file("media"), &refused);
        if (!media)
            GTEST_SKIP() << refused.toStdString();
        EXPECT_FALSE(work.Commit());
        error = work.Error();
    }
    EXPECT_TRUE(error.contains(words)) << error.toStdString();
    EXPECT_FALSE(error.contains("I/O")) << error.toStdString();

    // Every later change is refused in the same words, with a number the callers test.
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a statement", [&] { d->Execute("INSERT INTO T (A) VALUES ('new')"); }},
        {"a record set's update",
         [&] {
             auto rs = d->OpenRecordset("SELECT * FROM T", dbOpenDynaset);
             rs->Edit();
             rs->Fields("A").setValue(QStringLiteral("changed"));
             rs->Update();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.change();
            ADD_FAILURE() << "the change was taken";
        } catch (const Error& e) {
            EXPECT_TRUE(e.number() == errDiskError || e.number() == errReadOnly || e.number() == errInvalidPath) << e.number();
            EXPECT_EQ(e.text(), words);
        }
    }
    d->Close();

    // Writable again, the file holds what it held before the change.
    media.reset();
    EXPECT_EQ(Database::Open(path, testing_support::TestDatabasePassword())->Scalar("SELECT group_concat(A) FROM T").toString(), "kept");
}

TEST(ReadOnlyDisk, AFullDiskKeepsTheEnginesWords)
{
    ProgramFolder folder;
    QDir().mkpath(folder.file("small"));
    QString refused;
    const std::unique_ptr<TestMount> disk = TestMount::SmallDisk(folder.file("small"), 1 << 20, &refused);
    if (!disk)
        GTEST_SKIP() << refused.toStdString();
    auto d = CreateEmptyDatabase(folder, "small/w2015.mdb");
    d->Execute("CREATE TABLE T (ID INTEGER PRIMARY KEY, A TEXT)");
    d->Execute("PRAGMA journal_mode=DELETE");
    testing_support::FillDisk(folder.file("small"));
    try {
        d->Execute("INSERT INTO T (A) SELECT zeroblob(100000)");
        ADD_FAILURE() << "the change was taken";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), errDiskFull);
        EXPECT_FALSE(e.text().contains("read-only"));
    }
    d->Close();
}

} // namespace
