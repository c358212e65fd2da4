/*
 * Exercises how a window and the application route focus, actions, mouse, key and tracking events
 * through views and the responder chain. Recording views append a short string for the callbacks
 * they get to one shared log, so a test compares a single list to check who was called and in what
 * order. The fixture resets the process-wide run loop and application, then builds a titled window
 * with two focusable views side by side in a container. Tests drive the window or the application
 * directly and compare the log, usually clearing it first where earlier steps have written to it.
 * Making the window key comes first in tests that send clicks expected to reach a view.
 */
#include "platform/core/runtime/RunLoop.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/views/LayoutConstraint.h"
#include "platform/ui/views/TrackingArea.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/ViewController.h"
#include "platform/ui/views/Window.h"
#include "platform/ui/views/WindowController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

using Log = std::vector<std::string>;

class FocusView : public View {
public:
    // The log is borrowed, not owned, so it must outlive the view.
    FocusView(Log* log, std::string name, Rect frame = Rect()) : View(frame), log_(log), name_(std::move(name)) {}
    bool acceptsFirstResponder() const override { return true; }
    // The entry is written before the hook runs, so whatever the hook triggers appears after it in
    // the log. The refusal flag is read last, after the hook has returned.
    bool becomeFirstResponder() override
    {
        log_->push_back(name_ + " become");
        if (onBecome)
            onBecome();
        return !refuseBecome;
    }
    // Logs even when it refuses, so a failed focus change still shows that the view was asked.
    bool resignFirstResponder() override
    {
        log_->push_back(name_ + " resign");
        return !refuseResign;
    }
    // The run loop's dispatching state is sampled here because it has to be seen during delivery;
    // the test reads the stored flag afterwards.
    void mouseDown(const Event& e) override
    {
        log_->push_back(name_ + " down " + std::to_string(e.clickCount()));
        insideEvent = RunLoop::main().isDispatchingEvent();
    }
    void mouseDragged(const Event&) override { log_->push_back(name_ + " dragged"); }
    void mouseUp(const Event&) override { log_->push_back(name_ + " up"); }
    void keyDown(const Event& e) override
    {
        // Returns before logging, so a Tab shows up only in the entry of whichever responder
        // further up handles it.
        if (e.keyCode() == KeyCode::Tab)
            return View::keyDown(e);  // not ours: up the chain
        log_->push_back(name_ + " key " + std::to_string(e.keyCode()));
    }
    void mouseEntered(const Event& e) override
    {
        // The suffix makes a comparison with a plain "entered" fail if the event arrives without
        // its tracking area.
        log_->push_back(name_ + " entered" + (e.trackingArea() ? "" : " (no area)"));
    }
    void mouseExited(const Event&) override { log_->push_back(name_ + " exited"); }
    void mouseMoved(const Event&) override { log_->push_back(name_ + " moved"); }
    // The cast drops fractions, so a delta of -0.5 would be logged as 0. The test uses the whole
    // number -3.
    void scrollWheel(const Event& e) override { log_->push_back(name_ + " scroll " + std::to_string(int(e.deltaY()))); }

    bool refuseBecome = false;
    bool refuseResign = false;
    bool insideEvent = false;
    std::function<void()> onBecome;

    void copy(const ObjectPtr&) { log_->push_back(name_ + " copy:"); }
    void paste(const ObjectPtr&) { log_->push_back(name_ + " paste:"); }
    const ActionTable& actionTable() const override
    {
        // Static because a reference is returned and the entries are the same for all instances.
        // The parent table is fetched with a qualified call; an unqualified one would dispatch
        // back into this function while the static is still being initialised.
        static const ActionTable table =
            ActionTable::of<FocusView>(&View::actionTable(), {{"copy:", &FocusView::copy}, {"paste:", &FocusView::paste}});
        return table;
    }
    // Refuses paste: although the table handles it, which lets tests tell validation apart from
    // handling: sending paste: works while validating it gives false.
    bool validateUserInterfaceItem(const ValidatedUserInterfaceItem* item) override
    {
        return item->action() != QStringLiteral("paste:");
    }

private:
    Log* log_;
    std::string name_;
};

// A plain view that only passes events on.
class ContainerView : public View {
public:
    ContainerView(Log* log, Rect frame) : View(frame), log_(log) {}
    // Does not call the base class, so the event ends here and the log shows that it got this far.
    void mouseDown(const Event&) override { log_->push_back("container down"); }
    void keyDown(const Event& e) override { log_->push_back("container key " + std::to_string(e.keyCode())); }

private:
    Log* log_;
};

// Layout that the event coordinates rely on: the container covers 300 by 200, a spans x 10 to 110
// and b spans x 150 to 250, both with y from 10 to 60. So {20, 20} hits a, {200, 20} hits b and
// {290, 190} hits only the container.
class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both resets come before the window is built, so it starts with no state left over from
        // an earlier test.
        RunLoop::main().reset();
        Application::sharedApplication().resetForTesting();
        window = std::make_shared<Window>(Rect(100, 100, 300, 200), WindowStyleMask::Titled);
        container = std::make_shared<ContainerView>(&log, Rect(0, 0, 300, 200));
        // The container goes inside the content view instead of replacing it, which leaves the
        // content view as a separate link further up the responder chain.
        window->contentView()->addSubview(container);
        a = std::make_shared<FocusView>(&log, "a", Rect(10, 10, 100, 50));
        b = std::make_shared<FocusView>(&log, "b", Rect(150, 10, 100, 50));
        container->addSubview(a);
        container->addSubview(b);
    }
    // The application object outlives the fixture, so delegates and windows a test gave it must
    // not carry over into the next one.
    void TearDown() override { Application::sharedApplication().resetForTesting(); }

    // Declared before the views, hence destroyed after them; they hold raw pointers to it.
    Log log;
    std::shared_ptr<Window> window;
    std::shared_ptr<ContainerView> container;
    std::shared_ptr<FocusView> a, b;
};

}  // namespace

TEST_F(WindowFixture, FirstResponderProtocol)
{
    // With no view focused, the window itself is the first responder.
    EXPECT_EQ(window->firstResponder(), window);
    struct Step {
        const char* target;  // "a", "b", "nil", "window"
        bool aRefusesBecome, bRefusesResign;
        bool result;
        Log log;
        const char* firstResponder;
    };
    // The rows run in sequence, each starting from the focus the previous one left. In the fifth,
    // b has already resigned when a refuses, so the window ends up with the focus and the request
    // still returns true. That is why the sixth row logs no resign: the window writes nothing to
    // the log.
    const Step steps[] = {
        {"a", false, false, true, {"a become"}, "a"},
        {"a", false, false, true, {}, "a"},  // already first responder
        {"b", false, false, true, {"a resign", "b become"}, "b"},
        {"a", false, true, false, {"b resign"}, "b"},  // b refuses to resign
        {"a", true, false, true, {"b resign", "a become"}, "window"},  // a refuses: the window takes it
        {"b", false, false, true, {"b become"}, "b"},
        {"nil", false, false, true, {"b resign"}, "window"},
        {"b", false, false, true, {"b become"}, "b"},
        {"window", false, false, true, {"b resign"}, "window"},
    };
    for (const Step& step : steps) {
        // Both flags are set for each row, so a refusal does not leak into the next one.
        a->refuseBecome = step.aRefusesBecome;
        b->refuseResign = step.bRefusesResign;
        log.clear();
        const std::string t = step.target;
        // The name "nil" matches none of the comparisons and yields a null target, which gives the
        // focus to the window.
        std::shared_ptr<Responder> target = t == "a" ? a : t == "b" ? b : t == "window" ? std::shared_ptr<Responder>(window) : nullptr;
        EXPECT_EQ(window->makeFirstResponder(target), step.result) << t;
        EXPECT_EQ(log, step.log) << t;
        const std::string fr = step.firstResponder;
        std::shared_ptr<Responder> expected = fr == "a" ? a : fr == "b" ? b : std::shared_ptr<Responder>(window);
        EXPECT_EQ(window->firstResponder(), expected) << t;
    }
}

TEST_F(WindowFixture, ARequestForTheViewThatIsBecomingFirstResponderSucceedsWithoutASecondPass)
{
    bool nested = false;
    // The hook runs while the outer request is still in progress. The nested request returns true,
    // and the single "a become" shows that the callback was not entered again.
    a->onBecome = [&] { nested = window->makeFirstResponder(a); };  // what beginEditing does
    EXPECT_TRUE(window->makeFirstResponder(a));
    EXPECT_TRUE(nested);
    EXPECT_EQ(log, (Log{"a become"}));
    EXPECT_EQ(window->firstResponder(), a);

    // A request for another view from inside the sequence runs normally; the
    // view that took the focus on the way loses it again when b accepts.
    log.clear();
    // Cleared because a is about to take the focus again inside b's sequence and must not issue a
    // request of its own there.
    a->onBecome = nullptr;
    // Traced: a resigns, b is asked and its hook requests a, so a becomes. No "b resign" appears,
    // since b has not yet accepted. Once b accepts, a resigns.
    b->onBecome = [&] { window->makeFirstResponder(a); };
    EXPECT_TRUE(window->makeFirstResponder(b));
    EXPECT_EQ(log, (Log{"a resign", "b become", "a become", "a resign"}));
    EXPECT_EQ(window->firstResponder(), b);

    // After such a detour b is still the one taking the focus: asking for it
    // again (as its own set-up does) starts no second pass.
    window->makeFirstResponder(a);
    // Drops the entries from handing the focus back to a, leaving only the pass under test.
    log.clear();
    int passes = 0;
    bool again = false;
    b->onBecome = [&] {
        // Stops the recursion if a second pass does start, so the test fails on the pass count and
        // does not recurse without end.
        if (++passes > 1)
            return;
        window->makeFirstResponder(a);
        again = window->makeFirstResponder(b);
    };
    EXPECT_TRUE(window->makeFirstResponder(b));
    EXPECT_TRUE(again);
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(log, (Log{"a resign", "b become", "a become", "a resign"}));
    EXPECT_EQ(window->firstResponder(), b);
}

// Covers two ways of losing the focus: the focused view itself is removed, and an ancestor of the
// focused view is hidden while the view's own hidden flag is left alone.
TEST_F(WindowFixture, AFirstResponderThatLeavesTheWindowHandsTheFocusBack)
{
    window->makeFirstResponder(a);
    a->removeFromSuperview();
    EXPECT_EQ(window->firstResponder(), window);
    window->makeFirstResponder(b);
    container->setHidden(true);
    EXPECT_EQ(window->firstResponder(), window);
}

TEST_F(WindowFixture, ActionsTravelTheResponderChain)
{
    // Handlers with tables built at run time for the test.
    struct Named : Responder, WindowDelegate, ApplicationDelegate {
        QString only;
        Log* log;
        std::string name;
        ActionTable table;
        // The table belongs to the instance because the action name differs for each object. With
        // a null parent table, the object handles that one action and nothing else.
        Named(const char* action, Log* l, std::string n)
            : only(QString::fromLatin1(action)), log(l), name(std::move(n)),
              table(ActionTable::of<Named>(nullptr, {{action, &Named::handle}}))
        {
        }
        void handle(const ObjectPtr&) { log->push_back(name + " " + only.toStdString()); }
        const ActionTable& actionTable() const override { return table; }
    };
    struct Controller : ViewController {
        Log* log;
        explicit Controller(Log* l) : log(l) {}
        void fold(const ObjectPtr&) { log->push_back("controller foldToThisLayer:"); }
        const ActionTable& actionTable() const override
        {
            static const ActionTable t =
                ActionTable::of<Controller>(&ViewController::actionTable(), {{"foldToThisLayer:", &Controller::fold}});
            return t;
        }
    };
    auto controller = std::make_shared<Controller>(&log);
    // Attaching the controller to the container puts it in the chain between the container and the
    // content view, as the nextResponder checks below confirm.
    controller->setView(container);
    auto delegate = std::make_shared<Named>("windowAction:", &log, "delegate");
    auto document = std::make_shared<Named>("documentAction:", &log, "document");
    auto appDelegate = std::make_shared<Named>("appAction:", &log, "app delegate");
    auto windowController = std::make_shared<WindowController>(window);
    windowController->setWindow(window);
    windowController->setDocument(document);
    window->setDelegate(delegate);
    Application::sharedApplication().setDelegate(appDelegate);
    window->makeKeyAndOrderFront();
    // With a null target the search starts at the key window's first responder, so both this call
    // and the one before it are needed for copy: to reach a.
    window->makeFirstResponder(a);

    EXPECT_EQ(a->nextResponder(), container);
    EXPECT_EQ(container->nextResponder(), controller);
    EXPECT_EQ(controller->nextResponder(), window->contentView());

    struct Case {
        const char* action;
        std::shared_ptr<Responder> expectedTarget;
        Log log;
    };
    // The handlers lie progressively further from a: the view itself, the controller of its
    // container, the window's delegate, the document, then the application's delegate. The last
    // row has no handler, so the lookup gives null and sending returns false.
    const Case cases[] = {
        {"copy:", a, {"a copy:"}},
        {"foldToThisLayer:", controller, {"controller foldToThisLayer:"}},
        {"windowAction:", delegate, {"delegate windowAction:"}},
        {"documentAction:", document, {"document documentAction:"}},
        {"appAction:", appDelegate, {"app delegate appAction:"}},
        {"unknown:", nullptr, {}},
    };
    auto& app = Application::sharedApplication();
    for (const Case& c : cases) {
        log.clear();
        const QString action = QString::fromLatin1(c.action);
        EXPECT_EQ(app.targetForAction(action, nullptr, nullptr), c.expectedTarget) << c.action;
        EXPECT_EQ(app.sendAction(action, nullptr, nullptr), c.expectedTarget != nullptr) << c.action;
        // Compared after both the lookup and the send, so the single entry also proves that
        // looking up a target does not run its action.
        EXPECT_EQ(log, c.log) << c.action;
    }
    // An explicit target is used as it is, and only when it handles the action.
    log.clear();
    EXPECT_TRUE(app.sendAction(QStringLiteral("paste:"), b, nullptr));
    // The controller further up b's chain does handle this action, yet the send fails: an explicit
    // target is not a starting point for a search.
    EXPECT_FALSE(app.sendAction(QStringLiteral("foldToThisLayer:"), b, nullptr));
    EXPECT_EQ(log, (Log{"b paste:"}));

    // Validation asks the target the chain finds.
    struct Item : ValidatedUserInterfaceItem {
        QString name;
        QString action() const override { return name; }
        long tag() const override { return 0; }
    };
    // The focus is still on a, so copy: and paste: are judged by its own validation. The
    // controller's action is enabled with no validation override in Controller, and an action
    // without a target is disabled.
    const struct {
        const char* action;
        bool enabled;
    } validations[] = {{"copy:", true}, {"paste:", false}, {"foldToThisLayer:", true}, {"unknown:", false}};
    for (const auto& v : validations) {
        Item item;
        item.name = QString::fromLatin1(v.action);
        EXPECT_EQ(app.validateUserInterfaceItem(&item, nullptr), v.enabled) << v.action;
    }
}

TEST_F(WindowFixture, EventsGoToTheHitViewOrTheFirstResponder)
{
    // Without this the first click would only activate the window and reach no view.
    window->makeKeyAndOrderFront();
    // Window coordinates: the content view fills the window below the title bar.
    window->sendEvent(Event::mouse(EventType::LeftMouseDown, {20, 20}, 2));
    // Drag and release lie over b but go to a, which received the mouse down.
    window->sendEvent(Event::mouse(EventType::LeftMouseDragged, {200, 20}));
    window->sendEvent(Event::mouse(EventType::LeftMouseUp, {200, 20}));
    window->sendEvent(Event::key(KeyCode::Return, QStringLiteral("\r")));
    window->sendEvent(Event::key(KeyCode::Tab, QStringLiteral("\t")));
    // Scrolling goes to the view under the pointer, here b, although a has the focus and gets the
    // keys.
    window->sendEvent(Event::scroll({160, 20}, 0, -3));
    window->sendEvent(Event::mouse(EventType::LeftMouseDown, {290, 190}));
    EXPECT_EQ(log, (Log{"a become", "a down 2", "a dragged", "a up", "a key 36", "container key 48", "b scroll -3",
                        "container down"}));
    // The last click landed on the container, which does not take the focus, so a keeps it.
    EXPECT_EQ(window->firstResponder(), a);
    EXPECT_TRUE(a->insideEvent);  // each event is one top-level event
}

TEST_F(WindowFixture, AClickInAnInactiveWindowOnlyActivatesItUnlessTheViewTakesTheFirstMouse)
{
    struct FirstMouseView : FocusView {
        using FocusView::FocusView;
        bool acceptsFirstMouse(const Event*) const override { return true; }
    };
    auto other = std::make_shared<Window>(Rect(0, 0, 100, 100), WindowStyleMask::Titled);
    other->makeKeyAndOrderFront();
    // The point lies inside a, yet the log stays empty: this click is used up by making the window
    // key.
    window->sendEvent(Event::mouse(EventType::LeftMouseDown, {20, 20}));
    EXPECT_TRUE(window->isKeyWindow());
    EXPECT_TRUE(log.empty());

    auto eager = std::make_shared<FirstMouseView>(&log, "eager", Rect(0, 100, 50, 50));
    container->addSubview(eager);
    // Takes the key status away again, so the next click also arrives at an inactive window.
    other->makeKeyAndOrderFront();
    window->sendEvent(Event::mouse(EventType::LeftMouseDown, {10, 120}));
    EXPECT_EQ(log, (Log{"eager become", "eager down 1"}));
}

TEST_F(WindowFixture, TrackingAreasReportEnteringLeavingAndMoving)
{
    using namespace TrackingAreaOptions;
    // The key window and the active application satisfy the activity options in the table, so a
    // missing entry there comes from the option being tested and not from an inactive state.
    window->makeKeyAndOrderFront();
    Application::sharedApplication().setActive(true);
    struct Case {
        unsigned options;
        Rect rect;
        Log expected;  // after moves to inside, inside, outside
    };
    // In the second row the first move inside logs both "entered" and "moved", the second logs
    // only "moved", and the move outside logs only "exited".
    const Case cases[] = {
        {MouseEnteredAndExited | ActiveAlways, {0, 0, 100, 50}, {"a entered", "a exited"}},
        {MouseEnteredAndExited | MouseMoved | ActiveInKeyWindow, {0, 0, 100, 50},
         {"a entered", "a moved", "a moved", "a exited"}},
        // Following the visible rectangle: the given rectangle is ignored.
        {MouseEnteredAndExited | ActiveInActiveApp | InVisibleRect, {}, {"a entered", "a exited"}},
        // Assumed inside from the start: the first event is the exit.
        {MouseEnteredAndExited | ActiveAlways | AssumeInside, {0, 0, 100, 50}, {"a exited"}},
        // Only while the view is first responder, which it is not.
        {MouseEnteredAndExited | ActiveWhenFirstResponder, {0, 0, 100, 50}, {}},
    };
    for (const Case& c : cases) {
        log.clear();
        // The area is added with the pointer already known to be outside, so the first move to
        // {20, 20} counts as an entry.
        window->sendEvent(Event::mouse(EventType::MouseMoved, {5, 150}));  // start outside
        auto area = std::make_shared<TrackingArea>(c.rect, c.options, a);
        a->addTrackingArea(area);
        for (Point p : {Point{20, 20}, Point{30, 30}, Point{5, 150}})
            window->sendEvent(Event::mouse(EventType::MouseMoved, p));
        EXPECT_EQ(log, c.expected) << c.options;
        // An area left in place would go on reporting in the following cases and add entries to
        // their logs.
        a->removeTrackingArea(area);
    }
    EXPECT_TRUE(a->trackingAreas().empty());
}

TEST_F(WindowFixture, SyntheticMouseEventsCarryWhatTheyWereMadeWith)
{
    // A left-mouse-down at p in the document window: no flags, time stamp 0,
    // no context, event number 0, click count 0, pressure 0.
    const Event e = Event::mouseEventWithType(EventType::LeftMouseDown, {42, 17}, 0, 0, window->windowNumber(),
                                              nullptr, 0, 0, 0);
    EXPECT_EQ(e.type(), EventType::LeftMouseDown);
    EXPECT_EQ(e.locationInWindow(), (Point{42, 17}));
    // The event was given only the window number, so this checks that the number is resolved to
    // the window object. The key event below passes 0 and gets null.
    EXPECT_EQ(e.window(), window);
    EXPECT_EQ(e.clickCount(), 0);
    EXPECT_EQ(e.pressure(), 0.0f);
    EXPECT_EQ(e.modifierFlags(), 0u);
    const Event key = Event::keyEventWithType(EventType::KeyDown, {}, EventModifierFlags::Option, 0, 0, nullptr,
                                              QStringLiteral("5"), QStringLiteral("5"), false, KeyCode::Digit5);
    EXPECT_EQ(key.keyCode(), 23);
    EXPECT_EQ(key.modifierFlags(), 0x80000u);
    EXPECT_EQ(key.window(), nullptr);
    EXPECT_EQ(Event::mouse(EventType::RightMouseDown, {1, 1}).buttonNumber(), 1);
}

TEST_F(WindowFixture, GesturesAndRightClicksReachTheViewUnderTheMouse)
{
    struct GestureView : View {
        Log* log;
        GestureView(Log* l, Rect f) : View(f), log(l) {}
        // The sign is logged in place of the value, which avoids comparing formatted
        // floating-point text.
        void magnifyWithEvent(const Event& e) override { log->push_back(e.magnification() > 0 ? "magnify +" : "magnify -"); }
        void rightMouseDown(const Event&) override { log->push_back("right down"); }
        void rightMouseUp(const Event&) override { log->push_back("right up"); }
    };
    auto gesture = std::make_shared<GestureView>(&log, Rect(0, 100, 100, 50));
    container->addSubview(gesture);
    window->makeKeyAndOrderFront();
    window->sendEvent(Event::magnify({10, 120}, 0.2));
    window->sendEvent(Event::magnify({10, 120}, -0.1));
    window->sendEvent(Event::mouse(EventType::RightMouseDown, {10, 120}));
    // The release lies over b but goes to the view that received the right mouse down, as with the
    // left button.
    window->sendEvent(Event::mouse(EventType::RightMouseUp, {200, 20}));
    EXPECT_EQ(log, (Log{"magnify +", "magnify -", "right down", "right up"}));
    EXPECT_EQ(window->firstResponder(), window);  // right clicks move no focus
}

// Most calls here have no result to check; getting through them without a crash is the test.
TEST_F(WindowFixture, NullArgumentsAreIgnored)
{
    a->addSubview(nullptr);
    a->addSubview(nullptr, WindowOrderingMode::Above, b);
    a->replaceSubview(nullptr, b);
    a->addConstraint(nullptr);
    a->removeConstraint(nullptr);
    a->addTrackingArea(nullptr);
    a->removeTrackingArea(nullptr);
    LayoutConstraint::activateConstraints({nullptr});
    EXPECT_EQ(LayoutConstraint::constraintWithItem(nullptr, LayoutAttribute::Width, LayoutRelation::Equal, nullptr,
                                                   LayoutAttribute::NotAnAttribute, 0, 10),
              nullptr);
    window->beginSheet(nullptr, nullptr);
    window->endSheet(nullptr);
    window->addTitlebarAccessoryViewController(nullptr);
    // From here on the window has no view to hit, so the events below run with an empty hierarchy.
    // The fixture's own pointer keeps a alive for the calls that follow.
    window->setContentView(nullptr);
    EXPECT_EQ(window->contentView(), nullptr);
    window->sendEvent(Event::mouse(EventType::LeftMouseDown, {20, 20}));
    window->sendEvent(Event::key(KeyCode::Return, QStringLiteral("\r")));
    EXPECT_EQ(a->convertPoint_toView(Point{1, 2}, a.get()), (Point{1, 2}));
    EXPECT_EQ(a->ancestorSharedWithView(nullptr), nullptr);
    EXPECT_FALSE(a->isDescendantOf(nullptr));
    // Although a handles copy:, it is not the first responder here, so the search finds no target.
    EXPECT_FALSE(Application::sharedApplication().sendAction(QStringLiteral("copy:"), nullptr, nullptr));
    EXPECT_FALSE(Application::sharedApplication().validateUserInterfaceItem(nullptr, nullptr));
}

TEST_F(WindowFixture, TrackingAreasAreRenewedWhenTheViewEntersAWindowOrResizes)
{
    struct Row : View {
        int updates = 0;
        std::shared_ptr<TrackingArea> area;
        void updateTrackingAreas() override
        {
            ++updates;
            // The old area is removed before its replacement is added; otherwise the resize would
            // leave two areas and the size check at the end would fail.
            if (area)
                removeTrackingArea(area);
            // The view passes itself as owner through sharedAs, so it has to be held by a shared
            // pointer already, as the make_shared below ensures.
            area = std::make_shared<TrackingArea>(bounds(), TrackingAreaOptions::MouseEnteredAndExited |
                                                                 TrackingAreaOptions::ActiveAlways,
                                                  sharedAs<Row>());
            addTrackingArea(area);
        }
    };
    auto row = std::make_shared<Row>();
    row->setFrame(Rect(0, 0, 10, 10));
    EXPECT_EQ(row->updates, 0);  // not in a window yet
    container->addSubview(row);
    EXPECT_EQ(row->updates, 1);
    row->setFrameSize(Size{300, 40});
    EXPECT_EQ(row->updates, 2);
    ASSERT_EQ(row->trackingAreas().size(), 1u);
    // The area is built from bounds() during the update, so this also shows that the new size is
    // in place before updateTrackingAreas() is called.
    EXPECT_EQ(row->trackingAreas()[0]->rect(), Rect(0, 0, 300, 40));
}
