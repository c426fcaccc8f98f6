// One unit of work on a database: every change that belongs together is made inside one of these,
// so that it is stored whole or not at all.
//
// The first unit on a connection begins a transaction; a unit made while one is open (whoever
// opened it) becomes a savepoint inside it. Whether one is open is read from the connection, not
// from a counter of ours, so units made by different modules nest correctly. A unit that ends
// without Commit undoes its own work only: an outer unit can still commit the rest, and a failed
// outer unit undoes everything, its inner units' committed work included.
#pragma once
#include <QString>

namespace db {

class Database;

class Transaction {
public:
    // A null database gives a unit that has failed from the start: Commit returns false.
    explicit Transaction(Database* database);
    explicit Transaction(Database& database) : Transaction(&database) {}
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Keeps the unit's work (into the enclosing unit when nested, into the file otherwise).
    // False, with the work undone, when the unit could not begin or the engine refused the commit.
    bool Commit();
    // Undoes the unit's work now; the destructor does the same for a unit not committed.
    void Rollback();

    bool Nested() const { return nested_; }
    bool Active() const { return active_; }
    // Why the unit failed to begin or to commit; empty otherwise.
    QString Error() const { return error_; }

    // True when a transaction is open on the connection.
    static bool IsOpen(Database& database);

private:
    Database* db_ = nullptr;
    QString name_;
    bool nested_ = false;
    bool active_ = false;
    QString error_;
};

} // namespace db
