#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

namespace platform {

class View;
using ViewPtr = std::shared_ptr<View>;

// One run of consecutive subviews; each subview points at the run it is in.
struct SubviewBlock {
    // What the layout walks may find in the run. A mark may stay after its
    // reason went (a walk then looks in vain); a run without it holds no
    // view that asks for that walk, so a walk through a view with very many
    // subviews skips the runs nothing changed in.
    enum LayoutMark : unsigned char {
        MaySolve = 1,      // a view changed below it, or a constraint from outside reaches in
        MayNeedHooks = 2,  // a view in the subtree asked for layout()
    };

    std::vector<ViewPtr> views;
    size_t ordinal = 0;  // place among the list's blocks
    const class SubviewList* list = nullptr;
    unsigned char layoutMarks = 0;
};

// A view's subviews, back to front, kept in blocks of at most BlockSize so
// that a view with very many subviews finds, inserts and removes one in
// time logarithmic in the number of blocks plus a scan of one block. Block
// sizes sit in a Fenwick tree, which turns an index into a block and back.
// Iteration visits the subviews in order; like a vector's, an iterator is
// not valid across a change.
class SubviewList {
public:
    static constexpr size_t BlockSize = 64;

    // Walks a block's views by pointer and steps to the next block at its end.
    class const_iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = ViewPtr;
        using difference_type = std::ptrdiff_t;
        using pointer = const ViewPtr*;
        using reference = const ViewPtr&;

        const_iterator() = default;
        reference operator*() const { return *at_; }
        pointer operator->() const { return at_; }
        const_iterator& operator++()
        {
            if (++at_ == blockEnd_)
                enterBlock(block_ + 1, false);
            return *this;
        }
        const_iterator& operator--()
        {
            if (at_ == blockBegin_)
                enterBlock(block_ - 1, true);
            --at_;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        const_iterator operator--(int)
        {
            const_iterator before = *this;
            --*this;
            return before;
        }
        bool operator==(const const_iterator& other) const { return at_ == other.at_; }

    private:
        friend class SubviewList;
        const_iterator(const SubviewList* list, size_t block) : list_(list) { enterBlock(block, false); }
        // At the block's first view, or (atEnd) just past its last; past
        // the last block everything is null, which is end().
        void enterBlock(size_t block, bool atEnd);

        const SubviewList* list_ = nullptr;
        size_t block_ = 0;
        const ViewPtr* at_ = nullptr;
        const ViewPtr* blockBegin_ = nullptr;
        const ViewPtr* blockEnd_ = nullptr;
    };
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    SubviewList() = default;
    SubviewList(const SubviewList&) = delete;
    SubviewList& operator=(const SubviewList&) = delete;
    ~SubviewList();

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const ViewPtr& operator[](size_t index) const;
    const ViewPtr& front() const { return blocks_.front()->views.front(); }
    const ViewPtr& back() const { return blocks_.back()->views.back(); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, blocks_.size()); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
    std::vector<ViewPtr> toVector() const;
    // The runs in order (for walks that skip runs by their marks).
    const std::vector<std::unique_ptr<SubviewBlock>>& blocks() const { return blocks_; }

    bool contains(const View* view) const;
    // The position of a view in the list; size() when it is not in it.
    size_t indexOf(const View* view) const;
    // At index, or at the end when index is past it. The view must not be
    // in a list already.
    void insert(size_t index, const ViewPtr& view);
    // Takes the view out; nothing when it is not in the list.
    void erase(const View* view);

private:
    // The block holding index (which may be size(), the end of the last
    // block) and the index's place in it.
    std::pair<SubviewBlock*, size_t> locate(size_t index) const;
    size_t blockStart(size_t ordinal) const;
    void addToBlockSize(size_t ordinal, long delta);
    // Renumbers the blocks and rebuilds the size tree after blocks came or went.
    void reindex();

    std::vector<std::unique_ptr<SubviewBlock>> blocks_;
    std::vector<size_t> tree_;  // Fenwick tree (1-based) of block sizes
    size_t size_ = 0;
};

// Inline: every step of a walk over the subviews may cross into a block.
inline void SubviewList::const_iterator::enterBlock(size_t block, bool atEnd)
{
    block_ = block;
    if (block >= list_->blocks_.size()) {
        at_ = blockBegin_ = blockEnd_ = nullptr;
        return;
    }
    const std::vector<ViewPtr>& views = list_->blocks_[block]->views;
    blockBegin_ = views.data();
    blockEnd_ = views.data() + views.size();
    at_ = atEnd ? blockEnd_ : blockBegin_;
}

}  // namespace platform
