#include "support/FakeEfileService.h"
#include <QDeadlineTimer>
#include <QFile>
#include <QHostAddress>
#include <QJsonDocument>
#include <QMutex>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QWaitCondition>
#include <algorithm>
#include <deque>
#include <map>

namespace testing_support {

namespace {

QByteArray Quoted(const QString& text)
{
    // The service writes its texts as JSON strings.
    QJsonObject o{{QStringLiteral("v"), text}};
    QByteArray doc = QJsonDocument(o).toJson(QJsonDocument::Compact); // {"v":"..."}
    return doc.mid(5, doc.size() - 6);
}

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

} // namespace

class FakeEfileService::Impl {
public:
    Impl()
    {
        thread_.start();
        worker_.moveToThread(&thread_);
        QMetaObject::invokeMethod(&worker_, [this] { Start(); }, Qt::BlockingQueuedConnection);
    }

    ~Impl()
    {
        QMetaObject::invokeMethod(&worker_, [this] { Stop(); }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }

    quint16 port = 0;
    mutable QMutex mutex;
    mutable QWaitCondition arrived;
    std::vector<Request> requests;
    std::map<Operation, Answer> standing;
    std::map<Operation, std::deque<Answer>> queued;

private:
    // Runs on the service's thread.
    void Start()
    {
        server_ = new QTcpServer(&worker_);
        server_->listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
        port = server_->serverPort();
        QObject::connect(server_, &QTcpServer::newConnection, &worker_, [this] {
            while (QTcpSocket* s = server_->nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, &worker_, [this, s] { Read(s); });
                QObject::connect(s, &QTcpSocket::disconnected, &worker_, [this, s] {
                    buffers_.erase(s);
                    s->deleteLater();
                });
            }
        });
    }

    void Stop()
    {
        // Aborting raises disconnected, whose handler edits the map: walk a copy.
        std::vector<QTcpSocket*> open;
        for (const auto& entry : buffers_)
            open.push_back(entry.first);
        buffers_.clear();
        for (QTcpSocket* socket : open)
            socket->abort();
        delete server_;
        server_ = nullptr;
    }

    void Read(QTcpSocket* s)
    {
        QByteArray& buffer = buffers_[s];
        buffer += s->readAll();
        // Not HTTP (a TLS hand-shake, for one): refused at once, as a plain HTTP server does.
        if (!buffer.isEmpty() && (buffer[0] < 'A' || buffer[0] > 'Z')) {
            buffer.clear();
            s->write("HTTP/1.1 400 Bad Request\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
            s->disconnectFromHost();
            return;
        }
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        Request r;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        r.method = QString::fromLatin1(first.value(0));
        r.path = QString::fromLatin1(first.value(1));
        qsizetype length = 0;
        for (const QByteArray& line : lines.mid(1)) {
            const qsizetype colon = line.indexOf(':');
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            r.headers[name] = value;
            if (name == "content-length")
                length = value.toLongLong();
            else if (name == "content-type")
                r.contentType = value;
        }
        if (buffer.size() < headerEnd + 4 + length)
            return;
        r.body = buffer.mid(headerEnd + 4, length);
        buffer.clear();

        Answer answer;
        bool known = true;
        Operation op = kAccount;
        if (r.path.endsWith(QLatin1String("/CreateOrRetrieveAccount")))
            op = kAccount;
        else if (r.path.endsWith(QLatin1String("/UploadData")))
            op = kUpload;
        else
            known = false;
        {
            QMutexLocker lock(&mutex);
            requests.push_back(r);
            if (!known) {
                answer = Reply(404, "unknown operation");
            } else if (!queued[op].empty()) {
                answer = queued[op].front();
                queued[op].pop_front();
            } else if (auto it = standing.find(op); it != standing.end()) {
                answer = it->second;
            } else {
                answer = Reply(500, "no answer scripted");
            }
            arrived.wakeAll();
        }
        Respond(s, answer);
    }

    void Respond(QTcpSocket* s, const Answer& a)
    {
        switch (a.kind) {
        case Answer::Kind::NoAnswer:
            return;
        case Answer::Kind::Close:
            s->abort();
            return;
        case Answer::Kind::Hangup:
            s->disconnectFromHost();
            return;
        case Answer::Kind::Raw:
            s->write(a.body);
            s->disconnectFromHost();
            return;
        case Answer::Kind::Hold:
            s->write(a.body);
            return;
        case Answer::Kind::Drip: {
            s->write(a.body);
            auto* timer = new QTimer(s);
            QObject::connect(timer, &QTimer::timeout, s, [s, a] {
                if (s->state() == QAbstractSocket::ConnectedState)
                    s->write(a.filler.left(1));
            });
            timer->start(std::max(1, a.intervalMs));
            return;
        }
        case Answer::Kind::Flood: {
            // More each time the client has taken what was sent, so the client never runs dry.
            s->write(a.body + a.filler);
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
            s->write(QByteArray(a.oversizedBytes, 'x'));
            s->disconnectFromHost();
            return;
        }
        case Answer::Kind::Reply:
            break;
        }
        QByteArray head = "HTTP/1.1 " + QByteArray::number(a.status) + ' ' + ReasonPhrase(a.status)
                          + "\r\nContent-Type: application/json; charset=utf-8\r\nConnection: close\r\nContent-Length: "
                          + QByteArray::number(a.body.size()) + "\r\n\r\n";
        s->write(head + a.body);
        s->disconnectFromHost();
    }

    QThread thread_;
    QObject worker_;
    QTcpServer* server_ = nullptr;
    std::map<QTcpSocket*, QByteArray> buffers_;
};

QJsonObject FakeEfileService::Request::Json() const { return QJsonDocument::fromJson(body).object(); }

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

FakeEfileService::FakeEfileService() : impl_(std::make_unique<Impl>()) {}
FakeEfileService::~FakeEfileService() = default;

quint16 FakeEfileService::Port() const { return impl_->port; }

QString FakeEfileService::BaseAddress() const { return QStringLiteral("http://127.0.0.1:%1").arg(Port()); }

void FakeEfileService::WriteIni(const QString& folder, const QString& address) const
{
    QFile f(folder + QStringLiteral("WebService.ini"));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write("[WebService]\r\nURL=" + (address.isNull() ? BaseAddress() : address).toUtf8() + "\r\n");
}

void FakeEfileService::SetAnswer(Operation op, const Answer& answer)
{
    QMutexLocker lock(&impl_->mutex);
    impl_->standing[op] = answer;
}

void FakeEfileService::QueueAnswer(Operation op, const Answer& answer)
{
    QMutexLocker lock(&impl_->mutex);
    impl_->queued[op].push_back(answer);
}

std::vector<FakeEfileService::Request> FakeEfileService::Requests() const
{
    QMutexLocker lock(&impl_->mutex);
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
    return Reply(200, AccountAnswer(Quoted(message) + ",\"Successful\":false,\"UserId\":null,\"AccountCreated\":false"));
}

FakeEfileService::Answer FakeEfileService::UploadResult(bool successful, const QString& partnerAddress)
{
    return Reply(200, "{\"UploadDataResult\":{\"Details\":[],\"Successful\":" + QByteArray(successful ? "true" : "false")
                          + ",\"PartnerWebAddress\":" + Quoted(partnerAddress) + "}}");
}

FakeEfileService::Answer FakeEfileService::ServerError()
{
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
    a.oversizedBytes = bytes;
    return a;
}

QString BuiltUploadProgram() { return QStringLiteral(FILARION_UPLOAD_PROGRAM); }

bool InstallUploadProgram(const QString& folder)
{
    const QString target = folder + QStringLiteral("EfileUpload");
    QFile::remove(target);
    return QFile::copy(BuiltUploadProgram(), target)
           && QFile::setPermissions(target, QFile::permissions(target) | QFile::ExeOwner | QFile::ExeUser);
}

QString FakeEfileService::SampleUserId() { return QStringLiteral("5a1c9e42-7b3d-4f18-9c2e-0d6b8a4f1e73"); }
QString FakeEfileService::ZeroUserId() { return QStringLiteral("00000000-0000-0000-0000-000000000000"); }

} // namespace testing_support
