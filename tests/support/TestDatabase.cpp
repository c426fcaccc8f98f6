#include "support/TestDatabase.h"
#include <QFile>
#include <QStringList>

namespace testing_support {

QString TestDatabasePassword()
{
    return QStringLiteral("mzq7308");
}

std::unique_ptr<db::Database> CreateEmptyDatabase(const ProgramFolder& folder, const QString& name, const QString& password)
{
    return db::Database::Create(folder.file(name), password);
}

bool CopyDeliveredDatabase(const QString& path)
{
    QFile::remove(path);
    if (!QFile::copy(QStringLiteral(FILARION_DELIVERED_DB), path))
        return false;
    // The copy keeps the source's read-only mode when the build tree is read-only.
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

std::unique_ptr<db::Database> OpenTestDatabase(const QString& path, const QString& password)
{
    return db::Database::Open(path, password);
}

QString RowsText(db::Database& d, const QString& sql, const std::vector<db::Value>& params)
{
    QStringList rows;
    auto rs = d.OpenRecordset(sql, params, db::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList row;
        for (int i = 0; i < rs->FieldCount(); ++i)
            row << rs->Fields(i).toString();
        rows << row.join('|');
    }
    return rows.join(';');
}

} // namespace testing_support
