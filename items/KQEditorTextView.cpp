/*
 * Turns key presses in an outline item's text into commands on the item or its editor, and passes
 * the rest to the base text view. Set-up makes the covering mask, applies the link and spelling
 * preferences and fills the shared context menu; the item controller is attached after it. Taking
 * focus removes the mask, and losing focus has the item normalize its strings. The item is held
 * weakly, so it is locked for each use and may be gone. One flag decides whether links follow the
 * text colour, and the last measured height decides when the intrinsic size is invalidated.
 */
#include "items/KQEditorTextView.h"

#include "foundation/KQAppPrefsController.h"
#include "items/KQEditorTextViewEditor.h"
#include "items/KQEditorTextViewItem.h"
#include "items/KQTextViewMask.h"
#include "platform/core/base/Localization.h"
#include "platform/core/text/TextAttributes.h"
#include "platform/ui/menus/Menu.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/text/CustomTouchBarItem.h"
#include "platform/ui/text/LayoutManager.h"
#include "platform/ui/text/TextStorage.h"
#include "platform/ui/text/PopoverTouchBarItem.h"
#include "platform/ui/views/Event.h"

#include <cmath>

using namespace platform;

namespace {

bool pref(const char* key)
{
    return KQAppPrefsController::sharedController()->getPrefBoolForKey(QString::fromLatin1(key));
}

// Command-1 to Command-9 by key code: the category id is the digit minus one.
int digitOfKeyCode(unsigned short code)
{
    switch (code) {
    case KeyCode::Digit1: return 1;
    case KeyCode::Digit2: return 2;
    case KeyCode::Digit3: return 3;
    case KeyCode::Digit4: return 4;
    case KeyCode::Digit5: return 5;
    case KeyCode::Digit6: return 6;
    case KeyCode::Digit7: return 7;
    case KeyCode::Digit8: return 8;
    case KeyCode::Digit9: return 9;
    case KeyCode::Digit0: return 0;
    default: return -1;
    }
}

// Relies on Digit1 being the lowest and Digit0 the highest code of the row; a code between them
// that is no digit gets -1 from digitOfKeyCode().
bool isDigitRowKey(unsigned short code)
{
    return code >= KeyCode::Digit1 && code <= KeyCode::Digit0;
}

}  // namespace

KQEditorTextView::KQEditorTextView(Rect frame) : TextView(frame) {}

KQEditorTextView::~KQEditorTextView() = default;

void KQEditorTextView::contentSizeDidChangeInDetachedTree()
{
    if (auto owner = item())
        owner->rowContentSizeMayHaveChanged();
}

void KQEditorTextView::textLayoutMayChange()
{
    if (auto owner = item())
        owner->textLayoutMayHaveChanged();
}

void KQEditorTextView::setUp()
{
    // An existing mask is kept, so running set-up again just covers the view anew.
    if (!textViewMask_)
        textViewMask_ = std::make_shared<KQTextViewMask>(Rect(Point{0, 0}, frame().size));
    textViewMask_->setCoveredTextView(KQTextViewMask::coversItemText);
    coverWithTextViewMask();

    redraw_ = true;
    pastingTextCanCreateNewItems_ = true;
    setAllowsUndo(true);

    const bool links = pref("editorEnableLinks");
    setAutomaticLinkDetectionEnabled(links);
    setLinksChangeForegroundColor(true);
    if (!links) {
        // Links look and feel like plain text.
        Dictionary attributes = linkTextAttributes();
        attributes.set(NSUnderlineStyleAttributeName, 0);
        attributes.set(NSCursorAttributeName, QStringLiteral("IBeamCursor"));
        setLinkTextAttributes(attributes);
    }

    setBackgroundColor(Color::colorWithDeviceWhite(1, 0));
    // linksChangeForegroundColor_ is true by now, so this leaves the link colour alone.
    setTextColor(Color::blackColor());
    setRichText(true);
    setUpContextMenuOnce();
    setContinuousSpellCheckingEnabled(pref("editorCorrectSpelling"));
}

void KQEditorTextView::setUpContextMenuOnce()
{
    // Every item and note text view shares the one menu.
    static bool done = false;
    // Without this return each new view would empty and refill the menu. The titles are therefore
    // localized once, by the first view set up.
    if (done)
        return;
    done = true;
    auto menu = TextView::defaultMenu();
    menu->removeAllItems();
    menu->addItemWithTitle_action_keyEquivalent(localized("Cut"), QStringLiteral("cut:"), QStringLiteral("x"));
    menu->addItemWithTitle_action_keyEquivalent(localized("Copy"), QStringLiteral("copy:"), QStringLiteral("c"));
    menu->addItemWithTitle_action_keyEquivalent(localized("Paste"), QStringLiteral("paste:"), QStringLiteral("v"));
    menu->addItem(MenuItem::separatorItem());
    auto fold = menu->addItemWithTitle_action_keyEquivalent(localized("Fold to this level"),
                                                            QStringLiteral("foldToThisLayer:"), QStringLiteral("f"));
    fold->setKeyEquivalentModifierMask(EventModifierFlags::Shift | EventModifierFlags::Control |
                                       EventModifierFlags::Option);
}

// The mask gets the item only if it already exists, so set-up comes first; setItem() stores the
// item without telling the mask.
void KQEditorTextView::setItemController(const std::shared_ptr<KQEditorTextViewItem>& item)
{
    item_ = item;
    if (textViewMask_)
        textViewMask_->setItem(item);
}

void KQEditorTextView::coverWithTextViewMask()
{
    if (!textViewMask_)
        return;
    addSubview(textViewMask_);
    textViewMask_->setFrameSize(frame().size);
    textViewMask_->setFrameOrigin(Point{0, 0});
}

bool KQEditorTextView::becomeFirstResponder()
{
    // Uncovered before the base class takes focus. Losing focus does not put the mask back; that
    // is left to coverWithTextViewMask().
    if (textViewMask_)
        textViewMask_->removeFromSuperview();
    return TextView::becomeFirstResponder();
}

bool KQEditorTextView::resignFirstResponder()
{
    if (auto i = item())
        i->normalizeItemStringsIfUserSelected();
    checkTextInDocument(nullptr);
    return TextView::resignFirstResponder();
}

void KQEditorTextView::setLinksChangeForegroundColor(bool change)
{
    // Stored before the early return below, since setTextColor() reads the flag even when the
    // colours already match.
    linksChangeForegroundColor_ = change;
    // Every row asks for the colour its link attributes already have; a
    // write would give each row its own copy of the shared attributes.
    const Value colour(change ? Color::linkColor() : textColor());
    if (linkTextAttributes().value(NSForegroundColorAttributeName) == colour)
        return;
    Dictionary attributes = linkTextAttributes();
    attributes.set(NSForegroundColorAttributeName, colour);
    setLinkTextAttributes(attributes);
}

void KQEditorTextView::setTextColor(const Color& color)
{
    // The base class goes first: with the flag off, links take textColor(), which must already be
    // the new colour.
    TextView::setTextColor(color);
    if (!linksChangeForegroundColor_)
        setLinksChangeForegroundColor(false);
}

void KQEditorTextView::didChangeText()
{
    // Typed and pasted text never keeps a colour of its own.
    setTextColor(textColor());
    TextView::didChangeText();
}

// Keeps Cut and Copy enabled with an empty selection, where they act on whole items.
bool KQEditorTextView::validateUserInterfaceItem(const ValidatedUserInterfaceItem*)
{
    return true;
}

Size KQEditorTextView::intrinsicContentSize() const
{
    const double height = usedTextHeight();
    // The unrounded height is remembered: a height of 17.4 is stored as such while 17 is returned.
    lastIntrinsicHeight_ = float(height);
    return Size{ViewNoIntrinsicMetric, std::round(height)};
}

void KQEditorTextView::invalidateInstrinsicSizeIfNecessary()
{
    // Layout has to be finished first, or the height could be that of older text.
    layoutManager()->ensureLayoutForTextContainer(textContainer().get());
    const float height = float(usedTextHeight());
    // The remembered height starts as NaN, so a call before any measuring invalidates the size.
    if (height != lastIntrinsicHeight_ || std::isnan(height) || std::isnan(lastIntrinsicHeight_)) {
        lastIntrinsicHeight_ = height;
        invalidateIntrinsicContentSize();
    }
}

void KQEditorTextView::foldToThisLayer(const ObjectPtr&)
{
    if (auto i = item())
        if (auto editor = i->textViewEditor())
            editor->foldDownToLayer(i->getLayerIndex());
}

const ActionTable& KQEditorTextView::actionTable() const
{
    // The selector names, colons included, must match those given to the menu items.
    static const ActionTable table = ActionTable::of<KQEditorTextView>(
        &TextView::actionTable(), {{"foldToThisLayer:", &KQEditorTextView::foldToThisLayer},
                                   {"pushCategoryButton:", &KQEditorTextView::pushCategoryButton}});
    return table;
}

// ---- keys ----

void KQEditorTextView::keyDown(const Event& event)
{
    // This strong reference keeps the item alive until the key is handled, even if the command
    // deletes it.
    auto i = item();
    if (!i) {
        TextView::keyDown(event);
        return;
    }
    i->makeVisibleByScrolling();
    const auto flags = event.modifierFlags();
    const bool command = flags & EventModifierFlags::Command;
    const bool option = flags & EventModifierFlags::Option;
    const bool shift = flags & EventModifierFlags::Shift;
    // This is the start of the selection, so with characters 4 to 12 selected in a text of 12, a
    // plain Down still goes to the text view.
    const qint64 location = selectedRange().location;
    const unsigned short code = event.keyCode();
    auto editor = i->textViewEditor();

    switch (code) {
    case KeyCode::DownArrow:
        if (option)
            i->moveSelectedItemsInDirectionDown(true);
        else if (command || location == textStorage()->length()) {
            // Down at the end goes from the item text to its note first, and leaves the item from
            // the note or when there is none.
            if (i->hasNote() && !editsNote())
                i->addAndEditNote();
            else
                i->endItemEditing(3);
        } else
            TextView::keyDown(event);
        return;
    case KeyCode::UpArrow:
        if (option)
            i->moveSelectedItemsInDirectionDown(false);
        else if (command || location == 0) {
            // The way back: in a note, Up at its start returns to the item text.
            if (editsNote())
                i->beginEditing();
            else
                i->endItemEditing(2);
        } else
            TextView::keyDown(event);
        return;
    case KeyCode::Tab:
        if (shift)
            i->requestShiftLayer(false);
        else if (option)
            insertTab();
        else
            i->requestShiftLayer(true);
        return;
    case KeyCode::Delete:
        if (command)
            i->deleteItem();
        else
            handleDelete(event);
        return;
    case KeyCode::Return:
        if (option)
            TextView::keyDown(event);
        else
            i->endItemEditing(command ? 4 : 1);
        return;
    default:
        break;
    }
    if (isDigitRowKey(code)) {
        const int digit = digitOfKeyCode(code);
        if (!command) {
            TextView::keyDown(event);  // typed even while the input is locked
            return;
        }
        // Command-3 asks for category id 2, named "New 3" if it has to be made, and Command-0
        // passes -1. Without an editor the key is still used up.
        if (digit >= 0) {
            if (editor) {
                if (digit == 0)
                    editor->addCategoryToSelected(-1);
                else
                    editor->addCategoryToSelected_createNewIfNotExistingWithName(
                        digit - 1, localized("New") + QLatin1Char(' ') + QString::number(digit));
            }
            return;
        }
    }
    // Tested this late so that the structural keys above keep working while the input is locked.
    if (lockTextInput_)
        return;
    TextView::keyDown(event);
    // Ends the undo group at a space, so undo goes back word by word.
    if (code == KeyCode::Space)
        breakUndoCoalescing();
}

// Called from keyDown(), which has checked the item. Away from the start Delete edits the text. At
// the start with nothing selected it changes the outline instead: a note is removed, an item above
// layer 0 is shifted, and one on layer 0 is deleted.
void KQEditorTextView::handleDelete(const Event& event)
{
    auto i = item();
    const Range selection = selectedRange();
    if (selection.location == 0) {
        if (selection.length > 0) {
            TextView::keyDown(event);
            return;
        }
        if (editsNote()) {
            if (auto editor = i->textViewEditor())
                editor->removeNoteFromItem(i);
            // Comes after the removal and runs even without an editor, so editing moves to the
            // item text either way.
            i->beginEditing();
        } else if (i->getLayerIndex() > 0) {
            i->layerShift_Check_UpdateEditor_Animate(false, true, true, false);
        } else {
            i->deleteItem();
        }
        return;
    }
    const QString& text = textStorage()->string();
    // Worked out before the key is handled, as text refers to the live string that the deletion
    // changes.
    const bool spaceBefore = selection.location <= text.size() && text.at(selection.location - 1) == QLatin1Char(' ');
    TextView::keyDown(event);
    if (spaceBefore)
        breakUndoCoalescing();
}
