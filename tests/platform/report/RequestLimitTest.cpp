// Every request to the printing system ends once the server has been silent for its limit, whatever
// the server does, against servers of the test's own on 127.0.0.1: one that sends the header of its
// answer and stops, or part of the answer; one that stops reading a document; one that closes each
// connection and then does not take (or stays silent on) the next; one that refuses the request's
// "Expect" so that the printing system library connects anew by itself inside the request, and
// does not take that connection. The request says the silence in words, its connection is not used
// again, and the program's close does not wait for a request held so. A document going slowly, for
// many limits, goes whole; a Create-Job whose answer did not come leaves no empty job behind.
#include "PrivateCups.h"
#include "StallingServer.h"
#include "platform/report/Spooler.h"
#include "platform/report/SpoolerThread.h"
#include "support/FaultyFiles.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QtEndian>
#include <arpa/inet.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <optional>
#include <cups/cups.h>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace report;

namespace {

using report_testing::Later;
using report_testing::Reply;
using report_testing::StallingServer;
using report_testing::kCancelJob;
using report_testing::kCreateJob;
using report_testing::kGetJobs;
using report_testing::kSendDocument;
using Clock = std::chrono::steady_clock;

constexpr int kLimitMs = 400;

// Each kind of request against a server that stops part-way: it comes back within the limit (and a
// second for a busy machine) saying the server did not answer in that time; once the server answers
// again, the next request goes through on a connection made anew.
TEST(RequestLimitTest, AServerThatStopsPartWayIsNamedSilentWithinTheLimitAndItsConnectionMadeAnew)
{
    testing_support::ScopedEnvironment limit("FILARION_PRINT_LIMIT_MS", QString::number(kLimitMs));
    const QString silence = QStringLiteral("did not answer in 0.4 s");
    struct Case {
        const char* request;
        std::function<QString(Spooler&)> ask;   // the silence the request reports, empty when answered
    };
    const std::vector<Case> cases = {
        {"State", [](Spooler& s) { const QueueState q = s.State(QStringLiteral("Office")); return q.answered ? QString() : q.message; }},
        {"Jobs", [](Spooler& s) { const QueueJobs j = s.Jobs(QStringLiteral("Office")); return j.answered ? QString() : j.why; }},
        {"Names", [](Spooler& s) { const QueueList l = s.Names(); return l.answered ? QString() : l.why; }},
        // The library's own requests (the queues with their default), on the connection it may make
        // anew by itself.
        {"List", [](Spooler& s) { const QueueList l = s.List(); return l.answered ? QString() : l.why; }},
        {"Submit", [](Spooler& s) {
             const SpoolAnswer a = s.Submit({QStringLiteral("Office"), QStringLiteral("Form"), QByteArray("%PDF-1.4\n"), 1});
             return a.jobId > 0 ? QString() : a.refusal;
         }},
    };
    for (const Reply stall : {Reply::HeaderOnly, Reply::PartBody}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.request) + (stall == Reply::HeaderOnly ? " after the header" : " after part of the answer"));
            StallingServer server;
            const std::unique_ptr<Spooler> spooler = MakeCupsSpooler(server.Address());
            server.Set(stall);
            QElapsedTimer clock;
            clock.start();
            const QString why = c.ask(*spooler);
            // A Create-Job without its answer is followed by a look for the job it may have made,
            // a request of its own.
            EXPECT_LT(clock.elapsed(), (c.request == std::string("Submit") ? 2 : 1) * kLimitMs + 1000);
            EXPECT_TRUE(why.contains(silence)) << why.toStdString();

            // The server answers again: the queue's state comes through, on a new connection.
            server.Set(Reply::Proper);
            const int connections = server.Connections();
            clock.restart();
            const QueueState state = spooler->State(QStringLiteral("Office"));
            EXPECT_TRUE(state.answered) << state.message.toStdString();
            EXPECT_TRUE(state.found && state.accepting);
            EXPECT_EQ(server.Connections(), connections + 1);
            EXPECT_LT(clock.elapsed(), kLimitMs + 1000);
        }
    }
}

// An answer whose header comes a byte at a time, each well within the limit and the whole over
// several limits, runs on to its end, over TCP and over a socket file alike: what the server sends
// is progress on every transport.
TEST(RequestLimitTest, AnAnswerComingAByteAtATimeRunsOnOverEveryTransport)
{
    testing_support::ScopedEnvironment limit("FILARION_PRINT_LIMIT_MS", QString::number(kLimitMs));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const bool file : {false, true}) {
        SCOPED_TRACE(file ? "socket file" : "TCP");
        StallingServer server(false, file ? folder.filePath(QStringLiteral("ipp.sock")) : QString());
        server.Set(Reply::Trickle);
        server.TrickleEvery(kLimitMs * 3 / 8);
        const std::unique_ptr<Spooler> spooler = MakeCupsSpooler(server.Address());
        QElapsedTimer clock;
        clock.start();
        const QueueState state = spooler->State(QStringLiteral("Office"));
        EXPECT_TRUE(state.answered) << state.message.toStdString();
        EXPECT_TRUE(state.found && state.accepting);
        EXPECT_GT(clock.elapsed(), 3 * kLimitMs) << "the answer came faster than this test needs";
    }
}

// A document to a server reading it slowly, for several limits, goes whole and is taken as a job;
// a server that stops reading in the middle of it ends the request as silent within the limit (and
// a margin for a busy machine) from the moment it stopped, and the job is cancelled.
TEST(RequestLimitTest, ADocumentStillGoingIsNeverCutAndOneTheServerStopsReadingIs)
{
    testing_support::ScopedEnvironment limit("FILARION_PRINT_LIMIT_MS", QString::number(kLimitMs));
    QByteArray pdf("%PDF-1.4\n");
    pdf.append(QByteArray(120 * 1024, 'x'));
    {
        SCOPED_TRACE("read slowly");
        StallingServer server(true);
        const std::unique_ptr<Spooler> spooler = MakeCupsSpooler(server.Address());
        QElapsedTimer clock;
        clock.start();
        const SpoolAnswer a = spooler->Submit({QStringLiteral("Office"), QStringLiteral("Form"), pdf, 1});
        EXPECT_EQ(a.jobId, 7) << a.refusal.toStdString();
        EXPECT_EQ(server.DocumentBytes(), pdf.size());
        EXPECT_GT(clock.elapsed(), 3 * kLimitMs) << "the server read faster than this test needs";
        EXPECT_TRUE(server.Cancelled().empty());
    }
    {
        SCOPED_TRACE("stops reading half-way");
        StallingServer server(true);
        server.StopReadingAfter(60 * 1024);
        const std::unique_ptr<Spooler> spooler = MakeCupsSpooler(server.Address());
        const SpoolAnswer a = spooler->Submit({QStringLiteral("Office"), QStringLiteral("Form"), pdf, 1});
        const Clock::time_point ended = Clock::now();
        EXPECT_EQ(a.jobId, 0);
        EXPECT_TRUE(a.refusal.contains(QStringLiteral("did not answer in 0.4 s"))) << a.refusal.toStdString();
        ASSERT_TRUE(server.StoppedReading().has_value());
        EXPECT_LT(ended - *server.StoppedReading(), std::chrono::milliseconds(kLimitMs + 1500));
        EXPECT_EQ(server.Cancelled(), std::vector<int>{7});
        EXPECT_FALSE(a.inDoubt);
    }
}

// A server with keep-alive off closes each connection after its answer: the next request connects
// anew. Where the server then does not take the new connection, takes it only after the limit, or
// takes it and stays silent, the request still ends as silent within its limit (and a margin);
// where it serves it, the request is answered.
TEST(RequestLimitTest, TheLimitHoldsOnTheConnectionARequestMakesAnew)
{
    testing_support::ScopedEnvironment limit("FILARION_PRINT_LIMIT_MS", QString::number(kLimitMs));
    const struct {
        const char* what;
        Later later;
        bool answered;
    } cases[] = {
        {"served", Later::Served, true},
        {"taken and silent", Later::Silent, false},
        {"never taken", Later::NeverTaken, false},
        {"taken late, then silent", Later::TakenLate, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StallingServer server;
        server.KeepAliveOff();
        server.ThenLater(c.later);
        const std::unique_ptr<Spooler> spooler = MakeCupsSpooler(server.Address());
        ASSERT_TRUE(spooler->State(QStringLiteral("Office")).answered);
        if (c.later == Later::NeverTaken || c.later == Later::TakenLate) {
            QElapsedTimer wait;
            wait.start();
            while (!server.HoldingBack() && wait.elapsed() < 10000)
                QThread::msleep(5);
            ASSERT_TRUE(server.HoldingBack());
        }
        QElapsedTimer clock;
        clock.start();
        const QueueState state = spooler->State(QStringLiteral("Office"));
        EXPECT_LT(clock.elapsed(), kLimitMs + 1500);
        EXPECT_EQ(state.answered, c.answered) << state.message.toStdString();
        if (!c.answered) {
            EXPECT_TRUE(state.message.contains(QStringLiteral("did not answer in 0.4 s"))) << state.message.toStdString();
        }
    }
}

// Whether a connection to the port on 127.0.0.1 is being made now (its SYN sent, not answered).
bool ConnectingTo(int port)
{
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return false;
    const QByteArray remote = "0100007F:" + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 3 && fields[2] == remote && fields[3] == "02")
            return true;
    }
    return false;
}

// A server that refuses the request's Expect makes the printing system library connect anew by
// itself, inside the request, with a wait of its own of 30 s; the server does not take that
// connection. The request still ends as silent within its limit (and a margin for a busy machine),
// on the quick connection (State), on the library's own requests (List) and for a Create-Job.
TEST(RequestLimitTest, TheLimitHoldsWhileTheLibraryConnectsAnewByItself)
{
    testing_support::ScopedEnvironment limit("FILARION_PRINT_LIMIT_MS", QString::number(kLimitMs));
    const struct {
        const char* request;
        std::function<QString(Spooler&)> ask;   // the silence the request reports, empty when answered
    } cases[] = {
        {"State", [](Spooler& s) { const QueueState q = s.State(QStringLiteral("Office")); return q.answered ? QString() : q.message; }},
        {"List", [](Spooler& s) { const QueueList l = s.List(); return l.answered ? QString() : l.why; }},
        {"Submit", [](Spooler& s) {
             const SpoolAnswer a = s.Submit({QStringLiteral("Office"), QStringLiteral("Form"), QByteArray("%PDF-1.4\n"), 1});
             return a.jobId > 0 ? QString() : a.refusal;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        StallingServer server;
        server.RefuseExpect();
        server.ThenLater(Later::NeverTaken);
        const std::unique_ptr<Spooler> spooler = MakeCupsSpooler(server.Address());
        QElapsedTimer clock;
        clock.start();
        const QString why = c.ask(*spooler);
        EXPECT_LT(clock.elapsed(), kLimitMs + 2000);
        EXPECT_GE(server.Refused(), 1) << "the server was not asked";
        EXPECT_EQ(server.Connections(), 1);
        EXPECT_TRUE(why.contains(QStringLiteral("did not answer in 0.4 s"))) << why.toStdString();
    }
}

// The program closes while the library waits by itself for a connection the server does not take,
// under a limit far longer than the test: the request ends at once, saying so.
TEST(RequestLimitTest, TheCloseEndsARequestWhoseConnectionTheLibraryIsMaking)
{
    testing_support::ScopedEnvironment limit("FILARION_PRINT_LIMIT_MS", "60000");
    StallingServer server;
    server.RefuseExpect();
    server.ThenLater(Later::NeverTaken);
    const quint16 port = static_cast<quint16>(server.Address().section(QLatin1Char(':'), 1).toInt());
    const std::unique_ptr<Spooler> spooler = MakeCupsSpooler(server.Address());
    std::optional<QueueState> held;
    std::thread request([&] { held = spooler->State(QStringLiteral("Office")); });
    QElapsedTimer clock;
    clock.start();
    while ((server.Refused() == 0 || !ConnectingTo(port)) && clock.elapsed() < 10000)
        QThread::msleep(5);
    const bool connecting = ConnectingTo(port);

    clock.restart();
    spooler->Abandon();
    request.join();
    EXPECT_TRUE(connecting) << "the library did not connect anew";
    EXPECT_LT(clock.elapsed(), 2000);
    ASSERT_TRUE(held.has_value());
    EXPECT_FALSE(held->answered);
    EXPECT_EQ(held->message, QStringLiteral("the program is closing"));
}

// A Create-Job whose answer does not come, or breaks off, may still have made the job: the job of
// this user under the print's own title is cancelled, and no other (another title, another user).
TEST(RequestLimitTest, AJobMadeByACreateJobWhoseAnswerDidNotComeIsCancelled)
{
    testing_support::ScopedEnvironment limit("FILARION_PRINT_LIMIT_MS", QString::number(kLimitMs));
    const QByteArray user(cupsUser());
    for (const Reply cut : {Reply::Nothing, Reply::PartBody}) {
        SCOPED_TRACE(cut == Reply::Nothing ? "no answer" : "part of the answer");
        StallingServer server;
        server.SetFor(kCreateJob, cut);
        server.HasJob(8, "Form of 2026-12-15 10:00", user);
        server.HasJob(9, "Form of 2026-12-15 10:01", "someone else");
        const std::unique_ptr<Spooler> spooler = MakeCupsSpooler(server.Address());
        QElapsedTimer clock;
        clock.start();
        const SpoolAnswer a = spooler->Submit({QStringLiteral("Office"), QStringLiteral("Form of 2026-12-15 10:01"), QByteArray("%PDF-1.4\n"), 1});
        EXPECT_LT(clock.elapsed(), 2 * kLimitMs + 1500);
        EXPECT_EQ(a.jobId, 0);
        EXPECT_TRUE(a.refusal.contains(QStringLiteral("did not answer in 0.4 s"))) << a.refusal.toStdString();
        EXPECT_EQ(server.Cancelled(), std::vector<int>{7});
        const std::vector<quint16> ops = server.Operations();
        EXPECT_EQ(std::count(ops.begin(), ops.end(), kSendDocument), 0) << "a document went to a job not known";
    }
}

// The program closes while a request is held by a server that stopped part-way, under a limit far
// longer than the test: the request ends at once, the printing system's thread ends within a few
// seconds, requests queued behind it are not sent, and a later request fails at once in words.
// A printer listing of a server that has gone silent ends at one limit (and a margin), whether or
// not the program printed on it before (its connections kept from the print): no second request
// waits a limit of its own after the first fell silent.
TEST(RequestLimitTest, APrinterListingOfASilentServerWaitsOneLimit)
{
    constexpr int kLongerMs = 1500;   // long enough that a second wait shows past the margin
    testing_support::ScopedEnvironment limit("FILARION_PRINT_LIMIT_MS", QString::number(kLongerMs));
    for (const bool printed : {false, true})
        for (const Reply stall : {Reply::Nothing, Reply::HeaderOnly, Reply::PartBody}) {
            SCOPED_TRACE(std::string(printed ? "after a print" : "first request")
                         + (stall == Reply::Nothing ? ", no answer" : stall == Reply::HeaderOnly ? ", header only" : ", part of the answer"));
            StallingServer server;
            const std::unique_ptr<Spooler> spooler = MakeCupsSpooler(server.Address());
            if (printed) {
                ASSERT_EQ(spooler->Submit({QStringLiteral("Office"), QStringLiteral("Form"), QByteArray("%PDF-1.4\n"), 1}).jobId, 7);
            }
            server.Set(stall);
            QElapsedTimer clock;
            clock.start();
            const QueueList list = spooler->List();
            EXPECT_FALSE(list.answered);
            EXPECT_TRUE(list.why.contains(QStringLiteral("did not answer in 1.5 s"))) << list.why.toStdString();
            EXPECT_LT(clock.elapsed(), kLongerMs + 1000);
        }
    // A listing asked while a look at the jobs waits on the silent server (a watch of an earlier
    // print) is named silent with that look, not after a wait of its own.
    StallingServer server;
    server.Set(Reply::Nothing);
    const report_testing::ServerInUse inUse(server.Address(), true);
    const auto looked = std::make_shared<bool>(false);
    AskSpooler([] { return spooler().Jobs(QStringLiteral("Office")); }, [looked](const QueueJobs&) { *looked = true; });
    QElapsedTimer clock;
    clock.start();
    QList<PrinterInfo> listed;
    QString why;
    EXPECT_FALSE(printers().Listing(&listed, &why));
    EXPECT_TRUE(why.contains(QStringLiteral("did not answer in 1.5 s"))) << why.toStdString();
    EXPECT_LT(clock.elapsed(), kLongerMs + 1000);
    DrainSpoolerThread();
    QCoreApplication::processEvents();

    // Behind two looks, each held in the middle of its answer, the listing ends with the first
    // silence: it waits for neither the look after it nor a request of its own.
    server.Set(Reply::PartBody);
    for (int i = 0; i < 2; ++i)
        AskSpooler([] { return spooler().Jobs(QStringLiteral("Office")); }, [](const QueueJobs&) {});
    clock.restart();
    EXPECT_FALSE(printers().Listing(&listed, &why));
    EXPECT_TRUE(why.contains(QStringLiteral("did not answer in 1.5 s"))) << why.toStdString();
    EXPECT_LT(clock.elapsed(), kLongerMs + 1000);
    DrainSpoolerThread();
    QCoreApplication::processEvents();
    const std::vector<quint16> asked = server.Operations();
    EXPECT_EQ(std::count(asked.begin(), asked.end(), kGetJobs), static_cast<long>(asked.size())) << "the listing was sent after the silence";
}

// The user stops a print while its document goes to a server reading it slowly: the request ends
// within moments (not at its limit), and the job made for it is cancelled: not printed, and not in
// doubt. Stopped before it began, nothing goes at all.
TEST(RequestLimitTest, APrintTheUserStopsIsCancelledAtTheServer)
{
    testing_support::ScopedEnvironment limit("FILARION_PRINT_LIMIT_MS", "60000");
    QByteArray pdf("%PDF-1.4\n");
    pdf.append(QByteArray(400 * 1024, 'x'));
    {
        SCOPED_TRACE("while the document goes");
        StallingServer server(true);
        const std::unique_ptr<Spooler> spooler = MakeCupsSpooler(server.Address());
        const auto stop = std::make_shared<std::atomic<bool>>(false);
        std::thread user([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            *stop = true;
        });
        QElapsedTimer clock;
        clock.start();
        const SpoolAnswer a = spooler->Submit({QStringLiteral("Office"), QStringLiteral("Form"), pdf, 1, stop});
        user.join();
        EXPECT_LT(clock.elapsed(), 3000);
        EXPECT_EQ(a.jobId, 0);
        EXPECT_TRUE(a.stopped);
        EXPECT_FALSE(a.inDoubt);
        EXPECT_EQ(server.Cancelled(), std::vector<int>{7});
        EXPECT_LT(server.DocumentBytes(), pdf.size()) << "the document went whole before the stop";
    }
    {
        SCOPED_TRACE("before it began");
        StallingServer server;
        const std::unique_ptr<Spooler> spooler = MakeCupsSpooler(server.Address());
        const SpoolAnswer a = spooler->Submit({QStringLiteral("Office"), QStringLiteral("Form"), pdf, 1,
                                               std::make_shared<std::atomic<bool>>(true)});
        EXPECT_TRUE(a.stopped);
        EXPECT_TRUE(server.Operations().empty());
    }
}

// The user stops a print while the request that has the server tell the queue's job ends waits on
// it: a server that never answers that request, and one that answers it slowly. That request is
// the print's as its job's are: it ends within moments of the stop (not at its limit), and the
// print ends as the user's stop, never as a printing system that does not answer; no job is made.
TEST(RequestLimitTest, AStopEndsThePrintsRequestToFollowTheQueue)
{
    testing_support::ScopedEnvironment limit("FILARION_PRINT_LIMIT_MS", "5000");
    constexpr quint16 kCreatePrinterSubscriptions = 0x0016;
    for (const Reply reply : {Reply::Nothing, Reply::Trickle}) {
        SCOPED_TRACE(reply == Reply::Nothing ? "never answered" : "answered slowly");
        StallingServer server;
        server.TrickleEvery(300);
        server.SetFor(kCreatePrinterSubscriptions, reply);
        const std::unique_ptr<Spooler> spooler = MakeCupsSpooler(server.Address());
        const auto stop = std::make_shared<std::atomic<bool>>(false);
        std::thread user([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            *stop = true;
        });
        QElapsedTimer clock;
        clock.start();
        const SpoolAnswer a = spooler->Submit({QStringLiteral("Office"), QStringLiteral("Form"), QByteArray("%PDF-1.4\n"), 1, stop});
        user.join();
        EXPECT_LT(clock.elapsed(), 1500);
        EXPECT_EQ(a.jobId, 0);
        EXPECT_TRUE(a.stopped);
        EXPECT_FALSE(a.inDoubt);
        EXPECT_EQ(a.refusal, QStringLiteral("you stopped the print"));
        const std::vector<quint16> asked = server.Operations();
        EXPECT_EQ(std::count(asked.begin(), asked.end(), kCreateJob), 0) << "no job was made";
    }
}

// The program closes while a document goes: the job, left half sent, would wait at the server for
// the rest for good; it is cancelled before the close ends, within the close's wait.
TEST(RequestLimitTest, TheCloseCancelsAJobLeftHalfSent)
{
    testing_support::ScopedEnvironment limit("FILARION_PRINT_LIMIT_MS", "60000");
    QByteArray pdf("%PDF-1.4\n");
    pdf.append(QByteArray(400 * 1024, 'x'));
    StallingServer server(true);
    const report_testing::ServerInUse inUse(server.Address(), true);
    const auto answer = std::make_shared<std::optional<SpoolAnswer>>();
    AskSpooler([pdf] { return spooler().Submit({QStringLiteral("Office"), QStringLiteral("Form"), pdf, 1}); },
               [answer](const SpoolAnswer& a) { *answer = a; });
    QElapsedTimer clock;
    clock.start();
    while (server.Connections() < 2 && clock.elapsed() < 5000)
        QThread::msleep(5);
    QThread::msleep(300);   // the document is going
    clock.restart();
    EXPECT_TRUE(ClosePrintingSystem(3000));
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_EQ(server.Cancelled(), std::vector<int>{7});
    EXPECT_LT(server.DocumentBytes(), pdf.size());
    QCoreApplication::processEvents();
    ASSERT_TRUE(answer->has_value());
    EXPECT_EQ((*answer)->jobId, 0);
    EXPECT_FALSE((*answer)->inDoubt);
}

TEST(RequestLimitTest, TheCloseEndsARequestHeldByAServerWithoutWaitingForItsLimit)
{
    testing_support::ScopedEnvironment limit("FILARION_PRINT_LIMIT_MS", "60000");
    StallingServer server;
    server.Set(Reply::PartBody);
    const report_testing::ServerInUse inUse(server.Address(), true);
    ASSERT_FALSE(SpoolerAnswersAtOnce());

    std::atomic<int> asked{0};
    std::optional<QueueState> held;
    AskSpooler([] { return spooler().State(QStringLiteral("Office")); }, [&](const QueueState& s) { held = s; });
    RunOnSpoolerThread([&] { ++asked; }, [] {});
    QElapsedTimer clock;
    clock.start();
    while (server.Connections() == 0 && clock.elapsed() < 5000)
        QThread::msleep(5);
    QThread::msleep(50);   // the request is in, its answer half sent

    clock.restart();
    EXPECT_TRUE(ClosePrintingSystem(3000));
    EXPECT_LT(clock.elapsed(), 3000);
    QCoreApplication::processEvents();
    ASSERT_TRUE(held.has_value());
    EXPECT_FALSE(held->answered);
    EXPECT_EQ(asked, 0) << "a request queued behind the held one was sent after the close";

    clock.restart();
    const QueueState after = inUse->State(QStringLiteral("Office"));
    EXPECT_FALSE(after.answered);
    EXPECT_EQ(after.message, QStringLiteral("the program is closing"));
    EXPECT_LT(clock.elapsed(), 1000);
}

} // namespace

namespace {

// A server that closes the connection on the request to make the job, without an answer (it went,
// as it does when it restarts), and takes no connection after it: the job did not go, and the
// words say the connection broke off, not a success of the library's.
TEST(RequestLimitTest, AConnectionClosedWithoutAnAnswerIsSaidToHaveBrokenOff)
{
    testing_support::ScopedEnvironment limit("FILARION_PRINT_LIMIT_MS", QString::number(kLimitMs));
    StallingServer server;
    server.SetFor(kCreateJob, Reply::Closed);
    server.ThenLater(Later::NeverTaken);
    const std::unique_ptr<Spooler> spooler = MakeCupsSpooler(server.Address());
    const SpoolAnswer a = spooler->Submit({QStringLiteral("Office"), QStringLiteral("Form"), QByteArray("%PDF-1.4\n"), 1});
    EXPECT_EQ(a.jobId, 0);
    EXPECT_EQ(a.refusal, QStringLiteral("the printing system does not answer (\"the connection broke off\")"));
}

} // namespace
