#include "editor/operations/KQFoldItemEditorOperation.h"

#include "editor/KQEditorViewController.h"
#include "editor/KQItemsFetcher.h"
#include "items/KQItemViewController.h"

KQFoldItemEditorOperation::KQFoldItemEditorOperation()
{
    setRegisterUndoAfterExecutionNotBefore(true);
    setRemovesMutlipleSelection(true);
    setDisablesCategoryFilter(true);
}

bool KQFoldItemEditorOperation::executeOn(KQEditorViewController& editor)
{
    const ItemPtr& group = item();
    if (!group || group->itemIsHidden())
        return false;
    const long position = (editor.itemsFetcher() ? editor.itemsFetcher()->positionOfItem(group) : -1);
    if (position < 0)
        return false;
    const auto& list = editor.outlineList();
    const int level = group->layer();
    size_t end = size_t(position) + 1;
    while (end < list.size() && list[end]->layer() > level)
        ++end;
    const size_t count = end - size_t(position) - 1;
    // What undoing an unfold must hide again, when that is not simply all.
    hasUndoManual_ = false;
    if (undoable() && unfold_) {
        undoManual_.assign(count, false);
        bool allHidden = true;
        for (size_t k = 0; k < count; ++k) {
            undoManual_[k] = list[size_t(position) + 1 + k]->itemIsHidden();
            allHidden = allHidden && undoManual_[k];
        }
        hasUndoManual_ = !allHidden;
    }
    editor.beginEditingOutlineOrder();
    // While unfolding, a folded subgroup keeps its own subitems hidden:
    // keepHiddenBelow is the level of the outermost such subgroup.
    int keepHiddenBelow = -1;
    for (size_t k = 0; k < count; ++k) {
        const ItemPtr& subitem = list[size_t(position) + 1 + k];
        bool hidden;
        if (hasManual_) {
            hidden = manual_.size() == count && manual_[k];
        } else if (!unfold_) {
            hidden = true;
        } else if (keepHiddenBelow >= 0 && subitem->layer() > keepHiddenBelow) {
            hidden = true;
        } else {
            hidden = false;
            keepHiddenBelow = subitem->subitemsAreHidden() ? subitem->layer() : -1;
        }
        if (hidden)
            editor.hideItem(subitem);
        else
            editor.makeItemPresent(subitem);
    }
    editor.endEditingOutlineOrder();
    group->setSubitemsAreHidden(!unfold_);
    group->redrawDisclosureInterface();
    return true;
}

KQEditorOperation::Ptr KQFoldItemEditorOperation::inverseOperation()
{
    auto inverse = std::make_shared<KQFoldItemEditorOperation>();
    inverse->setItem(item());
    inverse->setUnfold(!unfold_);
    inverse->setUndoable(undoable());
    if (hasUndoManual_)
        inverse->setManualSubitemsHiddenStates(undoManual_);
    else if (unfold_ && hasManual_)
        inverse->setManualSubitemsHiddenStates(manual_);
    return inverse;
}

void KQFoldItemEditorOperation::unfoldStructureWithSubitem(KQEditorViewController& editor, const ItemPtr& item)
{
    const auto fetcher = editor.itemsFetcher();
    if (!fetcher || !item)
        return;
    for (const ItemPtr& super : fetcher->getSuperItemsOfSubitem(item)) {
        if (!super->subitemsAreHidden())
            continue;
        auto unfold = std::make_shared<KQFoldItemEditorOperation>();
        unfold->setItem(super);
        unfold->setUnfold(true);
        unfold->setUndoable(true);
        editor.performEditorOperation(unfold);
    }
}
