// The lock that keeps one running copy per program folder, as the start meets it: whatever a run
// that did not let go left in the lock file (a power cut, another machine, an older version, a
// copy killed) is taken over and the program opens; a link (symbolic or hard) or a file of another
// user in its place is told, naming the file, and left as it is; a running copy ends the start
// without a word. A file system without locks lets the program start with a notice; a program
// folder on read-only media opens its database for looking and is left as it was. The cases of
// file modes, mounts and a refused flock run the program as a normal user, in a process of its own.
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
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <unistd.h>

using namespace shell_test;
using namespace testing_support;

namespace {

const QString kNewLine = QStringLiteral("\r\n");
const QString kProduct = QStringLiteral("2015 Filarion by Quorvane");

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

// A hard link in the lock file's place is another file's second name: the start names it and
// writes nothing into it.
TEST_F(StartLock, AHardLinkInTheLockFilesPlaceIsToldAndNeverWrittenThrough)
{
    const QByteArray notes = "the user's notes, 39 bytes long, kept!\n";
    WriteFile(File("notes.txt"), notes);
    ASSERT_EQ(::link(QFile::encodeName(File("notes.txt")).constData(), QFile::encodeName(Lock()).constData()), 0);
    const QByteArray database = FileBytes(Live());
    dialogs.ExpectMsgBox(kProduct + " cannot start, because it cannot make its lock file." + kNewLine + "The file " + Lock()
                             + " has another name as well (a hard link), so it is not the program's lock file." + kNewLine
                             + kNewLine + "Please move it out of the program folder; the file keeps its other name." + kNewLine
                             + "The program will now close; the database has not been opened.",
                         ui::vbOK, TextMatch(kProduct));
    Start();
    dialogs.VerifyAndClear();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(gDatabase().IsOpen());
    Stop();
    EXPECT_EQ(FileBytes(File("notes.txt")), notes);
    EXPECT_EQ(FileBytes(Lock()), notes);
    EXPECT_EQ(FileBytes(Live()), database);
    EXPECT_FALSE(QFileInfo::exists(File("Backup")));
}

// On read-only media the lock is taken in the user's folder that stands in for the program
// folder: a second copy started from it is kept out, and so is one started once the mount has
// turned writable (one lock per program folder whatever its mount state); the lock goes when the
// first ends.
TEST_F(StartLock, OnReadOnlyMediaTheLockInTheStandInFolderKeepsASecondCopyOut)
{
    QString refused;
    auto media = TestMount::ReadOnly(folder->path(), &refused);
    if (!media)
        GTEST_SKIP() << refused.toStdString();
    const QString standIn = os::StandInFolder(folder->path());
    EXPECT_EQ(TakeProgramFolder(), ProgramFolderState::Ready);
    EXPECT_TRUE(QFile::exists(standIn + "filarion.lock"));
    EXPECT_EQ(TakeProgramFolder(), ProgramFolderState::OtherCopyRunning);
    EXPECT_TRUE(dialogs.Shown().empty());
    media.reset();   // the mount turns writable
    ASSERT_FALSE(os::OnReadOnlyMedia(folder->path()));
    EXPECT_EQ(TakeProgramFolder(), ProgramFolderState::OtherCopyRunning);
    EXPECT_TRUE(dialogs.Shown().empty());
    EXPECT_FALSE(QFile::exists(Lock()));
    ReleaseProgramFolder();
    EXPECT_FALSE(QFile::exists(standIn + "filarion.lock"));
    EXPECT_FALSE(QFile::exists(Lock()));
}

// A copy that works in a writable folder holds the stand-in lock too: a copy that then finds the
// folder read-only is kept out all the same.
TEST_F(StartLock, ACopyInAWritableFolderKeepsOutOneThatFindsItReadOnly)
{
    const QString standIn = os::StandInFolder(folder->path());
    ASSERT_FALSE(standIn.isEmpty());
    EXPECT_EQ(TakeProgramFolder(), ProgramFolderState::Ready);
    EXPECT_TRUE(QFile::exists(Lock()));
    os::InstanceLock second(standIn + "filarion.lock");
    EXPECT_EQ(second.Take(), os::InstanceLock::Result::HeldByRunningCopy);
    ReleaseProgramFolder();
    EXPECT_EQ(second.Take(), os::InstanceLock::Result::Taken);
}

// The program as a normal user starts it, in a process of its own, for what a test process cannot
// be: a file system whose flock is refused, a program folder mounted read-only.
class StartAsNormalUser : public StartLock {
protected:
    void SetUp() override
    {
        StartLock::SetUp();
        user = NormalUser::Get(&refused);
        if (!user)
            GTEST_SKIP() << refused.toStdString();
        // Others may pass through the program folder (the test's temporary folder is its own only).
        QFile::setPermissions(folder->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                                  | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        user->Own(folder->path());
    }
    static QStringList Texts(const ProgramRun& run)
    {
        QStringList out;
        for (const QJsonObject& b : run.boxes)
            out << b["text"].toString();
        return out;
    }
    // The folders that stand in for program folders on read-only media, in the user's data folder.
    QStringList StandIns() const
    {
        return QDir(user->Home() + "/.local/share/Filarion/Program folders").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }

    std::unique_ptr<NormalUser> user;
    QString refused;
};

const QString kBackupQuestion = "We recommend you back up data after every use." + kNewLine + "Would you like to back up your data now?";

// Where flock is refused as a file system without locks refuses it (ENOLCK, EOPNOTSUPP), the
// program starts, says once that a second copy cannot be kept out, works as it always does, and
// leaves no lock file behind. A private copy with the program's mark that a run which has ended
// left there is removed all the same, its process being gone, and the removal logged.
TEST_F(StartAsNormalUser, WhereTheFileSystemKeepsNoLocksTheProgramStartsWithANotice)
{
    const QString notice = "The file system of the folder " + QDir::cleanPath(folder->path())
                           + " keeps no locks, so the program cannot keep a second copy from opening the same database."
                           + kNewLine + "Please make sure that only one copy of the program works with this folder at a time.";
    for (const int error : {ENOLCK, EOPNOTSUPP}) {
        SCOPED_TRACE(error);
        const QString tmp = folder->path() + "tmp";
        QDir().mkpath(tmp);
        const QString left = AbandonedOwnFolder(tmp, "filarion-copy-", {"copy.mdb", "copy.mdb-wal"});
        ASSERT_FALSE(left.isEmpty());
        user->Own(folder->path());
        const ProgramRun run = user->Start(folder->path(), {}, {},
                                           {{"LD_PRELOAD", FILARION_NO_FLOCK},
                                            {"TMPDIR", tmp},
                                            {"FILARION_FLOCK_ERRNO", QString::number(error)},
                                            // The refusal is loaded before the sanitizers' runtime.
                                            {"ASAN_OPTIONS", "detect_leaks=0:verify_asan_link_order=0"}});
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_EQ(Texts(run), QStringList({notice, kBackupQuestion}));
        EXPECT_EQ(run.boxes.value(0)["style"].toInt(), ui::vbInformation);
        EXPECT_TRUE(run.opened["started"].toBool());
        EXPECT_FALSE(run.opened["readOnly"].toBool());
        EXPECT_EQ(run.opened["companies"].toInt(), 1);
        EXPECT_TRUE(run.ended);
        EXPECT_FALSE(QFileInfo::exists(Lock()));
        EXPECT_TRUE(FileBytes(folder->path() + "error.log").contains("No lock can be held in"));
        EXPECT_FALSE(QFileInfo::exists(left));
        EXPECT_TRUE(FileBytes(folder->path() + "error.log").contains("Removed " + left.toUtf8()));
    }
}

// A program folder on read-only media opens its database for looking: the start says that the
// database is read-only, the lists read it, the close asks about a backup, and the folder is left
// as it was, the database and a lock file a run left in it included. The lock and the error log are
// kept in the user's folder that stands in for the program folder. A copy that runs from the folder
// (holding the lock file there) still ends the start without a word.
TEST_F(StartAsNormalUser, AProgramFolderOnReadOnlyMediaOpensForLookingAndIsLeftAsItWas)
{
    const QString readOnly = "The database " + Live() + " is read-only: you can look at your data, but no change can be saved."
                             + kNewLine + kNewLine
                             + "To work with your data, close the program, make the file writable, and start the program again.";
    const struct {
        const char* name;
        QByteArray lockFile;  // what a run left in the lock file; none when null
        bool running;         // a copy (the test) holds the lock file
    } cases[] = {
        {"with no lock file", QByteArray(), false},
        {"with the lock file of a run that ended", "2147483646\nDAR eva 2015\nthe-office-server\n", false},
        {"with a copy running from it", "running\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(Lock());
        if (!c.lockFile.isNull())
            WriteFile(Lock(), c.lockFile);
        std::unique_ptr<os::InstanceLock> held;
        if (c.running) {
            held = std::make_unique<os::InstanceLock>(Lock());
            ASSERT_EQ(held->Take(), os::InstanceLock::Result::Taken);
        }
        user->Own(folder->path());
        const std::map<QString, QByteArray> before = FolderFiles(folder->path());
        const auto media = TestMount::ReadOnly(folder->path(), &refused);
        if (!media)
            GTEST_SKIP() << refused.toStdString();

        const ProgramRun run = user->Start(folder->path());
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_EQ(FolderFiles(folder->path()), before);
        if (c.running) {
            EXPECT_TRUE(run.boxes.isEmpty()) << Texts(run).join('|').toStdString();
            EXPECT_FALSE(run.opened["started"].toBool());
            continue;
        }
        EXPECT_EQ(Texts(run), QStringList({readOnly, kBackupQuestion}));
        EXPECT_TRUE(run.opened["started"].toBool());
        EXPECT_TRUE(run.opened["readOnly"].toBool());
        EXPECT_EQ(run.opened["companies"].toInt(), 1);
        EXPECT_TRUE(run.ended);
        // The error log in the stand-in folder tells why nothing was written in the program folder;
        // the lock there went with the run.
        ASSERT_EQ(StandIns().size(), 1);
        const QString standIn = user->Home() + "/.local/share/Filarion/Program folders/" + StandIns().front() + "/";
        EXPECT_TRUE(FileBytes(standIn + "error.log").contains("is on read-only media: nothing is written there"));
        EXPECT_FALSE(QFileInfo::exists(standIn + "filarion.lock"));
    }
}

// A program folder this user may not write (another user's, mode 0555 here) opens for looking, as
// one on read-only media does: the lock and the error log are kept in the user's own folder for it,
// and the folder is left as it was. Without a home folder, that folder is made in the user's own
// folder in the temporary folder, never below "/".
TEST_F(StartAsNormalUser, AProgramFolderTheUserCannotWriteOpensForLookingWithTheLockAndLogInTheUsersFolder)
{
    QTemporaryDir temporary;
    QFile::setPermissions(temporary.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                                | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                                                | QFile::ExeOther);
    const bool rootHadOne = QFileInfo::exists("/.local/share/Filarion");
    const struct {
        const char* name;
        std::map<QString, QString> environment;
    } cases[] = {
        {"with a home", {}},
        {"without a home", {{"HOME", ""}, {"XDG_DATA_HOME", ""}, {"TMPDIR", temporary.path()}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        user->Own(folder->path());
        ASSERT_TRUE(QFile::setPermissions(folder->path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                                              | QFile::ReadOther | QFile::ExeOther));
        const std::map<QString, QByteArray> before = FolderFiles(folder->path());
        const ProgramRun run = user->Start(folder->path(), {}, {}, c.environment);
        QFile::setPermissions(folder->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                                  | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        ASSERT_EQ(run.boxes.size(), 2) << Texts(run).join('|').toStdString();
        EXPECT_TRUE(Texts(run)[0].startsWith("The database " + Live() + " is read-only: you can look at your data")) << Texts(run)[0].toStdString();
        EXPECT_EQ(Texts(run)[1], kBackupQuestion);
        EXPECT_TRUE(run.opened["started"].toBool());
        EXPECT_TRUE(run.opened["readOnly"].toBool());
        EXPECT_EQ(run.opened["companies"].toInt(), 1);
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(FolderFiles(folder->path()), before);
        const QString data = c.environment.empty() ? user->Home() + "/.local/share"
                                                   : temporary.path() + "/filarion-" + QString::number(qint64(user->Uid()));
        const QStringList standIns = QDir(data + "/Filarion/Program folders").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        ASSERT_EQ(standIns.size(), 1) << data.toStdString();
        const QString standIn = data + "/Filarion/Program folders/" + standIns.front() + "/";
        EXPECT_TRUE(FileBytes(standIn + "error.log").contains("cannot be written by this user: nothing is written there"));
        EXPECT_FALSE(QFileInfo::exists(standIn + "filarion.lock"));
        EXPECT_EQ(QFileInfo::exists("/.local/share/Filarion"), rootHadOne);
    }
}

} // namespace
