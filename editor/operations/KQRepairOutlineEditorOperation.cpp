#include "editor/operations/KQRepairOutlineEditorOperation.h"

#include "editor/KQEditorViewController.h"
#include "editor/KQQuickStatsService.h"
#include "editor/operations/KQFoldItemEditorOperation.h"
#include "editor/operations/KQRestoreOutlineStateOperation.h"
#include "items/KQItemViewController.h"

#include <algorithm>

KQRepairOutlineEditorOperation::KQRepairOutlineEditorOperation()
{
    setRegisterUndoAfterExecutionNotBefore(true);
}

bool KQRepairOutlineEditorOperation::executeOn(KQEditorViewController& editor)
{
    if (undoable()) {
        inverseOp_ = std::make_shared<KQRestoreOutlineStateOperation>();
        inverseOp_->setUndoable(true);
        inverseOp_->setRestoreMode(KQRestoreOutlineStateOperation::Levels);
        // Only the items the walk moves are noted, just before they move.
        inverseOp_->beginLevelsOfChangedItems(editor);
    }
    repairIndentationInEditor(editor);
    repairFoldingInEditor(editor);
    return true;
}

KQEditorOperation::Ptr KQRepairOutlineEditorOperation::inverseOperation()
{
    return inverseOp_;
}

void KQRepairOutlineEditorOperation::backshiftItem(const std::shared_ptr<KQItemViewController>& item,
                                                   KQEditorViewController& editor)
{
    if (!item || item->layer() < 1)
        return;
    // A shift would carry a folded group's subitems along, and the walk
    // would then move them a second time; moving the item alone keeps the
    // group's shape.
    item->setLayerIndexAndRedrawForLayer_animated(item->layer() - 1, false);
    if (auto stats = editor.quickStatsController())
        stats->updateLayersWithChangeHint({item});
}

void KQRepairOutlineEditorOperation::noteLevelBeforeShift(size_t index, int level)
{
    if (inverseOp_)
        inverseOp_->noteLevelAt(index, level);
}

bool KQRepairOutlineEditorOperation::stretchToRepair(const KQEditorViewController& editor, size_t& first,
                                                     size_t& last) const
{
    const size_t count = editor.outlineList().size();
    if (firstPositionToRepair() < 0 || lastPositionToRepair() < firstPositionToRepair() || count == 0)
        return false;
    first = std::min(size_t(firstPositionToRepair()), count - 1);
    last = std::min(size_t(lastPositionToRepair()), count - 1);
    return true;
}

void KQRepairOutlineEditorOperation::repairIndentationInEditor(KQEditorViewController& editor)
{
    const auto stats = editor.quickStatsController();
    if (stats)
        stats->beginBatchUpdate();
    const auto& list = editor.outlineList();
    // Where the change names the positions it touched, the rest of the
    // outline is as the last repair left it: in line. The walk then starts
    // at the first touched position and ends at the first pair of untouched
    // neighbours that it did not move either, because from there on every
    // item follows the same one as before.
    size_t first = 0;
    size_t last = 0;
    const bool local = stretchToRepair(editor, first, last);
    const size_t begin = local ? first : 0;
    std::shared_ptr<KQItemViewController> lastMoved;
    bool moved = false;
    size_t movedTo = 0;
    int allowed = begin == 0 ? -1 : list[begin - 1]->layer();
    for (size_t i = begin; i < list.size(); ++i) {
        if (local && i > last && (!moved || i > movedTo + 1))
            break;
        const auto& x = list[i];
        const int level = x->layer();
        if (level > allowed + 1) {
            const int n = level - (allowed + 1);
            noteLevelBeforeShift(i, level);
            for (int k = 0; k < n; ++k)
                backshiftItem(x, editor);
            lastMoved = x;
            moved = true;
            movedTo = i;
            for (size_t j = i + 1; j < list.size() && list[j]->layer() >= level; ++j) {
                noteLevelBeforeShift(j, list[j]->layer());
                for (int k = 0; k < n; ++k)
                    backshiftItem(list[j], editor);
                lastMoved = list[j];
                movedTo = j;
            }
        }
        allowed = x->layer();
    }
    // The folding walk has to look at every item whose level moved.
    movedTo_ = moved ? movedTo : 0;
    if (stats) {
        stats->endBatchUpdate();
        if (lastMoved)
            stats->updateLayersWithChangeHint({lastMoved});
    }
}

void KQRepairOutlineEditorOperation::repairFoldingInEditor(KQEditorViewController& editor)
{
    const auto& list = editor.outlineList();
    long hiddenBefore = -1;  // H: the hidden item just before the current one
    long firstFolded = -1;   // F: the first folded item since the last displayed one
    // As for the levels: where the change names its positions the walk
    // starts at the displayed item before them, whose state is the walk's
    // whole memory, and ends after the first displayed item past them and
    // past the items the level walk moved. An unfolding shows items beyond
    // what the change touched, so from then on the walk goes to the end.
    size_t first = 0;
    size_t last = 0;
    bool local = stretchToRepair(editor, first, last);
    size_t begin = 0;
    if (local) {
        last = std::max(last, movedTo_);
        size_t shown = first;
        while (shown > 0 && list[shown - 1]->itemIsHidden())
            --shown;
        if (shown > 0) {
            begin = shown;
            firstFolded = list[shown - 1]->subitemsAreHidden() ? long(shown - 1) : -1;
        }
    }
    for (size_t i = begin; i < list.size(); ++i) {
        // Unfolding changes which items show, never the list's order, so
        // the reference stays good; a copy would cost a count change on
        // every item of the outline.
        const auto& x = list[i];
        if (x->itemIsHidden()) {
            hiddenBefore = long(i);
            if (x->subitemsAreHidden() && firstFolded < 0)
                firstFolded = long(i);
            continue;
        }
        const int foldLevel = firstFolded >= 0 ? list[size_t(firstFolded)]->layer() : 0;
        std::shared_ptr<KQItemViewController> target;
        if (hiddenBefore >= 0 && x->layer() > foldLevel) {
            for (long j = hiddenBefore; j >= 1 && !target; --j)
                if (list[size_t(j)]->layer() == x->layer())
                    target = list[size_t(j)];
            if (!target || hiddenBefore == 0)
                target = list[size_t(hiddenBefore)];
        }
        if (!target && firstFolded >= 0 && x->layer() > foldLevel)
            target = list[size_t(firstFolded)];
        if (target) {
            KQFoldItemEditorOperation::unfoldStructureWithSubitem(editor, target);
            local = false;
        }
        hiddenBefore = -1;
        firstFolded = x->subitemsAreHidden() ? long(i) : -1;
        if (local && i > last)
            break;
    }
}
