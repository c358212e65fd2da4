/*
 * Shows a row of statistics, each an icon followed by its value, and a bar of toggle buttons that
 * picks which ones appear. loadView registers the interface builder, and awakeFromNib sets the
 * starting look before the default statistics are read and restored. A toggle action adds or
 * removes a name depending on whether statsTypeArray_ holds it. statsElements_ keeps a field and
 * an icon per name in the same order, and layOutRow walks both, takes the texts from
 * statsValuesDict_ and records x positions in statsPositions_. The details popover relies on those
 * positions, so it works from the latest layout.
 */
#include "accessories/KQQuickStatsViewController.h"

#include "accessories/KQEditorAccessoryView.h"
#include "accessories/KQQuickStatsEditor.h"
#include "accessories/KQQuickStatsView.h"
#include "accessories/KQStatsDetailsViewController.h"
#include "foundation/KQCapabilityManager.h"
#include "foundation/KQImageHelper.h"
#include "foundation/ui/KQAppearanceManager.h"
#include "platform/core/base/Localization.h"
#include "platform/core/text/Font.h"
#include "platform/core/text/TextMeasurer.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Popover.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/views/ActionTable.h"
#include "platform/ui/views/InterfaceFile.h"

#include <cmath>
#include <limits>

using platform::Button;
using platform::Color;
using platform::Rect;

namespace {

// The one statistic whose stored text is shown unchanged; layOutRow shortens the others as
// numbers.
const QString Time = QStringLiteral("time");

// The row with its add button, and the configuration bar: one toggle
// button per statistic in canonical order and a done button.
void buildQuickStatsInterface(platform::InterfaceFile& file)
{
    auto owner = file.ownerAs<KQQuickStatsViewController>();
    auto row = file.make<KQQuickStatsView>(Rect{0, 0, 320, 22});
    auto addButton = file.make<Button>(Rect{12, 0, 16, 16});
    addButton->setBordered(false);
    addButton->setTarget(owner);
    addButton->setAction(QStringLiteral("pushConfigureStats:"));
    row->addSubview(addButton);

    auto bar = file.make<KQEditorAccessoryView>(Rect{0, 0, 320, 36});
    const QStringList names = KQQuickStatsViewController::avilableStatsNames();
    // Paired with names by index, so the order must follow avilableStatsNames() and each name
    // needs an entry here. The strings must also match the keys in actionTable(), colon included.
    const char* actions[] = {"pushItems:", "pushLayers:", "pushChars:", "pushWords:", "pushTime:", "pushChecked:"};
    std::vector<std::shared_ptr<Button>> toggles;
    for (qsizetype i = 0; i < names.size(); ++i) {
        // Buttons are 24 wide on a 32 step: the first starts at 12, the sixth at 12 + 32 * 5 = 172
        // and ends at 196, clear of the done button at 244.
        auto toggle = file.make<Button>(Rect{12 + 32 * double(i), 6, 24, 24});
        toggle->setBordered(false);
        toggle->setAccessibilityLabel(names[i]);
        toggle->setTarget(owner);
        toggle->setAction(QString::fromLatin1(actions[i]));
        bar->addSubview(toggle);
        toggles.push_back(toggle);
    }
    auto done = file.make<Button>(Rect{244, 6, 64, 24});
    done->setTitle(platform::localized("Done"));
    done->setTarget(owner);
    done->setAction(QStringLiteral("pushDone:"));
    bar->addSubview(done);

    if (!owner)
        return;
    owner->setView(row);
    owner->setAddStatButton(addButton);
    owner->setAddStatsView(bar);
    owner->setDoneButton(done);
    // Done in a second pass because the owner may be null; the buttons are built either way and
    // handed over only when there is an owner to take them.
    for (qsizetype i = 0; i < names.size(); ++i)
        owner->setToggleButtonForStat(names[i], toggles[size_t(i)]);
}

// The three spacings of the row, tighter from four statistics on.
struct RowSpacing {
    // Added to x after the icon, unlike the other two, which are subtracted.
    float iconToValue;
    // Subtracted from x before each icon but the first, so the icon starts inside the frame of the
    // value before it.
    float valueToIcon;
    // Subtracted once after the last value, to pull the add button back over the end of that
    // field's frame.
    float valueToAddButton;
};

// Three statistics give 2, 2, 3 and four give 1, 5, 4, so adding a fourth shifts the ones already
// shown as well.
RowSpacing rowSpacingFor(qsizetype count)
{
    if (count < 4)
        return {2, 2, 3};
    return {1, 5, 4};
}

}  // namespace

void KQQuickStatsViewController::loadView()
{
    // Builders are registered by name for later loads too, so only the first controller to load
    // its view registers one. This must come before the base class loads the interface.
    if (!platform::InterfaceFile::hasBuilder(NibName))
        platform::InterfaceFile::registerBuilder(NibName, buildQuickStatsInterface);
    platform::ViewController::loadView();
}

void KQQuickStatsViewController::awakeFromNib()
{
    // The button stays hidden until mouseHover(true) reveals it.
    if (auto button = addStatButton())
        button->setHidden(true);
    // The cast gives null if the view is of another class; the later uses of statsView_ test for
    // that.
    statsView_ = std::dynamic_pointer_cast<KQQuickStatsView>(view());
    if (statsView_) {
        statsView_->setQuickStatsController(self());
        statsView_->setAlphaValue(KQAppearanceManager::alphaGreyUI());
    }
    // Black means no accent colour, which goes with the grey alpha set just above; setAccentColor
    // keeps the same pairing.
    currentAccent_ = Color::blackColor();

    readDefaultStats();

    if (addStatsView_) {
        addStatsView_->setLongevity(KQAccessoryViewLongevity::UntilItemActivation);
        addStatsView_->setAccessibilityLabel(QStringLiteral("Configure active statistics"));
    }
    restoreDefaultStats();
}

const platform::ActionTable& KQQuickStatsViewController::actionTable() const
{
    using C = KQQuickStatsViewController;
    // Built once, on first use, and shared by all instances. It extends the base class's table, so
    // inherited actions still resolve.
    static const platform::ActionTable table = platform::ActionTable::of<C>(
        &platform::ViewController::actionTable(),
        {{"pushConfigureStats:", &C::pushConfigureStats},
         {"pushDone:", &C::pushDone},
         {"pushItems:", &C::pushItems},
         {"pushLayers:", &C::pushLayers},
         {"pushChars:", &C::pushChars},
         {"pushWords:", &C::pushWords},
         {"pushChecked:", &C::pushChecked},
         {"pushTime:", &C::pushTime},
         {"pushCheckedStatShow:", &C::pushCheckedStatShow},
         {"pushCheckedStatDontShow:", &C::pushCheckedStatDontShow}});
    return table;
}

// Puts a field and icon pair into statsElements_ at twice the position: position 1 inserts the
// field at index 2 and the icon at index 3, moving later pairs up. The position must lie between 0
// and the number of pairs, and statsTypeArray_ must get the name at the same position, or values
// and icons drift apart. The views join the row only at the next layout.
void KQQuickStatsViewController::insertElementsForStat(const QString& name, qsizetype position)
{
    auto field = std::make_shared<platform::TextField>();
    field->setBezeled(false);
    field->setDrawsBackground(false);
    field->setEditable(false);
    field->setSelectable(false);
    field->setTextColor(Color::blackColor());
    field->setFont(platform::Font::fontWithName(QStringLiteral("Helvetica Neue"), 13.5));
    auto icon = std::make_shared<platform::ImageView>();
    icon->setAccessibilityLabel(name);
    const auto at = statsElements_.begin() + 2 * position;
    statsElements_.insert(at, {field, icon});
}

// Theming

void KQQuickStatsViewController::setTheme(KQThemeKind theme)
{
    currentThemeColor_ = theme;
    redrawQuickStats();
}

void KQQuickStatsViewController::setAccentColor(const Color& color)
{
    currentAccent_ = color;
    redrawQuickStats();
    // An accented row is fully opaque, while going back to black restores the greyed look.
    if (statsView_)
        statsView_->setAlphaValue(color == Color::blackColor() ? KQAppearanceManager::alphaGreyUI() : 1.0);
}

// With no accent the image is used as it is, or inverted on the dark theme; with an accent it is
// tinted and the theme plays no part. A name without an image gives an empty one.
platform::Image KQQuickStatsViewController::coloredImage(const QString& name) const
{
    const platform::Image image = platform::Image::named(name).value_or(platform::Image());
    if (currentAccent_ == Color::blackColor())
        return currentThemeColor_ == KQThemeKindDark ? KQImageHelper::invertImage(image) : image;
    return KQImageHelper::tintImage(image, currentAccent_);
}

// Layout

void KQQuickStatsViewController::redrawQuickStats()
{
    // While redraws are off, a new theme or accent is still stored, so the next layout picks it
    // up.
    if (!redrawEnable_)
        return;
    layOutRow();
}

// Moves x from left to right, placing each icon and its value and then the add button. Take two
// statistics with icons 10 wide and values 15 wide: the first icon is at 8 and its value at 20,
// ending at 35; the second icon is at 33 and its value at 45, ending at 60; the add button lands
// at 57. statsPositions_ is then 8, 33, 57.
void KQQuickStatsViewController::layOutRow()
{
    statsPositions_.clear();
    const qsizetype count = statsTypeArray_.size();
    const RowSpacing spacing = rowSpacingFor(count);
    const bool dark = currentThemeColor_ == KQThemeKindDark;
    const bool accented = !(currentAccent_ == Color::blackColor());
    float x = 12;
    if (count > 0) {
        // Icons start at 8; an empty row leaves the add button at 12, where the builder put it.
        x = 8;
        for (qsizetype i = 0; i < count; ++i) {
            const QString& name = statsTypeArray_[i];
            if (i > 0)
                x -= spacing.valueToIcon;
            // The static casts are unchecked and rely on insertElementsForStat storing the field
            // first and the icon second in each pair.
            auto field = std::static_pointer_cast<platform::TextField>(statsElements_[size_t(2 * i)]);
            auto icon = std::static_pointer_cast<platform::ImageView>(statsElements_[size_t(2 * i + 1)]);

            // Accessibility order is the reverse of storage order: the icon, which carries the
            // statistic's name, comes before its value.
            icon->setAccessibilityIndex(long(2 * i));
            // Only views not yet in the row are added, so repeated layouts do not add them again.
            if (statsView_ && icon->superview() != statsView_)
                statsView_->addSubview(icon);
            const platform::Image image = coloredImage(name);
            icon->setImage(image);
            icon->setFrame(Rect{x, 5, image.size().width, image.size().height});
            statsPositions_.push_back(x);

            x += float(image.size().width);
            x += spacing.iconToValue;
            field->setAccessibilityIndex(long(2 * i + 1));
            if (statsView_ && field->superview() != statsView_)
                statsView_->addSubview(field);
            field->setFrameOrigin(platform::Point{x, 0});

            // A statistic with no stored value keeps whatever text its field had.
            const auto stored = statsValuesDict_.constFind(name);
            if (stored != statsValuesDict_.constEnd())
                field->setStringValue(name == Time ? *stored : shortenedNumberString(*stored));
            field->setTextColor(accented ? currentAccent_ : dark ? Color::whiteColor() : Color::blackColor());

            // Measured after the text is set, since the width follows from it, and rounded up so
            // the last glyph is not cut: 21.3 becomes 22.
            const float width = std::ceil(calcAttributedStringSize_forHeight(field->attributedStringValue(), 12));
            field->setFrameSize(platform::Size{width, 18});
            x += width;
        }
        x -= spacing.valueToAddButton;
    }
    if (auto button = addStatButton()) {
        button->setImage(coloredImage(QStringLiteral("moreButton")));
        button->setFrameOrigin(platform::Point{x, 0});
    }
    // The closing entry marks the right end of the last statistic, so the list has one more entry
    // than there are statistics, and a single entry when the row is empty.
    statsPositions_.push_back(x);
}

void KQQuickStatsViewController::redrawConfigurationView()
{
    // Every toggle is first set to inactive and the chosen ones are then switched to active, so no
    // state is left over from an earlier choice.
    for (const QString& name : avilableStatsNames())
        if (auto button = toggleButtonForStat(name))
            button->setImage(platform::Image::named(nameForInactiveStatImageByName(name)).value_or(platform::Image()));
    for (const QString& name : statsTypeArray_)
        if (auto button = toggleButtonForStat(name))
            button->setImage(platform::Image::named(nameForActiveStatImageByName(name)).value_or(platform::Image()));
}

float KQQuickStatsViewController::calcAttributedStringSize_forHeight(const platform::AttributedString& string,
                                                                     double height)
{
    const double unbounded = double(std::numeric_limits<float>::max());
    const double width = stringSize_Width_Height(string, unbounded, height).width;
    // A line taller than the box does not fit in it at all and would measure
    // nothing; the value must still get its width.
    if (width == 0 && string.length() > 0)
        return float(stringSize_Width_Height(string, unbounded, unbounded).width);
    return float(width);
}

platform::Size KQQuickStatsViewController::stringSize_Width_Height(const platform::AttributedString& string,
                                                                   double width, double height)
{
    return platform::TextMeasurer::sizeInBox(string, platform::Size{width, height});
}

// The configuration bar

KQQuickStatsViewController::ButtonPtr KQQuickStatsViewController::toggleButtonForStat(const QString& name) const
{
    // The map holds weak references; an unknown name or a button that is gone both give null,
    // which callers must test for.
    return toggleButtons_.value(name).lock();
}

void KQQuickStatsViewController::setToggleButtonForStat(const QString& name, const ButtonPtr& button)
{
    if (avilableStatsNames().contains(name))
        toggleButtons_.insert(name, button);
}

void KQQuickStatsViewController::pushConfigureStats(const platform::ObjectPtr&)
{
    // Nothing happens if the bar is already up, so a second press does not show it again.
    auto editor = this->editor();
    if (!editor || !addStatsView_ || editor->accessoryViewVisible(addStatsView_))
        return;
    editor->showAccessoryViewExclusivelyBottom_animated(addStatsView_, true);
}

void KQQuickStatsViewController::pushDone(const platform::ObjectPtr&)
{
    if (auto editor = this->editor(); editor && addStatsView_)
        editor->removeAccessoryViewBottom_animated(addStatsView_, true);
}

void KQQuickStatsViewController::pushItems(const platform::ObjectPtr& sender)
{
    pushedToggleButtonForStat_state_sender(QStringLiteral("items"), !statsTypeArray_.contains(QStringLiteral("items")),
                                           sender);
}

void KQQuickStatsViewController::pushLayers(const platform::ObjectPtr& sender)
{
    pushedToggleButtonForStat_state_sender(QStringLiteral("layers"),
                                           !statsTypeArray_.contains(QStringLiteral("layers")), sender);
}

void KQQuickStatsViewController::pushChars(const platform::ObjectPtr& sender)
{
    pushedToggleButtonForStat_state_sender(QStringLiteral("chars"), !statsTypeArray_.contains(QStringLiteral("chars")),
                                           sender);
}

void KQQuickStatsViewController::pushWords(const platform::ObjectPtr& sender)
{
    pushedToggleButtonForStat_state_sender(QStringLiteral("words"), !statsTypeArray_.contains(QStringLiteral("words")),
                                           sender);
}

void KQQuickStatsViewController::pushChecked(const platform::ObjectPtr& sender)
{
    pushedToggleButtonForStat_state_sender(QStringLiteral("checked"),
                                           !statsTypeArray_.contains(QStringLiteral("checked")), sender);
}

void KQQuickStatsViewController::pushTime(const platform::ObjectPtr& sender)
{
    pushedToggleButtonForStat_state_sender(Time, !statsTypeArray_.contains(Time), sender);
}

// The state is the wanted one, worked out by the caller before anything changes. Turning a
// statistic on also updates the values, so that the new field has something to show. A sender that
// is not a button still changes the statistic; only the image swap is skipped.
void KQQuickStatsViewController::pushedToggleButtonForStat_state_sender(const QString& name, bool state,
                                                                        const platform::ObjectPtr& sender)
{
    auto button = std::dynamic_pointer_cast<Button>(sender);
    if (state) {
        addStatNamed(name);
        updateAllStats();
    } else {
        removeStatNamed(name);
    }
    if (button) {
        const QString image = state ? nameForActiveStatImageByName(name) : nameForInactiveStatImageByName(name);
        button->setImage(platform::Image::named(image).value_or(platform::Image()));
    }
}

// Hover and the details popover

void KQQuickStatsViewController::mouseHover(bool hover)
{
    if (auto button = addStatButton())
        button->setHidden(!hover);
    // Leaving the row also drops the popover, so the next request builds a fresh one.
    if (!hover && statsDetailPopover_) {
        statsDetailPopover_->close();
        statsDetailPopover_.reset();
    }
}

void KQQuickStatsViewController::displayDetailsPopoverAtPositionX(double x)
{
    if (!KQCapabilityManager::displayStatsDetails())
        return;
    // Fewer than two positions means no statistic is shown, and from the last position on the
    // pointer is past the row. This also guarantees that j is at least 1 below.
    if (statsPositions_.size() < 2 || !(x < statsPositions_.back()))
        return;
    // Finds the first position right of x, skipping index 0 so that a point left of the first icon
    // counts as the first statistic. With positions 8, 33, 57, x = 20 stops at j = 1 and anchors
    // at 20.5; x = 40 runs to j = 2 and anchors at 45.
    size_t j = 0;
    for (; j + 1 < statsPositions_.size(); ++j)
        if (j != 0 && statsPositions_[j] > x)
            break;
    const float anchor = (statsPositions_[j - 1] + statsPositions_[j]) * 0.5f;
    if (!statsDetailPopover_) {
        statsDetailPopover_ = std::make_shared<platform::Popover>();
        statsDetailPopover_->setContentViewController(std::make_shared<KQStatsDetailsViewController>());
    }
    if (statsView_)
        statsDetailPopover_->showRelativeToRect_ofView_preferredEdge(
            Rect{anchor, 0, 1, statsView_->frame().height()}, statsView_, platform::RectEdge::MaxY);
}
