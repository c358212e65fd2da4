/*
 * Extends the operations fixture with a category filter, accessory bars and categories that live
 * in memory. moreServices hands the editor factories returning the fixture's own objects, so a
 * test sets and reads the same objects the editor works with. fillWithCategories replaces the
 * outline with items of chosen categories, named finds one of them by its text, and advance moves
 * the virtual clock that SetUp fetched.
 */
#pragma once

#include "editor/KQAccessoryBarsService.h"
#include "editor/KQCategoryFilterService.h"
#include "items/KQItemCategories.h"
#include "platform/ui/views/View.h"
#include "tests/editor/operations/OperationsFixture.h"

#include <QStringList>
#include <algorithm>
#include <memory>
#include <vector>

// A category filter that is on until the editor switches it off; it only
// records, the items stay as they are.
class FakeCategoryFilter : public KQCategoryFilterService {
public:
    bool filterActive() const override { return active; }
    void disableCategoryFilter() override
    {
        // Logged even when the filter is already off, so that a repeated request shows in the
        // list.
        calls << QStringLiteral("disable");
        active = false;
    }
    bool active = false;
    QStringList calls;
};

// The top bars as one ordered stack of views; the bottom stack is not used.
class FakeAccessoryBars : public KQAccessoryBarsService {
public:
    ViewPtr makeAccessoryView(platform::Rect frame, unsigned) override { return std::make_shared<platform::View>(frame); }
    bool accessoryViewVisible(const ViewPtr& view) const override
    {
        // Compares pointers and looks at the top stack alone; a view given to the bottom calls
        // does not count as visible.
        return std::find(top.begin(), top.end(), view) != top.end();
    }
    void addAccessoryViewTop(const ViewPtr& view) override
    {
        // A view added twice keeps its first place and has one entry, so removing it once is
        // enough.
        if (!accessoryViewVisible(view))
            top.push_back(view);
    }
    void removeAccessoryViewTop(const ViewPtr& view, bool) override { std::erase(top, view); }
    // Replaces the whole stack, so the views shown before are no longer visible.
    void showAccessoryViewExclusivelyTop(const ViewPtr& view) override { top = {view}; }
    void addAccessoryViewBottom(const ViewPtr&, bool) override {}
    void removeAccessoryViewBottom(const ViewPtr&, bool) override {}
    void showAccessoryViewExclusivelyBottom(const ViewPtr&, bool) override {}
    void removeAccessoryViewsWithUntilItemActivationLongevity() override {}
    void removeAccessoryViewsWithUntilOtherAccessoryViewAppearsLongevity() override {}
    std::vector<ViewPtr> top;
};

// Five categories, ids 0 to 4.
class FiveCategories : public KQItemCategories {
public:
    // The id for no category, -1, exists too: -1 to 4 are accepted, 5 and -2 are not.
    bool categoryExists(int id) const override { return id >= -1 && id < 5; }
    platform::Array categoriesArray() const override { return {}; }
    std::optional<QString> nameForCategoryId(int id) const override
    {
        // Existing is not enough for a name, as -1 exists without one: 3 gives C3, while -1 and 5
        // give no value.
        return categoryExists(id) && id >= 0 ? std::optional<QString>(QStringLiteral("C%1").arg(id)) : std::nullopt;
    }
    // One pale colour for all, so that texts stay readable on screen.
    platform::Color categoryColorForId(const platform::Value&) const override
    {
        return platform::Color::colorWithSRGBRed(0.85, 0.93, 1.0, 1.0);
    }
};

// The operations fixture with a category filter, top bars and categories.
class FilteringFixture : public OperationsFixture {
protected:
    void SetUp() override
    {
        OperationsFixture::SetUp();
        // advance relies on the shared clock being a VirtualClock by now; for any other kind the
        // cast gives null.
        clock = std::dynamic_pointer_cast<platform::VirtualClock>(platform::Clock::shared());
    }

    KQEditorServices moreServices() override
    {
        KQEditorServices services;
        // The factories capture the fixture, so they may run only while it lives. Each returns the
        // same shared object every time, not a new one per editor.
        services.makeCategoryFilterController = [this](const std::shared_ptr<KQEditorViewController>&) {
            return filter;
        };
        services.makeAccessoryViewsController = [this](const std::shared_ptr<KQEditorViewController>&) {
            return bars;
        };
        services.makeCategoriesController = [this](const std::shared_ptr<KQEditorViewController>&) {
            return categories;
        };
        return services;
    }

    // Items by text, level and category id (-1 for none).
    std::vector<ItemPtr> fillWithCategories(std::initializer_list<std::tuple<const char*, int, int>> items)
    {
        std::vector<ItemPtr> made;
        for (const auto& [text, level, category] : items) {
            made.push_back(makeItem(QString::fromUtf8(text), level));
            // Set before replaceOutline, so that the items go into the outline with their
            // categories in place.
            made.back()->setCategoryByID(category);
        }
        replaceOutline(made);
        return made;
    }

    ItemPtr named(const QString& text) const
    {
        // The first match in outline order is returned, so items need different texts to be told
        // apart; null when no text matches.
        for (const auto& item : editor->outlineList())
            if (item->getItemString() == text)
                return item;
        return nullptr;
    }

    void advance(double seconds) { clock->advance(seconds); }

    std::shared_ptr<platform::VirtualClock> clock;
    std::shared_ptr<FakeCategoryFilter> filter = std::make_shared<FakeCategoryFilter>();
    std::shared_ptr<FakeAccessoryBars> bars = std::make_shared<FakeAccessoryBars>();
    std::shared_ptr<FiveCategories> categories = std::make_shared<FiveCategories>();
};
