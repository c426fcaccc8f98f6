// How long the check of the database at start takes on a file of the size a bureau reaches:
// 20,000 employees, each with a 1095-C and its continuation page. The quick check runs at every
// start; the full one is what a backup of this size gets before a restore.
#include "data/DatabaseFile.h"
#include "data/DBObj.h"
#include "data/DeliveredDatabase.h"
#include "platform/db/Database.h"
#include "shell/DeliveredTables.h"
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString& LargeDatabase()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("w2015.mdb"));
        shell::InstallDeliveredTables();
        CreateDeliveredDatabase(p);
        auto d = db::Database::Open(p, QString::fromLatin1(kDatabasePassword));
        d->Execute(QStringLiteral("INSERT INTO COMPANY (COMPANYID, NAME) VALUES (1, 'BUREAU CLIENT')"));
        const QString rows = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) ");
        d->Execute(rows + QStringLiteral("INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME, LNAME, ADDRESS1, CITY, STATE, ZIP) "
                                         "SELECT i, 1, '123-45-' || substr('0000' || i, -4), 'FIRST' || i, 'LAST' || i, "
                                         "i || ' MAIN STREET', 'SPRINGFIELD', 'IL', '62701' FROM n"));
        for (const char* table : {"1095C", "1095C2"})
            d->Execute(rows + QStringLiteral("INSERT INTO [%1] (COMPFEDID, PERSID, ID_CLIENT) SELECT 1, i, '1' FROM n")
                                  .arg(QLatin1String(table)));
        d->Close();
        return p;
    }();
    return path;
}

void BM_StartCheck(benchmark::State& state)
{
    const QString& path = LargeDatabase();
    for (auto _ : state) {
        const DatabaseFileCheck c = CheckDatabaseFile(path, state.range(0) ? PageCheck::Full : PageCheck::Quick);
        if (!c.IsSound())
            state.SkipWithError("the database is not sound");
    }
    state.counters["MB"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_StartCheck)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
