#pragma once

#include "platform/ui/tables/TableRowView.h"

#include <memory>
#include <utility>
#include <vector>

namespace platform {

// The rows of a table in display order, each with its row view and height.
// Rows are kept in blocks of a few hundred (contiguous heights, so sums
// within a block are quick scans), and a small tree over the blocks holds
// their row counts and height sums. Inserting, removing or moving a row,
// changing its height, finding its index or its top edge and finding the
// row at a given height thus cost about the same in a table of a hundred
// thousand rows as in one of a thousand: the work is a block's scan plus a
// walk over a tree of a few hundred leaves, which stays in the cache. The
// spacing below each row is the table's, passed in.
class TableRowList {
    struct Block;

public:
    struct Row {
        TableRowViewPtr view;

        double height() const { return height_; }

    private:
        friend class TableRowList;
        double height_ = 0;
        Block* block_ = nullptr;
    };

    TableRowList();
    ~TableRowList();
    TableRowList(const TableRowList&) = delete;
    TableRowList& operator=(const TableRowList&) = delete;

    long count() const { return count_; }
    bool isEmpty() const { return count_ == 0; }
    // The new row has height 0.
    Row* insert(long index, TableRowViewPtr view);
    void erase(Row* row);
    // Erases these rows (each once): many at once in one pass over the blocks.
    void eraseRows(const std::vector<Row*>& rows);
    // New rows (height 0, no view) at these ascending indexes, each counted
    // with the new rows before it; many at once in one pass over the blocks.
    // The new rows, in index order.
    std::vector<Row*> insertRows(const std::vector<long>& indexes);
    void move(long from, long to);
    void clear();

    Row* at(long index) const;  // null out of range
    long indexOf(const Row* row) const;
    void setHeight(Row* row, double height);
    // Heights of many rows, given in index order: each block's sums are
    // worked out once, not once per row.
    void setHeights(const std::vector<Row*>& rows, const std::vector<double>& heights);
    // Calls f(row, index) for `length` rows from `first` on, in order.
    template <class F>
    void forEach(long first, long length, F f) const
    {
        if (first < 0 || length <= 0 || first >= count_)
            return;
        auto [b, offset] = locate(first);
        for (long index = first; index < first + length && b < blocks_.size(); ++b, offset = 0)
            for (; offset < blocks_[b]->rows.size() && index < first + length; ++offset, ++index)
                f(blocks_[b]->rows[offset], index);
    }

    // The sum of the heights and spacings of the rows before index.
    double top(long index, double spacing) const;
    double totalHeight(double spacing) const;
    // How many leading rows end (top + height + spacing) at or above y.
    long rowsEndingAtOrAbove(double y, double spacing) const { return rowsEndingBy(y, spacing, false); }
    // How many leading rows start above y.
    long rowsStartingAbove(double y, double spacing) const;

private:
    struct Block {
        std::vector<Row*> rows;
        std::vector<double> heights;
        double sum = 0;
        size_t index = 0;  // in blocks_
    };

    // The block holding the row at index (< count) and its place there.
    std::pair<size_t, size_t> locate(long index) const;
    static size_t offsetIn(const Row* row);
    void layIntoFreshBlocks(Row* row, double height);
    void finishFreshBlocks();
    long rowsBeforeBlock(size_t block) const;
    double heightBeforeBlock(size_t block) const;
    long rowsEndingBy(double y, double spacing, bool strictlyAbove) const;
    void attach(long index, Row* row);
    void detach(Row* row);
    void splitBlock(size_t block);
    void removeBlock(size_t block);
    void blockChanged(size_t block);
    void rebuildTree();
    Row* makeRow();
    void dropRow(Row* row);

    std::vector<std::unique_ptr<Block>> blocks_;
    // A binary tree over the blocks, in arrays: leaves from leaves_ on.
    std::vector<long> treeCounts_;
    std::vector<double> treeSums_;
    size_t leaves_ = 1;
    long count_ = 0;
    // Row records come from chunks kept for the list's life and go back to
    // a free list: hiding and showing most rows of a long table would
    // otherwise free and allocate each record.
    std::vector<std::unique_ptr<Row[]>> rowChunks_;
    std::vector<Row*> freeRows_;
    size_t rowsMade_ = 0;
};

}  // namespace platform
