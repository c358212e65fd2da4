/*
 * Keeps a vector of longs ascending and without repeats, which the binary searches here and the
 * first and last index depend on. Single adds and removes find their place by search, while a
 * range is merged in one pass. Any new way of filling the vector has to keep that order.
 */
#include "platform/ui/tables/IndexSet.h"

#include <QStringList>
#include <algorithm>

namespace platform {

IndexSet::IndexSet(std::initializer_list<long> indexes)
{
    for (long i : indexes)
        addIndex(i);
}

IndexSet IndexSet::indexSetWithIndexesInRange(long location, long length)
{
    IndexSet set;
    set.addIndexesInRange(location, length);
    return set;
}

// Fills the vector directly, so the sort and the removal of repeats must both come first;
// std::unique only drops neighbours that are equal.
IndexSet IndexSet::withIndexes(std::vector<long> indexes)
{
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    IndexSet set;
    set.indexes_ = std::move(indexes);
    return set;
}

void IndexSet::addIndex(long index)
{
    if (indexes_.empty() || indexes_.back() < index) {
        indexes_.push_back(index);
        return;
    }
    auto it = std::lower_bound(indexes_.begin(), indexes_.end(), index);
    if (it == indexes_.end() || *it != index)
        indexes_.insert(it, index);
}

// With 1, 4, 9 held, adding location 3 and length 3 gives end 6: 1 stays in front, 9 stays behind,
// and 3, 4, 5 go between. A length of zero or less changes nothing.
void IndexSet::addIndexesInRange(long location, long length)
{
    if (length <= 0)
        return;
    const long end = location + length;
    // The indexes before the range and after it stay; the range replaces
    // whatever of it was there already.
    const auto from = std::lower_bound(indexes_.begin(), indexes_.end(), location);
    const auto to = std::lower_bound(from, indexes_.end(), end);
    const size_t head = size_t(from - indexes_.begin());
    const size_t tail = size_t(indexes_.end() - to);
    std::vector<long> merged;
    merged.reserve(head + size_t(length) + tail);
    merged.insert(merged.end(), indexes_.begin(), from);
    for (long i = location; i < end; ++i)
        merged.push_back(i);
    merged.insert(merged.end(), to, indexes_.end());
    indexes_ = std::move(merged);
}

// An index that isn't in the set is ignored.
void IndexSet::removeIndex(long index)
{
    auto it = std::lower_bound(indexes_.begin(), indexes_.end(), index);
    if (it != indexes_.end() && *it == index)
        indexes_.erase(it);
}

bool IndexSet::containsIndex(long index) const
{
    return std::binary_search(indexes_.begin(), indexes_.end(), index);
}

QString IndexSet::description() const
{
    QStringList parts;
    for (long i : indexes_)
        parts << QString::number(i);
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

}  // namespace platform
