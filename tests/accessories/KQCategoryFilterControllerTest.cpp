/*
 * Tests the category filter against an editor that logs the calls it gets, so that both the list
 * of filtered ids and the order of the editor's reactions can be compared. A test creates
 * categories and items with withCategories, changes the filter by adding, removing, inverting or
 * pushing a menu entry, then reads back the ids, hidden flags, notices or log. The log grows
 * through a test, so it is cleared before a later step is checked. Tests that loop over cases call
 * SetUp again to start each case afresh.
 */
#include "accessories/KQCategoryFilterController.h"

#include "CategoriesFixture.h"
#include "platform/ui/menus/Menu.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/views/Application.h"
#include "tests/support/Printers.h"

#include <gtest/gtest.h>

using platform::Array;
using platform::Value;

namespace {

class CategoryFilterTest : public CategoriesFixture {
protected:
    // Copies the ids in list order, which is the order they were added. A filter that has no list
    // yet gives an empty vector too, so a test that must tell the two apart asks
    // categoryIdsActiveInFilter itself.
    std::vector<int> filtered() const
    {
        std::vector<int> ids;
        if (filter->categoryIdsActiveInFilter()) {
            for (const Value& id : *filter->categoryIdsActiveInFilter())
                ids.push_back(id.intValue());
        }
        return ids;
    }

};

TEST_F(CategoryFilterTest, AddingACategoryWithItemsFiltersAndShowsTheHeader)
{
    // Items are given by category id, with -1 for none. Work is 0 and Home is 1, so filtering by 1
    // keeps just the middle item and the hidden flags come out as true, false, true.
    withCategories({"Work", "Home"}, {{0}, {1}, {-1}});
    EXPECT_FALSE(filter->categoryIdsActiveInFilter());

    filter->addCategoryToFilterAndActivateById(1);

    EXPECT_TRUE(filter->filterActive());
    EXPECT_TRUE(filter->categoryActiveInFilterById(1));
    EXPECT_FALSE(filter->categoryActiveInFilterById(0));
    EXPECT_EQ(editor->itemHiddenFlags(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(editor->calls, (QStringList{"unhoist", "filter {1}", "showItemButton 1", "show header", "title Home",
                                          "update submenu"}));
    EXPECT_EQ(categories->drawing, QStringList{"footer"});
}

TEST_F(CategoryFilterTest, AHiddenActiveItemGetsNoShowItemButton)
{
    withCategories({"Work"}, {{0}});
    editor->activeItemShown = false;
    filter->addCategoryToFilterAndActivateById(0);
    EXPECT_FALSE(editor->calls.contains(QStringLiteral("showItemButton 1")));
}

TEST_F(CategoryFilterTest, AFilterThatWouldShowNothingGoesOffWithANotice)
{
    struct Case {
        int categoryId;
        QString notice;
    };
    // Both items are in Home, id 0, so neither Work nor the -1 entry matches an item. The -1 entry
    // has a display name of its own for the notice.
    const std::vector<Case> cases{
        {1, "No items in category Work"},
        {-1, "No items in category No Category"},
    };
    for (const Case& c : cases) {
        SetUp();
        withCategories({"Home", "Work"}, {{0}, {0}});
        filter->addCategoryToFilterAndActivateById(c.categoryId);
        EXPECT_FALSE(filter->filterActive());
        ASSERT_EQ(editor->notices.size(), 1u);
        EXPECT_EQ(editor->notices[0].first, c.notice);
        EXPECT_EQ(editor->notices[0].second, 0u);
        EXPECT_EQ(editor->itemHiddenFlags(), (std::vector<bool>{false, false}));
        EXPECT_TRUE(editor->calls.contains(QStringLiteral("remove header")));
        EXPECT_FALSE(editor->calls.contains(QStringLiteral("show header")));
    }
}

TEST_F(CategoryFilterTest, AnOperationThatDoesNotRunLeavesTheListChangedButShowsNoHeader)
{
    withCategories({"Work"}, {{0}});
    editor->filterOperationRuns = false;
    filter->addCategoryToFilterAndActivateById(0);
    // The id goes into the list before the operation is tried and stays there when it does not
    // run. The log stops after the filter call: no header, title or submenu update follows.
    EXPECT_EQ(filtered(), std::vector<int>{0});
    EXPECT_EQ(editor->calls, (QStringList{"unhoist", "filter {0}"}));
    EXPECT_TRUE(editor->notices.empty());
}

TEST_F(CategoryFilterTest, HeaderTitles)
{
    struct Case {
        QStringList names;
        std::vector<int> ids;
        QString title;
    };
    // Names follow the order in which ids were added, not the id order: {1, 0} gives the second
    // name first. Line breaks inside a name are dropped without a space, in the \n and \r\n forms
    // as well as the Unicode ones.
    const std::vector<Case> cases{
        {{"A"}, {0, -1}, "A, No Category"},
        {{"Home\nwork"}, {0}, "Homework"},
        {{"a\r\nb", QString::fromUtf8("c\u2028d\u2029e\u0085f")}, {1, 0}, "cdef, ab"},
        {{"A", "B"}, {1, 7, 0}, "B, A"},  // an id without category adds nothing
        {{"A"}, {}, ""},
    };
    for (const Case& c : cases) {
        SetUp();
        // Ids 0, 1 and -1 each have an item, so no add in these cases switches the filter off and
        // clears the title.
        withCategories(c.names, {{0}, {1}, {-1}});
        EXPECT_EQ(filter->categoriesHeaderTitle(), QString()) << "no list yet";
        for (int id : c.ids)
            filter->addCategoryToFilterAndActivateById(id);
        ASSERT_EQ(filter->filterActive(), !c.ids.empty());
        EXPECT_EQ(filter->categoriesHeaderTitle(), c.title);
    }
}

TEST_F(CategoryFilterTest, RemovingIds)
{
    withCategories({"A", "B", "C"}, {{0}, {1}, {2}});
    filter->removeCategoryFromFilterById(0);
    EXPECT_TRUE(editor->calls.isEmpty()) << "without a list nothing happens";

    filter->addCategoryToFilterAndActivateById(0);
    filter->addCategoryToFilterAndActivateById(2);
    editor->calls.clear();
    filter->removeCategoryFromFilterById(0);
    EXPECT_EQ(filtered(), std::vector<int>{2});
    EXPECT_EQ(editor->itemHiddenFlags(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(editor->calls, (QStringList{"filter {2}", "show header", "title C", "update submenu"}));

    // An id that is not in the list filters again all the same.
    editor->calls.clear();
    filter->removeCategoryFromFilterById(1);
    EXPECT_EQ(editor->calls, (QStringList{"filter {2}", "show header", "title C", "update submenu"}));

    editor->calls.clear();
    // Taking out the last id does not filter by an empty list, which would hide everything; it
    // switches the filter off and shows all three items again.
    filter->removeCategoryFromFilterById(2);
    EXPECT_FALSE(filter->filterActive());
    EXPECT_EQ(editor->calls, (QStringList{"filter off", "remove header", "showItemButton 0", "update submenu"}));
    EXPECT_EQ(editor->itemHiddenFlags(), (std::vector<bool>{false, false, false}));
}

TEST_F(CategoryFilterTest, SwitchingOffWhenOffDoesNothing)
{
    filter->disableCategoryFilter();
    EXPECT_TRUE(editor->calls.isEmpty());
}

TEST_F(CategoryFilterTest, Inverting)
{
    struct Case {
        std::vector<int> before;
        std::vector<int> after;
    };
    // The inverse runs over the categories in id order with -1 at the end, so {0} becomes {1, 2,
    // -1}. Starting from nothing leaves -1 out, although an item without category exists.
    // Inverting a full list empties it, and the filter is then off.
    const std::vector<Case> cases{
        {{0}, {1, 2, -1}},
        {{}, {0, 1, 2}},
        {{0, 1, 2, -1}, {}},
        {{2, -1}, {0, 1}},
    };
    for (const Case& c : cases) {
        SetUp();
        withCategories({"A", "B", "C"}, {{0}, {1}, {2}, {-1}});
        for (int id : c.before)
            filter->addCategoryToFilterAndActivateById(id);
        filter->pushInvertFilter();
        EXPECT_EQ(filtered(), c.after);
        EXPECT_EQ(filter->filterActive(), !c.after.empty());
    }
}

TEST_F(CategoryFilterTest, InvertingPastCategoriesWithoutItems)
{
    // A and B have no items: each is added while the list is empty, shows its
    // notice and switches the filter off again; C starts the filter.
    withCategories({"A", "B", "C", "D"}, {{2}, {3}});
    filter->pushInvertFilter();
    EXPECT_EQ(filtered(), (std::vector<int>{2, 3}));
    ASSERT_EQ(editor->notices.size(), 2u);
    EXPECT_EQ(editor->notices[0].first, QStringLiteral("No items in category A"));
    EXPECT_EQ(editor->notices[1].first, QStringLiteral("No items in category B"));
}

TEST_F(CategoryFilterTest, TheMenuEntryAtAnIndexTogglesThatCategory)
{
    withCategories({"A", "B", "C"}, {{0}, {1}, {2}});
    auto categoryMenu = platform::Menu::make();
    for (const char* name : {"A", "B", "C"})
        categoryMenu->addItem(platform::MenuItem::make(QString::fromLatin1(name), "pushShowCategoryFilter:"));
    auto filterEntry = platform::MenuItem::make("Filter");
    filterEntry->setTag(600);
    filterEntry->setSubmenu(categoryMenu);
    auto outlineMenu = platform::Menu::make();
    outlineMenu->addItem(platform::MenuItem::make("Other"));
    outlineMenu->addItem(filterEntry);
    auto outlineEntry = platform::MenuItem::make("Outline");
    outlineEntry->setTag(5);
    outlineEntry->setSubmenu(outlineMenu);
    auto mainMenu = platform::Menu::make();
    mainMenu->addItem(platform::MenuItem::make("File"));
    mainMenu->addItem(outlineEntry);
    platform::Application::sharedApplication().setMainMenu(mainMenu);

    // The entry's index in the submenu is the category id, so index 2 is C. Pushing an entry adds
    // an id that is missing, at the end of the list, and removes one that is present: {2}, then
    // {2, 0}, then {0}.
    filter->pushShowCategoryFilter(categoryMenu->itemAtIndex(2));
    EXPECT_EQ(filtered(), std::vector<int>{2});
    filter->pushShowCategoryFilter(categoryMenu->itemAtIndex(0));
    EXPECT_EQ(filtered(), (std::vector<int>{2, 0}));
    filter->pushShowCategoryFilter(categoryMenu->itemAtIndex(2));
    EXPECT_EQ(filtered(), std::vector<int>{0});
    // An item from elsewhere toggles nothing.
    filter->pushShowCategoryFilter(mainMenu->itemAtIndex(0));
    EXPECT_EQ(filtered(), std::vector<int>{0});

    // The application object is shared by the whole process, so the menu is taken away again for
    // the tests that follow.
    platform::Application::sharedApplication().setMainMenu(nullptr);
}

TEST_F(CategoryFilterTest, WithoutAMainMenuTheMenuToggleDoesNothing)
{
    withCategories({"A"}, {{0}});
    // The entry's title matches a category, but a title alone is not enough to toggle it.
    filter->pushShowCategoryFilter(platform::MenuItem::make("A"));
    EXPECT_FALSE(filter->filterActive());
    EXPECT_TRUE(editor->calls.isEmpty());
}

}  // namespace
