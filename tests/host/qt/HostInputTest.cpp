/*
 * Sends synthetic Qt events (keys, input-method text, mouse, wheel, pinch, drags) to a shown host
 * window and checks what comes out at the platform's views, menus and delegates. The shared
 * fixture installs a main menu whose commands end at one responder, and that responder and the
 * window delegate share one undo manager, so a shortcut can take back what a text view typed.
 * Small recording views log the calls they get, and the tests compare whole logs, so an extra
 * event fails as surely as a missing one. Drag tests cover both ways data arrives: a session begun
 * by a view here, and Qt drag events carrying foreign MIME data.
 */
#include "tests/host/qt/DemoWindow.h"
#include "tests/host/qt/HostFixture.h"

#include "host/qt/HostMenuBar.h"
#include "platform/core/runtime/UndoManager.h"
#include "platform/ui/menus/Menu.h"
#include "platform/ui/pasteboard/DragDestinationRegistry.h"
#include "platform/ui/pasteboard/DraggingDestination.h"
#include "platform/ui/pasteboard/DraggingItem.h"
#include "platform/ui/pasteboard/DraggingSession.h"
#include "platform/ui/pasteboard/DraggingSource.h"
#include "platform/ui/pasteboard/Pasteboard.h"
#include "platform/ui/pasteboard/PasteboardItem.h"
#include "platform/ui/pasteboard/PasteboardType.h"
#include "platform/ui/views/TrackingArea.h"
#include "platform/ui/views/WindowDelegate.h"

#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QUrl>

namespace {

using platform::Rect;

// The responder the menus' commands reach: counts what it did and
// validates as told.
class Commands : public platform::Responder {
public:
    // One answer for every item that targets this object, so Undo and Do It are switched on and
    // off together.
    bool enabled = true;
    int done = 0;
    int pressed = 0;
    // Must be set before undoAction() runs, which calls through it unchecked; the fixture's
    // SetUp() fills it in.
    std::shared_ptr<platform::UndoManager> undo;
    void doIt() { ++done; }
    void press() { ++pressed; }
    void undoAction() { undo->undo(); }
    bool validateMenuItem(platform::MenuItem*) override { return enabled; }
    // Maps action names to member functions. Passing the Responder table as the parent keeps
    // inherited actions reachable, and the static table is built once, on the first call.
    const platform::ActionTable& actionTable() const override
    {
        static const platform::ActionTable table = platform::ActionTable::of<Commands>(
            &Responder::actionTable(),
            {{"doIt:", &Commands::doIt}, {"press:", &Commands::press}, {"undo:", &Commands::undoAction}});
        return table;
    }
};

// Hands out the same manager on every request, so typing registered by a text view and the menu's
// undo command work on one stack.
class UndoingDelegate : public platform::WindowDelegate {
public:
    std::shared_ptr<platform::UndoManager> undo = std::make_shared<platform::UndoManager>();
    std::shared_ptr<platform::UndoManager> windowWillReturnUndoManager(platform::Window*) override { return undo; }
};

class HostInputTest : public HostFixture {
protected:
    // Builds the main menu before a test shows its window. The Edit menu holds Undo, a separator,
    // Do It and More in that order, and the menu bar test finds them by index.
    void SetUp() override
    {
        HostFixture::SetUp();
        // Without this sharing, Ctrl+Z would have no manager to act on, or one that never saw the
        // typing.
        commands->undo = delegate->undo;
        auto main = platform::Menu::make();
        auto edit = platform::Menu::make(QStringLiteral("Edit"));
        auto undo = edit->addItemWithTitle_action_keyEquivalent(QStringLiteral("Undo"), QStringLiteral("undo:"),
                                                                QStringLiteral("z"));
        // The commands object is not placed in a window's responder chain here, so the item names
        // it as its target directly.
        undo->setTarget(commands);
        edit->addItem(platform::MenuItem::separatorItem());
        auto doIt = edit->addItemWithTitle_action_keyEquivalent(QStringLiteral("Do It"), QStringLiteral("doIt:"),
                                                                QStringLiteral("d"));
        doIt->setTarget(commands);
        auto more = platform::Menu::make(QStringLiteral("More"));
        // Has no target and an action name that the Commands table does not list, so validation
        // finds no handler and the item must show as disabled.
        more->addItemWithTitle_action_keyEquivalent(QStringLiteral("Nothing"), QStringLiteral("nobodyHandlesThis:"),
                                                    QString());
        // An item that only opens a submenu carries no action and no key of its own.
        edit->addItemWithTitle_action_keyEquivalent(QStringLiteral("More"), QString(), QString())->setSubmenu(more);
        main->addItemWithTitle_action_keyEquivalent(QStringLiteral("Edit"), QString(), QString())->setSubmenu(edit);
        platform::Application::sharedApplication().setMainMenu(main);
    }

    std::shared_ptr<Commands> commands = std::make_shared<Commands>();
    std::shared_ptr<UndoingDelegate> delegate = std::make_shared<UndoingDelegate>();
};

// Checks the full round trip: Qt keys become text and undo steps, and Ctrl+Z goes back through the
// menu item to Commands::undoAction() and the delegate's manager.
TEST_F(HostInputTest, TypingReachesTheTextViewAndUndoGoesThroughTheMenu)
{
    DemoWindow demo(showWindow(Rect(100, 200, 480, 360)));
    // The delegate has to be in place before the first key, because the undo step must land in its
    // manager.
    demo.window->setDelegate(delegate);
    demo.text->setAllowsUndo(true);
    demo.window->makeFirstResponder(demo.text);
    host::HostWindow* h = hostOf(demo.window);

    // Seven key clicks without a caret move in between are merged into one undo step.
    QTest::keyClicks(h, QStringLiteral("one two"));
    EXPECT_EQ(demo.text->string(), QStringLiteral("one two"));
    ASSERT_TRUE(delegate->undo->canUndo());
    EXPECT_EQ(delegate->undo->undoActionName(), QStringLiteral("Typing"));

    // A word typed after moving the caret is a step of its own.
    QTest::keyClick(h, Qt::Key_Left);
    // Left and then right puts the caret back at the end, so the next word is appended; the moves
    // matter only because they close the first step.
    QTest::keyClick(h, Qt::Key_Right);
    QTest::keyClicks(h, QStringLiteral(" three"));
    EXPECT_EQ(demo.text->string(), QStringLiteral("one two three"));

    // The first undo removes " three" as a whole, the second removes "one two", which leaves the
    // text empty.
    QTest::keyClick(h, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(demo.text->string(), QStringLiteral("one two"));
    QTest::keyClick(h, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(demo.text->string(), QString());
}

namespace {

// Text views of outline items end an undo step at every typed space, so
// undo takes typing back word by word.
class WordUndoTextView : public platform::TextView {
public:
    using platform::TextView::TextView;
    // Lets the base class insert the character first and ends the step afterwards, so a space
    // belongs to the word before it. Ending the step first would move the space to the following
    // word, and the first undo would give "one two" instead of "one two ".
    void keyDown(const platform::Event& event) override
    {
        platform::TextView::keyDown(event);
        if (event.keyCode() == platform::KeyCode::Space)
            breakUndoCoalescing();
    }
};

}  // namespace

// Typing "one two three" makes the steps "one ", "two " and "three", since only a space closes a
// step.
TEST_F(HostInputTest, TypingThroughQtKeysUndoesWordByWordWhereSpacesEndSteps)
{
    DemoWindow demo(showWindow(Rect(100, 200, 480, 360)));
    demo.window->setDelegate(delegate);
    auto words = std::make_shared<WordUndoTextView>(Rect(20, 220, 440, 80));
    words->setAllowsUndo(true);
    // Swaps the demo's own text view for the word-wise one; it has to be in the window before it
    // can become first responder there.
    demo.window->contentView()->replaceSubview(demo.text, words);
    demo.window->makeFirstResponder(words);
    host::HostWindow* h = hostOf(demo.window);

    QTest::keyClicks(h, QStringLiteral("one two three"));
    EXPECT_EQ(words->string(), QStringLiteral("one two three"));
    // Each pass undoes one step, so the expected texts run from longest to empty, and the first
    // two still end in a space.
    for (const char* expected : {"one two ", "one ", ""}) {
        QTest::keyClick(h, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(words->string(), QString::fromUtf8(expected));
    }
}

// A composition has two phases: the preedit text is provisional and must not reach the view's
// string, while the commit string is inserted like typed text.
TEST_F(HostInputTest, ComposedTextFromAnInputMethodIsTyped)
{
    DemoWindow demo(showWindow(Rect(100, 200, 480, 360)));
    demo.window->makeFirstResponder(demo.text);
    host::HostWindow* h = hostOf(demo.window);
    // Qt asks the widget this before it routes input-method events to it, so the answer must be
    // true while a text view is first responder.
    EXPECT_TRUE(h->inputMethodQuery(Qt::ImEnabled).toBool());
    // Carries only preedit text, a dead accent waiting for its letter, so the stored string stays
    // empty.
    QInputMethodEvent preedit(QStringLiteral("´"), {});
    QApplication::sendEvent(h, &preedit);
    EXPECT_EQ(demo.text->string(), QString());
    // The preedit part of a default-constructed event is empty, so this one event ends the
    // composition and delivers the finished character.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("é"));
    QApplication::sendEvent(h, &commit);
    EXPECT_EQ(demo.text->string(), QStringLiteral("é"));
}

// The menu is never opened here, so validation has to happen when the key is pressed and not rely
// on a state left from showing the menu.
TEST_F(HostInputTest, AShortcutFiresOnlyWhenValidationEnablesIt)
{
    DemoWindow demo(showWindow(Rect(100, 200, 480, 360)));
    host::HostWindow* h = hostOf(demo.window);
    commands->enabled = false;
    QTest::keyClick(h, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(commands->done, 0);
    commands->enabled = true;
    QTest::keyClick(h, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(commands->done, 1);
    // Another modifier is another shortcut.
    QTest::keyClick(h, Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
    // The count stays at one: the match is on the exact set of modifiers, so Ctrl+Alt+D is not
    // taken for Ctrl+D.
    EXPECT_EQ(commands->done, 1);
}

// Reads the platform menu back through Qt's own menu objects, which pins titles, shortcuts,
// separators, submenus and enabled states.
TEST_F(HostInputTest, TheMainMenuShowsAsAMenuBarValidatedWhenItOpens)
{
    DemoWindow demo(showWindow(Rect(100, 200, 480, 360)));
    host::HostWindow* h = hostOf(demo.window);
    auto* bar = h->findChild<host::HostMenuBar*>();
    ASSERT_NE(bar, nullptr);
    // The main menu has a single top-level item, Edit, so the bar must hold exactly one action.
    ASSERT_EQ(bar->actions().size(), 1);
    QMenu* edit = bar->actions()[0]->menu();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->title(), QStringLiteral("Edit"));

    commands->enabled = false;
    // Emits the signal without popping the menu up, which is enough to fill it and validate its
    // items while nothing blocks on a visible popup.
    QMetaObject::invokeMethod(edit, "aboutToShow");
    const QList<QAction*> items = edit->actions();
    // Undo, separator, Do It and More; the indexes below depend on this count, hence the
    // assertion.
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Undo"));
    // The platform's plain "z" key equivalent appears as Ctrl+Z on the Qt side.
    EXPECT_EQ(items[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_FALSE(items[0]->isEnabled());
    EXPECT_TRUE(items[1]->isSeparator());
    ASSERT_NE(items[3]->menu(), nullptr);
    ASSERT_EQ(items[3]->menu()->actions().size(), 1);
    // Nobody handles the submenu's action.
    EXPECT_FALSE(items[3]->menu()->actions()[0]->isEnabled());

    commands->enabled = true;
    // Validation is repeated at each opening, so the changed flag shows only after a second
    // signal.
    QMetaObject::invokeMethod(edit, "aboutToShow");
    // The actions are fetched again because the earlier list was taken before this opening and may
    // not describe the menu any more.
    EXPECT_TRUE(edit->actions()[2]->isEnabled());
    edit->actions()[2]->trigger();
    EXPECT_EQ(commands->done, 1);
}

// Press and release together must give one action, sent to the target the test sets on the button.
TEST_F(HostInputTest, AClickOnTheButtonSendsItsActionOnce)
{
    DemoWindow demo(showWindow(Rect(100, 200, 480, 360)));
    demo.button->setTarget(commands);
    demo.button->setAction(QStringLiteral("press:"));
    host::HostWindow* h = hostOf(demo.window);
    click(h, centerOf(h, demo.button));
    EXPECT_EQ(commands->pressed, 1);
    // A click beside it sends nothing.
    click(h, QPointF(300, 30));
    EXPECT_EQ(commands->pressed, 1);
}

// Records mouse events with their click counts and areas.
class MouseView : public platform::View {
public:
    using View::View;
    // Type and click count in order of arrival; entering and leaving are logged with a count of 0.
    std::vector<std::pair<platform::EventType, long>> events;
    std::vector<double> scrolls;
    // Each entry packs two phases into one number: the gesture phase in the low byte and the
    // momentum phase shifted up by 8 bits, so one comparison covers both.
    std::vector<unsigned> phases;
    // Adds up the deltas of all pinch events, so a gesture delivered twice would show as a doubled
    // sum.
    double magnified = 0;
    void mouseDown(const platform::Event& e) override { events.emplace_back(e.type(), e.clickCount()); }
    void mouseUp(const platform::Event& e) override { events.emplace_back(e.type(), e.clickCount()); }
    void mouseDragged(const platform::Event& e) override { events.emplace_back(e.type(), e.clickCount()); }
    void mouseEntered(const platform::Event& e) override { events.emplace_back(e.type(), 0); }
    void mouseExited(const platform::Event& e) override { events.emplace_back(e.type(), 0); }
    // The matching right-button release is not overridden, so it leaves no entry in the log.
    void rightMouseDown(const platform::Event& e) override { events.emplace_back(e.type(), e.clickCount()); }
    void scrollWheel(const platform::Event& e) override
    {
        scrolls.push_back(e.scrollingDeltaY());
        phases.push_back(e.phase() | e.momentumPhase() << 8);
    }
    void magnifyWithEvent(const platform::Event& e) override { magnified += e.magnification(); }
};

// One mouse sequence, compared as a whole: enter, a single click, a double click with a small drag
// in it, a right click, and leaving the window.
TEST_F(HostInputTest, MouseEventsCarryClickCountsAndTrackingAreas)
{
    auto w = showWindow(Rect(100, 200, 300, 200));
    auto view = std::make_shared<MouseView>(Rect(50, 50, 100, 100));
    w->contentView()->addSubview(view);
    using namespace platform::TrackingAreaOptions;
    // The rectangle is empty because InVisibleRect makes the area follow the view's visible part.
    view->addTrackingArea(std::make_shared<platform::TrackingArea>(Rect(), MouseEnteredAndExited | ActiveAlways | InVisibleRect, view));
    host::HostWindow* h = hostOf(w);
    const QPointF inside = centerOf(h, view);

    // Starts outside the view, so that the next move crosses its edge and gives exactly one
    // entered event.
    mouse(h, QEvent::MouseMove, QPointF(5, 5), Qt::NoButton, Qt::NoButton);
    mouse(h, QEvent::MouseMove, inside, Qt::NoButton, Qt::NoButton);
    click(h, inside);
    // This press follows the first click at the same spot at once, so its count is 2, and the drag
    // and the release that belong to it keep that count.
    mouse(h, QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton);
    mouse(h, QEvent::MouseMove, inside + QPointF(1, 0), Qt::NoButton, Qt::LeftButton);
    mouse(h, QEvent::MouseButtonRelease, inside, Qt::LeftButton, Qt::NoButton);
    // Another button starts counting afresh: the right press has a count of 1 although two left
    // clicks came just before.
    mouse(h, QEvent::MouseButtonPress, inside, Qt::RightButton, Qt::RightButton);
    mouse(h, QEvent::MouseButtonRelease, inside, Qt::RightButton, Qt::NoButton);
    // The pointer leaves the window without a further move inside it, so the exit has to be
    // derived from Qt's leave event alone.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(h, &leave);

    using platform::EventType;
    const std::vector<std::pair<EventType, long>> expected = {
        {EventType::MouseEntered, 0},    {EventType::LeftMouseDown, 1}, {EventType::LeftMouseUp, 1},
        {EventType::LeftMouseDown, 2},   {EventType::LeftMouseDragged, 2}, {EventType::LeftMouseUp, 2},
        {EventType::RightMouseDown, 1},  {EventType::MouseExited, 0},
    };
    EXPECT_EQ(view->events, expected);
}

// Sends a touchpad step, a wheel notch and a momentum step to one view that fills the content,
// then a pinch.
TEST_F(HostInputTest, WheelScrollsAndPinchMagnifies)
{
    auto w = showWindow(Rect(100, 200, 300, 200));
    auto view = std::make_shared<MouseView>(Rect(0, 0, 300, 200));
    w->contentView()->addSubview(view);
    host::HostWindow* h = hostOf(w);
    const QPointF at(100, 100);
    // A touchpad reports points, a wheel one notch (three lines).
    QWheelEvent precise(at, h->mapToGlobal(at), QPoint(0, 7), QPoint(0, 56), Qt::NoButton, Qt::NoModifier,
                        Qt::ScrollUpdate, false);
    QApplication::sendEvent(h, &precise);
    // With no pixel delta, only the angle counts: -120 is one notch down, and three lines at 10
    // points each make the -30 expected below.
    QWheelEvent notch(at, h->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(h, &notch);
    QWheelEvent momentum(at, h->mapToGlobal(at), QPoint(0, 2), QPoint(0, 16), Qt::NoButton, Qt::NoModifier,
                         Qt::ScrollMomentum, false);
    QApplication::sendEvent(h, &momentum);
    // Pixel deltas pass through unchanged as 7 and 2, although those events carry angle deltas of
    // 56 and 16 as well.
    EXPECT_EQ(view->scrolls, (std::vector<double>{7.0, -30.0, 2.0}));
    // Phases: the touchpad's gesture, none for the wheel, then momentum.
    EXPECT_EQ(view->phases, (std::vector<unsigned>{platform::EventPhase::Changed, platform::EventPhase::None,
                                                   platform::EventPhase::Changed << 8}));

    // The gesture's value of 0.25 is the change in scale, and it must arrive as the magnification
    // without conversion.
    QNativeGestureEvent pinch(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, at,
                              at, h->mapToGlobal(at), 0.25, QPointF(), 0);
    QApplication::sendEvent(h, &pinch);
    EXPECT_DOUBLE_EQ(view->magnified, 0.25);
}

// A view that drags a string of the application's own type, and one that
// takes it.
const QString RowType = QStringLiteral("com.kelquor.row");

// Plays both the view that gets the mouse and the source the session asks for permitted operations
// and tells how the drag ended.
class DragSourceView : public platform::View, public platform::DraggingSource {
public:
    using View::View;
    // Keeps 99 until the session reports its end, which tells a callback that never came from one
    // that reported no operation.
    unsigned endedWith = 99;
    void mouseDragged(const platform::Event& event) override
    {
        // Mouse moves may keep arriving while the button is down; only the first may begin a
        // session, the rest belong to the one that is running.
        if (platform::DraggingSession::current())
            return;
        auto item = std::make_shared<platform::PasteboardItem>();
        item->setString(QStringLiteral("row 7"), RowType);
        auto dragging = std::make_shared<platform::DraggingItem>(item);
        // DraggingSource is a sibling base of View and not derived from it, so the pointer has to
        // be cross-cast dynamically. Both pointers share ownership of this object.
        platform::DraggingSession::beginDraggingSessionWithItems(
            {dragging}, event, sharedAs<View>(), std::dynamic_pointer_cast<DraggingSource>(sharedAs<View>()));
    }
    // Offers only a move in every context; together with the target's mask of move and copy, that
    // leaves move as the one possible result.
    unsigned draggingSession_sourceOperationMaskForDraggingContext(platform::DraggingSession*,
                                                                   platform::DraggingContext) override
    {
        return platform::DragOperation::Move;
    }
    void draggingSession_endedAtPoint_operation(platform::DraggingSession*, platform::Point, unsigned op) override
    {
        endedWith = op;
    }
};

// Logs the order of the destination calls and keeps what it read from the pasteboard, so tests can
// check the data after the drag is over.
class DropView : public platform::View, public platform::DraggingDestination {
public:
    using View::View;
    QStringList calls;
    QString received;
    QStringList types;
    // Answers with the operations that both sides allow. For the row drag that is move; a source
    // offering neither move nor copy would get zero, a refusal.
    unsigned draggingEntered(platform::DraggingSession& info) override
    {
        calls << QStringLiteral("entered");
        return info.draggingSourceOperationMask() & (platform::DragOperation::Move | platform::DragOperation::Copy);
    }
    void draggingExited(platform::DraggingSession&) override { calls << QStringLiteral("exited"); }
    bool performDragOperation(platform::DraggingSession& info) override
    {
        calls << QStringLiteral("perform");
        types = info.draggingPasteboard()->types();
        // A missing type gives an empty string, so the text appended next stands alone when the
        // drop has no row data, as with a drop from another program.
        received = info.draggingPasteboard()->stringForType(RowType).value_or(QString());
        if (auto s = info.draggingPasteboard()->stringForType(platform::PasteboardType::String))
            received += *s;
        return true;
    }
};

// A window with a view to drag from and one to drop on.
class HostDragTest : public HostInputTest {
protected:
    // Source and target span x 20 to 120 and 250 to 350, which leaves a gap where a drag is over
    // neither.
    std::shared_ptr<DragSourceView> source = std::make_shared<DragSourceView>(Rect(20, 50, 100, 100));
    std::shared_ptr<DropView> target = std::make_shared<DropView>(Rect(250, 50, 100, 100));

    // Shows the window and drags a little way out of the source.
    host::HostWindow* startDrag()
    {
        auto w = showWindow(Rect(100, 200, 400, 200));
        w->contentView()->addSubview(source);
        w->contentView()->addSubview(target);
        // Only a view registered for a type on the pasteboard is asked about a drag, so without
        // this the target would stay silent.
        platform::DragDestinationRegistry::registerForDraggedTypes(target, {RowType});
        host::HostWindow* h = hostOf(w);
        const QPointF from = centerOf(h, source);
        mouse(h, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        // A move with the button held reaches the source's mouseDragged(), which begins the
        // session; callers can expect it to be current on return.
        mouse(h, QEvent::MouseMove, from + QPointF(6, 0), Qt::NoButton, Qt::LeftButton);
        return h;
    }
};

// Follows the session from start to drop while the pointer stays inside the window.
TEST_F(HostDragTest, ADragBetweenTwoViewsMovesItsDataThroughTheSession)
{
    host::HostWindow* h = startDrag();
    const QPointF to = centerOf(h, target);
    ASSERT_NE(platform::DraggingSession::current(), nullptr);
    // Stops in the gap first, so the target's single "entered" has to come from the next move.
    mouse(h, QEvent::MouseMove, QPointF(200, 100), Qt::NoButton, Qt::LeftButton);
    mouse(h, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    mouse(h, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);

    // A completed drop follows the entry directly, with no "exited" in between.
    EXPECT_EQ(target->calls, (QStringList{QStringLiteral("entered"), QStringLiteral("perform")}));
    EXPECT_EQ(target->received, QStringLiteral("row 7"));
    EXPECT_EQ(source->endedWith, platform::DragOperation::Move);
}

TEST_F(HostDragTest, ADragLeavingTheWindowGoesToTheDesktop)
{
    host::HostWindow* h = startDrag();
    // Out of the window: a desktop drag. Nothing here takes it (the
    // offscreen desktop has no drop targets), so it ends without an operation.
    mouse(h, QEvent::MouseMove, QPointF(-30, 100), Qt::NoButton, Qt::LeftButton);
    // The result is already there when the move returns, before the button is released.
    EXPECT_EQ(source->endedWith, platform::DragOperation::None);
    EXPECT_TRUE(target->calls.isEmpty());
    EXPECT_EQ(platform::DraggingSession::current(), nullptr);
    // Completes the press made in startDrag(); by now no session is left for it to end.
    mouse(h, QEvent::MouseButtonRelease, QPointF(-30, 100), Qt::LeftButton, Qt::NoButton);
}

// Here no platform session is started by a view: the host has to build one from Qt's drag events
// and their MIME data.
TEST_F(HostInputTest, DropsFromOtherProgramsReachTheDestinations)
{
    auto w = showWindow(Rect(100, 200, 400, 200));
    auto target = std::make_shared<DropView>(Rect(250, 50, 100, 100));
    w->contentView()->addSubview(target);
    platform::DragDestinationRegistry::registerForDraggedTypes(
        target, {platform::PasteboardType::FileURL, platform::PasteboardType::String});
    host::HostWindow* h = hostOf(w);

    // The events below only point to this object, so it has to outlive all of them.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/notes.opml"))});
    data.setText(QStringLiteral(" and text"));
    const QPointF outside(20, 20), at = centerOf(h, target);
    // Enters the window at (20, 20), far left of the target, so entering the window must not count
    // as entering the view.
    QDragEnterEvent enter(outside.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(h, &enter);
    EXPECT_TRUE(target->calls.isEmpty());
    // The first event over the target triggers its "entered" call, and the answer has to travel
    // back into the Qt event as acceptance and a copy action.
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(h, &move);
    EXPECT_TRUE(move.isAccepted());
    EXPECT_EQ(move.dropAction(), Qt::CopyAction);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(h, &drop);

    EXPECT_EQ(target->calls, (QStringList{QStringLiteral("entered"), QStringLiteral("perform")}));
    EXPECT_TRUE(target->types.contains(platform::PasteboardType::FileURL));
    // No row type was offered, so the first read adds nothing and the whole text comes from the
    // string type.
    EXPECT_EQ(target->received, QStringLiteral(" and text"));
    // The dropped data also stays readable on the named drag pasteboard, with the file given as a
    // URL string.
    EXPECT_EQ(platform::Pasteboard::pasteboardWithName(platform::Pasteboard::NameDrag)
                  ->stringForType(platform::PasteboardType::FileURL)
                  .value_or(QString()),
              QStringLiteral("file:///tmp/notes.opml"));
}

}  // namespace
