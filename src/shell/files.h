// One disk file as an object ("FilesObject" in its messages): its full name split into folder
// and title; opening in one of four modes with one of three kinds of access; closing, moving,
// renaming, copying, creating and deleting; its length and date; reading in blocks or as
// records separated by a delimiter. File-system failures become message boxes that let the user
// retry; misuse (no name, a mode that does not fit the access) goes to the error log.
//
//   files f;
//   f.SetName(path);
//   for (QString r = f.GetRecord(); !r.isEmpty(); r = f.GetRecord()) ...
#pragma once
#include <QDateTime>
#include <QFile>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class files {
public:
    enum Modes : short { Append = 0, Binary = 1, Input = 2, Output = 3 };
    enum Accesses : short { Read = 0, Write = 1, ReadWrite = 2 };
    static constexpr qint64 kCopyPiece = 32768;

    files();
    ~files();
    files(const files&) = delete;
    files& operator=(const files&) = delete;

    void DeletedMsg();
    QString Path();
    void SetPath(const QString& value);       // refused with a message
    QString Name();
    void SetName(const QString& name);
    QString Title() const { return title_; }
    short Mode();
    void SetMode(short mode);
    short Access();
    void SetAccess(short access);
    short FileError() const { return fileError_.toShort(); }
    long Length();
    std::optional<QDateTime> DateTime();
    short FileOpen();
    void FileClose();
    void FileMove(const QString& newFolder);
    void FileRename(const QString& newName);
    void FileDelete(const QString& fileName = QString());
    void FileCreate(const QString& newName);
    void FileCopy(const QString& newName, bool adopt = false);
    bool FileExists(const QString& fileName = QString());
    QString GetRecord(const QString& delimiter = QString());
    void Abort();
    short AmountDone() const;

    // Block reading.
    bool InitBlockRead(short blockSize = 0);
    QString ReadBlock();
    void EndBlockRead();
    bool RecordInitRead(const QString& delimiter);

    // Copies source to destination in pieces of kCopyPiece bytes; the destination is emptied
    // first. False when the source is missing or a step failed and the user gave up.
    bool DoFileCopy(const QString& source, const QString& destination);
    // The sizes of the pieces the last copy moved.
    const std::vector<qint64>& CopyPieces() const { return pieces_; }

    // The file-error dialog: shows the message of a file-system error number and returns the
    // code of the answer (0 retry, 1 go on, 2 and 3 leave quietly, 4 give up).
    short ShowFileError(int errorNumber);

    bool IsOpen() const { return open_; }

private:
    void Adopt(const QString& fullName);
    bool Deleted();
    bool OpenWith(QIODevice::OpenMode how);
    static int ErrorNumberOf(const QFile& f);
    bool MoveOrCopy(const QString& destination);

    QString path_, title_, name_;
    QString mode_ = QStringLiteral("-1");
    QString access_ = QStringLiteral("-1");
    QString fileNumber_ = QStringLiteral("0");
    bool open_ = false;
    QString fileError_ = QStringLiteral("0");
    bool deleted_ = false;
    std::unique_ptr<QFile> file_;

    // Block reading.
    bool blockActive_ = false;
    short blockSize_ = 512;
    long blockLength_ = 0;
    long blockLeft_ = 0;
    QByteArray lastBlock_;
    // Record reading.
    bool recordActive_ = false;
    QString delimiter_;
    QString buffer_;
    qsizetype position_ = 0;
    qsizetype bufferLength_ = 0;
    qsizetype delimiterAt_ = 0;
    bool recordsLeft_ = false;

    std::vector<qint64> pieces_;
};
