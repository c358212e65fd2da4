#include "platform/ui/controls/StatusBar.h"

#include "platform/core/base/TestReset.h"

#include <algorithm>

namespace platform {

StatusBar& StatusBar::systemStatusBar()
{
    static StatusBar bar;
    return bar;
}

namespace {
[[maybe_unused]] const bool resetsForTesting = TestReset::add([] { StatusBar::systemStatusBar().resetForTesting(); });
}  // namespace

StatusItemPtr StatusBar::statusItemWithLength(double length)
{
    auto item = std::make_shared<StatusItem>(length);
    const double width = length == StatusItem::SquareLength || length == StatusItem::VariableLength ? Thickness : length;
    item->button()->setFrame(Rect(0, 0, width, Thickness));
    items_.push_back(item);
    return item;
}

void StatusBar::removeStatusItem(const StatusItemPtr& item)
{
    items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end());
}

}  // namespace platform
