// What the care of database files relies on: reading a file without writing to it or beside it
// (on read-only media too, whatever its journal), from a private copy that goes where there is a
// place for it and is removed once its run has ended; opening a writable file where it lies; the
// page check that finds a damaged page; copies settled with their log or journal, copies that use
// a rollback journal, and a compaction that keeps a link a link and refuses, leaving the file as
// it was, where it cannot write.
#include "platform/db/Database.h"
#include "support/FaultyFiles.h"
#include "support/ProgramFolder.h"
#include "support/TestDatabase.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <unistd.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

using namespace db;
using testing_support::CreateEmptyDatabase;
using testing_support::RowsText;
using testing_support::ProgramFolder;
using testing_support::TestDatabasePassword;
using testing_support::TestMount;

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

struct stat statOf(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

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

TEST_F(FileCheck, AFileInWriteAheadLogModeOnReadOnlyMediaReadsAsItLies)
{
    QDir().mkpath(folder.file("media"));
    auto d = CreateEmptyDatabase(folder, "media/copy.mdb");
    d->Execute("CREATE TABLE T (ID INTEGER PRIMARY KEY, A TEXT)");
    d->Execute("INSERT INTO T (A) VALUES ('kept')");
    const QString path = d->Path();
    d->Close();
    ASSERT_EQ(journalMode(path), "wal");
    const QByteArray before = fileBytes(path);
    QString refused;
    const std::unique_ptr<TestMount> media = TestMount::ReadOnly(folder.file("media"), &refused);
    if (!media)
        GTEST_SKIP() << refused.toStdString();

    auto ro = Database::OpenReadOnly(path, TestDatabasePassword());
    EXPECT_TRUE(ro->IsReadOnly());
    EXPECT_EQ(ro->CheckPages(true), "");
    EXPECT_EQ(ro->Scalar("SELECT A FROM T").toString(), "kept");
    EXPECT_EQ(errorOf([&] { ro->Execute("DELETE FROM T"); }), errReadOnly);
    ro->Close();
    EXPECT_EQ(fileBytes(path), before);
}

TEST_F(FileCheck, ACompactionThroughALinkReplacesTheFileItLeadsToAndKeepsItsPermissions)
{
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath("data.mdb");
    ASSERT_TRUE(QFile::rename(MakeFile(), target));
    ::chmod(QFile::encodeName(target).constData(), 0640);
    const QString link = folder.file("data.mdb");
    ASSERT_TRUE(QFile::link(target, link));
    const struct stat before = statOf(target);

    Database::Compact(link, elsewhere.filePath("w20152.mdb"), TestDatabasePassword());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), target);
    EXPECT_NE(statOf(target).st_ino, before.st_ino);
    EXPECT_EQ(statOf(target).st_mode & 07777, 0640u);
    EXPECT_EQ(Database::OpenReadOnly(link, TestDatabasePassword())->Scalar("SELECT COUNT(*) FROM T").toInt(), 3000);
    EXPECT_FALSE(QFileInfo::exists(elsewhere.filePath("w20152.mdb")));

    // No new file is made through a link that leads nowhere, and the link stays.
    const QString dangling = folder.file("gone.mdb");
    ASSERT_TRUE(QFile::link(elsewhere.filePath("gone/data.mdb"), dangling));
    EXPECT_EQ(errorOf([&] { Database::Create(dangling, TestDatabasePassword()); }), errDatabaseExists);
    EXPECT_TRUE(QFileInfo(dangling).isSymLink());
}

TEST_F(FileCheck, ACompactionThatCannotWriteSaysWhyAndLeavesTheFileAsItWas)
{
    struct Case {
        const char* name;
        int error;
        // Puts the fault in place over the file in the folder; null with the reason where mounting is refused.
        std::function<std::unique_ptr<TestMount>(const QString& file, QString* refused)> fault;
    };
    const Case cases[] = {
        {"a read-only file", errReadOnly, [](const QString& file, QString* refused) { return TestMount::ReadOnly(file, refused); }},
        {"a full disk", errDiskFull,
         [](const QString& file, QString* refused) {
             // The disk holds a copy of the folder, the file among it.
             auto disk = TestMount::SmallDisk(QFileInfo(file).absolutePath(), 1 << 20, refused);
             if (disk)
                 testing_support::FillDisk(QFileInfo(file).absolutePath(), 64 * 1024);
             return disk;
         }},
    };
    const QString file = folder.file("data.mdb");
    ASSERT_TRUE(QFile::copy(MakeFile(), folder.file("kept.mdb")));
    QStringList refusals;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file);
        ASSERT_TRUE(QFile::copy(folder.file("kept.mdb"), file));
        QString refused;
        const std::unique_ptr<TestMount> fault = c.fault(file, &refused);
        if (!fault) {
            refusals << QString::fromLatin1(c.name) + QStringLiteral(": ") + refused;
            continue;
        }
        const QByteArray before = fileBytes(file);
        EXPECT_EQ(errorOf([&] { Database::Compact(file, folder.file("w20152.mdb"), TestDatabasePassword()); }), c.error);
        EXPECT_EQ(fileBytes(file), before);
        EXPECT_FALSE(QFileInfo::exists(folder.file("w20152.mdb")));
    }
    if (!refusals.isEmpty())
        GTEST_SKIP() << refusals.join(QStringLiteral("; ")).toStdString();
}

TEST_F(FileCheck, AFileThatGrantsWritingToNoOneIsReadAsItLiesWithNothingBesideItUntilItsModeAllowsWriting)
{
    struct Case {
        const char* name;
        std::function<void(const QString& path)> lay;   // over a closed file in write-ahead-log mode
        int rows;
    };
    const Case cases[] = {
        {"with a rollback journal", [](const QString& path) { Database::UseRollbackJournal(path, TestDatabasePassword()); }, 3000},
        {"in write-ahead-log mode", [](const QString&) {}, 3000},
        {"with changes in its log beside it",
         [this](const QString& path) {
             QDir().mkpath(folder.file("inuse"));
             QFile::rename(path, folder.file("inuse/data.mdb"));
             auto d = Database::Open(folder.file("inuse/data.mdb"), TestDatabasePassword());
             d->Execute("INSERT INTO T (A) VALUES ('logged')");
             ASSERT_TRUE(QFile::copy(folder.file("inuse/data.mdb"), path));
             ASSERT_TRUE(QFile::copy(folder.file("inuse/data.mdb-wal"), path + "-wal"));
         },
         3001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& f : QDir(folder.path()).entryList(QDir::Files))
            QFile::remove(folder.file(f));
        const QString path = MakeFile();
        c.lay(path);
        ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const QStringList files = QDir(folder.path()).entryList(QDir::Files);
        const QByteArray before = fileBytes(path);

        for (const auto& open : {&Database::Open, &Database::OpenReadOnly}) {
            auto d = open(path, TestDatabasePassword());
            EXPECT_TRUE(d->IsReadOnly());
            EXPECT_EQ(d->Scalar("SELECT COUNT(*) FROM T").toInt(), c.rows);
            EXPECT_EQ(errorOf([&] { d->Execute("DELETE FROM T"); }), errReadOnly);
        }
        EXPECT_EQ(errorOf([&] { Database::Compact(path, folder.file("w20152.mdb"), TestDatabasePassword()); }), errReadOnly);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), files);
        EXPECT_EQ(fileBytes(path), before);

        ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        auto d = Database::Open(path, TestDatabasePassword());
        EXPECT_FALSE(d->IsReadOnly());
        d->Execute("DELETE FROM T WHERE ID = 1");
        EXPECT_EQ(d->Scalar("SELECT COUNT(*) FROM T").toInt(), c.rows - 1);
    }
}

TEST_F(FileCheck, AFileInAFolderWithALongPathIsReachedThroughItsFolder)
{
    for (int bytes : {600, 4000}) {
        SCOPED_TRACE(bytes);
        const QString dir = testing_support::MakeLongFolder(folder.file(QString::number(bytes)), bytes);
        const QString path = dir + "/data.mdb";
        EXPECT_TRUE(Database::Reaches(path));
        {
            auto d = Database::Create(path, TestDatabasePassword());
            d->Execute("CREATE TABLE T (ID INTEGER PRIMARY KEY, A TEXT)");
            d->Execute("INSERT INTO T (A) VALUES ('far')");
        }
        {
            auto other = Database::Create(dir + "/other.mdb", TestDatabasePassword());
            other->Execute("CREATE TABLE U (B TEXT)");
            other->Execute("INSERT INTO U (B) VALUES ('attached')");
        }
        {
            auto d = Database::Open(path, TestDatabasePassword());
            EXPECT_EQ(d->Scalar("PRAGMA journal_mode").toString(), "wal");
            d->Attach(dir + "/other.mdb", TestDatabasePassword(), "o");
            d->Execute("INSERT INTO T (A) SELECT B FROM o.U");
            EXPECT_EQ(QFileInfo(path + "-wal").size() > 0, true) << "the log lies beside the file";
        }
        Database::Compact(path, dir + "/w20152.mdb", TestDatabasePassword());
        Database::UseRollbackJournal(path, TestDatabasePassword());
        // Through a link in a short folder, to the file in the long one.
        ASSERT_TRUE(QFile::link(path, folder.file("link.mdb")));
        EXPECT_EQ(RowsText(*Database::OpenReadOnly(folder.file("link.mdb"), TestDatabasePassword()), "SELECT A FROM T ORDER BY ID"),
                  "far;attached");
        QFile::remove(folder.file("link.mdb"));
        EXPECT_EQ(QDir(dir).entryList(QDir::Files, QDir::Name), QStringList({"data.mdb", "other.mdb"}));
    }
}

// Rows of T in a file, as a connection reads them.
QString rowsOf(const QString& path, const QString& password = TestDatabasePassword())
{
    return RowsText(*Database::OpenReadOnly(path, password), "SELECT A FROM T ORDER BY ID");
}

// The file at path left by a run as the engine's files beside it show it: the last row in the log
// alone ("-wal"), or a change cut off half written with its journal ("-journal").
void leaveCutOff(ProgramFolder& folder, const QString& path, const QString& ending)
{
    if (ending == "-journal") {
        testing_support::LeaveChangeHalfWritten(path, TestDatabasePassword(), "DELETE FROM T WHERE ID <= 1000");
        return;
    }
    QDir(folder.file("inuse")).removeRecursively();
    QDir().mkpath(folder.file("inuse"));
    ASSERT_TRUE(QFile::rename(path, folder.file("inuse/in.mdb")));
    auto d = Database::Open(folder.file("inuse/in.mdb"), TestDatabasePassword());
    d->Execute("INSERT INTO T (A) VALUES ('logged')");
    ASSERT_TRUE(QFile::copy(folder.file("inuse/in.mdb"), path));
    ASSERT_TRUE(QFile::copy(folder.file("inuse/in.mdb-wal"), path + "-wal"));
}

// A copy made with the log or journal beside it holds what a connection to the original showed,
// in the original's journal mode, with nothing of the engine's beside it; a copy that is no
// database of that password is refused.
TEST_F(FileCheck, ACopySettledWithItsLogOrJournalHoldsWhatTheOriginalShowedAndNothingBesideIt)
{
    for (const QString ending : {"-wal", "-journal"}) {
        SCOPED_TRACE(ending.toStdString());
        for (const QString& f : QDir(folder.path()).entryList(QDir::Files))
            QFile::remove(folder.file(f));
        const QString original = MakeFile();
        leaveCutOff(folder, original, ending);
        ASSERT_FALSE(HasFatalFailure());
        const QString shown = rowsOf(original);
        const QString mode = journalMode(original);
        const QString copy = folder.file("copy.bkp");
        for (const QString& e : {QString(), ending})
            ASSERT_TRUE(QFile::copy(original + e, copy + e));

        Database::SettleCopy(copy, TestDatabasePassword());
        EXPECT_EQ(QDir(folder.path()).entryList({"copy*"}, QDir::Files), QStringList({"copy.bkp"}));
        EXPECT_EQ(rowsOf(copy), shown);
        EXPECT_EQ(journalMode(copy), mode);
    }
    for (const QString& f : QDir(folder.path()).entryList(QDir::Files))
        QFile::remove(folder.file(f));
    const QString copy = folder.file("other.bkp");
    ASSERT_TRUE(QFile::copy(MakeFile(), copy));
    EXPECT_EQ(errorOf([&] { Database::SettleCopy(copy, "not the password"); }), errNotValidPassword);
}

// The private copy from which a read-only file is read with its log goes to the temporary folder,
// else to the spare folder; where neither takes it, the failure names the temporary folder and
// why, and nothing is left anywhere (never below the root folder).
TEST_F(FileCheck, APrivateCopyGoesWhereItFitsOrTheFailureNamesTheTemporaryFolder)
{
    struct Case {
        const char* name;
        int error;
        // Makes the folder at tmp unfit; null with the reason where mounting is refused.
        std::function<std::unique_ptr<TestMount>(const QString& tmp, QString* refused)> fault;
    };
    const Case cases[] = {
        {"full", ENOSPC,
         [](const QString& tmp, QString* refused) {
             auto disk = TestMount::SmallDisk(tmp, 16 * 1024, refused);
             if (disk)
                 testing_support::FillDisk(tmp);
             return disk;
         }},
        {"on read-only media", EROFS, [](const QString& tmp, QString* refused) { return TestMount::ReadOnly(tmp, refused); }},
        {"missing", ENOENT,
         [](const QString& tmp, QString*) {
             QDir(tmp).removeRecursively();
             return std::unique_ptr<TestMount>();
         }},
    };
    const QString path = MakeFile();
    leaveCutOff(folder, path, "-wal");
    ASSERT_FALSE(HasFatalFailure());
    const QString shown = rowsOf(path);
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QStringList beside = QDir(folder.path()).entryList(QDir::Files);
    const QString spare = folder.file("program/Work");
    QDir().mkpath(folder.file("program"));
    QStringList refusals;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString tmp = folder.file(QStringLiteral("tmp-") + QString::number(c.error));
        QDir().mkpath(tmp);
        QString refused;
        const std::unique_ptr<TestMount> fault = c.fault(tmp, &refused);
        if (!fault && !refused.isEmpty()) {
            refusals << QString::fromLatin1(c.name) + QStringLiteral(": ") + refused;
            continue;
        }
        const QStringList inTmp = QDir(tmp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const QStringList inRoot = QDir("/").entryList({"filarion-copy-*"}, QDir::AllEntries);
        testing_support::ScopedEnvironment tmpdir("TMPDIR", tmp);

        Database::SetSpareCopyFolder(QString());
        try {
            Database::OpenReadOnly(path, TestDatabasePassword());
            ADD_FAILURE() << "read without a copy";
        } catch (const NoPlaceForCopy& e) {
            EXPECT_EQ(e.folder(), tmp);
            EXPECT_EQ(e.systemError(), c.error);
            EXPECT_EQ(e.number(), c.error == ENOSPC ? errDiskFull : errDiskError);
        }
        EXPECT_EQ(QDir(tmp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), inTmp);
        EXPECT_EQ(QDir("/").entryList({"filarion-copy-*"}, QDir::AllEntries), inRoot);

        Database::SetSpareCopyFolder(spare);
        {
            auto d = Database::Open(path, TestDatabasePassword());
            EXPECT_TRUE(d->IsReadOnly());
            EXPECT_EQ(RowsText(*d, "SELECT A FROM T ORDER BY ID"), shown);
            EXPECT_EQ(QDir(spare).entryList(QDir::Dirs | QDir::NoDotAndDotDot).filter(QRegularExpression(
                          QStringLiteral("^filarion-copy-%1-").arg(::getpid()))).size(),
                      1);
        }
        Database::SetSpareCopyFolder(QString());
        EXPECT_FALSE(QFileInfo::exists(spare)) << "the spare folder stays once empty";
        EXPECT_EQ(QDir(tmp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), inTmp);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), beside);
    }
    if (!refusals.isEmpty())
        GTEST_SKIP() << refusals.join(QStringLiteral("; ")).toStdString();
}

// A file that can be written is opened where it lies, whatever lies beside it: the engine rolls the
// cut-off change back or reads the log there, and no copy is made (there is no place for one).
TEST_F(FileCheck, AWritableFileWithAJournalOrALogWithoutItsIndexOpensInPlaceWithoutACopy)
{
    for (const QString ending : {"-wal", "-journal"}) {
        SCOPED_TRACE(ending.toStdString());
        for (const QString& f : QDir(folder.path()).entryList(QDir::Files))
            QFile::remove(folder.file(f));
        const QString path = MakeFile();
        leaveCutOff(folder, path, ending);
        ASSERT_FALSE(HasFatalFailure());
        QFile::remove(path + "-shm");
        const QString shown = ending == "-wal" ? rowsOf(path) : QString();
        QFile::remove(path + "-shm");
        testing_support::ScopedEnvironment tmpdir("TMPDIR", folder.file("no such folder"));
        Database::SetSpareCopyFolder(QString());
        EXPECT_NE(errorOf([&] { Database::OpenReadOnly(path, TestDatabasePassword()); }), 0) << "a copy was not needed";

        auto d = Database::OpenInPlace(path, TestDatabasePassword());
        EXPECT_FALSE(d->IsReadOnly());
        EXPECT_EQ(d->CheckPages(false), "");
        if (ending == "-wal")
            EXPECT_EQ(RowsText(*d, "SELECT A FROM T ORDER BY ID"), shown);
        else
            EXPECT_EQ(d->Scalar("SELECT COUNT(*) FROM T").toInt(), 3000);
        EXPECT_FALSE(d->TableExists("Scratch"));
        d->Close();
        EXPECT_FALSE(QFileInfo(path + "-journal").size() > 0) << "the cut-off change was not rolled back";
        EXPECT_FALSE(QFileInfo::exists(folder.file("no such folder")));
    }
}

// What killed runs left of their private copies goes at the next start: this user's folders of
// the copy's name with the program's mark whose process has ended, in both places, with the copy and
// the engine's files in them. A running process's copy, one still held, the running program's own,
// a folder named like one without the mark, one with a file the program does not write in it, a link
// named like one, and anything else stay.
TEST_F(FileCheck, AbandonedPrivateCopiesGoAndEverythingElseStays)
{
    const QString tmp = folder.file("tmp");
    const QString spare = folder.file("Work");
    const qint64 ended = testing_support::EndedProcess();
    ASSERT_NE(ended, 0);
    const auto lay = [](const QString& dir) {
        ASSERT_TRUE(QDir().mkpath(dir));
        testing_support::WriteFile(dir + "/copy.mdb", "pages");
        testing_support::WriteFile(dir + "/copy.mdb-wal", "log");
    };
    const QStringList staying = {QStringLiteral("filarion-copy-%1-aB3dEf").arg(ended), QStringLiteral("filarion-copy-1-aB3dEf"),
                                 QStringLiteral("filarion-copy-%1-aB3dEf").arg(::getpid()),
                                 QStringLiteral("other-copy-%1-aB3dEf").arg(ended)};
    QStringList gone;
    for (const QString& place : {tmp, spare}) {
        QDir().mkpath(place);
        gone << testing_support::AbandonedOwnFolder(place, "filarion-copy-", {"copy.mdb", "copy.mdb-wal", "copy.mdb-shm"});
        ASSERT_FALSE(gone.back().isEmpty());
        for (const QString& name : staying)
            lay(place + "/" + name);
    }
    testing_support::WriteFile(tmp + "/" + QStringLiteral("filarion-copy-%1-file").arg(ended), "a file, not a copy");
    // The program's mark, but a file of the user's beside the copy: the folder and that file stay.
    const QString mixed = testing_support::AbandonedOwnFolder(tmp, "filarion-copy-", {"copy.mdb", "letter.txt"});
    // A link named like a copy leads to a folder of the user's.
    lay(folder.file("mine"));
    ASSERT_TRUE(QFile::link(folder.file("mine"), tmp + "/" + QStringLiteral("filarion-copy-%1-Link00").arg(ended)));
    // A copy in use whose process id names no process here (a process of another system that
    // shares the folder): its process holds the folder's lock.
    const QString held = testing_support::AbandonedOwnFolder(tmp, "filarion-copy-", {"copy.mdb"});
    ASSERT_FALSE(HasFatalFailure());
    const int lock = ::open(QFile::encodeName(held).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
    testing_support::ScopedEnvironment tmpdir("TMPDIR", tmp);
    Database::SetSpareCopyFolder(spare);

    QStringList removed = Database::RemoveAbandonedCopies();
    removed.sort();
    gone.sort();
    EXPECT_EQ(removed, gone);
    for (const QString& place : {tmp, spare})
        for (const QString& name : staying)
            EXPECT_EQ(testing_support::FileBytes(place + "/" + name + "/copy.mdb-wal"), "log") << name.toStdString();
    EXPECT_TRUE(QFileInfo::exists(tmp + "/" + QStringLiteral("filarion-copy-%1-file").arg(ended)));
    EXPECT_EQ(testing_support::FileBytes(mixed + "/letter.txt"), "pages");
    EXPECT_EQ(testing_support::FileBytes(folder.file("mine/copy.mdb-wal")), "log");
    EXPECT_TRUE(QFileInfo(held + "/copy.mdb").isFile());

    // Once the spare folder holds nothing more, it goes too.
    for (const QString& name : staying)
        QDir(spare + "/" + name).removeRecursively();
    EXPECT_EQ(Database::RemoveAbandonedCopies(), QStringList());
    EXPECT_FALSE(QFileInfo::exists(spare));
    // Let go of, the held copy is abandoned too.
    ::close(lock);
    EXPECT_EQ(Database::RemoveAbandonedCopies(), QStringList({held}));
    Database::SetSpareCopyFolder(QString());
}

// Every folder length from 480 to 620 bytes, across the engine's limit on the paths it takes,
// through the names the program gives it there: the database, its backup's part copy, a restore's
// incoming copy and the compaction's copy. Each is made, settled by the engine and read back.
// The files have no key, so that the test spends its time on the paths, not on deriving keys.
TEST_F(FileCheck, EveryFolderLengthAcrossTheEnginesLimitTakesTheProgramsFiles)
{
    const QString noKey;
    for (int bytes = 480; bytes <= 620; ++bytes) {
        SCOPED_TRACE(bytes);
        const QString dir = testing_support::MakeLongFolder(folder.file(QString::number(bytes)), bytes);
        ASSERT_EQ(QFile::encodeName(dir).size(), bytes);
        ASSERT_TRUE(QDir().mkpath(dir + "/Backup"));
        const QString live = dir + "/w2015.mdb";
        const QString part = dir + "/Backup/ACA-Bkp_2016-04-01--1000.bkp.part";
        const QString incoming = live + ".restore";
        EXPECT_TRUE(Database::Reaches(part));
        {
            auto d = Database::Create(live, noKey);
            d->Execute("CREATE TABLE T (ID INTEGER PRIMARY KEY, A TEXT)");
            d->Execute("INSERT INTO T (A) VALUES (?)", {Value(QString::number(bytes))});
        }
        ASSERT_TRUE(QFile::copy(live, part));
        Database::SettleCopy(part, noKey);
        Database::UseRollbackJournal(part, noKey);
        ASSERT_TRUE(QFile::copy(part, incoming + ".part"));
        Database::SettleCopy(incoming + ".part", noKey);
        ASSERT_TRUE(QFile::rename(incoming + ".part", incoming));
        Database::Compact(live, dir + "/w20152.mdb", noKey);
        EXPECT_EQ(QDir(dir).entryList(QDir::Files, QDir::Name).join(' '), "w2015.mdb w2015.mdb.restore");
        EXPECT_EQ(QDir(dir + "/Backup").entryList(QDir::Files).join(' '), "ACA-Bkp_2016-04-01--1000.bkp.part");
        for (const QString& file : {live, part, incoming})
            EXPECT_EQ(RowsText(*Database::OpenReadOnly(file, noKey), "SELECT A FROM T"), QString::number(bytes))
                << file.toStdString();
        if (HasFailure())
            break;
    }
}

} // namespace
