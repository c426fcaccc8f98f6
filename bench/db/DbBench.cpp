// How fast the database layer stores and reads rows the way the system does, beside the same work
// sent straight through SQLCipher's C API on the same kind of file (same key, WAL, synchronous
// NORMAL, the same page cache, same table with its CHECK rules and index, same statement texts):
// - every action statement on its own (each one its own transaction on the encrypted file),
// - the same inserts inside one unit of work,
// - reading them back through a snapshot, three columns a row, fields read by name,
// - opening a one-row snapshot again and again; the baseline prepares its statement once and
//   binds it anew each time, the limit of what reusing statements can reach.
// The closing table gives each rate beside its baseline and the ratio of the two. The pairs run
// one after the other, so that both sides of a ratio see the same load of the machine.
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

const QString kPassword = QStringLiteral("bench-password");

// FILARION_BENCH_ROWS makes the runs smaller, for a run under a profiler.
int rowsToUse(int normal)
{
    const int n = qEnvironmentVariableIntValue("FILARION_BENCH_ROWS");
    return n > 0 ? std::min(n, normal) : normal;
}
const int kRows = rowsToUse(100000);
const int kLookUps = rowsToUse(20000);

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

const QString kReadBack = QStringLiteral("SELECT * FROM PERSON WHERE COMPANYID = 1 ORDER BY PERSID");
const QString kLookUp = QStringLiteral("SELECT PERSID, LASTNAME, SSN FROM PERSON WHERE PERSID = ?");

void countRows(benchmark::State& state, long long rowsPerIteration)
{
    state.counters["rows_per_second"] =
        benchmark::Counter(static_cast<double>(rowsPerIteration) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// ---- straight SQLCipher -------------------------------------------------------------------

struct Raw {
    sqlite3* h = nullptr;
    explicit Raw(const QString& path)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        const QByteArray key = kPassword.toUtf8();
        sqlite3_key(h, key.constData(), static_cast<int>(key.size()));
        sqlite3_busy_timeout(h, 10000);
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=NORMAL");
        exec("PRAGMA cache_size=-32768");
    }
    ~Raw() { sqlite3_close_v2(h); }
    void exec(const char* sql)
    {
        char* err = nullptr;
        if (sqlite3_exec(h, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            std::fprintf(stderr, "%s: %s\n", sql, err ? err : "?");
            sqlite3_free(err);
            std::abort();
        }
    }
    void createPerson()
    {
        for (const QString& s : personLayout().createStatements())
            exec(s.toUtf8().constData());
    }
};

void fillRaw(Raw& r, int rows)
{
    r.exec("BEGIN");
    for (int i = 1; i <= rows; ++i)
        r.exec(insertStatement(i).toUtf8().constData());
    r.exec("COMMIT");
}

void BM_Sqlcipher_InsertEachOnItsOwn(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto r = std::make_unique<Raw>(dir.filePath(QStringLiteral("raw.mdb")));
        r->createPerson();
        state.ResumeTiming();
        for (int i = 1; i <= rows; ++i)
            r->exec(insertStatement(i).toUtf8().constData());
        state.PauseTiming();
        r.reset();
        state.ResumeTiming();
    }
    countRows(state, rows);
}

void BM_Sqlcipher_InsertInOneTransaction(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto r = std::make_unique<Raw>(dir.filePath(QStringLiteral("raw.mdb")));
        r->createPerson();
        state.ResumeTiming();
        fillRaw(*r, rows);
        state.PauseTiming();
        r.reset();
        state.ResumeTiming();
    }
    countRows(state, rows);
}

void BM_Sqlcipher_ReadBack(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    Raw r(dir.filePath(QStringLiteral("raw.mdb")));
    r.createPerson();
    fillRaw(r, rows);
    const QByteArray sql = kReadBack.toUtf8();
    long long checksum = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(r.h, sql.constData(), static_cast<int>(sql.size()), &st, nullptr);
        long long n = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            checksum += sqlite3_column_int64(st, 0);
            sqlite3_column_text(st, 3);
            checksum += sqlite3_column_bytes(st, 3);
            sqlite3_column_text(st, 4);
            checksum += sqlite3_column_bytes(st, 4);
            ++n;
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(checksum);
        if (n != rows)
            state.SkipWithError("rows missing");
    }
    countRows(state, rows);
}

void BM_Sqlcipher_SmallLookUps(benchmark::State& state)
{
    const int lookUps = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    Raw r(dir.filePath(QStringLiteral("raw.mdb")));
    r.createPerson();
    fillRaw(r, 10000);
    const QByteArray sql = kLookUp.toUtf8();
    long long checksum = 0;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(r.h, sql.constData(), static_cast<int>(sql.size()), &st, nullptr);
    for (auto _ : state) {
        for (int i = 0; i < lookUps; ++i) {
            sqlite3_reset(st);
            sqlite3_bind_int64(st, 1, 1 + i % 10000);
            while (sqlite3_step(st) == SQLITE_ROW) {
                checksum += sqlite3_column_int64(st, 0);
                sqlite3_column_text(st, 1);
                checksum += sqlite3_column_bytes(st, 1);
                sqlite3_column_text(st, 2);
                checksum += sqlite3_column_bytes(st, 2);
            }
        }
        benchmark::DoNotOptimize(checksum);
    }
    sqlite3_finalize(st);
    countRows(state, lookUps);
}

// ---- through our layer --------------------------------------------------------------------

std::unique_ptr<db::Database> freshDatabase(const QTemporaryDir& dir)
{
    auto d = db::Database::Create(dir.filePath(QStringLiteral("bench.mdb")), kPassword);
    d->CreateTable(personLayout());
    return d;
}

void fill(db::Database& d, int rows)
{
    db::Transaction work(d);
    for (int i = 1; i <= rows; ++i)
        d.Execute(insertStatement(i));
    work.Commit();
}

void BM_Layer_InsertEachOnItsOwn(benchmark::State& state)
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
    countRows(state, rows);
}

void BM_Layer_InsertInOneTransaction(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto d = freshDatabase(dir);
        state.ResumeTiming();
        fill(*d, rows);
        state.PauseTiming();
        d.reset();
        state.ResumeTiming();
    }
    countRows(state, rows);
}

void BM_Layer_ReadBack(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    auto d = freshDatabase(dir);
    fill(*d, rows);
    long long checksum = 0;
    for (auto _ : state) {
        auto rs = d->OpenRecordset(kReadBack, db::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            checksum += rs->Fields(QStringLiteral("PERSID")).toLongLong();
            checksum += rs->Fields(QStringLiteral("LASTNAME")).toString().size();
            checksum += rs->Fields(QStringLiteral("SSN")).toString().size();
        }
        benchmark::DoNotOptimize(checksum);
        if (rs->RecordCount() != rows)
            state.SkipWithError("rows missing");
    }
    countRows(state, rows);
}

void BM_Layer_SmallLookUps(benchmark::State& state)
{
    const int lookUps = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    auto d = freshDatabase(dir);
    fill(*d, 10000);
    long long checksum = 0;
    for (auto _ : state) {
        for (int i = 0; i < lookUps; ++i) {
            auto rs = d->OpenRecordset(kLookUp, {db::Value(1 + i % 10000)}, db::dbOpenSnapshot);
            for (; !rs->Eof(); rs->MoveNext()) {
                checksum += rs->Fields(QStringLiteral("PERSID")).toLongLong();
                checksum += rs->Fields(QStringLiteral("LASTNAME")).toString().size();
                checksum += rs->Fields(QStringLiteral("SSN")).toString().size();
            }
        }
        benchmark::DoNotOptimize(checksum);
    }
    countRows(state, lookUps);
}

// ---- the closing table --------------------------------------------------------------------

// Collects each run's rate while the console shows the runs as usual.
class Collector : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> rate;   // "Layer_ReadBack" -> rows per second
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Iteration)
                continue;
            const auto c = r.counters.find("rows_per_second");
            if (c == r.counters.end())
                continue;
            std::string name = r.run_name.function_name;
            if (name.rfind("BM_", 0) == 0)
                name = name.substr(3);
            rate[name] = c->second.value;
        }
    }
};

std::string rateText(double r)
{
    char buf[32];
    if (r >= 1e6)
        std::snprintf(buf, sizeof buf, "%.2fM/s", r / 1e6);
    else
        std::snprintf(buf, sizeof buf, "%.1fk/s", r / 1e3);
    return buf;
}

} // namespace

BENCHMARK(BM_Sqlcipher_InsertEachOnItsOwn)->Arg(kRows)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Layer_InsertEachOnItsOwn)->Arg(kRows)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sqlcipher_InsertInOneTransaction)->Arg(kRows)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Layer_InsertInOneTransaction)->Arg(kRows)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sqlcipher_ReadBack)->Arg(kRows)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Layer_ReadBack)->Arg(kRows)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sqlcipher_SmallLookUps)->Arg(kLookUps)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Layer_SmallLookUps)->Arg(kLookUps)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    static const char* const kWork[][2] = {
        {"InsertEachOnItsOwn", "inserts, each statement on its own"},
        {"InsertInOneTransaction", "the same inserts in one transaction"},
        {"ReadBack", "reading them back (three columns a row)"},
        {"SmallLookUps", "one-row snapshots opened again and again"},
    };
    std::printf("\n%-42s %16s %16s %8s\n", "work", "straight SQLCipher", "our layer", "ratio");
    for (const auto& w : kWork) {
        const auto base = collector.rate.find(std::string("Sqlcipher_") + w[0]);
        const auto ours = collector.rate.find(std::string("Layer_") + w[0]);
        if (base == collector.rate.end() || ours == collector.rate.end() || ours->second <= 0)
            continue;
        std::printf("%-42s %16s %16s %7.2fx\n", w[1], rateText(base->second).c_str(), rateText(ours->second).c_str(),
                    base->second / ours->second);
    }
    return 0;
}
