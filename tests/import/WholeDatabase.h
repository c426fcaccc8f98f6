// The whole database as rows, to compare before and after a step that should change nothing or
// only what it names.
#pragma once
#include "ImportFixture.h"
#include <QStringList>
#include <algorithm>
#include <map>

namespace import_screen_test {

using import_fixture::Db;

// Every row of every table, each with all its columns (a Null told from an empty text), led by the
// company it belongs to where the table has a company column ("*" where it has none).
inline std::map<QString, QStringList> WholeDatabase()
{
    std::map<QString, QStringList> tables;
    auto names = Db().OpenRecordset(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"), {},
                                    db::dbOpenSnapshot);
    for (; !names->Eof(); names->MoveNext()) {
        const QString table = names->Fields(0).toString();
        QStringList& rows = tables[table];
        auto rs = Db().OpenRecordset(QStringLiteral("SELECT * FROM [%1]").arg(table), {}, db::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            QString company = QStringLiteral("*");
            QStringList values;
            for (int i = 0; i < rs->FieldCount(); ++i) {
                const db::Field f = rs->Fields(i);
                const db::Value v = f.value();
                values << (v.isNull() ? QStringLiteral("<Null>") : v.toString());
                if (f.Name().compare(QLatin1String("COMPANYID"), Qt::CaseInsensitive) == 0 ||
                    f.Name().compare(QLatin1String("COMPFEDID"), Qt::CaseInsensitive) == 0)
                    company = values.back();
            }
            rows << company + QChar(0x1f) + values.join(QChar(0x1e));
        }
    }
    return tables;
}

// The rows that went and came, table by table: "PERSON: -7 +7 +7; 1095C: -7" names the company of
// each row removed (-) and added (+); a stored row of which any column changed shows as one of each.
// The empty text: the database is as it was.
inline QString Changes(const std::map<QString, QStringList>& before, const std::map<QString, QStringList>& after)
{
    QStringList out;
    std::map<QString, QStringList> all = before;
    for (const auto& [table, rows] : after)
        all.emplace(table, QStringList());
    for (const auto& [table, unused] : all) {
        QStringList gone = before.count(table) ? before.at(table) : QStringList();
        QStringList came = after.count(table) ? after.at(table) : QStringList();
        for (int i = gone.size() - 1; i >= 0; --i)
            if (const int at = came.indexOf(gone[i]); at >= 0) {
                came.removeAt(at);
                gone.removeAt(i);
            }
        if (gone.isEmpty() && came.isEmpty())
            continue;
        QStringList marks;
        for (const QString& row : gone)
            marks << QStringLiteral("-") + row.section(QChar(0x1f), 0, 0);
        for (const QString& row : came)
            marks << QStringLiteral("+") + row.section(QChar(0x1f), 0, 0);
        std::stable_sort(marks.begin(), marks.end(), [](const QString& a, const QString& b) { return a.front() > b.front(); });
        out << table + QStringLiteral(": ") + marks.join(QLatin1Char(' '));
    }
    return out.join(QStringLiteral("; "));
}

} // namespace import_screen_test
