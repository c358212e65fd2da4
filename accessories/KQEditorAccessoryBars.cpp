/*
 * Connects an editor's accessory bar service to the controller that does the stacking. Views
 * arrive as the service's general pointer type, are cast to KQEditorAccessoryView and are handed
 * on, while geometry and animation stay in the controller. In the other direction the controller
 * reports an emptied stack back to this object as its delegate. The bars own controller and
 * adapter and refer to the editor weakly.
 */
#include "accessories/KQEditorAccessoryBars.h"

#include "accessories/KQCategoriesViewController.h"
#include "accessories/KQEditorAccessoriesAdapter.h"
#include "accessories/KQEditorAccessoryView.h"
#include "accessories/KQEditorAccessoryViewsController.h"
#include "editor/KQEditorViewController.h"

namespace {

// Null for a null pointer and for a view of another type; the controller's add and remove methods
// ignore a null view.
std::shared_ptr<KQEditorAccessoryView> asAccessoryView(const KQAccessoryBarsService::ViewPtr& view)
{
    return std::dynamic_pointer_cast<KQEditorAccessoryView>(view);
}

}  // namespace

std::shared_ptr<KQEditorAccessoryBars> KQEditorAccessoryBars::make(const std::shared_ptr<KQEditorViewController>& editor)
{
    auto bars = std::make_shared<KQEditorAccessoryBars>();
    bars->editor_ = editor;
    bars->adapter_ = std::make_shared<KQEditorAccessoriesAdapter>(editor);
    bars->controller_ = std::make_shared<KQEditorAccessoryViewsController>();
    // The controller keeps its editor and delegate weakly, so adapter_ in the bars is what keeps
    // the adapter alive, and the link back to the bars forms no ownership cycle.
    bars->controller_->setEditor(bars->adapter_);
    bars->controller_->setDelegate(bars);
    return bars;
}

std::shared_ptr<KQEditorAccessoryViewsController> KQEditorAccessoryBars::controllerOf(const KQEditorViewController& editor)
{
    // An editor whose bars service is of another type, or that has none, gives null.
    const auto bars = std::dynamic_pointer_cast<KQEditorAccessoryBars>(editor.accessoryViewsController());
    return bars ? bars->controller() : nullptr;
}

KQAccessoryBarsService::ViewPtr KQEditorAccessoryBars::makeAccessoryView(platform::Rect frame, unsigned longevity)
{
    // The view is only created here; it is docked by a later add or show call.
    auto view = std::make_shared<KQEditorAccessoryView>(frame);
    view->setLongevity(longevity);
    return view;
}

void KQEditorAccessoryBars::addAccessoryViewTop(const ViewPtr& view)
{
    controller_->addAccessoryViewTop(asAccessoryView(view));
}

void KQEditorAccessoryBars::removeAccessoryViewTop(const ViewPtr& view, bool animated)
{
    controller_->removeAccessoryViewTop(asAccessoryView(view), animated);
}

void KQEditorAccessoryBars::showAccessoryViewExclusivelyTop(const ViewPtr& view)
{
    // Checked here because the controller clears the stack before it adds: a null view passed on
    // would remove the present views and show nothing in their place.
    if (const auto accessory = asAccessoryView(view))
        controller_->showAccessoryViewExclusivelyTop(accessory);
}

void KQEditorAccessoryBars::addAccessoryViewBottom(const ViewPtr& view, bool animated)
{
    controller_->addAccessoryViewBottom(asAccessoryView(view), animated);
}

void KQEditorAccessoryBars::removeAccessoryViewBottom(const ViewPtr& view, bool animated)
{
    controller_->removeAccessoryViewBottom(asAccessoryView(view), animated);
}

void KQEditorAccessoryBars::showAccessoryViewExclusivelyBottom(const ViewPtr& view, bool animated)
{
    if (const auto accessory = asAccessoryView(view))
        controller_->showAccessoryViewExclusivelyBottom(accessory, animated);
}

bool KQEditorAccessoryBars::accessoryViewVisible(const ViewPtr& view) const
{
    const auto accessory = asAccessoryView(view);
    return accessory && controller_->accessoryViewVisible(accessory);
}

void KQEditorAccessoryBars::removeAccessoryViewsWithUntilItemActivationLongevity()
{
    controller_->removeAccessoryViewsWithUntilItemActivationLongevity();
}

void KQEditorAccessoryBars::removeAccessoryViewsWithUntilOtherAccessoryViewAppearsLongevity()
{
    controller_->removeAccessoryViewsWithUntilOtherAccessoryViewAppearsLongevity();
}

void KQEditorAccessoryBars::accessoryViewControllerDidRemoveLastTopView(KQEditorAccessoryViewsController&) {}

void KQEditorAccessoryBars::accessoryViewControllerDidRemoveLastBottomView(KQEditorAccessoryViewsController&)
{
    // Also runs in the middle of an exclusive show, when the old views have left and the new one
    // is not yet docked.
    const auto editor = editor_.lock();
    if (const auto categories =
            editor ? std::dynamic_pointer_cast<KQCategoriesViewController>(editor->categoriesController()) : nullptr)
        categories->redrawCategoriesFooter();
}
