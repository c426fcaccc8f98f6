/*
 * Checks that a ProgramFolder points FILARION_HOME at an existing directory while it lives, then
 * restores the variable and removes the directory when destroyed.
 */
#include "support/ProgramFolder.h"
#include <QFileInfo>
#include <gtest/gtest.h>

TEST(ProgramFolder, PointsFilarionHomeAtAFreshFolderAndRestoresIt)
{
    const QByteArray before = qgetenv("FILARION_HOME");
    QString path;
    {
        testing_support::ProgramFolder folder;
        path = folder.path();
        EXPECT_TRUE(path.endsWith('/'));
        EXPECT_EQ(qgetenv("FILARION_HOME") + "/", path.toUtf8());
        EXPECT_TRUE(QFileInfo(path).isDir());
    }
    EXPECT_EQ(qgetenv("FILARION_HOME"), before);
    EXPECT_FALSE(QFileInfo(path).exists());
}
