// Judging a file as the program's database: each kind of bad file gets its own sentence, and a
// sound one passes whether checked quickly or fully; none of them is changed by being judged.
#include "data/DatabaseFile.h"
#include "data/DBObj.h"
#include "support/FaultyFiles.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// The delivered database, made once per run.
QString DeliveredTemplate()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath("w2015.mdb");
        EXPECT_TRUE(CopyDeliveredDatabase(p));
        db::Database::UseRollbackJournal(p, QString::fromLatin1(kDatabasePassword));
        return p;
    }();
    return path;
}

QString Password() { return QString::fromLatin1(kDatabasePassword); }

struct DatabaseFileTest : ::testing::Test {
    void TearDown() override { gDatabase().CloseDB(); }
    ProgramFolder folder{false};
    ScriptedDialogs boxes;
};

TEST_F(DatabaseFileTest, EachKindOfBadFileIsNamedForWhatItIs)
{
    const QString path = folder.file("w2015.mdb");
    const QString file = "The file " + path;
    const QString damaged = file + " is damaged: part of it cannot be read.";
    struct Case {
        const char* name;
        std::function<void()> make;
        DatabaseFileState state;
        QString problem;
    };
    const auto delivered = [&] { ASSERT_TRUE(QFile::copy(DeliveredTemplate(), path)); };
    const Case cases[] = {
        {"sound", delivered, DatabaseFileState::Sound, ""},
        {"missing", [] {}, DatabaseFileState::Missing, file + " does not exist."},
        {"empty", [&] { WriteFile(path, QByteArray()); }, DatabaseFileState::Empty, file + " is empty: it holds no data."},
        {"damaged page", [&] { delivered(); DamageMiddle(path); }, DatabaseFileState::Damaged, damaged},
        {"cut short within a page", [&] { delivered(); CutShort(path, QFileInfo(path).size() / 2 + 100); },
         DatabaseFileState::Damaged, damaged},
        {"cut short at a page", [&] { delivered(); CutShort(path, QFileInfo(path).size() / 2 / 1024 * 1024); },
         DatabaseFileState::Damaged, damaged},
        {"cut within the first page", [&] { delivered(); CutShort(path, 700); }, DatabaseFileState::Damaged, damaged},
        {"another password", [&] { WriteForeignDatabase(path, "another"); }, DatabaseFileState::WrongPassword,
         file + " cannot be opened with the program's password: it is protected with another password, or it is not a "
                "database of this program."},
        {"not a database", [&] { WriteFile(path, QByteArray(4096, 'x')); }, DatabaseFileState::WrongPassword,
         file + " cannot be opened with the program's password: it is protected with another password, or it is not a "
                "database of this program."},
        {"no password", [&] { WritePlainDatabase(path); }, DatabaseFileState::NotProtected,
         file + " is not a database of this program: it is not protected with the program's password."},
        {"another program's database", [&] { WriteForeignDatabase(path, Password()); }, DatabaseFileState::Foreign,
         file + " is not a database of this program: it has no table COMPANY."},
        {"a link that leads nowhere", [&] { ASSERT_TRUE(QFile::link(folder.file("gone/w2015.mdb"), path)); },
         DatabaseFileState::Missing, file + " does not exist."},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkpath(path)); }, DatabaseFileState::NotAFile,
         "The path " + path + " is a folder, not a database file."},
        {"a link to a device", [&] { ASSERT_TRUE(QFile::link("/dev/null", path)); }, DatabaseFileState::NotAFile,
         "The path " + path + " leads to a device, not a database file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        QDir(path).removeRecursively();
        c.make();
        const QByteArray before = FileBytes(path);
        const auto listing = [&] {
            return QDir(folder.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).join(' ').toStdString();
        };
        const std::string listed = listing();
        // Either depth of check says the same; the full one is tried where the pages matter.
        const bool pagesMatter = c.state == DatabaseFileState::Sound || c.state == DatabaseFileState::Damaged;
        for (PageCheck pages : {PageCheck::Quick, PageCheck::Full}) {
            if (pages == PageCheck::Full && !pagesMatter)
                continue;
            const DatabaseFileCheck check = CheckDatabaseFile(path, pages);
            EXPECT_EQ(int(check.state), int(c.state)) << check.detail.toStdString();
            EXPECT_EQ(check.problem.toStdString(), c.problem.toStdString());
        }
        // Judged without a change, and without a file made beside it.
        EXPECT_EQ(FileBytes(path), before);
        EXPECT_EQ(listing(), listed);
    }
}

// A file to be read with its log or journal from a private copy that no folder takes is told by
// that cause, naming the temporary folder and what is wrong with it, never as damage; with the
// program folder's own folder to take the copy it is read. The program's database, where it can
// be written, is read where it lies as the program opens it, with no copy at all.
TEST_F(DatabaseFileTest, AFileThatNoFolderCanCopyIsToldByTheFolderNotAsDamage)
{
    const QString path = folder.file("w2015.mdb");
    struct Case {
        const char* name;
        QString ending;
        QString why;
        // Makes the temporary folder unfit; false with the reason where mounting is refused.
        std::function<std::unique_ptr<TestMount>(const QString& tmp, QString* refused)> fault;
    };
    const Case cases[] = {
        {"a cut-off change, no temporary folder", "-journal", "that folder does not exist.\r\nPlease make that folder",
         [](const QString&, QString*) { return std::unique_ptr<TestMount>(); }},
        {"a log, a full temporary folder", "-wal", "that folder is full.\r\nPlease make room in that folder",
         [](const QString& tmp, QString* refused) {
             QDir().mkpath(tmp);
             auto disk = TestMount::SmallDisk(tmp, 16 * 1024, refused);
             if (disk)
                 FillDisk(tmp);
             return disk;
         }},
    };
    const auto lay = [&](const Case& c) {
        QFile::remove(path);
        for (const char* ending : {"-wal", "-shm", "-journal"})
            QFile::remove(path + ending);
        ASSERT_TRUE(QFile::copy(DeliveredTemplate(), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        if (c.ending == "-journal") {
            LeaveChangeHalfWritten(path, Password(), "DELETE FROM COMPANY");
            return;
        }
        std::unique_ptr<db::Database> d = db::Database::Open(path, Password());
        d->Execute("INSERT INTO COMPANY (COMPANYID, NAME) VALUES (100, 'LOGGED CO')");
        LeaveLogBehind(path, [&] { d.reset(); });
        QFile::remove(path + "-shm");
    };
    QStringList refusals;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString tmp = folder.file("tmp" + c.ending);
        QString refused;
        const std::unique_ptr<TestMount> fault = c.fault(tmp, &refused);
        if (!fault && !refused.isEmpty()) {
            refusals << QString::fromLatin1(c.name) + ": " + refused;
            continue;
        }
        db::Database::SetSpareCopyFolder(QString());
        // The files are laid with the temporary folder as it was.
        std::unique_ptr<ScopedEnvironment> tmpdir;
        const auto layAndUse = [&] {
            tmpdir.reset();
            lay(c);
            tmpdir = std::make_unique<ScopedEnvironment>("TMPDIR", tmp);
        };

        // Writable, as the program opens it: where it lies, the change rolled back or the log read.
        layAndUse();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(CheckDatabaseFile(path, PageCheck::Quick, Reading::AsOpened).IsSound());
        EXPECT_FALSE(QFileInfo(path + "-journal").size() > 0);

        // Read-only: a copy is needed, and there is no place for it.
        layAndUse();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const auto listing = [&] { return QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); };
        const QStringList listed = listing();
        for (Reading reading : {Reading::Untouched, Reading::AsOpened}) {
            const DatabaseFileCheck check = CheckDatabaseFile(path, PageCheck::Quick, reading);
            EXPECT_EQ(int(check.state), int(DatabaseFileState::NoPlaceToRead)) << check.detail.toStdString();
            EXPECT_EQ(check.problem.toStdString(),
                      ("The file " + path + " cannot be read: it is read with the " + (c.ending == "-wal" ? "log" : "journal")
                       + " beside it from a copy in the temporary folder " + tmp + ", and " + c.why
                       + " (or set TMPDIR to another folder) and try again.")
                          .toStdString());
        }
        EXPECT_EQ(listing(), listed);

        // The program folder's own folder takes it, and goes again.
        UseProgramFolderForCopies();
        EXPECT_TRUE(CheckDatabaseFile(path, PageCheck::Quick).IsSound());
        EXPECT_EQ(listing(), listed);
        db::Database::SetSpareCopyFolder(QString());
    }
    if (!refusals.isEmpty())
        GTEST_SKIP() << refusals.join("; ").toStdString();
}

TEST_F(DatabaseFileTest, NoNewDatabaseIsMadeWhileACopyLeftBehindMayHoldTheData)
{
    for (const char* leftover : {"w20152.mdb", "w2015.mdb.before-restore", "w2015.mdb.restore"}) {
        SCOPED_TRACE(leftover);
        ASSERT_TRUE(QFile::copy(DeliveredTemplate(), folder.file(leftover)));
        boxes.ExpectMsgBox("Please save the ACA database (w2015.mdb) in the same directory with the program.");
        EXPECT_FALSE(OpenProgramDatabase());
        boxes.VerifyAndClear();
        EXPECT_FALSE(QFile::exists(folder.file("w2015.mdb")));
        EXPECT_TRUE(QFile::remove(folder.file(leftover)));
    }
}

} // namespace
