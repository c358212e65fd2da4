/*
 * Groups items by composing smaller operations: one relative insert of a new parent, then one
 * indent per item, run as a single sequence. Readiness has to pass first, because execution takes
 * the front item without a test. The sequence is kept afterwards, since the inverse is derived
 * from it.
 */
#include "editor/operations/KQItemsGroupingOperation.h"

#include "editor/KQEditorViewController.h"
#include "editor/operations/KQAddItemEditorOperation.h"
#include "editor/operations/KQInsertItemEditorOperation.h"
#include "editor/operations/KQSequenceEditorOperation.h"
#include "editor/operations/KQShiftLevelEditorOperation.h"
#include "items/KQItemViewController.h"

#include <algorithm>

KQItemsGroupingOperation::KQItemsGroupingOperation()
{
    setDisablesCategoryFilter(true);
    setRegisterUndoAfterExecutionNotBefore(true);
}

bool KQItemsGroupingOperation::readyToExecuteOn(KQEditorViewController&)
{
    const Items& list = items();
    if (list.empty() || std::find(list.begin(), list.end(), nullptr) != list.end())
        return false;
    // The parent goes in at the first item's level, so no item may lie above that: levels 1, 2, 1
    // become 2, 3, 2 under a parent at 1, but 1, 0 is refused, as the 0 would end up level with
    // the parent.
    const int first = list.front()->layer();
    return std::none_of(list.begin(), list.end(), [first](const ItemPtr& item) { return item->layer() < first; });
}

bool KQItemsGroupingOperation::executeOn(KQEditorViewController& editor)
{
    auto add = std::make_shared<KQAddItemEditorOperation>();
    add->setMode(KQInsertItemEditorOperation::InsertRelativeBefore);
    add->setRelativeItem(items().front());
    add->setMakeActive(true);
    sequenceOp_ = std::make_shared<KQSequenceEditorOperation>();
    sequenceOp_->addOperation(add);
    for (const ItemPtr& item : items()) {
        auto shift = std::make_shared<KQShiftLevelEditorOperation>();
        shift->setItem(item);
        shift->setIndent(true);
        sequenceOp_->addOperation(shift);
    }
    sequenceOp_->setName(actionName());
    sequenceOp_->setUndoable(true);
    const bool answer = sequenceOp_->executeOn(editor);
    // Done whatever the answer: a refused indent can leave the parent already added, and it still
    // becomes the active item.
    if (const auto& parent = add->addedItem())
        editor.setActiveItem(parent);
    return answer;
}

KQEditorOperation::Ptr KQItemsGroupingOperation::inverseOperation()
{
    if (!sequenceOp_)
        return nullptr;
    // The inverse deletes the parent; only once that has run can its own
    // inverse (the redo) know the item to put back.
    auto inverse = sequenceOp_->inverseOperation();
    inverse->setRegisterUndoAfterExecutionNotBefore(true);
    return inverse;
}
