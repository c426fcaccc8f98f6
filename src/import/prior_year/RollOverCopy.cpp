#include "import/prior_year/RollOverCopy.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include <QHash>

namespace prior_year {

namespace {

QString Bracket(const QString& name) { return QLatin1Char('[') + name + QLatin1Char(']'); }

bool Holds(const QStringList& names, const QString& name) { return names.contains(name, Qt::CaseInsensitive); }

} // namespace

QStringList ColumnsOf(db::Database& db, const QString& table)
{
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE 0").arg(Bracket(table)), db::dbOpenSnapshot);
    QStringList columns;
    for (int i = 0; i < rs->FieldCount(); ++i)
        columns << rs->Fields(i).Name();
    return columns;
}

void CarryColumnsOf(db::Database& db, const QString& table, const QString& staging)
{
    const QStringList staged = ColumnsOf(db, staging);
    for (const db::FieldDef& field : db.GetTableDef(table).fields) {
        if (Holds(staged, field.name))
            continue;
        db::FieldDef added = field;
        added.required = false;   // staged rows are numbered and checked after they come in
        db.AddColumn(staging, added);
    }
}

QString CopyStatement(db::Database& db, const Carry& carry)
{
    QHash<QString, QString> set;
    for (const auto& [column, sql] : carry.set)
        set.insert(column.toLower(), sql);
    const QStringList source = ColumnsOf(db, carry.from);
    QStringList targets, values;
    for (const QString& column : ColumnsOf(db, carry.to)) {
        const auto it = set.constFind(column.toLower());
        if (it != set.constEnd()) {
            targets << Bracket(column);
            values << it.value();
        } else if (!Holds(carry.unwritten, column) && Holds(source, column)) {
            targets << Bracket(column);
            values << Bracket(carry.from) + QLatin1Char('.') + Bracket(column);
        }
    }
    return QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 WHERE %5")
               .arg(Bracket(carry.to), targets.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")), Bracket(carry.from), carry.where) +
           (carry.order.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + carry.order);
}

const QList<LeftOut>& CompanyFilters()
{
    static const QList<LeftOut> filters{{QStringLiteral("IFNULL(COMP_ID, '') = ''"), QStringLiteral("no TIN")}};
    return filters;
}

// Blanks alone are no second name line: the staged names are trimmed.
const QList<LeftOut>& EmployeeFilters()
{
    static const QList<LeftOut> filters{{QStringLiteral("TRIM(IFNULL(NAME2, '')) <> ''"), QStringLiteral("second name line")},
                                        {QStringLiteral("IFNULL(CHKSSN, 0) = 0"), QStringLiteral("SSN not in the SSN layout")}};
    return filters;
}

const QList<LeftOut>& PayeeFilters()
{
    static const QList<LeftOut> filters{{QStringLiteral("TRIM(IFNULL(NameLine2, '')) <> ''"), QStringLiteral("second name line")},
                                        {QStringLiteral("IFNULL(LENGTH(SSN), 0) <> 11"), QStringLiteral("SSN not in the SSN layout")}};
    return filters;
}

QString Passes(const QList<LeftOut>& filters)
{
    QStringList any;
    for (const LeftOut& f : filters)
        any << QLatin1Char('(') + f.condition + QLatin1Char(')');
    return QStringLiteral("NOT (%1)").arg(any.join(QStringLiteral(" OR ")));
}

} // namespace prior_year
