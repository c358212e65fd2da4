#include "editor/KQEditorViewController.h"

#include "editor/KQItemsFetcher.h"
#include "items/KQItemViewController.h"
#include "platform/core/base/Assert.h"
#include "platform/core/base/Log.h"
#include "platform/ui/tables/IndexSet.h"
#include "platform/ui/tables/TableView.h"

#include <algorithm>

// The outline list, the hidden list and the display list, and the
// transactions that keep the items' numbers and the table's rows in step
// with them.
//
// Costs: membership in the hidden list is the item's own flag, which only
// hideItem and makeItemPresent change, together with the list; the list's
// order means nothing, so an item leaves it by a swap with the last, found
// by the slot the item keeps (no lookup table to grow with the outline). The
// display list is computed in one pass when it is first asked for after a
// change and kept until the next change. The list edits note the
// stretch of positions they change, and an outermost end rebuilds only
// that stretch of the display list and of the rows.
//
// Numbers below a change aren't written into every item: each list edit is
// logged in the editor's numberings and an item brings its stored index or
// rank through the edits since it was written when it is read, so a key in
// a long outline costs what it costs in a short one. An end writes numbers
// itself only into a short stretch and into what the transaction put in.

namespace {

// Up to this many positions an end renumbers at once; past it the items
// follow the log when read.
constexpr size_t EagerRenumbering = 64;
// Beyond this many logged edits an end writes every number and starts the
// log afresh, so reading a number never follows a long log. That pass
// touches every item; in a long outline the log may grow with the outline,
// one edit for every LogItemsPerEdit items, so that the pass costs each
// edit the same few item writes at any length. Where reads have walked
// through more edits in all than the outline has items (a run over many
// items that had not been read for long), the pass is cheaper than keeping
// the log, and an end starts afresh then too.
constexpr size_t LongestLog = 1024;
constexpr size_t LogItemsPerEdit = 16;

}  // namespace

void KQEditorViewController::insertItemIntoOutline(const ItemPtr& item, size_t index)
{
    if (!item)
        return;
    index = std::min(index, outlineItems_.size());
    noteShownStretch(index, outlineItems_.size() - index);
    outlineItems_.insert(outlineItems_.begin() + long(index), item);
    places_->indices.inserted(index);
    item->enterNumbering(places_, false);
    insertedInTransaction_.push_back(item);
    // Every later item moves down one: they all need new numbers.
    touchedFrom_ = std::min(touchedFrom_, index);
    touchedTo_ = outlineItems_.size();
    invalidateDisplayList();
}

void KQEditorViewController::insertItemsIntoOutline(const ItemList& items, size_t index)
{
    if (items.empty())
        return;
    if (items.size() == 1) {
        insertItemIntoOutline(items.front(), index);
        return;
    }
    // One shift of the items below and one logged edit for the whole run,
    // where inserting each alone would shift them all once per item.
    index = std::min(index, outlineItems_.size());
    noteShownStretch(index, outlineItems_.size() - index);
    outlineItems_.insert(outlineItems_.begin() + long(index), items.begin(), items.end());
    places_->indices.replaced(index, 0, items.size());
    for (const ItemPtr& item : items) {
        item->enterNumbering(places_, false);
        insertedInTransaction_.push_back(item);
    }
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
    outlineItems_[index]->leaveNumbering(false);
    outlineItems_.erase(outlineItems_.begin() + long(index));
    places_->indices.removed(index);
    touchedFrom_ = std::min(touchedFrom_, index);
    touchedTo_ = outlineItems_.size();
    invalidateDisplayList();
}

void KQEditorViewController::moveItemInOutline(size_t from, size_t to)
{
    if (from >= outlineItems_.size() || to >= outlineItems_.size() || from == to)
        return;
    noteShownStretch(std::min(from, to), outlineItems_.size() - std::max(from, to) - 1);
    // A rotation of the stretch between the two places: an erase and an
    // insert would each shift everything after them, the whole tail of a
    // long outline for a move by one row.
    const auto begin = outlineItems_.begin();
    if (from < to)
        std::rotate(begin + long(from), begin + long(from) + 1, begin + long(to) + 1);
    else
        std::rotate(begin + long(to), begin + long(from), begin + long(from) + 1);
    places_->indices.moved(from, to);
    // Only the stretch between the two places changes hands.
    touchedFrom_ = std::min(touchedFrom_, std::min(from, to));
    touchedTo_ = std::max(touchedTo_, std::max(from, to) + 1);
    invalidateDisplayList();
}

const KQEditorViewController::ItemList& KQEditorViewController::displayRelevantOutlineItems() const
{
    if (!displayListValid_) {
        displayStillAsFound_ = false;
        // Inside a transaction the list as found is the earlier one from
        // now on; it moves over whole instead of being copied.
        const bool keepFound = transactionDepth_ > 0 && displayHandedOver_ && !previousSaved_;
        if (keepFound) {
            previousDisplayItems_.clear();
            previousDisplayItems_.swap(displayItems_);
            previousSaved_ = true;
        }
        // Every item leaves with the rank it had and the new list's items
        // keep theirs until the end numbers them: nothing can be followed
        // across a whole new list.
        for (const ItemPtr& item : keepFound ? previousDisplayItems_ : displayItems_)
            item->leaveNumbering(true);
        places_->ranks.restart();
        displayItems_.clear();
        displayItems_.reserve(outlineItems_.size() - std::min(outlineItems_.size(), explicitlyHiddenItems_.size()));
        for (const ItemPtr& item : outlineItems_)
            if (!item->itemIsHidden()) {
                displayItems_.push_back(item);
                item->enterNumbering(places_, true);
            }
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
    // Until the first change the list as it stood is still the current one,
    // and until the list is built anew it is still displayItems_.
    if (!displayHandedOver_)
        return displayRelevantOutlineItems();
    return previousSaved_ ? previousDisplayItems_ : displayItems_;
}

void KQEditorViewController::invalidateDisplayList()
{
    // The first change inside a transaction keeps the list as it stood for
    // the comparison at the end: it stays where it is, in displayItems_,
    // until the end replaces a stretch of it (which is then kept) or the
    // list is built anew (when it moves over whole). Copying it would cost
    // more than the single-key change that follows.
    if (transactionDepth_ > 0 && !displayHandedOver_) {
        displayRelevantOutlineItems();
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
    if (stored >= 0 && size_t(stored) < outlineItems_.size() && outlineItems_[size_t(stored)].get() == item) {
        noteShownStretch(size_t(stored), outlineItems_.size() - size_t(stored) - 1);
        if (shownChangesPlaced_ && transactionDepth_ > 0)
            shownChanges_.push_back(size_t(stored));
    } else {
        noteShownStretch(0, 0);
        shownChangesPlaced_ = false;
        shownChanges_.clear();
    }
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
    if (touchedTo_ <= touchedFrom_ && replaceShownStretchInOneWalk(shownHead, shownTail))
        return true;
    ItemList middle;
    for (size_t p = sameHead_; p < count - sameTail_; ++p)
        if (!outlineItems_[p]->itemIsHidden())
            middle.push_back(outlineItems_[p]);
    const auto from = display.begin() + long(shownHead);
    const auto to = display.end() - long(shownTail);
    for (auto it = from; it != to; ++it)
        (*it)->leaveNumbering(true);
    previousStretch_.assign(std::make_move_iterator(from), std::make_move_iterator(to));
    replacedFrom_ = shownHead;
    replacedOld_ = size_t(to - from);
    replacedNew_ = middle.size();
    places_->ranks.replaced(replacedFrom_, replacedOld_, replacedNew_);
    for (const ItemPtr& item : middle)
        item->enterNumbering(places_, true);
    spliceShownStretch(shownHead, middle);
    displayListValid_ = true;
    displayStillAsFound_ = false;
    return true;
}

void KQEditorViewController::spliceShownStretch(size_t shownHead, ItemList& middle)
{
    // The new stretch takes the old one's places first; only the difference
    // in length shifts the rest of the list, once.
    ItemList& display = displayItems_;
    const auto from = display.begin() + long(shownHead);
    const size_t common = std::min(replacedOld_, middle.size());
    std::move(middle.begin(), middle.begin() + long(common), from);
    const auto end = from + long(common);
    if (middle.size() > common) {
        display.insert(end, std::make_move_iterator(middle.begin() + long(common)),
                       std::make_move_iterator(middle.end()));
        return;
    }
    // Dropping many items' shared counts is a trip to each item: asked
    // for ahead, the trips overlap.
    const size_t first = size_t(end - display.begin());
    const size_t last = first + (replacedOld_ - common);
    for (size_t i = first; i < last; ++i) {
        if (i + Item::PrefetchDistance < last)
            __builtin_prefetch(display[i + Item::PrefetchDistance].get(), 1);
        display[i].reset();
    }
    display.erase(display.begin() + long(first), display.begin() + long(last));
}

bool KQEditorViewController::replaceShownStretchInOneWalk(size_t shownHead, size_t shownTail)
{
    // Nothing but hiding and showing changed: the earlier stretch and the
    // new one are the shown items of the same outline positions, in their
    // order. One walk along the outline finds the new stretch, moves the
    // items that stay over without touching their shared counts, renumbers
    // the items that leave and come, and notes their rows for the table —
    // in a long outline each item is a trip to memory, taken once here.
    ItemList& display = displayItems_;
    const size_t count = outlineItems_.size();
    ItemPtr* previous = display.data() + shownHead;
    const size_t previousCount = display.size() - shownTail - shownHead;
    // Where each new item comes from: k + 1 for the earlier stretch's k-th,
    // -(p + 1) for outline position p.
    std::vector<long> sources;
    sources.reserve(previousCount);
    leavingRows_.clear();
    comingRows_.clear();
    // Where every hide and show of the transaction could be placed, an
    // item shows now if it showed before and changed an even number of
    // times: an item hidden before and after, or hidden now (it left its
    // numbering when hidden), isn't visited at all.
    const bool changesKnown = shownChangesPlaced_ && touchedTo_ <= touchedFrom_;
    if (changesKnown && !std::is_sorted(shownChanges_.begin(), shownChanges_.end()))
        std::sort(shownChanges_.begin(), shownChanges_.end());
    // Whether the item at p changed an odd number of times, for positions
    // asked in increasing order.
    const auto changedAt = [this](size_t p, size_t& cursor) {
        bool changed = false;
        for (; cursor < shownChanges_.size() && shownChanges_[cursor] <= p; ++cursor)
            changed = changed != (shownChanges_[cursor] == p);
        return changed;
    };
    size_t change = 0;
    size_t k = 0;
    // A second walk some positions ahead asks for the items that will be
    // visited.
    size_t aheadChange = 0;
    size_t aheadK = 0;
    const size_t walkEnd = count - sameTail_;
    if (changesKnown)
        for (size_t r = sameHead_; r < std::min(walkEnd, sameHead_ + Item::PrefetchDistance); ++r) {
            aheadK += aheadK < previousCount && previous[aheadK] == outlineItems_[r] ? 1 : 0;
            changedAt(r, aheadChange);
        }
    for (size_t p = sameHead_; p < walkEnd; ++p) {
        const ItemPtr& item = outlineItems_[p];
        const bool before = k < previousCount && previous[k].get() == item.get();
        bool now;
        if (changesKnown) {
            if (const size_t q = p + Item::PrefetchDistance; q < walkEnd) {
                const bool beforeAhead = aheadK < previousCount && previous[aheadK] == outlineItems_[q];
                aheadK += beforeAhead ? 1 : 0;
                if (beforeAhead != changedAt(q, aheadChange))
                    outlineItems_[q]->prefetchPlaceState();
            }
            now = before != changedAt(p, change);
            if (!before && !now)
                continue;
            if (before && !now) {
                leavingRows_.push_back(long(shownHead + k) + 1);
                ++k;
                continue;
            }
        } else {
            if (p + Item::PrefetchDistance < walkEnd)
                outlineItems_[p + Item::PrefetchDistance]->prefetchPlaceState();
            now = !item->itemIsHidden();
        }
        if (before) {
            item->leaveNumbering(true);
            if (now)
                sources.push_back(long(k) + 1);
            else
                leavingRows_.push_back(long(shownHead + k) + 1);
            ++k;
        } else if (now) {
            comingRows_.push_back(long(shownHead + sources.size()) + 1);
            sources.push_back(-long(p) - 1);
        }
        if (now)
            item->enterNumbering(places_, true);
    }
    if (k != previousCount) {
        // The stretch was not what the outline shows: left to the list built
        // anew, which numbers every item again.
        platform::log(QStringLiteral("Shown stretch out of step with the outline; the display list is built anew"));
        leavingRows_.clear();
        comingRows_.clear();
        return false;
    }
    ItemList middle;
    middle.reserve(sources.size());
    for (long source : sources)
        middle.push_back(source > 0 ? std::move(previous[source - 1]) : outlineItems_[size_t(-source - 1)]);
    replacedFrom_ = shownHead;
    replacedOld_ = previousCount;
    replacedNew_ = middle.size();
    places_->ranks.replaced(replacedFrom_, replacedOld_, replacedNew_);
    spliceShownStretch(shownHead, middle);
    rowsFoundInPlace_ = true;
    displayListValid_ = true;
    displayStillAsFound_ = false;
    return true;
}

// Hiding and showing

void KQEditorViewController::appendHiddenItem(Item* item)
{
    appendHiddenItem(item->sharedAs<Item>());
}

void KQEditorViewController::appendHiddenItem(const ItemPtr& shared)
{
    Item* item = shared.get();
    noteShownChangeOf(item);
    item->setHiddenListSlot(qint32(explicitlyHiddenItems_.size()));
    explicitlyHiddenItems_.push_back(shared);
    item->setItemIsHidden(true);
    // It leaves the display's numbering now, while at hand, with the rank
    // it has: the end needn't visit it again.
    item->leaveNumbering(true);
    invalidateDisplayList();
}

void KQEditorViewController::removeHiddenItem(Item* item)
{
    if (!inHiddenList(item))
        return;
    noteShownChangeOf(item);
    const size_t position = size_t(item->hiddenListSlot());
    item->setHiddenListSlot(-1);
    if (position + 1 != explicitlyHiddenItems_.size()) {
        explicitlyHiddenItems_[position] = std::move(explicitlyHiddenItems_.back());
        explicitlyHiddenItems_[position]->setHiddenListSlot(qint32(position));
    }
    explicitlyHiddenItems_.pop_back();
    item->setItemIsHidden(false);
    invalidateDisplayList();
}

bool KQEditorViewController::inHiddenList(const Item* item)
{
    return item->hiddenListSlot() >= 0;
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
    if (inHiddenList(item.get()))
        return true;
    // Handed on shared: the item need not be asked for itself.
    appendHiddenItem(item);
    return true;
}

void KQEditorViewController::makeItemPresent(const ItemPtr& item)
{
    if (!item || !inHiddenList(item.get()))
        return;
    removeHiddenItem(item.get());
    // With paging off no item lies inside a paged-out stretch, so none is
    // paged out again here.
}

void KQEditorViewController::makeManyItemsPresent(const ItemList& items)
{
    std::vector<Item*> present;
    present.reserve(items.size());
    for (const ItemPtr& item : items)
        present.push_back(item.get());
    makeItemsPresent(present);
}

void KQEditorViewController::makeItemsPresent(const std::vector<Item*>& items)
{
    if (items.empty())
        return;
    beginEditingOutlineOrder();
    // Taking each off by a swap with the last would touch one more item per
    // item shown, an item that is often about to be shown itself: showing
    // every item of a long outline would visit each twice.
    std::vector<size_t> gaps;
    for (size_t k = 0; k < items.size(); ++k) {
        if (k + Item::PrefetchDistance < items.size() && items[k + Item::PrefetchDistance])
            items[k + Item::PrefetchDistance]->prefetchPlaceState();
        Item* item = items[k];
        if (!item || !inHiddenList(item))
            continue;
        noteShownChangeOf(item);
        const size_t slot = size_t(item->hiddenListSlot());
        item->setHiddenListSlot(-1);
        item->setItemIsHidden(false);
        explicitlyHiddenItems_[slot].reset();
        gaps.push_back(slot);
    }
    if (!gaps.empty()) {
        invalidateDisplayList();
        closeHiddenListGaps(gaps);
    }
    endEditingOutlineOrder();
}

void KQEditorViewController::closeHiddenListGaps(std::vector<size_t>& gaps)
{
    // The lowest gap takes the last item still in the list; gaps at its end
    // simply go.
    std::sort(gaps.begin(), gaps.end());
    ItemList& hidden = explicitlyHiddenItems_;
    size_t next = 0;
    for (;;) {
        while (!hidden.empty() && !hidden.back())
            hidden.pop_back();
        if (next == gaps.size() || gaps[next] >= hidden.size())
            break;
        const size_t gap = gaps[next++];
        hidden[gap] = std::move(hidden.back());
        hidden.pop_back();
        hidden[gap]->setHiddenListSlot(qint32(gap));
    }
}

void KQEditorViewController::reserveHiddenItems(size_t more)
{
    const size_t wanted = std::min(explicitlyHiddenItems_.size() + more, outlineItems_.size());
    explicitlyHiddenItems_.reserve(wanted);
    if (shownChangesPlaced_)
        shownChanges_.reserve(shownChanges_.size() + more);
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
    shownChanges_.clear();
    shownChangesPlaced_ = true;
    // The list as it stands now is the one the rows show.
    displayRelevantOutlineItems();
    displayHandedOver_ = false;
    displayStillAsFound_ = false;
    previousSaved_ = false;
    // Inside the transaction every item answers the place it had now.
    places_->freeze();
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
        places_->thaw();
        insertedInTransaction_.clear();
        transactionDepth_ = 0;
#ifndef NDEBUG
        checkOutlineConsistency();
#endif
        return;
    }
    const bool inPlace = updateDisplayListInPlace();
    const ItemList& display = displayRelevantOutlineItems();
    places_->thaw();
    renumberAfterTransaction(display, inPlace);
    // The rows follow at once, with every number already right. Nothing
    // here runs the run loop, so no timer or input can reach the editor
    // while the transaction is still open.
    // With no outline edit, only hiding and showing changed the rows.
    const bool onlyShownChanged = touchedTo_ <= touchedFrom_;
    if (editorTableView_ && rowsFoundInPlace_) {
        changeRows(leavingRows_, comingRows_);
    } else if (editorTableView_) {
        if (inPlace && onlyShownChanged)
            orderRowsAfterHidingAndShowing(previousStretch_.data(), previousStretch_.size(), display, replacedFrom_,
                                           replacedNew_, sameHead_);
        else if (inPlace)
            orderItemViewsOfChangedStretch(previousStretch_.data(), previousStretch_.size(), display, replacedFrom_,
                                           replacedNew_);
        else if (onlyShownChanged)
            orderRowsAfterHidingAndShowing(previousDisplayItems_.data(), previousDisplayItems_.size(), display, 0,
                                           display.size(), 0);
        else
            orderItemViewsOfChangedItems(previousDisplayItems_, display);
    }
    previousDisplayItems_.clear();
    previousDisplayItems_.shrink_to_fit();
    previousStretch_.clear();
    rowsFoundInPlace_ = false;
    leavingRows_.clear();
    comingRows_.clear();
    previousSaved_ = false;
    removedInTransaction_.clear();
    displayHandedOver_ = false;
    displayStillAsFound_ = false;
    transactionDepth_ = 0;
#ifndef NDEBUG
    checkOutlineConsistency();
#endif
}

void KQEditorViewController::orderRowsAfterHidingAndShowing(const ItemPtr* previousStretch, size_t previousCount,
                                                            const ItemList& display, size_t head, size_t displayCount,
                                                            size_t from)
{
    // Both stretches are the shown items of one stretch of the outline, the
    // earlier and the current ones, in the outline's order: walking the
    // outline's pointers (never the items themselves) along both tells each
    // row that left and each that came, as a lookup table of either list
    // would, without one. Every row that stays keeps its order.
    const ItemPtr* current = display.data() + head;
    platform::IndexSet removedRows;
    platform::IndexSet addedRows;
    size_t k = 0;
    size_t q = 0;
    for (size_t p = from; p < outlineItems_.size() && (k < previousCount || q < displayCount); ++p) {
        const Item* item = outlineItems_[p].get();
        const bool before = k < previousCount && previousStretch[k].get() == item;
        const bool now = q < displayCount && current[q].get() == item;
        if (before && !now)
            removedRows.addIndex(long(head + k) + 1);
        else if (now && !before)
            addedRows.addIndex(long(head + q) + 1);
        k += before ? 1 : 0;
        q += now ? 1 : 0;
    }
    if (k < previousCount || q < displayCount) {
        // Not the outline's order after all: the general comparison.
        orderItemViewsOfChangedStretch(previousStretch, previousCount, display, head, displayCount);
        return;
    }
    changeRows(removedRows, addedRows);
}

void KQEditorViewController::changeRows(const platform::IndexSet& leaving, const platform::IndexSet& coming)
{
    // Removals first, numbered as the rows were; then insertions, numbered
    // as they are now.
    platform::TableView* table = editorTableView_.get();
    if (!leaving.isEmpty()) {
        table->removeRowsAtIndexes_withAnimation(leaving, platform::TableViewAnimation::EffectNone);
        table->layoutSubtreeIfNeeded();
    }
    if (!coming.isEmpty()) {
        table->insertRowsAtIndexes_withAnimation(coming, platform::TableViewAnimation::EffectNone);
        table->layoutSubtreeIfNeeded();
    }
}

void KQEditorViewController::changeRows(const std::vector<long>& leaving, const std::vector<long>& coming)
{
    platform::IndexSet leavingRows;
    for (long row : leaving)
        leavingRows.addIndex(row);
    platform::IndexSet comingRows;
    for (long row : coming)
        comingRows.addIndex(row);
    changeRows(leavingRows, comingRows);
}

void KQEditorViewController::renumberAfterTransaction(const ItemList& display, bool inPlace)
{
    // Outside the stretch the changes touched, every position holds the
    // item it held before, whose number is still right; inside it the
    // moved ones follow the log, the items put in are given theirs.
    const size_t renumberTo = std::min(touchedTo_, outlineItems_.size());
    if (renumberTo <= touchedFrom_ + EagerRenumbering) {
        for (size_t position = touchedFrom_; position < renumberTo; ++position)
            outlineItems_[position]->setItemIndex(int(position));
    }
    for (const ItemPtr& item : insertedInTransaction_) {
        const int stored = item->storedIndex();
        long position = -1;
        if (stored >= 0 && size_t(stored) < outlineItems_.size() && outlineItems_[size_t(stored)] == item)
            position = stored;
        else if (itemsFetcher_)
            position = itemsFetcher_->positionOfItem(item);
        if (position >= 0)
            item->setItemIndex(int(position));
    }
    insertedInTransaction_.clear();

    if (!inPlace) {
        // A list built anew: its ranks are all written here, and the rows
        // take their grounds when drawn.
        for (size_t position = 0; position < display.size(); ++position)
            display[position]->setRankWithoutRedraw(int(position));
        if (editorTableView_)
            editorTableView_->setNeedsDisplayInRect(editorTableView_->visibleRect());
    } else {
        // The stretch put in gets its ranks; what lies after it either
        // didn't move or moved by the same amount, which the log carries
        // when the stretch after it is long.
        const size_t middleEnd = std::min(replacedFrom_ + replacedNew_, display.size());
        const bool shifted = replacedOld_ != replacedNew_;
        const size_t rankTo =
            shifted && display.size() <= middleEnd + EagerRenumbering ? display.size() : middleEnd;
        for (size_t position = replacedFrom_; position < rankTo; ++position) {
            if (position + Item::PrefetchDistance < rankTo)
                display[position + Item::PrefetchDistance]->prefetchPlaceState();
            display[position]->setRank(int(position));
        }
        if (shifted && rankTo < display.size() && editorTableView_)
            // Rows on screen show their new ground when drawn again.
            editorTableView_->setNeedsDisplayInRect(editorTableView_->visibleRect());
    }

    const size_t longest = std::max(LongestLog, outlineItems_.size() / LogItemsPerEdit);
    const size_t followed = places_->indices.followedEdits() + places_->ranks.followedEdits();
    if (places_->indices.pendingEdits() > longest || places_->ranks.pendingEdits() > longest ||
        followed > outlineItems_.size()) {
        // Both logs start afresh in one pass: an item of a long outline costs
        // a trip to memory, paid once for its index and its rank together.
        places_->indices.restart();
        places_->ranks.restart();
        size_t rank = 0;
        for (size_t position = 0; position < outlineItems_.size(); ++position) {
            const ItemPtr& item = outlineItems_[position];
            item->setIndex(int(position));
            if (rank < display.size() && display[rank] == item) {
                item->setRankWithoutRedraw(int(rank));
                ++rank;
            }
        }
        // Whatever the walk did not meet in order is ranked on its own.
        for (; rank < display.size(); ++rank)
            display[rank]->setRankWithoutRedraw(int(rank));
    }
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
                     outlineItems_[i]->itemIsHidden() == inHiddenList(outlineItems_[i].get());
    // Each hidden item knows where the hidden list holds it.
    for (size_t i = 0; consistent && i < explicitlyHiddenItems_.size(); ++i)
        consistent = explicitlyHiddenItems_[i]->hiddenListSlot() == qint32(i);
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
