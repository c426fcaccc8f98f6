// Files as a bad day leaves them: a database with damaged pages or cut short, a database of
// another program, one without the password or with another one, and the files a run killed in
// the middle of its work leaves behind; and disks as a bad day has them: read-only media, a disk
// that is full.
#pragma once
#include <QByteArray>
#include <QString>
#include <memory>

namespace testing_support {

QByteArray FileBytes(const QString& path);
void WriteFile(const QString& path, const QByteArray& bytes);

// Overwrites `bytes` bytes from the middle of the file (at a page boundary) with a pattern.
void DamageMiddle(const QString& path, qint64 bytes = 8192);
// Cuts the file to `size` bytes.
void CutShort(const QString& path, qint64 size);
// A database of another program: the right password, a table of its own, none of ours.
void WriteForeignDatabase(const QString& path, const QString& password);
// A database without any password (the engine's plain format).
void WritePlainDatabase(const QString& path);
// What a run killed while it wrote `to` from `from` leaves: the first half of the bytes.
void WriteHalfCopy(const QString& from, const QString& to);

// A mount a test puts in place for its own run, gone when the object goes (lazily, should a file
// on it still be open): a folder or file made read-only where it lies, or a small disk of its own.
// Mounting needs root or CAP_SYS_ADMIN; where it is refused the factories answer null and say why
// in `refused`, and the test skips.
class TestMount {
public:
    // A read-only bind mount of the folder or file onto itself.
    static std::unique_ptr<TestMount> ReadOnly(const QString& path, QString* refused);
    // A disk (tmpfs) of `bytes` bytes in place of the folder, holding a copy of what it held.
    static std::unique_ptr<TestMount> SmallDisk(const QString& folder, qint64 bytes, QString* refused);
    ~TestMount();
    TestMount(const TestMount&) = delete;
    TestMount& operator=(const TestMount&) = delete;

private:
    explicit TestMount(const QString& target) : target_(target) {}
    QString target_;
};

// Fills the disk that holds the folder with a file until nothing more fits, then frees `room`
// bytes of it again.
void FillDisk(const QString& folder, qint64 room = 0);

} // namespace testing_support
