/*
 * Shows a button as the item's view and keeps the label in that button's title alone, so the two
 * cannot differ; the button and the popover's touch bar are both made with the item.
 */
#include "platform/ui/text/PopoverTouchBarItem.h"

#include "platform/ui/text/TouchBar.h"
#include "platform/ui/text/TouchBarButton.h"

namespace platform {

PopoverTouchBarItem::PopoverTouchBarItem(const QString& identifier)
    : TouchBarItem(identifier), collapsed_(std::make_shared<TouchBarButton>()),
      popoverTouchBar_(std::make_shared<TouchBar>())
{
}

QString PopoverTouchBarItem::collapsedRepresentationLabel() const
{
    return collapsed_->title();
}

void PopoverTouchBarItem::setCollapsedRepresentationLabel(const QString& label)
{
    collapsed_->setTitle(label);
}

std::shared_ptr<View> PopoverTouchBarItem::view() const
{
    return collapsed_;
}

}  // namespace platform
