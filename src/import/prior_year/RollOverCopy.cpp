#include "import/prior_year/RollOverCopy.h"
#include "data/LinkedTables.h"
#include "data/TextRoutines.h"
#include "data/ValueRules.h"
#include "platform/db/Error.h"
#include "platform/db/Database.h"
#include "platform/db/SchemaObjects.h"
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

void LinkLaidOutAs(db::Database& db, const QString& alias, const QString& link, const QString& source, const QString& like)
{
    if (data::LinkExists(db, link))
        throw db::Error(db::errObjectExists, db::ErrorText(db::errObjectExists), link);
    // Last year's data is read through its tables only: a view's statement could read this year's.
    if (const QString refusal = data::NotATable(db, alias, source); !refusal.isEmpty())
        throw db::Error(db::errTableNotFound, refusal);
    // The filters read last year's TINs as the entry step reads them.
    db::CreateTextFunction(db, QStringLiteral("EnteredText"), [](const QString& text) { return EnteredText(text); });
    QStringList has;
    {
        auto rs = db.OpenRecordset(QStringLiteral("PRAGMA %1.table_info(%2)").arg(Bracket(alias), Bracket(source)), db::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            has << rs->Fields(QStringLiteral("name")).toString();
    }
    if (has.isEmpty())
        throw db::Error(db::errTableNotFound, db::ErrorText(db::errTableNotFound), source);
    // Whether an employee's SSN is in the SSN layout, where last year's file does not say: read
    // from the SSN itself, as the screens decide it.
    static const QHash<QString, QPair<QString, QString>> follows{
        {QStringLiteral("chkssn"),
         {QStringLiteral("SSN"), QStringLiteral("CASE WHEN [SSN] GLOB '[0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9][0-9][0-9]' THEN -1 ELSE 0 END")}}};
    QStringList added;
    for (const db::FieldDef& field : db.GetTableDef(like).fields) {
        if (Holds(has, field.name))
            continue;
        QString value = field.defaultValue.isEmpty() ? QStringLiteral("NULL") : field.defaultValue;
        const auto it = follows.constFind(field.name.toLower());
        if (it != follows.constEnd())
            value = Holds(has, it->first) ? it->second : QStringLiteral("0");
        added << value + QStringLiteral(" AS ") + Bracket(field.name);
    }
    db.Execute(QStringLiteral("CREATE TEMP VIEW %1 AS SELECT *%2 FROM %3.%4")
                   .arg(Bracket(link), added.isEmpty() ? QString() : QStringLiteral(", ") + added.join(QStringLiteral(", ")), Bracket(alias),
                        Bracket(source)));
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

std::vector<TooLong> TooLongValues(db::Database& db, const Carry& carry, const QString& sizedLike, const QString& whose,
                                   const std::vector<db::Value>& params)
{
    QHash<QString, int> sizes;
    for (const db::FieldDef& f : db.GetTableDef(sizedLike).fields)
        if (f.type == db::FieldType::Text && f.size > 0)
            sizes.insert(f.name.toLower(), f.size);
    QStringList set;
    for (const auto& s : carry.set)
        set << s.first;
    QStringList lengths, over;
    QStringList columns;
    for (const QString& column : ColumnsOf(db, carry.from)) {
        const auto size = sizes.constFind(column.toLower());
        if (size == sizes.constEnd() || Holds(carry.unwritten, column) || Holds(set, column))
            continue;
        columns << column;
        lengths << QStringLiteral("length(%1)").arg(Bracket(column));
        over << QStringLiteral("length(%1) > %2").arg(Bracket(column)).arg(*size);
    }
    std::vector<TooLong> found;
    if (columns.isEmpty())
        return found;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT %1, %2 FROM %3 WHERE (%4) AND (%5)")
                                   .arg(whose, lengths.join(QStringLiteral(", ")), Bracket(carry.from), carry.where,
                                        over.join(QStringLiteral(" OR "))),
                               params, db::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        for (int i = 0; i < columns.size(); ++i) {
            const int length = int(rs->Fields(i + 1).toLongLong());
            const int size = sizes.value(columns[i].toLower());
            if (length > size)
                found.push_back({rs->Fields(0).toString(), columns[i], length, size});
        }
    }
    return found;
}

QString TooLongText(const std::vector<TooLong>& values)
{
    QStringList lines;
    for (const TooLong& v : values)
        lines << QStringLiteral("%1: its %2 holds %3 characters, and this year's column takes %4")
                     .arg(QuoteToApostrophe(v.record), v.column, QString::number(v.length), QString::number(v.size));
    return lines.join(QStringLiteral("\r\n"));
}

// A TIN is read through the entry step first: one of marks that are not printed alone (a copied
// "\u200E\u200F") is no TIN, as an empty one is, and its record stays behind by name.
const QList<LeftOut>& CompanyFilters()
{
    static const QList<LeftOut> filters{{QStringLiteral("EnteredText(IFNULL(COMP_ID, '')) = ''"), QStringLiteral("no TIN")}};
    return filters;
}

// Blanks alone are no second name line: the staged names are trimmed. A person without a last name
// (none, or marks that are not printed alone, as the entry step reads it) cannot be filed, and
// stays behind by name, as one without an SSN does; a holder of an EIN (a business, whose name is
// not a person's) stays behind for its TIN alone.
const QList<LeftOut>& EmployeeFilters()
{
    static const QList<LeftOut> filters{
        {QStringLiteral("TRIM(IFNULL(NAME2, '')) <> ''"), QStringLiteral("second name line")},
        {QStringLiteral("EnteredText(IFNULL(SSN, '')) = ''"), QStringLiteral("no SSN")},
        {QStringLiteral("IFNULL(CHKSSN, 0) = 0 AND EnteredText(IFNULL(SSN, '')) <> ''"), QStringLiteral("SSN not in the SSN layout")},
        {QStringLiteral("IFNULL(CHKSSN, 0) <> 0 AND EnteredText(IFNULL(LNAME, '')) = ''"), QStringLiteral("no last name")}};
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
