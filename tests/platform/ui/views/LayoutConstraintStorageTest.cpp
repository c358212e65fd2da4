/*
 * Checks that a constraint returns its constant, multiplier and identifier exactly as given,
 * whatever kind of number they are, and that solved frames use the same precision. The values mix
 * those a float can represent with those that need a full double, and they are changed back and
 * forth on one constraint, because a change to one field must not disturb the others. The last
 * test follows constraints whose views leave the tree or are destroyed while the constraint itself
 * is still held.
 */
#include "platform/ui/views/LayoutAnchor.h"
#include "platform/ui/views/LayoutConstraint.h"
#include "tests/platform/ui/views/LayoutTestViews.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace platform;
using kqtest::SizedView;

namespace {

// Turning the translation off leaves the view's placing to the constraints the test adds, with
// none derived from its empty starting frame.
std::shared_ptr<SizedView> constrainedSubview(const ViewPtr& parent)
{
    auto v = std::make_shared<SizedView>(Rect());
    v->setTranslatesAutoresizingMaskIntoConstraints(false);
    parent->addSubview(v);
    return v;
}

// Values a float holds exactly and values it does not: each must come back
// as the very double it was given.
const double StoredValues[] = {
    0,   -0.0, 1, 14, -7.5, 0.25, 600, 1e-3, 0.1, 1.0 / 3, 16777217, 1e300, -1e-300,
    std::numeric_limits<double>::infinity(), std::numeric_limits<double>::denorm_min(),
};

}  // namespace

TEST(LayoutConstraintStorage, ConstantsAndMultipliersComeBackAsTheDoublesGiven)
{
    auto container = std::make_shared<SizedView>(Rect(0, 0, 200, 100));
    auto v = constrainedSubview(container);
    for (double value : StoredValues) {
        SCOPED_TRACE(value);
        // The same value goes in as multiplier and as constant, so both fields are tested with
        // every kind of number.
        auto c = LayoutConstraint::constraintWithItem(v, LayoutAttribute::Width, LayoutRelation::Equal, container,
                                                      LayoutAttribute::Width, value, value);
        EXPECT_EQ(c->constant(), value);
        EXPECT_EQ(c->multiplier(), value);
        // -0.0 compares equal to 0, so the comparison above would not notice a lost sign.
        EXPECT_EQ(std::signbit(c->constant()), std::signbit(value));
        // A wide value may follow a narrow one and the other way round.
        for (double next : {0.1, 3.0, value}) {
            c->setConstant(next);
            EXPECT_EQ(c->constant(), next);
            // The multiplier must survive each change of the constant, also when the new constant
            // needs a different precision from the old one.
            EXPECT_EQ(c->multiplier(), value);
        }
    }
    auto nan = v->widthAnchor().constraintEqualToConstant(std::nan(""));
    // A NaN is unequal even to itself, so it needs isnan rather than a comparison.
    EXPECT_TRUE(std::isnan(nan->constant()));
}

TEST(LayoutConstraintStorage, IdentifiersAreKeptAndDefaultToEmpty)
{
    auto v = std::make_shared<SizedView>(Rect());
    auto c = v->widthAnchor().constraintEqualToConstant(10);
    EXPECT_TRUE(c->identifier().isEmpty());
    c->setIdentifier(QStringLiteral("row width"));
    // 0.1 has no exact float form, so this changes the kind of value stored after the identifier
    // was set; the identifier must stay.
    c->setConstant(0.1);
    EXPECT_EQ(c->identifier(), QStringLiteral("row width"));
    // An empty string removes the identifier again, and the constant must come through that as
    // well.
    c->setIdentifier(QString());
    EXPECT_TRUE(c->identifier().isEmpty());
    EXPECT_EQ(c->constant(), 0.1);
}

// Frames a solve gives for constants and multipliers with and without an
// exact float form, against the same arithmetic done in doubles (frames come
// out to a millionth of a point; a float would be off by more for these).
TEST(LayoutConstraintStorage, FramesFollowTheFullPrecisionOfEveryField)
{
    struct Case {
        double leading;
        double width;
        double aspect;
    };
    // 16777217 is 2^24 + 1, the first whole number a float cannot hold; it would become 16777216.
    // The first case is the plain one, with values that are all exact in a float.
    const Case cases[] = {
        {10, 80, 0.25}, {0.1, 100.3, 1.0 / 3}, {1000.1, 520.7, 0.3}, {123456.7, 16777217, 1.0 / 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leading);
        // Large enough for the widest case, 123456.7 + 16777217, and flipped, so the top constant
        // is directly the frame's y.
        auto container = std::make_shared<SizedView>(Rect(0, 0, 2e7, 1e7), true);
        auto v = constrainedSubview(container);
        LayoutConstraint::activateConstraints({
            v->leadingAnchor().constraintEqualToAnchor(container->leadingAnchor(), c.leading),
            v->topAnchor().constraintEqualToAnchor(container->topAnchor(), c.leading),
            v->widthAnchor().constraintEqualToConstant(c.width),
            v->heightAnchor().constraintEqualToAnchor(v->widthAnchor(), c.aspect, 0),
        });
        container->layoutSubtreeIfNeeded();
        // Rounds as the frames are rounded: for the second case the height is 100.3 / 3 =
        // 33.43333..., expected as 33.433333.
        auto inFrames = [](double v) { return std::round(v * 1e6) / 1e6; };
        EXPECT_EQ(v->frame().origin.x, inFrames(c.leading));
        EXPECT_EQ(v->frame().origin.y, inFrames(c.leading));
        EXPECT_EQ(v->frame().size.width, inFrames(c.width));
        EXPECT_EQ(v->frame().size.height, inFrames(c.width * c.aspect));
    }
}

TEST(LayoutConstraintStorage, AConstraintOutlivingItsHolderIsInactiveAndCanBeActivatedAgain)
{
    LayoutConstraintPtr kept;
    // Declared outside the block so that it and the constraint both outlive the holder.
    auto survivor = std::make_shared<SizedView>(Rect(0, 0, 50, 50));
    {
        auto holder = std::make_shared<SizedView>(Rect(0, 0, 100, 100));
        holder->addSubview(survivor);
        survivor->setTranslatesAutoresizingMaskIntoConstraints(false);
        // Relates a view to its superview, so the superview is the nearest common ancestor and
        // becomes the holder.
        kept = survivor->widthAnchor().constraintEqualToAnchor(holder->widthAnchor(), 0.5, 0.1);
        kept->setActive(true);
        EXPECT_EQ(kept->holder(), holder);
        // Taking the view out separates the two items, which deactivates the constraint. Adding it
        // back does not switch it on again; that takes another setActive.
        survivor->removeFromSuperview();
        EXPECT_FALSE(kept->isActive());
        holder->addSubview(survivor);
        kept->setActive(true);
        ASSERT_TRUE(kept->isActive());
        survivor->removeFromSuperview();
        EXPECT_FALSE(kept->isActive());
        // Reactivated with only the view left: no common ancestor, stays off.
        kept->setActive(true);
        EXPECT_FALSE(kept->isActive());
    }
    auto height = survivor->heightAnchor().constraintEqualToConstant(20);
    {
        auto self = std::make_shared<SizedView>(Rect(0, 0, 10, 10));
        auto own = self->widthAnchor().constraintEqualToConstant(0.1);
        own->setActive(true);
        EXPECT_EQ(own->holder(), self);
        // The only strong reference that outlives the block is to the constraint; the view that
        // holds it is destroyed at the closing brace.
        kept = own;
    }
    EXPECT_FALSE(kept->isActive());
    // With its view gone the constraint reports no holder, yet its own values can still be read.
    EXPECT_EQ(kept->holder(), nullptr);
    EXPECT_EQ(kept->constant(), 0.1);
    kept->setActive(false);  // nothing to remove from
    EXPECT_FALSE(kept->isActive());
    // A constant height involves no second view, so the survivor can hold it itself without any
    // superview.
    height->setActive(true);
    EXPECT_EQ(height->holder(), survivor);
}
