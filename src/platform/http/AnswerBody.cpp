/*
 * Turns the bytes of an HTTP answer's body into text in two steps that the caller runs in order.
 * UndoCodings peels off the codings one by one, with Inflate running zlib and holding the output
 * to the caller's limit. TextOf then picks the charset from the Content-Type and reads the bytes
 * through the Windows-1252 table or Qt's Unicode decoder. Names are compared in lower case:
 * CharsetOf lowers the charset itself, while codings must arrive that way. Nothing is kept between
 * calls.
 */
#include "platform/http/AnswerBody.h"
#include <QStringDecoder>
#include <algorithm>
#include <zlib.h>

namespace http {

namespace {

// How a zlib stream is framed: a gzip file (one member or more), a zlib stream, or bare deflate data.
enum class Frame { Gzip, Zlib, Raw };

// Damaged also covers input cut short. TooLarge is kept apart because UndoCodings gives a deflate
// body a second try only after Damaged.
enum class InflateEnd { Done, Damaged, TooLarge };

InflateEnd Inflate(const QByteArray& in, Frame frame, qint64 maxBytes, QByteArray& out)
{
    out.clear();
    z_stream s{};
    // zlib takes the framing from this number: MAX_WBITS expects a zlib header, 16 more a gzip
    // header, and a negative value no header at all.
    const int windowBits = frame == Frame::Gzip ? 16 + MAX_WBITS : frame == Frame::Zlib ? MAX_WBITS : -MAX_WBITS;
    if (inflateInit2(&s, windowBits) != Z_OK)
        return InflateEnd::Damaged;
    const auto* next = reinterpret_cast<const Bytef*>(in.constData());
    qint64 left = in.size();
    // Stays Damaged unless the data end properly or pass the limit; an empty input makes no
    // progress and ends so too.
    InflateEnd end = InflateEnd::Damaged;
    Bytef buffer[16 * 1024];
    for (;;) {
        if (s.avail_in == 0 && left > 0) {
            // zlib counts its input in 32 bits: a larger body is given in parts.
            s.next_in = const_cast<Bytef*>(next);
            s.avail_in = uInt(std::min<qint64>(left, 1 << 30));
            next += s.avail_in;
            left -= s.avail_in;
        }
        s.next_out = buffer;
        s.avail_out = sizeof buffer;
        const int rc = inflate(&s, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END)
            break;   // damaged, or cut short (no progress without more input)
        // Tested before the append, so out never passes maxBytes, though it may reach it. With a
        // limit of 20000, one full buffer of 16384 goes in and a second (32768 in all) ends as
        // TooLarge.
        const qsizetype produced = qsizetype(sizeof buffer - s.avail_out);
        if (out.size() + produced > maxBytes) {
            end = InflateEnd::TooLarge;
            break;
        }
        out.append(reinterpret_cast<const char*>(buffer), produced);
        if (rc == Z_STREAM_END) {
            // Unused input may be with zlib (avail_in) or not yet given to it (left). inflateReset
            // keeps the input position, so the next member starts right after this one and adds to
            // the same out and limit.
            const bool more = s.avail_in > 0 || left > 0;
            // A gzip body may hold several members one after the other; anything else after the
            // end of the data is damage.
            if (more && frame == Frame::Gzip && inflateReset(&s) == Z_OK)
                continue;
            end = more ? InflateEnd::Damaged : InflateEnd::Done;
            break;
        }
    }
    inflateEnd(&s);
    return end;
}

// Windows-1252 for the bytes 0x80 to 0x9F; the five it leaves undefined stay the control
// characters of the same number, as browsers read them.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString FromWindows1252(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        // char may be signed, and bytes from 0x80 up would then compare as negative. 0x93 reads
        // table entry 19, while 0xE9 lies outside the table and becomes U+00E9.
        const auto b = static_cast<unsigned char>(c);
        *out++ = QChar(b >= 0x80 && b <= 0x9F ? kWindows1252High[b - 0x80] : char16_t(b));
    }
    return text;
}

bool IsWindows1252Label(const QByteArray& charset)
{
    static const char* const labels[] = {
        "windows-1252", "cp1252", "x-cp1252", "iso-8859-1", "iso8859-1", "iso_8859-1", "iso_8859-1:1987", "iso-ir-100",
        "latin1", "latin-1", "l1", "csisolatin1", "ibm819", "cp819", "us-ascii", "ascii", "iso-ir-6", "ansi_x3.4-1968",
    };
    return std::any_of(std::begin(labels), std::end(labels), [&](const char* l) { return charset == l; });
}

// No value stands for utf-8 as well as for unknown names; TextOf reads both as UTF-8.
std::optional<QStringConverter::Encoding> UnicodeEncodingOf(const QByteArray& charset)
{
    if (charset == "utf-16le")
        return QStringConverter::Utf16LE;
    if (charset == "utf-16be")
        return QStringConverter::Utf16BE;
    if (charset == "utf-16")
        return QStringConverter::Utf16;
    if (charset == "utf-32le")
        return QStringConverter::Utf32LE;
    if (charset == "utf-32be")
        return QStringConverter::Utf32BE;
    if (charset == "utf-32")
        return QStringConverter::Utf32;
    return std::nullopt;
}

} // namespace

std::optional<QByteArray> UndoCodings(const QList<QByteArray>& codings, const QByteArray& body, qint64 maxBytes, QString* problem)
{
    const auto fail = [&](const QString& why) -> std::optional<QByteArray> {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    QByteArray bytes = body;
    // The last coding is the outermost: for "deflate, gzip" the gzip layer comes off first and its
    // result feeds the deflate step. maxBytes holds for each layer undone.
    for (qsizetype i = codings.size() - 1; i >= 0; --i) {
        const QByteArray& coding = codings[i];
        QByteArray out;
        InflateEnd end = InflateEnd::Damaged;
        if (coding == "gzip" || coding == "x-gzip") {
            end = Inflate(bytes, Frame::Gzip, maxBytes, out);
        } else if (coding == "deflate") {
            // A zlib stream has a header and a checksum to test and a bare one has neither, so the
            // stricter reading goes first. Inflate clears out, so the second try starts empty.
            end = Inflate(bytes, Frame::Zlib, maxBytes, out);
            if (end == InflateEnd::Damaged)
                end = Inflate(bytes, Frame::Raw, maxBytes, out);
        } else if (coding != "identity") {
            // The name comes from the answer, so at most 40 characters of it go into the message.
            return fail(QStringLiteral("the answer is in a coding this program cannot read (%1)")
                            .arg(QString::fromLatin1(coding.left(40))));
        } else {
            continue;
        }
        if (end == InflateEnd::TooLarge)
            return fail(QStringLiteral("answer larger than %1 bytes once its %2 coding is undone")
                            .arg(maxBytes)
                            .arg(QString::fromLatin1(coding)));
        if (end == InflateEnd::Damaged)
            return fail(QStringLiteral("the answer's %1 coding is damaged or cut short").arg(QString::fromLatin1(coding)));
        bytes = out;
    }
    return bytes;
}

// Part 0 is the media type, so the search starts at 1. In text/html; Charset="UTF-8" the name
// matches in any letter case and the result is utf-8. The first charset parameter wins, even with
// an empty value.
QByteArray CharsetOf(const QByteArray& contentType)
{
    const QList<QByteArray> parts = contentType.split(';');
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const qsizetype equals = parts[i].indexOf('=');
        if (equals < 0 || parts[i].left(equals).trimmed().toLower() != "charset")
            continue;
        QByteArray value = parts[i].mid(equals + 1).trimmed();
        // The size test excludes a lone quote, which both starts and ends with one.
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2).trimmed();
        return value.toLower();
    }
    return QByteArray();
}

QString TextOf(const QByteArray& bytes, const QByteArray& contentType)
{
    const QByteArray charset = CharsetOf(contentType);
    // This branch maps each byte to one character, so it never yields U+FFFD as the decoder below
    // can.
    if (IsWindows1252Label(charset))
        return FromWindows1252(bytes);
    // The body is whole: a sequence cut at its end is a character that cannot be read, not one to wait for.
    QStringDecoder decoder(UnicodeEncodingOf(charset).value_or(QStringConverter::Utf8), QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

} // namespace http
