// The file object: names, modes, copying in pieces, block and record reading, deletion.
#include "ShellTest.h"
#include "shell/files.h"
#include <QDir>
#include <QFile>

using namespace shell_test;
using testing_support::Containing;

namespace {

// The helpers go to the disk through QFile rather than the class under test, so a fault in its
// reading or writing cannot hide itself.
class Files : public ShellTest {
protected:
    // Replaces whatever the file held. The local QFile closes and flushes on return, so the object
    // under test finds the complete bytes.
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder->file(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // The marker keeps a file that cannot be opened apart from an empty one.
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Reads the whole log anew at each call, so messages from earlier steps of the same test are
    // still in it.
    QString ErrorLog() { return QString::fromLatin1(Read(folder->file("error.log"))); }
};

// The period of 26 does not divide 32768: the second copy piece starts at 'i' (32768 % 26 = 8), so
// a repeated or swapped piece shows up as a mismatch.
QByteArray Pattern(int size)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = static_cast<char>('a' + i % 26);
    return b;
}

TEST_F(Files, ANameIsSplitIntoFolderAndTitle)
{
    const QString path = Write("data.txt", "x");
    files f;
    f.SetName(path);
    EXPECT_EQ(f.Path(), folder->path().chopped(1));
    EXPECT_EQ(f.Title(), "data.txt");
    EXPECT_EQ(f.Name(), path);
    EXPECT_EQ(f.Length(), 1);
    EXPECT_TRUE(f.DateTime().has_value());

    // A name without a folder lies in the current folder.
    const QString old = QDir::currentPath();
    QDir::setCurrent(folder->path());
    files g;
    g.SetName("data.txt");
    // Compared with currentPath() rather than the folder's own path, because the system may spell
    // the same folder differently, for instance behind a symbolic link.
    EXPECT_EQ(g.Path(), QDir::currentPath());
    EXPECT_EQ(g.Title(), "data.txt");
    // The current folder belongs to the whole process, so later tests would inherit it if it were
    // not put back.
    QDir::setCurrent(old);

    dialogs.ExpectMsgBox("Not allowed to do this!");
    f.SetPath("/tmp");
    EXPECT_EQ(f.Path(), folder->path().chopped(1));
}

TEST_F(Files, AMissingNameIsCreatedOnlyWhenTheUserSaysYes)
{
    files f;
    const QString path = folder->file("new.txt");
    // An expected dialog and its answer are queued before the call that raises it. After No,
    // neither the file nor the name is set, and the same object can be asked again.
    dialogs.ExpectMsgBox("The file \"" + path + "\" does not exist.  Create it?", ui::vbNo);
    f.SetName(path);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(f.Name().isEmpty());
    dialogs.ExpectMsgBox(Containing("does not exist.  Create it?"), ui::vbYes);
    f.SetName(path);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(f.Name(), path);
    EXPECT_EQ(dialogs.Shown().back().icon, ui::vbQuestion);
}

TEST_F(Files, ModesAndAccessesThatDoNotFitAreRefusedAndLogged)
{
    files none;
    // Without a name the result is 0; with a name but an unfit mode or access it is -1. A
    // successful open gives a positive number.
    EXPECT_EQ(none.FileOpen(), 0);
    EXPECT_TRUE(ErrorLog().contains("FilesObject.FileOpen: FileName Not Initialized!"));

    files f;
    f.SetName(Write("m.txt", "abc"));
    EXPECT_EQ(f.Mode(), -1);
    EXPECT_EQ(f.Access(), -1);
    EXPECT_EQ(f.FileOpen(), -1);
    EXPECT_TRUE(ErrorLog().contains("FilesObject.FileOpen: Mode not set!"));
    struct Case {
        short mode, access;
        const char* refusal; // null: opens
    };
    // Append and Output refuse every access but Write, Input every one but Read. The 7 matches no
    // access, so it reaches the last refusal even in Binary mode.
    const Case cases[] = {
        {files::Append, files::Read, "FilesObject.FileOpen: ReadOnly Access Specified for Append Mode!"},
        {files::Append, files::ReadWrite, "FilesObject.FileOpen: ReadWrite Access Specified for Append Mode!"},
        {files::Input, files::Write, "FilesObject.FileOpen: Write Access Specified for Input Mode!"},
        {files::Input, files::ReadWrite, "FilesObject.FileOpen: Read Write Access Specified for Input Mode!"},
        {files::Output, files::Read, "FilesObject.FileOpen: Read Access Specified for Output Mode!"},
        {files::Output, files::ReadWrite, "FilesObject.FileOpen: Read Write Access Specified for Output Mode!"},
        {files::Binary, 7, "FilesObject.FileOpen: Access Method not set!"},
        {files::Append, files::Write, nullptr},
        {files::Binary, files::ReadWrite, nullptr},
        {files::Input, files::Read, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.access));
        // Each pass starts closed, since the case before may have opened the file. On the first
        // pass nothing is open, so closing must be harmless then too.
        f.FileClose();
        f.SetMode(c.mode);
        f.SetAccess(c.access);
        const short number = f.FileOpen();
        if (c.refusal) {
            EXPECT_EQ(number, -1);
            EXPECT_TRUE(ErrorLog().contains(c.refusal));
            EXPECT_FALSE(f.IsOpen());
        } else {
            EXPECT_GT(number, 0);
            EXPECT_TRUE(f.IsOpen());
        }
    }
    // None of the opens above changed the file (append and binary keep what it holds).
    f.FileClose();
    EXPECT_EQ(Read(f.Name()), "abc");
}

TEST_F(Files, ACopyMovesWholePiecesAndEmptiesALongerDestination)
{
    const QByteArray bytes = Pattern(70000);
    const QString source = Write("big.bin", bytes);
    // The target is 30000 bytes longer than the source, so a copy that did not empty it first
    // would leave a tail.
    const QString target = Write("target.bin", Pattern(100000));
    files f;
    f.SetName(source);
    f.FileCopy(target);
    // 70000 = 2 * 32768 + 4464: two full pieces and the rest.
    EXPECT_EQ(f.CopyPieces(), (std::vector<qint64>{32768, 32768, 4464}));
    EXPECT_EQ(Read(target), bytes);
    EXPECT_EQ(f.Name(), source);

    const QString adopted = folder->file("adopted.bin");
    f.FileCopy(adopted, true);
    EXPECT_EQ(f.Name(), adopted);
    EXPECT_EQ(Read(adopted), bytes);

    files g;
    // The missing source must be noticed before the target is opened for writing, or the target's
    // old content would be lost.
    EXPECT_FALSE(g.DoFileCopy(folder->file("none.bin"), target));
    EXPECT_TRUE(ErrorLog().contains("FilesObject.DoFileCopy: Attempting copy/move operation on non-existant file - "
                                    + folder->file("none.bin") + " - "));
    EXPECT_EQ(Read(target), bytes);
}

TEST_F(Files, MoveRenameAndDelete)
{
    const QString source = Write("r.txt", "hello");
    QDir(folder->path()).mkpath("sub");
    files f;
    f.SetName(source);
    // A move takes a folder and keeps the title, while a rename takes the full new path.
    f.FileMove(folder->file("sub"));
    EXPECT_EQ(f.Name(), folder->file("sub/r.txt"));
    EXPECT_FALSE(QFile::exists(source));
    f.FileRename(folder->file("sub/s.txt"));
    EXPECT_EQ(f.Title(), "s.txt");
    EXPECT_EQ(Read(folder->file("sub/s.txt")), "hello");

    // Onto itself: a move into its own folder and a copy onto its own name keep the file whole.
    f.FileMove(folder->file("sub/"));
    f.FileMove(folder->file("sub"));
    // These spellings differ from the stored name as text yet lead to the same file. Opening it as
    // the target would empty the source before it was read.
    f.FileCopy(folder->file("sub/./s.txt"));
    f.FileCopy(folder->file("sub/../sub/s.txt"));
    EXPECT_EQ(f.Name(), folder->file("sub/s.txt"));
    EXPECT_EQ(Read(folder->file("sub/s.txt")), "hello");
    EXPECT_TRUE(ErrorLog().contains("FilesObject.DoFileCopy: Attempting copy/move operation onto the file itself - "));

    const QString other = Write("other.txt", "o");
    f.FileDelete(other);
    EXPECT_FALSE(QFile::exists(other));
    f.FileDelete(folder->file("never.txt"));
    EXPECT_TRUE(ErrorLog().contains("FilesObject.FileDelete: Invalid File Name Specified!"));
    EXPECT_TRUE(QFile::exists(folder->file("sub/s.txt")));

    // Kept beforehand, because once the file is deleted Name() returns an empty string.
    const QString name = f.Name();
    f.FileDelete();
    EXPECT_FALSE(QFile::exists(name));
    const QString deleted = "You have deleted the file \"" + name
                            + "\". You must reinitialize the FilesObject with a new valid file name before proceeding.";
    dialogs.ExpectMsgBox(deleted);
    EXPECT_TRUE(f.Name().isEmpty());
    // Every property read after the deletion raises the message again, so each needs its own
    // expectation. Mode() then gives 0, not the -1 of a mode never set.
    dialogs.ExpectMsgBox(deleted);
    EXPECT_EQ(f.Mode(), 0);
    EXPECT_EQ(dialogs.Shown().back().icon, ui::vbCritical);
}

TEST_F(Files, RecordsAreReadUpToEachDelimiter)
{
    files f;
    // The last record has no delimiter after it and still counts. The read after it returns an
    // empty string and leaves the file closed.
    f.SetName(Write("ab.txt", "a\r\nb"));
    EXPECT_EQ(f.GetRecord(), "a");
    EXPECT_EQ(f.GetRecord(), "b");
    EXPECT_EQ(f.GetRecord(), "");
    EXPECT_FALSE(f.IsOpen());

    // Records that cross the blocks, and a delimiter of the caller's.
    QByteArray lines;
    QStringList expected;
    for (int i = 0; i < 300; ++i) {
        const QString line = QStringLiteral("line %1 ").arg(i) + QString(i % 7, QLatin1Char('x'));
        expected << line;
        lines += line.toLatin1() + ";";
    }
    files g;
    g.SetName(Write("lines.txt", lines));
    QStringList got;
    for (QString r = g.GetRecord(";"); !r.isEmpty(); r = g.GetRecord(";"))
        got << r;
    EXPECT_EQ(got, expected);
}

TEST_F(Files, BlockReadingCountsWhatIsDone)
{
    files f;
    f.SetName(Write("blocks.bin", Pattern(1000)));
    ASSERT_TRUE(f.InitBlockRead(300));
    EXPECT_EQ(f.AmountDone(), 0);
    EXPECT_EQ(f.ReadBlock().size(), 300);
    // A percentage: 300 of 1000 bytes are read. The blocks are 300, 300, 300 and 100.
    EXPECT_EQ(f.AmountDone(), 30);
    f.ReadBlock();
    f.ReadBlock();
    EXPECT_EQ(f.ReadBlock().size(), 100);
    EXPECT_EQ(f.AmountDone(), 100);
    EXPECT_EQ(f.ReadBlock(), "");
    // Reading past the end does not close the file, so a second start is refused until Abort().
    dialogs.ExpectMsgBox("FilesObject.InitBlockRead: Trying to init a file for block read that has already been opened!");
    EXPECT_FALSE(f.InitBlockRead());
    f.Abort();
    EXPECT_FALSE(f.IsOpen());
    dialogs.ExpectMsgBox("FileObject.RecordInitRead: Error - Empty delilmiter passed in!");
    EXPECT_FALSE(f.RecordInitRead(""));
}

TEST_F(Files, TheFileErrorDialogGivesTheCodeOfTheAnswer)
{
    files f;
    f.SetName(Write("e.txt", "e"));
    struct Case {
        int number;
        int answer;
        short code;
        int buttons;
    };
    // The code depends on both number and answer: Retry gives 2 for 55 but 0 for 57, and 53 gives
    // 1 or 4.
    const Case cases[] = {
        {53, ui::vbOK, 1, ui::vbOKCancel}, {53, ui::vbCancel, 4, ui::vbOKCancel}, {55, ui::vbRetry, 2, ui::vbRetryCancel},
        {57, ui::vbRetry, 0, ui::vbRetryCancel}, {68, ui::vbOK, 2, ui::vbOKOnly}, {76, ui::vbOK, 2, ui::vbOKOnly},
    };
    for (const Case& c : cases) {
        // The empty text matches any message; only the wording for 53, the first case, is checked
        // after the loop.
        dialogs.ExpectMsgBox(Containing(""), c.answer, "File Error");
        EXPECT_EQ(f.ShowFileError(c.number), c.code) << c.number;
        EXPECT_EQ(f.FileError(), c.code);
        EXPECT_EQ(dialogs.Shown().back().buttons, c.buttons);
        EXPECT_EQ(dialogs.Shown().back().icon, ui::vbExclamation);
    }
    EXPECT_EQ(dialogs.Shown()[0].text, "The file \"" + f.Name() + "\" does not exist.  Create it?");
    EXPECT_EQ(f.ShowFileError(999), 4); // no message
}

} // namespace
