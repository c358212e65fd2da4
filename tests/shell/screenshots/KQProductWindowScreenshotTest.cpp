/*
 * These tests show the product window and the what's-new window on the desktop, click through them
 * and judge grabbed images by colour and by the amount of ink in a place. ControllerScreenshotTest
 * holds the window controller and puts its window away, while the product fixture adds the
 * conversion from view to image places and a grab that repeats until a condition holds. Steps
 * slide and texts fade in, so each test waits for the movement to end before it clicks or
 * measures. Places are worked out in window coordinates with y upward and then turned into the
 * host widget's coordinates.
 */
#include "tests/host/qt/HostFixture.h"
#include "tests/host/qt/Screenshots.h"

#include "foundation/KQAppPrefsController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/drawing/AnimationContext.h"
#include "shell/KQApplicationDelegate.h"
#include "shell/KQBubbleView.h"
#include "shell/KQMenuHelperController.h"
#include "shell/KQOutlineStylePreviewView.h"
#include "shell/KQProductWindowController.h"
#include "shell/KQWhatsNewWindowController.h"

#include <QImage>

namespace {

using screenshots::inkIn;

// Loose bounds, so that smoothing and small colour differences do not matter: (0, 122, 255)
// passes, while white fails on its red of 255.
bool isBlue(const QColor& c)
{
    return c.blue() > 200 && c.red() < 80;
}

// A window controller's window on the desktop, put away after the test.
template <class Controller>
class ControllerScreenshotTest : public HostFixture {
protected:
    void TearDown() override
    {
        // A test can stop before it has made a controller or loaded the window, so both are
        // checked before the window is ordered out.
        if (controller && controller->isWindowLoaded())
            controller->window()->orderOut();
        controller.reset();
        HostFixture::TearDown();
    }
    // Empty until the test sets it. A controller taken from elsewhere must be stored here too, or
    // its window would stay open after the test.
    std::shared_ptr<Controller> controller;
};

class ProductWindowScreenshotTest : public ControllerScreenshotTest<KQProductWindowController> {
protected:
    template <class V>
    QRect placeOf(host::HostWindow* h, const std::shared_ptr<V>& view) const
    {
        // Converting to a null view gives window coordinates, and toWidget turns those into the
        // widget's. The result is rounded outward to whole pixels, so no edge of the view is cut
        // off.
        return h->toWidget(view->convertRect_toView(view->bounds(), nullptr)).toAlignedRect();
    }
    // Grabs until the condition on the image holds (the host paints on its own time).
    QImage grabWhen(host::HostWindow* h, const std::function<bool(const QImage&)>& drawn)
    {
        // Declared outside the wait so that the last grab survives it. After 5 seconds without
        // success that image is returned all the same, and the caller's own checks report what is
        // wrong.
        QImage image;
        waitFor(
            [&] {
                controller->window()->contentView()->setNeedsDisplay(true);
                image = h->grab().toImage();
                return drawn(image);
            },
            5000);
        return image;
    }
    // The preview's row 0 stroke, in the desktop window.
    QRect rowBand(host::HostWindow* h, const std::shared_ptr<KQOutlineStylePreviewView>& preview, int row) const
    {
        // A band 12 high around the row's centre, from 30% to 80% of the width, with 28 between
        // rows. For a 300 by 200 preview, row 0 has its centre at 170 and spans 164 to 176 over x
        // 90 to 240; row 1 spans 136 to 148.
        const platform::Rect r(preview->frame().width() * 0.3, preview->frame().height() * 0.85 - 28 * row - 6,
                               preview->frame().width() * 0.5, 12);
        return h->toWidget(preview->convertRect_toView(r, nullptr)).toAlignedRect();
    }
};

TEST_F(ProductWindowScreenshotTest, TheTitleStepThenTheStyleStepAreDrivenByRealClicks)
{
    // Defaults are written before the controller is made, so the window starts from known
    // preferences.
    KQAppPrefsController().writeFirstPartyDefaultsNonDestructive();
    controller = KQProductWindowController::make();
    controller->window()->makeKeyAndOrderFront();
    controller->window()->center();
    controller->introAnimation();
    host::HostWindow* h = hostOf(controller->window());
    ASSERT_NE(h, nullptr);
    auto& o = controller->outlets();
    // These places are taken once and kept: the icon's is measured again after the step has
    // changed, to show that the title is gone.
    const QRect icon = placeOf(h, o.kqIcon.lock());
    const QRect tagline = placeOf(h, o.welcomeTagline.lock());
    const QRect button = placeOf(h, o.getStartedButton.lock());

    QImage image = grabWhen(h, [&](const QImage& i) { return isBlue(i.pixelColor(icon.center())); });
    screenshots::save(image, QStringLiteral(KQ_SHELL_SCREENSHOT_DIR), QStringLiteral("product-window-title"), 2);
    EXPECT_TRUE(isBlue(image.pixelColor(icon.center() + QPoint(0, 30)))) << "the icon's plate";
    EXPECT_GT(inkIn(image, tagline), 2000) << "the tagline";
    EXPECT_GT(inkIn(image, button), 1000) << "the get-started button";
    // Nothing of the other steps shows yet.
    auto preview = o.outlineStylePreview.lock();
    EXPECT_EQ(inkIn(image, QRect(0, 0, image.width(), 40)), 0);

    click(h, QRectF(button).center());
    const auto& style = controller->views().outlineStyleView;
    // The step has arrived when its view sits at the origin and has lost its shadow. Places taken
    // earlier would belong to a view still on the move, and clicks would miss.
    ASSERT_TRUE(waitFor([&] { return style->frame().origin == platform::Point(0, 0) && !style->shadow(); }));
    image = grabWhen(h, [&](const QImage& i) { return isBlue(i.pixelColor(rowBand(h, preview, 0).center())); });
    screenshots::save(image, QStringLiteral(KQ_SHELL_SCREENSHOT_DIR), QStringLiteral("product-window-style"), 2);
    EXPECT_TRUE(isBlue(image.pixelColor(rowBand(h, preview, 0).center()))) << "the sample's first row";
    EXPECT_LT(inkIn(image, icon), inkIn(image, placeOf(h, preview))) << "the title has gone";

    // A real click on the checkboxes choice puts ticks into the sample.
    const QRect checkboxes = placeOf(h, o.styleCheckboxesCheckbox.lock());
    // The right 16% of the preview, 24 high and centred on row 0: in a 300 by 200 preview it spans
    // x 252 to 300 and y 158 to 182.
    const platform::Rect tickBox(preview->frame().width() * 0.84, preview->frame().height() * 0.85 - 12,
                                 preview->frame().width() * 0.16, 24);
    const QRect tick = h->toWidget(preview->convertRect_toView(tickBox, nullptr)).toAlignedRect();
    // The area may already hold some ink, so the tick is proved by the increase and not by a
    // total.
    const long ticksBefore = inkIn(image, tick);
    // Aims 8 pixels in from the left edge, at the box itself, because the control also spans its
    // title.
    click(h, QPointF(checkboxes.left() + 8, checkboxes.center().y()));
    settle();
    EXPECT_TRUE(preview->hasCheckboxes());
    image = grabWhen(h, [&](const QImage& i) { return inkIn(i, tick) > ticksBefore + 300; });
    screenshots::save(image, QStringLiteral(KQ_SHELL_SCREENSHOT_DIR), QStringLiteral("product-window-style-checkboxes"),
                      2);
    EXPECT_GT(inkIn(image, tick), ticksBefore + 300) << "a tick at the end of the first row";

    // Start Using stores the choices and closes the window.
    click(h, QRectF(placeOf(h, controller->views().outlineStyleView->subviews().back())).center());
    settle();
    // Read through new preference controllers, so the values must have been stored and not just
    // kept by the window.
    EXPECT_TRUE(KQAppPrefsController().getPrefBoolForKey(QStringLiteral("defaultEnableCheckboxes")));
    EXPECT_EQ(KQAppPrefsController().getPrefIntForKey(QStringLiteral("editorHideItemIndicatorsCondition")), 2);
    EXPECT_FALSE(controller->window()->isVisible());
}

TEST_F(ProductWindowScreenshotTest, HelpShowsTheScreencastStepAndItsNextButtonPassesTheBrowserStep)
{
    auto helper = KQMenuHelperController::make();
    helper->pushHelp(nullptr);
    // The helper makes this controller; keeping it in the fixture lets grabWhen redraw its window
    // and TearDown close it.
    controller = helper->productWindowController();
    host::HostWindow* h = hostOf(controller->window());
    ASSERT_NE(h, nullptr);
    const auto& v = controller->views();
    // Relies on the Next button being the step's last subview. Another kind of view there gives
    // null and stops the test.
    auto next = std::dynamic_pointer_cast<platform::Button>(v.screencastView->subviews().back());
    ASSERT_NE(next, nullptr);
    const QRect nextPlace = placeOf(h, next);
    QImage image = grabWhen(h, [&](const QImage& i) { return inkIn(i, nextPlace) > 1000; });
    screenshots::save(image, QStringLiteral(KQ_SHELL_SCREENSHOT_DIR), QStringLiteral("product-window-help"), 2);
    EXPECT_GT(inkIn(image, nextPlace), 1000) << "the screencast step's Next button";
    const QRect icon = placeOf(h, controller->outlets().kqIcon.lock());
    // The same point, 30 below the icon's centre, is blue in the title step, so a title left
    // behind would show here.
    EXPECT_FALSE(isBlue(image.pixelColor(icon.center() + QPoint(0, 30)))) << "no title behind it";

    click(h, QRectF(nextPlace).center());
    const auto& pinboard = v.pinboardextensionView;
    ASSERT_TRUE(waitFor([&] { return pinboard->frame().origin == platform::Point(0, 0) && !pinboard->shadow(); }));
    // Without a superview the browser step is not in the window at all, rather than merely covered
    // by the pinboard step.
    EXPECT_EQ(v.markerextensionView->superview(), nullptr) << "the browser step is passed by";
    auto heading = pinboard->subviews().front();
    image = grabWhen(h, [&](const QImage& i) { return inkIn(i, placeOf(h, heading)) > 2000; });
    screenshots::save(image, QStringLiteral(KQ_SHELL_SCREENSHOT_DIR), QStringLiteral("product-window-pinboard"), 2);
    EXPECT_GT(inkIn(image, placeOf(h, heading)), 2000) << "the pinboard step's heading";
}

using WhatsNewScreenshotTest = ControllerScreenshotTest<KQWhatsNewWindowController>;

TEST_F(WhatsNewScreenshotTest, TheBubblesAndTheTextEndUpVisible)
{
    controller = KQWhatsNewWindowController::make();
    controller->showWindow();
    host::HostWindow* h = hostOf(controller->window());
    ASSERT_NE(h, nullptr);
    auto info = controller->infoLabelBottom.lock();
    // Waits for the bottom label and the text of one bubble to be fully opaque and for no
    // animation to be running, since the other bubbles could still be moving or fading.
    ASSERT_TRUE(waitFor(
        [&] {
            return info->alphaValue() == 1 && controller->bubbleBottomRight.lock()->subviews()[0]->alphaValue() == 1 &&
                   platform::AnimationContext::runningAnimations().empty();
        },
        6000));
    QImage image;
    // The alpha values can be final before the host has painted them, so the grab is repeated
    // until the label's ink appears. The result is not tested here; the checks below judge the
    // last image.
    waitFor(
        [&] {
            controller->window()->contentView()->setNeedsDisplay(true);
            image = h->grab().toImage();
            return inkIn(image, h->toWidget(info->convertRect_toView(info->bounds(), nullptr)).toAlignedRect()) > 1000;
        },
        3000);
    screenshots::save(image, QStringLiteral(KQ_SHELL_SCREENSHOT_DIR), QStringLiteral("whats-new"), 2);
    const QColor ground = screenshots::windowBackground();
    for (const auto& weak : {controller->bubbleTopLeft, controller->bubbleBottomLeft, controller->bubbleCenter,
                             controller->bubbleTopRight, controller->bubbleBottomRight}) {
        auto bubble = weak.lock();
        const QRect place = h->toWidget(bubble->convertRect_toView(bubble->bounds(), nullptr)).toAlignedRect();
        // The plate: grey, darker than the window, just inside its rounded corner.
        const QColor plate = image.pixelColor(place.left() + 24, place.bottom() - 6);
        EXPECT_LT(plate.lightness(), ground.lightness() - 20) << bubble->subviews()[0]->className().toStdString();
        EXPECT_LT(std::abs(plate.red() - plate.blue()), 16) << "grey";
        // The inset leaves out the plate's edges, so the ink counted comes from inside the bubble.
        EXPECT_GT(inkIn(image, place.adjusted(12, 8, -12, -8)), 3000) << "its text";
    }
    const auto button = controller->getStartedButton.lock();
    const QRect place = h->toWidget(button->convertRect_toView(button->bounds(), nullptr)).toAlignedRect();
    EXPECT_GT(inkIn(image, place), 1000);

    // A real click on it closes the window, as the Close command would.
    auto delegate = KQApplicationDelegate::make();
    // The delegate is in place before the click, and the local pointer keeps it alive until the
    // test ends.
    platform::Application::sharedApplication().setDelegate(delegate);
    click(h, QRectF(place).center());
    settle();
    EXPECT_FALSE(controller->window()->isVisible());
}

}  // namespace
