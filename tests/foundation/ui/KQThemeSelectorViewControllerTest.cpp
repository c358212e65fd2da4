/*
 * Tests the theme selector panel and the preview tiles it stacks, with fake sample rows in place
 * of drawn ones. The selector fixture installs a virtual clock and the row factory, makes the
 * selector and puts its view into an editor view, in that order. Clicks go through each tile's
 * invisible button to the selector, which moves the selection; the tests read it back from the
 * tiles and from the chosen theme. Animations move only when a test advances the clock. The later
 * tests make tiles on their own, outside a selector.
 */
#include "foundation/KQOutlineStyle.h"
#include "foundation/KQThemesRepository.h"
#include "foundation/ui/KQThemePreviewView.h"
#include "foundation/ui/KQThemeSelectorViewController.h"
#include "foundation/ui/KQShadowHelper.h"
#include "foundation/ui/KQThemedBackView.h"

#include "tests/foundation/ui/ColorText.h"
#include "platform/core/runtime/Clock.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/drawing/BasicAnimation.h"
#include "platform/ui/drawing/Layer.h"
#include "platform/ui/drawing/RecordingPainter.h"
#include "platform/ui/tables/ScrollView.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/views/ApplicationDelegate.h"
#include "platform/ui/views/Window.h"

#include "tests/foundation/ui/ThemePreviewSamples.h"

#include <gtest/gtest.h>

#include <algorithm>

using platform::BasicAnimation;
using platform::Color;
using platform::MediaTimingFunction;
using platform::PaintOperation;
using platform::Rect;
using platform::Value;
using platform::View;

namespace {

// A sample row that keeps what the tile told it.
class FakePreviewItem : public KQThemePreviewItem {
public:
    std::shared_ptr<View> itemView() const override { return view; }
    void setItemString(const QString& t) override { text = t; }
    void setNote(const QString& n) override { note = n; }
    void setLayerIndexAndRedraw(int l) override { level = l; }
    void showCheckbox(bool show) override { checkboxShown = show; }
    void setIsChecked(bool c) override { checked = c; }
    void makeReadOnly() override { readOnly = true; }
    void setBackgroundColor(const Color& color) override { background = color; }
    void setTheme(KQThemeKind t) override { theme = t; }
    void setAccentColor(const Color& color) override { accent = color; }
    KQThemeKind currentTheme() const override { return theme; }
    Color currentAccentColor() const override { return accent; }
    // The text colour is taken from the style and not from setTheme, so a test that reads it
    // proves the tile announced a style change after the theme changed.
    void outlineStyleDidChange(const KQOutlineStyle& style) override
    {
        ++styleChanges;
        textColor = style.itemTextColor();
    }

    std::shared_ptr<View> view = std::make_shared<View>(Rect(0, 0, 200, 30));
    QString text;
    QString note;
    int level = 0;
    bool checkboxShown = false;
    bool checked = false;
    bool readOnly = false;
    // Empty until the tile sets a colour, which lets a test tell a row that was never given one
    // from a row given a default.
    std::optional<Color> background;
    KQThemeKind theme = KQThemeKindLight;
    Color accent = Color::blackColor();
    Color textColor = Color::blackColor();
    // Counts the announcements, so a tile that tells a row twice while being built is caught.
    int styleChanges = 0;
};

// Works only for tiles made while the factory hands out FakePreviewItem; for another item, or
// none, the cast gives null and must not be dereferenced.
FakePreviewItem& fake(const KQThemePreviewViewPtr& tile, size_t i)
{
    return *std::dynamic_pointer_cast<FakePreviewItem>(tile->items()[i]);
}

// The editor's side of the selector: when it heard of the end, and what the
// panel was doing then.
class RecordingDelegate : public KQThemeSelectorViewControllerDelegate {
public:
    explicit RecordingDelegate(KQThemeSelectorViewController& selector) : selector_(selector) {}
    void themeSelectorViewDidFinish() override
    {
        auto layer = selector_.view()->layer();
        // Everything is copied at the moment of the call, because the panel goes on to animate and
        // leave afterwards. A panel without a layer counts as having no animations.
        finished.push_back({selector_.selectedThemeDict(),
                            layer ? layer->animationKeys() : QStringList(), selector_.view()->superview() != nullptr});
    }
    struct Call {
        std::optional<platform::Dictionary> theme;
        QStringList animationsThen;
        bool shownThen;
    };
    std::vector<Call> finished;

private:
    // A plain reference: the selector has to outlive this delegate's last call.
    KQThemeSelectorViewController& selector_;
};

// The application-wide menu target, reached at the end of the responder chain.
class RecordingMenuTarget : public platform::Responder, public platform::ApplicationDelegate {
public:
    void showPrefsWindowSelectTabThemes() { ++themesTabRequests; }
    const platform::ActionTable& actionTable() const override
    {
        // Chained to the Responder table, so inherited actions are still found. The string is the
        // name by which the action is looked up and must match what the panel sends.
        static const platform::ActionTable table = platform::ActionTable::of<RecordingMenuTarget>(
            &platform::Responder::actionTable(),
            {{"showPrefsWindowSelectTabThemes", &RecordingMenuTarget::showPrefsWindowSelectTabThemes}});
        return table;
    }
    int themesTabRequests = 0;
};

// Holds one panel inside an editor view. The helpers find tiles and buttons by walking the view
// tree, so they see what is really shown and not a list the selector keeps.
class KQThemeSelectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before the views exist, so that nothing in a test runs on real time.
        clock = platform::VirtualClock::install();
        // Has to come before the selector is made, because a tile made without a factory has an
        // empty miniature.
        KQThemePreviewView::setPreviewItemFactory([] { return std::make_shared<FakePreviewItem>(); });
        selector = KQThemeSelectorViewController::make();
        // The editor shows the panel over its whole view.
        editorView->addSubview(selector->view());
    }

    // Keeps the order of the document's subviews and skips views that are not tiles. The tests
    // compare this order with the theme table by index.
    std::vector<KQThemePreviewViewPtr> tiles() const
    {
        std::vector<KQThemePreviewViewPtr> result;
        for (const auto& view : selector->themesScrollView()->documentView()->subviews())
            if (auto tile = std::dynamic_pointer_cast<KQThemePreviewView>(view))
                result.push_back(tile);
        return result;
    }
    // Looks only at the panel's direct subviews and also requires the selector as target, so a
    // button wired to something else is not found. Returns null when there is none.
    std::shared_ptr<platform::Button> buttonWithAction(const char* action) const
    {
        for (const auto& view : selector->view()->subviews())
            if (auto button = std::dynamic_pointer_cast<platform::Button>(view))
                if (button->action() == QString::fromLatin1(action) && button->target() == selector)
                    return button;
        return nullptr;
    }
    KQThemePreviewViewPtr tile(const char* name) const
    {
        return selector->themePreviewForThemeName(QString::fromLatin1(name));
    }
    // Collects each selected tile instead of stopping at the first, so that a comparison with a
    // one-name list fails both for none and for two.
    std::vector<QString> selectedNames() const
    {
        std::vector<QString> names;
        for (const auto& t : tiles())
            if (t->isSelected())
                names.push_back(t->themeName());
        return names;
    }

    std::shared_ptr<platform::VirtualClock> clock;
    std::shared_ptr<View> editorView = std::make_shared<View>(Rect(0, 0, 800, 600));
    KQThemeSelectorViewControllerPtr selector;
};

TEST_F(KQThemeSelectorTest, OneTilePerThemeInTableOrderWithTheFirstSelected)
{
    const auto shown = tiles();
    const platform::Array& themes = KQThemesRepository::themes();
    ASSERT_EQ(qsizetype(shown.size()), themes.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        const platform::Dictionary& theme = themes[qsizetype(i)].dictionary();
        SCOPED_TRACE(theme.value(QStringLiteral("name")).string().toStdString());
        EXPECT_EQ(shown[i]->themeName(), theme.value(QStringLiteral("name")).string());
        EXPECT_EQ(shown[i]->themeNameLabel()->stringValue(), shown[i]->themeName());
        EXPECT_EQ(shown[i]->currentTheme(), KQThemeKind(theme.value(QStringLiteral("themeColor")).unsignedLongLongValue()));
        EXPECT_EQ(shown[i]->currentAccentColor(), *theme.value(QStringLiteral("accentColor")).as<Color>());
        // Row 1, counted from 0, is the odd row: the only one of the three that takes the theme's
        // background.
        EXPECT_EQ(fake(shown[i], 1).background, *theme.value(QStringLiteral("oddRowBackground")).as<Color>());
        EXPECT_EQ(shown[i]->themeSelectorViewController(), selector);
        // The lookup by name must lead back to the very tile at this position.
        EXPECT_EQ(tile(theme.value(QStringLiteral("name")).string().toLatin1().constData()), shown[i]);
    }
    // Nothing was clicked yet, so the first entry of the table is the selection a new panel starts
    // with.
    EXPECT_EQ(selectedNames(), std::vector<QString>{QStringLiteral("Minimal light")});
    EXPECT_EQ(selector->selectedThemeView(), shown.front());
    EXPECT_EQ(selector->selectedThemeDict()->value(QStringLiteral("name")).string(), QStringLiteral("Minimal light"));
}

// Follows the tiles from the top of the document downwards. The first starts 15 below the top
// edge, each next one starts where the one above ends, and at least 20 stays free under the last.
TEST_F(KQThemeSelectorTest, TilesStackDownTheDocumentAndTheFirstScrollShowsTheFirstTile)
{
    auto scroll = selector->themesScrollView();
    auto document = scroll->documentView();
    EXPECT_DOUBLE_EQ(document->frame().width(), scroll->frame().width() - 4);
    EXPECT_GE(document->frame().height(), scroll->frame().height());

    const auto shown = tiles();
    const double width = document->frame().width();
    double top = document->frame().height() - 15;  // unflipped: the top is the largest y
    for (const auto& t : shown) {
        SCOPED_TRACE(t->themeName().toStdString());
        EXPECT_DOUBLE_EQ(t->frame().minX(), 10);
        EXPECT_DOUBLE_EQ(t->frame().maxX(), width - 10);
        EXPECT_DOUBLE_EQ(t->frame().maxY(), top);
        EXPECT_GT(t->frame().height(), 90);
        // In unflipped coordinates the lower edge is minY; it becomes the upper edge expected of
        // the next tile, with no gap between them.
        top = t->frame().minY();
    }
    EXPECT_GE(shown.back()->frame().minY(), 20);

    // The panel opens at the top of the list: the first tile shows whole.
    const Rect visible = scroll->contentView()->documentVisibleRect();
    EXPECT_DOUBLE_EQ(visible.maxY(), document->frame().height());
    EXPECT_GE(visible.maxY(), shown.front()->frame().maxY());
    EXPECT_LE(visible.minY(), shown.front()->frame().minY());
    // The last tile must lie wholly below the visible part. Without this, a list short enough to
    // fit would pass the checks above without any scrolling.
    EXPECT_GT(visible.minY(), shown.back()->frame().maxY());
}

TEST_F(KQThemeSelectorTest, AClickSelectsItsTileAloneAndItsThemeBecomesTheChoice)
{
    tile("Amber")->invisibleButton()->performClick();
    EXPECT_EQ(selectedNames(), std::vector<QString>{QStringLiteral("Amber")});
    EXPECT_EQ(selector->selectedThemeView(), tile("Amber"));
    const auto chosen = selector->selectedThemeDict();
    ASSERT_TRUE(chosen);
    // Compares the contents with the table entry, so all four values of the theme must arrive, not
    // just its name.
    EXPECT_EQ(*chosen, *KQThemesRepository::themeNamed(QStringLiteral("Amber")));
    EXPECT_EQ(selector->selectedThemeColor(), KQThemeKindDark);
    EXPECT_EQ(selector->selectedAccentColor(), hex("#ffe615"));
    EXPECT_EQ(selector->selectedOddRowBackgroundColor(), hex("#33240b"));

    // Clicking the selected tile again keeps it the only one.
    tile("Amber")->invisibleButton()->performClick();
    EXPECT_EQ(selectedNames(), std::vector<QString>{QStringLiteral("Amber")});
}

TEST_F(KQThemeSelectorTest, MatchingATheme)
{
    auto scroll = selector->themesScrollView();
    // Read before the call, because making the panel may already have flashed the scrollers.
    const int flashes = scroll->flashCount();
    selector->matchSelectedTheme(*KQThemesRepository::themeNamed(QStringLiteral("Beach")));
    // Beach is the fifth entry of the table, so its tile has index 4.
    EXPECT_EQ(selector->selectedThemeView(), tiles()[4]);
    EXPECT_EQ(selectedNames(), std::vector<QString>{QStringLiteral("Beach")});
    EXPECT_EQ(scroll->flashCount(), flashes + 1);

    // The panel itself takes the theme's kind; a name no tile has leaves the
    // selection where it was.
    auto panel = std::dynamic_pointer_cast<KQThemedBackView>(selector->view());
    // Carries only a name and a kind. The kind is applied even though the name finds no tile, so
    // the two effects are independent.
    selector->matchSelectedTheme(platform::Dictionary{{QStringLiteral("name"), QStringLiteral("Nowhere")},
                                                      {QStringLiteral("themeColor"), Value(KQThemeKindDark)}});
    EXPECT_EQ(panel->currentTheme(), KQThemeKindDark);
    EXPECT_EQ(panel->backgroundColor(), hex("#212121"));
    EXPECT_EQ(selectedNames(), std::vector<QString>{QStringLiteral("Beach")});
    EXPECT_EQ(selector->themeForName(QStringLiteral("Nowhere")), std::nullopt);
}

// The ring is the only thing a tile draws itself: one stroke when selected and no operation at all
// otherwise.
TEST_F(KQThemeSelectorTest, TheSelectedTileAloneDrawsTheBlueRing)
{
    auto selected = tile("Minimal light");
    // The painter takes the tile's size and orientation, so the recorded rectangle can be compared
    // in the tile's own coordinates.
    platform::RecordingPainter painter(selected->frame().size, selected->isFlipped());
    selected->drawRect(painter, selected->bounds());
    const auto strokes = painter.operationsOfKind(PaintOperation::Kind::StrokePath);
    ASSERT_EQ(strokes.size(), 1u) << painter.dump().toStdString();
    const double w = selected->bounds().width();
    const double h = selected->bounds().height();
    // The inset is 4 at the left and right and 2 at the top and bottom, so a tile 300 wide gives a
    // ring 292 wide.
    EXPECT_EQ(strokes[0].userBounds(), Rect(4, 2, w - 8, h - 4));
    EXPECT_EQ(strokes[0].path.lineWidth(), 4);
    EXPECT_EQ(strokes[0].color(), hex("#0a7bff"));
    EXPECT_TRUE(strokes[0].description().contains(QStringLiteral("r=6"))) << strokes[0].description().toStdString();

    platform::RecordingPainter other(tile("Air")->frame().size);
    tile("Air")->drawRect(other, tile("Air")->bounds());
    EXPECT_TRUE(other.operations().empty());

    // Selecting another tile asks both to redraw.
    selected->display();
    tile("Air")->display();
    selector->selectThemePreview(tile("Air"));
    EXPECT_TRUE(selected->needsDisplay());
    EXPECT_TRUE(tile("Air")->needsDisplay());
}

// The label joins name and state, so it has to be rebuilt when either changes: on selecting, on
// losing the selection and on renaming. The rename at the end must keep the state as it was.
TEST_F(KQThemeSelectorTest, AccessibilityLabelsNameTheThemeAndItsState)
{
    EXPECT_EQ(tile("Minimal light")->invisibleButton()->accessibilityLabel(),
              QStringLiteral("Editor theme Minimal light (Selected)"));
    EXPECT_EQ(tile("Solar")->invisibleButton()->accessibilityLabel(),
              QStringLiteral("Editor theme Solar (Not selected)"));
    tile("Solar")->invisibleButton()->performClick();
    EXPECT_EQ(tile("Minimal light")->invisibleButton()->accessibilityLabel(),
              QStringLiteral("Editor theme Minimal light (Not selected)"));
    EXPECT_EQ(tile("Solar")->invisibleButton()->accessibilityLabel(), QStringLiteral("Editor theme Solar (Selected)"));
    tile("Solar")->setThemeName(QStringLiteral("Renamed"));
    EXPECT_EQ(tile("Solar")->invisibleButton()->accessibilityLabel(), QStringLiteral("Editor theme Renamed (Selected)"));
}

struct ExpectedAnimation {
    const char* key;
    const char* keyPath;
    double from;
    double to;
    double duration;
    MediaTimingFunction::Name timing;
};

// The keys must match in full and in order, so an extra or leftover animation fails too. Each one
// is then compared field by field.
void expectAnimations(const platform::Layer& layer, std::initializer_list<ExpectedAnimation> expected)
{
    QStringList keys;
    for (const ExpectedAnimation& e : expected)
        keys << QString::fromLatin1(e.key);
    EXPECT_EQ(layer.animationKeys(), keys);
    for (const ExpectedAnimation& e : expected) {
        SCOPED_TRACE(e.key);
        auto a = std::dynamic_pointer_cast<BasicAnimation>(layer.animationForKey(QString::fromLatin1(e.key)));
        // Ends this helper only, not the calling test; the checks below would dereference a null
        // pointer.
        ASSERT_TRUE(a);
        EXPECT_EQ(a->keyPath(), QString::fromLatin1(e.keyPath));
        EXPECT_DOUBLE_EQ(a->fromValue().doubleValue(), e.from);
        EXPECT_DOUBLE_EQ(a->toValue().doubleValue(), e.to);
        EXPECT_DOUBLE_EQ(a->duration(), e.duration);
        EXPECT_EQ(a->timingFunction(), MediaTimingFunction(e.timing));
        EXPECT_TRUE(a->isRemovedOnCompletion());
    }
}

// The opening animation shrinks the panel from 1.2 to its own size while it fades in, both over
// 0.3 seconds. It runs on a new layer that must take over the panel's colour and place.
TEST_F(KQThemeSelectorTest, ZoomingInOnAFreshCentredLayer)
{
    auto panel = std::dynamic_pointer_cast<KQThemedBackView>(selector->view());
    // Theme and frame are set before the animation, because the layer is made in playAnimationIn
    // and has to pick them up there. The frame has an origin other than zero to reveal a shift.
    panel->setTheme(KQThemeKindDark);
    panel->setFrame(Rect(20, 30, 400, 500));
    selector->playAnimationIn();
    auto layer = panel->layer();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->className(), QStringLiteral("KQAnchoredLayer"));
    EXPECT_EQ(layer->backgroundColor(), hex("#212121"));
    // Scaling works around the anchor point, so it must be the centre for the panel to grow
    // evenly; the frame below must not move because of it.
    EXPECT_EQ(layer->anchorPoint(), (platform::Point{0.5, 0.5}));
    EXPECT_EQ(layer->frame(), Rect(20, 30, 400, 500));
    expectAnimations(*layer, {{"zoomIn", "transform.scale", 1.2, 1.0, 0.3, MediaTimingFunction::Name::EaseOut},
                              {"opacityIn", "opacity", 0.0, 1.0, 0.3, MediaTimingFunction::Name::EaseOut}});

    // Half of the 0.3 seconds: the scale has left 1.2 but not reached 1.0. The exact value depends
    // on the timing curve, so only the range is checked.
    clock->advance(0.15);
    const double scale = layer->presentationValue(QStringLiteral("transform.scale")).doubleValue();
    EXPECT_GT(scale, 1.0);
    EXPECT_LT(scale, 1.2);
    // Together with the first step this makes 0.31 seconds, just past the end, so both animations
    // are gone and the layer shows its own values.
    clock->advance(0.16);
    EXPECT_TRUE(layer->animations().empty());
    EXPECT_DOUBLE_EQ(layer->presentationValue(QStringLiteral("opacity")).doubleValue(), 1.0);

    // Showing the panel again starts over on a new layer.
    selector->playAnimationIn();
    // The old layer is still held by the local pointer, so its address cannot be reused and the
    // comparison is reliable.
    EXPECT_NE(panel->layer(), layer);
}

// The order matters to the delegate: when it is told, the panel is still in the editor view, not
// yet animating out, and the chosen theme can be read.
TEST_F(KQThemeSelectorTest, DoneTellsTheDelegateFirstThenZoomsOutAndLeaves)
{
    auto delegate = std::make_shared<RecordingDelegate>(*selector);
    selector->setDelegate(delegate);
    selector->playAnimationIn();
    // Lets the opening animation end. Its keys would otherwise still be on the layer when the
    // delegate is called, and the empty list expected below would not hold.
    clock->advance(0.3);
    tile("Purple")->invisibleButton()->performClick();

    auto done = buttonWithAction("pushSelectionDone:");
    ASSERT_TRUE(done);
    done->performClick();

    ASSERT_EQ(delegate->finished.size(), 1u);
    EXPECT_TRUE(delegate->finished[0].animationsThen.isEmpty());
    EXPECT_TRUE(delegate->finished[0].shownThen);
    EXPECT_EQ(delegate->finished[0].theme->value(QStringLiteral("name")).string(), QStringLiteral("Purple"));

    auto layer = selector->view()->layer();
    // The layer's own opacity is already 0 while the animation still shows the fade. Once the
    // animation is removed the panel stays invisible instead of flashing back.
    EXPECT_FLOAT_EQ(layer->opacity(), 0.0f);
    EXPECT_EQ(layer->anchorPoint(), (platform::Point{0.5, 0.5}));
    expectAnimations(*layer, {{"zoomOut", "transform.scale", 1.0, 1.2, 0.2, MediaTimingFunction::Name::EaseIn},
                              {"opacityOut", "opacity", 1.0, 0.0, 0.25, MediaTimingFunction::Name::EaseOut}});

    // At 0.21 seconds the zoom of 0.2 is over but the fade of 0.25 is not, so the panel must still
    // be in place. The next step reaches 0.26 and the panel leaves.
    clock->advance(0.21);
    EXPECT_EQ(selector->view()->superview(), editorView);
    clock->advance(0.05);
    EXPECT_EQ(selector->view()->superview(), nullptr);
    EXPECT_TRUE(layer->animations().empty());
}

// The button's request is answered by the application's delegate, not by the selector. With no
// delegate set the click must do nothing, and in neither case does the panel close.
TEST_F(KQThemeSelectorTest, DefaultThemesAsksTheMenuTargetForThePreferencesThemesTab)
{
    auto defaults = buttonWithAction("pushSelectDefaultThemes:");
    ASSERT_TRUE(defaults);
    defaults->performClick();  // nobody to answer yet: nothing happens

    auto menuTarget = std::make_shared<RecordingMenuTarget>();
    platform::Application::sharedApplication().setDelegate(menuTarget);
    defaults->performClick();
    EXPECT_EQ(menuTarget->themesTabRequests, 1);
    EXPECT_EQ(selector->view()->superview(), editorView);  // the panel stays
}

// Ending the selector must work without playAnimationIn before it: the layer is then made on the
// way out, and the panel still leaves after the 0.25 seconds of the fade.
TEST_F(KQThemeSelectorTest, DismissingWithoutADelegateOrAnOpeningAnimation)
{
    selector->endThemeSelector();
    ASSERT_TRUE(selector->view()->layer());
    clock->advance(0.25);
    EXPECT_EQ(selector->view()->superview(), nullptr);
}

TEST_F(KQThemeSelectorTest, ThePanelIsOneThemedViewAndItsMiniaturesFollowOnlyTheirTiles)
{
    auto panel = std::dynamic_pointer_cast<KQThemedBackView>(selector->view());
    ASSERT_TRUE(panel);
    const auto& registered = KQThemedBackView::globalThemeViewsArray();
    // Exactly one entry: a missing one would leave the panel out of class-wide theme changes, and
    // a second would mean it was registered twice.
    EXPECT_EQ(std::count(registered.begin(), registered.end(), panel.get()), 1);
    // The miniatures stay out of the registry because each shows its own theme, whatever theme the
    // program uses.
    for (const auto& t : tiles())
        EXPECT_EQ(std::count(registered.begin(), registered.end(), t->previewContentView().get()), 0);

    KQThemedBackView::setClassTheme(KQThemeKindDark);
    EXPECT_EQ(panel->currentTheme(), KQThemeKindDark);
    // This is the check that tells the two apart: the light miniature stays light although the
    // class theme is now dark. The dark one below is dark by its own entry.
    EXPECT_EQ(tile("Minimal light")->previewContentView()->currentTheme(), KQThemeKindLight);
    EXPECT_EQ(tile("Minimal dark")->previewContentView()->currentTheme(), KQThemeKindDark);
}

// For tiles on their own, with neither a selector nor a virtual clock.
class KQThemePreviewViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KQThemePreviewView::setPreviewItemFactory([] { return std::make_shared<FakePreviewItem>(); });
    }
};

TEST_F(KQThemePreviewViewTest, ThreeSampleItemsStackedWithTheirTextsLevelsNoteAndChecks)
{
    auto tile = KQThemePreviewView::make(Rect(0, 0, 300, 200));
    // Frames are settled only by a layout pass, so it has to run before positions are read.
    tile->layoutSubtreeIfNeeded();
    const auto& expected = themePreviewSamples;
    auto content = tile->previewContentView();
    // Flipped means y grows downwards, so the stack starts at minY, and each row's maxY is where
    // the next one must begin.
    double top = content->bounds().minY();  // the content view is flipped
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        FakePreviewItem& item = fake(tile, i);
        EXPECT_EQ(item.text, QString::fromLatin1(expected[i].text));
        EXPECT_EQ(item.level, expected[i].level);
        EXPECT_EQ(item.note, QString::fromLatin1(expected[i].note));
        EXPECT_TRUE(item.checkboxShown);
        EXPECT_EQ(item.checked, expected[i].checked);
        EXPECT_TRUE(item.readOnly);
        // One announcement while the tile is built, neither none nor a repeat.
        EXPECT_EQ(item.styleChanges, 1);
        EXPECT_EQ(item.view->superview(), content);
        EXPECT_DOUBLE_EQ(item.view->frame().minX(), 0);
        EXPECT_DOUBLE_EQ(item.view->frame().width(), content->bounds().width());
        EXPECT_DOUBLE_EQ(item.view->frame().minY(), top);
        top = item.view->frame().maxY();
    }
    // After the last row the running edge must meet the bottom of the content view: the three rows
    // fill it with nothing left over.
    EXPECT_DOUBLE_EQ(top, content->bounds().maxY());
    EXPECT_TRUE(content->clipsToBounds());
}

// The setters are called after the tile is made, so this shows that changes are passed on to
// existing rows. The odd row colour is the exception, as it goes to the middle row alone.
TEST_F(KQThemePreviewViewTest, ThemeAndAccentReachTheMiniatureAndEveryItem)
{
    auto tile = KQThemePreviewView::make(Rect(0, 0, 300, 200));
    EXPECT_EQ(tile->currentAccentColor(), Color::blackColor());
    tile->setTheme(KQThemeKindDark);
    tile->setAccentColor(hex("#96ad00"));
    tile->setOddRowBackgroundColor(hex("#002b36"));
    EXPECT_EQ(tile->previewContentView()->backgroundColor(), hex("#212121"));
    EXPECT_EQ(tile->previewContentView()->currentAccentColor(), hex("#96ad00"));
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fake(tile, i).theme, KQThemeKindDark);
        EXPECT_EQ(fake(tile, i).accent, hex("#96ad00"));
        // White arrives by way of the style change, not with the theme itself, so it also shows
        // that the rows were notified.
        EXPECT_EQ(fake(tile, i).textColor, Color::whiteColor());
        EXPECT_EQ(fake(tile, i).background.has_value(), i == 1);
    }
    EXPECT_EQ(fake(tile, 1).background, hex("#002b36"));
    // Going back has to notify the rows again, or the text would stay white on a light background.
    tile->setTheme(KQThemeKindLight);
    EXPECT_EQ(fake(tile, 2).textColor, Color::blackColor());
}

// Runs the same tile with and without its name label. Sides and bottom margin are equal in both;
// only the space above the miniature differs.
TEST_F(KQThemePreviewViewTest, TheTileLayout)
{
    struct Case {
        bool hideName;
        double contentTop;  // below the tile's top edge
    };
    for (const Case c : {Case{false, -1}, Case{true, 18}}) {
        SCOPED_TRACE(c.hideName);
        auto tile = KQThemePreviewView::make(Rect(0, 0, 300, 200), c.hideName);
        tile->setThemeName(QStringLiteral("Air"));
        tile->layoutSubtreeIfNeeded();
        const Rect content = tile->previewContentView()->frame();
        const double height = tile->bounds().height();
        EXPECT_DOUBLE_EQ(content.minX(), 15);
        // The side margins are 15, so a tile 300 wide has its miniature from 15 to 285.
        EXPECT_DOUBLE_EQ(content.maxX(), 285);
        EXPECT_DOUBLE_EQ(content.minY(), 10);  // the tile is unflipped: y = 0 is its bottom
        auto label = tile->themeNameLabel();
        if (c.hideName) {
            EXPECT_EQ(label, nullptr);
            // Without a label the miniature starts a fixed 18 below the tile's top edge.
            EXPECT_DOUBLE_EQ(height - content.maxY(), 18);
        } else {
            ASSERT_TRUE(label);
            // With a label there are two gaps instead: 8 above it and 10 between it and the
            // miniature, with the label's own height in between.
            EXPECT_DOUBLE_EQ(height - label->frame().maxY(), 8);
            EXPECT_DOUBLE_EQ(label->frame().minY() - content.maxY(), 10);
            EXPECT_DOUBLE_EQ(label->frame().minX(), 15);
            EXPECT_DOUBLE_EQ(label->frame().maxX(), 285);
            EXPECT_EQ(label->font(), platform::Font::systemFontOfSize(18));
            EXPECT_EQ(label->textColor(), Color::textColor());
            EXPECT_FALSE(label->isEditable());
            EXPECT_FALSE(label->isSelectable());
            EXPECT_FALSE(label->drawsBackground());
            EXPECT_FALSE(label->isBordered());
        }
        auto button = tile->invisibleButton();
        // The button covers the whole tile, margins included, so a click anywhere on it selects.
        EXPECT_EQ(button->frame(), tile->bounds());
        EXPECT_EQ(button->buttonType(), platform::ButtonType::MomentaryChange);
        EXPECT_FALSE(button->isBordered());
        EXPECT_TRUE(button->title().isEmpty());
        EXPECT_EQ(tile->subviews().back(), button);  // on top: it takes the clicks
        EXPECT_EQ(button->accessibilityLabel(), QStringLiteral("Editor theme Air (Not selected)"));
        ASSERT_TRUE(tile->shadow());
        // Going by the builder's halving, this is a black shadow with alpha 0.25, blur radius 5
        // and an offset of 5 downwards.
        EXPECT_EQ(*tile->shadow(), KQShadowHelper::uniformNSShadowBlackWithAlpha(0.5f, 10, 5));
    }
}

// Whether a tile has a label is settled when it is made. Without one the name is still stored and
// can be read, but asking to show it later creates nothing; with one, the setter only hides or
// shows it.
TEST_F(KQThemePreviewViewTest, ThePreferencesShowTwoTilesWithoutNames)
{
    // The light and the dark preferred theme, side by side.
    auto light = KQThemePreviewView::make(Rect(0, 0, 250, 150), true);
    auto dark = KQThemePreviewView::make(Rect(260, 0, 250, 150), true);
    dark->setTheme(KQThemeKindDark);
    for (const auto& tile : {light, dark}) {
        tile->setThemeName(QStringLiteral("Solar"));
        EXPECT_EQ(tile->themeNameLabel(), nullptr);
        EXPECT_EQ(tile->themeName(), QStringLiteral("Solar"));
        tile->setShowThemeName(true);  // no label to show
        EXPECT_EQ(tile->themeNameLabel(), nullptr);
        // A tile outside the selector answers clicks without effect.
        tile->invisibleButton()->performClick();
        // Selection belongs to the selector, and the tile does not select itself when it has none.
        EXPECT_FALSE(tile->isSelected());
    }
    EXPECT_EQ(dark->previewContentView()->backgroundColor(), hex("#212121"));

    auto named = KQThemePreviewView::make(Rect(0, 0, 250, 150));
    named->setShowThemeName(false);
    EXPECT_TRUE(named->themeNameLabel()->isHidden());
    named->setShowThemeName(true);
    EXPECT_FALSE(named->themeNameLabel()->isHidden());
}

// The setters run over missing rows and must skip them: theme and odd row colour are accepted, the
// miniature has no subviews, and the entries of the item list are null.
TEST(KQThemePreviewViewWithoutItemsTest, WithoutAFactoryTheMiniatureStaysEmpty)
{
    auto tile = KQThemePreviewView::make(Rect(0, 0, 300, 200));
    tile->setTheme(KQThemeKindDark);
    tile->setOddRowBackgroundColor(hex("#002b36"));
    EXPECT_TRUE(tile->previewContentView()->subviews().empty());
    for (const auto& item : tile->items())
        EXPECT_EQ(item, nullptr);
}

}  // namespace
