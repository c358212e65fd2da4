/*
 * Applies edits to an attributed string and tells the layout managers what changed. Each mutator
 * clamps its range, changes the text and then calls edited, which merges the change into one
 * pending record. Outside a bracket processEditing reports that record at once; inside, endEditing
 * does so when the outermost bracket closes. The text must already be changed when edited runs,
 * because it cuts the pending range to the new length.
 */
#include "platform/ui/text/TextStorage.h"

#include "platform/ui/text/LayoutManager.h"
#include "platform/ui/text/TextCharacters.h"

#include <algorithm>
#include <cstdint>

namespace platform {

using TextCharacters::clampedTo;

void TextStorage::prefetchString(int step) const
{
    if (step == 0) {
        // Both ends, should the string lie across two lines.
        const char* string = reinterpret_cast<const char*>(&this->string());
        __builtin_prefetch(string);
        __builtin_prefetch(string + sizeof(QString) - 1);
        return;
    }
    // The line the characters start on, and the next when they reach it:
    // the usual item text is shorter than a line.
    const QString& text = string();
    // Reading the character pointer touches the string object itself, which is what step 0 asked
    // for.
    const auto begin = reinterpret_cast<std::uintptr_t>(text.constData());
    // At most 64 characters, or 128 bytes, are considered, and no more than two lines are asked
    // for.
    const auto end = begin + std::uintptr_t(std::min<qsizetype>(text.size(), 64)) * sizeof(QChar);
    __builtin_prefetch(reinterpret_cast<const void*>(begin));
    // The end is exclusive: starting 48 bytes into a line, 8 characters end exactly at 64 and need
    // one line, while 10 end at 68 and need the second.
    if (end > (begin | 63) + 1)
        __builtin_prefetch(reinterpret_cast<const void*>(begin + 64));
}

void TextStorage::replaceCharactersInRange(Range range, const QString& string)
{
    // Clamped against the length before the edit: {8, 5} on 10 characters becomes {8, 2}. The same
    // cut range goes to edited, so the change in length counts only characters really removed.
    const Range r = clampedTo(range, length());
    text_.replaceCharactersInRange(r, string);
    edited(TextStorageEditActions::EditedCharacters | TextStorageEditActions::EditedAttributes, r, string.size());
}

void TextStorage::replaceCharactersInRange(Range range, const AttributedString& string)
{
    const Range r = clampedTo(range, length());
    text_.replaceCharactersInRange(r, string);
    edited(TextStorageEditActions::EditedCharacters | TextStorageEditActions::EditedAttributes, r, string.length());
}

void TextStorage::insertAttributedString(const AttributedString& string, qint64 index)
{
    // An index past the end appends and a negative one inserts at the front, through the clamping
    // in replaceCharactersInRange.
    replaceCharactersInRange(Range{index, 0}, string);
}

void TextStorage::appendAttributedString(const AttributedString& string)
{
    replaceCharactersInRange(Range{length(), 0}, string);
}

void TextStorage::setAttributedString(const AttributedString& string)
{
    replaceCharactersInRange(Range{0, length()}, string);
}

void TextStorage::setAttributes(const Dictionary& attributes, Range range)
{
    const Range r = clampedTo(range, length());
    text_.setAttributes(attributes, r);
    // Attributes leave the length alone, so the old and new lengths are equal and the change is
    // zero.
    edited(TextStorageEditActions::EditedAttributes, r, r.length);
}

void TextStorage::addAttribute(const QString& name, const Value& value, Range range)
{
    const Range r = clampedTo(range, length());
    text_.addAttribute(name, value, r);
    edited(TextStorageEditActions::EditedAttributes, r, r.length);
}

void TextStorage::addAttributes(const Dictionary& attributes, Range range)
{
    const Range r = clampedTo(range, length());
    text_.addAttributes(attributes, r);
    edited(TextStorageEditActions::EditedAttributes, r, r.length);
}

void TextStorage::removeAttribute(const QString& name, Range range)
{
    const Range r = clampedTo(range, length());
    text_.removeAttribute(name, r);
    edited(TextStorageEditActions::EditedAttributes, r, r.length);
}

void TextStorage::beginEditing()
{
    ++editing_;
}

void TextStorage::endEditing()
{
    // An endEditing without a matching begin is ignored, so the depth never falls below zero.
    if (editing_ == 0)
        return;
    // A bracket in which nothing was edited reports nothing.
    if (--editing_ == 0 && editedMask_ != 0)
        processEditing();
}

void TextStorage::edited(unsigned mask, Range oldRange, qint64 newLength)
{
    const qint64 delta = newLength - oldRange.length;
    const Range newRange{oldRange.location, newLength};
    if (editedMask_ == 0) {
        editedRange_ = newRange;
    } else {
        // The pending range moves with this edit where the edit lies before it.
        Range pending = editedRange_;
        // With {5, 3} pending, replacing {2, 1} by 4 characters moves it to {8, 3}, and joined
        // with the new {2, 4} it becomes {2, 9}. An edit that starts before the pending end
        // without lying wholly before it changes its length instead.
        if (oldRange.location <= pending.location && oldRange.max() <= pending.location)
            pending.location += delta;
        else if (oldRange.location < pending.max())
            pending.length = std::max<qint64>(0, pending.length + delta);
        const qint64 start = std::min(pending.location, newRange.location);
        const qint64 end = std::max(pending.max(), newRange.max());
        editedRange_ = Range{start, std::min(end, length()) - start};
    }
    editedMask_ |= mask;
    changeInLength_ += delta;
    if (editing_ == 0)
        processEditing();
}

void TextStorage::processEditing()
{
    const auto managers = layoutManagers_;  // a manager may leave while told
    for (const auto& manager : managers)
        manager->textStorage_edited(this, editedMask_, editedRange_, changeInLength_);
    // Cleared only after every manager was told, so editedMask, editedRange and changeInLength
    // still describe the edit during the calls.
    editedMask_ = 0;
    editedRange_ = Range::notFound();
    changeInLength_ = 0;
}

void TextStorage::addLayoutManager(const std::shared_ptr<LayoutManager>& manager)
{
    // Adding a manager twice would report each edit to it twice.
    if (!manager || std::find(layoutManagers_.begin(), layoutManagers_.end(), manager) != layoutManagers_.end())
        return;
    layoutManagers_.push_back(manager);
    manager->setTextStorage(sharedAs<TextStorage>());
}

void TextStorage::removeLayoutManager(const std::shared_ptr<LayoutManager>& manager)
{
    auto it = std::find(layoutManagers_.begin(), layoutManagers_.end(), manager);
    if (it == layoutManagers_.end())
        return;
    layoutManagers_.erase(it);
    manager->setTextStorage(nullptr);
}

}  // namespace platform
