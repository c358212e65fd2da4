#include "editor/operations/KQFoldItemEditorOperation.h"

#include "editor/KQEditorViewController.h"
#include "editor/KQItemsFetcher.h"
#include "editor/KQOutlineDocumentView.h"
#include "editor/operations/KQHideItemsEditorOperation.h"
#include "items/KQItemViewController.h"
#include "platform/core/base/Log.h"

#include <unordered_set>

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
    // Answering no keeps the proxy from registering an inverse that would
    // fold or unfold the group later, when it may be displayed again.
    if (group->itemIsHidden()) {
        platform::log(QStringLiteral("Item to fold/unfold is itself hidden!"));
        return false;
    }
    const long position = (editor.itemsFetcher() ? editor.itemsFetcher()->positionOfItem(group) : -1);
    if (position < 0)
        return false;
    const auto& list = editor.outlineList();
    const int level = group->layer();
    size_t end = size_t(position) + 1;
    while (end < list.size() && list[end]->layer() > level)
        ++end;
    const size_t first = size_t(position) + 1;
    const size_t count = end - first;
    prepareUndoIfNecessary(list, first, count);

    std::unordered_set<const KQItemViewController*> keepHidden;
    if (hasManual_) {
        if (manual_.size() == count)
            for (size_t k = 0; k < count; ++k)
                if (manual_[k])
                    keepHidden.insert(list[first + k].get());
    } else if (!unfold_) {
        for (size_t k = 0; k < count; ++k)
            keepHidden.insert(list[first + k].get());
    } else {
        // A folded subgroup keeps its own subitems hidden: keepHiddenBelow
        // is the level of the outermost such subgroup met so far.
        int keepHiddenBelow = -1;
        for (size_t k = 0; k < count; ++k) {
            const ItemPtr& subitem = list[first + k];
            if (keepHiddenBelow >= 0 && subitem->layer() > keepHiddenBelow) {
                keepHidden.insert(subitem.get());
                continue;
            }
            keepHiddenBelow = subitem->subitemsAreHidden() ? subitem->layer() : -1;
        }
    }

    // The range stops at the group's last subitem; a group without subitems
    // is its own range, since later items would only keep their state.
    auto hide = std::make_shared<KQHideItemsEditorOperation>();
    hide->setFirstItemToEvaluate(group);
    hide->setLastItemToEvaluate(count > 0 ? list[end - 1] : group);
    const KQItemViewController* top = group.get();
    hide->setHideItemCondition([&keepHidden, top](const ItemPtr& candidate) {
        return candidate.get() == top ? candidate->itemIsHidden() : keepHidden.count(candidate.get()) > 0;
    });
    // One transaction around both passes of the hide operation: every
    // transaction compares the whole outline when it closes.
    editor.beginEditingOutlineOrder();
    editor.performEditorOperation(hide);
    editor.endEditingOutlineOrder();

    // Inside a caller's transaction the rows are not final yet; whoever
    // closes it lays out once for all its folds.
    if (const auto docView = editor.outlineDocView(); docView && editor.editingOutlineOrderStackHeight() == 0)
        docView->layoutSubtreeIfNeeded();
    group->setSubitemsAreHidden(!unfold_);
    group->redrawItem();
    return true;
}

void KQFoldItemEditorOperation::prepareUndoIfNecessary(const ItemList& list, size_t first, size_t count)
{
    // What undoing an unfold must hide again, when that is not simply all.
    hasUndoManual_ = false;
    if (!undoable() || !unfold_)
        return;
    undoManual_.assign(count, false);
    bool allHidden = true;
    for (size_t k = 0; k < count; ++k) {
        undoManual_[k] = list[first + k]->itemIsHidden();
        allHidden = allHidden && undoManual_[k];
    }
    hasUndoManual_ = !allHidden;
    if (!hasUndoManual_)
        undoManual_.clear();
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
