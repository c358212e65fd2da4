#pragma once

#include "platform/core/base/Geometry.h"
#include "platform/core/base/Value.h"
#include "platform/core/text/TextAttributes.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

// One run of an attributed string: a length in UTF-16 units and the
// attributes every character of it carries.
struct AttributeRun {
    qint64 length = 0;
    Dictionary attributes;
    friend bool operator==(const AttributeRun&, const AttributeRun&) = default;
};

// Text with attributes, as runs over a QString. Every index, length and range
// is in UTF-16 units. Runs never have length 0, together cover the text, and
// adjacent runs never have equal attributes (they merge). Ranges that reach
// past the text are cut to it; an index past the text reads no attributes.
class AttributedString final : public ValueObject {
public:
    AttributedString();
    explicit AttributedString(const QString& string);                      // initWithString:
    AttributedString(const QString& string, const Dictionary& attributes);  // initWithString:attributes:

    // For decoders: the text and its runs as stored. Runs of length 0 are
    // dropped and equal neighbours merged; nothing (and an error text) when
    // the lengths do not add up to the text's length.
    static std::optional<AttributedString> withRuns(const QString& string, std::vector<AttributeRun> runs,
                                                    QString* error = nullptr);

    const QString& string() const { return string_; }
    qint64 length() const { return string_.size(); }
    const std::vector<AttributeRun>& runs() const { return runs_; }

    // The attributes at an index and the whole run they belong to.
    Dictionary attributesAtIndex(qint64 index, Range* effectiveRange = nullptr) const;
    // One attribute at an index (Null when absent) and the longest range
    // around the index over which it has that same value.
    Value attributeAtIndex(const QString& name, qint64 index, Range* effectiveRange = nullptr) const;

    AttributedString attributedSubstringFromRange(Range range) const;

    // Visits each stretch of the range over which the attribute's value (Null
    // where absent) stays the same, in text order. Setting *stop ends the walk.
    void enumerateAttribute(const QString& name, Range inRange,
                            const std::function<void(const Value& value, Range range, bool* stop)>& visit) const;
    // Visits each run's attributes, cut to the range.
    void enumerateAttributes(Range inRange,
                             const std::function<void(const Dictionary& attributes, Range range, bool* stop)>& visit) const;

    bool isEqualToAttributedString(const AttributedString& other) const { return *this == other; }
    friend bool operator==(const AttributedString& a, const AttributedString& b);

    // Mutation (the mutable attributed string's operations).
    void setAttributes(const Dictionary& attributes, Range range);
    void addAttribute(const QString& name, const Value& value, Range range);  // a Null value removes it
    void addAttributes(const Dictionary& attributes, Range range);
    void removeAttribute(const QString& name, Range range);
    // New characters take the attributes of the first replaced character; for
    // an empty range those of the character before it, else of the one after.
    void replaceCharactersInRange(Range range, const QString& string);
    void replaceCharactersInRange(Range range, const AttributedString& attributedString);
    void deleteCharactersInRange(Range range);
    void insertAttributedString(const AttributedString& attributedString, qint64 index);
    void appendAttributedString(const AttributedString& attributedString);
    void setAttributedString(const AttributedString& attributedString);

    // Editing brackets; they nest. Runs are always kept merged, so these only
    // tell observers (a text storage) when a batch of edits is complete.
    void beginEditing() { ++editing_; }
    void endEditing();
    bool isEditing() const { return editing_ > 0; }

    // NSMutableAttributedString or NSAttributedString in archives; equality ignores it.
    bool isMutable() const { return mutable_; }
    void setMutable(bool m) { mutable_ = m; }
    AttributedString mutableCopy() const;
    AttributedString copy() const;

    // ValueObject
    ValueKind valueKind() const override { return ValueKind::AttributedString; }
    QString className() const override;
    bool isEqualTo(const ValueObject& other) const override;
    QString description() const override;
    std::shared_ptr<ValueObject> clone() const override;

private:
    Range clamped(Range range) const;
    // Index of the run holding the character at index (index < length).
    size_t runIndexAt(qint64 index) const;
    // Makes index a run boundary; answers the index of the run starting there
    // (runs_.size() at the end of the text).
    size_t splitAt(qint64 index);
    // Merges equal neighbours, drops empty runs and renews the run starts.
    void coalesce();
    // Merges within the runs [from, to) and their two neighbours, the only
    // places an edit of those runs can make mergeable.
    void coalesce(size_t from, size_t to);
    void rebuildStarts(size_t from = 0);
    qint64 startOf(size_t run) const { return starts_.empty() ? 0 : starts_[run]; }
    template <typename Edit>
    void editAttributes(Range range, Edit edit);

    QString string_;
    std::vector<AttributeRun> runs_;
    std::vector<qint64> starts_;  // start of each run; empty for one run or none
    int editing_ = 0;
    bool mutable_ = false;
};

}  // namespace platform
