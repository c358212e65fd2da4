/*
 * These tests open the preferences through the menu helper, click the toolbar and the controls
 * with real mouse events, and check the grabbed window or the stored preference. openPreferences
 * has to come first in each test, because it sets the controller that the other helpers use. Tabs
 * are reached by their position in the toolbar, and each click is settled before anything is
 * measured, since changing the tab also resizes the window.
 */
#include "tests/host/qt/HostFixture.h"
#include "tests/host/qt/Screenshots.h"

#include "editor/KQThemePreviewOutlineItem.h"
#include "foundation/KQAppPrefsController.h"
#include "foundation/KQColorHelper.h"
#include "foundation/ui/KQThemePreviewView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ColorWell.h"
#include "platform/ui/controls/TabView.h"
#include "platform/ui/controls/TabViewItem.h"
#include "platform/ui/drawing/ColorBridge.h"
#include "platform/ui/views/InterfaceFile.h"
#include "shell/KQMenuHelperController.h"
#include "shell/KQPreferencesInterfaceFile.h"
#include "shell/KQPreferencesWindowController.h"

#include <QImage>

namespace {

using screenshots::inkIn;

class PreferencesWindowScreenshotTest : public HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        KQAppPrefsController().writeFirstPartyDefaultsNonDestructive();
        // The preview item and the window's builder are registered before the helper is asked for
        // the window, which is built from them.
        KQThemePreviewOutlineItem::install();
        KQPreferencesInterfaceFile::registerPreferencesWindow();
        helper = KQMenuHelperController::make();
    }
    void TearDown() override
    {
        // Still null if the test never opened the window.
        if (controller)
            controller->window()->orderOut();
        controller.reset();
        helper.reset();
        // The registration is not tied to this fixture's objects, so it is taken back here, or it
        // would carry over into later tests.
        platform::InterfaceFile::unregisterBuilder(KQPreferencesWindowController::NibName);
        HostFixture::TearDown();
    }

    // Through the menu command, on screen and drawn.
    host::HostWindow* openPreferences()
    {
        helper->pushPreferences(nullptr);
        controller = helper->preferencesWindowController();
        settle();
        return hostOf(controller->window());
    }
    QRect placeOf(host::HostWindow* h, const std::shared_ptr<platform::View>& view) const
    {
        // From the view's own bounds to window coordinates, then to widget pixels, rounded
        // outward.
        return h->toWidget(view->convertRect_toView(view->bounds(), nullptr)).toAlignedRect();
    }
    std::shared_ptr<platform::Button> toolbarButton(long index) const
    {
        auto strip = controller->outletAs<platform::View>(QStringLiteral("toolbarView"));
        // The index must be a valid position in the strip. A subview that is not a button gives
        // null.
        return std::dynamic_pointer_cast<platform::Button>(strip->subviews()[size_t(index)]);
    }

    std::shared_ptr<KQMenuHelperController> helper;
    std::shared_ptr<KQPreferencesWindowController> controller;
};

TEST_F(PreferencesWindowScreenshotTest, EachToolbarButtonShowsItsTabInAWindowSizedToIt)
{
    host::HostWindow* h = openPreferences();
    ASSERT_NE(h, nullptr);
    // In toolbar order: the position is used for the button and the name must equal the identifier
    // of the tab it selects.
    const QStringList names = {"behaviour", "editing", "statistics", "categories", "exports", "themes"};
    // With y upward, maxY is the top edge. Tabs differ in height, so a resize has to move the
    // bottom edge and leave this value as it was.
    const double top = controller->window()->frame().maxY();
    for (long tab = 0; tab < names.size(); ++tab) {
        SCOPED_TRACE(names[tab].toStdString());
        click(h, QRectF(placeOf(h, toolbarButton(tab))).center());
        settle();
        auto tabs = controller->tabView();
        ASSERT_EQ(tabs->selectedTabViewItem()->identifier(), names[tab]);
        EXPECT_DOUBLE_EQ(controller->window()->frame().maxY(), top) << "the top edge stays";
        const QImage image = h->grab().toImage();
        screenshots::save(image, QStringLiteral(KQ_SHELL_SCREENSHOT_DIR), "preferences-" + names[tab], 2);
        // The grab holds only the content, so it is compared with the content height and not with
        // the whole frame, which includes the title bar.
        EXPECT_EQ(image.height(), int(controller->window()->contentRectForFrameRect(controller->window()->frame()).height()));
        EXPECT_EQ(toolbarButton(tab)->state(), platform::ControlStateValue::On);
        // Every control of the tab is inside the window and drawn.
        for (const auto& view : tabs->selectedTabViewItem()->view()->subviews()) {
            // Measured after the tab has changed, because the resize moves views within the
            // widget.
            const QRect place = placeOf(h, view);
            EXPECT_TRUE(image.rect().contains(place)) << view->className().toStdString();
            EXPECT_GT(inkIn(image, place), 50) << view->className().toStdString();
        }
        // Nothing is drawn below the lowest control's margin.
        EXPECT_EQ(inkIn(image, QRect(0, image.height() - 12, image.width(), 12)), 0);
    }
}

TEST_F(PreferencesWindowScreenshotTest, TheCategoriesTabShowsTheSchemeColoursInItsWells)
{
    host::HostWindow* h = openPreferences();
    ASSERT_NE(h, nullptr);
    click(h, QRectF(placeOf(h, toolbarButton(3))).center());
    settle();
    const QImage image = h->grab().toImage();
    const auto colors = KQAppPrefsController().colorOfSchemeNamed(QStringLiteral("Modern"));
    ASSERT_TRUE(colors.has_value());
    for (int i = 0; i < 5; ++i) {
        const QColor expected = platform::ColorBridge::toQColor(
            KQColorHelper::colorFromHexadecimalValue(colors->at(i).string()));
        const QColor shown = image.pixelColor(placeOf(h, controller->categoryColorWell(i)).center());
        // The differences of the three channels are added up, so 2 off in each still passes and 7
        // off in one fails.
        EXPECT_LE(std::abs(shown.red() - expected.red()) + std::abs(shown.green() - expected.green()) +
                      std::abs(shown.blue() - expected.blue()),
                  6)
            << "well " << i;
    }
}

TEST_F(PreferencesWindowScreenshotTest, TheThemesTabPreviewsALightAndADarkOutline)
{
    host::HostWindow* h = openPreferences();
    ASSERT_NE(h, nullptr);
    click(h, QRectF(placeOf(h, toolbarButton(5))).center());
    settle();
    const QImage image = h->grab().toImage();
    // Average grey from 0 to 255. QRect's right() and bottom() lie inside the rectangle, hence <=.
    // An empty rectangle adds nothing and is divided by 1, giving 0 instead of a division by zero.
    auto meanGrey = [&](const QRect& r) {
        long sum = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                sum += qGray(image.pixel(x, y));
        return sum / std::max(1, r.width() * r.height());
    };
    const long light = meanGrey(placeOf(h, controller->themePreviewLight()));
    const long dark = meanGrey(placeOf(h, controller->themePreviewDark()));
    // The two are compared with each other, so no exact theme colour is needed: with a dark mean
    // of 50 the light one must be at least 111.
    EXPECT_GT(light, dark + 60) << "light " << light << ", dark " << dark;
    EXPECT_GT(inkIn(image, placeOf(h, controller->themePreviewLight())), 2000) << "sample rows are drawn";
}

TEST_F(PreferencesWindowScreenshotTest, ClickingACheckboxOnTheDesktopStoresItsPreference)
{
    host::HostWindow* h = openPreferences();
    ASSERT_NE(h, nullptr);
    auto box = std::dynamic_pointer_cast<platform::Button>(controller->controlForKey(QStringLiteral("fullscreenClock")));
    // The starting value is read and its opposite expected, so the test holds whichever way the
    // default is set.
    const bool before = KQAppPrefsController().getPrefBoolForKey(QStringLiteral("fullscreenClock"));
    const QRect place = placeOf(h, box);
    // 8 pixels in from the left lands on the box and not on the title beside it.
    click(h, QPointF(place.left() + 8, place.center().y()));
    settle();
    EXPECT_EQ(KQAppPrefsController().getPrefBoolForKey(QStringLiteral("fullscreenClock")), !before);
}

}  // namespace
