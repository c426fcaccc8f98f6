// A small e-file web service of our own for the tests: an HTTP/1.1 server on 127.0.0.1 (any free
// port) that runs on a thread of its own, so a program that blocks while it waits for an answer
// cannot starve it. It records every request and answers each operation as the test chose.
//
//   testing_support::ProgramFolder folder;
//   testing_support::FakeEfileService service;           // listening once constructed
//   service.WriteIni(folder.path());                     // WebService.ini points at it
//   service.SetAnswer(FakeEfileService::kAccount, FakeEfileService::AccountExists(userId));
//   ... the program posts ...
//   EXPECT_EQ(service.Requests().back().Json()["email"], "ann@example.com");
//
// Operations are told apart by the last segment of the request's path: ".../CreateOrRetrieveAccount"
// and ".../UploadData". Any other path is recorded and answered with status 404. An operation
// without an answer chosen is answered with status 500 and the body "no answer scripted".
//
// A TLS service (Security) speaks one protocol version with the tests' certificate for 127.0.0.1;
// the program trusts it while a ScopedTestAuthority lives. Demanding a client certificate, it
// refuses the program's hand-shake with an alert and reads no request.
#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QSsl>
#include <QString>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <vector>

namespace testing_support {

class FakeEfileService {
public:
    enum Operation { kAccount, kUpload };

    // What the service does with a request.
    struct Answer {
        enum class Kind {
            Reply,      // sends status and body, then closes the connection
            NoAnswer,   // reads the request and never answers (the client's time limit runs out)
            Close,      // reads the request and drops the connection (a reset) without a word
            Hangup,     // reads the request and closes the connection in order, without a word
            Oversized,  // a 200 answer of oversizedBytes bytes
            Raw,        // sends body exactly as it stands (status line, headers and all), then closes
            Hold,       // sends body exactly as it stands and keeps the connection open, saying no more
            Drip,       // sends body as it stands, then one byte of filler every intervalMs, never ending
            Flood,      // sends body, then filler again and again as fast as the client takes it
            Alert,      // reads the whole request and ends the secure connection with a fatal alert
                        // (bad record mac) instead of an answer: of a service made with TlsAlerting
        };
        Kind kind = Kind::Reply;
        int status = 200;
        QByteArray body;
        qint64 oversizedBytes = 0;
        QByteArray filler;   // Drip, Flood
        int intervalMs = 0;  // Drip
    };

    struct Request {
        QString method;
        QString path;
        QByteArray contentType;
        QByteArray body;
        std::map<QByteArray, QByteArray> headers;   // by name in lower case
        // A header's value; empty when the request has none.
        QByteArray Header(const QByteArray& lowerCaseName) const;
        // The body parsed as a JSON object (empty when it is not one).
        QJsonObject Json() const;
        bool IsValidJson() const;
    };

    // How the service speaks: plain HTTP, or TLS.
    struct Security {
        bool tls = false;
        QSsl::SslProtocol protocol = QSsl::TlsV1_3;   // the one version spoken: TlsV1_3 or TlsV1_2
        bool clientCertificateRequired = false;
        bool onTlsLibrary = false;   // served by the TLS library itself, which can end in any alert
    };
    static Security Tls(QSsl::SslProtocol protocol, bool clientCertificateRequired = false)
    {
        return Security{true, protocol, clientCertificateRequired, false};
    }
    // A TLS service that can answer Alert (and Reply, Raw): one connection at a time.
    static Security TlsAlerting(QSsl::SslProtocol protocol) { return Security{true, protocol, false, true}; }

    FakeEfileService();   // plain HTTP
    explicit FakeEfileService(const Security& security);
    ~FakeEfileService();
    FakeEfileService(const FakeEfileService&) = delete;
    FakeEfileService& operator=(const FakeEfileService&) = delete;

    quint16 Port() const;
    // "http://127.0.0.1:<port>" ("https://" for a TLS service), without a trailing slash.
    QString BaseAddress() const;
    // Writes WebService.ini ([WebService] URL=<address>) into the folder (with its trailing '/');
    // the address is BaseAddress() unless given.
    void WriteIni(const QString& folder, const QString& address = QString()) const;

    // The answer to every later request of the operation.
    void SetAnswer(Operation op, const Answer& answer);
    // The answer to the next request of the operation only; queued answers come first, in order.
    void QueueAnswer(Operation op, const Answer& answer);
    // The answer to every request of another path (a proxy's CONNECT, say); 404 unless set.
    void SetOtherAnswer(const Answer& answer);

    // Every request received so far, in order, and how many they are.
    std::vector<Request> Requests() const;
    size_t RequestCount() const;
    // Waits (briefly, processing nothing of the caller's thread) until n requests have come.
    bool WaitForRequests(size_t n, int timeoutMs = 5000) const;
    // Of a TLS service: the hand-shakes begun, and the numbers of the fatal alerts it sent (a refused
    // hand-shake sends one: 116 "certificate required" under TLS 1.3, 40 "handshake failure" under
    // TLS 1.2; an Alert answer 20 "bad record mac").
    size_t Handshakes() const;
    std::vector<int> AlertsSent() const;

    // Answers of the account operation, as the service words them: {"CreateOrRetrieveAccountResult":
    // {"Details":<details>}} (status 200), with the details each one gives.
    static Answer Account(const QByteArray& details);
    static Answer AccountExists(const QString& userId, const QString& partnerToken = QStringLiteral("tok-123"));
    static Answer InvalidPassword(const QString& resetLink);
    static Answer NoAccount();
    static Answer AccountCreated(const QString& userId);
    static Answer CreateFailed(const QString& message);
    // Answers of the upload operation: {"UploadDataResult":{"Details":[],"Successful":..,
    // "PartnerWebAddress":".."}} (status 200).
    static Answer UploadResult(bool successful, const QString& partnerAddress);
    // Any status and body.
    static Answer Reply(int status, const QByteArray& body);
    // A body of the given Content-Type, as it stands (a charset of its own, say).
    static Answer Typed(int status, const QByteArray& contentType, const QByteArray& body);
    // A Reply whose body is sent in a content coding: "gzip" or "x-gzip", "deflate" (a zlib
    // stream), "raw deflate" (sent as "deflate" without the zlib frame), or any other name with
    // the body unchanged (a coding the program cannot undo).
    static Answer Coded(const Answer& reply, const QByteArray& coding);
    static Answer ServerError();   // 500 with a short HTML body
    static Answer NoAnswer();
    static Answer CloseConnection();
    static Answer Hangup();
    static Answer Oversized(qint64 bytes);
    static Answer Raw(const QByteArray& bytes);
    static Answer Hold(const QByteArray& bytes);
    static Answer Drip(const QByteArray& head, const QByteArray& filler, int intervalMs);
    static Answer Flood(const QByteArray& head, const QByteArray& filler);
    static Answer Alert();

    // An identifier as the service issues them (36 characters, 9th one "-"), and the all-zero one.
    static QString SampleUserId();
    static QString ZeroUserId();

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

// The upload program as this build made it, and a copy of it put into a program folder (with its
// trailing '/') under the name the e-file run starts; false when it could not be copied.
QString BuiltUploadProgram();
bool InstallUploadProgram(const QString& folder);

// While it lives, the program (and the upload program it starts) trusts the tests' certificate,
// which the TLS services present: the HTTP layer's test authority variable names a file holding it.
class ScopedTestAuthority {
public:
    ScopedTestAuthority();
    ~ScopedTestAuthority();
    ScopedTestAuthority(const ScopedTestAuthority&) = delete;
    ScopedTestAuthority& operator=(const ScopedTestAuthority&) = delete;

private:
    QTemporaryDir dir_;
    QByteArray previous_;
    bool wasSet_ = false;
};

} // namespace testing_support
