#include "accessories/KQEditorCategoriesAdapter.h"

#include "accessories/KQCategoryFilterController.h"
#include "accessories/KQEditorAccessoryBars.h"
#include "accessories/KQEditorAccessoryViewsController.h"
#include "editor/KQEditorViewController.h"
#include "editor/KQMenuService.h"
#include "items/KQItemViewController.h"
#include "platform/core/runtime/UndoManager.h"
#include "platform/ui/views/Window.h"

namespace {

// Sets the item's category and records the way back in the open undo
// group; undoing records the way forward again, so redo works as well. The
// entry keeps the undo manager weakly: it lives inside that manager.
void setCategoryUndoably(const std::shared_ptr<KQItemViewController>& item, int categoryId,
                         const std::weak_ptr<platform::UndoManager>& undo)
{
    const int previous = item->getCategory();
    if (previous == categoryId)
        return;
    item->setCategoryByID(categoryId);
    if (item->getCategory() != categoryId)
        return;  // the categories refused the id: nothing changed to undo
    if (const auto manager = undo.lock())
        manager->registerUndo(item, [previous, undo](KQItemViewController& self) {
            setCategoryUndoably(self.sharedAs<KQItemViewController>(), previous, undo);
        });
}

}  // namespace

void KQEditorCategoriesAdapter::replaceOnItems(int oldCategoryId, int newCategoryId)
{
    const auto editor = editor_.lock();
    if (!editor)
        return;
    const std::weak_ptr<platform::UndoManager> undo = undoManager();
    // A copy: setting a category must not see the list change under it.
    const KQEditorViewController::ItemList items = editor->outlineList();
    for (const auto& item : items)
        if (item->getCategory() == oldCategoryId)
            setCategoryUndoably(item, newCategoryId, undo);
}

void KQEditorCategoriesAdapter::removeCategoryFromItems(int categoryId)
{
    replaceOnItems(categoryId, -1);
    // Named once the first item opened the group; with none changed there is
    // no group to name.
    if (const auto undo = undoManager())
        undo->setActionName(QStringLiteral("Set Category"));
}

void KQEditorCategoriesAdapter::replaceCategory_withCategory(int oldCategoryId, int newCategoryId)
{
    replaceOnItems(oldCategoryId, newCategoryId);
}

void KQEditorCategoriesAdapter::refeshCategories()
{
    if (const auto editor = editor_.lock())
        for (const auto& item : editor->outlineList())
            item->refreshCategory();
}

void KQEditorCategoriesAdapter::refeshCategoryColors()
{
    if (const auto editor = editor_.lock())
        for (const auto& item : editor->outlineList())
            item->refreshCategoryColor();
}

std::vector<KQCategoriesEditor::OutlineItemCategory> KQEditorCategoriesAdapter::outlineItemCategories() const
{
    std::vector<OutlineItemCategory> categories;
    if (const auto editor = editor_.lock()) {
        categories.reserve(editor->outlineList().size());
        for (const auto& item : editor->outlineList())
            categories.push_back({item->getCategory(), item->itemIsHidden()});
    }
    return categories;
}

std::shared_ptr<platform::UndoManager> KQEditorCategoriesAdapter::undoManager() const
{
    const auto editor = editor_.lock();
    if (!editor)
        return nullptr;
    // The editor's loading clears the window's undo manager: the same one.
    if (const auto window = editor->docWindow())
        return window->undoManager();
    return editor->undoManager();
}

std::shared_ptr<KQCategoryFilterController> KQEditorCategoriesAdapter::categoryFilterController() const
{
    const auto editor = editor_.lock();
    return editor ? std::dynamic_pointer_cast<KQCategoryFilterController>(editor->categoryFilterController()) : nullptr;
}

std::shared_ptr<KQEditorAccessoryViewsController> KQEditorCategoriesAdapter::accessoryViewsController() const
{
    const auto editor = editor_.lock();
    return editor ? KQEditorAccessoryBars::controllerOf(*editor) : nullptr;
}

std::shared_ptr<platform::Window> KQEditorCategoriesAdapter::docWindow() const
{
    const auto editor = editor_.lock();
    return editor ? editor->docWindow() : nullptr;
}

void KQEditorCategoriesAdapter::updateMenuBarForDocument()
{
    const auto editor = editor_.lock();
    if (const auto menu = editor ? editor->menuController() : nullptr)
        menu->updateMenuBarForDocument();
}

void KQEditorCategoriesAdapter::addCategoryToSelected(int categoryId)
{
    if (const auto editor = editor_.lock())
        editor->addCategoryToSelected(categoryId);
}
