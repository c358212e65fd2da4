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
    if (!group)
        return false;
    if (group->itemIsHidden())
        return false;
    const long position = editor.positionOfItemInOutline(group);
    if (position < 0 || group->subitemsAreHidden() == !unfold_)
        return false;
    const auto& list = editor.outlineList();
    const int level = group->layer();
    editor.beginEditingOutlineOrder();
    group->setSubitemsAreHidden(!unfold_);
    // While unfolding, a folded subgroup keeps its own subitems hidden:
    // keepHiddenBelow is the level of the innermost such subgroup.
    int keepHiddenBelow = -1;
    for (size_t j = size_t(position) + 1; j < list.size() && list[j]->layer() > level; ++j) {
        const ItemPtr& subitem = list[j];
        if (!unfold_) {
            editor.hideItem(subitem);
            continue;
        }
        if (keepHiddenBelow >= 0 && subitem->layer() > keepHiddenBelow)
            continue;
        keepHiddenBelow = subitem->subitemsAreHidden() ? subitem->layer() : -1;
        editor.makeItemPresent(subitem);
    }
    editor.endEditingOutlineOrder();
    group->redrawDisclosureInterface();
    return true;
}

KQEditorOperation::Ptr KQFoldItemEditorOperation::inverseOperation()
{
    auto inverse = std::make_shared<KQFoldItemEditorOperation>();
    inverse->setItem(item());
    inverse->setUnfold(!unfold_);
    inverse->setUndoable(undoable());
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
