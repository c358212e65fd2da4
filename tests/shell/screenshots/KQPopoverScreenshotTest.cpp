/*
 * These tests drive the status icon and its popover as a user does on the desktop: an activation
 * goes through the tray bridge, the popover's host window is found and grabbed, and real clicks or
 * keys go into it. SetUp writes two drafts and shows the icon, and a test then calls activate
 * before popoverWindow, which waits for the popover to be filled. Icon places are given in
 * platform coordinates, where y grows upward, and checked in Qt coordinates, where it grows
 * downward. Results arrive through the event loop, so the tests settle or wait before they check.
 */
#include "tests/host/qt/Screenshots.h"
#include "tests/shell/screenshots/DocumentsHostFixture.h"

#include "documents/KQDocument.h"
#include "host/qt/HostPopovers.h"
#include "host/qt/QtStatusBar.h"
#include "host/qt/ScreenGeometry.h"
#include "platform/core/runtime/Dispatch.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Popover.h"
#include "platform/ui/controls/SearchField.h"
#include "platform/ui/controls/StatusItem.h"
#include "platform/ui/documents/DocumentController.h"
#include "platform/ui/interaction/InteractionBroker.h"
#include "platform/ui/views/Screen.h"
#include "shell/KQFastAccessController.h"
#include "shell/KQPopoverController.h"
#include "shell/home/KQDocumentDrawerContentView.h"
#include "shell/home/KQDocumentDrawerItemViewController.h"
#include "shell/home/KQMiniatureDocumentView.h"

#include <QImage>
#include <QTest>

namespace {

// The quick access through the desktop host: the tray bridge takes the
// icon's clicks, the popover opens as a popup window beside the icon.
class KQPopoverScreenshotTest : public DocumentsHostFixture {
protected:
    void SetUp() override
    {
        DocumentsHostFixture::SetUp();
        // Both drafts exist before the controller is made. Groceries has the later time and is
        // expected as the first tile, although Garden would come first by name.
        HomeFixture::writeOutline(HomeFixture::draftsFolder(), "Groceries.kq2doc",
                                  HomeFixture::outline({"Milk", "Eggs", "Bread"}, "Groceries"), "10:00");
        HomeFixture::writeOutline(HomeFixture::draftsFolder(), "Garden.kq2doc",
                                  HomeFixture::outline({"Roses", "Beans"}, "Garden"), "09:00");
        fastAccess = KQFastAccessController::make();
        fastAccess->showMenulet();
        bridge = host::QtStatusBar::current();
    }
    void TearDown() override
    {
        // Queued work runs out while the controller still exists; then the popover closes, the
        // icon goes and the controller is released, all before the base fixture is taken down.
        platform::waitForIdle();
        fastAccess->closePopover();
        fastAccess->removeMenulet();
        fastAccess.reset();
        DocumentsHostFixture::TearDown();
    }

    // The popover's desktop window once it shows with both drafts drawn.
    host::HostWindow* popoverWindow()
    {
        auto content = fastAccess->viewController();
        // Being shown is not enough: the two tiles must also be drawn, or a grab could catch an
        // empty drawer.
        const bool filled =
            waitFor([&] { return content->popover()->isShown() && tilesDrawn(*content->draftsDrawerView(), 2); });
        // EXPECT and not ASSERT, since GoogleTest's fatal assertions only work in functions
        // returning void. The callers stop on a null window instead.
        EXPECT_TRUE(filled);
        // Other windows may be open in the application, so the right one is found by asking which
        // popover a host window belongs to.
        for (const auto& window : platform::Application::sharedApplication().windows())
            if (window->isVisible() && host::HostPopovers::popoverOf(window.get()) == content->popover().get()) {
                // Asks for a full redraw and lets it happen, so that the caller can grab the
                // window right away.
                window->contentView()->setNeedsDisplay(true);
                settle();
                return hostOf(window);
            }
        return nullptr;
    }
    // Returns the bridge's answer, which is false for an activation it does not pass on, such as a
    // double click. Events are settled first, so the caller sees the effect of the click.
    bool activate(QSystemTrayIcon::ActivationReason reason, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const bool reached = bridge->activate(*fastAccess->item(), reason, modifiers);
        settle();
        return reached;
    }

    std::shared_ptr<KQFastAccessController> fastAccess;
    // Not owned. It may be null, so each test asserts it before the first activation.
    host::QtStatusBar* bridge = nullptr;
};

TEST_F(KQPopoverScreenshotTest, ThePopoverOpensBelowATopIconAndAClickOnADraftOpensIt)
{
    ASSERT_TRUE(bridge);
    const QImage icon = bridge->iconImage(*fastAccess->item());
    ASSERT_FALSE(icon.isNull());
    screenshots::save(icon, KQ_SHELL_SCREENSHOT_DIR, "tray-icon", 8);
    // Counts the pixels that are more than half opaque. The two bounds catch both an empty icon
    // and a filled square: in a 22 by 22 image the count would have to lie between 13 and 241.
    int opaque = 0;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            opaque += qAlpha(icon.pixel(x, y)) > 128 ? 1 : 0;
    EXPECT_GT(opaque, 12) << "the house is drawn into the icon";
    EXPECT_LT(opaque, icon.width() * icon.height() / 2) << "on a clear ground";

    const platform::Rect screen = platform::Screen::mainScreen().frame();
    // The icon's top edge is 2 below the top of the screen and it is 22 high, so there is room for
    // the popover underneath.
    const platform::Rect iconRect(screen.maxX() - 300, screen.maxY() - 24, 22, 22);
    fastAccess->item()->setScreenFrame(iconRect);
    ASSERT_TRUE(activate(QSystemTrayIcon::Trigger));
    host::HostWindow* h = popoverWindow();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->isActiveWindow()) << "it has the keyboard, for its search field";
    // Right below the icon, centred on it.
    const QRect iconOnQt = host::ScreenGeometry::toQt(iconRect);
    const QRect placed = h->geometry();
    // QRect::bottom() is the last row inside the rectangle, so the row below it is bottom() + 1.
    // An icon on Qt rows 2 to 23 puts the popover's top at 24.
    EXPECT_EQ(placed.top(), iconOnQt.bottom() + 1);
    EXPECT_NEAR(placed.center().x(), iconOnQt.center().x(), 1);
    EXPECT_EQ(placed.size(), QSize(int(KQPopoverController::ViewWidth), int(KQPopoverController::ViewHeight)));

    const QImage image = h->grab().toImage();
    screenshots::save(image, KQ_SHELL_SCREENSHOT_DIR, "tray-popover", 1);
    auto content = fastAccess->viewController();
    const auto drafts = content->draftsDrawerView()->documentItems();
    EXPECT_EQ(drafts[0]->labelText(), "Groceries");
    for (const auto& tile : drafts) {
        const QRect page = placeOf(h, tile->miniatureDocView());
        EXPECT_TRUE(image.rect().contains(page)) << "the tile is inside the popover";
        EXPECT_GT(screenshots::inkIn(image, page), 0);
    }
    EXPECT_GT(screenshots::inkIn(image, placeOf(h, content->newOutlineButton())), 0);
    // Shrunk by 2 on each side to leave out the field's border.
    const QRect field = placeOf(h, content->searchField()).adjusted(2, 2, -2, -2);
    EXPECT_EQ(image.pixelColor(field.center()), QColor(Qt::white)) << "the search field's white box";
    // One shrunken height below the centre lies outside the field: with a field 22 high the step
    // is 18, which ends 7 below its edge. The ground there must differ from white, or the check
    // above would prove nothing.
    EXPECT_NE(image.pixelColor(field.center() + QPoint(0, field.height())), QColor(Qt::white));

    // A real click on the first draft opens it; the popover goes.
    click(h, QRectF(placeOf(h, drafts[0]->miniatureDocView())).center());
    ASSERT_TRUE(waitFor([this] { return controller->documents().size() == 1; }));
    EXPECT_EQ(controller->documents()[0]->displayName(), "Groceries");
    EXPECT_TRUE(waitFor([&] { return !content->popover()->isShown() && !h->isVisible(); }));
}

TEST_F(KQPopoverScreenshotTest, AtTheBottomEdgeItOpensAboveAndItsButtonMakesANewOutline)
{
    ASSERT_TRUE(bridge);
    const platform::Rect screen = platform::Screen::mainScreen().frame();
    // The icon's centre is 19 from the right edge, so a centred popover wider than 38 would leave
    // the screen and has to be moved left.
    const platform::Rect iconRect(screen.maxX() - 30, screen.origin.y + 2, 22, 22);
    fastAccess->item()->setScreenFrame(iconRect);
    // Right and middle clicks open it as a left click does.
    ASSERT_TRUE(activate(QSystemTrayIcon::Context));
    host::HostWindow* h = popoverWindow();
    ASSERT_NE(h, nullptr);
    const QRect iconOnQt = host::ScreenGeometry::toQt(iconRect);
    const QRect placed = h->geometry();
    EXPECT_EQ(placed.bottom() + 1, iconOnQt.top()) << "no room below: above the icon";
    EXPECT_LE(placed.right(), host::ScreenGeometry::toQt(screen).right()) << "kept on the screen";
    screenshots::save(h->grab().toImage(), KQ_SHELL_SCREENSHOT_DIR, "tray-popover-above", 1);

    // The same click toggles: this one closes the open popover and the next opens it again. The
    // window is then looked up afresh instead of relying on the old pointer.
    ASSERT_TRUE(activate(QSystemTrayIcon::MiddleClick));
    EXPECT_TRUE(waitFor([&] { return !fastAccess->viewController()->popover()->isShown(); }));
    ASSERT_TRUE(activate(QSystemTrayIcon::MiddleClick));
    h = popoverWindow();
    ASSERT_NE(h, nullptr);
    auto content = fastAccess->viewController();
    click(h, QRectF(placeOf(h, content->newOutlineButton())).center());
    ASSERT_TRUE(waitFor([this] { return controller->documents().size() == 1; }));
    EXPECT_FALSE(controller->documents()[0]->fileURL()) << "an untitled outline";
    EXPECT_TRUE(waitFor([&] { return !content->popover()->isShown(); }));
}

TEST_F(KQPopoverScreenshotTest, ItClosesWhenTheKeyboardGoesToAnotherWindow)
{
    ASSERT_TRUE(bridge);
    ASSERT_TRUE(activate(QSystemTrayIcon::Trigger));
    host::HostWindow* h = popoverWindow();
    ASSERT_NE(h, nullptr);
    // Typing reaches its search field.
    auto content = fastAccess->viewController();
    click(h, QRectF(placeOf(h, content->searchField())).center());
    settle();
    QTest::keyClicks(h, QStringLiteral("gard"));
    settle();
    // A tile that the search leaves out may stay in documentItems(), so only tiles with a
    // superview count as shown. "gard" has to match "Garden" whatever the case, and not
    // "Groceries".
    QStringList shown;
    for (const auto& tile : content->draftsDrawerView()->documentItems())
        if (tile->view()->superview())
            shown << tile->labelText();
    EXPECT_EQ(shown, QStringList{"Garden"});

    auto other = showWindow(platform::Rect(100, 100, 300, 200));
    // The popover is judged only after the other window is really active, since losing the
    // keyboard is what should close it.
    ASSERT_TRUE(waitFor([&] { return hostOf(other)->isActiveWindow(); }));
    EXPECT_TRUE(waitFor([&] { return !content->popover()->isShown() && !h->isVisible(); }));
}

TEST_F(KQPopoverScreenshotTest, AltClickOnTheIconMakesAnOutlineWithoutThePopover)
{
    ASSERT_TRUE(bridge);
    // The modifier travels with the activation, so no key has to be held down on the desktop.
    ASSERT_TRUE(activate(QSystemTrayIcon::Trigger, Qt::AltModifier));
    ASSERT_TRUE(waitFor([this] { return controller->documents().size() == 1; }));
    EXPECT_FALSE(fastAccess->viewController()->popover()->isShown());
    // A double click has already been delivered as its first click.
    EXPECT_FALSE(activate(QSystemTrayIcon::DoubleClick));
    EXPECT_FALSE(fastAccess->viewController()->popover()->isShown());
}

}  // namespace
