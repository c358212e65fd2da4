/*
 * Keeps an item's category, check mark and hidden flag, and pushes each change to the views that
 * show it. Setting a category stores its ID first; the row colour and the name label are then
 * derived from the editor's categories controller. Checkbox changes end in one shared opacity for
 * the text and the indicator. The views can be absent, so the stored members hold the state and
 * the views are updated where they exist.
 */
#include "items/KQItemCategories.h"
#include "items/KQItemViewController.h"

#include "items/KQCategoryLabelView.h"
#include "items/KQCheckboxButton.h"
#include "items/KQItemBackView.h"
#include "items/KQItemIndicatorView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextField.h"
#include "items/KQItemTextView.h"
#include "items/KQNotesTextView.h"
#include "platform/ui/text/TextView.h"
#include "platform/ui/views/View.h"

using platform::Color;

namespace {

constexpr double CheckedAlpha = 0.4;

}  // namespace

// Category

void KQItemViewController::setCategoryByID(int categoryId)
{
    // The ID -1 means no category, and it too has to pass categoryExists(). Without an editor, a
    // controller or a known ID, the item keeps the category it had.
    auto ed = editor();
    auto categories = ed ? ed->categoriesController() : nullptr;
    if (!categories || !categories->categoryExists(categoryId))
        return;
    // Stored before the colour refresh, which looks up the colour through categoryID_.
    categoryID_ = categoryId;
    if (categoryId != -1)
        refreshCategoryColor();
    else if (auto row = backView())
        row->setCategoryColor(std::nullopt);
    // A categorised item's indicator keeps its own colour next to the category's.
    if (indicator_)
        indicator_->setDontUseAccentColor(categoryId != -1);
    // Links keep the category's text colour on a categorised item.
    if (textView_)
        textView_->setLinksChangeForegroundColor(categoryId == -1);

    // The label goes away when the category is cleared or labels are turned off.
    // removeFromContainer() already forgets the row height, so this path doesn't do it again.
    if (categoryId == -1 || !showCategoryNameLabel_) {
        if (categoryLabelView_) {
            removeFromContainer(categoryLabelView_);
            categoryLabelView_.reset();
        }
        updateTouchbarContent();
        return;
    }
    // A label that is already there is reused, so changing from one category to another adds
    // nothing to the container.
    if (!categoryLabelView_) {
        categoryLabelView_ = std::make_shared<KQCategoryLabelView>();
        addToContainer(categoryLabelView_);
    }
    // The category ID doubles as the index into this array.
    const platform::Array records = categories->categoriesArray();
    categoryLabelView_->setCategoryName_withColor(
        categories->nameForCategoryId(categoryId).value_or(QString()),
        categories->categoryColorForId(records.at(categoryId)[QStringLiteral("colorId")]));
    forgetRowHeight();
    updateTouchbarContent();
}

void KQItemViewController::refreshCategoryColor()
{
    if (!hasCategory())
        return;
    auto ed = editor();
    auto categories = ed ? ed->categoriesController() : nullptr;
    if (!categories)
        return;
    // Dereferencing is valid because the checks above are the same ones that make
    // categoryColorFromCategories() return nullopt. Change them together.
    const Color color = *categoryColorFromCategories();
    if (auto row = backView()) {
        const auto current = row->categoryColor();
        if (current && *current == color)
            return;
        row->setCategoryColor(color);
    }
    if (categoryLabelView_)
        categoryLabelView_->setColor(color);
}

std::optional<Color> KQItemViewController::categoryColorFromCategories() const
{
    if (!hasCategory())
        return std::nullopt;
    auto ed = editor();
    auto categories = ed ? ed->categoriesController() : nullptr;
    if (!categories)
        return std::nullopt;
    const platform::Array records = categories->categoriesArray();
    Color color = categories->categoryColorForId(records.at(categoryID_)[QStringLiteral("colorId")]);
    // The dark theme shows the category colour at 0.7 opacity.
    if (currentThemeColor_ == KQThemeKindDark)
        color = color.colorWithAlphaComponent(0.7);
    return color;
}

std::optional<Color> KQItemViewController::categoryColor() const
{
    // With a row view, its stored colour is the answer, even if that is nullopt.
    if (auto row = backView())
        return row->categoryColor();
    return categoryColorFromCategories();
}

void KQItemViewController::refreshCategory()
{
    if (!hasCategory())
        return;
    auto ed = editor();
    auto categories = ed ? ed->categoriesController() : nullptr;
    if (categories && categoryLabelView_)
        categoryLabelView_->setCategoryName(categories->nameForCategoryId(categoryID_).value_or(QString()));
    refreshCategoryColor();
}

void KQItemViewController::setShowCategoryNameLabel(bool show)
{
    const bool changed = show != showCategoryNameLabel_;
    showCategoryNameLabel_ = show;
    // Setting the same ID again makes the label appear or disappear to match the new flag.
    if (changed)
        setCategoryByID(categoryID_);
}

// Check mark

void KQItemViewController::setCheckedAlpha(double alpha)
{
    if (textView_)
        textView_->setAlphaValue(alpha);
    if (indicator_)
        indicator_->setAlphaValue(alpha);
}

void KQItemViewController::setIsChecked(bool checked)
{
    // The flag is kept even without a checkbox, so showCheckbox() can apply it later.
    isChecked_ = checked;
    if (auto checkbox = btnCheckbox_.lock())
        checkbox->setChecked(checked);
    setCheckedAlpha(checked ? CheckedAlpha : 1.0);
}

void KQItemViewController::showCheckbox(bool show)
{
    showCheckbox_ = show;
    forgetRowHeight();
    // Hiding only locks the weak pointer, so a checkbox that doesn't exist needs no work.
    if (auto checkbox = show ? btnCheckbox() : btnCheckbox_.lock())
        checkbox->setHidden(!show);
    // Hiding the checkbox returns the text to full opacity but leaves isChecked_ alone; showing it
    // again restores the 0.4 of a checked item.
    if (show)
        setIsChecked(isChecked_);
    else
        setCheckedAlpha(1.0);
}

// Fold and hide

bool KQItemViewController::hasSubitems() const
{
    auto ed = editor();
    return ed && ed->checkSubitemsOfIndex(index());
}

void KQItemViewController::hideItem(bool hide)
{
    // Only the flag changes here; the text views are asked to redraw, not removed.
    itemIsHidden_ = hide;
    if (textView_)
        textView_->setNeedsDisplay(true);
    if (notesTextView_)
        notesTextView_->setNeedsDisplay(true);
}
