#pragma once

#include <cstddef>
#include <utility>
#include <vector>

// The fewest row moves that bring a stretch of rows into a new order. The
// rows that already stand in the new order among themselves (the longest
// such run) stay; every other row is moved once, to just after the row that
// precedes it in the new order. Ties between equally long runs are settled
// the same way every time.
class KQRowReordering {
public:
    // source[i] is the row that belongs at position i, counted in the rows
    // as they stand; source is a permutation of 0..n-1. Each move is a pair
    // (from, to) of rows as they stand when it is made: the row at from is
    // taken out and put back so that it ends at to.
    static std::vector<std::pair<size_t, size_t>> moves(const std::vector<size_t>& source);
};
