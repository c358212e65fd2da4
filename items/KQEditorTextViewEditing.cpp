/*
 * Inserts, appends and removes styled text as undoable edits, and trims white space at either end.
 * Plain strings are wrapped and take the same path as styled ones, which are restyled to the
 * view's point size and text colour before they enter the storage. Insertion and removal register
 * each other with the undo manager, and so do appending and removing appended text, which gives
 * both undo and redo. Removals and trims pull the selection back inside the shortened text.
 * Insertions and appends note the font at the start and put it back at the end.
 */
#include "items/KQEditorTextView.h"

#include "foundation/KQAttributedStringHelper.h"
#include "platform/core/base/CharacterSet.h"
#include "platform/core/runtime/UndoManager.h"
#include "platform/ui/text/TextStorage.h"

#include <algorithm>

using namespace platform;

namespace {

const QString attributedStringKey = QStringLiteral("attributedString");
const QString rangeValueKey = QStringLiteral("rangeValue");

}  // namespace

void KQEditorTextView::restoreFont(const Font& font)
{
    // A font without a name is not applied, so the view keeps the one it has.
    if (!font.fontName().isEmpty())
        setFont(font);
}

void KQEditorTextView::clampSelection()
{
    const qint64 length = textStorage()->length();
    Range s = selectedRange();
    // With 4 characters left, {2, 5} becomes {2, 2} and {6, 2} becomes {4, 0}.
    if (s.location > length || s.max() > length) {
        s.location = std::min(s.location, length);
        s.length = std::min(s.length, length - s.location);
        setSelectedRange(s);
    }
}

void KQEditorTextView::insertStringAtCursor(const QString& string)
{
    insertAttributedStringAtCursor(AttributedString(string));
}

void KQEditorTextView::insertAttributedStringAtCursor(const AttributedString& text)
{
    insertAttributedString_atRange(text, selectedRange());
}

void KQEditorTextView::insertAttributedStringAtRangeValue(const Dictionary& removal)
{
    const AttributedString* text = removal.value(attributedStringKey).as<AttributedString>();
    if (text)
        insertAttributedString_atRange(*text, removal.value(rangeValueKey).range());
}

void KQEditorTextView::insertAttributedString_atRange(const AttributedString& text, Range range)
{
    const Font font = this->font();
    // A location past the text inserts at its end.
    range.location = std::clamp<qint64>(range.location, 0, textStorage()->length());
    // A range reaching past the end removes nothing: {8, 5} in 10 characters just inserts at 8.
    if (range.length > 0 && range.max() <= textStorage()->length()) {
        const QString empty;
        if (shouldChangeTextInRange_replacementString(range, &empty)) {
            textStorage()->replaceCharactersInRange(range, empty);
            didChangeText();
        }
    }
    const AttributedString restyled =
        KQAttributedStringHelper::unifyAttributedStringStyle(text, float(font.pointSize()), textColor());
    const Range at{range.location, 0};
    if (!shouldChangeTextInRange_replacementString(at, nullptr))
        return;
    textStorage()->beginEditing();
    textStorage()->insertAttributedString(restyled, at.location);
    textStorage()->endEditing();
    // The cursor goes after the inserted text, as after typing it.
    setSelectedRange(Range{at.location + restyled.length(), 0});
    // The range covers the text as inserted: three characters put in at 5 register {5, 3}, for
    // removeStringInRange() to take out.
    if (auto manager = undoManager())
        manager->registerUndo(sharedAs<KQEditorTextView>(), Range{at.location, restyled.length()},
                              [](KQEditorTextView& view, Range& inserted) { view.removeStringInRange(inserted); });
    didChangeText();
    restoreFont(font);
}

void KQEditorTextView::removeStringInRange(Range range)
{
    const qint64 length = textStorage()->length();
    // Clamped because the text may have changed since the range was recorded: {8, 5} in 10
    // characters becomes {8, 2}.
    range.location = std::clamp<qint64>(range.location, 0, length);
    range.length = std::clamp<qint64>(range.length, 0, length - range.location);
    Dictionary removal;
    // Copied out before the edit, because undo needs the text with its attributes.
    removal.set(attributedStringKey, textStorage()->attributedString().attributedSubstringFromRange(range));
    removal.set(rangeValueKey, range);
    textStorage()->beginEditing();
    textStorage()->replaceCharactersInRange(range, QString());
    textStorage()->endEditing();
    clampSelection();
    if (auto manager = undoManager())
        manager->registerUndo(sharedAs<KQEditorTextView>(), removal, [](KQEditorTextView& view, Dictionary& d) {
            view.insertAttributedStringAtRangeValue(d);
        });
}

void KQEditorTextView::appendString_registerUndo(const QString& string, bool registerUndo)
{
    appendAttributedString_registerUndo(AttributedString(string), registerUndo);
}

void KQEditorTextView::appendAttributedString_registerUndo(const AttributedString& text, bool registerUndo)
{
    const Font font = this->font();
    const AttributedString restyled =
        KQAttributedStringHelper::unifyAttributedStringStyle(text, float(font.pointSize()), textColor());
    if (!shouldChangeTextInRange_replacementString(Range{0, 0}, nullptr))
        return;
    textStorage()->beginEditing();
    textStorage()->appendAttributedString(restyled);
    textStorage()->endEditing();
    // Undo keeps the text as it was given, not the restyled one: the removal searches by
    // characters alone, and a redo restyles it again.
    if (registerUndo)
        if (auto manager = undoManager())
            manager->registerUndo(sharedAs<KQEditorTextView>(), text,
                                  [](KQEditorTextView& view, AttributedString& appended) {
                                      view.removeAppendedAttributedString(appended);
                                  });
    didChangeText();
    restoreFont(font);
}

void KQEditorTextView::removeAppendedAttributedString(const AttributedString& text)
{
    const QString& string = textStorage()->string();
    const QString appended = text.string();
    if (appended.isEmpty())
        return;
    // The last match is taken, since appended text sits near the end, and text typed after it does
    // not hide it. With "ab" appended to "ab cd" the match is at 5, not at 0.
    const qsizetype at = string.lastIndexOf(appended);
    if (at < 0)
        return;
    if (!shouldChangeTextInRange_replacementString(Range{0, 0}, nullptr))
        return;
    textStorage()->beginEditing();
    textStorage()->replaceCharactersInRange(Range{at, appended.size()}, QString());
    textStorage()->endEditing();
    clampSelection();
    if (auto manager = undoManager())
        manager->registerUndo(sharedAs<KQEditorTextView>(), text, [](KQEditorTextView& view, AttributedString& again) {
            view.appendAttributedString(again);
        });
    didChangeText();
}

// Trimming goes through the editing protocol, so it is undone in step with
// the typing before it and the item hears of it like any edit.
void KQEditorTextView::normalizeStringBeginning()
{
    const CharacterSet& set = CharacterSet::whitespaceAndNewline();
    const QString empty;
    // The length is read again on each pass, as every edit changes it; it also keeps at(0) off an
    // empty string once a text of nothing but white space is used up.
    while (textStorage()->length() > 0 && set.contains(textStorage()->string().at(0).unicode())) {
        const Range first{0, 1};
        // A refusal has to leave the loop, as the same character would still be there on the next
        // pass.
        if (!shouldChangeTextInRange_replacementString(first, &empty))
            return;
        textStorage()->beginEditing();
        textStorage()->replaceCharactersInRange(first, empty);
        textStorage()->endEditing();
        // The selection is pulled in before didChangeText(), so whatever reacts to the change
        // finds it inside the text.
        clampSelection();
        didChangeText();
    }
}

void KQEditorTextView::normalizeStringEnd()
{
    const CharacterSet& set = CharacterSet::whitespaceAndNewline();
    const QString empty;
    while (textStorage()->length() > 0 && set.contains(textStorage()->string().back().unicode())) {
        // One character goes per pass: for "ab" followed by two spaces the ranges are {3, 1} and
        // then {2, 1}.
        const Range last{textStorage()->length() - 1, 1};
        if (!shouldChangeTextInRange_replacementString(last, &empty))
            return;
        textStorage()->beginEditing();
        textStorage()->replaceCharactersInRange(last, empty);
        textStorage()->endEditing();
        clampSelection();
        didChangeText();
    }
}
