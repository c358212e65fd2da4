#pragma once

#include <QString>

// The editor's short messages on the notification strip: queued ones show
// one after the other, a direct one at once, past the queue. Kinds: 0
// information, 1 success, 2 failure.
class KQNotificationsService {
public:
    virtual ~KQNotificationsService() = default;
    virtual void scheduleBlinkInformation(const QString& text, unsigned kind) = 0;
    virtual void displayNotification(const QString& text, unsigned kind) = 0;
};
