#pragma once

// Told when the notification strip has slid out.
class KQNotificationBarControllerDelegate {
public:
    virtual ~KQNotificationBarControllerDelegate() = default;
    virtual void finishedCurrectNotification() = 0;
};
