/*
 * Checks what the outline style preview draws, without rendering anything: the tests set a
 * property on a sample view, then read the paths, colours and animations of its shape layers. Rows
 * and the title line are compared as horizontal strokes, which runsOf extracts from a path, while
 * check marks are read point by point. In these coordinates y grows upwards, so a row further down
 * has a smaller y. Setters redraw the rows at once, whereas the border takes up a new colour and a
 * new start time when the view moves to a window.
 */
#include "shell/KQOutlineStylePreviewView.h"

#include "platform/ui/drawing/Animation.h"
#include "platform/ui/drawing/BasicAnimation.h"
#include "platform/ui/drawing/Layer.h"
#include "platform/ui/drawing/ShapeLayer.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Element = platform::BezierPath::Element;
using Type = platform::BezierPath::ElementType;
using platform::Point;

// The strokes of a path as (from x, to x, y) runs, one per move-and-line.
struct Stroke {
    double from, to, y;
    // Equality is exact on doubles, which works because the expected coordinates are whole
    // numbers.
    friend bool operator==(const Stroke&, const Stroke&) = default;
};
// The start point changes on a move and not after a line, so this suits paths made of separate
// move-and-line pairs. A tick has two lines after one move and would be misread.
std::vector<Stroke> runsOf(const platform::BezierPath& path)
{
    std::vector<Stroke> runs;
    Point start;
    for (const Element& e : path.elements()) {
        if (e.type == Type::MoveTo)
            start = e.points[0];
        else if (e.type == Type::LineTo) {
            EXPECT_DOUBLE_EQ(e.points[0].y, start.y) << "rows are horizontal";
            runs.push_back({start.x, e.points[0].x, start.y});
        }
    }
    return runs;
}
// Lets a failed comparison print readable strokes instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Stroke& r)
{
    return out << "(" << r.from << "-" << r.to << " at " << r.y << ")";
}

// The coordinates expected in the tests hold for this size.
std::shared_ptr<KQOutlineStylePreviewView> sample()
{
    return KQOutlineStylePreviewView::make(platform::Rect(0, 0, 300, 200));
}

TEST(OutlineStylePreviewView, TheDefaultSampleHasItsRowsIndicatorsAndStrokeWidths)
{
    auto view = sample();
    EXPECT_FALSE(view->hasTitle());
    EXPECT_TRUE(view->hasIndicators());
    EXPECT_EQ(view->indicatorsToLevel(), 1);
    EXPECT_FALSE(view->hasCheckboxes());
    // Two strokes at one y are a row with an indicator: 30 to 78, a gap of 12, then 90 to 252.
    // Rows lie 28 apart. The fourth row, at 86, is deeper than the indicator limit of 1 and has a
    // single stroke.
    EXPECT_EQ(runsOf(view->itemsShapeLayer()->path()), (std::vector<Stroke>{{30, 78, 170},
                                                                          {90, 252, 170},
                                                                          {30, 78, 142},
                                                                          {90, 252, 142},
                                                                          {93, 123, 114},
                                                                          {135, 252, 114},
                                                                          {174, 252, 86},
                                                                          {30, 78, 58},
                                                                          {90, 252, 58}}));
    // Parts that are switched off keep their layer and line width; just their path is empty.
    EXPECT_TRUE(view->titleShapeLayer()->path().isEmpty());
    EXPECT_TRUE(view->checkboxesShapeLayer()->path().isEmpty());
    EXPECT_DOUBLE_EQ(view->itemsShapeLayer()->lineWidth(), 12);
    EXPECT_DOUBLE_EQ(view->titleShapeLayer()->lineWidth(), 24);
    EXPECT_DOUBLE_EQ(view->checkboxesShapeLayer()->lineWidth(), 4);
    EXPECT_EQ(view->titleShapeLayer()->lineCap(), "butt");
    EXPECT_EQ(view->checkboxesShapeLayer()->lineCap(), "round");
    EXPECT_EQ(view->checkboxesShapeLayer()->lineJoin(), "round");
    // A fill colour would paint the three points of a tick as a solid triangle.
    EXPECT_FALSE(view->checkboxesShapeLayer()->fillColor().has_value());

    const auto& border = view->borderShapeLayer();
    EXPECT_EQ(border->path().shapeKind(), platform::BezierPath::ShapeKind::RoundedRect);
    EXPECT_DOUBLE_EQ(border->path().xRadius(), 21);
    EXPECT_DOUBLE_EQ(border->path().yRadius(), 21);
    EXPECT_DOUBLE_EQ(border->lineWidth(), 2);
    EXPECT_DOUBLE_EQ(border->strokeColor()->alphaComponent(), 0.6);
    // Sublayers are drawn in list order, so the border lies at the back and the check marks on
    // top.
    EXPECT_EQ(view->layer()->sublayers(),
              (std::vector<std::shared_ptr<platform::Layer>>{border, view->titleShapeLayer(), view->itemsShapeLayer(),
                                                             view->checkboxesShapeLayer()}));
}

TEST(OutlineStylePreviewView, ATitleBarMovesTheRowsDown)
{
    auto view = sample();
    view->setHasTitle(true);
    EXPECT_EQ(runsOf(view->titleShapeLayer()->path()), (std::vector<Stroke>{{30, 252, 176}}));
    std::vector<double> ys;
    // A row with an indicator yields two strokes at the same y. Keeping a y just when it differs
    // from the last one leaves one value per row.
    for (const Stroke& run : runsOf(view->itemsShapeLayer()->path()))
        if (ys.empty() || ys.back() != run.y)
            ys.push_back(run.y);
    // Each row moves down by 26, the first from 170 to 144, and the spacing stays 28.
    EXPECT_EQ(ys, (std::vector<double>{144, 116, 88, 60, 32}));
}

TEST(OutlineStylePreviewView, CheckMarksAreTicksAtTheRightEndOfEveryRow)
{
    auto view = sample();
    view->setHasCheckboxes(true);
    const auto& elements = view->checkboxesShapeLayer()->path().elements();
    ASSERT_EQ(elements.size(), 15u) << "three points for each of five rows";
    // The tick goes 5 right and 7 down, then 9 right and 14 up. The next one starts with its own
    // move 28 lower, so the ticks are not joined.
    EXPECT_EQ(elements[0].points[0], (Point{269, 170}));
    EXPECT_EQ(elements[1].points[0], (Point{274, 163}));
    EXPECT_EQ(elements[2].points[0], (Point{283, 177}));
    EXPECT_EQ(elements[3].type, Type::MoveTo);
    EXPECT_EQ(elements[3].points[0], (Point{269, 142}));
}

TEST(OutlineStylePreviewView, TheIndicatorLimitDecidesWhichRowsHaveIndicators)
{
    struct Case {
        const char* name;
        bool hasIndicators;
        qint64 limit;
        // Two strokes mean the row has an indicator, one means it has none.
        std::vector<int> runsPerRow;
    };
    // A row has an indicator when its level is not above the limit, so limit 1 leaves out just the
    // row at level 2. The largest limit would expose arithmetic that overflows, and the last case
    // shows that the switch outranks the limit.
    const Case cases[] = {
        {"default: levels 0 and 1", true, 1, {2, 2, 2, 1, 2}},
        {"negative limit: none", true, -1, {1, 1, 1, 1, 1}},
        {"largest limit: every row", true, std::numeric_limits<qint64>::max(), {2, 2, 2, 2, 2}},
        {"level 0 only", true, 0, {2, 2, 1, 1, 2}},
        {"indicators off", false, 5, {1, 1, 1, 1, 1}},
    };
    // The levels of the sample's five rows in order. They are passed in by hand and must match the
    // sample for the counts to hold.
    const int levels[] = {0, 0, 1, 2, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = sample();
        view->setHasIndicators(c.hasIndicators);
        view->setIndicatorsToLevel(c.limit);
        for (int row = 0; row < 5; ++row) {
            const auto runs = runsOf(view->pathForItemAtRow(row, levels[row]));
            ASSERT_EQ(int(runs.size()), c.runsPerRow[row]) << "row " << row;
            // Without an indicator the row starts at its level's x, with no gap.
            if (runs.size() == 1) {
                // Gives 84 for level 0, 129 for level 1 and 174 for level 2.
                EXPECT_DOUBLE_EQ(runs[0].from, 84 + levels[row] * 45);
            }
        }
    }
    auto view = sample();
    view->setIndicatorsToLevel(2);
    // Raising the limit to 2 splits the row that was one stroke from 174 to 252, while its y stays
    // 86.
    EXPECT_EQ(runsOf(view->pathForItemAtRow(3, 2)), (std::vector<Stroke>{{138, 168, 86}, {180, 252, 86}}));
}

TEST(OutlineStylePreviewView, EveryChangeRestartsTheRowStrokeAnimationAndMovingToAWindowDelaysBoth)
{
    auto view = sample();
    auto check = [](const std::shared_ptr<platform::ShapeLayer>& layer, const QString& key, const QString& keyPath,
                    double from, double to, double begin) {
        SCOPED_TRACE(key.toStdString());
        auto animation = std::dynamic_pointer_cast<platform::BasicAnimation>(layer->animationForKey(key));
        // An assertion in a lambda leaves just the lambda, so the remaining checks of the test
        // still run.
        ASSERT_NE(animation, nullptr);
        EXPECT_EQ(animation->keyPath(), keyPath);
        EXPECT_DOUBLE_EQ(animation->fromValue().doubleValue(), from);
        EXPECT_DOUBLE_EQ(animation->toValue().doubleValue(), to);
        EXPECT_DOUBLE_EQ(animation->duration(), 1.0);
        // The tolerance is a billionth of a second, so the test relies on media time standing
        // still between the calls.
        EXPECT_NEAR(animation->beginTime(), begin, 1e-9);
        // Filling forwards and staying attached together keep the final stroke in place once the
        // animation ends.
        EXPECT_EQ(animation->fillMode(), platform::FillMode::Forwards);
        EXPECT_FALSE(animation->isRemovedOnCompletion());
        EXPECT_EQ(animation->timingFunction(),
                  platform::MediaTimingFunction(platform::MediaTimingFunction::Name::EaseOut));
    };
    const double now = platform::currentMediaTime();
    // The border animates strokeStart from 1 to 0 and so grows backwards from its end; rows and
    // check marks grow forwards from their start.
    check(view->borderShapeLayer(), "borderStrokeAnimation", "strokeStart", 1, 0, now);
    check(view->itemsShapeLayer(), "itemsStrokeAnimation", "strokeEnd", 0, 1, now);
    check(view->checkboxesShapeLayer(), "checkboxesStrokeAnimation", "strokeEnd", 0, 1, now);
    EXPECT_TRUE(view->titleShapeLayer()->animationKeys().isEmpty()) << "the title line is never animated";
    // Painted at the model values: the strokes' final extent.
    EXPECT_DOUBLE_EQ(view->borderShapeLayer()->strokeStart(), 0);
    EXPECT_DOUBLE_EQ(view->itemsShapeLayer()->strokeEnd(), 1);
    EXPECT_DOUBLE_EQ(view->checkboxesShapeLayer()->strokeEnd(), 1);

    view->viewDidMoveToWindow();
    // The border runs from 0.8 to 1.8 seconds and the rows begin at 1.6, so the two overlap
    // slightly.
    check(view->borderShapeLayer(), "borderStrokeAnimation", "strokeStart", 1, 0, now + 0.8);
    check(view->itemsShapeLayer(), "itemsStrokeAnimation", "strokeEnd", 0, 1, now + 1.6);

    // The same value again still redraws; the border stays as it was.
    view->setHasTitle(false);
    check(view->itemsShapeLayer(), "itemsStrokeAnimation", "strokeEnd", 0, 1, now);
    check(view->borderShapeLayer(), "borderStrokeAnimation", "strokeStart", 1, 0, now + 0.8);
}

TEST(OutlineStylePreviewView, ANewColourReachesTheRowsAtOnceButTheBorderOnlyInTheNextWindow)
{
    auto view = sample();
    const platform::Color red = platform::Color::colorWithSRGBRed(1, 0, 0, 1);
    // Copied by value, so the later comparison is with the old colour and not with whatever the
    // layer holds by then.
    const platform::Color borderBefore = *view->borderShapeLayer()->strokeColor();
    view->setColor(red);
    EXPECT_EQ(*view->itemsShapeLayer()->strokeColor(), red);
    EXPECT_EQ(*view->titleShapeLayer()->strokeColor(), red);
    EXPECT_EQ(*view->checkboxesShapeLayer()->strokeColor(), red);
    EXPECT_EQ(*view->borderShapeLayer()->strokeColor(), borderBefore);
    view->viewDidMoveToWindow();
    EXPECT_EQ(*view->borderShapeLayer()->strokeColor(), red.colorWithAlphaComponent(0.6));
}

}  // namespace
