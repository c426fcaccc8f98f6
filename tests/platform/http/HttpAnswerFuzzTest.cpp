// The answer reader against answers of the e-file service that have been damaged at random: bytes
// changed, inserted, deleted and repeated, sizes replaced by huge, negative or garbage ones, the
// whole cut short, and the bytes handed over in pieces split at random points. The run is bounded
// and repeatable (a fixed seed), and runs in the sanitizer build like every test.
//
// Whatever arrives, the reader must not fail under the sanitizers, keep a body within its limit,
// allocate nothing near a size an answer announces, and reach the same result however the same
// bytes are split into arrivals.
#include "AllocationWatch.h"
#include "platform/http/HttpAnswer.h"
#include "support/FakeEfileService.h"
#include <gtest/gtest.h>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using http::AnswerReader;
using testing_support::FakeEfileService;

constexpr qint64 kLimit = 4096;

// The documented answers of the service (docs/efile-service-answers.md), as its fake words them.
std::vector<QByteArray> DocumentedBodies()
{
    const QString id = FakeEfileService::SampleUserId();
    return {
        FakeEfileService::AccountExists(id).body,
        FakeEfileService::InvalidPassword(QStringLiteral("https://partners.example/Reset?id=7")).body,
        FakeEfileService::NoAccount().body,
        FakeEfileService::AccountCreated(id).body,
        FakeEfileService::CreateFailed(QStringLiteral("The email is already in use.")).body,
        FakeEfileService::UploadResult(true, QStringLiteral("https://partners.example/Secure/FormsInProgress.aspx?a=1&fn=1")).body,
        "{\"UploadDataResult\":{\"Details\":[],\"Successful\":false,\"Message\":\"Bad TIN in row 12\"}}",
        "{\"Details\":[{\"Successful\":true}],\"UploadDataResult\":{\"Successful\":false}}",
        FakeEfileService::ServerError().body,
    };
}

QByteArray Chunked(const QByteArray& body, size_t pieces)
{
    QByteArray out;
    const qsizetype step = std::max<qsizetype>(1, body.size() / qsizetype(std::max<size_t>(1, pieces)));
    for (qsizetype at = 0; at < body.size(); at += step) {
        const QByteArray part = body.mid(at, step);
        out += QByteArray::number(part.size(), 16) + "\r\n" + part + "\r\n";
    }
    return out + "0\r\n\r\n";
}

// Each body as the service may send it: by its length, in chunks, to the connection's end, after
// an interim answer, with another status.
std::vector<QByteArray> Seeds()
{
    std::vector<QByteArray> seeds;
    for (const QByteArray& body : DocumentedBodies()) {
        const QByteArray length = "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        seeds.push_back("HTTP/1.1 200 OK\r\nContent-Type: application/json; charset=utf-8\r\n" + length + "\r\n" + body);
        seeds.push_back("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + Chunked(body, 3));
        seeds.push_back("HTTP/1.0 200 OK\r\nContent-Type: application/json\r\n\r\n" + body);
        seeds.push_back("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\n" + length + "\r\n" + body);
        seeds.push_back("HTTP/1.1 500 Internal Server Error\r\n" + length + "\r\n" + body);
    }
    seeds.push_back("HTTP/1.1 302 Found\r\nLocation: https://elsewhere.example/\r\nContent-Length: 0\r\n\r\n");
    seeds.push_back("HTTP/1.1 204 No Content\r\n\r\n");
    return seeds;
}

class Mutator {
public:
    explicit Mutator(uint32_t seed) : rng_(seed) {}

    size_t Below(size_t n) { return n == 0 ? 0 : size_t(rng_() % n); }

    QByteArray Mutate(QByteArray bytes)
    {
        const size_t rounds = 1 + Below(4);
        for (size_t i = 0; i < rounds; ++i)
            bytes = Once(bytes);
        return bytes;
    }

    // Cut points of an arrival sequence: none, every byte, or a few at random.
    std::vector<QByteArray> Split(const QByteArray& bytes)
    {
        std::vector<QByteArray> pieces;
        const size_t how = Below(4);
        if (how == 0) {
            pieces.push_back(bytes);
        } else if (how == 1) {
            for (char c : bytes)
                pieces.emplace_back(1, c);
        } else {
            qsizetype at = 0;
            while (at < bytes.size()) {
                const qsizetype n = qsizetype(1 + Below(how == 2 ? 8 : 200));
                pieces.push_back(bytes.mid(at, n));
                at += n;
            }
        }
        return pieces;
    }

private:
    QByteArray Once(QByteArray b)
    {
        static const QByteArray sizes[] = {"FFFFFFFFFFFFFFF", "7FFFFFFF11", "FFFFFFFFFFFFFFFFFFFFFFFF", "-1", "0x10", "40000000",
                                           "1073741824", "99999999999999999999999", "", " ", "0", "1001", "zz"};
        const qsizetype n = b.size();
        const qsizetype at = qsizetype(Below(size_t(n) + 1));
        switch (Below(8)) {
        case 0:   // change a byte
            if (n > 0)
                b[qsizetype(Below(size_t(n)))] = char(rng_());
            return b;
        case 1:   // insert bytes, often line ends and digits
        {
            static const char pool[] = "\r\n\r\n0123456789abcdefABCDEF;: \t\x00\xff";
            QByteArray inserted;
            for (size_t i = 1 + Below(6); i > 0; --i)
                inserted += pool[Below(sizeof pool - 1)];
            return b.insert(at, inserted);
        }
        case 2:   // delete a run
            return b.remove(at, qsizetype(1 + Below(16)));
        case 3:   // repeat a run
            return b.insert(at, b.mid(at, qsizetype(1 + Below(32))));
        case 4:   // cut short
            return b.left(at);
        case 5:   // a size in place of the first number after a line end
        {
            const qsizetype line = b.indexOf('\n', at);
            if (line < 0)
                return b;
            qsizetype end = line + 1;
            static const QByteArray digits = "0123456789abcdefABCDEF";
            while (end < n && digits.contains(b[end]))
                ++end;
            return b.replace(line + 1, end - line - 1, sizes[Below(std::size(sizes))]);
        }
        case 6:   // a Content-Length of another size
        {
            const qsizetype h = b.indexOf("Content-Length: ");
            if (h < 0)
                return b;
            const qsizetype end = b.indexOf('\r', h);
            return end < 0 ? b : b.replace(h + 16, end - h - 16, sizes[Below(std::size(sizes))]);
        }
        default:   // chunked in place of a length, or the other way round
            if (b.contains("Content-Length"))
                return b.replace("Content-Length: ", "Transfer-Encoding: chunked\r\nX: ");
            return b.replace("Transfer-Encoding: chunked", "Content-Length: 7");
        }
    }

    std::mt19937 rng_;
};

struct Outcome {
    AnswerReader::StateKind state;
    int status;
    QByteArray body;
    bool operator==(const Outcome&) const = default;
};

Outcome Read(const std::vector<QByteArray>& pieces, bool close, http_test::AllocationWatch& watch)
{
    AnswerReader reader(kLimit);
    {
        http_test::AllocationWatch::During during(watch);
        for (const QByteArray& piece : pieces)
            reader.Add(piece);
        if (close)
            reader.EndOfConnection();
    }
    // A reader that has decided keeps its decision whatever comes after.
    const Outcome decided{reader.State(), reader.Status(), reader.Body()};
    if (decided.state != AnswerReader::Incomplete) {
        reader.Add("HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\nx");
        reader.EndOfConnection();
        EXPECT_EQ((Outcome{reader.State(), reader.Status(), reader.Body()}), decided);
    }
    return decided;
}

TEST(AnswerReaderFuzz, DamagedAnswersInRandomPiecesAreReadSafelyAndAlike)
{
    const std::vector<QByteArray> seeds = Seeds();
    // Undamaged, every seed is read whole, at once or a byte at a time.
    http_test::AllocationWatch watch;
    for (const QByteArray& seed : seeds) {
        SCOPED_TRACE(seed.left(40).toStdString());
        const bool toClose = seed.startsWith("HTTP/1.0");
        const Outcome whole = Read({seed}, toClose, watch);
        EXPECT_EQ(whole.state, AnswerReader::Complete);
        std::vector<QByteArray> bytes;
        for (char c : seed)
            bytes.emplace_back(1, c);
        EXPECT_EQ(Read(bytes, toClose, watch), whole);
    }

    Mutator mutate(20150131);
    int complete = 0, refused = 0;
    for (int i = 0; i < 3000; ++i) {
        const QByteArray& seed = seeds[mutate.Below(seeds.size())];
        const QByteArray bytes = mutate.Mutate(seed);
        const bool close = mutate.Below(2) == 0;
        SCOPED_TRACE("iteration " + std::to_string(i) + ": " + bytes.left(120).toPercentEncoding(" :/{}\",").toStdString());
        const Outcome whole = Read({bytes}, close, watch);
        const Outcome split = Read(mutate.Split(bytes), close, watch);
        ASSERT_EQ(split, whole) << "the same bytes in other pieces were read differently";
        ASSERT_LE(whole.body.size(), kLimit);
        if (whole.state == AnswerReader::Complete) {
            ++complete;
            ASSERT_GE(whole.status, 200);
            ASSERT_LE(whole.status, 999);
        }
        refused += whole.state == AnswerReader::TooLarge;
    }
    // The damage left some answers whole and made some too large: both roads were taken.
    EXPECT_GT(complete, 100);
    EXPECT_GT(refused, 10);
    if (http_test::AllocationWatch::Available()) {
        EXPECT_LT(watch.Largest(), size_t(256 * 1024)) << "an announced size was allocated";
    }
}

} // namespace
