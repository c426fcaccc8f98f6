#include "catalog/DatabaseDoc.h"
#include "data/TableCatalog.h"
#include "data/TransferTables.h"
#include <QDir>

namespace catalog_doc {

namespace {

QString typeName(db::FieldType t)
{
    switch (t) {
    case db::FieldType::Boolean: return "Yes/No";
    case db::FieldType::Byte: return "Byte";
    case db::FieldType::Integer: return "Integer";
    case db::FieldType::Long: return "Long";
    case db::FieldType::Counter: return "AutoNumber";
    case db::FieldType::Currency: return "Currency";
    case db::FieldType::Single: return "Single";
    case db::FieldType::Double: return "Double";
    case db::FieldType::Date: return "Date/Time";
    case db::FieldType::Text: return "Text";
    case db::FieldType::Memo: return "Memo";
    }
    return "?";
}

bool textual(db::FieldType t) { return t == db::FieldType::Text || t == db::FieldType::Memo; }

QString keyLine(const db::TableLayout& t)
{
    if (t.indexes.empty())
        return "No key or index.";
    QStringList parts;
    for (const db::IndexDef& ix : t.indexes) {
        const QString kind = ix.primary ? "Key" : ix.unique ? "Unique index" : "Index";
        parts << QString("%1 `%2_%3` on %4").arg(kind, t.name, ix.name, ix.columns.join(", "));
    }
    return parts.join("; ") + ".";
}

void describe(QString& out, const db::TableLayout& t, const QString& owner, const QStringList& seedSql = {})
{
    out += QString("### `%1`\n\n").arg(t.name);
    out += QString("Owner: %1. %2 columns. %3").arg(owner).arg(t.fields.size()).arg(keyLine(t));
    // The statements made with a table insert its delivered rows or create the triggers that keep it.
    int seedRows = 0;
    QStringList triggers;
    for (const QString& sql : seedSql) {
        if (!sql.startsWith("CREATE TRIGGER", Qt::CaseInsensitive)) {
            ++seedRows;
            continue;
        }
        const QString name = sql.section('[', 1, 1).section(']', 0, 0);
        const QString event = sql.section(']', 1).section(" BEGIN ", 0, 0).trimmed();   // AFTER DELETE ON [1095C]
        const QString on = event.section('[', 1, 1).section(']', 0, 0);
        triggers << QString("`%1` (%2`%3`)").arg(name, event.section('[', 0, 0).toLower(), on);
    }
    if (seedRows > 0)
        out += QString(" Delivered with %1 rows.").arg(seedRows);
    if (!triggers.isEmpty())
        out += QString(" Triggers: %1.").arg(triggers.join(", "));
    out += "\n\n| # | Column | Type | Size | Required | Zero length | Default |\n|---|---|---|---|---|---|---|\n";
    int n = 0;
    for (const db::FieldDef& f : t.fields) {
        const QString size = f.type == db::FieldType::Text ? QString::number(f.size) : QString();
        const QString zero = textual(f.type) ? (f.allowZeroLength ? "yes" : "no") : QString();
        const QString def = f.defaultValue.isEmpty() ? QString() : "`" + f.defaultValue + "`";
        out += QString("| %1 | `%2` | %3 | %4 | %5 | %6 | %7 |\n")
                   .arg(++n).arg(f.name, typeName(f.type), size, f.required ? "yes" : "no", zero, def);
    }
    out += "\n";
}

} // namespace

QString DatabaseDocument()
{
    const data::Catalog catalog = data::DeliveredCatalog();
    QString out;
    out += "# The delivered database\n\n"
           "Generated from the table layouts by the catalog test; do not edit by hand. After changing a\n"
           "layout, run `FILARION_WRITE_DOCS=1 ./test_catalog --gtest_filter=DatabaseDoc.*` in the build\n"
           "folder to rewrite this file.\n\n"
           "`w2015.mdb` is created with every table below, in this order, with the rows it is delivered\n"
           "with. Text columns compare and sort without regard to case. Size is the most characters a\n"
           "text column holds; Required refuses Null; Zero length tells whether a text column takes the\n"
           "empty text. Yes/No columns hold -1 and 0. A default is the value a row gets when an insert\n"
           "leaves the column out. Tables whose rows are copied into each other by position (`INSERT INTO\n"
           "a SELECT * FROM b`) are made from one column list.\n\n";
    out += "## Tables\n\n| Table | Owner | Columns |\n|---|---|---|\n";
    for (const data::CatalogTable& t : catalog)
        out += QString("| `%1` | %2 | %3 |\n").arg(t.layout.name, t.owner).arg(t.layout.fields.size());
    out += "\n";
    for (const data::CatalogTable& t : catalog)
        describe(out, t.layout, t.owner, t.seedSql);

    out += "## Tables the database object makes on demand\n\n"
           "Not in the delivered file: the record tables of the information-return file format, which the\n"
           "database object can create but no operation fills.\n\n";
    for (db::TableLayout (*f)() : {data::IRSALayout, data::EfileIRSALayout, data::IRSCLayout,
                                   data::EfileIRSCLayout, data::IRSFLayout, data::EfileIRSFLayout,
                                   data::IRSKLayout, data::EfileIRSKLayout, data::IRSTLayout,
                                   data::EfileIRSTLayout})
        describe(out, f(), "efile");
    return out;
}

QString DatabaseDocumentPath()
{
    return QDir::cleanPath(QStringLiteral(FILARION_SOURCE_RESOURCES) + "/../docs/database.md");
}

} // namespace catalog_doc
