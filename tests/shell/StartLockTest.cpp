// The lock that keeps one running copy per program folder, as the start meets it: whatever a run
// that did not let go left in the lock file (a power cut, another machine, an older version, a
// copy killed) is taken over and the program opens; a link or a file of another user in its place
// is told, naming the file, and left as it is; a running copy ends the start without a word. The
// cases of file modes run the program as a normal user, in a process of its own.
#include "ShellTest.h"
#include "shell/FileCare.h"
#include "shell/Globals.h"
#include "shell/Printers.h"
#include "shell/frmMain.h"
#include "platform/os/Files.h"
#include "platform/ui/Events.h"
#include "platform/ui/Forms.h"
#include "support/FaultyFiles.h"
#include "support/TestDatabase.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QSysInfo>
#include <functional>
#include <unistd.h>

using namespace shell_test;
using namespace testing_support;

namespace {

const QString kNewLine = QStringLiteral("\r\n");
const QString kProduct = QStringLiteral("2015 Filarion by Quorvane");

class NoPrinters : public PrinterList {
public:
    std::vector<PrinterInfo> Installed() override { return {}; }
    std::optional<PrinterInfo> Default() override { return std::nullopt; }
};

class StartLock : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        previousPrinters = SetPrinters(&printers);
        SetEndProgramHook([this] { ++ended; });
        gBackupDone = -1; // closing asks nothing
        LayDatabase();
    }
    void TearDown() override
    {
        ShellTest::TearDown();
        SetEndProgramHook(nullptr);
        SetPrinters(previousPrinters);
        gBackupDone = 0;
    }
    // The program's database with one company, as a start finds it.
    void LayDatabase()
    {
        ASSERT_TRUE(CopyDeliveredDatabase(Live()));
        auto d = db::Database::Open(Live(), QString::fromLatin1(kDatabasePassword));
        d->Execute("UPDATE LogFile SET Tutorials = '0'");
        d->Execute("INSERT INTO COMPANY (COMPANYID, NAME) VALUES (100, 'KEPT CO')");
        d->Close();
    }
    QString File(const QString& name) const { return folder->file(name); }
    QString Live() const { return File("w2015.mdb"); }
    QString Lock() const { return File("filarion.lock"); }
    // Loads the main window, where the start's checks run, and shows it unless the start ended.
    void Start()
    {
        frmMain* m = frmMainForm();
        if (ended == 0)
            m->Show();
        ui::DoEvents();
    }
    // Ends the run: the main window goes, and the lock with it.
    void Stop()
    {
        ui::Forms::UnloadAll();
        ui::DoEvents();
        gDatabase().CloseDB();
        ReleaseProgramFolder();
    }

    NoPrinters printers;
    PrinterList* previousPrinters = nullptr;
    int ended = 0;
};

// What a run that did not let go leaves behind never keeps the program from starting, nor is the
// user asked anything: the program opens, and the lock file goes when it ends.
TEST_F(StartLock, ALockFileNoRunningCopyHoldsIsTakenOverWhateverItHolds)
{
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"an empty lock file, as a power cut leaves it", QByteArray()},
        {"a lock file holding garbage", QByteArray("\x00\x01\xfe garbage\n", 11)},
        {"another machine's lock file", "31337\nDAR eva 2015\nthe-office-server\n"},
        {"an older version's lock of a copy that ended", "2147483646\nDAR eva 2015\n" + host + "\n"},
        {"an older version's lock naming a process that now runs something else", "1\nDAR eva 2015\n" + host + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(Lock(), c.bytes);
        ended = 0;
        Start();
        EXPECT_EQ(ended, 0);
        EXPECT_TRUE(gDatabase().IsOpen());
        EXPECT_TRUE(dialogs.Shown().empty()) << dialogs.Shown().front().text.toStdString();
        // A second copy started now is the one refused, without a word.
        EXPECT_EQ(TakeProgramFolder(), ProgramFolderState::OtherCopyRunning);
        EXPECT_TRUE(dialogs.Shown().empty());
        Stop();
        EXPECT_FALSE(QFile::exists(Lock()));
    }
}

// A link in the lock file's place leads to a file that is not the program's: the start says so,
// naming both, and writes nothing through it, nor makes the file it leads to.
TEST_F(StartLock, ALinkInTheLockFilesPlaceIsToldAndNeverWrittenThrough)
{
    WriteFile(File("notes.txt"), "the user's notes\n");
    const QByteArray database = FileBytes(Live());
    for (const QString& target : {File("notes.txt"), File("gone/elsewhere.lock")}) {
        SCOPED_TRACE(target.toStdString());
        QFile::remove(Lock());
        ASSERT_TRUE(QFile::link(target, Lock()));
        ended = 0;
        dialogs.ExpectMsgBox(kProduct + " cannot start, because it cannot make its lock file." + kNewLine + "The path " + Lock()
                                 + " is a link to " + target + ", not the program's lock file." + kNewLine + kNewLine
                                 + "Please move the link out of the program folder." + kNewLine
                                 + "The program will now close; the database has not been opened.",
                             ui::vbOK, TextMatch(kProduct));
        Start();
        dialogs.VerifyAndClear();
        EXPECT_EQ(ended, 1);
        EXPECT_FALSE(gDatabase().IsOpen());
        Stop();
        EXPECT_EQ(FileBytes(File("notes.txt")), "the user's notes\n");
        EXPECT_FALSE(QFileInfo::exists(File("gone")));
        EXPECT_EQ(QFileInfo(Lock()).symLinkTarget(), target);
        EXPECT_EQ(FileBytes(Live()), database);
    }
}

// The program as a normal user runs it, beside lock files that another user (root) left, and
// beside a copy that runs: the test's own process holds the lock as a running copy does.
TEST_F(StartLock, AsANormalUserAnotherUsersLockFileIsTakenOverOrToldAndARunningCopyEndsTheStart)
{
    QString refused;
    const auto user = NormalUser::Get(&refused);
    if (!user)
        GTEST_SKIP() << refused.toStdString();
    QFile::setPermissions(folder->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                              | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    const QFileDevice::Permissions readable = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    const QFileDevice::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    const QString unreadable = kProduct + " cannot start, because it cannot open its lock file." + kNewLine + "The file " + Lock()
                               + " cannot be opened by this user: Permission denied." + kNewLine + kNewLine
                               + "If no copy of the program is running, please delete the file, or start the program as the "
                                 "user who owns it."
                               + kNewLine + "The program will now close; the database has not been opened.";
    const struct {
        const char* name;
        QFileDevice::Permissions mode;  // of the lock file, which the test's user (root) keeps
        bool running;                   // the test holds the lock as a running copy
        bool starts;
        QStringList boxes;
    } cases[] = {
        {"a lock file the user may only read", readable, false, true, {}},
        {"a lock file the user may not open", ownerOnly, false, false, {unreadable}},
        {"a running copy's lock", readable, true, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.mode == ownerOnly && ::geteuid() != 0)
            continue; // the suite's own user owns the file it made
        user->Own(folder->path());
        WriteFile(Lock(), "left by root\n");
        ASSERT_EQ(::chown(QFile::encodeName(Lock()).constData(), ::geteuid(), ::getegid()), 0);
        ASSERT_TRUE(QFile::setPermissions(Lock(), c.mode));
        std::unique_ptr<os::InstanceLock> held;
        if (c.running) {
            held = std::make_unique<os::InstanceLock>(Lock());
            ASSERT_EQ(held->Take(), os::InstanceLock::Result::Taken);
        }
        const QByteArray lockBytes = FileBytes(Lock());
        const QByteArray database = FileBytes(Live());

        const ProgramRun run = user->Start(folder->path());
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        QStringList texts;
        for (const QJsonObject& b : run.boxes)
            texts << b["text"].toString();
        // A start that opens ends as the user ends it, asked about a backup.
        EXPECT_EQ(texts.filter("cannot"), c.boxes);
        EXPECT_EQ(run.opened["started"].toBool(), c.starts);
        EXPECT_EQ(run.ended, c.starts);
        if (c.starts) {
            EXPECT_EQ(run.opened["companies"].toInt(), 1);
            EXPECT_FALSE(QFileInfo::exists(Lock()));
        } else {
            EXPECT_EQ(FileBytes(Lock()), lockBytes);
            EXPECT_EQ(FileBytes(Live()), database);
        }
        held.reset();
        QFile::remove(Lock());
    }
}

} // namespace
