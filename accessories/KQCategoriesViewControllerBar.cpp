// The category bar: chips, their click buttons, the categories button and
// the menu assignment.
#include "accessories/KQCategoriesViewController.h"

#include "accessories/KQCategoriesEditor.h"
#include "accessories/KQCategoriesEditorAccessoryView.h"
#include "accessories/KQCategoriesSymbolTextView.h"
#include "accessories/KQCategoryFilterController.h"
#include "accessories/KQEditorAccessoryViewsController.h"
#include "foundation/KQColorHelper.h"
#include "foundation/KQImageHelper.h"
#include "foundation/ui/KQAppearanceManager.h"
#include "platform/core/base/Format.h"
#include "platform/core/base/Localization.h"
#include "platform/core/graphics/Image.h"
#include "platform/core/text/Font.h"
#include "platform/core/text/ParagraphStyle.h"
#include "platform/core/text/TextAttributes.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/text/TextStorage.h"
#include "platform/ui/views/ActionTable.h"
#include "platform/ui/views/Window.h"

#include <algorithm>
#include <cmath>

using platform::Color;
using platform::Rect;

namespace {

const QString kCategoriesIcon = QStringLiteral("categories icon neue");
// The bar's right end keeps this much room for the categories button.
constexpr double kButtonRoom = 31;
// The chips have to fit in this height: redrawCategoriesFooter puts them at y 3 with height 14, so
// they end at 17 of 20.
constexpr double kBarHeight = 20;

// Falls back to an empty image when no image of that name is found, so callers can pass the result
// on without testing an optional.
platform::Image categoriesIcon()
{
    return platform::Image::named(kCategoriesIcon).value_or(platform::Image());
}

}  // namespace

// Builds the bar in code at a nominal width of 400. The chips are not made here;
// redrawCategoriesFooter adds them and works from the width the bar has at that time.
void KQCategoriesViewController::loadView()
{
    auto bar = std::make_shared<platform::View>(Rect(0, 0, 400, kBarHeight));
    // The frame starts at 400 - 31 + 4 = 373 and ends at 397, inside the strip the chips leave
    // free. The flexible left margin set below keeps the button at the right end when the bar is
    // resized.
    auto button = std::make_shared<platform::Button>(Rect(400 - kButtonRoom + 4, 1, 24, 18));
    button->setBordered(false);
    button->setTitle(QString());
    button->setImage(categoriesIcon());
    button->setImagePosition(platform::CellImagePosition::ImageOnly);
    button->setAutoresizingMask(platform::AutoresizingMask::MinXMargin);
    button->setTarget(sharedAs<KQCategoriesViewController>());
    button->setAction(QStringLiteral("pushEditCategories:"));
    button->setAccessibilityLabel(platform::localized("Categories"));
    bar->addSubview(button);
    categoriesButton_ = button;
    setView(bar);
    buildEditingPanel();
    buildColorSelectionPanel();
    // Called directly, and last, because it sets up controls that must exist by then. Its null
    // checks skip a control that has not been created.
    awakeFromNib();
}

void KQCategoriesViewController::awakeFromNib()
{
    if (addCategoryField_)
        addCategoryField_->setDelegate(std::shared_ptr<platform::ControlTextDelegate>(
            sharedAs<KQCategoriesViewController>()));
    if (const auto button = categoriesButton())
        button->setAlphaValue(KQAppearanceManager::alphaGreyUI());
}

// Null when the controller has no editor, so callers have to test the result.
std::shared_ptr<platform::Window> KQCategoriesViewController::docWindow() const
{
    const auto ed = editor();
    return ed ? ed->docWindow() : nullptr;
}

// Without an editor or its accessory controller this answers false, the same as for a hidden
// panel. Clicks on the bar and colour changes both use it to find out which mode the user is in.
bool KQCategoriesViewController::panelVisible(const PanelPtr& panel) const
{
    const auto ed = editor();
    const auto bars = ed ? ed->accessoryViewsController() : nullptr;
    return bars && bars->accessoryViewVisible(panel);
}

// Makes a chip without a frame or a superview; the caller places it. In button mode the text can
// be neither edited nor selected. The text colour is a darker shade of the chip's own colour, so
// both follow from colorId.
KQCategoriesViewController::ChipPtr KQCategoriesViewController::makeChip(const QString& text, const platform::Font& font,
                                                                         const platform::Value& colorId,
                                                                         bool buttonMode)
{
    auto chip = std::make_shared<KQCategoriesSymbolTextView>();
    chip->setCategoryController(sharedAs<KQCategoriesViewController>());
    chip->setSymbolInButtonMode(buttonMode);
    chip->setEditable(!buttonMode);
    chip->setSelectable(!buttonMode);
    chip->setVerticallyResizable(false);
    chip->setDelegate(std::shared_ptr<platform::TextViewDelegate>(sharedAs<KQCategoriesViewController>()));
    chip->setFont(font);
    chip->setAlignment(platform::TextAlignment::Center);
    chip->setString(text);
    const Color color = categoryColorForId(colorId);
    chip->setColor_textColor(color, KQColorHelper::darkerColorForColor(color));
    return chip;
}

// Rebuilds the bar from categoriesArray_ instead of updating it in place. The two arrays stay
// parallel to the categories: entry i of each belongs to category i, and click handling depends on
// that.
void KQCategoriesViewController::redrawCategoriesFooter()
{
    // The old views must leave their superviews before the arrays are cleared, since afterwards
    // nothing here could reach them to take them off the bar.
    for (const auto& chip : categoriesSymbolArray_)
        chip->removeFromSuperview();
    for (const auto& button : catgeoriesSymbolButtonArray_)
        button->removeFromSuperview();
    categoriesSymbolArray_.clear();
    catgeoriesSymbolButtonArray_.clear();

    const auto ed = editor();
    const auto filter = ed ? ed->categoryFilterController() : nullptr;
    const platform::Font font = platform::Font::fontWithName(QStringLiteral("Helvetica Neue"), 12);
    // Short lists end long names with an ellipsis; from six on, the narrow
    // chips wrap at characters and show their first line.
    platform::ParagraphStyle style = platform::ParagraphStyle::defaultParagraphStyle();
    style.lineBreakMode = categoriesArray_.size() < 6 ? platform::LineBreakMode::TruncatingTail
                                                      : platform::LineBreakMode::CharWrapping;
    style.alignment = platform::TextAlignment::Center;
    for (qsizetype i = 0; i < categoriesArray_.size(); ++i) {
        const platform::Dictionary record = categoriesArray_[i].dictionary();
        auto chip = makeChip(record.value(QStringLiteral("name")).string(), font,
                             record.value(QStringLiteral("colorId")), true);
        // The style is added as an attribute over the whole text, so this has to come after
        // makeChip has set the string.
        chip->textStorage()->addAttribute(platform::NSParagraphStyleAttributeName, style,
                                          platform::Range{0, chip->string().size()});
        // The position in categoriesArray_ serves as the category id in the filter. With no filter
        // controller no chip is highlighted.
        chip->setDrawHighlight(filter && filter->categoryActiveInFilterById(int(i)));
        categoriesSymbolArray_.push_back(chip);
    }

    const auto bar = view();
    float right = float(bar->frame().width() - kButtonRoom);
    const qsizetype n = qsizetype(categoriesSymbolArray_.size());
    // Shares the room left after n + 1 gaps of 3, capped at 80. For a bar 400 wide, right is 369:
    // three categories would get (369 - 12) / 3 = 119 and are cut to 80, while six get (369 - 21)
    // / 6 = 58. The test on n avoids dividing by zero when there are no categories.
    const double w = n > 0 ? std::min(80.0, std::ceil((double(right) - 3.0 * double(n + 1)) / double(n))) : 0;
    // Fills the bar from right to left, so category 0 is the rightmost. At a width of 80 the first
    // chip starts at 369 - 80 = 289 and the second at 289 - 3 - 80 = 206.
    for (const auto& chip : categoriesSymbolArray_) {
        bar->addSubview(chip);
        right = float(right - w);
        chip->setFrame(Rect(right, 3, w, 14));
        right = float(right - 3);
    }

    // Runs after the layout loop because each button copies the finished frame of its chip.
    // Pushing in chip order makes a button's index equal to its category id.
    for (const auto& chip : categoriesSymbolArray_) {
        auto button = std::make_shared<platform::Button>();
        catgeoriesSymbolButtonArray_.push_back(button);
        button->setTitle(QString());
        button->setBordered(false);
        button->setButtonType(platform::ButtonType::MomentaryPushIn);
        button->setAlphaValue(0.5);
        button->setTarget(sharedAs<KQCategoriesViewController>());
        button->setAction(QStringLiteral("pushCategorySymbolButton:"));
        // The button has an empty title, so this label is what gives assistive technology the
        // category's name.
        button->setAccessibilityLabel(
            platform::format(QStringLiteral("%@ %@"), platform::localized("Category"), chip->string()));
        footerDisplayView_->addSubview(button, platform::WindowOrderingMode::Above, chip);
        button->setFrame(chip->frame());
    }

    if (ed)
        ed->updateMenuBarForDocument();
}

// Toggles one category in the filter. It does nothing while either editing panel is open, so that
// clicks on the bar do not alter the filter during editing.
void KQCategoriesViewController::pushCategorySymbolButton(const platform::ObjectPtr& sender)
{
    if (panelVisible(editCategoriesView_) || panelVisible(editColorsView_))
        return;
    // The category id comes from the sender's position in the button array, so a sender that is no
    // longer in the array after a redraw is ignored.
    const auto at = std::find(catgeoriesSymbolButtonArray_.begin(), catgeoriesSymbolButtonArray_.end(), sender);
    if (at == catgeoriesSymbolButtonArray_.end())
        return;
    const int categoryId = int(at - catgeoriesSymbolButtonArray_.begin());
    const auto ed = editor();
    const auto filter = ed ? ed->categoryFilterController() : nullptr;
    if (!filter)
        return;
    if (filter->categoryActiveInFilterById(categoryId))
        filter->removeCategoryFromFilterById(categoryId);
    else
        filter->addCategoryToFilterAndActivateById(categoryId);
}

// Finds the category by the title of the chosen menu item, so the titles must match the category
// names. The entry for no category is passed on as -1.
void KQCategoriesViewController::addCategory(const platform::ObjectPtr& sender)
{
    const auto ed = editor();
    const auto* item = dynamic_cast<const platform::MenuItem*>(sender.get());
    if (!ed || !item)
        return;
    if (item->title() == platform::localized("No Category"))
        ed->addCategoryToSelected(-1);
    else
        ed->addCategoryToSelected(getIdOfCategory(item->title()));
}

// Keeps the theme even when the icon stays as it is. Only a black accent lets the theme choose the
// icon; with any other accent the tinted image from setAccentColor remains.
void KQCategoriesViewController::setTheme(KQThemeKind theme)
{
    currentThemeColor_ = theme;
    const auto button = categoriesButton();
    if (!button || !(currentAccent_ == Color::blackColor()))
        return;
    const platform::Image icon = categoriesIcon();
    button->setImage(theme == KQThemeKindDark ? KQImageHelper::invertImage(icon) : icon);
}

void KQCategoriesViewController::setAccentColor(const Color& color)
{
    currentAccent_ = color;
    const auto button = categoriesButton();
    if (!button)
        return;
    // Black stands for no accent: the button gets the grey interface opacity and keeps its current
    // image, which setTheme is then free to replace.
    if (color == Color::blackColor()) {
        button->setAlphaValue(KQAppearanceManager::alphaGreyUI());
        return;
    }
    // Tints a freshly loaded icon rather than the button's present image, so successive accents do
    // not build up on one another.
    button->setImage(KQImageHelper::tintImage(categoriesIcon(), color));
    button->setAlphaValue(1.0);
}

const platform::ActionTable& KQCategoriesViewController::actionTable() const
{
    using C = KQCategoriesViewController;
    // Built once, on the first call, with the base class's table passed in as the parent. The keys
    // must equal the strings given to setAction, trailing colon included, so renaming an action
    // means changing both places.
    static const platform::ActionTable table = platform::ActionTable::of<C>(
        &platform::ViewController::actionTable(),
        {{"pushCategorySymbolButton:", &C::pushCategorySymbolButton},
         {"addCategory:", &C::addCategory},
         {"pushEditCategories:", &C::pushEditCategories},
         {"pushEditColors:", &C::pushEditColors},
         {"pushColorSelectionSet:", &C::pushColorSelectionSet},
         {"pushEditDone:", &C::pushEditDone},
         {"pushEditAdd:", &C::pushEditAdd},
         {"pushRemoveCategory:", &C::pushRemoveCategory},
         {"pushColorPicker:", &C::pushColorPicker},
         {"changeColor:", &C::changeColor},
         {"pushColorSchemeSelector:", &C::pushColorSchemeSelector},
         {"pushFavoriteOrRemove:", &C::pushFavoriteOrRemove},
         {"pushPopoverCancel:", &C::pushPopoverCancel},
         {"pushPopoverSave:", &C::pushPopoverSave}});
    return table;
}
