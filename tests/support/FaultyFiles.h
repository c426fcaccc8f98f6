// Files as a bad day leaves them: a database with damaged pages or cut short, a database of
// another program, one without the password or with another one, and the files a run killed in
// the middle of its work leaves behind.
#pragma once
#include <QByteArray>
#include <QString>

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

} // namespace testing_support
