/*
 * Checks spring curves, layer translation and blur filters reached through dotted key paths, down
 * to a recorded drawing operation. Time comes from a virtual clock: a test sets an animation up,
 * moves the clock forward and compares the layer's presentation value with a known number or
 * range. The spring tests share one helper, which makes each animation last as long as its own
 * spring needs to settle.
 */
#include "platform/core/runtime/Clock.h"
#include "platform/ui/drawing/BasicAnimation.h"
#include "platform/ui/drawing/Layer.h"
#include "platform/ui/drawing/RecordingPainter.h"
#include "platform/ui/drawing/SpringAnimation.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Velocity and damping go in before settlingDuration is read, because the duration has to describe
// the finished spring.
std::shared_ptr<SpringAnimation> spring(const char* keyPath, double velocity, double damping)
{
    auto animation = SpringAnimation::animationWithKeyPath(QString::fromLatin1(keyPath));
    animation->setInitialVelocity(velocity);
    animation->setDamping(damping);
    animation->setDuration(animation->settlingDuration());
    return animation;
}

}  // namespace

TEST(SpringAnimation, StartsAtTheFromValueAndSettlesOnTheToValue)
{
    // The two springs the category chips use, and a bouncy one.
    struct Case {
        double velocity;
        double damping;
        bool overshoots;
    };
    for (const Case c : {Case{10.5, 17.8, true}, Case{14, 17, true}, Case{0, 20, false}, Case{0, 2, true}}) {
        auto animation = spring("transform.translation.x", c.velocity, c.damping);
        const double settle = animation->settlingDuration();
        EXPECT_GT(settle, 0.05);
        EXPECT_LT(settle, 60);
        EXPECT_DOUBLE_EQ(animation->progressAt(0, 0), 0);
        EXPECT_NEAR(animation->progressAt(settle, 1), 1, 0.001);
        double peak = 0;
        // Samples the curve once per millisecond. The first argument is elapsed seconds and the
        // second the fraction of the duration, so t / settle runs from 0 to just under 1.
        for (double t = 0; t < settle; t += 0.001)
            peak = std::max(peak, animation->progressAt(t, t / settle));
        // Comparing with the flag tests both directions: a bouncy spring has to pass 1 and a
        // damped one must not. The margin of 0.0005 keeps tiny excesses from counting as
        // overshoot.
        EXPECT_EQ(peak > 1.0005, c.overshoots) << c.velocity << " " << c.damping;
    }
    // Critically and over-damped springs are well defined too.
    for (double damping : {20.0, 60.0}) {
        auto animation = spring("position.x", 0, damping);
        EXPECT_NEAR(animation->progressAt(animation->settlingDuration(), 1), 1, 0.001);
        // The fraction is 0 while 0.1 s have elapsed, so a positive result shows that the spring
        // follows seconds, not the fraction.
        EXPECT_GT(animation->progressAt(0.1, 0), 0);
    }
}

TEST(SpringAnimation, DrivesTheLayersPresentationValue)
{
    auto clock = VirtualClock::install();
    auto layer = Layer::layer();
    layer->setTransformTranslation(Size{0, 0});
    auto animation = spring("transform.translation.x", 14, 17);
    animation->setFromValue(Value(-30.0));
    animation->setToValue(Value(0.0));
    layer->addAnimation(animation, QStringLiteral("moveAnimation"));

    EXPECT_DOUBLE_EQ(layer->presentationValue(QStringLiteral("transform.translation.x")).doubleValue(), -30);
    clock->advance(0.05);
    const double early = layer->presentationValue(QStringLiteral("transform.translation.x")).doubleValue();
    EXPECT_GT(early, -30);
    EXPECT_LT(early, 0);
    // With 0.05 s already gone, this step ends past the duration. The animation has then left the
    // layer, which shows its own translation of 0 again, the same as the to value.
    clock->advance(animation->settlingDuration());
    EXPECT_TRUE(layer->animationKeys().isEmpty());
    EXPECT_DOUBLE_EQ(layer->presentationValue(QStringLiteral("transform.translation.x")).doubleValue(), 0);
}

TEST(LayerTranslation, KeyPathsAndDrawingFollowIt)
{
    auto layer = Layer::layer();
    EXPECT_TRUE(layer->setValueForKeyPath(QStringLiteral("transform.translation.x"), Value(7.0)));
    EXPECT_TRUE(layer->setValueForKeyPath(QStringLiteral("transform.translation.y"), Value(-2.0)));
    EXPECT_EQ(layer->transformTranslation(), (Size{7, -2}));
    EXPECT_EQ(layer->valueForKeyPath(QStringLiteral("transform.translation")), Value(Size{7, -2}));

    layer->setBounds(Rect(0, 0, 10, 10));
    layer->setPosition(Point{5, 5});
    layer->setBackgroundColor(Color::colorWithDeviceRed(1, 0, 0, 1));
    RecordingPainter painter(Size{40, 40}, false);
    layer->renderInContext(painter);
    const auto fills = painter.operationsOfKind(PaintOperation::Kind::FillPath);
    ASSERT_EQ(fills.size(), 1u);
    // Position 5 less half of the width 10 puts the layer at 0, and the translation moves it to x
    // 7, y -2. Its upper edge is then at 8, which is 32 down from the top of a canvas 40 high.
    EXPECT_EQ(fills[0].canvasBounds(), Rect(7, 32, 10, 10));
}

TEST(LayerFilters, ABlurNamedByTheCallerIsReachedThroughKeyPaths)
{
    auto clock = VirtualClock::install();
    auto layer = Layer::layer();
    LayerFilter blur = LayerFilter::filterWithName(QStringLiteral("CIGaussianBlur"));
    EXPECT_EQ(blur.valueForKey(QStringLiteral("inputRadius")), Value(10.0));
    blur.setValueForKey(Value(0.0), QStringLiteral("inputRadius"));
    // The path finds the filter by this name, not by the one it was created with. It is set before
    // setFilters because the braces copy the filter.
    blur.name = QStringLiteral("blur");
    layer->setFilters({blur});

    const QString path = QStringLiteral("filters.blur.inputRadius");
    EXPECT_EQ(layer->valueForKeyPath(path), Value(0.0));
    auto animation = BasicAnimation::animationWithKeyPath(path);
    animation->setFromValue(Value(15.0));
    animation->setToValue(Value(0.0));
    animation->setDuration(1.2);
    layer->addAnimation(animation, QStringLiteral("blurAnimation"));
    clock->advance(0.6);
    // Half of 1.2 s has passed, so the radius is half way from 15 to 0.
    EXPECT_NEAR(layer->presentationValue(path).doubleValue(), 7.5, 1e-9);

    // Unknown filters and malformed paths neither read nor set.
    for (const char* bad : {"filters.sharpen.inputRadius", "filters.blur", "filters..inputRadius", "filters.blur.a.b"}) {
        // In order: no filter of that name, no key after the name, an empty name, and one part too
        // many.
        EXPECT_TRUE(layer->valueForKeyPath(QString::fromLatin1(bad)).isNull()) << bad;
        EXPECT_FALSE(layer->setValueForKeyPath(QString::fromLatin1(bad), Value(1.0))) << bad;
    }
    EXPECT_TRUE(layer->setValueForKeyPath(path, Value(3.0)));
    EXPECT_EQ(layer->filters().front().valueForKey(QStringLiteral("inputRadius")), Value(3.0));
}
