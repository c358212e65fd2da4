/*
 * Checks how a KQWindow places, dims, hides and removes title bar views, and how it follows
 * themes, transparency and desktop appearance changes. Tests of the window alone take one from
 * makeWindow; those that need a document and its editor open one through DocumentWindowFixture,
 * since the window passes appearance changes on to its document. The drawing appearance, the user
 * defaults and the distributed notification center are shared by the whole process, so a test puts
 * them in the state it needs before the step that reads them.
 */
#include "tests/shell/DocumentWindowFixture.h"

#include "platform/core/runtime/NotificationCenter.h"
#include "platform/core/runtime/UserDefaults.h"
#include "platform/ui/controls/ProgressIndicator.h"
#include "platform/ui/views/Appearance.h"
#include "platform/ui/views/View.h"
#include "shell/KQWindowAccessoriesViewController.h"

#include <gtest/gtest.h>

using platform::Appearance;
using platform::Rect;

namespace {

// Wakes the window by hand, as no nib is loaded here. The tests place views after that, because
// the accessory they go into is there once awakeFromNib has run.
std::shared_ptr<KQWindow> makeWindow(double width = 600, double height = 400)
{
    auto window = std::make_shared<KQWindow>(Rect(100, 100, width, height),
                                             platform::WindowStyleMask::Titled | platform::WindowStyleMask::Resizable);
    window->awakeFromNib();
    return window;
}

std::shared_ptr<platform::View> viewOfWidth(double width)
{
    return std::make_shared<platform::View>(Rect(0, 0, width, 10));
}

// A missing appearance reads as "none", so a failed comparison prints a name instead of
// dereferencing null.
QString nameOf(const std::shared_ptr<Appearance>& appearance)
{
    return appearance ? appearance->name() : QStringLiteral("none");
}

// The notification carries no word on whether the desktop went dark or light, so a window has to
// work that out from its own record. The tests look at the result right after this returns, which
// requires delivery within the call.
void postThemeChange()
{
    platform::NotificationCenter::distributedCenter().postNotification(
        QStringLiteral("AppleInterfaceThemeChangedNotification"));
}

using KQWindowTest = DocumentWindowFixture;

TEST_F(KQWindowTest, WakingUpAddsATrailingAccessoryTwoHundredPointsWideAcrossTheTitleBar)
{
    auto window = makeWindow();
    const auto accessory = window->accessoriesViewController();
    ASSERT_TRUE(accessory);
    ASSERT_EQ(window->titlebarAccessoryViewControllers().size(), 1u);
    EXPECT_EQ(accessory->layoutAttribute(), platform::LayoutAttribute::Trailing);
    const Rect frame = accessory->accessoryView()->frame();
    EXPECT_EQ(frame.width(), KQWindowAccessoriesViewController::Width);
    EXPECT_EQ(frame.height(), platform::Window::TitlebarHeight) << "the title bar sets the height";
    EXPECT_EQ(accessory->view(), accessory->accessoryView());
    EXPECT_EQ(window->titlebarSeparatorStyle(), platform::TitlebarSeparatorStyle::Line);
    EXPECT_FLOAT_EQ(window->currentTitlebarViewsAlpha(), 0.38f);
    EXPECT_EQ(window->currentAccentColor(), platform::Color::blackColor());
    EXPECT_EQ(window->contentView()->frame(), window->contentLayoutRect());
    EXPECT_EQ(window->heightOfTitleBar(), platform::Window::TitlebarHeight);
}

// The expected masks come from comparing x with half the window's width: 140 is below 300, above
// 125 and equal to 140. MaxXMargin leaves the space on the right free to grow and so holds the
// view left, MinXMargin does the reverse, and MinYMargin keeps it at the top.
TEST_F(KQWindowTest, AViewIsPinnedToTheRightOnlyWhenItLiesInTheRightHalfOfTheWindow)
{
    using namespace platform::AutoresizingMask;
    struct Case {
        double windowWidth;
        double x;
        unsigned mask;
    };
    const Case cases[] = {
        {600, 140, MaxXMargin | MinYMargin},
        {250, 140, MinXMargin | MinYMargin},
        {280, 140, MaxXMargin | MinYMargin},  // exactly half stays on the left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowWidth);
        auto window = makeWindow(c.windowWidth);
        auto view = viewOfWidth(20);
        window->addToTitleBar_atPosition_dim(view, c.x, false);
        EXPECT_EQ(view->autoresizingMask(), c.mask);
        EXPECT_EQ(view->frame(), Rect(c.x, 0, 20, platform::Window::TitlebarHeight));
        EXPECT_EQ(view->superview(), window->accessoriesViewController()->accessoryView());
    }
}

// The left edge is the accessory's width less the distance less the view's own width, so 200 - 5 -
// 23 gives 172 and 200 - 23 - 23 gives 154. The second view ends at 177 and overlaps the first by
// 5 points, as neither one is moved to make room.
TEST_F(KQWindowTest, TheDistanceFromTheRightCountsFromTheAccessorysRightEdgeToTheViewsRightEdge)
{
    auto window = makeWindow();
    auto first = viewOfWidth(23);
    auto second = viewOfWidth(23);
    window->addToTitleBar_atPositionFromRight_dim(first, 5, true);
    window->addToTitleBar_atPositionFromRight_dim(second, 23, false);
    EXPECT_EQ(first->frame().origin.x, 200 - 5 - 23);
    EXPECT_EQ(second->frame().origin.x, 200 - 23 - 23);
    ASSERT_EQ(window->titleBarUIArray().size(), 2u);
    // The flags stand in the same order as the views in titleBarUIArray, one for each.
    EXPECT_EQ(window->titlebarViewsWantAlpha(), (std::vector<bool>{true, false}));
    EXPECT_EQ(window->getTitleBarViewAtIndexFromRight(1), second);
    EXPECT_EQ(window->getTitleBarViewAtIndexFromRight(2), nullptr);
}

TEST_F(KQWindowTest, DimmedViewsTakeTheTitleBarAlphaAtOnceAndTheOthersStayOpaque)
{
    auto window = makeWindow();
    auto dimmed = viewOfWidth(23);
    auto plain = viewOfWidth(23);
    window->addToTitleBar_atPositionFromRight_dim(dimmed, 5, true);
    window->addToTitleBar_atPositionFromRight_dim(plain, 30, false);
    // The alpha is set as float and read back as double; double(0.38f) is the widened value, while
    // a plain 0.38 lies too far from it for EXPECT_DOUBLE_EQ.
    EXPECT_DOUBLE_EQ(dimmed->alphaValue(), double(0.38f));
    EXPECT_DOUBLE_EQ(plain->alphaValue(), 1.0);
    window->setAlphaForTitleBarViews(0.19f);
    EXPECT_DOUBLE_EQ(dimmed->alphaValue(), double(0.19f));
    EXPECT_DOUBLE_EQ(plain->alphaValue(), 1.0);
    auto late = viewOfWidth(10);
    window->addToTitleBar_atPositionFromRight_dim(late, 60, true);
    EXPECT_DOUBLE_EQ(late->alphaValue(), double(0.19f)) << "a view added later takes the current alpha";
}

TEST_F(KQWindowTest, RemovingIgnoresForeignViewsAndRemovingAllEmptiesTheAccessory)
{
    auto window = makeWindow();
    auto a = viewOfWidth(23);
    auto b = viewOfWidth(23);
    window->addToTitleBar_atPositionFromRight_dim(a, 5, true);
    window->addToTitleBar_atPositionFromRight_dim(b, 23, true);
    // Sits in the content view, so a removal that did not first check whether the view belongs to
    // the title bar would tear it out of there.
    auto stranger = viewOfWidth(5);
    window->contentView()->addSubview(stranger);
    window->removeFromTitleBar(stranger);
    EXPECT_EQ(stranger->superview(), window->contentView());
    window->removeFromTitleBar(a);
    EXPECT_EQ(a->superview(), nullptr);
    EXPECT_EQ(window->titleBarUIArray(), (std::vector<std::shared_ptr<platform::View>>{b}));
    window->removeAllTitleBarViews();
    EXPECT_EQ(window->accessoriesViewController()->accessoryView()->subviews().size(), 0u);
    EXPECT_TRUE(window->titleBarUIArray().empty());
    EXPECT_TRUE(window->titlebarViewsWantAlpha().empty());
}

TEST_F(KQWindowTest, HidingAndShowingTheTitleBarViews)
{
    auto window = makeWindow();
    auto a = viewOfWidth(23);
    window->addToTitleBar_atPositionFromRight_dim(a, 5, true);
    window->hideTitleBarViews();
    EXPECT_TRUE(window->titleBarViewsHidden());
    EXPECT_TRUE(a->isHidden());
    window->showTitleVarViews();
    EXPECT_FALSE(window->titleBarViewsHidden());
    EXPECT_FALSE(a->isHidden());
}

// Dark gives both parts the dark look. Light in full screen splits them: the window stays dark
// while the content turns light. The unknown kind 7 is kept as the current theme but looks like
// light.
TEST_F(KQWindowTest, ThemeKindsSetTheWindowAndContentAppearances)
{
    struct Case {
        KQThemeKind theme;
        bool fullScreen;
        QString window;
        QString content;
    };
    const Case cases[] = {
        {KQThemeKindDark, false, Appearance::NameVibrantDark, Appearance::NameVibrantDark},
        {KQThemeKindDark, true, Appearance::NameVibrantDark, Appearance::NameVibrantDark},
        {KQThemeKindLight, true, Appearance::NameVibrantDark, Appearance::NameVibrantLight},
        {KQThemeKindLight, false, Appearance::NameVibrantLight, Appearance::NameVibrantLight},
        {7, false, Appearance::NameVibrantLight, Appearance::NameVibrantLight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.theme << (c.fullScreen ? " full screen" : ""));
        auto window = makeWindow();
        window->makeKeyAndOrderFront();
        if (c.fullScreen)
            window->toggleFullScreen();
        // Gives the drawing appearance a value first, so that the null expected below shows
        // setTheme cleared it.
        Appearance::setCurrentDrawingAppearance(Appearance::appearanceNamed(Appearance::NameAqua));
        window->setTheme(c.theme);
        EXPECT_EQ(window->currentTheme(), c.theme);
        EXPECT_EQ(nameOf(window->appearance()), c.window);
        EXPECT_EQ(nameOf(window->contentViewAppearance()), c.content);
        EXPECT_EQ(Appearance::currentDrawingAppearance(), nullptr);
    }
}

TEST_F(KQWindowTest, TranslucencyAnimatesTheWindowAlpha)
{
    auto window = makeWindow();
    window->enableTransparency(true);
    EXPECT_TRUE(window->isTransparent());
    // Read with no wait in between, so the animated change must have its end value by the time the
    // call returns.
    EXPECT_DOUBLE_EQ(window->alphaValue(), 0.8);
    window->enableTransparency(false);
    EXPECT_FALSE(window->isTransparent());
    EXPECT_DOUBLE_EQ(window->alphaValue(), 1.0);
}

TEST_F(KQWindowTest, TheSpinnerComesOnlyWithExactlyTwoTitleBarViewsAndGoesAgain)
{
    auto window = makeWindow();
    window->showProgessIndicator(true);
    EXPECT_EQ(window->progressIndicator(), nullptr) << "no views yet";
    window->addToTitleBar_atPositionFromRight_dim(viewOfWidth(23), 5, true);
    window->addToTitleBar_atPositionFromRight_dim(viewOfWidth(23), 23, true);
    window->showProgessIndicator(true);
    // Holds the spinner beyond its removal, so its superview can still be checked after the window
    // lets go of it.
    const auto spinner = window->progressIndicator();
    ASSERT_TRUE(spinner);
    EXPECT_EQ(spinner->style(), platform::ProgressIndicatorStyle::Spinning);
    // Its x is 200 - 58 - 12 = 130, so it ends at 142, 12 points short of the second view, whose
    // left edge is at 200 - 23 - 23 = 154.
    EXPECT_EQ(spinner->frame(), Rect(200 - 58 - 12, 5, 12, 12));
    EXPECT_DOUBLE_EQ(spinner->alphaValue(), double(0.38f));
    window->showProgessIndicator(true);
    EXPECT_EQ(window->progressIndicator(), spinner) << "made once";
    window->showProgessIndicator(false);
    EXPECT_EQ(window->progressIndicator(), nullptr);
    EXPECT_EQ(spinner->superview(), nullptr);
    EXPECT_EQ(window->titleBarUIArray().size(), 2u);
}

TEST_F(KQWindowTest, AlwaysUsingTabsMakesTheTitleBarOpaque)
{
    platform::UserDefaults::standardUserDefaults().setGlobalDomainObject(platform::Value(QStringLiteral("always")),
                                                                         QStringLiteral("AppleWindowTabbingMode"));
    // Built here and not by makeWindow because transparency has to be switched on before
    // awakeFromNib runs; only then does a false afterwards show that waking up changed it.
    auto window = std::make_shared<KQWindow>(Rect(0, 0, 300, 200), platform::WindowStyleMask::Titled);
    window->setTitlebarAppearsTransparent(true);
    window->awakeFromNib();
    EXPECT_FALSE(window->titlebarAppearsTransparent());
}

TEST_F(KQWindowTest, EveryAppearanceNotificationFlipsEachWindowsOwnRecordAndTellsItsDocument)
{
    std::shared_ptr<FakeDocumentEditor> lightEditor;
    std::shared_ptr<FakeDocumentEditor> darkEditor;
    auto startsLight = openWithFake(lightEditor);
    auto startsDark = openWithFake(darkEditor);
    // Replaces the appearance each window was given on opening, so that the two start from
    // opposite records and one notification must send them opposite ways.
    windowOf(startsLight)->setSystemAppearance(Appearance::appearanceNamed(Appearance::NameAqua));
    windowOf(startsDark)->setSystemAppearance(Appearance::appearanceNamed(Appearance::NameDarkAqua));

    postThemeChange();
    EXPECT_EQ(nameOf(windowOf(startsLight)->systemAppearance()), Appearance::NameVibrantDark);
    EXPECT_EQ(nameOf(windowOf(startsDark)->systemAppearance()), Appearance::NameVibrantLight);
    // True stands for dark: the editor of the window that was light is told to go dark.
    EXPECT_EQ(lightEditor->defaultThemes, (std::vector<bool>{true}));
    EXPECT_EQ(darkEditor->defaultThemes, (std::vector<bool>{false}));

    postThemeChange();
    EXPECT_EQ(nameOf(windowOf(startsLight)->systemAppearance()), Appearance::NameVibrantLight);
    EXPECT_EQ(nameOf(windowOf(startsDark)->systemAppearance()), Appearance::NameVibrantDark);
    EXPECT_EQ(lightEditor->defaultThemes, (std::vector<bool>{true, false}));
    EXPECT_EQ(darkEditor->defaultThemes, (std::vector<bool>{false, true}));
}

TEST_F(KQWindowTest, AWindowThatKnowsNoAppearanceYetTakesTheFirstChangeAsGoingDark)
{
    auto window = makeWindow();
    postThemeChange();
    // A null record counts as light, and the flip from light gives dark.
    EXPECT_EQ(nameOf(window->systemAppearance()), Appearance::NameVibrantDark);
}

TEST_F(KQWindowTest, TheEditorGivesTheWindowTheAppearanceOfTheMomentItReceivesIt)
{
    // Set before the document opens, since the window takes its record at that moment. It is kept
    // as DarkAqua, not turned into the vibrant kind the notifications write.
    Appearance::setCurrentDrawingAppearance(Appearance::appearanceNamed(Appearance::NameDarkAqua));
    auto document = openDocument();
    EXPECT_EQ(nameOf(windowOf(document)->systemAppearance()), Appearance::NameDarkAqua);
    EXPECT_EQ(windowOf(document)->document(), document);
}

TEST_F(KQWindowTest, AClosedWindowNoLongerHearsAppearanceChanges)
{
    auto listening = makeWindow();
    {
        // Nothing here keeps this window past the closing brace, so it is destroyed before the
        // post. The other window proves that the notification was sent at all.
        auto gone = makeWindow();
    }
    postThemeChange();  // must not reach the destroyed window
    EXPECT_EQ(nameOf(listening->systemAppearance()), Appearance::NameVibrantDark);
}

}  // namespace

namespace {

TEST_F(KQWindowTest, TheDocumentWindowKeepsItsContentBelowTheTitleBarStripAtEverySize)
{
    auto document = openDocument();
    auto window = windowOf(document);
    ASSERT_TRUE(window->styleMask() & platform::WindowStyleMask::FullSizeContentView);
    for (const Rect frame : {Rect(50, 50, 700, 500), Rect(10, 10, 380, 260)}) {
        window->setFrame(frame, false);
        EXPECT_EQ(window->contentView()->frame(), Rect(0, 0, frame.width(), frame.height() - platform::Window::TitlebarHeight));
        EXPECT_EQ(editorOf(document)->view()->frame().size, window->contentView()->frame().size)
            << "the editor follows the window";
        // A maxX equal to the window's width keeps the accessory on the right edge after each
        // resize: 700, then 380. y counts from the bottom, so the strip starts TitlebarHeight
        // under the top.
        const Rect accessory = window->accessoriesViewController()->accessoryView()->frame();
        EXPECT_EQ(accessory.maxX(), frame.width());
        EXPECT_EQ(accessory.origin.y, frame.height() - platform::Window::TitlebarHeight);
    }
}

}  // namespace
