#pragma once

#include "platform/ui/views/LayoutConstraint.h"

namespace platform {

// One attribute of one view, for building constraints by anchor. Dimension
// anchors (width, height) also compare with constants and with each other
// under a multiplier (an aspect ratio is width = height * ratio).
class LayoutAnchor {
public:
    LayoutAnchor(const std::shared_ptr<View>& view, LayoutAttribute attribute)
        : view_(view), attribute_(attribute)
    {
    }

    std::shared_ptr<View> item() const { return view_.lock(); }
    LayoutAttribute attribute() const { return attribute_; }

    LayoutConstraintPtr constraintEqualToAnchor(const LayoutAnchor& other, double constant = 0) const;
    LayoutConstraintPtr constraintGreaterThanOrEqualToAnchor(const LayoutAnchor& other, double constant = 0) const;
    LayoutConstraintPtr constraintLessThanOrEqualToAnchor(const LayoutAnchor& other, double constant = 0) const;
    LayoutConstraintPtr constraintEqualToAnchor(const LayoutAnchor& other, double multiplier, double constant) const;

    LayoutConstraintPtr constraintEqualToConstant(double constant) const;
    LayoutConstraintPtr constraintGreaterThanOrEqualToConstant(double constant) const;
    LayoutConstraintPtr constraintLessThanOrEqualToConstant(double constant) const;

private:
    LayoutConstraintPtr make(LayoutRelation relation, const LayoutAnchor* other, double multiplier,
                             double constant) const;

    std::weak_ptr<View> view_;
    LayoutAttribute attribute_;
};

}  // namespace platform
