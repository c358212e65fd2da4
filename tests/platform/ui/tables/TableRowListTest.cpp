#include "platform/ui/tables/TableRowList.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <vector>

using namespace platform;

namespace {

// The row list against the plain computation it replaces: a vector of rows
// summed from the top. Enough rows that blocks split, and enough removals
// afterwards that they join again.
class TableRowListTest : public ::testing::Test {
protected:
    struct Plain {
        TableRowList::Row* row;
        double height;
    };

    double anyHeight() { return double(random() % 80) * 0.5; }  // zero included; sums stay exact
    long anyIndex(long below) { return below <= 0 ? 0 : long(random() % size_t(below)); }

    void insert(long index)
    {
        TableRowList::Row* row = list.insert(index, std::make_shared<TableRowView>());
        const double height = anyHeight();
        list.setHeight(row, height);
        plain.insert(plain.begin() + index, Plain{row, height});
    }
    void erase(long index)
    {
        list.erase(plain[size_t(index)].row);
        plain.erase(plain.begin() + index);
    }
    void move(long from, long to)
    {
        list.move(from, to);
        const Plain moved = plain[size_t(from)];
        plain.erase(plain.begin() + from);
        plain.insert(plain.begin() + to, moved);
    }
    void changeHeight(long index)
    {
        plain[size_t(index)].height = anyHeight();
        list.setHeight(plain[size_t(index)].row, plain[size_t(index)].height);
    }

    void expectSameAsPlain()
    {
        ASSERT_EQ(list.count(), long(plain.size()));
        double y = 0;
        std::vector<double> tops;
        for (size_t i = 0; i < plain.size(); ++i) {
            ASSERT_EQ(list.at(long(i)), plain[i].row) << i;
            ASSERT_EQ(list.indexOf(plain[i].row), long(i));
            ASSERT_EQ(list.top(long(i), spacing), y) << i;
            ASSERT_EQ(plain[i].row->height(), plain[i].height);
            tops.push_back(y);
            y += plain[i].height + spacing;
        }
        EXPECT_EQ(list.totalHeight(spacing), y);
        EXPECT_EQ(list.at(long(plain.size())), nullptr);
        long visited = 0;
        list.forEach(0, list.count(), [&](TableRowList::Row* row, long index) {
            EXPECT_EQ(row, plain[size_t(index)].row);
            EXPECT_EQ(index, visited++);
        });
        EXPECT_EQ(visited, list.count());
        // Edges exactly on row boundaries, between them and outside.
        std::vector<double> probes{-1, 0, y, y + 1};
        for (size_t k = 0; k < 40 && !tops.empty(); ++k) {
            const double top = tops[size_t(anyIndex(long(tops.size())))];
            probes.insert(probes.end(), {top, top + 0.25, top - 0.25});
        }
        for (double probe : probes) {
            long ending = 0, starting = 0;
            for (size_t i = 0; i < plain.size(); ++i) {
                ending += tops[i] + plain[i].height + spacing <= probe ? 1 : 0;
                starting += tops[i] < probe ? 1 : 0;
            }
            EXPECT_EQ(list.rowsEndingAtOrAbove(probe, spacing), ending) << "y " << probe;
            EXPECT_EQ(list.rowsStartingAbove(probe, spacing), starting) << "y " << probe;
        }
    }

    TableRowList list;
    std::vector<Plain> plain;
    std::mt19937 random{77};
    double spacing = 2;
};

TEST_F(TableRowListTest, GrowingMixedEditsAndShrinkingMatchThePlainSums)
{
    // Grows to about 2,000 rows, mostly inserting in one region so one block
    // keeps splitting, then shrinks to a handful.
    for (int step = 0; step < 6000; ++step) {
        const long rows = list.count();
        const bool shrinking = step >= 3500;
        const int pick = int(random() % 10);
        if (!shrinking && pick < 5)
            insert(pick < 3 ? std::min(rows, 40 + anyIndex(20)) : anyIndex(rows + 1));
        else if (rows > 0 && (shrinking ? pick < 8 : pick < 6))
            erase(anyIndex(rows));
        else if (rows > 1 && pick < 9)
            move(anyIndex(rows), anyIndex(rows));
        else if (rows > 0)
            changeHeight(anyIndex(rows));
        if (step % 500 == 0 || step == 5999)
            expectSameAsPlain();
        ASSERT_FALSE(HasFailure()) << "after step " << step;
    }
    EXPECT_LT(list.count(), 200);
}

TEST_F(TableRowListTest, EmptyListAndZeroSpacing)
{
    spacing = 0;
    expectSameAsPlain();
    EXPECT_EQ(list.top(0, spacing), 0);
    EXPECT_EQ(list.rowsStartingAbove(10, spacing), 0);
    for (int i = 0; i < 300; ++i)
        insert(0);
    expectSameAsPlain();
    while (list.count() > 0)
        erase(list.count() - 1);
    expectSameAsPlain();
}

}  // namespace

// Rows erased together, few (one by one) or many (the blocks laid out
// afresh), leave the same list as erasing them singly; the list then takes
// further edits, and everything erased at once leaves it empty and usable.
// Rows put in together land where inserting them one by one, lowest index
// first, would put them: spread out, in a run, at the start and at the end.
TEST_F(TableRowListTest, InsertingManyRowsAtOnceMatchesThePlainSums)
{
    for (int i = 0; i < 3000; ++i)
        insert(anyIndex(list.count() + 1));
    for (const long take : {5L, 63L, 64L, 900L, 1500L}) {
        const long total = list.count() + take;
        std::vector<long> indexes;
        // Every third position from 10 on, then a run up to the very end.
        for (long i = 0; i < total && long(indexes.size()) < take; ++i)
            if ((i >= 10 && i % 3 == 0 && long(indexes.size()) < take / 2) || i >= total - (take - take / 2))
                indexes.push_back(i);
        if (take == 64)
            indexes.front() = 0;  // the very first position too
        ASSERT_EQ(long(indexes.size()), take);
        const std::vector<TableRowList::Row*> made = list.insertRows(indexes);
        ASSERT_EQ(made.size(), indexes.size());
        for (size_t k = 0; k < indexes.size(); ++k) {
            EXPECT_EQ(made[k]->height(), 0.0);
            EXPECT_EQ(made[k]->view, nullptr);
            plain.insert(plain.begin() + indexes[k], Plain{made[k], 0});
        }
        expectSameAsPlain();
        ASSERT_FALSE(HasFailure()) << "after inserting " << take;
        for (int step = 0; step < 300; ++step) {
            changeHeight(anyIndex(list.count()));
            if (step % 3 == 0)
                erase(anyIndex(list.count()));
            if (step % 5 == 0)
                move(anyIndex(list.count()), anyIndex(list.count()));
        }
        expectSameAsPlain();
        ASSERT_FALSE(HasFailure()) << "editing after inserting " << take;
    }
    // Into an empty list: every row new.
    std::vector<TableRowList::Row*> all;
    for (const Plain& p : plain)
        all.push_back(p.row);
    list.eraseRows(all);
    plain.clear();
    std::vector<long> first100(100);
    for (long i = 0; i < 100; ++i)
        first100[size_t(i)] = i;
    for (TableRowList::Row* row : list.insertRows(first100))
        plain.push_back(Plain{row, 0});
    expectSameAsPlain();
}

TEST_F(TableRowListTest, ErasingManyRowsAtOnceMatchesThePlainSums)
{
    for (int i = 0; i < 3000; ++i)
        insert(anyIndex(list.count() + 1));
    for (const long take : {5L, 63L, 64L, 900L, 1500L}) {
        std::vector<TableRowList::Row*> going;
        std::vector<Plain> staying;
        // Every other row in a middle stretch, and a whole run at the end.
        for (size_t i = 0; i < plain.size(); ++i) {
            const bool goes = long(going.size()) < take && ((i >= 100 && i % 2 == 0) || i + size_t(take) / 4 >= plain.size());
            (goes ? going.push_back(plain[i].row) : staying.push_back(plain[i]));
        }
        list.eraseRows(going);
        plain = staying;
        expectSameAsPlain();
        ASSERT_FALSE(HasFailure()) << "after erasing " << take;
        for (int step = 0; step < 300; ++step) {
            insert(anyIndex(list.count() + 1));
            if (step % 3 == 0)
                changeHeight(anyIndex(list.count()));
            if (step % 5 == 0)
                move(anyIndex(list.count()), anyIndex(list.count()));
        }
        expectSameAsPlain();
        ASSERT_FALSE(HasFailure()) << "editing after erasing " << take;
    }
    std::vector<TableRowList::Row*> all;
    for (const Plain& p : plain)
        all.push_back(p.row);
    list.eraseRows(all);
    plain.clear();
    expectSameAsPlain();
    for (int i = 0; i < 10; ++i)
        insert(anyIndex(list.count() + 1));
    expectSameAsPlain();
}

namespace {

TEST_F(TableRowListTest, HeightsOfManyRowsAtOnceMatchThePlainSums)
{
    for (int i = 0; i < 3000; ++i)
        insert(anyIndex(list.count() + 1));
    struct Case {
        const char* name;
        std::function<bool(size_t)> picks;
    };
    const std::vector<Case> cases = {
        {"none", [](size_t) { return false; }},
        {"one", [](size_t i) { return i == 1234; }},
        {"the first and the last", [&](size_t i) { return i == 0 || i + 1 == plain.size(); }},
        {"every other", [](size_t i) { return i % 2 == 0; }},
        {"a run across blocks", [](size_t i) { return i >= 700 && i < 1900; }},
        {"all", [](size_t) { return true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TableRowList::Row*> rows;
        std::vector<double> heights;
        for (size_t i = 0; i < plain.size(); ++i) {
            if (!c.picks(i))
                continue;
            // Some keep the height they have: those leave their block as it is.
            plain[i].height = i % 7 == 0 ? plain[i].height : anyHeight();
            rows.push_back(plain[i].row);
            heights.push_back(plain[i].height);
        }
        list.setHeights(rows, heights);
        expectSameAsPlain();
        ASSERT_FALSE(HasFailure());
    }
}

TEST_F(TableRowListTest, RowsErasedAndMadeAgainStartEmpty)
{
    // Records are reused: one made after many went must not carry anything
    // of the row it replaces.
    for (int i = 0; i < 600; ++i)
        insert(anyIndex(list.count() + 1));
    std::vector<TableRowList::Row*> all;
    for (const Plain& p : plain)
        all.push_back(p.row);
    std::weak_ptr<TableRowView> oldView = plain.front().row->view;
    list.eraseRows(all);
    plain.clear();
    EXPECT_TRUE(oldView.expired()) << "an erased row lets go of its view";
    std::vector<long> indexes(700);
    for (long i = 0; i < 700; ++i)
        indexes[size_t(i)] = i;
    for (TableRowList::Row* row : list.insertRows(indexes)) {
        EXPECT_EQ(row->height(), 0.0);
        EXPECT_EQ(row->view, nullptr);
        plain.push_back(Plain{row, 0});
    }
    expectSameAsPlain();
    for (int i = 0; i < 40; ++i)
        insert(anyIndex(list.count() + 1));
    expectSameAsPlain();
}

}  // namespace
