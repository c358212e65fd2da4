#include "editor/KQEditorViewController.h"

#include "editor/KQItemsFetcher.h"
#include "editor/KQQuickStatsService.h"
#include "items/KQItemViewController.h"
#include "platform/core/base/Localization.h"
#include "platform/core/runtime/UndoManager.h"
#include "platform/ui/views/Window.h"

// Check marks are set on the items directly; the editor files the undo
// actions and tells the quick statistics, which count checked items.

// One item's mark, undone by the opposite mark on the same item alone, so
// that undo and redo give back exactly the marks there were. (Undoing an
// uncheck by checking again through the check command would also check
// subitems that had been unchecked all along.)
void KQEditorViewController::setCheckOfItem(const ItemPtr& item, bool checked)
{
    const bool wasChecked = item->isChecked();
    if (auto window = docWindow())
        if (auto undo = window->undoManager()) {
            undo->registerUndo(self(), [item, checked](KQEditorViewController& editor) {
                editor.setCheckOfItem(item, !checked);
            });
            undo->setActionName(platform::localized("Set Checked"));
        }
    item->setIsChecked(checked);
    if (wasChecked != checked && quickStatsController_) {
        if (checked)
            quickStatsController_->updateCheckedWithCheckAddedHint({item});
        else
            quickStatsController_->updateCheckedWithCheckRemovedHint({item});
    }
}

void KQEditorViewController::checkCheckboxOfItem(const KQItemEditor::ItemPtr& item)
{
    if (!item)
        return;
    setCheckOfItem(item, true);
    // Checking spreads through every unchecked item of the group, each with
    // its own undo action; the event makes them one step.
    if (item->hasSubitems() && itemsFetcher_)
        for (const ItemPtr& subitem : itemsFetcher_->directSubitemsOfItem(item))
            if (!subitem->isChecked())
                checkCheckboxOfItem(subitem);
}

void KQEditorViewController::uncheckCheckboxOfItem(const KQItemEditor::ItemPtr& item)
{
    if (item)
        setCheckOfItem(item, false);
}

void KQEditorViewController::uncheckAllItems()
{
    // A copy: unchecking changes no structure, but the list is the editor's.
    const ItemList items = outlineItems_;
    for (const ItemPtr& item : items)
        if (item->isChecked())
            uncheckCheckboxOfItem(item);
}

void KQEditorViewController::deleteCheckedItems()
{
    if (!checkBoxesShown_)
        return;
    // With a selection in place, activating a checked item inside it would
    // leave the whole selection to delete, unchecked items included.
    removeMultipleSelection();
    ItemList checked;
    for (const ItemPtr& item : outlineItems_)
        if (item->isChecked())
            checked.push_back(item);
    // Backwards, so that checked subitems go before their parents and a
    // parent is still found once they are gone.
    for (auto it = checked.rbegin(); it != checked.rend(); ++it) {
        // Nothing a delete before this one took along is activated again.
        if (!outlineContainsItem(*it))
            continue;
        setActiveItem(*it);
        deleteSelected();
    }
}
