// Internal to the database layer: the shared connection, error mapping, binding and reading of
// values, and the runtime functions registered on every connection.
#pragma once
#include "Error.h"
#include "TableLayout.h"
#include "Value.h"
#include <sqlite3.h>
#include <QString>
#include <memory>
#include <vector>

namespace db::engine {

// The open connection, shared by a Database and the record sets opened on it, so that a record
// set outliving its database fails cleanly instead of touching a closed handle.
struct Connection {
    sqlite3* h = nullptr;
    QString path;
    int changes = 0;
};
using ConnectionPtr = std::shared_ptr<Connection>;

// The engine's failure of the last call on h, with the original's number and text.
Error lastError(sqlite3* h, int rc);
// Failure raised by text when no handle is at hand.
Error errorFromMessage(int rc, const QString& message);
sqlite3* require(const ConnectionPtr& c);   // throws 3420 when closed

// A prepared statement that finalizes itself.
class Statement {
public:
    Statement(sqlite3* h, const QString& sql);      // throws the mapped error
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return st_; }
    void bind(const std::vector<Value>& params);
    bool step();                                    // true while a row is there; throws on failure
    Value column(int i, FieldType type) const;      // type decides whether text is a date
    Value column(int i) const;

private:
    sqlite3* h_;
    sqlite3_stmt* st_ = nullptr;
};

void bindValue(sqlite3_stmt* st, int index, const Value& v);
Value readValue(sqlite3_stmt* st, int i, bool isDate);
Value fromSqlite(sqlite3_value* v);

// Column type from its declared type text ("TEXT(50)", "YESNO", ...); size receives the size.
FieldType typeFromDecl(const QString& decl, bool primaryKeyInteger, int* size);
int defaultSize(FieldType t);

QString quoteIdent(const QString& name);            // "name" with inner quotes doubled
QString sqlText(const QString& s);                  // 'text' with inner apostrophes doubled

void registerFunctions(sqlite3* h);

} // namespace db::engine
