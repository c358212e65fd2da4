/*
 * Drives an inline image view the way a user does, with clicks, corner drags, keys, a context menu
 * and the pasteboard, and checks what it shows, draws and asks of its item. The fixture places the
 * view in a window and ties it to a fake item that records requests to remove, move or rescale.
 * Selecting the view means making it first responder, which builds or shows an overlay with a
 * remove button and labels; a layout pass then gives these their frames. A corner drag changes the
 * scaling factor at once, and the item hears the final value on mouse up.
 */
#include "items/KQInlineImageView.h"

#include "foundation/KQColorHelper.h"
#include "platform/core/base/Log.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/drawing/Layer.h"
#include "platform/ui/drawing/RecordingPainter.h"
#include "platform/ui/interaction/InteractionBroker.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/pasteboard/Pasteboard.h"
#include "platform/ui/pasteboard/PasteboardType.h"
#include "platform/ui/views/Cursor.h"
#include "platform/ui/views/Event.h"
#include "platform/ui/views/Window.h"
#include "tests/items/FakeImageItem.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace platform;

namespace {

const Color kOverlay = KQColorHelper::colorFromHexadecimalValue(QStringLiteral("#1b9ffc"));

// The fill matters because a new QImage has uninitialised pixels. With a fixed colour the encoded
// bytes can be compared.
QImage bitmap(int w, int h)
{
    QImage b(w, h, QImage::Format_ARGB32);
    b.fill(QColor(200, 40, 40));
    return b;
}

Image imageOfPixels(int w, int h)
{
    return Image::fromQImage(bitmap(w, h));
}

// Returns the bytes an image file of this format would hold, which the tests store in the item as
// the image's data.
QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A view of the given size in a window, showing an image, owned by a fake item.
class InlineImageViewTest : public ::testing::Test {
protected:
    // Some tests also call this by hand for each case, so it has to replace the window, the view
    // and the item together. The view's origin is not (0, 0), so view and window coordinates
    // differ.
    void SetUp() override
    {
        window = std::make_shared<Window>(Rect(0, 0, 600, 400), WindowStyleMask::Titled);
        view = std::make_shared<KQInlineImageView>();
        view->setFrame(Rect(20, 30, 300, 200));
        window->contentView()->addSubview(view);
        item = std::make_shared<FakeImageItem>();
        view->setItem(item);
    }

    // The stored bytes are PNG whatever the type says; the type is passed on as a separate text,
    // which lets a test check the type label without real data of that kind.
    void showImage(int w, int h, const QString& type = QStringLiteral("png"))
    {
        const QImage b = bitmap(w, h);
        view->setImage(Image::fromQImage(b));
        item->add(view, encoded(b, "PNG"), type);
    }

    // Selects the view the way a click does and lays out its overlay.
    void select()
    {
        window->makeFirstResponder(view);
        view->layoutSubtreeIfNeeded();
    }

    // Events carry window coordinates, and a null target view converts to those. With the frame
    // from SetUp(), the point (295, 5) in the view becomes (315, 35).
    Event mouseAt(EventType type, Point inView) const
    {
        return Event::mouse(type, view->convertPoint_toView(inView, nullptr));
    }
    void drag(Point inView) { view->mouseDragged(mouseAt(EventType::LeftMouseDragged, inView)); }

    std::shared_ptr<Window> window;
    std::shared_ptr<KQInlineImageView> view;
    std::shared_ptr<FakeImageItem> item;
};

}  // namespace

TEST(InlineImageViewBasics, StartsUnscaledUnanimatedAndUnderConstraints)
{
    KQInlineImageView view;
    EXPECT_FLOAT_EQ(view.scalingFactor(), 1.0f);
    EXPECT_FALSE(view.animates());
    EXPECT_FALSE(view.translatesAutoresizingMaskIntoConstraints());
    EXPECT_TRUE(view.acceptsFirstResponder());
    EXPECT_FALSE(view.drawOutline());
    // The overlay is built on first selection, so a new view has no button yet.
    EXPECT_EQ(view.removeButton(), nullptr);
}

TEST(InlineImageViewBasics, IntrinsicSizeIsThePixelSizeTimesTheFactor)
{
    struct Case {
        int w, h;
        float factor;
        Size expected;
    } cases[] = {
        {300, 200, 1.0f, {300, 200}},
        {300, 200, 0.5f, {150, 100}},
        {64, 10, 2.0f, {128, 20}},
    };
    for (const auto& c : cases) {
        KQInlineImageView view;
        view.setImage(imageOfPixels(c.w, c.h));
        view.scaleToFactor(c.factor);
        EXPECT_EQ(view.intrinsicContentSize(), c.expected) << c.w << "x" << c.h << " at " << c.factor;
    }
    // Without an image the pixel size counts as 0 x 0, so the factor changes nothing.
    KQInlineImageView empty;
    empty.scaleToFactor(2.0f);
    EXPECT_EQ(empty.intrinsicContentSize(), (Size{0, 0}));
}

TEST(InlineImageViewBasics, FactorsThatAreNotAboveZeroOrNotFiniteAreIgnored)
{
    // NaN and infinity need cases of their own: NaN fails every ordered comparison, so a test for
    // "at or below zero" would let it through, and infinity is above zero.
    for (float bad : {0.0f, -0.5f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        KQInlineImageView view;
        // Starting from 0.75 shows that a bad factor leaves the old one in place; a reset to 1
        // would fail.
        view.scaleToFactor(0.75f);
        view.scaleToFactor(bad);
        EXPECT_FLOAT_EQ(view.scalingFactor(), 0.75f) << bad;
    }
}

TEST_F(InlineImageViewTest, SelectionBuildsTheOverlayOnceAndShowsButtonAndType)
{
    showImage(300, 200, QStringLiteral("tiff"));
    select();
    ASSERT_NE(view->removeButton(), nullptr);
    EXPECT_TRUE(view->drawOutline());
    EXPECT_FALSE(view->removeButton()->isHidden());
    EXPECT_FALSE(view->typeLabel()->isHidden());
    EXPECT_TRUE(view->scalingLabel()->isHidden());
    EXPECT_EQ(view->typeLabel()->stringValue(), QStringLiteral("TIFF"));
    // When the width is too small for both labels, the one with the lower resistance gives way
    // first, so the type label is squeezed before the percentage.
    EXPECT_EQ(view->scalingLabel()->contentCompressionResistancePriorityForOrientation(
                  LayoutConstraintOrientation::Horizontal), 250);
    EXPECT_EQ(view->typeLabel()->contentCompressionResistancePriorityForOrientation(
                  LayoutConstraintOrientation::Horizontal), 240);

    // The button sits 10 points in from the top left, 14 points square.
    EXPECT_EQ(view->removeButton()->frame(), Rect(10, 200 - 10 - 14, 14, 14));
    // The y axis points up, so the top edge is at 200: the label ends at 194 and the button starts
    // at 176.
    EXPECT_EQ(view->typeLabel()->frame().maxY(), 200 - 6);
    EXPECT_EQ(view->removeButton()->target().get(), view.get());
    EXPECT_EQ(view->removeButton()->action(), QStringLiteral("pushRemove"));
    EXPECT_TRUE(view->removeButton()->shadow().has_value());

    for (const auto& label : {view->scalingLabel(), view->typeLabel()}) {
        EXPECT_FALSE(label->isEditable());
        EXPECT_EQ(label->textColor(), Color::whiteColor());
        EXPECT_EQ(label->backgroundColor(), kOverlay);
        ASSERT_NE(label->layer(), nullptr);
        EXPECT_EQ(label->layer()->cornerRadius(), 5);
        EXPECT_EQ(label->layer()->borderWidth(), 2);
        EXPECT_EQ(label->layer()->borderColor(), kOverlay);
        EXPECT_EQ(label->font().pointSize(), 12);
    }

    // Held so that the last check can compare objects: losing the selection hides the overlay, and
    // selecting again shows the same button.
    const auto button = view->removeButton();
    window->makeFirstResponder(nullptr);
    EXPECT_FALSE(view->drawOutline());
    EXPECT_TRUE(button->isHidden());
    EXPECT_TRUE(view->typeLabel()->isHidden());
    select();
    EXPECT_EQ(view->removeButton(), button) << "the overlay is kept";
}

TEST_F(InlineImageViewTest, ANewImageHidesTheOverlay)
{
    showImage(300, 200);
    select();
    // The overlay goes away although the test never takes first responder status from the view.
    view->setImage(imageOfPixels(40, 40));
    EXPECT_FALSE(view->drawOutline());
    EXPECT_TRUE(view->removeButton()->isHidden());
    EXPECT_TRUE(view->typeLabel()->isHidden());
}

// Each case drags through points in the view's coordinates (300 x 200 view).
TEST_F(InlineImageViewTest, CornerDragFollowsThePointerAndStopsShrinkingAtTheButton)
{
    // A drag starts strictly inside the 12 x 12 square at the lower right, with x between 288 and
    // 300 and y between 0 and 12. The factor is then the pointer's x over the image's pixel width,
    // so 150 / 300 gives 0.5, and y plays no part. The starting point counts too: 295 / 300 is
    // what stays when a later point is refused.
    struct Case {
        const char* name;
        int w, h;  // image pixels; 0 x 0 is an image without pixels
        bool selected;
        std::vector<Point> points;
        float factor;
        const char* label;  // nullptr: not shown
        bool active;
    } cases[] = {
        {"to half the width", 300, 200, true, {{295, 5}, {150, 100}}, 0.5f, "50%", true},
        {"percent is cut toward zero", 300, 200, true, {{295, 5}, {101.7, 60}}, 0.339f, "33%", true},
        {"outside the corner does nothing", 300, 200, true, {{150, 100}, {140, 100}}, 1.0f, nullptr, false},
        {"corner edges are outside", 300, 200, true, {{288, 5}, {295, 12}, {295, 0}, {300, 5}}, 1.0f, nullptr, false},
        {"goes on outside the corner", 300, 200, true, {{299, 1}, {450, 300}}, 1.5f, "150%", true},
        {"shrinking stops at the button height", 300, 20, true, {{295, 5}, {150, 5}}, 295.0f / 300, "98%", true},
        {"growing is never limited", 10, 10, true, {{295, 5}, {12, 5}}, 29.5f, "2950%", true},
        {"pointer left of the view", 300, 200, true, {{295, 5}, {-20, 5}}, 295.0f / 300, "98%", true},
        {"no overlay yet, no shrink limit", 300, 200, false, {{295, 5}, {3, 5}}, 0.01f, nullptr, true},
        {"an image without pixels", 0, 0, true, {{295, 5}, {150, 5}}, 1.0f, nullptr, true},
    };
    // Shrinking is refused when the image would become too low for the remove button: 300 x 20 at
    // 150 / 300 would be 10 high, against a button of 14. The 10 x 10 image grows to 295 / 10 =
    // 29.5, and the step back to 12 / 10 is refused. Without an overlay there is no button to
    // respect, so 3 / 300 = 0.01 is taken.
    for (const auto& c : cases) {
        // GoogleTest calls this once per test, not per case. A new view keeps the factor and the
        // active drag of one case out of the next.
        SetUp();
        if (c.w > 0)
            showImage(c.w, c.h);
        else
            view->setImage(Image());
        if (c.selected)
            select();
        for (Point p : c.points)
            drag(p);
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(view->scalingFactor(), c.factor);
        // An image without pixels has a width of 0, so a plain division by it would give no finite
        // factor. The factor has to stay at 1.
        EXPECT_TRUE(std::isfinite(view->intrinsicContentSize().width));
        // No mouse up is sent, so this reads the state in the middle of a drag.
        EXPECT_EQ(view->dragScalingActive(), c.active);
        if (c.label) {
            ASSERT_NE(view->scalingLabel(), nullptr);
            EXPECT_FALSE(view->scalingLabel()->isHidden());
            EXPECT_EQ(view->scalingLabel()->stringValue(), QString::fromLatin1(c.label));
        } else if (view->scalingLabel()) {
            EXPECT_TRUE(view->scalingLabel()->isHidden());
        }
    }
}

TEST_F(InlineImageViewTest, MouseUpSelectsAndReportsTheFinalScaleOfADrag)
{
    showImage(300, 200);
    // A mouse up without a drag before it selects the view and reports nothing to the item.
    view->mouseUp(mouseAt(EventType::LeftMouseUp, {100, 100}));
    EXPECT_EQ(window->firstResponder().get(), view.get());
    EXPECT_TRUE(item->scalings.empty()) << "a click is no rescale";

    view->layoutSubtreeIfNeeded();
    drag({295, 5});
    drag({150, 50});
    view->mouseUp(mouseAt(EventType::LeftMouseUp, {150, 50}));
    // Two drag steps give one report, sent on mouse up with the last factor, 150 / 300. Ending the
    // drag also hides the percentage.
    ASSERT_EQ(item->scalings.size(), 1u);
    EXPECT_EQ(item->scalings[0].first, view);
    EXPECT_FLOAT_EQ(item->scalings[0].second, 0.5f);
    EXPECT_FALSE(view->dragScalingActive());
    EXPECT_TRUE(view->scalingLabel()->isHidden());
}

TEST_F(InlineImageViewTest, WindowEventsSelectRescaleAndDelete)
{
    showImage(300, 200);
    window->makeKeyAndOrderFront();
    window->layoutIfNeeded();
    // Sent through the window, so the window has to find the view itself. The first responder is
    // already the view after the mouse down, before any mouse up.
    window->sendEvent(mouseAt(EventType::LeftMouseDown, {295, 5}));
    EXPECT_EQ(window->firstResponder().get(), view.get());
    view->layoutSubtreeIfNeeded();
    window->sendEvent(mouseAt(EventType::LeftMouseDragged, {294, 6}));
    window->sendEvent(mouseAt(EventType::LeftMouseDragged, {240, 5}));
    // The pointer has left the view here, and the drag still goes to it. The factor becomes 600 /
    // 300 = 2, which doubles 300 x 200 to 600 x 400.
    window->sendEvent(mouseAt(EventType::LeftMouseDragged, {600, -40}));
    window->sendEvent(mouseAt(EventType::LeftMouseUp, {600, -40}));
    ASSERT_EQ(item->scalings.size(), 1u);
    EXPECT_FLOAT_EQ(item->scalings[0].second, 2.0f);
    EXPECT_EQ(view->intrinsicContentSize(), (Size{600, 400}));

    // Key events go to the first responder, so these two depend on the selection made by the mouse
    // down above.
    window->sendEvent(Event::key(KeyCode::A, QStringLiteral("a")));
    EXPECT_TRUE(item->removed.empty());
    window->sendEvent(Event::key(KeyCode::Delete, QStringLiteral("\x7f")));
    EXPECT_EQ(item->removed.size(), 1u);
}

TEST_F(InlineImageViewTest, DeleteRemovesTheImageAndOtherKeysAreSwallowed)
{
    // Stands in as the parent view, where an unhandled key would arrive through the responder
    // chain. Its count staying at 0 proves that the image view swallows the keys it does not use.
    struct KeyWatcher : View {
        int keys = 0;
        void keyDown(const Event&) override { ++keys; }
    };
    auto parent = std::make_shared<KeyWatcher>();
    parent->addSubview(view);
    showImage(30, 30);
    struct Case {
        unsigned short code;
        const char* chars;
        size_t removals;
    } cases[] = {
        {KeyCode::Return, "\r", 0}, {KeyCode::Space, " ", 0}, {KeyCode::A, "a", 0},
        {KeyCode::ForwardDelete, "", 0}, {KeyCode::Delete, "\x7f", 1},
    };
    // Running total of removals. It rises only with Delete; ForwardDelete is swallowed like the
    // other keys.
    size_t expected = 0;
    for (const auto& c : cases) {
        view->keyDown(Event::key(c.code, QString::fromLatin1(c.chars)));
        expected += c.removals;
        EXPECT_EQ(item->removed.size(), expected) << c.code;
    }
    EXPECT_EQ(parent->keys, 0);
}

TEST_F(InlineImageViewTest, RemoveButtonAsksTheItem)
{
    showImage(30, 30);
    select();
    view->removeButton()->performClick();
    ASSERT_EQ(item->removed.size(), 1u);
    EXPECT_EQ(item->removed[0], view);
}

TEST_F(InlineImageViewTest, ContextMenuListsTheEntriesAndMovesOnlyWhereTheImageCan)
{
    struct Case {
        long position, count;
        bool up, down;
    } cases[] = {{0, 1, false, false}, {0, 3, false, true}, {1, 3, true, true}, {2, 3, true, false}};
    for (const auto& c : cases) {
        SetUp();
        // Clears earlier records, so that lastRecord() below can only be the menu of this case.
        InteractionBroker::shared().resetForTesting();
        // Fills the item with count images and puts the tested view at position. Move Up needs an
        // image before it and Move Down one after it, so 0 of 1 allows neither and 1 of 3 allows
        // both.
        for (long i = 0; i < c.count; ++i) {
            if (i == c.position)
                showImage(30, 30);
            else
                item->add(std::make_shared<KQInlineImageView>(), QByteArray("x"), QStringLiteral("png"));
        }
        // The answer has to be queued before the menu opens, because the right click asks for it.
        // Dismissing leaves the item unchanged while the request is still recorded.
        InteractionBroker::shared().script(InteractionAnswer::dismiss());
        view->rightMouseUp(mouseAt(EventType::RightMouseUp, {10, 10}));
        const InteractionRequest* request = InteractionBroker::shared().lastRecord();
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->kind, InteractionKind::ContextMenu);
        const Array& entries = (*request)["items"].array();
        ASSERT_EQ(entries.size(), 7);
        const char* titles[] = {"Remove Image", "", "Cut", "Copy", "", "Move Up", "Move Down"};
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(entries.at(i)["title"].string(), QString::fromLatin1(titles[i])) << i;
            EXPECT_EQ(entries.at(i)["separator"].boolValue(), i == 1 || i == 4) << i;
        }
        EXPECT_TRUE(entries.at(0)["enabled"].boolValue());
        EXPECT_TRUE(entries.at(2)["enabled"].boolValue());
        EXPECT_TRUE(entries.at(3)["enabled"].boolValue());
        EXPECT_EQ(entries.at(5)["enabled"].boolValue(), c.up) << c.position << " of " << c.count;
        EXPECT_EQ(entries.at(6)["enabled"].boolValue(), c.down) << c.position << " of " << c.count;
    }
}

TEST_F(InlineImageViewTest, ContextMenuEntriesActOnTheImage)
{
    // One image on either side of the tested view enables both move entries, and puts its own data
    // at entries[1].
    item->add(std::make_shared<KQInlineImageView>(), QByteArray("x"), QStringLiteral("png"));
    showImage(30, 30);
    item->add(std::make_shared<KQInlineImageView>(), QByteArray("x"), QStringLiteral("png"));
    auto choose = [&](const char* title) {
        InteractionBroker::shared().script(InteractionAnswer::chooseMenuItem(QString::fromLatin1(title)));
        view->rightMouseUp(mouseAt(EventType::RightMouseUp, {10, 10}));
    };

    choose("Move Up");
    choose("Move Down");
    ASSERT_EQ(item->moves.size(), 2u);
    // The flag is false for a move up and true for a move down.
    EXPECT_EQ(item->moves[0], std::make_pair(view, false));
    EXPECT_EQ(item->moves[1], std::make_pair(view, true));

    // The fake item records the request but keeps its entry, so Copy and Cut below still find the
    // data.
    choose("Remove Image");
    EXPECT_EQ(item->removed.size(), 1u);

    Pasteboard::generalPasteboard()->clearContents();
    choose("Copy");
    EXPECT_EQ(Pasteboard::generalPasteboard()->dataForType(PasteboardType::PNG), item->entries[1].data);
    EXPECT_EQ(item->removed.size(), 1u);

    // Empties the pasteboard again; otherwise the PNG left by Copy would satisfy the check for
    // Cut.
    Pasteboard::generalPasteboard()->clearContents();
    choose("Cut");
    EXPECT_EQ(Pasteboard::generalPasteboard()->dataForType(PasteboardType::PNG), item->entries[1].data);
    EXPECT_EQ(item->removed.size(), 2u);
}

TEST_F(InlineImageViewTest, CopyPutsPNGOnThePasteboard)
{
    const QImage b = bitmap(24, 16);
    // PNG data is passed on byte for byte, while the other types are converted. The unchanged flag
    // marks the case where the bytes have to be equal.
    struct Case {
        const char* type;
        QByteArray stored;
        bool unchanged;
    } cases[] = {
        {"png", encoded(b, "PNG"), true},
        {"jpg", encoded(b, "JPG"), false},
        {"tiff", Image::fromQImage(b).TIFFRepresentation(), false},
    };
    for (const auto& c : cases) {
        SetUp();
        view->setImage(Image::fromQImage(b));
        item->add(view, c.stored, QString::fromLatin1(c.type));
        // Old text is put there first, so the exact comparison of types below shows that copying
        // replaces the former contents and does not add to them.
        Pasteboard::generalPasteboard()->setString_forType(QStringLiteral("old"), PasteboardType::String);
        view->copy(nullptr);

        auto pasteboard = Pasteboard::generalPasteboard();
        EXPECT_EQ(pasteboard->types(), QStringList{PasteboardType::PNG}) << c.type;
        const QByteArray png = pasteboard->dataForType(PasteboardType::PNG).value_or(QByteArray());
        EXPECT_TRUE(png.startsWith("\x89PNG")) << c.type;
        if (c.unchanged) {
            EXPECT_EQ(png, c.stored);
        }
        // Decoding shows that the bytes are a complete image and not just a right signature, and
        // that conversion kept the 24 x 16 pixels.
        QImage decoded;
        ASSERT_TRUE(decoded.loadFromData(png)) << c.type;
        EXPECT_EQ(decoded.size(), QSize(24, 16)) << c.type;
        EXPECT_TRUE(item->removed.empty());
    }
}

TEST_F(InlineImageViewTest, CopyWithoutARecordFallsBackToTheShownImage)
{
    view->setImage(imageOfPixels(12, 8));  // not one of the item's images
    view->copy(nullptr);
    // With no stored data for this view, the PNG is made from the image on display, and the one
    // warning shows that this path was taken.
    EXPECT_EQ(LogCapture::count(QStringLiteral("Warning: Falling back to copying NSImage.image!")), 1);
    auto png = Pasteboard::generalPasteboard()->dataForType(PasteboardType::PNG);
    ASSERT_TRUE(png.has_value());
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(*png));
    EXPECT_EQ(decoded.size(), QSize(12, 8));
}

TEST_F(InlineImageViewTest, CutCopiesThenAsksToRemove)
{
    showImage(20, 20);
    view->cut(nullptr);
    // The pasteboard gets the item's stored bytes, and just one removal is requested for the same
    // view.
    EXPECT_EQ(Pasteboard::generalPasteboard()->dataForType(PasteboardType::PNG), item->entries[0].data);
    ASSERT_EQ(item->removed.size(), 1u);
    EXPECT_EQ(item->removed[0], view);
}

TEST_F(InlineImageViewTest, ActionsAreFoundByName)
{
    // These names are looked up as text, so renaming an action or dropping its colon breaks the
    // button or menu entry that sends it.
    for (const char* action : {"pushRemove", "removeFromItem", "copy:", "cut:", "moveUp:", "moveDown:"})
        EXPECT_TRUE(view->respondsToAction(QString::fromLatin1(action))) << action;
    MenuItem cut(QStringLiteral("Cut"), QStringLiteral("cut:"));
    EXPECT_TRUE(view->validateMenuItem(&cut));
}

TEST_F(InlineImageViewTest, SelectedViewDrawsItsFrameAndDragCorner)
{
    showImage(300, 200);
    RecordingPainter unselected(Size{300, 200});
    view->drawRect(unselected, view->bounds());
    EXPECT_TRUE(unselected.operationsOfKind(PaintOperation::Kind::StrokePath).empty());

    select();
    RecordingPainter painter(Size{300, 200});
    view->drawRect(painter, view->bounds());
    // Operations come back in drawing order, which the indexes below rely on: the frame, the
    // square of the drag corner, then the mark inside it.
    const auto strokes = painter.operationsOfKind(PaintOperation::Kind::StrokePath);
    const auto fills = painter.operationsOfKind(PaintOperation::Kind::FillPath);
    ASSERT_EQ(strokes.size(), 3u) << painter.dump().toStdString();
    ASSERT_EQ(fills.size(), 1u) << painter.dump().toStdString();
    EXPECT_EQ(painter.operationsOfKind(PaintOperation::Kind::Image).size(), 1u);

    // The line is 2 wide and centred on its path, so the frame is inset by 1 to stay within 300 x
    // 200. The inner mark shares the square's lower right corner, since 291.4 + 6.6 and 286 + 12
    // both give 298. The tolerance below absorbs floating-point rounding in such sums.
    struct Shape {
        const PaintOperation& op;
        Rect bounds;
        Color color;
    } shapes[] = {
        {strokes[0], Rect(1, 1, 298, 198), kOverlay},
        {fills[0], Rect(286, 2, 12, 12), Color::whiteColor()},
        {strokes[1], Rect(286, 2, 12, 12), kOverlay},
        {strokes[2], Rect(291.4, 2, 6.6, 6.6), kOverlay},
    };
    for (const auto& s : shapes) {
        const Rect b = s.op.path.bounds();
        EXPECT_NEAR(b.origin.x, s.bounds.origin.x, 1e-9) << s.op.description().toStdString();
        EXPECT_NEAR(b.origin.y, s.bounds.origin.y, 1e-9) << s.op.description().toStdString();
        EXPECT_NEAR(b.size.width, s.bounds.size.width, 1e-9) << s.op.description().toStdString();
        EXPECT_NEAR(b.size.height, s.bounds.size.height, 1e-9) << s.op.description().toStdString();
        EXPECT_EQ(s.op.color(), s.color) << s.op.description().toStdString();
    }
    for (const auto& s : strokes)
        EXPECT_EQ(s.path.lineWidth(), 2);
}

TEST_F(InlineImageViewTest, AntStyleFrameStrokesBlackThenWhiteDashes)
{
    RecordingPainter painter(Size{300, 200});
    // Called directly, so the view need not be selected.
    view->drawFrameAntStyle(painter);
    const auto strokes = painter.operationsOfKind(PaintOperation::Kind::StrokePath);
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_EQ(strokes[0].color(), Color::blackColor());
    EXPECT_EQ(strokes[1].color(), Color::whiteColor());
    EXPECT_EQ(strokes[0].path.lineDash(), (std::vector<double>{4, 4}));
    EXPECT_EQ(strokes[0].path.lineDashPhase(), 0);
    // A phase of 4 shifts the white pattern by one dash, so white falls in the gaps that the black
    // dashes of 4 leave.
    EXPECT_EQ(strokes[1].path.lineDashPhase(), 4);
}

TEST_F(InlineImageViewTest, ResizingCursorUsesTheDiagonalArtWithItsHotSpot)
{
    view->setResizingCursor();
    ASSERT_TRUE(Cursor::currentCursor().has_value());
    // The hot spot is the point of the cursor image that counts as the pointer position. The width
    // check then shows that the image is not empty.
    EXPECT_EQ(Cursor::currentCursor()->hotSpot(), (Point{4, 4}));
    EXPECT_GT(Cursor::currentCursor()->image().size().width, 0);
}
