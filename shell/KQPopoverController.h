#pragma once

#include "shell/home/KQDocumentDrawerViewController.h"

#include <memory>

namespace platform {
class Button;
class Popover;
}
class KQPopoverDelegate;

// The quick-access popover's content: a new-outline button, a search field
// and the home window's three strips, loaded the way the home window loads
// them. Choosing a tile or the button closes the popover.
class KQPopoverController : public KQDocumentDrawerViewController {
public:
    static constexpr double ViewWidth = 480;
    static constexpr double ViewHeight = 44 + StripsHeight;

    KQPopoverController();
    // A controller with its own transient popover.
    static std::shared_ptr<KQPopoverController> make();
    QString className() const override { return QStringLiteral("KQPopoverController"); }

    void loadView() override;

    const std::shared_ptr<platform::Popover>& popover() const { return popover_; }
    void setPopover(const std::shared_ptr<platform::Popover>& popover) { popover_ = popover; }
    std::shared_ptr<KQPopoverDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<KQPopoverDelegate>& delegate) { delegate_ = delegate; }
    const std::shared_ptr<platform::Button>& newOutlineButton() const { return newOutlineButton_; }

    void pushNewOutline(const platform::ObjectPtr& sender);
    void requestItemViewController(KQDocumentDrawerItemViewController* item) override;
    const platform::ActionTable& actionTable() const override;

private:
    std::shared_ptr<platform::Popover> popover_;
    std::weak_ptr<KQPopoverDelegate> delegate_;
    std::shared_ptr<platform::Button> newOutlineButton_;
};
