// How fast the database layer stores and reads rows the way the system does: every action
// statement on its own (each one its own transaction on the encrypted, journalled file), and
// reading them back through a snapshot. The same inserts inside one transaction are for comparison.
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString kPassword = QStringLiteral("bench-password");

db::TableLayout personLayout()
{
    db::TableLayout t;
    t.name = QStringLiteral("PERSON");
    t.longInt(QStringLiteral("PERSID"), QString(), true)
        .longInt(QStringLiteral("COMPANYID"), QString(), true)
        .text(QStringLiteral("FIRSTNAME"), 30)
        .text(QStringLiteral("LASTNAME"), 30)
        .text(QStringLiteral("SSN"), 11)
        .text(QStringLiteral("ADDRESS1"), 40)
        .text(QStringLiteral("CITY"), 30)
        .text(QStringLiteral("STATE"), 2)
        .text(QStringLiteral("ZIP"), 10)
        .boolean(QStringLiteral("CHKSSN"), QStringLiteral("-1"))
        .index(QStringLiteral("PERSID"), {QStringLiteral("PERSID")});
    return t;
}

QString insertStatement(int i)
{
    return QStringLiteral("INSERT INTO PERSON (PERSID, COMPANYID, FIRSTNAME, LASTNAME, SSN, ADDRESS1, CITY, STATE, ZIP) "
                          "VALUES (%1, 1, 'First%1', 'Last%1', '%2', '%1 Main Street', 'Springfield', 'IL', '62701')")
        .arg(i)
        .arg(QStringLiteral("%1-%2-%3").arg(100 + i % 800).arg(10 + i % 89).arg(1000 + i % 8999));
}

std::unique_ptr<db::Database> freshDatabase(const QTemporaryDir& dir)
{
    auto d = db::Database::Create(dir.filePath(QStringLiteral("bench.mdb")), kPassword);
    d->CreateTable(personLayout());
    return d;
}

void BM_InsertEachStatementOnItsOwn(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto d = freshDatabase(dir);
        state.ResumeTiming();
        for (int i = 1; i <= rows; ++i)
            d->Execute(insertStatement(i));
        state.PauseTiming();
        d.reset();
        state.ResumeTiming();
    }
    state.counters["rows_per_second"] = benchmark::Counter(static_cast<double>(rows) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_InsertInOneTransaction(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto d = freshDatabase(dir);
        state.ResumeTiming();
        {
            db::Transaction work(*d);
            for (int i = 1; i <= rows; ++i)
                d->Execute(insertStatement(i));
            work.Commit();
        }
        state.PauseTiming();
        d.reset();
        state.ResumeTiming();
    }
    state.counters["rows_per_second"] = benchmark::Counter(static_cast<double>(rows) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_ReadBackThroughSnapshot(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    auto d = freshDatabase(dir);
    {
        db::Transaction work(*d);
        for (int i = 1; i <= rows; ++i)
            d->Execute(insertStatement(i));
        work.Commit();
    }
    long long checksum = 0;
    for (auto _ : state) {
        auto rs = d->OpenRecordset(QStringLiteral("SELECT * FROM PERSON WHERE COMPANYID = 1 ORDER BY PERSID"), db::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            checksum += rs->Fields(QStringLiteral("PERSID")).toLongLong();
            checksum += rs->Fields(QStringLiteral("LASTNAME")).toString().size();
            checksum += rs->Fields(QStringLiteral("SSN")).toString().size();
        }
        benchmark::DoNotOptimize(checksum);
        if (rs->RecordCount() != rows)
            state.SkipWithError("rows missing");
    }
    state.counters["rows_per_second"] = benchmark::Counter(static_cast<double>(rows) * state.iterations(), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_InsertEachStatementOnItsOwn)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InsertInOneTransaction)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadBackThroughSnapshot)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
