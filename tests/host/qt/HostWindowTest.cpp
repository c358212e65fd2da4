/*
 * Shows platform windows on the Qt desktop and checks that each side mirrors the other. One group
 * of tests grabs the widget and compares pixels, turning view rectangles from bottom-left platform
 * coordinates into top-left device pixels first. Another changes one side (title, level, frame,
 * activation, closing, full screen) and reads the other. Sheets and popovers are checked for the
 * kind of Qt window they become. Many effects arrive through the event loop, so tests settle or
 * wait for a condition before they look.
 */
#include "tests/host/qt/DemoWindow.h"
#include "tests/host/qt/HostFixture.h"

#include "host/qt/ScreenGeometry.h"
#include "platform/ui/controls/Popover.h"
#include "platform/ui/menus/Menu.h"
#include "platform/ui/views/ViewController.h"
#include "platform/ui/drawing/ColorBridge.h"
#include "platform/ui/drawing/Layer.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/WindowDelegate.h"

#include <QCloseEvent>
#include <QImage>
#include <QPaintEvent>
#include <QScreen>

namespace {

using platform::Rect;

// Asks the platform for its current window colour, so the pixel checks hold whatever that colour
// is.
QColor background()
{
    return platform::ColorBridge::toQColor(platform::Color::windowBackgroundColor());
}

// Pixels of the image area (device pixels) clearly darker than the background.
int darkPixels(const QImage& image, const QRect& area)
{
    // QRect's bottom and right are inclusive, so a height of 60 from 0 covers rows 0 to 59. Pixels
    // outside the image are skipped, so an area may reach past its edge.
    int count = 0;
    // The margin of 100 grey levels ignores faint frames and the lighter rims of smoothed text:
    // with a background of 236, only greys under 136 count.
    const int bg = qGray(background().rgb());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.rect().contains(x, y) && qGray(image.pixel(x, y)) < bg - 100)
                ++count;
    return count;
}

// Converts the view's bounds to window coordinates, lets the host turn them into widget
// coordinates, then scales to device pixels. Rounding goes outward, so no edge pixel is lost: x
// from 10.5 to 30.5 gives left 10 and width 21.
QRect deviceRect(host::HostWindow* h, const std::shared_ptr<platform::View>& view, double scale)
{
    const QRectF r = h->toWidget(view->convertRect_toView(view->bounds(), nullptr));
    return QRectF(r.x() * scale, r.y() * scale, r.width() * scale, r.height() * scale).toAlignedRect();
}

class HostWindowTest : public HostFixture {};

// Covers the basic case at a scale of 1, where widget coordinates and image pixels are the same.
TEST_F(HostWindowTest, ShowsTheWindowWithItsViewsDrawnByThePlatform)
{
    DemoWindow demo(showWindow(Rect(100, 200, 480, 360), QStringLiteral("Host window")));
    host::HostWindow* h = hostOf(demo.window);
    ASSERT_NE(h, nullptr);
    settle();
    EXPECT_TRUE(h->isVisible());
    EXPECT_EQ(h->windowTitle(), QStringLiteral("Host window"));
    // Bottom-left screen coordinates: the content's top edge lies
    // screen height - (200 + 360) below the top of the main screen.
    const int screenHeight = QGuiApplication::primaryScreen()->geometry().height();
    EXPECT_EQ(h->geometry(), QRect(100, screenHeight - 560, 480, 360));

    const QImage image = h->grab().toImage();
    ASSERT_EQ(image.size(), QSize(480, 360));
    // Leaves the picture on disk for a person to look at; the result of saving is not checked.
    image.save(QStringLiteral(KQ_HOST_SCREENSHOT_DIR "/host-window.png"));
    // Empty space shows the window background.
    EXPECT_EQ(QColor(image.pixel(300, 10)).rgb(), background().rgb());
    // The label's text lies inside its rectangle, and nothing dark spills
    // into the empty space to its left.
    EXPECT_GT(darkPixels(image, deviceRect(h, demo.label, 1)), 20);
    // Columns 0 to 17 of the top 60 rows; a label drawn too far left would leave dark pixels here.
    EXPECT_EQ(darkPixels(image, QRect(0, 0, 18, 60)), 0);
    // The button is drawn: its frame differs from the background and it
    // carries its title.
    const QRect button = deviceRect(h, demo.button, 1);
    // Samples four pixels in from the button's left edge at half its height.
    EXPECT_NE(QColor(image.pixel(button.left() + 4, button.center().y())).rgb(), background().rgb());
    EXPECT_GT(darkPixels(image, button), 10);
    // The table shows its first rows, each with its text.
    const QRect table = deviceRect(h, demo.scroll, 1);
    // Looks only at a 120 by 24 strip in the table's top left corner, where the first row's text
    // belongs.
    EXPECT_GT(darkPixels(image, QRect(table.left(), table.top(), 120, 24)), 10);
}

// The same drawing on a second screen of scale 2. Positions are still given in points, and only
// the grabbed image is twice as large.
TEST_F(HostWindowTest, PaintsAtDevicePixelRatioTwoOnAHiDpiScreen)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    // The desktop the tests run on must offer two screens, the second with ratio 2; without them
    // this test fails and is not skipped.
    ASSERT_EQ(screens.size(), 2);
    ASSERT_DOUBLE_EQ(screens[1]->devicePixelRatio(), 2.0);
    // The platform sees both screens, with their scales.
    ASSERT_EQ(platform::Screen::screens().size(), 2u);
    EXPECT_DOUBLE_EQ(platform::Screen::screens()[1].backingScaleFactor(), 2.0);
    const Rect second = platform::Screen::screens()[1].frame();

    // Placed relative to the second screen's own left edge, so the test does not depend on the
    // first screen's width.
    DemoWindow demo(showWindow(Rect(second.origin.x + 100, 200, 480, 360)));
    host::HostWindow* h = hostOf(demo.window);
    ASSERT_NE(h, nullptr);
    settle();
    EXPECT_EQ(h->screen(), screens[1]);
    EXPECT_DOUBLE_EQ(h->devicePixelRatioF(), 2.0);
    EXPECT_DOUBLE_EQ(demo.window->backingScaleFactor(), 2.0);

    const QImage image = h->grab().toImage();
    // 480 by 360 points at two pixels a point.
    ASSERT_EQ(image.size(), QSize(960, 720));
    EXPECT_EQ(QColor(image.pixel(600, 20)).rgb(), background().rgb());
    // Text is drawn at full resolution, in the label's rectangle scaled.
    EXPECT_GT(darkPixels(image, deviceRect(h, demo.label, 2)), 80);
    // The same empty strip as at scale 1, with 18 by 60 doubled.
    EXPECT_EQ(darkPixels(image, QRect(0, 0, 36, 120)), 0);
}

// Checks fill, border and rounded corner by single pixels, each chosen well inside the region it
// stands for.
TEST_F(HostWindowTest, LayersDrawAsTheirModelSays)
{
    auto w = showWindow(Rect(100, 200, 300, 200));
    auto view = std::make_shared<platform::View>(Rect(50, 50, 100, 80));
    view->setWantsLayer(true);
    view->layer()->setBackgroundColor(platform::Color::redColor());
    // The arc's centre lies at (70, 90) in the image, so the corner pixel (51, 71) is more than 26
    // away, outside the radius of 20.
    view->layer()->setCornerRadius(20);
    view->layer()->setMasksToBounds(true);
    view->layer()->setBorderWidth(4);
    view->layer()->setBorderColor(platform::Color::blueColor());
    w->contentView()->addSubview(view);
    settle();
    const QImage image = hostOf(w)->grab().toImage();
    // The layer sits 50 from the left and 200 - 130 = 70 from the top.
    EXPECT_EQ(QColor(image.pixel(100, 110)), QColor(Qt::red));
    // One row below the layer's top edge, so inside the border of width 4.
    EXPECT_EQ(QColor(image.pixel(100, 71)), QColor(Qt::blue));
    // The rounded corner leaves the background showing.
    EXPECT_EQ(QColor(image.pixel(51, 71)).rgb(), background().rgb());
}

// The menu bar takes space in the same widget, so both the drawing and the coordinate conversion
// have to move the content down by the bar's height.
TEST_F(HostWindowTest, WithAMenuBarTheContentIsDrawnBelowIt)
{
    auto menu = platform::Menu::make();
    auto file = platform::MenuItem::make(QStringLiteral("File"));
    file->setSubmenu(platform::Menu::make(QStringLiteral("File")));
    menu->addItem(file);
    // Set before the window is shown, so the window already has its menu bar at the first layout.
    platform::Application::sharedApplication().setMainMenu(menu);
    auto w = showWindow(Rect(100, 200, 300, 200));
    // A red band along the content's top edge, a blue one along its bottom.
    for (const auto& [y, color] : {std::pair{180.0, platform::Color::redColor()}, std::pair{0.0, platform::Color::blueColor()}}) {
        // Platform y runs upward, so 180 is the band at the top of the 200 high content and 0 the
        // one at the bottom.
        auto band = std::make_shared<platform::View>(Rect(0, y, 300, 20));
        band->setWantsLayer(true);
        band->layer()->setBackgroundColor(color);
        w->contentView()->addSubview(band);
    }
    settle();
    host::HostWindow* h = hostOf(w);
    // The bar's height depends on style and font, so it is measured: whatever the widget has
    // beyond the 200 points of content.
    const int bar = h->geometry().height() - 200;
    ASSERT_GT(bar, 0) << "the window shows the main menu as its menu bar";
    const QImage image = h->grab().toImage();
    // The content starts right below the bar and ends at the window's bottom.
    EXPECT_EQ(QColor(image.pixel(150, bar + 1)), QColor(Qt::red));
    // Each band is 20 rows high; sampling at 1 and 18 from its start catches a shift of two rows
    // either way.
    EXPECT_EQ(QColor(image.pixel(150, bar + 18)), QColor(Qt::red));
    EXPECT_EQ(QColor(image.pixel(150, image.height() - 2)), QColor(Qt::blue));
    EXPECT_EQ(QColor(image.pixel(150, image.height() - 19)), QColor(Qt::blue));
    EXPECT_EQ(QColor(image.pixel(150, bar + 30)).rgb(), background().rgb());
    // The conversion used for events and drawing must include the same offset as the pixels.
    EXPECT_EQ(h->toWidget(w->contentView()->convertRect_toView(w->contentView()->bounds(), nullptr)).top(), bar);
}

// Each platform setter is checked on the Qt window straight after the call; only the desktop's own
// resize needs time to settle.
TEST_F(HostWindowTest, MirrorsTitleStyleLevelAlphaAndFrame)
{
    auto w = showWindow(Rect(50, 60, 300, 200));
    host::HostWindow* h = hostOf(w);
    ASSERT_NE(h, nullptr);

    w->setTitle(QStringLiteral("Renamed"));
    EXPECT_EQ(h->windowTitle(), QStringLiteral("Renamed"));

    w->setLevel(platform::WindowLevel::Floating);
    EXPECT_TRUE(h->windowFlags() & Qt::WindowStaysOnTopHint);
    w->setLevel(platform::WindowLevel::Normal);
    EXPECT_FALSE(h->windowFlags() & Qt::WindowStaysOnTopHint);
    // Changing window flags hides a Qt widget, so the host has to show it again after each change
    // of level.
    EXPECT_TRUE(h->isVisible());

    w->setAlphaValue(0.8);
    // The opacity may be rounded on its way through Qt, hence the tolerance.
    EXPECT_NEAR(h->windowOpacity(), 0.8, 0.01);

    // Platform frame (title bar included) to the desktop, and the desktop's resize back.
    const int screenHeight = QGuiApplication::primaryScreen()->geometry().height();
    w->setFrame(Rect(70, 80, 320, 240), false);
    // The frame's top is at 80 + 240 = 320 and the title bar takes 28, so the content starts 292
    // below the screen's top edge reversed: screen height - 320 + 28.
    EXPECT_EQ(h->geometry(), QRect(70, screenHeight - 292, 320, 240 - 28));
    h->resize(400, 250);
    settle();
    // The other direction adds the title bar back: 250 of content makes a frame 278 high.
    EXPECT_EQ(w->frame().size, (platform::Size{400, 250 + 28}));
    // The top edge stays where the desktop keeps it.
    EXPECT_EQ(w->frame().maxY() - 28, screenHeight - h->geometry().top());

    EXPECT_TRUE(h->windowFlags() & Qt::WindowCloseButtonHint);
    // Replaces the whole mask, so the title bar goes as well and the Qt window must turn
    // frameless.
    w->setStyleMask(platform::WindowStyleMask::Borderless);
    EXPECT_TRUE(h->windowFlags() & Qt::FramelessWindowHint);

}

// Counts the desktop window's hide events: re-parenting a widget to new
// flags hides it, and showing it again reactivates it.
class HideCounter : public QObject {
public:
    int hides = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Hide)
            ++hides;
        // Only watches: returning false lets the event go on to the window.
        return false;
    }
};

// Setting the current style again must not rebuild the Qt window, which would show as a hide
// event.
TEST_F(HostWindowTest, AChangeThatKeepsTheFlagsLeavesTheDesktopWindowAlone)
{
    using namespace platform::WindowStyleMask;
    // Several button sets are tried because each gives other Qt flags, and a set that does not
    // compare equal after translation would rebuild the window each time.
    for (unsigned style : {Titled | Closable | Resizable, Titled | Closable | Miniaturizable | Resizable, Titled | Closable}) {
        auto w = showWindow(Rect(50, 60, 300, 200), QStringLiteral("Test"), style);
        host::HostWindow* h = hostOf(w);
        ASSERT_NE(h, nullptr);
        HideCounter counter;
        // Installed after the window is up, so only hides caused by the two setters below are
        // counted.
        h->installEventFilter(&counter);
        w->setLevel(platform::WindowLevel::Normal);
        w->setStyleMask(style);
        settle();
        EXPECT_EQ(counter.hides, 0) << "style " << style;
        EXPECT_TRUE(h->isVisible());
        h->removeEventFilter(&counter);
    }
}

// Keeps the resize callbacks in one list, because their order matters as much as their number.
class ResizeWatcher : public platform::WindowDelegate {
public:
    QStringList calls;
    void windowWillStartLiveResize(platform::Window*) override { calls << QStringLiteral("start"); }
    void windowDidResize(platform::Window*) override { calls << QStringLiteral("resize"); }
    void windowDidEndLiveResize(platform::Window*) override { calls << QStringLiteral("end"); }
};

// The desktop reports sizes one by one without saying when the user stops, so the live resize has
// to begin with the first and end once no more arrive.
TEST_F(HostWindowTest, ABurstOfDesktopResizesIsOneLiveResize)
{
    auto w = showWindow(Rect(50, 60, 300, 200));
    auto watcher = std::make_shared<ResizeWatcher>();
    w->setDelegate(watcher);
    host::HostWindow* h = hostOf(w);
    h->resize(310, 200);
    h->resize(320, 210);
    // Still on after the second resize: the end must not come before the event loop has run.
    EXPECT_TRUE(w->inLiveResize());
    ASSERT_TRUE(waitFor([&] { return !w->inLiveResize(); }));
    EXPECT_EQ(watcher->calls, (QStringList{QStringLiteral("start"), QStringLiteral("resize"), QStringLiteral("resize"),
                                           QStringLiteral("end")}));
    // Sizes the platform sets are no live resize.
    watcher->calls.clear();
    // Expects one plain "resize"; the Qt resize event that this call causes must not be mistaken
    // for the user's.
    w->setFrame(Rect(50, 60, 330, 230), false);
    settle();
    EXPECT_EQ(watcher->calls, QStringList{QStringLiteral("resize")});
}

// Converts the published frames back to Qt's top-left coordinates and compares them with Qt's
// screens, index by index.
TEST_F(HostWindowTest, ScreensAndVisibleFramesComeFromTheDesktop)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    const auto published = platform::Screen::screens();
    ASSERT_EQ(published.size(), size_t(screens.size()));
    for (size_t i = 0; i < published.size(); ++i) {
        EXPECT_EQ(host::ScreenGeometry::toQt(published[i].frame()), screens[int(i)]->geometry());
        // The visible frame leaves out what the desktop reserves, such as panels.
        EXPECT_EQ(host::ScreenGeometry::toQt(published[i].visibleFrame()), screens[int(i)]->availableGeometry());
    }
    // The main screen's origin is the bottom-left corner.
    EXPECT_EQ(published[0].frame().origin, (platform::Point{0, 0}));
}

// Activation is asynchronous on the desktop, so each step waits for its effect; neither direction
// may bounce back and undo the other.
TEST_F(HostWindowTest, KeyAndMainFollowDesktopActivationBothWays)
{
    auto first = showWindow(Rect(50, 60, 300, 200), QStringLiteral("First"));
    auto second = showWindow(Rect(400, 60, 300, 200), QStringLiteral("Second"));
    ASSERT_TRUE(waitFor([&] { return hostOf(second)->isActiveWindow(); }));
    EXPECT_TRUE(second->isKeyWindow());

    // The desktop activates the first window: the platform follows.
    hostOf(first)->activateWindow();
    ASSERT_TRUE(waitFor([&] { return first->isKeyWindow(); }));
    EXPECT_TRUE(first->isMainWindow());
    EXPECT_TRUE(platform::Application::sharedApplication().isActive());

    // The platform makes the second key: the desktop follows.
    second->makeKeyAndOrderFront();
    // Here the platform takes the lead, so it is the Qt window whose state has to catch up.
    EXPECT_TRUE(waitFor([&] { return hostOf(second)->isActiveWindow(); }));
    EXPECT_TRUE(second->isKeyWindow());
}

// Counts how often it is asked, so a close that skips the question or asks twice is noticed.
class Refusing : public platform::WindowDelegate {
public:
    bool allow = false;
    int asked = 0;
    bool windowShouldClose(platform::Window*) override
    {
        ++asked;
        return allow;
    }
};

TEST_F(HostWindowTest, TheCloseButtonAsksTheDelegate)
{
    auto w = showWindow(Rect(50, 60, 300, 200));
    auto delegate = std::make_shared<Refusing>();
    w->setDelegate(delegate);
    host::HostWindow* h = hostOf(w);

    // Stands for the desktop's close button; sending the event directly gives an answer before the
    // next line.
    QCloseEvent refused;
    QApplication::sendEvent(h, &refused);
    EXPECT_EQ(delegate->asked, 1);
    // After a refusal both sides must still show the window, or they would disagree about whether
    // it is open.
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(h->isVisible());

    delegate->allow = true;
    QCloseEvent allowed;
    QApplication::sendEvent(h, &allowed);
    EXPECT_EQ(delegate->asked, 2);
    // Once allowed, the platform window closes and the Qt window goes with it.
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(h->isVisible());
}

// Toggles there and back, and checks at the end that the platform's style bit is cleared along
// with Qt's state.
TEST_F(HostWindowTest, FullScreenFollowsThePlatform)
{
    auto w = showWindow(Rect(50, 60, 300, 200));
    host::HostWindow* h = hostOf(w);
    w->toggleFullScreen();
    settle();
    EXPECT_TRUE(h->windowState() & Qt::WindowFullScreen);
    w->toggleFullScreen();
    settle();
    EXPECT_FALSE(h->windowState() & Qt::WindowFullScreen);
    EXPECT_FALSE(w->styleMask() & platform::WindowStyleMask::FullScreen);
}

TEST_F(HostWindowTest, ASheetIsModalToItsParentWindowOnly)
{
    auto parent = showWindow(Rect(50, 60, 400, 300));
    auto sheet = std::make_shared<platform::Window>(Rect(0, 0, 200, 100), platform::WindowStyleMask::Titled);
    sheet->setReleasedWhenClosed(false);
    // The sheet is made here and not by showWindow(), so it is added to the fixture's list by
    // hand.
    windows_.push_back(sheet);
    long answered = 0;
    // The handler writes to a local variable, so the test must not end before it has run or the
    // sheet is gone.
    parent->beginSheet(sheet, [&](long code) { answered = code; });
    settle();
    host::HostWindow* shown = hostOf(sheet);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    // Qt's window modality blocks only the ancestors of a window, so the right parent is what
    // limits the sheet to this one window.
    EXPECT_EQ(shown->parentWidget(), hostOf(parent));
    EXPECT_EQ(shown->windowModality(), Qt::WindowModal);
    // The window type is a value within a group of bits, so it has to be masked out before
    // comparing.
    EXPECT_EQ(shown->windowFlags() & Qt::WindowType_Mask, Qt::Sheet);

    parent->endSheet(sheet, platform::Window::ModalResponseOK);
    ASSERT_TRUE(waitFor([&] { return answered != 0; }));
    EXPECT_EQ(answered, platform::Window::ModalResponseOK);
    EXPECT_FALSE(shown->isVisible());
    // The Qt window still exists after the sheet ends, but it is hidden and detached, so the
    // parent no longer owns it.
    EXPECT_EQ(shown->parentWidget(), nullptr);
}

// Pairs a behaviour with the expected effect of a click outside; the expected Qt window type
// follows from the same flag.
struct PopoverCase {
    platform::PopoverBehavior behavior;
    bool closesOnClickOutside;
};

class HostPopoverTest : public HostFixture, public ::testing::WithParamInterface<PopoverCase> {};

TEST_P(HostPopoverTest, APopoverShowsBelowItsViewAsAFramelessPopup)
{
    DemoWindow demo(showWindow(Rect(100, 200, 480, 360)));
    auto controller = std::make_shared<platform::ViewController>();
    // The popover takes its size from this view, which is why 200 by 100 returns in the geometry
    // check.
    controller->setView(std::make_shared<platform::View>(Rect(0, 0, 200, 100)));
    auto popover = std::make_shared<platform::Popover>();
    popover->setContentViewController(controller);
    popover->setBehavior(GetParam().behavior);
    // The empty rectangle stands for the whole button, and MinY is its lower edge in bottom-left
    // coordinates, so the popover opens below.
    popover->showRelativeToRect_ofView_preferredEdge(Rect(), demo.button, platform::RectEdge::MinY);
    settle();

    auto window = controller->view()->window();
    ASSERT_NE(window, nullptr);
    host::HostWindow* shown = hostOf(window);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_TRUE(shown->windowFlags() & Qt::FramelessWindowHint);
    // Qt closes a popup window on a press outside it, while a tool window stays open, so the type
    // carries the behaviour.
    EXPECT_EQ(shown->windowFlags() & Qt::WindowType_Mask,
              GetParam().closesOnClickOutside ? Qt::Popup : Qt::Tool);
    // Right under the button, centred on it.
    host::HostWindow* main = hostOf(demo.window);
    // Rebuilds the button's screen rectangle from its centre, by half of its 100 by 28 size.
    const QRect button(main->mapToGlobal(centerOf(main, demo.button).toPoint() - QPoint(50, 14)), QSize(100, 28));
    // With integer centres, a button at x 0 has its centre at 49, so 49 - 100 + 1 = -50: a 200
    // wide popover overhangs the 100 wide button by 50 on each side.
    EXPECT_EQ(shown->geometry(), QRect(button.center().x() - 100 + 1, button.bottom() + 1, 200, 100));

    // The negative position lies outside the popover; the event still goes to it, as an open popup
    // receives presses made elsewhere.
    mouse(shown, QEvent::MouseButtonPress, QPointF(-40, -40), Qt::LeftButton, Qt::LeftButton);
    settle();
    EXPECT_EQ(popover->isShown(), !GetParam().closesOnClickOutside);
    EXPECT_EQ(shown->isVisible(), !GetParam().closesOnClickOutside);
    // Called for each behaviour, so for those already closed by the click it also checks that
    // closing twice does no harm.
    popover->close();
    settle();
    EXPECT_FALSE(shown->isVisible());
    EXPECT_EQ(controller->view()->window(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Behaviors, HostPopoverTest,
                         ::testing::Values(PopoverCase{platform::PopoverBehavior::Transient, true},
                                           PopoverCase{platform::PopoverBehavior::Semitransient, true},
                                           PopoverCase{platform::PopoverBehavior::ApplicationDefined, false}));

// Records the regions Qt asks the window to paint.
class PaintSpy : public QObject {
public:
    // The union of all regions since the filter was installed, because one change may be painted
    // in several events.
    QRegion painted;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

TEST_F(HostWindowTest, NeedsDisplayRepaintsOnlyThatPart)
{
    DemoWindow demo(showWindow(Rect(100, 200, 480, 360)));
    host::HostWindow* h = hostOf(demo.window);
    // The first full paint has to be over before the spy is installed, or it would be counted as
    // well.
    settle();
    PaintSpy spy;
    h->installEventFilter(&spy);
    demo.label->setNeedsDisplay(true);
    ASSERT_TRUE(waitFor([&] { return !spy.painted.isEmpty(); }));
    const QRect label = deviceRect(h, demo.label, 1);
    // The box around everything painted must stay within the label, so a repaint of the whole
    // window fails.
    EXPECT_TRUE(label.contains(spy.painted.boundingRect()) || spy.painted.boundingRect() == label)
        << "painted " << spy.painted.boundingRect().x() << "," << spy.painted.boundingRect().y() << " "
        << spy.painted.boundingRect().width() << "x" << spy.painted.boundingRect().height();
    // Guards the other side: a repaint of just a sliver of the label would pass the check above.
    EXPECT_TRUE(spy.painted.contains(label.center()));
    h->removeEventFilter(&spy);
}

}  // namespace
