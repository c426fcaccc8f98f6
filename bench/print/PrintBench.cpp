// What a print of one job a form costs against a CUPS server: the program's CPU per form (all its
// threads) and the requests it sends (counted by the server in its access log), for the prints
// and the watch of their jobs until every job has ended. The server is the bench's own cupsd in a
// private folder with one raw queue printing to /dev/null. Forms: 40 and 1,000.
//
// A run paced as a print run paces itself (a look at its jobs when one is due, a wait for room
// where the server holds as many jobs as it takes, a job refused as one too many sent again): the
// requests a form costs on a default server (500 jobs kept), on one keeping 10 with a fast and a
// slow printer, and with 600 old jobs in the queue on one keeping 2,000; every form's job must be
// seen printed (the "not seen printed" counter stays 0). The printers are listed once for the run,
// as a print run lists them (FILARION_BENCH_LIST_EACH=1: as the bench did before, again whenever
// the last listing is two seconds old).
//
// A form held and released late under a short lease: how soon its end is told after it printed,
// and how often the lease is renewed meanwhile.
#include "platform/db/Database.h"
#include "platform/report/JobWatch.h"
#include "platform/report/Printers.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportJob.h"
#include "platform/report/Spooler.h"
#include "platform/report/SpoolerThread.h"
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <cups/cups.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

bool Write(const QString& path, const QByteArray& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

// A cupsd of the bench's own, logging every request.
class Server {
public:
    // `settings`: lines added to cupsd.conf; `printMs`: how long the queue's printer takes a job
    // (0: it prints to /dev/null at once).
    explicit Server(const QByteArray& settings = "MaxJobs 0\n", int printMs = 0) : dir_(QStringLiteral("/tmp/fbench-XXXXXX"))
    {
        const QString root = dir_.path();
        QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                        | QFile::ReadOther | QFile::ExeOther);
        QDir d(root);
        for (const char* sub : {"conf", "spool", "cache", "state", "log", "bin"})
            d.mkpath(QString::fromLatin1(sub));
        for (const char* sub : {"daemon", "notifier", "filter", "cgi-bin", "driver", "monitor"})
            QFile::link(QStringLiteral("/usr/lib/cups/") + QLatin1String(sub), root + QStringLiteral("/bin/") + QLatin1String(sub));
        d.mkpath(QStringLiteral("bin/backend"));
        const QString slow = root + QStringLiteral("/bin/backend/slow");
        Write(slow, "#!/bin/sh\nif [ $# -eq 0 ]; then echo 'direct slow \"Unknown\" \"Slow\"'; exit 0; fi\n"
                    "cat > /dev/null\nsleep \"${DEVICE_URI#slow:/}\"\nexit 0\n");
        QFile::setPermissions(slow, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                        | QFile::ReadOther | QFile::ExeOther);
        const QByteArray r = root.toUtf8();
        Write(root + "/conf/cupsd.conf", "Listen " + r + "/cups.sock\nLogLevel warn\nAccessLogLevel all\nBrowsing No\n"
                                         "WebInterface No\nDefaultAuthType None\n" + settings +
                                         "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                         "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
        QByteArray files = "ServerRoot " + r + "/conf\nRequestRoot " + r + "/spool\nTempDir " + r + "/spool\nCacheDir " + r
                           + "/cache\nStateDir " + r + "/state\nErrorLog " + r + "/log/error_log\nAccessLog " + r
                           + "/log/access_log\nPageLog " + r + "/log/page_log\nDataDir /usr/share/cups\nServerBin " + r
                           + "/bin\nFileDevice Yes\n";
        if (geteuid() == 0)
            files += "User nobody\nGroup nogroup\nSystemGroup root\n";
        Write(root + "/conf/cups-files.conf", files);
        cupsd_.start(QStringLiteral("/usr/sbin/cupsd"), {"-f", "-c", root + "/conf/cupsd.conf", "-s", root + "/conf/cups-files.conf"});
        const QDeadlineTimer deadline(15000);
        while (!deadline.hasExpired()) {
            QLocalSocket probe;
            probe.connectToServer(Socket());
            if (probe.waitForConnected(200))
                break;
            QThread::msleep(20);
        }
        const QString device = printMs > 0 ? QStringLiteral("slow:/%1").arg(printMs / 1000.0) : QStringLiteral("file:/dev/null");
        QProcess::execute(QStringLiteral("lpadmin"), {"-h", Socket(), "-p", "Bench", "-v", device, "-E"});
    }
    // A queue that holds every job until it is released.
    void AddHoldingQueue(const QString& name) const
    {
        QProcess::execute(QStringLiteral("lpadmin"),
                          {"-h", Socket(), "-p", name, "-v", "file:/dev/null", "-E", "-o", "job-hold-until-default=indefinite"});
    }
    // Releases the user's held jobs in the queue.
    void ReleaseHeldJobs(const QString& queue) const
    {
        const QByteArray socket = Socket().toUtf8();
        const QByteArray uri = "ipp://localhost/printers/" + queue.toUtf8();
        http_t* http = httpConnect2(socket.constData(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1, 10000, nullptr);
        cups_job_t* jobs = nullptr;
        const int count = http ? cupsGetJobs2(http, &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ACTIVE) : 0;
        for (int i = 0; i < count; ++i) {
            if (jobs[i].state != IPP_JSTATE_HELD)
                continue;
            ipp_t* request = ippNewRequest(IPP_OP_RELEASE_JOB);
            ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
            ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobs[i].id);
            ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
            ippDelete(cupsDoRequest(http, request, "/"));
        }
        cupsFreeJobs(count, jobs);
        httpClose(http);
    }
    // `count` held jobs of the user's in the queue (old jobs the server keeps).
    void AddHeldJobs(int count) const
    {
        const QByteArray socket = Socket().toUtf8();
        http_t* http = httpConnect2(socket.constData(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1, 10000, nullptr);
        for (int i = 0; http && i < count; ++i) {
            ipp_t* request = ippNewRequest(IPP_OP_CREATE_JOB);
            ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/printers/Bench");
            ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
            ippAddString(request, IPP_TAG_JOB, IPP_TAG_KEYWORD, "job-hold-until", nullptr, "indefinite");
            ippDelete(cupsDoRequest(http, request, "/"));
        }
        httpClose(http);
    }
    ~Server()
    {
        cupsd_.terminate();
        cupsd_.waitForFinished(10000);
    }
    QString Socket() const { return dir_.path() + QStringLiteral("/cups.sock"); }
    // Requests the server took so far.
    long Requests() const
    {
        QFile log(dir_.path() + QStringLiteral("/log/access_log"));
        if (!log.open(QIODevice::ReadOnly))
            return 0;
        return log.readAll().count("\"POST ");
    }
    // The requests it took so far, by operation (the log's second last word).
    std::map<QByteArray, long> Operations() const
    {
        std::map<QByteArray, long> out;
        QFile log(dir_.path() + QStringLiteral("/log/access_log"));
        if (log.open(QIODevice::ReadOnly))
            for (const QByteArray& line : log.readAll().split('\n'))
                if (line.contains("\"POST ")) {
                    const QList<QByteArray> words = line.trimmed().split(' ');
                    if (words.size() >= 2)
                        ++out[words[words.size() - 2]];
                }
        return out;
    }

private:
    QTemporaryDir dir_;
    QProcess cupsd_;
};

double CpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void BM_PrintOneJobAForm(benchmark::State& state)
{
    const int forms = static_cast<int>(state.range(0));
    Server server;
    const std::unique_ptr<report::Spooler> spooler = report::MakeCupsSpooler(server.Socket());
    report::SetSpooler(spooler.get());
    QTemporaryDir dir;
    auto database = db::Database::Create(dir.filePath("bench.mdb"), "bench-password");
    database->Execute("CREATE TABLE Names (NAME TEXT)");
    database->Execute("INSERT INTO Names VALUES ('Ann O''Neil')");
    Write(dir.filePath("form.rpt"), R"({"format": 1, "page": {"size": "Letter"}, "data": {"source": "Names"},
        "sections": [{"name": "detail", "height": 400, "items": [{"type": "field", "field": "NAME", "x": 0, "y": 0, "w": 3000, "h": 300}]}]})");
    report::ReportJob job(database.get(), dir.filePath("form.rpt"));
    int ended = 0;
    for (auto _ : state) {
        const long before = server.Requests();
        const double cpu = CpuSeconds();
        for (int i = 0; i < forms; ++i) {
            const QString title = QStringLiteral("Form 1095-C, Employee %1").arg(i);
            const int id = job.Print(QStringLiteral("Bench"), 1, title);
#if __has_include("platform/report/SpoolerThread.h")
            report::FollowJobs({{id, QStringLiteral("Bench"), title}}, [&](const std::vector<report::JobResult>&) { ++ended; });
#else
            report::FollowJobs({id}, [&](const report::JobState&) { ++ended; });
#endif
            QCoreApplication::processEvents();
        }
        while (report::FollowedJobSets() > 0) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        state.counters["cpu ms/form"] = (CpuSeconds() - cpu) * 1000.0 / forms;
        // The server logs a request once answered; give it a moment to write the last lines.
        QThread::msleep(300);
        state.counters["requests/form"] = static_cast<double>(server.Requests() - before) / forms;
        state.counters["requests"] = static_cast<double>(server.Requests() - before);
    }
    state.counters["forms"] = forms;
    report::SetSpooler(nullptr);
    benchmark::DoNotOptimize(ended);
}
BENCHMARK(BM_PrintOneJobAForm)->Arg(40)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// A run of forms paced as a print run paces itself. Arguments: forms, the jobs the server keeps
// (MaxJobs), old held jobs in the queue, the printer's milliseconds a job, 1 where the server
// keeps no job history (a job is forgotten as it ends; its end is told only by the events), and
// the events it keeps of a subscription (MaxEvents; 0: its default, 100). FILARION_BENCH_OPS=1
// prints the requests by operation.
void BM_PacedRun(benchmark::State& state)
{
    const int forms = static_cast<int>(state.range(0));
    const QByteArray history = state.range(4) ? "PreserveJobHistory No\n" : "";
    const QByteArray events = state.range(5) ? "MaxEvents " + QByteArray::number(state.range(5)) + "\n" : "";
    Server server("MaxJobs " + QByteArray::number(state.range(1)) + "\n" + history + events, static_cast<int>(state.range(3)));
    server.AddHeldJobs(static_cast<int>(state.range(2)));
    const std::unique_ptr<report::Spooler> spooler = report::MakeCupsSpooler(server.Socket());
    report::SetSpooler(spooler.get());
    QTemporaryDir dir;
    auto database = db::Database::Create(dir.filePath("bench.mdb"), "bench-password");
    database->Execute("CREATE TABLE Names (NAME TEXT)");
    database->Execute("INSERT INTO Names VALUES ('Ann O''Neil')");
    Write(dir.filePath("form.rpt"), R"({"format": 1, "page": {"size": "Letter"}, "data": {"source": "Names"},
        "sections": [{"name": "detail", "height": 400, "items": [{"type": "field", "field": "NAME", "x": 0, "y": 0, "w": 3000, "h": 300}]}]})");
    report::ReportJob job(database.get(), dir.filePath("form.rpt"));
    for (auto _ : state) {
        const long before = server.Requests();
        const std::map<QByteArray, long> opsBefore = server.Operations();
        const long long looksBefore = report::JobWatchLooks();
        QElapsedTimer sending;
        sending.start();
        // As a print run: the printers listed once for the run.
        std::optional<report::PrinterListForRun> listOnce;
        if (qEnvironmentVariableIntValue("FILARION_BENCH_LIST_EACH") == 0)
            listOnce.emplace();
        report::LooksWhileSending looks;
        std::vector<report::WatchedJob> open;
        int printed = 0, notSeen = 0, refusals = 0;
        const auto apply = [&](const std::vector<report::JobResult>& results) {
            std::vector<report::WatchedJob> still;
            for (const report::JobResult& r : results)
                if (r.end == report::JobEnd::Printed)
                    ++printed;
                else if (r.end == report::JobEnd::StillQueued)
                    still.push_back(r.job);
                else
                    ++notSeen;
            open.swap(still);
        };
        const auto openJobs = [&] { return open; };
        for (int i = 0; i < forms; ++i) {
            if (looks.Due())
                apply(looks.Look(open));
            if (!looks.Room())
                looks.WaitForRoom(openJobs, apply, QStringLiteral("Waiting for room"));
            const QString title = QStringLiteral("Form 1095-C, Employee %1").arg(i);
            for (;;) {
                try {
                    open.push_back({job.Print(QStringLiteral("Bench"), 1, title), QStringLiteral("Bench"), title});
                    break;
                } catch (const report::ReportError& e) {
                    if (!report::LooksWhileSending::TooMany(e.text()))
                        throw;
                    ++refusals;
                    looks.Refused();
                    looks.WaitForRoom(openJobs, apply, QStringLiteral("Waiting for room"));
                }
            }
            looks.Sent(1);
            QCoreApplication::processEvents();
        }
        listOnce.reset();
        state.counters["sending s"] = sending.elapsed() / 1000.0;
        bool ended = false;
        report::FollowJobs(open, [&](const std::vector<report::JobResult>& r) {
            apply(r);
            ended = true;
        });
        while (!ended) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        QThread::msleep(300);
        state.counters["requests/form"] = static_cast<double>(server.Requests() - before) / forms;
        state.counters["looks/form"] = static_cast<double>(report::JobWatchLooks() - looksBefore) / forms;
        state.counters["refused"] = refusals;
        state.counters["printed"] = printed;
        state.counters["not seen printed"] = notSeen + static_cast<int>(open.size());
        if (qEnvironmentVariableIntValue("FILARION_BENCH_OPS")) {
            std::map<QByteArray, long> ops = server.Operations();
            for (const auto& [op, n] : opsBefore)
                ops[op] -= n;
            for (const auto& [op, n] : ops)
                std::fprintf(stderr, "  %-32s %ld\n", op.constData(), n);
        }
    }
    report::DrainSpoolerThread();
    report::SetSpooler(nullptr);
}
BENCHMARK(BM_PacedRun)
    ->Args({100, 500, 0, 0, 0, 0})
    ->Args({100, 10, 0, 0, 0, 0})
    ->Args({30, 10, 0, 300, 0, 0})
    ->Args({20, 2000, 600, 0, 0, 0})
    ->Args({1000, 500, 0, 0, 1, 0})
    ->Args({100, 500, 0, 1000, 0, 0})
    ->Args({100, 500, 0, 1000, 1, 0})
    ->Args({100, 10, 0, 0, 1, 0})
    ->Args({60, 500, 0, 1000, 1, 0})
    ->Args({60, 10, 0, 1000, 1, 0})
    ->Args({60, 500, 0, 1000, 1, 10})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// A form held by its queue and released late, on a server that keeps no job history (its end is
// told only by the events) and caps a subscription's lease (MaxLeaseDuration): no screen follows
// it, the keeping of the subscriptions alone. Arguments: the seconds it is held, the lease the
// server grants. Counters: the seconds from its release to its end being told (its form marked
// then), the renewals of the lease and the reads of the events a minute while it was held, and
// the subscriptions of the program's left at the server once it closed (0).
void BM_HeldReleasedLate(benchmark::State& state)
{
    const int heldSeconds = static_cast<int>(state.range(0));
    Server server("PreserveJobHistory No\nMaxLeaseDuration " + QByteArray::number(state.range(1)) + "\n");
    server.AddHoldingQueue(QStringLiteral("Held"));
    const std::unique_ptr<report::Spooler> spooler = report::MakeCupsSpooler(server.Socket());
    report::SetSpooler(spooler.get());
    QTemporaryDir dir;
    auto database = db::Database::Create(dir.filePath("bench.mdb"), "bench-password");
    database->Execute("CREATE TABLE Names (NAME TEXT)");
    database->Execute("INSERT INTO Names VALUES ('Ann O''Neil')");
    Write(dir.filePath("form.rpt"), R"({"format": 1, "page": {"size": "Letter"}, "data": {"source": "Names"},
        "sections": [{"name": "detail", "height": 400, "items": [{"type": "field", "field": "NAME", "x": 0, "y": 0, "w": 3000, "h": 300}]}]})");
    report::ReportJob job(database.get(), dir.filePath("form.rpt"));
    const auto run = [](qint64 ms, const std::function<bool()>& done) {
        const QDeadlineTimer until(ms);
        while (!until.hasExpired() && !done()) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
    };
    for (auto _ : state) {
        const QString title = QStringLiteral("Form 1095-C, Employee 1");
        const int id = job.Print(QStringLiteral("Held"), 1, title);
        QElapsedTimer released;
        double toldAfter = -1;
        report::OnEndsTold([&] {
            if (toldAfter < 0 && released.isValid() && report::spooler().ToldEnd(QStringLiteral("Held"), id, title))
                toldAfter = released.elapsed() / 1000.0;
            return true;
        });
        // Counted from the first keeping on, once the run's own requests are done.
        run(1000, [] { return false; });
        const std::map<QByteArray, long> before = server.Operations();
        run((heldSeconds - 1) * 1000LL, [] { return false; });
        std::map<QByteArray, long> held = server.Operations();
        for (const auto& [op, n] : before)
            held[op] -= n;
        server.ReleaseHeldJobs(QStringLiteral("Held"));
        released.start();
        run(120000, [&] { return toldAfter >= 0; });
        state.counters["told s after release"] = toldAfter;
        const double minutes = (heldSeconds - 1) / 60.0;
        state.counters["renewals/min"] = held["Renew-Subscription"] / minutes;
        state.counters["reads/min"] = held["Get-Notifications"] / minutes;
        report::OnEndsTold({});
    }
    report::AbandonJobWatch();
    report::ClosePrintingSystem();
    const QByteArray socket = server.Socket().toUtf8();
    http_t* http = httpConnect2(socket.constData(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1, 10000, nullptr);
    ipp_t* request = ippNewRequest(IPP_OP_GET_SUBSCRIPTIONS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/");
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ipp_t* response = cupsDoRequest(http, request, "/");
    int left = 0;
    for (ipp_attribute_t* a = response ? ippFirstAttribute(response) : nullptr; a; a = ippNextAttribute(response))
        left += ippGetName(a) && !std::strcmp(ippGetName(a), "notify-subscription-id");
    ippDelete(response);
    httpClose(http);
    state.counters["subscriptions left"] = left;
    report::SetSpooler(nullptr);
}
BENCHMARK(BM_HeldReleasedLate)->Args({60, 5})->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
