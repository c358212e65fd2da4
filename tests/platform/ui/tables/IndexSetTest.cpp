/*
 * Checks IndexSet, a sorted collection of unique long indexes, against a std::set filled one index
 * at a time by oneByOne. The table-driven tests give both sides the same singles and ranges, then
 * compare the whole contents, the count and the two ends. In the first test singles go in before
 * ranges, so a range has to merge with what is already there. Further tests compare the factory
 * functions with repeated addIndex, and add ranges again after a removal.
 */
#include "platform/ui/tables/IndexSet.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

using platform::IndexSet;

namespace {

// What a set built from ranges must hold: every index of every range, once,
// in order — as adding the indexes one by one into a sorted set gives.
std::vector<long> oneByOne(const std::vector<std::pair<long, long>>& ranges, const std::vector<long>& singles)
{
    std::set<long> reference;
    // A zero or negative length runs the inner loop no times, so {5, -4} adds nothing, and the
    // same is expected of the set under test.
    for (const auto& [location, length] : ranges)
        for (long i = 0; i < length; ++i)
            reference.insert(location + i);
    reference.insert(singles.begin(), singles.end());
    return {reference.begin(), reference.end()};
}

struct RangeCase {
    const char* name;
    std::vector<long> singlesFirst;  // added one at a time before the ranges
    std::vector<std::pair<long, long>> ranges;
};

TEST(IndexSetTest, RangesHoldWhatAddingEachIndexWouldHold)
{
    // Overlaps count once: {0, 5}, {3, 5} and {1, 2} together hold 0 to 7, eight indexes. In the
    // huge case 500'000 already lies in the first range and the second reaches 1'000'009, so
    // 1'000'010 indexes are expected.
    const std::vector<RangeCase> cases = {
        {"empty range", {}, {{5, 0}}},
        {"negative length", {3}, {{5, -4}}},
        {"one range", {}, {{2, 4}}},
        {"adjacent ranges", {}, {{0, 3}, {3, 3}, {6, 1}}},
        {"overlapping ranges", {}, {{0, 5}, {3, 5}, {1, 2}}},
        {"ranges in reverse order", {}, {{20, 5}, {10, 5}, {0, 5}}},
        {"range over existing singles", {1, 4, 9, 30}, {{3, 10}}},
        {"range before and after singles", {10, 11}, {{0, 2}, {40, 3}}},
        {"range swallowing everything", {2, 3, 7}, {{0, 100}}},
        {"range starting at a single", {5}, {{5, 3}}},
        {"range ending at a single", {8}, {{5, 3}}},
        {"huge range", {500'000}, {{0, 1'000'000}, {999'990, 20}}},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        IndexSet set;
        for (long index : c.singlesFirst)
            set.addIndex(index);
        for (const auto& [location, length] : c.ranges)
            set.addIndexesInRange(location, length);
        EXPECT_EQ(set.indexes(), oneByOne(c.ranges, c.singlesFirst));
        const std::vector<long> expected = oneByOne(c.ranges, c.singlesFirst);
        EXPECT_EQ(set.count(), long(expected.size()));
        // Only the "empty range" case gets here with nothing in the set; both ends must then be
        // -1.
        EXPECT_EQ(set.firstIndex(), expected.empty() ? -1 : expected.front());
        EXPECT_EQ(set.lastIndex(), expected.empty() ? -1 : expected.back());
    }
}

TEST(IndexSetTest, SingleRangeEqualsTheSameIndexesAddedOneByOne)
{
    for (const auto& [location, length] : std::vector<std::pair<long, long>>{{0, 0}, {0, 1}, {7, 64}, {3, 5000}}) {
        IndexSet byOne;
        for (long i = 0; i < length; ++i)
            byOne.addIndex(location + i);
        EXPECT_EQ(IndexSet::indexSetWithIndexesInRange(location, length), byOne);
    }
}

TEST(IndexSetTest, IndexesAddedInAnyOrderStaySortedAndUnique)
{
    const std::vector<std::vector<long>> orders = {
        {},
        {4},
        {1, 2, 3, 4},
        {4, 3, 2, 1},
        {5, 1, 5, 3, 1, 9, 0},
        {10, 20, 15, 20, 25, 5},
    };
    for (const auto& order : orders) {
        const std::vector<long> expected = oneByOne({}, order);
        IndexSet byOne;
        for (long index : order)
            byOne.addIndex(index);
        EXPECT_EQ(byOne.indexes(), expected);
        EXPECT_EQ(IndexSet::withIndexes(order).indexes(), expected);
    }
}

TEST(IndexSetTest, RemovingAndContainingAfterRanges)
{
    IndexSet set = IndexSet::indexSetWithIndexesInRange(10, 10);
    set.addIndex(3);
    set.removeIndex(12);
    set.removeIndex(40);  // not there: nothing changes
    EXPECT_EQ(set.description(), QStringLiteral("[3, 10, 11, 13, 14, 15, 16, 17, 18, 19]"));
    EXPECT_TRUE(set.containsIndex(3));
    EXPECT_FALSE(set.containsIndex(12));
    // Covers 11, still present, and 12, removed above: only 12 is new, so the ten indexes left
    // become 11.
    set.addIndexesInRange(11, 2);
    EXPECT_TRUE(set.containsIndex(12));
    EXPECT_EQ(set.count(), 11);
}

}  // namespace
