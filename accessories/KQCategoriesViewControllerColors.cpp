// The colour-selection panel: one chip and picker button per colour slot,
// the colour picker, the scheme menu and the popover that names a new scheme.
#include "accessories/KQCategoriesViewController.h"

#include "accessories/KQCategoriesEditor.h"
#include "accessories/KQCategoriesEditorAccessoryView.h"
#include "accessories/KQCategoriesSymbolTextView.h"
#include "accessories/KQEditorAccessoryViewsController.h"
#include "foundation/KQAppPrefsController.h"
#include "foundation/KQCapabilityManager.h"
#include "foundation/KQColorHelper.h"
#include "foundation/ui/KQSelfClosingColorPanel.h"
#include "platform/core/base/Format.h"
#include "platform/core/base/Localization.h"
#include "platform/core/text/Font.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/PopUpButton.h"
#include "platform/ui/controls/Popover.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/panels/Alert.h"
#include "platform/ui/views/ViewController.h"

#include <algorithm>

using platform::Color;
using platform::Rect;

namespace {

constexpr double kPanelHeight = 62;
constexpr int kColorTolerance = 5;

QString custom()
{
    return platform::localized("Custom");
}

}  // namespace

// Creates the panel's fixed controls and the popover once. The chips and picker buttons are added
// later by redrawCategoriesFooterForColorSelection, which reads the frames of the scheme menu and
// the favourite button to find its free space.
void KQCategoriesViewController::buildColorSelectionPanel()
{
    const auto self = sharedAs<KQCategoriesViewController>();
    editColorsView_ = std::make_shared<KQCategoriesEditorAccessoryView>(Rect(0, 0, 400, kPanelHeight));

    colorSchemePicker_ = std::make_shared<platform::PopUpButton>(Rect(8, 33, 120, 22));
    colorSchemePicker_->setTarget(self);
    colorSchemePicker_->setAction(QStringLiteral("pushColorSchemeSelector:"));
    editColorsView_->addSubview(colorSchemePicker_);

    auto back = std::make_shared<platform::Button>(Rect(8, 7, 120, 22));
    back->setTitle(platform::localized("Categories"));
    back->setBezelStyle(platform::BezelStyle::Rounded);
    back->setTarget(self);
    back->setAction(QStringLiteral("pushColorSelectionSet:"));
    editColorsView_->addSubview(back);

    // Starts at 400 - 84 = 316 and keeps its distance from the right edge. One button serves two
    // purposes: its title is switched between Favorite and Remove as the selected scheme changes.
    favoriteOrRemoveButton_ = std::make_shared<platform::Button>(Rect(400 - 84, 20, 76, 22));
    favoriteOrRemoveButton_->setTitle(platform::localized("Favorite"));
    favoriteOrRemoveButton_->setBezelStyle(platform::BezelStyle::Rounded);
    favoriteOrRemoveButton_->setAutoresizingMask(platform::AutoresizingMask::MinXMargin);
    favoriteOrRemoveButton_->setTarget(self);
    favoriteOrRemoveButton_->setAction(QStringLiteral("pushFavoriteOrRemove:"));
    editColorsView_->addSubview(favoriteOrRemoveButton_);

    // The popover that asks for the name of a new scheme.
    auto content = std::make_shared<platform::View>(Rect(0, 0, 220, 64));
    favoriteTextField_ = platform::TextField::textFieldWithString(QString());
    favoriteTextField_->setFrame(Rect(10, 34, 200, 22));
    favoriteTextField_->setPlaceholderString(platform::localized("Name of the color scheme"));
    content->addSubview(favoriteTextField_);
    auto cancel = std::make_shared<platform::Button>(Rect(10, 6, 95, 22));
    cancel->setTitle(platform::localized("Cancel"));
    cancel->setTarget(self);
    cancel->setAction(QStringLiteral("pushPopoverCancel:"));
    content->addSubview(cancel);
    auto save = std::make_shared<platform::Button>(Rect(115, 6, 95, 22));
    save->setTitle(platform::localized("Save"));
    save->setTarget(self);
    save->setAction(QStringLiteral("pushPopoverSave:"));
    content->addSubview(save);
    auto contentController = std::make_shared<platform::ViewController>();
    contentController->setView(content);
    favoritePopover_ = std::make_shared<platform::Popover>();
    // Transient behaviour lets a click outside dismiss the popover, so it can close without
    // passing through pushPopoverCancel.
    favoritePopover_->setBehavior(platform::PopoverBehavior::Transient);
    favoritePopover_->setContentSize(content->frame().size);
    favoritePopover_->setContentViewController(contentController);
}

// Opens the colour panel and then fills it: chips for the present colours first, then the scheme
// name that fits them.
void KQCategoriesViewController::pushEditColors(const platform::ObjectPtr&)
{
    showColorSelectionView(true);
    redrawCategoriesFooterForColorSelection();
    displayNameOfCurrentColorScheme();
}

// The way back from the colours to the category panel. The chips there and the add field are
// redrawn because the colours may have changed in the meantime.
void KQCategoriesViewController::pushColorSelectionSet(const platform::ObjectPtr&)
{
    showColorSelectionView(false);
    redrawCategoriesFooterForEditing();
    updateAddCategoryFieldColor();
}

void KQCategoriesViewController::showColorSelectionView(bool colorSelection)
{
    const auto ed = editor();
    if (const auto bars = ed ? ed->accessoryViewsController() : nullptr)
        bars->showAccessoryViewExclusivelyBottom(colorSelection ? editColorsView_ : editCategoriesView_, false);
}

// Acts only for the colour panel. The picker is closed with it, as it has no slot to edit once the
// panel is gone. changeColor repaints just the chip in this panel, so this is the point where the
// editor is told to refresh its category colours.
void KQCategoriesViewController::accessoryViewWillBeRemovedFromDisplay(KQEditorAccessoryView& view)
{
    if (&view != editColorsView_.get())
        return;
    if (colorPanel_)
        colorPanel_->close();
    if (const auto ed = editor())
        ed->refeshCategoryColors();
}

// Views are told apart by address, and each panel gets its own redraw, which recomputes the chip
// positions from the current frames.
void KQCategoriesViewController::categoriesManipulationViewNeedsRelayout(KQCategoriesEditorAccessoryView& view)
{
    if (&view == editCategoriesView_.get())
        redrawCategoriesFooterForEditing();
    else if (&view == editColorsView_.get())
        redrawCategoriesFooterForColorSelection();
}

// Rebuilds a chip and a picker button for each slot. Both arrays are indexed by slot, and
// pushColorPicker and changeColor rely on that order.
void KQCategoriesViewController::redrawCategoriesFooterForColorSelection()
{
    for (const auto& button : categoriesColorSelectionUIArray_)
        button->removeFromSuperview();
    categoriesColorSelectionUIArray_.clear();
    // With the extra categories available there is a slot for each stored colour; otherwise the
    // number is fixed at five, whatever the size of the colour list.
    const qsizetype slotCount = KQCapabilityManager::moreCategoriesPossible() ? customCategoryColors_.size() : 5;
    for (qsizetype k = 0; k < slotCount; ++k)
        categoriesColorSelectionUIArray_.push_back(
            makeChipButton(QStringLiteral("colorPicker"), QStringLiteral("pushColorPicker:")));

    for (const auto& chip : categoriesSymbolArrayColors_)
        chip->removeFromSuperview();
    categoriesSymbolArrayColors_.clear();
    const platform::Font font = platform::Font::fontWithName(QStringLiteral("Helvetica"), 13);
    for (qsizetype k = 0; k < slotCount; ++k) {
        // A slot without a category shows its colour under a stand-in name.
        const bool hasCategory = k < categoriesArray_.size();
        const platform::Dictionary record =
            hasCategory ? categoriesArray_[k].dictionary()
                        : platform::Dictionary{
                              {QStringLiteral("name"),
                               platform::format(QStringLiteral("%@ %i"), platform::localized("Cat."), int(k + 1))},
                              {QStringLiteral("colorId"), platform::Value::uint32(quint32(k))}};
        categoriesSymbolArrayColors_.push_back(makeChip(record.value(QStringLiteral("name")).string(), font,
                                                        record.value(QStringLiteral("colorId")), true));
    }
    // With no slots the row height count below would be zero and the width would be divided by it.
    if (categoriesSymbolArrayColors_.empty())
        return;

    // Two rows from the right, between the scheme menu and the button.
    const double x0 = double(float(favoriteOrRemoveButton_->frame().origin.x - 16));
    const size_t count = categoriesSymbolArrayColors_.size();
    const size_t half = count / 2;
    const Rect picker = colorSchemePicker_->frame();
    const double h = double(count) * 0.5;
    // Each chip takes its own width plus 19 for the picker button beside it. In a panel 400 wide,
    // x0 is 316 - 16 = 300 and the menu ends at 128. Six slots give h = 3 and w = (172 - 57) / 3,
    // about 38.3, so a row of three fills exactly the 172 available. Wide panels stop at 70.
    const double w = std::min(70.0, (x0 - (picker.origin.x + picker.width()) - 19 * h) / h);
    double x = x0;
    for (size_t i = 0; i < count; ++i) {
        const bool top = i < half;
        // The second half starts again at the right edge, in the lower row. Slot 0 is therefore at
        // the top right, and slots run leftwards.
        if (i == half)
            x = x0;
        const auto& chip = categoriesSymbolArrayColors_[i];
        editColorsView_->addSubview(chip);
        if (i < categoriesColorSelectionUIArray_.size()) {
            const auto& button = categoriesColorSelectionUIArray_[i];
            editColorsView_->addSubview(button);
            // Placed before x moves, so the button lies just right of its own chip, in the gap of
            // 19.
            button->setFrameOrigin(platform::Point{x + 3, top ? 40.0 : 16.0});
            button->setAutoresizingMask(platform::AutoresizingMask::MinXMargin);
        }
        x -= w;
        chip->setFrame(Rect(x, top ? 37 : 13, w, 16));
        chip->setAutoresizingMask(platform::AutoresizingMask::MinXMargin);
        x -= 19;
    }
}

// Remembers the slot whose button was pressed and opens the picker on that slot's colour. The slot
// is the button's position in the array; an unknown sender is ignored.
void KQCategoriesViewController::pushColorPicker(const platform::ObjectPtr& sender)
{
    const auto at = std::find(categoriesColorSelectionUIArray_.begin(), categoriesColorSelectionUIArray_.end(), sender);
    if (at == categoriesColorSelectionUIArray_.end())
        return;
    // Has to be set before the panel gets its colour or is shown, because changeColor uses it to
    // decide which slot to write.
    indexColorSelected_ = unsigned(at - categoriesColorSelectionUIArray_.begin());
    // The panel is created on first use and then shared by the slots, with changeColor as its
    // action.
    if (!colorPanel_) {
        colorPanel_ = std::make_shared<KQSelfClosingColorPanel>();
        colorPanel_->setTarget(sharedAs<KQCategoriesViewController>());
        colorPanel_->setAction(QStringLiteral("changeColor:"));
        colorPanel_->setShowsAlpha(false);
    }
    // A slot beyond the stored colours, or one holding something other than a colour, leaves the
    // panel's previous colour in place.
    if (const Color* color = qsizetype(indexColorSelected_) < customCategoryColors_.size()
                                 ? customCategoryColors_[qsizetype(indexColorSelected_)].as<Color>()
                                 : nullptr)
        colorPanel_->setColor(*color);
    colorPanel_->makeKeyAndOrderFront();
}

// Takes a new colour from the picker into the selected slot. Messages from another sender, or
// arriving while the picker or the colour panel is hidden, are dropped, so a late one cannot
// change a colour.
void KQCategoriesViewController::changeColor(const platform::ObjectPtr& sender)
{
    if (!colorPanel_ || sender.get() != colorPanel_.get() || !colorPanel_->isVisible() || !panelVisible(editColorsView_))
        return;
    const qsizetype k = qsizetype(indexColorSelected_);
    if (k >= customCategoryColors_.size())
        return;
    const Color picked = colorPanel_->color();
    // An identical colour ends here, before the current scheme could be marked as custom without a
    // real change.
    if (customCategoryColors_[k] == platform::Value(picked))
        return;
    // No two slotCount share a colour, and nudges below the tolerance are noise.
    const QString pickedText = KQColorHelper::hexadecimalValueOfNSColor(picked);
    // The slot's own colour is compared too, which is how small nudges are dropped. Since a
    // rejected pick is not stored, a slow drag is measured against the last accepted colour and
    // gets through once it has moved far enough.
    for (const platform::Value& color : customCategoryColors_) {
        const Color* existing = color.as<Color>();
        if (existing &&
            KQColorHelper::colorHexString(KQColorHelper::hexadecimalValueOfNSColor(*existing), pickedText,
                                          kColorTolerance))
            return;
    }
    customCategoryColors_[k] = picked;
    if (size_t(k) < categoriesSymbolArrayColors_.size())
        categoriesSymbolArrayColors_[size_t(k)]->setColor_textColor(picked,
                                                                    KQColorHelper::darkerColorForColor(picked));
    // The edited colours no longer stand for the scheme that was selected, so the menu switches to
    // the custom entry and the button offers to save them.
    addCustomToColorSchemePickerAndActivate();
}

// Refills the menu from the preferences, in their order, and drops the custom entry. It chooses no
// item, so callers select one afterwards.
void KQCategoriesViewController::displayAvailableColorSchemes()
{
    colorSchemePicker_->removeAllItems();
    KQAppPrefsController prefs;
    for (const platform::Value& scheme : prefs.getCustomColorSchemes())
        colorSchemePicker_->addItemWithTitle(scheme[QStringLiteral("name")].string());
}

// Looks the current colours up as hex strings among the known schemes. A match is selected, and
// Remove is enabled only if the user defined that scheme.
void KQCategoriesViewController::displayNameOfCurrentColorScheme()
{
    KQAppPrefsController prefs;
    const QString name = prefs.nameOfColorScheme(KQColorHelper::convertColorsToHexStrings(customCategoryColors_));
    // Null means no scheme has these colours. The test is for null and not for empty, so an empty
    // name still counts as a match.
    if (!name.isNull()) {
        colorSchemePicker_->selectItemWithTitle(name);
        setSchemeButton(platform::localized("Remove"), prefs.colorSchemeIsUserDefined(name));
        return;
    }
    colorSchemePicker_->addItemWithTitle(custom());
    colorSchemePicker_->selectItemAtIndex(colorSchemePicker_->numberOfItems() - 1);
    setSchemeButton(platform::localized("Favorite"), true);
}

// Selects the first item with this title; if there is none, the selection stays as it was. The
// button is not touched, which is left to updateFavoriteOrRemoveButton.
void KQCategoriesViewController::displayColorSchemeNameInPopupButton(const QString& name)
{
    for (long i = 0; i < colorSchemePicker_->numberOfItems(); ++i) {
        if (colorSchemePicker_->itemAtIndex(i)->title() == name) {
            colorSchemePicker_->selectItemAtIndex(i);
            return;
        }
    }
}

// Derives the button from the menu's selection, so it must run after the selection has changed.
void KQCategoriesViewController::updateFavoriteOrRemoveButton()
{
    const QString selected = colorSchemePicker_->titleOfSelectedItem();
    if (selected == custom()) {
        setSchemeButton(platform::localized("Favorite"), true);
        return;
    }
    setSchemeButton(platform::localized("Remove"), KQAppPrefsController().colorSchemeIsUserDefined(selected));
}

void KQCategoriesViewController::setSchemeButton(const QString& title, bool enabled)
{
    favoriteOrRemoveButton_->setTitle(title);
    favoriteOrRemoveButton_->setEnabled(enabled);
}

void KQCategoriesViewController::addCustomToColorSchemePickerAndActivate()
{
    colorSchemePicker_->addItemWithTitle(custom());
    setSchemeButton(platform::localized("Favorite"), true);
    // The item was just appended, so the last index is the custom entry.
    colorSchemePicker_->selectItemAtIndex(colorSchemePicker_->numberOfItems() - 1);
}

void KQCategoriesViewController::pushColorSchemeSelector(const platform::ObjectPtr&)
{
    const QString selected = colorSchemePicker_->titleOfSelectedItem();
    // The custom entry stands for the colours already in use and has no stored scheme behind it,
    // so choosing it loads nothing.
    if (selected != custom())
        loadColorSchemeNamed(selected);
}

void KQCategoriesViewController::pushFavoriteOrRemove(const platform::ObjectPtr& sender)
{
    const QString selected = colorSchemePicker_->titleOfSelectedItem();
    if (selected == custom()) {
        // Emptied each time, so that a name typed earlier does not reappear.
        favoriteTextField_->setStringValue(QString());
        const auto anchor = std::dynamic_pointer_cast<platform::View>(sender);
        favoritePopover_->showRelativeToRect_ofView_preferredEdge(anchor ? anchor->bounds() : Rect(), anchor,
                                                                  platform::RectEdge::MinY);
        return;
    }
    // Removing a scheme deletes only its stored entry; the colours in use stay. As they have lost
    // their name, the menu is refilled and then set to custom, in that order, because refilling
    // clears the menu.
    KQAppPrefsController().removeColorSchemeNamed(selected);
    displayAvailableColorSchemes();
    addCustomToColorSchemePickerAndActivate();
}

void KQCategoriesViewController::pushPopoverCancel(const platform::ObjectPtr&)
{
    favoritePopover_->close();
}

// Saves under the typed name. If saving is refused, the text field is left alone and the alert
// asks for another name.
void KQCategoriesViewController::pushPopoverSave(const platform::ObjectPtr&)
{
    if (saveCurrentColorScheme(favoriteTextField_->stringValue())) {
        favoritePopover_->close();
        displayAvailableColorSchemes();
        // Selecting the last item relies on the preferences listing the newly saved scheme at the
        // end.
        colorSchemePicker_->selectItemAtIndex(colorSchemePicker_->numberOfItems() - 1);
        // Only the title changes: the popover was opened with this same button, so it is already
        // enabled, and a scheme just saved can be removed.
        favoriteOrRemoveButton_->setTitle(platform::localized("Remove"));
        return;
    }
    platform::Alert alert;
    alert.setAlertStyle(platform::AlertStyle::Informational);
    alert.setMessageText(platform::localized("Use another name"));
    alert.setInformativeText(platform::localized("Please choose another name for this color scheme."));
    alert.addButtonWithTitle(platform::localized("Dismiss"));
    alert.runModal();
}
