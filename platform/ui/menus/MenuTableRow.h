#pragma once

#include "platform/ui/menus/Menu.h"

#include <QString>
#include <vector>

namespace platform {

// One row of a menu table: how menus without an interface file are built
// (the main menu keeps the tags its lookups use). An empty title with no
// children is a separator.
struct MenuTableRow {
    QString title;
    QString action;
    QString keyEquivalent;
    unsigned long long modifierMask = 0x100000;  // Command
    long tag = 0;
    std::vector<MenuTableRow> submenu;

    static MenuTableRow separator() { return MenuTableRow{}; }
    // The menu of the rows, submenus titled by their item.
    static MenuPtr buildMenu(const QString& title, const std::vector<MenuTableRow>& rows);
};

}  // namespace platform
