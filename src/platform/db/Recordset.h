// Record sets as the original engine offered them: dynaset (updatable, one table), snapshot
// (read-only) and forward-only. Rows are read when the set opens; RecordCount is exact after MoveLast.
#pragma once
#include "Value.h"
#include "TableLayout.h"
#include <QString>
#include <memory>
#include <vector>

struct sqlite3;

namespace db {

class Database;

enum RecordsetType : int {
    dbOpenTable = 1,
    dbOpenDynaset = 2,
    dbOpenSnapshot = 4,
    dbOpenForwardOnly = 8,
};

class Recordset;

// One column of the current row.
class Field {
public:
    QString Name() const;
    FieldType Type() const;        // from the table's layout where known, else from the value
    int Size() const;
    Value value() const;           // throws Error 3021 without a current row
    void setValue(const Value& v); // only between AddNew/Edit and Update; throws 3020 otherwise

    // Shorthands.
    QString toString() const;      // as value().toString(), without the Value for a stored text
    long long toLongLong() const;  // as value().toLongLong(), without the Value for a stored number
    int toInt() const { return value().toInt(); }
    double toDouble() const { return value().toDouble(); }
    bool toBool() const { return value().toBool(); }
    bool isNull() const { return value().isNull(); }

private:
    friend class Recordset;
    Field(Recordset* rs, int index) : rs_(rs), index_(index) {}
    Recordset* rs_;
    int index_;
};

class Recordset {
public:
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    int Type() const { return type_; }
    bool Eof() const;
    bool Bof() const;
    void MoveFirst();              // throws 3021 on an empty set
    void MoveLast();
    void MoveNext();               // throws 3021 when already past the end
    void MovePrevious();
    long RecordCount() const;      // rows seen so far; exact after MoveLast
    long AbsolutePosition() const; // 0-based; -1 without a current row
    void SetAbsolutePosition(long pos);

    // Criteria in the statement dialect ("COMPANYID = 12", "NAME = 'A'"); NoMatch tells the result.
    void FindFirst(const QString& criteria);
    void FindNext(const QString& criteria);
    void FindLast(const QString& criteria);
    void FindPrevious(const QString& criteria);
    bool NoMatch() const { return noMatch_; }

    int FieldCount() const;
    Field Fields(int index);               // throws 3265 when out of range
    Field Fields(const QString& name);     // case ignored; throws 3265 when unknown
    Value operator[](const QString& name) { return Fields(name).value(); }

    // Changes, on a dynaset over one table only; snapshots, forward-only sets and joins refuse
    // with 3027. Update and Delete without a current row raise 3021, Update without AddNew/Edit 3020.
    void AddNew();
    void Edit();
    void Update();                 // writes the row; engine refusals raise their numbers
    void CancelUpdate();
    void Delete();
    void Requery();
    void Close();
    bool IsOpen() const { return open_; }
    bool Updatable() const;        // a dynaset over one table
    QString EditModeName() const;  // "", "AddNew" or "Edit"

private:
    friend class Database;
    friend class Field;
    Recordset() = default;
    struct Impl;
    std::unique_ptr<Impl> d;
    int type_ = dbOpenDynaset;
    bool open_ = false;
    bool noMatch_ = true;
};

} // namespace db
