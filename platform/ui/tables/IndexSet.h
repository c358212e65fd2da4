#pragma once

#include <QString>
#include <initializer_list>
#include <vector>

namespace platform {

// A sorted set of row indices, as the table's update calls take them.
class IndexSet {
public:
    IndexSet() = default;
    IndexSet(std::initializer_list<long> indexes);
    static IndexSet indexSetWithIndex(long index) { return IndexSet{index}; }
    static IndexSet indexSetWithIndexesInRange(long location, long length);
    // Takes indexes in any order, with repeats; sorted once, not one
    // insert at a time.
    static IndexSet withIndexes(std::vector<long> indexes);

    // Adding past the last index appends; only an index that falls among
    // the others shifts the ones after it.
    void addIndex(long index);
    // One merge for the whole range, however many indexes it holds.
    void addIndexesInRange(long location, long length);
    void removeIndex(long index);
    bool containsIndex(long index) const;

    long count() const { return long(indexes_.size()); }
    bool isEmpty() const { return indexes_.empty(); }
    long firstIndex() const { return indexes_.empty() ? -1 : indexes_.front(); }  // -1 when empty
    long lastIndex() const { return indexes_.empty() ? -1 : indexes_.back(); }
    const std::vector<long>& indexes() const { return indexes_; }
    std::vector<long>::const_iterator begin() const { return indexes_.begin(); }
    std::vector<long>::const_iterator end() const { return indexes_.end(); }

    QString description() const;  // "[1, 2, 5]"
    friend bool operator==(const IndexSet&, const IndexSet&) = default;

private:
    std::vector<long> indexes_;
};

}  // namespace platform
