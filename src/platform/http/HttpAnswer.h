// Reading one HTTP/1.x answer from the bytes of a connection, as they arrive: the status line, the
// headers and the body, whose end is given by Content-Length, by chunked transfer coding or by the
// end of the connection. Interim answers (100 Continue and the like) are skipped.
//
//   http::AnswerReader reader(maxBodyBytes);
//   reader.Add(socket.readAll());          // as often as bytes arrive
//   reader.EndOfConnection();              // when the peer has closed
//   if (reader.State() == http::AnswerReader::Complete) use reader.Status(), reader.Body();
//
// Each arriving byte is looked at once: the reader keeps only the line it is in the middle of (a
// head line of at most 64 KiB in all, a chunk-size line of at most 4 KiB) and the body read so far.
// An answer whose body would pass maxBodyBytes stops being read (TooLarge) as soon as that is known:
// a Content-Length or a chunk size beyond the limit is refused when it is read, before any of the
// body it announces, and no size the answer announces is ever allocated. An answer that breaks the
// protocol stops being read too (Invalid, with Problem() saying what was wrong). A connection that
// ends before the answer is complete leaves it Incomplete.
//
// The body is kept as it came over the wire, chunked transfer coding undone; any other coding the
// answer names (Codings()) and its Content-Type are for the caller to apply (AnswerBody.h).
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

namespace http {

class AnswerReader {
public:
    enum StateKind { Incomplete, Complete, Invalid, TooLarge };

    explicit AnswerReader(qint64 maxBodyBytes);

    void Add(const QByteArray& bytes);
    void EndOfConnection();

    StateKind State() const { return state_; }
    // Whether any byte of an answer has arrived.
    bool Started() const { return started_; }
    int Status() const { return status_; }
    const QByteArray& Body() const { return body_; }
    const QString& Problem() const { return problem_; }
    // Of the answer whose head is whole: its Content-Type as given (empty without one), and the
    // codings applied to its body, in the order they were applied: those of Content-Encoding, then
    // the transfer codings other than the final "chunked", each in lower case ("identity" left out).
    const QByteArray& ContentType() const { return contentType_; }
    QList<QByteArray> Codings() const;

private:
    // Where the reader stands in the answer.
    enum class Phase {
        Head,           // status line and header lines, up to the empty line
        LengthBody,     // remaining_ bytes of body to come
        CloseBody,      // body up to the end of the connection
        ChunkSize,      // a chunk-size line
        ChunkData,      // remaining_ bytes of the chunk to come
        ChunkEnd,       // the line end after a chunk's bytes
        Trailers,       // trailer lines after the last chunk, up to the empty line
    };

    // Takes bytes from `from` up to a line feed into line_; the index after the line feed, or -1
    // when the line goes on past the bytes (all of them taken).
    qsizetype TakeLine(const QByteArray& bytes, qsizetype from, qsizetype limit, const QString& tooLong);
    void HeadLine(const QByteArray& line);
    void EndOfHead();
    void ChunkSizeLine(const QByteArray& line);
    void TrailerLine(const QByteArray& line);
    void Fail(const QString& problem);
    void Refuse();   // TooLarge
    void Finish();
    // The room left for body bytes under the limit.
    qint64 Room() const { return maxBody_ - body_.size(); }

    qint64 maxBody_;
    StateKind state_ = Incomplete;
    bool started_ = false;
    Phase phase_ = Phase::Head;
    QByteArray line_;           // the line being read (without its line feed)
    qsizetype lineBytes_ = 0;   // bytes of the head (or of the trailers) taken so far
    bool sawCarriageReturn_ = false;   // ChunkEnd: the CR of a CR LF has come
    qint64 remaining_ = 0;
    int status_ = 0;            // of the answer whose head is whole
    // The head being read: its status line and what its headers say.
    int headStatus_ = 0;
    bool statusRead_ = false;
    bool transferCoded_ = false;
    bool chunked_ = false;
    QByteArray length_;         // Content-Length as given, leading zeros dropped; empty without one
    bool hasLength_ = false;
    QByteArray contentType_;
    QList<QByteArray> contentCodings_;
    QList<QByteArray> transferCodings_;   // as listed, "chunked" included
    QByteArray body_;
    QString problem_;
};

} // namespace http
