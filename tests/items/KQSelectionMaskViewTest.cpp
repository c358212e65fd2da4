/*
 * These tests build a small table with five rows and lay a selection overlay over rows two to
 * four, then check how the overlay sizes, places and draws itself and how it handles clicks and
 * drags. The shared fixture gives the overlay a fake editor that records calls, so a test sends an
 * event and reads back what was asked for. Asking the overlay for its intrinsic size also moves it
 * onto the first selected row, so tests that need it in place ask for the size first.
 */
#include "FakeSelectionMaskEditor.h"
#include "ItemDragFixture.h"
#include "items/KQSelectionMaskView.h"
#include "tests/support/Printers.h"

#include "platform/core/base/Log.h"
#include "platform/ui/drawing/RecordingPainter.h"
#include "platform/ui/pasteboard/DragOperation.h"
#include "platform/ui/pasteboard/DragSimulator.h"
#include "platform/ui/pasteboard/DraggingItem.h"
#include "platform/ui/pasteboard/PasteboardItem.h"

using platform::DraggingFormation;
using platform::DraggingSession;
using platform::DragSimulator;
using platform::Point;
using platform::Rect;
using platform::Size;
namespace DragOperation = platform::DragOperation;

namespace {

// The table and its superview are flipped, as the editor's are.
class FlippedView : public platform::View {
public:
    using View::View;
    bool isFlipped() const override { return true; }
};

// An editor area as the table lays it out: each row view inside a table row
// of the table, top to bottom, the overlay over the table in the table's
// superview.
class SelectionMaskTest : public ItemDragFixture {
protected:
    // The heights put the table rows at y 0, 30, 50.1, 95.4 and 125.4. The selected rows two to
    // four thus fill the band from 30 to 125.4, which is where the overlay belongs.
    void SetUp() override
    {
        window->contentView()->addSubview(area);
        area->addSubview(table);
        double top = 0;
        for (double height : {30.0, 20.1, 45.3, 30.0, 30.0}) {
            Row row = addRow(QStringLiteral("row %1").arg(rows.size() + 1), height);
            auto tableRow = std::make_shared<platform::View>(Rect(0, top, 600, height));
            top += height;
            // The table row carries the vertical offset, so the row view sits at zero inside it.
            // The overlay therefore has to take its position from the row view's superview.
            row.view->setFrameOrigin(Point{0, 0});
            table->addSubview(tableRow);
            tableRow->addSubview(row.view);
        }
        maskEditor->selected = {rows[1].item, rows[2].item, rows[3].item};
        mask->setBorderColor(platform::Color::colorWithSRGBRed(0.1, 0.5, 0.9, 1));
        // Added after the table, the overlay lies above it and meets drags before the rows do.
        area->addSubview(mask);
        mask->setOverlaysItems(maskEditor->selected);
    }

    // The point is given in the overlay's own coordinates and converted to the window's, so it
    // stays inside the overlay wherever that has been placed.
    platform::Event maskEvent(platform::EventType type) const
    {
        platform::Event event = platform::Event::mouse(type, mask->convertPoint_toView(Point{50, 10}, nullptr));
        event.setWindow(window);
        return event;
    }

    std::shared_ptr<platform::View> area = std::make_shared<FlippedView>(Rect(0, 0, 600, 400));
    // Table and area share the same origin, so a table row's origin can be compared directly with
    // the overlay's, although their superviews differ.
    std::shared_ptr<platform::View> table = std::make_shared<FlippedView>(Rect(0, 0, 600, 400));
    std::shared_ptr<FakeSelectionMaskEditor> maskEditor = std::make_shared<FakeSelectionMaskEditor>();
    // Must stay declared after the editor, since members are initialised in order and this one
    // takes the editor in its constructor.
    std::shared_ptr<KQSelectionMaskView> mask = std::make_shared<KQSelectionMaskView>(maskEditor);
};

TEST_F(SelectionMaskTest, ItCoversTheBlockOfItsRowsFromTheFirstRowsTableRow)
{
    // Narrowing just the last selected row shows which row the width is taken from: the other rows
    // keep their own width.
    rows[3].view->setFrameSize(Size{580, 30});
    const Size size = mask->intrinsicContentSize();
    // Heights add up in single precision; the width is the last row's.
    float height = 0;
    for (double h : {20.1, 45.3, 30.0})
        height += float(h);
    EXPECT_EQ(size, (Size{580, double(height)}));
    // Guards the single precision sum: adding the same heights as doubles gives a slightly
    // different number, so the exact comparison above would fail.
    EXPECT_NE(size.height, 20.1 + 45.3 + 30.0);
    EXPECT_EQ(mask->frame().origin, rows[1].view->superview()->frame().origin);
    EXPECT_EQ(mask->frame().origin, (Point{0, 30}));

    // A first row outside any table row leaves the overlay where it is.
    mask->setFrameOrigin(Point{7, 7});
    rows[1].view->removeFromSuperview();
    // Called for its side effect on the origin; the returned size is not needed here.
    mask->intrinsicContentSize();
    EXPECT_EQ(mask->frame().origin, (Point{7, 7}));

    // With no rows there is no last row to take a width from, and the size falls back to zero in
    // both directions.
    mask->setOverlaysItems({});
    EXPECT_EQ(mask->intrinsicContentSize(), (Size{0, 0}));
}

TEST_F(SelectionMaskTest, TheBorderIsInsetAndRoundedAndThereIsNoFill)
{
    mask->setFrameSize(Size{600, 95});
    platform::RecordingPainter painter(Size{600, 95});
    mask->drawRect(painter, mask->bounds());
    ASSERT_EQ(painter.operations().size(), 1u) << painter.dump().toStdString();
    const platform::PaintOperation& border = painter.operations().front();
    EXPECT_EQ(border.kind, platform::PaintOperation::Kind::StrokePath);
    EXPECT_EQ(border.path.shapeKind(), platform::BezierPath::ShapeKind::RoundedRect);
    // The 600 by 95 bounds lose 3.5 on the left and right and 1.5 at the top and bottom, giving
    // 593 by 92. Half of the 3 wide stroke is 1.5, so the line just touches the top and bottom
    // edges without being cut off.
    EXPECT_EQ(border.path.bounds(), Rect(3.5, 1.5, 593, 92));
    EXPECT_EQ(border.path.xRadius(), 3);
    EXPECT_EQ(border.path.yRadius(), 3);
    EXPECT_EQ(border.path.lineWidth(), 3);
    EXPECT_EQ(border.color(), *mask->borderColor());

    // Without a colour the border is skipped altogether, rather than stroked in some default
    // colour.
    mask->setBorderColor(std::nullopt);
    platform::RecordingPainter none(Size{600, 95});
    mask->drawRect(none, mask->bounds());
    EXPECT_TRUE(none.operations().empty());
}

TEST_F(SelectionMaskTest, AClickEndsTheMultipleSelection)
{
    EXPECT_TRUE(mask->acceptsFirstMouse(nullptr));
    mask->mouseDown(maskEvent(platform::EventType::LeftMouseDown));
    // The press by itself must not touch the selection; the release is what ends it.
    EXPECT_TRUE(maskEditor->calls.isEmpty());
    mask->mouseUp(maskEvent(platform::EventType::LeftMouseUp));
    EXPECT_EQ(maskEditor->calls, QStringList{QStringLiteral("removeMultipleSelection")});
}

TEST_F(SelectionMaskTest, TheFirstDragEventDragsEverySelectedItemInListFormation)
{
    // A selected item whose row is not displayed (folded away).
    rows[3].view->removeFromSuperview();
    mask->mouseDragged(maskEvent(platform::EventType::LeftMouseDragged));  // no movement needed
    auto session = DraggingSession::current();
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->draggingFormation(), DraggingFormation::List);
    EXPECT_FALSE(session->animatesToStartingPositionsOnCancelOrFail());
    EXPECT_EQ(session->draggingSourceOperationMask(), DragOperation::Generic);
    const auto& items = session->draggingItems();
    ASSERT_EQ(items.size(), 3u);
    // Dragging item i belongs to row i + 1, because the selection starts at the second row.
    for (size_t i : {0u, 1u}) {
        EXPECT_EQ(items[i]->draggingFrame(), rows[i + 1].view->frame());
        EXPECT_EQ(items[i]->contents().size(), rows[i + 1].view->bounds().size);
        EXPECT_TRUE(items[i]->contents().isValid());
    }
    // The item without a displayed row keeps its place in the drag with a one by one frame and no
    // image.
    EXPECT_EQ(items[2]->draggingFrame(), Rect(0, 0, 1, 1));
    EXPECT_FALSE(items[2]->contents().isValid());
    EXPECT_EQ(maskEditor->calls, QStringList{QStringLiteral("didBeginDraggingItemAnyType")});

    // Lazily, and each pasteboard item for its own item.
    const auto& pasteboardItems = dragPasteboard()->pasteboardItems();
    ASSERT_EQ(pasteboardItems.size(), 3u);
    // Has to come before the strings are read, since reading one is what makes the pasteboard ask
    // its provider.
    EXPECT_EQ(pasteboardItems[0]->providerRequestCount(), 0);
    EXPECT_EQ(pasteboardItems[1]->stringForType(KQItemDragging::ItemDraggingType), rows[2].item->globalUuid());
    EXPECT_EQ(draggedStrings(), (std::vector<QString>{rows[1].item->globalUuid(), rows[2].item->globalUuid(),
                                                      rows[3].item->globalUuid()}));
    // An item that is not part of this drag matches none of the dragged items, so the provider
    // leaves it without data.
    auto stranger = std::make_shared<platform::PasteboardItem>();
    mask->pasteboard_item_provideDataForType(dragPasteboard().get(), stranger.get(), KQItemDragging::ItemDraggingType);
    EXPECT_TRUE(stranger->types().isEmpty());
}

TEST_F(SelectionMaskTest, SelectedItemsDroppedOnTheLowerHalfOfAnotherRowMoveAfterIt)
{
    // The argument is evaluated first, which moves the overlay to y 30; it then gets its height of
    // about 95.4. It ends at the top of the fifth row, leaving that row free to receive the drop.
    mask->setFrameSize(mask->intrinsicContentSize());
    mask->mouseDragged(maskEvent(platform::EventType::LeftMouseDragged));
    DragSimulator simulator;
    const Row& last = rows[4];
    EXPECT_EQ(simulator.moveTo(window, last.view->convertPoint_toView(Point{300, 10}, nullptr)),
              DragOperation::Generic);
    EXPECT_EQ(simulator.drop(), DragOperation::Generic);
    // The recorded call reads as three items, the target named row 5, and 1 for placing them after
    // it: y 10 in a row 30 high counts as the lower half.
    EXPECT_EQ(editor->calls.filter(QStringLiteral("moveItems")),
              QStringList{QStringLiteral("moveItemsWithGlobalUuids:toItem:afterNotBeforeSelf: 3 row 5 1")});
    EXPECT_EQ(editor->movedGlobalUuids, (std::vector<QString>{rows[1].item->globalUuid(), rows[2].item->globalUuid(),
                                                              rows[3].item->globalUuid()}));
}

TEST_F(SelectionMaskTest, AnItemDragOverTheSelectedRowsEndsOnTheOverlay)
{
    // Places and sizes the overlay over rows two to four, so the point in the third row used below
    // lies under it.
    mask->setFrameSize(mask->intrinsicContentSize());
    rows[0].view->mouseDragged(dragEvent(rows[0], 3, 0));
    DragSimulator simulator;
    EXPECT_EQ(simulator.moveTo(window, rows[2].view->convertPoint_toView(Point{300, 10}, nullptr)),
              DragOperation::None);
    // The cast gives the pointer the interface's type, so both sides compare the same base of the
    // same object.
    EXPECT_EQ(simulator.currentDestination(), static_cast<platform::DraggingDestination*>(mask.get()));
    // The drop is still carried out, to show that a refused drag neither marks the covered row nor
    // moves anything.
    simulator.drop();
    EXPECT_FALSE(rows[2].view->draggingDestinationCurrentlySelected());
    EXPECT_TRUE(editor->calls.filter(QStringLiteral("moveItems")).isEmpty());
}

TEST_F(SelectionMaskTest, ALiveResizeFadesTheOverlayOutAndBackIn)
{
    mask->viewWillStartLiveResize();
    EXPECT_EQ(mask->alphaValue(), 0);
    // Moves the first selected row while the overlay is faded out, as a resize would. The new
    // position is picked up when the size is next asked for.
    rows[1].view->superview()->setFrameOrigin(Point{0, 250});
    mask->viewDidEndLiveResize();
    EXPECT_EQ(mask->alphaValue(), 1);
    EXPECT_TRUE(area->needsLayout());
    mask->intrinsicContentSize();
    EXPECT_EQ(mask->frame().origin, (Point{0, 250}));
}

TEST_F(SelectionMaskTest, LayoutFollowsTheRowsAndSettles)
{
    // Lets the layout solver set the frame from the intrinsic size instead of keeping the frame
    // the view already has.
    mask->setTranslatesAutoresizingMaskIntoConstraints(false);
    // Drops earlier log lines, so the check at the end sees just the messages of this test's
    // layout passes.
    platform::LogCapture::clear();
    area->layoutSubtreeIfNeeded();
    // The solver keeps sizes to its own precision.
    EXPECT_NEAR(mask->frame().size.height, 20.1 + 45.3 + 30, 1e-4);
    EXPECT_EQ(mask->frame().size.width, 600);
    rows[2].view->setFrameSize(Size{600, 60});
    // The test marks the overlay itself after the row grows from 45.3 to 60; the next pass then
    // takes the total from 95.4 to 110.1.
    mask->setNeedsLayout(true);
    area->layoutSubtreeIfNeeded();
    EXPECT_NEAR(mask->frame().size.height, 20.1 + 60 + 30, 1e-4);
    // Asking for the size during layout can move the overlay, so a pass must not leave it or its
    // superview waiting for another one.
    EXPECT_FALSE(mask->needsLayout());
    EXPECT_FALSE(area->needsLayout());
    EXPECT_EQ(platform::LogCapture::lines().filter(QStringLiteral("did not settle")), QStringList{});
}

TEST_F(SelectionMaskTest, LeavingItsSuperviewForgetsTheRows)
{
    // Leaving the view tree clears the item list as well, so the detached overlay no longer holds
    // on to its rows' items.
    mask->removeFromSuperview();
    EXPECT_TRUE(mask->overlaysItems().empty());
    EXPECT_EQ(mask->superview(), nullptr);
}

}  // namespace
