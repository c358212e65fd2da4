/*
 * Exercises the UndoManager's rules for grouping, naming, redo, entry lifetime and notifications.
 * A test records work through event(), which hands its callback to RunLoop::main(), so what is
 * registered in one callback becomes one undo step once the event ends. Proxy::perform() changes
 * state and registers its own inverse; when undo() runs that inverse, the inverse registers again,
 * and this second registration becomes the redo step. Tests that need finer control register small
 * lambdas directly and compare what these leave behind with an exact result.
 */
#include "platform/core/runtime/Clock.h"
#include "platform/core/runtime/NotificationCenter.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/core/runtime/UndoManager.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;

namespace {

// A miniature of the editor's operation proxy: every operation registers its
// inverse with the proxy as target, and an operation that may break the
// outline is followed by an undoable repair titled by the rule "keep the
// current name, else Autocorrect Outline".
struct Operation {
    QString name;
    QString inverseName;
    int delta = 0;
    bool mightInvalidateOutline = false;
    // When false, perform() returns before it changes level, records or registers anything, which
    // gives a test an inverse that leaves no redo step.
    bool ready = true;
};

class Proxy : public Object {
public:
    explicit Proxy(UndoManager& undo) : undo_(undo) {}
    int level = 0;
    std::vector<QString> performed;

    void perform(const Operation& op)
    {
        if (!op.ready)
            return;
        level += op.delta;
        performed.push_back(op.name);
        // The names swap and the delta is negated, so inverting twice gives the first operation
        // back: Indent (+1, "Increase Level") yields -1 with "Decrease Level", whose inverse is +1
        // with "Increase Level" again. mightInvalidateOutline is carried over, so an undone
        // operation is followed by a repair too.
        Operation inverse{op.inverseName, op.name, -op.delta, op.mightInvalidateOutline, true};
        undo_.registerUndo(sharedAs<Proxy>(), inverse, [](Proxy& p, Operation& o) { p.perform(o); });
        // Must come before repair(), which reads the current name to choose its title. Set after
        // it, the repair would find no name in a fresh event and pick Autocorrect Outline.
        undo_.setActionName(op.name);
        if (op.mightInvalidateOutline)
            repair();
    }
    void repair()
    {
        performed.push_back("repair");
        const QString title =
            undo_.currentActionName().isEmpty() ? QStringLiteral("Autocorrect Outline") : undo_.currentActionName();
        // Undoing a repair registers nothing in turn, so undoing a group that holds only a repair
        // leaves no redo step.
        undo_.registerUndo(sharedAs<Proxy>(), [](Proxy& p) { p.performed.push_back("undo repair"); });
        undo_.setActionName(title);
    }

private:
    UndoManager& undo_;
};

class UndoManagerTest : public ::testing::Test {
protected:
    void SetUp() override { VirtualClock::install(); }
    // The group opened by registrations in fn is closed by the time this returns, so a test can
    // check titles and call undo() right after it.
    void event(const std::function<void()>& fn) { RunLoop::main().dispatchEvent(fn); }

    // Declared before proxy because proxy is built from *undo and keeps a reference to it; members
    // are destroyed in reverse order, so proxy goes first.
    std::shared_ptr<UndoManager> undo = std::make_shared<UndoManager>();
    std::shared_ptr<Proxy> proxy = std::make_shared<Proxy>(*undo);
};

// Both operations bring a repair with them. AddItem has a delta of 0, so only performed shows that
// it ran, while Indent also moves level by 1.
const Operation AddItem{"Add Item", "Delete Items", 0, true};
const Operation Indent{"Increase Level", "Decrease Level", 1, true};

}  // namespace

TEST_F(UndoManagerTest, TitlesFollowTheGroupBeingRecorded)
{
    // A repair inside "Add Item" keeps the title.
    event([&] { proxy->perform(AddItem); });
    EXPECT_EQ(undo->undoActionName(), "Add Item");
    EXPECT_EQ(undo->undoMenuItemTitle(), "Undo Add Item");

    // A repair alone in a fresh event gets its own.
    event([&] {
        EXPECT_EQ(undo->currentActionName(), "");
        proxy->repair();
        EXPECT_EQ(undo->currentActionName(), "Autocorrect Outline");
    });
    EXPECT_EQ(undo->undoActionName(), "Autocorrect Outline");

    // Both were separate steps; undoing the add also undoes its repair.
    undo->undo();
    EXPECT_EQ(undo->undoActionName(), "Add Item");
    undo->undo();
    // The first event adds "Add Item" and "repair", the second adds "repair". The first undo()
    // runs the lone repair's entry. The second runs the Add Item group backwards: its repair
    // entry, then Delete Items, which makes a repair of its own because the inverse keeps
    // mightInvalidateOutline.
    EXPECT_EQ(proxy->performed,
              (std::vector<QString>{"Add Item", "repair", "repair", "undo repair", "undo repair", "Delete Items",
                                    "repair"}));
    EXPECT_FALSE(undo->canUndo());
}

TEST_F(UndoManagerTest, UndoingAnIndentLeavesTheInverseAsRedoTitle)
{
    event([&] { proxy->perform(Indent); });
    EXPECT_EQ(proxy->level, 1);

    event([&] { undo->undo(); });
    EXPECT_EQ(proxy->level, 0);
    // perform() sets a name while the undo is running, and that name goes to the redo step, so the
    // title is the inverse's and not "Increase Level".
    EXPECT_EQ(undo->redoActionName(), "Decrease Level");
    EXPECT_EQ(undo->redoMenuItemTitle(), "Redo Decrease Level");
    EXPECT_FALSE(undo->canUndo());

    event([&] { undo->redo(); });
    EXPECT_EQ(proxy->level, 1);
    EXPECT_EQ(undo->undoActionName(), "Increase Level");
    EXPECT_FALSE(undo->canRedo());
}

TEST_F(UndoManagerTest, UndoRunsEntriesInReverseAndNestedGroupsAsUnits)
{
    std::vector<int> order;
    auto reg = [&](int n) { undo->registerUndo(proxy, [&order, n](Proxy&) { order.push_back(n); }); };
    event([&] {
        reg(1);
        undo->beginUndoGrouping();
        // The event's group, open since reg(1), counts as level 1 and the explicit group as level
        // 2.
        EXPECT_EQ(undo->groupingLevel(), 2);
        reg(2);
        undo->beginUndoGrouping();
        reg(3);
        undo->endUndoGrouping();
        reg(4);
        undo->endUndoGrouping();
        reg(5);
        undo->setActionName("Batch");
    });
    EXPECT_EQ(undo->groupingLevel(), 0);
    undo->undo();
    // Entry 3 sits in a group inside the one with 2 and 4. Going backwards, undo meets 5, enters
    // the group for 4, 3 and 2, and ends with 1, so nesting does not change the overall reverse
    // order.
    EXPECT_EQ(order, (std::vector<int>{5, 4, 3, 2, 1}));
    EXPECT_FALSE(undo->canUndo());
}

TEST_F(UndoManagerTest, ExplicitGroupsOutsideEventsAreStepsInsideEventsPartOfTheEvent)
{
    auto step = [&](const char* name) {
        undo->beginUndoGrouping();
        // name is captured as a bare pointer. That holds because each caller passes a string
        // literal, which outlives the entry.
        undo->registerUndo(proxy, [name](Proxy& p) { p.performed.push_back(name); });
        undo->setActionName(name);
        undo->endUndoGrouping();
    };
    step("One");
    step("Two");
    EXPECT_EQ(undo->groupingLevel(), 0);
    EXPECT_EQ(undo->undoActionName(), "Two");
    RunLoop::main().endEvent();  // does not touch closed steps
    undo->undo();
    EXPECT_EQ(proxy->performed, (std::vector<QString>{"Two"}));
    EXPECT_EQ(undo->undoActionName(), "One");

    // Drops the step "One" that is still left, so the last canUndo() check speaks only for the
    // event's group. performed is not reset, hence "Two" stays at the front of the next expected
    // list.
    undo->removeAllActions();
    event([&] {
        step("Batch");
        step("More");
        EXPECT_EQ(undo->groupingLevel(), 1);  // the event's group stays open
    });
    undo->undo();
    EXPECT_EQ(proxy->performed, (std::vector<QString>{"Two", "More", "Batch"}));
    EXPECT_FALSE(undo->canUndo());
}

TEST_F(UndoManagerTest, RedoGroupTakesTheLastNameSetDuringUndoElseTheUndoneName)
{
    struct Case {
        QString nameDuringUndo;  // empty: none set
        QString expectedRedo;
    };
    const Case cases[] = {{"", "Original"}, {"Inverse", "Inverse"}};
    for (const Case& c : cases) {
        undo->removeAllActions();
        event([&] {
            // The entry refers to c by reference, which works because undo() runs it within the
            // same pass of the loop.
            undo->registerUndo(proxy, [&](Proxy&) {
                EXPECT_TRUE(undo->isUndoing());
                // An empty redo group would be dropped together with its name, so something has to
                // be registered here for redoActionName() to have a step to report.
                undo->registerUndo(proxy, [](Proxy&) {});
                if (!c.nameDuringUndo.isEmpty())
                    undo->setActionName(c.nameDuringUndo);
            });
            undo->setActionName("Original");
        });
        undo->undo();
        EXPECT_FALSE(undo->isUndoing());
        EXPECT_EQ(undo->redoActionName(), c.expectedRedo) << c.nameDuringUndo.toStdString();
    }
}

TEST_F(UndoManagerTest, EmptyGroupsAreDropped)
{
    // An event that only names its group records nothing.
    event([&] { undo->setActionName("Nothing"); });
    EXPECT_FALSE(undo->canUndo());

    // An explicit group that ends empty leaves nothing either.
    event([&] {
        undo->beginUndoGrouping();
        undo->endUndoGrouping();
    });
    EXPECT_FALSE(undo->canUndo());

    // An inverse that is not ready leaves no redo entry.
    Operation notReady = AddItem;
    event([&] {
        // ready is false, so perform() returns at its first check when undo() runs this inverse.
        // Nothing is registered during the undo, and the empty redo group is dropped.
        Operation inverse{"Delete Items", "Add Item", 0, false, false};
        undo->registerUndo(proxy, inverse, [](Proxy& p, Operation& o) { p.perform(o); });
        undo->setActionName("Add Item");
    });
    undo->undo();
    EXPECT_FALSE(undo->canRedo());
    EXPECT_EQ(undo->redoActionName(), "");
}

TEST_F(UndoManagerTest, GoneTargetMakesTheEntryDoNothingWhileTheArgumentIsHeld)
{
    auto target = std::make_shared<Proxy>(*undo);
    auto argument = std::make_shared<int>(7);
    std::weak_ptr<int> weakArgument = argument;
    bool ran = false;
    event([&] {
        undo->registerUndo(target, argument, [&](Proxy&, std::shared_ptr<int>&) { ran = true; });
        undo->setActionName("Edit");
    });
    argument.reset();
    EXPECT_FALSE(weakArgument.expired());  // the entry keeps its argument
    // The entry does not keep its target alive, unlike its argument. canUndo() still counts the
    // entry afterwards, and undo() uses it up without running the callback.
    target.reset();
    EXPECT_TRUE(undo->canUndo());
    undo->undo();
    EXPECT_FALSE(ran);
    EXPECT_TRUE(weakArgument.expired());  // discarded with the entry
    EXPECT_FALSE(undo->canRedo());
}

TEST_F(UndoManagerTest, MoveOnlyArgumentIsHeldByTheEntry)
{
    int seen = 0;
    event([&] {
        // std::unique_ptr cannot be copied, so the argument has to be moved into the entry. The
        // callback takes it by reference and leaves the ownership where it is.
        undo->registerUndo(proxy, std::make_unique<int>(42), [&](Proxy&, std::unique_ptr<int>& n) { seen = *n; });
    });
    undo->undo();
    EXPECT_EQ(seen, 42);
}

TEST_F(UndoManagerTest, RegistrationOutsideUndoClearsTheRedoStack)
{
    event([&] { proxy->perform(Indent); });
    // perform() registers in both places with opposite effect: during this undo() it fills the
    // redo stack, in the next event it empties it. If the two were not told apart, an undo would
    // wipe the redo step it was making.
    undo->undo();
    EXPECT_TRUE(undo->canRedo());
    event([&] { proxy->perform(AddItem); });
    EXPECT_FALSE(undo->canRedo());
}

TEST_F(UndoManagerTest, RemovingActions)
{
    auto other = std::make_shared<Proxy>(*undo);
    event([&] {
        undo->registerUndo(proxy, [](Proxy&) {});
        undo->setActionName("Mixed");
        undo->registerUndo(other, [](Proxy&) {});
    });
    event([&] {
        undo->registerUndo(other, [](Proxy&) {});
        undo->setActionName("Other only");
    });
    // Removal goes by entry, not by whole group: the mixed group loses the entry for other but
    // keeps the one for proxy and its name.
    undo->removeAllActionsWithTarget(other.get());
    EXPECT_EQ(undo->undoActionName(), "Mixed");  // the group of only `other` is gone
    undo->undo();
    EXPECT_FALSE(undo->canUndo());
    // The remaining callback registers nothing when it runs, so its undo gives no redo step.
    EXPECT_FALSE(undo->canRedo());

    event([&] { proxy->perform(AddItem); });
    undo->removeAllActions();
    EXPECT_FALSE(undo->canUndo());
    EXPECT_FALSE(undo->canRedo());
}

TEST_F(UndoManagerTest, DisabledRegistrationRecordsNothing)
{
    // Disabling nests: after two calls, one enable leaves registration off and the second turns it
    // on again. perform() still changes its own state meanwhile; only the recording is suspended.
    undo->disableUndoRegistration();
    undo->disableUndoRegistration();
    event([&] { proxy->perform(AddItem); });
    undo->enableUndoRegistration();
    EXPECT_FALSE(undo->isUndoRegistrationEnabled());
    event([&] { proxy->perform(AddItem); });
    EXPECT_FALSE(undo->canUndo());
    undo->enableUndoRegistration();
    event([&] { proxy->perform(AddItem); });
    EXPECT_TRUE(undo->canUndo());
}

TEST_F(UndoManagerTest, RegistrationsOutsideAnyEventCloseAtTheEndOfThePass)
{
    proxy->perform(Indent);  // start-up code, no event
    // With no event around it, the registration still opens a group, which stays open until
    // endEvent(). canUndo() and undoActionName() already count that open group.
    EXPECT_EQ(undo->groupingLevel(), 1);
    EXPECT_TRUE(undo->canUndo());
    EXPECT_EQ(undo->undoActionName(), "Increase Level");
    RunLoop::main().endEvent();
    EXPECT_EQ(undo->groupingLevel(), 0);

    // undo() closes an open event group before undoing it.
    event([&] {
        proxy->perform(AddItem);
        undo->undo();
        EXPECT_EQ(undo->undoActionName(), "Increase Level");
    });
}

TEST_F(UndoManagerTest, TypingCoalescingHook)
{
    // 0 is the id that means no entry: registerUndo() returns it for a null target, and
    // isLastUndoEntry() answers false for it.
    UndoManager::EntryId typing = 0;
    event([&] { typing = undo->registerUndo(proxy, [](Proxy&) {}); undo->setActionName("Typing"); });
    EXPECT_TRUE(undo->isLastUndoEntry(typing));
    event([] {});  // another key press extends the record: nothing registered
    EXPECT_TRUE(undo->isLastUndoEntry(typing));

    struct Case {
        const char* what;
        std::function<void()> breaks;
    };
    // Each callback must end the entry's place as the last one, either by putting a newer entry
    // after it or by taking it off the stack. The loop gives every case a cleared stack and a
    // fresh id in typing.
    const Case cases[] = {
        {"another registration", [&] { event([&] { undo->registerUndo(proxy, [](Proxy&) {}); }); }},
        {"an undo", [&] { undo->undo(); }},
        {"removing all", [&] { undo->removeAllActions(); }},
    };
    for (const Case& c : cases) {
        undo->removeAllActions();
        event([&] { typing = undo->registerUndo(proxy, [](Proxy&) {}); });
        c.breaks();
        EXPECT_FALSE(undo->isLastUndoEntry(typing)) << c.what;
    }
    EXPECT_FALSE(undo->isLastUndoEntry(0));
}

TEST_F(UndoManagerTest, PostsGroupAndUndoNotifications)
{
    std::vector<QString> seen;
    // Only the address matters, as the identity to register and remove under. removeObserver() has
    // to run before the test returns, since the callback refers to the local seen.
    const int observer = 0;
    for (const QString& name : {UndoManager::DidCloseUndoGroupNotification, UndoManager::DidUndoChangeNotification,
                                UndoManager::DidRedoChangeNotification})
        NotificationCenter::defaultCenter().addObserver(&observer, name, undo.get(),
                                                        [&](const Notification& n) { seen.push_back(n.name); });
    event([&] { proxy->perform(Indent); });
    event([] {});
    undo->undo();
    undo->redo();
    undo->undo();
    undo->undo();  // nothing left: no notification
    NotificationCenter::defaultCenter().removeObserver(&observer);
    // Six calls give four notifications: the indent closes a group, the empty event posts none of
    // the three, the next undo, redo and undo post one each, and the last undo finds no step.
    // Inverses registered during undo and redo post no close notification.
    EXPECT_EQ(seen, (std::vector<QString>{UndoManager::DidCloseUndoGroupNotification,
                                          UndoManager::DidUndoChangeNotification,
                                          UndoManager::DidRedoChangeNotification,
                                          UndoManager::DidUndoChangeNotification}));
}

TEST_F(UndoManagerTest, NullTargetRegistersNothing)
{
    std::shared_ptr<Proxy> none;
    event([&] { EXPECT_EQ(undo->registerUndo(none, [](Proxy&) {}), 0u); });
    EXPECT_FALSE(undo->canUndo());
}

TEST_F(UndoManagerTest, ManagerGoneDuringItsOwnUndoPostsNothingMore)
{
    // Closing the document from inside an undo takes its manager with it.
    auto doomed = std::make_shared<UndoManager>();
    std::vector<QString> seen;
    const int observer = 0;
    for (const QString& name : {UndoManager::WillUndoChangeNotification, UndoManager::DidUndoChangeNotification})
        NotificationCenter::defaultCenter().addObserver(&observer, name, nullptr,
                                                        [&](const Notification& n) { seen.push_back(n.name); });
    // The callback drops the pointer held in doomed while doomed->undo() is still running. The
    // Will notification is already out by then; the Did notification would come from a manager
    // that no longer exists.
    event([&] { doomed->registerUndo(proxy, [&](Proxy&) { doomed.reset(); }); });
    doomed->undo();
    NotificationCenter::defaultCenter().removeObserver(&observer);
    EXPECT_EQ(doomed, nullptr);
    EXPECT_EQ(seen, (std::vector<QString>{UndoManager::WillUndoChangeNotification}));
}

TEST_F(UndoManagerTest, RemovingAllActionsInsideAnEventForgetsTheOpenGroupsName)
{
    // Emptying the editor before a load, in the event that asked for it: a
    // repair afterwards is titled on its own, not after what was cleared.
    event([&] {
        proxy->perform(AddItem);
        undo->removeAllActions();
        // The event goes on after removeAllActions(), so a name kept from Add Item would be picked
        // up by repair() as its title. With the name cleared, repair() falls back to Autocorrect
        // Outline.
        EXPECT_EQ(undo->currentActionName(), "");
        EXPECT_FALSE(undo->canUndo());
        proxy->repair();
    });
    EXPECT_EQ(undo->undoActionName(), "Autocorrect Outline");
}
