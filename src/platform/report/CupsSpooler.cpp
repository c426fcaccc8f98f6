// The spooler over libcups: one connection to the server kept for the run (made again when it
// drops), the queue's state read with Get-Printer-Attributes, a job made with Create-Job and its
// PDF sent with Send-Document, the jobs of a queue read with one Get-Jobs. A job whose document the
// server did not take is cancelled, so that no half job waits in the queue. Every request, on
// every connection, ends within RequestLimitMs from its start to its last byte: a server that takes
// the connection and never answers, or stops in the middle of its answer, counts as not answering,
// in those words, and its connection is not used again. Requests come one at a time (the printing
// system's thread, SpoolerThread.h); a lock keeps the connection to one.
#include "platform/report/Spooler.h"
#include <cups/cups.h>
#include <sys/socket.h>
#include <QElapsedTimer>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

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

// Called when an answer has not come within the limit: gives up the request, and notes it (the
// library's own words for it would be the empty error, "Success").
int GiveUp(http_t*, void* timedOut)
{
    *static_cast<bool*>(timedOut) = true;
    return 0;
}

// Holds each request to its limit from its start to its last byte: once the limit has passed, the
// request's connection is shut down, so that whatever the library waits in (the header, the rest
// of an answer, a write the server does not read) returns at once. The program's closing shuts the
// connection of the request in flight the same way, and no request starts after it. The clock runs
// on a thread of its own that sleeps between deadlines, so that the reads of an answer pay no wait
// of their own (a wait before every small read cost a print most of its CPU).
class Cutoff {
public:
    Cutoff() = default;
    Cutoff(const Cutoff&) = delete;
    Cutoff& operator=(const Cutoff&) = delete;
    ~Cutoff()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable())
            thread_.join();
    }

    // A request starts with `limitMs` to go; false when the program is closing.
    bool Start(int limitMs)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (closing_)
            return false;
        if (!thread_.joinable())
            thread_ = std::thread([this] { Run(); });
        deadline_ = Clock::now() + std::chrono::milliseconds(limitMs);
        armed_ = true;
        passed_ = false;
        http_ = nullptr;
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
        if (http_ && (passed_ || closing_))
            Cut(http_);
    }

    // A connection about to be closed: no longer the one to shut down.
    void Forget(http_t* http)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (http_ == http)
            http_ = nullptr;
    }

    // The request has ended; true when its limit passed first.
    bool Stop()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        armed_ = false;
        http_ = nullptr;
        return passed_;
    }

    bool Passed() const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return passed_;
    }

    // What is left of the request's limit (a connection may take that long to be made).
    int RemainingMs() const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        const long long left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
        return armed_ ? static_cast<int>(qBound(1LL, left, 24LL * 3600 * 1000)) : RequestLimitMs();
    }

    // The program closes: the request in flight ends now, and none starts after it.
    void Close()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        closing_ = true;
        if (armed_ && http_)
            Cut(http_);
    }

    bool Closing() const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return closing_;
    }

private:
    using Clock = std::chrono::steady_clock;

    static void Cut(http_t* http)
    {
        if (const int fd = httpGetFd(http); fd >= 0)
            ::shutdown(fd, SHUT_RDWR);
    }

    void Run()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!stop_) {
            if (!armed_ || passed_) {
                wake_.wait(lock);
            } else if (Clock::now() < deadline_) {
                wake_.wait_until(lock, deadline_);
            } else {
                passed_ = true;
                if (http_)
                    Cut(http_);
            }
        }
    }

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
    Clock::time_point deadline_;
    http_t* http_ = nullptr;
    bool armed_ = false;
    bool passed_ = false;
    bool closing_ = false;
    bool stop_ = false;
};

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
    void Abandon() override { cutoff_.Close(); }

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
        static const char* const wanted[] = {"printer-state", "printer-state-message", "printer-is-accepting-jobs",
                                             "printer-state-reasons"};
        ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 4, nullptr, wanted);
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
        return s;
    }

    SpoolAnswer Submit(const SpoolRequest& r) override
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        const QByteArray queue = r.queue.toUtf8(), title = r.title.toUtf8();
        // The job is made with a Create-Job of our own on the quick connection (the library's call
        // would first fetch the queue's whole description); its document goes on the limited one.
        int job = 0;
        {
            http_t* quick = Begin(kQuick);
            if (!quick) {
                End(kQuick);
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
            Response response(Exchange(quick, request));
            const ipp_status_t status = cupsLastError();
            if (End(kQuick))
                response.reset();   // an answer cut short is no answer
            if (!response || status > IPP_STATUS_OK_CONFLICTING) {
                const bool silent = timedOut_ || !response || Unanswered(status);
                const QString why = silent ? SilenceIn(Why()) : LastError();
                if (silent)
                    Drop(kQuick);
                return {0, why};
            }
            if (ipp_attribute_t* a = ippFindAttribute(response.get(), "job-id", IPP_TAG_INTEGER))
                job = ippGetInteger(a, 0);
            if (job <= 0)
                return {0, QString()};
        }
        http_t* http = Begin(kLimited);
        if (!http) {
            End(kLimited);
            // The job is made and holds no document: it cannot print.
            return {0, SilenceIn(Why())};
        }
        CountSpooler(SpoolerCount::Request);
        QString failure;
        // Once the document has begun to go, the server may print what it took.
        const bool started = cupsStartDocument(http, queue.constData(), job, title.constData(), CUPS_FORMAT_PDF, 1) == HTTP_STATUS_CONTINUE;
        if (!started || cupsWriteRequestData(http, r.pdf.constData(), static_cast<size_t>(r.pdf.size())) != HTTP_STATUS_CONTINUE) {
            cupsFinishDocument(http, queue.constData());
            End(kLimited);
            failure = timedOut_ ? SilenceIn(Why()) : Why();
        } else if (const ipp_status_t finished = cupsFinishDocument(http, queue.constData());
                   End(kLimited) || finished > IPP_STATUS_OK_CONFLICTING) {
            failure = timedOut_ ? SilenceIn(Why()) : Why();
        }
        if (!failure.isEmpty()) {
            const bool silent = timedOut_ || cutoff_.Closing();
            // A connection left in the middle of a request is dropped: the cancel goes on a new one.
            http = Begin(kLimited);
            CountSpooler(SpoolerCount::Request);
            const bool cancelled = http && cupsCancelJob2(http, queue.constData(), job, 0) == IPP_STATUS_OK;
            End(kLimited);
            // A server that fell silent while it took the document, and that could not be made to
            // cancel the job, may yet print it: that is not "nothing was printed".
            return {0, failure, silent && started && !cancelled};
        }
        return {job, QString()};
    }

    QueueJobs Jobs(const QString& queue) override
    {
        QueueJobs out;
        ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
        const QByteArray uri = queue.isEmpty() ? QByteArray("ipp://localhost/") : QueueUri(queue);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        // Completed jobs too: one that completed between two looks is seen completed, not gone.
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
        ippAddBoolean(request, IPP_TAG_OPERATION, "my-jobs", 1);
        static const char* const wanted[] = {"job-id", "job-state", "job-name", "job-printer-uri", "job-state-reasons",
                                             "job-printer-state-message"};
        ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 6, nullptr, wanted);
        Answer answer = Ask(request);
        out.answered = answer.answered;
        out.why = answer.why;
        if (!answer.found)
            return out;   // no such queue: it has no jobs
        ipp_t* response = answer.response.get();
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
            if (job.id > 0)
                out.jobs.push_back(std::move(job));
        }
        return out;
    }

private:
    // Sends the request (which it takes over) on a connection of its own and reads the answer.
    Answer Ask(ipp_t* request)
    {
        Answer answer;
        const std::lock_guard<std::mutex> lock(mutex_);
        http_t* http = Begin(kQuick);
        if (!http) {
            End(kQuick);
            ippDelete(request);
            answer.why = Why();
            return answer;
        }
        CountSpooler(ippGetOperation(request) == IPP_OP_GET_JOBS ? SpoolerCount::Look : SpoolerCount::Request);
        Response response(Exchange(http, request));
        const ipp_status_t status = cupsLastError();
        if (End(kQuick))
            response.reset();   // an answer cut short is no answer
        else if (status == IPP_STATUS_ERROR_NOT_FOUND) {
            answer.answered = true;
            return answer;
        }
        if (!response || status > IPP_STATUS_OK_CONFLICTING) {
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
    ipp_t* Exchange(http_t* http, ipp_t* request)
    {
        http_status_t sent = cupsSendRequest(http, request, "/", 0);
        if (sent != HTTP_STATUS_CONTINUE && sent != HTTP_STATUS_OK && !cutoff_.Passed() && !cutoff_.Closing()) {
            // A kept connection the server closed meanwhile: the request did not go, and goes once
            // more on a new connection.
            Drop(kQuick);
            if ((http = Connection(kQuick)))
                sent = cupsSendRequest(http, request, "/", 0);
        }
        ippDelete(request);
        if (!http || (sent != HTTP_STATUS_CONTINUE && sent != HTTP_STATUS_OK))
            return nullptr;
        return cupsGetResponse(http, "/");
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
    http_t* Begin(Kind kind)
    {
        timedOut_ = false;
        if (!cutoff_.Start(RequestLimitMs()))
            return nullptr;
        return Connection(kind);
    }

    // The request has ended. True when it was cut short (its limit passed, or the program is
    // closing): its connection, in the middle of an answer, is dropped.
    bool End(Kind kind)
    {
        if (cutoff_.Stop())
            timedOut_ = true;
        const bool cut = timedOut_ || cutoff_.Closing();
        if (cut)
            Drop(kind);
        return cut;
    }

    // The connection of that kind, made when there is none; null when the server cannot be
    // reached (Why says why). Called with the lock held, within a request.
    http_t* Connection(Kind kind)
    {
        Kept& k = kept_[kind];
        // A server closes a connection left idle a while: one idle that long is made anew rather
        // than found closed by the next request.
        if (k.http && k.idle.isValid() && k.idle.elapsed() > kIdleMs)
            Drop(kind);
        k.idle.start();
        if (!k.http && !cutoff_.Closing())
            k.http = Connect(kind == kLimited);
        cutoff_.Use(k.http.get());
        return k.http.get();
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
        if (timedOut_ || cupsLastError() == IPP_STATUS_ERROR_TIMEOUT)
            return NoAnswerWithin(RequestLimitMs());
        const QString words = LastError();
        // An error without words ("Success") after a failed request is a connection that broke.
        return words.isEmpty() || words == QLatin1String("Success") ? QStringLiteral("the connection broke off") : words;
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
        // The connection is made within what is left of the request's limit.
        HttpConnection http(httpConnect2(host.constData(), port, nullptr, AF_UNSPEC, cupsEncryption(), 1, cutoff_.RemainingMs(), nullptr));
        if (http)
            CountSpooler(SpoolerCount::Connection);
        // The library's limit is set once, for every request on the connection.
        if (http && limited)
            httpSetTimeout(http.get(), limit / 1000.0, &GiveUp, &timedOut_);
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
    std::mutex mutex_;
    struct Kept {
        HttpConnection http;
        QElapsedTimer idle;
    };
    Kept kept_[2];
    bool timedOut_ = false;
    Cutoff cutoff_;   // destroyed first: its clock stops before the connections close
    static constexpr int kIdleMs = 10000;
};

} // namespace

std::unique_ptr<Spooler> MakeCupsSpooler(const QString& server) { return std::make_unique<CupsSpooler>(server); }

} // namespace report
