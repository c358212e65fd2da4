/*
 * Queues short messages and shows them one at a time on a notification strip. Texts and kinds sit
 * in two parallel lists, so both must grow and shrink together. A message queued into an empty
 * list is shown at once; later, the strip's end callback drops the front entry and shows the next.
 */
#include "accessories/KQNotificationsQueueController.h"

#include "accessories/KQAccessoriesEditor.h"
#include "accessories/KQNotificationBarController.h"

namespace {

constexpr unsigned kBottomEdge = 1;

}  // namespace

void KQNotificationsQueueController::setEditor(const std::shared_ptr<KQAccessoriesEditor>& editor)
{
    editor_ = editor;
    bar_ = std::make_shared<KQNotificationBarController>(editor ? editor->view() : nullptr, kBottomEdge);
    bar_->setDelegate(sharedAs<KQNotificationsQueueController>());
}

void KQNotificationsQueueController::scheduleBlinkInformation(const QString& text, unsigned kind)
{
    if (!bar_)
        return;
    // Read before the append: if a message is already queued, finishedCurrectNotification will
    // show this one in its turn.
    const bool wasEmpty = texts_.isEmpty();
    texts_.append(text);
    kinds_.push_back(kind);
    if (wasEmpty)
        displayNotification(text, kind);
}

void KQNotificationsQueueController::displayNotification(const QString& text, unsigned kind)
{
    if (!bar_)
        return;
    if (kind == SuccessKind)
        bar_->displayInBottomStatusViewGreen(text);
    else if (kind == FailureKind)
        bar_->displayInBottomStatusViewRed(text);
    else
        bar_->displayInBottomStatusViewBlue(text);
}

void KQNotificationsQueueController::finishedCurrectNotification()
{
    if (texts_.isEmpty())
        return;
    texts_.removeFirst();
    kinds_.erase(kinds_.begin());
    if (!texts_.isEmpty())
        displayNotification(texts_.first(), kinds_.front());
}
