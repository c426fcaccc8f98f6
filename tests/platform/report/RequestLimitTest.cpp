// Every request to the printing system ends within its limit, from its start to its last byte,
// whatever the server does: against a server of the test's own on 127.0.0.1 that sends the header
// of its answer and stops, or part of the answer and stops. The request says the silence in words,
// its connection is not used again, and the program's close does not wait for a request held so.
#include "PrivateCups.h"
#include "platform/report/Spooler.h"
#include "platform/report/SpoolerThread.h"
#include "support/FaultyFiles.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <arpa/inet.h>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace report;

namespace {

// What the server does with a request.
enum class Reply {
    HeaderOnly,   // the HTTP header of a 200 answer, then nothing
    PartBody,     // the header and the first bytes of the IPP answer, then nothing
    Proper,       // a whole answer: an idle queue taking jobs
};

// An IPP server of the test's own: reads each request whole (chunked or sized) on every connection
// and replies as told. Connections it holds stay open, silent, until it goes.
class StallingServer {
public:
    StallingServer()
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const int one = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(listener_, 16) == 0) {
            socklen_t len = sizeof a;
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
            port_ = ntohs(a.sin_port);
        }
        accepter_ = std::thread([this] { Accept(); });
    }
    ~StallingServer()
    {
        stop_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        accepter_.join();
        for (std::thread& t : connections_)
            t.join();
        ::close(listener_);
    }
    StallingServer(const StallingServer&) = delete;
    StallingServer& operator=(const StallingServer&) = delete;

    QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
    void Set(Reply reply) { reply_ = reply; }
    int Connections() const { return accepted_; }

private:
    void Accept()
    {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0)
                continue;
            ++accepted_;
            connections_.emplace_back([this, fd] { Serve(fd); });
        }
    }

    // Bytes as they come, or false when the server stops or the client went.
    bool Read(int fd, QByteArray* in)
    {
        while (!stop_) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            char buffer[4096];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                return false;
            in->append(buffer, static_cast<int>(n));
            return true;
        }
        return false;
    }

    // One request's IPP body, or false when the connection ended first.
    bool Request(int fd, QByteArray* in, QByteArray* body)
    {
        int end;
        while ((end = in->indexOf("\r\n\r\n")) < 0)
            if (!Read(fd, in))
                return false;
        const QByteArray header = in->left(end).toLower();
        in->remove(0, end + 4);
        if (header.contains("expect: 100-continue"))
            Send(fd, "HTTP/1.1 100 Continue\r\n\r\n");
        body->clear();
        if (header.contains("transfer-encoding: chunked")) {
            for (;;) {
                int line;
                while ((line = in->indexOf("\r\n")) < 0)
                    if (!Read(fd, in))
                        return false;
                const int size = in->left(line).toInt(nullptr, 16);
                while (in->size() < line + 2 + size + 2)
                    if (!Read(fd, in))
                        return false;
                body->append(in->mid(line + 2, size));
                in->remove(0, line + 2 + size + 2);
                if (size == 0)
                    return true;
            }
        }
        const int at = header.indexOf("content-length:");
        const int size = at < 0 ? 0 : header.mid(at + 15, header.indexOf('\n', at) - at - 15).trimmed().toInt();
        while (in->size() < size)
            if (!Read(fd, in))
                return false;
        *body = in->left(size);
        in->remove(0, size);
        return true;
    }

    static void Send(int fd, const QByteArray& bytes) { (void)::send(fd, bytes.constData(), static_cast<size_t>(bytes.size()), MSG_NOSIGNAL); }

    static QByteArray Attribute(char tag, const QByteArray& name, const QByteArray& value)
    {
        QByteArray a(1, tag);
        a.append(char(name.size() >> 8)).append(char(name.size() & 0xff)).append(name);
        a.append(char(value.size() >> 8)).append(char(value.size() & 0xff)).append(value);
        return a;
    }

    // A successful answer to the request: an idle queue that takes jobs, named "Office".
    static QByteArray Answer(const QByteArray& request)
    {
        QByteArray ipp("\x02\x00\x00\x00", 4);
        ipp.append(request.mid(4, 4));
        ipp.append('\x01');
        ipp.append(Attribute('\x47', "attributes-charset", "utf-8"));
        ipp.append(Attribute('\x48', "attributes-natural-language", "en"));
        ipp.append('\x04');
        ipp.append(Attribute('\x42', "printer-name", "Office"));
        ipp.append(Attribute('\x23', "printer-state", QByteArray("\x00\x00\x00\x03", 4)));
        ipp.append(Attribute('\x22', "printer-is-accepting-jobs", QByteArray(1, '\x01')));
        ipp.append('\x03');
        return ipp;
    }

    void Serve(int fd)
    {
        QByteArray in, body;
        while (!stop_ && Request(fd, &in, &body)) {
            const QByteArray answer = Answer(body);
            const QByteArray header = "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: "
                                      + QByteArray::number(answer.size()) + "\r\n\r\n";
            const Reply reply = reply_;
            if (reply == Reply::HeaderOnly)
                Send(fd, header);
            else if (reply == Reply::PartBody)
                Send(fd, header + answer.left(answer.size() / 2));
            else {
                Send(fd, header + answer);
                continue;
            }
            // Silent from here on: the connection stays open until the server goes.
            while (!stop_ && Read(fd, &in)) {
            }
            break;
        }
        ::close(fd);
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<Reply> reply_{Reply::Proper};
    std::atomic<int> accepted_{0};
    std::thread accepter_;
    std::vector<std::thread> connections_;   // touched by the accepting thread alone until it ends
};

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
            EXPECT_LT(clock.elapsed(), kLimitMs + 1000);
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

// The program closes while a request is held by a server that stopped part-way, under a limit far
// longer than the test: the request ends at once, the printing system's thread ends within a few
// seconds, requests queued behind it are not sent, and a later request fails at once in words.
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
