/*
 * Keeps a menu's items and their links back to it, decides which items are enabled, and sends
 * their actions. Validation and sending both find the receiver through targetFor, so an item is
 * enabled by the same lookup that later delivers its action. Direct calls, key equivalents and
 * context menus all validate before they send. A context menu also passes a description of its
 * items to the InteractionBroker and maps the answer back to an item.
 */
#include "platform/ui/menus/Menu.h"

#include "platform/core/base/Log.h"
#include "platform/ui/interaction/InteractionBroker.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/views/Event.h"
#include "platform/ui/views/View.h"

#include <algorithm>

namespace platform {

namespace {

// The responder that handles the item's action: its target, else the chain
// from the view (a context menu's), else the application's chain.
std::shared_ptr<Responder> targetFor(const MenuItem& item, const std::shared_ptr<View>& startView)
{
    // An explicit target is final: if it does not respond to the action, the result is null and
    // the chain is not tried. With a null startView the loop below is skipped and the application
    // decides.
    if (auto target = item.target())
        return target->respondsToAction(item.action()) ? target : nullptr;
    for (std::shared_ptr<Responder> r = startView; r; r = r->nextResponder())
        if (r->respondsToAction(item.action()))
            return r;
    return Application::sharedApplication().targetForAction(item.action(), nullptr, nullptr);
}

// An index wins over title and tag and counts this menu's own entries, separators included. Title
// and tag search depth first, an item before its submenu and that submenu before the next sibling,
// so the first of several duplicates in that order is taken.
MenuItemPtr findItem(const Menu& menu, const InteractionAnswer& answer)
{
    if (answer.menuItemIndex)
        return menu.itemAtIndex(*answer.menuItemIndex);
    for (const auto& item : menu.itemArray()) {
        if (item->isSeparatorItem())
            continue;
        if ((answer.menuItemTitle && item->title() == *answer.menuItemTitle) ||
            (answer.menuItemTag && item->tag() == *answer.menuItemTag))
            return item;
        if (auto sub = item->submenu())
            if (auto found = findItem(*sub, answer))
                return found;
    }
    return nullptr;
}

// Takes a snapshot, so validation has to run first for the enabled values to be current. Submenus
// become nested arrays under their item's entry.
Array describeItems(const Menu& menu)
{
    Array list;
    for (const auto& item : menu.itemArray()) {
        Dictionary d{{QStringLiteral("title"), item->title()},
                     {QStringLiteral("tag"), Value(qint64(item->tag()))},
                     {QStringLiteral("enabled"), item->isEnabled()},
                     {QStringLiteral("state"), Value(qint64(item->state()))},
                     {QStringLiteral("separator"), item->isSeparatorItem()}};
        if (auto sub = item->submenu())
            d.set(QStringLiteral("submenu"), describeItems(*sub));
        list.append(d);
    }
    return list;
}

}  // namespace

// Null for an index out of range, which lets the lookups by tag and title pass on the -1 of a
// failed search.
MenuItemPtr Menu::itemAtIndex(long index) const
{
    return index >= 0 && index < numberOfItems() ? items_[size_t(index)] : nullptr;
}

void Menu::addItem(const MenuItemPtr& item)
{
    insertItem_atIndex(item, numberOfItems());
}

MenuItemPtr Menu::addItemWithTitle_action_keyEquivalent(const QString& title, const QString& action,
                                                        const QString& keyEquivalent)
{
    auto item = MenuItem::make(title, action, keyEquivalent);
    addItem(item);
    return item;
}

void Menu::insertItem_atIndex(const MenuItemPtr& item, long index)
{
    if (!item)
        return;
    // An item lives in one menu at a time.
    if (auto owner = item->menu())
        owner->removeItem(item);
    // Clamped after the removal above, which may have shortened this very list. Adding A again to
    // [A, B, C] asks for index 3, the removal leaves two items, and the clamp to 2 gives [B, C,
    // A].
    index = std::clamp(index, 0L, numberOfItems());
    items_.insert(items_.begin() + index, item);
    item->menu_ = weakAs<Menu>();
    // A submenu attached before its item joined a menu gets its parent link here.
    if (item->submenu_)
        item->submenu_->supermenu_ = item->menu_;
}

// An item that is not in this menu yields -1, which removeItemAtIndex ignores.
void Menu::removeItem(const MenuItemPtr& item)
{
    removeItemAtIndex(indexOfItem(item.get()));
}

void Menu::removeItemAtIndex(long index)
{
    if (index < 0 || index >= numberOfItems())
        return;
    // Cleared before the erase, which may release the last reference to the item.
    items_[size_t(index)]->menu_.reset();
    items_.erase(items_.begin() + index);
}

void Menu::removeAllItems()
{
    // Items held elsewhere outlive the menu's list, so they must not go on naming this menu as
    // their owner.
    for (auto& item : items_)
        item->menu_.reset();
    items_.clear();
}

MenuItemPtr Menu::itemWithTag(long tag) const
{
    return itemAtIndex(indexOfItemWithTag(tag));
}

MenuItemPtr Menu::itemWithTitle(const QString& title) const
{
    return itemAtIndex(indexOfItemWithTitle(title));
}

long Menu::indexOfItem(const MenuItem* item) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item)
            return long(i);
    return -1;
}

long Menu::indexOfItemWithTag(long tag) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->tag() == tag)
            return long(i);
    return -1;
}

long Menu::indexOfItemWithTitle(const QString& title) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->title() == title)
            return long(i);
    return -1;
}

void Menu::validateItem(MenuItem& item, const std::shared_ptr<View>& startView) const
{
    // With auto-enabling off, the flags set through setEnabled stay as they are.
    if (!autoenables_ || item.isSeparatorItem())
        return;
    // An item that merely opens a submenu has no action to validate, so it is enabled before the
    // empty-action rule below can disable it.
    if (item.hasSubmenu() && item.action().isEmpty()) {
        item.setEnabled(true);
        return;
    }
    // An item without an action shows disabled.
    if (item.action().isEmpty()) {
        item.setEnabled(false);
        return;
    }
    auto target = targetFor(item, startView);
    // Both validators have to agree, and no target at all means disabled.
    item.setEnabled(target && target->validateMenuItem(&item) && target->validateUserInterfaceItem(&item));
}

void Menu::update()
{
    // The delegate goes first because it may replace the items that are validated next.
    if (auto d = delegate())
        d->menuNeedsUpdate(this);
    for (const auto& item : items_)
        validateItem(*item, nullptr);
}

bool Menu::send(MenuItem& item, const std::shared_ptr<View>& startView)
{
    auto target = targetFor(item, startView);
    // The item is passed as the sender, and this reference keeps it alive if the action removes it
    // from its menu. The item must already be owned by a shared_ptr.
    auto keep = item.shared_from_this();
    return target && target->performAction(item.action(), keep);
}

bool Menu::performActionForItemAtIndex(long index)
{
    auto item = itemAtIndex(index);
    if (!item || item->isSeparatorItem())
        return false;
    // The enabled flag may date from an earlier update, so it is refreshed just before it is used.
    validateItem(*item, nullptr);
    return item->isEnabled() && send(*item, nullptr);
}

bool Menu::performKeyEquivalent(const Event& event)
{
    constexpr std::uint64_t relevant = EventModifierFlags::Shift | EventModifierFlags::Control |
                                       EventModifierFlags::Option | EventModifierFlags::Command;
    const QString key = event.charactersIgnoringModifiers().toLower();
    if (key.isEmpty())
        return false;
    for (const auto& item : items_) {
        // Submenus are tried before the item that holds them, and a submenu that does not handle
        // the event lets the search go on here.
        if (auto sub = item->submenu(); sub && sub->performKeyEquivalent(event))
            return true;
        if (item->isSeparatorItem() || item->keyEquivalent().isEmpty())
            continue;
        std::uint64_t mask = item->keyEquivalentModifierMask();
        // An upper-case equivalent means Shift.
        const QString equivalent = item->keyEquivalent();
        // An equivalent "S" with the default mask therefore needs Shift and Command together,
        // while "s" needs Command alone.
        if (equivalent != equivalent.toLower())
            mask |= EventModifierFlags::Shift;
        // Letters are compared in lower case since Shift is already covered by the mask. Flags
        // outside the four relevant ones are dropped from both sides, so they cannot prevent a
        // match.
        if (equivalent.toLower() != key || (event.modifierFlags() & relevant) != (mask & relevant))
            continue;
        validateItem(*item, nullptr);
        if (!item->isEnabled())
            return false;
        return send(*item, nullptr);
    }
    return false;
}

void Menu::popUpContextMenu_withEvent_forView(const MenuPtr& menu, const Event& event, const std::shared_ptr<View>& view)
{
    if (!menu)
        return;
    if (auto d = menu->delegate())
        d->menuNeedsUpdate(menu.get());
    // Runs after the delegate's rebuild and before the description, with the view as the start of
    // the responder chain.
    for (const auto& item : menu->items_)
        menu->validateItem(*item, view);
    if (auto d = menu->delegate())
        d->menuWillOpen(menu.get());

    InteractionRequest request;
    request.kind = InteractionKind::ContextMenu;
    request.windowNumber = event.windowNumber();
    request.details = Dictionary{{QStringLiteral("title"), menu->title()},
                                 {QStringLiteral("items"), describeItems(*menu)},
                                 {QStringLiteral("location"), event.locationInWindow()}};
    const InteractionAnswer answer = InteractionBroker::shared().askModal(request);

    MenuItemPtr chosen;
    // An answer with none of these fields means the menu was dismissed, which is not logged.
    if (answer.menuItemTitle || answer.menuItemTag || answer.menuItemIndex) {
        chosen = findItem(*menu, answer);
        // An index can land on a separator, and a title or tag can name a disabled item; neither
        // may send an action.
        if (!chosen || chosen->isSeparatorItem() || !chosen->isEnabled()) {
            log(QStringLiteral("The chosen context-menu entry is missing or disabled"));
            chosen = nullptr;
        }
    }
    if (auto d = menu->delegate())
        d->menuDidClose(menu.get());
    // Sent after menuDidClose, so the action runs with the menu already closed. The chosen pointer
    // keeps the item alive even if the delegate has emptied the menu by then.
    if (chosen)
        send(*chosen, view);
}

}  // namespace platform
