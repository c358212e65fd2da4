/*
 * Checks that the moves given by KQRowReordering::moves turn rows 0 to n-1 into a wanted order, in
 * as few steps as possible. A source list holds, for each new position, the row's old position.
 * The moves are replayed on a plain vector, whose end state must equal the source list, and their
 * number is compared with one worked out separately from the source alone. Fixed cases pin exact
 * counts, seeded random ones vary length and shape, and one long shuffle checks the order only.
 */
#include "editor/KQRowReordering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <set>

namespace {

// The rows as they stand after the moves, each row named by where it stood.
std::vector<size_t> replay(size_t n, const std::vector<std::pair<size_t, size_t>>& moves)
{
    std::vector<size_t> rows(n);
    std::iota(rows.begin(), rows.end(), size_t(0));
    for (const auto& [from, to] : moves) {
        EXPECT_LT(from, n);
        EXPECT_LT(to, n);
        // The expectations above have already failed the test by now; stopping keeps erase and
        // insert inside the vector.
        if (from >= n || to >= n)
            break;
        const size_t row = rows[from];
        rows.erase(rows.begin() + long(from));
        // The target position counts the rows left after the erase: moving 0 to 3 in {0, 1, 2, 3,
        // 4, 5} leaves {1, 2, 3, 4, 5}, and the insert makes {1, 2, 3, 0, 4, 5}.
        rows.insert(rows.begin() + long(to), row);
    }
    return rows;
}

// The fewest moves any reorder needs: the rows outside a longest rising run.
size_t fewestMoves(const std::vector<size_t>& source)
{
    std::vector<size_t> best(source.size(), 1);
    size_t longest = 0;
    for (size_t i = 0; i < source.size(); ++i) {
        // best[i] is the length of the longest rising run, gaps allowed, that ends at i. For {3,
        // 0, 1, 2, 4} it comes to 1, 1, 2, 3, 4, so four rows can stay and one must move.
        for (size_t j = 0; j < i; ++j)
            if (source[j] < source[i])
                best[i] = std::max(best[i], best[j] + 1);
        longest = std::max(longest, best[i]);
    }
    return source.size() - longest;
}

void expectFewestMovesReach(const std::vector<size_t>& source)
{
    const auto moves = KQRowReordering::moves(source);
    EXPECT_EQ(replay(source.size(), moves), source);
    EXPECT_EQ(moves.size(), fewestMoves(source));
    // A move names a position, not a row, so the order is replayed again here to learn which row
    // each move picks up.
    std::set<size_t> moved;
    std::vector<size_t> rows(source.size());
    std::iota(rows.begin(), rows.end(), size_t(0));
    for (const auto& [from, to] : moves) {
        EXPECT_NE(from, to);
        EXPECT_TRUE(moved.insert(rows[from]).second) << "a row moved twice";
        const size_t row = rows[from];
        rows.erase(rows.begin() + long(from));
        rows.insert(rows.begin() + long(to), row);
    }
}

TEST(KQRowReorderingTest, TypicalReorders)
{
    struct Case {
        const char* name;
        std::vector<size_t> source;
        size_t moves;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, 0},
        {"one row", {0}, 0},
        {"in order", {0, 1, 2, 3}, 0},
        {"one row down by three", {1, 2, 3, 0, 4, 5}, 1},
        {"one row up by three", {3, 0, 1, 2, 4}, 1},
        {"first and last swapped", {5, 1, 2, 3, 4, 0}, 2},
        {"a group of two up past five", {5, 6, 0, 1, 2, 3, 4}, 2},
        {"a group of two back down past five", {2, 3, 4, 5, 6, 0, 1}, 2},
        {"reversed", {4, 3, 2, 1, 0}, 4},
        {"neighbours swapped in pairs", {1, 0, 3, 2, 5, 4}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectFewestMovesReach(c.source);
        EXPECT_EQ(KQRowReordering::moves(c.source).size(), c.moves);
    }
}

TEST(KQRowReorderingTest, RandomReordersReachTheNewOrderWithTheFewestMoves)
{
    std::mt19937 random(11);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        // Lengths run from 0 to 39; the cases below that take a remainder by n must skip an empty
        // list.
        const size_t n = random() % 40;
        std::vector<size_t> source(n);
        std::iota(source.begin(), source.end(), size_t(0));
        // Whole shuffles, and the rotations and stretch shuffles moves make.
        switch (round % 3) {
        case 0:
            std::shuffle(source.begin(), source.end(), random);
            break;
        case 1:
            if (n > 0)
                std::rotate(source.begin(), source.begin() + long(random() % n), source.end());
            break;
        default:
            if (n > 0) {
                const size_t from = random() % n;
                // The stretch is 0 to n - from rows long, so it may end at the end of the list but
                // not beyond.
                std::shuffle(source.begin() + long(from), source.begin() + long(from + random() % (n - from + 1)),
                             random);
            }
        }
        expectFewestMovesReach(source);
    }
}

TEST(KQRowReorderingTest, ALongShuffleStillReachesItsOrder)
{
    std::mt19937 random(5);
    std::vector<size_t> source(3000);
    std::iota(source.begin(), source.end(), size_t(0));
    std::shuffle(source.begin(), source.end(), random);
    // The count is not compared here: fewestMoves looks at every pair, about 4.5 million for 3000
    // rows.
    EXPECT_EQ(replay(source.size(), KQRowReordering::moves(source)), source);
}

}  // namespace
