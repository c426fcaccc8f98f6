#include "app/Notices.h"
#include <map>
#include <vector>

namespace app {

namespace {

struct Entry {
    Change change;
    Listener listener;
};

std::map<int, Entry>& listeners()
{
    static std::map<int, Entry> all;
    return all;
}

int gNextId = 0;

} // namespace

Subscription::Subscription(Change change, Listener listener) : id_(++gNextId)
{
    listeners().emplace(id_, Entry{change, std::move(listener)});
}

Subscription::~Subscription()
{
    if (id_)
        listeners().erase(id_);
}

Subscription::Subscription(Subscription&& other) noexcept : id_(other.id_) { other.id_ = 0; }

Subscription& Subscription::operator=(Subscription&& other) noexcept
{
    if (this != &other) {
        if (id_)
            listeners().erase(id_);
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

void Announce(Change change, const QString& detail)
{
    // A listener may subscribe or unsubscribe while it runs (a view that closes itself): take the
    // ids first and skip those gone by the time their turn comes.
    std::vector<int> ids;
    for (const auto& [id, entry] : listeners())
        if (entry.change == change)
            ids.push_back(id);
    for (int id : ids) {
        auto it = listeners().find(id);
        if (it != listeners().end()) {
            const Listener listener = it->second.listener;
            listener(detail);
        }
    }
}

} // namespace app
