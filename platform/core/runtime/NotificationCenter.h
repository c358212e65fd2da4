#pragma once

#include "platform/core/base/Value.h"

#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

class Object;

struct Notification {
    QString name;
    const Object* object = nullptr;
    Dictionary userInfo;
};

// Observers by name and object (empty name / null object: any), delivered
// synchronously on the posting thread in registration order. Registering
// twice delivers twice. An observer removed during a post is not called.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();
    // Notifications from outside the process (the system appearance change),
    // posted by the host or by a test.
    static NotificationCenter& distributedCenter();

    NotificationCenter();
    ~NotificationCenter();

    void addObserver(const void* observer, const QString& name, const Object* object, Handler handler);
    void removeObserver(const void* observer);
    // Removes the observer's registrations matching name and object; an empty
    // name or null object matches any.
    void removeObserver(const void* observer, const QString& name, const Object* object = nullptr);

    void postNotification(const Notification& notification);
    void postNotification(const QString& name, const Object* object = nullptr, const Dictionary& userInfo = {});

    // Tests: forgets every observer of both centres.
    static void resetForTesting();

private:
    struct Registration;
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Registration>> registrations_;
};

}  // namespace platform
