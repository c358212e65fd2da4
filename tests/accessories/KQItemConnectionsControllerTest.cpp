/*
 * Drives an item connections controller on a fake six-item editor, partly through simulated drags
 * with scripted menu answers and partly through its own add, import, export and layout calls. The
 * fixture makes a new editor per test and lays it out once, so the items start with outlets that a
 * test can press. A drag sends mouse events to outlets, the controller turns the menu answer into
 * a relation, and the tests read the relations back as short strings by outline position. The
 * interaction broker is shared state, so it is reset before each test, and an answer must be
 * scripted before the mouse event that opens the menu.
 */
#include "FakeConnectionsEditor.h"

#include "accessories/KQConnectionLineView.h"
#include "accessories/KQConnectionOutletView.h"
#include "platform/core/base/Log.h"
#include "platform/core/runtime/Clock.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/interaction/InteractionAnswer.h"
#include "platform/ui/interaction/InteractionBroker.h"
#include "platform/ui/interaction/InteractionRequest.h"
#include "platform/ui/views/Event.h"

#include <gtest/gtest.h>

using platform::InteractionAnswer;
using platform::InteractionBroker;
using platform::Value;
using Outlet = std::shared_ptr<KQConnectionOutletView>;

namespace {

class ItemConnectionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::VirtualClock::install();
        // The broker is one shared object, so answers and records from an earlier test would
        // otherwise reach this one, and the count of zero menus checked further down could fail.
        InteractionBroker::shared().resetForTesting();
        editor = FakeConnectionsEditor::make(6);
        controller = editor->controller;
        // freeOutlet() calls back() on an item's outlet list, which is undefined for an empty
        // list. Laying out here makes sure that the items have outlets before a test asks for one.
        controller->updateConnections();
    }

    // The free outlet of an item: its last one.
    Outlet freeOutlet(size_t item) const { return controller->outletsForItem(editor->items[item]).back(); }

    // One user action: a drag from an outlet released over another (or
    // none), answered in the menu with the given entry.
    void drag(const Outlet& from, const Outlet& over, const QString& answer)
    {
        // The group spans the whole gesture, so one undo() takes back whatever the press and the
        // release registered. A group in which nothing was registered must not count as an undo
        // step, as later tests check.
        editor->undo->beginUndoGrouping();
        // One event serves the whole gesture and its point stays at {0, 0}, so the target is told
        // by the exited and entered calls and not by coordinates.
        const auto at = platform::Event::mouse(platform::EventType::LeftMouseDown, {0, 0});
        from->mouseDown(at);
        from->mouseExited(at);
        // Without an entered call the release happens over no outlet. When over is the same outlet
        // as from, the mouse has left it and come back.
        if (over)
            over->mouseEntered(at);
        // The answer has to be waiting before mouseUp(), which asks for it during the call. An
        // empty answer scripts nothing, for drags that should open no menu.
        if (!answer.isEmpty())
            InteractionBroker::shared().script(InteractionAnswer::chooseMenuItem(answer));
        from->mouseUp(at);
        editor->undo->endUndoGrouping();
    }
    // Both outlets are looked up anew for each call, because a connection changes the lists: after
    // connecting 0 to 3, item 0 has two outlets and the free one is the last.
    void connect(size_t from, size_t to, const QString& type) { drag(freeOutlet(from), freeOutlet(to), type); }

    // "origin>destination type #id" for every connection, by outline position.
    QStringList described() const
    {
        // Positions are read at the time of the call while ids stay with their relation, so a
        // deletion can turn "3>4 Uses #2" into "2>3 Uses #2". The lines keep the order of
        // relations(), which makes a re-added connection show up at the end.
        QStringList lines;
        for (const auto& relation : controller->relations())
            lines << QStringLiteral("%1>%2 %3 #%4")
                         .arg(relation->origin->getItemIndex())
                         .arg(relation->destination->getItemIndex())
                         .arg(relation->type)
                         .arg(relation->id);
        return lines;
    }

    std::shared_ptr<FakeConnectionsEditor> editor;
    std::shared_ptr<KQItemConnectionsController> controller;
};

TEST_F(ItemConnectionsTest, WithoutConnectionsEveryItemHasOneFreeOutletInTheFirstColumn)
{
    // One column takes 45: 18 up to the outlet, 9 for the outlet and 18 after it.
    EXPECT_EQ(controller->updateConnections(), 45.0f);
    EXPECT_EQ(editor->backView->frame().width(), 45);
    ASSERT_EQ(controller->outlets().size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        const Outlet outlet = freeOutlet(i);
        EXPECT_EQ(outlet->indentation(), 1);
        // 300 high, rows 30 apart, the text view 3 down the row.
        EXPECT_EQ(outlet->frame(), (platform::Rect{18, 294 - 30.0 * double(i), 9, 9})) << i;
        EXPECT_FALSE(outlet->isConnected());
        EXPECT_EQ(outlet->representedRelation(), nullptr);
        EXPECT_EQ(outlet->superview(), editor->backView);
    }
}

TEST_F(ItemConnectionsTest, DragToAnotherItemAndChooseATypeConnectsWithTheNextId)
{
    connect(0, 3, "Is");
    // Read before the second connect() below, which opens a menu of its own and so replaces the
    // last record.
    const platform::InteractionRequest* menu = InteractionBroker::shared().lastRecord();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->kind, platform::InteractionKind::ContextMenu);
    EXPECT_EQ(described(), QStringList{"0>3 Is #1"});
    EXPECT_EQ(editor->undo->undoActionName(), "Connect Items");
    EXPECT_FALSE(editor->backView->lineDraggingActive());

    // The second connection gets id 2 while the first keeps id 1.
    connect(1, 2, "Uses");
    EXPECT_EQ(described(), (QStringList{"0>3 Is #1", "1>2 Uses #2"}));
}

TEST_F(ItemConnectionsTest, TheAddMenuOffersTheFourTypesByTag)
{
    // Choosing the last of the four types shows that the entry picked in the menu, and not a
    // default one, decides the type.
    connect(0, 1, "Part of");
    const Value items = (*InteractionBroker::shared().lastRecord())["items"];
    ASSERT_TRUE(items.isArray());
    EXPECT_EQ(items.array().size(), 4);
    EXPECT_EQ(described(), QStringList{"0>1 Part of #1"});
}

TEST_F(ItemConnectionsTest, UndoRemovesOnlyThatConnectionAndRedoGivesTheNextId)
{
    // Each connect() forms its own undo group, so two undo() calls are needed to get back to no
    // connections.
    connect(0, 2, "Is");
    connect(0, 4, "Is");
    editor->undo->undo();
    EXPECT_EQ(described(), QStringList{"0>2 Is #1"});
    EXPECT_EQ(editor->undo->redoActionName(), "Connect Items");
    editor->undo->undo();
    EXPECT_TRUE(described().isEmpty());
    editor->undo->redo();
    editor->undo->redo();
    // Both relations were gone when the redo ran, so the numbering starts at 1 again and does not
    // go on to 3 and 4.
    EXPECT_EQ(described(), (QStringList{"0>2 Is #1", "0>4 Is #2"}));
}

TEST_F(ItemConnectionsTest, RemovingByAnOutletIsUndoneWithANewId)
{
    connect(0, 2, "Is");
    connect(3, 5, "Uses");
    // Press on the first connection's outlet at item 2.
    const Outlet end = controller->outletsForItem(editor->items[2]).front();
    ASSERT_TRUE(end->isConnected());
    const auto at = platform::Event::mouse(platform::EventType::LeftMouseDown, {0, 0});
    editor->undo->beginUndoGrouping();
    end->mouseEntered(at);
    // On a connected outlet the menu opens on the press, so the answer is scripted before
    // mouseDown() and not before a release as in drag().
    InteractionBroker::shared().script(InteractionAnswer::chooseMenuItem("Remove Connection"));
    end->mouseDown(at);
    editor->undo->endUndoGrouping();
    EXPECT_EQ(described(), QStringList{"3>5 Uses #2"});
    EXPECT_EQ(editor->undo->undoActionName(), "Connect Items");

    editor->undo->undo();
    // Undoing the removal adds the relation anew: it goes to the end of the list and, with id 2
    // still in use, gets id 3 and not its former 1.
    EXPECT_EQ(described(), (QStringList{"3>5 Uses #2", "0>2 Is #3"}));
    EXPECT_EQ(editor->undo->redoActionName(), "Connect Items");
}

TEST_F(ItemConnectionsTest, ReleasingWithoutAnotherOutletAddsNothing)
{
    const Outlet start = freeOutlet(1);
    drag(start, nullptr, QString());
    // An outlet also reports itself connected while a line is being dragged from it, so this
    // checks that the release put it back.
    EXPECT_FALSE(start->isConnected());
    drag(start, start, QString());
    EXPECT_FALSE(start->isConnected());
    EXPECT_FALSE(editor->backView->lineDraggingActive());
    EXPECT_TRUE(controller->relations().empty());
    // No menu at all may open, neither for the release over nothing nor for the release over the
    // starting outlet.
    EXPECT_EQ(InteractionBroker::shared().countOf(platform::InteractionKind::ContextMenu), 0);
    EXPECT_FALSE(editor->undo->canUndo());
}

TEST_F(ItemConnectionsTest, ConnectingTwoOutletsOfOneItemAddsNothingAndLeavesNoUndoStep)
{
    connect(0, 3, "Is");
    const auto outlets = controller->outletsForItem(editor->items[0]);
    ASSERT_EQ(outlets.size(), 2u);
    // The first connection left an undo step and entries in performed. Both are cleared so that
    // the checks below speak for the second drag alone.
    editor->undo->removeAllActions();
    editor->performed.clear();
    // Goes from the free outlet of item 0 to its connected one, so origin and destination would be
    // the same item.
    drag(outlets.back(), outlets.front(), "Uses");
    EXPECT_EQ(described(), QStringList{"0>3 Is #1"});
    EXPECT_FALSE(editor->undo->canUndo());
    EXPECT_TRUE(editor->performed.isEmpty());
}

TEST_F(ItemConnectionsTest, StoredFormRoundTripsByOutlinePosition)
{
    controller->addRelationFromItem_toItem_ofType(editor->items[2], editor->items[5], "Synchronise");
    const platform::Array stored = controller->exportRelationsWithIndices();
    // Records hold positions and not item pointers, which is what lets them be loaded into another
    // editor with the same outline.
    ASSERT_EQ(stored.size(), 1);
    const platform::Dictionary& record = stored[0].dictionary();
    EXPECT_EQ(record.value("originIndex").intValue(), 2);
    EXPECT_EQ(record.value("destinationIndex").intValue(), 5);
    EXPECT_EQ(record.value("id").intValue(), 1);
    EXPECT_EQ(record.value("type").string(), "Synchronise");

    auto other = FakeConnectionsEditor::make(6);
    other->controller->importRelationsWithIndices(stored);
    ASSERT_EQ(other->controller->relations().size(), 1u);
    EXPECT_EQ(other->controller->relations()[0]->origin, other->items[2]);
    EXPECT_EQ(other->controller->relations()[0]->destination, other->items[5]);
    // Exporting the imported relations must give equal records, so the id and the type survive
    // along with the positions.
    EXPECT_EQ(other->controller->exportRelationsWithIndices(), stored);
}

TEST_F(ItemConnectionsTest, ImportIgnoresRecordsOutsideTheOutlineWithALogLine)
{
    // Log lines are captured globally, so older ones are dropped before the count below.
    platform::LogCapture::clear();
    const auto record = [](Value from, Value to) {
        return Value(platform::Dictionary{
            {"originIndex", from}, {"destinationIndex", to}, {"id", Value(7)}, {"type", Value("Is")}});
    };
    // The first four entries are refused, with one log line each: -1 lies before the outline, 6 is
    // one past the last position 5, "1" is a string and not a number, and 3 is no dictionary. The
    // last one is taken and shows that bad records do not stop the import and that the stored id 7
    // is kept.
    controller->importRelationsWithIndices(platform::Array{record(Value(-1), Value(2)), record(Value(1), Value(6)),
                                                           record(Value("1"), Value(2)), Value(3),
                                                           record(Value(1), Value(4))});
    EXPECT_EQ(described(), QStringList{"1>4 Is #7"});
    EXPECT_EQ(platform::LogCapture::count("Ignoring an item connection outside the outline"), 4);
}

TEST_F(ItemConnectionsTest, OverlappingSpansTakeSeparateColumns)
{
    // Spans 0 to 2 and 1 to 3 overlap and need two columns. Span 4 to 5 touches neither, so it can
    // use column 1 again.
    controller->addRelationFromItem_toItem_ofType(editor->items[0], editor->items[2], "Is");
    controller->addRelationFromItem_toItem_ofType(editor->items[1], editor->items[3], "Is");
    controller->addRelationFromItem_toItem_ofType(editor->items[4], editor->items[5], "Is");
    // The columns are read without a call to updateConnections(), so adding a relation must lay
    // out by itself.
    const auto& relations = controller->relations();
    EXPECT_EQ(relations[0]->indentationDrawn, 1);
    EXPECT_EQ(relations[1]->indentationDrawn, 2);
    EXPECT_EQ(relations[2]->indentationDrawn, 1);
    // Item 1 is crossed by the first span: its free outlet moves out to column 3.
    EXPECT_EQ(freeOutlet(1)->indentation(), 3);
    // Columns are 18 apart, so column 3 starts at 3 * 18 = 54. The total width below follows from
    // it: 54 + 9 + 18 = 81.
    EXPECT_EQ(freeOutlet(1)->frame().origin.x, 54);
    EXPECT_EQ(controller->updateConnections(), 54.0f + 9 + 18);
}

TEST_F(ItemConnectionsTest, ArrowAndLineFollowTheDirection)
{
    struct Case {
        size_t from, to;
        bool arrowTop;
        double destinationY;  // after the arrow's growth
    };
    // Items 1 and 4 stand at y 264 and 174 in the drawing view.
    const Case cases[] = {{1, 4, true, 174}, {4, 1, false, 264 - 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << ">" << c.to);
        // A new editor per case leaves exactly one relation and one tag to find.
        auto fresh = FakeConnectionsEditor::make(6);
        auto connections = fresh->controller;
        connections->addRelationFromItem_toItem_ofType(fresh->items[c.from], fresh->items[c.to], "Part of");
        const auto relation = connections->relations()[0];
        const Outlet origin = connections->originOutletForRelation_atIndentation(relation, 1);
        const Outlet destination = connections->destinationOutletForRelation_atIndentation(relation, 1);
        ASSERT_TRUE(origin && destination);
        EXPECT_TRUE(destination->displayArrow());
        EXPECT_EQ(destination->arrowTop(), c.arrowTop);
        // The arrow makes the outlet 18 high instead of 9. With the arrow at the top it grows
        // upwards and y stays 174; otherwise it grows downwards and y falls from 264 to 255, with
        // the upper edge still at 273.
        EXPECT_EQ(destination->frame(), (platform::Rect{18, c.destinationY, 9, 18}));
        EXPECT_FALSE(origin->displayArrow());
        EXPECT_TRUE(origin->isConnected() && destination->isConnected());
        EXPECT_EQ(origin->representedRelation(), relation);

        // The line runs 3 wide through the column, from the lower outlet's
        // middle to just inside the upper one.
        ASSERT_NE(relation->view, nullptr);
        const platform::Rect line = relation->view->frame();
        EXPECT_EQ(line.origin.x, 21);
        EXPECT_EQ(line.width(), 3);
        // The y axis points up, so the item later in the outline has the lower outlet. An arrow at
        // the top means that the line reaches the destination from above.
        const Outlet upper = c.arrowTop ? origin : destination;
        const Outlet lower = c.arrowTop ? destination : origin;
        // For 1>4 the line runs from 174 + 9 + 3 = 186 up to 264 + 6 = 270. For 4>1 the lower
        // outlet has no arrow, so it runs from 174 + 4.5 + 3 = 181.5 up to 255 + 6 = 261.
        EXPECT_EQ(line.origin.y, lower->frame().origin.y + lower->frame().height() / 2 + 3);
        EXPECT_EQ(line.maxY(), upper->frame().origin.y + 6);

        // The tag reads ∈, centred just above the upper outlet.
        std::shared_ptr<platform::TextField> tag;
        for (const auto& view : fresh->backView->subviews())
            if (auto field = std::dynamic_pointer_cast<platform::TextField>(view))
                tag = field;
        ASSERT_NE(tag, nullptr);
        EXPECT_EQ(tag->stringValue(), QString(QChar(0x2208)));
        EXPECT_EQ(tag->textColor(), KQItemConnectionsController::connectionColor());
        EXPECT_NEAR(tag->frame().midX(), upper->frame().midX(), 0.5);
        EXPECT_EQ(tag->frame().origin.y, upper->frame().maxY() + 1);
    }
}

TEST_F(ItemConnectionsTest, ConnectionsOfDeletedItemsGoAtTheNextLayout)
{
    controller->addRelationFromItem_toItem_ofType(editor->items[0], editor->items[2], "Is");
    controller->addRelationFromItem_toItem_ofType(editor->items[3], editor->items[4], "Uses");
    editor->remove(2);
    // The relation to the deleted item is still listed here and is dropped by the layout below, so
    // between the two calls relations() can name an item that has left the outline.
    EXPECT_EQ(controller->relations().size(), 2u) << "deleting alone does not lay out";
    controller->updateConnections();
    EXPECT_EQ(described(), QStringList{"2>3 Uses #2"});
    // Five remaining items with a free outlet each, plus the two ends of the remaining connection.
    EXPECT_EQ(controller->outlets().size(), 5u + 2u);
}

TEST_F(ItemConnectionsTest, TypesTagsAndTheUnknownTypeLabel)
{
    // Same order as the types below, since the loop pairs the two lists by index.
    const QStringList tags{"=", "is", "use", QString(QChar(0x2208))};
    const QStringList types = KQItemConnectionsController::connectionTypes();
    ASSERT_EQ(types, (QStringList{"Synchronise", "Is", "Uses", "Part of"}));
    for (qsizetype i = 0; i < types.size(); ++i) {
        auto label = KQItemConnectionsController::tagViewForConnectionType(types[i]);
        EXPECT_EQ(label->stringValue(), tags[i]);
        EXPECT_EQ(label->font().pointSize(), 10);
        EXPECT_GT(label->frame().width(), 0);
    }
    auto unknown = KQItemConnectionsController::tagViewForConnectionType("Owns");
    EXPECT_TRUE(unknown->stringValue().isEmpty());
    // An unknown type gives an empty label that keeps the frame of a new text field, as no text
    // was there to size it to.
    EXPECT_EQ(unknown->frame(), platform::TextField().frame());
    EXPECT_EQ(KQItemConnectionsController::connectionColor(),
              platform::Color::colorWithDeviceRed(27 / 255.0, 159 / 255.0, 252 / 255.0, 1));
}

TEST_F(ItemConnectionsTest, DraggedLineStartsAtTheOutletCentreAndFollowsTheMouse)
{
    const Outlet start = freeOutlet(2);
    start->mouseDown(platform::Event::mouse(platform::EventType::LeftMouseDown, {0, 0}));
    EXPECT_TRUE(controller->draggingActive());
    EXPECT_TRUE(start->isConnected());
    EXPECT_EQ(controller->activeOriginOutlet(), start);
    // The outlet of item 2 has its frame at {18, 234} and is 9 by 9, so its centre is at 18 + 4.5
    // and 234 + 4.5.
    EXPECT_EQ(editor->backView->lineOrigin(), (platform::Point{22.5, 238.5}));
    editor->backView->mouseDragged(platform::Event::mouse(platform::EventType::LeftMouseDragged, {30, 100}));
    EXPECT_EQ(editor->backView->lineDestination(), (platform::Point{30, 100}));
    // Ends the drag without a mouseUp(), so no menu is asked for, and the outlet must still go
    // back to being free.
    controller->endDragging();
    EXPECT_FALSE(start->isConnected());
    EXPECT_FALSE(controller->draggingActive());
}

}  // namespace
