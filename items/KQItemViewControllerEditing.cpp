/*
 * Runs the editing life of one item row: taking the focus, giving it up, reacting to text changes
 * and passing requests on to the editor. beginEditing makes the item active, or the end of a
 * multiple selection, and shows its buttons; endItemEditing takes a mode number and picks the
 * handler that hides them again and decides which item comes next. The arrow handlers read the
 * Shift key at that moment and keep the selection as an origin and an end held by the editor. Many
 * methods do nothing without an editor or before the text views exist, so they can be called on a
 * row that is not built.
 */
#include "items/KQItemViewController.h"
#include "foundation/KQAppPrefsController.h"
#include "items/KQItemIndicatorView.h"
#include "items/KQItemTextView.h"
#include "items/KQNotesTextView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/TextStorage.h"
#include "platform/ui/views/Event.h"
#include "platform/ui/views/Window.h"

#include <QScopedValueRollback>
#include <array>
#include <utility>

namespace {

// The keyboard as it is now, not as some event saw it.
bool shiftHeld()
{
    // Only the Shift bit is tested, so other modifiers held with it make no difference.
    return (platform::Event::currentModifierFlags() & platform::EventModifierFlags::Shift) != 0;
}

// The combining diaeresis is drawn over the character before it. After a stray space it therefore
// stands apart from its letter, which is the case the table below repairs.
const QChar Diaeresis(0x0308);

// Decomposed umlauts some keyboards and pastes leave behind, "!=" and the
// asterisk operator.
const std::array<std::pair<QString, QString>, 14>& replacements()
{
    // Built on the first call and shared by all later ones.
    static const std::array<std::pair<QString, QString>, 14> table = [] {
        std::array<std::pair<QString, QString>, 14> t;
        // The two strings run in step: the letter at position i composes to the character at
        // position i of the second string.
        const QString letters = QStringLiteral("OoAaUu");
        const QString composed = QStringLiteral("\u00D6\u00F6\u00C4\u00E4\u00DC\u00FC");
        for (int i = 0; i < 6; ++i) {
            // Each letter fills two neighbouring slots, one for the mark typed after it and one
            // for the mark typed before it. For i = 1, slots 2 and 3 both turn an "o" with a
            // detached mark into the single composed letter. The six letters fill slots 0 to 11,
            // which leaves 12 and 13 for the operators.
            t[2 * i] = {QString(letters[i]) + QLatin1Char(' ') + Diaeresis, QString(composed[i])};
            t[2 * i + 1] = {QStringLiteral(" ") + Diaeresis + letters[i], QString(composed[i])};
        }
        t[12] = {QStringLiteral("!="), QStringLiteral("\u2260")};
        t[13] = {QStringLiteral("\u2217"), QStringLiteral("*")};
        return t;
    }();
    return table;
}

// A search result shown in one of the item's text views, when it has it.
void highlight(KQEditorTextView* view, platform::Range range, bool select)
{
    // The indicator is shown even when select is false; the user's selection then stays as it was.
    if (!view)
        return;
    view->showFindIndicatorForRange(range);
    if (select)
        view->setSelectedRange(range);
}

}  // namespace

// Beginning and ending

void KQItemViewController::beginEditing()
{
    auto ed = editor();
    // Focusing the text view below makes it begin the item's editing again;
    // a second pass would activate an item just made the selection end.
    if (!ed || inBeginEditing_)
        return;
    const QScopedValueRollback<bool> guard(inBeginEditing_, true);
    // Loading, pasting and resizing have ended once the user edits the item:
    // from now on its text changes reach the statistics again.
    dontInformOthersAboutTextChanges_ = false;
    // The flag is used up here. An item that becomes the selection end is not made active and
    // shows none of the buttons below.
    if (selectionEndFlag_) {
        ed->setSelectionEndItem(self());
        selectionEndFlag_ = false;
    } else {
        ed->setActiveItem(self());
        if (auto note = btnaddAndEditNote()) {
            note->setHidden(false);
            note->setAlphaValue(0.8);
        }
        // The hoisted item keeps its button even when hoisting is not allowed for it, and
        // leaveEditing makes the same exception.
        if (ed->hoistingItemAllowed(self()) || ed->hoistedItem().get() == this)
            showHoistButton(true);
        // Under the category filter the active row carries the button that
        // reveals it; the item left before gave its button up.
        if (ed->categoryFilterActive())
            showShowItemButton(true);
    }
    updateTouchbarContent();
    // view() is called before textView_ is read, so the order of these two lines matters.
    if (auto window = ed->docWindow()) {
        // The text takes the keys in its row.
        view();
        window->makeFirstResponder(textView_);
    }
}

// An empty note is dropped before the mode is looked at, because mode 3 decides by notesTextView_
// whether to step into the note. An unknown mode still does this clean-up and clears
// selectionEndFlag_, but moves nowhere.
void KQItemViewController::endItemEditing(unsigned mode)
{
    if (notesTextView_ && notesTextView_->string().isEmpty())
        removeNote();
    switch (mode) {
    case 0:
        endItemEditingNormal();
        break;
    case 1:
        endItemEditingNewAfter();
        break;
    case 2:
        endItemEditingActivateBefore();
        break;
    case 3:
        endItemEditingActivateAfter();
        break;
    case 4:
        endItemEditingNewBefore();
        break;
    default:
        break;
    }
    selectionEndFlag_ = false;
}

void KQItemViewController::coverTextViews()
{
    if (textView_)
        textView_->coverWithTextViewMask();
    if (notesTextView_)
        notesTextView_->coverWithTextViewMask();
}

// Shrinks the selection to a caret at its start: location 4 with length 3 becomes location 4 with
// length 0.
void KQItemViewController::collapseSelection()
{
    if (textView_)
        textView_->setSelectedRange(platform::Range{textView_->selectedRange().location, 0});
}

// Takes back what beginEditing showed. The hoist button is held weakly, so it may be gone already;
// it stays visible while this item is the hoisted one.
void KQItemViewController::leaveEditing()
{
    if (btnaddAndEditNote_)
        btnaddAndEditNote_->setHidden(true);
    auto ed = editor();
    if (auto hoist = hoistButton_.lock(); hoist && !(ed && ed->hoistedItem().get() == this))
        hoist->setHidden(true);
    showShowItemButton(false);
    coverTextViews();
}

void KQItemViewController::endItemEditingNormal()
{
    leaveEditing();
    collapseSelection();
}

// The row is tidied first, while it is still the active one, since the editor places the new item
// relative to the active item.
void KQItemViewController::endItemEditingNewAfter()
{
    leaveEditing();
    collapseSelection();
    auto ed = editor();
    if (!ed)
        return;
    ed->addItemAfterActive();
    if (ed->categoryFilterActive())
        ed->disableCategoryFilterAndHighlightActiveItem();
}

// The new item is given this row's own index and layer, so it lands in front of it at the same
// depth. A negative index means the row has no place in the list, and nothing is inserted.
void KQItemViewController::endItemEditingNewBefore()
{
    leaveEditing();
    auto ed = editor();
    if (ed && index() >= 0)
        ed->addItemAtIndex_Layer(index(), layer_);
    collapseSelection();
    if (ed && ed->categoryFilterActive())
        ed->disableCategoryFilterAndHighlightActiveItem();
}

void KQItemViewController::endItemEditingActivateAfter()
{
    auto ed = editor();
    if (!ed)
        return;
    const int next = ed->indexOfNextItemVisibleAfterIndex(index());
    const int count = ed->getItemCount();
    // With 3 items, index 2 is the last. A plain step down ends there, while Shift still goes on,
    // to set an origin if there is none.
    const bool last = index() + 1 >= count;
    const bool shift = shiftHeld();
    if (last && !shift)
        return;
    if (shift) {
        auto origin = ed->multipleSelectionOrigin();
        // The first Shift step starts a selection: this item becomes the origin and the next
        // visible one its end. On the last item only the origin is set.
        if (!origin) {
            if (!last)
                ed->setSelectionEndByIndex(next);
            ed->setMultipleSelectionOrigin(self());
            return;
        }
        auto end = ed->selectionEndItem();
        auto active = ed->effectiveActiveItem();
        // When the end sits on the origin, the active item is the side that moves. With origin 5
        // and active 4, a step down asks for active 5 and leaves the end at 5, so a selection made
        // upwards shrinks.
        if (end == origin || (!end && active == origin)) {
            coverTextViews();
            collapseSelection();
            const int after = ed->indexOfNextItemVisibleAfterIndex(active ? active->index() : index());
            if (after < count)
                ed->setActiveItemByIndex(after);
            ed->setSelectionEndItem(origin);
            ed->setMultipleSelectionOrigin(origin);
            return;
        }
        // Here the end is the moving side: with origin 2 and end 3 it goes to 4. An index at or
        // past the count means no visible item follows, and the end stays.
        const int after = ed->indexOfNextItemVisibleAfterIndex(end ? end->index() : 0);
        if (after < count)
            ed->setSelectionEndByIndex(after);
        // The origin is set again after the move, so it is the anchor whatever the calls before
        // did to it.
        ed->setMultipleSelectionOrigin(origin);
        return;
    }
    auto window = ed->docWindow();
    // A row with a note takes two steps down: from the text into the note, and from the note to
    // the next item.
    const bool noteFocused = notesTextView_ && window && window->firstResponder() == notesTextView_;
    if (notesTextView_ && !noteFocused) {
        addAndEditNote();
        return;
    }
    coverTextViews();
    collapseSelection();
    ed->removeMultipleSelection();
    ed->setActiveItemByIndex(next);
}

// Mirrors the step down. On the first item a plain step up goes to the title instead.
void KQItemViewController::endItemEditingActivateBefore()
{
    auto ed = editor();
    if (!ed)
        return;
    const int previous = ed->indexOfNextItemVisibleBeforeIndex(index());
    const bool shift = shiftHeld();
    if (index() < 1 && !shift) {
        ed->editTitle();
        return;
    }
    if (shift) {
        auto origin = ed->multipleSelectionOrigin();
        if (origin) {
            auto end = ed->selectionEndItem();
            const bool single = end == origin || (!end && ed->effectiveActiveItem() == origin);
            // A selection that was extended downwards shrinks first: origin 2 and end 3 give end
            // 2. The next step finds end and origin equal, so it makes item 1 active and keeps 2
            // as the end.
            if (!single) {
                ed->setSelectionEndByIndex(ed->indexOfNextItemVisibleBeforeIndex(end ? end->index() : 0));
                ed->setMultipleSelectionOrigin(origin);
                return;
            }
        }
        coverTextViews();
        collapseSelection();
        ed->setActiveItemByIndex(previous);
        const KQItemEditor::ItemPtr anchor = origin ? origin : self();
        ed->setSelectionEndItem(anchor);
        ed->setMultipleSelectionOrigin(anchor);
        return;
    }
    coverTextViews();
    collapseSelection();
    ed->removeMultipleSelection();
    auto before = ed->itemAtIndex(previous);
    ed->setActiveItem(before);
    // The note lies below the item's text, so coming from below the caret enters the note first.
    if (before && before->hasNote())
        before->addAndEditNote();
}

// Text changes and focus

void KQItemViewController::textDidChange(const platform::Notification& notification)
{
    // Only the view that sent the notification has its size recomputed; the indicator is updated
    // in either case.
    if (notesTextView_ && notification.object == notesTextView_.get())
        notesTextView_->invalidateInstrinsicSizeIfNecessary();
    else if (textView_ && notification.object == textView_.get())
        textView_->invalidateInstrinsicSizeIfNecessary();
    auto ed = editor();
    if (indicator_)
        indicator_->updateForItem(self(), ed);
    // While the flag is set, changes stay out of the statistics; beginEditing clears it.
    if (!dontInformOthersAboutTextChanges_ && ed)
        ed->updateTextRelatedStatsWithChangeHint({self()});
}

void KQItemViewController::textDidEndEditing(const platform::Notification&)
{
    if (textView_)
        textView_->setSelectedRange(platform::Range{textView_->selectedRange().location, 0});
    if (notesTextView_)
        notesTextView_->setSelectedRange(platform::Range{notesTextView_->selectedRange().location, 0});
}

void KQItemViewController::normalizeItemStringsIfUserSelected()
{
    if (KQAppPrefsController::sharedController()->getPrefBoolForKey(QStringLiteral("editorNormalizeStrings")))
        normalizeItemStrings();
}

void KQItemViewController::normalizeItemStrings()
{
    if (textView_) {
        textView_->normalizeStringBeginning();
        textView_->normalizeStringEnd();
    }
    if (notesTextView_) {
        notesTextView_->normalizeStringBeginning();
        notesTextView_->normalizeStringEnd();
    }
    // Redrawn once, after both texts have been trimmed into shape.
    redrawItem();
}

void KQItemViewController::replaceTextViewCharacters()
{
    if (!textView_)
        return;
    // Each pair is searched from the start of the text until it no longer occurs. This ends
    // because no replacement contains its own search string. For "a!=b" the match is at 1 with
    // length 2, and the text becomes "a≠b".
    for (const auto& [search, replacement] : replacements()) {
        for (;;) {
            const qint64 at = textView_->string().indexOf(search);
            if (at < 0)
                break;
            const platform::Range range{at, qint64(search.size())};
            // A refused change must leave the loop, since the same match would be found again for
            // ever. The remaining pairs are still tried.
            if (!textView_->shouldChangeTextInRange_replacementString(range, replacement))
                break;
            textView_->replaceCharactersInRange_withString(range, replacement);
            textView_->didChangeText();
        }
    }
}

void KQItemViewController::lockTextInput(bool lock)
{
    if (textView_)
        textView_->setLockTextInput(lock);
}

void KQItemViewController::highlightTextRange_select(platform::Range range, bool select)
{
    highlight(textView_.get(), range, select);
}

void KQItemViewController::highlightNotesRange_select(platform::Range range, bool select)
{
    highlight(notesTextView_.get(), range, select);
}

void KQItemViewController::removeAllHighlightedRanges()
{
    // The casts give both pointers one common type, which the braced list needs. A zero-length
    // range at 0 clears the selection.
    for (KQEditorTextView* view : {static_cast<KQEditorTextView*>(textView_.get()),
                                   static_cast<KQEditorTextView*>(notesTextView_.get())})
        if (view)
            view->setSelectedRange(platform::Range{0, 0});
}

void KQItemViewController::updateTouchbarContent()
{
    if (textView_)
        textView_->updateTouchBarContent();
    if (notesTextView_)
        notesTextView_->updateTouchBarContent();
}

// Requests of the text views

void KQItemViewController::makeVisibleByScrolling()
{
    if (auto ed = editor())
        ed->makeVisibleByScrollingWithoutSettingActive(self());
}

void KQItemViewController::moveSelectedItemsInDirectionDown(bool down)
{
    if (auto ed = editor())
        ed->moveSelectedInDirectionDown(down);
}

void KQItemViewController::requestShiftLayer(bool indent)
{
    if (auto ed = editor())
        ed->shiftLayerOfSelected(indent);
}

void KQItemViewController::deleteItem()
{
    if (auto ed = editor())
        ed->deleteSelected();
}
