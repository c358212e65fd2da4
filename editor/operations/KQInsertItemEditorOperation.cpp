#include "editor/operations/KQInsertItemEditorOperation.h"

#include "editor/KQEditorViewController.h"
#include "editor/KQItemsFetcher.h"
#include "editor/KQQuickStatsService.h"
#include "editor/operations/KQDeleteItemEditorOperation.h"
#include "items/KQItemViewController.h"

KQInsertItemEditorOperation::KQInsertItemEditorOperation()
{
    setRegisterUndoAfterExecutionNotBefore(true);
}

bool KQInsertItemEditorOperation::readyToExecuteOn(KQEditorViewController&)
{
    return item() || firstToInsert_ != lastToInsert_;
}

bool KQInsertItemEditorOperation::executeOn(KQEditorViewController& editor)
{
    editor_ = editor.sharedAs<KQEditorViewController>();
    const auto stats = editor.quickStatsController();
    if (item()) {
        // An item of this editor (new, or coming back from a deletion) is
        // given it again only when it belongs to another one.
        if (item()->editor().get() != static_cast<KQItemEditor*>(&editor))
            item()->setEditor(editor_.lock());
        item()->loadAppearanceDataFromEditor();
    }
    if (firstToInsert_) {
        editor.beginEditingOutlineOrder();
        if (stats)
            stats->beginBatchUpdate();
        editor.takeItemToActivateAfterRun();
    }
    bool inserted = false;
    if (item()) {
        switch (mode_) {
        case InsertRelativeAfter: inserted = insertRelativeAfter(); break;
        case InsertRelativeBefore: inserted = insertRelativeBefore(); break;
        case InsertRelativeSubitem: inserted = insertRelativeSubitem(); break;
        case InsertRelativeAfterSubitems: inserted = insertRelativeAfterSubitems(); break;
        default: inserted = insertManually(); break;
        }
    }
    KQItemEditor::ItemPtr toActivate = inserted && makeActive_ ? item() : nullptr;
    if (lastToInsert_) {
        editor.endEditingOutlineOrder();
        if (stats)
            stats->endBatchUpdate();
        if (auto pending = editor.takeItemToActivateAfterRun(); pending && !toActivate)
            toActivate = pending;
    } else if (toActivate && editor.inEditingOutlineItems()) {
        // Inside a run the rows are not up to date yet, and a later member
        // activates again: the member that closes the run activates the
        // last item asked for.
        editor.setItemToActivateAfterRun(item());
        toActivate = nullptr;
    }
    if (toActivate)
        editor.setActiveItem(toActivate);
    if (!inserted) {
        // Nothing inserted, activated or reported; a member of a run that
        // opened or closed the run's bracket answers so, so that its
        // inverse keeps the undone run balanced too.
        bracketOnly_ = firstToInsert_ != lastToInsert_;
        return bracketOnly_;
    }
    inserted_ = true;
    if (stats)
        stats->updateItemsRelatedStatsWithChangeHintAdded({item()});
    return true;
}

bool KQInsertItemEditorOperation::insertManually()
{
    auto ed = editor();
    if (!ed || !item() || index_ > ed->outlineList().size())
        return false;
    ed->insertItemIntoOutline(item(), size_t(index_));
    if (level_ != -1)
        item()->setLayerIndexAndRedrawForLayer_animated(int(level_), false);
    item()->setItemIndex(int(index_));
    ed->iterativSubitemsChangedFromSubitem(item());
    if (item()->itemIsHidden())
        ed->addExplicitlyHiddenItem(item());
    if (item()->drawSeperatorLine()) {
        item()->setDrawSeperatorLine(false);
        item()->redrawSeperatorLine();
    }
    if (item()->drawForCategoryFilter()) {
        item()->drawItemForCategoryFilter(false);
        item()->redrawDisclosureInterface();
    }
    return true;
}

bool KQInsertItemEditorOperation::insertRelativeAfter()
{
    auto ed = editor();
    if (!ed || !relativeItem_)
        return false;
    index_ = quint64(relativeItem_->getItemIndex() + 1);
    if (level_ == -1)
        level_ = relativeItem_->layer();
    if (ed->itemsFetcher() && ed->itemsFetcher()->checkSubitemsOfItem(relativeItem_))
        level_ += 1;
    return insertManually();
}

bool KQInsertItemEditorOperation::insertRelativeBefore()
{
    if (!editor() || !relativeItem_)
        return false;
    index_ = quint64(relativeItem_->getItemIndex());
    level_ = relativeItem_->layer();
    return insertManually();
}

bool KQInsertItemEditorOperation::insertRelativeSubitem()
{
    auto ed = editor();
    if (!ed || !relativeItem_ || !ed->itemsFetcher())
        return false;
    index_ = quint64(ed->itemsFetcher()->getIndexAfterSubitemsOf(relativeItem_));
    level_ = relativeItem_->layer() + 1;
    return insertManually();
}

bool KQInsertItemEditorOperation::insertRelativeAfterSubitems()
{
    auto ed = editor();
    if (!ed || !relativeItem_ || !ed->itemsFetcher())
        return false;
    index_ = quint64(ed->itemsFetcher()->getIndexAfterSubitemsOf(relativeItem_));
    level_ = relativeItem_->layer();
    return insertManually();
}

KQEditorOperation::Ptr KQInsertItemEditorOperation::inverseOperation()
{
    if (!inserted_ && !bracketOnly_)
        return nullptr;
    auto inverse = std::make_shared<KQDeleteItemEditorOperation>();
    if (inserted_)
        inverse->setItem(item());
    inverse->setUndoable(undoable());
    // Undoing a run runs the inverses last to first: the marks swap.
    inverse->setFirstToDelete(lastToInsert_);
    inverse->setLastToDelete(firstToInsert_);
    inverse->setActivateItem(firstToInsert_ != lastToInsert_ ? firstToInsert_ : makeActive_);
    inverse->setMightInvalidateOutline(lastToInsert_);
    return inverse;
}
