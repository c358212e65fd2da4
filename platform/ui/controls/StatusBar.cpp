/*
 * Owns the list of status items and passes their arrival and removal on to the desktop host, when
 * one is installed. Items are made here and stay in the list until removed or reset; without a
 * host the list works just the same.
 */
#include "platform/ui/controls/StatusBar.h"

#include "platform/core/base/TestReset.h"
#include "platform/ui/controls/StatusBarHostObserver.h"

#include <algorithm>

namespace platform {

StatusBar& StatusBar::systemStatusBar()
{
    static StatusBar bar;
    return bar;
}

namespace {
// Registers the reset during static initialisation; the bar itself is fetched when the reset runs.
[[maybe_unused]] const bool resetsForTesting = TestReset::add([] { StatusBar::systemStatusBar().resetForTesting(); });
}  // namespace

StatusItemPtr StatusBar::statusItemWithLength(double length)
{
    auto item = std::make_shared<StatusItem>(length);
    // The two special lengths are negative markers, not widths, so their button starts out 22 by
    // 22.
    const double width = length == StatusItem::SquareLength || length == StatusItem::VariableLength ? Thickness : length;
    item->button()->setFrame(Rect(0, 0, width, Thickness));
    items_.push_back(item);
    if (auto* host = StatusBarHostObserver::current())
        host->statusItemAdded(*item);
    return item;
}

void StatusBar::removeStatusItem(const StatusItemPtr& item)
{
    const auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end())
        return;
    // Held for the call: the host lets its icon go before the item does.
    const StatusItemPtr removed = *it;
    // Taken off the list before the host hears of it, so items() no longer holds it during the
    // call.
    items_.erase(it);
    if (auto* host = StatusBarHostObserver::current())
        host->statusItemRemoved(*removed);
}

StatusItemPtr StatusBar::itemWithAnchorView(const View* view) const
{
    // An anchor view is the custom view or else the button made with the item, so a null argument
    // finds nothing.
    for (const StatusItemPtr& item : items_)
        if (item->anchorView().get() == view)
            return item;
    return nullptr;
}

bool StatusBar::isAvailable() const
{
    const auto* host = StatusBarHostObserver::current();
    return !host || host->isTrayAvailable();
}

}  // namespace platform
