/*
 * Wraps one file on disk, known by its full name, and opens, copies, moves, deletes and reads it,
 * putting failures to the user as message boxes. Mode and access are set first, and FileOpen turns
 * the pair into a Qt open mode. Record reading is built on block reading, which is built on
 * FileOpen, and all of them share one QFile. A failed open or copy becomes an error number, then a
 * dialog, then a short code in which 0 means try again. Once the object's own file is deleted,
 * methods that ask Deleted() first show a message and return an empty result.
 */
#include "shell/files.h"
#include "shell/Globals.h"
#include "data/Services.h"
#include "platform/ui/Dialogs.h"
#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace {

const QString kQ = QStringLiteral("\"");
// Shared by all objects: each successful open takes the next number, so a file opened again gets a
// new one and 0 can mean not open.
int gNextFileNumber = 0;

void Log(const QString& text) { WriteErrorLog(false, text); }

QString AppTitle() { return QString::fromLatin1(kAppTitle); }

// Whether two names lead to one file (through links or different spellings of the folder).
bool SameFile(const QString& a, const QString& b)
{
    // canonicalFilePath gives an empty text for a file that is not there, so it is compared only
    // when both exist. Otherwise the cleaned absolute names decide, where /a/./b and /a/c/../b are
    // equal.
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

} // namespace

files::files() = default;

files::~files()
{
    if (file_)
        file_->close();
}

void files::DeletedMsg()
{
    ui::MsgBox(QStringLiteral("You have deleted the file ") + kQ + name_ + kQ + QStringLiteral(".")
                   + QStringLiteral(" You must reinitialize the FilesObject with a new valid") + QStringLiteral(" file name before proceeding."),
               ui::vbCritical, AppTitle());
}

// Shows the message itself, so a caller only has to return its empty value.
bool files::Deleted()
{
    if (deleted_)
        DeletedMsg();
    return deleted_;
}

// Splits at the last slash and joins again: /data/x.txt gives the folder /data and the title
// x.txt. Nothing on disk is checked and an open file is not closed, so callers adopt a name only
// once the file is known to be there.
void files::Adopt(const QString& fullName)
{
    // A name without a folder lies in the current folder.
    const qsizetype slash = fullName.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0) {
        path_ = fullName.left(slash);
        title_ = fullName.mid(slash + 1);
    } else {
        path_ = QDir::currentPath();
        title_ = fullName;
    }
    name_ = path_ + QLatin1Char('/') + title_;
}

QString files::Path()
{
    if (Deleted())
        return QString();
    return path_;
}

void files::SetPath(const QString&)
{
    if (Deleted())
        return;
    ui::MsgBox(QStringLiteral("Not allowed to do this!"), ui::vbOKOnly, AppTitle());
}

QString files::Name()
{
    if (Deleted())
        return QString();
    return name_;
}

void files::SetName(const QString& name)
{
    if (Deleted())
        return;
    // An existing file is taken over without being opened. A folder of that name does not count,
    // and the object keeps its former name when the user answers no.
    if (QFileInfo(name).isFile()) {
        Adopt(name);
        return;
    }
    if (ui::MsgBox(QStringLiteral("The file ") + kQ + name + kQ + QStringLiteral(" does not exist.  Create it?"),
                   ui::vbYesNo + ui::vbQuestion, AppTitle())
        == ui::vbYes)
        FileCreate(name);
}

short files::Mode()
{
    if (Deleted())
        return 0;
    return mode_.toShort();
}

void files::SetMode(short mode)
{
    // An unchanged mode is left alone, so an open file keeps its position. A changed one takes
    // effect through a new open, which closes the file first; if mode and access do not fit each
    // other then, the file stays closed.
    if (Deleted() || mode_.toShort() == mode)
        return;
    mode_ = QString::number(mode);
    if (open_)
        FileOpen();
}

short files::Access()
{
    if (Deleted())
        return 0;
    return access_.toShort();
}

void files::SetAccess(short access)
{
    // Works as SetMode does. To change both on an open file, close it first: each setter opens it
    // again while the other value is still the old one.
    if (Deleted() || access_.toShort() == access)
        return;
    access_ = QString::number(access);
    if (open_)
        FileOpen();
}

long files::Length()
{
    if (Deleted())
        return 0;
    if (name_.isEmpty()) {
        Log(QStringLiteral("FilesObject: FileName Not Initialized!"));
        return 0;
    }
    // Asked from the disk by name, so the file need not be open; a missing file gives 0.
    return static_cast<long>(QFileInfo(name_).size());
}

std::optional<QDateTime> files::DateTime()
{
    if (Deleted())
        return std::nullopt;
    if (name_.isEmpty() || !QFileInfo::exists(name_)) {
        Log(QStringLiteral("FilesObject: FileName Not Initialized!"));
        return std::nullopt;
    }
    return QFileInfo(name_).lastModified();
}

// Turns Qt's error into one of the numbers ShowFileError has a text for.
int files::ErrorNumberOf(const QFile& f)
{
    switch (f.error()) {
    case QFileDevice::NoError:
        return 0;
    case QFileDevice::ResourceError:
        return 61;
    case QFileDevice::PermissionsError:
        return 75;
    case QFileDevice::OpenError:
        // Qt reports one error for several causes, so the disk is asked: a missing file gives 53
        // when its folder exists and 76 when it does not, and a file that is there gives 75.
        if (!QFileInfo::exists(f.fileName()))
            return QFileInfo(QFileInfo(f.fileName()).absolutePath()).isDir() ? 53 : 76;
        return 75;
    case QFileDevice::WriteError:
        return 68;
    default:
        return 57;
    }
}

// Tries until the file opens or ShowFileError returns something other than 0. Each round makes a
// new QFile, so no error state is carried over, and after a failure file_ is empty.
bool files::OpenWith(QIODevice::OpenMode how)
{
    for (;;) {
        file_ = std::make_unique<QFile>(name_);
        if (file_->open(how)) {
            open_ = true;
            fileNumber_ = QString::number(++gNextFileNumber);
            return true;
        }
        // Read before the reset, which destroys the object holding the error.
        const int number = ErrorNumberOf(*file_);
        file_.reset();
        const short code = ShowFileError(number);
        if (code == 0)
            continue;
        if (code > 3)
            ui::MsgBox(QStringLiteral("FilesObject.FileOpen: Got unknown error - ") + QStringLiteral(" ") + QString::number(number),
                       ui::vbOKOnly, AppTitle());
        return false;
    }
}

// Returns the file number on success, 0 when the file is deleted, unnamed or could not be opened,
// and -1 when mode and access do not fit. InitBlockRead therefore tests for a value of 0 or less.
short files::FileOpen()
{
    if (Deleted())
        return 0;
    if (name_.isEmpty()) {
        Log(QStringLiteral("FilesObject.FileOpen: FileName Not Initialized!"));
        return 0;
    }
    if (open_)
        FileClose();
    const short mode = mode_.toShort(), access = access_.toShort();
    QIODevice::OpenMode how;
    QString refusal;
    switch (mode) {
    case Append:
        if (access == Read)
            refusal = QStringLiteral("FilesObject.FileOpen: ReadOnly Access Specified for Append Mode!");
        else if (access == ReadWrite)
            refusal = QStringLiteral("FilesObject.FileOpen: ReadWrite Access Specified for Append Mode!");
        // In Qt, Append implies writing, so no write flag is added.
        how = QIODevice::Append;
        break;
    case Binary:
        // Binary writing keeps what the file holds (a plain write-only open would empty it).
        how = access == Read ? QIODevice::ReadOnly : QIODevice::ReadWrite;
        break;
    case Input:
        if (access == Write)
            refusal = QStringLiteral("FilesObject.FileOpen: Write Access Specified for Input Mode!");
        else if (access == ReadWrite)
            refusal = QStringLiteral("FilesObject.FileOpen: Read Write Access Specified for Input Mode!");
        how = QIODevice::ReadOnly;
        break;
    case Output:
        if (access == Read)
            refusal = QStringLiteral("FilesObject.FileOpen: Read Access Specified for Output Mode!");
        else if (access == ReadWrite)
            refusal = QStringLiteral("FilesObject.FileOpen: Read Write Access Specified for Output Mode!");
        how = QIODevice::WriteOnly | QIODevice::Truncate;
        break;
    default:
        refusal = QStringLiteral("FilesObject.FileOpen: Mode not set!");
    }
    // A refusal found in the switch is more exact and is kept. Binary refuses no access there, so
    // a value out of range is caught for it only here.
    if (refusal.isEmpty() && (access < Read || access > ReadWrite))
        refusal = QStringLiteral("FilesObject.FileOpen: Access Method not set!");
    if (!refusal.isEmpty()) {
        Log(refusal);
        return -1;
    }
    if (!OpenWith(how))
        return 0;
    return fileNumber_.toShort();
}

// May be called with nothing open, as FileMove and FileRename do without asking. Mode and access
// are kept, so FileOpen can open the file again in the same way.
void files::FileClose()
{
    if (Deleted())
        return;
    if (name_.isEmpty()) {
        Log(QStringLiteral("FilesObject.Close: File Name not specified!"));
        return;
    }
    if (file_)
        file_->close();
    file_.reset();
    open_ = false;
    fileNumber_ = QStringLiteral("0");
}

// Picks the text, the buttons and the code for a positive answer, OK or Retry; any other answer
// gives 4. Number 57 answered with Retry gives 0 and the caller tries again; with Cancel it gives
// 4. The code is also kept as text in fileError_.
short files::ShowFileError(int errorNumber)
{
    const QString name = kQ + name_ + kQ;
    QString text;
    int buttons = ui::vbOKOnly;
    short okCode = 4;
    switch (errorNumber) {
    case 7:
        text = QStringLiteral("The operating system reports that there is not ") + QStringLiteral("enough memory to complete this oeration.  ")
               + QStringLiteral("Click Retry to try again or you can click Cancel to exit.");
        buttons = ui::vbRetryCancel;
        okCode = 0;
        break;
    case 52:
    case 64:
        text = QStringLiteral("The file name ") + name + QStringLiteral(" is illegal!");
        okCode = 2;
        break;
    case 53:
        text = QStringLiteral("The file ") + name + QStringLiteral(" does not exist.  Create it?");
        buttons = ui::vbOKCancel;
        okCode = 1;
        break;
    case 55:
        text = QStringLiteral("The file ") + name + QStringLiteral(" is already in use.");
        buttons = ui::vbRetryCancel;
        okCode = 2;
        break;
    case 57:
        text = QStringLiteral("Internal disk error.");
        buttons = ui::vbRetryCancel;
        okCode = 0;
        break;
    case 58:
        text = QStringLiteral("The file ") + name + QStringLiteral(" already exists.  Replace it?");
        buttons = ui::vbOKCancel;
        okCode = 2;
        break;
    case 61:
        text = QStringLiteral("The disk is full.  Continue?");
        buttons = ui::vbOKCancel;
        okCode = 0;
        break;
    case 67:
        text = QStringLiteral("The operating system reports that too many files are currently open.  ")
               + QStringLiteral(" You can try closing some other applications and then try again.");
        buttons = ui::vbRetryCancel;
        okCode = 0;
        break;
    case 68:
        text = QStringLiteral("You have tried to write to a file that is in use ") + QStringLiteral("or is designated as read-only.");
        okCode = 2;
        break;
    case 71:
        text = QStringLiteral("Insert a disk in the drive and close the door.");
        buttons = ui::vbOKCancel;
        okCode = 0;
        break;
    case 75:
    case 76:
        text = QStringLiteral("The operating system cannot locate the file ") + name + QStringLiteral(" on the indicated path.  ")
               + QStringLiteral("Check to make sure that the file name and path have been entered correctly and then try again.");
        okCode = 2;
        break;
    // A number without a text shows no box here; OpenWith then names it in a box of its own.
    default:
        fileError_ = QStringLiteral("4");
        return 4;
    }
    const int answer = ui::MsgBox(text, buttons + ui::vbExclamation, QStringLiteral("File Error"));
    const short code = (answer == ui::vbOK || answer == ui::vbRetry) ? okCode : 4;
    fileError_ = QString::number(code);
    return code;
}

// Copies in pieces of at most kCopyPiece bytes and notes the length of each in pieces_. An empty
// source skips the loop and gives an empty destination.
bool files::DoFileCopy(const QString& source, const QString& destination)
{
    pieces_.clear();
    if (!QFileInfo::exists(source)) {
        Log(QStringLiteral("FilesObject.DoFileCopy: Attempting ") + QStringLiteral("copy/move operation on non-existant file - ")
            + source + QStringLiteral(" - "));
        return false;
    }
    // Opening the destination for writing would empty the source before a byte was read.
    if (SameFile(source, destination)) {
        Log(QStringLiteral("FilesObject.DoFileCopy: Attempting ") + QStringLiteral("copy/move operation onto the file itself - ")
            + source + QStringLiteral(" - "));
        return false;
    }
    // The open file may be the source or the destination, and closing it writes out what is still
    // buffered before the copy reads. It is closed even when the copy concerns other files.
    if (open_ && file_) {
        file_->close();
        file_.reset();
        open_ = false;
        fileNumber_ = QStringLiteral("0");
    }
    QFile in(source), out(destination);
    for (;;) {
        if (in.open(QIODevice::ReadOnly))
            break;
        // Any code but 0 ends the copy here, before the destination has been touched.
        const short code = ShowFileError(ErrorNumberOf(in));
        if (code == 0)
            continue;
        return false;
    }
    // A longer file at the destination is emptied first, so nothing of it stays behind the copy.
    for (;;) {
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            break;
        const short code = ShowFileError(ErrorNumberOf(out));
        if (code == 0)
            continue;
        return false;
    }
    qint64 left = in.size();
    while (left > 0) {
        // The last piece is the remainder: a file of two and a half pieces is copied as full,
        // full, half.
        const qint64 piece = left > kCopyPiece ? kCopyPiece : left;
        const QByteArray bytes = in.read(piece);
        // The read is tested first, so after a short read nothing more is written and 57 is
        // reported; a short write is reported as 61.
        if (bytes.size() != piece || out.write(bytes) != piece) {
            ShowFileError(bytes.size() != piece ? 57 : 61);
            return false;
        }
        pieces_.push_back(piece);
        left -= piece;
    }
    // QFile buffers what is written, so a failure of the last bytes may show only in this flush.
    return out.flush();
}

bool files::MoveOrCopy(const QString& destination)
{
    // A move into the file's own folder leaves it where it is; the copy-and-delete below would
    // end with it deleted.
    if (SameFile(name_, destination))
        return true;
    // A rename within one file system; across file systems a copy and a delete.
    if (QFile::rename(name_, destination))
        return true;
    // QFile::rename also fails when the destination exists, and then this copy replaces it. The
    // source is removed only after the whole copy has succeeded.
    if (!DoFileCopy(name_, destination))
        return false;
    return QFile::remove(name_);
}

void files::FileMove(const QString& newFolder)
{
    if (Deleted())
        return;
    if (name_.isEmpty()) {
        Log(QStringLiteral("FilesObject.FileMove: File Name not initialized!"));
        return;
    }
    QString dest = newFolder;
    // The folders /data and /data/ both give /data/x.txt for the title x.txt.
    if (!dest.endsWith(QLatin1Char('/')))
        dest += QLatin1Char('/');
    dest += title_;
    // Closed first, so buffered writes go along with the file; it stays closed afterwards. The new
    // name is taken only on success, otherwise the object still names the old file.
    FileClose();
    if (MoveOrCopy(dest))
        Adopt(dest);
}

// Takes a full name, so it can move the file as well. A name without a folder leads to the current
// folder, not to the one the file is in.
void files::FileRename(const QString& newName)
{
    if (Deleted())
        return;
    if (name_.isEmpty()) {
        Log(QStringLiteral("FilesObject.FileRename: File Name not initialized!"));
        return;
    }
    if (newName == name_)
        return;
    FileClose();
    if (MoveOrCopy(newName))
        Adopt(newName);
}

void files::FileDelete(const QString& fileName)
{
    // No name means the object's own file. Names are compared as text, so another spelling of the
    // same file goes to the branch for other files.
    if (fileName.isEmpty() || fileName == name_) {
        if (Deleted())
            return;
        if (name_.isEmpty()) {
            Log(QStringLiteral("FilesObject.FileDelete: File Name not initialized!"));
            return;
        }
        if (file_)
            file_->close();
        file_.reset();
        open_ = false;
        QFile::remove(name_);
        // From here on Deleted() turns the other methods away.
        deleted_ = true;
        fileNumber_ = QStringLiteral("0");
        return;
    }
    if (!QFileInfo::exists(fileName)) {
        Log(QStringLiteral("FilesObject.FileDelete: Invalid File Name Specified!"));
        return;
    }
    // Another file is removed without any change to this object's state.
    QFile::remove(fileName);
}

void files::FileCreate(const QString& newName)
{
    if (newName.isEmpty()) {
        Log(QStringLiteral("FilesObject.FileDelete: New File Name not passed in!"));
        return;
    }
    // No is the preset button, so pressing Enter overwrites nothing.
    if (QFileInfo::exists(newName)
        && ui::MsgBox(QStringLiteral("The file ") + kQ + newName + kQ + QStringLiteral(" already exists in the current directory.  Over write it?"),
                      ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, AppTitle())
               != ui::vbYes)
        return;
    // Opening for writing is enough to make the empty file. The name is adopted last, so a failure
    // leaves the object with its former one.
    QFile f(newName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ShowFileError(ErrorNumberOf(f));
        return;
    }
    f.close();
    Adopt(newName);
}

void files::FileCopy(const QString& newName, bool adopt)
{
    if (Deleted())
        return;
    if (name_.isEmpty()) {
        Log(QStringLiteral("FilesObject.FileDelete: File Name not initialized!"));
        return;
    }
    // Without adopt the object stays with the source, though its open file has been closed by the
    // copy.
    if (DoFileCopy(name_, newName) && adopt)
        Adopt(newName);
}

// Does not ask Deleted(), so it still answers after a deletion. A folder gives false.
bool files::FileExists(const QString& fileName)
{
    const QString n = fileName.isEmpty() ? name_ : fileName;
    if (n.isEmpty()) {
        Log(QStringLiteral("FilesObject.FileExists: File Name not initialized!"));
        return false;
    }
    return QFileInfo(n).isFile();
}

bool files::InitBlockRead(short blockSize)
{
    if (open_) {
        ui::MsgBox(QStringLiteral("FilesObject.InitBlockRead: Trying to init a file for block read that has already been opened!"),
                   ui::vbOKOnly, AppTitle());
        return false;
    }
    mode_ = QString::number(Binary);
    access_ = QString::number(Read);
    // A size passed in comes first, then one set earlier, then 512.
    if (blockSize > 0)
        blockSize_ = blockSize;
    if (blockSize_ <= 0)
        blockSize_ = 512;
    if (FileOpen() <= 0) {
        ui::MsgBox(QStringLiteral("FilesObject.InitBlockRead: Failed trying to open a file for block read!"), ui::vbOKOnly, AppTitle());
        return false;
    }
    // Measured once: blockLeft_ counts down from it, and reading ends when that reaches 0.
    blockLength_ = static_cast<long>(file_->size());
    blockLeft_ = blockLength_;
    blockActive_ = true;
    return true;
}

// Gives the next block, or the empty text at the end. A file of 1,200 bytes in blocks of 512 comes
// as 512, 512 and 176 bytes.
QString files::ReadBlock()
{
    if (!blockActive_ || blockLeft_ <= 0 || !file_)
        return QString();
    const qint64 n = blockLeft_ < blockSize_ ? blockLeft_ : blockSize_;
    lastBlock_ = file_->read(n);
    blockLeft_ -= static_cast<long>(n);
    // Latin-1 makes one character of each byte, so a block border cannot split a character.
    return QString::fromLatin1(lastBlock_);
}

// Clears the block state along with the file; with blockLength_ at 0, AmountDone gives 0.
void files::EndBlockRead()
{
    if (file_)
        file_->close();
    file_.reset();
    open_ = false;
    fileNumber_ = QStringLiteral("0");
    blockActive_ = false;
    blockSize_ = 0;
    blockLength_ = 0;
    blockLeft_ = 0;
    lastBlock_.clear();
}

bool files::RecordInitRead(const QString& delimiter)
{
    if (delimiter.isEmpty()) {
        ui::MsgBox(QStringLiteral("FileObject.RecordInitRead: Error - Empty delilmiter passed in!"), ui::vbOKOnly, AppTitle());
        return false;
    }
    // Passing the current size keeps one set earlier. The first block is loaded right after, so
    // GetRecord begins with a filled buffer.
    if (!InitBlockRead(blockSize_))
        return false;
    delimiter_ = delimiter;
    buffer_ = ReadBlock();
    bufferLength_ = buffer_.size();
    position_ = 0;
    recordsLeft_ = true;
    recordActive_ = true;
    return true;
}

// Gives the text up to the next delimiter, without the delimiter. The first call opens the file
// and fixes the delimiter; the argument of later calls is ignored until reading has ended.
QString files::GetRecord(const QString& delimiter)
{
    if (!recordActive_) {
        if (!RecordInitRead(delimiter.isEmpty() ? QStringLiteral("\r\n") : delimiter))
            return QString();
    }
    QString record;
    if (recordsLeft_) {
        qsizetype at = buffer_.indexOf(delimiter_, position_);
        while (at < 0 && blockLeft_ > 0) {
            // The unread rest is kept in front of the next block, so a record or a delimiter cut
            // by a block border is found whole: "A\r" followed by "\nB" gives the record A.
            buffer_ = buffer_.mid(position_) + ReadBlock();
            position_ = 0;
            at = buffer_.indexOf(delimiter_, position_);
        }
        if (at >= 0) {
            record = buffer_.mid(position_, at - position_);
            delimiterAt_ = at;
            position_ = at + delimiter_.size();
            // A used-up buffer is replaced at once, so the next search starts in new text.
            if (position_ >= buffer_.size() && blockLeft_ > 0) {
                buffer_ = ReadBlock();
                position_ = 0;
            }
        } else {
            // The last record may lack a delimiter: the rest of the buffer is returned, and the
            // next call gives the empty text.
            record = buffer_.mid(position_);
            recordsLeft_ = false;
            position_ = buffer_.size();
        }
        bufferLength_ = buffer_.size();
    }
    // An empty record ends the reading and closes the file, so the next call starts again from the
    // top of the file.
    if (record.isEmpty()) {
        recordActive_ = false;
        delimiter_.clear();
        buffer_.clear();
        position_ = bufferLength_ = delimiterAt_ = 0;
        recordsLeft_ = false;
        EndBlockRead();
    }
    return record;
}

// Ends record reading midway. position_ needs no reset, as RecordInitRead sets it.
void files::Abort()
{
    recordActive_ = false;
    delimiter_.clear();
    buffer_.clear();
    recordsLeft_ = false;
    EndBlockRead();
}

short files::AmountDone() const
{
    if (blockLength_ <= 0)
        return 0;
    // Counts blocks read, not records handed out: with 512 of 1,200 bytes read, 42.67 is rounded
    // to 43.
    return static_cast<short>(std::lrint(double(blockLength_ - blockLeft_) / double(blockLength_) * 100.0));
}
