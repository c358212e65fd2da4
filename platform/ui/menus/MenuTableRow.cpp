/*
 * Turns a table of rows into a menu, recursing into child rows so that nested rows give nested
 * menus.
 */
#include "platform/ui/menus/MenuTableRow.h"

namespace platform {

MenuPtr MenuTableRow::buildMenu(const QString& title, const std::vector<MenuTableRow>& rows)
{
    auto menu = Menu::make(title);
    for (const MenuTableRow& row : rows) {
        // Both tests are needed: an untitled row with children still becomes an item with a
        // submenu.
        if (row.title.isEmpty() && row.submenu.empty()) {
            menu->addItem(MenuItem::separatorItem());
            continue;
        }
        auto item = MenuItem::make(row.title, row.action, row.keyEquivalent);
        item->setKeyEquivalentModifierMask(row.modifierMask);
        item->setTag(row.tag);
        if (!row.submenu.empty())
            item->setSubmenu(buildMenu(row.title, row.submenu));
        menu->addItem(item);
    }
    return menu;
}

}  // namespace platform
