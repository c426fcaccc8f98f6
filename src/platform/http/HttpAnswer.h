// Reading one HTTP/1.x answer from the bytes of a connection, as they arrive: the status line, the
// headers and the body, whose end is given by Content-Length, by chunked transfer coding or by the
// end of the connection. Interim answers (100 Continue and the like) are skipped.
//
//   http::AnswerReader reader(maxBodyBytes);
//   reader.Add(socket.readAll());          // as often as bytes arrive
//   reader.EndOfConnection();              // when the peer has closed
//   if (reader.State() == http::AnswerReader::Complete) use reader.Status(), reader.Body();
//
// An answer whose body would pass maxBodyBytes stops being read (TooLarge); an answer that breaks
// the protocol stops being read too (Invalid, with Problem() saying what was wrong). A connection
// that ends before the answer is complete leaves it Incomplete.
#pragma once
#include <QByteArray>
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

private:
    enum class BodyEnd { Length, Chunked, Close, None };

    void Advance();
    bool ReadHead();
    bool ReadChunks();
    void Fail(const QString& problem);
    void Finish();
    bool AppendBody(const QByteArray& bytes);

    qint64 maxBody_;
    StateKind state_ = Incomplete;
    bool started_ = false;
    bool headRead_ = false;
    bool trailers_ = false;   // chunked: the last chunk has come, its trailer lines are being read
    BodyEnd end_ = BodyEnd::Close;
    qint64 remaining_ = 0;    // Length: bytes of body still to come
    int status_ = 0;
    QByteArray pending_;      // bytes received and not yet taken apart
    QByteArray body_;
    QString problem_;
};

} // namespace http
