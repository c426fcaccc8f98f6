/*
 * Lets statements on the program database read tables of a second file, through temporary views
 * over an attached alias. AttachLinkedFile comes first, then CreateLink for each table under the
 * same alias, and DropLinks at the end. CreateLink puts each source through NotATable, so only
 * what the engine itself holds to be a table gets a link.
 */
#include "data/LinkedTables.h"
#include "platform/db/Database.h"
#include "platform/db/SchemaObjects.h"
#include <QFileInfo>

namespace data {

namespace {

bool aliasAttached(db::Database& db, const QString& alias)
{
    auto rs = db.OpenRecordset(QStringLiteral("PRAGMA database_list"), db::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext())
        if (rs->Fields(1).toString().compare(alias, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

void AttachLinkedFile(db::Database& db, const QString& path, const QString& password, const QString& alias)
{
    // Tested before the attach so that a missing file, or a folder at that path, is reported as
    // error 3024 with the path.
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        throw db::Error(db::errFileNotFound, db::ErrorText(db::errFileNotFound), path);
    db.AttachReadOnly(path, password, alias);
}

QString AttachedKind(db::Database& db, const QString& alias, const QString& name)
{
    // A table's kind is asked first: a file may hold an index or trigger under a table's name too.
    auto rs = db.OpenRecordset(QStringLiteral("SELECT type FROM %1.sqlite_master WHERE name = ? COLLATE NOCASE "
                                              "ORDER BY CASE type WHEN 'table' THEN 0 WHEN 'view' THEN 1 ELSE 2 END")
                                   .arg(db::Bracketed(alias)),
                               {name}, db::dbOpenSnapshot);
    return rs->Eof() ? QString() : rs->Fields(0).toString().toLower();
}

QString NotATable(db::Database& db, const QString& alias, const QString& name, const QString& fileName)
{
    // Judged by what the engine built from the file's statements: a schema row may call a view's
    // statement a table. Its type text only names what the object is, once the engine has said
    // it is no table.
    using Kind = db::SchemaObject::Kind;
    const db::SchemaObject object = db::ObjectIn(db, alias, name);
    const QString file = fileName.isEmpty() ? QStringLiteral("the file") : fileName;
    if (object.kind == Kind::Table)
        return QString();
    if (object.kind == Kind::OtherTable)
        return QStringLiteral("The table %1 of %2 is a table of a kind this program cannot read (%3)").arg(name, file, object.problem);
    const QString kind = AttachedKind(db, alias, name);
    if (object.kind == Kind::None && kind.isEmpty())
        return QString();   // the file holds nothing of that name
    // The schema row's word is used only where it fits the engine's finding. A row that says
    // "table" over a view's statement therefore gets the plain "is not a table", and "view" is
    // said only when the engine found a view too.
    const bool named = kind == QLatin1String("index") || kind == QLatin1String("trigger") ||
                       (kind == QLatin1String("view") && object.kind == Kind::View);
    if (!named)
        return QStringLiteral("The table %1 of %2 is not a table").arg(name, file);
    const QString article = kind.startsWith(QLatin1Char('i')) ? QStringLiteral("an") : QStringLiteral("a");
    return QStringLiteral("The table %1 of %2 is %3 %4, not a table").arg(name, file, article, kind);
}

void CreateLink(db::Database& db, const QString& alias, const TableLink& link, const QString& fileName)
{
    if (LinkExists(db, link.link))
        throw db::Error(db::errObjectExists, db::ErrorText(db::errObjectExists), link.link);
    if (const QString refusal = NotATable(db, alias, link.source, fileName); !refusal.isEmpty())
        throw db::Error(db::errTableNotFound, refusal);
    // NotATable also returns an empty text for a name the file does not hold, so absence is tested
    // here. SQLite does not look up a view's tables when it creates the view, so the link would
    // otherwise be made and fail only when used.
    if (db::ObjectIn(db, alias, link.source).kind == db::SchemaObject::Kind::None)
        throw db::Error(db::errTableNotFound, db::ErrorText(db::errTableNotFound), link.source);
    // The view has to be temporary: SQLite does not let a view stored in one database file refer
    // to tables of another.
    db.Execute(QStringLiteral("CREATE TEMP VIEW %1 AS SELECT * FROM %2.%3").arg(db::Bracketed(link.link), db::Bracketed(alias), db::Bracketed(link.source)));
}

bool LinkExists(db::Database& db, const QString& name)
{
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE type IN ('table', 'view') AND name = ? COLLATE NOCASE");
    // SQLite lists temporary objects in a schema table of their own, so both tables are asked.
    return db.Scalar(sql.arg(QStringLiteral("sqlite_temp_master")), {name}).toLongLong() > 0 ||
           db.Scalar(sql.arg(QStringLiteral("sqlite_master")), {name}).toLongLong() > 0;
}

void DropLinks(db::Database& db, const QString& alias, const QStringList& links)
{
    // Only temporary views are looked for and dropped, so a table of the program database with the
    // same name stays.
    for (const QString& link : links)
        if (db.Scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_temp_master WHERE type = 'view' AND name = ? COLLATE NOCASE"), {link})
                .toLongLong() > 0)
            db.Execute(QStringLiteral("DROP VIEW temp.%1").arg(db::Bracketed(link)));
    // Detached last, once the views that read through the alias are gone.
    if (aliasAttached(db, alias))
        db.Detach(alias);
}

} // namespace data
