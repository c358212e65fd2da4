#pragma once

#include "platform/ui/views/ViewAnimator.h"

namespace platform {

class ScrollView;

// A scroll view's animator: the view's changes plus magnification.
class ScrollViewAnimator : public ViewAnimator {
public:
    explicit ScrollViewAnimator(std::shared_ptr<ScrollView> scrollView);

    void setMagnification(double magnification);
};

}  // namespace platform
