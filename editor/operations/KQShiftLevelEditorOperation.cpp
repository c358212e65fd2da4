#include "editor/operations/KQShiftLevelEditorOperation.h"

#include "editor/KQEditorViewController.h"
#include "editor/KQItemsFetcher.h"
#include "editor/KQQuickStatsService.h"
#include "items/KQSelectionMaskView.h"
#include "items/KQItemViewController.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Where the item stands, searched outwards from its stored index; -1 when absent.
long positionInOutline(KQEditorViewController& editor, const std::shared_ptr<KQItemViewController>& item)
{
    const auto fetcher = editor.itemsFetcher();
    return fetcher ? fetcher->positionOfItem(item) : -1;
}

}

KQShiftLevelEditorOperation::KQShiftLevelEditorOperation()
{
    setMightInvalidateOutline(true);
}

bool KQShiftLevelEditorOperation::executeOn(KQEditorViewController& editor)
{
    const auto stats = editor.quickStatsController();
    if (firstToShift_ && !lastToShift_ && stats)
        stats->beginBatchUpdate();
    const bool shifted = shift(editor);
    if (lastToShift_ && !firstToShift_ && stats)
        stats->endBatchUpdate();
    if (shifted && stats)
        stats->updateLayersWithChangeHint({item()});
    fileAsShifted(shifted);
    return shifted;
}

bool KQShiftLevelEditorOperation::shift(KQEditorViewController& editor)
{
    const ItemPtr& target = item();
    if (!target)
        return false;
    // A folded parent earlier in the batch has already taken this item along.
    if (batch_ && batch_->carried.contains(target.get()))
        return false;
    const long position = positionInOutline(editor, target);
    if (position < 0)
        return false;
    if (indent_ && !exact_ && !ignoreLayerValidity_ && !editor.checkLayerShiftAllowed(int(position)))
        return false;
    const auto fetcher = editor.itemsFetcher();
    const ItemPtr formerSuper = fetcher && target->layer() > 0 ? fetcher->getSuperItemOfSubitem(target) : nullptr;
    target->setIndex(int(position));
    const int levelBefore = target->layer();
    // Shifted alone, only the item, the subitems under it and the item
    // after them can fall out of line: the repair starts and ends there. A
    // member of a longer run leaves the repair after the run the whole walk.
    if (firstToShift_ && lastToShift_) {
        const auto& list = editor.outlineList();
        size_t after = size_t(position) + 1;
        while (after < list.size() && list[after]->layer() > levelBefore)
            ++after;
        setPositionsToRepair(position, qint64(after));
    }
    if (exact_) {
        // An undo or redo moves exactly the items the original shift moved,
        // whatever the level rules and the folding say now.
        const int step = indent_ ? 1 : -1;
        target->setLayerIndexAndRedrawForLayer_animated(std::max(0, levelBefore + step), animate_);
        for (const ItemPtr& subitem : carriedAlong_)
            subitem->setLayerIndexAndRedrawForLayer_animated(std::max(0, subitem->layer() + step), animate_);
        target->beginEditing();
    } else {
        // The subitems a folded parent may carry along, with their levels,
        // to learn which of them its shift moved.
        std::vector<std::pair<ItemPtr, int>> folded;
        if (fetcher && target->subitemsAreHidden())
            for (const ItemPtr& subitem : fetcher->subitemsOfItem(target))
                folded.emplace_back(subitem, subitem->layer());
        target->layerShift_Check_UpdateEditor_Animate(indent_, false, true, animate_);
        carriedAlong_.clear();
        for (const auto& [subitem, level] : folded)
            if (subitem->layer() != level)
                carriedAlong_.push_back(subitem);
        if (batch_)
            for (const ItemPtr& subitem : carriedAlong_)
                batch_->carried.insert(subitem.get());
    }
    // An item already at level 0 or at its deepest allowed level stays
    // there; that changed nothing, so nothing is filed that would undo it.
    if (target->layer() == levelBefore)
        return false;
    if (formerSuper)
        editor.iterativSubitemsChangedFromItem(formerSuper);
    editor.iterativSubitemsChangedFromSubitem(target);
    if (const auto mask = editor.highlightingMask(); mask && mask->superview())
        mask->invalidateIntrinsicContentSize();
    return true;
}

void KQShiftLevelEditorOperation::fileAsShifted(bool shifted)
{
    shifted_ = shifted;
    const auto inverse = handedOutInverse_.lock();
    if (shifted && inverse) {
        inverse->exact_ = true;
        inverse->carriedAlong_ = carriedAlong_;
    }
    if (!batch_)
        return;
    // Undoing a batch runs the filed inverses last to first, the first of
    // them opening the statistics batch and the last closing it. A refused
    // member files nothing, so its bracket mark passes to the nearest
    // member that was filed.
    if (shifted) {
        if (inverse && batch_->inverseCloserMissing) {
            inverse->lastToShift_ = true;
            batch_->inverseCloserMissing = false;
        }
        batch_->lastShiftedInverse = inverse;
        return;
    }
    if (firstToShift_ && !lastToShift_)
        batch_->inverseCloserMissing = true;
    if (lastToShift_ && !firstToShift_)
        if (const auto last = batch_->lastShiftedInverse.lock())
            last->firstToShift_ = true;
}

KQEditorOperation::Ptr KQShiftLevelEditorOperation::inverseOperation()
{
    auto inverse = std::make_shared<KQShiftLevelEditorOperation>();
    inverse->setItem(item());
    inverse->indent_ = !indent_;
    inverse->animate_ = animate_;
    inverse->setUndoable(undoable());
    // Asked after the shift ran (inside a sequence), the inverse is exact
    // at once; asked before, it becomes exact when the shift has run.
    inverse->exact_ = exact_ || shifted_;
    inverse->carriedAlong_ = carriedAlong_;
    inverse->firstToShift_ = lastToShift_;
    inverse->lastToShift_ = firstToShift_;
    // Undo runs a batch backwards: a repair between its members would move
    // items whose own levels are not back yet, so only the member that runs
    // last, the inverse of the first, may repair.
    inverse->setMightInvalidateOutline(firstToShift_);
    if (batch_) {
        if (!batch_->inverse)
            batch_->inverse = std::make_shared<KQShiftLevelBatch>();
        inverse->batch_ = batch_->inverse;
    }
    handedOutInverse_ = inverse;
    return inverse;
}
