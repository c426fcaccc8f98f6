// Every request to the printing system ends once the server has been silent for its limit, whatever
// the server does, against servers of the test's own on 127.0.0.1: one that sends the header of its
// answer and stops, or part of the answer; one that stops reading a document; one that closes each
// connection and then does not take (or stays silent on) the next; one that refuses the request's
// "Expect" so that the printing system library connects anew by itself inside the request, and
// does not take that connection. The request says the silence in words, its connection is not used
// again, and the program's close does not wait for a request held so. A document going slowly, for
// many limits, goes whole; a Create-Job whose answer did not come leaves no empty job behind.
#include "PrivateCups.h"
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

// What the server does with a request.
enum class Reply {
    HeaderOnly,   // the HTTP header of a 200 answer, then nothing
    PartBody,     // the header and the first bytes of the IPP answer, then nothing
    Proper,       // a whole answer: an idle queue taking jobs, a job made, a document taken
    Nothing,      // no answer at all (the connection stays open, silent)
    Trickle,      // a whole answer, the last bytes of its header a byte at a time (TrickleEvery)
};

// What the server does with the connections after the first one.
enum class Later {
    Served,       // served as the first
    Silent,       // taken, and never answered
    NeverTaken,   // never taken: the connection is not even made (its backlog is full)
    TakenLate,    // taken about a second late (the backlog frees then), and never answered
};

constexpr quint16 kCreateJob = 0x0005, kSendDocument = 0x0006, kCancelJob = 0x0008, kGetJobs = 0x000A;

using Clock = std::chrono::steady_clock;

// An IPP server of the test's own on 127.0.0.1: reads each request whole (chunked or sized) on
// every connection and replies as told. It can read slowly (a slow line), stop reading in the middle
// of a request, answer each document late, close each connection after its answer (keep-alive
// off), and hold back the connections after the first. Connections it holds stay open, silent,
// until it goes. It notes each request's operation, the jobs it made and the jobs cancelled.
class StallingServer {
public:
    // `readSlowly`: the bytes of each connection come in at about 50 KB/s, the server keeping
    // little of them buffered, as behind a slow line.
    // `socketFile`: the server listens on a socket file at that path instead.
    explicit StallingServer(bool readSlowly = false, const QString& socketFile = QString()) : slow_(readSlowly), path_(socketFile)
    {
        if (!path_.isEmpty()) {
            listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un u{};
            u.sun_family = AF_UNIX;
            const QByteArray path = path_.toUtf8();
            ::strncpy(u.sun_path, path.constData(), sizeof u.sun_path - 1);
            if (::bind(listener_, reinterpret_cast<sockaddr*>(&u), sizeof u) != 0 || ::listen(listener_, 0) != 0)
                ADD_FAILURE() << "no socket file to listen on";
            accepter_ = std::thread([this] { Accept(); });
            return;
        }
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const int one = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (slow_) {
            const int small = 4096;
            ::setsockopt(listener_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        }
        // A backlog of one: a connection the server does not take fills it, and the next is not
        // made at all.
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(listener_, 0) == 0) {
            socklen_t len = sizeof a;
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
            port_ = ntohs(a.sin_port);
            address_ = a;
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
        if (filler_ >= 0)
            ::close(filler_);
        ::close(listener_);
        if (!path_.isEmpty())
            ::unlink(path_.toUtf8().constData());
    }
    StallingServer(const StallingServer&) = delete;
    StallingServer& operator=(const StallingServer&) = delete;

    QString Address() const { return path_.isEmpty() ? QStringLiteral("127.0.0.1:%1").arg(port_) : path_; }
    // Reply::Trickle's pace: a byte every `ms`.
    void TrickleEvery(int ms) { trickleMs_ = ms; }
    void Set(Reply reply) { reply_ = reply; }
    // Only the first request of each operation gets `reply`; the others are answered properly.
    void SetFor(quint16 operation, Reply reply)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        only_[operation] = reply;
    }
    void KeepAliveOff() { close_ = true; }
    // Each request's "Expect: 100-continue" is answered 417 Expectation Failed as soon as its
    // header is in, after which the client makes a new connection to send the request again. The
    // connections after the first are held back (ThenLater) before that answer goes.
    void RefuseExpect() { refuseExpect_ = true; }
    int Refused() const { return refused_; }
    void ThenLater(Later later) { later_ = later; }
    // The document's answer comes `ms` after the document (the job is made and printed at once).
    void AnswerDocumentsAfter(int ms) { documentLateMs_ = ms; }
    // Stops reading a connection once `bytes` of it came in.
    void StopReadingAfter(qsizetype bytes) { stopAfter_ = bytes; }
    // A job of the queue as Get-Jobs gives it.
    void HasJob(int id, const QByteArray& title, const QByteArray& user)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back({id, title, user});
    }
    int Connections() const { return accepted_; }
    // The connections after the first are held back now (ThenLater).
    bool HoldingBack() const { return holding_; }
    std::vector<quint16> Operations() const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return operations_;
    }
    std::vector<int> Cancelled() const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return cancelled_;
    }
    qsizetype DocumentBytes() const { return documentBytes_; }
    // When the server stopped reading (StopReadingAfter); unset before.
    std::optional<Clock::time_point> StoppedReading() const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return stoppedReading_;
    }

private:
    struct Job {
        int id;
        QByteArray title, user;
    };

    void Accept()
    {
        while (!stop_) {
            if (accepted_ > 0 && later_ != Later::Served && later_ != Later::Silent) {
                // The connections after the first are held back: one the test's own fills the
                // backlog (once the first closed, or at once where a refused Expect makes the
                // client connect anew while the first is still open), so that the next is not
                // made; where taken late, the backlog frees a second later.
                if (filler_ < 0 && (noneOpen_ || refuseExpect_)) {
                    filler_ = ::socket(AF_INET, SOCK_STREAM, 0);
                    (void)::connect(filler_, reinterpret_cast<sockaddr*>(&address_), sizeof address_);
                    filled_ = Clock::now();
                    holding_ = true;
                }
                if (filler_ < 0 || later_ == Later::NeverTaken || Clock::now() - filled_ < std::chrono::milliseconds(1000)) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    continue;
                }
            }
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0)
                continue;
            const bool silent = accepted_ > 0 && later_ != Later::Served;
            ++accepted_;
            ++open_;
            noneOpen_ = false;
            connections_.emplace_back([this, fd, silent] {
                Serve(fd, silent);
                if (--open_ == 0)
                    noneOpen_ = true;
            });
        }
    }

    // Bytes as they come, or false when the server stops or the client went.
    bool Read(int fd, QByteArray* in, qsizetype* taken)
    {
        while (!stop_) {
            if (stopAfter_ > 0 && *taken >= stopAfter_) {
                {
                    const std::lock_guard<std::mutex> lock(mutex_);
                    if (!stoppedReading_)
                        stoppedReading_ = Clock::now();
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            char buffer[4096];
            const size_t want = slow_ ? 2048 : sizeof buffer;
            const ssize_t n = ::recv(fd, buffer, want, 0);
            if (n <= 0)
                return false;
            in->append(buffer, static_cast<int>(n));
            *taken += n;
            if (slow_)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return true;
        }
        return false;
    }

    // One request's IPP body, or false when the connection ended first. *refused says whether its
    // Expect was refused (RefuseExpect): it has had its answer.
    bool Request(int fd, QByteArray* in, QByteArray* body, qsizetype* taken, bool* refused)
    {
        int end;
        while ((end = in->indexOf("\r\n\r\n")) < 0)
            if (!Read(fd, in, taken))
                return false;
        const QByteArray header = in->left(end).toLower();
        in->remove(0, end + 4);
        *refused = false;
        if (header.contains("expect: 100-continue")) {
            if (refuseExpect_) {
                while (!stop_ && later_ != Later::Served && !holding_)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                Send(fd, "HTTP/1.1 417 Expectation Failed\r\nContent-Length: 0\r\n\r\n");
                ++refused_;
                *refused = true;
            } else {
                Send(fd, "HTTP/1.1 100 Continue\r\n\r\n");
            }
        }
        body->clear();
        if (header.contains("transfer-encoding: chunked")) {
            for (;;) {
                int line;
                while ((line = in->indexOf("\r\n")) < 0)
                    if (!Read(fd, in, taken))
                        return false;
                const int size = in->left(line).toInt(nullptr, 16);
                while (in->size() < line + 2 + size + 2)
                    if (!Read(fd, in, taken))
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
            if (!Read(fd, in, taken))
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
    static QByteArray Integer(int v)
    {
        QByteArray b(4, '\0');
        qToBigEndian<qint32>(v, b.data());
        return b;
    }

    // The value of a request's attribute, and where its IPP part ends (the document follows).
    static QByteArray ValueOf(const QByteArray& request, const QByteArray& wanted, qsizetype* ipp = nullptr)
    {
        QByteArray found;
        qsizetype at = 8;
        while (at < request.size()) {
            const quint8 tag = quint8(request[at++]);
            if (tag == 0x03)
                break;
            if (tag < 0x10)
                continue;
            const int nameLength = qFromBigEndian<quint16>(request.constData() + at);
            const QByteArray name = request.mid(at + 2, nameLength);
            at += 2 + nameLength;
            const int valueLength = qFromBigEndian<quint16>(request.constData() + at);
            if (name == wanted && found.isEmpty())
                found = request.mid(at + 2, valueLength);
            at += 2 + valueLength;
        }
        if (ipp)
            *ipp = at;
        return found;
    }

    // The answer to the request: an idle queue that takes jobs, named "Office"; a job made (number
    // 7); the jobs it has; a job cancelled.
    QByteArray Answer(const QByteArray& request)
    {
        const quint16 op = request.size() >= 4 ? qFromBigEndian<quint16>(request.constData() + 2) : 0;
        QByteArray ipp("\x02\x00\x00\x00", 4);
        ipp.append(request.mid(4, 4));
        ipp.append('\x01');
        ipp.append(Attribute('\x47', "attributes-charset", "utf-8"));
        ipp.append(Attribute('\x48', "attributes-natural-language", "en"));
        const std::lock_guard<std::mutex> lock(mutex_);
        operations_.push_back(op);
        if (op == kCreateJob) {
            jobs_.push_back({7, ValueOf(request, "job-name"), ValueOf(request, "requesting-user-name")});
            ipp.append('\x02');
            ipp.append(Attribute('\x21', "job-id", Integer(7)));
        } else if (op == kSendDocument) {
            qsizetype at = 0;
            ValueOf(request, "job-id", &at);
            documentBytes_ = request.size() - at;
            ipp.append('\x02');
            ipp.append(Attribute('\x21', "job-id", Integer(7)));
        } else if (op == kCancelJob) {
            QByteArray id = ValueOf(request, "job-id");
            const int job = id.size() == 4 ? qFromBigEndian<qint32>(id.constData())
                                           : ValueOf(request, "job-uri").mid(ValueOf(request, "job-uri").lastIndexOf('/') + 1).toInt();
            cancelled_.push_back(job);
        } else if (op == kGetJobs) {
            for (const Job& j : jobs_) {
                ipp.append('\x02');
                ipp.append(Attribute('\x21', "job-id", Integer(j.id)));
                ipp.append(Attribute('\x42', "job-name", j.title));
                ipp.append(Attribute('\x42', "job-originating-user-name", j.user));
                ipp.append(Attribute('\x23', "job-state", Integer(3)));
            }
        } else {
            ipp.append('\x04');
            ipp.append(Attribute('\x42', "printer-name", "Office"));
            ipp.append(Attribute('\x23', "printer-state", Integer(3)));
            ipp.append(Attribute('\x22', "printer-is-accepting-jobs", QByteArray(1, '\x01')));
        }
        ipp.append('\x03');
        return ipp;
    }

    Reply ReplyTo(const QByteArray& request)
    {
        const quint16 op = request.size() >= 4 ? qFromBigEndian<quint16>(request.constData() + 2) : 0;
        const std::lock_guard<std::mutex> lock(mutex_);
        if (const auto it = only_.find(op); it != only_.end()) {
            const Reply once = it->second;
            only_.erase(it);
            return once;
        }
        return only_.empty() ? reply_.load() : Reply::Proper;
    }

    void Serve(int fd, bool silent)
    {
        QByteArray in, body;
        qsizetype taken = 0;
        bool refused = false;
        while (!stop_ && Request(fd, &in, &body, &taken, &refused)) {
            if (refused)
                continue;
            const Reply reply = silent ? Reply::Nothing : ReplyTo(body);
            const QByteArray answer = Answer(body);
            const QByteArray header = "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\n"
                                      + QByteArray(close_ ? "Connection: close\r\n" : "") + "Content-Length: "
                                      + QByteArray::number(answer.size()) + "\r\n\r\n";
            if (reply == Reply::Proper) {
                if (documentLateMs_ > 0 && body.size() >= 4 && qFromBigEndian<quint16>(body.constData() + 2) == kSendDocument)
                    for (const auto until = Clock::now() + std::chrono::milliseconds(documentLateMs_); !stop_ && Clock::now() < until;)
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                Send(fd, header + answer);
                if (close_)
                    break;
                continue;
            }
            if (reply == Reply::Trickle) {
                constexpr int kTrickled = 12;
                Send(fd, header.left(header.size() - kTrickled));
                for (int i = kTrickled; i > 0 && !stop_; --i) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(trickleMs_));
                    Send(fd, header.mid(header.size() - i, 1));
                }
                Send(fd, answer);
                continue;
            }
            if (reply == Reply::HeaderOnly)
                Send(fd, header);
            else if (reply == Reply::PartBody)
                Send(fd, header + answer.left(answer.size() / 2));
            // Silent from here on: the connection stays open until the server goes.
            while (!stop_ && Read(fd, &in, &taken)) {
            }
            break;
        }
        ::close(fd);
    }

    int listener_ = -1;
    int port_ = 0;
    sockaddr_in address_{};
    const bool slow_;
    const QString path_;
    std::atomic<int> trickleMs_{100};
    std::atomic<bool> stop_{false};
    std::atomic<Reply> reply_{Reply::Proper};
    std::atomic<Later> later_{Later::Served};
    std::atomic<bool> close_{false};
    std::atomic<bool> refuseExpect_{false};
    std::atomic<int> refused_{0};
    std::atomic<int> documentLateMs_{0};
    std::atomic<qsizetype> stopAfter_{0};
    std::atomic<qsizetype> documentBytes_{0};
    std::atomic<int> accepted_{0};
    std::atomic<int> open_{0};
    std::atomic<bool> noneOpen_{true};
    std::atomic<bool> holding_{false};
    int filler_ = -1;                        // touched by the accepting thread alone until it ends
    Clock::time_point filled_;
    mutable std::mutex mutex_;
    std::map<quint16, Reply> only_;
    std::vector<quint16> operations_;
    std::vector<Job> jobs_;
    std::vector<int> cancelled_;
    std::optional<Clock::time_point> stoppedReading_;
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
        for (const Reply stall : {Reply::Nothing, Reply::HeaderOnly}) {
            SCOPED_TRACE(std::string(printed ? "after a print" : "first request") + (stall == Reply::Nothing ? ", no answer" : ", header only"));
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
