// An IPP server of the test's own on 127.0.0.1 (or a socket file) that stalls where the test says:
// after the header of its answer, in the middle of it, in the middle of reading a document, or on
// the connections after the first; or that answers slowly. The request-limit, printer-choice and
// print tests meet the printing system's silences through it.
#pragma once
#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace report_testing {
// What the server does with a request.
enum class Reply {
    HeaderOnly,   // the HTTP header of a 200 answer, then nothing
    PartBody,     // the header and the first bytes of the IPP answer, then nothing
    Proper,       // a whole answer: an idle queue taking jobs, a job made, a document taken
    Nothing,      // no answer at all (the connection stays open, silent)
    Trickle,      // a whole answer, the last bytes of its header a byte at a time (TrickleEvery)
    Closed,       // the connection closed once the request is in, without an answer (a server
                  // that goes, as it does when it restarts)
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
    // A document (a body sent in chunks) is coming in now.
    bool Streaming() const { return streaming_; }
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
            // A body sent in chunks is a document on its way until its last chunk came in.
            streaming_ = true;
            struct Done {
                std::atomic<bool>& flag;
                ~Done() { flag = false; }
            } done{streaming_};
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
            if (reply == Reply::Closed)
                break;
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
    std::atomic<bool> streaming_{false};
    std::vector<Job> jobs_;
    std::vector<int> cancelled_;
    std::optional<Clock::time_point> stoppedReading_;
    std::thread accepter_;
    std::vector<std::thread> connections_;   // touched by the accepting thread alone until it ends
};

} // namespace report_testing
