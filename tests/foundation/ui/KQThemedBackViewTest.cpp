/*
 * Checks which theme kind a themed view ends up with and which colours follow from it. A kind can
 * be recorded for one window or set for the whole class, and the tests move views between windows,
 * close windows and change both settings to see which one holds. The class-wide kind and the
 * registry of views are static, so they carry over from one test to the next; the tests that count
 * registered views need the views of earlier tests to be gone. Drawing is checked through a
 * recording painter, and mouse events through a superview that counts them.
 */
#include "foundation/ui/KQAnchoredLayer.h"
#include "foundation/ui/KQThemedBackView.h"
#include "foundation/ui/KQThemedBackViewStandardCoordinates.h"

#include "tests/foundation/ui/ColorText.h"
#include "platform/ui/drawing/RecordingPainter.h"
#include "platform/ui/views/Event.h"
#include "platform/ui/views/Window.h"

#include <gtest/gtest.h>

#include <algorithm>

using platform::Color;
using platform::Rect;
using platform::Window;
using platform::WindowStyleMask::Titled;

namespace {

// Each call gives a separate window. The tests depend on that, since a theme kind is recorded per
// window and two windows must be able to differ.
std::shared_ptr<Window> makeWindow()
{
    return std::make_shared<Window>(Rect(0, 0, 300, 200), Titled);
}

// A themed view placed in a window's content view.
std::shared_ptr<KQThemedBackView> themedViewIn(const std::shared_ptr<Window>& window)
{
    auto view = std::make_shared<KQThemedBackView>(Rect(0, 0, 100, 50));
    window->contentView()->addSubview(view);
    return view;
}

// Compares addresses and never reads through the pointer, so it can also be asked about a view
// that has already been destroyed.
bool isRegistered(const KQThemedBackView* view)
{
    const auto& views = KQThemedBackView::globalThemeViewsArray();
    return std::find(views.begin(), views.end(), view) != views.end();
}

TEST(KQThemedBackViewTest, ColoursFollowTheKindWithEveryKindButOneLight)
{
    struct Case {
        KQThemeKind kind;
        // Null stands for white, which the loop turns into Color::whiteColor(); the other colours
        // are given as hex text.
        const char* background;
        const char* secondary;
    };
    // Kind 1 is the one that yields the dark pair. Kinds 0, 2 and 7 all expect white with #fafafa,
    // so a number without colours of its own must end up light instead of failing.
    const Case cases[] = {
        {0, nullptr, "#fafafa"},
        {1, "#212121", "#252525"},
        {2, nullptr, "#fafafa"},
        {7, nullptr, "#fafafa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const Color background = c.background ? hex(c.background) : Color::whiteColor();
        // The static lookup and a view set to the same kind are held against the same expected
        // values, so the two ways of asking cannot drift apart.
        EXPECT_EQ(KQThemedBackView::backgroundColorForTheme(c.kind), background);
        EXPECT_EQ(KQThemedBackView::backgroundColorSecondaryForTheme(c.kind), hex(c.secondary));

        KQThemedBackView view(Rect(0, 0, 10, 10));
        view.setTheme(c.kind);
        EXPECT_EQ(view.currentTheme(), c.kind);
        EXPECT_EQ(view.backgroundColor(), background);
        EXPECT_EQ(view.backgroundColorSecondary(), hex(c.secondary));
    }
    EXPECT_EQ(KQThemedBackView::lightThemeBackgroundColor(), Color::whiteColor());
    EXPECT_EQ(KQThemedBackView::lightThemeBackgroundColorSecondary(), hex("#fafafa"));
    EXPECT_EQ(KQThemedBackView::darkThemeBackgroundColor(), hex("#212121"));
    EXPECT_EQ(KQThemedBackView::darkThemeBackgroundColorSecondary(), hex("#252525"));
}

TEST(KQThemedBackViewTest, DrawsItsThemeColourAndTheSecondaryOneOnRequest)
{
    KQThemedBackView view(Rect(0, 0, 40, 30));
    view.setTheme(KQThemeKindDark);
    // The last argument makes the painter flipped, matching the view, whose coordinates run from
    // the top down.
    platform::RecordingPainter painter(platform::Size{40, 30}, true);
    view.displayRectIgnoringOpacity(view.bounds(), painter);
    // Stops the test here if nothing was drawn, because the next lines index the first operation.
    ASSERT_EQ(painter.operations().size(), 1u) << painter.dump().toStdString();
    EXPECT_EQ(painter.operations()[0].color(), hex("#212121"));
    EXPECT_EQ(painter.operations()[0].userBounds(), Rect(0, 0, 40, 30));

    view.useSecondaryColor(true);
    // Switching colours has to leave the view marked for redrawing, otherwise the old colour would
    // stay on screen.
    EXPECT_TRUE(view.needsDisplay());
    // The painter keeps adding to its list. Without clearing, there would be two operations and
    // index 0 would still be the primary colour.
    painter.clear();
    view.displayRectIgnoringOpacity(view.bounds(), painter);
    ASSERT_EQ(painter.operations().size(), 1u);
    EXPECT_EQ(painter.operations()[0].color(), hex("#252525"));
}

TEST(KQThemedBackViewTest, CreationSetsUpAFlexibleLayerBackedViewWithABlackAccent)
{
    KQThemedBackView view(Rect(0, 0, 10, 10));
    EXPECT_TRUE(view.isFlipped());
    EXPECT_EQ(view.autoresizingMask(),
              platform::AutoresizingMask::WidthSizable | platform::AutoresizingMask::HeightSizable);
    EXPECT_EQ(view.currentAccentColor(), Color::blackColor());
    // An assertion that ends the test, as the layer is dereferenced below.
    ASSERT_TRUE(view.layer());
    EXPECT_TRUE(std::dynamic_pointer_cast<KQAnchoredLayer>(view.layer()));
    EXPECT_EQ(view.layer()->className(), QStringLiteral("KQAnchoredLayer"));
    EXPECT_FALSE(view.catchMouseEvents());

    view.setAccentColor(Color::redColor());
    EXPECT_EQ(view.currentAccentColor(), Color::redColor());

    // The subclass differs in its coordinate direction, yet its constructor must still lead to
    // registration like that of the base class.
    KQThemedBackViewStandardCoordinates standard(Rect(0, 0, 10, 10));
    EXPECT_FALSE(standard.isFlipped());
    EXPECT_TRUE(isRegistered(&standard));
}

TEST(KQThemedBackViewTest, RegistryHoldsViewsFromCreationUntilUnregisteredOrDestroyed)
{
    // Set before the views are made, so that a dark view right after creation shows that the
    // class-wide kind was applied during registration.
    KQThemedBackView::setClassTheme(KQThemeKindDark);
    auto kept = std::make_shared<KQThemedBackView>(Rect(0, 0, 10, 10));
    auto left = std::make_shared<KQThemedBackView>(Rect(0, 0, 10, 10));
    // Registration applies the theme at once.
    EXPECT_EQ(kept->currentTheme(), KQThemeKindDark);
    // An exact count, which holds only while no view from another test is still alive. The two
    // checks after it fix the order as the order of creation.
    ASSERT_EQ(KQThemedBackView::globalThemeViewsArray().size(), 2u);
    EXPECT_EQ(KQThemedBackView::globalThemeViewsArray()[0], kept.get());
    EXPECT_EQ(KQThemedBackView::globalThemeViewsArray()[1], left.get());

    KQThemedBackView::unregisterThemeView(left.get());
    KQThemedBackView::unregisterThemeView(left.get());  // not there any more: nothing happens
    EXPECT_FALSE(isRegistered(left.get()));
    // Reaches only the views still in the registry: kept turns light, while left stays at the dark
    // kind it had when it was taken out.
    KQThemedBackView::setClassTheme(KQThemeKindLight);
    EXPECT_EQ(kept->currentTheme(), KQThemeKindLight);
    EXPECT_EQ(left->currentTheme(), KQThemeKindDark);
    EXPECT_EQ(left->backgroundColor(), hex("#212121"));

    // Only registered views follow the window they move into.
    auto window = makeWindow();
    KQThemedBackView::setTheme(KQThemeKindDark, window);
    window->contentView()->addSubview(left);
    EXPECT_EQ(left->currentTheme(), KQThemeKindDark);
    KQThemedBackView::registerThemeView(left.get());
    EXPECT_EQ(left->currentTheme(), KQThemeKindDark);

    // The bare address is saved before the reset so that the registry can be searched for it
    // afterwards. It must not be dereferenced from then on.
    const KQThemedBackView* gone = kept.get();
    // This was the only owner, so the view is destroyed here, and its destruction has to remove
    // the entry. A leftover entry would be a dangling pointer for the next theme change.
    kept.reset();
    EXPECT_FALSE(isRegistered(gone));
    EXPECT_EQ(KQThemedBackView::globalThemeViewsArray().size(), 1u);
    // Null is ignored: the count stays at 1, which is the view registered again above.
    KQThemedBackView::registerThemeView(nullptr);
    EXPECT_EQ(KQThemedBackView::globalThemeViewsArray().size(), 1u);
}

// Uses three views to separate the cases: inA sits in a window with a recorded kind, inB in a
// window without one, and nowhere in no window at all.
TEST(KQThemedBackViewTest, RecordedWindowKindWinsOverTheGlobalKind)
{
    auto windowA = makeWindow();
    auto windowB = makeWindow();
    auto inA = themedViewIn(windowA);
    auto inB = themedViewIn(windowB);
    auto nowhere = std::make_shared<KQThemedBackView>(Rect(0, 0, 10, 10));

    KQThemedBackView::setTheme(KQThemeKindDark, windowA);
    EXPECT_EQ(inA->currentTheme(), KQThemeKindDark);
    EXPECT_EQ(inB->currentTheme(), KQThemeKindLight);

    // The global kind is set to light while windowA is recorded as dark. inA must keep the dark
    // kind although it is registered and so takes part in the update.
    KQThemedBackView::setClassTheme(KQThemeKindLight);
    EXPECT_EQ(inA->currentTheme(), KQThemeKindDark);
    EXPECT_EQ(inB->currentTheme(), KQThemeKindLight);

    KQThemedBackView::setClassTheme(KQThemeKindDark);
    EXPECT_EQ(KQThemedBackView::classTheme(), KQThemeKindDark);
    EXPECT_EQ(inB->currentTheme(), KQThemeKindDark);
    // Without a window or a last window the global kind holds.
    EXPECT_EQ(nowhere->currentTheme(), KQThemeKindDark);
    EXPECT_EQ(KQThemedBackView::currentThemeForViewsInWindow(nullptr), KQThemeKindDark);

    // A later entry replaces the earlier one.
    KQThemedBackView::setTheme(KQThemeKindLight, windowA);
    // Now the record is light and the global kind dark, the reverse of the case above, so the
    // record wins in both directions and not just when it is the dark one.
    EXPECT_EQ(inA->currentTheme(), KQThemeKindLight);
    EXPECT_EQ(KQThemedBackView::currentThemeForViewsInWindow(windowA), KQThemeKindLight);
    EXPECT_EQ(KQThemedBackView::currentThemeForViewsInWindow(windowB), KQThemeKindDark);
}

TEST(KQThemedBackViewTest, ARemovedViewFollowsTheWindowItLeftUntilItMovesIntoAnother)
{
    auto windowA = makeWindow();
    auto windowB = makeWindow();
    KQThemedBackView::setTheme(KQThemeKindDark, windowA);
    auto view = themedViewIn(windowA);
    EXPECT_EQ(view->currentTheme(), KQThemeKindDark);

    // Leaving the window does not clear the link to it. The view remembers it as its last window
    // and goes on using the kind recorded there.
    view->removeFromSuperview();
    EXPECT_EQ(view->lastWindow(), windowA);
    EXPECT_EQ(view->currentTheme(), KQThemeKindDark);
    KQThemedBackView::setClassTheme(KQThemeKindLight);
    EXPECT_EQ(view->currentTheme(), KQThemeKindDark);

    // windowB has no recorded kind yet, so the view drops the dark kind of windowA and takes the
    // global light one.
    windowB->contentView()->addSubview(view);
    EXPECT_EQ(view->currentTheme(), KQThemeKindLight);
    // After the move, the record of windowA no longer counts for this view. The dark kind it ends
    // with comes from windowB.
    KQThemedBackView::setTheme(KQThemeKindLight, windowA);
    KQThemedBackView::setTheme(KQThemeKindDark, windowB);
    EXPECT_EQ(view->currentTheme(), KQThemeKindDark);
}

TEST(KQThemedBackViewTest, ANewWindowNeverInheritsTheKindOfAClosedOne)
{
    KQThemedBackView::setClassTheme(KQThemeKindLight);
    auto closed = makeWindow();
    KQThemedBackView::setTheme(KQThemeKindDark, closed);
    closed->close();
    // A closed window that is still about keeps its kind.
    EXPECT_EQ(KQThemedBackView::currentThemeForViewsInWindow(closed), KQThemeKindDark);

    // Opened and closed many times over, so that a new window lands where an
    // old one lived: none of them may come up dark.
    for (int i = 0; i < 20; ++i) {
        // Lets go of the old window just before the next one is made, which gives the allocator
        // the chance to hand out the same address again.
        closed.reset();
        auto fresh = makeWindow();
        auto view = themedViewIn(fresh);
        EXPECT_EQ(KQThemedBackView::currentThemeForViewsInWindow(fresh), KQThemeKindLight) << i;
        EXPECT_EQ(view->currentTheme(), KQThemeKindLight) << i;
        // Records dark for this window too, so each later round has a fresh leftover that would
        // show up if records were matched by address alone.
        KQThemedBackView::setTheme(KQThemeKindDark, fresh);
        EXPECT_EQ(view->currentTheme(), KQThemeKindDark);
        fresh->close();
        // Keeps the window alive past the end of this round, so that its release happens at the
        // top of the next one.
        closed = fresh;
    }
}

TEST(KQThemedBackViewTest, AViewWhoseLastWindowIsGoneFollowsTheGlobalKind)
{
    // Made outside the block so that it outlives the window it was placed in.
    auto view = std::make_shared<KQThemedBackView>(Rect(0, 0, 10, 10));
    {
        auto window = makeWindow();
        KQThemedBackView::setTheme(KQThemeKindDark, window);
        window->contentView()->addSubview(view);
        view->removeFromSuperview();
        EXPECT_EQ(view->currentTheme(), KQThemeKindDark);
        window->close();
    }
    KQThemedBackView::setClassTheme(KQThemeKindLight);
    // Remembering the last window must not keep it alive: once the block has released it, the view
    // reports null and falls back to the global kind.
    EXPECT_EQ(view->lastWindow(), nullptr);
    EXPECT_EQ(view->currentTheme(), KQThemeKindLight);
}

// A superview that counts the mouse events passed on to it.
class EventCounter : public platform::View {
public:
    using View::View;
    void mouseDown(const platform::Event&) override { ++count; }
    void mouseDragged(const platform::Event&) override { ++count; }
    void mouseUp(const platform::Event&) override { ++count; }
    void rightMouseDown(const platform::Event&) override { ++count; }
    void rightMouseUp(const platform::Event&) override { ++count; }
    void mouseEntered(const platform::Event&) override { ++count; }
    void mouseMoved(const platform::Event&) override { ++count; }
    void mouseExited(const platform::Event&) override { ++count; }
    // One total for all handlers, so a test can tell how many events arrived but not which ones.
    int count = 0;
};

TEST(KQThemedBackViewTest, MouseEventsPassOnUnlessCaught)
{
    auto parent = std::make_shared<EventCounter>(Rect(0, 0, 100, 100));
    auto view = std::make_shared<KQThemedBackView>(Rect(0, 0, 50, 50));
    parent->addSubview(view);
    // One event serves for all the calls below. The handlers are called directly, so its type does
    // not decide which of them runs.
    const platform::Event event = platform::Event::mouse(platform::EventType::LeftMouseDown, {5, 5});
    auto sendAll = [&] {
        view->mouseDown(event);
        view->mouseDragged(event);
        view->mouseUp(event);
        view->rightMouseDown(event);
        view->rightMouseUp(event);
        view->mouseEntered(event);
        view->mouseMoved(event);
        view->mouseExited(event);
    };
    sendAll();
    // One for each of the eight handlers, so a handler that failed to pass its event on would
    // leave the count short.
    EXPECT_EQ(parent->count, 8);
    view->setCatchMouseEvents(true);
    sendAll();
    // Still 8 after a second full round: with catching switched on, none of the events gets
    // through to the superview.
    EXPECT_EQ(parent->count, 8);
}

}  // namespace
