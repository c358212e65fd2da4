/*
 * Keeps a list of registrations and calls the handlers whose name and object fit a posted
 * notification. The mutex guards only the list: posting copies the matching entries under it and
 * calls them after releasing it, so a handler may itself add, remove or post. Removal both drops
 * an entry from the list and marks it inactive, which is how a post already under way learns of
 * it.
 */
#include "platform/core/runtime/NotificationCenter.h"

#include "platform/core/base/TestReset.h"

#include <algorithm>
#include <atomic>

namespace platform {

// Shared between the list and posts in progress, so a handler stays alive while it runs even if it
// removes itself. `active` is atomic because posts read it without the lock. `observer` is only
// compared, not dereferenced.
struct NotificationCenter::Registration {
    const void* observer;
    QString name;
    const Object* object;
    Handler handler;
    std::atomic<bool> active{true};
};

namespace {
[[maybe_unused]] const bool resetsForTesting = TestReset::add(&NotificationCenter::resetForTesting);
}  // namespace

NotificationCenter::NotificationCenter() = default;
NotificationCenter::~NotificationCenter() = default;

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter* center = new NotificationCenter;
    return *center;
}

NotificationCenter& NotificationCenter::distributedCenter()
{
    static NotificationCenter* center = new NotificationCenter;
    return *center;
}

void NotificationCenter::addObserver(const void* observer, const QString& name, const Object* object, Handler handler)
{
    // Calling an empty std::function would throw in the middle of a later post.
    if (!handler)
        return;
    auto registration = std::make_shared<Registration>();
    registration->observer = observer;
    registration->name = name;
    registration->object = object;
    registration->handler = std::move(handler);
    std::lock_guard lock(mutex_);
    registrations_.push_back(std::move(registration));
}

void NotificationCenter::removeObserver(const void* observer)
{
    removeObserver(observer, QString(), nullptr);
}

void NotificationCenter::removeObserver(const void* observer, const QString& name, const Object* object)
{
    // Declared before the lock and so destroyed after it is released: a handler's captures may
    // call back into this centre as they go.
    std::vector<std::shared_ptr<Registration>> removed;
    std::lock_guard lock(mutex_);
    auto matches = [&](const std::shared_ptr<Registration>& r) {
        // The wildcards are the caller's here: removing name "A" leaves a registration made with
        // an empty name in place. In postNotification the registration's own empty name or null
        // object is the wildcard.
        return r->observer == observer && (name.isEmpty() || r->name == name) && (!object || r->object == object);
    };
    for (auto& r : registrations_)
        if (matches(r)) {
            r->active = false;
            removed.push_back(r);
        }
    registrations_.erase(std::remove_if(registrations_.begin(), registrations_.end(), matches), registrations_.end());
}

void NotificationCenter::postNotification(const Notification& notification)
{
    std::vector<std::shared_ptr<Registration>> targets;
    {
        std::lock_guard lock(mutex_);
        for (auto& r : registrations_)
            if ((r->name.isEmpty() || r->name == notification.name) && (!r->object || r->object == notification.object))
                targets.push_back(r);
    }
    // An observer added by one of these handlers is not in the copy and first hears the next post.
    for (auto& r : targets)
        if (r->active)
            r->handler(notification);
}

void NotificationCenter::postNotification(const QString& name, const Object* object, const Dictionary& userInfo)
{
    postNotification(Notification{name, object, userInfo});
}

void NotificationCenter::resetForTesting()
{
    for (NotificationCenter* center : {&defaultCenter(), &distributedCenter()}) {
        // Handlers are destroyed outside the lock: what they hold may remove
        // observers as it goes.
        std::vector<std::shared_ptr<Registration>> removed;
        std::lock_guard lock(center->mutex_);
        // Stops posts that already hold copies of these entries.
        for (auto& r : center->registrations_)
            r->active = false;
        removed.swap(center->registrations_);
    }
}

}  // namespace platform
