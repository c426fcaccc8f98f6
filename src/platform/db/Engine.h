// Internal to the database layer: the shared connection, error mapping, binding and reading of
// values, and the runtime functions registered on every connection.
#pragma once
#include "Error.h"
#include "TableLayout.h"
#include "Value.h"
#include <sqlite3.h>
#include <QHash>
#include <QSet>
#include <QString>
#include <memory>
#include <vector>

namespace db::engine {

// What a record set learns of its statement's columns once (names, types, the table it may
// change); kept beside the prepared statement so that opening the same text again skips it.
struct RecordShape;

// Prepared statements kept for reuse on one connection, by their text. Preparing is the dearest
// step of a small query: a text run a second time keeps its statement (and its record shape) until
// the least used of the kept ones makes room. A statement is taken out while it runs, so a text
// run again inside its own run (a nested query) prepares a second one. Statements made with
// prepare_v2 prepare themselves again after a change of the schema.
class StatementCache {
public:
    StatementCache() = default;
    ~StatementCache() { clear(); }
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // The kept statement of the text, reset and without bindings, or nullptr.
    sqlite3_stmt* take(const QString& key, std::shared_ptr<const RecordShape>* shape = nullptr);
    // Gives a statement back. A text seen for the first time is not kept: most texts with their
    // values written in run once.
    void put(const QString& key, sqlite3_stmt* st, std::shared_ptr<const RecordShape> shape = {});
    void clear();   // finalizes every kept statement

private:
    struct Entry {
        sqlite3_stmt* st = nullptr;
        std::shared_ptr<const RecordShape> shape;
        quint64 used = 0;
    };
    static constexpr int kCapacity = 64;
    static constexpr int kSeenCapacity = 4096;
    QHash<QString, Entry> kept_;
    QSet<size_t> seen_;
    quint64 clock_ = 0;
};

// The open connection, shared by a Database and the record sets opened on it, so that a record
// set outliving its database fails cleanly instead of touching a closed handle.
struct Connection {
    sqlite3* h = nullptr;
    QString path;
    int changes = 0;
    int schemaVersion = -1;   // the file's schema version this connection last prepared under
    StatementCache cache;
};
using ConnectionPtr = std::shared_ptr<Connection>;

// A folder held open for as long as the engine may open files in it by a short name.
struct FolderHandle {
    int fd = -1;
    ~FolderHandle();
};
// The name under which the engine opens a file. The engine takes paths of at most a few hundred
// bytes (mxPathname of its file layer); a file in a folder with a longer path is named through
// the handle of its folder, /proc/self/fd/<n>/<file>, which the system resolves and which also
// names the file's journals beside it. A link at the path is followed here, so that the engine is
// never given a link whose target it would have to read into a buffer of its own size.
struct EngineName {
    QByteArray name;                               // what the engine is given
    std::shared_ptr<const FolderHandle> folder;    // to hold while the engine may use the name
};
EngineName engineName(const QString& path);
// Whether the system names an open folder as /proc/self/fd/<n> (it does where /proc is mounted).
bool namesFoldersByHandle();
// The longest path of a database file the engine takes as it is, in bytes (its file layer's
// limit less the room for the journal's name beside it).
int engineMaxPath();

// Whether this process may change the file at path. Root passes every permission check, so a file
// whose mode grants writing to no one is read-only for root too, as it is for everybody else.
bool writable(const QString& path);

// The engine's failure of the last call on h, with the original's number and text.
Error lastError(sqlite3* h, int rc);
// The failure rc, with the engine's message, of a call on h: mapped as errorFromMessage maps it, and
// where it comes from a file that cannot be written, told by that cause (see readOnlyCause).
Error engineError(sqlite3* h, int rc, const QString& message);
// Why the engine's failure rc (an I/O error, a read-only refusal, a file it could not open) on
// the database of h is one of writing where nothing can be written, in the words the program's
// file writers use: "The folder ... is on read-only media." for a disk or mount that is read-only
// (the system's EROFS, or the file system's read-only flag), "The file ... is read-only." for the
// file itself, "The folder ... cannot be written to." for the folder that holds its journal. The
// empty text for any other failure.
QString readOnlyCause(sqlite3* h, int rc);
// Failure raised by text when no handle is at hand.
Error errorFromMessage(int rc, const QString& message);
sqlite3* require(const ConnectionPtr& c);   // throws 3420 when closed

// A prepared statement that finalizes itself, or, made on a connection, goes back to the
// connection's cache.
class Statement {
public:
    Statement(sqlite3* h, const QString& sql);      // throws the mapped error
    Statement(Connection& c, const QString& sql);   // reused from and given back to c's cache
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return st_; }
    // Hands the statement over to the caller, who finalizes it or gives it to a cache.
    sqlite3_stmt* release()
    {
        sqlite3_stmt* s = st_;
        st_ = nullptr;
        cache_ = nullptr;
        return s;
    }
    void bind(const std::vector<Value>& params);
    bool step();                                    // true while a row is there; throws on failure
    Value column(int i, FieldType type) const;      // type decides whether text is a date
    Value column(int i) const;

private:
    sqlite3* h_;
    sqlite3_stmt* st_ = nullptr;
    Connection* cache_ = nullptr;
    QString key_;
};

// Prepares one statement; throws the mapped error, or 3075 for a text without a statement.
sqlite3_stmt* prepare(sqlite3* h, const QString& sql);

void bindValue(sqlite3_stmt* st, int index, const Value& v);
// Binds the values to the '?' placeholders in order; 3001 when there are more values than places.
void bindParams(sqlite3_stmt* st, const std::vector<Value>& params);
Value readValue(sqlite3_stmt* st, int i, bool isDate);
// Text from the engine as a value: a date when the column holds dates and the text reads as one.
Value textValue(const char* p, qsizetype n, bool isDate);
Value fromSqlite(sqlite3_value* v);

// Column type from its declared type text ("TEXT(50)", "YESNO", ...); size receives the size.
FieldType typeFromDecl(const QString& decl, bool primaryKeyInteger, int* size);
int defaultSize(FieldType t);

QString quoteIdent(const QString& name);            // "name" with inner quotes doubled
QString sqlText(const QString& s);                  // 'text' with inner apostrophes doubled

void registerFunctions(sqlite3* h);

} // namespace db::engine
