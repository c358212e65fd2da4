#include "editor/KQEditorViewController.h"

#include "editor/KQEditorScrolling.h"
#include "editor/KQItemsFetcher.h"
#include "editor/operations/KQMoveItemEditorOperation.h"
#include "items/KQItemViewController.h"
#include "items/KQSelectionMaskView.h"
#include "platform/core/base/Log.h"
#include "platform/ui/tables/ScrollView.h"
#include "platform/ui/views/View.h"

#include <QHash>

// Moves that a drop of dragged items causes, and the editor's side of a
// drag: the overlay over a dragged group and following live scrolling while
// the drag lasts. Dragged items are named by global UUIDs; only this
// editor's own items can be moved.

namespace {

const QString ForeignDragMessage = QStringLiteral("Global dragging not implemented yet");
const QString UnknownItemMessage = QStringLiteral("Item with global UUID not found in this editor");

// The first item of the outline list that the global UUID names.
KQEditorViewController::ItemPtr itemWithGlobalUuid(const KQEditorViewController::ItemList& items,
                                                   const QString& globalUuid)
{
    const auto found = std::find_if(items.begin(), items.end(),
                                    [&](const auto& item) { return item->globalUuid() == globalUuid; });
    return found == items.end() ? nullptr : *found;
}

}  // namespace

bool KQEditorViewController::ownsGlobalUuid(const QString& globalUuid) const
{
    const qsizetype at = globalUuid.indexOf(QLatin1Char('@'));
    return at >= 0 && QStringView(globalUuid).mid(at + 1) == uuid_;
}

KQEditorViewController::ItemPtr KQEditorViewController::movedItemWithGlobalUuid_toItem_afterNotBefore(
    const QString& globalUuid, const ItemPtr& target, bool afterNotBefore)
{
    if (!ownsGlobalUuid(globalUuid)) {
        platform::log(ForeignDragMessage);
        return nullptr;
    }
    const ItemPtr item = itemWithGlobalUuid(outlineItems_, globalUuid);
    if (!item)
        return nullptr;
    auto move = std::make_shared<KQMoveItemEditorOperation>();
    move->setRemovesMutlipleSelection(true);
    move->setUndoable(true);
    move->setItem(item);
    move->setRelativeItem(target);
    move->setMoveRelativeBefore(!afterNotBefore);
    performEditorOperation(move);
    return item;
}

void KQEditorViewController::moveItemWithGlobalUuid_toItem_afterNotBefore(const QString& globalUuid,
                                                                         const KQItemEditor::ItemPtr& item,
                                                                         bool afterNotBefore)
{
    movedItemWithGlobalUuid_toItem_afterNotBefore(globalUuid, item, afterNotBefore);
}

void KQEditorViewController::moveItemsWithGlobalUuids_toItem_afterNotBeforeSelf(
    const std::vector<QString>& globalUuids, const KQItemEditor::ItemPtr& target, bool afterNotBefore)
{
    if (!target)
        return;
    // The items are found before anything moves, so that the run's first
    // and last marks go to the first and last item that really moves. A
    // run whose later member never comes would leave its transaction open
    // and an undo step that closes one it never opened; so an unknown UUID
    // ends the drop where it stands, and the moves before it form the run.
    QHash<QString, ItemPtr> byGlobalUuid;
    if (globalUuids.size() > 1) {
        byGlobalUuid.reserve(qsizetype(outlineItems_.size()));
        // From the end, so that the first of the list wins, as a search would find it.
        for (auto item = outlineItems_.rbegin(); item != outlineItems_.rend(); ++item)
            byGlobalUuid.insert((*item)->globalUuid(), *item);
    }
    const auto inGroupOf = [this](const ItemPtr& item, const ItemPtr& other) {
        if (!itemsFetcher_ || !item->hasSubitems())
            return false;
        const ItemList group = itemsFetcher_->subitemsOfItem(item);
        return std::find(group.begin(), group.end(), other) != group.end();
    };
    ItemList items;
    for (size_t i = 0; i < globalUuids.size(); ++i) {
        const QString& globalUuid = globalUuids[i];
        if (!ownsGlobalUuid(globalUuid)) {
            platform::log(ForeignDragMessage);
            continue;
        }
        const ItemPtr item = globalUuids.size() > 1 ? byGlobalUuid.value(globalUuid)
                                                    : itemWithGlobalUuid(outlineItems_, globalUuid);
        if (!item) {
            platform::log(UnknownItemMessage);
            break;
        }
        // Nothing can be dropped onto itself or into its own group.
        if (i == 0 && (item == target || inGroupOf(item, target)))
            return;
        items.push_back(item);
    }

    ItemPtr anchor = target;
    for (size_t i = 0; i < items.size(); ++i) {
        const bool first = i == 0;
        const bool last = i + 1 == items.size();
        auto move = std::make_shared<KQMoveItemEditorOperation>();
        move->setMightInvalidateOutline(last);
        move->setSkipHiddenItemsInRelativeMode(first);
        move->setRemovesMutlipleSelection(true);
        move->setUndoable(true);
        move->setItem(items[i]);
        move->setRelativeItem(anchor);
        move->setMoveRelativeBefore(first && !afterNotBefore);
        move->setFirstToMove(first);
        move->setLastToMove(last);
        performEditorOperation(move);
        anchor = items[i];
    }
}

void KQEditorViewController::didBeginDraggingIndividualItem(const KQItemEditor::ItemPtr& item)
{
    if (!item)
        return;
    ItemPtr last = item;
    if (itemsFetcher_) {
        const ItemList subitems = itemsFetcher_->subitemsOfItem(item);
        const auto visible = std::find_if(subitems.rbegin(), subitems.rend(),
                                          [](const ItemPtr& subitem) { return subitem->itemIsVisible(); });
        if (visible != subitems.rend())
            last = *visible;
    }
    showSelectionMaskFromIndex_ToIndex(item->getItemIndex(), last->getItemIndex());
    didBeginDraggingItemAnyType();
}

void KQEditorViewController::didEndDraggingIndividualItem(const KQItemEditor::ItemPtr&)
{
    // The overlay that showed the dragged group leaves the screen, or goes
    // back to the multiple selection there is.
    if (!selectedItems_.empty())
        showSelectionMaskFromIndex_ToIndex(selectedItems_.front()->getItemIndex(),
                                           selectedItems_.back()->getItemIndex());
    else if (highlightingMask_)
        highlightingMask_->removeFromSuperview();
    didEndDraggingItemAnyType();
}

void KQEditorViewController::didBeginDraggingItemAnyType()
{
    setReceiveContinuousScrollingUpdates(true);
}

void KQEditorViewController::didEndDraggingItemAnyType()
{
    setReceiveContinuousScrollingUpdates(false);
}

bool KQEditorViewController::receivesContinuousScrollingUpdates() const
{
    return scrolling_ && scrolling_->receivesContinuousScrollingUpdates();
}

bool KQEditorViewController::itemIsVisibleOnScrollView(int index) const
{
    const ItemPtr item = itemAtIndex(index);
    const auto scrollView = editorScrollView();
    if (!item || !scrollView)
        return false;
    const auto document = scrollView->documentView();
    const auto view = item->itemView();
    // The item view's frame is its row's business; in the document's
    // coordinates it can be compared with what the scroll view shows.
    const platform::Rect r = view && document && view->superview()
                                 ? view->superview()->convertRect_toView(view->frame(), document.get())
                                 : platform::Rect();
    const platform::Rect v = scrollView->documentVisibleRect();
    return float(r.origin.y + r.size.height) > v.origin.y && v.origin.y + v.size.height > r.origin.y;
}
