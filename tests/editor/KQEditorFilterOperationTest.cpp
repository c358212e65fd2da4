/*
 * Checks how filtering an outline changes which items are displayed, which rows carry separators
 * and marks, and which item is active. The tests share a tree of seven items, run
 * KQFilterItemsOperation objects through perform() and read the result from the editor. They cover
 * the category filter, the item group filter and switching off, along with runs that have no group
 * or an unknown type. Folding comes before the filter whose result depends on it.
 */
#include "editor/operations/KQFilterItemsOperation.h"
#include "items/KQTriangleButton.h"
#include "platform/core/base/Log.h"
#include "platform/ui/controls/TextField.h"
#include "tests/editor/FilteringFixture.h"

namespace {

class FilterOperationTest : public FilteringFixture {
protected:
    // Root(-1) > A(2) > A1(1), B(1) > B1(2), C(2), D(-1)
    void SetUp() override
    {
        FilteringFixture::SetUp();
        fillWithCategories({{"Root", 0, -1},
                            {"A", 1, 2},
                            {"A1", 2, 1},
                            {"B", 1, 1},
                            {"B1", 2, 2},
                            {"C", 0, 2},
                            {"D", 0, -1}});
    }

    // Runs a category filter and returns the operation, so that a test can also read its count and
    // its ready flag afterwards. An empty list of ids is passed on as an empty array, which
    // matches no item.
    std::shared_ptr<KQFilterItemsOperation> categoryFilter(std::initializer_list<int> ids)
    {
        auto operation = std::make_shared<KQFilterItemsOperation>();
        platform::Array list;
        for (int id : ids)
            list.append(platform::Value(id));
        operation->setCategoriesToInclude(list);
        perform(operation);
        return operation;
    }

    void filterOff()
    {
        auto operation = std::make_shared<KQFilterItemsOperation>();
        operation->setDisableFilter(true);
        perform(operation);
    }

    // Collects from the whole outline list, hidden items included, so a separator left on a
    // filtered-out row would show up here too.
    QStringList separators() const
    {
        QStringList texts;
        for (const auto& item : editor->outlineList())
            if (item->drawSeperatorLine())
                texts << item->getItemString();
        return texts;
    }
};

TEST_F(FilterOperationTest, CategoryFilterShowsExactlyTheItemsOfItsCategories)
{
    struct Case {
        std::initializer_list<int> ids;
        QStringList displayed;
        qint64 visible;
    };
    // With {2}, the items A, B1 and C carry category 2, so three rows are displayed and the count
    // is 3. With {4} the row of D is displayed but the count is 0: the count tells the matches,
    // not the rows.
    const Case cases[] = {
        {{2}, {"A", "B1", "C"}, 3},
        {{-1}, {"Root", "D"}, 2},
        {{1, 2}, {"A", "A1", "B", "B1", "C"}, 5},
        {{4}, {"D"}, 0},  // nothing matches: the last item stays displayed
        {{}, {"D"}, 0},
    };
    for (const Case& c : cases) {
        // Each case starts from the unfiltered outline, so the rows hidden by the case before
        // cannot affect it.
        filterOff();
        const auto operation = categoryFilter(c.ids);
        SCOPED_TRACE(c.displayed.join(QLatin1Char(',')).toStdString());
        EXPECT_EQ(displayTexts(), c.displayed);
        EXPECT_EQ(rowTexts(), c.displayed);
        EXPECT_EQ(operation->itemsVisibleInFilterAfterOp(), c.visible);
        EXPECT_TRUE(operation->resultsReady());
        for (const auto& item : editor->outlineList())
            EXPECT_TRUE(item->drawForCategoryFilter());
        // The first displayed item becomes the active one.
        EXPECT_EQ(editor->activeItem(), editor->displayRelevantOutlineItems().front());
        editor->checkOutlineConsistency();
    }
}

TEST_F(FilterOperationTest, SeparatorsMarkWhereFilteredItemsFollowExceptUnderFoldedRows)
{
    categoryFilter({2});
    // A is followed by the hidden A1, B1 by the shown C, C by the hidden D.
    EXPECT_EQ(separators(), (QStringList{"A", "C"}));

    filterOff();
    // With A folded, the hidden A1 after it is no reason for a separator, so only C keeps one.
    named("A")->setSubitemsAreHidden(true);
    categoryFilter({2});
    EXPECT_EQ(separators(), QStringList{"C"});
}

TEST_F(FilterOperationTest, TheLastItemKeepsItsSeparatorSetting)
{
    // D has no item after it that could decide its separator, so the value set here must survive.
    // Root gets one because the hidden A follows it.
    named("D")->setDrawSeperatorLine(true);
    categoryFilter({-1});
    EXPECT_TRUE(named("D")->drawSeperatorLine());
    EXPECT_TRUE(named("Root")->drawSeperatorLine());
}

TEST_F(FilterOperationTest, SwitchingOffShowsAllButFoldedSubitemsAndClearsMarks)
{
    foldDirectly(named("B"));
    categoryFilter({2});
    filterOff();
    // B1 is missing because B is still folded; the filter has not undone the fold.
    EXPECT_EQ(displayTexts(), (QStringList{"Root", "A", "A1", "B", "C", "D"}));
    EXPECT_TRUE(separators().isEmpty());
    for (const auto& item : editor->outlineList())
        EXPECT_FALSE(item->drawForCategoryFilter());
    EXPECT_EQ(rowTexts(), displayTexts());
}

TEST_F(FilterOperationTest, SwitchingOffDrawsEveryGroupAgainAlsoThoseTheFilterHid)
{
    foldDirectly(named("B"));
    // B needs its triangle before the filter runs; the assertion stops the test before a missing
    // one is dereferenced.
    named("B")->redrawDisclosureInterface();
    ASSERT_TRUE(named("B")->disclosureTriangle());
    categoryFilter({2});
    // Filtered rows show no triangles and no counts, hidden or not.
    for (const char* name : {"Root", "A", "B"})
        EXPECT_TRUE(named(name)->disclosureTriangle()->isHidden()) << name;
    EXPECT_TRUE(named("B")->subitemsLabel()->isHidden());

    filterOff();
    for (const char* name : {"Root", "A", "B"})
        EXPECT_FALSE(named(name)->disclosureTriangle()->isHidden()) << name;
    for (const char* name : {"A1", "B1", "C", "D"})
        EXPECT_TRUE(named(name)->disclosureTriangle()->isHidden()) << name;
    EXPECT_FALSE(named("B")->subitemsLabel()->isHidden());
    EXPECT_EQ(named("B")->subitemsLabel()->stringValue(), QStringLiteral("+1"));
}

TEST_F(FilterOperationTest, SwitchingOffKeepsDeeplyFoldedItemsHidden)
{
    // Root folded: everything under it stays hidden, A's fold inside too.
    foldDirectly(named("A"));
    foldDirectly(named("Root"));
    categoryFilter({1});
    filterOff();
    // C and D are on layer 0 like Root, so Root's fold does not cover them.
    EXPECT_EQ(displayTexts(), (QStringList{"Root", "C", "D"}));
}

TEST_F(FilterOperationTest, ItemGroupFilterShowsTheGroupKeepingItsFoldedSubgroups)
{
    foldDirectly(named("B"));
    auto operation = std::make_shared<KQFilterItemsOperation>();
    operation->setFilterType(KQFilterItemsOperation::ItemGroup);
    operation->setItemGroup(named("Root"));
    EXPECT_TRUE(perform(operation));
    // B1 stays out because B is folded, and C and D lie outside Root's group, which leaves four
    // visible items.
    EXPECT_EQ(displayTexts(), (QStringList{"Root", "A", "A1", "B"}));
    EXPECT_EQ(operation->itemsVisibleInFilterAfterOp(), 4);
    EXPECT_EQ(editor->activeItem(), named("Root"));
    // The category marks and separators belong to the category filter only.
    EXPECT_TRUE(separators().isEmpty());
    EXPECT_FALSE(named("Root")->drawForCategoryFilter());
}

TEST_F(FilterOperationTest, ItemGroupFilterWithoutItemChangesNothingButActivatesTheFirstItem)
{
    editor->setActiveItem(named("C"));
    auto operation = std::make_shared<KQFilterItemsOperation>();
    operation->setFilterType(KQFilterItemsOperation::ItemGroup);
    EXPECT_FALSE(perform(operation));
    EXPECT_EQ(displayTexts().size(), 7);
    EXPECT_EQ(editor->activeItem(), named("Root"));
}

TEST_F(FilterOperationTest, AnUnknownTypeIsLoggedAndChangesNothing)
{
    platform::LogCapture::clear();
    editor->setActiveItem(named("C"));
    auto operation = std::make_shared<KQFilterItemsOperation>();
    operation->setFilterType(7);
    EXPECT_FALSE(perform(operation));
    EXPECT_TRUE(platform::LogCapture::contains(QStringLiteral("Unkown filter operation type")));
    EXPECT_EQ(displayTexts().size(), 7);
    // Unlike the group filter without an item, this leaves the active item at C.
    EXPECT_EQ(editor->activeItem(), named("C"));
}

TEST_F(FilterOperationTest, RunningAFilterClearsTheMultipleSelectionAndRegistersNoUndo)
{
    editor->setActiveItem(named("A"));
    editor->setSelectionEndItem(named("C"));
    // Without a selection to begin with, the empty one after the filter would prove nothing.
    ASSERT_FALSE(editor->selectedItems().empty());
    categoryFilter({2});
    EXPECT_TRUE(editor->selectedItems().empty());
    EXPECT_FALSE(undo().canUndo());
    EXPECT_EQ(std::make_shared<KQFilterItemsOperation>()->actionName(), QStringLiteral("Filter Items"));
}

}  // namespace
