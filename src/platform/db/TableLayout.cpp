/*
 * Turns a column-by-column description of a table into the SQLite statements that create it. The
 * builders append to the field and index lists in call order and return the same layout, so calls
 * chain and columns appear in the order written. createStatements then walks both lists, taking
 * each column's text from columnSql, which adds type, collation, default and named CHECK rules.
 * columnSql needs no layout object, so one column can also be written alone.
 */
#include "TableLayout.h"
#include "Engine.h"

namespace db {

using engine::quoteIdent;

// Shared by the typed builders. Only a Text size reaches the SQL, as the declared length and a
// CHECK; columnSql reads the zero-length flag for Text and Memo only.
static FieldDef make(const QString& n, FieldType t, int size, bool required, bool zeroLength, const QString& def)
{
    FieldDef f;
    f.name = n;
    f.type = t;
    f.size = size;
    f.required = required;
    f.allowZeroLength = zeroLength;
    f.defaultValue = def;
    return f;
}

TableLayout& TableLayout::text(const QString& n, int size, bool required, bool zeroLength, const QString& def)
{
    fields.push_back(make(n, FieldType::Text, size, required, zeroLength, def));
    return *this;
}
TableLayout& TableLayout::memo(const QString& n, bool required, bool zeroLength)
{
    fields.push_back(make(n, FieldType::Memo, 0, required, zeroLength, QString()));
    return *this;
}
TableLayout& TableLayout::boolean(const QString& n, const QString& def)
{
    fields.push_back(make(n, FieldType::Boolean, 1, false, true, def));
    return *this;
}
TableLayout& TableLayout::integer(const QString& n, const QString& def, bool required)
{
    fields.push_back(make(n, FieldType::Integer, 2, required, true, def));
    return *this;
}
TableLayout& TableLayout::longInt(const QString& n, const QString& def, bool required)
{
    fields.push_back(make(n, FieldType::Long, 4, required, true, def));
    return *this;
}
// Takes no required flag or default because columnSql ends a counter's definition before it reads
// either.
TableLayout& TableLayout::counter(const QString& n)
{
    fields.push_back(make(n, FieldType::Counter, 4, false, true, QString()));
    return *this;
}
TableLayout& TableLayout::currency(const QString& n, const QString& def)
{
    fields.push_back(make(n, FieldType::Currency, 8, false, true, def));
    return *this;
}
TableLayout& TableLayout::single(const QString& n, const QString& def)
{
    fields.push_back(make(n, FieldType::Single, 4, false, true, def));
    return *this;
}
TableLayout& TableLayout::dbl(const QString& n, const QString& def)
{
    fields.push_back(make(n, FieldType::Double, 8, false, true, def));
    return *this;
}
TableLayout& TableLayout::byte(const QString& n, const QString& def)
{
    fields.push_back(make(n, FieldType::Byte, 1, false, true, def));
    return *this;
}
TableLayout& TableLayout::date(const QString& n, const QString& def)
{
    fields.push_back(make(n, FieldType::Date, 8, false, true, def));
    return *this;
}
// Appends the definition as given, so the caller answers for a size and flags that suit the type.
TableLayout& TableLayout::field(const FieldDef& f)
{
    fields.push_back(f);
    return *this;
}
// The order of cols becomes the key order of the index. The names are not compared with the fields
// here; SQLite refuses an unknown column when the statement runs.
TableLayout& TableLayout::index(const QString& n, const QStringList& cols, bool primary, bool unique)
{
    indexes.push_back(IndexDef{n, cols, primary, unique});
    return *this;
}

// Declared type names: they keep the original type readable from the table's definition and
// still give SQLite the right affinity (TEXT for texts and dates, NUMERIC/INTEGER/REAL for numbers).
static QString declaredType(const FieldDef& f)
{
    switch (f.type) {
    case FieldType::Boolean: return QStringLiteral("YESNO");
    case FieldType::Byte: return QStringLiteral("BYTE");
    case FieldType::Integer: return QStringLiteral("SHORT");
    case FieldType::Long: return QStringLiteral("LONG");
    // This must be exactly INTEGER: SQLite accepts AUTOINCREMENT only on an INTEGER PRIMARY KEY
    // column.
    case FieldType::Counter: return QStringLiteral("INTEGER");
    case FieldType::Currency: return QStringLiteral("CURRENCY");
    case FieldType::Single: return QStringLiteral("SINGLE");
    case FieldType::Double: return QStringLiteral("DOUBLE");
    // SQLite finds the affinity by looking for words inside the type name. TEXT within DATETEXT
    // gives text affinity, where a plain DATE would give NUMERIC.
    case FieldType::Date: return QStringLiteral("DATETEXT");
    case FieldType::Text: return QStringLiteral("TEXT(%1)").arg(f.size > 0 ? f.size : 255);
    case FieldType::Memo: return QStringLiteral("MEMOTEXT");
    }
    return QStringLiteral("TEXT");
}

// Gives the default as SQL text, empty for none. True and Yes become -1, while a Boolean written
// as -1 or 0 passes through unchanged.
static QString defaultLiteral(const FieldDef& f)
{
    QString d = f.defaultValue.trimmed();
    if (f.type == FieldType::Boolean) {
        if (d.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || d.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("-1");
        if (d.isEmpty() || d.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || d.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("0");   // a yes/no column never holds Null: a new row holds No
    }
    return d;
}

QString TableLayout::columnSql(const FieldDef& f)
{
    const QString col = quoteIdent(f.name);
    QString sql = col + QLatin1Char(' ') + declaredType(f);
    // Returns early, so a counter carries no default and no CHECK rules. AUTOINCREMENT keeps
    // SQLite from handing out the number of a deleted row again.
    if (f.type == FieldType::Counter)
        return sql + QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
    const bool textual = f.type == FieldType::Text || f.type == FieldType::Memo;
    // Indexes on the column inherit this collation, so a unique index treats 'abc' and 'ABC' as
    // duplicates. NOCASE folds ASCII letters only.
    if (textual)
        sql += QStringLiteral(" COLLATE NOCASE");
    const QString def = defaultLiteral(f);
    // SQLite takes a quoted text or a signed number bare after DEFAULT but wants other expressions
    // in parentheses: 'N' and -1 stay as they are, CURRENT_DATE becomes (CURRENT_DATE).
    if (!def.isEmpty())
        sql += QStringLiteral(" DEFAULT ") + (def.startsWith(QLatin1Char('\'')) || def.startsWith(QLatin1Char('-')) || def.at(0).isDigit()
                                                  ? def : QLatin1Char('(') + def + QLatin1Char(')'));
    // Each rule is named after its column so that a refusal tells which rule and column failed.
    if (f.type == FieldType::Text && f.size > 0)
        sql += QStringLiteral(" CONSTRAINT %1 CHECK(length(%2) <= %3)").arg(quoteIdent(QStringLiteral("len_") + f.name), col).arg(f.size);
    // A CHECK fails only on a false result. Null <> '' yields Null, so Null passes this rule and
    // needs the separate required rule below.
    if (textual && !f.allowZeroLength)
        sql += QStringLiteral(" CONSTRAINT %1 CHECK(%2 <> '')").arg(quoteIdent(QStringLiteral("zl_") + f.name), col);
    if (f.required)
        sql += QStringLiteral(" CONSTRAINT %1 CHECK(%2 IS NOT NULL)").arg(quoteIdent(QStringLiteral("req_") + f.name), col);
    return sql;
}

// The table comes first because the index statements name it, so run the list in order. A layout
// needs at least one field, since SQLite refuses an empty column list.
QStringList TableLayout::createStatements() const
{
    QStringList cols;
    for (const FieldDef& f : fields)
        cols << columnSql(f);
    QStringList out;
    out << QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdent(name), cols.join(QStringLiteral(", ")));
    for (const IndexDef& ix : indexes) {
        QStringList ic;
        for (const QString& c : ix.columns)
            ic << quoteIdent(c);
        // Index names share one namespace in an SQLite schema, so the table name goes in front:
        // PrimaryKey on table T becomes T_PrimaryKey. A primary index is written as a plain unique
        // one, and SQLite lets several Nulls into those; the required rule on its columns is what
        // keeps Null out.
        out << QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                   .arg(ix.primary || ix.unique ? QStringLiteral("UNIQUE ") : QString(),
                        quoteIdent(name + QLatin1Char('_') + ix.name), quoteIdent(name), ic.join(QStringLiteral(", ")));
    }
    return out;
}

} // namespace db
