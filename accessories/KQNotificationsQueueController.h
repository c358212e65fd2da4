#pragma once

#include "accessories/KQNotificationBarControllerDelegate.h"
#include "editor/KQNotificationsService.h"
#include "platform/core/base/Object.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class KQAccessoriesEditor;
class KQNotificationBarController;

// The editor's short messages, shown one after the other in the order
// queued, each for its full time on the notification strip. The first
// message of the queue is the one on display.
class KQNotificationsQueueController : public platform::Object,
                                       public KQNotificationBarControllerDelegate,
                                       public KQNotificationsService {
public:
    // Kinds of message and the colour each shows in.
    static constexpr unsigned InformationKind = 0;
    static constexpr unsigned SuccessKind = 1;
    static constexpr unsigned FailureKind = 2;

    QString className() const override { return QStringLiteral("KQNotificationsQueueController"); }

    std::shared_ptr<KQAccessoriesEditor> editor() const { return editor_.lock(); }
    // Makes the strip, at the bottom edge of the editor's view.
    void setEditor(const std::shared_ptr<KQAccessoriesEditor>& editor);

    // Dropped until an editor is set.
    void scheduleBlinkInformation(const QString& text, unsigned kind) override;
    // Shows the text at once, past the queue.
    void displayNotification(const QString& text, unsigned kind) override;
    void finishedCurrectNotification() override;

    const QStringList& notificationTextQueue() const { return texts_; }
    const std::vector<unsigned>& notificationKinds() const { return kinds_; }
    std::shared_ptr<KQNotificationBarController> notificationBarController() const { return bar_; }

private:
    QStringList texts_;
    std::vector<unsigned> kinds_;
    std::shared_ptr<KQNotificationBarController> bar_;
    std::weak_ptr<KQAccessoriesEditor> editor_;
};
