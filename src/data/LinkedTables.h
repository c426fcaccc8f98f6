// Tables of another database file of this program's format, reached from the program database as
// if they were its own: the file is attached under an alias (with its key), and each table is
// reached through a temporary view named as the link ("W2014Company" over the prior-year
// "Company"). Views and the attachment live only on this connection, so a link never outlives the
// program run that made it.
#pragma once
#include <QString>
#include <QStringList>
#include <vector>

namespace db {
class Database;
}

namespace data {

struct TableLink {
    QString link;     // the name statements use
    QString source;   // the table in the other file
};

// Attaches the file for reading only: nothing is written in it or beside it (see
// db::Database::AttachReadOnly). Throws db::Error: 3024 when the file cannot be read (missing, or
// its drive unavailable), 3031 when it is not a database of this format or the key does not open
// it, db::NoPlaceForCopy when a file with its log beside it finds no place for its private copy.
void AttachLinkedFile(db::Database& db, const QString& path, const QString& password, const QString& alias);
// What the attached file holds under a name, letter case ignored: "table", "view", "index" or
// "trigger"; empty when it holds nothing of that name.
QString AttachedKind(db::Database& db, const QString& alias, const QString& name);
// Why the attached file's `name` cannot be read as a table, judged by what the engine built from
// the file's statements (never by the type its schema row claims): it is there, but as a view or
// an index ("The table Person of W2014.mdb is a view, not a table"), as something its schema row
// calls a table that is none ("... is not a table"), or as a table the engine cannot read, a
// virtual one among them ("... is a table of a kind this program cannot read (no such module:
// fts5)"). A view's statement is the file's author's, and may read other tables than the file's
// own, this year's among them: another file's data is read through its tables only. Empty for a
// table, and for a name the file does not hold (whether a missing table may be missing is the
// caller's to say). fileName names the file to the user; empty, "the file".
QString NotATable(db::Database& db, const QString& alias, const QString& name, const QString& fileName = QString());
// Makes one link over a table of the attached file. Throws db::Error 3012 when a table, view or
// link of that name exists, 3078 when the attached file has no such table, or holds a view or
// an index under its name (the error's text is then NotATable's, naming it).
void CreateLink(db::Database& db, const QString& alias, const TableLink& link, const QString& fileName = QString());
// Whether a link (or any table or view) of that name exists, letter case ignored.
bool LinkExists(db::Database& db, const QString& name);
// Drops those of the links that exist, then detaches the alias when it is attached. Never throws
// for a link or alias that is already gone.
void DropLinks(db::Database& db, const QString& alias, const QStringList& links);

} // namespace data
