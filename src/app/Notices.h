// Change notices: after a change is committed, its owner announces it, and every open view that
// shows the changed rows refreshes itself. The announcer needs to know none of the views.
#pragma once
#include <QString>
#include <functional>

namespace app {

enum class Change {
    // A company was saved from a tax-form screen's Edit company. The data list refills its lists
    // and has the open form load the company again.
    CompanySavedFromForms,
};

using Listener = std::function<void(const QString& detail)>;

// Listens until the returned subscription is destroyed.
class Subscription {
public:
    Subscription() = default;
    Subscription(Change change, Listener listener);
    ~Subscription();
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

private:
    int id_ = 0;
};

// Tells every listener of the change, in the order they subscribed.
void Announce(Change change, const QString& detail = QString());

} // namespace app
