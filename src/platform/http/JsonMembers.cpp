#include "platform/http/JsonMembers.h"
#include <QJsonArray>
#include <QJsonObject>

namespace http {

std::optional<QJsonValue> FindJsonMember(const QJsonValue& v, const QString& name)
{
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                return it.value();
        for (auto it = o.begin(); it != o.end(); ++it)
            if (auto found = FindJsonMember(it.value(), name))
                return found;
    } else if (v.isArray()) {
        for (const QJsonValue& e : v.toArray())
            if (auto found = FindJsonMember(e, name))
                return found;
    }
    return std::nullopt;
}

} // namespace http
