/*
 * Adds an item the editor makes by handing it, with this operation's mode, index and relative
 * item, to a nested insert operation. The index read back from that insert drives what comes after
 * it: the positions to repair and the delete built as the inverse. A refused insert ends the run
 * before any of that state changes.
 */
#include "editor/operations/KQAddItemEditorOperation.h"

#include "editor/KQAutoEnumerationController.h"
#include "editor/KQEditorViewController.h"
#include "editor/operations/KQDeleteItemEditorOperation.h"
#include "editor/operations/KQInsertItemEditorOperation.h"
#include "foundation/KQCapabilityManager.h"
#include "items/KQItemViewController.h"

KQAddItemEditorOperation::KQAddItemEditorOperation()
{
    // The inverse deletes by index, and index_ holds the final one only once the insert has run.
    setRegisterUndoAfterExecutionNotBefore(true);
    setMightInvalidateOutline(true);
    setRemovesMutlipleSelection(true);
    setDisablesCategoryFilter(true);
}

bool KQAddItemEditorOperation::executeOn(KQEditorViewController& editor)
{
    auto item = editor.makeItem();
    auto insert = std::make_shared<KQInsertItemEditorOperation>();
    insert->setMode(mode_);
    insert->setItem(item);
    insert->setIndex(index_);
    insert->setMakeActive(makeActive_);
    insert->setRelativeItem(relativeItem_);
    if (!editor.performEditorOperation(insert))
        return false;
    // A caller may have switched the repair off; a subitem insert gets it regardless.
    if (mode_ == KQInsertItemEditorOperation::InsertRelativeSubitem)
        setMightInvalidateOutline(true);
    index_ = insert->index();
    // -1 means that no level was asked for, so the layer stays as the insert left it.
    if (level_ != -1)
        item->setLayerIndexAndRedrawForLayer_animated(int(level_), false);
    if (KQCapabilityManager::autoEnumerateNewItems())
        KQAutoEnumerationController::autoEnumerateEmptyItem_inItems(item, editor.outlineList());
    addedItem_ = item;
    // The new item and the one after it, whose predecessor it now is.
    setPositionsToRepair(qint64(index_), qint64(index_) + 1);
    return true;
}

KQEditorOperation::Ptr KQAddItemEditorOperation::inverseOperation()
{
    auto inverse = std::make_shared<KQDeleteItemEditorOperation>();
    inverse->setItemIndex(qint64(index_));
    inverse->setActivateItem(makeActive_);
    inverse->setUndoable(undoable());
    inverse->setMightInvalidateOutline(mightInvalidateOutline());
    return inverse;
}
