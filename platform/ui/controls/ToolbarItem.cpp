/*
 * Turns a click on an item into a selection and a sent action.
 */
#include "platform/ui/controls/ToolbarItem.h"

#include "platform/ui/controls/Toolbar.h"
#include "platform/ui/views/Application.h"

namespace platform {

bool ToolbarItem::performClick()
{
    if (!enabled_)
        return false;
    auto self = sharedAs<ToolbarItem>();
    // Selecting comes first, so the action's receiver already reads the new selection.
    if (auto bar = toolbar(); bar && bar->selectableItemIdentifiers().contains(itemIdentifier_))
        bar->setSelectedItemIdentifier(itemIdentifier_);
    if (action_.isEmpty())
        return false;
    return Application::sharedApplication().sendAction(action_, target(), self);
}

}  // namespace platform
