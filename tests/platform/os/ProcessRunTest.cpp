// Running an outside program to its end: its output into a file, its own end awaited with events
// moving, and every way it can fail to finish told apart.
#include "platform/os/Processes.h"
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class RunProcessTest : public ::testing::Test {
protected:
    // A shell script that stands in for the program.
    QString Script(const QString& name, const QByteArray& body)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n" + body);
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    QByteArray Output() const
    {
        QFile f(dir.filePath("out.txt"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    QTemporaryDir dir;
};

TEST_F(RunProcessTest, OutputGoesToTheFileAndTheArgumentsArriveWhole)
{
    QFile old(dir.filePath("out.txt"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an earlier, longer log that must be replaced\n");
    old.close();
    const QString p = Script("Upload", "for a in \"$@\"; do echo \"[$a]\"; done\necho oops >&2\nexit 3\n");
    const os::ProcessResult r =
        os::RunProcess(p, {"/tmp/a b.xlsx", "id'1", "ACA", "https://x/y?a=1&b=2"}, dir.filePath("out.txt"), 30000);
    EXPECT_EQ(r.end, os::ProcessEnd::Finished);
    EXPECT_EQ(r.exitCode, 3);
    // No interpreter stands between: blanks, quotes and ampersands reach the program unchanged.
    EXPECT_EQ(Output(), QByteArray("[/tmp/a b.xlsx]\n[id'1]\n[ACA]\n[https://x/y?a=1&b=2]\n"));
}

TEST_F(RunProcessTest, AProgramThatCannotStartRunsNothing)
{
    const QString notExecutable = dir.filePath("Plain");
    QFile f(notExecutable);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\necho hi\n");
    f.close();
    for (const QString& program : {dir.filePath("Missing"), notExecutable, QString()}) {
        const os::ProcessResult r = os::RunProcess(program, {}, dir.filePath("out.txt"), 30000);
        EXPECT_EQ(r.end, os::ProcessEnd::CannotStart) << program.toStdString();
        EXPECT_FALSE(r.errorText.isEmpty());
        EXPECT_FALSE(Output().contains("hi"));
    }
}

TEST_F(RunProcessTest, AKilledProgramIsToldFromOneThatFinished)
{
    const QString p = Script("Upload", "echo started\nkill -9 $$\necho never\n");
    const os::ProcessResult r = os::RunProcess(p, {}, dir.filePath("out.txt"), 30000);
    EXPECT_EQ(r.end, os::ProcessEnd::Killed);
    EXPECT_EQ(Output(), QByteArray("started\n"));
}

TEST_F(RunProcessTest, AProgramStillRunningAtTheLimitIsEnded)
{
    const QString p = Script("Upload", "echo waiting\nexec sleep 60\n");
    const os::ProcessResult r = os::RunProcess(p, {}, dir.filePath("out.txt"), 300);
    EXPECT_EQ(r.end, os::ProcessEnd::TimedOut);
    EXPECT_EQ(Output(), QByteArray("waiting\n"));
}

TEST_F(RunProcessTest, EventsGoOnWhileItWaits)
{
    // The program waits for a file that only a timer of this process writes.
    const QString flag = dir.filePath("flag");
    const QString p = Script("Upload", "while [ ! -e \"$1\" ]; do sleep 0.02; done\necho seen\n");
    QTimer::singleShot(0, [&] {
        QFile f(flag);
        f.open(QIODevice::WriteOnly);
    });
    const os::ProcessResult r = os::RunProcess(p, {flag}, dir.filePath("out.txt"), 30000);
    EXPECT_EQ(r.end, os::ProcessEnd::Finished);
    EXPECT_EQ(Output(), QByteArray("seen\n"));
}

} // namespace
