#include "editor/operations/KQDeleteItemEditorOperation.h"

#include "editor/KQEditorViewController.h"
#include "editor/KQItemsFetcher.h"
#include "editor/KQQuickStatsService.h"
#include "editor/operations/KQAddItemEditorOperation.h"
#include "editor/operations/KQInsertItemEditorOperation.h"
#include "items/KQItemViewController.h"

KQDeleteItemEditorOperation::KQDeleteItemEditorOperation()
{
    setRegisterUndoAfterExecutionNotBefore(true);
    setRemovesMutlipleSelection(true);
    setDisablesCategoryFilter(true);
    setMightInvalidateOutline(true);
}

std::vector<std::shared_ptr<KQDeleteItemEditorOperation>> KQDeleteItemEditorOperation::runForItems(
    const std::vector<ItemPtr>& items, bool activateItem)
{
    std::vector<std::shared_ptr<KQDeleteItemEditorOperation>> run;
    run.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        auto deletion = std::make_shared<KQDeleteItemEditorOperation>();
        deletion->setItem(items[i]);
        deletion->setActivateItem(activateItem);
        deletion->setUndoable(true);
        deletion->setFirstToDelete(i == 0);
        deletion->setLastToDelete(i + 1 == items.size());
        deletion->setMightInvalidateOutline(i + 1 == items.size());
        run.push_back(deletion);
    }
    return run;
}

bool KQDeleteItemEditorOperation::readyToExecuteOn(KQEditorViewController& editor)
{
    resolved_ = synchronizeItemReferencesUsingEditor(editor);
    // A member of a run that names nothing still runs, to keep the bracket.
    return resolved_ || firstToDelete_ != lastToDelete_;
}

void KQDeleteItemEditorOperation::openBracket(KQEditorViewController& editor) const
{
    if (!firstToDelete_)
        return;
    editor.beginEditingOutlineOrder();
    if (auto stats = editor.quickStatsController())
        stats->beginBatchUpdate();
    editor.takeItemToActivateAfterRun();
}

void KQDeleteItemEditorOperation::closeBracket(KQEditorViewController& editor) const
{
    if (!lastToDelete_)
        return;
    editor.endEditingOutlineOrder();
    if (auto stats = editor.quickStatsController())
        stats->endBatchUpdate();
    // What a member inside the run asked to activate, unless this member
    // activates an item itself.
    if (auto pending = editor.takeItemToActivateAfterRun(); pending && !activateItem_)
        editor.setActiveItem(pending);
}

bool KQDeleteItemEditorOperation::executeOn(KQEditorViewController& editor)
{
    const ItemPtr doomed = resolved_ ? item() : nullptr;
    const long position = (editor.itemsFetcher() ? editor.itemsFetcher()->positionOfItem(doomed) : -1);
    if (position < 0) {
        // Nothing to delete, but the run's bracket is kept balanced, now
        // and, through the inverse, when the run is undone.
        openBracket(editor);
        closeBracket(editor);
        bracketOnly_ = firstToDelete_ != lastToDelete_;
        return bracketOnly_;
    }
    setItemIndex(position);
    doomed->setIndex(int(position));
    const size_t countBefore = editor.outlineList().size();
    if (countBefore == 1) {
        auto add = std::make_shared<KQAddItemEditorOperation>();
        add->setMode(KQInsertItemEditorOperation::InsertRelativeAfter);
        add->setRelativeItem(doomed);
        add->setUndoable(undoable());
        add->setMightInvalidateOutline(false);
        editor.performEditorOperation(add);
    }
    // A lone deletion leaves only the item that moves into its place with a
    // new predecessor; a run, the item put in for the last one or an
    // unhoist change more than that.
    const bool lone = firstToDelete_ && lastToDelete_ && countBefore > 1 && editor.hoistedItem() != doomed;
    setPositionsToRepair(lone ? position : -1, lone ? position : -1);
    if (editor.hoistedItem() == doomed)
        editor.unhoist();
    const auto fetcher = editor.itemsFetcher();
    const ItemPtr super = fetcher ? fetcher->getSuperItemOfSubitem(doomed) : nullptr;
    openBracket(editor);
    editor.removeItemFromAllModels(doomed);
    // Inside a run the following items keep their old stored indices: the
    // next member finds its item near its stored index, and the last one's
    // end renumbers once, so a run costs no renumbering per member.
    closeBracket(editor);
    if (super)
        editor.iterativSubitemsChangedFromItem(super);
    // With paging off no item is paged out, so none is paged back in when
    // no item is displayed any more.
    if (activateItem_) {
        const int index = int(position);
        int active;
        if (countBefore == 1)
            active = 0;
        else if (index > 0)
            active = editor.indexOfNextItemVisibleBeforeIndex(index);
        else if (auto first = editor.itemAtIndex(0); first && !first->itemIsHidden())
            active = 0;
        else
            active = editor.indexOfNextItemVisibleAfterIndex(index);
        // Inside a run the rows are not up to date yet and a later member
        // activates again: the member that closes the run does it.
        if (!lastToDelete_ && editor.inEditingOutlineItems())
            editor.setItemToActivateAfterRun(editor.itemAtIndex(active));
        else
            editor.setActiveItemByIndex(active);
    }
    if (auto stats = editor.quickStatsController())
        stats->updateItemsRelatedStatsWithChangeHintRemoved({doomed});
    deleted_ = true;
    return true;
}

KQEditorOperation::Ptr KQDeleteItemEditorOperation::inverseOperation()
{
    if (!deleted_ && !bracketOnly_)
        return nullptr;
    auto inverse = std::make_shared<KQInsertItemEditorOperation>();
    if (deleted_)
        inverse->setItem(item());
    inverse->setIndex(deleted_ ? quint64(item()->getItemIndex()) : 0);
    inverse->setUndoable(undoable());
    inverse->setFirstToInsert(lastToDelete_);
    inverse->setLastToInsert(firstToDelete_);
    inverse->setMakeActive(firstToDelete_ != lastToDelete_ ? firstToDelete_ : activateItem_);
    inverse->setMightInvalidateOutline(firstToDelete_);
    // Put back alone, the item and the one after it are all that can be
    // out of line; a run put back leaves its repair the whole walk.
    if (deleted_ && firstToDelete_ && lastToDelete_)
        inverse->setPositionsToRepair(qint64(item()->getItemIndex()), qint64(item()->getItemIndex()) + 1);
    return inverse;
}
