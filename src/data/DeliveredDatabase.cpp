#include "data/DeliveredDatabase.h"
#include "data/DBObj.h"
#include "data/TableCatalog.h"
#include <QFile>

void CreateDeliveredDatabase(const QString& path)
{
    const data::Catalog catalog = data::DeliveredCatalog();
    try {
        std::unique_ptr<db::Database> d = db::Database::Create(path, QString::fromLatin1(kDatabasePassword));
        d->BeginTrans();
        try {
            for (const data::CatalogTable& t : catalog) {
                d->CreateTable(t.layout);
                for (const QString& sql : t.seedSql)
                    d->Execute(sql);
            }
            d->CommitTrans();
        } catch (...) {
            d->Rollback();
            throw;
        }
        d->Close();
    } catch (const db::Error& e) {
        // 3204: the file was there before; it is not ours to remove.
        if (e.number() != db::errDatabaseExists) {
            QFile::remove(path);
            QFile::remove(path + QStringLiteral("-wal"));
            QFile::remove(path + QStringLiteral("-shm"));
        }
        throw;
    }
}
