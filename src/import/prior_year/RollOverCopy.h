// Rows carried from one table into another by the columns the two share, as the tables themselves
// list them (last year's table and the staging table, the staging table and this year's), so that
// a column added to both later travels without a change here. Only the columns the roll-over sets
// itself (new numbers, flags a new year starts without) are named.
//
// And the filters that keep last year's records out of the roll-over: each condition that leaves a
// record behind, with the words that tell the user why.
#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/db/Value.h"

namespace db {
class Database;
}

namespace prior_year {

// The columns of a table, a view or a link, in their order. Throws db::Error (3078 when missing).
QStringList ColumnsOf(db::Database& db, const QString& table);

// The link `link` over the table `source` of the file attached as `alias`, laid out as this year's
// table `like`: every column last year's table has, and each column of this year's that it lacks
// (a file of another layout) with the value a new row of this year's takes. So every filter, count
// and copy of the roll-over reads one list, whatever last year's file holds; a column that follows
// from another (whether an employee's SSN is in the SSN layout) is read from that one. Throws
// db::Error: 3012 when a table, view or link of that name exists, 3078 when the file has no such
// table, or holds a view or an index under its name (data::NotATable's words).
void LinkLaidOutAs(db::Database& db, const QString& alias, const QString& link, const QString& source, const QString& like);

// Gives the staging table every column of this year's table that it lacks, laid out as there, so
// that what this year's table holds can be staged. Throws db::Error.
void CarryColumnsOf(db::Database& db, const QString& table, const QString& staging);

struct Carry {
    Carry(const QString& source, const QString& target) : from(source), to(target) {}
    QString from;                          // the source table, view or link
    QString to;                            // the target table
    QList<QPair<QString, QString>> set;    // target column and the SQL over the source row it takes
    QStringList unwritten;                 // target columns left to their default
    QString where = QStringLiteral("1");   // which source rows, in SQL
    QString order;                         // the order the rows come in (their order in the target), or none
};

// "INSERT INTO to (…) SELECT … FROM from WHERE … [ORDER BY …]": every column of the target that the source has
// (letter case ignored), less those unwritten, plus those set. Throws db::Error.
QString CopyStatement(db::Database& db, const Carry& carry);

// A value of last year's longer than this year's column takes: whose it is, the column, its length
// and the column's size.
struct TooLong {
    QString record;   // "the company Bravo's Bakery (11-1111111)", ...
    QString column;
    int length = 0;
    int size = 0;
};

// The values the carry would copy into text columns of `sizedLike` (this year's table the target
// is laid out as) that are longer than those columns take, in the source's order; `whose` is SQL
// over the source row naming the record. Throws db::Error.
std::vector<TooLong> TooLongValues(db::Database& db, const Carry& carry, const QString& sizedLike, const QString& whose,
                                   const std::vector<db::Value>& params = {});
// "The company … (…): its NAME holds 57 characters, and this year's column takes 50", one a line.
QString TooLongText(const std::vector<TooLong>& values);

// A condition that leaves a record of last year's behind, and its words.
struct LeftOut {
    QString condition;   // SQL over the record's own columns, true when the record stays behind
    QString reason;      // "second name line", ...
};

// The filters' SQL calls EnteredText, which LinkLaidOutAs puts on the connection.
const QList<LeftOut>& CompanyFilters();    // a company without a TIN
const QList<LeftOut>& EmployeeFilters();   // a second name line, no SSN, an SSN not in the SSN layout
const QList<LeftOut>& PayeeFilters();      // the same for the payees of the master list

// The condition under which a record passes every filter of the list.
QString Passes(const QList<LeftOut>& filters);

} // namespace prior_year
