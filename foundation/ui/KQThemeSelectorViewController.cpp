/*
 * Builds the theme panel in code, fills it with one preview tile per repository theme and tracks
 * which tile is selected. The theme list is taken in awakeFromNib and must be there before
 * loadThemes runs, because the tiles are made from it in list order. Clicks and matchSelectedTheme
 * both end in selectThemePreview, and the getters for the chosen theme look the selected tile's
 * name up in the same list. Finishing tells the delegate first, then fades the panel out and takes
 * it off its superview when the animations end.
 */
#include "foundation/ui/KQThemeSelectorViewController.h"

#include "foundation/KQThemesRepository.h"
#include "foundation/ui/KQThemedBackView.h"
#include "platform/core/base/Localization.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/drawing/BasicAnimation.h"
#include "platform/ui/drawing/Layer.h"
#include "platform/ui/drawing/Transaction.h"
#include "platform/ui/tables/ScrollView.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/views/InterfaceFile.h"

#include <algorithm>

using platform::Color;
using platform::Dictionary;
using platform::LayoutConstraint;
using platform::MediaTimingFunction;
using platform::Rect;

namespace {

// The panel (flipped, like every themed background): the two buttons along
// its top, the tiles in a scroll view below them. The tiles' document view
// keeps the standard (unflipped) coordinates, so the first scroll, to the
// document's full height, shows its top: the first theme.
void buildThemeSelectorInterface(platform::InterfaceFile& file)
{
    auto owner = file.ownerAs<KQThemeSelectorViewController>();
    auto root = file.make<KQThemedBackView>(Rect(0, 0, 360, 560));
    // The scroll view starts 48 points down, clear of the buttons that end at 10 + 28 = 38, and 48
    // + 512 fills the panel's 560.
    auto scroll = file.make<platform::ScrollView>(Rect(0, 48, 360, 512));
    scroll->setAutoresizingMask(platform::AutoresizingMask::WidthSizable | platform::AutoresizingMask::HeightSizable);
    scroll->setHasVerticalScroller(true);
    scroll->setDrawsBackground(false);
    auto tiles = file.make<platform::View>(Rect(0, 0, 356, 512));
    scroll->setDocumentView(tiles);
    root->addSubview(scroll);

    auto done = file.make<platform::Button>(Rect(250, 10, 100, 28));
    done->setTitle(platform::localized("Done"));
    // Only the left margin gives, so Done stays 10 points from the right edge (250 + 100 of 360)
    // when the panel widens.
    done->setAutoresizingMask(platform::AutoresizingMask::MinXMargin);
    auto defaults = file.make<platform::Button>(Rect(10, 10, 180, 28));
    defaults->setTitle(platform::localized("Default Themes…"));
    root->addSubview(done);
    root->addSubview(defaults);
    // Without an owner of this class there is nothing to wire, so the outlets and button actions
    // stay unset.
    if (!owner)
        return;
    owner->setView(root);
    // The owner keeps only a weak reference to the scroll view; being a subview of the root is
    // what keeps it alive.
    owner->setThemesScrollView(scroll);
    done->setTarget(owner);
    // The action strings must match the keys in actionTable exactly, colon included.
    done->setAction(QStringLiteral("pushSelectionDone:"));
    defaults->setTarget(owner);
    defaults->setAction(QStringLiteral("pushSelectDefaultThemes:"));
}

std::shared_ptr<platform::BasicAnimation> animation(const char* keyPath, double from, double to, double duration,
                                                    MediaTimingFunction::Name timing)
{
    auto a = platform::BasicAnimation::animationWithKeyPath(QString::fromLatin1(keyPath));
    a->setFromValue(from);
    a->setToValue(to);
    a->setDuration(duration);
    a->setTimingFunction(MediaTimingFunction(timing));
    // Once an animation is removed the layer shows its own property values again, so an end state
    // that has to last must be set on the layer as well.
    a->setRemovedOnCompletion(true);
    return a;
}

// A layer anchored at its centre over the whole view, so scaling zooms
// about the middle of the panel.
void anchorAtCentre(platform::Layer& layer, const platform::View& view)
{
    // The anchor goes first: a frame is turned into a position relative to the anchor, so changing
    // the anchor afterwards would shift the layer.
    layer.setAnchorPoint(platform::Point{0.5, 0.5});
    layer.setFrame(view.frame());
}

}  // namespace

KQThemeSelectorViewController::KQThemeSelectorViewController() : platform::ViewController(NibName) {}

std::shared_ptr<KQThemeSelectorViewController> KQThemeSelectorViewController::make()
{
    return std::make_shared<KQThemeSelectorViewController>();
}

void KQThemeSelectorViewController::loadView()
{
    // The builder has to be known under NibName before the base class loads the interface; the
    // check registers it on the first load only.
    if (!platform::InterfaceFile::hasBuilder(NibName))
        platform::InterfaceFile::registerBuilder(NibName, buildThemeSelectorInterface);
    platform::ViewController::loadView();
}

void KQThemeSelectorViewController::awakeFromNib()
{
    themePreviewsForThemeName_.clear();
    themes_ = KQThemesRepository::themes();
    auto themed = std::dynamic_pointer_cast<KQThemedBackView>(view());
    if (!themed)
        return;
    // Themed views register themselves when made; a second entry would
    // outlive the view.
    const auto& registered = KQThemedBackView::globalThemeViewsArray();
    if (std::find(registered.begin(), registered.end(), themed.get()) == registered.end())
        KQThemedBackView::registerThemeView(themed.get());
}

void KQThemeSelectorViewController::viewDidLoad()
{
    auto scroll = themesScrollView();
    auto tiles = scroll ? scroll->documentView() : nullptr;
    if (!tiles)
        return;
    view()->setTranslatesAutoresizingMaskIntoConstraints(false);
    tiles->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The document follows the scroll view's width less 4 points (360 gives 356) and is never
    // shorter than it, so a short list still fills the panel. A longer list stretches it through
    // the bottom constraint made in loadThemes.
    LayoutConstraint::activateConstraints({
        tiles->widthAnchor().constraintEqualToAnchor(scroll->widthAnchor(), -4),
        tiles->heightAnchor().constraintGreaterThanOrEqualToAnchor(scroll->heightAnchor()),
    });
    loadThemes();
}

// Stacks the tiles by tying each one's top to the bottom of the one before, which `above`
// remembers. The constraints are collected and activated together once every tile is in place.
void KQThemeSelectorViewController::loadThemes()
{
    auto scroll = themesScrollView();
    auto tiles = scroll ? scroll->documentView() : nullptr;
    if (!tiles)
        return;
    auto self = sharedAs<KQThemeSelectorViewController>();
    platform::LayoutConstraints constraints;
    KQThemePreviewViewPtr above;
    for (const platform::Value& value : themes_) {
        const Dictionary& theme = value.dictionary();
        auto tile = KQThemePreviewView::make();
        tile->setThemeSelectorViewController(self);
        tile->setTranslatesAutoresizingMaskIntoConstraints(false);
        // The tile joins the document view before its constraints are activated, since constraints
        // between two views need a common ancestor.
        tiles->addSubview(tile);
        const QString name = theme.value(QStringLiteral("name")).string();
        tile->setThemeName(name);
        tile->setTheme(KQThemeKind(theme.value(QStringLiteral("themeColor")).unsignedLongLongValue()));
        // Both colours are optional: when an entry is missing or is not a colour, the setter is
        // skipped and the tile keeps what it has.
        if (const Color* accent = theme.value(QStringLiteral("accentColor")).as<Color>())
            tile->setAccentColor(*accent);
        if (const Color* odd = theme.value(QStringLiteral("oddRowBackground")).as<Color>())
            tile->setOddRowBackgroundColor(*odd);
        // The first theme is selected by default, so only an empty list leaves a fresh panel
        // without a selection.
        if (!above)
            selectThemePreview(tile);
        // Names serve as keys and are expected to be unique: a repeated name would replace the
        // earlier tile here, while themeForName returns the earlier dictionary.
        themePreviewsForThemeName_.insert(name, tile);

        constraints.push_back(tile->leadingAnchor().constraintEqualToAnchor(tiles->leadingAnchor(), 10));
        constraints.push_back(tile->trailingAnchor().constraintEqualToAnchor(tiles->trailingAnchor(), -10));
        constraints.push_back(above ? tile->topAnchor().constraintEqualToAnchor(above->bottomAnchor())
                                    : tile->topAnchor().constraintEqualToAnchor(tiles->topAnchor(), 15));
        above = tile;
    }
    // Leaves at least 20 points under the last tile. Tiles 600 points tall in total need 15 + 600
    // + 20 = 635; tiles of 300 need only 335, and the scroll view's own height then sets the
    // minimum.
    if (above)
        constraints.push_back(tiles->bottomAnchor().constraintGreaterThanOrEqualToAnchor(above->bottomAnchor(), 20));
    LayoutConstraint::activateConstraints(constraints);

    // Layout has to run before the document's height is read, or the scroll would use the height
    // from before the tiles were added.
    view()->layoutSubtreeIfNeeded();
    scroll->contentView()->scrollToPoint(platform::Point{0, tiles->frame().height()});
}

void KQThemeSelectorViewController::clickedThemePreview(const KQThemePreviewViewPtr& tile)
{
    selectThemePreview(tile);
}

// A null tile is ignored and the earlier selection stands. The old tile is cleared before the new
// one is set, so choosing the selected tile again leaves it selected.
void KQThemeSelectorViewController::selectThemePreview(const KQThemePreviewViewPtr& tile)
{
    if (!tile)
        return;
    if (selectedThemeView_)
        selectedThemeView_->setIsSelected(false);
    tile->setIsSelected(true);
    selectedThemeView_ = tile;
}

void KQThemeSelectorViewController::matchSelectedTheme(const Dictionary& theme)
{
    // This sets the kind on the panel alone; a later updateAppearance replaces it with the kind
    // resolved for the window.
    if (auto themed = std::dynamic_pointer_cast<KQThemedBackView>(view()))
        themed->setTheme(KQThemeKind(theme.value(QStringLiteral("themeColor")).unsignedLongLongValue()));
    selectThemePreview(themePreviewForThemeName(theme.value(QStringLiteral("name")).string()));
    if (auto scroll = themesScrollView())
        scroll->flashScrollers();
}

KQThemePreviewViewPtr KQThemeSelectorViewController::themePreviewForThemeName(const QString& name) const
{
    // An unknown name gives a null pointer, the hash's default value, which selectThemePreview
    // accepts.
    return themePreviewsForThemeName_.value(name);
}

void KQThemeSelectorViewController::playAnimationIn()
{
    auto v = view();
    // Pending layout is applied first so that the frame copied to the layer is current.
    v->layoutSubtreeIfNeeded();
    auto layer = v->makeBackingLayer();
    if (auto themed = std::dynamic_pointer_cast<NSView_BackgroundColor>(v))
        layer->setBackgroundColor(themed->backgroundColor());
    v->setWantsLayer(true);
    v->setLayer(layer);
    anchorAtCentre(*layer, *v);
    // The panel shrinks from 1.2 times its size while it fades in. Nothing needs setting on the
    // layer afterwards, because both animations end at a new layer's defaults, scale 1 and opacity
    // 1.
    layer->addAnimation(animation("transform.scale", 1.2, 1.0, 0.3, MediaTimingFunction::Name::EaseOut),
                        QStringLiteral("zoomIn"));
    layer->addAnimation(animation("opacity", 0.0, 1.0, 0.3, MediaTimingFunction::Name::EaseOut),
                        QStringLiteral("opacityIn"));
}

void KQThemeSelectorViewController::endThemeSelector()
{
    // The delegate is told before the fade starts and may already be gone, in which case the panel
    // just closes.
    if (auto d = delegate())
        d->themeSelectorViewDidFinish();
    playAnimationOut();
}

void KQThemeSelectorViewController::playAnimationOut()
{
    auto v = view();
    // Dismissed without having zoomed in: the view has no layer to fade yet.
    if (!v->layer()) {
        v->setWantsLayer(true);
    }
    auto layer = v->layer();
    anchorAtCentre(*layer, *v);
    // The layer's own opacity is set to 0 because the fade is removed when it ends; otherwise the
    // panel would flash back before it is taken away.
    layer->setOpacity(0);
    platform::Transaction::begin();
    // The block holds the view weakly, so a running fade does not keep alive a panel that has been
    // released elsewhere.
    std::weak_ptr<platform::View> weakView = v;
    // The block is set before the animations are added so that it waits for them; it runs after
    // the longer one, at 0.25 seconds.
    platform::Transaction::setCompletionBlock([weakView] {
        if (auto shown = weakView.lock())
            shown->removeFromSuperview();
    });
    layer->addAnimation(animation("transform.scale", 1.0, 1.2, 0.2, MediaTimingFunction::Name::EaseIn),
                        QStringLiteral("zoomOut"));
    layer->addAnimation(animation("opacity", 1.0, 0.0, 0.25, MediaTimingFunction::Name::EaseOut),
                        QStringLiteral("opacityOut"));
    platform::Transaction::commit();
}

void KQThemeSelectorViewController::pushSelectionDone(const platform::ObjectPtr&)
{
    endThemeSelector();
}

void KQThemeSelectorViewController::pushSelectDefaultThemes(const platform::ObjectPtr&)
{
    // The application-wide menu target sits above this library; it answers
    // the action from the responder chain's end.
    platform::Application::sharedApplication().sendAction(QStringLiteral("showPrefsWindowSelectTabThemes"), nullptr,
                                                          sharedAs<KQThemeSelectorViewController>());
}

std::optional<Dictionary> KQThemeSelectorViewController::selectedThemeDict() const
{
    if (!selectedThemeView_)
        return std::nullopt;
    return themeForName(selectedThemeView_->themeName());
}

KQThemeKind KQThemeSelectorViewController::selectedThemeColor() const
{
    const auto theme = selectedThemeDict();
    // The light kind stands in both when no tile is selected and when no theme has its name.
    return theme ? KQThemeKind(theme->value(QStringLiteral("themeColor")).unsignedLongLongValue()) : KQThemeKindLight;
}

Color KQThemeSelectorViewController::selectedAccentColor() const
{
    const auto theme = selectedThemeDict();
    const Color* accent = theme ? theme->value(QStringLiteral("accentColor")).as<Color>() : nullptr;
    return accent ? *accent : Color::blackColor();
}

Color KQThemeSelectorViewController::selectedOddRowBackgroundColor() const
{
    const auto theme = selectedThemeDict();
    const Color* odd = theme ? theme->value(QStringLiteral("oddRowBackground")).as<Color>() : nullptr;
    // The fallback is white with zero alpha, so rows filled with it show what lies behind them.
    return odd ? *odd : Color::colorWithDeviceWhite(1.0, 0.0);
}

// Searches in list order and returns a copy of the first match, so changing the result does not
// alter themes_.
std::optional<Dictionary> KQThemeSelectorViewController::themeForName(const QString& name) const
{
    for (const platform::Value& value : themes_)
        if (value.dictionary().value(QStringLiteral("name")).string() == name)
            return value.dictionary();
    return std::nullopt;
}

const platform::ActionTable& KQThemeSelectorViewController::actionTable() const
{
    // The table is built once, on first use, and chained to the base class's table so that
    // inherited actions are still found.
    static const platform::ActionTable table = platform::ActionTable::of<KQThemeSelectorViewController>(
        &platform::ViewController::actionTable(),
        {{"pushSelectionDone:", &KQThemeSelectorViewController::pushSelectionDone},
         {"pushSelectDefaultThemes:", &KQThemeSelectorViewController::pushSelectDefaultThemes}});
    return table;
}
