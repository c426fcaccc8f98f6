/*
 * Answers HTTP and HTTPS requests on a loopback port with scripted answers and records what was
 * asked. A worker thread runs a Qt server, or starts one built on OpenSSL that has a thread of its
 * own; both cut requests out of the bytes with TakeRequest and get the answer from Take. Tests
 * script answers and read the requests from their own thread, under the mutex Take holds. The kind
 * of an answer decides, in Respond or Serve, what happens to the connection.
 */
#include "support/FakeEfileService.h"
#include "platform/http/JsonPost.h"
#include "support/Compression.h"
#include "support/TestCertificates.h"
#include <QDeadlineTimer>
#include <QFile>
#include <QHostAddress>
#include <QJsonDocument>
#include <QMutex>
#include <QMutexLocker>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QWaitCondition>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <thread>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support {

namespace {

// Qt's JSON writer does the escaping: the text goes into a one-member object and is cut out again
// with its quotes.
QByteArray Quoted(const QString& text)
{
    // The service writes its texts as JSON strings.
    QJsonObject o{{QStringLiteral("v"), text}};
    QByteArray doc = QJsonDocument(o).toJson(QJsonDocument::Compact); // {"v":"..."}
    // For ab the document {"v":"ab"} has 10 bytes; 5 are skipped and 4 kept, which is "ab" with
    // both quotes.
    return doc.mid(5, doc.size() - 6);
}

// details is pasted in as raw JSON, so it may carry further members that then stand beside
// Details; CreateFailed uses this.
QByteArray AccountAnswer(const QByteArray& details)
{
    return "{\"CreateOrRetrieveAccountResult\":{\"Details\":" + details + "}}";
}

QByteArray ReasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// Takes one whole request from the front of the bytes read so far; none while it is incomplete.
std::optional<FakeEfileService::Request> TakeRequest(QByteArray& buffer)
{
    // The buffer stays untouched until a request is complete, so the caller can append more bytes
    // and try again.
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return std::nullopt;
    // Splitting at the line feed leaves a carriage return on the lines, which trimmed() takes off.
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    FakeEfileService::Request r;
    // value() gives an empty array for a missing part, so a short request line yields an empty
    // method or path.
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    r.method = QString::fromLatin1(first.value(0));
    r.path = QString::fromLatin1(first.value(1));
    qsizetype length = 0;
    for (const QByteArray& line : lines.mid(1)) {
        const qsizetype colon = line.indexOf(':');
        // Header names have no fixed case in HTTP; they are kept in lower case, as Header() looks
        // them up.
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        r.headers[name] = value;
        if (name == "content-length")
            length = value.toLongLong();
        else if (name == "content-type")
            r.contentType = value;
    }
    // The 4 is the blank line's "\r\n\r\n": headers ending at 120 with a Content-Length of 30 need
    // 154 bytes. Without that header the length is 0 and the request ends with its headers.
    if (buffer.size() < headerEnd + 4 + length)
        return std::nullopt;
    r.body = buffer.mid(headerEnd + 4, length);
    // Bytes that follow the body are dropped along with the request.
    buffer.clear();
    return r;
}

// The bytes of an answer that says something (Reply, Raw); empty for the others.
QByteArray AnswerBytes(const FakeEfileService::Answer& a)
{
    // Raw bytes bring their own status line and headers, so nothing is put before them.
    if (a.kind == FakeEfileService::Answer::Kind::Raw)
        return a.body;
    if (a.kind != FakeEfileService::Answer::Kind::Reply)
        return QByteArray();
    // The length is counted from the body, and "Connection: close" agrees with both servers, which
    // end the connection after a reply.
    return "HTTP/1.1 " + QByteArray::number(a.status) + ' ' + ReasonPhrase(a.status)
           + "\r\nContent-Type: application/json; charset=utf-8\r\nConnection: close\r\nContent-Length: "
           + QByteArray::number(a.body.size()) + "\r\n\r\n" + a.body;
}

// A TLS server written on the TLS library itself, for what Qt's server cannot do: demand a client
// certificate as web servers do when told to verify their clients (Qt's server would drop a client
// without one silently, where a web server refuses it in the hand-shake with an alert,
// "certificate required" under TLS 1.3, "handshake failure" under TLS 1.2), and end a connection
// with a fatal alert once it has read the whole request. One connection at a time, on a thread of
// its own; a client that does present a certificate the server trusts is served.
class CertificateDemandingServer {
public:
    using Answering = std::function<FakeEfileService::Answer(const FakeEfileService::Request&)>;

    CertificateDemandingServer(QSsl::SslProtocol protocol, Answering serve, bool demand = true) : serve_(std::move(serve))
    {
        std::signal(SIGPIPE, SIG_IGN);   // a client gone while the server writes is no reason to end the tests
        ctx_ = SSL_CTX_new(TLS_server_method());
        // Anything but TlsV1_2 means TLS 1.3. Setting the lowest and the highest version alike
        // leaves the client no other choice.
        const int version = protocol == QSsl::TlsV1_2 ? TLS1_2_VERSION : TLS1_3_VERSION;
        SSL_CTX_set_min_proto_version(ctx_, version);
        SSL_CTX_set_max_proto_version(ctx_, version);
        BIO* certificate = BIO_new_mem_buf(kTestCertificate.constData(), int(kTestCertificate.size()));
        X509* x509 = PEM_read_bio_X509(certificate, nullptr, nullptr, nullptr);
        BIO_free(certificate);
        BIO* key = BIO_new_mem_buf(kTestKey.constData(), int(kTestKey.size()));
        EVP_PKEY* pkey = PEM_read_bio_PrivateKey(key, nullptr, nullptr, nullptr);
        BIO_free(key);
        SSL_CTX_use_certificate(ctx_, x509);
        SSL_CTX_use_PrivateKey(ctx_, pkey);
        // The server's own certificate is also the one it trusts in clients, so a client that
        // presents it is let in.
        X509_STORE_add_cert(SSL_CTX_get_cert_store(ctx_), x509);
        // The context and its store hold references of their own, so these can be given up here.
        X509_free(x509);
        EVP_PKEY_free(pkey);
        // SSL_VERIFY_PEER alone would accept a client that sends no certificate; the second flag
        // makes that a fatal alert.
        if (demand)
            SSL_CTX_set_verify(ctx_, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, nullptr);
        // The callback below is a plain function pointer and can capture nothing, so it finds the
        // server through the context.
        SSL_CTX_set_app_data(ctx_, this);
        SSL_CTX_set_info_callback(ctx_, [](const SSL* ssl, int where, int value) {
            // Counts fatal alerts the server writes. The close notice from SSL_shutdown is a
            // warning and stays out.
            if ((where & SSL_CB_ALERT) && (where & SSL_CB_WRITE) && std::string(SSL_alert_type_string(value)) == "F") {
                auto* self = static_cast<CertificateDemandingServer*>(SSL_CTX_get_app_data(SSL_get_SSL_CTX(ssl)));
                QMutexLocker lock(&self->mutex_);
                // The low byte is the alert's description, the high byte its level: 0x0228 is
                // level 2 and alert 40, handshake failure.
                self->alerts_.push_back(value & 0xff);
            }
        });

        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size);
        ::listen(listener_, 8);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        // The address was bound with port 0, so the system chose a free port, which getsockname
        // has just reported.
        port_ = ntohs(address.sin_port);
        // Started last, since Run uses the context and the listening socket at once.
        thread_ = std::thread([this] { Run(); });
    }

    ~CertificateDemandingServer()
    {
        // Run looks at this flag between connections, so an idle server ends within about 20 ms.
        // The join has to come before the socket and the context are freed, as the thread uses
        // both.
        stop_ = true;
        thread_.join();
        ::close(listener_);
        SSL_CTX_free(ctx_);
    }

    quint16 Port() const { return port_; }
    size_t Handshakes() const { return handshakes_; }
    // The alerts sent, once every connection begun has ended (the client may have read the alert
    // before the server has noted it).
    std::vector<int> Alerts() const
    {
        // After 5 seconds the alerts noted so far are returned, even if a connection is still
        // open.
        const QDeadlineTimer deadline(5000);
        while (ended_ < handshakes_ && !deadline.hasExpired())
            QThread::msleep(1);
        QMutexLocker lock(&mutex_);
        return alerts_;
    }

private:
    void Run()
    {
        while (!stop_) {
            pollfd waiting{listener_, POLLIN, 0};
            // accept alone would block until a client came; the short poll lets the loop see
            // stop_.
            if (::poll(&waiting, 1, 20) <= 0)
                continue;
            const int connection = ::accept(listener_, nullptr, nullptr);
            if (connection < 0)
                continue;
            // A silent client would otherwise hold the thread, and with it the destructor's join,
            // for as long as it stayed connected.
            timeval limit{5, 0};
            ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
            SSL* ssl = SSL_new(ctx_);
            SSL_set_fd(ssl, connection);
            // Counted before the hand-shake, so a refused client counts too. Alerts() waits until
            // ended_ has caught up with this number.
            ++handshakes_;
            if (SSL_accept(ssl) == 1)
                Serve(ssl);
            // OpenSSL keeps its error queue per thread, so errors of this connection could
            // otherwise be taken for the next one's.
            ERR_clear_error();
            // SSL_set_fd leaves the socket with the caller, which is why it is closed separately.
            SSL_free(ssl);
            ::close(connection);
            // Raised last, when no further alert can come from this connection.
            ++ended_;
        }
    }

    void Serve(SSL* ssl)
    {
        QByteArray buffer;
        char chunk[16 * 1024];
        std::optional<FakeEfileService::Request> request;
        while (!request) {
            const int n = SSL_read(ssl, chunk, int(sizeof chunk));
            // The client left, failed or ran into the read limit before its request was whole: no
            // answer, and nothing is recorded.
            if (n <= 0)
                return;
            buffer.append(chunk, n);
            request = TakeRequest(buffer);
        }
        // This is Impl::Take, called on this server's thread.
        const FakeEfileService::Answer chosen = serve_(*request);
        if (chosen.kind == FakeEfileService::Answer::Kind::Alert) {
            // A record that does not decrypt, read as if it had come from the client: the library
            // answers it with its fatal alert "bad record mac", sent to the client, as a server does
            // whose connection went wrong after it read the request.
            QByteArray record("\x17\x03\x03\x00\x40", 5);
            // The length field in the record's header says 0x40, so 64 bytes must follow for the
            // library to see a whole record.
            record += QByteArray(0x40, '\x5a');
            BIO* forged = BIO_new_mem_buf(record.constData(), int(record.size()));
            // Just the reading side is replaced; writing still goes to the socket, so the alert
            // reaches the client. The SSL object now owns the BIO, which reads record in place, so
            // record has to outlive the SSL_read below.
            SSL_set0_rbio(ssl, forged);
            SSL_read(ssl, chunk, int(sizeof chunk));
            return;
        }
        // Kinds other than Reply and Raw come out empty here, so NoAnswer, Hold or Drip end as a
        // plain close on this server.
        const QByteArray answer = AnswerBytes(chosen);
        if (!answer.isEmpty())
            SSL_write(ssl, answer.constData(), int(answer.size()));
        SSL_shutdown(ssl);
    }

    Answering serve_;
    SSL_CTX* ctx_ = nullptr;
    int listener_ = -1;
    quint16 port_ = 0;
    std::atomic<bool> stop_{false};
    // This and ended_ are raised by the server's thread and read from the test's, hence atomic.
    std::atomic<size_t> handshakes_{0};
    std::atomic<size_t> ended_{0};
    mutable QMutex mutex_;
    // Guarded by mutex_, as the callback adds to it while a test may be reading.
    std::vector<int> alerts_;
    std::thread thread_;
};

} // namespace

// State shared by the test's thread and the serving threads. The port and the choice of server are
// settled before the constructor returns, so they are read without the mutex; the requests, the
// scripted answers and the Qt server's counts are guarded by it.
class FakeEfileService::Impl {
public:
    explicit Impl(const Security& security) : security(security)
    {
        thread_.start();
        worker_.moveToThread(&thread_);
        // Server and sockets must be made on the thread that runs their events. Blocking until
        // Start is done means that the port is known and listening when the constructor returns.
        QMetaObject::invokeMethod(&worker_, [this] { Start(); }, Qt::BlockingQueuedConnection);
    }

    ~Impl()
    {
        // Stop has to run on the thread that owns the sockets, so it comes before the event loop
        // is told to quit.
        QMetaObject::invokeMethod(&worker_, [this] { Stop(); }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }

    const Security security;
    quint16 port = 0;
    size_t handshakes = 0;
    std::vector<int> alertsSent;
    std::unique_ptr<CertificateDemandingServer> demanding;
    mutable QMutex mutex;
    mutable QWaitCondition arrived;
    std::vector<Request> requests;
    // A standing answer is given again and again, a queued one once. other is for paths that name
    // neither operation.
    std::map<Operation, Answer> standing;
    std::map<Operation, std::deque<Answer>> queued;
    std::optional<Answer> other;

private:
    // Runs on the service's thread.
    void Start()
    {
        if (security.tls && (security.clientCertificateRequired || security.onTlsLibrary)) {
            // This server calls Take from a thread of its own. Without a demand for certificates
            // it still serves tests that need a real fatal alert.
            demanding = std::make_unique<CertificateDemandingServer>(
                security.protocol, [this](const Request& r) { return Take(r); }, security.clientCertificateRequired);
            port = demanding->Port();
            return;
        }
        if (security.tls) {
            auto* tls = new QSslServer(&worker_);
            QSslConfiguration c = QSslConfiguration::defaultConfiguration();
            c.setLocalCertificate(QSslCertificate(kTestCertificate));
            c.setPrivateKey(QSslKey(kTestKey, QSsl::Ec));
            c.setProtocol(security.protocol);
            // The Qt server asks clients for no certificate.
            c.setPeerVerifyMode(QSslSocket::VerifyNone);
            tls->setSslConfiguration(c);
            QObject::connect(tls, &QSslServer::startedEncryptionHandshake, &worker_, [this](QSslSocket*) {
                QMutexLocker lock(&mutex);
                ++handshakes;
            });
            QObject::connect(tls, &QSslServer::alertSent, &worker_,
                             [this](QSslSocket*, QSsl::AlertLevel level, QSsl::AlertType type, const QString&) {
                                 // The ordinary close notice is a warning and is not recorded.
                                 if (level != QSsl::AlertLevel::Fatal)
                                     return;
                                 QMutexLocker lock(&mutex);
                                 alertsSent.push_back(int(type));
                             });
            server_ = tls;
        } else {
            server_ = new QTcpServer(&worker_);
        }
        // Port 0 lets the system choose a free one, so services can run side by side.
        server_->listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
        port = server_->serverPort();
        // A TLS server offers a connection once its hand-shake is done.
        QObject::connect(server_, &QTcpServer::pendingConnectionAvailable, &worker_, [this] {
            // One signal may stand for several waiting connections, so they are taken until none
            // is left.
            while (QTcpSocket* s = server_->nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, &worker_, [this, s] { Read(s); });
                QObject::connect(s, &QTcpSocket::disconnected, &worker_, [this, s] {
                    // The buffer goes at once, the socket later, because it is still in the middle
                    // of emitting this signal.
                    buffers_.erase(s);
                    s->deleteLater();
                });
            }
        });
    }

    void Stop()
    {
        // Joins the other server's thread while the lists and the mutex that Take uses still
        // exist.
        demanding.reset();
        // Aborting raises disconnected, whose handler edits the map: walk a copy.
        std::vector<QTcpSocket*> open;
        for (const auto& entry : buffers_)
            open.push_back(entry.first);
        buffers_.clear();
        for (QTcpSocket* socket : open)
            socket->abort();
        // Connections that sent no data are not in the map; they are children of the server and go
        // with it.
        delete server_;
        server_ = nullptr;
    }

public:
    // Records a whole request and gives the answer chosen for it (any thread).
    Answer Take(const Request& r)
    {
        Answer answer;
        bool known = true;
        Operation op = kAccount;
        if (r.path.endsWith(QLatin1String("/CreateOrRetrieveAccount")))
            op = kAccount;
        else if (r.path.endsWith(QLatin1String("/UploadData")))
            op = kUpload;
        else
            known = false;
        // Held over recording and choosing, so requests that arrive together take different queued
        // answers.
        QMutexLocker lock(&mutex);
        requests.push_back(r);
        if (!known) {
            // Unknown paths are recorded like the others and get a 404 unless SetOtherAnswer gave
            // something else.
            answer = other ? *other : Reply(404, "unknown operation");
        } else if (!queued[op].empty()) {
            // Queued answers go first: with two queued and one standing, requests 1 and 2 take the
            // queued ones and request 3 the standing one.
            answer = queued[op].front();
            queued[op].pop_front();
        } else if (auto it = standing.find(op); it != standing.end()) {
            answer = it->second;
        } else {
            // A test that forgot to script an answer gets an error reply instead of a client left
            // waiting.
            answer = Reply(500, "no answer scripted");
        }
        arrived.wakeAll();
        return answer;
    }

private:

    void Read(QTcpSocket* s)
    {
        // A request may arrive in several pieces; the first creates the socket's entry, later ones
        // add to it.
        QByteArray& buffer = buffers_[s];
        buffer += s->readAll();
        // Not HTTP (a TLS hand-shake, for one): refused at once, as a plain HTTP server does.
        if (!buffer.isEmpty() && (buffer[0] < 'A' || buffer[0] > 'Z')) {
            // HTTP methods begin with a capital letter, while a TLS hand-shake begins with byte
            // 0x16, below 'A'.
            buffer.clear();
            s->write("HTTP/1.1 400 Bad Request\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
            s->disconnectFromHost();
            return;
        }
        // Respond may abort the socket, which erases this buffer from the map at once, so buffer
        // must not be used after it. The request is a copy of its own.
        if (const std::optional<Request> r = TakeRequest(buffer))
            Respond(s, Take(*r));
    }

    void Respond(QTcpSocket* s, const Answer& a)
    {
        switch (a.kind) {
        case Answer::Kind::NoAnswer:
            // The connection stays open and silent until the client gives up or the service stops.
            return;
        case Answer::Kind::Close:
        case Answer::Kind::Alert:   // Qt's server sends no alert of its own choosing: a reset
            s->abort();
            return;
        case Answer::Kind::Hangup:
            // An orderly close with nothing sent, where abort above cuts the connection off.
            s->disconnectFromHost();
            return;
        case Answer::Kind::Raw:
            s->write(a.body);
            // Qt sends what is still waiting to be written before it closes.
            s->disconnectFromHost();
            return;
        case Answer::Kind::Hold:
            s->write(a.body);
            return;
        case Answer::Kind::Drip: {
            s->write(a.body);
            // As a child of the socket the timer is deleted with it, which ends the drip.
            auto* timer = new QTimer(s);
            QObject::connect(timer, &QTimer::timeout, s, [s, a] {
                // The socket lives on for a moment after it disconnects, and a tick may fall in
                // that time. A tick sends the first byte of the filler.
                if (s->state() == QAbstractSocket::ConnectedState)
                    s->write(a.filler.left(1));
            });
            // The floor of 1 ms keeps a zero interval from firing on every turn of the event loop.
            timer->start(std::max(1, a.intervalMs));
            return;
        }
        case Answer::Kind::Flood: {
            // More each time the client has taken what was sent, so the client never runs dry.
            s->write(a.body + a.filler);
            // Refilling below 64 KiB keeps the client supplied without letting unsent data pile up
            // in memory.
            QObject::connect(s, &QTcpSocket::bytesWritten, s, [s, a] {
                if (s->state() == QAbstractSocket::ConnectedState && s->bytesToWrite() < 64 * 1024)
                    s->write(a.filler);
            });
            return;
        }
        case Answer::Kind::Oversized: {
            QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: "
                              + QByteArray::number(a.oversizedBytes) + "\r\n\r\n";
            s->write(head);
            // The announced length is really sent; the whole body is built in memory for it.
            s->write(QByteArray(a.oversizedBytes, 'x'));
            s->disconnectFromHost();
            return;
        }
        case Answer::Kind::Reply:
            break;
        }
        s->write(AnswerBytes(a));
        s->disconnectFromHost();
    }

    QThread thread_;
    // Gives the handlers and the blocking calls a thread to run on; it does nothing else.
    QObject worker_;
    QTcpServer* server_ = nullptr;
    // Used on the service's thread alone, so it needs no lock.
    std::map<QTcpSocket*, QByteArray> buffers_;
};

// A body that is not a JSON object gives an empty object; IsValidJson tells the cases apart.
QJsonObject FakeEfileService::Request::Json() const { return QJsonDocument::fromJson(body).object(); }

// A missing header and one without a value both come back empty.
QByteArray FakeEfileService::Request::Header(const QByteArray& lowerCaseName) const
{
    const auto it = headers.find(lowerCaseName);
    return it == headers.end() ? QByteArray() : it->second;
}

bool FakeEfileService::Request::IsValidJson() const
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    return error.error == QJsonParseError::NoError && doc.isObject();
}

FakeEfileService::FakeEfileService() : FakeEfileService(Security{}) {}
FakeEfileService::FakeEfileService(const Security& security) : impl_(std::make_unique<Impl>(security)) {}
// Defined here because Impl is complete only in this file.
FakeEfileService::~FakeEfileService() = default;

quint16 FakeEfileService::Port() const { return impl_->port; }

QString FakeEfileService::BaseAddress() const
{
    return (impl_->security.tls ? QStringLiteral("https://127.0.0.1:%1") : QStringLiteral("http://127.0.0.1:%1")).arg(Port());
}

size_t FakeEfileService::Handshakes() const
{
    // The OpenSSL server keeps its own count. On a plain HTTP service the count below stays 0.
    if (impl_->demanding)
        return impl_->demanding->Handshakes();
    QMutexLocker lock(&impl_->mutex);
    return impl_->handshakes;
}

std::vector<int> FakeEfileService::AlertsSent() const
{
    if (impl_->demanding)
        return impl_->demanding->Alerts();
    QMutexLocker lock(&impl_->mutex);
    return impl_->alertsSent;
}

void FakeEfileService::WriteIni(const QString& folder, const QString& address) const
{
    // The name is appended as it stands, so folder must end with a separator. A null address means
    // this service's own; an empty one that is not null is written as given.
    QFile f(folder + QStringLiteral("WebService.ini"));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write("[WebService]\r\nURL=" + (address.isNull() ? BaseAddress() : address).toUtf8() + "\r\n");
}

void FakeEfileService::SetAnswer(Operation op, const Answer& answer)
{
    QMutexLocker lock(&impl_->mutex);
    // Replaces the earlier standing answer; queued ones still go first.
    impl_->standing[op] = answer;
}

void FakeEfileService::QueueAnswer(Operation op, const Answer& answer)
{
    QMutexLocker lock(&impl_->mutex);
    impl_->queued[op].push_back(answer);
}

void FakeEfileService::SetOtherAnswer(const Answer& answer)
{
    QMutexLocker lock(&impl_->mutex);
    impl_->other = answer;
}

std::vector<FakeEfileService::Request> FakeEfileService::Requests() const
{
    QMutexLocker lock(&impl_->mutex);
    // Returns a copy, so a test can walk it while more requests come in.
    return impl_->requests;
}

size_t FakeEfileService::RequestCount() const
{
    QMutexLocker lock(&impl_->mutex);
    return impl_->requests.size();
}

bool FakeEfileService::WaitForRequests(size_t n, int timeoutMs) const
{
    QMutexLocker lock(&impl_->mutex);
    // One deadline covers the whole wait: with n = 3, a first arrival wakes the loop but does not
    // restart the time.
    QDeadlineTimer deadline(timeoutMs);
    while (impl_->requests.size() < n)
        if (!impl_->arrived.wait(&impl_->mutex, deadline))
            return impl_->requests.size() >= n;
    return true;
}

FakeEfileService::Answer FakeEfileService::Reply(int status, const QByteArray& body)
{
    Answer a;
    a.status = status;
    a.body = body;
    return a;
}

FakeEfileService::Answer FakeEfileService::Typed(int status, const QByteArray& contentType, const QByteArray& body)
{
    // Built as raw bytes because AnswerBytes writes a fixed JSON content type.
    return Raw("HTTP/1.1 " + QByteArray::number(status) + ' ' + ReasonPhrase(status) + "\r\nContent-Type: " + contentType
               + "\r\nConnection: close\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
}

// Takes the status and the body from reply and drops its kind. A coding not listed, such as "br",
// leaves the body unpacked while the header still names it.
FakeEfileService::Answer FakeEfileService::Coded(const Answer& reply, const QByteArray& coding)
{
    QByteArray body = reply.body;
    QByteArray name = coding;
    if (coding == "gzip" || coding == "x-gzip") {
        body = Compressed(body, Coding::Gzip);
    } else if (coding == "deflate") {
        body = Compressed(body, Coding::Zlib);
    } else if (coding == "raw deflate") {
        body = Compressed(body, Coding::RawDeflate);
        // "raw deflate" is a name for tests; on the wire both deflate forms are called "deflate".
        name = "deflate";
    }
    return Raw("HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + ReasonPhrase(reply.status)
               + "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Encoding: " + name
               + "\r\nConnection: close\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
}

FakeEfileService::Answer FakeEfileService::Account(const QByteArray& details) { return Reply(200, AccountAnswer(details)); }

FakeEfileService::Answer FakeEfileService::AccountExists(const QString& userId, const QString& partnerToken)
{
    return Reply(200, AccountAnswer("{\"UserId\":" + Quoted(userId)
                                    + ",\"AccountAlreadyExists\":true,\"AccountCreated\":false,\"PasswordResetLink\":null,"
                                      "\"TokenPair\":{\"PartnerToken\":" + Quoted(partnerToken) + "},\"Successful\":true}"));
}

FakeEfileService::Answer FakeEfileService::InvalidPassword(const QString& resetLink)
{
    return Reply(200, AccountAnswer("{\"UserId\":null,\"Message\":\"Invalid password\",\"PasswordResetLink\":"
                                    + Quoted(resetLink) + ",\"TokenPair\":null,\"Successful\":false}"));
}

FakeEfileService::Answer FakeEfileService::NoAccount()
{
    return Reply(200, AccountAnswer("{\"UserId\":null,\"AccountAlreadyExists\":false,\"AccountCreated\":false,"
                                    "\"PasswordResetLink\":null,\"TokenPair\":null,\"Successful\":true}"));
}

FakeEfileService::Answer FakeEfileService::AccountCreated(const QString& userId)
{
    return Reply(200, AccountAnswer("{\"UserId\":" + Quoted(userId)
                                    + ",\"AccountAlreadyExists\":false,\"AccountCreated\":true,\"Successful\":true}"));
}

FakeEfileService::Answer FakeEfileService::CreateFailed(const QString& message)
{
    // Details is the message itself here, with the other members beside it: "No" gives
    // {"Details":"No","Successful":false, and so on.
    return Reply(200, AccountAnswer(Quoted(message) + ",\"Successful\":false,\"UserId\":null,\"AccountCreated\":false"));
}

FakeEfileService::Answer FakeEfileService::UploadResult(bool successful, const QString& partnerAddress)
{
    // Successful stands beside Details here, while the successful account answers have it inside.
    return Reply(200, "{\"UploadDataResult\":{\"Details\":[],\"Successful\":" + QByteArray(successful ? "true" : "false")
                          + ",\"PartnerWebAddress\":" + Quoted(partnerAddress) + "}}");
}

FakeEfileService::Answer FakeEfileService::ServerError()
{
    // Sent through Reply, so this HTML goes out under a JSON content type.
    return Reply(500, "<html><body>Request Error: the server encountered an error processing the request.</body></html>");
}

FakeEfileService::Answer FakeEfileService::NoAnswer()
{
    Answer a;
    a.kind = Answer::Kind::NoAnswer;
    return a;
}

FakeEfileService::Answer FakeEfileService::CloseConnection()
{
    Answer a;
    a.kind = Answer::Kind::Close;
    return a;
}

FakeEfileService::Answer FakeEfileService::Hangup()
{
    Answer a;
    a.kind = Answer::Kind::Hangup;
    return a;
}

FakeEfileService::Answer FakeEfileService::Raw(const QByteArray& bytes)
{
    Answer a;
    a.kind = Answer::Kind::Raw;
    a.body = bytes;
    return a;
}

FakeEfileService::Answer FakeEfileService::Hold(const QByteArray& bytes)
{
    // The bytes must hold whatever status line and headers the client is to see, as nothing is
    // added.
    Answer a;
    a.kind = Answer::Kind::Hold;
    a.body = bytes;
    return a;
}

FakeEfileService::Answer FakeEfileService::Drip(const QByteArray& head, const QByteArray& filler, int intervalMs)
{
    Answer a;
    a.kind = Answer::Kind::Drip;
    a.body = head;
    a.filler = filler;
    a.intervalMs = intervalMs;
    return a;
}

// Gives a true TLS alert on the OpenSSL server; the Qt server resets the connection instead.
FakeEfileService::Answer FakeEfileService::Alert()
{
    Answer a;
    a.kind = Answer::Kind::Alert;
    return a;
}

FakeEfileService::Answer FakeEfileService::Flood(const QByteArray& head, const QByteArray& filler)
{
    Answer a;
    a.kind = Answer::Kind::Flood;
    a.body = head;
    a.filler = filler;
    return a;
}

FakeEfileService::Answer FakeEfileService::Oversized(qint64 bytes)
{
    Answer a;
    a.kind = Answer::Kind::Oversized;
    // Only the size is kept; the body is made when the answer is sent.
    a.oversizedBytes = bytes;
    return a;
}

QString BuiltUploadProgram() { return QStringLiteral(FILARION_UPLOAD_PROGRAM); }

bool InstallUploadProgram(const QString& folder)
{
    const QString target = folder + QStringLiteral("EfileUpload");
    // QFile::copy does not overwrite. The result is ignored, since there may be no old copy.
    QFile::remove(target);
    return QFile::copy(BuiltUploadProgram(), target)
           && QFile::setPermissions(target, QFile::permissions(target) | QFile::ExeOwner | QFile::ExeUser);
}

ScopedTestAuthority::ScopedTestAuthority()
{
    // qgetenv gives an empty value both for an unset variable and for an empty one, so being set
    // is noted separately.
    wasSet_ = qEnvironmentVariableIsSet(http::kTestAuthorityVariable);
    previous_ = qgetenv(http::kTestAuthorityVariable);
    const QString path = dir_.filePath(QStringLiteral("authority.pem"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(kTestCertificate);
    // Closed before the variable names it, so the certificate is on disk for whoever reads it.
    f.close();
    qputenv(http::kTestAuthorityVariable, QFile::encodeName(path));
}

ScopedTestAuthority::~ScopedTestAuthority()
{
    // Puts back the earlier state, unset included, so scopes may be nested if they end in reverse
    // order.
    if (wasSet_)
        qputenv(http::kTestAuthorityVariable, previous_);
    else
        qunsetenv(http::kTestAuthorityVariable);
}

QString FakeEfileService::SampleUserId() { return QStringLiteral("5a1c9e42-7b3d-4f18-9c2e-0d6b8a4f1e73"); }
QString FakeEfileService::ZeroUserId() { return QStringLiteral("00000000-0000-0000-0000-000000000000"); }

} // namespace testing_support
