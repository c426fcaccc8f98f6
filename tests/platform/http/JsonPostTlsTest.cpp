// The JSON POST over TLS against a loopback service with the tests' certificate: refused while
// the certificate is not trusted (nothing is sent), answered once it is, and told apart from an
// exchange whose outcome is not known when the service refuses the hand-shake for want of a client
// certificate, under TLS 1.3 (where the request is already on its way) as under TLS 1.2; and an
// alert that comes after the service read the whole request, which leaves the outcome unknown.
#include "platform/http/JsonPost.h"
#include "support/FakeEfileService.h"
#include <QSslSocket>
#include <gtest/gtest.h>

namespace {

using testing_support::FakeEfileService;

class JsonPostTls : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QSslSocket::supportsSsl())
            GTEST_SKIP() << "no TLS on this system";
    }
    static http::PostResult Post(const FakeEfileService& service)
    {
        http::PostOptions options;
        options.timeoutMs = 10000;
        return http::PostJson(service.BaseAddress() + QStringLiteral("/json/UploadData"), R"({"password":"x"})", options);
    }
};

TEST_F(JsonPostTls, ACertificateTheSystemDoesNotTrustStopsTheExchangeBeforeAnythingIsSent)
{
    FakeEfileService service(FakeEfileService::Tls(QSsl::TlsV1_3));
    service.SetAnswer(FakeEfileService::kUpload, FakeEfileService::Reply(200, "{\"tls\":true}"));
    const http::PostResult r = Post(service);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.errorNumber, http::kErrorSecurity);
    EXPECT_TRUE(r.errorText.startsWith(QLatin1String("A security error occurred ("))) << r.errorText.toStdString();
    EXPECT_FALSE(r.requestSent);
    EXPECT_FALSE(r.answerArrived);
    EXPECT_EQ(service.RequestCount(), 0u);
}

TEST_F(JsonPostTls, ATrustedCertificateCarriesTheExchangeUnderEitherVersion)
{
    testing_support::ScopedTestAuthority trusted;
    for (const QSsl::SslProtocol version : {QSsl::TlsV1_3, QSsl::TlsV1_2}) {
        SCOPED_TRACE(version == QSsl::TlsV1_3 ? "TLS 1.3" : "TLS 1.2");
        FakeEfileService service(FakeEfileService::Tls(version));
        service.SetAnswer(FakeEfileService::kUpload, FakeEfileService::Reply(200, "{\"tls\":true}"));
        const http::PostResult r = Post(service);
        ASSERT_TRUE(r.ok) << r.errorText.toStdString();
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.body, QStringLiteral("{\"tls\":true}"));
        EXPECT_EQ(service.RequestCount(), 1u);
    }
}

// The service wants a client certificate and the program has none: the service's alert ends the
// exchange before any answer, and it read nothing. Under TLS 1.3 the program has already written its
// request when the alert comes; it is still a connection refused, not a request without an answer.
TEST_F(JsonPostTls, AHandshakeRefusedForWantOfAClientCertificateSaysNothingWasTaken)
{
    testing_support::ScopedTestAuthority trusted;
    for (const QSsl::SslProtocol version : {QSsl::TlsV1_3, QSsl::TlsV1_2}) {
        SCOPED_TRACE(version == QSsl::TlsV1_3 ? "TLS 1.3" : "TLS 1.2");
        FakeEfileService service(FakeEfileService::Tls(version, true));
        service.SetAnswer(FakeEfileService::kUpload, FakeEfileService::Reply(200, "{\"tls\":true}"));
        // Again and again: the alert and the closing of the connection must never race into an
        // outcome that is not known.
        for (int i = 0; i < 20; ++i) {
            const http::PostResult r = Post(service);
            ASSERT_FALSE(r.ok);
            EXPECT_EQ(r.errorNumber, http::kErrorSecurity) << r.errorText.toStdString();
            EXPECT_TRUE(r.errorText.startsWith(QLatin1String("A security error occurred (the server refused the secure connection: ")))
                << r.errorText.toStdString();
            EXPECT_FALSE(r.requestSent);
            EXPECT_FALSE(r.answerArrived);
        }
        EXPECT_EQ(service.Handshakes(), 20u);
        EXPECT_EQ(service.AlertsSent(), std::vector<int>(20, version == QSsl::TlsV1_3 ? 116 : 40));
        EXPECT_EQ(service.RequestCount(), 0u);
    }
}

// The service reads the whole request, then ends the secure connection with a fatal alert instead of
// an answer: it may have acted on the request, under either version, so the request counts as sent.
TEST_F(JsonPostTls, AnAlertAfterTheWholeRequestLeavesTheOutcomeUnknown)
{
    testing_support::ScopedTestAuthority trusted;
    for (const QSsl::SslProtocol version : {QSsl::TlsV1_3, QSsl::TlsV1_2}) {
        SCOPED_TRACE(version == QSsl::TlsV1_3 ? "TLS 1.3" : "TLS 1.2");
        FakeEfileService service(FakeEfileService::TlsAlerting(version));
        service.SetAnswer(FakeEfileService::kUpload, FakeEfileService::Alert());
        for (int i = 0; i < 5; ++i) {
            const http::PostResult r = Post(service);
            ASSERT_FALSE(r.ok);
            EXPECT_EQ(r.errorNumber, http::kErrorSecurity) << r.errorText.toStdString();
            EXPECT_EQ(r.errorText, QStringLiteral("A security error occurred (the server ended the secure connection after the "
                                                  "request was sent: bad record mac)"));
            EXPECT_TRUE(r.requestSent);
            EXPECT_FALSE(r.answerArrived);
        }
        EXPECT_EQ(service.RequestCount(), 5u);
        EXPECT_EQ(service.Requests().back().body, QByteArray(R"({"password":"x"})"));
        EXPECT_EQ(service.AlertsSent(), std::vector<int>(5, 20));
    }
}

} // namespace
