/*
 * Opens the What's New window and runs its entrance. The factory makes sure a builder exists under
 * NibName, the name the constructor passes to the base class. Once the window has loaded, the
 * bubbles start one after another, while the text and the button stay invisible until a one-shot
 * timer fades them in together.
 */
#include "shell/KQWhatsNewWindowController.h"

#include "platform/core/runtime/Timer.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/drawing/AnimationContext.h"
#include "platform/ui/views/InterfaceFile.h"
#include "platform/ui/views/Window.h"
#include "shell/KQBubbleView.h"
#include "shell/KQWhatsNewInterfaceFile.h"

KQWhatsNewWindowController::KQWhatsNewWindowController() : platform::WindowController(NibName) {}

std::shared_ptr<KQWhatsNewWindowController> KQWhatsNewWindowController::make()
{
    if (!platform::InterfaceFile::hasBuilder(NibName))
        KQWhatsNewInterfaceFile::registerWhatsNewWindow();
    return std::make_shared<KQWhatsNewWindowController>();
}

void KQWhatsNewWindowController::windowDidLoad()
{
    platform::WindowController::windowDidLoad();
    if (auto w = window())
        w->setLevel(FloatingWindowLevel);
    // The delays all count from this moment. The last bubble starts at 0.9, before the text begins
    // to fade in at TextDelay, 1.6; a new delay should stay below that to keep the order.
    const std::pair<std::weak_ptr<KQBubbleView>, double> bubbles[] = {
        {bubbleTopLeft, 0.0}, {bubbleBottomLeft, 0.4}, {bubbleCenter, 0.5}, {bubbleTopRight, 0.7}, {bubbleBottomRight, 0.9}};
    for (const auto& [bubble, delay] : bubbles)
        if (auto b = bubble.lock())
            b->animateInWithDelay(delay);
    auto label = infoLabelBottom.lock();
    auto button = getStartedButton.lock();
    // Both must be invisible before the timer fires, or the fade to 1 would have nothing to show.
    if (label)
        label->setAlphaValue(0);
    if (button)
        button->setAlphaValue(0);
    // The views hold themselves; the timer needs nothing else alive.
    std::weak_ptr<platform::TextField> weakLabel = label;
    std::weak_ptr<platform::Button> weakButton = button;
    // The callback captures only weak pointers and not the controller, so it may fire after the
    // window is gone; a view that no longer exists is skipped.
    platform::Timer::scheduledTimer(TextDelay, false, [weakLabel, weakButton] {
        platform::AnimationContext::runAnimationGroup([&](platform::AnimationContext& context) {
            context.setDuration(1.0);
            if (auto l = weakLabel.lock())
                l->animator().setAlphaValue(1);
            if (auto b = weakButton.lock())
                b->animator().setAlphaValue(1);
        });
    });
}
