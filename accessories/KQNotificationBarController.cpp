/*
 * Slides a one-line coloured message strip into a parent view from its top or bottom edge, and out
 * again after a fixed time or a click. One strip is reused: a message that arrives while it is
 * shown replaces text and colour in place and restarts the time. Hiding by timer and by click both
 * go through animateOut, which also tells the delegate.
 */
#include "accessories/KQNotificationBarController.h"

#include "accessories/KQNotificationBarControllerDelegate.h"
#include "accessories/KQNotificationBarView.h"
#include "foundation/KQColorHelper.h"
#include "platform/core/runtime/Timer.h"
#include "platform/core/text/Font.h"
#include "platform/ui/controls/TextField.h"

using platform::Color;
using namespace platform::AutoresizingMask;

namespace {

constexpr double kStripHeight = 23;
constexpr double kLabelHeight = 21;
constexpr double kDisplayTime = 2.0;
// Any other position value places the strip at the bottom edge.
constexpr unsigned kTopPosition = 0;

}  // namespace

KQNotificationBarController::KQNotificationBarController(const std::shared_ptr<platform::View>& parentView,
                                                         unsigned position, float marginLeft, float marginRight)
    : parentView_(parentView), notificationPosition_(position), marginLeft_(marginLeft), marginRight_(marginRight)
{
}

KQNotificationBarController::~KQNotificationBarController()
{
    stopTimer();
}

// Makes both views together, so a set notificationView_ also means a set bottomStatusTextField_.
void KQNotificationBarController::createStrip()
{
    notificationView_ = std::make_shared<KQNotificationBarView>();
    notificationView_->setNotificationBarController(sharedAs<KQNotificationBarController>());
    notificationView_->setAutoresizingMask(WidthSizable);

    bottomStatusTextField_ = std::make_shared<platform::TextField>();
    bottomStatusTextField_->setBezeled(false);
    bottomStatusTextField_->setDrawsBackground(false);
    bottomStatusTextField_->setEditable(false);
    bottomStatusTextField_->setSelectable(false);
    bottomStatusTextField_->setAlignment(platform::TextAlignment::Center);
    bottomStatusTextField_->setAutoresizingMask(WidthSizable | MinXMargin | MaxXMargin);
    bottomStatusTextField_->setFont(platform::Font::boldSystemFontOfSize(14));
    bottomStatusTextField_->setTextColor(Color::whiteColor());
}

void KQNotificationBarController::displayInBottomStatusView(const QString& text, const Color& color)
{
    if (!notificationView_)
        createStrip();
    notificationView_->setBackgroundColor(color);
    const auto parent = parentView_.lock();
    if (parent) {
        parent->addSubview(notificationView_);
        // The margins come off the parent's width as it is now: 800 with margins of 10 and 20
        // gives 770.
        notificationView_->setFrameSize(
            {parent->frame().size.width - (double(marginLeft_) + double(marginRight_)), kStripHeight});
    }
    QString shown = text;
    // The strip has the height of a single line, so line breaks become spaces.
    shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
    bottomStatusTextField_->setStringValue(shown);
    bottomStatusTextField_->setFrameSize({notificationView_->frame().size.width, kLabelHeight});
    bottomStatusTextField_->setFrameOrigin({double(marginLeft_), 0});
    notificationView_->addSubview(bottomStatusTextField_);

    if (!currentlyVisible_)
        animateIn();
    // Restarting gives the newest message its full time: a strip shown at 0 s and given new text
    // at 1.5 s hides at 3.5 s. The callback holds a weak pointer, so the timer does not keep the
    // controller alive.
    stopTimer();
    std::weak_ptr<KQNotificationBarController> weakSelf = sharedAs<KQNotificationBarController>();
    bottomStatusHidingTimer_ = platform::Timer::scheduledTimer(kDisplayTime, false, [weakSelf] {
        if (const auto self = weakSelf.lock())
            self->animateOut();
    });
}

void KQNotificationBarController::displayInBottomStatusView_HexColor(const QString& text, const QString& hexColor)
{
    displayInBottomStatusView(text, KQColorHelper::colorFromHexadecimalValue(hexColor));
}

void KQNotificationBarController::displayInBottomStatusViewGreen(const QString& text)
{
    displayInBottomStatusView_HexColor(text, QStringLiteral("#00E35C"));
}

void KQNotificationBarController::displayInBottomStatusViewBlue(const QString& text)
{
    displayInBottomStatusView_HexColor(text, QStringLiteral("#3392ff"));
}

void KQNotificationBarController::displayInBottomStatusViewRed(const QString& text)
{
    displayInBottomStatusView_HexColor(text, QStringLiteral("#fc4349"));
}

void KQNotificationBarController::displayInBottomStatusViewTransparent(const QString& text)
{
    // With the background fully transparent, the white text stands on whatever lies beneath the
    // strip.
    displayInBottomStatusView(text, Color::whiteColor().colorWithAlphaComponent(0));
}

void KQNotificationBarController::animateIn()
{
    // Set even when the parent is gone; the timer then still ends in animateOut and the delegate
    // is still told.
    currentlyVisible_ = true;
    const auto parent = parentView_.lock();
    if (!notificationView_ || !parent)
        return;
    const double height = notificationView_->frame().size.height;
    const double parentHeight = parent->frame().size.height;
    const bool top = notificationPosition_ == kTopPosition;
    // Jumps to just outside the edge, then lets the animator move it inside. In a parent 600 high
    // the strip of 23 goes from 600 to 577 at the top, or from -23 to 0 at the bottom.
    notificationView_->setFrameOrigin({double(marginLeft_), top ? parentHeight : -height});
    notificationView_->animator().setFrameOrigin({double(marginLeft_), top ? parentHeight - height : 0});
}

void KQNotificationBarController::animateOut()
{
    const auto parent = parentView_.lock();
    if (notificationView_ && parent) {
        const double height = notificationView_->frame().size.height;
        const bool top = notificationPosition_ == kTopPosition;
        notificationView_->animator().setFrameOrigin(
            {double(marginLeft_), top ? parent->frame().size.height : -height});
    }
    // Cleared before the delegate is called and without waiting for the animation, so a message
    // shown from finishedCurrectNotification slides in anew.
    currentlyVisible_ = false;
    if (const auto listener = delegate())
        listener->finishedCurrectNotification();
}

void KQNotificationBarController::clickedNotificationBar()
{
    if (!currentlyVisible_)
        return;
    // Must come before animateOut: the delegate may show the next message from there, and stopping
    // afterwards would cancel that message's timer.
    stopTimer();
    animateOut();
}

void KQNotificationBarController::stopTimer()
{
    if (bottomStatusHidingTimer_)
        bottomStatusHidingTimer_->invalidate();
    bottomStatusHidingTimer_.reset();
}
