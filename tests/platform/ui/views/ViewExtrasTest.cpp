/*
 * Exercises separate features of views and windows: unit square scaling, shadows, window tabs, the
 * tabbing preference, full screen and a few plain properties. Drawing is checked through a
 * RecordingPainter, whose recorded operations give the geometry and state of each fill without
 * comparing pixels. The full screen tests go through toggleFullScreen, once with a delegate that
 * sets the frame itself and once without. The preference test writes to the shared user defaults
 * and clears its key when it is done.
 */
#include "platform/core/runtime/UserDefaults.h"
#include "platform/ui/drawing/RecordingPainter.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/Window.h"
#include "platform/ui/views/WindowDelegate.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Makes exactly one fill for each drawing pass and ignores the dirty rectangle, so the number of
// recorded fills equals the number of boxes drawn.
class BoxView : public View {
public:
    using View::View;
    void drawRect(Painter& painter, Rect) override
    {
        painter.setFillColor(Color::colorWithDeviceRed(0, 0, 1, 1));
        painter.fillRect(Rect(1, 1, 2, 2));
    }
};

}  // namespace

TEST(ViewUnitSquare, ScalingMakesContentLargerAndSurvivesFrameChanges)
{
    auto root = std::make_shared<View>(Rect(0, 0, 200, 200));
    auto scaled = std::make_shared<BoxView>(Rect(10, 10, 100, 50));
    root->addSubview(scaled);
    scaled->scaleUnitSquareToSize(Size{2, 2});
    // The frame stays 100 x 50 while the bounds are divided by the factor: 100 / 2 = 50 and 50 / 2
    // = 25.
    EXPECT_EQ(scaled->bounds(), Rect(0, 0, 50, 25));
    EXPECT_EQ(scaled->unitSquareScale(), (Size{2, 2}));

    // "Six times its width by twice its height" keeps the scale.
    scaled->setFrameSize(Size{600, 100});
    // The new frame is divided by the kept factor, 600 / 2 and 100 / 2.
    EXPECT_EQ(scaled->bounds().size, (Size{300, 50}));

    // A point of the scaled view lands twice as far from its origin.
    EXPECT_EQ(scaled->convertPoint_toView(Point{5, 5}, root.get()), (Point{20, 20}));
    // The way back subtracts the frame origin before dividing: (20 - 10) / 2 = 5.
    EXPECT_EQ(scaled->convertPoint_fromView(Point{20, 20}, root.get()), (Point{5, 5}));

    RecordingPainter painter(Size{200, 200}, false);
    // Drawn from the root, so the recorded position includes both the offset of the subview and
    // its scale.
    root->displayRectIgnoringOpacity(root->bounds(), painter);
    const auto fills = painter.operationsOfKind(PaintOperation::Kind::FillPath);
    // The root is a plain View and adds no fill of its own. The box's 1 becomes 10 + 1 * 2 = 12 in
    // the root, and its side 2 * 2 = 4.
    ASSERT_EQ(fills.size(), 1u);
    // The 2 x 2 square drawn at (1, 1) covers 4 x 4 canvas points at (12, 12)
    // from the bottom-left: the canvas is top-left, 200 high.
    EXPECT_EQ(fills[0].canvasBounds(), Rect(12, 200 - 12 - 4, 4, 4));
}

TEST(ViewUnitSquare, DegenerateFactorsAreIgnored)
{
    auto view = std::make_shared<View>(Rect(0, 0, 100, 100));
    // Zero, negative and NaN factors are all tried on one view; a single check afterwards is
    // enough because none of them may leave a trace.
    for (Size bad : {Size{0, 2}, Size{2, 0}, Size{-1, 1}, Size{std::nan(""), 1}})
        view->scaleUnitSquareToSize(bad);
    EXPECT_EQ(view->bounds(), Rect(0, 0, 100, 100));
    EXPECT_EQ(view->unitSquareScale(), (Size{1, 1}));
}

TEST(ViewShadow, EverythingTheViewDrawsCastsItsShadow)
{
    auto root = std::make_shared<View>(Rect(0, 0, 50, 50));
    auto shadowed = std::make_shared<BoxView>(Rect(0, 0, 10, 10));
    auto plain = std::make_shared<BoxView>(Rect(20, 0, 10, 10));
    root->addSubview(shadowed);
    root->addSubview(plain);
    Shadow shadow;
    shadow.shadowColor = Color::colorWithCalibratedWhite(0, 0.5);
    shadow.shadowBlurRadius = 40;
    shadowed->setShadow(shadow);
    EXPECT_TRUE(shadowed->needsDisplay());

    RecordingPainter painter(Size{50, 50}, false);
    root->displayRectIgnoringOpacity(root->bounds(), painter);
    const auto fills = painter.operationsOfKind(PaintOperation::Kind::FillPath);
    // Fills come in subview order, the shadowed box first. The plain box is drawn after it, so the
    // check on the second fill shows that the shadow does not carry over to a sibling.
    ASSERT_EQ(fills.size(), 2u);
    ASSERT_TRUE(fills[0].state.shadow.has_value());
    EXPECT_EQ(*fills[0].state.shadow, shadow);
    EXPECT_FALSE(fills[1].state.shadow.has_value());
}

TEST(ViewAccessibility, IndexIsUnsetUntilGiven)
{
    auto view = std::make_shared<View>();
    EXPECT_EQ(view->accessibilityIndex(), -1);
    view->setAccessibilityIndex(3);
    EXPECT_EQ(view->accessibilityIndex(), 3);
}

TEST(WindowTabs, WindowsJoinOneGroupInTabOrderAndLeaveItWhenClosed)
{
    auto a = std::make_shared<Window>(Rect(0, 0, 100, 100), WindowStyleMask::Titled);
    auto b = std::make_shared<Window>(Rect(0, 0, 100, 100), WindowStyleMask::Titled);
    auto c = std::make_shared<Window>(Rect(0, 0, 100, 100), WindowStyleMask::Titled);
    EXPECT_TRUE(a->tabbedWindows().empty());

    a->addTabbedWindow(b, WindowOrderingMode::Above);
    a->addTabbedWindow(c, WindowOrderingMode::Below);
    // Above puts b after a, and Below puts c before a.
    EXPECT_EQ(a->tabbedWindows(), (std::vector<WindowPtr>{c, a, b}));
    // The group is the same whichever member is asked.
    EXPECT_EQ(b->tabbedWindows(), a->tabbedWindows());

    // Adding oneself or nothing changes nothing.
    a->addTabbedWindow(a, WindowOrderingMode::Above);
    a->addTabbedWindow(nullptr, WindowOrderingMode::Above);
    EXPECT_EQ(a->tabbedWindows().size(), 3u);

    c->close();
    EXPECT_EQ(a->tabbedWindows(), (std::vector<WindowPtr>{a, b}));
    EXPECT_TRUE(c->tabbedWindows().empty());
    b->close();
    // The last one left is in no group.
    EXPECT_TRUE(a->tabbedWindows().empty());
}

TEST(WindowTabs, UserPreferenceFromTheSetting)
{
    // This object is shared by the whole process, so a value written here is visible to other
    // tests until it is cleared.
    auto& defaults = UserDefaults::standardUserDefaults();
    const std::vector<std::pair<QString, WindowUserTabbingPreference>> cases = {
        {QString(), WindowUserTabbingPreference::Manual},
        {QStringLiteral("always"), WindowUserTabbingPreference::Always},
        {QStringLiteral("fullscreen"), WindowUserTabbingPreference::InFullScreen},
        {QStringLiteral("manual"), WindowUserTabbingPreference::Manual},
    };
    for (const auto& [setting, expected] : cases) {
        // The null string turns into an empty Value, so the first case covers a preference that
        // has not been set; it gives the same answer as "manual".
        defaults.setGlobalDomainObject(setting.isNull() ? Value() : Value(setting),
                                       QStringLiteral("AppleWindowTabbingMode"));
        EXPECT_EQ(Window::userTabbingPreference(), expected) << setting.toStdString();
    }
    // Leaves no tabbing mode behind for tests that run later.
    defaults.setGlobalDomainObject(Value(), QStringLiteral("AppleWindowTabbingMode"));
}

namespace {

// Takes over entering full screen: it names the window as the one to animate and then sets a frame
// limited by the window's maximum content size.
class CustomFullScreenDelegate : public WindowDelegate {
public:
    std::optional<std::vector<WindowPtr>> customWindowsToEnterFullScreenForWindow(Window* window) override
    {
        // The hook gets a raw pointer, and shared_from_this needs a window that a shared_ptr
        // already owns; the cast goes from the base type back to Window.
        return std::vector<WindowPtr>{std::static_pointer_cast<Window>(window->shared_from_this())};
    }
    void window_startCustomAnimationToEnterFullScreenOnScreen_withDuration(Window* window, const Screen& screen,
                                                                           double) override
    {
        const Size max = window->maxFullScreenContentSize();
        const Rect vf = screen.visibleFrame();
        const double width = std::min(max.width, screen.frame().width());
        // The maximum applies to the content only, so the height of the title bar is measured here
        // and added to the frame height below.
        const double titleBar = window->frame().height() - window->contentRectForFrameRect(window->frame()).height();
        // Centres the window: on a screen 1600 wide with a maximum of 800, x moves by (1600 - 800)
        // / 2 = 400. The outer max keeps the offset at 0 when the maximum is wider than the
        // screen.
        window->animator().setFrame(Rect(vf.origin.x + std::max(0.0, (screen.frame().width() - max.width) / 2),
                                         vf.origin.y, width,
                                         std::min(max.height, screen.frame().height()) + titleBar),
                                    true);
    }
};

}  // namespace

TEST(WindowFullScreen, ADelegatesCustomEntryKeepsItsFrameAndExitRestoresTheOldOne)
{
    auto window = std::make_shared<Window>(Rect(100, 100, 400, 300), WindowStyleMask::Titled);
    auto delegate = std::make_shared<CustomFullScreenDelegate>();
    window->setDelegate(delegate);
    // Has to be set before toggling, because the delegate reads it while the window enters full
    // screen.
    window->setMaxFullScreenContentSize(Size{800, 600});
    const Rect before = window->frame();

    window->toggleFullScreen();
    const Screen screen = window->screen();
    EXPECT_TRUE(window->styleMask() & WindowStyleMask::FullScreen);
    // Read straight after the toggle with no waiting, so the animator's frame must already be in
    // force.
    EXPECT_DOUBLE_EQ(window->frame().width(), 800);
    EXPECT_DOUBLE_EQ(window->frame().origin.x, (screen.frame().width() - 800) / 2);

    window->toggleFullScreen();
    EXPECT_EQ(window->frame(), before);
}

TEST(WindowFullScreen, WithoutACustomEntryTheWindowTakesTheScreen)
{
    auto window = std::make_shared<Window>(Rect(100, 100, 400, 300), WindowStyleMask::Titled);
    // With no maximum set the limit is so large that it does not restrict the window.
    EXPECT_GT(window->maxFullScreenContentSize().width, 1e6);
    window->toggleFullScreen();
    // The whole screen frame is expected, not the smaller visible frame the delegate above starts
    // from.
    EXPECT_EQ(window->frame(), window->screen().frame());
}

TEST(WindowTitlebar, SeparatorStyleKeepsTheOriginalValues)
{
    auto window = std::make_shared<Window>(Rect(0, 0, 10, 10), WindowStyleMask::Titled);
    EXPECT_EQ(window->titlebarSeparatorStyle(), TitlebarSeparatorStyle::Automatic);
    // The cast ties Line to the number 2, so renumbering the enumeration fails here.
    window->setTitlebarSeparatorStyle(TitlebarSeparatorStyle(2));
    EXPECT_EQ(window->titlebarSeparatorStyle(), TitlebarSeparatorStyle::Line);
}
