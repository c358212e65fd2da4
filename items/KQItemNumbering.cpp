/*
 * Logs edits to a list and carries old positions through them. The edit methods append to edits_,
 * which advances now(), and follow replays the records from a position's stamp up to the given
 * end.
 */
#include "items/KQItemNumbering.h"
#include <algorithm>

void KQItemNumbering::inserted(size_t position)
{
    edits_.push_back({Kind::Insert, position, 0, 0});
}

void KQItemNumbering::removed(size_t position)
{
    edits_.push_back({Kind::Remove, position, 0, 0});
}

void KQItemNumbering::moved(size_t from, size_t to)
{
    if (from != to)
        edits_.push_back({Kind::Move, from, to, 0});
}

void KQItemNumbering::replaced(size_t from, size_t oldCount, size_t newCount)
{
    edits_.push_back({Kind::Replace, from, oldCount, newCount});
}

long KQItemNumbering::follow(long position, quint32 stamp, quint32 until) const
{
    // base_ starts at 1, so stamp 0 ends here too.
    if (stamp < base_ || position < 0)
        return -1;
    const size_t last = std::min<size_t>(size_t(until - base_), edits_.size());
    size_t p = size_t(position);
    const size_t first = size_t(stamp - base_);
    if (last > first)
        followed_ += last - first;
    for (size_t i = first; i < last; ++i) {
        const Edit& e = edits_[i];
        switch (e.kind) {
        case Kind::Insert:
            if (p >= e.a)
                ++p;
            break;
        case Kind::Remove:
            if (p == e.a)
                return -1;
            if (p > e.a)
                --p;
            break;
        case Kind::Move:
            // Moving 1 to 3 takes 1 to 3, 2 to 1 and 3 to 2; the target counts positions after the
            // item has left its old place.
            if (p == e.a)
                p = e.b;
            else if (e.a < e.b && p > e.a && p <= e.b)
                --p;
            else if (e.b < e.a && p >= e.b && p < e.a)
                ++p;
            break;
        case Kind::Replace:
            // With a = 2, b = 3 and c = 1, position 5 becomes 3, position 4 is lost and position 1
            // stays.
            if (p >= e.a + e.b)
                p = p - e.b + e.c;
            else if (p >= e.a)
                return -1;
            break;
        }
    }
    return long(p);
}
