#include "platform/http/HttpAnswer.h"
#include <QList>

namespace http {

namespace {

// A head longer than this, or a chunk-size line longer than that, is no answer of a web service.
constexpr qsizetype kMaxHeadBytes = 64 * 1024;
constexpr qsizetype kMaxLineBytes = 4 * 1024;

// Where the line that starts at `from` ends: the index of its line feed, or -1 while it has not come.
qsizetype LineEnd(const QByteArray& bytes, qsizetype from) { return bytes.indexOf('\n', from); }

// The line from `from` to its line feed, without the line end (CR LF or a bare LF).
QByteArray LineAt(const QByteArray& bytes, qsizetype from, qsizetype end)
{
    QByteArray line = bytes.mid(from, end - from);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

bool IsDigits(const QByteArray& text)
{
    if (text.isEmpty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

AnswerReader::AnswerReader(qint64 maxBodyBytes) : maxBody_(maxBodyBytes) {}

void AnswerReader::Add(const QByteArray& bytes)
{
    if (state_ != Incomplete || bytes.isEmpty())
        return;
    started_ = true;
    pending_ += bytes;
    Advance();
}

void AnswerReader::EndOfConnection()
{
    if (state_ != Incomplete)
        return;
    // Only a body that runs to the end of the connection is complete when the connection ends.
    if (headRead_ && end_ == BodyEnd::Close)
        Finish();
}

void AnswerReader::Fail(const QString& problem)
{
    state_ = Invalid;
    problem_ = problem;
    pending_.clear();
}

void AnswerReader::Finish()
{
    state_ = Complete;
    pending_.clear();
}

bool AnswerReader::AppendBody(const QByteArray& bytes)
{
    if (body_.size() + bytes.size() > maxBody_) {
        state_ = TooLarge;
        problem_ = QStringLiteral("answer larger than %1 bytes").arg(maxBody_);
        pending_.clear();
        return false;
    }
    body_ += bytes;
    return true;
}

void AnswerReader::Advance()
{
    while (state_ == Incomplete) {
        if (!headRead_) {
            if (!ReadHead())
                return;
            continue;
        }
        switch (end_) {
        case BodyEnd::None:
            Finish();
            return;
        case BodyEnd::Close: {
            const QByteArray bytes = pending_;
            pending_.clear();
            AppendBody(bytes);
            return;
        }
        case BodyEnd::Length: {
            const QByteArray bytes = pending_.left(remaining_);
            pending_.remove(0, bytes.size());
            remaining_ -= bytes.size();
            if (AppendBody(bytes) && remaining_ == 0)
                Finish();
            return;
        }
        case BodyEnd::Chunked:
            ReadChunks();
            return;
        }
    }
}

// Reads the status line and the headers once they have all come; false while they have not (or
// when the answer has failed).
bool AnswerReader::ReadHead()
{
    // The head ends at the first empty line.
    qsizetype from = 0;
    QList<QByteArray> lines;
    for (;;) {
        const qsizetype end = LineEnd(pending_, from);
        if (end < 0) {
            if (pending_.size() > kMaxHeadBytes)
                Fail(QStringLiteral("the answer's head is too long"));
            return false;
        }
        const QByteArray line = LineAt(pending_, from, end);
        from = end + 1;
        if (line.isEmpty()) {
            if (lines.isEmpty())
                continue;   // blank lines before a status line are tolerated
            break;
        }
        lines << line;
        if (from > kMaxHeadBytes) {
            Fail(QStringLiteral("the answer's head is too long"));
            return false;
        }
    }
    pending_.remove(0, from);

    // "HTTP/1.1 200 OK": the version, a blank, three digits, then a blank and the reason or nothing.
    const QByteArray& statusLine = lines.first();
    const QByteArray code = statusLine.mid(9, 3);
    if (!statusLine.startsWith("HTTP/1.") || statusLine.size() < 12 || statusLine[8] != ' ' || !IsDigits(code)
        || (statusLine.size() > 12 && statusLine[12] != ' ')) {
        Fail(QStringLiteral("the answer does not begin with an HTTP status line"));
        return false;
    }
    status_ = code.toInt();
    if (status_ < 100) {
        Fail(QStringLiteral("the answer's status %1 is not an HTTP status").arg(status_));
        return false;
    }

    bool chunked = false;
    bool transferCoded = false;
    qint64 length = -1;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon <= 0) {
            Fail(QStringLiteral("the answer has a header line without a name"));
            return false;
        }
        const QByteArray name = lines[i].left(colon).trimmed().toLower();
        const QByteArray value = lines[i].mid(colon + 1).trimmed();
        if (name == "transfer-encoding") {
            transferCoded = true;
            chunked = value.split(',').last().trimmed().toLower() == "chunked";
        } else if (name == "content-length") {
            if (!IsDigits(value) || value.size() > 15) {
                Fail(QStringLiteral("the answer's Content-Length is not a number"));
                return false;
            }
            const qint64 n = value.toLongLong();
            if (length >= 0 && n != length) {
                Fail(QStringLiteral("the answer gives two different lengths"));
                return false;
            }
            length = n;
        }
    }

    if (status_ < 200) {
        if (status_ == 101) {
            Fail(QStringLiteral("the server switched protocols"));
            return false;
        }
        // An interim answer: the real one follows.
        status_ = 0;
        return true;
    }
    headRead_ = true;
    if (status_ == 204 || status_ == 304) {
        end_ = BodyEnd::None;
    } else if (transferCoded) {
        end_ = chunked ? BodyEnd::Chunked : BodyEnd::Close;
    } else if (length >= 0) {
        if (length > maxBody_) {
            state_ = TooLarge;
            problem_ = QStringLiteral("answer larger than %1 bytes").arg(maxBody_);
            pending_.clear();
            return false;
        }
        end_ = length == 0 ? BodyEnd::None : BodyEnd::Length;
        remaining_ = length;
    } else {
        end_ = BodyEnd::Close;
    }
    return true;
}

// Chunked body: each chunk is its size in hexadecimal (extensions after ';' ignored), a line end,
// the bytes and a line end; a chunk of size 0 ends the body, followed by trailer lines up to an
// empty one.
bool AnswerReader::ReadChunks()
{
    for (;;) {
        const qsizetype end = LineEnd(pending_, 0);
        if (end < 0) {
            if (pending_.size() > kMaxLineBytes)
                Fail(QStringLiteral("the answer's chunk line is too long"));
            return false;
        }
        const QByteArray line = LineAt(pending_, 0, end);
        if (trailers_) {
            pending_.remove(0, end + 1);
            if (line.isEmpty()) {
                Finish();
                return true;
            }
            continue;
        }
        const qsizetype semicolon = line.indexOf(';');
        const QByteArray hex = (semicolon < 0 ? line : line.left(semicolon)).trimmed();
        bool ok = !hex.isEmpty() && hex.size() <= 15;
        const qint64 size = ok ? hex.toLongLong(&ok, 16) : 0;
        if (!ok || size < 0) {
            Fail(QStringLiteral("the answer's chunk size is not a number"));
            return false;
        }
        if (size == 0) {
            trailers_ = true;
            pending_.remove(0, end + 1);
            continue;
        }
        if (body_.size() + size > maxBody_) {
            AppendBody(QByteArray(size, '\0'));   // reports the answer as too large
            return false;
        }
        // The chunk's bytes and the line end after them.
        const qsizetype start = end + 1;
        if (pending_.size() < start + size + 1)
            return false;
        qsizetype after = start + size;
        if (pending_[after] == '\r') {
            if (pending_.size() < after + 2)
                return false;
            ++after;
        }
        if (pending_[after] != '\n') {
            Fail(QStringLiteral("the answer's chunk is longer than its size"));
            return false;
        }
        if (!AppendBody(pending_.mid(start, size)))
            return false;
        pending_.remove(0, after + 1);
    }
}

} // namespace http
