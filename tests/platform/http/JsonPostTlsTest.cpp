// The JSON POST over TLS against a loopback server with a certificate of its own: refused while
// the system does not trust the certificate (nothing is sent), answered once it does.
#include "platform/http/JsonPost.h"
#include <QMetaObject>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

namespace {

// A certificate for 127.0.0.1 that signs itself, valid from 2000 to 2199, and its key.
const QByteArray kCertificate = "-----BEGIN CERTIFICATE-----\n"
                                "MIIBXzCCAQagAwIBAgIUY9K8+cgCgksG1Zdo9FKOPRYDimswCgYIKoZIzj0EAwIw\n"
                                "FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTAwMDEwMTAwMDAwMFoYDzIxOTkxMjMx\n"
                                "MDAwMDAwWjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO\n"
                                "PQMBBwNCAAQdk5OFf5nmbb0bpJSDYy6mdLPxMbiMa9v/VRcGN0SicQTh/Y1oltYC\n"
                                "zo2ngrrnLccvfijfJEiYUuoGutUrvHyxozQwMjAPBgNVHREECDAGhwR/AAABMA8G\n"
                                "A1UdEwEB/wQFMAMBAf8wDgYDVR0PAQH/BAQDAgKEMAoGCCqGSM49BAMCA0cAMEQC\n"
                                "IHi+Pm4PVfCAOlz2qZ43zKiYk0iHmi3nBqBJB4cbQIMQAiBn5fv9lQ0aEuGcN1e9\n"
                                "wTPni3SpqGc1NQ8ZH3LJ7OwKNw==\n"
                                "-----END CERTIFICATE-----\n";
const QByteArray kKey = "-----BEGIN EC PRIVATE KEY-----\n"
                        "MHcCAQEEICYe8GbYR+X34zPl3MEkMTPhraghrHRX6x0t0tDUYZeVoAoGCCqGSM49\n"
                        "AwEHoUQDQgAEHZOThX+Z5m29G6SUg2MupnSz8TG4jGvb/1UXBjdEonEE4f2NaJbW\n"
                        "As6Np4K65y3HL34o3yRImFLqBrrVK7x8sQ==\n"
                        "-----END EC PRIVATE KEY-----\n";

// Speaks TLS on 127.0.0.1 on a thread of its own; answers every whole request with a small JSON
// text and counts the requests it has read.
class TlsServer : public QTcpServer {
public:
    TlsServer()
    {
        thread_.start();
        moveToThread(&thread_);
        QMetaObject::invokeMethod(this, [this] { listen(QHostAddress(QStringLiteral("127.0.0.1")), 0); },
                                  Qt::BlockingQueuedConnection);
    }
    ~TlsServer() override
    {
        QMetaObject::invokeMethod(this, [this] { close(); }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    std::atomic<int> requests{0};

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto* s = new QSslSocket(this);
        if (!s->setSocketDescriptor(descriptor)) {
            delete s;
            return;
        }
        s->setLocalCertificate(QSslCertificate(kCertificate));
        s->setPrivateKey(QSslKey(kKey, QSsl::Ec));
        auto buffer = std::make_shared<QByteArray>();
        connect(s, &QSslSocket::readyRead, this, [this, s, buffer] {
            *buffer += s->readAll();
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            const qsizetype at = buffer->toLower().indexOf("content-length:");
            if (end < 0 || at < 0)
                return;
            const qsizetype length = buffer->mid(at + 15, buffer->indexOf('\r', at) - at - 15).trimmed().toLongLong();
            if (buffer->size() < end + 4 + length)
                return;
            ++requests;
            s->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 12\r\n\r\n{\"tls\":true}");
            s->disconnectFromHost();
        });
        connect(s, &QSslSocket::disconnected, s, &QObject::deleteLater);
        s->startServerEncryption();
    }

private:
    QThread thread_;
};

class JsonPostTls : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QSslSocket::supportsSsl())
            GTEST_SKIP() << "no TLS on this system";
        saved_ = QSslConfiguration::defaultConfiguration();
    }
    void TearDown() override
    {
        if (QSslSocket::supportsSsl())
            QSslConfiguration::setDefaultConfiguration(saved_);
    }
    QString Address() const { return QStringLiteral("https://127.0.0.1:%1/json/UploadData").arg(server.serverPort()); }

    TlsServer server;
    QSslConfiguration saved_;
};

TEST_F(JsonPostTls, ACertificateTheSystemDoesNotTrustStopsTheExchangeBeforeAnythingIsSent)
{
    http::PostOptions options;
    options.timeoutMs = 10000;
    const http::PostResult r = http::PostJson(Address(), R"({"password":"x"})", options);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.errorNumber, http::kErrorSecurity);
    EXPECT_TRUE(r.errorText.startsWith(QLatin1String("A security error occurred (")));
    EXPECT_FALSE(r.requestSent);
    EXPECT_EQ(server.requests, 0);
}

TEST_F(JsonPostTls, ATrustedCertificateCarriesTheExchange)
{
    QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
    trusting.addCaCertificates(QSslCertificate::fromData(kCertificate));
    QSslConfiguration::setDefaultConfiguration(trusting);
    http::PostOptions options;
    options.timeoutMs = 10000;
    const http::PostResult r = http::PostJson(Address(), "{}", options);
    ASSERT_TRUE(r.ok) << r.errorText.toStdString();
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, QStringLiteral("{\"tls\":true}"));
    EXPECT_EQ(server.requests, 1);
}

} // namespace
