// The spooler over libcups: one connection to the server kept for the run (made again when it
// drops), the queue's state read with Get-Printer-Attributes, a job made with Create-Job and its
// PDF sent with Send-Document, the jobs of a queue read with one Get-Jobs. A job whose document the
// server did not take is cancelled, so that no half job waits in the queue. Every connection and
// every answer waits at most RequestLimitMs, set once on the connection: a server that takes the
// connection and never answers counts as not answering, in those words. Requests come one at a
// time (the printing system's thread, SpoolerThread.h); a lock keeps the connection to one.
#include "platform/report/Spooler.h"
#include <cups/cups.h>
#include <QElapsedTimer>
#include <memory>
#include <mutex>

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

    QueueList List() override
    {
        QueueList list;
        const std::lock_guard<std::mutex> lock(mutex_);
        http_t* http = Connection();
        if (!http) {
            list.answered = false;
            list.why = Why();
            return list;
        }
        QList<PrinterInfo>& out = list.queues;
        cups_dest_t* dests = nullptr;
        CountSpoolerRequests(1);
        const int n = cupsGetDests2(http, &dests);
        // A server without queues says so (not found); one that does not answer fails the request.
        if (n == 0 && Unanswered(cupsLastError())) {
            list.answered = false;
            list.why = Why();
            Drop();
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
        http_t* http = Connection();
        if (!http)
            return {0, SilenceIn(Why())};
        const QByteArray queue = r.queue.toUtf8(), title = r.title.toUtf8();
        cups_option_t* options = nullptr;
        int count = cupsAddOption("copies", QByteArray::number(qMax(1, r.copies)).constData(), 0, &options);
        // The forms are laid out on US Letter, as they were printed before.
        count = cupsAddOption("media", "na_letter_8.5x11in", count, &options);
        CountSpoolerRequests(2);   // the job, then its document
        const int job = cupsCreateJob(http, queue.constData(), title.constData(), count, options);
        cupsFreeOptions(count, options);
        if (job <= 0) {
            const QString why = timedOut_ ? SilenceIn(Why()) : LastError();
            if (timedOut_ || Unanswered(cupsLastError()))
                Drop();
            return {0, why};
        }
        QString failure;
        if (cupsStartDocument(http, queue.constData(), job, title.constData(), CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE
            || cupsWriteRequestData(http, r.pdf.constData(), static_cast<size_t>(r.pdf.size())) != HTTP_STATUS_CONTINUE) {
            failure = Why();
            cupsFinishDocument(http, queue.constData());
        } else if (cupsFinishDocument(http, queue.constData()) > IPP_STATUS_OK_CONFLICTING) {
            failure = Why();
        }
        if (!failure.isEmpty()) {
            if (timedOut_) {
                // The connection is in the middle of a request: the cancel goes on a new one.
                Drop();
                http = Connection();
            }
            if (http)
                cupsCancelJob2(http, queue.constData(), job, 0);
            return {0, failure};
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
        http_t* http = Connection();
        if (!http) {
            ippDelete(request);
            answer.why = Why();
            return answer;
        }
        CountSpoolerRequests(1);
        Response response(cupsDoRequest(http, request, "/"));
        const ipp_status_t status = cupsLastError();
        if (status == IPP_STATUS_ERROR_NOT_FOUND) {
            answer.answered = true;
            return answer;
        }
        if (!response || status > IPP_STATUS_OK_CONFLICTING) {
            answer.why = Why();
            // A request the server did not answer leaves the connection in doubt: the next one
            // connects again.
            if (timedOut_ || !response || Unanswered(status))
                Drop();
            return answer;
        }
        answer.answered = true;
        answer.found = true;
        answer.response = std::move(response);
        return answer;
    }

    // The connection kept for the run, made when there is none; null when the server cannot be
    // reached (Why says why). Called with the lock held.
    http_t* Connection()
    {
        timedOut_ = false;
        // A server closes a connection left idle a while: one idle that long is made anew rather
        // than found closed by the next request.
        if (http_ && idle_.isValid() && idle_.elapsed() > kIdleMs)
            Drop();
        idle_.start();
        if (http_)
            return http_.get();
        http_ = Connect();
        return http_.get();
    }

    void Drop() { http_.reset(); }

    // Why the last request failed: the library's words, or that the server did not answer within
    // the limit.
    QString Why() const
    {
        if (timedOut_ || cupsLastError() == IPP_STATUS_ERROR_TIMEOUT)
            return NoAnswerWithin(RequestLimitMs());
        const QString words = LastError();
        // An error without words ("Success") after a failed request is a connection that broke.
        return words.isEmpty() || words == QLatin1String("Success") ? QStringLiteral("the connection broke off") : words;
    }

    HttpConnection Connect()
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
        HttpConnection http(httpConnect2(host.constData(), port, nullptr, AF_UNSPEC, cupsEncryption(), 1, limit, nullptr));
        // The limit is set once, for every request on the connection.
        if (http)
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
    HttpConnection http_;
    bool timedOut_ = false;
    QElapsedTimer idle_;
    static constexpr int kIdleMs = 10000;
};

} // namespace

std::unique_ptr<Spooler> MakeCupsSpooler(const QString& server) { return std::make_unique<CupsSpooler>(server); }

} // namespace report
