#include "accessories/KQEditorCategoryFilterAdapter.h"

#include "accessories/KQCategoriesViewController.h"
#include "editor/KQEditorViewController.h"
#include "items/KQItemViewController.h"

void KQEditorCategoryFilterAdapter::unhoist()
{
    if (const auto editor = editor_.lock())
        editor->unhoist();
}

KQCategoryFilterEditor::FilterOutcome KQEditorCategoryFilterAdapter::filterItemsIncludingCategories(
    const platform::Array&)
{
    return {};  // the editor has no filter operation yet: no results to report
}

void KQEditorCategoryFilterAdapter::filterItemsDisablingFilter()
{
    if (const auto editor = editor_.lock())
        editor->disableCategoryFilter();
}

bool KQEditorCategoryFilterAdapter::effectiveActiveItemIsShown() const
{
    const auto editor = editor_.lock();
    const auto item = editor ? editor->effectiveActiveItem() : nullptr;
    return item && !item->itemIsHidden();
}

void KQEditorCategoryFilterAdapter::showShowItemButtonOfEffectiveActiveItem(bool show)
{
    const auto editor = editor_.lock();
    if (const auto item = editor ? editor->effectiveActiveItem() : nullptr)
        item->showShowItemButton(show);
}

void KQEditorCategoryFilterAdapter::showFilterHeaderExclusivelyTop()
{
    // The editor has no top accessory bar yet to show the header in.
}

void KQEditorCategoryFilterAdapter::removeFilterHeaderTop()
{
    // The editor has no top accessory bar yet: no header shows.
}

void KQEditorCategoryFilterAdapter::setCategoryFilterTitle(const QString&)
{
    // The editor has no filter header yet to carry the title.
}

std::shared_ptr<KQCategoriesViewController> KQEditorCategoryFilterAdapter::categoriesController() const
{
    const auto editor = editor_.lock();
    return editor ? std::dynamic_pointer_cast<KQCategoriesViewController>(editor->categoriesController()) : nullptr;
}

void KQEditorCategoryFilterAdapter::updateCategoriesFilterSubmenu()
{
    // The editor's menu service has no filter submenu yet.
}

void KQEditorCategoryFilterAdapter::scheduleBlinkInformation(const QString&, unsigned)
{
    // The editor has no notification queue yet to show the notice.
}
