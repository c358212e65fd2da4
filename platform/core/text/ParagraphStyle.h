#pragma once

#include "platform/core/base/Value.h"

#include <QString>

#include <memory>
#include <vector>

namespace platform {

// Alignment with the fixed numbering archives use (left 0, right 1, centre 2).
enum class TextAlignment { Left = 0, Right = 1, Center = 2, Justified = 3, Natural = 4 };

enum class LineBreakMode {
    WordWrapping = 0,
    CharWrapping = 1,
    Clipping = 2,
    TruncatingHead = 3,
    TruncatingTail = 4,
    TruncatingMiddle = 5,
};

enum class WritingDirection { Natural = -1, LeftToRight = 0, RightToLeft = 1 };

// A tab stop: its alignment and location in points.
struct TextTab {
    TextAlignment alignment = TextAlignment::Left;
    double location = 0;
    friend bool operator==(const TextTab&, const TextTab&) = default;
};

// The layout settings of a paragraph. The fields are plain so archivers and
// the layout read and write them directly; the defaults are the original's.
class ParagraphStyle final : public ValueObject {
public:
    ParagraphStyle();  // the default style (12 left tabs every 28 points)
    static ParagraphStyle defaultParagraphStyle() { return ParagraphStyle(); }
    static std::vector<TextTab> defaultTabStops();

    TextAlignment alignment = TextAlignment::Natural;
    LineBreakMode lineBreakMode = LineBreakMode::WordWrapping;
    WritingDirection baseWritingDirection = WritingDirection::Natural;
    double lineSpacing = 0;
    double paragraphSpacing = 0;
    double paragraphSpacingBefore = 0;
    double headIndent = 0;
    double firstLineHeadIndent = 0;
    // Positive: from the leading margin; zero or negative: from the trailing margin.
    double tailIndent = 0;
    double minimumLineHeight = 0;
    double maximumLineHeight = 0;  // 0: no maximum
    double lineHeightMultiple = 0;  // 0: no multiple
    double defaultTabInterval = 0;
    float hyphenationFactor = 0;
    float tighteningFactorForTruncation = 0.05f;
    bool allowsDefaultTighteningForTruncation = false;
    qint64 headerLevel = 0;
    std::vector<TextTab> tabStops;

    // NSMutableParagraphStyle or NSParagraphStyle in archives; equality ignores it.
    bool isMutable() const { return mutable_; }
    void setMutable(bool m) { mutable_ = m; }
    ParagraphStyle mutableCopy() const;
    ParagraphStyle copy() const;

    bool isDefault() const;  // every field at its default
    friend bool operator==(const ParagraphStyle& a, const ParagraphStyle& b);

    // ValueObject
    ValueKind valueKind() const override { return ValueKind::ParagraphStyle; }
    QString className() const override;
    bool isEqualTo(const ValueObject& other) const override;
    QString description() const override;
    std::shared_ptr<ValueObject> clone() const override;

private:
    bool mutable_ = false;
};

}  // namespace platform
