// The program folder as the system sees it: what a path names through its links, whether a folder
// can be written with room to spare, and the lock of one running copy per folder, whose refusals
// tell a running copy apart from a folder where no lock file can be made.
#include "platform/os/Files.h"
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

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

} // namespace
