#include "Transaction.h"
#include "Database.h"
#include "Engine.h"
#include <sqlite3.h>

namespace db {

namespace {

// Savepoint names only need to be unique among the units open at one time; a running number keeps
// a unit from releasing a namesake that an inner unit forgot to close.
int gSerial = 0;

bool run(sqlite3* h, const QString& sql, QString* error)
{
    char* message = nullptr;
    const int rc = sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc == SQLITE_OK)
        return true;
    if (error) {
        // A change refused because nothing can be written there says so, as the file writers do.
        const QString cause = engine::readOnlyCause(h, sqlite3_extended_errcode(h));
        *error = !cause.isEmpty() ? cause : message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errstr(rc));
    }
    sqlite3_free(message);
    return false;
}

} // namespace

bool Transaction::IsOpen(Database& database)
{
    sqlite3* h = database.handle();
    return h && sqlite3_get_autocommit(h) == 0;
}

Transaction::Transaction(Database* database) : db_(database)
{
    sqlite3* h = db_ && db_->IsOpen() ? db_->handle() : nullptr;
    if (!h) {
        error_ = QStringLiteral("The database is not open.");
        return;
    }
    nested_ = sqlite3_get_autocommit(h) == 0;
    name_ = QStringLiteral("unit_of_work_%1").arg(++gSerial);
    // A savepoint outside a transaction begins one, and releasing it commits: the same statement
    // serves the outermost unit and the nested ones.
    active_ = run(h, QStringLiteral("SAVEPOINT ") + name_, &error_);
}

Transaction::~Transaction()
{
    if (active_)
        Rollback();
}

bool Transaction::Commit()
{
    if (!active_)
        return false;
    sqlite3* h = db_->handle();
    // The engine may already have undone the whole transaction (a full disk, an I/O error): the
    // savepoint is gone then, and so is the work.
    if (!nested_ && sqlite3_get_autocommit(h) != 0) {
        active_ = false;
        // The engine's words for the failure that ended it (a full disk, a read-only file) name the cause.
        const int rc = sqlite3_errcode(h);
        const QString cause = engine::readOnlyCause(h, sqlite3_extended_errcode(h));
        error_ = !cause.isEmpty() ? QStringLiteral("The transaction was ended by the database engine: ") + cause
                 : QStringLiteral("The transaction was ended by the database engine")
                       + (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW ? QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(h))
                                                                                   : QString())
                       + QLatin1Char('.');
        return false;
    }
    if (run(h, QStringLiteral("RELEASE ") + name_, &error_)) {
        active_ = false;
        return true;
    }
    Rollback();
    return false;
}

void Transaction::Rollback()
{
    if (!active_)
        return;
    active_ = false;
    sqlite3* h = db_->handle();
    if (!h || sqlite3_get_autocommit(h) != 0)
        return;   // nothing left to undo
    run(h, QStringLiteral("ROLLBACK TO ") + name_ + QStringLiteral("; RELEASE ") + name_, nullptr);
}

} // namespace db
