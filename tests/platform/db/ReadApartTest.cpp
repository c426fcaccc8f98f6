// A database file read first by the checker in a process of its own: the engine's crash on a file,
// its ordinary refusal, a checker that is missing or falls silent, each told apart; the process that
// asked goes on.
#include "platform/db/ReadApart.h"
#include "platform/db/Database.h"
#include "support/EngineCrashFile.h"
#include "support/ProgramFolder.h"
#include "support/TestDatabase.h"
#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>

using namespace db;
using testing_support::CreateEmptyDatabase;
using testing_support::ProgramFolder;
using testing_support::TestDatabasePassword;

namespace {

class ReadApartTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        SetCheckerProgram(QString());
        SetCheckerSilenceLimit(30000);
    }

    // A closed database with a table and a view.
    QString MakeFile(const QString& name)
    {
        auto d = CreateEmptyDatabase(folder, name);
        d->Execute("CREATE TABLE T (ID INTEGER PRIMARY KEY, A TEXT)");
        d->Execute("INSERT INTO T (A) VALUES ('a')");
        d->Execute("CREATE VIEW V AS SELECT A FROM T");
        const QString path = d->Path();
        d->Close();
        return path;
    }

    ApartVerdict Read(const QString& path, const QString& key = TestDatabasePassword())
    {
        ApartRead read(path, key, {QCoreApplication::applicationDirPath()});
        return read.Run();
    }

    // A stand-in checker: a shell script.
    QString Script(const QString& name, const QByteArray& body)
    {
        const QString path = folder.file(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n" + body);
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    ProgramFolder folder{false};
};

TEST_F(ReadApartTest, TheCheckerIsBuiltBesideTheProgramsThatUseIt)
{
    EXPECT_FALSE(FindChecker({QCoreApplication::applicationDirPath()}).isEmpty());
    EXPECT_EQ(FindChecker({folder.path(), QCoreApplication::applicationDirPath() + "/"}),
              QCoreApplication::applicationDirPath() + "/filarion-dbcheck")
        << "the first folder that holds one";
}

// The engine here crashes on the file (checked in a child process); the checker's crash is
// told as the engine's failure, and this process goes on to read a sound file after it.
TEST_F(ReadApartTest, AFileThatCrashesTheEngineEndsTheCheckerNotTheProgram)
{
    const QString crafted = MakeFile("crafted.mdb");
    testing_support::AddCreateAsSelectRow(crafted, TestDatabasePassword());
    testing_support::ExpectEngineEndsReading(crafted, TestDatabasePassword());

    const ApartVerdict v = Read(crafted);
    EXPECT_EQ(v.end, ApartEnd::Failed) << v.words.toStdString();
    EXPECT_TRUE(v.words.startsWith("the database engine ")) << v.words.toStdString();
    EXPECT_TRUE(v.words.endsWith(" while reading its schema")) << v.words.toStdString();

    EXPECT_EQ(Read(MakeFile("sound.mdb")).end, ApartEnd::Read);
}

TEST_F(ReadApartTest, OrdinaryRefusalsAndHarmlessFaultsAreToldApart)
{
    const QString sound = MakeFile("sound.mdb");
    // A view over a table that is gone cannot be prepared: said, harmless, and the file is read.
    const QString brokenView = MakeFile("broken-view.mdb");
    {
        auto d = Database::Open(brokenView, TestDatabasePassword());
        d->Execute("CREATE TABLE Gone (X INTEGER)");
        d->Execute("CREATE VIEW OverGone AS SELECT X FROM Gone");
        d->Execute("DROP TABLE Gone");
    }
    const QString noise = folder.file("noise.mdb");
    {
        QFile f(noise);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, '\x5a'));
    }
    struct Case {
        const char* what;
        QString path, key;
        ApartEnd end;
    };
    const Case cases[] = {
        {"a sound file", sound, TestDatabasePassword(), ApartEnd::Read},
        {"a view over a missing table", brokenView, TestDatabasePassword(), ApartEnd::Read},
        {"another key", sound, "not-the-key", ApartEnd::Refused},
        {"no database", noise, TestDatabasePassword(), ApartEnd::Refused},
        {"a missing file", folder.file("missing.mdb"), TestDatabasePassword(), ApartEnd::Refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ApartVerdict v = Read(c.path, c.key);
        EXPECT_EQ(v.end, c.end) << v.words.toStdString();
        if (c.end == ApartEnd::Refused) {
            EXPECT_FALSE(v.words.isEmpty()) << "the engine's words";
        }
    }
    EXPECT_EQ(QFile(sound).size() % 1024, 0) << "nothing written beside or into the file";
    EXPECT_FALSE(QFile::exists(sound + "-wal"));
    EXPECT_FALSE(QFile::exists(sound + "-shm"));
}

TEST_F(ReadApartTest, AMissingOrSilentCheckerIsNamedAndEnded)
{
    const QString sound = MakeFile("sound.mdb");
    const QString missing = folder.file("bin/filarion-dbcheck");
    SetCheckerProgram(missing);
    ApartVerdict v = Read(sound);
    EXPECT_EQ(v.end, ApartEnd::NoChecker);
    EXPECT_EQ(v.words, "the program's file checker " + missing + " is missing");

    SetCheckerProgram(QString());
    v = ApartRead(sound, TestDatabasePassword(), {folder.file("bin")}).Run();
    EXPECT_EQ(v.end, ApartEnd::NoChecker) << "not in the folders looked in";
    EXPECT_TRUE(v.words.contains(folder.file("bin/filarion-dbcheck"))) << v.words.toStdString();

    // A checker that says nothing is ended at the silence limit; one that keeps saying where it is
    // runs past it to its end.
    SetCheckerSilenceLimit(300);
    SetCheckerProgram(Script("hangs", "echo 'reading the table T'\nexec sleep 60\n"));
    v = Read(sound);
    EXPECT_EQ(v.end, ApartEnd::Silent);
    EXPECT_EQ(v.words, "the database engine gave no sign of progress for 0.3 seconds while reading the table T");
    SetCheckerProgram(Script("slow", "for i in 1 2 3 4 5; do echo \"reading the table T$i\"; sleep 0.1; done\nexit 0\n"));
    EXPECT_EQ(Read(sound).end, ApartEnd::Read);
    SetCheckerProgram(Script("odd", "echo 'reading its schema'\nexit 7\n"));
    v = Read(sound);
    EXPECT_EQ(v.end, ApartEnd::Failed);
    EXPECT_EQ(v.words, "the database engine failed on it (exit code 7) while reading its schema");
}

TEST_F(ReadApartTest, ACancelledCheckIsEnded)
{
    SetCheckerProgram(Script("hangs", "exec sleep 60\n"));
    ApartRead read(folder.file("any.mdb"), TestDatabasePassword(), {});
    bool ended = false;
    read.Start([&] { ended = true; });
    EXPECT_FALSE(read.Done());
    read.Cancel();
    EXPECT_TRUE(read.Done());
    EXPECT_TRUE(ended);
    EXPECT_EQ(read.Verdict().end, ApartEnd::Cancelled);
}

} // namespace
