#include "editor/operations/KQRepairOutlineEditorOperation.h"

#include "editor/KQEditorViewController.h"
#include "editor/KQQuickStatsService.h"
#include "editor/operations/KQFoldItemEditorOperation.h"
#include "editor/operations/KQRestoreOutlineStateOperation.h"
#include "items/KQItemViewController.h"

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

void KQRepairOutlineEditorOperation::repairIndentationInEditor(KQEditorViewController& editor)
{
    const auto stats = editor.quickStatsController();
    if (stats)
        stats->beginBatchUpdate();
    const auto& list = editor.outlineList();
    std::shared_ptr<KQItemViewController> lastMoved;
    int allowed = -1;
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& x = list[i];
        const int level = x->layer();
        if (level > allowed + 1) {
            const int n = level - (allowed + 1);
            noteLevelBeforeShift(i, level);
            for (int k = 0; k < n; ++k)
                backshiftItem(x, editor);
            lastMoved = x;
            for (size_t j = i + 1; j < list.size() && list[j]->layer() >= level; ++j) {
                noteLevelBeforeShift(j, list[j]->layer());
                for (int k = 0; k < n; ++k)
                    backshiftItem(list[j], editor);
                lastMoved = list[j];
            }
        }
        allowed = x->layer();
    }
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
    for (size_t i = 0; i < list.size(); ++i) {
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
        if (target)
            KQFoldItemEditorOperation::unfoldStructureWithSubitem(editor, target);
        hiddenBefore = -1;
        firstFolded = x->subitemsAreHidden() ? long(i) : -1;
    }
}
