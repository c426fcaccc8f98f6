// The text of an answer's body: its codings undone, then its bytes read in the character set its
// Content-Type names.
//
//   QString problem;
//   const std::optional<QByteArray> bytes = http::UndoCodings(reader.Codings(), reader.Body(), maxBytes, &problem);
//   if (!bytes) the answer cannot be read (problem says why);
//   else text = http::TextOf(*bytes, reader.ContentType());
//
// The request never asks for a coding, but a server may use one all the same: gzip (also named
// x-gzip) and deflate (a zlib stream, or a bare deflate stream as some servers send it) are
// undone; any other coding makes the answer unreadable, never read as if it were plain text.
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace http {

// The body with the codings undone, last applied first. No value, with the reason in problem,
// when a coding is not one of these, its data are damaged or cut short, or the undone body would
// pass maxBytes (it stops growing there, however much the coded data promise).
std::optional<QByteArray> UndoCodings(const QList<QByteArray>& codings, const QByteArray& body, qint64 maxBytes,
                                      QString* problem = nullptr);

// The value of the charset parameter of a Content-Type ("application/json; charset=utf-8" gives
// "utf-8"), lower case, quotes taken off; empty without one.
QByteArray CharsetOf(const QByteArray& contentType);

// The bytes as text in the character set the Content-Type names: UTF-8 (also without a charset,
// as JSON is written), UTF-16 and UTF-32; ISO-8859-1, Latin-1, US-ASCII and Windows-1252 all read
// as Windows-1252, as browsers read them (a superset of Latin-1 whose bytes 0x80 to 0x9F are
// printable). Any other charset reads as UTF-8. Bytes that are not valid in the set become U+FFFD.
QString TextOf(const QByteArray& bytes, const QByteArray& contentType);

} // namespace http
