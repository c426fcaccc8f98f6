// A database file read first by the checker in a process of its own: the engine's crash on a file,
// its ordinary refusal, a checker that is missing or falls silent, each told apart; the process that
// asked goes on. The checker ends with the program and leaves no private copy behind on any end of
// its own; what a checker killed outright leaves, the next start removes, and what one the program
// killed at its limit leaves, the program removes. A long copy is told as it
// goes, so that only a silent checker is refused.
#include "platform/db/ReadApart.h"
#include "platform/db/Database.h"
#include "support/EngineCrashFile.h"
#include "support/FaultyFiles.h"
#include "support/ProgramFolder.h"
#include "support/TestDatabase.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <functional>
#include <optional>
#include <unistd.h>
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
        SetCheckerEndingLimit(10000);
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

    // The private copies go to a temporary folder of the test's own, where they can be counted.
    void UseOwnTemporaryFolder()
    {
        tmp = folder.file("tmp");
        ASSERT_TRUE(QDir().mkpath(tmp));
        tmpdir.emplace("TMPDIR", tmp);
    }

    // A closed database with a journal of that many megabytes beside it (sparse: quickly read), so
    // that it is read from a private copy.
    QString MakeFileWithJournal(const QString& name, int megabytes)
    {
        const QString path = MakeFile(name);
        QFile journal(path + "-journal");
        EXPECT_TRUE(journal.open(QIODevice::WriteOnly));
        EXPECT_TRUE(journal.resize(qint64(megabytes) * 1024 * 1024));
        return path;
    }

    // The copy is told every megabyte, and waits so long each time, as on slow media.
    void SlowCopy(int pauseMs)
    {
        copyStep.emplace("FILARION_DBCHECK_COPY_STEP", QString::number(1024 * 1024));
        copyPause.emplace("FILARION_DBCHECK_COPY_PAUSE_MS", QString::number(pauseMs));
    }

    // The private copies' folders in the temporary folder.
    QStringList Copies() const
    {
        QStringList found;
        for (const QString& name : QDir(tmp).entryList({"filarion-copy-*"}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
            found << tmp + "/" + name;
        return found;
    }

    // The process that made a copy.
    static pid_t MakerOf(const QString& copy) { return pid_t(QFileInfo(copy).fileName().section('-', 2, 2).toLongLong()); }

    // The running processes (not ended) whose first argument is the file: a checker and its working
    // process; those this process started, when asked.
    static std::vector<pid_t> ProcessesReading(const QString& file, bool startedHere = false)
    {
        std::vector<pid_t> found;
        for (const QString& entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool number = false;
            const pid_t pid = pid_t(entry.toLongLong(&number));
            if (!number)
                continue;
            QFile cmdline("/proc/" + entry + "/cmdline");
            if (!cmdline.open(QIODevice::ReadOnly))
                continue;
            const QList<QByteArray> args = cmdline.readAll().split('\0');
            if (args.size() < 2 || QFile::decodeName(args[1]) != file)
                continue;
            QFile stat("/proc/" + entry + "/stat");
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            // "pid (name) state parent ...": the name may hold anything, so what follows its end.
            const QByteArray line = stat.readAll();
            const QList<QByteArray> after = line.mid(line.lastIndexOf(')') + 2).split(' ');
            if (after.size() < 2 || after[0] == "Z")
                continue;
            if (startedHere && after[1].toLongLong() != ::getpid())
                continue;
            found.push_back(pid);
        }
        return found;
    }

    // Runs the events until done says so; false when it has not after a long while.
    static bool Eventually(const std::function<bool()>& done)
    {
        QElapsedTimer t;
        t.start();
        while (!done()) {
            if (t.elapsed() > 30000)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(5);
        }
        return true;
    }

    ProgramFolder folder{false};
    QString tmp;
    std::optional<testing_support::ScopedEnvironment> tmpdir, copyStep, copyPause;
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
    SetCheckerProgram(Script("stalls", "echo 'reading its schema'\necho 'copying it (3 MB of 632 MB)'\nexec sleep 60\n"));
    v = Read(sound);
    EXPECT_EQ(v.end, ApartEnd::Silent);
    EXPECT_EQ(v.words, "the database engine gave no sign of progress for 0.3 seconds while copying it (3 MB of 632 MB)");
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

// A file read with its journal is copied first, which takes long on a large file or slow media:
// the checker tells how far the copy is every so many bytes (here every megabyte), so that the
// program's silence limit refuses only a checker that says nothing.
TEST_F(ReadApartTest, ALongCopyIsToldAsItGoes)
{
    UseOwnTemporaryFolder();
    const QString file = MakeFileWithJournal("long.mdb", 4);
    copyStep.emplace("FILARION_DBCHECK_COPY_STEP", QString::number(1024 * 1024));
    QProcess checker;
    checker.start(QCoreApplication::applicationDirPath() + "/filarion-dbcheck", {file});
    ASSERT_TRUE(checker.waitForStarted());
    checker.write(TestDatabasePassword().toUtf8() + "\n");
    checker.closeWriteChannel();
    ASSERT_TRUE(checker.waitForFinished(120000));
    EXPECT_EQ(checker.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(checker.exitCode(), kCheckerRead);
    QStringList copying;
    for (const QByteArray& line : checker.readAllStandardOutput().split('\n'))
        if (line.startsWith("copying "))
            copying << QString::fromUtf8(line);
    EXPECT_EQ(copying, QStringList({"copying it (0 MB of 4 MB)", "copying it (1 MB of 4 MB)", "copying it (2 MB of 4 MB)",
                                    "copying it (3 MB of 4 MB)", "copying it (4 MB of 4 MB)"}));
    EXPECT_EQ(Copies(), QStringList()) << "the copy goes once read";
}

// The checker's working process is ended by a signal (as when the engine crashes) in the middle of
// the copy: the checker removes the copy and tells the signal; a check cancelled in the middle
// of the copy leaves nothing either.
TEST_F(ReadApartTest, ACheckEndedMidCopyLeavesNoCopy)
{
    UseOwnTemporaryFolder();
    const QString file = MakeFileWithJournal("held.mdb", 2);
    SlowCopy(60000);
    {
        ApartRead read(file, TestDatabasePassword(), {QCoreApplication::applicationDirPath()});
        read.Start([] {});
        ASSERT_TRUE(Eventually([&] { return Copies().size() == 1; }));
        const QString copy = Copies().front();
        ASSERT_EQ(::kill(MakerOf(copy), SIGKILL), 0);
        ASSERT_TRUE(Eventually([&] { return read.Done(); }));
        EXPECT_EQ(read.Verdict().end, ApartEnd::Failed);
        EXPECT_TRUE(read.Verdict().words.startsWith("the database engine crashed on it (signal 9) while "))
            << read.Verdict().words.toStdString();
        EXPECT_FALSE(QFileInfo::exists(copy)) << "removed before the verdict";
    }
    {
        ApartRead read(file, TestDatabasePassword(), {QCoreApplication::applicationDirPath()});
        read.Start([] {});
        ASSERT_TRUE(Eventually([&] { return Copies().size() == 1; }));
        read.Cancel();
        EXPECT_EQ(read.Verdict().end, ApartEnd::Cancelled);
    }
    EXPECT_TRUE(Eventually([&] { return Copies().isEmpty() && ProcessesReading(file).empty(); }))
        << Copies().join(' ').toStdString();
}

// A checker killed outright cannot clean up: its working process ends with it, and the copy it
// leaves is removed by the start's clean-up, which leaves the copy of a checker still at work.
TEST_F(ReadApartTest, WhatACheckerKilledOutrightLeavesTheNextStartRemoves)
{
    UseOwnTemporaryFolder();
    const QString killed = MakeFileWithJournal("killed.mdb", 2);
    const QString working = MakeFileWithJournal("working.mdb", 2);
    SlowCopy(60000);
    ApartRead first(killed, TestDatabasePassword(), {QCoreApplication::applicationDirPath()});
    first.Start([] {});
    ASSERT_TRUE(Eventually([&] { return Copies().size() == 1; }));
    const QString left = Copies().front();
    ApartRead second(working, TestDatabasePassword(), {QCoreApplication::applicationDirPath()});
    second.Start([] {});
    ASSERT_TRUE(Eventually([&] { return Copies().size() == 2; }));
    const QString kept = Copies().at(Copies().at(0) == left ? 1 : 0);

    const std::vector<pid_t> checker = ProcessesReading(killed, true);
    ASSERT_EQ(checker.size(), 1u);
    ASSERT_EQ(::kill(checker.front(), SIGKILL), 0);
    ASSERT_TRUE(Eventually([&] { return first.Done() && ProcessesReading(killed).empty(); }))
        << "the working process ends with the checker";
    EXPECT_EQ(first.Verdict().end, ApartEnd::Failed);
    EXPECT_TRUE(QFileInfo(left).isDir());

    EXPECT_EQ(Database::RemoveAbandonedCopies(), QStringList{left});
    EXPECT_TRUE(QFileInfo(kept).isDir()) << "a checker at work keeps its copy";
    EXPECT_FALSE(second.Done());
    second.Cancel();
    EXPECT_TRUE(Eventually([&] { return Copies().isEmpty() && ProcessesReading(working).empty(); }));
}

// A checker told to end that has not ended at its limit (stopped here, as one held up by a working
// process that cannot end at once) is killed: its copy goes once it and its working process have
// ended. A folder of the working process's name without the program's mark stays, and so does the
// copy of a checker at work.
TEST_F(ReadApartTest, ACheckerKilledAtItsEndingLimitLeavesNoCopy)
{
    UseOwnTemporaryFolder();
    SetCheckerEndingLimit(300);
    const QString stuck = MakeFileWithJournal("stuck.mdb", 2);
    const QString working = MakeFileWithJournal("working.mdb", 2);
    SlowCopy(60000);
    ApartRead first(stuck, TestDatabasePassword(), {QCoreApplication::applicationDirPath()});
    first.Start([] {});
    ASSERT_TRUE(Eventually([&] { return Copies().size() == 1; }));
    const QString copy = Copies().front();
    ApartRead second(working, TestDatabasePassword(), {QCoreApplication::applicationDirPath()});
    second.Start([] {});
    ASSERT_TRUE(Eventually([&] { return Copies().size() == 2; }));
    const QString kept = Copies().at(Copies().at(0) == copy ? 1 : 0);
    const QString unmarked = tmp + QString("/filarion-copy-%1-zzzzzz").arg(MakerOf(copy));
    ASSERT_TRUE(QDir().mkpath(unmarked));
    QFile note(unmarked + "/copy.mdb");
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.close();

    const std::vector<pid_t> checker = ProcessesReading(stuck, true);
    ASSERT_EQ(checker.size(), 1u);
    ASSERT_EQ(::kill(checker.front(), SIGSTOP), 0);
    first.Cancel();
    EXPECT_TRUE(Eventually([&] { return ProcessesReading(stuck).empty() && !QFileInfo::exists(copy); }))
        << "left: " << Copies().join(' ').toStdString();
    EXPECT_TRUE(QFileInfo::exists(unmarked + "/copy.mdb")) << "no mark, not the program's";
    EXPECT_TRUE(QFileInfo(kept).isDir()) << "a checker at work keeps its copy";
    EXPECT_FALSE(second.Done());
    second.Cancel();
    EXPECT_TRUE(Eventually([&] { return !QFileInfo::exists(kept) && ProcessesReading(working).empty(); }));
}

// The program that waits on the checker is killed: the checker ends with it, and its copy goes.
TEST_F(ReadApartTest, TheCheckerEndsWithTheProgramAndTakesItsCopyWithIt)
{
    UseOwnTemporaryFolder();
    const QString file = MakeFileWithJournal("restored.bkp", 2);
    SlowCopy(60000);
    QProcess program;
    program.setProgram(QCoreApplication::applicationDirPath() + "/checker_driver");
    program.setArguments({file, QCoreApplication::applicationDirPath()});
    program.start();
    ASSERT_TRUE(program.waitForStarted());
    program.write(TestDatabasePassword().toUtf8() + "\n");
    program.closeWriteChannel();
    ASSERT_TRUE(Eventually([&] { return Copies().size() == 1; })) << program.readAllStandardError().toStdString();
    ASSERT_EQ(::kill(pid_t(program.processId()), SIGKILL), 0);
    ASSERT_TRUE(program.waitForFinished());
    EXPECT_TRUE(Eventually([&] { return Copies().isEmpty() && ProcessesReading(file).empty(); }))
        << "left: " << Copies().join(' ').toStdString();
}

} // namespace
