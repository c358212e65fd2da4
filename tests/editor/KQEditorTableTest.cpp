/*
 * Checks that the rows of the editor's table follow its outline through folding, moving, inserting
 * and reloading. The reordering tests change the outline inside a batch and then compare the table
 * calls made, the row texts and the outline's own consistency. Row 0 holds the title strip, so
 * with nothing hidden the item at index i is in row i + 1; the table calls name rows, while the
 * editor's methods take indexes. Later tests cover a timer due during a batch, the constraints of
 * item views, and the focus in a window.
 */
#include "EditorFixture.h"

#include "foundation/ui/NSView_BackgroundColor.h"
#include "items/KQItemBackView.h"
#include "items/KQItemTextView.h"
#include "platform/ui/views/Window.h"
#include "platform/ui/views/LayoutConstraint.h"
#include "platform/core/base/Log.h"
#include "platform/core/runtime/Clock.h"
#include "platform/core/runtime/RunLoop.h"

#include <algorithm>
#include <random>

namespace {

using TableTest = EditorFixture;

TEST_F(TableTest, AFreshEditorShowsTheTitleStripAndOneEmptyActiveItem)
{
    ASSERT_EQ(editor->getItemCount(), 1);
    auto item = editor->itemAtIndex(0);
    EXPECT_EQ(item->index(), 0);
    EXPECT_EQ(item->layer(), 0);
    EXPECT_EQ(item->getItemString(), QString());
    EXPECT_EQ(editor->effectiveActiveItem(), item);
    EXPECT_EQ(table()->numberOfRows(), 2);
    EXPECT_EQ(table()->viewAtColumn_row_makeIfNecessary(0, 0, false),
              std::static_pointer_cast<platform::View>(editor->contentContainerTop()));
    // Item 0 is in row 1; with false as the last argument the table makes no view for the
    // question, so the view must be there already.
    EXPECT_EQ(table()->viewAtColumn_row_makeIfNecessary(0, 1, false), item->itemView());
    EXPECT_TRUE(editor->readyToDisplayEditor());
    editor->checkOutlineConsistency();
}

TEST_F(TableTest, DataSourceAnswers)
{
    // Two items and the title strip make rows 0 to 2, so row 3 is the first one out of bounds.
    fill({{"A", 0}, {"B", 0}});
    EXPECT_EQ(editor->numberOfRowsInTableView(table()), 3);
    platform::LogCapture::clear();
    EXPECT_EQ(editor->tableView_viewForTableColumn_row(table(), nullptr, 3), nullptr);
    EXPECT_TRUE(platform::LogCapture::contains("WARNING: Requested table view row content view out of bounds!"));
    for (long row = 0; row < 4; ++row)
        EXPECT_FALSE(editor->tableView_shouldSelectRow(table(), row)) << row;
    // An item row is as high as its content: one line of text, no attachments.
    EXPECT_DOUBLE_EQ(editor->tableView_heightOfRow(table(), 1), 30.0);
    EXPECT_DOUBLE_EQ(editor->tableView_heightOfRow(table(), 0), 20.0);
    // Row 9 doesn't exist, and the answer falls back to the table's own row height.
    EXPECT_DOUBLE_EQ(editor->tableView_heightOfRow(table(), 9), table()->rowHeight());
}

TEST_F(TableTest, RowUpdatesOfTheTypicalChanges)
{
    struct Case {
        const char* name;
        std::function<void(KQEditorViewController&, const std::vector<ItemPtr>&)> change;
        QStringList calls;
        QStringList rows;
    };
    const std::vector<Case> cases = {
        {"fold a group of three",
         [](KQEditorViewController& e, const std::vector<ItemPtr>& items) {
             // Indexes 1 to 3 are rows 2 to 4; the three separate hides must reach the table as
             // one remove.
             for (int i : {1, 2, 3})
                 e.hideItem(items[size_t(i)]);
         },
         {"remove [2, 3, 4]"},
         {"A", "E", "F"}},
        {"move one item down by three",
         [](KQEditorViewController& e, const std::vector<ItemPtr>&) { e.moveItemInOutline(0, 3); },
         {"move 1 4"},
         {"B", "C", "D", "A", "E", "F"}},
        {"swap the first and the last",
         [](KQEditorViewController& e, const std::vector<ItemPtr>&) {
             // Moving F to the front gives F A B C D E, which puts A at index 1; moving that to 5
             // gives F B C D E A.
             e.moveItemInOutline(5, 0);
             e.moveItemInOutline(1, 5);
         },
         {"move 6 1", "move 2 6"},
         {"F", "B", "C", "D", "E", "A"}},
        {"a level change", [](KQEditorViewController&, const std::vector<ItemPtr>& items) { items[4]->setLayer(1); },
         {},
         {"A", "B", "C", "D", "E", "F"}},
        {"insert two and remove one",
         [this](KQEditorViewController& e, const std::vector<ItemPtr>&) {
             // The list becomes A B D E F, then X A B D E F, then X A B D Y E F. The remove names
             // C's row before the batch, the inserts name the rows of X and Y after it.
             e.removeItemFromOutlineAtIndex(2);
             e.insertItemIntoOutline(makeItem("X"), 0);
             e.insertItemIntoOutline(makeItem("Y"), 4);
         },
         {"remove [3]", "insert [1, 5]"},
         {"X", "A", "B", "D", "Y", "E", "F"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto items = fill({{"A", 0}, {"B", 1}, {"C", 1}, {"D", 1}, {"E", 0}, {"F", 0}});
        editor->beginEditingOutlineOrder();
        c.change(*editor, items);
        editor->endEditingOutlineOrder();
        EXPECT_EQ(rowCalls(), c.calls);
        EXPECT_EQ(rowTexts(), c.rows);
        EXPECT_TRUE(table()->lastBatchWasConsistent());
        editor->checkOutlineConsistency();
    }
}

TEST_F(TableTest, SwappingTheFirstAndLastOfThreeTakesTwoMoves)
{
    auto items = fill({{"A", 0}, {"B", 0}, {"C", 0}});
    editor->beginEditingOutlineOrder();
    // This gives C A B, and the next move C B A. The table gets there another way: row 2 to 3
    // gives A C B, then row 1 to 3 gives C B A. So the calls need not repeat the edits.
    editor->moveItemInOutline(2, 0);
    editor->moveItemInOutline(1, 2);
    editor->endEditingOutlineOrder();
    EXPECT_EQ(rowCalls(), QStringList({"move 2 3", "move 1 3"}));
    EXPECT_EQ(rowTexts(), QStringList({"C", "B", "A"}));
    editor->checkOutlineConsistency();
}

// The rows as the table's move calls leave them, replayed on a plain list.
std::vector<const void*> replayMoves(std::vector<const void*> rows, const QStringList& calls)
{
    for (const QString& call : calls) {
        const QStringList parts = call.split(QLatin1Char(' '));
        if (parts.size() != 3 || parts[0] != QStringLiteral("move"))
            return {};
        const long from = parts[1].toLong() - 1;
        const long to = parts[2].toLong() - 1;
        // Text that is no number reads as 0 and becomes -1, so it ends here too, before an
        // iterator can leave the list.
        if (from < 0 || to < 0 || size_t(from) >= rows.size() || size_t(to) >= rows.size())
            return {};
        const void* row = rows[size_t(from)];
        rows.erase(rows.begin() + from);
        // The target counts positions after the row is taken out: for move 1 4 on A B C D, A goes
        // to the end of B C D.
        rows.insert(rows.begin() + to, row);
    }
    return rows;
}

TEST_F(TableTest, RandomReordersMoveRowsIntoTheNewOrder)
{
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        std::vector<ItemPtr> items;
        const int count = 2 + int(random() % 30);
        for (int i = 0; i < count; ++i)
            items.push_back(makeItem(QString::number(i)));
        replaceOutline(items);
        std::vector<ItemPtr> shuffled = items;
        const size_t from = random() % shuffled.size();
        // The stretch starts inside the list, holds at least one item and can't run past the end:
        // with 10 items and from at 7, length is 1 to 3.
        const size_t length = 1 + random() % (shuffled.size() - from);
        std::shuffle(shuffled.begin() + long(from), shuffled.begin() + long(from + length), random);
        editor->beginEditingOutlineOrder();
        for (size_t i = 0; i < shuffled.size(); ++i) {
            // Positions before i already hold their final items, so the item sought is at i or
            // later and moving it to i disturbs none of them.
            const size_t at = size_t(std::find(editor->outlineList().begin(), editor->outlineList().end(),
                                               shuffled[i]) - editor->outlineList().begin());
            editor->moveItemInOutline(at, i);
        }
        editor->endEditingOutlineOrder();
        std::vector<const void*> before;
        for (const ItemPtr& item : items)
            before.push_back(item.get());
        std::vector<const void*> after;
        for (const ItemPtr& item : shuffled)
            after.push_back(item.get());
        const QStringList moves = rowCalls();
        EXPECT_EQ(replayMoves(before, moves), after);
        // One item can stay where it is while the others are placed around it, so a reorder of
        // count items needs at most count - 1 moves.
        EXPECT_LE(moves.size(), count - 1);
        editor->checkOutlineConsistency();
    }
}

TEST_F(TableTest, ACommandFromATimerDuringABatchOfMovesFindsTheOutlineConsistent)
{
    platform::VirtualClock::install();
    std::vector<ItemPtr> items;
    for (int i = 0; i < 12; ++i)
        items.push_back(makeItem(QString::number(i)));
    replaceOutline(items);

    // Starts as true, so the check further down passes only if the callback has really run and
    // found the batch closed.
    bool openWhenFired = true;
    bool fired = false;
    // Due at once: it would run inside the batch if the editor gave the run
    // loop a turn while its transaction is open.
    platform::RunLoop::main().performAfterDelay(0, [&] {
        fired = true;
        openWhenFired = editor->inEditingOutlineItems();
        editor->checkOutlineConsistency();
        editor->beginEditingOutlineOrder();
        // By now the outline is 6 to 11 followed by 0 to 5. Item 5 comes to the front, which makes
        // index 5 item 10, and that one gets hidden.
        editor->moveItemInOutline(editor->getItemCount() - 1, 0);
        editor->hideItem(editor->itemAtIndex(5));
        editor->endEditingOutlineOrder();
    });
    editor->beginEditingOutlineOrder();
    for (int i = 0; i < 6; ++i)
        editor->moveItemInOutline(0, size_t(editor->getItemCount() - 1));
    editor->endEditingOutlineOrder();
    EXPECT_FALSE(fired);
    editor->checkOutlineConsistency();

    platform::RunLoop::main().runUntilIdle();
    ASSERT_TRUE(fired);
    EXPECT_FALSE(openWhenFired);
    editor->checkOutlineConsistency();
    EXPECT_EQ(displayTexts().size(), 11);
    EXPECT_EQ(rowTexts(), displayTexts());
}

}  // namespace

namespace {

TEST_F(TableTest, ItemViewsAreTiedIntoTheirRowsAndFreedWhenTheyLeave)
{
    auto items = fill({{"A", 0}, {"B", 1}, {"C", 0}});
    // This pointer keeps the view alive, so it can still be asked about its superview and
    // constraints after its row is gone.
    auto back = std::dynamic_pointer_cast<KQItemBackView>(items[1]->itemView());
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->relatedEditorConstraintsV().size(), 2u);
    ASSERT_EQ(back->relatedEditorConstraintsH().size(), 2u);
    for (const auto& c : back->relatedEditorConstraintsV())
        EXPECT_TRUE(c->isActive());
    // The trailing edge gives way, so the view may be wider than its row.
    EXPECT_FLOAT_EQ(back->relatedEditorConstraintsH().back()->priority(), 490.0f);
    EXPECT_EQ(back->superview(), table()->rowViewAtRow_makeIfNecessary(2, false));

    editor->beginEditingOutlineOrder();
    editor->hideItem(items[1]);
    editor->endEditingOutlineOrder();
    EXPECT_EQ(back->superview(), nullptr);
    for (const auto& c : back->relatedEditorConstraintsV())
        EXPECT_FALSE(c->isActive());

    editor->makeManyItemsPresent({items[1]});
    // The same view comes back, in row 2 as before, without a batch opened here.
    EXPECT_EQ(back->superview(), table()->rowViewAtRow_makeIfNecessary(2, false));
    EXPECT_EQ(rowTexts(), QStringList({"A", "B", "C"}));
    editor->checkOutlineConsistency();
}

}  // namespace

namespace {

TEST_F(TableTest, ReloadingKeepsTheRowsAndTheFocusedTextView)
{
    auto window = std::make_shared<platform::Window>(platform::Rect{0, 0, 600, 400}, 0u);
    editor->view()->setFrame(window->contentView()->bounds());
    window->contentView()->addSubview(editor->view());
    auto items = fill({{"A", 0}, {"B", 0}, {"C", 0}});
    editor->setDocWindow(window);
    auto focused = items[1]->textView();
    ASSERT_TRUE(window->makeFirstResponder(focused));
    editor->reloadEditor();
    EXPECT_EQ(rowTexts(), QStringList({"A", "B", "C"}));
    EXPECT_EQ(window->firstResponder(), focused);
    editor->checkOutlineConsistency();
}

TEST_F(TableTest, AWindowGivesTheActiveItemsTextTheFocus)
{
    auto window = std::make_shared<platform::Window>(platform::Rect{0, 0, 600, 400}, 0u);
    window->contentView()->addSubview(editor->view());
    // No call here asks for the focus, so setting the window must be what gives it.
    editor->setDocWindow(window);
    EXPECT_EQ(window->firstResponder(), editor->effectiveActiveItem()->textView());
}

}  // namespace
