/*
 * Creates menu items and keeps a submenu's parent link in step when it is attached or replaced.
 */
#include "platform/ui/menus/MenuItem.h"

#include "platform/ui/menus/Menu.h"

namespace platform {

MenuItem::MenuItem(const QString& title, const QString& action, const QString& keyEquivalent)
    : title_(title), action_(action), keyEquivalent_(keyEquivalent)
{
}

MenuItemPtr MenuItem::make(const QString& title, const QString& action, const QString& keyEquivalent)
{
    return std::make_shared<MenuItem>(title, action, keyEquivalent);
}

MenuItemPtr MenuItem::separatorItem()
{
    auto item = std::make_shared<MenuItem>();
    item->separator_ = true;
    // Auto-enabling skips separators, so validation never turns this on.
    item->enabled_ = false;
    return item;
}

void MenuItem::setSubmenu(const std::shared_ptr<Menu>& submenu)
{
    if (submenu_)
        submenu_->supermenu_.reset();
    submenu_ = submenu;
    // May still be empty; Menu::insertItem_atIndex sets the link when the item joins a menu.
    if (submenu_)
        submenu_->supermenu_ = menu_;
}

}  // namespace platform
