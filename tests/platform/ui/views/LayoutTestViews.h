#pragma once

#include "platform/ui/views/View.h"

#include <functional>

namespace kqtest {

// A view with a settable intrinsic size and flippedness, counting its
// layout() calls and offering a hook on size changes.
class SizedView : public platform::View {
public:
    explicit SizedView(platform::Rect frame = platform::Rect(), bool flipped = false)
        : View(frame), flipped_(flipped)
    {
    }
    bool isFlipped() const override { return flipped_; }
    platform::Size intrinsicContentSize() const override { return intrinsic_; }
    void setIntrinsic(platform::Size size)
    {
        intrinsic_ = size;
        invalidateIntrinsicContentSize();
    }
    void layout() override { ++layoutCount; }
    void setFrameSize(platform::Size size) override
    {
        const bool changed = size != frame().size;
        View::setFrameSize(size);
        if (changed && onSizeChange)
            onSizeChange();
    }

    int layoutCount = 0;
    std::function<void()> onSizeChange;

private:
    bool flipped_;
    platform::Size intrinsic_{platform::ViewNoIntrinsicMetric, platform::ViewNoIntrinsicMetric};
};

}  // namespace kqtest
