#include "support/FaultyFiles.h"
#include "platform/db/Database.h"
#include <QFile>
#include <gtest/gtest.h>

namespace testing_support {

QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

void DamageMiddle(const QString& path, qint64 bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << path.toStdString();
    const qint64 size = f.size();
    ASSERT_GT(size, 2 * bytes) << "too small to damage in the middle";
    f.seek(size / 2 / 1024 * 1024);
    QByteArray pattern(bytes, '\0');
    for (qint64 i = 0; i < bytes; ++i)
        pattern[i] = static_cast<char>(i * 31 + 7);
    ASSERT_EQ(f.write(pattern), bytes);
}

void CutShort(const QString& path, qint64 size)
{
    QFile f(path);
    ASSERT_TRUE(f.resize(size)) << path.toStdString();
}

void WriteForeignDatabase(const QString& path, const QString& password)
{
    auto d = db::Database::Create(path, password);
    d->Execute("CREATE TABLE Notes (ID INTEGER, Text TEXT)");
    d->Execute("INSERT INTO Notes VALUES (1, 'not a tax database')");
    d->Close();
    db::Database::UseRollbackJournal(path, password);
}

void WritePlainDatabase(const QString& path)
{
    auto d = db::Database::Create(path, QString());
    d->Execute("CREATE TABLE PERSON (PERSID INTEGER)");
    d->Close();
    db::Database::UseRollbackJournal(path, QString());
}

void WriteHalfCopy(const QString& from, const QString& to)
{
    const QByteArray bytes = FileBytes(from);
    WriteFile(to, bytes.left(bytes.size() / 2));
}

} // namespace testing_support
