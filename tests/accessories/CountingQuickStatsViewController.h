#pragma once

#include "accessories/KQQuickStatsViewController.h"

// Counts the row layouts that actually run: one per redraw that is not
// held back by a batch or a hint.
class CountingQuickStatsViewController : public KQQuickStatsViewController {
public:
    int layouts = 0;

protected:
    void layOutRow() override
    {
        ++layouts;
        KQQuickStatsViewController::layOutRow();
    }
};
