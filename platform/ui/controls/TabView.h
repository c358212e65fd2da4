#pragma once

#include "platform/ui/controls/TabViewDelegate.h"
#include "platform/ui/controls/TabViewItem.h"
#include "platform/ui/views/View.h"

#include <vector>

namespace platform {

// Tabs of which one shows: the selected item's view is the tab view's
// content, filling it and following its size. The first item added is
// selected without a word to the delegate (as when loaded from an
// interface file); every later change of selection, from code or the
// user, shows the new view and then tells the delegate once. Selecting
// the item already selected does nothing.
class TabView : public View {
public:
    explicit TabView(Rect frame = Rect()) : View(frame) {}
    QString className() const override { return QStringLiteral("NSTabView"); }

    std::shared_ptr<TabViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<TabViewDelegate>& delegate) { delegate_ = delegate; }

    const std::vector<TabViewItemPtr>& tabViewItems() const { return items_; }
    long numberOfTabViewItems() const { return long(items_.size()); }
    void addTabViewItem(const TabViewItemPtr& item);
    TabViewItemPtr tabViewItemAtIndex(long index) const;  // null outside
    long indexOfTabViewItem(const TabViewItem* item) const;  // -1 when absent
    long indexOfTabViewItemWithIdentifier(const QString& identifier) const;

    void selectTabViewItem(const TabViewItemPtr& item);  // ignores items of other tab views
    void selectTabViewItemAtIndex(long index);
    void selectTabViewItemWithIdentifier(const QString& identifier);
    TabViewItemPtr selectedTabViewItem() const { return selected_.lock(); }

private:
    friend class TabViewItem;
    void showViewOf(const ViewPtr& old, const ViewPtr& shown);

    std::weak_ptr<TabViewDelegate> delegate_;
    std::vector<TabViewItemPtr> items_;
    std::weak_ptr<TabViewItem> selected_;
};

using TabViewPtr = std::shared_ptr<TabView>;

}  // namespace platform
