/*
 * Declares the controller that joins the tray icon, its popover and the application delegate. It
 * takes icon clicks as the menulet's delegate and button presses as the popover's, while the
 * application reaches it through the FastAccess interface. Instances come from make, which leaves
 * them ready to open.
 */
#pragma once

#include "platform/core/base/Object.h"
#include "shell/KQApplicationDelegate.h"
#include "shell/KQMenuletDelegate.h"
#include "shell/KQPopoverDelegate.h"

#include <memory>

namespace platform {
class StatusItem;
}
class KQMenulet;
class KQPopoverController;

// The tray icon and its quick-access popover: a click opens or closes the
// popover below the icon, Alt-click opens a new outline.
class KQFastAccessController : public platform::Object,
                               public KQApplicationDelegate::FastAccess,
                               public KQMenuletDelegate,
                               public KQPopoverDelegate {
public:
    static inline const QString ImageName = QStringLiteral("menuBarHome");

    // Made with its content controller and a fresh, closed popover.
    static std::shared_ptr<KQFastAccessController> make();
    ~KQFastAccessController() override;
    QString className() const override { return QStringLiteral("KQFastAccessController"); }

    void showMenulet() override;
    void removeMenulet() override;
    void leftButtonHandler() override;
    // Does the same as the left button.
    void rightButtonHandler();
    void openPopover();
    void closePopover() override;

    // Both states use the same image, so the picture alone does not show whether the popover is
    // open.
    QString activeImageName() const override { return ImageName; }
    QString inactiveImageName() const override { return ImageName; }
    bool isActive() const override { return active_; }
    void menuletClicked(int clickCode) override;
    void popover_didClickButtonForAction(KQPopoverController* popover, unsigned action) override;

    const std::shared_ptr<KQPopoverController>& viewController() const { return viewController_; }
    const std::shared_ptr<platform::StatusItem>& item() const { return item_; }
    const std::shared_ptr<KQMenulet>& menulet() const { return menulet_; }

private:
    // Private, so that every instance comes from make and is owned by a shared pointer, which
    // setup relies on.
    KQFastAccessController() = default;
    void setup();

    // Flipped by leftButtonHandler and cleared by closePopover.
    bool active_ = false;
    bool trayUnavailableLogged_ = false;
    std::shared_ptr<KQPopoverController> viewController_;
    // Null while no icon is shown; showMenulet and removeMenulet both test it.
    std::shared_ptr<platform::StatusItem> item_;
    std::shared_ptr<KQMenulet> menulet_;
};
