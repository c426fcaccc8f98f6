// Settings store, process list, shell service and the small system services.
#include "platform/os/Processes.h"
#include "platform/os/Settings.h"
#include "platform/os/Shell.h"
#include "platform/os/System.h"
#include "support/ShellRecorder.h"
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { os::SetSettingsFolder(dir.path()); }
    void TearDown() override { os::SetSettingsFolder(QString()); }
    QTemporaryDir dir;
};

TEST_F(SettingsTest, SavedValuesReadBackPerApplicationAndSection)
{
    EXPECT_EQ(os::GetSetting("DAR eva 2015", "Settings", "Tax Form Printer"), "");
    EXPECT_EQ(os::GetSetting("DAR eva 2015", "Settings", "Tax Form Printer", "none"), "none");
    os::SaveSetting("DAR eva 2015", "Settings", "Tax Form Printer", "HP LaserJet 4/5 \\\\srv\\q");
    os::SaveSetting("DAR eva 2015", "Settings", "dataPath", "/opt/app/w2015.mdb");
    os::SaveSetting("DAR eva 2014", "Settings", "dataPath", "/old/w2014.mdb");
    os::SaveSetting("DAR eva 2015", "General", "x", "1");
    EXPECT_EQ(os::GetSetting("DAR eva 2015", "Settings", "Tax Form Printer"), "HP LaserJet 4/5 \\\\srv\\q");
    EXPECT_EQ(os::GetSetting("DAR eva 2015", "settings", "DATAPATH"), "/opt/app/w2015.mdb"); // names ignore case
    os::SaveSetting("DAR eva 2015", "SETTINGS", "DataPath", "/opt/app/w2015.mdb");
    EXPECT_EQ(os::GetSetting("DAR eva 2014", "Settings", "dataPath"), "/old/w2014.mdb");
    EXPECT_EQ(os::GetSetting("DAR eva 2015", "General", "x"), "1");
    EXPECT_TRUE(os::SettingsFile("DAR eva 2015").startsWith(dir.path()));
    EXPECT_TRUE(QFile::exists(os::SettingsFile("DAR eva 2015")));

    const auto all = os::GetAllSettings("DAR eva 2015", "Settings");
    ASSERT_EQ(all.size(), 2u); // the differently spelt save replaced the value, it added no key

    os::DeleteSetting("DAR eva 2015", "Settings", "dataPath");
    EXPECT_EQ(os::GetSetting("DAR eva 2015", "Settings", "dataPath", "gone"), "gone");
    os::DeleteSetting("DAR eva 2015", "Settings");
    EXPECT_TRUE(os::GetAllSettings("DAR eva 2015", "Settings").empty());
}

TEST(Processes, FindsARunningProgramByItsBaseNameIgnoringCase)
{
    QTemporaryDir dir;
    const QString script = dir.filePath("Filarion2015UpdateClient.exe");
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\nsleep 30\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    EXPECT_FALSE(os::IsProcessRunning("Filarion2015UpdateClient.exe"));
    QProcess p;
    p.start(script, {});
    ASSERT_TRUE(p.waitForStarted());
    QThread::msleep(100);
    EXPECT_TRUE(os::IsProcessRunning("Filarion2015UpdateClient.exe"));
    EXPECT_TRUE(os::IsProcessRunning("FILARION2015UPDATECLIENT.EXE"));
    EXPECT_FALSE(os::IsProcessRunning("Filarion2015UpdateClient.ex"));
    EXPECT_FALSE(os::IsProcessRunning("Filarion2015UpdateClient.exe2"));
    EXPECT_FALSE(os::IsProcessRunning("\\Filarion2015UpdateClient.exe"));
    EXPECT_FALSE(os::IsProcessRunning(script)); // a folder never matches
    p.kill();
    p.waitForFinished();
    EXPECT_FALSE(os::IsProcessRunning("Filarion2015UpdateClient.exe"));
}

TEST(Processes, FindsThisTestProgram)
{
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    EXPECT_TRUE(os::IsProcessRunning(self));
    EXPECT_TRUE(os::IsProcessRunning(self.toUpper()));
}

TEST(Shell, ARecorderStandsInForTheDesktop)
{
    testing_support::ShellRecorder recorder;
    EXPECT_TRUE(os::shell().Open("https://example.org/video"));
    EXPECT_TRUE(os::shell().Start("/opt/app/Filarion2015UpdateClient.exe", os::SplitParameters(" /show"), "/", true));
    EXPECT_EQ(recorder.Opened(), QStringList{"https://example.org/video"});
    ASSERT_EQ(recorder.StartedPrograms().size(), 1u);
    EXPECT_EQ(recorder.StartedPrograms()[0].arguments, QStringList{"/show"});
    EXPECT_TRUE(recorder.StartedPrograms()[0].hidden);
}

TEST(Shell, StartingAMissingProgramFails)
{
    QTemporaryDir dir;
    EXPECT_FALSE(os::shell().Start(dir.filePath("Filarion2015UpdateClient.exe")));
    EXPECT_FALSE(os::shell().Start(""));
}

TEST(System, TicksGuidsAndVersion)
{
    const auto t0 = os::TickCount();
    os::Sleep(20);
    EXPECT_GE(std::uint32_t(os::TickCount() - t0), 20u);
    const QString g = os::NewGuid();
    EXPECT_TRUE(QRegularExpression("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$").match(g).hasMatch()) << g.toStdString();
    EXPECT_NE(g, os::NewGuid());
    EXPECT_EQ(os::FileVersion(), "2015.1.0.0");
}

} // namespace
