#pragma once

#include <QtGlobal>
#include <cstddef>
#include <vector>

// The positions of items in one list (the outline's indices or the display
// list's ranks), kept without writing every item after each edit. Edits are
// logged; an item stores a position with the stamp of the log at the time
// it was right, and a stale one is carried through the edits made since when
// it is read. Stamp 0 means the stored value is fixed and follows nothing
// (the item is not in the list).
class KQItemNumbering {
public:
    quint32 now() const { return base_ + quint32(edits_.size()); }
    // Positions at or after the given one move down by count.
    void inserted(size_t position);
    // The item at the position leaves; the later ones move up.
    void removed(size_t position);
    void moved(size_t from, size_t to);
    // A stretch of oldCount positions became newCount others: what lay in it
    // can't be followed, what lay after it moves by the difference.
    void replaced(size_t from, size_t oldCount, size_t newCount);

    // Where a position stored at stamp lies after the edits before until;
    // -1 when it can't be followed (its item left, or the log no longer
    // reaches back that far).
    long follow(long position, quint32 stamp, quint32 until) const;
    // Whether a stamp is still inside what the log can follow.
    bool reaches(quint32 stamp) const { return stamp >= base_; }
    size_t pendingEdits() const { return edits_.size(); }
    // How many edits the reads since the last restart have walked through
    // in all: what keeping the log has cost so far.
    size_t followedEdits() const { return followed_; }
    // Forgets every edit; positions stored before can't be followed after.
    void restart()
    {
        base_ = now();
        edits_.clear();
        followed_ = 0;
    }

private:
    enum class Kind : quint8 { Insert, Remove, Move, Replace };
    struct Edit {
        Kind kind;
        size_t a;
        size_t b;
        size_t c;
    };
    quint32 base_ = 1;
    std::vector<Edit> edits_;
    mutable size_t followed_ = 0;
};
