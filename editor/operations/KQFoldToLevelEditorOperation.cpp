#include "editor/operations/KQFoldToLevelEditorOperation.h"

#include "editor/KQEditorViewController.h"
#include "editor/operations/KQRestoreOutlineStateOperation.h"
#include "items/KQItemViewController.h"

KQFoldToLevelEditorOperation::KQFoldToLevelEditorOperation()
{
    setRegisterUndoAfterExecutionNotBefore(true);
    setDisablesCategoryFilter(true);
    setRemovesMutlipleSelection(true);
}

bool KQFoldToLevelEditorOperation::executeOn(KQEditorViewController& editor)
{
    restoreFoldingOp_.reset();
    // Turning a filter mode off may change fold flags, so the snapshot is
    // taken before it; otherwise the walk below reads each flag as it
    // passes, and the outline is walked once.
    const bool filtering = editor.hoistedItem() || editor.categoryFilterActive();
    std::vector<bool> folded;
    if (undoable()) {
        restoreFoldingOp_ = std::make_shared<KQRestoreOutlineStateOperation>();
        restoreFoldingOp_->setUndoable(true);
        restoreFoldingOp_->setRestoreMode(KQRestoreOutlineStateOperation::Folding);
        if (filtering)
            restoreFoldingOp_->fetchFoldingFromEditor(editor);
    }
    editor.disableFilterModes();
    // One transaction for all the hiding: each one compares the whole
    // outline when it closes.
    editor.beginEditingOutlineOrder();
    const bool snapshotInWalk = restoreFoldingOp_ && !filtering;
    if (unfoldEverything_)
        unfoldEverythingInEditor(editor, snapshotInWalk ? &folded : nullptr);
    else
        foldToLayerInEditor(editor, snapshotInWalk ? &folded : nullptr);
    editor.endEditingOutlineOrder();
    if (snapshotInWalk)
        restoreFoldingOp_->setFolding(std::move(folded));
    return true;
}

KQEditorOperation::Ptr KQFoldToLevelEditorOperation::inverseOperation()
{
    return restoreFoldingOp_;
}

void KQFoldToLevelEditorOperation::foldToLayerInEditor(KQEditorViewController& editor, std::vector<bool>* folded)
{
    foldInOneWalk(editor, qint64(qMin<quint64>(level_, quint64(INT_MAX))), false, folded);
}

void KQFoldToLevelEditorOperation::unfoldEverythingInEditor(KQEditorViewController& editor, std::vector<bool>* folded)
{
    foldInOneWalk(editor, 0, true, folded);
}

void KQFoldToLevelEditorOperation::foldInOneWalk(KQEditorViewController& editor, qint64 limit, bool unfoldAll,
                                                 std::vector<bool>* folded)
{
    // Each item is visited once, in outline order, for everything it needs:
    // its flag for the snapshot, whether it is shown, and its own fold flag
    // (whether it has subitems is the next item's level). In a long outline
    // every visit is a trip to memory, so the walk is made once. Items are
    // shown as they are met but hidden only after the walk: hiding the last
    // shown item is refused, and by then every item that stays is shown.
    const auto& list = editor.outlineList();
    const size_t count = list.size();
    if (folded)
        folded->assign(count, false);
    std::vector<size_t> toHide;
    std::vector<size_t> toRedraw;
    editor.beginEditingOutlineOrder();
    qint64 layer = count > 0 ? qint64(list[0]->layer()) : 0;
    for (size_t i = 0; i < count; ++i) {
        const auto& item = list[i];
        const qint64 nextLayer = i + 1 < count ? qint64(list[i + 1]->layer()) : -1;
        const bool foldedNow = item->subitemsAreHidden();
        if (folded)
            (*folded)[i] = foldedNow;
        const bool hide = !unfoldAll && layer > limit;
        if (hide) {
            if (item->itemIsVisible())
                toHide.push_back(i);
        } else if (item->itemIsHidden()) {
            editor.makeItemPresent(item);
        }
        if (nextLayer > layer) {
            const bool foldIt = !unfoldAll && layer == limit;
            const bool unfoldIt = unfoldAll || layer < limit;
            if ((foldIt && !foldedNow) || (unfoldIt && foldedNow)) {
                item->setSubitemsAreHidden(foldIt);
                toRedraw.push_back(i);
            }
        }
        layer = nextLayer;
    }
    for (size_t i : toHide)
        editor.hideItem(list[i]);
    for (size_t i : toRedraw)
        list[i]->redrawItem();
    editor.endEditingOutlineOrder();
}
