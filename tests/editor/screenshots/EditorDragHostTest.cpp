#include "tests/editor/screenshots/EditorHostFixture.h"

#include "editor/KQEditorViewController.h"
#include "foundation/KQAppPrefsController.h"
#include "items/KQItemTextView.h"
#include "items/KQItemViewController.h"
#include "platform/ui/controls/Button.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <algorithm>

namespace {

using platform::Rect;

// Rows dragged with the mouse in a window of the desktop host: a group
// "Bravo" with its subitem "Charlie" among three other items.
class EditorDragHostTest : public EditorHostFixture {
protected:
    void SetUp() override
    {
        EditorHostFixture::SetUp();
        showEditorWithItems(Rect(100, 200, 600, 320), {"Alpha", "Bravo", "Charlie", "Delta", "Echo"});
        runOperationsWithUndo();
        items[2]->setLayerIndexAndRedrawForLayer_animated(1, false);
        editor->setActiveItem(items[0]);
        settle();
    }

    QRect rowRect(const QString& text)
    {
        for (const auto& item : editor->outlineList())
            if (item->getItemString() == text)
                return rectOf(item->itemView()->superview());
        return {};
    }
    // The row's own background, above its text and right of its indicator.
    QPointF grip(const QString& text) { return QPointF(rowRect(text).center().x(), rowRect(text).top() + 2); }
    QStringList outline() const
    {
        QStringList lines;
        for (const auto& item : editor->outlineList())
            lines << QStringLiteral("%1:%2").arg(item->getItemString()).arg(item->layer());
        return lines;
    }
    // The texts' rows from top to bottom as the window shows them.
    QStringList rowsTopDown()
    {
        std::vector<std::pair<int, QString>> rows;
        for (const auto& item : editor->outlineList())
            rows.emplace_back(rowRect(item->getItemString()).top(), item->getItemString());
        std::sort(rows.begin(), rows.end());
        QStringList texts;
        for (const auto& row : rows)
            texts << row.second;
        return texts;
    }
    void drag(const QString& from, QPointF to, bool release = true)
    {
        QWidget* h = host();
        const QPointF start = grip(from);
        mouse(h, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        mouse(h, QEvent::MouseMove, start + QPointF(6, 0), Qt::NoButton, Qt::LeftButton);
        mouse(h, QEvent::MouseMove, (start + to) / 2, Qt::NoButton, Qt::LeftButton);
        mouse(h, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        settle();
        if (release)
            mouse(h, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        settle();
    }
    void pressEscape()
    {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(host(), &escape);
        settle();
    }
};

// Released over the lower half of "Echo", the group lands after it whole,
// the rows follow, and live scrolling is no longer followed.
TEST_F(EditorDragHostTest, DraggingAGroupBelowTheLastRowMovesItThere)
{
    grab("editor-drag-before");
    const QRect echo = rowRect(QStringLiteral("Echo"));
    drag(QStringLiteral("Bravo"), QPointF(echo.center().x(), echo.bottom() - 3));
    EXPECT_EQ(outline(), (QStringList{"Alpha:0", "Delta:0", "Echo:0", "Bravo:0", "Charlie:1"}));
    EXPECT_EQ(rowsTopDown(), (QStringList{"Alpha", "Delta", "Echo", "Bravo", "Charlie"}));
    EXPECT_FALSE(editor->receivesContinuousScrollingUpdates());
    grab("editor-drag-group-moved");
    // The subitem still sits deeper than its parent, now below "Echo".
    const auto textLeft = [&](int index) {
        return rectOf(editor->itemAtIndex(index)->textView()).left();
    };
    EXPECT_GT(textLeft(4), textLeft(3) + 10);
    EXPECT_EQ(textLeft(3), textLeft(2));
    EXPECT_EQ(undoDelegate->undo->undoActionName(), QStringLiteral("Move Items"));
}

// Released over the upper half of "Alpha", "Delta" goes before it.
TEST_F(EditorDragHostTest, DraggingOntoTheUpperHalfPutsTheRowBefore)
{
    const QRect alpha = rowRect(QStringLiteral("Alpha"));
    drag(QStringLiteral("Delta"), QPointF(alpha.center().x(), alpha.top() + 3));
    EXPECT_EQ(rowsTopDown(), (QStringList{"Delta", "Alpha", "Bravo", "Charlie", "Echo"}));
}

// Dropped onto its own subitem, the group stays where it is.
TEST_F(EditorDragHostTest, AGroupDroppedIntoItselfStays)
{
    const QRect charlie = rowRect(QStringLiteral("Charlie"));
    drag(QStringLiteral("Bravo"), QPointF(charlie.center().x(), charlie.bottom() - 3));
    EXPECT_EQ(outline(), (QStringList{"Alpha:0", "Bravo:0", "Charlie:1", "Delta:0", "Echo:0"}));
    EXPECT_FALSE(undoDelegate->undo->canUndo());
}

// Released where no row takes it, below the last one, the drag ends with
// nothing moved and live scrolling no longer followed.
TEST_F(EditorDragHostTest, ADragReleasedBelowTheRowsMovesNothing)
{
    const QRect echo = rowRect(QStringLiteral("Echo"));
    drag(QStringLiteral("Alpha"), QPointF(echo.center().x(), echo.bottom() + 60), false);
    EXPECT_TRUE(editor->receivesContinuousScrollingUpdates());
    mouse(host(), QEvent::MouseButtonRelease, QPointF(echo.center().x(), echo.bottom() + 60), Qt::LeftButton,
          Qt::NoButton);
    settle();
    EXPECT_EQ(outline(), (QStringList{"Alpha:0", "Bravo:0", "Charlie:1", "Delta:0", "Echo:0"}));
    EXPECT_EQ(rowsTopDown(), (QStringList{"Alpha", "Bravo", "Charlie", "Delta", "Echo"}));
    EXPECT_FALSE(editor->receivesContinuousScrollingUpdates());
    EXPECT_FALSE(undoDelegate->undo->canUndo());
}

// Escape over a row that would take the drop ends the drag there: the
// rest of the press, moves and release, neither drops nor starts a drag.
TEST_F(EditorDragHostTest, EscapeEndsADragWithNothingMoved)
{
    const QRect echo = rowRect(QStringLiteral("Echo"));
    const QPointF over(echo.center().x(), echo.bottom() - 3);
    const QImage before = grab("editor-drag-before-escape");
    drag(QStringLiteral("Bravo"), over, false);
    EXPECT_TRUE(editor->receivesContinuousScrollingUpdates());
    // The dragged group is framed while the drag is on.
    EXPECT_NE(grab("editor-drag-before-escape-dragging"), before);
    pressEscape();
    EXPECT_FALSE(editor->receivesContinuousScrollingUpdates());

    const QRect alpha = rowRect(QStringLiteral("Alpha"));
    const QPointF later(alpha.center().x(), alpha.top() + 3);
    mouse(host(), QEvent::MouseMove, later, Qt::NoButton, Qt::LeftButton);
    mouse(host(), QEvent::MouseButtonRelease, later, Qt::LeftButton, Qt::NoButton);
    settle();
    // Nothing of the drag is left on the screen.
    EXPECT_EQ(grab("editor-drag-escaped"), before);
    EXPECT_EQ(outline(), (QStringList{"Alpha:0", "Bravo:0", "Charlie:1", "Delta:0", "Echo:0"}));
    EXPECT_EQ(rowsTopDown(), (QStringList{"Alpha", "Bravo", "Charlie", "Delta", "Echo"}));
    EXPECT_FALSE(editor->receivesContinuousScrollingUpdates());
    EXPECT_FALSE(undoDelegate->undo->canUndo());

    // The next press drags as before.
    drag(QStringLiteral("Delta"), later);
    EXPECT_EQ(rowsTopDown(), (QStringList{"Delta", "Alpha", "Bravo", "Charlie", "Echo"}));
}

// Should the release after Escape never arrive, the next move without a
// button is the pointer's own again: the group under it shows its hover
// buttons.
TEST_F(EditorDragHostTest, AfterEscapeAMoveWithoutButtonHoversAgain)
{
    const QRect echo = rowRect(QStringLiteral("Echo"));
    drag(QStringLiteral("Bravo"), QPointF(echo.center().x(), echo.bottom() - 3), false);
    pressEscape();

    const auto bravo = editor->itemAtIndex(1);
    mouse(host(), QEvent::MouseMove, QPointF(rowRect(QStringLiteral("Bravo")).center()), Qt::NoButton, Qt::NoButton);
    settle();
    const QImage image = grab("editor-drag-escaped-hover");
    ASSERT_FALSE(bravo->hoistButton()->isHidden());
    const QRect button = rectOf(bravo->hoistButton());
    bool drawn = false;
    for (int y = button.top(); y <= button.bottom(); ++y)
        for (int x = button.left(); x <= button.right(); ++x)
            drawn = drawn || QColor(image.pixel(x, y)).lightness() < 128;
    EXPECT_TRUE(drawn);
    EXPECT_EQ(outline(), (QStringList{"Alpha:0", "Bravo:0", "Charlie:1", "Delta:0", "Echo:0"}));
}

}  // namespace
