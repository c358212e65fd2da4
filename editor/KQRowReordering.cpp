#include "editor/KQRowReordering.h"

#include <algorithm>

namespace {

// Counts the slots in use below a slot, as slots come and go.
class UsedSlots {
public:
    explicit UsedSlots(size_t n) : tree_(n + 1, 0) {}
    void add(size_t slot, long delta)
    {
        for (size_t i = slot + 1; i < tree_.size(); i += i & (~i + 1))
            tree_[i] += delta;
    }
    long below(size_t slot) const
    {
        long count = 0;
        for (size_t i = slot; i > 0; i -= i & (~i + 1))
            count += tree_[i];
        return count;
    }

private:
    std::vector<long> tree_;
};

// Whether each row lies in a longest run of rows whose new positions rise
// with their rows.
std::vector<bool> rowsThatStay(const std::vector<size_t>& target)
{
    const size_t n = target.size();
    std::vector<size_t> tails;  // rows ending the best run of each length
    std::vector<long> before(n, -1);
    for (size_t row = 0; row < n; ++row) {
        const auto at = std::lower_bound(tails.begin(), tails.end(), target[row],
                                         [&](size_t tail, size_t value) { return target[tail] < value; });
        if (at != tails.begin())
            before[row] = long(*(at - 1));
        if (at == tails.end())
            tails.push_back(row);
        else
            *at = row;
    }
    std::vector<bool> stays(n, false);
    for (long row = tails.empty() ? -1 : long(tails.back()); row >= 0; row = before[size_t(row)])
        stays[size_t(row)] = true;
    return stays;
}

}  // namespace

std::vector<std::pair<size_t, size_t>> KQRowReordering::moves(const std::vector<size_t>& source)
{
    const size_t n = source.size();
    std::vector<std::pair<size_t, size_t>> result;
    // A move of one item or of a block leaves two parts that changed places;
    // the shorter one moves, row by row, with nothing to search for.
    const size_t first = n > 0 ? source[0] : 0;
    size_t rotated = 1;
    while (rotated < n && source[rotated] == (first + rotated) % n)
        ++rotated;
    if (rotated == n) {
        const size_t head = first;  // the rows that go to the end
        if (head <= n - head)
            result.assign(head, {0, n - 1});
        else
            for (size_t k = 0; k < n - head; ++k)
                result.emplace_back(head + k, k);
        return result;
    }

    std::vector<size_t> target(n);
    for (size_t i = 0; i < n; ++i)
        target[source[i]] = i;
    const std::vector<bool> stays = rowsThatStay(target);

    // Every row gets a slot where it stands and every moved row one where it
    // goes: just after the last staying row before it in the new order,
    // behind the moved rows that go there earlier. Slot order is then the
    // row order at every step, whatever has moved so far.
    std::vector<size_t> goesAfter(n);  // the staying row a moved one follows, n for none
    std::vector<size_t> arriving(n + 1, 0);
    size_t anchor = n;
    for (size_t i = 0; i < n; ++i) {
        if (stays[source[i]])
            anchor = source[i];
        else
            ++arriving[anchor];
        goesAfter[i] = anchor;
    }
    // The slots: the moved rows going to the top, then for each row its own
    // slot followed by those of the moved rows going after it.
    std::vector<size_t> ownSlot(n);
    std::vector<size_t> nextArrival(n + 1);
    size_t slot = 0;
    nextArrival[n] = slot;
    slot += arriving[n];
    for (size_t row = 0; row < n; ++row) {
        ownSlot[row] = slot++;
        nextArrival[row] = slot;
        slot += arriving[row];
    }

    UsedSlots used(slot);
    for (size_t row = 0; row < n; ++row)
        used.add(ownSlot[row], 1);
    for (size_t i = 0; i < n; ++i) {
        const size_t row = source[i];
        if (stays[row])
            continue;
        const size_t from = size_t(used.below(ownSlot[row]));
        used.add(ownSlot[row], -1);
        const size_t to = nextArrival[goesAfter[i]]++;
        const size_t toRow = size_t(used.below(to));
        used.add(to, 1);
        result.emplace_back(from, toRow);
    }
    return result;
}
