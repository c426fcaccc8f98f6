/*
 * Builds a new encrypted database from the catalog, making each table and then running its seed
 * statements inside one transaction. A db::Error on the way removes the unfinished file and is
 * passed on.
 */
#include "data/DeliveredDatabase.h"
#include "data/DBObj.h"
#include "data/TableCatalog.h"
#include "platform/db/Transaction.h"
#include <QFile>

void CreateDeliveredDatabase(const QString& path)
{
    const data::Catalog catalog = data::DeliveredCatalog();
    try {
        std::unique_ptr<db::Database> d = db::Database::Create(path, QString::fromLatin1(kDatabasePassword));
        {
            db::Transaction work(*d);
            for (const data::CatalogTable& t : catalog) {
                d->CreateTable(t.layout);
                for (const QString& sql : t.seedSql)
                    d->Execute(sql);
            }
            // Commit reports failure by its result, so it is turned into an exception here to
            // reach the removal below.
            if (!work.Commit())
                throw db::Error(db::errInvalidOperation, work.Error());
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
