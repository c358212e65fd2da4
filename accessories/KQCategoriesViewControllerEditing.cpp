// The editing panel: adding from the add field, renaming chips in place,
// removing with the button beside each chip, and cutting the names until
// the row fits.
#include "accessories/KQCategoriesViewController.h"

#include "accessories/KQCategoriesEditor.h"
#include "accessories/KQCategoriesEditorAccessoryView.h"
#include "accessories/KQCategoriesSymbolTextView.h"
#include "accessories/KQEditorAccessoryViewsController.h"
#include "foundation/KQAttributedStringHelper.h"
#include "foundation/KQColorHelper.h"
#include "platform/core/base/Localization.h"
#include "platform/core/base/Strings.h"
#include "platform/core/graphics/Image.h"
#include "platform/core/runtime/NotificationCenter.h"
#include "platform/core/text/Font.h"
#include "platform/core/text/TextMeasurer.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/drawing/BasicAnimation.h"
#include "platform/ui/drawing/Layer.h"
#include "platform/ui/drawing/SpringAnimation.h"
#include "platform/ui/drawing/Transaction.h"
#include "platform/ui/panels/Alert.h"
#include "platform/ui/text/TextStorage.h"
#include "platform/ui/views/Window.h"

#include <algorithm>
#include <cmath>

using platform::Color;
using platform::Rect;

namespace {

// Doubles as a marker: drawEditingPanel compares chip texts with this exact string to learn which
// names cannot be cut any further.
const QString kEllipsis = QStringLiteral("...");
// The controls take an upper row, so the chips below may use the whole
// width that their layout measures.
constexpr double kPanelHeight = 60;
// Controls are at most 22 high, so they end at 55 inside the 60 high panel and stay clear of the
// chips, which end at 24.
constexpr double kControlsY = 33;

std::shared_ptr<platform::Button> panelButton(const QString& title, Rect frame, const QString& action,
                                              const std::shared_ptr<platform::Responder>& target)
{
    // The target receives the action by name, so the action strings passed in have to match
    // methods that the controller answers to.
    auto button = std::make_shared<platform::Button>(frame);
    button->setTitle(title);
    button->setBezelStyle(platform::BezelStyle::Rounded);
    button->setTarget(target);
    button->setAction(action);
    return button;
}

// A small image button beside a chip.
std::shared_ptr<platform::Button> chipButton(const QString& image, const QString& action,
                                             const std::shared_ptr<platform::Responder>& target)
{
    auto button = std::make_shared<platform::Button>(Rect(0, 0, 10, 10));
    button->setBordered(false);
    button->setButtonType(platform::ButtonType::MomentaryChange);
    // The fade and slide animations are attached to the layer; without one they are skipped and
    // the button just jumps.
    button->setWantsLayer(true);
    button->setTitle(QString());
    // An image that cannot be found leaves an empty button rather than stopping the panel from
    // being drawn.
    button->setImage(platform::Image::named(image).value_or(platform::Image()));
    button->setImagePosition(platform::CellImagePosition::ImageOnly);
    button->setTarget(target);
    button->setAction(action);
    return button;
}

// A spring that runs until it has settled and then leaves the layer.
void addSpring(platform::View& view, const QString& keyPath, const platform::Value& from, const platform::Value& to,
               double velocity, double damping, const QString& key)
{
    // A view without a layer simply keeps its frame, which the callers have already set to the end
    // position.
    if (!view.layer())
        return;
    auto spring = platform::SpringAnimation::animationWithKeyPath(keyPath);
    spring->setFromValue(from);
    spring->setToValue(to);
    spring->setInitialVelocity(velocity);
    spring->setDamping(damping);
    // The settling time follows from the velocity and damping, so it can only be read after both
    // are set.
    spring->setDuration(spring->settlingDuration());
    spring->setRemovedOnCompletion(true);
    view.layer()->addAnimation(spring, key);
}

// The name without its last count characters, marked as cut.
QString cutName(const QString& name, int count)
{
    // For "Work", a count of 1 gives "Wor ...", 4 gives " ..." and 5 gives the bare ellipsis. Only
    // that last form counts as fully cut, so a name of n characters needs a count of n + 1 to get
    // there.
    if (name.size() < count)
        return kEllipsis;
    QString text = name.left(name.size() - count);
    // A count of 0 returns the name unchanged and unmarked.
    if (count > 0)
        text += QStringLiteral(" ") + kEllipsis;
    return text;
}

}  // namespace

KQCategoriesViewController::ButtonPtr KQCategoriesViewController::makeChipButton(const QString& image,
                                                                                 const QString& action)
{
    return chipButton(image, action, sharedAs<KQCategoriesViewController>());
}

// Creates the panel, the add field and the placeholder. Methods such as drawEditingPanel and
// pushEditDone use them without a null check, so this has to run before them. The chips are not
// made here but on each redraw.
void KQCategoriesViewController::buildEditingPanel()
{
    const auto self = sharedAs<KQCategoriesViewController>();
    editCategoriesView_ = std::make_shared<KQCategoriesEditorAccessoryView>(Rect(0, 0, 400, kPanelHeight));
    addCategoryField_ = platform::TextField::textFieldWithString(QString());
    // One point above the buttons' origin and two points lower in height, which centres the field
    // on them: 34 to 54 within 33 to 55.
    addCategoryField_->setFrame(Rect(8, kControlsY + 1, 150, 20));
    addCategoryField_->setDrawsBackground(true);
    editCategoriesView_->addSubview(addCategoryField_);
    editCategoriesView_->addSubview(panelButton(platform::localized("Add"), Rect(162, kControlsY, 44, 22),
                                                QStringLiteral("pushEditAdd:"), self));
    editCategoriesView_->addSubview(panelButton(platform::localized("Colors"), Rect(210, kControlsY, 60, 22),
                                                QStringLiteral("pushEditColors:"), self));
    editCategoriesView_->addSubview(panelButton(platform::localized("Done"), Rect(274, kControlsY, 52, 22),
                                                QStringLiteral("pushEditDone:"), self));
    noCategoriesPlaceholder_ = platform::TextField::labelWithString(platform::localized("No Categories"));
    // The label ends 31 points from the right edge (269 + 100 = 369 of 400), the same margin at
    // which the chip row starts. The flexible left margin keeps it there when the panel widens.
    noCategoriesPlaceholder_->setFrame(Rect(400 - 131, 9, 100, 16));
    noCategoriesPlaceholder_->setAutoresizingMask(platform::AutoresizingMask::MinXMargin);
    noCategoriesPlaceholder_->setTextColor(Color::secondaryLabelColor());
    editCategoriesView_->addSubview(noCategoriesPlaceholder_);
}

// Opens the panel at the bottom of the editor. Nothing happens without an editor or when the panel
// is already showing, so a repeated call does not reset a half-typed name.
void KQCategoriesViewController::pushEditCategories(const platform::ObjectPtr&)
{
    const auto ed = editor();
    const auto bars = ed ? ed->accessoryViewsController() : nullptr;
    if (!bars || bars->accessoryViewVisible(editCategoriesView_))
        return;
    bars->showAccessoryViewExclusivelyBottom(editCategoriesView_, true);
    updateAddCategoryFieldColor();
    // Drawn after the panel has been handed to the accessory stack, because the chip layout
    // measures the panel's current width.
    redrawCategoriesFooterForEditing();
    if (const auto window = docWindow())
        window->makeFirstResponder(addCategoryField_);
    // While this flag is set, Done and the remove buttons return at once; a value left from an
    // earlier session would block them.
    runnningCategoriyRemovalAnimation_ = false;
}

// Closes the panel, but not while a removal is still sliding, since its completion block redraws
// the row only if the panel has a superview.
void KQCategoriesViewController::pushEditDone(const platform::ObjectPtr&)
{
    if (runnningCategoriyRemovalAnimation_)
        return;
    // A disabled field holds the hint to delete a category first, which must not be taken for a
    // typed name.
    if (!addCategoryField_->stringValue().isEmpty() && addCategoryField_->isEnabled()) {
        platform::Alert alert;
        alert.setAlertStyle(platform::AlertStyle::Informational);
        alert.setMessageText(platform::localized("Do you want to continue without creating the new category?"));
        alert.setInformativeText(
            platform::localized("The name for a new category was entered, but it has not been created yet."));
        alert.addButtonWithTitle(platform::localized("Create category"));
        alert.addButtonWithTitle(platform::localized("Dismiss category"));
        if (alert.runModal() == platform::Alert::FirstButtonReturn) {
            // The panel stays open after this choice, so the user sees the new chip, or can
            // correct the name if it was refused.
            pushEditAdd();
            return;
        }
    }
    const auto ed = editor();
    if (const auto bars = ed ? ed->accessoryViewsController() : nullptr)
        bars->removeAccessoryViewBottom(editCategoriesView_, true);
}

// Resets the whole field and not just its colour: typed text is cleared as well, while the focus
// stays where it is.
void KQCategoriesViewController::updateAddCategoryFieldColor()
{
    prepareAddFieldForNextCategory(false);
}

// Readies the field for another name, or turns it into a disabled hint when no colour is left for
// a further category. It has to run again after an add or a removal, because both can change which
// colour comes next.
void KQCategoriesViewController::prepareAddFieldForNextCategory(bool takeFocus)
{
    if (!colorForNextCategory_Legacy()) {
        addCategoryField_->setStringValue(platform::localized("Delete a category first"));
        addCategoryField_->setBackgroundColor(KQColorHelper::colorFromHexadecimalValue(QStringLiteral("#efefef")));
        addCategoryField_->setEnabled(false);
        return;
    }
    // Also wipes the hint left by the disabled state, which would otherwise be offered as a
    // category name.
    addCategoryField_->setStringValue(QString());
    const Color color = categoryColorForId(colorIdForNextCategory().value_or(platform::Value()));
    addCategoryField_->setBackgroundColor(color);
    // The placeholder is tinted with a darker shade of the background, so it is rebuilt together
    // with the colour.
    addCategoryField_->setPlaceholderAttributedString(KQAttributedStringHelper::unifyAttributedStringStyle(
        platform::AttributedString(platform::localized("Name for new category")),
        float(addCategoryField_->font().pointSize()), KQColorHelper::darkerColorForColor(color)));
    addCategoryField_->setEnabled(true);
    if (takeFocus) {
        if (const auto window = editCategoriesView_->window())
            window->makeFirstResponder(addCategoryField_);
    }
}

// Reached from the Add button, from the question in pushEditDone and when editing of the field
// ends. These can follow one another for the same text: a successful add empties the field, so the
// next call stops at the blank test.
void KQCategoriesViewController::pushEditAdd(const platform::ObjectPtr&)
{
    const QString typed = addCategoryField_->stringValue();
    if (KQAttributedStringHelper::normalizeString(typed).isEmpty()) {
        addCategoryField_->setStringValue(QString());
        return;
    }
    const int result = addCategoryNamed(platform::strings::trimmingWhitespaceAndNewlines(typed));
    // The code for a name that is taken. The typed text is left in the field so that it can be
    // changed; other negative results also keep it, but without a message.
    if (result == -2) {
        platform::Alert alert;
        alert.setAlertStyle(platform::AlertStyle::Warning);
        alert.setMessageText(platform::localized("Name already in use"));
        alert.setInformativeText(platform::localized(
            "The name you have selected for a new category is alreday in use. You should change it."));
        alert.addButtonWithTitle(platform::localized("Dismiss"));
        alert.runModal();
        return;
    }
    if (result < 0)
        return;
    // The redraw must come first: it creates the chip that animateNewCategory then picks up as the
    // last one in the row.
    redrawCategoriesFooterForEditing();
    animateNewCategory();
    prepareAddFieldForNextCategory(false);
}

// Relies on the chip already having its final frame. The animations only play over that state, so
// when they are removed the chip and its button stay where the layout put them. The field and the
// chip are both subviews of the panel, so their origins share one coordinate system.
void KQCategoriesViewController::animateNewCategory()
{
    // Calling back() on an empty vector is undefined, and either vector may be empty.
    if (categoriesSymbolArray_.empty() || categoriesRemoveUIArray_.empty())
        return;
    const auto& chip = categoriesSymbolArray_.back();
    const auto& remove = categoriesRemoveUIArray_.back();
    // The new chip flies from the add field to its place in the row.
    addSpring(*chip, QStringLiteral("position"),
              addCategoryField_ ? addCategoryField_->frame().origin : platform::Point{0, 0}, chip->frame().origin,
              10.5, 17.8, QStringLiteral("moveToPos"));
    auto fade = platform::BasicAnimation::animationWithKeyPath(QStringLiteral("opacity"));
    fade->setFromValue(0.0);
    fade->setToValue(1.0);
    fade->setDuration(0.4);
    fade->setRemovedOnCompletion(true);
    if (remove->layer())
        remove->layer()->addAnimation(fade, QStringLiteral("fadeIn"));
}

// Leaving the add field counts as pressing Add, but only while the panel is visible, so text left
// in a closed panel does not become a category.
void KQCategoriesViewController::controlTextDidEndEditing(platform::Control* sender)
{
    if (sender == addCategoryField_.get() && panelVisible(editCategoriesView_))
        pushEditAdd();
}

void KQCategoriesViewController::redrawCategoriesFooterForEditing()
{
    drawEditingPanel();
    if (const auto ed = editor())
        ed->updateMenuBarForDocument();
    // The count grows only within one redraw. Resetting it lets the next redraw begin with full
    // names, so they grow back once there is room again.
    editingRemovedCharCount_ = 0;
}

// Rebuilds the row from categoriesArray_, giving the chip, the remove button and the category the
// same index, which the click and rename handlers depend on. If the row is too wide it calls
// itself, cutting one more character per pass.
void KQCategoriesViewController::drawEditingPanel()
{
    if (categoriesArray_.isEmpty() && categoriesSymbolArray_.empty() && categoriesRemoveUIArray_.empty()) {
        noCategoriesPlaceholder_->setAlphaValue(1.0);
        return;
    }
    noCategoriesPlaceholder_->setAlphaValue(0.0);

    // The panel holds its subviews itself, so clearing the vector alone would leave the old
    // buttons on screen.
    for (const auto& button : categoriesRemoveUIArray_)
        button->removeFromSuperview();
    categoriesRemoveUIArray_.clear();
    for (qsizetype i = 0; i < categoriesArray_.size(); ++i)
        categoriesRemoveUIArray_.push_back(makeChipButton(QStringLiteral("removeCat"),
                                                          QStringLiteral("pushRemoveCategory:")));
    for (const auto& chip : categoriesSymbolArray_)
        chip->removeFromSuperview();
    categoriesSymbolArray_.clear();

    // The flag is the verdict of the previous pass. Starting from 0 the first pass stays at max(0,
    // -1) = 0 and shows full names; each overflowing pass then raises the count to 1, 2, 3 and so
    // on.
    editingRemovedCharCount_ = editingSymbolOutOfWindow_ ? editingRemovedCharCount_ + 1
                                                         : std::max(0, editingRemovedCharCount_ - 1);
    const platform::Font font = platform::Font::fontWithName(QStringLiteral("Helvetica Neue"), 12);
    for (const platform::Value& record : categoriesArray_) {
        const platform::Dictionary fields = record.dictionary();
        categoriesSymbolArray_.push_back(makeChip(
            cutName(fields.value(QStringLiteral("name")).string(), editingRemovedCharCount_), font,
            fields.value(QStringLiteral("colorId")), false));
    }

    // The fresh chips and buttons are not in the panel yet, hence true. The result is what remains
    // to the left of the last chip and its gap; zero or less means the row is too long.
    const double room = arrangeCategoriesFooterForEditingAddViews(true);
    // The chip being edited keeps its full name; the others may all be cut.
    const auto window = docWindow();
    const auto focused = window ? window->firstResponder() : nullptr;
    // Ends the recursion when cutting cannot help. A chip takes at least 44 + 17 = 61 points, so
    // at a width of 400, seven need 427 of the 369 available and would never fit, however short
    // the names.
    const bool allCut = std::all_of(categoriesSymbolArray_.begin(), categoriesSymbolArray_.end(),
                                    [&](const ChipPtr& chip) { return chip == focused || chip->string() == kEllipsis; });
    if (room <= 0 && !allCut) {
        // One more character off every name, in a pass of its own.
        editingSymbolOutOfWindow_ = true;
        drawEditingPanel();
    } else {
        editingSymbolOutOfWindow_ = false;
    }
}

// Places the chips from right to left, the first category rightmost, and returns the x where a
// further chip would end. With a width of 400 and a first chip of 60, its button sits at 370, the
// chip spans 309 to 369 and the next chip ends at 292. With add false the views are only moved.
double KQCategoriesViewController::arrangeCategoriesFooterForEditingAddViews(bool add)
{
    double x = editCategoriesView_->frame().width() - 31;
    for (size_t i = 0; i < categoriesSymbolArray_.size(); ++i) {
        const auto& chip = categoriesSymbolArray_[i];
        const platform::Size size = platform::TextMeasurer::size(chip->textStorage()->attributedString());
        if (add)
            editCategoriesView_->addSubview(chip);
        // Text plus 10 points of padding, rounded up to an even whole number and never below 44: a
        // text of 46.2 gives 57 and then 58.
        float w = std::max(44.0f, float(std::ceil(size.width + 10)));
        if (int(w) % 2 == 1)
            w += 1;
        if (i < categoriesRemoveUIArray_.size()) {
            const auto& remove = categoriesRemoveUIArray_[i];
            if (add)
                editCategoriesView_->addSubview(remove);
            remove->setFrameOrigin(platform::Point{x + 1, 12});
            remove->setAutoresizingMask(platform::AutoresizingMask::MinXMargin);
        }
        x -= w;
        chip->setFrame(Rect(x, 10, w, 14));
        chip->setAutoresizingMask(platform::AutoresizingMask::MinXMargin);
        // The gap holds the next button: 1 point, its width of 10 and 6 more before this chip.
        x -= 17;
    }
    return x;
}

// Moves the existing chips without recreating or recutting them, so a chip that is being edited
// survives the new layout.
void KQCategoriesViewController::layoutCategoriesFooterForEditingWithoutAddingViews()
{
    arrangeCategoriesFooterForEditingAddViews(false);
}

void KQCategoriesViewController::pushRemoveCategory(const platform::ObjectPtr& sender)
{
    if (runnningCategoriyRemovalAnimation_)
        return;
    // The button's position is the category's index. It has to be found before the redraw below,
    // which replaces the buttons, after which the sender is no longer in the vector.
    const auto at = std::find(categoriesRemoveUIArray_.begin(), categoriesRemoveUIArray_.end(), sender);
    if (at == categoriesRemoveUIArray_.end())
        return;
    const size_t index = size_t(at - categoriesRemoveUIArray_.begin());
    // Only a category in use needs confirming; an unused one goes at once. Keep is the first
    // button, so that answer leaves everything unchanged.
    if (numberOfItemsWithCategory(int(index)) > 0) {
        platform::Alert alert;
        alert.setAlertStyle(platform::AlertStyle::Informational);
        alert.addButtonWithTitle(platform::localized("Keep Category"));
        alert.addButtonWithTitle(platform::localized("Delete Category"));
        alert.setMessageText(platform::localized("Items in this Category exist"));
        alert.setInformativeText(
            platform::localized("Do you want to delete this category? It will be removed from all items."));
        if (alert.runModal() == platform::Alert::FirstButtonReturn)
            return;
    }
    redrawCategoriesFooterForEditing();
    removeCategoryByID(int(index));
    // The removal may have freed a colour, which brings a disabled add field back to life.
    if (colorForNextCategory_Legacy())
        prepareAddFieldForNextCategory(true);

    // The drawing before the removal still shows the category: it fades
    // while the later chips slide into its place.
    if (index >= categoriesSymbolArray_.size() || index >= categoriesRemoveUIArray_.size())
        return;
    // A weak pointer, so a pending animation does not keep the controller alive.
    const std::weak_ptr<KQCategoriesViewController> weakSelf = sharedAs<KQCategoriesViewController>();
    platform::Transaction::begin();
    // Set before the animations are added, because a transaction's completion block covers only
    // those added after it.
    platform::Transaction::setCompletionBlock([weakSelf] {
        const auto self = weakSelf.lock();
        if (!self)
            return;
        // The panel may have been closed meanwhile; then there is no row to redraw, but the flag
        // is cleared all the same.
        if (self->editCategoriesView_->superview())
            self->redrawCategoriesFooterForEditing();
        self->runnningCategoriyRemovalAnimation_ = false;
    });
    const auto& chip = categoriesSymbolArray_[index];
    const auto& remove = categoriesRemoveUIArray_[index];
    chip->animator().setAlphaValue(0);
    remove->animator().setAlphaValue(0);
    // Equals the step the layout takes per chip: a width of 60 gives 60 + 7 + 10 = 77, matching 60
    // + 17 there. If either spacing changes, the other must follow, or the chips jump at the final
    // redraw.
    const double shift = chip->frame().width() + 7 + remove->frame().width();
    for (size_t j = index + 1; j < categoriesSymbolArray_.size() && j < categoriesRemoveUIArray_.size(); ++j) {
        for (const std::shared_ptr<platform::View>& view :
             {std::shared_ptr<platform::View>(categoriesSymbolArray_[j]),
              std::shared_ptr<platform::View>(categoriesRemoveUIArray_[j])}) {
            const platform::Point origin = view->frame().origin;
            // The frame takes its final place at once, while the translation starts at -shift, so
            // the view seems to set off from its old position. Later chips lie to the left and
            // therefore move right.
            view->setFrameOrigin(platform::Point{origin.x + shift, origin.y});
            addSpring(*view, QStringLiteral("transform.translation.x"), -shift, 0.0, 14, 17,
                      QStringLiteral("moveAnimation"));
        }
        // Blocks Done and further removals until the completion block has run; removing the last
        // chip in the row moves nothing and sets no flag.
        runnningCategoriyRemovalAnimation_ = true;
    }
    platform::Transaction::commit();
}

// Prepares a chip for editing. Its text may be a cut one, and textDidChange passes the chip's text
// on as the category's name, so the full name is put back before the chip gets the focus.
void KQCategoriesViewController::categoriesSymbolActivated(KQCategoriesSymbolTextView& chip)
{
    const auto at = std::find_if(categoriesSymbolArray_.begin(), categoriesSymbolArray_.end(),
                                 [&](const ChipPtr& c) { return c.get() == &chip; });
    if (at == categoriesSymbolArray_.end())
        return;
    const qsizetype index = at - categoriesSymbolArray_.begin();
    if (index < categoriesArray_.size())
        chip.setString(categoriesArray_[index].dictionary().value(QStringLiteral("name")).string());
    if (const auto window = docWindow())
        window->makeFirstResponder(*at);
    // The full name can be wider than the cut one, so the row is laid out again, without a redraw
    // that would replace this chip.
    arrangeCategoriesFooterForEditingAddViews(false);
}

namespace {

// Only the chips themselves rename, not other text views that report here.
KQCategoriesSymbolTextView* chipOf(const platform::Notification& notification)
{
    // The cast also admits subclasses; the comparison of class names then drops those that report
    // a name of their own.
    auto* chip = dynamic_cast<KQCategoriesSymbolTextView*>(const_cast<platform::Object*>(notification.object));
    return chip && chip->className() == QLatin1String("KQCategoriesSymbolTextView") ? chip : nullptr;
}

}  // namespace

// Renames on each change of the text rather than at the end of editing. A chip that is no longer
// in the row is ignored, as it has no index to rename.
void KQCategoriesViewController::textDidChange(const platform::Notification& notification)
{
    KQCategoriesSymbolTextView* chip = chipOf(notification);
    if (!chip)
        return;
    const auto at = std::find_if(categoriesSymbolArray_.begin(), categoriesSymbolArray_.end(),
                                 [&](const ChipPtr& c) { return c.get() == chip; });
    if (at != categoriesSymbolArray_.end())
        renameCategoryFromChipText(int(at - categoriesSymbolArray_.begin()), chip->string());
}

// Draws the row afresh, so the full name shown during editing is cut again if space is short.
void KQCategoriesViewController::textDidEndEditing(const platform::Notification& notification)
{
    if (chipOf(notification))
        redrawCategoriesFooterForEditing();
}
