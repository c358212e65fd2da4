/*
 * Docks accessory views in two stacks and resizes the outline's scroll view to match. Adding first
 * sweeps out the views that yield to a newcomer, then places the view beyond the summed heights of
 * its stack and takes its height from the scroll view. Removing gives the height back, closes the
 * gap and tells the delegate if the stack is now empty. Coordinates start at the bottom, so the
 * top stack is measured down from the editor's height and the bottom one up from 0. The vectors
 * say what is shown; a view may remain a subview while it animates out.
 */
#include "accessories/KQEditorAccessoryViewsController.h"

#include "accessories/KQAccessoriesEditor.h"
#include "accessories/KQEditorAccessoryView.h"
#include "accessories/KQEditorAccessoryViewDelegate.h"
#include "accessories/KQEditorAccessoryViewsControllerDelegate.h"
#include "platform/ui/drawing/AnimationContext.h"

#include <algorithm>

using platform::AnimationContext;
using platform::Rect;
using platform::AutoresizingMask::MaxYMargin;
using platform::AutoresizingMask::MinYMargin;
using platform::AutoresizingMask::WidthSizable;

namespace {

// Used by the top stack alone; the bottom stack's animations keep their context's default
// duration.
constexpr double kTopSlideDuration = 0.2;

using ViewPtr = KQEditorAccessoryViewsController::ViewPtr;

// Compares pointers, so two views with equal content count as different.
bool holds(const std::vector<ViewPtr>& stack, const ViewPtr& view)
{
    return std::find(stack.begin(), stack.end(), view) != stack.end();
}

double sumOfHeights(const std::vector<ViewPtr>& stack)
{
    double sum = 0;
    for (const ViewPtr& view : stack)
        sum += view->frame().size.height;
    return sum;
}

// Through the animator when animated, so a screen shows the move.
void moveTo(const std::shared_ptr<platform::View>& view, Rect frame, bool animated)
{
    // Without a scroll view the bottom methods still compute a frame from an empty Rect, and it is
    // dropped here.
    if (!view)
        return;
    if (animated)
        view->animator().setFrame(frame);
    else
        view->setFrame(frame);
}

void leave(std::vector<ViewPtr>& stack, const ViewPtr& view)
{
    stack.erase(std::remove(stack.begin(), stack.end(), view), stack.end());
}

}  // namespace

void KQEditorAccessoryViewsController::addAccessoryViewTop(const ViewPtr& view)
{
    const auto ed = editor();
    // A view already docked is refused, or the scroll view would give up its height twice.
    if (!view || !ed || holds(top_, view))
        return;
    // Must come before the heights are summed, because the sweep can take views out of this stack.
    accessoryViewWillBeAdded();
    const auto editorView = ed->view();
    if (!editorView)
        return;
    const double stacked = sumOfHeights(top_);
    const double height = view->frame().size.height;
    const Rect bounds = editorView->frame();
    // In an editor 600 high with 40 already stacked, a view 30 high gets y 530, directly under the
    // others.
    view->setFrame({0, bounds.size.height - stacked - height, bounds.size.width, height});
    view->setAutoresizingMask(WidthSizable | MinYMargin);
    // The bottom edge is the one that faces the outline.
    view->drawLineTopNotBottom(false);
    editorView->addSubview(view);
    if (const auto scrollView = ed->editorScrollView()) {
        AnimationContext::runAnimationGroup([&](AnimationContext& context) {
            context.setDuration(kTopSlideDuration);
            const platform::Size size = scrollView->frame().size;
            // Only the height changes: with the origin fixed, the scroll view's top edge comes
            // down by the new view's height.
            scrollView->animator().setFrameSize({size.width, size.height - height});
        });
    }
    top_.push_back(view);
}

void KQEditorAccessoryViewsController::removeAccessoryViewTop(const ViewPtr& view, bool animated)
{
    // A second call for the same view stops here, so its height is given back once.
    if (!view || !holds(top_, view))
        return;
    // Told while the view is still in the stack, so accessoryViewVisible still answers true during
    // this call.
    if (const auto viewDelegate = view->delegate())
        viewDelegate->accessoryViewWillBeRemovedFromDisplay(*view);
    // Leaves the stack before the animation starts, so the view can be added again during the fade
    // and the completion can tell that it was.
    leave(top_, view);
    const double height = view->frame().size.height;
    const auto ed = editor();
    const auto scrollView = ed ? ed->editorScrollView() : nullptr;
    if (animated) {
        // The completion holds the controller weakly, so a running fade does not prolong its life,
        // but holds the view strongly until it is done with it.
        std::weak_ptr<KQEditorAccessoryViewsController> weakSelf = sharedAs<KQEditorAccessoryViewsController>();
        AnimationContext::runAnimationGroup(
            [&](AnimationContext& context) {
                context.setDuration(kTopSlideDuration);
                view->animator().setAlphaValue(0);
                if (scrollView) {
                    const platform::Size size = scrollView->frame().size;
                    scrollView->animator().setFrameSize({size.width, size.height + height});
                }
            },
            [weakSelf, view] {
                // Undoes the fade, so that the view is opaque when it is shown again.
                view->setAlphaValue(1);
                // Shown again while it faded out: it stays.
                const auto self = weakSelf.lock();
                if (!self || !holds(self->top_, view))
                    view->removeFromSuperview();
            });
    } else {
        if (scrollView) {
            const platform::Size size = scrollView->frame().size;
            scrollView->setFrameSize({size.width, size.height + height});
        }
        view->removeFromSuperview();
    }
    // Moves the remaining views up: with 30 and 20 stacked in a height of 600, removing the first
    // takes the second from y 550 to y 580.
    restackTop();
    if (top_.empty()) {
        if (const auto controllerDelegate = delegate())
            controllerDelegate->accessoryViewControllerDidRemoveLastTopView(*this);
    }
}

void KQEditorAccessoryViewsController::removeAllAccessoryViewsTop()
{
    // A copy, because each removal erases from top_ while the loop runs.
    const std::vector<ViewPtr> views = top_;
    for (const ViewPtr& view : views)
        removeAccessoryViewTop(view, false);
}

void KQEditorAccessoryViewsController::showAccessoryViewExclusivelyTop(const ViewPtr& view)
{
    // The removal is not animated, so the old views are detached before the new one is added. A
    // view that is already showing is taken out and docked again.
    removeAllAccessoryViewsTop();
    addAccessoryViewTop(view);
}

void KQEditorAccessoryViewsController::addAccessoryViewBottom(const ViewPtr& view, bool animated)
{
    const auto ed = editor();
    if (!view || !ed || holds(bottom_, view))
        return;
    accessoryViewWillBeAdded();
    const auto editorView = ed->view();
    if (!editorView)
        return;
    // The offset from the bottom edge, again read after the sweep. The footer is not part of it,
    // since the first view lies over the footer.
    const double stacked = sumOfHeights(bottom_);
    const double height = view->frame().size.height;
    view->setFrame({0, stacked, editorView->frame().size.width, height});
    view->setAutoresizingMask(WidthSizable | MaxYMargin);
    view->drawLineTopNotBottom(true);
    editorView->addSubview(view);

    const auto scrollView = ed->editorScrollView();
    Rect scrollFrame = scrollView ? scrollView->frame() : Rect();
    // With a footer of 20, a scroll view at y 20 and height 500 and a first view of 30, the result
    // is y 30 and height 490. A second view of 25 makes it y 55 and height 465. The top edge stays
    // at 520 throughout.
    scrollFrame.size.height -= height;
    scrollFrame.origin.y += height;
    // The first view covers the footer, so the outline gets the footer's
    // height back and ends at the view's top edge.
    if (bottom_.empty()) {
        const auto footer = ed->footerView();
        const double footerHeight = footer ? footer->frame().size.height : 0;
        scrollFrame.size.height += footerHeight;
        scrollFrame.origin.y -= footerHeight;
    }
    AnimationContext::runAnimationGroup([&](AnimationContext&) {
        moveTo(scrollView, scrollFrame, animated);
        const double x = view->frame().origin.x;
        // Starts just below the editor's bottom edge, whatever its final offset, so an animated
        // view slides in from outside.
        view->setFrameOrigin({x, -height});
        if (animated)
            view->animator().setFrameOrigin({x, stacked});
        else
            view->setFrameOrigin({x, stacked});
    });
    bottom_.push_back(view);
}

void KQEditorAccessoryViewsController::removeAccessoryViewBottom(const ViewPtr& view, bool animated)
{
    if (!view || !holds(bottom_, view))
        return;
    if (const auto viewDelegate = view->delegate())
        viewDelegate->accessoryViewWillBeRemovedFromDisplay(*view);
    const double height = view->frame().size.height;
    const auto ed = editor();
    const auto scrollView = ed ? ed->editorScrollView() : nullptr;
    Rect scrollFrame = scrollView ? scrollView->frame() : Rect();
    scrollFrame.size.height += height;
    scrollFrame.origin.y -= height;
    // Tested while the view is still counted, so 1 means the last one is leaving. The footer shows
    // again and takes back the height that the first add gave to the outline: y 30 and height 490
    // return to y 20 and height 500.
    if (bottom_.size() == 1) {
        const auto footer = ed ? ed->footerView() : nullptr;
        const double footerHeight = footer ? footer->frame().size.height : 0;
        scrollFrame.size.height -= footerHeight;
        scrollFrame.origin.y += footerHeight;
    }
    std::weak_ptr<KQEditorAccessoryViewsController> weakSelf = sharedAs<KQEditorAccessoryViewsController>();
    AnimationContext::runAnimationGroup(
        [&](AnimationContext&) {
            moveTo(scrollView, scrollFrame, animated);
            // Goes through the animator whatever animated says; that flag decides only how the
            // scroll view moves.
            view->animator().setFrameOrigin({view->frame().origin.x, -height});
        },
        [weakSelf, view] {
            // Shown again while it slid out: it stays, as on the top stack.
            const auto self = weakSelf.lock();
            if (!self || !holds(self->bottom_, view))
                view->removeFromSuperview();
            view->setAlphaValue(1);
        });
    leave(bottom_, view);
    // The remaining views are set in place without animation: with 30 and 25 stacked, removing the
    // first takes the second from y 30 to y 0.
    restackBottom();
    // Comes last, so the delegate finds the stack empty and the frames already assigned.
    if (bottom_.empty()) {
        if (const auto controllerDelegate = delegate())
            controllerDelegate->accessoryViewControllerDidRemoveLastBottomView(*this);
    }
}

void KQEditorAccessoryViewsController::removeAllAccessoryViewsBottom()
{
    const std::vector<ViewPtr> views = bottom_;
    for (const ViewPtr& view : views)
        removeAccessoryViewBottom(view, false);
}

void KQEditorAccessoryViewsController::showAccessoryViewExclusivelyBottom(const ViewPtr& view, bool animated)
{
    // Emptying the stack first makes the new view the first one again, so the footer's height is
    // accounted for as in a fresh add.
    removeAllAccessoryViewsBottom();
    addAccessoryViewBottom(view, animated);
}

bool KQEditorAccessoryViewsController::accessoryViewVisible(const ViewPtr& view) const
{
    return holds(top_, view) || holds(bottom_, view);
}

void KQEditorAccessoryViewsController::accessoryViewWillBeAdded()
{
    // Both add methods come through here before the new view joins a stack. A newcomer with this
    // longevity therefore survives its own sweep and goes when the next view is added to either
    // stack.
    removeAccessoryViewsWithUntilOtherAccessoryViewAppearsLongevity();
}

void KQEditorAccessoryViewsController::removeAccessoryViewsWithUntilItemActivationLongevity()
{
    removeAccessoryViewsWithLongevity(KQAccessoryViewLongevity::UntilItemActivation);
}

void KQEditorAccessoryViewsController::removeAccessoryViewsWithUntilOtherAccessoryViewAppearsLongevity()
{
    removeAccessoryViewsWithLongevity(KQAccessoryViewLongevity::UntilOtherAccessoryViewAppears);
}

// Matches the exact value, not bits. Views marked UntilRemoved stay, since neither caller passes
// that value.
void KQEditorAccessoryViewsController::removeAccessoryViewsWithLongevity(unsigned longevity)
{
    // Iterates over a copy, as the removals change top_; the same holds for bottom_ below.
    const std::vector<ViewPtr> top = top_;
    for (const ViewPtr& view : top) {
        if (view->longevity() == longevity)
            removeAccessoryViewTop(view);
    }
    const std::vector<ViewPtr> bottom = bottom_;
    for (const ViewPtr& view : bottom) {
        if (view->longevity() == longevity)
            removeAccessoryViewBottom(view, true);
    }
}

void KQEditorAccessoryViewsController::restackTop()
{
    const auto ed = editor();
    const auto editorView = ed ? ed->view() : nullptr;
    // The top stack hangs from the editor's height, so without a loaded view there is nothing to
    // measure from and the frames stay as they are.
    if (!editorView)
        return;
    const double height = editorView->frame().size.height;
    double stacked = 0;
    for (const ViewPtr& view : top_) {
        const double own = view->frame().size.height;
        view->setFrameOrigin({0, height - stacked - own});
        stacked += own;
    }
}

void KQEditorAccessoryViewsController::restackBottom()
{
    // Counts up from the bottom edge at 0 and so needs no editor view.
    double stacked = 0;
    for (const ViewPtr& view : bottom_) {
        view->setFrameOrigin({0, stacked});
        stacked += view->frame().size.height;
    }
}
