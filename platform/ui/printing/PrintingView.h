#pragma once

#include "platform/core/base/Geometry.h"

namespace platform {

// What a view implements, besides being a View, to take part in its own
// pagination. Rectangles and heights are in the view's bounds coordinates.
class PrintingView {
public:
    virtual ~PrintingView() = default;

    // True when the view knows its pages: then range holds the first page
    // number (from 1) and the count, and rectForPage gives each page.
    virtual bool knowsPageRange(Range& /*range*/) { return false; }
    virtual Rect rectForPage(long /*page*/) { return Rect(); }

    // Automatic pagination proposes each page's bottom; the view may move it
    // up (so a row is not cut in two), but not past bottomLimit. The answer
    // is kept between the limit and the proposal.
    virtual void adjustPageHeightNew(double* /*newBottom*/, double /*top*/, double /*proposedBottom*/,
                                     double /*bottomLimit*/)
    {
    }
    // How much of a page, as a fraction of its height, adjusting may give up.
    virtual double heightAdjustLimit() const { return 0.2; }
};

}  // namespace platform
