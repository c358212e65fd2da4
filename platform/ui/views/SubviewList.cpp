/*
 * Keeps the ordered subviews in blocks, so that inserting or erasing shifts only one block's
 * views. tree_ is a binary indexed tree over block sizes, which converts between list indices and
 * blocks without visiting each block. Views point back to their block, and blocks know their
 * ordinal and list. A change to one block's size goes through addToBlockSize; a change to the
 * block list needs reindex.
 */
#include "platform/ui/views/SubviewList.h"

#include "platform/ui/views/View.h"

#include <algorithm>

namespace platform {

SubviewList::~SubviewList()
{
    // A subview that outlives its superview must not point into freed blocks.
    for (const auto& block : blocks_)
        for (const ViewPtr& view : block->views)
            view->subviewBlock_ = nullptr;
}

// The index must be below the size of the list.
const ViewPtr& SubviewList::operator[](size_t index) const
{
    const auto [block, offset] = locate(index);
    return block->views[offset];
}

std::vector<ViewPtr> SubviewList::toVector() const
{
    std::vector<ViewPtr> all;
    all.reserve(size_);
    for (const auto& block : blocks_)
        all.insert(all.end(), block->views.begin(), block->views.end());
    return all;
}

bool SubviewList::contains(const View* view) const
{
    return view && view->subviewBlock_ && view->subviewBlock_->list == this;
}

size_t SubviewList::indexOf(const View* view) const
{
    // A view that is not in this list, or null, answers the size, one past the last index.
    if (!contains(view))
        return size_;
    const SubviewBlock* block = view->subviewBlock_;
    const auto it = std::find_if(block->views.begin(), block->views.end(),
                                 [view](const ViewPtr& v) { return v.get() == view; });
    return blockStart(block->ordinal) + size_t(it - block->views.begin());
}

void SubviewList::insert(size_t index, const ViewPtr& view)
{
    // A view still held by a list is ignored; it has to be erased there first.
    if (!view || view->subviewBlock_)
        return;
    if (blocks_.empty()) {
        blocks_.push_back(std::make_unique<SubviewBlock>());
        blocks_.back()->list = this;
        reindex();
    }
    auto [block, offset] = locate(std::min(index, size_));
    block->views.insert(block->views.begin() + std::ptrdiff_t(offset), view);
    view->subviewBlock_ = block;
    // Marks are only added here, and erase leaves them, so a block may carry marks its views no
    // longer need.
    block->layoutMarks |= view->layoutMarks();
    ++size_;
    addToBlockSize(block->ordinal, 1);
    if (block->views.size() <= BlockSize)
        return;
    // Full: the back half moves to a new block right after it.
    auto next = std::make_unique<SubviewBlock>();
    next->list = this;
    next->layoutMarks = block->layoutMarks;  // either half may hold what the marks are for
    // With 5 views, 2 stay and 3 move.
    const auto half = block->views.begin() + std::ptrdiff_t(block->views.size() / 2);
    next->views.assign(std::make_move_iterator(half), std::make_move_iterator(block->views.end()));
    block->views.erase(half, block->views.end());
    for (const ViewPtr& moved : next->views)
        moved->subviewBlock_ = next.get();
    blocks_.insert(blocks_.begin() + std::ptrdiff_t(block->ordinal) + 1, std::move(next));
    reindex();
}

void SubviewList::erase(const View* view)
{
    if (!contains(view))
        return;
    SubviewBlock* block = view->subviewBlock_;
    const auto it = std::find_if(block->views.begin(), block->views.end(),
                                 [view](const ViewPtr& v) { return v.get() == view; });
    (*it)->subviewBlock_ = nullptr;
    // This may release the last reference to the view, which is why its back pointer is cleared
    // beforehand.
    block->views.erase(it);
    --size_;
    if (!block->views.empty()) {
        addToBlockSize(block->ordinal, -1);
        return;
    }
    // No empty blocks: iteration steps from the end of one to the next.
    blocks_.erase(blocks_.begin() + std::ptrdiff_t(block->ordinal));
    reindex();
}

std::pair<SubviewBlock*, size_t> SubviewList::locate(size_t index) const
{
    // insert appends with index == size_: for 10 views with 4 in the last block, the offset is 10
    // - (10 - 4) = 4. There must be a block, which insert sees to.
    if (index >= size_)
        return {blocks_.back().get(), index - (size_ - blocks_.back()->views.size())};
    // Descends the tree to the last block whose start is at most index.
    size_t ordinal = 0;  // blocks passed so far
    size_t remaining = index;
    size_t step = 1;
    while (step * 2 <= blocks_.size())
        step *= 2;
    // Block sizes 3, 4, 2 give tree_ 0, 3, 7, 2. For index 5, step 2 fails as 7 > 5, then step 1
    // passes 3 views, which leaves block 1, offset 2.
    for (; step > 0; step /= 2) {
        if (ordinal + step <= blocks_.size() && tree_[ordinal + step] <= remaining) {
            ordinal += step;
            remaining -= tree_[ordinal];
        }
    }
    return {blocks_[ordinal].get(), remaining};
}

size_t SubviewList::blockStart(size_t ordinal) const
{
    size_t start = 0;
    // i & (~i + 1) is the lowest set bit. For ordinal 3 this adds tree_[3] and tree_[2], 2 + 7 =
    // 9.
    for (size_t i = ordinal; i > 0; i -= i & (~i + 1))
        start += tree_[i];
    return start;
}

void SubviewList::addToBlockSize(size_t ordinal, long delta)
{
    for (size_t i = ordinal + 1; i < tree_.size(); i += i & (~i + 1))
        tree_[i] = size_t(long(tree_[i]) + delta);
}

void SubviewList::reindex()
{
    tree_.assign(blocks_.size() + 1, 0);
    for (size_t i = 0; i < blocks_.size(); ++i) {
        blocks_[i]->ordinal = i;
        tree_[i + 1] += blocks_[i]->views.size();
        // Entries are finished in rising order, so each is complete when it is added to its
        // parent, and one run over the blocks is enough.
        const size_t parent = (i + 1) + ((i + 1) & (~(i + 1) + 1));
        if (parent < tree_.size())
            tree_[parent] += tree_[i + 1];
    }
}

}  // namespace platform
