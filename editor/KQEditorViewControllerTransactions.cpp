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
    outlineItems_.erase(outlineItems_.begin() + long(index));
    touchedFrom_ = std::min(touchedFrom_, index);
    touchedTo_ = outlineItems_.size();
    invalidateDisplayList();
}

void KQEditorViewController::moveItemInOutline(size_t from, size_t to)
{
    if (from >= outlineItems_.size() || to >= outlineItems_.size() || from == to)
        return;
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
    return displayHandedOver_ ? previousDisplayItems_ : displayRelevantOutlineItems();
}

void KQEditorViewController::invalidateDisplayList()
{
    // The first change inside a transaction hands the list as it stood to
    // the transaction rather than copying it: a copy of every row's
    // pointer, and its release, cost more than the single-key change that
    // follows. A transaction that changes nothing shown never pays for it.
    if (transactionDepth_ > 0 && !displayHandedOver_) {
        displayRelevantOutlineItems();
        previousDisplayItems_.swap(displayItems_);
        displayItems_.clear();
        displayHandedOver_ = true;
    }
    displayListValid_ = false;
}

// Hiding and showing

void KQEditorViewController::appendHiddenItem(Item* item)
{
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
    // The list as it stands now is the one the rows show.
    displayRelevantOutlineItems();
    displayHandedOver_ = false;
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
    displayHandedOver_ = false;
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
    for (size_t i = 0; consistent && i < display.size(); ++i)
        consistent = display[i]->rank() == int(i);
    if (consistent && editorTableView_) {
        consistent = editorTableView_->numberOfRows() == long(display.size()) + 1;
        for (size_t i = 0; consistent && i < display.size(); ++i)
            consistent = editorTableView_->viewAtColumn_row_makeIfNecessary(0, long(i) + 1, false) ==
                         display[i]->itemView();
    }
    KQ_ASSERT(consistent, "Correct number of items");
}
