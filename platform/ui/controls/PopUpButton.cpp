/*
 * Keeps the chosen menu item, its on mark and the button's title in step. Selecting by index,
 * title or tag first finds the item and then ends in selectItem(), which moves the mark. The item
 * is held weakly and read back through selectedItem(), so one that was destroyed or belongs to
 * another menu counts as no selection.
 */
#include "platform/ui/controls/PopUpButton.h"

namespace platform {

PopUpButton::PopUpButton(Rect frame, bool pullsDown) : Button(frame), menu_(Menu::make()), pullsDown_(pullsDown)
{
    setTitle(QString());
}

void PopUpButton::setMenu(const MenuPtr& menu)
{
    menu_ = menu ? menu : Menu::make();
    selectItemAtIndex(menu_->numberOfItems() ? 0 : -1);
}

void PopUpButton::removeAllItems()
{
    menu_->removeAllItems();
    selectItem(nullptr);
}

void PopUpButton::addItemWithTitle(const QString& title)
{
    removeItemWithTitle(title);
    menu_->addItem(MenuItem::make(title));
    if (!selectedItem())
        selectItemAtIndex(0);
}

void PopUpButton::addItemsWithTitles(const QStringList& titles)
{
    for (const auto& t : titles)
        addItemWithTitle(t);
}

void PopUpButton::removeItemWithTitle(const QString& title)
{
    if (auto item = menu_->itemWithTitle(title)) {
        // Asked before the removal, because selectedItem() answers an item only while it belongs
        // to this menu.
        const bool wasSelected = item == selectedItem();
        menu_->removeItem(item);
        if (wasSelected)
            selectItemAtIndex(0);
    }
}

QStringList PopUpButton::itemTitles() const
{
    QStringList titles;
    for (const auto& item : menu_->itemArray())
        titles << item->title();
    return titles;
}

void PopUpButton::selectItem(const MenuItemPtr& item)
{
    // Uses the raw reference rather than selectedItem(), so an item that has since left the menu
    // still loses its mark.
    if (auto old = selected_.lock())
        old->setState(ControlStateValue::Off);
    selected_ = item;
    if (item)
        item->setState(ControlStateValue::On);
    // A pull-down button keeps its own title whichever item is selected.
    if (!pullsDown_)
        setTitle(item ? item->title() : QString());
}

void PopUpButton::selectItemAtIndex(long index)
{
    selectItem(menu_->itemAtIndex(index));
}

void PopUpButton::selectItemWithTitle(const QString& title)
{
    selectItem(menu_->itemWithTitle(title));
}

bool PopUpButton::selectItemWithTag(long tag)
{
    auto item = menu_->itemWithTag(tag);
    // An unknown tag leaves the selection alone, whereas an unknown title in selectItemWithTitle()
    // clears it.
    if (item)
        selectItem(item);
    return item != nullptr;
}

MenuItemPtr PopUpButton::selectedItem() const
{
    auto item = selected_.lock();
    return item && item->menu() == menu_ ? item : nullptr;
}

long PopUpButton::indexOfSelectedItem() const
{
    auto item = selectedItem();
    return item ? menu_->indexOfItem(item.get()) : -1;
}

QString PopUpButton::titleOfSelectedItem() const
{
    auto item = selectedItem();
    return item ? item->title() : QString();
}

long PopUpButton::selectedTag() const
{
    auto item = selectedItem();
    return item ? item->tag() : -1;
}

void PopUpButton::chooseItemAtIndex(long index)
{
    auto item = menu_->itemAtIndex(index);
    if (!item || !item->isEnabled() || !isEnabled())
        return;
    // Selected first, so both the item's action and the button's find the new choice in place.
    selectItem(item);
    if (!item->action().isEmpty())
        menu_->performActionForItemAtIndex(index);
    sendAction();
}

}  // namespace platform
