#include "platform/http/HttpAnswer.h"
#include <QList>
#include <algorithm>

namespace http {

namespace {

// A head (or a trailer) longer than this, or a chunk-size line longer than that, is no answer of a
// web service.
constexpr qsizetype kMaxHeadBytes = 64 * 1024;
constexpr qsizetype kMaxLineBytes = 4 * 1024;

bool IsDigits(const QByteArray& text)
{
    if (text.isEmpty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The codings of a header value ("gzip, chunked"), in lower case, empty entries left out.
void AppendCodings(QList<QByteArray>& to, const QByteArray& value)
{
    for (const QByteArray& part : value.split(',')) {
        const QByteArray coding = part.trimmed().toLower();
        if (!coding.isEmpty())
            to.append(coding);
    }
}

} // namespace

AnswerReader::AnswerReader(qint64 maxBodyBytes) : maxBody_(std::max<qint64>(0, maxBodyBytes)) {}

void AnswerReader::Add(const QByteArray& bytes)
{
    if (state_ != Incomplete || bytes.isEmpty())
        return;
    started_ = true;
    const qsizetype size = bytes.size();
    qsizetype pos = 0;
    while (state_ == Incomplete && pos < size) {
        switch (phase_) {
        case Phase::Head:
        case Phase::ChunkSize:
        case Phase::Trailers: {
            const Phase phase = phase_;
            const qsizetype next =
                phase == Phase::ChunkSize ? TakeLine(bytes, pos, kMaxLineBytes, QStringLiteral("the answer's chunk line is too long"))
                : phase == Phase::Head    ? TakeLine(bytes, pos, kMaxHeadBytes, QStringLiteral("the answer's head is too long"))
                                          : TakeLine(bytes, pos, kMaxHeadBytes, QStringLiteral("the answer's trailer is too long"));
            if (next < 0) {
                pos = size;
                break;
            }
            pos = next;
            if (line_.endsWith('\r'))
                line_.chop(1);
            if (phase == Phase::Head)
                HeadLine(line_);
            else if (phase == Phase::ChunkSize)
                ChunkSizeLine(line_);
            else
                TrailerLine(line_);
            line_.resize(0);
            break;
        }
        case Phase::LengthBody:
        case Phase::ChunkData: {
            // The size was measured against the limit when it was read.
            const qsizetype n = qsizetype(std::min<qint64>(remaining_, size - pos));
            body_.append(bytes.constData() + pos, n);
            pos += n;
            remaining_ -= n;
            if (remaining_ > 0)
                break;
            if (phase_ == Phase::LengthBody) {
                Finish();
            } else {
                phase_ = Phase::ChunkEnd;
                sawCarriageReturn_ = false;
            }
            break;
        }
        case Phase::CloseBody: {
            // The body fills up to the limit, whichever pieces it comes in; a byte past it ends the reading.
            const qsizetype n = size - pos;
            const qsizetype room = qsizetype(std::min<qint64>(Room(), n));
            body_.append(bytes.constData() + pos, room);
            pos += room;
            if (room < n)
                Refuse();
            break;
        }
        case Phase::ChunkEnd: {
            // CR LF or a bare LF, nothing else, right after the chunk's bytes.
            const char c = bytes[pos++];
            if (c == '\r' && !sawCarriageReturn_) {
                sawCarriageReturn_ = true;
            } else if (c == '\n') {
                phase_ = Phase::ChunkSize;
                lineBytes_ = 0;
            } else {
                Fail(QStringLiteral("the answer's chunk is longer than its size"));
            }
            break;
        }
        }
    }
}

QList<QByteArray> AnswerReader::Codings() const
{
    QList<QByteArray> codings = contentCodings_;
    for (qsizetype i = 0; i < transferCodings_.size(); ++i)
        if (!(chunked_ && i == transferCodings_.size() - 1))
            codings.append(transferCodings_[i]);
    codings.removeAll(QByteArrayLiteral("identity"));
    return codings;
}

void AnswerReader::EndOfConnection()
{
    // Only a body that runs to the end of the connection is complete when the connection ends.
    if (state_ == Incomplete && phase_ == Phase::CloseBody)
        Finish();
}

qsizetype AnswerReader::TakeLine(const QByteArray& bytes, qsizetype from, qsizetype limit, const QString& tooLong)
{
    const qsizetype feed = bytes.indexOf('\n', from);
    const qsizetype end = feed < 0 ? bytes.size() : feed;
    const qsizetype taken = end - from + (feed < 0 ? 0 : 1);
    if (lineBytes_ + taken > limit) {
        Fail(tooLong);
        return -1;
    }
    lineBytes_ += taken;
    line_.append(bytes.constData() + from, end - from);
    return feed < 0 ? -1 : feed + 1;
}

void AnswerReader::HeadLine(const QByteArray& line)
{
    if (!statusRead_) {
        if (line.isEmpty())
            return;   // blank lines before a status line are tolerated
        // "HTTP/1.1 200 OK": the version, a blank, three digits, then a blank and the reason or nothing.
        const QByteArray code = line.mid(9, 3);
        if (!line.startsWith("HTTP/1.") || line.size() < 12 || line[8] != ' ' || !IsDigits(code)
            || (line.size() > 12 && line[12] != ' ')) {
            Fail(QStringLiteral("the answer does not begin with an HTTP status line"));
            return;
        }
        headStatus_ = code.toInt();
        if (headStatus_ < 100) {
            Fail(QStringLiteral("the answer's status %1 is not an HTTP status").arg(headStatus_));
            return;
        }
        statusRead_ = true;
        return;
    }
    if (line.isEmpty()) {
        EndOfHead();
        return;
    }
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0) {
        Fail(QStringLiteral("the answer has a header line without a name"));
        return;
    }
    const QByteArray name = line.left(colon).trimmed().toLower();
    const QByteArray value = line.mid(colon + 1).trimmed();
    if (name == "transfer-encoding") {
        transferCoded_ = true;
        AppendCodings(transferCodings_, value);
        chunked_ = !transferCodings_.isEmpty() && transferCodings_.last() == "chunked";
    } else if (name == "content-encoding") {
        AppendCodings(contentCodings_, value);
    } else if (name == "content-type") {
        contentType_ = value;
    } else if (name == "content-length") {
        if (!IsDigits(value)) {
            Fail(QStringLiteral("the answer's Content-Length is not a number"));
            return;
        }
        // Compared and measured as digits: a length of any size is refused, never read as a number
        // that overflows.
        qsizetype zeros = 0;
        while (zeros < value.size() - 1 && value[zeros] == '0')
            ++zeros;
        const QByteArray digits = value.mid(zeros);
        if (hasLength_ && digits != length_) {
            Fail(QStringLiteral("the answer gives two different lengths"));
            return;
        }
        length_ = digits;
        hasLength_ = true;
    }
}

void AnswerReader::EndOfHead()
{
    if (headStatus_ < 200) {
        if (headStatus_ == 101) {
            Fail(QStringLiteral("the server switched protocols"));
            return;
        }
        // An interim answer: the real one follows with a head of its own.
        headStatus_ = 0;
        statusRead_ = transferCoded_ = chunked_ = hasLength_ = false;
        length_.clear();
        contentType_.clear();
        contentCodings_.clear();
        transferCodings_.clear();
        lineBytes_ = 0;
        return;
    }
    // The answer's status counts once its head is whole.
    status_ = headStatus_;
    if (status_ == 204 || status_ == 304) {
        Finish();
        return;
    }
    if (transferCoded_) {
        phase_ = chunked_ ? Phase::ChunkSize : Phase::CloseBody;
        lineBytes_ = 0;
        return;
    }
    if (hasLength_) {
        // 18 digits still fit a 64-bit number; more are past any limit.
        const qint64 length = length_.size() <= 18 ? length_.toLongLong() : -1;
        if (length < 0 || length > maxBody_) {
            Refuse();
            return;
        }
        if (length == 0) {
            Finish();
            return;
        }
        remaining_ = length;
        phase_ = Phase::LengthBody;
        return;
    }
    phase_ = Phase::CloseBody;
}

// Chunked body: each chunk is its size in hexadecimal (extensions after ';' ignored), a line end,
// the bytes and a line end; a chunk of size 0 ends the body, followed by trailer lines up to an
// empty one.
void AnswerReader::ChunkSizeLine(const QByteArray& line)
{
    lineBytes_ = 0;
    const qsizetype semicolon = line.indexOf(';');
    const QByteArray hex = (semicolon < 0 ? line : line.left(semicolon)).trimmed();
    bool ok = !hex.isEmpty();
    for (char c : hex)
        ok = ok && HexDigit(c) >= 0;
    if (!ok) {
        Fail(QStringLiteral("the answer's chunk size is not a number"));
        return;
    }
    // Read digit by digit and refused as soon as it passes the room left, so that no size, however
    // many digits it has, overflows or is ever allocated.
    const qint64 room = Room();
    qint64 size = 0;
    for (char c : hex) {
        const int digit = HexDigit(c);
        if (size > room / 16 || size * 16 > room - digit) {
            Refuse();
            return;
        }
        size = size * 16 + digit;
    }
    if (size == 0) {
        phase_ = Phase::Trailers;
        return;
    }
    remaining_ = size;
    phase_ = Phase::ChunkData;
}

void AnswerReader::TrailerLine(const QByteArray& line)
{
    if (line.isEmpty())
        Finish();
}

void AnswerReader::Fail(const QString& problem)
{
    state_ = Invalid;
    problem_ = problem;
    line_.clear();
}

void AnswerReader::Refuse()
{
    state_ = TooLarge;
    problem_ = QStringLiteral("answer larger than %1 bytes").arg(maxBody_);
    line_.clear();
}

void AnswerReader::Finish()
{
    state_ = Complete;
    line_.clear();
}

} // namespace http
