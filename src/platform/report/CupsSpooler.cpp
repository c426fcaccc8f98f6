// The spooler over libcups: one connection to the server kept for the run (made again when it
// drops), the queue's state read with Get-Printer-Attributes, a job made with Create-Job and its
// PDF sent with Send-Document, the jobs of a queue read with one Get-Jobs, and the ends of the jobs
// the server forgot as they ended told by its events (a pull subscription). A job whose document the
// server did not take is cancelled, so that no half job waits in the queue, and so is a job a
// Create-Job made whose answer did not come. Every request, on every connection it makes, ends once
// the server has been silent for RequestLimitMs (sent nothing, taken nothing): a server that takes
// the connection and never answers, or stops in the middle of its answer or of the document,
// counts as not answering, in those words, and its connection is not used again; a document going
// slowly goes whole. Requests come one at a time (the printing system's thread, SpoolerThread.h); a
// lock keeps the connection to one.
#include "platform/report/Spooler.h"
#include "platform/report/ConnectWatch.h"
#include "platform/report/SpoolerThread.h"
#include <cups/cups.h>
#include <fcntl.h>
#include <linux/sockios.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <strings.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QElapsedTimer>
#include <QUuid>
#include <chrono>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace report {

namespace {

struct HttpClose {
    void operator()(http_t* h) const { httpClose(h); }
};
using HttpConnection = std::unique_ptr<http_t, HttpClose>;

struct IppDelete {
    void operator()(ipp_t* r) const { ippDelete(r); }
};
using Response = std::unique_ptr<ipp_t, IppDelete>;

QString LastError() { return QString::fromUtf8(cupsLastErrorString()); }

// Holds each request to a limit on silence: the request ends once the server has, for the limit,
// sent nothing and taken nothing of what was sent to it, however long the request has run. A
// document still going to a server that reads it slowly is never cut; a server that stops, before
// its answer or in the middle of it or of the document, is. Once a request is silent that long its
// connection is shut down, so that whatever the library waits in (the header, the rest of an
// answer, a write the server does not read, a connection being made) returns at once. So is a
// connection the library makes anew by itself inside the request, while it is being made: the
// request's thread tells the clock of each connection it begins (ConnectWatch.h). A total bound far
// above any real transfer (growing with what the request sends) guards against a server that
// trickles forever. The program's closing shuts the connection of the request in flight the same
// way, and no request starts after it.
//
// The clock runs on a thread of its own, looking a few times a limit at what moved: the bytes the
// library received and handed over on the request's thread, on any transport (a socket file as
// well as TCP; ConnectWatch.h counts them as the library makes its calls), and what the kernel
// tells of the request's socket (the bytes the server acknowledged, those still queued for it), so
// that the reads of an answer pay no wait of their own (a wait before every small read cost a
// print most of its CPU). The clock never reads the library's connection: it holds a descriptor of
// its own on the request's socket, taken on the request's thread, so that what it looks at and
// shuts is that socket even while the library closes its own descriptor. What the kernel tells of
// a TCP connection goes on past the C library's struct tcp_info: the bytes the peer acknowledged
// and those it sent (Linux 4.2 and later; zero where older).
struct TcpCounts {
    tcp_info base;
    quint64 pacingRate, maxPacingRate, bytesAcked, bytesReceived;
};
static_assert(offsetof(TcpCounts, bytesAcked) == 120 && offsetof(TcpCounts, bytesReceived) == 128);

class Cutoff final : public ConnectWatcher {
public:
    Cutoff() = default;
    Cutoff(const Cutoff&) = delete;
    Cutoff& operator=(const Cutoff&) = delete;
    ~Cutoff()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
            LetGoOwn();
            LetGoConnecting();
        }
        wake_.notify_one();
        if (thread_.joinable())
            thread_.join();
    }

    // A request starts: silent for `limitMs` it ends, and it ends at `boundMs` whatever comes, or
    // once `stop` is set (the user stopped it). False when the program is closing, unless this is
    // the last request the close lets go (`last`: the cancel of a job left half sent).
    bool Start(int limitMs, long long boundMs, const std::atomic<bool>* stop = nullptr, bool last = false)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (closing_ && !last)
            return false;
        last_ = last;
        if (!thread_.joinable())
            thread_ = std::thread([this] { Run(); });
        limit_ = std::chrono::milliseconds(limitMs);
        step_ = std::chrono::milliseconds(qBound(10, limitMs / 10, 250));
        const Clock::time_point now = Clock::now();
        lastMoved_ = now;
        bound_ = now + std::chrono::milliseconds(qMax<long long>(limitMs, boundMs));
        armed_ = true;
        passed_ = false;
        overBound_ = false;
        stop_asked_ = stop;
        stopped_ = false;
        cancelConnect_ = 0;
        // The user gave the wait up before the request went: it ends at once, sending nothing.
        if (stop && stop->load()) {
            passed_ = stopped_ = true;
            cancelConnect_ = 1;
        }
        http_ = nullptr;
        LetGoOwn();
        seen_ = {};
        LetGoConnecting();
        // The connections this thread makes from here to the request's end, the library's own
        // included, are told to the clock.
        WatchConnections(this);
        wake_.notify_one();
        return true;
    }

    // The connection the request goes on now (one made anew during the request too).
    void Use(http_t* http)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (!armed_)
            return;
        http_ = http;
        LetGoOwn();
        const int fd = http ? httpGetFd(http) : -1;
        own_ = fd >= 0 ? ::fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1;
        seen_ = {};
        if (passed_ || Shutting())
            CutOwn();
    }

    // A connection about to be closed: no longer the one to shut down.
    void Forget(http_t* http)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (http_ == http) {
            http_ = nullptr;
            LetGoOwn();
        }
    }

    // Bytes the library received or handed over on the request's thread: the request moves.
    void Transferred(long long bytes) override
    {
        if (bytes > 0)
            transferred_.fetch_add(static_cast<unsigned long long>(bytes), std::memory_order_relaxed);
    }

    // The request moved on its own side (a piece of the document handed over): its silence
    // starts again.
    void Moved()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (armed_ && !passed_)
            lastMoved_ = Clock::now();
    }

    // The request has ended; true when it was cut short by silence or by its bound.
    bool Stop()
    {
        WatchConnections(nullptr);
        const std::lock_guard<std::mutex> lock(mutex_);
        armed_ = false;
        stop_asked_ = nullptr;
        http_ = nullptr;
        LetGoOwn();
        LetGoConnecting();
        return passed_;
    }

    // A connection is about to be made within the request: refused once the request has ended.
    bool MayConnect() override
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return !armed_ || !(passed_ || Shutting());
    }

    // A connection begun within the request (by the library itself too), still being made: shut
    // when the request's silence passes or the program closes, which ends the library's wait for
    // it. The clock holds a descriptor of its own on the socket, so that what it shuts is that
    // socket even once the library has closed its descriptor and the number went to another.
    void Connecting(int fd) override
    {
        const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (own < 0)
            return;
        const std::lock_guard<std::mutex> lock(mutex_);
        if (!armed_) {
            ::close(own);
            return;
        }
        connecting_.push_back(own);
        if (passed_ || Shutting())
            ::shutdown(own, SHUT_RDWR);
    }

    bool Passed() const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return passed_;
    }

    // The last request was cut because the user stopped it.
    bool Stopped() const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return stopped_;
    }

    // The last request was cut by the total bound, not by a silence.
    bool OverBound() const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return overBound_;
    }

    // What is left of the request's silence before it ends (a connection may take that long to
    // be made).
    int RemainingMs() const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (!armed_)
            return RequestLimitMs();
        const Clock::time_point end = std::min(lastMoved_ + limit_, bound_);
        const long long left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        return static_cast<int>(qBound(1LL, left, 24LL * 3600 * 1000));
    }

    // Set when the request's silence has passed or the program closes: a connection being made
    // for the request gives up (the library looks at it while it waits).
    int* ConnectCancel() { return const_cast<int*>(&cancelConnect_); }

    // The program closes: the request in flight ends now, and none starts after it.
    void Close()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        closing_ = true;
        cancelConnect_ = 1;
        if (armed_)
            CutOwn();
        if (armed_)
            CutConnecting();
        wake_.notify_one();
    }

    bool Closing() const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return closing_;
    }

private:
    using Clock = std::chrono::steady_clock;

    // The program's close ends the request in flight, all but the last it lets go. Called with the
    // lock held.
    bool Shutting() const { return closing_ && !last_; }

    // The request's socket is shut: whatever the library waits in on it returns. Called with the
    // lock held.
    void CutOwn()
    {
        if (own_ >= 0)
            ::shutdown(own_, SHUT_RDWR);
    }

    // The clock's own descriptor on the request's socket is closed. Called with the lock held.
    void LetGoOwn()
    {
        if (own_ >= 0)
            ::close(own_);
        own_ = -1;
    }

    // The connections being made within the request are shut: the library's wait for each ends
    // with the connection failed. Called with the lock held.
    void CutConnecting()
    {
        for (const int own : connecting_)
            ::shutdown(own, SHUT_RDWR);
    }

    // The clock's own descriptors on the connections begun within the request are closed (the
    // request ended). Called with the lock held.
    void LetGoConnecting()
    {
        for (const int own : connecting_)
            ::close(own);
        connecting_.clear();
    }

    // A connection begun within the request that is now the request's connection is watched
    // through it (Look, Cut), and one whose making failed needs no watch: the clock lets go of
    // them, so that a connection the library closes later in the request does not stay open on
    // the clock's descriptor. Called with the lock held.
    void SettleConnecting()
    {
        if (connecting_.empty())
            return;
        struct stat current {};
        const bool hasCurrent = own_ >= 0 && ::fstat(own_, &current) == 0;
        for (auto it = connecting_.begin(); it != connecting_.end();) {
            struct stat own {};
            tcp_info info{};
            socklen_t size = sizeof info;
            const bool taken = hasCurrent && ::fstat(*it, &own) == 0 && own.st_dev == current.st_dev && own.st_ino == current.st_ino;
            const bool failed = ::getsockopt(*it, IPPROTO_TCP, TCP_INFO, &info, &size) == 0 && info.tcpi_state == TCP_CLOSE;
            if (taken || failed) {
                ::close(*it);
                it = connecting_.erase(it);
            } else {
                ++it;
            }
        }
    }

    // What moved of the exchange: the bytes the library received and handed over, and what the
    // socket shows (the bytes the server acknowledged and sent over TCP, those still queued for
    // it). Any change between two looks is the server taking or sending.
    struct Seen {
        bool valid = false;
        unsigned long long transferred = 0, acked = 0, received = 0;
        int queued = 0;
        bool operator==(const Seen&) const = default;
    };

    // Called with the lock held.
    Seen Look() const
    {
        Seen s;
        s.valid = true;
        s.transferred = transferred_.load(std::memory_order_relaxed);
        const int fd = own_;
        if (fd < 0)
            return s;
        TcpCounts info{};
        socklen_t size = sizeof info;
        if (::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &size) == 0 && size >= sizeof info) {
            s.acked = info.bytesAcked;
            s.received = info.bytesReceived;
        }
        if (::ioctl(fd, SIOCOUTQ, &s.queued) != 0)
            s.queued = 0;
        return s;
    }

    void Run()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!stop_) {
            if (!armed_) {
                wake_.wait(lock);
                continue;
            }
            const Clock::time_point now = Clock::now();
            if (!passed_) {
                const Seen seen = Look();
                if (seen.valid && !(seen == seen_)) {
                    if (seen_.valid)
                        lastMoved_ = now;
                    seen_ = seen;
                }
                if (stop_asked_ && stop_asked_->load())
                    passed_ = stopped_ = true;
                else if (now >= bound_)
                    passed_ = overBound_ = true;
                else if (now - lastMoved_ >= limit_)
                    passed_ = true;
                if (passed_)
                    cancelConnect_ = 1;
            }
            // Past the limit, the request's connection is shut, and so is one the library makes
            // anew within the request (it connects by itself after an answer that closed the
            // connection, a refused request or an authentication), made or still being made.
            if (passed_ || Shutting())
                CutOwn();
            if (passed_ || Shutting())
                CutConnecting();
            else
                SettleConnecting();
            wake_.wait_until(lock, now + step_);
        }
    }

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
    std::chrono::milliseconds limit_{5000};
    std::chrono::milliseconds step_{250};
    Clock::time_point lastMoved_;
    Clock::time_point bound_;
    http_t* http_ = nullptr;   // compared only, never read here: the library's own
    int own_ = -1;             // the clock's descriptor on the request's socket
    std::atomic<unsigned long long> transferred_{0};
    Seen seen_;
    // The clock's own descriptors on the connections begun within the request (Connecting).
    std::vector<int> connecting_;
    // Read by the library, without a lock, while it makes a connection.
    volatile int cancelConnect_ = 0;
    bool armed_ = false;
    bool passed_ = false;
    bool overBound_ = false;
    const std::atomic<bool>* stop_asked_ = nullptr;   // the request's stop (the user's), if any
    bool stopped_ = false;
    bool last_ = false;   // the request is the last one the close lets go
    bool closing_ = false;
    bool stop_ = false;
};

// The library waits on the document's connection by itself: a wait that found the server silent
// goes on while the request's own clock (Cutoff) says the request still moves.
int KeepWaiting(http_t*, void* cutoff)
{
    const Cutoff* c = static_cast<const Cutoff*>(cutoff);
    return c->Passed() || c->Closing() ? 0 : 1;
}

// A status of the successful kind (0x0000-0x00ff): an answer with events completes a request too.
bool Successful(ipp_status_t status) { return status < IPP_STATUS_REDIRECTION_OTHER_SITE; }

// The request could not be asked or answered (as against a refusal the server gave).
bool Unanswered(ipp_status_t status)
{
    return status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL
           || status == IPP_STATUS_ERROR_TIMEOUT;
}

JobPhase PhaseOf(int state)
{
    switch (state) {
    case IPP_JSTATE_HELD: return JobPhase::Held;
    case IPP_JSTATE_PROCESSING: return JobPhase::Printing;
    case IPP_JSTATE_STOPPED: return JobPhase::Stopped;
    case IPP_JSTATE_CANCELED: return JobPhase::Cancelled;
    case IPP_JSTATE_ABORTED: return JobPhase::Aborted;
    case IPP_JSTATE_COMPLETED: return JobPhase::Completed;
    default: return JobPhase::Waiting;
    }
}

// The keywords of a reasons attribute, less the "none" that stands for no reason.
QStringList Reasons(ipp_t* response, const char* name)
{
    QStringList out;
    if (ipp_attribute_t* a = ippFindAttribute(response, name, IPP_TAG_KEYWORD))
        for (int i = 0; i < ippGetCount(a); ++i)
            if (const QString r = QString::fromUtf8(ippGetString(a, i, nullptr)); r != QLatin1String("none"))
                out << r;
    return out;
}

// What the server said to a request for the attributes of a queue or a job: no answer (why says
// why), an answer that it has none of that name, or the attributes.
struct Answer {
    bool answered = false;
    bool found = false;
    QString why;
    Response response;
};

class CupsSpooler : public Spooler {
public:
    explicit CupsSpooler(const QString& server) : server_(server) {}

    bool AnswersAtOnce() const override { return false; }

    bool SilentSince(std::chrono::steady_clock::time_point since, QString* why) const override
    {
        const std::lock_guard<std::mutex> lock(silenceMutex_);
        if (!silence_ || *silence_ < since)
            return false;
        *why = silenceWhy_;
        return true;
    }

    bool Cancel(const QString& queue, int job) override
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return CancelJob(queue.toUtf8(), job);
    }
    void Abandon() override
    {
        // What the close still lets go (the cancel of a job left half sent, the read of the ends
        // the subscriptions hold and their cancel) has a short wait from here, all of it together.
        long long none = 0;
        closeBy_.compare_exchange_strong(none, NowMs() + kLastLimitMs);
        cutoff_.Close();
    }

    QueueList List() override
    {
        QueueList list;
        const std::lock_guard<std::mutex> lock(mutex_);
        http_t* http = Begin(kLimited);
        if (!http) {
            End(kLimited);
            list.answered = false;
            list.why = Why();
            return list;
        }
        QList<PrinterInfo>& out = list.queues;
        cups_dest_t* dests = nullptr;
        CountSpooler(SpoolerCount::Request);
        const int n = cupsGetDests2(http, &dests);
        const bool cut = End(kLimited);
        // A server without queues says so (not found); one that does not answer fails the request.
        if (cut || (n == 0 && Unanswered(cupsLastError()))) {
            list.answered = false;
            list.why = Why();
            Drop(kLimited);
        }
        for (int i = 0; i < n; ++i) {
            const cups_dest_t& d = dests[i];
            if (d.instance)
                continue;   // an instance is a set of options over a queue, not a printer of its own
            const auto option = [&](const char* name) {
                return QString::fromUtf8(cupsGetOption(name, d.num_options, d.options));
            };
            out.push_back({QString::fromUtf8(d.name), option("printer-make-and-model"), option("device-uri"), d.is_default != 0});
        }
        cupsFreeDests(n, dests);
        return list;
    }

    // One CUPS-Get-Printers asking for the three attributes alone: the whole description of each
    // queue that List's request brings costs a print most of its CPU.
    QueueList Names() override
    {
        QueueList list;
        ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        static const char* const wanted[] = {"printer-name", "printer-make-and-model", "device-uri"};
        ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, wanted);
        const Answer answer = Ask(request);
        list.answered = answer.answered;
        list.why = answer.why;
        if (!answer.found)
            return list;   // a server without queues
        ipp_t* response = answer.response.get();
        ipp_attribute_t* a = ippFirstAttribute(response);
        while (a) {
            while (a && ippGetGroupTag(a) != IPP_TAG_PRINTER)
                a = ippNextAttribute(response);
            if (!a)
                break;
            PrinterInfo p;
            for (; a && ippGetGroupTag(a) == IPP_TAG_PRINTER; a = ippNextAttribute(response)) {
                const char* name = ippGetName(a);
                if (!name)
                    continue;
                const QByteArray n(name);
                const QString value = QString::fromUtf8(ippGetString(a, 0, nullptr));
                if (n == "printer-name")
                    p.name = value;
                else if (n == "printer-make-and-model")
                    p.driver = value;
                else if (n == "device-uri")
                    p.port = value;
            }
            if (!p.name.isEmpty())
                list.queues.push_back(p);
        }
        return list;
    }

    QueueState State(const QString& queue) override
    {
        QueueState s;
        ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
        const QByteArray uri = QueueUri(queue);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        // With what the server keeps of a subscription: the events (notify-max-events-supported)
        // and the longest lease it grants (notify-lease-duration-supported), so that the ends of
        // the jobs about to go are read before it drops them, and the lease it grants is known
        // without asking.
        static const char* const wanted[] = {"printer-state", "printer-state-message", "printer-is-accepting-jobs",
                                             "printer-state-reasons", "notify-max-events-supported",
                                             "notify-lease-duration-supported"};
        ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 6, nullptr, wanted);
        const Answer answer = Ask(request);
        s.answered = answer.answered;
        s.found = answer.found;
        s.message = answer.why;
        if (!answer.found)
            return s;
        const Response& response = answer.response;
        if (ipp_attribute_t* a = ippFindAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
            s.accepting = ippGetBoolean(a, 0) != 0;
        if (ipp_attribute_t* a = ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM))
            s.stopped = ippGetInteger(a, 0) == IPP_PSTATE_STOPPED;
        if (ipp_attribute_t* a = ippFindAttribute(response.get(), "printer-state-message", IPP_TAG_TEXT))
            s.message = QString::fromUtf8(ippGetString(a, 0, nullptr)).trimmed();
        s.reasons = Reasons(response.get(), "printer-state-reasons");
        {
            const std::lock_guard<std::mutex> lock(eventsMutex_);
            QueueEvents& e = EventsOf(queue);
            if (ipp_attribute_t* a = ippFindAttribute(response.get(), "notify-max-events-supported", IPP_TAG_INTEGER))
                e.said = qMax(0, ippGetInteger(a, 0));
            if (ipp_attribute_t* a = ippFindAttribute(response.get(), "notify-lease-duration-supported", IPP_TAG_RANGE)) {
                int upper = 0;
                ippGetRange(a, 0, &upper);
                e.leaseMost = qMax(1, upper);
            }
        }
        return s;
    }

    SpoolAnswer Submit(const SpoolRequest& r) override
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        const QByteArray queue = r.queue.toUtf8(), title = r.title.toUtf8();
        const std::atomic<bool>* stop = r.stop.get();
        const auto stopNow = [stop] { return stop && stop->load(); };
        if (stopNow())
            return {0, QStringLiteral("you stopped the print"), false, true};
        // The server is asked to tell the queue's job ends before the first job goes. One that
        // leaves that request unanswered may still take the job: where it does, the queue is
        // followed by its jobs list.
        // Its request is the print's: the user's stop ends it as it ends the job's.
        const bool following = FollowEndsLocked(r.queue, true, stop);
        if (!following && stopNow())
            return {0, QStringLiteral("you stopped the print"), false, true};
        // The job is made with a Create-Job of our own on the quick connection (the library's call
        // would first fetch the queue's whole description); its document goes on the limited one.
        int job = 0;
        {
            http_t* quick = Begin(kQuick, 0, stop);
            if (!quick) {
                End(kQuick);
                // Stopped before the job went: nothing was made, and nothing is silent.
                if (stopped_ || stopNow())
                    return {0, QStringLiteral("you stopped the print"), false, true};
                return {0, SilenceIn(Why())};
            }
            ipp_t* request = ippNewRequest(IPP_OP_CREATE_JOB);
            const QByteArray uri = QueueUri(r.queue);
            ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
            ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
            ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.constData());
            ippAddInteger(request, IPP_TAG_JOB, IPP_TAG_INTEGER, "copies", qMax(1, r.copies));
            // The forms are laid out on US Letter, as they were printed before.
            ippAddString(request, IPP_TAG_JOB, IPP_TAG_KEYWORD, "media", nullptr, "na_letter_8.5x11in");
            CountSpooler(SpoolerCount::Request);
            bool went = false;
            Response response(Exchange(quick, request, &went));
            const ipp_status_t status = cupsLastError();
            if (End(kQuick))
                response.reset();   // an answer cut short is no answer
            if (!response || status > IPP_STATUS_OK_CONFLICTING) {
                if (stopped_) {
                    // The user stopped it: a job the server may have made for it goes too.
                    Drop(kQuick);
                    if (went)
                        CancelMade(r.queue, title);
                    return {0, Why(), false, true};
                }
                const bool silent = timedOut_ || !response || Unanswered(status);
                const QString why = silent ? SilenceIn(Why()) : LastError();
                if (silent)
                    Drop(kQuick);
                // The server may have made the job without its answer reaching us: a job with no
                // document, which would wait in the queue until the server gives up on it.
                if (went && !response)
                    CancelMade(r.queue, title);
                return {0, why};
            }
            if (ipp_attribute_t* a = ippFindAttribute(response.get(), "job-id", IPP_TAG_INTEGER))
                job = ippGetInteger(a, 0);
            if (job <= 0)
                return {0, QString()};
            if (!following)
                SubscriptionUnanswered(r.queue);
            Sending(r.queue, job, title);
        }
        http_t* http = Begin(kLimited, r.pdf.size(), stop);
        if (!http) {
            End(kLimited);
            // The job is made and holds no document: it cannot print. It is cancelled.
            const bool stopped = stopped_ || stopNow();
            const QString why = stopped ? QStringLiteral("you stopped the print") : SilenceIn(Why());
            CancelJob(queue, job);
            NotSent(r.queue, job);
            return {0, why, false, stopped};
        }
        CountSpooler(SpoolerCount::Request);
        QString failure;
        // Once the document has begun to go, the server may print what it took.
        const bool started = cupsStartDocument(http, queue.constData(), job, title.constData(), CUPS_FORMAT_PDF, 1) == HTTP_STATUS_CONTINUE;
        if (!started || !WriteDocument(http, r.pdf)) {
            cupsFinishDocument(http, queue.constData());
            End(kLimited);
            failure = timedOut_ ? SilenceIn(Why()) : Why();
        } else if (const ipp_status_t finished = cupsFinishDocument(http, queue.constData());
                   End(kLimited) || finished > IPP_STATUS_OK_CONFLICTING) {
            failure = timedOut_ ? SilenceIn(Why()) : Why();
        }
        if (!failure.isEmpty()) {
            const bool silent = timedOut_ || cutoff_.Closing();
            const bool stopped = stopped_;
            // A connection left in the middle of a request is dropped: the cancel goes on a new one.
            const bool cancelled = CancelJob(queue, job);
            if (stopped) {
                NotSent(r.queue, job);
                // A job holding none of its document cannot print, cancelled or not.
                return {0, failure, started && !cancelled, cancelled || !started};
            }
            // A server that fell silent while it took the document, and that could not be made to
            // cancel the job, may yet print it: that is not "nothing was printed".
            const bool inDoubt = silent && started && !cancelled;
            if (!inDoubt)
                NotSent(r.queue, job);
            return {0, failure, inDoubt};
        }
        // The user stopped the print as its document went whole: the job is cancelled, unless it
        // has printed already.
        if (stopNow() && CancelJob(queue, job)) {
            NotSent(r.queue, job);
            return {0, QStringLiteral("you stopped the print"), false, true};
        }
        return {job, QString()};
    }

    // The jobs of the queue, asked for in pages: a server answers for so many jobs at most (CUPS
    // 500 where a job's own words are asked for, and it says so in its answer's `limit`), so a page
    // as long as the limit it applied is followed by the next, from the job after its last. A page
    // that does not move on (a server that does not page) leaves the answer marked as cut.
    QueueJobs Jobs(const QString& queue) override
    {
        QueueJobs out;
        // While jobs sent to the queue are followed, the subscription that tells their ends is
        // kept (renewed, or made anew where it lapsed). Where that request goes unanswered and the
        // look is answered, the queue is followed by its jobs list, as where it never answers.
        bool following = true;
        if (!queue.isEmpty()) {
            const std::lock_guard<std::mutex> lock(mutex_);
            following = FollowEndsLocked(queue, false);
        }
        int first = 1;
        for (int page = 0;; ++page) {
            int limit = kJobsPage;
            Answer answer = Ask(JobsRequest(queue, first, kJobsPage));
            out.answered = answer.answered;
            out.why = answer.why;
            if (!answer.answered) {
                out.jobs.clear();
                return out;
            }
            if (!answer.found)
                return out;   // no such queue: it has no jobs
            ipp_t* response = answer.response.get();
            if (ipp_attribute_t* a = ippFindAttribute(response, "limit", IPP_TAG_INTEGER);
                a && ippGetGroupTag(a) == IPP_TAG_OPERATION && ippGetInteger(a, 0) > 0)
                limit = qMin(limit, ippGetInteger(a, 0));
            int count = 0, last = 0;
            JobsOfAnswer(response, &out.jobs, &count, &last);
            if (count < limit)
                break;   // the whole rest of the queue
            if (last < first || last == std::numeric_limits<int>::max() || page >= kMostJobPages) {
                out.cut = true;
                break;
            }
            first = last + 1;
        }
        if (!following)
            SubscriptionUnanswered(queue);
        AddForgotten(queue, &out);
        if (!queue.isEmpty()) {
            const std::lock_guard<std::mutex> lock(eventsMutex_);
            QueueEvents& e = EventsOf(queue);
            e.looked.start();
            if (e.subscription > 0 && !Without(e)) {
                out.endsKept = KeptOf(e);
                out.endsTold = e.next - 1;
            }
        }
        return out;
    }

    // A look by the events alone: they are read from where the last read left them, and the
    // jobs list is left unasked unless the events cannot be trusted to hold every end since.
    std::optional<QueueJobs> Ends(const QString& queue) override
    {
        if (queue.isEmpty())
            return std::nullopt;
        int subscription = 0;
        qint64 next = 1;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            {
                const std::lock_guard<std::mutex> events(eventsMutex_);
                subscription = EventsOf(queue).subscription;
            }
            // The lease renewed where due; a subscription made anew here holds none of the ends
            // that came before it.
            if (subscription <= 0 || !FollowEndsLocked(queue, false))
                return std::nullopt;
            const std::lock_guard<std::mutex> events(eventsMutex_);
            const QueueEvents& e = EventsOf(queue);
            if (e.subscription != subscription || Without(e) || e.sent.empty())
                return std::nullopt;
            next = e.next;
        }
        const EndsRead read = ReadEnds(queue, subscription, next);
        if (read.silent) {
            QueueJobs out;
            out.why = read.why;
            return out;
        }
        if (!read.whole)
            return std::nullopt;
        QueueJobs out;
        out.answered = true;
        out.cut = out.endsOnly = true;
        const std::lock_guard<std::mutex> lock(eventsMutex_);
        const QueueEvents& e = EventsOf(queue);
        for (const auto& [id, state] : e.ended)
            out.jobs.push_back(state);
        out.endsKept = KeptOf(e);
        out.endsTold = e.next - 1;
        return out;
    }

    EndsKept KeepEnds(int readAfterMs, int readWithRenewalMs) override
    {
        EndsKept out;
        std::vector<QString> keys;
        {
            const std::lock_guard<std::mutex> lock(eventsMutex_);
            for (const auto& [key, e] : events_)
                keys.push_back(key);
        }
        for (const QString& key : keys) {
            QString queue;
            bool followed = false, cancel = false, read = false;
            int subscription = 0;
            {
                const std::lock_guard<std::mutex> lock(eventsMutex_);
                QueueEvents& e = events_[key];
                queue = e.name;
                followed = !e.sent.empty();
                if (followed)
                    e.idle.invalidate();
                else if (!e.idle.isValid())
                    e.idle.start();
                subscription = e.subscription;
                if (!followed && subscription > 0 && !e.ours && e.idle.elapsed() >= kIdleCancelMs) {
                    // One taken up from the records and never seen to be the program's own: let
                    // go of, not cancelled (its lease ends it where it is the program's).
                    e.subscription = 0;
                    continue;
                }
                cancel = !followed && subscription > 0 && e.idle.elapsed() >= kIdleCancelMs;
                read = readAfterMs >= 0 && (!e.looked.isValid() || e.looked.elapsed() >= readAfterMs);
                if (Without(e))
                    continue;
            }
            if (cancel) {
                CancelSubscription(queue, subscription);
                continue;
            }
            if (!followed)
                continue;
            out.following = true;
            {
                // The lease renewed where due, the subscription made anew where it lapsed.
                const std::lock_guard<std::mutex> lock(mutex_);
                bool renewed = false;
                if (!FollowEndsLocked(queue, false, nullptr, &renewed)) {
                    out.silent = true;
                    continue;
                }
                // The keeping talks to the server for the lease anyway: the events are read with
                // the renewal where the last read is a while ago, so that an end (a held job
                // released) is told soon, not at the slow pace of reads alone.
                if (renewed && readWithRenewalMs >= 0) {
                    const std::lock_guard<std::mutex> events(eventsMutex_);
                    const QueueEvents& e = events_[key];
                    read = read || !e.looked.isValid() || e.looked.elapsed() >= readWithRenewalMs;
                }
            }
            if (!read)
                continue;
            qint64 next = 1;
            {
                const std::lock_guard<std::mutex> lock(eventsMutex_);
                const QueueEvents& e = events_[key];
                subscription = e.subscription;
                next = e.next;
            }
            if (subscription <= 0)
                continue;
            out.read = true;
            if (ReadEnds(queue, subscription, next).silent)
                out.silent = true;
        }
        const std::lock_guard<std::mutex> lock(eventsMutex_);
        out.nextMs = -1;
        for (const auto& [key, e] : events_) {
            if (Without(e) || e.subscription <= 0)
                continue;
            qint64 due = -1;
            if (!e.sent.empty()) {
                if (e.lease != 0)
                    due = !e.leased.isValid() || e.lease < 0 ? 0 : qMax<qint64>(0, RenewalAfterMs(e) - e.leased.elapsed());
                if (readAfterMs >= 0) {
                    const qint64 read = qMax<qint64>(0, readAfterMs - (e.looked.isValid() ? e.looked.elapsed() : readAfterMs));
                    due = due < 0 ? read : qMin(due, read);
                }
            } else {
                due = qMax<qint64>(0, kIdleCancelMs - (e.idle.isValid() ? e.idle.elapsed() : 0));
            }
            if (due >= 0)
                out.nextMs = static_cast<int>(out.nextMs < 0 ? due : qMin<qint64>(out.nextMs, due));
        }
        out.endsTold = toldEnds_ != toldKept_;
        toldKept_ = toldEnds_;
        return out;
    }

    std::optional<JobState> ToldEnd(const QString& queue, int job, const QString& title) override
    {
        const std::lock_guard<std::mutex> lock(eventsMutex_);
        const QueueEvents& e = EventsOf(queue);
        const auto it = e.ended.find(job);
        if (it == e.ended.end() || (!title.isEmpty() && it->second.title != title))
            return std::nullopt;
        return it->second;
    }

private:
    // The ends of the jobs sent to a queue, as the server's events tell them. A server forgets a job
    // as it ends where it keeps no job history, and drops the oldest ended job to make room for a
    // new one where it keeps as many as it may (sooner where it keeps no document): a job may be
    // gone before any look at the queue saw it end. Its events are kept apart from its jobs, so a
    // pull subscription to the queue's ended jobs ("job-completed", read with Get-Notifications)
    // tells each end after the job has gone. The events are read only when a look misses a job
    // sent here that no look saw end: the job ended before that look, and so did its event, which
    // the server keeps among its last events of the subscription (CUPS: 100) while the run looks
    // every few jobs. A held or stopped job has not ended: it stays followed until it completes or
    // is cancelled. A server without subscriptions, or that refuses one (too many held already, by
    // anyone), or leaves the request unanswered while it answers the jobs, leaves its queue to the
    // jobs list alone for a while, then is asked again; an end no event told stays unknown.
    //
    // A subscription takes a place at the server that every user of it shares (CUPS: 100 in all,
    // MaxSubscriptions): the program's is cancelled once it follows nothing and as the program
    // closes, and it is asked for with a lease, renewed while it follows jobs, so that one left by a
    // program that was killed lapses by itself. It carries a mark of its own (notify-user-data):
    // the program's, this start's and the database's (EndsMark), kept with the print records; one
    // the records of an earlier start name is taken up, renewed, read on and cancelled only where
    // the server shows that very mark and the mark names this database, never another copy's of
    // the program (same user, same queue) that holds that number.
    //
    // An event tells a job by its number, which the server gives anew after it lost its jobs
    // (numbering from 1 again), to anyone's job: an end counts only for the job of that number
    // whose title is the one sent. The program's titles name the form and the moment of its send,
    // so no job of another user or of the server's earlier life carries one.
    struct QueueEvents {
        QString name;                         // the queue's name as the program sends it
        int subscription = 0;                 // the subscription to the queue's job ends; 0: none
        bool ours = false;                    // it is the program's own: made by this start, or
                                              // taken up and seen to carry the mark recorded
        QByteArray mark;                      // the mark it carries (made) or was recorded with
        QElapsedTimer without;                // since the server refused a subscription for the
                                              // queue, or left the request unanswered while it
                                              // answered the job that followed it
        qint64 next = 1;                      // the sequence number of the next event to read
        int lease = -1;                       // the lease the server granted, in seconds; 0: none
                                              // lapses; -1: not known (one an earlier start made)
        QElapsedTimer leased;                 // since the request that set its lease went
        QElapsedTimer idle;                   // since no job sent there is followed
        QElapsedTimer looked;                 // since its jobs or events were read (or the first
                                              // job went there)
        std::map<int, QByteArray> sent;       // jobs sent not yet seen ended: number -> title
        std::map<int, JobState> ended;        // jobs whose end an event told, the last so many
        int kept = 0;                         // the events the server keeps of the subscription, as
                                              // seen where it dropped some; 0: not seen yet
        int held = 0;                         // the most events it was seen to hold at once
        int said = 0;                         // the events it says it keeps; 0: not said
        int leaseMost = -1;                   // the longest lease it says it grants
                                              // (notify-lease-duration-supported); -1: not said
    };
    // The fewest events a server is taken to keep of a subscription until it is seen to hold
    // more (CUPS keeps 100 unless set lower, MaxEvents). Each read asks again for the events read
    // before, as many as it was seen to hold: the number it holds then grows with every read,
    // and where it dropped only events already read, it is seen to keep that many, before an end
    // not yet read is lost.
    static constexpr int kEventsAtLeast = 10;
    static int KeptOf(const QueueEvents& e)
    {
        return e.kept > 0 ? e.kept : e.said > 0 ? qMax(e.said, e.held) : qMax(kEventsAtLeast, e.held);
    }
    // The lease asked for a subscription, in seconds: five minutes, renewed while jobs sent to the
    // queue are followed (Spooler::KeepEnds, at the pace of the lease, whatever looks at the jobs),
    // so that one a killed program left holds its place at the server five minutes at most. A
    // server may grant less (MaxLeaseDuration); the lease granted is the one renewed by. Once
    // nothing sent there has been followed for a while, the subscription is cancelled.
    static constexpr int kLeaseAsked = 300;
    // A subscription whose server says nothing of the lease it granted is renewed as if it
    // granted this much.
    static constexpr int kUnsaidLeaseSeconds = 60;
    // A subscription is cancelled this long after the last job it followed was seen to end (the
    // keeping is told of the end at once), unless another job went there meanwhile.
    static constexpr qint64 kIdleCancelMs = 10000;
    // A queue whose subscription the server refused or left unanswered is asked for one again
    // after this long.
    static constexpr qint64 kWithoutRetryMs = 10 * 60 * 1000;
    // True while the queue is followed by its jobs list alone (the server refused a subscription,
    // or left the request unanswered).
    static bool Without(const QueueEvents& e) { return e.without.isValid() && e.without.elapsed() < kWithoutRetryMs; }
    // Jobs remembered a queue at most (the oldest numbers go first).
    static constexpr size_t kMostRemembered = 5000;

    QueueEvents& EventsOf(const QString& queue)
    {
        QueueEvents& e = events_[queue.toCaseFolded()];
        if (e.name.isEmpty())
            e.name = queue;
        return e;
    }

    template <class Map>
    static void Bound(Map* map)
    {
        while (map->size() > kMostRemembered)
            map->erase(map->begin());
    }

    // The queue's last job followed was seen to end (or did not go): its subscription follows
    // nothing from now, and is cancelled kIdleCancelMs later.
    static void FollowsNothingFromNow(QueueEvents& e)
    {
        if (e.sent.empty() && !e.idle.isValid())
            e.idle.start();
    }

    EndsFollowed FollowedEnds(const QString& queue) override
    {
        const std::lock_guard<std::mutex> lock(eventsMutex_);
        const QueueEvents& e = EventsOf(queue);
        return e.subscription > 0 ? EndsFollowed{e.subscription, e.next, e.mark} : EndsFollowed{};
    }

    // The subscription an earlier start kept is taken up where the queue has none yet and its
    // recorded mark names this database: its lease is renewed at the next look (the server says
    // then whether it still has it, under that mark), and its events read from where that start
    // left them. Another's (a copy of the database elsewhere) is not: the job is followed by the
    // queue's jobs list and the subscription in use.
    void FollowAgain(const QString& queue, int job, const QString& title, const EndsFollowed& ends) override
    {
        if (job <= 0 || ends.subscription <= 0 || ends.next <= 0 || ends.next > std::numeric_limits<int>::max())
            return;
        const bool owners = OwnersMark(ends.mark);
        const std::lock_guard<std::mutex> lock(eventsMutex_);
        QueueEvents& e = EventsOf(queue);
        if (e.subscription == 0 && !Without(e) && owners) {
            e.subscription = ends.subscription;
            e.ours = false;
            e.mark = ends.mark;
            e.next = ends.next;
            e.lease = -1;
            e.leased.invalidate();
        }
        // One subscription a queue: the job is followed by the one in use, which tells its end
        // where it was made before the job ended.
        e.sent.emplace(job, title.toUtf8());
        e.idle.invalidate();
        if (e.subscription == ends.subscription && e.mark == ends.mark)
            e.next = qMin(e.next, ends.next);
    }

    // The lease a server's answer grants (notify-lease-duration), or -1 where it names none.
    static int GrantedLease(ipp_t* response)
    {
        ipp_attribute_t* a = ippFindAttribute(response, "notify-lease-duration", IPP_TAG_INTEGER);
        return a && ippGetInteger(a, 0) >= 0 ? ippGetInteger(a, 0) : -1;
    }

    // The lease the server grants the one asked, as the queue's attributes say its longest; -1
    // where they did not say.
    static int LeaseGranted(const QueueEvents& e) { return e.leaseMost > 0 ? qMin(kLeaseAsked, e.leaseMost) : -1; }

    // When a lease granted is renewed: a while before it ends, no sooner. The server counts a lease
    // in whole seconds from the second it granted it, so it may end up to a second early; the
    // renewal then comes a quarter of the lease before (a second at least, a minute at most, half
    // of a very short lease). The clock runs from when the request that set the lease went.
    static qint64 RenewalAfterMs(const QueueEvents& e)
    {
        const qint64 lasting = qMax<qint64>(0, e.lease * 1000LL - 1000);
        const qint64 before = qMin(qBound(qint64{1000}, e.lease * 250LL, qint64{60000}), lasting / 2);
        return qMax<qint64>(kLeastRenewalMs, lasting - before);
    }
    static constexpr qint64 kLeastRenewalMs = 500;
    // True when the subscription's lease is to be renewed now (one not known is renewed at once).
    static bool RenewalDue(const QueueEvents& e)
    {
        return e.lease != 0 && (e.lease < 0 || !e.leased.isValid() || e.leased.elapsed() >= RenewalAfterMs(e));
    }

    // A Renew-Subscription, Get-Subscription-Attributes or Cancel-Subscription of the queue's
    // subscription.
    static ipp_t* SubscriptionRequest(ipp_op_t operation, const QByteArray& uri, int subscription)
    {
        ipp_t* request = ippNewRequest(operation);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-id", subscription);
        return request;
    }

    // The server is to tell the queue's job ends (a subscription made, or its lease renewed when
    // due). Before a job goes (`forJob`), and at a look while jobs sent to the queue are followed:
    // a subscription that lapsed meanwhile is made anew, so that the ends still to come are told.
    // *renewed, where given, says whether a renewal went and was answered. False when the server
    // did not answer (Why says why). Called with the lock held.
    bool FollowEndsLocked(const QString& queue, bool forJob, const std::atomic<bool>* stop = nullptr, bool* renewed = nullptr)
    {
        if (renewed)
            *renewed = false;
        int subscription = 0;
        bool ours = false;
        QByteArray mark;
        {
            const std::lock_guard<std::mutex> lock(eventsMutex_);
            const QueueEvents& e = EventsOf(queue);
            if (Without(e))
                return true;
            if (!forJob && e.sent.empty())
                return true;   // nothing of the program's to follow there
            if (e.subscription > 0 && e.ours && !RenewalDue(e))
                return true;
            subscription = e.subscription;
            ours = e.ours;
            mark = e.mark;
        }
        const QByteArray uri = QueueUri(queue);
        if (subscription > 0 && !ours) {
            // One the records of an earlier start named: kept only where it carries the mark
            // recorded with it.
            const Owned owned = OwnedLease(uri, subscription, mark, stop);
            if (owned.silent)
                return false;
            const std::lock_guard<std::mutex> lock(eventsMutex_);
            QueueEvents& e = EventsOf(queue);
            if (e.subscription != subscription)
                return true;
            if (owned.ours) {
                e.ours = true;
                e.lease = owned.lease;
            } else {
                // Gone, or another's under that number: the ends it held are not the program's to
                // read, and a new one follows the jobs from here.
                e.subscription = 0;
                subscription = 0;
            }
        }
        if (subscription > 0) {
            ipp_t* request = SubscriptionRequest(IPP_OP_RENEW_SUBSCRIPTION, uri, subscription);
            ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-lease-duration", kLeaseAsked);
            QElapsedTimer went;
            went.start();
            const Answer answer = AskLocked(request, stop);
            if (Silent(answer))
                return false;
            // The lease granted, as the answer or the queue's attributes say, or else as the
            // subscription's own attributes tell it.
            int granted = answer.found ? GrantedLease(answer.response.get()) : -1;
            if (answer.found && granted < 0) {
                {
                    const std::lock_guard<std::mutex> lock(eventsMutex_);
                    granted = LeaseGranted(EventsOf(queue));
                }
                if (granted < 0)
                    granted = OwnedLease(uri, subscription, mark, stop).lease;
            }
            const std::lock_guard<std::mutex> lock(eventsMutex_);
            QueueEvents& e = EventsOf(queue);
            if (e.subscription != subscription)
                return true;
            if (answer.found) {
                e.lease = granted >= 0 ? granted : kUnsaidLeaseSeconds;
                e.leased = went;
                if (renewed)
                    *renewed = true;
                return true;
            }
            // The subscription lapsed (or the server started anew): the ends it held are lost,
            // and a new one follows the jobs from here.
            e.subscription = 0;
            e.ours = false;
        }
        const QByteArray made = EndsMark(start_);
        ipp_t* request = ippNewRequest(IPP_OP_CREATE_PRINTER_SUBSCRIPTIONS);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        ippAddString(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_KEYWORD, "notify-pull-method", nullptr, "ippget");
        ippAddString(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_KEYWORD, "notify-events", nullptr, "job-completed");
        ippAddInteger(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_INTEGER, "notify-lease-duration", kLeaseAsked);
        ippAddOctetString(request, IPP_TAG_SUBSCRIPTION, "notify-user-data", made.constData(), static_cast<int>(made.size()));
        QElapsedTimer went;
        went.start();
        const Answer answer = AskLocked(request, stop);
        if (Silent(answer))
            return false;
        ipp_attribute_t* id = answer.found ? ippFindAttribute(answer.response.get(), "notify-subscription-id", IPP_TAG_INTEGER) : nullptr;
        const int madeId = id ? ippGetInteger(id, 0) : 0;
        // The lease granted: CUPS leaves it out of its answer, and grants less than asked where
        // it caps leases (the queue's attributes say its longest); it is asked for where not said.
        int lease = madeId > 0 ? GrantedLease(answer.response.get()) : -1;
        if (madeId > 0 && lease < 0) {
            {
                const std::lock_guard<std::mutex> lock(eventsMutex_);
                lease = LeaseGranted(EventsOf(queue));
            }
            if (lease < 0)
                lease = OwnedLease(uri, madeId, made, stop).lease;
        }
        const std::lock_guard<std::mutex> lock(eventsMutex_);
        QueueEvents& e = EventsOf(queue);
        if (madeId > 0) {
            e.subscription = madeId;
            e.ours = true;
            e.mark = made;
            e.next = 1;
            e.held = 0;
            e.lease = lease >= 0 ? lease : kUnsaidLeaseSeconds;
            e.leased = went;
            e.without.invalidate();
        } else {
            // Refused (too many subscriptions at the server, or none taken there): the queue is
            // followed by its jobs list, and asked again after a while.
            e.without.start();
        }
        return true;
    }

    // What the server holds under a subscription's number: whether it is the one the program
    // made or recorded (that very mark, this user's, for that queue), and its lease (-1 where not
    // said).
    struct Owned {
        bool silent = false;
        bool ours = false;
        int lease = -1;
    };
    // Called with the lock held.
    Owned OwnedLease(const QByteArray& uri, int subscription, const QByteArray& expected, const std::atomic<bool>* stop)
    {
        ipp_t* request = SubscriptionRequest(IPP_OP_GET_SUBSCRIPTION_ATTRIBUTES, uri, subscription);
        static const char* const wanted[] = {"notify-lease-duration", "notify-user-data", "notify-subscriber-user-name",
                                             "notify-printer-uri"};
        ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 4, nullptr, wanted);
        const Answer answer = AskLocked(request, stop);
        Owned owned;
        owned.silent = Silent(answer);
        if (!answer.found)
            return owned;
        ipp_t* response = answer.response.get();
        owned.lease = GrantedLease(response);
        int length = 0;
        ipp_attribute_t* data = ippFindAttribute(response, "notify-user-data", IPP_TAG_STRING);
        const void* mark = data ? ippGetOctetString(data, 0, &length) : nullptr;
        ipp_attribute_t* user = ippFindAttribute(response, "notify-subscriber-user-name", IPP_TAG_NAME);
        ipp_attribute_t* printer = ippFindAttribute(response, "notify-printer-uri", IPP_TAG_URI);
        owned.ours = mark && !expected.isEmpty() && QByteArray(static_cast<const char*>(mark), length) == expected
                     && user && QByteArray(ippGetString(user, 0, nullptr)) == QByteArray(cupsUser())
                     && (!printer || QueueOfUri(ippGetString(printer, 0, nullptr)).compare(QueueOfUri(uri.constData()), Qt::CaseInsensitive) == 0);
        return owned;
    }

    // Nothing sent to the queue is followed any more, or the program closes (`last`): its
    // subscription is cancelled, which frees its place at the server. Gone or cancelled, the queue
    // has none from here; one that did not answer is asked again later. False where the server
    // did not answer.
    bool CancelSubscription(const QString& queue, int subscription, bool last = false)
    {
        bool silent = false;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            silent = Silent(AskLocked(SubscriptionRequest(IPP_OP_CANCEL_SUBSCRIPTION, QueueUri(queue), subscription), nullptr, last));
        }
        const std::lock_guard<std::mutex> lock(eventsMutex_);
        QueueEvents& e = EventsOf(queue);
        if (silent) {
            e.idle.start();
            return false;
        }
        if (e.subscription == subscription && (e.sent.empty() || last)) {
            e.subscription = 0;
            e.ours = false;
            e.next = 1;
            e.held = 0;
        }
        return true;
    }

public:
    // The program closes: the subscriptions it holds are cancelled, within what is left of the
    // close's short wait; a server that does not answer is not asked more. The events a
    // subscription holds are read before it goes where jobs sent to its queue are still followed:
    // a job that ended just before the close (its end not read yet, the server keeping no job
    // history) is told then (ToldEnd), not lost with the subscription.
    void LetGo() override
    {
        struct Held {
            QString queue;
            int subscription = 0;
            qint64 next = 1;
            bool following = false;
        };
        std::vector<Held> held;
        {
            const std::lock_guard<std::mutex> lock(eventsMutex_);
            for (const auto& [key, e] : events_)
                if (e.subscription > 0 && e.ours)
                    held.push_back({e.name, e.subscription, e.next, !e.sent.empty()});
        }
        for (const Held& h : held) {
            if (h.following && ReadEnds(h.queue, h.subscription, h.next, true).silent)
                break;
            if (!CancelSubscription(h.queue, h.subscription, true))
                break;
        }
    }

private:
    // The subscription for the queue went unanswered, and the server then answered the job: the
    // queue is followed by its jobs list for a while.
    void SubscriptionUnanswered(const QString& queue)
    {
        const std::lock_guard<std::mutex> lock(eventsMutex_);
        EventsOf(queue).without.start();
    }

    // The last request had no answer at all (as against one the server refused).
    bool Silent(const Answer& answer) const
    {
        return !answer.answered && (timedOut_ || cutoff_.Closing() || Unanswered(cupsLastError()));
    }

    // A job the server made for the queue: followed until an end is seen.
    void Sending(const QString& queue, int job, const QByteArray& title)
    {
        const std::lock_guard<std::mutex> lock(eventsMutex_);
        QueueEvents& e = EventsOf(queue);
        e.sent[job] = title;
        e.idle.invalidate();
        // A job going is no read: the ends that came since the last read wait to be read all the
        // same (the keeping reads them at its pace while the run sends).
        if (!e.looked.isValid())
            e.looked.start();
        // An end told of an earlier job of that number is not this one's.
        e.ended.erase(job);
        Bound(&e.sent);
    }

    // A job that did not go whole and was cancelled: no end of it is looked for.
    void NotSent(const QString& queue, int job)
    {
        const std::lock_guard<std::mutex> lock(eventsMutex_);
        QueueEvents& e = EventsOf(queue);
        e.sent.erase(job);
        FollowsNothingFromNow(e);
    }

    // The job of that number in a look's answer that is the one sent under `title`; null where
    // the answer has none, or has that number only under another title (another user's job, or
    // one of the server's earlier life).
    static const JobState* SameJob(const std::vector<JobState>& jobs, int id, const QByteArray& title)
    {
        for (const JobState& j : jobs)
            if (j.id == id && (title.isEmpty() || j.title.toUtf8() == title))
                return &j;
        return nullptr;
    }

    // Adds to a look at the queue the jobs sent here that ended and that the server no longer
    // keeps, their ends as its events told them. A job missing from a whole answer ended before
    // it; its event is read now.
    void AddForgotten(const QString& queue, QueueJobs* out)
    {
        if (queue.isEmpty() || !out->answered)
            return;
        int subscription = 0;
        qint64 next = 1;
        bool missing = false;
        {
            const std::lock_guard<std::mutex> lock(eventsMutex_);
            QueueEvents& e = EventsOf(queue);
            for (auto it = e.sent.begin(); it != e.sent.end();) {
                const JobState* listed = SameJob(out->jobs, it->first, it->second);
                if (listed && Ended(listed->phase)) {
                    // Kept as told: a later look finds it there once the server has let the job go.
                    JobState end = *listed;
                    end.forgotten = true;
                    e.ended[it->first] = end;
                    ++toldEnds_;
                    it = e.sent.erase(it);
                    FollowsNothingFromNow(e);
                    continue;
                }
                missing = missing || (!listed && !out->cut);
                ++it;
            }
            if (missing && e.subscription > 0) {
                subscription = e.subscription;
                next = e.next;
            }
        }
        if (subscription > 0) {
            ReadEnds(queue, subscription, next);
            // A server that started anew numbers its events from what it last saved of the
            // subscription, which may lie before the events read already: an end still missing is
            // looked for among every event it keeps (the titles keep another job's end apart).
            if (next > 1 && StillMissing(queue, out->jobs))
                ReadEnds(queue, subscription, 1);
        }
        const std::lock_guard<std::mutex> lock(eventsMutex_);
        QueueEvents& e = EventsOf(queue);
        // A job missing from a whole answer that no event told of ended unseen: whether it printed
        // is not known, and no later look will tell.
        if (missing && !out->cut) {
            for (auto it = e.sent.begin(); it != e.sent.end();)
                it = SameJob(out->jobs, it->first, it->second) ? std::next(it) : e.sent.erase(it);
            FollowsNothingFromNow(e);
        }
        for (const auto& [id, state] : e.ended)
            if (!SameJob(out->jobs, id, state.title.toUtf8()))
                out->jobs.push_back(state);
    }

    // True when a job sent to the queue is neither in the look's answer nor told ended.
    bool StillMissing(const QString& queue, const std::vector<JobState>& jobs)
    {
        const std::lock_guard<std::mutex> lock(eventsMutex_);
        const QueueEvents& e = EventsOf(queue);
        for (const auto& [id, title] : e.sent)
            if (!SameJob(jobs, id, title))
                return true;
        return false;
    }

    // What a read of the events came to.
    struct EndsRead {
        bool whole = false;    // answered, the subscription still held, no end dropped unread
        bool lost = false;     // the server dropped events not yet read
        bool silent = false;   // the server did not answer (why says why)
        QString why;
    };

    // Reads the events of the subscription from sequence number `next` on: the ends of the jobs
    // sent to the queue are kept. A sequence number out of the server's range (none, or at the
    // largest a request can name) is no event of this subscription's.
    // `last`: one of the requests the program's close still lets go.
    EndsRead ReadEnds(const QString& queue, int subscription, qint64 next, bool last = false)
    {
        EndsRead read;
        if (next > std::numeric_limits<int>::max())
            return read;
        // The events read before are asked for again, as many as the server was seen to hold at
        // once: what it holds of them tells how many it keeps.
        qint64 asked = next;
        {
            const std::lock_guard<std::mutex> lock(eventsMutex_);
            asked = qMax<qint64>(1, next - KeptOf(EventsOf(queue)));
        }
        ipp_t* request = ippNewRequest(IPP_OP_GET_NOTIFICATIONS);
        const QByteArray uri = QueueUri(queue);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-ids", subscription);
        ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-sequence-numbers", static_cast<int>(asked));
        ippAddBoolean(request, IPP_TAG_OPERATION, "notify-wait", 0);
        Answer answer;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            answer = AskLocked(request, nullptr, last);
        }
        read.silent = Silent(answer);
        read.why = answer.why;
        if (!answer.answered)
            return read;
        const std::lock_guard<std::mutex> lock(eventsMutex_);
        QueueEvents& e = EventsOf(queue);
        e.looked.start();
        if (e.subscription != subscription)
            return read;
        if (!answer.found) {
            // The subscription is gone (its lease lapsed, the server started anew): a new one is
            // made as the next job goes, or at the next look while jobs sent here are followed.
            e.subscription = 0;
            return read;
        }
        ipp_t* response = answer.response.get();
        // The first event the server still holds from `next` on, and how many it holds: a first
        // past `next` says it dropped events not yet read (every client's ends count against what
        // it keeps), and then it holds as many as it keeps.
        int first = 0, held = 0;
        // The same from the first event asked for, those read before included.
        int firstAsked = 0, heldAsked = 0;
        for (ipp_attribute_t* a = ippFirstAttribute(response); a;) {
            while (a && ippGetGroupTag(a) != IPP_TAG_EVENT_NOTIFICATION)
                a = ippNextAttribute(response);
            if (!a)
                break;
            int sequence = 0, job = 0, state = 0, from = 0;
            QByteArray name;
            bool named = false;
            QStringList reasons;
            for (; a && ippGetGroupTag(a) == IPP_TAG_EVENT_NOTIFICATION; a = ippNextAttribute(response)) {
                const char* attribute = ippGetName(a);
                if (!attribute)
                    break;   // the separator between two events
                if (!strcmp(attribute, "notify-sequence-number") && ippGetValueTag(a) == IPP_TAG_INTEGER)
                    sequence = ippGetInteger(a, 0);
                else if (!strcmp(attribute, "notify-subscription-id") && ippGetValueTag(a) == IPP_TAG_INTEGER)
                    from = ippGetInteger(a, 0);
                else if (!strcmp(attribute, "notify-job-id") && ippGetValueTag(a) == IPP_TAG_INTEGER)
                    job = ippGetInteger(a, 0);
                else if (!strcmp(attribute, "job-state") && ippGetValueTag(a) == IPP_TAG_ENUM)
                    state = ippGetInteger(a, 0);
                else if (!strcmp(attribute, "job-name") && ippGetString(a, 0, nullptr)) {
                    name = ippGetString(a, 0, nullptr);
                    named = true;
                } else if (!strcmp(attribute, "job-state-reasons"))
                    for (int i = 0; i < ippGetCount(a); ++i)
                        if (const QString r = QString::fromUtf8(ippGetString(a, i, nullptr)); r != QLatin1String("none"))
                            reasons << r;
            }
            if (a && !ippGetName(a))
                a = ippNextAttribute(response);
            if (from != subscription || sequence <= 0 || sequence < asked)
                continue;
            firstAsked = firstAsked > 0 ? qMin(firstAsked, sequence) : sequence;
            ++heldAsked;
            if (sequence < next)
                continue;   // read before
            first = first > 0 ? qMin(first, sequence) : sequence;
            ++held;
            e.next = qMax(e.next, static_cast<qint64>(sequence) + 1);
            const auto sent = e.sent.find(job);
            if (sent == e.sent.end() || state < IPP_JSTATE_CANCELED || state > IPP_JSTATE_COMPLETED)
                continue;
            // The end of a job of that number under another title (or none) is another job's.
            if (!named || (!sent->second.isEmpty() && name != sent->second))
                continue;
            JobState end;
            end.answered = end.found = end.forgotten = true;
            end.id = job;
            end.queue = queue;
            end.title = QString::fromUtf8(sent->second);
            end.phase = PhaseOf(state);
            end.reasons = reasons;
            e.ended[job] = end;
            e.sent.erase(sent);
            FollowsNothingFromNow(e);
            ++toldEnds_;
        }
        e.held = qMax(e.held, heldAsked);
        if (firstAsked > asked && heldAsked > 0) {
            // The server dropped events to keep the last so many: it holds as many as it keeps.
            e.kept = heldAsked;
        } else if (e.kept > 0 && heldAsked > e.kept) {
            e.kept = heldAsked;
        }
        if (first > next && held > 0) {
            // Ends of jobs sent here may have gone unread: those not found stay not known. From
            // now on the events are read before the server can drop them.
            read.lost = true;
        }
        // A subscription at the last sequence number a request can name tells no more: a new one
        // is made as the next job goes.
        if (e.next > std::numeric_limits<int>::max())
            e.subscription = 0;
        Bound(&e.ended);
        read.whole = !read.lost && e.subscription == subscription;
        return read;
    }

    // Jobs asked for a page, at most what a server answers for at once (CUPS: 500).
    static constexpr int kJobsPage = 500;
    // Pages of one look at most (a million jobs): a server that seems to page for ever is cut there.
    static constexpr int kMostJobPages = 2000;

    // A Get-Jobs for the user's jobs of the queue (every queue's where it is empty), completed ones
    // included, from job number `first` on, `limit` of them at most.
    static ipp_t* JobsRequest(const QString& queue, int first, int limit)
    {
        ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
        const QByteArray uri = queue.isEmpty() ? QByteArray("ipp://localhost/") : QueueUri(queue);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        // Completed jobs too: one that completed between two looks is seen completed, not gone.
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
        ippAddBoolean(request, IPP_TAG_OPERATION, "my-jobs", 1);
        ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "first-job-id", first);
        ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "limit", limit);
        static const char* const wanted[] = {"job-id", "job-state", "job-name", "job-printer-uri", "job-state-reasons",
                                             "job-printer-state-message"};
        ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 6, nullptr, wanted);
        return request;
    }

    // Adds the jobs of a Get-Jobs answer to *jobs; *count says how many the answer held, *last
    // the highest number among them.
    static void JobsOfAnswer(ipp_t* response, std::vector<JobState>* jobs, int* count, int* last)
    {
        *count = 0;
        *last = 0;
        ipp_attribute_t* a = ippFirstAttribute(response);
        while (a) {
            while (a && ippGetGroupTag(a) != IPP_TAG_JOB)
                a = ippNextAttribute(response);
            if (!a)
                break;
            JobState job;
            job.answered = job.found = true;
            QStringList reasons;
            for (; a && ippGetGroupTag(a) == IPP_TAG_JOB; a = ippNextAttribute(response)) {
                const char* name = ippGetName(a);
                if (!name)
                    continue;
                const QByteArray n(name);
                if (n == "job-id" && ippGetValueTag(a) == IPP_TAG_INTEGER)
                    job.id = ippGetInteger(a, 0);
                else if (n == "job-state" && ippGetValueTag(a) == IPP_TAG_ENUM)
                    job.phase = PhaseOf(ippGetInteger(a, 0));
                else if (n == "job-name")
                    job.title = QString::fromUtf8(ippGetString(a, 0, nullptr));
                else if (n == "job-printer-uri")
                    job.queue = QueueOfUri(ippGetString(a, 0, nullptr));
                else if (n == "job-printer-state-message")
                    job.message = QString::fromUtf8(ippGetString(a, 0, nullptr)).trimmed();
                else if (n == "job-state-reasons")
                    for (int i = 0; i < ippGetCount(a); ++i)
                        if (const QString r = QString::fromUtf8(ippGetString(a, i, nullptr)); r != QLatin1String("none"))
                            reasons << r;
            }
            job.reasons = reasons;
            ++*count;
            *last = qMax(*last, job.id);
            if (job.id > 0)
                jobs->push_back(std::move(job));
        }
    }

private:
    // Sends the request (which it takes over) on a connection of its own and reads the answer.
    Answer Ask(ipp_t* request)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return AskLocked(request);
    }

    // Ask, with the lock held; `stop`, where given, the user's stop of the print it is made for;
    // `last`, one the program's close lets go (Begin).
    Answer AskLocked(ipp_t* request, const std::atomic<bool>* stop = nullptr, bool last = false)
    {
        Answer answer;
        http_t* http = Begin(kQuick, 0, stop, last);
        if (!http) {
            End(kQuick);
            ippDelete(request);
            answer.why = Why();
            return answer;
        }
        const ipp_op_t operation = ippGetOperation(request);
        CountSpooler(operation == IPP_OP_GET_JOBS || operation == IPP_OP_GET_NOTIFICATIONS ? SpoolerCount::Look : SpoolerCount::Request);
        Response response(Exchange(http, request));
        const ipp_status_t status = cupsLastError();
        if (End(kQuick))
            response.reset();   // an answer cut short is no answer
        else if (status == IPP_STATUS_ERROR_NOT_FOUND) {
            answer.answered = true;
            return answer;
        }
        if (!response || !Successful(status)) {
            answer.why = Why();
            // A request the server did not answer leaves the connection in doubt: the next one
            // connects again.
            if (timedOut_ || !response || Unanswered(status))
                Drop(kQuick);
            return answer;
        }
        answer.answered = true;
        answer.found = true;
        answer.response = std::move(response);
        return answer;
    }

    // Sends the request (which it takes over) on the quick connection and reads the answer, within
    // the request's limit (Begin).
    ipp_t* Exchange(http_t* http, ipp_t* request, bool* went = nullptr)
    {
        http_status_t sent = cupsSendRequest(http, request, "/", 0);
        if (sent != HTTP_STATUS_CONTINUE && sent != HTTP_STATUS_OK && !cutoff_.Passed() && (!cutoff_.Closing() || last_)) {
            // A kept connection the server closed meanwhile (or the close shut under a request in
            // flight): the request did not go, and goes once more on a new connection.
            Drop(kQuick);
            if ((http = Connection(kQuick)))
                sent = cupsSendRequest(http, request, "/", 0);
        }
        ippDelete(request);
        if (!http || (sent != HTTP_STATUS_CONTINUE && sent != HTTP_STATUS_OK))
            return nullptr;
        if (went)
            *went = true;
        return cupsGetResponse(http, "/");
    }

    // The document goes in pieces, each one handed over counting as the request moving (the
    // clock also sees the server take what was handed over). False when it did not all go.
    bool WriteDocument(http_t* http, const QByteArray& pdf)
    {
        constexpr qsizetype kPiece = 32 * 1024;
        for (qsizetype at = 0; at < pdf.size(); at += kPiece) {
            const qsizetype n = qMin(kPiece, pdf.size() - at);
            if (cupsWriteRequestData(http, pdf.constData() + at, static_cast<size_t>(n)) != HTTP_STATUS_CONTINUE)
                return false;
            cutoff_.Moved();
        }
        return true;
    }

    // Cancels a job of the program's own that cannot print, as a request of its own; true when the
    // server cancelled it. At the program's close too: a job it began and did not send whole would
    // stay at the server for good, waiting for the rest of its document. Called with the lock held.
    bool CancelJob(const QByteArray& queue, int job)
    {
        http_t* http = Begin(kLimited, 0, nullptr, cutoff_.Closing());
        CountSpooler(SpoolerCount::Request);
        const bool cancelled = http && cupsCancelJob2(http, queue.constData(), job, 0) == IPP_STATUS_OK;
        End(kLimited);
        return cancelled;
    }

    // A Create-Job went and its answer did not come: the job the server may have made for it
    // (this user's, on that queue, under the print's own title, not yet ended) is cancelled.
    // The title carries the moment of the print, so it names this print's job alone. Called with
    // the lock held.
    void CancelMade(const QString& queue, const QByteArray& title)
    {
        if (cutoff_.Closing())
            return;
        ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
        const QByteArray uri = QueueUri(queue);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "not-completed");
        ippAddBoolean(request, IPP_TAG_OPERATION, "my-jobs", 1);
        static const char* const wanted[] = {"job-id", "job-name", "job-originating-user-name"};
        ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, wanted);
        const Answer answer = AskLocked(request);
        if (!answer.found)
            return;
        const QByteArray user(cupsUser());
        std::vector<int> made;
        ipp_t* response = answer.response.get();
        for (ipp_attribute_t* a = ippFirstAttribute(response); a;) {
            while (a && ippGetGroupTag(a) != IPP_TAG_JOB)
                a = ippNextAttribute(response);
            if (!a)
                break;
            int id = 0;
            QByteArray name, owner = user;
            for (; a && ippGetGroupTag(a) == IPP_TAG_JOB; a = ippNextAttribute(response)) {
                const char* n = ippGetName(a);
                if (!n)
                    continue;
                if (!strcmp(n, "job-id") && ippGetValueTag(a) == IPP_TAG_INTEGER)
                    id = ippGetInteger(a, 0);
                else if (!strcmp(n, "job-name"))
                    name = ippGetString(a, 0, nullptr);
                else if (!strcmp(n, "job-originating-user-name"))
                    owner = ippGetString(a, 0, nullptr);
            }
            if (id > 0 && name == title && owner == user)
                made.push_back(id);
        }
        const QByteArray q = queue.toUtf8();
        for (const int id : made)
            CancelJob(q, id);
    }

    // Two connections are kept for the run. The quick one carries the requests whose answer is
    // read here (Ask): it has no time limit of the library's, which would wait on the connection
    // before every piece of an answer it reads (a system call each, most of the CPU a print spent);
    // the request's own limit (Cutoff) holds it. The limited one carries what the library sends
    // and reads by itself (the list of queues with their default, a job's document): the library's
    // limit is set on it too, when it is made.
    enum Kind { kQuick, kLimited };

    // A request starts on the connection of that kind: its limit runs from here. Null when the
    // server cannot be reached or the program is closing (Why says why). End follows, whatever
    // came of it. Called with the lock held.
    //
    // A request may go on as long as the server moves; the bound guards against one that trickles
    // forever: twelve limits, and a second for every 2 KB the request sends (a line far slower
    // than any a print goes on).
    //
    // `last`: the program is closing, and this is one of the requests the close still lets go (the
    // cancel of a job it left half sent, the read and the cancel of a subscription it holds),
    // within what is left of the close's short wait (the close waits for them).
    http_t* Begin(Kind kind, qsizetype sending = 0, const std::atomic<bool>* stop = nullptr, bool last = false)
    {
        timedOut_ = false;
        overBound_ = false;
        stopped_ = false;
        last_ = last;
        int limit = RequestLimitMs();
        if (last) {
            const long long left = closeBy_ > 0 ? closeBy_ - NowMs() : kLastLimitMs;
            if (left <= 0)
                return nullptr;
            limit = static_cast<int>(qMin<long long>(limit, left));
        }
        boundMs_ = last ? limit : 12LL * limit + static_cast<long long>(sending) * 1000 / 2048;
        // A request made for a wait the user can give up ends when it is given up.
        if (!stop && !last)
            stop = StopOfThisWork();
        if (!cutoff_.Start(limit, boundMs_, stop, last) || cutoff_.Stopped())
            return nullptr;
        return Connection(kind);
    }

    // The request has ended. True when it was cut short (its limit passed, or the program is
    // closing): its connection, in the middle of an answer, is dropped.
    bool End(Kind kind)
    {
        if (cutoff_.Stop()) {
            timedOut_ = true;
            overBound_ = cutoff_.OverBound();
            stopped_ = cutoff_.Stopped();
        }
        // The close cuts every request but those it still lets go, whose answers count.
        const bool cut = timedOut_ || (cutoff_.Closing() && !last_);
        if (cut)
            Drop(kind);
        // A silence is remembered until a request is answered again.
        {
            const std::lock_guard<std::mutex> lock(silenceMutex_);
            if (timedOut_ && !stopped_ && !cutoff_.Closing()) {
                silence_ = std::chrono::steady_clock::now();
                silenceWhy_ = Why();
            } else if (!cut) {
                silence_.reset();
            }
        }
        return cut;
    }

    // The connection of that kind, made when there is none; null when the server cannot be
    // reached (Why says why). Called with the lock held, within a request.
    http_t* Connection(Kind kind)
    {
        Kept& k = kept_[kind];
        // A server closes a connection left idle a while: one idle that long is made anew rather
        // than found closed by the next request.
        if (k.http && ((k.idle.isValid() && k.idle.elapsed() > kIdleMs) || Closed(k.http.get())))
            Drop(kind);
        k.idle.start();
        if (!k.http && (!cutoff_.Closing() || last_))
            k.http = Connect(kind == kLimited);
        cutoff_.Use(k.http.get());
        return k.http.get();
    }

    // A kept connection that cannot carry the next request: the server's last answer closed it
    // (Connection: close), or it closed it since (or sent what no request asked for). The library
    // would connect again by itself, inside the request, after a request that failed on it; the
    // connection is made anew here instead, before the request goes.
    static bool Closed(http_t* http)
    {
        const char* connection = httpGetField(http, HTTP_FIELD_CONNECTION);
        if (connection && !strcasecmp(connection, "close"))
            return true;
        const int fd = httpGetFd(http);
        if (fd < 0)
            return true;
        pollfd p{fd, POLLIN | POLLRDHUP, 0};
        return ::poll(&p, 1, 0) != 0;
    }

    void Drop(Kind kind)
    {
        cutoff_.Forget(kept_[kind].http.get());
        kept_[kind].http.reset();
    }

    // Why the last request failed: the library's words, that the server did not answer within
    // the limit, or that the program is closing.
    QString Why() const
    {
        if (cutoff_.Closing())
            return QStringLiteral("the program is closing");
        if (stopped_)
            return QStringLiteral("you stopped the print");
        if (timedOut_ && overBound_)
            return QStringLiteral("did not finish in %1 s").arg((boundMs_ + 999) / 1000);
        if (timedOut_ || cupsLastError() == IPP_STATUS_ERROR_TIMEOUT)
            return NoAnswerWithin(RequestLimitMs());
        const QString words = LastError();
        // An error without words ("Success"), or a request that failed with the library still
        // holding a success ("successful-ok": the server went before it answered), is a connection
        // that broke.
        return words.isEmpty() || words == QLatin1String("Success") || cupsLastError() <= IPP_STATUS_OK_CONFLICTING
                   ? QStringLiteral("the connection broke off")
                   : words;
    }

    HttpConnection Connect(bool limited)
    {
        QByteArray host = server_.isEmpty() ? QByteArray(cupsServer()) : server_.toUtf8();
        int port = ippPort();
        // A host may carry its port; a socket path is taken whole.
        if (!host.startsWith('/')) {
            const int colon = host.lastIndexOf(':');
            bool ok = false;
            const int p = colon > 0 ? host.mid(colon + 1).toInt(&ok) : 0;
            if (ok && p > 0) {
                port = p;
                host.truncate(colon);
            }
        }
        const int limit = RequestLimitMs();
        // The connection is made within what is left of the request's limit: the clock gives it up
        // when the limit passes (a second more for the library's own count is never reached).
        HttpConnection http(httpConnect2(host.constData(), port, nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                         cutoff_.RemainingMs() + 1000, cutoff_.ConnectCancel()));
        if (http)
            CountSpooler(SpoolerCount::Connection);
        // The library's own waits on the connection go on while the request moves (Cutoff).
        if (http && limited)
            httpSetTimeout(http.get(), limit / 1000.0, &KeepWaiting, &cutoff_);
        return http;
    }

    // The queue a printer URI names (its last step: ".../printers/Office%20Laser").
    static QString QueueOfUri(const char* uri)
    {
        const QByteArray u(uri ? uri : "");
        return QString::fromUtf8(QByteArray::fromPercentEncoding(u.mid(u.lastIndexOf('/') + 1)));
    }

    static QByteArray QueueUri(const QString& queue)
    {
        char uri[HTTP_MAX_URI];
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                         queue.toUtf8().constData());
        return QByteArray(uri);
    }

    QString server_;
    // This start's own id, in the mark of the subscriptions it makes (EndsMark).
    const QByteArray start_ = QUuid::createUuid().toRfc4122().toHex();
    std::mutex mutex_;
    mutable std::mutex silenceMutex_;
    std::optional<std::chrono::steady_clock::time_point> silence_;   // when the last request fell silent
    QString silenceWhy_;
    std::mutex eventsMutex_;   // events_, taken with mutex_ held or alone, never the other way
    std::map<QString, QueueEvents> events_;   // by the queue's name, letter case folded
    long long toldEnds_ = 0;                  // ends of jobs sent that were told, counted
    long long toldKept_ = 0;                  // as of the last KeepEnds
    struct Kept {
        HttpConnection http;
        QElapsedTimer idle;
    };
    Kept kept_[2];
    bool timedOut_ = false;
    bool overBound_ = false;     // the request was cut by its total bound, not by a silence
    bool stopped_ = false;       // the request was cut because the user stopped it
    bool last_ = false;          // the request is one the program's close still lets go
    static constexpr int kLastLimitMs = 2000;
    std::atomic<long long> closeBy_{0};   // when the close's wait for what it lets go ends (NowMs)
    static long long NowMs()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    long long boundMs_ = 0;
    Cutoff cutoff_;   // destroyed first: its clock stops before the connections close
    static constexpr int kIdleMs = 10000;
};

} // namespace

std::unique_ptr<Spooler> MakeCupsSpooler(const QString& server) { return std::make_unique<CupsSpooler>(server); }

} // namespace report
