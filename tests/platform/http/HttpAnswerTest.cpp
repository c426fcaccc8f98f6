// Reading an HTTP answer from the bytes of a connection: where its body ends (length, chunks, the
// connection's end), the answers that break the protocol, the size limit (never allocated ahead,
// whatever a size announces), and answers that arrive a byte at a time.
#include "AllocationWatch.h"
#include "platform/http/HttpAnswer.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

using http::AnswerReader;

struct Read {
    AnswerReader::StateKind state;
    int status;
    QByteArray body;
};

// Feeds the bytes whole or one at a time, then ends the connection when asked.
Read Feed(const QByteArray& bytes, bool byteByByte, bool close, qint64 max = 1024)
{
    AnswerReader reader(max);
    if (byteByByte)
        for (char c : bytes)
            reader.Add(QByteArray(1, c));
    else
        reader.Add(bytes);
    if (close)
        reader.EndOfConnection();
    return Read{reader.State(), reader.Status(), reader.Body()};
}

TEST(AnswerReader, FindsTheEndOfEachKindOfBody)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        bool close;   // the connection ends after the bytes
        AnswerReader::StateKind state;
        int status;
        QByteArray body;
    };
    const Case cases[] = {
        {"content length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", false, AnswerReader::Complete, 200, "hello"},
        {"content length, bytes beyond it ignored", "HTTP/1.1 200 OK\r\ncontent-length: 2\r\n\r\nhello", false,
         AnswerReader::Complete, 200, "he"},
        {"empty body by length", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", false, AnswerReader::Complete, 200, ""},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n7;ext=1\r\n, world\r\n0\r\n\r\n", false,
         AnswerReader::Complete, 200, "hello, world"},
        {"chunked with trailers and bare line feeds", "HTTP/1.1 200 OK\nTransfer-Encoding: gzip, chunked\n\nA\n0123456789\n0\nX-T: 1\n\n",
         false, AnswerReader::Complete, 200, "0123456789"},
        {"chunked wins over a length", "HTTP/1.1 200 OK\r\nContent-Length: 99\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\n\r\n",
         false, AnswerReader::Complete, 200, "ok"},
        {"to the connection's end", "HTTP/1.0 500 Internal Server Error\r\nContent-Type: text/html\r\n\r\n<b>down</b>", true,
         AnswerReader::Complete, 500, "<b>down</b>"},
        {"no content", "HTTP/1.1 204 No Content\r\n\r\n", false, AnswerReader::Complete, 204, ""},
        {"interim answer first", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n\r\nnot", false,
         AnswerReader::Complete, 404, "not"},
        {"status line without a reason", "HTTP/1.1 200\r\nContent-Length: 1\r\n\r\nx", false, AnswerReader::Complete, 200, "x"},
        // Cut off by the connection's end: never complete.
        {"length cut off", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhello", true, AnswerReader::Incomplete, 200, "hello"},
        {"chunks cut off", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n", true, AnswerReader::Incomplete, 200,
         "hello"},
        {"head cut off", "HTTP/1.1 200 OK\r\nContent-Le", true, AnswerReader::Incomplete, 0, ""},
        // Not an answer of the protocol.
        {"no status line", "<html>hello</html>\r\n\r\n", false, AnswerReader::Invalid, 0, ""},
        {"status not a number", "HTTP/1.1 2x0 OK\r\n\r\n", false, AnswerReader::Invalid, 0, ""},
        {"length not a number", "HTTP/1.1 200 OK\r\nContent-Length: 5x\r\n\r\nhello", false, AnswerReader::Invalid, 200, ""},
        {"two lengths", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\nhello!", false, AnswerReader::Invalid, 200,
         ""},
        {"chunk size not a number", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nhello\r\n0\r\n\r\n", false,
         AnswerReader::Invalid, 200, ""},
        {"chunk longer than its size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nhello\r\n0\r\n\r\n", false,
         AnswerReader::Invalid, 200, ""},
        {"header line without a name", "HTTP/1.1 200 OK\r\nno colon here\r\n\r\n", false, AnswerReader::Invalid, 200, ""},
    };
    for (const Case& c : cases) {
        for (const bool byteByByte : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (byteByByte ? ", a byte at a time" : ", at once"));
            const Read r = Feed(c.bytes, byteByByte, c.close);
            EXPECT_EQ(r.state, c.state);
            if (c.state != AnswerReader::Invalid) {
                EXPECT_EQ(r.status, c.status);
                EXPECT_EQ(r.body, c.body);
            }
        }
    }
}

TEST(AnswerReader, ABodyPastTheLimitStopsTheReading)
{
    const QByteArray big(20, 'x');
    const QByteArray cases[] = {
        "HTTP/1.1 200 OK\r\nContent-Length: 20\r\n\r\n",   // said in advance: refused before the body
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n14\r\n" + big + "\r\n0\r\n\r\n",
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n8\r\n" + big.left(8) + "\r\n8\r\n" + big.left(8) + "\r\n0\r\n\r\n",
        "HTTP/1.1 200 OK\r\n\r\n" + big,
    };
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.left(60).toStdString());
        AnswerReader reader(10);
        reader.Add(bytes);
        reader.EndOfConnection();
        EXPECT_EQ(reader.State(), AnswerReader::TooLarge);
        EXPECT_EQ(reader.Problem(), QStringLiteral("answer larger than 10 bytes"));
        EXPECT_LE(reader.Body().size(), 10);
    }
    // Exactly the limit is read.
    EXPECT_EQ(Feed("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n" + big.left(10), false, false, 10).state, AnswerReader::Complete);
}

// Sizes an answer announces are measured against the limit as they are read: none is ever set
// aside in memory, however large, overflowing or malformed it is, and the body read stays empty.
TEST(AnswerReader, AnnouncedSizesPastTheLimitAreRefusedWithoutAllocatingThem)
{
    const QByteArray chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    const QByteArray lengthOf = "HTTP/1.1 200 OK\r\nContent-Length: ";
    struct Case {
        const char* name;
        QByteArray bytes;
        AnswerReader::StateKind state;
    };
    const Case cases[] = {
        {"chunk of 15 hex digits", chunked + "FFFFFFFFFFFFFFF\r\nabc", AnswerReader::TooLarge},
        {"chunk of about 550 GB", chunked + "7FFFFFFF11\r\nabc", AnswerReader::TooLarge},
        {"chunk of 1 GiB", chunked + "40000000\r\nabc", AnswerReader::TooLarge},
        {"chunk size that overflows 64 bits", chunked + "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF\r\n", AnswerReader::TooLarge},
        {"chunk size with its extension", chunked + "7FFFFFFFFFFFFFFF;name=value\r\n", AnswerReader::TooLarge},
        {"second chunk past the room left", chunked + "3\r\nabc\r\nFFFFFFFF\r\n", AnswerReader::TooLarge},
        {"negative chunk size", chunked + "-5\r\nabcde\r\n", AnswerReader::Invalid},
        {"chunk size with 0x", chunked + "0x10\r\n", AnswerReader::Invalid},
        {"chunk size of garbage", chunked + "\xff\xfe\r\n", AnswerReader::Invalid},
        {"chunk size empty", chunked + "\r\n", AnswerReader::Invalid},
        {"Content-Length of 1 GiB", lengthOf + "1073741824\r\n\r\nabc", AnswerReader::TooLarge},
        {"Content-Length past 64 bits", lengthOf + "123456789012345678901234567890\r\n\r\n", AnswerReader::TooLarge},
        {"Content-Length at the largest 64-bit number", lengthOf + "9223372036854775807\r\n\r\n", AnswerReader::TooLarge},
        {"Content-Length negative", lengthOf + "-1\r\n\r\n", AnswerReader::Invalid},
        {"Content-Length in hex", lengthOf + "0x10\r\n\r\n", AnswerReader::Invalid},
    };
    const qint64 limit = 1024;
    http_test::AllocationWatch watch;
    for (const Case& c : cases) {
        for (const bool byteByByte : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (byteByByte ? ", a byte at a time" : ", at once"));
            std::vector<QByteArray> pieces;
            if (byteByByte)
                for (char b : c.bytes)
                    pieces.emplace_back(1, b);
            else
                pieces.push_back(c.bytes);
            AnswerReader reader(limit);
            {
                http_test::AllocationWatch::During during(watch);
                for (const QByteArray& piece : pieces)
                    reader.Add(piece);
                reader.EndOfConnection();
            }
            EXPECT_EQ(reader.State(), c.state);
            if (c.state == AnswerReader::TooLarge) {
                EXPECT_EQ(reader.Problem(), QStringLiteral("answer larger than 1024 bytes"));
            }
            EXPECT_LE(reader.Body().size(), 3);
        }
    }
    if (http_test::AllocationWatch::Available()) {
        EXPECT_LT(watch.Largest(), size_t(64 * 1024)) << "an announced size was allocated";
    }
}

// Leading zeros are digits like any other: a size written with many of them is read at its value.
TEST(AnswerReader, SizesWithLeadingZerosAreReadAtTheirValue)
{
    EXPECT_EQ(Feed("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n000000000000000000000003\r\nabc\r\n0\r\n\r\n", true,
                   false)
                  .body,
              QByteArray("abc"));
    EXPECT_EQ(Feed("HTTP/1.1 200 OK\r\nContent-Length: 00000000000000000000003\r\n\r\nabc", true, false).body,
              QByteArray("abc"));
    EXPECT_EQ(Feed("HTTP/1.1 200 OK\r\nContent-Length: 003\r\nContent-Length: 3\r\n\r\nabc", false, false).state,
              AnswerReader::Complete);
}

// Every arriving byte is looked at once: a long head that arrives a byte at a time costs the
// reader memory in proportion to its size, not to its size squared.
TEST(AnswerReader, AHeadArrivingAByteAtATimeIsReadOnce)
{
    QByteArray head = "HTTP/1.1 200 OK\r\n";
    while (head.size() < 16 * 1024)
        head += "X-Filler-" + QByteArray::number(head.size()) + ": " + QByteArray(40, 'f') + "\r\n";
    head += "Content-Length: 2\r\n\r\nok";
    std::vector<QByteArray> pieces;
    for (char c : head)
        pieces.emplace_back(1, c);
    http_test::AllocationWatch watch;
    AnswerReader reader(1024);
    {
        http_test::AllocationWatch::During during(watch);
        for (const QByteArray& piece : pieces)
            reader.Add(piece);
    }
    ASSERT_EQ(reader.State(), AnswerReader::Complete);
    EXPECT_EQ(reader.Body(), QByteArray("ok"));
    if (!http_test::AllocationWatch::Available())
        GTEST_SKIP() << "allocations are measured in the sanitizer build only";
    EXPECT_LT(watch.Total(), size_t(head.size()) * 32) << "the head was taken apart again at each arrival";
}

TEST(AnswerReader, AHeadThatNeverEndsIsRefused)
{
    AnswerReader reader(1024);
    reader.Add("HTTP/1.1 200 OK\r\n");
    for (int i = 0; i < 2000 && reader.State() == AnswerReader::Incomplete; ++i)
        reader.Add("X-Filler: " + QByteArray(60, 'f') + "\r\n");
    EXPECT_EQ(reader.State(), AnswerReader::Invalid);
}

} // namespace
