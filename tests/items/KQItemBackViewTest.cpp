/*
 * Checks the row view that sits behind an outline item: what it paints, which editor calls its
 * mouse and pinch events lead to, and how it handles hover, constraints, nested layout passes and
 * its background. Painting tests set state on the row, let it draw into a recording painter and
 * compare the recorded fills or strokes. Event tests clear the fake editor's call log, send the
 * event to the row and compare the log, order included.
 */
#include "ItemRowFixture.h"

#include "foundation/KQColorHelper.h"
#include "foundation/ui/KQAppearanceManager.h"
#include "platform/core/text/Color.h"
#include "platform/ui/drawing/Layer.h"
#include "platform/ui/drawing/RecordingPainter.h"
#include "platform/ui/views/Event.h"
#include "platform/ui/views/LayoutConstraint.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/views/TrackingArea.h"

namespace {

using platform::BezierPath;
using platform::Color;
using platform::Event;
using platform::EventType;
using platform::PaintOperation;
using platform::Point;
using platform::Rect;
using platform::RecordingPainter;
using platform::Size;

class ItemBackViewTest : public ItemRowFixture {
protected:
    // Each call paints the whole row into a new painter, so the result holds one pass only, and
    // picking one kind keeps fills out of the stroke tests.
    std::vector<PaintOperation> draw(const std::shared_ptr<KQItemBackView>& row, PaintOperation::Kind kind)
    {
        RecordingPainter painter(row->bounds().size);
        row->drawRect(painter, row->bounds());
        return painter.operationsOfKind(kind);
    }
};

TEST_F(ItemBackViewTest, AnOpaqueCategoryShapeGetsADarkerBottomEdgeATranslucentOneNone)
{
    auto row = rowOf(items[0]);
    const Rect shape(14, 1, 551, 30);
    row->setCategoryShapeRect(shape);
    const Color opaque = Color::colorWithDeviceRed(0.6, 0.8, 1.0, 1.0);
    row->setCategoryColor(opaque);
    // The darker edge is the same rounded rect filled first, at y 0 instead of 1. The category
    // colour filled second covers it except for the strip from y 0 to 1, so the order of the two
    // fills matters.
    auto fills = draw(row, PaintOperation::Kind::FillPath);
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0].path.shapeKind(), BezierPath::ShapeKind::RoundedRect);
    EXPECT_EQ(fills[0].path.shapeRect(), Rect(14, 0, 551, 30));
    EXPECT_EQ(fills[0].path.xRadius(), 4);
    EXPECT_EQ(fills[0].path.yRadius(), 4);
    EXPECT_EQ(fills[0].color(), KQColorHelper::darkerColorForColor(opaque, 0.05f));
    EXPECT_EQ(fills[1].path.shapeRect(), shape);
    EXPECT_EQ(fills[1].color(), opaque);

    // At alpha 0.7 a darker shape underneath would show through the whole area, so only the shape
    // itself may be filled.
    row->setCategoryColor(opaque.colorWithAlphaComponent(0.7));
    fills = draw(row, PaintOperation::Kind::FillPath);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].path.shapeRect(), shape);

    row->setCategoryColor(std::nullopt);
    EXPECT_TRUE(draw(row, PaintOperation::Kind::FillPath).empty());
}

TEST_F(ItemBackViewTest, GroupLinePartsByType)
{
    auto row = rowOf(items[0]);
    row->setFrameSize(Size{600, 30});
    // The line moves right by the level depth for each level: x is 54 at level 0 and 54 + 2 * 25 =
    // 104 at level 2.
    editor->style->setLevelDepth(25);
    items[0]->outlineStyleDidChange(*editor->style);

    struct Case {
        const char* what;
        unsigned type;
        int level;
        std::vector<BezierPath::Element> elements;
        std::vector<double> dash;
    };
    using E = BezierPath::ElementType;
    auto el = [](E type, Point a, Point b = {}, Point c = {}) { return BezierPath::Element{type, {a, b, c}}; };
    // The dashed head starts one point left of the line, at 53 or 103. The end piece comes in from
    // x 74 to 64, curves to (54, 14) and runs on to the row's full height of 30.
    const Case cases[] = {
        // 600 wide at x 54: n = 497, r = 7, so the dashes end at 550 - 8.
        {"head", 1, 0, {el(E::MoveTo, {53, 1}), el(E::LineTo, {542, 1})}, {6, 4}},
        // Level 2 of 25 points: x = 104, n = 447, r = 7.
        {"head further in", 1, 2, {el(E::MoveTo, {103, 1}), el(E::LineTo, {542, 1})}, {6, 4}},
        {"middle", 2, 2, {el(E::MoveTo, {104, 0}), el(E::LineTo, {104, 30})}, {}},
        {"end",
         3,
         0,
         {el(E::MoveTo, {74, 4.5}), el(E::LineTo, {64, 4.5}), el(E::CurveTo, {54, 4}, {54, 4}, {54, 14}),
          el(E::LineTo, {54, 30})},
         {}},
    };
    for (const Case& c : cases) {
        row->setGroupLineTypeToDraw(c.type);
        row->setLayerToDrawGroupLineFor(c.level);
        const auto strokes = draw(row, PaintOperation::Kind::StrokePath);
        ASSERT_EQ(strokes.size(), 1u) << c.what;
        EXPECT_EQ(strokes[0].path.elements(), c.elements) << c.what << "\n" << strokes[0].description().toStdString();
        EXPECT_EQ(strokes[0].path.lineDash(), c.dash) << c.what;
        EXPECT_EQ(strokes[0].path.lineDashPhase(), 0) << c.what;
        EXPECT_EQ(strokes[0].path.lineWidth(), 2) << c.what;
        EXPECT_EQ(strokes[0].color(), KQAppearanceManager::editorOverlayUIColor()) << c.what;
    }
    // 0 and 4 lie just outside the drawn types 1 to 3.
    for (unsigned none : {0u, 4u}) {
        row->setGroupLineTypeToDraw(none);
        EXPECT_TRUE(draw(row, PaintOperation::Kind::StrokePath).empty()) << none;
    }
}

TEST_F(ItemBackViewTest, FirstMouseActsOnlyForAnItemWithAnEditor)
{
    EXPECT_TRUE(rowOf(items[0])->acceptsFirstMouse(nullptr));
    // This item gets no editor, and the row in the last check is made without an item as well.
    auto lone = KQItemViewController::make();
    lone->view();
    EXPECT_FALSE(rowOf(lone)->acceptsFirstMouse(nullptr));
    EXPECT_FALSE(KQItemBackView().acceptsFirstMouse(nullptr));
}

TEST_F(ItemBackViewTest, ClicksBeginEditingADoubleClickFoldsFirstAndShiftMarksTheSelectionEnd)
{
    giveSubitems(1, 2);
    auto row = rowOf(items[1]);
    struct Case {
        const char* what;
        long clicks;
        std::uint64_t flags;
        QStringList calls;
    };
    const Case cases[] = {
        {"click", 1, 0, {"setActiveItem: b"}},
        {"double click",
         2,
         0,
         {"toggleSubitemsOfIndex:registerUndo: 1 1", "hideItemGroupLineLastDrawn", "setActiveItem: b"}},
        {"shift click", 1, platform::EventModifierFlags::Shift, {"setSelectionEndItem: b"}},
    };
    for (const Case& c : cases) {
        editor->calls.clear();
        row->mouseDown(Event::mouse(EventType::LeftMouseDown, {100, 250}, c.clicks, c.flags));
        // Pressing alone does nothing; the action waits for the release.
        EXPECT_TRUE(editor->calls.isEmpty()) << c.what;
        row->mouseUp(Event::mouse(EventType::LeftMouseUp, {100, 250}, c.clicks, c.flags));
        EXPECT_EQ(editor->calls, c.calls) << c.what;
        // A flag left set would make the next beginEditing choose a selection end instead of
        // activating the item.
        EXPECT_FALSE(items[1]->selectionEndFlag()) << c.what;
    }
}

TEST_F(ItemBackViewTest, PinchingOutHoistsAndPinchingInLeavesTheFilterModes)
{
    auto row = rowOf(items[0]);
    struct Case {
        double magnification;
        QStringList calls;
    };
    // The sign decides: positive hoists, negative leaves the filter modes and 0 calls nothing.
    for (const Case& c : {Case{0.4, {"hoistItemOrSuperitem: a"}}, Case{-0.4, {"disableFilterModes"}}, Case{0, {}}}) {
        editor->calls.clear();
        row->magnifyWithEvent(Event::magnify({10, 10}, c.magnification));
        EXPECT_EQ(editor->calls, c.calls) << c.magnification;
    }
}

TEST_F(ItemBackViewTest, OneTrackingAreaOverTheRowReportsHoverAlways)
{
    auto row = rowOf(items[1]);
    // The second update must replace the first area instead of adding another over the same
    // bounds.
    row->updateTrackingAreas();
    row->updateTrackingAreas();
    ASSERT_EQ(row->trackingAreas().size(), 1u);
    const auto& area = row->trackingAreas()[0];
    EXPECT_EQ(area->rect(), row->bounds());
    using namespace platform::TrackingAreaOptions;
    EXPECT_EQ(area->options(), MouseEnteredAndExited | ActiveAlways);
    EXPECT_EQ(area->owner(), row);

    // The pointer moving over the row in a window that is not key.
    window->orderFront();
    // y 225 lies within the second row and y 290 outside it, so the second move ends the hover.
    // The run loop is drained each time before the state is read.
    window->sendEvent(Event::mouse(EventType::MouseMoved, {300, 225}, 0));
    platform::RunLoop::main().runUntilIdle();
    EXPECT_EQ(editor->hoverItem, items[1]);
    EXPECT_FALSE(items[1]->btnaddAndEditNote()->isHidden());
    window->sendEvent(Event::mouse(EventType::MouseMoved, {300, 290}, 0));
    platform::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(items[1]->btnaddAndEditNote()->isHidden());
}

TEST_F(ItemBackViewTest, TheEditorsConstraintsAreDeactivatedAndDroppedAlsoWhenTheRowLeaves)
{
    auto row = rowOf(items[0]);
    auto container = window->contentView();
    auto h = row->leadingAnchor().constraintEqualToAnchor(container->leadingAnchor(), 0);
    auto v = row->topAnchor().constraintEqualToAnchor(container->topAnchor(), 0);
    h->setActive(true);
    v->setActive(true);
    row->setRelatedEditorConstraintsH({h});
    row->setRelatedEditorConstraintsV({v});
    // The test keeps its own pointers to both constraints, so it can still ask them for their
    // state after the row has dropped them.
    row->deactivateRelatedEditorConstraints();
    EXPECT_FALSE(h->isActive());
    EXPECT_FALSE(v->isActive());
    EXPECT_TRUE(row->relatedEditorConstraintsH().empty());
    EXPECT_TRUE(row->relatedEditorConstraintsV().empty());

    h->setActive(true);
    row->setRelatedEditorConstraintsH({h});
    row->removeFromSuperview();
    EXPECT_FALSE(h->isActive());
    EXPECT_TRUE(row->relatedEditorConstraintsH().empty());
    EXPECT_FALSE(row->superview());
}

// A subview whose layout asks its row for a layout pass again.
class ReenteringView : public platform::View {
public:
    using View::View;
    // Weak, because the row owns this view as a subview and a strong pointer back would keep both
    // alive.
    std::weak_ptr<KQItemBackView> row;
    int passes = 0;
    bool sawPassRunning = false;
    void layout() override
    {
        ++passes;
        if (auto r = row.lock()) {
            sawPassRunning = r->subtreeLayoutStarted();
            // Asked for while the row's own pass is running. Without the row's guard this could
            // lay out the same subtree from within itself.
            r->layoutSubtreeIfNeeded();
        }
    }
};

TEST_F(ItemBackViewTest, ALayoutPassAskedForFromInsideTheRowsPassDoesNothing)
{
    auto row = rowOf(items[0]);
    auto inner = std::make_shared<ReenteringView>(Rect(0, 0, 10, 10));
    inner->row = row;
    row->addSubview(inner);
    inner->setNeedsLayout(true);
    row->layoutSubtreeIfNeeded();
    EXPECT_EQ(inner->passes, 1);
    EXPECT_TRUE(inner->sawPassRunning);
    // The flag has to fall again after the pass, or the row would ignore later ones too.
    EXPECT_FALSE(row->subtreeLayoutStarted());
}

TEST_F(ItemBackViewTest, TheBackgroundLivesInTheLayerAndClearsToTransparentWhite)
{
    auto row = rowOf(items[0]);
    const Color odd = Color::colorWithDeviceRed(0.9, 0.9, 1.0, 1.0);
    row->setBackgroundColor(odd);
    EXPECT_TRUE(row->wantsLayer());
    EXPECT_EQ(row->layer()->backgroundColor(), odd);
    EXPECT_EQ(row->backgroundColor(), odd);
    // Removing leaves white at alpha 0 in the row, not an absent colour, while the item's own
    // background stays without a value.
    row->removeBackgroundColor();
    EXPECT_EQ(row->backgroundColor(), Color::colorWithCalibratedWhite(1, 0));
    EXPECT_FALSE(items[0]->backgroundColor().has_value());
}

}  // namespace
