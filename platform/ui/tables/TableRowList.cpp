/*
 * Stores table rows in order in blocks of limited size, with a binary tree over the blocks holding
 * row counts and height sums. Finding a row by index or by vertical position walks down the tree
 * to a block and then looks inside it. A change within a block refreshes one path of the tree,
 * while adding or removing blocks rebuilds it. Each row points to its block and each block knows
 * its index, so a row pointer leads back to its position; both links must be kept right whenever
 * rows or blocks move.
 */
#include "platform/ui/tables/TableRowList.h"

#include "platform/core/base/Assert.h"

#include <algorithm>
#include <numeric>

namespace platform {

namespace {
// A block splits above MaxBlockRows and merges with a neighbour below
// MinBlockRows, so blocks stay between a quarter full and full.
constexpr size_t MaxBlockRows = 256;
constexpr size_t MinBlockRows = MaxBlockRows / 4;

double sumOfHeights(const std::vector<double>& heights, size_t count)
{
    // Always summed from the block's first row on, so the same heights give
    // the same sums however the block came to be.
    return std::accumulate(heights.begin(), heights.begin() + static_cast<std::ptrdiff_t>(count), 0.0);
}
}  // namespace

// Even an empty list needs a root node, because totalHeight and the walks read it without a check.
TableRowList::TableRowList()
{
    rebuildTree();
}

TableRowList::~TableRowList()
{
    clear();
}

// Rows go back to the free list and their chunks stay allocated for later inserts.
void TableRowList::clear()
{
    for (const auto& block : blocks_)
        for (Row* row : block->rows)
            dropRow(row);
    blocks_.clear();
    count_ = 0;
    rebuildTree();
}

TableRowList::Row* TableRowList::makeRow()
{
    if (freeRows_.empty()) {
        // Chunks grow with the table, from a few rows to a few thousand.
        const size_t size = std::clamp<size_t>(rowsMade_, 32, 4096);
        rowChunks_.push_back(std::make_unique<Row[]>(size));
        Row* chunk = rowChunks_.back().get();
        freeRows_.reserve(freeRows_.size() + size);
        // Pushed from last to first, so that taking from the back hands rows out in memory order.
        for (size_t i = size; i-- > 0;)
            freeRows_.push_back(chunk + i);
        rowsMade_ += size;
    }
    Row* row = freeRows_.back();
    freeRows_.pop_back();
    return row;
}

// Lets go of the view and resets the fields, so makeRow can hand the row out again as new. A
// pointer kept past this point may come to mean another row.
void TableRowList::dropRow(Row* row)
{
    row->view.reset();
    row->height_ = 0;
    row->block_ = nullptr;
    freeRows_.push_back(row);
}

// ---- the tree over the blocks ----

void TableRowList::rebuildTree()
{
    // The leaf count is a power of two: five blocks give 8 leaves, with the root at node 1 and the
    // leaves at nodes 8 to 15. Leaves without a block keep zero counts and sums.
    leaves_ = 1;
    while (leaves_ < blocks_.size())
        leaves_ *= 2;
    treeCounts_.assign(2 * leaves_, 0);
    treeSums_.assign(2 * leaves_, 0.0);
    for (size_t i = 0; i < blocks_.size(); ++i) {
        blocks_[i]->index = i;
        treeCounts_[leaves_ + i] = long(blocks_[i]->rows.size());
        treeSums_[leaves_ + i] = blocks_[i]->sum;
    }
    for (size_t node = leaves_ - 1; node >= 1; --node) {
        treeCounts_[node] = treeCounts_[2 * node] + treeCounts_[2 * node + 1];
        treeSums_[node] = treeSums_[2 * node] + treeSums_[2 * node + 1];
    }
}

// Good only while the number and order of blocks stay the same; otherwise rebuildTree is needed.
// The sum is added up afresh instead of adjusted by a difference, so rounding errors don't pile
// up.
void TableRowList::blockChanged(size_t block)
{
    Block& b = *blocks_[block];
    b.sum = sumOfHeights(b.heights, b.heights.size());
    size_t node = leaves_ + block;
    treeCounts_[node] = long(b.rows.size());
    treeSums_[node] = b.sum;
    for (node /= 2; node >= 1; node /= 2) {
        treeCounts_[node] = treeCounts_[2 * node] + treeCounts_[2 * node + 1];
        treeSums_[node] = treeSums_[2 * node] + treeSums_[2 * node + 1];
    }
}

// The index must be within the rows. With blocks of 100, 200 and 50 rows, index 310 passes the 300
// on the left, leaving 10, and ends at block 2, offset 10.
std::pair<size_t, size_t> TableRowList::locate(long index) const
{
    size_t node = 1;
    while (node < leaves_) {
        const size_t left = 2 * node;
        if (index < treeCounts_[left]) {
            node = left;
        } else {
            index -= treeCounts_[left];
            node = left + 1;
        }
    }
    return {node - leaves_, size_t(index)};
}

// Adds up the leaves before the block using as few nodes as it can, climbing from both ends of the
// range. For block 3 of 4 it takes node 6 (block 2) and then node 2 (blocks 0 and 1).
long TableRowList::rowsBeforeBlock(size_t block) const
{
    long rows = 0;
    for (size_t l = leaves_, r = leaves_ + block; l < r; l /= 2, r /= 2) {
        if (l & 1)
            rows += treeCounts_[l++];
        if (r & 1)
            rows += treeCounts_[--r];
    }
    return rows;
}

// A plain scan, kept short by the limit on block size. The row must be in a block.
size_t TableRowList::offsetIn(const Row* row)
{
    const auto& rows = row->block_->rows;
    return size_t(std::find(rows.begin(), rows.end(), row) - rows.begin());
}

// ---- blocks ----

void TableRowList::splitBlock(size_t block)
{
    Block& full = *blocks_[block];
    auto second = std::make_unique<Block>();
    // A block reaching 257 rows keeps 128 and passes 129 on.
    const auto half = static_cast<std::ptrdiff_t>(full.rows.size() / 2);
    second->rows.assign(full.rows.begin() + half, full.rows.end());
    second->heights.assign(full.heights.begin() + half, full.heights.end());
    full.rows.erase(full.rows.begin() + half, full.rows.end());
    full.heights.erase(full.heights.begin() + half, full.heights.end());
    full.sum = sumOfHeights(full.heights, full.heights.size());
    second->sum = sumOfHeights(second->heights, second->heights.size());
    for (Row* row : second->rows)
        row->block_ = second.get();
    // Blocks are held by pointer, so shifting the list doesn't move them and the rows' block
    // pointers stay good. Only the block indexes change, and rebuildTree renumbers them.
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(block) + 1, std::move(second));
    rebuildTree();
}

void TableRowList::removeBlock(size_t block)
{
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(block));
    rebuildTree();
}

// The height the row already has goes into the block with it, which is how a moved row keeps its
// height.
void TableRowList::attach(long index, Row* row)
{
    if (blocks_.empty()) {
        blocks_.push_back(std::make_unique<Block>());
        rebuildTree();
    }
    size_t block = blocks_.size() - 1;
    size_t offset = blocks_.back()->rows.size();
    // Only an existing index can be located; an index equal to the count appends to the last
    // block.
    if (index < count_)
        std::tie(block, offset) = locate(index);
    Block& b = *blocks_[block];
    b.rows.insert(b.rows.begin() + static_cast<std::ptrdiff_t>(offset), row);
    b.heights.insert(b.heights.begin() + static_cast<std::ptrdiff_t>(offset), row->height_);
    row->block_ = &b;
    ++count_;
    blockChanged(block);
    if (b.rows.size() > MaxBlockRows)
        splitBlock(block);
}

// Takes the row out of its block but leaves its view and height alone, so move can attach it
// again.
void TableRowList::detach(Row* row)
{
    Block& b = *row->block_;
    const size_t block = b.index;
    const auto offset = static_cast<std::ptrdiff_t>(offsetIn(row));
    b.rows.erase(b.rows.begin() + offset);
    b.heights.erase(b.heights.begin() + offset);
    row->block_ = nullptr;
    --count_;
    // An empty block is removed at once, so later merging and walking deal only with blocks that
    // have rows.
    if (b.rows.empty()) {
        removeBlock(block);
        return;
    }
    blockChanged(block);
    if (b.rows.size() >= MinBlockRows || blocks_.size() < 2)
        return;
    // Too small: join the following block (or the preceding one for the
    // last block) when the two fit in one.
    const size_t first = block + 1 < blocks_.size() ? block : block - 1;
    Block& into = *blocks_[first];
    Block& from = *blocks_[first + 1];
    // Blocks of 63 and 194 rows would make 257, so they stay apart and the small one is left as it
    // is.
    if (into.rows.size() + from.rows.size() > MaxBlockRows)
        return;
    // Done before the emptied block is removed, or its rows would point to a deleted block.
    for (Row* r : from.rows)
        r->block_ = &into;
    into.rows.insert(into.rows.end(), from.rows.begin(), from.rows.end());
    into.heights.insert(into.heights.end(), from.heights.begin(), from.heights.end());
    into.sum = sumOfHeights(into.heights, into.heights.size());
    removeBlock(first + 1);
}

// ---- rows ----

TableRowList::Row* TableRowList::insert(long index, TableRowViewPtr view)
{
    KQ_ASSERT(index >= 0 && index <= count_, "Table row inserted within the rows");
    Row* row = makeRow();
    row->view = std::move(view);
    attach(index, row);
    return row;
}

void TableRowList::erase(Row* row)
{
    detach(row);
    dropRow(row);
}

// Each row may be listed only once, since every entry is put back on the free list.
void TableRowList::eraseRows(const std::vector<Row*>& rows)
{
    // A few rows close their gaps one by one; past that, laying the rows
    // that stay out into fresh blocks costs one pass however many go.
    if (rows.size() < MinBlockRows) {
        for (Row* row : rows)
            erase(row);
        return;
    }
    // A null block pointer marks the rows that go; the pass below skips them and gives the others
    // their new block.
    for (Row* row : rows)
        row->block_ = nullptr;
    std::vector<std::unique_ptr<Block>> old = std::move(blocks_);
    blocks_.clear();
    for (const auto& block : old)
        for (size_t i = 0; i < block->rows.size(); ++i)
            if (block->rows[i]->block_)
                layIntoFreshBlocks(block->rows[i], block->heights[i]);
    for (Row* row : rows)
        dropRow(row);
    finishFreshBlocks();
}

// Rows laid out anew: each block filled three-quarters, so that inserts
// after it don't split at once.
void TableRowList::layIntoFreshBlocks(Row* row, double height)
{
    // 192 of 256 rows, which leaves room for 64 inserts before a split.
    const size_t fill = MaxBlockRows * 3 / 4;
    if (blocks_.empty() || blocks_.back()->rows.size() >= fill) {
        blocks_.push_back(std::make_unique<Block>());
        blocks_.back()->rows.reserve(fill);
        blocks_.back()->heights.reserve(fill);
    }
    Block& into = *blocks_.back();
    into.rows.push_back(row);
    into.heights.push_back(height);
    row->block_ = &into;
}

void TableRowList::finishFreshBlocks()
{
    count_ = 0;
    for (const auto& block : blocks_) {
        block->sum = sumOfHeights(block->heights, block->heights.size());
        count_ += long(block->rows.size());
    }
    rebuildTree();
}

// Indexes are positions in the finished list, ascending and without repeats. Inserting at 1 and 3
// into A, B gives A, new, B, new. New rows start with no view and height zero.
std::vector<TableRowList::Row*> TableRowList::insertRows(const std::vector<long>& indexes)
{
    std::vector<Row*> made;
    made.reserve(indexes.size());
    if (indexes.size() < MinBlockRows) {
        for (long index : indexes)
            made.push_back(insert(index, nullptr));
        return made;
    }
    const long total = count_ + long(indexes.size());
    KQ_ASSERT(indexes.front() >= 0 && indexes.back() < total, "Table rows inserted within the rows");
    // The rows there are and the new ones are laid out in order into fresh
    // blocks, as erasing many does.
    std::vector<std::unique_ptr<Block>> old = std::move(blocks_);
    blocks_.clear();
    // The final index of the next row to be laid out; a new row is due when its index equals this.
    long out = 0;
    auto next = indexes.begin();
    auto place = [&](Row* row, double height) {
        layIntoFreshBlocks(row, height);
        ++out;
    };
    auto placeNewRowsDueHere = [&] {
        while (next != indexes.end() && *next == out) {
            made.push_back(makeRow());
            place(made.back(), 0);
            ++next;
        }
    };
    for (const auto& block : old) {
        for (size_t i = 0; i < block->rows.size(); ++i) {
            placeNewRowsDueHere();
            place(block->rows[i], block->heights[i]);
        }
    }
    // New rows that belong after the last old row are still waiting here.
    placeNewRowsDueHere();
    KQ_ASSERT(next == indexes.end() && out == total, "Inserted table row indexes ascending and within the rows");
    finishFreshBlocks();
    return made;
}

// The target counts positions after the row is taken out: moving 0 to 2 in A, B, C, D gives B, C,
// A, D. The source index must exist, and pointers to the row stay good.
void TableRowList::move(long from, long to)
{
    if (from == to)
        return;
    Row* row = at(from);
    detach(row);
    attach(to, row);
}

TableRowList::Row* TableRowList::at(long index) const
{
    if (index < 0 || index >= count_)
        return nullptr;
    const auto [block, offset] = locate(index);
    return blocks_[block]->rows[offset];
}

long TableRowList::indexOf(const Row* row) const
{
    return rowsBeforeBlock(row->block_->index) + long(offsetIn(row));
}

// The height is kept both in the row and in its block, and the two must change together.
void TableRowList::setHeight(Row* row, double height)
{
    if (row->height_ == height)
        return;
    row->height_ = height;
    row->block_->heights[offsetIn(row)] = height;
    blockChanged(row->block_->index);
}

// Refreshes the tree once for each run of rows in the same block instead of once for each row.
void TableRowList::setHeights(const std::vector<Row*>& rows, const std::vector<double>& heights)
{
    KQ_ASSERT(rows.size() == heights.size(), "A height for every table row");
    Block* open = nullptr;
    size_t offset = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        Row* row = rows[i];
        if (row->height_ == heights[i])
            continue;
        if (row->block_ != open) {
            if (open)
                blockChanged(open->index);
            open = row->block_;
            offset = 0;
        }
        // Rows come in order, so each is found from the last one on.
        const auto& inBlock = open->rows;
        const auto from = inBlock.begin() + static_cast<std::ptrdiff_t>(offset);
        auto found = std::find(from, inBlock.end(), row);
        // A row that lies before the last one found is still reached by searching the front of the
        // block.
        if (found == inBlock.end())
            found = std::find(inBlock.begin(), from, row);
        offset = size_t(found - inBlock.begin());
        row->height_ = heights[i];
        open->heights[offset] = heights[i];
    }
    if (open)
        blockChanged(open->index);
}

// ---- geometry ----

double TableRowList::top(long index, double spacing) const
{
    if (index <= 0)
        return 0;
    // An index at or past the count gives the bottom of the last row, spacing included.
    if (index >= count_)
        return totalHeight(spacing);
    // Down to the row's block, adding up the blocks passed on the left.
    double sum = 0;
    long rest = index;
    size_t node = 1;
    while (node < leaves_) {
        const size_t left = 2 * node;
        if (rest < treeCounts_[left]) {
            node = left;
        } else {
            rest -= treeCounts_[left];
            sum += treeSums_[left];
            node = left + 1;
        }
    }
    // Each row is followed by its spacing: heights 20, 30, 40 with spacing 2 put row 2 at 50 + 4 =
    // 54. Heights are added first and spacing last, as in rowsEndingBy, so both round alike.
    return (sum + sumOfHeights(blocks_[node - leaves_]->heights, size_t(rest))) + double(index) * spacing;
}

double TableRowList::totalHeight(double spacing) const
{
    return treeSums_[1] + double(count_) * spacing;
}

// Bottom edges grow with the index (heights are never negative), so the
// rows ending by y are a prefix: one descent finds its block, a scan the
// rest.
long TableRowList::rowsEndingBy(double y, double spacing, bool strictlyAbove) const
{
    // For row ends at 22, 54 and 96, y = 54 counts two rows, or one when the end must lie strictly
    // above.
    auto fits = [&](double end) { return strictlyAbove ? end < y : end <= y; };
    double sum = 0;
    long rows = 0;
    size_t node = 1;
    while (node < leaves_) {
        const size_t left = 2 * node;
        // When the whole left half ends in time, all its rows count and the search goes on to the
        // right.
        if (fits((sum + treeSums_[left]) + double(rows + treeCounts_[left]) * spacing)) {
            sum += treeSums_[left];
            rows += treeCounts_[left];
            node = left + 1;
        } else {
            node = left;
        }
    }
    const size_t block = node - leaves_;
    // The walk ends on a leaf without a block when the list is empty or when all its rows have
    // been counted.
    if (block >= blocks_.size())
        return rows;
    double within = 0;
    for (double height : blocks_[block]->heights) {
        within += height;
        if (!fits((sum + within) + double(rows + 1) * spacing))
            break;
        ++rows;
    }
    return rows;
}

long TableRowList::rowsStartingAbove(double y, double spacing) const
{
    // Row 0 starts at 0, so nothing starts above a y of zero or less. For the ends 22, 54 and 96,
    // y = 54 has one end above it, giving two rows, those starting at 0 and 22. The cap covers a y
    // below the last row.
    if (count_ == 0 || y <= 0)
        return 0;
    // Row r starts where row r - 1 ends: the rows ending above y, and the
    // one starting after them.
    return std::min(rowsEndingBy(y, spacing, true) + 1, count_);
}

}  // namespace platform
