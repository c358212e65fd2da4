/*
 * Builds a theme tile and keeps its miniature, accessibility text and selection ring in step with
 * the tile's state. The views are created once by setUp, reached through make or awakeFromNib, and
 * the sample rows come from a process-wide factory, which therefore has to be installed
 * beforehand. Theme and accent are stored and passed on to the miniature and rows that exist at
 * that moment, so they are to be set after setUp. A click goes from the button covering the tile
 * through the action table to clickedPreview and on to the selector.
 */
#include "foundation/ui/KQThemePreviewView.h"

#include "foundation/KQColorHelper.h"
#include "foundation/KQOutlineStyle.h"
#include "foundation/KQThemeHelper.h"
#include "foundation/ui/KQShadowHelper.h"
#include "foundation/ui/KQThemeSelectorViewController.h"
#include "foundation/ui/KQThemedBackView.h"
#include "platform/core/base/Format.h"
#include "platform/core/base/Localization.h"
#include "platform/core/base/TestReset.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/drawing/BezierPath.h"
#include "platform/ui/drawing/Painter.h"

using platform::Color;
using platform::LayoutConstraint;
using platform::LayoutConstraints;
using platform::Rect;

namespace {

// The static inside the function is constructed on first use, so the factory can be installed even
// from another file's static initialiser.
KQThemePreviewItem::Factory& previewItemFactory()
{
    static KQThemePreviewItem::Factory factory;
    return factory;
}

// The constant exists for its side effect, registering a reset that empties the factory.
[[maybe_unused]] const bool resetsForTesting = platform::TestReset::add([] { previewItemFactory() = nullptr; });

}  // namespace

KQThemePreviewView::KQThemePreviewView(Rect frame) : platform::View(frame), currentAccent_(Color::blackColor()) {}

// The label choice is stored before setUp, which reads it only once. setUp cannot move into the
// constructor, because it hands the button a shared pointer to the tile.
std::shared_ptr<KQThemePreviewView> KQThemePreviewView::make(Rect frame, bool hideNameLabel)
{
    auto tile = std::make_shared<KQThemePreviewView>(frame);
    tile->setHideNameLabel(hideNameLabel);
    tile->setUp();
    return tile;
}

void KQThemePreviewView::setPreviewItemFactory(KQThemePreviewItem::Factory factory)
{
    previewItemFactory() = std::move(factory);
}

void KQThemePreviewView::awakeFromNib()
{
    setUp();
}

void KQThemePreviewView::setUp()
{
    // A tile loaded from an interface file and then asked again must not
    // grow a second set of views.
    if (isSetUp_)
        return;
    isSetUp_ = true;

    currentAccent_ = Color::blackColor();
    previewContentView_ = std::make_shared<KQThemedBackView>();
    // The miniature shows this tile's theme, not the window's.
    KQThemedBackView::unregisterThemeView(previewContentView_.get());
    previewContentView_->setClipsToBounds(true);
    previewContentView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(previewContentView_);

    LayoutConstraints constraints;
    // The branches also differ in where the miniature's top is pinned: 10 points below the label,
    // or 18 points below the tile's own top.
    if (!hideNameLabel_) {
        themeNameLabel_ = std::make_shared<platform::TextField>();
        themeNameLabel_->setBordered(false);
        themeNameLabel_->setBezeled(false);
        themeNameLabel_->setTextColor(Color::textColor());
        themeNameLabel_->setFont(platform::Font::systemFontOfSize(18));
        themeNameLabel_->setDrawsBackground(false);
        themeNameLabel_->setEditable(false);
        themeNameLabel_->setSelectable(false);
        themeNameLabel_->setTranslatesAutoresizingMaskIntoConstraints(false);
        addSubview(themeNameLabel_);
        constraints = {
            themeNameLabel_->topAnchor().constraintEqualToAnchor(topAnchor(), 8),
            themeNameLabel_->leadingAnchor().constraintEqualToAnchor(leadingAnchor(), 15),
            themeNameLabel_->trailingAnchor().constraintEqualToAnchor(trailingAnchor(), -15),
            previewContentView_->topAnchor().constraintEqualToAnchor(themeNameLabel_->bottomAnchor(), 10),
        };
    } else {
        constraints = {previewContentView_->topAnchor().constraintEqualToAnchor(topAnchor(), 18)};
    }
    // Bottom and trailing constants are negative because they move the edge inwards: a tile 200
    // points wide gets a miniature of 200 - 15 - 15 = 170.
    constraints.push_back(previewContentView_->bottomAnchor().constraintEqualToAnchor(bottomAnchor(), -10));
    constraints.push_back(previewContentView_->leadingAnchor().constraintEqualToAnchor(leadingAnchor(), 15));
    constraints.push_back(previewContentView_->trailingAnchor().constraintEqualToAnchor(trailingAnchor(), -15));
    LayoutConstraint::activateConstraints(constraints);

    setUpItems();

    invisibleButton_ = std::make_shared<platform::Button>();
    invisibleButton_->setButtonType(platform::ButtonType::MomentaryChange);
    invisibleButton_->setBordered(false);
    invisibleButton_->setTitle(QString());
    invisibleButton_->setTranslatesAutoresizingMaskIntoConstraints(false);
    invisibleButton_->setTarget(sharedAs<KQThemePreviewView>());
    invisibleButton_->setAction(QStringLiteral("clickedPreview"));
    // Added after the label and the miniature so that it lies above both and receives clicks
    // anywhere on the tile.
    addSubview(invisibleButton_);
    LayoutConstraint::activateConstraints({
        invisibleButton_->leadingAnchor().constraintEqualToAnchor(leadingAnchor()),
        invisibleButton_->topAnchor().constraintEqualToAnchor(topAnchor()),
        invisibleButton_->widthAnchor().constraintEqualToAnchor(widthAnchor()),
        invisibleButton_->heightAnchor().constraintEqualToAnchor(heightAnchor()),
    });

    setShadow(KQShadowHelper::uniformNSShadowBlackWithAlpha(0.5f, 10, 5));
    // Needed here because calls made before the button exists return without setting a label.
    updateAccessibilityInfo();
}

// Works in two passes: the first creates the rows and stacks them by constraints, the second fills
// in the sample content.
void KQThemePreviewView::setUpItems()
{
    const auto& factory = previewItemFactory();
    if (!factory)
        return;
    KQOutlineStyle style;
    std::shared_ptr<platform::View> above;
    LayoutConstraints constraints;
    // Each view hangs on the last one placed, so an item that is null or has no view is passed
    // over without breaking the chain.
    for (auto& item : items_) {
        item = factory();
        if (!item)
            continue;
        auto view = item->itemView();
        if (!view)
            continue;
        view->setTranslatesAutoresizingMaskIntoConstraints(false);
        previewContentView_->addSubview(view);
        constraints.push_back(view->leadingAnchor().constraintEqualToAnchor(previewContentView_->leadingAnchor()));
        constraints.push_back(view->trailingAnchor().constraintEqualToAnchor(previewContentView_->trailingAnchor()));
        // The height is fixed at what the view's frame has now; later frame changes do not alter
        // the constraint.
        constraints.push_back(view->heightAnchor().constraintEqualToConstant(view->frame().height()));
        constraints.push_back(above ? view->topAnchor().constraintEqualToAnchor(above->bottomAnchor())
                                    : view->topAnchor().constraintEqualToAnchor(previewContentView_->topAnchor()));
        above = view;
        item->outlineStyleDidChange(style);
    }
    // Closes the chain, so the rows determine the miniature's height. Rows of 20, 34 and 20 points
    // ask for 74, and for a tile of 18 + 74 + 10 = 102 without a label.
    if (above)
        constraints.push_back(above->bottomAnchor().constraintEqualToAnchor(previewContentView_->bottomAnchor()));
    LayoutConstraint::activateConstraints(constraints);

    struct Sample {
        const char* text;
        int level;
        const char* note;
        bool checked;
    };
    // Entry i fills items_[i], so this table needs at least as many entries as the array, now
    // three.
    static const Sample samples[] = {
        {"Lorem ipsum", 0, nullptr, false},
        {"Dolar sit amet", 1, "Lorem ipsum is a well known placeholder text", false},
        {"Consectetuer adipiscing elit.", 2, nullptr, true},
    };
    for (size_t i = 0; i < items_.size(); ++i) {
        const auto& item = items_[i];
        if (!item)
            continue;
        const Sample& sample = samples[i];
        item->setItemString(QString::fromLatin1(sample.text));
        if (sample.level > 0)
            item->setLayerIndexAndRedraw(sample.level);
        if (sample.note)
            item->setNote(QString::fromLatin1(sample.note));
        item->makeReadOnly();
        item->showCheckbox(true);
        if (sample.checked)
            item->setIsChecked(true);
    }
}

// Rows get the theme and then a new default style in which only the item text colour has been set
// from that theme.
void KQThemePreviewView::setTheme(KQThemeKind theme)
{
    currentTheme_ = theme;
    if (previewContentView_)
        previewContentView_->setTheme(theme);
    KQOutlineStyle style;
    style.setItemTextColor(KQThemeHelper::itemTextColorForThemeColor(theme));
    for (const auto& item : items_) {
        if (!item)
            continue;
        item->setTheme(theme);
        item->outlineStyleDidChange(style);
    }
}

void KQThemePreviewView::setAccentColor(const Color& color)
{
    currentAccent_ = color;
    if (previewContentView_)
        previewContentView_->setAccentColor(color);
    for (const auto& item : items_)
        if (item)
            item->setAccentColor(color);
}

// Index 1 is the only odd one among rows 0 to 2. If that item is missing, the colour is dropped
// and not kept for later.
void KQThemePreviewView::setOddRowBackgroundColor(const Color& color)
{
    if (items_[1])
        items_[1]->setBackgroundColor(color);
}

// The name is kept even without a label, since the accessibility text is built from it as well.
void KQThemePreviewView::setThemeName(const QString& name)
{
    themeName_ = name;
    if (themeNameLabel_)
        themeNameLabel_->setStringValue(name);
    updateAccessibilityInfo();
}

// A label hidden this way keeps its constraints, so the miniature does not move up; hideNameLabel
// instead leaves the label out when the tile is built.
void KQThemePreviewView::setShowThemeName(bool show)
{
    if (themeNameLabel_)
        themeNameLabel_->setHidden(!show);
}

// The state shows in two places: the redraw adds or removes the ring, and the accessibility text
// names the state.
void KQThemePreviewView::setIsSelected(bool selected)
{
    isSelected_ = selected;
    setNeedsDisplay(true);
    updateAccessibilityInfo();
}

// The selector is held weakly, so a click does nothing once it is gone or if none was set.
void KQThemePreviewView::clickedPreview()
{
    if (auto selector = themeSelectorViewController())
        selector->clickedThemePreview(sharedAs<KQThemePreviewView>());
}

// With untranslated words, a selected tile named "Dark" reads "Editor theme Dark (Selected)". It
// has to run again whenever the name or the selection changes.
void KQThemePreviewView::updateAccessibilityInfo()
{
    if (!invisibleButton_)
        return;
    const QString state = platform::localized(isSelected_ ? "Selected" : "Not selected");
    invisibleButton_->setAccessibilityLabel(
        platform::format(QStringLiteral("%@ %@ (%@)"), platform::localized("Editor theme"), themeName_, state));
}

void KQThemePreviewView::drawRect(platform::Painter& painter, Rect dirtyRect)
{
    platform::View::drawRect(painter, dirtyRect);
    if (!isSelected_)
        return;
    const platform::Size size = bounds().size;
    // The 4-point stroke reaches 2 points to either side of the path. In a tile of 200 by 100 the
    // path is 192 by 96, so the ring spans 2 to 198 across and 0 to 100 in height, just within the
    // bounds.
    platform::BezierPath ring =
        platform::BezierPath::roundedRect(Rect(4, 2, size.width - 8, size.height - 4), 6, 6);
    ring.setLineWidth(4);
    painter.setStrokeColor(KQColorHelper::colorFromHexadecimalValue(QStringLiteral("#0a7bff")));
    painter.stroke(ring);
}

// The name listed here must match the string given to setAction in setUp, or the click would not
// find its method. The table is built once, shared by all tiles, and refers to the base view's
// table.
const platform::ActionTable& KQThemePreviewView::actionTable() const
{
    static const platform::ActionTable table = platform::ActionTable::of<KQThemePreviewView>(
        &platform::View::actionTable(), {{"clickedPreview", &KQThemePreviewView::clickedPreview}});
    return table;
}
