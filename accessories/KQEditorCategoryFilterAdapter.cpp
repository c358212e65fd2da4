/*
 * Turns the category filter's requests into calls on the outline editor. Each method locks the
 * weak editor pointer into a local shared one, which keeps the editor alive until the method
 * returns, then fetches the part it needs (the active item, the accessory bars, the title label or
 * the notification queue) and acts only if that part exists. Switching the filter on and off both
 * go through a filter operation that the editor performs.
 */
#include "accessories/KQEditorCategoryFilterAdapter.h"

#include "accessories/KQCategoriesViewController.h"
#include "editor/KQAccessoryBarsService.h"
#include "editor/KQEditorViewController.h"
#include "editor/KQNotificationsService.h"
#include "editor/operations/KQFilterItemsOperation.h"
#include "items/KQItemViewController.h"
#include "platform/ui/controls/TextField.h"

void KQEditorCategoryFilterAdapter::unhoist()
{
    if (const auto editor = editor_.lock())
        editor->unhoist();
}

KQCategoryFilterEditor::FilterOutcome KQEditorCategoryFilterAdapter::filterItemsIncludingCategories(
    const platform::Array& categoryIds)
{
    const auto editor = editor_.lock();
    if (!editor)
        return {};
    // A fresh operation for each call. Its two results are read only after performEditorOperation
    // has returned, because they describe the outline as the operation left it.
    auto filter = std::make_shared<KQFilterItemsOperation>();
    filter->setCategoriesToInclude(categoryIds);
    editor->performEditorOperation(filter);
    return {filter->resultsReady(), int(filter->itemsVisibleInFilterAfterOp())};
}

void KQEditorCategoryFilterAdapter::filterItemsDisablingFilter()
{
    // The filter operation itself, not the editor's disableCategoryFilter:
    // that switches this very filter off and would come straight back here.
    const auto editor = editor_.lock();
    if (!editor)
        return;
    auto filter = std::make_shared<KQFilterItemsOperation>();
    filter->setDisableFilter(true);
    editor->performEditorOperation(filter);
}

bool KQEditorCategoryFilterAdapter::effectiveActiveItemIsShown() const
{
    const auto editor = editor_.lock();
    const auto item = editor ? editor->effectiveActiveItem() : nullptr;
    // False when there is no editor, when there is no active item, and when the item is hidden.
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
    const auto editor = editor_.lock();
    // A non-null bars implies a non-null editor, so the editor can be used here without a second
    // check.
    if (const auto bars = editor ? editor->accessoryViewsController() : nullptr)
        bars->showAccessoryViewExclusivelyTop(editor->filterHeaderView());
}

void KQEditorCategoryFilterAdapter::removeFilterHeaderTop()
{
    const auto editor = editor_.lock();
    if (const auto bars = editor ? editor->accessoryViewsController() : nullptr)
        bars->removeAccessoryViewTop(editor->filterHeaderView(), true);
}

void KQEditorCategoryFilterAdapter::setCategoryFilterTitle(const QString& title)
{
    const auto editor = editor_.lock();
    // The title is not kept here, so without a label it is dropped and has to be set again later.
    if (const auto label = editor ? editor->categoryFilterTitle() : nullptr)
        label->setStringValue(title);
}

std::shared_ptr<KQCategoriesViewController> KQEditorCategoryFilterAdapter::categoriesController() const
{
    const auto editor = editor_.lock();
    // The editor hands out its controller under a more general type, so the cast yields null if it
    // is of another kind.
    return editor ? std::dynamic_pointer_cast<KQCategoriesViewController>(editor->categoriesController()) : nullptr;
}

void KQEditorCategoryFilterAdapter::updateCategoriesFilterSubmenu()
{
    // The editor's menu service has no filter submenu yet.
}

void KQEditorCategoryFilterAdapter::scheduleBlinkInformation(const QString& text, unsigned kind)
{
    const auto editor = editor_.lock();
    if (const auto queue = editor ? editor->notificationsQueueController() : nullptr)
        queue->scheduleBlinkInformation(text, kind);
}
