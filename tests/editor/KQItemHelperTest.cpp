/*
 * Checks the helper functions that compare two item lists and look for neighbours in them. Lists
 * are written as strings in which a letter stands for one item, so equal letters in two lists mean
 * the very same object and the comparisons work on identity.
 */
#include "editor/KQItemHelper.h"
#include "items/KQItemViewController.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using List = KQItemHelper::ItemList;

class ItemHelperTest : public ::testing::Test {
protected:
    // Lists written as letters, each letter one item.
    List list(const std::string& letters)
    {
        List items;
        for (char c : letters) {
            // The first use of a letter leaves an empty pointer in the map, which is then filled.
            // Later uses within the same test find that item again.
            auto& item = items_[c];
            if (!item)
                item = KQItemViewController::make();
            items.push_back(item);
        }
        return items;
    }
    std::map<char, KQItemHelper::ItemPtr> items_;
};

TEST_F(ItemHelperTest, DiffGivesTheSuffixFromTheFirstDifferenceOrTheMismatchedPositions)
{
    struct Case {
        const char* newList;
        const char* oldList;
        const char* changed;
    };
    // Lists of different length give the new list from the first difference on: ACD against ABCD
    // differs at 1, so CD. Lists of equal length give only the mismatched places: DBCA against
    // ABCD yields D and A, as B and C stand where they were.
    const Case cases[] = {
        {"", "", ""},
        {"ABCD", "", "ABCD"},
        {"", "ABCD", ""},
        {"ABCDE", "ABCD", "E"},       // appended
        {"XABCD", "ABCD", "XABCD"},   // inserted at the top
        {"ABC", "ABCD", ""},          // last removed: a prefix of the old list
        {"ACD", "ABCD", "CD"},        // removed in the middle
        {"ACBD", "ABCD", "CB"},       // neighbours swapped
        {"DBCA", "ABCD", "DA"},       // first and last swapped
        {"ABCD", "ABCD", ""},
    };
    for (const Case& c : cases) {
        List expected = list(c.changed);
        EXPECT_EQ(KQItemHelper::diffItems_toItems(list(c.newList), list(c.oldList)), expected)
            << c.newList << " from " << c.oldList;
    }
}

TEST_F(ItemHelperTest, NearestMatchingItemBeforeAndAfter)
{
    const List items = list("ABCD");
    const auto any = [](const KQItemHelper::ItemPtr&) { return true; };
    const auto isA = [&](const KQItemHelper::ItemPtr& item) { return item == items[0]; };
    // The search goes backwards from C and passes over B, which fails the condition, to reach A.
    EXPECT_EQ(KQItemHelper::itemBeforeItem_inItems_matchingCondition(items[2], items, isA), items[0]);
    EXPECT_EQ(KQItemHelper::itemBeforeItem_inItems_matchingCondition(items[0], items, any), nullptr);
    // An item that is not in the list has no neighbour, even when the condition accepts
    // everything.
    EXPECT_EQ(KQItemHelper::itemBeforeItem_inItems_matchingCondition(list("X")[0], items, any), nullptr);
    EXPECT_EQ(KQItemHelper::itemAfterItem_inItems_matchingCondition(items[1], items, any), items[2]);
    EXPECT_EQ(KQItemHelper::itemAfterItem_inItems_matchingCondition(items[3], items, any), nullptr);
}

TEST_F(ItemHelperTest, NeighbourChanges)
{
    const List before = list("ABCD");
    const List after = list("BACD");
    const auto item = [&](char c) { return list(std::string(1, c))[0]; };
    EXPECT_TRUE(KQItemHelper::neighborBeforeChangedOfItem_From_To(item('B'), before, after));   // now first
    EXPECT_FALSE(KQItemHelper::neighborBeforeChangedOfItem_From_To(item('D'), before, after));
    EXPECT_TRUE(KQItemHelper::neighborBeforeChangedOfItem_From_To(item('C'), before, after));   // A became B
    EXPECT_TRUE(KQItemHelper::neighborBeforeChangedOfItem_From_To(item('X'), before, after));   // absent
    // Having no neighbour in both lists counts as unchanged, whereas the absent X above counts as
    // changed.
    EXPECT_FALSE(KQItemHelper::neighborAfterChangedOfItem_From_To(item('D'), before, after));   // last in both
    // A was followed by B and is now followed by C.
    EXPECT_TRUE(KQItemHelper::neighborAfterChangedOfItem_From_To(item('A'), before, after));
    EXPECT_FALSE(KQItemHelper::neighborAfterChangedOfItem_From_To(item('C'), before, after));
}

}  // namespace
