// Two program copies e-filing from one program folder (a file system without locks lets both
// start): each run keeps its upload files in a folder of its own, and a run's clean-up removes the
// files it made and what runs of ended copies left, never a running copy's files, nor files of the
// same names that the program did not make in such a folder.
#include "efile/modEfileExport.h"
#include "efile/modUploadFiles.h"
#include "platform/os/Files.h"
#include "support/ProgramFolder.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

class UploadRunFiles : public ::testing::Test {
protected:
    void TearDown() override { DeleteUploadFiles(QStringLiteral("1095-C")); }

    static void Write(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    QString Efile(const QString& name = QString()) const
    {
        return folder.file(QStringLiteral("E-file")) + (name.isEmpty() ? QString() : QLatin1Char('/') + name);
    }
    QStringList RunFolders() const
    {
        return QDir(Efile()).entryList({QString::fromLatin1(kUploadFolderPrefix) + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden);
    }

    testing_support::ProgramFolder folder{false};
};

TEST_F(UploadRunFiles, ARunsFilesAreInAFolderOfItsOwnThatItsCleanUpRemoves)
{
    const QString run = UploadRunFolder();
    ASSERT_FALSE(run.isEmpty());
    EXPECT_EQ(QFileInfo(run).absolutePath(), Efile());
    EXPECT_TRUE(QFileInfo(run).fileName().startsWith(kUploadFolderPrefix + QString::number(::getpid()) + "-"));
    EXPECT_EQ(UploadWorkbookPath(QStringLiteral("1095-B")), run + "/1095-B.xlsx");
    EXPECT_EQ(UploadLogPath(), run + "/Upload_Log.txt");
    EXPECT_EQ(UploadRunFolder(), run) << "one folder for the whole run";
    Write(UploadWorkbookPath(QStringLiteral("1095-C")), "book");
    Write(UploadLogPath(), "log");

    EXPECT_TRUE(DeleteUploadFiles(QStringLiteral("1095-C")));
    EXPECT_FALSE(QFileInfo::exists(run));
    EXPECT_TRUE(RunFolders().isEmpty());
    const QString next = UploadRunFolder();
    EXPECT_NE(next, run) << "the next run's folder is made new";

    // Where no folder can be made, the run says why.
    ASSERT_TRUE(DeleteUploadFiles(QStringLiteral("1095-C")));
    ASSERT_TRUE(QDir(Efile()).removeRecursively());
    Write(Efile(), "a file where the folder goes");
    QString why;
    EXPECT_EQ(UploadRunFolder(&why), QString());
    EXPECT_TRUE(why.startsWith("No folder for the upload files could be made in " + Efile() + ". ")) << why.toStdString();
    QFile::remove(Efile());
}

// Copy A's run has written its workbook and is waiting for its upload's log; copy B (another process
// on the same program folder) starts its run and is then ended without its clean-up. A's files are
// untouched; A's next clean-up removes what B left, and never a running copy's files or files of the
// program's names that no run of it made.
TEST_F(UploadRunFiles, AnotherCopysRunNeverTouchesThisRunsFiles)
{
    // Files of the same names outside a run's folder (an older version's, the user's), a folder of
    // the program's name without its mark, and a running copy's run folder.
    Write(Efile("1095-C.xlsx"), "older");
    Write(Efile("Upload_Log.txt"), "older log");
    const QString unmarked = Efile(QString::fromLatin1(kUploadFolderPrefix) + "1-abcdef");
    Write(unmarked + "/Upload_Log.txt", "not the program's");
    int error = 0;
    std::unique_ptr<os::OwnFolder> running = os::OwnFolder::Make(Efile(), QString::fromLatin1(kUploadFolderPrefix), &error);
    ASSERT_TRUE(running) << error;
    Write(running->File(QStringLiteral("Upload_Log.txt")), "running copy's log");

    // Copy A: its workbook written, its upload's log on its way.
    const QString bookA = UploadWorkbookPath(QStringLiteral("1095-C"));
    Write(bookA, "A's workbook");
    Write(UploadLogPath(), "A's log: Result = 1");

    // Copy B in a process of its own (forked from this one, as another copy knows nothing of A's
    // run): its run starts with the clean-up, writes its own files and ends without a word.
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            const bool cleaned = DeleteUploadFiles(QStringLiteral("1095-C"));
            const QString bookB = UploadWorkbookPath(QStringLiteral("1095-C"));
            QFile b(bookB);
            const bool wrote = bookB != bookA && b.open(QIODevice::WriteOnly) && b.write("B's workbook") > 0;
            b.close();
            std::_Exit(cleaned && wrote ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, "threadsafe");

    EXPECT_EQ(Read(bookA), "A's workbook");
    EXPECT_EQ(Read(UploadLogPath()), "A's log: Result = 1");
    EXPECT_EQ(RunFolders().size(), 4) << RunFolders().join(", ").toStdString();   // A, B, running, unmarked

    // A's run ends: its own folder and the one B left go; the rest stays as it was.
    EXPECT_TRUE(DeleteUploadFiles(QStringLiteral("1095-C")));
    EXPECT_FALSE(QFileInfo::exists(bookA));
    QStringList left = RunFolders();
    left.sort();
    QStringList expected{QFileInfo(running->Path()).fileName(), QFileInfo(unmarked).fileName()};
    expected.sort();
    EXPECT_EQ(left, expected);
    EXPECT_EQ(Read(running->File(QStringLiteral("Upload_Log.txt"))), "running copy's log");
    EXPECT_EQ(Read(unmarked + "/Upload_Log.txt"), "not the program's");
    EXPECT_EQ(Read(Efile("1095-C.xlsx")), "older");
    EXPECT_EQ(Read(Efile("Upload_Log.txt")), "older log");
}

} // namespace
