// The program folder as the system sees it: what a path names through its links, whether a folder
// can be written with room to spare, and the lock of one running copy per folder, whose refusals
// tell a running copy apart from a folder where no lock file can be made, and which takes over
// whatever a copy that ended left in the lock file without writing into a file it did not make.
#include "platform/os/Files.h"
#include "support/FaultyFiles.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QSysInfo>
#include <functional>
#include <cerrno>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<cannot be read>");
}

class Files : public ::testing::Test {
protected:
    QString At(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(Files, ALinkIsFollowedToItsEndAndNamedForWhatItLeadsTo)
{
    QFile(At("real.mdb")).open(QIODevice::WriteOnly);
    QDir().mkpath(At("folder"));
    // A chain of relative links, a loop, a link that leads nowhere.
    ASSERT_TRUE(QFile::link("real.mdb", At("b.lnk")));
    ASSERT_TRUE(QFile::link("b.lnk", At("a.lnk")));
    ASSERT_TRUE(QFile::link("loop2.lnk", At("loop1.lnk")));
    ASSERT_TRUE(QFile::link("loop1.lnk", At("loop2.lnk")));
    ASSERT_TRUE(QFile::link(At("gone/real.mdb"), At("dangling.lnk")));
    ASSERT_TRUE(QFile::link(At("folder"), At("folder.lnk")));
    ASSERT_TRUE(QFile::link("/dev/null", At("device.lnk")));

    EXPECT_EQ(os::FollowLinks(At("real.mdb")), At("real.mdb"));
    EXPECT_EQ(os::FollowLinks(At("a.lnk")), At("real.mdb"));
    EXPECT_EQ(os::FollowLinks(At("loop1.lnk")), At("loop1.lnk"));
    EXPECT_EQ(os::FollowLinks(At("dangling.lnk")), At("gone/real.mdb"));

    const struct {
        const char* name;
        os::PathKind kind;
    } cases[] = {
        {"real.mdb", os::PathKind::File},       {"a.lnk", os::PathKind::File},
        {"none.mdb", os::PathKind::Missing},    {"dangling.lnk", os::PathKind::DanglingLink},
        {"folder", os::PathKind::Folder},       {"folder.lnk", os::PathKind::Folder},
        {"device.lnk", os::PathKind::Device},   {"loop1.lnk", os::PathKind::DanglingLink},
    };
    for (const auto& c : cases)
        EXPECT_EQ(int(os::KindOf(At(c.name))), int(c.kind)) << c.name;
}

TEST_F(Files, AFolderIsWritableWithRoomOrSaysWhyNotAndLeavesNothingBehind)
{
    EXPECT_EQ(os::FolderWriteError(dir.path(), 0), 0);
    EXPECT_EQ(os::FolderWriteError(dir.path(), 1LL << 60), ENOSPC);
    EXPECT_EQ(os::FolderWriteError(At("no/such/folder"), 0), ENOENT);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(Files, TheLockTellsARunningCopyFromAFolderWhereNoLockCanBeMade)
{
    {
        os::InstanceLock first(At("filarion.lock"));
        ASSERT_EQ(first.Take(), os::InstanceLock::Result::Taken);
        os::InstanceLock second(At("filarion.lock"));
        EXPECT_EQ(second.Take(), os::InstanceLock::Result::HeldByRunningCopy);
    }
    // The first copy has ended and let go.
    EXPECT_FALSE(QFile::exists(At("filarion.lock")));
    os::InstanceLock next(At("filarion.lock"));
    EXPECT_EQ(next.Take(), os::InstanceLock::Result::Taken);

    os::InstanceLock nowhere(At("gone/filarion.lock"));
    EXPECT_EQ(nowhere.Take(), os::InstanceLock::Result::CannotCreate);
    EXPECT_EQ(nowhere.Error(), ENOENT);
}

// What a run that did not let go leaves in the lock file: a power cut, another machine that
// shares the folder, an older version, a copy killed. No copy runs, so each is taken over.
TEST_F(Files, ALockFileThatNoRunningCopyHoldsIsTakenOverWhateverItHolds)
{
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty, as a power cut leaves it", QByteArray()},
        {"garbage", QByteArray("\x00\xff\x13 not a lock at all \n\n\n", 25)},
        {"written by another machine", "4242\nDAR eva 2015\nsome-other-host\n"},
        // A process that runs, but is no copy of the program: the system's first.
        {"naming a running process of this machine", "1\nDAR eva 2015\n" + QSysInfo::machineHostName().toUtf8() + "\n"},
        {"naming a process that ended", "2147483646\nDAR eva 2015\n" + QSysInfo::machineHostName().toUtf8() + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile f(At("filarion.lock"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        // The file found, kept open to read after its name has gone.
        QFile found(At("filarion.lock"));
        ASSERT_TRUE(found.open(QIODevice::ReadOnly));
        {
            os::InstanceLock lock(At("filarion.lock"));
            EXPECT_EQ(lock.Take(), os::InstanceLock::Result::Taken);
            // A file of the lock's own took the name and says who holds it; a second copy is refused.
            QFile held(At("filarion.lock"));
            ASSERT_TRUE(held.open(QIODevice::ReadOnly));
            EXPECT_EQ(held.readLine().trimmed(), QByteArray::number(qint64(::getpid())));
            os::InstanceLock second(At("filarion.lock"));
            EXPECT_EQ(second.Take(), os::InstanceLock::Result::HeldByRunningCopy);
        }
        EXPECT_EQ(found.readAll(), c.bytes);
        EXPECT_FALSE(QFile::exists(At("filarion.lock")));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }
}

TEST_F(Files, ALockFileThisUserMayOnlyReadStillLocks)
{
    QFile f(At("filarion.lock"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("left by root\n");
    f.close();
    ASSERT_TRUE(QFile::setPermissions(At("filarion.lock"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    os::InstanceLock lock(At("filarion.lock"));
    EXPECT_EQ(lock.Take(), os::InstanceLock::Result::Taken);
    os::InstanceLock second(At("filarion.lock"));
    EXPECT_EQ(second.Take(), os::InstanceLock::Result::HeldByRunningCopy);
}

// A lock held by another process (the system's flock tool standing in for a running copy) is
// refused, and what the file holds is left as it is.
TEST_F(Files, ALockHeldByAnotherProcessIsRefusedAndLeftAsItIs)
{
    QFile f(At("filarion.lock"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("the running copy's\n");
    f.close();
    QProcess holder;
    holder.start(QStringLiteral("flock"), {At("filarion.lock"), QStringLiteral("-c"), QStringLiteral("echo held; exec cat")});
    if (!holder.waitForStarted())
        GTEST_SKIP() << "the flock tool cannot be started here";
    ASSERT_TRUE(holder.waitForReadyRead(30000));
    ASSERT_EQ(holder.readAll(), "held\n");
    {
        os::InstanceLock lock(At("filarion.lock"));
        EXPECT_EQ(lock.Take(), os::InstanceLock::Result::HeldByRunningCopy);
    }
    EXPECT_EQ(FileBytes(At("filarion.lock")), "the running copy's\n");
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(30000));
    // The holder has ended: the system let go of its lock.
    os::InstanceLock next(At("filarion.lock"));
    EXPECT_EQ(next.Take(), os::InstanceLock::Result::Taken);
}

// Whatever stands in the lock file's place that is no plain file is told apart, and nothing is
// written through a link.
TEST_F(Files, TheLockNeverWritesThroughALinkAndTellsWhatStandsInItsPlace)
{
    QFile other(At("notes.txt"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("the user's notes\n");
    other.close();
    const struct {
        const char* name;
        std::function<void()> lay;
        os::InstanceLock::Result result;
    } cases[] = {
        {"a link to another file", [&] { ASSERT_TRUE(QFile::link(At("notes.txt"), At("filarion.lock"))); },
         os::InstanceLock::Result::Link},
        {"a link that leads nowhere", [&] { ASSERT_TRUE(QFile::link(At("gone.txt"), At("filarion.lock"))); },
         os::InstanceLock::Result::Link},
        {"a hard link to another file",
         [&] { ASSERT_EQ(::link(QFile::encodeName(At("notes.txt")).constData(), QFile::encodeName(At("filarion.lock")).constData()), 0); },
         os::InstanceLock::Result::HardLink},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkpath(At("filarion.lock"))); }, os::InstanceLock::Result::NotAFile},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(At("filarion.lock")).constData(), 0644), 0); },
         os::InstanceLock::Result::NotAFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.lay();
        {
            os::InstanceLock lock(At("filarion.lock"));
            EXPECT_EQ(lock.Take(), c.result);
        }
        EXPECT_EQ(FileBytes(At("notes.txt")), "the user's notes\n");
        EXPECT_FALSE(QFile::exists(At("gone.txt")));
        // What stood there is still there; the test clears it for the next case.
        EXPECT_TRUE(QFileInfo(At("filarion.lock")).isSymLink() || QFileInfo::exists(At("filarion.lock")));
        if (QFileInfo(At("filarion.lock")).isDir())
            QDir().rmdir(At("filarion.lock"));
        else
            QFile::remove(At("filarion.lock"));
    }
}

TEST_F(Files, ALockFileThisUserMayNotOpenIsToldNotTakenOver)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root opens every file; the shell's tests run this case as a normal user";
    QFile f(At("filarion.lock"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ASSERT_TRUE(QFile::setPermissions(At("filarion.lock"), QFileDevice::Permissions()));
    os::InstanceLock lock(At("filarion.lock"));
    EXPECT_EQ(lock.Take(), os::InstanceLock::Result::Unreadable);
    EXPECT_EQ(lock.Error(), EACCES);
    EXPECT_TRUE(QFile::exists(At("filarion.lock")));
}

// On read-only media no lock file can be made, and none found there is written: one a run left is
// locked as it is, and a second copy is refused all the same.
TEST_F(Files, OnReadOnlyMediaALockFileFoundIsHeldAsItIsAndNoneCanBeMade)
{
    QDir().mkpath(At("media"));
    QFile f(At("media/filarion.lock"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("left by a run that ended\n");
    f.close();
    QDir().mkpath(At("empty"));
    QString refused;
    const auto media = testing_support::TestMount::ReadOnly(At("media"), &refused);
    if (!media)
        GTEST_SKIP() << refused.toStdString();
    const auto empty = testing_support::TestMount::ReadOnly(At("empty"), &refused);
    if (!empty)
        GTEST_SKIP() << refused.toStdString();
    EXPECT_TRUE(os::OnReadOnlyMedia(At("media")));
    EXPECT_FALSE(os::OnReadOnlyMedia(dir.path()));
    {
        os::InstanceLock lock(At("media/filarion.lock"));
        EXPECT_EQ(lock.Take(), os::InstanceLock::Result::Taken);
        os::InstanceLock second(At("media/filarion.lock"));
        EXPECT_EQ(second.Take(), os::InstanceLock::Result::HeldByRunningCopy);
    }
    EXPECT_EQ(FileBytes(At("media/filarion.lock")), "left by a run that ended\n");
    EXPECT_EQ(QDir(At("media")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList({"filarion.lock"}));

    os::InstanceLock none(At("empty/filarion.lock"));
    EXPECT_EQ(none.Take(), os::InstanceLock::Result::CannotCreate);
    EXPECT_EQ(none.Error(), EROFS);
}

// The folder that stands in for a program folder on read-only media: the user's own, one per
// program folder, the same through a link to it.
TEST_F(Files, AStandInFolderIsTheUsersOwnOnePerProgramFolder)
{
    QDir().mkpath(At("one/Program"));
    QDir().mkpath(At("two/Program"));
    ASSERT_TRUE(QFile::link(At("one/Program"), At("link")));
    const QString one = os::StandInFolder(At("one/Program/"));
    ASSERT_FALSE(one.isEmpty());
    EXPECT_TRUE(one.startsWith(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Filarion/"));
    EXPECT_TRUE(QFileInfo(one).isDir());
    EXPECT_TRUE(one.endsWith('/'));
    EXPECT_TRUE(QFileInfo(one).fileName().isEmpty() && one.contains("/Program-"));
    EXPECT_EQ(os::StandInFolder(At("link")), one);
    EXPECT_EQ(os::StandInFolder(At("one/Program")), one);
    EXPECT_NE(os::StandInFolder(At("two/Program")), one);
}

// The user's data folder holds the stand-in folders; a user without a home (or with "/" for one)
// gets them in a folder of the user's own in the temporary folder, never below "/". A folder found
// at that name that is a link, or open to others, is not taken.
TEST_F(Files, AStandInFolderIsNeverBelowTheRootFolder)
{
    QDir().mkpath(At("Program"));
    QDir().mkpath(At("tmp"));
    QDir().mkpath(At("data"));
    const QString own = At("tmp") + "/filarion-" + QString::number(qint64(::geteuid()));
    testing_support::ScopedEnvironment tmpdir("TMPDIR", At("tmp"));
    const struct {
        const char* name;
        QString home;
        QString data;     // XDG_DATA_HOME; null: unset
        QString below;    // where the stand-in folder is made
    } cases[] = {
        {"the data folder named", At("home"), At("data"), At("data") + "/Filarion/Program folders/"},
        {"no home", QString(""), QString(), own + "/Filarion/Program folders/"},
        {"the root folder for a home", QString("/"), QString(), own + "/Filarion/Program folders/"},
        {"a relative data folder and no home", QString(""), QString("data"), own + "/Filarion/Program folders/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ScopedEnvironment home("HOME", c.home);
        testing_support::ScopedEnvironment data("XDG_DATA_HOME", c.data);
        const QString standIn = os::StandInFolder(At("Program"));
        EXPECT_TRUE(standIn.startsWith(c.below)) << standIn.toStdString();
        EXPECT_TRUE(QFileInfo(standIn).isDir());
    }
    EXPECT_EQ(QFileInfo(own).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther | QFile::WriteGroup),
              QFile::Permissions());
    // Someone else's doing at the name in the temporary folder: not taken.
    testing_support::ScopedEnvironment home("HOME", QString(""));
    testing_support::ScopedEnvironment data("XDG_DATA_HOME", QString());
    ASSERT_TRUE(QDir(own).removeRecursively());
    QDir().mkpath(At("elsewhere"));
    ASSERT_TRUE(QFile::link(At("elsewhere"), own));
    EXPECT_EQ(os::StandInFolder(At("Program")), QString());
    EXPECT_TRUE(QDir(At("elsewhere")).isEmpty());
    ASSERT_TRUE(QFile::remove(own));
    ASSERT_TRUE(QDir().mkdir(own));
    ASSERT_TRUE(QFile::setPermissions(own, QFile::Permissions(0x7777)));
    EXPECT_EQ(os::StandInFolder(At("Program")), QString());
}

// A rename that must not replace: a file or a link at the new name stays, and so does the file
// that was to take it.
TEST_F(Files, ARenameWithoutReplacingLeavesWhatItFindsAsItIs)
{
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "a link" : "a file");
        QFile::remove(At("to"));
        testing_support::WriteFile(At("from"), "new");
        testing_support::WriteFile(At("letter.txt"), "the user's");
        if (link)
            ASSERT_TRUE(QFile::link(At("letter.txt"), At("to")));
        else
            testing_support::WriteFile(At("to"), "the user's");
        EXPECT_EQ(os::RenameNoReplace(At("from"), At("to")), EEXIST);
        EXPECT_EQ(FileBytes(At("from")), "new");
        EXPECT_EQ(FileBytes(At("to")), "the user's");
        EXPECT_EQ(QFileInfo(At("to")).isSymLink(), link);
    }
    QFile::remove(At("to"));
    EXPECT_EQ(os::RenameNoReplace(At("from"), At("to")), 0);
    EXPECT_EQ(FileBytes(At("to")), "new");
    EXPECT_FALSE(QFileInfo::exists(At("from")));
}

// The machine the marks name: the first file that holds a machine id as the system writes it.
// A file written whole goes through a part file of the program's own beside it, whose name is as
// short whatever the chosen name: the longest name the file system takes (255 bytes) is written,
// fresh and over a file that was there, and a link at the chosen name is replaced, never written
// through. Nothing but the chosen name is left.
TEST_F(Files, AFileWrittenWholeTakesTheLongestNameTheFolderTakes)
{
    const QString longest = At(QString(251, QLatin1Char('n')) + QStringLiteral(".pdf"));
    ASSERT_EQ(QFile::encodeName(QFileInfo(longest).fileName()).size(), 255);
    const QString outside = At("outside.txt");
    {
        QFile made(outside);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    }
    struct Case {
        const char* name;
        std::function<void(const QString& path)> before;
    };
    const Case cases[] = {
        {"a new file", [](const QString&) {}},
        {"over a file that was there", [](const QString& path) {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("an older file");
         }},
        {"over a link", [&](const QString& path) { ASSERT_TRUE(QFile::link(outside, path)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(longest);
        c.before(longest);
        EXPECT_EQ(os::WriteFileWhole(longest, "the new bytes"), QString());
        EXPECT_EQ(FileBytes(longest), QByteArray("the new bytes"));
        EXPECT_FALSE(QFileInfo(longest).isSymLink());
        EXPECT_EQ(FileBytes(outside), QByteArray());
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList({QFileInfo(longest).fileName(), QStringLiteral("outside.txt")}));
    }

    // Where the folder cannot take it, the cause is said and the chosen name stays as it was.
    const QString missing = At("gone/" + QString(251, QLatin1Char('n')) + ".pdf");
    EXPECT_EQ(os::WriteFileWhole(missing, "bytes"),
              QStringLiteral("The folder ") + QDir::toNativeSeparators(At("gone")) + QStringLiteral(" does not exist."));
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(Files, ThisMachineIsNamedByTheFirstFileThatHoldsAMachineId)
{
    testing_support::WriteFile(At("first-boot"), "uninitialized\n");
    testing_support::WriteFile(At("zeros"), QByteArray(32, '0') + "\n");
    testing_support::WriteFile(At("fallback"), "3D1219C7C4C5404AAA1F6D2A48ADFDA4\n");
    os::SetMachineSources({At("missing"), At("first-boot"), At("zeros"), At("fallback")}, QStringLiteral("office-pc"));
    const os::Machine m = os::ThisMachine();
    EXPECT_EQ(m.id, "3d1219c7c4c5404aaa1f6d2a48adfda4");
    EXPECT_EQ(m.hostName, "office-pc");
    os::SetMachineSources({At("missing"), At("first-boot")}, QStringLiteral("office-pc"));
    EXPECT_TRUE(os::ThisMachine().id.isEmpty());
    os::SetMachineSources();
    EXPECT_EQ(os::ThisMachine().hostName, QSysInfo::machineHostName());
}

class OwnFolders : public Files {
protected:
    void TearDown() override { os::SetMachineSources(); }
    // A machine id in a file of the test's.
    QString IdFile(const QByteArray& id)
    {
        testing_support::WriteFile(At(QString::fromLatin1(id)), id + "\n");
        return At(QString::fromLatin1(id));
    }
    // What a run on the machine (its id file, none for a machine without one, and its host name)
    // that ended in the middle of its work left in the place.
    QString LeftBy(const QStringList& idFiles, const QString& host)
    {
        os::SetMachineSources(idFiles, host);
        const QString made = testing_support::AbandonedOwnFolder(place(), ".filarion-part-", {"copy.mdb"});
        os::SetMachineSources();
        EXPECT_FALSE(made.isEmpty());
        return made;
    }
    QString place() const { return At("place"); }
    // The folders the clean-up finds to remove, and the log line of each it leaves, on this machine.
    std::pair<QStringList, QStringList> Look(const QStringList& idFiles, const QString& host)
    {
        os::SetMachineSources(idFiles, host);
        std::vector<os::LeftOwnFolder> left;
        QStringList found = os::AbandonedOwnFolders(place(), ".filarion-part-", &left);
        os::SetMachineSources();
        QStringList lines;
        for (const os::LeftOwnFolder& l : left)
            lines << l.LogLine();
        found.sort();
        lines.sort();
        return {found, lines};
    }
    void SetUp() override { QDir().mkpath(place()); }
    const QByteArray kHere = "0123456789abcdef0123456789abcdef";
    const QByteArray kThere = "fedcba9876543210fedcba9876543210";
};

// A mark names its machine by the machine id: a run of this machine under another host name is
// this machine's, and a machine of the same host name is another. A mark of an earlier version
// names a host name alone, which is this machine's when it is this machine's host name. A host name
// that holds a line break keeps the mark whole, and the log line one line.
TEST_F(OwnFolders, AMarkNamesItsMachineByItsIdAndAnEarlierVersionsByTheHostName)
{
    const QString here = IdFile(kHere), there = IdFile(kThere), none = At("no-id");
    const QString earlierName = LeftBy({here}, "laptop-at-home");
    const QString brokenName = LeftBy({here}, "office\npc");
    const QString sameName = LeftBy({there}, "laptop");
    const QString brokenThere = LeftBy({there}, "filing\nroom%");
    const QString oldHere = LeftBy({none}, "laptop");
    const QString oldThere = LeftBy({none}, "filing-room-pc");
    // A run of this process is at work in its folder.
    std::unique_ptr<os::OwnFolder> running;
    {
        os::SetMachineSources({here}, "laptop");
        running = os::OwnFolder::Make(place(), ".filarion-part-");
        ASSERT_TRUE(running);
    }

    const auto [found, lines] = Look({here}, "laptop");
    QStringList removable = {earlierName, brokenName, oldHere};
    removable.sort();
    EXPECT_EQ(found, removable) << lines.join("\n").toStdString();
    QStringList want = {
        "Left " + sameName + ": another machine made it (laptop, machine id " + kThere + "), and its run there may be at work in it",
        "Left " + brokenThere + ": another machine made it (filing%0Aroom%25, machine id " + kThere
            + "), and its run there may be at work in it",
        "Left " + oldThere + ": another machine made it (filing-room-pc), and its run there may be at work in it",
    };
    want.sort();
    EXPECT_EQ(lines, want);

    // A machine whose id cannot be read now tells only the marks of earlier versions.
    const auto [foundWithoutId, linesWithoutId] = Look({none}, "laptop");
    EXPECT_EQ(foundWithoutId, QStringList({oldHere}));
    EXPECT_EQ(linesWithoutId.size(), 6); // every folder with a machine id in its mark, the running one's too
    EXPECT_TRUE(linesWithoutId.join("\n").contains(
        "Left " + earlierName + ": it was made on the machine laptop-at-home, machine id " + kHere
        + ", and this machine's id cannot be read, so whether it was this one cannot be told"))
        << linesWithoutId.join("\n").toStdString();
}

// A mark that cannot be read, or is not the one the program writes for its folder, leaves the
// folder as it is, and the log says why.
TEST_F(OwnFolders, AFolderWhoseMarkCannotBeReadOrIsNotTheProgramsIsLoggedAndLeft)
{
    const QString here = IdFile(kHere);
    const QString other = LeftBy({here}, "laptop");
    const QByteArray otherMark = FileBytes(other + "/.filarion-mark");
    const struct {
        const char* name;
        std::function<void(const QString& mark)> spoil;
        QString reason;
    } cases[] = {
        {"no mark", [](const QString& mark) { QFile::remove(mark); },
         "it holds no mark of the program's, so it is not known to be the program's"},
        {"a link in the mark's place",
         [&](const QString& mark) {
             QFile::remove(mark);
             QFile::link(other + "/.filarion-mark", mark);
         },
         "its mark cannot be read (it is a link), so whose it is cannot be told"},
        {"a folder in the mark's place",
         [](const QString& mark) {
             QFile::remove(mark);
             QDir().mkpath(mark);
         },
         "its mark cannot be read (it is no file), so whose it is cannot be told"},
        {"a mark too long", [](const QString& mark) { testing_support::WriteFile(mark, QByteArray(5000, 'x')); },
         "its mark cannot be read (it holds 5000 bytes, more than a mark), so whose it is cannot be told"},
        {"another folder's mark", [&](const QString& mark) { testing_support::WriteFile(mark, otherMark); },
         "its mark is not the one the program writes for it, so whose it is cannot be told"},
        {"a mark cut short",
         [](const QString& mark) { testing_support::WriteFile(mark, FileBytes(mark).left(40)); },
         "its mark is not the one the program writes for it, so whose it is cannot be told"},
        {"a mark naming no machine id",
         [](const QString& mark) {
             QByteArray bytes = FileBytes(mark);
             testing_support::WriteFile(mark, bytes.replace(QByteArray("machine-id 0123"), QByteArray("machine-id 0x23")));
         },
         "its mark is not the one the program writes for it, so whose it is cannot be told"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = LeftBy({here}, "laptop");
        c.spoil(folder + "/.filarion-mark");
        const auto [found, lines] = Look({here}, "laptop");
        EXPECT_FALSE(found.contains(folder));
        EXPECT_TRUE(lines.contains("Left " + folder + ": " + c.reason)) << lines.join("\n").toStdString();
        EXPECT_EQ(FileBytes(folder + "/copy.mdb"), "pages");
        QDir(folder).removeRecursively();
    }
}

// Where the file system keeps no locks (flock refused through tests/support/tools/no_flock.cpp),
// the lock says so with the system's error number: nothing is held, the file it made for the lock
// is gone, and a file that was there stays as it was. The case runs in a process of its own, this
// test program started again with the refusal loaded.
TEST_F(Files, WhereTheFileSystemKeepsNoLocksNothingIsHeldOrLeft)
{
    if (!qEnvironmentVariableIsSet("FILARION_FLOCK_ERRNO")) {
        for (const int error : {ENOLCK, EOPNOTSUPP}) {
            SCOPED_TRACE(error);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("LD_PRELOAD", FILARION_NO_FLOCK);
            env.insert("FILARION_FLOCK_ERRNO", QString::number(error));
            // The refusal is loaded before the sanitizers' runtime, which would otherwise object.
            env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
            QProcess self;
            self.setProcessEnvironment(env);
            self.setProcessChannelMode(QProcess::MergedChannels);
            self.start(QCoreApplication::applicationFilePath(),
                       {"--gtest_filter=Files.WhereTheFileSystemKeepsNoLocksNothingIsHeldOrLeft"});
            ASSERT_TRUE(self.waitForFinished(120000));
            const QString out = QString::fromLocal8Bit(self.readAll());
            EXPECT_EQ(self.exitCode(), 0) << out.toStdString();
            EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
        }
        return;
    }
    const int error = qEnvironmentVariableIntValue("FILARION_FLOCK_ERRNO");
    const int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int locked = ::flock(probe, LOCK_EX | LOCK_NB);
    ::close(probe);
    ASSERT_NE(locked, 0) << "the refusal is not loaded";
    {
        os::InstanceLock lock(At("filarion.lock"));
        EXPECT_EQ(lock.Take(), os::InstanceLock::Result::NoLocks);
        EXPECT_EQ(lock.Error(), error);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());

    QFile f(At("filarion.lock"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("left by a run that ended\n");
    f.close();
    {
        os::InstanceLock lock(At("filarion.lock"));
        EXPECT_EQ(lock.Take(), os::InstanceLock::Result::NoLocks);
    }
    EXPECT_EQ(FileBytes(At("filarion.lock")), "left by a run that ended\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList({"filarion.lock"}));
}

} // namespace
