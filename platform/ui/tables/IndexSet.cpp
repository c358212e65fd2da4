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

void IndexSet::addIndex(long index)
{
    auto it = std::lower_bound(indexes_.begin(), indexes_.end(), index);
    if (it == indexes_.end() || *it != index)
        indexes_.insert(it, index);
}

void IndexSet::addIndexesInRange(long location, long length)
{
    for (long i = 0; i < length; ++i)
        addIndex(location + i);
}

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
