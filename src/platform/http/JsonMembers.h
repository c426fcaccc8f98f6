// Reading the members of a service's JSON answer by their path from the answer's outer object.
//
//   const std::optional<QJsonObject> answer = http::JsonObjectOf(body);
//   if (!answer) the answer is not a JSON object;
//   if (const std::optional<bool> ok = http::JsonBoolAt(*answer, "UploadDataResult.Successful")) ...
//
// A path names one member of each object on the way, separated by dots, each name matched exactly
// (letter case included); arrays are never searched. A member found elsewhere in the answer (in a
// list of details, say) is not the member the path names.
#pragma once
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringView>
#include <optional>

namespace http {

// The JSON object a text holds; none when the text is not JSON or holds something else (an array,
// a number, a text).
std::optional<QJsonObject> JsonObjectOf(const QString& text);

// The value at the path (a null value included); none when a member on the way is missing or a
// value on the way is not an object.
std::optional<QJsonValue> JsonMemberAt(const QJsonObject& root, QStringView path);

// The value at the path when it has that type; none when it is missing or of another type (a
// "true" text is not a true, a null is not a text).
std::optional<bool> JsonBoolAt(const QJsonObject& root, QStringView path);
std::optional<QString> JsonTextAt(const QJsonObject& root, QStringView path);
std::optional<QJsonObject> JsonObjectAt(const QJsonObject& root, QStringView path);

// A member that may be left out: its text, or the empty text when it is null or missing; none when
// it holds another type.
std::optional<QString> JsonOptionalTextAt(const QJsonObject& root, QStringView path);

} // namespace http
