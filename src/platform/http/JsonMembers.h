// Reading the members of a service's JSON answer by name, wherever they sit in it.
//
//   const QJsonDocument doc = QJsonDocument::fromJson(body);
//   if (auto v = http::FindJsonMember(doc.object(), "PartnerWebAddress")) use v->toString();
#pragma once
#include <QJsonValue>
#include <QString>
#include <optional>

namespace http {

// The first member of that name (letter case ignored) in a JSON value: the members of an object
// come before those of the objects and arrays inside it; none when there is no such member.
std::optional<QJsonValue> FindJsonMember(const QJsonValue& value, const QString& name);

} // namespace http
