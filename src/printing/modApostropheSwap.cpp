/*
 * Turns the stored double quotes of print work tables into apostrophes before a report and back
 * again afterwards. Swap reads the table's text columns from its definition and builds a single
 * UPDATE over them; the public functions differ in the table and the direction they pass. The 1095
 * forms have two work tables, so SwapPair wraps two such updates in a transaction.
 */
#include "printing/modApostropheSwap.h"
#include "data/DBObj.h"
#include "data/Services.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Transaction.h"

namespace {

// The text columns of a table, from its definition; false with the cause when it cannot be read.
bool TextColumns(const QString& table, QStringList* columns, QString* cause)
{
    try {
        db::Database* d = gDatabase().GetDBHandle();
        if (!d)
            throw db::Error(db::errObjectInvalid, QStringLiteral("The program database is not open."));
        for (const db::FieldDef& f : d->GetTableDef(table).fields)
            if (f.type == db::FieldType::Text || f.type == db::FieldType::Memo)
                *columns << f.name;
        return true;
    } catch (const db::Error& e) {
        *cause = e.text();
        // A false result comes with an empty list, so no caller can go on with part of a table's
        // columns.
        columns->clear();
        return false;
    }
}

// One statement over every row of the work table: a failure leaves all rows as they were.
bool Swap(const QString& table, bool toApostrophe, QString* error)
{
    const QString label = toApostrophe ? QStringLiteral("Restore Apostrophes") : QStringLiteral("Escape Apostrophes");
    QStringList columns;
    QString cause;
    if (!TextColumns(table, &columns, &cause)) {
        WriteErrorLog(false, label + QStringLiteral(" ") + table + QStringLiteral(": ") + cause);
        if (error)
            *error = cause;
        return false;
    }
    // Without text columns there is nothing to turn, and an UPDATE with an empty SET list would be
    // a syntax error.
    if (columns.isEmpty())
        return true;
    // These are SQL literals: '"' is one double quote and '''' is one apostrophe, doubled inside
    // its quotes. Restore thus turns O"HARA into O'HARA, and Escape turns it back. A Null column
    // stays Null, since replace of Null is Null.
    const QString from = toApostrophe ? QStringLiteral("'\"'") : QStringLiteral("''''");
    const QString to = toApostrophe ? QStringLiteral("''''") : QStringLiteral("'\"'");
    QStringList sets;
    for (const QString& c : columns)
        sets << QStringLiteral("[%1] = replace([%1], %2, %3)").arg(c, from, to);
    return gDatabase().Run(QStringLiteral("UPDATE [%1] SET %2").arg(table, sets.join(QStringLiteral(", "))), {}, label, error);
}

// A form's page and continuation tables together: both turn, or neither.
bool SwapPair(const QString& page, const QString& continuation, bool toApostrophe, QString* error)
{
    // The transaction must be open before the first Swap. When the second table fails, the return
    // skips Commit and the first table's update does not stand either.
    db::Transaction work(gDatabase().GetDBHandle());
    if (!Swap(page, toApostrophe, error) || !Swap(continuation, toApostrophe, error))
        return false;
    if (work.Commit())
        return true;
    if (error)
        *error = work.Error();
    return false;
}

} // namespace

QStringList PrintedTextColumns(const QString& table)
{
    // The cause is dropped here, so an unreadable table and one without text columns look the same
    // to the caller.
    QStringList out;
    QString cause;
    TextColumns(table, &out, &cause);
    return out;
}

bool RestoreApostrophesIn(const QString& table, QString* error) { return Swap(table, true, error); }
bool EscapeApostrophesIn(const QString& table, QString* error) { return Swap(table, false, error); }

bool RestoreApostrophes1094B(QString* error) { return Swap(QStringLiteral("TempPrint1094B"), true, error); }
bool EscapeApostrophes1094B(QString* error) { return Swap(QStringLiteral("TempPrint1094B"), false, error); }
bool RestoreApostrophes1094C(QString* error) { return Swap(QStringLiteral("TempPrint1094C"), true, error); }
bool EscapeApostrophes1094C(QString* error) { return Swap(QStringLiteral("TempPrint1094C"), false, error); }

bool RestoreApostrophes1095B(QString* error)
{
    return SwapPair(QStringLiteral("Print1095B"), QStringLiteral("Print1095B2"), true, error);
}
bool EscapeApostrophes1095B(QString* error)
{
    return SwapPair(QStringLiteral("Print1095B"), QStringLiteral("Print1095B2"), false, error);
}
bool RestoreApostrophes1095C(QString* error)
{
    return SwapPair(QStringLiteral("Print1095C"), QStringLiteral("Print1095C2"), true, error);
}
bool EscapeApostrophes1095C(QString* error)
{
    return SwapPair(QStringLiteral("Print1095C"), QStringLiteral("Print1095C2"), false, error);
}
