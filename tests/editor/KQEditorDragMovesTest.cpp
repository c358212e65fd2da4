#include "tests/editor/EditorCommandsFixture.h"

#include "items/KQItemBackView.h"
#include "items/KQSelectionMaskView.h"
#include "platform/ui/pasteboard/DragSimulator.h"
#include "platform/ui/pasteboard/DraggingSession.h"
#include "platform/ui/tables/ScrollView.h"
#include "platform/ui/views/Event.h"

#include <QHash>

using platform::DraggingSession;
using platform::DragSimulator;
using platform::LogCapture;

namespace {

const QString Foreign = QStringLiteral("Global dragging not implemented yet");
const QString Unknown = QStringLiteral("Item with global UUID not found in this editor");

class KQEditorDragMovesTest : public EditorCommandsFixture {
protected:
    // Items named by their texts; "?" names no item of this editor and
    // "other" an item of another editor.
    std::vector<QString> uuids(const QStringList& names) const
    {
        std::vector<QString> strings;
        for (const QString& name : names) {
            if (name == QStringLiteral("?"))
                strings.push_back(QStringLiteral("00000000-0000-0000-0000-000000000000@") + editor->uuid());
            else if (name == QStringLiteral("other"))
                strings.push_back(QStringLiteral("00000000-0000-0000-0000-000000000000@another-editor"));
            else
                strings.push_back(byText(name)->globalUuid());
        }
        return strings;
    }
    void drop(const QStringList& names, const QString& target, bool after)
    {
        const auto strings = uuids(names);
        const ItemPtr onto = byText(target);
        event([&] { editor->moveItemsWithGlobalUuids_toItem_afterNotBeforeSelf(strings, onto, after); });
    }
};

// Each drop on a small outline: the outline after it, the log lines it
// made, and one undo step back to the start. Groups keep their shape, the
// first item lands before or after the target and each further one right
// after the one before it.
TEST_F(KQEditorDragMovesTest, DropsMoveTheDraggedItemsAsOneUndoStep)
{
    struct Case {
        const char* name;
        QStringList dragged;
        const char* target;
        bool after;
        QStringList outline;
        QStringList log;
        bool refused = false;
    };
    const QStringList start{"A:0", "B:0", "C:1", "D:0", "E:0"};
    const std::vector<Case> cases{
        {"one after", {"A"}, "D", true, {"B:0", "C:1", "D:0", "A:0", "E:0"}, {}},
        {"one before", {"E"}, "B", false, {"A:0", "E:0", "B:0", "C:1", "D:0"}, {}},
        {"group after", {"B", "C"}, "E", true, {"A:0", "D:0", "E:0", "B:0", "C:1"}, {}},
        {"group after a group", {"D"}, "B", true, {"A:0", "B:0", "C:1", "D:0", "E:0"}, {}},
        {"three before, in order", {"A", "D", "E"}, "B", false, {"A:0", "D:0", "E:0", "B:0", "C:1"}, {}},
        {"chained anchors", {"A", "D"}, "E", true, {"B:0", "C:1", "E:0", "A:0", "D:0"}, {}},
        {"before a subitem is before its group", {"E"}, "C", false, {"A:0", "E:0", "B:0", "C:1", "D:0"}, {}},
        {"onto itself", {"B", "C"}, "B", true, start, {}, true},
        {"into its own group", {"B", "C"}, "C", true, start, {}, true},
        {"foreign skipped", {"other", "A"}, "E", true, {"B:0", "C:1", "D:0", "E:0", "A:0"}, {Foreign}},
        {"only foreign", {"other", "other"}, "A", true, start, {Foreign, Foreign}, true},
        {"unknown stops", {"A", "?", "B"}, "E", true, {"B:0", "C:1", "D:0", "E:0", "A:0"}, {Unknown}},
        {"unknown first", {"?", "A"}, "E", true, start, {Unknown}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fillActive({{"A", 0}, {"B", 0}, {"C", 1}, {"D", 0}, {"E", 0}});
        undo().removeAllActions();
        LogCapture::clear();
        drop(c.dragged, QString::fromUtf8(c.target), c.after);
        EXPECT_EQ(outline(), c.outline);
        EXPECT_EQ(LogCapture::lines(), c.log);
        EXPECT_EQ(editor->editingOutlineOrderStackHeight(), 0u);
        EXPECT_EQ(stats->depth, 0);
        EXPECT_EQ(rowTexts(), displayTexts());
        editor->checkOutlineConsistency();
        if (c.refused) {
            EXPECT_FALSE(undo().canUndo());
            continue;
        }
        EXPECT_EQ(undo().undoActionName(), QStringLiteral("Move Items"));
        undoStep();
        EXPECT_EQ(outline(), start);
        EXPECT_FALSE(undo().canUndo());
        EXPECT_TRUE(undo().canRedo());
        EXPECT_EQ(editor->editingOutlineOrderStackHeight(), 0u);
        EXPECT_EQ(rowTexts(), displayTexts());
        redoStep();
        EXPECT_EQ(outline(), c.outline);
        EXPECT_EQ(editor->editingOutlineOrderStackHeight(), 0u);
    }
}

// A drop that an unknown UUID stops leaves the editor as usable as any:
// the next change reaches the rows, and its undo is its own.
TEST_F(KQEditorDragMovesTest, AfterAStoppedDropTheOutlineKeepsWorking)
{
    fillActive({{"A", 0}, {"B", 0}, {"C", 0}, {"D", 0}});
    drop({"A", "B", "?", "C"}, "D", true);
    EXPECT_EQ(outline(), (QStringList{"C:0", "D:0", "A:0", "B:0"}));
    drop({"C"}, "B", true);
    EXPECT_EQ(outline(), (QStringList{"D:0", "A:0", "B:0", "C:0"}));
    EXPECT_EQ(rowTexts(), displayTexts());
    undoStep();
    EXPECT_EQ(outline(), (QStringList{"C:0", "D:0", "A:0", "B:0"}));
    undoStep();
    EXPECT_EQ(outline(), (QStringList{"A:0", "B:0", "C:0", "D:0"}));
    EXPECT_EQ(rowTexts(), displayTexts());
}

// A folded group dropped on the lower half of a row goes after that row's
// item whole, its subitems still hidden.
TEST_F(KQEditorDragMovesTest, AFoldedGroupMovesWholeAndStaysFolded)
{
    auto items = fillActive({{"G", 0}, {"H", 1}, {"I", 2}, {"X", 0}, {"Y", 1}, {"Z", 0}});
    foldDirectly(items[0]);
    drop({"G", "H", "I"}, "X", true);
    EXPECT_EQ(outline(), (QStringList{"X:0", "Y:1", "G:0[f]", "H:1(h)", "I:2(h)", "Z:0"}));
    EXPECT_EQ(rowTexts(), (QStringList{"X", "Y", "G", "Z"}));
}

TEST_F(KQEditorDragMovesTest, OneItemByItsGlobalUuid)
{
    auto items = fillActive({{"A", 0}, {"B", 0}, {"C", 0}});
    ItemPtr moved;
    event([&] { moved = editor->movedItemWithGlobalUuid_toItem_afterNotBefore(items[0]->globalUuid(), items[2], true); });
    EXPECT_EQ(moved, items[0]);
    EXPECT_EQ(outline(), (QStringList{"B:0", "C:0", "A:0"}));
    undoStep();
    EXPECT_EQ(outline(), (QStringList{"A:0", "B:0", "C:0"}));

    undo().removeAllActions();
    const QString unknown = QStringLiteral("x@") + editor->uuid();
    event([&] { moved = editor->movedItemWithGlobalUuid_toItem_afterNotBefore(unknown, items[2], true); });
    EXPECT_EQ(moved, nullptr);
    EXPECT_FALSE(undo().canUndo());
    EXPECT_TRUE(LogCapture::lines().isEmpty());

    // A string without an at sign belongs to no editor.
    for (const QString& foreign : {QStringLiteral("x@elsewhere"), items[0]->localUuid()}) {
        LogCapture::clear();
        event([&] { moved = editor->movedItemWithGlobalUuid_toItem_afterNotBefore(foreign, items[2], true); });
        EXPECT_EQ(moved, nullptr);
        EXPECT_EQ(LogCapture::lines(), QStringList{Foreign});
    }
    EXPECT_FALSE(undo().canUndo());
}

// Dragging a row, as the user does it: the overlay covers the row and its
// visible subitems, live scrolling is followed while the drag lasts and no
// longer once it ends, dropped or cancelled.
class KQEditorRowDragTest : public KQEditorDragMovesTest {
protected:
    void SetUp() override
    {
        KQEditorDragMovesTest::SetUp();
        items = fillActive({{"A", 0}, {"B", 0}, {"C", 1}, {"D", 0}, {"E", 0}});
        window->contentView()->layoutSubtreeIfNeeded();
    }
    std::shared_ptr<KQItemBackView> row(const ItemPtr& item) const
    {
        return std::dynamic_pointer_cast<KQItemBackView>(item->itemView());
    }
    // A point of the row in window coordinates, at a fraction of its height
    // from the bottom.
    platform::Point at(const ItemPtr& item, double fraction) const
    {
        const auto view = row(item);
        return view->convertPoint_toView(platform::Point{100, view->bounds().height() * fraction}, nullptr);
    }
    platform::DraggingSessionPtr startDragging(const ItemPtr& item)
    {
        platform::Event press = platform::Event::mouse(platform::EventType::LeftMouseDragged, at(item, 0.5));
        press.setWindow(window);
        press.setDelta(5, 0);
        row(item)->mouseDragged(press);
        return DraggingSession::current();
    }
    std::vector<ItemPtr> items;
};

TEST_F(KQEditorRowDragTest, ADropOnTheLowerHalfMovesTheGroupAfterTheRow)
{
    auto session = startDragging(items[1]);
    ASSERT_NE(session, nullptr);
    EXPECT_TRUE(editor->receivesContinuousScrollingUpdates());
    EXPECT_NE(editor->highlightingMask()->superview(), nullptr);
    EXPECT_EQ(editor->highlightingMask()->overlaysItems(), (std::vector<ItemPtr>{items[1], items[2]}));

    DragSimulator drag(session);
    drag.moveTo(window, at(items[4], 0.25));
    event([&] { drag.drop(); });

    EXPECT_EQ(outline(), (QStringList{"A:0", "D:0", "E:0", "B:0", "C:1"}));
    EXPECT_FALSE(editor->receivesContinuousScrollingUpdates());
    EXPECT_EQ(editor->highlightingMask()->superview(), nullptr);
    undoStep();
    EXPECT_EQ(outline(), (QStringList{"A:0", "B:0", "C:1", "D:0", "E:0"}));
}

TEST_F(KQEditorRowDragTest, ADropOnTheUpperHalfMovesItBefore)
{
    DragSimulator drag(startDragging(items[4]));
    drag.moveTo(window, at(items[1], 0.75));
    event([&] { drag.drop(); });
    EXPECT_EQ(outline(), (QStringList{"A:0", "E:0", "B:0", "C:1", "D:0"}));
}

TEST_F(KQEditorRowDragTest, CancellingOverARowMovesNothingAndStopsFollowing)
{
    for (int drag = 0; drag < 2; ++drag) {
        auto session = startDragging(items[0]);
        ASSERT_NE(session, nullptr);
        EXPECT_TRUE(editor->receivesContinuousScrollingUpdates());
        DragSimulator simulator(session);
        simulator.moveTo(window, at(items[3], 0.25));
        event([&] { simulator.cancel(); });
        EXPECT_FALSE(editor->receivesContinuousScrollingUpdates()) << drag;
        EXPECT_EQ(editor->highlightingMask()->superview(), nullptr);
    }
    EXPECT_EQ(outline(), (QStringList{"A:0", "B:0", "C:1", "D:0", "E:0"}));
    EXPECT_FALSE(undo().canUndo());
}

// The rows that overlap the visible part of the scroll view, and only those.
TEST_F(KQEditorDragMovesTest, WhichItemsAreVisibleOnTheScrollView)
{
    std::vector<ItemPtr> many;
    for (int i = 0; i < 60; ++i)
        many.push_back(makeItem(QStringLiteral("item %1").arg(i)));
    replaceOutline(many);
    window->contentView()->layoutSubtreeIfNeeded();
    EXPECT_TRUE(editor->itemIsVisibleOnScrollView(0));
    EXPECT_FALSE(editor->itemIsVisibleOnScrollView(59));
    const auto scrollView = editor->editorScrollView();
    // The last row is far below what shows: the table's record says where it is.
    const platform::Rect last = editor->editorTableView()->rectOfRow(60);
    scrollView->contentView()->scrollToPoint(platform::Point{0, last.origin.y});
    EXPECT_TRUE(editor->itemIsVisibleOnScrollView(59));
    EXPECT_FALSE(editor->itemIsVisibleOnScrollView(0));
    EXPECT_FALSE(editor->itemIsVisibleOnScrollView(60));
}

}  // namespace
