/*
 * Keeps an outline as plain category ids and hidden flags, and lets tests read back what the
 * categories controller and the filter did to it. Category changes go through setCategory, which
 * registers their undo; filtering changes only the hidden flags and registers nothing. Many calls
 * leave a text in a shared log, so tests can check their order across both interfaces, while
 * others are counted or collected in lists of their own. An instance must be owned by a
 * shared_ptr, because registering undo calls shared_from_this.
 */
#pragma once

#include "accessories/KQCategoriesEditor.h"
#include "accessories/KQCategoriesViewController.h"
#include "accessories/KQCategoryFilterController.h"
#include "accessories/KQCategoryFilterEditor.h"
#include "platform/core/runtime/UndoManager.h"

#include <QStringList>
#include <memory>
#include <vector>

// An editor as the categories and the filter see it: items with a category
// and a hidden flag, an undo manager, and a log of the calls that reach it.
// Clearing and renumbering register their undo in the open group, as the
// real editor does.
class FakeAccessoriesEditor : public KQCategoriesEditor,
                              public KQCategoryFilterEditor,
                              public std::enable_shared_from_this<FakeAccessoriesEditor> {
public:
    struct Item {
        // A position in the controller's category list, or -1 for an item without a category.
        int category = -1;
        bool hidden = false;
    };
    std::vector<Item> items;
    QStringList calls;
    std::shared_ptr<platform::UndoManager> undo = std::make_shared<platform::UndoManager>();
    std::shared_ptr<KQCategoriesViewController> categories;
    std::shared_ptr<KQCategoryFilterController> filter;
    bool activeItemShown = true;
    // Set to false, it makes filterItemsIncludingCategories answer an empty outcome and leave the
    // hidden flags as they were.
    bool filterOperationRuns = true;
    std::vector<std::pair<QString, unsigned>> notices;
    // What the category bar and panels reach.
    std::shared_ptr<platform::Window> window;
    std::shared_ptr<KQEditorAccessoryViewsController> bars;
    int menuUpdates = 0;
    std::vector<int> assignedToSelected;
    int colorRefreshes = 0;

    std::vector<int> itemCategories() const
    {
        std::vector<int> ids;
        for (const Item& item : items)
            ids.push_back(item.category);
        return ids;
    }
    std::vector<bool> itemHiddenFlags() const
    {
        std::vector<bool> flags;
        for (const Item& item : items)
            flags.push_back(item.hidden);
        return flags;
    }

    // KQCategoriesEditor
    void removeCategoryFromItems(int categoryId) override
    {
        calls << QStringLiteral("removeCategoryFromItems %1").arg(categoryId);
        // Only items that had the category change, so only they register an undo step.
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].category == categoryId)
                setCategory(i, -1);
        }
    }
    void replaceCategory_withCategory(int oldCategoryId, int newCategoryId) override
    {
        calls << QStringLiteral("replaceCategory %1 %2").arg(oldCategoryId).arg(newCategoryId);
        // Afterwards items of the old and the new id cannot be told apart. When category 1 is
        // removed, its items must therefore be cleared before 2 is replaced by 1.
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].category == oldCategoryId)
                setCategory(i, newCategoryId);
        }
    }
    void refeshCategories() override { calls << QStringLiteral("refeshCategories"); }
    std::vector<OutlineItemCategory> outlineItemCategories() const override
    {
        std::vector<OutlineItemCategory> states;
        for (const Item& item : items)
            states.push_back({item.category, item.hidden});
        return states;
    }
    std::shared_ptr<platform::UndoManager> undoManager() const override { return undo; }
    std::shared_ptr<KQCategoryFilterController> categoryFilterController() const override { return filter; }
    std::shared_ptr<platform::Window> docWindow() const override { return window; }
    std::shared_ptr<KQEditorAccessoryViewsController> accessoryViewsController() const override { return bars; }
    void updateMenuBarForDocument() override { ++menuUpdates; }
    void addCategoryToSelected(int categoryId) override { assignedToSelected.push_back(categoryId); }
    void refeshCategoryColors() override { ++colorRefreshes; }

    // KQCategoryFilterEditor
    void unhoist() override { calls << QStringLiteral("unhoist"); }
    FilterOutcome filterItemsIncludingCategories(const platform::Array& categoryIds) override
    {
        QStringList ids;
        for (const platform::Value& id : categoryIds)
            ids << QString::number(id.intValue());
        // Logged before the check below, so a filter that does not run still shows in the log.
        calls << QStringLiteral("filter {%1}").arg(ids.join(QLatin1Char(',')));
        if (!filterOperationRuns)
            return {};
        int visible = 0;
        for (Item& item : items) {
            // An id of -1 in the list keeps the items without category visible. With the ids {0,
            // -1}, items of the categories 0, 1 and -1 become shown, hidden and shown, and the
            // count is 2.
            item.hidden = !categoryIds.contains(platform::Value(item.category));
            visible += item.hidden ? 0 : 1;
        }
        return {true, visible};
    }
    // Shows every item, including one a test had marked hidden itself.
    void filterItemsDisablingFilter() override
    {
        calls << QStringLiteral("filter off");
        for (Item& item : items)
            item.hidden = false;
    }
    bool effectiveActiveItemIsShown() const override { return activeItemShown; }
    void showShowItemButtonOfEffectiveActiveItem(bool show) override
    {
        calls << QStringLiteral("showItemButton %1").arg(show ? 1 : 0);
    }
    void showFilterHeaderExclusivelyTop() override { calls << QStringLiteral("show header"); }
    void removeFilterHeaderTop() override { calls << QStringLiteral("remove header"); }
    void setCategoryFilterTitle(const QString& title) override { calls << QStringLiteral("title ") + title; }
    std::shared_ptr<KQCategoriesViewController> categoriesController() const override { return categories; }
    void updateCategoriesFilterSubmenu() override { calls << QStringLiteral("update submenu"); }
    void scheduleBlinkInformation(const QString& text, unsigned kind) override { notices.push_back({text, kind}); }

private:
    // Changes one item and registers the way back. The undo step calls this method again, which
    // registers the opposite change in turn, and that is what makes redo work: going from 1 to -1
    // registers 1, and undoing it registers -1. Items are addressed by index, so the list must not
    // be reordered or shortened while such steps are pending.
    void setCategory(size_t index, int categoryId)
    {
        const int previous = items[index].category;
        items[index].category = categoryId;
        undo->registerUndo(shared_from_this(), [index, previous](FakeAccessoriesEditor& self) {
            self.setCategory(index, previous);
        });
        undo->setActionName(QStringLiteral("Set Category"));
    }
};
