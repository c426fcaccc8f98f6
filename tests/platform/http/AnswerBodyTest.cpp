// An answer's body as text: the codings a server may use undone (and the ones that cannot be
// refused, never read as plain text), then its bytes read in the character set it names.
#include "platform/http/AnswerBody.h"
#include "support/Compression.h"
#include <gtest/gtest.h>

namespace {

using testing_support::Coding;
using testing_support::Compressed;

// Runs tables of named cases through http::UndoCodings, which gives back bytes or else an empty
// optional with a problem text, and through http::TextOf, which turns bytes into a string by the
// Content-Type. Bodies are packed with Compressed from known bytes, so a successful result can be
// compared with the original exactly. The sample holds a two-byte UTF-8 character; its literal is
// broken around those bytes because a raw string does not process escapes.
const QByteArray kJson = R"({"UploadDataResult":{"Successful":true,"Message":"Ung)" "\xc3\xbc" R"(ltige TIN"}})";

TEST(AnswerBody, UndoesTheCodingsAServerMayUse)
{
    struct Case {
        const char* name;
        QList<QByteArray> codings;   // in the order applied
        QByteArray body;
    };
    // The two-member case packs the first 20 bytes and the rest separately, so a reader that
    // stopped after the first member would return only 20 bytes. Deflate appears with and without
    // its zlib frame under the same coding name, so the name alone does not tell which form the
    // body has.
    const Case cases[] = {
        {"none", {}, kJson},
        {"identity", {"identity"}, kJson},
        {"gzip", {"gzip"}, Compressed(kJson, Coding::Gzip)},
        {"x-gzip", {"x-gzip"}, Compressed(kJson, Coding::Gzip)},
        {"deflate in its zlib frame", {"deflate"}, Compressed(kJson, Coding::Zlib)},
        {"deflate without a frame", {"deflate"}, Compressed(kJson, Coding::RawDeflate)},
        {"two gzip members", {"gzip"}, Compressed(kJson.left(20), Coding::Gzip) + Compressed(kJson.mid(20), Coding::Gzip)},
        {"deflate, then gzip", {"deflate", "gzip"}, Compressed(Compressed(kJson, Coding::Zlib), Coding::Gzip)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString problem;
        // Codings are listed in the order applied and so must be undone from the last to the
        // first: for deflate, then gzip, the gzip layer comes off before the deflate one.
        const std::optional<QByteArray> bytes = http::UndoCodings(c.codings, c.body, 1 << 20, &problem);
        ASSERT_TRUE(bytes) << problem.toStdString();
        EXPECT_EQ(*bytes, kJson);
    }
}

TEST(AnswerBody, ACodingThatCannotBeUndoneLeavesTheAnswerUnread)
{
    const QByteArray gzip = Compressed(kJson, Coding::Gzip);
    // These are '0' characters, not zero bytes. The assertion below keeps the packed body under
    // 4096 bytes, so only its unpacked size, 1048576 bytes, can exceed the 65536 limit.
    const QByteArray zeros = Compressed(QByteArray(1 << 20, '0'), Coding::Gzip);
    ASSERT_LT(zeros.size(), 4096);
    struct Case {
        const char* name;
        QList<QByteArray> codings;
        QByteArray body;
        qint64 limit;
        const char* problem;
    };
    // Dropping the last 6 bytes cuts into the 8-byte gzip trailer of checksum and length, so the
    // compressed data is complete and the short trailer alone must be refused. The damaged case
    // overwrites bytes 12 to 19 and keeps the total length.
    const Case cases[] = {
        {"a coding not known", {"br"}, kJson, 1 << 20, "the answer is in a coding this program cannot read (br)"},
        {"a known coding after an unknown one", {"compress", "gzip"}, Compressed(kJson, Coding::Gzip), 1 << 20,
         "the answer is in a coding this program cannot read (compress)"},
        {"gzip cut short", {"gzip"}, gzip.left(gzip.size() - 6), 1 << 20, "the answer's gzip coding is damaged or cut short"},
        {"gzip damaged", {"gzip"}, gzip.left(12) + QByteArray(8, '\xff') + gzip.mid(20), 1 << 20,
         "the answer's gzip coding is damaged or cut short"},
        {"gzip followed by other bytes", {"gzip"}, gzip + "trailing", 1 << 20, "the answer's gzip coding is damaged or cut short"},
        {"not gzip at all", {"gzip"}, kJson, 1 << 20, "the answer's gzip coding is damaged or cut short"},
        {"deflate of plain text", {"deflate"}, kJson, 1 << 20, "the answer's deflate coding is damaged or cut short"},
        // A small body that grows past the limit is stopped there.
        {"a megabyte of zeros under a limit of 64 KiB", {"gzip"}, zeros, 64 * 1024,
         "answer larger than 65536 bytes once its gzip coding is undone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString problem;
        EXPECT_FALSE(http::UndoCodings(c.codings, c.body, c.limit, &problem));
        EXPECT_EQ(problem, QString::fromLatin1(c.problem));
    }
}

TEST(AnswerBody, ReadsTheBytesInTheCharacterSetTheAnswerNames)
{
    struct Case {
        const char* name;
        QByteArray contentType;
        QByteArray bytes;
        QString text;
    };
    // The UTF-16 bytes are given with their length, 6, because a plain literal would end at the
    // first zero byte, after "T". "Stra\xdf" is split from "e" since e is a hex digit and would be
    // taken into the escape. Byte 0x93 under ISO-8859-1 must become a curly quote, as in
    // Windows-1252, and not a control character.
    const Case cases[] = {
        {"UTF-8 named", "application/json; charset=utf-8", "Ung\xc3\xbcltige TIN", QStringLiteral("Ung\u00fcltige TIN")},
        {"UTF-8 by default", "application/json", "Ung\xc3\xbcltige TIN", QStringLiteral("Ung\u00fcltige TIN")},
        {"no Content-Type", "", "\xf0\x9f\x98\x80", QStringLiteral("\U0001F600")},
        {"ISO-8859-1", "application/json; charset=iso-8859-1", "Ung\xfcltige TIN", QStringLiteral("Ung\u00fcltige TIN")},
        {"Latin-1 quoted, in capitals", "application/json;Charset=\"LATIN1\"", "Stra\xdf" "e", QStringLiteral("Stra\u00dfe")},
        {"Windows-1252", "text/plain; charset=windows-1252", "\x80 5 \x93ok\x94", QStringLiteral("\u20ac 5 \u201cok\u201d")},
        {"ISO-8859-1 read as browsers do", "text/plain; charset=ISO-8859-1", "\x93ok\x94", QStringLiteral("\u201cok\u201d")},
        {"US-ASCII", "text/plain; charset=us-ascii", "TIN", QStringLiteral("TIN")},
        {"UTF-16LE", "application/json; charset=utf-16le", QByteArray("T\0I\0N\0", 6), QStringLiteral("TIN")},
        {"a charset not known reads as UTF-8", "application/json; charset=x-unknown", "Ung\xc3\xbc", QStringLiteral("Ung\u00fc")},
        {"bytes that are not UTF-8", "application/json; charset=utf-8", "Ung\xfcltige", QStringLiteral("Ung\ufffdltige")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(http::TextOf(c.bytes, c.contentType), c.text);
    }
    // The body is whole: a sequence cut at its end is no character, never one left out.
    const QString cut = http::TextOf("ok\xf0\x9f\x98", "application/json");
    // The three bytes after "ok" begin a four-byte character. More than two characters means at
    // least one replacement character stands for them; how many is left open, and the last check
    // removes them all.
    ASSERT_GT(cut.size(), 2);
    EXPECT_TRUE(cut.startsWith(QLatin1String("ok")));
    EXPECT_EQ(QString(cut).remove(QChar(QChar::ReplacementCharacter)), QStringLiteral("ok"));
    // Another parameter comes first, and the spaces, quotes and capitals around the value must all
    // be gone from the result.
    EXPECT_EQ(http::CharsetOf("application/json; q=1; charset = \"UTF-8\" "), QByteArray("utf-8"));
    EXPECT_EQ(http::CharsetOf("application/json"), QByteArray());
}

} // namespace
