/*
 * Builds the text view's Touch Bar and keeps its titles, colours and enabled states in step with
 * the item. makeTouchBar creates the buttons and stores them in the touch bar parts; the bars
 * themselves are given only identifiers, and touchBar_makeItemForIdentifier hands out the stored
 * objects for them. updateTouchBarContent then replaces the bracketed placeholder titles with real
 * ones. categoryIdForButton alone maps a button's position to a category, and both drawing and
 * pressing go through it, so the two follow the same order.
 */
#include "items/KQEditorTextView.h"

#include "foundation/KQColorHelper.h"
#include "items/KQEditorTextViewEditor.h"
#include "items/KQEditorTextViewItem.h"
#include "items/KQItemCategories.h"
#include "platform/core/base/Localization.h"
#include "platform/core/text/ParagraphStyle.h"
#include "platform/core/text/TextAttributes.h"
#include "platform/ui/text/CustomTouchBarItem.h"
#include "platform/ui/text/PopoverTouchBarItem.h"
#include "platform/ui/text/TouchBar.h"
#include "platform/ui/text/TouchBarButton.h"
#include "platform/ui/text/TouchBarItemIdentifier.h"

using namespace platform;

const QString KQEditorTextView::foldButtonIdentifier = QStringLiteral("com.Kelquor.foldButton");
const QString KQEditorTextView::noteButtonIdentifier = QStringLiteral("com.Kelquor.noteButton");
const QString KQEditorTextView::categoriesPopoverIdentifier = QStringLiteral("com.Kelquor.categoriesPopover");
const QString KQEditorTextView::checkButtonIdentifier = QStringLiteral("com.Kelquor.checkButton");
// The button's position is appended to this, counting from 0, so the prefix followed by 3 names
// the fourth button.
const QString KQEditorTextView::categoryButtonIdentifierPrefix = QStringLiteral("com.Kelquor.categoryButton");

namespace {

std::shared_ptr<CustomTouchBarItem> buttonItem(const QString& identifier, const QString& title,
                                               const std::shared_ptr<Responder>& target, const QString& action)
{
    auto item = std::make_shared<CustomTouchBarItem>(identifier);
    item->setView(TouchBarButton::buttonWithTitle(title, target, action));
    return item;
}

// Gives null both for a missing item and for a view that is not a Touch Bar button, so callers
// need a single check.
TouchBarButton* buttonOf(const std::shared_ptr<CustomTouchBarItem>& item)
{
    return item ? dynamic_cast<TouchBarButton*>(item->view().get()) : nullptr;
}

}  // namespace

// The parts are created on first use, so a text view that never builds a Touch Bar does not carry
// them.
KQEditorTextView::TouchBarParts& KQEditorTextView::touchBarParts()
{
    if (!touchBarParts_)
        touchBarParts_ = std::make_unique<TouchBarParts>();
    return *touchBarParts_;
}

// Reads the buttons without creating the parts. The static empty list gives the reference
// something lasting to refer to before makeTouchBar has run.
const std::vector<std::shared_ptr<CustomTouchBarItem>>& KQEditorTextView::categoryButtons() const
{
    static const std::vector<std::shared_ptr<CustomTouchBarItem>> none;
    return touchBarParts_ ? touchBarParts_->categoryButtons : none;
}

std::shared_ptr<TouchBar> KQEditorTextView::makeTouchBar()
{
    auto i = item();
    auto editor = i ? i->textViewEditor() : nullptr;
    auto bar = std::make_shared<TouchBar>();
    bar->setDelegate(sharedAs<KQEditorTextView>());
    TouchBarParts& parts = touchBarParts();

    // The targets are looked up once, while the bar is built. Without an item or an editor the
    // button is still made, with a null target.
    parts.fold = buttonItem(foldButtonIdentifier, QStringLiteral("[Foldbtn]"),
                                         i ? i->itemResponder() : nullptr, QStringLiteral("pushFoldItem:"));
    parts.note = buttonItem(noteButtonIdentifier, localized("+ Note"),
                                         editor ? editor->editorResponder() : nullptr,
                                         QStringLiteral("addNoteToActiveItem"));

    parts.popover = std::make_shared<PopoverTouchBarItem>(categoriesPopoverIdentifier);
    parts.popover->setCollapsedRepresentationLabel(QStringLiteral("[Category popup]"));
    auto popoverBar = std::make_shared<TouchBar>();
    // The popover's bar has the same delegate as the main one, so its category identifiers are
    // also resolved by touchBar_makeItemForIdentifier.
    popoverBar->setDelegate(sharedAs<KQEditorTextView>());
    QStringList popoverIdentifiers{TouchBarItemIdentifier::FlexibleSpace};
    // Emptied first because the bar can be made more than once. Leftover buttons would break the
    // rule that a button's place in this list equals the number in its identifier.
    parts.categoryButtons.clear();
    for (int n = 0; n < categoryButtonCount; ++n) {
        const QString identifier = categoryButtonIdentifierPrefix + QString::number(n);
        popoverIdentifiers.append(identifier);
        parts.categoryButtons.push_back(buttonItem(identifier, QStringLiteral("[Catbtn]"), sharedAs<KQEditorTextView>(),
                                              QStringLiteral("pushCategoryButton:")));
    }
    // Together with the flexible space at the front, this keeps the row of category buttons in the
    // middle.
    popoverIdentifiers.append(TouchBarItemIdentifier::FlexibleSpace);
    popoverBar->setDefaultItemIdentifiers(popoverIdentifiers);
    parts.popover->setPopoverTouchBar(popoverBar);

    parts.check = buttonItem(checkButtonIdentifier, QStringLiteral("\u2714"),
                                          editor ? editor->documentResponder() : nullptr,
                                          QStringLiteral("toggleCheckbox:"));

    bar->setDefaultItemIdentifiers({foldButtonIdentifier, TouchBarItemIdentifier::FixedSpaceSmall,
                                    noteButtonIdentifier, categoriesPopoverIdentifier, checkButtonIdentifier,
                                    TouchBarItemIdentifier::FixedSpaceSmall, TouchBarItemIdentifier::TextStyle,
                                    TouchBarItemIdentifier::CandidateList});
    // Comes after the parts are stored, because the update finds the buttons through them. Without
    // an item it changes nothing and the placeholder titles stay.
    updateTouchBarContent();
    return bar;
}

std::shared_ptr<TouchBarItem> KQEditorTextView::touchBar_makeItemForIdentifier(TouchBar* touchBar,
                                                                              const QString& identifier)
{
    // The base class answers first, and only identifiers it has no item for are compared with the
    // ones defined here.
    if (auto own = TextView::touchBar_makeItemForIdentifier(touchBar, identifier))
        return own;
    if (identifier == foldButtonIdentifier)
        return foldButtonTouchBarItem();
    if (identifier == noteButtonIdentifier)
        return noteButtonTouchBarItem();
    if (identifier == categoriesPopoverIdentifier)
        return popoverTouchBarItem();
    if (identifier == checkButtonIdentifier)
        return checkButtonTouchBarItem();
    if (identifier.startsWith(categoryButtonIdentifierPrefix)) {
        QString number = identifier.mid(categoryButtonIdentifierPrefix.size());
        number.remove(QLatin1Char(' '));
        bool ok = false;
        // A suffix that is empty or not a whole number leaves ok false, and the identifier then
        // yields no item.
        const int n = number.toInt(&ok);
        // Only the buttons that exist.
        if (ok && n >= 0 && n < int(categoryButtons().size()))
            return categoryButtons()[size_t(n)];
    }
    return nullptr;
}

// Button i stands for category (count - 1 - i), the button after the shown
// categories for no category. There are eleven buttons: a file with more
// than ten categories shows the ten with the highest ids, and "No Category"
// stays on the last button.
int KQEditorTextView::categoryIdForButton(int index) const
{
    auto i = item();
    auto editor = i ? i->textViewEditor() : nullptr;
    auto categories = editor ? editor->categoriesController() : nullptr;
    // Without a categories controller the count is 0, so button 0 stands for no category and the
    // others are hidden.
    const int count = categories ? int(categories->categoriesArray().size()) : 0;
    // With 3 categories, buttons 0, 1 and 2 give ids 2, 1 and 0, button 3 gives -1 and later ones
    // -2. With 12 categories and eleven buttons, shown is 10: button 0 gives id 11, button 9 gives
    // id 2 and button 10 gives -1.
    const int shown = std::min(count, categoryButtonCount - 1);
    if (index < 0 || index > shown)
        return -2;  // hidden: stands for nothing
    return index == shown ? -1 : count - 1 - index;
}

void KQEditorTextView::updateTouchBarContent()
{
    auto i = item();
    if (!i)
        return;
    auto editor = i->textViewEditor();
    auto categoriesController = editor ? editor->categoriesController() : nullptr;
    // A category's id is its position in this array, which is why ids are used as indexes below.
    const Array categories = categoriesController ? categoriesController->categoriesArray() : Array();

    if (TouchBarButton* fold = buttonOf(foldButtonTouchBarItem())) {
        // An item without subitems has nothing to fold, so its button is disabled, though its
        // title is still set.
        fold->setEnabled(i->hasSubitems());
        fold->setTitle(i->subitemsAreHidden() ? localized("Unfold") : localized("Fold"));
    }
    if (popoverTouchBarItem()) {
        const int id = i->getCategory();
        // A negative id or one past the end of the list is shown as "No Category" instead of being
        // looked up.
        const bool known = id >= 0 && id < categories.size();
        popoverTouchBarItem()->setCollapsedRepresentationLabel(
            known ? categories.at(id)["name"].string() : localized("No Category"));
    }
    for (int n = 0; n < int(categoryButtons().size()); ++n) {
        TouchBarButton* button = buttonOf(categoryButtons()[size_t(n)]);
        if (!button)
            continue;
        const int id = categoryIdForButton(n);
        if (id >= 0) {
            const Value& record = categories.at(id);
            const QString name = record["name"].string();
            // The controller cannot be null here: an id of 0 or more comes only from a non-empty
            // category list, and that list comes from the controller.
            const Color color = categoriesController->categoryColorForId(record["colorId"]);
            ParagraphStyle centred;
            centred.alignment = TextAlignment::Center;
            Dictionary attributes;
            attributes.set(NSFontAttributeName, Font::systemFontOfSize(14, Font::WeightMedium));
            attributes.set(NSForegroundColorAttributeName, KQColorHelper::darkerColorForColor(color));
            attributes.set(NSParagraphStyleAttributeName, centred);
            button->setTitle(name);
            button->setAttributedTitle(AttributedString(name, attributes));
            button->setBezelColor(color);
            button->setHidden(false);
        } else if (id == -1) {
            // The buttons are reused between updates, so one that showed a category before must
            // have its styled title and bezel colour replaced, and must be unhidden if it was
            // hidden.
            button->setTitle(localized("No Category"));
            button->setAttributedTitle(AttributedString(localized("No Category")));
            button->setBezelColor(std::nullopt);
            button->setHidden(false);
        } else {
            button->setHidden(true);
        }
    }
}

void KQEditorTextView::pushCategoryButton(const ObjectPtr& sender)
{
    for (int n = 0; n < int(categoryButtons().size()); ++n) {
        // The action brings only the pressed view, so the button's position is found by comparing
        // that view with the stored ones.
        if (categoryButtons()[size_t(n)]->view() != sender)
            continue;
        const int id = categoryIdForButton(n);
        // Only -2, a button that stands for nothing, is turned away. The -1 of "No Category" is
        // passed on to the editor as the category id.
        if (id < -1)
            return;
        if (auto i = item())
            if (auto editor = i->textViewEditor())
                editor->addCategoryToSelected(id);
        if (popoverTouchBarItem())
            popoverTouchBarItem()->dismissPopover();
        // Reads the item's category again, so that the collapsed popover label can follow the
        // change just requested.
        updateTouchBarContent();
        return;
    }
}
