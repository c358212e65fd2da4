/*
 * Carries user edits from the key press to the undo stack. A key event becomes an action selector
 * or typed text; the actions work out a range and hand it to replaceWithUserEdit, or end the
 * session in a field editor. That method asks permission, changes the storage, moves the selection
 * and announces the change. Undo is recorded during the asking step, so asking must come before
 * the storage changes, while the old text can still be read. Successive typing edits share one
 * record through typing_.
 */
#include "platform/ui/text/TextView.h"

#include "platform/core/base/Localization.h"
#include "platform/core/runtime/NotificationCenter.h"
#include "platform/core/runtime/UndoManager.h"
#include "platform/ui/text/TextCharacters.h"
#include "platform/ui/text/TextStorage.h"
#include "platform/ui/text/TextViewDelegate.h"
#include "platform/ui/views/Event.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

using TextCharacters::clampedTo;
using TextCharacters::isLineSeparator;

// What undoing one recorded edit puts back: the range the edit's text now
// occupies and the text it replaced. Typing extends the last record while it
// is still the undo manager's last entry.
struct TextView::TypingRecord {
    // Typing "abc" over "xy" at 5 gives {5, 3} here and "xy" in replaced; a pure deletion leaves
    // length 0.
    Range range;
    AttributedString replaced;
    UndoManager::EntryId id = 0;
};

namespace {

bool isPrintable(const QString& characters)
{
    if (characters.isEmpty())
        return false;
    // One refused character rejects the whole string. The test runs on UTF-16 units, and
    // surrogates lie outside the refused ranges, so characters beyond U+FFFF still count as text.
    for (QChar c : characters) {
        const ushort u = c.unicode();
        if (u < 0x20 || u == 0x7F || (u >= 0xF700 && u <= 0xF8FF))  // control and function keys
            return false;
    }
    return true;
}

}  // namespace

// ---- editing protocol ----

void TextView::postNotification(const QString& name, const Dictionary& userInfo)
{
    const Notification notification{name, this, userInfo};
    // A name other than the four tested here skips the delegate and goes to the default centre
    // alone.
    if (auto d = delegate()) {
        if (name == DidChangeNotification)
            d->textDidChange(notification);
        else if (name == DidBeginEditingNotification)
            d->textDidBeginEditing(notification);
        else if (name == DidEndEditingNotification)
            d->textDidEndEditing(notification);
        else if (name == DidChangeSelectionNotification)
            d->textViewDidChangeSelection(notification);
    }
    NotificationCenter::defaultCenter().postNotification(notification);
}

bool TextView::shouldChangeTextInRange_replacementString(Range range, const QString* replacement)
{
    if (!editable_)
        return false;
    const Range r = clampedTo(range, textStorage_->length());
    auto d = delegate();
    if (!sessionOpen_) {
        if (d && !d->textShouldBeginEditing(this))
            return false;
        // Set before posting, so an edit made from inside a begin handler finds the session open
        // and does not begin it a second time.
        sessionOpen_ = true;
        postNotification(DidBeginEditingNotification);
    }
    // Asked after the session has opened: a refusal here blocks this change but leaves the session
    // open and the begin notification sent.
    if (d && !d->textView_shouldChangeTextInRange_replacementString(this, r, replacement))
        return false;
    registerUndo(r, replacement);
    return true;
}

void TextView::didChangeText()
{
    // The intrinsic size is left to the subclass: rows re-lay out only when
    // a text's height really changed.
    setNeedsDisplay(true);
    postNotification(DidChangeNotification);
}

void TextView::replaceCharactersInRange_withString(Range range, const QString& string)
{
    const Range r = clampedTo(range, textStorage_->length());
    textStorage_->replaceCharactersInRange(r, string);
    // The selection is clamped only when it runs past the new end; otherwise it keeps its indexes,
    // even if the text around them has shifted.
    if (selection_.max() > textStorage_->length())
        selection_ = clampedTo(selection_, textStorage_->length());
}

bool TextView::replaceWithUserEdit(Range range, const AttributedString& text, bool typing, const QString& actionName)
{
    const Range r = clampedTo(range, textStorage_->length());
    // Carries the typing flag to registerUndo, since the protocol method between them has no
    // parameter for it. It is cleared right after the call so that a later direct caller is not
    // taken for typing.
    typingChange_ = typing;
    const QString replacement = text.string();
    const bool allowed = shouldChangeTextInRange_replacementString(r, &replacement);
    typingChange_ = false;
    if (!allowed)
        return false;
    textStorage_->replaceCharactersInRange(r, text);
    if (!actionName.isEmpty() && allowsUndo_)
        if (auto manager = undoManager())
            manager->setActionName(actionName);
    // The insertion point lands after the new text: four units put in at 3 leave it at 7, and a
    // deletion leaves it at the start of the range.
    const qint64 end = r.location + text.length();
    selectUserRange(Range{end, 0}, end, end);
    didChangeText();
    return true;
}

void TextView::registerUndo(Range range, const QString* replacement)
{
    // An edit that is not recorded can shift the text under the typing record, so that record is
    // dropped and later typing starts a new one.
    auto manager = allowsUndo_ ? undoManager() : nullptr;
    if (!manager || !manager->isUndoRegistrationEnabled()) {
        typing_.reset();
        return;
    }
    // A null replacement changes attributes only, so the text keeps its length and the record
    // covers the same range.
    const qint64 newLength = replacement ? replacement->size() : range.length;
    if (typingChange_ && typing_ && manager->isLastUndoEntry(typing_->id)) {
        TypingRecord& t = *typing_;
        // With a record of {5, 1}, a character typed at 6 extends it to {5, 2}; the replaced text
        // stays as it was.
        if (range.length == 0 && range.location == t.range.max()) {  // typed on
            t.range.length += newLength;
            return;
        }
        if (newLength == 0 && range.length > 0) {
            // Text typed in this same step needs no restoring, so the record just shrinks: {5, 2}
            // with {6, 1} deleted becomes {5, 1}.
            if (range.max() == t.range.max() && range.location >= t.range.location) {  // typed text taken back
                t.range.length -= range.length;
                return;
            }
            // Once nothing typed is left, deletion reaches older text, which goes in front of what
            // is already saved: {5, 0} with {4, 1} deleted becomes {4, 0}.
            if (range.max() == t.range.location && t.range.length == 0) {  // deleting backwards further
                AttributedString before = textStorage_->attributedString().attributedSubstringFromRange(range);
                before.appendAttributedString(t.replaced);
                t.replaced = before;
                t.range.location = range.location;
                return;
            }
            // The text after the record closes up, so the range stays put and the deleted text is
            // added behind what is saved.
            if (range.location == t.range.max()) {  // deleting forwards further
                t.replaced.appendAttributedString(textStorage_->attributedString().attributedSubstringFromRange(range));
                return;
            }
        }
    }
    auto record = std::make_shared<TypingRecord>();
    record->range = Range{range.location, newLength};
    record->replaced = textStorage_->attributedString().attributedSubstringFromRange(range);
    // The closure and typing_ share one record, so extending it later changes what this entry
    // restores without registering again.
    record->id = manager->registerUndo(sharedAs<TextView>(),
                                       [record](TextView& view) { view.undoReplacement(record); });
    if (typingChange_)
        manager->setActionName(localized("Typing"));
    typing_ = typingChange_ ? record : nullptr;
}

void TextView::undoReplacement(const std::shared_ptr<TypingRecord>& record)
{
    typing_.reset();
    const Range r = clampedTo(record->range, textStorage_->length());
    // The inverse swaps the roles: undoing {5, 3} that replaced "ab" gives an inverse of {5, 2}
    // holding the three units now in the text. Both must be taken before the storage changes.
    auto inverse = std::make_shared<TypingRecord>();
    inverse->range = Range{r.location, record->replaced.length()};
    inverse->replaced = textStorage_->attributedString().attributedSubstringFromRange(r);
    textStorage_->replaceCharactersInRange(r, record->replaced);
    if (auto manager = undoManager())
        manager->registerUndo(sharedAs<TextView>(), [inverse](TextView& view) { view.undoReplacement(inverse); });
    goalX_.reset();
    selectUserRange(inverse->range, inverse->range.location, inverse->range.max());
    didChangeText();
}

void TextView::breakUndoCoalescing()
{
    // Only the view's link to the record goes; the undo entry holds its own, so the finished step
    // can still be undone.
    typing_.reset();
}

bool TextView::isCoalescingUndo() const
{
    if (!typing_)
        return false;
    // A record can outlive its turn: once another entry is registered on top, typing no longer
    // joins it.
    auto manager = undoManager();
    return manager && manager->isLastUndoEntry(typing_->id);
}

void TextView::insertText(const QString& text)
{
    if (text.isEmpty())
        return;
    goalX_.reset();
    // Copied because the edit moves selection_ past the new text, while link detection needs the
    // place where that text began.
    const Range range = selection_;
    if (!replaceWithUserEdit(range, typed(text), true, QString()))
        return;
    // A typed delimiter finishes a word; a URL before it becomes a link.
    if (linkDetection_ && (text.back().isSpace() || isLineSeparator(text.back())))
        detectLinks(Range{range.location, text.size()});
}

// ---- keys ----

QString TextView::selectorForKeyEvent(const Event& event, bool* typesText)
{
    using namespace EventModifierFlags;
    const auto flags = event.modifierFlags();
    // Qualified: Control is also the control class.
    const bool shift = flags & Shift, option = flags & Option, command = flags & Command,
               control = flags & EventModifierFlags::Control;
    // The suffix goes in before the final colon, so "moveLeft:" becomes
    // "moveLeftAndModifySelection:".
    const auto modify = [shift](const char* selector) {
        QString s = QString::fromLatin1(selector);
        if (shift)
            s.insert(s.size() - 1, QStringLiteral("AndModifySelection"));
        return s;
    };
    if (typesText)
        *typesText = false;
    switch (event.keyCode()) {
    case KeyCode::Return:
    case 76:  // keypad Enter
        if (option)
            return QStringLiteral("insertNewlineIgnoringFieldEditor:");
        return control ? QStringLiteral("insertLineBreak:") : QStringLiteral("insertNewline:");
    case KeyCode::Tab:
        if (shift)
            return QStringLiteral("insertBacktab:");
        return option ? QStringLiteral("insertTabIgnoringFieldEditor:") : QStringLiteral("insertTab:");
    case KeyCode::Delete:
        if (command)
            return QStringLiteral("deleteToBeginningOfLine:");
        return option ? QStringLiteral("deleteWordBackward:") : QStringLiteral("deleteBackward:");
    case KeyCode::ForwardDelete:
        if (command)
            return QStringLiteral("deleteToEndOfLine:");
        return option ? QStringLiteral("deleteWordForward:") : QStringLiteral("deleteForward:");
    case KeyCode::Escape:
        return QStringLiteral("cancelOperation:");
    case KeyCode::LeftArrow:
        return modify(command ? "moveToBeginningOfLine:" : option ? "moveWordLeft:" : "moveLeft:");
    case KeyCode::RightArrow:
        return modify(command ? "moveToEndOfLine:" : option ? "moveWordRight:" : "moveRight:");
    case KeyCode::UpArrow:
        return modify(command ? "moveToBeginningOfDocument:" : "moveUp:");
    case KeyCode::DownArrow:
        return modify(command ? "moveToEndOfDocument:" : "moveDown:");
    default:
        break;
    }
    // Command and Control combinations are key equivalents (the menus'), not text.
    if (typesText && !command && !control)
        *typesText = isPrintable(event.characters());
    return QString();
}

void TextView::keyDown(const Event& event)
{
    // A key that yields neither a selector nor printable text is dropped here.
    bool typesText = false;
    const QString selector = selectorForKeyEvent(event, &typesText);
    if (!selector.isEmpty())
        doCommandBySelector(selector);
    else if (typesText)
        insertText(event.characters());
}

void TextView::doCommandBySelector(const QString& selector)
{
    tryToPerform(selector, nullptr);
}

// ---- insertion actions ----

void TextView::insertNewline(const ObjectPtr&)
{
    if (fieldEditor_)
        endEditingWithMovement(TextMovement::Return);
    else
        insertText(QStringLiteral("\n"));
}

void TextView::insertNewlineIgnoringFieldEditor(const ObjectPtr&)
{
    insertText(QStringLiteral("\n"));
}

void TextView::insertLineBreak(const ObjectPtr&)
{
    // U+2028 separates lines without ending the paragraph. It is inserted even in a field editor.
    insertText(QString(QChar(0x2028)));
}

void TextView::insertTab(const ObjectPtr&)
{
    if (fieldEditor_)
        endEditingWithMovement(TextMovement::Tab);
    else
        insertText(QStringLiteral("\t"));
}

void TextView::insertTabIgnoringFieldEditor(const ObjectPtr&)
{
    insertText(QStringLiteral("\t"));
}

void TextView::insertBacktab(const ObjectPtr&)
{
    if (fieldEditor_)
        endEditingWithMovement(TextMovement::Backtab);
}

void TextView::cancelOperation(const ObjectPtr& sender)
{
    if (fieldEditor_)
        endEditingWithMovement(TextMovement::Cancel);
    else if (auto next = nextResponder())
        next->tryToPerform(QStringLiteral("cancelOperation:"), sender);
}

bool TextView::endEditingWithMovement(int movement)
{
    if (auto d = delegate(); d && !d->textShouldEndEditing(this))
        return false;
    // Closed before posting, so an edit made by a handler of the end notification opens a session
    // of its own. A refusal above leaves the session and the undo step untouched.
    sessionOpen_ = false;
    breakUndoCoalescing();
    Dictionary info;
    info.set(QStringLiteral("NSTextMovement"), movement);
    postNotification(DidEndEditingNotification, info);
    return true;
}

// ---- deletion ----

void TextView::deleteTo(Direction direction)
{
    goalX_.reset();
    Range range = selection_;
    // A selection is deleted as it stands, whatever the direction. Otherwise the range runs
    // between the insertion point and the target: from 9 to 4 gives {4, 5}. An empty range, with
    // nowhere to go, stops before the delegate is asked.
    if (range.length == 0) {
        const qint64 from = selection_.location;
        const qint64 to = target(direction, from);
        range = Range{std::min(from, to), std::abs(to - from)};
        if (range.length == 0)
            return;
    }
    // Passed as typing, so key deletions can join the current undo step.
    replaceWithUserEdit(range, AttributedString(), true, QString());
}

void TextView::deleteBackward(const ObjectPtr&) { deleteTo(Direction::Left); }
void TextView::deleteForward(const ObjectPtr&) { deleteTo(Direction::Right); }
void TextView::deleteWordBackward(const ObjectPtr&) { deleteTo(Direction::WordLeft); }
void TextView::deleteWordForward(const ObjectPtr&) { deleteTo(Direction::WordRight); }
void TextView::deleteToBeginningOfLine(const ObjectPtr&) { deleteTo(Direction::LineStart); }
void TextView::deleteToEndOfLine(const ObjectPtr&) { deleteTo(Direction::LineEnd); }

void TextView::delete_(const ObjectPtr&)
{
    if (selection_.length == 0)
        return;
    // Ends the typing step even if the delegate then refuses the deletion; an accepted one becomes
    // a separate undo step.
    breakUndoCoalescing();
    replaceWithUserEdit(selection_, AttributedString(), false, localized("Delete"));
}

}  // namespace platform
