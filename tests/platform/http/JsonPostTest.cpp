// The JSON POST against the loopback fake service: answers whatever their status, coding or
// character set, failures with a number, a description and how far the exchange got, the time
// limit, the answer-size limit and the loopback guard.
#include "platform/http/JsonPost.h"
#include "support/Compression.h"
#include "support/FakeEfileService.h"
#include <QElapsedTimer>
#include <gtest/gtest.h>

using testing_support::FakeEfileService;

namespace {

// The base comes from the service passed in, because a test, or a single case of a loop, starts
// its own instance. The path has to stay the one that an answer set for kAccount belongs to; the
// tests that set an answer for kUpload post to UploadData instead.
QString AccountAddress(const FakeEfileService& s)
{
    return s.BaseAddress() + QStringLiteral("/WebService/TaxFormImportService.svc/json/CreateOrRetrieveAccount");
}

TEST(JsonPost, SendsTheBodyAsJsonAndReadsTheAnswer)
{
    FakeEfileService service;
    service.SetAnswer(FakeEfileService::kAccount, FakeEfileService::NoAccount());
    // The raw literal keeps the JSON escapes as they are: the bytes p\\q\"r stand for the password
    // p\q"r. Comparing the received body with this one shows that the post neither escapes a
    // second time nor undoes an escape.
    const QByteArray body = R"({"email":"a@b.com","password":"p\\q\"r"})";
    const http::PostResult r = http::PostJson(AccountAddress(service), body);
    ASSERT_TRUE(r.ok) << r.errorText.toStdString();
    EXPECT_EQ(r.status, 200);
    EXPECT_TRUE(r.body.contains(QLatin1String("\"AccountAlreadyExists\":false")));
    const auto requests = service.Requests();
    // This has to be an ASSERT: the lines below index the first request, which would be out of
    // range if none had come.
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
    // An ok result means that an answer was read whole, not that the service was content. With a
    // 500 it is still true, so a caller has to look at the status as well.
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.status, 500);
    EXPECT_TRUE(r.body.contains(QLatin1String("Request Error")));
}

// An answer that came and cannot be read: the request was received, and the failure says so.
TEST(JsonPost, FailuresComeWithANumberAndADescription)
{
    struct Case {
        const char* name;
        FakeEfileService::Answer answer;
        int number;
    };
    // The number depends on where the reading fails. The cut-off answer promises 100 bytes and
    // brings 5, so the connection ended too early and the result is a reset. The short gzip answer
    // promises 12 bytes and brings 12, so the HTTP part is complete and it is the unpacking that
    // fails, which makes the answer invalid.
    const Case cases[] = {
        {"oversized answer", FakeEfileService::Oversized(64 * 1024), http::kErrorInvalidAnswer},
        {"answer cut off", FakeEfileService::Raw("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"a\":"),
         http::kErrorConnectionReset},
        {"not HTTP", FakeEfileService::Raw("SSH-2.0-OpenSSH_9.2\r\n\r\n"), http::kErrorInvalidAnswer},
        {"a coding that cannot be undone", FakeEfileService::Coded(FakeEfileService::NoAccount(), "br"), http::kErrorInvalidAnswer},
        {"gzip cut short", FakeEfileService::Raw("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 12\r\n\r\n"
                                                 + testing_support::Compressed("{\"a\":1}", testing_support::Coding::Gzip).left(12)),
         http::kErrorInvalidAnswer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh service for each case starts its request count at zero, so the count of one
        // below speaks for this case alone.
        FakeEfileService service;
        service.SetAnswer(FakeEfileService::kAccount, c.answer);
        http::PostOptions options;
        // 16 KiB against the 64 KiB of the oversized case. The other answers are far below the
        // limit, so they have to fail for their own reasons.
        options.maxAnswerBytes = 16 * 1024;
        const http::PostResult r = http::PostJson(AccountAddress(service), "{}", options);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.errorNumber, c.number);
        EXPECT_FALSE(r.errorText.isEmpty());
        // Both flags stay true although the post failed: the service took the request and began to
        // answer, so a caller must not treat this failure as a request that never went out.
        EXPECT_TRUE(r.requestSent);
        EXPECT_TRUE(r.answerArrived);
        EXPECT_EQ(service.RequestCount(), 1u);
    }
}

// Each way a service may end an answer: by its length, in chunks, or by closing the connection.
TEST(JsonPost, ReadsAnswersOfEveryLengthKind)
{
    struct Case {
        const char* name;
        FakeEfileService::Answer answer;
        int status;
        QString body;
    };
    // The chunks of 4, 5 and 1 bytes join to the 10 bytes of {"k":true}, with the size lines left
    // out. The HTTP/1.0 answer gives no length, so the close of the connection is its regular end
    // and not an error. The 100 is skipped and the 201 after it reported, while the 302 comes back
    // as it is, without a request to its Location.
    const Case cases[] = {
        {"content length", FakeEfileService::Reply(200, "{\"k\":\"\xc3\xa9\"}"), 200, QStringLiteral("{\"k\":\"\u00e9\"}")},
        {"chunked", FakeEfileService::Raw("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
                                          "4\r\n{\"k\"\r\n5\r\n:true\r\n1\r\n}\r\n0\r\n\r\n"),
         200, QStringLiteral("{\"k\":true}")},
        {"to the connection's end", FakeEfileService::Raw("HTTP/1.0 200 OK\r\nContent-Type: application/json\r\n\r\n{}"), 200,
         QStringLiteral("{}")},
        {"interim answer first", FakeEfileService::Raw("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 Created\r\nContent-Length: 2\r\n\r\nok"),
         201, QStringLiteral("ok")},
        {"redirect not followed", FakeEfileService::Raw("HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/x\r\nContent-Length: 0\r\n\r\n"),
         302, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeEfileService service;
        service.SetAnswer(FakeEfileService::kAccount, c.answer);
        const http::PostResult r = http::PostJson(AccountAddress(service), "{}");
        ASSERT_TRUE(r.ok) << r.errorText.toStdString();
        EXPECT_EQ(r.status, c.status);
        // The redirect case expects a null QString. Qt compares null and empty strings as equal,
        // so either kind of empty body passes.
        EXPECT_EQ(r.body, c.body);
        EXPECT_EQ(service.RequestCount(), 1u);
    }
}

// The request asks for no coding, but a server may use gzip or deflate all the same: the answer is
// read as the server meant it. Its bytes are read in the character set it names.
TEST(JsonPost, ReadsAnAnswerInACodingOrCharacterSetOfItsOwn)
{
    // The coded cases and the text expected of them come from this one answer, so a change to it
    // cannot set the two apart.
    const FakeEfileService::Answer taken =
        FakeEfileService::UploadResult(true, QStringLiteral("https://127.0.0.1/Secure/FormsInProgress.aspx?fn=1"));
    const QString takenText = QString::fromUtf8(taken.body);
    // Kept in a variable because the chunked case needs it twice: for the size line, in
    // hexadecimal (200 bytes would be written c8), and for the chunk itself.
    const QByteArray chunkedGzip = testing_support::Compressed(taken.body, testing_support::Coding::Gzip);
    // Deflate comes both with its zlib frame and bare, and both must be read. The byte FC alone is
    // not valid UTF-8, so it needs the named character set. The bytes 93 and 94 are curly quotes
    // in Windows-1252 but control characters in ISO-8859-1, so that case tells the two sets apart.
    // In a new case, mind that a hex digit right after a \x escape becomes part of the escape.
    const struct {
        const char* name;
        FakeEfileService::Answer answer;
        QString body;
    } cases[] = {
        {"gzip", FakeEfileService::Coded(taken, "gzip"), takenText},
        {"x-gzip", FakeEfileService::Coded(taken, "x-gzip"), takenText},
        {"deflate", FakeEfileService::Coded(taken, "deflate"), takenText},
        {"deflate without its frame", FakeEfileService::Coded(taken, "raw deflate"), takenText},
        {"gzip as a transfer coding, in chunks",
         FakeEfileService::Raw("HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n"
                               + QByteArray::number(chunkedGzip.size(), 16) + "\r\n" + chunkedGzip + "\r\n0\r\n\r\n"),
         takenText},
        {"ISO-8859-1", FakeEfileService::Typed(200, "application/json; charset=iso-8859-1", "{\"Message\":\"Ung\xfcltige TIN\"}"),
         QStringLiteral("{\"Message\":\"Ung\u00fcltige TIN\"}")},
        {"Windows-1252", FakeEfileService::Typed(200, "application/json; charset=windows-1252", "{\"Message\":\"\x93TIN\x94\"}"),
         QStringLiteral("{\"Message\":\"\u201cTIN\u201d\"}")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeEfileService service;
        service.SetAnswer(FakeEfileService::kUpload, c.answer);
        const http::PostResult r =
            http::PostJson(service.BaseAddress() + QStringLiteral("/WebService/TaxFormImportService.svc/json/UploadData"), "{}");
        ASSERT_TRUE(r.ok) << r.errorText.toStdString();
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.body, c.body);
        ASSERT_EQ(service.RequestCount(), 1u);
        EXPECT_TRUE(service.Requests()[0].Header("accept-encoding").isEmpty()) << "no coding is asked for";
    }
}

// The request on the wire: one connection for one request, closed after the answer, with the body's
// length and the host as the address gives them.
TEST(JsonPost, TheRequestSaysItsLengthHostAndThatTheConnectionCloses)
{
    FakeEfileService service;
    service.SetAnswer(FakeEfileService::kAccount, FakeEfileService::NoAccount());
    // The accented letter takes two bytes in UTF-8, so this body has 19 characters but 20 bytes.
    // Content-Length must say 20; a count of characters would cut off the closing brace.
    const QByteArray body = "{\"email\":\"\xc3\xa9@b.com\"}";
    ASSERT_TRUE(http::PostJson(AccountAddress(service) + QStringLiteral("?x=1"), body).ok);
    ASSERT_EQ(service.RequestCount(), 1u);
    const FakeEfileService::Request r = service.Requests()[0];
    EXPECT_EQ(r.path, QStringLiteral("/WebService/TaxFormImportService.svc/json/CreateOrRetrieveAccount?x=1"));
    EXPECT_EQ(r.Header("content-length"), QByteArray::number(body.size()));
    EXPECT_EQ(r.Header("connection"), QByteArray("close"));
    EXPECT_EQ(r.Header("host"), QStringLiteral("127.0.0.1:%1").arg(service.Port()).toLatin1());
    EXPECT_EQ(r.body, body);
}

// A service that reads the whole request and then closes the connection without a word may have
// acted on it: the request is never sent a second time, and the failure says it went out.
TEST(JsonPost, AServiceThatClosesWithoutAnsweringGetsTheRequestOnce)
{
    // An orderly close and a reset look different to a socket, yet a caller must get the same
    // number and the same flags for both.
    const std::pair<const char*, FakeEfileService::Answer> cases[] = {
        {"closed in order", FakeEfileService::Hangup()},
        {"reset", FakeEfileService::CloseConnection()},
    };
    for (const auto& [name, answer] : cases) {
        SCOPED_TRACE(name);
        FakeEfileService service;
        service.SetAnswer(FakeEfileService::kUpload, answer);
        const http::PostResult r =
            http::PostJson(service.BaseAddress() + QStringLiteral("/WebService/TaxFormImportService.svc/json/UploadData"), "{}");
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.errorNumber, http::kErrorConnectionReset);
        EXPECT_TRUE(r.errorText.startsWith(QLatin1String("The connection with the server was terminated abnormally")));
        // Sent but not answered is the pair that means the outcome is unknown. A caller that posts
        // again on it risks having the work done twice.
        EXPECT_TRUE(r.requestSent);
        EXPECT_FALSE(r.answerArrived);
        EXPECT_EQ(service.RequestCount(), 1u);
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
    EXPECT_FALSE(r.requestSent);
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
    EXPECT_TRUE(r.requestSent);
    EXPECT_FALSE(r.answerArrived);
    // The post returns by its own clock and not because of anything the service did, so the test
    // waits until the service has noted the request before it counts.
    EXPECT_TRUE(service.WaitForRequests(1));
    EXPECT_EQ(service.RequestCount(), 1u);
    // Far above the 150 ms limit on purpose: a slow machine still passes, while a post that
    // ignores its limit does not.
    EXPECT_LT(clock.elapsed(), 5000);
}

// A size past the limit, announced and then followed by silence, is refused when it is read: the
// exchange ends at once with the size-limit error instead of waiting for the body or the time
// limit, and nothing of the announced size is set aside.
TEST(JsonPost, AnAnnouncedSizePastTheLimitIsRefusedAtOnce)
{
    // Each size goes wrong in its own way if handled carelessly. Fifteen F digits still fit a
    // signed 64-bit number, so the comparison with the limit has to catch them. The low 32 bits of
    // 7FFFFFFF11 read as -239, which would slip under the limit if the size were narrowed to an
    // int. The last one fits no 64-bit number, and the overflow must count as too large, not as a
    // malformed answer.
    const std::pair<const char*, QByteArray> cases[] = {
        {"Content-Length of 1 GiB", "HTTP/1.1 200 OK\r\nContent-Length: 1073741824\r\n\r\n{\"a\""},
        {"chunk of 15 hex digits", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFFFFFFFFFFF\r\n{\"a\""},
        {"chunk of about 550 GB", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n7FFFFFFF11\r\n{"},
        {"chunk size overflowing 64 bits", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                           "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF\r\n"},
    };
    for (const auto& [name, head] : cases) {
        SCOPED_TRACE(name);
        FakeEfileService service;
        service.SetAnswer(FakeEfileService::kUpload, FakeEfileService::Hold(head));
        http::PostOptions options;
        // 1 << 20 is the 1048576 that the expected error text names, so the two must change
        // together.
        options.maxAnswerBytes = 1 << 20;
        options.timeoutMs = 120000;   // never reached: the size decides
        const http::PostResult r =
            http::PostJson(service.BaseAddress() + QStringLiteral("/WebService/TaxFormImportService.svc/json/UploadData"), "{}", options);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.errorNumber, http::kErrorInvalidAnswer);
        EXPECT_EQ(r.errorText, QStringLiteral("The server returned an invalid or unrecognized response (answer larger than 1048576 bytes)"));
        EXPECT_TRUE(r.requestSent);
        EXPECT_EQ(service.RequestCount(), 1u);
    }
}

// The time limit holds for an answer that keeps coming: a byte at a time, or a flood of interim
// answers that never reaches the size limit.
TEST(JsonPost, AnAnswerThatNeverEndsStopsAtTheTimeLimit)
{
    // One block is 200 interim answers of 25 bytes, 5000 bytes in all, so the reader has many
    // complete heads to skip at a time and none of them is the final one.
    QByteArray interim;
    for (int i = 0; i < 200; ++i)
        interim += "HTTP/1.1 100 Continue\r\n\r\n";
    // At 5 ms a byte the long body would take 500 seconds, and the second case never reaches the
    // blank line that ends a head. The gaps are far shorter than the limit, so a limit that began
    // anew with each byte would never run out: it has to cover the exchange as a whole.
    const std::pair<const char*, FakeEfileService::Answer> cases[] = {
        {"a byte every 5 ms of a long body", FakeEfileService::Drip("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n", "x", 5)},
        {"a byte every 5 ms of the head", FakeEfileService::Drip("HTTP/1.1 200 OK\r\n", "X", 5)},
        {"interim answers without end", FakeEfileService::Flood(QByteArray(), interim)},
    };
    for (const auto& [name, answer] : cases) {
        SCOPED_TRACE(name);
        FakeEfileService service;
        service.SetAnswer(FakeEfileService::kAccount, answer);
        http::PostOptions options;
        options.timeoutMs = 300;
        const http::PostResult r = http::PostJson(AccountAddress(service), "{}", options);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.errorNumber, http::kErrorTimeout) << r.errorText.toStdString();
        EXPECT_EQ(r.errorText, QStringLiteral("The operation timed out"));
        EXPECT_TRUE(r.requestSent);
        // True even where no head was completed or nothing but interim answers came. This flag is
        // what separates these cases from a silent service, which ends with the same error number.
        EXPECT_TRUE(r.answerArrived);
        EXPECT_EQ(service.RequestCount(), 1u);
    }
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
    // Just the scheme changes; the port stays that of the plain service, so the TLS hand-shake is
    // tried against a listener that cannot answer it.
    address.replace(QLatin1String("http://"), QLatin1String("https://"));
    const http::PostResult r = http::PostJson(address, R"({"password":"x"})", options);
    EXPECT_FALSE(r.ok);
    // No particular number is asked for, since a hand-shake with a plain HTTP service may end in a
    // refusal, a close or the time limit.
    EXPECT_NE(r.errorNumber, http::kNoError);
    EXPECT_FALSE(r.requestSent);
    EXPECT_TRUE(service.Requests().empty());
}

TEST(JsonPost, TheLoopbackGuardRefusesEveryOtherHost)
{
    // An ASSERT, so that the test stops here when the guard is off: the loop below would otherwise
    // post to hosts outside this machine.
    ASSERT_TRUE(http::LoopbackGuardOn()) << "the test harness turns the guard on";
    for (const char* address : {"https://example.com/WebService", "http://localhost:1/x", "http://10.0.0.1/x",
                                "http://127.0.0.2/x"}) {
        SCOPED_TRACE(address);
        EXPECT_FALSE(http::AddressAllowed(QString::fromLatin1(address)));
        const http::PostResult r = http::PostJson(QString::fromLatin1(address), "{}");
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.errorNumber, http::kErrorRefusedByGuard);
    }
    // The counterpart to the refusals: a guard that turned down everything would pass the loop but
    // fail here. Port and path play no part in the refusal.
    EXPECT_TRUE(http::AddressAllowed(QStringLiteral("http://127.0.0.1:8080/x")));
}

TEST(JsonPost, AnAddressThatIsNoWebAddressFails)
{
    // The ftp address names the permitted host, so its scheme alone must rule it out. The others
    // name no loopback host, yet they too must give the bad-address number and not the guard's, so
    // the form of the address has to be settled before the guard's refusal.
    for (const char* address : {"", "not an address", "ftp://127.0.0.1/x", "file:///etc/passwd"}) {
        SCOPED_TRACE(address);
        const http::PostResult r = http::PostJson(QString::fromLatin1(address), "{}");
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.errorNumber, http::kErrorBadAddress);
    }
}

} // namespace
