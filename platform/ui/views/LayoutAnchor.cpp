/*
 * Turns pairs of anchors, or an anchor and a constant, into layout constraints. Every public
 * method only picks the relation, multiplier and constant and passes them to make(), which unpacks
 * the anchors for LayoutConstraint::constraintWithItem. The results are returned without being
 * activated here.
 */
#include "platform/ui/views/LayoutAnchor.h"

#include "platform/ui/views/View.h"

namespace platform {

LayoutConstraintPtr LayoutAnchor::make(LayoutRelation relation, const LayoutAnchor* other, double multiplier,
                                       double constant) const
{
    // item() locks a weak reference, so an anchor whose view is gone passes null as the first item
    // and the answer is a null constraint.
    return LayoutConstraint::constraintWithItem(item(), attribute_, relation, other ? other->item() : nullptr,
                                                other ? other->attribute() : LayoutAttribute::NotAnAttribute,
                                                multiplier, constant);
}

LayoutConstraintPtr LayoutAnchor::constraintEqualToAnchor(const LayoutAnchor& other, double constant) const
{
    return make(LayoutRelation::Equal, &other, 1.0, constant);
}

LayoutConstraintPtr LayoutAnchor::constraintGreaterThanOrEqualToAnchor(const LayoutAnchor& other,
                                                                       double constant) const
{
    return make(LayoutRelation::GreaterThanOrEqual, &other, 1.0, constant);
}

LayoutConstraintPtr LayoutAnchor::constraintLessThanOrEqualToAnchor(const LayoutAnchor& other,
                                                                    double constant) const
{
    return make(LayoutRelation::LessThanOrEqual, &other, 1.0, constant);
}

LayoutConstraintPtr LayoutAnchor::constraintEqualToAnchor(const LayoutAnchor& other, double multiplier,
                                                          double constant) const
{
    // Only this three-argument form scales the other anchor: 1.5 and 10 on a width give width =
    // height * 1.5 + 10. With two arguments the number is the constant.
    return make(LayoutRelation::Equal, &other, multiplier, constant);
}

LayoutConstraintPtr LayoutAnchor::constraintEqualToConstant(double constant) const
{
    // Without a second anchor there is nothing to multiply, so the multiplier is 0 and the
    // constant stands alone.
    return make(LayoutRelation::Equal, nullptr, 0, constant);
}

LayoutConstraintPtr LayoutAnchor::constraintGreaterThanOrEqualToConstant(double constant) const
{
    return make(LayoutRelation::GreaterThanOrEqual, nullptr, 0, constant);
}

LayoutConstraintPtr LayoutAnchor::constraintLessThanOrEqualToConstant(double constant) const
{
    return make(LayoutRelation::LessThanOrEqual, nullptr, 0, constant);
}

}  // namespace platform
