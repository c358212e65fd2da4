#pragma once

#include "platform/ui/text/TouchBarItem.h"

#include <memory>

namespace platform {

class TouchBar;
class TouchBarButton;

// A Touch Bar item that shows a collapsed button and, when tapped, a Touch
// Bar of its own in a popover. Showing and dismissing only change the state.
class PopoverTouchBarItem : public TouchBarItem {
public:
    explicit PopoverTouchBarItem(const QString& identifier);
    QString className() const override { return QStringLiteral("NSPopoverTouchBarItem"); }

    QString collapsedRepresentationLabel() const;
    void setCollapsedRepresentationLabel(const QString& label);
    // The button shown while collapsed; its title is the label.
    std::shared_ptr<TouchBarButton> collapsedRepresentation() const { return collapsed_; }
    std::shared_ptr<View> view() const override;
    std::shared_ptr<TouchBar> popoverTouchBar() const { return popoverTouchBar_; }
    void setPopoverTouchBar(const std::shared_ptr<TouchBar>& bar) { popoverTouchBar_ = bar; }

    void showPopover(const ObjectPtr& /*sender*/ = nullptr) { showing_ = true; }
    void dismissPopover(const ObjectPtr& /*sender*/ = nullptr) { showing_ = false; }
    bool isShowingPopover() const { return showing_; }

private:
    std::shared_ptr<TouchBarButton> collapsed_;
    std::shared_ptr<TouchBar> popoverTouchBar_;
    bool showing_ = false;
};

using PopoverTouchBarItemPtr = std::shared_ptr<PopoverTouchBarItem>;

}  // namespace platform
