#pragma once

#include "foundation/ui/NSView_BackgroundColor.h"

#include <memory>

class KQNotificationBarController;

// The coloured notification strip; a click on it goes to its controller.
class KQNotificationBarView : public NSView_BackgroundColor {
public:
    using NSView_BackgroundColor::NSView_BackgroundColor;
    QString className() const override { return QStringLiteral("KQNotificationBarView"); }

    // Weak: the controller owns the strip.
    std::shared_ptr<KQNotificationBarController> notificationBarController() const { return controller_.lock(); }
    void setNotificationBarController(const std::shared_ptr<KQNotificationBarController>& controller)
    {
        controller_ = controller;
    }

    void mouseDown(const platform::Event& event) override;

private:
    std::weak_ptr<KQNotificationBarController> controller_;
};
