/*
 * Exercises a product window controller by calling its button handlers directly, then checks what
 * the views, the user defaults, the workspace and the application delegate show afterwards. The
 * fixture installs a virtual clock and makes a loaded controller, so animations and timers move on
 * when a test advances the clock. Steps of a flow are views placed into one content view, and a
 * handler for one step brings in the next. Several tests share process-wide state (the standard
 * user defaults, the shared preferences, the workspace's requests and the product-window flag), so
 * those that loop over cases clear or rebuild what they compare.
 */
#include "shell/KQProductWindowController.h"

#include "foundation/KQAppPrefsController.h"
#include "platform/core/base/Log.h"
#include "platform/core/runtime/Clock.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/core/runtime/Timer.h"
#include "platform/core/runtime/UserDefaults.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Matrix.h"
#include "platform/ui/controls/PopUpButton.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/drawing/AnimationContext.h"
#include "platform/ui/drawing/BasicAnimation.h"
#include "platform/ui/drawing/Layer.h"
#include "platform/ui/drawing/ShapeLayer.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/views/Window.h"
#include "platform/ui/workspace/Workspace.h"
#include "shell/KQApplicationDelegate.h"
#include "shell/KQMenuHelperController.h"
#include "shell/KQOutlineStylePreviewView.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using platform::ControlStateValue::Off;
using platform::ControlStateValue::On;
using platform::Point;

// Outlets hold their buttons weakly. The callers here dereference the result without a check, so
// they need a controller whose views are still alive.
std::shared_ptr<platform::Button> lock(const std::weak_ptr<platform::Button>& b)
{
    return b.lock();
}

// Looks at the direct parent only: a view nested deeper gives false, and so does a null child. A
// step that was never added to the window therefore counts as not contained.
bool contains(const std::shared_ptr<platform::View>& parent, const std::shared_ptr<platform::View>& child)
{
    return child && child->superview() == parent;
}

// A loaded product window and a delegate that records the home window's showings.
class ProductWindowTest : public ::testing::Test {
protected:
    // The clock goes in before the delegate and the controller are made, so that whatever they
    // schedule runs on it. Asking for the window loads it, and the fatal assertion keeps a test
    // body from running without one.
    void SetUp() override
    {
        clock = platform::VirtualClock::install();
        delegate = KQApplicationDelegate::make();
        KQApplicationDelegate::Parts parts;
        // Tests see the end of a flow through this counter: a handler that finishes raises it by
        // one. The lambda captures the fixture by pointer, so it must not be called once the
        // fixture is gone.
        parts.overview.show = [this] { ++homeShown; };
        delegate->setParts(parts);
        platform::Application::sharedApplication().setDelegate(delegate);
        controller = KQProductWindowController::make();
        ASSERT_NE(controller->window(), nullptr);
    }
    void TearDown() override
    {
        controller.reset();
        delegate.reset();
    }

    // Both accessors go through the current controller, so after a test assigns another one they
    // give the views and outlets of that one. A reference taken before such a change may be left
    // dangling.
    KQProductWindowController::Views& views() { return controller->views(); }
    KQProductWindowController::Outlets& outlets() { return controller->outlets(); }
    // Gives whatever the window shows at the moment. While the shortcuts list is up that is the
    // list, not the controller's main product view.
    std::shared_ptr<platform::View> content() { return controller->window()->contentView(); }
    // Changes the state alone. A test that wants the controller to act on it calls the matching
    // push handler afterwards.
    void setBox(const std::weak_ptr<platform::Button>& box, long state) { lock(box)->setState(state); }
    // Flattens the requests into one list in the order they were made. The list grows over a test,
    // so a check that counts pages per round has to reset the workspace first.
    std::vector<platform::Url> openedPages() const
    {
        std::vector<platform::Url> urls;
        for (const auto& request : platform::Workspace::sharedWorkspace().requests())
            urls.insert(urls.end(), request.urls.begin(), request.urls.end());
        return urls;
    }
    // Runs the help flow from its start to the given step by its buttons.
    void helpFlowTo(const std::shared_ptr<platform::View>& step)
    {
        controller->showGettingStartedWindow();
        if (step == views().screencastView)
            return;
        controller->pushNext_screencast(nullptr);
        if (step == views().pinboardextensionView)
            return;
        controller->pushNextPinboard(nullptr);
        if (step == views().settingsView)
            return;
        // No check follows, so any view other than the three tested above also ends at the
        // subscribe step. Getting there has a side effect: the settings step writes its checkboxes
        // to the preferences.
        controller->pushUseSettings(nullptr);
    }
    // Reads the dictionary straight from the user defaults instead of through a preferences
    // controller, so a test sees what was really written and not a value still held in memory.
    static platform::Dictionary storedPrefs()
    {
        return platform::UserDefaults::standardUserDefaults().dictionaryForKey(QStringLiteral("appPrefs"));
    }

    std::shared_ptr<platform::VirtualClock> clock;
    std::shared_ptr<KQApplicationDelegate> delegate;
    std::shared_ptr<KQProductWindowController> controller;
    int homeShown = 0;
};

// ---- loading and the style step ----

TEST_F(ProductWindowTest, LoadingPutsTheInvisibleTitleInTheContentAndSetsTheSharedFlag)
{
    // The flag is static and belongs to the class, not to this controller. Loading a window sets
    // it and finishing clears it.
    EXPECT_TRUE(KQProductWindowController::productWindowShown());
    EXPECT_EQ(controller->mainProductView(), content());
    EXPECT_TRUE(contains(content(), views().titleView));
    // The title is in place but fully transparent; the intro animation later raises its alpha to
    // 1.
    EXPECT_DOUBLE_EQ(views().titleView->alphaValue(), 0);
    // The cast picks the controller's window delegate base, so both sides point to the same base
    // of the object.
    EXPECT_EQ(controller->window()->delegate().get(), static_cast<platform::WindowDelegate*>(controller.get()));
    // Only the title is in the window until a flow moves on.
    EXPECT_EQ(content()->subviews().size(), 1u);
}

TEST_F(ProductWindowTest, AControllerOfAGivenWindowBecomesItsDelegate)
{
    auto window = std::make_shared<platform::Window>(platform::Rect(0, 0, 100, 100), platform::WindowStyleMask::Titled);
    auto own = KQProductWindowController::initWithWindow(window);
    EXPECT_EQ(window->delegate().get(), static_cast<platform::WindowDelegate*>(own.get()));
}

TEST_F(ProductWindowTest, TheStyleControlsStartAsTheSampleOutlineDraws)
{
    auto preview = outlets().outlineStylePreview.lock();
    ASSERT_NE(preview, nullptr);
    auto popup = outlets().styleIndicatorLevelPopupButton.lock();
    EXPECT_EQ(lock(outlets().styleTitleCheckbox)->state(), Off);
    EXPECT_EQ(lock(outlets().styleIndicatorsCheckbox)->state(), On);
    EXPECT_EQ(lock(outlets().styleCheckboxesCheckbox)->state(), Off);
    EXPECT_TRUE(popup->isEnabled());

    // A fresh sample of the same size, and the same sample after each
    // control has told it its starting state: the drawing must not move.
    auto fresh = KQOutlineStylePreviewView::make(preview->frame());
    controller->pushTitleCheckbox(nullptr);
    controller->pushIndicatorsCheckbox(nullptr);
    controller->pushIndicatorsPopupButton(nullptr);
    controller->pushCheckboxesCheckbox(nullptr);
    EXPECT_EQ(preview->hasTitle(), fresh->hasTitle());
    EXPECT_EQ(preview->hasIndicators(), fresh->hasIndicators());
    EXPECT_EQ(preview->indicatorsToLevel(), fresh->indicatorsToLevel());
    EXPECT_EQ(preview->hasCheckboxes(), fresh->hasCheckboxes());
    // Equal flags alone would not prove an equal picture, so the drawn paths are compared element
    // by element too. This works because both samples have the same frame.
    EXPECT_EQ(preview->itemsShapeLayer()->path().elements(), fresh->itemsShapeLayer()->path().elements());
    EXPECT_EQ(preview->titleShapeLayer()->path().elements(), fresh->titleShapeLayer()->path().elements());
    EXPECT_EQ(preview->checkboxesShapeLayer()->path().elements(), fresh->checkboxesShapeLayer()->path().elements());
}

TEST_F(ProductWindowTest, ThePopUpOffersLevelsOneToNineAndNeverButNoLevelZero)
{
    auto popup = outlets().styleIndicatorLevelPopupButton.lock();
    std::vector<long> tags;
    for (long i = 0; i < popup->numberOfItems(); ++i)
        tags.push_back(popup->itemAtIndex(i)->tag());
    // The order counts as well as the values. The last tag, 10000, is the choice that never hides
    // the indicators.
    EXPECT_EQ(tags, (std::vector<long>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10000}));
}

TEST_F(ProductWindowTest, TheStyleControlsDriveTheSampleOnly)
{
    auto preview = outlets().outlineStylePreview.lock();
    auto popup = outlets().styleIndicatorLevelPopupButton.lock();
    // Pairs a pop-up tag with the level the sample must then report.
    struct Case {
        long tag;
        qint64 level;
    };
    // The level is the tag minus one, since tags count from one and levels from zero: 3 gives 2, 1
    // gives 0 and 10000 gives 9999. Tag 0 is the exception, giving the largest 64-bit number and
    // not -1.
    for (const Case c : {Case{3, 2}, Case{1, 0}, Case{10000, 9999}, Case{0, std::numeric_limits<qint64>::max()}}) {
        SCOPED_TRACE(c.tag);
        if (c.tag == 0) {
            // Not offered; should an item carry it, the sample shows every level.
            popup->addItemWithTitle(QStringLiteral("Every level"));
            popup->lastItem()->setTag(0);
        }
        // Selecting an item doesn't reach the sample by itself in this test; the handler call on
        // the next line makes the controller read the selected tag.
        popup->selectItemWithTag(c.tag);
        controller->pushIndicatorsPopupButton(nullptr);
        EXPECT_EQ(preview->indicatorsToLevel(), c.level);
    }

    setBox(outlets().styleIndicatorsCheckbox, Off);
    controller->pushIndicatorsCheckbox(nullptr);
    // The level means nothing without indicators, so the pop-up follows the checkbox: disabled
    // when it goes off, enabled again when it comes back on.
    EXPECT_FALSE(popup->isEnabled());
    EXPECT_FALSE(preview->hasIndicators());
    setBox(outlets().styleIndicatorsCheckbox, On);
    controller->pushIndicatorsCheckbox(nullptr);
    EXPECT_TRUE(popup->isEnabled());

    // The mixed state counts as off.
    lock(outlets().styleTitleCheckbox)->setAllowsMixedState(true);
    lock(outlets().styleCheckboxesCheckbox)->setAllowsMixedState(true);
    for (const auto& [state, expected] : {std::pair{On, true}, std::pair{platform::ControlStateValue::Mixed, false}}) {
        setBox(outlets().styleTitleCheckbox, state);
        controller->pushTitleCheckbox(nullptr);
        EXPECT_EQ(preview->hasTitle(), expected);
        setBox(outlets().styleCheckboxesCheckbox, state);
        controller->pushCheckboxesCheckbox(nullptr);
        EXPECT_EQ(preview->hasCheckboxes(), expected);
    }
    // With this call each style handler has run at least once, so the check below shows that
    // trying out the controls leaves the title preference unwritten. Writing is left to
    // pushStartUsing.
    controller->pushHigherContrastCheckbox(nullptr);
    EXPECT_FALSE(storedPrefs().contains(QStringLiteral("defaultEnableTitlePlaceholder"))) << "nothing stored yet";
}

// ---- the first run ----

TEST_F(ProductWindowTest, StartUsingWritesTheFourChoicesInOrderAndFinishes)
{
    // The first five fields are what the user picks, the rest what must be stored. The hide
    // condition is the tag itself when the indicators are on, and 0 when they are off whatever the
    // tag: "everything off" has tag 5 but stores 0, while "everything on" stores 3. Note that the
    // tag is stored as it is, without the minus one used for the sample's level.
    struct Case {
        const char* name;
        long title, indicators, checkboxes, contrast;
        long tag;
        bool storedTitle;
        qint32 storedHide;
        bool storedCheckboxes, storedContrast;
    };
    const Case cases[] = {
        {"everything off", Off, Off, Off, Off, 5, false, 0, false, false},
        {"indicators never hidden", Off, On, Off, Off, 10000, false, 10000, false, false},
        {"everything on", On, On, On, On, 3, true, 3, true, true},
        {"as it starts", Off, On, Off, Off, 2, false, 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters. The defaults are emptied first, then the shared preferences are read
        // again so they drop the last round's values, and only then is a new controller made.
        // Otherwise keys from an earlier round could turn up in the comparison.
        platform::UserDefaults::standardUserDefaults().removeAllObjects();
        KQAppPrefsController::sharedControllerReload();
        controller = KQProductWindowController::make();
        controller->window()->makeKeyAndOrderFront();
        setBox(outlets().styleTitleCheckbox, c.title);
        setBox(outlets().styleIndicatorsCheckbox, c.indicators);
        setBox(outlets().styleCheckboxesCheckbox, c.checkboxes);
        setBox(outlets().styleHighContrastCheckbox, c.contrast);
        outlets().styleIndicatorLevelPopupButton.lock()->selectItemWithTag(c.tag);
        // The counter runs on over all rounds, so each round compares with its own starting value.
        const int shownBefore = homeShown;

        controller->pushStartUsing(nullptr);

        const platform::Dictionary stored = storedPrefs();
        // Comparing the whole key list proves three things at once: the four keys are there, they
        // were added in this order, and nothing else was stored.
        EXPECT_EQ(stored.allKeys(),
                  (QStringList{"defaultEnableTitlePlaceholder", "editorHideItemIndicatorsCondition",
                               "defaultEnableCheckboxes", "editorHighContrastNotes"}));
        EXPECT_EQ(stored.value("defaultEnableTitlePlaceholder"), platform::Value::boolean(c.storedTitle));
        EXPECT_EQ(stored.value("editorHideItemIndicatorsCondition"), platform::Value(c.storedHide));
        EXPECT_EQ(stored.value("defaultEnableCheckboxes"), platform::Value::boolean(c.storedCheckboxes));
        EXPECT_EQ(stored.value("editorHighContrastNotes"), platform::Value::boolean(c.storedContrast));
        EXPECT_EQ(homeShown, shownBefore + 1);
        EXPECT_FALSE(controller->window()->isVisible());
        // Each round makes and loads a new controller, which sets the flag again, so this shows
        // that the finish of this very round cleared it.
        EXPECT_FALSE(KQProductWindowController::productWindowShown());
    }
}

TEST_F(ProductWindowTest, StartUsingKeepsWhatOthersStoredSinceTheSharedStoreLastRead)
{
    // The shared preferences read the store before the other controller writes to it, so their
    // copy lacks the spelling choice. If pushStartUsing wrote that old copy back whole, the choice
    // would be lost.
    auto shared = KQAppPrefsController::sharedControllerReload();
    KQAppPrefsController other;
    other.setPrefBool(true, QStringLiteral("editorCorrectSpelling"));
    other.writePrefsToDisk();
    controller->pushStartUsing(nullptr);
    // A newly made preferences controller reads the store afresh, so the answer can't come from
    // the stale shared copy.
    EXPECT_TRUE(KQAppPrefsController().getPrefBoolForKey(QStringLiteral("editorCorrectSpelling")));
}

TEST_F(ProductWindowTest, GetStartedSlidesTheStyleStepIn)
{
    controller->pushGetStarted_title(nullptr);
    EXPECT_TRUE(contains(content(), views().outlineStyleView));
    // Frame and alpha take their end values as soon as the step change starts, while the movement
    // is carried by animations. That is why these checks need no advance of the clock. The old
    // view ends 100 points to the left and transparent.
    EXPECT_EQ(views().outlineStyleView->frame().origin, Point(0, 0));
    EXPECT_EQ(views().titleView->frame().origin, Point(-100, 0));
    EXPECT_DOUBLE_EQ(views().titleView->alphaValue(), 0);
}

// ---- step changes ----

TEST_F(ProductWindowTest, AStepChangeSlidesTheNewViewInWithAShadowAndSwapsWhichControlsWork)
{
    const auto& oldView = views().titleView;
    const auto& newView = views().outlineStyleView;
    // The new view comes in from one full width to the right, so its move must run from (width, 0)
    // to (0, 0).
    const double width = newView->frame().width();
    controller->animatedReplaceView(oldView, newView);

    EXPECT_TRUE(content()->wantsLayer());
    ASSERT_TRUE(newView->shadow().has_value());
    EXPECT_EQ(newView->shadow()->shadowColor, platform::Color::blackColor().colorWithAlphaComponent(0.5));
    EXPECT_DOUBLE_EQ(newView->shadow()->shadowBlurRadius, 40);
    const auto moves = platform::AnimationContext::runningAnimations(newView.get());
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].keyPath, "frameOrigin");
    EXPECT_EQ(moves[0].fromValue, platform::Value(Point(width, 0)));
    EXPECT_EQ(moves[0].toValue, platform::Value(Point(0, 0)));
    EXPECT_DOUBLE_EQ(moves[0].duration, 0.45);
    // The outgoing view has two animations where the incoming one has one: it moves and fades, in
    // this order and over the same 0.45 seconds.
    QStringList oldMoves;
    for (const auto& move : platform::AnimationContext::runningAnimations(oldView.get())) {
        oldMoves << move.keyPath;
        EXPECT_DOUBLE_EQ(move.duration, 0.45);
    }
    EXPECT_EQ(oldMoves, (QStringList{"frameOrigin", "alphaValue"}));
    EXPECT_TRUE(contains(content(), oldView)) << "passed-over steps stay";
    // Since the old step stays in the window, transparent, its controls have to be disabled or
    // they could still be used behind the new step.
    EXPECT_FALSE(lock(outlets().getStartedButton)->isEnabled());
    EXPECT_TRUE(lock(outlets().styleTitleCheckbox)->isEnabled());

    // The same view again: nothing happens.
    clock->advance(0.46);
    // The clock stands at 0.46 seconds, just past the 0.45 of the slide, so the work done at its
    // end has taken place.
    EXPECT_FALSE(newView->shadow().has_value()) << "no shadow left once in place";
    // Leaves time for anything still running to end, so that an empty animation list below can
    // only mean that the next call started nothing.
    clock->advance(0.5);
    controller->animatedReplaceView(newView, newView);
    EXPECT_TRUE(platform::AnimationContext::runningAnimations().empty());
    // Treating one view as both old and new would fade out the step on show, so its alpha must
    // still be 1 here, and again after the unanimated replacement.
    EXPECT_DOUBLE_EQ(newView->alphaValue(), 1);
    controller->replaceUnanimated(newView, newView);
    EXPECT_DOUBLE_EQ(newView->alphaValue(), 1);
}

TEST_F(ProductWindowTest, TheIntroSlidesSharpensAndFadesTheTitleIn)
{
    controller->introAnimation();
    const auto& title = views().titleView;
    // The view and the blur radius get their final values at once. The animations only cover the
    // way there, so the title stays sharp and opaque when they end.
    EXPECT_DOUBLE_EQ(title->alphaValue(), 1);
    EXPECT_TRUE(title->layerUsesCoreImageFilters());
    auto layer = title->layer();
    ASSERT_NE(layer, nullptr);
    // With the anchor in the corner, the layer's position is the origin of its frame. Animating
    // position.x from 600 to 0 thus brings the left edge to 0.
    EXPECT_EQ(layer->anchorPoint(), Point(0, 0));
    ASSERT_EQ(layer->filters().size(), 1u);
    EXPECT_EQ(layer->filters()[0].type, "CIGaussianBlur");
    // The name is part of the animation's key path, filters.blur.inputRadius. Under another name
    // the path would not find this filter and the blur would not animate.
    EXPECT_EQ(layer->filters()[0].name, "blur");
    EXPECT_EQ(layer->filters()[0].valueForKey(QStringLiteral("inputRadius")).doubleValue(), 0);

    struct Expected {
        const char* key;
        const char* keyPath;
        double from, to, duration;
    };
    const Expected expected[] = {{"moveAnimation", "position.x", 600, 0, 0.7},
                                 {"blurAnimation", "filters.blur.inputRadius", 15, 0, 1.2},
                                 {"fadeAnimation", "opacity", 0.5, 1.0, 0.4}};
    EXPECT_EQ(layer->animationKeys(), (QStringList{"moveAnimation", "blurAnimation", "fadeAnimation"}));
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.key);
        // The cast gives null both for a missing key and for another kind of animation, and the
        // assertion below stops before either is dereferenced.
        auto animation = std::dynamic_pointer_cast<platform::BasicAnimation>(layer->animationForKey(e.key));
        ASSERT_NE(animation, nullptr);
        EXPECT_EQ(animation->keyPath(), e.keyPath);
        EXPECT_DOUBLE_EQ(animation->fromValue().doubleValue(), e.from);
        EXPECT_DOUBLE_EQ(animation->toValue().doubleValue(), e.to);
        EXPECT_DOUBLE_EQ(animation->duration(), e.duration);
        EXPECT_EQ(animation->timingFunction(),
                  platform::MediaTimingFunction(platform::MediaTimingFunction::Name::EaseOut));
    }
    // Half-way through, the title is still on its way in.
    clock->advance(0.35);
    // 0.35 seconds is half of the 0.7 second move. The model value is already 0, so only the
    // presentation value can show that the title is still travelling.
    EXPECT_GT(layer->presentationValue(QStringLiteral("position.x")).doubleValue(), 0);
}

// ---- the help flow ----

TEST_F(ProductWindowTest, HelpFromTheMenuShowsTheScreencastStepOfTheHelpersOwnWindow)
{
    auto helper = KQMenuHelperController::make();
    auto second = KQMenuHelperController::make();
    ASSERT_NE(helper->productWindowController(), nullptr);
    // Each helper has a product window controller of its own, so help opened from one does not
    // disturb the steps of the other.
    EXPECT_NE(helper->productWindowController(), second->productWindowController());
    EXPECT_FALSE(helper->productWindowController()->isWindowLoaded()) << "loaded on first use";

    helper->pushHelp(nullptr);
    // Replaces the fixture's controller, so that views(), outlets() and content() below look into
    // the helper's window.
    controller = helper->productWindowController();
    EXPECT_TRUE(controller->window()->isVisible());
    EXPECT_TRUE(controller->displaysGettingStarted());
    // Loading always puts the title into the content, and this flow starts without it, so it has
    // to be hidden as well as transparent.
    EXPECT_TRUE(views().titleView->isHidden());
    EXPECT_DOUBLE_EQ(views().titleView->alphaValue(), 0);
    EXPECT_TRUE(contains(content(), views().screencastView));
    EXPECT_EQ(views().screencastView->frame().origin, Point(0, 0));
    EXPECT_TRUE(lock(outlets().gettingStartedNextBtn)->isHidden());
}

TEST_F(ProductWindowTest, TheBrowserMarkerStepIsPassedByWhateverThePreferenceSays)
{
    // The preference is written before the controller is made, and each round has a new
    // controller, so neither value can profit from views placed in the round before.
    for (const bool installed : {false, true}) {
        SCOPED_TRACE(installed);
        KQAppPrefsController prefs;
        prefs.setPrefBool(installed, QStringLiteral("markerInstalled_Safari"));
        prefs.writePrefsToDisk();
        controller = KQProductWindowController::make();
        controller->showGettingStartedWindow();
        controller->pushNext_screencast(nullptr);
        EXPECT_TRUE(contains(content(), views().pinboardextensionView));
        EXPECT_EQ(views().pinboardextensionView->frame().origin, Point(0, 0));
        EXPECT_FALSE(contains(content(), views().markerextensionView));
    }
}

TEST_F(ProductWindowTest, TheMarkerStepOpensItsPageOnlyForTheFirstRow)
{
    for (const long row : {0L, 1L}) {
        SCOPED_TRACE(row);
        platform::Workspace::sharedWorkspace().resetForTesting();
        // The help flow passes this step by, so the test brings it in directly instead of using
        // helpFlowTo.
        controller->animatedReplaceView(views().screencastView, views().markerextensionView);
        outlets().markerRadiogroup.lock()->selectCellAtRow_column(row, 0);
        controller->pushNextMarker(nullptr);
        // Only row 0 opens a page; row 1 goes on without one. The workspace was reset at the top
        // of the round, so the count belongs to this row alone.
        EXPECT_EQ(openedPages().size(), row == 0 ? 1u : 0u);
        if (row == 0) {
            EXPECT_EQ(openedPages()[0].absoluteString(), KQProductWindowController::MarkerPageAddress);
        }
        EXPECT_EQ(views().pinboardextensionView->frame().origin, Point(0, 0));
    }
}

TEST_F(ProductWindowTest, TheSettingsStepStoresItsThreeCheckboxes)
{
    helpFlowTo(views().settingsView);
    // The middle box differs from the other two, so storing it under a neighbour's key would show
    // up in the checks.
    setBox(outlets().prefCheckboxTitle, On);
    setBox(outlets().prefCheckboxCheckboxes, Off);
    setBox(outlets().prefCheckboxFoldOnOpen, On);
    controller->pushUseSettings(nullptr);
    KQAppPrefsController prefs;
    EXPECT_TRUE(prefs.getPrefBoolForKey(QStringLiteral("defaultEnableTitlePlaceholder")));
    EXPECT_FALSE(prefs.getPrefBoolForKey(QStringLiteral("defaultEnableCheckboxes")));
    EXPECT_TRUE(prefs.getPrefBoolForKey(QStringLiteral("foldOutlineOnOpen")));
    EXPECT_EQ(views().subscribeView->frame().origin, Point(0, 0));
    EXPECT_DOUBLE_EQ(views().settingsView->alphaValue(), 0);
}

TEST_F(ProductWindowTest, TheNewsletterSubmitsAnEncodedAddressAndConfirmsIt)
{
    helpFlowTo(views().subscribeView);
    auto field = outlets().subscribeEmailAddressTextField.lock();
    auto label = outlets().subscribeConfirmationLabel.lock();
    // A marker text: if the empty address below were handled like a real one, the confirmation
    // would overwrite it.
    label->setStringValue(QStringLiteral("before"));

    field->setStringValue(QString());
    controller->pushSubscribe(nullptr);
    EXPECT_TRUE(openedPages().empty());
    EXPECT_EQ(label->stringValue(), "before");

    // "&" and "#" stay inside the one value.
    field->setStringValue(QStringLiteral("a@b.c&list=all#x"));
    controller->pushSubscribe(nullptr);
    ASSERT_EQ(openedPages().size(), 1u);
    // In the address @ becomes %40, & becomes %26, = becomes %3D and # becomes %23, while the dots
    // stay. Left as they are, & would begin a second parameter and # would cut off the rest as a
    // fragment.
    EXPECT_EQ(openedPages()[0].absoluteString(),
              KQProductWindowController::NewsletterAddress + QStringLiteral("?email=a%40b.c%26list%3Dall%23x"));
    EXPECT_EQ(openedPages()[0].query(), "email=a%40b.c%26list%3Dall%23x");
    EXPECT_TRUE(field->stringValue().isEmpty());
    // The confirmation shows the address as typed, not its encoded form. The U+FE0E after the
    // check mark asks for the plain text glyph instead of an emoji.
    EXPECT_EQ(label->stringValue(), QStringLiteral("Submitted a@b.c&list=all#x \u2714\uFE0E"));

    // Ends the help flow as pushStartUsing ends the first run: the home window shows once and this
    // one goes away. The help flag is dropped too, so the next run begins anew.
    controller->pushStartUsing_Done(nullptr);
    EXPECT_EQ(homeShown, 1);
    EXPECT_FALSE(controller->window()->isVisible());
    EXPECT_FALSE(controller->displaysGettingStarted());
}

TEST_F(ProductWindowTest, ASecondHelpRunStartsFromFreshSteps)
{
    controller->window()->makeKeyAndOrderFront();
    helpFlowTo(views().subscribeView);
    outlets().subscribeEmailAddressTextField.lock()->setStringValue(QStringLiteral("a@b.c"));
    controller->pushSubscribe(nullptr);
    controller->pushStartUsing_Done(nullptr);
    KQAppPrefsController prefs;
    // The first run stored the settings step's own checkboxes; this changes one of them from
    // outside. The second run must therefore read the preference again and not reuse the old state
    // of the box.
    prefs.setPrefBool(true, QStringLiteral("foldOutlineOnOpen"));
    prefs.writePrefsToDisk();

    controller->showWindow();
    controller->showGettingStartedWindow();
    const auto& screencast = views().screencastView;
    EXPECT_DOUBLE_EQ(screencast->alphaValue(), 1);
    EXPECT_EQ(screencast->frame().origin, Point(0, 0));
    // Leaving a step disables its controls, so a second run that only moved the screencast view
    // back would show buttons that do nothing.
    for (const auto& view : screencast->subviews())
        if (auto control = std::dynamic_pointer_cast<platform::Control>(view)) {
            EXPECT_TRUE(control->isEnabled()) << control->className().toStdString();
        }
    for (const auto& left : {views().pinboardextensionView, views().settingsView, views().subscribeView})
        EXPECT_FALSE(contains(content(), left)) << "no step of the last run shows behind";
    EXPECT_TRUE(outlets().subscribeConfirmationLabel.lock()->stringValue().isEmpty());
    EXPECT_EQ(lock(outlets().prefCheckboxFoldOnOpen)->state(), On) << "the settings step offers what is set";

    // And the run goes on as the first did.
    controller->pushNext_screencast(nullptr);
    // The first run faded this step out when it went on to the settings, so its alpha has to be
    // brought back to 1 along with its position.
    EXPECT_DOUBLE_EQ(views().pinboardextensionView->alphaValue(), 1);
    EXPECT_EQ(views().pinboardextensionView->frame().origin, Point(0, 0));
}

// ---- the notice ----

TEST_F(ProductWindowTest, TheMarkerNoticeCoversTheStepForThreeSecondsFromItsLastShowing)
{
    const auto& notice = views().markerInstalledView;
    controller->markerInstalledSafari();
    EXPECT_TRUE(contains(content(), notice));
    EXPECT_EQ(notice->frame(), content()->frame());
    // The last subview is drawn on top, which together with the full-size frame makes the notice
    // cover the step.
    EXPECT_EQ(content()->subviews().back(), notice);
    clock->advance(2.0);
    // Keeps hold of the first timer, because the second showing replaces the one the controller
    // gives out.
    auto first = controller->timer();
    controller->markerInstalledSafari();
    EXPECT_FALSE(first->isValid()) << "the first notice's timer can't cut the second short";
    EXPECT_DOUBLE_EQ(controller->timer()->timeInterval(), 3.0);
    // The second showing came at 2.0 seconds, so its notice is due to go at 5.0. This step reaches
    // 4.9, well after the first timer would have fired at 3.0, and the next reaches 5.1.
    clock->advance(2.9);
    EXPECT_TRUE(contains(content(), notice));
    clock->advance(0.2);
    EXPECT_FALSE(contains(content(), notice));
    controller->hideMarkerInstalledSafari();  // nothing to remove
    EXPECT_FALSE(contains(content(), notice));
}

// ---- the shortcuts list ----

TEST_F(ProductWindowTest, TheShortcutsListTakesTheWholeWindowGrowingAboutItsCentre)
{
    auto window = controller->window();
    window->setFrame(platform::Rect(300, 300, window->frame().width(), window->frame().height()), true);
    // Both frames are kept for the way back: closing the list has to restore the window's size and
    // place and the main view's own frame.
    const platform::Rect before = window->frame();
    const platform::Rect mainFrame = controller->mainProductView()->frame();
    auto sender = std::make_shared<platform::Button>();
    sender->setButtonType(platform::ButtonType::PushOnPushOff);
    sender->setState(On);

    controller->pushShowShortcuts(sender);
    EXPECT_EQ(window->contentView(), views().shortcutsListView);
    const platform::Rect shown = window->frame();
    EXPECT_GT(shown.width(), before.width());
    // The growth is shared between both sides, so the centre stays put. Half a point of slack
    // leaves room for rounding of the frame.
    EXPECT_NEAR(shown.midX(), before.midX(), 0.5);
    EXPECT_NEAR(shown.midY(), before.midY(), 0.5);
    // The frame includes the title bar, so the list's size is compared with the content area
    // inside it, not with the frame.
    EXPECT_EQ(window->contentRectForFrameRect(shown).size, views().shortcutsListView->frame().size);
    // A push-on, push-off button keeps its On state after a click, so the handler turns the sender
    // off; otherwise it would still look pressed when the main content returns.
    EXPECT_EQ(sender->state(), Off);
    EXPECT_DOUBLE_EQ(window->alphaValue(), 1);
    // The fade runs on the window itself, not on a view. Its alpha already reads 1 above although
    // the 0.1 second animation is still under way.
    const auto fades = platform::AnimationContext::runningAnimations(window.get());
    ASSERT_FALSE(fades.empty());
    EXPECT_DOUBLE_EQ(fades.back().duration, 0.1);

    controller->shortcutsPushBack(nullptr);
    EXPECT_EQ(window->contentView(), controller->mainProductView());
    EXPECT_EQ(controller->mainProductView()->frame(), mainFrame);
    EXPECT_NEAR(window->frame().minX(), before.minX(), 0.5);
    EXPECT_NEAR(window->frame().minY(), before.minY(), 0.5);
    EXPECT_EQ(window->frame().size, before.size);
}

TEST_F(ProductWindowTest, ClosingDuringTheHelpFlowPutsTheMainContentBackFirst)
{
    controller->window()->makeKeyAndOrderFront();
    controller->showGettingStartedWindow();
    // The handler also has to work without a sender, as there is then no button to turn off.
    controller->pushShowShortcuts(nullptr);
    ASSERT_EQ(controller->window()->contentView(), views().shortcutsListView);
    // The close comes from the window and not from one of the flow's buttons, so the controller
    // has to tidy up as the window's delegate. Without that the window would keep the shortcuts
    // list as its content for the next showing.
    controller->window()->performClose();
    EXPECT_FALSE(controller->window()->isVisible());
    EXPECT_EQ(controller->window()->contentView(), controller->mainProductView());
    EXPECT_FALSE(controller->displaysGettingStarted());
}

TEST_F(ProductWindowTest, HelpAgainWhileTheListShowsBringsTheMainContentBackThenTheScreencast)
{
    controller->showGettingStartedWindow();
    controller->pushNext_screencast(nullptr);
    controller->pushShowShortcuts(nullptr);
    controller->showGettingStartedWindow();
    EXPECT_EQ(controller->window()->contentView(), controller->mainProductView());
    // Being the last subview puts the screencast above the pinboard step that was showing when the
    // list was opened.
    EXPECT_EQ(content()->subviews().back(), views().screencastView);
    EXPECT_EQ(views().screencastView->frame().origin, Point(0, 0));
    EXPECT_TRUE(controller->displaysGettingStarted());
}

// ---- the what's-new view and the rest ----

TEST_F(ProductWindowTest, TheNewInThisVersionButtonsOpenTheirPagesOrFinish)
{
    controller->pushWhatsNew(nullptr);
    controller->pushRate_newInThisVersion(nullptr);
    // Fatal because the lines below index into the list. Their order follows the two calls above.
    ASSERT_EQ(openedPages().size(), 2u);
    EXPECT_EQ(openedPages()[0].absoluteString(), KQMenuHelperController::WebsiteAddress);
    EXPECT_EQ(openedPages()[1].absoluteString(), KQProductWindowController::ProductPageAddress);
    // Opens no page check of its own: this button ends the flow like pushStartUsing, showing the
    // home window and clearing the shared flag.
    controller->pushBegin_newInThisVersion(nullptr);
    EXPECT_EQ(homeShown, 1);
    EXPECT_FALSE(KQProductWindowController::productWindowShown());
}

TEST_F(ProductWindowTest, EveryButtonOfTheStepsReachesTheController)
{
    std::vector<std::shared_ptr<platform::View>> pending;
    const auto& v = views();
    // The walk starts at the step views themselves, not at the window's content, because a step
    // joins the window only when a flow reaches it.
    for (const auto& step : {v.titleView, v.outlineStyleView, v.screencastView, v.markerextensionView,
                             v.pinboardextensionView, v.settingsView, v.subscribeView, v.shortcutsListView,
                             v.featuresNewinThisVersionView, v.featuresView})
        pending.push_back(step);
    int buttons = 0;
    // Walks each tree with an explicit stack, adding the subviews of a view before looking at the
    // view, so containers that are no controls are searched too.
    while (!pending.empty()) {
        auto view = pending.back();
        pending.pop_back();
        for (const auto& sub : view->subviews())
            pending.push_back(sub);
        auto control = std::dynamic_pointer_cast<platform::Control>(view);
        // Plain views, and controls that send nothing, have no target to check.
        if (!control || control->action().isEmpty())
            continue;
        ++buttons;
        EXPECT_EQ(control->target().get(), static_cast<platform::Responder*>(controller.get()));
        // The right target is not enough: an action name absent from the controller's table would
        // have no handler listed there.
        EXPECT_TRUE(controller->actionTable().contains(control->action())) << control->action().toStdString();
    }
    // Without this the test would also pass if the walk found no button at all.
    EXPECT_GT(buttons, 0);
}

// ---- the first launch ----

TEST(ProductWindowFirstRun, TheFirstLaunchShowsTheProductWindowAndItsIntroASecondLater)
{
    // Uses no fixture, since here the delegate itself has to make the controller while launching.
    // It relies on the defaults not yet holding the setup-finished key.
    auto clock = platform::VirtualClock::install();
    auto delegate = KQApplicationDelegate::make();
    platform::Application::sharedApplication().setDelegate(delegate);
    delegate->applicationDidFinishLaunching(&platform::Application::sharedApplication());
    auto controller = delegate->productWindowController();
    ASSERT_NE(controller, nullptr);
    auto window = controller->window();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(platform::Application::sharedApplication().keyWindow(), window);
    EXPECT_DOUBLE_EQ(controller->views().titleView->alphaValue(), 0);
    // The two advances sit on either side of the one second wait: at 0.9 the title is still
    // transparent, at 1.1 the intro has begun.
    clock->advance(0.9);
    EXPECT_DOUBLE_EQ(controller->views().titleView->alphaValue(), 0);
    clock->advance(0.2);
    EXPECT_DOUBLE_EQ(controller->views().titleView->alphaValue(), 1);
    EXPECT_EQ(controller->views().titleView->layer()->animationKeys().size(), 3);
    // The key is written during the first launch and lasts beyond its delegate. The second
    // delegate below reads the same defaults, finds it set and makes no product window controller.
    EXPECT_TRUE(platform::UserDefaults::standardUserDefaults().boolForKey(KQApplicationDelegate::SetupFinishedKey));

    // A later launch shows none.
    auto later = KQApplicationDelegate::make();
    platform::Application::sharedApplication().setDelegate(later);
    later->applicationDidFinishLaunching(&platform::Application::sharedApplication());
    EXPECT_EQ(later->productWindowController(), nullptr);
}

}  // namespace
