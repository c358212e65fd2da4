/*
 * Checks how the item view paints its category shape and when it asks to be drawn again. The
 * painting test renders into a recording painter and inspects the recorded operations, so no
 * pixels are compared. Rectangle and colour are set separately, and the test goes through no
 * colour, a colour set and the colour cleared.
 */
#include "documents/printing/KQPrintingItemView.h"

#include "platform/ui/drawing/RecordingPainter.h"

#include <gtest/gtest.h>

using platform::Color;
using platform::PaintOperation;
using platform::Rect;

namespace {

std::vector<PaintOperation> draw(KQPrintingItemView& view)
{
    platform::RecordingPainter painter(view.frame().size, view.isFlipped());
    view.displayRectIgnoringOpacity(view.bounds(), painter);
    return painter.operations();
}

TEST(KQPrintingItemViewTest, PaintsTheCategoryShapeOnlyWithAColour)
{
    KQPrintingItemView view(Rect(0, 0, 300, 40));
    EXPECT_FALSE(view.isFlipped());
    EXPECT_TRUE(draw(view).empty()) << "no colour, no shape";

    view.setCategoryShapeRect(Rect(22, 8, 200, 26));
    view.setCategoryColor(Color::redColor());
    const auto ops = draw(view);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].kind, PaintOperation::Kind::FillPath);
    EXPECT_EQ(ops[0].path.shapeKind(), platform::BezierPath::ShapeKind::RoundedRect);
    EXPECT_EQ(ops[0].path.shapeRect(), Rect(22, 8, 200, 26));
    EXPECT_EQ(ops[0].path.xRadius(), 4);
    EXPECT_EQ(ops[0].path.yRadius(), 4);
    EXPECT_EQ(ops[0].color(), Color::redColor());
    // Unflipped: the rectangle's bottom edge is 8 points above the view's.
    EXPECT_EQ(ops[0].canvasBounds(), Rect(22, 40 - 8 - 26, 200, 26));

    // The rectangle stays set here, so the empty result shows that the colour alone decides
    // whether the shape is painted.
    view.setCategoryColor(std::nullopt);
    EXPECT_TRUE(draw(view).empty());
}

TEST(KQPrintingItemViewTest, SettingColourOrShapeAsksForRedrawing)
{
    KQPrintingItemView view(Rect(0, 0, 100, 20));
    // Cleared before each setter, so that a true flag afterwards can only come from that setter.
    view.setNeedsDisplay(false);
    view.setCategoryColor(Color::blueColor());
    EXPECT_TRUE(view.needsDisplay());
    view.setNeedsDisplay(false);
    view.setCategoryShapeRect(Rect(1, 2, 3, 4));
    EXPECT_TRUE(view.needsDisplay());
}

}  // namespace
