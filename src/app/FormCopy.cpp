#include "app/FormCopy.h"
#include "data/DBObj.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/SchemaObjects.h"
#include <QStringList>
#include <algorithm>
#include <bit>
#include <map>

namespace app {

namespace {

// Whether a form's stored value holds the value the record gives it. A TIN to come ("APPLIED FOR"
// in any letter case) holds one to come.
bool Holds(const db::Value& stored, const FormCopyColumn& c, bool changed)
{
    if (changed)
        return !stored.isNull() && stored.toString() == c.value;
    if ((c.kind == ValueKind::Ein || c.kind == ValueKind::Ssn) && !stored.isNull() && IsAppliedFor(stored.toString())
        && IsAppliedFor(c.value))
        return true;
    return ReadsAlike(stored, c.value, c.kind);
}

} // namespace

QString FormEfiled(const QString& table, const QString& alias)
{
    db::Database* d = gDatabase().GetDBHandle();
    if (!d)
        return QStringLiteral("0");
    // The columns asked of the engine's schema, not read by a statement: every save asks them.
    const auto has = [d](const QString& t, const char* column) { return db::HasColumn(*d, t, QLatin1String(column)); };
    QStringList parts;
    if (has(table, "EFILE"))
        parts << FormEfileMarked(table, alias);
    // The e-file run's record of forms being sent, or sent with the outcome not known: such a form
    // may have been filed as it stands.
    if (has(table, "PERSID") && has(table, "ID_CLIENT") && d->TableExists(QStringLiteral("EfileSending")))
        parts << QStringLiteral("EXISTS (SELECT 1 FROM EfileSending AS s WHERE s.FormLink = '%1' AND s.COMPANYID = %2.COMPFEDID "
                                "AND s.PERSID = %2.PERSID AND s.ID_CLIENT = %2.ID_CLIENT)")
                     .arg(table, alias);
    return parts.isEmpty() ? QStringLiteral("0") : QStringLiteral("(") + parts.join(QStringLiteral(" OR ")) + QStringLiteral(")");
}

QString FormEfileMarked(const QString& table, const QString& alias)
{
    db::Database* d = gDatabase().GetDBHandle();
    if (!d || !db::HasColumn(*d, table, QStringLiteral("EFILE")))
        return QStringLiteral("0");
    return QStringLiteral("UPPER(TRIM(IFNULL(%1.EFILE, ''))) NOT IN ('', 'N')").arg(alias);
}

QString FormWentOut(const QString& table, const QString& alias)
{
    db::Database* d = gDatabase().GetDBHandle();
    if (!d || !db::HasColumn(*d, table, QStringLiteral("PRINTED")))
        return FormEfiled(table, alias);
    return QStringLiteral("(IFNULL(%1.PRINTED, 0) <> 0 OR %2)").arg(alias, FormEfiled(table, alias));
}

bool CopyRecordIntoForms(const FollowingRows& rows, const std::vector<FormCopyColumn>& columns,
                         const std::set<QString>& changed, QString& error)
{
    db::Database* d = gDatabase().GetDBHandle();
    if (!d) {
        error = QStringLiteral("The database is not open.");
        return false;
    }
    // The columns of the map the table has: a column added to both sides later travels too, and
    // one a table lacks (the contact of a 1095) is left out.
    std::vector<const FormCopyColumn*> taken;
    std::vector<bool> made;   // of a column the save changed
    QStringList names;
    for (const FormCopyColumn& c : columns) {
        if (!db::HasColumn(*d, rows.table, c.name))
            continue;
        taken.push_back(&c);
        made.push_back(std::any_of(c.from.begin(), c.from.end(), [&](const QString& f) { return changed.count(f.toUpper()) > 0; }));
        names << c.name;
    }
    if (taken.empty())
        return true;
    const QString wentOut =
        rows.wentOut.isEmpty() ? FormWentOut(rows.table, QStringLiteral("[%1]").arg(rows.table)) : rows.wentOut;
    // The rows are read and written a share at a time, so that a company's thousands of forms are
    // copied in the memory a few hundred take: their numbers first, then each share's values. The
    // rows of a share that take the same columns take the same values, and are written by one
    // statement.
    std::vector<long long> ids;
    try {
        ids = d->Integers(QStringLiteral("SELECT rowid FROM [%1] WHERE %2").arg(rows.table, rows.where), rows.params);
    } catch (const db::Error& e) {
        error = e.text();
        return false;
    }
    // A share's rows named by their numbers, the last repeated to fill the share: a share of 256
    // rows at most, of a power of two for fewer, so that a few texts of the statements serve
    // every copy.
    constexpr size_t kShare = 256;
    const size_t shareSize = std::bit_ceil(std::max<size_t>(1, std::min(ids.size(), kShare)));
    QStringList marks;
    for (size_t i = 0; i < shareSize; ++i)
        marks << QStringLiteral("?");
    const QString shareRows = QStringLiteral("rowid IN (%1)").arg(marks.join(QStringLiteral(", ")));
    const auto shareParams = [shareSize](const std::vector<long long>& of) {
        std::vector<db::Value> params;
        params.reserve(shareSize);
        for (size_t i = 0; i < shareSize; ++i)
            params.emplace_back(of[std::min(i, of.size() - 1)]);
        return params;
    };
    for (size_t first = 0; first < ids.size(); first += shareSize) {
        const std::vector<long long> share(ids.begin() + static_cast<std::ptrdiff_t>(first),
                                           ids.begin() + static_cast<std::ptrdiff_t>(std::min(ids.size(), first + shareSize)));
        // The columns each row takes (by their place in taken), with the rows that take them.
        std::map<std::vector<bool>, std::vector<long long>> takes;
        try {
            auto rs = d->OpenRecordset(QStringLiteral("SELECT rowid, %1, %2 FROM [%3] WHERE %4")
                                           .arg(wentOut, names.join(QStringLiteral(", ")), rows.table, shareRows),
                                       shareParams(share), db::dbOpenSnapshot);
            for (; !rs->Eof(); rs->MoveNext()) {
                const db::Value out = rs->Fields(1).value();
                const bool sent = !out.isNull() && out.toLongLong() != 0;
                std::vector<bool> columns(taken.size());
                bool any = false;
                for (size_t i = 0; i < taken.size(); ++i) {
                    columns[i] = !(sent && !made[i]) && !Holds(rs->Fields(int(i) + 2).value(), *taken[i], made[i]);
                    any = any || columns[i];
                }
                if (any)
                    takes[columns].push_back(rs->Fields(0).toLongLong());
            }
        } catch (const db::Error& e) {
            error = e.text();
            return false;
        }
        for (const auto& [columns, rowsTaking] : takes) {
            QStringList sets;
            std::vector<db::Value> params;
            for (size_t i = 0; i < taken.size(); ++i)
                if (columns[i]) {
                    sets << names[int(i)] + QStringLiteral(" = ?");
                    params.emplace_back(taken[i]->value);
                }
            const std::vector<db::Value> which = shareParams(rowsTaking);
            params.insert(params.end(), which.begin(), which.end());
            if (!gDatabase().Run(QStringLiteral("UPDATE [%1] SET %2 WHERE %3").arg(rows.table, sets.join(QStringLiteral(", ")), shareRows),
                                 params, QStringLiteral("Update [%1] from its record").arg(rows.table), &error))
                return false;
        }
    }
    return true;
}

bool TakeAddressOfForm(const QString& formTable, long long companyId, long long persId, const QString& idClient,
                       QString& error)
{
    db::Database* d = gDatabase().GetDBHandle();
    if (!d) {
        error = QStringLiteral("The database is not open.");
        return false;
    }
    // The address of a 1095's recipient and the employee's columns it stands for: a form holds
    // the street lines joined in one, and an address in the United States (the person it was made
    // for has no country of his own yet).
    static const std::pair<const char*, const char*> kAddress[] = {
        {"R_ADDR", "ADDRESS1"}, {"R_CITY", "CITY"}, {"R_STATE", "STATE"}, {"R_POSTALCODE", "ZIP"}};
    QStringList from, into;
    for (const auto& [f, p] : kAddress)
        if (db::HasColumn(*d, formTable, QLatin1String(f)) && db::HasColumn(*d, QStringLiteral("PERSON"), QLatin1String(p))) {
            from << QLatin1String(f);
            into << QLatin1String(p) + QStringLiteral(" = ?");
        }
    if (from.isEmpty())
        return true;
    std::vector<db::Value> values;
    try {
        auto rs = d->OpenRecordset(QStringLiteral("SELECT %1 FROM [%2] WHERE COMPFEDID = ? AND PERSID = ? AND ID_CLIENT = ?")
                                       .arg(from.join(QStringLiteral(", ")), formTable),
                                   {db::Value(companyId), db::Value(persId), db::Value(idClient)}, db::dbOpenSnapshot);
        if (rs->Eof()) {
            error = QStringLiteral("The form's row is not in the database.");
            return false;
        }
        for (int i = 0; i < from.size(); ++i)
            values.push_back(rs->Fields(i).value());
    } catch (const db::Error& e) {
        error = e.text();
        return false;
    }
    values.emplace_back(companyId);
    values.emplace_back(persId);
    return gDatabase().Run(QStringLiteral("UPDATE PERSON SET %1 WHERE COMPANYID = ? AND PERSID = ?").arg(into.join(QStringLiteral(", "))),
                           values, QStringLiteral("Person.AddressOfForm"), &error);
}

} // namespace app
