/*
 * Holds what a tray icon shows and decides who receives a click on it. A custom view comes first,
 * then the menu, then the button. Changes of view are reported to the host, if there is one, so
 * that it can draw the icon again.
 */
#include "platform/ui/controls/StatusItem.h"

#include "platform/ui/controls/StatusBarHostObserver.h"
#include "platform/ui/interaction/InteractionBroker.h"
#include "platform/ui/views/Event.h"

namespace platform {

StatusItem::StatusItem(double length) : length_(length), button_(std::make_shared<Button>())
{
    // Leaves just the image to draw: no border, no title.
    button_->setBordered(false);
    button_->setTitle(QString());
    button_->setImagePosition(CellImagePosition::ImageOnly);
}

void StatusItem::setView(const ViewPtr& view)
{
    view_ = view;
    noteNeedsDisplay();
}

void StatusItem::noteNeedsDisplay()
{
    if (auto* host = StatusBarHostObserver::current())
        host->statusItemChanged(*this);
}

void StatusItem::click(long buttonNumber, std::uint64_t modifierFlags)
{
    const EventType type = buttonNumber == 0   ? EventType::LeftMouseDown
                           : buttonNumber == 1 ? EventType::RightMouseDown
                                               : EventType::OtherMouseDown;
    Event event = Event::mouse(type, Point{1, 1}, 1, modifierFlags);
    event.setButtonNumber(buttonNumber);
    // A custom view takes clicks of every button itself; even a menu that is set isn't opened
    // here.
    if (view_) {
        if (type == EventType::LeftMouseDown)
            view_->mouseDown(event);
        else if (type == EventType::RightMouseDown)
            view_->rightMouseDown(event);
        else
            view_->otherMouseDown(event);
        return;
    }
    // Without a view, the menu opens for whichever button was pressed, anchored to the status
    // button.
    if (menu_) {
        Menu::popUpContextMenu_withEvent_forView(menu_, event, button_);
        return;
    }
    // With neither view nor menu, right and other clicks do nothing.
    if (type == EventType::LeftMouseDown)
        button_->performClick();
}

}  // namespace platform
