/*
 * Edits the title as a text view and decides which keys hand the keyboard back to the items.
 * greyedOut_ marks the placeholder, and keyDown and paste end that state before passing input on.
 * Each text change goes through didChangeText, which has the strip and the table's first row
 * follow the new height.
 */
#include "editor/KQTitleTextField.h"

#include "editor/KQEditorViewController.h"
#include "foundation/KQAppPrefsController.h"
#include "platform/ui/tables/TableView.h"
#include "platform/ui/text/TextStorage.h"
#include "platform/ui/views/Event.h"
#include "platform/ui/views/ViewAnimator.h"
#include "platform/ui/views/Window.h"

using platform::Event;
namespace KeyCode = platform::KeyCode;

KQTitleTextField::KQTitleTextField(platform::Rect frame) : platform::TextView(frame)
{
    setRichText(true);
    setContinuousSpellCheckingEnabled(
        KQAppPrefsController().getPrefBoolForKey(QStringLiteral("editorCorrectSpelling")));
}

void KQTitleTextField::greyOut_animated(bool grey, bool animated)
{
    greyedOut_ = grey;
    if (grey)
        setAlphaValue(GreyedAlpha);
    else if (animated)
        animator().setAlphaValue(1.0);
    else
        setAlphaValue(1.0);
}

void KQTitleTextField::updateIntrinsicHeight()
{
    // Invalidated only when the heights differ, because layout comes through here on every pass.
    if (bounds().size.height != intrinsicContentSize().height)
        invalidateIntrinsicContentSize();
}

void KQTitleTextField::layout()
{
    updateIntrinsicHeight();
    platform::TextView::layout();
}

void KQTitleTextField::didChangeText()
{
    platform::TextView::didChangeText();
    updateIntrinsicHeight();
    if (auto strip = superview())
        strip->setNeedsLayout(true);
    // The strip is the table's row 0: its height follows the lines.
    if (auto ed = editor())
        if (auto table = ed->editorTableView())
            table->noteHeightOfRowsWithIndexesChanged(platform::IndexSet::indexSetWithIndex(0));
}

bool KQTitleTextField::becomeFirstResponder()
{
    if (auto ed = editor())
        ed->removeMultipleSelection();
    return platform::TextView::becomeFirstResponder();
}

void KQTitleTextField::paste(const platform::ObjectPtr& sender)
{
    if (greyedOut_)
        greyOut_animated(false, true);
    pasteAsPlainText(sender);
}

void KQTitleTextField::leaveTitle(bool removeWhenEmpty)
{
    auto ed = editor();
    if (!ed)
        return;
    if (removeWhenEmpty && string().isEmpty())
        ed->removeTitle();
    // Has to precede the activation below: done afterwards, it would take the keyboard away from
    // the item that just got it.
    if (auto w = window())
        w->makeFirstResponder(nullptr);
    ed->setActiveItemByIndex(0);
}

void KQTitleTextField::keyDown(const Event& event)
{
    const unsigned short code = event.keyCode();
    // Read before the flag is cleared below. Delete on a placeholder finds the text already
    // emptied, and without this copy it would look like Delete in an empty title and remove the
    // title.
    const bool wasGreyedOut = greyedOut_;
    if (greyedOut_) {
        greyOut_animated(false, true);
        // The typed character replaces the placeholder; Return and Down
        // arrow keep it as the title.
        if (code != KeyCode::Return && code != KeyCode::DownArrow)
            setString(QString());
    }
    switch (code) {
    case KeyCode::Return:
        // With Option held, Return goes on to the text view and the title keeps the keyboard.
        if (event.modifierFlags() & platform::EventModifierFlags::Option)
            break;
        leaveTitle(true);
        return;
    case KeyCode::Tab:
        return;
    case KeyCode::Delete:
        if (!wasGreyedOut && string().isEmpty()) {
            if (auto ed = editor())
                ed->removeTitle();
            return;
        }
        if (wasGreyedOut)
            return;  // the placeholder is gone already
        break;
    case KeyCode::DownArrow:
        // Only the start of the selection counts: in a title of 5 characters, location 5 leaves,
        // while a selection from 3 to 5 is left to the text view.
        if (selectedRange().location == textStorage()->length()) {
            leaveTitle(true);
            return;
        }
        break;
    default: break;
    }
    platform::TextView::keyDown(event);
}
