/*
 * Hands a click on the strip to its controller, if that still exists.
 */
#include "accessories/KQNotificationBarView.h"

#include "accessories/KQNotificationBarController.h"

void KQNotificationBarView::mouseDown(const platform::Event& /*event*/)
{
    if (const auto controller = notificationBarController())
        controller->clickedNotificationBar();
}
