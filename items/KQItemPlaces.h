#pragma once

#include "items/KQItemNumbering.h"

// An editor's two numberings, shared with its items so that an item can
// bring its own index and rank up to date when they are read. While the
// editor's transaction is open, reads stop at the stamp it opened at:
// inside a transaction an item answers the place it had when it began.
class KQItemPlaces {
public:
    KQItemNumbering indices;
    KQItemNumbering ranks;

    quint32 indexReadsUntil() const { return frozenIndices_ ? frozenIndices_ : indices.now(); }
    quint32 rankReadsUntil() const { return frozenRanks_ ? frozenRanks_ : ranks.now(); }
    void freeze()
    {
        frozenIndices_ = indices.now();
        frozenRanks_ = ranks.now();
    }
    void thaw()
    {
        frozenIndices_ = 0;
        frozenRanks_ = 0;
    }

private:
    quint32 frozenIndices_ = 0;
    quint32 frozenRanks_ = 0;
};
