#pragma once

#include "accessories/KQCategoriesEditor.h"

#include <memory>

class KQEditorViewController;
class KQItemViewController;

// The outline editor as its categories see it: the items of its outline
// list, its window's undo manager and its menu. The editor is held weakly;
// once it is gone every call does nothing and every query answers empty.
class KQEditorCategoriesAdapter : public KQCategoriesEditor {
public:
    explicit KQEditorCategoriesAdapter(const std::shared_ptr<KQEditorViewController>& editor) : editor_(editor) {}

    void removeCategoryFromItems(int categoryId) override;
    void replaceCategory_withCategory(int oldCategoryId, int newCategoryId) override;
    void refeshCategories() override;
    std::vector<OutlineItemCategory> outlineItemCategories() const override;
    std::shared_ptr<platform::UndoManager> undoManager() const override;
    std::shared_ptr<KQCategoryFilterController> categoryFilterController() const override;
    std::shared_ptr<platform::Window> docWindow() const override;
    std::shared_ptr<KQEditorAccessoryViewsController> accessoryViewsController() const override;
    void updateMenuBarForDocument() override;
    void addCategoryToSelected(int categoryId) override;
    void refeshCategoryColors() override;

private:
    void replaceOnItems(int oldCategoryId, int newCategoryId);

    std::weak_ptr<KQEditorViewController> editor_;
};
