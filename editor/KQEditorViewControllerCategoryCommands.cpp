#include "editor/KQEditorViewController.h"
#include "items/KQItemViewController.h"
#include "platform/core/base/Localization.h"
#include "platform/core/runtime/UndoManager.h"
#include "platform/ui/views/Window.h"

#include <utility>

// The category commands of the editor: clearing and renumbering the ids the
// items carry, and the touch bars that show them.

namespace {

using ItemPtr = KQEditorViewController::ItemPtr;

// Gives the item the id and records the way back in the open undo group;
// undoing records the way forward, so redo works too. An id the categories
// refuse changes nothing and records nothing.
void setCategoryUndoably(KQEditorViewController& editor, const ItemPtr& item, int categoryId)
{
    const int previous = item->getCategory();
    if (previous == categoryId)
        return;
    item->setCategoryByID(categoryId);
    if (item->getCategory() != categoryId)
        return;
    const auto window = editor.docWindow();
    if (const auto undo = window ? window->undoManager() : nullptr)
        undo->registerUndo(editor.sharedAs<KQEditorViewController>(),
                           std::pair<ItemPtr, int>(item, previous),
                           [](KQEditorViewController& self, std::pair<ItemPtr, int>& change) {
                               setCategoryUndoably(self, change.first, change.second);
                           });
}

void replaceOnItems(KQEditorViewController& editor, int oldCategoryId, int newCategoryId)
{
    // A copy: nothing that setting a category does may change the walk.
    const KQEditorViewController::ItemList items = editor.outlineList();
    for (const ItemPtr& item : items)
        if (item->getCategory() == oldCategoryId)
            setCategoryUndoably(editor, item, newCategoryId);
}

}  // namespace

void KQEditorViewController::removeCategoryFromItems(int categoryId)
{
    replaceOnItems(*this, categoryId, -1);
    const auto window = docWindow();
    if (const auto undo = window ? window->undoManager() : nullptr)
        undo->setActionName(platform::localized("Set Category"));
}

void KQEditorViewController::replaceCategory_withCategory(int oldCategoryId, int newCategoryId)
{
    replaceOnItems(*this, oldCategoryId, newCategoryId);
}

void KQEditorViewController::setCategoryByDataset(const ItemPtr& item, int categoryId)
{
    if (item)
        item->setCategoryByID(categoryId);
}

void KQEditorViewController::updateAllItemTouchbars()
{
    for (const ItemPtr& item : outlineItems_)
        item->updateTouchbarContent();
}
