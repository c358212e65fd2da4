/*
 * Drives one window through its introduction by sliding step views over each other in a single
 * content view. A control sends an action name, the action table maps it to a handler, and the
 * handler reads the outlets, stores preferences or opens a web page before it moves on or
 * finishes. The first run goes from the title to the outline style step; the help run goes from
 * the screencast through the settings to the subscription. Both runs need awakeFromNib to have
 * stored the step container, because the shortcuts list replaces the window's whole content and
 * only that stored pointer leads back.
 */
#include "shell/KQProductWindowController.h"

#include "foundation/KQAppPrefsController.h"
#include "platform/core/base/Format.h"
#include "platform/core/base/Localization.h"
#include "platform/core/base/TestReset.h"
#include "platform/core/runtime/Timer.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Matrix.h"
#include "platform/ui/controls/PopUpButton.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/documents/Document.h"
#include "platform/ui/drawing/AnimationContext.h"
#include "platform/ui/drawing/BasicAnimation.h"
#include "platform/ui/drawing/Layer.h"
#include "platform/ui/views/ActionTable.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/views/InterfaceFile.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/Window.h"
#include "shell/KQApplicationDelegate.h"
#include "shell/KQMenuHelperController.h"
#include "shell/KQOutlineStylePreviewView.h"
#include "shell/KQProductWindowInterfaceFile.h"

#include <QUrl>
#include <limits>

using platform::localized;

namespace {

// One flag for the whole process, shared by every controller: windowDidLoad sets it and
// finishProductWindow clears it. It is returned by reference so that the reader, both writers and
// the test reset reach the same variable.
bool& productWindowShownFlag()
{
    static bool shown = false;
    return shown;
}

// The constant exists only to make the registration run during static initialisation. The lambda
// is merely stored then and touches the flag when a reset is asked for.
[[maybe_unused]] const bool resetsForTesting = platform::TestReset::add([] { productWindowShownFlag() = false; });

// Only the on state counts; the mixed state reads as off.
bool isOn(const std::weak_ptr<platform::Button>& button)
{
    // An outlet that was never set, or whose button is gone, reads as off too, so the preference
    // writers below store false for it.
    auto b = button.lock();
    return b && b->state() == platform::ControlStateValue::On;
}

void setControlsOfView(const std::shared_ptr<platform::View>& view, bool enabled)
{
    // animatedReplaceView passes its old view on unchecked, and that one may be null.
    if (!view)
        return;
    // Reaches direct subviews only; a control nested inside another view would keep its state. The
    // step builders add their controls straight to the step view, which is what this relies on.
    for (const auto& subview : view->subviews())
        if (auto control = std::dynamic_pointer_cast<platform::Control>(subview))
            control->setEnabled(enabled);
}

std::shared_ptr<platform::BasicAnimation> easeOut(const QString& keyPath, double from, double to, double duration)
{
    return platform::BasicAnimation::animationWithKeyPath(keyPath, from, to, duration,
                                                          platform::MediaTimingFunction::Name::EaseOut);
}

}  // namespace

KQProductWindowController::KQProductWindowController() : platform::WindowController(NibName) {}

KQProductWindowController::KQProductWindowController(const std::shared_ptr<platform::Window>& window)
    : platform::WindowController(window)
{
}

std::shared_ptr<KQProductWindowController> KQProductWindowController::make()
{
    if (!platform::InterfaceFile::hasBuilder(NibName))
        KQProductWindowInterfaceFile::registerProductWindow();
    return std::make_shared<KQProductWindowController>();
}

std::shared_ptr<KQProductWindowController> KQProductWindowController::initWithWindow(
    const std::shared_ptr<platform::Window>& window)
{
    // The delegate is set here and not in the constructor, because no shared_ptr to the controller
    // exists until make_shared returns. Nothing on this path fills the step views or outlets, so
    // the methods that use them have to cope with null.
    auto controller = std::make_shared<KQProductWindowController>(window);
    if (window)
        window->setDelegate(controller);
    return controller;
}

bool KQProductWindowController::productWindowShown()
{
    return productWindowShownFlag();
}

std::shared_ptr<platform::View> KQProductWindowController::contentView()
{
    auto w = window();
    return w ? w->contentView() : nullptr;
}

// ---- loading ----

void KQProductWindowController::awakeFromNib()
{
    // Runs once the builder has set both the window and the views. The title becomes the first
    // step inside the content view.
    auto content = contentView();
    if (content && views_.titleView)
        content->addSubview(views_.titleView);
    // pushShowShortcuts makes the list the window's content, and contentView() then returns the
    // list. This pointer keeps the step container alive meanwhile and is the way back to it.
    mainProductView_ = content;
    // Invisible until the intro reveals it.
    if (views_.titleView)
        views_.titleView->setAlphaValue(0);
}

void KQProductWindowController::windowDidLoad()
{
    platform::WindowController::windowDidLoad();
    productWindowShownFlag() = true;
}

// ---- animations ----

void KQProductWindowController::introAnimation()
{
    const auto& title = views_.titleView;
    if (!title)
        return;
    // Undoes the zero alpha from awakeFromNib. It comes before the layer check, so the title still
    // appears when there is no layer to animate.
    title->setAlphaValue(1);
    title->setLayerUsesCoreImageFilters(true);
    title->setWantsLayer(true);
    auto layer = title->layer();
    if (!layer)
        return;
    // With the anchor in the corner, the layer's position is its origin, so a slide that ends at x
    // = 0 leaves the title flush with the window's edge. With a centred anchor, 0 would put the
    // middle of the title there.
    layer->setAnchorPoint(platform::Point(0, 0));
    platform::LayerFilter blur = platform::LayerFilter::filterWithName(QStringLiteral("CIGaussianBlur"));
    blur.setValueForKey(0.0, QStringLiteral("inputRadius"));
    // The key path "filters.blur.inputRadius" below finds the filter by this name, so the two must
    // agree. The radius of 0 set above is the resting state once the animation is over.
    blur.name = QStringLiteral("blur");
    layer->setFilters({blur});
    // Slides in from the right, sharpens and fades in; nothing waits for it.
    layer->addAnimation(easeOut(QStringLiteral("position.x"), 600, 0, 0.7), QStringLiteral("moveAnimation"));
    // The three animations start together and end apart: opacity is full after 0.4 s, the title
    // stands still after 0.7 s and is sharp after 1.2 s.
    layer->addAnimation(easeOut(QStringLiteral("filters.blur.inputRadius"), 15, 0, 1.2),
                        QStringLiteral("blurAnimation"));
    layer->addAnimation(easeOut(QStringLiteral("opacity"), 0.5, 1.0, 0.4), QStringLiteral("fadeAnimation"));
}

void KQProductWindowController::animatedReplaceView(const std::shared_ptr<platform::View>& oldView,
                                                    const std::shared_ptr<platform::View>& newView)
{
    auto content = contentView();
    // Without a new view the old step stays up and usable. replaceUnanimated differs here: it
    // hides the old view even when there is nothing to show instead.
    if (oldView == newView || !newView || !content)
        return;
    content->setWantsLayer(true);
    newView->setShadow(platform::Shadow{platform::Color::blackColor().colorWithAlphaComponent(0.5), 40, {}});
    // The start position is one view width to the right, just out of sight: a view 600 wide starts
    // at x = 600 and slides to 0. It has to be set before the animation group, which moves the
    // view from where it stands.
    newView->setFrameOrigin(platform::Point(newView->frame().width(), 0));
    content->addSubview(newView);
    // Once in place the shadow falls outside the window; it goes then, since
    // the desktop would cast it from every control of the step.
    std::weak_ptr<platform::View> arriving = newView;
    // The completion holds the view weakly, so an unfinished animation doesn't keep a step alive
    // after its controller has gone.
    platform::AnimationContext::runAnimationGroup(
        [&](platform::AnimationContext& context) {
            context.setDuration(StepChangeDuration);
            newView->animator().setFrameOrigin(platform::Point(0, 0));
            if (oldView) {
                // The old step drifts only 100 to the left and fades while the new one covers it.
                // It remains a subview afterwards, transparent and off its place, and
                // resetGettingStartedSteps has to undo that before the step can be used again.
                oldView->animator().setFrameOrigin(platform::Point(-100, 0));
                oldView->animator().setAlphaValue(0);
            }
        },
        [arriving] {
            if (auto view = arriving.lock())
                view->setShadow(std::nullopt);
        });
    // Done at once, not when the animation ends, so a second click on the old step can't start the
    // same change again. The forward buttons also share the Return key, and the old step, though
    // transparent, is still in the window.
    setControlsOfView(oldView, false);
    setControlsOfView(newView, true);
}

void KQProductWindowController::replaceUnanimated(const std::shared_ptr<platform::View>& oldView,
                                                  const std::shared_ptr<platform::View>& newView)
{
    if (oldView == newView)
        return;
    // Only the alpha changes; the old view keeps its place and its controls stay enabled. The one
    // caller hides the title itself and has the new step's controls enabled by
    // resetGettingStartedSteps.
    if (oldView)
        oldView->setAlphaValue(0);
    auto content = contentView();
    if (!newView || !content)
        return;
    newView->setFrameOrigin(platform::Point(0, 0));
    content->addSubview(newView);
}

// ---- first run ----

void KQProductWindowController::pushGetStarted_title(const platform::ObjectPtr&)
{
    animatedReplaceView(views_.titleView, views_.outlineStyleView);
}

void KQProductWindowController::pushTitleCheckbox(const platform::ObjectPtr&)
{
    if (auto preview = outlets_.outlineStylePreview.lock())
        preview->setHasTitle(isOn(outlets_.styleTitleCheckbox));
}

void KQProductWindowController::pushIndicatorsCheckbox(const platform::ObjectPtr&)
{
    // The level means nothing without indicators, so the popup follows the checkbox.
    // pushStartUsing likewise ignores the popup's tag while the box is off.
    const bool on = isOn(outlets_.styleIndicatorsCheckbox);
    if (auto popup = outlets_.styleIndicatorLevelPopupButton.lock())
        popup->setEnabled(on);
    if (auto preview = outlets_.outlineStylePreview.lock())
        preview->setHasIndicators(on);
}

void KQProductWindowController::pushIndicatorsPopupButton(const platform::ObjectPtr&)
{
    auto popup = outlets_.styleIndicatorLevelPopupButton.lock();
    auto preview = outlets_.outlineStylePreview.lock();
    if (!popup || !preview)
        return;
    // The tag is the level from which indicators hide.
    const long tag = popup->selectedTag();
    // The preview wants the last level that still shows indicators, one less than the tag: "Hide
    // from Level 2" gives 1, and the "Never Hide" tag of 10000 gives 9999. A tag of 0 shows them
    // at every level.
    preview->setIndicatorsToLevel(tag == 0 ? std::numeric_limits<qint64>::max() : qint64(tag) - 1);
}

void KQProductWindowController::pushCheckboxesCheckbox(const platform::ObjectPtr&)
{
    if (auto preview = outlets_.outlineStylePreview.lock())
        preview->setHasCheckboxes(isOn(outlets_.styleCheckboxesCheckbox));
}

void KQProductWindowController::pushStartUsing(const platform::ObjectPtr&)
{
    auto prefs = KQAppPrefsController::sharedController();
    // The shared store may hold an old copy; what others wrote since stays.
    prefs->loadPrefsFromDisk();
    prefs->setPrefBool(isOn(outlets_.styleTitleCheckbox), QStringLiteral("defaultEnableTitlePlaceholder"));
    auto popup = outlets_.styleIndicatorLevelPopupButton.lock();
    // The condition covers both the checkbox and the popup's existence. With the box on, "Hide
    // from Level 3" stores 3 and "Never Hide" stores 10000; with the box off 0 is stored, which
    // hides every indicator.
    const qint32 hideFrom = isOn(outlets_.styleIndicatorsCheckbox) && popup ? qint32(popup->selectedTag()) : 0;
    prefs->setPrefInt(hideFrom, QStringLiteral("editorHideItemIndicatorsCondition"));
    prefs->setPrefBool(isOn(outlets_.styleCheckboxesCheckbox), QStringLiteral("defaultEnableCheckboxes"));
    prefs->setPrefBool(isOn(outlets_.styleHighContrastCheckbox), QStringLiteral("editorHighContrastNotes"));
    // All values go out in one write, and before finishProductWindow brings up the overview, so
    // whatever opens there can already find them on disk.
    prefs->writePrefsToDisk();
    finishProductWindow();
}

// ---- the help flow ----

void KQProductWindowController::showGettingStartedWindow()
{
    // In a help run that is still open, the shortcuts list may be the window's content. Going back
    // first makes contentView() the step container again, so the screencast step below is added to
    // the right view.
    if (displaysGettingStarted_)
        shortcutsPushBack(nullptr);
    // Has to precede replaceUnanimated, which sets only the origin of the new step: a screencast
    // step left transparent by an earlier run would otherwise stay invisible.
    resetGettingStartedSteps();
    // Nothing in this class unhides the title, so once help has been shown it stays hidden for
    // this window.
    if (views_.titleView)
        views_.titleView->setHidden(true);
    replaceUnanimated(views_.titleView, views_.screencastView);
    if (auto next = outlets_.gettingStartedNextBtn.lock())
        next->setHidden(true);
    // From here on windowWillClose knows that it must put the step container back.
    displaysGettingStarted_ = true;
}

void KQProductWindowController::resetGettingStartedSteps()
{
    for (const auto& step : {views_.screencastView, views_.markerextensionView, views_.pinboardextensionView,
                             views_.settingsView, views_.subscribeView}) {
        if (!step)
            continue;
        // A step left behind by the last run would show through this one.
        if (step != views_.screencastView)
            step->removeFromSuperview();
        // Reverses what animatedReplaceView leaves on a finished step: alpha 0, an origin of x =
        // -100 and disabled controls. The shadow is cleared as well, for a step whose slide never
        // reached its completion.
        step->setAlphaValue(1);
        step->setShadow(std::nullopt);
        step->setFrameOrigin(platform::Point(0, 0));
        setControlsOfView(step, true);
    }
    // The settings step offers what is set now.
    KQAppPrefsController prefs;
    // These keys must match the ones pushUseSettings writes. A missing pair would leave its box as
    // the user last had it, and the next "Use Settings" would store that.
    const std::pair<std::weak_ptr<platform::Button>, const char*> settings[] = {
        {outlets_.prefCheckboxTitle, "defaultEnableTitlePlaceholder"},
        {outlets_.prefCheckboxCheckboxes, "defaultEnableCheckboxes"},
        {outlets_.prefCheckboxFoldOnOpen, "foldOutlineOnOpen"}};
    for (const auto& [box, key] : settings)
        if (auto b = box.lock())
            b->setState(long(prefs.getPrefBoolForKey(QString::fromLatin1(key)) ? platform::ControlStateValue::On
                                                                                 : platform::ControlStateValue::Off));
    // Otherwise the confirmation of an address submitted in an earlier run would greet the user
    // again.
    if (auto label = outlets_.subscribeConfirmationLabel.lock())
        label->setStringValue(QString());
}

void KQProductWindowController::pushNext_screencast(const platform::ObjectPtr&)
{
    // While the constant is false the first operand decides, the preference isn't read, and the
    // flow goes straight to the pinboard step. Were it true, the stored key would choose between
    // the marker and pinboard steps.
    const bool markerDone =
        !BrowserMarkerAvailable || KQAppPrefsController().getPrefBoolForKey(QStringLiteral("markerInstalled_Safari"));
    animatedReplaceView(views_.screencastView, markerDone ? views_.pinboardextensionView : views_.markerextensionView);
}

void KQProductWindowController::pushNextMarker(const platform::ObjectPtr&)
{
    // Row 0 is the install choice and row 1 "Not now", so the order of the rows in the interface
    // file matters here. The flow moves on either way, even without the radio group.
    if (auto group = outlets_.markerRadiogroup.lock(); group && group->selectedRow() == 0)
        KQMenuHelperController::openWebPage(MarkerPageAddress);
    animatedReplaceView(views_.markerextensionView, views_.pinboardextensionView);
}

void KQProductWindowController::pushNextPinboard(const platform::ObjectPtr&)
{
    animatedReplaceView(views_.pinboardextensionView, views_.settingsView);
}

void KQProductWindowController::pushUseSettings(const platform::ObjectPtr&)
{
    // Same order as in pushStartUsing: load, set, write. The level condition and the contrast
    // setting aren't offered on this step and are left alone.
    auto prefs = KQAppPrefsController::sharedController();
    prefs->loadPrefsFromDisk();
    prefs->setPrefBool(isOn(outlets_.prefCheckboxTitle), QStringLiteral("defaultEnableTitlePlaceholder"));
    prefs->setPrefBool(isOn(outlets_.prefCheckboxCheckboxes), QStringLiteral("defaultEnableCheckboxes"));
    prefs->setPrefBool(isOn(outlets_.prefCheckboxFoldOnOpen), QStringLiteral("foldOutlineOnOpen"));
    prefs->writePrefsToDisk();
    animatedReplaceView(views_.settingsView, views_.subscribeView);
}

void KQProductWindowController::pushSubscribe(const platform::ObjectPtr&)
{
    auto field = outlets_.subscribeEmailAddressTextField.lock();
    if (!field)
        return;
    // The text is copied before the field is cleared, as the page address and the confirmation
    // both need it. An empty field ends here, with no page opened.
    const QString address = field->stringValue();
    field->setStringValue(QString());
    if (address.isEmpty())
        return;
    // Encoded as one query value, so "&" or "#" in the text can't add parameters.
    const QString page = NewsletterAddress + QStringLiteral("?email=")
                         + QString::fromLatin1(QUrl::toPercentEncoding(address));
    KQMenuHelperController::openWebPage(page);
    // Shown as soon as the page has been handed over; no answer from the site comes back here. The
    // U+FE0E after the check mark asks for its text form instead of an emoji.
    if (auto label = outlets_.subscribeConfirmationLabel.lock())
        label->setStringValue(platform::format(QStringLiteral("%@ %@ \u2714\uFE0E"), localized(QStringLiteral("Submitted")),
                                               address));
}

void KQProductWindowController::pushStartUsing_Done(const platform::ObjectPtr&)
{
    finishProductWindow();
}

void KQProductWindowController::pushWhatsNew(const platform::ObjectPtr&)
{
    KQMenuHelperController::openWebPage(KQMenuHelperController::WebsiteAddress);
}

void KQProductWindowController::pushRate_newInThisVersion(const platform::ObjectPtr&)
{
    KQMenuHelperController::openWebPage(ProductPageAddress);
}

void KQProductWindowController::pushBegin_newInThisVersion(const platform::ObjectPtr&)
{
    finishProductWindow();
}

void KQProductWindowController::finishProductWindow()
{
    // Cleared before the overview opens, so code that asks productWindowShown() from there gets
    // false. The overview comes up before this window closes; with another kind of application
    // delegate the window just closes.
    productWindowShownFlag() = false;
    if (auto delegate = std::dynamic_pointer_cast<KQApplicationDelegate>(
            platform::Application::sharedApplication().delegate()))
        delegate->showOverviewWindow();
    close();
}

void KQProductWindowController::windowWillClose(platform::Window*)
{
    // Only the help run offers the shortcuts list, so a first-run window has nothing to restore.
    if (!displaysGettingStarted_)
        return;
    // The window outlives its closing and can be shown again. Without this, a window closed while
    // the list was up would still have the list as its content.
    shortcutsPushBack(nullptr);
    displaysGettingStarted_ = false;
}

// ---- the marker notice ----

void KQProductWindowController::markerInstalledSafari()
{
    auto content = contentView();
    if (!content || !views_.markerInstalledView)
        return;
    // Sized at each showing to cover the whole content, whatever step lies below.
    views_.markerInstalledView->setFrame(content->frame());
    content->addSubview(views_.markerInstalledView);
    // A second notice gets its full time: the first one's timer goes.
    if (timer_)
        timer_->invalidate();
    // The controller owns the timer and the timer owns this lambda, so a strong capture would make
    // a cycle. A timer that outlives the controller finds nothing to lock and does nothing.
    std::weak_ptr<KQProductWindowController> weak = sharedAs<KQProductWindowController>();
    // With notices at 0 s and 2 s, the first timer would have hidden the second notice at 3 s; now
    // it stays until 5 s.
    timer_ = platform::Timer::scheduledTimer(NoticeDuration, false, [weak] {
        if (auto self = weak.lock())
            self->hideMarkerInstalledSafari();
    });
}

void KQProductWindowController::hideMarkerInstalledSafari()
{
    if (views_.markerInstalledView)
        views_.markerInstalledView->removeFromSuperview();
}

// ---- the shortcuts list ----

namespace {

// The window frame with the given content size, grown or shrunk about the
// window's centre.
platform::Rect centredFrame(const platform::Window& window, platform::Rect content)
{
    const platform::Rect current = window.frame();
    const platform::Rect fitting = window.frameRectForContentRect(content);
    // Half of each difference moves the origin: a frame at x = 100 that grows from 600 to 680 wide
    // has dw = 80 and starts at 60, so both sides gain 40. Only the size of the given content
    // counts, not its origin.
    const float dw = float(fitting.width() - current.width());
    const float dh = float(fitting.height() - current.height());
    return platform::Rect(current.origin.x - dw / 2, current.origin.y - dh / 2, fitting.width(), fitting.height());
}

// Both callers set the window's alpha to 0 before they swap the content, so the resizing isn't
// seen and the fade starts from nothing.
void fadeIn(const std::shared_ptr<platform::Window>& window)
{
    platform::AnimationContext::runAnimationGroup([&](platform::AnimationContext& context) {
        context.setDuration(0.1);
        window->animator().setAlphaValue(1);
    });
}

}  // namespace

void KQProductWindowController::pushShowShortcuts(const platform::ObjectPtr& sender)
{
    auto w = window();
    const auto& list = views_.shortcutsListView;
    if (!w || !list || !mainProductView_)
        return;
    // Resizing the window also resizes the content view in it, so the steps' own frame is kept
    // here and put back after the swap. shortcutsPushBack works out the window's size from that
    // frame.
    const platform::Rect mainFrame = mainProductView_->frame();
    w->setAlphaValue(0);
    platform::Rect frame = centredFrame(*w, list->frame());
    // Kept clear of a panel along the bottom of the main screen.
    const platform::Screen screen = platform::Screen::mainScreen();
    // The difference of the two heights is what panels take from the screen. On a screen 1080 high
    // with 1040 usable, the window's lower edge is kept at 40 or above.
    frame.origin.y = std::max(frame.origin.y, screen.frame().height() - screen.visibleFrame().height());
    w->setFrame(frame, true);
    // Becoming the content view can stretch the list to the window, so its frame is saved just
    // before and set again just after.
    const platform::Rect listFrame = list->frame();
    w->setContentView(list);
    list->setFrame(listFrame);
    if (views_.titleView)
        views_.titleView->setFrameOrigin(platform::Point(0, 0));
    mainProductView_->setFrame(mainFrame);
    fadeIn(w);
    // The button stays pressed after a click. It is released here so that it looks untouched when
    // the user comes back to the settings step.
    if (auto button = std::dynamic_pointer_cast<platform::Button>(sender))
        button->setState(platform::ControlStateValue::Off);
}

void KQProductWindowController::shortcutsPushBack(const platform::ObjectPtr&)
{
    auto w = window();
    const auto& list = views_.shortcutsListView;
    // Works without a list and also when the list isn't showing, because closing the window and
    // restarting help call it without checking.
    if (!w || !mainProductView_)
        return;
    const platform::Rect listFrame = list ? list->frame() : platform::Rect();
    w->setAlphaValue(0);
    // Shrinks about the window's present centre, so a window the user moved while reading the list
    // stays where it was put.
    w->setFrame(centredFrame(*w, mainProductView_->frame()), true);
    const platform::Rect mainFrame = mainProductView_->frame();
    w->setContentView(mainProductView_);
    mainProductView_->setFrame(mainFrame);
    if (views_.titleView)
        views_.titleView->setFrameOrigin(platform::Point(0, 0));
    if (list)
        list->setFrame(listFrame);
    fadeIn(w);
}

// ---- present but sent by nobody ----

void KQProductWindowController::hideDocWindow()
{
    auto doc = std::dynamic_pointer_cast<platform::Document>(document());
    if (!doc)
        return;
    // Takes the document's windows off the screen without closing them, so the document stays
    // open.
    for (const auto& controller : doc->windowControllers())
        if (auto w = controller->window())
            w->orderOut();
}

void KQProductWindowController::bringProductWindowToFront()
{
    if (auto w = window())
        w->makeKeyAndOrderFront(nullptr);
}

void KQProductWindowController::showGettingStartedButton()
{
    if (auto button = outlets_.getStartedButton.lock())
        button->animator().setAlphaValue(1);
}

const platform::ActionTable& KQProductWindowController::actionTable() const
{
    using C = KQProductWindowController;
    // Built on the first call and shared by all controllers. The names must equal the action
    // strings the interface file gives its controls, trailing colon included; a new button needs a
    // row here as well as a handler. The base class's table is passed in so that inherited actions
    // are still found.
    static const platform::ActionTable table = platform::ActionTable::of<C>(
        &platform::WindowController::actionTable(),
        {{"pushGetStarted_title:", &C::pushGetStarted_title},
         {"pushTitleCheckbox:", &C::pushTitleCheckbox},
         {"pushIndicatorsCheckbox:", &C::pushIndicatorsCheckbox},
         {"pushIndicatorsPopupButton:", &C::pushIndicatorsPopupButton},
         {"pushCheckboxesCheckbox:", &C::pushCheckboxesCheckbox},
         {"pushHigherContrastCheckbox:", &C::pushHigherContrastCheckbox},
         {"pushStartUsing:", &C::pushStartUsing},
         {"pushPlayScreencast:", &C::pushPlayScreencast},
         {"pushNext_screencast:", &C::pushNext_screencast},
         {"pushNextMarker:", &C::pushNextMarker},
         {"pushNextPinboard:", &C::pushNextPinboard},
         {"pushUseSettings:", &C::pushUseSettings},
         {"pushSubscribe:", &C::pushSubscribe},
         {"pushStartUsing_Done:", &C::pushStartUsing_Done},
         {"pushNext_features:", &C::pushNext_features},
         {"pushWhatsNew:", &C::pushWhatsNew},
         {"pushRate_newInThisVersion:", &C::pushRate_newInThisVersion},
         {"pushBegin_newInThisVersion:", &C::pushBegin_newInThisVersion},
         {"pushShowShortcuts:", &C::pushShowShortcuts},
         {"shortcutsPushBack:", &C::shortcutsPushBack}});
    return table;
}
