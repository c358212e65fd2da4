/*
 * Takes the items a command acts on from itemsToWorkOn, wraps them in operations and hands those
 * to performEditorOperation. Shifts and moves use one operation per item, from top to bottom,
 * which share a batch or run object and are told who is first and last; grouping puts the whole
 * list into a single operation. A move finishes by laying out the document view before it places
 * the selection mask, because the mask takes its origin from the table's row rectangles.
 */
#include "editor/KQEditorViewController.h"

#include "editor/KQItemsFetcher.h"
#include "editor/KQOutlineDocumentView.h"
#include "editor/operations/KQItemsGroupingOperation.h"
#include "editor/operations/KQMoveItemEditorOperation.h"
#include "editor/operations/KQRepairOutlineEditorOperation.h"
#include "editor/operations/KQShiftLevelEditorOperation.h"
#include "items/KQItemViewController.h"
#include "items/KQSelectionMaskView.h"

// The commands that move items, shift their levels and group them. Each
// builds its operations and runs them through the proxy within the current
// event, so a batch is one undo step.

bool KQEditorViewController::checkLayerShiftAllowed(int index) const
{
    if (index <= 0 || size_t(index) >= outlineItems_.size())
        return false;
    // The item above must be at least as deep as this one. Layers 1 then 1 give true; layers 1
    // then 2 give false, since the lower item already sits deeper than its predecessor.
    return outlineItems_[size_t(index) - 1]->layer() >= outlineItems_[size_t(index)]->layer();
}

void KQEditorViewController::shiftLayerOfSelected(bool indent)
{
    const ItemList items = itemsToWorkOn();
    if (items.empty())
        return;
    const auto batch = std::make_shared<KQShiftLevelBatch>();
    bool shiftedBeforeLast = false;
    bool lastShifted = false;
    for (size_t i = 0; i < items.size(); ++i) {
        const bool last = i + 1 == items.size();
        auto shift = std::make_shared<KQShiftLevelEditorOperation>();
        shift->setMightInvalidateOutline(last);
        shift->setItem(items[i]);
        shift->setAnimate(indent);
        shift->setIndent(indent);
        shift->setUndoable(true);
        shift->setFirstToShift(i == 0);
        shift->setLastToShift(last);
        shift->setBatch(batch);
        const bool shifted = performEditorOperation(shift);
        (last ? lastShifted : shiftedBeforeLast) |= shifted;
    }
    // Only the last member repairs the outline; when it changed nothing the
    // members before it may still have left a level out of line.
    if (shiftedBeforeLast && !lastShifted) {
        // If A and B shift but C, the last, does not, the flags are true and false and this repair
        // runs. A lone item is itself the last, so it cannot lead here.
        auto repair = std::make_shared<KQRepairOutlineEditorOperation>();
        repair->setUndoable(true);
        performEditorOperation(repair);
    }
}

void KQEditorViewController::moveSelectedInDirectionDown(bool down)
{
    moveSelectedInDirectionDown_animated_registerUndo(down, true, true);
}

void KQEditorViewController::moveSelectedInDirectionDown_animated_registerUndo(bool down, bool, bool registerUndo)
{
    ItemList items = itemsToWorkOn();
    if (items.empty() || !itemsFetcher_)
        return;
    // A lone group moves whole, folded or not.
    if (items.size() == 1 && items.front()->hasSubitems()) {
        // A folded active item arrives with its subitems already added by itemsToWorkOn; the size
        // test keeps them from being listed twice.
        const ItemList subitems = itemsFetcher_->subitemsOfItem(items.front());
        items.insert(items.end(), subitems.begin(), subitems.end());
    }
    if (items.front()->itemIsHidden())
        return;
    const ItemList& visible = visibleItems();
    if (visible.empty())
        return;
    ItemPtr anchor;
    if (down) {
        // The run may end in hidden items below the last visible one: an end at 9 with the last
        // visible item at 7 also counts as being at the bottom.
        if (items.back()->getItemIndex() >= visible.back()->getItemIndex())
            return;
        anchor = itemsFetcher_->nextItemVisibleAfterItem(items.back());
    } else {
        if (items.front()->getItemIndex() <= visible.front()->getItemIndex())
            return;
        anchor = itemsFetcher_->nextItemVisibleBeforeItem(items.front());
    }
    if (!anchor)
        return;
    // What the run disturbs, for the repair after its last member.
    const auto run = std::make_shared<KQMoveItemEditorOperation::Run>();
    // The first member is placed against the anchor, each later one after the member before it. In
    // A B C D, moving B and C up puts B before A and C after B, giving B C A D; moving them down
    // puts B after D, giving A D B C.
    for (size_t i = 0; i < items.size(); ++i) {
        const bool last = i + 1 == items.size();
        auto move = std::make_shared<KQMoveItemEditorOperation>();
        move->setUndoable(registerUndo);
        move->setItem(items[i]);
        move->setMoveRelativeBefore(i == 0 && !down);
        move->setFirstToMove(i == 0);
        move->setLastToMove(last);
        move->setRelativeItem(i == 0 ? anchor : items[i - 1]);
        move->setSkipHiddenItemsInRelativeMode(i == 0);
        move->setMightInvalidateOutline(last);
        move->setRun(run);
        // The next member would be placed relative to this one, so a failure ends the run.
        if (!performEditorOperation(move))
            break;
    }
    if (outlineDocView_)
        outlineDocView_->layoutSubtreeIfNeeded();
    if (highlightingMask_ && highlightingMask_->superview())
        showSelectionMaskFromIndex_ToIndex(items.front()->getItemIndex(), items.back()->getItemIndex());
    makeVisibleByScrollingWithoutSettingActive(items.front());
}

void KQEditorViewController::groupSelectedItems()
{
    const ItemList items = itemsToWorkOn();
    if (items.empty())
        return;
    auto grouping = std::make_shared<KQItemsGroupingOperation>();
    grouping->setItems(items);
    grouping->setUndoable(true);
    performEditorOperation(grouping);
}
