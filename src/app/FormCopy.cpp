#include "app/FormCopy.h"
#include "data/DBObj.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include <QStringList>
#include <algorithm>

namespace app {

namespace {

// The table's columns (upper case); none where it cannot be read.
std::set<QString> ColumnsOf(db::Database& d, const QString& table)
{
    std::set<QString> names;
    try {
        for (const db::FieldDef& f : d.GetTableDef(table).fields)
            names.insert(f.name.toUpper());
    } catch (const db::Error&) {
    }
    return names;
}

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
    const std::set<QString> columns = ColumnsOf(*d, table);
    QStringList parts;
    if (columns.count(QStringLiteral("EFILE")))
        parts << QStringLiteral("UPPER(TRIM(IFNULL(%1.EFILE, ''))) NOT IN ('', 'N')").arg(alias);
    // The e-file run's record of forms being sent, or sent with the outcome not known: such a form
    // may have been filed as it stands.
    if (columns.count(QStringLiteral("PERSID")) && columns.count(QStringLiteral("ID_CLIENT"))
        && d->TableExists(QStringLiteral("EfileSending")))
        parts << QStringLiteral("EXISTS (SELECT 1 FROM EfileSending AS s WHERE s.FormLink = '%1' AND s.COMPANYID = %2.COMPFEDID "
                                "AND s.PERSID = %2.PERSID AND s.ID_CLIENT = %2.ID_CLIENT)")
                     .arg(table, alias);
    return parts.isEmpty() ? QStringLiteral("0") : QStringLiteral("(") + parts.join(QStringLiteral(" OR ")) + QStringLiteral(")");
}

QString FormWentOut(const QString& table, const QString& alias)
{
    db::Database* d = gDatabase().GetDBHandle();
    if (!d || !ColumnsOf(*d, table).count(QStringLiteral("PRINTED")))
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
    const std::set<QString> has = ColumnsOf(*d, rows.table);
    std::vector<const FormCopyColumn*> taken;
    std::vector<bool> made;   // of a column the save changed
    QStringList names;
    for (const FormCopyColumn& c : columns) {
        if (!has.count(c.name.toUpper()))
            continue;
        taken.push_back(&c);
        made.push_back(std::any_of(c.from.begin(), c.from.end(), [&](const QString& f) { return changed.count(f.toUpper()) > 0; }));
        names << c.name;
    }
    if (taken.empty())
        return true;
    const QString wentOut =
        rows.wentOut.isEmpty() ? FormWentOut(rows.table, QStringLiteral("[%1]").arg(rows.table)) : rows.wentOut;
    struct Change {
        db::Value row;
        QStringList sets;
        std::vector<db::Value> params;
    };
    std::vector<Change> changes;
    try {
        auto rs = d->OpenRecordset(QStringLiteral("SELECT rowid, %1, %2 FROM [%3] WHERE %4")
                                       .arg(wentOut, names.join(QStringLiteral(", ")), rows.table, rows.where),
                                   rows.params, db::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            const db::Value out = rs->Fields(1).value();
            const bool sent = !out.isNull() && out.toLongLong() != 0;
            Change change{rs->Fields(0).value(), {}, {}};
            for (size_t i = 0; i < taken.size(); ++i) {
                if ((sent && !made[i]) || Holds(rs->Fields(int(i) + 2).value(), *taken[i], made[i]))
                    continue;
                change.sets << names[int(i)] + QStringLiteral(" = ?");
                change.params.emplace_back(taken[i]->value);
            }
            if (!change.sets.isEmpty())
                changes.push_back(std::move(change));
        }
    } catch (const db::Error& e) {
        error = e.text();
        return false;
    }
    for (Change& c : changes) {
        c.params.push_back(c.row);
        if (!gDatabase().Run(QStringLiteral("UPDATE [%1] SET %2 WHERE rowid = ?").arg(rows.table, c.sets.join(QStringLiteral(", "))),
                             c.params, QStringLiteral("Update [%1] from its record").arg(rows.table), &error))
            return false;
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
    const std::set<QString> form = ColumnsOf(*d, formTable), person = ColumnsOf(*d, QStringLiteral("PERSON"));
    QStringList from, into;
    for (const auto& [f, p] : kAddress)
        if (form.count(QLatin1String(f)) && person.count(QLatin1String(p))) {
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
