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

// The columns that differ between two snapshots, "COLUMN: before -> after" joined by "; " (empty
// when none), the columns of except left out (a print mark a save clears by design).
inline std::string ChangedColumns(const RowSnapshot& before, const RowSnapshot& after, const QStringList& except = {})
{
    QStringList changed;
    if (before.size() != after.size())
        return QStringLiteral("rows: %1 -> %2").arg(before.size()).arg(after.size()).toStdString();
    for (size_t r = 0; r < before.size(); ++r)
        for (const auto& [column, value] : before[r]) {
            if (except.contains(column, Qt::CaseInsensitive))
                continue;
            const auto it = after[r].find(column);
            const QString now = it == after[r].end() ? QStringLiteral("<gone>") : it->second;
            if (now != value)
                changed << QStringLiteral("%1: %2 -> %3").arg(column, value, now);
        }
    return changed.join(QStringLiteral("; ")).toStdString();
}

} // namespace testing_support
