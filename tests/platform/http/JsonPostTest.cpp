// The JSON POST against the loopback fake service: answers whatever their status, failures with a
// number and a description, the time limit, the answer-size limit and the loopback guard.
#include "platform/http/JsonPost.h"
#include "support/FakeEfileService.h"
#include <QElapsedTimer>
#include <gtest/gtest.h>

using testing_support::FakeEfileService;

namespace {

QString AccountAddress(const FakeEfileService& s)
{
    return s.BaseAddress() + QStringLiteral("/WebService/TaxFormImportService.svc/json/CreateOrRetrieveAccount");
}

TEST(JsonPost, SendsTheBodyAsJsonAndReadsTheAnswer)
{
    FakeEfileService service;
    service.SetAnswer(FakeEfileService::kAccount, FakeEfileService::NoAccount());
    const QByteArray body = R"({"email":"a@b.com","password":"p\\q\"r"})";
    const http::PostResult r = http::PostJson(AccountAddress(service), body);
    ASSERT_TRUE(r.ok) << r.errorText.toStdString();
    EXPECT_EQ(r.status, 200);
    EXPECT_TRUE(r.body.contains(QLatin1String("\"AccountAlreadyExists\":false")));
    const auto requests = service.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, QLatin1String("POST"));
    EXPECT_EQ(requests[0].contentType, QByteArray("application/json"));
    EXPECT_EQ(requests[0].body, body);
}

TEST(JsonPost, AnErrorStatusStillGivesItsAnswer)
{
    FakeEfileService service;
    service.SetAnswer(FakeEfileService::kAccount, FakeEfileService::ServerError());
    const http::PostResult r = http::PostJson(AccountAddress(service), "{}");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.status, 500);
    EXPECT_TRUE(r.body.contains(QLatin1String("Request Error")));
}

TEST(JsonPost, FailuresComeWithANumberAndADescription)
{
    struct Case {
        const char* name;
        FakeEfileService::Answer answer;
        int number;
    };
    const Case cases[] = {
        {"connection closed", FakeEfileService::CloseConnection(), http::kErrorConnectionReset},
        {"oversized answer", FakeEfileService::Oversized(64 * 1024), http::kErrorInvalidAnswer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeEfileService service;
        service.SetAnswer(FakeEfileService::kAccount, c.answer);
        http::PostOptions options;
        options.maxAnswerBytes = 16 * 1024;
        const http::PostResult r = http::PostJson(AccountAddress(service), "{}", options);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.errorNumber, c.number);
        EXPECT_FALSE(r.errorText.isEmpty());
    }
}

TEST(JsonPost, ARefusedConnectionFails)
{
    quint16 port = 0;
    {
        FakeEfileService gone;
        port = gone.Port();
    }
    const http::PostResult r = http::PostJson(QStringLiteral("http://127.0.0.1:%1/x").arg(port), "{}");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.errorNumber, http::kErrorCannotConnect);
    EXPECT_TRUE(r.errorText.startsWith(QLatin1String("A connection with the server could not be established")));
}

TEST(JsonPost, ASilentServiceEndsAtTheTimeLimit)
{
    FakeEfileService service;
    service.SetAnswer(FakeEfileService::kAccount, FakeEfileService::NoAnswer());
    http::PostOptions options;
    options.timeoutMs = 150;
    QElapsedTimer clock;
    clock.start();
    const http::PostResult r = http::PostJson(AccountAddress(service), "{}", options);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.errorNumber, http::kErrorTimeout);
    EXPECT_EQ(r.errorText, QStringLiteral("The operation timed out"));
    EXPECT_TRUE(service.WaitForRequests(1));
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST(JsonPost, AnHttpsAddressNeverFallsBackToPlainText)
{
    // The service speaks plain HTTP: a secure exchange with it cannot be set up, and nothing
    // readable reaches it.
    FakeEfileService service;
    service.SetAnswer(FakeEfileService::kAccount, FakeEfileService::NoAccount());
    http::PostOptions options;
    options.timeoutMs = 500;
    QString address = AccountAddress(service);
    address.replace(QLatin1String("http://"), QLatin1String("https://"));
    const http::PostResult r = http::PostJson(address, R"({"password":"x"})", options);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.errorNumber, http::kNoError);
    EXPECT_TRUE(service.Requests().empty());
}

TEST(JsonPost, TheLoopbackGuardRefusesEveryOtherHost)
{
    ASSERT_TRUE(http::LoopbackGuardOn()) << "the test harness turns the guard on";
    for (const char* address : {"https://example.com/WebService", "http://localhost:1/x", "http://10.0.0.1/x",
                                "http://127.0.0.2/x"}) {
        SCOPED_TRACE(address);
        EXPECT_FALSE(http::AddressAllowed(QString::fromLatin1(address)));
        const http::PostResult r = http::PostJson(QString::fromLatin1(address), "{}");
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.errorNumber, http::kErrorRefusedByGuard);
    }
    EXPECT_TRUE(http::AddressAllowed(QStringLiteral("http://127.0.0.1:8080/x")));
}

TEST(JsonPost, AnAddressThatIsNoWebAddressFails)
{
    for (const char* address : {"", "not an address", "ftp://127.0.0.1/x", "file:///etc/passwd"}) {
        SCOPED_TRACE(address);
        const http::PostResult r = http::PostJson(QString::fromLatin1(address), "{}");
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.errorNumber, http::kErrorBadAddress);
    }
}

} // namespace
