/*
 * Collects the subviews through the platform class, has the item behind each item row settle its
 * stripe, and returns the same list in the same order.
 */
#include "editor/KQTableRowView.h"

#include "items/KQItemBackView.h"
#include "items/KQItemViewController.h"

std::vector<platform::ViewPtr> KQTableRowView::subviewsToDisplayInRect(platform::Rect rect) const
{
    std::vector<platform::ViewPtr> subviews = platform::TableRowView::subviewsToDisplayInRect(rect);
    for (const platform::ViewPtr& sub : subviews)
        if (auto row = std::dynamic_pointer_cast<KQItemBackView>(sub))
            if (auto item = row->item())
                item->settleStripe();
    return subviews;
}
