/*
 * Checks what a KQItemsFetcher answers about an outline: which items form the group under another,
 * what stands above an item, which visible item is nearest, and which one a content name means.
 * The fixture joins a fetcher to a fake outline, which tests fill with addLevels, one level per
 * item in list order. Answers are turned back into list positions, so expectations read as index
 * lists. The last test drops the outline to see what the fetcher answers alone.
 */
#include "FakeOutlineSource.h"
#include "editor/KQItemsFetcher.h"

#include <gtest/gtest.h>

namespace {

using Positions = std::vector<int>;

class ItemsFetcherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        outline = std::make_shared<FakeOutlineSource>();
        fetcher = std::make_shared<KQItemsFetcher>();
        fetcher->setEditor(outline);
    }
    Positions positions(const KQItemsFetcher::Items& list) const { return outline->positionsOf(list); }
    int position(const KQItemViewControllerPtr& item) const { return item ? outline->positionOf(item) : -1; }

    // This is the owning pointer that the last test resets. The fetcher must then act as if it had
    // no editor, so it may not keep the outline alive itself.
    std::shared_ptr<FakeOutlineSource> outline;
    std::shared_ptr<KQItemsFetcher> fetcher;
};

// Every structure answer for each item of one outline: -1 stands for "none".
struct StructureCase {
    int item;
    Positions subitems;
    // Only subitems exactly one level deeper; deeper ones count in subitems and hasSubitems alone.
    Positions direct;
    bool hasSubitems;
    // One past the last subitem, or the item's own index plus one when it has none.
    int indexAfterGroup;
    int superItem;
    // Outermost first, so the last entry is the same item as superItem.
    Positions superItems;
};

// Asks by item and by index where both forms exist, so the two must agree. Each case's item has to
// be a valid position in the outline.
void expectStructure(const KQItemsFetcher& fetcher, const FakeOutlineSource& outline,
                     const std::vector<StructureCase>& cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.item);
        const auto& item = outline.items[size_t(c.item)];
        EXPECT_EQ(outline.positionsOf(fetcher.subitemsOfItem(item)), c.subitems);
        EXPECT_EQ(outline.positionsOf(fetcher.subitemsOfIndex(c.item)), c.subitems);
        EXPECT_EQ(outline.positionsOf(fetcher.directSubitemsOfItem(item)), c.direct);
        EXPECT_EQ(fetcher.checkSubitemsOfItem(item), c.hasSubitems);
        EXPECT_EQ(fetcher.checkSubitemsOfIndex(c.item), c.hasSubitems);
        EXPECT_EQ(fetcher.getIndexAfterSubitemsOf(item), c.indexAfterGroup);
        const auto super = fetcher.getSuperItemOfSubitem(item);
        EXPECT_EQ(super ? outline.positionOf(super) : -1, c.superItem);
        EXPECT_EQ(outline.positionsOf(fetcher.getSuperItemsOfSubitem(item)), c.superItems);
    }
}

TEST_F(ItemsFetcherTest, GroupsFollowFromLevelsAlone)
{
    outline->addLevels({0, 1, 2, 1, 0});
    expectStructure(*fetcher, *outline,
                    {
                        {0, {1, 2, 3}, {1, 3}, true, 4, -1, {}},
                        {1, {2}, {2}, true, 3, 0, {0}},
                        {2, {}, {}, false, 3, 1, {0, 1}},
                        {3, {}, {}, false, 4, 0, {0}},
                        {4, {}, {}, false, 5, -1, {}},
                    });
}

TEST_F(ItemsFetcherTest, ALevelJumpStillBelongsToTheGroup)
{
    // Item 1 sits two levels deeper than its super item; item 2 is a direct
    // subitem although it comes after the deeper one.
    outline->addLevels({0, 2, 1, 3, 0});
    // Item 3, at level 3, is in the group of item 2, at level 1, but not direct. Going up from it,
    // item 1 at level 2 is passed over because item 2 already stands between them.
    expectStructure(*fetcher, *outline,
                    {
                        {0, {1, 2, 3}, {2}, true, 4, -1, {}},
                        {1, {}, {}, false, 2, 0, {0}},
                        {2, {3}, {}, true, 4, 0, {0}},
                        {3, {}, {}, false, 4, 2, {0, 2}},
                    });
}

TEST_F(ItemsFetcherTest, IndicesOutsideTheListHaveNoSubitems)
{
    outline->addLevels({0, 1});
    for (int index : {2, 7, -1}) {
        SCOPED_TRACE(index);
        EXPECT_TRUE(fetcher->subitemsOfIndex(index).empty());
        EXPECT_FALSE(fetcher->checkSubitemsOfIndex(index));
    }
}

TEST_F(ItemsFetcherTest, SuperItemsGoByPositionEvenWhenTheStoredIndexIsStale)
{
    outline->addLevels({0, 1, 2});
    // Mid-transaction: the list changed before the renumbering.
    outline->items[2]->setIndex(0);
    outline->items[0]->setIndex(2);
    // Going by the stored index 0, item 2 would seem to be first and have nothing above it.
    EXPECT_EQ(position(fetcher->getSuperItemOfSubitem(outline->items[2])), 1);
    EXPECT_EQ(positions(fetcher->getSuperItemsOfSubitem(outline->items[2])), (Positions{0, 1}));

    // Its index is a valid one and its level would fit under item 1, yet it isn't in the list, so
    // no super item may be found.
    auto stranger = KQItemViewController::make();
    stranger->setLayer(3);
    stranger->setIndex(2);
    EXPECT_EQ(fetcher->getSuperItemOfSubitem(stranger), nullptr);
    EXPECT_TRUE(fetcher->getSuperItemsOfSubitem(stranger).empty());
    EXPECT_EQ(fetcher->getSuperItemOfSubitem(nullptr), nullptr);
}

// Where no visible item lies in a direction, the expected answer is the starting index itself, not
// -1.
struct NeighbourCase {
    std::vector<int> hidden;
    int from;
    int before;
    int after;
};

TEST_F(ItemsFetcherTest, VisibleNeighboursSkipHiddenItemsAndStayPutAtTheEnds)
{
    const std::vector<NeighbourCase> cases = {
        {{}, 2, 1, 3},
        {{1, 2}, 3, 0, 4},
        {{1, 2}, 0, 0, 3},
        {{}, 4, 3, 4},
        {{3, 4}, 2, 1, 2},
        // Every item but one hidden: both answers are the index given.
        {{0, 1, 3, 4}, 2, 2, 2},
    };
    outline->addLevels({0, 0, 0, 0, 0});
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " with " << c.hidden.size() << " hidden");
        // The cases share one outline, so what the case before has hidden must be shown again
        // first.
        for (const auto& item : outline->items)
            item->setItemIsHidden(false);
        for (int h : c.hidden)
            outline->items[size_t(h)]->setItemIsHidden(true);
        EXPECT_EQ(fetcher->indexOfNextItemVisibleBeforeIndex(c.from), c.before);
        EXPECT_EQ(fetcher->indexOfNextItemVisibleAfterIndex(c.from), c.after);
        const auto& item = outline->items[size_t(c.from)];
        EXPECT_EQ(position(fetcher->nextItemVisibleBeforeItem(item)), c.before);
        EXPECT_EQ(position(fetcher->nextItemVisibleAfterItem(item)), c.after);
    }
}

TEST_F(ItemsFetcherTest, ContentNamesNameItemsByIndex)
{
    outline->addLevels({0, 1, 0});
    EXPECT_EQ(fetcher->itemForContentName(QStringLiteral("items.index.2")), outline->items[2]);
    EXPECT_EQ(fetcher->itemForContentName(QStringLiteral("items.index.3")), nullptr);
    EXPECT_EQ(fetcher->itemForContentName(QStringLiteral("items.index.x")), nullptr);
}

TEST_F(ItemsFetcherTest, WithoutAnEditorEveryListIsEmpty)
{
    outline->addLevels({0, 1});
    // Holding the item here keeps it usable after the outline is gone.
    const auto item = outline->items[1];
    outline.reset();
    EXPECT_TRUE(fetcher->subitemsOfIndex(0).empty());
    EXPECT_EQ(fetcher->getSuperItemOfSubitem(item), nullptr);
    // Without a list, an index or item comes back as given.
    EXPECT_EQ(fetcher->indexOfNextItemVisibleAfterIndex(0), 0);
    EXPECT_EQ(fetcher->nextItemVisibleBeforeItem(item), item);
    EXPECT_EQ(fetcher->getIndexAfterSubitemsOf(item), 0);
    EXPECT_EQ(fetcher->itemForContentName(QStringLiteral("items.index.1")), nullptr);
}

}  // namespace
