#include "editor/KQEditorViewController.h"

#include "editor/KQItemHelper.h"
#include "items/KQItemViewController.h"
#include "platform/core/base/Assert.h"
#include "platform/core/base/Log.h"
#include "platform/ui/tables/TableView.h"

#include <algorithm>

// The outline list, the hidden list and the display list, and the
// transactions that keep the items' numbers and the table's rows in step
// with them.
//
// Costs: membership in the hidden list is the item's own flag, which only
// hideItem and makeItemPresent change, together with the list; the list's
// order means nothing, so an item leaves it by a swap with the last. The
// display list is computed in one pass when it is first asked for after a
// change and kept until the next change. The list edits note the
// stretch of positions they change, and an outermost end renumbers only
// that stretch and the display positions the comparison reports.

void KQEditorViewController::insertItemIntoOutline(const ItemPtr& item, size_t index)
{
    if (!item)
        return;
    index = std::min(index, outlineItems_.size());
    noteShownStretch(index, outlineItems_.size() - index);
    outlineItems_.insert(outlineItems_.begin() + long(index), item);
    // Every later item moves down one: they all need new numbers.
    touchedFrom_ = std::min(touchedFrom_, index);
    touchedTo_ = outlineItems_.size();
    invalidateDisplayList();
}

void KQEditorViewController::removeItemFromOutlineAtIndex(size_t index)
{
    if (index >= outlineItems_.size())
        return;
    noteShownStretch(index, outlineItems_.size() - index - 1);
    if (transactionDepth_ > 0)
        removedInTransaction_.push_back(outlineItems_[index]);
    outlineItems_.erase(outlineItems_.begin() + long(index));
    touchedFrom_ = std::min(touchedFrom_, index);
    touchedTo_ = outlineItems_.size();
    invalidateDisplayList();
}

void KQEditorViewController::moveItemInOutline(size_t from, size_t to)
{
    if (from >= outlineItems_.size() || to >= outlineItems_.size() || from == to)
        return;
    noteShownStretch(std::min(from, to), outlineItems_.size() - std::max(from, to) - 1);
    ItemPtr item = outlineItems_[from];
    outlineItems_.erase(outlineItems_.begin() + long(from));
    outlineItems_.insert(outlineItems_.begin() + long(to), std::move(item));
    // Only the stretch between the two places changes hands.
    touchedFrom_ = std::min(touchedFrom_, std::min(from, to));
    touchedTo_ = std::max(touchedTo_, std::max(from, to) + 1);
    invalidateDisplayList();
}

const KQEditorViewController::ItemList& KQEditorViewController::displayRelevantOutlineItems() const
{
    if (!displayListValid_) {
        displayStillAsFound_ = false;
        displayItems_.clear();
        displayItems_.reserve(outlineItems_.size() - std::min(outlineItems_.size(), explicitlyHiddenItems_.size()));
        for (const ItemPtr& item : outlineItems_)
            if (!item->itemIsHidden())
                displayItems_.push_back(item);
        displayListValid_ = true;
    }
    return displayItems_;
}

KQEditorViewController::ItemList KQEditorViewController::displayRelevantPrevItems() const
{
    if (transactionDepth_ == 0) {
        platform::log(QStringLiteral("No prev outline items or prev hidden items to determine displayRelevantPrevItems!"));
        return {};
    }
    // Until the first change the list as it stood is still the current one.
    if (!displayHandedOver_)
        return displayRelevantOutlineItems();
    // The earlier list doesn't own its items; what leaves here does.
    ItemList owned;
    owned.reserve(previousDisplayItems_.size());
    for (const ItemPtr& item : previousDisplayItems_)
        owned.push_back(item->sharedAs<Item>());
    return owned;
}

void KQEditorViewController::invalidateDisplayList()
{
    // The first change inside a transaction keeps the list as it stood for
    // the comparison at the end. The copy holds the items without owning
    // them (the outline and removedInTransaction_ keep them alive): owning
    // copies would touch every item's count twice, which costs more than
    // the single-key change that follows. A transaction that changes
    // nothing shown never pays for it.
    if (transactionDepth_ > 0 && !displayHandedOver_) {
        const ItemList& found = displayRelevantOutlineItems();
        previousDisplayItems_.clear();
        previousDisplayItems_.reserve(found.size());
        for (const ItemPtr& item : found)
            previousDisplayItems_.emplace_back(ItemPtr(), item.get());
        displayHandedOver_ = true;
        displayStillAsFound_ = true;
    }
    displayListValid_ = false;
}

void KQEditorViewController::noteShownStretch(size_t sameHead, size_t sameTail)
{
    sameHead_ = std::min(sameHead_, sameHead);
    sameTail_ = std::min(sameTail_, sameTail);
}

void KQEditorViewController::noteShownChangeOf(const Item* item)
{
    // Inside a transaction a stored index may lag behind; then the change
    // can't be placed and the whole list is built again.
    const int stored = item->index();
    if (stored >= 0 && size_t(stored) < outlineItems_.size() && outlineItems_[size_t(stored)].get() == item)
        noteShownStretch(size_t(stored), outlineItems_.size() - size_t(stored) - 1);
    else
        noteShownStretch(0, 0);
}

bool KQEditorViewController::updateDisplayListInPlace()
{
    // The list as found, the unchanged head and tail of the outline, and
    // the ranks they had then (only the end sets ranks) say which stretch
    // of the list changed; only that stretch is rebuilt, the rest of the
    // list stays where it is.
    if (!displayStillAsFound_ || displayListValid_)
        return false;
    ItemList& display = displayItems_;
    const size_t count = outlineItems_.size();
    if (sameHead_ + sameTail_ > count)
        return false;
    size_t shownHead = 0;
    for (size_t p = sameHead_; p > 0; --p) {
        const ItemPtr& item = outlineItems_[p - 1];
        if (item->itemIsHidden())
            continue;
        shownHead = size_t(item->rank()) + 1;
        if (item->rank() < 0 || shownHead > display.size() || display[shownHead - 1] != item)
            return false;
        break;
    }
    size_t shownTail = 0;
    for (size_t p = count - sameTail_; p < count; ++p) {
        const ItemPtr& item = outlineItems_[p];
        if (item->itemIsHidden())
            continue;
        const int rank = item->rank();
        if (rank < 0 || size_t(rank) >= display.size() || display[size_t(rank)] != item)
            return false;
        shownTail = display.size() - size_t(rank);
        break;
    }
    if (shownHead + shownTail > display.size())
        return false;
    ItemList middle;
    for (size_t p = sameHead_; p < count - sameTail_; ++p)
        if (!outlineItems_[p]->itemIsHidden())
            middle.push_back(outlineItems_[p]);
    const auto from = display.begin() + long(shownHead);
    display.erase(from, display.end() - long(shownTail));
    display.insert(display.begin() + long(shownHead), std::make_move_iterator(middle.begin()),
                   std::make_move_iterator(middle.end()));
    displayListValid_ = true;
    displayStillAsFound_ = false;
    return true;
}

// Hiding and showing

void KQEditorViewController::appendHiddenItem(Item* item)
{
    noteShownChangeOf(item);
    hiddenPositions_.insert(item, explicitlyHiddenItems_.size());
    explicitlyHiddenItems_.push_back(item->sharedAs<Item>());
    item->setItemIsHidden(true);
    invalidateDisplayList();
}

void KQEditorViewController::removeHiddenItem(Item* item)
{
    auto found = hiddenPositions_.find(item);
    if (found == hiddenPositions_.end())
        return;
    noteShownChangeOf(item);
    const size_t position = found.value();
    hiddenPositions_.erase(found);
    if (position + 1 != explicitlyHiddenItems_.size()) {
        explicitlyHiddenItems_[position] = std::move(explicitlyHiddenItems_.back());
        hiddenPositions_[explicitlyHiddenItems_[position].get()] = position;
    }
    explicitlyHiddenItems_.pop_back();
    item->setItemIsHidden(false);
    invalidateDisplayList();
}

bool KQEditorViewController::hideItem(const ItemPtr& item)
{
    if (!item)
        return false;
    // Paging is switched off: nothing is paged out, and the paging
    // controller can never page an item back in to stand for the last one.
    const long pagedOut = 0;
    const long shown = long(outlineItems_.size()) - (long(explicitlyHiddenItems_.size()) + pagedOut);
    if (shown == 1)
        return false;
    if (hiddenPositions_.contains(item.get()))
        return true;
    appendHiddenItem(item.get());
    return true;
}

void KQEditorViewController::makeItemPresent(const ItemPtr& item)
{
    if (!item || !hiddenPositions_.contains(item.get()))
        return;
    removeHiddenItem(item.get());
    // With paging off no item lies inside a paged-out stretch, so none is
    // paged out again here.
}

void KQEditorViewController::makeManyItemsPresent(const ItemList& items)
{
    if (items.empty())
        return;
    beginEditingOutlineOrder();
    for (const ItemPtr& item : items)
        makeItemPresent(item);
    endEditingOutlineOrder();
}

// Transactions

void KQEditorViewController::beginEditingOutlineOrder()
{
    if (transactionDepth_++ > 0)
        return;
    touchedFrom_ = outlineItems_.size();
    touchedTo_ = 0;
    sameHead_ = outlineItems_.size();
    sameTail_ = outlineItems_.size();
    // The list as it stands now is the one the rows show.
    displayRelevantOutlineItems();
    displayHandedOver_ = false;
    displayStillAsFound_ = false;
}

void KQEditorViewController::endEditingOutlineOrder()
{
    if (transactionDepth_ > 1) {
        --transactionDepth_;
        return;
    }
    if (transactionDepth_ == 0) {
        platform::log(QStringLiteral("Called doneEditingOutlineItems without beginEditingOutlineItems!"));
        return;
    }
    if (!displayHandedOver_) {
        // Nothing was inserted, removed, moved, hidden or shown: every
        // number and every row is still right.
        transactionDepth_ = 0;
#ifndef NDEBUG
        checkOutlineConsistency();
#endif
        return;
    }
    updateDisplayListInPlace();
    const ItemList& display = displayRelevantOutlineItems();
    // Outside the stretch the changes touched, every position holds the
    // item it held before, whose number is still right.
    const size_t renumberTo = std::min(touchedTo_, outlineItems_.size());
    for (size_t position = touchedFrom_; position < renumberTo; ++position)
        outlineItems_[position]->setItemIndex(int(position));
    // The comparison hands over positions in the new list, which are the
    // new ranks: no item has to be looked up.
    for (size_t position : KQItemHelper::diffPositions(display, previousDisplayItems_))
        display[position]->setRank(int(position));
    // The rows follow at once, with every number already right. Nothing
    // here runs the run loop, so no timer or input can reach the editor
    // while the transaction is still open.
    if (editorTableView_)
        orderItemViewsOfChangedItems(previousDisplayItems_, display);
    previousDisplayItems_.clear();
    previousDisplayItems_.shrink_to_fit();
    removedInTransaction_.clear();
    displayHandedOver_ = false;
    displayStillAsFound_ = false;
    transactionDepth_ = 0;
#ifndef NDEBUG
    checkOutlineConsistency();
#endif
}

void KQEditorViewController::editOutlineOrder(const std::function<void()>& change)
{
    beginEditingOutlineOrder();
    if (change)
        change();
    endEditingOutlineOrder();
}

void KQEditorViewController::updateIndicesOfItems(const ItemList& items)
{
    for (const ItemPtr& item : items) {
        if (!item)
            continue;
        // The stored index is right for every item the current change did
        // not move; only the others are searched for.
        const int stored = item->index();
        if (stored >= 0 && size_t(stored) < outlineItems_.size() && outlineItems_[size_t(stored)] == item)
            continue;
        auto it = std::find(outlineItems_.begin(), outlineItems_.end(), item);
        if (it != outlineItems_.end())
            item->setItemIndex(int(it - outlineItems_.begin()));
    }
}

void KQEditorViewController::updateRanksOfItems(const ItemList& items)
{
    const ItemList& display = displayRelevantOutlineItems();
    for (const ItemPtr& item : items) {
        if (!item)
            continue;
        const int stored = item->rank();
        if (stored >= 0 && size_t(stored) < display.size() && display[size_t(stored)] == item)
            continue;
        auto it = item->itemIsHidden() ? display.end() : std::find(display.begin(), display.end(), item);
        item->setRank(it == display.end() ? -1 : int(it - display.begin()));
    }
}

void KQEditorViewController::checkOutlineConsistency() const
{
    bool consistent = transactionDepth_ == 0;
    for (size_t i = 0; consistent && i < outlineItems_.size(); ++i)
        consistent = outlineItems_[i]->index() == int(i) &&
                     outlineItems_[i]->itemIsHidden() == hiddenPositions_.contains(outlineItems_[i].get());
    const ItemList& display = displayRelevantOutlineItems();
    // The list kept up to date piecewise must be the one the outline gives.
    size_t shown = 0;
    for (size_t i = 0; consistent && i < outlineItems_.size(); ++i)
        if (!outlineItems_[i]->itemIsHidden())
            consistent = shown < display.size() && display[shown++] == outlineItems_[i];
    consistent = consistent && shown == display.size();
    for (size_t i = 0; consistent && i < display.size(); ++i)
        consistent = display[i]->rank() == int(i);
    if (consistent && editorTableView_) {
        // Every item has its row; the rows that have views show their own item.
        consistent = editorTableView_->numberOfRows() == long(display.size()) + 1;
        editorTableView_->enumerateAvailableRowViewsUsingBlock([&](platform::TableRowView* rowView, long row) {
            if (row >= 1 && size_t(row) <= display.size() && rowView->viewAtColumn(0) != display[size_t(row - 1)]->itemView())
                consistent = false;
        });
    }
    KQ_ASSERT(consistent, "Correct number of items");
}
