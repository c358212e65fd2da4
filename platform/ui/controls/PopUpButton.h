#pragma once

#include "platform/ui/controls/Button.h"
#include "platform/ui/menus/Menu.h"

namespace platform {

// A button showing one item of its menu. Adding a title that is already
// there replaces that item. A user's choice (chooseItemAtIndex) selects the
// item and sends the item's and then the button's action; selecting from
// code sends nothing.
class PopUpButton : public Button {
public:
    explicit PopUpButton(Rect frame = Rect(), bool pullsDown = false);
    QString className() const override { return QStringLiteral("NSPopUpButton"); }

    MenuPtr menu() const { return menu_; }
    void setMenu(const MenuPtr& menu);
    bool pullsDown() const { return pullsDown_; }

    void removeAllItems();
    void addItemWithTitle(const QString& title);
    void addItemsWithTitles(const QStringList& titles);
    void removeItemWithTitle(const QString& title);
    long numberOfItems() const { return menu_->numberOfItems(); }
    MenuItemPtr itemAtIndex(long index) const { return menu_->itemAtIndex(index); }
    MenuItemPtr itemWithTitle(const QString& title) const { return menu_->itemWithTitle(title); }
    MenuItemPtr lastItem() const { return menu_->itemAtIndex(numberOfItems() - 1); }
    QStringList itemTitles() const;

    void selectItem(const MenuItemPtr& item);
    void selectItemAtIndex(long index);
    void selectItemWithTitle(const QString& title);
    bool selectItemWithTag(long tag);
    MenuItemPtr selectedItem() const;
    long indexOfSelectedItem() const;  // -1 when none
    QString titleOfSelectedItem() const;
    long selectedTag() const;  // -1 when none

    void chooseItemAtIndex(long index);

private:
    MenuPtr menu_;
    std::weak_ptr<MenuItem> selected_;
    bool pullsDown_;
};

}  // namespace platform
