/*
 * Builds and takes down what surrounds the outline in the editor: the area with scroll view and
 * footer, the filter header, the clock and the developer field. Controllers come from factories in
 * services_, and an unset factory leaves its pointer empty, so later code tests each pointer
 * before use. The area is laid out before the bars are made, because the header takes its width
 * from it. The developer field opens in showDevelopmentInterface, reports through its delegate,
 * and devInputFieldDidEndEditing passes its text to the development controller.
 */
#include "editor/KQEditorViewController.h"

#include "editor/KQAccessoryBarsService.h"
#include "editor/KQCategoryFilterService.h"
#include "editor/KQDevelopmentService.h"
#include "editor/KQNotificationsService.h"
#include "editor/KQTopClockService.h"
#include "foundation/ui/KQLightVisualEffectView.h"
#include "platform/ui/tables/ScrollView.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/Window.h"

using platform::Rect;

namespace {

// The footer bar under the outline: room for the statistics row and the
// category bar, which stand one point above the bottom edge.
constexpr double kFooterHeight = 24;
// Height of the filter header: one line of title.
constexpr double kFilterHeaderHeight = 28;
const Rect kDevInputFieldFrame{30, 30, 400, 20};

// The developer field's delegate: hands the end of editing to the editor.
// The editor keeps it alive for as long as the field is open.
class DevInputFieldDelegate : public platform::Object, public platform::ControlTextDelegate {
public:
    explicit DevInputFieldDelegate(const std::shared_ptr<KQEditorViewController>& editor) : editor_(editor) {}
    QString className() const override { return QStringLiteral("KQDevInputFieldDelegate"); }
    void controlTextDidEndEditing(platform::Control* sender) override
    {
        const auto editor = editor_.lock();
        // The sender must be the field the editor holds now. Once the editor has dropped its
        // field, a late message from the old one no longer matches and is ignored.
        if (editor && sender && sender == editor->devInputField().get())
            editor->devInputFieldDidEndEditing();
    }

private:
    // Weak, since the editor owns this delegate through devInputFieldDelegate_; a shared pointer
    // back would keep both alive for good.
    std::weak_ptr<KQEditorViewController> editor_;
};

}  // namespace

// One bar factory is enough to need the area. The category filter and development factories do not
// count, so with those alone the view tree stays as it was.
static bool hasAccessoryMakers(const KQEditorServices& services)
{
    return services.makeAccessoryViewsController || services.makeNotificationsQueueController ||
           services.makeQuickStatsController || services.makeCategoriesController || services.makeTopClockController;
}

std::shared_ptr<platform::View> KQEditorViewController::accessoryAreaView() const
{
    // Falls back to the editor's own view when no separate area was made. The isViewLoaded() test
    // comes first so that this getter does not ask for a view that is not there yet; the
    // const_cast is needed only to call view().
    if (accessoryAreaView_)
        return accessoryAreaView_;
    return isViewLoaded() ? const_cast<KQEditorViewController*>(this)->view() : nullptr;
}

// The editor's view is flipped (rows run downwards), but bars dock by their
// distance from the bottom and top edges, as in the window. So the scroll
// view moves into a plain area that fills the editor's view, over a footer
// bar that the statistics and categories stand on.
void KQEditorViewController::prepareAccessoryArea()
{
    const auto root = view();
    const auto scrollView = editorScrollView();
    // Leaving here keeps accessoryAreaView_ empty, and accessoryAreaView() then answers with the
    // root view.
    if (!root || !hasAccessoryMakers(services_))
        return;
    const Rect bounds = root->bounds();
    accessoryAreaView_ = std::make_shared<platform::View>(bounds);
    accessoryAreaView_->setAutoresizingMask(platform::AutoresizingMask::WidthSizable |
                                           platform::AutoresizingMask::HeightSizable);
    footerView_ = std::make_shared<KQLightVisualEffectView>(Rect(0, 0, bounds.size.width, kFooterHeight));
    // The flexible margin is the one above, so the footer keeps its height and stays at the bottom
    // edge while the area grows.
    footerView_->setAutoresizingMask(platform::AutoresizingMask::WidthSizable |
                                     platform::AutoresizingMask::MaxYMargin);
    accessoryAreaView_->addSubview(footerView_);
    if (scrollView) {
        scrollView->removeFromSuperview();
        accessoryAreaView_->addSubview(scrollView);
        // The frame is set after the move because it counts in the new parent's coordinates. In an
        // area 600 high the scroll view starts at 24 and is 576 high; an area lower than the
        // footer gives height 0, not a negative one.
        scrollView->setFrame(Rect(0, kFooterHeight, bounds.size.width, std::max(0.0, bounds.size.height - kFooterHeight)));
        scrollView->setAutoresizingMask(platform::AutoresizingMask::WidthSizable |
                                        platform::AutoresizingMask::HeightSizable);
    }
    root->addSubview(accessoryAreaView_);
}

void KQEditorViewController::prepareAccessoryBars()
{
    const auto editor = self();
    prepareAccessoryArea();
    if (services_.makeAccessoryViewsController)
        accessoryViewsController_ = services_.makeAccessoryViewsController(editor);
    if (accessoryViewsController_) {
        // The filter header lives in the top stack while the filter is on.
        const auto area = accessoryAreaView();
        const double width = area ? area->frame().size.width : 0;
        filterHeaderView_ = accessoryViewsController_->makeAccessoryView(
            Rect(0, 0, width, kFilterHeaderHeight), KQAccessoryBarsService::UntilRemoved);
        if (filterHeaderView_) {
            categoryFilterTitle_ = platform::TextField::labelWithString(QString());
            // Leaves 12 points on either side: a header 500 wide gets a title 476 wide. Widths
            // under 24, including the 0 used when there is no area, give an empty title frame.
            categoryFilterTitle_->setFrame(Rect(12, 5, std::max(0.0, width - 24), 18));
            categoryFilterTitle_->setAlignment(platform::TextAlignment::Center);
            categoryFilterTitle_->setLineBreakMode(platform::LineBreakMode::TruncatingTail);
            categoryFilterTitle_->setAutoresizingMask(platform::AutoresizingMask::WidthSizable);
            filterHeaderView_->addSubview(categoryFilterTitle_);
            addFilterHeaderButtons();
        }
    }
    if (services_.makeNotificationsQueueController)
        notificationsQueueController_ = services_.makeNotificationsQueueController(editor);
    if (services_.makeTopClockController)
        topClockController_ = services_.makeTopClockController(editor);
}

void KQEditorViewController::prepareCategoryFilter()
{
    if (services_.makeCategoryFilterController)
        categoryFilterController_ = services_.makeCategoryFilterController(self());
}

void KQEditorViewController::cleanUpAccessories()
{
    // The field sits in the window's content view, not in the editor's, so dropping the pointer
    // alone would leave it on screen.
    if (devInputField_)
        devInputField_->removeFromSuperview();
    devInputField_.reset();
    devInputFieldDelegate_.reset();
    // The clock is hidden while its controller still exists; the controller is released a few
    // lines below.
    if (topClockController_ && topClockController_->clockCurrentlyVisible())
        topClockController_->hideClock();
    developmentController_.reset();
    categoryFilterController_.reset();
    topClockController_.reset();
    notificationsQueueController_.reset();
    categoryFilterTitle_.reset();
    filterHeaderView_.reset();
    accessoryViewsController_.reset();
    footerView_.reset();
    accessoryAreaView_.reset();
}

bool KQEditorViewController::categoryFilterActive() const
{
    return categoryFilterController_ && categoryFilterController_->filterActive();
}

void KQEditorViewController::setShowFullscreenClock(bool show)
{
    // The wish is stored before the checks, so it is kept even when there is no window, no clock
    // controller or no full screen. In those cases the clock is neither shown nor hidden.
    showFullscreenClock_ = show;
    const auto window = docWindow();
    if (!window || !topClockController_ || !(window->styleMask() & platform::WindowStyleMask::FullScreen))
        return;
    if (topClockController_->clockCurrentlyVisible() == show)
        return;
    if (show)
        topClockController_->showClock();
    else
        topClockController_->hideClock();
}

void KQEditorViewController::showDevelopmentInterface()
{
    const auto window = docWindow();
    const auto content = window ? window->contentView() : nullptr;
    // At most one field is open at a time; a second call while it is open leaves the text typed so
    // far alone.
    if (devInputField_ || !content)
        return;
    devInputField_ = std::make_shared<platform::TextField>(kDevInputFieldFrame);
    devInputField_->setEditable(true);
    devInputField_->setBezeled(true);
    devInputField_->setDrawsBackground(true);
    auto delegate = std::make_shared<DevInputFieldDelegate>(self());
    devInputFieldDelegate_ = delegate;
    devInputField_->setDelegate(delegate);
    content->addSubview(devInputField_);
    // Comes after addSubview, as a view has to be in the window before it can take the keyboard
    // focus.
    window->makeFirstResponder(devInputField_);
}

void KQEditorViewController::devInputFieldDidEndEditing()
{
    // This copy keeps the field alive after the member is reset, since its text is read last. A
    // further call finds the member empty and returns.
    const auto field = devInputField_;
    if (!field)
        return;
    // Made at the first command and kept for later ones. Without a factory the field still closes
    // and its text is dropped.
    if (!developmentController_ && services_.makeDevelopmentController)
        developmentController_ = services_.makeDevelopmentController(self());
    // The field goes first: a command may close this editor's window.
    field->removeFromSuperview();
    devInputField_.reset();
    devInputFieldDelegate_.reset();
    if (developmentController_)
        developmentController_->reactToDevInput(field->stringValue());
}
