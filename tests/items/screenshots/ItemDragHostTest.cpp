/*
 * Checks row dragging and the selection overlay in a host window, by sending Qt events and looking
 * at what the fake editor recorded, at the views' state, or at the pixels drawn. The drag tests
 * start from showRows(), which builds the rows, links them to one shared editor and empties its
 * call log; at() then turns a spot in a row into widget coordinates for the events. The overlay
 * test builds its own flipped view tree instead and probes a grab of the window.
 */
#include "tests/host/qt/HostFixture.h"

#include "foundation/ui/NSView_BackgroundColor.h"
#include "items/KQItemBackView.h"
#include "items/KQItemViewController.h"
#include "items/KQSelectionMaskView.h"
#include "platform/ui/pasteboard/DraggingSession.h"
#include "tests/items/FakeItemEditor.h"
#include "tests/items/ItemDragFixture.h"
#include "tests/items/FakeSelectionMaskEditor.h"
#include "tests/items/TestImageData.h"

#include <QDragEnterEvent>
#include <QImage>
#include <QMimeData>

#include <cstdlib>

namespace {

using platform::Point;
using platform::Rect;

// Rows of a recording editor in a real desktop window, dragged with real
// Qt mouse and drag events.
class ItemDragHostTest : public HostFixture {
protected:
    struct Row {
        std::shared_ptr<KQItemViewController> item;
        std::shared_ptr<KQItemBackView> view;
    };

    // Stacks four 40-point rows down from the top of the 200-point content view, whose y runs
    // upward: row 1 has its bottom edge at 200 - 40 = 160, row 4 at 200 - 160 = 40.
    host::HostWindow* showRows()
    {
        auto w = showWindow(Rect(100, 200, 600, 200), QStringLiteral("Rows"));
        for (int i = 0; i < 4; ++i) {
            auto item = KQItemViewController::make();
            item->view();
            item->setEditor(editor);
            item->setItemString(QStringLiteral("row %1").arg(i + 1));
            item->setIndex(i);
            auto view = std::make_shared<KQItemBackView>(Rect(0, 200 - 40.0 * (i + 1), 600, 40));
            item->setItemView(view);
            view->setItem(item);
            w->contentView()->addSubview(view);
            rows.push_back(Row{item, view});
        }
        // Setting up the items may already have logged calls; emptying the log leaves only what
        // the drag causes.
        editor->calls.clear();
        settle();
        return hostOf(w);
    }

    // Takes a zero-size rectangle from the row's coordinates to the window's (the null view), then
    // to the widget's, and keeps its corner. x is the middle of the 600-point row. y counts up
    // from the row's bottom edge, so 8 is in the lower half and 30 in the upper.
    QPointF at(host::HostWindow* h, const Row& row, double y) const
    {
        return h->toWidget(row.view->convertRect_toView(Rect(300, y, 0, 0), nullptr)).topLeft();
    }

    // Presses on a row and moves far enough for its drag to start.
    void startDragOn(host::HostWindow* h, const Row& row)
    {
        const QPointF from = at(h, row, 20);
        mouse(h, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        // The button is still down on return, so the caller carries on with moves and has to end
        // the gesture with a release.
        mouse(h, QEvent::MouseMove, from + QPointF(4, 0), Qt::NoButton, Qt::LeftButton);
    }

    std::shared_ptr<FakeItemEditor> editor = std::make_shared<FakeItemEditor>();
    std::vector<Row> rows;
};

TEST_F(ItemDragHostTest, TheDesktopsMouseMovesStartARowDragOnlyOnceTheyAreTwoPointsLong)
{
    host::HostWindow* h = showRows();
    const QPointF from = at(h, rows[1], 20);
    mouse(h, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // One point each way is about 1.41 from the press, still under two; the next move, (1, 3), is
    // about 3.16 away.
    mouse(h, QEvent::MouseMove, from + QPointF(1, 1), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(platform::DraggingSession::current(), nullptr);
    mouse(h, QEvent::MouseMove, from + QPointF(1, 3), Qt::NoButton, Qt::LeftButton);
    EXPECT_NE(platform::DraggingSession::current(), nullptr);
    mouse(h, QEvent::MouseButtonRelease, from + QPointF(1, 3), Qt::LeftButton, Qt::NoButton);
}

TEST_F(ItemDragHostTest, ARowDraggedOntoTheLowerHalfOfAnotherMovesAfterIt)
{
    host::HostWindow* h = showRows();
    startDragOn(h, rows[0]);
    ASSERT_NE(platform::DraggingSession::current(), nullptr);
    EXPECT_TRUE(editor->calls.contains(QStringLiteral("didBeginDraggingIndividualItem: row 1")));
    // Enters row 3 in its upper half first, then goes to the lower half, so the result has to
    // follow the last position and not the first.
    mouse(h, QEvent::MouseMove, at(h, rows[2], 30), Qt::NoButton, Qt::LeftButton);
    mouse(h, QEvent::MouseMove, at(h, rows[2], 8), Qt::NoButton, Qt::LeftButton);
    mouse(h, QEvent::MouseButtonRelease, at(h, rows[2], 8), Qt::LeftButton, Qt::NoButton);
    // Polls because the move may reach the editor only after the release event has returned.
    ASSERT_TRUE(waitFor([&] { return !movesAndAttachments(*editor).isEmpty(); }));
    // Reads as one dragged item, target "row 3", and 1 for after rather than before.
    EXPECT_EQ(movesAndAttachments(*editor),
              QStringList{QStringLiteral("moveItemsWithGlobalUuids:toItem:afterNotBeforeSelf: 1 row 3 1")});
    // The logged call gives only a count, so the identity of the dragged row is checked
    // separately.
    EXPECT_EQ(editor->movedGlobalUuids, std::vector<QString>{rows[0].item->globalUuid()});
}

TEST_F(ItemDragHostTest, CancelOverARowMovesNothing)
{
    host::HostWindow* h = showRows();
    startDragOn(h, rows[0]);
    // Held here because the test asks this session whether it finished after the drag has left the
    // window.
    auto session = platform::DraggingSession::current();
    ASSERT_NE(session, nullptr);
    mouse(h, QEvent::MouseMove, at(h, rows[2], 30), Qt::NoButton, Qt::LeftButton);
    mouse(h, QEvent::MouseMove, at(h, rows[2], 10), Qt::NoButton, Qt::LeftButton);
    // Shows that the highlight was on, without which the later check that it is off would prove
    // nothing.
    EXPECT_TRUE(rows[2].view->draggingDestinationCurrentlySelected());
    // Out of the window the drag goes to the desktop, where nothing takes it.
    mouse(h, QEvent::MouseMove, QPointF(-40, 60), Qt::NoButton, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return session->isFinished(); }));
    mouse(h, QEvent::MouseButtonRelease, QPointF(-40, 60), Qt::LeftButton, Qt::NoButton);
    settle();
    EXPECT_FALSE(rows[2].view->draggingDestinationCurrentlySelected());
    const QStringList effects = movesAndAttachments(*editor);
    EXPECT_TRUE(effects.isEmpty()) << effects.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ItemDragHostTest, AnImageDragFromAnotherProgramThatLeavesAttachesNothing)
{
    host::HostWindow* h = showRows();
    // The drag events keep only a pointer to this data, so it has to outlive them all.
    QMimeData data;
    data.setData(QStringLiteral("image/png"), pngImageData(6, 6));
    const QPointF over = at(h, rows[1], 20);
    QDragEnterEvent enter(over.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(h, &enter);
    QDragMoveEvent move(over.toPoint() + QPoint(0, 3), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(h, &move);
    EXPECT_TRUE(move.isAccepted());
    EXPECT_EQ(move.dropAction(), Qt::CopyAction);
    EXPECT_TRUE(rows[1].view->draggingDestinationCurrentlySelected());
    QDragLeaveEvent leave;
    QApplication::sendEvent(h, &leave);
    settle();
    EXPECT_FALSE(rows[1].view->draggingDestinationCurrentlySelected());
    EXPECT_TRUE(movesAndAttachments(*editor).isEmpty());

    // The same drag dropped attaches its image.
    QDragEnterEvent again(over.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The leave ended the first drag, so the drop needs an enter of its own before it.
    QApplication::sendEvent(h, &again);
    QDropEvent drop(over, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(h, &drop);
    EXPECT_EQ(movesAndAttachments(*editor).size(), 1);
    // value(0) gives an empty string for an empty list, so a failed size check above does not turn
    // into an out-of-range access here.
    EXPECT_TRUE(movesAndAttachments(*editor).value(0).contains(QStringLiteral(" png 1 row 2 ")));
}

// ---- the selection overlay on screen ----

const QColor kRow(235, 235, 200);
// Red is 27 here and 235 in the row colour, so with a tolerance of 12 per channel no pixel can
// pass for both.
const QColor kBorder(0x1b, 0x9f, 0xfc);

platform::Color color(const QColor& c)
{
    return platform::Color::colorWithSRGBRed(c.redF(), c.greenF(), c.blueF(), 1);
}

bool near(const QColor& a, const QColor& b, int tolerance = 12)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Puts y = 0 at the top, so that rows can be stacked downward by adding up their heights.
class FlippedView : public platform::View {
public:
    using View::View;
    bool isFlipped() const override { return true; }
};

TEST_F(ItemDragHostTest, TheOverlayBordersItsThreeRows)
{
    auto w = showWindow(Rect(100, 200, 400, 220), QStringLiteral("Overlay"));
    auto area = std::make_shared<FlippedView>(Rect(0, 0, 400, 220));
    auto table = std::make_shared<FlippedView>(Rect(0, 0, 400, 220));
    w->contentView()->addSubview(area);
    area->addSubview(table);
    auto maskEditor = std::make_shared<FakeSelectionMaskEditor>();
    std::vector<std::shared_ptr<KQItemViewController>> items;
    double top = 10;
    // With a start at 10 the tops are 10, 40, 80, 110 and 160, and the last row ends at 190.
    for (double height : {30.0, 40.0, 30.0, 50.0, 30.0}) {
        auto item = KQItemViewController::make();
        auto tableRow = std::make_shared<platform::View>(Rect(0, top, 400, height));
        auto row = std::make_shared<NSView_BackgroundColor>(Rect(0, 0, 400, height));
        row->setBackgroundColor(color(kRow));
        item->setItemView(row);
        tableRow->addSubview(row);
        table->addSubview(tableRow);
        items.push_back(item);
        top += height;
    }
    auto mask = std::make_shared<KQSelectionMaskView>(maskEditor);
    mask->setBorderColor(color(kBorder));
    area->addSubview(mask);
    // The overlaid rows run from 40 to 160, hence the expected height of 120. The items have to be
    // set before the size is asked for, as it depends on them.
    mask->setOverlaysItems({items[1], items[2], items[3]});
    mask->setFrameSize(mask->intrinsicContentSize());
    EXPECT_EQ(mask->frame(), Rect(0, 40, 400, 120));
    w->contentView()->setNeedsDisplay(true);
    settle();
    host::HostWindow* h = hostOf(w);
    ASSERT_NE(h, nullptr);
    const QImage image = h->grab().toImage();
    // Saved before the pixel checks, so a failing run still leaves a picture to look at.
    image.save(QStringLiteral(KQ_ITEMS_SCREENSHOT_DIR "/selection-overlay.png"));

    // Takes a point in the mask's coordinates. Widget coordinates serve directly as image pixels,
    // which holds at scale 1, and the half points keep the truncation to int off the pixel edges.
    // Below, y 125.5 is 165.5 in the table, in the fifth row, and -5.5 is 34.5, in the first.
    auto pixel = [&](Point p) {
        const QPointF q = h->toWidget(mask->convertRect_toView(Rect(p.x, p.y, 0, 0), nullptr)).topLeft();
        return QColor(image.pixel(int(q.x()), int(q.y())));
    };
    // The 3-point border runs 3.5 in from the sides and 1.5 from top and bottom.
    for (Point p : {Point{3.5, 60.5}, Point{396.5, 60.5}, Point{200.5, 1.5}, Point{200.5, 118.5}})
        EXPECT_TRUE(near(pixel(p), kBorder)) << p.x << ", " << p.y << " " << pixel(p).name().toStdString();
    // Inside and just outside it the rows show: no fill.
    for (Point p : {Point{10.5, 60.5}, Point{200.5, 60.5}, Point{200.5, 6.5}, Point{0.5, 60.5}, Point{200.5, 125.5},
                    Point{200.5, -5.5}})
        EXPECT_TRUE(near(pixel(p), kRow)) << p.x << ", " << p.y << " " << pixel(p).name().toStdString();
}

}  // namespace
