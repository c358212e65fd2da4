#include "editor/operations/KQFoldToLevelEditorOperation.h"

#include "editor/KQEditorViewController.h"
#include "editor/operations/KQHideItemsEditorOperation.h"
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
    if (undoable()) {
        restoreFoldingOp_ = std::make_shared<KQRestoreOutlineStateOperation>();
        restoreFoldingOp_->setUndoable(true);
        restoreFoldingOp_->setRestoreMode(KQRestoreOutlineStateOperation::Folding);
        restoreFoldingOp_->fetchFoldingFromEditor(editor);
    }
    editor.disableFilterModes();
    // One transaction for all the hiding: each one compares the whole
    // outline when it closes.
    editor.beginEditingOutlineOrder();
    if (unfoldEverything_)
        unfoldEverythingInEditor(editor);
    else
        foldToLayerInEditor(editor);
    editor.endEditingOutlineOrder();
    return true;
}

KQEditorOperation::Ptr KQFoldToLevelEditorOperation::inverseOperation()
{
    return restoreFoldingOp_;
}

void KQFoldToLevelEditorOperation::foldToLayerInEditor(KQEditorViewController& editor)
{
    const qint64 limit = qint64(qMin<quint64>(level_, quint64(INT_MAX)));
    auto hide = std::make_shared<KQHideItemsEditorOperation>();
    hide->setHideItemCondition([limit](const KQHideItemsEditorOperation::ItemPtr& item) {
        return qint64(item->layer()) > limit;
    });
    editor.performEditorOperation(hide);
    for (const auto& item : editor.outlineList()) {
        if (!item->hasSubitems())
            continue;
        const qint64 layer = item->layer();
        if (layer < limit && item->subitemsAreHidden()) {
            item->setSubitemsAreHidden(false);
            item->redrawItem();
        } else if (layer == limit && !item->subitemsAreHidden()) {
            item->setSubitemsAreHidden(true);
            item->redrawItem();
        }
    }
}

void KQFoldToLevelEditorOperation::unfoldEverythingInEditor(KQEditorViewController& editor)
{
    auto hide = std::make_shared<KQHideItemsEditorOperation>();
    hide->setHideItemCondition([](const KQHideItemsEditorOperation::ItemPtr&) { return false; });
    editor.performEditorOperation(hide);
    for (const auto& item : editor.outlineList()) {
        if (item->hasSubitems() && item->subitemsAreHidden()) {
            item->setSubitemsAreHidden(false);
            item->redrawItem();
        }
    }
}
