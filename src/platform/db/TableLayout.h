// A table's layout as the original engine described it: fields with type, size, required and
// zero-length flags and defaults, and indexes. One layout produces the CREATE statement, so that
// the engine's refusals (too long, required, zero length, duplicate key) happen here as they did there.
#pragma once
#include <QString>
#include <QStringList>
#include <vector>

namespace db {

enum class FieldType {
    Boolean,   // yes/no, -1 or 0
    Byte,
    Integer,   // 16-bit
    Long,      // 32-bit
    Counter,   // auto-numbered long
    Currency,
    Single,
    Double,
    Date,      // ISO text "yyyy-mm-dd hh:mm:ss" or "yyyy-mm-dd"
    Text,      // with a size
    Memo,
};

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 50;                 // characters, for Text
    bool required = false;
    bool allowZeroLength = true;   // Text and Memo only
    QString defaultValue;          // SQL literal ('N', -1, 0, '') or empty for none
};

struct IndexDef {
    QString name;                  // as the original named it ("PrimaryKey"); created as <table>_<name>
    QStringList columns;
    bool primary = false;
    bool unique = false;
};

struct TableLayout {
    QString name;
    std::vector<FieldDef> fields;
    std::vector<IndexDef> indexes;

    // Builders, so that a layout reads as a column list.
    TableLayout& text(const QString& n, int size, bool required = false, bool zeroLength = true,
                      const QString& def = QString());
    TableLayout& memo(const QString& n, bool required = false, bool zeroLength = true);
    TableLayout& boolean(const QString& n, const QString& def = QString());
    TableLayout& integer(const QString& n, const QString& def = QString(), bool required = false);
    TableLayout& longInt(const QString& n, const QString& def = QString(), bool required = false);
    TableLayout& counter(const QString& n);
    TableLayout& currency(const QString& n, const QString& def = QString());
    TableLayout& single(const QString& n, const QString& def = QString());
    TableLayout& dbl(const QString& n, const QString& def = QString());
    TableLayout& byte(const QString& n, const QString& def = QString());
    TableLayout& date(const QString& n, const QString& def = QString());
    TableLayout& field(const FieldDef& f);
    TableLayout& index(const QString& n, const QStringList& cols, bool primary = false, bool unique = false);

    // CREATE TABLE and CREATE INDEX statements (text columns COLLATE NOCASE, CHECK constraints).
    QStringList createStatements() const;
    // The column definition of one field, as used in CREATE TABLE and ALTER TABLE ADD COLUMN.
    static QString columnSql(const FieldDef& f);
};

} // namespace db
