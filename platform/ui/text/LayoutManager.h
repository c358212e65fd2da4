#pragma once

#include "platform/core/base/Geometry.h"
#include "platform/core/base/Object.h"
#include "platform/core/text/TextLayout.h"
#include "platform/ui/text/IncrementalTextLayout.h"

#include <memory>
#include <optional>
#include <vector>

namespace platform {

class TextContainer;
class TextStorage;

// Lays the text of a storage out in its text containers. The text flows into
// the first container; later ones stay empty. Layout is lazy: an edit only
// invalidates, and the first question that needs geometry lays the whole
// text out again. One character is one glyph, so glyph and character
// indexes agree. Rectangles are in container coordinates (origin top-left,
// y down).
class LayoutManager : public Object {
public:
    LayoutManager() = default;
    QString className() const override { return QStringLiteral("NSLayoutManager"); }

    std::shared_ptr<TextStorage> textStorage() const { return textStorage_.lock(); }
    // Set by the storage when it adds this manager.
    void setTextStorage(const std::shared_ptr<TextStorage>& storage);

    const std::vector<std::shared_ptr<TextContainer>>& textContainers() const { return containers_; }
    void addTextContainer(const std::shared_ptr<TextContainer>& container);
    void removeTextContainerAtIndex(size_t index);

    double hyphenationFactor() const { return hyphenationFactor_; }
    void setHyphenationFactor(double factor) { hyphenationFactor_ = factor; }

    // Told by the storage after each (batched) edit, and by a container
    // whose size or padding changed.
    virtual void textStorage_edited(TextStorage* storage, unsigned editedMask, Range newCharacterRange, qint64 changeInLength);
    void textContainerChangedGeometry(TextContainer* container);

    void ensureLayoutForTextContainer(const TextContainer* container);
    bool hasValidLayout() const { return layout_ && !layout_->needsLayout(); }
    // Lets go of the laid-out text; the next question lays it out again.
    void discardLayout() { invalidate(); }
    // How often the text was laid out (tests of batching).
    int layoutPassCount() const { return layoutPasses_; }
    // How many paragraphs those passes laid out (tests of incremental layout).
    int paragraphLayoutCount() const { return paragraphLayouts_; }

    qint64 numberOfGlyphs() const;
    Rect usedRectForTextContainer(const TextContainer* container);
    // The empty line after a final line break (or of an empty text); a zero
    // rectangle when there is none.
    Rect extraLineFragmentRect();
    Rect extraLineFragmentUsedRect();
    std::shared_ptr<TextContainer> extraLineFragmentTextContainer();

    Range glyphRangeForCharacterRange(Range characterRange, Range* actualCharacterRange = nullptr) const;
    Range characterRangeForGlyphRange(Range glyphRange, Range* actualGlyphRange = nullptr) const;
    Range glyphRangeForTextContainer(const TextContainer* container);
    Rect boundingRectForGlyphRange_inTextContainer(Range glyphRange, const TextContainer* container);
    // The line holding the glyph (the last line for the index just past the text).
    Rect lineFragmentRectForGlyphAtIndex(qint64 glyphIndex, Range* effectiveGlyphRange = nullptr);
    Rect lineFragmentUsedRectForGlyphAtIndex(qint64 glyphIndex, Range* effectiveGlyphRange = nullptr);
    // The insertion point nearest to the point.
    qint64 characterIndexForPoint_inTextContainer(Point point, const TextContainer* container);
    // The line fragments of the first container, in order.
    const std::vector<LineFragment>& lineFragments();

protected:
    // Before the text or its container changes in a way that can change
    // what the layout answers: a holder of measurements made from it can
    // let them go.
    virtual void layoutMayChange() {}

private:
    const IncrementalTextLayout* layout();
    const IncrementalTextLayout* layoutFor(const TextContainer* container);
    void invalidate();

    std::weak_ptr<TextStorage> textStorage_;
    std::vector<std::shared_ptr<TextContainer>> containers_;
    // Made when the text is first laid out: a text view nobody measures or
    // draws keeps only the pointer.
    std::unique_ptr<IncrementalTextLayout> layout_;
    double hyphenationFactor_ = 0;
    int layoutPasses_ = 0;
    int paragraphLayouts_ = 0;
};

using LayoutManagerPtr = std::shared_ptr<LayoutManager>;

}  // namespace platform
