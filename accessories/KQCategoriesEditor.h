#pragma once

#include <memory>
#include <vector>

class KQCategoryFilterController;
class KQEditorAccessoryViewsController;

namespace platform {
class UndoManager;
class Window;
}

// What the categories ask of the editor whose items carry them: clearing and
// renumbering the items' category ids, making the items read their category
// again, and what counting and undo need.
class KQCategoriesEditor {
public:
    struct OutlineItemCategory {
        int categoryId = -1;
        bool hidden = false;
    };

    virtual ~KQCategoriesEditor() = default;

    // Every item with the id gets -1, each as an undoable "Set Category" step.
    virtual void removeCategoryFromItems(int categoryId) = 0;
    // Every item with the old id gets the new one; the editor records the
    // renumbering in the open undo group, so undoing a removal renumbers back.
    virtual void replaceCategory_withCategory(int oldCategoryId, int newCategoryId) = 0;
    // Every item reads its category's name and colour again.
    virtual void refeshCategories() = 0;
    // The category and hidden flag of every item of the outline list, folded,
    // hidden and filtered items included, in list order.
    virtual std::vector<OutlineItemCategory> outlineItemCategories() const = 0;
    virtual std::shared_ptr<platform::UndoManager> undoManager() const = 0;
    virtual std::shared_ptr<KQCategoryFilterController> categoryFilterController() const = 0;

    // What the bar and the panels need besides. An editor that shows no
    // bar may leave them as they are.
    virtual std::shared_ptr<platform::Window> docWindow() const { return nullptr; }
    // The bars the panels open in, at the bottom.
    virtual std::shared_ptr<KQEditorAccessoryViewsController> accessoryViewsController() const { return nullptr; }
    // The main menu's category entries follow the list.
    virtual void updateMenuBarForDocument() {}
    // The selected items get the category (-1: none).
    virtual void addCategoryToSelected(int /*categoryId*/) {}
    // Every item takes its category's colour again.
    virtual void refeshCategoryColors() {}
};
