#include "tests/editor/screenshots/EditorHostFixture.h"

#include "foundation/ui/KQAppearanceManager.h"
#include "items/KQItemTextView.h"
#include "items/KQItemViewController.h"
#include "items/KQSelectionMaskView.h"
#include "platform/ui/drawing/ColorBridge.h"
#include "platform/ui/text/TextStorage.h"

#include <QImage>
#include <QTest>

namespace {

using platform::Rect;

// An editor of five items in a window of the desktop host.
class EditorSelectionHostTest : public EditorHostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        showEditorWithItems(Rect(100, 200, 600, 320), {"Alpha", "Bravo", "Charlie", "Delta", "Echo"});
    }

    // The item's row in desktop window pixels (the main screen is at scale 1).
    QRect rowRect(const KQItemViewControllerPtr& item)
    {
        return rectOf(item->itemView()->superview());
    }
    QPointF textPoint(const KQItemViewControllerPtr& item)
    {
        const auto text = item->textView();
        return host()->toWidget(text->convertRect_toView(text->bounds(), nullptr)).center();
    }
    // Whether the overlay's blue shows anywhere in a few pixels around x, y.
    static bool blueNear(const QImage& image, int x, int y, int reach = 2)
    {
        const QColor blue = platform::ColorBridge::toQColor(KQAppearanceManager::editorOverlayUIColor());
        for (int dx = -reach; dx <= reach; ++dx)
            for (int dy = -reach; dy <= reach; ++dy) {
                const QColor c(image.pixel(x + dx, y + dy));
                if (std::abs(c.red() - blue.red()) < 40 && std::abs(c.green() - blue.green()) < 40 &&
                    std::abs(c.blue() - blue.blue()) < 40)
                    return true;
            }
        return false;
    }
    // The overlay's border runs around the rows from first to last and
    // nowhere else: down both sides of every covered row, along the top of
    // the first and the bottom of the last, and not beside the other rows.
    void expectBorderAround(const QImage& image, size_t first, size_t last)
    {
        const QRect top = rowRect(items[first]);
        const QRect bottom = rowRect(items[last]);
        for (size_t i = 0; i < items.size(); ++i) {
            const QRect r = rowRect(items[i]);
            const bool covered = i >= first && i <= last;
            EXPECT_EQ(blueNear(image, r.left() + 3, r.center().y()), covered) << "left edge of row " << i;
            EXPECT_EQ(blueNear(image, r.right() - 3, r.center().y()), covered) << "right edge of row " << i;
        }
        EXPECT_TRUE(blueNear(image, top.center().x(), top.top() + 1)) << "top edge";
        EXPECT_TRUE(blueNear(image, bottom.center().x(), bottom.bottom() - 1)) << "bottom edge";
        // Nothing blue inside the range, where the texts are.
        EXPECT_FALSE(blueNear(image, top.center().x(), top.center().y(), 1));
        if (first > 0) {
            EXPECT_FALSE(blueNear(image, top.center().x(), top.top() - 4, 1)) << "above the first row";
        }
        if (last + 1 < items.size()) {
            EXPECT_FALSE(blueNear(image, bottom.center().x(), bottom.bottom() + 4, 1)) << "below the last row";
        }
    }
};

TEST_F(EditorSelectionHostTest, ShiftDownTwiceSelectsThreeRowsUnderTheOverlaysBorder)
{
    host::HostWindow* h = host();
    ASSERT_NE(h, nullptr);
    const QImage before = grab("editor-no-selection");
    for (const auto& item : items)
        EXPECT_FALSE(blueNear(before, rowRect(item).left() + 3, rowRect(item).center().y()));

    editor->setActiveItem(items[1]);
    auto text = items[1]->textView();
    ASSERT_EQ(window->firstResponder(), text);
    text->setSelectedRange(platform::Range{text->textStorage()->length(), 0});
    QTest::keyClick(h, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(h, Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_EQ(editor->selectedItems(), (std::vector<KQItemViewControllerPtr>{items[1], items[2], items[3]}));
    EXPECT_EQ(editor->effectiveActiveItem(), items[1]);
    // Typing into the locked top changes nothing.
    QTest::keyClicks(h, QStringLiteral("xyz"));
    EXPECT_EQ(items[1]->getItemString(), QStringLiteral("Bravo"));

    const QImage image = grab("editor-three-rows-selected");
    expectBorderAround(image, 1, 3);

    // Shift-Up at the start of the text shrinks it to two rows, and the
    // border follows.
    text->setSelectedRange(platform::Range{0, 0});
    QTest::keyClick(h, Qt::Key_Up, Qt::ShiftModifier);
    ASSERT_EQ(editor->selectedItems(), (std::vector<KQItemViewControllerPtr>{items[1], items[2]}));
    expectBorderAround(grab("editor-two-rows-selected"), 1, 2);
}

TEST_F(EditorSelectionHostTest, AShiftClickSelectsFromTheActiveRowAndAClickOnTheOverlayEndsIt)
{
    host::HostWindow* h = host();
    ASSERT_NE(h, nullptr);
    click(h, textPoint(items[3]));
    ASSERT_EQ(editor->effectiveActiveItem(), items[3]);
    // Upwards from Delta to Bravo: Bravo becomes the active top.
    const QPointF at = textPoint(items[1]);
    mouse(h, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    mouse(h, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
    ASSERT_EQ(editor->selectedItems(), (std::vector<KQItemViewControllerPtr>{items[1], items[2], items[3]}));
    EXPECT_EQ(editor->effectiveActiveItem(), items[1]);
    EXPECT_EQ(editor->getSelectionEndItem(), items[3]);
    expectBorderAround(grab("editor-shift-click-selection"), 1, 3);

    // The overlay lies over the rows, so the next click lands on it.
    click(h, textPoint(items[2]));
    EXPECT_TRUE(editor->selectedItems().empty());
    EXPECT_FALSE(editor->highlightingMask()->superview());
    const QImage after = grab("editor-selection-ended");
    for (const auto& item : items)
        EXPECT_FALSE(blueNear(after, rowRect(item).left() + 3, rowRect(item).center().y()));
}

}  // namespace
