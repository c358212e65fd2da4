/*
 * Replaces a tab's view and, if that tab is the selected one, has the tab view swap it on screen
 * at once; otherwise the new view waits until its tab is selected.
 */
#include "platform/ui/controls/TabViewItem.h"

#include "platform/ui/controls/TabView.h"

namespace platform {

void TabViewItem::setView(const ViewPtr& view)
{
    if (view_ == view)
        return;
    ViewPtr old = view_;
    view_ = view;
    auto tabView = tabView_.lock();
    if (tabView && tabView->selectedTabViewItem().get() == this)
        tabView->showViewOf(old, view_);
}

}  // namespace platform
