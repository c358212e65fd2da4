#pragma once

#include "platform/core/base/Value.h"

#include <QString>
#include <memory>

class KQCategoriesViewController;

// What the category filter asks of its editor: its filter operation, the
// filter header, the active item's show-item button, and the neighbours the
// filter keeps in step (category bar, filter submenu, notification queue).
class KQCategoryFilterEditor {
public:
    // What a filter items operation reports once it has run.
    struct FilterOutcome {
        bool resultsReady = false;
        int itemsVisibleInFilterAfterOp = 0;
    };

    virtual ~KQCategoryFilterEditor() = default;

    virtual void unhoist() = 0;
    // A filter items operation through performEditorOperation: that hides
    // every item outside the categories (ids as numbers, -1 for none).
    virtual FilterOutcome filterItemsIncludingCategories(const platform::Array& categoryIds) = 0;
    // The same operation with the filter disabled: every item shows again.
    virtual void filterItemsDisablingFilter() = 0;

    // Whether there is an effective active item and it is not among the
    // explicitly hidden items.
    virtual bool effectiveActiveItemIsShown() const = 0;
    // The effective active item, if any, shows or hides its show-item button.
    virtual void showShowItemButtonOfEffectiveActiveItem(bool show) = 0;

    // The filter header in the top accessory stack, and its title label.
    virtual void showFilterHeaderExclusivelyTop() = 0;
    virtual void removeFilterHeaderTop() = 0;
    virtual void setCategoryFilterTitle(const QString& title) = 0;

    virtual std::shared_ptr<KQCategoriesViewController> categoriesController() const = 0;
    // The menu controller rebuilds the main menu's filter submenu.
    virtual void updateCategoriesFilterSubmenu() = 0;
    // The notification queue's scheduleBlinkInformation:Kind:.
    virtual void scheduleBlinkInformation(const QString& text, unsigned kind) = 0;
};
