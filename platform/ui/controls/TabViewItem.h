#pragma once

#include "platform/core/base/Object.h"
#include "platform/ui/views/View.h"

#include <QString>
#include <memory>

namespace platform {

class TabView;

// One tab of a tab view: its identifier, label and the view it shows.
class TabViewItem : public Object {
public:
    explicit TabViewItem(const QString& identifier = QString()) : identifier_(identifier) {}
    QString className() const override { return QStringLiteral("NSTabViewItem"); }

    QString identifier() const { return identifier_; }
    void setIdentifier(const QString& identifier) { identifier_ = identifier; }
    QString label() const { return label_; }
    void setLabel(const QString& label) { label_ = label; }
    ViewPtr view() const { return view_; }
    // Shown in place of the old view when this item is the selected one.
    void setView(const ViewPtr& view);
    std::shared_ptr<TabView> tabView() const { return tabView_.lock(); }

private:
    friend class TabView;
    QString identifier_;
    QString label_;
    ViewPtr view_;
    std::weak_ptr<TabView> tabView_;
};

using TabViewItemPtr = std::shared_ptr<TabViewItem>;

}  // namespace platform
