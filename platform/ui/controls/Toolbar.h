#pragma once

#include "platform/ui/controls/ToolbarItem.h"

#include <QStringList>
#include <vector>

namespace platform {

// A window's toolbar: its items in order and, among those it lets be
// selected (as a preferences window's tabs are), the selected one. Setting
// the selection from code sends nothing.
class Toolbar : public Object {
public:
    explicit Toolbar(const QString& identifier = QString()) : identifier_(identifier) {}
    QString className() const override { return QStringLiteral("NSToolbar"); }

    QString identifier() const { return identifier_; }
    const std::vector<ToolbarItemPtr>& items() const { return items_; }
    // For whoever builds the toolbar (an interface file): the item joins at
    // the end; an item already in a toolbar is refused.
    void addItem(const ToolbarItemPtr& item);

    // The items a click selects; the others only send their action.
    QStringList selectableItemIdentifiers() const { return selectable_; }
    void setSelectableItemIdentifiers(const QStringList& identifiers) { selectable_ = identifiers; }
    // "" when none.
    QString selectedItemIdentifier() const { return selected_; }
    void setSelectedItemIdentifier(const QString& itemIdentifier) { selected_ = itemIdentifier; }

private:
    QString identifier_;
    std::vector<ToolbarItemPtr> items_;
    QStringList selectable_;
    QString selected_;
};

using ToolbarPtr = std::shared_ptr<Toolbar>;

}  // namespace platform
