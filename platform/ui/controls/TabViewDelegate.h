#pragma once

namespace platform {

class TabView;
class TabViewItem;

// What a tab view tells about its selection.
class TabViewDelegate {
public:
    virtual ~TabViewDelegate() = default;
    // After the item's view is shown.
    virtual void tabView_didSelectTabViewItem(TabView* /*tabView*/, TabViewItem* /*item*/) {}
};

}  // namespace platform
