/*
 * Keeps a list of tabs and puts the selected one's view into the tab view. Selection by index or
 * identifier is resolved to an item and ends in selectTabViewItem(), which swaps the views and
 * then tells the delegate. The list owns the items, while the selection is a weak reference into
 * it.
 */
#include "platform/ui/controls/TabView.h"

#include <algorithm>

namespace platform {

void TabView::addTabViewItem(const TabViewItemPtr& item)
{
    // Null and items already listed are ignored, so adding twice is harmless.
    if (!item || indexOfTabViewItem(item.get()) >= 0)
        return;
    if (item->tabView())
        return;  // an item belongs to one tab view
    // Lets the item reach back when its view is replaced; weak, because the tab view already owns
    // the item.
    item->tabView_ = weakAs<TabView>();
    items_.push_back(item);
    if (!selectedTabViewItem()) {
        selected_ = item;
        showViewOf(nullptr, item->view());
    }
}

TabViewItemPtr TabView::tabViewItemAtIndex(long index) const
{
    return index >= 0 && index < numberOfTabViewItems() ? items_[size_t(index)] : nullptr;
}

long TabView::indexOfTabViewItem(const TabViewItem* item) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item)
            return long(i);
    return -1;
}

long TabView::indexOfTabViewItemWithIdentifier(const QString& identifier) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->identifier() == identifier)
            return long(i);
    return -1;
}

void TabView::selectTabViewItem(const TabViewItemPtr& item)
{
    if (!item || indexOfTabViewItem(item.get()) < 0)
        return;
    TabViewItemPtr old = selectedTabViewItem();
    if (old == item)
        return;
    // Stored before the views are swapped, so code run by the swap or the delegate sees the new
    // selection.
    selected_ = item;
    showViewOf(old ? old->view() : nullptr, item->view());
    if (auto d = delegate())
        d->tabView_didSelectTabViewItem(this, item.get());
}

void TabView::selectTabViewItemAtIndex(long index)
{
    selectTabViewItem(tabViewItemAtIndex(index));
}

void TabView::selectTabViewItemWithIdentifier(const QString& identifier)
{
    // An unknown identifier gives index -1, which gives a null item, which leaves the selection as
    // it was.
    selectTabViewItem(tabViewItemAtIndex(indexOfTabViewItemWithIdentifier(identifier)));
}

void TabView::showViewOf(const ViewPtr& old, const ViewPtr& shown)
{
    // The old view may have been moved to another parent meanwhile; it is then left there.
    if (old && old->superview().get() == this)
        old->removeFromSuperview();
    // An item without a view leaves the content empty.
    if (!shown)
        return;
    shown->setFrame(bounds());
    shown->setAutoresizingMask(AutoresizingMask::WidthSizable | AutoresizingMask::HeightSizable);
    addSubview(shown);
}

}  // namespace platform
