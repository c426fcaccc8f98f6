/*
 * Parses an answer's text once into an object, then walks that object by dotted path; the typed
 * readers all go through the one walk and differ only in which value types they accept.
 */
#include "platform/http/JsonMembers.h"
#include <QJsonDocument>
#include <QJsonParseError>

namespace http {

std::optional<QJsonObject> JsonObjectOf(const QString& text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

std::optional<QJsonValue> JsonMemberAt(const QJsonObject& root, QStringView path)
{
    // Splitting an empty path would give one empty name, which could match a member whose key is
    // "".
    if (path.isEmpty())
        return std::nullopt;
    QJsonValue at(root);
    for (const QStringView name : path.split(QLatin1Char('.'))) {
        // Checked before each descent only, so the last value may have any type: "a.b" in
        // {"a":{"b":null}} gives the null.
        if (!at.isObject())
            return std::nullopt;
        const QJsonObject o = at.toObject();
        const auto it = o.constFind(name);
        if (it == o.constEnd())
            return std::nullopt;
        at = it.value();
    }
    return at;
}

std::optional<bool> JsonBoolAt(const QJsonObject& root, QStringView path)
{
    const std::optional<QJsonValue> v = JsonMemberAt(root, path);
    // The type is tested first because toBool() turns any other type into false.
    if (!v || !v->isBool())
        return std::nullopt;
    return v->toBool();
}

std::optional<QString> JsonTextAt(const QJsonObject& root, QStringView path)
{
    const std::optional<QJsonValue> v = JsonMemberAt(root, path);
    if (!v || !v->isString())
        return std::nullopt;
    return v->toString();
}

std::optional<QJsonObject> JsonObjectAt(const QJsonObject& root, QStringView path)
{
    const std::optional<QJsonValue> v = JsonMemberAt(root, path);
    if (!v || !v->isObject())
        return std::nullopt;
    return v->toObject();
}

std::optional<QString> JsonOptionalTextAt(const QJsonObject& root, QStringView path)
{
    const std::optional<QJsonValue> v = JsonMemberAt(root, path);
    // No value also covers a broken way: "a.b" in {"a":5} gives the empty text.
    if (!v || v->isNull())
        return QString();
    if (!v->isString())
        return std::nullopt;
    return v->toString();
}

} // namespace http
