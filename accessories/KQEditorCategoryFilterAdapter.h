#pragma once

#include "accessories/KQCategoryFilterEditor.h"

#include <memory>

class KQEditorViewController;

// The outline editor as its category filter sees it: hoisting, the active
// item and the categories. The editor is held weakly; once it is gone every
// call does nothing and every query answers empty.
class KQEditorCategoryFilterAdapter : public KQCategoryFilterEditor {
public:
    explicit KQEditorCategoryFilterAdapter(const std::shared_ptr<KQEditorViewController>& editor) : editor_(editor)
    {
    }

    void unhoist() override;
    FilterOutcome filterItemsIncludingCategories(const platform::Array& categoryIds) override;
    void filterItemsDisablingFilter() override;
    bool effectiveActiveItemIsShown() const override;
    void showShowItemButtonOfEffectiveActiveItem(bool show) override;
    void showFilterHeaderExclusivelyTop() override;
    void removeFilterHeaderTop() override;
    void setCategoryFilterTitle(const QString& title) override;
    std::shared_ptr<KQCategoriesViewController> categoriesController() const override;
    void updateCategoriesFilterSubmenu() override;
    void scheduleBlinkInformation(const QString& text, unsigned kind) override;

private:
    std::weak_ptr<KQEditorViewController> editor_;
};
