/*
 * Turns mouse events on a tile into calls on its controller: a release inside the tile counts as a
 * click, and a right click builds a menu from what the controller allows at that moment. The
 * menu's actions come back to this view by name through the action table and are passed on. The
 * controller is held weakly, so these paths lock it first and do nothing, or give an empty menu,
 * when it is gone.
 */
#include "shell/home/KQDocumentDrawerItemView.h"

#include "platform/core/base/Localization.h"
#include "platform/ui/menus/Menu.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/views/ActionTable.h"
#include "platform/ui/views/ControlState.h"
#include "platform/ui/views/Event.h"
#include "shell/home/KQDocumentDrawerItemViewController.h"

void KQDocumentDrawerItemView::mouseDown(const platform::Event& event)
{
    platform::View::mouseDown(event);
    setAlphaValue(0.5);
}

void KQDocumentDrawerItemView::mouseUp(const platform::Event& event)
{
    platform::View::mouseUp(event);
    // Comes before the controller check, so the dimming ends even without a controller or when the
    // release is outside.
    setAlphaValue(1.0);
    auto controller = tileController();
    if (!controller)
        return;
    // The event's location is in window coordinates, so the bounds are converted to those; a press
    // dragged off the tile isn't a click.
    const platform::Rect inWindow = convertRect_toView(bounds(), nullptr);
    if (inWindow.contains(event.locationInWindow()))
        controller->itemViewClicked();
}

std::shared_ptr<platform::Menu> KQDocumentDrawerItemView::contextMenu() const
{
    auto menu = platform::Menu::make(QStringLiteral("Contextual Menu"));
    auto controller = tileController();
    if (!controller)
        return menu;
    // The menu items need a mutable target, but this method is const.
    auto self = std::const_pointer_cast<KQDocumentDrawerItemView>(
        std::static_pointer_cast<const KQDocumentDrawerItemView>(shared_from_this()));
    auto add = [&](const QString& title, const char* action) {
        auto item = platform::MenuItem::make(platform::localized(title), QString::fromLatin1(action));
        item->setTarget(self);
        menu->addItem(item);
        return item;
    };
    if (controller->allowsPinning()) {
        auto pin = add(QStringLiteral("Pin Outline"), "pushTogglePin");
        pin->setState(controller->isPinned() ? platform::ControlStateValue::On : platform::ControlStateValue::Off);
        menu->addItem(platform::MenuItem::separatorItem());
    }
    if (controller->allowsRevealInFinder())
        add(QStringLiteral("Reveal in Finder"), "pushRevealInFinder");
    if (controller->allowsDelete())
        add(QStringLiteral("Delete"), "pushDelete");
    return menu;
}

void KQDocumentDrawerItemView::rightMouseDown(const platform::Event& event)
{
    platform::Menu::popUpContextMenu_withEvent_forView(contextMenu(), event,
                                                      sharedAs<KQDocumentDrawerItemView>());
}

void KQDocumentDrawerItemView::pushTogglePin()
{
    if (auto controller = tileController())
        controller->requestTogglePinDocument();
}

void KQDocumentDrawerItemView::pushRevealInFinder()
{
    if (auto controller = tileController())
        controller->requestRevealInFinder();
}

void KQDocumentDrawerItemView::pushDelete()
{
    if (auto controller = tileController())
        controller->requestDeleteDocument();
}

const platform::ActionTable& KQDocumentDrawerItemView::actionTable() const
{
    // These names must match the ones contextMenu() gives its items, such as "pushDelete". View's
    // own table is passed along as the base.
    static const platform::ActionTable table = platform::ActionTable::of<KQDocumentDrawerItemView>(
        &platform::View::actionTable(), {{"pushTogglePin", &KQDocumentDrawerItemView::pushTogglePin},
                                         {"pushRevealInFinder", &KQDocumentDrawerItemView::pushRevealInFinder},
                                         {"pushDelete", &KQDocumentDrawerItemView::pushDelete}});
    return table;
}
