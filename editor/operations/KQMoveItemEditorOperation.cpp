#include "editor/operations/KQMoveItemEditorOperation.h"

#include "editor/KQEditorViewController.h"
#include "editor/KQItemsFetcher.h"
#include "items/KQItemViewController.h"

#include <algorithm>

namespace {

// Where the item stands, searched outwards from its stored index; -1 when absent.
long positionInOutline(KQEditorViewController& editor, const std::shared_ptr<KQItemViewController>& item)
{
    const auto fetcher = editor.itemsFetcher();
    return fetcher ? fetcher->positionOfItem(item) : -1;
}

// A top-level item has no super item; asking would scan back to the start.
std::shared_ptr<KQItemViewController> superItemOf(KQEditorViewController& editor,
                                                  const std::shared_ptr<KQItemViewController>& item)
{
    const auto fetcher = editor.itemsFetcher();
    if (!fetcher || !item || item->layer() < 1)
        return nullptr;
    return fetcher->getSuperItemOfSubitem(item);
}

}

KQMoveItemEditorOperation::KQMoveItemEditorOperation()
{
    setMightInvalidateOutline(true);
    setDisablesCategoryFilter(true);
}

bool KQMoveItemEditorOperation::readyToExecuteOn(KQEditorViewController& editor)
{
    if (destinationIndex_ != -1 && relativeItem_)
        return false;
    // Both modes need the item itself in the outline. Where it stands is
    // kept for the inverse, asked next: inside a run the stored index of an
    // item a member passed over lags behind until the run ends.
    foundPosition_ = item() ? positionInOutline(editor, item()) : -1;
    if (foundPosition_ < 0)
        return false;
    if (destinationIndex_ != -1)
        return destinationIndex_ >= 0 && destinationIndex_ < qint64(editor.outlineList().size());
    return relativeItem_ != nullptr;
}

bool KQMoveItemEditorOperation::executeOn(KQEditorViewController& editor)
{
    const ItemPtr formerSuper = superItemOf(editor, item());
    movedFirst_ = movedLast_ = -1;
    bool answer = false;
    if (destinationIndex_ != -1)
        answer = moveItemBasedOnDestinationIndexInEditor(editor);
    else if (relativeItem_)
        answer = moveItemRelativeInEditor(editor);
    else
        return false;
    if (lastToMove_) {
        if (formerSuper)
            editor.iterativSubitemsChangedFromItem(formerSuper);
        editor.iterativSubitemsChangedFromSubitem(item());
        namePositionsToRepair();
    }
    return answer;
}

void KQMoveItemEditorOperation::namePositionsToRepair()
{
    // A move changes the predecessor of the item moved, of the item that
    // took its old place and of the item after its new place, all inside the
    // stretch between its two places and the position after it; the rest of
    // the outline keeps its order. A member of a run names what the whole
    // run disturbed; a run that shares no record names nothing, and the
    // repair walks everything.
    qint64 first = -1;
    qint64 last = -1;
    if (firstToMove_ && lastToMove_) {
        first = movedFirst_;
        last = movedLast_;
    } else if (run_) {
        first = run_->first;
        last = run_->last;
    }
    if (first < 0)
        setPositionsToRepair(-1, -1);
    else
        setPositionsToRepair(first, last + 1);
}

bool KQMoveItemEditorOperation::moveItemBasedOnDestinationIndexInEditor(KQEditorViewController& editor)
{
    if (firstToMove_)
        editor.beginEditingOutlineOrder();
    moveTo(editor, positionInOutline(editor, item()), long(destinationIndex_));
    if (lastToMove_)
        editor.endEditingOutlineOrder();
    else
        updateItemIndicesChangedInEditor(editor);
    return true;
}

KQMoveItemEditorOperation::ItemPtr KQMoveItemEditorOperation::adjustedTarget(KQEditorViewController& editor) const
{
    ItemPtr target = relativeItem_;
    const auto fetcher = editor.itemsFetcher();
    if (!skipHiddenItemsInRelativeMode_ || !fetcher)
        return target;
    if (target->itemIsHidden())
        return moveRelativeBefore_ ? fetcher->nextItemVisibleBeforeItem(target)
                                   : fetcher->nextItemVisibleAfterItem(target);
    if (moveRelativeBefore_) {
        // Before a group's inner item means before the whole group, at the
        // moved item's own level.
        while (target && target->layer() > item()->layer())
            target = fetcher->getSuperItemOfSubitem(target);
        return target ? target : relativeItem_;
    }
    if (target->hasSubitems()) {
        const auto subitems = fetcher->subitemsOfItem(target);
        if (!subitems.empty())
            target = subitems.back();
    }
    return target;
}

bool KQMoveItemEditorOperation::moveItemRelativeInEditor(KQEditorViewController& editor)
{
    const ItemPtr target = relativeItem_ == item() ? nullptr : adjustedTarget(editor);
    const bool batch = !(firstToMove_ && lastToMove_);
    if (firstToMove_)
        editor.beginEditingOutlineOrder();
    // A target that is the item itself, or none at all (no visible item in
    // that direction), leaves the item where it is; a member of a run still
    // keeps the run's bracket and answers yes, so that its inverse keeps the
    // undone run's bracket too.
    bool moved = false;
    if (target && target != item()) {
        const long from = positionInOutline(editor, item());
        long to = positionInOutline(editor, target);
        if (from >= 0 && to >= 0) {
            if (to > from)
                --to;
            if (!moveRelativeBefore_)
                ++to;
            destinationIndex_ = to;
            moveTo(editor, from, to);
            moved = true;
        }
    }
    if (lastToMove_) {
        editor.endEditingOutlineOrder();
        if (const auto active = editor.activeItem())
            editor.setActiveItem(active);
    } else if (moved) {
        updateItemIndicesChangedInEditor(editor);
    }
    return moved || batch;
}

void KQMoveItemEditorOperation::moveTo(KQEditorViewController& editor, long from, long to)
{
    originPosition_ = from;
    if (from < 0 || to < 0)
        return;
    editor.moveItemInOutline(size_t(from), size_t(to));
    const qint64 first = std::min(from, to);
    const qint64 last = std::max(from, to);
    movedFirst_ = movedFirst_ < 0 ? first : std::min(movedFirst_, first);
    movedLast_ = std::max(movedLast_, last);
    if (run_) {
        // An earlier member's stretch is still where it was unless this
        // move overlaps it, and then the two together cover what both moved.
        run_->first = run_->first < 0 ? first : std::min(run_->first, first);
        run_->last = std::max(run_->last, last);
    }
}

void KQMoveItemEditorOperation::updateItemIndicesChangedInEditor(KQEditorViewController& editor)
{
    if (originPosition_ < 0 || destinationIndex_ < 0)
        return;
    const auto& list = editor.outlineList();
    if (size_t(destinationIndex_) >= list.size())
        return;
    // Only the item moved is numbered here. The items it passed over are one
    // off until the run ends and the log carries them; the next member still
    // finds its own item at once, searching outwards from its stored index,
    // and the inverse takes the place readiness found. Renumbering the whole
    // stretch after every member would make a run of k moves past m items
    // cost k times m.
    list[size_t(destinationIndex_)]->setItemIndex(int(destinationIndex_));
}

KQEditorOperation::Ptr KQMoveItemEditorOperation::inverseOperation()
{
    auto inverse = std::make_shared<KQMoveItemEditorOperation>();
    inverse->setItem(item());
    if (manuallySetOriginIndex_ != -1)
        inverse->destinationIndex_ = manuallySetOriginIndex_;
    else if (foundPosition_ >= 0)
        inverse->destinationIndex_ = foundPosition_;
    else
        inverse->destinationIndex_ = item() ? item()->getItemIndex() : -1;
    inverse->setUndoable(undoable());
    inverse->setRemovesMutlipleSelection(true);
    inverse->setMightInvalidateOutline(false);
    inverse->firstToMove_ = lastToMove_;
    inverse->lastToMove_ = firstToMove_;
    return inverse;
}
