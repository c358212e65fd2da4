/*
 * Appends an item to a toolbar and links it back to that toolbar.
 */
#include "platform/ui/controls/Toolbar.h"

namespace platform {

void Toolbar::addItem(const ToolbarItemPtr& item)
{
    if (!item || item->toolbar())
        return;
    item->toolbar_ = weakAs<Toolbar>();
    items_.push_back(item);
}

}  // namespace platform
