#include "editor/operations/KQInsertItemEditorOperation.h"

#include "editor/KQEditorViewController.h"
#include "editor/KQItemsFetcher.h"
#include "editor/KQQuickStatsService.h"
#include "editor/operations/KQDeleteItemEditorOperation.h"
#include "editor/operations/KQSequenceEditorOperation.h"
#include "items/KQItemViewController.h"

KQInsertItemEditorOperation::KQInsertItemEditorOperation()
{
    setRegisterUndoAfterExecutionNotBefore(true);
}

void KQInsertItemEditorOperation::setItems(const std::vector<ItemPtr>& items)
{
    // One item is the plain form.
    items_ = items.size() > 1 ? items : std::vector<ItemPtr>{};
    setItem(items.empty() ? nullptr : items.front());
}

std::vector<KQInsertItemEditorOperation::ItemPtr> KQInsertItemEditorOperation::members() const
{
    return items_.empty() ? std::vector<ItemPtr>{item()} : items_;
}

bool KQInsertItemEditorOperation::readyToExecuteOn(KQEditorViewController&)
{
    return item() || firstToInsert_ != lastToInsert_;
}

bool KQInsertItemEditorOperation::executeOn(KQEditorViewController& editor)
{
    editor_ = editor.sharedAs<KQEditorViewController>();
    const auto stats = editor.quickStatsController();
    const std::vector<ItemPtr> inserting = members();
    for (const ItemPtr& member : inserting) {
        if (!member)
            continue;
        // An item of this editor (new, or coming back from a deletion) is
        // given it again only when it belongs to another one.
        if (member->editor().get() != static_cast<KQItemEditor*>(&editor))
            member->setEditor(editor_.lock());
        member->loadAppearanceDataFromEditor();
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
    const ItemPtr& lastItem = items_.empty() ? item() : items_.back();
    KQItemEditor::ItemPtr toActivate = inserted && makeActive_ ? lastItem : nullptr;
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
        editor.setItemToActivateAfterRun(lastItem);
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
        stats->updateItemsRelatedStatsWithChangeHintAdded(inserting);
    return true;
}

bool KQInsertItemEditorOperation::insertManually()
{
    auto ed = editor();
    if (!ed || !item() || index_ > ed->outlineList().size())
        return false;
    if (items_.empty())
        ed->insertItemIntoOutline(item(), size_t(index_));
    else
        ed->insertItemsIntoOutline(items_, size_t(index_));
    int position = int(index_);
    for (const ItemPtr& member : members()) {
        // The first item takes the level a lone insert would give it; the
        // ones after it keep theirs, the group's shape as it came.
        if (level_ != -1 && member == item())
            member->setLayerIndexAndRedrawForLayer_animated(int(level_), false);
        member->setItemIndex(position++);
        ed->iterativSubitemsChangedFromSubitem(member);
        if (member->itemIsHidden())
            ed->addExplicitlyHiddenItem(member);
        if (member->drawSeperatorLine()) {
            member->setDrawSeperatorLine(false);
            member->redrawSeperatorLine();
        }
        if (member->drawForCategoryFilter()) {
            member->drawItemForCategoryFilter(false);
            member->redrawDisclosureInterface();
        }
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
    if (inserted_ && !items_.empty()) {
        // The items leave last to first as one run of deletes, as a run of
        // single inserts is undone; the first item's delete, the run's last
        // member, activates. The several-items form is a run of its own.
        auto run = std::make_shared<KQSequenceEditorOperation>();
        for (size_t k = items_.size(); k-- > 0;) {
            auto deletion = std::make_shared<KQDeleteItemEditorOperation>();
            deletion->setItem(items_[k]);
            deletion->setUndoable(undoable());
            deletion->setFirstToDelete(k + 1 == items_.size());
            deletion->setLastToDelete(k == 0);
            deletion->setActivateItem(k == 0);
            deletion->setMightInvalidateOutline(false);
            run->addOperation(deletion);
        }
        run->setName(run->operationsSequence().front()->actionName());
        run->setUndoable(undoable());
        run->setRegisterUndoAfterExecutionNotBefore(true);
        run->setRemovesMutlipleSelection(true);
        run->setDisablesCategoryFilter(true);
        run->setMightInvalidateOutline(true);
        return run;
    }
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
