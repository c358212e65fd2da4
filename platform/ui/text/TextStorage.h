#pragma once

#include "platform/core/base/Object.h"
#include "platform/core/text/AttributedString.h"

#include <memory>
#include <vector>

namespace platform {

class LayoutManager;

// What an edit of a text storage changed.
namespace TextStorageEditActions {
constexpr unsigned EditedAttributes = 1;
constexpr unsigned EditedCharacters = 2;
}  // namespace TextStorageEditActions

// The mutable attributed string behind text views. Every edit is recorded
// (what changed, the range in the new text and the change in length) and
// reported to the layout managers once the outermost beginEditing/endEditing
// bracket closes, or at once outside a bracket, so a batch of edits costs one
// invalidation.
class TextStorage : public Object {
public:
    TextStorage() = default;
    explicit TextStorage(const AttributedString& text) : text_(text) {}
    QString className() const override { return QStringLiteral("NSTextStorage"); }

    const AttributedString& attributedString() const { return text_; }
    const QString& string() const { return text_.string(); }
    qint64 length() const { return text_.length(); }
    // A hint: asks for the memory of one step on the way to the characters
    // (0: the storage's string, 1: the characters), so that a walk over many
    // storages can ask a few ahead, a step at a time, and need not wait on
    // each in turn.
    static constexpr int StringPrefetchSteps = 2;
    void prefetchString(int step) const;
    Dictionary attributesAtIndex(qint64 index, Range* effectiveRange = nullptr) const
    {
        return text_.attributesAtIndex(index, effectiveRange);
    }

    void replaceCharactersInRange(Range range, const QString& string);
    void replaceCharactersInRange(Range range, const AttributedString& string);
    void deleteCharactersInRange(Range range) { replaceCharactersInRange(range, QString()); }
    void insertAttributedString(const AttributedString& string, qint64 index);
    void appendAttributedString(const AttributedString& string);
    void setAttributedString(const AttributedString& string);
    void setAttributes(const Dictionary& attributes, Range range);
    void addAttribute(const QString& name, const Value& value, Range range);
    void addAttributes(const Dictionary& attributes, Range range);
    void removeAttribute(const QString& name, Range range);

    void beginEditing();
    void endEditing();
    bool isEditing() const { return editing_ > 0; }

    // The pending (or, inside processing, the current) edit.
    unsigned editedMask() const { return editedMask_; }
    Range editedRange() const { return editedRange_; }
    qint64 changeInLength() const { return changeInLength_; }

    // Layout managers are held strongly, as the original does; each is told
    // of the storage in turn.
    const std::vector<std::shared_ptr<LayoutManager>>& layoutManagers() const { return layoutManagers_; }
    void addLayoutManager(const std::shared_ptr<LayoutManager>& manager);
    void removeLayoutManager(const std::shared_ptr<LayoutManager>& manager);

private:
    // Records an edit of oldRange that left newLength characters there.
    void edited(unsigned mask, Range oldRange, qint64 newLength);
    void processEditing();

    AttributedString text_;
    std::vector<std::shared_ptr<LayoutManager>> layoutManagers_;
    int editing_ = 0;
    unsigned editedMask_ = 0;
    Range editedRange_ = Range::notFound();
    qint64 changeInLength_ = 0;
};

using TextStoragePtr = std::shared_ptr<TextStorage>;

}  // namespace platform
