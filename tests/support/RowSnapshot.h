// Every column of stored rows as text, to show that a step (an unchanged save, a print) left them
// as they were: a column that changed is named with its value before and after.
#pragma once
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

// The rows a statement selects, each column by name, in the statement's order.
using RowSnapshot = std::vector<std::map<QString, QString>>;

inline RowSnapshot SnapshotRows(db::Database& db, const QString& sql, const std::vector<db::Value>& params = {})
{
    RowSnapshot rows;
    auto rs = db.OpenRecordset(sql, params, db::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        std::map<QString, QString> row;
        for (int i = 0; i < rs->FieldCount(); ++i) {
            const db::Field f = rs->Fields(i);
            const db::Value v = f.value();
            // A Null and an empty text are the same value to every screen, print and e-file: a
            // save that writes '' where the row held Null changes nothing anyone sees.
            row[f.Name()] = v.isNull() ? QString() : v.toString();
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Every row of each table, in the order the tables keep them, each column named "TABLE.COLUMN":
// what a step that should change nothing (a save of what was loaded) leaves of the database.
inline RowSnapshot SnapshotTables(db::Database& db, const QStringList& tables)
{
    RowSnapshot rows;
    for (const QString& table : tables)
        for (auto& row : SnapshotRows(db, QStringLiteral("SELECT * FROM [%1] ORDER BY rowid").arg(table))) {
            std::map<QString, QString> named;
            for (auto& [column, value] : row)
                named[table + QLatin1Char('.') + column] = std::move(value);
            rows.push_back(std::move(named));
        }
    return rows;
}

// Every table of the database file but the work tables the data list refills whenever it shows
// its lists (RecipientTemp, TempInfo): the whole database, for a compare of what a step changed.
inline QStringList StoredTables(db::Database& db)
{
    QStringList tables;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
                                              "AND name NOT IN ('RecipientTemp', 'TempInfo') ORDER BY name"),
                               {}, db::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext())
        tables << rs->Fields(0).value().toString();
    return tables;
}

// The size of a text column as the table's layout gives it (the characters it holds).
inline int ColumnSize(db::Database& db, const QString& table, const QString& column)
{
    auto rs = db.OpenRecordset(QStringLiteral("SELECT %1 FROM [%2] LIMIT 0").arg(column, table), {}, db::dbOpenSnapshot);
    return rs->Fields(0).Size();
}

// The tables that hold a company, its employees and their forms.
inline QStringList PeopleAndFormTables()
{
    return {QStringLiteral("PERSON"), QStringLiteral("COMPANY"), QStringLiteral("1095C"), QStringLiteral("1095C2"),
            QStringLiteral("1095B"), QStringLiteral("1095B2"), QStringLiteral("1094C")};
}

// The columns that differ between two snapshots, "COLUMN: before -> after" joined by "; " (empty
// when none), the columns of except left out (a print mark a save clears by design).
inline std::string ChangedColumns(const RowSnapshot& before, const RowSnapshot& after, const QStringList& except = {})
{
    QStringList changed;
    if (before.size() != after.size())
        return QStringLiteral("rows: %1 -> %2").arg(before.size()).arg(after.size()).toStdString();
    for (size_t r = 0; r < before.size(); ++r)
        for (const auto& [column, value] : before[r]) {
            // A column is left out by its name alone too, whatever table SnapshotTables names it by.
            if (except.contains(column, Qt::CaseInsensitive) || except.contains(column.section(QLatin1Char('.'), -1), Qt::CaseInsensitive))
                continue;
            const auto it = after[r].find(column);
            const QString now = it == after[r].end() ? QStringLiteral("<gone>") : it->second;
            if (now != value)
                changed << QStringLiteral("%1: %2 -> %3").arg(column, value, now);
        }
    return changed.join(QStringLiteral("; ")).toStdString();
}

} // namespace testing_support
