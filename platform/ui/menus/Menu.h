#pragma once

#include "platform/ui/menus/MenuDelegate.h"
#include "platform/ui/menus/MenuItem.h"

#include <QString>
#include <memory>
#include <vector>

namespace platform {

class Event;
class View;

// A menu: an ordered list of items. Before it shows (and on update) items
// with an action are enabled by validation when autoenablesItems is on: an
// item is enabled when its target (or, without one, the responder chain)
// handles the action and validates the item. Lookups by tag and title see
// this menu's own items only.
class Menu : public Object {
public:
    explicit Menu(const QString& title = QString()) : title_(title) {}
    static std::shared_ptr<Menu> make(const QString& title = QString()) { return std::make_shared<Menu>(title); }
    QString className() const override { return QStringLiteral("NSMenu"); }

    QString title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }
    const std::vector<MenuItemPtr>& itemArray() const { return items_; }
    long numberOfItems() const { return long(items_.size()); }
    MenuItemPtr itemAtIndex(long index) const;
    void addItem(const MenuItemPtr& item);
    MenuItemPtr addItemWithTitle_action_keyEquivalent(const QString& title, const QString& action,
                                                      const QString& keyEquivalent);
    void insertItem_atIndex(const MenuItemPtr& item, long index);
    void removeItem(const MenuItemPtr& item);
    void removeItemAtIndex(long index);
    void removeAllItems();
    MenuItemPtr itemWithTag(long tag) const;
    MenuItemPtr itemWithTitle(const QString& title) const;
    long indexOfItem(const MenuItem* item) const;  // -1 when absent
    long indexOfItemWithTag(long tag) const;
    long indexOfItemWithTitle(const QString& title) const;
    std::shared_ptr<Menu> supermenu() const { return supermenu_.lock(); }

    bool autoenablesItems() const { return autoenables_; }
    void setAutoenablesItems(bool autoenables) { autoenables_ = autoenables; }
    std::shared_ptr<MenuDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<MenuDelegate>& delegate) { delegate_ = delegate; }

    // Asks the delegate to rebuild, then validates the items.
    void update();
    // Sends the item's action (validated first); answers whether it was handled.
    bool performActionForItemAtIndex(long index);
    // The first enabled item whose key equivalent and modifiers match the
    // key event, searching submenus; its action is sent.
    bool performKeyEquivalent(const Event& event);

    // A context menu at the event's location: recorded by the broker, which
    // answers with the chosen entry (or none); the chosen action goes to the
    // item's target, else along the view's responder chain, then the
    // application's.
    static void popUpContextMenu_withEvent_forView(const std::shared_ptr<Menu>& menu, const Event& event,
                                                   const std::shared_ptr<View>& view);

private:
    friend class MenuItem;
    void validateItem(MenuItem& item, const std::shared_ptr<View>& startView) const;
    static bool send(MenuItem& item, const std::shared_ptr<View>& startView);

    QString title_;
    std::vector<MenuItemPtr> items_;
    std::weak_ptr<Menu> supermenu_;
    bool autoenables_ = true;
    std::weak_ptr<MenuDelegate> delegate_;
};

using MenuPtr = std::shared_ptr<Menu>;

}  // namespace platform
