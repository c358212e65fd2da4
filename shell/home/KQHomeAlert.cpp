/*
 * Runs one modal warning and returns once the user has dismissed it; an empty detail leaves the
 * informative text unset.
 */
#include "shell/home/KQHomeAlert.h"

#include "platform/ui/panels/Alert.h"

void KQHomeAlert::warn(const QString& message, const QString& detail)
{
    platform::Alert alert;
    alert.setAlertStyle(platform::AlertStyle::Warning);
    alert.setMessageText(message);
    if (!detail.isEmpty())
        alert.setInformativeText(detail);
    alert.runModal();
}
