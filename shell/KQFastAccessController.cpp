/*
 * Shows the tray icon and drives the popover that belongs to it. Clicks on the icon arrive through
 * menuletClicked, and both kinds end in leftButtonHandler, which opens or closes according to
 * whether the popover is shown. Closing also replaces the popover with a new one around the same
 * content controller, so that controller has to exist first. The icon can come and go separately
 * from the popover.
 */
#include "shell/KQFastAccessController.h"

#include "platform/core/base/Log.h"
#include "platform/ui/controls/Popover.h"
#include "platform/ui/controls/StatusBar.h"
#include "platform/ui/views/Application.h"
#include "shell/KQMenulet.h"
#include "shell/KQPopoverController.h"

std::shared_ptr<KQFastAccessController> KQFastAccessController::make()
{
    std::shared_ptr<KQFastAccessController> controller(new KQFastAccessController());
    // The order matters: closePopover uses the content controller that setup creates. Neither can
    // run in the constructor, since setup needs a shared pointer to this object.
    controller->setup();
    controller->closePopover();
    return controller;
}

KQFastAccessController::~KQFastAccessController()
{
    // The popover holds its content controller, which holds the popover.
    if (viewController_)
        viewController_->setPopover(nullptr);
}

void KQFastAccessController::setup()
{
    // Safe to repeat: openPopover calls this as well, and an existing content controller is kept.
    if (viewController_)
        return;
    viewController_ = KQPopoverController::make();
    viewController_->setDelegate(sharedAs<KQFastAccessController>());
    viewController_->popover()->setAnimates(false);
}

void KQFastAccessController::showMenulet()
{
    auto& bar = platform::StatusBar::systemStatusBar();
    if (!bar.isAvailable() && !trayUnavailableLogged_) {
        // Said once; the hot key still opens the popover, at the pointer.
        platform::log(QStringLiteral("tray not available: this desktop shows no tray icons, so the quick access "
                                     "opens only with its shortcut"));
        trayUnavailableLogged_ = true;
    }
    if (item_)
        return;  // already shown: a second icon would be a stray one
    // The bar's thickness serves as both width and height, which makes the icon square.
    const double thickness = bar.thickness();
    item_ = bar.statusItemWithLength(thickness);
    menulet_ = std::make_shared<KQMenulet>(platform::Rect(0, 0, thickness, thickness));
    menulet_->setDelegate(sharedAs<KQFastAccessController>());
    item_->setView(menulet_);
    item_->setHighlightMode(false);
    menulet_->prepareImage();
    item_->noteNeedsDisplay();
}

void KQFastAccessController::removeMenulet()
{
    if (!item_)
        return;
    platform::StatusBar::systemStatusBar().removeStatusItem(item_);
    // Clearing the item is what lets a later showMenulet create an icon again.
    item_.reset();
}

void KQFastAccessController::leftButtonHandler()
{
    active_ = !active_;
    // The popover's own state decides, not active_, because a transient popover can also close
    // without a call to closePopover.
    if (!viewController_->popover()->isShown()) {
        openPopover();
        // The content is refreshed on each opening, after the popover has been asked to show.
        viewController_->reloadContent();
    } else {
        closePopover();
    }
}

void KQFastAccessController::rightButtonHandler()
{
    leftButtonHandler();
}

void KQFastAccessController::openPopover()
{
    setup();
    if (menulet_)
        viewController_->popover()->showRelativeToRect_ofView_preferredEdge(menulet_->frame(), menulet_,
                                                                            platform::RectEdge::MinY);
    // The home window goes once the popover has the keyboard: the other way
    // round the desktop would hand the focus away and so close the popover.
    if (auto delegate = std::dynamic_pointer_cast<KQApplicationDelegate>(
            platform::Application::sharedApplication().delegate()))
        delegate->closeOverviewWindow();
}

void KQFastAccessController::closePopover()
{
    // Whatever leftButtonHandler did to the flag, closing ends with it false, and the redraw below
    // lets the icon follow.
    active_ = false;
    if (auto popover = viewController_->popover())
        popover->performClose();
    if (menulet_)
        menulet_->setNeedsDisplay(true);
    // Every opening starts from a fresh, closed popover.
    auto popover = std::make_shared<platform::Popover>();
    popover->setContentViewController(viewController_);
    popover->setAnimates(false);
    popover->setBehavior(platform::PopoverBehavior::Transient);
    viewController_->setPopover(popover);
}

void KQFastAccessController::menuletClicked(int clickCode)
{
    if (clickCode == LeftButton)
        leftButtonHandler();
    else
        rightButtonHandler();
}

// Any button in the popover closes it, whatever the action.
void KQFastAccessController::popover_didClickButtonForAction(KQPopoverController*, unsigned)
{
    closePopover();
}
