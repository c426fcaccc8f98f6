// What the engine holds under a name in a schema of a connection, asked of the engine itself, and
// the text functions a caller puts on a connection for its statements.
#pragma once
#include <QString>
#include <functional>

namespace db {

class Database;

// What the engine holds under a name in a schema ("main", "temp" or an attached alias), by the
// objects it built when it read the schema: the statements as it parsed them, never the type
// column of the schema table, which a crafted file may fill as it likes. A table the engine
// cannot read (a virtual table of a module it lacks) carries the engine's reason.
struct SchemaObject {
    enum class Kind {
        None,         // nothing a statement reads under that name (nothing at all, an index, a trigger)
        Table,        // a table whose rows lie in the file's own pages
        View,         // a view: its statement reads what it names
        OtherTable,   // a virtual table, or a table the engine cannot open
    };
    Kind kind = Kind::None;
    QString problem;   // for OtherTable: why ("no such module: fts5", "a virtual table")
};
// A name as a statement writes it: in brackets, a bracket inside doubled, so that a name a file
// brings ("a]b", "x; DROP") is only ever a name.
QString Bracketed(const QString& name);

// Throws Error when the schema cannot be read.
SchemaObject ObjectIn(Database& db, const QString& schema, const QString& name);

// Whether the table of the main schema has the column, both names in any letter case, as the
// engine holds the schema it read: no statement is run, for a check a statement makes every time.
bool HasColumn(Database& db, const QString& table, const QString& column);

// A function of one value that the connection's statements may call by name: Null stays Null,
// any other value is given as its text. A later call under the same name replaces it.
void CreateTextFunction(Database& db, const QString& name, std::function<QString(const QString&)> fn);
// A quicker answer of such a function for the texts it can answer from their UTF-8 bytes alone: the
// answer's length, its bytes written to room (which holds kQuickAnswerRoom); kQuickSameText where
// the answer is the text itself; or kQuickNone where the function itself reads the text. A
// function a statement calls on every row answers its common texts so, without turning each into
// a QString and back.
inline constexpr int kQuickAnswerRoom = 16;
inline constexpr int kQuickSameText = -2;
inline constexpr int kQuickNone = -1;
using QuickTextAnswer = int (*)(const char* utf8, qsizetype size, char* room);
void CreateTextFunction(Database& db, const QString& name, std::function<QString(const QString&)> fn, QuickTextAnswer quick);

} // namespace db
