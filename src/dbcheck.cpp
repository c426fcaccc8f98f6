// filarion-dbcheck: reads a database file chosen by the user before the program does, in a process
// of its own, so that a file that crashes or hangs the database engine ends this process and not
// the program (see platform/db/ReadApart.h).
//
//   filarion-dbcheck <database file> [<spare folder for a private copy>]   (the key on standard input)
//
// Opens the file as the program reads a file it leaves untouched, reads the whole schema (where the
// engine builds every table, view, index and trigger from its statement) and prepares a statement
// over each table and view. Writes "reading <what>" before each step, so that the program knows it
// is alive and where it stopped. Exits 0 when the engine went through everything; 3 with
// "refused: <the engine's words>" when the engine refused the file by an ordinary error. A
// statement the engine cannot prepare over one table or view (a view over a missing table) is told
// and does not stop the check: it harms nobody.
#include "platform/db/Database.h"
#include "platform/db/ReadApart.h"
#include <cstdio>
#include <iostream>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

void Say(const QString& line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

QString Quoted(const QString& name) { return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'); }

int Check(const QString& path)
{
    std::string key;
    std::getline(std::cin, key);
    // The open reads the schema to know that the key fits.
    Say(QStringLiteral("reading its schema"));
    std::unique_ptr<db::Database> d = db::Database::OpenWithoutTrace(path, QString::fromStdString(key));
    sqlite3* h = d->handle();
    struct Object {
        QString type, name;
    };
    std::vector<Object> objects;
    {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(h, "SELECT type, name FROM sqlite_master WHERE type IN ('table', 'view') ORDER BY rowid", -1, &st,
                                    nullptr);
        if (rc == SQLITE_OK)
            while ((rc = sqlite3_step(st)) == SQLITE_ROW)
                objects.push_back({QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                                   QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)))});
        const QString error = QString::fromUtf8(sqlite3_errmsg(h));
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            throw db::Error(db::errReserved, error);
    }
    for (const Object& o : objects) {
        Say(QStringLiteral("reading the ") + o.type + QLatin1Char(' ') + o.name);
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = (QStringLiteral("SELECT * FROM main.") + Quoted(o.name)).toUtf8();
        if (sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            Say(QStringLiteral("cannot read the ") + o.type + QLatin1Char(' ') + o.name + QStringLiteral(": ")
                + QString::fromUtf8(sqlite3_errmsg(h)));
        sqlite3_finalize(st);
    }
    d->Close();
    Say(QStringLiteral("read"));
    return db::kCheckerRead;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fputs("usage: filarion-dbcheck <database file> [<spare folder>]  (the key on standard input)\n", stderr);
        return 2;
    }
    if (argc == 3)
        db::Database::SetSpareCopyFolder(QString::fromLocal8Bit(argv[2]));
    try {
        return Check(QString::fromLocal8Bit(argv[1]));
    } catch (const std::exception& e) {
        Say(QStringLiteral("refused: ") + QString::fromUtf8(e.what()));
        return db::kCheckerRefused;
    }
}
